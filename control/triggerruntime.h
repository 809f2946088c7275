#pragma once
// tolv::control::TriggerRuntime: the engine side of input triggers. Events of
// the production (a transition or cut in or out, an overlay channel in or
// out, a media or list end, a countdown, a playback time or the remaining
// time, an audio level) queue the input's matching triggers as due calls,
// each due at the event's time plus its delay (0 to 30000 ms); due calls run
// through dispatch with the automatic origin after every dispatched function
// and twice per frame. The frame step also advances the play list and moves
// the camera of a PTZ virtual input once it reaches preview (or programme
// without passing preview).
//
// Rules kept here:
// - a call of an "OnTransitionIn" or "OnTransitionOut" trigger to a
//   transition function is refused ("Transition functions are ignored in %1
//   triggers."), so a cut cannot chain cuts;
// - one pass runs at most 256 calls; calls a trigger's call fires with no
//   delay join the same pass, the rest wait for the next;
// - a call whose input was removed is dropped without a report;
// - the calls of a held input (InputItem::elsewhereOnly: a caller on the
//   network without the API password set its triggers or brought them in
//   a preset) are that caller's (FunctionCall::untrustedPeer), held to the
//   rules for such callers;
// - a meter threshold fires once and is armed again 3 dB below it.
//
// Threads: GUI thread only, inside the engine's dispatch and frame tick; no locks.

#include "engine/model/functioncall.h"
#include "engine/model/inputtrigger.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <array>
#include <functional>

namespace tolv {

class AreaContext;

namespace control {

// One queued call of a trigger.
struct DueTrigger {
    qint64 due = 0;          // engine clock ms
    QUuid inputKey;          // the input whose trigger fired
    QString firedEvent;      // canonical name of the event
    InputTrigger trigger;    // a copy: editing the trigger later changes nothing
};

class TriggerRuntime {
public:
    static constexpr int kPassLimit = 256;
    static constexpr qint32 kMaxDelayMs = 30000;

    // Every call taken from the queue while its input still existed, after it
    // ran or was refused.
    using Executed = std::function<void(const QUuid& input, const QString& event, const FunctionCall& call,
                                        const FunctionResult& result)>;

    explicit TriggerRuntime(AreaContext& context) : context_(context) {}

    void setExecuted(Executed executed) { executed_ = std::move(executed); }

    // Queues the input's enabled triggers of the event (any spelling of the
    // name); runs nothing.
    void fireTrigger(const QUuid& input, const QString& event);
    // Queues one trigger as fired by event, due at nowMs plus its delay.
    void queue(const QUuid& input, const QString& event, const InputTrigger& trigger, qint64 nowMs);
    // The programme changes hands (cut, direct switch, transition start).
    void controlTransition(const QUuid& outgoing, const QUuid& incoming);
    // After every change of the overlay channels.
    void controlOverlays();
    // Runs what is due, at most kPassLimit calls; nothing when called from
    // inside a call it runs.
    void runDueTriggers();
    // Once per frame, with the frame's engine clock time.
    void tickControl(qint64 now);
    // A preset was opened: no queued call and no overlay seen on air.
    void reset();

    const QList<DueTrigger>& dueTriggers() const { return due_; }

private:
    struct InputState {
        qint64 lastPosition = -1;
        std::array<bool, 3> meterArmed{true, true, true};  // -6, -12, -18 dB
    };

    // Moves the camera of a PTZ virtual input to its stored position.
    void movePtzVirtual(const QUuid& key);

    AreaContext& context_;
    Executed executed_;
    QList<DueTrigger> due_;  // ascending by due; equal times in queueing order
    std::array<QUuid, 16> overlayOnAir_{};
    QHash<QUuid, InputState> inputStates_;
    QUuid ptzPreviewKey_;
    int depth_ = 0;
};

} // namespace control
} // namespace tolv
