// The list functions through the engine: every edit of a list over the
// edge cases (selection, highlight and flags after), how the input is
// found, the picture settings, the shuffle, the M3U export and play-out (the
// end of a video list's media: tst_extrasarea; the slide shows and AutoFirst
// of the titles area's tick: titles/tests/tst_titlesarea).
#include "callers/heldinputs.h"
#include "engine/tests/enginefixture.h"
#include "extras/extrasarea.h"
#include "media/files/fileprobe.h"
#include "sources/inputextras.h"
#include "sources/tests/testmedia.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace tolv;
using test::Rig;

namespace {

// The flags as text: "1" on, "0" off, one character per flag.
QString flagText(const QList<bool>& flags)
{
    QString text;
    for (const bool on : flags)
        text += on ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

// Only the character 1 means on, so another character would read as off. Empty text gives an empty
// list, which stands in the tables for an input that has no flags stored, not for items switched
// off.
QList<bool> flagList(const QString& text)
{
    QList<bool> flags;
    for (const QChar c : text)
        flags.append(c == QLatin1Char('1'));
    return flags;
}

// Splitting an empty text would give one item with an empty name. The check makes it a list of no
// items instead, which the rows about empty lists depend on.
QStringList itemList(const QString& text)
{
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
}

// A list input of the type appended as it is.
QUuid addList(Rig& rig, InputType type, const QString& items, const QString& flags = QString(), int selected = 0,
              const QList<int>& highlight = {}, bool loop = false)
{
    // The fields are written straight into the state and not through ListAdd, so the items need
    // not exist as files, and a test can start from states such as an index past the end or fewer
    // flags than items.
    const QUuid key = rig.add(QStringLiteral("List"), type);
    InputItem& item = rig.item(key);
    item.listItems = itemList(items);
    item.listEnabled = flagList(flags);
    item.listSelected = selected;
    item.listHighlighted = highlight;
    item.loop = loop;
    return key;
}

} // namespace

// Qt Test runs each private slot as a test, apart from initTestCase, which runs once before them,
// and the slots ending in _data, which supply the rows for the slot of the same name. The tests
// build their own Rig, so lists, clock and selection do not carry over from one to the next.
class ListFunctionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void edits_data();
    void edits();
    void findingTheInput();
    void selectIndexLooksAtItsInputFirst();
    void listSwitches_data();
    void listSwitches();
    void pictureSettings_data();
    void pictureSettings();
    void shuffleKeepsTheCurrentFileAndOneFlagPerItem();
    void exportWritesAnM3u_data();
    void exportWritesAnM3u();
    void exportReadsBackThroughListAdd();
    void networkExportsReplaceNoFile();
    void listAddOfAPlaylist();
    void listAddOfProgramFilesFromTheNetwork();
    void playOut();
};

void ListFunctionsTest::initTestCase()
{
    // Runs before the first Rig is built. The list functions under test are reached by name
    // through Engine::dispatch, and this factory is what gives the engine the area named in it.
    installAreas({[](AreaContext& context) { return std::make_unique<extras::ExtrasArea>(context); }});
}

