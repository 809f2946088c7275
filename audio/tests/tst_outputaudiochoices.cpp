// Output audio choices: the four choice lists, choice matching, the delay and
// recording channel limits, the edit of the output configuration's audio
// fields by "<target>,<property>,<value>" for every target and property, and
// SetOutputAudioProperty over the HTTP API on loopback with what a saved
// preset then holds, the outputsChanged signal, and the engines list.
#include "api/apiserver.h"
#include "api/tests/httpclient.h"
#include "audio/audioarea.h"
#include "audio/outputaudiochoices.h"
#include "audio/outputaudiofunctions.h"
#include "engine/engine.h"
#include "engine/preset/presetfiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

#include <functional>
#include <thread>

using namespace tolv;
using namespace tolv::test;

// Checks the audio editing functions first on bare values and configurations, then through an
// engine with its HTTP server and saved preset. Most cases are table rows: a `_data` method fills
// the rows and its partner runs once for each. Edit rows carry a function that makes the expected
// change on a second configuration, and the two are compared whole, so an edit that also touches
// another field fails. The declaration here lets such a function travel in a test column. The last
// test follows which engine audio2Engine() finds as engines come and go.
Q_DECLARE_METATYPE(std::function<void(tolv::OutputConfig&)>)

namespace {

using ConfigChange = std::function<void(OutputConfig&)>;

// Engines made here get the audio area, as the application makes them.
void installTestAreas()
{
    // A factory goes in, not a finished area, so an area is built around the context it is handed.
    // This has to run before the first Engine is made.
    installAreas({[](AreaContext& context) { return std::make_unique<audio::AudioArea>(context); }});
}

const QString kThreeParts = QStringLiteral("Value must be <target>,<property>,<value> (e.g. Recording,Channels,MAB).");
// Also serves as the mark of success: edits() expects `ok` to be true exactly when a row's message
// equals this text.
const QString kDone = QStringLiteral("Function completed successfully.");
// One text answers both a number beyond the limits and text that is no whole number at all.
const QString kDelayRange = QStringLiteral("Delay must be a number of milliseconds from -2000 to 2000.");

// The parts are joined with + and not filled in with chained arg() calls: a property sent as "%1"
// would itself be taken for a marker by the next arg(). The rows that send %1 and %2 depend on
// this.
QString unknownProperty(const QString& property, const QString& target)
{
    return QStringLiteral("Unknown property ") + property + QStringLiteral(" for ") + target
        + QStringLiteral(" (Channels, Enabled, Delay, WavRecord).");
}

QString unknownTarget(const QString& target)
{
    return QStringLiteral("Unknown target ") + target
        + QStringLiteral(" (Recording, Recording2, Stream1-5, External1-4, Output1-4, RazuzOvurov).");
}

// The list is printed in its own order, so reordering a choice list changes this message as well
// as the list.
QString notAChoice(const QString& value, const QStringList& list)
{
    return value + QStringLiteral(" is not an audio choice here (") + list.join(QLatin1String(", "))
        + QStringLiteral(").");
}

// The order counts, since the lists are compared entry by entry. Outputs are expected to offer
// these same 18 entries.
const QStringList kRecordingList{"Master", "BusA", "BusB",     "BusC", "BusD", "BusE", "BusF", "BusG", "MA",
                                 "MAB",    "MABC", "MABCDEFG", "AB",   "CD",   "ABCD", "DE",   "FG",   "DEFG"};
// The recording list without MABC and MABCDEFG: 18 - 2 = 16 entries.
const QStringList kStreamingList{"Master", "BusA", "BusB", "BusC", "BusD", "BusE", "BusF", "BusG",
                                 "MA",     "MAB",  "AB",   "CD",   "ABCD", "DE",   "FG",   "DEFG"};
// The recording list with Input put before Master and None after it: 18 + 2 = 20 entries.
const QStringList kRazuzOvurovList{"Input", "Master", "None", "BusA", "BusB", "BusC", "BusD",
                                   "BusE",  "BusF",   "BusG", "MA",   "MAB",  "MABC", "MABCDEFG",
                                   "AB",    "CD",     "ABCD", "DE",   "FG",   "DEFG"};

// The HTTP API on loopback in front of an engine with the audio area.
struct Desk {
    // The order of the members matters: the server is built on the engine, so the engine must be
    // made before it and destroyed after it. The folder comes first and therefore outlives both.
    QTemporaryDir dir;
    Engine engine{std::make_shared<ManualClock>()};
    ApiServer server{engine};

