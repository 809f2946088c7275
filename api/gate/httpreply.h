#pragma once
// What the HTTP servers' answers may hold, and the head of an answer.
//
// tolv::ReplyBudget: the bytes the answers of every connection hold in all,
// and what each client address holds of them. The connection gate
// (api/httpgate.h) charges each connection with what its answer holds (see
// HttpGate::answer) and refuses a new answer that does not fit; the TCP API
// (api/tcpserver.h) charges each connection with its unsent answers and
// reads no more of its requests while they would not fit. One budget
// serves every API server of the process (shared()); tests make their own
// with a small cap.
//
// The budget is shared fairly. Callers on this computer (loopback) are
// bound by the cap only. The addresses off it together hold at most the cap
// less a quarter, which stays for this computer's own programs; of that,
// each holds at most its fair share: the part divided by the addresses off
// this computer that hold some (itself counted), and never more than a
// quarter of the cap (fairShare()). So one device on the network whose
// answers it stops reading, or a few, cannot starve the others: an address
// that holds at most half its fair share, asks for no more than the rest of
// it and finds no room has answers of the address holding the most beyond
// its own share dropped until its answer fits (makeRoom). The servers that
// hold answers on the budget's account lend it the way to drop one
// (addReclaimer).
//
// A client address counts as its holder (holderOf): an IPv6 address as its
// whole /64, which one device picks addresses of at will, any other as
// itself, so that one device's many addresses hold one fair share.
//
// A body that answers share (the state document of one moment, which the
// readers that asked then hold together) is charged once, split among the
// answers that hold it (holdShared): each holds its size divided by the
// answers holding it, on its client address's account, and what it holds
// grows as the others let go. So a thousand readers of one document hold
// its size once, and one reader alone holds all of it.
//
// responseHead: the status line and header lines (with the blank line after
// them) that a QHttpServerResponse writes before its body, read without
// copying the body.
//
// Threads: a budget is shared by servers on several threads (the API
// servers' network thread, the call guest server's GUI thread): every
// member may be called on any thread. A reclaimer is asked only on the
// thread that lent it, so each server closes only its own connections;
// responseHead runs on the thread of the request.

#include <QtCore/QByteArray>
#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QRecursiveMutex>
#include <QtCore/QString>
#include <QtNetwork/QHostAddress>

#include <functional>
#include <memory>
#include <utility>

class QHttpServerRequest;
class QHttpServerResponse;
class QObject;
class QThread;

namespace tolv {

class ReplyBudget {
public:
    // The cap of the budget every server shares.
    static constexpr qint64 kSharedCap = 64 * 1024 * 1024;

    // held names what the budget holds in its log ("answers", "unread
    // lines").
    explicit ReplyBudget(qint64 cap, QString held = QStringLiteral("answers"))
        : cap_(cap)
        , heldName_(std::move(held))
    {
    }

    static std::shared_ptr<ReplyBudget> shared();

    ReplyBudget(const ReplyBudget&) = delete;
    ReplyBudget& operator=(const ReplyBudget&) = delete;

    // One answer's hold on a shared body (see above); it ends with the
    // object, which must go before its budget.
    class SharedHold {
    public:
        SharedHold() = default;
        SharedHold(SharedHold&& other) noexcept;
        SharedHold& operator=(SharedHold&& other) noexcept;
        ~SharedHold();
        bool holds() const { return budget_ != nullptr; }
        // What this answer holds of the body now.
        qint64 part() const;
        void reset();

    private:
        friend class ReplyBudget;
        ReplyBudget* budget_ = nullptr;
        quint64 id_ = 0;
    };
    // Holds body for an answer of the client address; a body with no bytes
    // is not held.
    SharedHold holdShared(const QHostAddress& holder, const QByteArray& body);
    // What one answer more that holds body would hold of it.
    qint64 sharedPart(const QByteArray& body) const;
    // The holds on shared bodies now.
    int sharedHolds() const
    {
        QMutexLocker lock(&mutex_);
        return int(holds_.size());
    }

