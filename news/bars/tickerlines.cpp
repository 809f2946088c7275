/*
 * Turns a bar's ticker items into a flat list of display lines and counts such lines.
 * resolveTicker first overlays the fetched weather on a copy of the cities, then walks the items
 * in order, so weather lines already show the merged readings. Feed and news items add lines only
 * from fetched entries marked ok, and none when data is null. tickerLineCount takes the stored
 * lines of a prepared bar and otherwise estimates from the settings alone.
 */
#include "news/bars/tickerlines.h"

#include "news/bars/newsfeeds.h"
#include "news/bars/tickeritems.h"
#include "news/bars/weather.h"

#include <algorithm>

namespace tolv::news {

QList<ResolvedTickerLine> resolveTicker(const NewsBarSettings& settings, const TickerData* data,
                                        QList<WeatherCity>* cities, bool* stale)
{
    // A copy, so the settings keep their own values; cityStale runs parallel to it by index, and
    // the two must stay the same length.
    QList<WeatherCity> shown = settings.cities;
    QList<bool> cityStale(shown.size(), false);
    bool anyStale = false;
    if (data && settings.weatherSource != WeatherSource::Manual) {
        for (qsizetype i = 0; i < shown.size(); ++i) {
            WeatherCity& city = shown[i];
            // A city without a location, an entry or an ok reading keeps the icon, temperature and
            // text of the settings and counts as not stale.
            if (!city.hasLocation)
                continue;
            const auto found = data->weather.constFind(weatherKey(city.latitude, city.longitude));
            if (found == data->weather.cend() || !found->ok)
                continue;
            city.icon = found->icon;
            city.temperature = found->temperature;
            city.text = found->text;
            cityStale[i] = found->stale;
            // Gathers weather staleness only; an old feed or news list marks just its own lines
            // through their last field.
            anyStale = anyStale || found->stale;
        }
    }
    QList<ResolvedTickerLine> lines;
    for (const TickerItem& item : settings.tickerItems) {
        switch (item.kind) {
        case TickerKind::Clock:
            // The text stays empty, and the third value tells the kinds apart: 1 for a clock, 2
            // for a date, 0 for finished text.
            lines.append(
                {item.section, QString(), 1, item.format.isEmpty() ? kDefaultClockFormat : item.format, false});
            break;
        case TickerKind::Date:
            lines.append({item.section, QString(), 2,
                          item.format.isEmpty() ? defaultDateFormat(settings.language) : item.format, false});
            break;
        case TickerKind::Weather:
            for (qsizetype i = 0; i < shown.size(); ++i)
                lines.append({item.section, weatherLine(shown.at(i), settings.language), 0, QString(), cityStale.at(i)});
            break;
        case TickerKind::Feed: {
            if (!data)
                break;
            const auto found = data->feeds.constFind(item.url);
            if (found == data->feeds.cend() || !found->ok)
                break;
            for (const QString& title : filterFeedTitles(found->titles, item.filter, item.max))
                lines.append({item.section, title, 0, QString(), found->stale});
            break;
        }
        case TickerKind::News: {
            if (!data)
                break;
            const auto found = data->live.constFind(liveNewsKey(item.sort, item.newsSection));
            if (found == data->live.cend() || !found->ok)
                break;
            // Between 1 and 10, then capped by what arrived: a max of 0 asks for 1, a max of 25
            // for 10, and with 3 articles that gives 3 lines.
            const int wanted = item.max < 1 ? 1 : std::min(item.max, 10);
            const int count = std::min(wanted, int(found->articles.size()));
            const QString sort = item.sort == kLiveNewsLatest ? kLiveNewsLatest : kLiveNewsComments;
            // k counts from 1 because it is also handed to the line's text as the article's
            // number; the list index is k - 1.
            for (int k = 1; k <= count; ++k) {
                lines.append({item.section, liveNewsTickerText(found->articles.at(k - 1), k, sort, item.press), 0,
                              QString(), found->stale});
            }
            break;
        }
        default:
            lines.append({item.section, item.text, 0, QString(), false});
            break;
        }
    }
    if (cities)
        *cities = shown;
    if (stale)
        *stale = anyStale;
    return lines;
}

int tickerLineCount(const NewsBarSettings& settings)
{
    if (settings.prepared)
        return int(settings.resolvedLines.size());
    // Clock, date and weather items with seven cities give 1 + 1 + 7 = 9; a weather item without
    // cities adds nothing.
    int count = 0;
    for (const TickerItem& item : settings.tickerItems) {
        if (item.kind == TickerKind::Weather)
            count += int(settings.cities.size());
        else if (item.kind != TickerKind::Feed && item.kind != TickerKind::News)
            count += 1;
    }
    return count;
}

} // namespace tolv::news
