// Tally and activators: the tally text, the activator values and their
// level form, the ACTS query, the change lines and the event tracker.
#include "api/state/tallyevents.h"
#include "engine/tests/enginefixture.h"

#include <QTest>

using namespace tolv;

// Checks the text forms of tally and activators straight on an engine, without a server or socket.
// Most tests build a fresh desk (A on programme, B on preview, C on neither), write its state
// directly and compare the strings the tcp functions return. The change lines are tested twice:
// first on hand-written value lists, then through an event tracker that keeps the last values
// between calls to collect. In the tracker test each step builds on the state and the primed
// values left by the step before, so its order matters.
class TallyEventsTest : public QObject {
    Q_OBJECT

private slots:
    void catalogue();
    void tally();
    void tallyIsCapped();
    // QtTest takes a slot ending in _data as the row source of the test of the same name, not as a
    // test itself; levels runs once per row, and acts works the same way.
    void levels_data();
    void levels();
    void inputValues();
    void globalValues();
    void acts_data();
    void acts();
    void changesOrder();
    void tracker();
};

void TallyEventsTest::catalogue()
{
    // The fixed positions pin the order of the catalogue, so an entry inserted or moved anywhere
    // before the last checked name shows up here.
    const QList<tcp::ActivatorEntry>& entries = tcp::activatorCatalogue();
    QCOMPARE(entries.size(), 85);
    QCOMPARE(entries.first().name, QStringLiteral("Input"));
    QCOMPARE(entries[8].name, QStringLiteral("InputBusAAudio"));
    QCOMPARE(entries[26].name, QStringLiteral("InputDynamic4"));
    QCOMPARE(entries[27].name, QStringLiteral("InputMix2"));
    QCOMPARE(entries[56].name, QStringLiteral("InputPreviewMix16"));
    QCOMPARE(entries[57].name, QStringLiteral("MasterVolume"));
    QCOMPARE(entries[67].name, QStringLiteral("BusAAudio"));
    QCOMPARE(entries.last().name, QStringLiteral("ReplayQuadMode"));
    int perInput = 0;
    for (const auto& e : entries)
        perInput += e.perInput ? 1 : 0;
    // The 57 per-input entries match indexes 0 to 56: InputPreviewMix16 at 56 is followed by
    // MasterVolume, the first activator that belongs to no input.
    QCOMPARE(perInput, 57);
    // Names count from 1 and indexes from 0, so Overlay3 gives 2. A suffix that is no number, or
    // the number 0, gives a negative index.
    QCOMPARE(tcp::overlayActivatorIndex(QStringLiteral("Overlay3")), 2);
    QCOMPARE(tcp::overlayActivatorIndex(QStringLiteral("Overlayx")), -1);
    QCOMPARE(tcp::dynamicActivatorIndex(QStringLiteral("InputDynamic1")), 0);
    QVERIFY(tcp::dynamicActivatorIndex(QStringLiteral("InputDynamic0")) < 0);
}

void TallyEventsTest::tally()
{
    test::Desk d; // A programme, B preview, C neither
    // One character per input in list order: 1 for programme, 2 for preview, 0 for neither.
    QCOMPARE(tcp::tallyString(d.engine), QStringLiteral("120"));
    d.state().program = d.b;
    d.state().preview = d.c;
    QCOMPARE(tcp::tallyString(d.engine), QStringLiteral("012"));
    // Preview and on air in an overlay: programme wins.
    d.channel(0).key = d.c;
    // C is still the preview input here, so its digit goes from 2 to 1 although the preview itself
    // did not change.
    d.channel(0).state = OverlayChannel::On;
    QCOMPARE(tcp::tallyString(d.engine), QStringLiteral("011"));
    // Only in an overlay loaded on preview.
    d.state().preview = d.b;
    d.channel(0).state = OverlayChannel::Preview;
    QCOMPARE(tcp::tallyString(d.engine), QStringLiteral("012"));
    // A running transition puts its incoming input on programme too, while the
    // Input activator still follows the programme input alone.
    d.channel(0) = OverlayChannel();
    d.state().transition.running = true;
    d.state().transition.to = d.a;
    QCOMPARE(tcp::tallyString(d.engine), QStringLiteral("110"));
    // inputAt counts from 1, so this is A, the incoming input: its tally digit is 1 while its
    // Input activator is 0.
    QCOMPARE(tcp::inputActivatorValue(d.engine, QStringLiteral("Input"), *d.engine.inputAt(1)), QStringLiteral("0"));
    d.state().inputs.clear();
    QCOMPARE(tcp::tallyString(d.engine), QString());
}

