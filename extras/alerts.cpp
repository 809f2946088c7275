#include "extras/alerts.h"

#include <QCoreApplication>

namespace tolv::extras {

int pickAlert(bool volumeAlertOn, bool volumeLow, bool fadeAlertOn, bool fadeToBlackOn, bool recordingAlertOn,
              bool recording, int current)
{
    const bool active[] = {volumeAlertOn && volumeLow, fadeAlertOn && fadeToBlackOn, recordingAlertOn && !recording};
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

} // namespace tolv::extras
