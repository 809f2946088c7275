// The event edit functions: in and out points moved by frames (at 25 and
// 59.94 fps, each stopping at the other) or taken from the channel (channel
// B from A in "AB"), reordering with AutoSort, speeds, the jumps to a point;
// texts and angle texts of the last or selected event, camera angles, the
// toggles, and the functions that address an event by id (the lower list
// wins for equal ids).
#include "replay/replayarea.h"
#include "replay/tests/replayeventrig.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>

using namespace tolv;
using namespace tolv::replay;
using tolv::test::ReplayEventRig;

using Ids = QList<int>;

namespace {

// Event 3 at 10 s, then event 7 at 20 s to 21 s, selected [7, 3].
struct PointRig : ReplayEventRig {
    // The list order 3, 7 and the selection order 7, 3 differ, so a function that took the list's
    // first selected event instead of the first selected id would edit event 3 and be noticed.
    PointRig()
    {
        list(0).events = {test::replayEvent(3, 10), test::replayEvent(7, 20)};
        list(0).selected = {7, 3};
    }
};

} // namespace

// Each data row builds a new rig, so no row sees the edits of another. A row with an empty failure
// column expects success; otherwise the column holds the exact message, and the other columns hold
// the values that must have stayed.
class ReplayEditsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once before the first test, so the replay area is installed before a rig builds its
        // engine and calls a replay function.
        installAreas({[](AreaContext& context) { return std::make_unique<ReplayArea>(context); }});
    }
    void points_data();
    void points();
    void reordersWithAutoSort_data();
    void reordersWithAutoSort();
    void jumps();
    void texts_data();
    void texts();
    void byId_data();
    void byId();
};

