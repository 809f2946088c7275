#pragma once
// Scripted OMT peers for the receiver's and the sender's tests, on the
// test's own thread: a sender that listens on a loopback port, records what
// each connection sends and writes what a test gives it, and a receiver
// that connects, sends control texts and records the frames it gets.
//
// Threads: the test's thread only; results come as its event loop runs
// (QTRY_*).

#include "omt/omtcontrol.h"
#include "omt/omtframe.h"

#include <QHostAddress>
#include <QList>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <vector>

namespace tolv::omt::test {

// One end's view of a connection: the frames read from it, in order.
struct Recorded {
    QTcpSocket* socket = nullptr;
    FrameReader reader;
    QList<FrameReader::Frame> frames;
    QStringList texts; // the metadata texts among them
    bool closed = false;

    void read()
    {
        const QByteArray bytes = socket->readAll();
        reader.feed(bytes.constData(), bytes.size());
        FrameReader::Frame frame;
        while (reader.next(&frame)) {
            if (frame.type == quint8(FrameType::Metadata))
                texts.append(metadataText(frame.data));
            frames.append(frame);
        }
    }
    QList<FrameReader::Frame> framesOf(FrameType type) const
    {
        QList<FrameReader::Frame> list;
        for (const FrameReader::Frame& frame : frames) {
            if (frame.type == quint8(type))
                list.append(frame);
        }
        return list;
    }
};

class ScriptedSender : public QObject {
public:
    explicit ScriptedSender(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost), quint16 port = 0)
    {
        server_.listen(address, port);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                auto peer = std::make_unique<Recorded>();
                peer->socket = socket;
                Recorded* held = peer.get();
                connections_.push_back(std::move(peer));
                connect(socket, &QTcpSocket::readyRead, this, [held] { held->read(); });
                connect(socket, &QTcpSocket::disconnected, this, [held] { held->closed = true; });
            }
        });
    }

    bool listening() const { return server_.isListening(); }
    quint16 port() const { return server_.serverPort(); }
    QString url() const { return makeUrl(QStringLiteral("127.0.0.1"), port()); }
    int count() const { return int(connections_.size()); }
    Recorded& at(int i) { return *connections_.at(size_t(i)); }
    // The connection that subscribed to the kind, or null.
    Recorded* subscribedTo(const char* subscription)
    {
        for (const auto& peer : connections_) {
            if (peer->texts.contains(QLatin1String(subscription)))
                return peer.get();
        }
        return nullptr;
    }
    int open() const
    {
        int n = 0;
        for (const auto& peer : connections_)
            n += peer->closed ? 0 : 1;
        return n;
    }
    void write(int i, const QByteArray& bytes) { at(i).socket->write(bytes); }
    void writeAll(const QByteArray& bytes)
    {
        for (const auto& peer : connections_) {
            if (!peer->closed)
                peer->socket->write(bytes);
        }
    }
    void closeAll()
    {
        for (const auto& peer : connections_)
            peer->socket->close();
    }
    void stopListening() { server_.close(); }

private:
    // The records outlive the server, whose sockets report to them as it goes.
    std::vector<std::unique_ptr<Recorded>> connections_;
    QTcpServer server_;
};

class ScriptedReceiver : public QObject {
public:
    explicit ScriptedReceiver(quint16 port, qint64 readBufferSize = 0)
    {
        peer_.socket = &socket_;
        socket_.setReadBufferSize(readBufferSize);
        connect(&socket_, &QTcpSocket::readyRead, this, [this] {
            if (reading_)
                peer_.read();
        });
        connect(&socket_, &QTcpSocket::disconnected, this, [this] { peer_.closed = true; });
        socket_.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    }

    bool connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    void send(const QString& text) { socket_.write(encodeMetadataFrame(text, 0)); }
    void sendBytes(const QByteArray& bytes) { socket_.write(bytes); }
    // A receiver that stops reading leaves what comes in the system's buffers.
    void setReading(bool reading)
    {
        reading_ = reading;
        if (reading)
            peer_.read();
    }
    Recorded& peer() { return peer_; }
    QStringList texts() const { return peer_.texts; }

private:
    // The record outlives the socket, which reports to it as it goes.
    Recorded peer_;
    bool reading_ = true;
    QTcpSocket socket_;
};

} // namespace tolv::omt::test
