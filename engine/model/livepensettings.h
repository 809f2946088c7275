#pragma once
// The live pen record of an input item: the pen the operator draws with,
// what the drawing is shown over, and the drawing text while a preset is
// written or read (livepen/ holds the drawings themselves).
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
    Tool lastTool = Tool::Pen;  // the drawing tool to return to after the eraser or laser
    QColor colour = QColor(255, 59, 71);
    double width = 6.0;         // reference pixels of a 1080-line frame, 1 ... 64
    qint32 fade = 0;            // seconds after a stroke ends before it fades; 0 = never
    bool pressure = true;       // pen pressure changes the width (Pen only)
    bool smoothing = true;      // freehand strokes are drawn as curves
    QUuid background;           // the input shown beneath the drawing; null = none
    bool frozen = false;        // shows the frozen picture instead of live video; never stored
    QUuid freezeSource;         // the input whose picture was frozen
    bool saveDrawing = false;   // the finished strokes go into the preset
    QString drawing;            // the drawing text, only while a preset is written or read

    bool operator==(const Settings&) const = default;
};

// The ASCII id of a tool ("Pen" ... "Laser"); "Pen" for a value out of range.
QString toolName(Tool tool);

} // namespace tolv::livepen
