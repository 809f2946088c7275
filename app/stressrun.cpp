/*
 * Drives a staged load test of the live production through ordinary engine function calls and
 * writes one tab-separated result row per measured window. start() adds a news bar and comment
 * inputs first, then startStage() appends looping videos behind them, so every input from the
 * first video to the end of the list counts as a video. A single-shot timer alternates between
 * beginMeasure(), which notes running totals, and endStage(), which subtracts them, has row()
 * format and judge the figures, and picks the next stage, the soak or finish(). Meanwhile step()
 * keeps transitions, headlines and comments moving, in warm-up as well as in measurement.
 */
#include "app/stressrun.h"

#include "comments/commentinput.h"
#include "comments/commentsarea.h"
#include "engine/engine.h"
#include "engine/settings/settings.h"
#include "outputs/outputmanager.h"
#include "outputs/recorder.h"
#include "platform/files.h"
#include "platform/sysinfo.h"
#include "render/renderbench.h"

#include <QDateTime>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace tolv::media {

namespace {

// The transitions the run cycles through, one every step.
const QStringList& effects()
{
    static const QStringList list{QStringLiteral("Fade"),  QStringLiteral("Wipe"),  QStringLiteral("CubeZoom"),
                                  QStringLiteral("Merge"), QStringLiteral("Slide"), QStringLiteral("Zoom")};
    return list;
}

// Four sample headlines for the news bar.
QString headlines()
{
    return QStringList{QStringLiteral("한빛시, 대중교통 요금 내년까지 동결"),
                       QStringLiteral("청년 주거 지원, 대상 확대냐 속도냐"),
                       QStringLiteral("시의회, 다음 달 2일부터 내년 예산안 심사"),
                       QStringLiteral("dadu 조사, 3분기 가계 소비 0.8% 늘어")}
        .join(QLatin1Char('\n'));
}

// A comment input that reads no chat (no destination, no video): the run
// brings its messages itself, as the comment service would; empty when the
// production has no comment inputs.
QUuid addComments(Engine& engine, CommentMode mode)
{
    // The area is checked first, so a production without comment inputs does not gain a stray
    // Blank input. A failed add also gives the null key, and callers then leave that input out.
    if (!comments::CommentsArea::of(engine)
        || !engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Blank"), QString(), QString(),
                            QString(), Origin::External)
                .ok)
        return {};
    // lastAddedKey() has to be read right after the successful add, before another input is added.
    // The Blank input is then turned into a comment input in place.
    InputItem* item = engine.mutableInput(engine.lastAddedKey());
    if (!item)
        return {};
    item->type = InputType::Comments;
    item->comments = CommentSettings();
    item->comments.mode = mode;
    item->comments.destination = 0;
    item->title = comments::defaultTitle(mode);
    engine.inputsDirty();
    return item->key;
}

// The n-th message the run's comment inputs take: a super chat for the card,
// a chat line for the chat.
CommentMessage stressMessage(int n, CommentMessage::Kind kind)
{
    // The id carries n, so each step's message is distinct, while authors repeat in a cycle of
    // twelve and tiers in a cycle of seven. For n = 13 the author number is 13 % 12 + 1 = 2 and
    // the tier is 1 + 13 % 7 = 7.
    CommentMessage m;
    m.id = QStringLiteral("stress-%1").arg(n);
    m.author = QStringLiteral("시청자 %1").arg(n % 12 + 1);
    m.text = QStringLiteral("오늘 방송 정말 재미있어요! %1").arg(n);
    m.published = QDateTime::currentMSecsSinceEpoch();
    m.kind = kind;
    if (kind == CommentMessage::Kind::SuperChat) {
        m.amount = QStringLiteral("₩10,000");
        // Millionths of the currency unit: 10,000 won x 1,000,000. It must agree with the amount
        // text above.
        m.micros = 10000000000;
        m.currency = QStringLiteral("KRW");
        m.tier = 1 + n % 7;
    }
    return m;
}

