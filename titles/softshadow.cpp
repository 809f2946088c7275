/*
 * Draws blurred shadows of painter paths and keeps the finished pictures in one process-wide
 * cache. A draw looks its key up first; on a miss it asks for the shape, paints it as a coverage
 * mask, blurs the mask's alpha and tints it, then stores the picture. Shadows are made in device
 * pixels without the painter's translation, so a shape that only moves reuses its entry. The
 * cache's entries and byte count change together under its mutex.
 */
#include "titles/softshadow.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPainter>

#include <atomic>
#include <cmath>
#include <vector>

namespace tolv::titlerender {

namespace {

// The count is checked before the insert, so up to 49 entries can be held; the next one empties
// the cache first.
constexpr qsizetype kCacheLimit = 48;       // emptied when a new entry comes while it holds more
constexpr qint64 kCacheBytes = qint64(256) << 20; // likewise when a new entry would pass it
// At four bytes a pixel a picture takes at most 64 MiB, so a single one fits the emptied cache.
constexpr qint64 kMaxPixels = qint64(1) << 24;

struct Shadow {
    QImage picture; // premultiplied ARGB32, device pixels
    QPoint corner;  // its top-left corner before the painter's translation
};

struct ShadowCache {
    QMutex mutex;
    QHash<QString, Shadow> entries; // guarded by mutex
    qint64 bytes = 0;               // of the entries' pictures; guarded by mutex
    std::atomic<quint64> computed{0};
};

ShadowCache& cache()
{
    static ShadowCache shadows;
    return shadows;
}

// One running mean of 2r + 1 samples over `n` samples `stride` apart,
// reading from `copy`.
void blurLine(int* line, int n, int stride, int r, std::vector<int>& copy)
{
    // The means overwrite the line while later steps still subtract original samples, hence the
    // copy.
    copy.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        copy[size_t(i)] = line[qsizetype(i) * stride];
    const int window = 2 * r + 1;
    qint64 sum = 0;
    for (int i = 0; i <= r && i < n; ++i)
        sum += copy[size_t(i)];
    for (int i = 0; i < n; ++i) {
        line[qsizetype(i) * stride] = int(sum / window);
        const int in = i + r + 1;
        const int out = i - r;
        if (in < n)
            sum += copy[size_t(in)];
        if (out >= 0)
            sum -= copy[size_t(out)];
    }
}

Shadow compute(const ShadowShape& shape, QPointF offset, const QTransform& linear, int r, const QColor& colour)
{
    QRectF bounds;
    for (const QPainterPath& part : shape)
        bounds = bounds.united(part.boundingRect());
    bounds.translate(offset);
    const QRectF mapped = linear.mapRect(bounds);
    // Each of the three blur passes spreads the shape by up to r pixels. QRect's bottom right
    // corner is inclusive, hence the - 1 below: a span from 10 to 20 with r = 2 covers pixels 2 to
    // 27.
    const int grow = 3 * r + 2;
    const QRect box(QPoint(int(std::floor(mapped.left())) - grow, int(std::floor(mapped.top())) - grow),
                    QPoint(int(std::ceil(mapped.right())) + grow - 1, int(std::ceil(mapped.bottom())) + grow - 1));
    if (box.isEmpty() || qint64(box.width()) * box.height() > kMaxPixels)
        return {};

    QImage mask(box.size(), QImage::Format_ARGB32_Premultiplied);
    if (mask.isNull())
        return {};
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // Applied from left to right: the offset is in the shape's own units and so scales and
        // turns with it; the last shift puts the box's corner at 0, 0.
        p.setTransform(QTransform::fromTranslate(offset.x(), offset.y()) * linear
                       * QTransform::fromTranslate(-box.left(), -box.top()));
        for (const QPainterPath& part : shape)
            p.drawPath(part);
    }
    const int w = box.width();
    const int h = box.height();
    std::vector<int> plane(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < w; ++x)
            plane[size_t(y) * size_t(w) + size_t(x)] = qAlpha(row[x]);
    }
    boxBlur(plane.data(), w, h, r);

