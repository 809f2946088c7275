// wave.lines, low.poly and split.talk: two ribbons of fine flowing sine
// lines, a shaded mesh of triangles, and a screen split diagonally into the
// two palette colours with a glowing seam.
#include "graphics/painters.h"

#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QRadialGradient>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace tolv::graphics {

namespace {

// The lines of one wave ribbon, each with the outline its pen's stroke
// fills: they depend only on the ribbon's numbers, not on its colours.
constexpr double kWaveLineWidth = 1.4;

// What a ribbon's lines are made from.
struct WaveRibbonKey {
    // Every number that shapes the lines has to be in this key, or a ribbon made for other values
    // would be reused. Colour and strength are left out because they are applied while painting.
    double width, baseY, amplitude, phase;
    int lines;
    // The comparison is exact, also for the doubles, so the slightest change in size counts as
    // another ribbon.
    bool operator==(const WaveRibbonKey&) const = default;
};

// The two lists run in parallel: entry i of each is the same line, once as a centre line and once
// as its filled outline.
struct WaveRibbon {
    std::vector<QPainterPath> paths;
    std::vector<QPainterPath> outlines;
};

std::shared_ptr<const WaveRibbon> computeWaveRibbon(const WaveRibbonKey& key)
{
    const double W = key.width;
    const double A = key.amplitude;
    auto ribbon = std::make_shared<WaveRibbon>();
    // These settings must equal those of the pen in drawWaveRibbon, which keeps QPen's defaults of
    // square caps and bevel joins. The stroker's own defaults differ, so leaving them out would
    // change the look of the lines.
    QPainterPathStroker stroker;
    stroker.setWidth(kWaveLineWidth);
    stroker.setCapStyle(Qt::SquareCap);
    stroker.setJoinStyle(Qt::BevelJoin);
    for (int i = 0; i < key.lines; ++i) {
        // Runs from 0 for the first line to 1 for the last, so a ribbon needs at least two lines.
        const double t = double(i) / (key.lines - 1);
        const double m = t - 0.5;
        QPainterPath line;
        for (int j = 0; j <= 160; ++j) {
            // The 161 points run from -0.05 W to 1.05 W, which puts both ends of each line outside
            // the frame.
            const double x = -0.05 * W + 1.1 * W * j / 160.0;
            const double u = 2.0 * std::numbers::pi * x / W;
            // Three parts are added to the base height. The first fans the lines out: the
            // outermost ones lie between 0.35 and 1.3 amplitudes from the middle, so the ribbon
            // narrows and widens. The second is the large wave shared by all lines. The third is a
            // smaller ripple whose phase shifts with t, so the lines aren't mere scaled copies of
            // each other.
            const double y = key.baseY
                + 2.0 * m * A * (0.35 + 0.95 * (0.5 + 0.5 * std::sin(0.7 * u + 1.3 * key.phase + 1.3)))
                + A * std::sin(0.85 * u + key.phase) + 0.28 * A * std::sin(2.1 * u + 1.7 * key.phase + 0.9 * t);
            if (j == 0)
                line.moveTo(x, y);
            else
                line.lineTo(x, y);
        }
        // The outline has to be made first, since the next statement moves the line's contents
        // away.
        ribbon->outlines.push_back(stroker.createStroke(line));
        ribbon->paths.push_back(std::move(line));
    }
    return ribbon;
}

// The ribbons of the last few canvases painted, kept process-wide.
std::shared_ptr<const WaveRibbon> waveRibbon(const WaveRibbonKey& key)
{
    // Created on the first call and never deleted, so no destructor runs for it when the program
    // ends.
    static auto* const kept = new Kept<WaveRibbonKey, WaveRibbon>(4);
    return kept->get(key, computeWaveRibbon);
}

} // namespace

