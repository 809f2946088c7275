// The activator dialog and the activators page of the control settings
// pages (controlui.h).
#include "ui/control/activatordialog.h"
#include "control/backends/devicebackends.h"
#include "control/controldefs.h"
#include "control/controlhub.h"
#include "control/devices/midi.h"
#include "engine/engine.h"
#include "platform/files.h"
#include "ui/control/controlui.h"
#include "ui/kit/dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

// An activator file bigger than this is no activator file.
constexpr qint64 kMaxActivatorFileBytes = 8 * 1024 * 1024;

// The free functions here have no tr() of their own. The fixed context also keeps the dialog's
// texts in the same translation group as the settings page.
QString translate(const char* text)
{
    return QCoreApplication::translate("tolv::ui::ControlSettingsPages", text);
}

// Gives an empty list when there is no hub, so the dialog and the device picker still open, just
// without present devices to offer.
QStringList presentOutputs()
{
    if (control::ControlHub* hub = control::ControlHub::instance())
        return hub->midiBackend().outputNames();
    return {};
}

// Searches by item data, not by visible text. A value that is not in the box selects the first
// entry, and result() would then return that entry's value in place of the unknown one.
void selectValue(QComboBox* box, const QString& value)
{
    const int index = box->findData(value);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

// The title is inserted last, so a percent sign followed by a digit in it is not treated as a
// placeholder.
QString inputLabel(const Engine& engine, const InputItem& item)
{
    return QStringLiteral("%1 %2").arg(engine.numberOf(item.key)).arg(item.title);
}

// The combo box data and the lookups must use this same brace-free form, because findData()
// compares the text, not the UUID.
QString idText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

} // namespace

// --- dialog -------------------------------------------------------------------

