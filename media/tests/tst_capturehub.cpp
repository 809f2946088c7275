// The capture hub and its fan-out on a fake device: leases share one open
// device, each ring gets its own pick, the last release closes the device;
// missing channels play silence with the operator's text; a 44.1 kHz device
// comes out at 48 kHz without a gap at block edges; samples of every format
// are read by the same rules.
#include "audio/audioring.h"
#include "audio/devices/channelfanout.h"
#include "media/capturehub.h"

#include <QTest>

#include <cmath>
#include <cstring>
#include <vector>

using namespace tolv;
using namespace tolv::media;

namespace {

// A device that delivers what the test pushes, in the format it was made with.
struct FakeDevice {
    QAudioFormat format;
    QString failure; // open answers this
    ChannelFanout* fanout = nullptr; // while open
    int opens = 0;
    int closes = 0;
};

class FakeBackend final : public AudioCaptureHub::Backend {
public:
    explicit FakeBackend(FakeDevice* device)
        : device_(device)
    {
    }
    ~FakeBackend() override
    {
        if (device_->fanout) {
            device_->fanout = nullptr;
            ++device_->closes;
        }
    }
    QString open(ChannelFanout* fanout) override
    {
        ++device_->opens;
        if (!device_->failure.isEmpty())
            return device_->failure;
        fanout->setFormat(device_->format);
        device_->fanout = fanout;
        return QString();
    }

private:
    FakeDevice* device_;
};

QAudioFormat format(QAudioFormat::SampleFormat sampleFormat, int channels, int rate)
{
    QAudioFormat f;
    f.setSampleFormat(sampleFormat);
    f.setChannelCount(channels);
    f.setSampleRate(rate);
    return f;
}

std::shared_ptr<audio::AudioRing> ring()
{
    return std::make_shared<audio::AudioRing>(48000, 0, 48000);
}

// Every buffered frame of a ring, interleaved stereo, taken out in place
// (a read would wait for the ring's start level).
std::vector<float> drain(audio::AudioRing& r)
{
    const int frames = r.bufferedFrames();
    std::lock_guard lock(r.mutex());
    std::vector<float> out;
    for (int f = 0; f < frames; ++f) {
        out.push_back(r.sampleAt(f, 0));
        out.push_back(r.sampleAt(f, 1));
    }
    r.discardLocked(frames);
    return out;
}

// Frames of a Float device whose channel c carries (c + 1) / 10.
std::vector<float> levels(int channels, int frames)
{
    std::vector<float> block(std::size_t(channels) * frames);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            block[std::size_t(f) * channels + c] = float(c + 1) / 10.0f;
    return block;
}

void push(ChannelFanout* fanout, const std::vector<float>& block)
{
    fanout->push(reinterpret_cast<const char*>(block.data()), qint64(block.size() * sizeof(float)));
}

DeviceChannels pick(int first, bool mono = false)
{
    return DeviceChannels{first, mono};
}

} // namespace

class CaptureHubTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void leasesShareOneOpenDevice();
    void picksBeyondTheDeviceAreSilent_data();
    void picksBeyondTheDeviceAreSilent();
    void aFailedOpenLeavesNothingOpen();
    void anUnknownDeviceIsNotFound();
    void aDeviceAt44100GivesContinuous48k();
    void aDeviceAt48000PassesThrough();
    void samplesOfEveryFormat_data();
    void samplesOfEveryFormat();

private:
    AudioCaptureHub* hub_ = nullptr;
    FakeDevice device_;
};

void CaptureHubTest::init()
{
    // A hub of the test's own, so open counts start at 0.
    hub_ = new AudioCaptureHub;
    device_ = FakeDevice();
    device_.format = format(QAudioFormat::Float, 4, 48000);
    hub_->setBackendFactory([this](const QString&) { return std::make_unique<FakeBackend>(&device_); });
}

void CaptureHubTest::cleanup()
{
    delete hub_;
    hub_ = nullptr;
}

