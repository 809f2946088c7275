#pragma once
// tolv::ui::LayoutBoxMap, the middle of the layout editor: the layout
// input's current screen on the largest 16:9 canvas that fits, every box
// outlined when selected or hovered by a drag, numbered and labelled with
// the input it shows ("비어 있음" when none). A press selects the box under
// it; an input key dropped on a box puts that input into it through the
// editor (the topmost box wins where boxes overlap); picture and video
// files dropped on a box become its material (materialui::dropOnBox) and
// are offered a source label. The map changes nothing by itself. Without a preset it shows only a hint.
//
// Threads: GUI thread only.

#include <QWidget>

class QMimeData;

namespace tolv::ui {

class LayoutEditor;

class LayoutBoxMap : public QWidget {
    Q_OBJECT

public:
    // The editor is also the parent.
    explicit LayoutBoxMap(LayoutEditor* editor);

    // The largest 16:9 rectangle within the size less 4 in each direction,
    // centred.
    QRectF canvas() const;
    // Box i on the canvas; an empty rectangle at the origin for an invalid
    // index.
    QRectF boxRect(int box) const;
    // The last box whose rectangle holds the point, or -1.
    int boxAt(QPointF point) const;
    // Takes a drop at the point: true when it was taken.
    bool dropAt(QPointF point, const QMimeData* data);
    int hoverBox() const { return hover_; }

    // A box's input label as drawn: the text elided to fit, its dark plate
    // and the rectangle the text is drawn in.
    struct Label {
        QString text;
        QRectF plate;
        QRectF textRect;
    };
    Label label(int box) const;

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    LayoutEditor* editor_;
    int hover_ = -1;
};

} // namespace tolv::ui
