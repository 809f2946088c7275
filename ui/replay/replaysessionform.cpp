/*
 * Builds the form for one instant replay session and turns its widgets into either an AddInput
 * value or a run of SetReplayProperty calls. setConfig loads a configuration into the widgets and
 * keeps a copy in stored_; config goes the other way, starting from stored_ and overlaying what
 * the widgets hold. addInputValue and apply both start from config, the first writing out the
 * session's settings, the second only the differences from stored_. Storage roots have no widget
 * here: they live in storageRoots_, filled by setConfig and by the storage dialog. Folder changes
 * run through refreshBars, which numbers its disk scans so that a late result cannot replace a
 * newer one.
 */
#include "ui/replay/replaysessionform.h"

#include "engine/engine.h"
#include "engine/model/effects.h"
#include "engine/model/replaytext.h"
#include "replay/replaymanager.h"
#include "replay/recordings/replayreader.h"
#include "replay/sessionfile.h"
#include "ui/kit/parts/addinputparts.h"
#include "ui/kit/callfunction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStorageInfo>
#include <QThreadPool>
#include <QVBoxLayout>

namespace tolv::replay {

namespace {

// Holds session folders with forward slashes, newest first. browse writes the list and the
// constructor reads it once to fill the folder box.
const QString kRecentKey = QStringLiteral("replay/recentFolders");
constexpr int kRecentMax = 10;
// These two figures feed both the default estimate and the text of the time bar. A caller that
// replaces estimate still gets a bar that names them, so its result should be for the same load.
constexpr int kBarCameras = 4;
constexpr int kBarMbps = 288;

// Spells booleans for both outputs of the form, addInputValue and apply, so the two cannot drift
// apart.
QString flag(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// Makes the item whose data equals value current; none leaves it as it was.
void selectData(QComboBox* box, const QVariant& value)
{
    const int index = box->findData(value);
    if (index >= 0)
        box->setCurrentIndex(index);
}

// Gives the effect id and the milliseconds, not the translated label: effect X with 200 ms becomes
// "X,200".
QString transitionText(const ReplayTransition& t)
{
    return QStringLiteral("%1,%2").arg(t.effect, QString::number(t.durationMs));
}

// Expects one of the six fixed source names the constructor passes. What is neither None nor Clips
// is taken as an output, and the text after the six letters of "Output" is its number: "Output3"
// gives "3".
QString cameraLabel(const QString& data)
{
    if (data == QLatin1String("None"))
        return QCoreApplication::translate("tolv::replay::ReplaySessionForm", "없음");
    if (data == QLatin1String("Clips"))
        return QCoreApplication::translate("tolv::replay::ReplaySessionForm", "클립");
    return QCoreApplication::translate("tolv::replay::ReplaySessionForm", "출력 %1").arg(data.mid(6));
}

// Returns the mounted volumes unfiltered; usableVolumes does the choosing, so a replaced volumes
// function goes through the same filter.
QList<ReplaySessionForm::Volume> platformVolumes()
{
    QList<ReplaySessionForm::Volume> out;
    // The braced values follow the declaration order of Volume's fields. The three flags are all
    // bool, so swapping two of them, here or in the struct, would still compile and quietly change
    // which drives are offered.
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        out.append({v.rootPath(), v.bytesAvailable(), v.isValid(), v.isReady(), v.isReadOnly(),
                    QString::fromLatin1(v.fileSystemType())});
    return out;
}

} // namespace

// The order matters: volumes and estimate are set first because refreshBars calls estimate, then
// the widgets are made because setConfig writes to them without null checks, and the signals are
// connected last so that filling in the defaults does not emit changed. The manager pointer is
// still null throughout, as its owner sets it afterwards.
ReplaySessionForm::ReplaySessionForm(Engine& engine, Mode mode, QWidget* parent)
    : QWidget(parent)
    , engine_(engine)
    , mode_(mode)
{
    volumes = platformVolumes;
    estimate = [](const QString& folder) { return ReplayManager::estimateSeconds(folder, kBarCameras, kBarMbps); };
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 8, 20, 12);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->setColumnMinimumWidth(0, 150);
    // Puts a bold caption in column 0. Callers pass AlignTop where the row's content spans several
    // grid rows, as the camera block does.
    const auto rowLabel = [this, grid](int row, const QString& text, Qt::Alignment v = Qt::AlignVCenter) {
        auto* label = new QLabel(text, this);
        QFont font = label->font();
        font.setWeight(QFont::Bold);
        label->setFont(font);
        grid->addWidget(label, row, 0, Qt::AlignRight | v);
    };

