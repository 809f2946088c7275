#pragma once
// The settings of a news bar input as one plain value: its three parts (top
// band, headline, ticker), the headline list with the current headline,
// placement, attach row, bar style and colour overrides, the ticker items
// with their motion and clock, and the weather cities; then the runtime
// state the engine keeps per bar (revision, change times, measured widths,
// the resolved ticker), which is never stored and never compared.
//
// What is done with the value (style tables, palettes, JSON, spans) lives in
// news/.
//
// Threads: plain values; any thread.

#include "engine/model/news/newsbaritems.h"

#include <QColor>
#include <QList>
#include <QString>

namespace tolv::news {

inline constexpr qint64 kNewsBarNever = -1000000; // a change time that lies long before any clock

// Where a news bar's headline stands: in a box along the bottom, in a tag
// box at the top left, or in a full-width row attached to the ticker.
enum class HeadlinePlacement : qint32 { Bottom = 0, Tag = 1, Attached = 2 };

// Which of headline and ticker a bar shows.
enum class BarComposition : qint32 { Both = 0, Headline = 1, Ticker = 2 };

// The frame row an attached bar uses.
enum class AttachRow : qint32 { A = 0, B = 1 };

// The nineteen looks of an attached bar (ids and tables in news/bars/barstyles.h).
enum class BarStyle : qint32 {
    Classic = 0,
    Slant = 1,
    Kicker = 2,
    Gradient = 3,
    Rule = 4,
    Block = 5,
    Pill = 6,
    Band = 7,
    Ribbon = 8,
    Glass = 9,
    Inline = 10,
    Split = 11,
    Underline = 12,
    TwoDeck = 13,
    Frame = 14,
    Wedge = 15,
    Flag = 16,
    Column = 17,
    Edge = 18,
};

// Colour overrides of a bar's elements; an invalid colour means none (the
// theme's colour is used). The member names are the element ids.
struct NewsBarColours {
    QColor headlineFill;
    QColor headlineText;
    QColor accent;
    QColor chip;
    QColor tickerFill;
    QColor tickerText;
    QColor tickerChip;
    QColor clock;
    // The top band.
    QColor programBugFill;
    QColor programBugText;
    QColor topicFill;
    QColor topicText;
    QColor channelBugText;
    QColor channelBugOutline; // the one that may be fully transparent
    QColor liveChipFill;
    QColor liveChipText;

    // No member overrides anything.
    bool isDefault() const;
    // No member of the top band overrides anything.
    bool topBandDefault() const;

    bool operator==(const NewsBarColours&) const = default;
};

// One display line of a resolved ticker.
struct ResolvedTickerLine {
    QString section;
    QString text; // empty for clock and date lines
    int kind = 0; // 0 text, 1 clock, 2 date (formatted per frame with format)
    QString format; // of a clock or date line, defaulted; empty for text
    bool stale = false; // from data its source marked old

    bool operator==(const ResolvedTickerLine&) const = default;
};

struct NewsBarSettings {
    // Stored fields.
    bool partTop = true;
    bool partHeadline = true;
    bool partTicker = true;
    QString programBug; // blank = no programme bug
    QString topic; // blank = no topic box
    QString channelBug; // blank = no channel bug text
    bool liveChip = false;
    QList<HeadlineItem> items;
    int current = 0; // may lie outside items: read through currentItem
    bool headlineIn = true;
    bool breaking = false;
    HeadlinePlacement placement = HeadlinePlacement::Bottom;
    AttachRow row = AttachRow::B;
    NewsBarColours colours;
    BarStyle style = BarStyle::Classic; // only drawn with the attached placement
    bool quoteHidesHeadline = false;
    bool autoPaging = false;
    int autoSeconds = 10; // 2-600
    QList<TickerItem> tickerItems;
    int tickerMode = 0; // 0 flip, 1 scroll
    int tickerSeconds = 7; // 2-120
    int tickerSpeed = 100; // reference pixels per second, 20-140
    bool clock = true;
    QString clockTime; // a fixed "H:mm" time; empty = the running time
    QString clockFormat = kDefaultClockFormat; // at most 40 characters
    QList<WeatherCity> cities;
    int weatherSeconds = 4; // 2-60
    WeatherSource weatherSource = WeatherSource::Manual;
    int weatherRefresh = 20; // minutes, 10-120
    bool animations = true;
    // The language of the bar's own words on air (weather words, day and
    // month names, the default date format): a user-interface language
    // code other than Korean; empty = Korean. Kept with the bar, so that it
    // draws the same whatever the interface language.
    QString language;

    // Runtime fields, written only by the engine; clock times in the engine
    // clock's milliseconds.
    quint64 revision = 1; // raised whenever what the bar draws changes
    int previousItem = -1;
    int itemDirection = 0; // 1 forward, -1 back
    qint64 itemChangedMs = kNewsBarNever;
    qint64 headlineInChangedMs = kNewsBarNever;
    qint64 breakingChangedMs = kNewsBarNever;
    qint64 topicChangedMs = kNewsBarNever;
    QString previousTopic;
    qint64 tickerStartMs = 0;
    qint64 autoAdvanceMs = 0;
    bool autoOnAir = false;
    int headlineLines = 1;
    double topicWidth = 0.0;
    double programBugWidth = 0.0;
    double channelBugWidth = 0.0;
    bool textOverflow = false;
    qint64 contentChangedMs = kNewsBarNever;
    qint64 lookChangedMs = kNewsBarNever;
    bool prepared = false; // the widths and the resolved ticker are valid
    QList<ResolvedTickerLine> resolvedLines;
    QList<WeatherCity> resolvedCities;
    bool resolvedStale = false;

    // The headline at current clamped into items; null without headlines.
    // Valid until items changes.
    const HeadlineItem* currentItem() const;
    // What partHeadline and partTicker describe; both off counts as both.
    BarComposition composition() const;

    // Compares the stored fields only.
    bool operator==(const NewsBarSettings& other) const;
};

} // namespace tolv::news
