/*
 * Paints a news backdrop of one of several kinds into a rectangle, either live through a painter
 * or as a small standalone image. The kind picks the route: plain fills and gradients go straight
 * to the painter, while textures, photos and graphics are computed as images at the size the
 * painter's transform gives the rectangle. Photos can be cropped, scaled and blurred ahead of time
 * and handed back in when drawing, which spares decoding them again for each frame. Pattern code
 * changes pen, brush and clip freely because its caller saves and restores the painter around it.
 */
#include "news/backdrops/backdroppaint.h"

#include "graphics/blur.h"
#include "graphics/renderer.h"
#include "graphics/textures.h"
#include "news/backdrops/backdrops.h"
#include "news/backdrops/gfx.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace tolv::news {

namespace {

// Textures, photos and graphics are not computed at this many device pixels.
constexpr qint64 kMaxDevicePixels = 40'000'000;

// Guards allocations by pixel count, and refuses empty sizes so later code can divide by the
// height. The product is taken in 64 bits because two large int sides could overflow. 7680 by 4320
// (33,177,600) passes; 8000 by 5000 is exactly the limit and is refused.
bool computable(QSize size)
{
    return size.width() >= 1 && size.height() >= 1 && qint64(size.width()) * qint64(size.height()) < kMaxDevicePixels;
}

// The tolerance is relative for large values and absolute below 1, so comparing with 0 still
// works: near 1920 it is about 0.0000019, near 0 it is 0.000000001.
bool near(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

// The device rectangle the painter's transform gives rect.
QRect deviceRect(const QPainter& painter, const QRectF& rect)
{
    // Rounds outward to whole pixels: a span from 10.4 to 20.2 becomes 10 to 21. The result can
    // therefore reach slightly past rect, and callers rely on the clip to trim it.
    return painter.transform().mapRect(rect).toAlignedRect();
}

// A device-resolution texture drawn at its device rectangle.
void drawDeviceImage(QPainter& painter, const QRect& device, const QImage& image)
{
    painter.save();
    // The image is already at device resolution, so leaving the transform on would scale and
    // offset it a second time. A clip set earlier still applies.
    painter.resetTransform();
    painter.drawImage(device.topLeft(), image);
    painter.restore();
}

// The whole picture smoothly into rect.
void drawPicture(QPainter& painter, const QRectF& rect, const QImage& picture)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect, picture);
    painter.restore();
}

// A map box of the world outline's aspect (360 by 136) centred in rect:
// widthShare of its width, or heightShare of its height when that is less.
QRectF mapBox(const QRectF& rect, double widthShare, double heightShare)
{
    double w = widthShare * rect.width();
    double h = w * 136.0 / 360.0;
    // In a 1920 by 1080 rect with shares 0.94 and 0.9, the width gives 1804.8 by about 682, below
    // the 972 limit, and stands. With a height of only 600 the limit is 540, so the box becomes
    // about 1429 by 540.
    if (h > heightShare * rect.height()) {
        h = heightShare * rect.height();
        w = h * 360.0 / 136.0;
    }
    return QRectF(rect.x() + rect.width() / 2 - w / 2, rect.y() + rect.height() / 2 - h / 2, w, h);
}

// The share of a unit pixel square whose u = x + y (spread over 0 .. 2 as a
// triangle) lies below t.
double squareBelow(double t)
{
    // The area grows as a corner triangle up to the square's diagonal, then as one minus the
    // opposite triangle: t = 0.5 gives 0.125, t = 1 gives 0.5 and t = 1.5 gives 0.875. Clamping
    // outside 0 to 2 lets callers pass lines that miss the pixel.
    if (t <= 0)
        return 0;
    if (t >= 2)
        return 1;
    return t <= 1 ? t * t / 2 : 1 - (2 - t) * (2 - t) / 2;
}

