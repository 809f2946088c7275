/*
 * Runs a loop of timed steps that finds a live chat and then reads its pages. The timer fires
 * run(), which picks resolve() or poll(); both get credentials from withAuth() and pass a request
 * to send(). The answer is parsed on a reading thread and returns to resolved() or polled(), which
 * schedule the next step or leave that to failed(). The chat id and page token carry the reading
 * position between steps, and running_ with runSerial_ keeps late callbacks from reviving a
 * stopped run.
 */
#include "comments/youtubechatsource.h"

#include "youtube/youtubeapi.h"
#include "youtube/youtubeauth.h"
#include "i18n/languages.h"
#include "platform/textcut.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace tolv::comments {

namespace {

// Caps the rate and the error back-off alike, each on its own.
constexpr int kMostBackoffMs = 60000;
constexpr int kDefaultIntervalMs = 5000;

// A transport error text without the API key (Qt's texts may quote the URL).
QString withoutKey(QString text, const QString& key)
{
    // An empty search text would match between all characters and fill the message with asterisks.
    if (key.isEmpty())
        return text;
    // A quoted URL carries the key percent-encoded, so both spellings are replaced.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(key));
    text.replace(encoded, QStringLiteral("***"));
    text.replace(key, QStringLiteral("***"));
    return text;
}

} // namespace

// Filled on the reading thread and then handed to the GUI thread's handler. When the error's kind
// is not None, the other fields keep their defaults, so handlers look at the error first.
struct YouTubeChatSource::Answer {
    youtube::ApiError error;
    QJsonObject body; // the answer's JSON object, when it succeeded
    // A page of messages: those parsed, and whether the chat ended.
    QList<CommentMessage> batch;
    bool ended = false;
};

YouTubeChatSource::YouTubeChatSource(YouTubeAuth* auth, const ChatTarget& target, const PollTimings& timings,
                                     QObject* parent)
    : ChatSource(parent)
    , auth_(auth)
    , target_(target)
    , timings_(timings)
    , timer_(new QTimer(this))
{
    // Single shot, so a step cannot repeat by itself while its request is still awaited.
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &YouTubeChatSource::run);
}

YouTubeChatSource::~YouTubeChatSource()
{
    dropReply();
}

void YouTubeChatSource::start()
{
    if (running_)
        return;
    running_ = true;
    // A restart resolves again even when a chat id is still known, since the broadcast may have
    // changed in the meantime.
    step_ = Step::Resolve;
    timer_->start(0);
}

void YouTubeChatSource::stop()
{
    running_ = false;
    // A token request cannot be withdrawn here, so its callback is made stale instead. After
    // stop() and a quick start(), running_ is true again and only the serial tells the old
    // callback from the new run.
    ++runSerial_;
    timer_->stop();
    dropReply();
}

void YouTubeChatSource::dropReply()
{
    reply_.abandon();
    // The answer handler that normally clears this will not run for an abandoned request.
    inFlight_ = false;
}

YouTubeChatSource::Step YouTubeChatSource::scheduledStep() const
{
    // step_ keeps its last value after the timer has fired, so the timer, not step_, tells whether
    // something is scheduled.
    return timer_->isActive() ? step_ : Step::None;
}

int YouTubeChatSource::scheduledMs() const
{
    return timer_->isActive() ? timer_->interval() : -1;
}

void YouTubeChatSource::schedule(Step step, int ms)
{
    // Status handlers run before many of the calls to this method and may call stop(); the check
    // keeps the source stopped then.
    if (!running_)
        return;
    step_ = step;
    timer_->start(std::max(ms, 0));
}

void YouTubeChatSource::run()
{
    // run() can also be called directly. A timeout left pending would then run the step a second
    // time and could put two requests in flight.
    timer_->stop();
    if (!running_)
        return;
    switch (step_) {
    case Step::Poll:
        if (liveChatId_.isEmpty()) {
            step_ = Step::Resolve;
            timer_->start(0);
        } else {
            poll();
        }
        break;
    case Step::Resolve:
        resolve();
        break;
    case Step::None:
        break;
    }
}

