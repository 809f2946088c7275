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

// Searchlights over a podium, rays from above, stained glass, calm light.
void paintAwardGlow(Canvas& canvas, const StylePalette& palette);
void paintRaysAbove(Canvas& canvas, const StylePalette& palette);
void paintGlassMosaic(Canvas& canvas, const StylePalette& palette);
void paintCalmLight(Canvas& canvas, const StylePalette& palette);

// Floodlights over a stand, a pitch in perspective, an LED scoreboard.
void paintStadiumLights(Canvas& canvas, const StylePalette& palette);
void paintFieldLines(Canvas& canvas, const StylePalette& palette);
void paintLedBoard(Canvas& canvas, const StylePalette& palette);

// Pastel shapes, neon tubes, a technical drawing, a whiteboard.
void paintPastelShapes(Canvas& canvas, const StylePalette& palette);
void paintNeonGrid(Canvas& canvas, const StylePalette& palette);
void paintBlueprint(Canvas& canvas, const StylePalette& palette);
void paintWhiteboard(Canvas& canvas, const StylePalette& palette);

// --- drawing steps the painters share with their callers --------------------

// Graph paper in white: rules pitch units apart across the canvas (each the
// full height) and then down it (each the full width), from 0 while within
// the canvas; every fifth rule, the first included, is a major one.
struct RuleStyle {
    double width;
    double alpha;
};
void drawRules(Canvas& canvas, double pitch, RuleStyle minor, RuleStyle major);
// Soft shafts of light: the quadrilaterals filled with colour fading from
// alpha top at y 0 to alpha bottom at y end, on an additive quarter layer
// blurred by blur canvas units and added to the canvas.
void drawLightShafts(Canvas& canvas, const QList<QPolygonF>& shafts, const QColor& colour, double top, double bottom,
                     double end, double blur);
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
void drawTeamBlock(const TeamBlockContext& context, const QList<QPointF>& polygon, const QColor& colour, bool fromLeft);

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

// field.lines' line drawer: the pitch points (X across, Y along) in order,
// each segment a line of its own whose width shrinks with its distance;
// nothing for fewer than two points.
void drawPitchPolyline(Canvas& canvas, const QColor& colour, const QList<QPointF>& points);
// One neon tube of neon.grid along a path: a blurred halo, a coloured tube
// and a white-hot core, all added.
void drawNeonTube(Canvas& canvas, const QPainterPath& path, const QColor& colour);
// One dimension arrowhead of blueprint, 14 long and 9 wide, its tip at tip
// and pointing along the unit vector direction.
void drawArrowHead(QPainter& painter, const QColor& colour, const QPointF& tip, const QPointF& direction);

// One shape of pastel.shapes' table.
struct PastelShape {
    int kind; // 0 circle, 1 rounded square, 2 ring, 3 pill, 4 triangle, 5 (and any other) squiggle
    double x, y; // centre as fractions of the canvas width and height
    double r;
    double rotation; // degrees, clockwise on screen
    int colour; // pastel colour 0 .. 4
};
QList<PastelShape> pastelShapes();
// The shape's path, placed and turned on a canvas of w by h.
QPainterPath pastelShapePath(const PastelShape& shape, double w, double h);

// --- layouts of the seeded and counted painters --------------------------------

// One disc of bokeh's layer 0 .. 2 on a canvas of width w and height h.
struct BokehDisc {
    QPointF centre;
    double radius;
    double alpha;
    int colour; // 0 .. 3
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
// award.glow's podium block width.
double awardPodiumWidth(double w);
// rays.above's ray i (0 .. 25).
struct Ray {
    double alpha;
    double direction; // radians from +x toward +y
    double halfOpening; // radians
};
Ray raysAboveRay(int i);
// glass.mosaic: its grid of seeds (columns by rows), the seed of a row and
// column, and the glass colour (0 .. 7) of seed number n.
QSize glassMosaicSeeds(double w);
QPointF glassMosaicSeed(int row, int column, int columns);
int glassMosaicColour(int n);
// stadium.lights: its stand lights and stand light k.
int stadiumStandLights(double w);
struct StandLight {
    QPointF centre;
    double alpha;
    bool white;
};
StandLight stadiumStandLight(int k, double w);
// field.lines: where a pitch point (X, Y) shows on a canvas of width w, and
// the width of a marking segment between two distances Y.
QPointF pitchPoint(double w, double X, double Y);
double pitchLineWidth(double fromY, double toY);
// led.board: its LEDs (columns by rows), where a bar of a panel (0 left, 1
// right) ends across the panel (0 .. 1), and how far its lamps are drawn as
// dots rather than an even tone at a canvas scale (0 .. 1).
QSize ledBoardGrid(double w);
double ledBarEnd(int panel, int bar);
double ledBoardFocus(double scale);
// pastel.shapes: the five pastel colours, and confetti dot j (0 .. 23).
QList<QColor> pastelColours(const StylePalette& palette);
struct PastelDot {
    QPointF centre;
    double radius;
    int colour;
    bool drawn; // false for a dot in the middle of the picture
};
PastelDot pastelDot(int j, double w, double h);
// neon.grid: where its wall grid's vertical lines stand.
QList<double> neonGridVerticals(double w);
// blueprint: the plate's rectangle and the title block's width.
QRectF blueprintPlate(double w);
double blueprintTitleBlock(double w);
// whiteboard: its dot grid (columns by rows, empty when there is no room),
// and the alpha (0 .. 10) of its texture for a noise value n.
QSize whiteboardDots(double w);
int whiteboardTextureAlpha(double n);

} // namespace tolv::graphics
