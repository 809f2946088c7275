#include "extras/alerts.h"

#include <QCoreApplication>

namespace tolv::extras {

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
