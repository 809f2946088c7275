/*
 * Turns a news bar's settings into a JSON object and back. Writing sends headlines, ticker items
 * and cities through small per-item writers and nests the weather in the ticker and the ticker in
 * the main object. Reading works on a copy of the base: newsBarFromJson fills it key by key, hands
 * the ticker to readTicker, which hands the weather to readWeather, and gives the copy to the
 * caller only at the end. A helper that meets a bad value returns false and the whole read stops,
 * so helpers may change the copy before they fail. Writers and readers must change together.
 */
#include "news/bars/newsbarjson.h"

#include "news/bars/barcolours.h"
#include "news/bars/barstyles.h"
#include "news/bars/headlines.h"
#include "news/bars/newsbar.h"
#include "news/bars/newsfeeds.h"
#include "news/bars/tickeritems.h"
#include "news/bars/weather.h"
#include "news/core/signwindow.h"
#include "platform/textcut.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace tolv::news {

namespace {

// Limit handed to platform::cutShownText for item formats and the clock format; a longer format is
// cut, not refused.
constexpr int kMaxFormat = 40;

// The result is false in every case, so a reader can report and leave in one statement; a null
// error just drops the message.
bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// Feeds the message for an unknown template, so a style added to barStyles() is named there
// without further work.
QStringList styleIds()
{
    QStringList ids;
    for (BarStyle style : barStyles())
        ids.append(barStyleId(style));
    return ids;
}

// Sets *flag from a boolean member of object; other values keep it.
void readBool(const QJsonObject& object, const char* key, bool* flag)
{
    // An absent key gives an undefined value and leaves the flag alone, so callers need no
    // contains() test; null, numbers and strings fall back to the flag's current value through
    // toBool.
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isUndefined())
        *flag = value.toBool(*flag);
}

// For numbers that are corrected instead of refused. toInt gives the fallback for a missing key, a
// non-number and a fraction, then the range applies: with fallback 5 and range 1 to 20, 50 becomes
// 20, 0 becomes 1 and 7.5 becomes 5.
int clampedInt(const QJsonObject& object, const char* key, int fallback, int low, int high)
{
    return std::clamp(object.value(QLatin1String(key)).toInt(fallback), low, high);
}

// Writes only the fields the item's kind uses. The object has to read back through
// tickerItemFromJson, so key names and the meaning of a left-out key must match there.
QJsonObject tickerItemToJson(const TickerItem& item)
{
    QJsonObject object{{QStringLiteral("section"), item.section}};
    // A text item carries no kind key; the reader takes a missing kind as text.
    if (item.kind == TickerKind::Text) {
        object.insert(QStringLiteral("text"), item.text);
        return object;
    }
    object.insert(QStringLiteral("kind"), tickerKindId(item.kind));
    switch (item.kind) {
    case TickerKind::Clock:
    case TickerKind::Date:
        if (!item.format.isEmpty())
            object.insert(QStringLiteral("format"), item.format);
        break;
    case TickerKind::Feed:
        object.insert(QStringLiteral("url"), item.url);
        object.insert(QStringLiteral("filter"), item.filter);
        object.insert(QStringLiteral("max"), item.max);
        object.insert(QStringLiteral("refresh"), item.refresh);
        break;
    case TickerKind::News:
        // A sort other than the latest one is written as the comments order, which the reader
        // turns back into an empty string.
        object.insert(QStringLiteral("sort"), item.sort == kLiveNewsLatest ? kLiveNewsLatest : kLiveNewsComments);
        object.insert(QStringLiteral("newsSection"), item.newsSection);
        object.insert(QStringLiteral("max"), item.max);
        object.insert(QStringLiteral("press"), item.press);
        object.insert(QStringLiteral("refresh"), item.refresh);
        break;
    default:
        break;
    }
    return object;
}

