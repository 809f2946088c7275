#pragma once
// tolv::ui::MaskDesigner: the transparent overlay the news source tab puts
// on the input settings window's picture. It draws the input's masks where
// the picture shows them (numbered, the selected one in orange, a disabled
// one dotted) and edits them with the mouse: a drag on an empty spot of the
// picture draws a new rectangle, a press on a mask selects it and a drag
// moves it, with Shift held at the press sizes it from its top-left corner.
// It keeps no masks of its own: every event and every paint reads them from
// the engine and the selection from the tab, and every change goes out
// through the tab (one SourceSet per mouse move).
//
// The picture area is where the input settings window's picture view draws
// the input: the master output size fitted into the overlay less 8 pixels,
// centred.
//
// Threads: GUI thread only.

#include <QPointF>
#include <QRectF>
#include <QWidget>

namespace tolv::ui {

class NewsSourceTab;

class MaskDesigner : public QWidget {
public:
    // A hidden child of preview covering it, following its size.
    MaskDesigner(NewsSourceTab& tab, QWidget* preview);
    ~MaskDesigner() override;

    // The picture area in the overlay's coordinates.
    QRectF pictureRect() const;
    // A mask's rectangle (fractions of the picture) in the overlay.
    QRectF widgetRect(const QRectF& fractions) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // A point of the overlay in fractions of the picture.
    QPointF fractionsOf(QPointF point) const;
    bool selectionValid(int count) const;

    NewsSourceTab& tab_;
    QWidget* preview_;
    bool moving_ = false;
    bool resizing_ = false;
    bool drawing_ = false;
    QPointF pressPos_;
    QPointF currentPos_;
    QRectF startRect_;
};

} // namespace tolv::ui
