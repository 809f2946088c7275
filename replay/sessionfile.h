#pragma once
// The replay session file "replay-events.xml" in the session folder, with
// ".backup" holding the text before the last save, and the "session" element
// that keeps a session's recording configuration in presets.
//
// The session file keeps nextEventId, the options (pre- and post-roll, the
// play and sort switches, id digits, music file, the four display options),
// the tags, the 20 list names and every list's events; never the selection,
// the channels, the recording range or the configuration. A reader that
// fails changes nothing; values out of range fall back to their defaults.
//
// Threads: functions without shared state, run on the engine's thread.

#include <QtCore/QByteArray>
#include <QtCore/QString>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace tolv {

struct ReplaySessionConfig;
struct ReplayState;

namespace replay {

// The largest session file read.
inline constexpr qint64 kMaxSessionFileBytes = qint64(64) * 1024 * 1024;

// The whole session file of the state.
QByteArray writeSessionFile(const ReplayState& state);
// Takes the lists (selections empty), options, list names, tags and
// nextEventId of a session file into the state; "Not a replay session
// file." or "Replay session file is damaged: %1".
bool readSessionFile(const QByteArray& bytes, ReplayState& state, QString* error = nullptr);
// Writes "replay-events.xml" in the state's folder atomically, the earlier
// text kept as ".backup"; nothing to do without a folder. "Replay session
// file cannot be written: %1" with the path.
bool saveSession(const ReplayState& state, QString* error = nullptr);
// Reads "replay-events.xml" of the state's folder, or ".backup" when that
// is missing or cannot be read; the error is the last read's, empty when
// neither file exists.
bool loadSession(ReplayState& state, QString* error = nullptr);

// One "session" element with its 8 "camera" elements.
void writeConfig(QXmlStreamWriter& writer, const ReplaySessionConfig& config);
// Reads the start element the reader stands on and its children up to its
// end; what does not read keeps its value.
void readConfig(QXmlStreamReader& reader, ReplaySessionConfig& config);

} // namespace replay
} // namespace tolv
