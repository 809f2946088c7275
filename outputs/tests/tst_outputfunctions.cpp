// The output functions called by name: their checks and answers with and
// without an output manager, the destination setters, the route and overlay
// mask setters, the recording log note, and what the state document shows.
#include "api/state/statexml.h"
#include "engine/settings/outputchoices.h"
#include "engine/tests/enginefixture.h"
#include "outputs/outputsarea.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolv;

namespace {

// Engines made here get the outputs area, as the application makes them.
void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<media::OutputsArea>(context); }});
}

// An output manager that logs every call and reports its outputs as the real
// one does; refused starts answer the error text set for them.
class FakeOutputs : public OutputControl {
public:
    explicit FakeOutputs(Engine& engine) : engine_(engine) {}

    QStringList calls;
    QHash<int, QString> refusedStreams; // slot -> error text
    bool refuseOthers = false;          // multi-recorder, external, SRT: refuse with no text

    bool startStream(int n, QString& error) override
    {
        calls << QStringLiteral("start %1").arg(n);
        if (refusedStreams.contains(n)) {
            error = refusedStreams.value(n);
            return false;
        }
        engine_.setStreamStatus(n, StreamStatus::Connecting, QString());
        return true;
    }
    void stopStream(int n) override
    {
        calls << QStringLiteral("stop %1").arg(n);
        engine_.setStreamStatus(n, StreamStatus::Off, QString());
    }
    bool startRazuzOvurov(QString&) override
    {
        calls << QStringLiteral("razuz start");
        if (!refuseOthers)
            engine_.setRazuzOvurovStatus(true);
        return !refuseOthers;
    }
    void stopRazuzOvurov() override
    {
        calls << QStringLiteral("razuz stop");
        engine_.setRazuzOvurovStatus(false);
    }
    bool startSrtOutput(int n, QString&) override
    {
        calls << QStringLiteral("srt start %1").arg(n);
        if (!refuseOthers)
            engine_.setSrtOutputStatus(n, true, QString());
        return !refuseOthers;
    }
    void stopSrtOutput(int n) override
    {
        calls << QStringLiteral("srt stop %1").arg(n);
        engine_.setSrtOutputStatus(n, false, QString());
    }
    bool startExternal(QString&) override
    {
        calls << QStringLiteral("external start");
        if (!refuseOthers)
            engine_.setExternalStatus(true);
        return !refuseOthers;
    }
    void stopExternal() override
    {
        calls << QStringLiteral("external stop");
        engine_.setExternalStatus(false);
    }

private:
    Engine& engine_;
};

// Inputs A, B, C, and the fake output manager when asked for.
struct Bench : test::Desk {
    FakeOutputs outputs{engine};

    explicit Bench(bool withControl = true)
    {
        if (withControl)
            engine.setOutputControl(&outputs);
    }

    void setDestination(int slot, const QString& name)
    {
        OutputConfig config = engine.settings().outputs.config;
        config.streaming.streamSlots[size_t(slot)].destination = name;
        engine.setOutputConfig(config);
    }

    // Words of a state to start from: live:N, error:N, dest:N (Twitch),
    // nodest (slot 0 unused), refuse:N:text (_ for blanks), srt:N, razuz, external,
    // refuseall, recording.
    void apply(const QString& setup)
    {
        for (const QString& word : setup.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList p = word.split(QLatin1Char(':'));
            const int n = p.value(1).toInt();
            if (p[0] == QLatin1String("live"))
                engine.setStreamStatus(n, StreamStatus::Live, QStringLiteral("encoder x"));
            else if (p[0] == QLatin1String("error"))
                engine.setStreamStatus(n, StreamStatus::Error, QStringLiteral("failed"));
            else if (p[0] == QLatin1String("dest"))
                setDestination(n, QStringLiteral("Twitch"));
            else if (p[0] == QLatin1String("nodest"))
                setDestination(0, QStringLiteral("None"));
            else if (p[0] == QLatin1String("refuse"))
                outputs.refusedStreams.insert(n, p.value(2).replace(QLatin1Char('_'), QLatin1Char(' ')));
            else if (p[0] == QLatin1String("srt"))
                engine.setSrtOutputStatus(n, true, QString());
            else if (p[0] == QLatin1String("razuz"))
                engine.setRazuzOvurovStatus(true);
            else if (p[0] == QLatin1String("external"))
                engine.setExternalStatus(true);
            else if (p[0] == QLatin1String("refuseall"))
                outputs.refuseOthers = true;
            else if (p[0] == QLatin1String("recording"))
                engine.setRecordingStatus(true, QStringLiteral("a.mp4"));
            else
                QTest::qFail("unknown setup word", __FILE__, __LINE__);
        }
    }

    const OutputState& out() { return state().outputs; }
    OutputRoute route(int entry) { return out().outputRoutes[size_t(entry)]; }
};