// Frames become milliseconds at the session's rate: one frame is 40 ms at 25p and 16.68 ms at
// 59.94p, rounded to 17. An out point of -1 means there is none. Speed -1 is the value set before
// the call, so it also marks the rows in which the speed must not change.
void ReplayEditsTest::points_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<qint64>("outMs"); // of event 7 before the call
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<qint64>("expectIn");
    QTest::addColumn<qint64>("expectOut");
    QTest::addColumn<double>("expectSpeed");
    QTest::addColumn<QString>("failure");
    // Channel A stands at 15 s, B at 30 s; channel A's speed is 0.25.
    const QString in = QStringLiteral("ReplayMoveSelectedInPoint");
    const QString out = QStringLiteral("ReplayMoveSelectedOutPoint");
    const QString frames = QStringLiteral("Value must be a whole number of frames (+ or -).");
    const QString noOut = QStringLiteral("The selected event has no Out point yet.");
    // 20000 + 40 = 20040. The ll suffix is needed, because the column is a qint64 and Qt Test
    // refuses a plain int for it.
    QTest::newRow("in +1 at 25p") << in << "1" << "25p" << 21000ll << "AB" << "" << 20040ll << 21000ll << -1.0 << "";
    // 100 frames would lead to 24000, so the in point stops at the out point, 21000. Being equal
    // is allowed, and the call still succeeds.
    QTest::newRow("in stops at the out point") << in << "+100" << "25p" << 21000ll << "AB" << "" << 21000ll
                                               << 21000ll << -1.0 << "";
    // Without an out point nothing stops the in point, and there is no floor at 0 either: 20000 -
    // 1000 * 40 = -20000.
    QTest::newRow("in without out point, -1000") << in << "-1000" << "25p" << -1ll << "AB" << "" << -20000ll << -1ll
                                                 << -1.0 << "";
    // Blanks around the number are ignored.
    QTest::newRow("in +1 at 59.94p") << in << " 1 " << "59.94p" << 21000ll << "AB" << "" << 20017ll << 21000ll
                                     << -1.0 << "";
    QTest::newRow("in -1 at 59.94p") << in << "-1" << "59.94p" << 21000ll << "AB" << "" << 19983ll << 21000ll
                                     << -1.0 << "";
    // An interlaced rate names fields, two to a frame, so 2 frames at 50i are 80 ms and not 40.
    QTest::newRow("in, 50i counts 25") << in << "2" << "50i" << 21000ll << "AB" << "" << 20080ll << 21000ll << -1.0
                                       << "";
    QTest::newRow("in 1.5 frames") << in << "1.5" << "25p" << 21000ll << "AB" << "" << 20000ll << 21000ll << -1.0
                                   << frames;
    QTest::newRow("out -5") << out << "-5" << "25p" << 21000ll << "AB" << "" << 20000ll << 20800ll << -1.0 << "";
    QTest::newRow("out stops at the in point") << out << "-100" << "25p" << 21000ll << "AB" << "" << 20000ll
                                               << 20000ll << -1.0 << "";
    // An out point that is not there cannot be moved, whereas the in point above moves without
    // one.
    QTest::newRow("out without out point") << out << "1" << "25p" << -1ll << "AB" << "" << 20000ll << -1ll << -1.0
                                           << noOut;
    // Both errors apply here. The value is checked before the event, so the message about the
    // frames wins.
    QTest::newRow("out, bad frames before no out point") << out << "x" << "25p" << -1ll << "AB" << "" << 20000ll
                                                         << -1ll << -1.0 << frames;
    // In mode "AB" channel B follows A, so naming B still gives A's 15000. In the next row the
    // mode is "B" and B's own 30000 counts.
    QTest::newRow("update in: B in AB takes A's") << "ReplayUpdateSelectedInPoint" << "" << "25p" << 21000ll << "AB"
                                                  << "B" << 15000ll << 21000ll << -1.0 << "";
    // Taking the in point from a channel does not stop at the out point as moving it does: 30000
    // is stored although the out point is 21000.
    QTest::newRow("update in: B in B its own, past out") << "ReplayUpdateSelectedInPoint" << "" << "25p" << 21000ll
                                                         << "B" << "" << 30000ll << 21000ll << -1.0 << "";
    // A's 15000 lies before the in point, so the out point becomes the in point's 20000.
    QTest::newRow("update out before the in point") << "ReplayUpdateSelectedOutPoint" << "" << "25p" << 21000ll
                                                    << "A" << "A" << 20000ll << 20000ll << -1.0 << "";
    QTest::newRow("update out from B") << "ReplayUpdateSelectedOutPoint" << "" << "25p" << -1ll << "A" << "B"
                                       << 20000ll << 30000ll << -1.0 << "";
    QTest::newRow("speed of the channel") << "ReplayUpdateSelectedSpeed" << "" << "25p" << 21000ll << "AB" << ""
                                          << 20000ll << 21000ll << 0.25 << "";
    // Both ends of the range are valid: 0 here and 1 in the next row.
    QTest::newRow("speed 0") << "ReplayUpdateSelectedSpeedFromValue" << "0" << "25p" << 21000ll << "AB" << ""
                             << 20000ll << 21000ll << 0.0 << "";
    QTest::newRow("speed 1") << "ReplayUpdateSelectedSpeedFromValue" << "1" << "25p" << 21000ll << "AB" << ""
                             << 20000ll << 21000ll << 1.0 << "";
    // "nan" and "inf" need their own rows because Qt's number parser accepts them, and nan slips
    // through a check written as below 0 or above 1, since both comparisons are false for it.
    for (const char* bad : {"1.5", "-0.1", "nan", "50%", "inf", ""}) {
        QTest::newRow(qPrintable(QStringLiteral("speed %1").arg(QLatin1String(bad))))
            << "ReplayUpdateSelectedSpeedFromValue" << bad << "25p" << 21000ll << "AB" << "" << 20000ll << 21000ll
            << -1.0 << "Value must be a speed 0-1.";
    }
}

