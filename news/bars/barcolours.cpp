/*
 * Turns stored or chosen bar colours into the final colours of the bar's elements. A
 * NewsBarColours holds overrides, in which an invalid QColor means unset; it is filled from JSON,
 * from single text values or from a named palette. barPalette() then lays these overrides over a
 * Theme, and contrastWarnings() takes that result together with the same overrides to report pairs
 * that read badly. Id lookup and JSON go through one table of member pointers, so an id and its
 * field stay in step.
 */
#include "news/bars/barcolours.h"

#include "news/core/newslook.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace tolv::news {

namespace {

// Ties an id to its field, so that lookup, listing and JSON can loop over the fields. A field
// without an entry here could not be reached by id and would be missing from the saved JSON.
struct ColourMember {
    const char* id;
    QColor NewsBarColours::*member;
};

// The general elements, then the top band.
const std::array<ColourMember, 16> kMembers{{
    {"headlineFill", &NewsBarColours::headlineFill},
    {"headlineText", &NewsBarColours::headlineText},
    {"accent", &NewsBarColours::accent},
    {"chip", &NewsBarColours::chip},
    {"tickerFill", &NewsBarColours::tickerFill},
    {"tickerText", &NewsBarColours::tickerText},
    {"tickerChip", &NewsBarColours::tickerChip},
    {"clock", &NewsBarColours::clock},
    {"programBugFill", &NewsBarColours::programBugFill},
    {"programBugText", &NewsBarColours::programBugText},
    {"topicFill", &NewsBarColours::topicFill},
    {"topicText", &NewsBarColours::topicText},
    {"channelBugText", &NewsBarColours::channelBugText},
    {"channelBugOutline", &NewsBarColours::channelBugOutline},
    {"liveChipFill", &NewsBarColours::liveChipFill},
    {"liveChipText", &NewsBarColours::liveChipText},
}};
// Index of programBugFill, the first top band entry: 0 to 7 are the general elements. An entry
// added before it has to raise this number, or clock would be listed with the top band.
constexpr std::size_t kTopBandStart = 8;

// The member of an element id (compared with case); null for none.
QColor NewsBarColours::*memberOf(const QString& id)
{
    for (const ColourMember& entry : kMembers) {
        if (id == QLatin1String(entry.id))
            return entry.member;
    }
    return nullptr;
}

const QString kOutlineId = QStringLiteral("channelBugOutline");

struct PaletteEntry {
    const char* id;
    const char* name; // translated in "NewsBar"
    std::array<const char*, 10> colours; // c1 .. c10
};

// The order here is the order of barPaletteIds(), and the first match wins in the searches. Ids
// must be lower case, because barPaletteColours() lowers its input before comparing. The macro
// only marks the names for translation; barPaletteName() translates them when asked.
const std::array<PaletteEntry, 17> kPalettes{{
    {"navy",
     QT_TRANSLATE_NOOP("NewsBar", "네이비"),
     {"#0F2A5C", "#FFFFFF", "#5CB8FF", "#1565C0", "#08162F", "#E8EEF8", "#23457F", "#1565C0", "#1565C0", "#FFFFFF"}},
    {"white",
     QT_TRANSLATE_NOOP("NewsBar", "화이트"),
     {"#FFFFFF", "#111827", "#0B57D0", "#0B57D0", "#141922", "#F3F4F6", "#394150", "#0B57D0", "#0B57D0", "#FFFFFF"}},
    {"charcoal",
     QT_TRANSLATE_NOOP("NewsBar", "차콜 오렌지"),
     {"#1C1F26", "#FFFFFF", "#FFA31A", "#FFA31A", "#0E1014", "#ECEEF2", "#363C48", "#FFA31A", "#FFA31A", "#16181D"}},
    {"teal",
     QT_TRANSLATE_NOOP("NewsBar", "청록"),
     {"#0B3B3A", "#FFFFFF", "#5ED6CA", "#0D7F75", "#062625", "#E4F3F1", "#15524E", "#0D7F75", "#0D7F75", "#FFFFFF"}},
    {"burgundy",
     QT_TRANSLATE_NOOP("NewsBar", "버건디"),
     {"#45101F", "#FFFFFF", "#F7B9C6", "#9A1C3B", "#290913", "#F7EAEE", "#6A1A30", "#9A1C3B", "#9A1C3B", "#FFFFFF"}},
    {"forest",
     QT_TRANSLATE_NOOP("NewsBar", "숲"),
     {"#12301E", "#FFFFFF", "#93DB98", "#2B7A33", "#0A1D11", "#E7F3E9", "#22512F", "#2B7A33", "#2B7A33", "#FFFFFF"}},
    {"purple",
     QT_TRANSLATE_NOOP("NewsBar", "보라"),
     {"#29194D", "#FFFFFF", "#C7AEFF", "#6539CC", "#160D2B", "#EEE8FA", "#40296F", "#6539CC", "#6539CC", "#FFFFFF"}},
    {"gold",
     QT_TRANSLATE_NOOP("NewsBar", "블랙 골드"),
     {"#121212", "#FFFFFF", "#E9BB2B", "#E9BB2B", "#000000", "#F2F2F2", "#3B3428", "#E9BB2B", "#E9BB2B", "#16181D"}},
    {"sky",
     QT_TRANSLATE_NOOP("NewsBar", "하늘"),
     {"#E7F0FB", "#0B1F3A", "#0B57D0", "#0B57D0", "#0B1F3A", "#FFFFFF", "#21426F", "#0B57D0", "#0B57D0", "#FFFFFF"}},
    {"paper",
     QT_TRANSLATE_NOOP("NewsBar", "크림"),
     {"#F4ECDD", "#1E1B16", "#8A4A08", "#2A251E", "#2A251E", "#F4ECDD", "#51483B", "#8A4A08", "#2A251E", "#FFFFFF"}},
    {"mono",
     QT_TRANSLATE_NOOP("NewsBar", "흑백"),
     {"#FFFFFF", "#000000", "#000000", "#111111", "#111111", "#FFFFFF", "#444444", "#2E2E2E", "#111111", "#FFFFFF"}},
    {"steel",
     QT_TRANSLATE_NOOP("NewsBar", "스틸"),
     {"#263238", "#FFFFFF", "#86D0C9", "#455A64", "#182125", "#ECEFF1", "#3A4B53", "#455A64", "#455A64", "#FFFFFF"}},
    {"royal",
     QT_TRANSLATE_NOOP("NewsBar", "로열 블루"),
     {"#1E40AF", "#FFFFFF", "#FFD54F", "#FFD54F", "#0B1F5C", "#F1F4FB", "#2C4DB8", "#FFD54F", "#FFD54F", "#16181D"}},
    {"emerald",
     QT_TRANSLATE_NOOP("NewsBar", "에메랄드"),
     {"#0B5D45", "#FFFFFF", "#8FF0CB", "#0B7A5A", "#06382A", "#E6F6F0", "#0F5A45", "#0B7A5A", "#0B7A5A", "#FFFFFF"}},
    {"darkred",
     QT_TRANSLATE_NOOP("NewsBar", "다크 레드"),
     {"#7A0E14", "#FFFFFF", "#FFB4A0", "#C62828", "#3A0609", "#F8E9E9", "#6E1218", "#C62828", "#C62828", "#FFFFFF"}},
    {"midnight",
     QT_TRANSLATE_NOOP("NewsBar", "미드나이트"),
     {"#0D1117", "#FFFFFF", "#8AB4FF", "#3D5AFE", "#05070B", "#DCE3F0", "#1B2333", "#3D5AFE", "#3D5AFE", "#FFFFFF"}},
    {"sage",
     QT_TRANSLATE_NOOP("NewsBar", "세이지"),
     {"#DDE5D6", "#1F2A1C", "#36602F", "#4F7A47", "#2F3B2C", "#EEF2EA", "#4A5A45", "#4F7A47", "#4F7A47", "#FFFFFF"}},
}};

const char* const kThemePaletteName = QT_TRANSLATE_NOOP("NewsBar", "테마 색");

// Sixteen defaults with the palette's twelve overrides.
NewsBarColours paletteColours(const PaletteEntry& entry)
{
    const auto c = [&entry](int n) { return QColor::fromString(QLatin1String(entry.colours[std::size_t(n - 1)])); };
    NewsBarColours colours;
    // c1 and c2 each serve two elements, which makes twelve out of ten. The channel bug and live
    // chip colours are not touched and keep their defaults.
    colours.headlineFill = c(1);
    colours.topicFill = c(1);
    colours.headlineText = c(2);
    colours.topicText = c(2);
    colours.accent = c(3);
    colours.chip = c(4);
    colours.tickerFill = c(5);
    colours.tickerText = c(6);
    colours.tickerChip = c(7);
    colours.clock = c(8);
    colours.programBugFill = c(9);
    colours.programBugText = c(10);
    return colours;
}

const QColor kDarkInk(0x16, 0x18, 0x1D);

// White when it reads at least as well as the dark ink on the fill.
QColor readableInk(const QColor& fill)
{
    const QColor white(Qt::white);
    return contrastRatio(white, fill) >= contrastRatio(kDarkInk, fill) ? white : kDarkInk;
}

QColor overrideOr(const QColor& colour, const QColor& fallback)
{
    // Tests validity, not alpha: a transparent colour is valid and therefore replaces the
    // fallback, which is how an outline of none stays switched off.
    return colour.isValid() ? colour : fallback;
}

} // namespace