void CaptureHubTest::leasesShareOneOpenDevice()
{
    const QString id = QStringLiteral("interface");
    auto first = ring();
    auto second = ring();
    QString message = QStringLiteral("stale");
    std::shared_ptr<AudioCaptureHub::Lease> a = hub_->acquire(id, first, pick(0), &message);
    QVERIFY(a);
    QVERIFY(message.isEmpty());
    std::shared_ptr<AudioCaptureHub::Lease> b = hub_->acquire(id, second, pick(2), &message);
    QVERIFY(b);
    QVERIFY(message.isEmpty());
    QCOMPARE(hub_->openCount(id), 1);
    QCOMPARE(hub_->openDevices(), 1);
    QCOMPARE(a->deviceChannels(), 4);
    QCOMPARE(b->deviceId(), id);

    // Each ring gets its own pair: 1+2 and 3+4.
    push(device_.fanout, levels(4, 480));
    std::vector<float> got = drain(*first);
    QCOMPARE(got.size(), std::size_t(960));
    QCOMPARE(got.at(0), 0.1f);
    QCOMPARE(got.at(1), 0.2f);
    got = drain(*second);
    QCOMPARE(got.size(), std::size_t(960));
    QCOMPARE(got.at(958), 0.3f);
    QCOMPARE(got.at(959), 0.4f);

    // Releasing one keeps the other running.
    a.reset();
    QCOMPARE(hub_->openDevices(), 1);
    QCOMPARE(device_.closes, 0);
    push(device_.fanout, levels(4, 480));
    QCOMPARE(first->bufferedFrames(), 0);
    QCOMPARE(second->bufferedFrames(), 480);

    // Releasing both closes the device; a new lease opens it again.
    b.reset();
    QCOMPARE(device_.closes, 1);
    QCOMPARE(hub_->openDevices(), 0);
    QVERIFY(hub_->acquire(id, ring(), pick(0), nullptr));
    QCOMPARE(hub_->openCount(id), 2);
    QCOMPARE(device_.opens, 2);
}

void CaptureHubTest::picksBeyondTheDeviceAreSilent_data()
{
    QTest::addColumn<DeviceChannels>("channels");
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("right");
    QTest::addColumn<QString>("message");
    const QString missing
        = QStringLiteral("이 장치에는 채널 %1이(가) 없습니다 (2채널 장치). 그 채널은 소리가 나지 않습니다.");
    QTest::newRow("3+4") << pick(2) << 0.0f << 0.0f << missing.arg(QStringLiteral("3+4"));
    QTest::newRow("2+3") << pick(1) << 0.2f << 0.0f << missing.arg(QStringLiteral("2+3"));
    QTest::newRow("mono 2") << pick(1, true) << 0.2f << 0.2f << QString();
    QTest::newRow("mono 3") << pick(2, true) << 0.0f << 0.0f << missing.arg(QStringLiteral("3"));
}

void CaptureHubTest::picksBeyondTheDeviceAreSilent()
{
    QFETCH(DeviceChannels, channels);
    QFETCH(float, left);
    QFETCH(float, right);
    QFETCH(QString, message);
    device_.format = format(QAudioFormat::Float, 2, 48000);
    auto r = ring();
    QString got;
    std::shared_ptr<AudioCaptureHub::Lease> lease = hub_->acquire(QStringLiteral("stereo"), r, channels, &got);
    QVERIFY(lease);
    QCOMPARE(got, message);
    push(device_.fanout, levels(2, 100));
    const std::vector<float> frames = drain(*r);
    QCOMPARE(frames.size(), std::size_t(200));
    QCOMPARE(frames.at(198), left);
    QCOMPARE(frames.at(199), right);

    // A pick that fits answers no text; one that does not, the text again.
    QCOMPARE(lease->setChannels(pick(0)), QString());
    QCOMPARE(lease->channels(), pick(0));
    QCOMPARE(lease->setChannels(channels), message);
}

void CaptureHubTest::aFailedOpenLeavesNothingOpen()
{
    device_.failure = QStringLiteral("오디오 장치를 열 수 없습니다");
    QString message;
    QVERIFY(!hub_->acquire(QStringLiteral("broken"), ring(), pick(0), &message));
    QCOMPARE(message, device_.failure);
    QCOMPARE(hub_->openCount(QStringLiteral("broken")), 1);
    QCOMPARE(hub_->openDevices(), 0);
}

void CaptureHubTest::anUnknownDeviceIsNotFound()
{
    AudioCaptureHub hub; // no factory: the system's devices
    QString message;
    QVERIFY(!hub.acquire(QStringLiteral("No Such Interface 9"), ring(), pick(0), &message));
    QCOMPARE(message, QStringLiteral("오디오 장치를 찾을 수 없습니다"));
    QCOMPARE(hub.openDevices(), 0);
    QCOMPARE(captureDeviceChannels(QStringLiteral("No Such Interface 9")), 0);
}

