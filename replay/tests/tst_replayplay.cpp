// The event play, export and property functions: which events a play takes
// (last, selected, all, the n-th most recent, by id), the queue's items
// (the running speed, the angles), the programme switch of the ToOutput
// forms, stepping and stopping a queue, export through the replay control,
// show/hide, the audio source, and SetReplayProperty: Delete All, EventIn,
// EventOut, EventTags, PasteEvents and the property setter.
#include "engine/model/replaytext.h"
#include "replay/replayarea.h"
#include "replay/functions/replayfunctions.h"
#include "replay/tests/replayeventrig.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using namespace tolv::replay;
using tolv::test::ReplayEventRig;

using Ids = QList<int>;
using Speeds = QList<double>;

namespace {

// Events in two lists with equal in points, an unsorted list and a selection in another order, so
// that each way of choosing events gives a different result.
struct PlayRig : ReplayEventRig {
    test::FakeReplayControl control;
    // The input on programme before a play; the ToOutput forms have to remember it for the return.
    QUuid live = add(QStringLiteral("Live"));

    PlayRig()
    {
        engine.setReplayControl(&control);
        state().program = live;
        // List 1: 1 at 10 s, 2 and 3 at 30 s, 4 at 20 s; 3 and 1 selected;
        // list 3 holds 9 at 50 s.
        list(0).events = {test::replayEvent(1, 10), test::replayEvent(2, 30), test::replayEvent(3, 30),
                          test::replayEvent(4, 20)};
        // Deliberately not in list order, to show that functions on the selection follow the list
        // and not the order of selecting.
        list(0).selected = {3, 1};
        list(2).events = {test::replayEvent(9, 50)};
        // Well above the ids in use, so copies made by a paste are easy to recognise as 20, 21 and
        // so on.
        replay().nextEventId = 20;
    }
    // One id per queue item and not per event: an event with two angles appears twice.
    Ids queued(int channel = 0)
    {
        Ids out;
        for (const ReplayPlayItem& item : this->channel(channel).queue)
            out << item.eventId;
        return out;
    }
    Speeds speeds(int channel = 0)
    {
        Speeds out;
        for (const ReplayPlayItem& item : this->channel(channel).queue)
            out << item.speed;
        return out;
    }
};

} // namespace

class ReplayPlayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installAreas({[](AreaContext& context) { return std::make_unique<ReplayArea>(context); }});
    }
    // Qt Test finds the rows of a slot by the name with _data appended and runs the slot once per
    // row, so the two names must change together.
    void events_data();
    void events();
    void speedChain_data();
    void speedChain();
    void angles();
    void toOutput();
    void stepAndStop();
    void exportEvents();
    void showHideAndAudio();
    void eventProperties_data();
    void eventProperties();
    void pasteEvents_data();
    void pasteEvents();
    void deleteAll();
    void otherProperties();
};

void ReplayPlayTest::events_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<Ids>("expected");
    // An empty failure text means that the call is expected to succeed; the test slots with this
    // column rely on that.
    QTest::addColumn<QString>("failure");
    const QString number = QStringLiteral("Value must be an event number 0-1000 (0 = most recent).");
    const QString none = QStringLiteral("There are no events to play.");
    // Events 2 and 3 both start at 30 s. The last event is the one further down the list, 3.
    QTest::newRow("last: later of equal ins") << "ReplayPlayLastEvent" << "" << Ids{3} << "";
    // Counting back from the most recent goes 2, 3, 4, 1: by in point from the latest, and in list
    // order where the in points are equal. So 0 gives 2, 1 gives 3 and 3 gives 1.
    QTest::newRow("0: earlier of equal ins") << "ReplayPlayEvent" << "0" << Ids{2} << "";
    QTest::newRow("1") << "ReplayPlayEvent" << "1" << Ids{3} << "";
    QTest::newRow("3: the oldest") << "ReplayPlayEvent" << " 3 " << Ids{1} << "";
    // Inside the allowed range but past the oldest event, so the message speaks of missing events;
    // 1001 and -1 fail on the range itself.
    QTest::newRow("4 of four") << "ReplayPlayEvent" << "4" << Ids{} << none;
    QTest::newRow("1001") << "ReplayPlayEvent" << "1001" << Ids{} << number;
    QTest::newRow("-1") << "ReplayPlayEvent" << "-1" << Ids{} << number;
    QTest::newRow("empty") << "ReplayPlayEventToOutput" << "" << Ids{} << number;
    QTest::newRow("selected in list order") << "ReplayPlaySelectedEvent" << "" << Ids{1, 3} << "";
    QTest::newRow("all") << "ReplayPlayAllEvents" << "" << Ids{1, 2, 3, 4} << "";
    // Blank, semicolon and bar all separate ids. Event 9 is found in another list, the repeated 9
    // plays twice, and the unknown 77 is skipped.
    QTest::newRow("by id, any list, repeats") << "ReplayPlayEventsByID" << "9 1;9|77" << Ids{9, 1, 9} << "";
    QTest::newRow("by id, unknown only") << "ReplayPlayEventsByID" << "77" << Ids{} << none;
    // One unreadable part refuses the whole call, although 3 is an existing event.
    QTest::newRow("by id, bad") << "ReplayPlayEventsByIDToOutput" << "3,x" << Ids{}
                                << "Value must be event IDs (e.g. 0001,0003).";
}

