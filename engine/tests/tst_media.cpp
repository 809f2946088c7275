// Media playback state in the engine: seeking and playing, inputs going on
// and off air, volume fades tick by tick, source reports, meters and the
// recording status, all on a manual clock.
#include "engine/tests/enginefixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using namespace tolv::test;

// Drives an engine through a fresh Rig in each test and checks the outcome in three places: fields
// of the stored inputs and state, signals counted by QSignalSpy, and how far the render and state
// revisions move. The Rig is a local, so no test or data row inherits anything from the one
// before. Time is set by hand with tickAt or the clock, which makes fades and recording lengths
// come out as exact numbers. Spies and starting revisions are taken after the setup, so the counts
// cover just the calls being tested.
class MediaTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order they are declared. A slot ending in _data is not
    // a test itself but fills the table for the slot of the same name, so the two must be renamed
    // together.
    void seekClamps_data();
    void seekClamps();
    void playRewindsOnlyACompletedItem();
    void goingOnAir_data();
    void goingOnAir();
    void goingOnAirPreparesWhatALayoutShows();
    void layerInputsAreOnAirWithTheirHost_data();
    void layerInputsAreOnAirWithTheirHost();
    void goingOnAirPreparesWhatLayersShow();
    void switchesPauseAndMute();
    void volumeFadesTickByTick();
    void fadeEdgeCases_data();
    void fadeEdgeCases();
    void playbackReports();
    void mediaEnds_data();
    void mediaEnds();
    void mediaErrors();
    void meters();
    void recordingStatus();
};

// The upper bound counts only when the length is known: 90000 drops to 60000 in a clip of 60000,
// but stays 90000 when the duration is 0. The lower bound is 0.
void MediaTest::seekClamps_data()
{
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<qint64>("asked");
    QTest::addColumn<qint64>("stored");
    // The casts are needed because Qt Test checks each value against the type of its column, and a
    // plain 60000 is an int.
    QTest::newRow("beyond the end") << qint64(60000) << qint64(90000) << qint64(60000);
    QTest::newRow("unknown length") << qint64(0) << qint64(90000) << qint64(90000);
    QTest::newRow("negative") << qint64(60000) << qint64(-5) << qint64(0);
    QTest::newRow("inside") << qint64(60000) << qint64(1234) << qint64(1234);
}

// The item starts both completed and playing, to show that a seek clears the first flag and leaves
// the second alone.
void MediaTest::seekClamps()
{
    QFETCH(qint64, duration);
    QFETCH(qint64, asked);
    QFETCH(qint64, stored);
    Rig rig;
    const QUuid key = rig.add(QStringLiteral("clip"), InputType::Video);
    InputItem& item = rig.item(key);
    item.duration = duration;
    item.completed = true;
    item.playing = true;
    QSignalSpy seeks(&rig.engine, &Engine::mediaSeekRequested);
    rig.engine.seek(item, asked);
    QCOMPARE(item.position, stored);
    QVERIFY(!item.completed);
    QVERIFY(item.playing);
    // One signal goes out, and it carries the clamped position: asked for 90000 in a clip of
    // 60000, the listener hears 60000.
    QCOMPARE(seeks.size(), 1);
    QCOMPARE(seeks.at(0).at(0).value<QUuid>(), key);
    QCOMPARE(seeks.at(0).at(1).value<qint64>(), stored);
}

void MediaTest::playRewindsOnlyACompletedItem()
{
    Rig rig;
    InputItem& item = rig.item(rig.add(QStringLiteral("clip"), InputType::Video));
    item.position = 5000;
    QSignalSpy seeks(&rig.engine, &Engine::mediaSeekRequested);
    rig.engine.play(item);
    QVERIFY(item.playing);
    QCOMPARE(item.position, 5000);
    QCOMPARE(seeks.size(), 0);

    // The first play left the item playing, so the flag is reset by hand. The position is still
    // 5000 here, which makes the 0 below proof of a rewind.
    item.playing = false;
    item.completed = true;
    rig.engine.play(item);
    QVERIFY(item.playing);
    QVERIFY(!item.completed);
    QCOMPARE(item.position, 0);
    // The spy has counted since before the first play, so a total of 1 belongs to the completed
    // item alone.
    QCOMPARE(seeks.size(), 1);
}

