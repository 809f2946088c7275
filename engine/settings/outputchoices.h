#pragma once
// The fixed vocabulary of the outputs: streaming quality presets, stream
// destinations with their default server addresses, the choice lists of the
// output windows, recording file extensions, and the names of output sources
// and stream states. These texts are stored values (settings, presets, the
// state document) and are compared character by character when read back.
//
// Threads: pure functions; any thread. qualityPresets() and the login list are
// built once on first use (thread-safe static initialisation).

#include "engine/settings/outputconfig.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <utility>

namespace tolv {

// What an output shows.
enum class OutputSource : qint32 {
    Output = 0,  // the programme
    Preview = 1,
    MultiView = 2,
    MultiView2 = 3,
    Replay = 4,
    Mix = 5,
    Input = 6,
};

// The state of one stream slot or SRT output.
enum class StreamStatus : qint32 {
    Off = 0,
    Connecting = 1,
    Live = 2,
    Reconnecting = 3,
    Error = 4,
};

namespace outputs {

// The 35 streaming quality presets, in their fixed order; the same list
// object on every call.
const QList<StreamQuality>& qualityPresets();

// The destination names offered for a 0-based stream slot; slots 1 to 4 also
// offer the two multi-bitrate choices.
QStringList destinations(int slot);
// The default server address of a destination (exact name), or empty.
QString defaultUrl(const QString& destination);
// Whether a destination needs a login to its service (exact name).
bool needsLogin(const QString& destination);

// The address a stream slot connects to: its own (trimmed), else its
// destination's default server address; empty when it has neither.
QString streamAddress(const StreamDestination& destination);
// The secrets a stream slot (0-based) sends with its address, each with the
// name it is kept under (its key and password as the secret store names
// them, its user name beside them), in this order: key, user name,
// password, then the credentials its address itself carries (the password
// of its user part, an SRT passphrase in its query), which a stored
// production gets back from the secret store.
QList<std::pair<QString, QString>> streamSecrets(const StreamDestination& destination, int slot);
// Where an SRT output connects, without its settings: "srt://<host>:<port>",
// the host 0.0.0.0 (every address) for a listener; no host for a caller or
// rendezvous output that names none.
QUrl srtOutputAddress(const OutputNetConfig& net);

QStringList videoBitrates();
QStringList audioBitrates();
QStringList levels();
QStringList nvencPresets();
QStringList x264Presets();
QStringList streamDelays();
QStringList keyframeChoices();
QStringList ffmpegCodecs();
QList<int> mp3Bitrates();

// The file extension (without the dot) of a recording format and codec.
QString recordingExtension(const QString& format, const QString& codec);

// "Output", "Preview", "MultiView", "MultiView2", "Replay", "Mix", "Input";
// any value outside 1 to 6 gives "Output".
QString sourceName(OutputSource source);
// Reads a source word with an optional number ("Mix 2", "Input 12"). On no
// match answers false and writes nothing; on a match writes the source and,
// when given, the number (0 when absent or too large) and answers false only
// when a number follows a word that takes none (Output, Preview, MultiView,
// MultiView2, Replay).
bool parseSource(const QString& text, OutputSource* source, int* number = nullptr);
// "Off", "Connecting", "Live", "Reconnecting", "Error"; any value outside 1
// to 4 gives "Off".
QString statusName(StreamStatus status);

} // namespace outputs
} // namespace tolv
