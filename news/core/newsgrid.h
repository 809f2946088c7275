#pragma once
// The geometry and type every news element shares on the 1920x1080 reference
// frame (y downwards): a twelve-column grid (columns of 122 pixels, gutters of
// 24, margins of 96), the two safe-area profiles with their bottom line,
// ticker band and floor band, the type style of each text role, the news font
// and the typography clean-up of texts typed into news-graphic fields.
//
// Threads: pure functions on any thread, except newsFont and ensureFonts,
// which use the font system and belong to the GUI thread.

#include <QFont>
#include <QRectF>
#include <QString>

namespace tolv::news {

inline constexpr double kReferenceWidth = 1920.0;
inline constexpr double kReferenceHeight = 1080.0;

// The left edge of a 1-based grid column, not clamped: 96 + (column - 1) x 146.
double columnLeft(int column);
// The width of a span of whole columns; 0 for none.
double columnSpanWidth(int columns);

enum class SafeProfile : qint32 {
    Online = 0, // the ticker sits on the bottom edge
    Broadcast = 1, // the lower graphics move up 48 pixels into the broadcast safe area
};

// "broadcast" for Broadcast, "online" for every other value.
QString safeProfileName(SafeProfile profile);
// "online", "온라인", "broadcast", "broadcastsafe", "broadcast-safe", "방송",
// "방송 세이프" (trimmed, any case); *out is written only on success.
bool parseSafeProfile(const QString& text, SafeProfile* out);
// The y the lowest graphics rest on when no ticker shows.
double bottomLine(SafeProfile profile, bool raised);
// The ticker band across the frame, 52 pixels high.
QRectF tickerBand(SafeProfile profile);
// The band under the ticker of the broadcast profile; empty for online.
QRectF tickerFloor(SafeProfile profile);

// The text roles of news graphics; the named ones are those the news
// painters ask for by name.
enum class TextRole : qint32 {
    Banner = 0,
    Headline = 1, // single-line news bar headlines
    HeadlineTwoLines = 2,
    QuoteLead = 3,
    Quote = 4,
    QuoteCompact = 5,
    CardTitle = 6,
    CardSubtitle = 7,
    Figure = 8,
    Body = 9,
    Name = 10,
    Topic = 11, // the news bar's topic, the theme sample's topic
    Ticker = 12,
    Chip = 13,
    Caption = 14,
    SourceDetail = 15, // the provider and date of a source label
    SourceName = 16, // the kind word of a source label
};

struct TypeStyle {
    int size = 36; // pixels
    int weight = 500; // 100..900
    double tracking = 0.0; // letter spacing, percent of the character width
    int lineHeight = 0; // pixels at size; 0 = automatic (1.35 x size)
    int minSize = 0; // smallest size when fitting; 0 or less = size

    bool operator==(const TypeStyle&) const = default;
};

// The style of a role; outside 0..16 the default style above.
TypeStyle typeStyle(TextRole role);

struct TypographyOptions {
    bool smartQuotes = false;
    bool ellipsis = false;
    bool collapseSpaces = false;
};

// The text with the enabled steps applied in this order: runs of three or
// more full stops become "…"; straight quotes become typographic ones
// (apostrophes between letters or digits); runs of blanks collapse, blanks
// around line feeds go and the ends are trimmed.
QString normalizeTypography(const QString& text, const TypographyOptions& options);

// "Noto Sans KR" at the pixel size (at least 1), weight (clamped to
// 100..900) and tracking, unhinted and kerned, with tabular figures: every
// digit has the same advance, so a clock, a countdown or a right-aligned
// number keeps its width as its digits change.
QFont newsFont(int pixelSize, int weight, double tracking);
// Makes the built-in "Noto Sans KR" faces available; false without a
// graphical application (the font system is not touched then).
bool ensureFonts();

} // namespace tolv::news
