/*
 * Asks what to do with an unlisted new item and maps the pressed button to a LeaveAnswer, on which
 * settleDraft then acts.
 */
#include "ui/news/editors/leavequestion.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace tolv::ui {

LeaveAnswer askLeave(QWidget* parent, const QString& title, const QString& text)
{
    // A free function has no tr of its own, so the lambda supplies the fixed translation context
    // for the button texts.
    const auto tr = [](const char* source) { return QCoreApplication::translate("tolv::ui::LeaveQuestion", source); };
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton* add = box.addButton(tr("목록에 넣기"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(tr("버리기"), QMessageBox::DestructiveRole);
    box.addButton(tr("취소"), QMessageBox::RejectRole);
    box.exec();
    if (box.clickedButton() == add)
        return LeaveAnswer::AddToList;
    if (box.clickedButton() == discard)
        return LeaveAnswer::Discard;
    return LeaveAnswer::Cancel;
}

} // namespace tolv::ui