// Each row starts from position 7000. A result of 0 with one seek therefore means a rewind, and
// 7000 with no seek means the position was left alone.
void MediaTest::goingOnAir_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("autoPlay");
    QTest::addColumn<bool>("autoRestart");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<int>("seeks");
    // The enum passes through the table as an int, matching the column, and is cast back in the
    // test.
    const int video = int(InputType::Video);
    QTest::newRow("plays on") << video << true << false << false << true << qint64(7000) << 0;
    // Automatic restart is off here, yet the clip rewinds: starting a completed item is enough
    // reason by itself.
    QTest::newRow("completed starts from 0") << video << true << false << true << true << qint64(0) << 1;
    QTest::newRow("restart without play") << video << false << true << false << false << qint64(0) << 1;
    // Two reasons to rewind apply at once, being completed and automatic restart, and they must
    // not each send a seek.
    QTest::newRow("both: one seek") << video << true << true << true << true << qint64(0) << 1;
    QTest::newRow("neither") << video << false << false << false << false << qint64(7000) << 0;
    QTest::newRow("photos") << int(InputType::Photos) << true << false << false << true << qint64(7000) << 0;
    QTest::newRow("youtube") << int(InputType::YouTube) << true << true << false << true << qint64(0) << 1;
    // Both switches are on and still nothing happens, because the input's type decides before the
    // switches are looked at.
    QTest::newRow("camera untouched") << int(InputType::Camera) << true << true << false << false << qint64(7000) << 0;
    QTest::newRow("image untouched") << int(InputType::Image) << true << true << false << false << qint64(7000) << 0;
}

void MediaTest::goingOnAir()
{
    QFETCH(int, type);
    QFETCH(bool, autoPlay);
    QFETCH(bool, autoRestart);
    QFETCH(bool, completed);
    QFETCH(bool, playing);
    QFETCH(qint64, position);
    QFETCH(int, seeks);
    Rig rig;
    const QUuid key = rig.add(QStringLiteral("in"), InputType(type));
    InputItem& item = rig.item(key);
    item.autoPlay = autoPlay;
    item.autoRestart = autoRestart;
    item.completed = completed;
    item.position = 7000;
    QSignalSpy seekSpy(&rig.engine, &Engine::mediaSeekRequested);
    rig.engine.goingOnAir(key);
    QCOMPARE(rig.item(key).playing, playing);
    QCOMPARE(rig.item(key).position, position);
    QCOMPARE(seekSpy.size(), seeks);
    rig.engine.goingOnAir(QUuid::createUuid());  // unknown keys do nothing
    // The spy still holds the seeks of the first call, so an equal count means the random key
    // added none.
    QCOMPARE(seekSpy.size(), seeks);
}

void MediaTest::goingOnAirPreparesWhatALayoutShows()
{
    Rig rig;
    const QUuid layout = rig.add(QStringLiteral("layout"));
    QList<QUuid> videos;
    for (int i = 0; i < 4; ++i)
        videos << rig.add(QStringLiteral("v%1").arg(i), InputType::Video);
    InputItem& item = rig.item(layout);
    item.news.layout.preset = QStringLiteral("Four");
    // With four boxes the layout takes layers 0 to 3. Layer 3 is given no input below, and index 4
    // is the first one outside.
    item.news.layout.boxes.resize(4);
    item.video.layers[0].input = videos[0];
    item.video.layers[1].input = videos[1];
    item.video.layers[2].input = videos[2];
    item.video.layers[4].input = videos[3];  // beyond the layout's boxes

    rig.engine.goingOnAir(layout);
    QVERIFY(rig.item(videos[0]).playing);
    QVERIFY(rig.item(videos[1]).playing);
    QVERIFY(rig.item(videos[2]).playing);
    QVERIFY(!rig.item(videos[3]).playing);

    // A layout shows its boxes' slots whether or not the layer is marked
    // visible.
    rig.item(videos[1]).playing = false;
    // The clip was stopped by hand just before this, so if it plays afterwards, the second call
    // started it.
    item.video.layers[1].visible = false;
    rig.engine.goingOnAir(layout);
    QVERIFY(rig.item(videos[1]).playing);
}

