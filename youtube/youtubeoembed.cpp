/*
 * Runs two independent HTTP exchanges over one network manager, each tracked by its own guarded
 * pointer to the reply in flight. A start call detaches and aborts the earlier reply of its kind,
 * then issues a GET with the shared timeout and redirect rules, attaches the size cap and routes
 * the end to the matching handler. The information path turns status and body into a result
 * through a parser that needs no network, and reports failures too; the picture path stays silent
 * unless an image decodes. The endpoint and the manager factory are process-wide: the endpoint is
 * read at each request, the factory only in the constructor.
 */
#include "youtube/youtubeoembed.h"

#include "engine/settings/settings.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace tolv::media {

namespace {

constexpr int kTransferTimeoutMs = 10000;

QString& endpointText()
{
    static QString text;
    return text;
}

YouTubeOEmbed::AccessFactory& accessFactory()
{
    static YouTubeOEmbed::AccessFactory factory;
    return factory;
}

// Stops a reply whose body grew beyond limit; true when it did.
bool overLimit(QNetworkReply* reply, qint64 limit)
{
    // The declared length lets a large reply stop at its headers. Without a Content-Length the
    // header converts to 0 and the buffered bytes decide; nothing is read before the end, so they
    // are the whole body so far.
    return reply->bytesAvailable() > limit || reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > limit;
}

QNetworkRequest requestOf(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(kTransferTimeoutMs);
    // Addresses come from outside content: a redirect could lead anywhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

// A reply that stops itself once its body passes limit.
void capReply(QNetworkReply* reply, qint64 limit)
{
    auto check = [reply, limit] {
        if (reply->isRunning() && overLimit(reply, limit)) {
            // Marked before abort(), which can emit finished() before it returns: the finish
            // handlers read this property to tell a capped reply from other failures.
            reply->setProperty("tooLarge", true);
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, check);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, check);
}

} // namespace

YouTubeOEmbed::YouTubeOEmbed(QObject* parent) : QObject(parent)
{
    network_ = accessFactory() ? accessFactory()(this) : new QNetworkAccessManager(this);
}

YouTubeOEmbed::~YouTubeOEmbed()
{
    // Detached before the abort, so that finished() cannot call back into an object that is being
    // destroyed.
    for (QNetworkReply* reply : {info_.data(), thumbnail_.data()}) {
        if (reply) {
            reply->disconnect(this);
            reply->abort();
        }
    }
}

QString YouTubeOEmbed::endpoint()
{
    return endpointText().isEmpty() ? QStringLiteral("https://www.youtube.com/oembed") : endpointText();
}

void YouTubeOEmbed::setEndpoint(const QString& address)
{
    endpointText() = address;
}

void YouTubeOEmbed::setAccessFactory(AccessFactory factory)
{
    accessFactory() = std::move(factory);
}

void YouTubeOEmbed::fetch(const youtube::Link& link)
{
    if (info_) {
        QNetworkReply* old = info_;
        // The old reply must be forgotten and disconnected before abort(), or its cancellation
        // would be reported as a result. With the handler cut off, its deleteLater() has to be
        // done here as well.
        info_ = nullptr;
        old->disconnect(this);
        old->abort();
        old->deleteLater();
    }
    // The address is already percent-encoded, so it is parsed as encoded text; an escaped "&"
    // inside the link's address stays part of the "url" value.
    QNetworkRequest request = requestOf(QUrl::fromEncoded(youtube::oembedUrl(link, endpoint()).toLatin1(), QUrl::StrictMode));
    request.setRawHeader("User-Agent", QStringLiteral("ZEVO/%1").arg(Settings::appVersion()).toUtf8());
    QNetworkReply* reply = network_->get(request);
    info_ = reply;
    capReply(reply, kAnswerLimit);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { infoFinished(reply); });
}

