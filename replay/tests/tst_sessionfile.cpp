// The replay session file and the preset element: the written text, the
// round trip, what the readers drop and clamp, damaged and missing files
// with the backup, and the "replay" element inside a whole preset file.
#include "engine/preset/presetdata.h"
#include "engine/preset/presetxml.h"
#include "replay/replaypreset.h"
#include "replay/sessionfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using namespace tolv;
using namespace tolv::replay;

namespace {

// Wraps a body in the session root element. A row that passes its own root attributes replaces the
// default nextEventId. Both strings go in unescaped, so a row has to hand over valid XML text.
QByteArray session(const QByteArray& body, const QByteArray& root = "nextEventId=\"0\"")
{
    return "<?xml version=\"1.0\"?><replaySession version=\"1\" " + root + ">" + body + "</replaySession>";
}

// A state with something in every field the session file keeps.
ReplayState filledState()
{
    // The ampersands, quotes and angle brackets force escaping in attributes and in element text.
    // Values sit at both ends of the arrays, lists 0 and 19 and angles 0 and 7, so an index that
    // is off by one shows up.
    ReplayState s;
    s.preRoll = 5;
    s.postRoll = 10;
    s.doubleClickPlay = true;
    s.autoSort = false;
    s.continuePlayback = true;
    s.playEventsToOutput = false;
    s.idDigits = 3;
    s.musicFile = QStringLiteral("/music/theme & \"intro\".mp3");
    s.showLiveSources = true;
    s.previewAllAngles = true;
    s.audioBelow100 = false;
    s.onlyVideoOnMultiView = true;
    s.tags = {QStringLiteral("Goal"), QStringLiteral("<Save>")};
    s.listNames[0] = QStringLiteral("First half");
    s.listNames[19] = QStringLiteral("Extra & more");
    ReplayEvent a;
    a.id = 4;
    a.inMs = 1714557600000;
    a.outMs = 1714557605500;
    // One third has no short decimal form, so it shows the rounding of the written speed.
    a.speed = 1.0 / 3.0;
    a.cameras = 5;
    a.text = QStringLiteral("Header <by> \"9\"");
    a.angles[0] = QStringLiteral("wide");
    a.angles[7] = QStringLiteral("goal cam");
    a.tags = {QStringLiteral("Goal"), QStringLiteral("Top")};
    ReplayEvent b;
    // This event leaves outMs, speed and cameras at their defaults, so the round trip covers those
    // too.
    b.id = 7;
    b.inMs = 1714557700000;
    s.lists[0].events = {a, b};
    // The selection is set although the file does not carry it; roundTrip() relies on that.
    s.lists[0].selected = {4};
    ReplayEvent c;
    c.id = 9;
    c.speed = 0.5;
    // All 32 bits set, the largest value the camera mask can hold.
    c.cameras = 0xffffffffu;
    s.lists[19].events = {c};
    // One above the highest id, 9. The reader raises a lower number, so a smaller value here would
    // come back changed and break the round trip.
    s.nextEventId = 10;
    return s;
}

// A file that cannot be opened gives an empty array, so comparing with a written session fails
// instead of stopping here.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole content of the file. The QFile closes at the end of the function, so the
// bytes are on disk before the caller loads them. QVERIFY returns from this helper only: a failure
// is recorded, but the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Reads one element as the preset reader would meet it. The config is taken by value and serves as
// the starting point, so attributes that keep their value show what the caller passed in.
ReplaySessionConfig readConfigText(const QByteArray& element, ReplaySessionConfig config = {})
{
    // readConfig() is called with the reader already on the start element, so the loop first steps
    // past the start of the document.
    QXmlStreamReader reader(element);
    while (!reader.atEnd() && !reader.isStartElement())
        reader.readNext();
    readConfig(reader, config);
    return config;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the rows for the slot
// of the same name. A new test has to be declared here to be run.
class SessionFileTest : public QObject {
    Q_OBJECT

private slots:
    void writtenText();
    void roundTrip();
    void readerRules_data();
    void readerRules();
    void damagedFileChangesNothing();
    void saveKeepsBackup();
    void loadFallsBackToBackup();
    void configElement_data();
    void configElement();
    void presetElement_data();
    void presetElement();
    void presetFile();
};

// Pins the exact text, with its order of attributes, indentation and True/False spelling. The
// comparison runs up to the end of list 1, which holds the only event.
void SessionFileTest::writtenText()
{
    ReplayState s;
    s.nextEventId = 3;
    s.tags = {QStringLiteral("a&b")};
    s.listNames[1] = QStringLiteral("Two");
    ReplayEvent e;
    e.id = 2;
    e.inMs = 1000;
    e.speed = 0.25;
    e.cameras = 5;
    // Array positions count from 0 and the angle numbers in the file from 1, so angles[2] is
    // written as number 3.
    e.angles[2] = QStringLiteral("left");
    s.lists[1].events = {e};
    const QString text = QString::fromUtf8(writeSessionFile(s));
    QVERIFY2(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                           "<replaySession version=\"1\" nextEventId=\"3\">\n"
                                           " <options preRoll=\"0\" postRoll=\"0\" doubleClickPlay=\"False\" "
                                           "autoSort=\"True\" continuePlayback=\"False\" playEventsToOutput=\"True\" "
                                           "idDigits=\"4\" musicFile=\"\" showLiveSources=\"False\" "
                                           "previewAllAngles=\"False\" audioBelow100=\"True\" "
                                           "onlyVideoOnMultiView=\"False\"/>\n"
                                           " <tags>\n  <tag>a&amp;b</tag>\n </tags>\n"
                                           " <lists>\n  <list index=\"0\" name=\"\"/>\n"
                                           "  <list index=\"1\" name=\"Two\">\n"
                                           "   <event id=\"2\" in=\"1000\" out=\"-1\" speed=\"0.25\" cameras=\"5\" "
                                           "text=\"\">\n"
                                           "    <angle number=\"3\" text=\"left\"/>\n"
                                           "   </event>\n  </list>\n")),
             qPrintable(text));
    // All 20 lists are written even when empty. The space in the search text keeps the enclosing
    // lists element out of the count.
    QCOMPARE(text.count(QStringLiteral("<list ")), 20);
    QVERIFY(text.contains(QStringLiteral("  <list index=\"19\" name=\"\"/>\n </lists>\n</replaySession>")));
    // Tags only when the event has some; the speed in six digits.
    QVERIFY(!text.contains(QStringLiteral("tags=")));
    QVERIFY(QString::fromUtf8(writeSessionFile(filledState())).contains(QStringLiteral("speed=\"0.333333\"")));
}