void ReplayPlayTest::events()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(Ids, expected);
    QFETCH(QString, failure);
    PlayRig rig;
    // Drops what building the rig may have saved, so saved() below tells about the call alone.
    rig.forgetSave();
    const FunctionResult r = rig.call(function, value);
    QCOMPARE(r.message, failure.isEmpty() ? successMessage() : failure);
    QCOMPARE(rig.queued(), expected);
    QCOMPARE(rig.channel(0).playing, failure.isEmpty());
    // A started queue stands at item 0; -1 means that the channel has no queue.
    QCOMPARE(rig.channel(0).queueIndex, failure.isEmpty() ? 0 : -1);
    // Playing saves nothing.
    QVERIFY(!rig.saved());
}

void ReplayPlayTest::speedChain_data()
{
    QTest::addColumn<Speeds>("events");
    QTest::addColumn<Speeds>("items");
    // An event speed of -1 takes over the speed running before it, here 0.5 from the first event.
    QTest::newRow("0.5, -1, -1") << Speeds{0.5, -1, -1} << Speeds{0.5, 0.5, 0.5};
    // Nothing runs before the first event, so it takes the channel's own speed of 1. The third
    // takes 0.25 from the second.
    QTest::newRow("-1, 0.25, -1") << Speeds{-1, 0.25, -1} << Speeds{1, 0.25, 0.25};
    // Only -1 means that no speed is set. A 0 is used as it stands and passed on to the next
    // event.
    QTest::newRow("0 is a speed") << Speeds{0.75, 0, -1} << Speeds{0.75, 0, 0};
}

void ReplayPlayTest::speedChain()
{
    QFETCH(Speeds, events);
    QFETCH(Speeds, items);
    PlayRig rig;
    // The start of the chain, for rows whose first event has no speed of its own.
    rig.channel(1).speed = 1.0;
    rig.list(0).events.clear();
    // Each event gets exactly one angle, so it makes one queue item and the speeds line up with
    // the row.
    for (qsizetype i = 0; i < events.size(); ++i)
        rig.list(0).events.append(test::replayEvent(int(i + 1), 10 * (i + 1), events.at(i), 1));
    QVERIFY(rig.call(QStringLiteral("ReplayPlayAllEvents"), QString(), QStringLiteral("B")).ok);
    QCOMPARE(rig.speeds(1), items);
    // The play went to channel B; A's queue must stay untouched.
    QVERIFY(rig.channel(0).queue.isEmpty());
}

