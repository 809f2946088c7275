#pragma once
// A small HTTP server for tests of fetchers: listens on every address of
// this machine on a free port, answers GETs from a table of paths (a body,
// a redirect, a body that never ends, a body that trickles in pieces, or no
// answer at all; a path asked for with a query takes the
// answer of the whole target, else that of its path), counts the requests
// it got (per target and per path) and keeps the heads of all. With
// lanAddress() a test reaches it through an address that is not loopback.

#include "platform/net/outsidefetch.h"

#include <QHash>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace tolv::test {

// This machine's first IPv4 address that is neither loopback nor
// link-local, or a null address.
inline QHostAddress lanAddress()
{
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && platform::net::isOutsideAddress(address))
            return address;
    }
    return QHostAddress();
}

class HttpPeer : public QTcpServer {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray location; // a redirect's target
        bool silent = false; // never answers
        bool withLength = true;
        QByteArray contentType; // sent when not empty
        QList<QByteArray> headers; // more header lines ("Expires: ...")
        bool keepOpen = false; // sends the answer, then holds the connection open
        // Sends the head and the body's first bytes so many, the rest 200 ms
        // later, so that the client reads them apart (0: all at once).
        qsizetype firstBytes = 0;
        // Sends the head and the body in this many pieces, one every
        // trickleMs (the head with the first); with keepOpen the pieces
        // come again and again, for ever (0: all at once).
        int pieces = 0;
        int trickleMs = 0;

        static Answer ok(const QByteArray& body, int status = 200) { return {status, body, {}, false, true, {}, {}}; }
        static Answer typed(const QByteArray& body, const QByteArray& type) { return {200, body, {}, false, true, type, {}}; }
        static Answer unsized(const QByteArray& body) { return {200, body, {}, false, false, {}, {}}; }
        static Answer redirect(const QString& target, int status = 302) { return {status, {}, target.toLatin1(), false, true, {}, {}}; }
        static Answer none() { return {200, {}, {}, true, true, {}, {}}; }
        // An unsized body that never ends.
        static Answer open(const QByteArray& body, const QByteArray& type = {})
        {
            return {200, body, {}, false, false, type, {}, true};
        }
        // A sized body sent in pieces, one every everyMs.
        static Answer trickle(const QByteArray& body, int pieces, int everyMs)
        {
            Answer answer = ok(body);
            answer.pieces = pieces;
            answer.trickleMs = everyMs;
            return answer;
        }
        // An unsized body whose pieces come one every everyMs for ever.
        static Answer endless(const QByteArray& piece, int everyMs)
        {
            Answer answer = open(piece);
            answer.pieces = 1;
            answer.trickleMs = everyMs;
            return answer;
        }
    };

    HttpPeer() { listen(QHostAddress::Any, 0); }
    // Connections still open go without calling back into a peer half gone.
    ~HttpPeer() override
    {
        for (QTcpSocket* socket : findChildren<QTcpSocket*>()) {
            socket->disconnect();
            delete socket;
        }
    }

    void set(const QByteArray& path, const Answer& answer) { answers_.insert(path, answer); }
    int requests() const { return requests_; }
    int requestsFor(const QByteArray& path) const { return perPath_.value(path); }
    // The request line and headers of the last request.
    QByteArray lastHead() const { return heads_.isEmpty() ? QByteArray() : heads_.last(); }
    // Those of every request, in order.
    QList<QByteArray> heads() const { return heads_; }
    QString url(const QHostAddress& host, const QByteArray& path) const
    {
        return QStringLiteral("http://%1:%2%3").arg(host.toString()).arg(serverPort()).arg(QString::fromLatin1(path));
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            QByteArray& buffer = buffers_[socket];
            buffer += socket->readAll();
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray line = buffer.left(buffer.indexOf("\r\n"));
            heads_.append(buffer.left(end));
            buffer.remove(0, end + 4);
            const QByteArray path = line.split(' ').value(1);
            const QByteArray bare = path.left(path.indexOf('?') < 0 ? path.size() : path.indexOf('?'));
            ++requests_;
            ++perPath_[path];
            if (bare != path)
                ++perPath_[bare];
            const Answer answer = answers_.value(path, answers_.value(bare, Answer::ok("missing", 404)));
            if (answer.silent)
                return;
            QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\nConnection: close\r\n";
            if (!answer.location.isEmpty())
                reply += "Location: " + answer.location + "\r\n";
            if (!answer.contentType.isEmpty())
                reply += "Content-Type: " + answer.contentType + "\r\n";
            for (const QByteArray& header : answer.headers)
                reply += header + "\r\n";
            if (answer.withLength)
                reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
            reply += "\r\n";
            if (answer.pieces > 0) {
                trickle(socket, reply, answer);
                return;
            }
            if (answer.firstBytes > 0) {
                socket->write(reply + answer.body.left(answer.firstBytes));
                socket->flush();
                QTimer::singleShot(200, socket, [socket, answer] {
                    socket->write(answer.body.mid(answer.firstBytes));
                    if (!answer.keepOpen)
                        socket->disconnectFromHost();
                });
                return;
            }
            socket->write(reply + answer.body);
            if (!answer.keepOpen)
                socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            buffers_.remove(socket);
            socket->deleteLater();
        });
    }

private:
    // The head, then the body's pieces on a timer of the socket's.
    static void trickle(QTcpSocket* socket, const QByteArray& head, const Answer& answer)
    {
        socket->write(head);
        const qsizetype step = std::max<qsizetype>(1, (answer.body.size() + answer.pieces - 1) / answer.pieces);
        auto* timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        const auto next = [socket, timer, answer, step, sent] {
            if (*sent >= answer.body.size()) {
                if (!answer.keepOpen) {
                    timer->stop();
                    socket->disconnectFromHost();
                    return;
                }
                *sent = 0;
            }
            socket->write(answer.body.mid(*sent, step));
            socket->flush();
            *sent += step;
        };
        next();
        QObject::connect(timer, &QTimer::timeout, socket, next);
        timer->start(answer.trickleMs);
    }

    QHash<QByteArray, Answer> answers_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    QHash<QByteArray, int> perPath_;
    QList<QByteArray> heads_;
    int requests_ = 0;
};

} // namespace tolv::test