const QString kSourceMessage =
    QStringLiteral("Value must be Output, Preview, MultiView, MultiView2, Replay, Mix or Input.");

} // namespace

class OutputFunctionsTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void answers_data();
    void answers();
    void stopResetsWithoutManager();
    void destinationSetters_data();
    void destinationSetters();
    void destinationSecretsNeverShown();
    void callersMoveNoSecrets_data();
    void callersMoveNoSecrets();
    void callersKeepTheAddressCredentials_data();
    void callersKeepTheAddressCredentials();
    void routes_data();
    void routes();
    void routeMixField();
    void replayRouteNeedsReplayInput();
    void routeSignalsOnlyChanges();
    void outputProperty_data();
    void outputProperty();
    void recordingLogNote();
    void stateDocumentShowsEffect();
};

void OutputFunctionsTest::answers_data()
{
    QTest::addColumn<bool>("control");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("calls");

    const QString done = successMessage();
    const QString streamRange = QStringLiteral("Value must be a number from 0 to 4 (empty = all).");
    const QString srtRange = QStringLiteral("Value must be a number from 0 to 3 (empty = all).");
    auto row = [](const char* name, bool control, const char* setup, const char* function, const char* value,
                  bool ok, const QString& message, const char* calls = "") {
        QTest::newRow(name) << control << QString::fromLatin1(setup) << QString::fromLatin1(function)
                            << QString::fromLatin1(value) << ok << message << QString::fromLatin1(calls);
    };

    // Index rule, checked before anything else.
    row("stream 5", true, "", "StartStreaming", "5", false, streamRange);
    row("stream -1", true, "", "StopStreaming", "-1", false, streamRange);
    row("stream x", false, "", "StartStopStreaming", "x", false, streamRange);
    row("stream 1.0", true, "", "StartStreaming", "1.0", false, streamRange);
    row("srt 4", true, "", "StartSRTOutput", "4", false, srtRange);
    row("srt a", false, "", "StopSRTOutput", "a", false, srtRange);

    // Without an output manager.
    row("no manager, all", false, "", "StartStreaming", "", false, QStringLiteral("Streaming is not available."));
    row("no manager, one", false, "", "StartStreaming", "2", false, QStringLiteral("Streaming is not available."));
    row("no manager, toggle", false, "", "StartStopStreaming", "", false,
        QStringLiteral("Streaming is not available."));
    row("no manager, stop", false, "", "StopStreaming", "", true, done);
    row("no manager, razuz", false, "", "StartRazuzOvurov", "", false,
        QStringLiteral("RazuzOvurov is not available."));
    row("no manager, razuz running", false, "razuz", "StartRazuzOvurov", "", true,
        QStringLiteral("RazuzOvurov is already recording."));
    row("no manager, razuz stop", false, "", "StopRazuzOvurov", "", true,
        QStringLiteral("RazuzOvurov is not recording."));
    row("no manager, external", false, "", "StartExternal", "", false,
        QStringLiteral("External output is not available."));
    row("no manager, external on", false, "external", "StartStopExternal", "", true, done);
    row("no manager, external stop", false, "", "StopExternal", "", true, QStringLiteral("External output is off."));
    row("no manager, srt", false, "", "StartSRTOutput", "", false, QStringLiteral("SRT output is not available."));
    row("no manager, srt running", false, "srt:2", "StartSRTOutput", "2", true,
        QStringLiteral("SRT output 3 is already running."));
    row("no manager, srt stop", false, "", "StopSRTOutput", "", true, QStringLiteral("SRT output 1 is not running."));

    // Streams with the output manager.
    row("all: slot 0 only", true, "", "StartStreaming", "", true, done, "start 0");
    row("name in any case", true, "", "startstreaming", " ", true, done, "start 0");
    row("all: nothing set up", true, "nodest", "StartStreaming", "", false,
        QStringLiteral("No stream destination is set up (Streaming Settings)."));
    row("all: one already live", true, "nodest live:1", "StartStreaming", "", true, done);
    row("all: skips running", true, "dest:1 live:0", "StartStreaming", "", true, done, "start 1");
    row("one unused slot is tried", true, "", "StartStreaming", "2", true, done, "start 2");
    row("one already running", true, "live:0", "StartStreaming", "0", true,
        QStringLiteral("Stream 0 is already running."));
    row("one refused", true, "refuse:1:bad_key_1", "StartStreaming", "1", false, QStringLiteral("bad key 1"), "start 1");
    row("one refused silently", true, "refuse:1", "StartStreaming", "1", false,
        QStringLiteral("Stream 1 could not be started."), "start 1");
    row("all: refusals beside a start", true, "dest:1 dest:3 refuse:1:bad_key_1 refuse:3:no_route", "StartStreaming",
        "", true, QStringLiteral("1: bad key 1; 3: no route"), "start 0;start 1;start 3");
    row("all: only refusals", true, "nodest dest:1 dest:3 refuse:1:bad_key_1 refuse:3:no_route", "StartStreaming", "",
        false, QStringLiteral("1: bad key 1; 3: no route"), "start 1;start 3");
    row("all: refusal without text", true, "nodest dest:2 refuse:2", "StartStreaming", "", false,
        QStringLiteral("2: "), "start 2");
    row("stop all", true, "live:0 live:2", "StopStreaming", "", true, done, "stop 0;stop 2");
    row("stop off slot", true, "", "StopStreaming", "0", true, done);
    row("stop error slot", true, "error:3", "StopStreaming", "3", true, done);
    row("toggle all stops", true, "dest:1 live:2", "StartStopStreaming", "", true, done, "stop 2");
    row("toggle all starts", true, "dest:1", "StartStopStreaming", "", true, done, "start 0;start 1");
    row("toggle one stops", true, "live:3", "StartStopStreaming", "3", true, done, "stop 3");
    row("toggle one starts", true, "live:2", "StartStopStreaming", "3", true, done, "start 3");

    // Multi-recorder, external output and SRT outputs with the manager.
    row("razuz start", true, "", "StartRazuzOvurov", "ignored", true, done, "razuz start");
    row("razuz refused", true, "refuseall", "StartRazuzOvurov", "", false,
        QStringLiteral("RazuzOvurov could not be started."), "razuz start");
    row("razuz toggle stops", true, "razuz", "StartStopRazuzOvurov", "", true, done, "razuz stop");
    row("razuz stop", true, "razuz", "StopRazuzOvurov", "", true, done, "razuz stop");
    row("external start", true, "", "StartExternal", "", true, done, "external start");
    row("external on", true, "external", "StartExternal", "", true, QStringLiteral("External output is already on."));
    row("external refused", true, "refuseall", "StartStopExternal", "", false,
        QStringLiteral("External output could not be started."), "external start");
    row("external toggle stops", true, "external", "StartStopExternal", "", true, done, "external stop");
    row("srt empty is 0", true, "", "StartSRTOutput", "", true, done, "srt start 0");
    row("srt refused", true, "refuseall", "StartSRTOutput", "3", false,
        QStringLiteral("SRT output 4 could not be started."), "srt start 3");
    row("srt stop", true, "srt:1", "StopSRTOutput", "1", true, done, "srt stop 1");
    row("srt toggle stops", true, "srt:1", "StartStopSRTOutput", "1", true, done, "srt stop 1");
    row("srt toggle starts", true, "srt:1", "StartStopSRTOutput", "", true, done, "srt start 0");

    row("log note without recording", true, "", "WriteDurationToRecordingLog", "x", false,
        QStringLiteral("Not recording."));
    row("log note while recording", true, "recording", "WriteDurationToRecordingLog", "x", true, done);
    row("SetOutput5", true, "", "SetOutput5", "Output", false,
        QStringLiteral("Output 5 does not exist (Outputs 1-4)."));
    row("SetOutput8", false, "", "SetOutput8", "", false, QStringLiteral("Output 8 does not exist (Outputs 1-4)."));
}

