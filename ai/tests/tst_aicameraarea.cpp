// The AI camera's engine side: the eight functions with their messages, the
// manual-control rule around dispatch, the automatic resume and release in
// the frame tick, and the manager's framing operations.
#include "ai/aicameraarea.h"
#include "engine/areacontext.h"
#include "engine/model/aicamera.h"
#include "engine/tests/enginefixture.h"
#include "video/videoarea.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace tolv;

namespace {

// Stands in for the PTZ functions: records whether the AI camera of the
// call's input was paused when the function ran.
struct PtzProbe final : Area {
    explicit PtzProbe(AreaContext& context) : context(context) {}
    QString name() const override { return QStringLiteral("probe"); }
    void registerFunctions(FunctionTable& table) override
    {
        // Two of these names move the camera and one only focuses, so a test can tell the
        // functions that must pause from the one that must not.
        for (const char* name : {"PTZMoveUp", "PTZMoveToVirtualInputPosition", "PTZFocusAuto"}) {
            table.add(FunctionGroup::Control, QLatin1String(name), [this](const FunctionCall& call) {
                // A virtual input carries no pause of its own; the flag to look at sits on the
                // camera it points to, so the lookup goes one step further through ptzVirtualOf.
                const InputItem* item = context.input(context.resolveInput(call.input));
                if (item && !item->ptzVirtualOf.isNull())
                    item = context.input(item->ptzVirtualOf);
                // An input that cannot be found is recorded as false, so the list gets one entry
                // for each run of a probe function.
                pausedWhenRun.append(item && item->aiPaused);
                return FunctionResult::success();
            });
        }
    }
    AreaContext& context;
    // Static because the tests hold no pointer to the probe. It outlives a single AiDesk, so a
    // test that compares the whole list has to clear it first.
    static inline QList<bool> pausedWhenRun;
};

// The video area supplies the real position and switching functions, the probe takes the place of
// the PTZ ones, and the AI camera area is the one under test. AiDesk relies on this having run.
void installTestAreas()
{
    installAreas({
        [](AreaContext& c) { return std::make_unique<video::VideoArea>(c); },
        [](AreaContext& c) { return std::make_unique<PtzProbe>(c); },
        [](AreaContext& c) { return std::make_unique<ai::AiCameraArea>(c); },
    });
}

// Inputs 1 "Cam" (an image), 2 "Layout" (blank), 3 "Pic" (an image) and
// 4 "PTZ" (a camera with a VISCA head); Layout on programme, Pic in preview.
struct AiDesk : test::Rig {
    // Members are initialised in the order they are declared, and that order gives the inputs
    // their numbers 1 to 4, which the messages quote. Moving a line here changes the expected
    // texts.
    QUuid cam = add(QStringLiteral("Cam"), InputType::Image);
    QUuid layout = add(QStringLiteral("Layout"));
    QUuid pic = add(QStringLiteral("Pic"), InputType::Image);
    QUuid ptz = add(QStringLiteral("PTZ"), InputType::Camera);
    // The lookup is dereferenced unchecked, so the AI camera area must be among the installed
    // ones. The base class has already built the engine by the time this runs.
    ai::AiCameraArea& area = *ai::aiCameraAreaOf(engine);

    AiDesk()
    {
        state().program = layout;
        state().preview = pic;
        // With the mode left on Auto, a PTZ device on the input means the head does the framing
        // and the picture is not cropped. Cam has no device set, so it is framed digitally.
        item(ptz).ptzDevice = QStringLiteral("VISCA");
    }

    // Goes through the engine's dispatch and not straight to the area, because the pausing rule
    // works around dispatch. An empty input stands for the preview input, and an empty mix for the
    // main one.
    FunctionResult call(const QString& function, const QString& input = QString(), const QString& value = QString(),
                        const QString& mix = QString())
    {
        return engine.dispatch(function, input, value, QString(), QString(), mix);
    }
    // A PTZ virtual input of the PTZ camera.
    QUuid addVirtual()
    {
        const QUuid key = add(QStringLiteral("Shot"), InputType::Camera);
        item(key).ptzVirtualOf = ptz;
        return key;
    }
};

// Sets the same zoom on both axes and leaves crop and rotation at their defaults, so a
// whole-position comparison also notices a stray change to those.
VideoPosition framedAt(double zoom, double panX, double panY)
{
    VideoPosition p;
    p.zoomX = p.zoomY = zoom;
    p.panX = panX;
    p.panY = panY;
    return p;
}

} // namespace