    // Port 0 lets the system pick a free port, so runs side by side do not collide. The second
    // test makes sure the port really chosen can be read back, because call() needs it.
    bool start() { return server.start(QStringLiteral("127.0.0.1"), 0) && server.port() != 0; }
    Reply call(const QString& function, const QString& input, const QString& value)
    {
        // Encoding keeps blanks, commas and ampersands in a part from being read as query syntax:
        // "Recording,Delay,-150" travels as "Recording%2CDelay%2C-150".
        QByteArray target = "/api?Function=" + QUrl::toPercentEncoding(function);
        // An empty input leaves the parameter out altogether and does not send it with an empty
        // value.
        if (!input.isEmpty())
            target += "&Input=" + QUrl::toPercentEncoding(input);
        target += "&Value=" + QUrl::toPercentEncoding(value);
        return httpRequest(server.port(), target);
    }
    // A reference to the engine's live settings: it shows later edits, so whoever needs the state
    // of a given moment must copy it.
    const OutputConfig& config() const { return engine.settings().outputs.config; }
};

// The JSON text of the outputs element of a preset file, as an object.
QJsonObject presetOutputsJson(const QString& path)
{
    // A file that cannot be opened, has no such element or holds text that is not a JSON object
    // gives an empty object. The caller's field checks then fail on the missing values.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    QXmlStreamReader xml(&file);
    // Tells a config element inside outputs from one of the same name elsewhere in the preset.
    bool inOutputs = false;
    // atEnd() is also true after a parse error, so a malformed file ends the loop and does not
    // hang it.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("outputs"))
            inOutputs = true;
        else if (xml.isEndElement() && xml.name() == QLatin1String("outputs"))
            inOutputs = false;
        else if (inOutputs && xml.isStartElement() && xml.name() == QLatin1String("config"))
            return QJsonDocument::fromJson(xml.readElementText().toUtf8()).object();
    }
    return QJsonObject();
}

} // namespace

// QtTest calls initMain() before it creates the application object, thus ahead of every test
// method. It pairs the slots by name: matching_data() fills the table, then matching() runs for
// each row. A renamed slot needs its partner renamed too.
class TestOutputAudioChoices : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void listsInOrder();
    void matching_data();
    void matching();
    void delayClamped_data();
    void delayClamped();
    void recordingChannels_data();
    void recordingChannels();

    void edits_data();
    void edits();
    void everyPropertyOfEveryTarget_data();
    void everyPropertyOfEveryTarget();

    void overHttpApi();
    void engineList();
};

void TestOutputAudioChoices::listsInOrder()
{
    QCOMPARE(recordingAudioChoices(), kRecordingList);
    QCOMPARE(streamingAudioChoices(), kStreamingList);
    QCOMPARE(outputAudioChoices(), kRecordingList);
    QCOMPARE(razuzOvurovAudioChoices(), kRazuzOvurovList);
    // The counts are written out as a second check: an entry dropped from both the choice list and
    // the table above would pass the comparison but not this.
    QCOMPARE(recordingAudioChoices().size(), 18);
    QCOMPARE(streamingAudioChoices().size(), 16);
    QCOMPARE(razuzOvurovAudioChoices().size(), 20);
}

