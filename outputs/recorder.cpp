// The programme recorder: starting and stopping a recording, its parts'
// writers, pictures and sound. The session log is recorderlog.cpp.
#include "outputs/recorder.h"

#include "audio/audioengine.h"
#include "audio/audioroutes.h"
#include "audio/outputaudiochoices.h"
#include "engine/engine.h"
#include "media/encode/libavoutput.h"
#include "media/libav.h"
#include "outputs/freefile.h"
#include "outputs/outputmanager.h"
#include "render/mediacache.h"
#include "render/renderengine.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QMetaObject>
#include <QtCore/QTimer>
#include <QtCore/QtGlobal>

#include <algorithm>
#include <cmath>

namespace tolv::media {

namespace {

constexpr int kFrameBytes = 8; // one stereo float frame
constexpr qint64 kFinalSilenceFrames = 96000; // 2 s at most at a part's end
constexpr qint64 kDestroyWaitMs = 7999;

// The process-wide count of parts made.
int g_partsMade = 0;

// The programme picture seen as RGBX 8888 over the same pixels: a
// reference to the source image is kept until the view is released. Only a
// picture of another byte order is converted.
QImage rgbxView(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_RGBX8888:
        return image;
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied: {
        auto* kept = new QImage(image);
        return QImage(
            kept->constBits(), kept->width(), kept->height(), kept->bytesPerLine(), QImage::Format_RGBX8888,
            [](void* held) { delete static_cast<QImage*>(held); }, kept);
    }
    default:
        return image.convertToFormat(QImage::Format_RGBX8888);
    }
}

// A stem from the settings or a preset names a file, never a folder: path
// separators and control characters become "_".
QString fileStem(const QString& text)
{
    QString stem = text.trimmed();
    for (QChar& c : stem) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return stem.isEmpty() ? QStringLiteral("capture") : stem;
}

} // namespace

Recorder::Session::Session() = default;
Recorder::Session::~Session() = default;

Recorder::Recorder(Engine& engine, RenderEngine& render, AudioEngine& audio, const Settings& initial, QObject* parent)
    : QObject(parent)
    , settings(initial)
    , engine_(engine)
    , render_(render)
    , audio_(audio)
{
}