// Each test function, and each data row, builds a fresh AiDesk, so inputs, clock and settings do
// not carry over. The probe's static list is the exception.
class TestAiCameraArea : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void messages_data();
    void messages();
    void switching();
    void pauseAndResume();
    void setAiCamera();
    void applyFraming();
    void positionFunctionsPause();
    void setInputPosition_data();
    void setInputPosition();
    void ptzFunctionsPauseFirst();
    void recallOfVirtualInput();
    void mixCallsLeaveAlone();
    void automaticResume();
    void tickReleases();
    void matchLayout();
    void matchBox();
};

// The rows fix the wording of each message and also which check wins when a call is wrong in more
// than one way.
void TestAiCameraArea::messages_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");

    // The property list is taken from the code under test, so a new property changes the expected
    // text with it; the words around it are fixed here.
    const QString names = aicam::propertyNames().join(", ");
    const QString property = QStringLiteral("Value must be \"<Property>,<value>\" (%1).").arg(names);
    const QString layoutValue = "Value must be \"<head 0.02-0.9>,<eye line 0-0.95>[,<centre x 0-1>[,<look room "
                                "0-0.3>]]\" (fractions of each box).";
    const QString boxValue = "Value must be \"<layer 1-10>,<eye y px>,<head height px>,<face x px>[,<look room "
                             "px>]\" (output pixels).";
    // Input 2 is the blank Layout. The message gives its number even where the row names it by
    // title, as in the row "Off, blank".
    const QString noFrame = "Input 2 has no picture the AI camera can frame.";
    const QString done = "Function completed successfully.";

    QTest::newRow("On") << "AICameraOn" << "1" << "" << true << done;
    // The empty input resolves to the preview, which is Pic, an image the AI camera can frame.
    QTest::newRow("On, preview") << "AICameraOn" << "" << "" << true << done;
    QTest::newRow("On, blank") << "AICameraOn" << "2" << "" << false << noFrame;
    QTest::newRow("On, unknown") << "AICameraOn" << "Nobody" << "" << false << "Input not found: Nobody";
    QTest::newRow("Off, blank") << "AICameraOff" << "Layout" << "" << false << noFrame;
    QTest::newRow("OnOff") << "AICameraOnOff" << "1" << "" << true << done;
    // Pausing and resuming need an active AI camera, and on a fresh desk it is off for each input.
    // A blank input gets the no-picture message before this one.
    QTest::newRow("Pause, off") << "AICameraPause" << "1" << "" << false << "The AI camera of input 1 is off.";
    QTest::newRow("Resume, off") << "AICameraResume" << "3" << "" << false << "The AI camera of input 3 is off.";
    QTest::newRow("Pause, blank") << "AICameraPause" << "2" << "" << false << noFrame;
    QTest::newRow("Set, no comma") << "SetAICamera" << "1" << "Mode" << false << property;
    QTest::newRow("Set, empty") << "SetAICamera" << "1" << "" << false << property;
    // Both the value and the input are wrong here. The form of the value is checked first, so the
    // property message is expected and not the one about the picture.
    QTest::newRow("Set, no comma on blank") << "SetAICamera" << "2" << "Mode" << false << property;
    QTest::newRow("Set, blank") << "SetAICamera" << "2" << "Mode,PTZ" << false << noFrame;
    // 0.5 lies in the gap between the special value 0 and the lowest real zoom of 1.
    QTest::newRow("Set, MaxZoom 0.5") << "SetAICamera" << "1" << "MaxZoom,0.5" << false
                                      << "MaxZoom must be 0 (auto) or 1 to 4.";
    // A comma with nothing after it passes the form check and fails only as a value of Mode.
    QTest::newRow("Set, Mode empty") << "SetAICamera" << "1" << "Mode," << false
                                     << "Mode must be Auto, Digital or PTZ.";
    QTest::newRow("Set, unknown") << "SetAICamera" << "1" << "Zoom,2" << false
                                  << QStringLiteral("Unknown AI camera property: Zoom (%1)").arg(names);
    // Only the first comma separates name from value: the name is "Target" once trimmed, and
    // "0.3,0.4" goes on whole. The AI camera is still off here, so settings can be changed before
    // it is switched on.
    QTest::newRow("Set, Target") << "SetAICamera" << "1" << " Target , 0.3,0.4 " << true << done;
    QTest::newRow("Layout, five parts") << "AICameraMatchLayout" << "2" << "0.3,0.4,0.5,0.1,0" << false
                                        << layoutValue;
    QTest::newRow("Layout, one part") << "AICameraMatchLayout" << "2" << "0.3" << false << layoutValue;
    QTest::newRow("Layout, centre 1.5") << "AICameraMatchLayout" << "2" << "0.3,0.4,1.5" << false << layoutValue;
    QTest::newRow("Layout, unknown input") << "AICameraMatchLayout" << "9" << "0.3,0.4" << false
                                           << "Input not found: 9";
    // The value is well formed, but the layers of a fresh Layout are empty, so the search for AI
    // camera inputs ends with none.
    QTest::newRow("Layout, no AI layer") << "AICameraMatchLayout" << "2" << "0.3,0.4" << false
                                         << "No layer of input 2 shows an input with the AI camera on.";
    // The box rows each break one rule: a layer above 10, a layer that is not whole, a head
    // without height, a negative look room, and a missing face position.
    QTest::newRow("Box, layer 11") << "AICameraMatchBox" << "2" << "11,400,200,960" << false << boxValue;
    QTest::newRow("Box, layer 2.5") << "AICameraMatchBox" << "2" << "2.5,400,200,960" << false << boxValue;
    QTest::newRow("Box, head 0") << "AICameraMatchBox" << "2" << "2,400,0,960" << false << boxValue;
    QTest::newRow("Box, look room -1") << "AICameraMatchBox" << "2" << "2,400,200,960,-1" << false << boxValue;
    QTest::newRow("Box, three parts") << "AICameraMatchBox" << "2" << "2,400,200" << false << boxValue;
    QTest::newRow("Box, empty layer") << "AICameraMatchBox" << "2" << "1,400,200,960" << false
                                      << "Layer 1 of input 2 shows no input with the AI camera on.";
}

