// The input audio, master audio and recording functions through the function
// table, with fades on a manual clock.
#include "engine/tests/enginefixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using namespace tolv::test;

namespace {

// Input 1 a still image, input 2 a video with sound on preview.
struct AudioRig : Rig {
    // Inputs are numbered in the order they are added, so this one answers to "1" and the clip
    // below to "2". Swapping the two declarations would break the tests that address inputs by
    // number.
    QUuid image = add(QStringLiteral("Still"), InputType::Image);
    QUuid video = add(QStringLiteral("Clip"), InputType::Video);
    AudioRig()
    {
        // add() fills in only key, title and type, so sound has to be switched on here. The still
        // image is left as it is, and guard() relies on audio functions refusing it.
        item(video).hasAudio = true;
        state().preview = video;
    }
    FunctionResult run(const QString& function, const QString& input = QString(), const QString& value = QString())
    {
        return engine.dispatch(function, input, value);
    }
};

// A recording service that reports its status back at once when asked to.
struct FakeRecorder : RecordingControl {
    // Must be set before the first accepted start() or the first stop() while reportAtOnce is
    // true, because both call back through it.
    Engine* engine = nullptr;
    bool accept = true;
    bool reportAtOnce = true;
    // Copied out only when a start is refused. Left empty, it lets the engine's own fallback text
    // show.
    QString error;
    int starts = 0;
    int stops = 0;
    bool start(QString& e) override
    {
        // Counted before the accept check, so refused attempts count too.
        ++starts;
        if (!accept) {
            e = error;
            return false;
        }
        // The report reaches the engine from inside start(), while the function call that asked
        // for it is still running. With reportAtOnce off, the test plays the service's late answer
        // itself.
        if (reportAtOnce)
            engine->setRecordingStatus(true, QStringLiteral("Recording"));
        return true;
    }
    void stop() override
    {
        ++stops;
        if (reportAtOnce)
            engine->setRecordingStatus(false, QString());
    }
};

// Volume fades and master fades refuse a bad Value with this same text, and the tests compare it
// word for word.
const QString kFadeMessage = QStringLiteral("Value must be \"<volume 0-100>,<milliseconds>\".");

} // namespace

// Each test builds its own AudioRig, so no clock time, fade or recording flag carries over from
// one test or data row to the next.
class AudioFunctionsTest : public QObject {
    Q_OBJECT

private slots:
    void toggles_data();
    void toggles();
    void guard();
    void values_data();
    void values();
    void volumeFadeOverTime();
    void zeroFadeEndsOnNextTick();
    void setVolumeStopsFade();
    void masterFadeAndVolume();
    void masterToggles();
    void mixerShowHide();
    void recordingWithoutService();
    void recordingWithService();
    void recordingRefused_data();
    void recordingRefused();
};

void AudioFunctionsTest::toggles_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("field");     // 0 muted, 1 audioAuto, 2 solo
    QTest::addColumn<bool>("onValue");  // the field's value after "On"
    // The field behind Audio is the mute flag, so its sense is reversed: AudioOn must leave muted
    // false, while AudioAutoOn and SoloOn leave their fields true.
    QTest::newRow("Audio") << "Audio" << 0 << false;
    QTest::newRow("AudioAuto") << "AudioAuto" << 1 << true;
    QTest::newRow("Solo") << "Solo" << 2 << true;
}

void AudioFunctionsTest::toggles()
{
    QFETCH(QString, base);
    QFETCH(int, field);
    QFETCH(bool, onValue);
    // The order must match the numbers in the "field" column, which index this array.
    bool InputItem::*fields[] = {&InputItem::muted, &InputItem::audioAuto, &InputItem::solo};
    AudioRig rig;
    // This refers to the item inside the engine's input list, so it sees what the calls change.
    // Adding an input while it is in use could move the list and leave it dangling.
    bool& flag = rig.item(rig.video).*fields[field];
    // A known start makes the first toggle end at true whatever the field's default is.
    flag = false;
    QVERIFY(rig.run(base).ok);  // empty Input: the preview input
    QCOMPARE(flag, true);
    QVERIFY(rig.run(base, QStringLiteral("2")).ok);
    QCOMPARE(flag, false);
    // The second pass shows that On sets the field instead of toggling it. The Off loop below
    // checks the same.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(rig.run(base + QStringLiteral("On"), QStringLiteral("Clip")).ok);
        QCOMPARE(flag, onValue);
    }
    for (int i = 0; i < 2; ++i) {
        QVERIFY(rig.run(base + QStringLiteral("Off"), QStringLiteral("Clip")).ok);
        QCOMPARE(flag, !onValue);
    }
}

