#pragma once
// Graphic backdrops: graphic styles (tolv::graphics::render) as the
// backdrops of quote cards, kept in one process-wide cache of at most eight
// pictures keyed by the graphic's signature and pixel size. A live renderer
// polls graphicBackdrop every frame and shows something else until the
// picture is ready; missing pictures are painted on Qt's global thread pool,
// one job per key. An editor still or a swatch asks graphicBackdropNow,
// which paints on the calling thread. graphicIsDark remembers per signature
// whether light text reads better over the graphic.
//
// Threads: any thread, several at once. The cache is made on first use
// (thread-safe one-time initialisation) and never destroyed; its one mutex
// guards it and is never held while a picture is painted. Jobs carry copies
// only. Start-up's ordered shutdown calls waitForGraphicBackdrops so that no
// job still runs while the process tears down.

#include "engine/model/graphicsettings.h"

#include <QImage>
#include <QSize>

namespace tolv::news {

// The finished picture (*pending false), or a null picture with *pending
// true while it is painted; the first poll of a key starts its job. An
// empty size answers a null picture with *pending false and starts nothing.
QImage graphicBackdrop(const graphics::GraphicSettings& settings, QSize size, bool* pending);
// The cached picture, else painted here and stored; null for an empty size.
// Leaves a running job of the same key alone (its picture replaces this one
// when it is stored).
QImage graphicBackdropNow(const graphics::GraphicSettings& settings, QSize size);
// Blocks until every job started by graphicBackdrop has stored its picture.
void waitForGraphicBackdrops();
// Whether white reads at least as well as #111418 over the graphic's mean
// colour (painted at 96x54); computed once per signature.
bool graphicIsDark(const graphics::GraphicSettings& settings);

// The jobs started by graphicBackdrop that have not stored their picture yet.
int graphicBackdropsPending();

} // namespace tolv::news
