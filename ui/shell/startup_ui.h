#pragma once
// What the start-up uses of the windows that are not built yet, as
// stand-ins: the live pen background hook (which moves to its window folder
// when that lands) draws nothing, the live pen attaches nothing to the main
// window and paints no status on a tile, and its add-input form only names
// its kind (no value). The input tile reaches the status through the kit's
// LivePenTileStatus.
//
// Threads: GUI thread only.

#include "ui/theme/windowservices.h"

#include <QImage>
#include <QUuid>

class QPainter;
class QRect;
class QWidget;

namespace tolv {

class Engine;
class MediaCache;
struct InputItem;

namespace ui {

class InputForm;
class PanelContext;

namespace livepenui {
// The background picture of a live pen input: none exists yet.
QImage backgroundFor(const Engine& engine, const MediaCache& cache, const QUuid& key, quint64* revision);
// Attaches live pen drawing to the main window and its two monitors:
// nothing yet.
void attach(QWidget* window, PanelContext& context, QWidget* preview, QWidget* program);
// The add-input form of a live pen input, parented to parent.
InputForm* createForm(QWidget* parent);
// Paints the status of a live pen input over its tile's thumbnail: nothing
// yet.
void paintTileStatus(QPainter& painter, const QRect& thumbnail, const Engine& engine, const InputItem& input);
// paintTileStatus as the kit's LivePenTileStatus, for the window's context.
LivePenTileStatus& tileStatus();
} // namespace livepenui

} // namespace ui
} // namespace tolv
