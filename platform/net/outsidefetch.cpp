#include "platform/net/outsidefetch.h"

#include "platform/lowpriority.h"
#include "platform/net/hostlookup.h"
#include "platform/net/thiscomputer.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>

namespace tolv::platform::net {

namespace {

int defaultPort(const QUrl& url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
           && defaultPort(a) == defaultPort(b);
}

// The threads compressed bodies are inflated on: few, low in priority, of
// their own (the global pool draws the programme's pictures). Made on first
// use and kept to the end of the process.
LowPriorityPool& inflatePool()
{
    static LowPriorityPool* pool = new LowPriorityPool(2);
    return *pool;
}

// The threads the read steps of fetchOutsideRead run on: a pool of their
// own, so that a long parse waits for neither the inflating nor the fetches.
LowPriorityPool& readPool()
{
    static LowPriorityPool* pool = new LowPriorityPool(2);
    return *pool;
}

class FetchTicket;

// What a fetch's job (on the fetch thread) and its ticket (on the caller's
// thread) share.
struct FetchShared {
    QMutex mutex;
    // The ticket, until it goes; under the mutex, so that what is posted to
    // it is posted while it lives.
    FetchTicket* ticket = nullptr;
    // The job has ended (its result is on its way) or was dropped.
    std::atomic<bool> ended{false};
    // The newest size a body will hold not yet asked of the caller, and the
    // head of that answer; under the mutex.
    qint64 toAsk = -1;
    bool askPosted = false;
    OutsideResult head;
};

// The thread every fetch runs on, with its network access manager and the
// jobs by their numbers. Made on first use and kept to the end of the
// process, as the pools are.
//
// Threads: post from any thread; network() and the job table on the fetch
// thread only.
class FetchThread {
public:
    static FetchThread& instance()
    {
        static FetchThread* thread = new FetchThread;
        return *thread;
    }

    // Runs `work` on the fetch thread, after what was posted before it.
    void post(std::function<void()> work)
    {
        QMetaObject::invokeMethod(root_, std::move(work), Qt::QueuedConnection);
    }

    QNetworkAccessManager& network()
    {
        if (!network_)
            network_ = new QNetworkAccessManager(root_);
        return *network_;
    }
    QHash<quint64, QObject*>& jobs() { return jobs_; }
    QThread* thread() { return &thread_; }
    quint64 nextNumber() { return ++number_; }

private:
    FetchThread()
        : root_(new QObject)
    {
        thread_.setObjectName(QStringLiteral("ZEVO outside fetch"));
        root_->moveToThread(&thread_);
        thread_.start();
    }

    QThread thread_;
    QObject* root_;
    QNetworkAccessManager* network_ = nullptr;
    QHash<quint64, QObject*> jobs_;
    std::atomic<quint64> number_{0};
};

// A fetch as its caller sees it: a child of the caller's context, on its
// thread. It asks what a body will hold (mayHold), hands the result over
// once (done, or the read step's answer) and, when it goes before that
// (abandoned, or its context gone), has the job dropped.
class FetchTicket : public QObject {
public:
    using Done = std::function<void(const OutsideResult&)>;

    FetchTicket(QObject* context, std::shared_ptr<FetchShared> shared, quint64 number, Done done,
                std::function<bool(qint64)> mayHold)
        : QObject(context)
        , shared_(std::move(shared))
        , number_(number)
        , done_(std::move(done))
        , mayHold_(std::move(mayHold))
    {
        QMutexLocker lock(&shared_->mutex);
        shared_->ticket = this;
    }

    ~FetchTicket() override
    {
        {
            QMutexLocker lock(&shared_->mutex);
            shared_->ticket = nullptr;
        }
        if (!delivered_)
            dropJob();
    }

    bool running() const { return !delivered_ && !refused_ && !shared_->ended.load(); }

