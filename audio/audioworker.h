#pragma once
// tolv::media::AudioWorker: the audio engine's object on the audio thread. It
// owns the engine's 5 ms timer, turns an output routing (which device plays
// which mixer output on which channels) into open device sinks, writes every
// mixed block to them, counts what was written and what was dropped, and
// publishes one status record per device into the engine's status.
//
// A device is opened at 48 kHz with the planned channel count, in float or
// else 16-bit samples, with an 80 ms buffer; a device that takes fewer
// channels is tried again with two. A block that does not fit a device's free
// space is dropped whole and counted. Re-applying a routing keeps every sink
// whose (device, channel count) pair is still planned, so moving feeds causes
// no gap.
//
// Threads: made on the GUI thread by AudioEngine::start and moved to the
// audio thread; every member runs there (start, applyRouting and stop through
// queued calls, writeDevices from the engine's process with the engine's
// status lock held). It is deleted as the thread finishes.

#include "audio/audioengine.h"

#include <QAudioFormat>
#include <QObject>
#include <QTimer>

namespace tolv::media {

class AudioWorker : public QObject {
    Q_OBJECT

public:
    AudioWorker(AudioEngine& engine, std::shared_ptr<audio::AudioOutputs> devices);
    ~AudioWorker() override;

    // Creates the timer, opens the master on the device text (empty: the
    // default device; "none" in any case: no device) and starts the timer.
    void start(const QString& device);
    void applyRouting(const audio::OutputRouting& routing);
    // One block of the nine mixer outputs (each frames stereo frames) to every
    // open device; status is the engine's, its lock held by the caller.
    void writeDevices(const std::array<const float*, audio::kMixerOutputs>& outputs, int frames,
                      AudioEngineStatus& status);
    void stop();

    // 16-bit device sample of a float sample: +-32767 beyond +-1, else
    // x * 32767 rounded half away from zero.
    static qint16 toInt16(float sample);

private:
    struct DeviceOutput {
        audio::DevicePlan plan; // device id, channels of the block and feeds
        QString description;
        std::unique_ptr<audio::AudioOutputSink> sink; // null when it could not be opened
        QAudioFormat format;
        bool carriesMaster = false;
        std::vector<float> block;
        std::vector<qint16> int16Block;
    };

    void openDevice(const audio::AudioOutputDevice& device, audio::DevicePlan plan);
    void publishStatus();
    void report(const QString& text);

    AudioEngine& engine_;
    std::shared_ptr<audio::AudioOutputs> devices_;
    QTimer* timer_ = nullptr;
    std::vector<std::unique_ptr<DeviceOutput>> outputs_;
    QString lastLogged_;
};

} // namespace tolv::media
