// The audio engine on test devices and a block clock moved by hand: how many
// blocks a tick mixes and at which sample positions, catching up and resets,
// the four kinds of tap, the worker opening devices by the routing (unknown
// devices, fewer channels, no 48 kHz, Int16, overlapping feeds), whole
// blocks dropped for lack of room, and the status.
//
// The engine's own 5 ms timer runs too; with the clock standing still its
// ticks mix nothing, so the blocks of a step are all mixed once the test's
// own tick on the audio thread has returned.
#include "audio/audioengine.h"
#include "audio/audioworker.h"
#include "audio/tests/fakeoutputs.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

using namespace tolv;
using namespace tolv::media;
using tolv::test::FakeOutputs;
using tolv::test::feedSource;
using tolv::test::ManualBlockClock;

namespace {

constexpr int kBlock = 480;
constexpr qint64 kFloatStereoBlockBytes = kBlock * 2 * 4;

// What one tap received; the callbacks run on the audio thread.
struct Received {
    mutable std::mutex mutex;
    QList<qint64> positions;
    int channels = 0;
    std::vector<float> first; // the first block's data
    // Copies of mixer outputs taken in the first call, for layout checks.
    std::array<std::vector<float>, audio::kMixerOutputs> outputsSeen;
    bool expectedData = true; // every block was the expected buffer

    qsizetype count() const
    {
        std::lock_guard lock(mutex);
        return positions.size();
    }
    QList<qint64> all() const
    {
        std::lock_guard lock(mutex);
        return positions;
    }
};

// An engine on test devices and a hand-moved clock, started on demand.
struct Rig {
    std::shared_ptr<FakeOutputs> devices = std::make_shared<FakeOutputs>();
    ManualBlockClock clock;
    std::unique_ptr<AudioEngine> engine;
    std::unique_ptr<tolv::test::AudioThreadDriver> driver;

    Rig() { engine = std::make_unique<AudioEngine>(devices, clock.function()); }
    ~Rig()
    {
        engine->stop();
        driver.reset();
    }

    void start(const QString& device = QString())
    {
        engine->start(device);
        driver = std::make_unique<tolv::test::AudioThreadDriver>(*engine);
        settle();
    }
    // Runs everything queued to the audio thread so far.
    void settle() { driver->settle(); }
    // One tick of the block clock on the audio thread once `frames` are due.
    void tickAt(qint64 frames)
    {
        clock.setFrames(frames);
        AudioEngine* e = engine.get();
        driver->run([e] { e->process(); });
    }
    void route(const audio::OutputRouting& routing)
    {
        engine->setOutputRouting(routing);
        settle();
    }
    // Records positions; `expected` (audio thread) names the buffer each block must be.
    AudioEngine::BlockCallback recorder(Received& into, std::function<const float*()> expected = {})
    {
        return [&into, expected](const float* data, int frames, qint64 pos) {
            std::lock_guard lock(into.mutex);
            into.positions.append(pos);
            if (frames != kBlock || (expected && expected() != data))
                into.expectedData = false;
            if (into.first.empty())
                into.first.assign(data, data + 2 * frames);
        };
    }
};

audio::OutputRouting masterOn(const QString& device, const QString& channels = QStringLiteral("1 + 2"))
{
    audio::OutputRouting routing;
    routing[0] = {device, channels};
    return routing;
}

} // namespace

class AudioEngineTest : public QObject {
    Q_OBJECT

private slots:
    void blockClock();
    void tapsAndOutputs();
    void layoutTap();
    void inputAndMixMinusTaps();
    void removingTaps();
    void outputsDisabled();
    void startDevice_data();
    void startDevice();
    void routingOpensDevices();
    void fewerChannels();
    void no48k();
    void wholeBlocksDropped();
    void int16Device();
    void int16Samples_data();
    void int16Samples();
    void stopClosesSinks();
};

