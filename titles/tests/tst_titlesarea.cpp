// The titles area's frame step and overlay hooks on a manual clock: the
// slide shows of photo and presentation inputs, AutoFirst of video lists,
// countdowns that end once, one change per frame, titles animating on and
// off overlay channels (a channel switched off only while it still holds the
// title) and the running flag of tickers on air.
#include "titles/tests/titlesrig.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using test::TitlesRig;

namespace {

// One flag comes from each character: '1' is on and anything else is off, so "011" gives off, on,
// on. An empty text gives an empty list.
QList<bool> flagList(const QString& text)
{
    QList<bool> flags;
    for (const QChar c : text)
        flags.append(c == QLatin1Char('1'));
    return flags;
}

// Writes the list fields straight into the item, without an engine command, so nothing here ties
// the number of flags to the number of items. Callers rely on this to set up flag lists of a
// different length than the item list.
QUuid addList(TitlesRig& rig, InputType type, const QStringList& items, const QString& flags, int selected,
              bool loop = false)
{
    const QUuid key = rig.add(QStringLiteral("List"), type);
    InputItem& item = rig.item(key);
    item.listItems = items;
    item.listEnabled = flagList(flags);
    item.listSelected = selected;
    item.loop = loop;
    return key;
}

// Two countdowns of different lengths in one title. The first is run to its end at 2 s, while the
// second, shown as seconds alone, doubles the texts that change when both run.
const QByteArray kCountdown = R"({"id":"cd","elements":[
    {"type":"text","field":"Clock.Text","countdown":"00:00:02"},
    {"type":"text","field":"Other.Text","countdown":"00:00:05","countdownFormat":"ss"}]})";

// An out motion of 600 ms with no delay, so the animation started from it lasts exactly 600 ms.
const QByteArray kOut600 = R"({"id":"out","elements":[
    {"type":"text","field":"Headline.Text","text":"10","out":{"anim":"fade","ms":600}}]})";

// Has neither an in nor an out motion, for the cases where the title must not animate.
const QByteArray kStill = R"({"id":"still","elements":[{"type":"text","field":"Headline.Text","text":"10"}]})";

} // namespace

// Qt Test runs the private slots as tests and feeds the rows of a slot ending in _data to the test
// of the same name. Tests build their own rig, so engine state and clock do not carry over from
// one to the next; the installed titles area is shared.
class TitlesAreaTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test, so the titles area is in place for the rigs built later.
    void initTestCase() { test::installTitlesArea(); }
    void slideShows_data();
    void slideShows();
    void autoFirstOnAir();
    void countdownEndsOnce();
    void oneChangePerFrame();
    void overlayOut_data();
    void overlayOut();
    void outAnimationLeavesAReassignedChannel();
    void inAnimationOnOverlay();
    void tickerRunsOnAir();
};

void TitlesAreaTest::slideShows_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("items");
    // The selected item at each tick of 250 ms from the start, "." when the
    // show has stopped.
    QTest::addColumn<QString>("steps");
    // The show starts at 250, so with 1 s per item the changes fall at 1250, 2250, 3250 and 4250,
    // which are characters 4, 8, 12 and 16. The second and fourth wrap back to item 0.
    QTest::newRow("photos loop") << int(InputType::Photos) << true << 1 << 2 << "00001111000011110";
    // The second interval ends at 2250 with no item left and no loop, so the show stops there
    // instead of wrapping.
    QTest::newRow("slides stop at the end") << int(InputType::PowerPoint) << false << 1 << 2 << "00001111......";
    // The digits without a dot also say that the input keeps playing; an interval of 0 does not
    // end the show.
    QTest::newRow("0 seconds: on demand only") << int(InputType::Photos) << true << 0 << 2 << "0000000000";
    QTest::newRow("one item never advances") << int(InputType::Photos) << true << 1 << 1 << "0000000000";
    // Item 1 comes at 2250 and the stop at 4250, which is the 17th tick.
    QTest::newRow("2 s interval") << int(InputType::Photos) << false << 2 << 2 << "0000000011111111.";
}