// Builds the item aside and copies it to *out only on success. The section is read for every kind,
// the other fields only for the kind they belong to; the rest keep TickerItem's defaults.
bool tickerItemFromJson(const QJsonObject& object, TickerItem* out, QString* error)
{
    TickerItem item;
    item.section = object.value(QLatin1String("section")).toString();
    const QString kind = object.value(QLatin1String("kind")).toString(QStringLiteral("text")).toLower();
    if (kind == QLatin1String("text")) {
        item.text = object.value(QLatin1String("text")).toString();
    } else if (kind == QLatin1String("clock") || kind == QLatin1String("date")) {
        item.kind = kind == QLatin1String("clock") ? TickerKind::Clock : TickerKind::Date;
        item.format = object.value(QLatin1String("format")).toString();
    } else if (kind == QLatin1String("weather")) {
        item.kind = TickerKind::Weather;
    } else if (kind == QLatin1String("feed")) {
        item.kind = TickerKind::Feed;
        // Only trimmed here; readTicker checks the address, so that one check covers items read
        // from lines as well.
        item.url = object.value(QLatin1String("url")).toString().trimmed();
        item.filter = object.value(QLatin1String("filter")).toString();
        item.max = clampedInt(object, "max", 5, 1, 20);
        item.refresh = clampedInt(object, "refresh", 15, 5, 240);
    } else if (kind == QLatin1String("news")) {
        item.kind = TickerKind::News;
        const QJsonValue sort = object.value(QLatin1String("sort"));
        // An exact match, unlike the kind: another case or an unknown word ends as the empty
        // string, which is written as the comments order.
        item.sort = sort.isString() && sort.toString() == kLiveNewsLatest ? kLiveNewsLatest : QString();
        const QString section = object.value(QLatin1String("newsSection")).toString();
        // A section that liveNewsSections() does not list becomes empty without an error.
        item.newsSection = liveNewsSections().contains(section) ? section : QString();
        item.max = clampedInt(object, "max", 10, 1, 10);
        item.press = object.value(QLatin1String("press")).toBool(true);
        item.refresh = clampedInt(object, "refresh", 5, 2, 60);
    } else {
        return fail(error, QStringLiteral("ticker item kind must be text, clock, date, weather, feed or news."));
    }
    *out = item;
    return true;
}

bool isWebAddress(const QString& text)
{
    const QUrl url(text);
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        && !url.host().isEmpty();
}

// The compact form: name, icon, temperature, then latitude and longitude only for a city with a
// location, so the array has three or five elements. cityFromJson reads them by position, so the
// order is fixed.
QJsonArray cityToJson(const WeatherCity& city)
{
    QJsonArray array{city.name, weatherIconId(city.icon), city.temperature};
    if (city.hasLocation) {
        array.append(city.latitude);
        array.append(city.longitude);
    }
    return array;
}

// Reads one city; false with the message of a bad icon or location.
bool cityFromJson(const QJsonValue& value, WeatherCity* out, QString* error)
{
    const QString iconError = QStringLiteral("weather icon must be sun, cloud, rain or snow.");
    WeatherCity city;
    QJsonValue lat;
    QJsonValue lon;
    // Two forms are read: the array cityToJson writes and an object with named keys. at() past the
    // end of a QJsonArray gives an undefined value, so a three-element array simply has no
    // location.
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        city.name = array.at(0).toString();
        // A missing icon reaches parseWeatherIcon as an empty string here, while the object form
        // below takes a missing one as sun.
        if (!parseWeatherIcon(array.at(1).toString(), &city.icon))
            return fail(error, iconError);
        city.temperature = array.at(2).toInt(0);
        lat = array.at(3);
        lon = array.at(4);
    } else {
        const QJsonObject object = value.toObject();
        city.name = object.value(QLatin1String("name")).toString();
        if (!parseWeatherIcon(object.value(QLatin1String("icon")).toString(QStringLiteral("sun")), &city.icon))
            return fail(error, iconError);
        // "temperature" wins over "temp". toInt does not accept a fraction, so 21.5 without a
        // "temp" gives 0.
        city.temperature
            = object.value(QLatin1String("temperature")).toInt(object.value(QLatin1String("temp")).toInt(0));
        lat = object.value(QLatin1String("lat"));
        lon = object.value(QLatin1String("lon"));
    }
    // Both numbers are needed; with one missing or of another type the city is kept without a
    // location.
    if (lat.isDouble() && lon.isDouble()) {
        const double latitude = lat.toDouble();
        const double longitude = lon.toDouble();
        // Written as a negated <= so that a NaN, which fails every comparison, is refused too.
        if (!(std::abs(latitude) <= 90.0) || !(std::abs(longitude) <= 180.0))
            return fail(error, QStringLiteral("weather lat / lon out of range."));
        city.hasLocation = true;
        // Four decimals are kept: 37.56654 becomes 37.5665, which stays the same when written and
        // read again.
        city.latitude = std::round(latitude * 10000.0) / 10000.0;
        city.longitude = std::round(longitude * 10000.0) / 10000.0;
    }
    *out = city;
    return true;
}

