#include "ui/kit/dialog.h"

#include <QDialogButtonBox>
#include <QPushButton>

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

QDialogButtonBox* okCancelButtons(QDialog* dialog)
{
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QPushButton* ok = box->button(QDialogButtonBox::Ok);
    QPushButton* cancel = box->button(QDialogButtonBox::Cancel);
    ok->setText(QObject::tr("확인"));
    cancel->setText(QObject::tr("취소"));
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

} // namespace tolv::ui

#include "moc_dialog.cpp"
