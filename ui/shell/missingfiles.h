#pragma once
// Two small pieces of the preset flows. tolv::ui::MissingFilesDialog is
// shown while a preset opens from the operator's windows and some of its
// image and video inputs name files that do not exist: the operator points
// to each file, or to a folder that holds them, then opens the preset
// ("열기": the inputs still missing come in offline) or cancels the open.
// It edits the caller's list in place, so what it located stays there even
// when it was cancelled. tolv::ui::askSaveChanges asks whether a changed
// production is saved before it is replaced or closed.
//
// Both are modal and use the application's theme without styling of their
// own. File and folder choices are Qt's own dialogs.
//
// Threads: GUI thread only.

#include "engine/preset/presetfiles.h"

#include <QDialog>

class QTableWidget;

namespace tolv::ui {

class MissingFilesDialog : public QDialog {
    Q_OBJECT

public:
    MissingFilesDialog(QList<preset::MissingFile>& files, QWidget* parent = nullptr);

    // Rewrites every row from the list.
    void refresh();
    // Asks for the file of that row; the folder it is in is searched for
    // the other missing files too.
    void locateRow(int row);
    // Asks for a folder and looks every missing file up in it.
    void locateFolder();

    QTableWidget* table() const { return table_; }

private:
    QList<preset::MissingFile>& files_;
    QTableWidget* table_ = nullptr;
};

// "%1의 변경 내용을 저장할까요?" with the preset's file name ("새 프리셋" for
// an empty path): 0 save, 1 don't save, 2 cancel (also Escape and closing).
int askSaveChanges(QWidget* parent, const QString& presetPath);

} // namespace tolv::ui
