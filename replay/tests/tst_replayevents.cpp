// The event selection and list functions: the event id reader, selection
// by position, scroll and id (the selection order decides the current
// event, selections are not saved), the shown list in "AB" mode, reordering,
// copy and move between lists, delete (the pending mark-in ends) and
// duplicate with AutoSort on and off.
#include "replay/replayarea.h"
#include "replay/functions/replayfunctions.h"
#include "replay/tests/replayeventrig.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using namespace tolv::replay;
using tolv::test::ReplayEventRig;

using Ids = QList<int>;

// Qt Test calls a _data slot first and then runs the slot it belongs to once for each row. A slot
// that needs event lists builds its own rig, so no selection or id counter carries over from one
// row to the next.
class ReplayEventsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // initTestCase runs once, ahead of the other slots, so the factory is in place before the
        // first rig is built.
        installAreas({[](AreaContext& context) { return std::make_unique<ReplayArea>(context); }});
    }
    void eventIds_data();
    void eventIds();
    void selection_data();
    void selection();
    void shownList();
    void reorder();
    void copyAndMove_data();
    void copyAndMove();
    void remove();
    void duplicate_data();
    void duplicate();
};

void ReplayEventsTest::eventIds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<Ids>("ids");
    // Leading zeros do not change the number, and the reader keeps both order and repeats.
    // Dropping the second 3 is left to the selection by id, which turns the same text into 3, 1.
    QTest::newRow("mixed separators, leading zeros, repeats") << "0003; 0001 | 3" << true << Ids{3, 1, 3};
    QTest::newRow("tabs, newlines, runs") << "\t7,,;\n8 " << true << Ids{7, 8};
    // Zero is read as a number like the others; whether an event has that id is not the reader's
    // concern.
    QTest::newRow("zero") << "0" << true << Ids{0};
    // Text without a number is a failure, not a successful empty list, and so are separators
    // alone.
    QTest::newRow("empty") << "" << false << Ids{};
    QTest::newRow("separators only") << " ,; | " << false << Ids{};
    // One bad piece refuses the whole text: the 3 read before it is not returned.
    QTest::newRow("one bad piece") << "3,x" << false << Ids{};
    QTest::newRow("negative") << "1,-2" << false << Ids{};
    // The largest 32-bit signed id is 2147483647, so this is the first number that no longer fits.
    QTest::newRow("past 32 bits") << "2147483648" << false << Ids{};
    QTest::newRow("decimal") << "1.5" << false << Ids{};
}

void ReplayEventsTest::eventIds()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(Ids, ids);
    // Starts as the opposite of the expected answer, so a reader that never writes the flag fails
    // in both kinds of row.
    bool read = !ok;
    QCOMPARE(parseEventIds(text, &read), ids);
    QCOMPARE(read, ok);
}