    // The target "#" leads nowhere; it only makes the text a link, so that a click raises
    // linkActivated, which opens the requirements box.
    auto* link = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(tr("중요: 인스턴트 리플레이 시스템 요구 사항 보기")), this);
    link->setTextFormat(Qt::RichText);
    connect(link, &QLabel::linkActivated, this, &ReplaySessionForm::showRequirements);
    grid->addWidget(link, 0, 1, 1, 5, Qt::AlignCenter);

    rowLabel(1, tr("세션 폴더"));
    folder_ = new QComboBox(this);
    folder_->setObjectName(QStringLiteral("replayFolder"));
    folder_->setMinimumWidth(460);
    if (mode_ == Mode::AddInputPage) {
        // A new session's folder is typed as well as chosen: what the box
        // shows is the folder; a typed one joins no list of its own.
        folder_->setEditable(true);
        folder_->setInsertPolicy(QComboBox::NoInsert);
        // The blank first item lets the page open with no folder chosen. setFolder relies on it
        // too, inserting new folders at index 1, just below it.
        folder_->addItem(QString(), QString());
        for (const QString& entry : QSettings().value(kRecentKey).toStringList())
            folder_->addItem(QDir::toNativeSeparators(entry), entry);
    }
    grid->addWidget(folder_, 1, 1, 1, 4);
    browse_ = new QPushButton(tr("찾아보기"), this);
    browse_->setFixedSize(110, 30);
    grid->addWidget(browse_, 1, 5);

    rowLabel(2, tr("녹화 형식"));
    auto* format = new QHBoxLayout;
    resolution_ = new QComboBox(this);
    resolution_->setFixedWidth(166);
    for (const QString& r : resolutions())
        resolution_->addItem(r, r);
    frameRate_ = new QComboBox(this);
    frameRate_->setFixedWidth(112);
    for (const QString& r : frameRates())
        frameRate_->addItem(frameRateLabel(r), r);
    quality_ = new QComboBox(this);
    quality_->setFixedWidth(68);
    for (const QString& q : qualities())
        quality_->addItem(q, q);
    format->addWidget(resolution_);
    format->addWidget(frameRate_);
    format->addWidget(quality_);
    format->addWidget(new QLabel(tr("품질"), this));
    format->addStretch();
    grid->addLayout(format, 2, 1, 1, 5);

    const auto bar = [this](const char* colour) {
        auto* label = new QLabel(this);
        label->setAlignment(Qt::AlignCenter);
        label->setFixedHeight(35);
        label->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold;").arg(QLatin1String(colour)));
        return label;
    };
    timeBar_ = bar("#c01010");
    timeBar_->setObjectName(QStringLiteral("replayTimeBar"));
    grid->addWidget(timeBar_, 3, 1, 1, 4);
    auto* diskRow = new QHBoxLayout;
    diskBar_ = bar("#1e7e1e");
    diskBar_->setObjectName(QStringLiteral("replayDiskBar"));
    deleteAll_ = new QPushButton(tr("모두 삭제"), this);
    deleteAll_->setFixedHeight(33);
    deleteAll_->setToolTip(tr("세션 폴더의 영상·음성·이벤트를 모두 지웁니다. 음악·태그 같은 설정은 남습니다."));
    diskRow->addWidget(diskBar_, 3);
    diskRow->addWidget(deleteAll_, 1);
    grid->addLayout(diskRow, 4, 1, 1, 4);

    autoDelete_ = new QCheckBox(tr("디스크 공간이 부족하면 이전 영상을 자동으로 지우기"), this);
    autoDelete_->setToolTip(tr("카메라 녹화는 20분 단위로 나뉩니다. 공간이 부족하면 가장 오래된 20분을 지우고 계속 녹화합니다 "
                               "(그 구간의 이벤트는 재생할 수 없게 됩니다). 끄면 녹화를 멈추고 알립니다."));
    grid->addWidget(autoDelete_, 5, 1, 1, 4);

    auto* bufferRow = new QHBoxLayout;
    bufferRow->addWidget(new QLabel(tr("녹화 버퍼:"), this));
    buffer_ = new QComboBox(this);
    buffer_->setFixedWidth(90);
    // The item data is the integer, not the text; setConfig looks it up with findData and config
    // reads it back with toInt.
    for (int s = 1; s <= 8; ++s)
        buffer_->addItem(QString::number(s), s);
    bufferRow->addWidget(buffer_);
    bufferRow->addWidget(new QLabel(tr("초"), this));
    bufferRow->addSpacing(40);
    auto* storage = new QPushButton(tr("저장소 구성"), this);
    storage->setFixedHeight(31);
    storage->setToolTip(tr("카메라마다 다른 드라이브를 지정합니다. 이미 녹화된 영상의 위치는 바뀌지 않습니다."));
    bufferRow->addWidget(storage, 1);
    grid->addLayout(bufferRow, 6, 1, 1, 5);
    grid->setRowMinimumHeight(7, 12);