void ListFunctionsTest::edits_data()
{
    // Each row streams its values in the order of these columns and with their types, and edits()
    // fetches them by name. A column added or moved here has to be changed in the rows below as
    // well. The first eight describe the input and the call, the rest what must hold after it.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QList<int>>("highlight");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");  // empty: success
    QTest::addColumn<QString>("itemsAfter");
    QTest::addColumn<QString>("flagsAfter");
    QTest::addColumn<int>("selectedAfter");
    QTest::addColumn<QList<int>>("highlightAfter");
    QTest::addColumn<bool>("reselected");  // the selection time restarted

    // The input type travels through the table as a plain int, and edits() casts it back to
    // InputType.
    const int list = int(InputType::VideoList);
    const int photos = int(InputType::Photos);
    const int deck = int(InputType::PowerPoint);
    // Plain letters are enough as items, since the functions in this table work on positions and
    // do not open the files.
    const QString klm = QStringLiteral("K,L,M");
    using H = QList<int>;
    // Returns the row by reference so that the values can be streamed straight into it.
    auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };

    // Stepping: a video list wraps only when it loops, pictures always.
    row("next on the last item stays") << list << klm << "" << 2 << H{} << false << "NextItem" << "" << ""
                                       << klm << "" << 2 << H{} << true;
    // The same start as the row above but with loop on: index 2 of three items goes to 0 instead
    // of staying at 2. The selection time restarts in both cases, even where the index does not
    // move.
    row("next on the last item loops") << list << klm << "" << 2 << H{} << true << "NextItem" << "" << "" << klm
                                       << "" << 0 << H{} << true;
    row("previous on the first item stays") << list << klm << "" << 0 << H{} << false << "PreviousItem" << ""
                                            << "" << klm << "" << 0 << H{} << true;
    // Loop is off here, and the step back from index 0 still arrives at 2. For pictures the loop
    // setting has no say.
    row("previous picture wraps") << photos << klm << "" << 0 << H{} << false << "PreviousPicture" << "" << ""
                                  << klm << "" << 2 << H{} << true;
    // The type of the input decides about wrapping, not the name of the function: NextItem wraps
    // on slides, though it stops at the end of a video list that does not loop.
    row("next item on the last slide wraps") << deck << klm << "" << 2 << H{} << false << "NextItem" << "" << ""
                                             << klm << "" << 0 << H{} << true;
    // The flags 101 switch the second item off, and the step from index 0 still lands on index 1.
    // Stepping by hand does not look at the flags. The row also shows that NextPicture works on a
    // video list.
    row("next skips nothing") << list << klm << "101" << 0 << H{} << false << "NextPicture" << "" << "" << klm
                              << "101" << 1 << H{} << true;
    // An index beyond the list is brought back into it: from 7 the step ends on the last index, 2,
    // and not on 8 or 0.
    row("next from outside the list") << list << klm << "" << 7 << H{} << false << "NextItem" << "" << "" << klm
                                      << "" << 2 << H{} << true;
    // With nothing to step to, the call fails and the selection time is left alone, unlike a step
    // that stays on the same item.
    row("next on an empty list") << list << "" << "" << 0 << H{} << false << "NextItem" << ""
                                 << "The list is empty." << "" << "" << 0 << H{} << false;
    // SelectIndex takes item numbers 1 to the count.
    row("select 2") << list << klm << "" << 0 << H{1} << false << "SelectIndex" << " 2 " << "" << klm << "" << 1
                    << H{1} << true;
    // Item number 3 is index 2, which is current already. Selecting it again still succeeds and
    // restarts its time.
    row("select the current") << list << klm << "" << 2 << H{} << false << "SelectIndex" << "3" << "" << klm << ""
                              << 2 << H{} << true;
    // Zero and 4 lie just outside 1-3; the others are no whole number. The row starts on index 1,
    // so a failed call that fell back to the first item would show up.
    for (const char* bad : {"0", "4", "2.5", "two", ""}) {
        QTest::addRow("select %s", bad) << list << klm << "" << 1 << H{} << false << "SelectIndex" << bad
                                        << "Value must be an item number 1-3." << klm << "" << 1 << H{} << false;
    }
    // The upper end of the range is the item count, so for an empty list the message reads 1-0 and
    // no number can pass.
    row("select on an empty list") << photos << "" << "" << 0 << H{} << false << "SelectIndex" << "1"
                                   << "Value must be an item number 1-0." << "" << "" << 0 << H{} << false;
    // Removing keeps the current file where it can.
    row("remove before the current") << list << klm << "" << 2 << H{} << false << "ListRemove" << "2" << ""
                                     << "K,M" << "" << 1 << H{} << false;
    // When the current item is the last and is removed, index 2 no longer exists, so the selection
    // drops to the new last index, 1.
    row("remove the current") << list << klm << "" << 2 << H{} << false << "ListRemove" << "3" << "" << "K,L"
                              << "" << 1 << H{} << false;
    // Index 0 stays selected but now means L, the item that moved up into the place of the removed
    // one.
    row("remove the first while current") << list << klm << "" << 0 << H{} << false << "ListRemove" << "1" << ""
                                          << "L,M" << "" << 0 << H{} << false;
    // The flag of the removed item goes with it, so 1011 becomes 011. The highlight is kept as a
    // position and is not shifted: index 2 was M before the call and is N after it.
    row("remove keeps other highlights") << list << "K,L,M,N" << "1011" << 0 << H{2} << false << "ListRemove"
                                         << "1" << "" << "L,M,N" << "011" << 0 << H{2} << false;
    // Item number 3 is index 2, the highlighted one, so its highlight is taken out along with the
    // item.
    row("remove drops its highlight") << list << "K,L,M,N" << "" << 0 << H{2} << false << "ListRemove" << "3"
                                      << "" << "K,L,N" << "" << 0 << H{} << false;
    // One flag for three items: removing the third finds no flag to take out, and the flags stay
    // at 1. Unlike moving or switching, removing does not pad them.
    row("remove past the flags") << list << klm << "1" << 0 << H{} << false << "ListRemove" << "3" << "" << "K,L"
                                 << "1" << 0 << H{} << false;
    row("remove 4 of 3") << list << klm << "" << 0 << H{} << false << "ListRemove" << "4"
                         << "Value must be an item number 1-3." << klm << "" << 0 << H{} << false;
    // Items, flags and highlight are emptied and the selection goes back to 0. edits() also
    // expects playback to stop here, which no other row does.
    row("remove all") << photos << klm << "010" << 2 << H{1} << true << "ListRemoveAll" << "" << "" << "" << "" << 0
                      << H{} << false;
    // Moving: flags travel with their items, the current file stays current.
    row("move 1,3") << list << klm << "100" << 0 << H{1} << false << "ListMoveItem" << "1,3" << "" << "L,M,K"
                    << "001" << 2 << H{} << false;
    // Spaces around both numbers are accepted. M moves to the front and pushes K from index 0 to
    // 1, and the selection follows K. The missing flags are filled in as on, giving 111.
    row("move 3,1") << list << klm << "" << 0 << H{} << false << "ListMoveItem" << " 3 , 1 " << "" << "M,K,L"
                    << "111" << 1 << H{} << false;
    // A move onto its own place leaves the order alone but has the other effects of a move: the
    // flags are padded to 111 and the highlight is cleared.
    row("move 2,2") << list << klm << "" << 1 << H{0} << false << "ListMoveItem" << "2,2" << "" << klm << "111" << 1
                    << H{} << false;
    // An empty part, a missing part, numbers on either side of the range, words and an empty Value
    // are refused alike. The highlight at index 1 must survive, since a successful move would have
    // cleared it.
    for (const char* bad : {"1,,3", "1", "1,4", "0,1", "a,b", ""}) {
        QTest::addRow("move %s", bad) << list << klm << "" << 0 << H{1} << false << "ListMoveItem" << bad
                                      << "Value must be \"<from>,<to>\" item numbers 1-3." << klm << "" << 0 << H{1}
                                      << false;
    }
    // Switching items on and off pads the flags to one per item.
    row("disable 2") << list << klm << "" << 0 << H{} << false << "ListItemDisable" << "2" << "" << klm << "101" << 0
                     << H{} << false;
    // A missing flag counts as on. The single 0 is padded to 011 first, and switching item 1 on
    // then gives 111.
    row("enable 1") << list << klm << "0" << 0 << H{} << false << "ListItemEnable" << "1" << "" << klm << "111" << 0
                    << H{} << false;
    row("disable 9") << list << klm << "" << 0 << H{} << false << "ListItemDisable" << "9"
                     << "Value must be an item number 1-3." << klm << "" << 0 << H{} << false;
    // Having nothing highlighted is no error for the toggle. No item is switched, but the flags
    // are still written out as one per item.
    row("toggle without a highlight pads") << list << klm << "" << 0 << H{} << false << "ListItemToggleHighlighted"
                                           << "" << "" << klm << "111" << 0 << H{} << false;
    // The flags 11 are padded to 111 before the highlighted index 1 is turned over, which gives
    // 101.
    row("toggle the highlighted") << list << klm << "11" << 0 << H{1} << false << "ListItemToggleHighlighted" << ""
                                  << "" << klm << "101" << 0 << H{1} << false;
    // The highlight can hold several positions. Items 0 and 2 are switched off, giving 010, while
    // 9 lies outside the list: it is passed over and also left in the highlight.
    row("disable the highlighted") << photos << klm << "" << 0 << H{0, 2, 9} << false
                                   << "ListItemDisableHighlighted" << "" << "" << klm << "010" << 0 << H{0, 2, 9}
                                   << false;
    row("enable the highlighted") << list << klm << "000" << 0 << H{2} << false << "ListItemEnableHighlighted" << ""
                                  << "" << klm << "001" << 0 << H{2} << false;
    // The highlight moves without changing what is shown.
    row("highlight 3") << list << klm << "" << 0 << H{} << false << "ListItemHighlight" << "3" << "" << klm << "" << 0
                       << H{2} << false;
    row("highlight 0") << list << klm << "" << 0 << H{} << false << "ListItemHighlight" << "0"
                       << "Value must be an item number 1-3." << klm << "" << 0 << H{} << false;
    // Without a highlight the step counts from the current item: index 1 is current, so 2 is
    // highlighted. The selection itself stays at 1 and its time does not restart.
    row("highlight next from the current") << list << klm << "" << 1 << H{} << false << "ListItemHighlightNext"
                                           << "" << "" << klm << "" << 1 << H{2} << false;
    // Loop is on here and still the highlight stays on the last item. The highlight does not wrap,
    // though the selection would.
    row("highlight next stops at the end") << list << klm << "" << 0 << H{2} << true << "ListItemHighlightNext"
                                           << "" << "" << klm << "" << 0 << H{2} << false;
    row("highlight previous stops at the start") << list << klm << "" << 2 << H{0} << false
                                                 << "ListItemHighlightPrevious" << "" << "" << klm << "" << 2 << H{0}
                                                 << false;
    row("highlight next on an empty list") << list << "" << "" << 0 << H{} << false << "ListItemHighlightNext"
                                           << "" << "The list is empty." << "" << "" << 0 << H{} << false;
    // The highlighted index 2 becomes the current one and stays highlighted. This is a real
    // selection, so its time restarts.
    row("select the highlighted") << list << klm << "" << 0 << H{2} << false << "ListItemSelectHighlighted" << ""
                                  << "" << klm << "" << 2 << H{2} << true;
    // Index 5 is not in a list of three. The call still succeeds, keeps index 1 as the current
    // item and restarts its time, and the highlight stays as it was.
    row("select a highlight past the end") << list << klm << "" << 1 << H{5} << false
                                           << "ListItemSelectHighlighted" << "" << "" << klm << "" << 1 << H{5}
                                           << true;
    // Nothing highlighted at all is an error, unlike a highlight that points outside the list, and
    // the selection time is not touched.
    row("select without a highlight") << list << klm << "" << 1 << H{} << false << "ListItemSelectHighlighted"
                                      << "" << "No highlighted item." << klm << "" << 1 << H{} << false;
}