void ReplayEventsTest::selection_data()
{
    QTest::addColumn<Ids>("events"); // ids in list order
    // The first id here is the current event, the one that next, previous and scroll start from.
    // Ids that are not in the list are allowed.
    QTest::addColumn<Ids>("selected");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<Ids>("expected");
    QTest::addColumn<QString>("failure"); // empty: success

    const Ids four{1, 2, 3, 4};
    QTest::newRow("next, nothing selected") << four << Ids{} << "ReplaySelectNextEvent" << "" << Ids{1} << "";
    // The ends do not wrap: next on the last row succeeds and leaves 4 selected.
    QTest::newRow("next on the last") << four << Ids{4} << "ReplaySelectNextEvent" << "" << Ids{4} << "";
    QTest::newRow("previous, nothing selected") << four << Ids{} << "ReplaySelectPreviousEvent" << "" << Ids{4}
                                                << "";
    QTest::newRow("previous on the first") << four << Ids{1} << "ReplaySelectPreviousEvent" << "" << Ids{1} << "";
    // Id 99 is not in the list, so it counts as no selection, and previous then starts from the
    // end and takes 4.
    QTest::newRow("previous, stale id only") << four << Ids{99} << "ReplaySelectPreviousEvent" << "" << Ids{4}
                                             << "";
    // Id 5 comes first in the selection, so it is current although 2 stands above it in the list.
    // Next therefore gives 9; starting from 2 it would give 5.
    QTest::newRow("selection order decides") << Ids{2, 5, 9} << Ids{5, 2} << "ReplaySelectNextEvent" << ""
                                             << Ids{9} << "";
    QTest::newRow("first replaces a multiple selection") << four << Ids{2, 3} << "ReplaySelectFirstEvent" << ""
                                                         << Ids{1} << "";
    // Last means the bottom row, not the highest id: in the list 3, 1 it is 1.
    QTest::newRow("last is the last row") << Ids{3, 1} << Ids{} << "ReplaySelectLastEvent" << "" << Ids{1} << "";
    // The earlier selection of 7 does not stay in front, so afterwards 4 is the current event.
    QTest::newRow("all in list order") << Ids{4, 2, 7} << Ids{7} << "ReplaySelectAllEvents" << "" << Ids{4, 2, 7}
                                       << "";
    // A refused call leaves the selection as it was, even the id 3 that the empty list does not
    // hold.
    QTest::newRow("next on an empty list") << Ids{} << Ids{3} << "ReplaySelectNextEvent" << "" << Ids{3}
                                           << "The event list is empty.";
    // Row 2 plus 3 would be row 5; the list ends at row 4, so the move stops there.
    QTest::newRow("scroll 3 from the second") << four << Ids{2} << "ReplayScrollSelectedEvent" << "3" << Ids{4}
                                              << "";
    QTest::newRow("scroll -10") << four << Ids{3} << "ReplayScrollSelectedEvent" << "-10" << Ids{1} << "";
    QTest::newRow("scroll past the end") << four << Ids{3} << "ReplayScrollSelectedEvent" << "+10" << Ids{4} << "";
    // A step of 0 keeps the current event 3 and drops the others. Spaces around the number are
    // accepted.
    QTest::newRow("scroll 0 reduces the selection") << four << Ids{3, 1} << "ReplayScrollSelectedEvent" << " 0 "
                                                    << Ids{3} << "";
    // With nothing selected the scroll counts from the first row: row 1 plus 2 is row 3.
    QTest::newRow("scroll, nothing selected") << four << Ids{} << "ReplayScrollSelectedEvent" << "2" << Ids{3}
                                              << "";
    // The step itself is checked and not clamped: 10 is accepted and stops at the end of the list,
    // 11 is refused.
    QTest::newRow("scroll 11") << four << Ids{2} << "ReplayScrollSelectedEvent" << "11" << Ids{2}
                               << "Value must be -10 to 10.";
    QTest::newRow("scroll x") << four << Ids{2} << "ReplayScrollSelectedEvent" << "x" << Ids{2}
                              << "Value must be -10 to 10.";
    QTest::newRow("scroll, empty list") << Ids{} << Ids{} << "ReplayScrollSelectedEvent" << "1" << Ids{}
                                        << "The event list is empty.";
    // The order of the text becomes the selection order, so 3 is current although 1 is above it.
    // The repeated 3 is taken once.
    QTest::newRow("by id, given order") << Ids{1, 3} << Ids{} << "ReplaySelectEventsByID" << "0003; 0001 | 3"
                                        << Ids{3, 1} << "";
    // One known id is enough for success: 8 is left out and 2 replaces the old selection.
    QTest::newRow("by id, unknown ids dropped") << four << Ids{1} << "ReplaySelectEventsByID" << "8 2" << Ids{2}
                                                << "";
    QTest::newRow("by id, another list's only") << four << Ids{1} << "ReplaySelectEventsByID" << "50" << Ids{1}
                                                << "No event with these IDs in the current list.";
    QTest::newRow("by id, bad piece") << four << Ids{1} << "ReplaySelectEventsByID" << "3,x" << Ids{1}
                                      << "Value must be event IDs (e.g. 0001,0003).";
}

void ReplayEventsTest::selection()
{
    QFETCH(Ids, events);
    QFETCH(Ids, selected);
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(Ids, expected);
    QFETCH(QString, failure);
    ReplayEventRig rig;
    rig.fill(0, events);
    // Puts id 50 in a list that is not shown, for the row that asks for it by id and must not find
    // it.
    rig.fill(1, {50});
    rig.list(0).selected = selected;
    // Comes after the setup, so that saved() below tells of the function call alone. The signal
    // spy and the revision are taken here for the same reason.
    rig.forgetSave();
    QSignalSpy replayChanged(&rig.engine, &Engine::replayChanged);
    const quint64 revision = rig.engine.stateRevision();

    const FunctionResult r = rig.call(function, value);
    QCOMPARE(r.message, failure.isEmpty() ? successMessage() : failure);
    QCOMPARE(rig.list(0).selected, expected);
    QCOMPARE(rig.ids(0), events);
    // A selection is shown, never saved.
    QVERIFY(!rig.saved());
    // A success is announced once even when the selection ends up the same, as with next on the
    // last row. A refusal announces nothing and leaves the revision alone.
    QCOMPARE(replayChanged.count(), failure.isEmpty() ? 1 : 0);
    QCOMPARE(rig.engine.stateRevision(), revision + (failure.isEmpty() ? 1 : 0));
}

