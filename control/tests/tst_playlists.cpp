// The play list on a manual clock: its thirteen functions with their
// refusals, items on air by time, by media length and in overlay channels,
// stepping, looping and ending, closed inputs, and transitions a preset names
// that are no effect.
#include "control/controlarea.h"
#include "control/playlists.h"
#include "engine/tests/enginefixture.h"

#include <QTest>

using namespace tolv;

namespace {

// Drives the play list through Engine::dispatch and reads the results straight from the
// SwitcherState. Each test builds its own Show, so no list, clock or input carries over from one
// test or data row to the next. Time moves only when a test sets the clock or calls tickAt, which
// makes nextSwitchAt exact to the millisecond: a time, -1 when no switch is due, or -2 while an
// item waits for its media length. Tests change lists through the functions where the checks of
// those functions matter, and write the fields directly where they need a value that the functions
// refuse or a quick setup.
void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<control::ControlArea>(context); }});
}

// Three Colour inputs, the programme on the third, and the play list's calls.
struct Show : test::Rig {
    // The order of these three members matters: inputs are numbered as they are added, so "1", "2"
    // and "3" in the calls mean one, two and three.
    QUuid one = add(QStringLiteral("One"), InputType::Colour);
    QUuid two = add(QStringLiteral("Two"), InputType::Colour);
    QUuid three = add(QStringLiteral("Three"), InputType::Colour);

    // With the third input on programme, an item that plays "1" or "2" makes a change the tests
    // can see.
    Show() { state().program = three; }

    // Takes the value before the input, since most play list functions need only a value; dispatch
    // wants them the other way round.
    FunctionResult call(const QString& function, const QString& value = QString(), const QString& input = QString())
    {
        return engine.dispatch(function, input, value);
    }
    // Appends an item of the input and sets its duration.
    void addItem(const QString& input, int durationMs)
    {
        QVERIFY(call(QStringLiteral("PlayListAddItem"), QString(), input).ok);
        // The item was appended because the value was empty, so it is the last one. Item numbers
        // count from 0.
        const int index = int(list().items.size()) - 1;
        // A duration of 0 stands for the media's own length, as mediaItemsTakeTheirLength uses it.
        QVERIFY(call(QStringLiteral("PlayListSetItem"), QStringLiteral("%1|Duration=%2").arg(index).arg(durationMs)).ok);
    }
    // Looks the current list up on each call, so it follows PlayListNew, SelectPlayList and
    // PlayListDelete. A reference kept from it must not be used after the set of lists changes.
    PlayList& list() { return state().playLists[state().currentPlayList]; }
};

// The play list fields of the state, to see that a refusal changed nothing.
struct PlayListFields {
    // A full copy of the lists, items included, so a change to a single setting of one item shows
    // up in the comparison.
    QList<PlayList> lists;
    int current, selected, onAir, overlay;
    bool running;
    qint64 next;
    explicit PlayListFields(const SwitcherState& s)
        : lists(s.playLists), current(s.currentPlayList), selected(s.selectedItem), onAir(s.onAirItem),
          overlay(s.playListOverlay), running(s.playListRunning), next(s.nextSwitchAt)
    {
    }
    // Compares every member in turn. A field added to this struct takes part by itself, but the
    // constructor has to fill it from the state.
    bool operator==(const PlayListFields&) const = default;
};

} // namespace

// Qt Test runs the private slots in the order declared. A slot with a partner ending in _data runs
// once for each row of it; the partner itself is not run as a test.
class PlayListTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void refusals_data();
    void refusals();
    void listsAndItems();
    void itemOnAirKeepsItsNumber();
    void itemsFollowEachOtherByTime();
    void mediaItemsTakeTheirLength_data();
    void mediaItemsTakeTheirLength();
    void overlayItems();
    void stepping_data();
    void stepping();
    void startOptions();
    void closedInputIsSkipped();
    void transitionsThatAreNoEffectCut();
};

