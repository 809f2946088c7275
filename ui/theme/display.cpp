#include "ui/theme/display.h"

#include <QGuiApplication>

namespace tolv::ui {

bool hasDisplay()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace tolv::ui
