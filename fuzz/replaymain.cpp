// The main of a fuzz target built without libFuzzer: it hands the target's
// LLVMFuzzerTestOneInput every input named on the command line once, as
// libFuzzer's "-runs=0" replay does, so the seed corpora run on an ordinary
// build. An argument is a file or a folder, whose regular files run in name
// order. An empty input runs first, as libFuzzer runs one.
//
// A target's checks end the process (fuzz::fail aborts); a crash or an
// abort names the input it happened on before the process ends, and a path
// that cannot be read or a folder without inputs fails the run too, so a
// lost corpus does not pass unnoticed.
//
// Threads: everything runs on the main thread.

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional in a target, as in libFuzzer.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

// The input being run, for the signal handler (which may only write).
char current[4096] = "(the empty input)";

void sayInputAndDie(int signal)
{
    static const char prefix[] = "fuzz replay: stopped on input ";
    ssize_t written = ::write(STDERR_FILENO, prefix, sizeof prefix - 1);
    written = ::write(STDERR_FILENO, current, std::strlen(current));
    written = ::write(STDERR_FILENO, "\n", 1);
    (void)written;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void setCurrent(const std::string& path)
{
    const size_t length = std::min(path.size(), sizeof current - 1);
    std::memcpy(current, path.data(), length);
    current[length] = '\0';
}

// Runs one input from a buffer of exactly its size, as libFuzzer hands it.
void run(const std::string& bytes)
{
    const size_t size = bytes.size();
    std::unique_ptr<uint8_t[]> data(new uint8_t[size ? size : 1]);
    std::memcpy(data.get(), bytes.data(), size);
    LLVMFuzzerTestOneInput(data.get(), size);
}

bool runFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "fuzz replay: cannot read %s\n", path.c_str());
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    setCurrent(path.string());
    run(bytes);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    for (const int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, sayInputAndDie);

    // Taken before the target's set-up, which may take over the arguments.
    const std::vector<std::string> paths(argv + 1, argv + argc);
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);

    run(std::string());
    int inputs = 0;
    for (const std::string& name : paths) {
        const std::filesystem::path path(name);
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) {
            if (!runFile(path))
                return 1;
            ++inputs;
            continue;
        }
        if (!std::filesystem::is_directory(path, error)) {
            std::fprintf(stderr, "fuzz replay: %s is neither a file nor a folder\n", name.c_str());
            return 1;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
            if (entry.is_regular_file(error))
                files.push_back(entry.path());
        }
        if (error) {
            std::fprintf(stderr, "fuzz replay: cannot list %s: %s\n", name.c_str(), error.message().c_str());
            return 1;
        }
        if (files.empty()) {
            std::fprintf(stderr, "fuzz replay: %s holds no inputs\n", name.c_str());
            return 1;
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            if (!runFile(file))
                return 1;
            ++inputs;
        }
    }
    std::printf("fuzz replay: %d inputs passed\n", inputs);
    return 0;
}