void TitlesAreaTest::slideShows()
{
    QFETCH(int, type);
    QFETCH(bool, loop);
    QFETCH(int, seconds);
    QFETCH(int, items);
    QFETCH(QString, steps);
    TitlesRig rig;
    // The flags "01" switch item 0 off, yet the expected steps start on it and return to it: a
    // slide show does not skip items by their flags. With one item the flag list is longer than
    // the item list.
    const QUuid key = addList(rig, InputType(type), QStringList{"P", "Q"}.mid(0, items), QStringLiteral("01"), 0, loop);
    rig.item(key).slideSeconds = seconds;
    rig.tickAt(100);
    // Play: the show's timer starts on the next frame.
    rig.clock->set(250);
    // The clock already stands at 250, the time of the first tick in the loop below, so the
    // interval counts from 250.
    QVERIFY(rig.engine.dispatch(QStringLiteral("Play"), key.toString()).ok);
    QString seen;
    for (int i = 0; i < steps.size(); ++i) {
        rig.tickAt(250 + 250 * i);
        const InputItem& item = rig.item(key);
        // A stopped show is recorded as a dot whatever item is selected, which keeps "stopped"
        // apart from "still on the last item".
        seen += item.playing ? QString::number(item.listSelected) : QStringLiteral(".");
    }
    QCOMPARE(seen, steps);
    if (steps.endsWith(QLatin1Char('.')))
        QVERIFY(rig.item(key).completed);

    // Stopping and starting again restarts the interval.
    if (!steps.endsWith(QLatin1Char('.')) && seconds > 0 && items > 1) {
        // Of the rows above, only the looping photos with 1 s get here.
        const int before = rig.item(key).listSelected;
        rig.item(key).playing = false;
        // A frame has to pass while the input is not playing, since the stop is noticed in the
        // frame step. The next start then begins a new interval.
        rig.tickAt(10000);
        rig.item(key).playing = true;
        rig.tickAt(10500);
        // With 1 s the new interval runs from 10500 to 11500: at 11499 the item is unchanged, at
        // 11500 it has moved.
        rig.tickAt(10500 + seconds * 1000 - 1);
        QCOMPARE(rig.item(key).listSelected, before);
        rig.tickAt(10500 + seconds * 1000);
        QVERIFY(rig.item(key).listSelected != before);
    }
}

void TitlesAreaTest::autoFirstOnAir()
{
    TitlesRig rig;
    const QUuid other = rig.add(QStringLiteral("Camera"), InputType::Colour);
    const QUuid list = addList(rig, InputType::VideoList, {"A", "B", "C"}, QStringLiteral("011"), 2);
    rig.item(list).autoFirst = true;
    rig.state().program = other;
    rig.tickAt(10);
    // Off air, the selection stays on 2 although item 1 is the first one that is on.
    QCOMPARE(rig.item(list).listSelected, 2);
    QVERIFY(!rig.item(list).listOnAirSeen);

    // Going on air makes the first item that is on current, once.
    rig.state().program = list;
    rig.tickAt(20);
    // The flags "011" rule out item 0, so the choice falls on 1, stamped with the time of the
    // frame that made it.
    QCOMPARE(rig.item(list).listSelected, 1);
    QCOMPARE(rig.item(list).listSelectedAt, 20);
    QVERIFY(rig.item(list).listOnAirSeen);
    // A selection made by hand while on air must survive the following frames; listOnAirSeen marks
    // that this airing has had its jump.
    rig.item(list).listSelected = 2;
    rig.tickAt(30);
    QCOMPARE(rig.item(list).listSelected, 2);
    // Off air and on again, this time on an overlay channel.
    rig.state().program = other;
    // This frame sees the list off air and so ends the airing. Without it the move to the overlay
    // would count as the same airing and item 2 would stay.
    rig.tickAt(40);
    rig.state().overlays[0].key = list;
    rig.state().overlays[0].state = OverlayChannel::On;
    rig.tickAt(50);
    QCOMPARE(rig.item(list).listSelected, 1);

    // Items 0 and 1 off with a flag list of two: item 2 counts as on.
    rig.state().overlays[0] = OverlayChannel();
    rig.item(list).listEnabled = flagList(QStringLiteral("00"));
    // Again a frame off air, so that the next one counts as going on air. The selection is 1 at
    // this point, so arriving at 2 is a real change.
    rig.tickAt(55);
    rig.state().program = list;
    rig.tickAt(57);
    QCOMPARE(rig.item(list).listSelected, 2);

    // Without AutoFirst nothing moves.
    rig.item(list).autoFirst = false;
    // With no flags at all item 0 would count as on, so staying on 2 shows that autoFirst alone
    // holds the jump back.
    rig.item(list).listEnabled.clear();
    rig.state().program = other;
    rig.tickAt(60);
    rig.state().program = list;
    rig.tickAt(70);
    QCOMPARE(rig.item(list).listSelected, 2);
}

