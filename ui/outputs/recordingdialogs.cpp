/*
 * Holds two dialogs: one edits the settings of recordings 1 and 2, the other shows the figures of
 * a running recording. The setup dialog has one set of fields for both recordings; shown_ tells
 * whose values they hold, storeRecorder() saves them into settings_ or block_, and
 * selectRecorder() loads the other side, so the save has to come before the switch.
 * formatChanged() fits the rows, the audio switch, the file extension and the example name to the
 * chosen format. The edited settings leave through result(), while applyOk() itself puts the audio
 * choices into the running engine and the stored configuration. The information dialog polls a set
 * of functions once a second and rebuilds its whole text each time.
 */
#include "ui/outputs/recordingdialogs.h"

#include "audio/outputaudiochoices.h"
#include "audio/outputaudiofunctions.h"
#include "engine/engine.h"
#include "engine/settings/outputchoices.h"
#include "outputs/lameruntime.h"
#include "ui/kit/dialog.h"
#include "ui/outputs/outputconfigstore.h"
#include "ui/outputs/streamingstatusdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

const QString kSelected = QStringLiteral("background:#0b6b1c;color:white;font-weight:bold");
const QString kDim = QStringLiteral("color: #8d959e;");

// Ignores case, so a stored "mp3" counts as well; the other format names in this dialog are
// compared exactly.
bool isMp3(const QString& format)
{
    return format.compare(QLatin1String("MP3"), Qt::CaseInsensitive) == 0;
}

// Selects the item whose data equals value, else the first item.
void selectData(QComboBox* list, int value)
{
    const int at = list->findData(value);
    list->setCurrentIndex(at >= 0 ? at : 0);
}

// Each number is both text and item data. selectData() finds it by the data, and storeInto() reads
// it back from there without parsing text.
QComboBox* numberList(const QList<int>& values)
{
    auto* list = new QComboBox;
    for (int v : values)
        list->addItem(QString::number(v), v);
    return list;
}

// The file name part of a path without its last extension.
QString baseNameOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // Cuts at the last dot alone: "show.one.mp4" gives "show.one". A name without a dot is kept
    // whole, and ".mp4" gives an empty text, which callers have to handle.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? name.left(dot) : name;
}

// Converts separators first, so a Windows path typed with backslashes counts as having a folder
// too.
bool hasFolderPart(const QString& path)
{
    return QDir::fromNativeSeparators(path).contains(QLatin1Char('/'));
}

} // namespace