void ReplayPlayTest::angles()
{
    PlayRig rig;
    // Outside the eight angles on purpose: event 7 has no angle bits and falls back to the
    // channel's camera, which is limited to 8.
    rig.channel(0).camera = 12;
    ReplayEvent open = test::replayEvent(5, 1);
    open.outMs = -1; // no out point: no item
    // The bits 0b10010 are 1 and 4, so event 6 plays angles 2 and 5 one after the other.
    rig.list(0).events = {open, test::replayEvent(6, 2, 0.5, 0b10010), test::replayEvent(7, 3, -1, 0)};
    QVERIFY(rig.call(QStringLiteral("ReplayPlayAllEvents")).ok);
    QList<std::pair<int, int>> items;
    for (const ReplayPlayItem& item : rig.channel(0).queue) {
        items.append({item.eventId, item.camera});
        // Every item carries the whole range of its event, so a second angle shows the same
        // stretch again.
        QCOMPARE(item.inMs, rig.event(item.eventId).inMs);
        QCOMPARE(item.outMs, rig.event(item.eventId).outMs);
    }
    // Angles 2 and 5 in order; camera 12 of the channel plays angle 8.
    QCOMPARE(items, (QList<std::pair<int, int>>{{6, 2}, {6, 5}, {7, 8}}));
    // Starting the queue moves the channel to the first item: angle 2 at the in point of event 6,
    // 2 s.
    QCOMPARE(rig.channel(0).camera, 2);
    QCOMPARE(rig.channel(0).positionMs, 2000);

    // Only events without out point.
    rig.list(0).events = {open};
    // Events without an out point are dropped before the check for an empty selection, so this
    // list counts as having nothing to play or export.
    QCOMPARE(rig.call(QStringLiteral("ReplayPlayAllEvents")).message, QStringLiteral("There are no events to play."));
    QCOMPARE(rig.call(QStringLiteral("ReplayExportAllEvents")).message,
             QStringLiteral("There are no events to export."));
    QVERIFY(rig.control.exports.isEmpty());
}

void ReplayPlayTest::toOutput()
{
    PlayRig rig;
    QVERIFY(rig.call(QStringLiteral("ReplayPlayLastEvent")).ok);
    QVERIFY(!rig.channel(0).queueToOutput);
    // A plain play stores no input to return to, although one is on programme.
    QVERIFY(rig.replay().returnInput.isNull());

    QVERIFY(rig.call(QStringLiteral("ReplayPlayLastEventToOutput")).ok);
    QVERIFY(rig.channel(0).queueToOutput);
    // The input that was on programme before the switch, kept so that it can come back after the
    // queue.
    QCOMPARE(rig.replay().returnInput, rig.live);
}

void ReplayPlayTest::stepAndStop()
{
    PlayRig rig;
    QCOMPARE(rig.call(QStringLiteral("ReplayPlayNext")).message, QStringLiteral("No events are playing."));
    rig.list(0).events[0].cameras = 0b11; // two items for event 1
    rig.replay().config.eventTransition = {QStringLiteral("Fade"), 400};
    QVERIFY(rig.call(QStringLiteral("ReplayPlaySelectedEventToOutput")).ok);
    // Stepping goes from item to item, so Next first changes the angle within event 1 and only
    // then reaches event 3.
    QCOMPARE(rig.queued(), (Ids{1, 1, 3}));
    QCOMPARE(rig.call(QStringLiteral("ReplayPlayPrevious")).message, QStringLiteral("This is the first event."));

    ReplayChannel& ch = rig.channel(0);
    // Half a second into the first item, paused and reversed: the step has to set the position,
    // start playing and turn the direction forward.
    ch.positionMs = 10500;
    ch.playing = false;
    ch.reverse = true;
    // A known time, to be found again as the start of the transition.
    rig.clock->set(7000);
    QVERIFY(rig.call(QStringLiteral("ReplayPlayNext")).ok);
    QCOMPARE(ch.queueIndex, 1);
    QCOMPARE(ch.camera, 2);
    // The second angle starts at the in point of event 1 again, not at the 10.5 s where the first
    // was left.
    QCOMPARE(ch.positionMs, 10000);
    QVERIFY(ch.playing);
    QVERIFY(!ch.reverse);
    QVERIFY(ch.transitioning);
    // The transition keeps the picture being left, camera 1 at 10.5 s, since the channel itself
    // already stands on the new item.
    QCOMPARE(ch.transitionFromCamera, 1);
    QCOMPARE(ch.transitionFromMs, 10500);
    QCOMPARE(ch.transitionStartMs, 7000);
    QCOMPARE(ch.transitionDurationMs, 400);
    QCOMPARE(ch.transitionEffect, QStringLiteral("Fade"));

    // A cut starts no transition.
    rig.replay().config.eventTransition.effect = QStringLiteral("Cut");
    // Still on from the Fade above. Cleared so that the check after the next step shows what a Cut
    // does.
    ch.transitioning = false;
    QVERIFY(rig.call(QStringLiteral("ReplayPlayNext")).ok);
    QCOMPARE(ch.queueIndex, 2);
    QVERIFY(!ch.transitioning);
    QCOMPARE(rig.call(QStringLiteral("ReplayPlayNext")).message, QStringLiteral("This is the last event."));
    // A refused step leaves the queue where it was, still sent to the output.
    QCOMPARE(ch.queueIndex, 2);
    QVERIFY(ch.queueToOutput);

    // Stop: no return to the earlier programme follows.
    QVERIFY(rig.call(QStringLiteral("ReplayStopEvents")).ok);
    QVERIFY(ch.queue.isEmpty());
    QCOMPARE(ch.queueIndex, -1);
    QVERIFY(!ch.queueToOutput);
    QVERIFY(!ch.playing);
    // With the remembered input cleared, nothing is left that could bring it back on programme.
    QVERIFY(rig.replay().returnInput.isNull());
    // Stopping a channel without a queue succeeds too.
    QVERIFY(rig.call(QStringLiteral("ReplayStopEvents"), QString(), QStringLiteral("B")).ok);
}

