// award.glow, rays.above, glass.mosaic and calm.light: searchlights crossing
// above a three-step podium, soft rays falling from a point above the frame,
// an abstract stained-glass window (a Voronoi diagram of jittered seeds), and
// a quiet gradient with two faint light shafts.
#include "graphics/painters.h"

#include <QLinearGradient>
#include <QPainterPathStroker>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace tolv::graphics {

namespace {

const QColor kGold(0xF2C14E);

// The searchlights of award.glow.
struct Beam {
    double bottomX, topX; // fractions of W
    // Full widths in canvas units, unlike the positions above; paintAwardGlow puts half on each
    // side of the beam's axis.
    double bottomWidth, topWidth;
    double alpha;
};
// Each beam is followed by its mirror image (0.06 to 0.64, then 0.94 to 0.36), which makes them
// cross on the middle axis.
constexpr Beam kBeams[] = {
    {0.06, 0.64, 26, 230, 0.24},
    {0.94, 0.36, 26, 230, 0.24},
    {0.22, 0.74, 18, 150, 0.15},
    {0.78, 0.26, 18, 150, 0.15},
};

// The podium blocks, in drawing order: left edge 0.5W + offset * M.
struct Block {
    // Counted in block widths from the middle of the canvas; the height is in canvas units above
    // the floor.
    double offset;
    double height;
};
// The blocks touch without gaps: -1.5 to -0.5, 0.5 to 1.5 and, between them, -0.5 to 0.5. The
// tallest comes last so that its glowing edge lies over its neighbours.
constexpr Block kBlocks[] = {{-1.5, 92}, {0.5, 64}, {-0.5, 150}};

// glass.mosaic's cells are 120 units apart.
constexpr double kPane = 120.0;

// The part of a polygon on the side of the bisector between s and q that
// holds s: p with (p - m) . (q - s) <= 0, m the middle of s and q.
QList<QPointF> clipToSeed(const QList<QPointF>& polygon, const QPointF& s, const QPointF& q)
{
    const QPointF m = (s + q) / 2.0;
    const QPointF normal = q - s;
    const auto f = [&m, &normal](const QPointF& p) { return QPointF::dotProduct(p - m, normal); };
    QList<QPointF> kept;
    // Walks the edges from P to N, with the last corner wrapping round to the first. The kept
    // corners stay in their order, so the result can go straight into the next cut. An empty
    // polygon skips the loop and comes back empty.
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF& P = polygon[i];
        const QPointF& N = polygon[(i + 1) % polygon.size()];
        const double fP = f(P);
        const double fN = f(N);
        if (fP <= 0.0)
            kept << P;
        // The edge crosses the bisector only when its ends lie on different sides, so fP - fN
        // can't be zero here. With fP = -30 and fN = 10 the new corner lies 30 / 40, or three
        // quarters, of the way from P to N.
        if ((fP <= 0.0) != (fN <= 0.0))
            kept << P + (N - P) * (fP / (fP - fN));
    }
    return kept;
}

} // namespace

// The width of one block, so the whole podium is three times as wide. The cap takes effect from a
// canvas width of about 1909: 1920 gives 210, 1280 gives 140.8.
double awardPodiumWidth(double w)
{
    return std::min(0.11 * w, 210.0);
}

