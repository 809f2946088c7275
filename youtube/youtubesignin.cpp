// The sign-in half of YouTubeAuth: the consent page in the desktop browser,
// the one-shot redirect listener on 127.0.0.1, the code exchange with PKCE
// and the signed-in channel.
#include "youtube/youtubeauth.h"

#include "youtube/consent.h"
#include "youtube/youtubeapi.h"
#include "i18n/fonts.h"
#include "i18n/languages.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace tolv::comments {

namespace {

// RFC 7636 asks for 43 to 128 characters in a verifier.
constexpr qsizetype kVerifierLength = 64;
constexpr qsizetype kStateLength = 32;
// Bytes of a request collected before it is judged even without the blank line that ends its head;
// this bounds what one connection can make the buffer hold.
constexpr qsizetype kHeadLimit = 16384;
constexpr qint64 kDefaultLifetimeS = 3600;
// Names of dynamic properties that keep each connection's progress on its own socket, so the state
// goes away with the socket.
const char kBufferProperty[] = "zevoBuffer";
const char kHandledProperty[] = "zevoHandled";

// The unreserved characters of RFC 3986, which RFC 7636 allows in a verifier.
QString randomText(qsizetype length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
    // Leaves out the terminating zero, which gives 66 characters. bounded() excludes its limit, so
    // the index runs from 0 to 65. The system generator is used because both texts must be
    // unguessable.
    constexpr quint32 size = sizeof(alphabet) - 1;
    QString text;
    text.reserve(length);
    for (qsizetype i = 0; i < length; ++i)
        text.append(QLatin1Char(alphabet[QRandomGenerator::system()->bounded(size)]));
    return text;
}

QString challengeOf(const QString& verifier)
{
    // The raw 32-byte digest is encoded, not its hex form, which gives 43 characters without
    // padding. This must match the S256 method named in the consent address, or the token request
    // is refused.
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QByteArray answerPage(const QString& title, const QString& text)
{
    const QString style = QStringLiteral(
        "body{font-family:%1;background:#13171c;color:#e8eaed;display:flex;align-items:center;"
        "justify-content:center;height:100vh;margin:0}div{max-width:460px;padding:32px;border-radius:14px;"
        "background:#1c2127}h1{font-size:20px;margin:0 0 12px;color:#fff}p{margin:0;line-height:1.5;color:#c9ced6}")
                              .arg(fonts::cssFamilies());
    // The four texts go in with a single arg call, so a "%1" inside one of them is not taken for a
    // placeholder. Title and text are escaped because the text can carry an error taken from the
    // request.
    const QByteArray document =
        QStringLiteral("<!doctype html>\n<html lang=\"%1\"><head><meta charset=\"utf-8\"><title>ZEVO</title>"
                       "<style>%2</style></head><body><div><h1>%3</h1><p>%4</p></div></body></html>\n")
            .arg(i18n::currentBcp47().toHtmlEscaped(), style, title.toHtmlEscaped(), text.toHtmlEscaped())
            .toUtf8();
    // The length counts UTF-8 bytes, not characters, which is why the document is encoded first; a
    // Korean syllable takes three.
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
           "Connection: close\r\nContent-Length: "
           + QByteArray::number(document.size()) + "\r\n\r\n" + document;
}

void answerAndClose(QTcpSocket* socket, const QByteArray& answer)
{
    // disconnectFromHost lets the written bytes go out before it closes; the disconnected signal
    // then deletes the socket, as onRedirect arranged.
    socket->write(answer);
    socket->disconnectFromHost();
}

} // namespace

bool YouTubeAuth::canSignIn() const
{
    return !youtube::config().clientId.isEmpty();
}

// True means only that the browser was opened; the outcome comes later through signedIn or
// signInFailed. Early refusals are reported through error alone, while a browser that does not
// open both fills error and emits signInFailed.
bool YouTubeAuth::signIn(QString* error)
{
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const youtube::Config config = youtube::config();
    if (config.clientId.isEmpty())
        return fail(tr("YouTube 연결 준비 중"));
    if (!youtubeconsent::accepted())
        return fail(tr("YouTube 서비스 약관과 ZEVO 개인정보처리방침에 먼저 동의하세요."));
    // Ends an attempt still running without a signal. The new serial then marks the sockets and
    // replies of earlier attempts as stale.
    cancelSignIn();
    ++signInSerial_;

    auto* server = new QTcpServer(this);
    // Port 0 lets the system choose a free one, and LocalHost keeps the listener off the network.
    // listener_ is set only after this succeeds, so a failure here leaves no sign-in under way.
    if (!server->listen(QHostAddress::LocalHost, 0)) {
        const QString reason = server->errorString();
        delete server;
        return fail(tr("로그인 응답을 받을 포트를 열 수 없습니다: %1").arg(reason));
    }
    listener_ = server;
    connect(server, &QTcpServer::newConnection, this, &YouTubeAuth::onRedirect);

    // The verifier stays in memory until exchangeCode sends it; the browser sees just its hash.
    // The state ties the redirect to this attempt.
    codeVerifier_ = randomText(kVerifierLength);
    signInState_ = randomText(kStateLength);
    const quint16 port = server->serverPort();
    // Kept in a member because the token request must repeat the very same address.
    redirectUri_ = QStringLiteral("http://127.0.0.1:%1/").arg(port);

    QUrlQuery query;
    query.addQueryItem(QStringLiteral("client_id"), config.clientId);
    query.addQueryItem(QStringLiteral("redirect_uri"), redirectUri_);
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("scope"), QStringLiteral("https://www.googleapis.com/auth/youtube.readonly"));
    query.addQueryItem(QStringLiteral("code_challenge"), challengeOf(codeVerifier_));
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    query.addQueryItem(QStringLiteral("state"), signInState_);
    // Offline access together with the consent prompt asks Google for a refresh token, without
    // which the reply in exchangeCode counts as a failure.
    query.addQueryItem(QStringLiteral("access_type"), QStringLiteral("offline"));
    query.addQueryItem(QStringLiteral("prompt"), QStringLiteral("consent select_account"));
    QUrl consent = youtube::endpoints().authorize;
    consent.setQuery(query);