// Writes straight into *s, even if a later key fails; that is harmless to the caller only because
// newsBarFromJson passes its working copy. Each key is tested for presence first, or the clamped
// reads would replace the base's value with their fallback.
bool readWeather(const QJsonObject& weather, NewsBarSettings* s, QString* error)
{
    if (weather.contains(QLatin1String("seconds")))
        s->weatherSeconds = clampedInt(weather, "seconds", 4, 2, 60);
    if (weather.contains(QLatin1String("source"))
        && !parseWeatherSource(weather.value(QLatin1String("source")).toString(), &s->weatherSource))
        return fail(error, QStringLiteral("weather source must be manual, kma or metno."));
    if (weather.contains(QLatin1String("refresh")))
        s->weatherRefresh = clampedInt(weather, "refresh", 20, 10, 120);
    // A list that is present replaces the old one as a whole, so an empty one clears the cities.
    if (weather.contains(QLatin1String("cities"))) {
        QList<WeatherCity> cities;
        for (const QJsonValue& value : weather.value(QLatin1String("cities")).toArray()) {
            WeatherCity city;
            if (!cityFromJson(value, &city, error))
                return false;
            // The name is tested after the city was read, so a bad icon or location fails the read
            // even for a city without a name.
            if (!city.name.trimmed().isEmpty())
                cities.append(city);
        }
        s->cities = cities;
    }
    return true;
}

// Lays the ticker object over *s under the same working-copy rule as readWeather. Its own numbers
// are refused when out of range, while those inside items and weather are clamped.
bool readTicker(const QJsonObject& ticker, NewsBarSettings* s, QString* error)
{
    if (ticker.contains(QLatin1String("mode"))) {
        const QString mode = ticker.value(QLatin1String("mode")).toString().toLower();
        if (mode == QLatin1String("scroll"))
            s->tickerMode = 1;
        else if (mode == QLatin1String("flip"))
            s->tickerMode = 0;
        else
            return fail(error, QStringLiteral("ticker mode must be flip or scroll."));
    }
    if (ticker.contains(QLatin1String("seconds"))) {
        // -1 lies outside the range, so a string, null or fraction is refused by the same test as
        // 1 or 121.
        const int seconds = ticker.value(QLatin1String("seconds")).toInt(-1);
        if (seconds < 2 || seconds > 120)
            return fail(error, QStringLiteral("ticker seconds must be 2-120."));
        s->tickerSeconds = seconds;
    }
    if (ticker.contains(QLatin1String("speed"))) {
        const int speed = ticker.value(QLatin1String("speed")).toInt(-1);
        if (speed < 20 || speed > 140)
            return fail(error, QStringLiteral("ticker speed must be 20-140 px/s."));
        s->tickerSpeed = speed;
    }
    if (ticker.contains(QLatin1String("items"))) {
        QList<TickerItem> items;
        for (const QJsonValue& value : ticker.value(QLatin1String("items")).toArray()) {
            TickerItem item;
            if (value.isString()) {
                // A line that does not parse is skipped, whereas an object with an unknown kind
                // fails the whole read.
                if (!parseTickerLine(value.toString(), &item))
                    continue;
            } else if (!tickerItemFromJson(value.toObject(), &item, error)) {
                return false;
            }
            // Stands after both branches so that it covers feeds from lines and from objects
            // alike.
            if (item.kind == TickerKind::Feed && !isWebAddress(item.url))
                return fail(error, QStringLiteral("A feed needs an http:// or https:// address."));
            // Lines too, so that what was read writes out and reads back the same.
            item.format = platform::cutShownText(item.format, kMaxFormat);
            items.append(item);
        }
        s->tickerItems = items;
    }
    if (ticker.contains(QLatin1String("clockFormat"))) {
        // A cut that ends on a blank is trimmed again, so the format reads back as written.
        const QString format = ticker.value(QLatin1String("clockFormat")).toString().trimmed();
        // A format that is empty or only blanks gives the default format.
        s->clockFormat = format.isEmpty() ? kDefaultClockFormat : platform::cutShownText(format, kMaxFormat).trimmed();
    }
    if (ticker.contains(QLatin1String("clock"))) {
        const QJsonValue clock = ticker.value(QLatin1String("clock"));
        // A boolean also drops a fixed time stored earlier, so true gives a clock without one.
        if (clock.isBool()) {
            s->clock = clock.toBool();
            s->clockTime.clear();
        } else {
            // Hours 0 to 23 with one or two digits, minutes with two: "9:05" and "23:59" pass,
            // "24:00" and "9:5" fail.
            static const QRegularExpression time(QStringLiteral("^([01]?\\d|2[0-3]):[0-5]\\d$"));
            const QString text = clock.toString().trimmed();
            if (!text.isEmpty() && !time.match(text).hasMatch())
                return fail(error, QStringLiteral("ticker clock must be true, false or HH:MM."));
            // Giving a time turns the clock on as well; an empty string turns it on without a
            // fixed time.
            s->clock = true;
            s->clockTime = text;
        }
    }
    // Has to stay last: it returns directly, so a key read below it would be passed over whenever
    // weather is present.
    if (ticker.contains(QLatin1String("weather")))
        return readWeather(ticker.value(QLatin1String("weather")).toObject(), s, error);
    return true;
}

} // namespace

