// The replay function table: the 240 names in order, reached in any case,
// none a transition function; the answers without a session and the
// wrappers' refusals with one;
// and the wrappers (channel, channel operation, selected event, last or
// selected event) with bodies of the test's own.
#include "engine/tests/enginefixture.h"
#include "replay/replayarea.h"
#include "replay/functions/replayfunctions.h"
#include "replay/tests/replaynames.h"

#include <QFileInfo>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;
using namespace tolv::replay;
using tolv::test::ReplayWrapper;

namespace {

// Every event lasts one second, so tests vary only the id and the in point, the two values that
// selection and sorting are checked by.
ReplayEvent makeEvent(int id, qint64 inMs)
{
    ReplayEvent e;
    e.id = id;
    e.inMs = inMs;
    e.outMs = inMs + 1000;
    return e;
}

// An engine with the replay area; open() adds the replay inputs.
struct Rig : test::Rig {
    // Each rig has a temporary folder of its own, so a session file left by one test can't be
    // found by another.
    QTemporaryDir folder;

    ReplayArea& area() { return *engine.area<ReplayArea>(); }
    ReplayState& replay() { return state().replay; }
    // Adds the input through the same dispatch a user command takes, with the type and the session
    // path joined by a bar. Tests that need the answers without a session leave this out or call
    // it later.
    void open()
    {
        const FunctionResult r = engine.dispatch(QStringLiteral("AddInput"), QString(),
                                                 QStringLiteral("Replay|") + folder.path() + QStringLiteral("/s"));
        QVERIFY2(r.ok, qPrintable(r.message));
    }
    // Goes through dispatch, so the name lookup is tested along with the wrapper. Tests with
    // bodies of their own call the handler directly instead.
    FunctionResult call(const QString& name, const QString& channel = QString())
    {
        FunctionCall c;
        c.function = name;
        c.channel = channel;
        return engine.dispatch(c);
    }
    // The list index counts from 0. Ids come in stored order with duplicates kept, so a comparison
    // shows whether a step sorted the list.
    QList<int> ids(int list)
    {
        QList<int> out;
        for (const ReplayEvent& e : replay().lists[size_t(list)].events)
            out << e.id;
        return out;
    }
};

// A call without a function name, which is enough for handlers that are run directly and not found
// by name.
FunctionCall withChannel(const QString& channel)
{
    FunctionCall c;
    c.channel = channel;
    return c;
}

} // namespace

class ReplayFunctionsTest : public QObject {
    Q_OBJECT

private slots:
    // The area must be installed before the first Rig builds its engine, because area()
    // dereferences what the engine returns for ReplayArea.
    void initTestCase()
    {
        installAreas({[](AreaContext& context) { return std::make_unique<ReplayArea>(context); }});
    }
    void namesInOrder();
    void anyCaseReachesTheEntry();
    void withoutSession();
    void answersWithSession();
    void channelWrapper_data();
    void channelWrapper();
    void channelOperation();
    void selectedEvent();
    void lastOrSelectedEvent();
};

// The expected names must form one unbroken run in the engine's list; a name of another area
// between them would shift the rest and fail the comparison.
void ReplayFunctionsTest::namesInOrder()
{
    const QStringList expected = test::replayFunctionNames();
    QCOMPARE(expected.size(), 240);
    QSet<QString> keys;
    for (const QString& name : expected)
        keys.insert(name.toLower());
    // A set of lower-case keys drops names that differ only in case, so 240 keys prove that a
    // lookup ignoring case is never ambiguous.
    QCOMPARE(keys.size(), 240);

    Rig rig;
    QCOMPARE(rig.engine.registrationErrors(), QStringList());
    const QStringList names = rig.engine.functionNames();
    // The run is cut out from this name on, so it must also be the first expected one, or the
    // comparison fails at index 0.
    const qsizetype first = names.indexOf(QStringLiteral("ReplayStartRecording"));
    QVERIFY(first >= 0);
    const QStringList group = names.mid(first, expected.size());
    // value() gives an empty string past the end, so a table that is too short fails as a plain
    // mismatch and not as an access out of range.
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(group.value(i), expected.at(i));
    for (const QString& name : expected) {
        const FunctionEntry* entry = rig.engine.findRegistryEntry(name.toLower());
        QVERIFY2(entry, qPrintable(name));
        QVERIFY2(!entry->transition, qPrintable(name));
    }
}

