#pragma once
// Installs the news graphics area and the news area, in the application's
// order, for every engine a test builds; include it in one source file per
// test executable. Also a headline with an id and a text.

#include "engine/areacontext.h"
#include "news/core/newsarea.h"
#include "news/gfxarea/newsgfxarea.h"

#include <memory>

namespace tolv::test {

inline void installNewsGfxAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<news::NewsGfxArea>(context); },
                  [](AreaContext& context) { return std::make_unique<news::NewsArea>(context); }});
}

inline const bool kNewsGfxAreasInstalled = (installNewsGfxAreas(), true);

inline news::HeadlineItem headline(const QString& id, const QString& text)
{
    news::HeadlineItem item;
    item.id = id;
    item.text = text;
    return item;
}

} // namespace tolv::test