// The operator's show: a clip and a call guest inside a Colour input's
// layers (nested, or through an overlay that is on) stay on air when the
// host is taken, whatever was on programme before; they leave with it.
void MediaTest::layerInputsAreOnAirWithTheirHost_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("host's layers") << QStringLiteral("layers");
    QTest::newRow("a layer's own layers") << QStringLiteral("nested");
    QTest::newRow("overlay host's layers") << QStringLiteral("overlay");
    // The clip's own layer points back to the host, so following the layers has to end by itself
    // instead of going round for ever.
    QTest::newRow("layers that hold each other") << QStringLiteral("loop");
}

// Goes through four stages: wire the layers, put the clip on programme alone, bring the host on
// air, then take the host off. The delicate moment is the third, where the clip leaves programme
// but is still shown by the host, so the leaving must not pause or mute it.
void MediaTest::layerInputsAreOnAirWithTheirHost()
{
    QFETCH(QString, how);
    Rig rig;
    const QUuid clip = rig.add(QStringLiteral("cam1"), InputType::Video);
    const QUuid guest = rig.add(QStringLiteral("guest"), InputType::VideoCall);
    const QUuid host = rig.add(QStringLiteral("colour"), InputType::Colour);
    const QUuid inner = rig.add(QStringLiteral("inner"), InputType::Colour);
    const QUuid camera = rig.add(QStringLiteral("camera"), InputType::Camera);
    // Both start muted, so an unmuted flag later shows that the engine brought them on air.
    for (const QUuid& key : {clip, guest}) {
        rig.item(key).hasAudio = true;
        rig.item(key).muted = true; // off air as they were added
    }
    // The reference is taken after the last add, so it does not matter whether adding an input
    // moves the stored ones.
    VideoLayers& layers = rig.item(host).video.layers;
    if (how == QLatin1String("nested")) {
        // The path is host, inner, then clip and guest, two levels down. The other three rows
        // share the direct wiring in the else branch.
        layers[0].input = inner;
        rig.item(inner).video.layers[2].input = clip;
        rig.item(inner).video.layers[3].input = guest;
    } else {
        layers[0].input = clip;
        layers[1].input = guest;
    }
    if (how == QLatin1String("loop"))
        rig.item(clip).video.layers[0].input = host;

    // On air first by itself, then the host is taken from it.
    rig.state().program = camera;
    // The camera was put on programme by writing the state, so this is the first switch the engine
    // carries out itself.
    rig.engine.cutTo(clip);
    QVERIFY(rig.item(clip).playing);
    // The guest is on air only where the clip shows the host in turn.
    QCOMPARE(rig.item(guest).muted, how != QLatin1String("loop"));
    if (how == QLatin1String("overlay")) {
        // The channel switches on as the overlay code does it, then the
        // programme moves away from the clip.
        rig.state().overlays[0].key = host;
        // The channel must read On before the cut below. Then the clip is still shown by the
        // overlay when it leaves programme, and it plays on.
        rig.state().overlays[0].state = OverlayChannel::On;
        rig.engine.onAirSettled({host});
        rig.engine.cutTo(camera);
    } else {
        rig.engine.cutTo(host);
    }
    QVERIFY2(rig.item(clip).playing, "the clip inside the host plays on");
    QVERIFY(!rig.item(clip).muted);
    QVERIFY(!rig.item(guest).muted);

    // Off air with the host: paused and muted as any input leaving.
    if (how == QLatin1String("overlay")) {
        // Writing the state does not tell the engine anything, so onAirSettled follows with the
        // host's key, as it did when the channel went on.
        rig.state().overlays[0].state = OverlayChannel::Off;
        rig.engine.onAirSettled({host});
    } else {
        rig.engine.cutTo(camera);
    }
    QVERIFY(!rig.item(clip).playing);
    QVERIFY(rig.item(clip).muted);
    QVERIFY(rig.item(guest).muted);
    // Each input is listed once, in layer order, and the host is not in its own list although the
    // clip leads back to it. The extra parentheses keep the comma inside the braces from splitting
    // the macro's arguments.
    if (how == QLatin1String("loop"))
        QCOMPARE(rig.engine.shownInputs(host), (QList<QUuid>{clip, guest}));
}

