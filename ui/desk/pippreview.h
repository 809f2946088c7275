#pragma once
// tolv::ui::PipPreview: the small drawing beside the picture-in-picture
// controls of the overlay channels dialog. A 16:9 frame stands for the
// output picture and, inside it, the box of the channel being edited.
// Dragging with the left button moves the box, dragging with Shift held
// sizes it about its centre; the widget only reports the new values
// (moved, resized) and shows them once the dialog gives them back through
// setBox. An inactive preview draws the frame alone and reports nothing.
//
// The box: zoom X and Y are its size as fractions of the frame; pan X and Y
// place its centre, 0 the frame's centre, 1 its right (X) or top (Y) edge.
//
// Threads: GUI thread only.

#include <QPointF>
#include <QRectF>
#include <QWidget>

namespace tolv::ui {

class PipPreview : public QWidget {
    Q_OBJECT

public:
    explicit PipPreview(QWidget* parent = nullptr);

    void setBox(double zoomX, double zoomY, double panX, double panY, bool active);
    // 16:9 within 70 % of the widget's width and height, centred.
    QRectF frameRect() const;

    double zoomX() const { return zoomX_; }
    double zoomY() const { return zoomY_; }
    double panX() const { return panX_; }
    double panY() const { return panY_; }
    bool isActive() const { return active_; }

signals:
    void moved(double panX, double panY);
    void resized(double zoomX, double zoomY);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The dialog's reset position: half the frame each way, the centre at
    // 70 % of the width and 30 % of the height from the top-left corner.
    double zoomX_ = 0.5;
    double zoomY_ = 0.5;
    double panX_ = 0.4;
    double panY_ = 0.4;
    bool active_ = false;
    QPointF pressPos_;
    QPointF start_;        // the pair being dragged as it was at the press
    bool sizing_ = false;  // Shift was held at the press: the drag sizes
};

} // namespace tolv::ui
