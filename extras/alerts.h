#pragma once
// The production alerts that the monitors and multiviews show: which one to
// show, and its text.
//
// Threads: any thread (the texts in the translation context "Alerts").

#include <QString>

namespace tolv::extras {

// The alert kind to show: 1 low volume, 2 fade to black, 3 not recording,
// each active while its alert is switched on and its state holds (the
// volume is low, fade to black is on, nothing records). The kind `current`
// stays while it is active, so an alert on show is not replaced; otherwise
// the first active kind in that order, or 0 for none.
int pickAlert(bool volumeAlertOn, bool volumeLow, bool fadeAlertOn, bool fadeToBlackOn, bool recordingAlertOn,
              bool recording, int current);

// The text of an alert kind: 1 low volume, 2 fade to black, 3 not recording; empty for 0 and any other kind.
QString alertText(int kind);

} // namespace tolv::extras
