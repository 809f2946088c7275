#include "ui/youtube/remoteui.h"

#include "ui/theme/inputform.h"

#include <QCoreApplication>

namespace tolv::ui {

InputForm* remoteui::createForm(QWidget* parent, int kind)
{
    const char* names[] = {"%1 모바일 카메라", "%1 PC 캡처", "%1 모바일 캡처"};
    const QString name = QCoreApplication::translate("tolv::ui::remoteui", names[kind == 1 ? 1 : kind == 2 ? 2 : 0])
                             .arg(QCoreApplication::applicationName());
    return makeNoteForm(QCoreApplication::translate("tolv::ui::remoteui", "%1: 준비 중").arg(name), parent);
}

} // namespace tolv::ui
