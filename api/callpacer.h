#pragma once
// tolv::CallPacer: paces the calls of untrusted callers
// (FunctionCall::untrustedPeer: callers on the network while the API has no
// password) that hold the GUI thread longer than a frame, or leave it work
// that does, so that a caller who repeats them (a loop of OpenPreset, of
// AddInput Browser) cannot keep the frame clock waiting: such calls run one
// at a time, each taking its kind's spacing from the next (kSpacingMs, or
// kInputSpacingMs after an input that leaves work behind: spacingOf),
// whoever of them asks, and one that comes sooner waits for its turn (on the roads that can hold a caller's answer
// back, the HTTP and TCP APIs, when it comes at most kMaxWaitMs before it)
// or is refused with refusedMessage(), which says when to come back.
//
// The turns go round the callers: a caller is an IPv4 address or an IPv6
// /64 (FunctionCall::peer; one device picks any address of its /64), and a
// caller refused a turn waits for one (until kClaimGraceMs past the time it
// was told), its place behind the callers waiting whose last turn was
// earlier, before those whose last turn was later. So a caller that loops
// takes its next turn only after every other caller that asked meanwhile
// had one: a second device's call is told to come back within a spacing
// and runs then.
//
// Which calls are heavy: a call's kind is its function (lower-cased) and,
// for AddInput, the kind word of its Value ("addinput:browser"; the words
// one kind goes by are that kind: "WebBrowser" is "addinput:browser"). Some
// kinds are paced by count, from the start: opening or making a production
// (OpenPreset, LastPreset, NewPreset), since what it costs depends on the
// file or on the production it replaces, and adding the inputs that leave
// the GUI thread work after the call returned (a page made and torn down,
// its first pictures: Browser and YouTube; a call's pages and
// connections: VideoCall; a presentation's slides: PowerPoint; a stream's
// connection: Stream), which the call's own time does not show. Such a
// call uses its turn unless it failed within a frame (the file is not
// there, the page's address is refused: it left nothing behind); one that
// itself took more than a frame takes a whole kSpacingMs. Any
// other kind becomes heavy once kStrikes of its untrusted
// calls, each within kHeavyMemoryMs of the one before, took more than
// kFrameMs of the GUI thread's processor time (what the call itself did and
// what its signals made the windows and services do, nested calls
// included), and stays so for kHeavyMemoryMs after the last such one. One
// such call alone may be work the program does once, for whichever call
// comes first (the first title reads the built-in templates: 9-15 ms of a
// fast machine, over a frame on a slower one), not what the kind costs; a
// kind that does cost more than a frame shows it again. Processor
// time, not the time that passed: a busy machine stretches a light call,
// and a light call (Cut) must never be held back for that. It is read
// from the pacer's beforeCall to its afterCall, both the first of the
// areas': the call itself and the other areas' beforeCall, no other work
// of the GUI thread (no call spins the event loop). An untrusted call that
// turns out heavy uses a turn too: one that ran before its kind was known
// heavy takes the next free turn's spacing, so that the strikes count as
// turns. A measured kind's call that turns out light gives its turn back,
// unless a turn was handed out after it. Calls of the windows, of callers
// on this computer and of callers with the password are never paced, nor
// measured.
//
// A road that can hold an answer back asks for the call's turn first
// (reserve), waits for it, and then runs the call in it (run). Every other
// road just dispatches: the call runs when its caller's turn is now, and
// is refused otherwise.
//
// Threads: an area; GUI thread only, with its engine.

#include "engine/area.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <functional>
#include <limits>
#include <vector>

namespace tolv {

class AreaContext;

class CallPacer final : public Area {
public:
    // A frame at 59.94 frames a second, in ms.
    static constexpr double kFrameMs = 1000.0 / 59.94;
    // The least time between two heavy calls of untrusted callers: with
    // each holding the frame clock once and using one spacing (the strikes
    // that make a kind heavy too), a caller looping on them holds it at
    // most twice in 20 s, so that one hold of something else besides still
    // keeps it within three.
    static constexpr qint64 kSpacingMs = 12000;
    // The least time after a call of a kind that leaves work behind (an
    // input added: a page, a call, a presentation, a stream) before the next
    // heavy call, when the call itself took at most a frame: what such an
    // input makes the GUI thread do afterwards (its page made in pieces
    // between the ticks, its first pictures) is spread over some ticks, no
    // one of them held long.
    static constexpr qint64 kInputSpacingMs = 1000;
    // The longest a road holds a call back for its turn: a call that comes
    // this close to its turn waits for it; one that comes sooner is
    // refused, told when to come back, so that a caller cannot queue a
    // turn each spacing by always waiting.
    static constexpr qint64 kMaxWaitMs = 3000;
    // How long a kind stays heavy after its last heavy call, how long a
    // heavy call is remembered for the next one, and a caller's last turn
    // for its place among the callers waiting.
    static constexpr qint64 kHeavyMemoryMs = 5 * 60 * 1000;
    // How long past the time it was told to come back a caller's turn
    // waits for it; then the turn goes to the next caller that asks.
    static constexpr qint64 kClaimGraceMs = kMaxWaitMs;
    // The calls over a frame that make a kind heavy.
    static constexpr int kStrikes = 2;
    // The kinds, and the callers, remembered. Past kMostKinds the kind
    // struck longest ago is forgotten; past kMostCallers the caller served
    // longest ago that waits for no turn (it stands first again when it
    // asks next, as it nearly does anyway). When every caller remembered
    // waits for a turn (thousands of networks asking at once), a new
    // caller's heavy call is refused as one that came too soon: the flood
    // pays, the callers waiting keep their places, and callers on this
    // computer or with the password are never paced.
    static constexpr qsizetype kMostKinds = 4096;
    static constexpr qsizetype kMostCallers = 4096;

