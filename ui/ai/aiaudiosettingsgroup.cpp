/*
 * Builds the editor for the speech target, automix and background-music types, and converts
 * between its controls and the AI audio JSON in the settings. load parses that JSON into types_,
 * and the controls show one entry of it, the one at current_. An edit to a type flows back at once
 * through storeType, so apply can take types_ as it stands. loading_ marks the times when code
 * rather than the user changes the controls, and the signal handlers store nothing then. Whatever
 * replaces, adds or removes entries of types_ has to finish with rebuildList, which brings list,
 * controls and current_ back together.
 */
#include "ui/ai/aiaudiosettingsgroup.h"

#include "engine/settings/settings.h"
#include "ui/ai/aiaudioui.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QUuid>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace tolv::ui {

namespace {

// The context is spelled out because the class has no Q_OBJECT: an inherited tr() would look the
// text up under QGroupBox. It has to stay equal to the context used in the translation catalogue.
QString groupTr(const char* text)
{
    return QCoreApplication::translate("tolv::ui::AiAudioSettingsGroup", text);
}

// The form comes back without a parent. The caller hands it to addLayout or setLayout, which takes
// ownership.
QFormLayout* makeForm()
{
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return form;
}

QSpinBox* wholeSpin(int from, int to, const QString& suffix, QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    spin->setRange(from, to);
    spin->setSuffix(suffix);
    return spin;
}

QDoubleSpinBox* secondsSpin(double from, double to, QWidget* parent)
{
    auto* spin = new QDoubleSpinBox(parent);
    spin->setRange(from, to);
    spin->setDecimals(1);
    spin->setSingleStep(0.1);
    spin->setSuffix(groupTr(" 초"));
    return spin;
}

// A level in dB with one decimal and no plus sign; "-∞ dB" when not finite.
QString dbText(double db)
{
    if (!std::isfinite(db))
        return QStringLiteral("-∞ dB");
    return QString::number(db, 'f', 1) + QStringLiteral(" dB");
}

// Converts a share of the fader level to dB as an amplitude ratio: 100 gives 0 dB, 50 gives about
// -6.0 dB. Zero has no logarithm, so it yields minus infinity, which dbText turns into its own
// text.
double percentDb(double percent)
{
    return percent <= 0 ? -std::numeric_limits<double>::infinity() : 20.0 * std::log10(percent / 100.0);
}

// Compares field by field and in list order, so the same types in another order count as
// different. write relies on this to recognise untouched defaults: a field added to BgmPreset must
// be added here too, or a change to that field alone would not be written.
bool sameTypes(const QList<BgmPreset>& a, const QList<BgmPreset>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const BgmPreset& x = a[i];
        const BgmPreset& y = b[i];
        if (x.id != y.id || x.name != y.name || x.fixed != y.fixed || x.idleLu != y.idleLu || x.gapLu != y.gapLu
            || x.intent != y.intent || x.minDb != y.minDb || x.maxDb != y.maxDb || x.normal != y.normal
            || x.duck != y.duck || x.downMs != y.downMs || x.holdMs != y.holdMs || x.upMs != y.upMs)
            return false;
    }
    return true;
}

} // namespace