void TestOutputAudioChoices::matching_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("text");
    // The expected result is the list's own spelling, not the text as typed; an empty string
    // stands for no match.
    QTest::addColumn<QString>("entry");

    QTest::newRow("busa with blanks") << kRecordingList << "  busa "
                                      << "BusA";
    // Only blanks around the text are dropped. One inside it makes a different word, so "Bus A"
    // does not find BusA.
    QTest::newRow("Bus A with an inner blank") << kRecordingList << "Bus A"
                                               << "";
    QTest::newRow("mabcdefg") << kRecordingList << "mabcdefg"
                              << "MABCDEFG";
    QTest::newRow("MABC not offered to streams") << kStreamingList << "MABC"
                                                 << "";
    QTest::newRow("input on the multi-recorder") << kRazuzOvurovList << "input"
                                                 << "Input";
    QTest::newRow("none on the multi-recorder") << kRazuzOvurovList << "NONE"
                                                << "None";
    QTest::newRow("None not offered to recordings") << kRecordingList << "None"
                                                    << "";
    QTest::newRow("empty text") << kRecordingList << ""
                                << "";
    QTest::newRow("blanks only") << kRecordingList << "   "
                                 << "";
    // "Ab" equals both entries when case is ignored, so the order of the list decides and "ab" is
    // returned.
    QTest::newRow("the first of two equal entries") << QStringList{"ab", "AB"} << "Ab"
                                                    << "ab";
}

void TestOutputAudioChoices::matching()
{
    QFETCH(QStringList, list);
    QFETCH(QString, text);
    QFETCH(QString, entry);
    QCOMPARE(matchAudioChoice(list, text), entry);
}

void TestOutputAudioChoices::delayClamped_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("clamped");
    // Clamping moves a value to the nearer limit, -5000 to -2000. The edit by text differs: it
    // refuses -2001 and changes nothing.
    QTest::newRow("-5000") << -5000 << -2000;
    QTest::newRow("-2000") << -2000 << -2000;
    QTest::newRow("-1") << -1 << -1;
    QTest::newRow("2000") << 2000 << 2000;
    QTest::newRow("2500") << 2500 << 2000;
    // The smallest int has no positive counterpart, so a clamp that negated the value or took its
    // absolute value would overflow here.
    QTest::newRow("int min") << std::numeric_limits<int>::min() << -2000;
}

void TestOutputAudioChoices::delayClamped()
{
    QFETCH(int, ms);
    QFETCH(int, clamped);
    QCOMPARE(clampAudioDelayMs(ms), clamped);
}

void TestOutputAudioChoices::recordingChannels_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("channels");
    // The format is compared exactly, unlike the audio choices: "avi" and "AVI " are not AVI and
    // get the 2 channels of the other formats, not 16.
    QTest::newRow("AVI") << "AVI" << 16;
    QTest::newRow("HQAVI") << "HQAVI" << 16;
    QTest::newRow("avi in lower case") << "avi" << 2;
    QTest::newRow("AVI with a blank") << "AVI " << 2;
    QTest::newRow("MP4") << "MP4" << 2;
    QTest::newRow("empty") << "" << 2;
}

void TestOutputAudioChoices::recordingChannels()
{
    QFETCH(QString, format);
    QFETCH(int, channels);
    QCOMPARE(recordingChannelLimit(format), channels);
}