void paintAwardGlow(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    // Beams and blocks share this floor line, so the searchlights start at the level on which the
    // podium stands.
    const double floor = 0.97 * H;
    // The beams end above the frame, where their gradient has reached zero, so their upper ends
    // aren't seen.
    const double top = -0.1 * H;
    fillVertical(canvas,
                 {{0.0, mixColour(c.primaryDark, kBlack, 0.55)},
                  {0.7, mixColour(c.primaryDark, kBlack, 0.25)},
                  {1.0, mixColour(c.primaryDark, kBlack, 0.6)}});
    const QColor gold = mixColour(c.secondary, kGold, 0.35);
    const QColor light = mixColour(gold, kWhite, 0.2);
    drawGlow(canvas, c.primaryMid, true, 0.5 * W, 0.4 * H, 0.34 * W, 0.42 * H, 0.45);
    drawGlow(canvas, light, true, 0.5 * W, 0.36 * H, 0.16 * W, 0.22 * H, 0.35);

    {
        QuarterLayer searchlights(canvas, QuarterLayer::Additive);
        QPainter& p = searchlights.painter();
        p.setPen(Qt::NoPen);
        const QColor beam = mixColour(light, kWhite, 0.3);
        for (const Beam& b : kBeams) {
            const QPointF B(b.bottomX * W, floor);
            const QPointF T(b.topX * W, top);
            const QPointF d = T - B;
            // The lower limit of 1 keeps the division below from ever being by zero.
            const double length = std::max(std::hypot(d.x(), d.y()), 1.0);
            // A unit vector at right angles to the beam; it gives the beam's width the same
            // meaning at any slant.
            const QPointF n(d.y() / length, -d.x() / length);
            QLinearGradient gradient(B, T);
            gradient.setColorAt(0.0, withAlpha(beam, b.alpha));
            gradient.setColorAt(0.7, withAlpha(beam, 0.35 * b.alpha));
            gradient.setColorAt(1.0, withAlpha(beam, 0.0));
            p.setBrush(gradient);
            // The corners go round the outline: both at the bottom, then the top ones in the
            // opposite order. Swapping the last two would make the sides cross.
            const QPointF quad[4] = {B + n * b.bottomWidth / 2.0, B - n * b.bottomWidth / 2.0, T - n * b.topWidth / 2.0,
                                     T + n * b.topWidth / 2.0};
            p.drawPolygon(quad, 4, Qt::OddEvenFill);
        }
        searchlights.blur(16);
        searchlights.addTo(canvas);
    }

    const double M = awardPodiumWidth(W);
    for (const Block& block : kBlocks) {
        const double x = 0.5 * W + block.offset * M;
        const double blockTop = floor - block.height;
        QLinearGradient front(x, blockTop, x, floor);
        front.setColorAt(0.0, mixColour(c.primaryDark, c.primaryMid, 0.55));
        front.setColorAt(1.0, mixColour(c.primaryDark, kBlack, 0.5));
        QPainter& p = canvas.painter();
        p.fillRect(QRectF(x, blockTop, M, block.height), front);
        p.setPen(Qt::NoPen);
        p.setBrush(mixColour(c.primaryMid, light, 0.25));
        // The top face is drawn above the front, its back edge 18 units higher and 7.2 shorter at
        // each end, which gives the block depth. On a 1080 canvas the middle block's front starts
        // at 897.6 and its face reaches up to 879.6.
        const QPointF face[4]
            = {{x, blockTop}, {x + M, blockTop}, {x + M - 7.2, blockTop - 18.0}, {x + 7.2, blockTop - 18.0}};
        p.drawPolygon(face, 4, Qt::OddEvenFill);
        QPainterPath edge(QPointF(x, blockTop));
        edge.lineTo(x + M, blockTop);
        drawGlowPath(canvas, edge, light, 1.4, 0.6);
    }
    drawGlow(canvas, light, true, 0.5 * W, floor, 0.3 * W, 0.05 * H, 0.22);
    drawVignette(canvas, 0.55);
}

// Angles are around a quarter turn, which points straight down because y grows downwards. With i
// from 0 to 25 the rays spread about 0.65 radians to each side of it. They are 0.052 apart and
// shift by at most 0.02 either way, so they keep their order.
Ray raysAboveRay(int i)
{
    const quint32 n = quint32(i);
    return Ray{0.06 + 0.16 * styleRandom(303, n),
               std::numbers::pi / 2.0 + 1.35 * (i - 12.5) / 26.0 + 0.04 * (styleRandom(301, n) - 0.5),
               0.004 + 0.016 * styleRandom(302, n)};
}

