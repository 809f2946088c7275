/*
 * Remembers, by name and as a keyed hash, which secrets callers on the network gave, and judges
 * whether a stored secret may go along when an address changes. noteCallerSecret fills one table
 * shared by the whole process, under its mutex and within a limit for each network;
 * isOperatorSecret and isCallerSecret compare against it. When room runs out, a sweep drops notes
 * whose holders are gone before a call is refused. withCredentials carries a login over to an
 * edited address, and mayMoveSecrets lets secrets follow only to the same destination or when none
 * is the operator's.
 */
#include "callers/secretdestination.h"

#include "platform/net/hostlookup.h"
#include "platform/net/networkparts.h"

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

struct CallerNote {
    QByteArray mark; // keyed hash of the secret
    QString network; // whose part it takes
    QString holder;  // what the production names while it is in force
};

// The count parts keeps for a network must equal the number of notes carrying that network: each
// insert goes with a take, each erase with a giveBack, all under mutex.
struct CallerSecrets {
    QMutex mutex;
    QHash<QString, CallerNote> notes; // by name
    NetworkParts parts{kCallerSecretsPerNetwork, kMostCallerSecrets};
    QByteArray key;
    SweepPace swept; // each network's, and "*" for all
};

CallerSecrets& callerSecrets()
{
    static CallerSecrets kept;
    return kept;
}

// The notes of network (all, once the whole is full) whose holders the
// production no longer names go, at most once a second for each. Called
// with the lock held; the production's text is read without it (writing it
// asks whose secrets are whose), on its own thread only.
void sweep(CallerSecrets& kept, QMutexLocker<QMutex>& lock, const QString& network)
{
    // Below its own part, the network was stopped by the whole being full, so notes of all
    // networks are looked through; otherwise only its own can make room.
    const bool all = kept.parts.of(network) < kept.parts.part();
    if (!kept.swept.due(all ? QStringLiteral("*") : network))
        return;
    QList<std::pair<QString, QString>> held;
    for (auto it = kept.notes.cbegin(); it != kept.notes.cend(); ++it) {
        // A note without a holder is never swept; it stays until it is replaced or forgotten by
        // name.
        if (!it->holder.isEmpty() && (all || it->network == network))
            held.append({it.key(), it->holder});
    }
    // The lock is let go in here, so other threads may change the notes: iterators from before the
    // call are invalid, which is why the loop below finds each name again.
    const QList<QString> gone = notNamedAnyMore(lock, held);
    QHash<QString, QString> holders;
    for (const auto& [name, holder] : std::as_const(held))
        holders.insert(name, holder);
    for (const QString& name : gone) {
        const auto it = kept.notes.find(name);
        // Given again meanwhile for another holder: in force as given then.
        if (it == kept.notes.end() || it->holder != holders.value(name))
            continue;
        kept.parts.giveBack(it->network);
        kept.notes.erase(it);
    }
}

// The keyed hash of a secret, with a random key of this process: what is
// kept tells nothing of the secret outside it. Called under the lock.
QByteArray markOf(CallerSecrets& kept, const QString& secret)
{
    if (kept.key.isEmpty()) {
        kept.key.resize(32);
        // Fills the 32 bytes as 8 quint32 values. The key is made once and must then stay, or no
        // mark already kept would match its secret again.
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(kept.key.data()), kept.key.size() / 4);
    }
    return QMessageAuthenticationCode::hash(secret.toUtf8(), kept.key, QCryptographicHash::Sha256);
}

} // namespace

bool sameDestination(const QUrl& before, const QUrl& after)
{
    // An address that can't be read or has no host counts as a different destination, so the doubt
    // goes against moving a secret.
    if (!before.isValid() || !after.isValid() || before.host().isEmpty() || after.host().isEmpty())
        return false;
    const QString scheme = before.scheme().toLower();
    if (scheme != after.scheme().toLower())
        return false;
    const int port = schemePort(scheme);
    return sameHost(before.host(), after.host()) && before.port(port) == after.port(port);
}

bool noteCallerSecret(const QString& name, const QString& secret, const QString& holder)
{
    const QString network = callerNetworkOnThisThread();
    CallerSecrets& kept = callerSecrets();
    QMutexLocker lock(&kept.mutex);
    const auto found = kept.notes.find(name);
    // Replacing a note of the same network takes no further place, so it succeeds even when that
    // network's part is full.
    if (found != kept.notes.end() && found->network == network) {
        found->mark = markOf(kept, secret);
        found->holder = holder;
        return true;
    }
    if (!kept.parts.mayTake(network)) {
        sweep(kept, lock, network);
        if (!kept.parts.mayTake(network))
            return false;
    }
    // A name another network gave before is this one's now.
    const auto again = kept.notes.find(name);
    // Looked up anew because the sweep may have let the lock go. The old place is given back to
    // the network that held it before this one takes its own.
    if (again != kept.notes.end())
        kept.parts.giveBack(again->network);
    kept.parts.take(network);
    kept.notes.insert(name, CallerNote{markOf(kept, secret), network, holder});
    return true;
}