// Each row runs against a list of two items, numbers 0 and 1, so 2 is the first number beyond the
// end. In the rows with running set, item 0 is on air.
void PlayListTest::refusals_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");

    const QString setItem = QStringLiteral("Value must be \"<item>|<settings>\".");
    const QString move = QStringLiteral("Value must be \"<item>,<-1|1>\" inside the list.");
    const QString option = QStringLiteral("Value must be \"<option>,True|False\".");
    QTest::newRow("next while stopped") << false << "NextPlayListEntry" << "" << "The play list is not running.";
    QTest::newRow("previous while stopped") << false << "PreviousPlayListEntry" << ""
                                            << "The play list is not running.";
    QTest::newRow("select: case counts") << false << "SelectPlayList" << "default" << "Play list not found: default";
    // The name is trimmed before it is compared, so the blanks around it do not make it a new
    // name, and the message shows it trimmed.
    QTest::newRow("new: name taken") << false << "PlayListNew" << " Default " << "A play list named Default exists.";
    QTest::newRow("set item: negative duration") << false << "PlayListSetItem" << "1|duration=-5"
                                                 << "Invalid play list item setting duration=-5";
    // A number beyond the list gets the same message as a malformed value, unlike in
    // PlayListRemoveItem and PlayListSelectItem, which name the item.
    QTest::newRow("set item: beyond the list") << false << "PlayListSetItem" << "5|duration=1" << setItem;
    QTest::newRow("set item: no bar") << false << "PlayListSetItem" << "1" << setItem;
    QTest::newRow("set item: no number") << false << "PlayListSetItem" << "x|duration=1" << setItem;
    // Settings are percent-decoded, so %20 appears in the message as a blank, and the key keeps
    // the case it was sent in. Duration=1 is valid on its own, yet it must not be kept when the
    // setting after it fails.
    QTest::newRow("set item: unknown key, sent case")
        << false << "PlayListSetItem" << "0|Duration=1&Speed=%202" << "Invalid play list item setting Speed= 2";
    QTest::newRow("set item: truth yes") << false << "PlayListSetItem" << "0|StartEnabled=yes"
                                         << "Invalid play list item setting StartEnabled=yes";
    // Case counts in the display's value, though not in the key before it.
    QTest::newRow("set item: overlay in lower case") << false << "PlayListSetItem" << "0|display=overlay3"
                                                     << "Invalid play list item setting display=overlay3";
    QTest::newRow("set item: overlay 17") << false << "PlayListSetItem" << "0|display=Overlay17"
                                          << "Invalid play list item setting display=Overlay17";
    // RemoveInput is a function the engine does know, so this row shows that a transition is
    // looked up among the effects and not among all functions.
    QTest::newRow("set item: a function is no transition") << false << "PlayListSetItem"
                                                           << "0|transition=RemoveInput"
                                                           << "Invalid play list item setting transition=RemoveInput";
    // 4294967296 is 2 to the power of 32. Cut down to 32 bits it would become 0 and pass as a
    // valid duration, so it has to be refused before it is narrowed.
    QTest::newRow("set item: transition duration beyond 32 bits")
        << false << "PlayListSetItem" << "0|TransitionDuration=4294967296"
        << "Invalid play list item setting TransitionDuration=4294967296";
    QTest::newRow("option unknown") << false << "PlayListSetOption" << "Shuffle,True"
                                    << "Unknown play list option: Shuffle";
    QTest::newRow("option: no truth value") << false << "PlayListSetOption" << "Loop,maybe" << option;
    QTest::newRow("option: three parts") << false << "PlayListSetOption" << "Loop,True,1" << option;
    QTest::newRow("remove: no number") << false << "PlayListRemoveItem" << "abc"
                                       << "Play list item abc does not exist.";
    // The message quotes the value as it was sent, which is why it has two blanks before the 2.
    QTest::newRow("remove: beyond, untrimmed") << false << "PlayListRemoveItem" << " 2"
                                               << "Play list item  2 does not exist.";
    // The step is a valid one, but it would take item 0 to position -1.
    QTest::newRow("move before the first") << false << "PlayListMoveItem" << "0,-1" << move;
    // Only single steps are allowed, so 2 is refused whatever the target would be.
    QTest::newRow("move by two") << false << "PlayListMoveItem" << "1,2" << move;
    QTest::newRow("move: one part") << false << "PlayListMoveItem" << "1" << move;
    QTest::newRow("select item beyond") << false << "PlayListSelectItem" << "2" << "Play list item 2 does not exist.";

    // Refused even though Default is already the current list.
    QTest::newRow("select while running") << true << "SelectPlayList" << "Default"
                                          << "The play list cannot change while it runs.";
    QTest::newRow("new while running") << true << "PlayListNew" << "Other" << "The play list is running.";
    QTest::newRow("delete while running") << true << "PlayListDelete" << "" << "The play list is running.";
    QTest::newRow("move while running") << true << "PlayListMoveItem" << "0,1" << "The play list is running.";
    // The value is checked before the running state: a step of 5 gets the message about the value,
    // not the one about the running list.
    QTest::newRow("move while running, bad value first") << true << "PlayListMoveItem" << "0,5" << move;
    // Only the item on air is protected; itemOnAirKeepsItsNumber removes others while the list
    // runs.
    QTest::newRow("remove the item on air") << true << "PlayListRemoveItem" << "0"
                                            << "The item on air cannot be removed while the play list runs.";
}

