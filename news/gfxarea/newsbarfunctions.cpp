/*
 * Holds the handlers for the news bar's look, ticker, weather, clock and staging, and the table
 * that binds them to names. A handler typically parses the call's Value, returns a failure before
 * writing anything, then changes the settings it was given and commits. It does not know whether
 * those settings are live or staged, as the frame chose that from the row's routed flag. JSON
 * forms go through one reader that replaces the settings as a whole. The handlers that touch the
 * staged copy themselves are unrouted.
 */
#include "news/gfxarea/newsbarfunctions.h"

#include "engine/areacontext.h"
#include "engine/model/inputitem.h"
#include "news/bars/barcolours.h"
#include "news/bars/barstyles.h"
#include "news/bars/headlines.h"
#include "news/bars/newsbar.h"
#include "news/bars/newsbarjson.h"
#include "news/bars/tickeritems.h"
#include "news/bars/weather.h"
#include "news/core/newsarea.h"
#include "news/core/newsfunctions.h"
#include "news/core/signwindow.h"
#include "news/gfxarea/newsbarframe.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/gfxarea/newsgfxruntime.h"
#include "news/gfxarea/quotefunctions.h"
#include "platform/net/thiscomputer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace tolv::news {

namespace {

// Longest clock format accepted, in QString units, counted after trimming.
constexpr qsizetype kMaxClockFormat = 40;

FunctionResult committed(NewsGfxArea& area, InputItem& item)
{
    // Commits first and then reports success, so handlers can end in a single return.
    commitNewsBarEdit(area, item);
    return FunctionResult::success();
}

// Reads object over the bar's settings with the JSON reader, keeping the
// bar's runtime fields; false with the reader's message and nothing changed.
bool readOver(NewsBarSettings& bar, const QJsonObject& object, QString* error)
{
    // Parsed into a separate object with bar as the base, so a reader that fails half way leaves
    // bar untouched.
    NewsBarSettings read;
    if (!newsBarFromJson(object, &read, bar, error))
        return false;
    // Has to come before the move, which replaces every field of bar, runtime state included.
    copyRuntimeFields(bar, read);
    bar = std::move(read);
    return true;
}

// Wraps one value as {"ticker": {key: value}}, so WeatherSet and ClockSet are read by the same
// JSON reader as NewsBarSet.
QJsonObject tickerObject(const QString& key, const QJsonValue& value)
{
    return QJsonObject{{QStringLiteral("ticker"), QJsonObject{{key, value}}}};
}

// --- the look ---------------------------------------------------------------------

FunctionResult row(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    AttachRow value;
    if (!parseAttachRow(call.value, &value))
        return FunctionResult::failure(QStringLiteral("Value must be A or B."));
    item.newsBar.row = value;
    return committed(area, item);
}

FunctionResult composition(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    BarComposition value;
    if (!parseComposition(call.value, &value))
        return FunctionResult::failure(QStringLiteral("Value must be both, headline or ticker."));
    // Written as two negations so that "both" turns both parts on: "headline" gives true and
    // false, "ticker" gives false and true. The top part is not touched.
    item.newsBar.partHeadline = value != BarComposition::Ticker;
    item.newsBar.partTicker = value != BarComposition::Headline;
    return committed(area, item);
}

FunctionResult colour(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    // The element is tested first, so a bad element with a bad colour names
    // the element.
    const QString id = call.selectedName.trimmed();
    const QStringList ids = newsBarColourIds();
    // The match is case-sensitive. The pointer from newsBarColour is dereferenced below without a
    // test, so an id outside the list has to stop here.
    if (!ids.contains(id))
        return FunctionResult::failure(
            QStringLiteral("SelectedName must be one of %1.").arg(ids.join(QStringLiteral(", "))));
    QColor value;
    // No error string is asked for, as the message is chosen here: channelBugOutline is the one
    // element whose message also offers "none".
    if (!parseNewsBarColourValue(id, call.value, &value, nullptr))
        return FunctionResult::failure(id == QLatin1String("channelBugOutline")
                                           ? QStringLiteral("Value must be #RRGGBB, none or default.")
                                           : QStringLiteral("Value must be #RRGGBB or default."));
    *newsBarColour(item.newsBar.colours, id) = value;
    return committed(area, item);
}

FunctionResult barTemplate(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    const QString text = call.value.trimmed();
    NewsBarSettings& bar = item.newsBar;
    // "box" and "bottom" name a placement, not a style, so they are tested before the style
    // parser. The bar's style stays as it was.
    if (text.compare(QLatin1String("box"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("bottom"), Qt::CaseInsensitive) == 0) {
        bar.placement = HeadlinePlacement::Bottom;
        return committed(area, item);
    }
    BarStyle style;
    if (!parseBarStyle(text, &style)) {
        QStringList ids;
        for (const BarStyle each : barStyles())
            ids.append(barStyleId(each));
        return FunctionResult::failure(QStringLiteral("Value must be box or one of %1.").arg(ids.join(QStringLiteral(", "))));
    }
    // Choosing a style also attaches the headline, which undoes an earlier "box".
    bar.style = style;
    bar.placement = HeadlinePlacement::Attached;
    return committed(area, item);
}

FunctionResult palette(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    NewsBarColours colours;
    if (!barPaletteColours(call.value, &colours))
        return FunctionResult::failure(
            QStringLiteral("Value must be theme or one of %1.").arg(barPaletteIds().join(QStringLiteral(", "))));
    // Replaces the whole colour set, so colours set one by one with NewsBarColour are lost.
    item.newsBar.colours = colours;
    return committed(area, item);
}

FunctionResult coloursDefault(NewsGfxArea& area, const FunctionCall&, InputItem& item)
{
    item.newsBar.colours = NewsBarColours();
    return committed(area, item);
}

FunctionResult weatherSource(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    WeatherSource value;
    if (!parseWeatherSource(call.value, &value))
        return FunctionResult::failure(QStringLiteral("Value must be manual, kma or metno."));
    item.newsBar.weatherSource = value;
    return committed(area, item);
}

FunctionResult clockFormat(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    const QString format = call.value.trimmed();
    // The formats in the message are suggestions: any text of 1 to 40 characters passes this test,
    // listed or not.
    if (format.isEmpty() || format.size() > kMaxClockFormat)
        return FunctionResult::failure(
            QStringLiteral("Value must be a time format (%1).").arg(clockFormats().join(QStringLiteral(", "))));
    item.newsBar.clockFormat = format;
    return committed(area, item);
}

FunctionResult topic(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    NewsBarSettings& bar = item.newsBar;
    // The same topic again starts no topic change.
    if (call.value == bar.topic)
        return FunctionResult::success();
    // The outgoing topic and the time of the change are kept beside the new one, so the old text
    // has to be saved before topic is overwritten.
    bar.previousTopic = bar.topic;
    bar.topicChangedMs = area.context().now();
    bar.topic = call.value;
    return committed(area, item);
}

// The field is a template argument, so each instance is a plain function that fits NewsBarHandler,
// which could not hold a capturing lambda. The text is stored untrimmed, and an empty Value
// empties the field.
template <QString NewsBarSettings::*text>
FunctionResult setText(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    item.newsBar.*text = call.value;
    return committed(area, item);
}

// --- the ticker, weather and clock ----------------------------------------------

// A feed is fetched from its address: only a web address with a host.
bool fetchableFeed(const QString& address)
{
    const QUrl url(address, QUrl::TolerantMode);
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host(QUrl::FullyDecoded).isEmpty();
}

FunctionResult tickerAdd(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    TickerItem line;
    if (!parseTickerLine(call.value, &line))
        return FunctionResult::failure(QStringLiteral("Value must be \"분류|글\" or the text."));
    // A feed line is checked in full before it is appended, so a refused address leaves the list
    // unchanged.
    if (line.kind == TickerKind::Feed && !fetchableFeed(line.url))
        return FunctionResult::failure(QStringLiteral("A feed needs an http:// or https:// address."));
    // Applies to callers marked untrustedPeer: the host, read with the same tolerant parsing as
    // above, also has to pass mayBeElsewhere.
    if (line.kind == TickerKind::Feed && call.untrustedPeer
        && !platform::net::mayBeElsewhere(QUrl(line.url, QUrl::TolerantMode).host()))
        return FunctionResult::failure(thisComputerMessage());
    NewsBarSettings& bar = item.newsBar;
    bar.tickerItems.append(line);
    // A ticker that starts from empty begins at its first line.
    if (bar.tickerItems.size() == 1)
        bar.tickerStartMs = area.context().now();
    return committed(area, item);
}

FunctionResult tickerClear(NewsGfxArea& area, const FunctionCall&, InputItem& item)
{
    item.newsBar.tickerItems.clear();
    return committed(area, item);
}

// The mode is a template argument, which gives one handler per switch; Flip negates the current
// state, while On and Off ignore it.
enum class Mode { Off = 0, On = 1, Flip = -1 };

// Unlike the headline switches, these commit also when nothing changes.
template <Mode mode>
FunctionResult tickerSwitch(NewsGfxArea& area, const FunctionCall&, InputItem& item)
{
    bool& part = item.newsBar.partTicker;
    part = mode == Mode::Flip ? !part : mode == Mode::On;
    return committed(area, item);
}

FunctionResult tickerMode(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    const QString word = call.value.trimmed().toLower();
    // Stored as a number: 0 is flip and 1 is scroll.
    int mode = 0;
    if (word == QLatin1String("scroll"))
        mode = 1;
    else if (word != QLatin1String("flip"))
        return FunctionResult::failure(QStringLiteral("Value must be flip or scroll."));
    item.newsBar.tickerMode = mode;
    // The ticker starts again from its first line in the new mode.
    item.newsBar.tickerStartMs = area.context().now();
    return committed(area, item);
}

FunctionResult weatherSet(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    // Text that is not JSON gives a null document, which is neither an array nor an object and so
    // ends in the failure below.
    const QJsonDocument document = QJsonDocument::fromJson(call.value.trimmed().toUtf8());
    QJsonObject weather;
    if (document.isArray())
        weather.insert(QStringLiteral("cities"), document.array());
    else if (document.isObject())
        weather = document.object();
    else
        return FunctionResult::failure(
            QStringLiteral("Value must be JSON: [[\"한빛\",\"sun\",21],…] or {\"cities\":[…]}."));
    QString error;
    if (!readOver(item.newsBar, tickerObject(QStringLiteral("weather"), weather), &error))
        return FunctionResult::failure(error);
    return committed(area, item);
}

FunctionResult weatherClear(NewsGfxArea& area, const FunctionCall&, InputItem& item)
{
    // Empties the city list but leaves weatherSource as it is.
    item.newsBar.cities.clear();
    return committed(area, item);
}

FunctionResult clockSet(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    const QString text = call.value.trimmed();
    NewsBarSettings& bar = item.newsBar;
    bool on = bar.clock;
    // Toggle words are tried first, and an empty Value counts as one: it turns a running clock off
    // and a stopped one on.
    if (parseToggleValue(text, bar.clock, &on)) {
        // Switched, the clock shows the running time again.
        bar.clock = on;
        // A fixed time set earlier is dropped, whichever way the clock is switched.
        bar.clockTime.clear();
        return committed(area, item);
    }
    // Else a fixed time, read as the JSON form reads it.
    if (!readOver(bar, tickerObject(QStringLiteral("clock"), text), nullptr))
        return FunctionResult::failure(QStringLiteral("Value must be On, Off or HH:MM."));
    return committed(area, item);
}

// --- the bar as a whole and its staged copy -----------------------------------------

FunctionResult parts(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    // The three flags are gathered first and written together at the end, so an unknown name late
    // in the list changes nothing.
    bool top = false;
    bool headline = false;
    bool ticker = false;
    for (const QString& part : call.value.split(QLatin1Char(','))) {
        const QString name = part.trimmed().toLower();
        // Since a part that is not named is turned off, an empty Value or "none" hides all three.
        // "top, ticker" shows those two and hides the headline; naming a part twice does no harm.
        if (name.isEmpty() || name == QLatin1String("none"))
            continue;
        if (name == QLatin1String("top"))
            top = true;
        else if (name == QLatin1String("headline"))
            headline = true;
        else if (name == QLatin1String("ticker"))
            ticker = true;
        else
            return FunctionResult::failure(QStringLiteral("Value must list top, headline, ticker (or none)."));
    }
    NewsBarSettings& bar = item.newsBar;
    bar.partTop = top;
    bar.partHeadline = headline;
    bar.partTicker = ticker;
    return committed(area, item);
}

FunctionResult set(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    QJsonObject object;
    QString error;
    if (!valueJsonObject(call.value, &object, &error))
        return FunctionResult::failure(error);
    NewsBarSettings& bar = item.newsBar;
    // Kept because readOver replaces the settings, and the JSON may bring another current
    // headline.
    const int was = bar.current;
    if (!readOver(bar, object, &error))
        return FunctionResult::failure(error);
    if (bar.current != was) {
        bar.previousItem = was;
        // The direction follows the indexes without wrapping: from 2 to 4 gives 1, from 4 to 0
        // gives -1.
        bar.itemDirection = was < bar.current ? 1 : -1;
    }
    return committed(area, item);
}

FunctionResult apply(NewsGfxArea& area, const FunctionCall&, InputItem& item)
{
    // Refreshes the bar and marks the engine changed itself, so no commit follows. With no staged
    // copy it does nothing, and the call still succeeds.
    area.applyStagedNewsBar(item);
    return FunctionResult::success();
}

FunctionResult revert(NewsGfxArea& area, const FunctionCall&, InputItem& item)
{
    // Reverting a bar without a staged copy succeeds too, but does not mark the engine changed.
    if (area.runtime().stagedBars.remove(item.key) > 0)
        area.context().changed(true);
    return FunctionResult::success();
}

// headline inserted after the list's current headline (at 0 in an empty
// list, at 1 when current lies before it) with an id new to the list.
void insertAfterCurrent(NewsBarSettings& bar, HeadlineItem headline)
{
    const int count = int(bar.items.size());
    // The result is always a valid insert position. With 3 headlines, current 0 gives 1, current 2
    // gives 3 (the end), and an out-of-range 7 is cut to 3. bar.current itself is not moved, so
    // the headline shown stays the same.
    const int at = count == 0 ? 0 : bar.current < 0 ? 1 : std::min(bar.current + 1, count);
    // The id is made against this list, so the live and staged copies of one headline may get
    // different ids. headline is passed by value, which keeps the first id out of the second
    // insert.
    headline.id = newHeadlineId(bar.items);
    bar.items.insert(at, headline);
}

FunctionResult insertNext(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    HeadlineItem headline;
    if (!parseHeadlineLine(call.value, newsPeople(area.context().engine()), &headline))
        return FunctionResult::failure(
            QStringLiteral("Value must be a headline (\"4|글\", \"@이름|발언\", \"속보|글\" or plain text)."));
    // Done by hand on both lists because the row is unrouted: routing would put an operator's
    // insert into the staged copy alone while the bar is on the programme. Both inserts come
    // before the commit, so that its followLiveHeadline call finds the headline in both lists.
    insertAfterCurrent(item.newsBar, headline);
    QHash<QUuid, NewsBarSettings>& staged = area.runtime().stagedBars;
    if (const auto found = staged.find(item.key); found != staged.end())
        insertAfterCurrent(*found, headline);
    return committed(area, item);
}

} // namespace

void registerNewsBarFunctions(NewsGfxArea& area, FunctionTable& table)
{
    // The third column is the routed flag. The rows with false act on the live bar at once,
    // whoever calls.
    static const NewsBarFunction rows[] = {
        {"NewsBarRow", row, true},
        {"NewsBarComposition", composition, true},
        {"NewsBarColour", colour, true},
        {"NewsBarTemplate", barTemplate, true},
        {"NewsBarPalette", palette, true},
        {"NewsBarColoursDefault", coloursDefault, true},
        {"WeatherSource", weatherSource, true},
        {"ClockFormat", clockFormat, true, CarriesText},
        {"TopicSet", topic, true, CarriesText},
        {"ProgramBugSet", setText<&NewsBarSettings::programBug>, true, CarriesText},
        {"ChannelBugSet", setText<&NewsBarSettings::channelBug>, true, CarriesText},
        {"TickerAdd", tickerAdd, true, CarriesText},
        {"TickerClear", tickerClear, true},
        {"TickerOn", tickerSwitch<Mode::On>, false},
        {"TickerOff", tickerSwitch<Mode::Off>, false},
        {"TickerOnOff", tickerSwitch<Mode::Flip>, false},
        {"TickerMode", tickerMode, true},
        {"WeatherSet", weatherSet, true, CarriesText},
        {"WeatherClear", weatherClear, true},
        {"ClockSet", clockSet, true},
        {"NewsBarParts", parts, true},
        {"NewsBarSet", set, true, CarriesText},
        {"NewsBarApply", apply, false},
        {"NewsBarRevert", revert, false},
        {"HeadlineInsertNext", insertNext, false, CarriesText},
    };
    // Has to run before the declaration below, which looks NewsBarSet up by its name.
    addNewsBarFunctions(area, table, rows);
    // A feed of the ticker JSON is fetched from its address (a ticker line's
    // "{feed:...}" is held where it is fetched, the bar being held).
    table.declared(QStringLiteral("NewsBarSet"))
        .carriesField(Parameter::Value, QStringLiteral("ticker.items[].url"), CarriesAddress);
}

} // namespace tolv::news