Recorder::~Recorder()
{
    if (pending_) {
        // Its writer never began: the file holds nothing.
        const QString path = pending_->path;
        pending_.reset();
        QFile::remove(path);
    }
    if (recording_)
        stopRecording();
    else
        dropNext();
    QElapsedTimer waited;
    waited.start();
    QTimer wake; // wakes the wait below while nothing else arrives
    wake.start(50);
    while (!finishing_.empty() && waited.elapsed() <= kDestroyWaitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents();
    for (const auto& part : finishing_) {
        if (part->discard)
            QFile::remove(part->path);
        else
            writeLogFooter(*part);
    }
    finishing_.clear();
}

QString Recorder::fileNameFor(const Settings& settings, const QDateTime& time)
{
    const QString stamp = QLocale::system().toString(time, QStringLiteral("dd MMMM yyyy - hh-mm-ss AP"));
    return QStringLiteral("%1 - %2.mp4").arg(fileStem(settings.recording.stem), stamp);
}

qint64 Recorder::splitFrames() const
{
    bool ok = false;
    qint64 seconds = qEnvironmentVariable("TOLV_RECORD_SPLIT_SECONDS").toLongLong(&ok);
    if (!ok || seconds <= 0)
        seconds = qint64(settings.recording.newFileEvery) * 60;
    return seconds > 0 ? std::llround(double(seconds) * render_.fps()) : 0;
}

std::unique_ptr<Recorder::Session> Recorder::makeSession(const QDateTime& time)
{
    auto part = std::make_unique<Session>();
    const QDir folder(settings.recordingDirectory());
    const QString base = QFileInfo(fileNameFor(settings, time)).completeBaseName();
    // The file is made here, exclusively: a file that already has the name
    // is never touched, even one that appears meanwhile. When none can be
    // made, the writer says why.
    part->path = createFreeFile(folder.path(), base, QStringLiteral("mp4"));
    if (part->path.isEmpty()) {
        // A name that is not taken, for the writer's own failure.
        for (int n = 1; part->path.isEmpty() || QFileInfo::exists(part->path); n = std::max(n + 1, 2))
            part->path = QDir::toNativeSeparators(folder.filePath(numberedName(base, QStringLiteral("mp4"), n)));
    }
    const QString name = QFileInfo(part->path).fileName();
    folder.mkpath(QStringLiteral("logs"));
    part->logPath = QDir::toNativeSeparators(folder.filePath(QStringLiteral("logs/") + name + QStringLiteral(".log")));
    part->startTime = time;
    part->feed.setDelay(
        clampAudioDelayMs(settings.recording.audioOffsetMs + engine_.settings().outputs.config.recordingAudioDelayMs));
    part->id = ++g_partsMade;
    part->generation = startCount_;
    part->part = 1;
    part->splitFrames = splitFrames();
    return part;
}

bool Recorder::startRecording(QString* error)
{
    if (recording_ || pending_)
        return true;
    const QString folder = settings.recordingDirectory();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Recording folder cannot be created: %1").arg(folder);
        return false;
    }
    ++startCount_;
    std::unique_ptr<Session> part = makeSession(QDateTime::currentDateTime());
    const bool faultTolerant = settings.recording.faultTolerant;

    QString reason;
    if (libav::available(&reason)) {
        EncodeConfig config = OutputManager::fileConfig(
            QStringLiteral("MP4"), QString(), QStringLiteral("HQ"), settings.recording.bitrateMbps,
            settings.recording.profile, settings.recording.hardwareEncoder, settings.recording.audioKbps, true,
            settings.display.outputSize, render_.fps());
        config.url = QDir::fromNativeSeparators(part->path);
        config.audioChannels = 2;
        // A fragmented MP4: a crash, a kill or a full disk loses at most the
        // fragment in progress.
        if (faultTolerant)
            OutputManager::makeFaultTolerant(&config);
        part->config = config;
        part->ffmpeg = true;
        part->output = std::make_unique<LibavOutput>();
        const int id = part->id;
        part->output->setErrorHandler([this, id](const QString& text) {
            QMetaObject::invokeMethod(
                this, [this, id, text] { onWriterError(id, text); }, Qt::QueuedConnection);
        });
        stopRequested_ = false;
        LibavOutput* output = part->output.get();
        pending_ = std::move(part);
        engine_.setRecordingStatus(true, pending_->path);
        output->openAsync(config, [this, id](bool ok, const QString& text) {
            QMetaObject::invokeMethod(
                this, [this, id, ok, text] { writerOpened(id, ok, text); }, Qt::QueuedConnection);
        });
        return true;
    }

    part->note = QStringLiteral("FFmpeg: %1; using Qt Multimedia").arg(reason);
    emit message(tr("FFmpeg 라이브러리를 쓸 수 없어 Qt Multimedia 경로로 녹화합니다: %1").arg(reason));
    if (faultTolerant) {
        part->note += QStringLiteral("; Fault tolerant MP4 needs the FFmpeg path; this file is a normal MP4");
        emit message(tr("장애 내성 MP4는 FFmpeg 경로에서만 됩니다. 이번 파일은 일반 MP4입니다."));
    }
    QString qtError;
    if (!startQt(*part, &qtError)) {
        QFile::remove(part->path);
        if (error)
            *error = qtError;
        return false;
    }
    beginSession(std::move(part));
    return true;
}

bool Recorder::startQt(Session&, QString* error)
{
    // Feeding a Qt media recorder from the application needs
    // QVideoFrameInput and QAudioBufferInput, which came with Qt 6.8.
    qWarning("Recorder: Qt Multimedia cannot record the programme with Qt %s (it needs Qt 6.8 or later)", qVersion());
    if (error)
        *error = QStringLiteral("Recorder could not start.");
    return false;
}

