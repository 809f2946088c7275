// diagonal.stripes, halftone, paper and fabric: bands of a fixed table laid
// diagonally across the frame, a turned dot screen whose dots grow toward two
// corners, a light sheet of paper with grain, mottling and fibres, and a woven
// cloth. paper and fabric compute their base texture pixel by pixel.
#include "graphics/painters.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace tolv::graphics {

namespace {

// The bands of diagonal.stripes, measured across the turned bands from the
// canvas centre.
struct Band {
    // Upper edge before the turn, so a band covers y to y + height: the first one runs from -640
    // to -450.
    double y;
    double height;
    // Index into the colours array of paintDiagonalStripes, which is built in this same order;
    // change the two together and keep the value within 0 to 3.
    int colour; // 0 primaryDark, 1 mix(primaryMid, white, 0.25), 2 secondary, 3 white
    double alpha;
};
// Sorted by y, with a gap after each band, so no two of these translucent fills overlap and blend:
// the first ends at -450 and the next starts at -420.
constexpr Band kBands[] = {
    {-640, 190, 0, 0.30}, {-420, 70, 1, 0.16}, {-322, 12, 2, 0.95}, {-292, 4, 2, 0.80},  {-150, 270, 0, 0.30},
    {150, 26, 2, 0.85},   {196, 96, 1, 0.15},  {330, 8, 3, 0.65},   {410, 310, 0, 0.32}, {760, 14, 2, 0.90},
};

// fabric's threads are 5.5 canvas units wide.
constexpr double kThread = 5.5;

} // namespace

// Half the diagonal of a frame w wide and 1080 high, plus 40 spare. Anything drawn from -reach to
// +reach about the centre spans the frame whatever the angle. For w = 1920 the diagonal is about
// 2202.9, so the reach is about 1141.5.
double diagonalStripesReach(double w)
{
    return std::hypot(w, 1080.0) / 2.0 + 40.0;
}

int diagonalStripesHairlines(double w)
{
    const double e = diagonalStripesReach(w);
    int count = 0;
    while (-e + 9.0 * count < e)
        ++count;
    return count;
}

void paintDiagonalStripes(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    fillLinear(canvas, {{0.0, c.primaryMid}, {1.0, mixColour(c.primaryMid, c.primaryDark, 0.62)}}, 0.0, 0.0, W, 0.0);

    const QColor colours[4] = {c.primaryDark, mixColour(c.primaryMid, kWhite, 0.25), c.secondary, kWhite};
    const double e = diagonalStripesReach(W);
    QPainter& p = canvas.painter();
    // The shift and turn apply to the bands and hairlines; restore must come before the glow and
    // vignette, whose positions are plain canvas units.
    p.save();
    p.translate(0.5 * W, 0.5 * H);
    // Qt turns clockwise for positive angles, so -28 makes the bands climb towards the right.
    p.rotate(-28.0);
    for (const Band& band : kBands)
        p.fillRect(QRectF(-e, band.y, 2.0 * e, band.height), withAlpha(colours[band.colour], band.alpha));
    p.setPen(QPen(withAlpha(kWhite, 0.035), 1.4));
    const int hairlines = diagonalStripesHairlines(W);
    for (int i = 0; i < hairlines; ++i) {
        const double v = -e + 9.0 * i;
        p.drawLine(QPointF(-e, v), QPointF(e, v));
    }
    p.restore();
    drawGlow(canvas, kWhite, true, 0.24 * W, 0.18 * H, 0.42 * W, 0.4 * H, 0.08);
    drawVignette(canvas, 0.38);
}

void paintHalftone(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    fillLinear(canvas, {{0.0, mixColour(c.primaryMid, c.primaryDark, 0.2)}, {1.0, c.primaryDark}}, 0.0, 0.0, W, H);
    drawGlow(canvas, c.secondaryMid, true, 0.95 * W, 0.05 * H, 0.5 * W, 0.55 * H, 0.25);

    QPainter& p = canvas.painter();
    p.setPen(Qt::NoPen);
    const double f = std::hypot(W, H);
    const double root2 = std::numbers::sqrt2;
    // g and r run along axes turned by 45 degrees, 24 units apart, and are worked out from a
    // whole-number index so that no rounding error builds up. Going from -f to f, the full
    // diagonal each way, covers the frame with room to spare.
    for (int gi = 0; - f + 24.0 * gi < f; ++gi) {
        const double g = -f + 24.0 * gi;
        for (int ri = 0; - f + 24.0 * ri < f; ++ri) {
            const double r = -f + 24.0 * ri;
            const double t = (r - g) / root2 + 0.5 * W;
            const double u = (g + r) / root2 + 0.5 * H;
            // A dot's radius is at most 12, so a centre more than 24 units outside the frame can't
            // leave a mark inside it.
            if (t < -24.0 || t > W + 24.0 || u < -24.0 || u > H + 24.0)
                continue;
            // v is 1 at the top right corner and falls to 0 at a distance of W; w below starts at
            // 0.8 in the bottom left corner and reaches 0 at 0.55 W.
            const double v = clamp01(1.0 - std::hypot(t - W, u) / W);
            const double w = 0.8 * clamp01(1.0 - std::hypot(t, u - H) / (0.55 * W));
            // The larger of the two wins rather than their sum, so A stays within 0 to 1. Halfway
            // down the first slope, 0.5 becomes about 0.42 and the radius about 5.
            const double A = std::pow(std::max(v, w), 1.25);
            const double R = 12.0 * A;
            if (R < 0.4)
                continue;
            p.setBrush(withAlpha(c.secondary, 0.3 + 0.45 * A));
            p.drawEllipse(QPointF(t, u), R, R);
        }
    }
    drawVignette(canvas, 0.3);
}

