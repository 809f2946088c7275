#pragma once
// Another computer on the network of the Connect to Call tests, without
// leaving loopback: while one lives, the application's connections go
// through its HTTP proxy (the application proxy), and a tunnel
// ("CONNECT host:port") to one of the other computer's addresses, or to a
// name the tests' host table gives one of them (platform/net/hostlookup.h),
// ends at the test's server on loopback; a tunnel anywhere else is
// answered 502. So a test reaches that computer at any address, in any
// spelling, and by any name.
//
// Threads: the thread that makes it; it must spin the event loop.
#include "platform/net/hostlookup.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace tolv::test {

class OtherComputer : public QTcpServer {
public:
    // The computer's addresses; its server listens on loopback at port.
    OtherComputer(QList<QHostAddress> addresses, quint16 port) : addresses_(std::move(addresses)), port_(port)
    {
        listen(QHostAddress::LocalHost, 0);
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), serverPort()));
    }
    ~OtherComputer() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        for (QTcpSocket* socket : findChildren<QTcpSocket*>(QString(), Qt::FindDirectChildrenOnly)) {
            socket->disconnect();
            delete socket;
        }
    }

    // The targets asked for ("host:port", an IPv6 host in brackets), in order.
    QStringList asked;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* client = new QTcpSocket(this);
        client->setSocketDescriptor(descriptor);
        auto* head = new QByteArray;
        connect(client, &QObject::destroyed, [head] { delete head; });
        connect(client, &QTcpSocket::readyRead, client, [this, client, head] {
            *head += client->readAll();
            const qsizetype end = head->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            disconnect(client, &QTcpSocket::readyRead, client, nullptr);
            const QList<QByteArray> words = head->left(head->indexOf("\r\n")).split(' ');
            const QString target = QString::fromLatin1(words.value(1));
            const qsizetype colon = target.lastIndexOf(u':');
            QString host = target.left(colon);
            if (host.startsWith(u'[') && host.endsWith(u']'))
                host = host.mid(1, host.size() - 2);
            asked << (host.contains(u':') ? u'[' + host + u']' : host) + target.mid(colon);
            bool here = false;
            for (const QHostAddress& address : platform::net::lookUpHostNow(host))
                here = here || addresses_.contains(address);
            if (words.value(0) != "CONNECT" || colon < 0 || !here) {
                client->write("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                client->disconnectFromHost();
                return;
            }
            const QByteArray early = head->mid(end + 4);
            auto* server = new QTcpSocket(client);
            server->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
            connect(server, &QTcpSocket::connected, client, [client, server, early] {
                client->write("HTTP/1.1 200 Connection established\r\n\r\n");
                if (!early.isEmpty())
                    server->write(early);
                connect(client, &QTcpSocket::readyRead, server, [client, server] { server->write(client->readAll()); });
                connect(server, &QTcpSocket::readyRead, client, [client, server] { client->write(server->readAll()); });
                if (client->bytesAvailable())
                    server->write(client->readAll());
            });
            connect(server, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
            connect(client, &QTcpSocket::disconnected, server, [server] { server->disconnectFromHost(); });
            server->connectToHost(QHostAddress::LocalHost, port_);
        });
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    }

private:
    QList<QHostAddress> addresses_;
    quint16 port_;
};

} // namespace tolv::test