QJsonObject newsBarToJson(const NewsBarSettings& s)
{
    QJsonArray items;
    for (const HeadlineItem& item : s.items)
        items.append(headlineItemToJson(item));
    QJsonArray tickerItems;
    for (const TickerItem& item : s.tickerItems)
        tickerItems.append(tickerItemToJson(item));
    QJsonArray cities;
    for (const WeatherCity& city : s.cities)
        cities.append(cityToJson(city));
    const QJsonObject weather{{QStringLiteral("source"), weatherSourceId(s.weatherSource)},
                              {QStringLiteral("seconds"), s.weatherSeconds},
                              {QStringLiteral("refresh"), s.weatherRefresh},
                              {QStringLiteral("cities"), cities}};
    // One key holds two fields: a fixed time stands for a clock that is on, otherwise the flag
    // itself is written. With the clock off a stored time is not written.
    const QJsonValue clock = s.clock && !s.clockTime.isEmpty() ? QJsonValue(s.clockTime) : QJsonValue(s.clock);
    const QJsonObject ticker{
        {QStringLiteral("mode"), s.tickerMode == 1 ? QStringLiteral("scroll") : QStringLiteral("flip")},
        {QStringLiteral("seconds"), s.tickerSeconds},
        {QStringLiteral("speed"), s.tickerSpeed},
        {QStringLiteral("items"), tickerItems},
        {QStringLiteral("clock"), clock},
        {QStringLiteral("clockFormat"), s.clockFormat},
        {QStringLiteral("weather"), weather}};
    QJsonObject json{
        {QStringLiteral("template"), barStyleId(s.style)},
        {QStringLiteral("parts"),
         QJsonObject{{QStringLiteral("top"), s.partTop},
                     {QStringLiteral("headline"), s.partHeadline},
                     {QStringLiteral("ticker"), s.partTicker}}},
        {QStringLiteral("programBug"), s.programBug},
        {QStringLiteral("topic"), s.topic},
        {QStringLiteral("channelBug"), s.channelBug},
        {QStringLiteral("liveChip"), s.liveChip},
        {QStringLiteral("items"), items},
        {QStringLiteral("current"), s.current},
        {QStringLiteral("headlineIn"), s.headlineIn},
        {QStringLiteral("breaking"), s.breaking},
        {QStringLiteral("placement"), placementId(s.placement)},
        {QStringLiteral("row"), attachRowId(s.row)},
        {QStringLiteral("colours"), newsBarColoursToJson(s.colours)},
        {QStringLiteral("quoteHidesHeadline"), s.quoteHidesHeadline},
        {QStringLiteral("auto"), s.autoPaging},
        {QStringLiteral("autoSeconds"), s.autoSeconds},
        {QStringLiteral("animations"), s.animations},
        {QStringLiteral("ticker"), ticker},
    };
    // An empty language leaves the key out, so reading this object back keeps whatever language
    // the base has.
    if (!s.language.isEmpty())
        json.insert(QStringLiteral("language"), s.language);
    return json;
}

