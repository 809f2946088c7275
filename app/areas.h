#pragma once
// The feature areas of the application, in area order. The order decides
// where each area runs among the others: in the frame tick (titles, video
// and replay before the fade to black; extras, control, YouTube, AI and news
// after it), in the scenes (video looks first; extras, live pen and layout
// layers next) and in the preset file. An area that is built gets a line in
// standardAreas(); the function table places its functions by their group,
// whatever its place here.
//
// Threads: GUI thread, before the first engine is made.

#include "engine/area.h"

#include <QtCore/QList>

namespace tolv::app {

// The factories of every built area, in area order.
QList<AreaFactory> standardAreas();
// Installs standardAreas() for every engine made from now on.
void installStandardAreas();

} // namespace tolv::app