void Recorder::writerOpened(int id, bool ok, const QString& error)
{
    if (!pending_ || pending_->id != id)
        return;
    std::unique_ptr<Session> part = std::move(pending_);
    if (stopRequested_) {
        part->output.reset();
        QFile::remove(part->path);
        engine_.setRecordingStatus(false, QString());
        return;
    }
    if (ok) {
        part->stats.encoder = part->output->stats().encoder + QStringLiteral(" (FFmpeg)");
        beginSession(std::move(part));
        return;
    }
    part->output.reset();
    part->ffmpeg = false;
    QFile::remove(part->path);
    part->note = QStringLiteral("FFmpeg: %1; using Qt Multimedia").arg(error);
    emit message(tr("FFmpeg 인코더를 열 수 없어 Qt Multimedia 경로로 녹화합니다: %1").arg(error));
    QString qtError;
    if (startQt(*part, &qtError)) {
        beginSession(std::move(part));
        return;
    }
    emit message(tr("녹화를 시작할 수 없습니다: %1").arg(qtError));
    engine_.setRecordingStatus(false, QString());
}

void Recorder::beginSession(std::unique_ptr<Session> part)
{
    part->feed.begin(render_.nowNs(), audio_.currentSample());
    part->partTimer.start();
    live_ = std::move(part);
    Session& live = *live_;
    recording_ = true;
    recordTimer_.start();
    fpsTimer_.start();
    framesSinceFps_ = 0;
    fps_ = 0;
    lostPictures_.clear();
    soundGaps_.clear();
    onAir_ = OnAirSlips();
    sameRepeats_ = SameSlots();
    sameSkips_ = SameSlots();
    const audio::AudioMixer::Gaps gaps = audio_.mixer().programmeGaps();
    gapsSeen_ = gaps.count;
    gapFramesSeen_ = gaps.frames;
    sinkId_ = render_.addProgramSink([this](const CpuFrame& frame) { onProgramFrame(frame); }, true);

    const OutputConfig& outputs = engine_.settings().outputs.config;
    const audio::AudioRoute route = audio::audioRouteFor(outputs.recordingAudio, 2);
    const int output = route.outputs.isEmpty() ? 0 : route.outputs.first();
    const bool audioOn = outputs.recordingAudioOn;
    const int generation = live.generation;
    tapId_ = audio_.addTap(
        [this, audioOn, generation](const float* data, int frames, qint64 position) {
            // Off: a silent track of the exact length.
            const qsizetype bytes = qsizetype(frames) * kFrameBytes;
            QByteArray samples
                = audioOn ? QByteArray(reinterpret_cast<const char*>(data), bytes) : QByteArray(bytes, '\0');
            QMetaObject::invokeMethod(
                this, [this, generation, position, samples] { onAudioChunk(generation, position, samples); },
                Qt::QueuedConnection);
        },
        output);

    writeLogHeader(live);
    engine_.setRecordingStatus(true, live.path);
    emit statsChanged();
}

void Recorder::onWriterError(int id, const QString& error)
{
    if (!recording_ || !live_ || live_->id != id)
        return;
    live_->stats.error = error;
    emit message(tr("녹화 오류: %1").arg(error));
    stopRecording();
}

void Recorder::onAudioChunk(int generation, qint64 position, const QByteArray& samples)
{
    if (recording_ && live_ && live_->generation == generation) {
        if (closing_)
            closingAudio(AudioChunk{position, samples});
        takeProgrammeGaps();
        Session& live = *live_;
        live.pendingAudio.push_back(AudioChunk{position, samples});
        if (live.feed.hasPicture()) {
            drainAudio(live, false);
        } else {
            // No picture yet: only the newest chunks wait, enough to fill
            // the offset before the first picture.
            const std::size_t keep = live.feed.blocksBeforePicture();
            while (live.pendingAudio.size() > keep)
                live.pendingAudio.pop_front();
        }
        return;
    }
    for (const auto& part : finishing_) {
        if (part->generation == generation && part->feed.hasPicture()
            && (part->audioEndSample < 0 || part->audioEndSample > position))
            part->stats.droppedSamples += samples.size() / kFrameBytes;
    }
}

