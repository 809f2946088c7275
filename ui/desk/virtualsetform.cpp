#include "ui/desk/virtualsetform.h"

#include "ui/theme/inputform.h"

#include <QCoreApplication>

namespace tolv::ui {

InputForm* createVirtualSetForm(QWidget* parent)
{
    return makeNoteForm(QCoreApplication::translate("tolv::ui::VirtualSetForm", "가상 세트: 준비 중"), parent);
}

} // namespace tolv::ui