AiAudioSettingsGroup::AiAudioSettingsGroup(QWidget* parent)
    : QGroupBox(parent)
{
    setTitle(groupTr("AI 오디오"));
    setObjectName(QStringLiteral("aiAudioGroup"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    layout->addWidget(AiAudioUi::hintLabel(
        groupTr("입력마다 오디오 믹서의 AI 버튼으로 켭니다 (기본은 모두 꺼짐). AI는 이 컴퓨터 안에서만 동작하며 페이더를 "
           "움직이지 않습니다."),
        this));

    QFormLayout* top = makeForm();
    target_ = wholeSpin(-30, -10, QStringLiteral(" LUFS"), this);
    target_->setObjectName(QStringLiteral("aiTargetLufs"));
    target_->setToolTip(groupTr("AI 마이크의 말소리를 모두 이 크기(짧은 구간 라우드니스)로 맞춥니다. 기본 -20 LUFS."));
    top->addRow(groupTr("말소리 목표 크기:"), target_);
    automix_ = new QCheckBox(groupTr("말하지 않는 마이크 자동으로 줄이기"), this);
    automix_->setObjectName(QStringLiteral("aiAutomix"));
    automix_->setToolTip(groupTr("여러 AI 마이크가 열려 있을 때 말하는 마이크에 몫을 더 주고 나머지는 줄여 방 소리와 울림이 "
                            "쌓이지 않게 합니다 (기본 꺼짐)."));
    top->addRow(QString(), automix_);
    layout->addLayout(top);

    auto* heading = new QLabel(groupTr("BGM 종류"), this);
    heading->setFont(theme::uiFont(12, true));
    layout->addWidget(heading);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("aiBgmTypes"));
    list_->setMinimumWidth(150);
    list_->setMaximumWidth(210);
    list_->setMinimumHeight(170);
    left->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    add_ = new QPushButton(groupTr("추가"), this);
    rename_ = new QPushButton(groupTr("이름 바꾸기"), this);
    remove_ = new QPushButton(groupTr("삭제"), this);
    add_->setObjectName(QStringLiteral("aiBgmAdd"));
    rename_->setObjectName(QStringLiteral("aiBgmRename"));
    remove_->setObjectName(QStringLiteral("aiBgmDelete"));
    buttons->addWidget(add_);
    buttons->addWidget(rename_);
    buttons->addWidget(remove_);
    left->addLayout(buttons);
    columns->addLayout(left);

    auto* right = new QVBoxLayout;
    QFormLayout* modeForm = makeForm();
    // The item order is tied to the page order below: index 0 goes with the AI page and index 1
    // with the fixed page, since the index is passed straight to pages_.
    mode_ = new QComboBox(this);
    mode_->setObjectName(QStringLiteral("aiBgmMode"));
    mode_->addItem(AiAudioUi::modeText(0), 0);
    mode_->addItem(AiAudioUi::modeText(1), 1);
    modeForm->addRow(groupTr("줄이는 방식:"), mode_);
    right->addLayout(modeForm);
    right->addWidget(AiAudioUi::hintLabel(AiAudioUi::faderNote(), this));
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("aiBgmPages"));

    auto* autoPage = new QWidget(pages_);
    QFormLayout* autoForm = makeForm();
    autoForm->setContentsMargins(0, 0, 0, 0);
    autoPage->setLayout(autoForm);
    intent_ = new QComboBox(autoPage);
    intent_->setObjectName(QStringLiteral("aiBgmIntent"));
    // Steps -2 to 2 land on indexes 0 to 4, and showType depends on that offset of 2. storeType
    // reads the step back from the item data instead.
    for (int step = -2; step <= 2; ++step)
        intent_->addItem(AiAudioUi::intentText(step), step);
    intent_->setToolTip(groupTr("음악을 말소리 아래에서 얼마나 또렷하게 둘지 정합니다. AI가 말소리와 음악의 크기를 계속 재서 맞춥니다."));
    // The two ranges meet at 0 dB, so the lowest value can't exceed the highest, whatever is
    // entered.
    lowest_ = wholeSpin(-60, 0, QStringLiteral(" dB"), autoPage);
    highest_ = wholeSpin(0, 12, QStringLiteral(" dB"), autoPage);
    lowest_->setObjectName(QStringLiteral("aiBgmLowest"));
    highest_->setObjectName(QStringLiteral("aiBgmHighest"));
    aiInfo_ = AiAudioUi::hintLabel(QString(), autoPage);
    aiInfo_->setObjectName(QStringLiteral("aiBgmAiInfo"));
    autoForm->addRow(groupTr("음악의 존재감:"), intent_);
    autoForm->addRow(groupTr("가장 작게:"), lowest_);
    autoForm->addRow(groupTr("가장 크게:"), highest_);
    autoForm->addRow(QString(), aiInfo_);
    pages_->addWidget(autoPage);

    auto* fixedPage = new QWidget(pages_);
    QFormLayout* fixedForm = makeForm();
    fixedForm->setContentsMargins(0, 0, 0, 0);
    fixedPage->setLayout(fixedForm);
    normal_ = wholeSpin(0, 100, QStringLiteral(" %"), fixedPage);
    duck_ = wholeSpin(0, 100, QStringLiteral(" %"), fixedPage);
    normal_->setObjectName(QStringLiteral("aiBgmNormal"));
    duck_->setObjectName(QStringLiteral("aiBgmDuck"));
    down_ = secondsSpin(0.1, 20, fixedPage);
    hold_ = secondsSpin(0, 30, fixedPage);
    up_ = secondsSpin(0.1, 30, fixedPage);
    down_->setObjectName(QStringLiteral("aiBgmDown"));
    hold_->setObjectName(QStringLiteral("aiBgmHold"));
    up_->setObjectName(QStringLiteral("aiBgmUp"));
    fixedInfo_ = AiAudioUi::hintLabel(QString(), fixedPage);
    fixedInfo_->setObjectName(QStringLiteral("aiBgmFixedInfo"));
    fixedForm->addRow(groupTr("평소 크기:"), normal_);
    fixedForm->addRow(groupTr("말할 때 크기:"), duck_);
    fixedForm->addRow(groupTr("줄이는 시간:"), down_);
    fixedForm->addRow(groupTr("말이 끝난 뒤 기다림:"), hold_);
    fixedForm->addRow(groupTr("되돌리는 시간:"), up_);
    fixedForm->addRow(QString(), fixedInfo_);
    pages_->addWidget(fixedPage);
    right->addWidget(pages_);
    right->addStretch(1);
    columns->addLayout(right, 1);
    layout->addLayout(columns);

    // Shared reaction to a user's edit. Storing comes first because updateInfo reads the stored
    // type, not the controls. The connections follow after the controls have been filled, so
    // building the page triggers none of this.
    auto edited = [this] {
        if (loading_)
            return;
        storeType();
        updateInfo();
    };
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (loading_)
            return;
        // current_ still names the row being left, so its controls are saved there before showType
        // moves on to the new one.
        storeType();
        showType(row);
    });
    connect(mode_, &QComboBox::currentIndexChanged, this, [this, edited](int index) {
        // The page follows the mode even while loading_ is set. Only the storing in edited is held
        // back, so showType gets the right page just by setting the combo.
        pages_->setCurrentIndex(index);
        edited();
    });
    connect(intent_, &QComboBox::currentIndexChanged, this, edited);
    // The target belongs to no type, but it is connected too because the AI summary adds it to the
    // idle level. automix_ affects no summary and is simply read by apply.
    for (QSpinBox* spin : {lowest_, highest_, target_, normal_, duck_})
        connect(spin, &QSpinBox::valueChanged, this, edited);
    for (QDoubleSpinBox* spin : {down_, hold_, up_})
        connect(spin, &QDoubleSpinBox::valueChanged, this, edited);
    connect(add_, &QPushButton::clicked, this, &AiAudioSettingsGroup::askAdd);
    connect(rename_, &QPushButton::clicked, this, &AiAudioSettingsGroup::askRename);
    connect(remove_, &QPushButton::clicked, this, [this] {
        if (current_ >= 0)
            removeCurrent();
    });

    // Fills the controls from default-constructed settings, so the group shows a consistent state
    // before the first load from outside.
    load(Settings());
}

