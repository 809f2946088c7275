#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: every request is kept (its head,
// target and body, read up to its Content-Length) and answered with the
// reply that the test queued or set for its path (404 otherwise), then the
// connection closes. Queued replies are used once each, in order, before the
// set one; requests to a held path wait unanswered until release(). A
// responder, when set, answers first from the whole target (query
// included); a reply marked drop closes the connection without an answer.
//
// Threads: GUI thread only; the test spins the event loop while it waits.

#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>

namespace tolv::test {

class FakeHttp : public QObject {
public:
    struct Reply {
        QByteArray status = "200 OK";
        QByteArray type = "application/json";
        QByteArray body;
        QByteArray extraHeaders;
        bool drop = false;
    };
    // Fills the reply for a target and answers true, or leaves it to the paths.
    std::function<bool(const QByteArray& target, Reply* reply)> responder;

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
    void queue(const QByteArray& path, const Reply& reply) { queued_[path].append(reply); }
    void hold(const QByteArray& path) { held_.insert(path); }
    // Answers the waiting requests of the path and stops holding it.
    void release(const QByteArray& path)
    {
        held_.remove(path);
        const QList<Waiting> waiting = waiting_.take(path);
        for (const Waiting& request : waiting) {
            if (request.socket)
                answer(request.socket, path, request.target);
        }
    }
    // Requests received for the path (target without its query).
    int count(const QByteArray& path) const
    {
        int n = 0;
        for (const QByteArray& target : paths)
            n += pathOf(target) == path;
        return n;
    }
    // The body of the last request for the path.
    QByteArray lastBody(const QByteArray& path) const
    {
        for (qsizetype i = paths.size() - 1; i >= 0; --i) {
            if (pathOf(paths.at(i)) == path)
                return bodies.value(i);
        }
        return {};
    }
    QByteArray lastHead(const QByteArray& path) const
    {
        for (qsizetype i = paths.size() - 1; i >= 0; --i) {
            if (pathOf(paths.at(i)) == path)
                return heads.value(i);
        }
        return {};
    }

    QList<QByteArray> heads;   // every request head received
    QList<QByteArray> paths;   // and its target
    QList<QByteArray> bodies;  // and its body

private:
    struct Waiting {
        QPointer<QTcpSocket> socket;
        QByteArray target;
    };

    static QByteArray pathOf(const QByteArray& target)
    {
        const qsizetype query = target.indexOf('?');
        return query < 0 ? target : target.left(query);
    }

    static qsizetype contentLength(const QByteArray& head)
    {
        for (const QByteArray& line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
                return line.mid(colon + 1).trimmed().toLongLong();
        }
        return 0;
    }

    void serve(QTcpSocket* socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        auto done = std::make_shared<bool>(false);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, done] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (*done || end < 0)
                return;
            const QByteArray head = buffer->left(end);
            const qsizetype length = contentLength(head);
            if (buffer->size() < end + 4 + length)
                return;
            *done = true;
            heads.append(head);
            const QByteArray target = head.left(head.indexOf("\r\n")).split(' ').value(1);
            paths.append(target);
            bodies.append(buffer->mid(end + 4, length));
            const QByteArray path = pathOf(target);
            if (held_.contains(path))
                waiting_[path].append({socket, target});
            else
                answer(socket, path, target);
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    void answer(QTcpSocket* socket, const QByteArray& path, const QByteArray& target)
    {
        Reply reply = replies_.value(path, Reply{"404 Not Found", "text/plain", "nope", {}});
        const bool answered = responder && responder(target, &reply);
        if (auto it = queued_.find(path); !answered && it != queued_.end() && !it->isEmpty())
            reply = it->takeFirst();
        if (reply.drop) {
            socket->abort();
            return;
        }
        socket->write("HTTP/1.1 " + reply.status + "\r\nContent-Type: " + reply.type
                      + "\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\n"
                      + reply.extraHeaders + "Connection: close\r\n\r\n" + reply.body);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QByteArray, Reply> replies_;
    QHash<QByteArray, QList<Reply>> queued_;
    QSet<QByteArray> held_;
    QHash<QByteArray, QList<Waiting>> waiting_;
};

} // namespace tolv::test
