// stadium.lights, field.lines and led.board: floodlight masts in a night sky
// above a lit stand, a football pitch in perspective with mown stripes and
// its markings, and a scoreboard of LED dots written pixel by pixel.
#include "graphics/painters.h"

#include <QLinearGradient>

#include <cmath>
#include <numbers>
#include <vector>

namespace tolv::graphics {

namespace {

// The floodlight masts of stadium.lights, in drawing order.
struct Mast {
    double x, y; // the lamp head's centre as fractions of W and H
    double w, h; // the head's size
    double tilt; // degrees, clockwise on screen
    int columns, rows;
};
// Two mirrored pairs, the large outer masts and then the smaller inner ones. Opposite signs of the
// tilt keep each pair symmetrical.
constexpr Mast kMasts[] = {
    {0.12, 0.15, 230, 118, 6, 7, 4},
    {0.88, 0.15, 230, 118, -6, 7, 4},
    {0.34, 0.30, 118, 60, 3, 5, 3},
    {0.66, 0.30, 118, 60, -3, 5, 3},
};

// field.lines' projection: s = 0.58H and the horizon at 0.3H.
constexpr double kPitchScale = 0.58 * 1080.0;
constexpr double kHorizon = 0.3 * 1080.0;

// led.board's LEDs are 12 units apart, with lamps of radius 4.3.
constexpr double kLedPitch = 12.0;
constexpr double kLamp = 4.3;

// Pitch points of one marking: n points from (x0, y0) to (x1, y1), evenly.
QList<QPointF> pitchLine(double x0, double y0, double x1, double y1, int n = 25)
{
    // Straight lines are cut up as well because drawPitchPolyline() picks a stroke width per
    // piece, so a line can thin out with distance. n must be at least 2, as the steps divide by n
    // - 1.
    QList<QPointF> points;
    for (int k = 0; k < n; ++k)
        points << QPointF(x0 + (x1 - x0) * k / (n - 1), y0 + (y1 - y0) * k / (n - 1));
    return points;
}

// 65 points of the circle of radius 9.15 about (0, y) from angle a0 to a1.
QList<QPointF> pitchArc(double y, double a0, double a1)
{
    QList<QPointF> points;
    // Both ends are included, so a full turn comes back to its first point and the circle closes.
    for (int k = 0; k <= 64; ++k) {
        const double a = a0 + (a1 - a0) * k / 64.0;
        points << QPointF(9.15 * std::cos(a), y + 9.15 * std::sin(a));
    }
    return points;
}

} // namespace

int stadiumStandLights(double w)
{
    return widthCount(w, 260, 104);
}

// Each light takes three draws of its own, 3k to 3k + 2, and is fixed by its number and the width.
// Heights run from 0.76 of 1080 to the bottom, alpha from 0.15 to 0.55, and every ninth light is
// white.
StandLight stadiumStandLight(int k, double w)
{
    const auto r = [k](int j) { return styleRandom(321, quint32(3 * k + j)); };
    return StandLight{QPointF(w * r(1), 1080.0 * (0.76 + 0.24 * r(2))), 0.15 + 0.4 * r(0), k % 9 == 0};
}

void paintStadiumLights(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    // The point where the floodlight beams have faded to nothing, also the middle of the glow
    // above the stand.
    const QPointF K(0.5 * W, 0.84 * H);
    fillVertical(canvas,
                 {{0.0, mixColour(c.primaryDark, kBlack, 0.55)},
                  {0.6, mixColour(c.primaryDark, c.primaryMid, 0.3)},
                  {0.8, mixColour(c.primaryDark, c.primaryMid, 0.45)},
                  {1.0, mixColour(c.primaryDark, kBlack, 0.2)}});
    drawGlow(canvas, mixColour(c.secondaryMid, kWhite, 0.2), true, K.x(), K.y(), 0.65 * W, 0.18 * H, 0.35);

    QPainterPath rim(QPointF(-10.0, 0.8 * H));
    rim.quadTo(QPointF(0.5 * W, 0.7 * H), QPointF(W + 10.0, 0.8 * H));
    // Copied before it is closed, so that rim stays an open curve and can be traced with a glow
    // later. The curve gets half way to its control point and peaks at 0.75 H in the middle,
    // against 0.8 H at the sides.
    QPainterPath stand = rim;
    stand.lineTo(W + 10.0, H + 10.0);
    stand.lineTo(-10.0, H + 10.0);
    stand.closeSubpath();
    QLinearGradient seats(0.0, 0.74 * H, 0.0, H);
    seats.setColorAt(0.0, mixColour(c.primaryDark, kBlack, 0.45));
    seats.setColorAt(1.0, mixColour(c.primaryDark, kBlack, 0.75));
    QPainter& p = canvas.painter();
    p.fillPath(stand, seats);

    p.save();
    // Lights may lie as high as 0.76 H, above the rim near the sides. The clip keeps those out of
    // the sky.
    p.setClipPath(stand);
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.setPen(Qt::NoPen);
    const QColor tinted = mixColour(c.primaryMid, kWhite, 0.5);
    const int lights = stadiumStandLights(W);
    for (int k = 0; k < lights; ++k) {
        const StandLight light = stadiumStandLight(k, W);
        p.setBrush(withAlpha(light.white ? kWhite : tinted, light.alpha));
        p.drawEllipse(light.centre, 1.6, 1.6);
    }
    p.restore();
    drawGlowPath(canvas, rim, c.secondary, 1.2, 0.35);

    {
        // All beams share one layer, so they are blurred once. It is added before the masts are
        // drawn, which keeps the lamp heads crisp in front of the light.
        QuarterLayer beams(canvas, QuarterLayer::Additive);
        QPainter& b = beams.painter();
        b.setPen(Qt::NoPen);
        const QColor beam = mixColour(c.secondary, kWhite, 0.6);
        for (const Mast& mast : kMasts) {
            const QPointF P(mast.x * W, mast.y * H);
            QLinearGradient fall(P, K);
            fall.setColorAt(0.0, withAlpha(beam, 0.14));
            fall.setColorAt(1.0, withAlpha(beam, 0.0));
            b.setBrush(fall);
            // Each beam widens from the lamp head to the same stretch of ground, 0.3 W to 0.7 W.
            // The corners go round in order, so the sides do not cross.
            const QPointF quad[4] = {{P.x() - mast.w / 2.0, P.y()},
                                     {P.x() + mast.w / 2.0, P.y()},
                                     {0.7 * W, 0.84 * H},
                                     {0.3 * W, 0.84 * H}};
            b.drawPolygon(quad, 4, Qt::OddEvenFill);
        }
        beams.blur(24);
        beams.addTo(canvas);
    }

    for (const Mast& mast : kMasts) {
        const QPointF P(mast.x * W, mast.y * H);
        QPainter& q = canvas.painter();
        q.save();
        // The pole is drawn before the painter is moved and turned, so it stands upright under a
        // tilted head, and the head then covers its top.
        q.setPen(QPen(mixColour(c.primaryDark, kBlack, 0.4), 0.04 * mast.w));
        q.drawLine(QPointF(P.x(), P.y() + mast.h / 2.0), QPointF(P.x(), 0.79 * H));
        q.translate(P);
        q.rotate(mast.tilt);
        q.setPen(Qt::NoPen);
        q.setBrush(withAlpha(QColor(0x22262C), 0.9));
        q.drawRoundedRect(QRectF(-mast.w / 2.0, -mast.h / 2.0, mast.w, mast.h), 4, 4);
        q.setBrush(mixColour(kWhite, c.secondary, 0.15));
        const double cw = mast.w / mast.columns;
        const double ch = mast.h / mast.rows;
        // The smaller side of a cell sets the lamp size and keeps lamps apart both ways. A large
        // head has cells of 32.9 by 29.5 and so a radius of 10.
        const double r = 0.34 * std::min(cw, ch);
        for (int j = 0; j < mast.rows; ++j)
            for (int i = 0; i < mast.columns; ++i)
                q.drawEllipse(QPointF(-mast.w / 2.0 + (i + 0.5) * cw, -mast.h / 2.0 + (j + 0.5) * ch), r, r);
        q.restore();
        drawGlow(canvas, mixColour(c.secondary, kWhite, 0.6), true, P.x(), P.y(), 1.6 * mast.w, 1.6 * mast.h, 0.55);
        drawGlow(canvas, kWhite, true, P.x(), P.y(), 0.6 * mast.w, 0.6 * mast.h, 0.45);
        // A streak 2.4 heads wide and 6 units high. The glows come after restore() and are
        // therefore not tilted.
        drawGlow(canvas, kWhite, true, P.x(), P.y(), 2.4 * mast.w, 6, 0.35);
    }
    drawVignette(canvas, 0.5);
}

// Perspective from a point 18 units behind the near goal line and 23.6 above the ground: sizes
// shrink with 1 / (Y + 18), and Y towards infinity approaches the horizon. Y must be greater than
// -18. The far goal line, Y = 105, has a scale of 626.4 / 123 = 5.09 and lies at 324 + 120.2 =
// 444.2. The near one comes out at 1145, below a canvas 1080 high.
QPointF pitchPoint(double w, double X, double Y)
{
    return QPointF(0.5 * w + X * kPitchScale / (Y + 18.0), kHorizon + 23.6 * kPitchScale / (Y + 18.0));
}

double pitchLineWidth(double fromY, double toY)
{
    return std::clamp(0.12 * kPitchScale / ((fromY + toY) / 2.0 + 18.0), 0.9, 6.0);
}

// A pen has one width per stroke, so each piece is drawn by itself with a width for its depth.
// Round caps close the joints between pieces of different widths. Fewer than two points draw
// nothing.
void drawPitchPolyline(Canvas& canvas, const QColor& colour, const QList<QPointF>& points)
{
    QPainter& p = canvas.painter();
    p.save();
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        const QPointF& P = points[i];
        const QPointF& Q = points[i + 1];
        p.setPen(QPen(colour, pitchLineWidth(P.y(), Q.y()), Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        p.drawLine(pitchPoint(canvas.width, P.x(), P.y()), pitchPoint(canvas.width, Q.x(), Q.y()));
    }
    p.restore();
}

void paintFieldLines(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    const double s = kPitchScale;
    const double y0 = kHorizon;
    const auto proj = [W](double X, double Y) { return pitchPoint(W, X, Y); };
    fillVertical(canvas,
                 {{0.0, mixColour(c.primaryDark, kBlack, 0.5)},
                  {0.3, mixColour(c.primaryDark, c.primaryMid, 0.3)},
                  {1.0, c.primaryDark}});
    drawGlow(canvas, mixColour(c.secondaryMid, kWhite, 0.3), true, 0.5 * W, y0, 0.6 * W, 0.12 * H, 0.3);

    const QColor grass = mixColour(c.primaryMid, c.primaryDark, 0.15);
    const QColor dark = mixColour(grass, kBlack, 0.14);
    QPainter& p = canvas.painter();
    p.save();
    p.setPen(Qt::NoPen);
    // Stripes 5.25 deep put 20 on the pitch, with one before it and four beyond. Each reaches 0.02
    // into the next to hide the seam. The odd test compares with 0 since i starts at -1.
    for (int i = -1; i <= 23; ++i) {
        const double Ya = 5.25 * i;
        const double Yb = 5.25 * (i + 1) + 0.02;
        p.setBrush(i % 2 != 0 ? dark : grass);
        const QPointF stripe[4] = {proj(-48, Ya), proj(48, Ya), proj(48, Yb), proj(-48, Yb)};
        p.drawPolygon(stripe, 4, Qt::OddEvenFill);
    }
    p.setBrush(mixColour(grass, kBlack, 0.3));
    const QPointF far[4] = {proj(-48, 126), proj(48, 126), proj(48, 400), proj(-48, 400)};
    p.drawPolygon(far, 4, Qt::OddEvenFill);
    p.restore();

    // The mist ends at the screen height of depth 58, which is Y = 40, about 255 units under the
    // horizon. It goes over the grass but under the markings, which stay bright in the distance.
    const double haze = 23.6 * s / 58.0;
    QLinearGradient mist(0.0, y0, 0.0, y0 + haze);
    const QColor hazeColour = mixColour(c.primaryDark, kBlack, 0.2);
    mist.setColorAt(0.0, withAlpha(hazeColour, 0.85));
    mist.setColorAt(1.0, withAlpha(hazeColour, 0.0));
    p.fillRect(QRectF(0.0, y0, W, haze), mist);

    const QColor line = withAlpha(mixColour(kWhite, c.secondary, 0.12), 0.85);
    QList<QList<QPointF>> markings
        = {pitchLine(-34, 0, -34, 105), pitchLine(34, 0, 34, 105), pitchLine(-34, 105, 34, 105),
           pitchLine(-34, 52.5, 34, 52.5), pitchArc(52.5, 0.0, 2.0 * std::numbers::pi)};
    // Half the angle of the arc outside the penalty area. Its circle of radius 9.15 is centred 11
    // from the goal line and the area ends at 16.5, 5.5 further on, so the arc meets the edge at
    // acos(5.5 / 9.15), about 53 degrees to either side.
    const double half = std::acos(5.5 / 9.15);
    // One pass per end: O is the goal line and d the direction into the pitch. For the far end the
    // penalty area's edge is 105 - 16.5 = 88.5, and the arc turns to face the other way.
    for (const auto& [O, d] : {std::pair{0.0, 1.0}, std::pair{105.0, -1.0}}) {
        const double P = O + 16.5 * d;
        const double U = O + 5.5 * d;
        const double centre = d > 0 ? std::numbers::pi / 2.0 : -std::numbers::pi / 2.0;
        markings << pitchLine(-20.16, O, -20.16, P) << pitchLine(20.16, O, 20.16, P) << pitchLine(-20.16, P, 20.16, P)
                 << pitchLine(-9.16, O, -9.16, U) << pitchLine(9.16, O, 9.16, U) << pitchLine(-9.16, U, 9.16, U)
                 << pitchArc(O + 11.0 * d, centre - half, centre + half);
    }
    for (const QList<QPointF>& marking : std::as_const(markings))
        drawPitchPolyline(canvas, line, marking);

    // The far goal, at depth 105 + 18 = 123 as in pitchPoint(). It stands upright, so its height
    // is scaled by the same factor: half the width is 18.6 units, the height 12.4.
    const double post = 3.66 * s / 123.0;
    const double base = y0 + 23.6 * s / 123.0;
    const double bar = base - 2.44 * s / 123.0;
    QPainter& q = canvas.painter();
    q.save();
    q.setPen(QPen(withAlpha(kWhite, 0.9), std::max(0.12 * s / 123.0, 1.0)));
    q.drawLine(QPointF(0.5 * W - post, base), QPointF(0.5 * W - post, bar));
    q.drawLine(QPointF(0.5 * W + post, base), QPointF(0.5 * W + post, bar));
    q.drawLine(QPointF(0.5 * W - post, bar), QPointF(0.5 * W + post, bar));
    q.restore();

    const QColor flood = mixColour(c.secondary, kWhite, 0.6);
    drawGlow(canvas, flood, true, 0.08 * W, 0.18 * H, 120, 60, 0.4);
    drawGlow(canvas, flood, true, 0.92 * W, 0.18 * H, 120, 60, 0.4);
    drawVignette(canvas, 0.45);
}

// Rounded up so that a partly visible LED at the edge is counted. A width of 1920 gives 160 by 90.
QSize ledBoardGrid(double w)
{
    return QSize(int(std::ceil(w / kLedPitch)), int(std::ceil(1080.0 / kLedPitch)));
}

// End of a bar as a fraction of the panel's width, between 0.29 and 0.79 for random values from 0
// to 1. Bars start at 0.08, so they always have some length and stay within the panel.
double ledBarEnd(int panel, int bar)
{
    return 0.08 + 0.84 * (0.25 + 0.6 * styleRandom(331, quint32(7 * panel + bar)));
}

// How far single LEDs are resolved: 0 up to a scale of 0.2, 0.5 at 0.45 and 1 from 0.7 on.
double ledBoardFocus(double scale)
{
    return clamp01(2.0 * scale - 0.4);
}

void paintLedBoard(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    const QColor off = mixColour(mixColour(c.primaryDark, kBlack, 0.35), QColor(0x3A3F46), 0.5);
    const QColor left = mixColour(c.primaryMid, kWhite, 0.28);
    const QColor right = mixColour(c.secondaryMid, kWhite, 0.18);
    const QColor strip = mixColour(c.secondary, kWhite, 0.2);
    const QColor board = mixColour(c.primaryDark, kBlack, 0.8);

    // One value per LED.
    const QSize grid = ledBoardGrid(W);
    const int columns = grid.width();
    const int rows = grid.height();
    // Worked out once here, as the loop below needs them again for many LEDs.
    const double barEnds[2][3]
        = {{ledBarEnd(0, 0), ledBarEnd(0, 1), ledBarEnd(0, 2)}, {ledBarEnd(1, 0), ledBarEnd(1, 1), ledBarEnd(1, 2)}};
    std::vector<quint32> leds(size_t(rows) * size_t(columns));
    for (int t = 0; t < rows; ++t) {
        const double u = kLedPitch * (t + 0.5);
        const double v = (u - 0.22 * H) / (0.62 * H);
        for (int i = 0; i < columns; ++i) {
            const double x = kLedPitch * (i + 0.5);
            // A sheen in slanting waves, between 0.44 and 1.
            const double g = 0.72 + 0.28 * std::sin((0.8 * x - u) / 240.0);
            // An LED is dark unless an area below claims it, which also covers the margins and the
            // gap between the panels.
            const QColor* colour = &off;
            double level = 0.5;
            if (u >= 0.07 * H && u < 0.15 * H) {
                if (x >= 0.05 * W && x < 0.95 * W) {
                    colour = &strip;
                    level = 0.9 * g;
                }
            } else if (u >= 0.22 * H && u < 0.84 * H) {
                int panel = -1;
                double p = 0.0;
                if (x >= 0.05 * W && x < 0.48 * W) {
                    panel = 0;
                    p = (x - 0.05 * W) / (0.43 * W);
                } else if (x >= 0.52 * W && x < 0.95 * W) {
                    panel = 1;
                    p = (x - 0.52 * W) / (0.43 * W);
                }
                if (panel >= 0) {
                    colour = panel == 0 ? &left : &right;
                    // The frame is bright and the inside dim, 0.41 to 0.55. Later tests override
                    // this, so their order counts: first the white bars, then the bright field,
                    // which changes the level but keeps the panel's colour.
                    level = (p > 0.98 || p < 0.02 || v < 0.03 || v > 0.97) ? 0.95 : 0.3 + 0.25 * g;
                    if (p >= 0.08) {
                        const int bar = (v >= 0.56 && v < 0.62) ? 0
                            : (v >= 0.68 && v < 0.74)           ? 1
                            : (v >= 0.8 && v < 0.86)            ? 2
                                                                : -1;
                        if (bar >= 0 && p < barEnds[panel][bar]) {
                            colour = &kWhite;
                            level = 0.85;
                        }
                    }
                    if (v >= 0.1 && v < 0.44 && p >= 0.08 && p < 0.92)
                        level = 0.75 + 0.2 * g;
                }
            }
            // The level never exceeds 0.95, so a channel stays within its byte and the shifts
            // below can't spill into the next: 255 gives 242.
            const auto channel = [level](int value) { return quint32(value * level); };
            leds[size_t(t) * size_t(columns) + size_t(i)] = 0xFF000000u | (channel(colour->red()) << 16)
                | (channel(colour->green()) << 8) | channel(colour->blue());
        }
    }

    // Every pixel once, from its LED and its distance to the LED's centre.
    const double a = 0.6 / canvas.scale;
    const double kf = ledBoardFocus(canvas.scale);
    // Share of a cell that its lamp covers, pi * 4.3 * 4.3 / 144 = 0.40.
    const double mean = std::numbers::pi * kLamp * kLamp / (kLedPitch * kLedPitch);
    const double boardChannels[3] = {board.redF(), board.greenF(), board.blueF()};
    // The LED column of each pixel, taken at the pixel's centre, so the division isn't repeated on
    // every row. At a scale of 0.5 pixel 23 lies at 47 units and belongs to column 3.
    std::vector<int> pixelColumns(static_cast<size_t>(canvas.image.width()));
    for (size_t x = 0; x < pixelColumns.size(); ++x)
        pixelColumns[x] = std::clamp(int((x + 0.5) / canvas.scale / kLedPitch), 0, columns - 1);
    writePixels(canvas, [&](double py) {
        const int t = std::clamp(int(py / kLedPitch), 0, rows - 1);
        const double dy = py - kLedPitch * (t + 0.5);
        const quint32* ledRow = leds.data() + size_t(t) * size_t(columns);
        // dy and ledRow must be captured by value: they are locals of the outer lambda, which has
        // returned by the time this one runs. The rest belongs to paintLedBoard() and outlives
        // both.
        return [&, dy, ledRow](int x, double px) {
            const int i = pixelColumns[size_t(x)];
            const double dx = px - kLedPitch * (i + 0.5);
            const double d = std::sqrt(dx * dx + dy * dy);
            // Smooth step across the edge: fully lit inside the lamp, one half at radius 4.3 and
            // dark outside.
            const double e = clamp01((d - (kLamp - a)) / (2.0 * a));
            const double cover = 1.0 - e * e * (3.0 - 2.0 * e);
            // At small scales the lamps are finer than the pixels and would give moiré patterns.
            // The coverage then moves to its mean, a flat tone of about the same brightness, and
            // at full focus it is used as it is.
            const double E = mean + kf * (cover - mean);
            const quint32 led = ledRow[i];
            const auto mixed = [E](double b, quint32 l) { return b + (l / 255.0 - b) * E; };
            return opaquePixel(mixed(boardChannels[0], (led >> 16) & 0xFF), mixed(boardChannels[1], (led >> 8) & 0xFF),
                               mixed(boardChannels[2], led & 0xFF));
        };
    });

    {
        // The rectangles repeat the fractions of the strip and panels in the LED loop, 0.07 to
        // 0.15 and 0.22 to 0.84 of the height, and have to follow them. The glow comes after
        // writePixels(), which sets opaque pixels and would wipe it out.
        QuarterLayer glow(canvas, QuarterLayer::Additive);
        QPainter& p = glow.painter();
        p.fillRect(QRectF(0.05 * W, 0.07 * H, 0.9 * W, 0.08 * H), withAlpha(strip, 0.5));
        p.fillRect(QRectF(0.05 * W, 0.22 * H, 0.43 * W, 0.62 * H), withAlpha(left, 0.35));
        p.fillRect(QRectF(0.52 * W, 0.22 * H, 0.43 * W, 0.62 * H), withAlpha(right, 0.35));
        glow.blur(14);
        glow.addTo(canvas, 0.55);
    }
    drawVignette(canvas, 0.35);
}

} // namespace tolv::graphics
