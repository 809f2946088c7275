#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the updater's tests and
// benchmark: every request is answered by a handler, one answer per
// connection (then the server closes it). An answer may stay silent, send
// its body a byte at a time, announce a length of its own or none (the
// body then ends with the connection), and large bodies go out in 1 MiB
// pieces as the socket drains.
//
// Threads: the thread the server lives on (it may be moved to a thread of
// its own with `moveToThread`; call `listen` there).

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <functional>
#include <mutex>

namespace tolv::update::test {

struct Answer {
    int status = 200;
    QByteArray reason = "OK";
    QList<QByteArray> headers; // whole header lines, "Name: value"
    QByteArray body;
    qint64 contentLength = -1; // -1: the body's size; -2: no Content-Length
    bool silent = false; // read the request, never answer
    int trickleMs = 0; // > 0: the body a byte at a time at this interval

    static Answer ok(const QByteArray& body)
    {
        Answer answer;
        answer.body = body;
        return answer;
    }
    static Answer status404()
    {
        Answer answer;
        answer.status = 404;
        answer.reason = "Not Found";
        answer.body = "not here";
        return answer;
    }
    static Answer redirect(const QByteArray& location)
    {
        Answer answer;
        answer.status = 302;
        answer.reason = "Found";
        answer.headers.append("Location: " + location);
        return answer;
    }
};

class LoopbackServer : public QObject {
public:
    using Handler = std::function<Answer(const QByteArray& path)>;

    explicit LoopbackServer(Handler handler, QObject* parent = nullptr)
        : QObject(parent)
        , server_(new QTcpServer(this))
        , handler_(std::move(handler))
    {
        QObject::connect(server_, &QTcpServer::newConnection, this, [this] { accept(); });
    }

    bool listen() { return server_->listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return server_->serverPort(); }
    QByteArray url(const QByteArray& path) const { return "http://127.0.0.1:" + QByteArray::number(port()) + path; }

    // The request heads received so far (request line and headers).
    QList<QByteArray> requests() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    // Lives as long as its socket (a child of it).
    struct Connection : QObject {
        explicit Connection(QObject* socket)
            : QObject(socket)
        {
        }
        QByteArray request;
        bool answered = false;
        QByteArray body;
        qint64 sent = 0;
    };

    void accept()
    {
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            auto* connection = new Connection(socket);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, connection] {
                if (connection->answered) {
                    socket->readAll();
                    return;
                }
                connection->request += socket->readAll();
                const qsizetype end = connection->request.indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                connection->answered = true;
                const QByteArray head = connection->request.left(end);
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    requests_.append(head);
                }
                const QByteArray path = head.left(head.indexOf("\r\n")).split(' ').value(1);
                answer(socket, connection, handler_(path));
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void answer(QTcpSocket* socket, Connection* connection, const Answer& answer)
    {
        if (answer.silent)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + answer.reason + "\r\n";
        for (const QByteArray& line : answer.headers)
            head += line + "\r\n";
        if (answer.contentLength == -1)
            head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        else if (answer.contentLength >= 0)
            head += "Content-Length: " + QByteArray::number(answer.contentLength) + "\r\n";
        head += "Connection: close\r\n\r\n";
        socket->write(head);
        connection->body = answer.body;
        if (answer.trickleMs > 0) {
            auto* timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [socket, connection, timer] {
                if (connection->sent >= connection->body.size()) {
                    timer->stop();
                    socket->disconnectFromHost();
                    return;
                }
                socket->write(connection->body.constData() + connection->sent, 1);
                ++connection->sent;
            });
            timer->start(answer.trickleMs);
            return;
        }
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, connection] { feed(socket, connection); });
        feed(socket, connection);
    }

    static void feed(QTcpSocket* socket, Connection* connection)
    {
        constexpr qint64 piece = 1024 * 1024;
        while (socket->bytesToWrite() < piece && connection->sent < connection->body.size()) {
            const qint64 n = qMin(piece, connection->body.size() - connection->sent);
            socket->write(connection->body.constData() + connection->sent, n);
            connection->sent += n;
        }
        if (connection->sent >= connection->body.size() && socket->bytesToWrite() == 0)
            socket->disconnectFromHost();
    }

    QTcpServer* server_;
    Handler handler_;
    mutable std::mutex mutex_;
    QList<QByteArray> requests_;
};

} // namespace tolv::update::test