// One refused call per row: the message must match exactly and the play list fields must be the
// same as before it.
void PlayListTest::refusals()
{
    QFETCH(bool, running);
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(QString, message);

    Show show;
    show.addItem(QStringLiteral("1"), 2000);
    show.addItem(QStringLiteral("2"), 5000);
    if (running)
        QVERIFY(show.call(QStringLiteral("StartPlayList")).ok);
    // Taken after the optional start, so that the start itself does not count as a change.
    const PlayListFields before(show.state());
    const FunctionResult r = show.call(function, value);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, message);
    QVERIFY(PlayListFields(show.state()) == before);
}

void PlayListTest::listsAndItems()
{
    Show show;
    SwitcherState& s = show.state();
    QCOMPARE(show.call(QStringLiteral("StartPlayList")).message, QStringLiteral("The play list is empty."));

    // New lists: a generated name counts on from the number of lists.
    QVERIFY(show.call(QStringLiteral("PlayListNew")).ok);
    // One list existed, so the generated number is 2.
    QCOMPARE(s.playLists.last().name, QStringLiteral("PlayList2"));
    QVERIFY(show.call(QStringLiteral("PlayListNew"), QStringLiteral(" News ")).ok);
    QCOMPARE(s.playLists.last().name, QStringLiteral("News"));
    QCOMPARE(show.call(QStringLiteral("PlayListNew"), QStringLiteral("News")).message,
             QStringLiteral("A play list named News exists."));
    // Removes a list from the middle, so that the count and the highest number used no longer
    // agree when the next name is generated.
    QVERIFY(show.call(QStringLiteral("SelectPlayList"), QStringLiteral("PlayList2")).ok);
    QVERIFY(show.call(QStringLiteral("PlayListDelete")).ok);
    QVERIFY(show.call(QStringLiteral("PlayListNew")).ok);  // Default, News: PlayList3
    QCOMPARE(s.playLists.last().name, QStringLiteral("PlayList3"));
    QCOMPARE(s.currentPlayList, 2);

    // Deleting the last list clamps the current index; the only list gives way to a fresh Default.
    QVERIFY(show.call(QStringLiteral("PlayListDelete")).ok);
    // Index 2 of three lists was deleted; two remain, so the index falls back to 1.
    QCOMPARE(s.currentPlayList, 1);
    QVERIFY(show.call(QStringLiteral("PlayListDelete")).ok);
    QVERIFY(show.call(QStringLiteral("PlayListDelete")).ok);
    // A default-constructed PlayList is the expected result: the name Default, no items and all
    // options as they start out.
    QCOMPARE(s.playLists, QList<PlayList>{PlayList()});
    QCOMPARE(s.currentPlayList, 0);

    // Positions: an empty value appends, -4 goes to the front, 99 to the end.
    const QUuid video = show.add(QStringLiteral("Clip"), InputType::Video);
    // Inputs are found by number or by name. The three calls build the list as One, then Clip and
    // One, then Clip, One and Three.
    QVERIFY(show.call(QStringLiteral("PlayListAddItem"), QString(), QStringLiteral("1")).ok);
    QVERIFY(show.call(QStringLiteral("PlayListAddItem"), QStringLiteral("-4"), QStringLiteral("Clip")).ok);
    QVERIFY(show.call(QStringLiteral("PlayListAddItem"), QStringLiteral("99"), QStringLiteral("3")).ok);
    QCOMPARE(show.call(QStringLiteral("PlayListAddItem"), QString(), QStringLiteral("Nobody")).message,
             QStringLiteral("Input not found: Nobody"));
    // A reference, so that the checks below see each change. It is not used after the PlayListNew
    // at the end of this test, which may move the lists in memory.
    const QList<PlayListItem>& items = show.list().items;
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0].input, video);
    QCOMPARE(items[0].duration, 0);  // media: its own length
    QCOMPARE(items[1].input, show.one);
    // A Colour input has no length of its own, so its item starts with 5 seconds.
    QCOMPARE(items[1].duration, 5000);
    QCOMPARE(items[2].input, show.three);
    QCOMPARE(items[1].transition, QStringLiteral("Cut"));
    QCOMPARE(items[1].transitionDuration, 500);
    QCOMPARE(items[1].display, QStringLiteral("Normal"));
    QVERIFY(items[1].startEnabled);

    // Settings: several at once, effects in their listed spelling, truth values.
    QVERIFY(show.call(QStringLiteral("PlayListSetItem"), QStringLiteral(" 1 |duration=7000&display=Overlay2")).ok);
    // %20fade decodes to a blank and fade; the blank is trimmed and the name is stored as the
    // effect list spells it, Fade.
    QVERIFY(show.call(QStringLiteral("PlayListSetItem"),
                      QStringLiteral("1|transition=%20fade&TransitionDuration=800&StartEnabled=FALSE&Start=250"))
                .ok);
    QCOMPARE(items[1].duration, 7000);
    QCOMPARE(items[1].display, QStringLiteral("Overlay2"));
    QCOMPARE(items[1].transition, QStringLiteral("Fade"));
    QCOMPARE(items[1].transitionDuration, 800);
    QCOMPARE(items[1].start, 250);
    QVERIFY(!items[1].startEnabled);
    QVERIFY(show.call(QStringLiteral("PlayListSetItem"), QStringLiteral("1|StartEnabled=1")).ok);
    QVERIFY(items[1].startEnabled);
    QVERIFY(show.call(QStringLiteral("PlayListSetItem"), QStringLiteral("2|transition=Stinger3")).ok);
    QCOMPARE(items[2].transition, QStringLiteral("Stinger3"));

    // A failed setting leaves the whole item as it was.
    const PlayListItem kept = items[1];
    // Duration=1 is valid and comes first, so the item would end up with a duration of 1 instead
    // of 7000 if settings were stored one by one as they are read.
    QVERIFY(!show.call(QStringLiteral("PlayListSetItem"), QStringLiteral("1|Duration=1&Start=-1")).ok);
    QCOMPARE(items[1], kept);

    // The second part is a step and not a target: item 0 moves down by one and changes places with
    // its neighbour.
    QVERIFY(show.call(QStringLiteral("PlayListMoveItem"), QStringLiteral("0, 1")).ok);
    QCOMPARE(items[0].input, show.one);
    QCOMPARE(items[1].input, video);
    QVERIFY(show.call(QStringLiteral("PlayListRemoveItem"), QStringLiteral("0")).ok);
    QCOMPARE(items.size(), 2);

    // Option names match in any case and with blanks around them, and 1 and 0 count as True and
    // False.
    QVERIFY(show.call(QStringLiteral("PlayListSetOption"), QStringLiteral("Loop,True")).ok);
    QVERIFY(show.call(QStringLiteral("PlayListSetOption"), QStringLiteral(" manual , 1")).ok);
    QVERIFY(show.call(QStringLiteral("PlayListSetOption"), QStringLiteral("BeginFromSelected,true")).ok);
    QVERIFY(show.call(QStringLiteral("PlayListSetOption"), QStringLiteral("CLEAROVERLAYS,True")).ok);
    QVERIFY(show.list().loop && show.list().manual && show.list().beginFromSelected && show.list().clearOverlays);
    QVERIFY(show.call(QStringLiteral("PlayListSetOption"), QStringLiteral("Loop,0")).ok);
    QVERIFY(!show.list().loop);

    QVERIFY(show.call(QStringLiteral("PlayListSelectItem"), QStringLiteral(" 1")).ok);
    QCOMPARE(s.selectedItem, 1);
    QVERIFY(show.call(QStringLiteral("PlayListNew"), QStringLiteral("Empty")).ok);
    // The selection is a number within the current list, so a new list starts again at item 0.
    QCOMPARE(s.selectedItem, 0);
}

