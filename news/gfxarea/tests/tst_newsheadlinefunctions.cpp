// The headline functions and their frame on a manual clock: finding the bar,
// routing the operator's edits of an on-air bar into a staged copy (and the
// APIs' edits past it), the staged copy following live stepping, stepping,
// list edits, switches and placement with their answers; the staged bars in
// the preview scene and their regions, the staged picture's owner; the
// claims of news bars and quote cards; the input JSON in the preset element.
#include "engine/preset/presetdata.h"
#include "engine/preset/presetsection.h"
#include "engine/scene.h"
#include "engine/tests/enginefixture.h"
#include "news/bars/newsbarjson.h"
#include "news/core/newsarea.h"
#include "news/core/newssettings.h"
#include "news/gfxarea/newsbarframe.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/gfxarea/newsgfxinputs.h"
#include "news/gfxarea/tests/newsgfxareas.h"

#include <QImage>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using namespace tolv;

namespace {

using test::headline;

// The base rig is complete before the members here are set, so both inputs can be added in the
// member initialisers. Each Desk owns an engine and a manual clock, so two of them can stand side
// by side in one test.
struct Desk : test::Rig {
    // Declaration order matters: the bar is added first and becomes input 1, which call()
    // addresses by default, and the colour becomes input 2. A later News Bar is therefore input 3.
    QUuid bar = add(QStringLiteral("Bar"), InputType::NewsBar);
    QUuid other = add(QStringLiteral("Other"), InputType::Colour);

    // Ids follow the list order, h1, h2, h3. The staged copy finds its headline by id, so tests
    // that reorder a staged list reuse these ids.
    explicit Desk(const QStringList& headlines = {QStringLiteral("하나"), QStringLiteral("둘"), QStringLiteral("셋")})
    {
        for (int i = 0; i < headlines.size(); ++i)
            live().items.append(headline(QStringLiteral("h%1").arg(i + 1), headlines.at(i)));
        // Programme and preview both start on the colour, so the bar is off air until onAir().
        // Without this the routing of operator edits could not be tested from a known state.
        state().program = other;
        state().preview = other;
    }

    news::NewsGfxArea& gfx() { return *news::newsGfxAreaOf(engine); }
    // Writing through this reference goes past the dispatcher: no time is stamped and no revision
    // rises. Tests use it to set a starting state and functions to change it.
    news::NewsBarSettings& live() { return item(bar).newsBar; }
    // Null while the bar has no staged copy, so the result serves both as the question and as the
    // access. It is asked for again after each call, because an edit can create or remove the
    // copy.
    const news::NewsBarSettings* staged() { return gfx().newsBarStaged(bar); }
    // Only the programme changes; the preview stays on the colour, so the bar is not also part of
    // the preview picture.
    void onAir() { state().program = bar; }

    // The default origin is External, whose edits go to the live bar even on air; a test of
    // staging has to pass Operator. An empty input makes the function look for a bar itself, and
    // selectedIndex counts from 0 where value counts headlines from 1.
    FunctionResult call(const QString& function, const QString& value = QString(), Origin origin = Origin::External,
                        const QString& input = QStringLiteral("1"), const QString& selectedIndex = QString())
    {
        FunctionCall c;
        c.function = function;
        c.input = input;
        c.value = value;
        c.origin = origin;
        c.selectedIndex = selectedIndex;
        return engine.dispatch(c);
    }
    // Reads one attribute out of the state text as it stands, without decoding entities. The blank
    // before the name keeps it from matching the tail of a longer attribute name. The fallback
    // cannot be mistaken for a value, since well-formed XML has no bare "<" inside an attribute.
    QString attribute(const QString& name)
    {
        QString out;
        news::newsAreaOf(engine)->writeState(StatePlace::InputChildren, engine.input(bar), out);
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral(" %1=\"([^\"]*)\"").arg(name)).match(out);
        return match.hasMatch() ? match.captured(1) : QStringLiteral("<absent>");
    }
};

// Reduces a bar to its headline texts in list order, so that a whole list can be compared in one
// check whatever the ids are.
QStringList texts(const news::NewsBarSettings& bar)
{
    QStringList out;
    for (const news::HeadlineItem& item : bar.items)
        out.append(item.text);
    return out;
}

} // namespace

// Qt Test runs each private slot, taking the rows of a slot from its namesake ending in _data.
// Every test builds its own Desk or Rig, so nothing carries over from one row or slot to the next
// and the order of the slots does not matter.
class NewsHeadlineFunctionsTest : public QObject {
    Q_OBJECT

private slots:
    void routing_data();
    void routing();
    void anEditThatUndoesTheStagedDifferenceRemovesIt();
    void aFailingRoutedEditStoresNothing();
    void theStagedCopyFollowsLiveStepping();
    void stepping_data();
    void stepping();
    void aStepToTheShownHeadlineChangesNothing();
    void listEdits_data();
    void listEdits();
    void removeKeepsTheRightHeadline_data();
    void removeKeepsTheRightHeadline();
    void quoteHeadlinesAndTheStateDocument();
    void switchesStampOnlyWhatChanged();
    void placement_data();
    void placement();
    void findingTheBar_data();
    void findingTheBar();
    void toggleValues_data();
    void toggleValues();
    void thePreviewShowsTheStagedBar_data();
    void thePreviewShowsTheStagedBar();
    void stagedRegionsLetADraftClaim();
    void stagedKeysAndTheirOwners();
    void barClaims_data();
    void barClaims();
    void quoteClaims_data();
    void quoteClaims();
    void theInputJsonRoundTrips();
    void aBadNewsObjectLeavesTheInput();
    void aSavedProductionBringsTheBarBack();
};

// --- the frame -------------------------------------------------------------------

void NewsHeadlineFunctionsTest::routing_data()
{
    QTest::addColumn<bool>("onProgramme");
    // Kept as a plain int and cast to Origin in the test. The row names tell the values apart: 0
    // for the windows, 1 for the APIs, 2 for automatic calls.
    QTest::addColumn<int>("origin");
    QTest::addColumn<bool>("stagedBefore");
    QTest::addColumn<int>("liveCount");    // headlines of the live bar afterwards
    QTest::addColumn<int>("stagedCount");  // of the staged copy; -1 = none
    // The live bar starts with three headlines, so 3 means it was left alone and 4 that it got the
    // new one. The staged copy is made from those three and then receives the edit, which gives 4.
    QTest::newRow("windows, on air: a staged copy") << true << 0 << false << 3 << 4;
    QTest::newRow("windows, on air, staged: the copy only") << true << 0 << true << 3 << 5;
    QTest::newRow("API, on air: live") << true << 1 << false << 4 << -1;
    // The copy made beforehand holds four headlines, so 5 shows that the API's edit reached it as
    // well. If it went to the live bar alone, taking the staged copy on air later would lose the
    // API's headline.
    QTest::newRow("API, on air, staged: both") << true << 1 << true << 4 << 5;
    QTest::newRow("windows, off air: live") << false << 0 << false << 4 << -1;
    QTest::newRow("automatic, on air: live") << true << 2 << false << 4 << -1;
}

