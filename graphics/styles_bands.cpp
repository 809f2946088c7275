// ticker.band, breaking.pulse and soft.blobs: stacked horizontal bands with
// speed streaks behind headlines, bright rings spreading from the centre for
// breaking news, and soft rounded shapes with shadows over a gradient.
#include "graphics/painters.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace tolv::graphics {

namespace {

// The bands of ticker.band, top to bottom.
struct TickerBand {
    double y; // fraction of H
    // In canvas units, unlike y, so the gaps between bands change with H. At H = 1080 the band at
    // 0.575 covers 621 to 679 and the next starts at about 688.
    double height;
    int kind; // 0 mix(primaryMid, white, 0.12), 1 white, 2 secondary, 3 mix(primaryMid, secondaryMid, 0.5)
    double alpha;
};
constexpr TickerBand kTickerBands[] = {
    {0.555, 3, 2, 0.95}, {0.575, 58, 0, 0.55}, {0.637, 6, 1, 0.45}, {0.66, 104, 3, 0.62}, {0.765, 4, 2, 0.8},
    {0.78, 46, 0, 0.45}, {0.831, 2, 1, 0.45},  {0.85, 86, 3, 0.5},  {0.94, 10, 2, 0.6},
};

// The blobs of soft.blobs, in painting order.
struct Blob {
    double x, y; // fractions of W and H
    double radius;
    int colour; // 0 .. 3
};
// The row number also seeds the blob's outline, so moving a row changes its shape as well as what
// it covers.
constexpr Blob kBlobs[] = {
    {0.1, 0.16, 300, 0},  {0.88, 0.1, 250, 1},  {0.8, 0.88, 360, 2},  {0.16, 0.94, 240, 3},
    {0.52, 0.04, 130, 1}, {0.97, 0.52, 150, 0}, {0.03, 0.56, 120, 2}, {0.42, 0.92, 100, 3},
};

// Blob u's outline: a closed smooth curve through nine jittered points.
QPainterPath blobPath(int u, double w, double h)
{
    const Blob& blob = kBlobs[u];
    const QPointF centre(blob.x * w, blob.y * h);
    const double phase = styleRandom(251, quint32(u));
    QPointF points[9];
    for (int i = 0; i < 9; ++i) {
        const double angle = phase + 2.0 * std::numbers::pi * i / 9.0;
        // For a random value in 0 .. 1 a point lies at 0.8 to 1.12 times the radius. Sixteen keys
        // are set aside per blob and nine used, so no two blobs share one: blob 2, point 5 takes
        // key 37.
        const double distance = blob.radius * (0.8 + 0.32 * styleRandom(252, quint32(16 * u + i)));
        points[i] = centre + distance * QPointF(std::cos(angle), std::sin(angle));
    }
    // Wraps any index round the ring. C++ keeps the sign of a remainder, so -1 % 9 is -1 and needs
    // the added 9 to become 8.
    const auto point = [&points](int i) { return points[(i % 9 + 9) % 9]; };
    QPainterPath path(points[0]);
    // Each control point lies a sixth of the chord between a point's two neighbours away from it.
    // The curves on both sides of a point use the same chord, so they meet without a corner; the
    // last one ends on points[0].
    for (int j = 0; j < 9; ++j)
        path.cubicTo(point(j) + (point(j + 1) - point(j - 1)) / 6.0, point(j + 1) - (point(j + 2) - point(j)) / 6.0,
                     point(j + 1));
    path.closeSubpath();
    return path;
}

} // namespace

int tickerStreaks(double w)
{
    return widthCount(w, 150, 60);
}

