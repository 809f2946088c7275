/*
 * Ties the replay session in the engine state to the parts that work on its files: it owns the
 * reader, recorder, player and exporter and points them at the session's folder. State changes
 * arrive in onReplayChanged, which switches folder and music, and frame ticks in onTick, which
 * refreshes the recorded range and books disk use. Results go back through ReplaySession as
 * recording status and range, and to the user as messages. Music is decoded on a worker thread and
 * handed over on the manager's own thread. The recorder is stopped before the folder changes.
 */
#include "replay/replaymanager.h"

#include "engine/engine.h"
#include "engine/model/replaystate.h"
#include "engine/replaysession.h"
#include "media/files/filedecoder.h"
#include "callers/callerwrites.h"
#include "platform/net/networkparts.h"
#include "render/outputframes.h"
#include "render/renderengine.h"
#include "replay/recordings/replayexporter.h"
#include "replay/replayplayer.h"
#include "replay/recordings/replayreader.h"
#include "replay/recordings/replayrecorder.h"
#include "replay/recordings/replaystorage.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtCore/QStorageInfo>

#include <algorithm>

namespace tolv::replay {

namespace {

// The tick work runs at most this often.
constexpr qint64 kTickWorkMs = 500;
// The rate of the estimate before the recorder has measured one.
constexpr int kEstimateMbps = 43;

// The path itself when it is an existing folder, else its nearest existing
// parent; the path when none is found before the root.
QString nearestExistingFolder(const QString& path)
{
    // With only "C:/a" existing, "C:/a/b/c" climbs to "C:/a". The absolute path of a root is the
    // root itself, which is what ends the climb when even the drive is missing.
    QString candidate = path;
    while (!candidate.isEmpty()) {
        const QFileInfo info(candidate);
        if (info.isDir())
            return candidate;
        const QString parent = info.absolutePath();
        if (parent == candidate)
            break;
        candidate = parent;
    }
    return path;
}

// Gives -1 when the free space is unknown; freeBytes and secondsFor turn that into 0. The climb to
// an existing folder lets a folder that is yet to be created be measured by its volume.
qint64 volumeFreeBytes(const QString& path)
{
    if (path.isEmpty())
        return -1;
    const QStorageInfo volume(nearestExistingFolder(path));
    return volume.isValid() ? volume.bytesAvailable() : -1;
}

bool sameFormat(const media::AudioConverter::Format& a, const media::AudioConverter::Format& b)
{
    return a.sampleFormat == b.sampleFormat && a.channelCount == b.channelCount && a.sampleRate == b.sampleRate;
}

} // namespace

// The reader is made first because the player takes a reference to it. The closing onReplayChanged
// call picks up a session that was already open before the signals were connected.
ReplayManager::ReplayManager(Engine& engine, RenderEngine& render, MediaCache& cache, OutputFrames& frames,
                             media::AudioEngine& audio, QObject* parent)
    : QObject(parent), engine_(engine), frames_(frames)
{
    reader_ = std::make_unique<ReplayReader>();
    recorder_ = std::make_unique<ReplayRecorder>(engine, render, cache, frames, audio);
    player_ = std::make_unique<ReplayPlayer>(engine, render, cache, audio, *reader_);
    exporter_ = std::make_unique<ReplayExporter>();
    musicPool_.setObjectName(QStringLiteral("ReplayMusic"));
    // One thread makes decodes run one after another, so a new file starts only when the cancelled
    // one has returned.
    musicPool_.setMaxThreadCount(1);
    freeSpace_ = volumeFreeBytes;
    tickMs_ = engine.clock()->now();

    connect(&engine, &Engine::replayChanged, this, &ReplayManager::onReplayChanged);
    // Both signals may come often; the handler compares folder and music file with the current
    // ones and does nothing when they are the same.
    connect(&engine, &Engine::inputsChanged, this, &ReplayManager::onReplayChanged);
    connect(&render, &RenderEngine::frameTick, this, &ReplayManager::onTick);
    connect(recorder_.get(), &ReplayRecorder::failed, this, [this](const QString& text) {
        if (ReplaySession* session = replaySession(engine_))
            session->setReplayRecordingStatus(false, 0, text);
        reader_->refresh();
        reportRange();
        emit message(text);
    });
    connect(recorder_.get(), &ReplayRecorder::segmentsDeleted, this, [this] {
        // Losing the oldest segments can move the start of the range, so it is read and reported
        // again.
        reader_->setFolder(folder_);
        reader_->refresh();
        reportRange();
        emit message(tr("디스크 공간이 부족해 가장 오래된 리플레이 녹화를 지웠습니다."));
    });
    connect(exporter_.get(), &ReplayExporter::progress, this, &ReplayManager::exportProgress);
    connect(exporter_.get(), &ReplayExporter::finished, this,
            [this](bool ok, const QString& text, const QStringList&) {
                emit exportFinished(ok, text);
                emit message(ok ? tr("리플레이 내보내기 완료: %1").arg(text) : tr("리플레이 내보내기 실패: %1").arg(text));
            });
    ReplayPlayer* player = player_.get();
    // Holds a bare pointer to the player, which is why the destructor clears this callback before
    // anything else.
    frames_.replayPicture = [player](QImage& image) { player->renderMultiView(image); };
    onReplayChanged();
}

ReplayManager::~ReplayManager()
{
    frames_.replayPicture = {};
    if (recorder_->isRecording())
        recorder_->stop();
    // The flag makes decodeMusic leave its loop at the next check, which keeps the wait below
    // short.
    if (musicCancel_)
        musicCancel_->store(true);
    // The worker uses this to post its result, so the manager may not go away while a decode is
    // running.
    musicPool_.waitForDone();
    // The player goes before the reader it refers to.
    exporter_.reset();
    player_.reset();
    recorder_.reset();
    reader_.reset();
}

// Switches from one session folder to another, where an empty folder means no session. Music is
// handled first because it can change while the folder stays the same.
void ReplayManager::onReplayChanged()
{
    loadMusic();
    const ReplayState& state = engine_.state().replay;
    const QString folder = state.active ? state.config.folder : QString();
    if (folder == folder_)
        return;
    if (recorder_->isRecording())
        recorder_->stop();
    // A caller's session tells what it leaves in its folder as it closes.
    if (!folder_.isEmpty()) {
        // Both calls need the old folder_ and a reader still set to it, so they stand before the
        // switch below. The recorder has stopped by then, so its files are part of the count.
        platform::CallerWrites::shared().holdInFolder(folder_, reader_->bytesOnDisk());
        platform::CallerWrites::shared().closeFolder(folder_);
    }
    folder_ = folder;
    logPath_.clear();
    // A range of 0 to 0 is a real answer of an empty session; starting from -1 makes sure that it
    // too is reported once.
    reportedFirstMs_ = -1;
    reportedLastMs_ = -1;
    reader_->setFolder(folder_);
    if (folder_.isEmpty())
        return;

    QDir().mkpath(dataFolder(folder_));
    QDir().mkpath(folder_ + QStringLiteral("/music"));
    logPath_ = QDir(folder_).filePath(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmmss")) +
                                      QStringLiteral(".log"));
    // Opening and closing just creates the file. Append keeps what is there when the session is
    // opened twice within one second and gets the same name. A failure is only told to the user;
    // the session goes on.
    QFile log(logPath_);
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.close();
    else
        emit message(tr("리플레이 세션 로그를 만들 수 없습니다: %1").arg(QDir::toNativeSeparators(logPath_)));

    reader_->refresh();
    diskBytes_ = reader_->bytesOnDisk();
    // And what it made there to begin with.
    platform::CallerWrites::shared().holdInFolder(folder_, diskBytes_);
    reportRange();
}

// Does nothing without a session, and otherwise works at most once in kTickWorkMs however fast
// frames come.
void ReplayManager::onTick()
{
    if (folder_.isEmpty())
        return;
    const qint64 now = engine_.clock()->now();
    if (now - tickMs_ < kTickWorkMs)
        return;
    tickMs_ = now;
    // While recording the player refreshes the same reader more often.
    if (!recorder_->isRecording()) {
        reader_->refresh();
        reportRange();
    }
    // Every fourth pass, so the size on disk is measured no more often than once in 2000 ms.
    if (++tickCount_ % 4 == 0) {
        diskBytes_ = reader_->bytesOnDisk();
        // A session of a caller on the network: what it holds counts among
        // what such callers leave, and its recording stops at their cap.
        QString reason;
        // holdInFolder stands first in the condition so that the size is booked even while nothing
        // records; swapped, the && would skip the booking.
        if (!platform::CallerWrites::shared().holdInFolder(folder_, diskBytes_, &reason) && recorder_->isRecording()) {
            recorder_->stop();
            if (ReplaySession* session = replaySession(engine_))
                session->setReplayRecordingStatus(false, 0, QStringLiteral("Replay recording stopped: %1").arg(reason));
            reader_->refresh();
            reportRange();
        }
    }
}

// Passes the reader's range to the session, but only when it differs from the last one reported.
void ReplayManager::reportRange()
{
    ReplaySession* session = replaySession(engine_);
    // Returns before the reported values are touched, so the range still counts as new once a
    // session can take it.
    if (!session || !engine_.state().replay.active)
        return;
    qint64 first = 0;
    qint64 last = 0;
    reader_->range(&first, &last);
    if (first == reportedFirstMs_ && last == reportedLastMs_)
        return;
    reportedFirstMs_ = first;
    reportedLastMs_ = last;
    session->reportReplayRange(first, last);
}

// Starts decoding when the session's music file has changed. The path is remembered before the
// result is known, so a file that fails is not tried again on every state change.
void ReplayManager::loadMusic()
{
    const ReplayState& state = engine_.state().replay;
    const QString file = state.active ? state.musicFile : QString();
    if (file == musicPath_)
        return;
    musicPath_ = file;
    if (musicCancel_) {
        musicCancel_->store(true);
        musicCancel_.reset();
    }
    // No file, or one that does not exist, gives the player an empty set of samples at once,
    // without the worker.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        player_->setMusic(file, {});
        return;
    }
    // Each decode shares its own flag with the manager. Cancelling an old one therefore cannot
    // touch the next, and the worker can still read its flag after musicCancel_ has moved on.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    musicCancel_ = cancel;
    musicPool_.start([this, cancel, file] {
        auto samples = std::make_shared<std::vector<float>>();
        QString error;
        const bool ok = decodeMusic(file, kMusicFloats, *cancel, samples.get(), &error);
        // Queued to this object's thread, since the player and musicCancel_ are not to be touched
        // from the worker.
        QMetaObject::invokeMethod(
            this,
            [this, cancel, file, samples, ok, error] {
                // The flag is read again because a new file may have been chosen after decoding
                // ended but before this ran; the old samples would otherwise replace the newer
                // choice.
                if (cancel->load())
                    return;
                if (musicCancel_ == cancel)
                    musicCancel_.reset();
                if (ok)
                    player_->setMusic(file, std::move(*samples));
                else
                    emit message(tr("배경 음악을 읽을 수 없습니다: %1 (%2)").arg(QDir::toNativeSeparators(file), error));
            },
            Qt::QueuedConnection);
    });
}

