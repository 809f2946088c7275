#pragma once
// The style painters, one per catalogue key: paint<Key in camel case>. Each
// paints the whole canvas in canvas units with the toolkit and keeps nothing
// between calls.
//
// Threads: any thread; each call paints only its own canvas.

#include "graphics/toolkit.h"

#include <QPointF>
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

// --- drawing steps the painters share with their callers --------------------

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

} // namespace tolv::graphics
