#include "ai/aipreset.h"

#include "engine/model/aicamera.h"
#include "engine/model/inputitem.h"
#include "engine/preset/presetvalues.h"

#include <QtCore/QXmlStreamAttributes>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

namespace tolv::preset {

namespace {

QString number(double value)
{
    return QString::number(value, 'g', 10);
}

// The numeric attributes with the property that checks each.
struct Numeric {
    const char* attribute;
    const char* property;
};
constexpr Numeric kNumerics[] = {
    {"headroom", "Headroom"},           {"leadRoom", "LeadRoom"},
    {"maxZoom", "MaxZoom"},             {"deadZone", "DeadZone"},
    {"response", "Response"},           {"autoResume", "AutoResume"},
    {"targetHead", "TargetHead"},       {"targetEyeLine", "TargetEyeLine"},
    {"targetCentreX", "TargetCentreX"}, {"targetLookRoom", "TargetLookRoom"},
    {"targetLookSide", "TargetLookSide"},
};

} // namespace

void writeInputAi(QXmlStreamWriter& w, const InputItem& item)
{
    const AiCameraSettings& s = item.aiCamera;
    if (s == AiCameraSettings())
        return;
    w.writeEmptyElement(QStringLiteral("aiCamera"));
    truth(w, "enabled", s.enabled);
    attr(w, "mode", aicam::modeName(s.mode));
    attr(w, "shot", aicam::shotName(s.shot));
    attr(w, "headroom", number(s.headroom));
    attr(w, "leadRoom", number(s.leadRoom));
    attr(w, "maxZoom", number(s.maxZoom));
    attr(w, "deadZone", number(s.deadZone));
    attr(w, "response", number(s.response));
    attr(w, "subject", aicam::subjectName(s.subject));
    attr(w, "onAir", aicam::onAirName(s.onAir));
    attr(w, "autoResume", int(s.autoResume));
    attr(w, "targetHead", number(s.targetHead));
    attr(w, "targetEyeLine", number(s.targetEyeLine));
    attr(w, "targetCentreX", number(s.targetCentreX));
    attr(w, "targetLookRoom", number(s.targetLookRoom));
    attr(w, "targetLookSide", int(s.targetLookSide));
}

bool readAiElement(QStringView elementName, const QXmlStreamAttributes& a, InputItem* item)
{
    if (elementName != QLatin1String("aiCamera"))
        return false;
    if (!item)
        return true;
    AiCameraSettings s;
    s.enabled = readTruth(a, "enabled", false);
    // A missing or unknown id leaves the default.
    aicam::parseMode(a.value(QLatin1String("mode")).toString(), &s.mode);
    aicam::parseShot(a.value(QLatin1String("shot")).toString(), &s.shot);
    aicam::parseSubject(a.value(QLatin1String("subject")).toString(), &s.subject);
    aicam::parseOnAir(a.value(QLatin1String("onAir")).toString(), &s.onAir);
    for (const Numeric& n : kNumerics) {
        bool ok = false;
        const double v = a.value(QLatin1String(n.attribute)).trimmed().toDouble(&ok);
        // A value SetAICamera would refuse keeps the default.
        if (ok)
            aicam::setProperty(s, QLatin1String(n.property), number(v), nullptr);
    }
    item->aiCamera = s;
    item->aiPaused = false;
    item->aiPauseReason.clear();
    item->aiPausedAtMs = -1;
    item->aiPausedForRecall = false;
    item->aiFramed = false;
    item->aiSavedPosition = VideoPosition();
    return true;
}

} // namespace tolv::preset

namespace tolv::ai {

void PresetSection::writeInput(QXmlStreamWriter& writer, const InputItem& item) const
{
    preset::writeInputAi(writer, item);
}

bool PresetSection::readElement(QXmlStreamReader& reader, InputItem* item, PresetData&) const
{
    // The element is empty: taking it leaves the reader on its start.
    return preset::readAiElement(reader.name(), reader.attributes(), item);
}

} // namespace tolv::ai
