// Overlay channels: in and out with their animations, take-over, cut
// effects, last, zoom, loading on preview and the automatic switch-off, all
// on a manual clock.
#include "engine/tests/enginefixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using namespace tolv::test;

namespace {

// Three video inputs A, B and C with sound; A is on programme, B in preview.
struct Overlays : Rig {
    // Members initialise in declaration order, after the Rig base, so A, B and C become inputs 1,
    // 2 and 3. The toggle test relies on this when it addresses C as "3".
    QUuid a = addMedia(QStringLiteral("A"));
    QUuid b = addMedia(QStringLiteral("B"));
    QUuid c = addMedia(QStringLiteral("C"));

    // Programme and preview are written straight into the state, so no transition runs. B in
    // preview is what a call with an empty Input falls back to.
    Overlays()
    {
        state().program = a;
        state().preview = b;
    }

    // Each input starts muted, so a later check that it is unmuted can only pass if the engine did
    // it.
    QUuid addMedia(const QString& title)
    {
        const QUuid key = add(title, InputType::Video);
        item(key).hasAudio = true;
        item(key).muted = true;
        return key;
    }

    // Channel numbers count from 0. The reference points into the live state, so a test that holds
    // it sees each tick's changes; a test that needs a snapshot must copy the channel.
    OverlayChannel& channel(int i) { return state().overlays[std::size_t(i)]; }
    OverlaySettings& settings(int i) { return state().overlaySettings[std::size_t(i)]; }
};

} // namespace

// Qt Test runs the private slots in order, and a slot ending in _data supplies the rows for its
// namesake. Each test builds its own Overlays, so no channel, clock or revision carries over from
// one to the next.
class OverlaysTest : public QObject {
    Q_OBJECT

private slots:
    void inThenOutWithTheEffect();
    void secondInWhileAnimatingChangesNothing();
    void comingBackWhileGoingOut();
    void anotherInputTakesTheChannelOver();
    void cutEffects_data();
    void cutEffects();
    void outAndClearOnIdleChannels();
    void toggle();
    void toggleWithoutInput();
    void lastBringsTheLastInputBack();
    void zoomOnlyForPictureInPicture_data();
    void zoomOnlyForPictureInPicture();
    void loadingOnPreview();
    void automaticSwitchOff();
    void automaticSwitchOffLeavesARunningOutAlone();
    void startOverlayAnim();
};

void OverlaysTest::inThenOutWithTheEffect()
{
    Overlays s;
    s.settings(0).effectDuration = 500;
    QSignalSpy changes(&s.engine, &Engine::stateChanged);
    s.clock->set(1000);
    s.engine.overlayIn(0, s.c);
    OverlayChannel& ch = s.channel(0);
    QCOMPARE(ch.state, int(OverlayChannel::On));
    QCOMPARE(ch.key, s.c);
    QCOMPARE(ch.lastKey, s.c);
    QCOMPARE(ch.anim, OverlayAnim::In);
    QCOMPARE(ch.progress, 0.0);
    QCOMPARE(ch.onAirSinceMs, 1000);
    // Putting the overlay on air changes the channel and the input together, yet must announce
    // itself just once.
    QCOMPARE(changes.size(), 1);
    // On air: the video plays and is heard.
    QVERIFY(s.item(s.c).playing);
    QVERIFY(!s.item(s.c).muted);

    // Progress is elapsed time over duration: (1250 - 1000) / 500 = 0.5.
    s.tickAt(1250);
    QCOMPARE(ch.progress, 0.5);
    s.tickAt(1500);
    QCOMPARE(ch.progress, 1.0);
    QCOMPARE(ch.anim, OverlayAnim::None);

    s.clock->set(2000);
    s.engine.overlayOut(0);
    QCOMPARE(ch.anim, OverlayAnim::Out);
    QCOMPARE(ch.state, int(OverlayChannel::On));
    // Going out runs the same scale backwards: 1 - 250 / 500 = 0.5. Until it reaches 0 the channel
    // stays On and the video keeps playing.
    s.tickAt(2250);
    QCOMPARE(ch.progress, 0.5);
    QVERIFY(s.item(s.c).playing);
    s.tickAt(2500);
    // The channel is released only when the full 500 ms from 2000 have passed. The key is cleared
    // then, but lastKey stays, because overlayLast needs it.
    QCOMPARE(ch.state, int(OverlayChannel::Off));
    QVERIFY(ch.key.isNull());
    QCOMPARE(ch.lastKey, s.c);
    QCOMPARE(ch.progress, 0.0);
    // Off air: paused and muted again.
    QVERIFY(!s.item(s.c).playing);
    QVERIFY(s.item(s.c).muted);
}