    rowLabel(8, tr("카메라"), Qt::AlignTop);
    // One list of data and label pairs serves all camera boxes. It is taken from the engine's
    // inputs once, during construction; setConfig adds an entry for a source that is not in it.
    QList<std::pair<QString, QString>> sources;
    for (const QString& d : {QStringLiteral("None"), QStringLiteral("Output1"), QStringLiteral("Output2"),
                             QStringLiteral("Output3"), QStringLiteral("Output4"), QStringLiteral("Clips")})
        sources.append({d, cameraLabel(d)});
    const auto& inputs = engine.state().inputs;
    // The number shown is the input's position among all inputs, not among the cameras: cameras at
    // indexes 0 and 3 are labelled 1 and 4. The data is the input's key, so the choice does not
    // depend on position or title.
    for (int i = 0; i < inputs.size(); ++i) {
        if (inputs[i].type == InputType::Camera)
            sources.append({inputs[i].key.toString(QUuid::WithoutBraces),
                            QStringLiteral("%1 %2").arg(i + 1).arg(inputs[i].title)});
    }
    for (int n = 1; n <= kReplayCameras; ++n) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        auto* number = new QLabel(QString::number(n), this);
        number->setFixedSize(16, 16);
        number->setAlignment(Qt::AlignCenter);
        number->setStyleSheet(QStringLiteral("background: #1b2a7a; color: white; font-weight: bold;"));
        auto* box = new QComboBox(this);
        box->setFixedWidth(240);
        for (const auto& [data, text] : std::as_const(sources))
            box->addItem(text, data);
        row->addWidget(number);
        row->addWidget(box);
        row->addStretch();
        // Cameras 1 to 4 fill rows 8 to 11 from column 1, and 5 to 8 the same rows from column 3.
        // Camera 6 lands in row 8 + 5 % 4 = 9. A ninth would fall on camera 5's cell, so raising
        // kReplayCameras past eight needs a new layout here.
        grid->addLayout(row, 8 + (n - 1) % 4, n <= 4 ? 1 : 3, 1, 2);
        cameras_.append(box);
    }
    grid->setRowMinimumHeight(12, 12);

    rowLabel(13, tr("재생 오디오 소스"));
    audioSource_ = new QComboBox(this);
    audioSource_->setFixedWidth(166);
    for (const QString& id : audioSources())
        audioSource_->addItem(audioSourceLabel(id), id);
    grid->addWidget(audioSource_, 13, 1);
    auto* masterLabel = new QLabel(tr("마스터 오디오 채널"), this);
    QFont bold = masterLabel->font();
    bold.setWeight(QFont::Bold);
    masterLabel->setFont(bold);
    grid->addWidget(masterLabel, 13, 2, 1, 2, Qt::AlignRight | Qt::AlignVCenter);
    masterChannels_ = new QComboBox(this);
    masterChannels_->setFixedWidth(195);
    for (const QString& id : masterChannelChoices())
        masterChannels_->addItem(masterChannelsLabel(id), id);
    grid->addWidget(masterChannels_, 13, 4);

    const QStringList transitionLabels = {tr("시작 전환"), tr("종료 전환"), tr("이벤트 사이 전환")};
    // The index t means the same in effects_, durations_ and the arrays in setConfig and config: 0
    // is the start transition, 1 the end, 2 the one between events. Reordering one of them alone
    // would swap settings without an error.
    for (int t = 0; t < 3; ++t) {
        rowLabel(14 + t, transitionLabels[t]);
        auto* row = new QHBoxLayout;
        effects_[size_t(t)] = transitionEffect();
        durations_[size_t(t)] = transitionDuration();
        row->addWidget(effects_[size_t(t)]);
        row->addWidget(durations_[size_t(t)]);
        row->addWidget(new QLabel(tr("밀리초"), this));
        // Match speed is a single setting of the session; it merely shares the row of the third
        // transition.
        if (t == 2) {
            row->addSpacing(8);
            matchSpeed_ = new QCheckBox(tr("리플레이 속도에 맞추기"), this);
            matchSpeed_->setToolTip(
                tr("켜면 전환 시간도 재생 속도에 맞춰 늘어납니다 (50% 속도에서 200 ms 전환 = 400 ms)."));
            row->addWidget(matchSpeed_);
        }
        row->addStretch();
        grid->addLayout(row, 14 + t, 1, 1, 5);
    }
    // Row 17 lies below the last used row, 14 + 2 = 16, and takes up spare height so that the rows
    // above stay together at the top.
    grid->setRowStretch(17, 1);
    grid->setColumnStretch(5, 1);

    setConfig(ReplaySessionConfig());
    for (QComboBox* box : std::as_const(cameras_))
        connect(box, &QComboBox::currentIndexChanged, this, &ReplaySessionForm::changed);
    connect(browse_, &QPushButton::clicked, this, &ReplaySessionForm::browse);
    const auto folderChanged = [this] {
        refreshBars();
        emit changed();
    };
    // An editable box must be watched through its text, since typing need not change the current
    // index. The plain box has no edit text to report, so there the index is the signal to follow.
    if (folder_->isEditable())
        connect(folder_, &QComboBox::editTextChanged, this, folderChanged);
    else
        connect(folder_, &QComboBox::currentIndexChanged, this, folderChanged);
    connect(deleteAll_, &QPushButton::clicked, this, &ReplaySessionForm::deleteAll);
    connect(storage, &QPushButton::clicked, this, &ReplaySessionForm::configureStorage);
    if (mode_ == Mode::ConfigureTab) {
        folder_->setEnabled(false);
        browse_->setEnabled(false);
        resolution_->setEnabled(false);
        frameRate_->setEnabled(false);
    }
    refreshBars();
}

