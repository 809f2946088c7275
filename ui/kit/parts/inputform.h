#pragma once
// tolv::ui::InputForm: the base of an add-input form, one page of the
// add-input picker (ui/inputs) that describes a new input of one type and
// answers its AddInput value. The picker keeps its forms by type, enables
// OK while the value is not empty (changed), accepts on activated and tells
// the form when it was accepted (onAccepted), so that a form can remember
// what was chosen. Forms never call the engine: the picker runs AddInput.
//
// It lives in the kit because forms of several window folders derive from
// it; they reach the picker through the kit's add-input parts
// (addinputparts.h), where each owner registers its forms by picker type.
//
// The parts every form shares: the sub-choice buttons, the note label at a
// form's top and the size of a form's push buttons; and the note-only form
// that stands in for a form not built yet.
//
// Threads: GUI thread only.

#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace tolv::ui {

class InputForm : public QWidget {
    Q_OBJECT

public:
    explicit InputForm(QWidget* parent)
        : QWidget(parent)
    {
    }

    // The AddInput value of what the form shows; empty while incomplete.
    virtual QString addInputValue() const = 0;
    // The picker was accepted with this form's value, just before it
    // closes and the input is added.
    virtual void onAccepted() { }
    // Puts a value (a path, a reference, a source id) into the form.
    virtual void setValue(const QString&) { }

signals:
    // The value may have changed.
    void changed();
    // The operator asked to accept (a double click).
    void activated();
};

// One checkable push button per label, in order, ids from 0, added to row
// and followed by a stretch; each at least 176 pixels wide (its natural
// width, at least 164, plus 12) and 30 high, checked in the accent colour
// #7132f5 with an outline darker by 120; button 0 checked. The group is
// owned by parent.
QButtonGroup* addSubChoice(QHBoxLayout* row, const QList<QString>& labels, QWidget* parent);

// The note at the top of a form: 36 high, margins 6, 0, 6, 0, light text
// on the dark list ground.
QLabel* makeNoteLabel(const QString& text, QWidget* parent);

// A form's push button: 30 high and its natural width, at least minimum.
void sizeFormButton(QPushButton* button, int minimum = 86);

// A form that shows only a note and answers no value, so the picker keeps
// OK disabled on its page: the least form of an input kind whose owner has
// not built its real form yet.
InputForm* makeNoteForm(const QString& note, QWidget* parent);

} // namespace tolv::ui