void paintRaysAbove(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    // The apex lies above the frame, so the point where the rays meet is out of view and only
    // their widening parts are seen.
    const QPointF apex(0.46 * W, -0.32 * H);
    fillVertical(canvas,
                 {{0.0, mixColour(c.primaryMid, kWhite, 0.35)},
                  {0.38, mixColour(c.primaryMid, c.primaryDark, 0.25)},
                  {1.0, mixColour(c.primaryDark, c.primaryMid, 0.25)}});
    const QColor warm = mixColour(kWhite, kGold, 0.18);
    drawGlow(canvas, warm, true, 0.46 * W, 0.0, 0.6 * W, 0.45 * H, 0.42);

    {
        QuarterLayer rays(canvas, QuarterLayer::Additive);
        QPainter& p = rays.painter();
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 26; ++i) {
            const Ray ray = raysAboveRay(i);
            // The fade follows the canvas height and not the ray's length, so slanted and upright
            // rays vanish at the same level.
            QLinearGradient fall(0.0, 0.0, 0.0, H);
            fall.setColorAt(0.0, withAlpha(warm, ray.alpha));
            fall.setColorAt(0.6, withAlpha(warm, 0.3 * ray.alpha));
            fall.setColorAt(1.0, withAlpha(warm, 0.0));
            p.setBrush(fall);
            const double from = ray.direction - ray.halfOpening;
            const double to = ray.direction + ray.halfOpening;
            // The length of 1.9 H is enough for the outermost rays too: about 0.69 radians off the
            // vertical they still reach down to roughly 1.15 H, below the frame.
            const QPointF triangle[3] = {apex, apex + 1.9 * H * QPointF(std::cos(from), std::sin(from)),
                                         apex + 1.9 * H * QPointF(std::cos(to), std::sin(to))};
            p.drawPolygon(triangle, 3, Qt::OddEvenFill);
        }
        rays.blur(14);
        rays.addTo(canvas);
    }
    {
        QuarterLayer haze(canvas);
        QPainter& p = haze.painter();
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(mixColour(c.secondaryMid, kWhite, 0.4), 0.22));
        // The centre is just below the bottom edge, so only the upper part of the ellipse shows,
        // rising to 0.86 H before the blur.
        p.drawEllipse(QPointF(0.5 * W, 1.02 * H), 0.7 * W, 0.16 * H);
        haze.blur(50);
        haze.layOver(canvas);
    }
    drawVignette(canvas, 0.25);
}

// Width holds the columns and height the rows. The two extra ones put a border of seeds around the
// frame. A width of 1920 gives 18 by 11, or 198 seeds; the rows are always counted for a height of
// 1080.
QSize glassMosaicSeeds(double w)
{
    return QSize(int(std::ceil(w / kPane)) + 2, int(std::ceil(1080.0 / kPane)) + 2);
}

// A seed stays between 0.15 and 0.85 of its own grid square, so two in neighbouring squares are at
// least 36 units apart. Row 0 and column 0 lie outside the frame, from -102 to -18. The column
// count has to be the one from glassMosaicSeeds, as the numbering depends on it.
QPointF glassMosaicSeed(int row, int column, int columns)
{
    const quint32 n = quint32(row * columns + column);
    return QPointF((column - 1 + 0.15 + 0.7 * styleRandom(311, n)) * kPane,
                   (row - 1 + 0.15 + 0.7 * styleRandom(312, n)) * kPane);
}

int glassMosaicColour(int n)
{
    // The result runs from 0 to 7 and serves as an index into the eight glass colours of
    // paintGlassMosaic, so both have to change together.
    return int(styleRandom(313, quint32(n)) * 7.999);
}