void ReplayPlayTest::exportEvents()
{
    PlayRig rig;
    rig.list(0).events[3].outMs = -1; // event 4 has no out point
    // Event 4 is selected but has no out point, so it is left out without an error, and the other
    // two are exported in list order: 1, 3.
    rig.list(0).selected = {4, 3, 1};
    rig.replay().exportOptions.quality = QStringLiteral("Avi");
    rig.replay().exportOptions.folder = QStringLiteral("/old");
    // The Value is the target folder, with the blanks around it removed. It overrides the folder
    // of the export options for this one call; the quality still comes from the options.
    QVERIFY(rig.call(QStringLiteral("ReplayExportSelectedEvents"), QStringLiteral("  /clips/out  ")).ok);
    QCOMPARE(rig.control.exports.size(), 1);
    QCOMPARE(rig.control.exports.at(0).size(), 2);
    QCOMPARE(rig.control.exports.at(0).at(0).id, 1);
    QCOMPARE(rig.control.exports.at(0).at(1).id, 3);
    QCOMPARE(rig.control.exportOptions.at(0).folder, QStringLiteral("/clips/out"));
    QCOMPARE(rig.control.exportOptions.at(0).quality, QStringLiteral("Avi"));
    // The state's defaults stay.
    QCOMPARE(rig.replay().exportOptions.folder, QStringLiteral("/old"));

    QVERIFY(rig.call(QStringLiteral("ReplayExportLastEvent")).ok);
    // Of the two events at 30 s the one further down the list is exported, the same choice as for
    // ReplayPlayLastEvent.
    QCOMPARE(rig.control.exports.at(1).at(0).id, 3);
    // Without a Value the control receives an empty folder, not the /old kept in the state.
    QCOMPARE(rig.control.exportOptions.at(1).folder, QString());
    QVERIFY(rig.call(QStringLiteral("ReplayExportAllEvents"), QString(), QStringLiteral("B")).ok);
    // Events 1, 2 and 3 of the first list, which channel B shows as well; event 4 has no out
    // point.
    QCOMPARE(rig.control.exports.at(2).size(), 3);

    // A caller on the network without the password names a folder inside
    // the export folder, never a path.
    FunctionCall network;
    network.function = QStringLiteral("ReplayExportAllEvents");
    network.untrustedPeer = true;
    // An absolute path, a path that climbs out and a bare parent step: each must be refused before
    // the control is called, so the count stays at 3.
    for (const QString& path : {QStringLiteral("/clips/out"), QStringLiteral("../out"), QStringLiteral("..")}) {
        network.value = path;
        QCOMPARE(rig.engine.dispatch(network).message, localFilesMessage());
    }
    QCOMPARE(rig.control.exports.size(), 3);
    network.value = QStringLiteral(" match ");
    QVERIFY(rig.engine.dispatch(network).ok);
    // A plain name is trimmed and placed below the export folder of the session; the control
    // receives the full path.
    QCOMPARE(rig.control.exportOptions.at(3).folder, rig.replay().config.folder + QStringLiteral("/export/match"));
    network.value.clear();
    QVERIFY(rig.engine.dispatch(network).ok);
    // An empty Value is allowed for such a caller as well and is passed on empty.
    QCOMPARE(rig.control.exportOptions.at(4).folder, QString());
    // Takes the two network exports out of the record, so the count further down refers to the
    // first three again.
    rig.control.exports.remove(3, 2);
    rig.control.exportOptions.remove(3, 2);

    // The last event without out point exports nothing.
    rig.list(0).events[3].inMs = 90000;
    QCOMPARE(rig.call(QStringLiteral("ReplayExportLastEvent")).message,
             QStringLiteral("There are no events to export."));
    QCOMPARE(rig.control.exports.size(), 3);

    rig.control.result = false;
    rig.control.error = QStringLiteral("An export is already running.");
    QCOMPARE(rig.call(QStringLiteral("ReplayExportAllEvents")).message, rig.control.error);
    // A failure without a text from the control gets the function's general message.
    rig.control.error.clear();
    QCOMPARE(rig.call(QStringLiteral("ReplayExportAllEvents")).message,
             QStringLiteral("The events could not be exported."));
    rig.engine.setReplayControl(nullptr);
    QCOMPARE(rig.call(QStringLiteral("ReplayExportAllEvents")).message,
             QStringLiteral("Replay export is not available."));
    // The control is still absent here, yet the message is about the events: the choice of events
    // is checked before the control.
    rig.list(0).selected = {4};
    QCOMPARE(rig.call(QStringLiteral("ReplayExportSelectedEvents")).message,
             QStringLiteral("There are no events to export."));
}

