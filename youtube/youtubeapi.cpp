/*
 * Sets up requests to YouTube's Data API and OAuth endpoints and turns the answers into plain
 * values. endpoints() and config() look first at an override kept in process-wide state behind one
 * mutex, then fall back to built-in, environment or stored values. request() and postForm()
 * prepare the traffic, classify() and oauthErrorText() read failures, and parseMessages() reads a
 * live chat page. The JSON readers raise no error for odd input: it becomes an empty string, 0 or
 * a skipped item.
 */
#include "youtube/youtubeapi.h"

#include "platform/secrets.h"

#include <QDateTime>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <optional>

// The OAuth client of the build, compiled in from the CMake cache
// (comments/CMakeLists.txt); empty when none is registered.
#ifndef ZEVO_YOUTUBE_BUILD_CLIENT_ID
#define ZEVO_YOUTUBE_BUILD_CLIENT_ID ""
#endif
#ifndef ZEVO_YOUTUBE_BUILD_CLIENT_SECRET
#define ZEVO_YOUTUBE_BUILD_CLIENT_SECRET ""
#endif

namespace tolv::comments::youtube {

namespace {

// Guards both overrides below. The mutex is not recursive, so a function that holds it must not
// call another one here that takes it, such as endpoints() or config().
QMutex& lock()
{
    static QMutex mutex;
    return mutex;
}

// Hands out a bare reference without locking; the caller must hold lock() for as long as it uses
// the reference. The same goes for configOverride().
std::optional<Endpoints>& endpointOverride()
{
    static std::optional<Endpoints> value;
    return value;
}

std::optional<Config>& configOverride()
{
    static std::optional<Config> value;
    return value;
}

// Built on first use, under the mutex.
const Endpoints& builtInEndpoints()
{
    static const Endpoints value{
        QUrl(QStringLiteral("https://www.googleapis.com/youtube/v3")),
        QUrl(QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth")),
        QUrl(QStringLiteral("https://oauth2.googleapis.com/token")),
        QUrl(QStringLiteral("https://oauth2.googleapis.com/revoke")),
    };
    return value;
}

bool loopbackHttp(const QUrl& url)
{
    if (!url.isValid() || url.scheme() != QLatin1String("http"))
        return false;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// An unset variable and a blank one both come back empty, so config() lets neither of them replace
// a value it already has.
QString environment(const char* name)
{
    return qEnvironmentVariable(name).trimmed();
}

// The service writes 64-bit numbers as JSON strings, so both forms are read: 4990000 and "4990000"
// give the same result. Anything else, including a fraction such as 1.5 or text that is no number,
// gives 0.
qint64 integerOf(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toInteger();
    if (value.isString()) {
        bool ok = false;
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        return ok ? number : 0;
    }
    return 0;
}

// The string at `key`, or the fallback's string when `key` is absent or no string.
QString textOr(const QJsonObject& object, const char* key, const QJsonObject& fallback, const char* fallbackKey)
{
    // An empty string at the key still counts as found; only a missing key or a value of another
    // type leads to the fallback.
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : fallback.value(QLatin1String(fallbackKey)).toString();
}

// Shared by Super Chats and Super Stickers, whose details carry the same price fields. The display
// string is kept as the service formatted it, while micros holds millionths of the currency unit:
// 4.99 arrives as 4990000.
void fillPaid(CommentMessage& message, const QJsonObject& details)
{
    message.amount = details.value(QLatin1String("amountDisplayString")).toString();
    message.micros = integerOf(details.value(QLatin1String("amountMicros")));
    message.currency = details.value(QLatin1String("currency")).toString();
    message.tier = qint32(integerOf(details.value(QLatin1String("tier"))));
}

} // namespace

Endpoints endpoints()
{
    // The result is copied while the mutex is still held, so the caller's Endpoints stays valid
    // when a later call replaces or clears the override.
    QMutexLocker locker(&lock());
    return endpointOverride() ? *endpointOverride() : builtInEndpoints();
}

bool overrideEndpointsForTests(const QUrl& api, const QUrl& authorize, const QUrl& token, const QUrl& revoke)
{
    QUrl revokeUrl = revoke;
    if (revokeUrl.isEmpty()) {
        revokeUrl = token;
        revokeUrl.setPath(QStringLiteral("/revoke"));
    }
    // All four addresses are checked before anything is stored, so a refused one leaves the
    // earlier override as it was. The derived revoke address goes through the same test.
    for (const QUrl& url : {api, authorize, token, revokeUrl}) {
        if (!loopbackHttp(url))
            return false;
    }
    QMutexLocker locker(&lock());
    endpointOverride() = Endpoints{api, authorize, token, revokeUrl};
    return true;
}

void resetEndpoints()
{
    QMutexLocker locker(&lock());
    endpointOverride().reset();
}

Config config()
{
    Config result;
    {
        // The block ends the lock before the environment and the secret store are read, so a slow
        // store does not hold up other threads at the mutex.
        QMutexLocker locker(&lock());
        // An override replaces the whole configuration, with no merging: its empty apiKey stays
        // empty even when a key is stored.
        if (configOverride())
            return *configOverride();
    }
    // From here on later sources win over earlier ones, and an empty value never wipes out one
    // already set.
    result.clientId = QString::fromUtf8(ZEVO_YOUTUBE_BUILD_CLIENT_ID).trimmed();
    result.clientSecret = QString::fromUtf8(ZEVO_YOUTUBE_BUILD_CLIENT_SECRET).trimmed();
    if (const QString id = environment("ZEVO_YOUTUBE_CLIENT_ID"); !id.isEmpty())
        result.clientId = id;
    if (const QString secret = environment("ZEVO_YOUTUBE_CLIENT_SECRET"); !secret.isEmpty())
        result.clientSecret = secret;
    if (const QString key = environment("ZEVO_YOUTUBE_API_KEY"); !key.isEmpty())
        result.apiKey = key;
    // Must come after the environment variable, because the operator's stored key takes precedence
    // over it.
    if (const QString key = userApiKey(); !key.isEmpty())
        result.apiKey = key;
    return result;
}

void setConfigForTests(const Config& config)
{
    QMutexLocker locker(&lock());
    configOverride() = config;
}

void resetConfigForTests()
{
    QMutexLocker locker(&lock());
    configOverride().reset();
}

QString userApiKey()
{
    // Reads the store anew on each call, so config() picks up a key changed by setUserApiKey()
    // without any cache to refresh.
    return QString::fromUtf8(platform::secrets::SecretStore().read(QLatin1String(kApiKeySecret))).trimmed();
}

bool setUserApiKey(const QString& key, QString* error)
{
    platform::secrets::SecretStore store;
    const QString trimmed = key.trimmed();
    // A key of nothing but blanks counts as no key and deletes the secret instead of storing an
    // empty one.
    if (trimmed.isEmpty())
        return store.remove(QLatin1String(kApiKeySecret));
    return store.write(QLatin1String(kApiKeySecret), trimmed.toUtf8(), error);
}

// Maps the status and the first error's reason to one kind, with the tests in order of priority.
// For example, status 403 with the reason "quotaExceeded" gives QuotaExceeded and keeps the body's
// message, while 403 with an unknown reason gives Other.
ApiError classify(int httpStatus, const QByteArray& body, bool transportError, const QString& transportText)
{
    ApiError result;
    result.httpStatus = httpStatus;
    // A body that is not JSON, such as a proxy's HTML page, yields an empty object here, so reason
    // and message stay empty and the status alone decides the kind.
    const QJsonObject error = QJsonDocument::fromJson(body).object().value(QLatin1String("error")).toObject();
    result.message = error.value(QLatin1String("message")).toString();
    const QJsonArray errors = error.value(QLatin1String("errors")).toArray();
    if (!errors.isEmpty())
        result.reason = errors.first().toObject().value(QLatin1String("reason")).toString();

    // A success keeps the default kind None. A 2xx status whose transfer broke off is not a
    // success and goes on to the tests below.
    if (httpStatus >= 200 && httpStatus <= 299 && !transportError)
        return result;

    using Kind = ApiError::Kind;
    const QString& reason = result.reason;
    const auto is = [&reason](std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (reason == QLatin1String(name))
                return true;
        }
        return false;
    };
    // Comes before the reason tests, so a 401 is Unauthorized whatever reason the body gives.
    if (httpStatus == 401) {
        result.kind = Kind::Unauthorized;
    } else if (httpStatus == 0) {
        // Returns early so that the "HTTP %1" text below is never made from status 0; with no
        // transport text the message stays empty.
        result.kind = Kind::Network;
        if (result.message.isEmpty())
            result.message = transportText;
        return result;
    } else if (is({"quotaExceeded", "dailyLimitExceeded"})) {
        // Tested before the rate limit, so a 429 whose reason names the quota still counts as
        // QuotaExceeded.
        result.kind = Kind::QuotaExceeded;
    } else if (is({"rateLimitExceeded", "userRateLimitExceeded"}) || httpStatus == 429) {
        result.kind = Kind::RateLimited;
    } else if (is({"liveChatNotFound"})) {
        result.kind = Kind::ChatNotFound;
    } else if (is({"liveChatDisabled"})) {
        result.kind = Kind::ChatDisabled;
    } else if (is({"liveChatEnded"})) {
        result.kind = Kind::ChatEnded;
    } else if (httpStatus == 404 && reason.isEmpty()) {
        // Only a 404 without a reason is taken as a missing chat; one with a reason not listed
        // here ends as Other.
        result.kind = Kind::ChatNotFound;
    } else if (is({"forbidden", "insufficientPermissions", "insufficientLivePermissions"})) {
        result.kind = Kind::Forbidden;
    } else {
        result.kind = Kind::Other;
    }
    if (result.message.isEmpty())
        result.message = !transportText.isEmpty() ? transportText : QStringLiteral("HTTP %1").arg(httpStatus);
    return result;
}

qint64 parseTime(const QString& text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    // The second format is tried only when the first fails. "1970-01-01T00:00:01.500Z" gives 1500,
    // and text that neither format can read gives 0.
    if (!time.isValid())
        time = QDateTime::fromString(text, Qt::ISODate);
    return time.isValid() ? time.toMSecsSinceEpoch() : 0;
}

QList<CommentMessage> parseMessages(const QJsonArray& items, bool* ended)
{
    // Cleared first, so a flag the caller reuses from page to page does not carry over an earlier
    // end.
    if (ended)
        *ended = false;
    QList<CommentMessage> result;
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        const QJsonObject snippet = item.value(QLatin1String("snippet")).toObject();
        const QJsonObject author = item.value(QLatin1String("authorDetails")).toObject();
        const QString type = snippet.value(QLatin1String("type")).toString();
        if (type == QLatin1String("chatEndedEvent")) {
            // The end marker sets the flag but adds no message, and the loop goes on so that other
            // items of the page are kept.
            if (ended)
                *ended = true;
            continue;
        }
        CommentMessage message;
        message.id = item.value(QLatin1String("id")).toString();
        // Items without an id are dropped, so every message returned has one.
        if (message.id.isEmpty())
            continue;
        message.published = parseTime(snippet.value(QLatin1String("publishedAt")).toString());
        message.author = author.value(QLatin1String("displayName")).toString();
        message.channel = textOr(author, "channelId", snippet, "authorChannelId");
        message.avatar = author.value(QLatin1String("profileImageUrl")).toString();
        message.owner = author.value(QLatin1String("isChatOwner")).toBool();
        message.moderator = author.value(QLatin1String("isChatModerator")).toBool();
        message.member = author.value(QLatin1String("isChatSponsor")).toBool();
        message.verified = author.value(QLatin1String("isVerified")).toBool();

        const auto details = [&snippet](const char* key) { return snippet.value(QLatin1String(key)).toObject(); };
        const QString display = snippet.value(QLatin1String("displayMessage")).toString();
        using Kind = CommentMessage::Kind;
        if (type == QLatin1String("textMessageEvent")) {
            message.kind = Kind::Text;
            // The typed text comes first; the display message stands in only when "messageText" is
            // missing or no string.
            message.text = textOr(details("textMessageDetails"), "messageText", snippet, "displayMessage");
        } else if (type == QLatin1String("superChatEvent")) {
            const QJsonObject paid = details("superChatDetails");
            message.kind = Kind::SuperChat;
            message.text = paid.value(QLatin1String("userComment")).toString();
            fillPaid(message, paid);
        } else if (type == QLatin1String("superStickerEvent")) {
            const QJsonObject paid = details("superStickerDetails");
            message.kind = Kind::SuperSticker;
            message.text = textOr(paid.value(QLatin1String("superStickerMetadata")).toObject(), "altText", snippet,
                                  "displayMessage");
            fillPaid(message, paid);
        } else if (type == QLatin1String("newSponsorEvent")) {
            message.kind = Kind::Membership;
            message.text = display;
            // The amount field is reused by kind: a price for paid messages, the level name here,
            // the number of months for a milestone and the number of memberships for a gift.
            message.amount = details("newSponsorDetails").value(QLatin1String("memberLevelName")).toString();
        } else if (type == QLatin1String("memberMilestoneChatEvent")) {
            const QJsonObject milestone = details("memberMilestoneChatDetails");
            message.kind = Kind::Milestone;
            message.text = milestone.value(QLatin1String("userComment")).toString();
            const QJsonValue months = milestone.value(QLatin1String("memberMonth"));
            // A missing month count gives "0", while 12 and "12" both give "12".
            message.amount = QString::number(months.isUndefined() ? 0 : integerOf(months));
        } else if (type == QLatin1String("membershipGiftingEvent")) {
            const QJsonValue count = details("membershipGiftingDetails").value(QLatin1String("giftMembershipsCount"));
            message.kind = Kind::Gift;
            message.text = display;
            // A gift without a count is taken as one membership; a count that is present but
            // unreadable gives "0".
            message.amount = QString::number(count.isUndefined() ? 1 : integerOf(count));
        } else {
            // Event types not handled above are left out of the result, so a new type from the
            // service does not show up as an empty message.
            continue;
        }
        result.append(message);
    }
    return result;
}

QNetworkRequest request(const QUrl& url, const QString& accessToken)
{
    QNetworkRequest result(url);
    result.setTransferTimeout(kTransferTimeoutMs);
    result.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Without a token no Authorization header is sent at all, which is what postForm() relies on
    // for its form requests.
    if (!accessToken.isEmpty())
        result.setRawHeader("Authorization", "Bearer " + accessToken.toUtf8());
    return result;
}

QNetworkReply* postForm(QNetworkAccessManager* network, const QUrl& url, const QList<std::pair<QString, QString>>& fields)
{
    QByteArray body;
    for (const auto& [key, value] : fields) {
        // The first pair adds at least its "=", so every later pair gets a separator. Fields ("a",
        // "x y") and ("b", "1&2") become "a=x%20y&b=1%262".
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    QNetworkRequest form = request(url);
    form.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    // The reply is returned unfinished; the caller waits for its signals and disposes of it with
    // deleteLater().
    return network->post(form, body);
}

QString oauthErrorText(const QJsonObject& answer, const QString& replyError)
{
    // OAuth answers hold "error" as a string. Where it is an object, as in Data API answers,
    // toString() gives an empty string and the reply's own text is used.
    const QString error = answer.value(QLatin1String("error")).toString();
    if (error.isEmpty())
        return replyError;
    const QString description = answer.value(QLatin1String("error_description")).toString();
    // Both values go into a single arg() call, so a "%2" inside the error text is not itself
    // replaced. "invalid_grant" with "Token expired" gives "invalid_grant (Token expired)".
    return description.isEmpty() ? error : QStringLiteral("%1 (%2)").arg(error, description);
}

QString hlFor(const QString& language)
{
    if (language.isEmpty())
        return QStringLiteral("en");
    if (language == QLatin1String("zh_CN"))
        return QStringLiteral("zh-CN");
    return language;
}

} // namespace tolv::comments::youtube