// Time between two calls of step(). The transition started there is given a duration of 1000, so
// keep the two in proportion when changing either.
constexpr int kStepMs = 2000;
constexpr int kSampleMs = 1000;
// One soak window is one minute long, which is why endStage() can compare the number of windows
// directly with soakMinutes.
constexpr int kSoakWindowMs = 60000;
constexpr int kFinishDelayMs = 2000;
constexpr int kMaxStreams = 5;

// Fixed-point with the given places; a negative value is "-".
QString fixed(double value, int decimals)
{
    // Written as a negated >= so that NaN, which fails every comparison, also gives "-". Callers
    // use -1 for an unknown figure and rely on this.
    if (!(value >= 0.0))
        return QStringLiteral("-");
    return QString::number(value, 'f', decimals);
}

// The fewest digits that still read back as the same double: 60.0 gives "60" and 59.94 gives
// "59.94", with no padding or rounding noise.
QString shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

// The recorder and the output manager may be null; the measuring code checks each before use. The
// engine and the renderer are held by reference and must outlive the run.
StressRun::StressRun(Engine& engine, RenderEngine& render, Recorder* recorder, OutputManager* outputs,
                     const StressOptions& options, QObject* parent)
    : QObject(parent)
    , engine_(engine)
    , render_(render)
    , recorder_(recorder)
    , outputs_(outputs)
    , options_(options)
    , cpu_(std::make_unique<platform::CpuMonitor>())
{
    // The name is completed once in the private copy of the options, so each later write goes to
    // the same file.
    if (!options_.resultFile.isEmpty())
        options_.resultFile = resultPath(options_.resultFile);
    stepTimer_.setInterval(kStepMs);
    connect(&stepTimer_, &QTimer::timeout, this, &StressRun::step);
    sampleTimer_.setInterval(kSampleMs);
    connect(&sampleTimer_, &QTimer::timeout, this, &StressRun::sampleSecond);
    // One timer serves both phases of a stage. measuring_ tells which of them just ran out: false
    // means the warm-up ended, true means the measured window ended.
    phaseTimer_.setSingleShot(true);
    connect(&phaseTimer_, &QTimer::timeout, this, [this] {
        if (measuring_)
            endStage();
        else
            beginMeasure();
    });
    // Frames drawn during warm-up are ignored. A negative GPU time means there is no reading and
    // is left out, so gpuMs_ can hold fewer entries than cpuMs_.
    connect(&render_, &RenderEngine::frameRendered, this, [this](double cpuMs, double gpuMs) {
        if (!measuring_)
            return;
        cpuMs_.append(cpuMs);
        if (gpuMs >= 0.0)
            gpuMs_.append(gpuMs);
    });
}

StressRun::~StressRun() = default;

qint64 StressRun::renderDrops() const
{
    // Ticks lost to a late clock and ticks whose frame was not drawn because
    // the one before was still drawing: both are programme frames missing.
    return qint64(render_.skippedTicks() + render_.droppedFrames());
}

// The last two text arguments of dispatch() are passed empty. The result matters only where a
// failure must end the run or be noted; step() and most of the set-up ignore it.
FunctionResult StressRun::call(const QString& function, const QString& input, const QString& value,
                               const QString& duration)
{
    return engine_.dispatch(function, input, value, duration, QString(), QString(), Origin::External);
}

// Worked out from the input list instead of a counter. Input numbers start at 1, so with the first
// video at 4 and six inputs in all there are 6 - 4 + 1 = 3 videos. Before the first video it is 0.
// Adding another kind of input after the videos would make the count wrong.
int StressRun::videoCount() const
{
    if (firstVideoInput_ < 1)
        return 0;
    return int(engine_.state().inputs.size()) - firstVideoInput_ + 1;
}