void OutputFunctionsTest::answers()
{
    QFETCH(bool, control);
    QFETCH(QString, setup);
    QFETCH(QString, function);
    QFETCH(QString, value);
    Bench bench(control);
    bench.apply(setup);
    const FunctionResult result = bench.call(function, QString(), value);
    QTEST(result.ok, "ok");
    QTEST(result.message, "message");
    QTEST(bench.outputs.calls.join(QLatin1Char(';')), "calls");
}

void OutputFunctionsTest::stopResetsWithoutManager()
{
    // A slot in Error is reset by the function itself, also with a manager.
    Bench bench;
    bench.apply(QStringLiteral("error:3"));
    QSignalSpy outputs(&bench.engine, &Engine::outputsChanged);
    const quint64 revision = bench.engine.stateRevision();
    QVERIFY(bench.call(QStringLiteral("StopStreaming"), QString(), QStringLiteral("3")).ok);
    QCOMPARE(bench.out().streams[3].status, StreamStatus::Off);
    QCOMPARE(bench.out().streams[3].message, QString());
    QCOMPARE(outputs.count(), 1);
    QVERIFY(bench.engine.stateRevision() > revision);

    // Without a manager, running slots, the multi-recorder, the external
    // output and an SRT output are switched off by the functions.
    Bench alone(false);
    alone.apply(QStringLiteral("live:0 live:4 razuz external srt:2"));
    alone.engine.setSrtOutputStatus(2, true, QStringLiteral("running"));
    QVERIFY(alone.call(QStringLiteral("StartStopStreaming")).ok);
    QVERIFY(!anyStreamingActive(alone.out().streams));
    QCOMPARE(alone.out().streams[0].message, QString());
    QVERIFY(alone.call(QStringLiteral("StopRazuzOvurov")).ok);
    QVERIFY(!alone.out().razuzOvurovOn);
    QVERIFY(alone.call(QStringLiteral("StopExternal")).ok);
    QVERIFY(!alone.out().externalOn);
    QVERIFY(alone.call(QStringLiteral("StopSRTOutput"), QString(), QStringLiteral("2")).ok);
    QCOMPARE(alone.out().srtOutputs[2], SrtOutputState());
}

