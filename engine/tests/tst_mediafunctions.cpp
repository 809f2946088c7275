// The media transport functions through the function table: the playable
// guard, Value checks, and what each function does to the input item.
#include "engine/tests/enginefixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using namespace tolv::test;

namespace {

// Input 1 a camera, input 2 a video of 10 s on preview, input 3 a still image.
struct MediaRig : Rig {
    // Declaration order is part of the setup: members initialise top to bottom, so the camera
    // becomes input 1, the clip 2 and the still 3. Tests address inputs by these numbers and
    // expect them in messages, so a new input belongs after the existing ones.
    QUuid camera = add(QStringLiteral("Cam"), InputType::Camera);
    QUuid video = add(QStringLiteral("Clip"), InputType::Video);
    QUuid image = add(QStringLiteral("Still"), InputType::Image);
    MediaRig()
    {
        item(video).duration = 10000;
        // A start away from both 0 and the end makes a rewind, a clamp and an untouched position
        // tell apart from one another.
        item(video).position = 4000;
        // The clip is on preview so that calls with an empty Input resolve to it.
        state().preview = video;
    }
    // Goes through dispatch by name, so name lookup, Value checks and the media guard all take
    // part. Leaving out the value passes a null string.
    FunctionResult run(const QString& function, const QString& input, const QString& value = QString())
    {
        return engine.dispatch(function, input, value);
    }
};

} // namespace

// QtTest runs the private slots in declaration order and feeds each `_data` slot to the test of
// the same name. Every test builds its own rig, so none depends on what an earlier one left
// behind.
class MediaFunctionsTest : public QObject {
    Q_OBJECT

private slots:
    void registrationOrder();
    void guard_data();
    void guard();
    void setPosition_data();
    void setPosition();
    void setRate_data();
    void setRate();
    void transport();
    void restartKeepsPaused();
    void flags_data();
    void flags();
};

void MediaFunctionsTest::registrationOrder()
{
    Rig rig;
    const QStringList names = rig.engine.functionNames();
    const QStringList expected{
        "Play", "Pause", "PlayPause", "Restart", "Loop", "LoopOn", "LoopOff", "SetPosition", "SetRate",
        "AutoPlayOn", "AutoPlayOff", "AutoPauseOn", "AutoPauseOff", "AutoRestartOn", "AutoRestartOff",
        "Audio", "AudioOn", "AudioOff", "AudioAuto", "AudioAutoOn", "AudioAutoOff", "SetVolume", "SetVolumeFade",
        "SetBalance", "Solo", "SoloOn", "SoloOff", "SetMasterVolume", "SetMasterVolumeFade", "SetMasterGain",
        "MasterAudio", "MasterAudioOn", "MasterAudioOff", "AudioMixerShowHide", "StartRecording", "StopRecording",
        "StartStopRecording"};
    // The block is located by the name just before it, and mid() cuts it to the expected length,
    // so functions registered after it do not matter here. Were the anchor gone, indexOf would
    // give -1 and the slice would start at the head of the table.
    const qsizetype first = names.indexOf(QStringLiteral("SetInputProperty")) + 1;
    QCOMPARE(names.mid(first, expected.size()), expected);
    // A mismatch above returns from the test, so the loop runs once the names are known to be in
    // the table. The lookup is given lower-case names, and none of these functions may be marked
    // as a transition.
    for (const QString& name : expected)
        QVERIFY2(!rig.engine.findRegistryEntry(name.toLower())->transition, qPrintable(name));
}

void MediaFunctionsTest::guard_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");

    QTest::newRow("camera") << "AutoPlayOn" << "1" << "" << "Input 1 is not a media file input.";
    // The input is given by title, yet the message names it by number: "Still" is reported as
    // input 3.
    QTest::newRow("image") << "Play" << "Still" << "" << "Input 3 is not a media file input.";
    QTest::newRow("unknown") << "Pause" << "Nope" << "" << "Input not found: Nope";
    // Both the input and the value are bad here, and the value's message wins: the Value check
    // comes before the input is looked up.
    QTest::newRow("bad value first") << "SetPosition" << "Nope" << "x" << "Value must be a position in milliseconds.";
    // Same order against the media guard: input 1 exists but is a camera, and the rate 9 is
    // reported first.
    QTest::newRow("bad rate first") << "SetRate" << "1" << "9" << "Value must be a playback rate 0.1-4.";
}