void AiAudioSettingsGroup::load(const Settings& settings)
{
    const AiAudioConfig config = AiAudioConfig::fromJson(settings.audio.ai);
    types_ = config.bgm;
    // types_ is already the new list while the controls and current_ still describe the old one.
    // Without the flag, the changed target would make edited store the old controls into a new
    // type.
    loading_ = true;
    target_->setValue(int(std::lround(config.targetLufs)));
    automix_->setChecked(config.automix);
    loading_ = false;
    rebuildList(0);
}

// Starts from a fresh configuration and takes the types from types_, not from the controls. That
// is enough because edits have been stored as they were made.
void AiAudioSettingsGroup::apply(Settings& settings) const
{
    AiAudioConfig config;
    config.targetLufs = target_->value();
    config.automix = automix_->isChecked();
    config.bgm = types_;
    write(config, settings);
}

void AiAudioSettingsGroup::write(const AiAudioConfig& config, Settings& settings)
{
    // The comparison with the defaults applies only while the field is empty. Once it holds a
    // configuration, the new one replaces it even if it equals the defaults, so going back to the
    // defaults is saved.
    if (settings.audio.ai.isEmpty()) {
        const AiAudioConfig defaults = AiAudioConfig::defaults();
        if (config.targetLufs == defaults.targetLufs && config.automix == defaults.automix
            && sameTypes(config.bgm, defaults.bgm))
            return;
    }
    settings.audio.ai = config.toJson();
}

