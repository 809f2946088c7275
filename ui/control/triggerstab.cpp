/*
 * Edits the trigger list of one input, found by its key in the engine. The table mirrors the
 * engine's list, with table row equal to list index; the fields below it hold a draft that
 * currentQuery turns into text for the add and edit commands. Buttons and check boxes send their
 * changes through callFunction, and refresh redraws the table when the engine signals
 * inputsChanged. loading_ is set while refresh writes to the table, so that those writes are not
 * handled as the operator's own.
 */
#include "ui/control/triggerstab.h"

#include "control/controldefs.h"
#include "engine/engine.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/windowservices.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

// The input list's numbered entries, after "미리보기".
constexpr int kInputNumbers = 300;
// One more than the numbers, for the preview entry at index 0: 301 entries, at indexes 0 to 300.
// selectInput treats whatever lies beyond as a temporary extra.
constexpr int kListedInputs = kInputNumbers + 1;

QSpinBox* numberBox(int maximum, int width, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(0, maximum);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setFixedWidth(width);
    return box;
}

// Sets a cell's text, making the item the first time, so that a rebuild
// never deletes an item whose change is being handled.
QTableWidgetItem* setCell(QTableWidget* table, int row, int column, const QString& text)
{
    QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table->setItem(row, column, item);
    }
    item->setText(text);
    return item;
}

} // namespace

// Turns a trigger's input text into a label. Empty means the preview, and a number with an input
// at that position gives the number and that input's title. Everything else, be it a number with
// no input behind it, a key or a title, is shown as written with the word for input after it.
QString triggerInputLabel(const Engine& engine, const QString& input)
{
    if (input.isEmpty())
        return QObject::tr("미리보기");
    bool number = false;
    const int n = input.toInt(&number, 10);
    if (number) {
        if (const InputItem* item = engine.inputAt(n))
            return QStringLiteral("%1 %2").arg(n).arg(item->title);
    }
    return QObject::tr("%1 입력").arg(input);
}