void MediaFunctionsTest::guard()
{
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(QString, value);
    QFETCH(QString, message);
    MediaRig rig;
    // This is a copy, not a reference, so it still holds the old inputs after the call.
    const SwitcherState before = rig.engine.state();
    const quint64 revision = rig.engine.stateRevision();
    const FunctionResult r = rig.run(function, input, value);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, message);
    QCOMPARE(rig.engine.state().inputs, before.inputs);
    // A refused call must not move the revision either, or it would count as a change of state.
    QCOMPARE(rig.engine.stateRevision(), revision);
}

void MediaFunctionsTest::setPosition_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<qint64>("position");  // -1 = refused

    QTest::newRow("rounds up") << "1500.5" << qint64(1501);
    QTest::newRow("spaces") << "  2000 " << qint64(2000);
    QTest::newRow("exponent") << "1e3" << qint64(1000);
    QTest::newRow("zero") << "0" << qint64(0);
    // The clip lasts 10000 ms, so 25000 is accepted and clamped to the end instead of being
    // refused.
    QTest::newRow("past end") << "25000" << qint64(10000);
    // -0.4 would round to 0, which is a valid position. Its refusal shows that the sign is checked
    // before rounding.
    QTest::newRow("negative") << "-0.4" << qint64(-1);
    QTest::newRow("nan") << "nan" << qint64(-1);
    QTest::newRow("inf") << "inf" << qint64(-1);
    QTest::newRow("empty") << "" << qint64(-1);
    QTest::newRow("group separator") << "1,000" << qint64(-1);
}

void MediaFunctionsTest::setPosition()
{
    QFETCH(QString, value);
    QFETCH(qint64, position);
    MediaRig rig;
    // Set beforehand so the success path can show that a seek clears it. The spy below likewise
    // has to exist before the call to catch the signal.
    rig.item(rig.video).completed = true;
    QSignalSpy seeks(&rig.engine, &Engine::mediaSeekRequested);
    const FunctionResult r = rig.run(QStringLiteral("SetPosition"), QString(), value);
    // Refused rows end here: the position is still the rig's 4000 and no seek went out.
    if (position < 0) {
        QVERIFY(!r.ok);
        QCOMPARE(r.message, QStringLiteral("Value must be a position in milliseconds."));
        QCOMPARE(rig.item(rig.video).position, qint64(4000));
        QCOMPARE(seeks.count(), 0);
        return;
    }
    QVERIFY(r.ok);
    QCOMPARE(rig.item(rig.video).position, position);
    QVERIFY(!rig.item(rig.video).completed);
    // Seeking a paused clip leaves it paused.
    QVERIFY(!rig.item(rig.video).playing);
    QCOMPARE(seeks.count(), 1);
    // The signal's second argument carries the position after rounding and clamping: 10000 for the
    // value 25000.
    QCOMPARE(seeks.at(0).at(1).toLongLong(), position);
}

void MediaFunctionsTest::setRate_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("ok");
    QTest::newRow("low end") << "0.1" << true;
    QTest::newRow("high end") << "4" << true;
    QTest::newRow("unrounded") << "1.2345" << true;
    QTest::newRow("below") << "0.09" << false;
    QTest::newRow("above") << "4.01" << false;
    QTest::newRow("nan") << "nan" << false;
    QTest::newRow("word") << "fast" << false;
}

void MediaFunctionsTest::setRate()
{
    QFETCH(QString, value);
    QFETCH(bool, ok);
    MediaRig rig;
    const FunctionResult r = rig.run(QStringLiteral("SetRate"), QStringLiteral("2"), value);
    QCOMPARE(r.ok, ok);
    // QCOMPARE on doubles allows a tiny relative error, far less than rounding 1.2345 to two
    // decimals would cause. A refused value leaves 1.0, the rate the clip had before, since the
    // rig does not set one.
    QCOMPARE(rig.item(rig.video).rate, ok ? value.toDouble() : 1.0);
    if (!ok)
        QCOMPARE(r.message, QStringLiteral("Value must be a playback rate 0.1-4."));
}