void ReplayFunctionsTest::anyCaseReachesTheEntry()
{
    Rig rig;
    rig.open();
    for (const QString& spelling : {QStringLiteral("ReplayPlay"), QStringLiteral("replayplay"),
                                    QStringLiteral("REPLAYPLAY")}) {
        // Cleared in each round; otherwise the first spelling would leave the flag set and the
        // later ones would pass without doing anything.
        rig.replay().channels[0].playing = false;
        const FunctionResult r = rig.call(spelling);
        QCOMPARE(r.message, successMessage());
        QVERIFY(rig.replay().channels[0].playing);
        // The same spelling with a bad Channel must give the wrapper's refusal, which shows that
        // the entry found is the wrapped one.
        QCOMPARE(rig.call(spelling, QStringLiteral("C")).message,
                 QStringLiteral("Channel must be A, B, Current or empty."));
    }
    // The lookup ignores case, but the entry keeps the spelling it was registered with.
    QCOMPARE(rig.engine.findRegistryEntry(QStringLiteral("replayplaylasteventtooutput"))->name,
             QStringLiteral("ReplayPlayLastEventToOutput"));
    QVERIFY(rig.engine.findRegistryEntry(QStringLiteral("replaydcamera16")));
}

void ReplayFunctionsTest::withoutSession()
{
    Rig rig;
    for (const QString& name : test::replayFunctionNames()) {
        // The session is checked before the channel.
        for (const QString& channel : {QString(), QStringLiteral("C")}) {
            // "C" is no valid channel, so a wrapper that looked at the Channel first would give a
            // different message here.
            const FunctionResult r = rig.call(name, channel);
            QVERIFY2(!r.ok, qPrintable(name));
            QCOMPARE(r.message, QStringLiteral("There is no Instant Replay input."));
        }
    }
}

void ReplayFunctionsTest::answersWithSession()
{
    Rig rig;
    rig.open();
    // On empty lists the event wrappers refuse before their steps, and only
    // the per-channel wrapper reads the Channel; the bodies have their own
    // tests.
    for (const test::ReplayName& entry : test::replayFunctionTable()) {
        // Read anew for each entry, so a change of state is blamed on the function that made it.
        const quint64 revision = rig.engine.stateRevision();
        // Stays empty for wrappers that have no refusal on an empty list. Those are not called
        // with an empty Channel, since their bodies would run.
        QString expected;
        if (entry.wrapper == ReplayWrapper::Selected || entry.wrapper == ReplayWrapper::Target)
            expected = QStringLiteral("No event is selected.");
        else if (entry.wrapper == ReplayWrapper::Last)
            expected = QStringLiteral("The event list is empty.");
        if (!expected.isEmpty())
            QCOMPARE(rig.call(entry.name).message, expected);
        // The Selected wrapper is in both groups: it reads the Channel and then needs an event.
        // With "D" the channel refusal must win over "No event is selected."
        const bool perChannel = entry.wrapper == ReplayWrapper::Channel || entry.wrapper == ReplayWrapper::Selected;
        if (perChannel || !expected.isEmpty()) {
            // For Target and Last the bad Channel must make no difference, so the list's own
            // refusal is expected again. An entry with neither a channel nor a list refusal is
            // skipped.
            QCOMPARE(rig.call(entry.name, QStringLiteral("D")).message,
                     perChannel ? QStringLiteral("Channel must be A, B, Current or empty.") : expected);
        }
        // Refusals change nothing.
        QCOMPARE(rig.engine.stateRevision(), revision);
    }
}

void ReplayFunctionsTest::channelWrapper_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("channel");
    // The expected number is the index into the channels: 0 for A, 1 for B.
    QTest::addColumn<int>("expected"); // -1: refused
    QTest::newRow("empty in AB") << "AB" << "" << 0;
    QTest::newRow("empty in B") << "B" << "" << 1;
    QTest::newRow("empty in A") << "A" << "" << 0;
    QTest::newRow("current in B") << "B" << "current" << 1;
    QTest::newRow("CURRENT in AB") << "AB" << "CURRENT" << 0;
    // The Channel is trimmed and read in any case, and a named channel wins over the mode: " b "
    // gives 1 although the mode is "A".
    QTest::newRow("lower-case b with blanks") << "A" << " b " << 1;
    QTest::newRow("a in B") << "B" << "a" << 0;
    // Unlike the Channel, the mode is compared with its case, so "b" counts as not "B" and an
    // empty Channel falls to 0.
    QTest::newRow("mode b is not B") << "b" << "" << 0;
    QTest::newRow("C") << "AB" << "C" << -1;
    QTest::newRow("D") << "AB" << "D" << -1;
    // "AB" is good as a mode but names no single channel, so as a Channel it is refused.
    QTest::newRow("AB") << "AB" << "AB" << -1;
    QTest::newRow("1") << "AB" << "1" << -1;
}

