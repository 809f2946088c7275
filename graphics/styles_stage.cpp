// stage.curtain, light.trails and gold.particles: a lit stage between two
// pleated curtains under a scalloped valance, long curved streaks of light
// sweeping up to the right, and glittering particles along a gentle wave.
#include "graphics/painters.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tolv::graphics {

namespace {

// Both styles that use this gold mix it with the palette's secondary colour first, so it shifts
// with the palette.
const QColor kGold(0xF2C14E);

// The scallops of the valance run left from x = W + 10 in steps of 160.
constexpr double kScallop = 160.0;

// o moves the curve down by a factor that grows along it: 0.25 at the start, 0.6 and 1 at the
// control points, 1.6 at the end. Trails with different o therefore fan out to the right. With o =
// -135 the start rises by about 34 pixels and the end by 216. Both ends lie a tenth of the width
// outside the picture, which keeps the line ends out of sight.
QPainterPath mainTrail(double w, double h, double o)
{
    QPainterPath path(QPointF(-0.1 * w, 0.92 * h + 0.25 * o));
    path.cubicTo(QPointF(0.3 * w, 0.95 * h + 0.6 * o), QPointF(0.45 * w, 0.35 * h + o),
                 QPointF(1.1 * w, 0.2 * h + 1.6 * o));
    return path;
}

} // namespace

// All shafts share one vertical gradient in canvas coordinates, with opacity top at y = 0 and
// bottom at y = end. Below end it stays at bottom, since Qt pads a gradient past its last stop. A
// shaft that begins further down begins part of the way through the fade.
void drawLightShafts(Canvas& canvas, const QList<QPolygonF>& shafts, const QColor& colour, double top, double bottom,
                     double end, double blur)
{
    QuarterLayer layer(canvas, QuarterLayer::Additive);
    QPainter& p = layer.painter();
    p.setPen(Qt::NoPen);
    QLinearGradient fall(0.0, 0.0, 0.0, end);
    fall.setColorAt(0.0, withAlpha(colour, top));
    fall.setColorAt(1.0, withAlpha(colour, bottom));
    p.setBrush(fall);
    for (const QPolygonF& shaft : shafts)
        p.drawPolygon(shaft, Qt::OddEvenFill);
    // The blur has to come before addTo, or the shafts would reach the canvas with hard edges.
    layer.blur(blur);
    layer.addTo(canvas);
}

// One pleat is w wide and repeats along x. The first and last stops hold the same dark tone so
// that neighbouring pleats join without a seam; change one and the other must follow.
QBrush foldBrush(const QColor& colour, double w)
{
    QLinearGradient gradient(0.0, 0.0, w, 0.0);
    gradient.setSpread(QGradient::RepeatSpread);
    gradient.setColorAt(0.0, mixColour(colour, kBlack, 0.55));
    gradient.setColorAt(0.35, colour);
    gradient.setColorAt(0.55, mixColour(colour, kWhite, 0.2));
    gradient.setColorAt(0.8, mixColour(colour, kBlack, 0.2));
    gradient.setColorAt(1.0, mixColour(colour, kBlack, 0.55));
    return QBrush(gradient);
}

// Runs the same loop as the valance in paintStageCurtain, so start, step and limit must stay alike
// in both. For w = 1920, x goes from 1930 down to -150, which gives 14.
int stageCurtainScallops(double w)
{
    int count = 0;
    for (double x = w + 10.0; x > -170.0; x -= kScallop)
        ++count;
    return count;
}

