#include "api/httpreply.h"

#include "api/apiquery.h"

#include <QtCore/QLoggingCategory>
#include <QtHttpServer/QAbstractHttpServer>
#include <QtHttpServer/QHttpServerResponder>
#include <QtHttpServer/QHttpServerResponse>
#include <QtNetwork/QTcpSocket>

namespace tolv {

namespace {

Q_LOGGING_CATEGORY(lcBudget, "tolv.api.budget")

// A device in the place of the connection: keeps the bytes up to the end of
// the head and passes over the body's bytes without copying them. A
// response writes only to a connected socket.
class HeadCollector final : public QTcpSocket {
public:
    HeadCollector()
    {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        setSocketState(QAbstractSocket::ConnectedState);
    }
    ~HeadCollector() override { setSocketState(QAbstractSocket::UnconnectedState); }

    QByteArray head;

protected:
    qint64 writeData(const char* data, qint64 size) override
    {
        if (!complete_) {
            head.append(data, size);
            const qsizetype end = head.indexOf("\r\n\r\n");
            if (end >= 0) {
                head.truncate(end + 4);
                complete_ = true;
            }
        }
        return size;
    }
    qint64 readData(char*, qint64) override { return -1; }

private:
    bool complete_ = false;
};

// A QHttpServerResponse writes itself only through a responder, which only
// the server's classes may make.
struct ResponderMaker : QAbstractHttpServer {
    using QAbstractHttpServer::makeResponder;
};

} // namespace

std::shared_ptr<ReplyBudget> ReplyBudget::shared()
{
    static const std::shared_ptr<ReplyBudget> budget = std::make_shared<ReplyBudget>(kSharedCap);
    return budget;
}

qint64 ReplyBudget::fairShareAmong(qint64 holders) const
{
    return std::min(share(), (cap_ - share()) / std::max<qint64>(1, holders));
}

qint64 ReplyBudget::fairShare(const QHostAddress& holder) const
{
    if (plainAddress(holder).isLoopback())
        return cap_;
    return fairShareAmong(holdersOffLoopback_ + (usedBy(holder) > 0 ? 0 : 1));
}

bool ReplyBudget::fits(const QHostAddress& holder, qint64 bytes) const
{
    if (used_ + bytes > cap_)
        return false;
    if (plainAddress(holder).isLoopback())
        return true;
    return usedOffLoopback_ + bytes <= cap_ - share() && usedBy(holder) + bytes <= fairShare(holder);
}

QHostAddress ReplyBudget::largestBeyond(qint64 most, const QHostAddress& holder,
                                        const QList<QHostAddress>& skipped) const
{
    QHostAddress largest;
    qint64 bytes = most;
    for (auto it = held_.cbegin(); it != held_.cend(); ++it) {
        if (it.value() > bytes && !it.key().isLoopback() && it.key() != holder && !skipped.contains(it.key())) {
            largest = it.key();
            bytes = it.value();
        }
    }
    return largest;
}

bool ReplyBudget::makeRoom(const QHostAddress& holder, qint64 bytes)
{
    if (fits(holder, bytes))
        return true;
    // Only an address that holds at most half its share takes room from
    // others: one whose answer was just dropped for another does not take
    // it back at once, and the devices beyond their shares do not drop one
    // another's answers in turn.
    const QHostAddress key = plainAddress(holder);
    const qint64 fair = fairShare(key);
    if (key.isLoopback() || usedBy(key) > fair / 2 || usedBy(key) + bytes > fair)
        return false;
    // Each drop gives back at least one answer's hold; a newcomer needs a
    // few at most, and the count keeps one answer's look at the rest short.
    constexpr int kMostDrops = 256;
    QList<QHostAddress> skipped;
    int dropped = 0;
    QHash<QHostAddress, int> droppedOf;
    while (!fits(key, bytes) && dropped < kMostDrops) {
        // The shares as they are with the asker counted among the holders.
        const QHostAddress largest = largestBeyond(fairShare(key), key, skipped);
        if (largest.isNull())
            break;
        bool reclaimed = false;
        // A copy: a reclaimer may add or remove reclaimers.
        const auto reclaimers = reclaimers_;
        for (const auto& [id, reclaim] : reclaimers) {
            if (reclaim(largest)) {
                reclaimed = true;
                break;
            }
        }
        if (!reclaimed) {
            skipped.append(largest);
            continue;
        }
        ++dropped;
        ++droppedOf[largest];
    }
    // Logged once a minute per address whose answers were dropped.
    if (!logClock_.isValid())
        logClock_.start();
    for (auto it = droppedOf.cbegin(); it != droppedOf.cend(); ++it) {
        const auto logged = dropLogged_.constFind(it.key());
        if (logged != dropLogged_.cend() && logClock_.elapsed() - *logged < kDropLogIntervalMs)
            continue;
        if (dropLogged_.size() >= 4096)
            dropLogged_.clear();
        dropLogged_.insert(it.key(), logClock_.elapsed());
        qCInfo(lcBudget).noquote()
            << QStringLiteral("dropped %1 answers of %2, which held more than its fair share of what the "
                              "answers of all connections may hold, to make room for %3")
                   .arg(it.value())
                   .arg(it.key().toString(), key.toString());
    }
    return fits(key, bytes);
}

bool ReplyBudget::change(const QHostAddress& holder, qint64 delta)
{
    if (delta > 0 && !fits(holder, delta))
        return false;
    charge(holder, delta);
    return true;
}

void ReplyBudget::charge(const QHostAddress& holder, qint64 delta)
{
    if (delta == 0)
        return;
    const QHostAddress key = plainAddress(holder);
    qint64& held = held_[key];
    const bool wasHolding = held > 0;
    // Nothing gives back more than it holds.
    delta = std::max(delta, -held);
    held += delta;
    used_ += delta;
    if (!key.isLoopback()) {
        usedOffLoopback_ += delta;
        holdersOffLoopback_ += int(held > 0) - int(wasHolding);
    }
    if (held == 0)
        held_.remove(key);
}

quint64 ReplyBudget::addReclaimer(Reclaimer reclaimer)
{
    const quint64 id = nextReclaimer_++;
    reclaimers_.append({id, std::move(reclaimer)});
    return id;
}

void ReplyBudget::removeReclaimer(quint64 id)
{
    reclaimers_.removeIf([id](const auto& entry) { return entry.first == id; });
}

qint64 ReplyBudget::usedBy(const QHostAddress& holder) const
{
    return held_.value(plainAddress(holder));
}

QByteArray responseHead(const QHttpServerRequest& request, const QHttpServerResponse& response)
{
    HeadCollector collector;
    response.write(ResponderMaker::makeResponder(request, &collector));
    return collector.head;
}

} // namespace tolv