    signInTimer_ = new QTimer(this);
    signInTimer_->setSingleShot(true);
    connect(signInTimer_, &QTimer::timeout, this,
            [this] { finishSignIn(tr("로그인 시간이 지났습니다. 다시 시도하세요.")); });
    // The limit covers more than the browser step: the timer runs on through the token and channel
    // requests until cancelSignIn stops it.
    signInTimer_->start(signInTimeoutMs);
    qInfo("YouTube sign-in: waiting on 127.0.0.1:%u", unsigned(port));

    if (openUrl && openUrl(consent))
        return true;
    const QString text = tr("브라우저를 열 수 없습니다.");
    finishSignIn(text);
    return fail(text);
}

bool YouTubeAuth::isSigningIn() const
{
    // listener_ stays set after readRedirect closes it, so the sign-in still counts as running
    // during the requests that follow.
    return listener_ || !codeVerifier_.isEmpty();
}

void YouTubeAuth::cancelSignIn()
{
    // Deletion is deferred because this can run inside a signal of the timer itself. Accepted
    // sockets were moved to another parent and can still send their page. The cleared pointers
    // make a second call harmless.
    if (listener_) {
        listener_->close();
        listener_->deleteLater();
    }
    listener_ = nullptr;
    if (signInTimer_) {
        signInTimer_->stop();
        signInTimer_->deleteLater();
    }
    signInTimer_ = nullptr;
    codeVerifier_.clear();
    signInState_.clear();
}

void YouTubeAuth::finishSignIn(const QString& message)
{
    if (listener_) {
        cancelSignIn();
    } else {
        // Read before cancelSignIn clears the verifier. When nothing was under way, a late failure
        // ends here and no second message is emitted.
        const bool underWay = !codeVerifier_.isEmpty();
        cancelSignIn();
        if (!underWay)
            return;
    }
    if (!message.isEmpty()) {
        qInfo("YouTube sign-in failed: %s", qUtf8Printable(message));
        emit signInFailed(message);
    }
}