void OverlaysTest::secondInWhileAnimatingChangesNothing()
{
    Overlays s;
    s.engine.overlayIn(1, s.c);
    s.tickAt(100);
    // A copy, not a reference, so the whole channel can be compared after the second call.
    const OverlayChannel before = s.channel(1);
    const quint64 render = s.engine.renderRevision();
    QSignalSpy changes(&s.engine, &Engine::stateChanged);
    // The clock moves without a tick, so a restarted animation would show up as a new start time
    // in the comparison.
    s.clock->set(200);
    s.engine.overlayIn(1, s.c);
    QCOMPARE(s.channel(1), before);
    QCOMPARE(s.engine.renderRevision(), render);
    QCOMPARE(changes.size(), 0);
}

void OverlaysTest::comingBackWhileGoingOut()
{
    Overlays s;
    s.settings(0).effectDuration = 1000;
    s.engine.overlayIn(0, s.c);
    s.tickAt(1000);
    s.engine.overlayOut(0);
    // 700 of 1000 ms have gone, so the overlay is at 1 - 0.7 = 0.3 when it is called back.
    s.tickAt(1700);
    QCOMPARE(s.channel(0).progress, 0.3);

    s.engine.overlayIn(0, s.c);
    QCOMPARE(s.channel(0).anim, OverlayAnim::In);
    // The way back in starts from where the overlay stands, not from 0, so the picture does not
    // jump.
    QCOMPARE(s.channel(0).animBase, 0.3);
    QCOMPARE(s.channel(0).progress, 0.3);
    // 500 ms further on: 0.3 + 500 / 1000 = 0.8.
    s.tickAt(2200);
    QCOMPARE(s.channel(0).progress, 0.8);
}

void OverlaysTest::anotherInputTakesTheChannelOver()
{
    Overlays s;
    s.engine.overlayIn(0, s.c);
    s.tickAt(1000);
    QVERIFY(s.item(s.c).playing);
    s.engine.overlayIn(0, s.b);
    const OverlayChannel& ch = s.channel(0);
    QCOMPARE(ch.key, s.b);
    QCOMPARE(ch.lastKey, s.b);
    // A different input starts from 0; only the same input coming back continues from the present
    // progress.
    QCOMPARE(ch.progress, 0.0);
    QCOMPARE(ch.anim, OverlayAnim::In);
    // The old input left at once and was settled as off air.
    QVERIFY(!s.item(s.c).playing);
    QVERIFY(s.item(s.c).muted);
    QVERIFY(!s.item(s.b).muted);
}

void OverlaysTest::cutEffects_data()
{
    QTest::addColumn<QString>("effect");
    QTest::addColumn<int>("duration");
    QTest::addColumn<bool>("cut");
    QTest::newRow("Cut") << "Cut" << 500 << true;
    QTest::newRow("no duration") << "Fade" << 0 << true;
    // The effect name is matched with its case, so "cut" counts as an animated effect and uses the
    // 500 ms.
    QTest::newRow("lower-case cut animates") << "cut" << 500 << false;
}

