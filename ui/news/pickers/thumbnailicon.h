#pragma once
// What the news editors' thumbnail makers share: an icon of a picture
// rendered at twice its logical size (a smoothly scaled 1x pixmap and the
// picture itself as the 2x one), a process-wide icon cache that is emptied
// when the application object goes, so that no pixmap outlives it, and a
// button's icon rendered off the GUI thread (ui/kit/picturejobs.h) when the
// cache does not hold it yet.
//
// Threads: GUI thread only (a render function of setIconLater runs on the
// picture pool).

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class QAbstractButton;

namespace tolv::ui {

using ThumbnailCache = QHash<QString, QIcon>;

// picture is 2 x size; both pixmaps in the normal mode and off state.
QIcon twoScaleIcon(const QImage& picture, QSize size);
// A new cache for a caller's static (made once, thread-safe), cleared
// when the application object is destroyed.
ThumbnailCache* newThumbnailCache();
// The button's icon under key: from the cache at once when it holds it;
// else a blank icon of that size now and, once render (2 x size, off the
// GUI thread) is done, the rendered one, kept in the cache. A button asked
// for another key meanwhile keeps that one.
void setIconLater(QAbstractButton* button, ThumbnailCache& cache, const QString& key, QSize size,
                  std::function<QImage()> render);

} // namespace tolv::ui
