/*
 * Plays the engine's mixed blocks on the output devices. A timer tick runs the engine's process,
 * which hands each block to writeDevices; there it is interleaved per device, converted if need be
 * and written or dropped. applyRouting rebuilds the list of open outputs from a routing, and
 * publishStatus then writes one status record per output in the same order. writeDevices pairs
 * outputs and records by index, so a change to outputs_ while blocks still flow must be followed
 * by publishStatus.
 */
#include "audio/audioworker.h"

#include "engine/model/audio/audiotypes.h"
#include "platform/sysinfo.h"

#include <QHash>
#include <QStringList>

#include <atomic>
#include <cmath>

namespace tolv::media {

namespace {

constexpr int kTimerMs = 5;
constexpr qint64 kBufferUs = 80000;

QAudioFormat deviceFormat(int channels, QAudioFormat::SampleFormat sampleFormat)
{
    QAudioFormat format;
    format.setSampleRate(AudioEngine::kSampleRate);
    format.setChannelCount(channels);
    format.setSampleFormat(sampleFormat);
    return format;
}

QString feedName(int output)
{
    if (output == audio::kHeadphonesOutput)
        return QStringLiteral("Headphones");
    if (output == 0)
        return QStringLiteral("Master");
    return QStringLiteral("Bus %1").arg(audioBusLetter(output));
}

// The feeds of a plan without those that overlap an earlier one on the device
// channels (a stereo feed holds its channel and the next, a mono feed its own).
QList<audio::DeviceMapping> withoutOverlaps(const QList<audio::DeviceMapping>& feeds)
{
    QList<audio::DeviceMapping> kept;
    // Bit n stands for device channel n. A stereo feed at channel 2 takes bits 2 and 3, so a later
    // mono feed at 3 is left out while one at 4 is kept.
    quint64 taken = 0;
    for (const audio::DeviceMapping& feed : feeds) {
        // Channel 62 is the last one at which a stereo feed's two bits still fit into the 64-bit
        // mask.
        if (feed.channel < 0 || feed.channel > 62)
            continue;
        const quint64 bits = (feed.mono ? quint64(1) : quint64(3)) << feed.channel;
        if (taken & bits)
            continue;
        taken |= bits;
        kept.append(feed);
    }
    return kept;
}

// Asks real-time scheduling for the audio thread; says once per run when the
// system does not grant it.
void askRealtime()
{
    static std::atomic<bool> told{false};
    QString reason;
    // The exchange runs only after a refusal and answers the old value, so the first refusal is
    // logged and later ones return here.
    if (platform::requestRealtimeScheduling(&reason) || told.exchange(true))
        return;
    qInfo("Audio engine: real-time scheduling not granted (%s); the audio thread runs at normal priority",
          qPrintable(reason));
}

} // namespace

AudioWorker::AudioWorker(AudioEngine& engine, std::shared_ptr<audio::AudioOutputs> devices)
    : engine_(engine)
    , devices_(std::move(devices))
{
}

AudioWorker::~AudioWorker() = default;

// The scale is 32767 on both sides, so -1.0 gives -32767, not -32768; 0.5 gives 16383.5, which
// rounds to 16384.
qint16 AudioWorker::toInt16(float sample)
{
    if (sample > 1.0f)
        return 32767;
    if (sample < -1.0f)
        return -32767;
    return qint16(std::lround(double(sample) * 32767.0));
}

void AudioWorker::start(const QString& device)
{
    askRealtime();
    // The timer is made here and not in the constructor because a QTimer has to be started on the
    // thread it lives in, and start runs on the audio thread. As a child of the worker it is
    // deleted with it.
    timer_ = new QTimer(this);
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setInterval(kTimerMs);
    AudioEngine* engine = &engine_;
    connect(timer_, &QTimer::timeout, this, [engine] { engine->process(); });

    // The start routing sets only entry 0, the master, on the first channel pair. For "none" the
    // device text is left as OutputRouting initialises it.
    audio::OutputRouting routing;
    const QString text = device.trimmed();
    if (text.isEmpty())
        routing[0].device = QStringLiteral("default");
    else if (text.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0)
        routing[0].device = text;
    routing[0].channels = QStringLiteral("1 + 2");
    applyRouting(routing);
    timer_->start();
}

void AudioWorker::applyRouting(const audio::OutputRouting& routing)
{
    // With outputs disabled the routing is not even resolved: the sinks are closed and a status
    // without devices is published.
    if (engine_.outputsDisabled.load(std::memory_order_acquire)) {
        outputs_.clear();
        publishStatus();
        return;
    }

    QHash<QString, audio::AudioOutputDevice> found;
    QStringList missing;
    QList<audio::AudioOutputDevice> list;
    bool listed = false;
    // Turns a device text into a device id for planOutputs. It keeps each device it finds, because
    // openDevice needs the device itself and a plan holds only the id; a text without a device is
    // noted once and answers an empty string. The device list is fetched at most once per call,
    // and not at all when "default" is the only text asked for.
    auto resolve = [&](const QString& text) -> QString {
        audio::AudioOutputDevice device;
        if (text.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0) {
            device = devices_->defaultDevice();
        } else {
            if (!listed) {
                list = devices_->devices();
                listed = true;
            }
            for (const audio::AudioOutputDevice& candidate : std::as_const(list)) {
                // An id must match exactly, a description in any case; the first device that
                // matches wins.
                if (QString::fromUtf8(candidate.id) == text
                    || candidate.description.compare(text, Qt::CaseInsensitive) == 0) {
                    device = candidate;
                    break;
                }
            }
        }
        if (device.isNull()) {
            if (!missing.contains(text))
                missing.append(text);
            return QString();
        }
        const QString id = QString::fromUtf8(device.id);
        found.insert(id, device);
        return id;
    };
    const QList<audio::DevicePlan> plans = audio::planOutputs(routing, resolve);

    // Sinks whose (device, channels) pair is no longer planned go.
    std::erase_if(outputs_, [&plans](const std::unique_ptr<DeviceOutput>& output) {
        return std::none_of(plans.begin(), plans.end(), [&output](const audio::DevicePlan& plan) {
            return plan.device == output->plan.device && plan.channels == output->plan.channels;
        });
    });

    for (const audio::DevicePlan& planned : plans) {
        audio::DevicePlan plan = planned;
        plan.outputs = withoutOverlaps(planned.outputs);
        // The device id alone is enough here, as outputs with another channel count have just been
        // removed.
        auto existing = std::find_if(outputs_.begin(), outputs_.end(),
                                     [&plan](const auto& output) { return output->plan.device == plan.device; });
        if (existing != outputs_.end())
            (*existing)->plan = plan; // the sink plays on without a gap
        else
            openDevice(found.value(plan.device), plan);
    }

    if (!missing.isEmpty())
        report(QStringLiteral("Audio output device not found: %1").arg(missing.join(QStringLiteral(", "))));
    publishStatus();
}

// Opens one device for a plan and appends it to outputs_. The plan is taken by value because the
// fall-back to two channels changes both its channel count and its feeds.
void AudioWorker::openDevice(const audio::AudioOutputDevice& device, audio::DevicePlan plan)
{
    if (device.isNull())
        return;
    // Tries float before 16-bit samples; an invalid format means that the device takes neither at
    // this channel count.
    auto supported = [this, &device](int channels) -> QAudioFormat {
        for (const QAudioFormat::SampleFormat sampleFormat : {QAudioFormat::Float, QAudioFormat::Int16}) {
            const QAudioFormat format = deviceFormat(channels, sampleFormat);
            if (devices_->supports(device, format))
                return format;
        }
        return QAudioFormat();
    };

    QAudioFormat format = supported(plan.channels);
    if (!format.isValid() && plan.channels > 2) {
        report(QStringLiteral("Audio output device does not have %1 channels: %2")
                   .arg(plan.channels)
                   .arg(device.description));
        plan.channels = 2;
        // Keeps the feeds that lie wholly on the two channels left: mono at 0 or 1, stereo at 0
        // only. A stereo feed at 1 would need channel 2 and goes.
        plan.outputs.removeIf([](const audio::DeviceMapping& feed) {
            return feed.mono ? (feed.channel < 0 || feed.channel > 1) : feed.channel != 0;
        });
        format = supported(2);
    }
    if (!format.isValid()) {
        report(QStringLiteral("Audio output device does not take 48 kHz: %1").arg(device.description));
        return;
    }

    auto output = std::make_unique<DeviceOutput>();
    output->plan = std::move(plan);
    output->description = device.description;
    output->format = format;
    // The buffer size is given in bytes: 80 ms of stereo float are 48000 * 0.08 * 8 = 30720 bytes.
    output->sink = devices_->open(device, format, format.bytesForDuration(kBufferUs));
    // The output is kept even when its sink is null: it still gets a status record, with a buffer
    // of 0 ms, and writeDevices passes over it.
    outputs_.push_back(std::move(output));
}

void AudioWorker::writeDevices(const std::array<const float*, audio::kMixerOutputs>& outputs, int frames,
                               AudioEngineStatus& status)
{
    for (std::size_t i = 0; i < outputs_.size(); ++i) {
        DeviceOutput& output = *outputs_[i];
        if (!output.sink || !output.sink->started())
            continue;
        const int channels = output.plan.channels;
        const std::size_t samples = std::size_t(frames) * std::size_t(channels);
        // The block buffers belong to the output and keep their capacity, so they allocate only
        // when a block is larger than those before.
        output.block.resize(samples);
        audio::interleaveDeviceBlock(output.plan, outputs, frames, output.block.data());

        // Bytes of the block in the device's format: 240 stereo frames need 1920 bytes as float
        // and 960 as 16-bit samples.
        const qint64 need = qint64(frames) * output.format.bytesPerSample() * output.format.channelCount();
        // Record i belongs to output i, as publishStatus appends them in this order; the bounds
        // test covers a status with fewer records.
        AudioDeviceStatus* record = qsizetype(i) < status.devices.size() ? &status.devices[qsizetype(i)] : nullptr;
        if (output.sink->bytesFree() < need) {
            if (record)
                record->droppedFrames += frames;
            // The engine-wide counters follow only outputs that carry the master; a drop on
            // another device shows in its own record alone.
            if (output.carriesMaster)
                status.droppedFrames += frames;
            continue;
        }
        if (output.format.sampleFormat() == QAudioFormat::Float) {
            output.sink->write(reinterpret_cast<const char*>(output.block.data()), need);
        } else {
            output.int16Block.resize(samples);
            for (std::size_t s = 0; s < samples; ++s)
                output.int16Block[s] = toInt16(output.block[s]);
            output.sink->write(reinterpret_cast<const char*>(output.int16Block.data()), need);
        }
        if (record)
            record->writtenFrames += frames;
        if (output.carriesMaster)
            status.writtenFrames += frames;
    }
}

// The timer stops before the sinks are closed, so no further tick is started for them. timer_ is
// null if start never ran. The published status is left as it was.
void AudioWorker::stop()
{
    if (timer_)
        timer_->stop();
    outputs_.clear();
}

// Rebuilds the device part of the status and sets carriesMaster, which writeDevices reads. Device
// records start again with zero counters, while the engine-wide frame counters are not touched. It
// takes the status lock itself, so it must not be called from writeDevices, whose caller already
// holds that lock.
void AudioWorker::publishStatus()
{
    std::lock_guard lock(engine_.statusLock_);
    AudioEngineStatus& status = engine_.status_;
    status.device.clear();
    status.format.clear();
    status.bufferMs = 0;
    status.devices.clear();
    for (const auto& output : outputs_) {
        output->carriesMaster = false;
        QStringList names;
        for (const audio::DeviceMapping& feed : std::as_const(output->plan.outputs)) {
            names.append(feedName(feed.output));
            if (feed.output == 0)
                output->carriesMaster = true;
        }
        const QAudioFormat& format = output->format;
        const QString formatText
            = QStringLiteral("%1 Hz %2 %3 ch")
                  .arg(format.sampleRate())
                  .arg(format.sampleFormat() == QAudioFormat::Float ? QStringLiteral("Float") : QStringLiteral("Int16"))
                  .arg(format.channelCount());
        // Computed from the size the sink reports, which may differ from the one asked for; the
        // duration is in microseconds, hence the division.
        const int bufferMs = output->sink ? int(format.durationForBytes(int(output->sink->bufferSize())) / 1000) : 0;
        // When several outputs carry the master, the last one gives the engine-wide device, format
        // and buffer.
        if (output->carriesMaster) {
            status.device = output->description;
            status.format = formatText;
            status.bufferMs = bufferMs;
        }
        status.devices.append(
            AudioDeviceStatus{names.join(QStringLiteral(" + ")), output->description, formatText, 0, 0, bufferMs});
    }
}

// A text equal to the last one logged is not logged again, but the signal is emitted every time.
void AudioWorker::report(const QString& text)
{
    if (text != lastLogged_) {
        qWarning("%s", qPrintable(text));
        lastLogged_ = text;
    }
    emit engine_.outputMessage(text);
}

} // namespace tolv::media

#include "moc_audioworker.cpp"