void AudioFunctionsTest::guard()
{
    AudioRig rig;
    // A full copy, so the comparison at the end catches a change to any compared field and not
    // just to the audio ones.
    const InputItem before = rig.item(rig.image);
    // Refused calls must not count as state changes, so the revision has to be the same after the
    // three failures.
    const quint64 revision = rig.engine.stateRevision();
    FunctionResult r = rig.run(QStringLiteral("AudioOff"), QStringLiteral("1"));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("Input 1 has no audio."));
    r = rig.run(QStringLiteral("Solo"), QStringLiteral("Nope"));
    QCOMPARE(r.message, QStringLiteral("Input not found: Nope"));
    // A bad Value is answered before the input is looked at.
    r = rig.run(QStringLiteral("SetVolume"), QStringLiteral("Nope"), QStringLiteral("101"));
    QCOMPARE(r.message, QStringLiteral("Value must be 0-100."));
    QCOMPARE(rig.item(rig.image), before);
    QCOMPARE(rig.engine.stateRevision(), revision);
    // No preview input and an empty Input.
    rig.state().preview = QUuid();
    QCOMPARE(rig.run(QStringLiteral("Audio")).message, QStringLiteral("No input in Preview."));
}

void AudioFunctionsTest::values_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");  // empty = success
    // Rows that are refused expect the starting figure: 100 for volumes, 0 for balance, and the 6
    // dB that values() sets for the gain.
    QTest::addColumn<double>("stored");    // volume, balance or master figure after the call

    QTest::newRow("volume 0") << "SetVolume" << "0" << "" << 0.0;
    QTest::newRow("volume 33.5") << "SetVolume" << " 33.5 " << "" << 33.5;
    QTest::newRow("volume 100.1") << "SetVolume" << "100.1" << "Value must be 0-100." << 100.0;
    QTest::newRow("volume -1") << "SetVolume" << "-1" << "Value must be 0-100." << 100.0;
    QTest::newRow("volume nan") << "SetVolume" << "nan" << "Value must be 0-100." << 100.0;
    QTest::newRow("balance -1") << "SetBalance" << "-1" << "" << -1.0;
    QTest::newRow("balance 1") << "SetBalance" << "1" << "" << 1.0;
    QTest::newRow("balance 1.5") << "SetBalance" << "1.5" << "Value must be -1 to 1." << 0.0;
    // Accepted, yet the volume is still 100, because a fade moves it only on a tick and values()
    // never ticks.
    QTest::newRow("fade spaces") << "SetVolumeFade" << " 40 , 1000 " << "" << 100.0;
    QTest::newRow("fade single") << "SetVolumeFade" << "40" << kFadeMessage << 100.0;
    QTest::newRow("fade three") << "SetVolumeFade" << "40,1000,2" << kFadeMessage << 100.0;
    QTest::newRow("fade negative") << "SetVolumeFade" << "40,-5" << kFadeMessage << 100.0;
    // The time must be a whole number of milliseconds, although volumes may have fractions.
    QTest::newRow("fade fraction") << "SetVolumeFade" << "40,2000.5" << kFadeMessage << 100.0;
    QTest::newRow("fade volume") << "SetVolumeFade" << "101,20" << kFadeMessage << 100.0;
    QTest::newRow("fade empty time") << "SetVolumeFade" << "40," << kFadeMessage << 100.0;
    QTest::newRow("master volume") << "SetMasterVolume" << "12" << "" << 12.0;
    QTest::newRow("master volume bad") << "SetMasterVolume" << "x" << "Value must be 0-100." << 100.0;
    QTest::newRow("gain 0") << "SetMasterGain" << "0" << "" << 0.0;
    QTest::newRow("gain 24") << "SetMasterGain" << "24" << "" << 24.0;
    QTest::newRow("gain 24.5") << "SetMasterGain" << "24.5" << "Value must be 0-24 (dB)." << 6.0;
    QTest::newRow("gain -1") << "SetMasterGain" << "-1" << "Value must be 0-24 (dB)." << 6.0;
    QTest::newRow("master fade bad") << "SetMasterVolumeFade" << "50;100" << kFadeMessage << 100.0;
}

