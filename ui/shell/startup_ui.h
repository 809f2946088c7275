#pragma once
// What the start-up uses of the windows that are not built yet, as
// stand-ins: the layout thumbnail and live pen background hooks (which move
// to their window folders when those land) keep what they are given and
// draw nothing, the live pen attaches nothing to the main window, and its
// add-input form only names its kind (no value).
//
// Threads: GUI thread only.

#include <QImage>
#include <QSize>
#include <QUuid>
#include <functional>

class QWidget;

namespace tolv {

class Engine;
class MediaCache;

namespace ui {

class InputForm;
class PanelContext;

namespace layoutui {
using ThumbnailProvider = std::function<QImage(const QUuid&, QSize)>;
void setThumbnails(ThumbnailProvider provider);
ThumbnailProvider thumbnails();
} // namespace layoutui

namespace livepenui {
// The background picture of a live pen input: none exists yet.
QImage backgroundFor(const Engine& engine, const MediaCache& cache, const QUuid& key, quint64* revision);
// Attaches live pen drawing to the main window and its two monitors:
// nothing yet.
void attach(QWidget* window, PanelContext& context, QWidget* preview, QWidget* program);
// The add-input form of a live pen input, parented to parent.
InputForm* createForm(QWidget* parent);
} // namespace livepenui

} // namespace ui
} // namespace tolv
