#pragma once
// Sets the soft limit of open files of the test process for the life of
// the object (the listeners' connection budget is a quarter of it).

#include <QtGlobal>

#include <sys/resource.h>

namespace tolv::test {

class FileLimit {
public:
    explicit FileLimit(rlim_t soft)
    {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit changed = saved_;
        changed.rlim_cur = qMin(soft, saved_.rlim_max);
        ok_ = ::setrlimit(RLIMIT_NOFILE, &changed) == 0 && changed.rlim_cur == soft;
    }
    ~FileLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
    FileLimit(const FileLimit&) = delete;
    FileLimit& operator=(const FileLimit&) = delete;
    bool ok() const { return ok_; }

private:
    rlimit saved_{};
    bool ok_ = false;
};

} // namespace tolv::test
