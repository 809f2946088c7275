// studio.beams, news.glass and spotlight: stage light on a reflecting floor,
// slanted glass bands with a streak and a flare, one cone of light.
#include "graphics/painters.h"

#include <QLinearGradient>

#include <cmath>

namespace tolv::graphics {

namespace {

// The turn of news.glass: -8 degrees about the canvas centre.
QTransform glassTurn(double w, double h)
{
    // Qt applies the last call to a point first: the centre moves to the origin, the point turns,
    // and the centre moves back. A negative angle lifts the right side. At 1920 by 1080 the point
    // (1536, 756) lands near (1560, 674).
    return QTransform().translate(0.5 * w, 0.5 * h).rotate(-8.0).translate(-0.5 * w, -0.5 * h);
}

} // namespace

void paintStudioBeams(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    fillVertical(canvas,
                 {{0.0, mixColour(c.primaryDark, kBlack, 0.35)},
                  {0.48, mixColour(c.primaryDark, c.primaryMid, 0.42)},
                  {0.76, mixColour(c.primaryDark, c.primaryMid, 0.18)},
                  {1.0, mixColour(c.primaryDark, kBlack, 0.6)}});
    drawGlow(canvas, mixColour(c.primaryMid, kWhite, 0.12), true, 0.5 * W, 0.46 * H, 0.56 * W, 0.44 * H, 0.42);
    drawGlow(canvas, c.secondary, true, 0.5 * W, 0.66 * H, 0.3 * W, 0.13 * H, 0.16);

    // Beams, added up on a quarter layer.
    const QColor beam = mixColour(c.secondary, kWhite, 0.55);
    // Filled by the beam loop and read again for the lamp glows once the layer is on the canvas,
    // so its size must match the loop's bound.
    double sourceX[8];
    {
        QuarterLayer layer(canvas);
        QPainter& p = layer.painter();
        // Plus makes crossing beams, and the two passes of one beam, brighten each other where
        // they overlap.
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 8; ++i) {
            const double t = (i + 0.5) / 8.0;
            const QPointF S(W * (0.03 + 0.94 * t), -0.05 * H);
            sourceX[i] = S.x();
            const double m = 0.16 + 0.12 * styleRandom(11, quint32(i));
            // phi is the angle from straight down in radians, and positive leans right. The sign
            // alternates and flips in the right half, so from i = 0 the beams lean left, right,
            // left, right, right, left, right, left.
            double phi = (i % 2 == 1) ? m : -m;
            if (t >= 0.5)
                phi = -phi;
            const QPointF E(S.x() + 1.25 * H * std::sin(phi), S.y() + 1.25 * H * std::cos(phi));
            // Unit vector at right angles to the beam's direction (sin phi, cos phi), used to give
            // the beam its width.
            const QPointF n(std::cos(phi), -std::sin(phi));
            const double f = 0.8 + 0.4 * styleRandom(12, quint32(i));
            // a and b are half the beam's width in pixels at S and at E, k its opacity at the
            // source before f scales it. The wide faint pass surrounds the narrow strong one; with
            // f = 1 the opacities are 0.06 and 0.15.
            struct Pass {
                double a, b, k;
            };
            for (const Pass pass : {Pass{17, 170, 0.06}, Pass{6, 85, 0.15}}) {
                QLinearGradient gradient(S, E);
                gradient.setColorAt(0.0, withAlpha(beam, f * pass.k));
                gradient.setColorAt(0.4, withAlpha(beam, 0.5 * f * pass.k));
                gradient.setColorAt(0.8, withAlpha(beam, 0.12 * f * pass.k));
                gradient.setColorAt(1.0, withAlpha(beam, 0.0));
                p.setBrush(gradient);
                // The corners go round the outline, both at S and then both at E in reverse order.
                // Swapping the last two would make the sides cross into an hourglass.
                const QPointF quad[4] = {S + pass.a * n, S - pass.a * n, E - pass.b * n, E + pass.b * n};
                p.drawPolygon(quad, 4, Qt::OddEvenFill);
            }
        }
        layer.blur(9);
        layer.addTo(canvas);
    }

    // The beams start above the picture at -0.05 * H, but the glows sit on its top edge so that
    // their lower halves show.
    for (double x : sourceX)
        drawGlow(canvas, mixColour(c.secondary, kWhite, 0.7), true, x, 0.0, 80, 30, 0.5);

    // The shade starts at 0.76 * H, like the background stop and the thin line below, so the three
    // must move together. The floor glow comes after it and is not darkened by it.
    fillShade(canvas, 0.76 * H, H, 0.05, 0.5);
    QPainter& p = canvas.painter();
    drawGlow(canvas, mixColour(c.secondary, kWhite, 0.3), true, 0.5 * W, 0.85 * H, 0.42 * W, 0.07 * H, 0.22);
    {
        QLinearGradient line(0.0, 0.0, W, 0.0);
        line.setColorAt(0.0, withAlpha(kWhite, 0.0));
        line.setColorAt(0.5, withAlpha(mixColour(c.secondary, kWhite, 0.5), 0.25));
        line.setColorAt(1.0, withAlpha(kWhite, 0.0));
        p.fillRect(QRectF(0.0, 0.76 * H, W, 1.6), line);
    }
    drawVignette(canvas, 0.6);
}

