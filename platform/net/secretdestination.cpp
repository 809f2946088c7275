#include "platform/net/secretdestination.h"

#include "platform/net/hostlookup.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QMessageAuthenticationCode>
#include <QtCore/QMutex>
#include <QtCore/QRandomGenerator>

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
    if (secret.isEmpty()) {
        kept.marks.remove(name);
        return;
    }
    if (!kept.marks.contains(name) && kept.marks.size() >= kMostCallerSecrets)
        return;
    kept.marks.insert(name, markOf(kept, secret));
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