// Paints from back to front: gradient and glow, faint scan lines above the bands, the bands, the
// streaks over them, then a bright line on the top band.
void paintTickerBand(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    fillVertical(canvas,
                 {{0.0, mixColour(c.primaryDark, kBlack, 0.35)},
                  {0.5, mixColour(c.primaryDark, c.primaryMid, 0.32)},
                  {1.0, mixColour(c.primaryDark, kBlack, 0.5)}});
    drawGlow(canvas, c.primaryMid, true, 0.28 * W, 0.28 * H, 0.5 * W, 0.32 * H, 0.3);

    QPainter& p = canvas.painter();
    // Stops at 0.52 H, short of the first band at 0.555 H.
    for (int k = 0; 6.0 * k < 0.52 * H; ++k)
        p.fillRect(QRectF(0.0, 6.0 * k, W, 1.0), withAlpha(kWhite, 0.018));

    // The order is that of TickerBand::kind.
    const QColor kinds[4]
        = {mixColour(c.primaryMid, kWhite, 0.12), kWhite, c.secondary, mixColour(c.primaryMid, c.secondaryMid, 0.5)};
    for (const TickerBand& band : kTickerBands) {
        const QColor& colour = kinds[band.kind];
        QLinearGradient gradient(0.0, 0.0, W, 0.0);
        // Bands grow denser to the right: one with alpha 0.95 goes from 0.24 through 0.76 to 0.95.
        gradient.setColorAt(0.0, withAlpha(colour, 0.25 * band.alpha));
        gradient.setColorAt(0.55, withAlpha(colour, 0.8 * band.alpha));
        gradient.setColorAt(1.0, withAlpha(colour, band.alpha));
        p.fillRect(QRectF(0.0, band.y * H, W, band.height), gradient);
    }

    p.save();
    p.setPen(Qt::NoPen);
    const QColor tinted = mixColour(c.secondary, kWhite, 0.4);
    const int streaks = tickerStreaks(W);
    for (int k = 0; k < streaks; ++k) {
        // Five keys per streak: streak 3 uses 15 to 19. A change in the number of streaks leaves
        // the random values of the others as they were.
        const auto u = [k](int j) { return styleRandom(241, quint32(5 * k + j)); };
        const double y = H * (0.56 + 0.4 * u(0));
        // Squaring favours short streaks: 0.5 gives a length of 150, halfway to 1 in the draw but
        // only a quarter of the range.
        const double length = 60.0 + 360.0 * u(1) * u(1);
        const double x = -0.05 * W + 1.1 * W * u(2);
        const double thickness = 1.0 + 2.5 * u(3);
        const QColor& colour = u(4) <= 0.6 ? tinted : kWhite;
        // Uses a seed of its own because key 5k + 4 of seed 241 already chose the colour;
        // brightness would otherwise follow colour.
        const double end = 0.22 + 0.3 * styleRandom(242, quint32(5 * k + 4));
        QLinearGradient streak(x, 0.0, x + length, 0.0);
        streak.setColorAt(0.0, withAlpha(colour, 0.0));
        streak.setColorAt(1.0, withAlpha(colour, end));
        p.fillRect(QRectF(x, y, length, thickness), streak);
    }
    p.restore();

    // The 1.5 is half the first band's height of 3, so the line runs along its middle. It ends
    // past the right edge to hide its end.
    QPainterPath line(QPointF(0.15 * W, 0.555 * H + 1.5));
    line.lineTo(1.02 * W, 0.555 * H + 1.5);
    drawGlowPath(canvas, line, mixColour(c.secondary, kWhite, 0.5), 2, 0.6);
    drawGlow(canvas, kWhite, true, 0.74 * W, 0.556 * H, 220, 16, 0.45);
    drawVignette(canvas, 0.45);
}