// Sets the state a row needs, makes one call and checks event 7, the untouched event 3 and whether
// a save was asked for.
void ReplayEditsTest::points()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(QString, rate);
    QFETCH(qint64, outMs);
    QFETCH(QString, mode);
    QFETCH(QString, channel);
    QFETCH(qint64, expectIn);
    QFETCH(qint64, expectOut);
    QFETCH(double, expectSpeed);
    QFETCH(QString, failure);
    PointRig rig;
    rig.replay().config.frameRate = rate;
    rig.replay().channelMode = mode;
    rig.channel(0).positionMs = 15000;
    rig.channel(1).positionMs = 30000;
    rig.channel(0).speed = 0.25;
    rig.event(7).outMs = outMs;
    rig.event(7).speed = -1.0;
    // With sorting off, a moved in point changes only the event's times and not its place in the
    // list.
    rig.replay().autoSort = false;
    // Comes after the setup, so that saved() at the end speaks of the one call alone.
    rig.forgetSave();
    // A copy and not a reference; a reference would change with the list and the comparison below
    // would prove nothing.
    const ReplayEvent other = rig.event(3);

    QCOMPARE(rig.call(function, value, channel).message, failure.isEmpty() ? successMessage() : failure);
    QCOMPARE(rig.event(7).inMs, expectIn);
    QCOMPARE(rig.event(7).outMs, expectOut);
    QCOMPARE(rig.event(7).speed, expectSpeed);
    // The first selected id that the list holds is edited, whatever the order.
    QCOMPARE(rig.event(3), other);
    // A save is asked for exactly when the call succeeds. A refused value must not cause one.
    QCOMPARE(rig.saved(), failure.isEmpty());
}

void ReplayEditsTest::reordersWithAutoSort_data()
{
    QTest::addColumn<bool>("autoSort");
    QTest::addColumn<Ids>("expected");
    QTest::newRow("on") << true << Ids{7, 3};
    QTest::newRow("off") << false << Ids{3, 7};
}

// Moves event 3 from 10 s to the channel's 25 s, behind event 7 at 20 s. With sorting on, the list
// becomes 7, 3; with it off, the event keeps its place although its time is now the later one.
void ReplayEditsTest::reordersWithAutoSort()
{
    QFETCH(bool, autoSort);
    QFETCH(Ids, expected);
    PointRig rig;
    rig.replay().autoSort = autoSort;
    rig.list(0).selected = {3};
    rig.channel(0).positionMs = 25000;
    QVERIFY(rig.call(QStringLiteral("ReplayUpdateSelectedInPoint")).ok);
    QCOMPARE(rig.event(3).inMs, 25000);
    QCOMPARE(rig.ids(0), expected);
}

// A jump changes the channel's position and not the event: it stops the channel's playback and
// leaves live, but the list stays equal and no save is asked for.
void ReplayEditsTest::jumps()
{
    PointRig rig;
    rig.replay().live = true;
    rig.channel(1).playing = true;
    rig.forgetSave();
    const ReplayEventList before = rig.list(0);
    QVERIFY(rig.call(QStringLiteral("ReplayJumpToSelectedOutPoint"), QString(), QStringLiteral("B")).ok);
    QCOMPARE(rig.channel(1).positionMs, 21000);
    // The channel was set playing and the session live beforehand, so these two checks cannot pass
    // on default values.
    QVERIFY(!rig.channel(1).playing);
    QVERIFY(!rig.replay().live);
    // Without a channel argument the jump goes to channel A.
    QVERIFY(rig.call(QStringLiteral("ReplayJumpToSelectedInPoint")).ok);
    QCOMPARE(rig.channel(0).positionMs, 20000);
    QCOMPARE(rig.list(0), before);
    QVERIFY(!rig.saved());

    rig.event(7).outMs = -1;
    QCOMPARE(rig.call(QStringLiteral("ReplayJumpToSelectedOutPoint")).message,
             QStringLiteral("The selected event has no Out point yet."));
    // Only ids of another list selected.
    rig.list(0).selected = {50};
    rig.list(1).events = {test::replayEvent(50, 5)};
    // Id 50 is selected but stands on the second list, while channel A shows the first. A selected
    // id that its list does not hold counts as no selection, also for functions that edit.
    QCOMPARE(rig.call(QStringLiteral("ReplayJumpToSelectedInPoint")).message, QStringLiteral("No event is selected."));
    QCOMPARE(rig.call(QStringLiteral("ReplayUpdateSelectedSpeedDefault")).message,
             QStringLiteral("No event is selected."));
    // The failed calls left the channel where the earlier jump had put it.
    QCOMPARE(rig.channel(0).positionMs, 20000);
}