// Fades each grain out as the picture gets small. At scale 1 the fine grain is 2.2 / 3 - 0.4 =
// 0.33 and the coarse one is held at 1; the fine grain is gone below a scale of about 0.55, the
// coarse one below 0.24.
PaperGrain paperGrain(double scale)
{
    return PaperGrain{clamp01(2.2 * scale / 3.0 - 0.4), clamp01(5.0 * scale / 3.0 - 0.4)};
}

int paperFibres(double w)
{
    return widthCount(w, 170, 68);
}

void paintPaper(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;

    // Grain, pixel by pixel; a grain of strength 0 leaves its term out.
    const QColor paper = mixColour(QColor(0xF4F1EA), c.primary, 0.07);
    const double base[3] = {paper.redF(), paper.greenF(), paper.blueF()};
    const PaperGrain grain = paperGrain(canvas.scale);
    writePixels(canvas, [&](double py) {
        // The noise rows are built once per row and owned by the returned callable, which outlives
        // this call; it is mutable because the copies it holds would otherwise be const.
        return [&, fine = ValueNoiseRow(py, 1.6, 91), coarse = ValueNoiseRow(py, 5, 92)](int, double px) mutable {
            double f = 1.0;
            if (grain.fine > 0.0)
                f += 0.05 * grain.fine * (fine(px) - 0.5);
            if (grain.coarse > 0.0)
                f += 0.035 * grain.coarse * (coarse(px) - 0.5);
            return opaquePixel(f * base[0], f * base[1], f * base[2]);
        };
    });

    // Mottle: four octaves of soft noise on a sixth-size picture, stretched.
    const QColor mottle = mixColour(mixColour(c.primary, kBlack, 0.5), QColor(0x6B553A), 0.5);
    QImage stains(sixthSize(canvas.image.size()), QImage::Format_ARGB32_Premultiplied);
    for (int j = 0; j < stains.height(); ++j) {
        // Centre of the small picture's row in canvas units, so the mottle keeps its size on the
        // canvas at any output resolution.
        const double cy = (j + 0.5) * H / stains.height();
        auto* line = reinterpret_cast<quint32*>(stains.scanLine(j));
        std::vector<ValueNoiseRow> octaves;
        // The second argument halves each time, 160, 80, 40, 20, and the seeds 93, 194, 295 and
        // 396 keep the octaves from repeating one another.
        for (int k = 0; k < 4; ++k)
            octaves.emplace_back(cy, 160.0 / (1 << k), quint32(93 + 101 * k));
        for (int i = 0; i < stains.width(); ++i) {
            const double cx = (i + 0.5) * W / stains.width();
            double F = 0.0;
            for (int k = 0; k < 4; ++k)
                F += std::pow(0.5, k + 1) * octaves[size_t(k)](cx);
            // 0.9375 is the sum of the weights 1/2, 1/4, 1/8 and 1/16, which turns F into a
            // weighted mean.
            F /= 0.9375;
            // F = 0.5 gives an opacity of 0.02; below about 0.28 the value would be negative and
            // is cut to 0, leaving patches without stain.
            const double a = std::max(std::min(0.02 + 0.09 * (F - 0.5), 1.0), 0.0);
            line[i] = premultipliedPixel(mottle, pixelChannel(a));
        }
    }
    QPainter& p = canvas.painter();
    p.drawImage(QRectF(0.0, 0.0, W, H), stains);

    // Fibres.
    p.save();
    p.setBrush(Qt::NoBrush);
    const QColor fibre = mixColour(mixColour(c.primary, kBlack, 0.4), QColor(0x7A664C), 0.6);
    const int fibres = paperFibres(W);
    for (int i = 0; i < fibres; ++i) {
        // Fibre i reads the indexes 5i to 5i + 4, so no two fibres share a number.
        const auto r = [i](int k) { return styleRandom(95, quint32(5 * i + k)); };
        const QPointF S(W * r(0), H * r(1));
        const double theta = 2.0 * std::numbers::pi * r(2);
        const double length = 14.0 + 46.0 * r(3);
        const double bend = 0.25 * (r(4) - 0.5);
        const QPointF d = length * QPointF(std::cos(theta), std::sin(theta));
        QPainterPath path(S);
        // The control point is the middle of the chord moved sideways by bend times its length. A
        // bend of 0.125 on a 60 unit fibre moves it 7.5 units, and the curve itself half of that.
        path.quadTo(S + QPointF(d.x() / 2.0 - bend * d.y(), d.y() / 2.0 + bend * d.x()), S + d);
        // Index 5i + 4 already gave the bend under seed 95; seed 96 keeps the opacity independent
        // of it.
        p.setPen(QPen(withAlpha(fibre, 0.05 + 0.07 * styleRandom(96, quint32(5 * i + 4))), 0.8));
        p.drawPath(path);
    }
    p.restore();

    drawGlow(canvas, kWhite, true, 0.22 * W, 0.12 * H, 0.62 * W, 0.6 * H, 0.12);
    drawGlow(canvas, c.secondary, false, 0.8 * W, 0.85 * H, 0.35 * W, 0.3 * H, 0.05);
    drawVignette(canvas, 0.14);
}

