/*
 * Fills both pages through layOutLaterPage; each title is translated in its own class's context,
 * so a renamed context loses its translation.
 */
#include "ui/youtube/callsettingspages.h"

#include "ui/theme/settingspages.h"

#include <QCoreApplication>

namespace tolv::ui {

CallSettingsPage::CallSettingsPage(QWidget* parent)
    : QWidget(parent)
{
    layOutLaterPage(this, QCoreApplication::translate("tolv::ui::CallSettingsPage", "영상 통화"));
}

DevicesSettingsPage::DevicesSettingsPage(QWidget* parent)
    : QWidget(parent)
{
    layOutLaterPage(this, QCoreApplication::translate("tolv::ui::DevicesSettingsPage", "내 기기"));
}

} // namespace tolv::ui