bool mayNoteCallerSecrets(const QList<QString>& names)
{
    const QString network = callerNetworkOnThisThread();
    CallerSecrets& kept = callerSecrets();
    QMutexLocker lock(&kept.mutex);
    // Counts the names that would need a new place: of three names, one already noted for this
    // network, two are asked for. It runs again after the sweep, which may have removed notes.
    // Nothing is reserved, so noteCallerSecret can still refuse later.
    const auto fresh = [&] {
        qint64 count = 0;
        for (const QString& name : names) {
            const auto found = kept.notes.constFind(name);
            count += found == kept.notes.constEnd() || found->network != network ? 1 : 0;
        }
        return count;
    };
    if (kept.parts.mayTake(network, fresh()))
        return true;
    sweep(kept, lock, network);
    return kept.parts.mayTake(network, fresh());
}

QString callerSecretsFullMessage()
{
    return QStringLiteral("A caller on the network keeps at most %1 secrets of its own (keys, passwords, "
                          "passphrases) in the production, and this one's device keeps as many: remove some of "
                          "its inputs or data sources, or give it from this computer or with an API password.")
        .arg(kCallerSecretsPerNetwork);
}

void forgetCallerSecret(const QString& name)
{
    CallerSecrets& kept = callerSecrets();
    QMutexLocker lock(&kept.mutex);
    const auto found = kept.notes.find(name);
    if (found == kept.notes.end())
        return;
    kept.parts.giveBack(found->network);
    kept.notes.erase(found);
}

bool isOperatorSecret(const QString& name, const QString& secret)
{
    if (secret.isEmpty())
        return false;
    CallerSecrets& kept = callerSecrets();
    QMutexLocker lock(&kept.mutex);
    const auto found = kept.notes.constFind(name);
    // A name without a note counts as the operator's, and so does a noted name whose secret has
    // changed since. Only the very secret a caller gave is left out.
    return found == kept.notes.constEnd() || found->mark != markOf(kept, secret);
}

bool isCallerSecret(const QString& name, const QString& secret)
{
    CallerSecrets& kept = callerSecrets();
    QMutexLocker lock(&kept.mutex);
    const auto found = kept.notes.constFind(name);
    return found != kept.notes.constEnd() && found->mark == markOf(kept, secret);
}

int callerSecretsNoted()
{
    CallerSecrets& kept = callerSecrets();
    QMutexLocker lock(&kept.mutex);
    return int(kept.notes.size());
}

int callerSecretsNotedFor(const QString& network)
{
    CallerSecrets& kept = callerSecrets();
    QMutexLocker lock(&kept.mutex);
    return int(kept.parts.of(network));
}

void forgetCallerSecretsForTests()
{
    CallerSecrets& kept = callerSecrets();
    QMutexLocker lock(&kept.mutex);
    kept.notes.clear();
    kept.parts.clear();
    kept.swept.clear();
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
    // The old password goes along only if the new address has none and names the same user or no
    // user: u:p@a edited to u@b gives u:p@b, while v@b stays as it is. Hosts are not compared
    // here; that judgement is mayMoveSecrets's.
    if (!old.password().isEmpty() && next.password().isEmpty()
        && (next.userName().isEmpty() || next.userName() == old.userName())) {
        next.setUserInfo(old.userInfo(QUrl::FullyEncoded), QUrl::TolerantMode);
        taken = true;
    }
    const QString item = QStringLiteral("passphrase");
    const QUrlQuery oldQuery(old);
    QUrlQuery query(next);
    if (oldQuery.hasQueryItem(item) && !query.hasQueryItem(item)) {
        // Decoded, then encoded whole, so that a passphrase a&b is written a%26b and does not
        // split the query in two.
        query.addQueryItem(item,
                           QString::fromUtf8(QUrl::toPercentEncoding(oldQuery.queryItemValue(item, QUrl::FullyDecoded))));
        next.setQuery(query);
        taken = true;
    }
    if (kept)
        *kept = taken;
    // With nothing taken over, the text goes back exactly as written, not trimmed or encoded anew.
    return taken ? next.toString(QUrl::FullyEncoded) : after;
}

bool mayMoveSecrets(const QUrl& before, const QUrl& after, const QList<KeptSecret>& secrets)
{
    // An empty new address leads nowhere, so no secret can leave with it.
    if (after.isEmpty() || sameDestination(before, after))
        return true;
    // One operator's secret is enough to refuse; empty secrets never block the move.
    for (const KeptSecret& secret : secrets) {
        if (isOperatorSecret(secret.first, secret.second))
            return false;
    }
    return true;
}

} // namespace tolv::platform::net
