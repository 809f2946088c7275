// lower.dark, bokeh and aurora: a calm gradient darkest at the bottom,
// out-of-focus light discs, and two colours blending in soft glows with
// luminous ribbons.
#include "graphics/painters.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace tolv::graphics {

namespace {

// bokeh's layers, large discs to small.
struct DiscLayer {
    int count;
    double radiusFrom, radiusTo;
    double alphaFrom, alphaTo;
    quint32 seed;
};
// From few, large and faint discs to many small and brighter ones. Each layer has its own seed, so
// a change to one leaves the others where they are. paintBokeh() and its helpers index this table
// with 0 to 2, without a check.
constexpr DiscLayer kDiscLayers[] = {
    {14, 90, 170, 0.04, 0.08, 31},
    {28, 32, 80, 0.07, 0.14, 32},
    {46, 9, 28, 0.10, 0.24, 33},
};

} // namespace

void paintLowerDark(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    fillVertical(canvas,
                 {{0.0, mixColour(c.primaryMid, c.primaryDark, 0.45)},
                  {0.42, c.primaryDark},
                  {0.7, mixColour(c.primaryDark, kBlack, 0.35)},
                  {1.0, mixColour(c.primaryDark, kBlack, 0.72)}});
    drawGlow(canvas, c.secondary, true, 0.84 * W, 0.04 * H, 0.56 * W, 0.46 * H, 0.11);
    drawGlow(canvas, c.primaryMid, true, 0.12 * W, 0.1 * H, 0.36 * W, 0.3 * H, 0.22);

    QPainter& p = canvas.painter();
    // The light fades out at 0.62 H, exactly where the quadrilateral below ends, so its lower edge
    // can't be seen. The upper edge lies 10 units above the canvas.
    QLinearGradient shaft(0.0, 0.0, 0.0, 0.62 * H);
    shaft.setColorAt(0.0, withAlpha(kWhite, 0.045));
    shaft.setColorAt(1.0, withAlpha(kWhite, 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(shaft);
    const QPointF quad[4] = {{0.35 * W, -10}, {0.62 * W, -10}, {0.3 * W, 0.62 * H}, {0.12 * W, 0.62 * H}};
    p.drawPolygon(quad, 4);
    drawVignette(canvas, 0.35);
}

int bokehDiscCount(int layer)
{
    return kDiscLayers[layer].count;
}

// Places one disc from its layer and index alone, so repeated calls with the same size agree and
// the discs can be worked out in any order.
BokehDisc bokehDisc(int layer, int index, double w, double h)
{
    const DiscLayer& l = kDiscLayers[layer];
    // Five consecutive draws belong to each disc, k from 0 to 4. A sixth would share its number
    // with the next disc's first.
    const auto r = [&l, index](int k) { return styleRandom(l.seed, quint32(5 * index + k)); };
    // Runs from -0.05 to 1.05 of the width, so some centres lie just outside and their discs are
    // cut by the edge.
    const double x = w * (1.1 * r(0) - 0.05);
    // The discs gather in a sloping band: its middle is at 0.25 of the height on the left edge and
    // 0.65 on the right, with a spread of 0.375 either way.
    const double y = h * (0.25 + 0.4 * x / w + 0.75 * (r(1) - 0.5));
    // The colour index stops at 3 even for a random value of 1, matching the four colours in
    // paintBokeh().
    return BokehDisc{QPointF(x, y), l.radiusFrom + (l.radiusTo - l.radiusFrom) * r(2),
                     l.alphaFrom + (l.alphaTo - l.alphaFrom) * r(3), int(std::floor(3.999 * r(4)))};
}

void paintBokeh(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    fillLinear(canvas,
               {{0.0, mixColour(c.primaryDark, c.primaryMid, 0.38)},
                {0.6, c.primaryDark},
                {1.0, mixColour(c.primaryDark, c.secondaryDark, 0.55)}},
               0.0, 0.0, W, H);
    drawGlow(canvas, c.primaryMid, true, 0.24 * W, 0.34 * H, 0.42 * W, 0.46 * H, 0.32);
    drawGlow(canvas, c.secondaryMid, true, 0.78 * W, 0.66 * H, 0.36 * W, 0.4 * H, 0.2);

    const QColor colours[4]
        = {c.secondary, mixColour(c.secondary, kWhite, 0.5), mixColour(c.primaryMid, kWhite, 0.4), QColor(0xFFF1D6)};
    QPainter& p = canvas.painter();
    p.save();
    // Light adds up where discs overlap, instead of the later disc covering the earlier one.
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.setPen(Qt::NoPen);
    for (int layer = 0; layer < 3; ++layer) {
        for (int i = 0; i < bokehDiscCount(layer); ++i) {
            const BokehDisc disc = bokehDisc(layer, i, W, H);
            const QColor& colour = colours[disc.colour];
            // Brightest near the rim, as in an unfocused lens: a disc of alpha 0.08 has 0.044 at
            // its centre and the full 0.08 at 0.93 of the radius. The drop to zero over the last 7
            // percent softens the edge.
            QRadialGradient gradient(disc.centre, disc.radius);
            gradient.setColorAt(0.0, withAlpha(colour, 0.55 * disc.alpha));
            gradient.setColorAt(0.8, withAlpha(colour, 0.72 * disc.alpha));
            gradient.setColorAt(0.93, withAlpha(colour, disc.alpha));
            gradient.setColorAt(1.0, withAlpha(colour, 0.0));
            p.setBrush(gradient);
            p.drawEllipse(disc.centre, disc.radius, disc.radius);
        }
    }
    p.restore();
    drawVignette(canvas, 0.5);
}

void paintAurora(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    canvas.painter().fillRect(QRectF(0.0, 0.0, W, H), c.primaryDark);

    // Positions are fractions of the canvas, but r is a fraction of the width for both axes, with
    // the height at 0.8 of it. On a width of 1920 the first glow measures 922 by 737 units.
    struct Glow {
        QColor colour;
        double x, y, r, strength;
        bool additive;
    };
    // The order shows: the first five are blended over one another, and the additive highlight
    // comes last to brighten the result.
    const Glow glows[] = {
        {c.primaryMid, 0.16, 0.22, 0.48, 0.85, false},
        {c.secondaryMid, 0.78, 0.18, 0.42, 0.6, false},
        {mixColour(c.primaryMid, c.secondaryMid, 0.5), 0.56, 0.78, 0.52, 0.55, false},
        {mixColour(c.secondary, c.primaryDark, 0.45), 0.98, 0.86, 0.34, 0.55, false},
        {mixColour(c.primaryMid, kBlack, 0.25), 0.02, 0.96, 0.36, 0.5, false},
        {mixColour(c.secondary, kWhite, 0.3), 0.46, 0.42, 0.26, 0.22, true},
    };
    for (const Glow& glow : glows)
        drawGlow(canvas, glow.colour, glow.additive, glow.x * W, glow.y * H, glow.r * W, 0.8 * glow.r * W,
                 glow.strength);

    // Both ribbons start and end a tenth of the width outside the canvas, which hides their flat
    // ends.
    QPainterPath ribbonA(QPointF(-0.1 * W, 0.66 * H));
    ribbonA.cubicTo(QPointF(0.3 * W, 0.3 * H), QPointF(0.62 * W, 0.92 * H), QPointF(1.1 * W, 0.4 * H));
    QPainterPath ribbonB(QPointF(-0.1 * W, 0.26 * H));
    ribbonB.cubicTo(QPointF(0.35 * W, 0.06 * H), QPointF(0.55 * W, 0.52 * H), QPointF(1.1 * W, 0.18 * H));
    const auto pen = [](const QColor& colour, double alpha, double width) {
        return QPen(withAlpha(colour, alpha), width, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
    };
    {
        QuarterLayer glow(canvas);
        QPainter& g = glow.painter();
        // Adding inside the layer makes the ribbons brighter where they cross. Both are then
        // blurred together and added to the canvas once.
        g.setCompositionMode(QPainter::CompositionMode_Plus);
        g.setBrush(Qt::NoBrush);
        g.setPen(pen(mixColour(c.secondary, kWhite, 0.25), 0.4, 150));
        g.drawPath(ribbonA);
        g.setPen(pen(mixColour(mixColour(c.primaryMid, c.secondary, 0.5), kWhite, 0.2), 0.26, 110));
        g.drawPath(ribbonB);
        glow.blur(70);
        glow.addTo(canvas);
    }
    {
        QuarterLayer edge(canvas);
        QPainter& e = edge.painter();
        e.setBrush(Qt::NoBrush);
        e.setPen(pen(mixColour(c.secondary, kWhite, 0.5), 0.35, 8));
        // Raised by 40 units, this thin line runs within the upper half of the first ribbon, which
        // reaches 75 units from its middle. It has a layer of its own because its blur is much
        // smaller.
        e.drawPath(ribbonA.translated(0.0, -40.0));
        edge.blur(10);
        edge.addTo(canvas);
    }
    drawVignette(canvas, 0.32);
}

} // namespace tolv::graphics
