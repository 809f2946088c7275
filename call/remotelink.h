#pragma once
// tolv::call::RemoteLink: the signalling WebSocket of a Connect to Call
// input to the other system (its guest server or the relay room of its
// address). A caller on the network may name that address, so what comes
// back is taken and read on a thread of the link's own, never on the GUI
// thread: the socket, its TLS, its frames and the reading of each message
// as JSON live there, and only a message that reads as a JSON object of
// one of the signalling words (readRemoteMessage), within the link's
// budget (RemoteMessageBudget: so many a second, so many waiting for the
// GUI thread), crosses to the GUI thread as a QJsonObject. The rest is
// dropped there and counted.
//
// One link is one attempt: it opens when made and ends once
// (disconnected); a new attempt is a new link.
//
// Threads: made, used and deleted on the GUI thread, where its signals
// arrive; the socket and the reading run on the link's own thread
// "zevo.call.link", which the destructor stops and waits for.

#include <QJsonObject>
#include <QNetworkProxy>
#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>
#include <memory>
#include <optional>

class QThread;

namespace tolv::call {

class RemoteLinkWorker;

// The other system's signalling message in `text`, when it is a JSON
// object whose "t" is one the Connect mode acts on ("sdp", "ice", "chat",
// "joined", "error", "ended", "replaced"); nothing for other text, other
// JSON and other words. Text longer than maxBytes UTF-8 bytes is not read.
std::optional<QJsonObject> readRemoteMessage(const QString& text, qint64 maxBytes);

// How many messages of the other system go on to the GUI thread: at most
// perSecond in any second that starts with one taken (a window of 1000 ms
// from the first message it holds), and at most maxWaiting taken and not
// yet handled there. Plain counts; the caller gives the time.
class RemoteMessageBudget {
public:
    RemoteMessageBudget(int perSecond, int maxWaiting) : perSecond_(perSecond), maxWaiting_(maxWaiting) {}
    // True when one more may go at nowMs with `waiting` not yet handled.
    bool take(qint64 nowMs, int waiting);

private:
    int perSecond_;
    int maxWaiting_;
    qint64 windowStart_ = -1;
    int inWindow_ = 0;
};

class RemoteLink : public QObject {
    Q_OBJECT

public:
    static constexpr int kMessagesPerSecond = 100;
    static constexpr int kMaxWaiting = 64;

    struct Options {
        QUrl url;
        // The proxy the socket connects through; the application's by
        // default.
        QNetworkProxy proxy{QNetworkProxy::DefaultProxy};
        // Take the other side's certificate whatever its errors.
        bool anyCertificate = false;
        // The largest message read (UTF-8 bytes).
        qint64 maxMessageBytes = 256 * 1024;
    };

    // Starts the link's thread and opens the socket there.
    explicit RemoteLink(const Options& options, QObject* parent = nullptr);
    // Aborts the socket and waits for the link's thread to end; nothing is
    // emitted after.
    ~RemoteLink() override;

    enum class State { Connecting, Connected, Closed };
    // As the GUI thread last heard it.
    State state() const { return state_; }
    bool isConnected() const { return state_ == State::Connected; }
    // The other side's close reason, once closed.
    QString closeReason() const { return closeReason_; }
    // Messages the other side sent that were not passed on (not a
    // signalling message, or past the budget).
    qint64 droppedMessages() const { return dropped_->load(); }

    // Sends the message as compact JSON text while connected; nothing
    // otherwise.
    void send(const QJsonObject& message);
    // Sends the text as it is while connected.
    void sendText(const QString& text);
    // Closes normally; disconnected() follows once the socket is down.
    void close();

signals:
    void connected();
    void messageReceived(const QJsonObject& message);
    // The end of the attempt (a failed one never connects): once.
    void disconnected();

private:
    friend class RemoteLinkWorker;
    void onConnected();
    void onMessage(const QJsonObject& message);
    void onDisconnected(const QString& reason);

    QThread* thread_ = nullptr;
    RemoteLinkWorker* worker_ = nullptr; // lives on thread_
    State state_ = State::Connecting;
    QString closeReason_;
    // Shared with the worker: messages handed over and not yet handled
    // here, and those dropped.
    std::shared_ptr<std::atomic_int> waiting_;
    std::shared_ptr<std::atomic<qint64>> dropped_;
};

} // namespace tolv::call
