#pragma once
// The words of a news bar as plain values: its headline items, its ticker
// items (fixed text, or a clock, date, weather, feed or live news token), its
// weather cities, and the readings of weather, feeds and live news that the
// ticker sources fetch and hand to the engine. What is done with them (line
// syntaxes, JSON, list files, the answer readers) lives in news/.
//
// Threads: plain values; any thread.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace tolv::news {

// The shared news texts: the two live news orders and the default clock and
// date formats of news bars.
inline const QString kLiveNewsLatest = QStringLiteral("latest");
inline const QString kLiveNewsComments = QStringLiteral("comments");
inline const QString kDefaultClockFormat = QStringLiteral("HH:mm");
inline const QString kDefaultDateFormat = QStringLiteral("M월 d일 (ddd)");

enum class HeadlineForm : qint32 {
    Plain = 0, // shown unchanged
    Quote = 1, // in quotation marks after the speaker's name
};

// The small label in front of a headline.
enum class HeadlineChip : qint32 { None = 0, Rank = 1, Topic = 2, Breaking = 3 };

struct HeadlineItem {
    QString id; // "h" and a number, unique in its bar's list
    HeadlineForm form = HeadlineForm::Plain;
    QString text; // of a quote, the quoted words, with or without their marks
    QString person; // a quote's person in the production's people list
    QString name; // a quote's speaker as typed, when person names nobody
    HeadlineChip chip = HeadlineChip::None;
    int rank = 0; // of the rank chip, at least 1
    std::array<QString, 2> topic; // the topic chip's two texts
    int lines = 0; // wanted lines: 0 automatic, 1 or 2
    bool approved = true; // false: a draft
    bool ai = false; // written by AI rather than typed

    bool operator==(const HeadlineItem&) const = default;
};

enum class TickerKind : qint32 { Text = 0, Clock = 1, Date = 2, Weather = 3, Feed = 4, News = 5 };

// One entry of a news bar's ticker.
struct TickerItem {
    QString section; // a short label in front of the item's lines ("시각", "날씨")
    QString text; // of a text item
    TickerKind kind = TickerKind::Text;
    QString format; // of a clock or date; empty = the default format
    QString url; // of a feed
    QString filter; // a feed's words, separated by commas
    int max = 5; // most lines: feed 1-20, news 1-10 (default 10)
    int refresh = 15; // minutes between fetches: feed 5-240, news 2-60 (default 5)
    QString sort; // news order: kLiveNewsLatest, or empty for the most comments
    QString newsSection; // a live news section, or empty for all
    bool press = true; // news lines carry the press name

    bool operator==(const TickerItem&) const = default;
};

enum class WeatherIcon : quint8 { Sun = 0, Cloud = 1, Rain = 2, Snow = 3 };

enum class WeatherSource : qint32 {
    Manual = 0, // typed by the operator
    MetNo = 1, // MET Norway's location forecast
    Kma = 2, // the product's own service inside the Korean forecast grid, MET Norway outside
};

struct WeatherCity {
    QString name;
    WeatherIcon icon = WeatherIcon::Sun;
    int temperature = 0; // whole degrees Celsius
    bool hasLocation = false; // cities without a location are always typed
    double latitude = 0.0; // degrees north
    double longitude = 0.0; // degrees east
    QString text; // a description from the data source; replaces the icon's word

    bool operator==(const WeatherCity&) const = default;
};

// One weather reading as the engine keeps it.
struct WeatherNow {
    bool ok = false;
    WeatherIcon icon = WeatherIcon::Sun;
    int temperature = 0;
    QString symbol; // the source's condition code
    QString text; // the product service's description; empty for MET Norway
    QString source; // "metno" or "kma"
    bool stale = false;
    qint64 fetchedAt = 0; // ms since the epoch

    bool operator==(const WeatherNow&) const = default;
};

// A fetched feed as the engine keeps it.
struct FeedNow {
    bool ok = false;
    QStringList titles; // in document order
    bool stale = false; // the last fetch did not renew them
    QString error; // of the last failure
    qint64 fetchedAt = 0; // ms since the epoch

    bool operator==(const FeedNow&) const = default;
};

// One article of the live news service.
struct LiveArticle {
    QString title; // simplified, at most 300
    QString press; // simplified, at most 40
    QString section; // simplified, at most 12
    QString time; // as the service writes it, at most 19
    QString url; // a valid http or https address, else empty
    int comments = 0; // at least 0

    bool operator==(const LiveArticle&) const = default;
};

// One answer of the live news service.
struct LiveNewsList {
    QString sort;
    QString section;
    QString query;
    int total = 0;
    bool stale = false;
    QString fetchedAt; // as the service writes it
    QList<LiveArticle> articles;

    bool operator==(const LiveNewsList&) const = default;
};

// A fetched live news list as the engine keeps it.
struct LiveNewsNow {
    bool ok = false;
    QList<LiveArticle> articles;
    bool stale = false;
    QString error;
    qint64 fetchedAt = 0; // ms since the epoch

    bool operator==(const LiveNewsNow&) const = default;
};

} // namespace tolv::news