void YouTubeChatSource::withAuth(const Request& request)
{
    // Nothing is scheduled here, so the loop rests until stop() and start() are called.
    if (!auth_)
        return;
    const youtube::Config config = youtube::config();
    // A channel target names its own account and skips the block below, so the API key is not used
    // for it even when one is configured.
    QString account = target_.channelId;
    if (account.isEmpty()) {
        if (!config.apiKey.isEmpty()) {
            authAccount_.clear();
            request(QString(), config.apiKey);
            return;
        }
        const QList<YouTubeAccount> accounts = auth_->accounts();
        if (accounts.isEmpty()) {
            // With a client id a sign-in is possible, so the text asks for one; without it the
            // status says the connection is not configured.
            if (!config.clientId.isEmpty())
                setStatus(CommentStatus::NotConnected, tr("YouTube 계정으로 로그인하거나 API 키를 넣으세요."));
            else
                setStatus(CommentStatus::NotConfigured, tr("YouTube 연결 준비 중"));
            schedule(Step::Resolve, timings_.resolveRetryMs);
            return;
        }
        account = accounts.first().id;
    }
    // The token may come later, when this object is gone or in another run. The guarded pointer
    // and the serial copied now are checked before anything else, which also lets the requests
    // passed in capture a plain this.
    auth_->accessToken(account, [self = QPointer<YouTubeChatSource>(this), serial = runSerial_, account,
                                 request](const QString& token, const QString& error) {
        if (!self || !self->running_ || self->runSerial_ != serial)
            return;
        if (token.isEmpty()) {
            self->setStatus(CommentStatus::NotConnected, error);
            self->schedule(Step::Resolve, self->timings_.resolveRetryMs);
            return;
        }
        // Set only once a token is there, so it names the account of a request really being sent.
        self->authAccount_ = account;
        request(token, QString());
    });
}

void YouTubeChatSource::send(const QString& path, const Query& query, const QString& token, const QString& key,
                             bool messages, void (YouTubeChatSource::*handler)(const Answer&))
{
    QByteArray address = youtube::endpoints().api.toString().toUtf8() + path.toUtf8();
    Query items = query;
    if (!key.isEmpty())
        items.append({QStringLiteral("key"), key});
    // The first pair follows '?', later ones '&', as in "?part=snippet&maxResults=5". Names and
    // values are percent-encoded, so a page token holding '&' or '=' cannot split the query.
    char separator = '?';
    for (const auto& [name, value] : std::as_const(items)) {
        address += separator + QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
        separator = '&';
    }
    platform::net::OutsideGet get;
    get.url = QUrl::fromEncoded(address, QUrl::StrictMode);
    if (!token.isEmpty())
        get.headers.append({QByteArrayLiteral("Authorization"), "Bearer " + token.toUtf8()});
    platform::net::OutsideLimits limits;
    limits.maxBytes = kMaxAnswerBytes;
    limits.idleMs = youtube::kTransferTimeoutMs;
    // An answer that keeps moving may take three times as long in all as the longest silence
    // allowed.
    limits.timeoutMs = 3 * youtube::kTransferTimeoutMs;
    limits.noLessSafeRedirects = true;
    inFlight_ = true;
    // The service's address is the program's own (tests stand in for it on
    // this computer); the answer is classified and read off the GUI thread.
    reply_ = platform::net::fetchOwnAddressRead<Answer>(
        get, limits, this,
        [key, messages](const platform::net::OutsideResult& result) {
            using platform::net::OutsideFailure;
            Answer answer;
            // No answer (a connection that failed or broke, a time-out, an
            // answer past the cap) is a network error; any status the
            // service answered is classified with its body.
            const bool transportError = result.failure != OutsideFailure::None
                                        && result.failure != OutsideFailure::Status;
            answer.error = youtube::classify(transportError ? 0 : result.status, result.body, transportError,
                                             withoutKey(result.error, key));
            if (answer.error.kind != youtube::ApiError::Kind::None)
                return answer;
            answer.body = QJsonDocument::fromJson(result.body).object();
            if (messages)
                answer.batch = youtube::parseMessages(answer.body.value(QLatin1String("items")).toArray(), &answer.ended);
            return answer;
        },
        [this, handler](const platform::net::OutsideResult&, Answer& answer) {
            // Cleared before the handler, so anything it signals already finds requestInFlight()
            // false.
            reply_ = platform::net::OutsideFetch();
            inFlight_ = false;
            (this->*handler)(answer);
        });
}

