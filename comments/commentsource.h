#pragma once
// The source of comment inputs (createCommentSource): the comment cards,
// rendered at construction and then only while a card animates or when the
// picture's content key changes. A card or chat drawn at every tick draws
// into the few frames it keeps (video/framepool.h) once the media cache and
// the frames in flight let go of them, so that it takes no new frame of
// memory each tick; once it has drawn nothing for 5 s of engine time it
// lets go of them.
// commentFrameAllocations reads how many frames a comment source has had to
// allocate (0 for a null pointer or another kind of source).
//
// Threads: GUI thread only.

#include "media/extrasource.h"
#include "media/sourcekinds.h"

namespace tolv::media {

ExtraSource* createCommentSource(const InputItem& item, const MediaContext& context, QObject* parent);
int commentFrameAllocations(const ExtraSource* source);

} // namespace tolv::media

namespace tolv::comments {

// The source kind of comment inputs.
media::SourceKind commentSourceKind();

} // namespace tolv::comments