TriggersTab::TriggersTab(Engine& engine, const QUuid& input, QWidget* parent, FunctionCatalogue* functions)
    : QWidget(parent)
    , engine_(engine)
    , key_(input)
    , functions_(functions)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 8, 8);
    grid->setHorizontalSpacing(4);

    table_ = new QTableWidget(0, 7, this);
    table_->setObjectName(QStringLiteral("triggers"));
    table_->setHorizontalHeaderLabels({tr("트리거"), tr("기능"), tr("입력"), tr("시간"), tr("지연"), tr("값"), tr("믹스")});
    const int widths[] = {212, 150, 180, 60, 60, 150, 60};
    for (int c = 0; c < 7; ++c)
        table_->setColumnWidth(c, widths[c]);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->setVisible(false);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setMinimumHeight(120);
    grid->addWidget(table_, 0, 0, 1, 6);

    auto* up = new QPushButton(QStringLiteral("▲"), this);
    up->setObjectName(QStringLiteral("up"));
    up->setToolTip(tr("위로"));
    auto* down = new QPushButton(QStringLiteral("▼"), this);
    down->setObjectName(QStringLiteral("down"));
    down->setToolTip(tr("아래로"));
    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    for (QPushButton* button : {up, down}) {
        button->setFixedSize(26, 24);
        arrows->addWidget(button);
    }
    arrows->addStretch();
    grid->addLayout(arrows, 0, 6);

    event_ = new QComboBox(this);
    event_->setObjectName(QStringLiteral("event"));
    event_->setFixedWidth(212);
    for (const QString& name : triggers::events())
        event_->addItem(name, name);
    functionButton_ = new QPushButton(this);
    functionButton_->setObjectName(QStringLiteral("function"));
    functionButton_->setFixedWidth(136);
    functionButton_->setStyleSheet(QStringLiteral("text-align: left; padding-left: 6px;"));
    input_ = new QComboBox(this);
    input_->setObjectName(QStringLiteral("input"));
    input_->setFixedWidth(176);
    duration_ = numberBox(600000, 58, this);
    duration_->setObjectName(QStringLiteral("duration"));
    duration_->setValue(500);
    delay_ = numberBox(30000, 54, this);
    delay_->setObjectName(QStringLiteral("delay"));
    delay_->setToolTip(tr("지연 (ms, 최대 30000)"));
    auto* fields = new QHBoxLayout;
    fields->addWidget(event_);
    fields->addWidget(functionButton_);
    fields->addWidget(input_);
    fields->addWidget(duration_);
    fields->addWidget(delay_);
    fields->addStretch();
    grid->addLayout(fields, 1, 0, 1, 6);

    valueLabel_ = new QLabel(tr("값"), this);
    value_ = new QLineEdit(this);
    value_->setObjectName(QStringLiteral("value"));
    value_->setFixedWidth(176);
    mix_ = new QComboBox(this);
    mix_->setObjectName(QStringLiteral("mix"));
    mix_->setFixedWidth(176);
    for (int m = 1; m <= 16; ++m)
        mix_->addItem(QString::number(m), m);
    mix_->setToolTip(tr("1 = 주 출력. Mix 입력(2~16)은 아직 지원하지 않습니다."));
    timeLabel_ = new QLabel(tr("시간 (ms)"), this);
    time_ = numberBox(86400000, 100, this);
    time_->setObjectName(QStringLiteral("time"));
    auto* pairs = new QHBoxLayout;
    const auto pair = [&](QLabel* label, QWidget* field) {
        auto* column = new QVBoxLayout;
        column->addWidget(label);
        column->addWidget(field);
        pairs->addLayout(column);
    };
    pair(valueLabel_, value_);
    pair(new QLabel(tr("믹스"), this), mix_);
    pair(timeLabel_, time_);
    pairs->addStretch();
    grid->addLayout(pairs, 2, 0, 1, 6);

    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("hint"));
    hint_->setWordWrap(true);
    hint_->setStyleSheet(QStringLiteral("color: #6b7380;"));
    grid->addWidget(hint_, 3, 0, 1, 6);

    auto* addButton = new QPushButton(tr("추가"), this);
    addButton->setObjectName(QStringLiteral("add"));
    auto* editButton = new QPushButton(tr("편집"), this);
    editButton->setObjectName(QStringLiteral("edit"));
    auto* removeButton = new QPushButton(tr("삭제"), this);
    removeButton->setObjectName(QStringLiteral("remove"));
    auto* actions = new QVBoxLayout;
    for (QPushButton* button : {addButton, editButton, removeButton}) {
        button->setFixedSize(58, 28);
        actions->addWidget(button, 0, Qt::AlignRight | Qt::AlignTop);
    }
    actions->addStretch();
    grid->addLayout(actions, 1, 6, 3, 1, Qt::AlignRight | Qt::AlignTop);

    setFunction(function_);

    connect(&engine_, &Engine::inputsChanged, this, &TriggersTab::refresh);
    connect(event_, &QComboBox::currentIndexChanged, this, &TriggersTab::updateFields);
    // refresh moves the current cell too; without the loading_ test that would overwrite a
    // half-finished draft with the stored trigger.
    connect(table_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!loading_)
            loadRow(row);
    });
    connect(table_, &QTableWidget::itemChanged, this, &TriggersTab::checkChanged);
    connect(functionButton_, &QPushButton::clicked, this, &TriggersTab::pickFunction);
    connect(addButton, &QPushButton::clicked, this, &TriggersTab::add);
    connect(editButton, &QPushButton::clicked, this, &TriggersTab::edit);
    connect(removeButton, &QPushButton::clicked, this, &TriggersTab::remove);
    connect(up, &QPushButton::clicked, this, [this] { move(-1); });
    connect(down, &QPushButton::clicked, this, [this] { move(1); });

    refresh();
    updateFields();
}

TriggersTab::~TriggersTab() = default;