// Makes a new box on each call, because a widget can sit in only one place. The effect id is the
// item data and the label is just for display; selectData and config work on the id.
QComboBox* ReplaySessionForm::transitionEffect()
{
    auto* box = new QComboBox(this);
    box->setFixedWidth(166);
    for (const QString& e : transitionEffects())
        box->addItem(effects::label(e), e);
    return box;
}

// Stores the milliseconds as an int, which is the type setConfig searches for. Its list is a
// starting set: setConfig appends a stored duration that is not in it.
QComboBox* ReplaySessionForm::transitionDuration()
{
    auto* box = new QComboBox(this);
    box->setFixedWidth(100);
    for (int ms : transitionDurations())
        box->addItem(QString::number(ms), ms);
    return box;
}

// Returns the folder with forward slashes in both modes, trimmed when it comes from the edit
// field. The current data would not do for an editable box: after choosing /rec/a and typing
// /rec/b, it can still be /rec/a.
QString ReplaySessionForm::folder() const
{
    if (!folder_->isEditable())
        return folder_->currentData().toString();
    // What the box shows: a recent folder chosen from the list shows its
    // native spelling, a typed one what was typed.
    return QDir::fromNativeSeparators(folder_->currentText().trimmed());
}

// An empty string is not an absolute path, so this covers "nothing chosen" as well. "/rec/a"
// passes on Linux, while "rec/a" and "/rec/a|b" do not. Whether the folder exists is not asked.
bool ReplaySessionForm::folderUsable(const QString& folder)
{
    return QDir::isAbsolutePath(folder) && !folder.contains(QLatin1Char('|'));
}

// Looks the folder up by its forward-slash data, so a folder already listed is selected and not
// added twice. Selecting it can run the folder handler and with it refreshBars; the call at the
// end covers the case where the selection did not change.
void ReplaySessionForm::setFolder(const QString& path)
{
    const QString s = QDir::fromNativeSeparators(path);
    if (folder_->findData(s) < 0)
        folder_->insertItem(mode_ == Mode::AddInputPage ? 1 : 0, QDir::toNativeSeparators(s), s);
    folder_->setCurrentIndex(folder_->findData(s));
    refreshBars();
}

// Replaces the reference that apply compares with, then fills the widgets. An empty folder in the
// configuration leaves the folder box as it was. With a folder set, refreshBars may run several
// times during one call; the scan number lets only the last disk result through.
void ReplaySessionForm::setConfig(const ReplaySessionConfig& c)
{
    stored_ = c;
    if (!c.folder.isEmpty())
        setFolder(c.folder);
    selectData(resolution_, QStringLiteral("%1x%2").arg(c.width).arg(c.height));
    selectData(frameRate_, c.frameRate);
    selectData(quality_, c.quality);
    autoDelete_->setChecked(c.autoDelete);
    selectData(buffer_, c.buffer);
    for (int n = 0; n < kReplayCameras; ++n) {
        const QString text = cameraSourceText(c.cameras[size_t(n)]);
        QComboBox* box = cameras_[n];
        if (box->findData(text) < 0) {
            // A source the list lacks (an input gone or not a camera) stays
            // as it is stored, so config reports it unchanged.
            const QSignalBlocker block(box);
            box->addItem(text, text);
        }
        // The camera boxes are connected to changed, so they are silenced while a configuration is
        // loaded; otherwise one load could emit it once per camera.
        const QSignalBlocker block(box);
        selectData(box, text);
        storageRoots_[size_t(n)] = c.storage[size_t(n)];
    }
    selectData(audioSource_, c.audioSource);
    selectData(masterChannels_, c.masterChannels);
    const std::array<const ReplayTransition*, 3> transitions = {&c.inTransition, &c.outTransition,
                                                                &c.eventTransition};
    for (int t = 0; t < 3; ++t) {
        selectData(effects_[size_t(t)], transitions[size_t(t)]->effect);
        QComboBox* duration = durations_[size_t(t)];
        const int ms = transitions[size_t(t)]->durationMs;
        // A duration outside the standard list is appended so that config returns it unaltered.
        // Without this the box would keep its earlier value and apply would send a change nobody
        // made.
        if (duration->findData(ms) < 0)
            duration->addItem(QString::number(ms), ms);
        selectData(duration, ms);
    }
    matchSpeed_->setChecked(c.matchSpeed);
    refreshBars();
}

