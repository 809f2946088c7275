#pragma once
// A loopback HTTP server standing in for an AI service or a local AI server
// in tests: every request is kept (method, target with its query, headers,
// body up to its Content-Length) and answered with the reply queued for its
// path (without the query), then the one set for it, else 404; a path set
// silent is never answered. With a certificate it speaks TLS instead.
//
// Threads: GUI thread only; tests spin the event loop while they wait.

#include <QHash>
#include <QHostAddress>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace tolv::test {

class ServiceStub : public QObject {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        QByteArray type = "application/json";
        bool silent = false;
    };
    struct Request {
        QByteArray method;
        QByteArray target;
        QHash<QByteArray, QByteArray> headers; // names lower-cased
        QByteArray body;
        QByteArray path() const { return target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')); }
        QByteArray query() const { return target.indexOf('?') < 0 ? QByteArray() : target.mid(target.indexOf('?') + 1); }
    };

    // Plain HTTP, or TLS with the given configuration.
    explicit ServiceStub(const QSslConfiguration* tls = nullptr)
    {
        if (tls) {
            auto* server = new QSslServer;
            server->setSslConfiguration(*tls);
            server_.reset(server);
        } else {
            server_ = std::make_unique<QTcpServer>();
        }
        server_->listen(QHostAddress::LocalHost, 0);
        connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection())
                serve(socket);
        });
    }
    ~ServiceStub() override
    {
        server_->close();
        for (QTcpSocket* socket : findChildren<QTcpSocket*>())
            socket->disconnect();
    }

    quint16 port() const { return server_->serverPort(); }
    QString base(const char* scheme = "http") const
    {
        return QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(scheme)).arg(port());
    }
    void set(const QByteArray& path, const Reply& reply) { replies_.insert(path, reply); }
    void queue(const QByteArray& path, const Reply& reply) { queued_[path].append(reply); }

    QList<Request> requests;

private:
    void serve(QTcpSocket* socket)
    {
        socket->setParent(this);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QIODevice::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            Request r;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            r.method = first.value(0);
            r.target = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    r.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            const qsizetype length = r.headers.value("content-length").toLongLong();
            if (buffer->size() - end - 4 < length)
                return;
            r.body = buffer->mid(end + 4, length);
            buffer->clear();
            requests.append(r);
            const QByteArray path = r.path();
            Reply reply;
            if (!queued_.value(path).isEmpty())
                reply = queued_[path].takeFirst();
            else if (replies_.contains(path))
                reply = replies_.value(path);
            else
                reply = Reply{404, "{}"};
            if (reply.silent)
                return;
            QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\nContent-Type: " +
                             reply.type + "\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
                             "\r\nConnection: close\r\n\r\n" + reply.body;
            socket->write(out);
            socket->disconnectFromHost();
        });
    }

    std::unique_ptr<QTcpServer> server_;
    QHash<QByteArray, Reply> replies_;
    QHash<QByteArray, QList<Reply>> queued_;
};

// A loopback port nothing listens on.
inline quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace tolv::test