void NewsHeadlineFunctionsTest::routing()
{
    QFETCH(bool, onProgramme);
    QFETCH(int, origin);
    QFETCH(bool, stagedBefore);
    QFETCH(int, liveCount);
    QFETCH(int, stagedCount);
    Desk desk;
    if (onProgramme)
        desk.onAir();
    if (stagedBefore) {
        // Starts from the live bar and differs by one headline, so it is a real staged difference.
        // Inserting it directly keeps the call under test the first one to go through the
        // dispatcher.
        news::NewsBarSettings copy = desk.live();
        copy.items.append(headline(QStringLiteral("h9"), QStringLiteral("준비")));
        desk.gfx().runtime().stagedBars.insert(desk.bar, copy);
    }
    // The state document carries the "staged" attribute, so the engine's revision has to rise even
    // when the live bar itself does not change.
    const quint64 revision = desk.engine.stateRevision();
    QVERIFY(desk.call(QStringLiteral("HeadlineAdd"), QStringLiteral("새 소식"), Origin(origin)).ok);
    QVERIFY(desk.engine.stateRevision() > revision);
    QCOMPARE(desk.live().items.size(), liveCount);
    // A missing copy is mapped to -1, because 0 would mean a staged copy without headlines.
    QCOMPARE(desk.staged() ? int(desk.staged()->items.size()) : -1, stagedCount);
    if (desk.staged())
        QCOMPARE(desk.staged()->items.last().text, QStringLiteral("새 소식"));
    // A live count of 4 is the mark of an edit that reached the live bar; in the other rows its
    // last headline is still the third one from the start.
    if (liveCount == 4)
        QCOMPARE(desk.live().items.last().text, QStringLiteral("새 소식"));
    QCOMPARE(desk.attribute(QStringLiteral("staged")), stagedCount >= 0 ? QStringLiteral("True") : QStringLiteral("False"));
}

// Two operator edits on air: the first makes a copy that differs in placement alone, the second
// brings that one field back to the live value. A copy equal to the live bar would keep "staged"
// at True with nothing to take.
void NewsHeadlineFunctionsTest::anEditThatUndoesTheStagedDifferenceRemovesIt()
{
    Desk desk;
    desk.onAir();
    QVERIFY(desk.call(QStringLiteral("HeadlinePlacement"), QStringLiteral("tag"), Origin::Operator).ok);
    QVERIFY(desk.staged());
    QCOMPARE(desk.staged()->placement, news::HeadlinePlacement::Tag);
    QCOMPARE(desk.live().placement, news::HeadlinePlacement::Bottom);
    // The stored fields are equal again: the copy goes, whatever its runtime fields say.
    QVERIFY(desk.call(QStringLiteral("HeadlinePlacement"), QStringLiteral("bottom"), Origin::Operator).ok);
    QVERIFY(!desk.staged());
    QCOMPARE(desk.attribute(QStringLiteral("staged")), QStringLiteral("False"));
}

// A refused edit on air must not leave a staged copy behind, although the edit is aimed at one.
// Headline 9 of three is refused, and the bar has to look as if the call had not happened.
void NewsHeadlineFunctionsTest::aFailingRoutedEditStoresNothing()
{
    Desk desk;
    desk.onAir();
    const news::NewsBarSettings before = desk.live();
    const FunctionResult result = desk.call(QStringLiteral("HeadlineRemove"), QStringLiteral("9"), Origin::Operator);
    QVERIFY(!result.ok);
    QCOMPARE(result.message, QStringLiteral("Value must be a headline 1-3."));
    QVERIFY(!desk.staged());
    QVERIFY(desk.live() == before);
    // Checked apart from the comparison above, because equality of the settings does not look at
    // the revision.
    QCOMPARE(desk.live().revision, before.revision);
}

// List edits by the operator are staged on air, but stepping and the switches act on the live bar
// at once. The staged copy has to follow them, or the preview would show another headline than the
// one on air.
void NewsHeadlineFunctionsTest::theStagedCopyFollowsLiveStepping()
{
    Desk desk;
    desk.onAir();
    // A staged copy in another order, with one more headline.
    news::NewsBarSettings copy = desk.live();
    copy.items = {headline(QStringLiteral("h3"), QStringLiteral("셋")), headline(QStringLiteral("h9"), QStringLiteral("준비")),
                  headline(QStringLiteral("h1"), QStringLiteral("하나")), headline(QStringLiteral("h2"), QStringLiteral("둘"))};
    // Index 2 of the staged list is h1, the headline the live bar shows at index 0. Both start on
    // the same headline at different places.
    copy.current = 2;
    desk.gfx().runtime().stagedBars.insert(desk.bar, copy);
    // Following the live bar changes what the staged copy shows, so its own revision must rise
    // too; the value is kept here for that check.
    const quint64 stagedRevision = desk.staged()->revision;

    QVERIFY(desk.call(QStringLiteral("HeadlineNext"), {}, Origin::Operator).ok); // live: h1 -> h2
    QCOMPARE(desk.live().current, 1);
    QCOMPARE(desk.staged()->current, 3); // h2 in the staged list
    QVERIFY(desk.staged()->revision > stagedRevision);
    // The number counts in the live list, where headline 3 is h3. In the staged list h3 stands at
    // index 0; reading the number as a staged position would give h1 instead.
    QVERIFY(desk.call(QStringLiteral("HeadlineSelect"), QStringLiteral("3"), Origin::Operator).ok);
    QCOMPARE(desk.staged()->current, 0); // h3
    // The two switches are copied by value, unlike the current headline, which has to be looked up
    // by its id.
    QVERIFY(desk.call(QStringLiteral("HeadlineOut"), {}, Origin::Operator).ok);
    QVERIFY(desk.call(QStringLiteral("HeadlineBreakingOn"), {}, Origin::Operator).ok);
    QVERIFY(!desk.staged()->headlineIn);
    QVERIFY(desk.staged()->breaking);
    QVERIFY(!desk.live().headlineIn);
    QVERIFY(desk.live().breaking);
    QCOMPARE(desk.staged()->items.size(), 4); // live functions leave the staged list alone

    // The live headline is not in the staged list: the live index, clamped.
    desk.gfx().runtime().stagedBars[desk.bar].items = {headline(QStringLiteral("x1"), QStringLiteral("다른"))};
    // The live bar steps from index 2 to 1, which is h2. The staged list has no h2, so index 1 is
    // taken and clamped to 0, the last place in a list of one. Without the clamp current would
    // point past the end.
    QVERIFY(desk.call(QStringLiteral("HeadlinePrevious"), {}, Origin::Operator).ok);
    QCOMPARE(desk.live().current, 1);
    QCOMPARE(desk.staged()->current, 0);
}