void StressRun::start()
{
    const Settings& settings = engine_.settings();
    // Lines that begin with "#" are remarks around the table; the header and the stage rows have
    // no such mark.
    writeLine(QStringLiteral("# ZEVO %1 stress %2")
                  .arg(Settings::appVersion(), QDateTime::currentDateTime().toString(Qt::ISODate)));
    writeLine(QStringLiteral("# machine: %1 | %2 logical CPUs | %3 | renderer %4")
                  .arg(platform::sysinfo::processorName(), QString::number(QThread::idealThreadCount()),
                       QSysInfo::prettyProductName(), render_.compositor().name()));
    const QString record = !options_.record                        ? QStringLiteral("off")
                           : settings.recording.hardwareEncoder ? QStringLiteral("MP4 hardware")
                                                                 : QStringLiteral("MP4 software");
    // One arg call: the clip's path may hold "%" followed by digits.
    writeLine(QStringLiteral("# master %1x%2 @ %3 fps | video %4 | record %5 | streams %6 (1080p H.264 6 Mbps) | "
                             "stage %7 s after %8 s")
                  .arg(QString::number(settings.display.outputSize.width()),
                       QString::number(settings.display.outputSize.height()), shortest(settings.display.frameRate),
                       options_.video, record, QString::number(options_.streamUrls.size()),
                       QString::number(options_.stageSeconds), QString::number(options_.warmupSeconds)));
    writeLine(headerRow());

    // The destinations must be in the settings before the first stage calls StartStreaming.
    if (!options_.streamUrls.isEmpty())
        setUpStreams();

    // The size of the list right after the add serves as the new input's number, which relies on
    // inputs being appended. The number stays valid because the run only adds behind it. Comment
    // inputs are kept by key instead.
    call(QStringLiteral("AddInput"), QString(), QStringLiteral("NewsBar"));
    newsBarInput_ = QString::number(engine_.state().inputs.size());
    call(QStringLiteral("HeadlinesSet"), newsBarInput_, headlines());
    cardInput_ = addComments(engine_, CommentMode::SuperChat);
    chatInput_ = addComments(engine_, CommentMode::Chat);
    startStage();
}

void StressRun::setUpStreams()
{
    // Works on a copy, which takes effect only when it is handed back through setSettings() at the
    // end.
    Settings settings = engine_.settings();
    StreamingConfig& streaming = settings.outputs.config.streaming;
    // URLs beyond kMaxStreams get no slot here.
    const int count = std::min<int>(int(options_.streamUrls.size()), kMaxStreams);
    for (int i = 0; i < count; ++i) {
        StreamDestination& slot = streaming.streamSlots[size_t(i)];
        const auto [url, key] = splitStreamUrl(options_.streamUrls.at(i));
        slot.destination = QStringLiteral("Custom RTMP Server");
        slot.url = url;
        slot.key = key;
        // Each slot used takes the quality of slot 0, which is filled in below, so one set of
        // figures covers them all.
        slot.useStream1Quality = true;
    }
    // start() states 1080p H.264 at 6 Mbps as fixed text in the result file, so a change here
    // needs the same change there.
    StreamQuality& quality = streaming.streamSlots[0].quality;
    quality.name = QStringLiteral("H264 1080p 6mbps AAC 160kbps");
    quality.videoKbps = 6000;
    quality.width = 1920;
    quality.height = 1080;
    quality.audioKbps = 160;
    quality.profile = QStringLiteral("High");
    quality.level = QStringLiteral("4.2");
    engine_.setSettings(settings);
}