void TallyEventsTest::tallyIsCapped()
{
    test::Rig r;
    for (int i = 0; i < 1200; ++i)
        r.add(QString::number(i));
    // Index 999 is the thousandth input and the last one with a character. The preview at index
    // 1100 lies past the cap, so no 2 may appear anywhere.
    r.state().program = r.state().inputs[999].key;
    r.state().preview = r.state().inputs[1100].key;
    const QString tally = tcp::tallyString(r.engine);
    QCOMPARE(tally.size(), 1000);
    QCOMPARE(tally.back(), u'1');
    QCOMPARE(tally.count(u'2'), 0);
}

void TallyEventsTest::levels_data()
{
    QTest::addColumn<double>("level");
    QTest::addColumn<QString>("text");
    // Levels are percentages and the text is a fraction without trailing zeros: 75 / 100 gives
    // 0.75, and 100 gives 1 rather than 1.00.
    QTest::newRow("75") << 75.0 << "0.75";
    QTest::newRow("100") << 100.0 << "1";
    QTest::newRow("0") << 0.0 << "0";
    QTest::newRow("33.3") << 33.3 << "0.333";
    QTest::newRow("50") << 50.0 << "0.5";
    QTest::newRow("150 held at 1") << 150.0 << "1";
    QTest::newRow("-5 held at 0") << -5.0 << "0";
    // Comparisons with NaN are false, so holding a value between two limits does not by itself
    // catch it; it has to come out as 0.
    QTest::newRow("NaN") << qQNaN() << "0";
}

void TallyEventsTest::levels()
{
    QFETCH(double, level);
    QFETCH(QString, text);
    QCOMPARE(tcp::levelValue(level), text);
}

void TallyEventsTest::inputValues()
{
    test::Desk d;
    // This is a reference into the engine's own state, so the muting further down is seen by the
    // next value read.
    InputItem& b = d.item(d.b);
    b.playing = true;
    b.volume = 60.0;
    b.audio.headphonesVolume = 25.0;
    b.hasAudio = true;
    b.solo = true;
    b.sendToMaster = false;
    // Bit 0 is bus A and bit 2 is bus C. The bits are set so that the 0 expected from
    // InputBusAAudio cannot come from a missing assignment.
    b.audio.busses = 0b0000101; // A and C
    d.channel(1).key = d.b;
    d.channel(1).state = OverlayChannel::On;
    // The dynamic input is given as the text 2, the number of B, and must resolve to B for
    // InputDynamic1 to read 1.
    QVERIFY(d.call(QStringLiteral("SetDynamicInput1"), QString(), QStringLiteral("2")).ok);

    const auto value = [&](const char* name) {
        return tcp::inputActivatorValue(d.engine, QString::fromLatin1(name), *d.engine.input(d.b));
    };
    QCOMPARE(value("Input"), QStringLiteral("0"));
    QCOMPARE(value("InputPreview"), QStringLiteral("1"));
    QCOMPARE(value("InputPlaying"), QStringLiteral("1"));
    QCOMPARE(value("InputVolume"), QStringLiteral("0.6"));
    QCOMPARE(value("InputHeadphones"), QStringLiteral("0.25"));
    QCOMPARE(value("InputAudio"), QStringLiteral("1"));
    QCOMPARE(value("InputSolo"), QStringLiteral("1"));
    QCOMPARE(value("InputMasterAudio"), QStringLiteral("0"));
    QCOMPARE(value("Overlay2"), QStringLiteral("1"));
    QCOMPARE(value("Overlay1"), QStringLiteral("0"));
    QCOMPARE(value("InputDynamic1"), QStringLiteral("1"));
    QCOMPARE(value("InputDynamic2"), QStringLiteral("0"));
    // Buses count only while enabled, and the engine keeps no enabled bus yet.
    QCOMPARE(value("InputBusAAudio"), QStringLiteral("0"));
    QCOMPARE(value("InputMix2"), QStringLiteral("0"));
    b.muted = true;
    QCOMPARE(value("InputAudio"), QStringLiteral("0"));
    // An overlay loaded on preview does not count for the Overlay activators, unlike in the tally,
    // where it gives the input a 2.
    d.channel(1).state = OverlayChannel::Preview;
    QCOMPARE(value("Overlay2"), QStringLiteral("0"));
}

