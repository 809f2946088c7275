#pragma once
// The source of virtual set inputs (createVirtualSetSource): the set's
// background without its hidden layers, painted once. The set and its
// hidden layers are part of the source signature, so changing them builds a
// new source. An unknown set is reported once ("가상 세트를 찾을 수
// 없습니다: %1") and shows nothing.
//
// Threads: GUI thread only.

#include "media/extrasource.h"
#include "media/sourcekinds.h"

namespace tolv::media {

ExtraSource* createVirtualSetSource(const InputItem& item, const MediaContext& context, QObject* parent);

} // namespace tolv::media

namespace tolv::extras {

// The source kind of virtual set inputs.
media::SourceKind virtualSetSourceKind();

} // namespace tolv::extras