void AudioEngineTest::blockClock()
{
    Rig rig;
    rig.engine->outputsDisabled = true;
    Received taps;
    rig.engine->addTap(rig.recorder(taps), 0);
    rig.start();

    rig.tickAt(240); // 5 ms: less than one block is due
    QCOMPARE(taps.count(), qsizetype(0));
    rig.tickAt(kBlock); // 10 ms
    QCOMPARE(taps.all(), QList<qint64>{0});
    QCOMPARE(rig.engine->currentSample(), qint64(kBlock));

    // Exactly one second behind: every due block is mixed, no reset.
    rig.tickAt(kBlock + 48000);
    QList<qint64> expected{0};
    for (qint64 pos = kBlock; pos < kBlock + 48000; pos += kBlock)
        expected.append(pos);
    QCOMPARE(taps.all(), expected);
    QCOMPARE(rig.engine->status().resets, qint64(0));

    // One frame more than a second: the backlog goes, one block is mixed at due - 480.
    const qint64 due = kBlock + 48000 + 48001;
    rig.tickAt(due);
    QCOMPARE(taps.count(), expected.size() + 1);
    QCOMPARE(taps.all().last(), due - kBlock);
    QCOMPARE(rig.engine->status().resets, qint64(1));
    QCOMPARE(rig.engine->status().mixedFrames, qint64(expected.size() + 1) * kBlock);
    // The next block follows on from there.
    rig.tickAt(due + kBlock);
    QCOMPARE(taps.all().last(), due);
}

void AudioEngineTest::tapsAndOutputs()
{
    Rig rig;
    rig.engine->outputsDisabled = true;
    audio::AudioMixer* mixer = &rig.engine->mixer();
    Received high;
    Received low;
    Received bus;
    const int first = rig.engine->addTap(rig.recorder(high, [mixer] { return mixer->output(8); }), 12);
    const int second = rig.engine->addTap(rig.recorder(low, [mixer] { return mixer->output(0); }), -3);
    const int third = rig.engine->addTap(rig.recorder(bus, [mixer] { return mixer->output(3); }), 3);
    QCOMPARE(first, 1);
    QCOMPARE(second, 2);
    QCOMPARE(third, 3);
    // Not a mix-minus tap: its output stays.
    rig.engine->setMixMinusOutput(third, 5);
    rig.start();
    rig.tickAt(2 * kBlock);
    QCOMPARE(high.count(), qsizetype(2));
    QVERIFY(high.expectedData);
    QVERIFY(low.expectedData);
    QVERIFY(bus.expectedData);
    QCOMPARE(bus.all(), (QList<qint64>{0, kBlock}));
}

void AudioEngineTest::layoutTap()
{
    Rig rig;
    rig.engine->outputsDisabled = true;
    feedSource(rig.engine->mixer());
    Received layout;
    rig.engine->addLayoutTap({1, 2, 0}, [&layout, &rig](const float* data, int channels, int frames, qint64 pos) {
        std::lock_guard lock(layout.mutex);
        layout.positions.append(pos);
        layout.channels = channels;
        if (layout.first.empty()) {
            layout.first.assign(data, data + channels * frames);
            for (int k = 0; k < 3; ++k) {
                const float* out = rig.engine->mixer().output(k);
                layout.outputsSeen[std::size_t(k)].assign(out, out + 2 * frames);
            }
        }
    });
    Received empty;
    rig.engine->addLayoutTap({}, [&empty](const float*, int, int, qint64 pos) {
        std::lock_guard lock(empty.mutex);
        empty.positions.append(pos);
    });
    rig.start();
    rig.tickAt(kBlock);

    QCOMPARE(layout.count(), qsizetype(1));
    QCOMPARE(layout.channels, 6);
    QCOMPARE(empty.count(), qsizetype(0));
    // Frame i: bus A left, right, bus B left, right, master left, right.
    const std::array<int, 3> order{1, 2, 0};
    for (int i = 0; i < kBlock; ++i) {
        for (int j = 0; j < 3; ++j) {
            const auto& out = layout.outputsSeen[std::size_t(order[std::size_t(j)])];
            QCOMPARE(layout.first[std::size_t((i * 3 + j) * 2)], out[std::size_t(2 * i)]);
            QCOMPARE(layout.first[std::size_t((i * 3 + j) * 2 + 1)], out[std::size_t(2 * i + 1)]);
        }
    }
    // The three pairs carry different sound, so the order is seen.
    const std::size_t last = std::size_t((kBlock - 1) * 6);
    QVERIFY(layout.first[last] != 0.0f);
    QVERIFY(layout.first[last] != layout.first[last + 2]);
    QVERIFY(layout.first[last + 2] != layout.first[last + 4]);
}

