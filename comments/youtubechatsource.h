#pragma once
// tolv::comments::YouTubeChatSource: reads one YouTube live chat through the
// Data API. It finds the chat of its target (the first active broadcast of a
// channel that carries a chat id, or a video's active chat), reads it page by
// page at the pace the answers ask for, never more often than minPollMs, and
// backs off on errors: rate limits add a doubling wait (halved by every good
// page), network and unclassified errors wait 10, 20, 40 and then 60 seconds,
// the daily quota waits quotaRetryMs, and a chat that ends or is not live yet
// is looked for again every resolveRetryMs.
//
// Credentials: a channel target uses its account's access token (an
// unauthorised answer invalidates it and retries once); any other target the
// API key when one is configured, else the first signed-in account's token.
// Without any the status says why and the source looks again later. The API
// key goes only into the request's query, the token only into its header;
// neither is logged or shown (error texts are cleaned of the key).
//
// One single-shot timer drives every step, each step sends at most one
// request, and the next step is scheduled from its answer: at most one
// request is in flight. stop() and the destructor abandon that request, so
// no answer is handled after them. An answer is read up to kMaxAnswerBytes
// (a longer one is a network error), given up once no bytes move for the
// service's transfer time-out, and redirects are followed only when they
// are not less safe.
//
// Threads: made, called and destroyed on the GUI thread (timers, status,
// signals). The requests run on the outside-fetch thread and every answer
// is classified and its JSON read on a reading thread
// (platform/net/outsidefetch.h, fetchOwnAddressRead): only what was read
// (the error, the chat found, the messages parsed) crosses to the GUI
// thread.

#include "comments/chatsource.h"
#include "platform/net/outsidefetch.h"

#include <QPointer>

#include <functional>
#include <utility>

class QTimer;

namespace tolv::comments {

class YouTubeAuth;

namespace youtube {
struct ApiError;
}

class YouTubeChatSource final : public ChatSource {
    Q_OBJECT

public:
    enum class Step : qint32 { None = 0, Resolve = 1, Poll = 2 };

    // The largest answer read.
    static constexpr qint64 kMaxAnswerBytes = 8 * 1024 * 1024;

    // `auth` is not owned and may go first (the source then sends nothing).
    // Sends and emits nothing yet.
    YouTubeChatSource(YouTubeAuth* auth, const ChatTarget& target, const PollTimings& timings,
                      QObject* parent = nullptr);
    ~YouTubeChatSource() override;

    QString platform() const override { return QStringLiteral("YouTube"); }
    // Resolves after 0 ms unless already running; what an earlier run found stays.
    void start() override;
    void stop() override;
    QString liveChatId() const override { return liveChatId_; }

    const ChatTarget& target() const { return target_; }
    // The channel whose access token authorised the latest request; empty
    // while the API key is used.
    QString authAccount() const { return authAccount_; }
    CommentStatus status() const { return status_; }
    QString statusText() const { return statusText_; }
    QString channelTitle() const { return channelTitle_; }
    QString pageToken() const { return pageToken_; }
    bool isRunning() const { return running_; }
    // The step the timer will run, and after how many ms; None and -1 while
    // nothing is scheduled (a request or a token is awaited, or stopped).
    Step scheduledStep() const;
    int scheduledMs() const;
    bool requestInFlight() const { return inFlight_; }

    // The timer's slot: runs the scheduled step now (the timer stops).
    void run();

private:
    using Request = std::function<void(const QString& token, const QString& key)>;
    using Query = QList<std::pair<QString, QString>>;
    // An answer as the reading thread read it.
    struct Answer;

    void schedule(Step step, int ms);
    void resolve();
    void poll();
    void withAuth(const Request& request);
    // Sends a GET of the service's path and hands its answer, read, to
    // `handler`.
    void send(const QString& path, const Query& query, const QString& token, const QString& key, bool messages,
              void (YouTubeChatSource::*handler)(const Answer&));
    void resolved(const Answer& answer);
    void polled(const Answer& answer);
    void failed(const youtube::ApiError& error, Step step);
    void setStatus(CommentStatus status, const QString& text);
    // Abandons the request in flight.
    void dropReply();

    QPointer<YouTubeAuth> auth_;
    const ChatTarget target_;
    const PollTimings timings_;
    QTimer* timer_;
    Step step_ = Step::None;
    platform::net::OutsideFetch reply_;
    bool inFlight_ = false;
    QString liveChatId_;
    QString pageToken_;
    QString channelTitle_;
    CommentStatus status_ = CommentStatus::NotConnected;
    QString statusText_;
    QString reportedChat_;  // the chat id of the last statusChanged
    int errorBackoffMs_ = 0;
    int rateBackoffMs_ = 0;
    bool tokenRetried_ = false;
    bool running_ = false;
    quint64 runSerial_ = 0;  // raised by stop(): token answers of an earlier run are dropped
    QString authAccount_;
};

} // namespace tolv::comments
