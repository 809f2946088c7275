/*
 * Turns the engine's stream states into one record per slot, holding a health verdict, a sample
 * history and an event log. Everything runs through refreshNow, which the constructor, the timer,
 * the engine's outputsChanged signal and setInfoSource call. It gathers an Info for each slot,
 * lets the slot's tracker judge it, and compares the result with what the slot held from the
 * previous refresh to decide which events to log. The remembered status, verdict and drop counters
 * are therefore the state that matters, and they must be read before they are overwritten. Signals
 * go out after the last slot is done, so listeners see all five slots at the same moment.
 */
#include "ui/outputs/streammonitor.h"

#include "engine/engine.h"
#include "ui/outputs/streamstatuspanel.h"

#include <algorithm>
#include <utility>

namespace tolv::ui {

using streamhealth::Health;
using streamhealth::Issue;

// reconnectBase stops moving while the slot is down, so the difference counts this outage alone:
// base 3 and reconnects 5 give attempt 2. The floor of 1 covers a Reconnecting status whose
// counter has not risen yet.
int StreamMonitor::Slot::attempt() const
{
    if (status != StreamStatus::Reconnecting)
        return 0;
    return std::max(1, info.reconnects - reconnectBase);
}

qint64 StreamMonitor::Slot::droppedWithin(qint64 now, qint64 windowMs) const
{
    qint64 sum = 0;
    for (const Sample& sample : samples) {
        // The old edge is exclusive: with now 10000 and a window of 5000, a sample at 5000 is left
        // out and one at 5001 counts.
        if (sample.atMs > now - windowMs)
            sum += sample.droppedDelta;
    }
    return sum;
}

QString StreamMonitor::Slot::name() const
{
    return label.isEmpty() ? service : QStringLiteral("%1 %2").arg(service, label);
}

StreamMonitor::StreamMonitor(Engine& engine, QObject* parent)
    : QObject(parent)
    , engine_(engine)
{
    for (int n = 0; n < kSlots; ++n)
        slots_[size_t(n)].index = n;
    // Must run before the first refresh below, because clockNow falls back on this timer. The
    // interval timer is not started here; refreshNow starts it once a slot is in use.
    elapsed_.start();
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, [this] { refreshNow(); });
    connect(&engine_, &Engine::outputsChanged, this, [this] { refreshNow(); });
    refreshNow();
}

void StreamMonitor::setInfoSource(InfoSource source)
{
    source_ = std::move(source);
    refreshNow();
}

// Times already stored in the slots (samples, downSince, events) are not converted, so they stay
// on the previous clock's scale.
void StreamMonitor::setClock(ClockFunction clock, const QDateTime& anchor)
{
    clock_ = std::move(clock);
    anchor_ = anchor;
}

qint64 StreamMonitor::clockNow() const
{
    return clock_ ? clock_() : elapsed_.elapsed();
}

QDateTime StreamMonitor::wallTime(qint64 ms) const
{
    if (anchor_.isValid())
        return anchor_.addMSecs(ms);
    // Without an anchor the time is found by its distance from now: if clockNow() is 9000, an ms
    // of 7000 gives the wall time two seconds ago.
    return QDateTime::currentDateTime().addMSecs(ms - clockNow());
}

const StreamMonitor::Slot& StreamMonitor::slot(int n) const
{
    return slots_[size_t(std::clamp(n, 0, kSlots - 1))];
}

QList<int> StreamMonitor::activeSlots() const
{
    QList<int> list;
    for (const Slot& s : slots_) {
        if (s.status != StreamStatus::Off)
            list.append(s.index);
    }
    return list;
}

QList<int> StreamMonitor::seenSlots() const
{
    QList<int> list;
    for (const Slot& s : slots_) {
        if (s.seen)
            list.append(s.index);
    }
    return list;
}

bool StreamMonitor::recordingOn() const
{
    const SwitcherState& state = engine_.state();
    return state.recording || state.outputs.recording2On || state.outputs.razuzOvurovOn;
}

// Reads the slot's lastError and verdict, so refreshNow must store both before it adds an event.
// The value is used for Reconnected alone, as the length of the outage in milliseconds.
QString StreamMonitor::eventText(const Slot& slot, EventKind kind, qint64 value) const
{
    const QString& error = slot.info.lastError;
    switch (kind) {
    case EventKind::ConnectStarted:
        return tr("연결 시작");
    case EventKind::OnAir:
        return tr("송출 시작");
    case EventKind::Unstable:
        return tr("불안정: %1").arg(StreamStatusPanel::issueText(slot.verdict.issue));
    case EventKind::Stable:
        return tr("다시 안정됨");
    case EventKind::Dropped:
        return error.isEmpty() ? tr("끊김 — 다시 연결 중") : tr("끊김 — 다시 연결 중 (%1)").arg(error);
    case EventKind::Reconnected:
        return tr("다시 연결됨 · 끊겨 있던 시간 %1").arg(durationText(value));
    case EventKind::Failed:
        return error.isEmpty() ? tr("오류로 멈춤") : tr("오류로 멈춤 (%1)").arg(error);
    case EventKind::Stopped:
        return tr("송출 정지");
    }
    return {};
}