void ListFunctionsTest::edits()
{
    QFETCH(int, type);
    QFETCH(QString, items);
    QFETCH(QString, flags);
    QFETCH(int, selected);
    QFETCH(QList<int>, highlight);
    QFETCH(bool, loop);
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(QString, message);

    Rig rig;
    const QUuid key = addList(rig, InputType(type), items, flags, selected, highlight, loop);
    // Set on the item directly, so that the last check can tell a function that stops playback
    // from one that leaves it alone.
    rig.item(key).playing = true;
    // The clock moves on only after the list is added, so listSelectedAt is still 0 and reads 5000
    // only if the function under test restarts it.
    rig.clock->set(5000);
    // The revision is read and the signal spy attached after the setup, so that they show what
    // this one call does and nothing of the preparation.
    const quint64 revision = rig.engine.stateRevision();
    QSignalSpy inputsChanged(&rig.engine, &Engine::inputsChanged);
    const FunctionResult r = rig.engine.dispatch(function, QStringLiteral("1"), value);
    // An empty message column stands for success, where the result carries the common success
    // message rather than an empty text.
    QCOMPARE(r.message, message.isEmpty() ? successMessage() : message);
    QCOMPARE(r.ok, message.isEmpty());
    // A failure changes nothing and says nothing.
    QCOMPARE(inputsChanged.size(), r.ok ? 1 : 0);
    if (!r.ok)
        QCOMPARE(rig.engine.stateRevision(), revision);

    const InputItem& after = rig.item(key);
    // QTEST compares the value with the column of the given name in the current row.
    QTEST(after.listItems.join(QLatin1Char(',')), "itemsAfter");
    QTEST(flagText(after.listEnabled), "flagsAfter");
    QTEST(after.listSelected, "selectedAfter");
    QTEST(after.listHighlighted, "highlightAfter");
    QFETCH(bool, reselected);
    // 5000 is the time set above, and 0 the value the fresh input had before the call.
    QCOMPARE(after.listSelectedAt, reselected ? 5000 : 0);
    QCOMPARE(after.playing, function != QLatin1String("ListRemoveAll"));
}

