// Virtual inputs, settings copies, stingers and the transition buttons that
// run a stinger: what each call adds, copies or switches, its messages, the
// picture of a virtual input, the stinger's cut and end on the engine's
// manual clock, and the preset round trip of what these functions set.
#include "engine/tests/enginefixture.h"
#include "video/cpupictures.h"
#include "video/tests/fakeframesource.h"
#include "video/tests/videocalls.h"
#include "video/videoarea.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace tolv;
using test::Check;
using test::Desk;
using test::kNoCheck;
using test::kNothing;
using test::Rig;
using test::Setup;
using test::videoOf;

namespace {

void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<video::VideoArea>(context); }});
}

InputEffect blur(double strength)
{
    InputEffect e(InputEffectType::GaussianBlur);
    e.strength = strength;
    return e;
}

// C's look: every group set, its key filled by B.
const Setup kLookOnC = [](Desk& d) {
    InputVideo& v = d.item(d.c).video;
    v.adjust.red = 40;
    v.colourCorrection.hue = 0.25;
    v.key.enabled = true;
    v.key.keyFillInput = d.b;
    v.layers[2].input = d.a;
    v.layers[2].position.zoomX = 0.5;
    v.effects = {blur(0.3), blur(0.6)};
    v.position.zoomX = 0.75;
};

} // namespace

class StingersTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    // Virtual inputs.
    void createVirtualInput();
    void virtualOfVirtual();
    void virtualWithoutPreview();
    void virtualShowsItsSourceWithItsOwnLook();
    // Settings copies.
    void copySettings_data();
    void copySettings();
    // Stingers.
    void stillStinger();
    void stingerWithoutCutPoint();
    void videoStinger();
    void stingerAutoOff();
    void stingerWithoutInput();
    void stingerDuringTransition();
    void stingerQueuedBehindItself();
    void stingerThatCannotStart();
    void transitionButtons();
    // Presets.
    void presetKeepsCopiesAndVirtualInputs();
};

// --- virtual inputs -----------------------------------------------------------------

void StingersTest::createVirtualInput()
{
    Settings settings;
    settings.options.autoPlayActive = true;
    settings.options.autoRestartActive = false;
    settings.options.autoPausePreview = true;
    settings.audio.autoMixing = true;
    Desk d;
    d.engine.setSettings(settings);
    kLookOnC(d);
    InputItem& cam = d.item(d.c);
    cam.title = QStringLiteral("Cam 1");
    cam.clickAction = QStringLiteral("Cut");
    cam.goAction = QStringLiteral("Transition2");
    cam.aspectRatio = QStringLiteral("Widescreen");
    cam.category = 3;
    cam.mirror = cam.sharpen = cam.deinterlaceBlend = cam.flattenLayers = true;
    cam.autoRestart = true;
    cam.hasAudio = true;
    cam.volume = 40.0;

    QSignalSpy inputs(&d.engine, &Engine::inputsChanged);
    const FunctionResult r = d.call(QStringLiteral("CreateVirtualInput"), QStringLiteral("Cam 1"), QStringLiteral("x"));
    QCOMPARE(r.message, successMessage());
    QCOMPARE(inputs.size(), 1);
    QCOMPARE(d.state().inputs.size(), 4);
    const InputItem& v = d.state().inputs.last();
    const InputItem& source = d.item(d.c);
    QCOMPARE(d.engine.lastAddedKey(), v.key);
    QVERIFY(!v.key.isNull() && v.key != source.key);
    QCOMPARE(v.type, InputType::Virtual);
    QCOMPARE(v.title, QStringLiteral("Virtual - Cam 1"));
    InputVideo expected = source.video;
    expected.virtualSource = d.c;
    QCOMPARE(v.video, expected);
    QCOMPARE(v.clickAction, source.clickAction);
    QCOMPARE(v.goAction, source.goAction);
    QCOMPARE(v.aspectRatio, source.aspectRatio);
    QCOMPARE(v.category, 3);
    QVERIFY(v.mirror && v.sharpen && v.deinterlaceBlend && v.flattenLayers);
    // The switches of new inputs come from the settings; sound stays default.
    QVERIFY(v.autoPlay && !v.autoRestart && v.autoPause);
    const InputItem fresh;
    QCOMPARE(v.hasAudio, fresh.hasAudio);
    QCOMPARE(v.volume, fresh.volume);
    QCOMPARE(v.audioAuto, fresh.audioAuto);
    QCOMPARE(v.sendToMaster, fresh.sendToMaster);
    // Preview and programme stay.
    QCOMPARE(d.state().program, d.a);
    QCOMPARE(d.state().preview, d.b);
}