void ReplayPlayTest::showHideAndAudio()
{
    PlayRig rig;
    QSignalSpy shows(&rig.engine, &Engine::replayShowHideRequested);
    QSignalSpy replayChanged(&rig.engine, &Engine::replayChanged);
    // The Channel plays no part in this function, so even an unknown name does not make it fail.
    QVERIFY(rig.call(QStringLiteral("ReplayShowHide"), QString(), QStringLiteral("X")).ok);
    QCOMPARE(shows.count(), 1);

    rig.forgetSave();
    // Matched without regard to blanks and case, but stored in the fixed spelling Camera3.
    QVERIFY(rig.call(QStringLiteral("ReplaySetAudioSource"), QStringLiteral(" camera3 ")).ok);
    QCOMPARE(rig.replay().currentAudioSource, QStringLiteral("Camera3"));
    QCOMPARE(replayChanged.count(), 1);
    QVERIFY(rig.call(QStringLiteral("ReplaySetAudioSource"), QStringLiteral("follow")).ok);
    QCOMPARE(rig.replay().currentAudioSource, QStringLiteral("Follow"));
    for (const char* bad : {"Camera9", "", "Master2"}) {
        QCOMPARE(rig.call(QStringLiteral("ReplaySetAudioSource"), QLatin1String(bad)).message,
                 QStringLiteral("Value must be Camera1-8, Master or Follow."));
    }
    // None of the refused values has replaced the last valid one.
    QCOMPARE(rig.replay().currentAudioSource, QStringLiteral("Follow"));
    // Changing the audio source alone does not write the session.
    QVERIFY(!rig.saved());
}

