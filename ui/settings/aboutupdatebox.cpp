#include "ui/settings/aboutupdatebox.h"

#include "engine/settings/settings.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace tolv::update {

AboutUpdateBox::AboutUpdateBox(QWidget* parent)
    : QWidget(parent)
    , checkOnStartup_(new QCheckBox(tr("시작할 때 업데이트 확인"), this))
{
    checkOnStartup_->setObjectName(QStringLiteral("checkOnStartup"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(checkOnStartup_);
}

void AboutUpdateBox::load(const Settings& settings)
{
    checkOnStartup_->setChecked(settings.update.checkOnStartup);
}

void AboutUpdateBox::apply(Settings& settings) const
{
    settings.update.checkOnStartup = checkOnStartup_->isChecked();
}

} // namespace tolv::update

#include "moc_aboutupdatebox.cpp"