// The item on air is held by number, so the number has to shift when items are added or removed
// before it; otherwise the next step would start from the wrong item.
void PlayListTest::itemOnAirKeepsItsNumber()
{
    Show show;
    for (int i = 0; i < 3; ++i)
        show.addItem(QStringLiteral("1"), 1000);
    // A manual list does not move on by time, so only the calls below change the number.
    show.list().manual = true;
    QVERIFY(show.call(QStringLiteral("StartPlayList")).ok);
    QVERIFY(show.call(QStringLiteral("NextPlayListEntry")).ok);
    QVERIFY(show.call(QStringLiteral("NextPlayListEntry")).ok);
    QCOMPARE(show.state().onAirItem, 2);
    // Inserted at 1, before the item on air, which moves from 2 to 3.
    QVERIFY(show.call(QStringLiteral("PlayListAddItem"), QStringLiteral("1"), QStringLiteral("2")).ok);
    QCOMPARE(show.state().onAirItem, 3);
    // Position 9 is clamped to the end, after the item on air, so its number stays.
    QVERIFY(show.call(QStringLiteral("PlayListAddItem"), QStringLiteral("9"), QStringLiteral("2")).ok);
    QCOMPARE(show.state().onAirItem, 3);
    QVERIFY(show.call(QStringLiteral("PlayListRemoveItem"), QStringLiteral("0")).ok);
    QCOMPARE(show.state().onAirItem, 2);
    // Four items are left, so 3 is the last one, behind the item on air at 2.
    QVERIFY(show.call(QStringLiteral("PlayListRemoveItem"), QStringLiteral("3")).ok);
    QCOMPARE(show.state().onAirItem, 2);
}