void NewsHeadlineFunctionsTest::stepping_data()
{
    // "from" and "to" are list indexes from 0, while "value" is the headline number from 1 that a
    // caller sends.
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("to");        // -1: the call fails
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("message");
    QTest::newRow("next") << 0 << "HeadlineNext" << "" << 1 << 1 << "";
    // The direction belongs to the function, not to the indexes: wrapping from 2 to 0 is still a
    // step forward, so it stays 1.
    QTest::newRow("next wraps") << 2 << "HeadlineNext" << "" << 0 << 1 << "";
    QTest::newRow("previous wraps") << 0 << "HeadlinePrevious" << "" << 2 << -1 << "";
    QTest::newRow("the alias") << 1 << "HeadlinePrev" << "" << 0 << -1 << "";
    // For a selection the direction is the sign of the move: from 0 to 2 gives 1, and from 2 to 0
    // in the next row gives -1. The blanks around the number show that the value is trimmed.
    QTest::newRow("select forward") << 0 << "HeadlineSelect" << " 3 " << 2 << 1 << "";
    QTest::newRow("select back") << 2 << "HeadlineSelect" << "1" << 0 << -1 << "";
    // One past the end, zero and a word share the same answer. Its upper limit is the number of
    // headlines, here 3.
    QTest::newRow("select 4") << 0 << "HeadlineSelect" << "4" << -1 << 0 << "Value must be a headline 1-3.";
    QTest::newRow("select 0") << 0 << "HeadlineSelect" << "0" << -1 << 0 << "Value must be a headline 1-3.";
    QTest::newRow("select a word") << 0 << "HeadlineSelect" << "two" << -1 << 0 << "Value must be a headline 1-3.";
}

void NewsHeadlineFunctionsTest::stepping()
{
    QFETCH(int, from);
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(int, to);
    QFETCH(int, direction);
    QFETCH(QString, message);
    Desk desk;
    // Set directly, so previousItem and the time stamps still have their starting values when the
    // step is made.
    desk.live().current = from;
    // A time of its own for the step, so that a stamp of 5000 can only come from this call.
    desk.clock->set(5000);
    const FunctionResult result = desk.call(function, value);
    // A refused selection leaves the current headline where it was; the remaining checks are about
    // a completed step.
    if (to < 0) {
        QVERIFY(!result.ok);
        QCOMPARE(result.message, message);
        QCOMPARE(desk.live().current, from);
        return;
    }
    QVERIFY(result.ok);
    QCOMPARE(result.message, QStringLiteral("Function completed successfully."));
    QCOMPARE(desk.live().current, to);
    // The headline left behind, the direction and the time are what a change between two headlines
    // needs, so a step has to store all three.
    QCOMPARE(desk.live().previousItem, from);
    QCOMPARE(desk.live().itemDirection, direction);
    QCOMPARE(desk.live().itemChangedMs, qint64(5000));
    // A step by hand restarts the time of the automatic advance. Without it the bar could step
    // again right after the operator did.
    QCOMPARE(desk.live().autoAdvanceMs, qint64(5000));
    // The state document counts headlines from 1, so index 2 is reported as 3.
    QCOMPARE(desk.attribute(QStringLiteral("headline")), QString::number(to + 1));
}

// With one headline, next wraps from 0 to 0. The call succeeds, but the previous headline, the
// time stamp and both revisions stay, so the shown headline is not changed to itself.
void NewsHeadlineFunctionsTest::aStepToTheShownHeadlineChangesNothing()
{
    Desk desk(QStringList{QStringLiteral("하나")});
    const news::NewsBarSettings before = desk.live();
    const quint64 state = desk.engine.stateRevision();
    QVERIFY(desk.call(QStringLiteral("HeadlineNext")).ok);
    QVERIFY(desk.call(QStringLiteral("HeadlineSelect"), QStringLiteral("1")).ok);
    QCOMPARE(desk.live().previousItem, before.previousItem);
    QCOMPARE(desk.live().itemChangedMs, before.itemChangedMs);
    QCOMPARE(desk.live().revision, before.revision);
    QCOMPARE(desk.engine.stateRevision(), state);

    // Without headlines the two functions answer differently: next reports the empty list, while a
    // selection reports its range, which reads 1-0 because the count is 0.
    Desk empty(QStringList{});
    const FunctionResult next = empty.call(QStringLiteral("HeadlineNext"));
    QVERIFY(!next.ok);
    QCOMPARE(next.message, QStringLiteral("The news bar has no headlines."));
    QCOMPARE(empty.call(QStringLiteral("HeadlineSelect"), QStringLiteral("1")).message,
             QStringLiteral("Value must be a headline 1-0."));
}

void NewsHeadlineFunctionsTest::listEdits_data()
{
    QTest::addColumn<QString>("function");
    // Counts from 0, unlike the numbers that HeadlineSelect and HeadlineRemove take. Empty means
    // the current headline.
    QTest::addColumn<QString>("selectedIndex");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("texts");  // afterwards; empty with a message: unchanged
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("message");    // empty: success
    const QStringList three{QStringLiteral("하나"), QStringLiteral("둘"), QStringLiteral("셋")};
    // The text is stored as sent, with its outer blanks. The current headline is index 1, so the
    // second one changes.
    QTest::newRow("set text of the current") << "HeadlineSetText" << "" << " 새 제목 "
                                             << QStringList{"하나", " 새 제목 ", "셋"} << 1 << "";
    // An empty text is accepted here, since the headline exists already; HeadlineAdd below refuses
    // a value of blanks.
    QTest::newRow("set text of index 0") << "HeadlineSetText" << "0" << "" << QStringList{"", "둘", "셋"} << 1 << "";
    QTest::newRow("set text of index -1") << "HeadlineSetText" << "-1" << "x" << three << 1
                                          << "SelectedIndex must be a headline 0-2.";
    QTest::newRow("set text of index 3") << "HeadlineSetText" << "3" << "x" << three << 1
                                         << "SelectedIndex must be a headline 0-2.";
    QTest::newRow("add") << "HeadlineAdd" << "" << "넷" << QStringList{"하나", "둘", "셋", "넷"} << 1 << "";
    QTest::newRow("add nothing") << "HeadlineAdd" << "" << "  " << three << 1
                                 << "Value must be a headline (\"4|글\", \"@이름|발언\", \"속보|글\" or plain text).";
    // Each line that holds something becomes a headline, so the empty line and the one after the
    // last break are dropped. The list is new, so current goes from 1 back to 0.
    QTest::newRow("set all, empty lines skipped") << "HeadlinesSet" << "" << "A\n\nB\n" << QStringList{"A", "B"} << 0
                                                  << "";
    // Replacing the list by nothing succeeds and leaves the same state as HeadlineClear.
    QTest::newRow("set all to nothing") << "HeadlinesSet" << "" << "" << QStringList{} << 0 << "";
    QTest::newRow("clear") << "HeadlineClear" << "" << "" << QStringList{} << 0 << "";
}

