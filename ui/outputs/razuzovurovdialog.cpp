/*
 * Edits a working copy of the multi-recorder settings and shows how a running multi-recording gets
 * on. The constructor fills the controls from config_; after that a user's change goes through
 * applyConfig(), which reads the controls back into config_ and hands it to storeOutputPart().
 * rebuildRows() makes the source table from the four outputs and the engine's inputs, and
 * refreshStatus() writes the running figures into those rows, matched by the id kept in column 0.
 * loading_ is the shared guard: while it is set, code can change controls and cells without
 * storing anything. Start and stop just send a named function to the engine, and the button's look
 * follows the engine's state, not the click.
 */
#include "ui/outputs/razuzovurovdialog.h"

#include "audio/outputaudiochoices.h"
#include "engine/engine.h"
#include "engine/settings/outputchoices.h"
#include "engine/settings/settings.h"
#include "outputs/outputmanager.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/padlock.h"
#include "ui/outputs/outputconfigstore.h"
#include "ui/outputs/streamingstatusdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tolv::ui {

namespace {

// QColor::name() turns 11, 107, 28 into "#0b6b1c". selectFormat() gives this style to the chosen
// format button and applyConfig() to a pressed WAV button; an empty style sheet takes the colour
// away again.
const QString kSelected = QStringLiteral("background:%1;color:white;font-weight:bold").arg(QColor(11, 107, 28).name());

// Adding items to a fresh list selects the first one, so a later showValue() with an unknown value
// leaves that first item showing.
QComboBox* textList(const QStringList& items)
{
    auto* list = new QComboBox;
    list->addItems(items);
    return list;
}

// Plain decimal text without a unit, because applyConfig() reads the chosen item back with
// toInt(): "25" gives 25, while "25 Mbps" would give 0.
QStringList numbers(const QList<int>& values)
{
    QStringList out;
    for (int v : values)
        out.append(QString::number(v));
    return out;
}

// Selects the item whose text equals value exactly; else the list stays.
void showValue(QComboBox* list, const QString& value)
{
    const int at = list->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0)
        list->setCurrentIndex(at);
}

} // namespace

