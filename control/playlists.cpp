/*
 * Runs play lists: it edits the lists and their items, and puts the items of the current list on
 * air one after another. Registered functions reach the handlers here, which work on the shared
 * SwitcherState. start, step and tickPlayList put items on air through playListPlay, which sets
 * onAirItem and the time of the next switch in nextSwitchAt. That field holds a clock time in
 * milliseconds, -1 for no timed switch, or -2 while the length of a media input is still unknown.
 * tickPlayList must be called repeatedly with the current time, or nothing advances by itself.
 */
#include "control/playlists.h"

#include "control/controldefs.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/effects.h"
#include "engine/model/switcherstate.h"

#include <algorithm>
#include <optional>

namespace tolv::control {

namespace {

// The index is not checked, so currentPlayList must always point at an existing list; deleteList
// keeps this true by never leaving playLists empty. The reference points into the state, so fetch
// it again after a call that may change the lists.
PlayList& currentList(SwitcherState& s)
{
    return s.playLists[s.currentPlayList];
}

// The play list's truth values: "True" or "False" in any case, "1" or "0".
std::optional<bool> truthValue(const QString& text)
{
    // The text is compared as it stands, so callers trim it first.
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

// A decimal integer after trimming, within low..high.
std::optional<qint64> integerIn(const QString& text, qint64 low, qint64 high)
{
    // ok turns false for empty text, trailing characters and numbers beyond 64 bits, so these are
    // refused just like a value outside the range.
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    if (!ok || v < low || v > high)
        return std::nullopt;
    return v;
}

// An item number of the current list.
std::optional<int> itemNumber(const QString& text, const SwitcherState& s)
{
    // With an empty list the upper bound is -1, below the lower bound 0, so no number is accepted.
    const qint64 count = s.playLists[s.currentPlayList].items.size();
    if (const std::optional<qint64> v = integerIn(text, 0, count - 1))
        return int(*v);
    return std::nullopt;
}

FunctionResult itemMissing(const QString& text)
{
    return FunctionResult::failure(QStringLiteral("Play list item %1 does not exist.").arg(text));
}

FunctionResult changedOk(AreaContext& context)
{
    context.changed(true);
    return FunctionResult::success();
}

// Builds the calls the play list dispatches on its own behalf; the Automatic origin marks them as
// not coming from an operator.
FunctionCall automaticCall(const QString& function, const QString& input = QString(),
                           const QString& duration = QString())
{
    FunctionCall call;
    call.function = function;
    call.input = input;
    call.duration = duration;
    call.origin = Origin::Automatic;
    return call;
}

// Takes the overlay channel of the item on air off, when it has one.
void releaseOverlay(AreaContext& context)
{
    SwitcherState& s = context.mutableState();
    if (s.playListOverlay >= 0) {
        const int channel = s.playListOverlay;
        // Cleared before the engine call, so the state no longer claims the channel while
        // overlayOut runs.
        s.playListOverlay = -1;
        context.engine().overlayOut(channel);
    }
}

// The list has played out: its overlay goes off, programme stays.
void endPlayList(AreaContext& context)
{
    releaseOverlay(context);
    SwitcherState& s = context.mutableState();
    s.playListRunning = false;
    s.onAirItem = -1;
    s.nextSwitchAt = -1;
    context.changed(true);
}

// Starting a running list counts as success and leaves the item on air alone. playListRunning is
// set before the first item plays and stays set if that item fails, so tickPlayList can move on to
// the next one.
FunctionResult start(AreaContext& context)
{
    SwitcherState& s = context.mutableState();
    if (s.playListRunning)
        return FunctionResult::success(QStringLiteral("The play list is already running."));
    const PlayList& list = currentList(s);
    if (list.items.isEmpty())
        return FunctionResult::failure(QStringLiteral("The play list is empty."));
    if (list.clearOverlays)
        context.dispatch(automaticCall(QStringLiteral("OverlayInputAllOff")));
    // An overlay an earlier run left on air stays there and is no longer ours.
    SwitcherState& after = context.mutableState();
    const PlayList& current = currentList(after);
    after.playListRunning = true;
    after.playListOverlay = -1;
    const int count = int(current.items.size());
    // A selection beyond the end falls back to the last item: selectedItem 7 in a list of 3 starts
    // item 2.
    const int first = current.beginFromSelected && after.selectedItem >= 0 ? std::min(after.selectedItem, count - 1) : 0;
    playListPlay(context, first);  // marks the change; its answer is dropped
    return FunctionResult::success();
}

// Unlike endPlayList, which takes the overlay of the last item off, this leaves on air whatever is
// there and only ends the timing.
FunctionResult stop(AreaContext& context)
{
    SwitcherState& s = context.mutableState();
    s.playListRunning = false;
    s.onAirItem = -1;
    s.nextSwitchAt = -1;
    s.playListOverlay = -1;  // forgotten, not taken off
    return changedOk(context);
}

// Moves relative to the item on air, also in manual mode. Going back from item 0 plays the last
// item of a looping list, and otherwise plays item 0 again.
FunctionResult step(AreaContext& context, int by)
{
    SwitcherState& s = context.mutableState();
    if (!s.playListRunning)
        return FunctionResult::failure(QStringLiteral("The play list is not running."));
    const PlayList& list = currentList(s);
    const int count = int(list.items.size());
    const int target = s.onAirItem + by;
    if (target >= 0 && target < count)
        return playListPlay(context, target);
    if (target < 0)
        return playListPlay(context, list.loop ? count - 1 : 0);
    if (list.loop)
        return playListPlay(context, 0);
    // Past the last item: ends the list as the end of its last item does.
    const qint64 now = context.now();
    // Makes the switch due at once. Without it tickPlayList would return early, because the time
    // may lie ahead or be -1 in manual mode.
    s.nextSwitchAt = now;
    tickPlayList(context, now);
    return FunctionResult::success();
}

FunctionResult selectList(AreaContext& context, const FunctionCall& call)
{
    SwitcherState& s = context.mutableState();
    if (s.playListRunning)
        return FunctionResult::failure(QStringLiteral("The play list cannot change while it runs."));
    const QString name = call.value.trimmed();
    // Names must match exactly, including case. The first match wins, and the selection returns to
    // item 0 because the old number belonged to another list.
    for (int i = 0; i < s.playLists.size(); ++i) {
        if (s.playLists[i].name == name) {
            s.currentPlayList = i;
            s.selectedItem = 0;
            return changedOk(context);
        }
    }
    return FunctionResult::failure(QStringLiteral("Play list not found: %1").arg(call.value));
}

FunctionResult newList(AreaContext& context, const FunctionCall& call)
{
    SwitcherState& s = context.mutableState();
    if (s.playListRunning)
        return FunctionResult::failure(QStringLiteral("The play list is running."));
    auto taken = [&s](const QString& name) {
        return std::any_of(s.playLists.cbegin(), s.playLists.cend(),
                           [&name](const PlayList& list) { return list.name == name; });
    };
    QString name = call.value.trimmed();
    if (name.isEmpty()) {
        // Counts up from the number of lists plus one until a name is free: with two lists, one of
        // them named PlayList3, the new one becomes PlayList4. The loop ends because only finitely
        // many names are taken.
        for (qsizetype n = s.playLists.size() + 1;; ++n) {
            name = QStringLiteral("PlayList%1").arg(n);
            if (!taken(name))
                break;
        }
    } else if (taken(name)) {
        return FunctionResult::failure(QStringLiteral("A play list named %1 exists.").arg(name));
    }
    PlayList list;
    list.name = name;
    s.playLists.append(list);
    s.currentPlayList = int(s.playLists.size() - 1);
    s.selectedItem = 0;
    return changedOk(context);
}

FunctionResult deleteList(AreaContext& context)
{
    SwitcherState& s = context.mutableState();
    if (s.playListRunning)
        return FunctionResult::failure(QStringLiteral("The play list is running."));
    // The list after the removed one moves into its place and becomes current. If the last was
    // removed, the clamp below steps back: deleting list 2 of 0..2 makes list 1 current. Deleting
    // the only list leaves a fresh default one.
    s.playLists.removeAt(s.currentPlayList);
    if (s.playLists.isEmpty())
        s.playLists.append(PlayList());
    s.currentPlayList = std::clamp(s.currentPlayList, 0, int(s.playLists.size() - 1));
    s.selectedItem = 0;
    return changedOk(context);
}

FunctionResult addItem(AreaContext& context, const FunctionCall& call)
{
    QString error;
    const QUuid key = context.resolveInput(call.input, &error);
    if (key.isNull())
        return FunctionResult::failure(error);
    PlayListItem item;
    item.input = key;
    // Inputs that are not playable have no length of their own to time the switch by, so they get
    // 5 seconds.
    if (const InputItem* input = context.input(key); input && !isPlayableType(input->type))
        item.duration = 5000;

    SwitcherState& s = context.mutableState();
    QList<PlayListItem>& items = currentList(s).items;
    bool ok = false;
    const qint64 asked = call.value.trimmed().toLongLong(&ok, 10);
    // A number is limited to the valid insert positions: in a list of 4, -3 inserts at 0 and 99 at
    // 4. Empty or non-numeric text appends.
    const int at = ok ? int(std::clamp<qint64>(asked, 0, items.size())) : int(items.size());
    items.insert(at, item);
    // Keeps onAirItem on the same item after the shift. With item 2 on air, inserting at 2 moves
    // it to 3, while inserting at 3 changes nothing and the new item plays next.
    if (s.playListRunning && at <= s.onAirItem)
        ++s.onAirItem;
    return changedOk(context);
}

FunctionResult removeItem(AreaContext& context, const FunctionCall& call)
{
    SwitcherState& s = context.mutableState();
    const std::optional<int> index = itemNumber(call.value, s);
    if (!index)
        return itemMissing(call.value);
    if (s.playListRunning) {
        if (*index == s.onAirItem)
            return FunctionResult::failure(QStringLiteral("The item on air cannot be removed while the play list runs."));
        // The items behind the removed one move up: with item 3 on air, removing item 1 makes it
        // item 2.
        if (*index < s.onAirItem)
            --s.onAirItem;
    }
    currentList(s).items.removeAt(*index);
    return changedOk(context);
}

FunctionResult moveItem(AreaContext& context, const FunctionCall& call)
{
    SwitcherState& s = context.mutableState();
    const QStringList parts = call.value.split(QLatin1Char(','));
    const qint64 count = currentList(s).items.size();
    const std::optional<qint64> index = parts.size() == 2 ? integerIn(parts[0], 0, count - 1) : std::nullopt;
    const std::optional<qint64> by = parts.size() == 2 ? integerIn(parts[1], -1, 1) : std::nullopt;
    // The missing-value tests come first because the later ones read both values. "2,-1" swaps
    // items 2 and 1; "0,-1" and a move of 0 are refused.
    if (!index || !by || *by == 0 || *index + *by < 0 || *index + *by >= count)
        return FunctionResult::failure(QStringLiteral("Value must be \"<item>,<-1|1>\" inside the list."));
    if (s.playListRunning)
        return FunctionResult::failure(QStringLiteral("The play list is running."));
    currentList(s).items.swapItemsAt(*index, *index + *by);
    return changedOk(context);
}

// One setting of PlayListSetItem applied to the item; false when the key is
// unknown or the value does not fit it.
bool applySetting(const QString& key, const QString& rawValue, PlayListItem& item)
{
    // Keys match in any case, whereas the display values "Normal" and "Overlay<n>" are
    // case-sensitive.
    const QString k = key.toLower();
    const QString value = rawValue.trimmed();
    if (k == QLatin1String("start") || k == QLatin1String("duration")) {
        const std::optional<qint64> ms = integerIn(value, 0, std::numeric_limits<qint64>::max());
        if (!ms)
            return false;
        (k == QLatin1String("start") ? item.start : item.duration) = *ms;
        return true;
    }
    if (k == QLatin1String("transition")) {
        const QString effect = effects::canonical(value);
        if (effect.isEmpty())
            return false;
        // Stores the canonical name instead of the text given; an effect that canonical does not
        // know comes back empty and is refused.
        item.transition = effect;
        return true;
    }
    if (k == QLatin1String("transitionduration")) {
        // Limited to 32 bits because the field is a qint32; a larger value is refused, not cut.
        const std::optional<qint64> ms = integerIn(value, 0, std::numeric_limits<qint32>::max());
        if (!ms)
            return false;
        item.transitionDuration = qint32(*ms);
        return true;
    }
    if (k == QLatin1String("startenabled")) {
        const std::optional<bool> on = truthValue(value);
        if (!on)
            return false;
        item.startEnabled = *on;
        return true;
    }
    if (k == QLatin1String("display")) {
        int channel = 0;
        if (value != QLatin1String("Normal") && !overlayDisplay(value, &channel))
            return false;
        item.display = value;
        return true;
    }
    return false;
}

FunctionResult setItem(AreaContext& context, const FunctionCall& call)
{
    SwitcherState& s = context.mutableState();
    const qsizetype bar = call.value.indexOf(QLatin1Char('|'));
    const std::optional<int> index = bar < 0 ? std::nullopt : itemNumber(call.value.left(bar), s);
    if (!index)
        return FunctionResult::failure(QStringLiteral("Value must be \"<item>|<settings>\"."));
    // The settings are applied to a copy that is written back only after all of them fit, so one
    // bad setting leaves the item as it was.
    PlayListItem item = currentList(s).items[*index];
    const QString settings = call.value.mid(bar + 1);
    for (const auto& [key, value] : queryPairs(settings)) {
        if (!applySetting(key, value, item))
            return FunctionResult::failure(QStringLiteral("Invalid play list item setting %1=%2").arg(key, value));
    }
    // The item on air keeps its switch time; the settings apply when it next plays.
    currentList(s).items[*index] = item;
    return changedOk(context);
}

FunctionResult setOption(AreaContext& context, const FunctionCall& call)
{
    const QStringList parts = call.value.split(QLatin1Char(','));
    const std::optional<bool> on = parts.size() == 2 ? truthValue(parts[1].trimmed()) : std::nullopt;
    if (!on)
        return FunctionResult::failure(QStringLiteral("Value must be \"<option>,True|False\"."));
    // loop is read when the list reaches an end, so a change works at once. manual is read when an
    // item goes on air, so the present item keeps the switch time it already has.
    PlayList& list = currentList(context.mutableState());
    const QString option = parts[0].trimmed().toLower();
    if (option == QLatin1String("loop"))
        list.loop = *on;
    else if (option == QLatin1String("beginfromselected"))
        list.beginFromSelected = *on;
    else if (option == QLatin1String("clearoverlays"))
        list.clearOverlays = *on;
    else if (option == QLatin1String("manual"))
        list.manual = *on;
    else
        return FunctionResult::failure(QStringLiteral("Unknown play list option: %1").arg(parts[0]));
    return changedOk(context);
}

FunctionResult selectItem(AreaContext& context, const FunctionCall& call)
{
    SwitcherState& s = context.mutableState();
    const std::optional<int> index = itemNumber(call.value, s);
    if (!index)
        return itemMissing(call.value);
    // Only moves the selection; what is on air stays. start uses it when beginFromSelected is set.
    s.selectedItem = *index;
    return changedOk(context);
}

} // namespace

// Accepts "Overlay" followed by a channel number counted from 1 and returns the channel counted
// from 0: "Overlay3" gives 2. On false, channel is left untouched.
bool overlayDisplay(const QString& display, int* channel)
{
    static const QLatin1String prefix("Overlay");
    if (!display.startsWith(prefix) || display.size() == prefix.size())
        return false;
    const QStringView digits = QStringView(display).mid(prefix.size());
    if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    // A number too large for int converts to 0, which the range check below refuses.
    const int n = digits.toInt();
    if (n < 1 || n > kOverlayChannels)
        return false;
    *channel = n - 1;
    return true;
}

// Puts one item on air and works out when the next is due. The overlay of the previous item goes
// off first, so at most one overlay channel belongs to the list at a time.
FunctionResult playListPlay(AreaContext& context, int index)
{
    SwitcherState& s = context.mutableState();
    const QList<PlayListItem>& items = currentList(s).items;
    if (index < 0 || index >= items.size())
        return itemMissing(QString::number(index));
    // A copy, because the overlay and transition calls below may change the list that items refers
    // to.
    const PlayListItem item = items[index];
    releaseOverlay(context);
    context.mutableState().onAirItem = index;

    Engine& engine = context.engine();
    InputItem* input = context.mutableInput(item.input);
    if (!input) {
        // The switch is due immediately, even in manual mode, so a running list skips the closed
        // input at its next tick.
        context.mutableState().nextSwitchAt = context.now();
        context.changed(true);
        return FunctionResult::failure(QStringLiteral("The input of play list item %1 was closed.").arg(index + 1));
    }
    const bool media = isPlayableType(input->type);
    // Seeks before the transition, so the input is already at its start position when it appears.
    if (item.startEnabled && media)
        engine.seek(*input, item.start);

    FunctionResult result;
    int channel = 0;
    // An overlay item goes on its channel without a transition being dispatched; other items
    // switch the programme.
    if (overlayDisplay(item.display, &channel)) {
        engine.overlayIn(channel, item.input);
        context.mutableState().playListOverlay = channel;
        result = FunctionResult::success();
    } else {
        const QString key = item.input.toString(QUuid::WithoutBraces);
        // An empty or unknown transition name falls back to Cut, which is sent without a duration.
        const QString effect = effects::canonical(item.transition);
        if (effect.isEmpty() || effect == QLatin1String("Cut"))
            result = context.dispatch(automaticCall(QStringLiteral("Cut"), key));
        else
            result = context.dispatch(automaticCall(effect, key, QString::number(item.transitionDuration)));
    }

    // The time on air; the input may be gone if the transition removed it.
    const qint64 now = context.now();
    // Stays at now when the input is gone, so the next tick moves on.
    qint64 next = now;
    if (const InputItem* after = context.input(item.input)) {
        // Where playback begins, for working out the rest of the media: with start 45000 and a
        // length of 60000 the item stays for 15000 ms. A start beyond the end gives 0 and not a
        // negative time.
        const qint64 from = item.startEnabled ? item.start : after->position;
        // The order decides: manual overrides every time, then an item's own duration overrides
        // the media length. Media whose length is not known yet gets -2, which tickPlayList
        // resolves later.
        if (currentList(context.mutableState()).manual)
            next = -1;
        else if (item.duration >= 1)
            next = now + item.duration;
        else if (media && after->duration >= 1)
            next = now + std::max<qint64>(0, after->duration - from);
        else if (media)
            next = -2;
        else
            next = now + 5000;
    }
    // Set even when the transition failed, so a failing item does not halt the list.
    context.mutableState().nextSwitchAt = next;
    context.changed(true);
    return result;
}

// Advances by at most one item per call, however late the call comes, because playListPlay sets a
// new switch time counted from its own clock reading.
void tickPlayList(AreaContext& context, qint64 now)
{
    SwitcherState& s = context.mutableState();
    if (!s.playListRunning || s.onAirItem < 0)
        return;
    const PlayList& list = currentList(s);
    if (s.nextSwitchAt == -2) {
        const PlayListItem item = list.items.value(s.onAirItem);
        const InputItem* input = context.input(item.input);
        if (input && input->duration > 0) {
            // Once the length is known, the rest is counted from the present position, since the
            // media may have played on while waiting: at 2000 of 10000 the switch is due in 8000
            // ms.
            s.nextSwitchAt = now + std::max<qint64>(0, input->duration - input->position);
            context.changed(true);
        }
        return;
    }
    // Also returns for -1, so a manual item stays on air until step or stop is called.
    if (s.nextSwitchAt < 0 || now < s.nextSwitchAt)
        return;
    const int next = s.onAirItem + 1;
    if (next < list.items.size())
        playListPlay(context, next);
    else if (!list.items.isEmpty() && list.loop)
        playListPlay(context, 0);
    else
        endPlayList(context);
}

void registerPlayListFunctions(FunctionTable& table, AreaContext& context)
{
    // The handlers keep this pointer, so the context must outlive the table they are registered
    // in.
    AreaContext* ctx = &context;
    auto add = [&table](const char* name, FunctionHandler handler) {
        return table.add(FunctionGroup::Control, QString::fromLatin1(name), std::move(handler));
    };
    add("StartPlayList", [ctx](const FunctionCall&) { return start(*ctx); });
    add("StopPlayList", [ctx](const FunctionCall&) { return stop(*ctx); });
    add("NextPlayListEntry", [ctx](const FunctionCall&) { return step(*ctx, +1); });
    add("PreviousPlayListEntry", [ctx](const FunctionCall&) { return step(*ctx, -1); });
    add("SelectPlayList", [ctx](const FunctionCall& call) { return selectList(*ctx, call); });
    add("PlayListNew", [ctx](const FunctionCall& call) {
        return newList(*ctx, call);
    }).carries(Parameter::Value, CarriesText);
    add("PlayListDelete", [ctx](const FunctionCall&) { return deleteList(*ctx); });
    add("PlayListAddItem", [ctx](const FunctionCall& call) { return addItem(*ctx, call); });
    add("PlayListRemoveItem", [ctx](const FunctionCall& call) { return removeItem(*ctx, call); });
    add("PlayListMoveItem", [ctx](const FunctionCall& call) { return moveItem(*ctx, call); });
    add("PlayListSetItem", [ctx](const FunctionCall& call) { return setItem(*ctx, call); });
    add("PlayListSetOption", [ctx](const FunctionCall& call) { return setOption(*ctx, call); });
    add("PlayListSelectItem", [ctx](const FunctionCall& call) { return selectItem(*ctx, call); });
}

} // namespace tolv::control
