#pragma once
// A raw TCP client for the tests of the API servers: it sends bytes as given
// and collects everything it receives (or, made not to read, lets the
// answers pile up in the server).

#include <QTcpSocket>
#include <QTest>

#include <utility>

namespace tolv::test {

// The header lines of a WebSocket upgrade request (after the request line
// and Host, before the blank line).
inline QByteArray upgradeHeaders()
{
    return QByteArrayLiteral("Upgrade: websocket\r\nConnection: Upgrade\r\n"
                             "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n");
}

// A whole WebSocket upgrade request for path with the Host given.
inline QByteArray upgradeRequest(const QByteArray& path, const QByteArray& host)
{
    return "GET " + path + " HTTP/1.1\r\nHost: " + host + "\r\n" + upgradeHeaders() + "\r\n";
}

struct RawClient {
    QTcpSocket socket;
    QByteArray received;
    bool closed = false;

    explicit RawClient(quint16 port, bool reads = true)
    {
        if (reads)
            QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] { closed = true; });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    void send(const QByteArray& bytes) { socket.write(bytes); }
    bool waitFor(const QByteArray& text)
    {
        return QTest::qWaitFor([&] { return received.contains(text); }, 5000);
    }
    bool waitClosed()
    {
        return QTest::qWaitFor([&] { return closed; }, 5000);
    }
    // Everything received so far, from then on collected afresh.
    QByteArray take() { return std::exchange(received, QByteArray()); }
    // The status of an HTTP answer received first; 0 before one.
    int status() const { return received.startsWith("HTTP/1.") ? received.mid(9, 3).toInt() : 0; }
};

} // namespace tolv::test