    // A size the job asks about (posted by the job): `given`, or, for -1,
    // the newest one it noted.
    void ask(qint64 given)
    {
        qint64 bytes = given;
        OutsideResult head;
        {
            QMutexLocker lock(&shared_->mutex);
            if (given < 0) {
                bytes = shared_->toAsk;
                shared_->askPosted = false;
            }
            head = shared_->head;
        }
        if (delivered_ || refused_ || bytes < 0 || !mayHold_)
            return;
        if (bytes < asked_)
            return;
        asked_ = bytes;
        if (mayHold_(bytes))
            return;
        // Refused: the fetch ends here, whatever the job still reads.
        refused_ = true;
        dropJob();
        OutsideResult result = head;
        result.body.clear();
        result.failure = OutsideFailure::TooLarge;
        result.error = QStringLiteral("over the memory allowed");
        QMetaObject::invokeMethod(this, [this, result] { deliver(result, nullptr, 0); }, Qt::QueuedConnection);
    }

    // The job's result (its body left out after a read step, whose answer
    // `read` is); bodyBytes is the size of the body it had.
    void deliver(OutsideResult result, detail::ReadDone read, qint64 bodyBytes)
    {
        if (delivered_)
            return;
        // The whole body is asked about before it is handed over.
        if (!refused_ && mayHold_ && result.failure == OutsideFailure::None && bodyBytes != asked_) {
            asked_ = bodyBytes;
            refused_ = !mayHold_(bodyBytes);
        }
        if (refused_) {
            result.body.clear();
            result.failure = OutsideFailure::TooLarge;
            result.error = QStringLiteral("over the memory allowed");
            read = nullptr;
        }
        delivered_ = true;
        shared_->ended.store(true);
        const Done done = std::move(done_);
        mayHold_ = nullptr;
        deleteLater();
        if (read)
            read(result);
        else if (done)
            done(result);
    }

private:
    void dropJob()
    {
        shared_->ended.store(true);
        const quint64 number = number_;
        FetchThread::instance().post([number] { delete FetchThread::instance().jobs().take(number); });
    }

    std::shared_ptr<FetchShared> shared_;
    const quint64 number_;
    Done done_;
    std::function<bool(qint64)> mayHold_;
    qint64 asked_ = -1; // the newest size asked of mayHold
    bool delivered_ = false;
    bool refused_ = false;
};

// Posts a job's result to its ticket, while the ticket lives.
void postResult(const std::shared_ptr<FetchShared>& shared, const OutsideResult& result, detail::ReadDone read,
                qint64 bodyBytes)
{
    QMutexLocker lock(&shared->mutex);
    FetchTicket* ticket = shared->ticket;
    if (!ticket)
        return;
    QMetaObject::invokeMethod(
        ticket, [ticket, result, read = std::move(read), bodyBytes]() mutable {
            ticket->deliver(std::move(result), std::move(read), bodyBytes);
        },
        Qt::QueuedConnection);
}

// The body of one answer that came compressed (Content-Encoding gzip,
// x-gzip or deflate), inflated on the inflating pool a piece at a time as
// the pieces arrive, so that neither the inflating nor a body that inflates
// a thousandfold costs the thread of the fetch. The inflated bytes count
// against the cap: past it the body is cut there (`cut`) or too large.
// With `stopAfter`, inflating stops once the body holds those bytes.
//
// Threads: feed, end, detach and take from the fetch's thread; the pieces
// are inflated on the pool, one run at a time; the listener is told on its
// own thread, never after detach.
class Inflation : public std::enable_shared_from_this<Inflation> {
public:
    enum class Outcome { Running, Done, Stopped, TooLarge, Broken };

    Inflation(bool gzip, qint64 maxBytes, bool cut, QByteArray stopAfter, QObject* listener,
              std::function<void()> told)
        : gzip_(gzip)
        , maxBytes_(maxBytes)
        , cut_(cut)
        , stopAfter_(std::move(stopAfter))
        , listener_(listener)
        , told_(std::move(told))
    {
    }
    ~Inflation()
    {
        if (ready_)
            inflateEnd(&z_);
    }

    // The inflated bytes so far; any thread.
    qint64 inflatedSoFar() const { return inflated_.load(); }

    // Whether an answer's Content-Encoding is one inflated here (*gzip: which
    // one); false for none or "identity" too.
    static bool compressed(const QByteArray& encoding, bool* gzip)
    {
        const QByteArray word = encoding.trimmed().toLower();
        *gzip = word == "gzip" || word == "x-gzip";
        return *gzip || word == "deflate";
    }