ActivatorDialog::ActivatorDialog(const ActivatorDef& rule, Engine& engine, const QList<QString>& devices,
                                 QWidget* parent)
    : QDialog(parent)
    , engine_(engine)
    , rule_(rule)
{
    // rule_ keeps a full copy of the incoming rule. result() starts from it, so a value with no
    // widget in this form passes through an edit unchanged.
    setObjectName(QStringLiteral("activatorDialog"));
    setWindowTitle(translate("액티베이터 편집"));
    auto* form = new QFormLayout(this);

    auto* controlRow = new QHBoxLayout;
    control_ = new QComboBox;
    control_->setObjectName(QStringLiteral("control"));
    // The names double as label and stored value and stay untranslated, because
    // refreshActivators() and findActivator() compare against these exact strings.
    for (const char* kind : {"Note", "ControlChange"})
        control_->addItem(QLatin1String(kind), QLatin1String(kind));
    auto* find = new QPushButton(translate("찾기..."));
    find->setObjectName(QStringLiteral("learn"));
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("status"));
    controlRow->addWidget(control_);
    controlRow->addWidget(find);
    controlRow->addWidget(status_, 1);
    form->addRow(translate("컨트롤:"), controlRow);
    connect(find, &QPushButton::clicked, this, &ActivatorDialog::learn);

    channel_ = new QSpinBox;
    channel_->setObjectName(QStringLiteral("channel"));
    // MIDI channels are counted from 1 here. A spin box clamps, so a rule with channel 0 would
    // show and return 1.
    channel_->setRange(1, 16);
    form->addRow(translate("채널:"), channel_);

    auto* notes = new QHBoxLayout;
    noteFrom_ = new QSpinBox;
    noteFrom_->setObjectName(QStringLiteral("noteFrom"));
    // MIDI note and controller numbers are 7-bit values, hence 0 to 127. Both kinds of control use
    // these two fields.
    noteFrom_->setRange(0, 127);
    noteTo_ = new QSpinBox;
    noteTo_->setObjectName(QStringLiteral("noteTo"));
    noteTo_->setRange(0, 127);
    notes->addWidget(noteFrom_);
    notes->addWidget(new QLabel(translate("~")));
    notes->addWidget(noteTo_);
    notes->addStretch();
    form->addRow(translate("노트:"), notes);

    event_ = new QComboBox;
    event_->setObjectName(QStringLiteral("event"));
    for (const QString& name : activators::events())
        event_->addItem(name, name);
    form->addRow(translate("이벤트:"), event_);

    input_ = new QComboBox;
    input_->setObjectName(QStringLiteral("input"));
    input_->addItem(translate("(없음)"), QString());
    // Each entry stores the input's key and not its number, so the choice still names the same
    // input if the inputs are reordered while the dialog is open.
    for (const InputItem& item : engine_.state().inputs)
        input_->addItem(inputLabel(engine_, item), idText(item.key));
    form->addRow(translate("입력:"), input_);
    byNumber_ = new QCheckBox(translate("입력 번호에 액티베이터 지정"));
    byNumber_->setObjectName(QStringLiteral("byNumber"));
    form->addRow(byNumber_);

    type_ = new QComboBox;
    type_->setObjectName(QStringLiteral("type"));
    for (const QString& name : activators::types())
        type_->addItem(name, name);
    form->addRow(translate("유형:"), type_);

    device_ = new QComboBox;
    device_->setObjectName(QStringLiteral("device"));
    // An empty device name stands for all devices in use. It is entry 0, so selectValue() also
    // falls back to it.
    device_->addItem(translate("사용하는 모든 장치"), QString());
    for (const QString& name : devices)
        device_->addItem(name, name);
    // A rule may name a device that is not connected now. Without this extra entry the box would
    // fall back to all devices, and pressing OK would lose the stored name.
    if (!rule.device.isEmpty() && !devices.contains(rule.device))
        device_->addItem(rule.device, rule.device);
    form->addRow(translate("장치:"), device_);
    local_ = new QCheckBox(translate("이 프리셋에만 (로컬)"));
    local_->setObjectName(QStringLiteral("local"));
    form->addRow(local_);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(translate("확인"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("ok"));
    buttons->addButton(translate("취소"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);

    // The boxes must be filled before this point, since selectValue() can only find entries that
    // already exist.
    selectValue(control_, rule.control);
    channel_->setValue(rule.channel);
    noteFrom_->setValue(rule.noteFrom);
    noteTo_->setValue(rule.noteTo);
    selectValue(event_, rule.event);
    // rule.input holds either an input key or, for a rule by number, a number as text. A key is
    // found directly. For "3" the search fails, inputAt(3) gives the input now in that place and
    // its key is selected. If neither works, the box stays on the entry for no input.
    const int inputIndex = input_->findData(rule.input);
    if (inputIndex >= 0) {
        input_->setCurrentIndex(inputIndex);
    } else {
        input_->setCurrentIndex(0);
        bool ok = false;
        const int number = rule.input.toInt(&ok);
        const InputItem* item = rule.inputByNumber && ok ? engine_.inputAt(number) : nullptr;
        if (item)
            selectValue(input_, idText(item->key));
    }
    byNumber_->setChecked(rule.inputByNumber);
    selectValue(type_, rule.type);
    selectValue(device_, rule.device);
    local_->setChecked(rule.fromPreset);
}

// Builds the rule from the widgets and changes nothing in the dialog, so it can be read after
// exec() returns.
ActivatorDef ActivatorDialog::result() const
{
    ActivatorDef rule = rule_;
    rule.control = control_->currentData().toString();
    rule.channel = channel_->value();
    rule.noteFrom = noteFrom_->value();
    // Keeps the range from running backwards: from 60 to 50 becomes 60 to 60, a single note.
    rule.noteTo = std::max(noteFrom_->value(), noteTo_->value());
    rule.event = event_->currentData().toString();
    rule.input = input_->currentData().toString();
    rule.inputByNumber = byNumber_->isChecked();
    // The box holds a key, so a rule by number has to be turned back into one. If the second input
    // is chosen, "2" is stored. When the engine gives no positive number for the key, the key
    // itself stays in the rule.
    if (rule.inputByNumber && !rule.input.isEmpty()) {
        const int number = engine_.numberOf(QUuid::fromString(rule.input));
        if (number > 0)
            rule.input = QString::number(number);
    }
    rule.type = type_->currentData().toString();
    rule.device = device_->currentData().toString();
    rule.fromPreset = local_->isChecked();
    return rule;
}

// Returns at once; the fields are filled later, when the hub reports the next control used.
void ActivatorDialog::learn()
{
    control::ControlHub* hub = control::ControlHub::instance();
    if (!hub) {
        status_->setText(translate("장치 없음"));
        return;
    }
    status_->setText(translate("장치의 컨트롤을 누르세요..."));
    // The user can close the dialog before touching a control. The guarded pointer becomes null
    // then, and the callback returns without using destroyed widgets.
    QPointer<ActivatorDialog> self(this);
    hub->learnNext([self](const QString& key) {
        if (!self)
            return;
        control::midi::KeySpec spec;
        // A key that is not MIDI leaves the fields as they were and is reported in the status
        // text.
        if (!control::midi::parseKey(key, &spec)) {
            self->status_->setText(translate("MIDI 컨트롤이 아닙니다: %1").arg(key));
            return;
        }
        selectValue(self->control_, spec.note ? QStringLiteral("Note") : QStringLiteral("ControlChange"));
        self->channel_->setValue(spec.channel);
        // One control sets both ends of the range. Note 60 on channel 1 gives Note, channel 1, 60
        // to 60; the user can widen the range afterwards.
        self->noteFrom_->setValue(spec.number);
        self->noteTo_->setValue(spec.number);
        self->status_->setText(key);
    });
}

// --- page ---------------------------------------------------------------------

QWidget* ControlSettingsPages::activatorsPage()
{
    // The page is built once, and later calls return the same widget, so the member pointers to
    // its table and button keep matching what is shown.
    if (activatorsPage_)
        return activatorsPage_;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("activatorsPage"));
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(4, 4, 8, 8);

    findButton_ = new QPushButton(translate("찾기"));
    findButton_->setObjectName(QStringLiteral("findActivator"));
    findButton_->setToolTip(translate("장치의 컨트롤을 누르면 그 컨트롤을 쓰는 액티베이터 줄을 고릅니다"));
    connect(findButton_, &QPushButton::clicked, this, &ControlSettingsPages::findActivator);
    grid->addWidget(findButton_, 0, 0, Qt::AlignRight);

    activatorTable_ = new QTableWidget(0, 4);
    activatorTable_->setObjectName(QStringLiteral("activatorTable"));
    activatorTable_->setHorizontalHeaderLabels(
        {translate("이벤트"), translate("입력"), translate("유형"), translate("메시지")});
    activatorTable_->verticalHeader()->setVisible(false);
    activatorTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    activatorTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are read-only because they show derived text. Changes go through the dialog, which a
    // double click opens.
    activatorTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    activatorTable_->setColumnWidth(0, 120);
    activatorTable_->setColumnWidth(1, 150);
    activatorTable_->setColumnWidth(2, 190);
    activatorTable_->horizontalHeader()->setStretchLastSection(true);
    grid->addWidget(activatorTable_, 1, 0);
    grid->setRowStretch(1, 1);
    connect(activatorTable_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { editActivator(row); });

    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    // The helper may capture by reference because it runs only while the page is being built. The
    // click handler inside it runs later, so it copies the step.
    auto addArrow = [&](const char* name, const QString& text, const QString& tip, int by) {
        auto* button = new QPushButton(text);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(tip);
        button->setFixedSize(26, 24);
        connect(button, &QPushButton::clicked, this, [this, by] { moveActivator(by); });
        arrows->addWidget(button);
    };
    addArrow("activatorUp", QStringLiteral("▲"), tr("위로"), -1);
    addArrow("activatorDown", QStringLiteral("▼"), tr("아래로"), 1);
    arrows->addStretch();
    grid->addLayout(arrows, 1, 1);

    auto* row = new QHBoxLayout;
    auto addButton = [&](const char* name, const QString& text, auto&& action) {
        auto* button = new QPushButton(text);
        button->setObjectName(QLatin1String(name));
        connect(button, &QPushButton::clicked, this, action);
        row->addWidget(button);
    };
    // A negative row asks editActivator() for a new rule.
    addButton("addActivator", translate("추가"), [this] { editActivator(-1); });
    addButton("editActivator", translate("편집"), [this] { editActivator(activatorTable_->currentRow()); });
    addButton("duplicateActivator", translate("복제"), [this] {
        const int at = activatorTable_->currentRow();
        if (at < 0 || at >= activators_.size())
            return;
        // The copy goes directly below the original. The table is refreshed before selecting,
        // because for the last rule the row at + 1 does not exist until then.
        activators_.insert(at + 1, activators_[at]);
        refreshActivators();
        activatorTable_->selectRow(at + 1);
    });
    addButton("deleteActivator", translate("삭제"), [this] {
        const int at = activatorTable_->currentRow();
        // currentRow() is -1 when no row is current, so the index is checked before the list is
        // touched.
        if (at < 0 || at >= activators_.size())
            return;
        activators_.removeAt(at);
        refreshActivators();
    });
    row->addSpacing(12);
    // The picked names are kept as one string joined with |, such as "A|B". Skipping empty parts
    // makes an empty string yield no names instead of one blank name. Cancelling the picker keeps
    // the previous choice.
    addButton("activatorDevices", translate("장치 사용"), [this] {
        const PickedDevices picked = pickDevices(activatorTable_->window(), translate("액티베이터 장치"),
                                                 presentOutputs(), activatorDevices_.split(u'|', Qt::SkipEmptyParts));
        if (picked.accepted)
            activatorDevices_ = picked.ticked.join(u'|');
    });
    row->addSpacing(12);
    addButton("importActivators", translate("가져오기"), [this] { importActivators(); });
    addButton("exportActivators", translate("내보내기"), [this] { exportActivators(); });
    row->addStretch();
    grid->addLayout(row, 2, 0, 1, 2);

    // Remembered so that the next call takes the early return at the top.
    activatorsPage_ = page;
    refreshActivators();
    return page;
}