void OverlaysTest::cutEffects()
{
    QFETCH(QString, effect);
    QFETCH(int, duration);
    QFETCH(bool, cut);
    Overlays s;
    s.settings(4).effect = effect;
    s.settings(4).effectDuration = duration;
    s.engine.overlayIn(4, s.c);
    QCOMPARE(s.channel(4).progress, cut ? 1.0 : 0.0);
    QCOMPARE(s.channel(4).anim, cut ? OverlayAnim::None : OverlayAnim::In);
    // By 1000 the 500 ms way in is over, so the out starts from a fully shown overlay in the
    // animated row too.
    s.tickAt(1000);
    s.engine.overlayOut(4);
    // Checked with no tick after the out: a cut has already cleared the channel, while an animated
    // out still has to run.
    QCOMPARE(s.channel(4).state, cut ? int(OverlayChannel::Off) : int(OverlayChannel::On));
}

void OverlaysTest::outAndClearOnIdleChannels()
{
    Overlays s;
    QSignalSpy changes(&s.engine, &Engine::stateChanged);
    const quint64 rev = s.engine.stateRevision();
    s.engine.overlayOut(3);
    QCOMPARE(changes.size(), 0);
    QCOMPARE(s.engine.stateRevision(), rev);

    QVERIFY(s.engine.previewOverlay(3, makeCall(QStringLiteral("C"))).ok);
    // A channel that is only on preview is cleared at once, without an animation, and still
    // remembers its input as the last one.
    s.engine.overlayOut(3);
    QCOMPARE(s.channel(3).state, int(OverlayChannel::Off));
    QVERIFY(s.channel(3).key.isNull());
    QCOMPARE(s.channel(3).lastKey, s.c);

    // Out of range channels are ignored.
    s.engine.overlayIn(16, s.c);
    s.engine.overlayIn(-1, s.c);
    for (const OverlayChannel& ch : s.state().overlays)
        QCOMPARE(ch.state, int(OverlayChannel::Off));
}

void OverlaysTest::toggle()
{
    Overlays s;
    // The three toggles name the same input by title, by number and by key. All must resolve to C,
    // or the channel would be taken over instead of reversing.
    QVERIFY(s.engine.overlayToggle(0, makeCall(QStringLiteral("C"))).ok);
    QCOMPARE(s.channel(0).anim, OverlayAnim::In);
    s.tickAt(1000);
    QVERIFY(s.engine.overlayToggle(0, makeCall(QStringLiteral("3"))).ok);
    QCOMPARE(s.channel(0).anim, OverlayAnim::Out);
    // Again while it goes out: back in.
    s.tickAt(1100);
    QVERIFY(s.engine.overlayToggle(0, makeCall(s.c.toString())).ok);
    QCOMPARE(s.channel(0).anim, OverlayAnim::In);
    // An empty Input means the preview input, which takes the channel over.
    QVERIFY(s.engine.overlayToggle(0, makeCall()).ok);
    QCOMPARE(s.channel(0).key, s.b);
    QVERIFY(s.engine.overlayInOnly(0, makeCall(QStringLiteral("A"))).ok);
    QCOMPARE(s.channel(0).key, s.a);
}

void OverlaysTest::toggleWithoutInput()
{
    Overlays s;
    s.state().preview = QUuid();
    const quint64 rev = s.engine.stateRevision();
    // All three calls run before the loop body starts, as the list is built first.
    for (const FunctionResult& r : {s.engine.overlayToggle(0, makeCall()), s.engine.overlayInOnly(0, makeCall()),
                                    s.engine.previewOverlay(0, makeCall())}) {
        QVERIFY(!r.ok);
        QCOMPARE(r.message, QStringLiteral("No input in Preview."));
    }
    const FunctionResult r = s.engine.overlayInOnly(0, makeCall(QStringLiteral("Nobody")));
    QCOMPARE(r.message, QStringLiteral("Input not found: Nobody"));
    // Comparing with a fresh channel also shows that a refused call left no lastKey behind.
    QCOMPARE(s.channel(0), OverlayChannel());
    QCOMPARE(s.engine.stateRevision(), rev);
}