void ReplayPlayTest::eventProperties_data()
{
    QTest::addColumn<QString>("value");
    // The expected times hold for failing rows too, where they are the old 20 s and 21 s: a
    // refused call must change nothing.
    QTest::addColumn<qint64>("in");  // of event 4 after the call, seconds
    QTest::addColumn<qint64>("out"); // seconds
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<Ids>("order");
    QTest::addColumn<QString>("failure");
    // Event 4 is at 20 s to 21 s; %1 stands for the timecode of 35 s, %2 of 5 s.
    const QStringList none;
    const Ids unsorted{1, 2, 3, 4};
    const Ids sorted{1, 4, 2, 3};
    const QString timecode = QStringLiteral("Value must be a timecode yyyy-MM-ddTHH:mm:ss.fff.");
    // The in point is stored as given: 35 s stands although the out point stays at 21 s, and the
    // event now sorts last.
    QTest::newRow("in, sorted") << "EventIn,4,%1" << 35ll << 21ll << none << Ids{1, 2, 3, 4} << "";
    // Leading zeros in the id are accepted. An in point at 5 s brings event 4 to the front, before
    // event 1 at 10 s.
    QTest::newRow("in past the out point, sorted") << "EventIn,0004,%2" << 5ll << 21ll << none << Ids{4, 1, 2, 3}
                                                   << "";
    // Property name and id are read without regard to blanks, the name also without regard to
    // case. The list is sorted even though only the out point changed.
    QTest::newRow("out") << "eventout, 4 ,%1" << 20ll << 35ll << none << sorted << "";
    // An out point of 5 s lies before the in point and is raised to it, which leaves an event of
    // zero length at 20 s.
    QTest::newRow("out before the in point") << "EventOut,4,%2" << 20ll << 20ll << none << sorted << "";
    // Tags are split at semicolons and trimmed; the empty parts are dropped, and the order of the
    // list stays as it was.
    QTest::newRow("tags with empty parts") << "EventTags,4, goal ;;save; " << 20ll << 21ll
                                           << QStringList{QStringLiteral("goal"), QStringLiteral("save")} << unsorted
                                           << "";
    QTest::newRow("tags cleared") << "EventTags,4," << 20ll << 21ll << none << unsorted << "";
    QTest::newRow("no id") << "EventOut,x,%1" << 20ll << 21ll << none << unsorted
                           << "Value must be \"EventOut,<id>,<value>\".";
    // The usage text gives the trimmed property name, not the text as typed.
    QTest::newRow("no comma after the id") << " EventIn ,4" << 20ll << 21ll << none << unsorted
                                           << "Value must be \"EventIn,<id>,<value>\".";
    // The message repeats the id as it was typed, with its leading zero.
    QTest::newRow("unknown id") << "EventTags,077,a" << 20ll << 21ll << none << unsorted << "Event not found: 077";
    QTest::newRow("bad timecode") << "EventIn,4,yesterday" << 20ll << 21ll << none << unsorted << timecode;
    // The text has a valid form, but it gives time 0, which is refused like an unreadable
    // timecode.
    QTest::newRow("time 0") << "EventOut,4,0001-01-01T00:00:00" << 20ll << 21ll << none << unsorted << timecode;
}

void ReplayPlayTest::eventProperties()
{
    QFETCH(QString, value);
    QFETCH(qint64, in);
    QFETCH(qint64, out);
    QFETCH(QStringList, tags);
    QFETCH(Ids, order);
    QFETCH(QString, failure);
    PlayRig rig;
    // Lists out of in point order: list 1 has event 4 last.
    rig.list(2).events = {test::replayEvent(9, 50), test::replayEvent(8, 40)};
    rig.forgetSave();
    // Works on a copy, since replace() changes the string in place and the original value is
    // needed again below.
    const QString text = QString(value)
                             .replace(QLatin1String("%1"), formatTimecode(35000))
                             .replace(QLatin1String("%2"), formatTimecode(5000));
    QCOMPARE(rig.call(QStringLiteral("SetReplayProperty"), text).message,
             failure.isEmpty() ? successMessage() : failure);
    QCOMPARE(rig.event(4).inMs, in * 1000);
    QCOMPARE(rig.event(4).outMs, out * 1000);
    QCOMPARE(rig.event(4).tags, tags);
    QCOMPARE(rig.ids(0), order);
    // Times sort every list with AutoSort; tags sort nothing.
    const bool timed = failure.isEmpty() && !value.startsWith(QLatin1String("EventTags"));
    // List 3 is sorted as well, although event 4 is not in it: 8 at 40 s moves before 9 at 50 s.
    QCOMPARE(rig.ids(2), timed ? Ids({8, 9}) : Ids({9, 8}));
    QCOMPARE(rig.saved(), failure.isEmpty());
}

