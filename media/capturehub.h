#pragma once
// tolv::media::AudioCaptureHub: every audio input device opened at most once
// and shared. An input takes a lease on a device naming the device channels
// it wants (tolv::DeviceChannels: one channel, or a pair); the device's
// fan-out (audio/devices/channelfanout.h) writes that pick as stereo into the
// input's audio ring. The first lease opens the device on a capture thread
// of its own ("ZEVO audio capture", time-critical priority), the last one to
// go closes it; a later lease opens it again.
//
// A pick beyond the device's channels is granted: the missing side plays
// silence, and the lease answers the text of missingChannelsText for the
// input's message. The hub does not watch a running capture: a device that
// stops delivering leaves its rings silent until its leases are gone.
//
// Devices come through Qt Multimedia (QAudioSource, pull mode, a 100 ms
// buffer). Its PulseAudio backend reports 32 as every device's maximum
// channel count, so a device's channel count is read from its preferred
// format.
//
// Threads: the hub, its tables, acquire, setChannels and the release of
// leases belong to the GUI thread. Opening and closing a device wait for its
// capture thread (blocking queued calls). Device blocks reach the fan-out on
// the capture thread.

#include "audio/devices/channelfanout.h"
#include "engine/model/audio/audiotypes.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace tolv::audio {
class AudioRing;
}

namespace tolv::media {

class AudioCaptureHub : public QObject {
    Q_OBJECT

public:
    // What opens one device for a fan-out; destroying it closes the device.
    class Backend {
    public:
        virtual ~Backend() = default;
        // Opens the device and starts it delivering into fanout (whose
        // format it sets first); answers an empty text, or the reason.
        virtual QString open(ChannelFanout* fanout) = 0;
    };
    using BackendFactory = std::function<std::unique_ptr<Backend>(const QString& deviceId)>;

    // One opened device. The backend goes first, so the device stops
    // delivering before its fan-out does.
    struct Shared {
        QString deviceId;
        ChannelFanout fanout;
        std::unique_ptr<Backend> backend;
    };

    // One input's share of a device; releasing the last pointer to it takes
    // the tap away (and closes the device when it was the last lease).
    class Lease {
    public:
        Lease(std::shared_ptr<Shared> shared, int tap, DeviceChannels channels);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        // A new pick; answers the missing-channel text, or an empty text.
        QString setChannels(DeviceChannels channels);
        DeviceChannels channels() const { return channels_; }
        // The device's channel count as opened.
        int deviceChannels() const;
        QString deviceId() const;

    private:
        std::shared_ptr<Shared> shared_;
        int tap_ = 0;
        DeviceChannels channels_;
    };

    // The process-wide hub, made on first use, gone at exit.
    static AudioCaptureHub* instance();

    // Devices are opened by the factory's backends (tests); none: through Qt
    // Multimedia.
    void setBackendFactory(BackendFactory factory);

    // A lease of the device that id names (an id or a description, see
    // findAudioInput), its pick written into ring. Empty when the device
    // cannot be found or opened; message (may be null) then holds why, and
    // on success the missing-channel text or nothing.
    std::shared_ptr<Lease> acquire(const QString& deviceId, std::shared_ptr<audio::AudioRing> ring,
                                   DeviceChannels channels, QString* message);

    // "오디오 장치를 찾을 수 없습니다": no device has that id or name.
    static QString deviceNotFoundText();
    // "이 장치에는 채널 %1이(가) 없습니다 (%2채널 장치). 그 채널은 소리가 나지 않습니다."
    static QString missingChannelsText(DeviceChannels channels, int deviceChannels);

    // How often the device was opened (0 when never); the devices open now.
    int openCount(const QString& deviceId) const { return openCounts_.value(deviceId); }
    int openDevices() const;

private:
    BackendFactory backendFactory_;
    QHash<QString, std::weak_ptr<Shared>> shared_; // entries of closed devices stay, expired
    QHash<QString, int> openCounts_;
};

// The channel count the hub offers for a device (as findAudioInput finds
// it): 0 when there is none, else its channel count limited to 1..32. GUI
// thread.
int captureDeviceChannels(const QString& deviceId);

} // namespace tolv::media