    void feed(QByteArray bytes)
    {
        if (bytes.isEmpty())
            return;
        QMutexLocker lock(&mutex_);
        if (ended_ || outcome_ != Outcome::Running)
            return;
        input_.append(std::move(bytes));
        startLocked();
    }
    // No more pieces come: the body is done once they are inflated.
    void end()
    {
        QMutexLocker lock(&mutex_);
        ended_ = true;
        startLocked();
    }
    // The listener goes: it is told nothing from now on.
    void detach()
    {
        QMutexLocker lock(&mutex_);
        listener_ = nullptr;
        told_ = nullptr;
    }
    // The outcome so far; once it is not Running, *body receives the body.
    Outcome take(QByteArray* body)
    {
        QMutexLocker lock(&mutex_);
        if (outcome_ != Outcome::Running && body)
            *body = std::move(out_);
        return outcome_;
    }

private:
    void startLocked()
    {
        if (running_ || outcome_ != Outcome::Running)
            return;
        running_ = true;
        inflatePool().start([self = shared_from_this()] { self->drain(); });
    }

    // On the pool: inflates what waits until nothing does, or the body is
    // decided; then tells the listener.
    void drain()
    {
        for (;;) {
            QList<QByteArray> pieces;
            bool ended = false;
            {
                QMutexLocker lock(&mutex_);
                pieces.swap(input_);
                ended = ended_;
                if (pieces.isEmpty() && !ended) {
                    running_ = false;
                    return;
                }
            }
            Outcome outcome = Outcome::Running;
            for (const QByteArray& piece : std::as_const(pieces)) {
                outcome = inflatePiece(piece);
                if (outcome != Outcome::Running)
                    break;
            }
            // A stream cut short is damaged.
            if (outcome == Outcome::Running && ended)
                outcome = streamEnded_ ? Outcome::Done : Outcome::Broken;
            if (outcome == Outcome::Running)
                continue;
            // A body refused is freed here, not on the thread of the fetch.
            if (outcome == Outcome::TooLarge || outcome == Outcome::Broken)
                produced_ = QByteArray();
            produced_.truncate(std::min<qsizetype>(produced_.size(), maxBytes_));
            QMutexLocker lock(&mutex_);
            out_ = std::move(produced_);
            outcome_ = outcome;
            running_ = false;
            // Under the mutex: detach waits for it, so the listener lives.
            if (listener_ && told_)
                QMetaObject::invokeMethod(listener_, told_, Qt::QueuedConnection);
            return;
        }
    }

    Outcome inflatePiece(const QByteArray& arrived)
    {
        if (streamEnded_)
            return Outcome::Running; // what follows the stream is not read
        QByteArray piece = arrived;
        if (!ready_ && !gzip_) {
            // Its first two bytes tell a zlib stream from a raw one.
            head_ += arrived;
            if (head_.size() < 2)
                return Outcome::Running;
            piece = std::exchange(head_, QByteArray());
        }
        if (!ready_) {
            // A deflate body is a zlib stream, or (from some servers) a raw one.
            const bool zlibHeader = piece.size() >= 2 && (uchar(piece[0]) & 0x0f) == 8
                                    && ((uchar(piece[0]) << 8) | uchar(piece[1])) % 31 == 0;
            const int bits = gzip_ ? 16 + MAX_WBITS : zlibHeader ? MAX_WBITS : -MAX_WBITS;
            if (inflateInit2(&z_, bits) != Z_OK)
                return Outcome::Broken;
            ready_ = true;
        }
        constexpr qsizetype kStep = 256 * 1024;
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.constData()));
        z_.avail_in = uInt(piece.size());
        // Until the piece is read and zlib has given all it holds of it (it
        // may hold more when it filled the room it was given).
        for (;;) {
            const qsizetype before = produced_.size();
            // Room for a step, but never past one byte beyond the cap.
            const qsizetype room = std::min<qsizetype>(kStep, maxBytes_ + 1 - before);
            produced_.resize(before + room);
            z_.next_out = reinterpret_cast<Bytef*>(produced_.data() + before);
            z_.avail_out = uInt(room);
            const int result = inflate(&z_, Z_NO_FLUSH);
            produced_.resize(before + room - qsizetype(z_.avail_out));
            inflated_.store(produced_.size());
            if (result == Z_STREAM_END)
                streamEnded_ = true;
            else if (result != Z_OK && result != Z_BUF_ERROR)
                return Outcome::Broken;
            if (produced_.size() > maxBytes_)
                return cut_ ? Outcome::Stopped : Outcome::TooLarge;
            if (!stopAfter_.isEmpty()
                && produced_.indexOf(stopAfter_, std::max<qsizetype>(0, before - stopAfter_.size() + 1)) >= 0)
                return Outcome::Stopped;
            if (streamEnded_ || (result == Z_BUF_ERROR && z_.avail_out > 0))
                break;
            if (z_.avail_in == 0 && z_.avail_out > 0)
                break;
        }
        return Outcome::Running;
    }