void ReplayFunctionsTest::channelWrapper()
{
    QFETCH(QString, mode);
    QFETCH(QString, channel);
    QFETCH(int, expected);
    Rig rig;
    // No channel has the number -1, so this value means that the body has not run.
    int seen = -1;
    const FunctionHandler handler =
        channelFunction(rig.area(), [&seen](ReplayState&, int number, const FunctionCall&) {
            seen = number;
            return FunctionResult::success(QStringLiteral("ran"));
        });

    // Without a session the body is not run, whatever the channel.
    QCOMPARE(handler(withChannel(channel)).message, QStringLiteral("There is no Instant Replay input."));
    QCOMPARE(seen, -1);

    rig.open();
    // Set after open() and after the handler was built, so the wrapper has to read the mode at the
    // time of the call.
    rig.replay().channelMode = mode;
    const FunctionResult r = handler(withChannel(channel));
    if (expected < 0) {
        QCOMPARE(r.message, QStringLiteral("Channel must be A, B, Current or empty."));
        QCOMPARE(seen, -1);
    } else {
        QCOMPARE(r.message, QStringLiteral("ran"));
        QCOMPARE(seen, expected);
    }
}

void ReplayFunctionsTest::channelOperation()
{
    Rig rig;
    rig.open();
    // Made after open(), so signals from adding the input are not counted.
    QSignalSpy replayChanged(&rig.engine, &Engine::replayChanged);
    // The namespace is spelled out because this test method has the same name and would hide the
    // function.
    const FunctionHandler handler = channelFunction(
        rig.area(), replay::channelOperation(rig.area(), [](ReplayChannel& channel) { channel.playing = true; }));
    const quint64 revision = rig.engine.stateRevision();
    const FunctionResult r = handler(withChannel(QStringLiteral("B")));
    QVERIFY(r.ok);
    QCOMPARE(r.message, successMessage());
    QVERIFY(rig.replay().channels[1].playing);
    QVERIFY(!rig.replay().channels[0].playing);
    // One operation raises the revision by exactly one, yet sends no replayChanged, unlike the
    // event wrappers below.
    QCOMPARE(rig.engine.stateRevision(), revision + 1);
    QCOMPARE(replayChanged.count(), 0);
}

void ReplayFunctionsTest::selectedEvent()
{
    Rig rig;
    rig.open();
    ReplayState& replay = rig.replay();
    replay.channelMode = QStringLiteral("B");
    // The index is out of range and must be brought back to 19, which is why the events are put
    // into lists[19].
    replay.channels[1].list = 42; // shows list 20
    ReplayEventList& list = replay.lists[19];
    // Two events share id 3 and the in points are out of order, so both the choice among
    // duplicates and a later sort can be seen.
    list.events = {makeEvent(1, 300), makeEvent(2, 100), makeEvent(3, 200), makeEvent(3, 900)};
    // No event has id 7, so it is passed over; 3 comes next and matches the event at 200 before
    // the one at 900.
    list.selected = {7, 3, 1};

    int stepped = 0;
    bool failStep = false;
    QString seen;
    const FunctionHandler handler = channelFunction(
        rig.area(), selectedEventFunction(rig.area(), [&](ReplayState&, int channel, ReplayEvent& e,
                                                         const FunctionCall&) {
            ++stepped;
            // Noted before the step moves the in point, so it shows the event as the wrapper found
            // it.
            seen = QStringLiteral("%1 at %2 on %3").arg(e.id).arg(e.inMs).arg(channel);
            if (failStep)
                return FunctionResult::failure(QStringLiteral("step refused"));
            e.inMs = 50;
            return FunctionResult::success();
        }));

    const QString file = rig.replay().config.folder + QStringLiteral("/replay-events.xml");
    // The file must be gone first, so that finding it later proves a save by the step.
    QFile::remove(file);
    QSignalSpy replayChanged(&rig.engine, &Engine::replayChanged);
    failStep = true;
    // A failed step passes its message through and leaves no trace: a sort would have given 2, 3,
    // 1, 3, and neither a signal nor a file may appear.
    QCOMPARE(handler(FunctionCall()).message, QStringLiteral("step refused"));
    QCOMPARE(rig.ids(19), (QList<int>{1, 2, 3, 3}));
    QCOMPARE(replayChanged.count(), 0);
    QVERIFY(!QFileInfo::exists(file));

    // The first id of the selection that an event has, and its first event.
    QCOMPARE(seen, QStringLiteral("3 at 200 on 1"));

    failStep = false;
    // The step moves the event from 200 to 50, so the in points 50, 100, 300 and 900 give the ids
    // 3, 2, 1, 3.
    QVERIFY(handler(FunctionCall()).ok);
    // Sorted by in point (stable), and saved.
    QCOMPARE(rig.ids(19), (QList<int>{3, 2, 1, 3}));
    QCOMPARE(replayChanged.count(), 1);
    QVERIFY(QFileInfo::exists(file));

    // Without AutoSort the list keeps its order.
    replay.autoSort = false;
    // The selection still holds 3, whose event moves to 50. A sort would put it first, so the
    // order 1, 3 shows that none took place.
    list.events = {makeEvent(1, 300), makeEvent(3, 200)};
    QVERIFY(handler(FunctionCall()).ok);
    QCOMPARE(rig.ids(19), (QList<int>{1, 3}));

    // No selected id on the list, an empty selection, an empty list.
    stepped = 0;
    list.selected = {8};
    QCOMPARE(handler(FunctionCall()).message, QStringLiteral("No event is selected."));
    list.selected.clear();
    QCOMPARE(handler(FunctionCall()).message, QStringLiteral("No event is selected."));
    list.events.clear();
    list.selected = {1};
    QCOMPARE(handler(FunctionCall()).message, QStringLiteral("No event is selected."));
    // The three refusals came from the wrapper before the body was reached.
    QCOMPARE(stepped, 0);
}

