// The media manager's audio side: each frame hands the mixer the parameters
// of the switcher state, every third frame brings the meters back to the
// engine, the fade to black takes the master down as the setting says, and
// the output routing and the gap handling follow the settings.
#include "audio/audioengine.h"
#include "audio/tests/fakeoutputs.h"
#include "engine/engine.h"
#include "engine/model/audiobuses.h"
#include "media/mediamanager.h"
#include "render/mediacache.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <vector>

using namespace tolv;
using namespace tolv::media;
using tolv::test::AudioThreadDriver;
using tolv::test::FakeOutputs;
using tolv::test::ManualBlockClock;

namespace {

constexpr int kBlock = 480;

// An engine with one sounding input, the audio engine (not started) with the
// input's ring in its mixer, and the manager between them.
struct Desk {
    Engine engine{std::make_shared<ManualClock>()};
    MediaCache cache{engine, QSize(64, 36)};
    AudioEngine audio{std::make_shared<FakeOutputs>(), {}};
    std::unique_ptr<MediaManager> manager;
    QUuid key;
    std::shared_ptr<audio::AudioRing> ring;

    explicit Desk(const Settings& settings = Settings())
    {
        engine.setSettings(settings);
        if (!engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("AudioInput|Mic")).ok)
            return; // the tests see the null key
        key = engine.lastAddedKey();
        InputItem* item = engine.mutableInput(key);
        item->audioAuto = false;
        item->muted = false;
        item->volume = 50.0; // a gain of 0.0625
        ring = audio.mixer().addSource(key, QStringLiteral("Mic"), kBlock, 96000, false);
        manager = std::make_unique<MediaManager>(engine, cache, audio, settings);
    }
    // One block at 0.5 on both sides, mixed; the master's last left sample.
    float mixBlock()
    {
        std::vector<float> block(kBlock * 2, 0.5f);
        ring->write(block.data(), kBlock);
        audio.mixer().mixAll(kBlock);
        return audio.mixer().output(0)[2 * (kBlock - 1)];
    }
};

} // namespace

class MediaManagerTest : public QObject {
    Q_OBJECT

private slots:
    void framesHandOverParameters();
    void metersEveryThirdFrame();
    void fadeToBlackTakesTheMaster();
    void gapHandling_data();
    void gapHandling();
    void routingFollowsSettings();
};

void MediaManagerTest::framesHandOverParameters()
{
    Desk desk;
    QVERIFY(!desk.key.isNull());
    // Before a frame the mixer keeps the input silent.
    QCOMPARE(desk.mixBlock(), 0.0f);
    desk.manager->onFrame();
    desk.mixBlock(); // the ramp to the new level
    QVERIFY(std::abs(desk.mixBlock() - 0.5f * 0.0625f) < 1e-6f);

    // A change of state reaches the mixer at the next frame only.
    desk.engine.mutableInput(desk.key)->muted = true;
    QVERIFY(std::abs(desk.mixBlock() - 0.5f * 0.0625f) < 1e-6f);
    desk.manager->onFrame();
    desk.mixBlock();
    QCOMPARE(desk.mixBlock(), 0.0f);
}

void MediaManagerTest::metersEveryThirdFrame()
{
    Desk desk;
    QVERIFY(!desk.key.isNull());
    QSignalSpy meters(&desk.engine, &Engine::metersChanged);
    desk.manager->onFrame();
    desk.mixBlock();
    desk.mixBlock();
    desk.manager->onFrame();
    QCOMPARE(meters.size(), 0);
    QCOMPARE(desk.engine.input(desk.key)->meterF1, 0.0f);
    desk.manager->onFrame();
    QCOMPARE(meters.size(), 1);
    const InputItem* item = desk.engine.input(desk.key);
    QVERIFY(std::abs(item->meterF1 - 0.5f * 0.0625f) < 1e-4f);
    QVERIFY(std::abs(item->audio.meters.left - 0.5f) < 1e-4f); // the level as read
    QVERIFY(desk.engine.state().masterMeters.left > 0.0f);
    for (int frame = 0; frame < 6; ++frame)
        desk.manager->onFrame();
    QCOMPARE(meters.size(), 3);
}

