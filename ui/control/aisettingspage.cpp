/*
 * Builds the page by handing itself and its translated title to the kit's layout function; the
 * text argument is ignored.
 */
#include "ui/control/aisettingspage.h"

#include "ui/theme/settingspages.h"

#include <QCoreApplication>

namespace tolv::ui {

AiSettingsPage::AiSettingsPage(const QString&, QWidget* parent)
    : QWidget(parent)
{
    layOutLaterPage(this, QCoreApplication::translate("tolv::ui::AiSettingsPage", "AI 연결"));
}

} // namespace tolv::ui
