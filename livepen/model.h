#pragma once
// The live pen's vocabulary and stroke geometry: tool names and labels, the
// colour palette, the fade choices, the records of what is drawn (Point,
// Stroke, Geometry, Sample; the input's Settings live with the input item)
// and the pure functions that turn a stroke into widths, opacities, evenly
// spaced samples, shape outlines and repaint boxes. Every view of a drawing
// (the canvas, the drawing windows, the web page, the scene layers) uses
// these, so a stroke looks the same wherever it is drawn.
//
// Units: positions are normalised to the frame (0 to 1, y downward; the
// document keeps them within -0.5 to 1.5); widths are reference pixels of a
// frame 1080 pixels high; times are milliseconds of the engine clock, a
// point's time an offset from its stroke's start.
//
// Threads: plain values and pure functions; any thread (the labels and
// palette are built once, thread-safely).

#include "engine/model/livepensettings.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

namespace tolv::livepen {

// The kind's name as the operator reads it: "라이브 펜", translated in the
// context "LivePen".
QString displayName();

// The size of a live pen picture for an output size: that size, or
// 1920x1080 when either side is below 1.
QSize frameSize(QSize outputSize);

// The input type words of the API.
inline constexpr QLatin1StringView kApiType("Telestrator");
inline constexpr QLatin1StringView kAltApiType("LivePen");
// The trimmed text equals either type word, ignoring letter case.
bool isApiType(const QString& text);

// The trimmed text as a tool name or alias ("Circle"; "Square", "Rect"),
// ignoring letter case; out is untouched on failure.
bool parseTool(const QString& text, Tool* out);
// The operator's name of a tool, translated in the context "LivePen"; empty
// for a value outside Pen ... Laser.
QString toolLabel(Tool tool);
// Arrow, Line, Ellipse and Rectangle: always two points, start and end.
bool isShape(Tool tool);

// The nine palette colours, Red ... Black (numbers 1 to 9 where a user types
// a colour), built once.
const QList<QColor>& palette();
// The translated label of palette index 0 ... 8; empty otherwise.
QString colourLabel(int index);
// A palette number 1 ... 9, an English palette name, 6 or 8 hex digits
// (alpha first) with or without "#", or any "#" form the framework reads;
// out is untouched on failure.
bool parseColour(const QString& text, QColor* out);

// The fade choices in seconds: 0 (never), 3, 5, 10.
const QList<int>& fadeChoices();

struct Point {
    float x = 0;
    float y = 0;
    float pressure = -1;  // 0 ... 1; -1 when the device gave none
    qint32 t = 0;         // ms since the stroke's start, 0 ... 86,400,000

    bool operator==(const Point&) const = default;
};

struct Stroke {
    quint32 id = 0;  // unique in its drawing, never 0
    Tool tool = Tool::Pen;
    QColor colour;
    float width = 6;  // reference pixels, 1 ... 64
    bool pressure = false;
    bool smoothing = true;
    QList<Point> points;  // at most 20,000; a shape has exactly 2
    bool finished = false;
    qint64 start = 0;
    qint64 end = -1;  // -1 until finished, and for strokes read from text
    qint32 fade = 0;  // ms after the end before the fade-out; 0 = never
    QString source;   // who draws it (a web client, a pointer); empty for the windows
    quint32 revision = 1;  // raised at every change of this stroke

    bool operator==(const Stroke&) const = default;
};

// The pixel rectangle the unit square of a drawing maps onto; a point (x, y)
// lands at (left + x × width, top + y × height), widths scale by height / 1080.
struct Geometry {
    double width = 1920;
    double height = 1080;
    double left = 0;
    double top = 0;

    QPointF map(const Point& point) const { return {left + point.x * width, top + point.y * height}; }
    double scale() const { return height / 1080.0; }

    bool operator==(const Geometry&) const = default;
};

struct Sample {
    QPointF position;
    double width = 0;
};

// The width factor of a pressure: 1 for none (negative or not a number),
// else min(p, 1)^0.9 × 1.25 + 0.25.
double pressureFactor(double pressure);
// The opacity of one laser point drawn at pointTime: it dies over 900 ms.
double laserAlpha(qint64 pointTime, qint64 now);
double strokeOpacity(const Stroke& stroke, qint64 now);
// The stroke is gone for good (faded out, or a dead laser trail).
bool expired(const Stroke& stroke, qint64 now);
// Pixel width at one point, never below 0.6.
double widthAt(const Stroke& stroke, int index, const Geometry& geometry);
// The largest pixel width the stroke can have anywhere, never below 0.6.
double maxWidth(const Stroke& stroke, const Geometry& geometry);
// A Catmull-Rom curve through pixel points; one point makes a dot.
QPainterPath smoothPath(const QList<QPointF>& points);
// Samples along points first ... last (a negative last means the end), at
// most 256 per segment and at least 0.25 pixels apart.
QList<Sample> samples(const Stroke& stroke, const Geometry& geometry, double spacing, int first = 0, int last = -1);
// The outline of a shape stroke: the arrow's shaft, a line, an ellipse or a rectangle.
QPainterPath shapePath(const Stroke& stroke, const Geometry& geometry);
// The arrow's filled head; empty for other tools and for arrows under a pixel long.
QPainterPath arrowHead(const Stroke& stroke, const Geometry& geometry);
// The pixel box that the stroke's points from index from on can touch.
QRectF bounds(const Stroke& stroke, const Geometry& geometry, int from = 0);
// The pixel box of a freehand stroke's points first ... last (valid indexes),
// grown by half its widest width plus 2 and, with smoothing, by a third of
// the run's longest segment (how far a smoothed curve bends off its chords).
QRectF runBounds(const Stroke& stroke, const Geometry& geometry, int first, int last);

} // namespace tolv::livepen