void OutputFunctionsTest::destinationSetters_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("destination");

    QTest::newRow("SRT URL names the destination")
        << "StreamingSetURL" << "1, srt://host:9000" << 1 << "srt://host:9000" << "Custom SRT Server";
    QTest::newRow("SRT in capitals") << "StreamingSetURL" << "4,SRT://h:1" << 4 << "SRT://h:1" << "Custom SRT Server";
    QTest::newRow("RTMP URL names the destination")
        << "StreamingSetURL" << "2,rtmp://x/app" << 2 << "rtmp://x/app" << "Custom RTMP Server";
    QTest::newRow("set destination stays") << "StreamingSetURL" << "srt://a" << 0 << "srt://a" << "Custom RTMP Server";
    QTest::newRow("digit 7 is no slot") << "StreamingSetKey" << "7,abc" << 0 << "7,abc" << "Custom RTMP Server";
    QTest::newRow("two digits are no slot") << "StreamingSetKey" << "12,abc" << 0 << "12,abc" << "Custom RTMP Server";
    QTest::newRow("blanks around") << "StreamingSetKey" << " 3 ,  sk_live \n" << 3 << "sk_live" << "None";
    QTest::newRow("over line breaks") << "StreamingSetKey" << "1,line1\nline2" << 1 << "line1\nline2" << "None";
    QTest::newRow("user") << "StreamingSetUsername" << "4,user" << 4 << "user" << "None";
    QTest::newRow("comma in password") << "StreamingSetPassword" << "0,pa,ss" << 0 << "pa,ss" << "Custom RTMP Server";
}

void OutputFunctionsTest::destinationSetters()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(int, slot);
    QFETCH(QString, text);
    QFETCH(QString, destination);
    Bench bench;
    QSignalSpy outputs(&bench.engine, &Engine::outputsChanged);
    const FunctionResult result = bench.call(function, QString(), value);
    QVERIFY(result.ok);
    QCOMPARE(result.message, successMessage());
    const StreamDestination& d = bench.engine.settings().outputs.config.streaming.streamSlots[size_t(slot)];
    const QString stored = function.endsWith(QLatin1String("URL"))   ? d.url
        : function.endsWith(QLatin1String("Key"))                    ? d.key
        : function.endsWith(QLatin1String("Username"))               ? d.username
                                                                     : d.password;
    QCOMPARE(stored, text);
    QCOMPARE(d.destination, destination);
    QCOMPARE(outputs.count(), 1);

    // The same call again changes nothing and signals nothing.
    QVERIFY(bench.call(function, QString(), value).ok);
    QCOMPARE(outputs.count(), 1);
}

void OutputFunctionsTest::destinationSecretsNeverShown()
{
    Bench bench;
    const QString key = QStringLiteral("live_0123456789abcdef");
    const QString password = QStringLiteral("hunter2-secret");
    for (const auto& [function, value] : {std::pair{QStringLiteral("StreamingSetKey"), QStringLiteral("0,") + key},
                                          std::pair{QStringLiteral("StreamingSetPassword"), password}}) {
        const FunctionResult result = bench.call(function, QString(), value);
        QVERIFY(result.ok);
        QVERIFY(!result.message.contains(key) && !result.message.contains(password));
    }
    const StreamDestination& slot0 = bench.engine.settings().outputs.config.streaming.streamSlots[0];
    QCOMPARE(slot0.key, key);
    QCOMPARE(slot0.password, password);
    bench.apply(QStringLiteral("live:0"));
    const QString document = buildStateXml(bench.engine);
    QVERIFY(!document.contains(key));
    QVERIFY(!document.contains(password));

    // An empty Value clears slot 0's field.
    QVERIFY(bench.call(QStringLiteral("StreamingSetKey")).ok);
    QCOMPARE(bench.engine.settings().outputs.config.streaming.streamSlots[0].key, QString());
}