void AiAudioSettingsGroup::carry(const Settings& from, Settings& to)
{
    // The value as the group shows it: the target in whole LUFS.
    AiAudioConfig config = AiAudioConfig::fromJson(from.audio.ai);
    // Rounding matches what load puts in the spin box, for example -19.6 becomes -20, so write
    // compares and stores the same whole number that apply would give.
    config.targetLufs = std::lround(config.targetLufs);
    write(config, to);
}

void AiAudioSettingsGroup::rebuildList(int row)
{
    // Clearing and filling the list can move its current row, and the handler would then store
    // controls into a type they don't belong to.
    loading_ = true;
    list_->clear();
    for (const BgmPreset& type : types_)
        list_->addItem(type.displayName());
    // Removing row 2 of three leaves a count of 2, so the row is clamped to 1. The empty list is
    // handled apart because std::clamp must not be given an upper bound of -1.
    row = list_->count() == 0 ? -1 : std::clamp(row, 0, list_->count() - 1);
    loading_ = false;
    // With no current type, the storeType call in the row handler does nothing, so the old
    // controls can't overwrite the type that now occupies that row. The direct showType call
    // covers the case where the list reports no row change.
    current_ = -1;
    list_->setCurrentRow(row);
    showType(row);
}

void AiAudioSettingsGroup::showType(int row)
{
    // A row outside the list becomes -1. Editing, renaming and deleting are then disabled and the
    // summaries cleared, while adding stays possible.
    current_ = row >= 0 && row < types_.size() ? row : -1;
    const bool named = current_ >= 0;
    rename_->setEnabled(named);
    remove_->setEnabled(named);
    mode_->setEnabled(named);
    pages_->setEnabled(named);
    add_->setEnabled(true);
    if (named) {
        const BgmPreset& type = types_[current_];
        // Each setter may emit a change signal. Without the flag, the first one would store the
        // remaining controls, still holding the previous type's values, into this type.
        loading_ = true;
        mode_->setCurrentIndex(type.fixed ? 1 : 0);
        // A step of 1 selects index 3. Steps beyond the five offered ones are held at the nearest
        // end.
        intent_->setCurrentIndex(std::clamp(type.intent + 2, 0, 4));
        lowest_->setValue(int(std::lround(type.minDb)));
        highest_->setValue(int(std::lround(type.maxDb)));
        normal_->setValue(int(std::lround(type.normal)));
        duck_->setValue(int(std::lround(type.duck)));
        down_->setValue(type.downMs / 1000.0);
        hold_->setValue(type.holdMs / 1000.0);
        up_->setValue(type.upMs / 1000.0);
        loading_ = false;
    }
    updateInfo();
}