void StressRun::startStage()
{
    // The first call must bring the index to 0, as that value selects the first entry of steps and
    // triggers the one-time set-up below. It goes on rising in the soak, where it no longer
    // selects anything.
    ++stageIndex_;
    // Videos are added, never removed: steps of 2 and 4 add two, then two more. In the soak the
    // target equals the present count, so the loop adds nothing and the load stays that of the
    // last stage.
    const int target = soak_ ? videoCount() : options_.steps.value(stageIndex_);
    while (videoCount() < target) {
        const FunctionResult added = call(QStringLiteral("AddInput"), QString(), QStringLiteral("Video|") + options_.video);
        if (!added.ok) {
            finish(QStringLiteral("AddInput Video failed: %1").arg(added.message));
            return;
        }
        const int n = int(engine_.state().inputs.size());
        // Zero means no video yet. It must be set on the first add, since videoCount() stays 0
        // without it and the loop would never reach its target.
        if (firstVideoInput_ == 0)
            firstVideoInput_ = n;
        // Looping keeps a clip shorter than the run playing, so the decoding load does not fall
        // away in mid-stage.
        call(QStringLiteral("LoopOn"), QString::number(n));
        call(QStringLiteral("Play"), QString::number(n));
    }

    // Runs once, after the first videos exist. The overlays, recording and streaming started here
    // carry on through the later stages, so each row includes their cost.
    if (stageIndex_ == 0) {
        const QString first = QString::number(firstVideoInput_);
        call(QStringLiteral("ActiveInput"), first);
        call(QStringLiteral("OverlayInput1In"), newsBarInput_);
        call(QStringLiteral("SetOverlayType"), QString(), QStringLiteral("2,PictureInPicture"));
        call(QStringLiteral("OverlayInput2In"), first);
        if (!cardInput_.isNull())
            call(QStringLiteral("OverlayInput3In"), cardInput_.toString());
        if (!chatInput_.isNull())
            call(QStringLiteral("OverlayInput4In"), chatInput_.toString());
        // A recording or stream that fails to start is noted in the result, but the run goes on
        // without it.
        if (options_.record) {
            const FunctionResult recording = call(QStringLiteral("StartRecording"));
            if (!recording.ok)
                writeLine(QStringLiteral("# recording did not start: %1").arg(recording.message));
        }
        if (!options_.streamUrls.isEmpty()) {
            const FunctionResult streaming = call(QStringLiteral("StartStreaming"));
            if (!streaming.ok)
                writeLine(QStringLiteral("# streaming did not start: %1").arg(streaming.message));
        }
        stepTimer_.start();
    }

    // The soak adds no load and needs no warm-up. With 0 ms the next window begins on the next
    // pass of the event loop, not inside endStage().
    phaseTimer_.start(soak_ ? 0 : options_.warmupSeconds * 1000);
}

void StressRun::step()
{
    // Also guarantees at least one video, so the remainder by videoCount() below never divides by
    // zero.
    if (firstVideoInput_ <= 0 || int(engine_.state().inputs.size()) < firstVideoInput_)
        return;
    // Goes round the videos by number: with the first at 4 and three in all, the preview takes 4,
    // 5, 6 and then 4 again.
    call(QStringLiteral("PreviewInput"), QString::number(firstVideoInput_ + previewCounter_ % videoCount()));
    ++previewCounter_;
    call(effects().at(transitionCounter_ % int(effects().size())), QString(), QString(), QStringLiteral("1000"));
    ++transitionCounter_;
    // Every third step, so the headline changes every 6 seconds.
    if (transitionCounter_ % 3 == 0)
        call(QStringLiteral("HeadlineNext"), newsBarInput_);
    // A new super chat comes in on the card and a new line in the chat.
    if (comments::CommentsArea* area = comments::CommentsArea::of(engine_)) {
        // Counts even when one of the inputs is missing, and gives card and chat the same number
        // in a step.
        ++commentCounter_;
        if (!cardInput_.isNull()) {
            // The message is reported before CommentNext, so that it has arrived when the card is
            // told to move on.
            area->reportComments(cardInput_, {stressMessage(commentCounter_, CommentMessage::Kind::SuperChat)});
            call(QStringLiteral("CommentNext"), cardInput_.toString());
        }
        if (!chatInput_.isNull())
            area->reportComments(chatInput_, {stressMessage(commentCounter_, CommentMessage::Kind::Text)});
    }
}

// Needs a recorder; both callers check recorder_ first.
qint64 StressRun::recorderDrops() const
{
    const Recorder::Stats stats = recorder_->stats();
    return stats.dropped();
}

