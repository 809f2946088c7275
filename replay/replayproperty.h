#pragma once
// The one setter of named replay properties, used by the settings of the
// AddInput value of a replay session (creating) and by SetReplayProperty on
// an open session. Names are matched without regard to case; values are
// trimmed (a list name is kept as given) and read with the replay value
// readers (replayvalues.h). While the session is open the folder, the
// resolution and the frame rate are fixed, and while it records the cameras
// and the master audio channels are.
//
// Threads: GUI thread (camera values resolve the engine's inputs).

#include <QtCore/QString>

namespace tolv {

class Engine;
struct ReplayState;

// Sets one property on the state; on failure answers false with the message
// in error and changes nothing.
bool applyReplayProperty(const Engine& engine, ReplayState& state, const QString& name, const QString& value,
                         bool creating, QString& error);

} // namespace tolv
