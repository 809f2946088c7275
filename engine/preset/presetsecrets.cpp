/*
 * Decides when a preset's secret goes into the secret store, when it may come back, and what the
 * file shows in its place. Two flags of the thread, set by guard objects, steer this: under
 * ComparingWrite keepSecret does nothing and secretMark gives hashes, and under NetworkCallerRead
 * keptSecret holds back secrets without a destination. keepSecret and keptSecret share
 * sameSecretDestination, so removing and filling back follow one rule. Work handed to another
 * thread does not take the flags along.
 */
#include "engine/preset/presetsecrets.h"

#include "callers/secretdestination.h"
#include "engine/model/inputitem.h"
#include "platform/secrets.h"

#include <QtCore/QByteArray>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDebug>
#include <QtCore/QMessageAuthenticationCode>
#include <QtCore/QRandomGenerator>
#include <QtCore/QUrl>
#include <QtCore/QUuid>

namespace tolv::preset {

namespace {

thread_local bool t_comparing = false;
thread_local bool t_networkCaller = false;

// The key of the marks: random, made once per process, never stored.
const QByteArray& markKey()
{
    // Made at the first call and then fixed, so marks compare only within one process. The 32
    // bytes are filled as 8 numbers of 32 bits.
    static const QByteArray key = [] {
        QByteArray bytes(32, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        return bytes;
    }();
    return key;
}

} // namespace

// The initializer reads the flag before the body sets it, so only the outermost guard of a thread
// gets outer_ true. A nested one leaves the flag set when it goes.
ComparingWrite::ComparingWrite() : outer_(!t_comparing)
{
    t_comparing = true;
}

ComparingWrite::~ComparingWrite()
{
    if (outer_)
        t_comparing = false;
}

QString secretMark(const QString& secret)
{
    if (!t_comparing || secret.isEmpty())
        return QString();
    // 64 hex digits, the same for equal secrets within this process.
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(secret.toUtf8(), markKey(), QCryptographicHash::Sha256).toHex());
}

QString inputSecretName(const QUuid& key, QLatin1StringView what)
{
    return QStringLiteral("input-%1-%2").arg(key.toString(QUuid::WithoutBraces), what);
}

QString inputSecretHolder(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

QString inputForLog(const InputItem& item)
{
    return QStringLiteral("input \"%1\" (%2)").arg(item.title, item.key.toString(QUuid::WithoutBraces));
}

bool sameSecretDestination(const QString& kept, const QString& address)
{
    const QUrl before(kept, QUrl::TolerantMode);
    const QUrl after(address.trimmed(), QUrl::TolerantMode);
    // One host is enough to compare as URLs. Only when neither side has one does the text decide,
    // with the spaces around the new address ignored.
    if (!before.host().isEmpty() || !after.host().isEmpty())
        return platform::net::sameDestination(before, after);
    return kept == address.trimmed();
}

bool keepSecret(platform::secrets::SecretStore& secrets, const QString& name, const QString& secret,
                const QString& address, bool held)
{
    // Stands before the test for an empty secret, so that a comparing write or a network caller's
    // empty secret cannot remove a stored one.
    if (t_comparing || platform::net::isCallerSecret(name, secret))
        return true;
    if (secret.isEmpty()) {
        // Nothing given here: what is kept stays, unless the operator left
        // the secret of this very destination empty.
        if (held || !secrets.contains(name))
            return true;
        const QString kept = secrets.destinationOf(name);
        // keptSecret gives an empty text when the destination differs, and the next save hands
        // that empty text back here. Without this test that save would delete a secret still kept
        // for its first address.
        if (kept.isEmpty() || sameSecretDestination(kept, address))
            secrets.remove(name);
        return true;
    }
    QString error;
    if (secrets.writeFor(name, secret.toUtf8(), platform::secrets::destinationText(address), &error))
        return true;
    qWarning().noquote() << QStringLiteral("preset: the secret store did not take %1 (%2); the preset is "
                                           "written without it")
                                .arg(name, error);
    return false;
}

QString keptSecret(const platform::secrets::SecretStore& secrets, const QString& name, const QString& address,
                   bool held, const QString& whose, const QString& what)
{
    const QString secret = keptSecret(secrets, name);
    if (secret.isEmpty())
        return secret;
    const QString kept = secrets.destinationOf(name);
    if (!kept.isEmpty()) {
        // From here a known destination alone decides; held and the network flag count only for a
        // secret kept without one.
        if (sameSecretDestination(kept, address))
            return secret;
        qWarning().noquote() << QStringLiteral("preset: %1 opens without its stored %2: it was kept for another "
                                               "destination than the file names")
                                    .arg(whose, what);
        return QString();
    }
    if (!t_networkCaller && !held)
        return secret;
    qWarning().noquote() << QStringLiteral("preset: %1 opens without its stored %2: it was kept before secrets "
                                           "kept their destination, and %3")
                                .arg(whose, what,
                                     t_networkCaller ? QStringLiteral("a caller on the network opens the file")
                                                     : QStringLiteral("a caller on the network gave its address"));
    return QString();
}

QString keptSecret(const platform::secrets::SecretStore& secrets, const QString& name)
{
    return QString::fromUtf8(secrets.read(name));
}

NetworkCallerRead::NetworkCallerRead(bool on) : before_(t_networkCaller)
{
    // An inner guard made with false cannot lift an outer one: true outside and false inside stays
    // true. Each guard restores what it found, so guards must end in reverse order on the thread
    // that made them.
    t_networkCaller = before_ || on;
}

NetworkCallerRead::~NetworkCallerRead()
{
    t_networkCaller = before_;
}

bool readForNetworkCaller()
{
    return t_networkCaller;
}

} // namespace tolv::preset
