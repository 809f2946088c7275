#include "ui/settings/shortcutdialog.h"

#include "control/devices/gamepad.h"
#include "control/devices/midi.h"
#include "engine/engine.h"
#include "engine/model/switcherstate.h"
#include "ui/kit/picturejobs.h"
#include "ui/settings/functionpicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSizePolicy>
#include <QSpinBox>
#include <QUuid>

#include <algorithm>

namespace tolv::ui {

namespace {

constexpr int kWidth = 460;

bool isDeviceKey(const QString& key)
{
    return control::midi::isMidiKey(key) || control::gamepad::isJoystickKey(key);
}

} // namespace

ShortcutDialog::ShortcutDialog(const Shortcut& shortcut, Engine& engine, QWidget* parent)
    : QDialog(parent)
    , engine_(engine)
    , shortcut_(shortcut)
    , function_(shortcut.function)
{
    setWindowTitle(tr("단축키"));

    keyEdit_ = new QKeySequenceEdit(this);
    keyEdit_->setObjectName(QStringLiteral("key"));
    keyEdit_->setClearButtonEnabled(true);
    keyEdit_->setKeySequence(QKeySequence(shortcut.key, QKeySequence::PortableText));

    auto* find = new QPushButton(tr("찾기..."), this);
    find->setObjectName(QStringLiteral("learn"));
    find->setAutoDefault(false);
    control_ = new QLabel(this);
    control_->setObjectName(QStringLiteral("control"));
    auto* controlRow = new QHBoxLayout;
    controlRow->setContentsMargins(0, 0, 0, 0);
    controlRow->addWidget(find);
    controlRow->addWidget(control_, 1);

    midiRow_ = new QWidget(this);
    midiRow_->setObjectName(QStringLiteral("midiRow"));
    auto* midiLayout = new QHBoxLayout(midiRow_);
    midiLayout->setContentsMargins(0, 0, 0, 0);
    midiValue_ = new QSpinBox(midiRow_);
    midiValue_->setObjectName(QStringLiteral("midiValue"));
    midiValue_->setRange(-1, 127);
    midiValue_->setSpecialValueText(tr("모든 값"));
    midiValue_->setValue(-1);
    midiType_ = new QComboBox(midiRow_);
    midiType_->setObjectName(QStringLiteral("midiType"));
    midiType_->addItems({QStringLiteral("Default"), QStringLiteral("JogWheel"), QStringLiteral("JogWheel2X"),
                         QStringLiteral("JogWheel5X"), QStringLiteral("JogWheel10X")});
    midiLayout->addWidget(new QLabel(tr("MIDI 값"), midiRow_));
    midiLayout->addWidget(midiValue_);
    midiLayout->addWidget(new QLabel(tr("유형"), midiRow_));
    midiLayout->addWidget(midiType_);
    midiLayout->addStretch(1);

    functionButton_ = new QPushButton(function_.isEmpty() ? tr("(기능 선택...)") : function_, this);
    functionButton_->setObjectName(QStringLiteral("function"));
    functionButton_->setAutoDefault(false);
    // A long function name must not widen the dialog.
    functionButton_->setSizePolicy(QSizePolicy::Ignored, functionButton_->sizePolicy().verticalPolicy());
    summary_ = new QLabel(FunctionPickerDialog::summaryOf(function_), this);
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setTextFormat(Qt::PlainText);
    summary_->setWordWrap(true);
    summary_->setStyleSheet(QStringLiteral("color: #8d959e;"));

    duration_ = new QSpinBox(this);
    duration_->setObjectName(QStringLiteral("duration"));
    duration_->setRange(0, 600000);
    duration_->setSuffix(QStringLiteral(" ms"));
    duration_->setValue(shortcut.duration);

    input_ = new QComboBox(this);
    input_->setObjectName(QStringLiteral("input"));
    input_->addItem(tr("미리보기"), QString());
    for (int n = 1; n <= 4; ++n) {
        const QString dynamic = QStringLiteral("Dynamic%1").arg(n);
        input_->addItem(dynamic, dynamic);
    }
    const QList<InputItem>& inputs = engine_.state().inputs;
    for (int i = 0; i < inputs.size(); ++i)
        input_->addItem(QStringLiteral("%1 %2").arg(i + 1).arg(inputs.at(i).title),
                        inputs.at(i).key.toString(QUuid::WithoutBraces));
    int current = input_->findData(shortcut.input, Qt::UserRole, Qt::MatchExactly);
    if (current < 0 && !shortcut.input.isEmpty()) {
        bool number = false;
        const int n = shortcut.input.toInt(&number);
        const InputItem* item = number ? engine_.inputAt(n) : nullptr;
        if (item)
            current = input_->findData(item->key.toString(QUuid::WithoutBraces), Qt::UserRole, Qt::MatchExactly);
        if (current < 0) {
            input_->addItem(shortcut.input, shortcut.input);
            current = input_->count() - 1;
        }
    }
    input_->setCurrentIndex(std::max(current, 0));

    byNumber_ = new QCheckBox(tr("입력 번호에 단축키 지정"), this);
    byNumber_->setObjectName(QStringLiteral("byNumber"));
    byNumber_->setChecked(shortcut.inputByNumber);
    value_ = new QLineEdit(shortcut.value, this);
    value_->setObjectName(QStringLiteral("value"));
    presetOnly_ = new QCheckBox(tr("이 프리셋에만 (로컬 단축키)"), this);
    presetOnly_->setObjectName(QStringLiteral("presetOnly"));
    presetOnly_->setChecked(shortcut.presetOnly);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("확인"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    buttons->addButton(tr("취소"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));

    auto* form = new QFormLayout(this);
    form->addRow(tr("키:"), keyEdit_);
    form->addRow(tr("컨트롤:"), controlRow);
    // The MIDI row keeps its place while it is hidden; a form layout gives
    // up a hidden row's room, so the row sits in a holder that stays shown.
    auto* midiHolder = new QWidget(this);
    auto* holderLayout = new QHBoxLayout(midiHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(midiRow_);
    form->addRow(midiHolder);
    form->addRow(tr("기능:"), functionButton_);
    form->addRow(summary_);
    form->addRow(tr("시간:"), duration_);
    form->addRow(tr("입력:"), input_);
    form->addRow(byNumber_);
    form->addRow(tr("값:"), value_);
    form->addRow(presetOnly_);
    form->addRow(buttons);

    if (isDeviceKey(shortcut.key)) {
        control::midi::KeySpec spec;
        if (control::midi::parseKey(shortcut.key, &spec)) {
            midiValue_->setValue(spec.value);
            midiType_->setCurrentIndex(std::max(0, midiType_->findText(spec.mode, Qt::MatchFixedString)));
            spec.value = -1;
            spec.mode = QStringLiteral("Default");
            deviceKey_ = control::midi::keyText(spec);
        } else {
            deviceKey_ = shortcut.key;
        }
        keyEdit_->clear();
    }

    connect(keyEdit_, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence& sequence) {
        if (sequence.isEmpty())
            return;
        // One key combination only (the editor takes up to four).
        if (sequence.count() > 1) {
            keyEdit_->setKeySequence(QKeySequence(sequence[0]));
            return;
        }
        deviceKey_.clear();
        refreshControl();
    });
    connect(find, &QPushButton::clicked, this, &ShortcutDialog::learn);
    connect(functionButton_, &QPushButton::clicked, this, &ShortcutDialog::pickFunction);
    connect(buttons, &QDialogButtonBox::accepted, this, &ShortcutDialog::confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A request that outlives the dialog would swallow the next control.
    connect(this, &QDialog::finished, this, [this] { learning_.withdraw(); });

    // The dialog keeps one size while it is open, so that its buttons never
    // move under the pointer: the summary has the height of the tallest
    // summary in the catalogue from the start, and the MIDI row keeps its
    // room while it is hidden.
    QSizePolicy midiPolicy = midiRow_->sizePolicy();
    midiPolicy.setRetainSizeWhenHidden(true);
    midiRow_->setSizePolicy(midiPolicy);
    // The function button shows a placeholder in the interface language or
    // a Latin function name, whose line heights differ: it keeps the taller.
    const QString shown = functionButton_->text();
    int buttonHeight = 0;
    for (const QString& text : {tr("(기능 선택...)"), QStringLiteral("AudioMixerShowHide")}) {
        functionButton_->setText(text);
        buttonHeight = std::max(buttonHeight, functionButton_->sizeHint().height());
    }
    functionButton_->setText(shown);
    functionButton_->setFixedHeight(buttonHeight);
    const QMargins margins = form->contentsMargins();
    const QFont font = summary_->font();
    const int width = kWidth - margins.left() - margins.right();
    // The summaries are measured once a run, off the GUI thread (a few
    // hundred wrapped texts); until then the label keeps three lines.
    const int tallest = FunctionPickerDialog::knownTallestSummary(font, width);
    summary_->setFixedHeight(tallest >= 0 ? tallest : QFontMetrics(font).lineSpacing() * 3);
    if (tallest < 0) {
        runOffGuiThread(
            this, [font, width] { FunctionPickerDialog::tallestSummary(font, width); },
            [this, font, width] {
                summary_->setFixedHeight(FunctionPickerDialog::tallestSummary(font, width));
                resize(kWidth, sizeHint().height());
            });
    }
    setMinimumWidth(kWidth);

    refreshControl();
    resize(kWidth, sizeHint().height());
}

ShortcutDialog::~ShortcutDialog() = default;

void ShortcutDialog::refreshControl()
{
    control_->setText(deviceKey_.isEmpty() ? tr("(키보드 키)") : deviceKey_);
    midiRow_->setVisible(control::midi::isMidiKey(deviceKey_));
}

void ShortcutDialog::learn()
{
    QPointer<ShortcutDialog> self(this);
    const bool asked = learning_.start([self](const QString& key) {
        if (!self)
            return;
        self->deviceKey_ = key;
        self->keyEdit_->clear();
        self->refreshControl();
    });
    if (asked)
        control_->setText(tr("MIDI·게임 컨트롤러의 컨트롤을 누르세요..."));
}

void ShortcutDialog::pickFunction()
{
    FunctionPickerDialog picker(function_, this);
    if (picker.exec() != QDialog::Accepted || picker.selectedFunction().isEmpty())
        return;
    function_ = picker.selectedFunction();
    functionButton_->setText(function_);
    summary_->setText(FunctionPickerDialog::summaryOf(function_));
}

void ShortcutDialog::confirm()
{
    if ((keyEdit_->keySequence().isEmpty() && deviceKey_.isEmpty()) || function_.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), tr("키와 기능을 지정하세요."), QMessageBox::Ok);
        return;
    }
    accept();
}

Shortcut ShortcutDialog::result() const
{
    Shortcut out = shortcut_;
    out.key = keyEdit_->keySequence().toString(QKeySequence::PortableText);
    if (!deviceKey_.isEmpty()) {
        control::midi::KeySpec spec;
        if (control::midi::parseKey(deviceKey_, &spec)) {
            spec.value = midiValue_->value();
            spec.mode = midiType_->currentText();
            out.key = control::midi::keyText(spec);
        } else {
            out.key = deviceKey_;
        }
    }
    out.duration = duration_->value();
    out.value = value_->text();
    out.inputByNumber = byNumber_->isChecked();
    out.presetOnly = presetOnly_->isChecked();
    out.input = input_->currentData().toString();
    if (out.inputByNumber) {
        const QUuid key = QUuid::fromString(out.input);
        const int number = key.isNull() ? 0 : engine_.numberOf(key);
        if (number > 0)
            out.input = QString::number(number);
    }
    out.function = function_;
    return out;
}

} // namespace tolv::ui

#include "moc_shortcutdialog.cpp"
