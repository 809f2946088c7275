/*
 * Builds the tables of function names and handlers that edit replay events: their In and Out
 * points, speed, texts and cameras. Small step functions read the call's Value, check it and
 * change one event; the two public functions pair them with names and wrap them in helpers that
 * supply the session state and, where needed, the channel and event. Each step makes its checks
 * before its first write, so a failure it returns leaves the event as it was. The handlers keep a
 * reference to the area, which must outlive them. Jumps and edits by id take no event from a
 * wrapper: they look it up and report the change themselves.
 */
#include "replay/functions/replayedits.h"

#include "engine/areacontext.h"
#include "engine/model/replaystate.h"
#include "engine/model/replaytext.h"
#include "replay/replayarea.h"
#include "replay/functions/replayfunctions.h"
#include "replay/replayvalues.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tolv::replay {

namespace {

const QString kNoOutPoint = QStringLiteral("The selected event has no Out point yet.");
const QString kNoPosition = QStringLiteral("The channel has no position yet.");

// An Out before In means that the event has no Out point yet; Out equal to In counts as one, with
// zero length. Code that sets Out must therefore keep it at or after In.
bool hasOutPoint(const ReplayEvent& event)
{
    return event.outMs >= event.inMs;
}

// Angle 1 is bit 0, so angle 3 gives 4. The angle must be checked first, since a shift by a
// negative count is undefined.
quint32 angleBit(int angle)
{
    return 1u << (angle - 1);
}

// An angle 1-8 as a whole number.
bool readAngle(const QString& text, int& angle)
{
    // Parsed into a local, so the caller's angle stays untouched on failure.
    int n = 0;
    if (!parseReplayInt(text, n) || n < 1 || n > kReplayCameras)
        return false;
    angle = n;
    return true;
}

// Frames of the session's rate in milliseconds, halves away from zero;
// false when the Value is no whole number.
bool framesToMs(const ReplayState& state, const QString& value, qint64& ms)
{
    int frames = 0;
    if (!parseReplayInt(value, frames))
        return false;
    // The floor of 1 keeps a rate of 0 from dividing by zero; a frame then counts as 1000 ms.
    const double rate = std::max(frameRateValue(state.config.frameRate), 1.0);
    // Rounded once, after multiplying, so the error doesn't grow with the count: 3 frames at 30
    // per second are 100 ms, not three times 33. At 25 per second, -3 frames are -120 ms.
    ms = qint64(std::llround(1000.0 / rate * double(frames)));
    return true;
}

// The position the Update functions take: in "AB" mode B follows A.
qint64 pointPosition(const ReplayState& state, int channel)
{
    // Channel 0 is A and 1 is B. The result indexes the channels directly, so the caller must pass
    // a valid channel.
    const int from = channel == 1 && state.channelMode == QLatin1String("AB") ? 0 : channel;
    return state.channels[size_t(from)].positionMs;
}

// Moves one point by a signed number of frames and stops it at the other, so the points never
// cross. With In 1000 and Out 5000, moving Out by -200 frames at 25 per second asks for -3000 and
// gives 1000, an event of zero length.
FunctionResult movePoint(ReplayState& state, ReplayEvent& event, const QString& value, bool out)
{
    qint64 d = 0;
    if (!framesToMs(state, value, d))
        return FunctionResult::failure(QStringLiteral("Value must be a whole number of frames (+ or -)."));
    if (out) {
        if (!hasOutPoint(event))
            return FunctionResult::failure(kNoOutPoint);
        event.outMs = std::max(event.outMs + d, event.inMs);
    } else {
        // An event without an Out point has nothing to stop at, so In moves freely; clamping to
        // its Out would pull In back to a meaningless value.
        event.inMs = hasOutPoint(event) ? std::min(event.outMs, event.inMs + d) : event.inMs + d;
    }
    return FunctionResult::success();
}

// Sets a point to where the channel stands, with 0 and below taken as no position. Unlike
// movePoint it also works for Out on an event that has none, which is how such an event gets its
// end.
FunctionResult updatePoint(ReplayState& state, int channel, ReplayEvent& event, bool out)
{
    const qint64 position = pointPosition(state, channel);
    if (position < 1)
        return FunctionResult::failure(kNoPosition);
    // A position before In gives Out equal to In, since a smaller Out would read as no Out point.
    if (out)
        event.outMs = std::max(position, event.inMs);
    else
        event.inMs = position;
    return FunctionResult::success();
}

// Cues the channel to a point of the event selected in its own list. The position is written to
// that very channel even in "AB" mode, where pointPosition would read A's for B.
FunctionResult jump(ReplayArea& area, ReplayState& state, int channel, bool out)
{
    ReplayEvent* event = selectedEvent(channelList(state, channel));
    if (!event)
        return FunctionResult::failure(QStringLiteral("No event is selected."));
    if (out && !hasOutPoint(*event))
        return FunctionResult::failure(kNoOutPoint);
    ReplayChannel& ch = state.channels[size_t(channel)];
    ch.positionMs = out ? event->outMs : event->inMs;
    // The channel halts on the point, and live is cleared for the whole session, not just for this
    // channel.
    ch.playing = false;
    state.live = false;
    area.context().changed(true);
    return FunctionResult::success();
}

// "<angle>,<text>": the angle and the text after the first comma.
bool readAngleText(const QString& value, int& angle, QString& text)
{
    // Only the first comma separates, so "3,Goal, home" gives angle 3 and "Goal, home". "3," gives
    // an empty text, which clears the entry when set and changes nothing when appended.
    const qsizetype comma = value.indexOf(u',');
    if (comma < 0 || !readAngle(value.left(comma), angle))
        return false;
    text = value.mid(comma + 1);
    return true;
}

FunctionResult angleText(ReplayEvent& event, const QString& value, bool append)
{
    int angle = 0;
    QString text;
    if (!readAngleText(value, angle, text))
        return FunctionResult::failure(QStringLiteral("Value must be \"<angle 1-%1>,<text>\".").arg(kReplayCameras));
    // Angles count from 1 and the slots from 0: angle 3 is slot 2.
    QString& entry = event.angles[size_t(angle - 1)];
    entry = append ? entry + text : text;
    return FunctionResult::success();
}

// On and Off touch one bit of the event's camera mask; Single replaces the whole mask.
enum class CameraEdit { On, Off, Single };

// With angles 1 and 3 on (mask 5), On 2 gives 7, Off 1 gives 4 and Single 2 gives 2. Switching off
// the last angle is allowed and leaves 0.
FunctionResult cameraEdit(ReplayEvent& event, const QString& value, CameraEdit edit)
{
    int angle = 0;
    if (!readAngle(value, angle))
        return FunctionResult::failure(QStringLiteral("Value must be a camera angle 1-%1.").arg(kReplayCameras));
    switch (edit) {
    case CameraEdit::On:
        event.cameras |= angleBit(angle);
        break;
    case CameraEdit::Off:
        event.cameras &= ~angleBit(angle);
        break;
    case CameraEdit::Single:
        event.cameras = angleBit(angle);
        break;
    }
    return FunctionResult::success();
}

// The first event with that id over the 20 lists; null when none has it.
ReplayEvent* eventById(ReplayState& state, int id)
{
    // The pointer leads into the list's own storage, so use it before anything adds or removes
    // events.
    int list = 0;
    qsizetype at = 0;
    return findEvent(state, id, &list, &at) ? &state.lists[size_t(list)].events[at] : nullptr;
}

FunctionResult textCameraById(ReplayArea& area, ReplayState& state, const QString& value)
{
    const QStringList parts = value.split(u',');
    int id = 0;
    int angle = 0;
    // Empty parts are kept by the split, so "3,2," has three and clears the text, while "3,2" has
    // two and is refused.
    if (parts.size() < 3 || !parseReplayInt(parts.at(0), id) || !readAngle(parts.at(1), angle)) {
        return FunctionResult::failure(
            QStringLiteral("Value must be \"<id>,<angle 1-%1>,<text>\".").arg(kReplayCameras));
    }
    ReplayEvent* event = eventById(state, id);
    if (!event)
        return FunctionResult::failure(QStringLiteral("Event not found: %1").arg(parts.at(0)));
    // Joining the rest again restores the commas the split took out of the text.
    event->angles[size_t(angle - 1)] = parts.mid(2).join(u',');
    area.replayDirty();
    return FunctionResult::success();
}

// Replaces the event's cameras with the listed angles; angles not listed go off.
FunctionResult camerasById(ReplayArea& area, ReplayState& state, const QString& value)
{
    // A run of separators counts as one, so "3, 1 | 3" splits into 3, 1 and 3.
    static const QRegularExpression separators(QStringLiteral("[,;|\\s]+"));
    const QStringList parts = value.split(separators, Qt::SkipEmptyParts);
    int id = 0;
    if (parts.size() < 2 || !parseReplayInt(parts.at(0), id))
        return FunctionResult::failure(QStringLiteral("Value must be \"<id>,<angles>\" (e.g. 0003,1,3)."));
    QStringList angles = parts.mid(1);
    int packed = 0;
    // Only a lone part is taken apart, and only from 9 up, so "03" stays angle 3. "10" becomes 1
    // and 0, and the 0 is refused below; in "1,35" the 35 is refused whole.
    if (angles.size() == 1 && angles.first().size() > 1 && parseReplayInt(angles.first(), packed) && packed >= 9) {
        // "135" is angles 1, 3 and 5.
        const QString digits = angles.first();
        angles.clear();
        for (const QChar c : digits)
            angles.append(QString(c));
    }
    // The mask is complete before the event is looked up, so one bad angle changes nothing. Angles
    // 1 and 3 give 1 | 4 = 5, and a repeated angle makes no difference.
    quint32 mask = 0;
    for (const QString& part : std::as_const(angles)) {
        int angle = 0;
        if (!readAngle(part, angle))
            return FunctionResult::failure(QStringLiteral("Camera angles must be 1-%1.").arg(kReplayCameras));
        mask |= angleBit(angle);
    }
    ReplayEvent* event = eventById(state, id);
    if (!event)
        return FunctionResult::failure(QStringLiteral("Event not found: %1").arg(parts.at(0)));
    event->cameras = mask;
    area.replayDirty();
    return FunctionResult::success();
}

} // namespace

