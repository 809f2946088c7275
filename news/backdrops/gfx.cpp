#include "news/backdrops/gfx.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tolv::news::gfx {

namespace {

// One sliding-sum pass over n values at data, step apart: the mean of the
// 2r + 1 values around each position, the positions clamped to the ends.
void boxPass(uchar* data, int n, qsizetype step, int r, std::vector<int>& buffer)
{
    for (int i = 0; i < n; ++i)
        buffer[std::size_t(i)] = data[i * step];
    int sum = 0;
    for (int k = -r; k <= r; ++k)
        sum += buffer[std::size_t(std::clamp(k, 0, n - 1))];
    const int width = 2 * r + 1;
    for (int i = 0; i < n; ++i) {
        data[i * step] = uchar(sum / width);
        sum += buffer[std::size_t(std::min(i + r + 1, n - 1))];
        sum -= buffer[std::size_t(std::max(i - r, 0))];
    }
}

// Three passes of rows then columns over an 8-bit mask.
void blurMask(QImage& mask, int r)
{
    const int w = mask.width();
    const int h = mask.height();
    const qsizetype stride = mask.bytesPerLine();
    std::vector<int> buffer(std::size_t(std::max(w, h)));
    uchar* bits = mask.bits();
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            boxPass(bits + y * stride, w, 1, r, buffer);
        for (int x = 0; x < w; ++x)
            boxPass(bits + x, h, stride, r, buffer);
    }
}

} // namespace

QImage& FramePool::allocate(int at, QSize size)
{
    slots_[std::size_t(at)] = QImage(size, QImage::Format_ARGB32_Premultiplied);
    ++allocations_;
    return slots_[std::size_t(at)];
}

QImage& FramePool::next(QSize size)
{
    const int count = int(slots_.size());
    for (int i = 0; i < count; ++i) {
        const int at = (cursor_ + i) % count;
        QImage& slot = slots_[std::size_t(at)];
        // A slot that nobody else shares: painting into it copies nothing.
        if (slot.isNull() || (slot.size() == size && slot.isDetached())) {
            cursor_ = (at + 1) % count;
            return slot.isNull() ? allocate(at, size) : slot;
        }
    }
    const int at = cursor_;
    cursor_ = (cursor_ + 1) % count;
    return allocate(at, size);
}

void prepare(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

Layer bake(const QTransform& transform, const QRectF& rect, const std::function<void(QPainter&)>& paint,
           int margin)
{
    const QRect aligned = transform.mapRect(rect).toAlignedRect();
    const QPoint origin(aligned.left() - margin, aligned.top() - margin);
    const QSize size(aligned.width() + 2 * margin, aligned.height() + 2 * margin);
    if (size.width() <= 0 || size.height() <= 0)
        return Layer();
    Layer layer{QImage(size, QImage::Format_ARGB32_Premultiplied), origin};
    layer.image.fill(Qt::transparent);
    QPainter painter(&layer.image);
    prepare(painter);
    painter.setTransform(transform * QTransform::fromTranslate(-origin.x(), -origin.y()));
    paint(painter);
    painter.end();
    return layer;
}

void drawLayer(QPainter& painter, const Layer& layer, QPointF offset, double opacity, double scale)
{
    if (opacity <= 0.001 || layer.image.isNull())
        return;
    painter.setOpacity(std::min(opacity, 1.0));
    const QPointF at = offset + QPointF(layer.origin);
    if (std::abs(scale - 1.0) < 0.0001) {
        painter.drawImage(at, layer.image);
    } else {
        const double w = layer.image.width();
        const double h = layer.image.height();
        const QRectF target(at.x() + w / 2 - scale * w / 2, at.y() + h / 2 - scale * h / 2, scale * w, scale * h);
        painter.drawImage(target, layer.image);
    }
    painter.setOpacity(1.0);
}

void drawLayerPart(QPainter& painter, const Layer& layer, const QRect& clip, QPointF offset, double opacity)
{
    if (opacity <= 0.001 || layer.image.isNull())
        return;
    const QRect part = clip.intersected(QRect(layer.origin, layer.image.size()));
    if (part.isEmpty())
        return;
    painter.setOpacity(std::min(opacity, 1.0));
    painter.drawImage(offset + QPointF(part.topLeft()), layer.image,
                      QRect(part.topLeft() - layer.origin, part.size()));
    painter.setOpacity(1.0);
}

void drawSoftShadow(QPainter& painter, const QRectF& rect, double radius, double offset, double blur,
                    double opacity)
{
    const double spread = 1.6 * blur;
    const QRectF area(rect.x() - spread, rect.y() + offset - spread, rect.width() + 2 * spread,
                      rect.height() + 2 * spread);
    QImage mask(std::max(1, int(std::ceil(area.width() * 0.25))), std::max(1, int(std::ceil(area.height() * 0.25))),
                QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(0.25, 0.25);
        p.translate(-area.topLeft());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, int(std::clamp(opacity, 0.0, 1.0) * 255.0)));
        p.drawRoundedRect(QRectF(rect.x(), rect.y() + offset, rect.width(), rect.height()), radius, radius);
    }
    blurMask(mask, std::max(1, int(std::lround(blur * 0.25 / 1.7))));

    QImage shadow(mask.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::black);
    {
        QPainter p(&shadow);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, mask);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(area, shadow);
    painter.restore();
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    const auto lerp = [t](float x, float y) { return x + (y - x) * float(t); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()), lerp(a.blueF(), b.blueF()),
                            lerp(a.alphaF(), b.alphaF()));
}

QColor withAlpha(const QColor& colour, double alpha)
{
    QColor out = colour;
    out.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return out;
}

void drawBackdrop(QPainter& painter, const QColor& base, const QColor& accent)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    const QRectF frame(0, 0, 1920, 1080);
    painter.fillRect(frame, base);
    painter.setBrush(withAlpha(accent, 0.28));
    painter.drawPolygon(QPolygonF({QPointF(1100, 0), QPointF(1920, 0), QPointF(1920, 1080), QPointF(700, 1080)}));
    painter.setBrush(withAlpha(accent, 0.32));
    painter.drawPolygon(QPolygonF({QPointF(1460, 0), QPointF(1920, 0), QPointF(1920, 1080), QPointF(1100, 1080)}));
    QLinearGradient sheen(QPointF(0, 0), QPointF(1920, 1080));
    sheen.setColorAt(0.0, QColor(255, 255, 255, 31));
    sheen.setColorAt(0.6, QColor(255, 255, 255, 0));
    painter.fillRect(frame, sheen);
    painter.restore();
}

} // namespace tolv::news::gfx
