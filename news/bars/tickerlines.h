#pragma once
// A news bar's ticker resolved into the display lines the renderer pages or
// scrolls: its items (text, clock, date, weather, feed, live news) and its
// weather cities, with whatever weather readings, feed titles and live news
// lists have arrived (TickerData, which the news graphics runtime keeps).
// Clock and date lines stay unformatted: the renderer formats them with the
// time of the frame it draws, so a new minute needs no new resolution.
//
// Threads: pure functions; any thread.

#include "engine/model/news/newsbarsettings.h"

#include <QHash>
#include <QList>
#include <QString>

namespace tolv::news {

// What the ticker sources have fetched for every news bar.
struct TickerData {
    QHash<QString, WeatherNow> weather; // by weatherKey(latitude, longitude)
    QHash<QString, FeedNow> feeds; // by the feed address as in the item
    QHash<QString, LiveNewsNow> live; // by liveNewsKey(sort, newsSection)
};

// The lines of the bar's ticker in item order: a text line, a clock or date
// line with its defaulted format, a line per weather city and, with data, a
// line per feed title or live news article that arrived. Without a manual
// weather source cities with a location take the readings that arrived;
// *cities (when given) receives the cities as shown and *stale (when given)
// whether any reading used was stale.
QList<ResolvedTickerLine> resolveTicker(const NewsBarSettings& settings, const TickerData* data,
                                        QList<WeatherCity>* cities, bool* stale);
// The resolved lines of a prepared bar; otherwise an estimate without data
// (a line per text, clock and date item, one per city for each weather
// item, none for feed and news items).
int tickerLineCount(const NewsBarSettings& settings);

} // namespace tolv::news
