#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: every request is kept (its head
// and path) and answered with the reply that the test set for its path (404
// otherwise), then the connection closes.
//
// Threads: GUI thread only; the test spins the event loop while it waits.

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace tolv::test {

class FakeHttp : public QObject {
public:
    struct Reply {
        QByteArray status = "200 OK";
        QByteArray type = "application/json";
        QByteArray body;
        QByteArray extraHeaders;
    };

    FakeHttp()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                serve(socket);
        });
    }

    quint16 port() const { return server_.serverPort(); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
    void set(const QByteArray& path, const Reply& reply) { replies_.insert(path, reply); }

    QList<QByteArray> heads;  // every request head received
    QList<QByteArray> paths;  // and its target

private:
    void serve(QTcpSocket* socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = buffer->left(end);
            heads.append(head);
            const QByteArray target = head.left(head.indexOf("\r\n")).split(' ').value(1);
            paths.append(target);
            const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
            const Reply reply = replies_.value(path, Reply{"404 Not Found", "text/plain", "nope", {}});
            socket->write("HTTP/1.1 " + reply.status + "\r\nContent-Type: " + reply.type
                          + "\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\n"
                          + reply.extraHeaders + "Connection: close\r\n\r\n" + reply.body);
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer server_;
    QHash<QByteArray, Reply> replies_;
};

} // namespace tolv::test