// Bit n - 1 of cameras stands for angle n, so 0b101 is angles 1 and 3, and the text of angle 3 is
// angles[2]. Rows that fail repeat the starting values in the text, angle and camera columns.
void ReplayEditsTest::texts_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("target"); // the event expected to change
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("angle3");
    QTest::addColumn<int>("cameras");
    QTest::addColumn<QString>("failure");
    // Events 1 (10 s, selected), 2 and 3 (both 30 s), each with text "Goal",
    // angle 3 text "old" and angles 1 and 3.
    const QString angleText = QStringLiteral("Value must be \"<angle 1-8>,<text>\".");
    const QString angle = QStringLiteral("Value must be a camera angle 1-8.");
    // An empty value is a valid text and clears the old one; it is not taken as a missing value.
    QTest::newRow("set empty text") << "ReplaySetSelectedEventText" << "" << 1 << "" << "old" << 0b101 << "";
    // Events 2 and 3 share the latest in point, and the later one in the list counts as the last
    // event. The blank in front is kept: "Goal" + " again".
    QTest::newRow("append with a blank, later of equal ins") << "ReplayAppendLastEventText" << " again" << 3
                                                             << "Goal again" << "old" << 0b101 << "";
    // The comma alone makes the value valid. The empty part after it clears the angle's text.
    QTest::newRow("angle text cleared") << "ReplaySetLastEventTextCamera" << "3," << 3 << "Goal" << "" << 0b101 << "";
    // Only the first comma separates. The angle is trimmed, while the text after it is taken as it
    // stands, so "a, b" keeps its comma and its blank.
    QTest::newRow("angle text with commas") << "ReplaySetSelectedEventTextCamera" << " 3 ,a, b" << 1 << "Goal"
                                            << "a, b" << 0b101 << "";
    QTest::newRow("angle text appended") << "ReplayAppendSelectedEventTextCamera" << "3, more" << 1 << "Goal"
                                         << "old more" << 0b101 << "";
    QTest::newRow("angle text, angle 9") << "ReplaySetLastEventTextCamera" << "9,x" << 3 << "Goal" << "old" << 0b101
                                         << angleText;
    QTest::newRow("angle text, angle 0") << "ReplaySetLastEventTextCamera" << "0,x" << 3 << "Goal" << "old" << 0b101
                                         << angleText;
    QTest::newRow("angle text, no comma") << "ReplayAppendLastEventTextCamera" << "3" << 3 << "Goal" << "old"
                                          << 0b101 << angleText;
    QTest::newRow("camera on") << "ReplaySelectedEventCameraOn" << "2" << 1 << "Goal" << "old" << 0b111 << "";
    // Switching on or off changes one bit: 0b101 without angle 1 is 0b100. The single camera in
    // the next row replaces the whole set instead, leaving 0b10000 for angle 5.
    QTest::newRow("camera off") << "ReplayLastEventCameraOff" << "1" << 3 << "Goal" << "old" << 0b100 << "";
    QTest::newRow("single camera") << "ReplaySelectedEventSingleCameraOn" << "5" << 1 << "Goal" << "old" << 0b10000
                                   << "";
    QTest::newRow("camera on 9") << "ReplaySelectedEventCameraOn" << "9" << 1 << "Goal" << "old" << 0b101 << angle;
    QTest::newRow("camera off x") << "ReplayLastEventCameraOff" << "x" << 3 << "Goal" << "old" << 0b101 << angle;
    // A toggle has the angle in its name and needs no value: 0b101 with bit 2 flipped is 0b001.
    QTest::newRow("toggle 3 off") << "ReplayToggleSelectedEventCamera3" << "" << 1 << "Goal" << "old" << 0b001 << "";
    QTest::newRow("toggle 8 on") << "ReplayToggleLastEventCamera8" << "" << 3 << "Goal" << "old" << 0b10000101 << "";
    // The function exists for 16 cameras, so the number is checked when it is called. The event
    // stays as it was.
    QTest::newRow("toggle 12") << "ReplayToggleSelectedEventCamera12" << "" << 1 << "Goal" << "old" << 0b101
                               << "Camera 12 does not exist (cameras 1-8).";
}

