/*
 * Translates input kinds to and from their stored words and sorts them into playable and live
 * groups. Both naming functions check the number and then index one table with it, while the
 * reading function searches the same table, but only for a chosen set of kinds. The group tests
 * are plain switches that share no kind, and some kinds, such as Image, are in neither group.
 */
#include "engine/model/inputitem.h"

#include <array>

namespace tolv {

namespace {

// Preset and state-document words of the kinds 0 to 29, in number order.
struct TypeWords {
    const char* preset;
    const char* xml;
};

// A row's position is the kind's number, so rows must follow the InputType order: Camera is 4 and
// finds "Camera" and "Capture" in the fifth row. A missing row would still compile and leave null
// words at the end.
constexpr std::array<TypeWords, kInputTypeCount> kTypeWords = {{
    {"Blank", "Blank"},
    {"Colour", "Colour"},
    {"Image", "Image"},
    {"Video", "Video"},
    {"Camera", "Capture"},
    {"AudioInput", "Audio"},
    {"Title", "GT"},
    {"ColourBars", "Colour"},
    {"VideoList", "VideoList"},
    {"Photos", "Photos"},
    {"ImageSequence", "ImageSequence"},
    {"DesktopCapture", "DesktopCapture"},
    {"Stream", "Stream"},
    {"VideoDelay", "VideoDelay"},
    {"PowerPoint", "PowerPoint"},
    {"Browser", "Browser"},
    {"Virtual", "Virtual"},
    {"Mix", "Mix"},
    {"Replay", "Replay"},
    {"ReplayPreview", "ReplayPreview"},
    {"VideoCall", "VideoCall"},
    {"VirtualSet", "VirtualSet"},
    {"Comments", "Comments"},
    {"LivePen", "Telestrator"},
    {"OMT", "OMT"},
    {"YouTube", "YouTube"},
    {"Quote", "Quote"},
    {"NewsBar", "NewsBar"},
    {"Colour", "Colour"},
    {"NDI", "NDI"},
}};

bool inRange(InputType type)
{
    // An InputType can hold any 32-bit number, so this must come before the table is indexed; 30
    // and -1 are both refused.
    const int n = static_cast<int>(type);
    return n >= 0 && n < kInputTypeCount;
}

} // namespace

QString inputTypeXmlName(InputType type)
{
    if (!inRange(type))
        return QStringLiteral("Blank");
    return QLatin1String(kTypeWords[static_cast<std::size_t>(type)].xml);
}

QString inputTypePresetName(InputType type)
{
    if (!inRange(type))
        return QString();
    return QLatin1String(kTypeWords[static_cast<std::size_t>(type)].preset);
}

bool inputTypeFromPresetName(const QString& word, InputType* type)
{
    // Graphic and ColourBars are left out: Graphic shares the word "Colour", and "ColourBars"
    // answers false here.
    static constexpr InputType kCoreKinds[] = {
        InputType::Blank,         InputType::Colour,    InputType::Image,
        InputType::Video,         InputType::Camera,    InputType::AudioInput,
        InputType::Virtual,       InputType::Mix,       InputType::Replay,
        InputType::ReplayPreview, InputType::VideoCall, InputType::YouTube,
        InputType::Comments,      InputType::LivePen,   InputType::Quote,
        InputType::NewsBar,
    };
    // The table has no "Layout" row, so an input read from this word is written back as "Blank".
    if (word == QLatin1String("Layout")) {
        *type = InputType::Blank;
        return true;
    }
    for (InputType kind : kCoreKinds) {
        if (word == QLatin1String(kTypeWords[static_cast<std::size_t>(kind)].preset)) {
            *type = kind;
            return true;
        }
    }
    return false;
}

bool isFileMediaType(InputType type)
{
    switch (type) {
    case InputType::Video:
    case InputType::VideoList:
    case InputType::Photos:
    case InputType::ImageSequence:
    case InputType::PowerPoint:
        return true;
    // A kind added to the enumeration counts as no file media until it is listed above;
    // isPlayableType follows this answer.
    default:
        return false;
    }
}

bool isPlayableType(InputType type)
{
    return type == InputType::YouTube || isFileMediaType(type);
}

bool isLiveType(InputType type)
{
    switch (type) {
    case InputType::Camera:
    case InputType::AudioInput:
    case InputType::DesktopCapture:
    case InputType::Stream:
    case InputType::VideoDelay:
    case InputType::Browser:
    case InputType::VideoCall:
    case InputType::OMT:
    case InputType::NDI:
        return true;
    default:
        return false;
    }
}

} // namespace tolv
