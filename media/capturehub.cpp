#include "media/capturehub.h"

#include "media/devices.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QCoreApplication>
#include <QIODevice>
#include <QThread>

#include <algorithm>
#include <vector>

namespace tolv::media {

namespace {

constexpr int kEngineRate = 48000;
constexpr int kMaxChannels = 32;
constexpr qint64 kBufferUs = 100000; // the device buffer: 100 ms

QString cannotOpenText()
{
    return AudioCaptureHub::tr("오디오 장치를 열 수 없습니다");
}

// A device's real channel count: Qt's PulseAudio backend answers 32 as every
// device's maximum, the preferred format tells the truth.
int deviceChannelCount(const QAudioDevice& device)
{
    return device.preferredFormat().channelCount();
}

QAudioFormat makeFormat(QAudioFormat::SampleFormat sampleFormat, int channels, int rate)
{
    QAudioFormat format;
    format.setSampleFormat(sampleFormat);
    format.setChannelCount(channels);
    format.setSampleRate(rate);
    return format;
}

// The format a device is opened with: the device's channels (a mono device
// is asked for two first, at most 32) as Float, Int16 or Int32 at 48 kHz,
// then its preferred format with those channels, then stereo Float, then the
// preferred format as it is. The first the device takes wins.
QAudioFormat captureFormat(const QAudioDevice& device)
{
    const QAudioFormat preferred = device.preferredFormat();
    const int n = std::clamp(deviceChannelCount(device), 2, kMaxChannels);
    QAudioFormat preferredN = preferred;
    preferredN.setChannelConfig(QAudioFormat::ChannelConfigUnknown);
    preferredN.setChannelCount(n);
    const QAudioFormat candidates[] = {
        makeFormat(QAudioFormat::Float, n, kEngineRate), makeFormat(QAudioFormat::Int16, n, kEngineRate),
        makeFormat(QAudioFormat::Int32, n, kEngineRate), preferredN,
        makeFormat(QAudioFormat::Float, 2, kEngineRate), preferred,
    };
    for (const QAudioFormat& format : candidates) {
        if (format.sampleRate() >= 1 && format.channelCount() >= 1 && format.sampleFormat() != QAudioFormat::Unknown
            && device.isFormatSupported(format))
            return format;
    }
    return preferred;
}

// Lives on a device's capture thread: the QAudioSource and what it reads.
class DeviceWorker : public QObject {
public:
    DeviceWorker(const QAudioDevice& device, ChannelFanout* fanout)
        : device_(device)
        , fanout_(fanout)
    {
    }
    ~DeviceWorker() override
    {
        if (source_)
            source_->stop();
    }

    QString open()
    {
        const QAudioFormat format = captureFormat(device_);
        fanout_->setFormat(format);
        source_ = new QAudioSource(device_, format, this);
        source_->setBufferSize(format.bytesForDuration(kBufferUs));
        io_ = source_->start();
        if (!io_ || source_->error() != QAudio::NoError) {
            delete source_;
            source_ = nullptr;
            io_ = nullptr;
            return cannotOpenText();
        }
        connect(io_, &QIODevice::readyRead, this, &DeviceWorker::read);
        return QString();
    }

private:
    // Everything the device holds now. The device Qt hands out in pull mode
    // tells nothing of what it holds (PulseAudio's answers 0), so it is read
    // in pieces of the device buffer until it gives no more.
    void read()
    {
        const qint64 piece = std::max<qint64>(source_->bufferSize(), 4096);
        if (qint64(buffer_.size()) < piece)
            buffer_.resize(std::size_t(piece));
        for (;;) {
            const qint64 got = io_->read(buffer_.data(), piece);
            if (got <= 0)
                break;
            fanout_->push(buffer_.data(), got);
        }
    }

    QAudioDevice device_;
    ChannelFanout* fanout_;
    QAudioSource* source_ = nullptr; // child
    QIODevice* io_ = nullptr; // the source's
    std::vector<char> buffer_; // grows to the largest read, kept
};

// A device opened through Qt Multimedia on a capture thread of its own.
class DeviceBackend final : public AudioCaptureHub::Backend {
public:
    explicit DeviceBackend(const QAudioDevice& device)
        : device_(device)
    {
    }
    ~DeviceBackend() override
    {
        if (worker_) {
            QMetaObject::invokeMethod(
                worker_, [worker = worker_] { delete worker; }, Qt::BlockingQueuedConnection);
            worker_ = nullptr;
        }
        thread_.quit();
        thread_.wait();
    }

