#pragma once
// The live pen windows (ui/livepen: livepenui) tell the position tool whether
// the pen draws, and give the input tile a live pen input's status and menu,
// through these.
//
// Threads: GUI thread only.

class QMenu;
class QPainter;
class QRect;
class QWidget;

namespace tolv {

class Engine;
struct InputItem;

namespace ui {

// Whether the live pen draws on a monitor's bus now (ui/livepen): the live
// pen input drawing goes to on that bus (penOnBus) has its drawing mode on.
class LivePenDrawing {
public:
    virtual ~LivePenDrawing() = default;
    virtual bool drawingOn(const Engine& engine, bool programme) const = 0;
};

// The live pen status over a live pen input's tile thumbnail and the
// context menu of a live pen input's tile (livepenui::paintTileStatus,
// livepenui::inputMenu as livePenMenu: a new menu under parent, which the
// caller takes over).
class LivePenTileStatus {
public:
    virtual ~LivePenTileStatus() = default;
    virtual void paintTileStatus(QPainter& painter, const QRect& thumbnail, const Engine& engine,
                                 const InputItem& input) const = 0;
    virtual QMenu* livePenMenu(QWidget* parent, Engine& engine, const InputItem& input) = 0;
};

} // namespace ui
} // namespace tolv
