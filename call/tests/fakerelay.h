/*
 * Accepts WebSocket connections on loopback and keeps, for each in order of arrival, its socket,
 * the JSON messages it sent and its close code. The connection's index ties these together, so
 * entries are appended and not removed, even after a disconnect. A test points its client at
 * address(), then answers with say and inspects with of, which both use the newest connection.
 */
#pragma once
// A relay stand-in on 127.0.0.1 for the relay client's tests.
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QWebSocket>
#include <QWebSocketServer>

namespace {

// A relay on 127.0.0.1 that records every text frame per connection.
class FakeRelay : public QObject {
public:
    // Secure: TLS with the tests' self-signed loopback certificate.
    explicit FakeRelay(bool secure = false)
        : server_(QStringLiteral("relay"), secure ? QWebSocketServer::SecureMode : QWebSocketServer::NonSecureMode)
        , secure_(secure)
    {
        // The certificate and key are set before listen, so the first handshake already has them.
        // VerifyNone means that the client is not asked for a certificate.
        if (secure) {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.setLocalCertificate(QSslCertificate(readFile("tls-loopback-cert.pem")));
            tls.setPrivateKey(QSslKey(readFile("tls-loopback-key.pem"), QSsl::Rsa));
            tls.setPeerVerifyMode(QSslSocket::VerifyNone);
            server_.setSslConfiguration(tls);
        }
        // Port 0 lets the system pick a free port, which address() reads back.
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QWebSocketServer::newConnection, this, [this] {
            while (QWebSocket* socket = server_.nextPendingConnection()) {
                socket->setParent(this);
                // The index is the list size before the append, so the first connection gets 0;
                // sockets and received must grow together.
                const int index = int(sockets.size());
                sockets.append(socket);
                received.append(QList<QJsonObject>());
                connect(socket, &QWebSocket::textMessageReceived, this, [this, index](const QString& text) {
                    received[index].append(QJsonDocument::fromJson(text.toUtf8()).object());
                });
                connect(socket, &QWebSocket::disconnected, this, [this, index] {
                    closeCodes.insert(index, int(sockets[index]->closeCode()));
                });
                // Closing comes after the handlers are connected, so this close code is recorded
                // too.
                if (closeAtOnce)
                    socket->close();
            }
        });
    }
    ~FakeRelay() override
    {
        // The connections go before the lists their handlers write to.
        for (QWebSocket* socket : std::as_const(sockets)) {
            // Deleting an open socket closes it, which could still call the disconnected handler.
            socket->disconnect(this);
            delete socket;
        }
    }
    QString address() const
    {
        return QStringLiteral("%1://127.0.0.1:%2").arg(secure_ ? "https" : "http").arg(server_.serverPort());
    }
    static QByteArray readFile(const char* name)
    {
        QFile file(QStringLiteral(ZEVO_TLS_TEST_DATA "/") + QLatin1String(name));
        // An unreadable file gives empty bytes, so a missing certificate shows up only as a failed
        // TLS handshake.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Needs at least one accepted connection, as do say and of: last() on an empty list is
    // invalid.
    QWebSocket* last() const { return sockets.last(); }
    void say(const QJsonObject& message)
    {
        last()->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    }
    // Messages of the last connection with this type.
    QList<QJsonObject> of(const QString& type) const
    {
        QList<QJsonObject> result;
        for (const QJsonObject& message : received.last())
            if (message.value(QLatin1String("t")).toString() == type)
                result.append(message);
        return result;
    }

    QWebSocketServer server_;
    QList<QWebSocket*> sockets;
    QList<QList<QJsonObject>> received;
    QHash<int, int> closeCodes;
    bool closeAtOnce = false;
    bool secure_ = false;
};

} // namespace