void StingersTest::virtualOfVirtual()
{
    Desk d(QStringLiteral("Cam 1"));
    QVERIFY(d.call(QStringLiteral("CreateVirtualInput"), QStringLiteral("3")).ok);
    const QUuid first = d.engine.lastAddedKey();
    d.item(first).video.adjust.alpha = 100;
    QVERIFY(d.call(QStringLiteral("CreateVirtualInput"), QStringLiteral("4")).ok);
    const InputItem& second = d.state().inputs.last();
    QCOMPARE(second.title, QStringLiteral("Virtual - Virtual - Cam 1"));
    QCOMPARE(second.video.virtualSource, d.c);
    QCOMPARE(second.video.adjust.alpha, 100);
    // The empty Input is the preview input.
    QVERIFY(d.call(QStringLiteral("CreateVirtualInput")).ok);
    QCOMPARE(d.state().inputs.last().title, QStringLiteral("Virtual - B"));
    QCOMPARE(d.state().inputs.last().video.virtualSource, d.b);
}

void StingersTest::virtualWithoutPreview()
{
    Desk d;
    d.state().preview = QUuid();
    const quint64 state = d.engine.stateRevision();
    QCOMPARE(d.call(QStringLiteral("CreateVirtualInput")).message, QStringLiteral("No input in Preview."));
    QCOMPARE(d.call(QStringLiteral("CreateVirtualInput"), QStringLiteral("9")).message,
             QStringLiteral("Input not found: 9"));
    QCOMPARE(d.state().inputs.size(), 3);
    QCOMPARE(d.engine.stateRevision(), state);
}

// A virtual input draws its source's picture through its own copy of the
// look; a later change of the source's look does not reach it.
void StingersTest::virtualShowsItsSourceWithItsOwnLook()
{
    Desk d;
    QVERIFY(d.call(QStringLiteral("SetCCGainR"), QStringLiteral("3"), QStringLiteral("0.5")).ok);
    QVERIFY(d.call(QStringLiteral("CreateVirtualInput"), QStringLiteral("3")).ok);
    const QUuid v = d.engine.lastAddedKey();
    QVERIFY(d.call(QStringLiteral("SetCCGainR"), QStringLiteral("3"), QStringLiteral("0")).ok);
    QVERIFY(d.call(QStringLiteral("ActiveInput"), QStringLiteral("4")).ok);

    const Scene scene = d.engine.programScene();
    QCOMPARE(scene.base, v);
    test::FakeFrameSource frames;
    const QSize size(64, 36);
    frames.set(d.c, test::solid(size, Qt::red));
    video::CpuPictures pictures(frames);
    const QImage* shown = pictures.picture(v, scene.looks, scene.mirrored, size);
    QVERIFY(shown);
    COMPARE_PIXEL_WITHIN(shown->pixel(32, 18), qRgb(128, 0, 0), 1);
    const QImage* own = pictures.picture(d.c, scene.looks, scene.mirrored, size);
    QVERIFY(own);
    COMPARE_PIXEL_WITHIN(own->pixel(32, 18), qRgb(0, 0, 0), 1);

    // Without any look setting of its own it still shows its source.
    QVERIFY(d.call(QStringLiteral("ColourCorrectionReset"), QStringLiteral("4")).ok);
    const Scene plain = d.engine.programScene();
    const QImage* source = pictures.picture(v, plain.looks, plain.mirrored, size);
    QVERIFY(source);
    COMPARE_PIXEL_WITHIN(source->pixel(32, 18), qRgb(255, 0, 0), 1);
}

// --- settings copies ---------------------------------------------------------------

