// The AI camera manager over an engine with the AI camera area and a vision
// service with a scripted analyser, the vision clock held by the test: the
// list of framed inputs, the published states, digital framing towards a
// subject, the subject memory, the PTZ commands and their repeats, stale
// pictures, pauses and restarts, and which inputs show on the programme.
#include "ai/aicameraarea.h"
#include "ai/tests/visionfakes.h"
#include "ai/vision/ptzdriver.h"
#include "engine/tests/enginefixture.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;
using namespace tolv::vision;
using namespace tolv::vision::test;

namespace {

void installTestAreas()
{
    installAreas({
        [](AreaContext& c) { return std::make_unique<ai::AiCameraArea>(c); },
    });
}

// Records every command, with the vision clock's time.
struct Driver final : PtzDriver {
    struct Call {
        qint64 ms;
        QUuid input;
        double pan, tilt, zoom;
    };
    QList<Call> calls;
    bool fail = false;

    bool velocity(const QUuid& input, QString* error, double pan, double tilt, double zoom) override
    {
        calls.append({VisionService::nowMs(), input, pan, tilt, zoom});
        if (fail && error)
            *error = QStringLiteral("No PTZ device.");
        return !fail;
    }
    bool lastIsStop() const { return !calls.isEmpty() && calls.last().pan == 0 && calls.last().tilt == 0 && calls.last().zoom == 0; }
};

// An engine with an image input "Cam" and a VISCA camera "PTZ", both with
// the AI camera on; a vision service without a frame source, to which each
// frame hands a 1920x1080 picture of every analysed input (none while
// `blank`) between two steps, so that a result is read by the step after
// its analysis; the manager with a driver.
struct Rig : tolv::test::Rig {
    std::shared_ptr<Script> script = std::make_shared<Script>();
    QUuid cam = add(QStringLiteral("Cam"), InputType::Image);
    QUuid ptz = add(QStringLiteral("PTZ"), InputType::Camera);
    VisionService service;
    bool blank = false;
    Driver driver;
    std::unique_ptr<AiCameraManager> manager;
    ai::AiCameraArea& area = *ai::aiCameraAreaOf(engine);

    explicit Rig(bool withPtz = false)
    {
        VisionService::holdClock(0);
        service.setAnalyzerFactory(scriptedFactory(script));
        item(cam).aiCamera.enabled = true;
        item(ptz).ptzDevice = QStringLiteral("VISCA");
        item(ptz).aiCamera.enabled = withPtz;
        manager = std::make_unique<AiCameraManager>(engine, service);
        manager->setPtzDriver(&driver);
    }
    ~Rig()
    {
        script->setHold(false);
        script->release();
        manager.reset();
        VisionService::holdClock(-1);
    }
    void tick(double dt = 0.1) { AiCameraManagerTest::tick(*manager, dt); }
    // One frame at ms: a step, the analysis of a new picture of each
    // analysed input, and a step that reads the results.
    void frame(qint64 ms, double dt = 0.1)
    {
        VisionService::holdClock(ms);
        tick(dt);
        if (!blank) {
            for (const QUuid& key : service.analysedInputs())
                QVERIFY(service.submit(key, picture()));
        }
        QVERIFY(service.waitIdle(5000));
        tick(0);
    }
    void frames(qint64 from, qint64 to)
    {
        for (qint64 t = from; t <= to; t += 100)
            frame(t);
    }
    AiCameraManager::Status status(const QUuid& key) const { return manager->status(key); }
};

Detections twoFaces(bool small, bool large)
{
    Detections d;
    if (small) {
        d.persons.append(Person{QRectF(0.1, 0.2, 0.2, 0.7), 0.9f});
        Face f;
        f.box = QRectF(0.17, 0.22, 0.06, 0.1);
        f.score = 0.9f;
        d.faces.append(f);
    }
    if (large) {
        d.persons.append(Person{QRectF(0.6, 0.1, 0.3, 0.85), 0.9f});
        Face f;
        f.box = QRectF(0.69, 0.12, 0.12, 0.2);
        f.score = 0.9f;
        d.faces.append(f);
    }
    return d;
}

} // namespace