void AiAudioSettingsGroup::storeType()
{
    if (current_ < 0 || current_ >= types_.size())
        return;
    BgmPreset& type = types_[current_];
    type.fixed = mode_->currentIndex() == 1;
    type.intent = intent_->currentData().toInt();
    type.minDb = lowest_->value();
    type.maxDb = highest_->value();
    type.normal = normal_->value();
    // The level under speech is never stored above the normal level: with 40 % normal and 70 %
    // entered here, 40 is kept.
    type.duck = std::min(duck_->value(), normal_->value());
    // Rounded rather than truncated, because a decimal such as 0.3 has no exact binary form and
    // could otherwise lose a millisecond.
    type.downMs = int(std::lround(down_->value() * 1000.0));
    type.holdMs = int(std::lround(hold_->value() * 1000.0));
    type.upMs = int(std::lround(up_->value() * 1000.0));
}

void AiAudioSettingsGroup::updateInfo()
{
    if (current_ < 0 || current_ >= types_.size()) {
        aiInfo_->clear();
        fixedInfo_->clear();
        return;
    }
    const BgmPreset& type = types_[current_];
    // One presence step narrows the gap under speech by 3 LU and raises the idle level by 2. With
    // a gap of 12, an idle offset of -4, a target of -20 and step 1, the text shows 9 LU and -22
    // LUFS.
    aiInfo_->setText(groupTr("말할 때: 말소리보다 %1 LU 아래 · 말 없을 때: %2 LUFS. AI가 음악과 말소리의 크기를 계속 재서 "
                        "맞춥니다.")
                         .arg(QString::number(type.gapLu - 3.0 * type.intent, 'f', 0),
                              QString::number(target_->value() + type.idleLu + 2.0 * type.intent, 'f', 0)));
    fixedInfo_->setText(groupTr("페이더 크기의 %1 % (%2) → %3 % (%4)")
                            .arg(QString::number(type.normal, 'f', 0), dbText(percentDb(type.normal)),
                                 QString::number(type.duck, 'f', 0), dbText(percentDb(type.duck))));
}

void AiAudioSettingsGroup::addType(const QString& name)
{
    // Saves the controls first, since rebuildList reloads them for the new entry.
    storeType();
    BgmPreset type;
    // The id is "u" and the first eight hex digits of a random UUID, such as u3f2a9c01. Roles
    // refer to a type by this id, so it is independent of the name, and two types may share a
    // name.
    type.id = QStringLiteral("u")
        + QUuid::createUuid().toString(QUuid::Id128).left(8);
    type.name = name;
    types_.append(type);
    rebuildList(int(types_.size()) - 1);
}

void AiAudioSettingsGroup::renameCurrent(const QString& name)
{
    if (current_ < 0)
        return;
    storeType();
    // Only the name changes. The id stays, so inputs that use this type keep their role.
    types_[current_].name = name;
    rebuildList(current_);
}

void AiAudioSettingsGroup::removeCurrent()
{
    if (current_ < 0)
        return;
    const int row = current_;
    types_.removeAt(row);
    // The entries after the removed one have moved up, so the old index no longer names the type
    // in the controls.
    current_ = -1;
    rebuildList(row);
}

void AiAudioSettingsGroup::askAdd()
{
    bool ok = false;
    const QString name = QInputDialog::getText(this, groupTr("BGM 종류 추가"), groupTr("이름:"), QLineEdit::Normal, QString(), &ok)
                             .trimmed();
    // A cancelled dialog or a name of nothing but spaces adds no type.
    if (ok && !name.isEmpty())
        addType(name);
}

void AiAudioSettingsGroup::askRename()
{
    if (current_ < 0)
        return;
    const int row = current_;
    bool ok = false;
    const QString name = QInputDialog::getText(this, groupTr("이름 바꾸기"), groupTr("이름:"), QLineEdit::Normal,
                                               types_[row].displayName(), &ok)
                             .trimmed();
    // The dialog runs its own event loop, so the selection may have changed while it was open. The
    // name is applied only if the same row is still current.
    if (ok && !name.isEmpty() && current_ == row)
        renameCurrent(name);
}

} // namespace tolv::ui