void paintBreakingPulse(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    const QPointF P(0.5 * W, 0.5 * H);
    // The corners are half the diagonal away, so a radius of 0.55 of it puts the darkest stop just
    // outside the picture.
    fillRadial(canvas,
               {{0.0, mixColour(c.primaryMid, c.primaryDark, 0.15)},
                {0.45, c.primaryDark},
                {1.0, mixColour(c.primaryDark, kBlack, 0.6)}},
               P.x(), P.y(), 0.55 * std::hypot(W, H));

    const QColor A = mixColour(toneOf(c.primary, 0.36, 0.5), kWhite, 0.1);
    {
        // The wide rings are blurred in their own layer before being added, so the blur leaves the
        // background alone.
        QuarterLayer soft(canvas, QuarterLayer::Additive);
        QPainter& s = soft.painter();
        s.setBrush(Qt::NoBrush);
        for (int k = 0; k < 6; ++k) {
            s.setPen(QPen(withAlpha(A, 0.6 * std::pow(0.72, k)), 46.0 + 10.0 * k));
            const double radius = 150.0 + 165.0 * k;
            s.drawEllipse(P, radius, radius);
        }
        soft.blur(26);
        soft.addTo(canvas);
    }
    QPainter& p = canvas.painter();
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.setBrush(Qt::NoBrush);
    const QColor sharp = mixColour(A, kWhite, 0.5);
    for (int k = 0; k < 6; ++k) {
        p.setPen(QPen(withAlpha(sharp, 0.5 * std::pow(0.72, k)), 2.0));
        // The sharp ring traces the outer edge of its soft one: the radii differ by 23 + 5k, half
        // the soft pen's width of 46 + 10k. For k = 5 that is 975 + 48 = 1023.
        const double radius = 173.0 + 170.0 * k;
        p.drawEllipse(P, radius, radius);
    }
    p.restore();

    drawGlow(canvas, mixColour(A, kWhite, 0.3), true, P.x(), P.y(), 190, 190, 0.65);
    drawGlow(canvas, kWhite, true, P.x(), P.y(), 60, 60, 0.65);
    drawGlow(canvas, mixColour(c.secondary, kWhite, 0.5), true, P.x(), P.y(), 0.46 * W, 9, 0.4);
    QPainterPath line(QPointF(0.2 * W, 0.5 * H));
    line.lineTo(0.8 * W, 0.5 * H);
    drawGlowPath(canvas, line, mixColour(c.secondary, kWhite, 0.5), 1.4, 0.35);
    drawVignette(canvas, 0.7);
}

void paintSoftBlobs(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    fillLinear(
        canvas,
        {{0.0, mixColour(c.primaryDark, c.primaryMid, 0.7)}, {1.0, mixColour(c.primaryDark, c.secondaryMid, 0.6)}}, 0.0,
        0.0, W, H);
    drawGlow(canvas, mixColour(c.primaryMid, kWhite, 0.2), true, 0.5 * W, 0.45 * H, 0.45 * W, 0.4 * H, 0.2);

    // Built once, because shadow, body, clip and rim must all follow the same outline.
    QList<QPainterPath> blobs;
    for (int u = 0; u < int(std::size(kBlobs)); ++u)
        blobs << blobPath(u, W, H);
    {
        // All shadows go down before the first blob, so they fall on the background and never on
        // another blob.
        QuarterLayer shadows(canvas);
        for (const QPainterPath& blob : std::as_const(blobs))
            shadows.painter().fillPath(blob.translated(0.0, 26.0), withAlpha(kBlack, 0.3));
        shadows.blur(40);
        shadows.layOver(canvas);
    }

    // Indexed by Blob::colour.
    const QColor colours[4] = {mixColour(c.primaryMid, kWhite, 0.2), mixColour(c.secondaryMid, kWhite, 0.12),
                               mixColour(c.primaryMid, c.secondaryMid, 0.5), mixColour(c.secondary, kWhite, 0.22)};
    QPainter& p = canvas.painter();
    for (qsizetype u = 0; u < blobs.size(); ++u) {
        const QPainterPath& blob = blobs[u];
        const QColor& colour = colours[kBlobs[u].colour];
        const QRectF b = blob.boundingRect();
        QLinearGradient body(b.topLeft(), b.bottomRight());
        body.setColorAt(0.0, mixColour(colour, kWhite, 0.22));
        body.setColorAt(1.0, mixColour(colour, kBlack, 0.12));
        p.fillPath(blob, body);
        p.save();
        // The shine is filled as the whole bounding box, so it needs the clip to stay inside the
        // outline.
        p.setClipPath(blob);
        QRadialGradient shine(QPointF(b.x() + 0.32 * b.width(), b.y() + 0.28 * b.height()), 0.45 * b.width());
        shine.setColorAt(0.0, withAlpha(kWhite, 0.22));
        shine.setColorAt(1.0, withAlpha(kWhite, 0.0));
        p.fillRect(b, shine);
        // Drops the clip before the rim is drawn, which would otherwise lose the outer half of its
        // stroke.
        p.restore();
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(withAlpha(kWhite, 0.16), 1.5));
        p.drawPath(blob);
        p.restore();
    }
    drawVignette(canvas, 0.3);
}

} // namespace tolv::graphics