void TestOutputAudioChoices::edits_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<ConfigChange>("change"); // what success changes

    // Refused edits expect the configuration to stay untouched, so their change does nothing.
    const ConfigChange none = [](OutputConfig&) {};
    // A row built by this expects the success message and exactly the one change given.
    auto ok = [](const char* name, const char* value, ConfigChange change) {
        QTest::newRow(name) << QString::fromUtf8(value) << kDone << change;
    };
    auto fails = [none](const char* name, const char* value, const QString& message) {
        QTest::newRow(name) << QString::fromUtf8(value) << message << none;
    };

    // The value is stored in the list's spelling: "mab" is sent and "MAB" is kept.
    ok("Recording,Channels,mab", "Recording,Channels,mab", [](OutputConfig& c) { c.recordingAudio = "MAB"; });
    ok("Recording2,channels,MAB", "Recording2,channels,MAB", [](OutputConfig& c) { c.recorder2.audio = "MAB"; });
    ok("Recording1 is the first recording", "RECORDING1,Channels,BusG",
       [](OutputConfig& c) { c.recordingAudio = "BusG"; });
    // Each of the three parts loses its outer blanks, and target and property ignore case. The
    // minus sign belongs to the number, giving -25.
    ok("blanks around every part", "  recording2 ,  DELAY  ,  -25 ",
       [](OutputConfig& c) { c.recorder2.audioDelayMs = -25; });
    fails("Stream1,Channels,MABC", "Stream1,Channels,MABC", notAChoice("MABC", kStreamingList));
    fails("Stream6,Channels,Master", "Stream6,Channels,Master", unknownTarget("Stream6"));
    fails("Stream0", "Stream0,Channels,Master", unknownTarget("Stream0"));
    // The name must be followed directly by a number in range. A missing number, a blank, a plus
    // sign and 99999999999, which is too large for a 32-bit int, all make the whole target
    // unknown, and the message repeats it as sent.
    fails("Stream alone", "Stream,Channels,Master", unknownTarget("Stream"));
    fails("Stream with a blank before the number", "Stream 1,Channels,Master", unknownTarget("Stream 1"));
    fails("Stream+1", "Stream+1,Channels,Master", unknownTarget("Stream+1"));
    fails("Stream with a huge number", "Stream99999999999,Channels,Master", unknownTarget("Stream99999999999"));
    // Targets count from 1 and the slots from 0, so stream5 is slot 4.
    ok("stream5 in lower case", "stream5,Channels,DEFG",
       [](OutputConfig& c) { c.streaming.streamSlots[4].quality.audioChannels = "DEFG"; });
    ok("RazuzOvurov,Channels,input", "RazuzOvurov,Channels,input",
       [](OutputConfig& c) { c.razuzOvurov.audio = "Input"; });
    ok("RazuzOvurov,Channels,none", "razuzovurov,Channels,none", [](OutputConfig& c) { c.razuzOvurov.audio = "None"; });
    fails("RazuzOvurov,WavRecord,yes", "RazuzOvurov,WavRecord,yes", "WavRecord must be True or False.");
    // For this target the message uses the fixed spelling WavRecord, whatever case was sent. The
    // Recording2 row further down expects the sender's spelling instead.
    fails("RazuzOvurov,wavrecord,yes names WavRecord", "RazuzOvurov,wavrecord,yes", "WavRecord must be True or False.");
    // Delay exists for other targets, but the set of properties depends on the target, so here it
    // is unknown even though 10 is within range.
    fails("RazuzOvurov,Delay,10", "RazuzOvurov,Delay,10", unknownProperty("Delay", "RazuzOvurov"));
    // Both limits are included: 2000 and -2000 are taken, 2001 and -2001 refused.
    ok("Recording,Delay,2000", "Recording,Delay,2000", [](OutputConfig& c) { c.recordingAudioDelayMs = 2000; });
    ok("Recording,Delay,-2000", "Recording,Delay,-2000", [](OutputConfig& c) { c.recordingAudioDelayMs = -2000; });
    fails("Recording,Delay,2001", "Recording,Delay,2001", kDelayRange);
    fails("Recording,Delay,-2001", "Recording,Delay,-2001", kDelayRange);
    // Only a plain decimal whole number counts. A fraction, empty text, hexadecimal and digits
    // split by a blank get the same answer as a number out of range.
    fails("Recording,Delay,1.5", "Recording,Delay,1.5", kDelayRange);
    fails("Recording,Delay,empty", "Recording,Delay,", kDelayRange);
    fails("Recording,Delay,0x10", "Recording,Delay,0x10", kDelayRange);
    fails("Recording,Delay,1 2", "Recording,Delay,1 2", kDelayRange);
    // Switches take on, off, 1, 0, true and false in any case, but not yes. Whichever state is the
    // default, the row that sets it cannot show a write, so both directions are needed.
    ok("Recording,Enabled,ON", "Recording,Enabled,ON", [](OutputConfig& c) { c.recordingAudioOn = true; });
    ok("Recording,Enabled,off", "Recording,Enabled,off", [](OutputConfig& c) { c.recordingAudioOn = false; });
    ok("Recording,Enabled,0", "Recording,Enabled,0", [](OutputConfig& c) { c.recordingAudioOn = false; });
    ok("Recording,Enabled,FALSE", "Recording,Enabled,FALSE", [](OutputConfig& c) { c.recordingAudioOn = false; });
    ok("Recording,WavRecord,1", "Recording,WavRecord,1", [](OutputConfig& c) { c.recordingWav = true; });
    ok("Recording,WavRecord,True", "Recording,WavRecord,True", [](OutputConfig& c) { c.recordingWav = true; });
    fails("Recording,Enabled,maybe", "Recording,Enabled,maybe", "Enabled must be True or False.");
    // The property is repeated in the sender's case but without its outer blanks.
    fails("the property named as sent", "Recording2, wavRECORD ,yes", "wavRECORD must be True or False.");
    fails("Recording,Enabled,empty", "Recording,Enabled,", "Enabled must be True or False.");
    ok("External4,Delay,-150", "External4,Delay,-150", [](OutputConfig& c) { c.external[3].audioDelayMs = -150; });
    fails("External5,Delay,0", "External5,Delay,0", unknownTarget("External5"));
    ok("Output2,Channels,busc", "Output2,Channels,busc", [](OutputConfig& c) { c.net[1].audioChannels = "BusC"; });
    fails("Output2,Channels,None", "Output2,Channels,None", notAChoice("None", kRecordingList));
    fails("Output5", "Output5,Channels,Master", unknownTarget("Output5"));
    // The value is not allowed to contain a comma: this splits into four parts, and the last two
    // are not joined again.
    fails("four parts", "Recording,Channels,M,A", kThreeParts);
    fails("two parts", "Recording,Channels", kThreeParts);
    fails("empty value", "", kThreeParts);
    // Two commas do make three parts, so this passes the count and fails later, on the empty
    // target.
    fails("three empty parts", ",,", unknownTarget(""));
    // Fixes the order of the checks: the target is looked up before the property, so only the
    // target is reported.
    fails("an unknown target beats an unknown property", "Mixer,Volume,1", unknownTarget("Mixer"));
    fails("an unknown property", "Recording, Volume ,1", unknownProperty("Volume", "Recording"));
    fails("a target with a place marker stays as sent", "%2,Channels,Master", unknownTarget("%2"));
    fails("a property with a place marker stays as sent", "Recording,%1,x", unknownProperty("%1", "Recording"));
    fails("a choice with a place marker stays as sent", "Stream1,Channels,%2", notAChoice("%2", kStreamingList));
    fails("Recording,Channels,None", "Recording,Channels,None", notAChoice("None", kRecordingList));
    fails("Bus A with a blank", "Recording,Channels,Bus A", notAChoice("Bus A", kRecordingList));
}