void ReplayPlayTest::pasteEvents_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<Ids>("list0");
    QTest::addColumn<Ids>("list2");
    QTest::addColumn<Ids>("selected");
    QTest::addColumn<QString>("failure");
    const QString usage = QStringLiteral("Value must be \"PasteEvents,Copy|Move,<ids>\".");
    // List 1 (shown on channel A): 1, 4, 2, 3 by in point; list 3: 9.
    QTest::newRow("copy") << "PasteEvents, copy ,9 1" << Ids{1, 21, 4, 2, 3, 20} << Ids{9} << Ids{20, 21} << "";
    // A repeated id makes a copy each time, both placed behind the original with the same in
    // point.
    QTest::newRow("copy twice") << "PasteEvents,Copy,1,1" << Ids{1, 20, 21, 4, 2, 3} << Ids{9} << Ids{20, 21} << "";
    // A moved event keeps its id and leaves its old list. Event 1 is already in the target, so it
    // stays and is not selected; 77 is ignored.
    QTest::newRow("move, one already there") << "PasteEvents,MOVE,9;1;77" << Ids{1, 4, 2, 3, 9} << Ids{} << Ids{9}
                                             << "";
    // With nothing left to move the call fails, and the earlier selection stays.
    QTest::newRow("move, all already there") << "PasteEvents,Move,1" << Ids{1, 4, 2, 3} << Ids{9} << Ids{3, 1}
                                             << "No event with these IDs.";
    QTest::newRow("unknown ids") << "PasteEvents,Copy,77" << Ids{1, 4, 2, 3} << Ids{9} << Ids{3, 1}
                                 << "No event with these IDs.";
    QTest::newRow("cut") << "PasteEvents,Cut,1" << Ids{1, 4, 2, 3} << Ids{9} << Ids{3, 1} << usage;
    // A bad part refuses the whole list of ids, so event 1 is not copied either.
    QTest::newRow("bad ids") << "PasteEvents,Copy,1,x" << Ids{1, 4, 2, 3} << Ids{9} << Ids{3, 1} << usage;
    QTest::newRow("no ids") << "PasteEvents,Copy" << Ids{1, 4, 2, 3} << Ids{9} << Ids{3, 1} << usage;
}

void ReplayPlayTest::pasteEvents()
{
    QFETCH(QString, value);
    QFETCH(Ids, list0);
    QFETCH(Ids, list2);
    QFETCH(Ids, selected);
    QFETCH(QString, failure);
    PlayRig rig;
    // The rows expect the order 1, 4, 2, 3 also where the paste fails, so the list has to be
    // sorted beforehand.
    sortByIn(rig.list(0));
    // Event 9 is selected in its own list, so a move has to take it out of that selection too.
    rig.list(2).selected = {9};
    // The current channel's list, whatever the Channel says.
    rig.channel(1).list = 2;
    rig.forgetSave();
    QCOMPARE(rig.call(QStringLiteral("SetReplayProperty"), value, QStringLiteral("B")).message,
             failure.isEmpty() ? successMessage() : failure);
    QCOMPARE(rig.ids(0), list0);
    QCOMPARE(rig.ids(2), list2);
    QCOMPARE(rig.list(0).selected, selected);
    // A row that empties list 3 must not leave the id of the moved event selected there.
    if (list2.isEmpty())
        QVERIFY(rig.list(2).selected.isEmpty());
    QCOMPARE(rig.saved(), failure.isEmpty());
}