// Each row: the production change before the call, the call onto the preview
// input B (unless another Input is given), its answer and what it changed.
void StingersTest::copySettings_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message"); // empty: success
    QTest::addColumn<Check>("check");
    const auto row = [](const char* name, const Setup& setup, const char* input, const char* value, const char* message,
                        const Check& check) {
        QTest::newRow(name) << setup << QString::fromUtf8(input) << QString::fromUtf8(value)
                            << QString::fromUtf8(message) << check;
    };
    const auto copied = [](bool layers, bool colour, bool effects) {
        return Check([=](Desk& d) {
            const InputVideo& to = d.item(d.b).video;
            const InputVideo& from = d.item(d.c).video;
            const InputVideo none;
            QCOMPARE(to.layers, layers ? from.layers : none.layers);
            QCOMPARE(to.adjust, colour ? from.adjust : none.adjust);
            QCOMPARE(to.colourCorrection, colour ? from.colourCorrection : none.colourCorrection);
            QCOMPARE(to.effects, effects ? from.effects : none.effects);
            // The position is no group of its own.
            QCOMPARE(to.position, none.position);
            if (colour) {
                ColourKey key = from.key;
                key.keyFillInput = QUuid(); // B's key is filled by B: cleared
                QCOMPARE(to.key, key);
            } else {
                QCOMPARE(to.key, none.key);
            }
        });
    };
    const char* valueMessage = "Value must be \"<source input>,Layers|Colour|Effects\".";

    row("colour in lower case", kLookOnC, "", "3,colour", "", copied(false, true, false));
    row("color, by title", kLookOnC, "", "C,Color", "", copied(false, true, false));
    row("layers and effects", kLookOnC, "0", " C , layers | EFFECTS ", "", copied(true, false, true));
    row("all three", kLookOnC, "", "3,Layers|Colour|Effects", "", copied(true, true, true));
    row(
        "key fill kept when not the target",
        [](Desk& d) {
            kLookOnC(d);
            d.item(d.c).video.key.keyFillInput = d.a;
        },
        "", "3,Colour", "", [](Desk& d) { QCOMPARE(d.item(d.b).video.key.keyFillInput, d.a); });
    row("only separators", kLookOnC, "", "3,||", "", copied(false, false, false));
    row("onto itself", kLookOnC, "3", "3,Layers|Colour|Effects", "",
        [](Desk& d) { QCOMPARE(d.item(d.c).video.key.keyFillInput, d.b); });
    row("triggers", kLookOnC, "", "3,Layers|Triggers", "Triggers are not implemented yet (phase 3).", kNoCheck);
    row("audio", kLookOnC, "", "3,Layers|Audio", "Unknown settings group: Audio", kNoCheck);
    row("a blank group", kLookOnC, "", "3,Layers| |Colour", "Unknown settings group: ", kNoCheck);
    row("group before target", kLookOnC, "99", "3, Audio ", "Unknown settings group: Audio", kNoCheck);
    row("no comma", kLookOnC, "99", "3", valueMessage, kNoCheck);
    row("empty", kLookOnC, "", "", valueMessage, kNoCheck);
    row("no source", kLookOnC, "", " ,Layers", "Input parameter is required.", kNoCheck);
    row("source not found", kLookOnC, "", "Nobody,Layers", "Input not found: Nobody", kNoCheck);
    row("source before group", kLookOnC, "", "Nobody,Audio", "Input not found: Nobody", kNoCheck);
    row("target not found", kLookOnC, "99", "3,Layers", "Input not found: 99", kNoCheck);
}

void StingersTest::copySettings()
{
    QFETCH(Setup, setup);
    QFETCH(QString, input);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(Check, check);

    Desk d;
    setup(d);
    const QList<InputVideo> before = videoOf(d);
    const quint64 state = d.engine.stateRevision();
    QSignalSpy inputs(&d.engine, &Engine::inputsChanged);
    const FunctionResult r = d.call(QStringLiteral("CopyInputSettings"), input, value);
    const bool ok = message.isEmpty();
    QCOMPARE(r.message, ok ? successMessage() : message);
    QCOMPARE(r.ok, ok);
    QCOMPARE(d.engine.stateRevision(), state + (ok ? 1 : 0));
    QCOMPARE(inputs.size(), 0);
    if (ok)
        check(d);
    else
        QCOMPARE(videoOf(d), before);
}

// --- stingers ----------------------------------------------------------------------

