#pragma once
// The updater at the program's start and end.
//
// - `runAtStartup`, before the engine and the main window exist: tidies up
//   after earlier attempts (leftover copies, downloads older than 600
//   seconds), then, when the session allows it, reads the manifest with the
//   session's short time-out, decides, and for an update that concerns this
//   run shows the update dialog through the start-up dialog that the
//   application installs. True when the program must quit now: a mandatory
//   update was refused, or an update is staged and the program closes to
//   install it. Every failure of the check starts normally with one log
//   line, so a start without internet goes on at once.
// - `finishPendingInstall`, at the end of a run: hands a staged update to
//   the installer once (the pending install is cleared first), which swaps
//   the copies and starts the new version.
//
// Threads: GUI thread only.

#include "update/manifest.h"

#include <functional>

namespace tolv {

struct Settings;

namespace update {

// Shows the update dialog of the start-up check and answers its outcome
// (0 go on, 1 quit: a mandatory update refused, 2 install: the pending
// install is set). `clickPrimary`: the test run's acceptance, the primary
// button clicked 1500 ms after the dialog runs.
using StartupDialog = std::function<int(const Manifest& manifest, Need need, bool clickPrimary)>;
// Without one, as without a display, an optional update starts normally
// and a mandatory one quits as refused.
void setStartupDialog(StartupDialog dialog);

bool runAtStartup(const Settings& settings);
void finishPendingInstall();

} // namespace update
} // namespace tolv
