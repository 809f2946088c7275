#pragma once
// The look the pixel benchmarks time: parts of a colour adjustment, a colour
// correction and a colour key, as a production would set them.

#include "engine/model/inputvideo.h"

#include <QColor>

namespace tolv::bench {

enum Parts { Adjust = 1, Correction = 2, Key = 4, All = 7 };

inline tolv::InputLook lookOf(int parts)
{
    tolv::InputLook look;
    if (parts & Adjust) {
        look.adjust.red = 10;
        look.adjust.saturation = 20;
        look.adjust.blackStretch = 16;
        look.adjust.whiteStretch = 235;
    }
    if (parts & Correction) {
        look.colourCorrection.lift = {0.05, 0.0, -0.05, 0.0};
        look.colourCorrection.gamma = {0.2, 0.1, 0.3, 0.2};
        look.colourCorrection.gain = {1.1, 1.0, 0.9, 1.0};
        look.colourCorrection.hue = 0.1;
        look.colourCorrection.saturation = 0.2;
    }
    if (parts & Key) {
        look.key.enabled = true;
        look.key.colour = QColor(0, 255, 0);
        look.key.toleranceR = look.key.toleranceG = look.key.toleranceB = 40;
        look.key.antiAliasing = true;
        look.key.antiAliasingLevel = 1;
        look.key.chroma = 30;
        look.key.chromaFilter = true;
        look.key.chromaFilterAmount = 50;
    }
    return look;
}

} // namespace tolv::bench