void ReplayFunctionsTest::lastOrSelectedEvent()
{
    Rig rig;
    QString seen;
    const auto step = [&seen](ReplayState&, int channel, ReplayEvent& e, const FunctionCall& call) {
        seen = QStringLiteral("%1 on %2 %3").arg(e.id).arg(channel).arg(call.channel);
        // Moving the event to 0 would bring it to the front if the wrapper sorted the list.
        e.inMs = 0;
        return FunctionResult::success();
    };
    // The flag picks the event: false takes the last one, true the selected one. Both handlers are
    // built before the session exists and used after it opens, so they must look for it on each
    // call.
    const FunctionHandler last = targetEventFunction(rig.area(), false, step);
    const FunctionHandler selected = targetEventFunction(rig.area(), true, step);
    QCOMPARE(last(FunctionCall()).message, QStringLiteral("There is no Instant Replay input."));
    QCOMPARE(selected(FunctionCall()).message, QStringLiteral("There is no Instant Replay input."));

    rig.open();
    ReplayState& replay = rig.replay();
    QCOMPARE(last(FunctionCall()).message, QStringLiteral("The event list is empty."));
    QCOMPARE(selected(FunctionCall()).message, QStringLiteral("No event is selected."));

    // The current channel's list: B's in mode "B"; the Channel is not read.
    replay.channelMode = QStringLiteral("B");
    replay.channels[1].list = 4;
    replay.lists[4].events = {makeEvent(1, 500), makeEvent(2, 900), makeEvent(3, 100), makeEvent(4, 900)};
    replay.lists[4].selected = {3};
    QSignalSpy replayChanged(&rig.engine, &Engine::replayChanged);
    // "C" would be refused by the channel wrapper; here it is accepted and handed to the step
    // unread, as the text in seen shows.
    QVERIFY(last(withChannel(QStringLiteral("C"))).ok);
    QCOMPARE(seen, QStringLiteral("4 on 1 C")); // the later of two at 900
    // Event 3 is selected though its in point is the earliest, so it can't be mistaken for the
    // last event.
    QVERIFY(selected(FunctionCall()).ok);
    QCOMPARE(seen, QStringLiteral("3 on 1 "));
    // Each successful step sends one signal. Events 3 and 4 now both start at 0, so a sorted list
    // would read 3, 4, 1, 2.
    QCOMPARE(replayChanged.count(), 2);
    // Not sorted after the step.
    QCOMPARE(rig.ids(4), (QList<int>{1, 2, 3, 4}));
}

QTEST_GUILESS_MAIN(ReplayFunctionsTest)
#include "tst_replayfunctions.moc"
