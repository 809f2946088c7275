// The layout functions that change a layout's boxes: the box style and gap,
// the input shown in one box and swaps of two boxes, the prepared list of
// each box (add, remove, move, clear) and stepping through it or showing any
// input in a box. Each checks everything before it changes anything.
#include "news/layouts/layoutarea.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"
#include "news/core/layout/layoutpresets.h"
#include "news/layouts/layoutedit.h"

#include <algorithm>

namespace tolv::news {

namespace {

// The trimmed text as a decimal 32-bit integer with an optional sign.
std::optional<int> intOf(const QString& text)
{
    // Text that is empty, no whole number or beyond the range of int leaves ok false and comes
    // back as nullopt, so a caller can tell a real 0, which LayoutGap accepts, from no number at
    // all.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The field at place i, counted from 0. A field that is not there reads the same as an empty one,
// so "2,5" and "2,5," both give LayoutMaterialAdd no position.
QString field(const QString& value, int i)
{
    return value.section(u',', i, i).trimmed();
}

// Everything after the first comma, trimmed; empty without a comma.
QString afterFirstComma(const QString& value)
{
    // Only the first comma separates, so an input text that itself holds commas stays whole:
    // "2,News, live" gives "News, live".
    const qsizetype comma = value.indexOf(u',');
    return comma < 0 ? QString() : value.mid(comma + 1).trimmed();
}

int boxCount(const InputItem& item)
{
    return int(item.news.layout.boxes.size());
}

FunctionResult fail(const QString& message)
{
    return FunctionResult::failure(message);
}

FunctionResult failDuration()
{
    return FunctionResult::failure(QString::fromLatin1(kDurationMessage));
}

// The call's Duration as the fade of a change of box content: the layout's
// materialFade when it is empty.
std::optional<int> materialDuration(const FunctionCall& call, const LayoutSettings& settings)
{
    // Only an empty text falls back to the default. A text that is no number of 0 to 10000 gives
    // nullopt, which the callers turn into failDuration() before they change anything.
    const QString text = call.duration.trimmed();
    return text.isEmpty() ? std::optional<int>(settings.materialFade) : parseDurationMs(text);
}

// Makes key the source of the 0-based box in s, where the boxes' sources are
// what the item's layers show. A box that shows key already takes the box's
// old content, so no input shows in two boxes.
void putInBox(LayoutSettings& s, const InputItem& item, int box, const QUuid& key)
{
    // Read from the item, which stays as it is while s is edited; the calls of setBoxSource below
    // change s alone.
    const QUuid old = item.video.layers[std::size_t(box)].input;
    // Several boxes may be empty at once, so a null key must not enter the loop: emptying box 1
    // would otherwise put its old input into every other empty box.
    if (!key.isNull()) {
        const int count = std::min(int(s.boxes.size()), kLayoutSlots);
        for (int j = 0; j < count; ++j) {
            // With A, B and C in boxes 1 to 3, putting C in box 1 first gives box 3 the A, then
            // box 1 the C: C, B, A. If box 1 was empty, old is null and box 3 ends up empty.
            if (j != box && item.video.layers[std::size_t(j)].input == key)
                setBoxSource(s, j, old);
        }
    }
    setBoxSource(s, box, key);
}

// An input text of a box: the resolved key, or a failure message. Empty,
// "None" and "0" mean no input when emptyAllowed.
struct BoxInput {
    // A null key with an empty error is a valid result, the empty box that was asked for. Callers
    // therefore test error and not key.
    QUuid key;
    QString error;
};

BoxInput resolveBoxInput(const AreaContext& context, const InputItem& layout, const QString& text, bool emptyAllowed)
{
    // Tested before the lookup, so where an empty box is allowed "0" and "None" cannot name an
    // input. Without emptyAllowed they go to resolveInput like any other text.
    if (emptyAllowed
        && (text.isEmpty() || text.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0
            || text == QLatin1String("0")))
        return {};
    QString error;
    const QUuid key = context.resolveInput(text, &error);
    if (key.isNull())
        return {QUuid(), error};
    // The keys are compared after resolving, so the layout is recognised whatever text it was
    // named by.
    if (key == layout.key)
        return {QUuid(), QStringLiteral("A layout cannot show itself in a box.")};
    return {key, QString()};
}

} // namespace

void LayoutArea::registerBoxFunctions(FunctionTable& table)
{
    // Places a changed layout over the duration, with no single box named.
    auto place = [this](InputItem& item, const LayoutSettings& s, int duration) {
        placeLayout(item, s, duration, -1);
        announceChange();
        return FunctionResult::success();
    };

    // The handlers stay in the table after this method has returned, so they hold this and place
    // by value. The inner lambda refers to call and must not outlive the editLayout call.
    table.add(FunctionGroup::Layout, QStringLiteral("LayoutStyle"), [this, place](const FunctionCall& call) {
        return editLayout(call, [&](InputItem& item) {
            const LayoutSettings& layout = item.news.layout;
            // Parsed into copies, so a bad value or a bad duration leaves the stored style and
            // margins as they were.
            BoxStyle style = layout.style;
            MarginsProfile profile = layout.marginsProfile;
            if (!parseStyleValue(call.value.trimmed(), &style, &profile))
                return fail(QStringLiteral("Value must be bleed, card or margins[,standard|tall|auto]."));
            const std::optional<int> duration = layoutDuration(call, layout);
            if (!duration)
                return failDuration();
            LayoutSettings s = effectiveLayout(context_, item);
            // rebuildLayout takes style and gap as arguments but reads the margins profile from
            // its source, so the profile has to be in s before the call. Set afterwards, it would
            // be stored without shaping the boxes.
            s.marginsProfile = profile;
            return place(item, rebuildLayout(s, layout.preset, style, layout.gap), *duration);
        });
    });

    table.add(FunctionGroup::Layout, QStringLiteral("LayoutGap"), [this, place](const FunctionCall& call) {
        return editLayout(call, [&](InputItem& item) {
            const LayoutSettings& layout = item.news.layout;
            const std::optional<int> gap = intOf(call.value);
            // A text such as "8px" already fails in intOf, and the test for that comes first
            // because *gap may only be read when there is a number.
            if (!gap || !validGap(*gap))
                return fail(QStringLiteral("Value must be 0, 4, 8 or 16."));
            const std::optional<int> duration = layoutDuration(call, layout);
            if (!duration)
                return failDuration();
            // The current preset is passed back in, so old and new default background are the same
            // in rebuildLayout and the background does not change.
            return place(item, rebuildLayout(effectiveLayout(context_, item), layout.preset, layout.style, *gap),
                         *duration);
        });
    });

    table.add(FunctionGroup::Layout, QStringLiteral("LayoutSetBox"), [this, place](const FunctionCall& call) {
        return editLayout(call, [&](InputItem& item) {
            const int box = boxNumberOfValue(call, item.news.layout);
            // The comma is required so that a bare "2" fails instead of emptying box 2. "2," does
            // empty it, as the empty text after the comma means no input.
            if (box == 0 || !call.value.contains(u','))
                return fail(QStringLiteral("Value must be \"<box 1-%1>,<input>\" (None clears the box).")
                                .arg(boxCount(item)));
            const BoxInput input = resolveBoxInput(context_, item, afterFirstComma(call.value), true);
            if (!input.error.isEmpty())
                return fail(input.error);
            const std::optional<int> duration = layoutDuration(call, item.news.layout);
            if (!duration)
                return failDuration();
            // putInBox compares with what the layers show, so s is first brought in line with
            // them. Built on the stored sources, a box that this call does not name could go back
            // to an older input.
            LayoutSettings s = effectiveLayout(context_, item);
            putInBox(s, item, box - 1, input.key);
            return place(item, s, *duration);
        });
    });

    table.add(FunctionGroup::Layout, QStringLiteral("LayoutSwapBoxes"), [this, place](const FunctionCall& call) {
        return editLayout(call, [&](InputItem& item) {
            // A missing field is parsed as an empty text and gives 0, so "3" alone fails here just
            // like "3,x" or a number above the box count.
            const int a = parseBoxNumber(field(call.value, 0), boxCount(item));
            const int b = parseBoxNumber(field(call.value, 1), boxCount(item));
            if (a == 0 || b == 0 || a == b)
                return fail(QStringLiteral("Value must be \"<box>,<box>\" (two different boxes 1-%1).")
                                .arg(boxCount(item)));
            const std::optional<int> duration = layoutDuration(call, item.news.layout);
            if (!duration)
                return failDuration();
            LayoutSettings s = effectiveLayout(context_, item);
            // Both inputs are read from the item and not from s, so the first write cannot spoil
            // the second: with A in box 1 and B in box 2, s gets B and then A. An empty box takes
            // part too, its null key moving to the other box.
            setBoxSource(s, a - 1, item.video.layers[std::size_t(b - 1)].input);
            setBoxSource(s, b - 1, item.video.layers[std::size_t(a - 1)].input);
            return place(item, s, *duration);
        });
    });

    // The list functions change only the stored list; what the boxes show
    // stays.
    table.add(FunctionGroup::Layout, QStringLiteral("LayoutMaterialAdd"), [this](const FunctionCall& call) {
        return editLayout(call, [&](InputItem& item) {
            LayoutSettings& layout = item.news.layout;
            const int box = boxNumberOfValue(call, layout);
            // The position follows as a third field, so here the input text ends at the second
            // comma, unlike in LayoutSetBox, which takes everything after the first.
            const QString text = field(call.value, 1);
            if (box == 0 || text.isEmpty())
                return fail(QStringLiteral("Value must be \"<box 1-%1>,<input>[,<position>]\".").arg(boxCount(item)));
            const BoxInput input = resolveBoxInput(context_, item, text, false);
            if (!input.error.isEmpty())
                return fail(input.error);
            // Keys of deleted inputs leave the list even when a check below fails.
            QList<QUuid>& list = boxListRef(layout, box - 1);
            // Positions and the duplicate check count live entries only: with A, a deleted input
            // and B stored, B is number 2. list is a reference, so this line already writes to the
            // layout.
            list = liveBoxList(context_, layout, box - 1);
            // A key may stand in the list only once, because step finds its place with indexOf.
            // With A, B, A, Next would go from the last A back to B and never reach the end.
            if (const qsizetype at = list.indexOf(input.key); at >= 0)
                return fail(QStringLiteral("Input %1 is already number %2 in box %3's list.")
                                .arg(context_.engine().numberOf(input.key))
                                .arg(at + 1)
                                .arg(box));
            const QString positionText = field(call.value, 2);
            // The place just behind the current end. With 3 entries the positions 1 to 4 are
            // valid: 1 inserts in front, and 4 or an empty text appends.
            const int last = int(list.size()) + 1;
            const std::optional<int> position = positionText.isEmpty() ? std::optional<int>(last) : intOf(positionText);
            if (!position || *position < 1 || *position > last)
                return fail(QStringLiteral("Position must be 1-%1.").arg(last));
            list.insert(*position - 1, input.key);
            announceChange();
            return FunctionResult::success();
        });
    });

    // Remove and Move work on the box's live list (0 entries for a bad box)
    // and store it back, so keys of deleted inputs leave it. The edit gives
    // its failure message, or an empty text once it changed the list.
    auto editLiveList = [this](const std::function<QString(const FunctionCall&, int, QList<QUuid>&)>& edit) {
        return [this, edit](const FunctionCall& call) {
            return editLayout(call, [&](InputItem& item) {
                LayoutSettings& layout = item.news.layout;
                const int box = boxNumberOfValue(call, layout);
                // Box 0 is not refused here, since each edit words its own message. An edit must
                // therefore return an error for box 0, or boxListRef below would be called with
                // -1.
                QList<QUuid> list = box ? liveBoxList(context_, layout, box - 1) : QList<QUuid>();
                // The edit works on a copy, so when it fails the stored list stays untouched, keys
                // of deleted inputs included. LayoutMaterialAdd differs in this.
                const QString error = edit(call, box, list);
                if (!error.isEmpty())
                    return fail(error);
                boxListRef(layout, box - 1) = list;
                announceChange();
                return FunctionResult::success();
            });
        };
    };
    table.add(FunctionGroup::Layout, QStringLiteral("LayoutMaterialRemove"),
              editLiveList([](const FunctionCall& call, int box, QList<QUuid>& list) {
                  const std::optional<int> index = intOf(field(call.value, 1));
                  // The index counts from 1 through the live entries. In an empty list no index
                  // passes, which also covers box 0 and its empty list.
                  if (box == 0 || !index || *index < 1 || *index > list.size())
                      return QStringLiteral("Value must be \"<box>,<index 1-%1>\".").arg(list.size());
                  list.removeAt(*index - 1);
                  return QString();
              }));
    table.add(FunctionGroup::Layout, QStringLiteral("LayoutMaterialMove"),
              editLiveList([](const FunctionCall& call, int box, QList<QUuid>& list) {
                  const std::optional<int> from = intOf(field(call.value, 1));
                  const std::optional<int> to = intOf(field(call.value, 2));
                  const auto inList = [&list](const std::optional<int>& n) { return n && *n >= 1 && *n <= list.size(); };
                  if (box == 0 || !inList(from) || !inList(to))
                      return QStringLiteral("Value must be \"<box>,<from>,<to>\" (1-%1).").arg(list.size());
                  // The entry is taken out first and then stands at the target place: "1,1,3"
                  // turns A, B, C of box 1 into B, C, A. Equal numbers leave the order alone and
                  // still count as a success.
                  list.move(*from - 1, *to - 1);
                  return QString();
              }));

    table.add(FunctionGroup::Layout, QStringLiteral("LayoutMaterialClear"), [this](const FunctionCall& call) {
        return editLayout(call, [&](InputItem& item) {
            LayoutSettings& layout = item.news.layout;
            const int box = boxNumberOfValue(call, layout);
            if (box == 0)
                return fail(QStringLiteral("Value must be a box 1-%1.").arg(boxCount(item)));
            // An already empty list is no failure. Afterwards Next, Prev and Select fail for this
            // box until an input is added.
            boxListRef(layout, box - 1).clear();
            announceChange();
            return FunctionResult::success();
        });
    });

    // Next (+1), Prev (-1) and Select (0, an index) through a box's live list.
    auto step = [this](int s) {
        return [this, s](const FunctionCall& call) {
            return editLayout(call, [&](InputItem& item) {
                const LayoutSettings& layout = item.news.layout;
                const int box = boxNumberOfValue(call, layout);
                if (box == 0)
                    return fail(s == 0 ? QStringLiteral("Value must be \"<box>,<index>\".")
                                       : QStringLiteral("Value must be a box 1-%1.").arg(boxCount(item)));
                const QList<QUuid> list = liveBoxList(context_, layout, box - 1);
                if (list.isEmpty())
                    return fail(QStringLiteral("Box %1 has no material list (LayoutMaterialAdd first).").arg(box));
                const qsizetype size = list.size();
                // No counter is stored: the place in the list is found from what the box shows
                // now, so stepping goes on correctly after another function has changed the box.
                // It is -1 when the shown input is not in the list.
                const qsizetype at = list.indexOf(item.video.layers[std::size_t(box - 1)].input);
                qsizetype target = 0;
                if (s == 0) {
                    // Select ignores the place found above and takes its target from the second
                    // field: "2,3" shows the third live entry of box 2, at place 2 counted from 0.
                    const std::optional<int> index = intOf(field(call.value, 1));
                    if (!index || *index < 1 || *index > size)
                        return fail(QStringLiteral("Index must be 1-%1.").arg(size));
                    target = *index - 1;
                } else if (at < 0) {
                    // What the box shows is not in the list, so Next enters at the first entry and
                    // Prev at the last.
                    target = s > 0 ? 0 : size - 1;
                } else {
                    // Stepping stops at both ends and does not wrap. With 3 entries and the box at
                    // place 2, Next computes 3 and fails, while Prev goes to 1.
                    target = at + s;
                    if (target < 0)
                        return fail(QStringLiteral("Box %1 already shows the first material (1 / %2).")
                                        .arg(box)
                                        .arg(size));
                    if (target >= size)
                        return fail(QStringLiteral("Box %1 already shows the last material (%2 / %2).")
                                        .arg(box)
                                        .arg(size));
                }
                const std::optional<int> duration = materialDuration(call, layout);
                if (!duration)
                    return failDuration();
                // The first change of this handler, after every check has passed. showInBox
                // announces the change itself, so no announceChange follows.
                showInBox(item, box - 1, list.at(target), *duration);
                return FunctionResult::success();
            });
        };
    };
    table.add(FunctionGroup::Layout, QStringLiteral("LayoutMaterialNext"), step(1));
    table.add(FunctionGroup::Layout, QStringLiteral("LayoutMaterialPrev"), step(-1));
    table.add(FunctionGroup::Layout, QStringLiteral("LayoutMaterialSelect"), step(0));

    table.add(FunctionGroup::Layout, QStringLiteral("LayoutMaterialShow"), [this](const FunctionCall& call) {
        return editLayout(call, [&](InputItem& item) {
            const int box = boxNumberOfValue(call, item.news.layout);
            // Everything after the first comma is the input text, so it may hold commas. The input
            // need not be in the box's list and is not added to it.
            const QString text = afterFirstComma(call.value);
            if (box == 0 || text.isEmpty())
                return fail(QStringLiteral("Value must be \"<box 1-%1>,<input>\".").arg(boxCount(item)));
            const BoxInput input = resolveBoxInput(context_, item, text, false);
            if (!input.error.isEmpty())
                return fail(input.error);
            const std::optional<int> duration = materialDuration(call, item.news.layout);
            if (!duration)
                return failDuration();
            showInBox(item, box - 1, input.key, *duration);
            return FunctionResult::success();
        });
    });
}

// Shows key in the 0-based box over durationMs and announces it. The callers must have checked
// box, since the layer is read without a range test. If the box shows key already, only the
// announcement is made, with no placing and no calls to the engine.
void LayoutArea::showInBox(InputItem& item, int box, const QUuid& key, int durationMs)
{
    // Kept as a copy, because the engine has to be told about the old input after placeLayout has
    // been given the item to change.
    const QUuid old = item.video.layers[std::size_t(box)].input;
    if (old != key) {
        LayoutSettings s = effectiveLayout(context_, item);
        putInBox(s, item, box, key);
        placeLayout(item, s, durationMs, box);
        Engine& engine = context_.engine();
        // The new input is reported as going on air only while the layout itself is on air, and
        // before the old one is settled. The old one is passed on whenever there was one, even if
        // putInBox has moved it to another box.
        if (!key.isNull() && inputOnAir(context_.state(), item.key))
            engine.goingOnAir(key);
        if (!old.isNull())
            engine.onAirSettled({old});
    }
    announceChange();
}

} // namespace tolv::news
