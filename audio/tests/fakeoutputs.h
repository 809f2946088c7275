#pragma once
// Output devices for tests of the audio engine: a list of devices, each with
// the formats it takes and sinks that keep what was written; a block clock
// the test moves by hand; a way to run code on the audio thread; and a source
// that makes the master and buses A and B sound.
//
// Threads: the engine's worker calls the devices and sinks on the audio
// thread while the test reads them; one mutex guards everything.

#include "audio/audioengine.h"
#include "audio/devices/audiooutputs.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tolv::test {

class FakeOutputs final : public audio::AudioOutputs {
public:
    struct Device {
        QByteArray id;
        QString description;
        // The formats it takes; empty: every format.
        std::function<bool(const QAudioFormat&)> takes;
    };

    // What one opened sink received.
    struct Opened {
        QByteArray id;
        QAudioFormat format;
        qint64 bufferBytes = 0;
        qint64 freeBytes = 1 << 20; // what bytesFree answers
        QByteArray written;
        int writes = 0;
        bool open = true;
    };

    void addDevice(const QByteArray& id, const QString& description,
                   std::function<bool(const QAudioFormat&)> takes = {})
    {
        std::lock_guard lock(mutex_);
        devices_.append({id, description, std::move(takes)});
    }
    // The first device added is the default one unless this says otherwise;
    // an empty id: no default device.
    void setDefault(const QByteArray& id)
    {
        std::lock_guard lock(mutex_);
        default_ = id;
        defaultSet_ = true;
    }

    // The sinks opened so far, in order, with what they received.
    QList<Opened> opened() const
    {
        std::lock_guard lock(mutex_);
        QList<Opened> out;
        for (const auto& sink : opened_)
            out.append(*sink);
        return out;
    }
    void setFreeBytes(int sink, qint64 bytes)
    {
        std::lock_guard lock(mutex_);
        opened_.at(sink)->freeBytes = bytes;
    }

    // How often the device list was asked for.
    int listings() const
    {
        std::lock_guard lock(mutex_);
        return listings_;
    }

    QList<audio::AudioOutputDevice> devices() override
    {
        std::lock_guard lock(mutex_);
        ++listings_;
        QList<audio::AudioOutputDevice> out;
        for (const Device& d : devices_)
            out.append({d.id, d.description});
        return out;
    }
    audio::AudioOutputDevice defaultDevice() override
    {
        std::lock_guard lock(mutex_);
        const QByteArray id = defaultSet_ ? default_ : (devices_.isEmpty() ? QByteArray() : devices_.first().id);
        for (const Device& d : devices_) {
            if (d.id == id)
                return {d.id, d.description};
        }
        return {};
    }
    bool supports(const audio::AudioOutputDevice& device, const QAudioFormat& format) override
    {
        std::lock_guard lock(mutex_);
        for (const Device& d : devices_) {
            if (d.id == device.id)
                return !d.takes || d.takes(format);
        }
        return false;
    }
    std::unique_ptr<audio::AudioOutputSink> open(const audio::AudioOutputDevice& device, const QAudioFormat& format,
                                                 qint64 bufferBytes) override
    {
        std::lock_guard lock(mutex_);
        auto record = std::make_shared<Opened>();
        record->id = device.id;
        record->format = format;
        record->bufferBytes = bufferBytes;
        opened_.append(record);
        return std::make_unique<Sink>(this, record);
    }

private:
    class Sink final : public audio::AudioOutputSink {
    public:
        Sink(FakeOutputs* owner, std::shared_ptr<Opened> record)
            : owner_(owner)
            , record_(std::move(record))
        {
        }
        ~Sink() override
        {
            std::lock_guard lock(owner_->mutex_);
            record_->open = false;
        }
        bool started() const override { return true; }
        qint64 bytesFree() const override
        {
            std::lock_guard lock(owner_->mutex_);
            return record_->freeBytes;
        }
        qint64 write(const char* data, qint64 bytes) override
        {
            std::lock_guard lock(owner_->mutex_);
            record_->written.append(data, bytes);
            ++record_->writes;
            return bytes;
        }
        qint64 bufferSize() const override { return record_->bufferBytes; }

    private:
        FakeOutputs* owner_;
        std::shared_ptr<Opened> record_;
    };

    mutable std::mutex mutex_;
    QList<Device> devices_;
    QByteArray default_;
    bool defaultSet_ = false;
    QList<std::shared_ptr<Opened>> opened_;
    int listings_ = 0;
};

// Runs functions on a started engine's audio thread and waits for them;
// everything queued to that thread before runs first.
class AudioThreadDriver {
public:
    explicit AudioThreadDriver(media::AudioEngine& engine)
        : object_(std::make_unique<QObject>())
    {
        object_->moveToThread(engine.audioThread());
    }
    void run(const std::function<void()>& function)
    {
        QMetaObject::invokeMethod(object_.get(), function, Qt::BlockingQueuedConnection);
    }
    void settle()
    {
        run([] {});
    }

private:
    std::unique_ptr<QObject> object_;
};

// A monotonic clock in nanoseconds that moves only when told.
class ManualBlockClock {
public:
    qint64 now() const { return ns_.load(); }
    void set(qint64 ns) { ns_.store(ns); }
    // Moves to the first nanosecond at which that many 48 kHz frames are due.
    void setFrames(qint64 frames) { ns_.store((frames * 1000000000 + 47999) / 48000); }
    std::function<qint64()> function()
    {
        return [this] { return now(); };
    }

private:
    std::atomic<qint64> ns_{0};
};

// A source at a fixed level on the master and buses A and B, each at its own
// level, so the first three outputs differ.
inline QUuid feedSource(audio::AudioMixer& mixer)
{
    const QUuid key = QUuid::createUuid();
    // A start level of one second: the second written here plays in full.
    std::shared_ptr<audio::AudioRing> ring = mixer.addSource(key, QStringLiteral("tone"), 48000, 96000, false);
    std::vector<float> second(48000 * 2);
    for (std::size_t i = 0; i < second.size(); i += 2) {
        second[i] = 0.5f;
        second[i + 1] = -0.25f;
    }
    ring->write(second.data(), 48000);
    audio::MixParams p;
    p.gainLeft = p.gainRight = 1.0f;
    p.audible = 1.0f;
    p.masterSend = 1.0f;
    p.busSend[0] = 0.5f;
    p.busSend[1] = 0.25f;
    mixer.setParams({{key, p}}, audio::MasterParams());
    std::array<audio::BusParams, kAudioBuses> buses{};
    buses[0].enabled = buses[1].enabled = true;
    mixer.setBusParams(buses, audio::HeadphonesParams());
    return key;
}

} // namespace tolv::test
