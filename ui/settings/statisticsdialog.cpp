/*
 * Polls the running engine, mixer, recorder, output feeds and vision service, and turns their
 * figures into rows of plain strings shown in five tables. The constructor builds the tables and
 * starts a one-second timer; each tick samples the processor load and then runs refresh, which
 * collects the rows through static row builders and hands them to fill. The tables are reached by
 * position in tables_, so the enumeration, the order of construction and cellText's numbers must
 * agree. Counters belong to the services: reset only stores a baseline that refresh subtracts from
 * the audio figures.
 */
#include "ui/settings/statisticsdialog.h"

#include "ai/vision/aicameramanager.h"
#include "audio/audioengine.h"
#include "engine/engine.h"
#include "outputs/recorder.h"
#include "render/mediacache.h"
#include "render/renderengine.h"
#include "ui/kit/panelcontext.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace tolv::ui {

namespace {

// Positions in tables_, not tab numbers. The constructor must append the tables in this order, and
// callers of cellText pass the same values as plain integers, so a new table belongs at the end.
enum Table { Overview = 0, Srt = 1, Encoders = 2, Omt = 3, Vision = 4 };

// Starts with no rows; fill sets the row count and creates the cells later. The column count is
// fixed here by the headings, and fill writes exactly that many cells per row. The parent owns the
// table.
QTableWidget* makeTable(const QStringList& columns, QWidget* parent)
{
    auto* table = new QTableWidget(0, int(columns.size()), parent);
    table->setHorizontalHeaderLabels(columns);
    // Every column as wide as its header and its cells, the last one too:
    // a stretched last column got only the room left and cut its texts. A
    // table wider than the window scrolls.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    return table;
}

// An audio source text: "마스터" for "Master", else as configured.
QString audioText(const QString& channels)
{
    // A free function has no tr(), so the dialog's translation context is named by hand; it must
    // stay the class's full name for the text to be found among the dialog's translations.
    return channels == QLatin1String("Master") ? QCoreApplication::translate("tolv::ui::StatisticsDialog", "마스터")
                                               : channels;
}

QString sizeText(const QSize& size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

} // namespace

// The order matters: the tables and both labels must exist before the closing refresh, which
// writes to them, and cpus_ must be sampled before the vision summary uses it.
StatisticsDialog::StatisticsDialog(PanelContext& context, QWidget* parent)
    : Dialog(context, parent)
{
    setWindowTitle(tr("통계"));
    resize(900, 360);

    // Each widget is made inside the window, so that the window's look
    // reaches it as it is made, not again and again as a finished tree
    // moves into its parents.
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    layout->addWidget(tabs, 1);
    // The tab widget's own page stack, so that adding a page moves nothing.
    QWidget* pages = tabs->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // The search relies on how the tab widget is built inside. Without a direct child stack the
    // tab widget itself becomes the parent, and addTab then moves the pages as usual.
    if (!pages)
        pages = tabs;
    // The headings fix the meaning of each cell by position. Row builders return bare string
    // lists, so a column added or moved here needs the same change in every builder that feeds
    // this table.
    tables_ << makeTable({tr("입력"), tr("소스 드롭"), tr("렌더러 드롭"), tr("재동기"), tr("대기열"), tr("비디오"),
                          tr("오디오")},
                         pages);
    tables_ << makeTable({tr("연결", "SRT statistics column: the connection"), tr("시간"), tr("대역폭"),
                          tr("패킷 손실"), tr("총 데이터"), QStringLiteral("RTT(ms)")},
                         pages);
    tables_ << makeTable({tr("이름"), tr("소스"), tr("오디오"), tr("해상도"), tr("코덱"), QStringLiteral("FPS"),
                          tr("드롭 프레임")},
                         pages);
    tables_ << makeTable({tr("이름"), tr("대역폭(mbps)"), QStringLiteral("FPS"), tr("드롭 프레임"),
                          tr("프레임당 처리 시간")},
                         pages);
    tabs->addTab(tables_.at(Overview), tr("개요"));
    tabs->addTab(tables_.at(Srt), QStringLiteral("SRT"));
    tabs->addTab(tables_.at(Encoders), tr("인코더"));
    tabs->addTab(tables_.at(Omt), QStringLiteral("OMT"));
    // The vision tab is a page holding a summary label above its table, so the table's parent is
    // this page, not the page stack. It is still appended last, to land at the index Vision.
    auto* vision = new QWidget(pages);
    auto* visionLayout = new QVBoxLayout(vision);
    visionLayout->setContentsMargins(0, 4, 0, 0);
    tables_ << makeTable({tr("입력"), tr("상태"), tr("방식"), tr("분석 fps"), tr("프레임당 ms"), tr("드롭"),
                          tr("사람")},
                         vision);
    visionSummary_ = new QLabel(vision);
    visionSummary_->setObjectName(QStringLiteral("visionSummary"));
    visionSummary_->setWordWrap(true);
    visionLayout->addWidget(visionSummary_);
    visionLayout->addWidget(tables_.at(Vision), 1);
    tabs->addTab(vision, tr("AI 비전"));

    auto* refreshButton = new QPushButton(tr("새로 고침"), this);
    auto* resetButton = new QPushButton(tr("초기화"), this);
    auto* note = new QLabel(tr("SRT 패킷 손실·RTT와 OMT는 아직 측정하지 않습니다."), this);
    note->setStyleSheet(QStringLiteral("color: #8d959e;"));
    // The first sample only sets the monitor's baseline (and counts the cpus).
    cpus_ = cpuMonitor_.sample().cpus;
    // No interval has been measured yet, so the label starts with zero load and the real processor
    // count; the first timer tick replaces it.
    processCpu_ = new QLabel(processCpuText(platform::CpuSample{0, 0, cpus_}), this);
    processCpu_->setObjectName(QStringLiteral("statisticsProcessCpu"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(refreshButton);
    bottom->addWidget(resetButton);
    bottom->addSpacing(12);
    bottom->addWidget(processCpu_);
    bottom->addStretch();
    bottom->addWidget(note);
    layout->addLayout(bottom);
    // The button rereads the tables only. The processor label is written by the timer alone, so a
    // click between ticks does not cut short the interval the monitor measures over.
    connect(refreshButton, &QPushButton::clicked, this, &StatisticsDialog::refresh);
    connect(resetButton, &QPushButton::clicked, this, &StatisticsDialog::reset);

    // The processor share is measured over the timer's second.
    timer_.setInterval(1000);
    // cpus_ is stored before refresh because refreshVision passes it to the summary text; both
    // processor figures then refer to the same count.
    connect(&timer_, &QTimer::timeout, this, [this] {
        const platform::CpuSample load = cpuMonitor_.sample();
        cpus_ = load.cpus;
        processCpu_->setText(processCpuText(load));
        refresh();
    });
    // The first tick comes a second later, so the refresh that follows fills the tables at once.
    // No outputs are set at this point, so the stream and SRT output rows come only after
    // setOutputs or setOutputFeeds.
    timer_.start();
    refresh();
}

// The feeds keep the raw pointer and the timer calls them every second, so the manager must
// outlive them, or setOutputs(nullptr) must be called before it goes. Null gives empty feeds, and
// refreshOutputs then adds nothing.
void StatisticsDialog::setOutputs(media::OutputManager* outputs)
{
    OutputFeeds feeds;
    if (outputs) {
        feeds.streamInfo = [outputs](int slot) { return outputs->streamInfo(slot); };
        feeds.razuzOvurovRows = [outputs] { return outputs->razuzOvurovRows(); };
        feeds.externalRows = [outputs] { return outputs->externalRows(); };
    }
    setOutputFeeds(std::move(feeds));
}

void StatisticsDialog::setOutputFeeds(OutputFeeds feeds)
{
    // The whole set is replaced, not merged: a function left empty in the new feeds drops its
    // rows. The immediate refresh removes rows that came from the old feeds.
    feeds_ = std::move(feeds);
    refresh();
}

// Collects all rows of a table in a local list before fill touches the widget. Render engine,
// audio engine and recorder may each be null and are checked at every use; the engine itself is
// taken as present.
void StatisticsDialog::refresh()
{
    const Engine& engine = context().engine();
    const RenderEngine* render = context().service<RenderEngine>();
    media::AudioEngine* audio = context().service<media::AudioEngine>();
    const media::Recorder* recorder = context().service<media::Recorder>();

    // Indexed by key so that each video input below finds its own mixer source without searching
    // the list again.
    QHash<QUuid, audio::AudioMixer::SourceStats> sources;
    if (audio) {
        const QList<audio::AudioMixer::SourceStats> stats = audio->mixer().sourceStats();
        for (const audio::AudioMixer::SourceStats& source : stats)
            sources.insert(source.key, source);
    }

    QList<Row> overview;
    // The programme's own row comes first and is present even without a render engine, with zeros
    // then. Ticks the engine skipped go under the renderer drops; the other counts are fixed
    // zeros.
    overview << Row{QStringLiteral("Output"),
                    QStringLiteral("0"),
                    QString::number(render ? render->skippedTicks() : 0),
                    QStringLiteral("0"),
                    QStringLiteral("0"),
                    tr("%1 fps · 렌더 %2 ms")
                        .arg(render ? render->measuredFps() : 0.0, 0, 'f', 2)
                        .arg(render ? render->averageRenderMs() : 0.0, 0, 'f', 1),
                    QString()};
    const QList<InputItem>& inputs = engine.state().inputs;
    for (int i = 0; i < inputs.size(); ++i) {
        const InputItem& input = inputs.at(i);
        // Skipped inputs still count towards i, so the number shown is the input's place in the
        // production: a video in second place after a still image reads "2", not "1".
        if (input.type != InputType::Video)
            continue;
        QString audioCell;
        // An input without a mixer source keeps an empty audio cell, which differs from a source
        // with zero drops.
        const auto source = sources.constFind(input.key);
        if (source != sources.constEnd()) {
            // A key without a baseline yields zeros, so before any reset, or for a source that
            // appeared after it, the full counter shows. With 120 underruns now and 100 in the
            // baseline, the cell shows 20.
            const Counters base = baseline_.value(input.key);
            audioCell = tr("%1/%2 ms 드롭: %3/%4 리샘플: 0/0")
                            .arg(source->latencyMs)
                            .arg(50)
                            .arg(source->ring.silence - base.underrun)
                            .arg(source->ring.dropped - base.dropped);
        }
        // The cadence the frame clock kept with the file's pictures: the
        // pictures it never showed, the ticks it had no new one for, and
        // what waits in the input's queue.
        const MediaCache::LiveQueue queue = render ? render->cache().liveQueue(input.key) : MediaCache::LiveQueue();
        // Both values go into one arg call, which fills the places in a single pass, so a title
        // that contains text such as "%1" is shown as typed.
        overview << Row{QStringLiteral("%1 %2").arg(QString::number(i + 1), input.title),
                        QString::number(queue.slips.skips),
                        QString::number(queue.slips.repeats),
                        QStringLiteral("0"),
                        QString::number(queue.queued),
                        input.playing ? tr("재생 중") : tr("일시정지"),
                        audioCell};
    }
    // The calls: the guest's pictures lost on the way.
    for (int i = 0; i < inputs.size(); ++i) {
        // A second pass puts the calls below all video files, while i + 1 keeps their numbers. A
        // call first and a video second are listed as "2" and then "1".
        if (inputs.at(i).type == InputType::VideoCall)
            overview << callRow(i + 1, inputs.at(i));
    }

    QList<Row> encoders;
    if (recorder) {
        const media::Recorder::Stats stats = recorder->stats();
        // An idle recorder keeps its row as long as its figures still name a file, so the numbers
        // remain readable after a recording ends.
        if (recorder->isRecording() || !stats.file.isEmpty())
            encoders << recordingRow(stats, recorder->settings.display.outputSize);
    }
    QList<Row> srt;
    // Appends to the lists, so the recording row added above stays first in the encoder table.
    refreshOutputs(encoders, srt);

    // The OMT table is not filled here or elsewhere in the dialog, so it keeps its headings and no
    // rows.
    fill(tables_.at(Overview), overview);
    fill(tables_.at(Encoders), encoders);
    fill(tables_.at(Srt), srt);
    refreshVision();
}

QString StatisticsDialog::processCpuText(const platform::CpuSample& load)
{
    return QStringLiteral("CPU ZEVO: ") + platform::cpuShareText(load.processPercent, load.cpus);
}

QString StatisticsDialog::processCpuShown() const
{
    return processCpu_ ? processCpu_->text() : QString();
}

// Stores the mixer's current counters for refresh to subtract; the mixer's own figures are left
// alone. Pictures dropped, outputs and vision have no baseline and keep their totals.
void StatisticsDialog::reset()
{
    // Cleared first, so keys of sources that are gone do not linger. Without an audio engine the
    // baseline simply ends up empty.
    baseline_.clear();
    if (media::AudioEngine* audio = context().service<media::AudioEngine>()) {
        const QList<audio::AudioMixer::SourceStats> stats = audio->mixer().sourceStats();
        for (const audio::AudioMixer::SourceStats& source : stats)
            baseline_.insert(source.key, Counters{source.ring.silence, source.ring.dropped});
    }
    refresh();
}

// Rows come in a fixed order: stream slots, multi-recorder, virtual outputs, SRT outputs. The
// lists are appended to, never cleared, so the caller decides what stands before them.
void StatisticsDialog::refreshOutputs(QList<Row>& encoderRows, QList<Row>& srtRows) const
{
    // The stream feed stands for outputs being present at all. Without it the SRT outputs are left
    // out too, although their rows are built from the engine's state and settings alone.
    if (!feeds_.streamInfo)
        return;
    const Engine& engine = context().engine();
    const OutputConfig& config = engine.settings().outputs.config;
    for (int slot = 0; slot < kStreamSlots; ++slot) {
        const media::OutputManager::StreamInfo info = feeds_.streamInfo(slot);
        if (info.status != StreamStatus::Off)
            streamRows(slot, info, config.streaming.effectiveQuality(slot), encoderRows, srtRows);
    }
    const QSize master = engine.settings().display.outputSize;
    // Feeds may be set singly, and calling an empty std::function throws, so this one and the next
    // are tested before use.
    if (feeds_.razuzOvurovRows) {
        const QList<media::OutputManager::McRow> rows = feeds_.razuzOvurovRows();
        for (const media::OutputManager::McRow& row : rows) {
            // Rows that are not running are skipped, whereas the virtual outputs below are listed
            // exactly as their feed returns them.
            if (!row.running)
                continue;
            encoderRows << Row{tr("멀티코더"),       row.name,       tr("마스터"),
                               sizeText(master),     codecLabel(config.razuzOvurov.codec),
                               QStringLiteral("-"),  QString::number(row.dropped)};
        }
    }
    if (feeds_.externalRows) {
        // A virtual output's dropped frames: the programme frames it did not
        // write.
        const QList<media::OutputManager::ExternalRow> rows = feeds_.externalRows();
        for (const media::OutputManager::ExternalRow& row : rows) {
            encoderRows << Row{QStringLiteral("%1 %2").arg(row.name).arg(row.number),
                               QStringLiteral("Output %1").arg(row.number),
                               QStringLiteral("-"),
                               sizeText(row.size),
                               QStringLiteral("RGBA"),
                               QString::number(row.fps, 'f', 2),
                               QString::number(row.notWritten)};
        }
    }
    // The on flag comes from the live state and the details from the settings; both arrays use the
    // same 0-based index. The builder gets the 1-based number, so index 0 becomes output 1.
    for (int i = 0; i < kSrtOutputs; ++i) {
        if (engine.state().outputs.srtOutputs[size_t(i)].on)
            srtOutputRows(i + 1, config.net[size_t(i)], master, encoderRows, srtRows);
    }
}

// The two loss counts are shown in any state, but the receiver's details and the sound's figures
// only while connected, leaving those cells empty otherwise. Resync and queue are fixed zeros for
// a call.
StatisticsDialog::Row StatisticsDialog::callRow(int number, const InputItem& input)
{
    const CallRuntime& r = input.call.runtime;
    const bool connected = r.state == CallState::Connected;
    return Row{QStringLiteral("%1 %2").arg(QString::number(number), input.title),
               QString::number(r.picturesLost),
               QString::number(r.picturesNotShown),
               QStringLiteral("0"),
               QStringLiteral("0"),
               connected ? tr("받은 그림 %1 · 디코딩 %2 · 버림 %3 · 잃은 패킷 %4 · 멈춤 %5번 (%6 ms)")
                               .arg(r.framesReceived)
                               .arg(r.framesDecoded)
                               .arg(r.framesDropped)
                               .arg(r.packetsLost)
                               .arg(r.freezes)
                               .arg(r.freezeMs)
                         : QString(),
               connected ? r.audio : QString()};
}

// An empty encoder name is shown as "H.264", which codecLabel then marks "(CPU)" because it holds
// no hardware mark. The rate is rounded to a whole number: 59.94 becomes 60.
StatisticsDialog::Row StatisticsDialog::recordingRow(const media::Recorder::Stats& stats, const QSize& outputSize)
{
    return Row{tr("녹화"),
               QStringLiteral("Output"),
               tr("마스터"),
               sizeText(outputSize),
               codecLabel(stats.encoder.isEmpty() ? QStringLiteral("H.264") : stats.encoder),
               QString::number(qRound64(stats.fps)),
               droppedText(stats.dropped(), stats.droppedRenderReadback, stats.droppedRenderTiming)};
}

// The queue's share is what the two known causes leave over: a total of 10 with 3 read-back and 2
// timing gives 5. It is held at zero if the causes add up to more than the total, as with 4
// against 3 and 2.
QString StatisticsDialog::droppedText(qint64 total, qint64 readback, qint64 timing)
{
    if (total <= 0)
        return QStringLiteral("0");
    return tr("%1 (렌더 리드백 %2 · 렌더 타이밍 %3 · 인코더 대기열 %4)")
        .arg(total)
        .arg(readback)
        .arg(timing)
        .arg(std::max<qint64>(0, total - readback - timing));
}

void StatisticsDialog::streamRows(int slot, const media::OutputManager::StreamInfo& info,
                                  const StreamQuality& quality, QList<Row>& encoderRows, QList<Row>& srtRows)
{
    QString name = tr("송출 %1").arg(slot + 1);
    if (!info.destination.isEmpty())
        name += QStringLiteral(" (%1)").arg(info.destination);
    // An average over the whole time live, not the current rate: 1800 frames in 60000 ms give 30.
    // Below one millisecond it is 0, which avoids dividing by zero.
    const qint64 fps = info.liveMs >= 1 ? qRound64(double(info.frames) * 1000.0 / double(info.liveMs)) : 0;
    encoderRows << Row{name,
                       QStringLiteral("Output %1").arg(quality.source),
                       audioText(quality.audioChannels),
                       QStringLiteral("%1x%2").arg(quality.width).arg(quality.height),
                       codecLabel(info.encoder),
                       QString::number(fps),
                       droppedText(info.dropped, info.droppedReadback, info.droppedTiming)};
    // Other addresses get only the encoder row. Loss and round-trip time are shown as "-", and the
    // byte total is divided by 1024 twice: 5242880 bytes read "5.0 MB".
    if (info.url.startsWith(QLatin1String("srt://"), Qt::CaseInsensitive)) {
        srtRows << Row{info.url,
                       media::Recorder::durationText(info.liveMs),
                       QStringLiteral("%1 kbps").arg(qRound64(info.kbps)),
                       QStringLiteral("-"),
                       QStringLiteral("%1 MB").arg(double(info.bytes) / 1048576.0, 0, 'f', 1),
                       QStringLiteral("-")};
    }
}

// Built from settings, not measurements. The bandwidth is the sum of the configured video and
// audio rates, so 6000 and 128 show as 6128 kbps, and unmeasured cells hold "-".
void StatisticsDialog::srtOutputRows(int n, const OutputNetConfig& config, const QSize& masterSize,
                                     QList<Row>& encoderRows, QList<Row>& srtRows)
{
    encoderRows << Row{tr("SRT 출력 %1").arg(n),
                       QStringLiteral("Output %1").arg(n),
                       audioText(config.audioChannels),
                       sizeText(masterSize),
                       config.srtCodec + (config.srtHardwareEncoder ? QStringLiteral(" (GPU)") : QStringLiteral(" (CPU)")),
                       QStringLiteral("-"),
                       QStringLiteral("-")};
    const QString host = config.srtHost.isEmpty() ? QStringLiteral("0.0.0.0") : config.srtHost;
    srtRows << Row{QStringLiteral("srt://%1:%2 (%3)").arg(host, QString::number(config.srtPort), config.srtType),
                   QStringLiteral("-"),
                   QStringLiteral("%1 kbps").arg(config.srtVideoKbps + config.srtAudioKbps),
                   QStringLiteral("-"),
                   QStringLiteral("-"),
                   QStringLiteral("-")};
}

void StatisticsDialog::refreshVision()
{
    const vision::VisionService* service = vision::VisionService::instance();
    // The table is emptied as well as the text changed, otherwise rows from an earlier refresh
    // would stay beside the message that there is no service.
    if (!service) {
        visionSummary_->setText(tr("AI 비전이 이 실행에 없습니다."));
        fill(tables_.at(Vision), {});
        return;
    }
    // One snapshot feeds both the summary and the rows, so the two describe the same moment.
    const vision::VisionService::Stats stats = service->stats();
    visionSummary_->setText(visionSummaryText(int(service->state()), stats, cpus_));
    const vision::AiCameraManager* cameras = vision::AiCameraManager::instance();
    const QList<InputItem>& inputs = context().engine().state().inputs;
    QList<Row> rows;
    for (const vision::VisionService::InputStats& analysed : stats.inputs) {
        int index = -1;
        // The statistics know inputs by key only, so the place and title are looked up in the
        // production's list. The loop ends at the first match.
        for (int i = 0; i < inputs.size() && index < 0; ++i) {
            if (inputs.at(i).key == analysed.input)
                index = i;
        }
        // An input still in the statistics but no longer in the production has no number or title
        // to show, so its row is left out.
        if (index < 0)
            continue;
        // Without a camera manager a default status stands in, so the analysis figures are still
        // listed.
        const vision::AiCameraManager::Status status =
            cameras ? cameras->status(analysed.input) : vision::AiCameraManager::Status();
        rows << Row{QStringLiteral("%1 %2").arg(QString::number(index + 1), inputs.at(index).title),
                    aiStatusText(status.state),
                    status.ptz ? QStringLiteral("PTZ") : tr("디지털"),
                    QStringLiteral("%1 / %2").arg(analysed.measuredFps, 0, 'f', 0).arg(analysed.requestedFps, 0, 'f', 0),
                    QString::number(analysed.avgMs, 'f', 1),
                    QString::number(analysed.dropped),
                    QString::number(analysed.subjects)};
    }
    fill(tables_.at(Vision), rows);
}

// Takes the state as an integer and compares it with the service's enumerators. Only the ready
// state shows figures; a value outside the four cases gives an empty summary.
QString StatisticsDialog::visionSummaryText(int state, const vision::VisionService::Stats& stats, int cpus)
{
    switch (state) {
    case vision::VisionService::Idle:
        return tr("AI 비전: 분석하는 입력 없음");
    case vision::VisionService::Starting:
        return tr("AI 비전: 준비 중…");
    case vision::VisionService::Ready:
        return tr("AI 비전: %1 · CPU %2 · %3 %4 % · 프레임당 %5 ms · 드롭 %6")
            .arg(stats.backend)
            .arg(platform::cpuShareText(stats.cpuPercent, cpus, 1))
            .arg(stats.backend.startsWith(QLatin1String("CPU")) ? tr("분석 시간") : tr("GPU 사용 시간"))
            .arg(stats.busyPercent, 0, 'f', 1)
            .arg(stats.msPerFrame, 0, 'f', 1)
            .arg(stats.dropped);
    case vision::VisionService::Unavailable:
        return tr("AI 비전을 쓸 수 없습니다: %1").arg(stats.error);
    default:
        return QString();
    }
}

// The numbers must stay in step with the camera manager's state values that refreshVision passes
// in; an unknown one leaves the cell empty rather than showing a wrong word.
QString StatisticsDialog::aiStatusText(int state)
{
    switch (state) {
    case 0: return tr("꺼짐");
    case 1: return tr("준비 중");
    case 2: return tr("런타임 없음");
    case 3: return tr("사람 찾는 중");
    case 4: return tr("추적 중");
    case 5: return tr("방송 중 고정");
    case 6: return tr("AI 일시정지");
    default: return QString();
    }
}

bool StatisticsDialog::isHardwareEncoder(const QString& name)
{
    // Marks must be written in lower case, since only the name is lowered before the search. A
    // mark counts anywhere in the name: "h264_nvenc" is hardware, "libx264" is not.
    static const char* const marks[] = {"nvenc", "qsv",   "amf", "videotoolbox", "vaapi",
                                        "nvidia", "intel", "amd", "hardware",     "quick sync"};
    const QString lower = name.toLower();
    for (const char* mark : marks) {
        if (lower.contains(QLatin1String(mark)))
            return true;
    }
    return false;
}

QString StatisticsDialog::codecLabel(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("-");
    return QStringLiteral("%1 (%2)").arg(name, isHardwareEncoder(name) ? QStringLiteral("GPU") : QStringLiteral("CPU"));
}

// Updates cells in place instead of rebuilding the table each second. Cells beyond a short row's
// end become blank, and entries beyond the last column are ignored.
void StatisticsDialog::fill(QTableWidget* table, const QList<Row>& rows)
{
    // Shrinking deletes the items of the rows cut off; growing adds rows without items, which the
    // loop below then creates.
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const Row& row = rows.at(r);
        for (int c = 0; c < table->columnCount(); ++c) {
            const QString text = c < row.size() ? row.at(c) : QString();
            if (QTableWidgetItem* item = table->item(r, c)) {
                // Setting the same text again would still count as a change and cause needless
                // repainting, so unchanged cells are left alone.
                if (item->text() != text)
                    item->setText(text);
            } else {
                item = new QTableWidgetItem(text);
                // Enabled only: the cell is neither selectable nor editable. The table takes
                // ownership of the item when it is set.
                item->setFlags(Qt::ItemIsEnabled);
                table->setItem(r, c, item);
            }
        }
    }
}

// The row counts, like cellText, read the widgets themselves, so they reflect the last fill and
// not the services' present figures.
int StatisticsDialog::overviewRowCount() const { return tables_.at(Overview)->rowCount(); }
int StatisticsDialog::encoderRowCount() const { return tables_.at(Encoders)->rowCount(); }
int StatisticsDialog::srtRowCount() const { return tables_.at(Srt)->rowCount(); }
int StatisticsDialog::visionRowCount() const { return tables_.at(Vision)->rowCount(); }
int StatisticsDialog::omtRowCount() const { return tables_.at(Omt)->rowCount(); }
QString StatisticsDialog::visionSummary() const { return visionSummary_->text(); }

QString StatisticsDialog::cellText(int table, int row, int column) const
{
    // Only the table index needs a check of its own, as QList::at must not be called out of range.
    // For a row or column outside the table, item returns null and the result is empty.
    if (table < 0 || table >= tables_.size())
        return QString();
    const QTableWidgetItem* item = tables_.at(table)->item(row, column);
    return item && row < tables_.at(table)->rowCount() ? item->text() : QString();
}

} // namespace tolv::ui

#include "moc_statisticsdialog.cpp"