void paintStageCurtain(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    const QColor curtain = toneOf(c.primary, 0.28, 0.42);
    const QColor warm = mixColour(c.secondary, kGold, 0.3);
    const QColor gold = mixColour(warm, kWhite, 0.05);
    const QColor trim = mixColour(warm, kWhite, 0.1);
    // The stops at 0.77 and 0.78 are so close that the colour changes within 1 % of the height,
    // which reads as the edge between back wall and floor. The thin line at 0.78 * H lies on that
    // edge and has to move with it.
    fillVertical(canvas,
                 {{0.0, mixColour(c.primaryDark, kBlack, 0.6)},
                  {0.77, mixColour(c.primaryDark, kBlack, 0.3)},
                  {0.78, mixColour(c.primaryDark, c.primaryMid, 0.22)},
                  {1.0, mixColour(c.primaryDark, kBlack, 0.5)}});
    const QPolygonF cone({{0.47 * W, -10.0}, {0.53 * W, -10.0}, {0.66 * W, 0.86 * H}, {0.34 * W, 0.86 * H}});
    // The shaft ends at 0.86 * H, where the next glow is centred, so beam and pool of light meet
    // on the floor. Both are drawn before the curtains, which hang in front.
    drawLightShafts(canvas, {cone}, mixColour(c.secondary, kWhite, 0.5), 0.2, 0.1, 0.86 * H, 28);
    drawGlow(canvas, mixColour(c.secondary, kWhite, 0.5), true, 0.5 * W, 0.86 * H, 0.22 * W, 0.06 * H, 0.5);
    QPainter& p = canvas.painter();
    p.fillRect(QRectF(0.0, 0.78 * H, W, 1.5), withAlpha(mixColour(c.secondary, kWhite, 0.4), 0.25));

    // The curtains, left then right (mirrored about the middle).
    for (const bool left : {true, false}) {
        // X measures a fraction of the width inwards from the curtain's own side, so one set of
        // numbers serves both: with W = 1920, X(0.1) is 192 on the left and 1728 on the right.
        // Pixel offsets added outside X are not mirrored.
        const auto X = [left, W](double f) { return left ? f * W : W - f * W; };
        const double E = left ? -10.0 : W + 10.0;
        QPainterPath outline(QPointF(E, -10.0));
        outline.lineTo(X(0.31), -10.0);
        // The inner edge draws in from 0.31 of the width at the top to a waist of 0.1 at 0.64 * H,
        // close to the tie, and flares to 0.17 at the foot.
        outline.cubicTo(QPointF(X(0.28), 0.3 * H), QPointF(X(0.13), 0.52 * H), QPointF(X(0.1), 0.64 * H));
        outline.cubicTo(QPointF(X(0.12), 0.8 * H), QPointF(X(0.16), 0.92 * H), QPointF(X(0.17), H + 10.0));
        outline.lineTo(E, H + 10.0);
        outline.closeSubpath();
        p.fillPath(outline, foldBrush(curtain, 64));
        // Two black overlays on the same outline give the pleats volume: this one darkens mainly
        // the top and the foot, the next one the outer side, clear from 0.3 of the width inwards.
        QLinearGradient shade(0.0, 0.0, 0.0, H);
        shade.setColorAt(0.0, withAlpha(kBlack, 0.55));
        shade.setColorAt(0.35, withAlpha(kBlack, 0.12));
        shade.setColorAt(1.0, withAlpha(kBlack, 0.35));
        p.fillPath(outline, shade);
        QLinearGradient side(left ? 0.0 : W, 0.0, X(0.3), 0.0);
        side.setColorAt(0.0, withAlpha(kBlack, 0.45));
        side.setColorAt(1.0, withAlpha(kBlack, 0.0));
        p.fillPath(outline, side);

        const double a = 0.62 * H;
        QPainterPath tie(QPointF(E, a - 20.0));
        // The band reaches 0.112 of the width, slightly past the waist at 0.1, so it covers the
        // gathered edge.
        tie.quadTo(QPointF(X(0.06), a + 2.0), QPointF(X(0.112), a - 6.0));
        tie.lineTo(X(0.112), a + 18.0);
        tie.quadTo(QPointF(X(0.06), a + 28.0), QPointF(E, a + 6.0));
        tie.closeSubpath();
        QLinearGradient band(0.0, a - 20.0, 0.0, a + 28.0);
        band.setColorAt(0.0, mixColour(gold, kWhite, 0.25));
        band.setColorAt(1.0, mixColour(gold, kBlack, 0.35));
        p.fillPath(tie, band);

        // The tassel follows the tie so that it hangs over the band, and the round knob comes last
        // to hide the tip at T. drawEllipse would outline the knob with the current pen, hence
        // NoPen; fillPath uses no pen.
        const QPointF T(X(0.108), a + 8.0);
        QPainterPath tassel(T);
        tassel.lineTo(T + QPointF(-9.0, 56.0));
        tassel.lineTo(T + QPointF(9.0, 56.0));
        tassel.closeSubpath();
        p.fillPath(tassel, mixColour(gold, kBlack, 0.15));
        p.setPen(Qt::NoPen);
        p.setBrush(mixColour(gold, kWhite, 0.2));
        p.drawEllipse(T, 10.0, 10.0);
    }

    // The valance and its scalloped lower edge.
    const double hem = 0.105 * H;
    QPainterPath valance(QPointF(-10.0, -10.0));
    valance.lineTo(W + 10.0, -10.0);
    valance.lineTo(W + 10.0, hem);
    // Follows the same arcs as the valance but stays open, since only the lower rim gets the
    // glowing trim.
    QPainterPath edge(QPointF(W + 10.0, hem));
    // Each arc dips 26 pixels below hem, half the distance to its control point. The loop stops
    // once an arc has ended at -170 or less, so the line that closes the valance stays left of the
    // picture: at W = 1920 the last arc runs from -150 to -310.
    for (double x = W + 10.0; x > -170.0; x -= kScallop) {
        valance.quadTo(QPointF(x - 80.0, hem + 52.0), QPointF(x - kScallop, hem));
        edge.quadTo(QPointF(x - 80.0, hem + 52.0), QPointF(x - kScallop, hem));
    }
    valance.closeSubpath();
    p.fillPath(valance, foldBrush(curtain, 36));
    QLinearGradient valanceShade(0.0, 0.0, 0.0, hem + 40.0);
    valanceShade.setColorAt(0.0, withAlpha(kBlack, 0.5));
    valanceShade.setColorAt(1.0, withAlpha(kBlack, 0.1));
    p.fillPath(valance, valanceShade);
    drawGlowPath(canvas, edge.translated(0.0, -3.0), trim, 3, 0.7);
    drawVignette(canvas, 0.5);
}