void ListFunctionsTest::findingTheInput()
{
    Rig rig;
    // Input numbers follow the order of adding: Colour is 1, the photos 2, the two video lists 3
    // and 4, and the image sequence added near the end 5. The calls and messages below use these
    // numbers.
    const QUuid colour = rig.add(QStringLiteral("Colour"), InputType::Colour);
    const QUuid photos = addList(rig, InputType::Photos, QStringLiteral("P,Q"));
    rig.state().preview = photos;

    // Without a video list an empty Input means the preview input.
    QVERIFY(rig.engine.dispatch(QStringLiteral("NextPicture")).ok);
    QCOMPARE(rig.item(photos).listSelected, 1);

    // With one, an empty Input means the first video list, even for pictures.
    const QUuid first = addList(rig, InputType::VideoList, QStringLiteral("A,B,C"));
    // A second video list, so that taking the first one can be told from taking just some list.
    const QUuid second = addList(rig, InputType::VideoList, QStringLiteral("D,E"));
    QVERIFY(rig.engine.dispatch(QStringLiteral("PreviousPicture")).ok);
    QCOMPARE(rig.item(first).listSelected, 0);
    QVERIFY(rig.engine.dispatch(QStringLiteral("NextPicture")).ok);
    QCOMPARE(rig.item(first).listSelected, 1);
    // The photos are still the preview input but keep the index 1 from the first call, because the
    // video list has taken over the empty Input.
    QCOMPARE(rig.item(photos).listSelected, 1);
    QCOMPARE(rig.item(second).listSelected, 0);
    // A named input by number, key or title.
    QVERIFY(rig.engine.dispatch(QStringLiteral("NextItem"), QStringLiteral("4")).ok);
    QCOMPARE(rig.item(second).listSelected, 1);
    QVERIFY(rig.engine.dispatch(QStringLiteral("NextItem"), photos.toString()).ok);
    // The photos were on the second of two pictures, so this step wraps to the first.
    QCOMPARE(rig.item(photos).listSelected, 0);

    // Input 1 is the Colour input. It is found, but it holds no list, which gives another message
    // than an input that does not exist.
    FunctionResult r = rig.engine.dispatch(QStringLiteral("NextItem"), QStringLiteral("1"));
    QCOMPARE(r.message, QStringLiteral("Input 1 is not a List, Photos or PowerPoint input."));
    r = rig.engine.dispatch(QStringLiteral("ListRemoveAll"), QStringLiteral("9"));
    QCOMPARE(r.message, QStringLiteral("Input not found: 9"));
    // The Input -1 means the input in Output. Nothing was put on programme in this Rig, so the
    // lookup ends there and does not fall back to a video list.
    r = rig.engine.dispatch(QStringLiteral("ListShuffle"), QStringLiteral("-1"));
    QCOMPARE(r.message, QStringLiteral("No input in Output."));
    Q_UNUSED(colour);

    // An image sequence is not a list input here.
    const QUuid sequence = addList(rig, InputType::ImageSequence, QStringLiteral("s1,s2"));
    // The input is named by its key here, yet the message gives its number.
    r = rig.engine.dispatch(QStringLiteral("NextItem"), sequence.toString());
    QCOMPARE(r.message, QStringLiteral("Input 5 is not a List, Photos or PowerPoint input."));

    // Without a video list and without a preview input.
    Rig bare;
    // The photos are the only input and still are not taken: with an empty Input a photo input is
    // reached only through the preview.
    addList(bare, InputType::Photos, QStringLiteral("P"));
    QCOMPARE(bare.engine.dispatch(QStringLiteral("ListPlayOut")).message, QStringLiteral("No input in Preview."));
}

void ListFunctionsTest::selectIndexLooksAtItsInputFirst()
{
    Rig rig;
    // The list is input 1 and the title input 2, and no preview input is set at first.
    const QUuid list = addList(rig, InputType::VideoList, QStringLiteral("A,B,C"));
    const QUuid title = rig.add(QStringLiteral("Lower third"), InputType::Title);
    // An empty Input is the preview input here, even beside a video list.
    QCOMPARE(rig.engine.dispatch(QStringLiteral("SelectIndex"), QString(), QStringLiteral("2")).message,
             QStringLiteral("No input in Preview."));
    // The Value 1 would be a valid item number in the list next to it, but the named title is
    // looked at first and refuses for want of pages.
    QCOMPARE(rig.engine.dispatch(QStringLiteral("SelectIndex"), QStringLiteral("2"), QStringLiteral("1")).message,
             QStringLiteral("This title has no pages."));
    // With the title in preview an empty Input fails in the same way, so a title there keeps the
    // call from reaching the video list.
    rig.state().preview = title;
    QCOMPARE(rig.engine.dispatch(QStringLiteral("SelectIndex"), QString(), QStringLiteral("2")).message,
             QStringLiteral("This title has no pages."));
    // Once the preview input passes, the list rule finds the first video list.
    const QUuid colour = rig.add(QStringLiteral("Colour"), InputType::Colour);
    // The colour input is no title and lets the call through. Item number 3 then selects index 2
    // in the list, not anything on the colour input.
    rig.state().preview = colour;
    QVERIFY(rig.engine.dispatch(QStringLiteral("SelectIndex"), QString(), QStringLiteral("3")).ok);
    QCOMPARE(rig.item(list).listSelected, 2);
}

void ListFunctionsTest::listSwitches_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("autoNext");
    QTest::addColumn<bool>("autoFirst");
    QTest::addColumn<bool>("disableThumbnails");
    QTest::addColumn<QString>("message");
    const QString usage = QStringLiteral("Value must be \"AutoNext|AutoFirst|DisableThumbnails,True|False\".");
    // The list starts with AutoNext off, AutoFirst on, thumbnails on.
    QTest::newRow("autonext,true") << "autonext,true" << true << true << false << "";
    // A second part other than true, in whatever case, is no error: the call succeeds and the
    // switch ends up off.
    QTest::newRow("AutoNext,yes") << "AutoNext,yes" << false << true << false << "";
    QTest::newRow("AutoNext alone") << "AutoNext" << false << true << false << "";
    // Spaces around the parts and the case of the letters do not matter, and a third part is
    // ignored. AutoFirst starts on, so this row shows a switch really going off.
    QTest::newRow("autofirst , FALSE") << " autofirst , FALSE ,x" << false << false << false << "";
    QTest::newRow("DisableThumbnails,True") << "DisableThumbnails,True" << false << true << true << "";
    // The input does have a loop setting, but this function does not reach it. The name is
    // refused, and listSwitches() checks that loop stayed off.
    QTest::newRow("Loop,True") << "Loop,True" << false << true << false << usage;
}