// The order matters: controls are made first, then filled while loading_ is set, then connected,
// so filling them cannot store anything. engine is kept as a reference and has to outlive the
// dialog. manager may be null or go away earlier, since it is held in a QPointer that
// refreshStatus() tests.
RazuzOvurovDialog::RazuzOvurovDialog(Engine& engine, media::OutputManager* manager, QWidget* parent)
    : QDialog(parent)
    , engine_(engine)
    , manager_(manager)
    , config_(engine.settings().outputs.config.razuzOvurov)
{
    chooseFolder = [](QWidget* owner, const QString& title, const QString& start) {
        return QFileDialog::getExistingDirectory(owner, title, start, QFileDialog::ShowDirsOnly);
    };
    setWindowTitle(tr("멀티코더"));
    // On the dark window the style's own check boxes (the table's first
    // column, the options) draw a dark grey frame on near black: light
    // frames instead, ticked ones filled as everywhere else.
    setStyleSheet(QStringLiteral(
        "QCheckBox::indicator, QTableWidget::indicator { width: 12px; height: 12px; border: 1px solid #a4acb5; "
        "background: #1d2126; }"
        "QCheckBox::indicator:checked, QTableWidget::indicator:checked { background: #2a6dc0; border-color: #5b93d8; "
        "image: url(:/ui/check.png); }"
        "QCheckBox::indicator:disabled, QTableWidget::indicator:disabled { border-color: #5d646c; }"
        "QCheckBox::indicator:checked:disabled { background: #3b5f8c; border-color: #3b5f8c; }"));
    auto* layout = new QVBoxLayout(this);

    // 1. The format buttons and the start button.
    auto* formats = new QHBoxLayout;
    const QList<std::pair<QString, QString>> formatList = {{QStringLiteral("AVI"), QStringLiteral("AVI")},
                                                           {tr("고화질 AVI"), QStringLiteral("HQAVI")},
                                                           {QStringLiteral("MKV"), QStringLiteral("MKV")},
                                                           {QStringLiteral("MP4"), QStringLiteral("MP4")},
                                                           {QStringLiteral("FFMPEG"), QStringLiteral("FFMPEG")}};
    for (const auto& [label, id] : formatList) {
        auto* button = new QPushButton(label);
        button->setCheckable(true);
        button->setFixedHeight(30);
        // A push button in a QDialog is auto-default unless told otherwise, and Enter could press
        // it. With this off here and on the dialog's other buttons, a stray Enter neither changes
        // the format nor starts a recording.
        button->setAutoDefault(false);
        // The id travels with the button as a property, and selectFormat() compares it with
        // config_.format. The label may be translated, the id must not be.
        button->setProperty("format", id);
        formats->addWidget(button);
        formatButtons_.append(button);
    }
    formats->addStretch();
    start_ = new QPushButton(tr("시작"));
    start_->setObjectName(QStringLiteral("start"));
    start_->setFixedSize(150, 44);
    start_->setAutoDefault(false);
    QFont font = start_->font();
    font.setPixelSize(16);
    font.setWeight(QFont::Bold);
    start_->setFont(font);
    formats->addWidget(start_);
    layout->addLayout(formats);

    // 2. The settings pages.
    pages_ = new QStackedWidget;
    pages_->setObjectName(QStringLiteral("pages"));
    auto* page0 = new QWidget;
    auto* form0 = new QFormLayout(page0);
    bitrate_ = textList(numbers({1, 2, 3, 4, 5, 6, 8, 12, 16, 20, 25, 28, 32, 48, 50, 75}));
    bitrate_->setObjectName(QStringLiteral("bitrate"));
    form0->addRow(tr("비트레이트 (Mbps)"), bitrate_);
    profile_ = textList({QStringLiteral("H264Baseline"), QStringLiteral("H264Main"), QStringLiteral("H264High"),
                         QStringLiteral("HEVCMain")});
    profile_->setObjectName(QStringLiteral("profile"));
    form0->addRow(tr("프로필"), profile_);
    hardware_ = new QCheckBox(tr("하드웨어 인코더 사용"));
    hardware_->setObjectName(QStringLiteral("hardware"));
    form0->addRow(QString(), hardware_);
    audioKbps_ = textList(numbers({96, 128, 160, 192, 384, 512}));
    audioKbps_->setObjectName(QStringLiteral("audioKbps"));
    form0->addRow(tr("오디오 비트레이트 (kbps)"), audioKbps_);
    pages_->addWidget(page0);

    auto* page1 = new QWidget;
    auto* form1 = new QFormLayout(page1);
    quality_ = textList({QStringLiteral("HQ"), QStringLiteral("SQ"), QStringLiteral("LQ")});
    quality_->setObjectName(QStringLiteral("quality"));
    form1->addRow(tr("품질"), quality_);
    auto* note = new QLabel(tr("Motion JPEG 4:2:2 + PCM 오디오 AVI로 녹화합니다."));
    note->setWordWrap(true);
    form1->addRow(note);
    pages_->addWidget(page1);

    auto* page2 = new QWidget;
    auto* form2 = new QFormLayout(page2);
    codec_ = textList(outputs::ffmpegCodecs());
    codec_->setObjectName(QStringLiteral("codec"));
    form2->addRow(tr("코덱"), codec_);
    videoQuality_ = textList(numbers({8, 10, 12, 15, 25, 50, 75}));
    videoQuality_->setObjectName(QStringLiteral("videoQuality"));
    form2->addRow(tr("비디오 품질 (Mbps / ProRes 단계)"), videoQuality_);
    pages_->addWidget(page2);
    layout->addWidget(pages_);

    // 3. Audio, splitting, WAV and NDI.
    auto* audioRow = new QHBoxLayout;
    audioRow->addWidget(new QLabel(tr("오디오")));
    audio_ = textList(razuzOvurovAudioChoices());
    audio_->setObjectName(QStringLiteral("audio"));
    audio_->setToolTip(tr("입력: 소스마다 그 입력 자체의 소리(페이더·음소거 앞). 출력 1~4 행은 출력 설정의 오디오 채널을 씁니다."));
    audioRow->addWidget(audio_);
    audioRow->addWidget(new QLabel(tr("새 파일 분할 간격 (분)")));
    newFile_ = textList(QStringList{tr("없음")} + numbers({1, 5, 10, 15, 20, 30, 60}));
    newFile_->setObjectName(QStringLiteral("newFile"));
    newFile_->setEnabled(false);
    newFile_->setToolTip(tr("멀티코더 새 파일 분할은 아직 지원하지 않습니다"));
    audioRow->addWidget(newFile_);
    wav_ = new QPushButton(tr("WAV 파일 녹음"));
    wav_->setObjectName(QStringLiteral("wav"));
    wav_->setCheckable(true);
    wav_->setAutoDefault(false);
    audioRow->addWidget(wav_);
    ndi_ = new QCheckBox(tr("NDI를 원래 MOV 형식으로 녹화"));
    ndi_->setObjectName(QStringLiteral("ndiOriginal"));
    ndi_->setEnabled(false);
    audioRow->addWidget(ndi_);
    audioRow->addStretch();
    layout->addLayout(audioRow);

    // 4. The source table.
    table_ = new QTableWidget(0, 4);
    table_->setObjectName(QStringLiteral("sources"));
    table_->setHorizontalHeaderLabels({tr("입력"), tr("시간"), tr("드롭 프레임"), tr("폴더")});
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Interactive);
    table_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Interactive);
    table_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    table_->verticalHeader()->hide();
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    // No cell opens a text editor, but the tick boxes in column 0 still answer clicks.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(table_, 1);

    // 5. Unsupported inputs and the folder.
    auto* bottom = new QHBoxLayout;
    unsupported_ = new QCheckBox(tr("지원되지 않는 입력 표시"));
    unsupported_->setObjectName(QStringLiteral("unsupported"));
    bottom->addWidget(unsupported_);
    bottom->addStretch();
    folder_ = new QPushButton(tr("녹화 폴더 변경"));
    folder_->setObjectName(QStringLiteral("folder"));
    folder_->setAutoDefault(false);
    bottom->addWidget(folder_);
    layout->addLayout(bottom);

    // Runs from construction to destruction, also while nothing records, so times and drops move
    // on between the engine's own signals.
    timer_ = new QTimer(this);
    timer_->setInterval(500);
    connect(timer_, &QTimer::timeout, this, &RazuzOvurovDialog::refreshStatus);
    timer_->start();

    // Fill the controls from the working copy.
    loading_ = true;
    showValue(bitrate_, QString::number(config_.videoBitrateMbps));
    // One stored number serves two lists. A stored 25 is in both; a stored 20 is in bitrate_
    // alone, so videoQuality_ stays on its first item, 8.
    showValue(videoQuality_, QString::number(config_.videoBitrateMbps));
    showValue(profile_, config_.profile);
    hardware_->setChecked(config_.hardwareEncoder);
    showValue(audioKbps_, QString::number(config_.audioKbps));
    showValue(quality_, config_.quality);
    // applyConfig() stores an empty codec for formats other than FFMPEG, so empty is a normal
    // value here and selects MPEG-2 if the list has it.
    showValue(codec_, config_.codec.isEmpty() ? QStringLiteral("MPEG-2") : config_.codec);
    showValue(audio_, config_.audio);
    wav_->setChecked(config_.wav);
    ndi_->setChecked(config_.ndiOriginal);
    // Opening the dialog stores nothing: a stored value no list holds stays.
    selectFormat(config_.format);
    loading_ = false;

    // setChecked() does not send clicked. It does send toggled, and with that signal the
    // setChecked() calls inside selectFormat() would enter it again.
    for (QPushButton* button : formatButtons_)
        connect(button, &QPushButton::clicked, this,
                [this, button] { selectFormat(button->property("format").toString()); });
    for (QComboBox* list : {bitrate_, profile_, audioKbps_, quality_, codec_, videoQuality_, audio_})
        connect(list, &QComboBox::currentIndexChanged, this, [this] { applyConfig(); });
    connect(hardware_, &QCheckBox::toggled, this, [this] { applyConfig(); });
    connect(wav_, &QPushButton::toggled, this, [this] { applyConfig(); });
    connect(unsupported_, &QCheckBox::toggled, this, [this](bool on) { unsupportedToggled(on); });
    connect(folder_, &QPushButton::clicked, this, [this] { changeFolder(); });
    connect(start_, &QPushButton::clicked, this, [this] { startClicked(); });
    connect(&engine_, &Engine::outputsChanged, this, &RazuzOvurovDialog::refreshStatus);
    connect(&engine_, &Engine::inputsChanged, this, &RazuzOvurovDialog::rebuildRows);
    rebuildRows();
    resize(820, 520);
}