// Strength of the thread shading from a thread's width in pixels: 0 up to 1.2 pixels, full from
// 4.2 pixels.
double fabricWeave(double scale)
{
    return clamp01(kThread * scale / 3.0 - 0.4);
}

bool fabricAccentThreads(double scale)
{
    return kThread * scale >= 1.0;
}

void paintFabric(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    const QColor cloth = mixColour(c.primaryMid, c.primaryDark, 0.4);
    const QColor accent = mixColour(cloth, c.secondary, 0.28);
    const double clothChannels[3] = {cloth.redF(), cloth.greenF(), cloth.blueF()};
    const double accentChannels[3] = {accent.redF(), accent.greenF(), accent.blueF()};
    const double k = fabricWeave(canvas.scale);
    const bool accents = fabricAccentThreads(canvas.scale);

    // Squares whose ix + iy is even show a horizontal thread (shaded by its
    // row), the others a vertical one (shaded by its column): what depends
    // on the column only is worked out once per column.
    struct Column {
        qint64 ix;
        double shade; // k (0.26 (sin(pi w) - 0.6) + 0.09 (J - 0.5)) of the vertical thread
        // Points at one of the two channel arrays local to paintFabric, so a Column must not
        // outlive that call.
        const double* colour;
    };
    std::vector<Column> columns(size_t(canvas.image.width()));
    // w is the position across the thread, from 0 to 1: the edges get -0.156 k, the middle 0.104
    // k, which makes the thread look round. J shifts the tone of a whole thread.
    const auto threadShade = [k](double w, double J) {
        return k > 0.0 ? k * (0.26 * (std::sin(std::numbers::pi * w) - 0.6) + 0.09 * (J - 0.5)) : 0.0;
    };
    for (size_t x = 0; x < columns.size(); ++x) {
        const double g = (x + 0.5) / canvas.scale / kThread;
        const double ix = std::floor(g);
        const qint64 column = qint64(ix);
        const bool accentColumn = accents && column % 16 == 0;
        columns[x] = Column{column, threadShade(g - ix, latticeValue(101, qint32(column), 7)),
                            accentColumn ? accentChannels : clothChannels};
    }
    writePixels(canvas, [&](double py) {
        const double g = py / kThread;
        const double iy = std::floor(g);
        const qint64 row = qint64(iy);
        const double rowShade = threadShade(g - iy, latticeValue(101, qint32(row), 13));
        // row and rowShade are copied because they are locals of the outer callable and would
        // dangle by the time the pixels are painted.
        return [&, row, rowShade, noise = ValueNoiseRow(py, 80, 102)](int x, double px) mutable {
            const Column& column = columns[size_t(x)];
            const bool horizontal = ((column.ix + row) & 1) == 0;
            const double f = 1.0 + (horizontal ? rowShade : column.shade) + 0.05 * (noise(px) - 0.5);
            return opaquePixel(f * column.colour[0], f * column.colour[1], f * column.colour[2]);
        };
    });

    drawGlow(canvas, kWhite, true, 0.25 * W, 0.15 * H, 0.6 * W, 0.55 * H, 0.07);
    drawVignette(canvas, 0.45);
}

} // namespace tolv::graphics