    const bool gzip_;
    const qint64 maxBytes_;
    const bool cut_;
    const QByteArray stopAfter_;

    QMutex mutex_;
    QList<QByteArray> input_; // pieces not inflated yet
    QByteArray head_;         // a deflate body's first byte, while it is alone
    bool ended_ = false;
    bool running_ = false;
    Outcome outcome_ = Outcome::Running;
    QByteArray out_; // the body, once decided
    QObject* listener_;
    std::function<void()> told_;

    // The pool's, one run at a time.
    z_stream z_{};
    bool ready_ = false;
    bool streamEnded_ = false;
    QByteArray produced_;
    std::atomic<qint64> inflated_{0};
};

// One fetch, on the fetch thread: in the thread's job table from its start
// to its end (or until its ticket drops it), then gone. Its result goes to
// its ticket, through the read step when it has one.
class OutsideJob : public QObject {
public:
    OutsideJob(quint64 number, const OutsideGet& get, const OutsideLimits& limits, bool anyAddress,
               bool asksHold, std::shared_ptr<FetchShared> shared, detail::ReadStep read)
        : number_(number)
        , network_(FetchThread::instance().network())
        , get_(get)
        , limits_(limits)
        , anyAddress_(anyAddress)
        , asksHold_(asksHold)
        , shared_(std::move(shared))
        , read_(std::move(read))
    {
        limits_.mayHold = nullptr; // asked of the caller, on its thread
    }

    ~OutsideJob() override
    {
        if (lookup_ >= 0)
            abortHostLookUp(lookup_);
        if (inflation_)
            inflation_->detach();
        if (reply_) {
            reply_->disconnect(this);
            reply_->abort();
            reply_->deleteLater();
        }
    }

    void start()
    {
        QTimer::singleShot(limits_.timeoutMs, this,
                           [this] { finish(fail(OutsideFailure::TimedOut, QStringLiteral("timed out"))); });
        if (limits_.idleMs > 0) {
            idle_.setSingleShot(true);
            idle_.setInterval(limits_.idleMs);
            connect(&idle_, &QTimer::timeout, this,
                    [this] { finish(fail(OutsideFailure::TimedOut, QStringLiteral("timed out"))); });
            idle_.start();
        }
        check(get_.url, [this] { send(); });
    }

    bool finished() const { return finished_; }

private:
    static OutsideResult fail(OutsideFailure why, const QString& error, int status = 0)
    {
        OutsideResult result;
        result.failure = why;
        result.error = error;
        result.status = status;
        return result;
    }

    // Whether an address may be fetched under the limits' rule.
    bool allowed(const QHostAddress& address) const
    {
        if (limits_.elsewhereOnly)
            return isElsewhereAddress(address);
        return anyAddress_ || isOutsideAddress(address);
    }

    // Calls `next` when the address may be fetched; else finishes.
    void check(const QUrl& url, std::function<void()> next)
    {
        if (!isOutsideUrl(url)) {
            finish(fail(OutsideFailure::Refused, QStringLiteral("not an http or https address")));
            return;
        }
        const QString host = url.host();
        const QHostAddress literal(host);
        if (!literal.isNull()) {
            if (allowed(literal))
                next();
            else
                finish(fail(OutsideFailure::Refused, QStringLiteral("address not allowed: %1").arg(host)));
            return;
        }
        if (limits_.elsewhereOnly && !mayBeElsewhere(host)) {
            finish(fail(OutsideFailure::Refused, QStringLiteral("address not allowed: %1").arg(host)));
            return;
        }
        lookup_ = lookUpHost(host, this, [this, host, next](const QList<QHostAddress>& addresses) {
            lookup_ = -1;
            if (finished_)
                return;
            if (addresses.isEmpty()) {
                finish(fail(OutsideFailure::HostNotFound, QStringLiteral("host not found: %1").arg(host)));
                return;
            }
            for (const QHostAddress& address : addresses) {
                if (!allowed(address)) {
                    finish(fail(OutsideFailure::Refused, QStringLiteral("address not allowed: %1").arg(host)));
                    return;
                }
            }
            next();
        });
    }

