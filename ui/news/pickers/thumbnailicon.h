#pragma once
// What the news editors' thumbnail makers share: an icon of a picture
// rendered at twice its logical size (a smoothly scaled 1x pixmap and the
// picture itself as the 2x one), and a process-wide icon cache that is
// emptied when the application object goes, so that no pixmap outlives it.
//
// Threads: GUI thread only.

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>

namespace tolv::ui {

using ThumbnailCache = QHash<QString, QIcon>;

// picture is 2 x size; both pixmaps in the normal mode and off state.
QIcon twoScaleIcon(const QImage& picture, QSize size);
// A new cache for a caller's static (made once, thread-safe), cleared
// when the application object is destroyed.
ThumbnailCache* newThumbnailCache();

} // namespace tolv::ui
