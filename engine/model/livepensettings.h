#pragma once
// The live pen record of an input item: the pen the operator draws with, the
// drawing mode and the drawing kept for presets.
//
// Threads: plain values and pure functions; any thread.

#include <QColor>
#include <QString>
#include <QUuid>

namespace tolv::livepen {

enum class Tool : qint32 {
    Pen = 0,
    Highlighter = 1,
    Arrow = 2,
    Line = 3,
    Ellipse = 4,
    Rectangle = 5,
    Eraser = 6,
    Laser = 7,
};

struct Settings {
    Tool tool = Tool::Pen;
    Tool lastTool = Tool::Pen;  // restored when the laser pointer is switched off
    QColor colour = QColor(255, 59, 71);
    double width = 6.0;         // pixels of a 1080-line picture
    qint32 fade = 0;            // seconds; below 1 strokes stay
    bool pressure = true;
    bool smoothing = true;
    QUuid background;           // the input drawn over; null = none
    bool freeze = false;        // false = "Live", true = "Freeze"
    QUuid freezeSource;
    bool saveDrawing = false;
    QString drawing;            // the stored drawing text

    bool operator==(const Settings&) const = default;
};

// The ASCII id of a tool ("Pen" ... "Laser"); "Pen" for a value out of range.
QString toolName(Tool tool);

} // namespace tolv::livepen