// m runs evenly from about -0.48 to 0.48. It sets the offset for mainTrail, up to 135 pixels
// either way, and the factor 1 - |m|, which weakens the outermost trails to about half. Every
// third trail from i = 0 has setB, 10 of the 28.
QList<LightTrail> lightTrails(double w)
{
    QList<LightTrail> trails;
    for (int i = 0; i < 28; ++i) {
        const double m = (i + 0.5) / 28.0 - 0.5;
        trails << LightTrail{mainTrail(w, 1080.0, 280.0 * m),
                             (1.0 - std::abs(m)) * (0.2 + 0.65 * styleRandom(281, quint32(i))), i % 3 == 0};
    }
    return trails;
}

void paintLightTrails(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    fillLinear(canvas,
               {{0.0, mixColour(c.primaryDark, kBlack, 0.3)},
                {0.5, mixColour(c.primaryDark, c.primaryMid, 0.35)},
                {1.0, mixColour(c.primaryDark, kBlack, 0.5)}},
               0.0, H, W, 0.0);
    drawGlow(canvas, c.primaryMid, true, 0.55 * W, 0.55 * H, 0.55 * W, 0.35 * H, 0.3);

    QList<QPainterPath> pathsA, pathsB;
    QList<double> strengthsA, strengthsB;
    // Entry n of a path list belongs to entry n of its strength list, so both must be appended to
    // under the same condition.
    for (const LightTrail& trail : lightTrails(W)) {
        (trail.setB ? pathsB : pathsA) << trail.path;
        (trail.setB ? strengthsB : strengthsA) << trail.strength;
    }
    drawGlowPaths(canvas, pathsA, strengthsA, c.secondary, 1.6);
    drawGlowPaths(canvas, pathsB, strengthsB, mixColour(c.primaryMid, kWhite, 0.5), 1.2);
    const QPainterPath main = mainTrail(W, H, 0.0);
    drawGlowPath(canvas, main, kWhite, 3, 0.8);

    for (int n = 0; n < 18; ++n) {
        // pointAtPercent measures along the curve's length and accepts only 0 to 1. A random value
        // in that range gives 0.15 to 0.95, clear of both ends.
        const QPointF at = main.pointAtPercent(0.15 + 0.8 * styleRandom(282, quint32(n)))
            + QPointF(0.0, (styleRandom(283, quint32(n)) - 0.5) * 80.0);
        const double r = 8.0 + 14.0 * styleRandom(284, quint32(n));
        drawGlow(canvas, kWhite, true, at.x(), at.y(), r, r, 0.5);
    }
    const QPointF flare = main.pointAtPercent(0.62);
    drawGlow(canvas, mixColour(c.secondary, kWhite, 0.6), true, flare.x(), flare.y(), 300, 30, 0.45);
    drawGlow(canvas, kWhite, true, flare.x(), flare.y(), 42, 42, 0.6);
    drawVignette(canvas, 0.5);
}

