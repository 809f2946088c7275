/*
 * Supplies a row of mutually exclusive push buttons for forms that offer variants, and a form
 * factory that answers null for any type.
 */
#include "ui/inputs/inputform.h"

#include <QButtonGroup>
#include <QColor>
#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>

namespace tolv::ui {

InputForm* createInputForm(int, QWidget*)
{
    return nullptr;
}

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
        // The size is fixed, so spare row width goes to the stretch: a label hinting 120 gets 164
        // + 12 = 176, one hinting 200 gets 212.
        button->setFixedSize(std::max(button->sizeHint().width(), 164) + 12, 30);
        group->addButton(button, i);
        row->addWidget(button);
    }
    row->addStretch();
    // An empty label list leaves no button 0, so the group returns without a checked button.
    if (QAbstractButton* first = group->button(0))
        first->setChecked(true);
    return group;
}

} // namespace tolv::ui

#include "moc_inputform.cpp"