// Does the work of an exclusive button group. An id that no button carries unticks them all, shows
// page 0 and is still kept in config_.format. The closing applyConfig() also takes over the
// bitrate and codec that go with the new format.
void RazuzOvurovDialog::selectFormat(const QString& format)
{
    config_.format = format;
    for (QPushButton* button : formatButtons_) {
        const bool on = button->property("format").toString() == format;
        // A click on the button already chosen has just unticked it; setting the state here ticks
        // it again.
        button->setChecked(on);
        button->setStyleSheet(on ? kSelected : QString());
    }
    if (format == QLatin1String("AVI") || format == QLatin1String("HQAVI"))
        pages_->setCurrentIndex(1);
    else if (format == QLatin1String("FFMPEG"))
        pages_->setCurrentIndex(2);
    else
        pages_->setCurrentIndex(0);
    applyConfig();
}

// Reads the whole set of controls, not just the changed one, so one slot serves them all. Format,
// folder and sources are not read here: selectFormat(), changeFolder() and itemChanged() put them
// into config_ first and then call this to store them.
void RazuzOvurovDialog::applyConfig()
{
    // Stands before the loading_ test so that the button gets its colour when the dialog opens as
    // well.
    wav_->setStyleSheet(wav_->isChecked() ? kSelected : QString());
    if (loading_)
        return;
    // With 50 chosen in videoQuality_ and 8 in bitrate_, going from FFMPEG to MP4 turns the stored
    // 50 into 8, and going back restores 50.
    const bool ffmpeg = config_.format == QLatin1String("FFMPEG");
    config_.videoBitrateMbps = (ffmpeg ? videoQuality_ : bitrate_)->currentText().toInt();
    config_.profile = profile_->currentText();
    config_.hardwareEncoder = hardware_->isChecked();
    config_.audioKbps = audioKbps_->currentText().toInt();
    config_.quality = quality_->currentText();
    // The codec list keeps its choice while its page is hidden, so a return to FFMPEG in the same
    // dialog stores that choice again.
    config_.codec = ffmpeg ? codec_->currentText() : QString();
    config_.audio = audio_->currentText();
    config_.wav = wav_->isChecked();
    const RazuzOvurovConfig part = config_;
    storeOutputPart(engine_, [&part](OutputConfig& config) { config.razuzOvurov = part; });
}