class TestAiCameraManager : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void initTestCase();
    void rates();
    void offThenStartingInOneTick();
    void faceLeftReachesTracking();
    void droppingSwitchedOffInputs();
    void groupWithoutSubjectSearches();
    void subjectMemory();
    void ptzSendingRules();
    void ptzFollowsAndStopsTwice();
    void stalePictureIsNoSubject();
    void pausesAndRestarts();
    void noRuntime();
    void visibleOnProgram_data();
    void visibleOnProgram();

private:
    QTemporaryDir settingsDir_;
};

void TestAiCameraManager::initTestCase()
{
    // The application's settings store, as start-up points it at a folder.
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
}

void TestAiCameraManager::rates()
{
    {
        Rig rig;
        QCOMPARE(rig.manager->analysisFps(), 10.0);
        rig.tick();
        QCOMPARE(rig.service.requestedFps(rig.cam), 10.0);
        rig.manager->setAnalysisFps(60);
        QCOMPARE(rig.manager->analysisFps(), 30.0);
        QCOMPARE(rig.service.requestedFps(rig.cam), 30.0);
        rig.manager->setAnalysisFps(0.5);
        QCOMPARE(rig.manager->analysisFps(), 2.0);
        QCOMPARE(rig.service.requestedFps(rig.cam), 2.0);
    }
    // The store's "ai/visionFps", clamped.
    for (const auto& [stored, used] : {std::pair{50.0, 30.0}, std::pair{4.0, 4.0}, std::pair{1.0, 2.0}}) {
        QSettings().setValue(QStringLiteral("ai/visionFps"), stored);
        Rig rig;
        QCOMPARE(rig.manager->analysisFps(), used);
    }
    QSettings().remove(QStringLiteral("ai/visionFps"));
}

void TestAiCameraManager::offThenStartingInOneTick()
{
    Rig rig;
    rig.script->setHold(true);
    QList<qint32> published;
    connect(rig.manager.get(), &AiCameraManager::statusChanged, this, [&](const QUuid& key) {
        if (key == rig.cam)
            published.append(rig.manager->status(key).state);
    });
    QCOMPARE(rig.status(rig.cam).state, AiCameraManager::Status::Off);
    rig.tick();
    QCOMPARE(published, (QList<qint32>{AiCameraManager::Status::Off, AiCameraManager::Status::Starting}));
    QCOMPARE(rig.service.analysedInputs(), QList<QUuid>{rig.cam});
    const AiCameraManager::Status s = rig.status(rig.cam);
    QCOMPARE(s.zoom, 1.0);
    QVERIFY(!s.ptz);
    QVERIFY(!s.onAir);
    // The PTZ input is not framed: the default status.
    QCOMPARE(rig.status(rig.ptz).state, AiCameraManager::Status::Off);
}

void TestAiCameraManager::faceLeftReachesTracking()
{
    Rig rig;
    rig.script->set(faceLeft());
    rig.frames(0, 3000);
    const AiCameraManager::Status s = rig.status(rig.cam);
    QCOMPARE(s.state, AiCameraManager::Status::Tracking);
    QVERIFY(s.zoom > 1.0);
    QCOMPARE(s.people, 1);
    QVERIFY(s.trackId >= 1);
    // Head 0.196 of the picture wants a zoom of 1.53; the limit is 1.5.
    QVERIFY(s.limited);
    QVERIFY(qAbs(s.headHeight - 0.196 * s.zoom) < 1e-6);
    const Window w = rig.manager->window(rig.cam);
    QVERIFY(w.x < 0.45);
    const InputItem& item = rig.item(rig.cam);
    QVERIFY(item.aiFramed);
    QCOMPARE(item.video.position.zoomX, s.zoom);
    QVERIFY(item.video.position.panX > 0.0);
    QVERIFY(item.aiSavedPosition.isIdentity());

    // A steady framing publishes nothing new.
    QSignalSpy changed(rig.manager.get(), &AiCameraManager::statusChanged);
    rig.frames(3100, 3500);
    QCOMPARE(changed.size(), 0);

    // On the programme with the Hold rule it holds.
    rig.state().program = rig.cam;
    rig.item(rig.cam).aiCamera.onAir = AiOnAir::Hold;
    rig.frame(3600);
    QCOMPARE(rig.status(rig.cam).state, AiCameraManager::Status::Holding);
    QVERIFY(rig.status(rig.cam).onAir);
    QVERIFY(changed.size() >= 1);
}

