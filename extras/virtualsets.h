#pragma once
// The built-in virtual sets by id.
//
// A stand-in until virtual sets land: it knows no set.
//
// Threads: no shared state; any thread.

#include "render/virtualsetbackground.h"

#include <QString>

namespace tolv::virtualsets {

// The built-in set with that id; null when there is none.
const VirtualSetDef* find(const QString& id);

} // namespace tolv::virtualsets
