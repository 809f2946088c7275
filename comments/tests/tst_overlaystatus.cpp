// The overlay status of the two buses: the active channels of each, the
// cache that a state change or 200 ms renews, the signal from the tick's
// settled step only when a status differs, and a status given for a bus.
#include "comments/youtube/overlaystatus.h"
#include "engine/engine.h"
#include "engine/tests/enginefixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolv;

namespace {

struct Rig {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
    Engine engine{clock};
    QSignalSpy changed{&engine, &Engine::overlayStatusChanged};
    Rig() { engine.newProduction(); }

    QString firstKey() const { return engine.state().inputs.first().key.toString(QUuid::WithoutBraces); }
    const OverlayStatus& status(bool programme) const { return youtube::overlayStatus(engine, programme); }
    youtube::OverlayStatusArea& area() { return *engine.area<youtube::OverlayStatusArea>(); }
};

} // namespace

class OverlayStatusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installAreas({[](AreaContext& context) -> std::unique_ptr<Area> {
            return std::make_unique<youtube::OverlayStatusArea>(context);
        }});
    }
    void channelsOfEachBus();
    void signalOnlyWhenAStatusDiffers();
    void cachedUntilTheStateChangesOr200ms();
    void aGivenStatusStands();
    void emptyWithoutTheArea();
};

void OverlayStatusTest::channelsOfEachBus()
{
    Rig rig;
    QVERIFY(rig.status(true).channels.isEmpty());
    QCOMPARE(rig.status(true).coverChannel, -1);

    // Channel 3 on air, channel 1 on preview, channel 12 (a stinger slot) never counts.
    QVERIFY(rig.engine.dispatch(QStringLiteral("OverlayInput3In"), rig.firstKey()).ok);
    QVERIFY(rig.engine.dispatch(QStringLiteral("PreviewOverlayInput1"), rig.firstKey()).ok);
    QCOMPARE(rig.status(true).channels, QList<int>{3});
    QCOMPARE(rig.status(false).channels, QList<int>{1});
    QVERIFY(rig.status(true).heldChannels.isEmpty());
    QVERIFY(rig.status(true).protectedPlayers.isEmpty());
    QCOMPARE(rig.status(false).coverChannel, -1);
    QVERIFY(rig.status(false).coverInput.isNull());
}

void OverlayStatusTest::signalOnlyWhenAStatusDiffers()
{
    Rig rig;
    rig.engine.tick();
    QCOMPARE(rig.changed.size(), 0);  // nothing on: the first statuses are empty as reported

    QVERIFY(rig.engine.dispatch(QStringLiteral("OverlayInput2In"), rig.firstKey()).ok);
    QCOMPARE(rig.changed.size(), 0);  // reported by the tick, not by the call
    rig.clock->advance(20);
    rig.engine.tick();
    QCOMPARE(rig.changed.size(), 1);
    rig.clock->advance(20);
    rig.engine.tick();
    QCOMPARE(rig.changed.size(), 1);

    // Both buses change in one call: one signal.
    QVERIFY(rig.engine.dispatch(QStringLiteral("PreviewOverlayInput4"), rig.firstKey()).ok);
    QVERIFY(rig.engine.dispatch(QStringLiteral("OverlayInput2Off")).ok);
    rig.clock->advance(1000);
    rig.engine.tick();
    QCOMPARE(rig.changed.size(), 2);
}

void OverlayStatusTest::cachedUntilTheStateChangesOr200ms()
{
    Rig rig;
    QVERIFY(rig.status(true).channels.isEmpty());
    // A channel put on air behind the state revision's back (as a picture
    // changes without a state change) shows once the status is 200 ms old.
    OverlayChannel& channel = EngineTestAccess::state(rig.engine).overlays[4];
    channel.key = rig.engine.state().inputs.first().key;
    channel.state = OverlayChannel::On;
    rig.clock->advance(199);
    QVERIFY(rig.status(true).channels.isEmpty());
    rig.clock->advance(1);
    QCOMPARE(rig.status(true).channels, QList<int>{5});

    // A state change renews it at once; so does a clock that ran backwards.
    channel.state = OverlayChannel::Off;
    QVERIFY(rig.status(true).channels == QList<int>{5});
    rig.engine.changed(true);
    QVERIFY(rig.status(true).channels.isEmpty());
    channel.state = OverlayChannel::On;
    rig.clock->set(rig.clock->now() - 10);
    QCOMPARE(rig.status(true).channels, QList<int>{5});
}

void OverlayStatusTest::aGivenStatusStands()
{
    Rig rig;
    const QUuid key = rig.engine.state().inputs.first().key;
    OverlayStatus given;
    given.channels = {1, 3};
    given.coverChannel = 3;
    given.coverInput = key;
    rig.area().overrideStatus(false, given);
    QCOMPARE(rig.status(false), given);
    QVERIFY(rig.status(true).channels.isEmpty());
    rig.engine.tick();
    QCOMPARE(rig.changed.size(), 1);

    rig.area().overrideStatus(false, std::nullopt);
    QVERIFY(rig.status(false).channels.isEmpty());
    rig.clock->advance(20);
    rig.engine.tick();
    QCOMPARE(rig.changed.size(), 2);
}

void OverlayStatusTest::emptyWithoutTheArea()
{
    installAreas({});
    Rig rig;
    QVERIFY(rig.engine.dispatch(QStringLiteral("OverlayInput1In"), rig.firstKey()).ok);
    QVERIFY(youtube::overlayStatus(rig.engine, true).channels.isEmpty());
    initTestCase();
}

QTEST_GUILESS_MAIN(OverlayStatusTest)
#include "tst_overlaystatus.moc"
