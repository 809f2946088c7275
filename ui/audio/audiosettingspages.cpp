#include "ui/audio/audiosettingspages.h"

#include "ui/theme/settingspages.h"

#include <QBoxLayout>
#include <QCoreApplication>

namespace tolv::ui {

AudioSettingsPage::AudioSettingsPage(QWidget* parent)
    : QWidget(parent)
{
    layOutLaterPage(this, QCoreApplication::translate("tolv::ui::AudioSettingsPage", "오디오"));
}

void AudioSettingsPage::addGroup(QWidget* group)
{
    // Above the stretch that ends the page.
    auto* box = static_cast<QBoxLayout*>(layout());
    box->insertWidget(box->count() - 1, group);
}

AudioOutputsPage::AudioOutputsPage(QWidget* parent)
    : QWidget(parent)
{
    layOutLaterPage(this, QCoreApplication::translate("tolv::ui::AudioOutputsPage", "오디오 출력"));
}

} // namespace tolv::ui
