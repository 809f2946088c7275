/*
 * Moves stream settings between the window's widgets and working_, a copy of the engine's
 * streaming configuration. load() fills the widgets from one slot and store() writes them back, so
 * what the operator typed is lost unless store() runs before the next load(). While load() works,
 * loading_ keeps the signals it raises from being taken for the operator's input. apply() hands
 * the copy to the engine, and the start and stop buttons run it before they send their command.
 * The typed flags that store() and editAdvanced() collect decide which secrets takeTypedSecrets()
 * claims before a configuration or profile is written.
 */
#include "ui/outputs/streamingsettingsdialog.h"

#include "callers/secretdestination.h"
#include "engine/engine.h"
#include "engine/settings/outputchoices.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/dialog.h"
#include "ui/kit/padlock.h"
#include "ui/outputs/outputconfigstore.h"
#include "ui/outputs/streamingprofiles.h"
#include "ui/outputs/streamingqualitydialog.h"
#include "ui/outputs/streamingstatusdialog.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

namespace tolv::ui {

namespace {

// Has to equal the size of slotButtons_ and of the typed arrays in the class, because the loops
// index them with it unchecked.
constexpr int kSlots = 5;
// These names are compared with stored destinations and profile names, so they are data and stay
// out of tr(); a translated one would no longer match.
const QString kNone = QStringLiteral("None");
const QString kSrt = QStringLiteral("Custom SRT Server");
const QString kDefaultProfile = QStringLiteral("Default");

// With bold set, "#0b6b1c" gives "background:#0b6b1c;color:white;font-weight:bold".
QString colourStyle(const char* colour, bool bold = false)
{
    return QStringLiteral("background:%1;color:white").arg(QLatin1String(colour))
        + (bold ? QStringLiteral(";font-weight:bold") : QString());
}

// The style of a slot's state: red while live, orange while connecting or
// reconnecting, none otherwise (Error and Off).
QString stateStyle(StreamStatus status)
{
    if (status == StreamStatus::Live)
        return colourStyle("#ff2d3d");
    if (status == StreamStatus::Connecting || status == StreamStatus::Reconnecting)
        return colourStyle("#e08a1a");
    return QString();
}

// The item of exactly that text becomes current; without one the list
// keeps its current item.
void selectText(QComboBox* list, const QString& text)
{
    const int at = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0)
        list->setCurrentIndex(at);
}

// Greys the entry out for the operator only: setCurrentIndex() can still make it current, so a
// stored choice of that text stays visible in the closed list.
void makeUnselectable(QComboBox* list, const QString& text)
{
    // A QComboBox uses a QStandardItemModel unless it is given another model; with another one the
    // cast is null and the list stays as it is.
    auto* model = qobject_cast<QStandardItemModel*>(list->model());
    const int at = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!model || at < 0)
        return;
    QStandardItem* item = model->item(at);
    item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
}

QLabel* rowLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setWeight(QFont::Bold);
    label->setFont(bold);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A line that shows its text only while it has the focus.
class SecretLine : public QLineEdit {
public:
    // The echo mode changes only what is painted. text() and isModified() work the same while
    // masked, which store() relies on because a click on a button may already have taken the focus
    // away.
    explicit SecretLine(QWidget* parent)
        : QLineEdit(parent)
    {
        setEchoMode(QLineEdit::Password);
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        setEchoMode(QLineEdit::Normal);
        QLineEdit::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        setEchoMode(QLineEdit::Password);
        QLineEdit::focusOutEvent(event);
    }
};

