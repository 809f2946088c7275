// The recording, live and mark functions on a fake replay control: the
// order of the recording checks and what reaches the control, the live
// flag and the jump to now, mark in (a pending event moves, another list
// makes a new one), mark out (in and out swap), cancel, the fixed windows
// and their Value, pre- and post-roll, the camera bit and the saves.
#include "engine/services.h"
#include "engine/tests/enginefixture.h"
#include "replay/replayarea.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;
using namespace tolv::replay;

namespace {

// Keeps counts of the calls and changes no replay state, so a recording flag that turns on or off
// in a test was changed by the engine or by the test itself.
class FakeControl : public ReplayControl {
public:
    int starts = 0;
    int stops = 0;
    // Result and error text are set independently, so a test can make a start fail without any
    // text and see which message the function supplies itself.
    bool startResult = true;
    QString startError;
    bool startReplayRecording(QString* error) override
    {
        // Refused starts are counted too, because the count goes up before the result is chosen.
        ++starts;
        if (error)
            *error = startError;
        return startResult;
    }
    void stopReplayRecording() override { ++stops; }
    bool exportReplayEvents(const QList<ReplayEvent>&, const ReplayExportOptions&, QString*, bool) override
    {
        return false;
    }
    bool deleteReplayRecordings(QString*) override { return false; }
};

// A replay session with camera 1 on a camera input and 60 s recorded,
// ending 5 s before now.
struct Rig : test::Rig {
    QTemporaryDir dir;
    FakeControl control;
    // Read once at construction and left as it is when a test advances the clock, so expected
    // times are written as offsets from it.
    qint64 now = 0;

    Rig()
    {
        const QUuid cam = add(QStringLiteral("Cam"), InputType::Camera);
        // Creates the session in the folder s inside the temporary directory; sessionFile() reads
        // the saved events from the same place.
        const FunctionResult r = engine.dispatch(QStringLiteral("AddInput"), QString(),
                                                 QStringLiteral("Replay|") + dir.path() + QStringLiteral("/s"));
        // A QVERIFY would only leave the constructor and let the test go on with a half-built rig,
        // so a failure ends the program here.
        if (!r.ok)
            qFatal("replay session: %s", qPrintable(r.message));
        replay().config.cameras[0].kind = ReplayCameraSource::Input;
        replay().config.cameras[0].inputKey = cam;
        now = area().replayNowMs();
        // The 5 s gap between the end of the recording and now lets a test tell the two apart: a
        // live mark lands on now, a jump to now lands on now - 5000.
        replay().firstMs = now - 65000;
        replay().lastMs = now - 5000;
        engine.setReplayControl(&control);
    }
    ReplayArea& area() { return *engine.area<ReplayArea>(); }
    ReplayState& replay() { return state().replay; }
    ReplayEventList& list(int n = 0) { return replay().lists[size_t(n)]; }
    // An empty channel stands for a call that names none; the function then picks the channel
    // itself.
    FunctionResult call(const QString& name, const QString& value = QString(), const QString& channel = QString())
    {
        FunctionCall c;
        c.function = name;
        c.value = value;
        c.channel = channel;
        return engine.dispatch(c);
    }
    QByteArray sessionFile() const
    {
        QFile file(dir.path() + QStringLiteral("/s/replay-events.xml"));
        // An unreadable file gives an empty array, so a check for content fails instead of passing
        // by accident.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

const QString kSuccess = QStringLiteral("Function completed successfully.");

} // namespace

class ReplayMarksTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Has to run before the first Rig, whose constructor dereferences the replay area at once.
        // Qt Test calls initTestCase once, ahead of the other slots.
        installAreas({[](AreaContext& context) { return std::make_unique<ReplayArea>(context); }});
    }