// An empty config_.folder stands for the general recording folder. It is asked for at each call,
// so a change there shows at the next rebuild.
QString RazuzOvurovDialog::shownFolder() const
{
    return config_.folder.isEmpty() ? engine_.settings().recordingDirectory() : config_.folder;
}

void RazuzOvurovDialog::rebuildRows()
{
    QList<std::pair<QString, QString>> rows; // id, label
    // For n = 1 the id is "Output1" and the label "Output 1". The id is what gets stored and
    // compared with the manager's records, so its spelling must not follow the label.
    for (int n = 1; n <= 4; ++n)
        rows.append({QStringLiteral("Output%1").arg(n), QStringLiteral("Output %1").arg(n)});
    const bool all = unsupported_->isChecked();
    for (const InputItem& input : engine_.state().inputs)
        if (all || isLiveType(input.type))
            rows.append({input.key.toString(QUuid::WithoutBraces), input.title});

    // Filling cells can send itemChanged, and on a later rebuild the slot is already connected;
    // loading_ makes it return before it touches config_.sources.
    loading_ = true;
    table_->setRowCount(int(rows.size()));
    const QString folder = QDir::toNativeSeparators(shownFolder());
    for (int r = 0; r < rows.size(); ++r) {
        auto* first = new QTableWidgetItem(rows[r].second);
        first->setData(Qt::UserRole, rows[r].first);
        first->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        first->setCheckState(config_.sources.contains(rows[r].first) ? Qt::Checked : Qt::Unchecked);
        // The table owns the item from here on and deletes the one that held this cell before.
        table_->setItem(r, 0, first);
        const QStringList texts = {QStringLiteral("00:00:00"), QStringLiteral("0"), folder};
        for (int c = 1; c <= 3; ++c) {
            auto* item = new QTableWidgetItem(texts[c - 1]);
            item->setFlags(Qt::ItemIsEnabled);
            table_->setItem(r, c, item);
        }
    }
    loading_ = false;
    // This method runs many times, and a second connection would make one tick call itemChanged()
    // twice. On the first run itemConnection_ is empty and disconnect() does nothing.
    disconnect(itemConnection_);
    itemConnection_ = connect(table_, &QTableWidget::itemChanged, this, &RazuzOvurovDialog::itemChanged);
    // The cells were just reset to 00:00:00 and 0; this puts the figures of a running recording
    // back at once instead of at the next timer tick.
    refreshStatus();
}