// Items 1 (2 s) and 2 (5 s) of two Colour inputs while the third is on air.
void PlayListTest::itemsFollowEachOtherByTime()
{
    Show show;
    show.addItem(QStringLiteral("1"), 2000);
    show.addItem(QStringLiteral("2"), 5000);
    // The trailing underscore keeps the name clear of Qt's signals macro.
    int signals_ = 0;
    connect(&show.engine, &Engine::stateChanged, this, [&signals_] { ++signals_; });

    // A start time other than 0 shows that the switch is counted from the clock: 1000 + 2000 gives
    // 3000.
    show.clock->set(1000);
    QVERIFY(show.call(QStringLiteral("StartPlayList")).ok);
    SwitcherState& s = show.state();
    QVERIFY(s.playListRunning);
    QCOMPARE(s.program, show.one);
    QCOMPARE(s.onAirItem, 0);
    QCOMPARE(s.nextSwitchAt, 3000);
    QVERIFY(signals_ > 0);
    // A second start is refused and must not restart or move the list.
    QCOMPARE(show.call(QStringLiteral("StartPlayList")).message, QStringLiteral("The play list is already running."));
    QCOMPARE(s.program, show.one);
    QCOMPARE(show.call(QStringLiteral("PlayListNew")).message, QStringLiteral("The play list is running."));

    // One millisecond early nothing happens; the switch comes with the tick at exactly
    // nextSwitchAt.
    show.tickAt(2999);
    QCOMPARE(s.program, show.one);
    show.tickAt(3000);
    QCOMPARE(s.program, show.two);
    QCOMPARE(s.onAirItem, 1);
    // The second item counts from the switch, 3000 + 5000.
    QCOMPARE(s.nextSwitchAt, 8000);
    show.tickAt(7999);
    QVERIFY(s.playListRunning);
    show.tickAt(8000);
    QVERIFY(!s.playListRunning);
    QCOMPARE(s.onAirItem, -1);
    QCOMPARE(s.nextSwitchAt, -1);
    QCOMPARE(s.program, show.two);  // the last item's input stays on air

    // Stopping leaves programme as it is.
    QVERIFY(show.call(QStringLiteral("StartPlayList")).ok);
    QVERIFY(show.call(QStringLiteral("StopPlayList")).ok);
    QVERIFY(!s.playListRunning);
    QCOMPARE(s.program, show.one);
    // Far beyond the 2 seconds of the item, to show that no switch is left pending after the stop.
    show.tickAt(20000);
    QCOMPARE(s.program, show.one);
}