    void startChecksInOrder()
    {
        Rig rig;
        // Clips and None cameras do not count, and the camera check comes
        // before the multi-recorder's.
        rig.replay().config.cameras[0].kind = ReplayCameraSource::Clips;
        // Two reasons to refuse hold at the same time, so the message shows which check comes
        // first.
        rig.state().outputs.razuzOvurovOn = true;
        QCOMPARE(rig.call(QStringLiteral("ReplayStartRecording")).message,
                 QStringLiteral("No replay cameras are configured."));
        // The sixth slot is enough to pass the camera check, and an Output source counts like an
        // input does.
        rig.replay().config.cameras[5].kind = ReplayCameraSource::Output;
        QCOMPARE(rig.call(QStringLiteral("ReplayStartRecording")).message,
                 QStringLiteral("Replay cannot record while RazuzOvurov is running."));
        rig.state().outputs.razuzOvurovOn = false;
        // With cameras set and the multi-recorder off, the absent control is the one reason left.
        // The count of 0 below shows that none of the refusals so far called the control.
        rig.engine.setReplayControl(nullptr);
        QCOMPARE(rig.call(QStringLiteral("ReplayStartRecording")).message,
                 QStringLiteral("Replay recording is not available."));
        QCOMPARE(rig.control.starts, 0);

        rig.engine.setReplayControl(&rig.control);
        rig.control.startResult = false;
        // The control's own text reaches the caller unchanged; once it is cleared, the function
        // falls back to its general message.
        rig.control.startError = QStringLiteral("Cannot write /x");
        FunctionResult r = rig.call(QStringLiteral("ReplayStartRecording"));
        QVERIFY(!r.ok);
        QCOMPARE(r.message, QStringLiteral("Cannot write /x"));
        rig.control.startError.clear();
        QCOMPARE(rig.call(QStringLiteral("ReplayStartStopRecording")).message,
                 QStringLiteral("Replay recording could not be started."));
        rig.control.startResult = true;
        r = rig.call(QStringLiteral("ReplayStartRecording"));
        QVERIFY(r.ok);
        QCOMPARE(r.message, kSuccess);
        // Two refused starts and one accepted one. The second came through
        // ReplayStartStopRecording, which starts when nothing is being recorded.
        QCOMPARE(rig.control.starts, 3);
        // The manager reports the recording state, not the function.
        QVERIFY(!rig.replay().recording);
    }

    void startAndStopWhileRecording()
    {
        Rig rig;
        // Sets the recording state the way a status report does, without a start going through the
        // control.
        rig.area().setReplayRecordingStatus(true, 0, QString());
        FunctionResult r = rig.call(QStringLiteral("ReplayStartRecording"));
        QVERIFY(r.ok);
        QCOMPARE(r.message, QStringLiteral("Already recording."));
        QCOMPARE(rig.control.starts, 0);
        // The fake leaves the recording flag on after this stop, so the ReplayStopRecording below
        // still finds a recording and reaches the control a second time.
        QVERIFY(rig.call(QStringLiteral("ReplayStartStopRecording")).ok);
        QCOMPARE(rig.control.stops, 1);
        QVERIFY(rig.call(QStringLiteral("ReplayStopRecording")).ok);
        QCOMPARE(rig.control.stops, 2);

        // Without a control the engine alone stops.
        rig.engine.setReplayControl(nullptr);
        // Moves the clock away from rig.now, so the new end of the recording can only come from
        // the moment of the stop.
        rig.clock->advance(3000);
        QSignalSpy changed(&rig.engine, &Engine::replayChanged);
        QVERIFY(rig.call(QStringLiteral("ReplayStopRecording")).ok);
        QVERIFY(!rig.replay().recording);
        QCOMPARE(rig.replay().lastMs, rig.now + 3000);
        QCOMPARE(changed.count(), 1);
        // Stopping when nothing runs is a success with a message of its own, just as a second
        // start is.
        r = rig.call(QStringLiteral("ReplayStopRecording"));
        QVERIFY(r.ok);
        QCOMPARE(r.message, QStringLiteral("Not recording."));
    }

    void liveAndJumpToNow()
    {
        Rig rig;
        QSignalSpy changed(&rig.engine, &Engine::replayChanged);
        quint64 revision = rig.engine.stateRevision();
        QVERIFY(rig.call(QStringLiteral("ReplayRecorded")).ok);
        QVERIFY(!rig.replay().live);
        QVERIFY(rig.call(QStringLiteral("ReplayLiveToggle")).ok);
        QVERIFY(rig.replay().live);
        QVERIFY(rig.call(QStringLiteral("ReplayLive")).ok);
        QVERIFY(rig.replay().live);
        // Each of the three calls raises the revision, even the last one, which finds live already
        // on. None of them emits replayChanged.
        QCOMPARE(rig.engine.stateRevision(), revision + 3);
        QCOMPARE(changed.count(), 0);

        ReplayChannel& b = rig.replay().channels[1];
        // Position, playing and fast speed all start away from their values after the jump, so
        // each reset shows.
        b.positionMs = rig.now - 40000;
        b.playing = true;
        b.fastSpeed = 4;
        QCOMPARE(rig.call(QStringLiteral("ReplayJumpToNow"), QString(), QStringLiteral("E")).message,
                 QStringLiteral("Channel must be A, B, Current or empty."));
        // The lower-case channel name is accepted, while E above is refused.
        QVERIFY(rig.call(QStringLiteral("ReplayJumpToNow"), QString(), QStringLiteral("b")).ok);
        // The jump goes to the last recorded moment, 5 s before now, and not to now itself.
        QCOMPARE(b.positionMs, rig.now - 5000);
        QVERIFY(!b.playing);
        QCOMPARE(b.fastSpeed, 0.0);
        QVERIFY(!rig.replay().live);
        // Channel A keeps its position, as the call named B.
        QCOMPARE(rig.replay().channels[0].positionMs, qint64(0));
    }