namespace {

constexpr int kChannel9 = 8; // index of overlay channel 9, stinger 1

// A desk with a stinger input S (input 4) of that type set on stinger 1.
struct StingerDesk : Desk {
    QUuid s;
    explicit StingerDesk(InputType type = InputType::Image, int cutPoint = 600)
    {
        s = add(QStringLiteral("S"), type);
        record(kChannel9).stingerInput = s;
        record(kChannel9).stingerCutPoint = cutPoint;
        clock->set(1000);
    }
    video::VideoArea& video() { return *engine.area<video::VideoArea>(); }
    qint64 end(int m) { return video().stingerEndTimes()[std::size_t(m - 1)]; }
    // The programme scene's layer of overlay channel n, or none.
    std::optional<SceneLayer> layerOf(int n)
    {
        for (const SceneLayer& layer : engine.programScene().layers) {
            if (layer.channel == n)
                return layer;
        }
        return std::nullopt;
    }
};

} // namespace

// A still picture with a cut point of 600 ms shows at once, the programme
// changes after 600 ms and the channel clears after 1200 ms, each on the
// first tick at or after its time.
void StingersTest::stillStinger()
{
    StingerDesk d;
    const quint64 state = d.engine.stateRevision();
    QCOMPARE(d.call(QStringLiteral("Stinger1")).message, successMessage());
    QVERIFY(d.engine.stateRevision() > state);

    const std::optional<SceneLayer> shown = d.layerOf(9);
    QVERIFY(shown);
    QCOMPARE(shown->input, d.s);
    QCOMPARE(shown->progress, 1.0);
    const OverlayChannel& ch = d.channel(kChannel9);
    QCOMPARE(ch.state, int(OverlayChannel::On));
    QCOMPARE(ch.anim, OverlayAnim::None);
    QCOMPARE(ch.lastKey, d.s);
    QCOMPARE(ch.onAirSinceMs, qint64(1000));
    QCOMPARE(d.end(1), qint64(2200));
    const RunningTransition& t = d.state().transition;
    QVERIFY(t.running);
    QCOMPARE(t.effect, QStringLiteral("Stinger1"));
    QCOMPARE(t.source, QStringLiteral("Stinger1"));
    QCOMPARE(t.durationMs, 600);
    QCOMPARE(t.to, d.b);

    d.tickAt(1599);
    QCOMPARE(d.state().program, d.a);
    QCOMPARE(d.engine.programScene().base, d.a); // a stinger transition shows no blend
    d.tickAt(1600);
    QCOMPARE(d.state().program, d.b);
    QVERIFY(!d.state().transition.running);
    d.tickAt(2199);
    QVERIFY(d.layerOf(9));
    d.tickAt(2200);
    QVERIFY(!d.layerOf(9));
    QCOMPARE(d.channel(kChannel9).state, int(OverlayChannel::Off));
    QCOMPARE(d.end(1), qint64(-1));
}

// A cut point of 0 (or below) cuts at once and keeps the stinger on for a second.
void StingersTest::stingerWithoutCutPoint()
{
    for (const int cutPoint : {0, -50}) {
        StingerDesk d(InputType::Image, cutPoint);
        QVERIFY(d.call(QStringLiteral("Stinger1"), QStringLiteral("C")).ok);
        QCOMPARE(d.state().program, d.c);
        QVERIFY(!d.state().transition.running);
        QCOMPARE(d.channel(kChannel9).key, d.s);
        d.tickAt(1999);
        QVERIFY(d.layerOf(9));
        d.tickAt(2000);
        QVERIFY(!d.layerOf(9));
    }
}

// A video stinger plays from 0 and ends after its length.
void StingersTest::videoStinger()
{
    StingerDesk d(InputType::Video);
    InputItem& clip = d.item(d.s);
    clip.duration = 3000;
    clip.position = 1700;
    clip.completed = true;
    QSignalSpy seeks(&d.engine, &Engine::mediaSeekRequested);

    QVERIFY(d.call(QStringLiteral("Stinger1")).ok);
    QCOMPARE(clip.position, qint64(0));
    QVERIFY(clip.playing);
    QVERIFY(!clip.completed);
    QVERIFY(!seeks.isEmpty());
    QCOMPARE(seeks.first().at(0).toUuid(), d.s);
    QCOMPARE(seeks.first().at(1).toLongLong(), qint64(0));
    QCOMPARE(d.end(1), qint64(4000));
    d.tickAt(1600);
    QCOMPARE(d.state().program, d.b);
    d.tickAt(3999);
    QVERIFY(d.layerOf(9));
    d.tickAt(4000);
    QVERIFY(!d.layerOf(9));
}