// The renderer, recorder and streams count in running totals, so their values are noted here and
// endStage() reports the differences. The sample lists, by contrast, are emptied for each window.
void StressRun::beginMeasure()
{
    cpuMs_.clear();
    gpuMs_.clear();
    memoryMb_.clear();
    streamFramesAtStart_.clear();
    streamDropsAtStart_.clear();
    // A mark for "no full second sampled yet"; row() prints "-" for anything above 1e8.
    fpsMin1s_ = 1e9;

    framesAtStart_ = qint64(render_.frameNumber());
    // Makes the first one-second sample count from the start of the window, not from the previous
    // stage.
    lastFrames_ = framesAtStart_;
    dropsAtStart_ = renderDrops();
    if (recorder_) {
        recFramesAtStart_ = recorder_->stats().framesWritten;
        recDropsAtStart_ = recorderDrops();
    }
    // One entry is added per URL, with zeros when there is no output manager, so that index i
    // means the same stream in endStage().
    for (int i = 0; i < options_.streamUrls.size(); ++i) {
        const OutputManager::StreamInfo info = outputs_ ? outputs_->streamInfo(i) : OutputManager::StreamInfo();
        streamFramesAtStart_.append(outputs_ ? info.frames : 0);
        streamDropsAtStart_.append(outputs_ ? info.dropped : 0);
    }
    // The result is dropped here; the row uses the sample taken in endStage().
    cpu_->sample();
    timingsAtStart_ = render_.frameTimings();
    const GpuStats gpu = render_.compositor().gpuStats();
    gpuWaitAtStart_ = gpu.submitMsTotal;
    gpuWaitsAtStart_ = qint64(gpu.frames);
    threadCpuAtStart_ = platform::sysinfo::threadCpuMs();
    faultsAtStart_ = platform::sysinfo::minorPageFaults();

    // Started after the totals are noted, so the time and the frame samples cover the window
    // itself.
    elapsed_.start();
    measuring_ = true;
    sampleTimer_.start();
    phaseTimer_.start(soak_ ? kSoakWindowMs : options_.stageSeconds * 1000);
}

void StressRun::sampleSecond()
{
    const qint64 frames = qint64(render_.frameNumber());
    // Divides by the timer's set interval: 59 new frames at 1000 ms give 59 fps. The lowest value
    // of the window is kept.
    const double fps = double(frames - lastFrames_) / (sampleTimer_.interval() / 1000.0);
    fpsMin1s_ = std::min(fpsMin1s_, fps);
    lastFrames_ = frames;
    const qint64 bytes = platform::sysinfo::residentBytes();
    // An unknown size is stored as -1, which fixed() later turns into "-".
    memoryMb_.append(bytes < 0 ? -1.0 : double(bytes) / 1048576.0);
}