// Checks what comes back from the file and also what reading does to fields the file does not
// hold. The target starts with a folder, a selection and a channel mode: the folder and the mode
// must survive, the selection must go.
void SessionFileTest::roundTrip()
{
    const ReplayState written = filledState();
    ReplayState read;
    read.config.folder = QStringLiteral("/kept");
    read.lists[3].selected = {99};
    read.channelMode = QStringLiteral("B");
    QString error;
    QVERIFY2(readSessionFile(writeSessionFile(written), read, &error), qPrintable(error));

    // Expected is the written state with the known differences applied. Comparing whole states
    // means a new field that gets lost fails here.
    ReplayState expected = written;
    expected.lists[0].selected.clear();
    // The written text 0.333333 parses to the same double as this literal, so the exact comparison
    // holds.
    expected.lists[0].events[0].speed = 0.333333; // six significant digits
    expected.config.folder = QStringLiteral("/kept");
    expected.channelMode = QStringLiteral("B"); // not in the file
    QVERIFY(read == expected);
    QVERIFY(read.lists[3].selected.isEmpty());
}

// The expected text describes the state after reading. Each event is printed as id, in, out, speed
// and cameras, followed by its angles, text and tags if it has them. "2 0 -1 -1 0" is event 2 with
// nothing else given: in 0, out -1, speed -1, no cameras.
void SessionFileTest::readerRules_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expected");
    // The highest id is 9, so the 3 in the file is raised to 10; otherwise a new event could get
    // an id already in use. The events stay in file order, 9 before 2.
    QTest::newRow("next id above the highest")
        << session("<lists><list index=\"0\"><event id=\"9\" in=\"5\"/><event id=\"2\"/></list></lists>",
                   "nextEventId=\"3\"")
        << "next 10; list0: 9 5 -1 -1 0, 2 0 -1 -1 0";
    // 30 is already above 2, so it stays and ids used earlier are not handed out again. The list
    // also shows that the reader takes a list directly under the root.
    QTest::newRow("next id kept when higher")
        << session("<list index=\"0\"><event id=\"2\"/></list>", "nextEventId=\"30\"") << "next 30; list0: 2 0 -1 -1 0";
    // With no events, an unreadable number gives 0.
    QTest::newRow("next id unreadable") << session("", "nextEventId=\"x\"") << "next 0";
    // A speed of 1 is still accepted. 1.5 and nan are not, and become -1, the same as a missing
    // speed. The event itself is kept.
    QTest::newRow("speeds")
        << session("<list index=\"2\"><event id=\"1\" speed=\"1.5\"/><event id=\"2\" speed=\"0.25\"/>"
                   "<event id=\"3\" speed=\"nan\"/><event id=\"4\" speed=\"1\"/></list>")
        << "next 5; list2: 1 0 -1 -1 0, 2 0 -1 0.25 0, 3 0 -1 -1 0, 4 0 -1 1 0";
    // 4294967295 is the largest 32-bit value and is kept. One more, or a negative number, gives 0
    // and does not wrap round to other cameras.
    QTest::newRow("cameras")
        << session("<list index=\"0\"><event id=\"1\" cameras=\"4294967295\"/><event id=\"2\" cameras=\"4294967296\"/>"
                   "<event id=\"3\" cameras=\"-1\"/></list>")
        << "next 4; list0: 1 0 -1 -1 4294967295, 2 0 -1 -1 0, 3 0 -1 -1 0";
    // Lists run from 0 to 19, so index 20 and an unreadable index lose their events. Event 4 is
    // kept, its bad out time becomes -1, and the next id follows from it alone.
    QTest::newRow("events outside a list dropped")
        << session("<event id=\"1\"/><list index=\"20\"><event id=\"2\"/></list><list index=\"x\"><event id=\"3\"/>"
                   "</list><list index=\"5\"><event id=\"4\" out=\"x\"/></list>")
        << "next 5; list5: 4 0 -1 -1 0";
    // 2147483647 is the largest 32-bit int. One above it would overflow, so the next id stays at
    // the same number.
    QTest::newRow("an id at the top") << session("<list index=\"0\"><event id=\"2147483647\"/></list>")
                                      << "next 2147483647; list0: 2147483647 0 -1 -1 0";
    // Number 9 is past the eight angles and is dropped. The last angle comes after its event has
    // closed, so it must not be added to event 1.
    QTest::newRow("angles")
        << session("<list index=\"1\"><event id=\"1\"><angle number=\"2\" text=\"two\"/><angle number=\"9\" "
                   "text=\"nine\"/></event><angle number=\"3\" text=\"after\"/></list>")
        << "next 2; list1: 1 0 -1 -1 0 angle2 two";
    // Tags are trimmed and empty ones dropped, so ";x;;y;" gives just x and y.
    QTest::newRow("tags and names")
        << session("<tags><tag> a </tag><tag></tag><tag>b</tag></tags><list index=\"4\" name=\"Four\">"
                   "<event id=\"1\" tags=\";x;;y;\" text=\"t\"/></list>")
        << "next 2; tags a|b; name4 Four; list4: 1 0 -1 -1 0 text t tags x|y";
    // Out of range numbers go to the nearest limit: 90 becomes 60, -3 becomes 0 and 5 becomes 4.
    QTest::newRow("options clamped")
        << session("<options preRoll=\"90\" postRoll=\"-3\" idDigits=\"5\" musicFile=\"/m/a.wav\"/>")
        << "next 0; options 60 0 4 /m/a.wav";
    // Switches ignore case. "no" counts as false, while an empty audioBelow100 keeps its default
    // of true and so is not listed. The space before the semicolon is the empty music file.
    QTest::newRow("options read")
        << session("<options preRoll=\"2\" postRoll=\"7\" idDigits=\"3\" autoSort=\"false\" doubleClickPlay=\"TRUE\" "
                   "audioBelow100=\"\" playEventsToOutput=\"no\"/>")
        << "next 0; options 2 7 3 ; switches dc sort0 out0";
}