QStringList newsBarColourIds()
{
    QStringList ids;
    for (std::size_t i = 0; i < kTopBandStart; ++i)
        ids.append(QLatin1String(kMembers[i].id));
    return ids + newsBarTopBandColourIds();
}

QStringList newsBarTopBandColourIds()
{
    QStringList ids;
    for (std::size_t i = kTopBandStart; i < kMembers.size(); ++i)
        ids.append(QLatin1String(kMembers[i].id));
    return ids;
}

// The pointer leads into the caller's struct, so it lives only as long as that does;
// newsBarColoursFromJson() writes through it. An unknown id gives null.
QColor* newsBarColour(NewsBarColours& colours, const QString& id)
{
    const auto member = memberOf(id);
    return member ? &(colours.*member) : nullptr;
}

QColor newsBarColour(const NewsBarColours& colours, const QString& id)
{
    const auto member = memberOf(id);
    return member ? colours.*member : QColor();
}

// Three results are possible: invalid for default or empty text, fully transparent for an outline
// of none or off, otherwise an opaque colour. On failure out is left as it was, and the reason
// goes to error if that is given.
bool parseNewsBarColourValue(const QString& id, const QString& text, QColor* out, QString* error)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0) {
        *out = QColor();
        return true;
    }
    const bool outline = id == kOutlineId;
    if (outline
        && (trimmed.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0
            || trimmed.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0)) {
        *out = QColor(0, 0, 0, 0);
        return true;
    }
    // fromString() also takes colour names and forms with alpha. Building the result from red,
    // green and blue alone drops that alpha: #80FF0000 is stored as opaque red.
    const QColor parsed = QColor::fromString(trimmed);
    if (parsed.isValid()) {
        *out = QColor(parsed.red(), parsed.green(), parsed.blue());
        return true;
    }
    if (error) {
        *error = (outline ? QStringLiteral("Colour %1 must be #RRGGBB, none or default.")
                          : QStringLiteral("Colour %1 must be #RRGGBB or default."))
                     .arg(id);
    }
    return false;
}