void ListFunctionsTest::listSwitches()
{
    QFETCH(QString, value);
    QFETCH(QString, message);
    Rig rig;
    const QUuid key = addList(rig, InputType::VideoList, QStringLiteral("A"));
    // The starting values are set here because the expected columns build on them: a row names one
    // switch, and the other two must come out as they went in.
    rig.item(key).autoNext = false;
    rig.item(key).autoFirst = true;
    const FunctionResult r = rig.engine.dispatch(QStringLiteral("SetListProperty"), QString(), value);
    QCOMPARE(r.ok, message.isEmpty());
    if (!r.ok)
        QCOMPARE(r.message, message);
    // The three switches are compared in every row, so a name that changes the wrong one is
    // noticed.
    QTEST(rig.item(key).autoNext, "autoNext");
    QTEST(rig.item(key).autoFirst, "autoFirst");
    QTEST(rig.item(key).disableThumbnails, "disableThumbnails");
    QVERIFY(!rig.item(key).loop);
}

void ListFunctionsTest::pictureSettings_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");  // empty: success
    // The messages appear here in full because the range in them is part of what is checked: the
    // rows use the last value inside it and the first one outside.
    const QString seconds = QStringLiteral("Value must be seconds 0-3600 (0 = next on demand only).");
    const QString ms = QStringLiteral("Value must be milliseconds 0-60000.");
    QTest::newRow("3600 seconds") << "SetPictureTransition" << "3600" << "";
    QTest::newRow("0 seconds") << "SetPictureTransition" << " 0 " << "";
    QTest::newRow("3601 seconds") << "SetPictureTransition" << "3601" << seconds;
    QTest::newRow("-1 seconds") << "SetPictureTransition" << "-1" << seconds;
    // An empty Value is refused and not read as 0, which would have been a valid setting.
    QTest::newRow("no seconds") << "SetPictureTransition" << "" << seconds;
    QTest::newRow("1.5 seconds") << "SetPictureTransition" << "1.5" << seconds;
    // Effect names are accepted with spaces around them and in any case. pictureSettings() expects
    // the proper spelling to be stored, CrossZoom and Cut.
    QTest::newRow("crosszoom") << "SetPictureEffect" << " crosszoom " << "";
    QTest::newRow("cut") << "SetPictureEffect" << "CUT" << "";
    QTest::newRow("Stinger1") << "SetPictureEffect" << "Stinger1" << "Unknown picture effect: Stinger1";
    // The message repeats the Value as it was given, with its leading space, hence the two spaces
    // after the colon.
    QTest::newRow("stinger3") << "SetPictureEffect" << " stinger3" << "Unknown picture effect:  stinger3";
    QTest::newRow("Dissolve") << "SetPictureEffect" << "Dissolve" << "Unknown picture effect: Dissolve";
    QTest::newRow("60000 ms") << "SetPictureEffectDuration" << "60000" << "";
    QTest::newRow("60001 ms") << "SetPictureEffectDuration" << "60001" << ms;
    QTest::newRow("a word of ms") << "SetPictureEffectDuration" << "long" << ms;
}

void ListFunctionsTest::pictureSettings()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(QString, message);
    Rig rig;
    const QUuid key = addList(rig, InputType::Photos, QStringLiteral("P,Q"));
    // Set after the input was added, so listSelectedAt can only read 777 if the call restarts the
    // slide's time.
    rig.clock->set(777);
    // A bad Value wins over an Input that names nothing.
    if (!message.isEmpty())
        QCOMPARE(rig.engine.dispatch(function, QStringLiteral("no such input"), value).message, message);
    const FunctionResult r = rig.engine.dispatch(function, QStringLiteral("1"), value);
    QCOMPARE(r.ok, message.isEmpty());
    const InputItem& item = rig.item(key);
    if (!r.ok) {
        QCOMPARE(r.message, message);
        // These are the values a new input starts with. A refused call must leave the three of
        // them alone, not only the one it was meant to set.
        QCOMPARE(item.slideSeconds, 2);
        QCOMPARE(item.slideEffect, QStringLiteral("Fade"));
        QCOMPARE(item.slideEffectMs, 500);
        return;
    }
    // With a good Value the same unknown Input is now what fails. Together with the check above
    // this fixes the order: Value first, Input second.
    QCOMPARE(rig.engine.dispatch(function, QStringLiteral("no such input"), value).message,
             QStringLiteral("Input not found: no such input"));
    if (function == QLatin1String("SetPictureTransition")) {
        // The Value may have spaces around it, so it is trimmed before the comparison: " 0 " must
        // be stored as 0.
        QCOMPARE(item.slideSeconds, value.trimmed().toInt());
        QCOMPARE(item.listSelectedAt, 777);  // the running slide's timer restarts
    } else if (function == QLatin1String("SetPictureEffect")) {
        // Two rows succeed with an effect, and the search for zoom tells them apart: " crosszoom "
        // contains it, CUT does not.
        QCOMPARE(item.slideEffect, value.contains(QLatin1String("zoom")) ? QStringLiteral("CrossZoom") : QStringLiteral("Cut"));
    } else {
        // The only duration that is accepted in the rows is 60000, so the number can stand here
        // directly.
        QCOMPARE(item.slideEffectMs, 60000);
    }
}