// Turns the state into the text described with the rows and compares that. Parts that still have
// their default are left out, so a row names just what its file changes, and an unexpected change
// appears as an extra part.
void SessionFileTest::readerRules()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);
    ReplayState s;
    QString error;
    QVERIFY2(readSessionFile(file, s, &error), qPrintable(error));
    QStringList parts{QStringLiteral("next %1").arg(s.nextEventId)};
    if (!s.tags.isEmpty())
        parts << QStringLiteral("tags ") + s.tags.join(u'|');
    for (int i = 0; i < kReplayLists; ++i) {
        if (!s.listNames[size_t(i)].isEmpty())
            parts << QStringLiteral("name%1 %2").arg(i).arg(s.listNames[size_t(i)]);
    }
    for (int i = 0; i < kReplayLists; ++i) {
        QStringList events;
        for (const ReplayEvent& e : s.lists[size_t(i)].events) {
            QString text = QStringLiteral("%1 %2 %3 %4 %5").arg(e.id).arg(e.inMs).arg(e.outMs).arg(e.speed).arg(e.cameras);
            // Prints the angle number as the file counts it, one above the array position.
            for (int n = 0; n < kReplayCameras; ++n) {
                if (!e.angles[size_t(n)].isEmpty())
                    text += QStringLiteral(" angle%1 %2").arg(n + 1).arg(e.angles[size_t(n)]);
            }
            if (!e.text.isEmpty())
                text += QStringLiteral(" text ") + e.text;
            if (!e.tags.isEmpty())
                text += QStringLiteral(" tags ") + e.tags.join(u'|');
            events << text;
        }
        if (!events.isEmpty())
            parts << QStringLiteral("list%1: %2").arg(i).arg(events.join(QStringLiteral(", ")));
    }
    const ReplayState defaults;
    // 4 is the default number of id digits, so a state without options adds no part.
    if (s.preRoll || s.postRoll || s.idDigits != 4 || !s.musicFile.isEmpty())
        parts << QStringLiteral("options %1 %2 %3 %4").arg(s.preRoll).arg(s.postRoll).arg(s.idDigits).arg(s.musicFile);
    // The switches are measured against a fresh state. A name ending in 0 marks one that is on by
    // default and was turned off.
    QStringList switches;
    if (s.doubleClickPlay != defaults.doubleClickPlay)
        switches << QStringLiteral("dc");
    if (s.autoSort != defaults.autoSort)
        switches << QStringLiteral("sort0");
    if (s.playEventsToOutput != defaults.playEventsToOutput)
        switches << QStringLiteral("out0");
    if (s.audioBelow100 != defaults.audioBelow100)
        switches << QStringLiteral("below0");
    if (!switches.isEmpty())
        parts << QStringLiteral("switches ") + switches.join(u' ');
    QCOMPARE(parts.join(QStringLiteral("; ")), expected);
}