void TestOutputAudioChoices::edits()
{
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(ConfigChange, change);

    OutputConfig config;
    const OutputConfig before = config;
    // The edit works on a default configuration in place and reports through its result.
    const FunctionResult result = editOutputAudio(value, &config);
    QCOMPARE(result.ok, message == kDone);
    QCOMPARE(result.message, message);
    // Built from the copy taken before the edit, so a refused edit that had already written
    // something would show up as a difference.
    OutputConfig expected = before;
    change(expected);
    // A failure prints only false against true; the row's name tells which edit went wrong.
    QCOMPARE(config == expected, true);
}

void TestOutputAudioChoices::everyPropertyOfEveryTarget_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<ConfigChange>("change");

    struct Kind {
        QString target;
        // The change of each property in the order Channels, Enabled, Delay,
        // WavRecord; empty where the target refuses it.
        std::array<ConfigChange, 4> changes;
    };
    QList<Kind> kinds;
    // Both names must reach the same fields, so they share one set of changes.
    for (const char* recording : {"Recording", "Recording1"}) {
        kinds.append(
            {QLatin1String(recording),
             {[](OutputConfig& c) { c.recordingAudio = "DE"; }, [](OutputConfig& c) { c.recordingAudioOn = false; },
              [](OutputConfig& c) { c.recordingAudioDelayMs = 40; }, [](OutputConfig& c) { c.recordingWav = true; }}});
    }
    kinds.append(
        {"Recording2",
         {[](OutputConfig& c) { c.recorder2.audio = "DE"; }, [](OutputConfig& c) { c.recorder2.audioOn = false; },
          [](OutputConfig& c) { c.recorder2.audioDelayMs = 40; }, [](OutputConfig& c) { c.recorder2.wav = true; }}});
    // The lambdas run long after this loop has ended, so each keeps its own copy of n. Stream3,
    // for example, edits slot 2.
    for (int n = 1; n <= 5; ++n) {
        kinds.append(
            {QStringLiteral("Stream%1").arg(n),
             {[n](OutputConfig& c) { c.streaming.streamSlots[std::size_t(n - 1)].quality.audioChannels = "DE"; },
              {},
              {},
              {}}});
    }
    // External targets take Channels and Delay, while Output targets take Channels alone.
    for (int n = 1; n <= 4; ++n) {
        kinds.append({QStringLiteral("External%1").arg(n),
                      {[n](OutputConfig& c) { c.external[std::size_t(n - 1)].audioChannels = "DE"; },
                       {},
                       [n](OutputConfig& c) { c.external[std::size_t(n - 1)].audioDelayMs = 40; },
                       {}}});
        kinds.append({QStringLiteral("Output%1").arg(n),
                      {[n](OutputConfig& c) { c.net[std::size_t(n - 1)].audioChannels = "DE"; }, {}, {}, {}}});
    }
    kinds.append({"RazuzOvurov",
                  {[](OutputConfig& c) { c.razuzOvurov.audio = "DE"; },
                   {},
                   {},
                   [](OutputConfig& c) { c.razuzOvurov.wav = true; }}});

    // These two arrays and Kind::changes share one index: position 2 is Delay, the value "40" and
    // the change to 40 ms. "de" fits every target because DE is in all three lists. With 17 target
    // names this gives 17 * 4 = 68 rows.
    const std::array<const char*, 4> properties{"Channels", "Enabled", "Delay", "WavRecord"};
    const std::array<const char*, 4> values{"de", "off", "40", "true"};
    for (const Kind& kind : kinds) {
        for (std::size_t p = 0; p < properties.size(); ++p) {
            // An empty function converts to false and marks a refused property. Its row gets a
            // function that does nothing, because the test calls the change in every case and
            // calling an empty std::function throws.
            const bool taken = bool(kind.changes[p]);
            QTest::addRow("%s %s", qPrintable(kind.target), properties[p])
                << kind.target << QString::fromLatin1(properties[p]) << QString::fromLatin1(values[p]) << taken
                << (taken ? kind.changes[p] : ConfigChange([](OutputConfig&) {}));
        }
    }
}