// The test gives the item a start of 2000 ms in every row. Where no duration is set, the time on
// air is the length minus the position the item plays from.
void PlayListTest::mediaItemsTakeTheirLength_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<qint64>("length");      // reported before the item plays; 0 none
    QTest::addColumn<qint64>("position");    // before the item plays
    QTest::addColumn<bool>("startEnabled");
    QTest::addColumn<qint64>("duration");    // the item's
    QTest::addColumn<qint64>("positionAfter");
    QTest::addColumn<qint64>("onAirMs");     // -2: waits for the length

    const int video = int(InputType::Video);
    const int camera = int(InputType::Camera);
    // The seek moves the position from 6000 to 2000, which leaves 10000 - 2000 = 8000 ms.
    QTest::newRow("sought to its start, then the rest") << video << qint64(10000) << qint64(6000) << true
                                                        << qint64(0) << qint64(2000) << qint64(8000);
    // With the start disabled, the position stays at 3000 and 7000 ms remain.
    QTest::newRow("without start, from where it is") << video << qint64(10000) << qint64(3000) << false
                                                     << qint64(0) << qint64(3000) << qint64(7000);
    // The seek to 2000 still happens, but the item stays for its own 1500 ms and not for the 8000
    // that remain.
    QTest::newRow("a duration wins over the length") << video << qint64(10000) << qint64(0) << true
                                                     << qint64(1500) << qint64(2000) << qint64(1500);
    // The start of 2000 is clamped to the length of 1000, so nothing remains and the switch is due
    // at once.
    QTest::newRow("start beyond the length") << video << qint64(1000) << qint64(0) << true << qint64(0)
                                             << qint64(1000) << qint64(0);
    // Without a length there is nothing to clamp to, so the position becomes the full 2000.
    QTest::newRow("length not known yet") << video << qint64(0) << qint64(0) << true << qint64(0) << qint64(2000)
                                          << qint64(-2);
    // The start is ignored for a camera: its position stays 0 and no seek is asked for.
    QTest::newRow("a camera stays 5 s") << camera << qint64(0) << qint64(0) << true << qint64(0) << qint64(0)
                                        << qint64(5000);
    QTest::newRow("a camera with a duration") << camera << qint64(0) << qint64(0) << true << qint64(3000)
                                              << qint64(0) << qint64(3000);
}

void PlayListTest::mediaItemsTakeTheirLength()
{
    QFETCH(int, type);
    QFETCH(qint64, length);
    QFETCH(qint64, position);
    QFETCH(bool, startEnabled);
    QFETCH(qint64, duration);
    QFETCH(qint64, positionAfter);
    QFETCH(qint64, onAirMs);

    Show show;
    const QUuid key = show.add(QStringLiteral("Media"), InputType(type));
    show.addItem(QStringLiteral("Media"), 0);
    show.addItem(QStringLiteral("1"), 1000);
    // Taken after both items are in the list, since appending may move the items and leave the
    // reference dangling.
    PlayListItem& item = show.list().items[0];
    item.start = 2000;
    item.startEnabled = startEnabled;
    item.duration = duration;
    // This is the state of the input, not the play list item: its duration is the media length,
    // its position where it stands now.
    show.item(key).duration = length;
    show.item(key).position = position;
    QList<qint64> seeks;
    // Collects the positions asked for, since a seek has to reach the player as a signal as well
    // as change the position in the state.
    connect(&show.engine, &Engine::mediaSeekRequested, this, [&seeks](const QUuid&, qint64 ms) { seeks << ms; });

    show.clock->set(500);
    QVERIFY(show.call(QStringLiteral("StartPlayList")).ok);
    SwitcherState& s = show.state();
    QCOMPARE(s.program, key);
    QCOMPARE(show.item(key).position, positionAfter);
    // A seek is asked for only when a video item has its start enabled.
    QCOMPARE(seeks.isEmpty(), !(startEnabled && type == int(InputType::Video)));
    if (onAirMs == -2) {
        QCOMPARE(s.nextSwitchAt, -2);
        show.tickAt(4000);
        QCOMPARE(s.nextSwitchAt, -2);  // still no length
        // The length arrives while the item is on air. What counts is the rest at the tick that
        // sees it: 2500 - 500 = 2000 ms from 5000, so the switch is due at 7000.
        show.item(key).duration = 2500;
        show.item(key).position = 500;
        show.tickAt(5000);
        QCOMPARE(s.nextSwitchAt, 5000 + 2000);
        show.tickAt(6999);
        QCOMPARE(s.program, key);
        show.tickAt(7000);
        QCOMPARE(s.program, show.one);
    } else {
        QCOMPARE(s.nextSwitchAt, 500 + onAirMs);
        // One millisecond past the switch, well inside the 1000 ms of the second item, so the list
        // is still running on it.
        show.tickAt(500 + onAirMs + 1);
        QCOMPARE(s.program, show.one);
    }
}

