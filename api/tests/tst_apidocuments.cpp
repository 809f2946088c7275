// The replay documents (state, events, the replay input's element) and the
// replay commands and activators of the TCP API.
#include "api/state/replayxml.h"
#include "api/state/statexml.h"
#include "api/state/tcpreplay.h"
#include "engine/tests/enginefixture.h"

#include <QDateTime>
#include <QTest>
#include <QXmlStreamReader>

using namespace tolv;

namespace {

// A local time in ms since the epoch.
qint64 localMs(int h, int m, int s, int ms)
{
    // The clock time is taken in the machine's own time zone, and the documents are expected to
    // show that same clock time, so the expected strings hold in whatever zone the tests run. The
    // fixed date keeps them the same on each run.
    return QDateTime(QDate(2024, 5, 6), QTime(h, m, s, ms)).toMSecsSinceEpoch();
}

bool wellFormed(const QString& xml)
{
    // The reader's atEnd() also turns true on a parse error, so the loop ends on malformed text
    // too. Only the error flag read afterwards tells a complete document from a broken one.
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// An open session whose replay input is the rig's first input.
struct ReplayRig : test::Rig {
    // Members are initialised in declaration order, so this input is added before the camera and
    // lands at index 0 of the engine's inputs. The tests that use inputs[0] depend on that order.
    QUuid replayInput = add(QStringLiteral("Replay A"), InputType::Replay);
    QUuid camera = add(QStringLiteral("Cam & <1>"), InputType::Camera);
    // This state belongs to the rig and is never handed to the engine, whose own replay state
    // stays without a session. Calls that take only the engine therefore show the closed case, and
    // calls that are also given this state show the open one.
    ReplayState replay;

    ReplayRig()
    {
        replay.active = true;
        replay.inputA = replayInput;
        replay.config.folder = QStringLiteral("/data/replay");
        // The array counts from 0 and the document from 1, so cameras[0] is camera number 1. The
        // four entries cover the ways a source is named: the input's own name, "Output 3",
        // "Clips", and "None" for an id that matches no input.
        replay.config.cameras[0] = {ReplayCameraSource::Input, camera, 1};
        replay.config.cameras[1] = {ReplayCameraSource::Output, QUuid(), 3};
        replay.config.cameras[2] = {ReplayCameraSource::Clips, QUuid(), 1};
        replay.config.cameras[3] = {ReplayCameraSource::Input, QUuid::createUuid(), 1}; // removed input
        ReplayChannel& a = replay.channels[0];
        // A channel's camera is already counted from 1 and is written as it stands, while its list
        // is an index from 0: list 2 below is written as events="3".
        a.camera = 1;
        a.positionMs = localMs(10, 0, 1, 500);
        a.speed = 0.5;
        a.playing = true;
        a.list = 2;
        ReplayChannel& b = replay.channels[1];
        b.camera = 2;
        b.positionMs = localMs(10, 0, 2, 0);
        // A speed with no finite decimal form, which pins the rounding: it is written as
        // 0.3333333, with seven decimals.
        b.speed = 1.0 / 3.0;
        b.reverse = true;
        b.list = 4;
        // One queued item with the index on it makes playingEvents "True" for B. Channel A has no
        // queue and shows "False".
        b.queue = {ReplayPlayItem{}};
        b.queueIndex = 0;
    }
};

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name plus
// "_data", which supplies its rows, so both names must change together. Each test builds its own
// rig, so no state passes from one to the next.
class ApiDocumentsTest : public QObject {
    Q_OBJECT

private slots:
    void closedSession();
    void selectedChannel_data();
    void selectedChannel();
    void replayDocument();
    void quadChannels();
    void replayInputElement();
    void eventsDocument();
    void replayCommands();
    void replayActivators_data();
    void replayActivators();

};

void ApiDocumentsTest::closedSession()
{
    ReplayRig r;
    const ReplayState closed;
    // The engine-only overload and an explicit default state must both give the bare element, with
    // no attributes or children.
    QCOMPARE(buildReplayXml(r.engine), QStringLiteral("<replay></replay>"));
    QCOMPARE(buildReplayXml(r.engine, closed), QStringLiteral("<replay></replay>"));
    QCOMPARE(inputReplayXml(closed, r.engine.state().inputs[0]), QString());
    const QString events = buildReplayEventsXml(r.engine);
    // The events document doesn't shrink with the session closed: all twenty lists are written,
    // numbered 0 to 19, even when empty.
    QCOMPARE(events.count(QStringLiteral("<list index=")), 20);
    QVERIFY(events.startsWith(QStringLiteral("<events><list index=\"0\" name=\"\"></list>")));
    QVERIFY(events.endsWith(QStringLiteral("<list index=\"19\" name=\"\"></list></events>")));
}

void ApiDocumentsTest::selectedChannel_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("timecode");
    // The events column is the followed channel's list index plus one: B has list 4, so 5, and A
    // has list 2, so 3.
    QTest::newRow("B follows B") << "B" << "5" << "0.3333333" << "2024-05-06T10:00:02";
    QTest::newRow("A follows A") << "A" << "3" << "0.5" << "2024-05-06T10:00:01.5";
    QTest::newRow("AB follows A") << "AB" << "3" << "0.5" << "2024-05-06T10:00:01.5";
    // The mode is matched case-sensitively. A lower-case "b" isn't taken as B and falls back to A,
    // yet the attribute repeats it unchanged.
    QTest::newRow("lower-case b follows A") << "b" << "3" << "0.5" << "2024-05-06T10:00:01.5";
}

void ApiDocumentsTest::selectedChannel()
{
    QFETCH(QString, mode);
    QFETCH(QString, events);
    QFETCH(QString, speed);
    QFETCH(QString, timecode);
    ReplayRig r;
    r.replay.channelMode = mode;
    const ReplayStateAttributes parts = replayStateAttributes(r.replay);
    // The attribute text starts with a space so that it can follow the element name directly. Only
    // the plain events and speed follow the mode; the A and B variants stay the same in each row.
    QCOMPARE(parts.attributes,
             QStringLiteral(" live=\"True\" recording=\"False\" channelMode=\"%1\" events=\"%2\" eventsA=\"3\" "
                            "eventsB=\"5\" cameraA=\"1\" cameraB=\"2\" speed=\"%3\" speedA=\"0.5\" speedB=\"0.3333333\"")
                 .arg(mode, events, speed));
    // timecodeB is B's own position even in "AB" mode, unlike the timecode in B's channel element,
    // which then shows A's.
    QCOMPARE(parts.timecodes, QStringLiteral("<timecode>%1</timecode><timecodeA>2024-05-06T10:00:01.5</timecodeA>"
                                             "<timecodeB>2024-05-06T10:00:02</timecodeB>")
                                  .arg(timecode));
}

void ApiDocumentsTest::replayDocument()
{
    ReplayRig r;
    r.replay.currentAudioSource = QStringLiteral("Camera<2>");
    // The angle brackets force escaping inside an attribute value.
    r.replay.recordingStartMs = 0;
    // A start of 0 above means no recording start and is written as year 1, not as 1970. Fractions
    // of a second lose their trailing zeros: 120 ms becomes ".12" and a whole second has no
    // fraction.
    r.replay.firstMs = localMs(9, 0, 0, 0);
    r.replay.lastMs = localMs(10, 0, 0, 120);
    const QString xml = buildReplayXml(r.engine, r.replay);
    QVERIFY(wellFormed(xml));
    const QString expected = QStringLiteral(
        "<replay live=\"True\" recording=\"False\" channelMode=\"AB\" events=\"3\" eventsA=\"3\" eventsB=\"5\" "
        "cameraA=\"1\" cameraB=\"2\" speed=\"0.5\" speedA=\"0.5\" speedB=\"0.3333333\" quad=\"False\" "
        "audioSource=\"Camera&lt;2&gt;\">"
        "<timecode>2024-05-06T10:00:01.5</timecode><timecodeA>2024-05-06T10:00:01.5</timecodeA>"
        "<timecodeB>2024-05-06T10:00:02</timecodeB>"
        "<session folder=\"%1\" resolution=\"1920x1080\" frameRate=\"59.94p\" quality=\"HQ\" "
        "recordingStart=\"0001-01-01T00:00:00\" first=\"2024-05-06T09:00:00\" last=\"2024-05-06T10:00:00.12\" />"
        "<cameras><camera number=\"1\">Cam &amp; &lt;1&gt;</camera><camera number=\"2\">Output 3</camera>"
        "<camera number=\"3\">Clips</camera><camera number=\"4\">None</camera><camera number=\"5\">None</camera>"
        "<camera number=\"6\">None</camera><camera number=\"7\">None</camera><camera number=\"8\">None</camera>"
        "</cameras><channels>"
        // In "AB" mode B shows A's position and playing flag, with its own
        // speed, reverse flag and list.
        "<channel name=\"A\" camera=\"1\" timecode=\"2024-05-06T10:00:01.5\" speed=\"0.5\" playing=\"True\" "
        "reverse=\"False\" events=\"3\" playingEvents=\"False\" />"
        "<channel name=\"B\" camera=\"2\" timecode=\"2024-05-06T10:00:01.5\" speed=\"0.3333333\" playing=\"True\" "
        "reverse=\"True\" events=\"5\" playingEvents=\"True\" />"
        "</channels></replay>")
                                 .arg(QDir::toNativeSeparators(QStringLiteral("/data/replay")));
    // Comparing the whole text also fixes the order of attributes and elements, so adding or
    // moving one means changing the expected string.
    QCOMPARE(xml, expected);

    // Outside "AB" mode B shows its own play head; no override reads the
    // session's audio source.
    r.replay.channelMode = QStringLiteral("A");
    r.replay.currentAudioSource.clear();
    const QString own = buildReplayXml(r.engine, r.replay);
    QVERIFY(own.contains(QStringLiteral("audioSource=\"Camera1\"")));
    QVERIFY(own.contains(QStringLiteral("<channel name=\"B\" camera=\"2\" timecode=\"2024-05-06T10:00:02\" "
                                        "speed=\"0.3333333\" playing=\"False\"")));
}

void ApiDocumentsTest::quadChannels()
{
    ReplayRig r;
    r.replay.quad = true;
    r.replay.channelMode = QStringLiteral("A");
    r.replay.channels[2].camera = 3;
    // C gets a position of its own, an hour after A's, to show that it isn't used: C and D show
    // A's position, and C shows A's playing flag, even in mode "A". C's speed and list stay its
    // own, here the defaults 1 and index 0.
    r.replay.channels[2].positionMs = localMs(11, 0, 0, 0);
    r.replay.channels[3].queueIndex = 1; // past its empty queue
    const QString xml = buildReplayXml(r.engine, r.replay);
    // The space after the name keeps the enclosing "<channels>" element out of the count.
    QCOMPARE(xml.count(QStringLiteral("<channel ")), 4);
    QVERIFY(xml.contains(QStringLiteral("<channel name=\"C\" camera=\"3\" timecode=\"2024-05-06T10:00:01.5\" "
                                        "speed=\"1\" playing=\"True\" reverse=\"False\" events=\"1\" "
                                        "playingEvents=\"False\" />")));
    QVERIFY(xml.contains(QStringLiteral("<channel name=\"D\" camera=\"1\" timecode=\"2024-05-06T10:00:01.5\"")));
    QVERIFY(xml.contains(QStringLiteral("quad=\"True\"")));
    // The state of C and D remains set; the flag alone decides whether they are written.
    r.replay.quad = false;
    QCOMPARE(buildReplayXml(r.engine, r.replay).count(QStringLiteral("<channel ")), 2);
}

void ApiDocumentsTest::replayInputElement()
{
    ReplayRig r;
    const QList<InputItem>& inputs = r.engine.state().inputs;
    const QString element = inputReplayXml(r.replay, inputs[0]);
    QVERIFY(element.startsWith(QStringLiteral("<replay live=\"True\" recording=\"False\" channelMode=\"AB\"")));
    // The closing tag comes straight after the timecodes: the session, cameras and channels of the
    // full document don't follow here.
    QVERIFY(element.endsWith(QStringLiteral("<timecodeB>2024-05-06T10:00:02</timecodeB></replay>")));
    QVERIFY(wellFormed(element));
    // Another input, or the replay preview input with the same key, gets none.
    QCOMPARE(inputReplayXml(r.replay, inputs[1]), QString());
    // This is a copy, so changing its type leaves the engine's input alone. With the key
    // unchanged, the type alone has to rule it out.
    InputItem preview = inputs[0];
    preview.type = InputType::ReplayPreview;
    QCOMPARE(inputReplayXml(r.replay, preview), QString());
    // The state document places the element inside the replay input's element
    // through the engine's replay state, which holds no session yet.
    QVERIFY(!buildStateXml(r.engine).contains(QStringLiteral("<replay")));
}

void ApiDocumentsTest::eventsDocument()
{
    ReplayRig r;
    // Ids are padded with zeros to this width, so 7 becomes "007". The negative id further down is
    // written as "000".
    r.replay.idDigits = 3;
    r.replay.listNames[0] = QStringLiteral("Goals & saves");
    ReplayEvent e;
    e.id = 7;
    e.inMs = localMs(10, 0, 0, 0);
    e.outMs = localMs(10, 0, 12, 345);
    e.speed = 0.5;
    // The cameras are a bit mask with camera 1 in the lowest bit: 5 is binary 101, which gives
    // "1,3". Angles are an array from 0, so angles[1] is written as number 2.
    e.cameras = 5;
    e.text = QStringLiteral("Shot <wide>");
    e.angles[1] = QStringLiteral("Behind");
    e.tags = {QStringLiteral("a"), QStringLiteral("b&c")};
    ReplayEvent open;
    open.id = -3;
    open.inMs = localMs(10, 1, 0, 0);
    // An out point of -1 marks an event that has no end yet: "out" is empty and the duration is
    // "0.000" instead of a negative difference.
    open.outMs = -1;
    r.replay.lists[0].events = {e, open};
    // Selection is held by event id, not by position in the list, so only the event with id 7 is
    // marked.
    r.replay.lists[0].selected = {7};
    r.replay.lists[19].events = {open};

    const QString xml = buildReplayEventsXml(r.replay);
    QVERIFY(wellFormed(xml));
    QVERIFY(xml.startsWith(QStringLiteral(
        "<events><list index=\"0\" name=\"Goals &amp; saves\">"
        "<event id=\"007\" in=\"2024-05-06T10:00:00\" out=\"2024-05-06T10:00:12.345\" duration=\"12.345\" "
        "speed=\"50%\" cameras=\"1,3\" selected=\"True\" tags=\"a;b&amp;c\">Shot &lt;wide&gt;"
        "<angle number=\"2\">Behind</angle></event>"
        "<event id=\"000\" in=\"2024-05-06T10:01:00\" out=\"\" duration=\"0.000\" speed=\"--\" cameras=\"\" "
        "selected=\"False\" tags=\"\"></event></list><list index=\"1\" name=\"\"></list>")));
    QVERIFY(xml.endsWith(QStringLiteral("<list index=\"19\" name=\"\"><event id=\"000\" in=\"2024-05-06T10:01:00\" "
                                        "out=\"\" duration=\"0.000\" speed=\"--\" cameras=\"\" selected=\"False\" "
                                        "tags=\"\"></event></list></events>")));
    // The session being closed changes nothing in the events document.
    r.replay.active = false;
    QCOMPARE(buildReplayEventsXml(r.replay), xml);
}

void ApiDocumentsTest::replayCommands()
{
    ReplayRig r;
    // Starts as true, so the first refused call has to write false itself for the check to pass.
    bool handled = true;
    // No session: unhandled, for the line protocol to answer as unknown.
    for (const char* word : {"REPLAYXML", "REPLAYEVENTSXML", "REPLAYXMLTEXT", "REPLAYEVENTSXMLTEXT"}) {
        QCOMPARE(tcp::replayCommand(r.engine, QString::fromLatin1(word), QString(), &handled), QByteArray());
        QVERIFY(!handled);
    }
    // Command words match only in full and in upper case: neither the lower-case word nor the
    // prefix "REPLAYX" is accepted, even with an open session.
    QCOMPARE(tcp::replayCommand(r.engine, r.replay, QStringLiteral("replayxml"), QString(), &handled), QByteArray());
    QVERIFY(!handled);
    QCOMPARE(tcp::replayCommand(r.engine, r.replay, QStringLiteral("REPLAYX"), QString(), &handled), QByteArray());
    QVERIFY(!handled);

    // Converted to UTF-8 first because the length in the reply counts bytes, not characters. It
    // includes the closing line break, so a document of 1000 bytes is announced as 1002.
    const QByteArray document = buildReplayXml(r.engine, r.replay).toUtf8();
    QCOMPARE(tcp::replayCommand(r.engine, r.replay, QStringLiteral("REPLAYXML"), QStringLiteral("ignored"), &handled),
             "REPLAYXML " + QByteArray::number(document.size() + 2) + "\r\n" + document + "\r\n");
    QVERIFY(handled);
    const QByteArray events = buildReplayEventsXml(r.replay).toUtf8();
    QCOMPARE(tcp::replayCommand(r.engine, r.replay, QStringLiteral("REPLAYEVENTSXML"), QString(), &handled),
             "REPLAYEVENTSXML " + QByteArray::number(events.size() + 2) + "\r\n" + events + "\r\n");

    const auto text = [&](const char* word, const char* arguments) {
        return tcp::replayCommand(r.engine, r.replay, QString::fromLatin1(word), QString::fromUtf8(arguments), &handled);
    };
    // Spaces around the expression are dropped, and the reply carries the plain text, "Cam & <1>",
    // not the escaped form that stands in the document.
    QCOMPARE(text("REPLAYXMLTEXT", " /replay/cameras/camera[1] "), QByteArray("REPLAYXMLTEXT OK Cam & <1>\r\n"));
    QCOMPARE(text("REPLAYXMLTEXT", "/replay/@channelMode"), QByteArray("REPLAYXMLTEXT OK AB\r\n"));
    // A failed lookup still gets a reply line, with ER in place of OK. A path that finds nothing
    // and an empty expression have different messages.
    QCOMPARE(text("REPLAYXMLTEXT", "/replay/nothing"), QByteArray("REPLAYXMLTEXT ER XML Entry Not Found\r\n"));
    QCOMPARE(text("REPLAYXMLTEXT", ""), QByteArray("REPLAYXMLTEXT ER Invalid XPath expression.\r\n"));
    // XPath counts from 1 and the index attribute from 0, so the twentieth list answers 19.
    QCOMPARE(text("REPLAYEVENTSXMLTEXT", "/events/list[20]/@index"), QByteArray("REPLAYEVENTSXMLTEXT OK 19\r\n"));
}

void ApiDocumentsTest::replayActivators_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("quad");
    QTest::addColumn<QString>("values"); // Live, AB, A, B, Quad
    QTest::newRow("AB") << "AB" << false << "11000";
    QTest::newRow("A") << "A" << false << "10100";
    // The quad digit doesn't depend on the mode, so it can be 1 beside any channel digit. An
    // unknown mode, as in the next row, sets none of the three channel digits.
    QTest::newRow("B, quad") << "B" << true << "10011";
    QTest::newRow("other mode") << "C" << false << "10000";
}

void ApiDocumentsTest::replayActivators()
{
    QFETCH(QString, mode);
    QFETCH(bool, quad);
    QFETCH(QString, values);
    ReplayRig r;
    r.replay.channelMode = mode;
    r.replay.quad = quad;
    // The order must match the digits of the values column, since the answers are joined in this
    // order. For mode "A" without quad they read 1, 0, 1, 0, 0.
    const QStringList names{"ReplayLive", "ReplayChannelAB", "ReplayChannelA", "ReplayChannelB", "ReplayQuadMode"};
    QString got;
    QString closed;
    for (const QString& name : names) {
        got += tcp::replayActivatorValue(r.replay, name);
        // The engine overload reads the engine's own state, where no session is open, so even the
        // live activator answers "0".
        closed += tcp::replayActivatorValue(r.engine, name);
    }
    QCOMPARE(got, values);
    QCOMPARE(closed, QStringLiteral("00000"));
    // An unknown name answers "0" like an inactive one, not an empty string.
    QCOMPARE(tcp::replayActivatorValue(r.replay, QStringLiteral("ReplaySomething")), QStringLiteral("0"));
}

// Runs the tests with a core application only, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ApiDocumentsTest)
#include "tst_apidocuments.moc"