void ReplayEditsTest::texts()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(int, target);
    QFETCH(QString, text);
    QFETCH(QString, angle3);
    QFETCH(int, cameras);
    QFETCH(QString, failure);
    ReplayEventRig rig;
    rig.list(0).events = {test::replayEvent(1, 10), test::replayEvent(2, 30), test::replayEvent(3, 30)};
    for (ReplayEvent& e : rig.list(0).events) {
        e.text = QStringLiteral("Goal");
        e.angles[2] = QStringLiteral("old");
        e.cameras = 0b101;
    }
    rig.list(0).selected = {1};
    // The Channel is not read: the current channel's list counts.
    rig.channel(1).list = 4;
    // Copies of the events as they stand before the call, both to build the expected event and to
    // show that the others were left alone.
    const QList<ReplayEvent> before = rig.list(0).events;
    rig.forgetSave();

    QCOMPARE(rig.call(function, value, QStringLiteral("B")).message, failure.isEmpty() ? successMessage() : failure);
    // The ids 1 to 3 stand at places 0 to 2, so id - 1 is the index. Comparing the whole event
    // also catches a change in a field the row does not name.
    ReplayEvent expected = before.at(target - 1);
    expected.text = text;
    expected.angles[2] = angle3;
    expected.cameras = quint32(cameras);
    QCOMPARE(rig.event(target), expected);
    for (const ReplayEvent& e : before) {
        if (e.id != target)
            QCOMPARE(rig.event(e.id), e);
    }
    // Editing texts or cameras must not reorder the list, not even the two events with equal in
    // points.
    QCOMPARE(rig.ids(0), (Ids{1, 2, 3}));
    QCOMPARE(rig.saved(), failure.isEmpty());
}