// An item shown in an overlay leaves programme alone, and its overlay goes off when the next item
// plays or the list ends.
void PlayListTest::overlayItems()
{
    Show show;
    show.addItem(QStringLiteral("1"), 1000);
    show.addItem(QStringLiteral("2"), 1000);
    show.addItem(QStringLiteral("1"), 1000);
    // Display names count overlays from 1 and the state counts them from 0, so Overlay3 is
    // overlays[2].
    QVERIFY(show.call(QStringLiteral("PlayListSetItem"), QStringLiteral("0|Display=Overlay3")).ok);
    QVERIFY(show.call(QStringLiteral("PlayListSetItem"), QStringLiteral("2|Display=Overlay1")).ok);
    // Written directly, because PlayListSetItem refuses this spelling.
    show.list().items[1].display = QStringLiteral("overlay3");  // as a preset may hold it: no overlay
    SwitcherState& s = show.state();

    QVERIFY(show.call(QStringLiteral("StartPlayList")).ok);
    QCOMPARE(s.overlays[2].key, show.one);
    QCOMPARE(s.overlays[2].state, int(OverlayChannel::On));
    QCOMPARE(s.playListOverlay, 2);
    // Still the input from before the start, as the first item only fills an overlay.
    QCOMPARE(s.program, show.three);

    show.tickAt(1000);
    // The lower-case overlay3 does not name an overlay, so the item plays on programme like a
    // normal one.
    QCOMPARE(s.program, show.two);
    QCOMPARE(s.playListOverlay, -1);
    // An overlay that goes off may still be in its out animation at this tick, so either state
    // will do.
    QVERIFY(s.overlays[2].state == OverlayChannel::Off || s.overlays[2].anim == OverlayAnim::Out);

    show.tickAt(2000);
    QCOMPARE(s.overlays[0].key, show.one);
    QCOMPARE(s.playListOverlay, 0);
    show.tickAt(3000);  // the end takes the last item's overlay off, programme stays
    QVERIFY(!s.playListRunning);
    QVERIFY(s.overlays[0].state == OverlayChannel::Off || s.overlays[0].anim == OverlayAnim::Out);
    QCOMPARE(s.program, show.two);

    // Stopping forgets the overlay on air and leaves it on.
    show.clock->set(10000);
    QVERIFY(show.call(QStringLiteral("StartPlayList")).ok);
    QVERIFY(show.call(QStringLiteral("StopPlayList")).ok);
    QCOMPARE(s.playListOverlay, -1);
    // Long enough for an out animation to have finished, so an overlay still on was really left
    // alone.
    show.tickAt(20000);
    QCOMPARE(s.overlays[2].key, show.one);
    QCOMPARE(s.overlays[2].state, int(OverlayChannel::On));
    QVERIFY(s.overlays[2].anim != OverlayAnim::Out);
}

// Each row starts on item 0 of three and takes the steps one after the other.
void PlayListTest::stepping_data()
{
    QTest::addColumn<bool>("loop");
    QTest::addColumn<QString>("steps");    // N next, P previous
    QTest::addColumn<int>("onAir");        // -1: ended
    QTest::newRow("next") << false << "N" << 1;
    QTest::newRow("previous on the first replays it") << false << "P" << 0;
    QTest::newRow("previous on the first with loop plays the last") << true << "P" << 2;
    // 0 to 1, 1 to 2, and the third step runs past the end and stops the list.
    QTest::newRow("next on the last ends the list") << false << "NNN" << -1;
    QTest::newRow("next on the last with loop plays the first") << true << "NNN" << 0;
    // 0, 1, 2, back to 1, and 2 again.
    QTest::newRow("back and forth") << false << "NNPN" << 2;
}

void PlayListTest::stepping()
{
    QFETCH(bool, loop);
    QFETCH(QString, steps);
    QFETCH(int, onAir);

    Show show;
    for (const char* input : {"1", "2", "3"})
        show.addItem(QLatin1String(input), 1000);
    show.list().manual = true;
    show.list().loop = loop;
    QVERIFY(show.call(QStringLiteral("StartPlayList")).ok);
    SwitcherState& s = show.state();
    // A manual list has no switch due, although its items have durations.
    QCOMPARE(s.nextSwitchAt, -1);
    show.tickAt(60000);  // a manual list moves only on steps
    QCOMPARE(s.onAirItem, 0);
    for (QChar c : steps) {
        const FunctionResult r =
            show.call(c == u'N' ? QStringLiteral("NextPlayListEntry") : QStringLiteral("PreviousPlayListEntry"));
        // Stepping past the end also counts as a success: the call that ends the list returns ok.
        QVERIFY2(r.ok, qPrintable(r.message));
    }
    QCOMPARE(s.onAirItem, onAir);
    QCOMPARE(s.playListRunning, onAir >= 0);
    const QUuid inputs[] = {show.one, show.two, show.three};
    // After the end, the third input, which played last, stays on programme.
    QCOMPARE(s.program, inputs[onAir >= 0 ? onAir : 2]);
}