void AudioEngineTest::inputAndMixMinusTaps()
{
    Rig rig;
    rig.engine->outputsDisabled = true;
    const QUuid key = feedSource(rig.engine->mixer());
    audio::AudioMixer* mixer = &rig.engine->mixer();

    Received captured;
    Received silent;
    Received minus;
    rig.engine->addInputTap(key, rig.recorder(captured), audio::InputTapPoint::PostFader);
    // An input the mixer does not have: silence, not nothing.
    rig.engine->addInputTap(QUuid::createUuid(), rig.recorder(silent), audio::InputTapPoint::PreFader);
    int minusId = 0;
    minusId = rig.engine->addMixMinusTap(
        key, 0, rig.recorder(minus, [mixer, &minusId] { return mixer->mixMinusOutput(minusId); }));
    QCOMPARE(minusId, 3);
    rig.start();
    rig.tickAt(kBlock);

    QCOMPARE(captured.count(), qsizetype(1));
    QCOMPARE(captured.first[2 * (kBlock - 1)], 0.5f);
    QCOMPARE(captured.first[2 * (kBlock - 1) + 1], -0.25f);
    QCOMPARE(silent.count(), qsizetype(1));
    QVERIFY(std::all_of(silent.first.begin(), silent.first.end(), [](float v) { return v == 0.0f; }));
    QCOMPARE(minus.count(), qsizetype(1));
    QVERIFY(minus.expectedData);
    // The master without its only input is silent.
    QVERIFY(std::abs(minus.first[2 * (kBlock - 1)]) < 1e-6f);

    // Following bus A still leaves the input out.
    rig.engine->setMixMinusOutput(minusId, 1);
    rig.tickAt(2 * kBlock);
    QCOMPARE(minus.count(), qsizetype(2));
    QVERIFY(minus.expectedData);
}

void AudioEngineTest::removingTaps()
{
    Rig rig;
    rig.engine->outputsDisabled = true;
    Received kept;
    Received removed;
    rig.engine->addTap(rig.recorder(kept), 0);
    const int gone = rig.engine->addTap(rig.recorder(removed), 0);
    rig.start();
    rig.tickAt(kBlock);
    rig.engine->removeTap(gone);
    rig.engine->removeTap(gone);
    rig.engine->removeTap(999);
    rig.tickAt(3 * kBlock);
    QCOMPARE(kept.count(), qsizetype(3));
    QCOMPARE(removed.count(), qsizetype(1));
    // Ids are never issued twice.
    Received later;
    QCOMPARE(rig.engine->addTap(rig.recorder(later), 0), 3);
}

void AudioEngineTest::outputsDisabled()
{
    Rig rig;
    rig.devices->addDevice("dev-a", QStringLiteral("Desk A"));
    rig.engine->outputsDisabled = true;
    QSignalSpy messages(rig.engine.get(), &AudioEngine::outputMessage);
    Received taps;
    rig.engine->addTap(rig.recorder(taps), 0);
    rig.start();
    rig.route(masterOn(QStringLiteral("Nowhere")));
    rig.tickAt(4 * kBlock);

    const AudioEngineStatus status = rig.engine->status();
    QVERIFY(status.running);
    QVERIFY(status.devices.isEmpty());
    QCOMPARE(status.mixedFrames, qint64(4 * kBlock));
    QCOMPARE(taps.count(), qsizetype(4));
    QVERIFY(rig.devices->opened().isEmpty());
    QCOMPARE(messages.size(), 0);
}

