/*
 * Applies reports about the outputs to the state block and derives running times from it. No clock
 * is read here: the setters store the nowMs they are given and the seconds functions subtract that
 * from theirs, so both must come from the same clock.
 */
#include "engine/model/outputstate.h"

#include <algorithm>

namespace tolv {

bool isStreamRunning(StreamStatus status)
{
    return status == StreamStatus::Connecting || status == StreamStatus::Live
        || status == StreamStatus::Reconnecting;
}

bool anyStreamingActive(const std::array<StreamState, kStreamSlots>& streams)
{
    return std::any_of(streams.begin(), streams.end(),
                       [](const StreamState& s) { return isStreamRunning(s.status); });
}

bool OutputState::setStreamStatus(int slot, StreamStatus status, const QString& message, qint64 nowMs)
{
    if (slot < 0 || slot >= kStreamSlots)
        return false;
    StreamState& s = streams[size_t(slot)];
    // This test and the comparison after it need the old status, so both come before the
    // assignment.
    if (isStreamRunning(status) && !isStreamRunning(s.status))
        s.startedMs = nowMs;
    const bool unchanged = s.status == status && s.message == message;
    s.status = status;
    // Off with an empty message clears the text, while Error with an empty message keeps the last
    // one.
    if (status == StreamStatus::Off || !message.isEmpty())
        s.message = message;
    return !unchanged;
}

bool OutputState::setRazuzOvurovStatus(bool on, qint64 nowMs)
{
    if (on == razuzOvurovOn)
        return false;
    razuzOvurovOn = on;
    if (on)
        razuzOvurovStartedMs = nowMs;
    return true;
}

bool OutputState::setSrtOutputStatus(int index, bool on, const QString& message)
{
    if (index < 0 || index >= kSrtOutputs)
        return false;
    srtOutputs[size_t(index)] = SrtOutputState{on, message};
    return true;
}

bool OutputState::setExternalStatus(bool on)
{
    if (on == externalOn)
        return false;
    externalOn = on;
    return true;
}

void OutputState::setRecording2Status(bool on, const QString& path)
{
    recording2On = on;
    if (!path.isEmpty())
        recording2File = path;
}

qint64 OutputState::streamSeconds(int slot, qint64 nowMs) const
{
    if (slot < 0 || slot >= kStreamSlots)
        return 0;
    const StreamState& s = streams[size_t(slot)];
    if (!isStreamRunning(s.status))
        return 0;
    // A nowMs earlier than the start counts as 0 rather than negative, and the division drops the
    // fraction: 2999 ms gives 2.
    return std::max<qint64>(0, nowMs - s.startedMs) / 1000;
}

qint64 OutputState::razuzOvurovSeconds(qint64 nowMs) const
{
    if (!razuzOvurovOn)
        return 0;
    return std::max<qint64>(0, nowMs - razuzOvurovStartedMs) / 1000;
}

QString OutputState::fullscreenSource() const
{
    return outputs::sourceName(outputRoutes[kFullscreenRoute1].source);
}

} // namespace tolv
