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

} // namespace tolv::media

namespace tolv::comments {

// The source kind of comment inputs.
media::SourceKind commentSourceKind();

} // namespace tolv::comments
