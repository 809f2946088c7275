#pragma once
// tolv::ui::livepenui::Toolbar: the row of small buttons that set the pen
// of one live pen input: drawing mode (on a monitor), tools, colour, width,
// undo, redo, clear, freeze frame, auto-fade and the drawing window. Every
// button only calls a live pen function for its input; the toolbar follows
// the engine and the live pen runtime to show the input's settings, and
// disables every button while its input does not exist.
//
// Two places use it: a monitor (monitor set: the draw button, the colours
// as a menu, compact or full with the picture's width) and the drawing
// window (every tool and colour a button of its own). Buttons carry object
// names: "draw", "tool", "tool-<tool name>", "colour", "colour-<1..9>",
// "width" (its slider "widthSlider"), "undo", "redo", "clear", "freeze",
// "fade", "window".
//
// The live pen icons (paintLivePenIcon, kinds 0 to 14) serve the input menu
// and the tile status too.
//
// Threads: GUI thread only.

#include "engine/model/livepensettings.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QUuid>
#include <QWidget>

class QPainter;
class QRectF;
class QToolButton;

namespace tolv {

class Engine;

namespace ui::livepenui {

// Draws icon kind 0 (draw) .. 14 (window) into rect in colour: 1 to 8 are
// the tools Pen to Laser, 9 undo, 10 redo, 11 clear, 12 freeze, 13 fade.
void paintLivePenIcon(QPainter& painter, int kind, const QRectF& rect, const QColor& colour);
// The icon at 20x20 and at 40x40 for a device pixel ratio of 2.
QIcon makeToolIcon(int kind, const QColor& colour);
// A colour swatch circle, with a strong white ring when marked.
QIcon makeSwatchIcon(const QColor& colour, bool marked);
// The icon kind of a tool: its number + 1.
int iconKind(livepen::Tool tool);

class Toolbar : public QWidget {
    Q_OBJECT

public:
    Toolbar(Engine& engine, QWidget* parent, bool compact, bool monitor);

    QUuid pen() const { return pen_; }
    void setPen(const QUuid& key);
    bool compact() const { return compact_; }
    void setCompact(bool compact);
    bool monitor() const { return monitor_; }

    void refresh();
    void rebuild();
    // Runs the live pen function for the input; nothing without one.
    void call(const QString& function, const QString& value);

    QSize sizeHint() const override;

signals:
    void windowRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QToolButton* addButton(const QString& name, int iconKind, const QString& tip);
    void addSpacer();

    Engine& engine_;
    QUuid pen_;
    bool compact_ = false;
    bool monitor_ = false;
    QList<QWidget*> widgets_;
};

} // namespace ui::livepenui
} // namespace tolv
