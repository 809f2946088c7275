#include "replay/functions/replaytransport.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/replaystate.h"
#include "engine/model/replaytext.h"
#include "replay/replayarea.h"
#include "replay/replayvalues.h"

#include <algorithm>
#include <cmath>

namespace tolv::replay {

namespace {

const QString kNoSession = QStringLiteral("There is no Instant Replay input.");

// The Value as a number within lo..hi (both included).
bool numberWithin(const QString& text, double lo, double hi, double& value)
{
    double v = 0;
    if (!parseReplayNumber(text, v) || v < lo || v > hi)
        return false;
    value = v;
    return true;
}

// A step that reads the call's Value and changes the channel: a refusal
// text, or empty after the change.
using ValueStep = std::function<QString(ReplayState&, ReplayChannel&, const QString& value)>;

// The inner function of a Value step: refusals change nothing, a change is
// marked.
ChannelBody valueFunction(ReplayArea& area, ValueStep step)
{
    return [&area, step = std::move(step)](ReplayState& state, int channel, const FunctionCall& call) {
        const QString refusal = step(state, state.channels[size_t(channel)], call.value);
        if (!refusal.isEmpty())
            return FunctionResult::failure(refusal);
        area.context().changed(true);
        return FunctionResult::success();
    };
}

// The speed the channel plays at without a fast wind: the event's while it
// plays one of its queue (the item's speed wins over the channel's there),
// else the channel's own.
double& playSpeed(ReplayChannel& ch)
{
    if (ch.queueIndex >= 0 && ch.queueIndex < ch.queue.size())
        return ch.queue[ch.queueIndex].speed;
    return ch.speed;
}

// A new speed takes what plays now too: the channel's speed, and the event
// playing, whose own speed would otherwise keep it at the old one.
void setSpeed(ReplayChannel& ch, double speed)
{
    ch.speed = speed;
    playSpeed(ch) = speed;
}

ChannelBody fastWind(ReplayArea& area, bool reverse)
{
    return valueFunction(area, [reverse](ReplayState&, ReplayChannel& ch, const QString& value) {
        double v = 0;
        if (!numberWithin(value, 1, 30, v))
            return QStringLiteral("Value must be a speed multiple 1-30.");
        ch.fastSpeed = v;
        ch.reverse = reverse;
        ch.playing = true;
        return QString();
    });
}

// Moves the channel by a whole number of frames, the factor growing while
// jumps follow each other within 249 ms (factor and cap 1: no growth).
ChannelBody frameJump(ReplayArea& area, double factor, double cap)
{
    return valueFunction(area, [&area, factor, cap](ReplayState& state, ReplayChannel& ch, const QString& value) {
        int n = 0;
        if (!parseReplayInt(value, n))
            return QStringLiteral("Value must be a whole number of frames (+ or -).");
        double g = 1.0;
        if (factor > 1.0) {
            const qint64 now = area.context().now();
            if (state.lastJumpMs >= 0 && now - state.lastJumpMs <= 249)
                g = std::min(state.jumpAcceleration * factor, cap);
            state.jumpAcceleration = g;
            state.lastJumpMs = now;
        }
        const double frameMs = ch.jumpFast ? 1000.0 : 1000.0 / std::max(frameRateValue(state.config.frameRate), 1.0);
        const qint64 first = area.replayFirstMs();
        const qint64 last = area.replayLastMs();
        const qint64 from = ch.positionMs > 0 ? ch.positionMs : last;
        qint64 to = from + qint64(std::llround(frameMs * (g * double(n))));
        if (last > 0)
            to = to < first ? first : std::min(to, last);
        ch.positionMs = to;
        state.live = false;
        return QString();
    });
}

ChannelBody setTimecode(ReplayArea& area)
{
    return valueFunction(area, [&area](ReplayState& state, ReplayChannel& ch, const QString& value) {
        qint64 t = 0;
        if (!parseTimecode(value, &t) || t == 0)
            return QStringLiteral("Value must be a timecode yyyy-MM-ddTHH:mm:ss.fff.");
        const qint64 first = area.replayFirstMs();
        const qint64 last = area.replayLastMs();
        if (last > 0)
            t = t < first ? first : std::min(t, last);
        ch.positionMs = t;
        state.live = false;
        return QString();
    });
}

// A function that checks the session, then runs step: a refusal text, or
// empty after the change, which is marked (and with `replayChanged` also
// announced as a change of the replay state).
FunctionHandler sessionFunction(ReplayArea& area, std::function<QString(ReplayState&)> step,
                                bool replayChanged = false)
{
    return [&area, step = std::move(step), replayChanged](const FunctionCall&) {
        ReplayState& state = area.state();
        if (!state.active)
            return FunctionResult::failure(kNoSession);
        const QString refusal = step(state);
        if (!refusal.isEmpty())
            return FunctionResult::failure(refusal);
        area.context().changed(true);
        if (replayChanged)
            emit area.context().engine().replayChanged();
        return FunctionResult::success();
    };
}

// Camera k on a channel (0 to 3; -1 the current channel).
FunctionHandler cameraChoice(ReplayArea& area, int camera, int channel)
{
    return sessionFunction(area, [camera, channel](ReplayState& state) {
        if (camera > kReplayCameras)
            return QStringLiteral("Camera %1 does not exist (cameras 1-%2).").arg(camera).arg(kReplayCameras);
        if (channel >= 2 && !state.quad)
            return QStringLiteral("Channels C and D exist only in Quad View.");
        state.channels[size_t(channel < 0 ? currentChannel(state) : channel)].camera = camera;
        return QString();
    });
}

// Channel target takes channel source's position (A's for B in "AB" mode,
// where B does not move), and with `camera` its camera.
FunctionHandler timecodeCopy(ReplayArea& area, int target, int source, bool camera)
{
    return sessionFunction(area, [target, source, camera](ReplayState& state) {
        const bool ab = state.channelMode == QLatin1String("AB");
        const ReplayChannel& from = state.channels[size_t(source)];
        ReplayChannel& to = state.channels[size_t(target)];
        to.positionMs = source == 1 && ab ? state.channels[0].positionMs : from.positionMs;
        if (camera)
            to.camera = from.camera;
        return QString();
    });
}

} // namespace

QList<std::pair<QString, ChannelBody>> transportFunctions(ReplayArea& area)
{
    QList<std::pair<QString, ChannelBody>> out;
    const auto op = [&out, &area](const char* name, ChannelStep step) {
        out.append({QString::fromLatin1(name), channelOperation(area, std::move(step))});
    };
    const auto body = [&out](const char* name, ChannelBody inner) {
        out.append({QString::fromLatin1(name), std::move(inner)});
    };
    op("ReplayPlay", [](ReplayChannel& ch) {
        ch.playing = true;
        ch.fastSpeed = 0;
    });
    op("ReplayPause", [](ReplayChannel& ch) {
        ch.playing = false;
        ch.fastSpeed = 0;
    });
    op("ReplayPlayPause", [](ReplayChannel& ch) {
        ch.playing = !ch.playing;
        ch.fastSpeed = 0;
    });
    op("ReplayPlayForward", [](ReplayChannel& ch) {
        ch.reverse = false;
        ch.playing = true;
        ch.fastSpeed = 0;
    });
    op("ReplayPlayBackward", [](ReplayChannel& ch) {
        ch.reverse = true;
        ch.playing = true;
        ch.fastSpeed = 0;
    });
    op("ReplayChangeDirection", [](ReplayChannel& ch) { ch.reverse = !ch.reverse; });
    op("ReplaySetDirectionForward", [](ReplayChannel& ch) { ch.reverse = false; });
    op("ReplaySetDirectionBackward", [](ReplayChannel& ch) { ch.reverse = true; });
    body("ReplayFastForward", fastWind(area, false));
    body("ReplayFastBackward", fastWind(area, true));
    body("ReplaySetSpeed", valueFunction(area, [](ReplayState&, ReplayChannel& ch, const QString& value) {
             double v = 0;
             if (!numberWithin(value, 0, 1, v))
                 return QStringLiteral("Value must be a speed 0-1.");
             setSpeed(ch, v);
             ch.fastSpeed = 0;
             return QString();
         }));
    body("ReplayChangeSpeed", valueFunction(area, [](ReplayState&, ReplayChannel& ch, const QString& value) {
             double v = 0;
             if (!numberWithin(value, -1, 1, v))
                 return QStringLiteral("Value must be a speed change -1..1.");
             // From the speed that plays: an event's own, while one plays.
             setSpeed(ch, std::clamp(playSpeed(ch) + v, 0.0, 1.0));
             return QString();
         }));
    body("ReplayJumpFrames", frameJump(area, 1.0, 1.0));
    body("ReplayJumpFramesAcceleratedFast", frameJump(area, 2.0, 32.0));
    body("ReplayJumpFramesAcceleratedMedium", frameJump(area, 1.5, 16.0));
    body("ReplayJumpFramesAcceleratedSlow", frameJump(area, 1.2, 8.0));
    op("ReplayJumpFramesFastOn", [](ReplayChannel& ch) { ch.jumpFast = true; });
    op("ReplayJumpFramesFastOff", [](ReplayChannel& ch) { ch.jumpFast = false; });
    body("ReplaySetTimecode", setTimecode(area));
    return out;
}

QList<std::pair<QString, FunctionHandler>> cameraFunctions(ReplayArea& area)
{
    QList<std::pair<QString, FunctionHandler>> out;
    for (int k = 1; k <= 16; ++k) {
        out.append({QStringLiteral("ReplayCamera%1").arg(k), cameraChoice(area, k, -1)});
        for (int channel = 0; channel < kReplayChannels; ++channel) {
            const QChar letter(u'A' + channel);
            out.append({QStringLiteral("Replay%1Camera%2").arg(letter).arg(k), cameraChoice(area, k, channel)});
        }
    }
    for (const char* mode : {"AB", "A", "B"}) {
        out.append({QStringLiteral("ReplaySelectChannel") + QLatin1String(mode),
                    sessionFunction(area, [mode](ReplayState& state) {
                        state.channelMode = QLatin1String(mode);
                        return QString();
                    })});
    }
    out.append({QStringLiteral("ReplaySwapChannels"), sessionFunction(area, [](ReplayState& state) {
                    if (state.channelMode == QLatin1String("AB"))
                        state.channels[1].positionMs = state.channels[0].positionMs;
                    std::swap(state.channels[0], state.channels[1]);
                    return QString();
                })});
    out.append({QStringLiteral("ReplaySetChannelAToBTimecode"), timecodeCopy(area, 0, 1, false)});
    out.append({QStringLiteral("ReplaySetChannelAToBTimecodeAndCamera"), timecodeCopy(area, 0, 1, true)});
    out.append({QStringLiteral("ReplaySetChannelBToATimecode"), timecodeCopy(area, 1, 0, false)});
    out.append({QStringLiteral("ReplaySetChannelBToATimecodeAndCamera"), timecodeCopy(area, 1, 0, true)});
    const std::pair<const char*, int> quads[] = {
        {"ReplayQuadModeOn", 1}, {"ReplayQuadModeOff", 0}, {"ReplayToggleQuadMode", -1}};
    for (const auto& quad : quads) {
        // A named copy: clang before 16 refuses a lambda that captures a structured binding.
        const int mode = quad.second;
        out.append({QString::fromLatin1(quad.first), sessionFunction(
                                                         area,
                                                         [mode](ReplayState& state) {
                                                       state.quad = mode < 0 ? !state.quad : mode == 1;
                                                       return QString();
                                                   },
                                                   true)});
    }
    return out;
}

} // namespace tolv::replay
