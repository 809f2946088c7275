/*
 * Turns quote card backdrops into text ids, translated names, colours, graphic settings and JSON,
 * and reads them back from JSON. Ids come from tables indexed by enumeration value, and the sample
 * list is built on first use and then searched by id or by look. Automatic text ink goes from the
 * backdrop to one reference colour and then to a contrast comparison, while photo, transparent and
 * input kinds count as dark straight away. Reading JSON changes a copy of a base backdrop in a
 * fixed order: sample, kind, single fields, then style and palette, which depend on the final
 * kind.
 */
#include "news/backdrops/backdrops.h"

#include "graphics/catalogue.h"

#include <QCoreApplication>

#include <array>
#include <cmath>

namespace tolv::news {

namespace {

constexpr int kPictureSide = 2560;
constexpr int kPictureQuality = 88;
// Serves both as the ink that is returned and as the dark candidate in backdropIsDark, so the
// contrast judged there is that of the ink really used.
const QColor kDarkInk(0x11, 0x14, 0x18);

// One accepted spelling and the enumeration value it stands for. Several entries may share a
// value.
struct Alias {
    const char* text;
    qint32 value;
};

// The position in the array is the enumeration value, so the order must follow BackdropKind. Entry
// 0 is also the answer of idOf for values out of range.
constexpr std::array<const char*, 7> kKindIds{"theme", "solid", "pattern", "photo", "transparent", "input", "graphic"};
// Every id in kKindIds needs an entry here too, or text written by backdropToJson could not be
// read back. parseAlias lower-cases its input, so the entries must be lower case to match.
constexpr Alias kKindAliases[] = {
    {"theme", 0},   {"default", 0},     {"solid", 1}, {"colour", 1},      {"color", 1},       {"plain", 1},
    {"pattern", 2}, {"photo", 3},       {"image", 3}, {"picture", 3},     {"transparent", 4}, {"clear", 4},
    {"see-through", 4}, {"input", 5}, {"layer0", 5}, {"underlay", 5}, {"graphic", 6}};
// Used in both directions: idOf reads by index, and parseBackdropPattern casts the index found
// back to the enumeration. Reordering would change the meaning of both.
constexpr std::array<const char*, 12> kPatternIds{"diagonal", "dots",     "grid",    "radial", "linear",   "world",
                                                  "paper",    "maplines", "contour", "desk",   "halftone", "ruled"};
constexpr std::array<const char*, 4> kToneIds{"auto", "light", "dark", "custom"};
constexpr Alias kToneAliases[] = {{"auto", 0}, {"light", 1}, {"white", 1}, {"dark", 2}, {"black", 2}, {"custom", 3}};

// The negative test comes before the conversion to std::size_t, where -1 would become a huge
// number. With the 4 tone ids, 3 gives "custom" while 4 and -1 both give "auto".
template <std::size_t N>
QString idOf(const std::array<const char*, N>& ids, qint32 value)
{
    return QString::fromLatin1(ids[value >= 0 && std::size_t(value) < N ? std::size_t(value) : 0]);
}

// Works for any table whose entries have text and value. The cast to T is unchecked, so the table
// must hold valid values of that enumeration.
template <typename T, typename Table>
bool parseAlias(const Table& table, const QString& text, T* out)
{
    const QString wanted = text.trimmed().toLower();
    for (const auto& entry : table) {
        if (wanted == QLatin1String(entry.text)) {
            *out = T(entry.value);
            return true;
        }
    }
    return false;
}

// Per red, green and blue channel as fractions: a + (b - a) * t, opaque.
QColor mix(const QColor& a, const QColor& b, double t)
{
    // Going from 0.2 to 0.6 with t 0.25 gives 0.3. t is not clamped, so callers must keep it
    // within 0 to 1 for the result to stay a valid channel.
    auto channel = [t](float x, float y) { return float(x + (y - x) * t); };
    return QColor::fromRgbF(channel(a.redF(), b.redF()), channel(a.greenF(), b.greenF()),
                            channel(a.blueF(), b.blueF()));
}

// The colour with its HSL lightness clamped to [low, high], hue (0 when
// undefined) and saturation kept, opaque, in 8-bit RGB.
QColor withLightness(const QColor& colour, float low, float high)
{
    float h = 0;
    float s = 0;
    float l = 0;
    // Qt reports hue -1 for greys, and fromHslF would reject that, hence the maximum with 0 in the
    // next step.
    colour.toHsl().getHslF(&h, &s, &l);
    const QColor rgb = QColor::fromHslF(std::max(h, 0.0f), s, std::clamp(l, low, high), 1.0f).toRgb();
    // Rebuilding from whole 8-bit channels drops the finer precision QColor keeps inside. Without
    // it a colour written as #RRGGBB and read back could differ under ==, and backdropSampleId
    // would no longer recognise a palette row.
    return QColor(rgb.red(), rgb.green(), rgb.blue());
}

// fromRgb ignores the alpha byte and gives an opaque colour, so the table values can be written as
// plain 0xRRGGBB.
QColor hex(QRgb rgb)
{
    return QColor::fromRgb(rgb);
}

// Fields not set here keep the defaults of Backdrop, which is also what a reader copies when the
// sample is applied.
Backdrop solidRow(QRgb base)
{
    Backdrop b;
    b.kind = BackdropKind::Solid;
    b.base = hex(base);
    return b;
}

Backdrop patternRow(QRgb base, BackdropPattern pattern, QRgb ink, double opacity)
{
    Backdrop b;
    b.kind = BackdropKind::Pattern;
    b.base = hex(base);
    b.pattern = pattern;
    b.ink = hex(ink);
    b.opacity = opacity;
    return b;
}

// The order of appending is the order of the list, and backdropSampleId answers with the first
// match, so moving rows can change its answer when two rows look alike.
QList<BackdropSample> buildSamples()
{
    using P = BackdropPattern;
    QList<BackdropSample> rows;
    // QT_TRANSLATE_NOOP merely marks the text for the translation tools. The Korean source stays
    // in the row and is translated by backdropSampleName at each call, so the list built once does
    // not freeze a language.
    rows.append({QStringLiteral("theme"), QT_TRANSLATE_NOOP("NewsBackdrop", "테마 배경"), Backdrop()});
    for (const graphics::Palette& palette : graphics::palettes()) {
        Backdrop b;
        b.palette = palette.key;
        themeColours(palette.key, &b.primary, &b.secondary);
        // backdropSample lower-cases the id it looks for, so a palette key must be lower case for
        // its row to be found. The null name tells backdropSampleName to build the name from the
        // palette.
        rows.append({QStringLiteral("theme.") + palette.key, nullptr, b});
    }
    const std::initializer_list<BackdropSample> fixed{
        {QStringLiteral("solid.white"), QT_TRANSLATE_NOOP("NewsBackdrop", "흰색"), solidRow(0xFFFFFF)},
        {QStringLiteral("solid.lightgrey"), QT_TRANSLATE_NOOP("NewsBackdrop", "연회색"), solidRow(0xE9ECF0)},
        {QStringLiteral("solid.warmgrey"), QT_TRANSLATE_NOOP("NewsBackdrop", "따뜻한 회색"), solidRow(0xE8E2D8)},
        {QStringLiteral("solid.navy"), QT_TRANSLATE_NOOP("NewsBackdrop", "네이비"), solidRow(0x0E2650)},
        {QStringLiteral("solid.darknavy"), QT_TRANSLATE_NOOP("NewsBackdrop", "진한 네이비"), solidRow(0x081430)},
        {QStringLiteral("solid.black"), QT_TRANSLATE_NOOP("NewsBackdrop", "검정"), solidRow(0x0B0C0E)},
        {QStringLiteral("solid.deepred"), QT_TRANSLATE_NOOP("NewsBackdrop", "진한 빨강"), solidRow(0x7A1420)},
        {QStringLiteral("solid.teal"), QT_TRANSLATE_NOOP("NewsBackdrop", "청록"), solidRow(0x0B5C5A)},
        {QStringLiteral("pattern.diagonal.light"), QT_TRANSLATE_NOOP("NewsBackdrop", "가는 사선 · 밝게"),
         patternRow(0xF3F5F8, P::Diagonal, 0x0E2650, 0.08)},
        {QStringLiteral("pattern.diagonal.navy"), QT_TRANSLATE_NOOP("NewsBackdrop", "가는 사선 · 네이비"),
         patternRow(0x0E2650, P::Diagonal, 0xFFFFFF, 0.07)},
        {QStringLiteral("pattern.dots.white"), QT_TRANSLATE_NOOP("NewsBackdrop", "점 격자 · 흰색"),
         patternRow(0xFFFFFF, P::Dots, 0x0E2650, 0.12)},
        {QStringLiteral("pattern.dots.navy"), QT_TRANSLATE_NOOP("NewsBackdrop", "점 격자 · 네이비"),
         patternRow(0x0B1F44, P::Dots, 0xFFFFFF, 0.12)},
        {QStringLiteral("pattern.grid.light"), QT_TRANSLATE_NOOP("NewsBackdrop", "사각 격자 · 밝게"),
         patternRow(0xF4F6F8, P::Grid, 0x1E3A66, 0.07)},
        {QStringLiteral("pattern.grid.dark"), QT_TRANSLATE_NOOP("NewsBackdrop", "사각 격자 · 어둡게"),
         patternRow(0x0D0F12, P::Grid, 0xFFFFFF, 0.06)},
        {QStringLiteral("pattern.radial.navy"), QT_TRANSLATE_NOOP("NewsBackdrop", "원형 그러데이션 · 네이비"),
         patternRow(0x081430, P::Radial, 0x2A5BA8, 0.6)},
        {QStringLiteral("pattern.linear.grey"), QT_TRANSLATE_NOOP("NewsBackdrop", "직선 그러데이션 · 회색"),
         patternRow(0xDFE3E9, P::Linear, 0xFFFFFF, 0.6)},
        {QStringLiteral("pattern.linear.red"), QT_TRANSLATE_NOOP("NewsBackdrop", "직선 그러데이션 · 빨강"),
         patternRow(0x520C16, P::Linear, 0xA81E2E, 0.6)},
        {QStringLiteral("pattern.world.navy"), QT_TRANSLATE_NOOP("NewsBackdrop", "세계 지도 점 · 네이비"),
         patternRow(0x0A1A3A, P::World, 0xFFFFFF, 0.16)},
        {QStringLiteral("pattern.world.light"), QT_TRANSLATE_NOOP("NewsBackdrop", "세계 지도 점 · 밝게"),
         patternRow(0xF2F4F7, P::World, 0x0E2650, 0.14)},
        {QStringLiteral("pattern.paper.warm"), QT_TRANSLATE_NOOP("NewsBackdrop", "종이 질감 · 따뜻하게"),
         patternRow(0xEFE9DF, P::Paper, 0x6B5B45, 0.1)},
        {QStringLiteral("pattern.paper.white"), QT_TRANSLATE_NOOP("NewsBackdrop", "종이 질감 · 흰색"),
         patternRow(0xFAFAF8, P::Paper, 0x707070, 0.08)},
        {QStringLiteral("pattern.paper.blue"), QT_TRANSLATE_NOOP("NewsBackdrop", "종이 질감 · 하늘색"),
         patternRow(0xE8EEF5, P::Paper, 0x4A5A70, 0.1)},
        {QStringLiteral("pattern.paper.mint"), QT_TRANSLATE_NOOP("NewsBackdrop", "종이 질감 · 민트"),
         patternRow(0xE6F1EA, P::Paper, 0x4D6B5A, 0.1)},
        {QStringLiteral("pattern.paper.pink"), QT_TRANSLATE_NOOP("NewsBackdrop", "종이 질감 · 분홍"),
         patternRow(0xF5E9E7, P::Paper, 0x7A5555, 0.09)},
        {QStringLiteral("pattern.ruled.paper"), QT_TRANSLATE_NOOP("NewsBackdrop", "가는 가로줄 · 종이"),
         patternRow(0xF6F3EB, P::Ruled, 0x4E5E76, 0.16)},
        {QStringLiteral("pattern.maplines.navy"), QT_TRANSLATE_NOOP("NewsBackdrop", "지도 선 · 네이비"),
         patternRow(0x0A1A3A, P::MapLines, 0xFFFFFF, 0.3)},
        {QStringLiteral("pattern.maplines.light"), QT_TRANSLATE_NOOP("NewsBackdrop", "지도 선 · 밝게"),
         patternRow(0xF2F4F7, P::MapLines, 0x1E3A66, 0.34)},
        {QStringLiteral("pattern.contour.teal"), QT_TRANSLATE_NOOP("NewsBackdrop", "등고선 · 청록"),
         patternRow(0x0A383A, P::Contour, 0xFFFFFF, 0.16)},
        {QStringLiteral("pattern.contour.light"), QT_TRANSLATE_NOOP("NewsBackdrop", "등고선 · 밝게"),
         patternRow(0xF3F1EA, P::Contour, 0x6B5B45, 0.22)},
        {QStringLiteral("pattern.desk.blue"), QT_TRANSLATE_NOOP("NewsBackdrop", "뉴스룸 흐림 · 파랑"),
         patternRow(0x08142C, P::Desk, 0x5A9AE8, 0.6)},
        {QStringLiteral("pattern.desk.warm"), QT_TRANSLATE_NOOP("NewsBackdrop", "뉴스룸 흐림 · 따뜻하게"),
         patternRow(0x1A1310, P::Desk, 0xE4A862, 0.55)},
        {QStringLiteral("pattern.halftone.navy"), QT_TRANSLATE_NOOP("NewsBackdrop", "하프톤 · 네이비"),
         patternRow(0x0B1F44, P::Halftone, 0xFFFFFF, 0.16)},
        {QStringLiteral("pattern.dots.red"), QT_TRANSLATE_NOOP("NewsBackdrop", "점 격자 · 진한 빨강"),
         patternRow(0x5A101A, P::Dots, 0xFFFFFF, 0.12)},
        {QStringLiteral("pattern.grid.blue"), QT_TRANSLATE_NOOP("NewsBackdrop", "사각 격자 · 파랑"),
         patternRow(0x0E2F5C, P::Grid, 0xFFFFFF, 0.09)},
    };
    rows.append(QList<BackdropSample>(fixed));
    Backdrop transparent;
    transparent.kind = BackdropKind::Transparent;
    rows.append({QStringLiteral("transparent"), QT_TRANSLATE_NOOP("NewsBackdrop", "투명"), transparent});
    return rows;
}

// The colour that stands for the backdrop when text contrast is judged.
QColor referenceColour(const Backdrop& b, const Theme& theme)
{
    switch (b.kind) {
    case BackdropKind::Theme:
        // The dark field weighs 70 percent and the slanted plane 30 percent.
        return mix(backdropPlaneA(b, theme), backdropPlaneB(b, theme), 0.3);
    case BackdropKind::Solid:
        return b.base;
    case BackdropKind::Pattern: {
        // The weight estimates how much of the ink colours the whole surface: half for the two
        // gradients, less for the others. For pattern.radial.navy, opacity 0.6 times 0.5 is 0.3,
        // so the red channel goes from 8 towards 42 and ends near 18.
        const double w = b.pattern == BackdropPattern::Radial || b.pattern == BackdropPattern::Linear ? 0.5
            : b.pattern == BackdropPattern::Desk                                                       ? 0.35
                                                                                                       : 0.25;
        return mix(b.base, b.ink, b.opacity * w);
    }
    case BackdropKind::Graphic:
        // Takes the primary colour 45 percent of the way to black, so a channel of 200 becomes
        // 110. The fixed blue stands in when the backdrop has no primary colour.
        return mix(b.primary.isValid() ? b.primary : hex(0x1B3F8B), Qt::black, 0.45);
    default:
        // Photo, transparent and input backdrops have no colour of their own to judge.
        // backdropIsDark returns before it gets here for them, but backdropLuminance does use this
        // grey.
        return hex(0x303030);
    }
}

QString colourJson(const QColor& colour)
{
    return colour.name(QColor::HexRgb);
}

// Keeps floating-point noise out of the JSON. With scale 1000, 0.12345 becomes 0.123; with scale
// 10, 7.26 becomes 7.3.
double rounded(double value, double scale)
{
    return std::round(value * scale) / scale;
}

// The palette's pair as a backdrop of the kind holds it: raw for a graphic,
// through themeColours for a theme backdrop.
void paletteColours(const graphics::Palette& palette, BackdropKind kind, QColor* primary, QColor* secondary)
{
    if (kind == BackdropKind::Graphic) {
        *primary = palette.primary;
        *secondary = palette.secondary;
    } else {
        themeColours(palette.key, primary, secondary);
    }
}

// A value that is no string reads as empty text and fails as an invalid colour. Any form
// QColor::fromString knows is accepted, colour names included, and *out changes on success only.
bool readColour(const QJsonValue& value, QColor* out)
{
    const QColor colour = QColor::fromString(value.toString().trimmed());
    if (!colour.isValid())
        return false;
    *out = colour;
    return true;
}

// The last step of the reader: style and palette by the working copy's
// kind. The failure message; empty on success.
QString readLook(const QJsonObject& json, Backdrop& b, const Backdrop& base)
{
    // The other kinds carry no palette or style, so leftovers from the base or from a sample are
    // dropped, and those keys in the object are not even checked.
    if (b.kind != BackdropKind::Theme && b.kind != BackdropKind::Graphic) {
        b.palette.clear();
        b.primary = QColor();
        b.secondary = QColor();
        b.style.clear();
        return QString();
    }
    const bool graphic = b.kind == BackdropKind::Graphic;
    if (!graphic) {
        b.style.clear();
    } else {
        if (json.contains(QLatin1String("style"))) {
            const QString text = json.value(QLatin1String("style")).toString();
            const graphics::Style* style = graphics::findStyle(text);
            if (!style)
                return QStringLiteral("Unknown graphic style: %1").arg(text);
            b.style = style->key;
        }
        // Also covers a style inherited from the base or a sample: if it is empty or the catalogue
        // lacks it, the default style takes its place, so a graphic does not fail over a style the
        // caller never named.
        if (!graphics::findStyle(b.style))
            b.style = graphics::defaults().style;
    }
    // A palette key gives different colours for a theme and for a graphic, so a change of kind
    // must derive the pair again. This comes before the palette, primary and secondary keys, which
    // may then override it. A key the catalogue lacks keeps its colours.
    if (b.kind != base.kind) {
        if (const graphics::Palette* palette = graphics::findPalette(b.palette))
            paletteColours(*palette, b.kind, &b.primary, &b.secondary);
    }
    if (json.contains(QLatin1String("palette"))) {
        const QString text = json.value(QLatin1String("palette")).toString().trimmed().toLower();
        // Empty text removes the palette. A theme backdrop then follows the news theme's own
        // planes, while a graphic gets the default palette and colours further down. The word
        // "theme" has this meaning for theme backdrops alone.
        if (text.isEmpty() || (!graphic && text == QLatin1String("theme"))) {
            b.palette.clear();
            b.primary = QColor();
            b.secondary = QColor();
        } else if (text == QLatin1String("custom")) {
            // Keeps the pair held so far. Whether it is complete is checked after the primary and
            // secondary keys have been read.
            b.palette = text;
        } else {
            const graphics::Palette* palette = graphics::findPalette(text);
            if (!palette)
                return QStringLiteral("Unknown palette: %1").arg(text);
            b.palette = palette->key;
            paletteColours(*palette, b.kind, &b.primary, &b.secondary);
        }
    }
    // Read after the palette so that a single colour can replace one half of it: a palette
    // together with "primary" keeps the palette's secondary colour and becomes custom.
    for (auto [key, field] : {std::pair{"primary", &b.primary}, std::pair{"secondary", &b.secondary}}) {
        if (!json.contains(QLatin1String(key)))
            continue;
        QColor colour;
        if (!readColour(json.value(QLatin1String(key)), &colour))
            return QStringLiteral("%1 must be a colour (#RRGGBB).").arg(QLatin1String(key));
        // Palette colours are opaque; an alpha given in the text is discarded.
        colour.setAlpha(255);
        *field = colour;
        b.palette = QStringLiteral("custom");
    }
    // Fills what is still missing before the check for custom below, so a graphic given one colour
    // is completed from the defaults instead of being refused.
    if (graphic) {
        const graphics::GraphicSettings fallback = graphics::defaults();
        if (b.palette.isEmpty())
            b.palette = fallback.palette;
        if (!b.primary.isValid())
            b.primary = fallback.primary;
        if (!b.secondary.isValid())
            b.secondary = fallback.secondary;
    }
    if (b.palette == QLatin1String("custom")) {
        if (!b.primary.isValid() || !b.secondary.isValid())
            return QStringLiteral("palette custom needs primary and secondary.");
        // A custom pair equal to a catalogue palette takes that palette's key. This matters for
        // round trips: backdropToJson writes palette, primary and secondary together, the two
        // colours have just turned the palette into custom, and this loop restores the key.
        for (const graphics::Palette& palette : graphics::palettes()) {
            QColor first;
            QColor second;
            paletteColours(palette, b.kind, &first, &second);
            if (first.rgba() == b.primary.rgba() && second.rgba() == b.secondary.rgba())
                b.palette = palette.key;
        }
    }
    return QString();
}

} // namespace

QString backdropKindId(BackdropKind kind)
{
    return idOf(kKindIds, qint32(kind));
}

bool parseBackdropKind(const QString& text, BackdropKind* out)
{
    return parseAlias(kKindAliases, text, out);
}

QString backdropPatternId(BackdropPattern pattern)
{
    return idOf(kPatternIds, qint32(pattern));
}

bool parseBackdropPattern(const QString& text, BackdropPattern* out)
{
    // Patterns have no aliases, so the ids themselves are searched and the index found is the
    // value.
    const QString wanted = text.trimmed().toLower();
    for (std::size_t i = 0; i < kPatternIds.size(); ++i) {
        if (wanted == QLatin1String(kPatternIds[i])) {
            *out = BackdropPattern(i);
            return true;
        }
    }
    return false;
}

QString textToneId(TextTone tone)
{
    return idOf(kToneIds, qint32(tone));
}

bool parseTextTone(const QString& text, TextTone* out)
{
    return parseAlias(kToneAliases, text, out);
}

const QList<BackdropSample>& backdropSamples()
{
    static const QList<BackdropSample> samples = buildSamples();
    return samples;
}

bool backdropSample(const QString& id, Backdrop* out)
{
    const QString wanted = id.trimmed().toLower();
    for (const BackdropSample& sample : backdropSamples()) {
        if (sample.id == wanted) {
            *out = sample.backdrop;
            return true;
        }
    }
    return false;
}

// Compares what the kind draws and ignores tone, text, dim and blur, so a sample is still
// recognised after the user changes the text colour.
QString backdropSampleId(const Backdrop& b)
{
    for (const BackdropSample& sample : backdropSamples()) {
        const Backdrop& row = sample.backdrop;
        if (row.kind != b.kind)
            continue;
        bool same = false;
        switch (b.kind) {
        case BackdropKind::Theme:
            // With an empty palette the planes come from the news theme, so stored colours do not
            // count. With a palette, both key and colours must agree, which tells an edited pair
            // from the sample.
            same = row.palette == b.palette
                && (b.palette.isEmpty() || (row.primary == b.primary && row.secondary == b.secondary));
            break;
        case BackdropKind::Solid:
            same = row.base == b.base;
            break;
        case BackdropKind::Pattern:
            // Opacity is compared with a tolerance because it may have passed through arithmetic
            // or JSON. The samples use at most two decimals, so the three kept by backdropToJson
            // lose nothing.
            same = row.base == b.base && row.ink == b.ink && row.pattern == b.pattern
                && std::abs(row.opacity - b.opacity) < 1e-6;
            break;
        case BackdropKind::Transparent:
            same = true;
            break;
        default:
            return QString();
        }
        if (same)
            return sample.id;
    }
    return QString();
}

QString backdropSampleName(const BackdropSample& sample)
{
    if (sample.name)
        return QCoreApplication::translate("NewsBackdrop", sample.name);
    return QCoreApplication::translate("NewsBackdrop", "테마 · %1").arg(graphics::paletteName(sample.backdrop.palette));
}

// Matches exactly, without trimming or lower-casing. Ids that fit none of the tests, unknown ones
// included, end up in Patterns.
BackdropGroup backdropGroupOf(const QString& id)
{
    for (const char* basic : {"input", "theme", "photo", "graphic", "transparent"}) {
        if (id == QLatin1String(basic))
            return BackdropGroup::Basic;
    }
    // The dot matters: "theme" alone was already answered as Basic, while "theme." followed by a
    // palette key belongs here.
    if (id.startsWith(QLatin1String("theme.")))
        return BackdropGroup::ThemeColours;
    if (id.startsWith(QLatin1String("solid.")))
        return BackdropGroup::SolidColours;
    // A new family of textures must be added to this list, or its samples appear under Patterns.
    // So pattern.paper.warm is a texture, while pattern.dots.red falls through.
    for (const char* prefix : {"pattern.paper.", "pattern.ruled.", "pattern.world.", "pattern.maplines.",
                               "pattern.contour.", "pattern.desk."}) {
        if (id.startsWith(QLatin1String(prefix)))
            return BackdropGroup::Textures;
    }
    return BackdropGroup::Patterns;
}

QString backdropGroupName(BackdropGroup group)
{
    // Indexed by the value of BackdropGroup, so the order must follow the enumeration.
    static const std::array<const char*, 5> names{
        QT_TRANSLATE_NOOP("NewsBackdrop", "기본"), QT_TRANSLATE_NOOP("NewsBackdrop", "테마 색"),
        QT_TRANSLATE_NOOP("NewsBackdrop", "단색"), QT_TRANSLATE_NOOP("NewsBackdrop", "무늬"),
        QT_TRANSLATE_NOOP("NewsBackdrop", "질감·지도")};
    const qint32 index = qint32(group);
    if (index < 0 || std::size_t(index) >= names.size())
        return QString();
    return QCoreApplication::translate("NewsBackdrop", names[std::size_t(index)]);
}

QString backdropRightsNotice()
{
    return QCoreApplication::translate("NewsBackdrop", "기사 사진은 언론사 저작물입니다. 사용 권리를 확인하세요.");
}

// The first colour is the primary with lightness cut to at most 0.17; the second is the primary
// moved a quarter of the way to the secondary, held between 0.30 and 0.42. The ranges do not
// touch, so the slanted plane stays lighter than the field. A primary #2A5BA8 has lightness of
// about 0.41 and is lowered to 0.17.
bool themeColours(const QString& palette, QColor* first, QColor* second)
{
    const graphics::Palette* found = graphics::findPalette(palette);
    if (!found)
        return false;
    *first = withLightness(found->primary, 0.0f, 0.17f);
    *second = withLightness(mix(found->primary, found->secondary, 0.25), 0.30f, 0.42f);
    return true;
}

// Each plane falls back on its own: an invalid primary colour takes the theme's plane here even if
// backdropPlaneB still uses the palette's secondary.
QColor backdropPlaneA(const Backdrop& b, const Theme& theme)
{
    return b.kind == BackdropKind::Theme && !b.palette.isEmpty() && b.primary.isValid() ? b.primary : theme.backdropA;
}

QColor backdropPlaneB(const Backdrop& b, const Theme& theme)
{
    return b.kind == BackdropKind::Theme && !b.palette.isEmpty() && b.secondary.isValid() ? b.secondary
                                                                                          : theme.backdropB;
}

double backdropLuminance(const Backdrop& b, const Theme& theme)
{
    return relativeLuminance(referenceColour(b, theme));
}

bool backdropIsDark(const Backdrop& b, const Theme& theme)
{
    // What lies behind the text is not known here for these kinds, so white ink is settled without
    // judging a colour.
    if (b.kind == BackdropKind::Photo || b.kind == BackdropKind::Transparent || b.kind == BackdropKind::Input)
        return true;
    const QColor reference = referenceColour(b, theme);
    // Compares the two inks that backdropInk can pick, and a tie goes to white. On a white
    // backdrop white has no contrast, so the answer is false and the dark ink is used.
    return contrastRatio(Qt::white, reference) >= contrastRatio(kDarkInk, reference);
}

QColor backdropInk(const Backdrop& b, const Theme& theme)
{
    if (b.tone == TextTone::Dark)
        return kDarkInk;
    if (b.tone == TextTone::Light)
        return QColor(Qt::white);
    // Custom without a valid text colour falls through to the automatic choice, so clearing the
    // colour needs no change of tone.
    if (b.tone == TextTone::Custom && b.text.isValid())
        return b.text;
    return backdropIsDark(b, theme) ? QColor(Qt::white) : kDarkInk;
}

QColor backdropInk2(const Backdrop& b, const Theme& theme)
{
    QColor ink = backdropInk(b, theme);
    // Replaces the alpha of the ink instead of multiplying it, so a custom text colour with its
    // own alpha also ends at 0.78.
    ink.setAlphaF(0.78f);
    return ink;
}

graphics::GraphicSettings backdropGraphic(const Backdrop& b)
{
    graphics::GraphicSettings settings = graphics::defaults();
    if (const graphics::Style* style = graphics::findStyle(b.style))
        settings.style = style->key;
    // Colours are taken as a pair or not at all, so one of the backdrop's colours is not combined
    // with an unrelated default.
    if (b.primary.isValid() && b.secondary.isValid()) {
        settings.primary = b.primary;
        settings.secondary = b.secondary;
    }
    // Derived from the final pair, not copied from the backdrop's palette field, so the key agrees
    // with the colours even where the defaults were used.
    settings.palette = graphics::paletteFor(settings.primary, settings.secondary);
    return settings;
}

QByteArray normalizeBackdropImage(const QByteArray& bytes)
{
    // Transparent parts become black.
    return jpegOn(decodePicture(bytes, kPictureSide), Qt::black, kPictureQuality);
}

QByteArray normalizeBackdropImageFile(const QString& path)
{
    // Transparent parts become black.
    return jpegOn(decodePictureFile(path, kPictureSide), Qt::black, kPictureQuality);
}

// Pattern, photo and tone settings are written whatever the kind is, so they survive a switch to
// another kind and back. Keys written under a condition are simply absent otherwise, and the
// reader then keeps its base's value, so an exact copy needs a base where those fields are unset.
QJsonObject backdropToJson(const Backdrop& b, bool withPicture)
{
    QJsonObject json;
    json.insert(QStringLiteral("type"), backdropKindId(b.kind));
    json.insert(QStringLiteral("base"), colourJson(b.base));
    json.insert(QStringLiteral("pattern"), backdropPatternId(b.pattern));
    json.insert(QStringLiteral("ink"), colourJson(b.ink));
    json.insert(QStringLiteral("opacity"), rounded(b.opacity, 1000));
    json.insert(QStringLiteral("dim"), rounded(b.dim, 1000));
    json.insert(QStringLiteral("blur"), rounded(b.blur, 10));
    json.insert(QStringLiteral("tone"), textToneId(b.tone));
    if (b.text.isValid())
        json.insert(QStringLiteral("text"), colourJson(b.text));
    if (withPicture && !b.imageData.isEmpty())
        json.insert(QStringLiteral("imageData"), QString::fromLatin1(b.imageData.toBase64()));
    if (!b.imageFile.isEmpty())
        json.insert(QStringLiteral("imageFile"), b.imageFile);
    if (!b.imageUrl.isEmpty())
        json.insert(QStringLiteral("imageUrl"), b.imageUrl);
    if (b.articlePhoto)
        json.insert(QStringLiteral("articlePhoto"), true);
    // The key is written without braces, a form QUuid::fromString accepts when it is read back.
    if (b.kind == BackdropKind::Input)
        json.insert(QStringLiteral("input"), b.input.toString(QUuid::WithoutBraces));
    // Colours go out along with the palette, so a custom pair is kept in full.
    if (!b.palette.isEmpty()) {
        json.insert(QStringLiteral("palette"), b.palette);
        json.insert(QStringLiteral("primary"), colourJson(b.primary));
        json.insert(QStringLiteral("secondary"), colourJson(b.secondary));
    }
    if (b.kind == BackdropKind::Graphic)
        json.insert(QStringLiteral("style"), b.style);
    return json;
}

bool backdropFromJson(const QJsonObject& json, Backdrop* out, const Backdrop& base, QString* error, NamedFiles files)
{
    // Lets each check report and leave in one statement, with the error text being optional for
    // the caller.
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    auto has = [&json](const char* key) { return json.contains(QLatin1String(key)); };
    auto text = [&json](const char* key) { return json.value(QLatin1String(key)).toString(); };
    // All changes go to this copy, and *out is assigned at the very end. A failure therefore
    // leaves *out alone, and out may point to the same object as base.
    Backdrop b = base;
    // Applied first so that other keys in the object can refine the sample. Only kind and look are
    // copied; tone, text, dim, blur and the photo stay as in the base, so trying a sample does not
    // lose them.
    if (has("sample")) {
        Backdrop sample;
        if (!backdropSample(text("sample"), &sample))
            return fail(QStringLiteral("Unknown background sample: %1").arg(text("sample")));
        b.kind = sample.kind;
        b.base = sample.base;
        b.pattern = sample.pattern;
        b.ink = sample.ink;
        b.opacity = sample.opacity;
        b.input = sample.input;
        b.palette = sample.palette;
        b.primary = sample.primary;
        b.secondary = sample.secondary;
        b.style = sample.style;
    }
    if (has("type") && !parseBackdropKind(text("type"), &b.kind))
        return fail(QStringLiteral("background type must be theme, solid, pattern, photo, transparent, input or graphic."));
    // A malformed key is refused even when the kind turns out not to be input; the check of the
    // kind follows afterwards.
    if (has("input")) {
        const QString key = text("input").trimmed();
        if (key.isEmpty()) {
            b.input = QUuid();
        } else {
            const QUuid input = QUuid::fromString(key);
            if (input.isNull())
                return fail(QStringLiteral("input must be an input key: %1").arg(key));
            b.input = input;
        }
    }
    // Runs once both the kind and the key are final. Other kinds drop the key, so no stale input
    // stays attached to them.
    if (b.kind != BackdropKind::Input)
        b.input = QUuid();
    else if (b.input.isNull())
        return fail(QStringLiteral("background type input needs the input (its number, name or key)."));
    // "base" and "colour" set the same field, and "colour" is read second, so it wins when both
    // are given.
    for (auto [key, field] : {std::pair{"base", &b.base}, std::pair{"colour", &b.base}, std::pair{"ink", &b.ink}}) {
        if (has(key) && !readColour(json.value(QLatin1String(key)), field))
            return fail(QStringLiteral("%1 must be a colour (#RRGGBB).").arg(QLatin1String(key)));
    }
    if (has("pattern") && !parseBackdropPattern(text("pattern"), &b.pattern))
        return fail(QStringLiteral("pattern must be diagonal, dots, grid, radial, linear, world, paper, maplines, "
                                   "contour, desk, halftone or ruled."));
    // One numeric key with its field, its upper limit and the unit shown in the message. The lower
    // limit is 0 for all of them.
    struct Range {
        const char* key;
        double* field;
        double maximum;
        const char* unit;
    };
    for (auto [key, field, maximum, unit] : {Range{"opacity", &b.opacity, 0.6, ""}, Range{"dim", &b.dim, 0.9, ""},
                                             Range{"blur", &b.blur, 40.0, " px"}}) {
        if (!has(key))
            continue;
        const QJsonValue value = json.value(QLatin1String(key));
        const double v = value.toDouble();
        if (!value.isDouble() || v < -1e-9 || v > maximum + 1e-9)
            return fail(QStringLiteral("%1 must be 0 to %2%3.").arg(QLatin1String(key), QString::number(maximum),
                                                                   QLatin1String(unit)));
        *field = v;
    }
    if (has("tone") && !parseTextTone(text("tone"), &b.tone))
        return fail(QStringLiteral("tone must be auto, light, dark or custom."));
    if (has("text")) {
        const QString colour = text("text").trimmed();
        // Empty text removes the custom colour but leaves the tone as it is; backdropInk then
        // chooses automatically if the tone is custom.
        if (colour.isEmpty()) {
            b.text = QColor();
        } else {
            if (!readColour(colour, &b.text))
                return fail(QStringLiteral("text must be a colour (#RRGGBB)."));
            // A colour alone is enough to select the custom tone. A tone given in the same object
            // is respected.
            if (!has("tone"))
                b.tone = TextTone::Custom;
        }
    }
    if (has("imageUrl"))
        b.imageUrl = text("imageUrl");
    if (has("articlePhoto"))
        b.articlePhoto = json.value(QLatin1String("articlePhoto")).toBool();
    if (has("imageData")) {
        const QByteArray bytes = QByteArray::fromBase64(text("imageData").toLatin1());
        // The small decode is just a test that the bytes are a picture; the bytes themselves are
        // stored unchanged. Empty data passes and removes the photo.
        if (!bytes.isEmpty() && decodePicture(bytes, 64).isNull())
            return fail(QStringLiteral("imageData is not a picture."));
        b.imageData = bytes;
    }
    if (has("imageFile")) {
        b.imageFile = text("imageFile");
        const QString trimmed = b.imageFile.trimmed();
        // The file is read only if the caller allows it, no picture data came along, and the name
        // is not blank and differs from the base's. Sending back an unchanged object thus keeps
        // the stored photo, even if the file has since moved or changed.
        if (files == NamedFiles::Read && !has("imageData") && !trimmed.isEmpty() && trimmed != base.imageFile.trimmed()) {
            const QByteArray bytes = normalizeBackdropImageFile(b.imageFile);
            if (bytes.isEmpty())
                return fail(QStringLiteral("imageFile could not be read as a picture: %1").arg(b.imageFile));
            b.imageData = bytes;
            // The photo now comes from a file, so an article mark and address inherited from the
            // old photo no longer apply. Values given in this object were read above and are kept.
            if (!has("articlePhoto"))
                b.articlePhoto = false;
            if (!has("imageUrl"))
                b.imageUrl.clear();
        }
    }
    // Must come after sample and type, since the final kind decides which style and palette keys
    // count. The base is passed along so that a change of kind can be noticed.
    if (const QString message = readLook(json, b, base); !message.isEmpty())
        return fail(message);
    *out = std::move(b);
    return true;
}

} // namespace tolv::news
