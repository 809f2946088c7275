/*
 * One table ties the extra input kinds to their preset words and is searched in both directions,
 * by kind when writing and by word when reading. finishInput then adds the sound that follows from
 * the kind alone.
 */
#include "extras/preset_extras.h"

#include <utility>

namespace tolv::preset {
namespace {

struct ExtraWord {
    InputType type;
    const char* word;
};

// The words are part of the preset format: renaming one makes parseExtraType refuse presets that
// hold the old word.
constexpr ExtraWord kExtraWords[] = {
    {InputType::Title, "Title"},
    {InputType::ColourBars, "ColourBars"},
    {InputType::VideoList, "VideoList"},
    {InputType::Photos, "Photos"},
    {InputType::ImageSequence, "ImageSequence"},
    {InputType::DesktopCapture, "DesktopCapture"},
    {InputType::Stream, "Stream"},
    {InputType::VideoDelay, "VideoDelay"},
    {InputType::PowerPoint, "PowerPoint"},
    {InputType::Browser, "Browser"},
    {InputType::VirtualSet, "VirtualSet"},
    {InputType::OMT, "OMT"},
    {InputType::NDI, "NDI"},
};

} // namespace

QString extraTypeName(InputType type)
{
    for (const ExtraWord& w : kExtraWords) {
        if (w.type == type)
            return QString::fromLatin1(w.word);
    }
    return {};
}

bool parseExtraType(const QString& word, InputType* type)
{
    for (const ExtraWord& w : kExtraWords) {
        if (word == QLatin1String(w.word)) {
            *type = w.type;
            return true;
        }
    }
    return false;
}

void writeInputExtras(QXmlStreamWriter&, const InputItem&) {}

void ExtrasReader::finishInput(InputItem& item)
{
    // Kinds not named here keep the hasAudio they came with, which may be true already.
    switch (item.type) {
    case InputType::VideoList:
    case InputType::Stream:
    case InputType::Browser:
    case InputType::OMT:
        item.hasAudio = true;
        break;
    default:
        break;
    }
}

bool ExtrasReader::readInputElement(QXmlStreamReader&, InputItem*)
{
    return false;
}

bool ExtrasReader::readProductionElement(QXmlStreamReader&, PresetData*)
{
    return false;
}

} // namespace tolv::preset
