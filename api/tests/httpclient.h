#pragma once
// A minimal HTTP/1.1 client for the tests of the servers on the API port.

#include <QEventLoop>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace tolv::test {

struct Reply {
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const
    {
        for (const auto& h : headers) {
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        }
        return QByteArray();
    }
};

using Headers = QList<QPair<QByteArray, QByteArray>>;

// Sends one HTTP/1.1 request over a fresh connection and spins the event loop
// (with the body and its Content-Length for other methods than GET and HEAD)
// until the whole answer (by its Content-Length) is in, or 5 s pass; to
// another address of this machine when `to` is given.
inline Reply httpRequest(quint16 port, const QByteArray& target, const Headers& headers = {},
                         const QByteArray& method = QByteArrayLiteral("GET"), const QByteArray& body = QByteArray(),
                         const QHostAddress& to = QHostAddress(QHostAddress::LocalHost))
{
    QTcpSocket socket;
    QByteArray request = method + ' ' + target + " HTTP/1.1\r\n";
    bool hostGiven = false;
    for (const auto& h : headers) {
        hostGiven = hostGiven || h.first.compare("host", Qt::CaseInsensitive) == 0;
        request += h.first + ": " + h.second + "\r\n";
    }
    if (!hostGiven)
        request += "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
    const bool withBody = method != "GET" && method != "HEAD";
    if (withBody)
        request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    request += "\r\n";
    if (withBody)
        request += body;

    QByteArray received;
    Reply reply;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::connected, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] {
        received += socket.readAll();
        const qsizetype end = received.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = received.left(end).split('\n');
        reply.status = lines.first().split(' ').value(1).toInt();
        reply.headers.clear();
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            reply.headers.append({name, value});
            if (name.compare("content-length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        if (received.size() - (end + 4) >= length) {
            reply.body = received.mid(end + 4, length);
            loop.quit();
        }
    });
    socket.connectToHost(to, port);
    timeout.start(5000);
    loop.exec();
    return reply;
}

// A function called over GET /api with its Input and Value when given.
inline Reply functionCall(quint16 port, const QString& function, const QString& input = QString(),
                          const QString& value = QString())
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("Function"), function);
    if (!input.isEmpty())
        query.addQueryItem(QStringLiteral("Input"), input);
    if (!value.isEmpty())
        query.addQueryItem(QStringLiteral("Value"), value);
    return httpRequest(port, "/api?" + query.toString(QUrl::FullyEncoded).toUtf8());
}

} // namespace tolv::test
