// The main function of a folder's test program (see testmain.h): runs the
// test class that the first argument names.
#include "cmake/testmain/testmain.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// ctest gives every test a home of its own (cmake/Zevo.cmake, which also
// sets ZEVO_TEST). A test program run by hand gets one in a new temporary
// folder, removed when it ends, so that no test writes into the user's
// documents, settings or data. Answers the folder made, or empty.
std::string homeOfItsOwn()
{
    if (std::getenv("ZEVO_TEST"))
        return {};
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "zevo-test-home-XXXXXX").string();
    if (error || !::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "No home of its own for the test: it is not run\n");
        std::exit(2);
    }
    for (const char* folder : {"data", "config", "cache"})
        std::filesystem::create_directories(std::filesystem::path(pattern) / folder, error);
    ::setenv("ZEVO_TEST", "1", 1);
    ::setenv("HOME", pattern.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (pattern + "/data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (pattern + "/config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (pattern + "/cache").c_str(), 1);
    return pattern;
}

// Runs a test class in a home of its own when it has none.
int runAtHome(RunTest run, int argc, char** argv)
{
    const std::string home = homeOfItsOwn();
    const int status = run(argc, argv);
    if (!home.empty()) {
        std::error_code error;
        std::filesystem::remove_all(home, error);
    }
    return status;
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
    using tolv::testmain::runAtHome;
    using tolv::testmain::tests;
    if (argc > 1) {
        for (const auto& test : tests()) {
            if (test.name == argv[1]) {
                // Qt Test sees the program's name and the arguments after the class.
                std::memmove(argv + 1, argv + 2, sizeof(char*) * (argc - 1));
                return runAtHome(test.run, argc - 1, argv);
            }
        }
    }
    if (tests().size() == 1)
        return runAtHome(tests().front().run, argc, argv);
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
