#include "ui/youtube/commentui.h"

#include "ui/theme/inputform.h"

#include <QCoreApplication>

namespace tolv::ui {

InputForm* commentui::createForm(QWidget* parent)
{
    return makeNoteForm(QCoreApplication::translate("tolv::ui::commentui", "댓글: 준비 중"), parent);
}

} // namespace tolv::ui