void drawWaveRibbon(double canvasWidth, QPainter& painter, int lines, const QColor& colour, double baseY,
                    double amplitude, double phase, double strength)
{
    const double W = canvasWidth;
    const QColor bright = mixColour(colour, kWhite, 0.4);
    // Holding the shared pointer keeps the ribbon alive through the loop, whatever happens to the
    // kept entry meanwhile.
    const std::shared_ptr<const WaveRibbon> ribbon = waveRibbon(WaveRibbonKey{W, baseY, amplitude, phase, lines});
    // A pen wider than a pixel is stroked into an outline and filled, so the
    // kept outline is filled in its place; a narrower one is drawn as a
    // hairline, as the painter does.
    const bool outlined = kWaveLineWidth * painter.transform().m11() > 1.0;
    for (int i = 0; i < lines; ++i) {
        // The same numbering as in computeWaveRibbon, so that fading and geometry refer to the
        // same line.
        const double t = double(i) / (lines - 1);
        const double m = t - 0.5;
        // Is 0 on the outermost lines and approaches 1 in the middle. With strength 1.6 the alpha
        // goes from 0.16 at the rim to about 0.7 inside.
        const double e = 1.0 - 2.0 * std::abs(m);
        const double alpha = clamp01(strength * (0.34 * e * e + 0.1));
        // Alpha falls to zero at both frame edges, so the lines fade out instead of being cut off.
        QLinearGradient gradient(0.0, 0.0, W, 0.0);
        gradient.setColorAt(0.0, withAlpha(colour, 0.0));
        gradient.setColorAt(0.3, withAlpha(colour, alpha));
        gradient.setColorAt(0.7, withAlpha(bright, alpha));
        gradient.setColorAt(1.0, withAlpha(colour, 0.0));
        if (outlined) {
            painter.fillPath(ribbon->outlines[size_t(i)], QBrush(gradient));
        } else {
            painter.setPen(QPen(QBrush(gradient), kWaveLineWidth));
            painter.drawPath(ribbon->paths[size_t(i)]);
        }
    }
}

void paintWaveLines(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    fillVertical(canvas, {{0.0, mixColour(c.primaryDark, kBlack, 0.2)}, {1.0, mixColour(c.primaryDark, kBlack, 0.5)}});
    drawGlow(canvas, c.primaryMid, true, 0.5 * W, 0.56 * H, 0.62 * W, 0.32 * H, 0.38);
    QPainter& p = canvas.painter();
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    // Needed by the hairline branch of drawWaveRibbon: drawPath also fills with the current brush,
    // which would turn the open lines into areas.
    p.setBrush(Qt::NoBrush);
    drawWaveRibbon(W, p, 22, mixColour(c.primaryMid, kWhite, 0.35), 0.36 * H, 0.1 * H, 2.2, 0.75);
    drawWaveRibbon(W, p, 46, c.secondary, 0.58 * H, 0.17 * H, 0.6, 1.6);
    p.restore();
    drawVignette(canvas, 0.5);
}

// Rounding up keeps a cell no larger than 150 by 140. A canvas of 1920 by 1080 gets 13 by 8 cells,
// each about 147.7 by 135.
QSize lowPolyCells(double w, double h)
{
    return QSize(int(std::ceil(w / 150.0)), int(std::ceil(h / 140.0)));
}

void drawFacet(const FacetContext& context, const QPointF& a, const QPointF& b, const QPointF& c, int index)
{
    const QPointF g = (a + b + c) / 3.0;
    // The blend runs from the upper left to the lower right, judged at the facet's centre. Facets
    // at the border can have their centre outside the canvas, hence the clamp.
    const double t = clamp01(0.6 * g.x() / context.width + 0.4 * g.y() / context.height);
    const QColor c1 = mixColour(context.lo, context.hi, std::pow(t, 1.3));
    const QColor c2 = mixColour(c1, context.palette->primaryDark, 0.45 * clamp01(g.y() / context.height));
    // The random part gives up to 0.11 either way and the position up to 0.04, lighter at the
    // upper left. The sign decides between white and black, and the negation below keeps the
    // mixing amount positive.
    const double s = 0.22 * (styleRandom(53, quint32(index)) - 0.5) + 0.08 * (0.5 - t);
    const QColor colour = s > 0.0 ? mixColour(c2, kWhite, s) : mixColour(c2, kBlack, -s);
    QPainter& p = *context.painter;
    // A hairline of one picture pixel closes the seams between facets.
    p.setPen(QPen(colour, 1.2 / context.canvas->scale));
    p.setBrush(colour);
    const QPointF corners[3] = {a, b, c};
    p.drawPolygon(corners, 3, Qt::OddEvenFill);
}