void YouTubeChatSource::resolve()
{
    // These three statuses explain a wait. Retries leave them standing until the answer is known;
    // otherwise the display would switch to Connecting and back at each attempt.
    if (status_ != CommentStatus::WaitingForLive && status_ != CommentStatus::QuotaExceeded
        && status_ != CommentStatus::Error)
        setStatus(CommentStatus::Connecting, tr("라이브 채팅을 찾는 중"));
    withAuth([this](const QString& token, const QString& key) {
        if (!target_.channelId.isEmpty()) {
            const QString title = auth_ ? auth_->account(target_.channelId).title : QString();
            // An empty title does not wipe the one found earlier.
            if (!title.isEmpty())
                channelTitle_ = title;
            send(QStringLiteral("/liveBroadcasts"),
                 {{QStringLiteral("part"), QStringLiteral("snippet")},
                  {QStringLiteral("broadcastStatus"), QStringLiteral("active")},
                  {QStringLiteral("broadcastType"), QStringLiteral("all")},
                  {QStringLiteral("maxResults"), QStringLiteral("5")}},
                 token, key, false, &YouTubeChatSource::resolved);
        } else {
            send(QStringLiteral("/videos"),
                 {{QStringLiteral("part"), QStringLiteral("snippet,liveStreamingDetails")},
                  {QStringLiteral("id"), target_.videoId}},
                 token, key, false, &YouTubeChatSource::resolved);
        }
    });
}

void YouTubeChatSource::resolved(const Answer& reply)
{
    if (reply.error.kind != youtube::ApiError::Kind::None) {
        failed(reply.error, Step::Resolve);
        return;
    }
    // A good answer ends the error back-off and allows one more token renewal. The rate back-off
    // stays, as only good pages lower it.
    errorBackoffMs_ = 0;
    tokenRetried_ = false;
    const QJsonArray items = reply.body.value(QLatin1String("items")).toArray();
    QString chat;
    if (!target_.channelId.isEmpty()) {
        for (const QJsonValue& item : items) {
            chat = item.toObject().value(QLatin1String("snippet")).toObject().value(QLatin1String("liveChatId")).toString();
            if (!chat.isEmpty())
                break;
        }
    } else {
        // An empty list means the service knows no such video. For a channel it only means that
        // nothing is live, which the check for an empty chat id below handles.
        if (items.isEmpty()) {
            setStatus(CommentStatus::Error, tr("동영상을 찾을 수 없습니다: %1").arg(target_.videoId));
            schedule(Step::Resolve, timings_.resolveRetryMs);
            return;
        }
        const QJsonObject first = items.first().toObject();
        const QJsonValue title = first.value(QLatin1String("snippet")).toObject().value(QLatin1String("channelTitle"));
        if (title.isString())
            channelTitle_ = title.toString();
        chat = first.value(QLatin1String("liveStreamingDetails"))
                   .toObject()
                   .value(QLatin1String("activeLiveChatId"))
                   .toString();
    }
    if (chat.isEmpty()) {
        setStatus(CommentStatus::WaitingForLive, tr("라이브 방송을 기다리는 중"));
        schedule(Step::Resolve, timings_.resolveRetryMs);
        return;
    }
    // The page token belongs to one chat. If the same chat is found again, for example after
    // stop() and start(), the token is kept and reading goes on where it left off.
    if (chat != liveChatId_) {
        liveChatId_ = chat;
        pageToken_.clear();
    }
    setStatus(CommentStatus::Connected, QString());
    schedule(Step::Poll, 0);
}