void MediaManagerTest::fadeToBlackTakesTheMaster()
{
    Settings settings;
    settings.audio.ftbIncludesAudio = true;
    Desk desk(settings);
    QVERIFY(!desk.key.isNull());
    QVERIFY(desk.engine.dispatch(QStringLiteral("FadeToBlack")).ok);
    for (qint64 t = 0; t <= 5000; t += 500) {
        static_cast<ManualClock*>(desk.engine.clock().get())->set(t);
        desk.engine.tick();
    }
    QCOMPARE(desk.engine.state().fadeLevel, 1.0);
    desk.manager->onFrame();
    desk.mixBlock();
    QCOMPARE(desk.mixBlock(), 0.0f);

    // The setting read again when the settings change.
    settings.audio.ftbIncludesAudio = false;
    desk.engine.setSettings(settings);
    desk.manager->onFrame();
    desk.mixBlock();
    QVERIFY(std::abs(desk.mixBlock() - 0.5f * 0.0625f) < 1e-6f);
}

void MediaManagerTest::gapHandling_data()
{
    QTest::addColumn<QString>("gapHandling");
    QTest::addColumn<bool>("resamples");
    QTest::newRow("Resample") << "Resample" << true;
    QTest::newRow("resample") << "resample" << true;
    QTest::newRow("Drop") << "Drop" << false;
    QTest::newRow("empty") << "" << false;
}

void MediaManagerTest::gapHandling()
{
    QFETCH(QString, gapHandling);
    QFETCH(bool, resamples);
    // The mixer's rings drift-resample: a ring that has started and is then
    // filled far above its start level reads faster than 1:1.
    auto ratioAfterRead = [](AudioEngine& audio) {
        std::shared_ptr<audio::AudioRing> ring = audio.mixer().addSource(QUuid::createUuid(), QStringLiteral("x"));
        std::vector<float> frames(9000 * 2, 0.1f);
        ring->write(frames.data(), 2400); // the start level: reading begins
        audio.mixer().mixAll(kBlock);
        ring->write(frames.data(), 9000); // far above it, below the high-water level
        audio.mixer().mixAll(kBlock);
        return ring->resampleRatio();
    };

    Settings settings;
    settings.audio.gapHandling = gapHandling;
    Desk desk(settings);
    QCOMPARE(ratioAfterRead(desk.audio) > 1.0, resamples);

    // Switched by a change of the settings.
    Settings other = settings;
    other.audio.gapHandling = resamples ? QStringLiteral("Drop") : QStringLiteral("RESAMPLE");
    desk.engine.setSettings(other);
    QCOMPARE(ratioAfterRead(desk.audio) > 1.0, !resamples);
}

void MediaManagerTest::routingFollowsSettings()
{
    auto devices = std::make_shared<FakeOutputs>();
    devices->addDevice("dev-a", QStringLiteral("Desk A"));
    devices->addDevice("dev-b", QStringLiteral("Desk B"));
    ManualBlockClock clock;
    Engine engine{std::make_shared<ManualClock>()};
    MediaCache cache{engine, QSize(64, 36)};
    AudioEngine audio(devices, clock.function());
    Settings settings;
    setAudioBusDevice(settings, 1, QStringLiteral("dev-b"));
    engine.setSettings(settings);
    audio.start(settings.audio.outputDevice);
    AudioThreadDriver driver(audio);
    MediaManager manager(engine, cache, audio, settings);
    driver.settle();

    // The master on the default device, bus A on dev-b.
    QList<FakeOutputs::Opened> opened = devices->opened();
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened.at(0).id, QByteArray("dev-a"));
    QCOMPARE(opened.at(1).id, QByteArray("dev-b"));
    const int listings = devices->listings();

    // Settings that leave the routing as it is hand nothing over.
    Settings same = settings;
    same.audio.defaultDelayMs = 200;
    engine.setSettings(same);
    driver.settle();
    QCOMPARE(devices->listings(), listings);

    // A bus moved to another device is handed over.
    Settings moved = settings;
    setAudioBusDevice(moved, 1, QStringLiteral("none"));
    moved.audio.headphonesDevice = QStringLiteral("dev-b");
    engine.setSettings(moved);
    driver.settle();
    const AudioEngineStatus status = audio.status();
    QCOMPARE(status.devices.size(), 2);
    QCOMPARE(status.devices.at(1).feeds, QStringLiteral("Headphones"));
    QCOMPARE(devices->listings(), listings + 1);
    audio.stop();
}

QTEST_GUILESS_MAIN(MediaManagerTest)
#include "tst_mediamanager.moc"