void ReplayEventsTest::shownList()
{
    ReplayEventRig rig;
    rig.replay().channelMode = QStringLiteral("AB");
    // The number in the function name counts from 1 and the stored list index from 0, so
    // ReplaySelectEvents3 shows list 2. In "AB" both channels change together.
    QVERIFY(rig.call(QStringLiteral("ReplaySelectEvents3")).ok);
    QCOMPARE(rig.channel(0).list, 2);
    QCOMPARE(rig.channel(1).list, 2);
    // Naming channel B makes no difference in "AB": A follows as well.
    QVERIFY(rig.call(QStringLiteral("ReplaySelectEvents20"), QString(), QStringLiteral("B")).ok);
    QCOMPARE(rig.channel(0).list, 19);
    QCOMPARE(rig.channel(1).list, 19);

    // Outside "AB" only the addressed channel.
    rig.replay().channelMode = QStringLiteral("B");
    // Without a channel argument the mode decides which channel is addressed, here B, and A keeps
    // list 19.
    QVERIFY(rig.call(QStringLiteral("ReplaySelectEvents1")).ok);
    QCOMPARE(rig.channel(1).list, 0);
    QCOMPARE(rig.channel(0).list, 19);
    // A channel named in the call wins over the mode "B", and its letter may be lower case.
    QVERIFY(rig.call(QStringLiteral("ReplaySelectEvents5"), QString(), QStringLiteral("a")).ok);
    QCOMPARE(rig.channel(0).list, 4);
    QCOMPARE(rig.channel(1).list, 0);

    // The functions then work on the list shown: B shows list 1.
    rig.fill(0, {7, 8});
    QVERIFY(rig.call(QStringLiteral("ReplaySelectLastEvent")).ok);
    QCOMPARE(rig.list(0).selected, Ids{8});
    // Channel A shows list 4, which is empty, so the function that just worked for B fails here.
    QCOMPARE(rig.call(QStringLiteral("ReplaySelectLastEvent"), QString(), QStringLiteral("A")).message,
             QStringLiteral("The event list is empty."));
}

void ReplayEventsTest::reorder()
{
    ReplayEventRig rig;
    rig.fill(0, {1, 2, 3});
    QCOMPARE(rig.call(QStringLiteral("ReplayMoveSelectedEventUp")).message, QStringLiteral("No event is selected."));

    // At the top nothing moves, yet the list is saved.
    rig.list(0).selected = {1};
    rig.forgetSave();
    QVERIFY(rig.call(QStringLiteral("ReplayMoveSelectedEventUp")).ok);
    QCOMPARE(rig.ids(0), (Ids{1, 2, 3}));
    QVERIFY(rig.saved());

    // The order changes even with AutoSort; the event stays selected.
    QVERIFY(rig.replay().autoSort);
    // Two steps down take event 1 from the first row to the third. The step after that finds it at
    // the bottom, succeeds and changes nothing.
    QVERIFY(rig.call(QStringLiteral("ReplayMoveSelectedEventDown")).ok);
    QVERIFY(rig.call(QStringLiteral("ReplayMoveSelectedEventDown")).ok);
    QCOMPARE(rig.ids(0), (Ids{2, 3, 1}));
    QVERIFY(rig.call(QStringLiteral("ReplayMoveSelectedEventDown")).ok);
    QCOMPARE(rig.ids(0), (Ids{2, 3, 1}));
    QCOMPARE(rig.list(0).selected, Ids{1});
}

