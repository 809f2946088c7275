// The process's descriptors: raising the open-file limit to what the system
// allows, taking connections off a listening socket, also when no
// descriptor is left, and telling the connections the process made to
// itself from those of other processes.
#include "platform/descriptors.h"

#include <QtTest/QtTest>

#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tolv::platform;

namespace {

// Puts the file limit back as it was when the test ends.
struct SavedLimit {
    rlimit saved{};
    SavedLimit() { ::getrlimit(RLIMIT_NOFILE, &saved); }
    ~SavedLimit() { ::setrlimit(RLIMIT_NOFILE, &saved); }
};

// A listening loopback socket and its port.
int listening(quint16* port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 8) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return -1;
    *port = ntohs(address.sin_port);
    return fd;
}

int connected(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return -1;
    return fd;
}

} // namespace

class DescriptorsTest : public QObject {
    Q_OBJECT

private slots:
    void raisesTheSoftLimitToTheHardLimit();
    void acceptsWaitingConnections();
    void reportsRunningOutOfDescriptors();
    void tellsConnectionsOfThisProcess();
};

void DescriptorsTest::raisesTheSoftLimitToTheHardLimit()
{
    SavedLimit saved;
    if (saved.saved.rlim_max == RLIM_INFINITY || saved.saved.rlim_max < 128)
        QSKIP("the hard limit here leaves nothing to raise");
    rlimit lowered = saved.saved;
    lowered.rlim_cur = 64;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    QCOMPARE(openFileLimit(), qint64(64));

    QCOMPARE(raiseOpenFileLimit(), qint64(saved.saved.rlim_max));
    rlimit now{};
    ::getrlimit(RLIMIT_NOFILE, &now);
    QCOMPARE(now.rlim_cur, saved.saved.rlim_max);
    QCOMPARE(openFileLimit(), qint64(saved.saved.rlim_max));
    // Raising again changes nothing.
    QCOMPARE(raiseOpenFileLimit(), qint64(saved.saved.rlim_max));
}

void DescriptorsTest::acceptsWaitingConnections()
{
    quint16 port = 0;
    const int listener = listening(&port);
    QVERIFY(listener >= 0);
    ::fcntl(listener, F_SETFL, O_NONBLOCK);

    const AcceptResult none = acceptConnection(listener);
    QCOMPARE(none.descriptor, qintptr(-1));
    QVERIFY(none.waiting);
    QVERIFY(!none.outOfDescriptors);

    const int client = connected(port);
    QVERIFY(client >= 0);
    const AcceptResult taken = acceptConnection(listener);
    QVERIFY(taken.descriptor >= 0);
    QVERIFY(!taken.waiting && !taken.outOfDescriptors);
    // The connection's socket does not block.
    QVERIFY(::fcntl(int(taken.descriptor), F_GETFL) & O_NONBLOCK);
    QCOMPARE(::write(client, "x", 1), ssize_t(1));
    char byte = 0;
    QCOMPARE(::read(int(taken.descriptor), &byte, 1), ssize_t(1));

    closeDescriptor(taken.descriptor);
    ::close(client);
    ::close(listener);
}

void DescriptorsTest::reportsRunningOutOfDescriptors()
{
    SavedLimit saved;
    quint16 port = 0;
    const int listener = listening(&port);
    QVERIFY(listener >= 0);
    ::fcntl(listener, F_SETFL, O_NONBLOCK);
    const int client = connected(port);
    QVERIFY(client >= 0);

    // The limit at the lowest free descriptor: no new one can be made.
    const int next = ::dup(listener);
    QVERIFY(next >= 0);
    ::close(next);
    rlimit full = saved.saved;
    full.rlim_cur = rlim_t(next);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &full), 0);
    const AcceptResult refused = acceptConnection(listener);
    QCOMPARE(refused.descriptor, qintptr(-1));
    QVERIFY(refused.outOfDescriptors);
    QVERIFY(!refused.waiting);

    // The connection still waits and is taken once descriptors are free.
    ::setrlimit(RLIMIT_NOFILE, &saved.saved);
    const AcceptResult taken = acceptConnection(listener);
    QVERIFY(taken.descriptor >= 0);
    closeDescriptor(taken.descriptor);
    ::close(client);
    ::close(listener);
}

// A connection of this process to its own listener is found out; one of
// another process (a child that connects and waits) is not, on IPv4 and on
// a dual-stack IPv6 listener alike, and one whose other end is closed is
// not either.
void DescriptorsTest::tellsConnectionsOfThisProcess()
{
    quint16 port = 0;
    const int listener = listening(&port);
    QVERIFY(listener >= 0);

    const int client = connected(port);
    QVERIFY(client >= 0);
    const int own = ::accept(listener, nullptr, nullptr);
    QVERIFY(own >= 0);
    QVERIFY(connectedToThisProcess(own));
    // Each end sees the other as this process's.
    QVERIFY(connectedToThisProcess(client));

    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        const int fd = connected(port);
        const char byte = fd >= 0 ? '1' : '0';
        (void)::write(ready[1], &byte, 1);
        ::pause();
        ::_exit(0);
    }
    QVERIFY(child > 0);
    ::close(ready[1]);
    char byte = 0;
    QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));
    QCOMPARE(byte, '1');
    const int foreign = ::accept(listener, nullptr, nullptr);
    QVERIFY(foreign >= 0);
    QVERIFY(!connectedToThisProcess(foreign));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);

    ::close(client);
    QVERIFY(!connectedToThisProcess(own));
    ::close(own);
    ::close(foreign);
    ::close(listener);

    // An IPv6 listener that takes IPv4 connections sees the peer as a
    // mapped address; the client's socket is an IPv4 one.
    const int dual = ::socket(AF_INET6, SOCK_STREAM, 0);
    QVERIFY(dual >= 0);
    const int no = 0;
    ::setsockopt(dual, IPPROTO_IPV6, IPV6_V6ONLY, &no, sizeof no);
    sockaddr_in6 any{};
    any.sin6_family = AF_INET6;
    socklen_t length = sizeof any;
    QCOMPARE(::bind(dual, reinterpret_cast<sockaddr*>(&any), length), 0);
    QCOMPARE(::listen(dual, 8), 0);
    QCOMPARE(::getsockname(dual, reinterpret_cast<sockaddr*>(&any), &length), 0);
    const int v4 = connected(ntohs(any.sin6_port));
    QVERIFY(v4 >= 0);
    const int mapped = ::accept(dual, nullptr, nullptr);
    QVERIFY(mapped >= 0);
    QVERIFY(connectedToThisProcess(mapped));
    ::close(v4);
    ::close(mapped);
    ::close(dual);
}

QTEST_GUILESS_MAIN(DescriptorsTest)
#include "tst_descriptors.moc"
