#pragma once
// The output formats the operator picks from: the 21 frame-rate texts with
// the rate each stands for, and the 35 output sizes. The settings window's
// display page (ui/settings) and the external output page (ui/outputs)
// offer them.
//
// Threads: any thread.

#include <QStringList>

namespace tolv::ui {

// "PAL 50i", "PAL 25p", ..., "240p", in their fixed order.
QStringList frameRateTexts();
// The rate frame-rate entry n stands for: interlaced and segmented entries
// the progressive rate; an entry outside the list gives entry 0's.
double frameRateOf(int entry);
// "160x120" ... "7680x4320", in their fixed order.
QStringList outputSizes();

} // namespace tolv::ui