void AudioFunctionsTest::values()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(double, stored);
    AudioRig rig;
    // Differs from the accepted gains 0 and 24, so a refused value that was stored or reset to 0
    // would show.
    rig.state().masterGainDb = 6.0;
    const FunctionResult r = rig.run(function, QStringLiteral("2"), value);
    QCOMPARE(r.ok, message.isEmpty());
    QCOMPARE(r.message, message.isEmpty() ? successMessage() : message);
    const InputItem& v = rig.item(rig.video);
    double actual = v.volume;
    // Picks the figure the function writes. The prefix test below also covers SetMasterVolumeFade,
    // and what is left falls back to the input's volume.
    if (function == QLatin1String("SetBalance"))
        actual = v.balance;
    else if (function.startsWith(QLatin1String("SetMasterVolume")))
        actual = rig.engine.state().masterVolume;
    else if (function == QLatin1String("SetMasterGain"))
        actual = rig.engine.state().masterGainDb;
    QCOMPARE(actual, stored);
    // Only an accepted SetVolumeFade may leave a fade running; the refused ones must not start
    // one.
    QCOMPARE(v.volumeFade.active, function == QLatin1String("SetVolumeFade") && message.isEmpty());
    QVERIFY(!rig.engine.state().masterFade.active);
}

void AudioFunctionsTest::volumeFadeOverTime()
{
    AudioRig rig;
    // A start away from zero shows that the fade counts from the time of the call. It runs from
    // 5000 to 7000, so at 6000 it is halfway from 100 to 50, which is 75.
    rig.clock->set(5000);
    QVERIFY(rig.run(QStringLiteral("SetVolumeFade"), QStringLiteral("2"), QStringLiteral("50,2000")).ok);
    QCOMPARE(rig.item(rig.video).volume, 100.0);  // nothing moves before the tick
    rig.tickAt(6000);
    QCOMPARE(rig.item(rig.video).volume, 75.0);
    rig.tickAt(7000);
    QCOMPARE(rig.item(rig.video).volume, 50.0);
    QVERIFY(!rig.item(rig.video).volumeFade.active);
}

void AudioFunctionsTest::zeroFadeEndsOnNextTick()
{
    AudioRig rig;
    rig.clock->set(100);
    QVERIFY(rig.run(QStringLiteral("SetVolumeFade"), QString(), QStringLiteral("50,0")).ok);
    // The clock has not moved since the call, so elapsed time and duration are both 0. The fade
    // must still land on its target and end, not divide one by the other.
    rig.tickAt(100);
    QCOMPARE(rig.item(rig.video).volume, 50.0);
    QVERIFY(!rig.item(rig.video).volumeFade.active);
}

void AudioFunctionsTest::setVolumeStopsFade()
{
    AudioRig rig;
    rig.item(rig.video).muted = true;
    QVERIFY(rig.run(QStringLiteral("SetVolumeFade"), QString(), QStringLiteral("0,1000")).ok);
    rig.tickAt(500);
    QVERIFY(rig.run(QStringLiteral("SetVolume"), QString(), QStringLiteral("100")).ok);
    // Still within the 1000 ms of the fade, so one left running would pull the volume below 100
    // again.
    rig.tickAt(900);
    QCOMPARE(rig.item(rig.video).volume, 100.0);
    QVERIFY(!rig.item(rig.video).volumeFade.active);
    QVERIFY(rig.item(rig.video).muted);  // volume leaves the mute alone
}

void AudioFunctionsTest::masterFadeAndVolume()
{
    AudioRig rig;
    rig.clock->set(1000);
    // The Input matches no input and the call still succeeds, so the master functions do not look
    // it up. The fade runs from 1000 to 4000 and is half done at 2500, giving 50.
    QVERIFY(rig.run(QStringLiteral("SetMasterVolumeFade"), QStringLiteral("ignored"), QStringLiteral("0,3000")).ok);
    rig.tickAt(2500);
    QCOMPARE(rig.engine.state().masterVolume, 50.0);
    rig.tickAt(4000);
    QCOMPARE(rig.engine.state().masterVolume, 0.0);
    QVERIFY(!rig.engine.state().masterFade.active);

    // The clock still stands at 4000 and the volume at 0, so this fade would end at 5000 on 100.
    // The tick at 6000 lies past that end and must still find the 20 set in between.
    QVERIFY(rig.run(QStringLiteral("SetMasterVolumeFade"), QString(), QStringLiteral("100,1000")).ok);
    rig.tickAt(4500);
    QCOMPARE(rig.engine.state().masterVolume, 50.0);
    QVERIFY(rig.run(QStringLiteral("SetMasterVolume"), QString(), QStringLiteral("20")).ok);
    rig.tickAt(6000);
    QCOMPARE(rig.engine.state().masterVolume, 20.0);
}