    void send() { send(get_.url); }

    // One hop. Redirects are followed here, one request each, so every
    // target is checked before it is asked and the toolkit never follows
    // one by itself (its own following of more than one hop can end a
    // reply on an interim status).
    void send(const QUrl& url)
    {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        bool encodingAsked = false;
        for (const auto& [name, value] : get_.headers) {
            request.setRawHeader(name, value);
            encodingAsked = encodingAsked || name.compare("Accept-Encoding", Qt::CaseInsensitive) == 0;
        }
        // Asked for here, so that the toolkit leaves a compressed body as it
        // came (it would inflate it on this thread, a thousandfold bomb
        // too) and it is inflated off it, within the cap.
        if (!encodingAsked)
            request.setRawHeader("Accept-Encoding", "gzip, deflate");
        current_ = url;
        received_.clear();
        if (inflation_)
            inflation_->detach();
        inflation_.reset();
        pending_.reset();
        reply_ = network_.get(request);
        QNetworkReply* reply = reply_;
        connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
            moved();
            if (inflating(reply)) {
                inflation_->feed(reply->readAll());
                if (successful(reply))
                    holds(inflation_->inflatedSoFar());
                return;
            }
            // Read as it arrives: the reply keeps no copy of its own, what
            // the fetch holds is known, and the search sees each byte once.
            const qsizetype from = std::max<qsizetype>(0, received_.size() - limits_.stopAfter.size() + 1);
            received_ += reply->readAll();
            // Only a page's own answer stops early; an error page or a
            // redirect's body is read to its end or the cap.
            if (!successful(reply) || !holds(received_.size()))
                return;
            if ((!limits_.stopAfter.isEmpty() && received_.indexOf(limits_.stopAfter, from) >= 0)
                || (limits_.cutAtMax && received_.size() > limits_.maxBytes))
                finish(answer(reply, body(reply)));
        });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
            moved();
            // A success announced past the cap fails at once; any other
            // status is the answer, taken when the cap is reached or the
            // body ends.
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (!successful(reply) || !length.isValid())
                return;
            // A length below zero announces nothing.
            const qint64 announced = length.toLongLong();
            if (announced < 0)
                return;
            if (!limits_.cutAtMax && announced > limits_.maxBytes)
                tooLarge(reply);
            else
                holds(std::min(announced, limits_.maxBytes));
        });
        connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64) {
            moved();
            if (received <= limits_.maxBytes || answeredByStatus(reply))
                return;
            if (limits_.cutAtMax)
                complete(reply, answer(reply, QByteArray()));
            else
                tooLarge(reply);
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            if (answeredByStatus(reply))
                return;
            if (reply->error() != QNetworkReply::NoError) {
                const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                finish(fail(OutsideFailure::Network, reply->errorString(), status));
            } else {
                complete(reply, answer(reply, QByteArray()));
            }
        });
    }

    // Whether the hop's body is inflated here; starts its inflation when its
    // answer says it came compressed. A redirect's body is not read.
    bool inflating(QNetworkReply* reply)
    {
        if (inflation_)
            return true;
        bool gzip = false;
        if (!Inflation::compressed(reply->rawHeader("Content-Encoding"), &gzip))
            return false;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 300 && status < 400 && reply->hasRawHeader("Location"))
            return false;
        // An answer that is not a success is its body's start, however long.
        const bool success = successful(reply);
        inflation_ = std::make_shared<Inflation>(gzip, limits_.maxBytes, !success || limits_.cutAtMax,
                                                 success ? limits_.stopAfter : QByteArray(), this,
                                                 [this] { inflated(); });
        if (!received_.isEmpty())
            inflation_->feed(std::exchange(received_, QByteArray()));
        return true;
    }

    // The hop's answer is `result` with its body: the body as it came, or,
    // for a compressed one, once it is inflated (the reply reads no more).
    void complete(QNetworkReply* reply, OutsideResult result)
    {
        if (!inflating(reply)) {
            result.body = result.failure == OutsideFailure::Status ? cutBody(reply) : body(reply);
            finish(result);
            return;
        }
        inflation_->feed(reply->readAll());
        inflation_->end();
        reply->disconnect(this);
        pending_ = std::move(result);
        // No more bytes come: the inflating takes what it takes, within the
        // whole fetch's time.
        idle_.stop();
    }

    // The inflation of the hop's body told its outcome (or stopped early:
    // cut at the cap, or the bytes searched for found).
    void inflated()
    {
        if (finished_ || !inflation_)
            return;
        QByteArray inflatedBody;
        const Inflation::Outcome outcome = inflation_->take(&inflatedBody);
        if (outcome == Inflation::Outcome::Running)
            return;
        if (outcome == Inflation::Outcome::Broken) {
            finish(fail(OutsideFailure::Network, QStringLiteral("damaged compressed body")));
            return;
        }
        if (outcome == Inflation::Outcome::TooLarge) {
            OutsideResult result = reply_ ? answer(reply_, QByteArray()) : OutsideResult();
            result.failure = OutsideFailure::TooLarge;
            result.error = QStringLiteral("larger than %1 bytes").arg(limits_.maxBytes);
            finish(result);
            return;
        }
        if (!pending_ && reply_) {
            // Decided before the body ended: the answer as it stands.
            if (successful(reply_)) {
                pending_ = answer(reply_, QByteArray());
            } else {
                const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                pending_ = answer(reply_, QByteArray());
                pending_->failure = OutsideFailure::Status;
                pending_->error = QStringLiteral("no answer (HTTP status %1)").arg(status);
            }
        }
        if (!pending_)
            return;
        if (pending_->failure == OutsideFailure::None && !holds(inflatedBody.size()))
            return;
        OutsideResult result = std::move(*pending_);
        result.body = std::move(inflatedBody);
        finish(result);
    }

    // Bytes moved: the fetch is not idle.
    void moved()
    {
        if (idle_.isActive())
            idle_.start();
    }

    // Asks the caller whether the body may hold that many bytes
    // (OutsideLimits::mayHold, on the caller's thread: the newest size, once
    // the question before has been taken); a refusal drops this job from
    // there. False once the fetch has ended.
    bool holds(qint64 bytes)
    {
        if (finished_ || !asksHold_)
            return !finished_;
        QMutexLocker lock(&shared_->mutex);
        if (bytes <= shared_->toAsk)
            return true;
        // The first size (the announced length, when there is one) is asked
        // as it is; the later ones are coalesced into the newest.
        const bool first = shared_->toAsk < 0;
        shared_->toAsk = bytes;
        if (first && reply_)
            shared_->head = answer(reply_, QByteArray());
        FetchTicket* ticket = shared_->ticket;
        if (!ticket)
            return true;
        if (first) {
            QMetaObject::invokeMethod(ticket, [ticket, bytes] { ticket->ask(bytes); }, Qt::QueuedConnection);
        } else if (!shared_->askPosted) {
            shared_->askPosted = true;
            QMetaObject::invokeMethod(ticket, [ticket] { ticket->ask(-1); }, Qt::QueuedConnection);
        }
        return true;
    }

    // Ends the hop when its status is not a success, whatever the body's
    // size: a redirect is followed, any other status is a failure with it
    // and the body's start. The toolkit can end a redirected reply on an
    // interim status with no body; that is no answer either. False for a
    // success or before the status is known.
    bool answeredByStatus(QNetworkReply* reply)
    {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status < 100 || successful(reply))
            return false;
        const QByteArray location = reply->rawHeader("Location");
        if ((status == 301 || status == 302 || status == 303 || status == 307 || status == 308)
            && !location.isEmpty()) {
            redirect(reply, current_.resolved(QUrl::fromEncoded(location)));
            return true;
        }
        OutsideResult result = answer(reply, QByteArray());
        result.failure = OutsideFailure::Status;
        result.error = reply->error() != QNetworkReply::NoError
                           ? reply->errorString()
                           : QStringLiteral("no answer (HTTP status %1)").arg(status);
        complete(reply, result);
        return true;
    }

    static bool successful(QNetworkReply* reply)
    {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return status >= 200 && status <= 299;
    }

    // Follows a redirect of the hop in progress to target, under the rules.
    // A redirect the rules refuse was the server's last answer: the failure
    // carries its status.
    void redirect(QNetworkReply* reply, const QUrl& target)
    {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (++redirects_ > limits_.maxRedirects) {
            finish(fail(OutsideFailure::Refused, QStringLiteral("too many redirects"), status));
            return;
        }
        if (limits_.noLessSafeRedirects && current_.scheme() == QLatin1String("https")
            && target.scheme() != QLatin1String("https")) {
            finish(fail(OutsideFailure::Refused, QStringLiteral("redirect from https to http"), status));
            return;
        }
        if (limits_.sameOriginRedirects && !sameOrigin(get_.url, target)) {
            finish(fail(OutsideFailure::Refused, QStringLiteral("redirect to another origin"), status));
            return;
        }
        // The redirect's own body is not read on.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        reply_ = nullptr;
        check(target, [this, target] { send(target); });
    }

    // What arrived so far, cut to the cap where that is asked for.
    QByteArray body(QNetworkReply* reply)
    {
        return limits_.cutAtMax ? cutBody(reply) : (received_ += reply->readAll());
    }

    // What arrived so far, at most the cap.
    QByteArray cutBody(QNetworkReply* reply)
    {
        if (received_.size() < limits_.maxBytes)
            received_ += reply->read(limits_.maxBytes - received_.size());
        received_.truncate(limits_.maxBytes);
        return received_;
    }

    // The reply's status and headers with this body.
    static OutsideResult answer(QNetworkReply* reply, const QByteArray& body)
    {
        OutsideResult result;
        result.body = body;
        result.contentType = reply->rawHeader("Content-Type");
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        for (const QNetworkReply::RawHeaderPair& pair : reply->rawHeaderPairs())
            result.headers.append({pair.first, pair.second});
        return result;
    }

    void tooLarge(QNetworkReply* reply)
    {
        OutsideResult result = answer(reply, QByteArray());
        result.failure = OutsideFailure::TooLarge;
        result.error = QStringLiteral("larger than %1 bytes").arg(limits_.maxBytes);
        finish(result);
    }

    void finish(const OutsideResult& result)
    {
        if (finished_)
            return;
        finished_ = true;
        idle_.stop();
        if (inflation_) {
            inflation_->detach();
            inflation_.reset();
        }
        if (lookup_ >= 0) {
            abortHostLookUp(lookup_);
            lookup_ = -1;
        }
        if (reply_) {
            reply_->disconnect(this);
            reply_->abort();
            reply_->deleteLater();
            reply_ = nullptr;
        }
        shared_->ended.store(true);
        FetchThread::instance().jobs().remove(number_);
        // Gone after the reply's own signal handling has returned.
        deleteLater();
        const qint64 bodyBytes = result.body.size();
        if (!read_) {
            postResult(shared_, result, nullptr, bodyBytes);
            return;
        }
        {
            // A fetch no one waits for is not read.
            QMutexLocker lock(&shared_->mutex);
            if (!shared_->ticket)
                return;
        }
        readPool().start([shared = shared_, read = std::move(read_), result = OutsideResult(result),
                          bodyBytes]() mutable {
            detail::ReadDone then = read(result);
            // The body stays here: only what was read crosses.
            result.body = QByteArray();
            postResult(shared, result, std::move(then), bodyBytes);
        });
    }

    const quint64 number_;
    QNetworkAccessManager& network_;
    OutsideGet get_;
    QUrl current_; // the address of the hop in progress
    OutsideLimits limits_;
    const bool anyAddress_;
    const bool asksHold_;
    std::shared_ptr<FetchShared> shared_;
    detail::ReadStep read_;
    QPointer<QNetworkReply> reply_;
    QByteArray received_; // the body read so far (as it came, while it is not inflated)
    // The hop's compressed body, inflated off this thread; with its answer
    // once the body has ended (or the reading stopped at the cap).
    std::shared_ptr<Inflation> inflation_;
    std::optional<OutsideResult> pending_;
    int lookup_ = -1;
    int redirects_ = 0;
    bool finished_ = false;
    QTimer idle_; // no bytes moved for OutsideLimits::idleMs
};

} // namespace

