/*
 * Builds the handlers behind the replay functions and enters them in the function table. A call
 * passes through a wrapper that checks for an open session, settles the channel or the event, and
 * then runs an inner body or step. Steps that succeed on an event end in ReplayArea::replayDirty,
 * channel operations in the context's changed call. The handlers keep a reference to the
 * ReplayArea and read its state afresh on each call, so the area has to outlive the table's use of
 * them.
 */
#include "replay/replayfunctions.h"

#include "engine/areacontext.h"
#include "engine/model/replaystate.h"
#include "replay/replayarea.h"
#include "replay/replaymarks.h"
#include "replay/replaytransport.h"

#include <algorithm>

namespace tolv::replay {

namespace {

const QString kNoSession = QStringLiteral("There is no Instant Replay input.");

// Answers with a failure, so the event wrappers neither sort nor save after it.
FunctionResult notBuilt(const QString& name)
{
    return FunctionResult::failure(QStringLiteral("Replay function not built yet: %1").arg(name));
}

// The list a channel shows.
ReplayEventList& listOf(ReplayState& state, int channel)
{
    // The stored list number is clamped, so -1 reads list 0 and a number past the end reads the
    // last list. The channel number is not clamped here; callers pass 0 or 1.
    return state.lists[size_t(std::clamp(state.channels[size_t(channel)].list, 0, kReplayLists - 1))];
}

// The first event of the list that a selected id names, trying the ids in
// selection order; null when none does.
ReplayEvent* selectedEvent(ReplayEventList& list)
{
    // Ids without an event are passed over: with 7 and 3 selected and events 3 and 5 in the list,
    // event 3 is found. The pointer refers into list.events and holds only until that list is
    // sorted or resized.
    for (int id : std::as_const(list.selected)) {
        for (ReplayEvent& event : list.events) {
            if (event.id == id)
                return &event;
        }
    }
    return nullptr;
}

// The event with the greatest in point, the later one in the list on a tie.
ReplayEvent* lastEvent(ReplayEventList& list)
{
    ReplayEvent* last = nullptr;
    for (ReplayEvent& event : list.events) {
        // With in points 100, 300, 300 the >= moves on to the third event; a plain > would stay on
        // the second.
        if (!last || event.inMs >= last->inMs)
            last = &event;
    }
    return last;
}

// Registers the names in table order, each in its wrapper, with their
// bodies or the answer of a body not built yet.
class Registrar {
public:
    Registrar(FunctionTable& table, ReplayArea& area) : table_(table), area_(area) {}

    // A function that checks the session itself.
    void none(const QString& name)
    {
        // The handler captures the area itself through this local reference. Capturing this
        // instead would leave it pointing at the Registrar, which is gone once registration
        // returns.
        ReplayArea& area = area_;
        add(name, [&area, name](const FunctionCall&) {
            return area.state().active ? notBuilt(name) : FunctionResult::failure(kNoSession);
        });
    }
    // A per-channel function (the channel operations among them, which
    // take no Value).
    void channel(const QString& name)
    {
        add(name, channelFunction(area_, [name](ReplayState&, int, const FunctionCall&) { return notBuilt(name); }));
    }
    void channel(const QString& name, ChannelBody body) { add(name, channelFunction(area_, std::move(body))); }
    // Two wrappers are nested here: the outer one checks the session and the call's Channel, the
    // inner one finds the event in that channel's list.
    void selected(const QString& name) { add(name, channelFunction(area_, selectedEventFunction(area_, step(name)))); }
    // Goes without channelFunction, so the call's Channel is not read and the current channel
    // decides the list.
    void target(const QString& name, bool selected) { add(name, targetEventFunction(area_, selected, step(name))); }

    void add(const QString& name, FunctionHandler handler)
    {
        table_.add(FunctionGroup::Replay, name, std::move(handler), false);
    }

private:
    static EventStep step(const QString& name)
    {
        return [name](ReplayState&, int, ReplayEvent&, const FunctionCall&) { return notBuilt(name); };
    }

