// The return feeds of a call session: the return-audio ring with its
// writer, and the session's operations that make, subscribe and end the
// return-video buffer and the return-audio ring.
#include "call/callreturn.h"

#include "audio/audioengine.h"
#include "call/area/callchoices.h"
#include "call/callhostprotocol.h"
#include "call/callsession.h"
#include "call/returnvideohub.h"
#include "engine/model/outputstate.h"
#include "platform/web/webhost.h"

#include <QMutexLocker>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace tolv::call {

// Resets the counter, so it must run before the ring is handed to AudioTarget, as setupBuffers
// does.
void writeReturnAudioHeader(uchar* ring)
{
    std::memset(ring, 0, 64);
    std::memcpy(ring, "ZCAL", 4);
    qToLittleEndian(quint32(0), ring + 4);
    qToLittleEndian(quint32(kReturnAudioFrames), ring + 8);
    qToLittleEndian(quint32(2), ring + 12);
}

// Holds the mutex from the null test to the counter's store, so teardownReturn cannot clear the
// buffer midway through a copy.
void AudioTarget::write(const float* frames, int count)
{
    QMutexLocker lock(&mutex);
    if (count < 1 || !buffer || !frames)
        return;
    // The counter is ours alone to write; the page only reads it.
    std::atomic_ref<quint32> counter(*reinterpret_cast<quint32*>(buffer + 4));
    const quint32 first = counter.load(std::memory_order_relaxed);
    uchar* ring = buffer + 64;
    // A batch longer than the ring overwrites its own beginning: only its
    // last kReturnAudioFrames frames survive, at the places they would take.
    int skip = 0;
    // With 50000 frames, the first 2000 are skipped and the rest keep the positions their running
    // numbers give them.
    if (count > kReturnAudioFrames)
        skip = count - kReturnAudioFrames;
    int done = skip;
    while (done < count) {
        // A run ends at the ring's end and where the 32-bit running number
        // wraps (2^32 is no multiple of the capacity).
        const quint32 number = first + quint32(done);
        // The last number before the wrap, 4294967295, has index 23295, and the next, 0, has index
        // 0. A run crossing that point would land in the wrong places, hence untilWrap.
        const quint32 index = number % quint32(kReturnAudioFrames);
        const qint64 untilWrap = (qint64(1) << 32) - qint64(number);
        // From index 47900, a batch of 480 frames is copied as 100 and then 380.
        const int run = int(std::min({qint64(count - done), qint64(kReturnAudioFrames - index), untilWrap}));
        std::memcpy(ring + 8 * qint64(index), frames + 2 * qint64(done), std::size_t(run) * 8);
        done += run;
    }
    std::atomic_thread_fence(std::memory_order_seq_cst);
    // Raised by the full count, skipped frames included, so the numbering keeps pace with the
    // sound delivered.
    counter.store(first + quint32(count), std::memory_order_release);
}

// Decides about sound as well as pictures: setupBuffers makes no audio ring when this is false.
bool CallSession::returnWanted() const
{
    if (isRemote())
        return effectiveRemoteReturn(settings_) != QLatin1String("None");
    return settings_.videoSource != QLatin1String("None");
}

// Used for remote inputs. A text other than the two tested leaves the route as it is
// default-constructed.
OutputRoute CallSession::returnRoute() const
{
    OutputRoute route;
    const QString text = effectiveRemoteReturn(settings_);
    if (text == QLatin1String("Preview")) {
        route.source = OutputSource::Preview;
    } else if (text == QLatin1String("Input")) {
        route.source = OutputSource::Input;
        route.input = settings_.remoteReturnInput;
    }
    return route;
}

// Detaches the writers but releases no memory; setupBuffers does that afterwards. It can be called
// repeatedly, because the zeroed ids make the later calls skip the removal.
void CallSession::teardownReturn()
{
    if (mixMinusTap_ != 0 && context_.audio)
        context_.audio->removeTap(mixMinusTap_);
    mixMinusTap_ = 0;
    if (returnSubscription_ != 0 && context_.hub)
        context_.hub->unsubscribe(returnSubscription_);
    returnSubscription_ = 0;
    {
        QMutexLocker lock(&audioTarget_->mutex);
        audioTarget_->buffer = nullptr;
    }
    {
        // The notify callback captures the session, so it is dropped together with the buffer,
        // under the mutex.
        QMutexLocker lock(&videoTarget_->mutex);
        videoTarget_->buffer = nullptr;
        videoTarget_->receiver = nullptr;
        videoTarget_->notify = nullptr;
    }
    videoBuffer_ = nullptr;
    audioBuffer_ = nullptr;
    // A size no configuration should match, so the next setupVideoReturn makes a new buffer.
    videoBufferSize_ = QSize(-1, -1);
}

