#include "platform/descriptors.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/sockios.h>
#endif

namespace tolv::platform {

namespace {

qint64 limitValue(rlim_t value)
{
    if (value == RLIM_INFINITY || value > rlim_t(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    return qint64(value);
}

} // namespace

qint64 openFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1024;
    return limitValue(limit.rlim_cur);
}

qint64 raiseOpenFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return openFileLimit();
    if (limit.rlim_cur != limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        // An unlimited hard limit is not accepted as a soft limit for
        // descriptors; the call then fails and the old limit stays.
        ::setrlimit(RLIMIT_NOFILE, &raised);
    }
    return openFileLimit();
}

AcceptResult acceptConnection(qintptr listener)
{
    AcceptResult result;
    for (;;) {
        const int descriptor = ::accept4(int(listener), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor >= 0) {
            result.descriptor = descriptor;
            return result;
        }
        switch (errno) {
        case EINTR:
        case ECONNABORTED:
        case EPROTO:
            continue;
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM:
            result.outOfDescriptors = true;
            return result;
        default:
            // EAGAIN and every other failure: nothing to take now.
            result.waiting = true;
            return result;
        }
    }
}

qintptr duplicateDescriptor(qintptr descriptor)
{
    if (descriptor < 0)
        return -1;
    return ::fcntl(int(descriptor), F_DUPFD_CLOEXEC, 0);
}

void closeDescriptor(qintptr descriptor)
{
    if (descriptor >= 0)
        ::close(int(descriptor));
}

void shutdownSending(qintptr descriptor)
{
    if (descriptor >= 0)
        ::shutdown(int(descriptor), SHUT_WR);
}

void discardOnClose(qintptr descriptor)
{
    if (descriptor < 0)
        return;
    const linger now{1, 0};
    ::setsockopt(int(descriptor), SOL_SOCKET, SO_LINGER, &now, sizeof now);
}

qint64 unsentBytes(qintptr descriptor)
{
    if (descriptor < 0)
        return -1;
    int bytes = 0;
#if defined(__linux__)
    if (::ioctl(int(descriptor), SIOCOUTQ, &bytes) != 0)
        return -1;
#elif defined(SO_NWRITE)
    socklen_t length = sizeof bytes;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_NWRITE, &bytes, &length) != 0)
        return -1;
#else
    return -1;
#endif
    return bytes;
}

qint64 bytesNotSent(qintptr descriptor)
{
#if defined(__linux__) && defined(SIOCOUTQNSD)
    if (descriptor < 0)
        return -1;
    int bytes = 0;
    if (::ioctl(int(descriptor), SIOCOUTQNSD, &bytes) != 0)
        return -1;
    return bytes;
#else
    return unsentBytes(descriptor);
#endif
}

} // namespace tolv::platform
