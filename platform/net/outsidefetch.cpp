#include "platform/net/outsidefetch.h"

#include "platform/net/hostlookup.h"
#include "platform/net/thiscomputer.h"

#include <QMutex>
#include <QSet>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>

namespace tolv::platform::net {

namespace {

using Done = std::function<void(const OutsideResult&)>;

int defaultPort(const QUrl& url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
           && defaultPort(a) == defaultPort(b);
}

// One fetch; a child of the caller's context object, gone when it is done.
class OutsideJob : public QObject {
public:
    OutsideJob(QNetworkAccessManager& network, const OutsideGet& get, const OutsideLimits& limits, QObject* context,
               Done done)
        : QObject(context)
        , network_(network)
        , get_(get)
        , limits_(limits)
        , done_(std::move(done))
    {
    }

    ~OutsideJob() override
    {
        if (lookup_ >= 0)
            abortHostLookUp(lookup_);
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
        return limits_.elsewhereOnly ? isElsewhereAddress(address) : isOutsideAddress(address);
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
        for (const auto& [name, value] : get_.headers)
            request.setRawHeader(name, value);
        current_ = url;
        received_.clear();
        reply_ = network_.get(request);
        QNetworkReply* reply = reply_;
        if (!limits_.stopAfter.isEmpty()) {
            connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
                // Read as it arrives so the search sees each byte once.
                const qsizetype from = std::max<qsizetype>(0, received_.size() - limits_.stopAfter.size() + 1);
                received_ += reply->readAll();
                // Only a page's own answer stops early; an error page or a
                // redirect's body is read to its end or the cap.
                if (!successful(reply))
                    return;
                if (received_.indexOf(limits_.stopAfter, from) >= 0
                    || (limits_.cutAtMax && received_.size() > limits_.maxBytes))
                    finish(answer(reply, body(reply)));
            });
        }
        connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
            // A success announced past the cap fails at once; any other
            // status is the answer, taken when the cap is reached or the
            // body ends.
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (!limits_.cutAtMax && length.isValid() && length.toLongLong() > limits_.maxBytes && successful(reply))
                tooLarge(reply);
        });
        connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64) {
            if (received <= limits_.maxBytes || answeredByStatus(reply))
                return;
            if (limits_.cutAtMax)
                finish(answer(reply, body(reply)));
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
                finish(answer(reply, body(reply)));
            }
        });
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
        OutsideResult result = answer(reply, cutBody(reply));
        result.failure = OutsideFailure::Status;
        result.error = reply->error() != QNetworkReply::NoError
                           ? reply->errorString()
                           : QStringLiteral("no answer (HTTP status %1)").arg(status);
        finish(result);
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
        // Handed over after the reply's own signal handling has returned.
        QMetaObject::invokeMethod(
            this,
            [this, result] {
                const Done done = std::move(done_);
                deleteLater();
                done(result);
            },
            Qt::QueuedConnection);
    }

    QNetworkAccessManager& network_;
    OutsideGet get_;
    QUrl current_; // the address of the hop in progress
    OutsideLimits limits_;
    Done done_;
    QPointer<QNetworkReply> reply_;
    QByteArray received_; // the body read so far
    int lookup_ = -1;
    int redirects_ = 0;
    bool finished_ = false;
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

bool OutsideFetch::running() const
{
    const auto* job = static_cast<const OutsideJob*>(job_.data());
    return job && !job->finished();
}

void OutsideFetch::abandon()
{
    delete job_.data();
    job_.clear();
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

namespace {

struct CallerAddresses {
    QMutex mutex;
    QSet<QString> addresses;
    bool full = false;
};

CallerAddresses& callerAddresses()
{
    static CallerAddresses held;
    return held;
}

} // namespace

void noteCallerAddress(const QString& address)
{
    CallerAddresses& c = callerAddresses();
    QMutexLocker lock(&c.mutex);
    if (c.full || c.addresses.contains(address))
        return;
    if (c.addresses.size() >= kMostCallerAddresses) {
        // Told apart no more: from now on every address is held.
        c.full = true;
        c.addresses.clear();
        return;
    }
    c.addresses.insert(address);
}

bool isCallerAddress(const QString& address)
{
    CallerAddresses& c = callerAddresses();
    QMutexLocker lock(&c.mutex);
    return c.full || c.addresses.contains(address);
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

void fetchOutside(QNetworkAccessManager& network, const QUrl& url, const OutsideLimits& limits, QObject* context,
                  std::function<void(const QByteArray& body, const QString& error)> done)
{
    fetchOutside(network, url, QByteArray(), limits, context,
                 [done = std::move(done)](const OutsideResult& result) {
                     done(result.error.isEmpty() ? result.body : QByteArray(), result.error);
                 });
}

void fetchOutside(QNetworkAccessManager& network, const QUrl& url, const QByteArray& accept,
                  const OutsideLimits& limits, QObject* context, std::function<void(const OutsideResult&)> done)
{
    OutsideGet get{url, {}};
    if (!accept.isEmpty())
        get.headers.append({QByteArrayLiteral("Accept"), accept});
    fetchOutside(network, get, limits, context, std::move(done));
}

OutsideFetch fetchOutside(QNetworkAccessManager& network, const OutsideGet& get, const OutsideLimits& limits,
                          QObject* context, std::function<void(const OutsideResult&)> done)
{
    auto* job = new OutsideJob(network, get, limits, context, std::move(done));
    job->start();
    return OutsideFetch(job);
}

} // namespace tolv::platform::net