// Taken to programme, a host starts the clips it shows, at any depth; a
// hidden layer's clip stays as it is, and so does a clip off air.
void MediaTest::goingOnAirPreparesWhatLayersShow()
{
    Rig rig;
    const QUuid host = rig.add(QStringLiteral("host"), InputType::Colour);
    const QUuid inner = rig.add(QStringLiteral("inner"), InputType::Colour);
    const QUuid deep = rig.add(QStringLiteral("deep"), InputType::Video);
    const QUuid hidden = rig.add(QStringLiteral("hidden"), InputType::Video);
    // The inner input sits in layer 9, so a walk that stopped after the first few layers would
    // miss the clip below it.
    rig.item(host).video.layers[9].input = inner;
    rig.item(host).video.layers[1].input = hidden;
    rig.item(host).video.layers[1].visible = false;
    rig.item(inner).video.layers[0].input = deep;
    // A completed clip needs a rewind as well as a start, which shows that nested clips get the
    // same treatment as the input taken to programme.
    rig.item(deep).completed = true;
    QSignalSpy seeks(&rig.engine, &Engine::mediaSeekRequested);
    rig.engine.goingOnAir(host);
    QVERIFY(rig.item(deep).playing);
    QCOMPARE(rig.item(deep).position, 0);
    // The seek count is the real proof of the rewind, since the test never moves the position from
    // its starting value.
    QCOMPARE(seeks.size(), 1);
    QVERIFY(!rig.item(hidden).playing);
    // A parent comes before what it shows, and the input of the hidden layer is left out.
    QCOMPARE(rig.engine.shownInputs(host), (QList<QUuid>{inner, deep}));
}

