/*
 * Plays the program picture back late: each recorded program frame is compressed to JPEG on the
 * global thread pool and stored by its time, and the stored picture one delay old is decompressed
 * there and handed to the media cache as the input's live frame. The jobs share the state object
 * instead of pointing at the source, so a job still queued when the source is destroyed stays
 * valid. That state's lock, alive flag and epoch decide whether a finished picture still counts.
 */
#include "media/videodelaysource.h"

#include "engine/model/inputitem.h"
#include "render/compositor.h"
#include "render/mediacache.h"
#include "render/renderengine.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QThreadPool>

#include <utility>

namespace tolv::media {

namespace {

constexpr qint64 kNsPerSecond = 1'000'000'000;

} // namespace

VideoDelaySource::VideoDelaySource(const InputItem& item, const MediaContext& context, RenderEngine* renderEngine,
                                   QObject* parent)
    : ExtraSource(item.key, context, parent)
    , renderEngine_(renderEngine)
    , state_(std::make_shared<State>())
    , delayNs_(qint64(item.delaySeconds) * kNsPerSecond)
    , recording_(item.delayRecording)
{
    state_->cache = context.cache;
    state_->key = item.key;
    if (!renderEngine_) {
        reportError(tr("렌더러가 없어 비디오 지연을 시작할 수 없습니다"));
        return;
    }
    // Registered last, since the callback captures this and uses the state filled in above; the
    // destructor removes the sink again.
    programSinkId_ = renderEngine_->addProgramSink([this](const CpuFrame& frame) { onProgram(frame); });
}

VideoDelaySource::~VideoDelaySource()
{
    if (renderEngine_ && programSinkId_ >= 1)
        renderEngine_->removeProgramSink(programSinkId_);
    // Under the lock: a job that is handing a picture over finishes first,
    // every later one sees that the source is gone.
    if (State* state = state_.get()) {
        QMutexLocker lock(&state->lock);
        state->alive.store(false);
    }
}

void VideoDelaySource::apply(const InputItem& item)
{
    const qint64 delay = qint64(item.delaySeconds) * kNsPerSecond;
    recording_ = item.delayRecording;
    if (delay == delayNs_)
        return;
    delayNs_ = delay;
    // The picture may now jump back in time: what decompressions of the old
    // delay still bring is dropped, and the next one shows whatever it is.
    QMutexLocker lock(&state_->lock);
    ++state_->epoch;
    // Going from 2 s to 5 s of delay at time 10 s moves the picture from 8 s back to 5 s, which
    // the order check in decompress would refuse without this reset.
    state_->lastHanded = -1;
}

// Storing and showing are independent: with recording off, pictures already stored still play out.
// A frame arriving while too many compressions are pending is not stored.
void VideoDelaySource::onProgram(const CpuFrame& frame)
{
    if (recording_ && !frame.image.isNull() && state_->pendingEncodes.load() < kMaxPendingEncodes) {
        // Counted before the job is queued, so waiting jobs fill the limit too; compress gives the
        // place back even when writing fails.
        state_->pendingEncodes.fetch_add(1);
        // A deep copy: the compositor reuses its picture for the next frame.
        const QImage picture = frame.image.copy();
        const qint64 timeNs = frame.timeNs;
        const qint64 retentionNs = delayNs_ + kExtraRetentionNs;
        QThreadPool::globalInstance()->start(
            [state = state_, picture, timeNs, retentionNs] { compress(state, picture, timeNs, retentionNs); });
    }

    const qint64 wanted = frame.timeNs - delayNs_;
    QMutexLocker lock(&state_->lock);
    // The newest picture not later than the wanted time: with pictures at 0, 40 and 80 ms and 70
    // wanted, later is 80 and 40 is shown. If later is the first entry, nothing is old enough yet.
    const auto later = state_->frames.upper_bound(wanted);
    if (later == state_->frames.begin())
        return;
    const auto shown = std::prev(later);
    if (shown->first == state_->lastShown)
        return;
    state_->lastShown = shown->first;
    // Shares the data by reference count, so the job keeps its bytes even if compress erases the
    // entry meanwhile.
    const QByteArray bytes = shown->second;
    const qint64 timeNs = shown->first;
    const quint64 epoch = state_->epoch;
    lock.unlock();
    QThreadPool::globalInstance()->start(
        [state = state_, bytes, timeNs, epoch] { decompress(state, bytes, timeNs, epoch); });
}

void VideoDelaySource::compress(const std::shared_ptr<State>& state, const QImage& picture, qint64 timeNs,
                                qint64 retentionNs)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(kJpegQuality);
        if (!writer.write(picture.convertToFormat(QImage::Format_RGB888)))
            bytes.clear();
    }
    QMutexLocker lock(&state->lock);
    if (!bytes.isEmpty()) {
        state->frames[timeNs] = bytes;
        state->stored.fetch_add(1, std::memory_order_relaxed);
    }
    // Runs after a failed write as well, so old pictures still leave the map.
    while (!state->frames.empty() && state->frames.begin()->first < timeNs - retentionNs)
        state->frames.erase(state->frames.begin());
    state->pendingEncodes.fetch_sub(1);
}

void VideoDelaySource::decompress(const std::shared_ptr<State>& state, const QByteArray& bytes, qint64 timeNs,
                                  quint64 epoch)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    QImage picture = reader.read();
    if (picture.isNull() || !state->alive.load())
        return;
    picture = std::move(picture).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QMutexLocker lock(&state->lock);
    // Asked again under the lock, as the source may have gone during the conversion. Pool jobs can
    // finish out of order: once 80 ms is handed over, a late 40 ms is dropped.
    if (!state->alive.load() || epoch != state->epoch || timeNs <= state->lastHanded || !state->cache)
        return;
    state->lastHanded = timeNs;
    state->cache->setLiveFrame(state->key, picture);
    state->handed.fetch_add(1, std::memory_order_relaxed);
}

} // namespace tolv::media

#include "moc_videodelaysource.cpp"