// The sines make 0.9 and 2.3 turns across the width, so the wave does not visibly repeat. The
// result stays within 1080 * (0.55 - 0.2) and 1080 * (0.55 + 0.2), that is 378 to 810. w is a
// divisor and must not be zero.
double goldWave(double x, double w)
{
    const double phi = 2.0 * std::numbers::pi * x / w;
    return 1080.0 * (0.55 + 0.16 * std::sin(0.9 * phi + 0.4) + 0.04 * std::sin(2.3 * phi + 0.7));
}

int goldParticleCount(double w)
{
    return widthCount(w, 900, 360);
}

GoldParticle goldParticle(int k, double w)
{
    // Each particle owns six consecutive indices, so k = 2 uses 12 to 17. A seventh draw would
    // share a number with the next particle unless the factor 6 grows too.
    const auto r = [k](int j) { return styleRandom(291, quint32(6 * k + j)); };
    const double x = w * r(0);
    // A sum of two centred values falls near 0 more often than near its limits, which gathers the
    // particles around the wave. Distance also dims them: with r(4) = 1, alpha is 0.85 on the wave
    // and 0.55 at spread 0.5.
    const double spread = (r(1) - 0.5) + (r(2) - 0.5);
    // Squaring r(3) favours small radii: 0.5 gives 0.9 + 2.6 * 0.25 = 1.55.
    return GoldParticle{QPointF(x, goldWave(x, w) + 0.42 * 1080.0 * spread), 0.9 + 2.6 * r(3) * r(3),
                        clamp01(0.25 + 0.6 * r(4) * (1.0 - std::abs(spread))), r(5) > 0.8};
}