void TestAiCameraManager::droppingSwitchedOffInputs()
{
    Rig rig(true);
    rig.script->set(faceLeft());
    rig.frames(0, 1500);
    QVERIFY(rig.item(rig.cam).aiFramed);
    QVERIFY(rig.status(rig.ptz).ptz);
    QVERIFY(!rig.driver.calls.isEmpty());
    QVERIFY(rig.driver.calls.last().pan < 0.0); // the face stands left
    QVERIFY(!rig.driver.lastIsStop());

    // Switched off behind the functions' back: the manager ends it all.
    QSignalSpy changed(rig.manager.get(), &AiCameraManager::statusChanged);
    rig.item(rig.cam).aiCamera.enabled = false;
    rig.item(rig.ptz).aiCamera.enabled = false;
    const int before = int(rig.driver.calls.size());
    rig.frame(1600);
    QCOMPARE(rig.driver.calls.size(), before + 1);
    QVERIFY(rig.driver.lastIsStop());
    QCOMPARE(rig.driver.calls.last().input, rig.ptz);
    QVERIFY(!rig.item(rig.cam).aiFramed);
    QVERIFY(rig.item(rig.cam).video.position.isIdentity());
    QVERIFY(rig.service.analysedInputs().isEmpty());
    QCOMPARE(rig.status(rig.cam).state, AiCameraManager::Status::Off);
    QCOMPARE(rig.status(rig.cam).zoom, 1.0);
    // Each removal, and the release of the framing (an AI camera change).
    QCOMPARE(changed.size(), 3);
    const Window w = rig.manager->window(rig.cam);
    QCOMPARE(w.size, 1.0);
}

void TestAiCameraManager::groupWithoutSubjectSearches()
{
    Rig rig;
    rig.item(rig.cam).aiCamera.subject = AiSubject::Group;
    rig.frames(0, 500);
    AiCameraManager::Status s = rig.status(rig.cam);
    QCOMPARE(s.state, AiCameraManager::Status::Searching);
    QCOMPARE(s.people, 0);
    QCOMPARE(s.trackId, 0);
    QCOMPARE(rig.manager->window(rig.cam).size, 1.0);

    rig.script->set(twoFaces(true, true));
    rig.frames(600, 2000);
    s = rig.status(rig.cam);
    QCOMPARE(s.state, AiCameraManager::Status::Tracking);
    QCOMPARE(s.people, 2);
    QCOMPARE(s.trackId, 0);
}

void TestAiCameraManager::subjectMemory()
{
    // The small face alone for three analyses, then both; then the small
    // one leaves and only the large one is seen, 1400 and 1600 ms after the
    // small one was last seen.
    Rig rig;
    rig.script->set(twoFaces(true, false));
    rig.frames(0, 200);
    const qint32 small = rig.status(rig.cam).trackId;
    QVERIFY(small >= 1);
    rig.script->set(twoFaces(true, true));
    rig.frame(300);
    QCOMPARE(rig.status(rig.cam).trackId, small);
    QCOMPARE(rig.status(rig.cam).people, 2);
    rig.script->set(twoFaces(false, true));
    rig.frame(1700);
    QCOMPARE(rig.status(rig.cam).people, 2); // the small one, missed, is still published
    QCOMPARE(rig.status(rig.cam).trackId, small);
    rig.frame(1900);
    const qint32 large = rig.status(rig.cam).trackId;
    QVERIFY(large >= 1);
    QVERIFY(large != small);
}

