#pragma once
// A raw TCP client for the tests of the API servers: it sends bytes as given
// and collects everything it receives (or, made not to read, lets the
// answers pile up in the server); and the WebSocket frames such a client
// sends.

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

// A masked client frame (key 1 2 3 4) of the opcode with the payload.
inline QByteArray maskedFrame(quint8 opcode, const QByteArray& payload)
{
    QByteArray frame;
    frame += char(0x80 | opcode);
    const qsizetype n = payload.size();
    if (n < 126) {
        frame += char(0x80 | n);
    } else if (n < 65536) {
        frame += char(0x80 | 126);
        frame += char(n >> 8);
        frame += char(n & 0xff);
    } else {
        frame += char(0x80 | 127);
        for (int shift = 56; shift >= 0; shift -= 8)
            frame += char((quint64(n) >> shift) & 0xff);
    }
    const char key[4] = {1, 2, 3, 4};
    frame += QByteArray(key, 4);
    for (qsizetype i = 0; i < n; ++i)
        frame += char(payload[i] ^ key[i % 4]);
    return frame;
}

struct RawClient {
    QTcpSocket socket;
    QByteArray received;
    bool closed = false;

    // Connects to 127.0.0.1:port, from the loopback address `from` when
    // one is given (127.0.0.k, which a test's server may take for a device
    // on the network).
    explicit RawClient(quint16 port, bool reads = true, const QHostAddress& from = QHostAddress())
    {
        if (reads)
            QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] { closed = true; });
        if (!from.isNull())
            socket.bind(from);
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