void OutputFunctionsTest::callersMoveNoSecrets_data()
{
    QTest::addColumn<QString>("service");  // stream 2's destination
    QTest::addColumn<QString>("address");  // the operator's
    QTest::addColumn<QString>("secrets");  // the operator's: "Key:..." "Username:..." "Password:..."
    QTest::addColumn<QString>("callers");  // what the caller gives first, the same way
    QTest::addColumn<QString>("url");      // the caller's new address
    QTest::addColumn<bool>("taken");
    const QString custom = QStringLiteral("Custom RTMP Server");
    const QString rtmp = QStringLiteral("rtmp://live.example/live");
    const QString srt = QStringLiteral("srt://live.example:9000");
    const QString other = QStringLiteral("rtmp://caller.example/live");
    QTest::newRow("no secret") << custom << rtmp << "" << "" << other << true;
    QTest::newRow("a key, another host") << custom << rtmp << "Key:op-k2" << "" << other << false;
    QTest::newRow("a user name, another host") << custom << rtmp << "Username:op-u3" << "" << other << false;
    QTest::newRow("a password, another host") << custom << rtmp << "Password:op-p4" << "" << other << false;
    QTest::newRow("a key, another port") << custom << rtmp << "Key:op-k5" << "" << "rtmp://live.example:1936/live"
                                         << false;
    QTest::newRow("a key, another scheme") << custom << rtmp << "Key:op-k6" << ""
                                           << "rtmps://live.example:1935/live" << false;
    QTest::newRow("a key, another path of the server") << custom << rtmp << "Key:op-k7" << ""
                                                       << "rtmp://LIVE.example:1935/other" << true;
    QTest::newRow("a key, no address") << custom << rtmp << "Key:op-k8" << "" << "" << true;
    QTest::newRow("the caller's own key") << custom << rtmp << "" << "Key:ck-9" << other << true;
    QTest::newRow("the caller's key over the operator's") << custom << rtmp << "Key:op-k10" << "Key:ck-10" << other
                                                          << true;
    QTest::newRow("the caller's key beside the operator's password")
        << custom << rtmp << "Password:op-p11" << "Key:ck-11" << other << false;
    QTest::newRow("a key, the service's address") << "YouTube Live" << "" << "Key:op-k12" << "" << other << false;
    QTest::newRow("a key, the service's address written out")
        << "YouTube Live" << "" << "Key:op-k13" << "" << outputs::defaultUrl(QStringLiteral("YouTube Live")) << true;
    QTest::newRow("an SRT passphrase, another sender") << "Custom SRT Server" << srt << "Password:op-p14" << ""
                                                       << "srt://caller.example:9000" << false;
    QTest::newRow("an SRT passphrase, another port") << "Custom SRT Server" << srt << "Password:op-p15" << ""
                                                     << "srt://live.example:9001" << false;
    QTest::newRow("an SRT passphrase, another latency") << "Custom SRT Server" << srt << "Password:op-p16" << ""
                                                        << "srt://live.example:9000?latency=800" << true;
    QTest::newRow("an SRT stream id, another sender") << "Custom SRT Server" << srt << "Key:op-k17" << ""
                                                      << "srt://caller.example:9000" << false;
}

// A key, user name or password (an SRT passphrase, a stream id) the
// operator keeps beside a stream's address goes with that destination: a
// caller on the network without the password cannot point the address at
// another one (another host, port or scheme), and the secrets stay where
// they were; its own secrets it may take anywhere, and a trusted caller
// moves any.
void OutputFunctionsTest::callersMoveNoSecrets()
{
    QFETCH(QString, service);
    QFETCH(QString, address);
    QFETCH(QString, secrets);
    QFETCH(QString, callers);
    QFETCH(QString, url);
    QFETCH(bool, taken);
    Bench bench;
    const auto give = [&bench](const QString& words, bool network) {
        for (const QString& word : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            FunctionCall call;
            call.function = QStringLiteral("StreamingSet") + word.section(QLatin1Char(':'), 0, 0);
            call.value = QStringLiteral("1,") + word.section(QLatin1Char(':'), 1);
            call.untrustedPeer = network;
            QVERIFY(bench.engine.dispatch(call).ok);
        }
    };
    bench.setDestination(1, service);
    give(address.isEmpty() ? QString() : QStringLiteral("URL:") + address, false);
    give(secrets, false);
    give(callers, true);
    const StreamDestination before = bench.engine.settings().outputs.config.streaming.streamSlots[1];
    const StreamDestination& d = bench.engine.settings().outputs.config.streaming.streamSlots[1];

    FunctionCall move;
    move.function = QStringLiteral("StreamingSetURL");
    move.value = QStringLiteral("1,") + url;
    move.untrustedPeer = true;
    const FunctionResult result = bench.engine.dispatch(move);
    QCOMPARE(result.ok, taken);
    if (taken) {
        QCOMPARE(d.url, url);
        QVERIFY(d.elsewhereOnly);
    } else {
        QCOMPARE(result.message, secretDestinationMessage());
        QCOMPARE(d, before);
    }
    QCOMPARE(d.key, before.key);
    QCOMPARE(d.username, before.username);
    QCOMPARE(d.password, before.password);

    // The operator's own change goes as before.
    move.untrustedPeer = false;
    QVERIFY(bench.engine.dispatch(move).ok);
    QCOMPARE(d.url, url);
    QVERIFY(!d.elsewhereOnly);
}

