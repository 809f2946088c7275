/*
 * Turns grid columns, safe-area profiles and text roles into fixed numbers in reference units, and
 * cleans up typed text. The vertical positions belong together: in the broadcast profile the
 * bottom line and the ticker band rise by the same 48 pixels, and the floor band fills the strip
 * this opens, so a change to one must be carried to the others. Text clean-up is a chain in which
 * a later step reads the text the earlier ones left.
 */
#include "news/core/newsgrid.h"

#include "i18n/fonts.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace tolv::news {

namespace {

constexpr std::array<TypeStyle, 17> kStyles{{
    {64, 900, 0, 0, 64},
    {58, 800, -1, 0, 44},
    {50, 800, -1, 64, 44},
    {56, 800, 0, 76, 44},
    {52, 700, 0, 72, 36},
    {44, 700, 0, 64, 36},
    {46, 700, 0, 62, 40},
    {40, 600, 0, 56, 40},
    {52, 800, 0, 66, 36},
    {36, 500, 0, 56, 28},
    {34, 700, 0, 0, 28},
    {30, 700, 0, 0, 26},
    {27, 500, 0, 0, 24},
    {30, 800, 0, 0, 30},
    {24, 500, 0, 0, 20},
    {22, 500, 0, 0, 18},
    {22, 700, 0, 0, 18},
}};

// Also the height of the floor band: 1032 + 48 = 1080, the bottom edge of the frame.
constexpr double kBroadcastLift = 48.0;

// The characters after which a quote opens.
bool isOpener(QChar c)
{
    // The curly opening quotes are in the list so that a quote nested directly inside another one
    // opens too.
    static const QString openers = QStringLiteral("([{<「『《〈【\u201C\u2018");
    return openers.contains(c);
}

bool opensAfter(const QString& result)
{
    // Must come first: back() may not be called on an empty string.
    if (result.isEmpty())
        return true;
    const QChar previous = result.back();
    return previous.isSpace() || isOpener(previous);
}

// Direction is judged from the converted output, not the input, so earlier quotes count in their
// curly form. In "It's" with its double quotes, the first quote opens at the empty start, the
// apostrophe between t and s becomes U+2019, and the last quote closes after the s.
QString smartQuotes(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            result += opensAfter(result) ? QChar(0x201C) : QChar(0x201D);
        } else if (c == QLatin1Char('\'')) {
            const bool between = !result.isEmpty() && result.back().isLetterOrNumber() && i + 1 < text.size()
                && text.at(i + 1).isLetterOrNumber();
            if (between)
                result += QChar(0x2019);
            else
                result += opensAfter(result) ? QChar(0x2018) : QChar(0x2019);
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace

double columnLeft(int column)
{
    // Column 1 starts at 96 and column 12 at 1702; 1702 + 122 = 1824 leaves the right margin of
    // 96.
    return 96.0 + (column - 1) * 146.0;
}

double columnSpanWidth(int columns)
{
    // One gutter fewer than columns: three columns give 366 + 48 = 414, all twelve 1728.
    return columns <= 0 ? 0.0 : columns * 122.0 + (columns - 1) * 24.0;
}

QString safeProfileName(SafeProfile profile)
{
    return profile == SafeProfile::Broadcast ? QStringLiteral("broadcast") : QStringLiteral("online");
}

bool parseSafeProfile(const QString& text, SafeProfile* out)
{
    const QString word = text.trimmed().toLower();
    if (word == QLatin1String("online") || word == QStringLiteral("온라인")) {
        *out = SafeProfile::Online;
        return true;
    }
    if (word == QLatin1String("broadcast") || word == QLatin1String("broadcastsafe")
        || word == QLatin1String("broadcast-safe") || word == QStringLiteral("방송")
        || word == QStringLiteral("방송 세이프")) {
        *out = SafeProfile::Broadcast;
        return true;
    }
    return false;
}

// Unraised, the line stays 2 pixels above the ticker band in both profiles: 1026 against 1028
// online, 978 against 980 for broadcast. Raised, it is 14 pixels higher.
double bottomLine(SafeProfile profile, bool raised)
{
    const double line = raised ? 1012.0 : 1026.0;
    return profile == SafeProfile::Broadcast ? line - kBroadcastLift : line;
}

QRectF tickerBand(SafeProfile profile)
{
    return QRectF(0.0, profile == SafeProfile::Broadcast ? 980.0 : 1028.0, kReferenceWidth, 52.0);
}

QRectF tickerFloor(SafeProfile profile)
{
    if (profile != SafeProfile::Broadcast)
        return QRectF(0.0, 0.0, 0.0, 0.0);
    return QRectF(0.0, 1032.0, kReferenceWidth, kBroadcastLift);
}

TypeStyle typeStyle(TextRole role)
{
    const auto index = qint32(role);
    // Checked while still signed; a negative role cast to size_t would become a huge index.
    if (index < 0 || index >= qint32(kStyles.size()))
        return TypeStyle();
    return kStyles[std::size_t(index)];
}

QString normalizeTypography(const QString& text, const TypographyOptions& options)
{
    static const QRegularExpression stops(QStringLiteral("\\.{3,}"));
    static const QRegularExpression blanks(QStringLiteral("[ \\t]{2,}"));
    static const QRegularExpression aroundFeed(QStringLiteral("[ \\t]*\\n[ \\t]*"));
    QString result = text;
    if (options.ellipsis)
        result.replace(stops, QStringLiteral("\u2026"));
    if (options.smartQuotes)
        result = smartQuotes(result);
    if (options.collapseSpaces) {
        // Needs two or more blanks to match, so a single tab between words stays a tab. Line feeds
        // are left to the next step, which keeps empty lines; trimming then drops feeds at the
        // ends.
        result.replace(blanks, QStringLiteral(" "));
        result.replace(aroundFeed, QStringLiteral("\n"));
        result = result.trimmed();
    }
    return result;
}

QFont newsFont(int pixelSize, int weight, double tracking)
{
    QFont font(QStringLiteral("Noto Sans KR"));
    font.setStyleHint(QFont::SansSerif);
    // QFont accepts only pixel sizes above zero.
    font.setPixelSize(std::max(pixelSize, 1));
    font.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    // Percentage spacing counts 100 as unchanged, so a tracking of -1 is set as 99.
    if (tracking != 0.0)
        font.setLetterSpacing(QFont::PercentageSpacing, 100.0 + tracking);
    // Tabular figures come with the face: the built-in faces (the Korean
    // faces of Noto Sans CJK) give the ten digits one advance and kern no
    // pair of them, and have no proportional figures to switch away from, so
    // no OpenType feature is asked for (Qt 6.4 could not: QFont::setFeature
    // came with Qt 6.7). The news text tests hold every weight to it.
    return font;
}

bool ensureFonts()
{
    // Answers false at once without a graphical application.
    return fonts::ensureBundled();
}

} // namespace tolv::news
