#pragma once
// tolv::ui::InputForm: the base of an add-input form, one page of the
// add-input picker that describes a new input of one type and answers its
// AddInput value. The picker keeps its forms by type, enables OK while the
// value is not empty (changed), accepts on activated and tells the form
// when it was accepted (onAccepted), so that a form can remember what was
// chosen.
//
// createInputForm makes the form of a picker type; in its least form until
// the forms are built it makes none, so the picker shows its placeholder
// page for those types. addSubChoice is real.
//
// Threads: GUI thread only.

#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;

namespace tolv::ui {

class InputForm : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // The AddInput value of what the form shows; empty while incomplete.
    virtual QString addInputValue() const = 0;
    // The picker was accepted with this form's value.
    virtual void onAccepted() { }
    // Puts a value (a path, a reference) into the form.
    virtual void setValue(const QString&) { }

signals:
    // The value may have changed.
    void changed();
    // The operator asked to accept (a double click).
    void activated();
};

// The form of a picker type (tolv::ui::InputSelectDialog::Type) under
// parent; null for the types whose pages the picker builds itself and, for
// now, for every other type.
InputForm* createInputForm(int type, QWidget* parent);

// One checkable push button per label, in order, ids from 0, added to row
// and followed by a stretch; each at least 176 pixels wide (its natural
// width, at least 164, plus 12) and 30 high, checked in the accent colour
// #7132f5 with an outline darker by 120; button 0 checked. The group is
// owned by parent.
QButtonGroup* addSubChoice(QHBoxLayout* row, const QList<QString>& labels, QWidget* parent);

} // namespace tolv::ui
