#pragma once
// The one setter of named replay properties, used by the settings of the
// AddInput value of a replay session (creating) and by SetReplayProperty on
// an open session. Names are matched without regard to case; values are
// trimmed (a list name is kept as given) and read with the replay value
// readers (replayvalues.h). While the session is open the folder, the
// resolution and the frame rate are fixed, and while it records the cameras
// and the master audio channels are.
//
// A caller on the network without the API password (held) writes only in
// the recording folder's "Replay" folder, by plain names, as its SavePreset
// writes in the documents folder: the session folder (Folder) and each
// camera's storage (StorageN) are a plain name there, never a link
// (heldReplayFolder), and a folder such a caller made itself in this run
// or makes now, never one that was there (platform::CallerWrites:
// the operator's session stays the operator's); any other path is refused
// with localFilesMessage().
//
// Threads: GUI thread (camera values resolve the engine's inputs).

#include <QtCore/QString>

namespace tolv {

class Engine;
struct ReplayState;

// Sets one property on the state; on failure answers false with the message
// in error and changes nothing.
bool applyReplayProperty(const Engine& engine, ReplayState& state, const QString& name, const QString& value,
                         bool creating, QString& error, bool held = false);

// The folder a held caller's name gives, in the recording folder's
// "Replay" folder: empty for that folder itself, a plain file name for one
// inside it; a null string for any other text (a path, "..") and for a name
// there that is a link.
QString heldReplayFolder(const QString& recordings, const QString& name);

} // namespace tolv
