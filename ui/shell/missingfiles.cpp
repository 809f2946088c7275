/*
 * Lets the operator resolve a preset's missing input files in a table, and asks the save question
 * used when a changed preset would be lost. Lookups write the new path into the caller's list
 * first and then call refresh(), so the table is only a picture of that list. A row number is also
 * the index into the list, so the list must keep its order while the dialog is open. The save
 * question is a free function that shares nothing with the dialog and answers with a number.
 */
#include "ui/shell/missingfiles.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tolv::ui {

// Only a reference to the list is kept, so the list must outlive the dialog.
MissingFilesDialog::MissingFilesDialog(QList<preset::MissingFile>& files, QWidget* parent)
    : QDialog(parent)
    , files_(files)
{
    setWindowTitle(tr("없는 파일"));
    resize(760, 360);

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(tr("프리셋의 일부 입력 파일을 찾을 수 없습니다. 파일을 찾아 지정하거나, 그대로 열면 해당 "
                                "입력은 오프라인 입력으로 추가됩니다."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    // The rows are made once, here. refresh() and locateRow() check against both this row count
    // and the list's size, so neither index can run past its end.
    table_ = new QTableWidget(int(files_.size()), 3, this);
    table_->setHorizontalHeaderLabels({tr("입력"), tr("파일"), tr("상태")});
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(table_, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* locate = buttons->addButton(tr("파일 찾기..."), QDialogButtonBox::ActionRole);
    QPushButton* folder = buttons->addButton(tr("폴더에서 모두 찾기..."), QDialogButtonBox::ActionRole);
    QPushButton* open = buttons->addButton(tr("열기"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("취소"), QDialogButtonBox::RejectRole);
    open->setDefault(true);
    // Return means "열기" even after one of the others was clicked.
    locate->setAutoDefault(false);
    folder->setAutoDefault(false);
    layout->addWidget(buttons);

    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { locateRow(row); });
    // currentRow() is -1 while no cell is current, and max() turns that into the first row. With
    // an empty table row 0 is then turned away by the check in locateRow().
    connect(locate, &QPushButton::clicked, this, [this] { locateRow(std::max(table_->currentRow(), 0)); });
    connect(folder, &QPushButton::clicked, this, &MissingFilesDialog::locateFolder);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Comes last because it fills the table built above.
    refresh();
}

void MissingFilesDialog::refresh()
{
    for (int row = 0; row < table_->rowCount() && row < files_.size(); ++row) {
        const preset::MissingFile& entry = files_.at(row);
        const bool found = !entry.found.isEmpty();
        const QColor colour = found ? QColor(92, 192, 92) : QColor(224, 80, 80);
        // The order of these texts is the order of the columns. The path shown is the located one
        // once there is one, else the stored one.
        const QString texts[] = {entry.title, QDir::toNativeSeparators(found ? entry.found : entry.file),
                                 found ? tr("찾음") : tr("없음")};
        for (int column = 0; column < 3; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            item->setForeground(colour);
            // The table takes ownership of the item and deletes the one it replaces, so repeated
            // refreshes do not pile up items.
            table_->setItem(row, column, item);
        }
    }
}

void MissingFilesDialog::locateRow(int row)
{
    if (row < 0 || row >= table_->rowCount() || row >= files_.size())
        return;
    // The name after the stored path's last separator, whichever computer
    // wrote it; the dialog opens in the stored folder only where this
    // computer has it.
    const QString stored = files_.at(row).file;
    const QString name = preset::storedFileName(stored);
    // Cutting the name off the end keeps the separator: "D:\clips\a.mp4" less the five characters
    // of "a.mp4" leaves "D:\clips\". A bare name leaves an empty folder.
    const QString folder = stored.left(stored.size() - name.size());
    const QString start = !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
    // The second filter lets the operator pick a file that goes by another name.
    const QString chosen = QFileDialog::getOpenFileName(this, tr("%1 찾기").arg(name), start,
                                                        tr("%1;;모든 파일 (*)").arg(name));
    if (chosen.isEmpty())
        return;
    // The choice is stored whatever the file is called; nothing compares it with the stored name.
    files_[row].found = QDir::cleanPath(chosen);
    // The other missing files may sit beside it.
    preset::locateInFolder(files_, QFileInfo(chosen).absolutePath());
    refresh();
}

void MissingFilesDialog::locateFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("파일이 있는 폴더"), QString(),
                                                             QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    // The number located only decides whether the operator is told that nothing matched.
    const int located = preset::locateInFolder(files_, folder);
    refresh();
    if (located == 0)
        QMessageBox::information(this, windowTitle(), tr("이 폴더에서 같은 이름의 파일을 찾지 못했습니다."),
                                 QMessageBox::Ok);
}

int askSaveChanges(QWidget* parent, const QString& presetPath)
{
    const QString name = presetPath.isEmpty() ? QObject::tr("새 프리셋") : QFileInfo(presetPath).fileName();
    // NoButton leaves the box with just the three buttons added below, which carry their own
    // texts.
    QMessageBox box(QMessageBox::Question, QObject::tr("프리셋"), QObject::tr("%1의 변경 내용을 저장할까요?").arg(name),
                    QMessageBox::NoButton, parent);
    QPushButton* save = box.addButton(QObject::tr("저장"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QObject::tr("저장 안 함"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QObject::tr("취소"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    // Escape and the window's close button then count as a click on cancel.
    box.setEscapeButton(cancel);
    box.exec();
    // The answer is read from the clicked button, because exec() gives no usable standard button
    // value for buttons added with their own text.
    if (box.clickedButton() == save)
        return 0;
    if (box.clickedButton() == discard)
        return 1;
    // Whatever is neither save nor discard counts as cancel, the answer that loses nothing.
    return 2;
}

} // namespace tolv::ui

#include "moc_missingfiles.cpp"
