/*
 * Turns a channel's events into a play queue or an export, steps and stops that queue, and edits
 * events and session properties from text values. For play and export, collect picks copies of the
 * events; play expands them through playItems and hands the items to the area, while exportEvents
 * passes the closed ones to the ReplayControl. setProperty splits its Value at the first comma and
 * sends the rest to the matching helper or to applyReplayProperty. Events named by id are looked
 * up again on each call, since sorting and moving change their indexes.
 */
#include "replay/functions/replayplay.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/replaystate.h"
#include "engine/model/replaytext.h"
#include "engine/services.h"
#include "platform/files.h"
#include "replay/replayarea.h"
#include "replay/recordings/replayexporter.h"
#include "replay/functions/replayfunctions.h"
#include "replay/replayproperty.h"
#include "replay/replayvalues.h"

#include <QtCore/QDir>

#include <algorithm>

namespace tolv::replay {

namespace {

const QString kBadIds = QStringLiteral("Value must be event IDs (e.g. 0001,0003).");

// Which events a play or export function takes.
enum class Kind { Last, Selected, All, Event, ById };

// The events of a kind, in play order; a refusal of the Value in *refusal.
QList<ReplayEvent> collect(const ReplayState& state, int channel, Kind kind, const QString& value, QString* refusal)
{
    // ById looks through all lists and makes no use of this one; the other kinds stay within the
    // channel's list.
    const ReplayEventList& list = channelList(state, channel);
    QList<ReplayEvent> events;
    switch (kind) {
    case Kind::Last: {
        const qsizetype last = lastEventPosition(list);
        // A negative position means there is no last event. The result then stays empty without a
        // refusal, and the caller chooses the message.
        if (last >= 0)
            events.append(list.events.at(last));
        break;
    }
    case Kind::Selected:
        for (qsizetype at : selectedEventIndexes(list))
            events.append(list.events.at(at));
        break;
    case Kind::All:
        events = list.events;
        break;
    case Kind::Event: {
        int n = 0;
        // The range check does not look at the list's length: a number past its end returns no
        // events and no refusal, so play answers that there is nothing to play.
        if (!parseReplayInt(value, n) || n < 0 || n > 1000) {
            *refusal = QStringLiteral("Value must be an event number 0-1000 (0 = most recent).");
            return {};
        }
        // Sorting a copy leaves the stored order alone. In points 1000, 5000 and 3000 become 5000,
        // 3000, 1000, so 0 picks 5000 and 2 picks 1000. The stable sort keeps list order among
        // equal in points.
        QList<ReplayEvent> recent = list.events;
        std::stable_sort(recent.begin(), recent.end(),
                         [](const ReplayEvent& x, const ReplayEvent& y) { return x.inMs > y.inMs; });
        if (n < recent.size())
            events.append(recent.at(n));
        break;
    }
    case Kind::ById: {
        bool ok = false;
        const QList<int> ids = parseEventIds(value, &ok);
        if (!ok) {
            *refusal = kBadIds;
            return {};
        }
        // The order of the ids becomes the play order, and an id that is on no list is passed over
        // without a refusal.
        for (int id : ids) {
            int l = 0;
            qsizetype at = 0;
            if (findEvent(state, id, &l, &at))
                events.append(state.lists[size_t(l)].events.at(at));
        }
        break;
    }
    }
    return events;
}

// One item per camera angle of each event with an out point, at the running
// speed: an event's own speed, else the nearest earlier one's, else the
// channel's.
QList<ReplayPlayItem> playItems(const QList<ReplayEvent>& events, const ReplayChannel& channel)
{
    QList<ReplayPlayItem> items;
    // The speed carries over from event to event. With a channel speed of 1.0 and event speeds of
    // -1, 0.5 and -1, the items run at 1.0, 0.5 and 0.5.
    double speed = channel.speed;
    for (const ReplayEvent& event : events) {
        // An open event has an out point of -1. It is skipped before its speed is read, so it does
        // not affect the events after it.
        if (event.outMs < event.inMs)
            continue;
        if (event.speed >= 0)
            speed = event.speed;
        QList<int> angles;
        // A mask of 0 names no angle, so the channel's own camera is used, held to the valid
        // range.
        if (event.cameras == 0) {
            angles.append(std::clamp(channel.camera, 1, kReplayCameras));
        } else {
            for (int angle = 1; angle <= kReplayCameras; ++angle) {
                // Bit 0 is angle 1: a mask of 5 gives angles 1 and 3, queued one after the other
                // over the same time span.
                if (event.cameras & (1u << (angle - 1)))
                    angles.append(angle);
            }
        }
        for (int angle : std::as_const(angles))
            items.append({event.id, angle, event.inMs, event.outMs, speed});
    }
    return items;
}

FunctionResult play(ReplayArea& area, ReplayState& state, int channel, Kind kind, bool toOutput,
                    const FunctionCall& call)
{
    QString refusal;
    const QList<ReplayEvent> events = collect(state, channel, kind, call.value, &refusal);
    // Tested before the empty list, because a rejected Value also returns no events and would
    // otherwise get the wrong message.
    if (!refusal.isEmpty())
        return FunctionResult::failure(refusal);
    if (events.isEmpty())
        return FunctionResult::failure(QStringLiteral("There are no events to play."));
    // The items carry copies of the times and speeds, so later edits of the events do not change
    // the items built here.
    return area.replayPlayQueue(channel, playItems(events, state.channels[size_t(channel)]), toOutput, call.origin);
}

FunctionResult step(ReplayArea& area, ReplayState& state, int channel, int by)
{
    ReplayChannel& ch = state.channels[size_t(channel)];
    // An index of -1 means that no queue is running; the upper test also covers an empty queue.
    if (ch.queueIndex < 0 || ch.queueIndex >= ch.queue.size())
        return FunctionResult::failure(QStringLiteral("No events are playing."));
    // The new index is checked before anything is written, so a refusal at either end leaves the
    // channel as it was. In a queue of three at index 2, a step of 1 gives 3 and is refused.
    const int index = ch.queueIndex + by;
    if (index < 0 || index >= ch.queue.size()) {
        return FunctionResult::failure(by > 0 ? QStringLiteral("This is the last event.")
                                              : QStringLiteral("This is the first event."));
    }
    const ReplayTransition& transition = state.config.eventTransition;
    // A duration below 1 ms or the effect Cut means a direct change. Otherwise the camera and
    // position being left are kept as the start of the transition, which has to happen before
    // replayStartItem puts the channel on the new item.
    if (transition.durationMs >= 1 && transition.effect != QLatin1String("Cut")) {
        ch.transitioning = true;
        ch.transitionFromCamera = ch.camera;
        ch.transitionFromMs = ch.positionMs;
        ch.transitionStartMs = area.context().now();
        ch.transitionDurationMs = transition.durationMs;
        ch.transitionEffect = transition.effect;
        ch.transitionProgress = 0;
    }
    area.replayStartItem(channel, index);
    ch.playing = true;
    area.context().changed(true);
    return FunctionResult::success();
}

// Position, camera and channel speed are not touched, so the channel rests where the queue was
// stopped.
FunctionResult stop(ReplayArea& area, ReplayState& state, int channel)
{
    ReplayChannel& ch = state.channels[size_t(channel)];
    ch.queue.clear();
    ch.queueIndex = -1;
    ch.queueToOutput = false;
    ch.transitioning = false;
    ch.playing = false;
    // The null id drops the input remembered for the way back, so no return to it follows.
    state.returnInput = QUuid();
    area.context().changed(true);
    return FunctionResult::success();
}

FunctionResult exportEvents(ReplayArea& area, ReplayState& state, int channel, Kind kind, const FunctionCall& call)
{
    const QString& value = call.value;
    // A caller on the network without the password names a folder inside
    // the export folder, never a path.
    const QString folder = value.trimmed();
    if (call.untrustedPeer && !folder.isEmpty() && !platform::files::isPlainFileName(folder))
        return FunctionResult::failure(localFilesMessage());
    // The kinds used for export do not read the Value, which holds the folder here, so collect
    // leaves this text empty.
    QString unused;
    QList<ReplayEvent> events = collect(state, channel, kind, value, &unused);
    // Open events have no end to export. Dropping them before the emptiness test means that a
    // selection of open events alone is refused.
    events.removeIf([](const ReplayEvent& e) { return e.outMs < e.inMs; });
    if (events.isEmpty())
        return FunctionResult::failure(QStringLiteral("There are no events to export."));
    ReplayControl* control = area.context().engine().replayControl();
    if (!control)
        return FunctionResult::failure(QStringLiteral("Replay export is not available."));
    // Working on a copy keeps the folder of one call out of the session's stored export options.
    ReplayExportOptions options = state.exportOptions;
    // For an untrusted peer the name is resolved beneath the default export folder; for other
    // callers the text is a path whose separators are converted. An empty Value stays empty in
    // both cases.
    options.folder = call.untrustedPeer && !folder.isEmpty()
        ? platform::files::userFilePath(folder, ReplayExporter::defaultFolder(state.config.folder))
        : QDir::fromNativeSeparators(folder);
    QString error;
    if (!control->exportReplayEvents(events, options, &error, call.untrustedPeer))
        return FunctionResult::failure(error.isEmpty() ? QStringLiteral("The events could not be exported.") : error);
    return FunctionResult::success();
}

FunctionResult setAudioSource(ReplayArea& area, ReplayState& state, const QString& value)
{
    // An empty answer marks a Value that is not accepted; otherwise the form returned here is
    // stored, not the caller's text.
    const QString source = canonicalAudioSource(value);
    if (source.isEmpty())
        return FunctionResult::failure(QStringLiteral("Value must be Camera1-%1, Master or Follow.").arg(kReplayCameras));
    state.currentAudioSource = source;
    area.context().changed(true);
    emit area.context().engine().replayChanged();
    return FunctionResult::success();
}

bool isWord(const QString& text, const char* word)
{
    return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

FunctionResult deleteAll(ReplayArea& area, ReplayState& state)
{
    if (state.recording)
        return FunctionResult::failure(QStringLiteral("Stop the replay recording before Delete All."));
    // The recordings go first because this step can fail: on an error the events, positions and
    // ids stay as they were. Without a control only the session's own state is cleared.
    if (ReplayControl* control = area.context().engine().replayControl()) {
        QString error;
        if (!control->deleteReplayRecordings(&error)) {
            return FunctionResult::failure(error.isEmpty() ? QStringLiteral("The replay recordings could not be deleted.")
                                                           : error);
        }
    }
    for (ReplayEventList& list : state.lists) {
        list.events.clear();
        list.selected.clear();
    }
    // Ids start again from 0, so old ones must not linger: a leftover markInEventId of 0 would
    // match the first new event. The queues are emptied below for the same reason, as their items
    // carry event ids.
    state.nextEventId = 0;
    state.markInEventId = -1;
    state.firstMs = 0;
    state.lastMs = 0;
    for (ReplayChannel& ch : state.channels) {
        // 0 stands for no position, which is how markTime in replaymarks.cpp reads it.
        ch.positionMs = 0;
        ch.queue.clear();
        ch.queueIndex = -1;
        ch.playing = false;
    }
    area.resetReplayInputs();
    area.replayDirty();
    return FunctionResult::success();
}

// EventIn, EventOut and EventTags: "<id>,<value>" on the first event with
// the id over the 20 lists.
FunctionResult eventProperty(ReplayArea& area, ReplayState& state, const QString& property, const QString& value)
{
    // Only the first comma splits, so the value may hold commas itself: "7,goal,late" gives id 7
    // and the single tag "goal,late".
    const qsizetype comma = value.indexOf(u',');
    const QString idText = comma < 0 ? QString() : value.left(comma);
    int id = 0;
    if (comma < 0 || !parseReplayInt(idText, id))
        return FunctionResult::failure(QStringLiteral("Value must be \"%1,<id>,<value>\".").arg(property));
    int l = 0;
    qsizetype at = 0;
    if (!findEvent(state, id, &l, &at))
        return FunctionResult::failure(QStringLiteral("Event not found: %1").arg(idText));
    ReplayEvent& event = state.lists[size_t(l)].events[at];
    const QString rest = value.mid(comma + 1);
    if (isWord(property, "EventTags")) {
        QStringList tags;
        // Parts are trimmed and empty ones dropped: "goal; ;late" gives two tags. The result
        // replaces the earlier tags, so an empty text removes them all.
        for (const QString& part : rest.split(u';')) {
            const QString tag = part.trimmed();
            if (!tag.isEmpty())
                tags.append(tag);
        }
        event.tags = tags;
    } else {
        qint64 time = 0;
        // Parsing into a local first means that a refused timecode leaves the event unchanged; a
        // time of 0 is refused as well.
        if (!parseTimecode(rest, &time) || time == 0)
            return FunctionResult::failure(QStringLiteral("Value must be a timecode yyyy-MM-ddTHH:mm:ss.fff."));
        // An out point earlier than the in point is raised to it: with in at 5000, a time of 3000
        // gives 5000, which is an event of no length and not one that counts as open.
        if (isWord(property, "EventIn"))
            event.inMs = time;
        else
            event.outMs = std::max(time, event.inMs);
        // Sorting comes after the last use of the event reference, since it can put another event
        // in that place.
        if (state.autoSort) {
            for (ReplayEventList& list : state.lists)
                sortByIn(list);
        }
    }
    area.replayDirty();
    return FunctionResult::success();
}

FunctionResult pasteEvents(ReplayArea& area, ReplayState& state, const QString& value)
{
    const QString usage = QStringLiteral("Value must be \"PasteEvents,Copy|Move,<ids>\".");
    const qsizetype comma = value.indexOf(u',');
    if (comma < 0)
        return FunctionResult::failure(usage);
    const QString mode = value.left(comma).trimmed();
    const bool copy = isWord(mode, "Copy");
    if (!copy && !isWord(mode, "Move"))
        return FunctionResult::failure(usage);
    bool ok = false;
    const QList<int> ids = parseEventIds(value.mid(comma + 1), &ok);
    if (!ok)
        return FunctionResult::failure(usage);

    ReplayEventList& target = channelList(state, currentChannel(state));
    QList<int> noted;
    for (int id : ids) {
        int l = 0;
        qsizetype at = 0;
        // Looked up anew for each id, because an earlier paste or removal can shift the indexes.
        // Unknown ids are skipped.
        if (!findEvent(state, id, &l, &at))
            continue;
        ReplayEventList& source = state.lists[size_t(l)];
        // Taken by value, because removeAt below ends the stored event before it is inserted
        // again.
        ReplayEvent event = source.events.at(at);
        if (copy) {
            // A copy needs an id of its own: with nextEventId at 7, a copy of event 2 becomes
            // event 7. A moved event keeps its id, so a pending mark-in can still be closed by
            // markOut from its new list.
            event.id = state.nextEventId++;
        } else {
            if (&source == &target)
                continue;
            source.selected.removeAll(event.id);
            source.events.removeAt(at);
        }
        insertEvent(state, target, event);
        noted.append(event.id);
    }
    if (noted.isEmpty())
        return FunctionResult::failure(QStringLiteral("No event with these IDs."));
    // For copies these are the new ids, so the selection names the pasted events and not their
    // sources.
    target.selected = noted;
    area.replayDirty();
    return FunctionResult::success();
}

FunctionResult setProperty(ReplayArea& area, ReplayState& state, const QString& value, bool held)
{
    // The comma is required even for DeleteAll, which ignores what follows it: "DeleteAll," runs
    // and "DeleteAll" alone is refused. "PasteEvents,Copy,0003" gives the property PasteEvents and
    // the rest "Copy,0003".
    const qsizetype comma = value.indexOf(u',');
    if (comma < 0)
        return FunctionResult::failure(QStringLiteral("Value must be \"<Property>,<value>\"."));
    const QString property = value.left(comma).trimmed();
    const QString rest = value.mid(comma + 1);
    // The properties handled from here to PasteEvents report their own changes, so they return
    // before the replayDirty at the end.
    if (isWord(property, "DeleteAll"))
        return deleteAll(area, state);
    if (isWord(property, "EventIn") || isWord(property, "EventOut") || isWord(property, "EventTags"))
        return eventProperty(area, state, property, rest);
    if (isWord(property, "PasteEvents"))
        return pasteEvents(area, state, rest);
    QString error;
    // The held flag goes only to this call, as the properties handled above name no folder.
    if (!applyReplayProperty(area.context().engine(), state, property, rest, false, error, held))
        return FunctionResult::failure(error);
    area.replayDirty();
    return FunctionResult::success();
}

} // namespace

QList<std::pair<QString, FunctionHandler>> playFunctions(ReplayArea& area)
{
    QList<std::pair<QString, FunctionHandler>> out;
    const auto add = [&out, &area](const QString& name, ChannelBody body) {
        out.append({name, channelFunction(area, std::move(body))});
    };
    static const std::pair<const char*, Kind> kPlays[] = {{"ReplayPlayLastEvent", Kind::Last},
                                                          {"ReplayPlaySelectedEvent", Kind::Selected},
                                                          {"ReplayPlayAllEvents", Kind::All},
                                                          {"ReplayPlayEvent", Kind::Event},
                                                          {"ReplayPlayEventsByID", Kind::ById}};
    // The outer loop enters the five plain names first and then the same five with ToOutput, ten
    // entries in all.
    for (const bool toOutput : {false, true}) {
        for (const auto& [name, kind] : kPlays) {
            // Writing kind = kind copies the structured binding into the handler; clang before 16
            // refuses to capture the binding itself.
            add(QString::fromLatin1(name) + (toOutput ? QStringLiteral("ToOutput") : QString()),
                [&area, kind = kind, toOutput](ReplayState& state, int channel, const FunctionCall& call) {
                    return play(area, state, channel, kind, toOutput, call);
                });
        }
    }
    for (const auto& [name, by] : {std::pair{"ReplayPlayNext", 1}, {"ReplayPlayPrevious", -1}}) {
        add(QString::fromLatin1(name), [&area, by = by](ReplayState& state, int channel, const FunctionCall&) {
            return step(area, state, channel, by);
        });
    }
    add(QStringLiteral("ReplayStopEvents"), [&area](ReplayState& state, int channel, const FunctionCall&) {
        return stop(area, state, channel);
    });
    for (const auto& [name, kind] : {std::pair{"ReplayExportLastEvent", Kind::Last},
                                     {"ReplayExportSelectedEvents", Kind::Selected},
                                     {"ReplayExportAllEvents", Kind::All}}) {
        add(QString::fromLatin1(name), [&area, kind = kind](ReplayState& state, int channel, const FunctionCall& call) {
            return exportEvents(area, state, channel, kind, call);
        });
    }

    // These check the session themselves and take no Channel.
    using Body = FunctionResult (*)(ReplayArea&, ReplayState&, const QString&);
    // The body is a plain function pointer that the handler copies, so a lambda passed here must
    // capture nothing.
    const auto direct = [&out, &area](const char* name, Body body) {
        out.append({QString::fromLatin1(name), sessionFunction(area, [&area, body](ReplayState& state,
                                                                                  const FunctionCall& call) {
                        return body(area, state, call.value);
                    })});
    };
    // This only sends a request to the user interface. No state changes, so nothing is reported as
    // changed.
    direct("ReplayShowHide", [](ReplayArea& a, ReplayState&, const QString&) {
        emit a.context().engine().replayShowHideRequested();
        return FunctionResult::success();
    });
    direct("ReplaySetAudioSource", setAudioSource);
    // A held caller's folders are plain names in the Replay folder.
    out.append({QStringLiteral("SetReplayProperty"),
                sessionFunction(area, [&area](ReplayState& state, const FunctionCall& call) {
                    // Added without direct because the body needs untrustedPeer from the call as
                    // well as its Value.
                    return setProperty(area, state, call.value, call.untrustedPeer);
                })});
    return out;
}

} // namespace tolv::replay