void PlayListTest::startOptions()
{
    Show show;
    for (const char* input : {"1", "2", "3"})
        show.addItem(QLatin1String(input), 1000);
    SwitcherState& s = show.state();
    // Beyond the three items, so the start has to clamp it to the last one, number 2.
    s.selectedItem = 7;
    show.list().beginFromSelected = true;
    show.list().clearOverlays = true;
    // Put on by a direct call and not by a play list item, since clearOverlays takes off overlays
    // the list did not show itself. The channel counts from 0 here.
    show.engine.overlayIn(4, show.two);
    QVERIFY(show.call(QStringLiteral("StartPlayList")).ok);
    QCOMPARE(s.onAirItem, 2);
    QCOMPARE(s.program, show.three);
    QVERIFY(s.overlays[4].state == OverlayChannel::Off || s.overlays[4].anim == OverlayAnim::Out);

    // Without beginFromSelected the first item plays.
    QVERIFY(show.call(QStringLiteral("StopPlayList")).ok);
    // selectedItem is left as it is, so only the option decides where the list begins.
    show.list().beginFromSelected = false;
    QVERIFY(show.call(QStringLiteral("StartPlayList")).ok);
    QCOMPARE(s.onAirItem, 0);
}

// Removing an input leaves the items that use it in the list. Stepping onto such an item reports
// the failure, but the list keeps running and leaves the item with the next tick.
void PlayListTest::closedInputIsSkipped()
{
    Show show;
    show.addItem(QStringLiteral("1"), 1000);
    show.addItem(QStringLiteral("2"), 1000);
    show.addItem(QStringLiteral("3"), 1000);
    show.list().manual = true;
    QVERIFY(show.call(QStringLiteral("RemoveInput"), QString(), QStringLiteral("2")).ok);
    SwitcherState& s = show.state();
    QVERIFY(show.call(QStringLiteral("StartPlayList")).ok);

    show.clock->set(4000);
    const FunctionResult r = show.call(QStringLiteral("NextPlayListEntry"));
    QVERIFY(!r.ok);
    // This message counts items from 1: it names item 2 for number 1. The messages about missing
    // items quote the number as sent, which counts from 0.
    QCOMPARE(r.message, QStringLiteral("The input of play list item 2 was closed."));
    // The refused step has still moved to the closed item, so that the tick below goes on from
    // there and not from item 0.
    QCOMPARE(s.onAirItem, 1);
    // Due at the current time, which overrides the rule that a manual list has no switch due.
    QCOMPARE(s.nextSwitchAt, 4000);
    show.tickAt(4000);  // the next frame moves on, even in a manual list
    QCOMPARE(s.onAirItem, 2);
    QCOMPARE(s.program, show.three);
}

// A preset may name any text as an item's transition: a function that is no
// effect plays as a cut (and does not run), an effect in any case plays as it.
void PlayListTest::transitionsThatAreNoEffectCut()
{
    Show show;
    show.addItem(QStringLiteral("1"), 1000);
    show.addItem(QStringLiteral("2"), 1000);
    // Both names are written directly, as PlayListSetItem would refuse the first and store the
    // second as Wipe.
    show.list().items[0].transition = QStringLiteral("RemoveInput");
    show.list().items[1].transition = QStringLiteral("wipe");
    show.list().items[1].transitionDuration = 800;
    SwitcherState& s = show.state();

    QVERIFY(show.call(QStringLiteral("StartPlayList")).ok);
    // All three inputs are still there, so RemoveInput was not dispatched as a function.
    QCOMPARE(s.inputs.size(), 3);
    QCOMPARE(s.program, show.one);
    // A cut changes programme within the call and leaves no transition running.
    QVERIFY(!s.transition.running);

    show.tickAt(1000);
    QVERIFY(s.transition.running);
    // The effect runs under its listed spelling and not as the item holds it, and with the item's
    // own 800 ms.
    QCOMPARE(s.transition.effect, QStringLiteral("Wipe"));
    QCOMPARE(s.transition.durationMs, 800);
    QCOMPARE(s.transition.to, show.two);
}

// Supplies main with an event loop but no GUI, and calls initMain before the application object is
// created. The moc file has to be included below because the class with Q_OBJECT is declared in a
// source file.
QTEST_GUILESS_MAIN(PlayListTest)
#include "tst_playlists.moc"