// Functions that work on a channel: its selected event is edited, or the channel is moved to one
// of that event's points.
QList<std::pair<QString, FunctionHandler>> pointFunctions(ReplayArea& area)
{
    QList<std::pair<QString, FunctionHandler>> out;
    // The step is wrapped twice: the inner wrapper supplies the selected event, the outer one the
    // channel. The reference to the local list is used only while the table is being built; no
    // handler keeps it.
    const auto add = [&out, &area](const char* name, EventStep step) {
        out.append({QString::fromLatin1(name), channelFunction(area, selectedEventFunction(area, std::move(step)))});
    };
    add("ReplayMoveSelectedInPoint", [](ReplayState& state, int, ReplayEvent& event, const FunctionCall& call) {
        return movePoint(state, event, call.value, false);
    });
    add("ReplayMoveSelectedOutPoint", [](ReplayState& state, int, ReplayEvent& event, const FunctionCall& call) {
        return movePoint(state, event, call.value, true);
    });
    add("ReplayUpdateSelectedInPoint", [](ReplayState& state, int channel, ReplayEvent& event, const FunctionCall&) {
        return updatePoint(state, channel, event, false);
    });
    add("ReplayUpdateSelectedOutPoint", [](ReplayState& state, int channel, ReplayEvent& event, const FunctionCall&) {
        return updatePoint(state, channel, event, true);
    });
    // Takes the speed of the channel itself, not of A in "AB" mode as the points do.
    add("ReplayUpdateSelectedSpeed", [](ReplayState& state, int channel, ReplayEvent& event, const FunctionCall&) {
        event.speed = state.channels[size_t(channel)].speed;
        return FunctionResult::success();
    });
    add("ReplayUpdateSelectedSpeedDefault", [](ReplayState&, int, ReplayEvent& event, const FunctionCall&) {
        // Lies outside the 0-1 accepted from a Value, so no chosen speed can be mistaken for it.
        event.speed = -1.0;
        return FunctionResult::success();
    });
    add("ReplayUpdateSelectedSpeedFromValue", [](ReplayState&, int, ReplayEvent& event, const FunctionCall& call) {
        double speed = 0;
        // The finite check is needed for NaN, which would pass both range comparisons.
        if (!parseReplayNumber(call.value, speed) || !std::isfinite(speed) || speed < 0 || speed > 1)
            return FunctionResult::failure(QStringLiteral("Value must be a speed 0-1."));
        event.speed = speed;
        return FunctionResult::success();
    });
    for (const bool toOut : {false, true}) {
        // These go in without selectedEventFunction because jump finds the event itself. The flag
        // is captured by value, as the loop variable is gone when the handler runs.
        out.append({toOut ? QStringLiteral("ReplayJumpToSelectedOutPoint") : QStringLiteral("ReplayJumpToSelectedInPoint"),
                    channelFunction(area, [&area, toOut](ReplayState& state, int channel, const FunctionCall&) {
                        return jump(area, state, channel, toOut);
                    })});
    }
    return out;
}

