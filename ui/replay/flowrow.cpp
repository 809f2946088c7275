/*
 * Breaks a list of layout items into lines and either measures or moves them. One routine, place,
 * does both, so the sizes reported by sizeHint and heightForWidth come from the same breaking
 * rules that setGeometry applies. Each item is first sorted by kindOf, and spaces and stretches
 * are held back until the next item shows whether they stay on the line. The row owns its items
 * from addItem until takeAt hands them out, and both drop the cached height through invalidate.
 */
#include "ui/replay/flowrow.h"

#include <QHBoxLayout>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace tolv::replay {

namespace {

// What an item is to the row.
enum class Kind { Skipped, Space, Stretch, Solid, Row };

Kind kindOf(QLayoutItem* item)
{
    // Spacers come first because a QSpacerItem counts as empty, so the isEmpty test below would
    // skip them all.
    if (const QSpacerItem* spacer = item->spacerItem())
        return spacer->expandingDirections() & Qt::Horizontal ? Kind::Stretch : Kind::Space;
    // A hidden widget normally makes its item empty; it then takes neither width nor a gap.
    if (item->isEmpty())
        return Kind::Skipped;
    return dynamic_cast<FlowRow*>(item->layout()) ? Kind::Row : Kind::Solid;
}

// One placed entry of a line: a space or stretch (no item to move) or an
// item with its width, its height and the spacing before it.
struct Entry {
    QLayoutItem* item = nullptr;
    Kind kind = Kind::Solid;
    int width = 0;
    int height = 0;
    int lead = 0;
};

} // namespace

FlowRow::FlowRow(int spacing)
{
    if (spacing >= 0)
        setSpacing(spacing);
}