void TitlesAreaTest::countdownEndsOnce()
{
    TitlesRig rig;
    const QUuid key = rig.addTitle(rig.templateFile(QStringLiteral("cd1.json"), kCountdown));
    rig.tickAt(0);
    // The first frame fills in the text even though the countdown has not been started.
    QCOMPARE(rig.field(key, QStringLiteral("Clock.Text")).text, QStringLiteral("00:02"));
    QVERIFY(!rig.item(key).titleData.running);

    CountdownState& cd = rig.field(key, QStringLiteral("Clock.Text")).countdown;
    // Starts the countdown by writing its state directly. startedAt is in milliseconds of the
    // rig's clock, so 2 s from 1000 end at 3000.
    cd.runState = CountdownState::kRunning;
    cd.startedAt = 1000;
    rig.tickAt(1000);
    QVERIFY(rig.item(key).titleData.running);
    rig.tickAt(2500);
    // At 2500 there are 500 ms left and the text reads 00:01: part seconds round up, so 00:00
    // appears only when the time is over.
    QCOMPARE(rig.field(key, QStringLiteral("Clock.Text")).text, QStringLiteral("00:01"));

    // Created after the earlier frames, so their changes are not counted and the single signal
    // below belongs to the end.
    QSignalSpy spy(&rig.engine, &Engine::stateChanged);
    const quint64 revision = rig.item(key).titleData.revision;
    rig.tickAt(3000);
    const CountdownState& ended = rig.field(key, QStringLiteral("Clock.Text")).countdown;
    QCOMPARE(ended.runState, CountdownState::kStopped);
    QVERIFY(ended.finished);
    // The full 2000 ms are kept as elapsed time, which leaves a remainder of zero once the
    // countdown no longer runs.
    QCOMPARE(ended.elapsedBefore, 2000);
    QCOMPARE(rig.field(key, QStringLiteral("Clock.Text")).text, QStringLiteral("00:00"));
    QVERIFY(!rig.item(key).titleData.running);
    QCOMPARE(spy.count(), 1);
    QVERIFY(rig.item(key).titleData.revision > revision);

    // Nothing more happens on later frames.
    const quint64 after = rig.item(key).titleData.revision;
    rig.tickAt(3100);
    rig.tickAt(9000);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(rig.item(key).titleData.revision, after);
}

