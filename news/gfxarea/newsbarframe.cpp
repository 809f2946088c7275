/*
 * Resolves which news bar a call means, runs one edit on it and settles whether that edit lands on
 * the live settings or on a staged copy. A table row becomes a lambda that wraps its handler in an
 * edit, passes it through the router when the row is routed, and hands it to the lookup. The
 * commit, run by handlers from inside the edit, measures the bar and pushes live headline state
 * into the staged copy. Live and working items share a key, so the commit tells them apart by
 * address.
 */
#include "news/gfxarea/newsbarframe.h"

#include "engine/areacontext.h"
#include "engine/functiontable.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"
#include "news/core/newsarea.h"
#include "news/gfxarea/newsgfxarea.h"

namespace tolv::news {

namespace {

bool isNewsBar(const InputItem* item)
{
    return item && item->type == InputType::NewsBar;
}

// The default news bar of a call without an Input; null when there is none.
InputItem* defaultNewsBar(AreaContext& context)
{
    const SwitcherState& state = context.state();
    // Counts down from the highest channel index, so with bars on two channels the higher numbered
    // one is taken.
    for (int channel = kOverlayChannels - 1; channel >= 0; --channel) {
        const OverlayChannel& overlay = state.overlays[std::size_t(channel)];
        if (overlay.state == OverlayChannel::Off || overlay.key.isNull())
            continue;
        if (InputItem* item = context.mutableInput(overlay.key); isNewsBar(item))
            return item;
    }
    for (const QUuid& key : {state.preview, state.program}) {
        if (InputItem* item = key.isNull() ? nullptr : context.mutableInput(key); isNewsBar(item))
            return item;
    }
    for (InputItem& item : context.mutableState().inputs) {
        if (isNewsBar(&item))
            return &item;
    }
    return nullptr;
}

} // namespace

FunctionResult withNewsBar(NewsGfxArea& area, const FunctionCall& call, const NewsBarEdit& edit)
{
    AreaContext& context = area.context();
    const QString text = call.input.trimmed();
    InputItem* item = nullptr;
    if (!text.isEmpty()) {
        QString error;
        const QUuid key = context.resolveInput(text, &error);
        if (key.isNull())
            return FunctionResult::failure(error);
        item = context.mutableInput(key);
        // Also covers a null item, since isNewsBar tests the pointer before the type.
        if (!isNewsBar(item))
            return FunctionResult::failure(QStringLiteral("Input %1 is not a News Bar input.").arg(text));
    } else {
        item = defaultNewsBar(context);
        if (!item)
            return FunctionResult::failure(QStringLiteral("There is no News Bar input."));
    }
    return edit(*item);
}

void addNewsBarFunctions(NewsGfxArea& area, FunctionTable& table, std::span<const NewsBarFunction> rows)
{
    for (const NewsBarFunction& row : rows) {
        // Handler and flag are copied out of the row, so the lambda does not depend on the rows
        // staying alive; area is held by reference and has to outlive the table.
        const NewsBarHandler handler = row.handler;
        const bool routed = row.routed;
        FunctionTable::Declaration declared = table.add(
            FunctionGroup::NewsGraphics, QLatin1String(row.name), [&area, handler, routed](const FunctionCall& call) {
                // Captures call by reference, which holds because the edit is run before this
                // lambda returns; it must not be stored for later.
                NewsBarEdit edit = [&area, &call, handler](InputItem& item) {
                    const FunctionResult result = handler(area, call, item);
                    // A bar a caller on the network without the password
                    // edits is held: its feeds are fetched under that
                    // caller's rule (InputItem::elsewhereOnly).
                    if (result.ok && call.untrustedPeer)
                        item.elsewhereOnly = true;
                    return result;
                };
                if (routed)
                    edit = routeNewsBarEdit(area, call, std::move(edit));
                return withNewsBar(area, call, edit);
            });
        if (row.value)
            declared.carries(Parameter::Value, row.value);
    }
}

NewsBarEdit routeNewsBarEdit(NewsGfxArea& area, const FunctionCall& call, NewsBarEdit edit)
{
    const bool fromWindows = call.origin == Origin::Operator;
    return [&area, fromWindows, edit = std::move(edit)](InputItem& live) -> FunctionResult {
        QHash<QUuid, NewsBarSettings>& staged = area.runtime().stagedBars;
        const bool onAir = fromWindows && newsPlacement(area.context().engine(), live.key).onProgram;
        if (onAir) {
            // The handler works on a copy of the whole input, so a failure part way leaves both
            // the live bar and the staged copy as they were.
            InputItem working = live;
            if (const auto found = staged.constFind(live.key); found != staged.cend()) {
                working.newsBar = *found;
                // The staged copy may be older than the live bar's runtime state, so those fields
                // are taken from the live bar before the edit runs.
                copyRuntimeFields(live.newsBar, working.newsBar);
            }
            const FunctionResult result = edit(working);
            if (!result.ok)
                return result;
            if (working.newsBar == live.newsBar)
                staged.remove(live.key);
            else
                staged.insert(live.key, working.newsBar);
            // Needed although the live bar is untouched: the preview shows the staged copy.
            area.context().changed(true);
            return result;
        }
        // Here the handler writes straight to the live bar, so it has to check its input before
        // its first write.
        const FunctionResult result = edit(live);
        if (!result.ok)
            return result;
        // Off air or from the APIs: the staged copy takes the same edit.
        if (const auto found = staged.constFind(live.key); found != staged.cend()) {
            // The same edit runs a second time, against the staged settings, so a handler must
            // bear being run twice for one call. The call still answers with the live result; a
            // failure here just leaves the staged copy unchanged.
            InputItem working = live;
            working.newsBar = *found;
            if (edit(working).ok)
                staged.insert(live.key, working.newsBar);
        }
        return result;
    };
}

void commitNewsBarEdit(NewsGfxArea& area, InputItem& item)
{
    ++item.newsBar.revision;
    area.refreshNewsBar(item);
    QHash<QUuid, NewsBarSettings>& stagedBars = area.runtime().stagedBars;
    // Compares addresses, not keys: a working copy from routeNewsBarEdit has the live key but is
    // another object. Without this test, an edit of a working copy would push its headline state
    // into the staged copy.
    if (area.context().mutableInput(item.key) == &item) {
        if (const auto found = stagedBars.find(item.key); found != stagedBars.end()) {
            followLiveHeadline(item.newsBar, *found);
            ++found->revision;
        }
    }
    area.context().changed(true);
}

FunctionResult stepHeadline(NewsGfxArea& area, InputItem& item, int target, int direction)
{
    NewsBarSettings& bar = item.newsBar;
    const int n = int(bar.items.size());
    if (n == 0)
        return FunctionResult::failure(QStringLiteral("The news bar has no headlines."));
    // The second modulo handles negative targets, whose remainder is negative in C++: with 5
    // headlines, -1 gives -1, then 4, then 4, and 5 gives 0.
    const int index = ((target % n) + n) % n;
    if (index == bar.current)
        return FunctionResult::success();
    const qint64 now = area.context().now();
    // Has to be read before current is overwritten below.
    bar.previousItem = bar.current;
    bar.itemDirection = direction;
    bar.current = index;
    bar.itemChangedMs = now;
    // Restarts the automatic paging interval, so a headline stepped to by hand stays for a full
    // interval.
    bar.autoAdvanceMs = now;
    commitNewsBarEdit(area, item);
    return FunctionResult::success();
}

bool parseToggleValue(const QString& text, bool current, bool* out)
{
    const QString word = text.trimmed().toLower();
    if (word == QLatin1String("1") || word == QLatin1String("on") || word == QLatin1String("true")) {
        *out = true;
    } else if (word == QLatin1String("0") || word == QLatin1String("off") || word == QLatin1String("false")) {
        *out = false;
    } else if (word.isEmpty() || word == QLatin1String("toggle")) {
        *out = !current;
    } else {
        return false;
    }
    return true;
}

} // namespace tolv::news
