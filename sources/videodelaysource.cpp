#include "sources/videodelaysource.h"

#include "engine/model/inputitem.h"
#include "platform/sysinfo.h"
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

// The delay sources there are, for their shares of the budget of all: the
// operator's, and those a caller on the network gave (held).
std::atomic<int> g_delays{0};
std::atomic<int> g_heldDelays{0};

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

qint64 VideoDelaySource::budgetOfAll()
{
    static const qint64 all = [] {
        const qint64 memory = platform::sysinfo::physicalMemoryBytes();
        return std::clamp(memory > 0 ? memory / 8 : kLeastBudgetOfAll, kLeastBudgetOfAll, kMostBudgetOfAll);
    }();
    return all;
}

qint64 VideoDelaySource::budgetOfOne()
{
    return budgetOfAll() / 4;
}

int VideoDelaySource::delayCount(bool held)
{
    return (held ? g_heldDelays : g_delays).load();
}

qint64 VideoDelaySource::budgetNow(bool held)
{
    const qint64 one = budgetOfOne();
    const qint64 all = budgetOfAll();
    const int heldCount = g_heldDelays.load();
    const qint64 heldPart = std::min(all / 2, qint64(heldCount) * one);
    if (held)
        return std::min(one, heldPart / std::max(1, heldCount));
    return std::min(one, (all - heldPart) / std::max(1, g_delays.load()));
}

void VideoDelaySource::countAs(bool held)
{
    if (state_->held.load() == held)
        return;
    state_->held.store(held);
    (held ? g_delays : g_heldDelays).fetch_sub(1);
    (held ? g_heldDelays : g_delays).fetch_add(1);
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
    state_->held.store(item.elsewhereOnly);
    (item.elsewhereOnly ? g_heldDelays : g_delays).fetch_add(1);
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
        // Jobs still running may keep the state a while; its pictures go now.
        state->frames.clear();
        state->bytes = 0;
    }
    (state_->held.load() ? g_heldDelays : g_delays).fetch_sub(1);
    JobStarter::instance().detach();
    // The allocator keeps the heap the pictures held for later use: it goes
    // back to the system (off the GUI thread; pictures of jobs still
    // running go with the next removal or never matter).
    QThreadPool::globalInstance()->start([] { platform::releaseFreeMemory(); });
}

void VideoDelaySource::reportStep()
{
    // Pictures dropped to keep within the budget: a line at most every
    // kThinnedLogFrames programme frames.
    const quint64 thinned = state_->thinned.load(std::memory_order_relaxed);
    ++framesSinceThinnedLog_;
    if (thinned > reportedThinned_ && (reportedThinned_ == 0 || framesSinceThinnedLog_ >= kThinnedLogFrames)) {
        qInfo("Video delay %s: %llu older pictures dropped in all to keep within its memory budget of %lld MB",
              qPrintable(state_->key.toString(QUuid::WithoutBraces)), static_cast<unsigned long long>(thinned),
              budgetNow(state_->held.load()) >> 20);
        reportedThinned_ = thinned;
        framesSinceThinnedLog_ = 0;
    }
    const int step = state_->step.load();
    if (step == reportedStep_)
        return;
    reportedStep_ = step;
    const qint64 megabytes = budgetNow(state_->held.load()) >> 20;
    const QByteArray input = state_->key.toString(QUuid::WithoutBraces).toLatin1();
    if (step == 0) {
        reportError(QString());
        qInfo("Video delay %s: pictures kept as the programme shows them again (memory budget %lld MB)",
              input.constData(), megabytes);
        return;
    }
    const Step& how = kSteps[step];
    reportError(tr("메모리 한도 %1 MB에 맞추어 지연 화면을 작게 저장합니다 (화질 %2, 크기 1/%3).")
                    .arg(megabytes)
                    .arg(how.quality)
                    .arg(how.divisor));
    qInfo("Video delay %s: pictures kept at JPEG quality %d and 1/%d of their size to fit its memory budget of "
          "%lld MB",
          input.constData(), how.quality, how.divisor, megabytes);
}