void YouTubeChatSource::poll()
{
    if (liveChatId_.isEmpty()) {
        schedule(Step::Resolve, 0);
        return;
    }
    withAuth([this](const QString& token, const QString& key) {
        Query query{{QStringLiteral("liveChatId"), liveChatId_},
                    {QStringLiteral("part"), QStringLiteral("snippet,authorDetails")},
                    {QStringLiteral("profileImageSize"), QStringLiteral("88")},
                    {QStringLiteral("hl"), youtube::hlFor(i18n::current())}};
        // Without a token, as on the first request for a chat, the service chooses the starting
        // page.
        if (!pageToken_.isEmpty())
            query.append({QStringLiteral("pageToken"), pageToken_});
        send(QStringLiteral("/liveChat/messages"), query, token, key, true, &YouTubeChatSource::polled);
    });
}

void YouTubeChatSource::polled(const Answer& reply)
{
    if (reply.error.kind != youtube::ApiError::Kind::None) {
        failed(reply.error, Step::Poll);
        return;
    }
    tokenRetried_ = false;
    errorBackoffMs_ = 0;
    // Eases off in steps: 2000 ms becomes 1000, then 500, down to 0, so one good page after a rate
    // limit does not return at once to full pace.
    rateBackoffMs_ /= 2;
    const QJsonObject& answer = reply.body;
    const bool ended = reply.ended;
    const QList<CommentMessage>& batch = reply.batch;
    const QJsonValue next = answer.value(QLatin1String("nextPageToken"));
    if (next.isString())
        pageToken_ = next.toString();
    // A good page ends a status left by an earlier failure, before its messages are delivered.
    if (status_ != CommentStatus::Connected)
        setStatus(CommentStatus::Connected, QString());
    // The handlers of the batch may stop or delete this source.
    const QPointer<YouTubeChatSource> self(this);
    if (!batch.isEmpty())
        emit messagesArrived(batch);
    if (!self || !running_)
        return;
    // Checked after the batch was emitted, so the last messages of a broadcast still arrive.
    // Dropping the chat id makes the next step look for a new chat.
    if (ended || answer.contains(QLatin1String("offlineAt"))) {
        liveChatId_.clear();
        pageToken_.clear();
        setStatus(CommentStatus::WaitingForLive, tr("라이브 방송이 끝났습니다. 다음 방송을 기다리는 중"));
        schedule(Step::Resolve, timings_.resolveRetryMs);
        return;
    }
    const QJsonValue interval = answer.value(QLatin1String("pollingIntervalMillis"));
    // Only a missing interval takes the default; one that is not a number becomes 0 and is raised
    // to minPollMs below.
    const qint64 asked = interval.isUndefined() ? kDefaultIntervalMs : interval.toVariant().toLongLong();
    // Held well inside an int so that the back-off added to it cannot overflow.
    const int wait = int(std::clamp<qint64>(asked, 0, INT_MAX / 2));
    // With a back-off of 1000, a minPollMs of 3000 and an interval of 5000, the next poll comes
    // after 6000 ms.
    schedule(Step::Poll, rateBackoffMs_ + std::max(timings_.minPollMs, wait));
}

