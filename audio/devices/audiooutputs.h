#pragma once
// The platform's audio output devices as the audio engine's worker sees them:
// the device list, the default device, whether a device takes a format, and
// push-mode sinks that play interleaved blocks.
//
// tolv::audio::qtAudioOutputs() is the platform's: Qt Multimedia's device list
// (QMediaDevices) and QAudioSink in push mode. Tests put devices of their own
// behind the same interface to reach what a sound server never refuses (a
// channel count or the 48 kHz rate).
//
// Threads: an AudioOutputs object is used by the audio thread only, except
// that it may be made on another thread; a sink lives and dies on the
// thread that opened it.

#include <QAudioFormat>
#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace tolv::audio {

// One output device of the platform; an empty id is no device.
struct AudioOutputDevice {
    QByteArray id;
    QString description;

    bool isNull() const { return id.isEmpty(); }
};

// One open sink in push mode.
class AudioOutputSink {
public:
    virtual ~AudioOutputSink() = default;
    // False when the sink could not start; such a sink takes no writes.
    virtual bool started() const = 0;
    // Bytes the sink takes now without waiting.
    virtual qint64 bytesFree() const = 0;
    // Hands bytes to the sink; answers how many it took.
    virtual qint64 write(const char* data, qint64 bytes) = 0;
    // The sink's buffer as the platform set it, in bytes.
    virtual qint64 bufferSize() const = 0;
};

class AudioOutputs {
public:
    virtual ~AudioOutputs() = default;
    virtual QList<AudioOutputDevice> devices() = 0;
    virtual AudioOutputDevice defaultDevice() = 0;
    virtual bool supports(const AudioOutputDevice& device, const QAudioFormat& format) = 0;
    // Opens a push-mode sink on the device with a buffer of bufferBytes and
    // starts it; null when the device cannot be opened at all.
    virtual std::unique_ptr<AudioOutputSink> open(const AudioOutputDevice& device, const QAudioFormat& format,
                                                  qint64 bufferBytes)
        = 0;
};

// The platform's output devices through Qt Multimedia.
std::shared_ptr<AudioOutputs> qtAudioOutputs();

} // namespace tolv::audio