qint64 Recorder::SameSlots::match(qint64 missedNow, qint64 slipsNow)
{
    const qint64 allMissed = missed + missedNow;
    const qint64 allSlips = slips + slipsNow;
    const qint64 same = std::min(allMissed, allSlips);
    // Only this picture's own are left for the next one to match.
    missed = std::min(missedNow, allMissed - same);
    slips = std::min(slipsNow, allSlips - same);
    return same;
}

void Recorder::onProgramFrame(const CpuFrame& frame)
{
    if (!recording_ || !live_)
        return;
    const qint64 t = frame.timeNs;
    if (!live_->feed.takes(t))
        return;
    const double rate = render_.fps();
    if (live_->feed.firstPicture(t)) {
        live_->audioWrittenSample = live_->feed.audioStart();
        if (live_->splitFrames > 0)
            live_->audioEndSample = live_->feed.audioStart() + std::llround(double(live_->splitFrames) * 48000.0 / rate);
        drainAudio(*live_, false);
    }
    if (live_->splitFrames > 0)
        splitAt(t, rate); // may make the prepared part the live one
    Session& live = *live_;
    // What the sources on air lost since the last picture is the live part's.
    const LiveLane::Slips slipped = onAir_.take(engine_, render_.cache());
    live.stats.sourceRepeats += qint64(slipped.repeats);
    live.stats.sourceSkips += qint64(slipped.skips);

    // Every slot of the frame clock gets a picture: the slots this picture
    // came too late for get the picture before again, and count as lost by
    // their cause.
    const SlotPlacement at = live.feed.place(frame.frameNumber, t, rate);
    live.stats.droppedRenderReadback += at.readback;
    live.stats.droppedRenderTiming += at.timing;
    // The sources' slips that fell on the slots the programme missed are
    // those slots, counted twice.
    live.stats.sameSlotRepeats += sameRepeats_.match(at.missed(), qint64(slipped.repeats));
    live.stats.sameSlotSkips += sameSkips_.match(at.missed(), qint64(slipped.skips));
    qint64 lost = at.readback + at.timing;
    for (qint64 slot = at.slot - at.missed(); slot < at.slot; ++slot) {
        if (live.output && live.output->repeatVideo(slot))
            ++live.stats.framesWritten;
    }

    // The compositor's own picture where there is one (no RGBA copy is
    // made for the recorder), else the RGBA one.
    const QImage picture = frame.argb.isNull() ? rgbxView(frame.image) : frame.argb;
    if (live.output && live.output->pushVideo(picture, at.slot, {frame.base, frame.overTop, frame.overBottom})) {
        ++live.stats.framesWritten;
        ++framesSinceFps_;
    } else {
        ++live.stats.droppedEncoderQueue;
        ++lost;
    }
    lostPictures_.add(nowMs(), lost);
    flushVideo(live);
}

void Recorder::drainAudio(Session& part, bool final)
{
    if (!part.feed.hasPicture())
        return;
    const qint64 end = part.audioEndSample;
    for (const AudioChunk& chunk : part.pendingAudio) {
        const qint64 p = chunk.position;
        qint64 e = p + chunk.samples.size() / kFrameBytes;
        QByteArray samples = chunk.samples;
        if (end >= 0 && e > end) {
            // The sound beyond the part's end belongs to the next part.
            const qint64 keep = std::max<qint64>(end - p, 0);
            part.carryAudio.push_back(AudioChunk{p + keep, samples.mid(qsizetype(keep) * kFrameBytes)});
            if (keep < 1)
                continue;
            samples.truncate(qsizetype(keep) * kFrameBytes);
            e = end;
        }
        if (e <= part.audioWrittenSample)
            continue;
        if (p > part.audioWrittenSample) {
            const qint64 gap = std::min(p - part.audioWrittenSample, kMaxGapFrames);
            // Silence before the part's first sound only lines the sound up
            // with the first picture; later it fills sound that never came.
            if (part.stats.audioSamples > 0) {
                ++part.stats.soundGaps;
                part.stats.soundGapFrames += gap;
                if (&part == live_.get())
                    soundGaps_.add(nowMs(), 1);
            }
            writeAudio(part, QByteArray(qsizetype(gap) * kFrameBytes, '\0'));
            part.audioWrittenSample = p;
        } else if (p < part.audioWrittenSample) {
            samples = samples.mid(qsizetype(part.audioWrittenSample - p) * kFrameBytes);
        }
        writeAudio(part, samples);
        part.audioWrittenSample = e;
    }
    part.pendingAudio.clear();
    if (final && end >= 0 && end - part.audioWrittenSample > 0
        && end - part.audioWrittenSample <= kFinalSilenceFrames) {
        // A part's sound is as long as its pictures: a short end is silence.
        writeAudio(part, QByteArray(qsizetype(end - part.audioWrittenSample) * kFrameBytes, '\0'));
        part.audioWrittenSample = end;
    }
}