void ReplayEventsTest::copyAndMove_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QList<qint64>>("ins"); // seconds of list 0's ids 1, 2, 3
    QTest::addColumn<Ids>("selected");
    QTest::addColumn<Ids>("list0");
    QTest::addColumn<Ids>("list2"); // list 2 holds id 10 at 25 s first
    QTest::addColumn<Ids>("selected0");
    QTest::addColumn<QString>("failure");

    // Event 2 has the latest in point but stands in the middle row, so the "Last" functions, which
    // go by in point, cannot be mistaken for ones that take the bottom row.
    const QList<qint64> ins{10, 30, 20};
    QTest::newRow("copy last: latest in point") << "ReplayCopyLastEvent" << "2" << ins << Ids{1} << Ids{1, 2, 3}
                                                << Ids{10, 20} << Ids{1} << "";
    QTest::newRow("copy last: later of equal") << "ReplayCopyLastEvent" << "2" << QList<qint64>{30, 30, 20}
                                               << Ids{} << Ids{1, 2, 3} << Ids{10, 20} << Ids{} << "";
    // The copies are made in order of in point, not of selection: event 1 at 10 s becomes 20 and
    // event 2 at 30 s becomes 21. Around id 10 at 25 s that gives 20, 10, 21.
    QTest::newRow("copy selected by in point") << "ReplayCopySelectedEvent" << "2" << ins << Ids{2, 1}
                                               << Ids{1, 2, 3} << Ids{20, 10, 21} << Ids{2, 1} << "";
    // The copy of event 3 at 20 s goes in before the first later event, number 2 at 30 s. The rows
    // already there are not sorted again, and the source stays selected, not the copy.
    QTest::newRow("copy selected into its own list") << "ReplayCopySelectedEvent" << "0" << ins << Ids{3}
                                                     << Ids{1, 20, 2, 3} << Ids{10} << Ids{3} << "";
    // A move takes no new id. Event 2 also leaves the selection of its old list, and 1 remains
    // there.
    QTest::newRow("move last keeps the id") << "ReplayMoveLastEvent" << "2" << ins << Ids{2, 1} << Ids{1, 3}
                                            << Ids{10, 2} << Ids{1} << "";
    QTest::newRow("move selected") << "ReplayMoveSelectedEvent" << "2" << ins << Ids{3, 1} << Ids{2}
                                   << Ids{1, 3, 10} << Ids{} << "";
    // Moving to the list the events are already in succeeds without reordering them, losing the
    // selection or saving.
    QTest::newRow("move selected to its own list") << "ReplayMoveSelectedEvent" << "0" << ins << Ids{3, 1}
                                                   << Ids{1, 2, 3} << Ids{10} << Ids{3, 1} << "";
    // The value counts lists from 0, unlike the numbers in the ReplaySelectEvents names, so 20 is
    // the first one refused.
    QTest::newRow("list 20") << "ReplayCopyLastEvent" << "20" << ins << Ids{} << Ids{1, 2, 3} << Ids{10} << Ids{}
                             << "Value must be an event list 0-19.";
    QTest::newRow("list x") << "ReplayMoveSelectedEvent" << "x" << ins << Ids{1} << Ids{1, 2, 3} << Ids{10}
                            << Ids{1} << "Value must be an event list 0-19.";
    QTest::newRow("nothing selected") << "ReplayCopySelectedEvent" << "2" << ins << Ids{44} << Ids{1, 2, 3}
                                      << Ids{10} << Ids{44} << "No event is selected.";
}

void ReplayEventsTest::copyAndMove()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(QList<qint64>, ins);
    QFETCH(Ids, selected);
    QFETCH(Ids, list0);
    QFETCH(Ids, list2);
    QFETCH(Ids, selected0);
    QFETCH(QString, failure);
    ReplayEventRig rig;
    for (int id = 1; id <= 3; ++id)
        rig.list(0).events.append(test::replayEvent(id, ins.at(id - 1)));
    rig.list(0).events[0].text = QStringLiteral("full copy");
    rig.list(0).events[0].tags = {QStringLiteral("goal")};
    rig.list(0).selected = selected;
    rig.list(2).events = {test::replayEvent(10, 25)};
    rig.list(2).selected = {10};
    // New ids start at 20, clear of 1 to 3 and 10, so a copy can be told from a moved event by its
    // id.
    rig.replay().nextEventId = 20;
    rig.forgetSave();

    const FunctionResult r = rig.call(function, value);
    QCOMPARE(r.message, failure.isEmpty() ? successMessage() : failure);
    QCOMPARE(rig.ids(0), list0);
    QCOMPARE(rig.ids(2), list2);
    QCOMPARE(rig.list(0).selected, selected0);
    // The target's selection stays.
    QCOMPARE(rig.list(2).selected, Ids{10});
    // A save is expected exactly when one of the two lists changed; refusals and the move to the
    // same list must not cause one.
    const bool changed = rig.ids(0) != Ids({1, 2, 3}) || rig.ids(2) != Ids{10};
    QCOMPARE(rig.saved(), changed);
    // Copies and moved events carry every field.
    for (const ReplayEventList& list : rig.replay().lists) {
        for (const ReplayEvent& e : list.events) {
            // The in point of 10 s marks event 1 and its copies, the ones that were given the tag.
            if (e.inMs == 10000 && e.id != 10)
                QCOMPARE(e.tags, QStringList{QStringLiteral("goal")});
        }
    }
}

