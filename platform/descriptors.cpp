#include "platform/descriptors.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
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

// A socket's end as an IPv6 address (IPv4 in its mapped form) and a port,
// so that the two ends of one connection compare whatever family each
// socket was made with.
struct End {
    unsigned char address[16] = {};
    quint16 port = 0;
    bool valid = false;

    bool operator==(const End& other) const
    {
        return valid && other.valid && port == other.port && std::memcmp(address, other.address, 16) == 0;
    }
};

End endOf(const sockaddr_storage& storage)
{
    End end;
    if (storage.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(storage);
        end.address[10] = end.address[11] = 0xff;
        std::memcpy(end.address + 12, &v4.sin_addr, 4);
        end.port = ntohs(v4.sin_port);
        end.valid = true;
    } else if (storage.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(storage);
        std::memcpy(end.address, &v6.sin6_addr, 16);
        end.port = ntohs(v6.sin6_port);
        end.valid = true;
    }
    return end;
}

// A socket's own end (getsockname) or its peer's (getpeername).
End endFrom(int (*name)(int, sockaddr*, socklen_t*), int descriptor)
{
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    if (name(descriptor, reinterpret_cast<sockaddr*>(&storage), &length) != 0)
        return End();
    return endOf(storage);
}

End localEnd(int descriptor)
{
    return endFrom(::getsockname, descriptor);
}

End remoteEnd(int descriptor)
{
    return endFrom(::getpeername, descriptor);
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

namespace {

#if defined(__linux__)
// The slots of the process's descriptor table (every descriptor is below
// it), from /proc/self/status; the open-file limit when it cannot be read.
int descriptorTableSize()
{
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        int size = 0;
        while (std::fgets(line, sizeof line, status)) {
            if (std::sscanf(line, "FDSize: %d", &size) == 1)
                break;
        }
        std::fclose(status);
        if (size > 0)
            return size;
    }
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return int(std::min<rlim_t>(limit.rlim_cur, 1 << 20));
    return 1 << 16;
}

// The inode of the TCP socket of this system whose own end is local and
// whose peer is remote, asked of the kernel's socket table (sock_diag); 0
// when there is none or the table cannot be asked.
ino_t tcpSocketInode(const End& local, const End& remote)
{
    static const unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    const bool v4 = std::memcmp(local.address, kMapped, 12) == 0 && std::memcmp(remote.address, kMapped, 12) == 0;
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } ask{};
    ask.header.nlmsg_len = sizeof ask;
    ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    ask.header.nlmsg_flags = NLM_F_REQUEST;
    ask.request.sdiag_family = v4 ? AF_INET : AF_INET6;
    ask.request.sdiag_protocol = IPPROTO_TCP;
    ask.request.idiag_states = ~0u;
    ask.request.id.idiag_sport = htons(local.port);
    ask.request.id.idiag_dport = htons(remote.port);
    std::memcpy(ask.request.id.idiag_src, v4 ? local.address + 12 : local.address, v4 ? 4 : 16);
    std::memcpy(ask.request.id.idiag_dst, v4 ? remote.address + 12 : remote.address, v4 ? 4 : 16);
    ask.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    ask.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    const int table = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (table < 0)
        return 0;
    ino_t inode = 0;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(table, &ask, sizeof ask, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) == ssize_t(sizeof ask)) {
        alignas(nlmsghdr) char answer[8192];
        const ssize_t got = ::recv(table, answer, sizeof answer, 0);
        if (got > 0) {
            const auto* header = reinterpret_cast<const nlmsghdr*>(answer);
            if (NLMSG_OK(header, size_t(got)) && header->nlmsg_type == SOCK_DIAG_BY_FAMILY
                && header->nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg)))
                inode = ino_t(reinterpret_cast<const inet_diag_msg*>(NLMSG_DATA(header))->idiag_inode);
        }
    }
    ::close(table);
    return inode;
}
#endif

} // namespace

bool connectedToThisProcess(qintptr descriptor)
{
    const End self = localEnd(int(descriptor));
    const End peer = remoteEnd(int(descriptor));
    if (!self.valid || !peer.valid)
        return false;
#if defined(__linux__)
    // The other end's socket is found by its ends in the kernel's table; it
    // is this process's when one of its descriptors is that socket. Asking
    // each descriptor which socket it is (fstat) costs far less than asking
    // each for its ends, with thousands of connections open.
    if (const ino_t inode = tcpSocketInode(peer, self)) {
        // Each descriptor number up to the size of the process's table, asked
        // directly: listing /proc/self/fd makes the kernel build an entry for
        // each, which costs far more with thousands open.
        const int most = descriptorTableSize();
        for (int other = 0; other < most; ++other) {
            if (other == int(descriptor))
                continue;
            struct stat status {};
            if (::fstat(other, &status) == 0 && S_ISSOCK(status.st_mode) && status.st_ino == inode)
                return true;
        }
        return false;
    }
#endif
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        return false;
    const int own = ::dirfd(folder);
    bool found = false;
    while (const dirent* entry = ::readdir(folder)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        const int other = std::atoi(entry->d_name);
        if (other == own || other == int(descriptor))
            continue;
        // A descriptor closed or reused meanwhile by another thread names
        // some other socket, or none: it cannot hold both ends.
        if (!(localEnd(other) == peer) || !(remoteEnd(other) == self))
            continue;
        int type = 0;
        socklen_t length = sizeof type;
        if (::getsockopt(other, SOL_SOCKET, SO_TYPE, &type, &length) == 0 && type == SOCK_STREAM) {
            found = true;
            break;
        }
    }
    ::closedir(folder);
    return found;
}

} // namespace tolv::platform