void TallyEventsTest::globalValues()
{
    test::Desk d;
    d.state().masterVolume = 50.0;
    d.state().headphonesVolume = 80;
    d.state().fadeToBlack = true;
    d.state().outputs.razuzOvurovOn = true;
    // A stream that is reconnecting still counts as streaming, and one stream out of several is
    // enough. The Error status set later turns the value back to 0.
    d.state().outputs.streams[3].status = StreamStatus::Reconnecting;
    const auto value = [&](const char* name) { return tcp::globalActivatorValue(d.engine, QString::fromLatin1(name)); };
    QCOMPARE(value("MasterVolume"), QStringLiteral("0.5"));
    QCOMPARE(value("MasterHeadphones"), QStringLiteral("0.8"));
    QCOMPARE(value("MasterAudio"), QStringLiteral("1"));
    QCOMPARE(value("FadeToBlack"), QStringLiteral("1"));
    QCOMPARE(value("RazuzOvurov"), QStringLiteral("1"));
    QCOMPARE(value("Streaming"), QStringLiteral("1"));
    QCOMPARE(value("Recording"), QStringLiteral("0"));
    QCOMPARE(value("External"), QStringLiteral("0"));
    QCOMPARE(value("Fullscreen"), QStringLiteral("0"));
    QCOMPARE(value("BusAVolume"), QStringLiteral("0")); // a disabled bus
    QCOMPARE(value("ReplayLive"), QStringLiteral("0")); // no replay session
    // An unknown name reads 0 here without an error; it is the ACTS query that answers Invalid
    // Activator.
    QCOMPARE(value("Unknown"), QStringLiteral("0"));
    d.state().masterMuted = true;
    d.state().outputs.streams[3].status = StreamStatus::Error;
    QCOMPARE(value("MasterAudio"), QStringLiteral("0"));
    QCOMPARE(value("Streaming"), QStringLiteral("0"));
}