    FunctionTable& table_;
    ReplayArea& area_;
};

} // namespace

// The returned handler owns the body but only refers to the area. A bad Channel text is refused
// before the body runs, so a body can index the channels with the number it gets.
FunctionHandler channelFunction(ReplayArea& area, ChannelBody body)
{
    return [&area, body = std::move(body)](const FunctionCall& call) {
        ReplayState& state = area.state();
        if (!state.active)
            return FunctionResult::failure(kNoSession);
        // For example " b " is trimmed and compared without case, giving channel 1, while "C"
        // matches nothing and fails.
        const QString text = call.channel.trimmed();
        int channel = 0;
        if (text.isEmpty() || text.compare(QLatin1String("Current"), Qt::CaseInsensitive) == 0)
            channel = currentChannel(state);
        else if (text.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0)
            channel = 0;
        else if (text.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0)
            channel = 1;
        else
            return FunctionResult::failure(QStringLiteral("Channel must be A, B, Current or empty."));
        return body(state, channel, call);
    };
}

// The step edits the channel in place, and the change is announced after it, once the new values
// are in the state.
ChannelBody channelOperation(ReplayArea& area, ChannelStep step)
{
    return [&area, step = std::move(step)](ReplayState& state, int channel, const FunctionCall&) {
        step(state.channels[size_t(channel)]);
        area.context().changed(true);
        return FunctionResult::success();
    };
}

ChannelBody selectedEventFunction(ReplayArea& area, EventStep step)
{
    return [&area, step = std::move(step)](ReplayState& state, int channel, const FunctionCall& call) {
        ReplayEventList& list = listOf(state, channel);
        ReplayEvent* event = selectedEvent(list);
        if (!event)
            return FunctionResult::failure(QStringLiteral("No event is selected."));
        // A failure returns ahead of the sort and the save, so a step has to fail before it alters
        // the event.
        const FunctionResult result = step(state, channel, *event, call);
        if (!result.ok)
            return result;
        if (state.autoSort) {
            // An in point moved from 100 to 250 in front of an event at 200 puts the event second.
            // Events with equal in points keep their order. The event pointer is not to be used
            // after this, since its place may now hold another event.
            std::stable_sort(list.events.begin(), list.events.end(),
                             [](const ReplayEvent& x, const ReplayEvent& y) { return x.inMs < y.inMs; });
        }
        // Comes after the sort so that the new order is what gets saved.
        area.replayDirty();
        return result;
    };
}

// Does its own session check, because it is registered without channelFunction around it.
FunctionHandler targetEventFunction(ReplayArea& area, bool selected, EventStep step)
{
    return [&area, selected, step = std::move(step)](const FunctionCall& call) {
        ReplayState& state = area.state();
        if (!state.active)
            return FunctionResult::failure(kNoSession);
        const int channel = currentChannel(state);
        ReplayEventList& list = listOf(state, channel);
        ReplayEvent* event = selected ? selectedEvent(list) : lastEvent(list);
        if (!event) {
            return FunctionResult::failure(selected ? QStringLiteral("No event is selected.")
                                                    : QStringLiteral("The event list is empty."));
        }
        const FunctionResult result = step(state, channel, *event, call);
        if (result.ok)
            area.replayDirty();
        return result;
    };
}

// The order of the calls below is the order of the names in the table, so a new name belongs at
// its intended place rather than at the end of a convenient loop.
void registerReplayFunctions(FunctionTable& table, ReplayArea& area)
{
    Registrar r(table, area);
    const auto names = [](std::initializer_list<const char*> words) {
        QStringList list;
        for (const char* word : words)
            list << QString::fromLatin1(word);
        return list;
    };

    // Recording, live and marks.
    for (auto& [name, handler] : markFunctions(area))
        r.add(name, std::move(handler));

    // Transport.
    for (auto& [name, body] : transportFunctions(area))
        r.channel(name, std::move(body));

    // Cameras, channels and quad mode.
    for (auto& [name, handler] : cameraFunctions(area))
        r.add(name, std::move(handler));

    // Event selection and lists.
    for (int n = 1; n <= kReplayLists; ++n)
        r.channel(QStringLiteral("ReplaySelectEvents%1").arg(n));
    for (const QString& name :
         names({"ReplaySelectFirstEvent", "ReplaySelectLastEvent", "ReplaySelectNextEvent",
                "ReplaySelectPreviousEvent", "ReplaySelectAllEvents", "ReplayScrollSelectedEvent",
                "ReplaySelectEventsByID", "ReplayMoveSelectedEventUp", "ReplayMoveSelectedEventDown",
                "ReplayCopyLastEvent", "ReplayCopySelectedEvent", "ReplayMoveLastEvent", "ReplayMoveSelectedEvent",
                "ReplayDeleteLastEvent", "ReplayDeleteSelectedEvent", "ReplayDuplicateLastEvent",
                "ReplayDuplicateSelectedEvent"}))
        r.channel(name);

    // Event points and speeds.
    for (const QString& name :
         names({"ReplayMoveSelectedInPoint", "ReplayMoveSelectedOutPoint", "ReplayUpdateSelectedInPoint",
                "ReplayUpdateSelectedOutPoint", "ReplayUpdateSelectedSpeed", "ReplayUpdateSelectedSpeedDefault",
                "ReplayUpdateSelectedSpeedFromValue"}))
        r.selected(name);
    // Registered as plain channel functions: the wrapper looks for no selected event and saves
    // nothing afterwards.
    r.channel(QStringLiteral("ReplayJumpToSelectedInPoint"));
    r.channel(QStringLiteral("ReplayJumpToSelectedOutPoint"));

    // Event texts and cameras, of the last and of the selected event.
    for (const bool selected : {false, true}) {
        // The word fills %1, so "ReplaySet%1EventText" becomes "ReplaySetLastEventText" in the
        // first round and "ReplaySetSelectedEventText" in the second.
        const QLatin1String choice(selected ? "Selected" : "Last");
        for (const char* pattern : {"ReplaySet%1EventText", "ReplayAppend%1EventText", "ReplaySet%1EventTextCamera",
                                    "ReplayAppend%1EventTextCamera", "Replay%1EventCameraOn", "Replay%1EventCameraOff",
                                    "Replay%1EventSingleCameraOn"})
            r.target(QString::fromLatin1(pattern).arg(choice), selected);
        // Sixteen names for each choice, from "ReplayToggleLastEventCamera1" to
        // "ReplayToggleSelectedEventCamera16".
        for (int k = 1; k <= 16; ++k)
            r.target(QStringLiteral("ReplayToggle%1EventCamera%2").arg(choice).arg(k), selected);
    }
    r.none(QStringLiteral("ReplaySetEventTextCameraByID"));
    r.none(QStringLiteral("ReplaySetEventCamerasByID"));

    // Event play, export and properties.
    const QStringList plays = names({"ReplayPlayLastEvent", "ReplayPlaySelectedEvent", "ReplayPlayAllEvents",
                                     "ReplayPlayEvent", "ReplayPlayEventsByID"});
    for (const QString& name : plays)
        r.channel(name);
    // A second loop, not a second call in the first one, keeps the five plain names together ahead
    // of their five "ToOutput" forms.
    for (const QString& name : plays)
        r.channel(name + QStringLiteral("ToOutput"));
    for (const QString& name : names({"ReplayPlayNext", "ReplayPlayPrevious", "ReplayStopEvents",
                                      "ReplayExportLastEvent", "ReplayExportSelectedEvents", "ReplayExportAllEvents"}))
        r.channel(name);
    for (const QString& name : names({"ReplayShowHide", "ReplaySetAudioSource", "SetReplayProperty"}))
        r.none(name);
}

} // namespace tolv::replay