void YouTubeAuth::failSignIn(quint64 serial, const QString& message)
{
    // Replies and sockets carry the serial of the attempt that started them, so a failure of an
    // earlier one cannot end the current one.
    if (serial == signInSerial_)
        finishSignIn(message);
}

void YouTubeAuth::onRedirect()
{
    if (!listener_)
        return;
    QTcpSocket* socket = listener_->nextPendingConnection();
    if (!socket)
        return;
    // The server owns its connections by default; without the new parent, deleting the listener
    // would take the socket along before its answer is sent.
    socket->setParent(this);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Taken at the time of acceptance, so readRedirect can tell later whether another sign-in has
    // begun since.
    const quint64 serial = signInSerial_;
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, serial] { readRedirect(socket, serial); });
}

void YouTubeAuth::readRedirect(QTcpSocket* socket, quint64 serial)
{
    // Whatever comes after the answered request is read and dropped, so one connection is answered
    // once.
    if (socket->property(kHandledProperty).toBool()) {
        socket->readAll();
        return;
    }
    const QByteArray buffer = socket->property(kBufferProperty).toByteArray() + socket->readAll();
    socket->setProperty(kBufferProperty, buffer);
    // A request may arrive in pieces; the buffer is kept on the socket until the head is complete
    // or the limit is reached.
    if (!buffer.contains("\r\n\r\n") && buffer.size() < kHeadLimit)
        return;
    socket->setProperty(kHandledProperty, true);
    socket->setProperty(kBufferProperty, QVariant());

    const qsizetype lineEnd = buffer.indexOf("\r\n");
    // For "GET /?code=abc&state=xyz HTTP/1.1" the parts are the method, the target and the
    // version. value() gives an empty array for a missing part, so a malformed line ends in the
    // 404 below.
    const QList<QByteArray> parts = buffer.left(lineEnd < 0 ? buffer.size() : lineEnd).split(' ');
    const QUrl target(QString::fromLatin1(parts.value(1)));
    const QUrlQuery query(target);
    const bool redirect = parts.value(0) == "GET" && target.path(QUrl::FullyDecoded) == QLatin1String("/")
                          && (query.hasQueryItem(QStringLiteral("code")) || query.hasQueryItem(QStringLiteral("error")));
    // Browsers also ask for things such as an icon. Those get a 404 and the sign-in keeps waiting.
    if (!redirect) {
        answerAndClose(socket, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    const QString error = query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded);
    const QString failedTitle = tr("연결하지 못했습니다");
    // A connection that an earlier sign-in accepted gets its page, but
    // never ends the sign-in running now.
    const bool current = serial == signInSerial_;
    // The test for an empty state matters: cancelSignIn clears signInState_, and a request without
    // a state would otherwise match it.
    if (current && !state.isEmpty() && state == signInState_) {
        if (error.isEmpty() && !code.isEmpty()) {
            answerAndClose(socket, answerPage(tr("YouTube 계정을 연결했습니다"), tr("이 창을 닫고 ZEVO로 돌아가세요.")));
            // Stops further connections but keeps the object, on which isSigningIn relies.
            if (listener_)
                listener_->close();
            exchangeCode(code);
        } else {
            // Also reached when the state fits but the code is empty.
            answerAndClose(socket, answerPage(failedTitle, tr("Google이 연결을 허락하지 않았습니다: %1").arg(error)));
            finishSignIn(error == QLatin1String("access_denied") ? tr("YouTube 연결을 취소했습니다.")
                                                                 : tr("Google 오류: %1").arg(error));
        }
        return;
    }
    answerAndClose(socket, answerPage(failedTitle, tr("요청이 맞지 않습니다. ZEVO에서 다시 시도하세요.")));
    // A wrong state ends the sign-in when the connection belongs to the current one, and does
    // nothing otherwise.
    failSignIn(serial, tr("로그인 응답이 이 요청의 것이 아닙니다 (state)."));
}

void YouTubeAuth::exchangeCode(const QString& code)
{
    const youtube::Config config = youtube::config();
    QList<std::pair<QString, QString>> fields{{QStringLiteral("code"), code},
                                               {QStringLiteral("client_id"), config.clientId}};
    if (!config.clientSecret.isEmpty())
        fields.append({QStringLiteral("client_secret"), config.clientSecret});
    fields.append({QStringLiteral("redirect_uri"), redirectUri_});
    fields.append({QStringLiteral("grant_type"), QStringLiteral("authorization_code")});
    fields.append({QStringLiteral("code_verifier"), codeVerifier_});
    QNetworkReply* reply = youtube::postForm(network_, youtube::endpoints().token, fields);
    // Members may belong to another attempt by the time the reply arrives, so the serial is
    // captured now and handed on to fetchChannel.
    const quint64 serial = signInSerial_;
    connect(reply, &QNetworkReply::finished, this, [this, reply, serial] {
        reply->deleteLater();
        // Parsed even when the request failed, since the body may hold the service's own account
        // of the error for oauthErrorText.
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        const QString access = answer.value(QLatin1String("access_token")).toString();
        const QString refresh = answer.value(QLatin1String("refresh_token")).toString();
        if (reply->error() != QNetworkReply::NoError || access.isEmpty()) {
            failSignIn(serial,
                       tr("토큰을 받지 못했습니다: %1").arg(youtube::oauthErrorText(answer, reply->errorString())));
        } else if (refresh.isEmpty()) {
            failSignIn(serial, tr("Google이 새로 고침 토큰을 주지 않았습니다. 다시 시도하세요."));
        } else {
            // Seconds become an absolute time in milliseconds: 3600 gives now plus 3,600,000. The
            // default stands in when the answer has no usable number.
            const qint64 lifetime = answer.value(QLatin1String("expires_in")).toInteger(kDefaultLifetimeS);
            fetchChannel(access, refresh, QDateTime::currentMSecsSinceEpoch() + lifetime * 1000, serial);
        }
    });
}

// The account is identified by its channel, so nothing is stored until the channel is known; until
// then both tokens travel in the captures.
void YouTubeAuth::fetchChannel(const QString& accessToken, const QString& refreshToken, qint64 expiresAtMs,
                               quint64 serial)
{
    QUrl url(youtube::endpoints().api.toString() + QStringLiteral("/channels"));
    url.setQuery(QStringLiteral("part=snippet&mine=true"));
    QNetworkReply* reply = network_->get(youtube::request(url, accessToken));
    connect(reply, &QNetworkReply::finished, this, [this, reply, accessToken, refreshToken, expiresAtMs, serial] {
        reply->deleteLater();
        const QJsonArray items = QJsonDocument::fromJson(reply->readAll()).object().value(QLatin1String("items")).toArray();
        const bool failed = reply->error() != QNetworkReply::NoError;
        if (failed || items.isEmpty()) {
            failSignIn(serial, failed ? tr("채널 정보를 읽지 못했습니다: %1").arg(reply->errorString())
                                      : tr("이 Google 계정에는 YouTube 채널이 없습니다."));
            return;
        }
        const QJsonObject item = items.first().toObject();
        YouTubeAccount account;
        account.id = item.value(QLatin1String("id")).toString();
        account.title = item.value(QLatin1String("snippet")).toObject().value(QLatin1String("title")).toString();
        if (account.title.isEmpty())
            account.title = account.id;
        QString error;
        // The refresh token is written first, so a failed write leaves neither a cached token nor
        // a saved account. An empty id stops before the write, and the message then has no reason
        // in it.
        if (account.id.isEmpty() || !store_.write(secretName(account.id), refreshToken.toUtf8(), &error)) {
            failSignIn(serial, tr("로그인 정보를 저장하지 못했습니다: %1").arg(error));
            return;
        }
        tokenCache_.insert(account.id, {accessToken, expiresAtMs});
        saveAccount(account);
        // Comes before the signals, so a receiver that asks isSigningIn gets false. A newer
        // sign-in that has started meanwhile is left running.
        if (serial == signInSerial_)
            cancelSignIn();
        qInfo("YouTube sign-in: a channel was linked");
        emit signedIn(account);
        emit accountsChanged();
    });
}

} // namespace tolv::comments