// Waiting for the pool alone is not enough: the result still sits in the event queue, and
// sendPostedEvents delivers it before this returns. Call it on the manager's thread.
void ReplayManager::waitForMusic()
{
    musicPool_.waitForDone();
    QCoreApplication::sendPostedEvents(this);
}

// Collects converted sound until the file ends or maxFloats is reached, both of which count as
// success. It returns false when the file cannot be opened or the decode is cancelled; only the
// first sets error.
bool ReplayManager::decodeMusic(const QString& path, qint64 maxFloats, const std::atomic<bool>& cancel,
                                std::vector<float>* samples, QString* error)
{
    media::FileDecoder decoder;
    QString reason;
    if (!decoder.open(path, &reason)) {
        if (error)
            *error = reason.isEmpty() ? QStringLiteral("not a readable file") : reason;
        return false;
    }
    media::AudioConverter converter;
    media::FileDecoder::Picture picture;
    media::FileDecoder::Sound sound;
    while (!cancel.load()) {
        const media::FileDecoder::Result result = decoder.next(&picture, &sound);
        if (result == media::FileDecoder::Result::End)
            return true;
        if (result != media::FileDecoder::Result::Sound)
            continue;
        // The converter is set up for the first sound and again when the format changes within the
        // file.
        if (!sameFormat(sound.format, converter.format()))
            converter.setFormat(sound.format);
        converter.convert(sound.data.constData(), sound.data.size(), *samples);
        // With a limit of 1000, a buffer that has grown to 1440 is cut back to 1000. The max with
        // 0 keeps a negative limit from becoming a huge size.
        if (qint64(samples->size()) >= maxFloats) {
            samples->resize(size_t(std::max<qint64>(maxFloats, 0)));
            return true;
        }
    }
    return false;
}