void CaptureHubTest::aDeviceAt44100GivesContinuous48k()
{
    // A ramp on channel 1 (frame n of the device is n / 44100) in blocks of
    // uneven sizes: one second of device time.
    device_.format = format(QAudioFormat::Float, 1, 44100);
    auto r = std::make_shared<audio::AudioRing>(96000, 0, 96000);
    const auto lease = hub_->acquire(QStringLiteral("slow"), r, pick(0, true), nullptr);
    QVERIFY(lease);
    int sent = 0;
    const int sizes[] = {441, 100, 1, 1000, 37};
    std::vector<float> output;
    for (int i = 0; sent < 44100; ++i) {
        const int size = std::min(sizes[i % 5], 44100 - sent);
        std::vector<float> block(static_cast<std::size_t>(size));
        for (int f = 0; f < size; ++f)
            block[std::size_t(f)] = float(sent + f) / 44100.0f;
        sent += size;
        const int before = r->bufferedFrames();
        push(device_.fanout, block);
        // Each block gives its share of 48 kHz frames, to within one frame.
        const double share = double(size) * 48000.0 / 44100.0;
        QVERIFY2(std::abs(double(r->bufferedFrames() - before) - share) <= 1.0 + 1e-9,
                 qPrintable(QStringLiteral("block %1: %2 frames").arg(i).arg(r->bufferedFrames() - before)));
        const std::vector<float> got = drain(*r);
        output.insert(output.end(), got.begin(), got.end());
    }
    const std::size_t frames = output.size() / 2;
    QVERIFY2(std::abs(double(frames) - 48000.0) <= 1.0, qPrintable(QString::number(frames)));
    // Every output frame lies one 48 kHz step after the last: no gap and no
    // repeated frame at the block edges.
    const double step = 1.0 / 48000.0;
    for (std::size_t f = 1; f < frames; ++f) {
        const double delta = double(output[2 * f]) - double(output[2 * f - 2]);
        QVERIFY2(std::abs(delta - step) < 1e-6, qPrintable(QStringLiteral("frame %1: %2").arg(f).arg(delta)));
        QCOMPARE(output[2 * f + 1], output[2 * f]);
    }
}

void CaptureHubTest::aDeviceAt48000PassesThrough()
{
    device_.format = format(QAudioFormat::Float, 2, 48000);
    auto r = ring();
    const auto lease = hub_->acquire(QStringLiteral("straight"), r, pick(0), nullptr);
    QVERIFY(lease);
    std::vector<float> block(2 * 300);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = float(i) / 1000.0f;
    push(device_.fanout, block);
    push(device_.fanout, block);
    const std::vector<float> got = drain(*r);
    QCOMPARE(got.size(), 2 * block.size());
    QVERIFY(std::equal(block.begin(), block.end(), got.begin()));
    QVERIFY(std::equal(block.begin(), block.end(), got.begin() + std::ptrdiff_t(block.size())));
}

void CaptureHubTest::samplesOfEveryFormat_data()
{
    QTest::addColumn<int>("sampleFormat");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<float>("value");
    const auto raw = [](auto v) { return QByteArray(reinterpret_cast<const char*>(&v), sizeof v); };
    QTest::newRow("UInt8") << int(QAudioFormat::UInt8) << QByteArray(1, char(192)) << 0.5f;
    QTest::newRow("Int16") << int(QAudioFormat::Int16) << raw(qint16(-16384)) << -0.5f;
    QTest::newRow("Int32") << int(QAudioFormat::Int32) << raw(qint32(1 << 30)) << 0.5f;
    QTest::newRow("Float") << int(QAudioFormat::Float) << raw(0.25f) << 0.25f;
}

void CaptureHubTest::samplesOfEveryFormat()
{
    QFETCH(int, sampleFormat);
    QFETCH(QByteArray, bytes);
    QFETCH(float, value);
    device_.format = format(QAudioFormat::SampleFormat(sampleFormat), 1, 48000);
    auto r = ring();
    const auto lease = hub_->acquire(QStringLiteral("formats"), r, pick(0, true), nullptr);
    QVERIFY(lease);
    QCOMPARE(device_.fanout->sample(bytes.constData()), value);
    // Two frames in a row, and a partial frame that is dropped.
    const QByteArray block = bytes + bytes + bytes.left(bytes.size() - 1);
    device_.fanout->push(block.constData(), block.size());
    const std::vector<float> got = drain(*r);
    QCOMPARE(got, (std::vector<float>{value, value, value, value}));
}

QTEST_GUILESS_MAIN(CaptureHubTest)
#include "tst_capturehub.moc"