// Copying stored_ first carries over whatever the configuration holds that this form has no widget
// for.
ReplaySessionConfig ReplaySessionForm::config() const
{
    ReplaySessionConfig c = stored_;
    c.folder = folder();
    const QStringList size = resolution_->currentData().toString().split(QLatin1Char('x'));
    // An empty box yields one empty piece, not two, and the stored width and height then stay.
    // "1920x1080" splits into 1920 and 1080.
    if (size.size() == 2) {
        c.width = size[0].toInt();
        c.height = size[1].toInt();
    }
    c.frameRate = frameRate_->currentData().toString();
    c.quality = quality_->currentData().toString();
    c.autoDelete = autoDelete_->isChecked();
    c.buffer = buffer_->currentData().toInt();
    for (int n = 0; n < kReplayCameras; ++n) {
        c.cameras[size_t(n)] = cameraSourceFromText(cameras_[n]->currentData().toString());
        c.storage[size_t(n)] = storageRoots_[size_t(n)];
    }
    c.audioSource = audioSource_->currentData().toString();
    c.masterChannels = masterChannels_->currentData().toString();
    const std::array<ReplayTransition*, 3> transitions = {&c.inTransition, &c.outTransition, &c.eventTransition};
    for (int t = 0; t < 3; ++t) {
        transitions[size_t(t)]->effect = effects_[size_t(t)]->currentData().toString();
        transitions[size_t(t)]->durationMs = durations_[size_t(t)]->currentData().toInt();
    }
    c.matchSpeed = matchSpeed_->isChecked();
    return c;
}

// The folder alone decides: the other boxes pick from lists, so they cannot hold half-typed text.
bool ReplaySessionForm::isComplete() const
{
    return folderUsable(folder());
}

// Pieces are written as Name=value, with the folder as the second piece without a name, for
// example "Replay|/rec/a|Resolution=1920x1080|...". Camera and storage numbers count from 1, the
// arrays from 0.
QString ReplaySessionForm::addInputValue() const
{
    if (!isComplete())
        return QString();
    const ReplaySessionConfig c = config();
    QStringList pieces = {QStringLiteral("Replay"),
                          c.folder,
                          QStringLiteral("Resolution=%1x%2").arg(c.width).arg(c.height),
                          QStringLiteral("FrameRate=") + c.frameRate,
                          QStringLiteral("Quality=") + c.quality,
                          QStringLiteral("Buffer=%1").arg(c.buffer),
                          QStringLiteral("AutoDelete=") + flag(c.autoDelete)};
    for (int n = 0; n < kReplayCameras; ++n) {
        pieces << QStringLiteral("Camera%1=%2").arg(n + 1).arg(cameraSourceText(c.cameras[size_t(n)]));
        // An empty root stands for the session folder and is expressed by leaving the piece out.
        if (!c.storage[size_t(n)].isEmpty())
            pieces << QStringLiteral("Storage%1=%2").arg(n + 1).arg(c.storage[size_t(n)]);
    }
    pieces << QStringLiteral("AudioSource=") + c.audioSource << QStringLiteral("MasterChannels=") + c.masterChannels
           << QStringLiteral("InTransition=") + transitionText(c.inTransition)
           << QStringLiteral("OutTransition=") + transitionText(c.outTransition)
           << QStringLiteral("EventTransition=") + transitionText(c.eventTransition)
           << QStringLiteral("MatchSpeed=") + flag(c.matchSpeed);
    return pieces.join(QLatin1Char('|'));
}

