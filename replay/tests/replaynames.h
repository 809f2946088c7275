/*
 * Builds a flat table of function names paired with the wrapper that runs them, and a plain name
 * list taken from it. The rows are appended strictly in sequence, partly from literal lists and
 * partly from loops that generate numbered or lettered names, so the position of a row is part of
 * the expected result. Both functions build a fresh list on each call and share no state. Since
 * the names come from the table, a row is added, moved or dropped in one place.
 */
#pragma once
// The 240 replay function names in their registration order, with the
// wrapper each runs in, written out from the registry's table for the tests
// that check the function table.

#include <QList>
#include <QString>
#include <QStringList>

namespace tolv::test {

// Each row carries one value only. Selected names the inner wrapper, although channelFunction runs
// around it, so such a row does not count under Channel as well.
enum class ReplayWrapper {
    None,      // checks the session itself
    Channel,   // channelFunction (the channel operations among them)
    Selected,  // selectedEventFunction inside channelFunction
    Last,      // targetEventFunction, the last event
    Target,    // targetEventFunction, the selected event
};

struct ReplayName {
    QString name;
    ReplayWrapper wrapper;
};

// The sequence of the blocks below matters as much as their content: a wrapper comes up again
// wherever the order returns to it, so blocks of the same wrapper cannot be merged.
// ReplayJumpToNow, for example, is a Channel row between two None blocks.
inline QList<ReplayName> replayFunctionTable()
{
    QList<ReplayName> table;
    // Appends the names from left to right to the table it holds by reference.
    const auto add = [&table](ReplayWrapper wrapper, std::initializer_list<const char*> names) {
        for (const char* name : names)
            table.append({QString::fromLatin1(name), wrapper});
    };
    using W = ReplayWrapper;
    add(W::None, {"ReplayStartRecording", "ReplayStopRecording", "ReplayStartStopRecording", "ReplayLive",
                  "ReplayRecorded", "ReplayLiveToggle"});
    add(W::Channel, {"ReplayJumpToNow"});
    add(W::None, {"ReplayMarkIn", "ReplayMarkInLive", "ReplayMarkInRecorded", "ReplayMarkInRecordedNow",
                  "ReplayMarkOut", "ReplayMarkCancel", "ReplayMarkInOut", "ReplayMarkInOutLive",
                  "ReplayMarkInOutRecorded", "ReplayMarkInOutLiveFuture"});
    add(W::Channel, {"ReplayPlay", "ReplayPause", "ReplayPlayPause", "ReplayPlayForward", "ReplayPlayBackward",
                     "ReplayChangeDirection", "ReplaySetDirectionForward", "ReplaySetDirectionBackward",
                     "ReplayFastForward", "ReplayFastBackward", "ReplaySetSpeed", "ReplayChangeSpeed",
                     "ReplayJumpFrames", "ReplayJumpFramesAcceleratedFast", "ReplayJumpFramesAcceleratedMedium",
                     "ReplayJumpFramesAcceleratedSlow", "ReplayJumpFramesFastOn", "ReplayJumpFramesFastOff",
                     "ReplaySetTimecode"});
    // Five rows for each number, with the plain name first and then the letters: k = 2 gives
    // ReplayCamera2, ReplayACamera2, ReplayBCamera2, ReplayCCamera2, ReplayDCamera2. That makes 80
    // rows, grouped by number and not by letter.
    for (int k = 1; k <= 16; ++k) {
        table.append({QStringLiteral("ReplayCamera%1").arg(k), W::None});
        for (const char* letter : {"A", "B", "C", "D"})
            table.append({QStringLiteral("Replay%1Camera%2").arg(QLatin1String(letter)).arg(k), W::None});
    }
    add(W::None, {"ReplaySelectChannelAB", "ReplaySelectChannelA", "ReplaySelectChannelB", "ReplaySwapChannels",
                  "ReplaySetChannelAToBTimecode", "ReplaySetChannelAToBTimecodeAndCamera",
                  "ReplaySetChannelBToATimecode", "ReplaySetChannelBToATimecodeAndCamera", "ReplayQuadModeOn",
                  "ReplayQuadModeOff", "ReplayToggleQuadMode"});
    for (int n = 1; n <= 20; ++n)
        table.append({QStringLiteral("ReplaySelectEvents%1").arg(n), W::Channel});
    add(W::Channel, {"ReplaySelectFirstEvent", "ReplaySelectLastEvent", "ReplaySelectNextEvent",
                     "ReplaySelectPreviousEvent", "ReplaySelectAllEvents", "ReplayScrollSelectedEvent",
                     "ReplaySelectEventsByID", "ReplayMoveSelectedEventUp", "ReplayMoveSelectedEventDown",
                     "ReplayCopyLastEvent", "ReplayCopySelectedEvent", "ReplayMoveLastEvent",
                     "ReplayMoveSelectedEvent", "ReplayDeleteLastEvent", "ReplayDeleteSelectedEvent",
                     "ReplayDuplicateLastEvent", "ReplayDuplicateSelectedEvent"});
    add(W::Selected, {"ReplayMoveSelectedInPoint", "ReplayMoveSelectedOutPoint", "ReplayUpdateSelectedInPoint",
                      "ReplayUpdateSelectedOutPoint", "ReplayUpdateSelectedSpeed", "ReplayUpdateSelectedSpeedDefault",
                      "ReplayUpdateSelectedSpeedFromValue"});
    add(W::Channel, {"ReplayJumpToSelectedInPoint", "ReplayJumpToSelectedOutPoint"});
    // All 23 names for "Last" come before the 23 for "Selected". The choice fills %1 in each
    // pattern, so "Append%1EventText" becomes ReplayAppendLastEventText in the first round and
    // ReplayAppendSelectedEventText in the second.
    for (const char* choice : {"Last", "Selected"}) {
        const W wrapper = QLatin1String(choice) == QLatin1String("Last") ? W::Last : W::Target;
        for (const char* form : {"Set%1EventText", "Append%1EventText", "Set%1EventTextCamera",
                                 "Append%1EventTextCamera", "%1EventCameraOn", "%1EventCameraOff",
                                 "%1EventSingleCameraOn"})
            table.append({QStringLiteral("Replay") + QString::fromLatin1(form).arg(QLatin1String(choice)), wrapper});
        // The numbers run to 16 although an event has only 8 angles. The higher names are
        // registered too and fail when called, as ReplayToggleSelectedEventCamera12 does with
        // "Camera 12 does not exist (cameras 1-8)."
        for (int k = 1; k <= 16; ++k)
            table.append({QStringLiteral("ReplayToggle%1EventCamera%2").arg(QLatin1String(choice)).arg(k), wrapper});
    }
    add(W::None, {"ReplaySetEventTextCameraByID", "ReplaySetEventCamerasByID"});
    add(W::Channel, {"ReplayPlayLastEvent", "ReplayPlaySelectedEvent", "ReplayPlayAllEvents", "ReplayPlayEvent",
                     "ReplayPlayEventsByID", "ReplayPlayLastEventToOutput", "ReplayPlaySelectedEventToOutput",
                     "ReplayPlayAllEventsToOutput", "ReplayPlayEventToOutput", "ReplayPlayEventsByIDToOutput",
                     "ReplayPlayNext", "ReplayPlayPrevious", "ReplayStopEvents", "ReplayExportLastEvent",
                     "ReplayExportSelectedEvents", "ReplayExportAllEvents"});
    add(W::None, {"ReplayShowHide", "ReplaySetAudioSource", "SetReplayProperty"});
    return table;
}

// Keeps the table's order and would keep duplicates as well, so it can be compared with an ordered
// list.
inline QStringList replayFunctionNames()
{
    QStringList names;
    for (const ReplayName& entry : replayFunctionTable())
        names.append(entry.name);
    return names;
}

} // namespace tolv::test