void MediaFunctionsTest::transport()
{
    MediaRig rig;
    // A reference to the live item, so each check reads what the call before it wrote.
    InputItem& v = rig.item(rig.video);
    // Play with an empty Input plays the preview input.
    QVERIFY(rig.run(QStringLiteral("Play"), QString()).ok);
    QVERIFY(v.playing);
    QVERIFY(rig.run(QStringLiteral("Pause"), QString()).ok);
    QVERIFY(!v.playing);
    // PlayPause twice starts and pauses again.
    QVERIFY(rig.run(QStringLiteral("PlayPause"), QStringLiteral("2")).ok);
    QVERIFY(v.playing);
    QVERIFY(rig.run(QStringLiteral("PlayPause"), QStringLiteral("2")).ok);
    QVERIFY(!v.playing);
    // Play on a completed item rewinds it with a seek request.
    v.completed = true;
    v.position = 10000;
    // Created this late so that the count covers the next call alone and not the earlier play and
    // pause calls.
    QSignalSpy seeks(&rig.engine, &Engine::mediaSeekRequested);
    // The name is in lower case and the input is a title; both must still resolve. The clip was
    // paused, so PlayPause takes its play branch, which rewinds a completed item from 10000 to 0.
    QVERIFY(rig.run(QStringLiteral("playpause"), QStringLiteral("Clip")).ok);
    QVERIFY(v.playing);
    QCOMPARE(v.position, qint64(0));
    QCOMPARE(seeks.count(), 1);
    // Loop toggles in threes.
    QVERIFY(rig.run(QStringLiteral("Loop"), QString()).ok);
    QVERIFY(v.loop);
    QVERIFY(rig.run(QStringLiteral("Loop"), QString()).ok);
    QVERIFY(!v.loop);
    // Called twice to show that LoopOn sets the flag: a toggle would be back to off after the
    // second call.
    QVERIFY(rig.run(QStringLiteral("LoopOn"), QString()).ok);
    QVERIFY(rig.run(QStringLiteral("LoopOn"), QString()).ok);
    QVERIFY(v.loop);
    QVERIFY(rig.run(QStringLiteral("LoopOff"), QString()).ok);
    QVERIFY(!v.loop);
}

void MediaFunctionsTest::restartKeepsPaused()
{
    MediaRig rig;
    rig.item(rig.video).completed = true;
    QSignalSpy seeks(&rig.engine, &Engine::mediaSeekRequested);
    QSignalSpy state(&rig.engine, &Engine::stateChanged);
    const FunctionResult r = rig.run(QStringLiteral("Restart"), QStringLiteral("2"));
    QVERIFY(r.ok);
    QCOMPARE(r.message, successMessage());
    QCOMPARE(rig.item(rig.video).position, qint64(0));
    QVERIFY(!rig.item(rig.video).completed);
    // Restart rewinds but does not start playback; the clip was paused before the call.
    QVERIFY(!rig.item(rig.video).playing);
    QCOMPARE(seeks.count(), 1);
    QCOMPARE(seeks.at(0).at(1).toLongLong(), qint64(0));
    // At least one, because the test does not fix how many change signals one call may send.
    QVERIFY(state.count() >= 1);
}

void MediaFunctionsTest::flags_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("field");  // 0 autoPlay, 1 autoPause, 2 autoRestart
    QTest::addColumn<bool>("value");
    QTest::newRow("AutoPlayOn") << "AutoPlayOn" << 0 << true;
    QTest::newRow("AutoPlayOff") << "AutoPlayOff" << 0 << false;
    QTest::newRow("AutoPauseOn") << "AutoPauseOn" << 1 << true;
    QTest::newRow("AutoPauseOff") << "AutoPauseOff" << 1 << false;
    QTest::newRow("AutoRestartOn") << "AutoRestartOn" << 2 << true;
    QTest::newRow("AutoRestartOff") << "AutoRestartOff" << 2 << false;
}

void MediaFunctionsTest::flags()
{
    QFETCH(QString, function);
    QFETCH(int, field);
    QFETCH(bool, value);
    MediaRig rig;
    // The `field` column indexes this array, so its order must match the numbering there.
    bool InputItem::*fields[] = {&InputItem::autoPlay, &InputItem::autoPause, &InputItem::autoRestart};
    InputItem& v = rig.item(rig.video);
    // Copied before the flag is flipped below, so the flip does not leak into the expected item.
    const InputItem before = v;
    // Starting from the opposite value makes each row a real change, the Off rows included.
    v.*fields[field] = !value;
    QVERIFY(rig.run(function, QStringLiteral("2")).ok);
    QCOMPARE(v.*fields[field], value);
    // Only that flag changed.
    InputItem expected = before;
    expected.*fields[field] = value;
    // Comparing whole items catches a function that also writes a flag or field it should leave
    // alone.
    QCOMPARE(v, expected);
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(MediaFunctionsTest)
#include "tst_mediafunctions.moc"
