// The media manager's audio side: each frame hands the mixer the parameters
// of the switcher state, every third frame brings the meters back to the
// engine, the fade to black takes the master down as the setting says, and
// the output routing and the gap handling follow the settings. Its source
// side: sources made, kept and rebuilt as the input list changes, none for
// a PTZ virtual input, seek requests and state changes reaching them.
#include "audio/audioengine.h"
#include "audio/tests/fakeoutputs.h"
#include "engine/engine.h"
#include "engine/model/audio/audiobuses.h"
#include "engine/tests/enginefixture.h"
#include "media/sourcekinds.h"
#include "media/tests/fakecameras.h"
#include "render/mediacache.h"
#include "sources/audiodevicesource.h"
#include "sources/camerasource.h"
#include "sources/filesource.h"
#include "sources/mediamanager.h"
#include "sources/sourcekinds.h"
#include "sources/tests/testmedia.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>
#include <vector>

// The input kinds of sources/, as the application installs them.
static void installTestSourceKinds()
{
    tolv::media::installSourceKinds(tolv::media::standardSourceKinds());
}

using namespace tolv;
using namespace tolv::media;
using tolv::test::AudioThreadDriver;
using tolv::test::FakeCameraDevices;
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

// An engine with a file input and a camera input on test cameras, and the
// manager that serves them.
struct SourceDesk {
    std::shared_ptr<FakeCameraDevices> cameras = std::make_shared<FakeCameraDevices>();
    test::Rig rig;
    Engine& engine = rig.engine;
    MediaCache cache{engine, QSize(64, 36)};
    AudioEngine audio{std::make_shared<FakeOutputs>(), {}};
    std::unique_ptr<MediaManager> manager;
    QUuid file;
    QUuid camera;

    explicit SourceDesk(const QString& path)
    {
        cameras->add("cam1", QStringLiteral("Studio Cam"), {{QSize(1920, 1080), 30.0f, 30.0f}});
        cameras->add("cam2", QStringLiteral("Desk Cam"));
        cameras->add("mic1", QStringLiteral("Desk Mic"));
        setCameraDevices(cameras);
        file = add(InputType::Video, [&](InputItem& item) { item.file = path; });
        camera = add(InputType::Camera, [](InputItem& item) { item.deviceId = QStringLiteral("cam1"); });
        manager = std::make_unique<MediaManager>(engine, cache, audio, Settings());
    }
    ~SourceDesk()
    {
        manager.reset();
        setCameraDevices(nullptr);
    }
    // Appends an input as a function would, without telling anyone.
    QUuid add(InputType type, const std::function<void(InputItem&)>& fill)
    {
        InputItem item;
        item.key = QUuid::createUuid();
        item.type = type;
        item.title = QStringLiteral("In %1").arg(rig.state().inputs.size() + 1);
        fill(item);
        rig.state().inputs.append(item);
        return item.key;
    }
    InputItem& item(const QUuid& key) { return *engine.mutableInput(key); }
    MediaSource* source(const QUuid& key) const { return manager->source(key); }
};

} // namespace

class MediaManagerTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { installTestSourceKinds(); }

private slots:
    void framesHandOverParameters();
    void metersEveryThirdFrame();
    void fadeToBlackTakesTheMaster();
    void gapHandling_data();
    void gapHandling();
    void routingFollowsSettings();
    void sourcesFollowTheInputList();
    void sourcesAreKeptOrRebuilt_data();
    void sourcesAreKeptOrRebuilt();
    void sourcesFollowStateChangesAndSeeks();

private:
    QTemporaryDir dir_;
    QString tone_;
    QString tone()
    {
        if (tone_.isEmpty()) {
            const QString path = dir_.filePath(QStringLiteral("tone.wav"));
            QString error;
            if (test::makeMedia(path, {QString(), test::toneGraph(2)}, &error))
                tone_ = path;
            else
                qWarning("%s", qPrintable(error));
        }
        return tone_;
    }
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

void MediaManagerTest::sourcesFollowTheInputList()
{
    SourceDesk desk(tone());
    QVERIFY(!desk.engine.state().inputs.isEmpty());
    // Built at construction: a file source with its ring in the mixer, a camera source.
    QVERIFY(qobject_cast<FileSource*>(desk.source(desk.file)));
    QVERIFY(desk.audio.mixer().hasSource(desk.file));
    auto* camera = qobject_cast<CameraSource*>(desk.source(desk.camera));
    QVERIFY(camera);
    QCOMPARE(camera->property("tolvSource").toString(), extras::sourceSignature(desk.item(desk.camera)));
    QCOMPARE(desk.cameras->openNow, 1);

    // An input added by function gets its source at once; one removed loses it.
    QVERIFY(desk.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Video|") + tone()).ok);
    const QUuid added = desk.engine.lastAddedKey();
    QVERIFY(qobject_cast<FileSource*>(desk.source(added)));
    QCOMPARE(desk.manager->sourceCount(), 3);
    QVERIFY(desk.engine.dispatch(QStringLiteral("RemoveInput"), added.toString(QUuid::WithoutBraces)).ok);
    QCOMPARE(desk.source(added), nullptr);
    QVERIFY(!desk.audio.mixer().hasSource(added));

    // A PTZ virtual camera shows its parent's pictures: no source, no capture.
    const QUuid ptz = desk.add(InputType::Camera, [&](InputItem& item) {
        item.deviceId = QStringLiteral("cam1");
        item.ptzVirtualOf = desk.camera;
    });
    desk.manager->sync();
    QCOMPARE(desk.source(ptz), nullptr);
    QCOMPARE(desk.cameras->openNow, 1);
    // An audio device input gets a device source, which says when the device
    // is not there; the system's sound a loopback source; an input without
    // media of its own nothing.
    // No sound server for the system's sound: this test never touches one.
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(QDir::temp().filePath(QStringLiteral("zevo-no-sound-server"))));
    const QUuid mic = desk.add(InputType::AudioInput, [](InputItem& item) { item.deviceId = QStringLiteral("mic1"); });
    const QUuid system
        = desk.add(InputType::AudioInput, [](InputItem& item) { item.deviceId = QStringLiteral("loopback:system"); });
    const QUuid blank = desk.add(InputType::Blank, [](InputItem&) {});
    desk.manager->sync();
    QVERIFY(qobject_cast<AudioDeviceSource*>(desk.source(mic)));
    QCOMPARE(desk.engine.input(mic)->mediaError, QStringLiteral("오디오 장치를 찾을 수 없습니다"));
    QVERIFY(qobject_cast<LoopbackSource*>(desk.source(system)));
    QVERIFY(desk.audio.mixer().hasSource(system));
    QCOMPARE(desk.engine.input(system)->mediaError,
             QStringLiteral("시스템·앱 오디오에는 PulseAudio 서버가 필요합니다"));
    QCOMPARE(desk.source(blank), nullptr);
    QCOMPARE(desk.manager->sourceCount(), 4);

    // The manager's end is its sources' end.
    desk.manager.reset();
    QCOMPARE(desk.cameras->openNow, 0);
    QVERIFY(!desk.audio.mixer().hasSource(desk.file));
}