void NewsHeadlineFunctionsTest::listEdits()
{
    QFETCH(QString, function);
    QFETCH(QString, selectedIndex);
    QFETCH(QString, value);
    QFETCH(QStringList, texts);
    QFETCH(int, current);
    QFETCH(QString, message);
    Desk desk;
    // Starts on the second headline with a previous one set, so that a reset to 0 and -1 by the
    // functions that replace the list can be seen.
    desk.live().current = 1;
    desk.live().previousItem = 0;
    const quint64 revision = desk.live().revision;
    const FunctionResult result = desk.call(function, value, Origin::External, QStringLiteral("1"), selectedIndex);
    QCOMPARE(result.ok, message.isEmpty());
    QCOMPARE(result.message, message.isEmpty() ? QStringLiteral("Function completed successfully.") : message);
    // The leading :: is needed because the fetched column "texts" hides the helper function of
    // that name.
    QCOMPARE(::texts(desk.live()), texts);
    QCOMPARE(desk.live().current, current);
    // A successful edit counts as exactly one change, however many headlines it touches, and a
    // refused one as none.
    QCOMPARE(desk.live().revision, message.isEmpty() ? revision + 1 : revision);
    // Ids stay unique in the list.
    QStringList ids;
    for (const news::HeadlineItem& item : desk.live().items)
        ids.append(item.id);
    // A set drops duplicates, so equal sizes mean that no id occurs twice. Two headlines with one
    // id would make the lookup by id in the staged copy ambiguous.
    QCOMPARE(QSet<QString>(ids.cbegin(), ids.cend()).size(), ids.size());
    // An index into the old list names nothing in the new one, so the previous headline has to be
    // forgotten.
    if (function == QLatin1String("HeadlinesSet") || function == QLatin1String("HeadlineClear"))
        QCOMPARE(desk.live().previousItem, -1);
}

void NewsHeadlineFunctionsTest::removeKeepsTheRightHeadline_data()
{
    QTest::addColumn<int>("count");
    // "current" and "expected" are indexes from 0; "remove" is the headline number from 1.
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("remove");
    QTest::addColumn<int>("expected");
    // Number 2 is index 1, ahead of the current index 3. The rest moves up by one, so the index
    // becomes 2 and the bar still shows the headline "4".
    QTest::newRow("before the current") << 5 << 3 << 2 << 2;
    // Number 3 is the shown headline itself, index 2. The index stays, and the headline "4" has
    // moved into its place.
    QTest::newRow("the current: the one after it") << 5 << 2 << 3 << 2;
    QTest::newRow("after the current") << 5 << 1 << 4 << 1;
    // Nothing follows the removed headline, so the index falls back from 4 to 3, the new last one.
    QTest::newRow("the current last") << 5 << 4 << 5 << 3;
    // The list becomes empty and current rests at 0, so it stays a usable start when headlines are
    // added again.
    QTest::newRow("the only one") << 1 << 0 << 1 << 0;
}

void NewsHeadlineFunctionsTest::removeKeepsTheRightHeadline()
{
    QFETCH(int, count);
    QFETCH(int, current);
    QFETCH(int, remove);
    QFETCH(int, expected);
    QStringList headlines;
    // Each text is the headline's own number, so the removed one can be looked for by its number
    // afterwards.
    for (int i = 1; i <= count; ++i)
        headlines.append(QString::number(i));
    Desk desk(headlines);
    desk.live().current = current;
    QVERIFY(desk.call(QStringLiteral("HeadlineRemove"), QString::number(remove)).ok);
    QCOMPARE(desk.live().items.size(), count - 1);
    QCOMPARE(desk.live().current, expected);
    // previousItem is an index as well, and an index from before the removal could name another
    // headline now; -1 names none.
    QCOMPARE(desk.live().previousItem, -1);
    QVERIFY(!texts(desk.live()).contains(QString::number(remove)));
}

// Follows one bar through its attributes in the state document: the count, the number of the shown
// headline from 1, its form and text, and the two switches. The attributes are read after each
// call, so the document must be up to date without a tick.
void NewsHeadlineFunctionsTest::quoteHeadlinesAndTheStateDocument()
{
    Desk desk;
    QVERIFY(desk.call(QStringLiteral("HeadlinesSet"), QStringLiteral("A\nB\nC")).ok);
    QCOMPARE(desk.attribute(QStringLiteral("headlines")), QStringLiteral("3"));
    QCOMPARE(desk.attribute(QStringLiteral("headline")), QStringLiteral("1"));
    // The leading @ with a name and a bar makes a quote headline. Its form shows in the document
    // once it is selected, where the text is the name followed by the words in quotation marks.
    QVERIFY(desk.call(QStringLiteral("HeadlineAdd"), QStringLiteral("@홍길동|발언")).ok);
    QCOMPARE(desk.attribute(QStringLiteral("headlines")), QStringLiteral("4"));
    QCOMPARE(desk.attribute(QStringLiteral("headline")), QStringLiteral("1")); // adding does not step
    QVERIFY(desk.call(QStringLiteral("HeadlineSelect"), QStringLiteral("4")).ok);
    QCOMPARE(desk.attribute(QStringLiteral("headlineForm")), QStringLiteral("quote"));
    QCOMPARE(desk.attribute(QStringLiteral("headlineText")), QStringLiteral("홍길동 “발언”"));
    QVERIFY(desk.call(QStringLiteral("HeadlineOut")).ok);
    QCOMPARE(desk.attribute(QStringLiteral("headlineIn")), QStringLiteral("False"));
    QVERIFY(desk.call(QStringLiteral("HeadlineBreakingOn")).ok);
    QCOMPARE(desk.attribute(QStringLiteral("breaking")), QStringLiteral("True"));
}

// A stamp marks the start of a switch, so a call that finds the switch in its wanted position must
// leave it alone. Otherwise a repeated "on" would start the change again.
void NewsHeadlineFunctionsTest::switchesStampOnlyWhatChanged()
{
    Desk desk;
    desk.clock->set(1000);
    const quint64 revision = desk.live().revision;
    QVERIFY(desk.call(QStringLiteral("HeadlineIn")).ok); // in already
    // The clock stands at 1000, so a stamp made by mistake would differ from the "never" value.
    QCOMPARE(desk.live().headlineInChangedMs, news::kNewsBarNever);
    QCOMPARE(desk.live().revision, revision);
    QVERIFY(desk.call(QStringLiteral("HeadlineInOut")).ok);
    QVERIFY(!desk.live().headlineIn);
    QCOMPARE(desk.live().headlineInChangedMs, qint64(1000));
    desk.clock->set(2000);
    QVERIFY(desk.call(QStringLiteral("HeadlineInOut")).ok);
    QVERIFY(desk.live().headlineIn);
    QCOMPARE(desk.live().headlineInChangedMs, qint64(2000));

    QVERIFY(desk.call(QStringLiteral("HeadlineBreakingOff")).ok); // off already
    QCOMPARE(desk.live().breakingChangedMs, news::kNewsBarNever);
    QVERIFY(desk.call(QStringLiteral("HeadlineBreakingOnOff")).ok);
    QVERIFY(desk.live().breaking);
    QCOMPARE(desk.live().breakingChangedMs, qint64(2000));
    desk.clock->set(3000);
    QVERIFY(desk.call(QStringLiteral("HeadlineBreakingOn")).ok); // on already
    // The clock has gone on to 3000, but the bar was breaking already, so the stamp of the real
    // change at 2000 remains.
    QCOMPARE(desk.live().breakingChangedMs, qint64(2000));
    // Six calls so far, three of them changes: headline out, headline in and breaking on. Only
    // those count.
    QCOMPARE(desk.live().revision, revision + 3);
    QCOMPARE(desk.live().headlineInChangedMs, qint64(2000));
}

void NewsHeadlineFunctionsTest::placement_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("placement"); // empty: refused
    // Old or other names for a placement are taken too: FullWidth means attached, and box below
    // means bottom.
    QTest::newRow("FullWidth") << "FullWidth" << "attached";
    QTest::newRow("tag") << " Tag " << "tag";
    QTest::newRow("box") << "box" << "bottom";
    QTest::newRow("top") << "top" << "";
    // Blanks around the word are trimmed, as the tag row shows, but a blank inside it makes it
    // unknown.
    QTest::newRow("full width") << "full width" << "";
}

