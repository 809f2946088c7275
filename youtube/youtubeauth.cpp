/*
 * Keeps signed-in YouTube channels in QSettings, their refresh tokens in a secret store and access
 * tokens in memory. accessToken() answers from the memory cache or runs one refresh per channel,
 * queueing callers in tokenWaiters_ until the reply arrives. refreshAccounts() goes through
 * accessToken() and then checkAccount(), which renews the confirmation time; a refused or long
 * unconfirmed channel ends in forgetAccount(). removeAccount() must start the revocation before it
 * forgets, because forgetting deletes the token that revocation needs. Unconfirmed revocations
 * stay in the store, where retryRevocations() finds them by file name.
 */
#include "youtube/youtubeauth.h"

#include "youtube/youtubeapi.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QStringList>
#include <QUrl>

namespace tolv::comments {

namespace {

// The three lists are parallel: position i in each belongs to the same channel, so a writer must
// insert, update and remove at the same index in all of them.
const QString kIdsKey = QStringLiteral("comments/youtube/accountIds");
const QString kTitlesKey = QStringLiteral("comments/youtube/accountTitles");
const QString kCheckedKey = QStringLiteral("comments/youtube/accountChecked");
constexpr int kDestinations = 5;
// A cached token counts as expired this long before its real end, so one handed out still has time
// to be used. With a lifetime of 3600 s the cache serves it for the first 3540 s.
constexpr qint64 kTokenMarginMs = 60000;
constexpr qint64 kDefaultLifetimeS = 3600;
constexpr qint64 kUnconfirmedLimitMs = 2592000000;  // 30 days

QString destinationKey(int destination)
{
    return QStringLiteral("comments/youtube/destination%1").arg(destination);
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The name depends on the id alone, so a channel finds its token again after a restart. Changing
// the hash or its length would leave stored tokens unreachable under their old names.
QString hashDigits(const QString& id)
{
    return QString::fromLatin1(QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
}

// Gives 0 when no HTTP answer came, since the attribute is then an invalid QVariant; revokeToken()
// treats that as unconfirmed.
int httpStatusOf(QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

YouTubeAuth::YouTubeAuth(QNetworkAccessManager* network, const QString& secretsFolder, QObject* parent)
    : QObject(parent), openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }), network_(network),
      store_(secretsFolder)
{
}

YouTubeAuth::~YouTubeAuth()
{
    cancelSignIn();
}

QString YouTubeAuth::secretName(const QString& id)
{
    return QStringLiteral("youtube-") + hashDigits(id);
}

QList<YouTubeAccount> YouTubeAuth::accounts() const
{
    const QSettings settings;
    const QStringList ids = settings.value(kIdsKey).toStringList();
    const QStringList titles = settings.value(kTitlesKey).toStringList();
    QList<YouTubeAccount> result;
    result.reserve(ids.size());
    for (qsizetype i = 0; i < ids.size(); ++i)
        result.append({ids.at(i), i < titles.size() ? titles.at(i) : ids.at(i)});
    return result;
}

YouTubeAccount YouTubeAuth::account(const QString& id) const
{
    for (const YouTubeAccount& account : accounts()) {
        if (account.id == id)
            return account;
    }
    return {};
}

void YouTubeAuth::saveAccount(const YouTubeAccount& account)
{
    QSettings settings;
    const QStringList ids = settings.value(kIdsKey).toStringList();
    QStringList titles = settings.value(kTitlesKey).toStringList();
    QStringList checked = settings.value(kCheckedKey).toStringList();
    // Pads the shorter lists to the length of the ids first. With 3 ids and 1 title, appending
    // directly would put a new fourth channel's title beside the second id.
    while (titles.size() < ids.size())
        titles.append(QString());
    while (checked.size() < ids.size())
        checked.append(QString());
    const QString now = QString::number(nowMs());
    const qsizetype at = ids.indexOf(account.id);
    if (at < 0) {
        settings.setValue(kIdsKey, QStringList(ids) << account.id);
        titles.append(account.title);
        checked.append(now);
    } else {
        titles[at] = account.title;
        checked[at] = now;
    }
    settings.setValue(kTitlesKey, titles);
    settings.setValue(kCheckedKey, checked);
}

qint64 YouTubeAuth::accountCheckedMs(const QString& id) const
{
    const QSettings settings;
    const qsizetype at = settings.value(kIdsKey).toStringList().indexOf(id);
    if (at < 0)
        return 0;
    bool ok = false;
    // value(at) gives an empty string past the end of the list, which fails to parse and becomes
    // 0. refreshAccounts() sees such a channel as long overdue, beyond its 30-day limit too.
    const qint64 value = settings.value(kCheckedKey).toStringList().value(at).toLongLong(&ok);
    return ok ? value : 0;
}

void YouTubeAuth::forgetAccount(const QString& id)
{
    {
        QSettings settings;
        QStringList ids = settings.value(kIdsKey).toStringList();
        QStringList titles = settings.value(kTitlesKey).toStringList();
        QStringList checked = settings.value(kCheckedKey).toStringList();
        const qsizetype at = ids.indexOf(id);
        if (at >= 0) {
            ids.removeAt(at);
            if (at < titles.size())
                titles.removeAt(at);
            if (at < checked.size())
                checked.removeAt(at);
        }
        settings.setValue(kIdsKey, ids);
        settings.setValue(kTitlesKey, titles);
        settings.setValue(kCheckedKey, checked);
        for (int destination = 1; destination <= kDestinations; ++destination) {
            if (settings.value(destinationKey(destination)).toString() == id)
                settings.remove(destinationKey(destination));
        }
    }
    store_.remove(secretName(id));
    // A token left in the cache would keep accessToken() answering for a channel that is no longer
    // saved.
    tokenCache_.remove(id);
    // Callers still waiting for a refresh of this account get the answer a
    // call made now would get, instead of waiting for ever.
    const QList<TokenCallback> waiters = tokenWaiters_.take(id);
    qInfo("YouTube: a channel was forgotten (token, name, links)");
    emit accountRemoved(id);
    emit accountsChanged();
    // The callbacks run last, from a list already taken out of tokenWaiters_, so one that calls
    // accessToken() again meets the finished state and does not alter the list being walked.
    for (const TokenCallback& callback : waiters)
        callback(QString(), tr("이 채널의 로그인 정보가 없습니다. 다시 로그인하세요."));
}

QString YouTubeAuth::linkedChannel(int destination) const
{
    return QSettings().value(destinationKey(destination)).toString();
}

// The destination must be 1 to kDestinations, which is not checked here: a link stored outside
// that range would be missed by the loops that clear links.
void YouTubeAuth::setLinkedChannel(int destination, const QString& id)
{
    {
        QSettings settings;
        if (id.isEmpty())
            settings.remove(destinationKey(destination));
        else
            settings.setValue(destinationKey(destination), id);
    }
    emit accountsChanged();
}

void YouTubeAuth::removeAccount(const QString& id)
{
    // Read before forgetAccount() deletes it. Without a stored token there is nothing to revoke
    // and the channel is only forgotten.
    const QByteArray token = store_.read(secretName(id));
    if (!token.isEmpty())
        revokeToken(QString::fromUtf8(token), QStringLiteral("youtube-revoke-") + hashDigits(id));
    forgetAccount(id);
}

void YouTubeAuth::revokeToken(const QString& refreshToken, const QString& pendingName)
{
    // The token waits as pending from the start, so that a run that ends
    // before the service answers still sends it again at the next start.
    if (!store_.contains(pendingName))
        store_.write(pendingName, refreshToken.toUtf8());
    QNetworkReply* reply = youtube::postForm(network_, youtube::endpoints().revoke, {{QStringLiteral("token"), refreshToken}});
    connect(reply, &QNetworkReply::finished, this, [this, reply, refreshToken, pendingName] {
        reply->deleteLater();
        const int status = httpStatusOf(reply);
        // A 400 counts as done too: the service rejects the token itself, and the same one sent
        // again would get the same answer. Any other status keeps the token pending.
        const bool confirmed = status == 200 || status == 400;
        if (confirmed) {
            store_.remove(pendingName);
            qInfo("YouTube: token revoked at Google (HTTP %d)", status);
        } else {
            // The write before the request may have failed; this second attempt is the one that
            // reports its error.
            QString error;
            if (!store_.contains(pendingName) && !store_.write(pendingName, refreshToken.toUtf8(), &error))
                qWarning("YouTube: cannot keep a pending revocation: %s", qUtf8Printable(error));
            qInfo("YouTube: revocation not confirmed (HTTP %d %s), will try again at the next start", status,
                  qUtf8Printable(reply->errorString()));
        }
        emit revocationFinished(confirmed);
    });
}

void YouTubeAuth::retryRevocations()
{
    // The file name for an empty secret name is just the part added to a name. It completes the
    // search pattern and is cut off again to get each secret's name back.
    const QString suffix = platform::secrets::secretFileName(QString());
    const QStringList files =
        QDir(store_.folder()).entryList({QStringLiteral("youtube-revoke-*") + suffix}, QDir::Files, QDir::Unsorted);
    for (const QString& file : files) {
        const QString name = file.chopped(suffix.size());
        // An empty secret has nothing to send and is dropped. A filled one goes out under its
        // present name, so revokeToken() finds it stored already and does not write it again.
        const QByteArray token = store_.read(name);
        if (token.isEmpty())
            store_.remove(name);
        else
            revokeToken(QString::fromUtf8(token), name);
    }
}

void YouTubeAuth::removeAllAccounts()
{
    for (const YouTubeAccount& account : accounts())
        removeAccount(account.id);
    QSettings settings;
    for (int destination = 1; destination <= kDestinations; ++destination)
        settings.remove(destinationKey(destination));
}

void YouTubeAuth::refreshAccounts(qint64 minAgeMs)
{
    const qint64 now = nowMs();
    for (const YouTubeAccount& account : accounts()) {
        const QString id = account.id;
        const qint64 confirmed = accountCheckedMs(id);
        if (now - confirmed < minAgeMs)
            continue;
        // The callback may run at once, inside this loop, or only when the refresh answers, when
        // this object may be gone; the QPointer covers the second case.
        accessToken(id, [self = QPointer<YouTubeAuth>(this), id, confirmed, now](const QString& token,
                                                                                 const QString& error) {
            if (!self)
                return;
            if (!token.isEmpty()) {
                self->checkAccount(id, token);
                return;
            }
            // Tells a refusal from a passing failure. Offline with a confirmation 10 days old, the
            // channel stays; at 31 days, 2678400000 ms exceeds the limit and it is forgotten. A
            // refusal forgets it at any age.
            const bool refused = self->invalidGrants_.remove(id);
            if (refused || now - confirmed > kUnconfirmedLimitMs) {
                qInfo("YouTube: a channel is no longer authorised (%s)", qUtf8Printable(error));
                self->forgetAccount(id);
            }
        });
    }
}

// Confirms the account when the signed-in channel still answers with its id.
void YouTubeAuth::checkAccount(const QString& id, const QString& token)
{
    QUrl url(youtube::endpoints().api.toString() + QStringLiteral("/channels"));
    url.setQuery(QStringLiteral("part=snippet&mine=true"));
    QNetworkReply* reply = network_->get(youtube::request(url, token));
    connect(reply, &QNetworkReply::finished, this, [this, reply, id] {
        reply->deleteLater();
        // A failed request leaves the confirmation time as it was, so a later refreshAccounts()
        // can ask again.
        if (reply->error() != QNetworkReply::NoError)
            return;
        const QJsonArray items = QJsonDocument::fromJson(reply->readAll()).object().value(QLatin1String("items")).toArray();
        for (const QJsonValue& value : items) {
            const QJsonObject item = value.toObject();
            if (item.value(QLatin1String("id")).toString() != id)
                continue;
            const QString title =
                item.value(QLatin1String("snippet")).toObject().value(QLatin1String("title")).toString();
            saveAccount({id, title.isEmpty() ? id : title});
            emit accountsChanged();
            return;
        }
    });
}

void YouTubeAuth::accessToken(const QString& id, TokenCallback callback)
{
    const auto cached = tokenCache_.constFind(id);
    if (cached != tokenCache_.constEnd() && nowMs() + kTokenMarginMs < cached->expiresAtMs) {
        callback(cached->token, QString());
        return;
    }
    const QByteArray refreshToken = store_.read(secretName(id));
    if (refreshToken.isEmpty()) {
        callback(QString(), tr("이 채널의 로그인 정보가 없습니다. 다시 로그인하세요."));
        return;
    }
    // The first caller in an empty queue sends the request; later ones only join the queue, since
    // one answer serves them all.
    QList<TokenCallback>& waiters = tokenWaiters_[id];
    waiters.append(std::move(callback));
    if (waiters.size() > 1)
        return;

    const youtube::Config config = youtube::config();
    QList<std::pair<QString, QString>> fields{{QStringLiteral("client_id"), config.clientId}};
    if (!config.clientSecret.isEmpty())
        fields.append({QStringLiteral("client_secret"), config.clientSecret});
    fields.append({QStringLiteral("refresh_token"), QString::fromUtf8(refreshToken)});
    fields.append({QStringLiteral("grant_type"), QStringLiteral("refresh_token")});
    QNetworkReply* reply = youtube::postForm(network_, youtube::endpoints().token, fields);
    connect(reply, &QNetworkReply::finished, this, [this, reply, id] {
        reply->deleteLater();
        // Read before the error check, because a refusal carries its reason as JSON in the body of
        // an HTTP error.
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        const QString token = answer.value(QLatin1String("access_token")).toString();
        QString error;
        if (reply->error() == QNetworkReply::NoError && !token.isEmpty()) {
            const qint64 lifetime = answer.value(QLatin1String("expires_in")).toInteger(kDefaultLifetimeS);
            // A refresh that outlived its account (forgotten meanwhile) caches nothing.
            if (tokenWaiters_.contains(id))
                tokenCache_.insert(id, {token, nowMs() + lifetime * 1000});
        } else if (answer.value(QLatin1String("error")).toString() == QLatin1String("invalid_grant")) {
            // Marks the refusal for refreshAccounts(), as the callbacks themselves receive only a
            // text.
            invalidGrants_.insert(id);
            error = tr("YouTube 로그인이 만료되었습니다. 다시 로그인하세요.");
        } else {
            error = tr("토큰을 새로 받지 못했습니다: %1").arg(youtube::oauthErrorText(answer, reply->errorString()));
        }
        // Taken only after the cache step above, which reads the queue's presence as the sign that
        // the account still exists. Emptying it before the calls also lets a callback use
        // accessToken() again without touching this list.
        const QList<TokenCallback> waiters = tokenWaiters_.take(id);
        for (const TokenCallback& callback : waiters) {
            if (error.isEmpty())
                callback(token, QString());
            else
                callback(QString(), error);
        }
    });
}

void YouTubeAuth::invalidateAccessToken(const QString& id)
{
    // Only a finished token is dropped; a refresh already under way still fills the cache when it
    // answers.
    tokenCache_.remove(id);
}

} // namespace tolv::comments

#include "moc_youtubeauth.cpp"