void TestOutputAudioChoices::everyPropertyOfEveryTarget()
{
    QFETCH(QString, target);
    QFETCH(QString, property);
    QFETCH(QString, value);
    QFETCH(bool, taken);
    QFETCH(ConfigChange, change);

    OutputConfig config;
    const FunctionResult result = editOutputAudio(target + u',' + property + u',' + value, &config);
    QCOMPARE(result.ok, taken);
    // The values are all valid where the property exists, so a refusal can only concern the
    // property. Stream2 with Delay must answer "Unknown property Delay for Stream2" and the list
    // of names.
    QCOMPARE(result.message, taken ? kDone : unknownProperty(property, target));
    OutputConfig expected;
    change(expected);
    QCOMPARE(config == expected, true);
}

void TestOutputAudioChoices::overHttpApi()
{
    Desk d;
    // Must come before the first call, which asks the server for its port.
    QVERIFY(d.start());
    // Connected before any edit, so that the count starts at zero and covers every call below.
    QSignalSpy outputsChanged(&d.engine, &Engine::outputsChanged);
    // A copy, because config() refers to the live settings that the calls are about to change.
    const OutputConfig defaults = d.config();

    // Each successful call changes exactly its field; the Input is ignored.
    struct Step {
        const char* input;
        const char* value;
        ConfigChange change;
    };
    const QList<Step> steps{
        {"", "Recording,Channels,mab", [](OutputConfig& c) { c.recordingAudio = "MAB"; }},
        {"7", "Recording2,Delay,-150", [](OutputConfig& c) { c.recorder2.audioDelayMs = -150; }},
        {"no such input", "Stream3,Channels,busd",
         [](OutputConfig& c) { c.streaming.streamSlots[2].quality.audioChannels = "BusD"; }},
        {"", "External4,Delay,2000", [](OutputConfig& c) { c.external[3].audioDelayMs = 2000; }},
        {"", "Output2,Channels,FG", [](OutputConfig& c) { c.net[1].audioChannels = "FG"; }},
        {"", "RazuzOvurov,WavRecord,on", [](OutputConfig& c) { c.razuzOvurov.wav = true; }},
    };
    // The expectation grows with the steps and is never reset. After the third call the changes of
    // the first two must still be there, so an edit that restored an older configuration would
    // fail.
    OutputConfig expected = defaults;
    int signalled = 0;
    for (const Step& step : steps) {
        const Reply reply
            = d.call(QStringLiteral("SetOutputAudioProperty"), QLatin1String(step.input), QLatin1String(step.value));
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.body, kDone.toUtf8());
        step.change(expected);
        QVERIFY2(d.config() == expected, step.value);
        // Exactly one signal for each call, already counted when the reply is in: 1 after the
        // first step, 6 after the last.
        QCOMPARE(outputsChanged.count(), ++signalled);
    }

    // A call that sets what is already set changes nothing and signals nothing.
    Reply reply = d.call(QStringLiteral("SetOutputAudioProperty"), QString(), QStringLiteral("recording,channels,MAB"));
    // The first step already stored MAB. Setting it again, with the names in lower case, still
    // counts as success.
    QCOMPARE(reply.status, 200);
    QCOMPARE(outputsChanged.count(), signalled);

    // Failures leave the configuration as it was.
    for (const char* value : {"Recording,Delay,2001", "Stream6,Channels,Master", "Stream1,Channels,MABC",
                              "RazuzOvurov,Delay,10", "Recording,Channels,M,A", "Recording,Enabled,maybe"}) {
        reply = d.call(QStringLiteral("SetOutputAudioProperty"), QString(), QLatin1String(value));
        // A refused edit is answered with status 500 and a message in the body; the call after
        // this loop checks one such message word for word.
        QCOMPARE(reply.status, 500);
        QVERIFY(!reply.body.isEmpty());
        QVERIFY2(d.config() == expected, value);
        QCOMPARE(outputsChanged.count(), signalled);
    }
    reply = d.call(QStringLiteral("SetOutputAudioProperty"), QString(), QStringLiteral("Recording,Delay,1.5"));
    QCOMPARE(reply.body, kDelayRange.toUtf8());

    // The outputs element of a saved preset carries the edited fields.
    const QString file = d.dir.filePath(QStringLiteral("show.zevo"));
    // Saved only after the refused calls, so the file must hold the six successful edits and no
    // trace of the others.
    QCOMPARE(d.call(QStringLiteral("SavePreset"), QString(), file).status, 200);
    const QJsonObject json = presetOutputsJson(file);
    // A missing key or array entry reads as an empty default in Qt's JSON classes, so a field that
    // was not written fails the comparison and does not crash the test. The arrays count from 0:
    // Stream3 is at 2, External4 at 3 and Output2 at 1.
    QCOMPARE(json.value("recordingAudio").toString(), QStringLiteral("MAB"));
    QCOMPARE(json.value("recorder2").toObject().value("audioDelayMs").toInt(), -150);
    QCOMPARE(json.value("streaming")
                 .toObject()
                 .value("slots")
                 .toArray()
                 .at(2)
                 .toObject()
                 .value("quality")
                 .toObject()
                 .value("audioChannels")
                 .toString(),
             QStringLiteral("BusD"));
    QCOMPARE(json.value("external").toArray().at(3).toObject().value("audioDelayMs").toInt(), 2000);
    QCOMPARE(json.value("net").toArray().at(1).toObject().value("audioChannels").toString(), QStringLiteral("FG"));
    QCOMPARE(json.value("razuzOvurov").toObject().value("wav").toBool(), true);
    PresetData data;
    QString error;
    // The field checks above fix the names in the file; reading it back checks the whole
    // configuration. Both are needed, since a writer and reader that agreed on a wrong name would
    // pass this one alone.
    QVERIFY2(preset::readFile(file, &data, &error), qPrintable(error));
    QVERIFY(data.outputConfig == expected);
}