namespace {

// The lead between glass.mosaic's panes: 6.5 units wide, round.
constexpr double kLeadWidth = 6.5;

// glass.mosaic's panes for one canvas width (the seeds, and so the cells,
// depend on nothing else): each cell with its seed, its number and the
// outline its lead stroke fills, the same outline the painter's own stroke
// of the cell makes.
struct MosaicPane {
    QPolygonF cell;
    QPointF seed;
    // The number of the seed in the grid, not the position in the list of panes: the two can
    // differ once a cell has been dropped. The pane's colour is looked up by it.
    int n = 0;
    QPainterPath lead;
};
struct MosaicGeometry {
    std::vector<MosaicPane> panes;
};

std::shared_ptr<const MosaicGeometry> computeMosaicGeometry(double W)
{
    auto geometry = std::make_shared<MosaicGeometry>();
    const QSize grid = glassMosaicSeeds(W);
    const int columns = grid.width();
    const int rows = grid.height();
    // All seeds are worked out first because the cells read their neighbours' seeds again and
    // again, up to 24 for one cell.
    std::vector<QPointF> seeds(size_t(rows) * size_t(columns));
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < columns; ++col)
            seeds[size_t(r) * size_t(columns) + size_t(col)] = glassMosaicSeed(r, col, columns);
    // Width, cap and join have to match the pen of the hairline branch in paintGlassMosaic, so
    // that both ways of drawing stand for the same lead.
    QPainterPathStroker stroker;
    stroker.setWidth(kLeadWidth);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    for (int r = 0; r < rows; ++r) {
        for (int col = 0; col < columns; ++col) {
            const int n = r * columns + col;
            const QPointF s = seeds[size_t(n)];
            // Each cell starts as a square of 480 units around its seed and is cut down by the
            // bisector towards every neighbour up to two rows and columns away. Seeds at the
            // border of the grid have fewer neighbours, so their cells may keep more of the
            // square.
            QList<QPointF> cell
                = {s + QPointF(-240, -240), s + QPointF(240, -240), s + QPointF(240, 240), s + QPointF(-240, 240)};
            for (int dr = -2; dr <= 2; ++dr) {
                for (int dc = -2; dc <= 2; ++dc) {
                    const int qr = r + dr;
                    const int qc = col + dc;
                    if ((dr == 0 && dc == 0) || qr < 0 || qr >= rows || qc < 0 || qc >= columns)
                        continue;
                    cell = clipToSeed(cell, s, seeds[size_t(qr) * size_t(columns) + size_t(qc)]);
                }
            }
            // Fewer than three corners enclose no area, so there is nothing to fill or to outline.
            if (cell.size() < 3)
                continue;
            MosaicPane pane;
            pane.cell = QPolygonF(cell);
            pane.seed = s;
            pane.n = n;
            QPainterPath outline;
            outline.addPolygon(pane.cell);
            // addPolygon leaves the outline open. Closing it gives the lead a proper join at the
            // first corner and draws the last side.
            outline.closeSubpath();
            pane.lead = stroker.createStroke(outline);
            geometry->panes.push_back(std::move(pane));
        }
    }
    return geometry;
}

// The panes of the last few widths painted, kept process-wide.
std::shared_ptr<const MosaicGeometry> mosaicGeometry(double W)
{
    // The width alone is the key and must match exactly. As with the wave ribbons, the store is
    // never deleted.
    static auto* const kept = new Kept<double, MosaicGeometry>(4);
    return kept->get(W, computeMosaicGeometry);
}

} // namespace