void AudioEngineTest::startDevice_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QByteArray>("opened"); // empty: nothing
    QTest::newRow("empty: the default device") << QString() << QByteArray("dev-b");
    QTest::newRow("default") << QStringLiteral("Default") << QByteArray("dev-b");
    QTest::newRow("by id") << QStringLiteral(" dev-a ") << QByteArray("dev-a");
    QTest::newRow("by description, any case") << QStringLiteral("desk a") << QByteArray("dev-a");
    QTest::newRow("none") << QStringLiteral("none") << QByteArray();
    QTest::newRow("NONE") << QStringLiteral("NONE") << QByteArray();
    QTest::newRow("None") << QStringLiteral("None") << QByteArray();
}

void AudioEngineTest::startDevice()
{
    QFETCH(QString, device);
    QFETCH(QByteArray, opened);
    Rig rig;
    rig.devices->addDevice("dev-a", QStringLiteral("Desk A"));
    rig.devices->addDevice("dev-b", QStringLiteral("Desk B"));
    rig.devices->setDefault("dev-b");
    QSignalSpy messages(rig.engine.get(), &AudioEngine::outputMessage);
    rig.start(device);
    QCOMPARE(messages.size(), 0);

    const QList<FakeOutputs::Opened> sinks = rig.devices->opened();
    const AudioEngineStatus status = rig.engine->status();
    if (opened.isEmpty()) {
        QVERIFY(sinks.isEmpty());
        QVERIFY(status.devices.isEmpty());
        QVERIFY(status.device.isEmpty());
        return;
    }
    QCOMPARE(sinks.size(), 1);
    QCOMPARE(sinks.at(0).id, opened);
    QCOMPARE(sinks.at(0).format.sampleRate(), 48000);
    QCOMPARE(sinks.at(0).format.channelCount(), 2);
    QCOMPARE(sinks.at(0).format.sampleFormat(), QAudioFormat::Float);
    QCOMPARE(sinks.at(0).bufferBytes, qint64(48000 * 2 * 4 * 80 / 1000)); // 80 ms
    const QString description = opened == "dev-a" ? QStringLiteral("Desk A") : QStringLiteral("Desk B");
    QCOMPARE(status.device, description);
    QCOMPARE(status.format, QStringLiteral("48000 Hz Float 2 ch"));
    QCOMPARE(status.bufferMs, 80);
    QCOMPARE(status.devices.size(), 1);
    QCOMPARE(status.devices.at(0).feeds, QStringLiteral("Master"));
    QCOMPARE(status.devices.at(0).description, description);
}