// One long sequence in which each part starts from what the previous cuts left behind, so the
// blocks cannot be reordered freely.
void MediaTest::switchesPauseAndMute()
{
    Rig rig;
    const QUuid camera = rig.add(QStringLiteral("camera"), InputType::Camera);
    const QUuid clip = rig.add(QStringLiteral("clip"), InputType::Video);
    const QUuid manual = rig.add(QStringLiteral("manual mic"), InputType::AudioInput);
    for (const QUuid& key : {camera, clip, manual})
        rig.item(key).hasAudio = true;
    // This input opts out of automatic audio; the camera and the clip keep the default and have
    // their mute switched by the cuts.
    rig.item(manual).audioAuto = false;
    rig.state().program = camera;
    rig.state().preview = clip;

    rig.engine.cutTo(clip);
    QVERIFY(rig.item(clip).playing);
    QVERIFY(!rig.item(clip).muted);
    QVERIFY(rig.item(camera).muted);

    rig.engine.cutTo(camera);
    QVERIFY(!rig.item(clip).playing);
    QVERIFY(rig.item(clip).muted);
    QVERIFY(!rig.item(camera).muted);

    // Automatic pause off: the clip plays on behind the scenes.
    rig.item(clip).autoPause = false;
    // The clip goes on and straight off again. Leaving is the step that would pause it, as the
    // earlier cut to the camera did.
    rig.engine.cutTo(clip);
    rig.engine.cutTo(camera);
    QVERIFY(rig.item(clip).playing);

    // Automatic audio off: the mute switch is left alone either way.
    rig.engine.cutTo(manual);
    QVERIFY(!rig.item(manual).muted);
    // With automatic audio the next cut would unmute it, as it did for the clip. Here the
    // operator's mute has to survive going off and on again.
    rig.item(manual).muted = true;
    rig.engine.cutTo(camera);
    rig.engine.cutTo(manual);
    QVERIFY(rig.item(manual).muted);

    // A T-bar pulled back to 0: the input that did not make it leaves the air.
    rig.engine.cutTo(camera);
    // Undoes the earlier part, where automatic pause was turned off and the clip was left playing.
    // Otherwise the fader checks would begin from the wrong state.
    rig.item(clip).autoPause = true;
    rig.state().preview = clip;
    rig.item(clip).playing = false;
    FunctionCall fader;
    fader.value = QStringLiteral("100");
    // The fader position travels as text. At 100 the previewed clip already counts as on air and
    // starts playing; back at 0 it is paused and muted just as after a cut.
    rig.engine.setFader(fader);
    QVERIFY(rig.item(clip).playing);
    fader.value = QStringLiteral("0");
    rig.engine.setFader(fader);
    QVERIFY(!rig.item(clip).playing);
    QVERIFY(rig.item(clip).muted);
}

void MediaTest::volumeFadesTickByTick()
{
    Rig rig;
    const QUuid key = rig.add(QStringLiteral("clip"), InputType::Video);
    // The values are active, start, duration, from and to. This fade runs from 1000 to 2000 and
    // the master's from 1000 to 1500, so they end on different ticks.
    rig.item(key).volumeFade = VolumeFade{true, 1000, 1000, 100.0, 0.0};
    rig.state().masterFade = VolumeFade{true, 1000, 500, 100.0, 50.0};

    const quint64 render = rig.engine.renderRevision();
    const quint64 state = rig.engine.stateRevision();
    // A quarter of the input's fade has passed, 100 - 100 * 250 / 1000 = 75, and half of the
    // master's, 100 - 50 * 250 / 500 = 75.
    rig.tickAt(1250);
    QCOMPARE(rig.item(key).volume, 75.0);
    QCOMPARE(rig.state().masterVolume, 75.0);
    // Two volumes moved in this tick, yet the render revision rises by one: it counts ticks with a
    // change, not fades.
    QCOMPARE(rig.engine.renderRevision(), render + 1);
    rig.tickAt(1500);
    QCOMPARE(rig.item(key).volume, 50.0);
    QCOMPARE(rig.state().masterVolume, 50.0);
    QVERIFY(!rig.state().masterFade.active);
    // One millisecond before the end the fade must still be active, or the last step to exactly 0
    // would be lost.
    rig.tickAt(1999);
    QVERIFY(rig.item(key).volumeFade.active);
    rig.tickAt(2000);
    QCOMPARE(rig.item(key).volume, 0.0);
    QVERIFY(!rig.item(key).volumeFade.active);
    // Four ticks so far had a running fade: 1250, 1500, 1999 and 2000.
    QCOMPARE(rig.engine.renderRevision(), render + 4);
    // Fades move the picture side only.
    QCOMPARE(rig.engine.stateRevision(), state);

    // With no fade left, a tick costs no new render revision.
    rig.tickAt(2100);
    QCOMPARE(rig.engine.renderRevision(), render + 4);
}

