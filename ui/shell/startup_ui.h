#pragma once
// What the start-up uses of the windows that are not built yet, as
// stand-ins: the layout thumbnail and live pen background hooks (which move
// to their window folders when those land) keep what they are given and
// draw nothing, the live pen attaches nothing to the main window and paints
// no status on a tile, its add-input form only names its kind (no value),
// and the news layout menu appends nothing to an input's context menu. The
// input tile reaches the status and the layout menu through the kit's
// LivePenTileStatus and NewsLayoutMenu.
//
// Threads: GUI thread only.

#include "ui/theme/windowservices.h"

#include <QImage>
#include <QSize>
#include <QUuid>
#include <functional>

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

namespace layoutui {
using ThumbnailProvider = std::function<QImage(const QUuid&, QSize)>;
void setThumbnails(ThumbnailProvider provider);
ThumbnailProvider thumbnails();
// Appends the news screen layout entries of the input to menu after a
// separator, creating the menu when the slot is empty: nothing yet.
void appendMenu(MenuSlot& menu, QWidget* parent, Engine& engine, const QUuid& key);
// appendMenu as the kit's NewsLayoutMenu, for the window's context.
NewsLayoutMenu& menus();
} // namespace layoutui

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
