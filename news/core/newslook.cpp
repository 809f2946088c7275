/*
 * Turns theme ids, custom accents and stored JSON into complete themes, and supplies the easing
 * and contrast arithmetic behind them. Two tables of key and member pointer drive both directions
 * of the JSON exchange, and the colour table also fills the built-in themes by position.
 * withAccent puts a chosen accent on a theme and derives the dependent colours through
 * withContrast, which tests its candidates with contrastRatio. No theme is changed in place:
 * results come back as copies or through out.
 */
#include "news/core/newslook.h"

#include "video/positionmath.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <algorithm>
#include <array>
#include <cmath>

namespace tolv::news {

namespace {

// The colour table of a theme in the order of its JSON keys.
using ColourField = QColor Theme::*;
struct NamedColour {
    const char* key;
    ColourField field;
};
// The first twenty rows must keep this order, because makeTheme assigns its colours by row number:
// a swapped row would put built-in colours on the wrong members without an error. bug and live
// stand last, beyond that loop. The JSON functions go by key, so order does not matter to them.
const std::array<NamedColour, 22> kColours{{
    {"surface", &Theme::surface},
    {"surface2", &Theme::surface2},
    {"ink", &Theme::ink},
    {"ink2", &Theme::ink2},
    {"accent", &Theme::accent},
    {"accentInk", &Theme::accentInk},
    {"accentText", &Theme::accentText},
    {"card", &Theme::card},
    {"cardInk", &Theme::cardInk},
    {"cardInk2", &Theme::cardInk2},
    {"cardAccentText", &Theme::cardAccentText},
    {"highlight", &Theme::highlight},
    {"highlightInk", &Theme::highlightInk},
    {"ticker", &Theme::ticker},
    {"tickerInk", &Theme::tickerInk},
    {"tickerChip", &Theme::tickerChip},
    {"backdropA", &Theme::backdropA},
    {"backdropB", &Theme::backdropB},
    {"pullout", &Theme::pullout},
    {"pulloutInk", &Theme::pulloutInk},
    {"bug", &Theme::bug},
    {"live", &Theme::live},
}};

using MotionField = int ThemeMotion::*;
struct NamedTiming {
    const char* key;
    MotionField field;
};
const std::array<NamedTiming, 5> kTimings{{
    {"fast", &ThemeMotion::fast},
    {"base", &ThemeMotion::base},
    {"slow", &ThemeMotion::slow},
    {"layout", &ThemeMotion::layout},
    {"stagger", &ThemeMotion::stagger},
}};

// The display names, translated in the context "NewsTheme".
struct BuiltinName {
    const char* id;
    const char* name;
};
const std::array<BuiltinName, 3> kNames{{
    {"zevo.navy", QT_TRANSLATE_NOOP("NewsTheme", "네이비 클래식")},
    {"zevo.white", QT_TRANSLATE_NOOP("NewsTheme", "클린 화이트")},
    {"zevo.dark", QT_TRANSLATE_NOOP("NewsTheme", "다크 브로드캐스트")},
}};

// A built-in theme from its id, name and twenty colours in table order
// (bug and live stay the defaults).
Theme makeTheme(int index, std::array<QRgb, 20> colours, double radius)
{
    Theme theme;
    theme.id = QString::fromLatin1(kNames[index].id);
    theme.name = QString::fromUtf8(kNames[index].name);
    for (std::size_t i = 0; i < colours.size(); ++i)
        theme.*kColours[i].field = QColor::fromRgb(colours[i]);
    theme.radius = radius;
    return theme;
}

QList<Theme> makeBuiltins()
{
    return {
        makeTheme(0,
                  {0x0E2650, 0x0A1C3D, 0xFFFFFF, 0xAFC2E4, 0x1E78E0, 0xFFFFFF, 0x7CC4FF, 0xFFFFFF, 0x0C1A36, 0x56647F,
                   0x1769D1, 0xFFE04D, 0x0C1A36, 0x071633, 0xE6EDF9, 0x1C3A6E, 0x0B2148, 0x1D4C8F, 0xFFFFFF, 0x0C1A36},
                  6.0),
        makeTheme(1,
                  {0xFFFFFF, 0xE9EDF2, 0x101522, 0x5A6375, 0x087F78, 0xFFFFFF, 0x087F78, 0xFFFFFF, 0x101522, 0x5A6375,
                   0x087F78, 0xFFE04D, 0x101522, 0x101522, 0xF2F4F7, 0x2C3446, 0xE3E7ED, 0xC6CFDA, 0x101522, 0xFFFFFF},
                  14.0),
        makeTheme(2,
                  {0x16181D, 0x0D0F12, 0xFFFFFF, 0xA3A9B5, 0xFFB020, 0x16181D, 0xFFC34D, 0x1F2229, 0xF3F4F6, 0xA3A9B5,
                   0xFFC34D, 0xFFD23F, 0x16181D, 0x0A0B0E, 0xE8EAEE, 0x2A2E36, 0x121418, 0x2A2F38, 0xFFB020, 0x16181D},
                  2.0),
    };
}

const QString kPrefix = QStringLiteral("zevo.");

// Linear light of one sRGB channel, for c from 0 to 255. The straight segment ends at c = 10 (10 /
// 255 = 0.0392); from 11 on the power curve applies, and 255 gives 1.
double channel(int c)
{
    const double s = c / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

// Rounds to 8 bits per channel and drops alpha, so withContrast measures exactly the colour that
// it returns.
QColor opaqueRgb(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return QColor(rgb.red(), rgb.green(), rgb.blue());
}

} // namespace

double ease(Ease curve, double t)
{
    // Cubic Bezier curves from (0, 0) to (1, 1), solved for x = t as the
    // layer animations' timing curves are.
    switch (curve) {
    case Ease::Out:
        return video::bezierTiming(QPointF(0.2, 0.8), QPointF(0.2, 1.0), t);
    case Ease::In:
        return video::bezierTiming(QPointF(0.4, 0.0), QPointF(1.0, 1.0), t);
    case Ease::InOut:
        return video::bezierTiming(QPointF(0.65, 0.0), QPointF(0.35, 1.0), t);
    default:
        return std::clamp(t, 0.0, 1.0);
    }
}

const QList<Theme>& builtinThemes()
{
    static const QList<Theme> themes = makeBuiltins();
    return themes;
}

// Callers recognise a miss by the empty id. " Navy " becomes "zevo.navy" and matches; a blank id
// becomes just "zevo.", which no theme has.
Theme builtinTheme(const QString& id)
{
    QString full = id.trimmed().toLower();
    if (!full.startsWith(kPrefix))
        full.prepend(kPrefix);
    for (const Theme& theme : builtinThemes()) {
        if (theme.id == full)
            return theme;
    }
    return Theme();
}

QString shortThemeId(const QString& id)
{
    return id.startsWith(kPrefix) ? id.mid(kPrefix.size()) : id;
}

QString themeDisplayName(const QString& id)
{
    for (const BuiltinName& entry : kNames) {
        const QString full = QString::fromLatin1(entry.id);
        if (id == full || id == shortThemeId(full))
            return QCoreApplication::translate("NewsTheme", entry.name);
    }
    return id;
}

double relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.red()) + 0.7152 * channel(rgb.green()) + 0.0722 * channel(rgb.blue());
}

