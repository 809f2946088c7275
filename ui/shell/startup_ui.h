#pragma once
// What the start-up uses of the windows that are not built yet, as
// stand-ins: the live pen paints no status on a tile and its add-input
// form only names its kind (no value). The input tile reaches the status
// through the kit's LivePenTileStatus. The live pen's attach puts the drawing
// tools on the two monitors and opens and closes the drawing windows.
//
// Threads: GUI thread only.

#include "ui/theme/windowservices.h"

class QPainter;
class QRect;
class QWidget;

namespace tolv {

class Engine;
struct InputItem;

namespace ui {

class InputForm;
class MonitorSurface;
class PanelContext;

namespace livepenui {
// Puts a live pen monitor tool on each monitor given (either may be null;
// the programme flag for the preview's only when it is also the programme
// monitor), and routes the tools' window buttons and the runtime's window
// requests to the drawing windows, which open under window.
void attach(QWidget* window, PanelContext& context, MonitorSurface* preview, MonitorSurface* program);
// The add-input form of a live pen input, parented to parent.
InputForm* createForm(QWidget* parent);
// Paints the status of a live pen input over its tile's thumbnail: nothing
// yet.
void paintTileStatus(QPainter& painter, const QRect& thumbnail, const Engine& engine, const InputItem& input);
// paintTileStatus as the kit's LivePenTileStatus, for the window's context.
LivePenTileStatus& tileStatus();
// Whether the live pen draws on a bus (penOnBus with its drawing mode on),
// as the kit's LivePenDrawing, for the position tool's giving way.
LivePenDrawing& drawing();
} // namespace livepenui

} // namespace ui
} // namespace tolv
