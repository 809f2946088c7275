#include "ui/outputs/outputsettingspages.h"

#include "ui/theme/settingspages.h"

#include <QCoreApplication>
#include <QDialog>

namespace tolv::ui {

OutputsSettingsPage::OutputsSettingsPage(Engine&, QDialog* window)
    : QWidget(window)
{
    layOutLaterPage(this, QCoreApplication::translate("tolv::ui::OutputsSettingsPage", "출력 / NDI / OMT / SRT"));
}

ExternalSettingsPage::ExternalSettingsPage(Engine&, QDialog* window)
    : QWidget(window)
{
    layOutLaterPage(this, QCoreApplication::translate("tolv::ui::ExternalSettingsPage", "외부 출력"));
}

} // namespace tolv::ui
