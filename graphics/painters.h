#pragma once
// The style painters, one per catalogue key: paint<Key in camel case>. Each
// paints the whole canvas in canvas units with the toolkit and keeps nothing
// between calls.
//
// Threads: any thread; each call paints only its own canvas.

#include "graphics/toolkit.h"

#include <QBrush>
#include <QPointF>
#include <QRectF>
#include <QSize>

namespace tolv::graphics {

// Stage lights and the fallback of every key without a painter.
void paintStudioBeams(Canvas& canvas, const StylePalette& palette);
void paintNewsGlass(Canvas& canvas, const StylePalette& palette);
void paintSpotlight(Canvas& canvas, const StylePalette& palette);

// Calm studio gradients.
void paintLowerDark(Canvas& canvas, const StylePalette& palette);
void paintBokeh(Canvas& canvas, const StylePalette& palette);
void paintAurora(Canvas& canvas, const StylePalette& palette);

// Maps, grids and rings.
void paintWorldDots(Canvas& canvas, const StylePalette& palette);
void paintGridFloor(Canvas& canvas, const StylePalette& palette);
void paintHexMesh(Canvas& canvas, const StylePalette& palette);
void paintRings(Canvas& canvas, const StylePalette& palette);

// Flowing lines, triangle facets and a two-tone split.
void paintWaveLines(Canvas& canvas, const StylePalette& palette);
void paintLowPoly(Canvas& canvas, const StylePalette& palette);
void paintSplitTalk(Canvas& canvas, const StylePalette& palette);

// Empty result boards.
void paintBoardElection(Canvas& canvas, const StylePalette& palette);
void paintBoardSports(Canvas& canvas, const StylePalette& palette);
void paintBoardWeather(Canvas& canvas, const StylePalette& palette);

// Diagonal bands, a dot screen, paper and woven cloth.
void paintDiagonalStripes(Canvas& canvas, const StylePalette& palette);
void paintHalftone(Canvas& canvas, const StylePalette& palette);
void paintPaper(Canvas& canvas, const StylePalette& palette);
void paintFabric(Canvas& canvas, const StylePalette& palette);

// Confetti, light rays and a newsroom out of focus.
void paintConfetti(Canvas& canvas, const StylePalette& palette);
void paintSunburst(Canvas& canvas, const StylePalette& palette);
void paintNewsroomDepth(Canvas& canvas, const StylePalette& palette);

// A night skyline, a chart, a wire globe and a contour map.
void paintCitySkyline(Canvas& canvas, const StylePalette& palette);
void paintDataChart(Canvas& canvas, const StylePalette& palette);
void paintGlobeWire(Canvas& canvas, const StylePalette& palette);
void paintMapContour(Canvas& canvas, const StylePalette& palette);

// Ticker bands, pulsing rings and soft blobs.
void paintTickerBand(Canvas& canvas, const StylePalette& palette);
void paintBreakingPulse(Canvas& canvas, const StylePalette& palette);
void paintSoftBlobs(Canvas& canvas, const StylePalette& palette);

// A striped sun, a comic burst and geometric tiles.
void paintRetroStripes(Canvas& canvas, const StylePalette& palette);
void paintComicBurst(Canvas& canvas, const StylePalette& palette);
void paintGeoTiles(Canvas& canvas, const StylePalette& palette);

// A curtained stage, light trails and gold particles.
void paintStageCurtain(Canvas& canvas, const StylePalette& palette);
void paintLightTrails(Canvas& canvas, const StylePalette& palette);
void paintGoldParticles(Canvas& canvas, const StylePalette& palette);

// --- drawing steps the painters share with their callers --------------------

// A four-pointed sparkle added to the canvas (plus blending, no outline): two
// thin diamonds filled with colour, reaching size each way and 0.12 size wide.
void drawSparkle(Canvas& canvas, const QPointF& centre, double size, const QColor& colour);

// One ribbon of wave.lines: `lines` (at least 2) fine sine lines about base
// y, drawn with the painter in its current state.
void drawWaveRibbon(double canvasWidth, QPainter& painter, int lines, const QColor& colour, double baseY,
                    double amplitude, double phase, double strength);

// What a low.poly facet is shaded from.
struct FacetContext {
    double width;
    double height;
    QColor lo;
    QColor hi;
    const StylePalette* palette;
    QPainter* painter;
    const Canvas* canvas;
};
// One triangle of low.poly; index is the facet's number.
void drawFacet(const FacetContext& context, const QPointF& a, const QPointF& b, const QPointF& c, int index);

// What a board.sports team block is drawn in.
struct TeamBlockContext {
    double width;
    QPainter* painter;
    double height;
    double bottom;
    double top;
};
void drawTeamBlock(const TeamBlockContext& context, const QList<QPointF>& polygon, const QColor& colour,
                   bool fromLeft);

// data.chart's plot box in canvas units.
struct ChartBounds {
    double right;
    double left;
    double bottom;
    double top;
};
// One line of data.chart: a clamped random walk from start with a drift per
// point, max(8, (right - left) / 70) segments across the box.
QList<QPointF> chartSeries(const ChartBounds& bounds, quint32 seed, double start, double drift);

// retro.stripes' curve: a point and its unit normal (to the left of travel).
struct CurveSample {
    QPointF point;
    QPointF normal;
};
// The strip between the offsets a and b along the samples' normals: the
// samples moved by a in order, then moved by b in reverse order.
QList<QPointF> bandPolygon(const QList<CurveSample>& samples, double a, double b);
// comic.burst's 28-point star about centre, its x stretched by 1.25; even
// points at the even radius, odd points at the odd one, each scaled by a draw
// of the seed.
QList<QPointF> burstPolygon(const QPointF& centre, quint32 seed, double evenRadius, double oddRadius);
// stage.curtain's pleats: a gradient across w units repeated over the area.
QBrush foldBrush(const QColor& colour, double w);

// --- layouts of the seeded and counted painters --------------------------------

// One disc of bokeh's layer 0 .. 2 on a canvas of width w and height h.
struct BokehDisc {
    QPointF centre;
    double radius;
    double alpha;
    int colour;  // 0 .. 3
};
BokehDisc bokehDisc(int layer, int index, double w, double h);
int bokehDiscCount(int layer);
// The converging floor lines of grid.floor on a canvas of width w.
int gridFloorLines(double w);
// hex.mesh's rows (height) and columns (width) of cells on a canvas of width w.
QSize hexMeshCells(double w);
// low.poly's columns (width) and rows (height) of cells.
QSize lowPolyCells(double w, double h);
// The strength of board.sports' weave at a canvas scale (0 below 0.2).
double boardSportsWeave(double scale);
// The size of board.weather's cloud picture for a canvas picture's pixel size.
QSize boardWeatherCloudSize(QSize picture);

// diagonal.stripes: the half length e of its turned bands and hairlines,
// and the number of hairlines, on a canvas of width w.
double diagonalStripesReach(double w);
int diagonalStripesHairlines(double w);
// paper's fine and coarse grain strengths at a canvas scale, and its fibres.
struct PaperGrain {
    double fine;
    double coarse;
};
PaperGrain paperGrain(double scale);
int paperFibres(double w);
// fabric's weave shading at a canvas scale (0 .. 1), and whether its accent
// threads are at least a pixel wide.
double fabricWeave(double scale);
bool fabricAccentThreads(double scale);
// confetti's pieces on a canvas of width w.
int confettiPieces(double w);
// newsroom.depth: the columns of its monitor wall, the screen of a row and
// column, and its ceiling lights.
int newsroomColumns(double w);
QRectF newsroomScreen(double w, int row, int column);
int newsroomLights(double w);
// data.chart: its plot box, its bars and the index of the marked point of a
// line of count points.
ChartBounds dataChartBounds(double w);
int dataChartBars(double w);
int chartMarkedIndex(qsizetype count);
// globe.wire's centre and radius.
struct GlobeFrame {
    QPointF centre;
    double radius;
};
GlobeFrame globeWireFrame(double w);
// ticker.band's speed streaks.
int tickerStreaks(double w);
// retro.stripes' sun radius.
double retroSunRadius(double w);
// geo.tiles: the columns and the left edge of the first, and one tile's
// draws (colour indexes 0 .. 7, motif 0 .. 6, quarter turns 0 .. 3).
struct TileColumns {
    int count;
    double left;
};
TileColumns geoTileColumns(double w);
struct GeoTile {
    int background;
    int motif;
    int kind;
    int turns;
};
GeoTile geoTile(int column, int row);
// stage.curtain's valance scallops.
int stageCurtainScallops(double w);
// light.trails' 28 trails: the curve, the strength, and whether it belongs
// to set B (every third).
struct LightTrail {
    QPainterPath path;
    double strength;
    bool setB;
};
QList<LightTrail> lightTrails(double w);
// gold.particles: the wave's height at x, the particles, and particle k.
double goldWave(double x, double w);
int goldParticleCount(double w);
struct GoldParticle {
    QPointF centre;
    double radius;
    double alpha;
    bool bright;
};
GoldParticle goldParticle(int k, double w);

} // namespace tolv::graphics
