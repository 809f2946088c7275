#pragma once
// The "replay" element of preset files: written only when the production
// has a replay session, between the outputs and the shortcuts, with the
// channel mode, the cameras of channels A to D and quad mode as attributes
// and the session's recording configuration as its "session" child
// (sessionfile.h). Reading never fails a preset: a channel mode other than
// "A" or "B" (any case) reads "AB", cameras are clamped to 1 to 8, and an
// element that is present means the production has a session.
//
// The part (ReplayPresetPart) rides in PresetData::areaParts under the
// replay area's name.
//
// Threads: pure functions over values; any thread.

#include "engine/model/replaystate.h"
#include "engine/preset/presetsection.h"

#include <QtCore/QMetaType>
#include <QtCore/QString>

#include <array>

namespace tolv {

// The replay session that a production names.
struct ReplayPresetPart {
    bool hasReplay = false;
    ReplaySessionConfig config;
    QString channelMode = QStringLiteral("AB");
    std::array<int, kReplayChannels> cameras{1, 2, 1, 2}; // channels A, B, C, D
    bool quad = false;

    bool operator==(const ReplayPresetPart&) const = default;
};

namespace replay {

// The key of the part in PresetData::areaParts: the replay area's name.
QString presetPartKey();
// The part of the data; a fresh one (no session) when absent.
ReplayPresetPart presetPart(const PresetData& data);
void setPresetPart(PresetData& data, const ReplayPresetPart& part);

// The replay element's section of preset files.
class PresetSection final : public preset::Section {
public:
    void writeBeforeShortcuts(QXmlStreamWriter& writer, const PresetData& data) const override;
    bool readElement(QXmlStreamReader& reader, InputItem* item, PresetData& data) const override;
};

} // namespace replay

namespace preset {

// The "replay" element of the data's replay part; nothing without a session.
void writeReplay(QXmlStreamWriter& writer, const PresetData& data);
// Reads the "replay" element the reader stands on, up to its end, into the
// data's replay part.
void readReplay(QXmlStreamReader& reader, PresetData& data);

} // namespace preset
} // namespace tolv

Q_DECLARE_METATYPE(tolv::ReplayPresetPart)
