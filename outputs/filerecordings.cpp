// The output manager's file recordings 1 and 2: FFmpeg files through encode
// sessions, MP3 files through the MP3 recorder, and their WAV companions.
#include "outputs/outputmanager.h"

#include "audio/outputaudiochoices.h"
#include "engine/engine.h"
#include "engine/settings/outputchoices.h"
#include "engine/settings/settings.h"
#include "media/encode/encodesession.h"
#include "media/encode/libavoutput.h"
#include "media/libav.h"
#include "outputs/freefile.h"
#include "outputs/lameruntime.h"
#include "outputs/mp3filerecorder.h"
#include "outputs/recorder.h"
#include "outputs/wavfilerecorder.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <limits>

namespace tolv::media {

namespace {

// Recording numbers: starts take a number below 2 as recording 1, stops and
// readings a number above 1 as recording 2.
int startIndex(int n)
{
    return n < 2 ? 0 : 1;
}

int readIndex(int n)
{
    return n > 1 ? 1 : 0;
}

bool isMp3(const QString& format)
{
    return format.compare(QLatin1String("MP3"), Qt::CaseInsensitive) == 0;
}

// The file name's base: the stem (or its default) and the start time.
QString baseName(const Settings& settings, const QString& stem)
{
    Settings named = settings;
    named.recording.stem = stem;
    return QFileInfo(Recorder::fileNameFor(named, QDateTime::currentDateTime())).completeBaseName();
}

// The recording folder, made with its parents; empty with the operator's
// text in *error when it cannot be made.
QString recordingFolder(const Settings& settings, QString* error)
{
    const QString folder = settings.recordingDirectory();
    if (QDir().mkpath(folder))
        return folder;
    if (error)
        *error = OutputManager::tr("녹화 폴더를 만들 수 없습니다: %1").arg(folder);
    return QString();
}

} // namespace

OutputManager::RecordingSlot::RecordingSlot() = default;
OutputManager::RecordingSlot::~RecordingSlot() = default;

audio::AudioRoute OutputManager::recordingRoute(const OutputConfig& config, int n, const QString& format)
{
    const bool second = n == 2;
    const bool audioOn = second ? config.recorder2.audioOn : config.recordingAudioOn;
    if (!audioOn && !isMp3(format))
        return audio::AudioRoute();
    audio::AudioRoute route
        = audio::audioRouteFor(second ? config.recorder2.audio : config.recordingAudio, recordingChannelLimit(format));
    route.delayMs = clampAudioDelayMs(second ? config.recorder2.audioDelayMs : config.recordingAudioDelayMs);
    return route;
}

QString OutputManager::uniquePath(const QString& folder, const QString& base, const QString& ext) const
{
    return createFreeFile(folder, base, ext);
}

void OutputManager::makeFaultTolerant(EncodeConfig* config)
{
    if (config->format != QLatin1String("mp4") && config->format != QLatin1String("mov"))
        return;
    // The first fragment and the header go out together (delay_moov): the
    // header then knows where every track starts, so the sound's encoder
    // delay is written as its edit and the pictures keep their slots from
    // the first one on (without it the first picture lasts one sound frame
    // longer than its slot).
    config->options.insert(QStringLiteral("movflags"),
                           QStringLiteral("+frag_keyframe+empty_moov+default_base_moof+delay_moov"));
    config->options.insert(QStringLiteral("flush_packets"), QStringLiteral("1"));
}

void OutputManager::setRecordingStatus(int n, bool on, const QString& path)
{
    if (n == 1)
        engine_.setRecordingStatus(on, path);
    else
        engine_.setRecording2Status(on, path);
}

bool OutputManager::startFileRecording(int n, QString* error)
{
    const int index = startIndex(n);
    const int number = index + 1;
    const Settings& settings = engine_.settings();
    const Recorder2Config setup = settings.recordingSetup(index);
    if (isMp3(setup.format))
        return startMp3Recording(number, error);

    QString why;
    if (!libav::available(&why)) {
        if (error)
            *error = tr("이 녹화 형식에 필요한 FFmpeg(LGPL) 라이브러리를 불러올 수 없습니다: %1").arg(why);
        return false;
    }
    const QString folder = recordingFolder(settings, error);
    if (folder.isEmpty())
        return false;
    const QString path
        = uniquePath(folder, baseName(settings, setup.stem), outputs::recordingExtension(setup.format, setup.codec));
    if (path.isEmpty()) {
        if (error)
            *error = tr("녹화 폴더를 만들 수 없습니다: %1").arg(folder);
        return false;
    }
    EncodeConfig config = fileConfig(setup.format, setup.codec, QStringLiteral("HQ"), setup.bitrateMbps, setup.profile,
                                     setup.hardwareEncoder, setup.audioKbps, true, masterSize(), fps());
    config.url = QDir::fromNativeSeparators(path);
    if (setup.format == QLatin1String("FFMPEG") && setup.codec == QLatin1String("MPEG-2"))
        config.videoKbps = int(std::min<qint64>(qint64(setup.bitrateMbps) * 1000, std::numeric_limits<int>::max()));
    if (settings.recording.faultTolerant)
        makeFaultTolerant(&config);

    // A record that still runs is finished first, so its file gets its
    // trailer before the slot takes the new one.
    if (recordings_[size_t(index)])
        finishRecording(std::move(recordings_[size_t(index)]));

    auto slot = std::make_unique<RecordingSlot>();
    slot->path = path;
    auto* session = new EncodeSession(render_, audio_, frames_, this);
    slot->session = session;
    session->route = recordingRoute(settings.outputs.config, number, setup.format);
    connect(session, &EncodeSession::opened, this, [this, number, session, path](bool ok, const QString& text) {
        if (ok)
            return;
        emit message(tr("녹화 %1을(를) 시작할 수 없습니다: %2").arg(number).arg(text));
        std::unique_ptr<RecordingSlot>& current = recordings_[size_t(number - 1)];
        if (!current || current->session != session)
            return;
        current.reset();
        session->deleteLater();
        // The name was reserved for this recording; nothing was written.
        QFile::remove(path);
        setRecordingStatus(number, false, QString());
    });
    connect(session, &EncodeSession::failed, this, [this, number, session](const QString& text) {
        const std::unique_ptr<RecordingSlot>& current = recordings_[size_t(number - 1)];
        if (!current || current->session != session)
            return;
        emit message(tr("녹화 %1 오류: %2").arg(number).arg(text));
        stopFileRecording(number);
    });
    session->start(config, std::clamp(setup.source, 1, 4), QUuid());
    recordings_[size_t(index)] = std::move(slot);
    setRecordingStatus(number, true, path);
    return true;
}

bool OutputManager::startMp3Recording(int n, QString* error)
{
    const int index = startIndex(n);
    const int number = index + 1;
    const Settings& settings = engine_.settings();
    const Recorder2Config setup = settings.recordingSetup(index);
    QString why;
    if (!lame::available(&why)) {
        if (error)
            *error = why;
        return false;
    }
    const QString folder = recordingFolder(settings, error);
    if (folder.isEmpty())
        return false;
    // The recorder makes the file itself, under the first free name.
    const QString wanted = QDir(folder).filePath(baseName(settings, setup.stem) + QLatin1Char('.')
                                                 + outputs::recordingExtension(setup.format, QString()));
    audio::AudioRoute route = audio::audioRouteFor(setup.audio, recordingChannelLimit(setup.format));
    route.delayMs = clampAudioDelayMs(setup.audioDelayMs);

    auto slot = std::make_unique<RecordingSlot>();
    slot->audio = setup.audio;
    slot->delayMs = route.delayMs;
    slot->mp3 = std::make_unique<Mp3FileRecorder>(audio_, this);
    if (!slot->mp3->start(wanted, route, setup.mp3Kbps, &why)) {
        if (error)
            *error = why;
        return false;
    }
    Mp3FileRecorder* recorder = slot->mp3.get();
    slot->path = recorder->currentFile();
    connect(
        recorder, &Mp3FileRecorder::failed, this,
        [this, number, recorder](const QString& text) {
            emit message(tr("녹화 %1 오류: %2").arg(number).arg(text));
            const std::unique_ptr<RecordingSlot>& current = recordings_[size_t(number - 1)];
            if (current && current->mp3.get() == recorder)
                stopFileRecording(number);
        },
        Qt::QueuedConnection);
    qInfo("Recording %d: MP3 %d kb/s, %d channel(s), audio %s, delay %d ms -> %s", number, recorder->kbps(),
          recorder->channels(), qPrintable(setup.audio), slot->delayMs, qPrintable(slot->path));
    if (recordings_[size_t(index)])
        finishRecording(std::move(recordings_[size_t(index)]));
    const QString path = slot->path;
    recordings_[size_t(index)] = std::move(slot);
    setRecordingStatus(number, true, path);
    return true;
}

void OutputManager::finishRecording(std::unique_ptr<RecordingSlot> slot)
{
    if (!slot)
        return;
    if (slot->mp3) {
        std::unique_ptr<Mp3FileRecorder> recorder = std::move(slot->mp3);
        recorder->stop();
        if (!recorder->error().isEmpty())
            emit message(tr("녹화 마무리 오류: %1").arg(recorder->error()));
        else
            emit message(tr("녹화 파일을 저장했습니다: %1").arg(recorder->parts().join(QStringLiteral(", "))));
        return;
    }
    EncodeSession* session = slot->session;
    if (!session)
        return;
    const QString path = slot->path;
    connect(session, &EncodeSession::finished, this, [this, session, path](bool ok, const QString& text) {
        const qsizetype before = finishing_.size();
        finishing_.removeIf([session](const FinishingFile& file) { return file.session == session || !file.session; });
        // A file that lacks pictures says how many.
        const qint64 dropped = session->lost().total();
        if (ok && QFileInfo(path).size() == 0)
            QFile::remove(path); // stopped before its output opened: nothing was recorded
        else if (ok && dropped > 0)
            emit message(tr("녹화 파일을 저장했습니다: %1 (드롭 프레임 %2)").arg(path, QString::number(dropped)));
        else if (ok)
            emit message(tr("녹화 파일을 저장했습니다: %1").arg(path));
        else
            emit message(tr("녹화 마무리 오류: %1").arg(text));
        session->deleteLater();
        if (finishing_.size() != before)
            emit finishingChanged();
    });
    session->stop(true);
    // A session that had not opened yet has finished inside the stop.
    if (session->finishing()) {
        finishing_.append({session, path});
        emit finishingChanged();
    }
}

void OutputManager::stopFileRecording(int n)
{
    const int index = readIndex(n);
    std::unique_ptr<RecordingSlot> slot = std::move(recordings_[size_t(index)]);
    if (!slot)
        return;
    finishRecording(std::move(slot));
    setRecordingStatus(index + 1, false, QString());
}

void OutputManager::startWavRecording(int n, const QString& basePath)
{
    const int index = startIndex(n);
    dropWav(index);
    const Recorder2Config setup = engine_.settings().recordingSetup(index);
    if (!setup.wav || basePath.isEmpty() || isMp3(setup.format))
        return;
    const audio::AudioRoute route = audio::audioRouteFor(setup.audio, 16);
    auto recorder = std::make_unique<WavFileRecorder>(audio_, this);
    QString why;
    if (!recorder->start(WavFileRecorder::pathFor(basePath), route, &why)) {
        emit message(tr("WAV 파일 녹음을 시작할 수 없습니다: %1").arg(why));
        return;
    }
    WavFileRecorder* wav = recorder.get();
    const int number = index + 1;
    connect(wav, &WavFileRecorder::failed, this, [this, index, number, wav](const QString& text) {
        emit message(tr("녹화 %1 오류: %2").arg(number).arg(text));
        if (wavs_[size_t(index)].get() == wav)
            dropWav(index);
    });
    wavs_[size_t(index)] = std::move(recorder);
}

void OutputManager::dropWav(int index)
{
    std::unique_ptr<WavFileRecorder> wav = std::move(wavs_[size_t(index)]);
    if (wav)
        wav->stop();
}

void OutputManager::stopWavRecording(int n)
{
    dropWav(startIndex(n));
}

QString OutputManager::wavPath(int n) const
{
    const std::unique_ptr<WavFileRecorder>& wav = wavs_[size_t(readIndex(n))];
    return wav ? wav->file() : QString();
}

bool OutputManager::fileRecording(int n) const
{
    const std::unique_ptr<RecordingSlot>& slot = recordings_[size_t(readIndex(n))];
    return slot && (slot->session || slot->mp3);
}

OutputManager::Finishing OutputManager::recordingsFinishing() const
{
    Finishing finishing;
    const double rate = std::max(fps(), 1.0);
    for (const FinishingFile& file : finishing_) {
        if (!file.session)
            continue;
        finishing.seconds += double(file.session->output.stats().queued) / rate;
        finishing.files.append(file.path);
    }
    return finishing;
}

OutputManager::Mp3Status OutputManager::mp3Status(int n) const
{
    Mp3Status status;
    const std::unique_ptr<RecordingSlot>& slot = recordings_[size_t(readIndex(n))];
    if (!slot || !slot->mp3)
        return status;
    const Mp3FileRecorder& recorder = *slot->mp3;
    status.running = recorder.isRecording();
    status.file = recorder.currentFile();
    status.audio = slot->audio;
    status.kbps = recorder.kbps();
    status.channels = recorder.channels();
    status.delayMs = slot->delayMs;
    status.frames = recorder.framesEncoded();
    status.durationMs = status.frames / 48;
    status.dropped = recorder.framesDropped();
    status.bytes = recorder.bytesWritten();
    return status;
}

} // namespace tolv::media
