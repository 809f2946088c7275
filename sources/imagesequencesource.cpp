/*
 * Steps through a list of images, at most one step per update call. prefetch queues decode jobs
 * that put their results in the shared State; update takes them from there, delivers a picture
 * when currentIndex_ differs from shownIndex_, then queues the frames after it and trims the
 * cache. seek moves the index and queues decoding, and a later update delivers the frame.
 */
#include "sources/imagesequencesource.h"

#include "engine/engine.h"
#include "engine/model/inputitem.h"

#include <QMutexLocker>
#include <QThreadPool>

#include <algorithm>

namespace tolv::media {

namespace {

constexpr int kAhead = 12; // frames queued ahead
constexpr int kTrimAbove = 48; // the cache is trimmed when it holds more
constexpr int kKeepAhead = 25; // a trim keeps the frames this close ahead

} // namespace

ImageSequenceSource::ImageSequenceSource(const InputItem& item, const MediaContext& context, QObject* parent)
    : ExtraSource(item.key, context, parent)
{
    state_->files = item.listItems;
    state_->held = item.elsewhereOnly;
    state_->target = context.outputSize;
    currentIndex_ = int(std::clamp<qint64>(item.position, 0, std::max(count() - 1, 0)));
    prefetch(currentIndex_, kAhead);
}

void ImageSequenceSource::prefetch(int start, int count)
{
    const int n = this->count();
    if (n == 0 || count <= 0)
        return;
    for (int i = 0; i < count; ++i) {
        // Wraps both ways: with 5 files, 5 gives 0 and -1 gives 4.
        const int index = int((qint64(start) + i) % n + n) % n;
        {
            QMutexLocker locker(&state_->lock);
            if (state_->decoded.contains(index) || state_->pending.contains(index))
                continue;
            // Marked before the job is queued, so an overlapping prefetch does not decode the same
            // file twice.
            state_->pending.insert(index);
        }
        QThreadPool::globalInstance()->start([state = state_, index] {
            const QImage picture = loadFittedImage(state->files.at(index), state->target, state->held);
            QMutexLocker locker(&state->lock);
            // Both containers change under one lock, so prefetch cannot find the index in neither
            // and queue it again.
            state->decoded.insert(index, picture);
            state->pending.remove(index);
        });
    }
}

QImage ImageSequenceSource::decodedFrame(int index) const
{
    QMutexLocker locker(&state_->lock);
    return state_->decoded.value(index);
}

int ImageSequenceSource::cachedFrames() const
{
    QMutexLocker locker(&state_->lock);
    return int(state_->decoded.size());
}

bool ImageSequenceSource::isCached(int index) const
{
    QMutexLocker locker(&state_->lock);
    return state_->decoded.contains(index);
}

void ImageSequenceSource::update(const InputItem& item)
{
    const int n = count();
    if (n == 0)
        return;
    Engine* engine = context().engine;
    // Advances only once the current frame has been delivered; after a seek the sought frame comes
    // first, even while paused.
    if (item.playing && currentIndex_ == shownIndex_) {
        int next = currentIndex_ + 1;
        if (next >= n) {
            if (!item.loop) {
                if (engine) {
                    engine->reportPlayback(key(), n - 1, n - 1);
                    engine->reportMediaEnded(key());
                }
                return;
            }
            next = 0;
        }
        if (decodedFrame(next).isNull()) {
            prefetch(next, kAhead);
            return;
        }
        currentIndex_ = next;
    }
    if (currentIndex_ != shownIndex_) {
        const QImage picture = decodedFrame(currentIndex_);
        if (picture.isNull()) {
            prefetch(currentIndex_, kAhead);
            return;
        }
        deliverImage(picture);
        shownIndex_ = currentIndex_;
        if (engine)
            engine->reportPlayback(key(), currentIndex_, n - 1);
    }
    prefetch(currentIndex_ + 1, kAhead);
    // Taken after prefetch, which locks the same non-recursive mutex itself.
    QMutexLocker locker(&state_->lock);
    if (state_->decoded.size() > kTrimAbove) {
        for (auto it = state_->decoded.begin(); it != state_->decoded.end();) {
            // Distance ahead, counted round the end: with 100 files at frame 90, frame 5 is 15
            // ahead and stays, frame 80 is 90 ahead and goes.
            if ((n + it.key() - currentIndex_) % n >= kKeepAhead)
                it = state_->decoded.erase(it);
            else
                ++it;
        }
    }
}

void ImageSequenceSource::seek(qint64 value)
{
    currentIndex_ = int(std::clamp<qint64>(value, 0, std::max(count() - 1, 0)));
    // Matches no index, so the frame is delivered again even if it was already showing.
    shownIndex_ = -1;
    prefetch(currentIndex_, kAhead);
}

} // namespace tolv::media

#include "moc_imagesequencesource.cpp"