QString newsBarColourValue(const QColor& colour)
{
    // Must come first: name() on an invalid colour gives #000000, so unset would be written as
    // black.
    if (!colour.isValid())
        return QStringLiteral("default");
    if (colour.alpha() == 0)
        return QStringLiteral("none");
    return colour.name(QColor::HexRgb).toLower();
}

QJsonObject newsBarColoursToJson(const NewsBarColours& colours)
{
    QJsonObject object;
    for (const ColourMember& entry : kMembers) {
        const QColor& colour = colours.*entry.member;
        if (colour.isValid())
            object.insert(QLatin1String(entry.id), newsBarColourValue(colour));
    }
    return object;
}

bool newsBarColoursFromJson(const QJsonObject& object, NewsBarColours* out, QString* error)
{
    // Collected in a local first and copied out only at the end: a bad key or value halfway leaves
    // the caller's colours unchanged.
    NewsBarColours colours;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        QColor* colour = newsBarColour(colours, it.key());
        if (!colour) {
            if (error)
                *error = QStringLiteral("Unknown colour %1 (%2).")
                             .arg(it.key(), newsBarColourIds().join(QLatin1String(", ")));
            return false;
        }
        // toString() gives an empty string for a JSON value that is not a string, so a number or
        // null here counts as default.
        if (!parseNewsBarColourValue(it.key(), it.value().toString(), colour, error))
            return false;
    }
    *out = colours;
    return true;
}

QStringList barPaletteIds()
{
    QStringList ids;
    for (const PaletteEntry& entry : kPalettes)
        ids.append(QLatin1String(entry.id));
    return ids;
}

bool barPaletteColours(const QString& id, NewsBarColours* out)
{
    // Spaces around the word and its case do not matter, so " Navy " finds navy; barPaletteName()
    // compares the id exactly.
    const QString word = id.trimmed().toLower();
    if (word == QLatin1String("theme") || word == QLatin1String("default")) {
        *out = NewsBarColours();
        return true;
    }
    for (const PaletteEntry& entry : kPalettes) {
        if (word == QLatin1String(entry.id)) {
            *out = paletteColours(entry);
            return true;
        }
    }
    return false;
}

QString barPaletteName(const QString& id)
{
    if (id == QLatin1String("theme"))
        return QCoreApplication::translate("NewsBar", kThemePaletteName);
    for (const PaletteEntry& entry : kPalettes) {
        if (id == QLatin1String(entry.id))
            return QCoreApplication::translate("NewsBar", entry.name);
    }
    return id;
}

QString barPaletteOf(const NewsBarColours& colours)
{
    if (colours.isDefault())
        return QStringLiteral("theme");
    // The palette is recognised by its colours alone: each one is built anew and compared, and a
    // set equal to none gives an empty string.
    for (const PaletteEntry& entry : kPalettes) {
        if (paletteColours(entry) == colours)
            return QLatin1String(entry.id);
    }
    return QString();
}

