#pragma once
// A test helper: while it lives, this process cannot write files beyond a
// small size (RLIMIT_FSIZE), and a write past the limit fails with "File too
// large" instead of killing the process (SIGXFSZ ignored). It stands in for
// a full disk where a test cannot mount a small one.

#include <csignal>
#include <sys/resource.h>

namespace tolv::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*previous_)(int) = nullptr;
};

} // namespace tolv::testing