// Each pass of the loop adds 23 names, first for the last event and then for the selected one; the
// two functions by id follow, 48 in all.
QList<std::pair<QString, FunctionHandler>> textFunctions(ReplayArea& area)
{
    QList<std::pair<QString, FunctionHandler>> out;
    for (const bool selected : {false, true}) {
        const QLatin1String choice(selected ? "Selected" : "Last");
        // Puts the choice into the name's %1 and passes the matching flag on, so a name and the
        // event it edits cannot drift apart.
        const auto add = [&out, &area, choice, selected](const char* pattern, EventStep step) {
            out.append({QString::fromLatin1(pattern).arg(choice), targetEventFunction(area, selected, std::move(step))});
        };
        add("ReplaySet%1EventText", [](ReplayState&, int, ReplayEvent& event, const FunctionCall& call) {
            event.text = call.value;
            return FunctionResult::success();
        });
        add("ReplayAppend%1EventText", [](ReplayState&, int, ReplayEvent& event, const FunctionCall& call) {
            event.text += call.value;
            return FunctionResult::success();
        });
        add("ReplaySet%1EventTextCamera", [](ReplayState&, int, ReplayEvent& event, const FunctionCall& call) {
            return angleText(event, call.value, false);
        });
        add("ReplayAppend%1EventTextCamera", [](ReplayState&, int, ReplayEvent& event, const FunctionCall& call) {
            return angleText(event, call.value, true);
        });
        for (const auto& [pattern, edit] : {std::pair{"Replay%1EventCameraOn", CameraEdit::On},
                                            {"Replay%1EventCameraOff", CameraEdit::Off},
                                            {"Replay%1EventSingleCameraOn", CameraEdit::Single}}) {
            // The edit is copied under its own name, since capturing a structured binding directly
            // isn't allowed before C++20.
            add(pattern, [edit = edit](ReplayState&, int, ReplayEvent& event, const FunctionCall& call) {
                return cameraEdit(event, call.value, edit);
            });
        }
        // Names exist up to 16 whatever the number of cameras, so a call for one too many gets the
        // message about cameras below.
        for (int k = 1; k <= 16; ++k) {
            out.append({QStringLiteral("ReplayToggle%1EventCamera%2").arg(choice).arg(k),
                        targetEventFunction(area, selected, [k](ReplayState&, int, ReplayEvent& event,
                                                                 const FunctionCall&) {
                            // Must come before the bit is flipped, or the mask would get a bit for
                            // a camera that isn't there.
                            if (k > kReplayCameras) {
                                return FunctionResult::failure(QStringLiteral("Camera %1 does not exist (cameras 1-%2).")
                                                                   .arg(k)
                                                                   .arg(kReplayCameras));
                            }
                            // Flips a single bit: camera 3 turns mask 5 into 1, and a second call
                            // brings back 5.
                            event.cameras ^= angleBit(k);
                            return FunctionResult::success();
                        })});
        }
    }
    using Body = FunctionResult (*)(ReplayArea&, ReplayState&, const QString&);
    // For functions that name their event in the Value and so need just the open session, no
    // channel or selection. The body is a plain function pointer, copied into the handler.
    const auto byId = [&out, &area](const char* name, Body body) {
        out.append({QString::fromLatin1(name), sessionFunction(area, [&area, body](ReplayState& state,
                                                                                  const FunctionCall& call) {
                        return body(area, state, call.value);
                    })});
    };
    byId("ReplaySetEventTextCameraByID", textCameraById);
    byId("ReplaySetEventCamerasByID", camerasById);
    return out;
}

} // namespace tolv::replay
