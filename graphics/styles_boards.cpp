// board.election, board.sports and board.weather: backgrounds that carry an
// empty information board (rows, team blocks and a score box, a sky with an
// information panel) for a title or data overlay on top. They carry no text
// and no data.
#include "graphics/painters.h"

#include <QLinearGradient>

#include <cmath>
#include <numbers>
#include <vector>

namespace tolv::graphics {

namespace {

// A rounded rectangle without the rectangle cut from it (a band rounded
// at the top only).
QPainterPath roundedTop(const QRectF& band, double radius, const QRectF& cut)
{
    // The cut has to cover both lower corners and reach past the band's bottom edge. What remains
    // has round upper corners and a straight lower edge where the cut begins.
    QPainterPath rounded;
    rounded.addRoundedRect(band, radius, radius);
    QPainterPath removed;
    removed.addRect(cut);
    return rounded.subtracted(removed);
}

} // namespace

// The panel scales with the canvas, but its header and rows have fixed sizes in canvas units. The
// last row ends 522 below the panel's top; at H = 1080 the panel is about 778 high.
void paintBoardElection(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    fillVertical(canvas, {{0.0, mixColour(c.primaryDark, kBlack, 0.2)}, {1.0, mixColour(c.primaryDark, kBlack, 0.55)}});
    drawGlow(canvas, c.primaryMid, true, 0.5 * W, 0.34 * H, 0.62 * W, 0.48 * H, 0.45);

    QPainter& p = canvas.painter();
    p.setPen(QPen(withAlpha(kWhite, 0.035), 1.0));
    for (double x = 0.0; x < W; x += 60.0)
        p.drawLine(QPointF(x, 0.0), QPointF(x, H));
    for (double y = 0.0; y < H; y += 60.0)
        p.drawLine(QPointF(0.0, y), QPointF(W, y));

    const QRectF P(0.07 * W, 0.12 * H, 0.86 * W, 0.72 * H);
    QLinearGradient glass(P.topLeft(), P.bottomLeft());
    glass.setColorAt(0.0, withAlpha(kWhite, 0.11));
    glass.setColorAt(1.0, withAlpha(kWhite, 0.04));
    p.setPen(QPen(withAlpha(kWhite, 0.22), 1.5));
    p.setBrush(glass);
    p.drawRoundedRect(P, 18, 18);

    QLinearGradient header(P.topLeft(), P.topRight());
    header.setColorAt(0.0, withAlpha(c.primaryMid, 0.95));
    header.setColorAt(1.0, withAlpha(mixColour(c.primaryMid, c.secondaryMid, 0.4), 0.95));
    // A band of 120 cut from 84 down leaves a header 84 high. The cut ends at 124, 4 below the
    // band, so no sliver of the rounded corners is left.
    p.fillPath(roundedTop(QRectF(P.x(), P.y(), P.width(), 120), 18, QRectF(P.x(), P.y() + 84, P.width(), 40)), header);
    // Covers the header's last 3 units, 81 to 84.
    p.fillRect(QRectF(P.x(), P.y() + 81, P.width(), 3), c.secondary);
    p.fillRect(QRectF(P.x() + 28, P.y() + 22, 10, 40), c.secondary);

    const QColor rows[5]
        = {mixColour(c.primaryMid, kWhite, 0.22), c.secondary, mixColour(c.primaryMid, c.secondaryMid, 0.5),
           mixColour(c.secondaryMid, kWhite, 0.35), QColor(0x9AA1A9)};
    for (int i = 0; i < 5; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(rows[i]);
        p.drawRoundedRect(QRectF(P.x() + 40, P.y() + 124 + 84 * i, 62, 62), 8, 8);
        // The track is 38 high beside a square of 62, so starting 12 lower centres it. Its width
        // leaves 40 free at the right, the same margin as left of the square, and the radius of 19
        // makes the ends half circles.
        const QRectF track(P.x() + 122, P.y() + 136 + 84 * i, P.width() - 162, 38);
        p.setPen(QPen(withAlpha(kWhite, 0.1), 1.0));
        p.setBrush(withAlpha(kWhite, 0.07));
        p.drawRoundedRect(track, 19, 19);
        // The gradient ends halfway along the track and stays transparent after that, so the row
        // looks half filled although the whole track is painted.
        QLinearGradient bar(track.topLeft(), QPointF(track.x() + 0.5 * track.width(), track.y()));
        bar.setColorAt(0.0, withAlpha(rows[i], 0.42));
        bar.setColorAt(1.0, withAlpha(rows[i], 0.0));
        p.setPen(Qt::NoPen);
        p.setBrush(bar);
        p.drawRoundedRect(track, 19, 19);
    }
    drawVignette(canvas, 0.45);
}

// Fades the weave out as its cells of 6 canvas units get too few pixels: 0 up to a scale of 0.2,
// 0.132 at 0.5, and the full 0.22 from 0.7.
double boardSportsWeave(double scale)
{
    return 0.22 * clamp01(scale * 6.0 / 3.0 - 0.4);
}

// Fills one slanted block, then draws stripes and a sheen clipped to it. Points outside the canvas
// are fine, and the painter's clip and pen are restored for the next block.
void drawTeamBlock(const TeamBlockContext& context, const QList<QPointF>& polygon, const QColor& colour, bool fromLeft)
{
    const double W = context.width;
    const double H = context.height;
    const double t = context.top;
    const double b = context.bottom;
    QPainter& p = *context.painter;
    QPainterPath block;
    block.addPolygon(QPolygonF(polygon));
    block.closeSubpath();
    // Runs from the block's outer edge to the middle of the canvas, darker outside and lighter
    // towards the centre.
    QLinearGradient shade(QPointF(fromLeft ? 0.0 : W, 0.0), QPointF(0.5 * W, 0.0));
    shade.setColorAt(0.0, mixColour(colour, kBlack, 0.25));
    shade.setColorAt(1.0, mixColour(colour, kWhite, 0.12));
    p.fillPath(block, shade);

    p.save();
    p.setClipPath(block);
    p.setPen(QPen(withAlpha(kWhite, 0.07), 2.0));
    // Starts at -H and runs to W + H because the stripes lean; the clip removes the surplus.
    for (double f = -H; f < W + H; f += 16.0)
        p.drawLine(QPointF(f, b), QPointF(f + 0.09 * (b - t), t));
    QLinearGradient sheen(QPointF(0.0, t), QPointF(0.0, t + 0.35 * (b - t)));
    sheen.setColorAt(0.0, withAlpha(kWhite, 0.2));
    sheen.setColorAt(1.0, withAlpha(kWhite, 0.0));
    // Three canvas widths, so blocks that reach past either edge are covered too.
    p.fillRect(QRectF(-W, t, 3.0 * W, 0.35 * (b - t)), sheen);
    p.restore();
}

void paintBoardSports(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    const double t = 0.17 * H;
    const double b = 0.86 * H;

    // The woven base, pixel by pixel, with no painter open.
    const QColor base = mixColour(mixColour(c.primaryDark, QColor(16, 18, 21), 0.5), kBlack, 0.2);
    const double baseChannels[3] = {base.redF(), base.greenF(), base.blueF()};
    const double k = boardSportsWeave(canvas.scale);
    // The outer function runs per row and holds what depends on py; the inner one runs per pixel
    // and owns that row's noise.
    writePixels(canvas, [&](double py) {
        const double rowCell = std::floor(py / 6.0);
        const double fracY = py / 6.0 - rowCell;
        return [&, rowCell, fracY, shade = ValueNoiseRow(py, 300, 61)](int, double px) mutable {
            // Without a weave (small pictures) its term is 0 whatever w is.
            double weave = 0.0;
            if (k > 0.0) {
                const double columnCell = std::floor(px / 6.0);
                // Neighbouring cells alternate like a chessboard between threads running across
                // and threads running down.
                const bool horizontal = (qint64(columnCell) + qint64(rowCell)) % 2 == 0;
                const double w = horizontal ? fracY : px / 6.0 - columnCell;
                // Across a thread the sine averages about 0.64, so taking off 0.6 keeps the
                // overall brightness nearly the same. At full strength the term runs from -0.132
                // to 0.088.
                weave = k * (std::sin(std::numbers::pi * w) - 0.6);
            }
            const double f = 1.0 + weave + 0.25 * (shade(px) - 0.5);
            return opaquePixel(f * baseChannels[0], f * baseChannels[1], f * baseChannels[2]);
        };
    });

    drawGlow(canvas, c.primaryMid, true, 0.5 * W, 0.5 * H, 0.6 * W, 0.5 * H, 0.2);
    QPainter& p = canvas.painter();
    const TeamBlockContext context{W, &p, H, b, t};
    // The slanted edges leave a gap 0.08 W wide between the blocks. The slash goes down its
    // middle, from 0.53 W to 0.47 W, 0.04 W from either side.
    drawTeamBlock(context, {{-0.05 * W, t}, {0.49 * W, t}, {0.43 * W, b}, {-0.05 * W, b}}, c.primaryMid, true);
    drawTeamBlock(context, {{0.57 * W, t}, {1.05 * W, t}, {1.05 * W, b}, {0.51 * W, b}}, c.secondaryMid, false);

    QPainterPath slash(QPointF(0.53 * W, t - 30));
    slash.lineTo(0.47 * W, b + 30);
    drawGlowPath(canvas, slash, kWhite, 5, 0.85);

    const QRectF S(0.5 * W - 270, 0.035 * H, 540, 84);
    p.setPen(QPen(withAlpha(kWhite, 0.25), 1.5));
    p.setBrush(withAlpha(kBlack, 0.6));
    p.drawRoundedRect(S, 12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(c.primaryMid.lighter(115));
    // A square of 60 with a margin of 12 on each side fills the box's height of 84; the second one
    // mirrors it at the right end.
    p.drawRoundedRect(QRectF(S.x() + 12, S.y() + 12, 60, 60), 6, 6);
    p.setBrush(c.secondaryMid.lighter(115));
    p.drawRoundedRect(QRectF(S.x() + S.width() - 72, S.y() + 12, 60, 60), 6, 6);
    // Painted last so that it also shines over the two squares; it has faded out at half the box's
    // height.
    QLinearGradient gloss(S.topLeft(), QPointF(S.x(), S.y() + 84));
    gloss.setColorAt(0.0, withAlpha(kWhite, 0.14));
    gloss.setColorAt(0.5, withAlpha(kWhite, 0.0));
    p.setBrush(gloss);
    p.drawRoundedRect(S, 12, 12);
    drawVignette(canvas, 0.5);
}

// Rounds to the nearest quarter and never gives an empty size: 1920 x 1080 becomes 480 x 270, and
// 1 x 1 stays 1 x 1, where rounding alone would give 0.
QSize boardWeatherCloudSize(QSize picture)
{
    return QSize(std::max(1, int(std::lround(picture.width() / 4.0))),
                 std::max(1, int(std::lround(picture.height() / 4.0))));
}

void paintBoardWeather(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    fillVertical(canvas,
                 {{0.0, mixColour(c.primaryMid, c.primaryDark, 0.35)},
                  {0.62, mixColour(c.primaryMid, kWhite, 0.42)},
                  {1.0, mixColour(c.primaryMid, kWhite, 0.6)}});
    drawGlow(canvas, mixColour(c.secondary, kWhite, 0.45), true, 0.86 * W, 0.08 * H, 420, 380, 0.5);

    // Clouds in a quarter-size picture of their own, every pixel written.
    const QSize cloudSize = boardWeatherCloudSize(canvas.image.size());
    QImage clouds(cloudSize, QImage::Format_ARGB32_Premultiplied);
    const QColor tint = mixColour(kWhite, c.primaryMid, 0.32);
    // The weights add up to 0.96875; dividing by that brings the noise sum back to the range of a
    // single octave.
    double weights = 0.0;
    for (int octave = 0; octave < 5; ++octave)
        weights += std::pow(0.5, octave + 1);
    for (int j = 0; j < cloudSize.height(); ++j) {
        // The pixel's centre in canvas units, so the clouds keep their shape at every picture
        // size.
        const double cy = (j + 0.5) * H / cloudSize.height();
        // Full strength down to 0.3 H, falling to 0.15 at 0.78 H, so the clouds thin out towards
        // the hills.
        const double fade = 1.0 - 0.85 * smoothstep(clamp01((cy - 0.3 * H) / (0.48 * H)));
        auto* line = reinterpret_cast<quint32*>(clouds.scanLine(j));
        const double Y = 1.25 * cy;
        const double Y2 = 1.25 * cy + 40.0;
        std::vector<ValueNoiseRow> cover;
        for (int octave = 0; octave < 5; ++octave)
            cover.emplace_back(Y, 300.0 / (1 << octave), quint32(71 + 101 * octave));
        ValueNoiseRow shade1(Y2, 260, 72), shade2(Y2, 130, 173), shade3(Y2, 65, 274);
        for (int i = 0; i < cloudSize.width(); ++i) {
            const double cx = (i + 0.5) * W / cloudSize.width();
            // X is squeezed and Y stretched, which makes the clouds wider than high: a noise step
            // of 300 spans about 545 units across but 240 down.
            const double X = 0.55 * cx;
            double F = 0.0;
            for (int octave = 0; octave < 5; ++octave)
                F += std::pow(0.5, octave + 1) * cover[size_t(octave)](X);
            F /= weights;
            // No cloud up to a noise of 0.5 and full cover from 0.74, which leaves open sky
            // between clouds.
            const double covered = smoothstep(clamp01((F - 0.5) / 0.24));
            const quint32 alpha = quint32(std::lround(fade * covered * 0.82 * 255.0));
            // The three weights add up to 0.875, the divisor in the next step.
            const double n = 0.5 * shade1(X) + 0.25 * shade2(X) + 0.125 * shade3(X);
            const double s = std::min(0.8 * smoothstep(clamp01((n / 0.875 - 0.5) / 0.35)), 1.0);
            line[i] = premultipliedPixel(mixColour(kWhite, tint, s), alpha);
        }
    }
    QPainter& p = canvas.painter();
    p.drawImage(QRectF(0.0, 0.0, W, H), clouds);

    struct Hill {
        double base;
        QColor colour;
        quint32 longSeed, shortSeed;
    };
    // From back to front: the pale, translucent hill first, the darker one over its foot.
    const Hill hills[] = {{0.82, withAlpha(mixColour(c.primaryMid, kWhite, 0.18), 0.55), 81, 83},
                          {0.88, withAlpha(mixColour(c.primaryDark, c.primaryMid, 0.35), 0.92), 82, 84}};
    for (const Hill& hill : hills) {
        QPainterPath path(QPointF(0.0, H));
        for (int i = 0; i <= 96; ++i) {
            const double x = W * i / 96.0;
            // The ridge rises above the base by up to 0.09 H for noise in 0 .. 1, so the first
            // hill's crest lies between 0.73 H and 0.82 H.
            path.lineTo(
                x,
                hill.base * H
                    - H * (0.07 * valueNoise(x, 0, 260, hill.longSeed) + 0.02 * valueNoise(x, 0, 90, hill.shortSeed)));
        }
        path.lineTo(W, H);
        path.closeSubpath();
        p.fillPath(path, hill.colour);
    }

    const QRectF R(0.58 * W, 0.13 * H, 0.36 * W, 0.66 * H);
    p.setPen(QPen(withAlpha(kWhite, 0.45), 1.5));
    p.setBrush(withAlpha(kWhite, 0.16));
    p.drawRoundedRect(R, 22, 22);
    p.fillPath(roundedTop(QRectF(R.x(), R.y(), R.width(), 100), 22, QRectF(R.x(), R.y() + 72, R.width(), 40)),
               withAlpha(c.secondaryMid, 0.62));
    p.setPen(Qt::NoPen);
    for (int row = 1; row <= 4; ++row) {
        // Four lines split the space below the header of 72 into five strips. A circle sits half a
        // strip above each line, in the middle of its strip; the fifth strip stays empty.
        const double y = R.y() + 72 + (R.height() - 72) * row / 5.0;
        p.fillRect(QRectF(R.x() + 24, y, R.width() - 48, 1.2), withAlpha(kWhite, 0.32));
        p.setBrush(withAlpha(kWhite, 0.28));
        p.drawEllipse(QPointF(R.x() + 56, y - (R.height() - 72) / 10.0), 18.0, 18.0);
    }
    drawVignette(canvas, 0.18);
}

} // namespace tolv::graphics