void TestAiCameraArea::messages()
{
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(QString, value);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    AiDesk desk;
    // A copy, not a reference: it has to keep the state from before the call for the comparison
    // below.
    const InputItem before = desk.item(desk.cam);
    QSignalSpy spy(&desk.engine, &Engine::aiCameraChanged);
    const FunctionResult r = desk.call(function, input, value);
    QCOMPARE(r.ok, ok);
    QCOMPARE(r.message, message);
    // Failures change nothing and tell nothing.
    if (!ok) {
        QVERIFY(desk.item(desk.cam) == before);
        QCOMPARE(spy.count(), 0);
    } else {
        // Each successful row really changes something on a fresh desk, so exactly one signal is
        // due. A row that repeats the current state would not fit here.
        QCOMPARE(spy.count(), 1);
    }
}

void TestAiCameraArea::switching()
{
    AiDesk desk;
    QSignalSpy spy(&desk.engine, &Engine::aiCameraChanged);
    // Read before the call, because only a rise of the revision is checked and not a particular
    // number.
    const quint64 revision = desk.engine.stateRevision();
    QVERIFY(desk.call("AICameraOn", "Cam").ok);
    QVERIFY(desk.item(desk.cam).aiCamera.enabled);
    QVERIFY(desk.engine.stateRevision() > revision);
    QCOMPARE(spy.count(), 1);
    // The signal's first argument is the key of the input that changed.
    QCOMPARE(spy.at(0).at(0).toUuid(), desk.cam);
    QVERIFY(desk.call("AICameraOnOff", "Cam").ok);
    QVERIFY(!desk.item(desk.cam).aiCamera.enabled);

    // Switching off a framed and paused input gives back its own position
    // and clears the pause.
    desk.call("AICameraOn", "Cam");
    const VideoPosition own = framedAt(0.5, 0.2, 0.1);
    desk.item(desk.cam).video.position = own;
    QVERIFY(desk.area.applyAiFraming(desk.cam, 2.0, 0.4, 0.0));
    // The pause is written by hand because AICameraPause would end the framing, and this case
    // needs an input that is framed and paused at once.
    desk.item(desk.cam).aiPaused = true;
    desk.item(desk.cam).aiPausedAtMs = 5;
    QVERIFY(desk.call("AICameraOff", "Cam").ok);
    const InputItem& off = desk.item(desk.cam);
    QVERIFY(off.video.position == own);
    QVERIFY(!off.aiFramed && !off.aiPaused);
    // -1 is the time of an input that is not paused; 0 would be a valid clock reading.
    QCOMPARE(off.aiPausedAtMs, qint64(-1));

    // A camera of the AI Track category stays active when switched off:
    // its framing and pause stay.
    InputItem& tracked = desk.item(desk.ptz);
    // This input was never switched on: the category alone makes aicam::active true. Switching off
    // must therefore not clean up, or a camera still being tracked would lose its pause.
    tracked.category = 7;
    tracked.aiPaused = true;
    tracked.aiPauseReason = QStringLiteral("PTZMoveUp");
    QVERIFY(desk.call("AICameraOff", "PTZ").ok);
    QVERIFY(aicam::active(desk.item(desk.ptz)));
    QVERIFY(desk.item(desk.ptz).aiPaused);
}