// The "diagonal" lines (width 1.6, flat caps, every 16 units, rising at 45
// degrees) as exact pixel coverage when the painter only scales evenly and
// translates: a pixel's coverage then depends on its x + y alone, so one
// line of coverage serves every row, shifted by one pixel a row. Stroking
// some 250 lines across a full frame costs many times more. False (nothing
// drawn) for any other transform or device size.
bool drawDiagonalLines(QPainter& painter, const QRectF& rect, const QColor& colour)
{
    const QTransform t = painter.transform();
    const double s = t.m11();
    // Rotation, shear, mirroring or uneven scaling would break the dependence on x + y alone, so
    // these go back to the caller for ordinary stroking.
    if (t.type() > QTransform::TxScale || !(s > 0) || !near(s, t.m22()))
        return false;
    const QRect device = deviceRect(painter, rect);
    if (!computable(device.size()))
        return false;
    const int w = device.width();
    const int h = device.height();
    // In device pixels, line k is where x + y = first + k x pitch (x and y
    // measured from the device rectangle's corner), half as wide as band.
    const double first = s * (rect.x() + rect.y()) + t.dx() + t.dy() - device.left() - device.top();
    const double pitch = 16 * s;
    // Half the line width is 0.8 across the line, but x + y changes by the square root of 2 for
    // each unit in that direction, hence the factor.
    const double half = 0.8 * std::sqrt(2.0) * s;
    // Matches the number of steps in the stroking fallback, which runs from -H to W + H: a 1920 by
    // 1080 rect gives 4080 / 16 = 255 lines.
    const int lines = int(std::ceil((rect.width() + 2 * rect.height()) / 16));
    // The largest x + y in the image is w + h - 2, so a row starting at offset y can read w
    // entries without passing the end.
    std::vector<QRgb> coverage(std::size_t(w + h));
    const QRgb ink = colour.rgba();
    for (int n = 0; n < w + h; ++n) {
        // Pixels with x + y = n spread u over n .. n + 2.
        const int k0 = std::max(0, int(std::floor((n - half - first) / pitch)));
        const int k1 = std::min(lines - 1, int(std::ceil((n + 2 + half - first) / pitch)));
        double cover = 0;
        for (int k = k0; k <= k1; ++k) {
            const double c = first + k * pitch - n;
            cover += squareBelow(c + half) - squareBelow(c - half);
        }
        // At small scales neighbouring bands can share a pixel and sum past 1, so the coverage is
        // capped before it scales the ink's alpha.
        const int alpha = int(std::lround(std::min(cover, 1.0) * qAlpha(ink)));
        coverage[std::size_t(n)] = qPremultiply(qRgba(qRed(ink), qGreen(ink), qBlue(ink), alpha));
    }
    QImage image(device.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(y), coverage.data() + y, std::size_t(w) * sizeof(QRgb));
    drawDeviceImage(painter, device, image);
    return true;
}