void ListFunctionsTest::shuffleKeepsTheCurrentFileAndOneFlagPerItem()
{
    Rig rig;
    // Sixty items make it practically impossible that a shuffle returns the old order by chance,
    // which the check for a changed order relies on.
    QStringList items;
    for (int i = 0; i < 60; ++i)
        items.append(QStringLiteral("f%1").arg(i));
    // f10 now stands at index 10 and at index 45, and f45 is gone.
    items[45] = QStringLiteral("f10");  // the current file twice
    QList<bool> flags;
    // Every third item is off, from f0 on. Both copies of f10 are on: 10 is not divisible by 3,
    // and index 45 has no flag.
    for (int i = 0; i < 40; ++i)  // the last twenty have no flag: on
        flags.append(i % 3 != 0);
    // Index 10 is current and index 4 highlighted; the first must follow its file, the second must
    // be gone after the shuffle.
    const QUuid key = addList(rig, InputType::VideoList, items.join(QLatin1Char(',')), flagText(flags), 10, {4});
    rig.item(key).playing = true;

    // Pairs of file and flag, compared without regard to their order. The multi hash keeps both
    // entries of f10, where a plain hash would hold one and miss a lost copy.
    QMultiHash<QString, bool> before;
    for (qsizetype i = 0; i < items.size(); ++i)
        before.insert(items.at(i), i >= flags.size() || flags.at(i));
    QVERIFY(rig.engine.dispatch(QStringLiteral("ListShuffle")).ok);
    const InputItem& after = rig.item(key);
    QCOMPARE(after.listItems.size(), 60);
    // The forty flags have grown to one per item, the missing ones filled in as on, as the pairs
    // compared below demand.
    QCOMPARE(after.listEnabled.size(), 60);
    QVERIFY(after.listItems != items);
    QMultiHash<QString, bool> pairs;
    for (qsizetype i = 0; i < after.listItems.size(); ++i)
        pairs.insert(after.listItems.at(i), after.listEnabled.at(i));
    QCOMPARE(pairs, before);
    // The current file is looked for by its name, and the first match counts. The copy that stood
    // at index 45 may therefore be the one selected.
    QCOMPARE(after.listSelected, after.listItems.indexOf(QStringLiteral("f10")));
    QVERIFY(after.listHighlighted.isEmpty());
    QVERIFY(after.playing);

    // Fewer than two items keep their order; a current index outside the list gives 0.
    const QUuid single = addList(rig, InputType::Photos, QStringLiteral("only"), QString(), 3);
    QVERIFY(rig.engine.dispatch(QStringLiteral("ListShuffle"), single.toString()).ok);
    QCOMPARE(rig.item(single).listItems, QStringList{QStringLiteral("only")});
    QCOMPARE(rig.item(single).listEnabled, QList<bool>{true});
    QCOMPARE(rig.item(single).listSelected, 0);
}

void ListFunctionsTest::exportWritesAnM3u_data()
{
    QTest::addColumn<QString>("name");     // inside the temporary folder
    QTest::addColumn<QString>("written");  // empty: nothing written
    QTest::addColumn<QString>("items");
    QTest::newRow("no suffix") << "list" << "list.m3u" << "/m/a.mp4,/m/b c.mov,/m/d.mp4";
    // A suffix that is not a playlist's is kept as part of the name and .m3u is added after it.
    QTest::newRow("another kind") << "x.txt" << "x.txt.m3u" << "/m/a.mp4";
    // The suffix is recognised in any case, and the name is written just as it was given.
    QTest::newRow("m3u8 as named") << "show.M3U8" << "show.M3U8" << "/m/a.mp4";
    QTest::newRow("m3u as named") << " show.m3u " << "show.m3u" << "/m/a.mp4";
    // An empty list is no error for the export: a file with only the header line comes out.
    QTest::newRow("an empty list") << "empty" << "empty.m3u" << "";
}

void ListFunctionsTest::exportWritesAnM3u()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    QFETCH(QString, items);
    QTemporaryDir dir;
    Rig rig;
    // The second item is switched off and also the current one. The expected text still holds each
    // item, since the export looks at neither flags nor selection.
    const QUuid key = addList(rig, InputType::VideoList, items, QStringLiteral("101"), 1);
    // The spaces of a padded name have to stand around the whole path. Left inside filePath() they
    // would come after the folder and become part of the file name.
    const QString value = name.startsWith(QLatin1Char(' ')) ? QLatin1Char(' ') + dir.filePath(name.trimmed()) + QLatin1Char(' ')
                                                            : dir.filePath(name);
    QVERIFY(rig.engine.dispatch(QStringLiteral("ListExport"), QString(), value).ok);
    QFile file(dir.filePath(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // One header line, then one line per item in UTF-8, with the separators of the platform and a
    // line feed after the last one too.
    QByteArray expected("#EXTM3U\n");
    for (const QString& item : itemList(items))
        expected += QDir::toNativeSeparators(item).toUtf8() + '\n';
    QCOMPARE(file.readAll(), expected);
    // Nothing else was written, and the list did not change.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(rig.item(key).listItems, itemList(items));
    QCOMPARE(flagText(rig.item(key).listEnabled), QStringLiteral("101"));
}

void ListFunctionsTest::exportReadsBackThroughListAdd()
{
    QTemporaryDir dir;
    QStringList files;
    for (const char* name : {"one.mp4", "two.png", "three.mov"}) {
        // The files have to exist, though they may be empty: ListAdd leaves out the entries of a
        // playlist that it does not find.
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        files.append(QFileInfo(file).absoluteFilePath());
    }
    Rig rig;
    const QUuid source = addList(rig, InputType::VideoList, files.join(QLatin1Char(',')), QStringLiteral("010"));
    // The empty Input means the first video list, which is the source, and the missing suffix is
    // added, so the file read below is out.m3u.
    QVERIFY(rig.engine.dispatch(QStringLiteral("ListExport"), QString(), dir.filePath(QStringLiteral("out"))).ok);
    const QUuid empty = addList(rig, InputType::VideoList, QString());
    QVERIFY(rig.engine.dispatch(QStringLiteral("ListAdd"), empty.toString(), dir.filePath(QStringLiteral("out.m3u"))).ok);
    QCOMPARE(rig.item(empty).listItems, rig.item(source).listItems);
    // An M3U carries no flags. The source had 010, and the items read back arrive switched on.
    QCOMPARE(flagText(rig.item(empty).listEnabled), QStringLiteral("111"));

    // What cannot be written is refused with the name as it would be written.
    QCOMPARE(rig.engine.dispatch(QStringLiteral("ListExport"), QString(), QStringLiteral("  ")).message,
             QStringLiteral("Value (M3U file) is required."));
    // The export does not create folders, and the message names the file with the suffix it would
    // have had.
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/list"));
    QCOMPARE(rig.engine.dispatch(QStringLiteral("ListExport"), QString(), missing).message,
             QStringLiteral("Cannot write %1.m3u").arg(missing));
    // A line break in the name is refused as a whole. The check after it makes sure that no file
    // was written under the part before the break.
    const QString control = dir.filePath(QStringLiteral("bad\nname"));
    QCOMPARE(rig.engine.dispatch(QStringLiteral("ListExport"), QString(), control).message,
             QStringLiteral("Cannot write %1.m3u").arg(control));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("bad"))));

    // A caller on the network without the password names a file, never a
    // path.
    FunctionCall network;
    network.function = QStringLiteral("ListExport");
    network.input = source.toString();
    network.untrustedPeer = true;
    // A full path, a step up into the parent folder and the parent folder alone are turned down
    // with the same message, although the operator may export to a full path.
    for (const QString& path : {dir.filePath(QStringLiteral("net")), QStringLiteral("../net"), QStringLiteral("..")}) {
        network.value = path;
        QCOMPARE(rig.engine.dispatch(network).message, localFilesMessage());
    }
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("net.m3u"))));
}

