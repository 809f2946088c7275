#pragma once
// The sizes of the input tiles the operator picks from ("display/
// inputSize"): the input strip (ui/inputs) sizes its tiles by them and the
// settings window (ui/settings) offers them.
//
// Threads: any thread.

#include <QStringList>

namespace tolv::ui {

// "208x156", "232x174", "240x180", "288x216", "320x240", "400x300".
QStringList inputSizes();

} // namespace tolv::ui
