#pragma once
// tolv::ui::positiontool: the stateless helpers behind dragging pictures
// into place, shared by the position page's designer and the preview
// monitor's tool: where a picture's content lies, which pictures on the
// preview can be moved and where, whether a picture is seen on the
// programme output, how a move turns into pan values, the magnetic guide
// lines (the 5 % margins and the centre) with their snapping, the axis lock
// and the painter of the guides.
//
// Frame fractions throughout: x from 0 (left) to 1 (right), y from 0 (top)
// to 1 (bottom) of the output frame; pictures may lie outside 0..1.
//
// Threads: GUI thread only; the functions only read the engine.

#include "engine/model/inputvideo.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QUuid>

class QPainter;

namespace tolv {

class Engine;
struct InputItem;

namespace ui::positiontool {

// One picture on the preview that a drag can move.
struct Target {
    QUuid owner;     // the input whose position a drag edits; null: nothing
    int layer = 0;   // 0 the owner's own position, 1 to 10 its layer
    QUuid shown;     // the input whose picture is seen
    int overlay = 0; // overlay channel 1 to 16 it comes from; 0 none
    QRectF rect;     // where the visible content lies
    // A point p of the owner's own frame lies at offset + scale * p.
    QPointF offset;
    QPointF scale;
    bool onProgram = false;  // the owner is seen on the programme output
};

// A move after snapping and the guide lines it snapped to (-1: none).
struct Snap {
    QPointF delta;
    double lineX = -1.0;
    double lineY = -1.0;
};

// The part of the input's own frame that holds anything: what a title draws
// now (empty when it draws nothing), (0, 0, 1, 1) for every other input.
QRectF contentRect(const InputItem& input);
// rect (source units) cut to the position's crop and mapped into its box;
// (0, 0, 0, 0) when the cut is empty.
QRectF through(const VideoPosition& position, const QRectF& rect);
// Whether the input is seen on the programme output: the programme input or
// a side of the running transition, an overlay on air (or on preview while
// a transition runs), or reached from those through visible layers, virtual
// sources, Mix inputs, live pen backgrounds, quote underlays and studio
// backgrounds of news layouts, to any depth. False for the null key.
bool seenOnProgram(const Engine& engine, const QUuid& key);
// The movable pictures of the preview, topmost first: overlays on preview
// (16 down to 1), the preview input's layers (10 down to 1), the preview
// input itself; pictures with no content are left out.
QList<Target> targetsOnPreview(const Engine& engine);
// The first target whose rect, grown by 0.004 across and 0.006 up and
// down, holds the point; an empty target otherwise.
Target targetAt(const Engine& engine, const QPointF& point);
// The position the target edits; null when its owner is gone or the layer
// is above 10.
const VideoPosition* positionOf(const Engine& engine, const Target& target);
// The position with its pan moved by `move`, one unit of the source frame
// covering rect's size; each pan clamped to -2..2.
VideoPosition moved(const VideoPosition& position, const QPointF& move, const QRectF& rect);
// 0.05, 0.5, 0.95.
const QList<double>& snapLines();
// One axis: the correction that puts the nearest of the three positions
// (start edge, middle, end edge) on the nearest snap line within threshold
// (ties to the later line and edge), 0 when none is near; *line is set to
// the line snapped to and left alone otherwise.
double snapAxis(double start, double middle, double end, double threshold, double* line);
// Snaps rect moved by `move` onto the snap lines per axis.
Snap snapMove(const QRectF& rect, const QPointF& move, const QPointF& threshold);
// The move with its smaller component set to 0 (a tie keeps x).
QPointF lockAxis(const QPointF& move);
// Over the frame (pixels): the margin rectangle, the centre lines and the
// snapped guide lines.
void paintGuides(QPainter& painter, const QRectF& frame, const Snap& snap);

} // namespace ui::positiontool
} // namespace tolv
