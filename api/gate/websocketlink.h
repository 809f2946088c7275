#pragma once
// tolv::WebSocketLink: the GUI thread's end of a WebSocket the API server
// accepted. The socket itself stays on the network thread, where its
// frames are read and checked (api/gate/websocketguard.h) and what is sent
// is written; its text messages come to the link as whole messages, and
// what the link sends goes back to be written. So a page that sends a
// flood of frames, or reads nothing of what it is sent, costs the GUI
// thread only the messages it handles.
//
// The messages handed on and not yet handled on the GUI thread are
// bounded (kMostWaitingMessages, kMostWaitingBytes): a socket past them
// is closed with 1008, as one whose frames the WebSocket has not read is.
// bytesToWrite is what the link sent that the socket has not handed to the
// system yet, as last seen there.
//
// The link lives as long as its owner keeps it (it is a QObject of the GUI
// thread); deleting it closes the socket (abort after kCloseMs when the
// peer does not answer the close). The socket's end going away emits
// disconnected once; a link whose socket went before its owner took it is
// no longer open (isOpen).
//
// Threads: make is called on the network thread (the socket's); every
// other member on the thread the link was made for (the GUI thread), where
// its signals come.

#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkRequest>
#include <QtWebSockets/QWebSocketProtocol>

#include <memory>

class QThread;
class QWebSocket;

namespace tolv {

class WebSocketLink : public QObject {
    Q_OBJECT

public:
    static constexpr int kMostWaitingMessages = 2048;
    static constexpr qint64 kMostWaitingBytes = 2 * 1024 * 1024;
    static constexpr int kCloseMs = 5000;

    struct Shared;
    struct Ends {
        WebSocketLink* link = nullptr;
    };
    // Takes the socket (it stays on the calling thread, the network
    // thread) and makes its link for owner: client is the address the
    // listener counts the connection under, own whether the program itself
    // is at the other end.
    static Ends make(QWebSocket* socket, const QHostAddress& client, bool own, QThread* owner);
    // A link of this thread whose socket never connects (for pages made by
    // hand: what is sent to it goes nowhere).
    static std::unique_ptr<WebSocketLink> unconnected();
    ~WebSocketLink() override;

    QUrl requestUrl() const { return requestUrl_; }
    const QNetworkRequest& request() const { return request_; }
    // The socket's other end, and the address its connection counts under.
    QHostAddress peerAddress() const { return peerAddress_; }
    QHostAddress clientAddress() const { return clientAddress_; }
    bool isOwnConnection() const { return own_; }
    bool isOpen() const { return open_; }

    void sendTextMessage(const QString& message);
    void close(QWebSocketProtocol::CloseCode code = QWebSocketProtocol::CloseCodeNormal,
               const QString& reason = QString());
    void abort();
    qint64 bytesToWrite() const;
    // What one message the socket takes may hold (the WebSocket's own
    // bounds), from the next frame on.
    void setMaxAllowedIncomingMessageSize(quint64 bytes);

signals:
    void textMessageReceived(const QString& message);
    void disconnected();

private:
    explicit WebSocketLink(std::shared_ptr<Shared> shared);
    // Runs work with the socket on its thread, while it is there.
    void toSocket(std::function<void(QWebSocket&)> work);

    std::shared_ptr<Shared> shared_;
    QUrl requestUrl_;
    QNetworkRequest request_;
    QHostAddress peerAddress_;
    QHostAddress clientAddress_;
    bool own_ = false;
    bool open_ = true;
};

} // namespace tolv
