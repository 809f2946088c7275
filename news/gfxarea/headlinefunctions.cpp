/*
 * Implements the headline functions of a news bar and registers them by name. Each handler gets
 * the area, the call and the bar's input item, checks the call's text before it changes anything
 * and answers with success or a failure message. Stepping goes through stepHeadline(); the other
 * handlers change the bar's settings directly and then call commitNewsBarEdit(), which must come
 * after the last change. The handlers keep no state of their own.
 */
#include "news/gfxarea/headlinefunctions.h"

#include "engine/areacontext.h"
#include "engine/model/inputitem.h"
#include "news/bars/headlines.h"
#include "news/bars/newsbar.h"
#include "news/core/newsarea.h"
#include "news/gfxarea/newsbarframe.h"
#include "news/gfxarea/newsgfxarea.h"

#include <optional>

namespace tolv::news {

namespace {

// A whole number in trimmed base-10 text; nullopt for anything else.
std::optional<int> integerOf(const QString& text)
{
    // Empty text, trailing letters and numbers too large for an int leave ok false.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// A headline number Value, 1-based; nullopt outside the list.
std::optional<int> headlineNumber(const FunctionCall& call, const NewsBarSettings& bar)
{
    // The result stays 1-based, so callers subtract 1 before indexing. With an empty list no
    // number passes, as the upper bound is 0.
    const std::optional<int> number = integerOf(call.value);
    if (!number || *number < 1 || *number > bar.items.size())
        return std::nullopt;
    return number;
}

FunctionResult notAHeadline(const NewsBarSettings& bar)
{
    return FunctionResult::failure(QStringLiteral("Value must be a headline 1-%1.").arg(bar.items.size()));
}

QList<Person> people(NewsGfxArea& area)
{
    return newsPeople(area.context().engine());
}

using Handler = NewsBarHandler;

// --- live: stepping, in and out, breaking ------------------------------------------

FunctionResult next(NewsGfxArea& area, const FunctionCall&, InputItem& item)
{
    // The target is passed on unchecked, even past the end of the list, so stepHeadline() decides
    // what happens there; the last argument is the direction.
    return stepHeadline(area, item, item.newsBar.current + 1, 1);
}

FunctionResult previous(NewsGfxArea& area, const FunctionCall&, InputItem& item)
{
    return stepHeadline(area, item, item.newsBar.current - 1, -1);
}

FunctionResult select(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    const std::optional<int> number = headlineNumber(call, item.newsBar);
    if (!number)
        return notAHeadline(item.newsBar);
    const int target = *number - 1;
    // With the third headline current (index 2), Value "2" gives target 1 and direction -1.
    // Selecting the current headline again also passes -1.
    return stepHeadline(area, item, target, item.newsBar.current < target ? 1 : -1);
}

enum class Mode { Off = 0, On = 1, Flip = -1 };

// One body for every on, off and flip function: the template arguments name the flag, the time
// stamp that goes with it and the mode.
template <bool NewsBarSettings::*flag, qint64 NewsBarSettings::*stamp, Mode mode>
FunctionResult setSwitch(NewsGfxArea& area, const FunctionCall&, InputItem& item)
{
    NewsBarSettings& bar = item.newsBar;
    bool value = !(bar.*flag);
    if (mode != Mode::Flip) {
        // Asking for the state the bar already has succeeds without a commit and leaves the stamp
        // alone, so the stamp keeps the time of the last real change. A flip always passes on to
        // the change below.
        if (bar.*flag == (mode == Mode::On))
            return FunctionResult::success();
        value = mode == Mode::On;
    }
    bar.*flag = value;
    bar.*stamp = area.context().now();
    commitNewsBarEdit(area, item);
    return FunctionResult::success();
}

// Ties the flag to its own stamp and leaves only the mode open, so the table can't pair a flag
// with the wrong stamp.
template <Mode mode>
constexpr Handler inOut = setSwitch<&NewsBarSettings::headlineIn, &NewsBarSettings::headlineInChangedMs, mode>;
template <Mode mode>
constexpr Handler breaking = setSwitch<&NewsBarSettings::breaking, &NewsBarSettings::breakingChangedMs, mode>;

// --- routed: the list and the placement ----------------------------------------------

FunctionResult setText(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    // SelectedIndex is 0-based here, unlike the 1-based Value of HeadlineSelect and
    // HeadlineRemove. Left empty, it means the current headline.
    NewsBarSettings& bar = item.newsBar;
    const int count = int(bar.items.size());
    std::optional<int> index;
    // The empty list is handled apart because std::clamp must not get an upper bound below the
    // lower one, as count - 1 would be.
    if (call.selectedIndex.trimmed().isEmpty())
        index = count > 0 ? std::optional<int>(std::clamp(bar.current, 0, count - 1)) : std::nullopt;
    else
        index = integerOf(call.selectedIndex);
    if (!index || *index < 0 || *index >= count)
        return FunctionResult::failure(
            QStringLiteral("SelectedIndex must be a headline 0-%1.").arg(std::max(count - 1, 0)));
    // Value is stored as it is, without parsing: "속보|글" becomes the literal text, and the
    // headline's other fields stay.
    bar.items[*index].text = call.value;
    commitNewsBarEdit(area, item);
    return FunctionResult::success();
}

FunctionResult add(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    // The people list is needed for lines of the "@이름|발언" form. The id is given after parsing and
    // chosen against the headlines already in the bar; the current headline doesn't change.
    HeadlineItem headline;
    if (!parseHeadlineLine(call.value, people(area), &headline))
        return FunctionResult::failure(
            QStringLiteral("Value must be a headline (\"4|글\", \"@이름|발언\", \"속보|글\" or plain text)."));
    NewsBarSettings& bar = item.newsBar;
    headline.id = newHeadlineId(bar.items);
    bar.items.append(headline);
    commitNewsBarEdit(area, item);
    return FunctionResult::success();
}

// Replaces the whole list, one headline a line. Lines that can't be parsed are skipped without a
// failure, so a Value with no usable line empties the bar and still succeeds.
FunctionResult setAll(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    const QList<Person> known = people(area);
    QList<HeadlineItem> items;
    for (const QString& line : call.value.split(QLatin1Char('\n'))) {
        HeadlineItem headline;
        if (!parseHeadlineLine(line, known, &headline))
            continue;
        // Ids are chosen against the new list built so far, not against the one being replaced.
        headline.id = newHeadlineId(items);
        items.append(headline);
    }
    NewsBarSettings& bar = item.newsBar;
    bar.items = items;
    bar.current = 0;
    bar.previousItem = -1;
    commitNewsBarEdit(area, item);
    return FunctionResult::success();
}

FunctionResult remove(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    NewsBarSettings& bar = item.newsBar;
    const std::optional<int> number = headlineNumber(call, bar);
    if (!number)
        return notAHeadline(bar);
    // With four headlines and index 2 current, removing number 1 moves current to 1, the same
    // headline. Removing number 3 keeps 2, now the former fourth. With index 3 current, removing
    // number 4 gives 2, the new last one.
    const int shown = bar.current;
    bar.items.removeAt(*number - 1);
    // The headline after a removed current one takes its place; one before
    // the current one moves it down.
    if (shown >= *number || shown >= bar.items.size())
        bar.current = std::max(shown - 1, 0);
    // Indexes may have shifted, so the remembered previous one could point at another headline.
    bar.previousItem = -1;
    commitNewsBarEdit(area, item);
    return FunctionResult::success();
}

FunctionResult clear(NewsGfxArea& area, const FunctionCall&, InputItem& item)
{
    // Only the list and its two positions are reset; the in and breaking switches keep their
    // state.
    NewsBarSettings& bar = item.newsBar;
    bar.items.clear();
    bar.current = 0;
    bar.previousItem = -1;
    commitNewsBarEdit(area, item);
    return FunctionResult::success();
}

FunctionResult placement(NewsGfxArea& area, const FunctionCall& call, InputItem& item)
{
    // Parsed into a local first, so a bad Value leaves the bar's placement as it was.
    HeadlinePlacement value;
    if (!parsePlacement(call.value, &value))
        return FunctionResult::failure(QStringLiteral("Value must be bottom, attached or tag."));
    item.newsBar.placement = value;
    commitNewsBarEdit(area, item);
    return FunctionResult::success();
}

} // namespace

void registerHeadlineFunctions(NewsGfxArea& area, FunctionTable& table)
{
    // The third value is false for the handlers under "live" above and true for those under
    // "routed"; a new row should follow the same split. CarriesText marks the three whose Value is
    // headline text. HeadlinePrev is a second name for HeadlinePrevious.
    static const NewsBarFunction rows[] = {
        {"HeadlineNext", next, false},
        {"HeadlinePrevious", previous, false},
        {"HeadlinePrev", previous, false},
        {"HeadlineSelect", select, false},
        {"HeadlineSetText", setText, true, CarriesText},
        {"HeadlineAdd", add, true, CarriesText},
        {"HeadlinesSet", setAll, true, CarriesText},
        {"HeadlineRemove", remove, true},
        {"HeadlineClear", clear, true},
        {"HeadlineIn", inOut<Mode::On>, false},
        {"HeadlineOut", inOut<Mode::Off>, false},
        {"HeadlineInOut", inOut<Mode::Flip>, false},
        {"HeadlineBreakingOn", breaking<Mode::On>, false},
        {"HeadlineBreakingOff", breaking<Mode::Off>, false},
        {"HeadlineBreakingOnOff", breaking<Mode::Flip>, false},
        {"HeadlinePlacement", placement, true},
    };
    addNewsBarFunctions(area, table, rows);
}

} // namespace tolv::news