void StressRun::endStage()
{
    // Cleared first, so that later frames are ignored and the timer's next timeout starts a
    // measurement instead of ending one.
    measuring_ = false;
    sampleTimer_.stop();
    StageFigures f;
    // The time that really passed, so a timer that fires late does not distort the per-second
    // figures.
    f.seconds = double(elapsed_.elapsed()) / 1000.0;
    const platform::CpuSample load = cpu_->sample();
    const GpuStats gpu = render_.compositor().gpuStats();
    f.masterFps = engine_.settings().display.frameRate;
    f.minFpsRatio = options_.minFpsRatio;

    if (soak_)
        f.stage = QStringLiteral("soak%1").arg(++soakCount_);
    else
        f.stage = QString::number(stageIndex_ + 1);
    f.videos = videoCount();
    f.frames = qint64(render_.frameNumber()) - framesAtStart_;
    f.fpsMin1s = fpsMin1s_;
    f.renderDrops = renderDrops() - dropsAtStart_;
    f.cpuMs = cpuMs_;
    f.gpuMs = gpuMs_;
    f.memoryMb = memoryMb_;
    f.processPercent = load.processPercent;
    f.cpus = load.cpus;
    f.systemPercent = load.systemPercent;
    f.gpuMemoryBytes = gpu.memoryUsed;
    // Without an active recording the fields keep their defaults and the row shows "-" in the
    // three recorder columns.
    if (recorder_ && recorder_->isRecording()) {
        const Recorder::Stats stats = recorder_->stats();
        f.recording = true;
        f.recFrames = stats.framesWritten - recFramesAtStart_;
        f.recDrops = recorderDrops() - recDropsAtStart_;
        f.recEncoder = stats.encoder;
    }
    f.streamUrls = int(options_.streamUrls.size());
    if (outputs_) {
        for (int i = 0; i < options_.streamUrls.size(); ++i) {
            const OutputManager::StreamInfo info = outputs_->streamInfo(i);
            StageFigures::Stream s;
            s.frames = info.frames - streamFramesAtStart_.value(i);
            s.drops = info.dropped - streamDropsAtStart_.value(i);
            s.kbps = info.kbps;
            s.encoder = info.encoder;
            s.off = info.status == StreamStatus::Off;
            s.statusText = info.statusText;
            f.streams.append(s);
        }
    }
    const double threadNow = platform::sysinfo::threadCpuMs();
    // Both readings must be known: subtracting a -1 mark would look like a real figure. The page
    // faults below follow the same rule.
    f.threadCpuMs = threadNow < 0.0 || threadCpuAtStart_ < 0.0 ? -1.0 : threadNow - threadCpuAtStart_;
    const qint64 faultsNow = platform::sysinfo::minorPageFaults();
    f.minorFaults = faultsNow < 0 || faultsAtStart_ < 0 ? -1 : faultsNow - faultsAtStart_;
    const FrameTimings now = render_.frameTimings();
    // Each part is a running sum over ticks; row() divides the differences by the tick count to
    // get an average per frame.
    f.timings.ticks = now.ticks - timingsAtStart_.ticks;
    f.timings.tickMs = now.tickMs - timingsAtStart_.tickMs;
    f.timings.receiversMs = now.receiversMs - timingsAtStart_.receiversMs;
    f.timings.pollMs = now.pollMs - timingsAtStart_.pollMs;
    f.timings.renderMs = now.renderMs - timingsAtStart_.renderMs;
    f.timings.presentMs = now.presentMs - timingsAtStart_.presentMs;
    f.timings.afterMs = now.afterMs - timingsAtStart_.afterMs;
    f.timings.betweenMs = now.betweenMs - timingsAtStart_.betweenMs;
    f.gpuWaitMs = gpu.submitMsTotal - gpuWaitAtStart_;
    f.gpuWaits = qint64(gpu.frames) - gpuWaitsAtStart_;

    const StageRow result = row(f);
    writeLine(result.line);

    // The soak runs for its full count of windows: the frame-rate floor below is not applied to
    // it, even when a row says FAIL.
    if (soak_) {
        if (soakCount_ < options_.soakMinutes)
            startStage();
        else
            finish(QStringLiteral("soak done"));
    } else if (result.fps < options_.minFpsRatio * f.masterFps) {
        // More videos would only add load to a frame clock already below the floor, so the run
        // ends here. With a ratio of 0.5 at 60 fps the floor is 30.
        finish(frameClockReason(options_.minFpsRatio, f.masterFps));
    } else if (stageIndex_ + 1 < options_.steps.size()) {
        startStage();
    } else if (options_.soakMinutes < 1) {
        finish(QStringLiteral("all stages done"));
    } else {
        // Set before startStage(), which reads it to keep the number of videos and skip the
        // warm-up.
        soak_ = true;
        startStage();
    }
}

void StressRun::finish(const QString& reason)
{
    // Only the first reason counts; a later call writes no second end line and sends no second
    // finished().
    if (done_)
        return;
    done_ = true;
    measuring_ = false;
    sampleTimer_.stop();
    stepTimer_.stop();
    // With this timer stopped, no further window can begin or end.
    phaseTimer_.stop();
    writeLine(QStringLiteral("# end: %1").arg(reason));
    if (!options_.streamUrls.isEmpty())
        call(QStringLiteral("StopStreaming"));
    // Bound to this object, so nothing is called if the run is destroyed during the delay.
    QTimer::singleShot(kFinishDelayMs, this, &StressRun::finished);
}

void StressRun::writeLine(const QString& line)
{
    // The text goes in as an argument, so a "%" in a path is not read as a format mark. The log
    // gets the local encoding, the file UTF-8.
    qInfo("STRESS %s", line.toLocal8Bit().constData());
    if (options_.resultFile.isEmpty())
        return;
    // The whole result so far replaces the file each time, so that a file
    // from an earlier run is gone with the first line and a failed write
    // never leaves half a line; a file that cannot be written is skipped.
    written_ += (line + QLatin1Char('\n')).toUtf8();
    platform::files::writeAtomic(options_.resultFile, written_);
}