void OutputFunctionsTest::callersKeepTheAddressCredentials_data()
{
    QTest::addColumn<QString>("address"); // the operator's
    QTest::addColumn<QString>("url");     // the caller's
    QTest::addColumn<QString>("kept");    // the address then
    QTest::addColumn<bool>("own");        // the credentials of the address then are the caller's
    const QString rtmp = QStringLiteral("rtmp://op:pw%3A1@live.example:1935/app");
    QTest::newRow("left out") << rtmp << "rtmp://live.example:1935/app" << rtmp << false;
    QTest::newRow("left out, another path") << rtmp << "rtmp://live.example/other"
                                            << "rtmp://op:pw%3A1@live.example/other" << false;
    QTest::newRow("its own") << rtmp << "rtmp://me:mine@live.example:1935/app" << "rtmp://me:mine@live.example:1935/app"
                             << true;
    QTest::newRow("an SRT passphrase left out") << "srt://live.example:9000?passphrase=opphrase-1"
                                                << "srt://live.example:9000?latency=500"
                                                << "srt://live.example:9000?latency=500&passphrase=opphrase-1" << false;
}

// A caller on the network that gives the same destination again without
// the credentials its address carries keeps them, the operator's still (so
// that they go nowhere else after); those it writes itself are its own.
void OutputFunctionsTest::callersKeepTheAddressCredentials()
{
    QFETCH(QString, address);
    QFETCH(QString, url);
    QFETCH(QString, kept);
    QFETCH(bool, own);
    Bench bench;
    bench.setDestination(1, QStringLiteral("Custom RTMP Server"));
    const auto set = [&bench](const QString& value, bool network) {
        FunctionCall call;
        call.function = QStringLiteral("StreamingSetURL");
        call.value = QStringLiteral("1,") + value;
        call.untrustedPeer = network;
        return bench.engine.dispatch(call);
    };
    QVERIFY(set(address, false).ok);
    QVERIFY(set(url, true).ok);
    const StreamDestination& d = bench.engine.settings().outputs.config.streaming.streamSlots[1];
    QCOMPARE(d.url, kept);
    const FunctionResult away = set(QStringLiteral("rtmp://caller.example/app"), true);
    QCOMPARE(away.ok, own);
}

void OutputFunctionsTest::routes_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message"); // empty: success
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("inputNumber"); // 0: no input

    const int input = int(OutputSource::Input);
    QTest::newRow("input field") << "SetOutput2" << "3" << "Input" << "" << 1 << input << 3;
    QTest::newRow("number after word") << "SetOutput2" << "" << "Input3" << "" << 1 << input << 3;
    QTest::newRow("field wins") << "SetOutput2" << " B " << "input 3" << "" << 1 << input << 2;
    QTest::newRow("number of output") << "SetOutput2" << "" << "Output 2" << kSourceMessage << 1 << 0 << 0;
    QTest::newRow("unknown word") << "SetOutput3" << "" << "Camera" << kSourceMessage << 2 << 0 << 0;
    QTest::newRow("preview") << "SetOutput3" << "" << " preview " << "" << 2 << int(OutputSource::Preview) << 0;
    QTest::newRow("mix") << "SetOutput3" << "" << "Mix" << "" << 2 << int(OutputSource::Mix) << 0;
    QTest::newRow("mix 1") << "SetOutput3" << "" << "Mix1" << "" << 2 << int(OutputSource::Mix) << 0;
    QTest::newRow("mix 2") << "SetOutput3" << "" << "Mix2"
                           << "Mix 2 does not exist (no Mix inputs)." << 2 << 0 << 0;
    QTest::newRow("no replay") << "SetOutput4" << "" << "Replay"
                               << "Replay is not available (no Instant Replay input)." << 3 << 0 << 0;
    QTest::newRow("input missing") << "SetOutput4" << " " << "Input"
                                   << "Input is required for the Input source." << 3 << 0 << 0;
    QTest::newRow("input 0 after word") << "SetOutput4" << "" << "Input0"
                                        << "Input is required for the Input source." << 3 << 0 << 0;
    QTest::newRow("input not found") << "SetOutput4" << "" << "Input 9" << "Input not found: 9" << 3 << 0 << 0;
    QTest::newRow("external 2 is output 2")
        << "SetOutputExternal2" << "" << "MultiView2" << "" << 1 << int(OutputSource::MultiView2) << 0;
    QTest::newRow("full screen 1") << "SetOutputFullscreen" << "" << "Preview" << "" << 4
                                   << int(OutputSource::Preview) << 0;
    QTest::newRow("full screen 2") << "SetOutputFullscreen2" << "C" << "Input" << "" << 5 << input << 3;
}

