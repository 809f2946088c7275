#pragma once
// A size limit on the files this process writes, standing for a full disk:
// a write beyond it fails (SIGXFSZ is ignored meanwhile). The limit and the
// signal's handling are restored when the object goes.

#include <csignal>
#include <sys/resource.h>

namespace tolv::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ok_ = ::getrlimit(RLIMIT_FSIZE, &before_) == 0;
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        ok_ = ok_ && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // The limit is in force.
    bool ok() const { return ok_; }

private:
    rlimit before_{};
    void (*previous_)(int) = nullptr;
    bool ok_ = false;
};

} // namespace tolv::test
