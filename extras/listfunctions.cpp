/*
 * Implements the functions that edit, step through and play list, photo and PowerPoint inputs.
 * Most handlers are made by the local helper list: withList finds the input, the action edits it,
 * and the inputs are marked dirty if it succeeded. The state is held in parallel fields of the
 * item: listEnabled runs beside listItems and may be shorter, while listSelected and
 * listHighlighted hold 0-based indexes into it. Code that removes or reorders items therefore has
 * to look after the other three. Choosing a current item goes through selectListItem, also when
 * listMediaEnded moves on after an item has finished.
 */
#include "extras/listfunctions.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/functiontable.h"
#include "callers/heldinputs.h"
#include "engine/model/effects.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"
#include "extras/extrashelpers.h"
#include "callers/callerwrites.h"
#include "platform/files.h"
#include "sources/inputextras.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace tolv::extras {

namespace {

using ListAction = std::function<FunctionResult(AreaContext&, const FunctionCall&, InputItem&)>;

FunctionResult itemNumberFailure(const InputItem& item)
{
    return FunctionResult::failure(QStringLiteral("Value must be an item number 1-%1.").arg(item.listItems.size()));
}

// The 0-based index of the item number a Value gives (1 to the number of
// items); -1 when it gives none.
int itemIndex(const QString& value, const InputItem& item)
{
    // Users count from 1: in a list of 5, "5" gives index 4, while "0", "6" and text that is no
    // number give -1. An empty list accepts no number.
    int number = 0;
    if (!readInteger(value, &number) || number < 1 || number > item.listItems.size())
        return -1;
    return number - 1;
}

bool itemOn(const InputItem& item, qsizetype index)
{
    // A flag list shorter than the items is normal, and an item beyond its end counts as on. The
    // index must not be negative.
    return index >= item.listEnabled.size() || item.listEnabled.at(index);
}

// One flag per item: the missing ones are on.
void padFlags(InputItem& item)
{
    // Needed before a flag is written or moved by index, since the flag of a later item may not
    // exist yet. It only lengthens the list, and added flags are true, so no item changes its
    // state.
    while (item.listEnabled.size() < item.listItems.size())
        item.listEnabled.append(true);
}

// The path of the current item; empty when none is current.
QString currentPath(const InputItem& item)
{
    // The range is checked because listSelected can point at nothing: after removeAll it is 0 with
    // no items.
    return item.listSelected >= 0 && item.listSelected < item.listItems.size() ? item.listItems.at(item.listSelected)
                                                                               : QString();
}

// The current item after a reorder: the first entry with the path it had.
void reselect(InputItem& item, const QString& path)
{
    // With A, B, C and B current, the order C, A, B gives index 2. An empty or vanished path falls
    // back to index 0.
    const qsizetype index = path.isEmpty() ? -1 : item.listItems.indexOf(path);
    item.listSelected = index < 0 ? 0 : int(index);
}

// Moves the current item by step and handles both ends of the list. Items that are switched off
// are not passed over here, unlike in listMediaEnded.
FunctionResult stepItem(AreaContext& context, InputItem& item, int step)
{
    const qint64 count = item.listItems.size();
    if (count == 0)
        return FunctionResult::failure(QStringLiteral("The list is empty."));
    // Photos and presentations always wrap; a video list only when it loops.
    const bool wraps = item.loop || item.type != InputType::VideoList;
    // Computed in 64 bits, so adding the step cannot overflow an int.
    qint64 target = qint64(item.listSelected) + step;
    // With 5 items and the last one current (4), a step of 1 gives 5: index 0 when the list wraps,
    // otherwise 4 again. Staying put still renews the selection time in selectListItem.
    if (target >= count)
        target = wraps ? 0 : count - 1;
    if (target < 0)
        target = wraps ? count - 1 : 0;
    selectListItem(item, int(target), context.now());
    return FunctionResult::success();
}

// Appends one file, or the entries of a playlist for a video list. The checks are finished before
// the first append, so a refused call leaves the list as it was.
FunctionResult addFile(const FunctionCall& call, InputItem& item)
{
    const QString text = call.value.trimmed();
    const QString path = platform::files::userFilePath(text, platform::files::documentsFolder());
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return FunctionResult::failure(QStringLiteral("File not found: %1").arg(text));
    // Only a video list opens playlists; for the other kinds the path is a single entry whatever
    // its suffix.
    const QStringList files = item.type == InputType::VideoList ? inputextras::expandPlaylist(path) : QStringList{path};
    // A caller on the network without the password finds no file of the
    // program's own (downloads, secrets), also through a playlist, and no
    // file the list would not show as what it is (heldinputs.h): a video
    // list's entries are media or pictures, the others' pictures.
    if (call.untrustedPeer) {
        const QStringList folders = platform::files::programFolders();
        const auto own = [&folders](const QString& file) { return platform::files::isProgramFile(file, folders); };
        const bool media = item.type == InputType::VideoList;
        const auto shows = [media](const QString& file) {
            return heldFileOpens(file, HeldFile::Picture) || (media && heldFileOpens(file, HeldFile::Media));
        };
        // The path is tested beside the entries because a playlist is not among the files it
        // lists. One entry that fails refuses the whole call, with the same words as for a file
        // that does not exist.
        if (own(path) || std::any_of(files.begin(), files.end(), own)
            || !std::all_of(files.begin(), files.end(), shows))
            return FunctionResult::failure(QStringLiteral("File not found: %1").arg(text));
    }
    for (const QString& file : files) {
        item.listItems.append(file);
        // No padding is needed first: the new flag is true, which is also how a missing flag
        // reads. With 3 items and the flags [false], adding one gives [false, true], and items 2
        // to 4 are on.
        item.listEnabled.append(true);
    }
    return FunctionResult::success();
}

FunctionResult removeItem(const FunctionCall& call, InputItem& item)
{
    const int index = itemIndex(call.value, item);
    if (index < 0)
        return itemNumberFailure(item);
    item.listItems.removeAt(index);
    // The flag list may end before this item, and then there is no flag to remove.
    if (index < item.listEnabled.size())
        item.listEnabled.removeAt(index);
    // The other highlight entries keep their numbers.
    item.listHighlighted.removeAll(index);
    // Keeps the same entry current when an earlier one goes: with index 3 current, removing index
    // 1 gives 2. If the current item itself is removed, the one before it takes over; at index 0
    // the next item moves up into its place.
    if (item.listSelected >= index && item.listSelected > 0)
        --item.listSelected;
    return FunctionResult::success();
}

void removeAll(InputItem& item)
{
    item.listItems.clear();
    item.listEnabled.clear();
    item.listHighlighted.clear();
    item.listSelected = 0;
    item.playing = false;
}

// Draws a random order of indexes first and then builds items and flags from it, so that each item
// keeps its on or off state. The current item is remembered by path, as its index means nothing
// afterwards.
void shuffle(InputItem& item)
{
    const QString path = currentPath(item);
    const qsizetype count = item.listItems.size();
    std::vector<qsizetype> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::mt19937 generator(QRandomGenerator::global()->generate());
    // A Fisher-Yates shuffle: position i swaps with a random one from i to the end. With 4 items
    // and i = 1, pick gives 0 to 2, which means positions 1 to 3. An offset of 0 leaves the entry
    // where it is, and the last position needs no draw.
    for (qsizetype i = 0; i + 1 < count; ++i) {
        std::uniform_int_distribution<qsizetype> pick(0, count - 1 - i);
        if (const qsizetype j = pick(generator); j != 0)
            std::swap(order[std::size_t(i)], order[std::size_t(i + j)]);
    }
    QStringList items;
    QList<bool> flags;
    items.reserve(count);
    flags.reserve(count);
    for (const qsizetype from : order) {
        items.append(item.listItems.at(from));
        // itemOn supplies true for missing flags, so the new flag list is as long as the item
        // list.
        flags.append(itemOn(item, from));
    }
    item.listItems = std::move(items);
    item.listEnabled = std::move(flags);
    // The highlighted numbers referred to the old order and would now mark other items.
    item.listHighlighted.clear();
    reselect(item, path);
}

// The second number is the place the item has after the move: "2,4" turns A, B, C, D, E into A, C,
// D, B, E.
FunctionResult moveItem(const FunctionCall& call, InputItem& item)
{
    const QStringList parts = call.value.split(QLatin1Char(','));
    const int from = parts.size() == 2 ? itemIndex(parts.at(0), item) : -1;
    const int to = parts.size() == 2 ? itemIndex(parts.at(1), item) : -1;
    if (from < 0 || to < 0)
        return FunctionResult::failure(
            QStringLiteral("Value must be \"<from>,<to>\" item numbers 1-%1.").arg(item.listItems.size()));
    // Must be read before the move, while listSelected still fits the order.
    const QString path = currentPath(item);
    // The move below needs both positions to exist in the flag list, which may be shorter than the
    // items.
    padFlags(item);
    item.listItems.move(from, to);
    item.listEnabled.move(from, to);
    reselect(item, path);
    item.listHighlighted.clear();
    return FunctionResult::success();
}

FunctionResult exportList(const FunctionCall& call, const InputItem& item)
{
    if (call.value.trimmed().isEmpty())
        return FunctionResult::failure(QStringLiteral("Value (M3U file) is required."));
    // A caller on the network without the password names a file, never a
    // path: it goes to the documents folder.
    if (call.untrustedPeer && !platform::files::isPlainFileName(call.value))
        return FunctionResult::failure(localFilesMessage());
    // Such a caller writes a new file, or one it wrote itself in this run.
    QString named;
    QString refused;
    // For a caller from the network the shared CallerWrites does the writing and may give a
    // reason, which the message adds in brackets. Other callers pass null and write directly.
    if (!exportM3u(call.value, item.listItems, &named,
                   call.untrustedPeer ? &platform::CallerWrites::shared() : nullptr, &refused))
        return FunctionResult::failure(refused.isEmpty() ? QStringLiteral("Cannot write %1").arg(named)
                                                         : QStringLiteral("Cannot write %1 (%2)").arg(named, refused));
    return FunctionResult::success();
}

FunctionResult switchItem(const FunctionCall& call, InputItem& item, bool on)
{
    const int index = itemIndex(call.value, item);
    if (index < 0)
        return itemNumberFailure(item);
    padFlags(item);
    item.listEnabled[index] = on;
    return FunctionResult::success();
}

// How the highlighted items are switched.
enum class Switch { On, Off, Over };

void switchHighlighted(InputItem& item, Switch how)
{
    padFlags(item);
    for (const int h : std::as_const(item.listHighlighted)) {
        // Highlighted numbers are not adjusted when an item is removed, so one may lie past the
        // end of the list; it is passed over.
        if (h < 0 || h >= item.listEnabled.size())
            continue;
        item.listEnabled[h] = how == Switch::On ? true : how == Switch::Off ? false : !item.listEnabled.at(h);
    }
}

FunctionResult highlight(const FunctionCall& call, InputItem& item)
{
    const int index = itemIndex(call.value, item);
    if (index < 0)
        return itemNumberFailure(item);
    item.listHighlighted = {index};
    return FunctionResult::success();
}

FunctionResult moveHighlight(InputItem& item, int step)
{
    if (item.listItems.isEmpty())
        return FunctionResult::failure(QStringLiteral("The list is empty."));
    // Without a highlight the move starts from the current item: with index 2 current, one step
    // forward highlights 3. At either end the clamp keeps the highlight in place instead of
    // wrapping. The empty list was refused above because the clamp's upper bound would be -1.
    const qint64 start = item.listHighlighted.isEmpty() ? item.listSelected : item.listHighlighted.first();
    item.listHighlighted = {int(std::clamp<qint64>(start + step, 0, item.listItems.size() - 1))};
    return FunctionResult::success();
}

FunctionResult setListProperty(const FunctionCall& call, InputItem& item)
{
    const QStringList parts = call.value.split(QLatin1Char(','));
    const QString name = parts.first().trimmed();
    // Only the word True, in any case, turns a property on. Another word or a missing second part
    // counts as false, so "AutoNext" alone switches it off.
    const bool flag = parts.size() >= 2 && parts.at(1).trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    auto is = [&name](const char* word) { return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };
    if (is("AutoNext"))
        item.autoNext = flag;
    else if (is("AutoFirst"))
        item.autoFirst = flag;
    else if (is("DisableThumbnails"))
        item.disableThumbnails = flag;
    else
        return FunctionResult::failure(QStringLiteral("Value must be \"AutoNext|AutoFirst|DisableThumbnails,True|False\"."));
    return FunctionResult::success();
}

// A whole number from 0 to most, as the picture settings take it; -1 when
// the Value is none.
int pictureSetting(const QString& value, int most)
{
    int number = -1;
    // Zero is a valid setting, which is why a refusal is -1. With most = 3600, "3600" is accepted
    // and "3601" gives -1.
    return readInteger(value, &number) && number >= 0 && number <= most ? number : -1;
}

} // namespace

