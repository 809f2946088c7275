#include "ui/theme/dialog.h"

namespace tolv::ui {

Dialog::Dialog(PanelContext& context, QWidget* parent)
    : QDialog(parent)
    , context_(context)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

QWidget* showOnce(QPointer<QWidget>& guard, const std::function<QWidget*()>& make)
{
    if (!guard) {
        QWidget* made = make();
        if (!made)
            return nullptr;
        made->setAttribute(Qt::WA_DeleteOnClose);
        guard = made;
    }
    guard->show();
    guard->raise();
    return guard;
}

} // namespace tolv::ui

#include "moc_dialog.cpp"