    void markInMovesPendingEvent()
    {
        Rig rig;
        rig.replay().preRoll = 2;
        rig.replay().channels[0].camera = 3;
        rig.replay().nextEventId = 7;
        QSignalSpy changed(&rig.engine, &Engine::replayChanged);
        QVERIFY(rig.call(QStringLiteral("ReplayMarkIn")).ok);
        QCOMPARE(rig.list().events.size(), 1);
        ReplayEvent e = rig.list().events.first();
        QCOMPARE(e.id, 7);
        // Live mode marks at now, and the pre-roll of 2 s moves the point back: now - 2000.
        QCOMPARE(e.inMs, rig.now - 2000);
        // -1 means that there is no out point yet. A speed of -1 likewise means that the event has
        // none of its own.
        QCOMPARE(e.outMs, qint64(-1));
        QCOMPARE(e.speed, -1.0);
        // Cameras count from 1 and bits from 0, so camera 3 sets bit 2, the value 4.
        QCOMPARE(e.cameras, quint32(1u << 2));
        QCOMPARE(rig.list().selected, QList<int>{7});
        QCOMPARE(rig.replay().markInEventId, 7);
        QCOMPARE(rig.replay().nextEventId, 8);
        QCOMPARE(changed.count(), 1);
        // The event is written to the session file already at mark in, while it still has no out
        // point.
        QVERIFY(rig.sessionFile().contains("id=\"7\""));

        // Again: the same event's in point moves (here from the channel).
        rig.replay().live = false;
        rig.replay().channels[0].positionMs = rig.now - 30000;
        QVERIFY(rig.call(QStringLiteral("ReplayMarkIn")).ok);
        QCOMPARE(rig.list().events.size(), 1);
        // The channel's position less the pre-roll: 30 s + 2 s before now. The id and the number
        // of events stay the same.
        QCOMPARE(rig.list().events.first().inMs, rig.now - 32000);

        // On another list a new event is made and becomes the pending one.
        rig.replay().channels[0].list = 4;
        QVERIFY(rig.call(QStringLiteral("ReplayMarkInLive")).ok);
        QCOMPARE(rig.list(4).events.size(), 1);
        QCOMPARE(rig.list(4).events.first().id, 8);
        QCOMPARE(rig.replay().markInEventId, 8);
        // The event left behind on the first list stays there, still without an out point.
        QCOMPARE(rig.list().events.size(), 1);
    }

    void markInEdges()
    {
        Rig rig;
        // The pre-roll never reaches before the oldest recording.
        rig.replay().preRoll = 60;
        rig.replay().live = false;
        // 50 s back plus 60 s of pre-roll would be 110 s before now; the recording starts at 65 s,
        // and that is where the in point stops.
        rig.replay().channels[0].positionMs = rig.now - 50000;
        QVERIFY(rig.call(QStringLiteral("ReplayMarkInRecorded")).ok);
        QCOMPARE(rig.list().events.first().inMs, rig.now - 65000);

        // Channel A's camera gives the bit, clamped to 1..8, also on B.
        const std::pair<int, quint32> cameras[] = {{0, 1u}, {9, 1u << 7}, {5, 1u << 4}};
        for (const auto& [camera, bit] : cameras) {
            rig.replay().markInEventId = -1;
            rig.replay().channelMode = QStringLiteral("B");
            rig.replay().channels[0].camera = camera;
            // If channel B's camera were used, the bit would be 1 << 1, which none of the rows
            // expects.
            rig.replay().channels[1].camera = 2;
            QVERIFY(rig.call(QStringLiteral("ReplayMarkInOutLive"), QStringLiteral("3")).ok);
            const ReplayEventList& list = rig.list();
            // The new event is the last one: 3 s and the 60 s pre-roll put its in point 63 s
            // before now, after the first event's 65 s.
            QCOMPARE(list.events.last().cameras, bit);
        }

        // Nothing recorded.
        rig.replay().lastMs = 0;
        for (const char* name : {"ReplayMarkIn", "ReplayMarkInLive", "ReplayMarkInRecorded"})
            QCOMPARE(rig.call(QLatin1String(name)).message, QStringLiteral("Nothing has been recorded yet."));
        // Mark in at now in recorded mode leaves its changes in place.
        rig.replay().live = true;
        rig.replay().channels[1].positionMs = 0;
        rig.replay().channels[1].playing = true;
        // Channel B is current since the loop above. Live goes off and the channel stops before
        // the check for a recording fails, and neither is undone.
        QCOMPARE(rig.call(QStringLiteral("ReplayMarkInRecordedNow")).message,
                 QStringLiteral("Nothing has been recorded yet."));
        QVERIFY(!rig.replay().live);
        QVERIFY(!rig.replay().channels[1].playing);
    }

