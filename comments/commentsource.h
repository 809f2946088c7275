#pragma once
// The source of comment inputs (createCommentSource): the comment cards,
// rendered at construction and then only while a card animates or when the
// picture's content key changes.
//
// Threads: GUI thread only.

#include "media/extrasource.h"
#include "media/sourcekinds.h"

namespace tolv::media {

ExtraSource* createCommentSource(const InputItem& item, const MediaContext& context, QObject* parent);
// The source kind of comment inputs.
SourceKind commentSourceKind();

} // namespace tolv::media