void Recorder::takeProgrammeGaps()
{
    const audio::AudioMixer::Gaps gaps = audio_.mixer().programmeGaps();
    const qint64 count = gaps.count - gapsSeen_;
    if (count > 0 && live_) {
        live_->stats.soundGaps += count;
        live_->stats.soundGapFrames += gaps.frames - gapFramesSeen_;
        soundGaps_.add(nowMs(), count);
    }
    gapsSeen_ = gaps.count;
    gapFramesSeen_ = gaps.frames;
}

qint64 Recorder::nowMs() const
{
    return render_.nowNs() / 1000000;
}

void Recorder::writeAudio(Session& part, const QByteArray& samples)
{
    // The position is what the part has handed over so far: the sound goes
    // on without a hole, so a gap shortened above stays shortened in the
    // file (the writer would fill any hole again).
    if (part.output)
        part.output->pushAudio(samples, part.stats.audioSamples);
    part.stats.audioSamples += samples.size() / kFrameBytes;
}

void Recorder::flushVideo(Session&)
{
    if (!fpsTimer_.isValid() || fpsTimer_.elapsed() < 1000)
        return;
    const qint64 ms = fpsTimer_.restart();
    fps_ = double(framesSinceFps_) * 1000.0 / double(std::max<qint64>(ms, 1));
    framesSinceFps_ = 0;
    emit statsChanged();
}

void Recorder::stopRecording()
{
    if (pending_) {
        stopRequested_ = true;
        return;
    }
    if (!recording_ || !live_)
        return;
    recording_ = false;
    if (sinkId_ != 0) {
        render_.removeProgramSink(sinkId_);
        sinkId_ = 0;
    }
    if (tapId_ != 0) {
        audio_.removeTap(tapId_);
        tapId_ = 0;
    }
    dropNext();
    if (closing_)
        closeSession(std::move(closing_));
    live_->audioEndSample = -1; // the last part ends with its sound: no silence is added
    closeSession(std::move(live_));
    engine_.setRecordingStatus(false, QString());
    emit statsChanged();
}

void Recorder::closeSession(std::unique_ptr<Session> part)
{
    drainAudio(*part, true);
    flushVideo(*part);
    if (!part->endTime.isValid()) {
        part->endTime = QDateTime::currentDateTime();
        part->durationMs = part->partTimer.isValid() ? part->partTimer.elapsed() : 0;
    }
    Session* raw = part.get();
    finishing_.push_back(std::move(part));
    emit finishingChanged();
    if (!raw->output) {
        sessionStopped(raw);
        return;
    }
    raw->output->finish([this, raw](bool ok, const QString& error) {
        QMetaObject::invokeMethod(
            this,
            [this, raw, ok, error] {
                if (!isFinishing(raw))
                    return;
                // A writer that failed while recording answers its error
                // again here; it was told already.
                if (!ok && error != raw->stats.error)
                    emit message(tr("녹화 마무리 오류: %1").arg(error));
                // Pictures and repeats the queue took but the file never got.
                const LibavOutput::Stats out = raw->output->stats();
                raw->stats.droppedEncoderQueue += std::max<qint64>(
                    0, out.framesIn + out.framesRepeated - out.framesDropped - out.framesWritten);
                raw->stats.framesWritten = out.framesWritten;
                raw->stats.queuePeakBytes = out.queuePeakBytes;
                raw->stats.droppedSamples += std::max<qint64>(0, raw->stats.audioSamples - out.audioFrames);
                if (raw->stats.error.isEmpty())
                    raw->stats.error = out.error;
                raw->finished = true;
                sessionStopped(raw);
            },
            Qt::QueuedConnection);
    });
}

