#pragma once
// The preset element "outputs": what outputs 1 to 4 and the two full-screen
// outputs show, and the whole output configuration as JSON. The JSON text
// holds no secrets: stream keys, stream passwords, the credentials inside a
// stream's address and SRT passphrases are written empty (they live in the
// secret store, by slot and output, under presetsecrets.h's rule: kept for
// the address each is sent to, and filled back only where it was kept for).
//
// Threads: functions without state; any thread.

class QString;
class QXmlStreamReader;
class QXmlStreamWriter;

namespace tolv {

struct PresetData;

namespace preset {

// Whether a secret of the output configuration, under the name its keeper
// is given it (OutputConfig::SecretKeeper), is one a caller on the network
// without the API password gave (isCallerSecret): such a secret is kept for
// the run only, and the store keeps what it held. The credentials inside a
// stream's address are such a caller's when it gave them with its address.
// The presets and the windows that store the output configuration ask it.
bool isCallersOutputSecret(const QString& name, const QString& secret);

// Writes "outputs" with six "route" elements when `hasRoutes` and a "config"
// text element when `hasOutputConfig`; nothing when neither is set.
void writeOutputs(QXmlStreamWriter& writer, const PresetData& data);

// Called with the reader on the start of "outputs"; returns once its end was
// consumed, or at the end of the document. Never fails: an unusable value
// takes its default (source Output, mix 1, overlays 65535, null input), a
// route number outside the routes changes no route, and an unusable "config"
// text gives the default configuration.
void readOutputs(QXmlStreamReader& reader, PresetData* data);

} // namespace preset
} // namespace tolv
