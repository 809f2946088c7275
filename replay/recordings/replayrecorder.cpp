/*
 * Records the configured replay cameras and the master sound into time-based segments. Each render
 * tick picks a slot on the replay clock and gives every camera a numbered entry: a new picture, a
 * repeat or a skip. New pictures are encoded on a thread pool; finished entries meet again in
 * complete() and writeReady(), which write them in number order. Sound comes through a tap into a
 * queue that the tick drains. A camera's mutex guards its writer and finished entries against the
 * pool, audioMutex_ only the sound queue. start() opens everything before ticks count; stop() cuts
 * off the sources before it closes the writers they feed.
 */
#include "replay/recordings/replayrecorder.h"

#include "audio/audioengine.h"
#include "audio/outputrouting.h"
#include "engine/engine.h"
#include "engine/model/replaytext.h"
#include "engine/replaysession.h"
#include "render/mediacache.h"
#include "render/outputframes.h"
#include "render/renderengine.h"
#include "replay/recordings/replaycameraaudio.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QMutexLocker>
#include <QtCore/QStorageInfo>
#include <QtCore/QThread>

#include <algorithm>
#include <cmath>

namespace tolv::replay {

namespace {

// At most ten seconds of 480-frame master sound blocks wait.
constexpr size_t kMaxQueuedBlocks = 1000;
// The byte rate is averaged over at least this long, so one large picture does not swing the disk
// threshold.
constexpr qint64 kRateIntervalMs = 2000;
constexpr qint64 kDiskIntervalMs = 3000;
constexpr qint64 kMinFreeBytes = 1073741824LL; // 1 GiB
constexpr int kStopWaitMs = 5000;

// Half the ideal thread count, at least 2 and at most 12: 3 gives 2, 8 gives 4, 32 gives 12.
int encoderThreads()
{
    const int ideal = QThread::idealThreadCount();
    return ideal < 4 ? 2 : std::min(ideal / 2, 12);
}

// -1 means unknown; checkDisk() ignores negative values, so a volume that cannot be queried never
// counts as full.
qint64 volumeFreeBytes(const QString& folder)
{
    const QStorageInfo volume(folder);
    return volume.isValid() && volume.isReady() ? volume.bytesAvailable() : -1;
}

} // namespace

ReplayRecorder::ReplayRecorder(Engine& engine, RenderEngine& render, MediaCache& cache, OutputFrames& frames,
                               media::AudioEngine& audio, QObject* parent)
    : QObject(parent)
    , engine_(engine)
    , render_(render)
    , cache_(cache)
    , frames_(frames)
    , audio_(audio)
    , cameraAudio_(std::make_unique<ReplayCameraAudio>(audio))
    , freeSpace_(volumeFreeBytes)
{
    pool_.setObjectName(QStringLiteral("ReplayEncoders"));
    pool_.setMaxThreadCount(encoderThreads());
    // Both signals stay connected for the object's life; outside a recording the slots return on
    // recording_.
    connect(&render, &RenderEngine::frameTick, this, &ReplayRecorder::onTick);
    connect(&render, &RenderEngine::catchUpTick, this, &ReplayRecorder::onCatchUpTick);
}

ReplayRecorder::~ReplayRecorder()
{
    stop();
    // stop() waits for the encoders only up to kStopWaitMs, and not at all when nothing is
    // recording. This wait has no limit, so no encode job is left running when the members go.
    pool_.waitForDone();
    cameraAudio_.reset();
    masterWriter_.close();
}

// The one clock behind slot times, segment starts and the sound anchor. Mixing in another clock
// would shift pictures against sound.
qint64 ReplayRecorder::nowMs() const
{
    if (const ReplaySession* session = replaySession(engine_))
        return session->replayNowMs();
    return QDateTime::currentMSecsSinceEpoch();
}

// The pictures go to the camera's own folder, which may lie on another volume, while the index
// goes to the session's data folder. Both share one base name, which is how deleteOldest() gets
// from an index to its data file.
bool ReplayRecorder::openVideoSegment(Cam& cam, qint64 ms, QString* error)
{
    const QString base = segmentBaseName(ms, cam.number);
    return cam.writer.open(cam.cameraFolder + u'/' + base + QStringLiteral(".mjpg"),
                           cam.sessionDataFolder + u'/' + base + QStringLiteral(".mjpg.vidx"), cam.size, cam.fps, error);
}

bool ReplayRecorder::openMasterSegment(qint64 ms)
{
    const QString base = segmentBaseName(ms, kMasterSoundNumber);
    // Each new segment may report one write failure again; within a segment drainAudio() warns
    // only once.
    masterFailureLogged_ = false;
    return masterWriter_.open(folder_ + u'/' + base + QStringLiteral(".wav"),
                              dataFolder(folder_) + u'/' + base + QStringLiteral(".wav.aidx"), masterChannelCount_,
                              nullptr);
}

void ReplayRecorder::removeSinks()
{
    // The sink callbacks hold a bare pointer to their Cam, so this must run before cams_ lets the
    // cameras go. Zeroing the id makes a second call do nothing.
    for (const auto& cam : std::as_const(cams_)) {
        if (cam->sinkId != 0) {
            frames_.removeSink(cam->sinkId);
            cam->sinkId = 0;
        }
    }
}

// Returns true without touching anything when already recording. On failure it returns false with
// a message, and recording_ is still false, so ticks stay without effect.
bool ReplayRecorder::start(const QString& logPath, QString* error)
{
    if (recording_)
        return true;
    const ReplayState& replay = engine_.state().replay;
    if (!replay.active || replay.config.folder.isEmpty()) {
        if (error)
            *error = QStringLiteral("There is no Instant Replay input.");
        return false;
    }
    config_ = replay.config;
    folder_ = config_.folder;
    cams_.clear();
    // A rate of 50 gives slots of 20 ms. The floor of 1 keeps a zero or negative rate from
    // breaking the division.
    intervalMs_ = 1000.0 / std::max(frameRateValue(config_.frameRate), 1.0);
    startMs_ = nowMs();
    // No slot taken yet: slot 0 is accepted, and a late first tick is not counted as missed slots.
    lastSlot_ = -1;

    const QSize size(config_.width, config_.height);
    for (int slot = 0; slot < kReplayCameras; ++slot) {
        const ReplayCameraSource& source = config_.cameras[size_t(slot)];
        if (source.kind != ReplayCameraSource::Input && source.kind != ReplayCameraSource::Output)
            continue;
        auto cam = std::make_shared<Cam>();
        cam->number = slot + 1;
        cam->source = source;
        cam->cameraFolder = storageFolder(folder_, config_.storage[size_t(slot)]);
        cam->sessionDataFolder = dataFolder(folder_);
        cam->size = size;
        cam->fps = frameRateValue(config_.frameRate);
        cam->quality = jpegQuality(config_.quality);
        cam->stats.number = cam->number;
        if (source.kind == ReplayCameraSource::Output) {
            cam->stats.name = QStringLiteral("Output %1").arg(source.output);
            // Valid only while cams_ holds the camera; see removeSinks().
            Cam* raw = cam.get();
            cam->sinkId = frames_.addOutputSink(source.output, [raw](const CpuFrame& frame) {
                raw->latest = frame.image;
                // Serves as the picture's revision in takePicture(), where an unchanged count
                // means a repeat.
                ++raw->latestCount;
                raw->received.push_back({frame.frameNumber, raw->latestCount, frame.image});
                // The frames of ticks drawn inside a window's job, and the one before.
                while (int(raw->received.size()) > RenderEngine::kMaxDeferredFrames + 1)
                    raw->received.pop_front();
            });
        } else if (const InputItem* item = engine_.input(source.inputKey)) {
            cam->stats.name = item->title;
        }
        QString message;
        if (!openVideoSegment(*cam, startMs_, &message)) {
            // Appended although it failed, so that removeSinks() also finds the sink registered
            // for this camera above.
            cams_.append(cam);
            removeSinks();
            cams_.clear();
            if (error)
                *error = message;
            return false;
        }
        cam->segmentStartMs = startMs_;
        cams_.append(cam);
    }
    if (cams_.isEmpty()) {
        if (error)
            *error = QStringLiteral("No replay cameras are configured.");
        return false;
    }

    // Master sound.
    QList<int> outputs = audio::audioLayoutOutputs(config_.masterChannels);
    // A layout without outputs falls back to output 0. Each output brings two channels, so three
    // outputs make a six-channel file.
    if (outputs.isEmpty())
        outputs = {0};
    masterChannelCount_ = 2 * int(outputs.size());
    {
        QMutexLocker lock(&audioMutex_);
        // Blocks left from an earlier recording carry positions that would be wrongly timed
        // against the new audioStartSample_.
        pendingAudio_.clear();
    }
    // The sample position and the clock time are read back to back: together they tie the sound
    // counter to the replay clock, and drainAudio() derives every block's time from the pair.
    audioStartSample_ = audio_.currentSample();
    audioStartMs_ = nowMs();
    // Without a master file no tap is added, and the pictures are recorded all the same.
    if (openMasterSegment(startMs_)) {
        masterSegmentStartMs_ = startMs_;
        masterTapId_ = audio_.addLayoutTap(outputs, [this](const float* data, int channels, int frames, qint64 pos) {
            // The samples are copied before the lock is taken, which keeps the lock short. When
            // the queue is full the oldest blocks go; the others keep their own positions and so
            // their right times.
            AudioBlock block{pos, std::vector<float>(data, data + size_t(channels) * size_t(std::max(frames, 0)))};
            QMutexLocker lock(&audioMutex_);
            pendingAudio_.push_back(std::move(block));
            while (pendingAudio_.size() > kMaxQueuedBlocks)
                pendingAudio_.pop_front();
        });
    }

    // Camera sound.
    QList<ReplayCameraAudio::Camera> sound;
    for (const auto& cam : std::as_const(cams_)) {
        ReplayCameraAudio::Camera camera;
        camera.number = cam->number;
        camera.folder = cam->cameraFolder;
        if (cam->source.kind == ReplayCameraSource::Output) {
            // Keeps the index into net below within 0 to 3, whatever number the configuration
            // holds.
            const int output = std::clamp(cam->source.output, 1, 4);
            camera.route =
                audio::audioRouteFor(engine_.settings().outputs.config.net[size_t(output - 1)].audioChannels, 4);
        } else {
            camera.route = audio::inputRoute(cam->source.inputKey, audio::InputTapPoint::PreFader);
        }
        sound << camera;
    }
    cameraAudio_->start(folder_, startMs_, audioStartSample_, double(audioStartMs_), sound);

    // Session log.
    log_.setFileName(logPath);
    // A log that cannot be opened does not stop the recording; log() then drops its lines.
    if (!logPath.isEmpty() && !log_.open(QIODevice::WriteOnly | QIODevice::Append))
        qWarning("Replay: session log %s cannot be written", logPath.toLocal8Bit().constData());
    for (const auto& cam : std::as_const(cams_)) {
        // One arg call: a name or folder holding "%1" stays as it is.
        log(QStringLiteral("Camera%1: %2, %3x%4, %5 fps, JPEG quality %6, folder %7")
                .arg(QString::number(cam->number), cam->stats.name, QString::number(size.width()),
                     QString::number(size.height()), QString::number(cam->fps, 'f', 2), QString::number(cam->quality),
                     QDir::toNativeSeparators(cam->cameraFolder)));
    }
    log(QStringLiteral("ConfiguredAudio: %1 (%2 channels, 48000 Hz 32-bit float)")
            .arg(config_.masterChannels, QString::number(masterChannelCount_)));
    for (const auto& cam : std::as_const(cams_))
        log(QStringLiteral("Camera%1Audio: %2 channels").arg(cam->number).arg(cameraAudio_->channelsOf(cam->number)));
    log(QStringLiteral("StartRecording: %1 cameras, %2x%3, %4, %5, buffer %6 s")
            .arg(cams_.size())
            .arg(size.width())
            .arg(size.height())
            .arg(frameRateLabel(config_.frameRate))
            .arg(isInterlaced(config_.frameRate) ? QStringLiteral("Interlaced") : QStringLiteral("Progressive"))
            .arg(config_.buffer));

    // Set last, once the writers, taps and sinks are in place, since onTick() uses them as soon as
    // it is true.
    recording_ = true;
    render_.keepEveryTick(true);
    // Both timers start now, so the first rate and the first disk check come after a full
    // interval.
    diskTimerMs_ = rateTimerMs_ = nowMs();
    lastBytes_ = 0;
    bytesPerSecond_ = 0.0;
    return true;
}

void ReplayRecorder::stop()
{
    if (!recording_)
        return;
    // Cleared first, so later ticks and a repeated stop() return at once.
    recording_ = false;
    render_.keepEveryTick(false);
    // Slots of ticks drawn inside a window's job take what came meanwhile.
    for (const auto& cam : std::as_const(cams_))
        fillAwaiting(cam);
    if (masterTapId_ != 0) {
        audio_.removeTap(masterTapId_);
        masterTapId_ = 0;
    }
    // With the tap removed, this last drain takes what is still queued before the file closes.
    drainAudio();
    masterWriter_.close();
    cameraAudio_->stop();
    removeSinks();
    // Jobs still running deliver through complete(), so the writers must stay open until they are
    // done.
    pool_.waitForDone(kStopWaitMs);
    for (const auto& cam : std::as_const(cams_)) {
        CameraStats stats;
        {
            QMutexLocker lock(&cam->mutex);
            writeReady(*cam);
            cam->writer.close();
            stats = cam->stats;
        }
        log(QStringLiteral("StopRecording Camera%1: Frames %2, Encoded %3, Dropped Frames DueToCPUOrDisk %4, "
                           "SourceTooSlow %5, SourceTooFast 0, AVSync 0, %6 MB")
                .arg(stats.number)
                .arg(stats.frames)
                .arg(stats.encoded)
                .arg(stats.dropped)
                .arg(stats.missed)
                .arg(QString::number(double(stats.bytes) / 1000000.0, 'f', 1)));
    }
    log_.close();
}

QList<ReplayRecorder::CameraStats> ReplayRecorder::stats() const
{
    QList<CameraStats> out;
    for (const auto& cam : cams_) {
        QMutexLocker lock(&cam->mutex);
        out << cam->stats;
    }
    return out;
}

// Takes only the slot; sound, byte rate and disk check wait for the next full tick.
void ReplayRecorder::onCatchUpTick()
{
    if (recording_)
        takeSlot(true);
}

void ReplayRecorder::takeSlot(bool caughtUp)
{
    // A tick fills the slot of its own time (a late one, or one ridden out
    // after a hold, its ideal time): it lies as far before now on the
    // replay clock as on the frame clock.
    const qint64 behindMs = (render_.nowNs() - render_.tickNs()) / 1000000;
    const qint64 now = nowMs() - behindMs;
    // With startMs_ 10000, 20 ms slots and now 10045, 45 / 20 = 2.25 gives slot 2, stamped 10040
    // below.
    const qint64 slot = qint64(std::floor(double(now - startMs_) / intervalMs_));
    // A slot is filled once at most: ticks faster than the recording rate fall into the same slot
    // and are ignored, as are times behind it.
    if (slot <= lastSlot_)
        return;
    // Slots jumped over are counted but get no sequence number, so writing does not wait for them.
    // From slot 4 to 7, two are missed.
    if (lastSlot_ >= 0 && slot > lastSlot_ + 1) {
        for (const auto& cam : std::as_const(cams_))
            cam->stats.missed += slot - lastSlot_ - 1;
    }
    lastSlot_ = slot;
    // Multiplied from the start instead of adding up rounded steps, so no error builds up: at 60
    // fps slot 1 is at 17 ms and slot 3 at exactly 50.
    const qint64 t = startMs_ + std::llround(intervalMs_ * double(slot));
    for (const auto& cam : std::as_const(cams_)) {
        // Every number handed out must reach complete() once, even without a picture: writeReady()
        // stops at the first number that is absent.
        const qint64 seq = cam->nextSeq++;
        if (cam->source.kind == ReplayCameraSource::Output) {
            // Its frame reaches the sink at the next full tick.
            if (caughtUp)
                cam->awaiting.push_back({seq, t, render_.publishedFrameNumber()});
            else
                takePicture(cam, seq, t, cam->latest, quint64(cam->latestCount));
        } else {
            takePicture(cam, seq, t, cache_.frame(cam->source.inputKey),
                        quint64(cache_.frameRevision(cam->source.inputKey)));
        }
    }
}

void ReplayRecorder::fillAwaiting(const std::shared_ptr<Cam>& cam)
{
    for (const Cam::Awaiting& slot : cam->awaiting) {
        // The newest frame published by the slot's tick; else the one the
        // camera had before those ticks.
        const Cam::Received* frame = nullptr;
        // Frames lie in order of arrival and the last match wins: with 10, 12 and 13 received, a
        // slot with published 12 takes 12, one with 11 takes 10.
        for (const Cam::Received& received : cam->received) {
            if (received.frameNumber <= slot.published)
                frame = &received;
        }
        if (!frame && !cam->received.empty())
            frame = &cam->received.front();
        if (frame)
            takePicture(cam, slot.seq, slot.ms, frame->picture, quint64(frame->count));
        else
            takePicture(cam, slot.seq, slot.ms, QImage(), 0);
    }
    cam->awaiting.clear();
    // The newest frame stays as the fallback for the next slots that have to wait.
    while (cam->received.size() > 1)
        cam->received.pop_front();
}

// Sorts a slot into one of four outcomes: no picture (skip), unchanged (repeat), room in the pool
// (encode), or too many waiting (dropped, skip). Each one completes the sequence number, the
// encode case from the pool.
void ReplayRecorder::takePicture(const std::shared_ptr<Cam>& cam, qint64 seq, qint64 ms, const QImage& picture,
                                 quint64 revision)
{
    const bool output = cam->source.kind == ReplayCameraSource::Output;
    // The buffer length expressed in pictures, at least 2: 2 s at 20 ms per slot allow 100 encodes
    // in flight.
    const int limit = std::max(int(std::lround(config_.buffer * 1000.0 / intervalMs_)), 2);
    if (picture.isNull()) {
        ++cam->stats.missed;
        complete(*cam, seq, Pending{ms, {}, false, true});
    } else if (cam->hasLast &&
               (revision == cam->lastRevision || (output && !cam->lastImage.isNull() && picture == cam->lastImage))) {
        // An output's count rises with every frame delivered, so equal content is compared there
        // too. The empty JPEG without skip makes writeReady() append a repeat record.
        complete(*cam, seq, Pending{ms, {}, true, false});
    } else if (cam->inFlight.load() < limit) {
        // Remembered only when the picture is really queued. After a drop the old values stay, so
        // the same picture is tried again at the next slot instead of passing as a repeat.
        cam->hasLast = true;
        cam->lastRevision = revision;
        if (output)
            cam->lastImage = picture;
        ++cam->inFlight;
        // The job shares ownership of the camera, so it may finish after cams_ was cleared.
        std::shared_ptr<Cam> shared = cam;
        pool_.start([shared, seq, ms, picture] { encodeFrame(shared, seq, ms, picture); });
    } else {
        ++cam->stats.dropped;
        complete(*cam, seq, Pending{ms, {}, false, true});
    }
}

void ReplayRecorder::onTick()
{
    if (!recording_)
        return;
    const qint64 now = nowMs();
    // Waiting slots come before this tick's own, because takePicture() detects repeats against the
    // picture queued last.
    for (const auto& cam : std::as_const(cams_)) {
        if (cam->source.kind == ReplayCameraSource::Output)
            fillAwaiting(cam);
    }
    takeSlot(false);
    drainAudio();
    cameraAudio_->drain();

    if (now - rateTimerMs_ >= kRateIntervalMs) {
        qint64 sum = 0;
        for (const auto& cam : std::as_const(cams_)) {
            QMutexLocker lock(&cam->mutex);
            sum += cam->stats.bytes;
        }
        // Encoded picture bytes since the last measurement, scaled to a second, plus the constant
        // sound rate: two master channels at 48000 Hz add 2 x 4 x 48000 = 384000 bytes.
        bytesPerSecond_ = double(sum - lastBytes_) * 1000.0 / double(now - rateTimerMs_) +
                          double(masterChannelCount_) * 4.0 * kSoundRate + cameraAudio_->bytesPerSecond();
        lastBytes_ = sum;
        rateTimerMs_ = now;
    }

    for (const auto& cam : std::as_const(cams_)) {
        // The flag can be raised on a pool thread, which only marks the failure; stopping and the
        // signal happen here.
        if (cam->writeFailed.load()) {
            QString file;
            {
                QMutexLocker lock(&cam->mutex);
                file = cam->writer.dataPath();
            }
            stop();
            emit failed(tr("리플레이 녹화를 쓸 수 없어 멈췄습니다: %1").arg(QDir::toNativeSeparators(file)));
            return;
        }
    }
    // Comes last because checkDisk() may itself stop the recording.
    if (now - diskTimerMs_ >= kDiskIntervalMs) {
        diskTimerMs_ = now;
        checkDisk();
    }
}

void ReplayRecorder::encodeFrame(const std::shared_ptr<Cam>& cam, qint64 seq, qint64 ms, QImage picture)
{
    // A segment is opened for one picture size, so any other size is stretched to it, without
    // keeping the aspect ratio.
    if (picture.size() != cam->size)
        picture = picture.scaled(cam->size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray jpeg = encodeJpeg(picture, cam->quality);
    // Counts encoding work only: entries that wait in completed for an earlier number do not use
    // up the buffer limit.
    --cam->inFlight;
    // A failed encode is still completed, as a skip, or every later picture of the camera would
    // stay unwritten.
    const bool skip = jpeg.isEmpty();
    complete(*cam, seq, Pending{ms, std::move(jpeg), false, skip});
}

// Called from the tick and from pool threads, in any order. With nextWrite at 5, entries 6 and 7
// wait in the map until 5 arrives; then all three are written in one go.
void ReplayRecorder::complete(Cam& cam, qint64 seq, Pending pending)
{
    QMutexLocker lock(&cam.mutex);
    cam.completed.emplace(seq, std::move(pending));
    writeReady(cam);
}

// The caller must hold cam.mutex.
void ReplayRecorder::writeReady(Cam& cam)
{
    for (auto it = cam.completed.find(cam.nextWrite); it != cam.completed.end();
         it = cam.completed.find(cam.nextWrite)) {
        const Pending pending = std::move(it->second);
        cam.completed.erase(it);
        ++cam.nextWrite;
        // Uses up its number but writes no record, so a lookup by time lands on the record before
        // it.
        if (pending.skip)
            continue;
        // Segments roll over by picture time. The new one starts at this entry's time, so its name
        // and its first record agree.
        if (pending.ms - cam.segmentStartMs >= kSegmentMs && !cam.writeFailed.load()) {
            cam.writer.close();
            if (openVideoSegment(cam, pending.ms, nullptr))
                cam.segmentStartMs = pending.ms;
            else
                cam.writeFailed = true;
        }
        // After a failure entries are still taken out and discarded, so the map does not grow
        // until onTick() stops the recording.
        if (cam.writeFailed.load())
            continue;
        if (cam.writer.append(pending.ms, pending.jpeg)) {
            ++cam.stats.frames;
            if (!pending.jpeg.isEmpty()) {
                ++cam.stats.encoded;
                cam.stats.bytes += pending.jpeg.size();
            }
        } else if (!pending.jpeg.isEmpty()) {
            // Only lost picture data counts as a failure; a repeat that the writer does not take
            // is passed over.
            cam.writeFailed = true;
        }
    }
}

void ReplayRecorder::drainAudio()
{
    std::deque<AudioBlock> blocks;
    {
        QMutexLocker lock(&audioMutex_);
        // Swapping empties the queue in one step, so the sound callback never waits for the file
        // writes below.
        blocks.swap(pendingAudio_);
    }
    for (const AudioBlock& block : blocks) {
        // A block 48000 samples after the anchor lies 1000 ms after audioStartMs_ at 48000 Hz.
        // Blocks lost from the queue therefore do not shift later ones.
        const double x = double(audioStartMs_) + double(block.position - audioStartSample_) * 1000.0 / kSoundRate;
        if (x - double(masterSegmentStartMs_) >= double(kSegmentMs)) {
            masterWriter_.close();
            // The start moves only when the new file opened; otherwise the next block finds the
            // segment overdue again and retries.
            if (openMasterSegment(qint64(x)))
                masterSegmentStartMs_ = qint64(x);
        }
        // Samples are interleaved: 960 floats in two channels are 480 frames.
        const int frames = int(block.samples.size() / size_t(std::max(masterChannelCount_, 1)));
        if (!masterWriter_.append(block.samples.data(), frames, x) && !masterFailureLogged_) {
            masterFailureLogged_ = true;
            qWarning("Replay: master audio write failed");
        }
    }
}

void ReplayRecorder::checkDisk()
{
    // Room for one minute at the current rate, at least 1 GiB. At 30 MB/s that is 1.8 GB; below
    // about 17.9 MB/s the floor applies.
    const qint64 threshold = std::max(kMinFreeBytes, qint64(bytesPerSecond_ * 60.0));
    bool low = false;
    for (const auto& cam : std::as_const(cams_)) {
        // Without a probe, or with an unknown result, the camera does not count as low.
        const qint64 free = freeSpace_ ? freeSpace_(cam->cameraFolder) : -1;
        if (free >= 0 && free < threshold)
            low = true;
    }
    if (!low)
        return;
    if (config_.autoDelete) {
        log(QStringLiteral("Disk space low: deleting the oldest recordings"));
        // Removes one group of segments per check and lets the recording go on; if space is still
        // low, the next check removes another.
        deleteOldest();
        emit segmentsDeleted();
        return;
    }
    log(QStringLiteral("Disk space low: recording stopped"));
    stop();
    emit failed(tr("디스크 공간이 부족해 리플레이 녹화를 멈췄습니다."));
}

// The files open for writing now, data and index alike; deleteOldest() relies on this list to
// spare them.
QStringList ReplayRecorder::currentFiles() const
{
    QStringList out;
    for (const auto& cam : cams_) {
        QMutexLocker lock(&cam->mutex);
        if (cam->writer.isOpen())
            out << cam->writer.dataPath() << cam->writer.indexPath();
    }
    if (masterWriter_.isOpen())
        out << masterWriter_.wavPath() << masterWriter_.indexPath();
    out << cameraAudio_->currentFiles();
    return out;
}

QString ReplayRecorder::dataPathOf(const QString& indexName) const
{
    return segmentDataPath(folder_, config_.storage, indexName);
}

// Removes the oldest finished group: the segments of cameras and sound whose names share the same
// leading part. Returns the number of files removed, not of segments; 0 when no group qualifies.
int ReplayRecorder::deleteOldest()
{
    if (folder_.isEmpty())
        return 0;
    const QString data = dataFolder(folder_);
    QStringList inUse;
    for (const QString& path : currentFiles())
        inUse << QFileInfo(path).absoluteFilePath();
    // Compared as absolute paths, so a differently written form of the same path still matches.
    const auto used = [&inUse](const QString& path) { return inUse.contains(QFileInfo(path).absoluteFilePath()); };

    QStringList names = QDir(data).entryList({QStringLiteral("stream-*.mjpg.vidx"), QStringLiteral("stream-*.wav.aidx")},
                                             QDir::Files);
    // Name order stands for age here: the first unused picture index below decides which group
    // goes.
    std::sort(names.begin(), names.end());
    QString prefix;
    for (const QString& name : std::as_const(names)) {
        if (name.endsWith(QLatin1String(".mjpg.vidx")) && !used(data + u'/' + name) && !used(dataPathOf(name))) {
            // Keeps the first three dash-separated parts: "stream-a-b-c.mjpg.vidx" gives
            // "stream-a-b-". The closing dash keeps "stream-a-b2-c" out of the group.
            prefix = name.section(u'-', 0, 2) + u'-';
            break;
        }
    }
    if (prefix.isEmpty())
        return 0;
    int deleted = 0;
    for (const QString& name : std::as_const(names)) {
        if (!name.startsWith(prefix))
            continue;
        for (const QString& path : {data + u'/' + name, dataPathOf(name)}) {
            // Checked again per file, since a group may also hold a segment that is still being
            // written.
            if (!used(path) && QFileInfo(path).isFile() && QFile::remove(path))
                ++deleted;
        }
    }
    return deleted;
}

void ReplayRecorder::log(const QString& text)
{
    if (!log_.isOpen())
        return;
    log_.write((QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz ")) + text +
                QStringLiteral("\r\n"))
                   .toUtf8());
    // Flushed line by line, so the log can be followed while recording runs.
    log_.flush();
}

} // namespace tolv::replay

#include "moc_replayrecorder.cpp"