// A failed read must leave the caller's state as it was, even when the damage comes late in the
// file. The starting state has its own id and tag, so both a partial read and a reset would be
// noticed.
void SessionFileTest::damagedFileChangesNothing()
{
    const QByteArray good = writeSessionFile(filledState());
    const ReplayState before = [] {
        ReplayState s;
        s.nextEventId = 77;
        s.tags = {QStringLiteral("old")};
        return s;
    }();
    ReplayState s = before;
    QString error;
    // Half the file is well formed up to the cut, so the reader has already met valid options and
    // events when the error comes.
    QVERIFY(!readSessionFile(good.left(good.size() / 2), s, &error));
    QVERIFY2(error.startsWith(QStringLiteral("Replay session file is damaged: ")), qPrintable(error));
    QVERIFY(s == before);
    QVERIFY(!readSessionFile("<presets/>", s, &error));
    QCOMPARE(error, QStringLiteral("Not a replay session file."));
    // Empty input gives the same message as a foreign root element, not the one for damage.
    QVERIFY(!readSessionFile(QByteArray(), s, &error));
    QCOMPARE(error, QStringLiteral("Not a replay session file."));
    QVERIFY(s == before);
}

void SessionFileTest::saveKeepsBackup()
{
    QTemporaryDir dir;
    ReplayState s = filledState();
    // An empty folder has nothing to save.
    QVERIFY(saveSession(s));
    // Neither of the two folders exists yet, so the save has to create the whole path.
    s.config.folder = dir.path() + QStringLiteral("/new/session");
    const QString path = s.config.folder + QStringLiteral("/replay-events.xml");

    QVERIFY(saveSession(s));
    const QByteArray first = readAll(path);
    QCOMPARE(first, writeSessionFile(s));
    // The first save has no earlier file to keep.
    QVERIFY(!QFile::exists(path + QStringLiteral(".backup")));

    // Changes the content, so the old and the new file can be told apart.
    s.nextEventId = 11;
    QVERIFY(saveSession(s));
    QCOMPARE(readAll(path + QStringLiteral(".backup")), first);
    QCOMPARE(readAll(path), writeSessionFile(s));
    // No temporary file is left behind.
    QCOMPARE(QDir(s.config.folder).entryList(QDir::Files),
             (QStringList{QStringLiteral("replay-events.xml"), QStringLiteral("replay-events.xml.backup")}));

    // A folder that cannot exist.
    writeFile(dir.path() + QStringLiteral("/plain"), "x");
    // The parent is a regular file, so the folder cannot be created whatever rights the test runs
    // with.
    s.config.folder = dir.path() + QStringLiteral("/plain/sub");
    QString error;
    QVERIFY(!saveSession(s, &error));
    QCOMPARE(error, QStringLiteral("Replay session file cannot be written: %1/plain/sub/replay-events.xml")
                        .arg(dir.path()));
}