void NewsHeadlineFunctionsTest::placement()
{
    QFETCH(QString, value);
    QFETCH(QString, placement);
    Desk desk;
    desk.live().placement = news::HeadlinePlacement::Tag;
    // Moves the bar from tag to attached first, so a refused value can be seen to leave "attached"
    // standing.
    desk.call(QStringLiteral("HeadlinePlacement"), QStringLiteral("attached"));
    const FunctionResult result = desk.call(QStringLiteral("HeadlinePlacement"), value);
    QCOMPARE(result.ok, !placement.isEmpty());
    if (!result.ok)
        QCOMPARE(result.message, QStringLiteral("Value must be bottom, attached or tag."));
    // When the wanted placement is "attached" too, the attribute reads the same either way, and
    // the check of result.ok above tells acceptance from refusal.
    QCOMPARE(desk.attribute(QStringLiteral("placement")), placement.isEmpty() ? QStringLiteral("attached") : placement);
}

void NewsHeadlineFunctionsTest::findingTheBar_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("where");   // what holds the second bar
    QTest::addColumn<QString>("edited");  // "first", "second" or the failure
    // The colour is input 2, so the second bar is 3. A named input is used as it is, whatever
    // stands on the programme.
    QTest::newRow("by number") << "3" << "" << "second";
    QTest::newRow("by title") << "Bar 2" << "" << "second";
    QTest::newRow("not a bar") << "2" << "" << "Input 2 is not a News Bar input.";
    QTest::newRow("unknown") << "Nobody" << "" << "Input not found: Nobody";
    QTest::newRow("empty: the list") << "" << "" << "first";
    QTest::newRow("empty: an overlay in preview before the programme") << "" << "overlay preview" << "second";
    QTest::newRow("empty: an overlay that is off is passed") << "" << "overlay off" << "first";
    // The first bar stays on the programme here, so reaching the second one shows that the preview
    // is asked before it.
    QTest::newRow("empty: the preview before the programme") << "" << "preview" << "second";
    QTest::newRow("empty: the programme") << "" << "programme" << "second";
}

void NewsHeadlineFunctionsTest::findingTheBar()
{
    QFETCH(QString, input);
    QFETCH(QString, where);
    QFETCH(QString, edited);
    Desk desk;
    const QUuid second = desk.add(QStringLiteral("Bar 2"), InputType::NewsBar);
    // The second bar needs headlines of its own, or stepping it would be refused.
    desk.item(second).newsBar.items = desk.live().items;
    desk.state().program = desk.bar; // the first bar on the programme
    if (where.startsWith(QLatin1String("overlay"))) {
        // The channel keeps the key of the bar even when it is off, so the state of the channel
        // and not its key decides whether the bar counts.
        desk.state().overlays[2].key = second;
        desk.state().overlays[2].state = where.endsWith(QLatin1String("off")) ? OverlayChannel::Off
                                                                                : OverlayChannel::Preview;
        desk.state().program = desk.other;
    } else if (where == QLatin1String("preview")) {
        desk.state().preview = second;
    } else if (where == QLatin1String("programme")) {
        desk.state().program = second;
    } else if (input.isEmpty()) {
        // With neither bar in any picture the search falls through to the input list, where the
        // first bar comes first.
        desk.state().program = desk.other;
    }
    const FunctionResult result = desk.call(QStringLiteral("HeadlineNext"), {}, Origin::External, input);
    const bool ok = edited == QLatin1String("first") || edited == QLatin1String("second");
    QCOMPARE(result.ok, ok);
    if (!ok) {
        QCOMPARE(result.message, edited);
        return;
    }
    // Both bars start at index 0 and one step takes the found one to 1. Checking both also shows
    // that the other bar was not touched.
    QCOMPARE(desk.live().current, edited == QLatin1String("first") ? 1 : 0);
    QCOMPARE(desk.item(second).newsBar.current, edited == QLatin1String("second") ? 1 : 0);

    // With an empty input and no bar to be found, the answer speaks of the missing kind of input
    // instead of an unknown name.
    test::Rig none;
    none.add(QStringLiteral("Colour"), InputType::Colour);
    FunctionCall call;
    call.function = QStringLiteral("HeadlineIn");
    QCOMPARE(none.engine.dispatch(call).message, QStringLiteral("There is no News Bar input."));
}

void NewsHeadlineFunctionsTest::toggleValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("current");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("result");
    // "current" is set opposite to the expected result in the accepted rows, so a value that was
    // ignored would show if the old state were handed back.
    QTest::newRow("1") << "1" << false << true << true;
    QTest::newRow("on with blanks") << "  on " << false << true << true;
    QTest::newRow("TRUE") << "TRUE" << false << true << true;
    QTest::newRow("0") << "0" << true << true << false;
    QTest::newRow("Off") << "Off" << true << true << false;
    QTest::newRow("false") << "false" << true << true << false;
    // The word toggle and the empty text turn the current state round: true becomes false here,
    // false becomes true in the next row. Case does not matter.
    QTest::newRow("ToGgLe flips") << "ToGgLe" << true << true << false;
    QTest::newRow("empty flips") << "" << false << true << true;
    QTest::newRow("yes") << "yes" << false << false << false;
    QTest::newRow("2") << "2" << true << false << false;
}

void NewsHeadlineFunctionsTest::toggleValues()
{
    QFETCH(QString, text);
    QFETCH(bool, current);
    QFETCH(bool, accepted);
    QFETCH(bool, result);
    bool out = false;
    bool untouched = true;
    QCOMPARE(news::parseToggleValue(text, current, &out), accepted);
    if (accepted) {
        QCOMPARE(out, result);
    } else {
        // Starts at true and must still be true, so a refused text leaves the caller's variable as
        // it was.
        QVERIFY(!news::parseToggleValue(text, current, &untouched));
        QVERIFY(untouched);
    }
}

// --- the preview -----------------------------------------------------------------

void NewsHeadlineFunctionsTest::thePreviewShowsTheStagedBar_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("two overlay layers") << "overlays";
    QTest::newRow("the base picture") << "base";
    QTest::newRow("both sides of a transition") << "transition";
    QTest::newRow("none at all") << "nowhere";
}