// Rebuilds the input choices and the table from the engine while keeping the current row number
// and the chosen input. If the engine has no input for the key, the tab stays as it was. The row
// is kept by position and not by trigger, which is why move selects the new position itself
// afterwards.
void TriggersTab::refresh()
{
    const InputItem* item = engine_.input(key_);
    if (!item)
        return;
    loading_ = true;
    const int row = table_->currentRow();
    const QString input = inputKeyText();

    {
        const QSignalBlocker blocker(input_);
        input_->clear();
        input_->addItem(triggerInputLabel(engine_, QString()), QString());
        for (int n = 1; n <= kInputNumbers; ++n) {
            const QString number = QString::number(n);
            input_->addItem(triggerInputLabel(engine_, number), number);
        }
        selectInput(input);
    }

    const QList<InputTrigger>& list = item->triggers;
    table_->setRowCount(int(list.size()));
    for (int r = 0; r < list.size(); ++r) {
        const InputTrigger& t = list.at(r);
        const QString event
            = triggers::hasTime(t.event) ? tr("%1 (%2 ms)").arg(t.event, QString::number(t.time)) : t.event;
        QTableWidgetItem* first = setCell(table_, r, 0, event);
        first->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        first->setCheckState(t.enabled ? Qt::Checked : Qt::Unchecked);
        first->setToolTip(triggers::supported(t.event)
                              ? QString()
                              : tr("이 이벤트는 해당 기능(타이틀 카운트다운·영상 통화·Zoom·리플레이)이 생기면 동작합니다."));
        setCell(table_, r, 1, t.function);
        setCell(table_, r, 2, triggerInputLabel(engine_, t.input));
        setCell(table_, r, 3, QString::number(t.duration));
        setCell(table_, r, 4, QString::number(t.delay));
        setCell(table_, r, 5, t.value);
        setCell(table_, r, 6, QString::number(t.mix));
    }
    // Done before loading_ is cleared, so the draft fields are not reloaded. If the list shrank
    // past the old row, say row 4 in a list of 3, nothing is selected here.
    if (row >= 0 && row < table_->rowCount())
        table_->setCurrentCell(row, 0);
    loading_ = false;
}

// Shows only the fields that the function and event use. Without a catalogue, or when its lookup
// fails, duration and value both stay visible. Hiding does not clear: currentQuery still sends the
// contents of a hidden duration or value field, while a time is sent only for events that have one
// and is 0 for the others.
void TriggersTab::updateFields()
{
    QString params;
    const bool known = functions_ && functions_->parameters(function_, &params);
    duration_->setVisible(!known || params.contains(QLatin1String("Duration")));
    const bool value = !known || params.contains(QLatin1String("Value"));
    valueLabel_->setVisible(value);
    value_->setVisible(value);
    const bool time = triggers::hasTime(event_->currentData().toString());
    timeLabel_->setVisible(time);
    time_->setVisible(time);
    hint_->setText(functions_ ? functions_->summaryOf(function_) : QString());
}

// Changes the draft only; the engine gets the function with the next add or edit. With no
// catalogue, a pick that returns false or an empty name, the draft is left alone.
void TriggersTab::pickFunction()
{
    QString chosen;
    if (!functions_ || !functions_->pick(function_, this, &chosen) || chosen.isEmpty())
        return;
    setFunction(chosen);
    updateFields();
}

// Copies a stored trigger into the draft fields. Row -1, meaning no current row, and rows past the
// list are ignored.
void TriggersTab::loadRow(int row)
{
    const InputItem* item = engine_.input(key_);
    if (!item || row < 0 || row >= item->triggers.size())
        return;
    const InputTrigger& t = item->triggers.at(row);
    // findData gives -1 for an event not in the list, which max turns into the first entry; a mix
    // outside 1 to 16 likewise shows as 1. Changing the index can already run updateFields while
    // function_ is still the old one, hence the call at the end.
    event_->setCurrentIndex(std::max(0, event_->findData(t.event)));
    selectInput(t.input);
    mix_->setCurrentIndex(std::max(0, mix_->findData(t.mix)));
    setFunction(t.function);
    duration_->setValue(t.duration);
    delay_->setValue(t.delay);
    time_->setValue(t.time);
    value_->setText(t.value);
    updateFields();
}

QString TriggersTab::currentQuery() const
{
    InputTrigger t;
    t.event = event_->currentData().toString();
    t.function = function_;
    t.input = inputKeyText();
    t.duration = duration_->value();
    t.delay = delay_->value();
    t.value = value_->text();
    t.mix = mix_->currentData().toInt();
    t.time = triggers::hasTime(t.event) ? time_->value() : 0;
    const InputItem* item = engine_.input(key_);
    const int row = table_->currentRow();
    // The form has no enabled field, so the flag comes from the selected row's stored trigger;
    // otherwise editing a switched-off trigger would turn it on. With no valid row it is true.
    t.enabled = item && row >= 0 && row < item->triggers.size() ? item->triggers.at(row).enabled : true;
    return triggers::toQuery(t);
}