void StreamMonitor::addEvent(Slot& slot, qint64 atMs, EventKind kind, qint64 value)
{
    Event event;
    event.atMs = atMs;
    event.wall = wallTime(atMs);
    event.kind = kind;
    event.text = eventText(slot, kind, value);
    slot.events.append(std::move(event));
    if (slot.events.size() > kMaxEvents)
        slot.events.remove(0, slot.events.size() - kMaxEvents);
}

// Cuts to whole seconds: 65999 gives "1:05" and 3661000 gives "1:01:01".
QString StreamMonitor::durationText(qint64 ms)
{
    const qint64 seconds = std::max<qint64>(0, ms) / 1000;
    const qint64 h = seconds / 3600;
    const qint64 m = (seconds / 60) % 60;
    const qint64 s = seconds % 60;
    if (h == 0)
        return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
}

// A run total from the source is compared with the total taken so far. Otherwise the
// per-connection counter is used, and a counter below the previous one means a new connection
// began at 0, so its whole value is new: 40 then 45 adds 5, 40 then 7 adds 7. Each call moves the
// baseline, so the answer must be used or those frames are missing from the samples.
qint64 StreamMonitor::takeDropped(Slot& slot, const Info& info)
{
    qint64 delta = 0;
    if (info.droppedRun >= 0)
        delta = std::max<qint64>(0, info.droppedRun - slot.droppedTotal);
    else
        delta = info.droppedFrames < slot.lastDropped ? info.droppedFrames : info.droppedFrames - slot.lastDropped;
    slot.droppedTotal += delta;
    slot.lastDropped = info.droppedFrames;
    return delta;
}