// Goes through the cases in order: no folder, no files, a damaged main file, both damaged, and a
// folder in place of the file. The steps build on the files left by the ones before.
void SessionFileTest::loadFallsBackToBackup()
{
    QTemporaryDir dir;
    ReplayState s;
    // The marker text separates two quiet failures. Without a folder the error is left alone; with
    // a folder but no files it is cleared.
    QString error = QStringLiteral("untouched");
    QVERIFY(!loadSession(s, &error)); // no folder
    QCOMPARE(error, QStringLiteral("untouched"));

    s.config.folder = dir.path();
    const QString path = dir.path() + QStringLiteral("/replay-events.xml");
    QVERIFY(!loadSession(s, &error)); // neither file
    QCOMPARE(error, QString());

    const ReplayState good = filledState();
    writeFile(path + QStringLiteral(".backup"), writeSessionFile(good));
    const QByteArray text = writeSessionFile(good);
    // The last 40 bytes include the closing root tag, so the parser reaches the end too early.
    writeFile(path, text.left(text.size() - 40)); // cut short
    QVERIFY(loadSession(s, &error));
    // The values can come only from the backup, as the main file is cut and s started empty.
    QCOMPARE(s.nextEventId, 10);
    QCOMPARE(s.lists[19].events.size(), 1);

    // Both damaged: the error of the last read.
    writeFile(path + QStringLiteral(".backup"), "<replaySession><list");
    // A fresh state, so the check below shows that two failed reads left nothing in it.
    ReplayState other;
    other.config.folder = dir.path();
    QVERIFY(!loadSession(other, &error));
    QVERIFY2(error.startsWith(QStringLiteral("Replay session file is damaged: ")), qPrintable(error));
    QCOMPARE(other.nextEventId, 0);

    // A session file that is no regular file is refused and the backup read.
    QVERIFY(QFile::remove(path));
    // A folder with the name of the session file exists but cannot be read as one.
    QVERIFY(QDir().mkdir(path));
    writeFile(path + QStringLiteral(".backup"), writeSessionFile(good));
    QVERIFY(loadSession(other, &error));
    QCOMPARE(other.nextEventId, 10);
    // Removes the backup too, so that the refusal of the main file is the error reported. The
    // folder has to go first only because it is made anew below.
    QVERIFY(QDir().rmdir(path));
    QVERIFY(QFile::remove(path + QStringLiteral(".backup")));
    QVERIFY(QDir().mkdir(path));
    QVERIFY(!loadSession(other, &error));
    QCOMPARE(error, QStringLiteral("Replay session file is damaged: not a regular file"));
}

