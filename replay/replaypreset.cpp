/*
 * Moves a production's replay settings between the preset data and the XML of a preset file.
 * PresetSection is the hook for preset reading and writing; it passes the work to readReplay and
 * writeReplay, which reach the settings through presetPart and setPresetPart. Since presetPart
 * hands out a copy, a change counts only once setPresetPart has put it back.
 */
#include "replay/replaypreset.h"

#include "engine/preset/presetdata.h"
#include "engine/preset/presetvalues.h"
#include "replay/sessionfile.h"

#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

#include <algorithm>

namespace tolv {

namespace replay {

QString presetPartKey()
{
    return QStringLiteral("replay");
}

ReplayPresetPart presetPart(const PresetData& data)
{
    const auto it = data.areaParts.constFind(presetPartKey());
    // A value of another type under the key counts as absent, so callers get the defaults and
    // never a wrongly converted part.
    if (it == data.areaParts.constEnd() || it->metaType() != QMetaType::fromType<ReplayPresetPart>())
        return ReplayPresetPart();
    return it->value<ReplayPresetPart>();
}

void setPresetPart(PresetData& data, const ReplayPresetPart& part)
{
    data.areaParts.insert(presetPartKey(), QVariant::fromValue(part));
}

void PresetSection::writeBeforeShortcuts(QXmlStreamWriter& writer, const PresetData& data) const
{
    preset::writeReplay(writer, data);
}

bool PresetSection::readElement(QXmlStreamReader& reader, InputItem*, PresetData& data) const
{
    if (reader.name() != QLatin1String("replay"))
        return false;
    // From here the reader moves on; for an element of another name it has not been moved.
    preset::readReplay(reader, data);
    return true;
}

} // namespace replay

namespace preset {

namespace {

const char* const kCameraNames[kReplayChannels] = {"cameraA", "cameraB", "cameraC", "cameraD"};

} // namespace

void writeReplay(QXmlStreamWriter& w, const PresetData& data)
{
    const ReplayPresetPart part = replay::presetPart(data);
    if (!part.hasReplay)
        return;
    w.writeStartElement(QStringLiteral("replay"));
    attr(w, "channelMode", part.channelMode);
    for (int c = 0; c < kReplayChannels; ++c)
        attr(w, kCameraNames[c], part.cameras[size_t(c)]);
    truth(w, "quad", part.quad);
    replay::writeConfig(w, part.config);
    w.writeEndElement();
}

void readReplay(QXmlStreamReader& r, PresetData& data)
{
    ReplayPresetPart part = replay::presetPart(data);
    const QXmlStreamAttributes a = r.attributes();
    const QString mode = readText(a, "channelMode").toUpper();
    part.channelMode = mode == QLatin1String("A") || mode == QLatin1String("B") ? mode : QStringLiteral("AB");
    for (int c = 0; c < kReplayChannels; ++c) {
        bool ok = false;
        // A camera that is missing or not a number keeps the value the part already had, while
        // "12" becomes 8 and "0" becomes 1.
        const int camera = a.value(QLatin1String(kCameraNames[c])).toInt(&ok, 10);
        if (ok)
            part.cameras[size_t(c)] = std::clamp(camera, 1, kReplayCameras);
    }
    part.quad = readTruth(a, "quad", false);
    part.hasReplay = true;

    // atEnd is also true after an XML error, so a cut-off file ends the loop too; what was read by
    // then is still stored, with hasReplay set.
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType token = r.readNext();
        if (token == QXmlStreamReader::EndElement && r.name() == QLatin1String("replay"))
            break;
        if (token == QXmlStreamReader::StartElement && r.name() == QLatin1String("session"))
            replay::readConfig(r, part.config);
    }
    replay::setPresetPart(data, part);
}

} // namespace preset
} // namespace tolv
