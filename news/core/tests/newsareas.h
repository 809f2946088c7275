#pragma once
// Installs the news area alone for every engine a news test builds; include
// it in one source file per test executable.

#include "engine/areacontext.h"
#include "news/core/newsarea.h"

#include <memory>

namespace tolv::test {

inline void installNewsArea()
{
    installAreas({[](AreaContext& context) { return std::make_unique<news::NewsArea>(context); }});
}

inline const bool kNewsAreaInstalled = (installNewsArea(), true);

} // namespace tolv::test
