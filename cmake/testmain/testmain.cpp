// The main function of a folder's test program (see testmain.h): runs the
// test class that the first argument names.
#include "cmake/testmain/testmain.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace tolv::testmain {
namespace {

struct Test {
    std::string name;
    RunTest run;
};

std::vector<Test>& tests()
{
    static std::vector<Test> registered;
    return registered;
}

// "tst_callserver" for ".../call/tests/tst_callserver.cpp".
std::string nameOf(const char* file)
{
    std::string name(file);
    const auto slash = name.find_last_of('/');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const auto dot = name.find('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

} // namespace

Registration::Registration(const char* file, RunTest run)
{
    std::string name = nameOf(file);
    for (const Test& test : tests()) {
        if (test.name == name) {
            std::fprintf(stderr, "Two test classes register as %s\n", name.c_str());
            std::abort();
        }
    }
    tests().push_back({std::move(name), run});
}

} // namespace tolv::testmain

int main(int argc, char** argv)
{
    using tolv::testmain::tests;
    if (argc > 1) {
        for (const auto& test : tests()) {
            if (test.name == argv[1]) {
                // Qt Test sees the program's name and the arguments after the class.
                std::memmove(argv + 1, argv + 2, sizeof(char*) * (argc - 1));
                return test.run(argc - 1, argv);
            }
        }
    }
    if (tests().size() == 1)
        return tests().front().run(argc, argv);
    std::vector<std::string> names;
    for (const auto& test : tests())
        names.push_back(test.name);
    std::sort(names.begin(), names.end());
    std::fprintf(stderr, "Usage: %s TEST [Qt Test options and functions]\n%s:\n", argv[0],
                 argc > 1 ? "No such test; the tests" : "The tests");
    for (const std::string& name : names)
        std::fprintf(stderr, "  %s\n", name.c_str());
    return 2;
}