// The order of the two colours does not matter. Black and white give 1.05 / 0.05 = 21, a colour
// with itself gives 1.
double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Bisects the HSL lightness between the colour's own value and the far end of the range, so the
// result stays close to the original while meeting the ratio.
QColor withContrast(const QColor& colour, const QColor& background, double ratio)
{
    if (!colour.isValid() || !background.isValid() || contrastRatio(colour, background) >= ratio)
        return colour;
    const QColor hsl = colour.toHsl();
    const float hue = std::max(hsl.hslHueF(), 0.0f); // an achromatic hue counts as 0
    const float saturation = hsl.hslSaturationF();
    const double l0 = hsl.lightnessF();
    // Near 0.18 white and black contrast about equally: 1.05 / 0.23 = 4.57 for white, 0.23 / 0.05
    // = 4.6 for black. Below it going lighter has more room, above it going darker.
    const bool dark = relativeLuminance(background) < 0.18;
    auto at = [&](double lightness) {
        return opaqueRgb(QColor::fromHslF(hue, saturation, float(std::clamp(lightness, 0.0, 1.0))));
    };
    auto reaches = [&](double lightness) { return contrastRatio(at(lightness), background) >= ratio; };
    // If even the far end fails, the search has no passing bound to start from. The better of
    // white and black is returned then, though the ratio may stay unmet.
    if (!reaches(dark ? 1.0 : 0.0)) {
        const QColor white(Qt::white);
        const QColor black(Qt::black);
        return contrastRatio(white, background) >= contrastRatio(black, background) ? white : black;
    }
    // One end passes and the other is the original lightness, which failed the test at the top: hi
    // passes on a dark background, lo on a light one. Each step keeps that true, so the passing
    // end is the one to return.
    double lo = dark ? l0 : 0.0;
    double hi = dark ? 1.0 : l0;
    for (int step = 0; step < 40; ++step) {
        const double mid = std::clamp((lo + hi) / 2.0, 0.0, 1.0);
        const bool ok = reaches(mid);
        if (dark)
            (ok ? hi : lo) = mid;
        else
            (ok ? lo : hi) = mid;
    }
    const double found = dark ? hi : lo;
    if (contrastRatio(at(found), background) < ratio)
        return at(dark ? std::min(found + 0.004, 1.0) : std::max(found - 0.004, 0.0));
    return at(found);
}