void ReplayEventsTest::remove()
{
    ReplayEventRig rig;
    rig.fill(0, {1, 2, 3, 4, 5});
    rig.list(0).selected = {4, 2};
    QVERIFY(rig.call(QStringLiteral("ReplayDeleteSelectedEvent")).ok);
    QCOMPARE(rig.ids(0), (Ids{1, 3, 5}));
    // The selection goes to the row of the topmost deleted event: 2 stood in row 2, and event 3 is
    // there now.
    QCOMPARE(rig.list(0).selected, Ids{3});

    // Deleting the last position selects the new last.
    rig.list(0).selected = {5};
    // Event 5 was in row 3 and only two rows remain, so the row is limited to the second, event 3.
    QVERIFY(rig.call(QStringLiteral("ReplayDeleteSelectedEvent")).ok);
    QCOMPARE(rig.list(0).selected, Ids{3});

    // The Last form takes the latest in point and only drops its id.
    rig.list(0).events[0].inMs = 90000;
    rig.list(0).selected = {1, 3};
    rig.replay().markInEventId = 1;
    // With its in point at 90 s, event 1 is the latest although it is the first row. Event 3 was
    // selected too and stays so.
    QVERIFY(rig.call(QStringLiteral("ReplayDeleteLastEvent")).ok);
    QCOMPARE(rig.ids(0), Ids{3});
    QCOMPARE(rig.list(0).selected, Ids{3});
    // The pending mark-in event is gone, so is the pending mark.
    QCOMPARE(rig.replay().markInEventId, -1);
    QCOMPARE(rig.call(QStringLiteral("ReplayMarkOut")).message,
             QStringLiteral("There is no event started with Mark In."));

    QVERIFY(rig.call(QStringLiteral("ReplayDeleteLastEvent")).ok);
    QCOMPARE(rig.call(QStringLiteral("ReplayDeleteLastEvent")).message, QStringLiteral("The event list is empty."));
    // The list is empty here too, but this form looks for a selection first and reports that.
    QCOMPARE(rig.call(QStringLiteral("ReplayDeleteSelectedEvent")).message, QStringLiteral("No event is selected."));
}

void ReplayEventsTest::duplicate_data()
{
    QTest::addColumn<bool>("autoSort");
    QTest::addColumn<QString>("function");
    QTest::addColumn<Ids>("selected");
    QTest::addColumn<Ids>("expected");
    // Unlike a copy to a list, a duplicate takes over the selection.
    QTest::addColumn<Ids>("selectedAfter");
    // List 1, 2, 3, 4 with in points 10, 20, 20, 40 s; new ids from 30.
    QTest::newRow("off: one block after the last source") << false << "ReplayDuplicateSelectedEvent" << Ids{3, 1}
                                                           << Ids{1, 2, 3, 30, 31, 4} << Ids{30, 31};
    // Event 2 shares its in point of 20 s with event 3, so its duplicate 31 goes below both. Ids
    // are given in list order, so 1 is duplicated first although 2 was selected first.
    QTest::newRow("on: each after its equal ones") << true << "ReplayDuplicateSelectedEvent" << Ids{2, 1}
                                                   << Ids{1, 30, 2, 3, 31, 4} << Ids{30, 31};
    QTest::newRow("last, off") << false << "ReplayDuplicateLastEvent" << Ids{} << Ids{1, 2, 3, 4, 30} << Ids{30};
}

void ReplayEventsTest::duplicate()
{
    QFETCH(bool, autoSort);
    QFETCH(QString, function);
    QFETCH(Ids, selected);
    QFETCH(Ids, expected);
    QFETCH(Ids, selectedAfter);
    ReplayEventRig rig;
    rig.replay().autoSort = autoSort;
    rig.list(0).events = {test::replayEvent(1, 10), test::replayEvent(2, 20), test::replayEvent(3, 20),
                          test::replayEvent(4, 40)};
    rig.list(0).selected = selected;
    rig.replay().nextEventId = 30;
    QVERIFY(rig.call(function).ok);
    QCOMPARE(rig.ids(0), expected);
    QCOMPARE(rig.list(0).selected, selectedAfter);
    // The counter moves on by one for each duplicate, so 30 becomes 32 after two.
    QCOMPARE(rig.replay().nextEventId, 30 + int(selectedAfter.size()));
    // The first duplicate copies the first source event.
    QCOMPARE(rig.event(30).inMs, selected.isEmpty() ? 40000 : 10000);
}

QTEST_GUILESS_MAIN(ReplayEventsTest)
#include "tst_replayevents.moc"