void OutputFunctionsTest::routes()
{
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(int, entry);
    Bench bench;
    OutputRoute before = bench.route(entry);
    before.overlays = 7; // kept by every route setter
    bench.state().outputs.outputRoutes[size_t(entry)] = before;

    const FunctionResult result = bench.call(function, input, value);
    QCOMPARE(result.message, message.isEmpty() ? successMessage() : message);
    QCOMPARE(result.ok, message.isEmpty());
    const OutputRoute after = bench.route(entry);
    if (!result.ok) {
        QCOMPARE(after, before);
        return;
    }
    QTEST(int(after.source), "source");
    QCOMPARE(after.mix, 1);
    QTEST(bench.engine.numberOf(after.input), "inputNumber");
    QCOMPARE(after.overlays, 7u);
    // The full-screen output's source word follows full-screen route 1 only.
    QCOMPARE(bench.state().fullscreenSource, outputs::sourceName(bench.route(kFullscreenRoute1).source));
}

void OutputFunctionsTest::routeMixField()
{
    Bench bench;
    auto parse = [&bench](const QString& value, const QString& mix, OutputRoute* route) {
        FunctionCall call;
        call.value = value;
        call.mix = mix;
        return bench.engine.area<media::OutputsArea>()->parseRoute(call, route);
    };
    OutputRoute route;
    route.source = OutputSource::Preview;
    QCOMPARE(parse(QStringLiteral("Mix"), QStringLiteral("abc"), &route).message, QStringLiteral("Mix must be a number."));
    QCOMPARE(parse(QStringLiteral("Mix"), QStringLiteral(" 3 "), &route).message,
             QStringLiteral("Mix 3 does not exist (no Mix inputs)."));
    QCOMPARE(route.source, OutputSource::Preview);
    QVERIFY(parse(QStringLiteral("Mix5"), QStringLiteral("0"), &route).ok);
    QCOMPARE(route.source, OutputSource::Mix);
    QCOMPARE(route.mix, 1);
}

void OutputFunctionsTest::replayRouteNeedsReplayInput()
{
    Bench bench;
    bench.add(QStringLiteral("Replay"), InputType::Replay);
    QVERIFY(bench.call(QStringLiteral("SetOutput4"), QString(), QStringLiteral("Replay")).ok);
    QCOMPARE(bench.route(3).source, OutputSource::Replay);
    QVERIFY(bench.route(3).input.isNull());
}

void OutputFunctionsTest::routeSignalsOnlyChanges()
{
    Bench bench;
    QVERIFY(bench.call(QStringLiteral("SetOutputProperty"), QString(), QStringLiteral("Output2,Overlays,5")).ok);
    QSignalSpy outputs(&bench.engine, &Engine::outputsChanged);
    QSignalSpy state(&bench.engine, &Engine::stateChanged);
    QVERIFY(bench.call(QStringLiteral("SetOutput2"), QStringLiteral("1"), QStringLiteral("Input")).ok);
    QCOMPARE(outputs.count(), 1);
    QCOMPARE(state.count(), 1);
    QVERIFY(bench.call(QStringLiteral("SetOutput2"), QStringLiteral("1"), QStringLiteral("Input")).ok);
    QCOMPARE(outputs.count(), 1);
    QCOMPARE(bench.route(1).overlays, 5u);
    QCOMPARE(bench.route(1).input, bench.a);

    // Full-screen route 2 leaves the full-screen source word alone.
    QVERIFY(bench.call(QStringLiteral("SetOutputFullscreen2"), QString(), QStringLiteral("Preview")).ok);
    QCOMPARE(bench.state().fullscreenSource, QStringLiteral("Output"));
    QCOMPARE(outputs.count(), 2);
}