void paintGlassMosaic(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    const QColor lead = mixColour(c.primaryDark, kBlack, 0.75);
    // The lead colour goes under everything, so that it shows wherever no pane covers the canvas.
    canvas.painter().fillRect(QRectF(0.0, 0.0, W, H), lead);

    const std::shared_ptr<const MosaicGeometry> geometry = mosaicGeometry(W);
    // The order counts, because glassMosaicColour picks by position: rearranging the entries
    // recolours the whole window.
    const QColor glass[8] = {c.primaryMid,
                             mixColour(c.primaryMid, kWhite, 0.22),
                             c.secondaryMid,
                             mixColour(c.secondaryMid, kWhite, 0.18),
                             turnHue(c.primaryMid, 35.0 / 360.0),
                             turnHue(c.secondaryMid, -35.0 / 360.0),
                             mixColour(kGold, c.secondary, 0.3),
                             mixColour(c.primaryMid, kBlack, 0.15)};
    QPainter& p = canvas.painter();
    p.setPen(Qt::NoPen);
    for (const MosaicPane& pane : geometry->panes) {
        const QPointF s = pane.seed;
        // Distance from a light spot at the top middle, the same point at which the glow below is
        // centred. Sideways it is measured against the longer side of the canvas, downwards
        // against the height.
        const double dist = std::hypot((s.x() - 0.5 * W) / std::max(W, H) * 1.6, (s.y() - 0.16 * H) / H);
        // Brightness is 1.18 at the spot and reaches its lowest value at a distance of about 0.79.
        // A seed at the bottom middle has distance 0.84, which would give 0.30 and is raised to
        // 0.35.
        const double b = std::clamp(1.18 - 1.05 * dist, 0.35, 1.18);
        const QColor& base = glass[glassMosaicColour(pane.n)];
        // Above 1 the pane is mixed with white, at most 0.18 * 1.6 = 0.29 of it; below 1 it is
        // mixed with black by what is missing, up to 0.65.
        const QColor colour
            = b > 1.0 ? mixColour(base, kWhite, clamp01((b - 1.0) * 1.6)) : mixColour(base, kBlack, 1.0 - b);
        const QRectF bounds = pane.cell.boundingRect();
        QLinearGradient gradient(bounds.topLeft(), bounds.bottomRight());
        gradient.setColorAt(0.0, mixColour(colour, kWhite, 0.16));
        gradient.setColorAt(1.0, mixColour(colour, kBlack, 0.14));
        p.setBrush(gradient);
        p.drawPolygon(pane.cell, Qt::OddEvenFill);
    }

    // The glow comes before the lead, so it brightens the glass while the lead drawn over it stays
    // dark.
    drawGlow(canvas, mixColour(kWhite, kGold, 0.3), true, 0.5 * W, 0.16 * H, 0.45 * W, 0.55 * H, 0.22);
    QPainter& q = canvas.painter();
    q.save();
    // Has to stay empty until the restore: drawPolygon also fills with the current brush, which
    // would paint over the finished panes.
    q.setBrush(Qt::NoBrush);
    // The lead: each cell's round stroke. A pen wider than a pixel is
    // stroked into an outline and filled, so the kept outline is filled in
    // its place; a narrower one is drawn as a hairline, as the painter does.
    if (kLeadWidth * canvas.scale > 1.0) {
        const QBrush leadBrush(lead);
        for (const MosaicPane& pane : geometry->panes)
            q.fillPath(pane.lead, leadBrush);
    } else {
        q.setPen(QPen(lead, kLeadWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const MosaicPane& pane : geometry->panes)
            q.drawPolygon(pane.cell);
    }
    // A faint copy of each outline, shifted 1.5 units up and to the left. The shift is less than
    // half the lead's width of 6.5, so the line lies on the lead and gives it a lit edge.
    q.setPen(QPen(withAlpha(kWhite, 0.1), 1.0));
    for (const MosaicPane& pane : geometry->panes)
        q.drawPolygon(pane.cell.translated(-1.5, -1.5));
    q.restore();
    drawVignette(canvas, 0.55);
}

void paintCalmLight(Canvas& canvas, const StylePalette& c)
{
    const double W = canvas.width;
    const double H = canvas.height;
    fillVertical(canvas,
                 {{0.0, mixColour(c.primaryDark, c.primaryMid, 0.55)},
                  {0.42, mixColour(c.primaryMid, c.secondaryMid, 0.25)},
                  {1.0, c.primaryDark}});
    // Two wide, flat glows at 0.4 H, close to the gradient's middle stop at 0.42, form a bright
    // band like a horizon.
    drawGlow(canvas, mixColour(c.secondaryMid, kWhite, 0.45), true, 0.5 * W, 0.4 * H, 0.75 * W, 0.16 * H, 0.3);
    drawGlow(canvas, kWhite, true, 0.5 * W, 0.4 * H, 0.35 * W, 0.05 * H, 0.16);
    // Both shafts start above the frame, lean to the right and get narrower downwards: the first
    // goes from 0.18 W to 0.12 W, the second from 0.08 W to 0.06 W. They end at 0.9 H, the same
    // height that is passed to drawLightShafts, so change these values together.
    const QPolygonF one({{0.12 * W, -10.0}, {0.3 * W, -10.0}, {0.56 * W, 0.9 * H}, {0.44 * W, 0.9 * H}});
    const QPolygonF two({{0.52 * W, -10.0}, {0.6 * W, -10.0}, {0.86 * W, 0.9 * H}, {0.8 * W, 0.9 * H}});
    drawLightShafts(canvas, {one, two}, mixColour(c.secondaryMid, kWhite, 0.5), 0.16, 0.0, 0.9 * H, 70);
    fillShade(canvas, 0.6 * H, H, 0.0, 0.25);
    drawVignette(canvas, 0.3);
}

} // namespace tolv::graphics