void AudioFunctionsTest::masterToggles()
{
    AudioRig rig;
    // A reference, so the checks below read the current flag after each call. MasterAudioOff means
    // muted is true.
    const bool& muted = rig.engine.state().masterMuted;
    QVERIFY(rig.run(QStringLiteral("MasterAudio")).ok);
    QVERIFY(muted);
    QVERIFY(rig.run(QStringLiteral("MasterAudio")).ok);
    QVERIFY(!muted);
    QVERIFY(rig.run(QStringLiteral("MasterAudioOff")).ok);
    QVERIFY(rig.run(QStringLiteral("MasterAudioOff")).ok);
    QVERIFY(muted);
    QVERIFY(rig.run(QStringLiteral("MasterAudioOn")).ok);
    QVERIFY(!muted);
}

void AudioFunctionsTest::mixerShowHide()
{
    AudioRig rig;
    // Taken before both calls, as showing or hiding the mixer is only a request by signal and must
    // not change the state.
    const quint64 revision = rig.engine.stateRevision();
    QVERIFY(rig.run(QStringLiteral("AudioMixerShowHide")).ok);  // nobody listens
    QSignalSpy spy(&rig.engine, &Engine::audioMixerToggleRequested);
    QVERIFY(rig.run(QStringLiteral("AudioMixerShowHide")).ok);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(rig.engine.stateRevision(), revision);
}

void AudioFunctionsTest::recordingWithoutService()
{
    AudioRig rig;
    FunctionResult r = rig.run(QStringLiteral("StartRecording"));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("Recording is not available."));
    // Stopping when nothing records succeeds with a note, whereas starting without a service
    // fails.
    r = rig.run(QStringLiteral("StopRecording"));
    QVERIFY(r.ok);
    QCOMPARE(r.message, QStringLiteral("Not recording."));
    // A stale flag is cleared by StopRecording on its own.
    rig.state().recording = true;
    // Created after the flag was written directly, so the one signal counted comes from the
    // function.
    QSignalSpy spy(&rig.engine, &Engine::recordingChanged);
    // The set flag makes this act as a stop, which needs no service to clear it.
    r = rig.run(QStringLiteral("StartStopRecording"));
    QVERIFY(r.ok);
    QCOMPARE(r.message, successMessage());
    QVERIFY(!rig.engine.state().recording);
    QCOMPARE(spy.count(), 1);
}

void AudioFunctionsTest::recordingWithService()
{
    AudioRig rig;
    FakeRecorder recorder;
    recorder.engine = &rig.engine;
    rig.engine.setRecordingControl(&recorder);
    QVERIFY(rig.run(QStringLiteral("StartStopRecording")).ok);
    QVERIFY(rig.engine.state().recording);
    FunctionResult r = rig.run(QStringLiteral("StartRecording"));
    QCOMPARE(r.message, QStringLiteral("Already recording."));
    // The repeated start is answered from the flag and never reaches the service.
    QCOMPARE(recorder.starts, 1);
    QVERIFY(rig.run(QStringLiteral("StartStopRecording")).ok);
    QVERIFY(!rig.engine.state().recording);
    QCOMPARE(recorder.stops, 1);

    // Until the service reports, a second start reaches it again and the
    // flag stays with the service.
    recorder.reportAtOnce = false;
    QVERIFY(rig.run(QStringLiteral("StartRecording")).ok);
    QVERIFY(rig.run(QStringLiteral("StartRecording")).ok);
    // One start from the first part of the test plus the two unreported ones.
    QCOMPARE(recorder.starts, 3);
    QVERIFY(!rig.engine.state().recording);
    rig.engine.setRecordingStatus(true, QString());
    QVERIFY(rig.run(QStringLiteral("StopRecording")).ok);
    QCOMPARE(recorder.stops, 2);
    // The service was asked to stop but has not reported, so the flag stays on.
    QVERIFY(rig.engine.state().recording);
}

void AudioFunctionsTest::recordingRefused_data()
{
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("message");
    QTest::newRow("own text") << "Disk full" << "Disk full";
    // An empty text from the service must not reach the operator as an empty message.
    QTest::newRow("no text") << "" << "Recording could not be started.";
}

void AudioFunctionsTest::recordingRefused()
{
    QFETCH(QString, error);
    QFETCH(QString, message);
    AudioRig rig;
    FakeRecorder recorder;
    recorder.engine = &rig.engine;
    recorder.accept = false;
    recorder.error = error;
    rig.engine.setRecordingControl(&recorder);
    const FunctionResult r = rig.run(QStringLiteral("StartRecording"));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, message);
    // A refused start never reports a status, so nothing may have set the flag.
    QVERIFY(!rig.engine.state().recording);
}

QTEST_GUILESS_MAIN(AudioFunctionsTest)
#include "tst_audiofunctions.moc"