// The ending is matched without regard to case: "run.TSV" stays as it is, while "run.txt" becomes
// "run.txt.tsv".
QString StressRun::resultPath(const QString& path)
{
    return path.endsWith(QLatin1String(".tsv"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".tsv");
}

// The order must match the list at the end of row(), where the three recorder columns arrive as
// one string that already holds its tabs. A column added here needs its value at the same place
// there.
QString StressRun::headerRow()
{
    return QStringList{QStringLiteral("stage"),
                       QStringLiteral("videos"),
                       QStringLiteral("fps"),
                       QStringLiteral("fps_min_1s"),
                       QStringLiteral("render_drop"),
                       QStringLiteral("cpu_ms_avg"),
                       QStringLiteral("cpu_ms_p95"),
                       QStringLiteral("cpu_ms_max"),
                       QStringLiteral("gpu_ms_avg"),
                       QStringLiteral("gpu_ms_p95"),
                       QStringLiteral("zevo_cores"),
                       QStringLiteral("system_cpu_pct"),
                       QStringLiteral("mem_mb_avg"),
                       QStringLiteral("mem_mb_max"),
                       QStringLiteral("gpu_mem_mb"),
                       QStringLiteral("rec_fps"),
                       QStringLiteral("rec_drop"),
                       QStringLiteral("rec_encoder"),
                       QStringLiteral("streams(fps/drop/kbps)"),
                       QStringLiteral("verdict"),
                       QStringLiteral("render_thread_pct"),
                       QStringLiteral("frame_ms(tick/receivers/poll/render[gpu wait]/present/after/between)"),
                       QStringLiteral("minor_faults_per_s")}
        .join(QLatin1Char('\t'));
}

// Uses nothing but the figures passed in, so the same figures always give the same row and
// verdict.
StageRow StressRun::row(const StageFigures& f)
{
    const double t = f.seconds;
    const double rate = f.masterFps;
    // A window of zero length gives a rate of 0 instead of a division by zero.
    const auto perSecond = [t](double count) { return t > 0.0 ? count / t : 0.0; };

    StageRow result;
    result.fps = perSecond(double(f.frames));
    const BenchStats cpu = benchStats(f.cpuMs);
    const BenchStats gpu = benchStats(f.gpuMs);
    const BenchStats memory = benchStats(f.memoryMb);

    // Holds the place of three columns, so the later ones do not shift when nothing is recorded.
    QString recording = QStringLiteral("-\t-\t-");
    qint64 recDrops = 0;
    if (f.recording) {
        recDrops = f.recDrops;
        recording = QStringLiteral("%1\t%2\t%3")
                        .arg(fixed(perSecond(double(f.recFrames)), 1))
                        .arg(f.recDrops)
                        .arg(f.recEncoder.isEmpty() ? QStringLiteral("?") : f.recEncoder);
    }

    QStringList entries;
    double minStreamFps = 1e9;
    qint64 streamDrops = 0;
    for (const StageFigures::Stream& s : f.streams) {
        const double fps = perSecond(double(s.frames));
        const QString status =
            s.off && !s.statusText.isEmpty() ? QStringLiteral(" (%1)").arg(s.statusText) : QString();
        // 1800 frames in 30 s with 3 drops at 5998.6 kbps start the entry with "60.0/3/5999".
        // Encoder and status go in together in the last call, so a "%1" inside one is not replaced
        // by the other.
        entries << QStringLiteral("%1/%2/%3 [%4]%5")
                       .arg(fixed(fps, 1))
                       .arg(s.drops)
                       .arg(qint64(std::round(s.kbps)))
                       .arg(s.encoder.isEmpty() ? QStringLiteral("?") : s.encoder, status);
        // A stream that is off counts as 0 fps even if it sent frames earlier in the window, which
        // rules out the verdict OK.
        minStreamFps = std::min(minStreamFps, s.off ? 0.0 : fps);
        streamDrops += s.drops;
    }

    // Half a percent of the frames due: 60 s at 60 fps is 3600 frames, so 18 may be lost. Renderer
    // and recorder are each held to this; the streams share it times their number, 36 for two.
    const double allowance = t * rate * 0.005;
    // At 60 fps OK takes an average of at least 58.8, no sampled second under 54 and, when
    // streaming, no measured stream under 57.
    const bool ok = double(f.renderDrops) <= allowance && double(recDrops) <= allowance
                    && double(streamDrops) <= allowance * std::max(f.streamUrls, 1) && result.fps >= 0.98 * rate
                    && f.fpsMin1s >= 0.9 * rate && (f.streamUrls == 0 || minStreamFps >= 0.95 * rate);
    // The floor between STRAINED and FAIL is the one endStage() uses to stop, so before the soak a
    // FAIL row is also the last one.
    result.verdict = ok                                   ? QStringLiteral("OK")
                     : result.fps >= f.minFpsRatio * rate ? QStringLiteral("STRAINED")
                                                          : QStringLiteral("FAIL");

    // At least 1, so a window without ticks gives zeros. The GPU wait is divided by its own count
    // of frames, which need not equal the ticks.
    const double ticks = double(std::max<quint64>(f.timings.ticks, 1));
    const QString frameMs = QStringLiteral("%1/%2/%3/%4[%5]/%6/%7/%8")
                                .arg(fixed(f.timings.tickMs / ticks, 2), fixed(f.timings.receiversMs / ticks, 2),
                                     fixed(f.timings.pollMs / ticks, 2), fixed(f.timings.renderMs / ticks, 2),
                                     fixed(f.gpuWaitMs / double(std::max<qint64>(f.gpuWaits, 1)), 2),
                                     fixed(f.timings.presentMs / ticks, 2), fixed(f.timings.afterMs / ticks, 2),
                                     fixed(f.timings.betweenMs / ticks, 2));

    // Process load is turned into cores: 25 % of 16 CPUs gives 4.00. Thread time in ms divided by
    // ten times the seconds is a percentage: 15000 ms in 60 s gives 25.0.
    result.line = QStringList{f.stage,
                              QString::number(f.videos),
                              fixed(result.fps, 2),
                              f.fpsMin1s > 1e8 ? QStringLiteral("-") : fixed(f.fpsMin1s, 1),
                              QString::number(f.renderDrops),
                              fixed(cpu.avg, 2),
                              fixed(cpu.p95, 2),
                              fixed(cpu.max, 2),
                              fixed(gpu.avg, 2),
                              fixed(gpu.p95, 2),
                              fixed(f.processPercent / 100.0 * f.cpus, 2),
                              fixed(f.systemPercent, 1),
                              fixed(memory.avg, 0),
                              fixed(memory.max, 0),
                              f.gpuMemoryBytes < 0 ? QStringLiteral("-") : fixed(double(f.gpuMemoryBytes) / 1048576.0, 0),
                              recording,
                              entries.isEmpty() ? QStringLiteral("-") : entries.join(QLatin1Char(' ')),
                              result.verdict,
                              f.threadCpuMs < 0.0 || t <= 0.0 ? QStringLiteral("-") : fixed(f.threadCpuMs / (t * 10.0), 1),
                              frameMs,
                              f.minorFaults < 0 || t <= 0.0 ? QStringLiteral("-") : fixed(perSecond(double(f.minorFaults)), 0)}
                      .join(QLatin1Char('\t'));
    return result;
}

QString StressRun::frameClockReason(double minFpsRatio, double masterFps)
{
    // Rounded, not cut off: 0.29 x 100 comes out just under 29 in floating point and would
    // otherwise read 28.
    return QStringLiteral("frame clock under %1 % of %2 fps")
        .arg(qint64(std::round(minFpsRatio * 100.0)))
        .arg(shortest(masterFps));
}

QPair<QString, QString> StressRun::splitStreamUrl(const QString& url)
{
    // Splits at the last slash: "server/app/name" gives "server/app" and "name". A slash at the
    // very end gives an empty key, and text without a slash is returned as both parts.
    const qsizetype slash = url.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {url, url};
    return {url.left(slash), url.mid(slash + 1)};
}

} // namespace tolv::media

#include "moc_stressrun.cpp"
