#pragma once
// The replay documents of the APIs: the replay state document (live state,
// session, cameras and channels), the replay events document (the 20 event
// lists with their events) and the short replay element that the state
// document places inside the element of the replay input. Written as text by
// hand: fixed names, attributes in a fixed order, one line, no declaration;
// truth values "True" and "False"; operator texts escaped.
//
// The builders read the engine's replay state (SwitcherState::replay) unless
// they are given one; the newest recorded time while recording is the replay
// clock's now (engine/replaysession.h).
//
// Threads: GUI thread, where the engine lives; the builders only read.

#include "engine/model/replaystate.h"

#include <QtCore/QString>

namespace tolv {

class Engine;
struct InputItem;

// "<replay></replay>" while no session is open.
QString buildReplayXml(const Engine& engine);
QString buildReplayXml(const Engine& engine, const ReplayState& replay);
// Every one of the 20 lists, open session or not.
QString buildReplayEventsXml(const Engine& engine);
QString buildReplayEventsXml(const ReplayState& replay);
// The "replay" element for the replay input of an open session; else empty.
QString inputReplayXml(const Engine& engine, const InputItem& item);
QString inputReplayXml(const ReplayState& replay, const InputItem& item);

// The eleven state attributes (each with its leading blank) and the three
// timecode elements, both following the selected channel (B when the channel
// mode is exactly "B", else A).
struct ReplayStateAttributes {
    QString attributes;
    QString timecodes;
};
ReplayStateAttributes replayStateAttributes(const ReplayState& replay);

} // namespace tolv