using InputChange = std::function<void(InputItem&)>;
Q_DECLARE_METATYPE(InputChange)

void MediaManagerTest::sourcesAreKeptOrRebuilt_data()
{
    QTest::addColumn<bool>("onCamera"); // else on the file input
    QTest::addColumn<InputChange>("change");
    QTest::addColumn<int>("outcome"); // 0 kept, 1 rebuilt, 2 gone

    auto row = [](const char* name, bool onCamera, InputChange change, int outcome) {
        QTest::newRow(name) << onCamera << change << outcome;
    };
    row("loop", false, [](InputItem& i) { i.loop = true; }, 0);
    row("rate", false, [](InputItem& i) { i.rate = 2.0; }, 0);
    row("volume", false, [](InputItem& i) { i.volume = 10.0; }, 0);
    row("channel pick", true, [](InputItem& i) { i.deviceChannels = DeviceChannels{3, false}; }, 0);
    row("title", true, [](InputItem& i) { i.title = QStringLiteral("Renamed"); }, 0);
    row("file", false, [](InputItem& i) { i.file += QStringLiteral(".missing"); }, 1);
    row("device", true, [](InputItem& i) { i.deviceId = QStringLiteral("cam2"); }, 1);
    row("camera audio device", true, [](InputItem& i) { i.audioDeviceId = QStringLiteral("mic1"); }, 1);
    row("size", true, [](InputItem& i) { i.width = 1280, i.height = 720; }, 1);
    row("frame rate", true, [](InputItem& i) { i.fps = 25.0; }, 1);
    row("a camera made a PTZ virtual input", true, [](InputItem& i) { i.ptzVirtualOf = QUuid::createUuid(); }, 2);
    row("a kind without a source", false, [](InputItem& i) { i.type = InputType::Colour; }, 2);
}

void MediaManagerTest::sourcesAreKeptOrRebuilt()
{
    QFETCH(bool, onCamera);
    QFETCH(InputChange, change);
    QFETCH(int, outcome);
    if (outcome == 1 && !onCamera)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^File source .*: the file cannot be played")));
    SourceDesk desk(tone());
    const QUuid key = onCamera ? desk.camera : desk.file;
    const QPointer<MediaSource> before = desk.source(key);
    QVERIFY(before);
    const int opened = desk.cameras->opened;

    change(desk.item(key));
    desk.manager->sync();
    MediaSource* after = desk.source(key);
    switch (outcome) {
    case 0:
        QCOMPARE(after, before.data());
        QCOMPARE(desk.cameras->opened, opened);
        break;
    case 1:
        QVERIFY(!before); // destroyed
        QVERIFY(after);
        QCOMPARE(after->property("tolvSource").toString(), extras::sourceSignature(desk.item(key)));
        // The old capture was closed before the new one was opened.
        QCOMPARE(desk.cameras->opened, onCamera ? opened + 1 : opened);
        QCOMPARE(desk.cameras->mostOpen, 1);
        if (!onCamera)
            QTRY_COMPARE(desk.item(key).mediaError, QStringLiteral("파일을 열 수 없음"));
        break;
    default:
        QVERIFY(!before);
        QCOMPARE(after, nullptr);
        break;
    }
}

void MediaManagerTest::sourcesFollowStateChangesAndSeeks()
{
    SourceDesk desk(tone());
    auto* source = qobject_cast<FileSource*>(desk.source(desk.file));
    QVERIFY(source);
    QTRY_COMPARE(desk.item(desk.file).duration, qint64(2000));
    const QString input = desk.file.toString(QUuid::WithoutBraces);

    // State changes reach the source without rebuilding it.
    QVERIFY(desk.engine.dispatch(QStringLiteral("LoopOn"), input).ok);
    QCOMPARE(source->player()->loops(), -1);
    QVERIFY(desk.engine.dispatch(QStringLiteral("SetRate"), input, QStringLiteral("1.5")).ok);
    QCOMPARE(source->player()->playbackRate(), 1.5);
    QCOMPARE(desk.source(desk.file), source);

    // A seek request reaches the input's source.
    QVERIFY(desk.engine.dispatch(QStringLiteral("SetPosition"), input, QStringLiteral("1200")).ok);
    QTRY_COMPARE(source->player()->position(), qint64(1200));
}

QTEST_GUILESS_MAIN(MediaManagerTest)
#include "tst_mediamanager.moc"