// Finds the input for a list function, checks its kind and runs the action on it. The action
// should leave the item alone when it fails, because the inputs are marked dirty only after
// success.
FunctionResult withList(AreaContext& context, const FunctionCall& call,
                        const std::function<FunctionResult(InputItem&)>& action)
{
    QString error;
    QUuid key;
    if (!call.input.trimmed().isEmpty()) {
        key = context.resolveInput(call.input, &error);
    } else {
        // With an empty Input the first video list in the order of the inputs is taken. Photos and
        // PowerPoint inputs are not looked for here; if there is no video list, the Input "0" is
        // resolved instead.
        for (const InputItem& item : context.state().inputs) {
            if (item.type == InputType::VideoList) {
                key = item.key;
                break;
            }
        }
        if (key.isNull())
            key = context.resolveInput(QStringLiteral("0"), &error);
    }
    if (key.isNull())
        return FunctionResult::failure(error);
    InputItem* item = context.mutableInput(key);
    if (!item)
        return FunctionResult::failure(QStringLiteral("Input not found: %1").arg(call.input.trimmed()));
    // Also needed for the fallback above and for a named Input, since either can lead to an input
    // of another kind.
    if (item->type != InputType::VideoList && item->type != InputType::Photos && item->type != InputType::PowerPoint)
        return FunctionResult::failure(
            QStringLiteral("Input %1 is not a List, Photos or PowerPoint input.").arg(context.engine().numberOf(key)));
    FunctionResult result = action(*item);
    if (result.ok)
        context.inputsDirty();
    return result;
}

