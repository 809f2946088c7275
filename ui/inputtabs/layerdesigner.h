#pragma once
// tolv::ui::LayerDesigner: the transparent overlay the Layers page lays over
// the settings window's live picture of the input. It outlines every layer
// that has an input and is switched on where it sits in the output frame,
// with its number in a box (the page's selected layer in orange). A press
// picks the layer under the pointer (the selected one first, then 10 down
// to 1) or clears the selection; dragging then moves the layer, or with
// Shift held at the press resizes it (at least 8 x 8 output pixels), one
// "SetLayer<n>Rectangle" call through the page per mouse move, each from the
// rectangle the layer had at the press. It keeps no layer state: outlines
// are computed from the engine's input at every paint and press.
//
// Threads: GUI thread only.

#include <QPolygonF>
#include <QRectF>
#include <QWidget>

namespace tolv::ui {

class LayersTab;

class LayerDesigner : public QWidget {
public:
    LayerDesigner(LayersTab* tab, QWidget* host);
    ~LayerDesigner() override;

    // The fitted output frame in the overlay's pixels.
    QRectF frameRect() const;
    // Layer n's outline in the overlay's pixels (empty when n does not take
    // part: no input, switched off, or the page's input is gone).
    QPolygonF layerQuad(int n) const;
    // The layer a press at point picks, 0 for none.
    int layerAt(const QPointF& point) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool takesPart(int n) const;

    LayersTab* tab_;
    QWidget* host_;
    bool dragging_ = false;
    bool resizing_ = false;
    QPointF press_;
    QRectF start_;
};

} // namespace tolv::ui
