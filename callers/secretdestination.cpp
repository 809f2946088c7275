#include "callers/secretdestination.h"

#include "platform/net/hostlookup.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QMessageAuthenticationCode>
#include <QtCore/QMutex>
#include <QtCore/QRandomGenerator>
#include <QtCore/QUrlQuery>
#include <QtCore/QtDebug>

#include <utility>

namespace tolv::platform::net {

namespace {

// The port a scheme connects to when the address names none; -1 for a
// scheme without one (SRT), whose addresses then differ only by what they write.
int schemePort(const QString& scheme)
{
    static const QHash<QString, int> ports{
        {QStringLiteral("http"), 80},   {QStringLiteral("https"), 443},  {QStringLiteral("ws"), 80},
        {QStringLiteral("wss"), 443},   {QStringLiteral("rtmp"), 1935},  {QStringLiteral("rtmps"), 443},
        {QStringLiteral("rtmpt"), 80},  {QStringLiteral("rtmpts"), 443}, {QStringLiteral("rtsp"), 554},
        {QStringLiteral("rtsps"), 322},
    };
    return ports.value(scheme, -1);
}

bool sameHost(const QString& before, const QString& after)
{
    const QHostAddress a = literalAddress(before);
    const QHostAddress b = literalAddress(after);
    if (!a.isNull() || !b.isNull())
        return !a.isNull() && !b.isNull() && a.isEqual(b, QHostAddress::ConvertV4MappedToIPv4);
    return before.compare(after, Qt::CaseInsensitive) == 0;
}

struct CallerSecrets {
    QMutex mutex;
    QHash<QString, QByteArray> marks; // name -> keyed hash of the secret
    QByteArray key;
    bool full = false; // a name went unnoted
};

CallerSecrets& callerSecrets()
{
    static CallerSecrets kept;
    return kept;
}

// The keyed hash of a secret, with a random key of this process: what is
// kept tells nothing of the secret outside it. Called under the lock.
QByteArray markOf(CallerSecrets& kept, const QString& secret)
{
    if (kept.key.isEmpty()) {
        kept.key.resize(32);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(kept.key.data()), kept.key.size() / 4);
    }
    return QMessageAuthenticationCode::hash(secret.toUtf8(), kept.key, QCryptographicHash::Sha256);
}

} // namespace

bool sameDestination(const QUrl& before, const QUrl& after)
{
    if (!before.isValid() || !after.isValid() || before.host().isEmpty() || after.host().isEmpty())
        return false;
    const QString scheme = before.scheme().toLower();
    if (scheme != after.scheme().toLower())
        return false;
    const int port = schemePort(scheme);
    return sameHost(before.host(), after.host()) && before.port(port) == after.port(port);
}

void noteCallerSecret(const QString& name, const QString& secret)
{
    CallerSecrets& kept = callerSecrets();
    QMutexLocker lock(&kept.mutex);
    if (!kept.marks.contains(name) && kept.marks.size() >= kMostCallerSecrets) {
        if (!std::exchange(kept.full, true))
            qWarning("secrets: more than %d secrets were given over the network; the stored ones are no longer "
                     "changed by what is kept in force",
                     kMostCallerSecrets);
        return;
    }
    kept.marks.insert(name, markOf(kept, secret));
}

void forgetCallerSecret(const QString& name)
{
    CallerSecrets& kept = callerSecrets();
    QMutexLocker lock(&kept.mutex);
    kept.marks.remove(name);
}

bool isOperatorSecret(const QString& name, const QString& secret)
{
    if (secret.isEmpty())
        return false;
    CallerSecrets& kept = callerSecrets();
    QMutexLocker lock(&kept.mutex);
    const auto found = kept.marks.constFind(name);
    return found == kept.marks.constEnd() || *found != markOf(kept, secret);
}

bool isCallerSecret(const QString& name, const QString& secret)
{
    CallerSecrets& kept = callerSecrets();
    QMutexLocker lock(&kept.mutex);
    const auto found = kept.marks.constFind(name);
    return found == kept.marks.constEnd() ? kept.full : *found == markOf(kept, secret);
}

QString withCredentials(const QString& before, const QString& after, bool* kept)
{
    if (kept)
        *kept = false;
    const QUrl old(before.trimmed(), QUrl::TolerantMode);
    QUrl next(after.trimmed(), QUrl::TolerantMode);
    if (!old.isValid() || !next.isValid() || next.host().isEmpty())
        return after;
    bool taken = false;
    if (!old.password().isEmpty() && next.password().isEmpty()
        && (next.userName().isEmpty() || next.userName() == old.userName())) {
        next.setUserInfo(old.userInfo(QUrl::FullyEncoded), QUrl::TolerantMode);
        taken = true;
    }
    const QString item = QStringLiteral("passphrase");
    const QUrlQuery oldQuery(old);
    QUrlQuery query(next);
    if (oldQuery.hasQueryItem(item) && !query.hasQueryItem(item)) {
        query.addQueryItem(item,
                           QString::fromUtf8(QUrl::toPercentEncoding(oldQuery.queryItemValue(item, QUrl::FullyDecoded))));
        next.setQuery(query);
        taken = true;
    }
    if (kept)
        *kept = taken;
    return taken ? next.toString(QUrl::FullyEncoded) : after;
}

bool mayMoveSecrets(const QUrl& before, const QUrl& after, const QList<KeptSecret>& secrets)
{
    if (after.isEmpty() || sameDestination(before, after))
        return true;
    for (const KeptSecret& secret : secrets) {
        if (isOperatorSecret(secret.first, secret.second))
            return false;
    }
    return true;
}

} // namespace tolv::platform::net