void MediaTest::fadeEdgeCases_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<int>("duration");
    QTest::addColumn<double>("volume");
    QTest::addColumn<bool>("active");
    // A fade from 20 to 80, ticked at 1000.
    QTest::newRow("no duration reaches the target") << qint64(1000) << 0 << 80.0 << false;
    // At 1000 the elapsed time is -2000. Without a lower limit the line from 20 to 80 would give
    // 20 - 60 * 4 = -220.
    QTest::newRow("start in the future stays at from") << qint64(3000) << 500 << 20.0 << true;
    // Here 11000 ms have passed of 500. Without an upper limit the volume would run on to 20 + 60
    // * 22 = 1340.
    QTest::newRow("long past") << qint64(-10000) << 500 << 80.0 << false;
}

void MediaTest::fadeEdgeCases()
{
    QFETCH(qint64, start);
    QFETCH(int, duration);
    QFETCH(double, volume);
    QFETCH(bool, active);
    Rig rig;
    const QUuid key = rig.add(QStringLiteral("mic"), InputType::AudioInput);
    rig.item(key).volumeFade = VolumeFade{true, start, duration, 20.0, 80.0};
    const quint64 render = rig.engine.renderRevision();
    rig.tickAt(1000);
    QCOMPARE(rig.item(key).volume, volume);
    QCOMPARE(rig.item(key).volumeFade.active, active);
    // This holds for the fade that has not started too: its volume is set to the starting 20 while
    // it waits.
    QCOMPARE(rig.engine.renderRevision(), render + 1);
}

void MediaTest::playbackReports()
{
    Rig rig;
    const QUuid key = rig.add(QStringLiteral("clip"), InputType::Video);
    rig.item(key).position = 300;
    QSignalSpy progress(&rig.engine, &Engine::playbackProgress);
    const quint64 rev = rig.engine.stateRevision();

    // A value of -1 means that the source has nothing to say about that field, so the position
    // stays 300 while the length is stored.
    rig.engine.reportPlayback(key, -1, 30000);
    QCOMPARE(rig.item(key).duration, 30000);
    QCOMPARE(rig.item(key).position, 300);
    QCOMPARE(rig.engine.stateRevision(), rev + 1);
    // The same length again is no change, so the state revision stays where it was.
    rig.engine.reportPlayback(key, -1, 30000);
    QCOMPARE(rig.engine.stateRevision(), rev + 1);

    // Positions alone raise no revision.
    rig.engine.reportPlayback(key, 1500, -1);
    QCOMPARE(rig.item(key).position, 1500);
    QCOMPARE(rig.item(key).duration, 30000);
    QCOMPARE(rig.engine.stateRevision(), rev + 1);
    // Progress is signalled for each of the three reports, including the one that repeated a known
    // length.
    QCOMPARE(progress.size(), 3);

    // A looping clip counted past its end is in its next round; one that
    // does not loop stays at the end.
    rig.engine.reportPlayback(key, 30000 + 55000, -1);
    // With looping off the reported 85000 is stored as it came, beyond the length of 30000.
    QCOMPARE(rig.item(key).position, 85000);
    rig.item(key).loop = true;
    rig.engine.reportPlayback(key, 30000 + 25000, -1);
    // 55000 in a clip of 30000 is one full round plus 25000.
    QCOMPARE(rig.item(key).position, 25000);
    // A position exactly at the length is kept and not wrapped to 0; wrapping begins beyond it.
    rig.engine.reportPlayback(key, 30000, -1);
    QCOMPARE(rig.item(key).position, 30000);
    QCOMPARE(progress.size(), 6);
    // Cleared so that the reports for unknown keys below can be checked against zero.
    progress.clear();

    // A source that outlives its input does no harm.
    rig.engine.reportPlayback(QUuid::createUuid(), 1, 2);
    rig.engine.reportMediaEnded(QUuid::createUuid());
    rig.engine.reportMediaError(QUuid::createUuid(), QStringLiteral("gone"));
    QCOMPARE(progress.size(), 0);
    QCOMPARE(rig.engine.stateRevision(), rev + 1);
}

