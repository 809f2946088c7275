#include "platform/net/outsidefetch.h"

#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace tolv::platform::net {

namespace {

using Done = std::function<void(const OutsideResult&)>;

// One fetch; a child of the caller's context object, gone when it is done.
class OutsideRequest : public QObject {
public:
    OutsideRequest(QNetworkAccessManager& network, const QUrl& url, const QByteArray& accept,
                   const OutsideLimits& limits, QObject* context, Done done)
        : QObject(context)
        , network_(network)
        , url_(url)
        , accept_(accept)
        , limits_(limits)
        , done_(std::move(done))
    {
    }

    ~OutsideRequest() override
    {
        if (lookup_ >= 0)
            QHostInfo::abortHostLookup(lookup_);
        if (reply_) {
            reply_->disconnect(this);
            reply_->abort();
            reply_->deleteLater();
        }
    }


    void start()
    {
        QTimer::singleShot(limits_.timeoutMs, this, [this] { finish({}, QStringLiteral("timed out")); });
        check(url_, [this] { send(); });
    }

private:
    // Calls `next` when the address may be fetched; else finishes.
    void check(const QUrl& url, std::function<void()> next)
    {
        if (!isOutsideUrl(url)) {
            finish({}, QStringLiteral("not an http or https address"));
            return;
        }
        const QString host = url.host();
        const QHostAddress literal(host);
        if (!literal.isNull()) {
            if (isOutsideAddress(literal))
                next();
            else
                finish({}, QStringLiteral("address not allowed: %1").arg(host));
            return;
        }
        lookup_ = QHostInfo::lookupHost(host, this, [this, host, next](const QHostInfo& info) {
            lookup_ = -1;
            if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
                finish({}, QStringLiteral("host not found: %1").arg(host));
                return;
            }
            for (const QHostAddress& address : info.addresses()) {
                if (!isOutsideAddress(address)) {
                    finish({}, QStringLiteral("address not allowed: %1").arg(host));
                    return;
                }
            }
            next();
        });
    }

    void send()
    {
        QNetworkRequest request(url_);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
        request.setMaximumRedirectsAllowed(limits_.maxRedirects);
        if (!accept_.isEmpty())
            request.setRawHeader("Accept", accept_);
        reply_ = network_.get(request);
        QNetworkReply* reply = reply_;
        connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& target) {
            // Counted here: the toolkit does not hold a reply whose redirects
            // it asks about to the request's maximum.
            if (++redirects_ > limits_.maxRedirects) {
                finish({}, QStringLiteral("too many redirects"));
                return;
            }
            const QUrl from = reply->url();
            if (limits_.noLessSafeRedirects && from.scheme() == QLatin1String("https")
                && target.scheme() != QLatin1String("https")) {
                finish({}, QStringLiteral("redirect from https to http"));
                return;
            }
            check(target, [reply] { emit reply->redirectAllowed(); });
        });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (!limits_.cutAtMax && length.isValid() && length.toLongLong() > limits_.maxBytes)
                tooLarge();
        });
        connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64) {
            if (received <= limits_.maxBytes)
                return;
            if (limits_.cutAtMax)
                finish(reply->read(limits_.maxBytes), {}, contentType(reply));
            else
                tooLarge();
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (reply->error() != QNetworkReply::NoError)
                finish({}, reply->errorString());
            else if (status == 301 || status == 302 || status == 303 || status == 307 || status == 308)
                finish({}, QStringLiteral("too many redirects")); // the redirect the toolkit gave up on
            else if (status < 200 || status > 299)
                // The toolkit can end a redirected reply on an interim status
                // with no body; that is no answer.
                finish({}, QStringLiteral("no answer (HTTP status %1)").arg(status));
            else if (limits_.cutAtMax)
                finish(reply->read(limits_.maxBytes), {}, contentType(reply));
            else
                finish(reply->readAll(), {}, contentType(reply));
        });
    }

    static QByteArray contentType(QNetworkReply* reply) { return reply->rawHeader("Content-Type"); }

    void tooLarge() { finish({}, QStringLiteral("larger than %1 bytes").arg(limits_.maxBytes)); }

    void finish(const QByteArray& body, const QString& error, const QByteArray& type = QByteArray())
    {
        if (finished_)
            return;
        finished_ = true;
        if (lookup_ >= 0) {
            QHostInfo::abortHostLookup(lookup_);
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
            [this, result = OutsideResult{body, type, error}] {
                const Done done = std::move(done_);
                deleteLater();
                done(result);
            },
            Qt::QueuedConnection);
    }

    QNetworkAccessManager& network_;
    QUrl url_;
    QByteArray accept_;
    OutsideLimits limits_;
    Done done_;
    QPointer<QNetworkReply> reply_;
    int lookup_ = -1;
    int redirects_ = 0;
    bool finished_ = false;
};

} // namespace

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

void fetchOutside(QNetworkAccessManager& network, const QUrl& url, const OutsideLimits& limits, QObject* context,
                  std::function<void(const QByteArray& body, const QString& error)> done)
{
    fetchOutside(network, url, QByteArray(), limits, context,
                 [done = std::move(done)](const OutsideResult& result) { done(result.body, result.error); });
}

void fetchOutside(QNetworkAccessManager& network, const QUrl& url, const QByteArray& accept,
                  const OutsideLimits& limits, QObject* context, std::function<void(const OutsideResult&)> done)
{
    auto* request = new OutsideRequest(network, url, accept, limits, context, std::move(done));
    request->start();
}

} // namespace tolv::platform::net
