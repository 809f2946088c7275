#include "ui/youtube/callui.h"

#include "ui/theme/inputform.h"

#include <QCoreApplication>

namespace tolv::ui {

void callui::install(QWidget*, PanelContext&) {}

void callui::grab(const QString&, PanelContext&, QWidget*) {}

InputForm* callui::createForm(QWidget* parent)
{
    const QString name
        = QCoreApplication::translate("tolv::ui::callui", "%1 영상 통화").arg(QCoreApplication::applicationName());
    return makeNoteForm(QCoreApplication::translate("tolv::ui::callui", "%1: 준비 중").arg(name), parent);
}

} // namespace tolv::ui
