#pragma once
// tolv::ui::PositionDesigner: the mouse side of the Position page, a
// transparent overlay over the settings window's live picture of the input.
// It outlines the picture of the page's current target (the input or one of
// its layers) with handles: a drag inside moves it (pan), a corner zooms it
// about the opposite corner (Alt: across and down apart), an edge's middle
// crops it. Moves and the dragged corners and edges snap to the frame's
// centre lines and 5 % margins within 8 pixels (Ctrl: no snapping); Shift
// keeps a move to its larger direction; Escape puts back what the drag
// began with. Each drag step sends the zoom, pan and crop values that
// changed through the page's set (SetInputPosition); the designer keeps no
// position of its own and draws what the engine holds, recomputed for
// every event and paint; a change repaints only the parts whose drawing
// moved (the outline's old and new places, a snap line), since the hint
// line's text costs more to draw than the outline. A red banner warns while the input is seen on the
// programme output; a hint line names the mouse and key use.
//
// Threads: GUI thread only.

#include "engine/model/inputvideo.h"
#include "ui/inputtabs/positiontool.h"

#include <QFont>
#include <QRectF>
#include <QStaticText>
#include <QWidget>

namespace tolv::ui {

class PositionTab;

class PositionDesigner : public QWidget {
public:
    // The part of the picture under the mouse.
    enum Handle { None, Move, TopLeft, TopRight, BottomRight, BottomLeft, Left, Top, Right, Bottom };

    // What the current target looks like now.
    struct TargetGeometry {
        VideoPosition position;
        QRectF content;  // the source's own units: what holds anything, cut by the crop
        QRectF placed;   // where that content lands in the frame
        QRectF visible;  // the position's visible box
        bool valid = false;
    };

    // A child of host covering it; starts hidden.
    PositionDesigner(PositionTab& tab, QWidget* host);

    // The output frame in the designer's pixels.
    QRectF frameRect() const;
    TargetGeometry targetGeometry() const;
    Handle handleAt(const QPointF& point) const;
    Handle dragging() const { return handle_; }
    const positiontool::Snap& snapState() const { return snap_; }
    // The platform's text of one modifier key ("Ctrl", "Alt"; the symbols
    // on macOS).
    static QString modifierKeyText(Qt::KeyboardModifier modifier);
    // The hint line shown at the bottom.
    static QString hintText();
    // Repaints what a paint now would draw differently from the last one:
    // the outline and handles at their old and new places and the snap
    // lines that moved, or everything when the frame, the guides or the
    // banner changed.
    void refreshView();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointF toFrame(const QPointF& point) const;
    void setHandleCursor(Handle handle);
    void dragTo(const QPointF& point, Qt::KeyboardModifiers modifiers);
    QPointF snapPoint(double x, double y, bool snapping, const QPointF& tolerance);
    void apply(const VideoPosition& position);
    void endDrag();

    // A text line of the overlay: shaped once, again only when its text,
    // font or room changes (text shaping dominates a repaint otherwise).
    struct Label {
        QString source;
        QFont font;
        int roomShaped = -1;
        int boxWidth = 0;  // the text's advance plus the padding, at most the room
        QStaticText shown; // elided to the box less the inset
        const QStaticText& shaped(const QString& text, const QFont& textFont, int padding, int room, int inset);
    };

    // What a paint draws, in the designer's pixels, so that a change repaints
    // only what differs.
    struct Drawn {
        QRectF frame;
        QRectF placed;  // the outline (empty without a valid target)
        QRectF visible; // the visible box
        bool guides = false;
        double lineX = -1.0;
        double lineY = -1.0;
        bool banner = false;
    };
    Drawn drawn() const;

    PositionTab& tab_;
    QWidget* host_;
    Drawn shown_;          // what the last paint drew
    bool painted_ = false; // shown_ holds a paint
    Label banner_;
    Label hint_;
    Handle handle_ = None;
    TargetGeometry start_;
    QPointF pressPoint_;
    positiontool::Snap snap_;
};

} // namespace tolv::ui
