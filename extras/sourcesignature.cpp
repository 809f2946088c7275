/*
 * Flattens the settings that pick an input's source into one text, so a changed setting can be
 * noticed by comparing strings. Fields common to all kinds come first, then those of the input's
 * own kind, joined by "|".
 */
#include "extras/sourcesignature.h"

#include "engine/model/inputitem.h"

#include <QStringList>

namespace tolv::extras {

namespace {

// The result points at the given characters without copying them, so pass string literals.
QLatin1String either(bool on, const char* yes, const char* no)
{
    return QLatin1String(on ? yes : no);
}

} // namespace

QString sourceSignature(const InputItem& item)
{
    QStringList parts{QString::number(int(item.type)), item.file, item.deviceId, item.audioDeviceId,
                      QStringLiteral("%1x%2@%3").arg(item.width).arg(item.height).arg(item.fps)};
    switch (item.type) {
    // Only the template counts: editing a field's text leaves the signature as it was.
    case InputType::Title:
        parts << item.titleData.templateId;
        break;
    case InputType::Photos:
    case InputType::ImageSequence:
        parts << item.folder;
        break;
    case InputType::DesktopCapture:
        parts << item.captureTarget;
        break;
    case InputType::PowerPoint:
        parts << item.sourceFile;
        break;
    case InputType::Browser:
        parts << either(item.audioCapture, "loopback", "page");
        break;
    case InputType::VirtualSet:
        // The hidden entries are joined in list order, so the same ones reordered give another
        // signature.
        parts << item.virtualSet << item.virtualHidden.join(QLatin1Char(','));
        break;
    case InputType::OMT:
        parts << item.omtSource << either(item.omtAudioOnly, "audio", "av")
              << either(item.omtIncreaseBuffer, "buffer+", "buffer") << item.omtDevice;
        break;
    case InputType::NDI:
        parts << item.ndiSource << item.ndiUrl << either(item.ndiLowBandwidth, "lowest", "highest")
              << either(item.ndiAudioOnly, "audio", "av") << either(item.ndiAudio, "sound", "mute")
              << either(item.ndiLowLatency, "low", "normal");
        break;
    // Other kinds differ by the common fields alone.
    default:
        break;
    }
    return parts.join(QLatin1Char('|'));
}

} // namespace tolv::extras