void TestAiCameraArea::pauseAndResume()
{
    AiDesk desk;
    desk.call("AICameraOn", "Cam");
    // The pause is stamped with the engine's clock, so the time has to be set before the call.
    desk.clock->set(1000);
    QVERIFY(desk.call("AICameraPause", "Cam").ok);
    InputItem& item = desk.item(desk.cam);
    QVERIFY(item.aiPaused);
    QCOMPARE(item.aiPauseReason, QStringLiteral("AICameraPause"));
    QCOMPARE(item.aiPausedAtMs, qint64(1000));
    QVERIFY(!item.aiPausedForRecall);
    // Already paused: the first reason and time stay.
    item.aiPauseReason = QStringLiteral("SetZoom");
    desk.clock->set(2000);
    QVERIFY(desk.call("AICameraPause", "Cam").ok);
    QCOMPARE(desk.item(desk.cam).aiPauseReason, QStringLiteral("SetZoom"));
    QCOMPARE(desk.item(desk.cam).aiPausedAtMs, qint64(1000));
    // A pause of a framed input keeps the framed picture as its own.
    QVERIFY(desk.call("AICameraResume", "Cam").ok);
    QVERIFY(!desk.item(desk.cam).aiPaused);
    QVERIFY(desk.area.applyAiFraming(desk.cam, 2.0, 0.5, 0.0));
    QVERIFY(desk.call("AICameraPause", "Cam").ok);
    QVERIFY(!desk.item(desk.cam).aiFramed);
    QVERIFY(desk.item(desk.cam).video.position == framedAt(2.0, 0.5, 0.0));
    // The saved position follows the framed one, so no later release can jump back to the picture
    // from before the framing.
    QVERIFY(desk.item(desk.cam).aiSavedPosition == framedAt(2.0, 0.5, 0.0));
    // Resuming a running camera changes nothing but succeeds.
    QVERIFY(desk.call("AICameraResume", "Cam").ok);
    QVERIFY(desk.call("AICameraResume", "Cam").ok);
    QCOMPARE(desk.item(desk.cam).aiPausedAtMs, qint64(-1));
}

void TestAiCameraArea::setAiCamera()
{
    AiDesk desk;
    desk.call("AICameraOn", "Cam");
    // The third part reads back as the face centre, 0.6, and the fifth as the look side, -1.
    // Giving a target also turns the shot to Custom.
    QVERIFY(desk.call("SetAICamera", "Cam", "Target,0.25,0.3,0.6,0.1,-1").ok);
    const AiCameraSettings& s = desk.item(desk.cam).aiCamera;
    QCOMPARE(s.shot, AiShot::Custom);
    QCOMPARE(s.targetLookSide, -1);
    QCOMPARE(s.targetCentreX, 0.6);

    // Moving from cropping to the PTZ camera gives back the own position.
    const VideoPosition own = framedAt(0.8, 0.0, 0.0);
    desk.item(desk.cam).video.position = own;
    QVERIFY(desk.area.applyAiFraming(desk.cam, 3.0, 1.0, -1.0));
    // A change of shot keeps the framing. Checking that first shows that the release below comes
    // from the mode and not from just any setting.
    QVERIFY(desk.call("SetAICamera", "Cam", "Shot,Full").ok);
    QVERIFY(desk.item(desk.cam).aiFramed);
    QVERIFY(desk.call("SetAICamera", "Cam", "Mode,PTZ").ok);
    QVERIFY(!desk.item(desk.cam).aiFramed);
    QVERIFY(desk.item(desk.cam).video.position == own);
}

