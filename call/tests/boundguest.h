#pragma once
// A WebSocket guest of the guest server that connects from a loopback
// address of its choice (127.0.0.2, 127.0.0.3, ...: every 127/8 address is
// this computer's), so that tests can stand several client addresses in
// for devices on the network; QWebSocket cannot choose its address. It
// upgrades "/ws" (as soon as it is connected, or when told), sends masked
// text frames and reads the server's text and close frames.

#include "api/tests/rawclient.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTest>

namespace tolv::test {

class BoundGuest {
public:
    QList<QJsonObject> received;
    bool connected = false; // the upgrade was answered 101
    bool gone = false;
    int closeCode = -1;
    QString closeReason;

    bool open = false; // the connection is up (the server may still close it at once)

    BoundGuest(quint16 port, const QString& from, bool upgradeAtOnce = true)
        : port_(port)
    {
        QObject::connect(&socket_, &QTcpSocket::connected, [this, upgradeAtOnce] {
            open = true;
            if (upgradeAtOnce)
                upgrade();
        });
        QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { read(); });
        QObject::connect(&socket_, &QTcpSocket::disconnected, [this] { gone = true; });
        QObject::connect(&socket_, &QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError) { gone = true; });
        socket_.bind(QHostAddress(from));
        socket_.connectToHost(QHostAddress::LocalHost, port);
    }

    // Asks for the WebSocket.
    void upgrade()
    {
        socket_.write("GET /ws HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port_)
                      + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    }
    bool waitOpen() { return QTest::qWaitFor([this] { return open || gone; }, 5000) && open; }
    bool waitConnected() { return QTest::qWaitFor([this] { return connected || gone; }, 5000) && connected; }
    bool waitGone() { return QTest::qWaitFor([this] { return gone; }, 5000); }

    void sendText(const QByteArray& text) { socket_.write(maskedFrame(0x1, text)); }
    void send(const QJsonObject& message) { sendText(QJsonDocument(message).toJson(QJsonDocument::Compact)); }
    void join(const QString& password, const QString& name = QStringLiteral("Kim"))
    {
        send({{"t", "join"}, {"password", password}, {"name", name}});
    }
    QStringList kinds() const
    {
        QStringList out;
        for (const QJsonObject& m : received)
            out << m.value(QLatin1String("t")).toString();
        return out;
    }
    QJsonObject last() const { return received.isEmpty() ? QJsonObject() : received.last(); }
    void abort() { socket_.abort(); }

private:
    // The server's frames are not masked; its messages are small enough to
    // come in one frame each.
    void read()
    {
        buffer_ += socket_.readAll();
        if (!connected) {
            const qsizetype end = buffer_.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            connected = buffer_.startsWith("HTTP/1.1 101");
            buffer_.remove(0, end + 4);
        }
        for (;;) {
            if (buffer_.size() < 2)
                return;
            const int opcode = quint8(buffer_[0]) & 0x0f;
            quint64 length = quint8(buffer_[1]) & 0x7f;
            qsizetype at = 2;
            if (length == 126) {
                if (buffer_.size() < 4)
                    return;
                length = (quint64(quint8(buffer_[2])) << 8) | quint8(buffer_[3]);
                at = 4;
            } else if (length == 127) {
                if (buffer_.size() < 10)
                    return;
                length = 0;
                for (int i = 0; i < 8; ++i)
                    length = (length << 8) | quint8(buffer_[2 + i]);
                at = 10;
            }
            if (quint64(buffer_.size() - at) < length)
                return;
            const QByteArray payload = buffer_.mid(at, qsizetype(length));
            buffer_.remove(0, at + qsizetype(length));
            if (opcode == 0x1) {
                received << QJsonDocument::fromJson(payload).object();
            } else if (opcode == 0x8) {
                if (payload.size() >= 2)
                    closeCode = (quint8(payload[0]) << 8) | quint8(payload[1]);
                closeReason = QString::fromUtf8(payload.mid(2));
                gone = true;
                socket_.abort();
                return;
            }
        }
    }

    quint16 port_;
    QTcpSocket socket_;
    QByteArray buffer_;
};

} // namespace tolv::test