bool Recorder::isFinishing(const Session* part) const
{
    return std::any_of(finishing_.begin(), finishing_.end(),
                       [part](const std::unique_ptr<Session>& s) { return s.get() == part; });
}

std::unique_ptr<Recorder::Session> Recorder::takeFinishing(Session* part)
{
    const auto it = std::find_if(finishing_.begin(), finishing_.end(),
                                 [part](const std::unique_ptr<Session>& s) { return s.get() == part; });
    if (it == finishing_.end())
        return nullptr;
    std::unique_ptr<Session> taken = std::move(*it);
    finishing_.erase(it);
    return taken;
}

void Recorder::sessionStopped(Session* part)
{
    std::shared_ptr<Session> taken(takeFinishing(part).release());
    if (!taken)
        return;
    emit finishingChanged();
    QTimer::singleShot(0, this, [this, taken] { finishSession(taken.get()); });
}

void Recorder::finishSession(Session* part)
{
    if (part->discard) {
        QFile::remove(part->path);
        return;
    }
    writeLogFooter(*part);
    // A file that lacks pictures says how many, and how many pictures of
    // the sources on air it shows twice or lacks.
    const Stats& stats = part->stats;
    const qint64 dropped = stats.dropped();
    if (stats.sourceRepeats > 0 || stats.sourceSkips > 0)
        emit message(tr("녹화 파일을 저장했습니다: %1 (드롭 프레임 %2, 소스 반복 %3, 소스 건너뜀 %4)")
                         .arg(part->path, QString::number(dropped), QString::number(stats.sourceRepeats),
                              QString::number(stats.sourceSkips)));
    else if (dropped > 0)
        emit message(tr("녹화 파일을 저장했습니다: %1 (드롭 프레임 %2)").arg(part->path, QString::number(dropped)));
    else
        emit message(tr("녹화 파일을 저장했습니다: %1").arg(part->path));
}

Recorder::Health Recorder::health() const
{
    Health health;
    health.recording = isRecording();
    const double rate = std::max(render_.fps(), 1.0);
    if (recording_ && live_) {
        const qint64 now = nowMs();
        health.file = live_->path;
        health.lostPictures = lostPictures_.within(now);
        health.soundGaps = soundGaps_.within(now);
        health.queuedPictures = writerQueue();
        health.queuedSeconds = double(health.queuedPictures) / rate;
    } else if (pending_) {
        health.file = pending_->path;
    }
    for (const auto& part : finishing_) {
        health.finishing = true;
        if (part->output)
            health.finishingSeconds += double(part->output->stats().queued) / rate;
    }
    if (health.file.isEmpty() && !finishing_.empty())
        health.file = finishing_.back()->path;
    return health;
}

int Recorder::writerQueue() const
{
    return live_ && live_->output ? live_->output->stats().queued : 0;
}

bool Recorder::nextPartReady() const
{
    return next_ && next_->nextReady;
}

Recorder::Stats Recorder::stats() const
{
    const Session* part = live_ ? live_.get() : (finishing_.empty() ? nullptr : finishing_.back().get());
    if (!part)
        return Stats();
    Stats stats = part->stats;
    stats.file = part->path;
    if (recording_) {
        stats.elapsedMs = recordTimer_.elapsed();
        stats.fps = fps_;
    } else {
        stats.elapsedMs = part->durationMs;
        stats.fps = 0;
    }
    return stats;
}

} // namespace tolv::media

#include "moc_recorder.cpp"