// Redraws the table from activators_. Row n always shows rule n, and the edit, move, delete and
// find code relies on this, so call it after each change to the list. Before the page is built
// there is no table and the call does nothing.
void ControlSettingsPages::refreshActivators()
{
    if (!activatorTable_)
        return;
    activatorTable_->setRowCount(int(activators_.size()));
    for (int row = 0; row < activators_.size(); ++row) {
        const ActivatorDef& rule = activators_[row];
        QString input = rule.input;
        // Tells the two forms of input apart: "3" is not a UUID, so it gives a null key and is
        // shown as it stands. A valid key is shown as number and title, or as a missing input if
        // the engine no longer has it.
        const QUuid key = QUuid::fromString(rule.input);
        if (!key.isNull()) {
            const InputItem* item = engine_.input(key);
            input = item ? inputLabel(engine_, *item) : translate("(없는 입력)");
        }
        // A range with equal ends is shown as one number, so 60 to 60 reads "60" and 60 to 72
        // reads "60-72".
        const QString note = rule.noteFrom == rule.noteTo ? QString::number(rule.noteFrom)
                                                          : QStringLiteral("%1-%2").arg(rule.noteFrom).arg(rule.noteTo);
        // Controller 7 on channel 1 reads "CC 1 7". A control name other than ControlChange is
        // shown as Note.
        const QString message
            = QStringLiteral("%1 %2 %3")
                  .arg(rule.control == QLatin1String("ControlChange") ? QStringLiteral("CC") : QStringLiteral("Note"))
                  .arg(rule.channel)
                  .arg(note);
        const QStringList cells{rule.event, input, rule.type, message};
        for (int column = 0; column < 4; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // Bold marks rules that belong to the current preset only, the same flag as the
            // dialog's local check box.
            if (rule.fromPreset) {
                QFont font = item->font();
                font.setWeight(QFont::Weight(700));
                item->setFont(font);
            }
            // The table takes ownership of the item and deletes the one that was in the cell
            // before.
            activatorTable_->setItem(row, column, item);
        }
    }
}