    // Whether the client address may hold bytes more (see above); oneWhole:
    // they are one document that the readers of a moment share, which an
    // address that holds nothing may take whole (allowance).
    bool fits(const QHostAddress& holder, qint64 bytes, bool oneWhole = false) const;
    // Whether it fits, once answers of the addresses holding more than their
    // fair share were dropped to make room, when the client address holds at
    // most half its own and asks for no more than the rest (see above).
    // Answers of loopback callers are never dropped; a loopback caller finds
    // its room in the last quarter.
    bool makeRoom(const QHostAddress& holder, qint64 bytes, bool oneWhole = false);
    // Changes what the client address holds by delta bytes. A growth that
    // does not fit is refused (false, nothing changes); a shrinking always
    // succeeds.
    bool change(const QHostAddress& holder, qint64 delta);
    // Changes it without the check: for an answer that fits admitted before
    // its size was known (it may go past the bounds by that one answer).
    void charge(const QHostAddress& holder, qint64 delta);

    qint64 used() const
    {
        QMutexLocker lock(&mutex_);
        return used_;
    }
    qint64 usedBy(const QHostAddress& holder) const;
    qint64 cap() const { return cap_; }
    // The most one address off this computer may hold: a quarter of the cap.
    qint64 share() const { return cap_ / 4; }
    // What the client address may hold now (see above): for an address off
    // this computer, share() or its fair part of what those addresses may
    // hold together, whichever is less; the cap for a loopback caller.
    qint64 fairShare(const QHostAddress& holder) const;
    // What it may hold with an answer of bytes more: its fair share, or,
    // for a shared document (oneWhole) while it holds nothing, that
    // document whole up to share(), however many hold theirs.
    qint64 allowance(const QHostAddress& holder, qint64 bytes, bool oneWhole = false) const;
    // The holder a client address counts as: loopback and IPv4 addresses
    // (plain, IPv4 inside IPv6 too) as themselves, an IPv6 address as its /64.
    static QHostAddress holderOf(const QHostAddress& address);

    // A server that holds answers on the budget's account: drops one answer
    // (its connection) of the client address that holds some, the one that
    // holds the most, and answers true; false when it holds none of that
    // address's. Added reclaimers are asked in turn; remove one before it
    // goes.
    // (holder is as holderOf gives it: compare holderOf of each connection's
    // address with it.)
    // A reclaimer is asked on the thread its context lives on when asked
    // (its server's connections'), or without one on the thread that lent
    // it.
    using Reclaimer = std::function<bool(const QHostAddress& holder)>;
    quint64 addReclaimer(Reclaimer reclaimer, const QObject* context = nullptr);
    void removeReclaimer(quint64 id);

private:
    struct SharedBody {
        qint64 size = 0;
        int holds = 0;
        QHash<QHostAddress, int> holdsOf;    // the answers of each address that hold it
        QHash<QHostAddress, qint64> charged; // what each address holds of it
    };
    struct Hold {
        const char* body = nullptr;
        QHostAddress holder;
    };
    void release(quint64 hold);
    qint64 partOf(quint64 hold) const;
    // Charges each address that holds the body its part of it.
    void spread(SharedBody& body);

    // The address off this computer (not holder) that holds the most beyond
    // share, and is not in skipped; null when none does.
    QHostAddress largestBeyond(qint64 share, const QHostAddress& holder, const QList<QHostAddress>& skipped) const;
    // What an address off this computer may hold together with holders of
    // them (itself counted when it holds nothing yet).
    qint64 fairShareAmong(qint64 holders) const;

    qint64 cap_;
    QString heldName_;
    qint64 used_ = 0;
    qint64 usedOffLoopback_ = 0;
    qint64 holdersOffLoopback_ = 0;
    QHash<QHostAddress, qint64> held_;
    mutable QRecursiveMutex mutex_;
    quint64 nextReclaimer_ = 1;
    struct Lent {
        Reclaimer reclaim;
        QThread* thread = nullptr;
        const QObject* context = nullptr;
    };
    QList<std::pair<quint64, Lent>> reclaimers_;
    // The shared bodies held, by the address of their bytes (alive while
    // they are held), and the holds.
    QHash<const char*, SharedBody> sharedBodies_;
    QHash<quint64, Hold> holds_;
    quint64 nextHold_ = 1;
    // When answers of each address were last logged as dropped (on a clock
    // of the budget's own: only the log is paced by it).
    static constexpr qint64 kDropLogIntervalMs = 60000;
    QElapsedTimer logClock_;
    QHash<QHostAddress, qint64> dropLogged_;
};

QByteArray responseHead(const QHttpServerRequest& request, const QHttpServerResponse& response);

} // namespace tolv