void TestAiCameraArea::applyFraming()
{
    AiDesk desk;
    // Inactive: refused.
    QVERIFY(!desk.area.applyAiFraming(desk.cam, 2.0, 0.0, 0.0));
    // A key that belongs to no input is refused in the same way as an inactive one.
    QVERIFY(!desk.area.applyAiFraming(QUuid::createUuid(), 2.0, 0.0, 0.0));
    desk.call("AICameraOn", "Cam");
    VideoPosition own;
    own.cropX1 = 0.1;
    own.rotateZ = 5;
    desk.item(desk.cam).video.position = own;

    QSignalSpy spy(&desk.engine, &Engine::aiCameraChanged);
    const quint64 state = desk.engine.stateRevision();
    const quint64 render = desk.engine.renderRevision();
    // Each argument meets a different limit: zoom 12 is cut to 5, a pan that is not a number
    // becomes 0, and 3 is cut to 2.
    QVERIFY(desk.area.applyAiFraming(desk.cam, 12.0, std::nan(""), 3.0));
    const InputItem& item = desk.item(desk.cam);
    QVERIFY(item.aiFramed);
    QVERIFY(item.aiSavedPosition == own);
    QCOMPARE(item.video.position.zoomX, 5.0);
    QCOMPARE(item.video.position.zoomY, 5.0);
    QCOMPARE(item.video.position.panX, 0.0);
    QCOMPARE(item.video.position.panY, 2.0);
    // Crop and rotation are never touched.
    QCOMPARE(item.video.position.cropX1, 0.1);
    QCOMPARE(item.video.position.rotateZ, 5.0);
    // The signal marks the start of framing. The render revision rises because the picture moved,
    // while the state revision stays, so framing does not count as a change of state.
    QCOMPARE(spy.count(), 1);
    QVERIFY(desk.engine.renderRevision() > render);
    QCOMPARE(desk.engine.stateRevision(), state);

    // The next frames change only the position; the same values change nothing.
    QVERIFY(desk.area.applyAiFraming(desk.cam, std::nan(""), 0.0, 0.0));
    QCOMPARE(desk.item(desk.cam).video.position.zoomX, 1.0);
    QVERIFY(desk.item(desk.cam).aiSavedPosition == own);
    const quint64 after = desk.engine.renderRevision();
    // These equal the values now stored, so the call succeeds without asking for a new render.
    QVERIFY(desk.area.applyAiFraming(desk.cam, 1.0, 0.0, 0.0));
    QCOMPARE(desk.engine.renderRevision(), after);
    // The lower ends: 0.01 is raised to 0.1 and -9 to -2.
    QVERIFY(desk.area.applyAiFraming(desk.cam, 0.01, -9.0, 0.0));
    QCOMPARE(desk.item(desk.cam).video.position.zoomX, 0.1);
    QCOMPARE(desk.item(desk.cam).video.position.panX, -2.0);
    QCOMPARE(spy.count(), 1);

    // Release with restore brings the own position back.
    desk.area.releaseAiFraming(desk.cam, true);
    QVERIFY(!desk.item(desk.cam).aiFramed);
    QVERIFY(desk.item(desk.cam).video.position == own);
    QCOMPARE(spy.count(), 2);
    // With the framing gone there is nothing to release, so the second call sends no signal.
    desk.area.releaseAiFraming(desk.cam, true);
    QCOMPARE(spy.count(), 2);

    // Paused, or framed by the PTZ camera: refused.
    desk.item(desk.cam).aiPaused = true;
    QVERIFY(!desk.area.applyAiFraming(desk.cam, 2.0, 0.0, 0.0));
    // The AI camera of this input is on, yet its PTZ head does the framing, so cropping is refused
    // and nothing is marked as framed.
    desk.call("AICameraOn", "PTZ");
    QVERIFY(!desk.area.applyAiFraming(desk.ptz, 2.0, 0.0, 0.0));
    QVERIFY(!desk.item(desk.ptz).aiFramed);
}

void TestAiCameraArea::positionFunctionsPause()
{
    AiDesk desk;
    desk.call("AICameraOn", "Cam");
    QVERIFY(desk.area.applyAiFraming(desk.cam, 2.0, 0.6, 0.2));
    desk.clock->set(500);
    // Function names match without regard to case, and the pause reason keeps the spelling the
    // caller used.
    QVERIFY(desk.call("setzoom", "Cam", "3").ok);
    const InputItem& item = desk.item(desk.cam);
    QVERIFY(item.aiPaused);
    QCOMPARE(item.aiPauseReason, QStringLiteral("setzoom"));
    QCOMPARE(item.aiPausedAtMs, qint64(500));
    QVERIFY(!item.aiPausedForRecall);
    // The operator's zoom and the framed pan stay; nothing is restored later.
    QVERIFY(!item.aiFramed);
    // The pause first makes the framed picture the input's own, then the function sets its zoom on
    // top: 3 comes from the operator and 0.6 from the framing.
    QCOMPARE(item.video.position.zoomX, 3.0);
    QCOMPARE(item.video.position.panX, 0.6);
    // A late frame tick neither resumes the camera nor brings an older position back.
    desk.tickAt(100000);
    QCOMPARE(desk.item(desk.cam).video.position.zoomX, 3.0);

    // A failed position call pauses nothing; a PTZ-framed input is not paused by one.
    QVERIFY(desk.call("AICameraResume", "Cam").ok);
    // The value 9 is refused, so the pause depends on the call's success. Compare the PTZ
    // functions, which pause before they run.
    QVERIFY(!desk.call("SetPanX", "Cam", "9").ok);
    QVERIFY(!desk.item(desk.cam).aiPaused);
    desk.call("AICameraOn", "PTZ");
    // Crop and zoom belong to the digital picture. They do not compete with an AI camera that
    // moves the head.
    QVERIFY(desk.call("SetCropX1", "PTZ", "0.1").ok);
    QVERIFY(!desk.item(desk.ptz).aiPaused);
    // Other inputs' calls leave it alone.
    QVERIFY(desk.call("SetZoom", "Pic", "2").ok);
    QVERIFY(!desk.item(desk.cam).aiPaused);
}