void TestAiCameraManager::ptzSendingRules()
{
    Rig rig(true);
    rig.script->setHold(true);
    rig.tick();
    QCOMPARE(rig.status(rig.ptz).state, AiCameraManager::Status::Starting);
    QVERIFY(rig.driver.calls.isEmpty());
    const auto send = [&](qint64 ms, double pan, bool force = false) {
        VisionService::holdClock(ms);
        AiCameraManagerTest::send(*rig.manager, rig.ptz, PtzFollow::Command{pan, 0.0, 0.0}, force);
    };
    const auto sentAt = [&] {
        QList<qint64> out;
        for (const Driver::Call& c : rig.driver.calls)
            out.append(c.ms);
        return out;
    };
    // Moving speeds: sent when they change, and again every 500 ms.
    for (const qint64 ms : {0, 100, 499, 500, 900, 1000})
        send(ms, 0.3);
    QCOMPARE(sentAt(), (QList<qint64>{0, 500, 1000}));
    // A stop: once, once more at least 150 ms later, then no more.
    rig.driver.calls.clear();
    for (const qint64 ms : {1100, 1200, 1249, 1250, 1400, 2000, 5000})
        send(ms, 0.0);
    QCOMPARE(sentAt(), (QList<qint64>{1100, 1250}));
    // A forced stop goes out, and starts its own repeat.
    rig.driver.calls.clear();
    send(5100, 0.0, true);
    send(5300, 0.0);
    send(5500, 0.0);
    QCOMPARE(sentAt(), (QList<qint64>{5100, 5300}));

    // A failing driver is reported once per changed command.
    rig.driver.fail = true;
    rig.driver.calls.clear();
    QTest::ignoreMessage(QtWarningMsg, "AI camera: PTZ input 2: No PTZ device.");
    send(6000, 0.4);
    send(6600, 0.4); // the refresh fails quietly
    QCOMPARE(sentAt(), (QList<qint64>{6000, 6600}));

    // Without a driver nothing goes out.
    rig.manager->setPtzDriver(nullptr);
    rig.driver.calls.clear();
    send(7000, -0.5);
    QVERIFY(rig.driver.calls.isEmpty());
}

void TestAiCameraManager::ptzFollowsAndStopsTwice()
{
    Rig rig(true);
    rig.item(rig.cam).aiCamera.enabled = false;
    rig.script->set(faceLeft());
    rig.frames(0, 1500);
    AiCameraManager::Status s = rig.status(rig.ptz);
    QCOMPARE(s.state, AiCameraManager::Status::Tracking);
    QVERIFY(s.ptz);
    QVERIFY(s.pan < 0.0);
    QVERIFY(qAbs(s.centreX - 0.30) < 1e-9);
    QCOMPARE(s.zoom, 1.0);
    // Commands at most every 100 ms.
    for (qsizetype i = 1; i < rig.driver.calls.size(); ++i)
        QVERIFY(rig.driver.calls[i].ms - rig.driver.calls[i - 1].ms >= 100);
    QVERIFY(!rig.driver.lastIsStop());
    QCOMPARE(rig.driver.calls.last().input, rig.ptz);
    // The person leaves: the camera is stopped, twice.
    rig.script->set(Detections());
    rig.driver.calls.clear();
    rig.frames(1600, 2500);
    QCOMPARE(rig.status(rig.ptz).state, AiCameraManager::Status::Searching);
    QCOMPARE(rig.status(rig.ptz).trackId, 0);
    QList<qint64> stops;
    for (const Driver::Call& c : std::as_const(rig.driver.calls)) {
        if (c.pan == 0 && c.tilt == 0 && c.zoom == 0)
            stops.append(c.ms);
        else
            QVERIFY(stops.isEmpty()); // nothing moves once stopped
    }
    QCOMPARE(stops, (QList<qint64>{1700, 1900}));
    QVERIFY(rig.driver.lastIsStop());
}