void paintLowPoly(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    const QSize cells = lowPolyCells(W, H);
    const int nx = cells.width();
    const int ny = cells.height();
    const double cw = W / nx;
    const double ch = H / ny;
    const int columns = nx + 2;
    QList<QPointF> points;
    points.reserve(qsizetype(columns) * (ny + 2));
    for (int r = 0; r <= ny + 1; ++r) {
        for (int col = 0; col <= nx + 1; ++col) {
            const quint32 k = quint32(r * columns + col);
            // The grid starts one cell outside the top left corner. Each point moves at most 0.4
            // of a cell in each direction, so neighbours in a row stay at least 0.2 of a cell
            // apart and never swap places.
            points << QPointF(cw * (col - 1 + 0.8 * (styleRandom(51, k) - 0.5)),
                              ch * (r - 1 + 0.8 * (styleRandom(52, k) - 0.5)));
        }
    }
    QPainter& p = canvas.painter();
    p.fillRect(QRectF(0.0, 0.0, W, H), c.primaryDark);
    // Holds pointers to the palette, painter and canvas, so it must not outlive this call.
    const FacetContext context{
        W,  H,      mixColour(c.primaryDark, c.primaryMid, 0.75), mixColour(c.primaryDark, c.secondaryMid, 0.62), &c,
        &p, &canvas};
    const auto at = [&points, columns](int r, int col) { return points[qsizetype(r) * columns + col]; };
    // There is one row and one column of points more than of quads, so r + 1 and col + 1 stay
    // inside the list.
    for (int r = 0; r <= ny; ++r) {
        for (int col = 0; col <= nx; ++col) {
            const int k = r * columns + col;
            // An even chance decides which diagonal cuts the quad, which breaks up the regular
            // grid. The two triangles get the numbers 2k and 2k + 1, so no two facets of the mesh
            // share a shade number.
            if (styleRandom(54, quint32(2 * k)) < 0.5) {
                drawFacet(context, at(r, col), at(r, col + 1), at(r + 1, col + 1), 2 * k);
                drawFacet(context, at(r, col), at(r + 1, col + 1), at(r + 1, col), 2 * k + 1);
            } else {
                drawFacet(context, at(r, col), at(r, col + 1), at(r + 1, col), 2 * k);
                drawFacet(context, at(r, col + 1), at(r + 1, col + 1), at(r + 1, col), 2 * k + 1);
            }
        }
    }
    drawGlow(canvas, kWhite, true, 0.18 * W, 0.08 * H, 0.5 * W, 0.42 * H, 0.07);
    fillShade(canvas, 0.55 * H, H, 0.0, 0.35);
    drawVignette(canvas, 0.4);
}

void paintSplitTalk(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    // The seam's ends lie 10 units outside the frame, leaning from right of the middle at the top
    // to left of it at the bottom. Both halves use the same two points, so they meet exactly.
    const QPointF T(0.555 * W, -10.0);
    const QPointF B(0.445 * W, H + 10.0);
    QPainter& p = canvas.painter();
    p.setPen(Qt::NoPen);
    {
        QRadialGradient left(QPointF(0.24 * W, 0.42 * H), 0.5 * W);
        left.setColorAt(0.0, mixColour(c.primaryMid, kWhite, 0.08));
        left.setColorAt(1.0, c.primaryDark);
        p.setBrush(left);
        const QPointF region[4] = {{-10.0, -10.0}, T, B, {-10.0, H + 10.0}};
        p.drawPolygon(region, 4);
    }
    {
        QRadialGradient right(QPointF(0.76 * W, 0.42 * H), 0.5 * W);
        right.setColorAt(0.0, mixColour(c.secondaryMid, kWhite, 0.04));
        right.setColorAt(1.0, c.secondaryDark);
        p.setBrush(right);
        const QPointF region[4] = {T, {W + 10.0, -10.0}, {W + 10.0, H + 10.0}, B};
        p.drawPolygon(region, 4);
    }
    p.setPen(QPen(withAlpha(kWhite, 0.035), 1.2));
    // The hatching leans right by 0.6 H on its way up. Starting at -H makes sure that slanted
    // lines also reach the upper left corner, as the first ones end at -0.4 H at the top.
    for (double g = -H; g < W + H; g += 14.0)
        p.drawLine(QPointF(g, H), QPointF(g + 0.6 * H, 0.0));

    // Drawn after both halves, so the glow lies over the edge they share.
    QPainterPath seam(T);
    seam.lineTo(B);
    drawGlowPath(canvas, seam,
                 mixColour(mixColour(c.primaryMid, kWhite, 0.7), mixColour(c.secondaryMid, kWhite, 0.7), 0.5), 3, 0.8);
    drawGlow(canvas, kWhite, true, 0.5 * W, 0.5 * H, 120, 0.55 * H, 0.06);
    fillShade(canvas, 0.7 * H, H, 0.0, 0.45);
    drawVignette(canvas, 0.35);
}

} // namespace tolv::graphics
