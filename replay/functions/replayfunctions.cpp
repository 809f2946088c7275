#include "replay/functions/replayfunctions.h"

#include "engine/areacontext.h"
#include "engine/model/replaystate.h"
#include "replay/replayarea.h"
#include "replay/functions/replayedits.h"
#include "replay/functions/replayevents.h"
#include "replay/functions/replaymarks.h"
#include "replay/functions/replayplay.h"
#include "replay/functions/replaytransport.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

namespace tolv::replay {

namespace {

const QString kNoSession = QStringLiteral("There is no Instant Replay input.");

} // namespace

ReplayEventList& channelList(ReplayState& state, int channel)
{
    return state.lists[size_t(std::clamp(state.channels[size_t(channel)].list, 0, kReplayLists - 1))];
}

const ReplayEventList& channelList(const ReplayState& state, int channel)
{
    return state.lists[size_t(std::clamp(state.channels[size_t(channel)].list, 0, kReplayLists - 1))];
}

qsizetype currentPosition(const ReplayEventList& list)
{
    for (int id : list.selected) {
        for (qsizetype i = 0; i < list.events.size(); ++i) {
            if (list.events.at(i).id == id)
                return i;
        }
    }
    return -1;
}

ReplayEvent* selectedEvent(ReplayEventList& list)
{
    const qsizetype at = currentPosition(list);
    return at < 0 ? nullptr : &list.events[at];
}

qsizetype lastEventPosition(const ReplayEventList& list)
{
    qsizetype last = -1;
    for (qsizetype i = 0; i < list.events.size(); ++i) {
        if (last < 0 || list.events.at(i).inMs >= list.events.at(last).inMs)
            last = i;
    }
    return last;
}

void sortByIn(ReplayEventList& list)
{
    std::stable_sort(list.events.begin(), list.events.end(),
                     [](const ReplayEvent& x, const ReplayEvent& y) { return x.inMs < y.inMs; });
}

qsizetype insertEvent(const ReplayState& state, ReplayEventList& list, const ReplayEvent& event)
{
    qsizetype at = list.events.size();
    if (state.autoSort) {
        const auto later = std::find_if(list.events.cbegin(), list.events.cend(),
                                        [&event](const ReplayEvent& e) { return e.inMs > event.inMs; });
        at = later - list.events.cbegin();
    }
    list.events.insert(at, event);
    return at;
}

bool findEvent(const ReplayState& state, int id, int* list, qsizetype* position)
{
    for (int l = 0; l < kReplayLists; ++l) {
        const QList<ReplayEvent>& events = state.lists[size_t(l)].events;
        for (qsizetype i = 0; i < events.size(); ++i) {
            if (events.at(i).id == id) {
                *list = l;
                *position = i;
                return true;
            }
        }
    }
    return false;
}

QList<int> parseEventIds(const QString& text, bool* ok)
{
    static const QRegularExpression separators(QStringLiteral("[,;|\\s]+"));
    QList<int> ids;
    *ok = false;
    for (const QString& piece : text.split(separators, Qt::SkipEmptyParts)) {
        bool read = false;
        const int id = piece.toInt(&read, 10);
        if (!read || id < 0)
            return {};
        ids.append(id);
    }
    *ok = !ids.isEmpty();
    return ids;
}

QList<qsizetype> selectedEventIndexes(const ReplayEventList& list)
{
    QList<qsizetype> out;
    if (list.selected.isEmpty())
        return out;
    for (qsizetype i = 0; i < list.events.size(); ++i) {
        if (list.selected.contains(list.events.at(i).id))
            out.append(i);
    }
    return out;
}

FunctionHandler channelFunction(ReplayArea& area, ChannelBody body)
{
    return [&area, body = std::move(body)](const FunctionCall& call) {
        ReplayState& state = area.state();
        if (!state.active)
            return FunctionResult::failure(kNoSession);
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

FunctionHandler sessionFunction(ReplayArea& area, std::function<FunctionResult(ReplayState&, const FunctionCall&)> body)
{
    return [&area, body = std::move(body)](const FunctionCall& call) {
        ReplayState& state = area.state();
        if (!state.active)
            return FunctionResult::failure(kNoSession);
        return body(state, call);
    };
}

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
        ReplayEventList& list = channelList(state, channel);
        ReplayEvent* event = selectedEvent(list);
        if (!event)
            return FunctionResult::failure(QStringLiteral("No event is selected."));
        const FunctionResult result = step(state, channel, *event, call);
        if (!result.ok)
            return result;
        if (state.autoSort)
            sortByIn(list);
        area.replayDirty();
        return result;
    };
}

FunctionHandler targetEventFunction(ReplayArea& area, bool selected, EventStep step)
{
    return [&area, selected, step = std::move(step)](const FunctionCall& call) {
        ReplayState& state = area.state();
        if (!state.active)
            return FunctionResult::failure(kNoSession);
        const int channel = currentChannel(state);
        ReplayEventList& list = channelList(state, channel);
        const qsizetype last = lastEventPosition(list);
        ReplayEvent* event = selected ? selectedEvent(list) : last < 0 ? nullptr : &list.events[last];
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

void registerReplayFunctions(FunctionTable& table, ReplayArea& area)
{
    const auto add = [&table](const QList<std::pair<QString, FunctionHandler>>& functions) {
        for (const auto& [name, handler] : functions)
            table.add(FunctionGroup::Replay, name, handler, false);
    };
    add(markFunctions(area));
    QList<std::pair<QString, FunctionHandler>> transport;
    for (auto& [name, body] : transportFunctions(area))
        transport.append({name, channelFunction(area, std::move(body))});
    add(transport);
    add(cameraFunctions(area));
    add(eventFunctions(area));
    add(pointFunctions(area));
    add(textFunctions(area));
    add(playFunctions(area));
    // The events' texts, and the folders the exports write to.
    for (const char* choice : {"Last", "Selected"}) {
        for (const char* pattern : {"ReplaySet%1EventText", "ReplayAppend%1EventText", "ReplaySet%1EventTextCamera",
                                    "ReplayAppend%1EventTextCamera"})
            table.declared(QString::fromLatin1(pattern).arg(QLatin1String(choice)))
                .carries(Parameter::Value, CarriesText);
    }
    for (const char* name : {"ReplayExportLastEvent", "ReplayExportSelectedEvents", "ReplayExportAllEvents"})
        table.declared(QLatin1String(name)).carries(Parameter::Value, CarriesPath, {}, localFilesMessage());
}

} // namespace tolv::replay
