/*
 * Turns a look into a finished picture. render finds the painter by style key, builds the palette
 * from the two colours, lets the painter draw through a Canvas onto a black picture and then
 * dithers the result. The Canvas has to be gone before the dither writes to the pixels directly.
 * Where the dither steps depends on the size alone, so those positions are kept for the last few
 * sizes up to a pixel limit; they are the one state that calls on different threads share.
 */
#include "graphics/renderer.h"

#include "graphics/catalogue.h"
#include "graphics/painters.h"

#include <QList>

#include <algorithm>
#include <memory>
#include <vector>

namespace tolv::graphics {

namespace {

struct StyleRow {
    const char* key;
    StylePainter painter;
};

// The painters by style key, one for each key of the catalogue; a key not
// listed paints studio.beams.
constexpr StyleRow kPainters[] = {
    {"studio.beams", paintStudioBeams},
    {"news.glass", paintNewsGlass},
    {"spotlight", paintSpotlight},
    {"lower.dark", paintLowerDark},
    {"bokeh", paintBokeh},
    {"aurora", paintAurora},
    {"world.dots", paintWorldDots},
    {"grid.floor", paintGridFloor},
    {"hex.mesh", paintHexMesh},
    {"rings", paintRings},
    {"wave.lines", paintWaveLines},
    {"low.poly", paintLowPoly},
    {"split.talk", paintSplitTalk},
    {"board.election", paintBoardElection},
    {"board.sports", paintBoardSports},
    {"board.weather", paintBoardWeather},
    {"diagonal.stripes", paintDiagonalStripes},
    {"halftone", paintHalftone},
    {"paper", paintPaper},
    {"fabric", paintFabric},
    {"confetti", paintConfetti},
    {"sunburst", paintSunburst},
    {"newsroom.depth", paintNewsroomDepth},
    {"city.skyline", paintCitySkyline},
    {"data.chart", paintDataChart},
    {"globe.wire", paintGlobeWire},
    {"map.contour", paintMapContour},
    {"ticker.band", paintTickerBand},
    {"breaking.pulse", paintBreakingPulse},
    {"soft.blobs", paintSoftBlobs},
    {"retro.stripes", paintRetroStripes},
    {"comic.burst", paintComicBurst},
    {"geo.tiles", paintGeoTiles},
    {"stage.curtain", paintStageCurtain},
    {"light.trails", paintLightTrails},
    {"gold.particles", paintGoldParticles},
    {"award.glow", paintAwardGlow},
    {"rays.above", paintRaysAbove},
    {"glass.mosaic", paintGlassMosaic},
    {"calm.light", paintCalmLight},
    {"stadium.lights", paintStadiumLights},
    {"field.lines", paintFieldLines},
    {"led.board", paintLedBoard},
    {"pastel.shapes", paintPastelShapes},
    {"neon.grid", paintNeonGrid},
    {"blueprint", paintBlueprint},
    {"whiteboard", paintWhiteboard},
};

} // namespace

// The two colours fall back separately: a look with a valid primary and an invalid secondary keeps
// its own primary. The dark and mid tones come from the resolved colours, so they always match
// what is painted.
StylePalette stylePalette(const GraphicSettings& settings)
{
    const GraphicSettings fallback = defaults();
    StylePalette palette;
    palette.primary = settings.primary.isValid() ? settings.primary : fallback.primary;
    palette.secondary = settings.secondary.isValid() ? settings.secondary : fallback.secondary;
    palette.primaryDark = toneOf(palette.primary, 0.0, 0.10);
    palette.primaryMid = toneOf(palette.primary, 0.24, 0.46);
    palette.secondaryDark = toneOf(palette.secondary, 0.0, 0.12);
    palette.secondaryMid = toneOf(palette.secondary, 0.26, 0.42);
    return palette;
}

StylePainter painterFor(const QString& key)
{
    for (const StyleRow& row : kPainters) {
        if (key.compare(QLatin1String(row.key), Qt::CaseInsensitive) == 0)
            return row.painter;
    }
    return paintStudioBeams;
}

QStringList paintedStyles()
{
    QStringList keys;
    for (const StyleRow& row : kPainters)
        keys << QString::fromLatin1(row.key);
    return keys;
}

namespace {

// The dither step of a hash: -1, 0 or +1 from the sum of the two low bytes
// of the hash folded once; in signed integers (sum - 255) / 170, so -1 for a
// sum of at most 85 and +1 from 425.
int ditherStep(quint32 h)
{
    h ^= h >> 16;
    const quint32 sum = (h & 0xFF) + ((h >> 8) & 0xFF);
    // The sum runs from 0 to 510, so both limits lie 85 from an end and steps up and down balance
    // out. With evenly spread bytes 3741 of the 65536 byte pairs give -1, about 5.7 %, and as many
    // give +1.
    return sum <= 85 ? -1 : (sum >= 425 ? 1 : 0);
}

// The dither's steps depend on the pixel positions alone: for a picture size
// the columns of each row that gain one and that lose one, row y's in
// [rows[y], rows[y + 1]) of each list.
struct DitherSteps {
    QSize size;
    // Both hold height + 1 offsets; the extra last one is the list's length, so the last row needs
    // no special case.
    std::vector<quint32> upRows, downRows;
    std::vector<quint32> up, down;
};

std::shared_ptr<const DitherSteps> computeDitherSteps(QSize size)
{
    constexpr quint32 kSeed = 81;
    auto steps = std::make_shared<DitherSteps>();
    steps->size = size;
    steps->upRows.reserve(size_t(size.height()) + 1);
    steps->downRows.reserve(size_t(size.height()) + 1);
    for (int y = 0; y < size.height(); ++y) {
        // The offset is taken before the row adds its columns. If row 0 gains at columns 3 and 9
        // and row 1 nowhere, upRows starts 0, 2, 2.
        steps->upRows.push_back(quint32(steps->up.size()));
        steps->downRows.push_back(quint32(steps->down.size()));
        for (int x = 0; x < size.width(); ++x) {
            const int n = ditherStep(styleHash(kSeed, quint32(x), quint32(y)));
            if (n > 0)
                steps->up.push_back(quint32(x));
            else if (n < 0)
                steps->down.push_back(quint32(x));
        }
    }
    steps->upRows.push_back(quint32(steps->up.size()));
    steps->downRows.push_back(quint32(steps->down.size()));
    return steps;
}

// The steps of the last few sizes painted, kept process-wide; larger
// pictures compute theirs each time.
constexpr std::size_t kKeptDitherSizes = 4;
constexpr qint64 kMaxKeptDitherPixels = 3840 * 2160;

std::shared_ptr<const DitherSteps> ditherSteps(QSize size)
{
    // Widened before multiplying, since the product of two large int sides can overflow.
    if (qint64(size.width()) * size.height() > kMaxKeptDitherPixels)
        return computeDitherSteps(size);
    // Never deleted, so no destructor runs at exit while another thread may still be painting.
    static auto* const kept = new Kept<QSize, DitherSteps>(kKeptDitherSizes);
    return kept->get(size, computeDitherSteps);
}

// Red, green and blue of an ARGB32 pixel moved by n within 0 .. 255, alpha 255.
quint32 stepped(quint32 p, int n)
{
    // Added as int, so 0 - 1 is clamped to 0 instead of wrapping round.
    const auto channel = [n](quint32 v) { return quint32(std::clamp(int(v & 0xFF) + n, 0, 255)); };
    return 0xFF000000u | (channel(p >> 16) << 16) | (channel(p >> 8) << 8) | channel(p);
}

} // namespace

// Lines are read as quint32, so the picture must have a 32-bit ARGB format.
void dither(QImage& picture)
{
    if (picture.isNull())
        return;
    const std::shared_ptr<const DitherSteps> steps = ditherSteps(picture.size());
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(picture.scanLine(y));
        // Done for the whole row because the lists name only the pixels that change. With alpha
        // 255 a premultiplied channel may hold any value, so a step up stays valid.
        for (int x = 0; x < width; ++x)
            line[x] |= 0xFF000000u;
        for (quint32 i = steps->upRows[size_t(y)]; i < steps->upRows[size_t(y) + 1]; ++i)
            line[steps->up[i]] = stepped(line[steps->up[i]], 1);
        for (quint32 i = steps->downRows[size_t(y)]; i < steps->downRows[size_t(y) + 1]; ++i)
            line[steps->down[i]] = stepped(line[steps->down[i]], -1);
    }
}

QImage render(const GraphicSettings& settings, QSize size)
{
    if (size.width() < 1 || size.height() < 1)
        return QImage();
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return QImage();
    // A new QImage has undefined pixels, and painters blend translucent colours over them.
    picture.fill(Qt::black);
    {
        // The block ends the Canvas before dither writes to the same picture.
        Canvas canvas(picture);
        painterFor(settings.style)(canvas, stylePalette(settings));
    }
    dither(picture);
    return picture;
}

} // namespace tolv::graphics