// A caller on the network without the password exports to a new file in
// the documents folder, or over one it exported itself in this run; never
// over the operator's. The operator's export replaces as before.
void ListFunctionsTest::networkExportsReplaceNoFile()
{
    // This is the documents folder of whoever runs the tests, not a temporary one. The file names
    // below therefore carry a new UUID, so that they do not meet a file that is already there.
    const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QVERIFY(documents.mkpath(QStringLiteral(".")));
    const QString stem = QStringLiteral("zevo-test-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    const QString party = documents.filePath(stem + QStringLiteral("-party.m3u"));
    const QString mine = documents.filePath(stem + QStringLiteral("-mine.m3u"));
    // A failing QVERIFY returns from the function at once. The guard removes both files then too,
    // so nothing stays behind in the documents folder.
    const auto cleanUp = qScopeGuard([&] {
        QFile::remove(party);
        QFile::remove(mine);
    });
    // Gives an empty array if the file cannot be opened, so a missing file shows up as a
    // difference in the comparisons below.
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    {
        // Written directly and not through the engine, so that to the engine it is a file the
        // network caller did not export.
        QFile file(party);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#EXTM3U\n/the/operator's/list.mp4\n");
    }
    const QByteArray before = bytesOf(party);

    QTemporaryDir dir;
    // The clip must exist, because it is added again through ListAdd further down, which refuses a
    // missing file.
    QFile clip(dir.filePath(QStringLiteral("one.mp4")));
    QVERIFY(clip.open(QIODevice::WriteOnly));
    Rig rig;
    const QUuid source = addList(rig, InputType::VideoList, QFileInfo(clip).absoluteFilePath());
    FunctionCall network;
    network.function = QStringLiteral("ListExport");
    network.input = source.toString();
    network.untrustedPeer = true;
    network.peer = QStringLiteral("10.0.0.2");
    // A bare name without folder or suffix: it leads to the documents folder and gets .m3u, which
    // is exactly the file made above.
    network.value = stem + QStringLiteral("-party");
    FunctionResult r = rig.engine.dispatch(network);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("Cannot write %1.m3u (the file exists, and a caller on the network replaces "
                                       "only files it wrote itself)")
                            .arg(network.value));
    QCOMPARE(bytesOf(party), before);

    // The first export creates the file. The list then grows to two items, and the second export
    // may write over it because this caller made it.
    network.value = stem + QStringLiteral("-mine");
    QVERIFY(rig.engine.dispatch(network).ok);
    QVERIFY(rig.engine.dispatch(QStringLiteral("ListAdd"), source.toString(), QFileInfo(clip).absoluteFilePath()).ok);
    QVERIFY(rig.engine.dispatch(network).ok);
    // Two lines show that the file was replaced by the longer list: an unchanged file would have
    // one, and one written on at its end three.
    QCOMPARE(bytesOf(mine).count("one.mp4"), 2);

    // Without the network mark the same function takes a full path and writes over the file. Both
    // files now hold the same list of two, so their bytes agree.
    QVERIFY(rig.engine.dispatch(QStringLiteral("ListExport"), source.toString(), party).ok);
    QCOMPARE(bytesOf(party), bytesOf(mine));
}

void ListFunctionsTest::listAddOfAPlaylist()
{
    QTemporaryDir dir;
    QFile clip(dir.filePath(QStringLiteral("clip.mp4")));
    QVERIFY(clip.open(QIODevice::WriteOnly));
    clip.close();
    QFile playlist(dir.filePath(QStringLiteral("set.m3u")));
    QVERIFY(playlist.open(QIODevice::WriteOnly));
    // One entry that exists, named relative to the folder of the playlist, and one that does not.
    playlist.write("#EXTM3U\nclip.mp4\nmissing.mp4\n");
    playlist.close();

    Rig rig;
    const QUuid list = addList(rig, InputType::VideoList, QStringLiteral("A"), QString(), 0, {0});
    const QUuid photos = addList(rig, InputType::Photos, QStringLiteral("P"));
    QVERIFY(rig.engine.dispatch(QStringLiteral("ListAdd"), list.toString(), playlist.fileName()).ok);
    // The entry is appended as an absolute path and the missing one is left out without making the
    // call fail. The highlight stays too, unlike after a move or a shuffle.
    QCOMPARE(rig.item(list).listItems, QStringList({QStringLiteral("A"), QFileInfo(clip).absoluteFilePath()}));
    QCOMPARE(rig.item(list).listHighlighted, QList<int>{0});
    // A photo input does not open the playlist: the M3U file itself becomes its item.
    QVERIFY(rig.engine.dispatch(QStringLiteral("ListAdd"), photos.toString(), playlist.fileName()).ok);
    QCOMPARE(rig.item(photos).listItems.last(), QFileInfo(playlist).absoluteFilePath());
    // A missing file named directly is an error, whereas the same inside a playlist is only left
    // out.
    QCOMPARE(rig.engine.dispatch(QStringLiteral("ListAdd"), photos.toString(), dir.filePath(QStringLiteral("gone.jpg"))).message,
             QStringLiteral("File not found: %1").arg(dir.filePath(QStringLiteral("gone.jpg"))));
}