void SessionFileTest::configElement_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QString>("expected");
    // folder size rate quality autoDelete buffer audio master in out event matchSpeed
    // Missing attributes: the folder empty, autoDelete and matchSpeed False,
    // the buffer 1; the others keep their values.
    QTest::newRow("nothing") << QByteArray() << "|1280x720|50p|SQ|False|1|Camera2|MA|Wipe,100|Wipe,100|Wipe,100|False";
    // The reader cleans up what it can: the frame rate loses its prefix, comma and capital, the
    // quality its spaces, and names get their usual case. "yes" is not taken as true, and a buffer
    // of 12 is limited to 8.
    QTest::newRow("all")
        << QByteArray("folder=\"/Volumes/Game\" resolution=\"1920x1080\" frameRate=\"ntsc 59,94P\" quality=\" lq \" "
                      "autoDelete=\"yes\" buffer=\"12\" audioSource=\"follow\" masterChannels=\"busb\" "
                      "inTransition=\"merge,800\" outTransition=\"Cut,0\" eventTransition=\"Stinger3,1200\" "
                      "matchSpeed=\"TRUE\"")
        << "/Volumes/Game|1920x1080|59.94p|LQ|False|8|Follow|BusB|Merge,800|Cut,0|Stinger3,1200|True";
    // Values that cannot be used leave the earlier ones in place. A transition needs exactly a
    // name and a duration that is not negative. The buffer differs: "x" gives 1, not the earlier
    // 3.
    QTest::newRow("kept values")
        << QByteArray("resolution=\"1920x\" frameRate=\"45p\" quality=\"MQ\" buffer=\"x\" audioSource=\"Camera9\" "
                      "masterChannels=\"EF\" inTransition=\"Fade\" outTransition=\"Fade,-1\" "
                      "eventTransition=\"Fade,5,6\"")
        << "|1280x720|50p|SQ|False|1|Camera2|MA|Wipe,100|Wipe,100|Wipe,100|False";
    // One bad side rejects the whole resolution, so 1080 is not combined with the earlier width. A
    // buffer of 0 is raised to 1.
    QTest::newRow("zero width") << QByteArray("resolution=\"0x1080\" buffer=\"0\"")
                                << "|1280x720|50p|SQ|False|1|Camera2|MA|Wipe,100|Wipe,100|Wipe,100|False";
}

void SessionFileTest::configElement()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QString, expected);
    // The starting values differ from those given for missing attributes, for example buffer 3
    // against 1, so kept and reset fields can be told apart.
    ReplaySessionConfig start;
    start.folder = QStringLiteral("/earlier");
    start.width = 1280;
    start.height = 720;
    start.frameRate = QStringLiteral("50p");
    start.quality = QStringLiteral("SQ");
    start.autoDelete = true;
    start.buffer = 3;
    start.audioSource = QStringLiteral("Camera2");
    start.masterChannels = QStringLiteral("MA");
    start.inTransition = start.outTransition = start.eventTransition = {QStringLiteral("Wipe"), 100};
    start.matchSpeed = true;
    const ReplaySessionConfig c = readConfigText("<session " + attributes + "/>", start);
    const auto t = [](const ReplayTransition& x) { return x.effect + u',' + QString::number(x.durationMs); };
    const QString got = QStringList{c.folder,
                                    QStringLiteral("%1x%2").arg(c.width).arg(c.height),
                                    c.frameRate,
                                    c.quality,
                                    c.autoDelete ? QStringLiteral("True") : QStringLiteral("False"),
                                    QString::number(c.buffer),
                                    c.audioSource,
                                    c.masterChannels,
                                    t(c.inTransition),
                                    t(c.outTransition),
                                    t(c.eventTransition),
                                    c.matchSpeed ? QStringLiteral("True") : QStringLiteral("False")}
                            .join(u'|');
    QCOMPARE(got, expected);
}

void SessionFileTest::presetElement_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QString>("expected"); // mode cameras quad
    // Camera numbers are limited to 1 to 8, so 0 becomes 1 and 11 becomes 8. Missing or unreadable
    // ones fall back to 1, 2, 1 and 2 for A to D.
    QTest::newRow("b") << QByteArray("<replay channelMode=\"b\" cameraA=\"0\" cameraB=\"11\" quad=\"true\"/>")
                       << "B 1 8 1 2 True";
    QTest::newRow("ab") << QByteArray("<replay channelMode=\"ab\" cameraC=\"3\" cameraD=\"x\"/>") << "AB 1 2 3 2 False";
    QTest::newRow("a") << QByteArray("<replay channelMode=\"A\" cameraA=\"-4\" quad=\"no\"/>") << "A 1 2 1 2 False";
    // An unknown mode falls back to AB, as a missing one does.
    QTest::newRow("unknown mode") << QByteArray("<replay channelMode=\"C\"/>") << "AB 1 2 1 2 False";
    QTest::newRow("no mode") << QByteArray("<replay cameraD=\"8\"/>") << "AB 1 2 1 8 False";
}

