/*
 * Fills a ReplayAsk with Qt's own modal dialogs, where a call returns only once the operator has
 * answered. The functions capture nothing, so the set can be copied and kept beyond this call.
 */
#include "ui/replay/replayask.h"

#include <QFileDialog>
#include <QMessageBox>

namespace tolv::replay {

ReplayAsk platformAsk()
{
    ReplayAsk ask;
    ask.folder = [](QWidget* parent, const QString& title, const QString& start) {
        return QFileDialog::getExistingDirectory(parent, title, start, QFileDialog::ShowDirsOnly);
    };
    ask.openFile = [](QWidget* parent, const QString& title, const QString& start, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, title, start, filter);
    };
    ask.saveFile = [](QWidget* parent, const QString& title, const QString& start, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, title, start, filter);
    };
    ask.question = [](QWidget* parent, const QString& title, const QString& text) {
        // No is the default button, so pressing Enter at once does not confirm, and a result other
        // than Yes counts as no.
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    };
    ask.warning = [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox::warning(parent, title, text);
    };
    return ask;
}

} // namespace tolv::replay