void paintGoldParticles(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    const QColor G = mixColour(kGold, c.secondary, 0.35);
    fillRadial(canvas,
               {{0.0, mixColour(c.primaryDark, c.primaryMid, 0.4)},
                {0.6, mixColour(c.primaryDark, kBlack, 0.2)},
                {1.0, mixColour(c.primaryDark, kBlack, 0.6)}},
               0.5 * W, 0.45 * H, 0.75 * std::max(W, H));

    QPainterPath wave;
    for (int i = 0; i <= 120; ++i) {
        // At W = 1920 the points run from -96 to 2016 in steps of 17.6, so the flat ends of the
        // broad pen stay outside the picture.
        const double x = -0.05 * W + 1.1 * W * i / 120.0;
        if (i == 0)
            wave.moveTo(x, goldWave(x, W));
        else
            wave.lineTo(x, goldWave(x, W));
    }
    {
        QuarterLayer glow(canvas, QuarterLayer::Additive);
        QPainter& g = glow.painter();
        g.setBrush(Qt::NoBrush);
        g.setPen(QPen(withAlpha(G, 0.3), 160.0, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
        g.drawPath(wave);
        glow.blur(60);
        glow.addTo(canvas);
    }

    // The particles add light, so their order does not change the sum: they
    // are drawn grouped by their gradient's stops, with the alpha taken to
    // the 8 bits of the picture, so that the painter builds the colour table
    // of each gradient once instead of once for every particle.
    struct Particle {
        GoldParticle particle;
        int alpha; // 0 .. 255
    };
    const int count = goldParticleCount(W);
    std::vector<Particle> particles;
    particles.reserve(size_t(count));
    for (int k = 0; k < count; ++k) {
        const GoldParticle particle = goldParticle(k, W);
        particles.push_back(Particle{particle, int(pixelChannel(particle.alpha))});
    }
    // Particles with equal keys have the same three gradient stops and differ only in centre and
    // radius.
    std::stable_sort(particles.begin(), particles.end(), [](const Particle& a, const Particle& b) {
        return std::pair(a.particle.bright, a.alpha) < std::pair(b.particle.bright, b.alpha);
    });
    QPainter& p = canvas.painter();
    // Without save and restore, Plus mode would stay set on the canvas painter for whatever is
    // drawn next.
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.setPen(Qt::NoPen);
    const QColor shines[2] = {mixColour(G, kWhite, 0.4), mixColour(mixColour(G, kWhite, 0.55), kWhite, 0.4)};
    for (const Particle& entry : particles) {
        const GoldParticle& particle = entry.particle;
        const QColor& shine = shines[particle.bright ? 1 : 0];
        const double alpha = entry.alpha / 255.0;
        QRadialGradient gradient(particle.centre, particle.radius);
        gradient.setColorAt(0.0, withAlpha(shine, alpha));
        gradient.setColorAt(0.5, withAlpha(shine, 0.8 * alpha));
        // The gradient ends fully transparent exactly on the rim of the circle, so a particle has
        // no hard edge.
        gradient.setColorAt(1.0, withAlpha(shine, 0.0));
        p.setBrush(gradient);
        p.drawEllipse(particle.centre, particle.radius, particle.radius);
    }
    p.restore();

    {
        QuarterLayer bokeh(canvas, QuarterLayer::Additive);
        QPainter& b = bokeh.painter();
        b.setPen(Qt::NoPen);
        for (int k = 0; k < 40; ++k) {
            const double x = W * styleRandom(292, quint32(3 * k));
            const double y = goldWave(x, W) + 0.7 * H * (styleRandom(292, quint32(3 * k + 1)) - 0.5);
            // Stream 293 keeps the radius apart from the opacity below, which takes the same index
            // from stream 292.
            const double radius = 14.0 + 26.0 * styleRandom(293, quint32(3 * k + 2));
            b.setBrush(withAlpha(G, 0.1 + 0.15 * styleRandom(292, quint32(3 * k + 2))));
            b.drawEllipse(QPointF(x, y), radius, radius);
        }
        bokeh.blur(6);
        bokeh.addTo(canvas);
    }

    for (int k = 0; k < 22; ++k) {
        const double x = W * styleRandom(294, quint32(3 * k));
        const double y = goldWave(x, W) + 0.3 * H * (styleRandom(294, quint32(3 * k + 1)) - 0.5);
        const double B = 10.0 + 18.0 * styleRandom(294, quint32(3 * k + 2));
        drawGlow(canvas, mixColour(G, kWhite, 0.3), true, x, y, 2.0 * B, 2.0 * B, 0.3);
        drawSparkle(canvas, QPointF(x, y), B, withAlpha(mixColour(G, kWhite, 0.7), 0.8));
    }
    drawVignette(canvas, 0.5);
}

} // namespace tolv::graphics
