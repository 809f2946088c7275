#pragma once
// tolv::media::AudioEngine: the one audio engine of a run. It owns the mixer
// and the thread "ZEVO audio", on which a tolv::media::AudioWorker
// (audioworker.h) keeps a precise 5 ms timer and the output devices. Every
// timer tick runs process, the block clock: it mixes as many 480-frame
// blocks (10 ms at 48 kHz) as the monotonic clock demands, hands each
// block's nine mixer outputs (0 master, 1 to 7 buses A to G, 8 headphones)
// to the worker for the devices, then to every tap. A stall of up to one
// second is caught up block by block; after a longer one the backlog is
// dropped and the status counts a reset.
//
// Taps are how recorders, streams, replay and calls receive audio: an
// output tap gets one mixer output, a layout tap several outputs' stereo
// pairs side by side, an input tap one input's sound at a point of its strip
// (silence while the input has none), a mix-minus tap an output without one
// input. Every callback gets the engine's sample position of the block's
// first frame; all taps of one block see the same position.
//
// Audio inside the engine is 48000 frames a second, 32-bit float, every
// mixer output an interleaved stereo pair.
//
// Threads: the GUI thread constructs, starts, stops and destroys the engine
// and reads status; any thread may register and remove taps, call
// setOutputRouting, currentSample and the mixer's own thread-safe members;
// the audio thread runs process, the device writes and every tap callback.
// Tap callbacks run with the tap lock held: they must not add or remove taps
// and must return quickly. Once removeTap returns, that tap's callback is not
// running and never runs again. outputMessage is emitted on the audio thread.

#include "audio/mixer/audiomixer.h"
#include "audio/devices/audiooutputs.h"
#include "audio/outputrouting.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThread>
#include <QUuid>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace tolv::media {

class AudioWorker;

// One open output device.
struct AudioDeviceStatus {
    QString feeds; // "Master", "Headphones" or "Bus %1", joined by " + "
    QString description;
    QString format; // "%1 Hz %2 %3 ch": rate, "Float" or "Int16", channels
    qint64 writtenFrames = 0;
    qint64 droppedFrames = 0; // blocks the device had no room for
    int bufferMs = 0;
};

struct AudioEngineStatus {
    bool running = false;
    QString device; // the device that carries the master; empty when none
    QString format;
    qint64 mixedFrames = 0;
    qint64 writtenFrames = 0; // to the devices that carry the master, summed
    qint64 droppedFrames = 0;
    qint64 resets = 0; // the block clock jumped ahead after a stall over one second
    int bufferMs = 0;
    QList<AudioDeviceStatus> devices; // in the worker's order
};

class AudioEngine : public QObject {
    Q_OBJECT

public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kBlockFrames = audio::kMixBlockFrames;

    using BlockCallback = std::function<void(const float* data, int frames, qint64 samplePos)>;
    using LayoutCallback = std::function<void(const float* data, int channels, int frames, qint64 samplePos)>;
    // A monotonic clock in nanoseconds.
    using BlockClock = std::function<qint64()>;

    // One registered tap. Its kind follows from its fields, tested in this
    // order: mix-minus, input, output (onBlock set), layout (onLayout set and
    // outputs not empty); anything else receives nothing.
    struct Tap {
        BlockCallback onBlock;
        LayoutCallback onLayout;
        QList<int> outputs; // mixer outputs 0..8
        bool mixMinus = false;
        QUuid mixMinusInput;
        QUuid input;
        audio::InputTapPoint tapPoint = audio::InputTapPoint::PreFader;
    };

    // On the platform's output devices and the steady clock.
    explicit AudioEngine(QObject* parent = nullptr);
    // On other devices and another block clock (tests).
    AudioEngine(std::shared_ptr<audio::AudioOutputs> devices, BlockClock clock, QObject* parent = nullptr);
    ~AudioEngine() override;

    // While set the worker opens no output device; mixing and taps go on.
    // The start-up sets it before start.
    std::atomic<bool> outputsDisabled{false};

    // Starts the thread and the worker with the master output device text
    // (empty: the default device; "none": no master device). Once only: a
    // second call while running does nothing.
    void start(const QString& device);
    // Stops the worker and the thread and waits for them.
    void stop();
    bool isRunning() const { return running_.load(std::memory_order_acquire); }

    // Hands the routing to the worker (applied on the audio thread); ignored
    // while stopped.
    void setOutputRouting(const audio::OutputRouting& routing);

    // Registration answers the tap id; ids grow from 1 and are never reused.
    // Output numbers are limited to 0..8.
    int addTap(BlockCallback onBlock, int output);
    int addLayoutTap(const QList<int>& outputs, LayoutCallback onLayout);
    int addInputTap(const QUuid& input, BlockCallback onBlock, audio::InputTapPoint point);
    int addMixMinusTap(const QUuid& input, int output, BlockCallback onBlock);
    // A mix-minus tap follows another output; any other id changes nothing.
    void setMixMinusOutput(int tapId, int output);
    // An unknown id changes nothing.
    void removeTap(int tapId);

    // The sample position now: frames of 48 kHz since start.
    qint64 currentSample() const;
    AudioEngineStatus status() const;

    // The block clock; audio thread only (the worker's timer).
    void process();

    audio::AudioMixer& mixer() { return mixer_; }
    // The audio thread "ZEVO audio", for objects that must run on it.
    QThread* audioThread() { return &thread_; }

signals:
    // An English problem text about the output devices.
    void outputMessage(const QString& text);

private:
    friend class AudioWorker;

    // Both with tapLock_ held.
    void syncInputCaptures();
    void updateMixMinus();
    // One block to every tap; tapLock_ held.
    void deliver(const std::array<const float*, audio::kMixerOutputs>& outputs, qint64 samplePos);
    qint64 framesSince(qint64 startNs) const;
    int registerTap(Tap tap);

    audio::AudioMixer mixer_;
    QThread thread_;
    AudioWorker* worker_ = nullptr; // owned by thread_'s end; null while stopped
    std::atomic<qint64> startTime_{0};
    std::atomic<bool> running_{false};
    qint64 writtenFrames_ = 0; // the sample position of the next block; audio thread

    std::mutex tapLock_;
    std::map<int, Tap> taps_;
    int nextTapId_ = 1;
    std::vector<float> layoutScratch_;
    std::vector<float> inputScratch_;

    mutable std::mutex statusLock_; // also held while a block is written to the devices
    AudioEngineStatus status_;

    std::shared_ptr<audio::AudioOutputs> devices_;
    BlockClock clock_;
};

} // namespace tolv::media