// Makes index the current item. For a video list a real change also clears the position, duration
// and completed mark, which belonged to the item before.
void selectListItem(InputItem& item, int index, qint64 nowMs)
{
    // Set before the check below, so choosing the current item again, or an index outside the
    // list, still restarts the time counted from the selection.
    item.listSelectedAt = nowMs;
    if (index < 0 || index >= item.listItems.size() || index == item.listSelected)
        return;
    item.listSelected = index;
    if (item.type == InputType::VideoList) {
        item.completed = false;
        item.position = 0;
        item.duration = 0;
    }
}

// Decides what follows when the media of a video list has ended: the next item that is on, or the
// end of the list. Returns false, with nothing touched, for other kinds of input.
bool listMediaEnded(InputItem& item, qint64 nowMs)
{
    if (item.type != InputType::VideoList)
        return false;
    qint64 next = -1;
    if (item.autoNext) {
        const qint64 count = item.listItems.size();
        // Searches after the current item first. The lower bound of 0 keeps a negative
        // listSelected from producing a negative index.
        for (qint64 i = std::max<qint64>(qint64(item.listSelected) + 1, 0); i < count && next < 0; ++i) {
            if (itemOn(item, i))
                next = i;
        }
        // Only a looping list searches again from the top. With 4 items, index 2 current and item
        // 4 off, the first search finds nothing and this one gives index 0 if that item is on.
        for (qint64 i = 0; item.loop && i < count && next < 0; ++i) {
            if (itemOn(item, i))
                next = i;
        }
    }
    if (next >= 0) {
        selectListItem(item, int(next), nowMs);
        // Comes after the selection, which resets the position but does not touch the playing
        // flag.
        item.playing = true;
    } else {
        item.playing = false;
        item.completed = true;
        // Puts the position at the very end when the length is known; with a duration of 0 it
        // stays as it is.
        if (item.duration > 0)
            item.position = item.duration;
    }
    return true;
}

