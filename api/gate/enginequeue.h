#pragma once
// tolv::EngineQueue: how a whole, admitted call of the API servers reaches
// the engine. The servers' connections live on the network thread
// (api/gate/networkthread.h); what a call needs of the engine (a function
// run, a page made, a tally read) is posted here as work, and the queue
// runs it on the GUI thread, where the engine lives, in passes of the GUI
// thread's event loop: at most kPassMs of work or kWeightPerPass calls of
// work a pass, so that the frame clock and the windows come between
// however many callers wait. The work of callers on this computer goes
// first; that of callers on the network after it, in turns of at most
// kWeightPerTurn calls per caller (an IPv4 address, an IPv6 /64: the
// holder), the callers in turn, so that one looping caller does not take
// every pass from a second. A piece of work sends its own answer back to
// the thread it came from.
//
// The queue keeps the order of each caller's work; the servers keep the
// order of each connection's calls by posting its next only once the one
// before was answered.
//
// Threads: lives on the thread of its owner (the GUI thread); post may be
// called on any thread, every other member on the owner's.

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtNetwork/QHostAddress>

#include <deque>
#include <functional>
#include <memory>

namespace tolv {

class Clock;
class Engine;

class EngineQueue : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kPassMs = 10;
    static constexpr int kWeightPerPass = 256;
    static constexpr int kWeightPerTurn = 32;

    // Passes are timed on clock (a steady one when none is given).
    explicit EngineQueue(std::shared_ptr<Clock> clock = {}, QObject* parent = nullptr);
    ~EngineQueue() override;

    // The engine's queue, which all its servers share (made on first use, a
    // child of the engine, timed on its clock).
    static EngineQueue& of(Engine& engine);

    // Runs work on the queue's thread in its turn: in this computer's order
    // for a caller on this computer (thisComputer), in the turns of holder
    // for one on the network; weight is the calls it makes. Any thread.
    void post(bool thisComputer, const QHostAddress& holder, std::function<void()> work, int weight = 1);

    // Pieces of work waiting (tests, benchmarks). Any thread.
    int waiting() const;

private:
    struct Work {
        std::function<void()> run;
        int weight = 1;
    };
    void runPass();
    // Takes the next piece of work in turn, within room calls of the pass;
    // false when none waits or the next does not fit.
    bool next(Work* work, int room);

    std::shared_ptr<Clock> clock_;
    mutable QMutex mutex_;
    std::deque<Work> local_;
    QHash<QHostAddress, std::deque<Work>> byHolder_;
    std::deque<QHostAddress> holders_; // the holders with work, in the order of their turns
    QHostAddress turnOf_;              // the holder whose turn runs now
    int turnLeft_ = 0;                 // calls left in its turn
    int count_ = 0;
    bool scheduled_ = false;
};

} // namespace tolv