// Replaces the live bar by its staged copy in a preview scene built by hand, wherever the bar
// occurs in it, and adds a layer when it occurs nowhere. In each case the draft must be seen
// exactly where the live bar would be.
void NewsHeadlineFunctionsTest::thePreviewShowsTheStagedBar()
{
    QFETCH(QString, where);
    Desk desk;
    desk.onAir();
    QVERIFY(desk.call(QStringLiteral("HeadlineSetText"), QStringLiteral("고친 제목"), Origin::Operator).ok);
    QVERIFY(desk.staged());
    // The staged picture has a key of its own, derived from the bar's key, so the live and the
    // staged bar can be drawn in the same moment.
    const QUuid staged = news::newsStagedKey(desk.bar);
    Scene scene;
    scene.base = desk.other;
    if (where == QLatin1String("overlays")) {
        // Two layers with the same bar, so a search that stopped at the first match would leave
        // the live bar in channel 5.
        for (int channel : {2, 5}) {
            SceneLayer layer;
            layer.channel = channel;
            layer.input = desk.bar;
            layer.progress = 1.0;
            scene.layers.append(layer);
        }
    } else if (where == QLatin1String("base")) {
        scene.base = desk.bar;
        InputLook look;
        look.position.zoomX = 0.5;
        // The look is stored under the live bar's key. It has to be found under the staged key
        // afterwards, or the staged bar would lose its placement.
        scene.looks.insert(desk.bar, look);
    } else if (where == QLatin1String("transition")) {
        scene.base = desk.bar;
        // Both sides of the transition are the same bar, so base and target have to be replaced
        // independently of each other.
        scene.target = desk.bar;
        scene.progress = 0.4;
    }
    // Kept from before the call, to compare the untouched base in the last case and to repeat the
    // call without a staged copy at the end.
    const Scene before = scene;
    desk.gfx().addNewsStagedToScene(scene);

    // The live bar is shown nowhere in the preview any more.
    QVERIFY(scene.base != desk.bar && scene.target != desk.bar);
    for (const SceneLayer& layer : std::as_const(scene.layers))
        QVERIFY(layer.input != desk.bar);
    if (where == QLatin1String("overlays")) {
        QCOMPARE(scene.layers.size(), 2);
        QCOMPARE(scene.layers.at(0).input, staged);
        QCOMPARE(scene.layers.at(1).input, staged);
        QCOMPARE(scene.layers.at(1).channel, 5);
    } else if (where == QLatin1String("base")) {
        QCOMPARE(scene.base, staged);
        QVERIFY(scene.layers.isEmpty()); // no second bar on top
        QCOMPARE(scene.lookOf(staged).position.zoomX, 0.5); // placed as the live one
    } else if (where == QLatin1String("transition")) {
        QCOMPARE(scene.base, staged);
        QCOMPARE(scene.target, staged);
        QVERIFY(scene.layers.isEmpty());
    } else {
        QCOMPARE(scene.base, before.base);
        // The bar is in neither the base nor a layer, so one layer is put over the base: full
        // frame, uncropped, fully in and without an effect, under channel 0.
        QCOMPARE(scene.layers.size(), 1);
        const SceneLayer& layer = scene.layers.first();
        QCOMPARE(layer.input, staged);
        QCOMPARE(layer.channel, 0);
        QCOMPARE(layer.progress, 1.0);
        QCOMPARE(layer.effect, QStringLiteral("Cut"));
        QCOMPARE(layer.rect, QRectF(0, 0, 1, 1));
        QCOMPARE(layer.crop, QRectF(0, 0, 1, 1));
    }

    // The engine's preview scene goes the same way; the programme keeps the live bar.
    QCOMPARE(desk.engine.programScene().base, desk.bar);
    const Scene preview = desk.engine.previewScene();
    // The engine's preview stands on the colour, so this is the case of the added layer, now
    // reached through the engine itself.
    QVERIFY(std::any_of(preview.layers.cbegin(), preview.layers.cend(),
                        [&](const SceneLayer& layer) { return layer.input == staged; }));
    // Without a staged copy nothing is added.
    desk.gfx().runtime().stagedBars.clear();
    Scene plain = before;
    desk.gfx().addNewsStagedToScene(plain);
    QCOMPARE(plain, before);
}

// The live headline is out and the staged one is in but not approved. The staged regions must make
// room for it, while the live regions stay without a headline.
void NewsHeadlineFunctionsTest::stagedRegionsLetADraftClaim()
{
    Desk desk;
    desk.onAir();
    desk.live().headlineIn = false;
    // The regions are worked out as the engine ticks, so one tick is needed after the direct
    // change to the live bar.
    desk.tickAt(0);
    QVERIFY(!news::newsRegionsStaged(desk.engine, desk.bar).headline.visible); // live: no staged copy
    news::NewsBarSettings copy = desk.live();
    copy.headlineIn = true;
    copy.items.first().approved = false; // a draft
    desk.gfx().runtime().stagedBars.insert(desk.bar, copy);
    const news::RegionMap regions = news::newsRegionsStaged(desk.engine, desk.bar);
    QVERIFY(regions.headline.visible);
    QVERIFY(!news::newsRegionsFor(desk.engine, desk.bar).headline.visible);
}

void NewsHeadlineFunctionsTest::stagedKeysAndTheirOwners()
{
    const QUuid key(QStringLiteral("{0f8e3c2a-1b4d-4e6f-8a9b-7c6d5e4f3a21}"));
    // The staged key depends on the input's key alone, so the result can be written down here. A
    // change in how it is derived fails this check.
    QCOMPARE(news::newsStagedKey(key), QUuid(QStringLiteral("{eb338cc6-63d9-550c-b95a-61fff0e454d2}")));

    Desk desk;
    const QUuid quote = desk.add(QStringLiteral("Quote"), InputType::Quote);
    QCOMPARE(news::stagedOwner(desk.engine, news::newsStagedKey(desk.bar)), desk.bar);
    // The two kinds have separate derivations, so an owner is found only when the key was made by
    // the one that fits the type of the input.
    QCOMPARE(news::stagedOwner(desk.engine, news::quoteStagedKey(quote)), quote);
    // A staged key of the wrong kind, an input's own key and the null key name nobody.
    QCOMPARE(news::stagedOwner(desk.engine, news::quoteStagedKey(desk.bar)), QUuid());
    QCOMPARE(news::stagedOwner(desk.engine, desk.bar), QUuid());
    QCOMPARE(news::stagedOwner(desk.engine, QUuid()), QUuid());
}

// --- claims ------------------------------------------------------------------------

void NewsHeadlineFunctionsTest::barClaims_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<bool>("programme");
    // The claims as one line of text, in the order in which the test collects them. A part that
    // claims nothing is absent, so each row also checks what is not claimed.
    QTest::addColumn<QString>("claims");
    QTest::newRow("the whole bar") << "full" << true
                                   << "ticker attached=1 row=A bug=180 topic=300 channel=90 headline=2 place=2 hides breaking";
    // The program bug is just blanks and claims nothing, while the live chip takes the channel
    // bug's width of 90 although no channel bug is set.
    QTest::newRow("live chip only") << "chip" << true << "ticker attached=0 row=B channel=90 headline=1 place=0";
    // On the programme an unapproved headline takes no room; on the preview, in the next row, the
    // same headline does, so the operator sees the layout it will have.
    QTest::newRow("a draft on the programme") << "draft" << true << "ticker attached=0 row=B";
    QTest::newRow("a draft on the preview") << "draft" << false << "ticker attached=0 row=B headline=1 place=0";
    QTest::newRow("headline out") << "out" << false << "ticker attached=0 row=B";
    QTest::newRow("no headlines") << "empty" << false << "ticker attached=0 row=B";
    // With all three parts off the set program bug claims nothing either.
    QTest::newRow("parts off") << "off" << false << "";
}

