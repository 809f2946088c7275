#pragma once
// The news look that every news graphic shares: the easing curves of news
// animation, the news theme (22 named colours, a corner radius and five
// motion timings), the three built-in themes, the WCAG contrast rules that
// keep accent-coloured text readable, a theme for a custom accent colour, and
// the JSON exchange form of one theme.
//
// Threads: pure functions, any thread; the built-in list is made once, under
// the one-time guard of a function-local static, and never written after.

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace tolv::news {

// Any other value behaves as Linear.
enum class Ease : qint32 { Linear = 0, Out = 1, In = 2, InOut = 3 };

// The curve's value at t (clamped to [0, 1]); Out, In and InOut are cubic
// Bezier curves from (0, 0) to (1, 1).
double ease(Ease curve, double t);

// Durations of news animation, milliseconds.
struct ThemeMotion {
    int fast = 160;
    int base = 280;
    int slow = 420;
    int layout = 600;
    int stagger = 80;

    bool operator==(const ThemeMotion&) const = default;
};

// The colours are unset (invalid) unless a theme gives them, but for bug and
// live, which every built-in theme shares.
struct Theme {
    QString id; // built-in themes: "zevo." and a short id
    QString name; // display name (the built-in themes carry their Korean names)
    QColor surface;
    QColor surface2;
    QColor ink;
    QColor ink2;
    QColor accent;
    QColor accentInk; // text drawn on the accent
    QColor accentText; // accent-coloured text on panels
    QColor card;
    QColor cardInk;
    QColor cardInk2;
    QColor cardAccentText;
    QColor highlight;
    QColor highlightInk;
    QColor ticker;
    QColor tickerInk;
    QColor tickerChip;
    QColor backdropA;
    QColor backdropB;
    QColor pullout;
    QColor pulloutInk;
    QColor bug = QColor(0xFF, 0xFF, 0xFF);
    QColor live = QColor(0xE5, 0x32, 0x2D);
    double radius = 6.0; // corner radius, 1920x1080 reference pixels
    ThemeMotion motion;

    bool operator==(const Theme&) const = default;
};

// The three built-in themes: navy, white, dark.
const QList<Theme>& builtinThemes();
// The built-in theme of a full or short id (trimmed, any case); a default
// theme with an empty id when there is none.
Theme builtinTheme(const QString& id);
// The id without its leading "zevo." (compared with case).
QString shortThemeId(const QString& id);
// The translated name of a built-in theme by full or short id (with case);
// any other id comes back unchanged.
QString themeDisplayName(const QString& id);

// WCAG 2 relative luminance and contrast ratio.
double relativeLuminance(const QColor& colour);
double contrastRatio(const QColor& a, const QColor& b);
// The colour moved in lightness (hue and saturation kept) until it reaches the
// ratio against the background: lighter on a dark background, darker on a
// light one; plain white or black when no lightness reaches it. Unchanged when
// either colour is invalid or the ratio is met already.
QColor withContrast(const QColor& colour, const QColor& background, double ratio);
// The theme with a new accent and the three colours that depend on it
// (accentText, cardAccentText, accentInk).
Theme withAccent(const Theme& theme, const QColor& accent);

// The colour as "#RRGGBB" (upper case, no alpha); empty for an unset colour.
QString colourText(const QColor& colour);

QJsonObject themeToJson(const Theme& theme);
// Reads a theme over defaults; false (out untouched) when "id" is blank.
// Colours that do not parse keep the default; radius and timings are clamped.
bool themeFromJson(const QJsonObject& json, Theme* out, const Theme& defaults);

} // namespace tolv::news