bool ReplayManager::startReplayRecording(QString* error)
{
    if (folder_.isEmpty()) {
        if (error)
            *error = tr("There is no replay session folder.");
        return false;
    }
    QString reason;
    // Uses the size measured last, at the folder switch or on a tick, instead of measuring anew.
    if (!platform::CallerWrites::shared().holdInFolder(folder_, diskBytes_, &reason)) {
        if (error)
            *error = QStringLiteral("Replay recording cannot start: %1").arg(reason);
        return false;
    }
    ReplaySession* session = replaySession(engine_);
    // Taken before the recorder starts, so the time that start itself needs does not move the
    // reported beginning later.
    const qint64 startMs = session ? session->replayNowMs() : 0;
    if (!recorder_->start(logPath_, error))
        return false;
    if (session)
        session->setReplayRecordingStatus(true, startMs, QString());
    return true;
}

// The status is cleared whether or not a recording was running. The refresh follows the stop so
// that the reported range includes the end of the recording.
void ReplayManager::stopReplayRecording()
{
    recorder_->stop();
    if (ReplaySession* session = replaySession(engine_))
        session->setReplayRecordingStatus(false, 0, QString());
    reader_->refresh();
    reportRange();
}

// Gathers the session's settings and the caller's options into one job. A true result means only
// that the export has started; its outcome comes later through the exporter's finished signal.
bool ReplayManager::exportReplayEvents(const QList<ReplayEvent>& events, const ReplayExportOptions& options,
                                       QString* error, bool fromNetwork)
{
    const ReplayState& state = engine_.state().replay;
    ReplayExporter::Job job;
    job.sessionFolder = state.config.folder;
    job.config = state.config;
    job.events = events;
    job.folder = options.folder;
    job.name = options.name;
    job.quality = options.quality;
    job.audioSource = options.audioSource;
    job.audioChannels = options.audioChannels;
    job.separate = options.separate;
    job.idDigits = state.idDigits;
    job.fromNetwork = fromNetwork;
    // Read here, on the thread of the caller, and carried along in the job.
    job.network = platform::net::callerNetworkOnThisThread();
    const bool ok = exporter_->start(job, error);
    if (ok)
        emit message(tr("리플레이 이벤트 %1개를 내보내는 중...").arg(events.size()));
    return ok;
}