// The angles given replace the old set and are not added to it. They are all checked before
// anything is written, so one bad angle leaves the event as it was.
void ReplayEditsTest::byId_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("cameras");
    QTest::addColumn<QString>("angle2");
    QTest::addColumn<QString>("failure");
    // Event 3 (angle 1) on lists 1 and 6, event 12 on list 4.
    const QString cameras = QStringLiteral("ReplaySetEventCamerasByID");
    const QString text = QStringLiteral("ReplaySetEventTextCameraByID");
    const QString camerasValue = QStringLiteral("Value must be \"<id>,<angles>\" (e.g. 0003,1,3).");
    const QString textValue = QStringLiteral("Value must be \"<id>,<angle 1-8>,<text>\".");
    // Blank, semicolon and bar separate as the comma does. Angles 1, 3 and 5 are bits 0, 2 and 4,
    // hence 0b10101. The leading zeros of the id do not matter.
    QTest::newRow("angles with mixed separators") << cameras << "0003 1;3|5" << 3 << 0b10101 << "" << "";
    // A single part with several digits is read digit by digit, so 135 means the angles 1, 3 and
    // 5. In the next row the 9 in 19 spoils the whole value, and angle 1 is not set alone.
    QTest::newRow("one packed part") << cameras << "0003,135" << 3 << 0b10101 << "" << "";
    QTest::newRow("packed 19") << cameras << "0003,19" << 3 << 0b1 << "" << "Camera angles must be 1-8.";
    // A part with a leading zero is the number 8 and not the digits 0 and 8; otherwise the 0 would
    // be refused.
    QTest::newRow("08 is angle 8") << cameras << "0003,08" << 3 << 0b10000000 << "" << "";
    QTest::newRow("repeats are harmless") << cameras << "3,2,2" << 3 << 0b10 << "" << "";
    QTest::newRow("angle 0") << cameras << "3,1,0" << 3 << 0b1 << "" << "Camera angles must be 1-8.";
    QTest::newRow("id alone") << cameras << "0003" << 3 << 0b1 << "" << camerasValue;
    QTest::newRow("id not a number") << cameras << "x,1" << 3 << 0b1 << "" << camerasValue;
    // The message repeats the id as it was typed, with its zeros, and not as the number 42.
    QTest::newRow("unknown id") << cameras << "0042,1" << 3 << 0b1 << "" << "Event not found: 0042";
    // Both the id and the angle are wrong. The angles are checked first, so their message appears
    // and the unknown id is not mentioned.
    QTest::newRow("bad angles before the id") << cameras << "42,9" << 3 << 0b1 << "" << "Camera angles must be 1-8.";
    // Only the first two commas separate; what follows belongs to the text.
    QTest::newRow("text with a comma") << text << "12,2,a, b" << 12 << 0b1 << "a, b" << "";
    // The second comma is there, so the text is present but empty, and it clears the old one.
    // Without that comma, as in the next row, the value is refused.
    QTest::newRow("empty text") << text << " 12 , 2 ," << 12 << 0b1 << "" << "";
    QTest::newRow("id and angle only") << text << "12,2" << 12 << 0b1 << "" << textValue;
    QTest::newRow("angle 9") << text << "12,9,x" << 12 << 0b1 << "" << textValue;
    QTest::newRow("text, unknown id") << text << "099,2,x" << 12 << 0b1 << "" << "Event not found: 099";
}

// Places event 3 on two lists at once and checks that only one of the two copies changes.
void ReplayEditsTest::byId()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(int, target);
    QFETCH(int, cameras);
    QFETCH(QString, angle2);
    QFETCH(QString, failure);
    ReplayEventRig rig;
    rig.list(0).events = {test::replayEvent(1, 5, -1, 1), test::replayEvent(3, 10, -1, 1)};
    rig.list(5).events = {test::replayEvent(3, 10, -1, 1)};
    rig.list(3).events = {test::replayEvent(12, 40, -1, 1)};
    // A text that is there beforehand tells the two cases apart: the row with the empty text must
    // remove it, and a refused value must leave it.
    rig.list(3).events[0].angles[1] = QStringLiteral("kept");
    // A copy of the list with the second event 3, taken before the call for the comparison at the
    // end.
    const ReplayEventList sixth = rig.list(5);
    rig.forgetSave();

    QCOMPARE(rig.call(function, value).message, failure.isEmpty() ? successMessage() : failure);
    const ReplayEvent& e = rig.event(target);
    QCOMPARE(e.cameras, quint32(cameras));
    // Only the text rows use event 12. The angle2 column is empty in the camera rows and is not
    // compared there.
    if (target == 12)
        QCOMPARE(e.angles[1], failure.isEmpty() ? angle2 : QStringLiteral("kept"));
    // The lower list's event only.
    QCOMPARE(rig.list(5), sixth);
    QCOMPARE(rig.saved(), failure.isEmpty());
}

QTEST_GUILESS_MAIN(ReplayEditsTest)
#include "tst_replayedits.moc"
