#pragma once
// A client in another process, for the tests of what the servers make of
// the program's own connections: a child of the test (fork) connects to
// 127.0.0.1 at a port, sends the bytes and hands back what it read until
// the server closed the connection (ask it to: "Connection: close", or the
// TCP API's QUIT). The test's event loop keeps running meanwhile, so a
// server of the test answers it. The child touches no memory allocator.

#include <QByteArray>
#include <QElapsedTimer>
#include <QTest>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tolv::test {

// What the other process read; empty when it could not connect. Gives up
// after 10 s.
inline QByteArray requestFromOtherProcess(quint16 port, const QByteArray& bytes)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return QByteArray();
    const pid_t child = ::fork();
    if (child < 0)
        return QByteArray();
    if (child == 0) {
        ::close(channel[0]);
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ::_exit(1);
        const char* data = bytes.constData();
        size_t left = size_t(bytes.size());
        while (left > 0) {
            const ssize_t n = ::write(fd, data, left);
            if (n <= 0)
                ::_exit(1);
            data += n;
            left -= size_t(n);
        }
        static char got[1 << 16];
        size_t size = 0;
        while (size < sizeof got) {
            pollfd wait{fd, POLLIN, 0};
            if (::poll(&wait, 1, 10000) <= 0)
                break;
            const ssize_t n = ::read(fd, got + size, sizeof got - size);
            if (n <= 0)
                break;
            size += size_t(n);
        }
        (void)::write(channel[1], got, size);
        ::_exit(0);
    }
    ::close(channel[1]);
    ::fcntl(channel[0], F_SETFL, O_NONBLOCK);
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        char buffer[4096];
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n > 0) {
            answer.append(buffer, n);
            continue;
        }
        if (n == 0 || clock.elapsed() > 12000)
            break;
        QTest::qWait(5);
    }
    ::close(channel[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return answer;
}

// The status of an HTTP answer's first line; 0 when there is none.
inline int statusOf(const QByteArray& answer)
{
    return answer.left(answer.indexOf('\n')).split(' ').value(1).toInt();
}

} // namespace tolv::test