void VideoDelaySource::apply(const InputItem& item)
{
    countAs(item.elsewhereOnly);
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

    reportStep();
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

namespace {

// Drops every other stored picture from the oldest on, the oldest kept,
// until the pictures hold at most `most` bytes (or only two are left).
void thinTo(VideoDelaySource::State& state, qint64 most)
{
    while (state.bytes > most && state.frames.size() > 2) {
        bool drop = false;
        for (auto it = std::next(state.frames.begin()); it != state.frames.end() && state.bytes > most;) {
            if (drop) {
                state.bytes -= it->second.size();
                it = state.frames.erase(it);
                state.thinned.fetch_add(1, std::memory_order_relaxed);
            } else {
                ++it;
            }
            drop = !drop;
        }
    }
}

// The pictures stored a second, from those of the last second stored (of
// frame time); 0 until there are two.
double picturesPerSecond(const VideoDelaySource::State& state)
{
    if (state.frames.size() < 2)
        return 0;
    const qint64 newest = state.frames.rbegin()->first;
    const auto first = state.frames.lower_bound(newest - kNsPerSecond);
    const auto count = std::distance(first, state.frames.end());
    const qint64 span = newest - first->first;
    return count >= 2 && span > 0 ? double(count - 1) * double(kNsPerSecond) / double(span) : 0;
}

} // namespace

QByteArray VideoDelaySource::encodeAt(const QImage& picture, const Step& how)
{
    QImage kept = picture;
    if (how.divisor > 1) {
        kept = picture.scaled(std::max(1, picture.width() / how.divisor), std::max(1, picture.height() / how.divisor),
                              Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(how.quality);
        if (!writer.write(kept.convertToFormat(QImage::Format_RGB888)))
            bytes.clear();
    }
    bytes.squeeze();
    return bytes;
}

void VideoDelaySource::compress(State& state, const QImage& picture, qint64 timeNs, qint64 retentionNs)
{
    const int step = state.step.load();
    const QByteArray bytes = encodeAt(picture, kSteps[step]);
    // Whether the step above would fit again: this picture made at it too.
    const bool probing = step > 0 && state.probeUp.exchange(false);
    const qint64 probed = probing ? encodeAt(picture, kSteps[step - 1]).size() : 0;
    QMutexLocker lock(&state.lock);
    while (!state.frames.empty() && state.frames.begin()->first < timeNs - retentionNs) {
        state.bytes -= state.frames.begin()->second.size();
        state.frames.erase(state.frames.begin());
    }
    const qint64 budget = state.budget > 0 ? state.budget : budgetNow(state.held.load());
    if (!bytes.isEmpty()) {
        thinTo(state, budget - bytes.size());
        if (state.bytes + bytes.size() <= budget) {
            const auto [at, made] = state.frames.try_emplace(timeNs);
            if (!made)
                state.bytes -= at->second.size();
            at->second = bytes;
            state.bytes += bytes.size();
            state.stored.fetch_add(1, std::memory_order_relaxed);
        }
    }
    // A picture made at another step than the one in force now does not
    // count for it.
    if (!bytes.isEmpty() && step == state.step.load()) {
        ++state.framesAtStep;
        state.bytesAtStep += bytes.size();
        // What the pictures at a step would hold over the delay.
        const double pictures = double(retentionNs) / double(kNsPerSecond) * picturesPerSecond(state);
        const double atStep = double(state.bytesAtStep) / state.framesAtStep * pictures;
        int next = step;
        if (state.framesAtStep >= kFramesToJudge && step + 1 < kStepCount && atStep > kStepDownShare * double(budget))
            next = step + 1;
        else if (probing && probed > 0 && double(probed) * pictures < kStepUpShare * double(budget))
            next = step - 1;
        else if (probing)
            state.framesAtStep = 0;
        if (next != step) {
            state.step.store(next);
            state.framesAtStep = 0;
            state.bytesAtStep = 0;
        } else if (step > 0 && state.framesAtStep >= kFramesBeforeStepUp) {
            state.probeUp.store(true);
        }
    }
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