void MediaTest::mediaEnds_data()
{
    QTest::addColumn<bool>("loop");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<qint64>("position");
    // The end report moves the position from 29000 to the full length, which needs a known
    // duration; with 0 in the next row there is nothing to move to.
    QTest::newRow("stops at its end") << false << qint64(30000) << false << true << qint64(30000);
    QTest::newRow("unknown length keeps the position") << false << qint64(0) << false << true << qint64(29000);
    QTest::newRow("loop plays on") << true << qint64(30000) << true << false << qint64(29000);
}

void MediaTest::mediaEnds()
{
    QFETCH(bool, loop);
    QFETCH(qint64, duration);
    QFETCH(bool, playing);
    QFETCH(bool, completed);
    QFETCH(qint64, position);
    Rig rig;
    const QUuid key = rig.add(QStringLiteral("clip"), InputType::Video);
    InputItem& item = rig.item(key);
    item.loop = loop;
    item.playing = true;
    item.duration = duration;
    item.position = 29000;
    const quint64 rev = rig.engine.stateRevision();
    rig.engine.reportMediaEnded(key);
    QCOMPARE(rig.item(key).playing, playing);
    QCOMPARE(rig.item(key).completed, completed);
    QCOMPARE(rig.item(key).position, position);
    // For a looping clip the report changes none of the checked fields, so it must not raise the
    // revision either.
    QCOMPARE(rig.engine.stateRevision(), rev + (loop ? 0 : 1));

    // A completed clip starts from 0 when it goes on air again.
    if (completed) {
        // The completed flag comes from the end report here, not from the test. Playing again
        // relies on automatic play being on by default, as this test does not set it.
        rig.engine.goingOnAir(key);
        QVERIFY(rig.item(key).playing);
        QCOMPARE(rig.item(key).position, 0);
    }
}

void MediaTest::mediaErrors()
{
    Rig rig;
    const QUuid key = rig.add(QStringLiteral("clip"), InputType::Video);
    const quint64 rev = rig.engine.stateRevision();
    // There is no error to clear yet, so an empty text equals what is stored and raises nothing.
    rig.engine.reportMediaError(key, QString());
    QCOMPARE(rig.engine.stateRevision(), rev);
    rig.engine.reportMediaError(key, QStringLiteral("Cannot open"));
    QCOMPARE(rig.item(key).mediaError, QStringLiteral("Cannot open"));
    // The check after this covers both calls: a source that repeats its error raises the revision
    // once.
    rig.engine.reportMediaError(key, QStringLiteral("Cannot open"));
    QCOMPARE(rig.engine.stateRevision(), rev + 1);
    // An empty text removes a stored error, and that counts as a change of its own.
    rig.engine.reportMediaError(key, QString());
    QVERIFY(rig.item(key).mediaError.isEmpty());
    QCOMPARE(rig.engine.stateRevision(), rev + 2);
}