    void markOutAndCancel()
    {
        Rig rig;
        QCOMPARE(rig.call(QStringLiteral("ReplayMarkOut")).message,
                 QStringLiteral("There is no event started with Mark In."));
        QCOMPARE(rig.call(QStringLiteral("ReplayMarkCancel")).message,
                 QStringLiteral("There is no event started with Mark In."));

        rig.replay().postRoll = 1;
        rig.replay().live = false;
        rig.replay().channels[0].positionMs = rig.now - 20000;
        // The pre-roll is still 0, so the in point is exactly now - 20000.
        QVERIFY(rig.call(QStringLiteral("ReplayMarkIn")).ok);
        // The operator switched lists: the pending event is still found.
        rig.replay().channels[0].list = 2;
        // Parked before the in point: in and out swap.
        rig.replay().channels[0].positionMs = rig.now - 30000;
        QVERIFY(rig.call(QStringLiteral("ReplayMarkOut")).ok);
        const ReplayEvent& e = rig.list(0).events.first();
        // The out point is the position plus the post-roll: -30 s + 1 s = -29 s. That lies before
        // the in point at -20 s, so the two change places.
        QCOMPARE(e.inMs, rig.now - 29000);
        QCOMPARE(e.outMs, rig.now - 20000);
        // A completed event is no longer pending, so the next mark in makes a new one.
        QCOMPARE(rig.replay().markInEventId, -1);

        // Live: out at now plus the post-roll.
        rig.replay().channels[0].list = 0;
        rig.replay().live = true;
        QVERIFY(rig.call(QStringLiteral("ReplayMarkIn")).ok);
        rig.clock->advance(4000);
        QVERIFY(rig.call(QStringLiteral("ReplayMarkOut")).ok);
        const ReplayEvent& live = rig.list(0).events.last();
        // 4 s on the clock and 1 s of post-roll: 5 s after rig.now, beyond what has been recorded.
        QCOMPARE(live.outMs, rig.now + 5000);

        // Cancel removes the event and its selection.
        QVERIFY(rig.call(QStringLiteral("ReplayMarkIn")).ok);
        // Taken before the cancel, which sets the pending id back to -1.
        const int id = rig.replay().markInEventId;
        QCOMPARE(rig.list(0).events.size(), 3);
        QCOMPARE(rig.list(0).selected, QList<int>{id});
        QVERIFY(rig.call(QStringLiteral("ReplayMarkCancel")).ok);
        QCOMPARE(rig.list(0).events.size(), 2);
        QVERIFY(rig.list(0).selected.isEmpty());
        QCOMPARE(rig.replay().markInEventId, -1);
    }

