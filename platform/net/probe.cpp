/*
 * Times a TCP connection to one target from several local sources at once, so links can be
 * compared side by side. probeLinks splits the target, resolves it once for all sources, then has
 * start open a non-blocking socket per source and waitForPending poll them until they settle, the
 * budget runs out or the stop flag is set. The calling thread blocks throughout, and the look-up
 * comes before the budget starts counting. Nothing is sent over the connections. The table of
 * earlier resolutions, behind its mutex, is the one state kept between calls.
 */
#include "platform/net/probe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace tolv::platform::net {

namespace {

// The host of the video-call service, whose HTTPS port the probes reach by
// default. It is a deployment choice, set at build time (ZEVO_PROBE_HOST);
// without one, only TOLV_NET_PROBE_TARGET names a target.
constexpr char kDefaultProbeHost[] = ZEVO_PROBE_HOST;
constexpr quint16 kDefaultProbePort = 443;
// Longest single sleep in poll(), and so roughly how late a raised stop flag is noticed.
constexpr int kWaitSliceMs = 100;

// These are free functions with no tr() of their own, so their texts are looked up under the
// "QObject" context.
QString trQ(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

// Takes an errno value, so callers must pass it before another system call overwrites it. Codes
// without a text of their own keep their number in the message.
QString errorText(int error)
{
    switch (error) {
    case EADDRNOTAVAIL:
        return trQ("주소를 쓸 수 없음");
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTUNREACH:
        return trQ("경로 없음");
    case ETIMEDOUT:
        return trQ("응답 없음");
    case ECONNREFUSED:
        return trQ("연결 거부");
    default:
        return trQ("오류 %1").arg(error);
    }
}

// At most one address per family, with the port already filled in by getaddrinfo, so either can go
// straight to connect(). Both flags false means the name is unresolved.
struct Resolution {
    bool hasV4 = false;
    bool hasV6 = false;
    sockaddr_in v4{};
    sockaddr_in6 v6{};
};

// The last successful resolution of each host and port, for the whole process,
// so that a failing name service does not stop measuring links that work.
QMutex& cacheMutex()
{
    static QMutex mutex;
    return mutex;
}

// Hold cacheMutex() while using the returned table.
QHash<QString, Resolution>& cache()
{
    static QHash<QString, Resolution> table;
    return table;
}

// The first usable address of each family wins. getaddrinfo may block for long, so it runs before
// the lock is taken and a slow name doesn't hold up other threads.
Resolution resolve(const QString& host, quint16 port)
{
    Resolution found;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type, getaddrinfo may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* answers = nullptr;
    const QByteArray hostBytes = host.toUtf8();
    const QByteArray portBytes = QByteArray::number(port);
    if (getaddrinfo(hostBytes.constData(), portBytes.constData(), &hints, &answers) == 0) {
        for (addrinfo* a = answers; a; a = a->ai_next) {
            if (a->ai_family == AF_INET && !found.hasV4 && a->ai_addrlen >= sizeof(sockaddr_in)) {
                std::memcpy(&found.v4, a->ai_addr, sizeof(sockaddr_in));
                found.hasV4 = true;
            } else if (a->ai_family == AF_INET6 && !found.hasV6
                       && a->ai_addrlen >= sizeof(sockaddr_in6)) {
                std::memcpy(&found.v6, a->ai_addr, sizeof(sockaddr_in6));
                found.hasV6 = true;
            }
        }
        freeaddrinfo(answers);
    }

    const QString key = host + QLatin1Char(':') + QString::number(port);
    QMutexLocker lock(&cacheMutex());
    // A success replaces the whole entry, so a family missing from the new answer is dropped too.
    // A failure falls back to the stored entry, or to an empty Resolution when this host and port
    // never resolved.
    if (found.hasV4 || found.hasV6)
        cache().insert(key, found);
    else
        found = cache().value(key);
    return found;
}

// Makes the socket leave through the given interface whatever the routing says.
bool bindToInterface(int fd, int family, int ifIndex)
{
#if defined(SO_BINDTODEVICE)
    Q_UNUSED(family);
    char name[IF_NAMESIZE] = {};
    // This option takes a name, not an index. When the interface is gone the call sets errno,
    // which start turns into the error text.
    if (!if_indextoname(unsigned(ifIndex), name))
        return false;
    return setsockopt(fd, SOL_SOCKET, SO_BINDTODEVICE, name, socklen_t(std::strlen(name))) == 0;
#elif defined(IP_BOUND_IF)
    const unsigned index = unsigned(ifIndex);
    if (family == AF_INET)
        return setsockopt(fd, IPPROTO_IP, IP_BOUND_IF, &index, sizeof index) == 0;
    return setsockopt(fd, IPPROTO_IPV6, IPV6_BOUND_IF, &index, sizeof index) == 0;
#else
    Q_UNUSED(fd);
    Q_UNUSED(family);
    Q_UNUSED(ifIndex);
    // start reads errno after a false return, so it must be set here too.
    errno = ENOTSUP;
    return false;
#endif
}

// One source's probe. start opens fd and probeLinks closes it; pending holds from a connect()
// still in progress until poll() settles it or probeLinks gives up on it.
struct Entry {
    ProbeResult result;
    int fd = -1;
    bool pending = false;
    QElapsedTimer timer;
};

// A null flag means the probe can't be stopped early.
bool stopped(const std::atomic<bool>* stop)
{
    return stop && stop->load();
}

double elapsedMs(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Opens, binds and starts the connection of one entry.
void start(Entry& e, const ProbeSource& source, const Resolution& target)
{
    // Every failure in here just sets the error and returns; a socket already opened stays in the
    // entry for probeLinks to close.
    if (!target.hasV4 && !target.hasV6) {
        e.result.error = trQ("이름 확인 실패");
        return;
    }

    int family = 0;
    // Zeroed, so the local port stays 0 and the system picks a free one at bind().
    sockaddr_storage local{};
    socklen_t localLength = 0;
    in_addr v4{};
    in6_addr v6{};
    // inet_pton takes no zone suffix: "fe80::1%eth0" becomes "fe80::1".
    const QString v6Text = source.ipv6.section(QLatin1Char('%'), 0, 0);
    // IPv4 is preferred; IPv6 is used when the target or the source has no usable IPv4 address.
    if (target.hasV4 && !source.ipv4.isEmpty()
        && inet_pton(AF_INET, source.ipv4.toLatin1().constData(), &v4) == 1) {
        family = AF_INET;
        auto* sin = reinterpret_cast<sockaddr_in*>(&local);
        sin->sin_family = AF_INET;
        sin->sin_addr = v4;
        localLength = sizeof(sockaddr_in);
    } else if (target.hasV6 && !source.ipv6.isEmpty()
               && inet_pton(AF_INET6, v6Text.toLatin1().constData(), &v6) == 1) {
        family = AF_INET6;
        auto* sin6 = reinterpret_cast<sockaddr_in6*>(&local);
        sin6->sin6_family = AF_INET6;
        sin6->sin6_addr = v6;
        localLength = sizeof(sockaddr_in6);
    } else {
        e.result.error = trQ("주소 없음");
        return;
    }

    e.fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (e.fd < 0) {
        e.result.error = errorText(errno);
        return;
    }
    // A socket that cannot be tied to its link would measure another one, so
    // a failed binding fails the link.
    if (source.ifIndex != 0 && !bindToInterface(e.fd, family, source.ifIndex)) {
        e.result.error = errorText(errno);
        return;
    }
    if (::bind(e.fd, reinterpret_cast<const sockaddr*>(&local), localLength) != 0) {
        e.result.error = trQ("주소를 쓸 수 없음");
        return;
    }
    // Non-blocking, so connect() returns at once and a slow link doesn't delay the start of the
    // next.
    const int flags = ::fcntl(e.fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(e.fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        e.result.error = errorText(errno);
        return;
    }

    const sockaddr* remote = family == AF_INET ? reinterpret_cast<const sockaddr*>(&target.v4)
                                               : reinterpret_cast<const sockaddr*>(&target.v6);
    const socklen_t remoteLength = family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
    // Started right before connect(), so look-up and socket setup don't count towards the latency.
    e.timer.start();
    if (::connect(e.fd, remote, remoteLength) == 0) {
        e.result.ok = true;
        e.result.latencyMs = elapsedMs(e.timer);
    } else if (errno == EINPROGRESS || errno == EAGAIN) {
        e.pending = true;
    } else {
        e.result.error = errorText(errno);
    }
}

// Waits on the pending sockets with poll(), which, unlike select(), has no
// limit on descriptor numbers.
void waitForPending(std::vector<Entry>& entries, int budgetMs, const std::atomic<bool>* stop)
{
    // One budget shared by all entries, not one each.
    QElapsedTimer waited;
    waited.start();
    std::vector<pollfd> fds;
    std::vector<Entry*> owners;
    for (;;) {
        // Rebuilt each round so settled sockets drop out. fds[i] belongs to owners[i], and the
        // pointers hold because entries isn't resized here.
        fds.clear();
        owners.clear();
        for (Entry& e : entries) {
            if (e.pending) {
                fds.push_back(pollfd{e.fd, POLLOUT, 0});
                owners.push_back(&e);
            }
        }
        if (fds.empty())
            return;
        // Entries still pending on this return get their error from probeLinks.
        const qint64 remaining = budgetMs - waited.elapsed();
        if (remaining < 1 || stopped(stop))
            return;
        // With a budget of 250 ms and no answers, the waits are about 100, 100 and 50 ms.
        const int rc = ::poll(fds.data(), nfds_t(fds.size()),
                              int(std::min<qint64>(remaining, kWaitSliceMs)));
        if (rc < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            const short events = fds[i].revents;
            const bool writable = events & POLLOUT;
            const bool exception = events & (POLLERR | POLLHUP | POLLNVAL | POLLPRI);
            if (!writable && !exception)
                continue;
            Entry& e = *owners[i];
            e.pending = false;
            int error = 0;
            socklen_t length = sizeof error;
            // Writability alone doesn't prove success: the outcome of a non-blocking connect() is
            // read from SO_ERROR, where 0 means connected.
            if (::getsockopt(e.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                error = errno;
            if (writable && !exception && error == 0) {
                e.result.ok = true;
                e.result.latencyMs = elapsedMs(e.timer);
            } else {
                e.result.error = errorText(error != 0 ? error : errno);
            }
        }
    }
}

} // namespace

// A blank environment value counts as unset. With no built-in host either, the result is empty,
// which probeLinks reports for each source without connecting.
QString probeTarget()
{
    const QString target = qEnvironmentVariable("TOLV_NET_PROBE_TARGET").trimmed();
    if (!target.isEmpty() || kDefaultProbeHost[0] == '\0')
        return target;
    return QStringLiteral("%1:%2").arg(QLatin1String(kDefaultProbeHost)).arg(kDefaultProbePort);
}

QList<ProbeResult> probeLinks(const QString& target, const QList<ProbeSource>& sources,
                              int budgetMs, const std::atomic<bool>* stop)
{
    // The last colon splits off the port, so "[::1]:8443" gives "[::1]" and 8443, and the brackets
    // are then stripped for the look-up.
    const qsizetype colon = target.lastIndexOf(QLatin1Char(':'));
    QString host = colon >= 1 ? target.left(colon) : target;
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')) && host.size() >= 2)
        host = host.mid(1, host.size() - 2);
    quint16 port = kDefaultProbePort;
    if (colon >= 1) {
        bool ok = false;
        const uint value = target.mid(colon + 1).toUInt(&ok, 10);
        port = ok ? quint16(value & 0xFFFF) : 0;
    }

    // No target: no lookup of an empty name, no connection anywhere.
    const Resolution resolved = host.isEmpty() ? Resolution() : resolve(host, port);

    std::vector<Entry> entries(size_t(sources.size()));
    for (qsizetype i = 0; i < sources.size(); ++i) {
        Entry& e = entries[size_t(i)];
        // Results keep the order of sources, one each, failures included. A latency of -1 means no
        // connection was made, and measuredAt is the moment the attempt began.
        e.result.id = sources[i].id;
        e.result.ok = false;
        e.result.latencyMs = -1;
        e.result.measuredAt = monotonicMsecs();
        if (host.isEmpty())
            e.result.error = trQ("대상 없음");
        else
            start(e, sources[i], resolved);
    }

    waitForPending(entries, budgetMs, stop);

    QList<ProbeResult> results;
    results.reserve(sources.size());
    // Read once, so all unanswered links in this run are given the same reason.
    const bool aborted = stopped(stop);
    for (Entry& e : entries) {
        if (e.pending) {
            e.pending = false;
            e.result.error = aborted ? trQ("중단") : trQ("응답 없음");
        }
        // The single place sockets are closed, whether they connected, failed in start or ran out
        // of time.
        if (e.fd >= 0)
            ::close(e.fd);
        results.append(e.result);
    }
    return results;
}

} // namespace tolv::platform::net