// Refuses while a recording or an export is using the files.
bool ReplayManager::deleteReplayRecordings(QString* error)
{
    if (recorder_->isRecording()) {
        if (error)
            *error = tr("Stop the replay recording before Delete All.");
        return false;
    }
    if (exporter_->isRunning()) {
        if (error)
            *error = tr("Wait for the export to finish before Delete All.");
        return false;
    }
    // The reader and the counters are reset even when some files remain. The -1 values make the
    // next tick report the range again, and a later tick measures the size.
    const bool ok = deleteRecordingsIn(folder_, engine_.state().replay.config.storage, error);
    reader_->setFolder(folder_);
    reportedFirstMs_ = -1;
    reportedLastMs_ = -1;
    diskBytes_ = 0;
    return ok;
}

// Collects the paths first and deletes afterwards, because the index files are needed to find the
// data files they name. It goes on after a failure and reports the number of files left.
bool ReplayManager::deleteRecordingsIn(const QString& folder, const std::array<QString, 8>& storageRoots,
                                       QString* error)
{
    if (folder.isEmpty())
        return true;
    QStringList paths;
    const QDir session(folder);
    for (const QString& name :
         session.entryList({QStringLiteral("stream-*.mjpg"), QStringLiteral("stream-*.wav")}, QDir::Files))
        paths << session.filePath(name);
    const QDir data(dataFolder(folder));
    for (const QString& name : data.entryList({QStringLiteral("stream-*")}, QDir::Files)) {
        paths << data.filePath(name);
        // A camera's data file, in a storage folder other sessions share:
        // only the one this session's index names by its own name.
        if (name.endsWith(QLatin1String(".vidx")) || name.endsWith(QLatin1String(".aidx")))
            paths << segmentDataPath(folder, storageRoots, name);
    }
    // A data file can be found both by its name and through its index; this keeps one that cannot
    // be deleted from being counted twice.
    QSet<QString> seen;
    int failed = 0;
    for (const QString& path : std::as_const(paths)) {
        const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        if (seen.contains(clean))
            continue;
        seen.insert(clean);
        const QFileInfo info(clean);
        // A link whose target is gone does not exist by exists(), yet the link itself still has to
        // be removed.
        if (!info.exists() && !info.isSymLink())
            continue;
        if (!QFile::remove(clean))
            ++failed;
    }
    if (failed > 0) {
        if (error)
            *error = tr("%1 recording file(s) could not be deleted.").arg(failed);
        return false;
    }
    return true;
}

