/*
 * Chooses the production alert on show and follows it from frame to frame. update() times how long
 * the master has been low, hands that and the other states to pickAlert(), and keeps the answer as
 * the current kind for the next call. alertText() keeps no state.
 */
#include "extras/alerts.h"

#include "engine/model/switcherstate.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace tolv::extras {

int pickAlert(bool volumeAlertOn, bool volumeLow, bool fadeAlertOn, bool fadeToBlackOn, bool recordingAlertOn,
              bool recording, int current)
{
    const bool active[] = {volumeAlertOn && volumeLow, fadeAlertOn && fadeToBlackOn, recordingAlertOn && !recording};
    // The range check comes first because 0 would index before the array.
    if (current >= 1 && current <= 3 && active[current - 1])
        return current;
    for (int kind = 1; kind <= 3; ++kind) {
        if (active[kind - 1])
            return kind;
    }
    return 0;
}

QString alertText(int kind)
{
    switch (kind) {
    case 1:
        return QCoreApplication::translate("Alerts", "볼륨 낮음");
    case 2:
        return QCoreApplication::translate("Alerts", "페이드 투 블랙");
    case 3:
        return QCoreApplication::translate("Alerts", "녹화 안 함");
    default:
        return QString();
    }
}

bool AlertWatch::update(const SwitcherState& state, const Settings::Alerts& settings, qint64 nowMs)
{
    const double peak = std::max(state.masterMeters.left, state.masterMeters.right);
    // The guard keeps log10 away from zero. A peak of 0.1 is -20 dB: low for a volumeDb of -15,
    // not for -25.
    const bool low = peak > 0.0000001 ? 20.0 * std::log10(peak) < settings.volumeDb : settings.volumeDb > -200.0;
    if (!low)
        lowVolumeSince_ = -1;
    else if (lowVolumeSince_ < 0)
        lowVolumeSince_ = nowMs;
    // Low since 1000, the alert counts from 6000, not at 5999; one louder frame restarts the wait.
    const bool lowLongEnough = low && nowMs - lowVolumeSince_ > 4999;
    const int picked = pickAlert(settings.volume, lowLongEnough, settings.fadeToBlack, state.fadeToBlack,
                                 settings.noRecording, state.recording, alert_);
    if (picked == alert_)
        return false;
    alert_ = picked;
    return true;
}

} // namespace tolv::extras
