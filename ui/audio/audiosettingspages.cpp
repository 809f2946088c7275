#include "ui/audio/audiosettingspages.h"

#include "ui/theme/settingspages.h"

#include <QCoreApplication>

namespace tolv::ui {

AudioSettingsPage::AudioSettingsPage(QWidget* parent)
    : QWidget(parent)
{
    layOutLaterPage(this, QCoreApplication::translate("tolv::ui::AudioSettingsPage", "오디오"));
}

AudioOutputsPage::AudioOutputsPage(QWidget* parent)
    : QWidget(parent)
{
    layOutLaterPage(this, QCoreApplication::translate("tolv::ui::AudioOutputsPage", "오디오 출력"));
}

} // namespace tolv::ui
