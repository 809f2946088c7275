#include "sources/videodelaysource.h"

#include "engine/model/inputitem.h"
#include "render/compositor.h"
#include "render/mediacache.h"
#include "render/renderengine.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstring>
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
    state_->lastHanded = -1;
}

void VideoDelaySource::onProgram(const CpuFrame& frame)
{
    if (recording_ && !frame.image.isNull() && state_->pendingEncodes.load() < kMaxPendingEncodes) {
        state_->pendingEncodes.fetch_add(1);
        const QImage picture = copyForJob(frame.image);
        const qint64 timeNs = frame.timeNs;
        const qint64 retentionNs = delayNs_ + kExtraRetentionNs;
        QThreadPool::globalInstance()->start(
            [state = state_, picture, timeNs, retentionNs] { compress(*state, picture, timeNs, retentionNs); });
    }

    const qint64 wanted = frame.timeNs - delayNs_;
    QMutexLocker lock(&state_->lock);
    const auto later = state_->frames.upper_bound(wanted);
    if (later == state_->frames.begin())
        return;
    const auto shown = std::prev(later);
    if (shown->first == state_->lastShown)
        return;
    state_->lastShown = shown->first;
    const QByteArray bytes = shown->second;
    const qint64 timeNs = shown->first;
    const quint64 epoch = state_->epoch;
    lock.unlock();
    QThreadPool::globalInstance()->start(
        [state = state_, bytes, timeNs, epoch] { decompress(*state, bytes, timeNs, epoch); });
}

QImage VideoDelaySource::copyForJob(const QImage& image)
{
    QImage* free = nullptr;
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (it->size() != image.size() || it->format() != image.format()) {
            it = copies_.erase(it); // of another output size
            continue;
        }
        if (!free && it->isDetached())
            free = &*it;
        ++it;
    }
    if (!free) {
        // All in jobs: a new one, kept for later frames while there is room.
        QImage fresh = image.copy();
        if (copies_.size() < size_t(kMaxPendingEncodes) + 1)
            copies_.push_back(fresh);
        return fresh;
    }
    // The job that held it let go (its reads happen before, by the release
    // of the reference count); the pixels are overwritten in place.
    std::atomic_thread_fence(std::memory_order_acquire);
    if (free->bytesPerLine() == image.bytesPerLine()) {
        std::memcpy(free->bits(), image.constBits(), size_t(image.sizeInBytes()));
    } else {
        const size_t row = size_t(std::min(free->bytesPerLine(), image.bytesPerLine()));
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(free->scanLine(y), image.constScanLine(y), row);
    }
    return *free;
}

void VideoDelaySource::compress(State& state, const QImage& picture, qint64 timeNs, qint64 retentionNs)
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
    QMutexLocker lock(&state.lock);
    if (!bytes.isEmpty()) {
        state.frames[timeNs] = bytes;
        state.stored.fetch_add(1, std::memory_order_relaxed);
    }
    while (!state.frames.empty() && state.frames.begin()->first < timeNs - retentionNs)
        state.frames.erase(state.frames.begin());
    state.pendingEncodes.fetch_sub(1);
}

void VideoDelaySource::decompress(State& state, const QByteArray& bytes, qint64 timeNs, quint64 epoch)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    QImage picture = reader.read();
    if (picture.isNull() || !state.alive.load())
        return;
    picture = std::move(picture).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QMutexLocker lock(&state.lock);
    if (!state.alive.load() || epoch != state.epoch || timeNs <= state.lastHanded || !state.cache)
        return;
    state.lastHanded = timeNs;
    state.cache->setLiveFrame(state.key, picture);
    state.handed.fetch_add(1, std::memory_order_relaxed);
}

} // namespace tolv::media

#include "moc_videodelaysource.cpp"
