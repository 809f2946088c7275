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
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <utility>

namespace tolv::media {

namespace {

constexpr qint64 kNsPerSecond = 1'000'000'000;

// Starts the video delays' jobs on the global thread pool from a thread of
// its own, so that the frame tick only queues them. Starting a pool job wakes
// a pool thread, and on a busy machine the thread that wakes it can lose its
// processor for milliseconds: the frame tick must not be that thread. The
// starter wakes by itself every 2 ms while any delay source exists (nothing
// wakes it for a job) and ends with the last source.
//
// Threads: attach and detach on the GUI thread; post from any thread;
// waitUntilStarted from any thread but the starter's.
class JobStarter {
public:
    static JobStarter& instance()
    {
        static JobStarter starter;
        return starter;
    }

    ~JobStarter()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    void attach()
    {
        std::lock_guard lock(mutex_);
        if (sources_++ == 0) {
            stopping_ = false;
            thread_ = std::thread([this] { run(); });
        }
    }

    // The last source gone: the starter ends, and jobs it did not start yet
    // (of sources that are gone) are dropped.
    void detach()
    {
        std::thread ending;
        {
            std::lock_guard lock(mutex_);
            if (--sources_ > 0)
                return;
            stopping_ = true;
            ending = std::move(thread_);
        }
        wake_.notify_all();
        if (ending.joinable())
            ending.join();
        std::lock_guard lock(mutex_);
        jobs_.clear();
        started_ = posted_;
        idle_.notify_all();
    }

    void post(std::function<void()> job)
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        ++posted_;
    }

    // Returns once every job posted so far is on the pool.
    void waitUntilStarted()
    {
        std::unique_lock lock(mutex_);
        const quint64 target = posted_;
        idle_.wait(lock, [&] { return started_ >= target; });
    }

private:
    void run()
    {
        pthread_setname_np(pthread_self(), "ZEVO delay jobs");
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            if (jobs_.empty()) {
                wake_.wait_for(lock, std::chrono::milliseconds(2));
                continue;
            }
            std::deque<std::function<void()>> jobs;
            jobs.swap(jobs_);
            lock.unlock();
            for (std::function<void()>& job : jobs)
                QThreadPool::globalInstance()->start(std::move(job));
            lock.lock();
            started_ += jobs.size();
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    quint64 posted_ = 0;
    quint64 started_ = 0;
    int sources_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace

void VideoDelaySource::waitUntilJobsStarted()
{
    JobStarter::instance().waitUntilStarted();
}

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
    JobStarter::instance().attach();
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
    JobStarter::instance().detach();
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
        // The job shares the picture: frames are never written once handed
        // to the sinks (a producer that needs its buffer again while a job
        // holds it gets a new one), so the tick copies no pixels.
        const QImage picture = frame.image;
        const qint64 timeNs = frame.timeNs;
        const qint64 retentionNs = delayNs_ + kExtraRetentionNs;
        JobStarter::instance().post(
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
    JobStarter::instance().post([state = state_, bytes, timeNs, epoch] { decompress(*state, bytes, timeNs, epoch); });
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