// The input the draft trigger acts on, read from the item data and not from the label, so it is
// empty for the preview. inputText is the other one: the input that owns the list.
QString TriggersTab::inputKeyText() const
{
    return input_->currentData().toString();
}

void TriggersTab::add()
{
    const FunctionResult result = callFunction(engine_, QStringLiteral("TriggerAdd"), inputText(), currentQuery());
    if (result.ok) {
        // Takes the last table row as the new trigger, which needs refresh to have run during
        // callFunction. loadRow is called explicitly because selecting a cell that is already
        // current emits no signal.
        selectRow(table_->rowCount() - 1);
        loadRow(table_->currentRow());
    } else {
        hint_->setText(result.message);
    }
}

void TriggersTab::edit()
{
    const int row = table_->currentRow();
    if (row < 0)
        return;
    // The argument is the row, a bar and the query, as in 2|query. The query goes in last so that
    // percent signs in it are not read as arg placeholders.
    const FunctionResult result = callFunction(engine_, QStringLiteral("TriggerEdit"), inputText(),
                                               QStringLiteral("%1|%2").arg(row).arg(currentQuery()));
    if (!result.ok)
        hint_->setText(result.message);
    selectRow(row);
}

void TriggersTab::remove()
{
    const int row = table_->currentRow();
    if (row >= 0)
        callFunction(engine_, QStringLiteral("TriggerRemove"), inputText(), QString::number(row));
}

// step is -1 for up and 1 for down, so moving row 2 up sends 2,-1 and then selects row 1.
// Following the trigger lets repeated clicks keep moving the same one.
void TriggersTab::move(int step)
{
    const int row = table_->currentRow();
    if (row < 0)
        return;
    const FunctionResult result = callFunction(engine_, QStringLiteral("TriggerMove"), inputText(),
                                               QStringLiteral("%1,%2").arg(row).arg(step));
    if (result.ok)
        selectRow(row + step);
}

// Sends a check box change to the engine. It starts from a copy of the stored trigger and not from
// the draft, so ticking a box does not save unfinished field changes. Only column 0 has a check
// box, and changes made by refresh are skipped, as they would otherwise be sent back as edits.
void TriggersTab::checkChanged(QTableWidgetItem* cell)
{
    if (loading_ || cell->column() != 0)
        return;
    const InputItem* item = engine_.input(key_);
    const int row = cell->row();
    if (!item || row >= item->triggers.size())
        return;
    InputTrigger t = item->triggers.at(row);
    t.enabled = cell->checkState() == Qt::Checked;
    callFunction(engine_, QStringLiteral("TriggerEdit"), inputText(),
                 QStringLiteral("%1|%2").arg(row).arg(triggers::toQuery(t)));
}

void TriggersTab::setFunction(const QString& name)
{
    function_ = name;
    functionButton_->setText(name + QStringLiteral("  ▾"));
}

void TriggersTab::selectRow(int row)
{
    if (row >= 0 && row < table_->rowCount())
        table_->setCurrentCell(row, 0);
}

// Selects by item data, in a list where number n sits at index n. An extra entry from an earlier
// call is removed first, so they do not pile up: choosing a title adds it at index 301, and
// choosing 5 next removes it and lands on index 5.
void TriggersTab::selectInput(const QString& input)
{
    while (input_->count() > kListedInputs)
        input_->removeItem(input_->count() - 1);
    int index = input_->findData(input);
    if (index < 0 && !input.isEmpty()) {
        // A key, a title or a number past the list (set through the APIs)
        // stays the trigger's input unless the operator picks another.
        input_->addItem(triggerInputLabel(engine_, input), input);
        index = input_->count() - 1;
    }
    input_->setCurrentIndex(std::max(0, index));
}

// Names the tab's own input in the commands. A key, unlike a list position, still means the same
// input after the list is reordered.
QString TriggersTab::inputText() const
{
    return key_.toString(QUuid::WithoutBraces);
}

} // namespace tolv::ui

#include "moc_triggerstab.cpp"