void NewsHeadlineFunctionsTest::barClaims()
{
    QFETCH(QString, bar);
    QFETCH(bool, programme);
    QFETCH(QString, claims);
    InputItem item;
    item.type = InputType::NewsBar;
    news::NewsBarSettings& s = item.newsBar;
    s.items = {headline(QStringLiteral("h1"), QStringLiteral("제목"))};
    // The widths are set in every row, so a missing claim comes from the bar's texts and switches
    // and not from a width of 0.
    s.programBugWidth = 180;
    s.topicWidth = 300;
    s.channelBugWidth = 90;
    if (bar == QLatin1String("full")) {
        s.programBug = QStringLiteral("뉴스");
        s.topic = QStringLiteral("정치");
        s.channelBug = QStringLiteral("ZEVO");
        s.placement = news::HeadlinePlacement::Attached;
        s.row = news::AttachRow::A;
        s.headlineLines = 2;
        s.quoteHidesHeadline = true;
        s.breaking = true;
    } else if (bar == QLatin1String("chip")) {
        s.programBug = QStringLiteral("  ");
        s.liveChip = true;
    } else if (bar == QLatin1String("draft")) {
        s.items.first().approved = false;
    } else if (bar == QLatin1String("out")) {
        s.headlineIn = false;
    } else if (bar == QLatin1String("empty")) {
        s.items.clear();
    } else if (bar == QLatin1String("off")) {
        s.partTop = s.partHeadline = s.partTicker = false;
        s.programBug = QStringLiteral("뉴스");
    }
    news::OnAirState state;
    news::addNewsBarClaims(item, news::ClaimContext{1.0, true, QRectF(), programme}, state);
    QStringList got;
    if (state.ticker)
        got << QStringLiteral("ticker attached=%1 row=%2").arg(int(state.tickerAttached)).arg(news::attachRowId(state.tickerRow));
    if (state.programmeBug)
        got << QStringLiteral("bug=%1").arg(state.programmeBugWidth);
    if (state.topicTag)
        got << QStringLiteral("topic=%1").arg(state.topicWidth);
    if (state.channelBug)
        got << QStringLiteral("channel=%1").arg(state.channelBugWidth);
    if (state.headline)
        got << QStringLiteral("headline=%1 place=%2").arg(state.headline).arg(int(state.headlinePlacement));
    if (state.quoteHidesHeadline)
        got << QStringLiteral("hides");
    if (state.breaking)
        got << QStringLiteral("breaking");
    QCOMPARE(got.join(u' '), claims);
    // The text line holds the ticker's row; the headline's row has to be the same, since both come
    // from the one setting of the bar.
    if (state.headline)
        QCOMPARE(state.headlineRow, s.row);

    // Claims add up: a second bar without a ticker clears nothing.
    InputItem quiet;
    quiet.type = InputType::NewsBar;
    // The top part stays on but has nothing to show, so this bar has no claim of its own. The
    // state of the first bar must come through unchanged, which means claims are added and not
    // assigned.
    quiet.newsBar.partTicker = false;
    quiet.newsBar.partHeadline = false;
    const news::OnAirState before = state;
    news::addNewsBarClaims(quiet, news::ClaimContext{1.0, true, QRectF(), programme}, state);
    QCOMPARE(state, before);
}

void NewsHeadlineFunctionsTest::quoteClaims_data()
{
    QTest::addColumn<bool>("fullFrame");
    QTest::addColumn<bool>("programme");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("morePages");
    // Steps count from 0, so with three steps index 2 is the last one and no more pages follow.
    QTest::newRow("full frame, last step") << true << true << 2 << false;
    QTest::newRow("full frame, an earlier step") << true << true << 1 << true;
    // An earlier step, but on the preview: further pages are reported for the programme, as the
    // next row with the same step shows.
    QTest::newRow("boxed on the preview, earlier step") << false << false << 0 << false;
    QTest::newRow("boxed on the programme, earlier step") << false << true << 0 << true;
}

void NewsHeadlineFunctionsTest::quoteClaims()
{
    QFETCH(bool, fullFrame);
    QFETCH(bool, programme);
    QFETCH(int, step);
    QFETCH(bool, morePages);
    InputItem item;
    // A claim carries the key of its input, so the card needs one that can be recognised below.
    item.key = QUuid::createUuid();
    item.type = InputType::Quote;
    item.quote.stepIndex = step;
    item.quote.stepCount = 3;
    const QRectF box(100, 200, 800, 400);
    news::OnAirState state;
    news::addInputClaims(item, news::ClaimContext{1.0, fullFrame, fullFrame ? QRectF() : box, programme}, state);
    QCOMPARE(state.quote, fullFrame);
    QCOMPARE(state.quoteMorePages, morePages);
    // A full-frame card raises the quote flag and claims no rectangle; a boxed card does the
    // opposite and claims the box it stands in.
    QCOMPARE(state.claims.size(), fullFrame ? 0 : 1);
    if (fullFrame)
        return;
    const news::Claim& claim = state.claims.first();
    QCOMPARE(claim.rect, box);
    QCOMPARE(claim.input, item.key);
    QVERIFY(!claim.nameTag);
    // The box becomes a text box region, where the card's geometry finds it again.
    const news::RegionMap regions = news::coordinate(state);
    QCOMPARE(regions.textBoxes.size(), 1);
    QVERIFY(regions.textBoxes.first().visible);
    // The claim has an entry among the name tags too, which stays invisible because this claim is
    // not a name tag.
    QVERIFY(!regions.nameTags.first().visible);
}

// --- the input JSON ----------------------------------------------------------------

namespace {

// The input's element as the news area's preset section writes it, with the
// news graphics area's part.
QByteArray writeElement(const InputItem& item)
{
    // The rig is here for its news area only. The item is handed straight to the preset section
    // and does not have to be an input of that engine.
    test::Rig rig;
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    // The tail is written into an element that is already open, and the start tag also gives the
    // bytes the root that the reader needs.
    writer.writeStartElement(QStringLiteral("input"));
    news::newsAreaOf(rig.engine)->presetSection()->writeInputTail(writer, item);
    writer.writeEndElement();
    return bytes;
}

// Returns nothing because QVERIFY leaves the function with a plain return when it fails. The
// failure is still recorded for the running test.
void readElement(const QByteArray& bytes, InputItem& item)
{
    test::Rig rig;
    QXmlStreamReader reader(bytes);
    QVERIFY(reader.readNextStartElement());
    // The first call enters the input element, this one its child. The section expects the reader
    // to stand on the start of its own element.
    QVERIFY(reader.readNextStartElement());
    QCOMPARE(reader.name(), QLatin1String("newsGraphics"));
    PresetData data;
    QVERIFY(news::newsAreaOf(rig.engine)->presetSection()->readElement(reader, &item, data));
}

} // namespace

