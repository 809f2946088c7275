#pragma once
// tolv::replay::FlowRow: a row of controls that keeps to the width it is
// given. Where its items fit on one line it lays them out as a horizontal
// box does: each item at its preferred width, the row's spacing between
// neighbours, fixed spaces where they were added, and the stretches sharing
// what is left (a line without a stretch starts at the left, where a box
// would centre it). Where the width runs short it carries the next item
// onto a further line instead of squeezing or cutting it; a line break
// drops the fixed spaces at its place, while a stretch before the carried
// item goes with it (so an item kept at the right end stays there). Lines
// lie the row's spacing apart.
//
// An item is a widget, a group (addGroup: a horizontal box, kept whole on
// one line) or a nested FlowRow, which goes onto a line of its own and
// wraps inside itself where it does not fit beside the others. The row's
// minimum width is its widest item; its height follows its width.
//
// Threads: GUI thread only.

#include <QLayout>
#include <QList>

class QHBoxLayout;

namespace tolv::replay {

class FlowRow : public QLayout {
public:
    // spacing below 0: the spacing of the layout it sits in.
    explicit FlowRow(int spacing = -1);
    ~FlowRow() override;

    // A fixed space between the neighbouring items on one line.
    void addSpacing(int size);
    // Takes its line's spare width (shared equally with the line's others).
    void addStretch();
    // A new group laid out with spacing (below 0: the row's), kept whole
    // on one line.
    QHBoxLayout* addGroup(int spacing = -1);
    void addRow(FlowRow* row);
    // Removes every item, deleting the widgets and groups it holds.
    void clear();

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    void invalidate() override;

private:
    // Places the items in rect (its height ignored), moving them when
    // apply; returns the width the widest line takes, stretches aside, and
    // the height of all lines.
    QSize place(const QRect& rect, bool apply) const;
    QMargins margins() const;

    QList<QLayoutItem*> items_;
    mutable int cachedWidth_ = -1;
    mutable int cachedHeight_ = -1;
};

} // namespace tolv::replay
