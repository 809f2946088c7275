#pragma once
// A raw client of the servers' tests that reads only when told to: a
// non-blocking socket with a small receive buffer set before it connects,
// so that what a server sends it and it does not read stays with the
// server. Every wait spins the event loop, so that the server (in the same
// thread) runs meanwhile.

#include <QHostAddress>
#include <QTest>

#include <algorithm>
#include <limits>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tolv::test {

class StalledClient {
public:
    // Connects to 127.0.0.1:port from the loopback address `from`.
    explicit StalledClient(quint16 port, const char* from = "127.0.0.1")
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int small = 4096;
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        ::fcntl(fd_, F_SETFL, O_NONBLOCK);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    ~StalledClient() { close(); }
    StalledClient(const StalledClient&) = delete;
    StalledClient& operator=(const StalledClient&) = delete;

    bool send(const QByteArray& bytes)
    {
        qsizetype sent = 0;
        return QTest::qWaitFor(
            [&] {
                const ssize_t n = ::send(fd_, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
                if (n > 0)
                    sent += n;
                return sent == bytes.size();
            },
            5000);
    }
    // Sends what the system takes of bytes now, without waiting; the count.
    qsizetype sendNow(const QByteArray& bytes)
    {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(fd_, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += n;
        }
        return sent;
    }
    // Reads what has arrived (at most max bytes), without waiting.
    QByteArray readNow(qsizetype max = std::numeric_limits<qsizetype>::max())
    {
        QByteArray out;
        char buffer[65536];
        while (out.size() < max) {
            const ssize_t n = ::recv(fd_, buffer, size_t(std::min<qsizetype>(sizeof buffer, max - out.size())), 0);
            if (n > 0) {
                out.append(buffer, n);
                continue;
            }
            // The end, or a reset of an aborted connection.
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                closedByServer_ = true;
            break;
        }
        received += out;
        return out;
    }
    // Reads until `count` bytes have been received in all (and no more), or
    // the server closed, or 10 s passed.
    bool readUntil(qsizetype count)
    {
        return QTest::qWaitFor(
                   [&] {
                       readNow(count - received.size());
                       return received.size() >= count || closedByServer_;
                   },
                   10000)
            && received.size() >= count;
    }
    bool readUntilContains(const QByteArray& text)
    {
        return QTest::qWaitFor(
                   [&] {
                       readNow();
                       return received.contains(text) || closedByServer_;
                   },
                   10000)
            && received.contains(text);
    }
    // The server closed the connection (reads what is left to find out).
    bool waitClosed()
    {
        return QTest::qWaitFor(
            [&] {
                readNow();
                return closedByServer_;
            },
            10000);
    }
    bool closedByServer() const { return closedByServer_; }
    // The server ended or reset the connection; learnt without reading, so
    // that the client stays one that takes nothing.
    bool hungUp() const
    {
        pollfd watched{fd_, POLLRDHUP, 0};
        return ::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
    }
    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    QByteArray received;

private:
    int fd_ = -1;
    bool closedByServer_ = false;
};

} // namespace tolv::test