void TallyEventsTest::acts_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("reply");
    // Desk: A programme (1), B preview (2), C (3); overlay 1 on with C.
    QTest::newRow("name in any case, with number") << "input 2" << "ACTS OK Input 2 0";
    QTest::newRow("programme implied") << "Input" << "ACTS OK Input 1 1";
    QTest::newRow("zero means implied") << "Input 0" << "ACTS OK Input 1 1";
    QTest::newRow("not a number means implied") << "Input x" << "ACTS OK Input 1 1";
    QTest::newRow("preview implied") << "InputPreview" << "ACTS OK InputPreview 2 1";
    QTest::newRow("overlay implied") << "Overlay1" << "ACTS OK Overlay1 3 1";
    // An activator that implies an input needs one at that moment: overlay 2 is off, so there is
    // no number to answer with, and the reply is an error instead of a 0.
    QTest::newRow("overlay off implies none") << "Overlay2" << "ACTS ER No Input";
    QTest::newRow("dynamic without text") << "InputDynamic1" << "ACTS ER No Input";
    QTest::newRow("no implied input") << "InputVolume" << "ACTS ER No Input";
    QTest::newRow("negative") << "Input -1" << "ACTS ER No Input";
    QTest::newRow("past the list") << "Input 99" << "ACTS ER No Input";
    QTest::newRow("number trimmed") << "InputVolume   3  " << "ACTS OK InputVolume 3 1";
    // The desk has three inputs, yet 7 is accepted: a global activator repeats the number without
    // looking up an input. The final 1 is the volume of 100 percent.
    QTest::newRow("global echoes number") << "MasterVolume 7" << "ACTS OK MasterVolume 7 1";
    QTest::newRow("global without number") << "mastervolume" << "ACTS OK MasterVolume 1";
    QTest::newRow("global with negative") << "MasterVolume -2" << "ACTS ER No Input";
    QTest::newRow("mix activators read 0") << "InputMix2 1" << "ACTS OK InputMix2 1 0";
    // The name is accepted but implies no input, so the error differs from the one for a name that
    // is no activator.
    QTest::newRow("Default") << "default" << "ACTS ER No Input";
    QTest::newRow("overlay 9 is no activator") << "Overlay9" << "ACTS ER Invalid Activator";
    QTest::newRow("no name") << "" << "ACTS ER Invalid Activator";
    // The name ends at the first space, so a leading space leaves it empty.
    QTest::newRow("leading space: no name") << " Input" << "ACTS ER Invalid Activator";
}

void TallyEventsTest::acts()
{
    QFETCH(QString, arguments);
    QFETCH(QString, reply);
    test::Desk d;
    // Overlay 1 has to hold C for the row that expects Overlay1 to imply input 3; channel 0 is
    // overlay 1.
    d.channel(0).key = d.c;
    d.channel(0).state = OverlayChannel::On;
    QCOMPARE(tcp::actsQuery(d.engine, arguments), reply);
}

void TallyEventsTest::changesOrder()
{
    // Each value is a name, an input number and a text. The number 0 marks a global activator,
    // whose change line then carries no number.
    const QList<tcp::ActivatorValue> before{{"Input", 1, "1"}, {"Input", 2, "0"}, {"Input", 3, "0"},
                                            {"InputVolume", 1, "1"}, {"MasterAudio", 0, "1"}};
    const QList<tcp::ActivatorValue> after{{"Input", 1, "0"},       {"Input", 2, "1"},    {"Input", 3, "0"},
                                           {"Input", 4, "1"}, // new input: no line
                                           {"InputVolume", 1, "0.5"}, {"MasterAudio", 0, "0"}};
    // Values are matched by name and number. Input 3 reads 0 in both lists and gives no line.
    QCOMPARE(tcp::activatorChanges(before, after),
             (QList<QString>{"ACTS OK Input 1 0", "ACTS OK Input 2 1", "ACTS OK InputVolume 1 0.5",
                             "ACTS OK MasterAudio 0"}));
    // Per name, lines turning off come first even when later in input order.
    const QList<tcp::ActivatorValue> back{{"Input", 1, "1"}, {"Input", 2, "0"}};
    // Input 2 goes from 1 to 0 and is listed before input 1, which goes from 0 to 1. Entries that
    // exist in the old list alone, such as InputVolume, give no line.
    QCOMPARE(tcp::activatorChanges(after, back), (QList<QString>{"ACTS OK Input 2 0", "ACTS OK Input 1 1"}));
    QVERIFY(tcp::activatorChanges(after, after).isEmpty());
}

