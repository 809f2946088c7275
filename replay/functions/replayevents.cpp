#include "replay/functions/replayevents.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/replaystate.h"
#include "replay/replayarea.h"
#include "replay/functions/replayfunctions.h"
#include "replay/replayvalues.h"

#include <algorithm>

namespace tolv::replay {

namespace {

const QString kEmptyList = QStringLiteral("The event list is empty.");
const QString kNoSelection = QStringLiteral("No event is selected.");

// A selection changed: shown, not saved.
FunctionResult selectionChanged(ReplayArea& area)
{
    area.context().changed(true);
    emit area.context().engine().replayChanged();
    return FunctionResult::success();
}

// Selects the event at a position of the list alone.
void selectAt(ReplayEventList& list, qsizetype position)
{
    list.selected = {list.events.at(position).id};
}

enum class Pick { First, Last, Next, Previous, All };

FunctionResult selectByPosition(ReplayArea& area, ReplayEventList& list, Pick pick)
{
    const qsizetype n = list.events.size();
    if (n == 0)
        return FunctionResult::failure(kEmptyList);
    const qsizetype c = currentPosition(list);
    switch (pick) {
    case Pick::First:
        selectAt(list, 0);
        break;
    case Pick::Last:
        selectAt(list, n - 1);
        break;
    case Pick::Next:
        selectAt(list, c < 0 ? 0 : std::min(c + 1, n - 1));
        break;
    case Pick::Previous:
        selectAt(list, c < 0 ? n - 1 : std::max<qsizetype>(c - 1, 0));
        break;
    case Pick::All:
        list.selected.clear();
        for (const ReplayEvent& event : std::as_const(list.events))
            list.selected.append(event.id);
        break;
    }
    return selectionChanged(area);
}

FunctionResult scroll(ReplayArea& area, ReplayEventList& list, const QString& value)
{
    int steps = 0;
    if (!parseReplayInt(value, steps) || steps < -10 || steps > 10)
        return FunctionResult::failure(QStringLiteral("Value must be -10 to 10."));
    const qsizetype n = list.events.size();
    if (n == 0)
        return FunctionResult::failure(kEmptyList);
    const qsizetype c = std::max<qsizetype>(currentPosition(list), 0);
    selectAt(list, std::clamp<qsizetype>(c + steps, 0, n - 1));
    return selectionChanged(area);
}

FunctionResult selectByIds(ReplayArea& area, ReplayEventList& list, const QString& value)
{
    bool ok = false;
    const QList<int> ids = parseEventIds(value, &ok);
    if (!ok)
        return FunctionResult::failure(QStringLiteral("Value must be event IDs (e.g. 0001,0003)."));
    QList<int> kept;
    for (int id : ids) {
        const bool inList = std::any_of(list.events.cbegin(), list.events.cend(),
                                        [id](const ReplayEvent& e) { return e.id == id; });
        if (inList && !kept.contains(id))
            kept.append(id);
    }
    if (kept.isEmpty())
        return FunctionResult::failure(QStringLiteral("No event with these IDs in the current list."));
    list.selected = kept;
    return selectionChanged(area);
}

FunctionResult reorder(ReplayArea& area, ReplayEventList& list, int step)
{
    const qsizetype c = currentPosition(list);
    if (c < 0)
        return FunctionResult::failure(kNoSelection);
    const qsizetype t = c + step;
    if (t >= 0 && t < list.events.size())
        list.events.swapItemsAt(c, t);
    area.replayDirty();
    return FunctionResult::success();
}

// The positions of the source events, ascending: the last event or the
// selected ones; empty with the refusal in *refusal.
QList<qsizetype> sourcePositions(const ReplayEventList& list, bool selected, QString* refusal)
{
    if (selected) {
        const QList<qsizetype> positions = selectedEventIndexes(list);
        if (positions.isEmpty())
            *refusal = kNoSelection;
        return positions;
    }
    const qsizetype last = lastEventPosition(list);
    if (last < 0) {
        *refusal = kEmptyList;
        return {};
    }
    return {last};
}

FunctionResult copyOrMove(ReplayArea& area, ReplayState& state, int channel, const QString& value, bool selected,
                          bool move)
{
    int target = 0;
    if (!parseReplayInt(value, target) || target < 0 || target >= kReplayLists)
        return FunctionResult::failure(QStringLiteral("Value must be an event list 0-19."));
    ReplayEventList& source = channelList(state, channel);
    QString refusal;
    const QList<qsizetype> positions = sourcePositions(source, selected, &refusal);
    if (positions.isEmpty())
        return FunctionResult::failure(refusal);
    QList<ReplayEvent> copies;
    for (qsizetype at : positions)
        copies.append(source.events.at(at));
    ReplayEventList& into = state.lists[size_t(target)];
    if (move && &into == &source)
        return FunctionResult::success();
    if (move) {
        for (const ReplayEvent& event : std::as_const(copies)) {
            source.selected.removeAll(event.id);
            const auto at = std::find_if(source.events.cbegin(), source.events.cend(),
                                         [&event](const ReplayEvent& e) { return e.id == event.id; });
            if (at != source.events.cend())
                source.events.erase(at);
        }
    }
    for (ReplayEvent copy : std::as_const(copies)) {
        if (!move)
            copy.id = state.nextEventId++;
        insertEvent(state, into, copy);
    }
    area.replayDirty();
    return FunctionResult::success();
}

FunctionResult remove(ReplayArea& area, ReplayState& state, ReplayEventList& list, bool selected)
{
    QString refusal;
    const QList<qsizetype> positions = sourcePositions(list, selected, &refusal);
    if (positions.isEmpty())
        return FunctionResult::failure(refusal);
    for (auto it = positions.crbegin(); it != positions.crend(); ++it) {
        const int id = list.events.at(*it).id;
        list.selected.removeAll(id);
        if (state.markInEventId == id)
            state.markInEventId = -1;
        list.events.removeAt(*it);
    }
    if (selected && !list.events.isEmpty())
        selectAt(list, std::min(positions.first(), list.events.size() - 1));
    area.replayDirty();
    return FunctionResult::success();
}

FunctionResult duplicate(ReplayArea& area, ReplayState& state, ReplayEventList& list, bool selected)
{
    QString refusal;
    const QList<qsizetype> positions = sourcePositions(list, selected, &refusal);
    if (positions.isEmpty())
        return FunctionResult::failure(refusal);
    QList<ReplayEvent> copies;
    for (qsizetype at : positions)
        copies.append(list.events.at(at));
    QList<int> made;
    qsizetype next = positions.last() + 1;
    for (ReplayEvent copy : std::as_const(copies)) {
        copy.id = state.nextEventId++;
        if (state.autoSort)
            insertEvent(state, list, copy);
        else
            list.events.insert(next++, copy);
        made.append(copy.id);
    }
    list.selected = made;
    area.replayDirty();
    return FunctionResult::success();
}

} // namespace

QList<std::pair<QString, FunctionHandler>> eventFunctions(ReplayArea& area)
{
    QList<std::pair<QString, FunctionHandler>> out;
    const auto add = [&out, &area](const QString& name, ChannelBody body) {
        out.append({name, channelFunction(area, std::move(body))});
    };
    // A body on the list the channel shows.
    using ListBody = std::function<FunctionResult(ReplayState&, int, ReplayEventList&, const QString& value)>;
    const auto onList = [&add](const char* name, ListBody body) {
        add(QString::fromLatin1(name), [body = std::move(body)](ReplayState& state, int channel,
                                                                const FunctionCall& call) {
            return body(state, channel, channelList(state, channel), call.value);
        });
    };

    for (int n = 1; n <= kReplayLists; ++n) {
        add(QStringLiteral("ReplaySelectEvents%1").arg(n), [&area, n](ReplayState& state, int channel,
                                                                     const FunctionCall&) {
            state.channels[size_t(channel)].list = n - 1;
            if (state.channelMode == QLatin1String("AB"))
                state.channels[size_t(channel == 0 ? 1 : 0)].list = n - 1;
            return selectionChanged(area);
        });
    }
    const auto pick = [&area](Pick p) {
        return [&area, p](ReplayState&, int, ReplayEventList& list, const QString&) {
            return selectByPosition(area, list, p);
        };
    };
    onList("ReplaySelectFirstEvent", pick(Pick::First));
    onList("ReplaySelectLastEvent", pick(Pick::Last));
    onList("ReplaySelectNextEvent", pick(Pick::Next));
    onList("ReplaySelectPreviousEvent", pick(Pick::Previous));
    onList("ReplaySelectAllEvents", pick(Pick::All));
    onList("ReplayScrollSelectedEvent", [&area](ReplayState&, int, ReplayEventList& list, const QString& value) {
        return scroll(area, list, value);
    });
    onList("ReplaySelectEventsByID", [&area](ReplayState&, int, ReplayEventList& list, const QString& value) {
        return selectByIds(area, list, value);
    });
    for (const auto& [name, step] : {std::pair{"ReplayMoveSelectedEventUp", -1}, {"ReplayMoveSelectedEventDown", 1}}) {
        onList(name, [&area, step = step](ReplayState&, int, ReplayEventList& list, const QString&) {
            return reorder(area, list, step);
        });
    }
    struct Transfer {
        const char* name;
        bool selected;
        bool move;
    };
    for (const Transfer& t : {Transfer{"ReplayCopyLastEvent", false, false}, {"ReplayCopySelectedEvent", true, false},
                              {"ReplayMoveLastEvent", false, true}, {"ReplayMoveSelectedEvent", true, true}}) {
        add(QString::fromLatin1(t.name), [&area, t](ReplayState& state, int channel, const FunctionCall& call) {
            return copyOrMove(area, state, channel, call.value, t.selected, t.move);
        });
    }
    for (const bool selected : {false, true}) {
        onList(selected ? "ReplayDeleteSelectedEvent" : "ReplayDeleteLastEvent",
               [&area, selected](ReplayState& state, int, ReplayEventList& list, const QString&) {
                   return remove(area, state, list, selected);
               });
    }
    for (const bool selected : {false, true}) {
        onList(selected ? "ReplayDuplicateSelectedEvent" : "ReplayDuplicateLastEvent",
               [&area, selected](ReplayState& state, int, ReplayEventList& list, const QString&) {
                   return duplicate(area, state, list, selected);
               });
    }
    return out;
}

} // namespace tolv::replay