    QString open(ChannelFanout* fanout) override
    {
        if (device_.isNull())
            return AudioCaptureHub::deviceNotFoundText();
        thread_.setObjectName(QStringLiteral("ZEVO audio capture"));
        worker_ = new DeviceWorker(device_, fanout);
        worker_->moveToThread(&thread_);
        thread_.start(QThread::TimeCriticalPriority);
        QString reason;
        QMetaObject::invokeMethod(
            worker_, [this, &reason] { reason = worker_->open(); }, Qt::BlockingQueuedConnection);
        return reason;
    }

private:
    QAudioDevice device_;
    QThread thread_;
    DeviceWorker* worker_ = nullptr; // lives on thread_, deleted there
};

// What a pick needs of a device: first + 1 channels, or first + 2 for a pair.
bool pickFits(DeviceChannels channels, int deviceChannels)
{
    return deviceChannels >= channels.first + (channels.mono ? 1 : 2);
}

} // namespace

AudioCaptureHub::Lease::Lease(std::shared_ptr<Shared> shared, int tap, DeviceChannels channels)
    : shared_(std::move(shared))
    , tap_(tap)
    , channels_(channels)
{
}

AudioCaptureHub::Lease::~Lease()
{
    shared_->fanout.removeTap(tap_);
}

QString AudioCaptureHub::Lease::setChannels(DeviceChannels channels)
{
    channels_ = channels;
    shared_->fanout.setTapChannels(tap_, channels);
    const int count = shared_->fanout.channels();
    return pickFits(channels, count) ? QString() : missingChannelsText(channels, count);
}

int AudioCaptureHub::Lease::deviceChannels() const
{
    return shared_->fanout.channels();
}

QString AudioCaptureHub::Lease::deviceId() const
{
    return shared_->deviceId;
}

AudioCaptureHub* AudioCaptureHub::instance()
{
    static AudioCaptureHub hub;
    return &hub;
}

void AudioCaptureHub::setBackendFactory(BackendFactory factory)
{
    backendFactory_ = std::move(factory);
}

std::shared_ptr<AudioCaptureHub::Lease> AudioCaptureHub::acquire(const QString& deviceId,
                                                                 std::shared_ptr<audio::AudioRing> ring,
                                                                 DeviceChannels channels, QString* message)
{
    std::shared_ptr<Shared> shared = shared_.value(deviceId).lock();
    if (!shared) {
        shared = std::make_shared<Shared>();
        shared->deviceId = deviceId;
        shared->backend
            = backendFactory_ ? backendFactory_(deviceId) : std::make_unique<DeviceBackend>(findAudioInput(deviceId));
        ++openCounts_[deviceId];
        const QString reason = shared->backend ? shared->backend->open(&shared->fanout) : cannotOpenText();
        if (!reason.isEmpty()) {
            if (message)
                *message = reason;
            return {};
        }
        shared_.insert(deviceId, shared);
    }
    const int tap = shared->fanout.addTap(std::move(ring), channels);
    auto lease = std::make_shared<Lease>(shared, tap, channels);
    shared->fanout.setTapChannels(tap, channels);
    const int count = shared->fanout.channels();
    if (message)
        *message = pickFits(channels, count) ? QString() : missingChannelsText(channels, count);
    return lease;
}

QString AudioCaptureHub::deviceNotFoundText()
{
    return tr("오디오 장치를 찾을 수 없습니다");
}

QString AudioCaptureHub::missingChannelsText(DeviceChannels channels, int deviceChannels)
{
    return tr("이 장치에는 채널 %1이(가) 없습니다 (%2채널 장치). 그 채널은 소리가 나지 않습니다.")
        .arg(channels.text())
        .arg(deviceChannels);
}

int AudioCaptureHub::openDevices() const
{
    int open = 0;
    for (const std::weak_ptr<Shared>& shared : shared_) {
        if (!shared.expired())
            ++open;
    }
    return open;
}

int captureDeviceChannels(const QString& deviceId)
{
    const QAudioDevice device = findAudioInput(deviceId);
    if (device.isNull())
        return 0;
    return std::clamp(deviceChannelCount(device), 1, kMaxChannels);
}

} // namespace tolv::media

#include "moc_capturehub.cpp"