    void windowValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("ok");
        QTest::newRow("0") << "0" << false;
        QTest::newRow("3601") << "3601" << false;
        QTest::newRow("2.5") << "2.5" << false;
        QTest::newRow("word") << "ten" << false;
        QTest::newRow("empty") << "" << false;
        // This is 2^32 + 1. Cut to 32 bits it would become 1 and pass as a valid window.
        QTest::newRow("beyond 32 bits") << "4294967297" << false;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("3600") << "3600" << true;
        // Blanks around the number are trimmed before the range check.
        QTest::newRow("blanks") << " 10 " << true;
    }

    void windowValue()
    {
        QFETCH(QString, value);
        QFETCH(bool, ok);
        Rig rig;
        for (const char* name :
             {"ReplayMarkInOut", "ReplayMarkInOutLive", "ReplayMarkInOutRecorded", "ReplayMarkInOutLiveFuture"}) {
            const FunctionResult r = rig.call(QLatin1String(name), value);
            QVERIFY2(r.ok == ok, name);
            if (!ok)
                QCOMPARE(r.message, QStringLiteral("Value must be a number of seconds (1-3600)."));
        }
        // Each of the four functions adds one event for an accepted value; a refused value leaves
        // the list empty.
        QCOMPARE(rig.list().events.size(), ok ? 4 : 0);
    }

    void windows()
    {
        Rig rig;
        rig.replay().preRoll = 1;
        rig.replay().postRoll = 2;
        // No event here has this id. The windows must neither use nor clear a pending mark-in.
        rig.replay().markInEventId = 99;
        // Ending at now.
        QVERIFY(rig.call(QStringLiteral("ReplayMarkInOut"), QStringLiteral("10")).ok);
        ReplayEvent e = rig.list().events.last();
        // The window of 10 s and the pre-roll of 1 s give 11 s before now. The post-roll carries
        // the out point 2 s past now, and it is not clamped.
        QCOMPARE(e.inMs, rig.now - 11000);
        QCOMPARE(e.outMs, rig.now + 2000);
        QCOMPARE(rig.list().selected, QList<int>{e.id});
        // Ending at the channel's position (recorded mode).
        rig.replay().live = false;
        rig.replay().channels[0].positionMs = rig.now - 30000;
        QVERIFY(rig.call(QStringLiteral("ReplayMarkInOut"), QStringLiteral("5")).ok);
        e = rig.list().events.first(); // sorted before the first
        // From the position at -30 s: 5 s of window and 1 s of pre-roll back to -36 s, 2 s of
        // post-roll forward to -28 s.
        QCOMPARE(e.inMs, rig.now - 36000);
        QCOMPARE(e.outMs, rig.now - 28000);
        // Starting now, the out point beyond the recording.
        QVERIFY(rig.call(QStringLiteral("ReplayMarkInOutLiveFuture"), QStringLiteral("10")).ok);
        e = rig.list().events.last();
        QCOMPARE(e.inMs, rig.now - 1000);
        // The window runs forward from now, 10 s and 2 s of post-roll. The pre-roll still moves
        // the in point back by 1 s, even though live mode is off.
        QCOMPARE(e.outMs, rig.now + 12000);
        // The pending mark-in is left alone.
        QCOMPARE(rig.replay().markInEventId, 99);
        // Clamped to the oldest recording.
        QVERIFY(rig.call(QStringLiteral("ReplayMarkInOutLive"), QStringLiteral("3600")).ok);
        QCOMPARE(rig.list().events.first().inMs, rig.now - 65000);
        // Nothing recorded: the Value is checked first.
        rig.replay().lastMs = 0;
        QCOMPARE(rig.call(QStringLiteral("ReplayMarkInOut"), QStringLiteral("0")).message,
                 QStringLiteral("Value must be a number of seconds (1-3600)."));
        QCOMPARE(rig.call(QStringLiteral("ReplayMarkInOut"), QStringLiteral("3")).message,
                 QStringLiteral("Nothing has been recorded yet."));
    }

    void insertOrder()
    {
        Rig rig;
        rig.replay().live = false;
        const auto markAt = [&rig](qint64 ms) {
            // The position is the end of the window, so the in point lies 1 s before it.
            rig.replay().channels[0].positionMs = ms;
            return rig.call(QStringLiteral("ReplayMarkInOut"), QStringLiteral("1")).ok;
        };
        // With AutoSort by in point, after equal ones.
        QVERIFY(markAt(rig.now - 10000));
        QVERIFY(markAt(rig.now - 20000));
        QVERIFY(markAt(rig.now - 10000));
        QList<int> ids;
        for (const ReplayEvent& e : rig.list().events)
            ids << e.id;
        // Ids are given in order of marking. Event 1, at 21 s before now, comes first; 0 and 2
        // share the in point at 11 s, and the later one goes behind.
        QCOMPARE(ids, (QList<int>{1, 0, 2}));
        // Without it at the end.
        rig.replay().autoSort = false;
        QVERIFY(markAt(rig.now - 40000));
        // By in point, 41 s before now, this event would have come first.
        QCOMPARE(rig.list().events.last().id, 3);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(ReplayMarksTest)
#include "tst_replaymarks.moc"
