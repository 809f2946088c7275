#include "ui/theme/dialog.h"

namespace tolv::ui {

Dialog::Dialog(PanelContext& context, QWidget* parent)
    : QDialog(parent)
    , context_(context)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

} // namespace tolv::ui

#include "moc_dialog.cpp"