void AudioEngineTest::routingOpensDevices()
{
    Rig rig;
    rig.devices->addDevice("dev-a", QStringLiteral("Desk A"));
    rig.devices->addDevice("dev-b", QStringLiteral("Desk B"));
    QSignalSpy messages(rig.engine.get(), &AudioEngine::outputMessage);
    rig.start();
    QCOMPARE(rig.devices->opened().size(), 1);

    // Master and bus A share dev-a on the same channels: the master wins. Bus
    // B plays on dev-b; bus C names a device that is not there.
    audio::OutputRouting routing = masterOn(QStringLiteral("default"));
    routing[1] = {QStringLiteral("dev-a"), QStringLiteral("1 + 2")};
    routing[2] = {QStringLiteral("Desk B"), QStringLiteral("3 + 4")};
    routing[3] = {QStringLiteral("Studio"), QStringLiteral("1 + 2")};
    routing[audio::kHeadphonesOutput] = {QStringLiteral("dev-b"), QStringLiteral("1 + 2")};
    rig.route(routing);

    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Audio output device not found: Studio"));
    const QList<FakeOutputs::Opened> sinks = rig.devices->opened();
    // dev-a keeps its stereo sink; dev-b opens with four channels.
    QCOMPARE(sinks.size(), 2);
    QVERIFY(sinks.at(0).open);
    QCOMPARE(sinks.at(1).id, QByteArray("dev-b"));
    QCOMPARE(sinks.at(1).format.channelCount(), 4);
    AudioEngineStatus status = rig.engine->status();
    QCOMPARE(status.devices.size(), 2);
    QCOMPARE(status.devices.at(0).feeds, QStringLiteral("Master"));
    QCOMPARE(status.devices.at(1).feeds, QStringLiteral("Headphones + Bus B"));
    QCOMPARE(status.devices.at(1).format, QStringLiteral("48000 Hz Float 4 ch"));
    QCOMPARE(status.device, QStringLiteral("Desk A"));

    // Every block goes to both devices; only the master's counts as written.
    rig.tickAt(3 * kBlock);
    status = rig.engine->status();
    QCOMPARE(status.devices.at(0).writtenFrames, qint64(3 * kBlock));
    QCOMPARE(status.devices.at(1).writtenFrames, qint64(3 * kBlock));
    QCOMPARE(status.writtenFrames, qint64(3 * kBlock));
    QCOMPARE(rig.devices->opened().at(1).written.size(), qsizetype(3 * kBlock * 4 * 4));

    // The same pairs again: the sinks play on; the device counters restart.
    rig.route(routing);
    QCOMPARE(rig.devices->opened().size(), 2);
    QCOMPARE(rig.engine->status().devices.at(0).writtenFrames, qint64(0));
    QCOMPARE(rig.engine->status().writtenFrames, qint64(3 * kBlock));
}

void AudioEngineTest::fewerChannels()
{
    Rig rig;
    rig.devices->addDevice("two", QStringLiteral("Two Out"),
                           [](const QAudioFormat& f) { return f.channelCount() <= 2; });
    QSignalSpy messages(rig.engine.get(), &AudioEngine::outputMessage);
    rig.start(QStringLiteral("none"));
    // The master on channels 3 + 4, bus A mono on channel 2: four channels planned.
    audio::OutputRouting routing = masterOn(QStringLiteral("two"), QStringLiteral("3 + 4"));
    routing[1] = {QStringLiteral("two"), QStringLiteral("2")};
    rig.route(routing);

    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Audio output device does not have 4 channels: Two Out"));
    const QList<FakeOutputs::Opened> sinks = rig.devices->opened();
    QCOMPARE(sinks.size(), 1);
    QCOMPARE(sinks.at(0).format.channelCount(), 2);
    const AudioEngineStatus status = rig.engine->status();
    QCOMPARE(status.devices.size(), 1);
    QCOMPARE(status.devices.at(0).feeds, QStringLiteral("Bus A")); // the stereo feed at channel 3 went
    QCOMPARE(status.devices.at(0).format, QStringLiteral("48000 Hz Float 2 ch"));
    QVERIFY(status.device.isEmpty()); // nothing plays the master
}

void AudioEngineTest::no48k()
{
    Rig rig;
    rig.devices->addDevice("old", QStringLiteral("Old Card"),
                           [](const QAudioFormat& f) { return f.sampleRate() == 44100; });
    QSignalSpy messages(rig.engine.get(), &AudioEngine::outputMessage);
    rig.start(QStringLiteral("old"));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Audio output device does not take 48 kHz: Old Card"));
    QVERIFY(rig.devices->opened().isEmpty());
    QVERIFY(rig.engine->status().devices.isEmpty());

    // No device at all: "default" is not found, and mixing goes on.
    Rig bare;
    QSignalSpy bareMessages(bare.engine.get(), &AudioEngine::outputMessage);
    Received taps;
    bare.engine->addTap(bare.recorder(taps), 0);
    bare.start();
    QCOMPARE(bareMessages.size(), 1);
    QCOMPARE(bareMessages.at(0).at(0).toString(), QStringLiteral("Audio output device not found: default"));
    bare.tickAt(2 * kBlock);
    QCOMPARE(taps.count(), qsizetype(2));
}

