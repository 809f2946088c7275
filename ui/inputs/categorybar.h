#pragma once
// tolv::ui::CategoryBar: the 24-pixel bar between the monitors and the input
// strip. It holds one chip per input category (in Categories::chipOrder), the
// search field and, while instant replay is set up, the replay tab. A click
// on a chip picks the category the strip shows; an input key dragged onto a
// chip files that input there; the six own categories are renamed in place
// (right click, F2) in a small editor over the chip; the empty stretches are
// the grip that drags the monitors' height. The bar changes nothing itself:
// the main window acts on its signals. It is made through the kit's panel
// registry (categoryBarPanelKind, id "categoryBar").
//
// Threads: GUI thread only.

#include <QList>
#include <QRect>
#include <QString>
#include <QUuid>
#include <QWidget>

class QLineEdit;
class QPainter;

namespace tolv::ui {

struct PanelKind;

class CategoryBar : public QWidget {
    Q_OBJECT

public:
    explicit CategoryBar(QWidget* parent = nullptr);

    // Geometry: the width every chip shares, a category's chip (empty for a
    // number not in the chip order), the search field, the replay tab
    // (whether shown or not), a chip's name as drawn (elided to its chip).
    int chipWidth() const;
    QRect chipRect(int category) const;
    QRect searchRect() const;
    QRect replayTabRect() const;
    QString chipText(int category) const;
    // The first category whose chip holds the point, else -1.
    int categoryAt(const QPoint& point) const;
    // Over the shown replay tab, a chip or the search field.
    bool onControl(const QPoint& point) const;

    int selectedCategory() const { return selected_; }
    // Selects a category of the chip order and emits categorySelected
    // (also when it was selected already); other numbers are ignored.
    void selectCategory(int category);
    // The replay tab: shown, and lit while the replay panel shows.
    void setReplayTab(bool shown, bool lit);
    bool replayTabShown() const { return replayShown_; }
    bool replayTabLit() const { return replayLit_; }
    void setSearchText(const QString& text);
    QString searchText() const { return search_; }
    // The chip under a drag of an input key (-1: none) and the category
    // being renamed (-1: none).
    int dropTarget() const { return dropTarget_; }
    int renaming() const { return renaming_; }

    // Naming: the chip menu (modal, at a global point), the rename editor
    // of an own category, its end (committing or not) and the way back to
    // the default names.
    void showChipMenu(int category, const QPoint& globalPoint);
    void startRename(int category);
    void finishRename(bool commit);
    void commitRename() { finishRename(true); }
    void resetName(int category);
    void resetAllNames();

signals:
    void categorySelected(int category);
    void searchRequested();
    void replayTabClicked();
    // The bar dragged vertically by dy pixels since the previous signal,
    // and the end of that drag.
    void resizeDragged(int dy);
    void resizeDragFinished();
    void inputDroppedOnCategory(const QUuid& input, int category);
    // The custom names, one per own category (empty: the default name).
    void categoryNamesChanged(const QList<QString>& names);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Where the chips, search field and search text may reach: the replay
    // tab's left edge when it is shown, else the width less 4.
    int room() const;
    void paintChip(QPainter& painter, int category, int position) const;

    int selected_ = 0;
    int hover_ = -1;
    int focus_ = 0;
    int dropTarget_ = -1;
    int renaming_ = -1;
    QLineEdit* editor_ = nullptr;
    QString search_;
    bool replayShown_ = false;
    bool replayLit_ = false;
    bool dragging_ = false;
    int dragY_ = 0;
};

// The bar as the registry's kind "categoryBar".
PanelKind categoryBarPanelKind();

} // namespace tolv::ui
