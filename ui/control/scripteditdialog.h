#pragma once
// tolv::ui::ScriptEditDialog ("스크립트 편집"): edits one script: its name,
// local flag, language and code. Save checks the script with the runner's
// syntax check (a failing line is marked) and stores it all the same; a
// name that is empty, "Dynamic" or borne by another script of the list is
// refused, also when it is typed after the last save. Import and export
// read and write the code as a text file.
//
// Threads: GUI thread only.

#include "engine/model/scriptdef.h"
#include "ui/control/controlfileask.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tolv {

namespace control {
struct ScriptApi;
}

namespace ui {

class ScriptEditDialog : public QDialog {
    Q_OBJECT

public:
    // otherNames: the names of the list's other scripts, which this one may
    // not take; api: the runner's, for the check of line scripts.
    ScriptEditDialog(const ScriptDef& script, QWidget* parent, const QStringList& otherNames = {},
                     const control::ScriptApi* api = nullptr);

    ScriptDef result() const;
    // What closing stores after a save: result(), except that a name
    // changed since to one save would refuse gives way to the name last
    // saved, so no stored script is nameless, "Dynamic" or a second of
    // one name.
    ScriptDef closingResult() const;
    // Checks and marks the script saved; false when the check failed or the
    // name was refused (then not saved).
    bool save();
    bool saved() const { return !savedName_.isEmpty(); }
    void setFileAsk(ControlFileAsk ask) { fileAsk_ = std::move(ask); }

private:
    // Why save refuses name, empty when it does not.
    QString nameRefusal(const QString& name) const;
    void refuse(const QString& text);
    void importCode();
    void exportCode();

    const control::ScriptApi* api_;
    QStringList otherNames_;
    QLineEdit* name_;
    QCheckBox* local_;
    QComboBox* language_;
    QPlainTextEdit* code_;
    QLabel* status_;
    QString savedName_; // the name of the last save; empty before one
    ControlFileAsk fileAsk_ = ControlFileAsk::dialogs();
};

} // namespace ui
} // namespace tolv