void StreamMonitor::refreshNow(qint64 now)
{
    if (now < 0)
        now = clockNow();
    lastRefreshAt_ = now;
    // Collected here and emitted after the loop, so that no recovered() handler runs while later
    // slots still hold old figures.
    QList<std::pair<int, qint64>> recoveries;
    const SwitcherState& state = engine_.state();
    const StreamingConfig& streaming = engine_.settings().outputs.config.streaming;
    bool engineRunning = false;

    for (int n = 0; n < kSlots; ++n) {
        Slot& slot = slots_[size_t(n)];
        const StreamState& stream = state.outputs.streams[size_t(n)];
        engineRunning = engineRunning || isStreamRunning(stream.status);

        Info info;
        if (source_) {
            info = source_(n);
        } else {
            // Without a source just the time and the message are filled in; the rate stays at -1
            // (not measured) and the counters at 0.
            info.elapsedMs = isStreamRunning(stream.status)
                                 ? state.outputs.streamSeconds(n, engine_.clock()->now()) * 1000
                                 : 0;
            info.lastError = stream.message;
        }
        // The status is the engine's even when a source is installed, so a source cannot turn a
        // slot on or off.
        info.status = stream.status;
        if (info.lastError.isEmpty())
            info.lastError = stream.message;

        const StreamQuality& quality = streaming.effectiveQuality(n);
        const int target = quality.videoKbps + quality.audioKbps;

        // Copies of the last refresh's status and verdict, taken before both are overwritten; the
        // event decisions below compare against them.
        const StreamStatus previousStatus = slot.status;
        const streamhealth::Verdict previous = slot.verdict;
        const streamhealth::Snapshot snapshot{info.status, info.kbps, info.droppedFrames, info.queuedFrames,
                                              info.writingMs};
        const streamhealth::Verdict verdict = trackers_[size_t(n)].update(snapshot, now, target, streaming.strictCbr);
        slot.status = info.status;
        slot.verdict = verdict;
        slot.targetKbps = target;
        slot.videoKbps = quality.videoKbps;
        const StreamDestination& destination = streaming.streamSlots[size_t(n)];
        slot.destination = destination.destination;
        slot.service = streamhealth::serviceName(destination.destination);
        slot.label = destination.label;

        if (slot.status == StreamStatus::Off) {
            // Runs once, on the refresh that sees the slot go Off. The late drops are added to the
            // last sample, so the history gets no extra point for the stop.
            if (previousStatus != StreamStatus::Off) {
                // The frames dropped since the last refresh count too.
                if (const qint64 delta = takeDropped(slot, info); delta > 0) {
                    if (slot.samples.empty())
                        slot.samples.push_back(Sample{now, -1.0, delta, false});
                    else
                        slot.samples.back().droppedDelta += delta;
                }
                addEvent(slot, now, EventKind::Stopped);
                slot.lastChangeAt = now;
            }
            slot.downSince = -1;
            // Just the status changes; the other figures of the last run stay readable after the
            // stop.
            slot.info.status = StreamStatus::Off;
            continue;
        }

        // A new run starts its samples and counters afresh. This has to come before takeDropped,
        // or the new run's drops would be measured against the old run's totals. The event log is
        // kept across runs.
        if (previousStatus == StreamStatus::Off) {
            slot.seen = true;
            slot.startedAt = wallTime(now);
            slot.samples.clear();
            slot.reconnectBase = 0;
            slot.droppedTotal = 0;
            slot.lastDropped = 0;
            slot.downSince = -1;
            if (slot.status == StreamStatus::Connecting)
                addEvent(slot, now, EventKind::ConnectStarted);
        }
        slot.info = info;

        const qint64 delta = takeDropped(slot, info);

        // A verdict from before the slot left Off belongs to an earlier run and does not count as
        // having been down.
        const bool wasDown = previousStatus != StreamStatus::Off && previous.health == Health::Bad;
        const bool isDown = verdict.health == Health::Bad;
        const double sampleKbps = slot.status == StreamStatus::Live ? info.kbps : -1.0;
        // Two refreshes can fall on the same millisecond, for example the timer and
        // outputsChanged. The later one overwrites the state but adds its drops, because
        // takeDropped has already moved the baseline past the earlier ones.
        if (!slot.samples.empty() && slot.samples.back().atMs == now) {
            Sample& last = slot.samples.back();
            last.kbps = sampleKbps;
            last.down = isDown;
            last.droppedDelta += delta;
        } else {
            slot.samples.push_back(Sample{now, sampleKbps, delta, isDown});
        }
        while (!slot.samples.empty() && slot.samples.front().atMs < now - kHistoryMs)
            slot.samples.pop_front();

        // Follows the counter while the slot is up and freezes when it goes down, which gives
        // attempt() its starting point.
        if (!isDown)
            slot.reconnectBase = info.reconnects;
        if (verdict.health != previous.health || verdict.issue != previous.issue || slot.status != previousStatus)
            slot.lastChangeAt = now;

        const bool issueChanged = verdict.issue != previous.issue;
        // Coming back up logs an event if the slot is Live: down at 10000 and Live at 17000 gives
        // 7000, shown as "0:07". If it is in another state, downSince is still cleared and a later
        // change to Live is logged as OnAir.
        if (!isDown && wasDown) {
            const qint64 since = slot.downSince;
            slot.downSince = -1;
            if (slot.status == StreamStatus::Live) {
                const qint64 downMs = since < 0 ? 0 : now - since;
                addEvent(slot, now, EventKind::Reconnected, downMs);
                recoveries.append({n, downMs});
            }
        } else if (!isDown && !wasDown) {
            if (slot.status == StreamStatus::Live && previousStatus != StreamStatus::Live)
                addEvent(slot, now, EventKind::OnAir);
        } else if (isDown && !wasDown) {
            slot.downSince = now;
            addEvent(slot, now, verdict.issue == Issue::Error ? EventKind::Failed : EventKind::Dropped);
        } else if (issueChanged) {
            // Still down but for another reason, as when Reconnecting ends in Error; the log then
            // gets Failed as well.
            addEvent(slot, now, verdict.issue == Issue::Error ? EventKind::Failed : EventKind::Dropped);
        }

        // Connecting is left out, since ConnectStarted already tells of it and a normal start
        // would otherwise be logged as unstable.
        const bool newWarn = verdict.health == Health::Warning && verdict.issue != Issue::Connecting;
        const bool wasWarn = previousStatus != StreamStatus::Off && previous.health == Health::Warning &&
                             previous.issue != Issue::Connecting;
        // A warning is logged when it begins and again when its cause changes, not at every
        // refresh. Stable needs a Good verdict, so a warning that turns Bad does not log it.
        if (newWarn && (issueChanged || !wasWarn))
            addEvent(slot, now, EventKind::Unstable);
        else if (verdict.health == Health::Good && wasWarn)
            addEvent(slot, now, EventKind::Stable);
    }

    // A slot stopped by an error is not Off and keeps the timer going. Once all slots are Off the
    // timer rests, and the next outputsChanged starts it again through this function.
    const bool run = engineRunning || !activeSlots().isEmpty();
    if (run && !timer_.isActive())
        timer_.start();
    else if (!run && timer_.isActive())
        timer_.stop();

    emit updated();
    for (const auto& [n, downMs] : std::as_const(recoveries))
        emit recovered(n, downMs);
}

} // namespace tolv::ui

#include "moc_streammonitor.cpp"