// Writes the items as an M3U file, one path a line in UTF-8. named must not be null and is set
// even on failure; refused may be null and is written only when caller turns the write down.
bool exportM3u(const QString& text, const QStringList& items, QString* named, platform::CallerWrites* caller,
               QString* refused)
{
    QString path = text.trimmed();
    const QString suffix = QFileInfo(path).suffix();
    // Another suffix is kept and the new one added behind it: "show.txt" becomes "show.txt.m3u",
    // while "show.M3U8" stays.
    if (suffix.compare(QLatin1String("m3u"), Qt::CaseInsensitive) != 0
        && suffix.compare(QLatin1String("m3u8"), Qt::CaseInsensitive) != 0)
        path += QLatin1String(".m3u");
    *named = path;
    const QString file = platform::files::userFilePath(path, platform::files::documentsFolder());
    if (file.isEmpty())
        return false;
    QByteArray bytes("#EXTM3U\n");
    for (const QString& entry : items) {
        bytes += QDir::toNativeSeparators(entry).toUtf8();
        bytes += '\n';
    }
    if (!caller)
        return platform::files::writeAtomic(file, bytes);
    QString reason;
    if (caller->write(file, bytes, &reason))
        return true;
    if (refused)
        *refused = reason;
    return false;
}

// Adds the list functions to the table. The handlers run after this function has returned, so they
// hold copies of the helpers and values they use, and the context behind ctx must outlive them.
void registerListFunctions(FunctionTable& table, AreaContext& context)
{
    AreaContext* const ctx = &context;
    // A list function: withList with the action on the input it finds.
    auto list = [ctx](ListAction action) -> FunctionHandler {
        return [ctx, action = std::move(action)](const FunctionCall& call) {
            return withList(*ctx, call, [&](InputItem& item) { return action(*ctx, call, item); });
        };
    };
    auto add = [&table](const char* name, FunctionHandler handler) {
        return table.add(FunctionGroup::InputTypes, QLatin1String(name), std::move(handler));
    };
    // Holds list by reference, which is enough because step is used only while this function runs.
    // The handler it returns has its own copy of the number.
    auto step = [&list](int by) {
        return list([by](AreaContext& c, const FunctionCall&, InputItem& item) { return stepItem(c, item, by); });
    };

    add("NextItem", step(1));
    add("PreviousItem", step(-1));
    add("NextPicture", step(1));
    add("PreviousPicture", step(-1));
    const FunctionHandler selectIndex = list([](AreaContext& c, const FunctionCall& call, InputItem& item) {
        const int index = itemIndex(call.value, item);
        if (index < 0)
            return itemNumberFailure(item);
        selectListItem(item, index, c.now());
        return FunctionResult::success();
    });
    add("SelectIndex", [ctx, selectIndex](const FunctionCall& call) {
        // The Input is looked at as every input function does before the
        // list rule takes it: a title has no pages to select.
        QString error;
        // This resolves the Input only to test for a title; selectIndex then finds its input anew
        // by the rule of withList. With an empty Input the two can differ: the test looks at the
        // preview input, the selection at the first video list.
        const QUuid key = ctx->engine().resolveOrPreview(call.input, &error);
        if (key.isNull())
            return FunctionResult::failure(error);
        if (const InputItem* item = ctx->input(key); item && item->type == InputType::Title)
            return FunctionResult::failure(QStringLiteral("This title has no pages."));
        return selectIndex(call);
    });
    add("ListAdd", list([](AreaContext&, const FunctionCall& call, InputItem& item) { return addFile(call, item); }))
        .carries(Parameter::Value, CarriesPath);
    add("ListRemove",
        list([](AreaContext&, const FunctionCall& call, InputItem& item) { return removeItem(call, item); }));
    add("ListRemoveAll", list([](AreaContext&, const FunctionCall&, InputItem& item) {
            removeAll(item);
            return FunctionResult::success();
        }));
    add("ListShuffle", list([](AreaContext&, const FunctionCall&, InputItem& item) {
            shuffle(item);
            return FunctionResult::success();
        }));
    add("ListExport",
        list([](AreaContext&, const FunctionCall& call, InputItem& item) { return exportList(call, item); }))
        .carries(Parameter::Value, CarriesPath, {}, localFilesMessage());
    add("ListItemEnable",
        list([](AreaContext&, const FunctionCall& call, InputItem& item) { return switchItem(call, item, true); }));
    add("ListItemDisable",
        list([](AreaContext&, const FunctionCall& call, InputItem& item) { return switchItem(call, item, false); }));
    add("ListItemHighlight",
        list([](AreaContext&, const FunctionCall& call, InputItem& item) { return highlight(call, item); }));
    add("ListItemHighlightNext",
        list([](AreaContext&, const FunctionCall&, InputItem& item) { return moveHighlight(item, 1); }));
    add("ListItemHighlightPrevious",
        list([](AreaContext&, const FunctionCall&, InputItem& item) { return moveHighlight(item, -1); }));
    add("ListItemSelectHighlighted", list([](AreaContext& c, const FunctionCall&, InputItem& item) {
            if (item.listHighlighted.isEmpty())
                return FunctionResult::failure(QStringLiteral("No highlighted item."));
            // A highlight that lies past the end is left to the range check in selectListItem,
            // which keeps the current item and renews only its time.
            selectListItem(item, item.listHighlighted.first(), c.now());
            return FunctionResult::success();
        }));
    struct HighlightSwitch {
        const char* name;
        Switch how;
    };
    // The three names differ only in the mode, which is copied into each handler because the
    // entries are temporary.
    for (const HighlightSwitch& entry : {HighlightSwitch{"ListItemEnableHighlighted", Switch::On},
                                         HighlightSwitch{"ListItemDisableHighlighted", Switch::Off},
                                         HighlightSwitch{"ListItemToggleHighlighted", Switch::Over}}) {
        add(entry.name, list([how = entry.how](AreaContext&, const FunctionCall&, InputItem& item) {
                switchHighlighted(item, how);
                return FunctionResult::success();
            }));
    }
    // Works in two steps: the list action picks the highlighted item, if there is one, and starts
    // it from the beginning; then the input is cut to air unless it is there already.
    add("ListPlayOut", [ctx, list](const FunctionCall& call) {
        QUuid key;
        const FunctionResult played = list([&key](AreaContext& c, const FunctionCall&, InputItem& item) {
            // Kept for the cut below, since the input may have been found by the rule for an empty
            // Input and the call alone does not name it. The handler runs at once, so the
            // reference to key stays valid.
            key = item.key;
            if (!item.listHighlighted.isEmpty())
                selectListItem(item, item.listHighlighted.first(), c.now());
            item.playing = true;
            // The item starts again from its beginning.
            c.engine().seek(item, 0);
            return FunctionResult::success();
        })(call);
        // The order matters: after a failure key may still be null, and inputOnAir is then not
        // asked.
        if (!played.ok || inputOnAir(ctx->state(), key))
            return played;
        return ctx->engine().cutTo(key);
    });
    add("ListMoveItem",
        list([](AreaContext&, const FunctionCall& call, InputItem& item) { return moveItem(call, item); }));
    add("SetListProperty",
        list([](AreaContext&, const FunctionCall& call, InputItem& item) { return setListProperty(call, item); }));

    // The slide-show settings check their Value first.
    add("SetPictureTransition", [list](const FunctionCall& call) {
        // Checked before withList, so a bad Value is reported even when the Input is wrong too.
        const int seconds = pictureSetting(call.value, 3600);
        if (seconds < 0)
            return FunctionResult::failure(QStringLiteral("Value must be seconds 0-3600 (0 = next on demand only)."));
        return list([seconds](AreaContext& c, const FunctionCall&, InputItem& item) {
            item.slideSeconds = seconds;
            // Counts the time from now, so the seconds the picture has already been shown are not
            // held against the new setting.
            item.listSelectedAt = c.now();
            return FunctionResult::success();
        })(call);
    });
    add("SetPictureEffect", [list](const FunctionCall& call) {
        // The canonical name is what gets stored, not the text as typed. A stinger is a known
        // effect but is refused for pictures with the same message as an unknown one.
        const QString effect = effects::canonical(call.value);
        if (effect.isEmpty() || effects::isStinger(effect))
            return FunctionResult::failure(QStringLiteral("Unknown picture effect: %1").arg(call.value));
        return list([effect](AreaContext&, const FunctionCall&, InputItem& item) {
            item.slideEffect = effect;
            return FunctionResult::success();
        })(call);
    });
    add("SetPictureEffectDuration", [list](const FunctionCall& call) {
        // The upper limit of 60000 milliseconds is one minute; 0 is accepted as well.
        const int ms = pictureSetting(call.value, 60000);
        if (ms < 0)
            return FunctionResult::failure(QStringLiteral("Value must be milliseconds 0-60000."));
        return list([ms](AreaContext&, const FunctionCall&, InputItem& item) {
            item.slideEffectMs = ms;
            return FunctionResult::success();
        })(call);
    });
}

} // namespace tolv::extras
