#pragma once
// tolv::titlerender: drawing a title input's picture from its template and
// title data, and the generation of the remote pictures titles show.
//
// Stand-in until the titles area lands: render draws the template's
// rectangles, its text elements with their bound fields' texts and its
// clocks with the wall clock; remote pictures are only kept and counted.
//
// Threads: every function may be called from any thread; the remote
// pictures sit under their own mutex.

#include "engine/model/titledata.h"
#include "titles/titletemplate.h"

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>

namespace tolv::titlerender {

// 0 while the title animates in or out (the picture changes every frame),
// the smallest clock period in ms among the elements that show, or -1 when
// nothing in it changes with time. Elements bound to a hidden field count
// for nothing.
int refreshInterval(const TitleTemplate& tpl, const TitleData& data);

// The title at size (premultiplied ARGB32, transparent where nothing is
// drawn) at engine time nowMs and the given wall clock.
QImage render(const TitleTemplate& tpl, const TitleData& data, QSize size, qint64 nowMs, const QDateTime& wallClock,
              double frameRate);

// A downloaded picture for a URL; raises the generation.
void setRemoteImage(const QString& url, const QImage& picture);
// The picture stored for a URL, or a null picture.
QImage cachedImage(const QString& url);
// Raised whenever a remote picture is set; starts at 1.
qint64 remoteImageGeneration();

} // namespace tolv::titlerender