// Edits the rule at this row, or appends a new one when row is negative. The list is changed only
// after the dialog is accepted, so cancelling leaves it as it was.
void ControlSettingsPages::editActivator(int row)
{
    if (row >= activators_.size())
        return;
    const ActivatorDef rule = row < 0 ? ActivatorDef{} : activators_[row];
    ActivatorDialog dialog(rule, engine_, presentOutputs(), activatorTable_->window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (row < 0)
        activators_.append(dialog.result());
    else
        activators_[row] = dialog.result();
    refreshActivators();
}

void ControlSettingsPages::moveActivator(int by)
{
    const int at = activatorTable_->currentRow();
    const int to = at + by;
    // Both ends are checked. Moving row 0 up gives target -1 and stops. With no current row,
    // moving down gives target 0, which is valid, so the test on at is what stops that case.
    if (at < 0 || at >= activators_.size() || to < 0 || to >= activators_.size())
        return;
    activators_.swapItemsAt(at, to);
    refreshActivators();
    // The selection follows the moved rule, so repeated clicks keep moving the same one.
    activatorTable_->selectRow(to);
}

// Waits for the next control used on a device and selects the first rule that it would match. The
// button text shows the waiting state in the meantime.
void ControlSettingsPages::findActivator()
{
    control::ControlHub* hub = control::ControlHub::instance();
    if (!hub)
        return;
    findButton_->setText(translate("누르세요..."));
    // The callback may run after the page is gone. The table and the button sit on the same page,
    // so the table's guarded pointer is tested before the button is touched.
    QPointer<QTableWidget> table(activatorTable_);
    hub->learnNext([this, table](const QString& key) {
        if (!table)
            return;
        // Restored before the key is parsed, so a control that is not MIDI also ends the waiting
        // state.
        findButton_->setText(translate("찾기"));
        control::midi::KeySpec spec;
        if (!control::midi::parseKey(key, &spec))
            return;
        for (int row = 0; row < activators_.size(); ++row) {
            const ActivatorDef& rule = activators_[row];
            // Kind, channel and number must agree. The range is accepted in either order, since a
            // loaded rule did not pass through the dialog: 72 to 60 still matches note 64. If
            // several rules match, the topmost row is selected.
            const bool note = rule.control == QLatin1String("Note");
            if (note == spec.note && rule.channel == spec.channel && spec.number >= std::min(rule.noteFrom, rule.noteTo)
                && spec.number <= std::max(rule.noteFrom, rule.noteTo)) {
                table->selectRow(row);
                return;
            }
        }
    });
}

void ControlSettingsPages::exportActivators()
{
    const QString title = translate("액티베이터 내보내기");
    QWidget* window = activatorTable_->window();
    const QString path = withSaveSuffix(
        window, title, fileAsk_.save(window, title, QStringLiteral("activators.json"), translate("JSON (*.json)")),
        {".json"});
    // An empty path means there is nothing to write to, so the export ends without a message.
    if (path.isEmpty())
        return;
    // The preset flag is cleared on a copy, so the file carries no preset-only marks while the
    // rules on the page keep theirs.
    QList<ActivatorDef> rules = activators_;
    for (ActivatorDef& rule : rules)
        rule.fromPreset = false;
    if (!platform::files::writeAtomic(path, activatorsToJson(rules).toUtf8()))
        QMessageBox::warning(activatorTable_->window(), translate("액티베이터"), translate("파일을 쓸 수 없습니다."));
}

void ControlSettingsPages::importActivators()
{
    const QString path = fileAsk_.open(activatorTable_->window(), translate("액티베이터 가져오기"), QString(),
                                       translate("JSON (*.json)"));
    QByteArray bytes;
    // An empty path, or a file that cannot be read within the size limit, ends the import quietly
    // with the list unchanged.
    if (path.isEmpty() || !platform::files::readRegular(path, kMaxActivatorFileBytes, &bytes))
        return;
    // Imported rules are added after the existing ones; nothing is replaced or compared, so
    // importing the same file twice gives each of its rules twice.
    activators_.append(activatorsFromJson(QString::fromUtf8(bytes)));
    refreshActivators();
}

} // namespace tolv::ui

#include "moc_activatordialog.cpp"
