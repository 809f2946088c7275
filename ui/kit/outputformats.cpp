/*
 * Keeps the selectable frame rates and output sizes as fixed lists. A frame rate is known by its
 * position: frameRateTexts and frameRateOf read the same table, so a row of the text list is the
 * entry number to ask the rate for.
 */
#include "ui/kit/outputformats.h"

#include <iterator>

namespace tolv::ui {

namespace {

struct FrameRateEntry {
    const char* text;
    double rate;
};

// Rates count full frames: "NTSC 59.94i" has two fields to a frame and so stands for 29.97. An
// entry put in the middle renumbers those after it.
constexpr FrameRateEntry kFrameRates[] = {
    {"PAL 50i", 25},
    {"PAL 25p", 25},
    {"PAL 50p", 50},
    {"NTSC 59.94i", 29.97},
    {"NTSC 29.97p", 29.97},
    {"NTSC 60i", 30},
    {"NTSC 30p", 30},
    {"NTSC 59.94p", 59.94},
    {"NTSC 60p", 60},
    {"FILM 23.976psf", 23.976},
    {"FILM 23.98psf", 23.98},
    {"FILM 24psf", 24},
    {"FILM 23.976p", 23.976},
    {"FILM 23.98p", 23.98},
    {"FILM 24p", 24},
    {"90p", 90},
    {"100p", 100},
    {"120p", 120},
    {"144p", 144},
    {"200p", 200},
    {"240p", 240},
};

} // namespace

QStringList frameRateTexts()
{
    QStringList texts;
    for (const FrameRateEntry& entry : kFrameRates)
        texts << QString::fromLatin1(entry.text);
    return texts;
}

double frameRateOf(int entry)
{
    if (entry < 0 || entry >= int(std::size(kFrameRates)))
        entry = 0;
    return kFrameRates[entry].rate;
}

QStringList outputSizes()
{
    // Splits at each single space, so a doubled or trailing space would add an empty size.
    return QStringLiteral("160x120 320x240 384x216 384x288 400x300 640x360 640x480 720x405 720x480 720x486 720x576 "
                          "768x432 768x576 800x600 854x480 864x486 1024x576 1024x768 1280x720 1280x1024 1440x900 "
                          "1440x1200 1680x1050 1920x960 1920x1080 1920x1200 1920x1440 2048x1556 2276x1280 2560x1440 "
                          "3412x1920 3840x1920 3840x2160 4096x2160 7680x4320")
        .split(QLatin1Char(' '));
}

} // namespace tolv::ui
