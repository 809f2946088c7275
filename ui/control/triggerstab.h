#pragma once
// tolv::ui::TriggersTab: the input settings window's page "트리거" for one
// input. It lists the input's triggers (event, function, input, duration,
// delay, value, mix; the check box of the first column switches a trigger
// on and off) and edits them through TriggerAdd, TriggerEdit, TriggerRemove
// and TriggerMove; it rebuilds itself on the engine's inputsChanged, so the
// engine's input list stays the only record of the triggers. The edit fields
// change only through the operator, a row load or a function pick.
//
// The function picker and the catalogue (which fields a function uses, its
// summary as the hint) come through the kit's FunctionCatalogue; without
// one every field shows, the hint is empty and the function button picks
// nothing.
//
// tolv::ui::triggerInputLabel: the text of a trigger's Input, shared with
// the trigger overview.
//
// Threads: GUI thread only.

#include <QUuid>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;

namespace tolv {

class Engine;

namespace ui {

class FunctionCatalogue;

// "미리보기" for the empty text, "%1 %2" (number, title) for the number of
// an existing input, else "%1 입력" with the text itself.
QString triggerInputLabel(const Engine& engine, const QString& input);

class TriggersTab : public QWidget {
    Q_OBJECT

public:
    TriggersTab(Engine& engine, const QUuid& input, QWidget* parent, FunctionCatalogue* functions = nullptr);
    ~TriggersTab() override;

    // Rebuilds the input list and the table from the engine; the current row
    // and input entry stay selected, the edit fields keep what they hold.
    void refresh();
    // Shows the duration, value and time fields the function and the event
    // use, and the function's summary as the hint.
    void updateFields();
    void pickFunction();
    // Copies the stored trigger of that row into the edit fields.
    void loadRow(int row);
    // The trigger query of the edit fields.
    QString currentQuery() const;
    // The data text of the input list's current entry.
    QString inputKeyText() const;

private:
    void add();
    void edit();
    void remove();
    void move(int step);
    void checkChanged(QTableWidgetItem* item);
    void setFunction(const QString& name);
    void selectRow(int row);
    // Puts the text into the input list as one more entry (after the 301)
    // when no entry holds it, and selects it.
    void selectInput(const QString& input);
    QString inputText() const;

    Engine& engine_;
    QUuid key_;
    FunctionCatalogue* functions_;
    QString function_ = QStringLiteral("Fade");
    bool loading_ = false;

    QTableWidget* table_ = nullptr;
    QComboBox* event_ = nullptr;
    QPushButton* functionButton_ = nullptr;
    QComboBox* input_ = nullptr;
    QSpinBox* duration_ = nullptr;
    QSpinBox* delay_ = nullptr;
    QLabel* valueLabel_ = nullptr;
    QLineEdit* value_ = nullptr;
    QComboBox* mix_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    QSpinBox* time_ = nullptr;
    QLabel* hint_ = nullptr;
};

} // namespace ui
} // namespace tolv
