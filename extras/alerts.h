#pragma once
// The production alerts that the monitors and multiviews show: which one to
// show, and its text.
//
// Threads: the functions on any thread (the texts in the translation context
// "Alerts"); an AlertWatch on the GUI thread, in the engine's frame tick.

#include "engine/settings/settings.h"

#include <QString>

namespace tolv {

struct SwitcherState;

namespace extras {

// The alert kind to show: 1 low volume, 2 fade to black, 3 not recording,
// each active while its alert is switched on and its state holds (the
// volume is low, fade to black is on, nothing records). The kind `current`
// stays while it is active, so an alert on show is not replaced; otherwise
// the first active kind in that order, or 0 for none.
int pickAlert(bool volumeAlertOn, bool volumeLow, bool fadeAlertOn, bool fadeToBlackOn, bool recordingAlertOn,
              bool recording, int current);

// The text of an alert kind: 1 low volume, 2 fade to black, 3 not recording; empty for 0 and any other kind.
QString alertText(int kind);

// The alert on show, followed frame by frame: the master is low while its
// louder peak is below the alert level (silence counts as low unless the
// level is -200 dB or less); low volume counts after 5 s of it.
class AlertWatch {
public:
    // Takes the frame's master peaks, fade to black and recording status;
    // true when the alert on show changed.
    bool update(const SwitcherState& state, const Settings::Alerts& settings, qint64 nowMs);
    // 0 none, 1 low volume, 2 fade to black, 3 not recording.
    int alert() const { return alert_; }

private:
    int alert_ = 0;
    qint64 lowVolumeSince_ = -1;
};

} // namespace extras
} // namespace tolv