void OverlaysTest::lastBringsTheLastInputBack()
{
    Overlays s;
    // With a cut each call takes full effect at once, so this test needs no ticks.
    s.settings(0).effect = QStringLiteral("Cut");
    s.engine.overlayIn(0, s.c);
    s.engine.overlayClear(0);
    QVERIFY(s.engine.overlayLast(0).ok);
    QCOMPARE(s.channel(0).key, s.c);
    // On and not going out: Last takes it out.
    QVERIFY(s.engine.overlayLast(0).ok);
    QCOMPARE(s.channel(0).state, int(OverlayChannel::Off));

    // A removed input is not brought back.
    s.channel(0).lastKey = QUuid::createUuid();
    const quint64 rev = s.engine.stateRevision();
    QVERIFY(s.engine.overlayLast(0).ok);
    QCOMPARE(s.channel(0).state, int(OverlayChannel::Off));
    QCOMPARE(s.engine.stateRevision(), rev);
    // Never used: nothing happens.
    QVERIFY(s.engine.overlayLast(5).ok);
    QCOMPARE(s.channel(5), OverlayChannel());
}

void OverlaysTest::zoomOnlyForPictureInPicture_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("zooms");
    QTest::newRow("picture in picture, on") << 1 << true << true;
    QTest::newRow("full screen, on") << 0 << true << false;
    QTest::newRow("picture in picture, off") << 1 << false << false;
}

void OverlaysTest::zoomOnlyForPictureInPicture()
{
    QFETCH(int, type);
    QFETCH(bool, on);
    QFETCH(bool, zooms);
    Overlays s;
    s.settings(2).type = type;
    if (on)
        s.engine.overlayIn(2, s.c);
    // Read after the overlay is put on, so that only the zoom call can move it.
    const quint64 rev = s.engine.stateRevision();
    QVERIFY(s.engine.overlayZoom(2).ok);
    QCOMPARE(s.channel(2).zoomed, zooms);
    // A zoom that applies adds exactly one revision; one that does not apply still answers ok but
    // adds none.
    QCOMPARE(s.engine.stateRevision(), rev + (zooms ? 1 : 0));
    if (zooms) {
        s.engine.overlayZoom(2);
        QVERIFY(!s.channel(2).zoomed);
        // Zoomed again, so that the clear below has something to reset.
        s.engine.overlayZoom(2);
        s.engine.overlayClear(2);
        QVERIFY(!s.channel(2).zoomed);
    }
}

void OverlaysTest::loadingOnPreview()
{
    Overlays s;
    QVERIFY(s.engine.previewOverlay(1, makeCall(QStringLiteral("C"))).ok);
    QCOMPARE(s.channel(1).state, int(OverlayChannel::Preview));
    QCOMPARE(s.channel(1).key, s.c);
    QVERIFY(!inputOnAir(s.state(), s.c));
    // A second load of the same input takes it off preview.
    QVERIFY(s.engine.previewOverlay(1, makeCall(QStringLiteral("C"))).ok);
    // Loading works as a toggle for the same input, and taking it off records it as the last
    // input.
    QCOMPARE(s.channel(1).state, int(OverlayChannel::Off));
    QCOMPARE(s.channel(1).lastKey, s.c);

    // A different input replaces it.
    s.engine.previewOverlay(1, makeCall(QStringLiteral("C")));
    s.engine.previewOverlay(1, makeCall(QStringLiteral("A")));
    QCOMPARE(s.channel(1).key, s.a);

    // On a channel that is on programme, the programme overlay leaves at once.
    s.engine.overlayIn(2, s.c);
    QVERIFY(s.item(s.c).playing);
    QVERIFY(s.engine.previewOverlay(2, makeCall(QStringLiteral("B"))).ok);
    QCOMPARE(s.channel(2).state, int(OverlayChannel::Preview));
    QCOMPARE(s.channel(2).anim, OverlayAnim::None);
    QCOMPARE(s.channel(2).progress, 0.0);
    QVERIFY(!s.item(s.c).playing);
    QVERIFY(s.item(s.c).muted);
}

