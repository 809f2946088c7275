#pragma once
// The soft shadows of title texts: a blurred, coloured copy of a shape,
// offset from it, drawn from a process-wide cache keyed by everything that
// shapes it (the caller's key for the shape, the painter's scale and
// rotation, the blur radius, the offset and the colour; not where the
// painter is translated to, so a moving title reuses its shadows). The cache
// holds at most 49 pictures and 256 MiB of them: it is emptied when a new
// one comes while it holds more than 48 or would pass that size.
//
// Threads: any thread. The cache's mutex is held only to look up and to
// store an entry, never while a shadow is computed; two threads that miss
// one key both compute it.

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>

#include <functional>

class QPainter;

namespace tolv::titlerender {

// A shadow's shape as paths whose union casts the shadow.
using ShadowShape = QList<QPainterPath>;

// Draws the shadow of the shape that `shape` builds (in the painter's
// coordinates; built only when the cache misses), moved by `offset`, in
// `colour`, blurred by a radius of softness x sqrt(|det|) x 0.5 device
// pixels (at least 1), det being that of the painter's linear transform.
// Nothing for a softness of 0 or less, a transparent colour, an empty shape,
// a degenerate transform or a picture above 2^24 pixels (a 4K frame with its
// blur's margins fits).
void drawSoftShadow(QPainter& painter, const std::function<ShadowShape()>& shape, const QString& key,
                    QPointF offset, const QColor& colour, double softness);

// Blurs a plane of width x height samples in place: three times every row,
// then every column, replaced by its running mean over 2r + 1 samples (0
// outside the plane, the sum divided and truncated).
void boxBlur(int* plane, int width, int height, int r);

// The entries in the shadow cache, the bytes of their pictures and the
// shadows computed so far (tests, the benchmark).
int shadowCacheSize();
qint64 shadowCacheBytes();
quint64 shadowsComputed();

} // namespace tolv::titlerender