// The first part of the value chooses the target: 0 is the input's own position, a higher number
// one of its layers. Only the own position is what the AI camera moves.
void TestAiCameraArea::setInputPosition_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("pauses");

    QTest::newRow("own position") << "SetInputPosition" << "0,Zoom,2" << true;
    QTest::newRow("own position, spaces") << "SetInputPosition" << " 0 ,PanX,0.5" << true;
    QTest::newRow("layer 1") << "SetInputPosition" << "1,Zoom,2" << false;
    QTest::newRow("paste own") << "PasteInputPosition" << "0,Pic,0" << true;
    // The last part is 0 here as well, which shows that only the first part decides.
    QTest::newRow("paste layer") << "PasteInputPosition" << "1,Pic,0" << false;
}

void TestAiCameraArea::setInputPosition()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(bool, pauses);
    AiDesk desk;
    desk.call("AICameraOn", "Cam");
    QVERIFY(desk.call(function, "Cam", value).ok);
    QCOMPARE(desk.item(desk.cam).aiPaused, pauses);
    if (pauses)
        QCOMPARE(desk.item(desk.cam).aiPauseReason, function);
}

void TestAiCameraArea::ptzFunctionsPauseFirst()
{
    AiDesk desk;
    // Entries from earlier tests would otherwise stand in front of the two expected ones.
    PtzProbe::pausedWhenRun.clear();
    desk.call("AICameraOn", "PTZ");
    QVERIFY(desk.call("PTZFocusAuto", "PTZ").ok);
    QVERIFY(!desk.item(desk.ptz).aiPaused);
    QVERIFY(desk.call(" PTZMoveUp ", "PTZ").ok);
    // The first entry is the focus call, which leaves the AI camera running. The second shows that
    // the pause was already set when the move ran, so the two never steer the head together.
    QCOMPARE(PtzProbe::pausedWhenRun, (QList<bool>{false, true}));
    const InputItem& item = desk.item(desk.ptz);
    QCOMPARE(item.aiPauseReason, QStringLiteral("PTZMoveUp"));
    QVERIFY(!item.aiPausedForRecall);
    // A PTZ function that is not built pauses all the same: the camera is
    // taken over before anything runs.
    desk.call("AICameraResume", "PTZ");
    // The probe does not offer this name, so the dispatch fails, and the pause can only come from
    // the name itself.
    QVERIFY(!desk.call("PTZMoveLeft", "PTZ").ok);
    QVERIFY(desk.item(desk.ptz).aiPaused);
    // A digitally framed input is not paused by a PTZ function.
    desk.call("AICameraOn", "Cam");
    desk.call("PTZMoveUp", "Cam");
    QVERIFY(!desk.item(desk.cam).aiPaused);
    // An empty Input is the preview input.
    desk.call("AICameraResume", "PTZ");
    // Making the camera the preview input lets the call below reach it without naming it.
    desk.state().preview = desk.ptz;
    desk.call("PTZMoveUp");
    QVERIFY(desk.item(desk.ptz).aiPaused);
}

void TestAiCameraArea::recallOfVirtualInput()
{
    AiDesk desk;
    desk.call("AICameraOn", "PTZ");
    const QUuid shot = desk.addVirtual();
    // The pause lands on the camera behind the shot and is marked as a recall, unlike the one from
    // PTZMoveUp. The virtual input itself stays unpaused.
    QVERIFY(desk.call("PTZMoveToVirtualInputPosition", "Shot").ok);
    QVERIFY(desk.item(desk.ptz).aiPaused);
    QVERIFY(desk.item(desk.ptz).aiPausedForRecall);
    QCOMPARE(desk.item(desk.ptz).aiPauseReason, QStringLiteral("PTZMoveToVirtualInputPosition"));
    QVERIFY(!desk.item(shot).aiPaused);

    // Cutting an ordinary input pauses nothing; cutting the virtual input
    // recalls its position and pauses the camera after the cut.
    desk.call("AICameraResume", "PTZ");
    // Pic goes to programme here. It has no link to the PTZ camera, so this cut recalls nothing.
    QVERIFY(desk.call("Cut").ok);
    QCOMPARE(desk.state().program, desk.pic);
    QVERIFY(!desk.item(desk.ptz).aiPaused);
    desk.state().preview = shot;
    QVERIFY(desk.call("Cut").ok);
    QCOMPARE(desk.state().program, shot);
    QVERIFY(desk.item(desk.ptz).aiPaused);
    QVERIFY(desk.item(desk.ptz).aiPausedForRecall);
    QCOMPARE(desk.item(desk.ptz).aiPauseReason, QStringLiteral("Cut"));
    // Coming to preview counts too.
    desk.call("AICameraResume", "PTZ");
    // The cut put Pic back in preview, so Shot is not there yet and PreviewInput really brings it
    // in.
    QCOMPARE(desk.state().preview, desk.pic);
    QVERIFY(desk.call("PreviewInput", "Shot").ok);
    QVERIFY(desk.item(desk.ptz).aiPaused);
    QCOMPARE(desk.item(desk.ptz).aiPauseReason, QStringLiteral("PreviewInput"));
}