QByteArray OutsideResult::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

QThread* outsideThread()
{
    return FetchThread::instance().thread();
}

bool OutsideFetch::running() const
{
    const auto* ticket = static_cast<const FetchTicket*>(ticket_.data());
    return ticket && ticket->running();
}

void OutsideFetch::abandon()
{
    delete ticket_.data();
    ticket_.clear();
}

bool isOutsideAddress(const QHostAddress& address)
{
    QHostAddress judged = address;
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4)
        judged = QHostAddress(v4);
    return !judged.isNull() && !judged.isLoopback() && !judged.isLinkLocal() && judged != QHostAddress::AnyIPv4
           && judged != QHostAddress::AnyIPv6;
}

bool isOutsideUrl(const QUrl& url)
{
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

bool refusedAsWritten(const QUrl& url)
{
    if (!isOutsideUrl(url))
        return true;
    const QString host = url.host().toLower();
    const QHostAddress literal(host);
    if (!literal.isNull())
        return !isOutsideAddress(literal);
    return host == QLatin1String("localhost") || host.endsWith(QLatin1String(".localhost"));
}

void fetchOutside(const QUrl& url, const OutsideLimits& limits, QObject* context,
                  std::function<void(const QByteArray& body, const QString& error)> done)
{
    fetchOutside(url, QByteArray(), limits, context, [done = std::move(done)](const OutsideResult& result) {
        done(result.error.isEmpty() ? result.body : QByteArray(), result.error);
    });
}

void fetchOutside(const QUrl& url, const QByteArray& accept, const OutsideLimits& limits, QObject* context,
                  std::function<void(const OutsideResult&)> done)
{
    OutsideGet get{url, {}};
    if (!accept.isEmpty())
        get.headers.append({QByteArrayLiteral("Accept"), accept});
    fetchOutside(get, limits, context, std::move(done));
}

OutsideFetch fetchOutside(const OutsideGet& get, const OutsideLimits& limits, QObject* context,
                          std::function<void(const OutsideResult&)> done)
{
    return detail::startFetch(get, limits, false, context, nullptr, std::move(done));
}

OutsideFetch fetchOwnAddress(const OutsideGet& get, const OutsideLimits& limits, QObject* context,
                             std::function<void(const OutsideResult&)> done)
{
    return detail::startFetch(get, limits, true, context, nullptr, std::move(done));
}

OutsideFetch detail::startFetch(const OutsideGet& get, const OutsideLimits& limits, bool anyAddress,
                                QObject* context, ReadStep read, std::function<void(const OutsideResult&)> done)
{
    FetchThread& thread = FetchThread::instance();
    const quint64 number = thread.nextNumber();
    auto shared = std::make_shared<FetchShared>();
    auto* ticket = new FetchTicket(context, shared, number, std::move(done), limits.mayHold);
    // What is refused as written is refused here, at once: no trip to the
    // fetch thread, and the handle runs no more.
    QString refusal;
    if (!isOutsideUrl(get.url)) {
        refusal = QStringLiteral("not an http or https address");
    } else {
        const QString host = get.url.host();
        const QHostAddress literal(host);
        const bool allowed = literal.isNull() || (limits.elsewhereOnly ? isElsewhereAddress(literal)
                                                                        : anyAddress || isOutsideAddress(literal));
        if (!allowed)
            refusal = QStringLiteral("address not allowed: %1").arg(host);
    }
    if (!refusal.isEmpty()) {
        shared->ended.store(true);
        OutsideResult result;
        result.failure = OutsideFailure::Refused;
        result.error = refusal;
        if (read) {
            // Read where every read is, so that the caller sees one way.
            readPool().start([shared, read = std::move(read), result]() mutable {
                detail::ReadDone then = read(result);
                postResult(shared, result, std::move(then), 0);
            });
        } else {
            postResult(shared, result, nullptr, 0);
        }
        return OutsideFetch(ticket);
    }
    const bool asksHold = bool(limits.mayHold);
    thread.post([number, get, limits, anyAddress, asksHold, shared, read = std::move(read)]() mutable {
        // Dropped before it began: its ticket is gone.
        if (shared->ended.load())
            return;
        auto* job = new OutsideJob(number, get, limits, anyAddress, asksHold, std::move(shared), std::move(read));
        FetchThread::instance().jobs().insert(number, job);
        job->start();
    });
    return OutsideFetch(ticket);
}

} // namespace tolv::platform::net
