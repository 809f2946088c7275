#pragma once
// The sources of AudioInput inputs, which carry sound only.
//
// tolv::media::AudioDeviceSource takes an audio input device of the system
// (a microphone, an interface, a capture card's sound), named by the input's
// device id, an id or a description (findAudioInput), through a lease of the
// capture hub (media/capturehub.h): the input's channel pick goes into its
// audio ring, and a later pick only moves the lease. A device that is not
// there, cannot be opened or lacks the picked channels shows as the input's
// message.
//
// tolv::media::LoopbackSource takes the sound the computer itself plays
// (platform/loopbackcapture.h): "loopback:system" is everything but this
// program's own process tree; "loopback:app:<pid>[:<name>]" one application
// and its child processes, found by name when the pid no longer runs it. An
// application that is not running, or a start that fails, is tried again
// every 3000 ms; an unknown id, or no sound server, is final. A successful
// start clears the input's message; while capturing, the capture's silence
// hint is read every 2000 ms and shown or withdrawn as it changes. Its texts
// are translated in the context "ProcessLoopback".
//
// Threads: both sources live on the GUI thread. Device sound arrives on the
// hub's capture thread, loopback sound on the capture's own thread; both go
// straight into the ring, which has its own mutex. The loopback callback
// holds its own reference to the ring.

#include "media/capturehub.h"
#include "media/mediasource.h"
#include "platform/loopbackcapture.h"

#include <QTimer>

#include <functional>
#include <memory>

namespace tolv::media {

class AudioDeviceSource : public MediaSource {
    Q_OBJECT

public:
    AudioDeviceSource(const InputItem& item, const MediaContext& context, QObject* parent = nullptr);
    // Lets go of the lease first (the hub closes the device when no other
    // input uses it), then the base takes the ring out of the mixer.
    ~AudioDeviceSource() override;

    // A changed channel pick moves the lease and shows or clears the
    // missing-channel message; nothing else follows the item.
    void apply(const InputItem& item) override;

    // The lease; null until the capture is open or when it failed.
    AudioCaptureHub::Lease* lease() const { return lease_.get(); }

private:
    std::shared_ptr<AudioCaptureHub::Lease> lease_;
    bool channelWarning_ = false;
};

class LoopbackSource : public MediaSource {
    Q_OBJECT

public:
    // What the source needs of the platform (tests put fakes in).
    struct Platform {
        std::function<std::unique_ptr<platform::LoopbackCapture>()> createCapture;
        std::function<QString()> status;
        std::function<qint64()> currentProcessId;
        std::function<QString(qint64 pid)> processExe;
        std::function<qint64(const QString& name)> findProcessByExe;
        // The functions of platform/loopbackcapture.h and processtable.h.
        static Platform system();
    };

    static constexpr int kRetryMs = 3000;
    static constexpr int kHintMs = 2000;

    // Registers the ring and opens at once.
    LoopbackSource(const InputItem& item, const MediaContext& context, Platform platform, QObject* parent = nullptr);
    // Stops the capture before anything else goes.
    ~LoopbackSource() override;

    // Waiting to try again (the application not running, or a failed start).
    bool retrying() const { return retryTimer_.isActive(); }
    bool capturing() const { return hintTimer_.isActive(); }
    platform::LoopbackCapture* capture() const { return loopback_.get(); }

public slots:
    // One attempt to start the capture (also the retry timer's).
    void open();
    // Shows or withdraws the capture's silence hint when it changed.
    void checkHint();

private:
    QString deviceId_;
    Platform platform_;
    std::unique_ptr<platform::LoopbackCapture> loopback_;
    QTimer retryTimer_;
    QTimer hintTimer_;
    QString lastHint_;
};

// The source of a "loopback:" input on the platform's capture; never null.
MediaSource* createLoopbackSource(const InputItem& item, const MediaContext& context, QObject* parent = nullptr);

} // namespace tolv::media