void TestAiCameraManager::stalePictureIsNoSubject()
{
    Rig rig(true);
    rig.item(rig.cam).aiCamera.enabled = false;
    rig.script->set(faceLeft());
    rig.frames(0, 300);
    // No picture arrives any more: the result from 300 ms ages.
    rig.blank = true;
    for (qint64 t = 400; t <= 800; t += 100) {
        rig.frame(t);
        QVERIFY2(rig.status(rig.ptz).pan < 0.0, qPrintable(QString::number(t)));
    }
    rig.frame(900);
    QCOMPARE(rig.status(rig.ptz).pan, 0.0);
    QVERIFY(rig.driver.lastIsStop());
    QCOMPARE(rig.driver.calls.last().ms, 900);
}

void TestAiCameraManager::pausesAndRestarts()
{
    Rig rig(true);
    rig.script->set(faceLeft());
    rig.frames(0, 1000);
    QVERIFY(!rig.driver.lastIsStop());
    QSignalSpy messages(rig.manager.get(), &AiCameraManager::message);

    // Recalling a PTZ position moves the camera itself: no stop.
    const int before = int(rig.driver.calls.size());
    rig.area.pauseAi(rig.item(rig.ptz), QStringLiteral("PTZMoveToVirtualInputPosition"), true);
    QCOMPARE(rig.driver.calls.size(), before);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("입력 2: AI 일시정지 (PTZMoveToVirtualInputPosition)"));
    rig.frame(1100);
    QCOMPARE(rig.status(rig.ptz).state, AiCameraManager::Status::Paused);
    QCOMPARE(rig.status(rig.ptz).text, QStringLiteral("PTZMoveToVirtualInputPosition"));
    QCOMPARE(rig.driver.calls.size(), before);

    rig.area.resumeAi(rig.item(rig.ptz));
    QCOMPARE(messages.at(1).at(0).toString(), QStringLiteral("입력 2: AI 카메라 다시 시작"));
    rig.frames(1200, 2000);
    QCOMPARE(rig.status(rig.ptz).state, AiCameraManager::Status::Tracking);
    QVERIFY(!rig.driver.lastIsStop());

    // A pause by the function stops the camera at once.
    QVERIFY(rig.engine.dispatch(QStringLiteral("AICameraPause"), QStringLiteral("2")).ok);
    QVERIFY(rig.driver.lastIsStop());
    QCOMPARE(messages.at(2).at(0).toString(), QStringLiteral("입력 2: AI 일시정지 (AICameraPause)"));
    rig.frame(2100);
    QCOMPARE(rig.status(rig.ptz).state, AiCameraManager::Status::Paused);

    // Switching a paused input off ends its pause without a restart.
    QVERIFY(rig.engine.dispatch(QStringLiteral("AICameraPause"), QStringLiteral("1")).ok);
    QCOMPARE(messages.size(), 4);
    QVERIFY(rig.engine.dispatch(QStringLiteral("AICameraOff"), QStringLiteral("1")).ok);
    QCOMPARE(messages.size(), 4);
    rig.frame(2200);
    QCOMPARE(rig.status(rig.cam).state, AiCameraManager::Status::Off);
}

void TestAiCameraManager::noRuntime()
{
    Rig rig(true);
    rig.service.setAnalyzerFactory([](QString* error) {
        *error = QStringLiteral("no runtime");
        return std::unique_ptr<Analyzer>();
    });
    // The PTZ camera was moving when the service gave up.
    QTest::ignoreMessage(QtWarningMsg, "AI vision unavailable: no runtime");
    rig.tick();
    AiCameraManagerTest::send(*rig.manager, rig.ptz, PtzFollow::Command{0.2, 0.1, 0.0}, false);
    QSignalSpy changed(rig.manager.get(), &AiCameraManager::statusChanged);
    rig.frame(100);
    QTRY_VERIFY(changed.size() >= 4);
    QCOMPARE(rig.status(rig.cam).state, AiCameraManager::Status::NoRuntime);
    QCOMPARE(rig.status(rig.ptz).state, AiCameraManager::Status::NoRuntime);
    QVERIFY(rig.driver.lastIsStop());
    const qsizetype sent = rig.driver.calls.size();
    rig.frame(200);
    QCOMPARE(rig.driver.calls.size(), sent);
}