// A caller on the network without the password adds no file of the
// program's own, by its path or through a playlist; the operator does.
void ListFunctionsTest::listAddOfProgramFilesFromTheNetwork()
{
    QTemporaryDir dir;
    // Set before the cache location is asked for, so that the folder for the planted file lies
    // inside the temporary one. The check on the path stops the test before it writes into the
    // real cache, should the variable have no effect.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("cache"))));
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/title-pictures");
    QVERIFY(downloads.startsWith(dir.path()));
    QVERIFY(QDir().mkpath(downloads));
    const QString planted = downloads + QStringLiteral("/0a1b.png");
    const QString clip = dir.filePath(QStringLiteral("clip.mp4"));
    const QString playlist = dir.filePath(QStringLiteral("set.m3u"));
    for (const QString& path : {planted, playlist}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Only the playlist gets content: the user's clip by its relative name, then the program's
        // own file by its full path. The planted picture stays empty.
        if (path == playlist)
            file.write((QStringLiteral("clip.mp4\n") + planted + u'\n').toUtf8());
    }
    // The user's clip is a real one: such a caller adds only media to a
    // video list (tests of sources/).
    QString error;
    QVERIFY2(test::makeMedia(clip, {QStringLiteral("color=c=red:s=64x36:r=25:d=0.2"), {}}, &error), qPrintable(error));
    // The check that tells whether a file is media is put in for this test only and taken out
    // again on its last line.
    installHeldMediaCheck(media::isHeldMedia);

    Rig rig;
    const QUuid list = addList(rig, InputType::VideoList, QString());
    const QUuid photos = addList(rig, InputType::Photos, QString());
    FunctionCall call;
    call.function = QStringLiteral("ListAdd");
    call.untrustedPeer = true;
    // Once the program's file is named directly, once through the playlist. The playlist is
    // refused as a whole, so the clip in it is not added either, and the message names the
    // playlist as not found rather than the entry that caused it.
    for (const auto& [input, path] : {std::pair{photos, planted}, std::pair{list, playlist}}) {
        call.input = input.toString();
        call.value = path;
        QCOMPARE(rig.engine.dispatch(call).message, QStringLiteral("File not found: %1").arg(path));
        QVERIFY(rig.item(input).listItems.isEmpty());
    }
    // The same caller may add the clip by its path, so the refusal above came from the program's
    // file and not from the clip.
    call.input = list.toString();
    call.value = clip;
    QVERIFY(rig.engine.dispatch(call).ok);
    QCOMPARE(rig.item(list).listItems, QStringList{clip});

    // A plain dispatch acts for the operator, who may add the same file that was refused before.
    QVERIFY(rig.engine.dispatch(QStringLiteral("ListAdd"), photos.toString(), planted).ok);
    QCOMPARE(rig.item(photos).listItems, QStringList{planted});
    installHeldMediaCheck(nullptr);
}

void ListFunctionsTest::playOut()
{
    Rig rig;
    const QUuid other = rig.add(QStringLiteral("Camera"), InputType::Colour);
    const QUuid list = addList(rig, InputType::VideoList, QStringLiteral("A,B,C"), QString(), 0, {2});
    rig.state().program = other;
    // Looks the item up anew on each use, so no reference is kept across a dispatch.
    auto item = [&]() -> InputItem& { return rig.item(list); };
    // Left as if an earlier run had finished partway, so the checks can see that play-out clears
    // completed and sets the position back to 0.
    item().completed = true;
    item().position = 4000;
    item().duration = 9000;
    rig.clock->set(300);
    QSignalSpy seeks(&rig.engine, &Engine::mediaSeekRequested);

    // Not on air: the highlighted item plays from its start on programme.
    QVERIFY(rig.engine.dispatch(QStringLiteral("ListPlayOut")).ok);
    QCOMPARE(rig.state().program, list);
    QCOMPARE(item().listSelected, 2);
    QCOMPARE(item().listSelectedAt, 300);
    QVERIFY(item().playing);
    QVERIFY(!item().completed);
    QCOMPARE(item().position, 0);
    // One request to seek goes out, carrying the key of the input and the position 0. Setting the
    // position in the state is not the only thing play-out does.
    QCOMPARE(seeks.size(), 1);
    QCOMPARE(seeks.first().at(0).toUuid(), list);
    QCOMPARE(seeks.first().at(1).toLongLong(), 0);

    // On air: only the current item starts again.
    item().listHighlighted.clear();
    item().position = 2500;
    rig.clock->set(900);
    QVERIFY(rig.engine.dispatch(QStringLiteral("ListPlayOut"), list.toString()).ok);
    QCOMPARE(rig.state().program, list);
    QCOMPARE(item().listSelected, 2);
    // The clock reads 900, but the time of the selection stays at 300: starting the current item
    // again is not a new selection.
    QCOMPARE(item().listSelectedAt, 300);
    QCOMPARE(item().position, 0);
    QCOMPARE(seeks.size(), 2);

    // A photo input shown by an overlay channel is on air too.
    const QUuid photos = addList(rig, InputType::Photos, QStringLiteral("P,Q"));
    // The key alone is not enough to describe a channel that is showing something, so its state is
    // set to On as well.
    rig.state().overlays[0].key = photos;
    rig.state().overlays[0].state = OverlayChannel::On;
    QVERIFY(rig.engine.dispatch(QStringLiteral("ListPlayOut"), photos.toString()).ok);
    // Since the overlay counts as on air, the photos start playing where they are and do not take
    // the programme from the list.
    QCOMPARE(rig.state().program, list);
    QVERIFY(rig.item(photos).playing);
}

// The tests need no window, so the main function runs them without a GUI application. The class
// with Q_OBJECT is declared in a source file, which is why its moc output is included after it.
QTEST_GUILESS_MAIN(ListFunctionsTest)
#include "tst_listfunctions.moc"
