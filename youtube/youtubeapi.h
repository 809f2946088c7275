#pragma once
// What every YouTube request of the live chat comments shares: the four
// service addresses (the Data API, the OAuth authorisation, token and
// revocation endpoints), the OAuth client configuration, the operator's own
// Data API key in the secret store, one classification of every API answer,
// the conversion of live chat pages into comment messages, the time parser
// and the language code sent as "hl".
//
// The built-in OAuth client id and secret are settings of the build (the
// CMake cache variables ZEVO_YOUTUBE_CLIENT_ID and ZEVO_YOUTUBE_CLIENT_SECRET,
// both empty unless a client is registered for the build); the environment
// variables of the same names replace them at run time. None of them is ever
// written to the log.
//
// Threads: the address and configuration functions take one process-wide
// mutex and may be called from any thread; config() and the API key
// functions read the secret store. Every other function is pure. In the
// program every caller is on the GUI thread.

#include "engine/model/commentsettings.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <utility>

class QJsonArray;
class QJsonObject;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace tolv::comments::youtube {

// One API answer, classified.
struct ApiError {
    enum class Kind : qint32 {
        None = 0,
        Network = 1,
        Unauthorized = 2,
        QuotaExceeded = 3,
        RateLimited = 4,
        ChatEnded = 5,
        ChatNotFound = 6,
        ChatDisabled = 7,
        Forbidden = 8,
        Other = 9,
    };

    Kind kind = Kind::None;
    qint32 httpStatus = 0;  // 0 when no HTTP answer arrived
    QString reason;   // error.errors[0].reason
    QString message;  // error.message, else the transport text, else "HTTP <status>"
};

struct Endpoints {
    QUrl api;        // the Data API v3 base; requests append "/channels" and so on
    QUrl authorize;  // the OAuth consent page of installed applications
    QUrl token;
    QUrl revoke;
};

struct Config {
    QString clientId;
    QString clientSecret;  // sent only when non-empty
    QString apiKey;        // for requests without a signed-in channel; empty when none
};

// The secret that holds the operator's own Data API key.
inline constexpr char kApiKeySecret[] = "youtube-api-key";

// The override when one is set, else the service's own addresses.
Endpoints endpoints();
// Tests only: plain "http" on localhost or a loopback address, nothing else.
// An empty revoke address is the token address with the path "/revoke".
// False, with nothing changed, when an address is refused.
bool overrideEndpointsForTests(const QUrl& api, const QUrl& authorize, const QUrl& token, const QUrl& revoke = QUrl());
void resetEndpoints();

// The configuration in effect: the override when set; otherwise the build's
// client id and secret, replaced by ZEVO_YOUTUBE_CLIENT_ID and
// ZEVO_YOUTUBE_CLIENT_SECRET when those are set, and as API key the stored
// key, else ZEVO_YOUTUBE_API_KEY.
Config config();
void setConfigForTests(const Config& config);
void resetConfigForTests();

// The stored API key, trimmed; empty when none.
QString userApiKey();
// Stores the trimmed key, or removes it when nothing is left; the store's
// result, with *error filled on failure.
bool setUserApiKey(const QString& key, QString* error = nullptr);

// One kind for an answer: status and body, and whether the network layer
// failed without an HTTP status (with its error text).
ApiError classify(int httpStatus, const QByteArray& body, bool transportError, const QString& transportText);

// ISO 8601 with or without milliseconds to ms since the epoch; 0 when unreadable.
qint64 parseTime(const QString& text);

// A page's "items" as comment messages, in order; *ended (when given) tells
// whether the page held a "chatEndedEvent".
QList<CommentMessage> parseMessages(const QJsonArray& items, bool* ended = nullptr);

// Every request to the service and its OAuth endpoints: a transfer time-out
// of 20000 ms, redirects never from HTTPS to HTTP, and with an access token
// the header "Authorization: Bearer <token>".
inline constexpr int kTransferTimeoutMs = 20000;
QNetworkRequest request(const QUrl& url, const QString& accessToken = QString());
// POSTs the fields, in order, as "application/x-www-form-urlencoded" (every
// byte but the unreserved ones percent-encoded).
QNetworkReply* postForm(QNetworkAccessManager* network, const QUrl& url, const QList<std::pair<QString, QString>>& fields);
// The OAuth error of an answer: "error (error_description)", or "error"
// alone, or, when the answer has no "error", the reply's own error text.
QString oauthErrorText(const QJsonObject& answer, const QString& replyError);

// The "hl" code of an interface language: "en" for none, "zh-CN" for
// "zh_CN", every other code unchanged.
QString hlFor(const QString& language);

} // namespace tolv::comments::youtube
