#include "platform/net/networkparts.h"

#include "platform/net/clientnetwork.h"

#include <QtCore/QThread>
#include <QtNetwork/QHostAddress>

#include <algorithm>
#include <atomic>

namespace tolv::platform::net {

namespace {

thread_local QString t_network;
std::atomic<std::chrono::steady_clock::duration (*)()> g_now{nullptr};

struct Production {
    std::function<QByteArray()> text;
    Qt::HANDLE thread = nullptr;
};

Production& production()
{
    static Production kept;
    return kept;
}

// The text as an XML attribute or element writes it.
QByteArray escaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

} // namespace

QString callerNetwork(const QString& peer)
{
    const QHostAddress address(peer.trimmed());
    if (address.isNull())
        return QString();
    return clientNetwork(address).toString();
}

bool NetworkParts::mayTake(const QString& network, qint64 amount) const
{
    return of(network) + amount <= part_ && total_ + amount <= whole_;
}

bool NetworkParts::partFull(const QString& network, qint64 amount) const
{
    return of(network) + amount > part_;
}

void NetworkParts::take(const QString& network, qint64 amount)
{
    if (amount <= 0)
        return;
    held_[network] += amount;
    total_ += amount;
}

void NetworkParts::giveBack(const QString& network, qint64 amount)
{
    const auto it = held_.find(network);
    if (it == held_.end() || amount <= 0)
        return;
    const qint64 given = std::min(amount, *it);
    *it -= given;
    total_ -= given;
    if (*it <= 0)
        held_.erase(it);
}

void NetworkParts::clear()
{
    held_.clear();
    total_ = 0;
}

void NetworkParts::setBounds(qint64 part, qint64 whole)
{
    part_ = part;
    whole_ = whole;
}

CallerOnThisThread::CallerOnThisThread(const QString& peer) : before_(t_network)
{
    t_network = callerNetwork(peer);
}

CallerOnThisThread::~CallerOnThisThread()
{
    t_network = before_;
}

QString callerNetworkOnThisThread()
{
    return t_network;
}

void setProductionText(std::function<QByteArray()> text)
{
    Production& kept = production();
    kept.thread = text ? QThread::currentThreadId() : nullptr;
    kept.text = std::move(text);
}

QList<bool> productionNames(const QList<QString>& texts)
{
    QList<bool> named(texts.size(), true);
    const Production& kept = production();
    if (!kept.text || kept.thread != QThread::currentThreadId() || texts.isEmpty())
        return named;
    const QByteArray whole = kept.text();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString& text = texts.at(i);
        if (text.isEmpty())
            continue;
        named[i] = whole.contains(text.toUtf8()) || whole.contains(escaped(text));
    }
    return named;
}

QList<QString> notNamedAnyMore(QMutexLocker<QMutex>& lock, const QList<std::pair<QString, QString>>& candidates)
{
    QList<QString> texts;
    texts.reserve(candidates.size());
    for (const auto& candidate : candidates)
        texts.append(candidate.second);
    lock.unlock();
    const QList<bool> named = productionNames(texts);
    lock.relock();
    QList<QString> gone;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        if (!named.at(i))
            gone.append(candidates.at(i).first);
    }
    return gone;
}

std::chrono::steady_clock::duration callerNotesNow()
{
    const auto now = g_now.load();
    return now ? now() : std::chrono::steady_clock::now().time_since_epoch();
}

void setCallerNotesClockForTests(std::chrono::steady_clock::duration (*now)())
{
    g_now.store(now);
}

bool SweepPace::due(const QString& which)
{
    const auto now = callerNotesNow();
    const auto last = last_.constFind(which);
    if (last != last_.constEnd() && now - *last < std::chrono::seconds(1))
        return false;
    last_.insert(which, now);
    return true;
}

} // namespace tolv::platform::net
