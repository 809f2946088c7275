#include "api/gate/httpreply.h"

#include "api/gate/apiquery.h"
#include "api/gate/networkshares.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QObject>
#include <QtCore/QThread>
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

QHostAddress ReplyBudget::holderOf(const QHostAddress& address)
{
    const QHostAddress plain = plainAddress(address);
    return plain.isLoopback() ? plain : clientNetwork(plain);
}

qint64 ReplyBudget::fairShareAmong(qint64 holders) const
{
    return std::min(share(), (cap_ - share()) / std::max<qint64>(1, holders));
}

qint64 ReplyBudget::fairShare(const QHostAddress& holder) const
{
    QMutexLocker lock(&mutex_);
    if (holderOf(holder).isLoopback())
        return cap_;
    return fairShareAmong(holdersOffLoopback_ + (usedBy(holder) > 0 ? 0 : 1));
}

bool ReplyBudget::fits(const QHostAddress& holder, qint64 bytes, bool oneWhole) const
{
    QMutexLocker lock(&mutex_);
    if (used_ + bytes > cap_)
        return false;
    if (holderOf(holder).isLoopback())
        return true;
    return usedOffLoopback_ + bytes <= cap_ - share() && usedBy(holder) + bytes <= allowance(holder, bytes, oneWhole);
}

