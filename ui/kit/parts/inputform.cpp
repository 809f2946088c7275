/*
 * Builds the pieces add-input forms share: a row of exclusive choice buttons, a dark note label, a
 * fixed-size push button and a form made of a note alone. The note form takes its label from the
 * same maker the other forms can call. What is made here becomes a child of the widget passed in,
 * so that widget deletes it.
 */
#include "ui/kit/parts/inputform.h"

#include <QButtonGroup>
#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tolv::ui {

namespace {

class NoteForm : public InputForm {
public:
    NoteForm(const QString& note, QWidget* parent)
        : InputForm(parent)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(6, 6, 10, 10);
        column->addWidget(makeNoteLabel(note, this));
        column->addStretch();
    }
    // A constant empty value means incomplete to the picker; this form also never emits changed.
    QString addInputValue() const override { return QString(); }
};

} // namespace

QButtonGroup* addSubChoice(QHBoxLayout* row, const QList<QString>& labels, QWidget* parent)
{
    auto* group = new QButtonGroup(parent);
    const QColor accent(0x71, 0x32, 0xf5);
    const QString style = QStringLiteral("QPushButton:checked { background: %1; color: white; border: 1px solid %2; }")
                              .arg(accent.name(QColor::HexRgb), accent.darker(120).name(QColor::HexRgb));
    for (int i = 0; i < labels.size(); ++i) {
        auto* button = new QPushButton(labels.at(i), parent);
        button->setCheckable(true);
        button->setStyleSheet(style);
        // The 12 is added after the floor: a natural width of 150 gives 176, one of 200 gives 212.
        button->setFixedSize(std::max(button->sizeHint().width(), 164) + 12, 30);
        // The id is the label's index, so the group's checkedId() answers the position in labels.
        group->addButton(button, i);
        row->addWidget(button);
    }
    row->addStretch();
    // With no labels there is no button 0, and the group stays without a checked button.
    if (QAbstractButton* first = group->button(0))
        first->setChecked(true);
    return group;
}

QLabel* makeNoteLabel(const QString& text, QWidget* parent)
{
    auto* note = new QLabel(text, parent);
    note->setFixedHeight(36);
    note->setContentsMargins(6, 0, 6, 0);
    note->setStyleSheet(QStringLiteral("background: #0e1114; color: #e8eaed;"));
    return note;
}

InputForm* makeNoteForm(const QString& note, QWidget* parent)
{
    return new NoteForm(note, parent);
}

void sizeFormButton(QPushButton* button, int minimum)
{
    // The size hint is read once, so the text must be set before this call; a longer text set
    // later does not widen the button.
    button->setFixedSize(std::max(button->sizeHint().width(), minimum), 30);
}

} // namespace tolv::ui

#include "moc_inputform.cpp"
