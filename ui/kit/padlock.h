#pragma once
// tolv::ui::padlock(): the operator's lock, one process-wide flag, false at
// start. The footer's lock button sets it through the reference; while it is
// on, each path it guards (closing the main window, closing an input from
// its tile, opening a preset, stopping the recording or an output) refuses
// with its own status message. The bars, input tiles and output controls of
// several window folders read it, so the kit holds it.
//
// Threads: GUI thread only.

namespace tolv::ui {

bool& padlock();

} // namespace tolv::ui