// Three steps depend on their order: the palette before the colours, the items before the clamp of
// current, and the copy to *out after the last check that can fail.
bool newsBarFromJson(const QJsonObject& object, NewsBarSettings* out, const NewsBarSettings& base, QString* error)
{
    NewsBarSettings s = base;
    const auto has = [&object](const char* key) { return object.contains(QLatin1String(key)); };
    const auto text = [&object](const char* key) { return object.value(QLatin1String(key)).toString(); };

    if (has("parts")) {
        const QJsonObject parts = object.value(QLatin1String("parts")).toObject();
        readBool(parts, "top", &s.partTop);
        readBool(parts, "headline", &s.partHeadline);
        readBool(parts, "ticker", &s.partTicker);
    }
    if (has("programBug"))
        s.programBug = text("programBug");
    if (has("topic"))
        s.topic = text("topic");
    if (has("channelBug"))
        s.channelBug = text("channelBug");
    readBool(object, "liveChip", &s.liveChip);
    readBool(object, "headlineIn", &s.headlineIn);
    readBool(object, "breaking", &s.breaking);
    readBool(object, "quoteHidesHeadline", &s.quoteHidesHeadline);
    readBool(object, "auto", &s.autoPaging);
    readBool(object, "animations", &s.animations);
    if (has("language"))
        s.language = newsBarLanguage(text("language"));
    if (has("autoSeconds")) {
        const int seconds = object.value(QLatin1String("autoSeconds")).toInt(-1);
        if (seconds < 2 || seconds > 600)
            return fail(error, QStringLiteral("autoSeconds must be 2-600."));
        s.autoSeconds = seconds;
    }
    if (has("placement") && !parsePlacement(text("placement"), &s.placement))
        return fail(error, QStringLiteral("placement must be bottom, attached or tag."));
    if (has("row") && !parseAttachRow(text("row"), &s.row))
        return fail(error, QStringLiteral("row must be A or B."));
    if (has("template") && !parseBarStyle(text("template"), &s.style))
        return fail(error, QStringLiteral("template must be one of %1.").arg(styleIds().join(QLatin1String(", "))));
    // The palette replaces the whole colour set, and "colours" is then read into that result.
    // Swapped, the palette would wipe out the single colours given beside it.
    if (has("palette")) {
        NewsBarColours colours;
        if (!barPaletteColours(text("palette"), &colours)) {
            return fail(
                error,
                QStringLiteral("palette must be theme or one of %1.").arg(barPaletteIds().join(QLatin1String(", "))));
        }
        s.colours = colours;
    }
    if (has("colours") && !newsBarColoursFromJson(object.value(QLatin1String("colours")).toObject(), &s.colours, error))
        return false;
    if (has("items")) {
        const QJsonValue value = object.value(QLatin1String("items"));
        if (!value.isArray())
            return fail(error, QStringLiteral("items must be a list."));
        QList<HeadlineItem> items;
        for (const QJsonValue& element : value.toArray()) {
            HeadlineItem item;
            if (element.isString()) {
                if (!parseHeadlineLine(element.toString(), {}, &item))
                    continue;
            } else if (!headlineItemFromJson(element.toObject(), &item, error)) {
                return false;
            }
            // Ids are kept unique within the list: the first item with an id keeps it, and a later
            // duplicate or an item without an id gets a new one, chosen against the items accepted
            // so far.
            const bool taken = std::any_of(items.cbegin(), items.cend(),
                                           [&item](const HeadlineItem& other) { return other.id == item.id; });
            if (item.id.isEmpty() || taken)
                item.id = newHeadlineId(items);
            items.append(item);
        }
        s.items = items;
    }
    if (has("current"))
        s.current = object.value(QLatin1String("current")).toInt(0);
    // Runs even without a "current" key, since a shorter list can leave the base's index past its
    // end: 4 with two headlines becomes 1. The empty list needs its own case because std::clamp
    // requires low <= high and the upper bound would be -1.
    s.current = s.items.isEmpty() ? 0 : std::clamp(s.current, 0, int(s.items.size()) - 1);
    if (has("ticker") && !readTicker(object.value(QLatin1String("ticker")).toObject(), &s, error))
        return false;
    *out = s;
    return true;
}

} // namespace tolv::news
