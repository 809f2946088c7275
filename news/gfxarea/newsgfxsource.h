#pragma once
// The sources of quote card inputs (type Quote) and news bar inputs (type
// NewsBar), made by createNewsGfxSource. Each decides at every frame tick
// whether its news renderer must run, so a still card or bar renders again
// only after an engine change, a clock change (once a minute, or once a
// second when a clock shows seconds), a ticker or weather page change, or
// while an animation runs. Besides the on-air picture (the input's live
// frame) each renders the staged (off-air edited) version of its input as a
// graphic frame of the media cache under the staged picture key, and removes
// that frame when the staged edit goes and when the source is destroyed.
// A quote card cross-fades over 360 ms of engine time (eased) from its last
// picture to new content taken on air while its animations are on, drawing
// the fade frames in a pool of reusable pictures.
//
// newsGfxRenderCount and newsGfxFrameAllocations read the on-air pictures
// rendered so far and the frame buffers the on-air renderer's pool has had
// to allocate; 0 for a null pointer or another kind of source.
//
// Threads: GUI thread only; the renderers run in the frame tick.

#include "media/extrasource.h"
#include "media/sourcekinds.h"

#include <QTime>

#include <functional>

namespace tolv::media {

// A source for a Quote or NewsBar input, after its first update; null for
// any other type.
ExtraSource* createNewsGfxSource(const InputItem& item, const MediaContext& context, QObject* parent);

int newsGfxRenderCount(const ExtraSource* source);
int newsGfxFrameAllocations(const ExtraSource* source);
// The local time a news bar source reads its clock from (tests); nothing
// for another kind of source.
void setNewsGfxWallClock(ExtraSource* source, std::function<QTime()> clock);

} // namespace tolv::media

namespace tolv::news {

// The source kinds of quote card and news bar inputs.
QList<media::SourceKind> newsGfxSourceKinds();

} // namespace tolv::news