void paintNewsGlass(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    fillLinear(canvas,
               {{0.0, mixColour(c.primaryDark, c.primaryMid, 0.45)},
                {0.55, c.primaryDark},
                {1.0, mixColour(c.primaryDark, kBlack, 0.45)}},
               0.0, 0.0, W, H);
    drawGlow(canvas, c.primaryMid, true, 0.26 * W, 0.4 * H, 0.52 * W, 0.58 * H, 0.5);
    drawGlow(canvas, c.secondaryMid, true, 0.86 * W, 0.74 * H, 0.34 * W, 0.34 * H, 0.18);

    const QTransform turn = glassTurn(W, H);
    QPainter& p = canvas.painter();
    p.save();
    // The flag true combines the turn with the transform the painter already has instead of
    // replacing it.
    p.setTransform(turn, true);
    struct Band {
        double top, height, alpha;
    };
    // Tops scale with the canvas height, while the heights are fixed in pixels. Each band starts
    // 0.2 * W left of the picture and is 1.4 * W long, so its ends stay out of view after the
    // turn.
    for (const Band band : {Band{0.20 * H, 130, 0.06}, Band{0.37 * H, 44, 0.09}, Band{0.47 * H, 190, 0.05},
                            Band{0.79 * H, 64, 0.07}, Band{0.90 * H, 22, 0.08}}) {
        // Both ends share one x, so the gradient runs straight down the band and turns with it.
        // For alpha 0.06 the opacity falls from 0.09 to 0.036 and 0.015.
        QLinearGradient gradient(-0.2 * W, band.top, -0.2 * W, band.top + band.height);
        gradient.setColorAt(0.0, withAlpha(kWhite, 1.5 * band.alpha));
        gradient.setColorAt(0.5, withAlpha(kWhite, 0.6 * band.alpha));
        gradient.setColorAt(1.0, withAlpha(kWhite, 0.25 * band.alpha));
        p.fillRect(QRectF(-0.2 * W, band.top, 1.4 * W, band.height), gradient);
        p.fillRect(QRectF(-0.2 * W, band.top, 1.4 * W, 1.5), withAlpha(kWhite, 0.22));
        p.fillRect(QRectF(-0.2 * W, band.top + band.height - 1.0, 1.4 * W, 1.0), withAlpha(kWhite, 0.08));
    }
    {
        QLinearGradient streak(-0.2 * W, 0.7 * H, 1.2 * W, 0.7 * H);
        streak.setColorAt(0.0, withAlpha(c.secondary, 0.0));
        streak.setColorAt(0.35, withAlpha(c.secondary, 0.25));
        // The strongest stop falls at -0.2 * W + 0.7 * 1.4 * W = 0.78 * W, close to the flare at
        // 0.8 * W.
        streak.setColorAt(0.7, withAlpha(c.secondary, 0.75));
        streak.setColorAt(1.0, withAlpha(c.secondary, 0.35));
        p.fillRect(QRectF(-0.2 * W, 0.7 * H, 1.4 * W, 30), streak);
    }
    p.restore();

    // The painter's turn is undone by now, so the glow line and the flare are given points mapped
    // through the same turn. This keeps them on the streak's upper edge.
    QPainterPath line(turn.map(QPointF(0.3 * W, 0.7 * H)));
    line.lineTo(turn.map(QPointF(1.15 * W, 0.7 * H)));
    drawGlowPath(canvas, line, mixColour(c.secondary, kWhite, 0.6), 2, 0.55);
    const QPointF flare = turn.map(QPointF(0.8 * W, 0.7 * H));
    drawGlow(canvas, mixColour(c.secondary, kWhite, 0.7), true, flare.x(), flare.y(), 260, 26, 0.45);
    drawGlow(canvas, kWhite, true, flare.x(), flare.y(), 46, 46, 0.6);
    drawVignette(canvas, 0.5);
}

void paintSpotlight(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    fillVertical(canvas,
                 {{0.0, mixColour(c.primaryDark, kBlack, 0.55)},
                  {0.6, mixColour(c.primaryDark, kBlack, 0.3)},
                  {1.0, mixColour(c.primaryDark, kBlack, 0.65)}});
    drawGlow(canvas, c.primaryMid, true, 0.5 * W, 0.42 * H, 0.42 * W, 0.46 * H, 0.28);
    {
        QuarterLayer layer(canvas);
        QPainter& p = layer.painter();
        p.setPen(Qt::NoPen);
        const QColor light = mixColour(c.primaryMid, kWhite, 0.55);
        // The gradient spans the same heights as the cone, so moving the cone means changing both.
        // The cone widens from 72 pixels above the picture to 0.44 * W at 0.82 * H.
        QLinearGradient gradient(0.5 * W, -0.18 * H, 0.5 * W, 0.82 * H);
        gradient.setColorAt(0.0, withAlpha(light, 0.34));
        gradient.setColorAt(0.6, withAlpha(light, 0.22));
        gradient.setColorAt(1.0, withAlpha(light, 0.15));
        p.setBrush(gradient);
        const QPointF cone[4]
            = {{0.5 * W - 36, -0.18 * H}, {0.5 * W + 36, -0.18 * H}, {0.72 * W, 0.82 * H}, {0.28 * W, 0.82 * H}};
        p.drawPolygon(cone, 4, Qt::OddEvenFill);
        layer.blur(34);
        layer.addTo(canvas);
    }
    // Two ellipses centred on the cone's foot form the pool of light. The outer one reaches 0.275
    // * W to each side, past the cone's 0.22 * W, and so covers the straight lower edge; the
    // smaller white one is its core.
    drawGlow(canvas, mixColour(c.secondary, kWhite, 0.55), true, 0.5 * W, 0.82 * H, 0.275 * W, 0.09 * H, 0.55);
    drawGlow(canvas, kWhite, true, 0.5 * W, 0.82 * H, 0.154 * W, 0.045 * H, 0.32);
    drawVignette(canvas, 0.8);
}

} // namespace tolv::graphics