void OutputFunctionsTest::outputProperty_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message"); // empty: success
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("mask");

    const QString pattern = QStringLiteral("Value must be \"<Output1-4|Fullscreen1-2>,Overlays,<0-65535>\".");
    const QString range = QStringLiteral("Overlays must be a mask 0-65535.");
    QTest::newRow("full screen 2") << "fullscreen 2,overlays,255" << "" << 5 << 255;
    QTest::newRow("output 1") << "Output1,Overlays,0" << "" << 0 << 0;
    QTest::newRow("blanks") << " output 4 , OVERLAYS , 3 " << "" << 3 << 3;
    QTest::newRow("full screen 1") << "Fullscreen1,Overlays,65535" << "" << 4 << 65535;
    QTest::newRow("too large") << "Output1,Overlays,65536" << range << 0 << 65535;
    QTest::newRow("negative") << "Output1,Overlays,-1" << range << 0 << 65535;
    QTest::newRow("not a number") << "Output1,Overlays,x" << range << 0 << 65535;
    QTest::newRow("empty mask") << "Output1,Overlays," << range << 0 << 65535;
    QTest::newRow("other property") << "Output1, Opacity ,5" << "Unknown output property: Opacity" << 0 << 65535;
    QTest::newRow("two parts") << "Output1,Overlays" << pattern << 0 << 65535;
    QTest::newRow("four parts") << "Output1,Overlays,1,2" << pattern << 0 << 65535;
    QTest::newRow("output 5") << "Output5,Overlays,1" << pattern << 0 << 65535;
    QTest::newRow("no target") << "Preview,Overlays,1" << pattern << 0 << 65535;
    QTest::newRow("full screen 3") << "Fullscreen3,Overlays,1" << "Fullscreen 3 does not exist (1-2)." << 0 << 65535;
}

void OutputFunctionsTest::outputProperty()
{
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(int, entry);
    Bench bench;
    const FunctionResult result = bench.call(QStringLiteral("SetOutputProperty"), QString(), value);
    QCOMPARE(result.message, message.isEmpty() ? successMessage() : message);
    QCOMPARE(result.ok, message.isEmpty());
    QTEST(int(bench.route(entry).overlays), "mask");
    for (int i = 0; i < kOutputRoutes; ++i) {
        if (i != entry)
            QCOMPARE(bench.route(i).overlays, 65535u);
    }
}

void OutputFunctionsTest::recordingLogNote()
{
    Bench bench;
    QSignalSpy notes(&bench.engine, &Engine::recordingLogNote);
    QVERIFY(!bench.call(QStringLiteral("WriteDurationToRecordingLog"), QString(), QStringLiteral("early")).ok);
    bench.apply(QStringLiteral("recording"));
    QVERIFY(bench.call(QStringLiteral("WriteDurationToRecordingLog"), QString(), QStringLiteral("Goal 1:0")).ok);
    QCOMPARE(notes.count(), 1);
    QCOMPARE(notes.at(0).at(0).toString(), QStringLiteral("Goal 1:0"));
}

void OutputFunctionsTest::stateDocumentShowsEffect()
{
    Bench bench;
    QString document = buildStateXml(bench.engine);
    QVERIFY(document.contains(QLatin1String("<external>False</external><streaming>False</streaming>")));

    QVERIFY(bench.call(QStringLiteral("SetOutput2"), QStringLiteral("3"), QStringLiteral("Input")).ok);
    QVERIFY(bench.call(QStringLiteral("SetOutput3"), QString(), QStringLiteral("Mix")).ok);
    QVERIFY(bench.call(QStringLiteral("SetOutputFullscreen"), QString(), QStringLiteral("Preview")).ok);
    QVERIFY(bench.call(QStringLiteral("StartExternal")).ok);
    QVERIFY(bench.call(QStringLiteral("StartStreaming"), QString(), QStringLiteral("1")).ok);
    QVERIFY(bench.call(QStringLiteral("StartRazuzOvurov")).ok);
    document = buildStateXml(bench.engine);
    QVERIFY(document.contains(QLatin1String(
        "<outputs><output type=\"fullscreen\" number=\"1\" source=\"Preview\" />"
        "<output type=\"fullscreen\" number=\"2\" source=\"Output\" />"
        "<output type=\"output\" number=\"1\" source=\"Output\" />"
        "<output type=\"output\" number=\"2\" source=\"Input\" input=\"3\" />"
        "<output type=\"output\" number=\"3\" source=\"Mix\" mix=\"1\" />"
        "<output type=\"output\" number=\"4\" source=\"Output\" /></outputs>")));
    QVERIFY(document.contains(QLatin1String(
        "<external>True</external><streaming channel1=\"False\" channel2=\"True\" channel3=\"False\" "
        "channel4=\"False\" channel5=\"False\">True</streaming>")));
    QVERIFY(document.contains(QLatin1String("<razuzOvurov>True</razuzOvurov>")));

    QVERIFY(bench.call(QStringLiteral("StartStopStreaming")).ok);
    QVERIFY(bench.call(QStringLiteral("StartStopExternal")).ok);
    QVERIFY(bench.call(QStringLiteral("StartStopRazuzOvurov")).ok);
    document = buildStateXml(bench.engine);
    QVERIFY(document.contains(QLatin1String("<external>False</external><streaming>False</streaming>")));
    QVERIFY(document.contains(QLatin1String("<razuzOvurov>False</razuzOvurov>")));
}

QTEST_GUILESS_MAIN(OutputFunctionsTest)
#include "tst_outputfunctions.moc"
