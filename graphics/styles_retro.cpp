// retro.stripes, comic.burst and geo.tiles: a striped sun over a band of
// colour stripes sweeping along a curve, a jagged comic explosion over
// halftone dots and focus lines, and a grid of square tiles with one
// geometric motif each.
#include "graphics/painters.h"

#include <QLinearGradient>

#include <cmath>
#include <numbers>

namespace tolv::graphics {

namespace {

// The constructor from an RGB number ignores the alpha bits, so this colour is opaque although
// they are zero.
const QColor kOrange(0xF28C28);

// 135 units, an eighth of the 1080 height, so that paintGeoTiles() fills it with exactly eight
// rows.
constexpr double kTile = 1080.0 / 8.0;

// Shifts each sample along its own normal, which keeps the distance to the curve even through the
// bends. With the normals made in paintRetroStripes() a positive offset lies above a curve that
// runs to the right. The normals must have length 1 for the offset to be in canvas units.
QPolygonF offsetLine(const QList<CurveSample>& samples, double offset)
{
    QPolygonF line;
    for (const CurveSample& sample : samples)
        line << sample.point + offset * sample.normal;
    return line;
}

} // namespace

// Outline of the band between two offsets: forwards along a, then backwards along b. Without the
// reversal the two ends would be joined crosswise and the band would twist into a bow tie. The 181
// samples of the stripes give 362 points. The offsets may come in either order, and no samples
// give an empty outline.
QList<QPointF> bandPolygon(const QList<CurveSample>& samples, double a, double b)
{
    QList<QPointF> polygon = offsetLine(samples, a);
    for (qsizetype i = samples.size() - 1; i >= 0; --i)
        polygon << samples[i].point + b * samples[i].normal;
    return polygon;
}

// A star of 28 corners in which even ones are tips and odd ones notches, starting 0.06 radians
// past straight up. Each distance is scaled by 0.82 to 1.12 for a random value from 0 to 1: a tip
// radius of 350 becomes 287 to 392, a notch radius of 245 becomes 201 to 274. Tips thus remain
// outside the notches. The same seed gives the same star.
QList<QPointF> burstPolygon(const QPointF& centre, quint32 seed, double evenRadius, double oddRadius)
{
    QList<QPointF> points;
    for (int i = 0; i < 28; ++i) {
        const double angle = i * std::numbers::pi / 14.0 - std::numbers::pi / 2.0 + 0.06;
        const double distance = (i % 2 == 0 ? evenRadius : oddRadius) * (0.82 + 0.3 * styleRandom(seed, quint32(i)));
        // The factor 1.25 stretches the star sideways alone, so a tip at distance 392 can reach
        // 490 units to the side.
        points << QPointF(centre.x() + 1.25 * std::cos(angle) * distance, centre.y() + std::sin(angle) * distance);
    }
    return points;
}

// The radius grows with the width up to 950 units, where 0.2 * w meets the cap of 190, and stays
// there on wider canvases.
double retroSunRadius(double w)
{
    return std::min(0.2 * w, 190.0);
}

void paintRetroStripes(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    fillVertical(canvas,
                 {{0.0, mixColour(c.primaryDark, c.primaryMid, 0.55)}, {1.0, mixColour(c.primaryDark, kBlack, 0.3)}});

    // The sun with six slots cut across its lower half.
    const double h = retroSunRadius(W);
    const QPointF sunCentre(0.72 * W, 0.34 * H);
    QPainterPath sun;
    sun.addEllipse(sunCentre, h, h);
    QPainterPath cuts;
    // Slots start at these fractions of the radius below the centre and grow from 5 to 22.5 units
    // in height. At a radius of 190 the last one covers 167.2 to 189.7 and so ends just inside the
    // rim. They are 2 units wider than the sun on either side, so no sliver is left at its edge.
    const double fractions[6] = {0.08, 0.24, 0.4, 0.56, 0.72, 0.88};
    for (int i = 0; i < 6; ++i)
        cuts.addRect(QRectF(sunCentre.x() - h - 2.0, sunCentre.y() + h * fractions[i], 2.0 * h + 4.0, 5.0 + 3.5 * i));
    QLinearGradient sunFill(0.0, sunCentre.y() - h, 0.0, sunCentre.y() + h);
    sunFill.setColorAt(0.0, mixColour(c.secondary, kWhite, 0.35));
    sunFill.setColorAt(1.0, mixColour(c.secondary, kOrange, 0.6));
    // The slots are taken out of the shape and not painted over, which lets the background
    // gradient show through them unbroken.
    canvas.painter().fillPath(sun.subtracted(cuts), sunFill);
    drawGlow(canvas, mixColour(c.secondary, kOrange, 0.3), true, sunCentre.x(), sunCentre.y(), 1.8 * h, 1.8 * h, 0.18);

    // The curve the stripes follow, sampled with its normals.
    QPainterPath curve(QPointF(-0.08 * W, 1.04 * H));
    curve.cubicTo(QPointF(0.3 * W, 0.62 * H), QPointF(0.52 * W, 0.88 * H), QPointF(1.08 * W, 0.4 * H));
    QList<CurveSample> samples;
    for (int i = 0; i <= 180; ++i) {
        const double percent = i / 180.0;
        const double angle = curve.angleAtPercent(percent) * std::numbers::pi / 180.0;
        // angleAtPercent() counts counterclockwise while y grows downwards, so the direction of
        // travel is (cos, -sin) and this is the unit normal on its left. For a level run to the
        // right, angle 0, it is (0, -1), straight up.
        samples << CurveSample{curve.pointAtPercent(percent), QPointF(-std::sin(angle), -std::cos(angle))};
    }

    {
        // The blurred shadow has to be laid down before the stripes. Its band from -80 to 120 is
        // as wide as theirs, from -100 to 100, but 20 units further along the normal, so it shows
        // beyond their upper edge.
        QuarterLayer shadow(canvas);
        QPainter& s = shadow.painter();
        s.setPen(Qt::NoPen);
        s.setBrush(withAlpha(kBlack, 0.38));
        s.drawPolygon(QPolygonF(bandPolygon(samples, -80, 120)), Qt::OddEvenFill);
        shadow.blur(30);
        shadow.layOver(canvas);
    }

    QPainter& p = canvas.painter();
    p.setPen(Qt::NoPen);
    // Widest first: every band starts at -100 and the next, 40 units narrower, covers all but a
    // strip of the one before. The first colour remains visible from 60 to 100, the second from 20
    // to 60 and the last from -100 to -60. Overlapping them leaves no hairline between neighbours,
    // but the order must stay descending.
    const std::pair<double, QColor> stripes[] = {{100, mixColour(c.primaryMid, kWhite, 0.12)},
                                                 {60, mixColour(c.primaryMid, kOrange, 0.35)},
                                                 {20, mixColour(c.secondary, kOrange, 0.55)},
                                                 {-20, c.secondary},
                                                 {-60, mixColour(c.secondary, kWhite, 0.28)}};
    for (const auto& [b, colour] : stripes) {
        p.setBrush(colour);
        p.drawPolygon(QPolygonF(bandPolygon(samples, -100, b)), Qt::OddEvenFill);
    }
    // Two thin lines beside the stripes. At 3 units wide the nearer covers 110.5 to 113.5, clear
    // of the stripes' edge at 100.
    for (const auto& [offset, colour] : {std::pair{112.0, mixColour(c.secondary, kWhite, 0.28)},
                                         std::pair{122.0, mixColour(c.secondary, kOrange, 0.55)}}) {
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colour, 3.0));
        p.drawPolyline(offsetLine(samples, offset));
        p.restore();
    }
    drawVignette(canvas, 0.3);
}

