#pragma once
// tolv::platform::net::NetworkParts: a bounded place that callers on the
// network share (notes, files, inputs, bytes), counted per network
// (callerNetwork: an IPv4 address, an IPv6 /64) so that each network takes
// at most its own part and all of them together at most the whole. A
// network whose part is full, or a newcomer when the whole is full, is
// refused what would grow it; nothing is taken from another network, and
// what this computer's callers do is never counted here.
// A device with many addresses of its own can still take one part for each
// address (or /64): only the whole bounds such a flood.
//
// And the caller whose call runs on a thread now (CallerOnThisThread), for
// the bookkeeping deep inside a call that counts what it keeps by network
// without the call in hand (the engine's dispatch names it for each call of
// a caller on the network without the API password).
//
// Threads: NetworkParts is a plain value, one thread at a time (its owner
// locks it); the caller of a thread is that thread's own.

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QString>

#include <chrono>
#include <functional>
#include <utility>

namespace tolv::platform::net {

// The network a caller's address (FunctionCall::peer) is counted as: the
// text of its clientNetwork; empty for no address (a caller inside the
// program) and for text that is no address.
QString callerNetwork(const QString& peer);

class NetworkParts {
public:
    // part: what one network may hold; whole: what all may hold together.
    NetworkParts(qint64 part, qint64 whole) : part_(part), whole_(whole) {}

    // Whether network may take amount more: within its part and the whole
    // (callers without an address count as one network, the empty one).
    bool mayTake(const QString& network, qint64 amount = 1) const;
    void take(const QString& network, qint64 amount = 1);
    // Gives back amount (at most what the network holds).
    void giveBack(const QString& network, qint64 amount = 1);
    qint64 of(const QString& network) const { return held_.value(network); }
    qint64 total() const { return total_; }
    qint64 part() const { return part_; }
    qint64 whole() const { return whole_; }
    // Whether the network's own part would be passed (else, when mayTake
    // refuses, the whole is).
    bool partFull(const QString& network, qint64 amount = 1) const;
    void clear();
    void setBounds(qint64 part, qint64 whole);

private:
    QHash<QString, qint64> held_;
    qint64 total_ = 0;
    qint64 part_;
    qint64 whole_;
};

// While one lives on a thread, the calls made there are those of the
// caller at peer (a caller on the network without the API password); the
// one before comes back when it goes.
class CallerOnThisThread {
public:
    explicit CallerOnThisThread(const QString& peer);
    ~CallerOnThisThread();
    CallerOnThisThread(const CallerOnThisThread&) = delete;
    CallerOnThisThread& operator=(const CallerOnThisThread&) = delete;

private:
    QString before_;
};
// The network of the caller whose call runs on this thread (callerNetwork
// of its address); empty when none is named.
QString callerNetworkOnThisThread();

// What the production in force holds, as text (its preset's content): the
// notes kept of callers' secrets and addresses go once it names them no
// more. The program sets it for its production on the thread that makes
// its calls (the GUI thread), and it is read on that thread only; while none
// is set, or on another thread, nothing counts as gone.
void setProductionText(std::function<QByteArray()> text);
// For each of texts, whether the production in force may still name it
// (as written, or as XML writes it): true for all when it cannot tell.
QList<bool> productionNames(const QList<QString>& texts);
// Of candidates (a note's key, and the text the production names while the
// note is in force), the keys of those it names no more. The lock of the
// notes' table is let go while the production's text is read (writing it
// asks the tables whose secrets and addresses are whose) and held again.
QList<QString> notNamedAnyMore(QMutexLocker<QMutex>& lock, const QList<std::pair<QString, QString>>& candidates);

// The clock the notes' sweeps and ages are read from: steady time, or the
// one a test sets (null: the system's again).
std::chrono::steady_clock::duration callerNotesNow();
void setCallerNotesClockForTests(std::chrono::steady_clock::duration (*now)());
// Whether a sweep of the notes named `which` may run now: at most once a
// second for each, so that a caller refused over and over does not make
// the production be read each time. Keep one for each table, under its lock.
class SweepPace {
public:
    bool due(const QString& which);
    void clear() { last_.clear(); }

private:
    QHash<QString, std::chrono::steady_clock::duration> last_;
};

} // namespace tolv::platform::net