Theme withAccent(const Theme& theme, const QColor& accent)
{
    if (!accent.isValid())
        return theme;
    // Choosing the built-in accent of a built-in theme gives the theme back as it is, keeping its
    // listed text colours instead of derived ones.
    if (accent.rgb() == theme.accent.rgb()) {
        const Theme builtin = builtinTheme(theme.id);
        // An unknown id yields the empty default theme, whose unset accent reads as black through
        // rgb(); without the id test a black accent would seem to match a built-in one.
        if (!builtin.id.isEmpty() && builtin.accent.rgb() == accent.rgb())
            return theme;
    }
    Theme out = theme;
    out.accent = opaqueRgb(accent);
    out.accentText = withContrast(out.accent, theme.surface, 4.5);
    out.cardAccentText = withContrast(out.accent, theme.card, 4.5);
    const QColor white(Qt::white);
    // Text on the accent takes white or the theme's surface, whichever contrasts more, white on a
    // tie. In zevo.dark the accent 0xFFB020 is bright, so its surface 0x16181D wins.
    out.accentInk
        = contrastRatio(white, out.accent) >= contrastRatio(theme.surface, out.accent) ? white : theme.surface;
    return out;
}

QString colourText(const QColor& colour)
{
    return colour.isValid() ? colour.name(QColor::HexRgb).toUpper() : QString();
}

QJsonObject themeToJson(const Theme& theme)
{
    QJsonObject colours;
    for (const NamedColour& entry : kColours)
        colours.insert(QLatin1String(entry.key), colourText(theme.*entry.field));
    QJsonObject motion;
    for (const NamedTiming& entry : kTimings)
        motion.insert(QLatin1String(entry.key), theme.motion.*entry.field);
    QJsonObject json;
    json.insert(QStringLiteral("id"), theme.id);
    json.insert(QStringLiteral("name"), theme.name);
    json.insert(QStringLiteral("accent"), colourText(theme.accent));
    json.insert(QStringLiteral("radius"), theme.radius);
    json.insert(QStringLiteral("colours"), colours);
    json.insert(QStringLiteral("motion"), motion);
    return json;
}

// Works on a copy of defaults and writes out last, so a blank id changes nothing and out may point
// at defaults itself.
bool themeFromJson(const QJsonObject& json, Theme* out, const Theme& defaults)
{
    const QString id = json.value(QLatin1String("id")).toString().trimmed();
    if (id.isEmpty())
        return false;
    Theme theme = defaults;
    theme.id = id;
    theme.name = json.value(QLatin1String("name")).toString(defaults.name);
    const QJsonObject colours = json.value(QLatin1String("colours")).toObject();
    for (const NamedColour& entry : kColours) {
        const QColor colour = QColor::fromString(colours.value(QLatin1String(entry.key)).toString());
        if (colour.isValid())
            theme.*entry.field = colour;
    }
    // Read after the table, so the top-level accent wins over the one in colours. The colours that
    // depend on the accent are not derived again here.
    const QColor accent = QColor::fromString(json.value(QLatin1String("accent")).toString());
    if (accent.isValid())
        theme.accent = accent;
    theme.radius = std::clamp(json.value(QLatin1String("radius")).toDouble(defaults.radius), 0.0, 64.0);
    const QJsonObject motion = json.value(QLatin1String("motion")).toObject();
    for (const NamedTiming& entry : kTimings) {
        const double value = motion.value(QLatin1String(entry.key)).toDouble(defaults.motion.*entry.field);
        theme.motion.*entry.field = int(std::lround(std::clamp(value, 0.0, 5000.0)));
    }
    *out = theme;
    return true;
}

} // namespace tolv::news