FlowRow::~FlowRow()
{
    // Deleting a widget's item leaves the widget itself alive with its parent widget; clear is the
    // call that deletes widgets too.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowRow::addSpacing(int size)
{
    // The fixed horizontal policy makes kindOf see a space; the expanding one in addStretch makes
    // it see a stretch.
    addItem(new QSpacerItem(size, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
}

void FlowRow::addStretch()
{
    addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

QHBoxLayout* FlowRow::addGroup(int spacing)
{
    auto* group = new QHBoxLayout;
    group->setSpacing(spacing);
    group->setContentsMargins(0, 0, 0, 0);
    // Makes this row the group's parent, so widgets put into the group later find their parent
    // widget; addItem alone does not do that.
    addChildLayout(group);
    addItem(group);
    return group;
}

void FlowRow::addRow(FlowRow* row)
{
    addChildLayout(row);
    addItem(row);
}

void FlowRow::clear()
{
    // Works depth first: a layout's children go before the layout, since deleting only the layout
    // would leave their widgets behind. The lambda takes itself as an argument because it cannot
    // name itself. For a layout widget() is null, and deleting null does nothing.
    const auto drop = [](QLayoutItem* item, const auto& self) -> void {
        if (QLayout* layout = item->layout()) {
            while (QLayoutItem* child = layout->takeAt(0))
                self(child, self);
        }
        delete item->widget();
        delete item;
    };
    while (QLayoutItem* item = takeAt(0))
        drop(item, drop);
}

void FlowRow::addItem(QLayoutItem* item)
{
    items_.append(item);
    invalidate();
}

int FlowRow::count() const
{
    return int(items_.size());
}

QLayoutItem* FlowRow::itemAt(int index) const
{
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* FlowRow::takeAt(int index)
{
    if (index < 0 || index >= items_.size())
        return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    // Undoes addChildLayout, so a nested layout leaves without a parent and the caller has to
    // delete it.
    if (QLayout* layout = item->layout(); layout && layout->parent() == this)
        layout->setParent(nullptr);
    invalidate();
    return item;
}

Qt::Orientations FlowRow::expandingDirections() const
{
    for (QLayoutItem* item : items_) {
        if (kindOf(item) == Kind::Stretch)
            return Qt::Horizontal;
    }
    return {};
}

QMargins FlowRow::margins() const
{
    int left = 0, top = 0, right = 0, bottom = 0;
    getContentsMargins(&left, &top, &right, &bottom);
    return QMargins(left, top, right, bottom);
}

QSize FlowRow::sizeHint() const
{
    const QMargins m = margins();
    return place(QRect(0, 0, QWIDGETSIZE_MAX, 0), false).grownBy(m);
}

QSize FlowRow::minimumSize() const
{
    int widest = 0;
    int highest = 0;
    for (QLayoutItem* item : items_) {
        const Kind kind = kindOf(item);
        // Solid items are placed at their preferred width, so that is also their minimum. A nested
        // row can wrap and counts by its own minimum: solids of 80 and 120 beside a row with
        // minimum 60 give 120.
        if (kind == Kind::Solid) {
            widest = std::max(widest, item->sizeHint().width());
            highest = std::max(highest, item->sizeHint().height());
        } else if (kind == Kind::Row) {
            widest = std::max(widest, item->minimumSize().width());
            highest = std::max(highest, item->minimumSize().height());
        }
    }
    const QMargins m = margins();
    return QSize(widest, highest).grownBy(m);
}

bool FlowRow::hasHeightForWidth() const
{
    return true;
}

int FlowRow::heightForWidth(int width) const
{
    // The key is the full width, margins included: 300 with side margins of 9 is laid out in 282.
    // A change to the items has to pass through invalidate, or an old height comes back.
    if (width != cachedWidth_) {
        const QMargins m = margins();
        cachedWidth_ = width;
        cachedHeight_ = place(QRect(0, 0, width - m.left() - m.right(), 0), false).height() + m.top() + m.bottom();
    }
    return cachedHeight_;
}

void FlowRow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    place(rect.marginsRemoved(margins()), true);
}

void FlowRow::invalidate()
{
    cachedWidth_ = -1;
    QLayout::invalidate();
}

QSize FlowRow::place(const QRect& rect, bool apply) const
{
    // A negative spacing would pull items and lines over each other, so it counts as 0.
    const int gap = std::max(spacing(), 0);
    const int room = rect.width();
    int y = rect.y();
    int widest = 0;
    int lines = 0;

    QList<Entry> line;
    int used = 0; // the line's width so far, stretches aside
    bool filled = false; // the line holds an item
    QList<Entry> pending; // spaces and stretches since the line's last item

    const auto endLine = [&] {
        if (!filled)
            return;
        // Trailing spaces belong to the line as a box would keep them.
        for (const Entry& e : std::as_const(pending)) {
            line.append(e);
            used += e.width;
        }
        pending.clear();
        int height = 0;
        int stretches = 0;
        for (const Entry& e : std::as_const(line)) {
            height = std::max(height, e.height);
            stretches += e.kind == Kind::Stretch;
        }
        if (lines > 0)
            y += gap;
        if (apply) {
            // Clamped because a single item wider than the room makes used exceed it. With room
            // 300 and used 290, three stretches take 4, 3 and 3.
            const int spare = std::max(room - used, 0);
            int x = rect.x();
            int stretchIndex = 0;
            for (const Entry& e : std::as_const(line)) {
                x += e.lead;
                if (e.kind == Kind::Stretch) {
                    // Shared out evenly, the first ones taking a pixel of
                    // what does not divide.
                    x += spare / stretches + (stretchIndex < spare % stretches ? 1 : 0);
                    ++stretchIndex;
                } else if (e.kind == Kind::Space) {
                    x += e.width;
                } else {
                    // The item gets the height of the line's tallest entry, not its own.
                    e.item->setGeometry(QRect(x, y, e.width, height));
                    x += e.width;
                }
            }
        }
        widest = std::max(widest, used);
        y += height;
        ++lines;
        line.clear();
        used = 0;
        filled = false;
    };
    // A line break: fixed spaces end there, stretches go on with the item.
    const auto breakLine = [&] {
        QList<Entry> carried;
        for (const Entry& e : std::as_const(pending)) {
            if (e.kind == Kind::Stretch)
                carried.append(e);
        }
        // Emptied before endLine, which would otherwise add these entries to the line it closes.
        pending.clear();
        endLine();
        pending = carried;
    };
    const auto append = [&](const Entry& item) {
        for (const Entry& e : std::as_const(pending)) {
            line.append(e);
            used += e.width;
        }
        pending.clear();
        line.append(item);
        used += item.lead + item.width;
        filled = true;
    };

    for (QLayoutItem* item : items_) {
        const Kind kind = kindOf(item);
        if (kind == Kind::Skipped)
            continue;
        if (kind == Kind::Space || kind == Kind::Stretch) {
            pending.append({nullptr, kind, kind == Kind::Space ? item->sizeHint().width() : 0, 0, 0});
            continue;
        }
        const QSize hint = item->sizeHint();
        int spaces = 0;
        for (const Entry& e : std::as_const(pending))
            spaces += e.width;
        // The first item of a line fits at any width, so an overwide one does not leave an empty
        // line before it. With room 100, gap 6 and items of 40, the second ends at 86 and the
        // third would reach 132, so it wraps.
        const bool fits = !filled || used + spaces + gap + hint.width() <= room;
        if (!fits)
            breakLine();
        // Worked out after a possible break, which resets filled: an item that opens a line has no
        // gap before it.
        const int lead = filled ? gap : 0;
        if (kind == Kind::Row && (filled ? used + spaces + lead + hint.width() > room : hint.width() > room)) {
            // A nested row too wide for what is left takes a whole line
            // and wraps inside it.
            if (filled)
                breakLine();
            // The row fills the whole room, so stretches carried to this line would have nothing
            // to share.
            pending.clear();
            append({item, kind, room, item->heightForWidth(room), 0});
            endLine();
            continue;
        }
        append({item, kind, hint.width(), hint.height(), lead});
    }
    // The loop closes a line only when a later item forces it, so the last one is closed here.
    endLine();
    return QSize(widest, y - rect.y());
}

} // namespace tolv::replay