// Works on copies: settings_ for recording 1 and the shared values, block_ for recording 2. The
// caller's settings stay as they are, and cancelling just drops the copies.
RecordingSetupDialog::RecordingSetupDialog(const Settings& settings, const QString& encoder, QWidget* parent)
    : QDialog(parent)
    , settings_(settings)
    , block_(settings.outputs.config.recorder2)
    , encoder_(encoder)
{
    chooseFile = [](QWidget* owner, const QString& title, const QString& start, const QString& filter) {
        return QFileDialog::getSaveFileName(owner, title, start, filter);
    };
    setWindowTitle(tr("녹화 설정"));
    // With an engine running, its present audio choices replace those in the passed settings, for
    // both recordings, so the dialog opens with what is in use now. Without one the passed values
    // stay.
    if (Engine* live = audio2Engine()) {
        const OutputConfig& c = live->settings().outputs.config;
        OutputConfig& own = settings_.outputs.config;
        own.recordingAudioOn = c.recordingAudioOn;
        own.recordingAudio = c.recordingAudio;
        own.recordingAudioDelayMs = c.recordingAudioDelayMs;
        own.recordingWav = c.recordingWav;
        block_.audioOn = c.recorder2.audioOn;
        block_.audio = c.recorder2.audio;
        block_.audioDelayMs = c.recorder2.audioDelayMs;
        block_.wav = c.recorder2.wav;
    }

    // The format list.
    formats_ = new QListWidget;
    formats_->setObjectName(QStringLiteral("recFormat"));
    formats_->setFixedWidth(120);
    // The row numbers are a contract: currentFormat() and selectRecorder() use 0 AVI or MKV, 3
    // MP4, 4 FFMPEG, 5 HQAVI and 6 MP3. Moving a row means changing both, and the two row numbers
    // used just below.
    for (const QString& text : {QStringLiteral("AVI"), QStringLiteral("WMV"), tr("WMV 스트리밍"), QStringLiteral("MP4"),
                                QStringLiteral("FFMPEG"), tr("고화질 AVI"), tr("MP3 (소리만)")})
        formats_->addItem(text);
    for (int row : {1, 2})
        formats_->item(row)->setFlags(formats_->item(row)->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    QString reason;
    QListWidgetItem* mp3 = formats_->item(6);
    // MP3 needs the LAME library at run time. If it cannot be used, the row is greyed out and its
    // tooltip gives the reason that available() filled in.
    if (media::lame::available(&reason)) {
        mp3->setToolTip(tr("영상 없이 소리만 MP3 파일로 녹음합니다 (LAME %1).").arg(media::lame::version()));
    } else {
        mp3->setFlags(mp3->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        mp3->setToolTip(reason);
    }
    formats_->setCurrentRow(3);

    // The top row.
    auto* top = new QHBoxLayout;
    auto* one = new QPushButton(QStringLiteral("1"));
    auto* two = new QPushButton(QStringLiteral("2"));
    one_ = one;
    two_ = two;
    for (QPushButton* b : {one, two}) {
        b->setFixedSize(48, 28);
        b->setAutoDefault(false);
        top->addWidget(b);
    }
    top->addStretch();
    recSource_ = new QComboBox;
    recSource_->setObjectName(QStringLiteral("recSource"));
    // The item data is the output number, 1 to 4, while the index is one less; selectRecorder()
    // relies on that offset.
    for (int n = 1; n <= 4; ++n)
        recSource_->addItem(QStringLiteral("Output %1").arg(n), n);
    top->addWidget(recSource_);
    use_ = new QCheckBox(tr("사용"));
    use_->setToolTip(tr("녹화 2는 녹화 1과 함께 시작하고 멈춥니다"));
    top->addWidget(use_);
    top->addStretch();

    // The form.
    auto* form = new QFormLayout;
    form_ = form;
    recFile_ = new QLineEdit;
    recFile_->setObjectName(QStringLiteral("recFile"));
    auto* browse = new QPushButton(tr("찾아보기..."));
    browse->setAutoDefault(false);
    fileRow_ = new QWidget;
    auto* fileLayout = new QHBoxLayout(fileRow_);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    fileLayout->addWidget(recFile_, 1);
    fileLayout->addWidget(browse);
    form->addRow(tr("파일 이름"), fileRow_);

    recExample_ = new QLabel;
    recExample_->setObjectName(QStringLiteral("recExample"));
    recExample_->setStyleSheet(kDim);
    form->addRow(tr("예"), recExample_);

    // Size and frame rate are shown for information: one item each, taken from the settings, and
    // disabled. storeInto() does not read them.
    recSize_ = new QComboBox;
    recSize_->setObjectName(QStringLiteral("recSize"));
    recSize_->addItem(QStringLiteral("%1x%2").arg(settings_.display.outputSize.width()).arg(settings_.display.outputSize.height()));
    recSize_->setEnabled(false);
    form->addRow(tr("크기"), recSize_);
    recRate_ = new QComboBox;
    recRate_->setObjectName(QStringLiteral("recRate"));
    recRate_->addItem(settings_.formatLabel());
    recRate_->setEnabled(false);
    form->addRow(tr("프레임 속도"), recRate_);

    mp3Note_ = new QLabel(tr("영상 없이 아래 오디오 선택의 소리만 MP3 파일로 녹음합니다. 영상 인코더는 쓰지 않습니다."));
    mp3Note_->setObjectName(QStringLiteral("mp3Note"));
    mp3Note_->setWordWrap(true);
    mp3Note_->setStyleSheet(kDim);
    form->addRow(QString(), mp3Note_);

    recBitrate_ = numberList({1, 2, 3, 4, 5, 6, 8, 12, 16, 20, 25, 28, 32, 48, 50, 75});
    recBitrate_->setObjectName(QStringLiteral("recBitrate"));
    form->addRow(tr("비트레이트 (Mbps)"), recBitrate_);

    recProfile_ = new QComboBox;
    recProfile_->setObjectName(QStringLiteral("recProfile"));
    recProfile_->addItems({QStringLiteral("H264Baseline"), QStringLiteral("H264Main"), QStringLiteral("H264High"),
                           QStringLiteral("HEVCMain")});
    recProfile_->setToolTip(tr("H264Baseline 고정(공장값). 다른 프로필은 다음 단계."));
    form->addRow(tr("프로필"), recProfile_);

    recHardware_ = new QCheckBox(tr("하드웨어 인코더 사용"));
    recHardware_->setObjectName(QStringLiteral("recHardware"));
    recHardware_->setToolTip(encoder_.isEmpty()
                                 ? tr("Windows: 하드웨어 H.264 인코더(NVIDIA NVENC 등)를 Media Foundation으로 씁니다. 이 경로의 "
                                      "AAC는 최대 192 kbps입니다. 끄면 소프트웨어 인코더.")
                                 : tr("마지막 녹화의 인코더: %1").arg(encoder_));
    form->addRow(QString(), recHardware_);

    recFault_ = new QCheckBox(tr("장애 내성"));
    recFault_->setObjectName(QStringLiteral("recFault"));
    recFault_->setToolTip(tr("조각난(fragmented) MP4로 저장해 정전·강제 종료 뒤에도 그때까지의 영상이 남습니다. 일부 재생기와 "
                             "맞지 않을 수 있습니다. Windows 하드웨어 인코더 경로에서만 됩니다."));
    form->addRow(QString(), recFault_);

    recAudioOn_ = new QCheckBox;
    recAudioOn_->setObjectName(QStringLiteral("recAudioOn"));
    recAudioChoice_ = new QComboBox;
    recAudioChoice_->setObjectName(QStringLiteral("recAudioChoice"));
    recAudioChoice_->addItems(recordingAudioChoices());
    recAudioChoice_->setToolTip(tr("녹화할 믹스: 마스터, 버스 하나 또는 버스 조합(MA = 마스터와 버스 A를 나란히 4채널). "
                                   "MP4·MKV·FFMPEG는 앞 2채널만 기록하고 AVI는 모든 채널을 기록합니다."));
    // Switch and list sit in one widget so that they form a single row with one label.
    audioRow_ = new QWidget;
    auto* audioLayout = new QHBoxLayout(audioRow_);
    audioLayout->setContentsMargins(0, 0, 0, 0);
    audioLayout->addWidget(recAudioOn_);
    audioLayout->addWidget(recAudioChoice_, 1);
    form->addRow(tr("오디오"), audioRow_);

    recAudioDelay_ = new QSpinBox;
    recAudioDelay_->setObjectName(QStringLiteral("recAudioDelay"));
    recAudioDelay_->setRange(-kAudioDelayLimitMs, kAudioDelayLimitMs);
    recAudioDelay_->setSuffix(tr(" 밀리초"));
    recAudioDelay_->setToolTip(tr("녹화의 소리를 그림보다 늦게(양수) 또는 빠르게(음수) 맞춥니다. 외부 믹서를 거친 소리는 보통 "
                                  "30p에서 -80, 25p에서 -100 정도입니다."));
    form->addRow(tr("오디오 지연"), recAudioDelay_);

    recAudioBitrate_ = numberList({96, 128, 160, 192, 384, 512});
    recAudioBitrate_->setObjectName(QStringLiteral("recAudioBitrate"));
    form->addRow(tr("오디오 비트레이트 (Kbps)"), recAudioBitrate_);

    mp3Bitrate_ = numberList(outputs::mp3Bitrates());
    mp3Bitrate_->setObjectName(QStringLiteral("mp3Bitrate"));
    mp3Bitrate_->setToolTip(tr("고정 비트레이트(CBR) MP3, 48 kHz. 말소리는 128, 음악은 192 이상을 권합니다."));
    form->addRow(tr("MP3 비트레이트 (Kbps)"), mp3Bitrate_);

    recNewFile_ = new QComboBox;
    recNewFile_->setObjectName(QStringLiteral("recNewFile"));
    // The item data is the interval in minutes, with 0 for no splitting; result() stores that
    // number.
    recNewFile_->addItem(tr("없음"), 0);
    for (int minutes : {1, 5, 10, 15, 20, 30, 60})
        recNewFile_->addItem(tr("%1분").arg(minutes), minutes);
    recNewFile_->setToolTip(tr("녹화를 끊지 않고 이 간격마다 새 파일로 나눕니다(파일 이름은 각 파일의 시작 시각)."));
    form->addRow(tr("새 파일 분할 간격"), recNewFile_);

    recAviFile_ = new QComboBox;
    recAviFile_->setObjectName(QStringLiteral("recAviFile"));
    recAviFile_->addItems({QStringLiteral("AVI"), QStringLiteral("MKV")});
    form->addRow(tr("파일 형식"), recAviFile_);

    recCodec_ = new QComboBox;
    recCodec_->setObjectName(QStringLiteral("recCodec"));
    recCodec_->addItems(outputs::ffmpegCodecs());
    recCodec_->setToolTip(tr("x264 계열은 LGPL 빌드에 없어 하드웨어/Media Foundation H.264로 인코딩합니다"));
    form->addRow(tr("코덱"), recCodec_);

    recQuality_ = new QComboBox;
    recQuality_->setObjectName(QStringLiteral("recQuality"));
    recQuality_->addItems({QStringLiteral("HQ"), QStringLiteral("SQ"), QStringLiteral("LQ")});
    form->addRow(tr("품질"), recQuality_);

    recWav_ = new QPushButton(tr("WAV 파일 녹음"));
    recWav_->setObjectName(QStringLiteral("recWav"));
    recWav_->setCheckable(true);
    recWav_->setAutoDefault(false);
    recWav_->setFixedWidth(120);

    auto* left = new QVBoxLayout;
    left->addWidget(formats_, 1);
    left->addWidget(recWav_);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addLayout(form, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(okCancelButtons(this));

    // The stored choices of recording 1 only.
    selectData(recBitrate_, settings_.recording.bitrateMbps);
    selectData(recAudioBitrate_, settings_.recording.audioKbps);
    // The split interval and fault tolerance are filled only here. selectRecorder() leaves them
    // alone, so their widgets carry the choice through every switch between 1 and 2 until result()
    // reads them.
    selectData(recNewFile_, settings_.recording.newFileEvery);
    recProfile_->setCurrentText(settings_.recording.profile);
    recHardware_->setChecked(settings_.recording.hardwareEncoder);
    recFault_->setChecked(settings_.recording.faultTolerant);

    // Handles clicks by the user. lockAudio() changes the box with signals blocked and therefore
    // sets the list's state itself.
    connect(recAudioOn_, &QCheckBox::toggled, recAudioChoice_, &QWidget::setEnabled);
    connect(formats_, &QListWidget::currentRowChanged, this, [this] { formatChanged(); });
    // Codec and container both count as a change of format, since either can change the file
    // extension.
    connect(recCodec_, &QComboBox::currentIndexChanged, this, [this] { formatChanged(); });
    connect(recAviFile_, &QComboBox::currentIndexChanged, this, [this] { formatChanged(); });
    connect(recFile_, &QLineEdit::textChanged, this, [this] { updateExample(); });
    connect(recWav_, &QPushButton::toggled, this, [this](bool on) { recWav_->setStyleSheet(on ? kSelected : QString()); });
    connect(this, &QDialog::accepted, this, [this] { applyOk(); });
    connect(browse, &QPushButton::clicked, this, [this] { chooseFileClicked(); });
    // Save first, then switch: storeRecorder() goes by shown_, which still names the recording
    // whose values are in the fields. The other way round, the edits would be lost when
    // selectRecorder() refills the fields.
    connect(one, &QPushButton::clicked, this, [this] {
        storeRecorder();
        selectRecorder(1);
    });
    connect(two, &QPushButton::clicked, this, [this] {
        storeRecorder();
        selectRecorder(2);
    });

    // No storeRecorder() before this first call: the fields are not filled yet and would overwrite
    // recording 1's settings.
    selectRecorder(1);
    resize(620, sizeHint().height());
}

// Row 0 stands for two formats, told apart by the container list. The default branch covers MP4 in
// row 3, the two disabled WMV rows and a list without a current row.
QString RecordingSetupDialog::currentFormat() const
{
    switch (formats_->currentRow()) {
    case 0:
        return recAviFile_->currentText() == QLatin1String("MKV") ? QStringLiteral("MKV") : QStringLiteral("AVI");
    case 4:
        return QStringLiteral("FFMPEG");
    case 5:
        return QStringLiteral("HQAVI");
    case 6:
        return QStringLiteral("MP3");
    default:
        return QStringLiteral("MP4");
    }
}

// Loads one recording into the shared fields and saves nothing itself. A number other than 2
// counts as 1.
void RecordingSetupDialog::selectRecorder(int n)
{
    // Keeps formatChanged() and updateExample() from running on half-filled fields, where the new
    // format would meet the other recording's file name and audio lock. The single formatChanged()
    // call at the end does their work once everything is set.
    const QSignalBlocker b1(formats_), b2(recCodec_), b3(recAviFile_), b4(recFile_);
    shown_ = n == 2 ? 2 : 1;
    one_->setStyleSheet(shown_ == 1 ? kSelected : QString());
    two_->setStyleSheet(shown_ == 2 ? kSelected : QString());

    // Both recordings are brought into the same structure, so the code below need not tell them
    // apart.
    const Recorder2Config f = shown_ == 1 ? settings_.recordingSetup(0) : block_;
    // MP4 is the answer for a format name that none of the tests below know.
    int row = 3;
    if (f.format == QLatin1String("FFMPEG"))
        row = 4;
    else if (f.format == QLatin1String("HQAVI"))
        row = 5;
    else if (f.format == QLatin1String("AVI") || f.format == QLatin1String("MKV"))
        row = 0;
    else if (isMp3(f.format))
        row = 6;
    formats_->setCurrentRow(row);
    recAviFile_->setCurrentText(f.format == QLatin1String("MKV") ? QStringLiteral("MKV") : QStringLiteral("AVI"));
    // The codec field has two uses, as in storeInto(): the codec name for FFMPEG and the quality,
    // such as "SQ", for HQAVI. An empty one leaves both lists as they stand.
    if (!f.codec.isEmpty()) {
        if (f.format == QLatin1String("FFMPEG"))
            recCodec_->setCurrentText(f.codec);
        else if (f.format == QLatin1String("HQAVI"))
            recQuality_->setCurrentText(f.codec);
    }
    // Brings the stored output into 1 to 4 before making an index of it: 3 gives index 2, and a
    // stored 0 becomes 1 and gives index 0.
    recSource_->setCurrentIndex(std::clamp(f.source, 1, 4) - 1);
    use_->setVisible(shown_ == 2);
    // Set on recording 1's page too, where the box is hidden; storeInto() reads it for recording 2
    // alone.
    use_->setChecked(block_.enabled);

    // Both recordings are shown in the one recording folder; what differs is the stem and the
    // extension.
    recFile_->setText(QDir::toNativeSeparators(QDir(settings_.recordingDirectory()).filePath(
        f.stem + QLatin1Char('.') + outputs::recordingExtension(f.format, f.codec))));
    selectData(recBitrate_, f.bitrateMbps);
    selectData(recAudioBitrate_, f.audioKbps);
    recProfile_->setCurrentText(f.profile);
    recHardware_->setChecked(f.hardwareEncoder);
    // A stored rate that is not in the list falls back to the 192 entry, not to the first item as
    // selectData() would.
    const int mp3At = mp3Bitrate_->findData(f.mp3Kbps);
    mp3Bitrate_->setCurrentIndex(mp3At >= 0 ? mp3At : mp3Bitrate_->findData(192));

    // Has to be cleared before formatChanged(). If the other recording was MP3, the lock is still
    // on and savedAudio_ holds that recording's switch; starting unlocked makes lockAudio() save
    // the switch set just below.
    mp3Lock_ = false;
    recAudioOn_->setEnabled(true);
    recAudioOn_->setChecked(f.audioOn);
    // setChecked() sends no signal when the box already has that state, so the list is set here in
    // any case.
    recAudioChoice_->setEnabled(recAudioOn_->isChecked());
    // A stored mix that matches none of the choices is shown as Master.
    const QString mix = matchAudioChoice(recordingAudioChoices(), f.audio);
    recAudioChoice_->setCurrentText(mix.isEmpty() ? QStringLiteral("Master") : mix);
    recAudioDelay_->setValue(clampAudioDelayMs(f.audioDelayMs));
    recWav_->setChecked(f.wav);
    formatChanged();
}

// Writes into whatever it is given: storeRecorder() passes the members, result() passes copies.
// Only the side named by shown_ is written; the other keeps what an earlier storeRecorder() put
// there.
void RecordingSetupDialog::storeInto(Settings& settings, Recorder2Config& block) const
{
    const QString format = currentFormat();
    QString codec;
    if (format == QLatin1String("HQAVI"))
        codec = recQuality_->currentText();
    else if (format == QLatin1String("FFMPEG"))
        codec = recCodec_->currentText();
    const QString path = recFile_->text().trimmed();
    QString stem = baseNameOf(path);
    // An empty field or a bare ".mp4" leaves no stem, and the recording still needs a name.
    if (stem.isEmpty())
        stem = QStringLiteral("capture");
    // Under MP3 the box is forced on, so its state is not the user's. The saved switch is stored
    // instead and comes back when the format changes.
    const bool audioOn = mp3Lock_ ? savedAudio_ : recAudioOn_->isChecked();
    const int source = recSource_->currentData().toInt();
    const int bitrate = recBitrate_->currentData().toInt();
    const int audioKbps = recAudioBitrate_->currentData().toInt();
    const int mp3Kbps = mp3Bitrate_->currentData().toInt();
    if (shown_ == 1) {
        OutputConfig& c = settings.outputs.config;
        c.recordingFormat = format;
        c.recordingCodec = codec;
        c.recordingSource = source;
        // A name without a folder keeps the folder the recordings go to.
        if (hasFolderPart(path))
            settings.recording.folder = QDir::fromNativeSeparators(QFileInfo(path).absolutePath());
        settings.recording.stem = stem;
        settings.recording.bitrateMbps = bitrate;
        settings.recording.audioKbps = audioKbps;
        settings.recording.profile = recProfile_->currentText();
        settings.recording.hardwareEncoder = recHardware_->isChecked();
        c.recordingAudioOn = audioOn;
        c.recordingAudio = recAudioChoice_->currentText();
        c.recordingAudioDelayMs = recAudioDelay_->value();
        c.recordingWav = recWav_->isChecked();
        c.recordingMp3Kbps = mp3Kbps;
    } else {
        block.format = format;
        block.codec = codec;
        block.source = source;
        // Recording 2 keeps just the name. A folder in the path typed for it is not stored, as the
        // recording folder belongs to both.
        block.stem = stem;
        block.bitrateMbps = bitrate;
        block.audioKbps = audioKbps;
        block.profile = recProfile_->currentText();
        block.hardwareEncoder = recHardware_->isChecked();
        block.audioOn = audioOn;
        block.audio = recAudioChoice_->currentText();
        block.audioDelayMs = recAudioDelay_->value();
        block.wav = recWav_->isChecked();
        block.mp3Kbps = mp3Kbps;
        block.enabled = use_->isChecked();
    }
}

void RecordingSetupDialog::storeRecorder()
{
    storeInto(settings_, block_);
}

// Gives the settings as they would be if OK were pressed now, without changing the dialog's own
// copies; updateExample() calls it on each edit for that reason. It hides QDialog::result(), which
// returns the accept or reject code.
Settings RecordingSetupDialog::result() const
{
    Settings out = settings_;
    Recorder2Config block = block_;
    storeInto(out, block);
    out.outputs.config.recorder2 = block;
    // These two are taken from their widgets whichever recording is shown, since switching does
    // not store them.
    out.recording.faultTolerant = recFault_->isChecked();
    out.recording.newFileEvery = recNewFile_->currentData().toInt();
    out.recording.configured = true;
    return out;
}

// MP3 is sound only, so the audio switch is held on while that format is chosen, and the user's
// own choice waits in savedAudio_. With audio off, choosing MP3 saves false and shows the box
// ticked and greyed; going back to MP4 unticks it again.
void RecordingSetupDialog::lockAudio(const QString& format)
{
    const bool mp3 = isMp3(format);
    // Saves on the way in alone. A repeated call while locked, as after a codec change, would
    // otherwise save the forced tick as the user's choice.
    if (mp3 && !mp3Lock_) {
        savedAudio_ = recAudioOn_->isChecked();
        mp3Lock_ = true;
    } else if (!mp3 && mp3Lock_) {
        mp3Lock_ = false;
        const QSignalBlocker blocker(recAudioOn_);
        recAudioOn_->setChecked(savedAudio_);
    }
    if (mp3Lock_) {
        const QSignalBlocker blocker(recAudioOn_);
        recAudioOn_->setChecked(true);
    }
    recAudioOn_->setEnabled(!mp3);
    recAudioOn_->setToolTip(mp3 ? tr("MP3는 소리만 녹음하므로 오디오가 늘 켜져 있습니다") : QString());
    // The box was changed with signals blocked, so the connection that enables the list did not
    // run.
    recAudioChoice_->setEnabled(recAudioOn_->isChecked());
}

// Needs shown_ to be set already, because two of the rows depend on it. Fields it hides keep their
// values, so going back to a format brings its choices back.
void RecordingSetupDialog::formatChanged()
{
    const QString f = currentFormat();
    const bool mp3 = isMp3(f);
    // setRowVisible() hides the label together with the field. recWav_ and recSource_ are not in
    // the form and use setVisible() instead.
    const auto show = [this](QWidget* field, bool on) { form_->setRowVisible(field, on); };
    show(recAviFile_, formats_->currentRow() == 0);
    show(recCodec_, f == QLatin1String("FFMPEG"));
    show(recQuality_, f == QLatin1String("HQAVI"));
    show(recProfile_, f == QLatin1String("MP4"));
    show(recBitrate_, f == QLatin1String("MP4") || f == QLatin1String("FFMPEG"));
    for (QWidget* w : {static_cast<QWidget*>(recSize_), static_cast<QWidget*>(recRate_),
                       static_cast<QWidget*>(recHardware_), static_cast<QWidget*>(recAudioBitrate_)})
        show(w, !mp3);
    recWav_->setVisible(!mp3);
    recSource_->setVisible(!mp3);
    show(mp3Bitrate_, mp3);
    show(mp3Note_, mp3);
    // Splitting and fault tolerance are offered for recording 1 only, and not for MP3.
    show(recNewFile_, !mp3 && shown_ == 1);
    show(recFault_, !mp3 && shown_ == 1);

    lockAudio(f);

    const QString path = recFile_->text().trimmed();
    const QString stem = baseNameOf(path);
    // An emptied name is left empty instead of being turned into a bare extension; storeInto()
    // supplies "capture" if it stays so.
    if (!stem.isEmpty()) {
        const QString codec = f == QLatin1String("FFMPEG") ? recCodec_->currentText() : QString();
        // Going from AVI to a format whose extension is mp4 turns "show.avi" into "show" and then
        // "show.mp4".
        const QString name = stem + QLatin1Char('.') + outputs::recordingExtension(f, codec);
        // Otherwise setText() would run updateExample() through textChanged, and the call at the
        // end would run it again.
        const QSignalBlocker blocker(recFile_);
        // A name typed without a folder stays without one.
        recFile_->setText(hasFolderPart(path)
                              ? QDir::toNativeSeparators(QDir(QFileInfo(path).absolutePath()).filePath(name))
                              : name);
    }
    updateExample();
}

// Builds the name from the present field values and the present time, so the time in it stands
// still until the next edit.
void RecordingSetupDialog::updateExample()
{
    Settings settings = result();
    // fileNameFor() is given the general settings, whose stem is recording 1's; for recording 2
    // its own stem is put there, in this local copy alone.
    if (shown_ == 2)
        settings.recording.stem = settings.outputs.config.recorder2.stem;
    QString name = media::Recorder::fileNameFor(settings, QDateTime::currentDateTime());
    const QString codec = recCodec_->currentText();
    // Swaps the extension and keeps the dot: in "a.mp4" the dot is at 1, left(2) gives "a.", and
    // the new extension follows. A name without a dot gives -1 + 1 = 0 and would leave the
    // extension alone.
    name = name.left(name.lastIndexOf(QLatin1Char('.')) + 1) + outputs::recordingExtension(currentFormat(), codec);
    recExample_->setText(QDir::toNativeSeparators(QDir(settings.recordingDirectory()).filePath(name)));
}

void RecordingSetupDialog::chooseFileClicked()
{
    // For an extension of mp4 the filter reads "MP4 (*.mp4)". The chosen path goes into the field,
    // whose textChanged then refreshes the example; an empty answer changes nothing.
    const QString ext = outputs::recordingExtension(currentFormat(), recCodec_->currentText());
    const QString chosen = chooseFile(this, tr("녹화 파일 이름"), recFile_->text(),
                                      QStringLiteral("%1 (*.%2)").arg(ext.toUpper(), ext));
    if (!chosen.isEmpty())
        recFile_->setText(QDir::toNativeSeparators(chosen));
}

// Runs when the dialog is accepted. It passes on recording 1's audio choices and MP3 rate; the
// other edits, recording 2's block among them, leave through result().
void RecordingSetupDialog::applyOk()
{
    // Comes first because the visible fields are not in settings_ yet. If recording 2 is shown,
    // recording 1's values were already saved when the user switched.
    storeRecorder();
    const OutputConfig& own = settings_.outputs.config;
    const auto takeAudio = [&own](OutputConfig& config) {
        config.recordingAudioOn = own.recordingAudioOn;
        config.recordingAudio = own.recordingAudio;
        config.recordingAudioDelayMs = own.recordingAudioDelayMs;
        config.recordingWav = own.recordingWav;
        config.recordingMp3Kbps = own.recordingMp3Kbps;
    };
    // Starts from the engine's present configuration and replaces the five audio fields, so other
    // output settings changed meanwhile are kept.
    if (Engine* live = audio2Engine()) {
        OutputConfig config = live->settings().outputs.config;
        takeAudio(config);
        live->setOutputConfig(config);
    }
    // Loads the stored configuration afresh instead of saving the engine's or the dialog's copy,
    // so nothing but the five audio fields changes in it.
    OutputConfig stored = Settings::load().outputs.config;
    takeAudio(stored);
    saveOutputConfig(stored);
}

// ---- recording information ----

RecordingInfoDialog::RecordingInfoDialog(media::Recorder& recorder, media::OutputManager* outputs, QWidget* parent)
    : RecordingInfoDialog(Source{[&recorder] { return recorder.isRecording(); }, [&recorder] { return recorder.stats(); },
                                 [&recorder] { return recorder.settings; },
                                 outputs ? std::function<media::OutputManager::Mp3Status(int)>(
                                               [manager = QPointer<media::OutputManager>(outputs)](int n) {
                                                   // The manager is watched through a QPointer and may
                                                   // go away while the dialog is open; then an empty
                                                   // status is returned. The recorder is captured by
                                                   // plain reference and has to outlive the dialog.
                                                   return manager ? manager->mp3Status(n)
                                                                  : media::OutputManager::Mp3Status();
                                               })
                                         : nullptr},
                          parent)
{
}

// Takes the data as functions, so the dialog needs no recorder of its own. stats, settings and
// recording have to be set; mp3 may be empty.
RecordingInfoDialog::RecordingInfoDialog(Source source, QWidget* parent)
    : QDialog(parent)
    , source_(std::move(source))
{
    setWindowTitle(tr("녹화 정보"));
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel;
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* close = new QPushButton(tr("닫기"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    row->addWidget(close);
    layout->addLayout(row);
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &RecordingInfoDialog::refresh);
    timer_->start();
    // Fills the label now; the timer's first tick comes a second later.
    refresh();
}

QString RecordingInfoDialog::text() const
{
    return label_->text();
}

QString RecordingInfoDialog::mp3Text(const media::OutputManager::Mp3Status& s) const
{
    // One arg() call with nine texts replaces the markers in a single pass, so a file name
    // containing "%2" is not taken for a marker. The size is a whole-number division: 1535 bytes
    // show as 1 KB.
    return tr("파일: %1\n형식: MP3 %2 kb/s %3 (소리만, 영상 없음)\n오디오: %4   오디오 지연: %5 밀리초\n경과: %6   파일 크기: "
              "%7 KB\n기록한 샘플: %8   버린 샘플: %9")
        .arg(s.file, QString::number(s.kbps), s.channels == 1 ? tr("모노(1채널)") : tr("스테레오(2채널)"), s.audio,
             QString::number(s.delayMs), StreamingStatusDialog::uptimeText(s.durationMs),
             QString::number(s.bytes / 1024), QString::number(s.frames), QString::number(s.dropped));
}

// An MP3 recording 1 shows its own text in place of the video figures and returns early. Recording
// 2 is added below either text while it runs as MP3.
void RecordingInfoDialog::refresh()
{
    media::OutputManager::Mp3Status one, two;
    if (source_.mp3) {
        one = source_.mp3(1);
        two = source_.mp3(2);
    }
    const QString second = two.running ? QStringLiteral("\n\n") + tr("녹화 2") + QLatin1Char('\n') + mp3Text(two) : QString();
    if (one.running) {
        label_->setText(mp3Text(one) + second);
        return;
    }
    const media::Recorder::Stats s = source_.stats();
    const Settings settings = source_.settings();
    const bool running = source_.recording();
    const qint64 lost = s.dropped();
    // The first arg() call fills %1 to %9 and the second %10 to %15, so the order of the values
    // must follow the numbers. The elapsed time shows as zero when nothing records. %10 adds two
    // counters, readback and timing, and %15 turns sound frames into seconds at 48000 a second:
    // 72000 gives 1.5.
    const QString video =
        tr("파일: %1\n크기: %2x%3   코덱: H264 (%4)\n시스템: %5   경과: %6\n기록한 프레임: %7   초당: %8\n빠진 프레임: %9 "
           "(렌더 리드백 %10, 인코더 대기열 %11)\n오디오: 마스터  샘플 %12, 버린 샘플 %13, 소리 끊김 %14 (%15초)")
            .arg(s.file, QString::number(settings.display.outputSize.width()),
                 QString::number(settings.display.outputSize.height()),
                 s.encoder.isEmpty() ? tr("인코더 확인 중") : s.encoder, settings.formatLabel(),
                 StreamingStatusDialog::uptimeText(running ? s.elapsedMs : 0), QString::number(s.framesWritten),
                 QString::number(s.fps, 'f', 1), QString::number(lost))
            .arg(QString::number(s.droppedRenderReadback + s.droppedRenderTiming),
                 QString::number(s.droppedEncoderQueue), QString::number(s.audioSamples),
                 QString::number(s.droppedSamples), QString::number(s.soundGaps),
                 QString::number(double(s.soundGapFrames) / 48000.0, 'f', 1));
    label_->setText(video + second);
}

} // namespace tolv::ui

#include "moc_recordingdialogs.cpp"