void OverlaysTest::automaticSwitchOff()
{
    Overlays s;
    // The time counts from going on air, way in included: 10000 + 3000 = 13000. The out then takes
    // its own 500 ms, so the channel is free at 13500.
    s.settings(0).autoOff = 3000;
    s.settings(0).effectDuration = 500;
    s.clock->set(10000);
    s.engine.overlayIn(0, s.c);
    s.tickAt(10500);
    s.tickAt(12999);
    QCOMPARE(s.channel(0).anim, OverlayAnim::None);
    s.tickAt(13000);
    QCOMPARE(s.channel(0).anim, OverlayAnim::Out);
    s.tickAt(13499);
    QCOMPARE(s.channel(0).state, int(OverlayChannel::On));
    s.tickAt(13500);
    QCOMPARE(s.channel(0).state, int(OverlayChannel::Off));
    // -1 marks a channel that is not on air; 0 could not, being a valid clock time.
    QCOMPARE(s.channel(0).onAirSinceMs, -1);

    // A channel that comes on through a transition counts from the first tick it is on.
    s.engine.previewOverlay(0, makeCall(QStringLiteral("C")));
    s.clock->set(20000);
    // The cut also takes the overlay waiting on preview to air.
    s.engine.cutTo(s.b);
    QCOMPARE(s.channel(0).state, int(OverlayChannel::On));
    // The count starts at this tick, not at the cut at 20000, so the switch-off falls due at 20016
    // + 3000 = 23016.
    s.tickAt(20016);
    QCOMPARE(s.channel(0).onAirSinceMs, 20016);
    s.tickAt(23015);
    QCOMPARE(s.channel(0).anim, OverlayAnim::None);
    s.tickAt(23016);
    QCOMPARE(s.channel(0).anim, OverlayAnim::Out);
}

void OverlaysTest::automaticSwitchOffLeavesARunningOutAlone()
{
    Overlays s;
    // The switch-off falls due at 1000, in the middle of the out that runs from 600 to 1200.
    s.settings(0).autoOff = 1000;
    s.settings(0).effectDuration = 2000;
    s.engine.overlayIn(0, s.c);
    s.tickAt(600);
    s.engine.overlayOut(0);  // from progress 0.3: out takes 600 ms
    s.tickAt(1000);
    // A start time still at 600 shows that the due switch-off did not restart the out. Progress is
    // 0.3 - 400 / 2000 = 0.1.
    QCOMPARE(s.channel(0).animStartMs, 600);
    QCOMPARE(s.channel(0).anim, OverlayAnim::Out);
    QCOMPARE(s.channel(0).progress, 0.1);
    s.tickAt(1200);
    QCOMPARE(s.channel(0).state, int(OverlayChannel::Off));
}

void OverlaysTest::startOverlayAnim()
{
    Overlays s;
    s.settings(9).effect = QStringLiteral("Fade");
    s.engine.overlayIn(9, s.c);
    s.tickAt(1000);
    s.engine.startOverlayAnim(9, OverlayAnim::Out);
    QCOMPARE(s.channel(9).anim, OverlayAnim::Out);
    QCOMPARE(s.channel(9).animStartMs, 1000);
    // The base is the progress at the moment of the call, here a finished way in.
    QCOMPARE(s.channel(9).animBase, 1.0);

    // Stinger records cut by default: in is immediate, out clears.
    QCOMPARE(s.settings(8).effect, QStringLiteral("Cut"));
    s.engine.overlayIn(8, s.a);
    // Set back by hand, so that the 1.0 below must come from startOverlayAnim and not from the
    // overlayIn before it.
    s.channel(8).progress = 0.2;
    s.engine.startOverlayAnim(8, OverlayAnim::In);
    QCOMPARE(s.channel(8).progress, 1.0);
    QCOMPARE(s.channel(8).anim, OverlayAnim::None);
    s.engine.startOverlayAnim(8, OverlayAnim::Out);
    QCOMPARE(s.channel(8).state, int(OverlayChannel::Off));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(OverlaysTest)
#include "tst_overlays.moc"