// Draws only the pattern and expects the caller to have filled the base and clipped to rect, since
// several cases draw past the edges. Positions are in the painter's units; only the texture cases
// work in device pixels.
void drawPattern(QPainter& painter, const Backdrop& b, const QRectF& rect)
{
    const double x = rect.x();
    const double y = rect.y();
    const double W = rect.width();
    const double H = rect.height();
    const double opacity = std::clamp(b.opacity, 0.0, 1.0);
    const QColor colour = gfx::withAlpha(b.ink, opacity);
    // Device pixels per unit vertically, which lets the paper and contour textures keep their
    // feature size in step with the output resolution.
    const double m22 = painter.transform().m22();
    switch (b.pattern) {
    case BackdropPattern::Diagonal:
        if (!drawDiagonalLines(painter, rect, colour)) {
            QPen pen(colour, 1.6);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            // Starting at -H lets lines that begin left of the rect still cross its upper left
            // part; the clip removes the rest.
            for (double g = -H; g < W + H; g += 16)
                painter.drawLine(QPointF(x + g, y + H), QPointF(x + g + H, y));
        }
        break;
    case BackdropPattern::Dots:
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        // Half a step of margin at the top and left; the pattern is anchored there, so an uneven
        // remainder falls at the right and bottom.
        for (double cy = y + 11; cy < y + H; cy += 22) {
            for (double cx = x + 11; cx < x + W; cx += 22)
                painter.drawEllipse(QPointF(cx, cy), 2.2, 2.2);
        }
        break;
    case BackdropPattern::Grid:
        painter.setPen(QPen(colour, 1.2));
        for (double vx = x + 28; vx < x + W; vx += 56)
            painter.drawLine(QPointF(vx, y), QPointF(vx, y + H));
        for (double hy = y + 28; hy < y + H; hy += 56)
            painter.drawLine(QPointF(x, hy), QPointF(x + W, hy));
        break;
    case BackdropPattern::Radial: {
        QRadialGradient gradient(QPointF(x + 0.5 * W, y + 0.42 * H), 0.75 * std::max(W, H));
        gradient.setColorAt(0.0, gfx::mix(b.base, b.ink, opacity));
        gradient.setColorAt(1.0, b.base);
        painter.fillRect(rect, gradient);
        break;
    }
    case BackdropPattern::Linear: {
        QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
        gradient.setColorAt(0.0, gfx::mix(b.base, b.ink, opacity));
        gradient.setColorAt(1.0, b.base);
        painter.fillRect(rect, gradient);
        break;
    }
    case BackdropPattern::World:
        drawWorldLandDots(painter, rect, b.ink, opacity);
        break;
    case BackdropPattern::MapLines: {
        const QRectF box = mapBox(rect, 0.94, 0.9);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(gfx::withAlpha(b.ink, 0.45 * b.opacity), 1.0));
        for (int k = 0; k <= 12; ++k) {
            const double vx = box.x() + box.width() * k / 12.0;
            painter.drawLine(QPointF(vx, box.y()), QPointF(vx, box.y() + box.height()));
        }
        for (int k = 0; k <= 6; ++k) {
            // In the outline's 136 units this places lines at 8, 28, 48 and so on up to 128, a
            // step of 20; the verticals above are 30 units apart.
            const double hy = box.y() + box.height() * (1.0 + 2.5 * k) / 17.0;
            painter.drawLine(QPointF(box.x(), hy), QPointF(box.x() + box.width(), hy));
        }
        // Scales first, then translates. Mapping the path instead of the painter keeps the coast
        // pen at 2.2 units rather than scaling it with the box.
        const QTransform toBox = QTransform::fromScale(box.width() / 360.0, box.height() / 136.0)
            * QTransform::fromTranslate(box.x(), box.y());
        QPen coast(colour, 2.2);
        coast.setJoinStyle(Qt::RoundJoin);
        painter.setPen(coast);
        painter.drawPath(toBox.map(worldLandPath()));
        break;
    }
    case BackdropPattern::Paper: {
        const QRect device = deviceRect(painter, rect);
        // When the size is refused, the base colour already filled by the caller is what remains.
        if (computable(device.size()))
            drawDeviceImage(painter, device,
                            paperTexture(device.size(), b.base, b.ink, b.opacity, std::max(m22, 0.1)));
        break;
    }
    case BackdropPattern::Contour: {
        const QRect device = deviceRect(painter, rect);
        if (!computable(device.size()))
            break;
        // Wide outputs are computed at half size and enlarged. The scale passed on is halved too,
        // so features end up the same size: 3840 pixels at scale 2 are computed as 1920 at scale
        // 1.
        const double f = device.width() > 2200 ? 0.5 : 1.0;
        const QSize work(std::max(1, int(std::lround(f * device.width()))),
                         std::max(1, int(std::lround(f * device.height()))));
        QImage texture = contourTexture(work, b.base, b.ink, b.opacity, std::max(f * m22, 0.1));
        if (texture.size() != device.size())
            texture = texture.scaled(device.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        drawDeviceImage(painter, device, texture);
        break;
    }
    case BackdropPattern::Desk: {
        const QRect device = deviceRect(painter, rect);
        if (computable(device.size()))
            drawDeviceImage(painter, device,
                            deskTexture(device.size(), b.base, b.ink, std::clamp(b.opacity / 0.6, 0.0, 1.0)));
        break;
    }
    case BackdropPattern::Halftone:
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        for (double cy = y + 10; cy < y + H; cy += 20) {
            for (double cx = x + 10; cx < x + W; cx += 20) {
                // Falls from near 1 at the bottom left to near 0 at the top right. The radius
                // peaks at 9.6, under half the 20-unit spacing, so dots don't touch; at t = 0.5 it
                // is about 3.2, and below roughly 0.13 the dot is skipped.
                const double t = 1.0 - ((cx - x) + (y + H - cy)) / (W + H);
                const double radius = t < 0 ? 0.0 : 9.6 * std::pow(std::min(t, 1.0), 1.6);
                if (radius > 0.35)
                    painter.drawEllipse(QPointF(cx, cy), radius, radius);
            }
        }
        break;
    case BackdropPattern::Ruled:
        painter.setPen(QPen(colour, 1.2));
        for (double hy = y + 60; hy < y + H; hy += 40)
            painter.drawLine(QPointF(x, hy), QPointF(x + W, hy));
        painter.setPen(QPen(gfx::withAlpha(b.ink, 1.6 * b.opacity), 1.6));
        painter.drawLine(QPointF(x + 0.07 * W, y), QPointF(x + 0.07 * W, y + H));
        break;
    }
}

} // namespace

