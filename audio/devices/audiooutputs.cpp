/*
 * Reaches the platform's output devices through Qt Multimedia. Callers hold plain id and
 * description pairs instead of Qt's device objects, so supports and open first look the id up
 * again in Qt's current list. An opened sink is started at once and then fed by its owner, who
 * asks how many bytes are free and writes.
 */
#include "audio/devices/audiooutputs.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

namespace tolv::audio {

namespace {

class QtSink final : public AudioOutputSink {
public:
    QtSink(const QAudioDevice& device, const QAudioFormat& format, qint64 bufferBytes)
        : sink_(std::make_unique<QAudioSink>(device, format))
    {
        // Set before start, since Qt takes the requested size when the sink starts; bufferSize may
        // then report a different one.
        sink_->setBufferSize(bufferBytes);
        io_ = sink_->start();
    }
    ~QtSink() override { sink_->stop(); }

    bool started() const override { return io_ != nullptr; }
    qint64 bytesFree() const override { return sink_->bytesFree(); }
    // May take fewer bytes than offered; a sink that did not start takes 0.
    qint64 write(const char* data, qint64 bytes) override { return io_ ? io_->write(data, bytes) : 0; }
    qint64 bufferSize() const override { return sink_->bufferSize(); }

private:
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* io_ = nullptr; // owned by the sink
};

AudioOutputDevice described(const QAudioDevice& device)
{
    return device.isNull() ? AudioOutputDevice{} : AudioOutputDevice{device.id(), device.description()};
}

class QtOutputs final : public AudioOutputs {
public:
    QList<AudioOutputDevice> devices() override
    {
        QList<AudioOutputDevice> out;
        for (const QAudioDevice& device : QMediaDevices::audioOutputs())
            out.append(described(device));
        return out;
    }

    AudioOutputDevice defaultDevice() override { return described(QMediaDevices::defaultAudioOutput()); }

    bool supports(const AudioOutputDevice& device, const QAudioFormat& format) override
    {
        const QAudioDevice found = find(device);
        return !found.isNull() && found.isFormatSupported(format);
    }

    std::unique_ptr<AudioOutputSink> open(const AudioOutputDevice& device, const QAudioFormat& format,
                                          qint64 bufferBytes) override
    {
        const QAudioDevice found = find(device);
        if (found.isNull())
            return nullptr;
        // Not null even when the sink failed to start, so the caller must also check started().
        return std::make_unique<QtSink>(found, format, bufferBytes);
    }

private:
    // The platform's device of that id, from the current list.
    static QAudioDevice find(const AudioOutputDevice& device)
    {
        if (device.isNull())
            return {};
        // The default device is tried first; the whole list is walked only for another id. An id
        // whose device has gone matches nothing and gives a null device.
        const QAudioDevice preferred = QMediaDevices::defaultAudioOutput();
        if (preferred.id() == device.id)
            return preferred;
        for (const QAudioDevice& candidate : QMediaDevices::audioOutputs()) {
            if (candidate.id() == device.id)
                return candidate;
        }
        return {};
    }
};

} // namespace

std::shared_ptr<AudioOutputs> qtAudioOutputs()
{
    return std::make_shared<QtOutputs>();
}

} // namespace tolv::audio