    // The GUI thread's processor time, in ms.
    using CostClock = std::function<double()>;
    // The cost clock reads platform::sysinfo::threadCpuMs when none is given.
    explicit CallPacer(AreaContext& context, CostClock cost = {}, qint64 spacingMs = kSpacingMs);
    ~CallPacer() override;

    QString name() const override { return QStringLiteral("pacing"); }
    std::optional<FunctionResult> routeCall(const FunctionCall& call) override;
    void beforeCall(const FunctionCall& call) override;
    void afterCall(const FunctionCall& call, const FunctionResult& result, const QUuid& previewBefore,
                   const QUuid& programBefore) override;

    // A call's turn. ticket 0: no turn is needed (not paced: dispatch it
    // now) or, with refused, none was given within kMaxWaitMs (dispatch it
    // now: it is refused). Otherwise the call may run waitMs from now, in
    // its turn (run).
    struct Turn {
        quint64 ticket = 0;
        qint64 waitMs = 0;
        bool refused = false;
    };
    Turn reserve(const FunctionCall& call);
    // Dispatches the call in the turn reserve gave it (the ticket): it is
    // not refused for its pace.
    FunctionResult run(const FunctionCall& call, quint64 ticket);
    // A turn that will not be used (its caller went).
    void release(quint64 ticket);

    // The call's kind is heavy now.
    bool heavy(const FunctionCall& call) const;
    // "addinput:browser", "openpreset".
    static QString kindOf(const FunctionCall& call);
    // Whom the call's turn is counted for: its caller's IPv4 address, or
    // IPv6 /64 ("2001:db8:1:2::"); a peer that is no address as it is.
    static QString callerOf(const FunctionCall& call);
    // "Too many requests: over the network, calls that hold the programme
    // (opening or making a production, adding some kinds of input) run once
    // every 12 s. Try again in %1 s."
    // The spacing named is the kind's (spacingOf).
    QString refusedMessage(qint64 waitMs, const QString& kind = QString()) const;
    // The least time a call of the kind takes from the next heavy call:
    // kInputSpacingMs for the inputs that leave work behind, else the
    // pacer's spacing (kSpacingMs).
    qint64 spacingOf(const QString& kind) const;
    // The turns handed out and not used yet.
    int waitingTurns() const { return int(turns_.size()); }

private:
    bool heavyKind(const QString& kind, qint64 now) const;
    // When the caller's next turn is: the next free one, or as many
    // spacings later as callers wait before it (ahead).
    struct Place {
        qint64 due = 0;
        int ahead = 0;
    };
    Place placeOf(const QString& caller, qint64 now) const;
    // The caller asked for a turn and was refused: it waits for the one
    // due then (told to come back).
    void waitForTurn(const QString& caller, qint64 now, qint64 due, qint64 spacing);
    // The caller takes the turn due then; what its last turn was before.
    qint64 takeTurn(const QString& caller, qint64 due);
    // A turn given back: the caller's last turn is the one before, unless
    // it took another meanwhile.
    void giveTurnBack(const QString& caller, qint64 due, qint64 servedBefore);
    // Forgets the turns whose time passed long ago (their caller went
    // without releasing them), the kinds no longer heavy and the callers
    // neither waiting nor served within kHeavyMemoryMs.
    void forgetOld(qint64 now);
    // The callers are full and this one is not among them (forgetOld first).
    bool noPlaceFor(const QString& caller) const;

    AreaContext& context_;
    CostClock cost_;
    qint64 spacingMs_;
    // The earliest time the next heavy call may start (engine clock, ms).
    qint64 nextFree_ = 0;
    // A turn handed out: when it may run, and nextFree_ before and after it
    // was taken (to give it back).
    struct Reserved {
        qint64 due = 0;
        qint64 freeBefore = 0;
        qint64 freeAfter = 0;
        QString caller;
        qint64 servedBefore = 0; // the caller's last turn before this one
    };
    QHash<quint64, Reserved> turns_;
    quint64 lastTicket_ = 0;
    // The ticket of the call run now in its turn.
    quint64 running_ = 0;
    // The kinds (beyond those heavy from the start) of which calls took
    // more than a frame: how many, each within kHeavyMemoryMs of the one
    // before (at most kStrikes), and when the last did.
    struct Strikes {
        int count = 0;
        qint64 last = 0;
    };
    QHash<QString, Strikes> strikes_;
    // The callers (callerOf) that had a turn or wait for one: when their
    // last turn was, and, while they wait, in which order they began to
    // and until when.
    static constexpr qint64 kNever = std::numeric_limits<qint64>::min();
    struct Caller {
        qint64 servedAt = kNever;
        quint64 waitingSince = 0; // order of asking (lastWaiting_)
        qint64 waitsUntil = kNever;
        qint64 lastAsked = 0;
        qint64 spacing = 0; // what the turn it waits for takes (spacingOf)
        bool waiting(qint64 now) const { return waitsUntil >= now; }
    };
    QHash<QString, Caller> callers_;
    quint64 lastWaiting_ = 0;
    // One measure per untrusted call under way (a call may dispatch another).
    struct Measure {
        QString kind;
        QString caller;
        double costStart = 0.0;
        bool paced = false;        // it ran as a heavy kind, in a turn of its own
        qint64 freeBefore = 0;     // nextFree_ before its turn was taken
        qint64 freeAfter = 0;      // and right after
        qint64 due = 0;            // its turn's time
        qint64 servedBefore = 0;   // its caller's last turn before it
    };
    std::vector<Measure> measures_;
};

} // namespace tolv