void TestAiCameraManager::visibleOnProgram_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("visible");
    QTest::newRow("programme") << "programme" << true;
    QTest::newRow("elsewhere") << "elsewhere" << false;
    QTest::newRow("null key") << "null" << false;
    QTest::newRow("mix active's visible layer") << "mix" << true;
    QTest::newRow("mix active's hidden layer") << "mix hidden" << false;
    QTest::newRow("four layers down") << "depth 4" << true;
    QTest::newRow("five layers down") << "depth 5" << false;
    QTest::newRow("overlay on air") << "overlay" << true;
    QTest::newRow("overlay at level 0") << "overlay level 0" << false;
    QTest::newRow("overlay on preview") << "overlay preview" << false;
    QTest::newRow("transition from") << "transition from" << true;
    QTest::newRow("transition to") << "transition to" << true;
    QTest::newRow("transition not running") << "transition stopped" << false;
    QTest::newRow("virtual source") << "virtual" << true;
    QTest::newRow("PTZ virtual input") << "ptz virtual" << true;
}

void TestAiCameraManager::visibleOnProgram()
{
    QFETCH(QString, how);
    QFETCH(bool, visible);
    SwitcherState state;
    const auto add = [&state](InputType type = InputType::Blank) {
        InputItem item;
        item.key = QUuid::createUuid();
        item.type = type;
        state.inputs.append(item);
        return item.key;
    };
    const auto at = [&state](const QUuid& key) -> InputItem& {
        for (InputItem& item : state.inputs) {
            if (item.key == key)
                return item;
        }
        return state.inputs.first();
    };
    const QUuid target = add(InputType::Image);
    const QUuid other = add();
    state.program = other;
    QUuid asked = target;
    if (how == "programme") {
        state.program = target;
    } else if (how == "null") {
        state.program = QUuid();
        asked = QUuid();
    } else if (how.startsWith("mix")) {
        const QUuid mix = add(InputType::Mix);
        const QUuid active = add();
        at(mix).video.mixActive = active;
        at(active).video.layers[3].input = target;
        at(active).video.layers[3].visible = how == "mix";
        state.program = mix;
    } else if (how.startsWith("depth")) {
        const int depth = how.back().digitValue();
        QUuid above = add();
        state.program = above;
        for (int level = 1; level < depth; ++level) {
            const QUuid next = add();
            at(above).video.layers[0].input = next;
            above = next;
        }
        at(above).video.layers[9].input = target;
    } else if (how.startsWith("overlay")) {
        OverlayChannel& channel = state.overlays[2];
        channel.key = target;
        channel.state = how == "overlay preview" ? OverlayChannel::Preview : OverlayChannel::On;
        channel.progress = how == "overlay level 0" ? 0.0 : 0.4;
    } else if (how.startsWith("transition")) {
        state.transition.running = how != "transition stopped";
        state.transition.from = how == "transition to" ? other : target;
        state.transition.to = how == "transition to" ? target : other;
    } else if (how == "virtual") {
        const QUuid v = add(InputType::Virtual);
        at(v).video.virtualSource = target;
        state.program = v;
    } else if (how == "ptz virtual") {
        const QUuid v = add(InputType::Camera);
        at(v).ptzVirtualOf = target;
        state.program = v;
    }
    QCOMPARE(tolv::vision::visibleOnProgram(state, asked), visible);
}

QTEST_GUILESS_MAIN(TestAiCameraManager)
#include "tst_aicameramanager.moc"