void TitlesAreaTest::oneChangePerFrame()
{
    TitlesRig rig;
    const QString path = rig.templateFile(QStringLiteral("cd2.json"), kCountdown);
    const QUuid a = rig.addTitle(path);
    const QUuid b = rig.addTitle(path);
    for (const QUuid& key : {a, b}) {
        for (TitleField& f : rig.item(key).titleData.fields) {
            f.countdown.runState = CountdownState::kRunning;
            f.countdown.startedAt = 0;
        }
    }
    // Writes the starting texts before the spy and the render revision are taken, so that they do
    // not count as changes.
    rig.tickAt(0);
    QSignalSpy spy(&rig.engine, &Engine::stateChanged);
    const quint64 render = rig.engine.renderRevision();
    // In both titles 00:02 becomes 00:01 and 05 becomes 04, yet the frame gives one signal and one
    // step of the render revision.
    rig.tickAt(1000); // four texts change
    QCOMPARE(spy.count(), 1);
    QCOMPARE(rig.engine.renderRevision(), render + 1);
    // The remainders are 900 ms and 3900 ms, which still round up to 1 and 4.
    rig.tickAt(1100); // none changes
    QCOMPARE(spy.count(), 1);
}

void TitlesAreaTest::overlayOut_data()
{
    QTest::addColumn<bool>("animated");
    QTest::newRow("out animation of 600 ms") << true;
    QTest::newRow("no out animation") << false;
}

void TitlesAreaTest::overlayOut()
{
    QFETCH(bool, animated);
    TitlesRig rig;
    const QString path = rig.templateFile(animated ? QStringLiteral("out1.json") : QStringLiteral("still1.json"),
                                          animated ? kOut600 : kStill);
    const QUuid key = rig.addTitle(path);
    // A cut takes no time, so if the channel stays on after the Out call, the title's own
    // animation is what holds it.
    rig.state().overlaySettings[0].effect = QStringLiteral("Cut");
    rig.clock->set(1000);
    QVERIFY(rig.call(QStringLiteral("OverlayInput1In"), key.toString()).ok);
    QVERIFY(rig.call(QStringLiteral("OverlayInput1Out"), key.toString()).ok);
    const OverlayChannel& channel = rig.state().overlays[0];
    const TitleData& data = rig.item(key).titleData;
    if (!animated) {
        // The channel's own transition, a cut: off at once.
        QCOMPARE(channel.state, OverlayChannel::Off);
        QCOMPARE(data.anim, TitleAnim::None);
        return;
    }
    QCOMPARE(channel.state, OverlayChannel::On);
    QCOMPARE(channel.key, key);
    QCOMPARE(data.anim, TitleAnim::Out);
    // The title remembers the channel it is leaving, counted from 0, so that the end of the
    // animation can switch that channel off.
    QCOMPARE(data.animChannel, 0);
    QCOMPARE(data.animDuration, 600);
    // A second request while it runs changes nothing.
    rig.clock->set(1200);
    QVERIFY(rig.call(QStringLiteral("OverlayInput1Out"), key.toString()).ok);
    // The start stays at 1000, so the end stays at 1600; a restart would have moved it to 1800.
    QCOMPARE(rig.item(key).titleData.animStart, 1000);
    const quint64 render = rig.engine.renderRevision();
    rig.tickAt(1599);
    QVERIFY(rig.engine.renderRevision() > render); // the frame moved
    QCOMPARE(rig.state().overlays[0].state, OverlayChannel::On);
    // 1000 plus 600: the same frame ends the animation, switches the channel off and resets
    // animChannel to -1, meaning no channel.
    rig.tickAt(1600);
    QCOMPARE(rig.state().overlays[0].state, OverlayChannel::Off);
    QCOMPARE(rig.item(key).titleData.anim, TitleAnim::None);
    QCOMPARE(rig.item(key).titleData.animChannel, -1);
}

