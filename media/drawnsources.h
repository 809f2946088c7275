#pragma once
// The sources of inputs whose pictures other parts of the system draw from
// the engine's data:
// - createVirtualSetSource: the virtual set's background (without its hidden
//   layers), painted once; the set and its hidden layers are part of the
//   source signature, so changing them builds a new source. An unknown set
//   is reported once ("가상 세트를 찾을 수 없습니다: %1") and shows nothing.
// - createCommentSource: the comment cards, rendered at construction and
//   then only while a card animates or when the picture's content key
//   changes.
// - createLivePenSource: the live pen drawing's canvas, handed to the media
//   cache with only the changed region whenever it changes; it also installs
//   in the engine's live pen runtime the provider of an input's current
//   picture (the preview scene's look, at the media cache's master size).
//
// Threads: GUI thread only.

#include "media/extrasource.h"

namespace tolv::media {

ExtraSource* createVirtualSetSource(const InputItem& item, const MediaContext& context, QObject* parent);
ExtraSource* createCommentSource(const InputItem& item, const MediaContext& context, QObject* parent);
ExtraSource* createLivePenSource(const InputItem& item, const MediaContext& context, QObject* parent);

} // namespace tolv::media
