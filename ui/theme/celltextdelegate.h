#pragma once
// tolv::ui::CellTextDelegate: an item delegate for views of many plain text
// cells (tables of rows that change often) that draws every cell exactly as
// the standard delegate and the style do, but lays each cell's text out
// once: the style lays a cell's text out about five times each time it
// paints it (its size, its place, the eliding check, the drawing), which is
// most of a table's repaint. A text cell with no check box or icon keeps
// its laid-out text (elided and cut as the style does) and its place in the
// cell, and the style draws the rest of it (selection, background); any
// other cell is painted by the style as it stands. The text takes the
// option's palette, so a view whose style sheet colours its items
// ("::item { color: ... }") keeps the standard delegate.
//
// The kept layouts are keyed by text, font, cell size, alignment, direction,
// wrapping and eliding, at most kMaxKept of them (all dropped past that).
//
// Threads: GUI thread only.

#include <QFont>
#include <QHash>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>

#include <memory>

class QTextLayout;

namespace tolv::ui {

class CellTextDelegate : public QStyledItemDelegate {
public:
    static constexpr int kMaxKept = 2048;

    explicit CellTextDelegate(QObject* parent = nullptr);
    ~CellTextDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Layouts kept now.
    int kept() const { return int(kept_.size()); }

private:
    struct Key {
        QString text;
        QFont font;
        QSize size;
        int alignment = 0;
        int direction = 0;
        int features = 0;
        int elide = 0;
        bool decorationSelected = false;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed);

    // A cell's text laid out as drawn, and where, relative to the cell's top
    // left.
    struct Laid {
        std::shared_ptr<const QTextLayout> layout;
        QPointF at;
    };
    Laid layOut(const QStyleOptionViewItem& option, const QStyle* style) const;

    mutable QHash<Key, Laid> kept_;
};

} // namespace tolv::ui