qint64 ReplyBudget::allowance(const QHostAddress& holder, qint64 bytes, bool oneWhole) const
{
    QMutexLocker lock(&mutex_);
    const qint64 fair = fairShare(holder);
    // An address that holds nothing gets one whole document, however many
    // hold theirs: its share of many may be smaller than one.
    if (oneWhole && usedBy(holder) == 0)
        return std::max(fair, std::min(bytes, share()));
    return fair;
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

bool ReplyBudget::makeRoom(const QHostAddress& holder, qint64 bytes, bool oneWhole)
{
    QMutexLocker lock(&mutex_);
    if (fits(holder, bytes, oneWhole))
        return true;
    // Only an address that holds at most half its share takes room from
    // others: one whose answer was just dropped for another does not take
    // it back at once, and the devices beyond their shares do not drop one
    // another's answers in turn.
    const QHostAddress key = holderOf(holder);
    const qint64 fair = fairShare(key);
    if (key.isLoopback() || usedBy(key) > fair / 2 || usedBy(key) + bytes > allowance(key, bytes, oneWhole))
        return false;
    // Each drop gives back at least one answer's hold; a newcomer needs a
    // few at most, and the count keeps one answer's look at the rest short.
    constexpr int kMostDrops = 256;
    QList<QHostAddress> skipped;
    int dropped = 0;
    QHash<QHostAddress, int> droppedOf;
    while (!fits(key, bytes, oneWhole) && dropped < kMostDrops) {
        // The shares as they are with the asker counted among the holders.
        const QHostAddress largest = largestBeyond(fairShare(key), key, skipped);
        if (largest.isNull())
            break;
        bool reclaimed = false;
        // A copy: a reclaimer may add or remove reclaimers. Only the servers
        // of this thread drop answers here: another thread's connections are
        // its own to close.
        const auto reclaimers = reclaimers_;
        for (const auto& [id, reclaimer] : reclaimers) {
            const QThread* thread = reclaimer.context ? reclaimer.context->thread() : reclaimer.thread;
            if (thread == QThread::currentThread() && reclaimer.reclaim(largest)) {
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
            << QStringLiteral("dropped %1 %4 of %2, which held more than its fair share of what the "
                              "%4 of all connections may hold, to make room for %3")
                   .arg(it.value())
                   .arg(it.key().toString(), key.toString(), heldName_);
    }
    return fits(key, bytes, oneWhole);
}

bool ReplyBudget::change(const QHostAddress& holder, qint64 delta)
{
    QMutexLocker lock(&mutex_);
    if (delta > 0 && !fits(holder, delta))
        return false;
    charge(holder, delta);
    return true;
}

void ReplyBudget::charge(const QHostAddress& holder, qint64 delta)
{
    QMutexLocker lock(&mutex_);
    if (delta == 0)
        return;
    const QHostAddress key = holderOf(holder);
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

quint64 ReplyBudget::addReclaimer(Reclaimer reclaimer, const QObject* context)
{
    QMutexLocker lock(&mutex_);
    const quint64 id = nextReclaimer_++;
    reclaimers_.append({id, Lent{std::move(reclaimer), QThread::currentThread(), context}});
    return id;
}

void ReplyBudget::removeReclaimer(quint64 id)
{
    QMutexLocker lock(&mutex_);
    reclaimers_.removeIf([id](const auto& entry) { return entry.first == id; });
}

ReplyBudget::SharedHold::SharedHold(SharedHold&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr))
    , id_(std::exchange(other.id_, 0))
{
}

ReplyBudget::SharedHold& ReplyBudget::SharedHold::operator=(SharedHold&& other) noexcept
{
    if (this != &other) {
        reset();
        budget_ = std::exchange(other.budget_, nullptr);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

ReplyBudget::SharedHold::~SharedHold()
{
    reset();
}

void ReplyBudget::SharedHold::reset()
{
    if (budget_)
        std::exchange(budget_, nullptr)->release(std::exchange(id_, 0));
}

qint64 ReplyBudget::SharedHold::part() const
{
    return budget_ ? budget_->partOf(id_) : 0;
}

ReplyBudget::SharedHold ReplyBudget::holdShared(const QHostAddress& holder, const QByteArray& body)
{
    QMutexLocker lock(&mutex_);
    SharedHold hold;
    if (body.isEmpty())
        return hold;
    const QHostAddress key = holderOf(holder);
    SharedBody& shared = sharedBodies_[body.constData()];
    shared.size = body.size();
    ++shared.holds;
    ++shared.holdsOf[key];
    spread(shared);
    hold.budget_ = this;
    hold.id_ = nextHold_++;
    holds_.insert(hold.id_, Hold{body.constData(), key});
    return hold;
}

qint64 ReplyBudget::sharedPart(const QByteArray& body) const
{
    QMutexLocker lock(&mutex_);
    const auto it = sharedBodies_.constFind(body.constData());
    const int holds = it == sharedBodies_.cend() ? 0 : it->holds;
    return body.size() / (holds + 1);
}

void ReplyBudget::release(quint64 id)
{
    QMutexLocker lock(&mutex_);
    const auto hold = holds_.constFind(id);
    if (hold == holds_.cend())
        return;
    const auto it = sharedBodies_.find(hold->body);
    const QHostAddress holder = hold->holder;
    holds_.erase(hold);
    if (it == sharedBodies_.end())
        return;
    SharedBody& shared = *it;
    --shared.holds;
    if (--shared.holdsOf[holder] == 0) {
        shared.holdsOf.remove(holder);
        charge(holder, -shared.charged.take(holder));
    }
    if (shared.holds == 0)
        sharedBodies_.erase(it);
    else
        spread(shared);
}

qint64 ReplyBudget::partOf(quint64 id) const
{
    QMutexLocker lock(&mutex_);
    const auto hold = holds_.constFind(id);
    if (hold == holds_.cend())
        return 0;
    const SharedBody& shared = sharedBodies_.value(hold->body);
    return shared.holds > 0 ? shared.size / shared.holds : 0;
}

void ReplyBudget::spread(SharedBody& shared)
{
    // The parts add up to the size: the remainder of the division goes to
    // the addresses in turn, a byte each.
    const qint64 each = shared.size / shared.holds;
    qint64 rest = shared.size - each * shared.holds;
    for (auto it = shared.holdsOf.cbegin(); it != shared.holdsOf.cend(); ++it) {
        qint64 part = each * it.value();
        const qint64 extra = std::min<qint64>(rest, it.value());
        part += extra;
        rest -= extra;
        qint64& charged = shared.charged[it.key()];
        charge(it.key(), part - charged);
        charged = part;
    }
}

qint64 ReplyBudget::usedBy(const QHostAddress& holder) const
{
    QMutexLocker lock(&mutex_);
    return held_.value(holderOf(holder));
}

QByteArray responseHead(const QHttpServerRequest& request, const QHttpServerResponse& response)
{
    HeadCollector collector;
    response.write(ResponderMaker::makeResponder(request, &collector));
    return collector.head;
}

} // namespace tolv
