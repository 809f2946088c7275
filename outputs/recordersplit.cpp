// The programme recorder's part splitting: preparing the next part file,
// switching to it at the picture where the live part is full, lengthening a
// live part whose successor is not ready, and the old part's last sound.
#include "outputs/recorder.h"

#include "engine/engine.h"
#include "media/encode/libavoutput.h"
#include "render/renderengine.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMetaObject>

#include <algorithm>
#include <cmath>

namespace tolv::media {

namespace {

constexpr qint64 kCloseLateFrames = 48000; // a closing part waits at most 1 s past its end for its sound

} // namespace

void Recorder::splitAt(qint64 timeNs, double rate)
{
    Session& live = *live_;
    const qint64 full = live.splitFrames;
    // The slot this picture will take, without moving the time line.
    const qint64 index = live.feed.peekSlot(timeNs, rate);
    // The next file opens 3 s before the split, or half a part before it for
    // parts shorter than 6 s.
    const qint64 ahead = std::min<qint64>(std::llround(3.0 * rate), full / 2);
    if (!next_ && index >= full - ahead && index < full)
        prepareNext(full - index);
    if (index < full)
        return;
    if (next_ && next_->nextReady && !closing_) {
        // The part ends full: the slots this late picture passed before its
        // end get the picture before again.
        for (qint64 slot = live.feed.lastSlot() + 1; slot < full; ++slot) {
            ++live.stats.droppedRenderTiming;
            if (live.output && live.output->repeatVideo(slot))
                ++live.stats.framesWritten;
        }
        switchToNext(); // this picture is the new part's first
        return;
    }
    // Not ready: the live part grows by one second, as often as this
    // picture needs, and its sound end moves with it.
    const qint64 second = std::max<qint64>(1, std::llround(rate));
    while (index >= live.splitFrames) {
        live.splitFrames += second;
        live.audioEndSample = live.feed.audioStart() + std::llround(double(live.splitFrames) * 48000.0 / rate);
    }
    live.pendingAudio.insert(live.pendingAudio.begin(), std::make_move_iterator(live.carryAudio.begin()),
                             std::make_move_iterator(live.carryAudio.end()));
    live.carryAudio.clear();
    drainAudio(live, false);
    if (!next_)
        prepareNext(live.splitFrames - index);
}

void Recorder::prepareNext(qint64 framesAhead)
{
    Session& live = *live_;
    const double rate = render_.fps();
    // The file is named after the time the switch is expected.
    const qint64 aheadMs = rate > 0 ? std::llround(double(framesAhead) * 1000.0 / rate) : 0;
    std::unique_ptr<Session> part = makeSession(QDateTime::currentDateTime().addMSecs(aheadMs));
    part->part = live.part + 1;
    part->note = live.note;

    if (live.ffmpeg) {
        part->config = live.config;
        part->config.url = QDir::fromNativeSeparators(part->path);
        part->ffmpeg = true;
        part->output = std::make_unique<LibavOutput>();
        const int id = part->id;
        // Errors count only once the part is live (onWriterError checks).
        part->output->setErrorHandler([this, id](const QString& text) {
            QMetaObject::invokeMethod(
                this, [this, id, text] { onWriterError(id, text); }, Qt::QueuedConnection);
        });
        LibavOutput* output = part->output.get();
        const EncodeConfig config = part->config;
        next_ = std::move(part);
        output->openAsync(config, [this, id](bool ok, const QString& text) {
            QMetaObject::invokeMethod(
                this, [this, id, ok, text] { nextWriterOpened(id, ok, text); }, Qt::QueuedConnection);
        });
        return;
    }

    QString error;
    if (startQt(*part, &error)) {
        part->nextReady = true;
        next_ = std::move(part);
        return;
    }
    // The live part goes on; a later picture tries again.
    QFile::remove(part->path);
    emit message(tr("다음 녹화 파일을 열 수 없어 지금 파일에 이어서 녹화합니다: %1").arg(error));
}

void Recorder::nextWriterOpened(int id, bool ok, const QString& error)
{
    if (!next_ || next_->id != id)
        return;
    Session& part = *next_;
    if (ok) {
        part.stats.encoder = part.output->stats().encoder + QStringLiteral(" (FFmpeg)");
        part.nextReady = true;
        return;
    }
    part.output.reset();
    part.ffmpeg = false;
    QFile::remove(part.path);
    part.note = QStringLiteral("FFmpeg: %1; using Qt Multimedia").arg(error);
    emit message(tr("FFmpeg 인코더를 열 수 없어 다음 파일은 Qt Multimedia 경로로 녹화합니다: %1").arg(error));
    QString qtError;
    if (startQt(part, &qtError)) {
        part.nextReady = true;
        return;
    }
    emit message(tr("다음 녹화 파일을 열 수 없어 지금 파일에 이어서 녹화합니다: %1").arg(qtError));
    dropNext();
}

void Recorder::switchToNext()
{
    std::unique_ptr<Session> part = std::move(next_);
    Session& old = *live_;
    const double rate = render_.fps();
    // The new part's time line and sound begin exactly where the old part's
    // end.
    part->feed.continueFrom(old.feed, old.splitFrames, rate, old.audioEndSample);
    part->audioWrittenSample = part->feed.audioStart();
    part->audioEndSample = part->splitFrames > 0
        ? part->feed.audioStart() + std::llround(double(part->splitFrames) * 48000.0 / rate)
        : -1;
    part->startTime = QDateTime::currentDateTime();
    part->partTimer.start();
    part->pendingAudio = std::move(old.carryAudio);
    old.carryAudio.clear();
    old.endTime = part->startTime;
    old.durationMs = old.partTimer.isValid() ? old.partTimer.elapsed() : 0;

    closing_ = std::move(live_);
    live_ = std::move(part);
    Session& live = *live_;
    writeLogHeader(live);
    engine_.setRecordingStatus(true, live.path);
    drainAudio(live, false);
    if (closing_->audioWrittenSample >= closing_->audioEndSample)
        closeSession(std::move(closing_));
    emit message(tr("새 녹화 파일로 이어서 녹화합니다: %1").arg(live.path));
    emit statsChanged();
}

void Recorder::closingAudio(const AudioChunk& chunk)
{
    Session& part = *closing_;
    part.pendingAudio.push_back(chunk);
    drainAudio(part, false);
    part.carryAudio.clear(); // the live part takes that sound itself
    if (part.audioWrittenSample >= part.audioEndSample || chunk.position > part.audioEndSample + kCloseLateFrames)
        closeSession(std::move(closing_));
}

void Recorder::dropNext()
{
    if (!next_)
        return;
    std::unique_ptr<Session> part = std::move(next_);
    part->output.reset();
    QFile::remove(part->path);
}

} // namespace tolv::media