// Builds the full list of differences before sending the first call, so the comparison is against
// one fixed state. If the third call fails, the first two remain in effect. stored_ is not
// touched: a second apply compares with the same reference until setConfig is called.
QString ReplaySessionForm::apply(Engine& engine) const
{
    const ReplaySessionConfig c = config();
    const ReplaySessionConfig& s = stored_;
    QStringList values;
    if (c.quality != s.quality)
        values << QStringLiteral("Quality,") + c.quality;
    if (c.autoDelete != s.autoDelete)
        values << QStringLiteral("AutoDelete,") + flag(c.autoDelete);
    if (c.buffer != s.buffer)
        values << QStringLiteral("Buffer,%1").arg(c.buffer);
    for (int n = 0; n < kReplayCameras; ++n) {
        if (!(c.cameras[size_t(n)] == s.cameras[size_t(n)]))
            values << QStringLiteral("Camera%1,%2").arg(n + 1).arg(cameraSourceText(c.cameras[size_t(n)]));
        if (c.storage[size_t(n)] != s.storage[size_t(n)]) {
            const QString root = c.storage[size_t(n)];
            // A change back to the session folder has to be sent, unlike in addInputValue, so the
            // empty root gets a word of its own: resetting camera 3 sends "Storage3,Session".
            values << QStringLiteral("Storage%1,%2").arg(n + 1).arg(root.isEmpty() ? QStringLiteral("Session") : root);
        }
    }
    if (c.audioSource != s.audioSource)
        values << QStringLiteral("AudioSource,") + c.audioSource;
    if (c.masterChannels != s.masterChannels)
        values << QStringLiteral("MasterChannels,") + c.masterChannels;
    if (!(c.inTransition == s.inTransition))
        values << QStringLiteral("InTransition,") + transitionText(c.inTransition);
    if (!(c.outTransition == s.outTransition))
        values << QStringLiteral("OutTransition,") + transitionText(c.outTransition);
    if (!(c.eventTransition == s.eventTransition))
        values << QStringLiteral("EventTransition,") + transitionText(c.eventTransition);
    if (c.matchSpeed != s.matchSpeed)
        values << QStringLiteral("MatchSpeed,") + flag(c.matchSpeed);
    for (const QString& value : std::as_const(values)) {
        const FunctionResult r = ui::callFunction(engine, QStringLiteral("SetReplayProperty"), QString(), value);
        if (!r.ok)
            return r.message;
    }
    return QString();
}

void ReplaySessionForm::refreshBars()
{
    const QString f = folder();
    if (!folderUsable(f)) {
        // No scan starts here, yet the number still moves on. A scan of the previous folder may be
        // running, and its result would otherwise overwrite the 0 GB set below.
        ++diskScan_;
        timeBar_->setText(tr("카메라 %1대 @ %2 Mbps 기준 녹화 가능 시간").arg(kBarCameras).arg(kBarMbps));
        diskBar_->setText(tr("이 세션이 쓰는 디스크 공간 0 GB"));
        deleteAll_->setEnabled(false);
        return;
    }
    // Runs on the GUI thread with each refresh, so a replacement for estimate should be quick. Two
    // digits is a minimum width: 7384 seconds show as 02:03:04 and 360000 as 100:00:00.
    const qint64 seconds = estimate(f);
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                             .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
                             .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    timeBar_->setText(tr("카메라 %1대 @ %2 Mbps 기준 녹화 가능 시간 %3").arg(kBarCameras).arg(kBarMbps).arg(time));
    // Counted before the branch, so that a byte count taken straight from the manager also
    // outdates scans still under way.
    const int scan = ++diskScan_;
    if (mode_ == Mode::ConfigureTab && manager) {
        showDiskBytes(manager->diskBytes());
    } else {
        // Reading a long session's index files takes longer than a click
        // may: the scan runs on the pool and the bar fills when it ends
        // (only the newest scan's result is shown).
        const QPointer<ReplaySessionForm> guard(this);
        // The worker uses its own copies of the folder and the scan number and its own reader, and
        // does not look at the form. The result is posted to the application object because the
        // form may be destroyed meanwhile; guard is tested only in the posted call, on the GUI
        // thread, where the form lives.
        QThreadPool::globalInstance()->start([f, scan, guard] {
            ReplayReader reader(f);
            reader.refresh();
            const qint64 bytes = reader.bytesOnDisk();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard, scan, bytes] {
                    if (guard && guard->diskScan_ == scan)
                        guard->showDiskBytes(bytes);
                },
                Qt::QueuedConnection);
        });
    }
    deleteAll_->setEnabled(!engine_.state().replay.recording);
}

