#pragma once
// The replay session settings that presets carry, and the preset element
// "replay".
//
// For now the writer writes nothing and the reader skips the element: a
// preset keeps no replay settings until the replay area stores them.
//
// Threads: plain values and functions without state; any thread on its own
// copies.

#include <QtCore/QString>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace tolv {

struct PresetData;

// The settings of one replay session.
struct ReplaySessionConfig {
    QString folder;  // "/" separators
    int width = 1920;
    int height = 1080;
    QString frameRate = QStringLiteral("59.94p");
    QString quality = QStringLiteral("HQ");
    bool autoDelete = false;
    int bufferSeconds = 1;  // 1 to 8
    QString audioSource = QStringLiteral("Camera1");
    QString masterChannels = QStringLiteral("Master");
    QString inEffect = QStringLiteral("Fade");
    int inDurationMs = 500;
    QString outEffect = QStringLiteral("Fade");
    int outDurationMs = 500;
    QString eventEffect = QStringLiteral("Fade");
    int eventDurationMs = 500;
    bool matchSpeed = false;

    bool operator==(const ReplaySessionConfig&) const = default;
};

namespace preset {

// Writes the element "replay" when the preset carries replay settings.
void writeReplay(QXmlStreamWriter& writer, const PresetData& data);
// Called with the reader on the start of "replay"; returns after its end.
void readReplay(QXmlStreamReader& reader, PresetData* data);

} // namespace preset
} // namespace tolv