// Fills the target by cropping the photo around its centre, then scaling, then blurring. Returns a
// null image for missing or undecodable data or a refused size. heightScale is the output height
// that a full 1080-unit frame would have, and only sets the blur strength.
QImage prepareBackdropPhoto(const Backdrop& backdrop, QSize size, double heightScale)
{
    if (backdrop.imageData.isEmpty() || !computable(size))
        return QImage();
    // QImage keeps the image reader's allocation limit.
    QImage decoded = QImage::fromData(backdrop.imageData);
    if (decoded.isNull())
        return QImage();
    const double aspect = double(size.width()) / size.height();
    const int pw = decoded.width();
    const int ph = decoded.height();
    QRect crop;
    // A photo wider than the target loses its sides, otherwise its top and bottom. A 4000 by 3000
    // photo for 1920 by 1080 keeps 4000 by 2250, starting at row 375.
    if (double(pw) / ph > aspect) {
        const int cw = std::max(1, int(std::lround(aspect * ph)));
        crop = QRect((pw - cw) / 2, 0, cw, ph);
    } else {
        const int ch = std::max(1, int(std::lround(pw / aspect)));
        crop = QRect(0, (ph - ch) / 2, pw, ch);
    }
    // A picture of the target's size and aspect is neither copied nor scaled,
    // and the decoded pixels are converted where they lie: a frame-sized
    // copy costs more than the conversion itself.
    QImage picture = crop == decoded.rect() ? std::move(decoded) : decoded.copy(crop);
    if (picture.size() != size)
        picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    // Blurring after scaling makes the radius count in output pixels. Blur is given for a height
    // of 1080, so 12 becomes 24 at 2160; the factor does not drop below 0.1.
    if (backdrop.blur > 0.01)
        blurImage(picture, std::max(heightScale / 1080.0, 0.1) * backdrop.blur);
    return picture;
}

// A prepared image is used only for photos and graphics, and a null one counts as not given. It is
// stretched to rect whatever its size, so it should be made for the same aspect.
void drawBackdrop(QPainter& painter, const Backdrop& backdrop, const Theme& theme, const QRectF& rect,
                  const QImage* prepared)
{
    const bool given = prepared && !prepared->isNull();
    switch (backdrop.kind) {
    case BackdropKind::Theme: {
        const QColor a = backdropPlaneA(backdrop, theme);
        const QColor b = backdropPlaneB(backdrop, theme);
        // The theme artwork is laid out in 1920 by 1080 units, so a matching rect needs no extra
        // transform; other rects get one that may stretch it unevenly.
        if (near(rect.x(), 0) && near(rect.y(), 0) && near(rect.width(), 1920) && near(rect.height(), 1080)) {
            gfx::drawBackdrop(painter, a, b);
            return;
        }
        painter.save();
        painter.translate(rect.topLeft());
        painter.scale(rect.width() / 1920.0, rect.height() / 1080.0);
        gfx::drawBackdrop(painter, a, b);
        painter.restore();
        return;
    }
    case BackdropKind::Solid:
        painter.fillRect(rect, backdrop.base);
        return;
    case BackdropKind::Pattern:
        painter.fillRect(rect, backdrop.base);
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
        drawPattern(painter, backdrop, rect);
        painter.restore();
        return;
    case BackdropKind::Photo: {
        // Black stays visible if the photo cannot be decoded or has transparent areas.
        painter.fillRect(rect, Qt::black);
        const QImage picture = given ? *prepared
                                     : prepareBackdropPhoto(backdrop, deviceRect(painter, rect).size(),
                                                            painter.transform().m22() * 1080.0);
        if (!picture.isNull())
            drawPicture(painter, rect, picture);
        // Dimming is laid over the picture here and is not part of a prepared photo, so it can
        // change without preparing again. A dim of 0.4 gives black at alpha 102.
        if (backdrop.dim > 0.001)
            painter.fillRect(rect, QColor(0, 0, 0, int(std::lround(std::min(backdrop.dim, 1.0) * 255.0))));
        return;
    }
    case BackdropKind::Graphic: {
        if (given) {
            drawPicture(painter, rect, *prepared);
            return;
        }
        // A rect that maps to no pixels is still rendered at one pixel a side rather than at an
        // empty size.
        const QSize device = deviceRect(painter, rect).size().expandedTo(QSize(1, 1));
        if (computable(device))
            drawPicture(painter, rect, graphics::render(backdropGraphic(backdrop), device));
        return;
    }
    // Nothing is painted, so whatever the target already holds stays.
    case BackdropKind::Transparent:
    case BackdropKind::Input:
        return;
    }
}

// Draws the full 1920 by 1080 scene scaled down, so patterns and blur shrink with it. A size of
// another aspect squeezes the scene instead of cropping it.
QImage backdropThumbnail(const Backdrop& backdrop, const Theme& theme, QSize size)
{
    if (size.isEmpty())
        return QImage();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Kinds that paint nothing come out as black thumbnails.
    image.fill(Qt::black);
    QPainter painter(&image);
    gfx::prepare(painter);
    painter.scale(size.width() / 1920.0, size.height() / 1080.0);
    drawBackdrop(painter, backdrop, theme, QRectF(0, 0, 1920, 1080), nullptr);
    // Ends painting before the image is returned, so the painter no longer holds it.
    painter.end();
    return image;
}

} // namespace tolv::news