// One input is in the snapshot and the other is not, because a snapshot replaces the previous
// readings as a whole instead of being merged into them.
void MediaTest::meters()
{
    Rig rig;
    const QUuid a = rig.add(QStringLiteral("a"));
    const QUuid b = rig.add(QStringLiteral("b"));
    // b had meters, a level and a live AI state from an earlier snapshot.
    rig.item(b).meterF1 = 0.9f;
    rig.item(b).meterF2 = 0.9f;
    rig.item(b).audio.meters = MeterValues{0.8f, 0.8f};
    rig.item(b).aiLive.active = true;
    rig.item(b).aiLive.talking = true;
    // The snapshot below fills just bus 2, so this old value on bus 6 shows whether the remaining
    // buses are reset.
    rig.state().audioMix.buses[6].meters = MeterValues{0.7f, 0.7f};
    QSignalSpy spy(&rig.engine, &Engine::metersChanged);
    const quint64 render = rig.engine.renderRevision();
    const quint64 state = rig.engine.stateRevision();

    AudioMeterSnapshot snapshot;
    // The first two numbers end up in meterF1 and meterF2, the last two in the input's
    // audio.meters. All four differ, so a swap would show.
    snapshot.inputs.insert(a, {0.25f, 0.5f, 0.3f, 0.6f});
    audio::AiLiveState live;
    live.active = true;
    live.aiGainDb = -3.5f;
    live.ducking = true;
    snapshot.ai.insert(a, live);
    // The two master readings go to different places: master to masterMeters, masterInput to the
    // meters of the mix's master.
    snapshot.master = MeterValues{0.1f, 0.2f};
    snapshot.masterInput = MeterValues{0.15f, 0.25f};
    snapshot.headphones = MeterValues{0.05f, 0.06f};
    // Bus levels arrive as separate left and right arrays, and the engine pairs them by index into
    // one MeterValues.
    snapshot.busLeft[2] = 0.4f;
    snapshot.busRight[2] = 0.45f;
    rig.engine.updateAudioMeters(snapshot);

    QCOMPARE(rig.item(a).meterF1, 0.25f);
    QCOMPARE(rig.item(a).meterF2, 0.5f);
    QCOMPARE(rig.item(a).audio.meters, (MeterValues{0.3f, 0.6f}));
    QCOMPARE(rig.item(a).aiLive, live);
    // An input the snapshot lacks reads zeros, not its earlier values.
    QCOMPARE(rig.item(b).meterF1, 0.0f);
    QCOMPARE(rig.item(b).meterF2, 0.0f);
    QCOMPARE(rig.item(b).audio.meters, MeterValues());
    QCOMPARE(rig.item(b).aiLive, audio::AiLiveState());
    QCOMPARE(rig.state().masterMeters, (MeterValues{0.1f, 0.2f}));
    QCOMPARE(rig.state().audioMix.master.meters, (MeterValues{0.15f, 0.25f}));
    QCOMPARE(rig.state().headphonesMeters, (MeterValues{0.05f, 0.06f}));
    QCOMPARE(rig.state().audioMix.buses[2].meters, (MeterValues{0.4f, 0.45f}));
    QCOMPARE(rig.state().audioMix.buses[6].meters, MeterValues());
    // One snapshot gives one signal, however many inputs and buses it touches.
    QCOMPARE(spy.size(), 1);
    // Levels are announced by metersChanged alone, so a new snapshot moves neither revision.
    QCOMPARE(rig.engine.renderRevision(), render);
    QCOMPARE(rig.engine.stateRevision(), state);
}

void MediaTest::recordingStatus()
{
    Rig rig;
    QSignalSpy spy(&rig.engine, &Engine::recordingChanged);
    // Before a recording has started the length is 0.
    QCOMPARE(rig.engine.recordingSeconds(), 0);
    rig.clock->set(1000);
    rig.engine.setRecordingStatus(true, QStringLiteral("Recording to capture.mp4"));
    rig.clock->set(1500);
    rig.engine.setRecordingStatus(true, QString());  // keeps the first start and the text
    QCOMPARE(rig.state().recordingStartMs, 1000);
    QCOMPARE(rig.state().recordingStatusText, QStringLiteral("Recording to capture.mp4"));
    rig.clock->set(3999);
    // 3999 - 1000 is 2999 ms, which counts as 2 whole seconds; the remainder is dropped, not
    // rounded up.
    QCOMPARE(rig.engine.recordingSeconds(), 2);
    rig.clock->set(500);  // a clock behind the start counts as 0
    QCOMPARE(rig.engine.recordingSeconds(), 0);
    rig.engine.setRecordingStatus(false, QStringLiteral("Stopped"));
    QCOMPARE(rig.engine.recordingSeconds(), 0);
    QCOMPARE(rig.state().recordingStatusText, QStringLiteral("Stopped"));
    // Each of the three status calls signals, even the second, which left the start time and text
    // as they were.
    QCOMPARE(spy.size(), 3);
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc include
// after it is needed because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(MediaTest)
#include "tst_media.moc"
