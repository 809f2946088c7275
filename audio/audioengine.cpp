/*
 * Drives the mixer from a clock and passes each mixed block to the output devices and the taps.
 * start sets the clock origin and launches the audio thread with its worker; from then on process
 * compares the elapsed time with the frames already handed out. Requests to the worker are posted
 * to its event loop, while the tap registry is shared under tapLock_ and mirrored into the mixer
 * when input or mix-minus taps change. The status has its own lock, taken separately from the tap
 * lock.
 */
#include "audio/audioengine.h"

#include "audio/audioworker.h"

#include <QMetaObject>

#include <algorithm>
#include <chrono>

namespace tolv::media {

namespace {

constexpr qint64 kSecondNs = 1000000000;

// deliver indexes the output array without a check, so numbers are limited here before they enter
// a tap: -1 gives 0 and 12 gives 8.
int clampedOutput(int output)
{
    return std::clamp(output, 0, audio::kMixerOutputs - 1);
}

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

AudioEngine::AudioEngine(QObject* parent)
    : AudioEngine(audio::qtAudioOutputs(), steadyNs, parent)
{
}

AudioEngine::AudioEngine(std::shared_ptr<audio::AudioOutputs> devices, BlockClock clock, QObject* parent)
    : QObject(parent)
    , devices_(devices ? std::move(devices) : audio::qtAudioOutputs())
    , clock_(clock ? std::move(clock) : BlockClock(steadyNs))
{
    thread_.setObjectName(QStringLiteral("ZEVO audio"));
}

AudioEngine::~AudioEngine()
{
    // The audio thread must have ended before the members it uses are destroyed.
    stop();
    std::lock_guard lock(tapLock_);
    taps_.clear();
}

void AudioEngine::start(const QString& device)
{
    if (running_.load(std::memory_order_acquire))
        return;
    // Both values are set before the thread starts, because process uses them there and
    // writtenFrames_ has no lock.
    startTime_.store(clock_(), std::memory_order_release);
    writtenFrames_ = 0;
    worker_ = new AudioWorker(*this, devices_);
    worker_->moveToThread(&thread_);
    // The worker has no parent, as moveToThread requires; this connection deletes it when the
    // thread ends.
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start(QThread::TimeCriticalPriority);
    running_.store(true, std::memory_order_release);
    {
        std::lock_guard lock(statusLock_);
        status_ = AudioEngineStatus();
        status_.running = true;
    }
    AudioWorker* worker = worker_;
    QMetaObject::invokeMethod(
        worker, [worker, device] { worker->start(device); }, Qt::QueuedConnection);
}

void AudioEngine::stop()
{
    if (!running_.load(std::memory_order_acquire))
        return;
    AudioWorker* worker = worker_;
    // Waits until the worker has stopped on its own thread. stop must therefore not be called from
    // the audio thread, tap callbacks included, as it would wait for itself.
    QMetaObject::invokeMethod(
        worker, [worker] { worker->stop(); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    worker_ = nullptr;
    running_.store(false, std::memory_order_release);
    std::lock_guard lock(statusLock_);
    status_.running = false;
}

void AudioEngine::setOutputRouting(const audio::OutputRouting& routing)
{
    if (!running_.load(std::memory_order_acquire) || !worker_)
        return;
    AudioWorker* worker = worker_;
    QMetaObject::invokeMethod(
        worker, [worker, routing] { worker->applyRouting(routing); }, Qt::QueuedConnection);
}

int AudioEngine::registerTap(Tap tap)
{
    std::lock_guard lock(tapLock_);
    const int id = nextTapId_++;
    const bool input = !tap.mixMinus && !tap.input.isNull();
    const bool mixMinus = tap.mixMinus;
    taps_.emplace(id, std::move(tap));
    // The mixer gets its new list while the lock is held, so two threads changing taps cannot
    // leave it with an outdated one.
    if (input)
        syncInputCaptures();
    if (mixMinus)
        updateMixMinus();
    return id;
}

int AudioEngine::addTap(BlockCallback onBlock, int output)
{
    Tap tap;
    tap.onBlock = std::move(onBlock);
    tap.outputs = {clampedOutput(output)};
    return registerTap(std::move(tap));
}

int AudioEngine::addLayoutTap(const QList<int>& outputs, LayoutCallback onLayout)
{
    Tap tap;
    tap.onLayout = std::move(onLayout);
    for (const int output : outputs)
        tap.outputs.append(clampedOutput(output));
    return registerTap(std::move(tap));
}

int AudioEngine::addInputTap(const QUuid& input, BlockCallback onBlock, audio::InputTapPoint point)
{
    Tap tap;
    tap.onBlock = std::move(onBlock);
    tap.input = input;
    tap.tapPoint = point;
    return registerTap(std::move(tap));
}

int AudioEngine::addMixMinusTap(const QUuid& input, int output, BlockCallback onBlock)
{
    Tap tap;
    tap.onBlock = std::move(onBlock);
    tap.outputs = {clampedOutput(output)};
    tap.mixMinus = true;
    tap.mixMinusInput = input;
    return registerTap(std::move(tap));
}

void AudioEngine::setMixMinusOutput(int tapId, int output)
{
    std::lock_guard lock(tapLock_);
    auto it = taps_.find(tapId);
    if (it == taps_.end() || !it->second.mixMinus)
        return;
    it->second.outputs = {clampedOutput(output)};
    updateMixMinus();
}

void AudioEngine::removeTap(int tapId)
{
    std::lock_guard lock(tapLock_);
    auto it = taps_.find(tapId);
    if (it == taps_.end())
        return;
    const bool mixMinus = it->second.mixMinus;
    const bool input = !mixMinus && !it->second.input.isNull();
    taps_.erase(it);
    if (mixMinus)
        updateMixMinus();
    if (input)
        syncInputCaptures();
}

void AudioEngine::syncInputCaptures()
{
    QList<audio::AudioMixer::InputCapture> captures;
    for (const auto& [id, tap] : taps_) {
        if (!tap.mixMinus && !tap.input.isNull())
            captures.append({tap.input, tap.tapPoint});
    }
    mixer_.setInputCaptures(captures);
}

void AudioEngine::updateMixMinus()
{
    QList<audio::AudioMixer::MixMinus> list;
    for (const auto& [id, tap] : taps_) {
        if (tap.mixMinus)
            list.append({id, tap.mixMinusInput, tap.outputs.isEmpty() ? 0 : tap.outputs.constFirst()});
    }
    mixer_.setMixMinus(list);
}

qint64 AudioEngine::framesSince(qint64 startNs) const
{
    // 10,000,000 ns give 480 frames; a fraction of a frame is cut off. The product is formed in
    // double because a 64-bit integer would overflow after about 53 hours.
    return qint64(double(clock_() - startNs) * double(kSampleRate) / double(kSecondNs));
}

qint64 AudioEngine::currentSample() const
{
    return framesSince(startTime_.load(std::memory_order_acquire));
}

AudioEngineStatus AudioEngine::status() const
{
    std::lock_guard lock(statusLock_);
    AudioEngineStatus copy = status_;
    copy.mixedFrames = mixer_.mixedFrames();
    return copy;
}

void AudioEngine::process()
{
    // Computed once: blocks that become due while this call is mixing wait for the next tick.
    const qint64 due = framesSince(startTime_.load(std::memory_order_acquire));
    // With 48000 written and 100000 due, the backlog of 52000 exceeds one second: the position
    // jumps to 99520, and one block brings it to 100000. Taps see the gap in samplePos.
    if (due - writtenFrames_ > kSampleRate) {
        std::lock_guard lock(statusLock_);
        ++status_.resets;
        writtenFrames_ = due - kBlockFrames;
    }
    // Whole blocks only: with 0 written and 1000 due, the blocks at 0 and 480 run and 40 frames
    // stay for later.
    while (writtenFrames_ + kBlockFrames <= due) {
        mixer_.mixAll(kBlockFrames);
        std::array<const float*, audio::kMixerOutputs> outputs{};
        for (int k = 0; k < audio::kMixerOutputs; ++k)
            outputs[std::size_t(k)] = mixer_.output(k);
        {
            // The worker receives status_ by reference, so a caller of status may have to wait
            // until the device write is done.
            std::lock_guard lock(statusLock_);
            if (worker_)
                worker_->writeDevices(outputs, kBlockFrames, status_);
        }
        {
            // statusLock_ is released by now, so a tap callback can call status without a
            // deadlock.
            std::lock_guard lock(tapLock_);
            deliver(outputs, writtenFrames_);
        }
        writtenFrames_ += kBlockFrames;
    }
}

void AudioEngine::deliver(const std::array<const float*, audio::kMixerOutputs>& outputs, qint64 samplePos)
{
    constexpr int frames = kBlockFrames;
    for (auto& [id, tap] : taps_) {
        if (tap.mixMinus) {
            // Without data the callback is skipped for this block, unlike that of an input tap,
            // which gets silence.
            const float* data = mixer_.mixMinusOutput(id);
            if (data && tap.onBlock)
                tap.onBlock(data, frames, samplePos);
        } else if (!tap.input.isNull()) {
            // One buffer serves the input taps in turn, so a callback must copy what it wants to
            // keep.
            inputScratch_.resize(std::size_t(frames) * 2);
            if (!mixer_.readInputCapture(tap.input, tap.tapPoint, inputScratch_.data(), frames))
                std::fill(inputScratch_.begin(), inputScratch_.end(), 0.0f);
            if (tap.onBlock)
                tap.onBlock(inputScratch_.data(), frames, samplePos);
        } else if (tap.onBlock) {
            const int k = tap.outputs.isEmpty() ? 0 : tap.outputs.constFirst();
            tap.onBlock(outputs[std::size_t(k)], frames, samplePos);
        } else if (tap.onLayout && !tap.outputs.isEmpty()) {
            const qsizetype m = tap.outputs.size();
            layoutScratch_.resize(std::size_t(2 * m * frames));
            float* out = layoutScratch_.data();
            for (qsizetype j = 0; j < m; ++j) {
                const float* source = outputs[std::size_t(tap.outputs.at(j))];
                for (int i = 0; i < frames; ++i) {
                    // Frames lie one after another, each holding its m stereo pairs: with 3
                    // outputs, pair 2 of frame 1 starts at (1 * 3 + 2) * 2 = 10, and its right
                    // channel is at 11.
                    const std::size_t at = std::size_t((qsizetype(i) * m + j) * 2);
                    out[at] = source[2 * i];
                    out[at + 1] = source[2 * i + 1];
                }
            }
            tap.onLayout(out, int(2 * m), frames, samplePos);
        }
    }
}

} // namespace tolv::media

#include "moc_audioengine.cpp"