QPushButton* sizedButton(const QString& text, int width, int height, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFixedSize(width, height);
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in a line edit
    // would click one of them, perhaps one that starts or stops a stream.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Builds the widgets, connects them and only then fills them. The final load(0) sets every field
// that depends on the slot, so texts left empty here, such as those of keyLabel_ and slot_, get
// their content there.
StreamingSettingsDialog::StreamingSettingsDialog(Engine& engine, media::OutputManager* outputs, QWidget* parent)
    : QDialog(parent)
    , engine_(engine)
    , outputs_(outputs)
    , working_(engine.settings().outputs.config.streaming)
{
    setWindowTitle(tr("송출 설정"));
    setFixedSize(698, 443);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 8, 0, 0);
    outer->setSpacing(0);
    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(12, 0, 16, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(8);
    grid->setColumnMinimumWidth(0, 138);
    outer->addWidget(body, 1);

    grid->addWidget(rowLabel(tr("프로필"), body), 0, 0);
    profiles_ = new QComboBox(body);
    profiles_->setObjectName(QStringLiteral("profiles"));
    grid->addWidget(profiles_, 0, 1, 1, 3);
    auto* addProfile = new QPushButton(tr("추가"), body);
    addProfile->setObjectName(QStringLiteral("addProfile"));
    addProfile->setAutoDefault(false);
    grid->addWidget(addProfile, 0, 4);
    auto* deleteProfile = new QPushButton(tr("삭제"), body);
    deleteProfile->setObjectName(QStringLiteral("deleteProfile"));
    deleteProfile->setAutoDefault(false);
    grid->addWidget(deleteProfile, 0, 5);

    auto* slotRow = new QHBoxLayout;
    slotRow->setSpacing(5);
    for (int k = 0; k < kSlots; ++k) {
        QPushButton* button = sizedButton(QString::number(k + 1), 50, 30, body);
        button->setObjectName(QStringLiteral("slot%1").arg(k + 1));
        // A click toggles the checked state by itself, even on the slot already shown; the load()
        // behind selectSlot() sets it again on all five, so just the shown one ends up checked.
        button->setCheckable(true);
        slotButtons_[size_t(k)] = button;
        slotRow->addWidget(button);
        // k is captured by value because the loop variable is gone when the button is clicked.
        connect(button, &QPushButton::clicked, this, [this, k] { selectSlot(k); });
    }
    slotRow->addStretch(1);
    grid->addLayout(slotRow, 1, 1, 1, 5);

    grid->addWidget(rowLabel(tr("목적지"), body), 2, 0);
    destination_ = new QComboBox(body);
    destination_->setObjectName(QStringLiteral("destination"));
    grid->addWidget(destination_, 2, 1, 1, 3);

    labelLabel_ = rowLabel(tr("표시 이름"), body);
    grid->addWidget(labelLabel_, 3, 0);
    label_ = new QLineEdit(body);
    label_->setObjectName(QStringLiteral("streamLabel"));
    label_->setMaxLength(40);
    label_->setPlaceholderText(tr("채널·페이지명 (선택, 송출 상태 줄에 표시)"));
    label_->setToolTip(tr("T-바 아래 송출 상태 줄에 서비스 이름과 함께 보입니다. 스트림 키로 보내는 목적지는 채널 "
                          "이름을 알 수 없어 직접 적습니다."));
    grid->addWidget(label_, 3, 1, 1, 3);

    urlLabel_ = rowLabel(tr("URL"), body);
    grid->addWidget(urlLabel_, 4, 0);
    url_ = new QLineEdit(body);
    url_->setObjectName(QStringLiteral("url"));
    grid->addWidget(url_, 4, 1, 1, 5);

    keyLabel_ = rowLabel(QString(), body);
    grid->addWidget(keyLabel_, 5, 0);
    key_ = new SecretLine(body);
    key_->setObjectName(QStringLiteral("streamKey"));
    grid->addWidget(key_, 5, 1, 1, 5);

    note_ = new QLabel(body);
    note_->setObjectName(QStringLiteral("note"));
    note_->setWordWrap(true);
    note_->setStyleSheet(QStringLiteral("color: %1").arg(theme::palette().textDim.name()));
    grid->addWidget(note_, 6, 1, 1, 3);
    advanced_ = new QPushButton(tr("고급"), body);
    advanced_->setObjectName(QStringLiteral("advanced"));
    advanced_->setFixedHeight(30);
    advanced_->setAutoDefault(false);
    grid->addWidget(advanced_, 6, 4, 1, 2);

    followStream1_ = new QCheckBox(tr("스트림 1 품질 사용"), body);
    followStream1_->setObjectName(QStringLiteral("followStream1"));
    grid->addWidget(followStream1_, 7, 1, 1, 3);
    callerKey_ = new QLabel(tr("네트워크의 호출자가 이 스트림 키를 바꾸었습니다. 이번 실행에만 쓰고 저장하지 않습니다. "
                               "저장하려면 키를 직접 입력하세요."),
                            body);
    callerKey_->setObjectName(QStringLiteral("callerKey"));
    callerKey_->setWordWrap(true);
    callerKey_->setStyleSheet(QStringLiteral("color: #e08a1a"));
    callerKey_->hide();
    grid->addWidget(callerKey_, 8, 1, 1, 5);
    grid->setRowStretch(8, 1);

    grid->addWidget(rowLabel(tr("품질"), body), 9, 0);
    quality_ = new QComboBox(body);
    quality_->setObjectName(QStringLiteral("quality"));
    // The items keep the order of qualityPresets(), since choosePreset() uses the item's index as
    // the index into that list. Filling happens before the signal is connected, so it chooses
    // nothing.
    for (const StreamQuality& preset : outputs::qualityPresets())
        quality_->addItem(preset.name);
    grid->addWidget(quality_, 9, 1, 1, 3);
    qualityDetails_ = sizedButton(QStringLiteral("⚙"), 28, 28, body);
    qualityDetails_->setObjectName(QStringLiteral("qualityDetails"));
    qualityDetails_->setToolTip(tr("품질 세부 설정"));
    grid->addWidget(qualityDetails_, 9, 4, Qt::AlignLeft);

    grid->addWidget(rowLabel(tr("응용 프로그램"), body), 10, 0);
    application_ = new QComboBox(body);
    application_->setObjectName(QStringLiteral("application"));
    application_->addItems({QStringLiteral("FMLE"), QStringLiteral("FFMPEG"), QStringLiteral("FFMPEG2"),
                            QStringLiteral("FFMPEG6")});
    application_->setFixedWidth(98);
    application_->setToolTip(tr("내장 FFmpeg(LGPL) 엔진 하나로 송출합니다. FMLE(외부 프로그램)는 지원하지 않습니다."));
    grid->addWidget(application_, 10, 1);
    hardwareEncoder_ = new QCheckBox(tr("하드웨어 인코더 사용"), body);
    hardwareEncoder_->setObjectName(QStringLiteral("hardwareEncoder"));
    grid->addWidget(hardwareEncoder_, 10, 3, 1, 3);

    // The bottom bar on the second palette colour.
    auto* bar = new QWidget(this);
    // A plain QWidget does not paint its palette's window colour unless this is on.
    bar->setAutoFillBackground(true);
    QPalette barPalette = bar->palette();
    barPalette.setColor(QPalette::All, QPalette::Window, theme::palette().bar);
    bar->setPalette(barPalette);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(12, 10, 16, 10);
    all_ = sizedButton(tr("모두 시작"), 135, 35, bar);
    all_->setObjectName(QStringLiteral("all"));
    slot_ = sizedButton(QString(), 135, 35, bar);
    slot_->setObjectName(QStringLiteral("slotStartStop"));
    status_ = sizedButton(tr("상태 보기"), 135, 35, bar);
    status_->setObjectName(QStringLiteral("showStatus"));
    auto* saveClose = sizedButton(tr("저장 후 닫기"), 171, 35, bar);
    saveClose->setObjectName(QStringLiteral("saveClose"));
    barLayout->addWidget(all_);
    barLayout->addWidget(slot_);
    barLayout->addWidget(status_);
    barLayout->addStretch(1);
    barLayout->addWidget(saveClose);
    outer->addWidget(bar);

    // activated comes only from the operator's choice, not from code. loadProfiles() can therefore
    // clear and refill the list without switching profiles.
    connect(profiles_, &QComboBox::activated, this, &StreamingSettingsDialog::switchProfile);
    connect(addProfile, &QPushButton::clicked, this, &StreamingSettingsDialog::addProfile);
    connect(deleteProfile, &QPushButton::clicked, this, &StreamingSettingsDialog::deleteProfile);
    // Unlike activated, this signal also fires when load() refills the list, so
    // chooseDestination() has to check loading_.
    connect(destination_, &QComboBox::currentTextChanged, this, &StreamingSettingsDialog::chooseDestination);
    connect(followStream1_, &QCheckBox::toggled, this, [this] {
        if (loading_)
            return;
        // store() must come first: it still finds the hardware box enabled or disabled as it was
        // before this click. load() then shows the quality now in force and sets the box anew.
        store();
        load(shown_);
    });
    connect(quality_, &QComboBox::currentIndexChanged, this, &StreamingSettingsDialog::choosePreset);
    connect(qualityDetails_, &QPushButton::clicked, this, &StreamingSettingsDialog::editQuality);
    connect(advanced_, &QPushButton::clicked, this, &StreamingSettingsDialog::editAdvanced);
    connect(status_, &QPushButton::clicked, this, &StreamingSettingsDialog::showStatus);
    connect(all_, &QPushButton::clicked, this, &StreamingSettingsDialog::startStopAll);
    connect(slot_, &QPushButton::clicked, this, &StreamingSettingsDialog::startStopSlot);
    connect(saveClose, &QPushButton::clicked, this, [this] {
        store();
        apply();
        accept();
    });
    // Only buttons are refreshed on an engine change; a full load() here would throw away text the
    // operator is typing.
    connect(&engine_, &Engine::outputsChanged, this, &StreamingSettingsDialog::refreshButtons);

    loadProfiles();
    load(0);
}

bool StreamingSettingsDialog::active(int slot) const
{
    return isStreamRunning(engine_.state().outputs.streams[size_t(slot)].status);
}

void StreamingSettingsDialog::selectSlot(int n)
{
    // Saves the slot being left while shown_ still points at it; load() moves shown_ on.
    store();
    load(std::clamp(n, 0, kSlots - 1));
}

// Shows slot n, clamped to the valid range, and makes it the one the other methods act on. It
// reads working_ alone and writes nothing back to it.
void StreamingSettingsDialog::load(int n)
{
    // Refilling the lists and boxes below emits the same signals as the operator's input. Without
    // the flag, chooseDestination() would run in the middle and store a half-filled window into
    // the slot.
    loading_ = true;
    shown_ = std::clamp(n, 0, kSlots - 1);
    const StreamDestination& slot = working_.streamSlots[size_t(shown_)];
    for (int k = 0; k < kSlots; ++k) {
        QPushButton* button = slotButtons_[size_t(k)];
        button->setChecked(k == shown_);
        button->setStyleSheet(k == shown_ ? colourStyle("#0b6b1c", true) : QString());
    }

    // The choices depend on the slot, so the list is rebuilt on each load. If it lacks the stored
    // destination, its first item stays current and is what the next store() saves.
    destination_->clear();
    destination_->addItems(outputs::destinations(shown_));
    selectText(destination_, slot.destination);

    const bool off = slot.destination == kNone;
    const bool srt = slot.destination == kSrt;
    for (QWidget* widget : std::initializer_list<QWidget*>{urlLabel_, url_, keyLabel_, key_, advanced_, labelLabel_, label_})
        widget->setVisible(!off);
    // setText() also clears a line's modified mark. From here on isModified() means that the
    // operator edited the text since this load, which is how store() tells typed values from
    // loaded ones.
    label_->setText(slot.label);
    keyLabel_->setText(srt ? tr("스트림 ID") : tr("스트림 이름 또는 키"));
    url_->setText(slot.url);
    url_->setPlaceholderText(srt ? QStringLiteral("srt://host:port?latency=200") : outputs::defaultUrl(slot.destination));
    key_->setText(slot.key);
    // The note needs three things: a destination in use, no key typed by the operator for this
    // slot, and a key known as a caller's. Secret names count from 1, so shown_ 0 asks for stream
    // 1.
    callerKey_->setVisible(!off && !typedKey_[size_t(shown_)]
                           && platform::net::isCallerSecret(OutputConfig::streamKeySecret(shown_ + 1), slot.key));
    if (outputs::needsLogin(slot.destination))
        note_->setText(tr("서비스 로그인형 목적지는 아직 지원하지 않습니다. 서비스가 주는 RTMP 주소와 키로 Custom RTMP "
                          "Server를 쓰세요."));
    else if (srt)
        note_->setText(tr("SRT 송출 (Caller 모드, MPEG-TS)"));
    else
        note_->clear();

    // The first slot is stream 1 itself and has nothing to follow.
    followStream1_->setVisible(shown_ > 0);
    followStream1_->setChecked(slot.useStream1Quality);

    // This may be stream 1's quality rather than the slot's own. A custom quality name is not
    // among the presets, so findText() gives -1 and the list shows no selection.
    const StreamQuality& inForce = working_.effectiveQuality(shown_);
    quality_->setCurrentIndex(quality_->findText(inForce.name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // A slot that follows stream 1 shows that quality read-only. The first slot stays editable
    // whatever its stored flag says.
    const bool editable = shown_ == 0 || !slot.useStream1Quality;
    quality_->setEnabled(editable);
    qualityDetails_->setEnabled(editable);
    hardwareEncoder_->setEnabled(editable);
    hardwareEncoder_->setChecked(inForce.hardwareEncoder);

    // The application belongs to the whole configuration, not to the slot, so it looks the same on
    // all slots.
    selectText(application_, working_.application);
    makeUnselectable(application_, QStringLiteral("FMLE"));
    loading_ = false;
    // Runs last because the loop above cleared the styles of the other slot buttons; this colours
    // them by stream state again and renames the start button for the new slot.
    refreshButtons();
}

// Writes the widgets into the shown slot of working_. It saves nothing outside the window; that
// takes apply() or a profile write.
void StreamingSettingsDialog::store()
{
    if (loading_)
        return;
    StreamDestination& slot = working_.streamSlots[size_t(shown_)];
    slot.destination = destination_->currentText();
    // What the operator typed is the operator's own.
    typedKey_[size_t(shown_)] = typedKey_[size_t(shown_)] || key_->isModified();
    // The flag is kept with "or" because the next load() clears the line's modified mark, while
    // the flag must last until the secrets are claimed, perhaps with another slot on show.
    typedUrl_[size_t(shown_)] = typedUrl_[size_t(shown_)] || url_->isModified();
    // The comparison has to precede the assignment of slot.url below, or it would never find a
    // change. Trimming keeps added spaces around the address from counting as one.
    if (url_->text().trimmed() != slot.url)
        slot.elsewhereOnly = false;
    slot.url = url_->text().trimmed();
    slot.key = key_->text().trimmed();
    // simplified() trims the ends and also joins inner runs of white space: "  Main   page "
    // becomes "Main page".
    slot.label = label_->text().simplified();
    // The hardware box shows the slot's own choice only where the slot was
    // shown editing its own quality; while it followed stream 1 the box
    // showed stream 1's, which must not become the slot's own when the
    // operator unticks "스트림 1 품질 사용".
    if (hardwareEncoder_->isEnabled())
        slot.quality.hardwareEncoder = hardwareEncoder_->isChecked();
    // The box is hidden for the first slot, whose stored flag is left untouched.
    if (shown_ > 0)
        slot.useStream1Quality = followStream1_->isChecked();
    working_.application = application_->currentText();
}

// Goes through all slots, not just the shown one, since the operator may have typed in several
// before saving. It must run before the configuration is written, because a secret still marked as
// a caller's is kept out of the store. The flags stay set, so a later save claims the same secrets
// again.
void StreamingSettingsDialog::takeTypedSecrets()
{
    for (int k = 0; k < kSlots; ++k) {
        // The entries are taken by position: 0 is the key, 1 and 2 are the login, 3 and 4 belong
        // to the address. A change of order in streamSecrets() must be followed here.
        const auto secrets = outputs::streamSecrets(working_.streamSlots[size_t(k)], k);
        if (typedKey_[size_t(k)])
            platform::net::forgetCallerSecret(secrets.at(0).first);
        if (typedLogin_[size_t(k)]) {
            platform::net::forgetCallerSecret(secrets.at(1).first);
            platform::net::forgetCallerSecret(secrets.at(2).first);
        }
        if (typedUrl_[size_t(k)]) {
            platform::net::forgetCallerSecret(secrets.at(3).first);
            platform::net::forgetCallerSecret(secrets.at(4).first);
        }
    }
}

// Sends what working_ holds, not what the widgets show, so callers run store() first.
void StreamingSettingsDialog::apply()
{
    takeTypedSecrets();
    const StreamingConfig streaming = working_;
    // The streaming part is replaced as a whole, not merged field by field.
    storeOutputPart(engine_, [&streaming](OutputConfig& config) { config.streaming = streaming; });
}

// The address line is changed before store(), so that the slot receives the new destination and
// its address together; load() then adapts labels, notes and visible fields to the choice.
void StreamingSettingsDialog::chooseDestination(const QString& text)
{
    if (loading_)
        return;
    const QString address = outputs::defaultUrl(text);
    if (!address.isEmpty() && (url_->text().isEmpty() || url_->text().startsWith(QLatin1String("rtmp"))))
        url_->setText(address);
    store();
    load(shown_);
}

// Replaces the slot's own quality with a preset. The list is disabled while the slot follows
// stream 1, so the operator cannot change a quality that is not in force.
void StreamingSettingsDialog::choosePreset(int index)
{
    const QList<StreamQuality>& presets = outputs::qualityPresets();
    if (loading_ || index < 0 || index >= presets.size())
        return;
    StreamQuality& own = working_.streamSlots[size_t(shown_)].quality;
    // Works on a copy so that the preset itself stays as it is. Source and hardware choice are
    // carried over from the slot; the hardware box is read again by the next store().
    StreamQuality chosen = presets[index];
    chosen.source = own.source;
    chosen.hardwareEncoder = own.hardwareEncoder;
    own = chosen;
}

void StreamingSettingsDialog::editQuality()
{
    // Brings the hardware box's present state into the slot first, as the quality dialog starts
    // from the slot's values. Cancelling keeps this store() and changes nothing else.
    store();
    StreamingQualityDialog dialog(working_.streamSlots[size_t(shown_)].quality, working_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    working_.streamSlots[size_t(shown_)].quality = dialog.quality();
    // The shared values go into the working copy and so count for all five streams, though the
    // dialog was opened for one.
    dialog.storeShared(&working_);
    load(shown_);
}

void StreamingSettingsDialog::editAdvanced()
{
    StreamDestination& slot = working_.streamSlots[size_t(shown_)];
    QDialog dialog(this);
    dialog.setWindowTitle(tr("고급"));
    // The form and its fields are children of the dialog on the stack and die with it, so their
    // values are read before this method returns.
    auto* form = new QFormLayout(&dialog);
    auto* username = new QLineEdit(slot.username, &dialog);
    username->setObjectName(QStringLiteral("username"));
    form->addRow(tr("스트림 사용자 이름"), username);
    auto* password = new QLineEdit(slot.password, &dialog);
    password->setObjectName(QStringLiteral("password"));
    password->setEchoMode(QLineEdit::Password);
    form->addRow(tr("비밀번호"), password);
    auto* userAgent = new QComboBox(&dialog);
    userAgent->setObjectName(QStringLiteral("userAgent"));
    userAgent->addItems({QStringLiteral("FMLE/3.0"), QStringLiteral("Wirecast/FM 1.0")});
    selectText(userAgent, slot.userAgent);
    form->addRow(tr("사용자 에이전트"), userAgent);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(tr("확인"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("ok"));
    buttons->addButton(tr("취소"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Must run while the lines still exist. A line built with its text starts unmodified, so
    // accepting without an edit claims nothing. Editing either the user name or the password marks
    // the whole login as typed.
    typedLogin_[size_t(shown_)] = typedLogin_[size_t(shown_)] || username->isModified() || password->isModified();
    // The login is taken exactly as typed, without the trimming store() gives the address and key,
    // since spaces may be part of a password.
    slot.username = username->text();
    slot.password = password->text();
    slot.userAgent = userAgent->currentText();
}

// The opener takes precedence if one is set. Otherwise a window of its own is opened, which needs
// the output manager; outputs_ is a QPointer and turns null when the manager is destroyed, and
// then nothing happens.
void StreamingSettingsDialog::showStatus()
{
    if (statusWindowOpener) {
        statusWindowOpener(shown_);
        return;
    }
    if (!outputs_)
        return;
    auto* window = new StreamingStatusDialog(engine_, *outputs_, shown_, this);
    // The window was made with new and outlives this call, so it deletes itself on closing; being
    // a child of this dialog, it goes with it at the latest.
    window->setAttribute(Qt::WA_DeleteOnClose);
    showActive(window);
}

// Reads the engine's state and touches no input field, so it can run at any time, including while
// the operator types.
void StreamingSettingsDialog::refreshButtons()
{
    bool any = false;
    for (int k = 0; k < kSlots; ++k)
        any = any || active(k);
    all_->setText(any ? tr("모두 정지") : tr("모두 시작"));
    all_->setStyleSheet(any ? colourStyle("#ff2d3d") : QString());

    const auto& streams = engine_.state().outputs.streams;
    // Slots count from 0 inside and from 1 on screen: shown_ 2 gives "3 시작" or "3 정지".
    slot_->setText((active(shown_) ? tr("%1 정지") : tr("%1 시작")).arg(shown_ + 1));
    slot_->setStyleSheet(stateStyle(streams[size_t(shown_)].status));
    for (int k = 0; k < kSlots; ++k) {
        // The shown slot's button keeps the green that load() gave it; its stream state is seen on
        // the start and stop button instead.
        if (k != shown_)
            slotButtons_[size_t(k)]->setStyleSheet(stateStyle(streams[size_t(k)].status));
    }
    // Same conditions as in showStatus(), so the button is disabled when a click would do nothing.
    // An opener set after construction counts from the next refresh.
    status_->setEnabled(outputs_ || statusWindowOpener);
}

bool StreamingSettingsDialog::stopAllowed()
{
    if (!padlock())
        return true;
    QMessageBox::information(this, tr("송출 설정"), tr("잠금 상태에서는 %1을(를) 멈출 수 없습니다").arg(tr("송출")));
    return false;
}

void StreamingSettingsDialog::startStopAll()
{
    // One running stream is enough to make the button a stop for all. The answer is taken once, so
    // the lock check and the command sent below agree even if apply() changes the states.
    bool any = false;
    for (int k = 0; k < kSlots; ++k)
        any = any || active(k);
    // Asked before store() and apply(), so a refused stop leaves the engine's configuration as it
    // was.
    if (any && !stopAllowed())
        return;
    store();
    // The configuration must reach the engine before the command, or a start would use the old
    // address, key and quality.
    apply();
    callFunction(engine_, any ? QStringLiteral("StopStreaming") : QStringLiteral("StartStreaming"));
    refreshButtons();
}

void StreamingSettingsDialog::startStopSlot()
{
    // Decided before apply() for the same reason as in startStopAll().
    const bool running = active(shown_);
    if (running && !stopAllowed())
        return;
    store();
    apply();
    // The slot goes out 0-based: with the button reading "3 시작" the value sent is "2".
    callFunction(engine_, running ? QStringLiteral("StopStreaming") : QStringLiteral("StartStreaming"), QString(),
                 QString::number(shown_));
    refreshButtons();
}

void StreamingSettingsDialog::loadProfiles()
{
    // "Default" comes first and is listed even if it was never stored; the check in the loop keeps
    // it from appearing twice.
    QStringList names{kDefaultProfile};
    for (const QString& name : streamingprofiles::names()) {
        if (!names.contains(name))
            names.append(name);
    }
    // The working profile may have no stored entry. Adding it here makes sure selectText() below
    // finds it: stored "A" with working "B" lists "Default", "A", "B".
    if (!names.contains(working_.profile))
        names.append(working_.profile);
    profiles_->clear();
    profiles_->addItems(names);
    selectText(profiles_, working_.profile);
}

void StreamingSettingsDialog::addProfile()
{
    // Runs before the question, so the new profile starts as a copy of everything in the window,
    // unsaved edits included.
    store();
    bool ok = false;
    const QString text = QInputDialog::getText(this, tr("프로필 추가"), tr("새 프로필 이름"), QLineEdit::Normal,
                                               working_.profile + QStringLiteral(" COPY"), &ok)
                             .trimmed();
    if (!ok || text.isEmpty())
        return;
    // The name is set before writing so that the stored copy carries it and loadProfiles() selects
    // it.
    working_.profile = text;
    takeTypedSecrets();
    streamingprofiles::write(text, working_);
    loadProfiles();
}

void StreamingSettingsDialog::deleteProfile()
{
    // The default profile cannot be deleted, as it is the one to fall back to.
    if (working_.profile == kDefaultProfile)
        return;
    streamingprofiles::remove(working_.profile);
    // Only the name changes. The deleted profile's values stay in working_ and on screen, now
    // under "Default", so no load() is needed.
    working_.profile = kDefaultProfile;
    loadProfiles();
}

void StreamingSettingsDialog::switchProfile(int index)
{
    const QString chosen = profiles_->itemText(index);
    // Choosing the current profile again must do nothing; going on would reload its stored values.
    // An index of -1 gives an empty text and ends here too.
    if (index < 0 || chosen == working_.profile)
        return;
    // The profile being left is saved under its own name, with its typed secrets claimed first,
    // before working_ is replaced.
    store();
    takeTypedSecrets();
    streamingprofiles::write(working_.profile, working_);
    // Reading into a separate object keeps working_ whole if read() returns false. The present
    // values then carry on under the chosen name.
    StreamingConfig stored;
    if (streamingprofiles::read(chosen, &stored)) {
        working_ = stored;
        // What the profile brings is stored already.
        typedKey_ = {};
        typedLogin_ = {};
        typedUrl_ = {};
    }
    // Set after the copy, so the name is the chosen one whatever the stored configuration says and
    // also when nothing was read.
    working_.profile = chosen;
    load(shown_);
}

} // namespace tolv::ui

#include "moc_streamingsettingsdialog.cpp"
