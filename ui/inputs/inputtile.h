#pragma once
// tolv::ui::InputTile: one input of the input strip. So far only its sizes,
// which the main window's layout and the settings use: the six input size
// names, the tile width of a size name and the tile height of a width. The
// tile widget itself comes with the input list.
//
// Threads: any (pure functions).

#include <QStringList>

namespace tolv::ui {

class InputTile {
public:
    // "208x156", "232x174", "240x180", "288x216", "320x240", "400x300".
    static QStringList inputSizes();
    // The number before the "x" when the name is exactly one of the six
    // (case-sensitive); 208 for any other text.
    static int widthForInputSize(const QString& name);
    // round(9 × w / 16) + 41, half away from zero, without clamping.
    static int tileHeightForWidth(int width);
};

} // namespace tolv::ui
