#pragma once
// Stroke painting: the one place where live pen strokes become pixels, with
// a QPainter on any paint device (the canvas's layers, a drawing window). One
// rule per tool: pens and highlighters are stroked paths with round ends,
// pressure pens are chains of short lines whose width follows the pressure,
// shapes are outlines (arrows with a filled head), lasers are a fading trail
// with a glowing head. A translucent pressure stroke or arrow is drawn
// opaque into a layer first, so where it overlaps itself it still shows one
// even opacity.
//
// A clip with positive width and height only saves work: strokes and
// segments that cannot touch it are skipped, but the painter is not clipped,
// so a caller that must not paint outside it clips the painter itself. A clip
// of zero or negative size paints everything.
//
// Threads: stateless; any thread, each with its own painter.

#include "livepen/model.h"

#include <QRectF>

class QPainter;

namespace tolv::livepen {

class Document;

// The glow around a laser's head reaches this many pen widths from its last point.
inline constexpr double kLaserHeadRadius = 2.4;

// Paints one stroke as it looks at now (ms of the engine clock). The
// painter's pen, brush, render hints and opacity are as before afterwards;
// an Eraser, empty or fully faded stroke does not touch the painter at all.
void paintStroke(QPainter& painter, const Stroke& stroke, const Geometry& geometry, qint64 now,
                 const QRectF& clip = QRectF());
// Every stroke of the document in list order, later strokes over earlier ones.
void paintDocument(QPainter& painter, const Document& document, const Geometry& geometry, qint64 now,
                   const QRectF& clip = QRectF());

} // namespace tolv::livepen