void TestOutputAudioChoices::engineList()
{
    auto first = std::make_unique<Engine>(std::make_shared<ManualClock>());
    QCOMPARE(audio2Engine(), first.get());
    {
        // A temporary engine (the list of function names builds one) is the
        // newest while it lives and leaves no entry behind.
        const Engine temporary(std::make_shared<ManualClock>());
        QCOMPARE(audio2Engine(), &temporary);
        QVERIFY(Engine::supportedFunctions().contains(QStringLiteral("SetOutputAudioProperty")));
        // Asked again because the engine built for the names was newer than this one; it must have
        // taken itself out of the list when it was destroyed.
        QCOMPARE(audio2Engine(), &temporary);
    }
    // With the newer engine gone, the older one that is still alive is found again.
    QCOMPARE(audio2Engine(), first.get());

    // An engine made on another thread (the function catalogue lists the
    // names off the GUI thread) has the function but stays out of the list:
    // while it lives, the GUI thread's engine is the one found.
    {
        // Says that the other engine exists and that `names` has been written, so this thread can
        // read the list without a race.
        QSemaphore made;
        // Keeps the other engine alive until the checks are over. Without it the engine might
        // already be destroyed, and the check that it stays out of the list would prove nothing.
        QSemaphore done;
        QStringList names;
        std::thread other([&] {
            const Engine elsewhere(std::make_shared<ManualClock>());
            names = Engine::supportedFunctions();
            made.release();
            done.acquire();
        });
        made.acquire();
        QCOMPARE(audio2Engine(), first.get());
        QVERIFY(names.contains(QStringLiteral("SetOutputAudioProperty")));
        // Has to come before join(): the other thread waits for this release, and joining first
        // would block both for good.
        done.release();
        other.join();
    }
    QCOMPARE(audio2Engine(), first.get());

    // The function of the engine found edits that engine's configuration.
    QVERIFY(
        audio2Engine()
            ->dispatch(QStringLiteral("SetOutputAudioProperty"), QString(), QStringLiteral("Recording,Channels,BusA"))
            .ok);
    // Read through `first`, not through the pointer that was found, to show that the edit reached
    // this very engine.
    QCOMPARE(first->settings().outputs.config.recordingAudio, QStringLiteral("BusA"));

    // Destroying the last engine empties the list. The lookup then gives null, which callers have
    // to expect.
    first.reset();
    QCOMPARE(audio2Engine(), nullptr);
}

// Runs with a core application only, so no display is needed, while the event loop that Qt's
// networking uses is still there.
QTEST_GUILESS_MAIN(TestOutputAudioChoices)
#include "tst_outputaudiochoices.moc"