void TestAiCameraArea::mixCallsLeaveAlone()
{
    AiDesk desk;
    desk.call("AICameraOn", "Cam");
    desk.call("AICameraOn", "PTZ");
    desk.area.applyAiFraming(desk.cam, 2.0, 0.0, 0.0);
    // The same two functions pause in the main mix. Sent to mix 2 they leave the pause flags and
    // the framing alone.
    desk.call("PTZMoveUp", "PTZ", QString(), "2");
    desk.call("SetZoom", "Cam", "3", "2");
    QVERIFY(!desk.item(desk.ptz).aiPaused);
    QVERIFY(!desk.item(desk.cam).aiPaused);
    QVERIFY(desk.item(desk.cam).aiFramed);
    // Mix 0 is the main mix.
    desk.call("PTZMoveUp", "PTZ", QString(), " 0 ");
    QVERIFY(desk.item(desk.ptz).aiPaused);
}

void TestAiCameraArea::automaticResume()
{
    AiDesk desk;
    desk.call("AICameraOn", "Cam");
    // The value is in seconds and the clock in milliseconds: paused at 1000, the camera is due at
    // 1000 + 30 x 1000 = 31000.
    desk.call("SetAICamera", "Cam", "AutoResume,30");
    desk.call("AICameraOn", "Pic");
    desk.clock->set(1000);
    desk.call("AICameraPause", "Cam");
    desk.call("AICameraPause", "Pic");
    // Created after the pauses, so that it counts only the resume.
    QSignalSpy spy(&desk.engine, &Engine::aiCameraChanged);
    desk.tickAt(30999);
    QVERIFY(desk.item(desk.cam).aiPaused);
    QCOMPARE(spy.count(), 0);
    // The limit itself counts: 30999 is one millisecond short and 31000 is enough.
    desk.tickAt(31000);
    QVERIFY(!desk.item(desk.cam).aiPaused);
    QCOMPARE(desk.item(desk.cam).aiPausedAtMs, qint64(-1));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toUuid(), desk.cam);
    // AutoResume 0 keeps the pause.
    desk.tickAt(10000000);
    QVERIFY(desk.item(desk.pic).aiPaused);
}

void TestAiCameraArea::tickReleases()
{
    AiDesk desk;
    desk.call("AICameraOn", "Cam");
    const VideoPosition own = framedAt(0.9, 0.1, 0.0);
    desk.item(desk.cam).video.position = own;
    desk.area.applyAiFraming(desk.cam, 2.0, 0.0, 0.0);
    // A tick with nothing changed must leave the framing in place. Without this check, a tick that
    // released every input would pass too.
    desk.tickAt(10);
    QVERIFY(desk.item(desk.cam).aiFramed);
    // The input now has a PTZ head (mode Auto): the framing goes.
    desk.item(desk.cam).ptzDevice = QStringLiteral("VISCA");
    QSignalSpy spy(&desk.engine, &Engine::aiCameraChanged);
    desk.tickAt(20);
    QVERIFY(!desk.item(desk.cam).aiFramed);
    QVERIFY(desk.item(desk.cam).video.position == own);
    QCOMPARE(spy.count(), 1);
    // No longer active: likewise.
    desk.item(desk.cam).ptzDevice = QStringLiteral("None");
    desk.area.applyAiFraming(desk.cam, 2.0, 0.0, 0.0);
    // Written directly because AICameraOff would release the framing at once, and here the tick
    // has to notice the change.
    desk.item(desk.cam).aiCamera.enabled = false;
    desk.tickAt(30);
    QVERIFY(!desk.item(desk.cam).aiFramed);
    QVERIFY(desk.item(desk.cam).video.position == own);
}

