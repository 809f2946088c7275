#pragma once
// The live pen's entry points in the rest of the user interface: the live
// pen page of the add-input picker (createForm), the context menu of a live
// pen input's tile (inputMenu), the status badge painted on its tile
// (paintTileStatus), the address of its web drawing page for a tablet
// (tabletAddress), and attach, which puts the drawing tools on the desk's
// monitors and routes every drawing-window request. tileServices offers the
// tile's parts through the kit's LivePenTileStatus, drawing whether the live
// pen draws on a bus through its LivePenDrawing. Every change goes
// through the live pen functions with the input's key.
//
// Threads: GUI thread only (the clipboard and the network addresses are
// read there).

#include <QList>
#include <QString>

class QHostAddress;
class QMenu;
class QPainter;
class QRect;
class QUuid;
class QWidget;

namespace tolv {

class Engine;
struct InputItem;

namespace ui {

class InputForm;
class LivePenDrawing;
class LivePenTileStatus;
class MonitorSurface;
class PanelContext;

namespace livepenui {

// Puts a live pen monitor tool on each monitor given (either may be null;
// the preview's follows the programme only when it is also the programme
// monitor), and routes the tools' window buttons and the runtime's window
// requests to the drawing windows, which open under window.
void attach(QWidget* window, PanelContext& context, MonitorSurface* preview, MonitorSurface* program);
// The add-input form of a live pen input, parented to parent.
InputForm* createForm(QWidget* parent);
// A new context menu of a live pen input under parent; the caller owns it.
QMenu* inputMenu(QWidget* parent, Engine& engine, const InputItem& input);
// Paints the live pen status badge (and the drawing badge) over a tile.
void paintTileStatus(QPainter& painter, const QRect& tile, const Engine& engine, const InputItem& input);
// "http://<host>:<API port>/livepen/?key=<key>", host the first IPv4
// address that is neither loopback nor link-local, else 127.0.0.1.
QString tabletAddress(const Engine& engine, const QUuid& key);
// The host part of tabletAddress among addresses.
QString tabletHost(const QList<QHostAddress>& addresses);
// paintTileStatus and inputMenu as the kit's LivePenTileStatus.
LivePenTileStatus& tileServices();
// Whether the live pen draws on a bus (penOnBus with its drawing mode on),
// as the kit's LivePenDrawing, for the position tool's giving way.
LivePenDrawing& drawing();

} // namespace livepenui
} // namespace ui
} // namespace tolv
