#include "engine/model/titledata.h"

#include <algorithm>

namespace tolv::titletext {

qint64 countdownElapsed(const CountdownState& state, qint64 nowMs)
{
    qint64 elapsed = state.elapsedBefore;
    if (state.runState == CountdownState::kRunning)
        elapsed += std::max<qint64>(nowMs - state.startedAt, 0);
    const qint64 duration = std::max<qint64>(state.duration, 0);
    return std::clamp<qint64>(elapsed, 0, duration);
}

bool countdownFinished(const CountdownState& state, qint64 nowMs)
{
    if (state.duration < 1)
        return false;
    return countdownElapsed(state, nowMs) >= state.duration;
}

} // namespace tolv::titletext