void AudioEngineTest::wholeBlocksDropped()
{
    Rig rig;
    rig.devices->addDevice("dev-a", QStringLiteral("Desk A"));
    rig.start();
    rig.devices->setFreeBytes(0, kFloatStereoBlockBytes);
    rig.tickAt(kBlock);
    rig.devices->setFreeBytes(0, kFloatStereoBlockBytes - 1);
    rig.tickAt(2 * kBlock);

    const FakeOutputs::Opened sink = rig.devices->opened().at(0);
    QCOMPARE(sink.writes, 1);
    QCOMPARE(sink.written.size(), qsizetype(kFloatStereoBlockBytes));
    const AudioEngineStatus status = rig.engine->status();
    QCOMPARE(status.writtenFrames, qint64(kBlock));
    QCOMPARE(status.droppedFrames, qint64(kBlock));
    QCOMPARE(status.devices.at(0).writtenFrames, qint64(kBlock));
    QCOMPARE(status.devices.at(0).droppedFrames, qint64(kBlock));
}

void AudioEngineTest::int16Device()
{
    Rig rig;
    rig.devices->addDevice("pcm", QStringLiteral("PCM Out"),
                           [](const QAudioFormat& f) { return f.sampleFormat() == QAudioFormat::Int16; });
    feedSource(rig.engine->mixer());
    rig.start();
    rig.tickAt(2 * kBlock);

    const FakeOutputs::Opened sink = rig.devices->opened().at(0);
    QCOMPARE(sink.format.sampleFormat(), QAudioFormat::Int16);
    QCOMPARE(sink.bufferBytes, qint64(48000 * 2 * 2 * 80 / 1000));
    QCOMPARE(rig.engine->status().format, QStringLiteral("48000 Hz Int16 2 ch"));
    QCOMPARE(sink.written.size(), qsizetype(2 * kBlock * 2 * 2));
    // The second block is at its full level: 0.5 and -0.25.
    const auto* samples = reinterpret_cast<const qint16*>(sink.written.constData());
    QCOMPARE(samples[2 * kBlock + 2 * (kBlock - 1)], qint16(16384));
    QCOMPARE(samples[2 * kBlock + 2 * (kBlock - 1) + 1], qint16(-8192));
}

void AudioEngineTest::int16Samples_data()
{
    QTest::addColumn<float>("sample");
    QTest::addColumn<int>("expected");
    QTest::newRow("1.5") << 1.5f << 32767;
    QTest::newRow("-1.5") << -1.5f << -32767;
    QTest::newRow("1") << 1.0f << 32767;
    QTest::newRow("-1") << -1.0f << -32767;
    QTest::newRow("0.5 rounds away from zero") << 0.5f << 16384;
    QTest::newRow("-0.5") << -0.5f << -16384;
    QTest::newRow("0") << 0.0f << 0;
}

void AudioEngineTest::int16Samples()
{
    QFETCH(float, sample);
    QFETCH(int, expected);
    QCOMPARE(int(AudioWorker::toInt16(sample)), expected);
}

void AudioEngineTest::stopClosesSinks()
{
    Rig rig;
    rig.devices->addDevice("dev-a", QStringLiteral("Desk A"));
    rig.start();
    QVERIFY(rig.devices->opened().at(0).open);
    rig.engine->stop();
    QVERIFY(!rig.devices->opened().at(0).open);
    const AudioEngineStatus status = rig.engine->status();
    QVERIFY(!status.running);
    QCOMPARE(status.devices.size(), 1); // the last values stay
    // Ignored while stopped.
    rig.engine->setOutputRouting(masterOn(QStringLiteral("dev-a")));
    QCOMPARE(rig.devices->opened().size(), 1);
}

QTEST_GUILESS_MAIN(AudioEngineTest)
#include "tst_audioengine.moc"