// The channel's AutoOff sets the end, for a clip and for a still alike.
void StingersTest::stingerAutoOff()
{
    for (const InputType type : {InputType::Video, InputType::Image}) {
        StingerDesk d(type);
        d.item(d.s).duration = 3000;
        d.record(kChannel9).autoOff = 2000;
        QVERIFY(d.call(QStringLiteral("Stinger1")).ok);
        QCOMPARE(d.end(1), qint64(3000));
        d.tickAt(2999);
        QVERIFY(d.layerOf(9));
        d.tickAt(3000);
        QVERIFY(!d.layerOf(9));
        QCOMPARE(d.end(1), qint64(-1));
    }
}

// Without a stinger input (none set, or one removed) a stinger is an
// ordinary transition named after it, with its channel's duration.
void StingersTest::stingerWithoutInput()
{
    for (const bool removed : {false, true}) {
        StingerDesk d;
        d.record(9).effectDuration = 700;
        d.record(9).stingerCutPoint = 300;
        if (removed)
            d.record(9).stingerInput = QUuid::createUuid();
        QVERIFY(d.call(QStringLiteral("Stinger2")).ok);
        const RunningTransition& t = d.state().transition;
        QVERIFY(t.running);
        QCOMPARE(t.effect, QStringLiteral("Stinger2"));
        QCOMPARE(t.source, QStringLiteral("Stinger2"));
        QCOMPARE(t.durationMs, 700);
        QCOMPARE(d.channel(9).state, int(OverlayChannel::Off));
        QCOMPARE(d.end(2), qint64(-1));
    }
}

// During a running transition a stinger goes to the transition request with
// its cut point and leaves its channel alone.
void StingersTest::stingerDuringTransition()
{
    StingerDesk d;
    QVERIFY(d.call(QStringLiteral("Fade"), QString(), QString(), QStringLiteral("1000")).ok);
    const quint64 revision = d.engine.stateRevision();
    const FunctionResult queued = d.call(QStringLiteral("Stinger1"));
    QVERIFY(queued.ok);
    QVERIFY(queued.queued);
    QCOMPARE(d.engine.queuedCallCount(), 1);
    // Held back, it changes nothing the state document shows until it runs.
    QCOMPARE(d.engine.stateRevision(), revision);
    QCOMPARE(d.channel(kChannel9).state, int(OverlayChannel::Off));
    QCOMPARE(d.end(1), qint64(-1));

    // From the operator's windows it hurries the running transition along:
    // 600 ms for the whole way, 300 ms from half way.
    d.tickAt(1500);
    const FunctionResult hurried = d.engine.dispatch(QStringLiteral("Stinger1"), QString(), QString(), QString(),
                                                     QString(), QString(), Origin::Operator);
    QVERIFY(hurried.ok);
    QCOMPARE(d.state().transition.effect, QStringLiteral("Fade"));
    QCOMPARE(d.state().transition.durationMs, 300);
    QCOMPARE(d.channel(kChannel9).state, int(OverlayChannel::Off));

    // The queued stinger runs when the fade completes: from B back to A.
    d.tickAt(1800);
    QCOMPARE(d.state().program, d.b);
    QVERIFY(d.state().transition.running);
    QCOMPARE(d.state().transition.effect, QStringLiteral("Stinger1"));
    QCOMPARE(d.channel(kChannel9).key, d.s);
    QCOMPARE(d.end(1), qint64(3000));
}