void TallyEventsTest::tracker()
{
    test::Desk d;
    tcp::EventTracker tracker;
    // Unprimed: primes and reports nothing.
    tcp::EventBatch batch = tracker.collect(d.engine);
    QVERIFY(batch.changeLines.isEmpty());
    QVERIFY(!batch.tallyChanged);

    QVERIFY(d.call(QStringLiteral("Cut")).ok); // B on programme, A to preview
    batch = tracker.collect(d.engine);
    // The cut swaps A and B, so two activators change for two inputs: four lines, with the one
    // turning off first under each name.
    QCOMPARE(batch.changeLines, (QList<QString>{"ACTS OK Input 1 0", "ACTS OK Input 2 1", "ACTS OK InputPreview 2 0",
                                                "ACTS OK InputPreview 1 1"}));
    QVERIFY(batch.tallyChanged);
    QCOMPARE(batch.tallyLine, QStringLiteral("TALLY OK 210"));

    batch = tracker.collect(d.engine);
    QVERIFY(batch.changeLines.isEmpty());
    QVERIFY(!batch.tallyChanged);
    // Forcing makes the next collect report the tally although its text is the same; it adds no
    // activator lines.
    tracker.forceTally();
    batch = tracker.collect(d.engine);
    QVERIFY(batch.tallyChanged);
    QVERIFY(batch.changeLines.isEmpty());

    // An added input gives no lines; later changes of it do.
    const QUuid added = d.add(QStringLiteral("D"));
    batch = tracker.collect(d.engine);
    QVERIFY(batch.changeLines.isEmpty());
    QVERIFY(batch.tallyChanged); // the tally grew by one character
    // The collect above took the new input into the stored values, so this change has something to
    // be compared with: 100 to 50 percent gives 0.5 for input 4.
    d.item(added).volume = 50.0;
    d.state().masterMuted = true;
    batch = tracker.collect(d.engine);
    QCOMPARE(batch.changeLines, (QList<QString>{"ACTS OK InputVolume 4 0.5", "ACTS OK MasterAudio 0"}));
    QVERIFY(!batch.tallyChanged);
    d.state().masterMuted = false;
    d.state().masterVolume = 60.0;
    batch = tracker.collect(d.engine);
    // The mute was lifted before the volume was set, yet MasterVolume comes first: the lines do
    // not follow the order in which the state changed.
    QCOMPARE(batch.changeLines, (QList<QString>{"ACTS OK MasterVolume 0.6", "ACTS OK MasterAudio 1"}));

    // A part not followed is forgotten: what changes meanwhile is never
    // reported, and the first collect that follows it again primes it.
    batch = tracker.collect(d.engine, false, true);
    QVERIFY(batch.changeLines.isEmpty());
    QVERIFY(!batch.tallyChanged);
    QVERIFY(d.call(QStringLiteral("Cut")).ok);
    d.state().masterMuted = true;
    // Now the roles are swapped: the activators are primed afresh, with the cut and the mute
    // already in them, and the tally is forgotten.
    batch = tracker.collect(d.engine, true, false);
    QVERIFY(batch.changeLines.isEmpty());
    QVERIFY(!batch.tallyChanged);
    QVERIFY(batch.tallyLine.isEmpty());
    d.state().masterMuted = false;
    batch = tracker.collect(d.engine);
    QCOMPARE(batch.changeLines, QList<QString>{"ACTS OK MasterAudio 1"});
    // The tally is followed again but only primed by this collect, so the cut made meanwhile stays
    // unreported.
    QVERIFY(!batch.tallyChanged);
    QVERIFY(d.call(QStringLiteral("Cut")).ok);
    batch = tracker.collect(d.engine);
    QCOMPARE(batch.changeLines.size(), 4);
    // With D added the cuts alternate between 2100 and 1200; this one puts B back on programme.
    QCOMPARE(batch.tallyLine, QStringLiteral("TALLY OK 2100"));
    tracker.forget();
    // Forcing does not outrank priming: after forget the next collect stores the values and
    // reports nothing, even with a cut in between.
    tracker.forceTally();
    QVERIFY(d.call(QStringLiteral("Cut")).ok);
    batch = tracker.collect(d.engine);
    QVERIFY(batch.changeLines.isEmpty());
    QVERIFY(!batch.tallyChanged);
}

// Runs the tests with a core application and no GUI. The moc file is included because the Q_OBJECT
// class is declared in this source file, not in a header.
QTEST_GUILESS_MAIN(TallyEventsTest)
#include "tst_tallyevents.moc"