void RazuzOvurovDialog::itemChanged(QTableWidgetItem* item)
{
    if (loading_ || item->column() != 0)
        return;
    const QString id = item->data(Qt::UserRole).toString();
    // Taking the id out before adding it keeps it single, and a newly ticked source goes to the
    // end: from Output1, Output2, unticking and ticking Output1 gives Output2, Output1.
    config_.sources.removeAll(id);
    if (item->checkState() == Qt::Checked)
        config_.sources.append(id);
    applyConfig();
}

// Called by the timer, by outputsChanged and by rebuildRows(), so it sets the complete state each
// time and relies on no earlier call.
void RazuzOvurovDialog::refreshStatus()
{
    const bool running = engine_.state().outputs.razuzOvurovOn;
    start_->setText(running ? tr("정지") : tr("시작"));
    start_->setStyleSheet(running ? QStringLiteral("background:%1;color:white").arg(QColor(255, 45, 61).name())
                                  : QString());
    // newFile_ and ndi_ stay out of this list: they are disabled for good, and
    // setEnabled(!running) would switch them on whenever nothing records.
    for (QWidget* w : std::initializer_list<QWidget*>{pages_, audio_, unsupported_, folder_, wav_})
        w->setEnabled(!running);
    for (QPushButton* button : formatButtons_)
        button->setEnabled(!running);
    if (!manager_)
        return;
    const QList<media::OutputManager::McRow> records = manager_->razuzOvurovRows();
    // setFlags() and setText() below can send itemChanged, which must not store anything. The
    // earlier value is put back, not plain false, so a caller that is itself loading keeps its
    // guard.
    const bool wasLoading = loading_;
    loading_ = true;
    for (int r = 0; r < table_->rowCount(); ++r) {
        QTableWidgetItem* first = table_->item(r, 0);
        // Without ItemIsEnabled a tick box shows its state but takes no click, which fixes the
        // sources while recording.
        first->setFlags(running ? Qt::ItemIsUserCheckable : Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        const QString id = first->data(Qt::UserRole).toString();
        // A row without a matching record keeps the texts it has.
        for (const media::OutputManager::McRow& record : records) {
            if (record.source != id)
                continue;
            table_->item(r, 1)->setText(StreamingStatusDialog::uptimeText(record.elapsedMs));
            table_->item(r, 2)->setText(QString::number(record.dropped));
            // Shows where the file really is, which replaces the configured folder that
            // rebuildRows() wrote.
            table_->item(r, 3)->setText(QDir::toNativeSeparators(QFileInfo(record.path).absolutePath()));
        }
    }
    loading_ = wasLoading;
}

// The engine's state decides between start and stop, not the button's text. The lock is asked on
// the stop path alone, so starting works while it is on.
void RazuzOvurovDialog::startClicked()
{
    if (engine_.state().outputs.razuzOvurovOn) {
        if (padlock()) {
            QMessageBox::information(this, tr("멀티코더"), tr("잠금 상태에서는 멀티코더를 멈출 수 없습니다"));
            return;
        }
        callFunction(engine_, QStringLiteral("StopRazuzOvurov"));
        return;
    }
    // Opening the dialog stores nothing, so the values on screen may differ from the stored ones;
    // this makes the recording start with what is shown.
    applyConfig();
    callFunction(engine_, QStringLiteral("StartRazuzOvurov"));
}

void RazuzOvurovDialog::unsupportedToggled(bool on)
{
    if (on
        && QMessageBox::warning(this, tr("멀티코더"),
                                tr("파일·이미지 입력의 ISO 녹화는 공식 지원 기능이 아니며 문제를 일으킬 수 있습니다. 목록에 "
                                   "보이게 할까요?"),
                                QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes) {
        // Without the blocker, unticking would call this slot again with on false and rebuild the
        // rows for nothing.
        const QSignalBlocker blocker(unsupported_);
        unsupported_->setChecked(false);
        return;
    }
    rebuildRows();
}

void RazuzOvurovDialog::changeFolder()
{
    const QString chosen = chooseFolder(this, tr("녹화 폴더 변경"), shownFolder());
    if (chosen.isEmpty())
        return;
    // Stored with forward slashes; rebuildRows() turns them back into the system's own separators
    // for display. An empty answer, as after a cancel, has already left the old folder in place.
    config_.folder = QDir::fromNativeSeparators(chosen);
    applyConfig();
    rebuildRows();
}

} // namespace tolv::ui

#include "moc_razuzovurovdialog.cpp"