void TitlesAreaTest::outAnimationLeavesAReassignedChannel()
{
    TitlesRig rig;
    const QUuid key = rig.addTitle(rig.templateFile(QStringLiteral("out2.json"), kOut600));
    const QUuid other = rig.add(QStringLiteral("Other"), InputType::Colour);
    rig.state().overlaySettings[0].effect = QStringLiteral("Cut");
    QVERIFY(rig.call(QStringLiteral("OverlayInput1In"), key.toString()).ok);
    QVERIFY(rig.call(QStringLiteral("OverlayInput1Out"), key.toString()).ok);
    // Another input takes the channel while the title is still animating off. The end of the
    // animation must compare keys before switching off, or it would take this input off air.
    rig.state().overlays[0].key = other;
    rig.tickAt(700);
    QCOMPARE(rig.item(key).titleData.anim, TitleAnim::None);
    QCOMPARE(rig.state().overlays[0].state, OverlayChannel::On);
    QCOMPARE(rig.state().overlays[0].key, other);
}

void TitlesAreaTest::inAnimationOnOverlay()
{
    TitlesRig rig;
    const QUuid key = rig.addTitle(rig.templateFile(QStringLiteral("in1.json"), R"({"id":"in","elements":[
        {"type":"text","field":"A.Text","in":{"anim":"fade","ms":300,"delay":100}}]})"));
    // A leftover channel number. The in animation has to clear it, because a finished animation
    // with a channel set would switch that channel off.
    rig.item(key).titleData.animChannel = 5;
    rig.clock->set(50);
    const quint64 revision = rig.item(key).titleData.revision;
    QVERIFY(rig.call(QStringLiteral("OverlayInput2In"), key.toString()).ok);
    const TitleData& data = rig.item(key).titleData;
    QCOMPARE(data.anim, TitleAnim::In);
    QCOMPARE(data.animStart, 50);
    // The delay counts towards the length: 100 plus 300 gives 400, so from 50 the animation ends
    // at 450.
    QCOMPARE(data.animDuration, 400);
    QCOMPARE(data.animChannel, -1);
    QVERIFY(data.revision > revision);
    rig.tickAt(449);
    QCOMPARE(rig.item(key).titleData.anim, TitleAnim::In);
    rig.tickAt(450);
    QCOMPARE(rig.item(key).titleData.anim, TitleAnim::None);
    // With animChannel at -1, the end of the in animation leaves the channel on.
    QCOMPARE(rig.state().overlays[1].state, OverlayChannel::On);

    // A template without an in motion does not start one.
    const QUuid still = rig.addTitle(rig.templateFile(QStringLiteral("still2.json"), kStill));
    QVERIFY(rig.call(QStringLiteral("OverlayInput3In"), still.toString()).ok);
    QCOMPARE(rig.item(still).titleData.anim, TitleAnim::None);
    QCOMPARE(rig.item(still).titleData.animDuration, 0);
}

void TitlesAreaTest::tickerRunsOnAir()
{
    TitlesRig rig;
    const QUuid key = rig.addTitle(rig.templateFile(QStringLiteral("ticker1.json"), R"({"id":"tk","elements":[
        {"type":"ticker","field":"Crawl.Text","text":"news"}]})"));
    const QUuid missing = rig.add(QStringLiteral("Gone"), InputType::Title);
    // Points to a template that was not written to the folder, so the frames below also run over a
    // title whose template cannot be loaded.
    rig.item(missing).titleData.templateId = rig.dir.filePath(QStringLiteral("absent.json"));
    rig.tickAt(10);
    QVERIFY(!rig.item(key).titleData.running);
    rig.state().program = key;
    QSignalSpy spy(&rig.engine, &Engine::stateChanged);
    rig.tickAt(20);
    QVERIFY(rig.item(key).titleData.running);
    // The switch of the running flag is itself a change of state and is announced once.
    QCOMPARE(spy.count(), 1);
    // Puts the title without a template on air: the ticker stops because it left the program, and
    // the other title does not start running.
    rig.state().program = missing;
    rig.tickAt(30);
    QVERIFY(!rig.item(key).titleData.running);
    QVERIFY(!rig.item(missing).titleData.running);
}

// Runs the tests on a core application without a GUI. The moc include after it is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TitlesAreaTest)
#include "tst_titlesarea.moc"