    const int alpha = colour.alpha();
    const int red = colour.red(), green = colour.green(), blue = colour.blue();
    // The mask's image is reused for the result. Channels are scaled by the final alpha, as the
    // premultiplied format requires: alpha 128 at full coverage turns red 200 into 100.
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int v = plane[size_t(y) * size_t(w) + size_t(x)];
            const int a = alpha * v / 255;
            row[x] = qRgba(red * a / 255, green * a / 255, blue * a / 255, a);
        }
    }
    return {mask, box.topLeft()};
}

} // namespace

void boxBlur(int* plane, int width, int height, int r)
{
    if (!plane || width <= 0 || height <= 0 || r <= 0)
        return;
    std::vector<int> copy;
    // Repeated box means come close to a Gaussian blur, at a cost per sample that does not grow
    // with r.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y)
            blurLine(plane + qsizetype(y) * width, width, 1, r, copy);
        for (int x = 0; x < width; ++x)
            blurLine(plane + x, height, width, r, copy);
    }
}

void drawSoftShadow(QPainter& painter, const std::function<ShadowShape()>& shape, const QString& key,
                    QPointF offset, const QColor& colour, double softness)
{
    // Written as a negation so that a NaN softness is turned away too.
    if (!(softness > 0) || colour.alpha() == 0)
        return;
    const QTransform t = painter.combinedTransform();
    const QTransform linear(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0);
    const double det = t.m11() * t.m22() - t.m12() * t.m21();
    if (det == 0)
        return;
    // The root of the determinant is the mean scale: softness 8 at scale 2 gives r = 8.
    const int r = std::max(1, int(std::lround(softness * std::sqrt(std::abs(det)) * 0.5)));
    // The caller's key must identify the shape, since a hit never calls shape(). arg() works on
    // the literal alone, so a percent sign in the key stays as it is.
    const QString full = key + QLatin1Char('|')
                         + QStringLiteral("%1,%2,%3,%4|%5|%6,%7|%8")
                               .arg(QString::number(t.m11(), 'g', 9), QString::number(t.m12(), 'g', 9),
                                    QString::number(t.m21(), 'g', 9), QString::number(t.m22(), 'g', 9),
                                    QString::number(r), QString::number(offset.x(), 'g', 6),
                                    QString::number(offset.y(), 'g', 6), colour.name(QColor::HexArgb));
    ShadowCache& shadows = cache();
    Shadow shadow;
    bool found = false;
    {
        QMutexLocker lock(&shadows.mutex);
        const auto it = shadows.entries.constFind(full);
        if (it != shadows.entries.constEnd()) {
            shadow = *it;
            found = true;
        }
    }
    if (!found) {
        const ShadowShape parts = shape();
        bool empty = true;
        for (const QPainterPath& part : parts)
            empty = empty && part.isEmpty();
        if (empty)
            return;
        // Computed without the lock, so other threads can use the cache meanwhile; two may then
        // compute the same shadow.
        shadow = compute(parts, offset, linear, r, colour);
        if (shadow.picture.isNull())
            return;
        shadows.computed.fetch_add(1);
        QMutexLocker lock(&shadows.mutex);
        const qint64 bytes = shadow.picture.sizeInBytes();
        if (shadows.entries.size() > kCacheLimit || shadows.bytes + bytes > kCacheBytes) {
            shadows.entries.clear();
            shadows.bytes = 0;
        }
        // Another thread may have stored this key since the lookup; the insert replaces its
        // picture, so those bytes are taken off first.
        if (const auto it = shadows.entries.constFind(full); it != shadows.entries.constEnd())
            shadows.bytes -= it->picture.sizeInBytes();
        shadows.entries.insert(full, shadow);
        shadows.bytes += bytes;
    }
    painter.save();
    // The picture already holds the scale and rotation, so only the translation is added, rounded
    // to whole pixels.
    painter.resetTransform();
    painter.drawImage(QPoint(shadow.corner.x() + int(std::lround(t.dx())), shadow.corner.y() + int(std::lround(t.dy()))),
                      shadow.picture);
    painter.restore();
}

qint64 shadowCacheBytes()
{
    ShadowCache& shadows = cache();
    QMutexLocker lock(&shadows.mutex);
    return shadows.bytes;
}

int shadowCacheSize()
{
    ShadowCache& shadows = cache();
    QMutexLocker lock(&shadows.mutex);
    return int(shadows.entries.size());
}

quint64 shadowsComputed()
{
    return cache().computed.load();
}

} // namespace tolv::titlerender