void YouTubeChatSource::failed(const youtube::ApiError& error, Step step)
{
    using Kind = youtube::ApiError::Kind;
    // The log names the target by the first eight hex digits of a hash, enough to match lines of
    // one chat without writing its id.
    const QByteArray digest = QCryptographicHash::hash(targetKey(target_).toUtf8(), QCryptographicHash::Sha1).toHex();
    qInfo("YouTube chat %s: HTTP %d %s", digest.left(8).constData(), error.httpStatus,
          qUtf8Printable(error.reason.isEmpty() ? platform::cutText(error.message, 120) : error.reason));
    switch (error.kind) {
    case Kind::Unauthorized:
        // The first refusal drops the cached token and repeats the same step at once. The flag
        // stays set until a good answer, so a second refusal in a row reports the expired login
        // instead of looping without a pause.
        if (!target_.channelId.isEmpty() && !tokenRetried_) {
            tokenRetried_ = true;
            if (auth_)
                auth_->invalidateAccessToken(target_.channelId);
            schedule(step, 0);
        } else {
            setStatus(CommentStatus::NotConnected, tr("YouTube 로그인이 만료되었습니다. 다시 로그인하세요."));
            schedule(Step::Resolve, timings_.resolveRetryMs);
        }
        break;
    case Kind::QuotaExceeded:
        setStatus(CommentStatus::QuotaExceeded,
                  tr("오늘의 YouTube API 할당량을 다 썼습니다. 미국 태평양 시간 자정에 다시 채워집니다."));
        // The step is kept: a poll stopped by the quota resumes in the same chat at the same page.
        schedule(step, timings_.quotaRetryMs);
        break;
    case Kind::RateLimited:
        // From 0 the back-off goes 2000, 4000, 8000, 16000, 32000 and then stays at 60000 ms. The
        // status is left as it was, since this only slows the reading.
        rateBackoffMs_ = std::min(std::max(rateBackoffMs_, 1000) * 2, kMostBackoffMs);
        schedule(step, timings_.minPollMs + rateBackoffMs_);
        break;
    case Kind::ChatEnded:
    case Kind::ChatNotFound:
    case Kind::ChatDisabled:
        // Only a failed poll speaks of the stored chat; a failed resolve leaves the stored id and
        // page alone.
        if (step == Step::Poll) {
            liveChatId_.clear();
            pageToken_.clear();
        }
        setStatus(CommentStatus::WaitingForLive, error.kind == Kind::ChatDisabled
                                                     ? tr("이 방송은 채팅이 꺼져 있습니다.")
                                                     : tr("라이브 방송을 기다리는 중"));
        schedule(Step::Resolve, timings_.resolveRetryMs);
        break;
    case Kind::Forbidden:
        setStatus(CommentStatus::Error, tr("이 채팅을 읽을 권한이 없습니다: %1").arg(error.message));
        schedule(step, timings_.resolveRetryMs);
        break;
    case Kind::Network:
    case Kind::Other:
    case Kind::None:
        // Resolve and poll share this back-off, so a failure in one lengthens the next wait of the
        // other until a good answer sets it to 0.
        errorBackoffMs_ = errorBackoffMs_ <= 0 ? timings_.firstErrorRetryMs
                                               : std::min(errorBackoffMs_ * 2, kMostBackoffMs);
        setStatus(CommentStatus::Error, tr("YouTube에 연결하지 못했습니다: %1").arg(error.message));
        schedule(step, errorBackoffMs_);
        break;
    }
}

void YouTubeChatSource::setStatus(CommentStatus status, const QString& text)
{
    // The chat id is compared too, so moving to another chat is signalled even when status and
    // text stay the same. The channel title is sent along but not compared.
    if (status == status_ && text == statusText_ && reportedChat_ == liveChatId_)
        return;
    // Stored before the signal, so handlers that ask the source see the new values, and a repeated
    // call with the same ones stays silent.
    status_ = status;
    statusText_ = text;
    reportedChat_ = liveChatId_;
    emit statusChanged(status, text, liveChatId_, channelTitle_);
}

} // namespace tolv::comments

#include "moc_youtubechatsource.cpp"