void NewsHeadlineFunctionsTest::theInputJsonRoundTrips()
{
    InputItem bar;
    bar.type = InputType::NewsBar;
    news::NewsBarSettings& s = bar.newsBar;
    s.items = {headline(QStringLiteral("h1"), QStringLiteral("하나")), headline(QStringLiteral("h2"), QStringLiteral("둘"))};
    s.current = 1;
    s.placement = news::HeadlinePlacement::Attached;
    s.breaking = true;
    s.topic = QStringLiteral("정치");
    // The revision and the measured width are set to values that differ from the defaults, so the
    // checks below can tell that they were not saved.
    s.revision = 40;
    s.programBugWidth = 180;
    const QByteArray bytes = writeElement(bar);

    InputItem back;
    back.type = InputType::NewsBar;
    // An old value in the target, so the test sees that reading replaces it and does not keep what
    // was there.
    back.newsBar.topic = QStringLiteral("지난 값");
    readElement(bytes, back);
    // Holds although revision and width differ between the two, since equality covers the stored
    // fields and leaves the runtime ones out.
    QVERIFY(back.newsBar == bar.newsBar);
    QCOMPARE(back.newsBar.current, 1);
    // Runtime fields start afresh.
    QCOMPARE(back.newsBar.revision, news::NewsBarSettings().revision);
    QCOMPARE(back.newsBar.programBugWidth, 0.0);

    InputItem quote;
    quote.type = InputType::Quote;
    quote.quote.text = QStringLiteral("말씀");
    // The step is a runtime field of a quote card: it is set to 4 here, and the card read back
    // stands at its starting step again.
    quote.quote.stepIndex = 4;
    QJsonObject json;
    news::addInputGraphicsJson(quote, json);
    // The type of the input chooses the object: a quote card writes "quote" and no "newsBar",
    // although the item has both kinds of settings.
    QVERIFY(json.contains(QLatin1String("quote")));
    QVERIFY(!json.contains(QLatin1String("newsBar")));
    InputItem quoteBack;
    quoteBack.type = InputType::Quote;
    news::readInputGraphicsJson(json, quoteBack);
    QCOMPARE(quoteBack.quote.text, QStringLiteral("말씀"));
    QCOMPARE(quoteBack.quote.stepIndex, news::QuoteSettings().stepIndex);

    // Other inputs carry nothing.
    InputItem colour;
    colour.type = InputType::Colour;
    QJsonObject none;
    news::addInputGraphicsJson(colour, none);
    QVERIFY(none.isEmpty());
}

// A news object that cannot be used must be dropped as a whole. A bar half read would lose its
// headlines, so the settings are compared with those from before each time.
void NewsHeadlineFunctionsTest::aBadNewsObjectLeavesTheInput()
{
    InputItem bar;
    bar.type = InputType::NewsBar;
    bar.newsBar.items = {headline(QStringLiteral("h1"), QStringLiteral("그대로"))};
    bar.newsBar.revision = 7;
    const news::NewsBarSettings before = bar.newsBar;
    // An object with an unknown template, a number and a null in turn. The same bar goes through
    // all three, so damage by one would show in its round.
    for (const QJsonValue& value :
         {QJsonValue(QJsonObject{{QStringLiteral("template"), QStringLiteral("nosuchstyle")}}), QJsonValue(42),
          QJsonValue()}) {
        QJsonObject json;
        if (!value.isUndefined())
            json.insert(QStringLiteral("newsBar"), value);
        news::readInputGraphicsJson(json, bar);
        QVERIFY(bar.newsBar == before);
        // The revision is not part of the equality above. Were it to rise, the bar would count as
        // changed although nothing was read.
        QCOMPARE(bar.newsBar.revision, quint64(7));
    }
    // A quote object is read without its file names: "imageFile" opens
    // nothing, even a picture that is there; the rest is read.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("card.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The picture has to exist, or the empty image data at the end would prove nothing: a missing
    // file leaves it empty as well.
    QVERIFY(image.save(picture));
    InputItem quote;
    quote.type = InputType::Quote;
    const QJsonObject json{{QStringLiteral("quote"), QJsonObject{{QStringLiteral("text"), QStringLiteral("읽힘")},
                                                                 {QStringLiteral("imageFile"), picture}}}};
    news::readInputGraphicsJson(json, quote);
    QCOMPARE(quote.quote.text, QStringLiteral("읽힘"));
    QVERIFY(quote.quote.imageData.isEmpty());
}

// Saves a production, then opens it in another engine that has an operator's edit staged for the
// same bar. The bar must come back as saved, and the staged edit of the former state must be gone.
void NewsHeadlineFunctionsTest::aSavedProductionBringsTheBarBack()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("show.zevo"));
    Desk desk;
    // Each call sets something away from its starting value: the list with a quote in it, the
    // second headline, the placement and breaking. A field lost in the file then shows as a
    // default.
    QVERIFY(desk.call(QStringLiteral("HeadlinesSet"), QStringLiteral("A\nB\n@홍길동|발언")).ok);
    QVERIFY(desk.call(QStringLiteral("HeadlineNext")).ok);
    QVERIFY(desk.call(QStringLiteral("HeadlinePlacement"), QStringLiteral("FullWidth")).ok);
    QVERIFY(desk.call(QStringLiteral("HeadlineBreakingOn")).ok);
    const news::NewsBarSettings saved = desk.live();
    // The order matters for the last check, which reads the placement at index 2.
    const QStringList attributes{QStringLiteral("headlines"), QStringLiteral("headline"), QStringLiteral("placement"),
                                 QStringLiteral("breaking"), QStringLiteral("headlineText")};
    QStringList before;
    for (const QString& name : attributes)
        before.append(desk.attribute(name));
    // Saving and opening concern the whole production, so the input is left empty instead of the
    // default 1.
    const FunctionResult save = desk.call(QStringLiteral("SavePreset"), path, Origin::External, QString());
    QVERIFY2(save.ok, qPrintable(save.message));

    // The same production, open with an operator's edit staged on air.
    Desk other(QStringList{QStringLiteral("다른 것")});
    // Staged copies are kept by the bar's key. With the same key in both productions the old copy
    // would fit the opened bar, which is the case to be tested; the key is changed before onAir(),
    // so the programme refers to the new one.
    other.state().inputs.first().key = desk.bar;
    other.bar = desk.bar;
    other.onAir();
    QVERIFY(other.call(QStringLiteral("HeadlineAdd"), QStringLiteral("옛 편집"), Origin::Operator).ok);
    QVERIFY(other.staged());
    // Comes from outside, so it is carried out although a bar is on air and staged.
    const FunctionResult open = other.call(QStringLiteral("OpenPreset"), path, Origin::External, QString());
    QVERIFY2(open.ok, qPrintable(open.message));
    // Opening replaces the inputs, so the bar is looked up again by its key and may be null if it
    // was not in the file.
    const InputItem* bar = other.engine.input(desk.bar);
    QVERIFY(bar);
    QVERIFY(bar->newsBar == saved);
    QVERIFY(bar->newsBar.prepared); // measured as it opens
    QVERIFY(!other.staged()); // the old edit does not reach the opened bar
    // One tick after opening must not change a stored field, and the state document is read after
    // it, as a client would see it.
    other.tickAt(100);
    QVERIFY(other.engine.input(desk.bar)->newsBar == saved);
    QStringList after;
    for (const QString& name : attributes)
        after.append(other.attribute(name));
    QCOMPARE(after, before);
    QCOMPARE(after.at(2), QStringLiteral("attached"));
}

// Runs with a QCoreApplication, so no display is needed; QImage works without a GUI application.
// The moc file is included below because the class with Q_OBJECT stands in this source file.
QTEST_GUILESS_MAIN(NewsHeadlineFunctionsTest)
#include "tst_newsheadlinefunctions.moc"
