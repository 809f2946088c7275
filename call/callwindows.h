#pragma once
// The video-call and remote source windows (ui/call, ui/remote) give the
// input tile their menus and tile cells, and the call menu the remote one,
// through these.
//
// Threads: GUI thread only.

#include <QString>

#include <memory>

class QMenu;
class QPainter;
class QRect;
class QWidget;

namespace tolv {

class Engine;
struct InputItem;

namespace ui {

// The video-call windows' context menu of a call input (ui/call:
// callui::inputMenu), as TitleInputMenu.
class CallInputMenu {
public:
    virtual ~CallInputMenu() = default;
    virtual bool inputMenu(QWidget* parent, Engine& engine, const InputItem& input, std::unique_ptr<QMenu>& menu) = 0;
};

// The remote sources' context menu of a remote camera or screen input
// (ui/remote: remoteui::inputMenu), to which the video-call windows' menu
// hands those inputs, as TitleInputMenu.
class RemoteInputMenu {
public:
    virtual ~RemoteInputMenu() = default;
    virtual bool inputMenu(QWidget* parent, Engine& engine, const InputItem& input, std::unique_ptr<QMenu>& menu) = 0;
};

// The remote-source feature's use of a tile's Loop (cell 0) and Play (cell
// 1) cells (ui/remote: remoteui): whether it uses the cell for this input,
// the cell painted into rect, its tooltip and a left click on it.
class RemoteTileCells {
public:
    virtual ~RemoteTileCells() = default;
    virtual bool tileCell(const InputItem& input, int cell) const = 0;
    virtual void paintTileCell(QPainter& painter, const InputItem& input, int cell, const QRect& rect) const = 0;
    virtual QString tileTip(const InputItem& input, int cell) const = 0;
    virtual void tileClick(QWidget* tile, Engine& engine, const InputItem& input, int cell) = 0;
};

} // namespace ui
} // namespace tolv