void ReplayPlayTest::deleteAll()
{
    PlayRig rig;
    // Counts over all lists: four events in the first and one in the third make 5.
    const auto events = [&rig] {
        int n = 0;
        for (const ReplayEventList& list : rig.replay().lists)
            n += int(list.events.size());
        return n;
    };
    // The comma is required even though the property has no use for a value.
    QCOMPARE(rig.call(QStringLiteral("SetReplayProperty"), QStringLiteral("DeleteAll")).message,
             QStringLiteral("Value must be \"<Property>,<value>\"."));

    // The refusal must come before the control is asked; the first deletion counted below belongs
    // to the next call.
    rig.replay().recording = true;
    QCOMPARE(rig.call(QStringLiteral("SetReplayProperty"), QStringLiteral("DeleteAll,")).message,
             QStringLiteral("Stop the replay recording before Delete All."));
    rig.replay().recording = false;
    rig.control.result = false;
    rig.control.error = QStringLiteral("2 recording file(s) could not be deleted.");
    QCOMPARE(rig.call(QStringLiteral("SetReplayProperty"), QStringLiteral("deleteall,x")).message, rig.control.error);
    QCOMPARE(rig.control.deletions, 1);
    // When the control cannot delete the files, the events stay, so none of them is lost to a
    // failed Delete All.
    QCOMPARE(events(), 5);

    rig.control.result = true;
    rig.replay().markInEventId = 2;
    // List names and tags belong to the setup and not to the recorded material; they must outlive
    // the call.
    rig.replay().listNames[3] = QStringLiteral("Goals");
    rig.replay().tags = {QStringLiteral("goal")};
    QVERIFY(rig.call(QStringLiteral("ReplayPlayAllEvents")).ok);
    // Channel D is moved although it plays nothing, to show that all channels are reset and not
    // just the one with a queue.
    rig.channel(3).positionMs = 5000;
    // The input that stands for channel A shows a position and duration of its own, which have to
    // follow the reset.
    InputItem& a = rig.item(rig.replay().inputA);
    a.position = 4000;
    a.duration = 9000;
    rig.forgetSave();
    QVERIFY(rig.call(QStringLiteral("SetReplayProperty"), QStringLiteral(" DeleteAll , anything")).ok);
    QCOMPARE(rig.control.deletions, 2);
    QCOMPARE(events(), 0);
    // Numbering starts again from 0, as no event is left that could share an id.
    QCOMPARE(rig.replay().nextEventId, 0);
    QCOMPARE(rig.replay().markInEventId, -1);
    QCOMPARE(rig.replay().firstMs, 0);
    QCOMPARE(rig.replay().lastMs, 0);
    for (const ReplayChannel& ch : rig.replay().channels) {
        QCOMPARE(ch.positionMs, 0);
        QVERIFY(ch.queue.isEmpty());
        QCOMPARE(ch.queueIndex, -1);
        QVERIFY(!ch.playing);
    }
    QCOMPARE(a.position, 0);
    QCOMPARE(a.duration, -33);
    QCOMPARE(rig.replay().listNames[3], QStringLiteral("Goals"));
    QCOMPARE(rig.replay().tags, QStringList{QStringLiteral("goal")});
    // Saved with the lists emptied.
    QVERIFY(rig.saved());

    // Without a replay control the events still go.
    rig.engine.setReplayControl(nullptr);
    // A fresh event with no control set: the missing control skips the deletion of files and is no
    // reason to fail.
    rig.list(4).events = {test::replayEvent(1, 1)};
    QVERIFY(rig.call(QStringLiteral("SetReplayProperty"), QStringLiteral("DeleteAll,")).ok);
    QCOMPARE(events(), 0);
}

void ReplayPlayTest::otherProperties()
{
    PlayRig rig;
    rig.forgetSave();
    QCOMPARE(rig.call(QStringLiteral("SetReplayProperty"), QStringLiteral("FrameRate,50p")).message,
             QStringLiteral("FrameRate cannot change after the replay session was created."));
    QCOMPARE(rig.call(QStringLiteral("SetReplayProperty"), QStringLiteral("PreRoll,61")).message,
             QStringLiteral("PreRoll must be 0-60 seconds."));
    // Neither of the two refusals may write the session.
    QVERIFY(!rig.saved());
    // Name and number are both trimmed here, and the name is matched without regard to case.
    QVERIFY(rig.call(QStringLiteral("SetReplayProperty"), QStringLiteral(" preroll , 5")).ok);
    QCOMPARE(rig.replay().preRoll, 5);
    // A list name keeps its blanks: the value after the comma is untrimmed.
    QVERIFY(rig.call(QStringLiteral("SetReplayProperty"), QStringLiteral("EventName2, Goals ")).ok);
    // The number in EventName2 counts from 1, so it names the list at index 1.
    QCOMPARE(rig.replay().listNames[1], QStringLiteral(" Goals "));
    QVERIFY(rig.call(QStringLiteral("SetReplayProperty"), QStringLiteral("ExportQuality,avi")).ok);
    // The value is matched without regard to case and stored in its fixed spelling.
    QCOMPARE(rig.replay().exportOptions.quality, QStringLiteral("Avi"));
    QVERIFY(rig.saved());
    // An empty property name passes the comma check and fails only at the lookup, so the message
    // ends with the empty name.
    QCOMPARE(rig.call(QStringLiteral("SetReplayProperty"), QStringLiteral(",x")).message,
             QStringLiteral("Unknown replay property: "));
}

QTEST_GUILESS_MAIN(ReplayPlayTest)
#include "tst_replayplay.moc"