void paintComicBurst(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    const QPointF centre(0.5 * W, 0.5 * H);
    const double cx = centre.x();
    const double cy = centre.y();
    // The canvas diagonal, twice the distance from the centre to a corner, so focus lines drawn
    // this long end outside the canvas in every direction.
    const double e = std::hypot(W, H);
    fillRadial(canvas, {{0.0, mixColour(c.primaryMid, kWhite, 0.22)}, {0.5, c.primaryMid}, {1.0, c.primaryDark}}, cx,
               cy, 0.6 * e);

    QPainter& p = canvas.painter();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(mixColour(c.primaryDark, kBlack, 0.3), 0.55));
    for (int r = 0; 22.0 * r < H + 22.0; ++r) {
        const double y = 22.0 * r;
        for (int k = 0; 22.0 * k < W + 22.0; ++k) {
            const double x = 22.0 * k + (r % 2 == 1 ? 11.0 : 0.0);
            // Distance is measured in half widths and half heights, so the dots follow an ellipse
            // fitted to the canvas. They start at 0.4 and reach full size at 1.3: the middle of a
            // side, at 1.0, gets 11 * 0.67 = 7.3, while the corners at 1.41 are clamped to 11,
            // where dots in a row touch.
            const double radius = 11.0 * clamp01((std::hypot((x - cx) / cx, (y - cy) / cy) - 0.4) / 0.9);
            if (radius > 0.5)
                p.drawEllipse(QPointF(x, y), radius, radius);
        }
    }
    p.restore();

    p.save();
    p.setPen(Qt::NoPen);
    // Each line is a thin triangle with its point towards the centre. It has a slot of 5 degrees
    // and moves within the first half of it, so the lines vary but keep their order. Alpha, width,
    // angle and inner distance use separate seeds, and one can be changed without disturbing the
    // others.
    for (int i = 0; i < 72; ++i) {
        p.setBrush(withAlpha(kWhite, 0.1 + 0.14 * styleRandom(264, quint32(i))));
        const double b = 0.004 + 0.01 * styleRandom(262, quint32(i));
        const double d = (i + 0.5 * styleRandom(261, quint32(i))) * 2.0 * std::numbers::pi / 72.0;
        // Points start 300 to 540 units out. Those that begin under the burst are covered, as it
        // is painted afterwards.
        const double j = 300.0 + 240.0 * styleRandom(263, quint32(i));
        const QPointF line[3]
            = {centre + j * QPointF(std::cos(d), std::sin(d)), centre + e * QPointF(std::cos(d - b), std::sin(d - b)),
               centre + e * QPointF(std::cos(d + b), std::sin(d + b))};
        p.drawPolygon(line, 3, Qt::OddEvenFill);
    }
    p.restore();

    const QPolygonF outer(burstPolygon(centre, 265, 350, 245));
    // The inner star has its corners at the same angles as the outer one. Its largest notch, 170 *
    // 1.12 = 190, stays within the outer star's smallest, 245 * 0.82 = 201, and its tips of at
    // most 269 within 287, so the outlines do not cross.
    const QPolygonF inner(burstPolygon(centre, 266, 240, 170));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(kBlack, 0.35));
    p.drawPolygon(outer.translated(14.0, 18.0));
    QLinearGradient body(cx, cy - 350.0, cx, cy + 350.0);
    body.setColorAt(0.0, mixColour(c.secondary, kWhite, 0.12));
    body.setColorAt(1.0, mixColour(c.secondary, kBlack, 0.12));
    p.setBrush(body);
    p.setPen(QPen(mixColour(c.primaryDark, kBlack, 0.65), 9.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawPolygon(outer);
    p.setPen(Qt::NoPen);
    p.setBrush(mixColour(c.secondary, kWhite, 0.45));
    p.drawPolygon(inner);
    QPainterPath clip;
    clip.addPolygon(inner);
    // addPolygon() leaves the subpath open, so it is closed here before it becomes the clip. The
    // clip holds the highlight dots inside the inner star until restore() lifts it ahead of the
    // vignette.
    clip.closeSubpath();
    p.setClipPath(clip);
    p.setBrush(withAlpha(kWhite, 0.28));
    for (int row = 0; cy - 260.0 + 14.0 * row < cy + 40.0; ++row) {
        const double y = cy - 260.0 + 14.0 * row;
        // Rows above the centre give negative numbers, and -17 % 2 is -1, which is why the
        // remainder is compared with 0.
        const bool shifted = int(std::trunc((y - cy) / 14.0)) % 2 != 0;
        for (int k = 0; cx - 320.0 + (shifted ? 7.0 : 0.0) + 14.0 * k < cx + 60.0; ++k)
            p.drawEllipse(QPointF(cx - 320.0 + (shifted ? 7.0 : 0.0) + 14.0 * k, y), 3.0, 3.0);
    }
    p.restore();
    drawVignette(canvas, 0.3);
}

// Enough whole tiles to cover the width, centred. The left edge is zero or negative: 1920 units
// need ceil(14.2) = 15 tiles, 2025 units in all, which start at -52.5 and are cut equally on both
// sides.
TileColumns geoTileColumns(double w)
{
    const int count = int(std::ceil(w / kTile));
    return TileColumns{count, (w - count * kTile) / 2.0};
}

GeoTile geoTile(int column, int row)
{
    // The number is unique as long as a row has no more than 97 columns. Each tile owns five
    // consecutive random indices, of which four are used.
    const quint32 z = quint32(column + 97 * row);
    // Ranges stop just short of a whole number, so that even a random value of 1 gives the last
    // valid index: 7.999 yields 0 to 7.
    const auto draw = [z](quint32 k, double range) { return int(std::floor(range * styleRandom(271, 5 * z + k))); };
    GeoTile tile{draw(0, 7.999), draw(1, 7.999), draw(2, 6.999), draw(3, 3.999)};
    // A motif in its background's colour would be invisible. A step of 3 around the eight colours
    // can't land on the same one: 6 becomes 9 % 8 = 1.
    if (tile.motif == tile.background)
        tile.motif = (tile.background + 3) % 8;
    return tile;
}

void paintGeoTiles(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    const double s = kTile;
    // geoTile() draws indices from 0 to 7 for this table, so its length and the ranges there must
    // agree.
    const QColor colours[8] = {c.primaryDark,
                               c.primaryMid,
                               mixColour(c.primaryMid, kWhite, 0.32),
                               c.secondary,
                               mixColour(c.secondary, kWhite, 0.35),
                               turnHue(mixColour(c.primaryMid, kWhite, 0.1), 0.125),
                               turnHue(mixColour(c.secondary, kWhite, 0.05), -1.0 / 9.0),
                               QColor(0xF4F1EA)};
    const TileColumns columns = geoTileColumns(W);
    // Backgrounds reach 0.8 of a pixel over their right and lower neighbours, which hides
    // hairlines where tile edges fall between pixels. The neighbours are painted later and cover
    // the excess.
    const double seam = 0.8 / canvas.scale;
    QPainter& p = canvas.painter();
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 8; ++row) {
        for (int k = 0; k < columns.count; ++k) {
            const GeoTile tile = geoTile(k, row);
            const double x = columns.left + k * s;
            const double y = row * s;
            p.fillRect(QRectF(x, y, s + seam, s + seam), colours[tile.background]);

            p.save();
            // Turns the tile about its centre, then puts the origin back in its corner, so the
            // motifs below can be drawn upright in a square from 0 to s.
            p.translate(x + s / 2.0, y + s / 2.0);
            p.rotate(90.0 * tile.turns);
            p.translate(-s / 2.0, -s / 2.0);
            // Quarter turns map the square onto itself, so this clip always matches the tile. The
            // first two motifs and the last rely on it: they draw whole circles centred on a
            // corner or an edge, and the clip leaves a quarter or a half.
            p.setClipRect(QRectF(0.0, 0.0, s, s));
            const QColor& motif = colours[tile.motif];
            p.setBrush(motif);
            switch (tile.kind) {
            case 0:
                p.drawEllipse(QPointF(0.0, 0.0), s, s);
                break;
            case 1:
                p.drawEllipse(QPointF(s / 2.0, s), s / 2.0, s / 2.0);
                break;
            case 2: {
                const QPointF triangle[3] = {{0.0, 0.0}, {s, 0.0}, {0.0, s}};
                p.drawPolygon(triangle, 3);
                break;
            }
            case 3:
                p.drawEllipse(QPointF(s / 2.0, s / 2.0), 0.32 * s, 0.32 * s);
                break;
            case 4:
                // Bars of 0.14 with gaps of 0.13 between them end at 0.84, which leaves the same
                // margin of 0.16 at both ends.
                for (double top : {0.16, 0.43, 0.7})
                    p.drawRect(QRectF(0.0, top * s, s, 0.14 * s));
                break;
            case 5:
                p.setBrush(Qt::NoBrush);
                // The stroke is centred on the radius, so the ring covers 0.24 to 0.36 of the
                // tile's side. The restore() below brings back the empty pen that the other motifs
                // count on.
                p.setPen(QPen(motif, 0.12 * s));
                p.drawEllipse(QPointF(s / 2.0, s / 2.0), 0.3 * s, 0.3 * s);
                break;
            default:
                p.drawEllipse(QPointF(0.0, 0.0), s / 2.0, s / 2.0);
                p.drawEllipse(QPointF(s, s), s / 2.0, s / 2.0);
                break;
            }
            p.restore();
        }
    }
    drawGlow(canvas, kWhite, true, 0.2 * W, 0.1 * H, 0.6 * W, 0.5 * H, 0.06);
    drawVignette(canvas, 0.3);
}

} // namespace tolv::graphics
