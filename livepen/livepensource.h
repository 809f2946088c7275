#pragma once
// The source of live pen inputs (createLivePenSource): the drawing's canvas,
// handed to the media cache with only the changed region whenever it
// changes. The canvas is painted off the frame step (offclockcanvas.h): a
// tick hands on what was painted since the tick before. It also installs as the engine's live pen runtime's frame grabber
// the picture of an input as it is now (the preview scene's look, at the media
// cache's master size).
//
// Threads: GUI thread only.

#include "media/extrasource.h"
#include "media/sourcekinds.h"

namespace tolv::media {

ExtraSource* createLivePenSource(const InputItem& item, const MediaContext& context, QObject* parent);

} // namespace tolv::media

namespace tolv::livepen {

// The source kind of live pen inputs.
media::SourceKind livePenSourceKind();

} // namespace tolv::livepen