// Counts in units of 10^9 bytes. Below ten of them one decimal is shown, from there on none:
// 9,500,000,000 bytes read 9.5 and 12,300,000,000 read 12.
void ReplaySessionForm::showDiskBytes(qint64 bytes)
{
    const double gb = double(bytes) / 1e9;
    diskBar_->setText(tr("이 세션이 쓰는 디스크 공간 %1 GB").arg(gb, 0, 'f', bytes < 10'000'000'000LL ? 1 : 0));
}

// Starts in the current folder, or in the engine's recording directory when there is none.
// Cancelling, or picking a folder with "|", returns before anything changes. Only folders picked
// here enter the recent list; typed ones do not.
void ReplaySessionForm::browse()
{
    QString start = folder();
    if (start.isEmpty())
        start = engine_.settings().recordingDirectory();
    const QString chosen = ask.folder(this, tr("리플레이 세션 폴더"), start);
    if (chosen.isEmpty())
        return;
    const QString s = QDir::fromNativeSeparators(chosen);
    if (s.contains(QLatin1Char('|'))) {
        ask.warning(this, tr("리플레이 세션 폴더"), tr("폴더 이름에 \"|\"가 있어 쓸 수 없습니다."));
        return;
    }
    setFolder(s);
    QSettings store;
    QStringList recent = store.value(kRecentKey).toStringList();
    // Removing the folder before putting it in front keeps entries unique and moves a reused one
    // to the top. With ten other folders stored, the oldest drops out.
    recent.removeAll(s);
    recent.prepend(s);
    while (recent.size() > kRecentMax)
        recent.removeLast();
    store.setValue(kRecentKey, recent);
}

void ReplaySessionForm::deleteAll()
{
    const QString f = folder();
    if (f.isEmpty())
        return;
    if (!ask.question(this, tr("모두 삭제"),
                      tr("이 세션 폴더의 영상·음성·이벤트를 모두 지울까요?\n%1\n\n음악·태그 같은 리플레이 설정은 남습니다.")
                          .arg(QDir::toNativeSeparators(f))))
        return;
    QString error;
    // The configure tab belongs to a running session, so the deletion goes through the engine
    // function and the session does its own clean-up. On the add page the files are worked on
    // directly, and the storage roots go along because cameras may record outside the session
    // folder.
    if (mode_ == Mode::ConfigureTab) {
        const FunctionResult r =
            ui::callFunction(engine_, QStringLiteral("SetReplayProperty"), QString(), QStringLiteral("DeleteAll,True"));
        if (!r.ok)
            error = r.message;
    } else {
        ReplayManager::deleteRecordingsIn(f, storageRoots_, &error);
        ReplayState state;
        state.config.folder = f;
        // The session file is loaded before it is saved so that settings beyond the event lists
        // survive; the lists are emptied because their recordings are being deleted. If nothing
        // can be loaded, nothing is written, so a folder without a session does not gain a file.
        if (loadSession(state)) {
            for (ReplayEventList& list : state.lists)
                list.events.clear();
            state.nextEventId = 0;
            saveSession(state);
        }
    }
    if (!error.isEmpty())
        ask.warning(this, tr("모두 삭제"), error);
    refreshBars();
}

// Names that belong to kernel or memory file systems are dropped, as Linux reports such mounts
// next to real disks. The match is exact and by exclusion: a writable ext4 volume stays, tmpfs
// goes, and a type not in the list is kept.
QList<ReplaySessionForm::Volume> ReplaySessionForm::usableVolumes(const QList<Volume>& all)
{
    static const QStringList pseudo = {
        QStringLiteral("tmpfs"),   QStringLiteral("devtmpfs"), QStringLiteral("overlay"), QStringLiteral("squashfs"),
        QStringLiteral("proc"),    QStringLiteral("sysfs"),    QStringLiteral("cgroup"),  QStringLiteral("cgroup2"),
        QStringLiteral("devpts"),  QStringLiteral("mqueue"),   QStringLiteral("debugfs"), QStringLiteral("tracefs"),
        QStringLiteral("securityfs"), QStringLiteral("pstore"), QStringLiteral("bpf"),    QStringLiteral("autofs"),
        QStringLiteral("configfs"), QStringLiteral("fusectl"), QStringLiteral("hugetlbfs"), QStringLiteral("ramfs"),
        QStringLiteral("nsfs"),    QStringLiteral("binfmt_misc"), QStringLiteral("efivarfs")};
    QList<Volume> out;
    for (const Volume& v : all) {
        if (v.valid && v.ready && !v.readOnly && !pseudo.contains(v.fileSystem))
            out.append(v);
    }
    return out;
}

// Works on its own boxes and copies the choices into storageRoots_ only after OK, so Cancel leaves
// the roots as they were. Boxes are appended in camera order, which is what lets boxes[n] stand
// for camera n in the final loop.
void ReplaySessionForm::configureStorage()
{
    QDialog dialog(this);
    dialog.setWindowTitle(tr("저장소 구성"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* hint = new QLabel(tr("선택한 드라이브의 '%1' 폴더에 녹화합니다. 비슷한 크기의 드라이브에 카메라를 고르게 나누는 것이 좋습니다.")
                                .arg(QStringLiteral("zevoreplay")),
                            &dialog);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto* grid = new QGridLayout;
    const QList<Volume> drives = usableVolumes(volumes ? volumes() : QList<Volume>());
    QList<QComboBox*> boxes;
    for (int n = 0; n < kReplayCameras; ++n) {
        grid->addWidget(new QLabel(tr("카메라 %1").arg(n + 1), &dialog), n, 0);
        auto* box = new QComboBox(&dialog);
        // The empty data is the value that addInputValue and apply understand as the session
        // folder.
        box->addItem(tr("세션"), QString());
        // The size is cut to whole units of 10^9 bytes, not rounded: 1,999,999,999 free bytes show
        // as 1 GB.
        for (const Volume& v : drives)
            box->addItem(QStringLiteral("%1 (%2 GB)")
                             .arg(QDir::toNativeSeparators(v.root), QString::number(v.availableBytes / 1'000'000'000)),
                         v.root);
        const int at = box->findData(storageRoots_[size_t(n)]);
        if (at >= 0)
            box->setCurrentIndex(at);
        grid->addWidget(box, n, 1);
        boxes.append(box);
    }
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    // Capturing by reference works because exec returns before these locals go out of scope.
    // Returning without accept keeps the dialog open, so the operator can correct the choice.
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        for (QComboBox* box : std::as_const(boxes)) {
            if (box->currentData().toString().contains(QLatin1Char('|'))) {
                ask.warning(&dialog, tr("저장소 구성"), tr("폴더 이름에 \"|\"가 있어 쓸 수 없습니다."));
                return;
            }
        }
        dialog.accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (int n = 0; n < kReplayCameras; ++n)
        storageRoots_[size_t(n)] = boxes[n]->currentData().toString();
    // Emitted by hand, since no widget of the form reflects the storage roots and thus none would
    // signal the change.
    emit changed();
}

void ReplaySessionForm::showRequirements()
{
    QMessageBox::information(this, tr("인스턴트 리플레이 시스템 요구 사항"),
                             tr("· 리플레이 녹화 전용 SSD (카메라마다 1080p59.94 HQ 약 5~10 MB/s)\n"
                                "· 카메라 4대 이상이면 8코어 이상 CPU (JPEG 프레임 인코딩)\n"
                                "· 녹화 형식은 모든 카메라 소스와 같아야 합니다\n"
                                "· 리플레이와 멀티코더는 동시에 녹화할 수 없습니다"));
}

// A free function has no tr of its own, so the translation context "Replay" is named in the call.
// Camera ids are matched by prefix and keep what follows its six letters, so "Camera3" yields 3.
QString audioSourceLabel(const QString& id)
{
    if (id.startsWith(QLatin1String("Camera")))
        return QCoreApplication::translate("Replay", "카메라 %1").arg(id.mid(6));
    if (id == QLatin1String("Master"))
        return QCoreApplication::translate("Replay", "마스터");
    if (id == QLatin1String("Follow"))
        return QCoreApplication::translate("Replay", "앵글 따라가기");
    return id;
}

// The order of the tests matters. "MA" also has two characters, so it must be caught before the
// two-letter rule, which would present it as buses M and A.
QString masterChannelsLabel(const QString& id)
{
    if (id == QLatin1String("MA"))
        return QCoreApplication::translate("Replay", "마스터 + 버스 A");
    if (id == QLatin1String("Master"))
        return QCoreApplication::translate("Replay", "마스터");
    if (id.startsWith(QLatin1String("Bus")))
        return QCoreApplication::translate("Replay", "버스 %1").arg(id.mid(3));
    // Two remaining letters are read as a pair of buses: "AB" becomes A + B.
    if (id.size() == 2)
        return QCoreApplication::translate("Replay", "버스 %1 + %2").arg(id.at(0)).arg(id.at(1));
    return id;
}

// The form is also the context object of the connection, so the callback ends with the form. The
// value function may outlive it, because the parent owns the form; it then returns an empty
// string, the same answer as for a page without a usable folder.
ui::ValuePage addInputPage(Engine& engine, QWidget* parent, std::function<void()> changed)
{
    auto* form = new ReplaySessionForm(engine, ReplaySessionForm::Mode::AddInputPage, parent);
    QObject::connect(form, &ReplaySessionForm::changed, form, std::move(changed));
    const QPointer<ReplaySessionForm> guard(form);
    return {form, [guard] { return guard ? guard->addInputValue() : QString(); }};
}

} // namespace tolv::replay

#include "moc_replaysessionform.cpp"