void CallSession::setupBuffers()
{
    teardownReturn();
    if (!webHost_)
        return;
    // Comes after teardownReturn, when neither target points into these buffers any more.
    webHost_->releaseSharedBuffers();
    if (!returnWanted())
        return;
    if (!isRemote()) {
        auto* ring = static_cast<uchar*>(webHost_->createSharedBuffer(kReturnAudioBytes, audioRingDescription(), false));
        if (ring) {
            std::memset(ring, 0, std::size_t(kReturnAudioBytes));
            writeReturnAudioHeader(ring);
            // The ring is cleared and has its header before the target learns of it, so the first
            // write finds a counter of 0.
            audioBuffer_ = ring;
            {
                QMutexLocker lock(&audioTarget_->mutex);
                audioTarget_->buffer = ring;
            }
            if (context_.audio) {
                // The tap holds the target itself, not the session, so a callback still running
                // keeps it alive.
                std::shared_ptr<AudioTarget> target = audioTarget_;
                mixMinusTap_ = context_.audio->addMixMinusTap(
                    key_, audioSourceOutput(settings_.audioSource),
                    [target](const float* data, int frames, qint64) { target->write(data, frames); });
            }
        }
    }
    setupVideoReturn();
}

// Renews the subscription on each call but keeps the buffer while the size is unchanged.
// setReturnPaused relies on this to stop and resume pictures.
void CallSession::setupVideoReturn()
{
    if (!webHost_)
        return;
    if (returnSubscription_ != 0 && context_.hub)
        context_.hub->unsubscribe(returnSubscription_);
    returnSubscription_ = 0;
    if (!returnWanted())
        return;
    const QSize size = returnVideoConfig(settings_, 0.0).size;
    const int w = size.width();
    const int h = size.height();
    if (size != videoBufferSize_ || !videoBuffer_) {
        {
            // The target lets go of the old buffer before it is released below.
            QMutexLocker lock(&videoTarget_->mutex);
            videoTarget_->buffer = nullptr;
        }
        auto* buffer
            = static_cast<uchar*>(webHost_->createSharedBuffer(call::videoBufferSize(w, h), videoBufferDescription(w, h), false));
        if (videoBuffer_)
            webHost_->releaseSharedBuffer(videoBuffer_);
        // Stored even when null: a failed creation leaves the return without a subscription, and
        // the next call tries again.
        videoBuffer_ = buffer;
        videoBufferSize_ = size;
        if (!buffer)
            return;
        // The header is written before the buffer is published to the target under the mutex.
        writeVideoBufferHeader(buffer, w, h);
        QMutexLocker lock(&videoTarget_->mutex);
        videoTarget_->buffer = buffer;
        videoTarget_->slotWidth = w;
        videoTarget_->slotHeight = h;
        videoTarget_->nextSlot = 0;
        videoTarget_->receiver = this;
        videoTarget_->notify = [this](int slot, int sequence, int fw, int fh) {
            postToPage(frameMessage(slot, quint32(sequence), fw, fh));
        };
    }
    if (isRemote()) {
        // While paused, a remote input keeps its buffer but has no subscription.
        if (context_.hub && !returnPaused_)
            returnSubscription_ = context_.hub->subscribeRoute(returnRoute(), size, 15.0, videoTarget_);
    } else {
        videoOutput_ = videoSourceOutput(settings_.videoSource);
        if (context_.hub && videoOutput_ >= 1)
            returnSubscription_ = context_.hub->subscribe(videoOutput_, size, videoTarget_);
    }
}

void CallSession::setReturnPaused(bool paused)
{
    if (paused == returnPaused_)
        return;
    // Stored before anything else because setupVideoReturn reads it. If the page is not ready, the
    // choice is only remembered for a later setup.
    returnPaused_ = paused;
    if (!pageReady_ || !returnWanted())
        return;
    setupVideoReturn();
    postToPage(returnActiveMessage(!paused));
}

} // namespace tolv::call
