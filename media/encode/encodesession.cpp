/*
 * Feeds one encoder output with pictures and sound that arrive on different threads. A picture
 * enters through onFrame, gets its slot from feed_ and waits in held_ until handOver finds room in
 * the output; sound collects in audioQueue_ and moves on when a picture arrives or at the stop, so
 * the pictures set the pace for both. The flags run one way, from started to opened to stopping.
 * The output's results come as queued calls and may arrive after a stop, which is why their
 * handlers look at the flags first.
 */
#include "media/encode/encodesession.h"

#include "audio/audioengine.h"
#include "audio/outputaudiochoices.h"
#include "media/encode/pictureslots.h"
#include "media/encode/routetap.h"
#include "render/outputframes.h"
#include "render/renderengine.h"

#include <QtCore/QDateTime>
#include <QtCore/QMetaObject>

#include <algorithm>
#include <cmath>

namespace tolv::media {

EncodeSession::EncodeSession(RenderEngine& render, AudioEngine& audio, OutputFrames& frames, QObject* parent)
    : QObject(parent)
    , route(audio::audioRouteFor(QStringLiteral("Master"), 16))
    , render_(render)
    , audio_(audio)
    , frames_(frames)
{
    // The timer fires once; handOver starts it again only while something still waits, so it rests
    // when held_ is empty.
    handTimer_.setSingleShot(true);
    handTimer_.setInterval(4);
    connect(&handTimer_, &QTimer::timeout, this, &EncodeSession::handOver);
}

EncodeSession::~EncodeSession()
{
    // The sink and the tap capture `this`, so they must go before the members do; a late block
    // would otherwise lock a destroyed mutex.
    detach();
}

void EncodeSession::start(const EncodeConfig& config, int outputNumber, const QUuid& input)
{
    if (started_)
        return;
    started_ = true;
    config_ = config;
    outputNumber_ = outputNumber;
    input_ = input;
    startMs_ = QDateTime::currentMSecsSinceEpoch();

    // The encoded channels follow the route. An output carries at most 16
    // channels: pairs beyond that are left out of the route, so that the
    // tap's blocks have the layout the encoder was opened with.
    if (route.outputs.size() > kMaxAudioPairs)
        route.outputs.resize(kMaxAudioPairs);
    // An input route wins over mixer outputs. Three outputs give 6 channels, eight give 16; with
    // neither, audioOn goes off and onOpened adds no tap.
    if (!route.input.isNull())
        config_.audioChannels = 2;
    else if (!route.outputs.isEmpty())
        config_.audioChannels = int(2 * route.outputs.size());
    else
        config_.audioOn = false;

    // Both run on the output's worker; the session's own code runs on its
    // thread.
    output.setErrorHandler([this](const QString& error) {
        QMetaObject::invokeMethod(
            this, [this, error] { onError(error); }, Qt::QueuedConnection);
    });
    output.openAsync(config_, [this](bool ok, const QString& error) {
        QMetaObject::invokeMethod(
            this, [this, ok, error] { onOpened(ok, error); }, Qt::QueuedConnection);
    });
}

void EncodeSession::onOpened(bool ok, const QString& error)
{
    // After a stop during opening, finished has already been sent; a late result must not register
    // a sink or tap.
    if (stopping_)
        return;
    if (!ok) {
        emit opened(false, error);
        return;
    }
    opened_ = true;
    feed_.setDelay(delayMs());
    // Both clocks are read together as the common start of pictures and sound, before the sink and
    // the tap can deliver anything measured against it.
    feed_.begin(render_.nowNs(), audio_.currentSample());
    const auto sink = [this](const CpuFrame& frame) { onFrame(frame); };
    sinkId_ = input_.isNull() ? frames_.addOutputSink(outputNumber_, sink) : frames_.addInputSink(input_, sink);
    if (config_.audioOn) {
        tapId_ = addRouteTap(audio_, route, [this](const float* samples, int channels, int frames, qint64 position) {
            queueAudio(samples, channels, frames, position);
        });
    }
    emit opened(true, QString());
}

void EncodeSession::queueAudio(const float* samples, int channels, int frames, qint64 position)
{
    // The samples are copied before the lock is taken, which keeps the locked part short. At 4
    // bytes per float, 480 stereo frames make 3840 bytes. Beyond kMaxAudioBlocks the oldest sound
    // is lost.
    AudioBlock block{position, QByteArray(reinterpret_cast<const char*>(samples), qsizetype(channels) * frames * 4)};
    std::lock_guard lock(audioMutex_);
    audioQueue_.push_back(std::move(block));
    while (audioQueue_.size() > kMaxAudioBlocks)
        audioQueue_.pop_front();
}

int EncodeSession::delayMs() const
{
    return clampAudioDelayMs(route.delayMs);
}

void EncodeSession::onFrame(const CpuFrame& frame)
{
    if (!opened_ || stopping_)
        return;
    const qint64 t = frame.timeNs;
    if (!feed_.takes(t))
        return;
    feed_.firstPicture(t);
    const SlotPlacement at = feed_.place(frame.frameNumber, t, render_.fps());
    // Only the slots the encoder takes (every frameStep-th) are pictures of
    // the output; the others are neither queued nor missed.
    const int step = std::max(1, config_.frameStep);
    // Slot 11 with four missed starts the loop at 7; at step 2 the slots 8 and 10 count, and 11
    // itself is not encoded.
    const qint64 first = at.slot - at.missed();
    qint64 missed = 0;
    for (qint64 slot = first; slot < at.slot; ++slot) {
        if (slot % step != 0)
            continue;
        ++missed;
        if (config_.queueBytes > 0)
            hold({QImage(), slot, {}});
    }
    // The causes share the taken slots as they share all of them.
    const qint64 readback = at.missed() > 0 ? std::min(missed, at.readback * missed / at.missed()) : 0;
    // If 3 of those 4 missed slots are due to readback, 3 * 2 / 4 gives 1 for readback and leaves
    // 1 for timing. What the division rounds off goes to timing, so the two add up to `missed`.
    renderReadback_ += readback;
    renderTiming_ += missed - readback;
    if (at.slot % step == 0)
        hold({frame.image.isNull() ? frame.argb : frame.image, at.slot, {frame.base, frame.overTop, frame.overBottom}});
    handOver();
    drainAudio();
}

// This only queues and trims; onFrame hands over once, after the repeats and the picture are in.
// The size is read before the move, which may leave `held` without its picture.
void EncodeSession::hold(Held held)
{
    const qint64 bytes = held.picture.sizeInBytes();
    held_.push_back(std::move(held));
    heldBytes_ += bytes;
    // The oldest picture goes beyond the bound (a repeat holds no memory).
    while (held_.size() > std::size_t(RenderEngine::kMaxDeferredFrames) + 1
           || (held_.size() > 1 && heldBytes_ > RenderEngine::kMaxDeferredBytes)) {
        // A repeat goes only when no picture waits, and is not counted here because onFrame
        // already counted its slot as missed. A single picture above the byte bound stays, as that
        // test needs more than one entry.
        const auto oldest = std::find_if(held_.begin(), held_.end(), [](const Held& h) { return !h.picture.isNull(); });
        const auto gone = oldest == held_.end() ? held_.begin() : oldest;
        if (!gone->picture.isNull())
            ++heldDropped_;
        heldBytes_ -= gone->picture.sizeInBytes();
        held_.erase(gone);
    }
}

// Only the front entry is offered, so one that finds no room holds back all behind it and the
// slots stay in order.
void EncodeSession::handOver()
{
    while (!held_.empty()) {
        Held& next = held_.front();
        const bool repeat = next.picture.isNull();
        if (repeat ? !output.takesRepeat() : !output.takesPicture(next.picture.sizeInBytes()))
            break;
        if (repeat)
            output.repeatVideo(next.slot);
        else
            output.pushVideo(next.picture, next.slot, next.base);
        // `next` refers to the front entry, so its size must be taken off before pop_front
        // destroys it.
        heldBytes_ -= next.picture.sizeInBytes();
        held_.pop_front();
    }
    if (held_.empty())
        handTimer_.stop();
    else if (!handTimer_.isActive())
        handTimer_.start();
}

void EncodeSession::drainAudio()
{
    std::deque<AudioBlock> blocks;
    {
        std::lock_guard lock(audioMutex_);
        if (!feed_.hasPicture()) {
            // Before the first picture only the newest blocks wait: enough to
            // fill the delay before it.
            const std::size_t keep = feed_.blocksBeforePicture();
            while (audioQueue_.size() > keep)
                audioQueue_.pop_front();
            return;
        }
        // The swap empties the queue in one step, and the output is fed without the lock the audio
        // thread needs.
        blocks.swap(audioQueue_);
    }
    // With audioStart at 96000, a block at position 96480 goes in at 480, one 480-frame block
    // after the start.
    for (const AudioBlock& block : blocks)
        output.pushAudio(block.samples, block.position - feed_.audioStart());
}

std::size_t EncodeSession::queuedAudioBlocks() const
{
    std::lock_guard lock(audioMutex_);
    return audioQueue_.size();
}

void EncodeSession::stop(bool finish)
{
    if (stopping_) {
        if (finish || !finishing_)
            return;
        // The finish takes too long: it is given up, and its own report,
        // should it be on its way, is not passed on.
        finishing_ = false;
        output.abort();
        emit finished(false, QStringLiteral("Cancelled."));
        return;
    }
    stopping_ = true;
    // What the queue takes now goes in; the rest is lost.
    handOver();
    for (const Held& held : held_) {
        if (!held.picture.isNull())
            ++heldDropped_;
    }
    held_.clear();
    heldBytes_ = 0;
    handTimer_.stop();
    // The last sound goes in before the finish is requested; if no picture ever came, drainAudio
    // sends none.
    if (opened_ && config_.audioOn)
        drainAudio();
    detach();
    if (finish && opened_) {
        finishing_ = true;
        output.finish([this](bool ok, const QString& error) {
            QMetaObject::invokeMethod(
                this,
                [this, ok, error] {
                    if (!finishing_)
                        return;
                    finishing_ = false;
                    emit finished(ok, error);
                },
                Qt::QueuedConnection);
        });
        return;
    }
    output.abort();
    // A deliberate abort reports ok unless the output holds an error text.
    const QString error = output.stats().error;
    emit finished(error.isEmpty(), error);
}

void EncodeSession::detach()
{
    // An id of 0 means not registered, so onError, stop and the destructor can each call this in
    // turn.
    if (sinkId_ != 0) {
        frames_.removeSink(sinkId_);
        sinkId_ = 0;
    }
    if (tapId_ != 0) {
        audio_.removeTap(tapId_);
        tapId_ = 0;
    }
}

void EncodeSession::onError(const QString& error)
{
    if (stopping_)
        return;
    // opened_ stays true, so a later stop(true) still asks the output to finish.
    detach();
    emit failed(error);
}

EncodeSession::Lost EncodeSession::lost() const
{
    Lost lost;
    lost.renderReadback = renderReadback_;
    lost.renderTiming = renderTiming_;
    // Pictures dropped from held_ never reached the output, so the two counts do not overlap.
    lost.queue = output.stats().framesDropped + heldDropped_;
    return lost;
}

qint64 EncodeSession::elapsedMs() const
{
    // The time spent opening counts too: after an opening of 2 s the first value is about 2000.
    return opened_ ? QDateTime::currentMSecsSinceEpoch() - startMs_ : 0;
}

} // namespace tolv::media

#include "moc_encodesession.cpp"