void TestAiCameraArea::matchLayout()
{
    AiDesk desk;
    desk.call("AICameraOn", "Cam");
    desk.call("AICameraOn", "PTZ");
    VideoLayers& layers = desk.item(desk.layout).video.layers;
    // Indexes start at 0 and the layers in values and messages at 1, so this is layer 2.
    layers[1].input = desk.cam;
    layers[1].position = framedAt(0.5, -0.5, 0.0); // the left half
    layers[3].input = desk.pic;                    // AI camera off
    layers[4].input = desk.ptz;
    layers[4].visible = false;

    QSignalSpy spy(&desk.engine, &Engine::aiCameraChanged);
    FunctionResult r = desk.call("AICameraMatchLayout", "Layout", "0.3,0.4,0.5,0.2");
    QVERIFY(r.ok);
    // Of the three filled layers only one counts: Pic has its AI camera off and the PTZ layer is
    // hidden.
    QCOMPARE(r.message, QStringLiteral("Size target set for 1 AI camera input(s)."));
    const AiCameraSettings& s = desk.item(desk.cam).aiCamera;
    QCOMPARE(s.shot, AiShot::Custom);
    const aicam::SizeTarget t = aicam::targetForLayer(layers[1].position, 0.3, 0.4, 0.5, 0.2);
    QCOMPARE(s.targetHead, t.head);
    QCOMPARE(s.targetEyeLine, t.eyeLine);
    QCOMPARE(s.targetLookRoom, 0.2);
    // A box in the left half gets side 1 and one in the right half, further down, gets -1: the
    // look room points towards the middle of the layout.
    QCOMPARE(s.targetLookSide, 1);
    // Bust is the shot these two started with, so neither was given a target.
    QCOMPARE(desk.item(desk.pic).aiCamera.shot, AiShot::Bust);
    QCOMPARE(desk.item(desk.ptz).aiCamera.shot, AiShot::Bust);
    QCOMPARE(spy.count(), 1);

    // An input in two layers counts twice and the later layer wins.
    layers[6].input = desk.cam;
    layers[6].position = framedAt(0.5, 0.5, 0.0);
    // An empty input means the preview here too, and Pic has no layers that show an AI camera.
    r = desk.call("AICameraMatchLayout", "", "0.3,0.4,0.5,0.2");
    QVERIFY(!r.ok); // the preview input (Pic) shows nothing
    r = desk.call("AICameraMatchLayout", "2", "0.3,0.4,0.5,0.2");
    QCOMPARE(r.message, QStringLiteral("Size target set for 2 AI camera input(s)."));
    QCOMPARE(desk.item(desk.cam).aiCamera.targetLookSide, -1);

    // Only a hidden AI camera layer: none.
    layers[1].input = layers[6].input = QUuid();
    r = desk.call("AICameraMatchLayout", "Layout", "0.3,0.4");
    QCOMPARE(r.message, QStringLiteral("No layer of input 2 shows an input with the AI camera on."));
}

void TestAiCameraArea::matchBox()
{
    AiDesk desk;
    desk.call("AICameraOn", "Cam");
    VideoLayers& layers = desk.item(desk.layout).video.layers;
    layers[1].input = desk.cam;
    layers[1].visible = false; // a hidden layer may be matched
    layers[1].position = framedAt(0.5, 0.5, 0.0);
    QSignalSpy spy(&desk.engine, &Engine::aiCameraChanged);
    // The parts are layer, eye height, head height, face position and look room in output pixels.
    // At 1920 wide, 1440 is the middle of the right half, where this layer sits.
    const FunctionResult r = desk.call("AICameraMatchBox", "Layout", "2, 400, 200, 1440, 96");
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.message, QStringLiteral("Function completed successfully."));
    // The expected target comes from the shared calculation, so this test covers parsing, the
    // choice of layer and storing, not the geometry itself.
    const aicam::SizeTarget t = aicam::targetForOutput(layers[1].position, QSizeF(1920, 1080), 400, 200, 1440, 96);
    const AiCameraSettings& s = desk.item(desk.cam).aiCamera;
    QCOMPARE(s.shot, AiShot::Custom);
    QCOMPARE(s.targetHead, t.head);
    QCOMPARE(s.targetEyeLine, t.eyeLine);
    QCOMPARE(s.targetCentreX, t.centreX);
    QCOMPARE(s.targetLookRoom, t.lookRoom);
    QCOMPARE(s.targetLookSide, -1);
    QCOMPARE(spy.count(), 1);
    // The same target again succeeds and marks nothing changed.
    const quint64 revision = desk.engine.stateRevision();
    // Only the spaces differ from the first call, so the computed target is identical and neither
    // the signal nor the state revision moves.
    QVERIFY(desk.call("AICameraMatchBox", "Layout", "2,400,200,1440,96").ok);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(desk.engine.stateRevision(), revision);
    // Another layer, or an input whose AI camera is off.
    layers[2].input = desk.pic;
    // Layer 3 is index 2, which holds Pic. It is filled, but its AI camera is off, so it gets the
    // same message as an empty layer.
    QCOMPARE(desk.call("AICameraMatchBox", "Layout", "3,400,200,960").message,
             QStringLiteral("Layer 3 of input 2 shows no input with the AI camera on."));
}

// Runs with a core application and no window system. The generated main calls initMain first,
// which is how the areas are installed before any desk is built.
QTEST_GUILESS_MAIN(TestAiCameraArea)
#include "tst_aicameraarea.moc"