void YouTubeOEmbed::infoFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    // Drops only a cancelled reply that is no longer current. One stopped by the size cap or the
    // timeout is still current and goes on to produce an error result.
    if (reply != info_ && reply->error() == QNetworkReply::OperationCanceledError)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    OEmbedResult result;
    if (reply->property("tooLarge").toBool()) {
        result.httpStatus = status;
        result.error = QStringLiteral("answer too large (over %1 bytes)").arg(kAnswerLimit);
    } else {
        result = parse(status, reply->read(kAnswerLimit));
        // Status 0 means that no HTTP answer arrived; the network error text then replaces the
        // parser's plain "no answer".
        if (status <= 0)
            result.error = reply->errorString();
    }
    // Cleared before the signal, so a slot may call fetch() at once without aborting this reply.
    if (reply == info_)
        info_ = nullptr;
    emit finished(result);
}

OEmbedResult YouTubeOEmbed::parse(int httpStatus, const QByteArray& body)
{
    OEmbedResult result;
    result.httpStatus = httpStatus;
    switch (httpStatus) {
    case 200: {
        // A body that is not a JSON object gives an empty object here, and so ends as the
        // missing-title error below.
        const QJsonObject answer = QJsonDocument::fromJson(body).object();
        result.title = answer.value(QLatin1String("title")).toString().trimmed();
        result.author = answer.value(QLatin1String("author_name")).toString().trimmed();
        const QString thumbnail = answer.value(QLatin1String("thumbnail_url")).toString();
        if (thumbnail.startsWith(QLatin1String("https://")))
            result.thumbnailUrl = thumbnail;
        result.ok = !result.title.isEmpty();
        if (!result.ok)
            result.error = QStringLiteral("oEmbed answer without a title");
        break;
    }
    case 401:
        result.embeddingDisabled = true;
        result.error = QStringLiteral("embedding disabled (401)");
        break;
    case 400:
    case 404:
        result.notFound = true;
        result.error = QStringLiteral("not found (%1)").arg(httpStatus);
        break;
    case 403:
        result.error = QStringLiteral("forbidden (403): private or restricted");
        break;
    default:
        // Redirects are not followed, so a 302 ends here as "HTTP 302".
        result.error = httpStatus <= 0 ? QStringLiteral("no answer") : QStringLiteral("HTTP %1").arg(httpStatus);
        break;
    }
    return result;
}

bool YouTubeOEmbed::thumbnailAllowed(const QString& address)
{
    if (!address.startsWith(QLatin1String("https://")))
        return false;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https"))
        return false;
    const QString host = url.host().toLower();
    if (host.isEmpty() || host == QLatin1String("localhost") || host.endsWith(QLatin1String(".localhost")))
        return false;
    // Only a literal address goes on to the range tests; a host name parses to a null address and
    // is accepted here.
    QHostAddress literal(host);
    if (literal.isNull())
        return true;
    bool mapped = false;
    const quint32 v4 = literal.toIPv4Address(&mapped);
    if (mapped)
        literal = QHostAddress(v4);
    return !literal.isLoopback() && !literal.isLinkLocal() && !literal.isNull()
           && literal != QHostAddress::AnyIPv4 && literal != QHostAddress::AnyIPv6;
}

void YouTubeOEmbed::fetchThumbnail(const QString& address)
{
    if (thumbnail_) {
        QNetworkReply* old = thumbnail_;
        thumbnail_ = nullptr;
        old->disconnect(this);
        old->abort();
        old->deleteLater();
    }
    // Checked after the cancellation above, so a refused address still ends the running request.
    if (!thumbnailAllowed(address))
        return;
    QNetworkReply* reply = network_->get(requestOf(QUrl(address, QUrl::StrictMode)));
    thumbnail_ = reply;
    capReply(reply, kThumbnailLimit);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { thumbnailFinished(reply); });
}

void YouTubeOEmbed::thumbnailFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply != thumbnail_)
        return;
    thumbnail_ = nullptr;
    if (reply->error() != QNetworkReply::NoError || reply->property("tooLarge").toBool())
        return;
    QImage picture;
    if (picture.loadFromData(reply->read(kThumbnailLimit)))
        emit thumbnailReady(picture);
}

} // namespace tolv::media

#include "moc_youtubeoembed.cpp"