BarPalette barPalette(const Theme& theme, const NewsBarColours& o)
{
    BarPalette p;
    p.headlineFill = overrideOr(o.headlineFill, theme.surface);
    // A headline fill set alone keeps the theme's ink here; no ink is computed for it, so
    // contrastWarnings() is what catches a poor pair.
    p.headlineText = overrideOr(o.headlineText, theme.ink);
    p.nameText = overrideOr(o.accent, theme.accentText);
    p.accent = overrideOr(o.accent, theme.accent);
    p.chipFill = overrideOr(o.chip, theme.accent);
    // theme.accentInk goes with theme.accent as the fill, so once the chip fill is overridden an
    // ink is picked for the new one. This reads p.chipFill, which has to be set before it.
    p.chipText = o.chip.isValid() ? readableInk(p.chipFill) : theme.accentInk;
    p.tickerFill = overrideOr(o.tickerFill, theme.ticker);
    p.tickerText = overrideOr(o.tickerText, theme.tickerInk);
    p.tickerChipFill = overrideOr(o.tickerChip, theme.tickerChip);
    p.tickerChipText = p.tickerText;
    p.clockFill = overrideOr(o.clock, theme.accent);
    p.clockText = o.clock.isValid() ? readableInk(p.clockFill) : theme.accentInk;
    p.programBugFill = overrideOr(o.programBugFill, theme.accent);
    // The element's own text colour comes first, then an ink picked for an overridden fill, then
    // the theme's. topicText and liveChipText below follow the same order, the latter ending in
    // white.
    p.programBugText = o.programBugText.isValid() ? o.programBugText
        : o.programBugFill.isValid()              ? readableInk(p.programBugFill)
                                                  : theme.accentInk;
    p.topicFill = overrideOr(o.topicFill, theme.surface);
    p.topicText = o.topicText.isValid() ? o.topicText : o.topicFill.isValid() ? readableInk(p.topicFill) : theme.ink;
    // The channel bug takes nothing from the theme: its fallbacks are white at 235 / 255, about 92
    // % opaque, and an outline of black at 89 / 255, about 35 %.
    p.channelBugText = overrideOr(o.channelBugText, QColor(255, 255, 255, 235));
    p.channelBugOutline = overrideOr(o.channelBugOutline, QColor(0, 0, 0, 89));
    p.liveChipFill = overrideOr(o.liveChipFill, theme.live);
    p.liveChipText = o.liveChipText.isValid() ? o.liveChipText
        : o.liveChipFill.isValid()            ? readableInk(p.liveChipFill)
                                              : QColor(Qt::white);
    return p;
}

// Needs the overrides besides the resolved palette, because the palette no longer shows which
// colours came from the theme. Pairs without an override are skipped, so a plain theme gives no
// warnings.
QList<std::pair<QString, double>> contrastWarnings(const BarPalette& p, const NewsBarColours& o, double minimum)
{
    struct Pair {
        const char* name;
        QColor text;
        QColor fill;
        bool tested;
    };
    // The headline fill is tested against two texts, and tickerText also counts for the ticker
    // chip, so one override can cause two warnings. They are returned in the order of this table.
    const std::array<Pair, 9> pairs{{
        {"headlineText", p.headlineText, p.headlineFill, o.headlineFill.isValid() || o.headlineText.isValid()},
        {"name", p.nameText, p.headlineFill, o.headlineFill.isValid() || o.accent.isValid()},
        {"chip", p.chipText, p.chipFill, o.chip.isValid()},
        {"tickerText", p.tickerText, p.tickerFill, o.tickerFill.isValid() || o.tickerText.isValid()},
        {"tickerChip", p.tickerChipText, p.tickerChipFill, o.tickerText.isValid() || o.tickerChip.isValid()},
        {"clock", p.clockText, p.clockFill, o.clock.isValid()},
        {"programBug", p.programBugText, p.programBugFill, o.programBugFill.isValid() || o.programBugText.isValid()},
        {"topic", p.topicText, p.topicFill, o.topicFill.isValid() || o.topicText.isValid()},
        {"liveChip", p.liveChipText, p.liveChipFill, o.liveChipFill.isValid() || o.liveChipText.isValid()},
    }};
    QList<std::pair<QString, double>> warnings;
    for (const Pair& pair : pairs) {
        if (!pair.tested)
            continue;
        const double ratio = contrastRatio(pair.text, pair.fill);
        // The small allowance absorbs rounding: with a minimum of 4.5 a ratio of 4.4999999999
        // still passes.
        if (ratio + 1e-9 < minimum)
            warnings.append({QLatin1String(pair.name), ratio});
    }
    return warnings;
}

} // namespace tolv::news