void SessionFileTest::presetElement()
{
    QFETCH(QByteArray, element);
    QFETCH(QString, expected);
    QXmlStreamReader reader(element);
    while (!reader.atEnd() && !reader.isStartElement())
        reader.readNext();
    PresetData data;
    preset::readReplay(reader, data);
    const ReplayPresetPart part = presetPart(data);
    // The element alone marks the replay as present; none of the rows has a session inside.
    QVERIFY(part.hasReplay);
    QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5 %6")
                 .arg(part.channelMode)
                 .arg(part.cameras[0])
                 .arg(part.cameras[1])
                 .arg(part.cameras[2])
                 .arg(part.cameras[3])
                 .arg(part.quad ? QStringLiteral("True") : QStringLiteral("False")),
             expected);
}

void SessionFileTest::presetFile()
{
    const PresetSection section;
    // Sections holds a pointer to the local section, which therefore has to outlive the write and
    // read calls.
    const preset::Sections sections{&section};
    PresetData data;
    // Without a session there is no element, and reading gives none.
    QByteArray bytes = preset::write(data, sections);
    QVERIFY(!bytes.contains("<replay"));
    PresetData read;
    QVERIFY(preset::read(bytes, &read, nullptr, sections));
    QVERIFY(!presetPart(read).hasReplay);

    ReplayPresetPart part;
    part.hasReplay = true;
    part.channelMode = QStringLiteral("B");
    // Four different numbers, so swapped cameras would show.
    part.cameras = {3, 4, 5, 6};
    part.quad = true;
    part.config.folder = QStringLiteral("/media/Game 1");
    part.config.width = 1280;
    part.config.height = 720;
    part.config.frameRate = QStringLiteral("50i");
    part.config.buffer = 4;
    // The id is new on each run, so the text of this camera is not compared; the round trip at the
    // end covers it.
    part.config.cameras[0] = {ReplayCameraSource::Input, QUuid::createUuid(), 1};
    part.config.cameras[1] = {ReplayCameraSource::Output, QUuid(), 2};
    // Position 1 belongs to camera number 2, the same one that gets Output 2 above.
    part.config.storage[1] = QStringLiteral("/fast");
    part.config.outTransition = {QStringLiteral("Merge"), 800};
    setPresetPart(data, part);
    bytes = preset::write(data, sections);
    const QString text = QString::fromUtf8(bytes);
    // Between the outputs and the shortcuts, with its session and 8 cameras.
    const qsizetype replay = text.indexOf(QStringLiteral("<replay "));
    QVERIFY(replay > text.indexOf(QStringLiteral("<master ")));
    QVERIFY(replay < text.indexOf(QStringLiteral("<shortcuts")));
    QVERIFY(text.contains(QStringLiteral("<replay channelMode=\"B\" cameraA=\"3\" cameraB=\"4\" cameraC=\"5\" "
                                         "cameraD=\"6\" quad=\"True\">")));
    // Quality, audio source, master channels and two of the transitions were not set, so this also
    // pins their defaults.
    QVERIFY(text.contains(QStringLiteral("<session folder=\"/media/Game 1\" resolution=\"1280x720\" "
                                         "frameRate=\"50i\" quality=\"HQ\" autoDelete=\"False\" buffer=\"4\" "
                                         "audioSource=\"Camera1\" masterChannels=\"Master\" "
                                         "inTransition=\"Fade,500\" outTransition=\"Merge,800\" "
                                         "eventTransition=\"Fade,500\" matchSpeed=\"False\">")));
    QCOMPARE(text.count(QStringLiteral("<camera number=")), 8);
    QVERIFY(text.contains(QStringLiteral("<camera number=\"2\" source=\"Output2\" storage=\"/fast\"/>")));
    // A camera without a source is still written, but without a storage attribute.
    QVERIFY(text.contains(QStringLiteral("<camera number=\"3\" source=\"None\"/>")));

    QVERIFY(preset::read(bytes, &read, nullptr, sections));
    QVERIFY(presetPart(read) == part);
}

// Runs without a GUI application. The moc file below is needed because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(SessionFileTest)
#include "tst_sessionfile.moc"