// One megabit per second is 125000 bytes per second. Two cameras at 43 take 10750000 bytes a
// second, so 100000000000 bytes last 9302 seconds, rounded down. The product is formed in 64 bits
// so that it cannot overflow an int.
qint64 ReplayManager::secondsFor(qint64 bytes, int cameras, int mbps)
{
    if (bytes <= 0 || cameras <= 0 || mbps <= 0)
        return 0;
    return bytes / (qint64(cameras) * qint64(mbps) * 125000);
}

qint64 ReplayManager::estimateSeconds(const QString& path, int cameras, int mbps)
{
    return secondsFor(volumeFreeBytes(path), cameras, mbps);
}

qint64 ReplayManager::freeBytes() const
{
    if (folder_.isEmpty())
        return 0;
    return std::max<qint64>(freeSpace_(folder_), 0);
}

// Divides the free space by the rate the recorder measured, or by an estimate as long as there is
// none.
qint64 ReplayManager::remainingSeconds() const
{
    const double rate = recorder_->bytesPerSecond();
    if (rate <= 0) {
        // The recorder's cameras; before its first recording the session's.
        int cameras = int(recorder_->stats().size());
        if (cameras == 0) {
            const auto& sources = engine_.state().replay.config.cameras;
            cameras = int(std::count_if(sources.begin(), sources.end(), [](const ReplayCameraSource& s) {
                return s.kind == ReplayCameraSource::Input || s.kind == ReplayCameraSource::Output;
            }));
        }
        // At least one camera is assumed, since secondsFor answers 0 for none and would make an
        // empty setup look like a full disk.
        return secondsFor(freeBytes(), std::max(cameras, 1), kEstimateMbps);
    }
    return qint64(double(freeBytes()) / rate);
}

} // namespace tolv::replay

#include "moc_replaymanager.cpp"