// A stinger called again while it runs (an API client pressing twice) waits
// behind itself: the second call is a queued success that raises no state
// revision and touches no input; it runs once the first one ends.
void StingersTest::stingerQueuedBehindItself()
{
    StingerDesk d;
    QVERIFY(d.call(QStringLiteral("Stinger1")).ok);
    const QList<InputVideo> looks = videoOf(d);

    const quint64 revision = d.engine.stateRevision();
    const FunctionResult again = d.call(QStringLiteral("Stinger1"));
    QVERIFY(again.ok && again.queued);
    QCOMPARE(again.message, QStringLiteral("Function queued (transition in progress)."));
    QCOMPARE(d.engine.stateRevision(), revision);
    QCOMPARE(videoOf(d), looks);
    QCOMPARE(d.engine.queuedCallCount(), 1);

    // The first stinger's transition ends 600 ms after it started, and the
    // queued one starts then.
    d.tickAt(1599);
    QCOMPARE(d.engine.queuedCallCount(), 1);
    d.tickAt(1600);
    QCOMPARE(d.engine.queuedCallCount(), 0);
    QVERIFY(d.state().transition.running);
    QCOMPARE(d.state().transition.effect, QStringLiteral("Stinger1"));
    QVERIFY(d.engine.stateRevision() > revision);
}

void StingersTest::stingerThatCannotStart()
{
    StingerDesk d;
    d.state().preview = QUuid();
    const quint64 state = d.engine.stateRevision();
    QCOMPARE(d.call(QStringLiteral("Stinger1")).message, QStringLiteral("No input in Preview."));
    QCOMPARE(d.call(QStringLiteral("Stinger1"), QStringLiteral("Nobody")).message,
             QStringLiteral("Input not found: Nobody"));
    QCOMPARE(d.channel(kChannel9).state, int(OverlayChannel::Off));
    QCOMPARE(d.end(1), qint64(-1));
    QCOMPARE(d.engine.stateRevision(), state);
}

// A transition button whose effect is a stinger runs that stinger; any other
// effect runs the button's own transition.
void StingersTest::transitionButtons()
{
    StingerDesk d;
    d.state().transitionButtons[1] = {QStringLiteral("Stinger1"), 2000};
    QVERIFY(d.call(QStringLiteral("transition2")).ok);
    QCOMPARE(d.state().transition.source, QStringLiteral("Stinger1"));
    QCOMPARE(d.state().transition.durationMs, 600);
    QCOMPARE(d.channel(kChannel9).key, d.s);
    QCOMPARE(d.end(1), qint64(2200));

    StingerDesk plain;
    plain.state().transitionButtons[1] = {QStringLiteral("Fade"), 2000};
    QVERIFY(plain.call(QStringLiteral("Transition2")).ok);
    QCOMPARE(plain.state().transition.source, QStringLiteral("Transition2"));
    QCOMPARE(plain.state().transition.effect, QStringLiteral("Fade"));
    QCOMPARE(plain.state().transition.durationMs, 2000);
    QCOMPARE(plain.channel(kChannel9).state, int(OverlayChannel::Off));

    // A stinger name without a function of its own keeps the button's transition.
    StingerDesk nine;
    nine.state().transitionButtons[0] = {QStringLiteral("Stinger9"), 400};
    QVERIFY(nine.call(QStringLiteral("Transition1")).ok);
    QCOMPARE(nine.state().transition.source, QStringLiteral("Transition1"));
    QCOMPARE(nine.state().transition.durationMs, 400);
}

// --- presets -----------------------------------------------------------------------

// What the copies and virtual inputs set is saved with the preset and read back.
void StingersTest::presetKeepsCopiesAndVirtualInputs()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("copies.zevo"));

    Desk d;
    kLookOnC(d);
    QVERIFY(
        d.call(QStringLiteral("CopyInputSettings"), QStringLiteral("1"), QStringLiteral("3,Layers|Colour|Effects")).ok);
    QVERIFY(d.call(QStringLiteral("CreateVirtualInput"), QStringLiteral("3")).ok);
    QVERIFY(d.call(QStringLiteral("CreateVirtualInput"), QStringLiteral("4")).ok);
    QVERIFY(d.engine.savePreset(file).ok);

    Rig opened;
    QVERIFY(opened.engine.openPreset(file, Origin::External).ok);
    QCOMPARE(opened.state().inputs.size(), 5);
    for (qsizetype i = 0; i < d.state().inputs.size(); ++i) {
        const InputItem& got = opened.state().inputs.at(i);
        const InputItem& want = d.state().inputs.at(i);
        QCOMPARE(got.type, want.type);
        QCOMPARE(got.title, want.title);
        QCOMPARE(got.video, want.video);
    }
    QCOMPARE(opened.state().inputs.at(4).video.virtualSource, d.c);
}

QTEST_GUILESS_MAIN(StingersTest)
#include "tst_stingers.moc"
