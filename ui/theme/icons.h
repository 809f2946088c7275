#pragma once
// The small interface icons, painted instead of loaded so that they stay
// sharp at any size and take the colour of the text beside them (Statistics,
// ColourBars and Transfer keep colours of their own).
//
// Threads: GUI thread (any thread that owns the painter's device).

#include <QColor>
#include <QRectF>

class QPainter;

namespace tolv::icons {

enum class Icon : int {
    None = 0,
    Settings = 1,    // cog wheel with a round hole
    Display = 2,     // screen on a stand
    Audio = 3,       // loudspeaker with two waves
    Headphones = 4,
    Lock = 5,        // padlock
    Camera = 6,
    Grid = 7,        // two by two squares
    Statistics = 8,  // green, yellow and red bars
    Menu = 9,        // three bars
    Search = 10,     // magnifying glass
    Stand = 11,      // square on a T-shaped stand
    Close = 12,      // diagonal cross
    ColourBars = 13, // red, green, blue and yellow bars
    SafeArea = 14,   // frame in a frame
    ArrowDown = 15,  // small triangle, at most 7 px wide
    ArrowUp = 16,
    Info = 17,
    Undo = 18,       // circular arrow
    Play = 19,
    Pause = 20,
    Loop = 21,       // nearly closed circular arrow
    Transfer = 22,   // green arrow right over orange arrow left
    ToStart = 23,    // bar and a triangle pointing left
    Move = 24,       // cross of four arrows
};

// Paints the icon into rect in colour; the painter's state is kept. A value
// outside 1 to 24 paints nothing.
void draw(QPainter& painter, Icon icon, const QRectF& rect, const QColor& colour);

} // namespace tolv::icons
