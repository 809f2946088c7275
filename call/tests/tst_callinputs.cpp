// Video call and remote inputs from AddInput: the option tables and their
// refusals in order, the limits, unique passwords and tokens, the shared
// bandwidth of plain calls; the call status reports; the call attributes of
// the state document.
#include "api/state/statexml.h"
#include "call/area/callchoices.h"
#include "call/area/callinputs.h"
#include "call/tests/callrig.h"
#include "engine/model/callsettings.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using namespace tolv::test;

class CallInputsTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { tolv::test::installCallsArea(); }

private slots:
    void addInput_data();
    void addInput();
    void limitsComeInTheirPlace();
    void bandwidthIsShared();
    void remoteBandwidthText_data();
    void remoteBandwidthText();
    void statusReports();
    void stateDocument();
};

void CallInputsTest::addInput_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("error"); // empty: the input is added
    QTest::addColumn<QString>("checks"); // fields of the new input

    // The desk of every row: 1 Colour "Studio", 2 a host call with the
    // password Taken1234, 3 a camera whose token is tokentaken1 and whose
    // device is pd_existing1.
    auto ok = [](const char* name, const QString& value, const QString& checks) {
        QTest::newRow(name) << value << QString() << checks;
    };
    auto bad = [](const char* name, const QString& value, const QString& error) {
        QTest::newRow(name) << value << error << QString();
    };
    ok("plain call", "VideoCall",
       "mode=Host;passwordLength=10;videoSource=Output1;audioSource=Master;bandwidth=Default;p2pOnly=False;"
       "remoteBandwidth=0;remote=;title=ZEVO Call;autoTitle=ZEVO Call;hasAudio=True");
    ok("vOziCall in lower case", "vozicall", "remote=;title=ZEVO Call");
    ok("Call", "Call|Host", "mode=Host;remote=");
    ok("every option",
       "VideoCall|VideoSource=none|AudioSource=bus c|Bandwidth=high 720p 2000 kbps|"
       "RemoteBandwidth=150 kbps|P2POnly=1|LowLatency=TRUE|DebugLogging=0|BlankOnDisconnect=true|"
       "Password=Fresh1234|Name=Booth",
       "videoSource=None;audioSource=BusC;bandwidth=High;remoteBandwidth=150;p2pOnly=True;lowLatency=True;"
       "debugLogging=False;blankOnDisconnect=True;password=Fresh1234;connectName=Booth");
    ok("remote bandwidth auto", "VideoCall|RemoteBandwidth=AUTO", "remoteBandwidth=0");
    ok("empty parts skipped", "VideoCall|Host||Fresh1234", "password=Fresh1234");
    ok("connect with a bare password", "VideoCall|Connect|Address=studio.example|Studio1234",
       "mode=Connect;password=Studio1234;connectAddress=studio.example");
    ok("connect password need not be unique", "VideoCall|Mode=connect|Password=Taken1234|Address=a.example",
       "mode=Connect;password=Taken1234");
    bad("short password", "VideoCall|Password=abc", "Password must be 8-32 letters or digits.");
    bad("password in use", "VideoCall|Password=Taken1234", "Another call input already uses this password.");
    bad("a token is a password too", "VideoCall|tokentaken1", "Another call input already uses this password.");
    bad("video source", "VideoCall|VideoSource=Output5", "VideoSource must be Output1-Output4 or None.");
    bad("audio source", "VideoCall|AudioSource=Bus1", "AudioSource must be Master, Headphones or BusA-BusG.");
    bad("bandwidth", "VideoCall|Bandwidth= Ultra ", "Unknown bandwidth: Ultra");
    bad("remote bandwidth 99", "VideoCall|RemoteBandwidth=99", "RemoteBandwidth must be Auto or 100-20000 (kbps).");
    bad("remote bandwidth 20001", "VideoCall|RemoteBandwidth=20001",
        "RemoteBandwidth must be Auto or 100-20000 (kbps).");
    bad("mode", "VideoCall|Mode=Guest", "Mode must be Host or Connect.");
    bad("connect without password", "VideoCall|Connect|Address=10.0.0.5",
        "Connect to Call needs Address and Password.");
    bad("connect without address", "VideoCall|Connect|Studio1234", "Connect to Call needs Address and Password.");
    bad("seven characters", "VideoCall|abc1234", "Unknown video call option: abc1234");
    bad("flag not a flag", "VideoCall|P2POnly=yes", "Unknown video call option: P2POnly=yes");
    bad("blank part", "VideoCall|Host|   |Fresh1234", "Unknown video call option: ");
    bad("unknown key", "VideoCall|Volume = 3", "Unknown video call option: Volume = 3");
    bad("bus off", "VideoCall|AudioSource=BusD", "Bus D is not enabled (Settings > Audio Outputs).");
    bad("options before the bus", "VideoCall|AudioSource=BusD|Password=abc",
        "Password must be 8-32 letters or digits.");
    bad("bus before connect", "VideoCall|Connect|AudioSource=d", "Bus D is not enabled (Settings > Audio Outputs).");

    ok("camera", "RemoteCamera",
       "remote=Camera;mode=Host;videoSource=None;network=Auto;quality=1080p;remoteAudio=True;remoteReturn=Program;"
       "passwordLength=26;title=ZEVO Camera;autoTitle=ZEVO Camera;hasAudio=True");
    ok("camera, lower-case c", "Remotecamera", "remote=Camera");
    ok("screen", "RemoteScreen", "remote=Screen;quality=1080p30;remoteAudio=False;remoteReturn=None;title=PC 화면");
    ok("phone screen", "RemotePhoneScreen|Quality=60", "remote=PhoneScreen;quality=1080p60;title=휴대폰 화면");
    ok("bare kind and network", "Remote|Screen|Relay", "remote=Screen;network=External");
    ok("every remote option",
       "RemoteSource|Source=PhoneScreen|Connection=lan|Audio=1|ReturnView=pvw|Token=abcdefgh12|LowLatency=1|"
       "DebugLogging=true|Quality=1080p|Device=pd_abcdefgh|DeviceName=  My   phone  with a very long name indeed yes ",
       "remote=PhoneScreen;network=Lan;remoteAudio=True;remoteReturn=Preview;password=abcdefgh12;lowLatency=True;"
       "debugLogging=True;quality=1080p30;remoteDevice=pd_abcdefgh;"
       "remoteDeviceName=My phone with a very long name indeed ye");
    ok("return to an input", "RemoteCamera|Return=Input:studio", "remoteReturn=Input;remoteReturnInput=1");
    ok("kind option wins over the word", "RemoteScreen|Kind=cam", "remote=Camera;quality=1080p");
    bad("screen at 720p", "RemoteScreen|Quality=720p", "Quality must be 1080p30 or 1080p60.");
    bad("camera at 60", "RemoteCamera|Quality=1080p60", "Quality must be 720p or 1080p.");
    bad("no kind", "Remote", "Kind must be Camera, Screen or PhoneScreen.");
    bad("bad kind", "RemoteSource|Kind=Tablet", "Kind must be Camera, Screen or PhoneScreen.");
    bad("network", "RemoteCamera|Network=wifi", "Network must be Auto, Lan or External.");
    bad("audio not a flag", "RemoteCamera|Audio=on", "Unknown remote source option: Audio=on");
    bad("return input alone", "RemoteCamera|Return=Input", "Return must be Program, Preview, None or Input:<input>.");
    bad("short token", "RemoteCamera|Token=short", "Token must be 8-32 letters or digits.");
    bad("token in use", "RemoteCamera|Password=tokentaken1", "Another input already uses this token.");
    bad("host password as token", "RemoteCamera|Token=Taken1234", "Another input already uses this token.");
    bad("device id", "RemoteCamera|Device=PD_abcdefgh", "Device must be a paired device id (pd_...).");
    bad("device in use", "RemoteScreen|Device=pd_existing1", "This device is already input ZEVO Camera.");
    bad("unknown word", "RemoteCamera|Wifi", "Unknown remote source option: Wifi");
    bad("call option on a remote", "RemoteCamera|P2POnly=1", "Unknown remote source option: P2POnly=1");
    bad("blank remote part", "RemoteCamera|Lan|  |Auto", "Unknown remote source option: ");
}

void CallInputsTest::addInput()
{
    QFETCH(QString, value);
    QFETCH(QString, error);
    QFETCH(QString, checks);

    CallDesk d;
    d.append(InputType::Colour, QStringLiteral("Studio"));
    QVERIFY(!d.add(QStringLiteral("VideoCall|Password=Taken1234")).isNull());
    QVERIFY(!d.add(QStringLiteral("RemoteCamera|Token=tokentaken1|Device=pd_existing1")).isNull());
    const qsizetype before = d.engine.state().inputs.size();

    QString message;
    const QUuid key = d.add(value, &message);
    if (!error.isEmpty()) {
        QCOMPARE(message, error);
        QVERIFY(key.isNull());
        QCOMPARE(d.engine.state().inputs.size(), before);
        return;
    }
    QVERIFY2(!key.isNull(), qPrintable(message));
    const InputItem& item = d.of(key);
    QCOMPARE(item.type, InputType::VideoCall);
    QVERIFY(item.call.runtime == CallRuntime());
    const QString wrong = mismatch(d.engine, item, checks);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    if (!item.call.mode)
        QVERIFY(call::validPassword(item.call.password));
}

void CallInputsTest::limitsComeInTheirPlace()
{
    CallDesk d;
    for (int i = 0; i < call::kCallLimit; ++i)
        QVERIFY(!d.add(QStringLiteral("VideoCall")).isNull());
    QString message;
    // The plain-call limit comes before any option is read.
    QVERIFY(d.add(QStringLiteral("VideoCall|Password=abc"), &message).isNull());
    QCOMPARE(message, QStringLiteral("Up to 8 video call inputs can be open at once."));
    // Remote inputs have their own count.
    for (int i = 0; i < call::kCallLimit; ++i)
        QVERIFY2(!d.add(QStringLiteral("RemoteScreen|Device=pd_device0%1").arg(i), &message).isNull(),
                 qPrintable(message));
    QVERIFY(d.add(QStringLiteral("Call"), &message).isNull());
    QCOMPARE(message, QStringLiteral("Up to 8 video call inputs can be open at once."));

    // The remote limit comes after the options, the kind and the device.
    const QString limit = QStringLiteral("Up to 8 remote camera / screen inputs can be open at once.");
    const std::pair<const char*, QString> ninth[] = {
        {"RemoteCamera|Network=wifi", QStringLiteral("Network must be Auto, Lan or External.")},
        {"Remote", QStringLiteral("Kind must be Camera, Screen or PhoneScreen.")},
        {"RemoteCamera|Device=pd_device00", QStringLiteral("This device is already input PC 화면.")},
        {"RemoteCamera|Quality=4k", limit},
        {"RemoteCamera", limit},
    };
    for (const auto& attempt : ninth) {
        QVERIFY(d.add(QLatin1String(attempt.first), &message).isNull());
        QCOMPARE(message, attempt.second);
    }
    QCOMPARE(d.engine.state().inputs.size(), 2 * call::kCallLimit);
}

void CallInputsTest::bandwidthIsShared()
{
    CallDesk d;
    const QUuid first = d.add(QStringLiteral("VideoCall|Bandwidth=Low"));
    const QUuid connect = d.add(QStringLiteral("VideoCall|Connect|Address=a.example|Studio1234"));
    const QUuid remote = d.add(QStringLiteral("RemoteCamera"));
    // Without a Bandwidth option a new call takes the first call's.
    QCOMPARE(d.of(connect).call.bandwidth, QStringLiteral("Low"));
    QCOMPARE(d.of(remote).call.bandwidth, QStringLiteral("Default"));

    QSignalSpy inputs(&d.engine, &Engine::inputsChanged);
    const QUuid high = d.add(QStringLiteral("VideoCall|Bandwidth=high"));
    for (const QUuid& key : {first, connect, high})
        QCOMPARE(d.of(key).call.bandwidth, QStringLiteral("High"));
    QCOMPARE(d.of(remote).call.bandwidth, QStringLiteral("Default"));
    QCOMPARE(inputs.count(), 1);

    // VideoCallBandwidth gives every plain call one preset, and marks once.
    inputs.clear();
    QVERIFY(
        d.run(QStringLiteral("VideoCallBandwidth"), QStringLiteral("99"), QStringLiteral("Mobile 240p 300 Kbps")).ok);
    for (const QUuid& key : {first, connect, high})
        QCOMPARE(d.of(key).call.bandwidth, QStringLiteral("Mobile"));
    QCOMPARE(d.of(remote).call.bandwidth, QStringLiteral("Default"));
    QCOMPARE(inputs.count(), 1);
    QCOMPARE(d.run(QStringLiteral("VideoCallBandwidth"), QString(), QStringLiteral("Ultra")).message,
             QStringLiteral("Value must be Default, Mobile, Low, Medium, High or High1080."));

    CallDesk remotesOnly;
    remotesOnly.add(QStringLiteral("RemoteCamera"));
    QSignalSpy none(&remotesOnly.engine, &Engine::inputsChanged);
    QCOMPARE(remotesOnly.run(QStringLiteral("VideoCallBandwidth"), QString(), QStringLiteral("High")).message,
             QStringLiteral("There is no video call input."));
    QCOMPARE(none.count(), 0);
}

void CallInputsTest::remoteBandwidthText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kbps"); // -1: refused
    QTest::newRow("auto") << "AUTO" << 0;
    QTest::newRow("zero") << " 0 " << 0;
    QTest::newRow("with kbps") << "150 kbps" << 150;
    QTest::newRow("glued KBPS") << "2500KBPS" << 2500;
    QTest::newRow("lowest") << "100" << 100;
    QTest::newRow("highest") << "20000" << 20000;
    QTest::newRow("99") << "99" << -1;
    QTest::newRow("20001") << "20001" << -1;
    QTest::newRow("fraction") << "150.5" << -1;
    QTest::newRow("kbps alone") << "kbps" << -1;
    QTest::newRow("empty") << "" << -1;
}

void CallInputsTest::remoteBandwidthText()
{
    QFETCH(QString, text);
    QFETCH(int, kbps);
    qint32 out = 77;
    QCOMPARE(call::parseRemoteBandwidth(text, out), kbps >= 0);
    QCOMPARE(out, kbps >= 0 ? kbps : 77);
}

void CallInputsTest::statusReports()
{
    CallDesk d;
    const QUuid key = d.add(QStringLiteral("VideoCall"));
    const QUuid colour = d.append(InputType::Colour, QStringLiteral("Red"));
    QSignalSpy connection(&d.engine, &Engine::callConnectionChanged);
    QSignalSpy inputs(&d.engine, &Engine::inputsChanged);
    QSignalSpy state(&d.engine, &Engine::stateChanged);
    auto counts = [&] { return QList<qsizetype>{connection.count(), inputs.count(), state.count()}; };
    auto clear = [&] {
        connection.clear();
        inputs.clear();
        state.clear();
    };

    // Other inputs and unknown keys are passed over.
    CallRuntime runtime;
    runtime.state = CallState::Waiting;
    call::reportCallStatus(d.engine, colour, runtime);
    call::reportCallStatus(d.engine, QUuid::createUuid(), runtime);
    QCOMPARE(counts(), (QList<qsizetype>{0, 0, 0}));
    QVERIFY(d.of(colour).call.runtime == CallRuntime());

    // Waiting: the state only.
    call::reportCallStatus(d.engine, key, runtime);
    QCOMPARE(counts(), (QList<qsizetype>{0, 0, 1}));
    QVERIFY(d.of(key).call.runtime == runtime);
    clear();
    // The same runtime again: no signal at all.
    call::reportCallStatus(d.engine, key, runtime);
    QCOMPARE(counts(), (QList<qsizetype>{0, 0, 0}));

    // A guest joins: connected, and the automatic title names the guest.
    runtime.state = CallState::Connected;
    runtime.guest = QStringLiteral("  Kim Mina ");
    call::reportCallStatus(d.engine, key, runtime);
    QCOMPARE(counts(), (QList<qsizetype>{1, 1, 1}));
    QCOMPARE(connection.first().at(0).toUuid(), key);
    QCOMPARE(connection.first().at(1).toBool(), true);
    QCOMPARE(d.of(key).title, QStringLiteral("ZEVO Call - Kim Mina"));
    QCOMPARE(d.of(key).call.autoTitle, d.of(key).title);
    clear();
    // Only the round trip changes: the state, and the title stays.
    runtime.rttMs = 40;
    call::reportCallStatus(d.engine, key, runtime);
    QCOMPARE(counts(), (QList<qsizetype>{0, 0, 1}));
    QCOMPARE(d.of(key).title, QStringLiteral("ZEVO Call - Kim Mina"));
    clear();
    // The guest leaves: back to the base title.
    runtime.state = CallState::Disconnected;
    call::reportCallStatus(d.engine, key, runtime);
    QCOMPARE(counts(), (QList<qsizetype>{1, 1, 1}));
    QCOMPARE(connection.first().at(1).toBool(), false);
    QCOMPARE(d.of(key).title, QStringLiteral("ZEVO Call"));

    // A title of the operator's own is never touched.
    QVERIFY(d.run(QStringLiteral("SetInputName"), QStringLiteral("1"), QStringLiteral("Seoul desk")).ok);
    clear();
    runtime.state = CallState::Connected;
    call::reportCallStatus(d.engine, key, runtime);
    QCOMPARE(counts(), (QList<qsizetype>{1, 0, 1}));
    QCOMPARE(d.of(key).title, QStringLiteral("Seoul desk"));
    QCOMPARE(d.of(key).call.autoTitle, QStringLiteral("ZEVO Call"));

    // A remote input's automatic title starts from its kind's base title.
    const QUuid phone = d.add(QStringLiteral("RemotePhoneScreen"));
    runtime.guest = QStringLiteral("Park");
    call::reportCallStatus(d.engine, phone, runtime);
    QCOMPARE(d.of(phone).title, QStringLiteral("휴대폰 화면 - Park"));
}

void CallInputsTest::stateDocument()
{
    CallDesk d;
    const QUuid call = d.add(QStringLiteral("VideoCall"));
    const QUuid camera = d.add(QStringLiteral("RemoteCamera"));
    const QUuid studio = d.append(InputType::Colour, QStringLiteral("Studio"));
    QString document = buildStateXml(d.engine);
    QVERIFY2(document.contains(
                 QStringLiteral(" callConnected=\"False\" callVideoSource=\"Output1\" callAudioSource=\"Master\" "
                                "callBandwidth=\"Default\" callState=\"Idle\" callGuest=\"\" joinCode=\"\" muted=")),
             qPrintable(document));
    QVERIFY2(document.contains(
                 QStringLiteral(" callState=\"Idle\" callGuest=\"\" remoteSource=\"Camera\" remoteNetwork=\"Auto\" "
                                "remoteQuality=\"1080p\" remoteAudio=\"True\" remoteReturn=\"Program\" joinCode=\"\"")),
             qPrintable(document));
    QCOMPARE(callXmlAttributes(d.of(studio)), QString());

    // Connected, with statistics, a route, a device and a join code.
    InputItem& cam = *d.engine.mutableInput(camera);
    cam.call.runtime.state = CallState::Connected;
    cam.call.runtime.guest = QStringLiteral("Lee & \"Co\"");
    cam.call.runtime.video = QStringLiteral("1920x1080 4000 kbps 30fps 12 ms");
    cam.call.runtime.audio = QStringLiteral("48000hz 64 kbps 10 ms");
    cam.call.runtime.quality = CallQuality::Amber;
    cam.call.runtime.route = QStringLiteral("relay");
    cam.call.runtime.joinCode = QStringLiteral("abc<12");
    cam.call.runtime.joinCodeExpires = 1700000000000;
    cam.call.runtime.framesReceived = 1350;
    cam.call.runtime.framesDecoded = 1340;
    cam.call.runtime.framesDropped = 6;
    cam.call.runtime.packetsLost = 212;
    cam.call.runtime.picturesLost = 97;
    cam.call.runtime.picturesNotShown = 5;
    cam.call.runtime.freezes = 4;
    cam.call.runtime.freezeMs = 3750;
    cam.call.remoteDevice = QStringLiteral("pd_abcdefgh");
    cam.call.remoteDeviceName = QStringLiteral("Mina's phone");
    cam.call.remoteReturn = QStringLiteral("Input");
    cam.call.remoteReturnInput = studio;
    QCOMPARE(callXmlAttributes(cam),
             QStringLiteral(" callConnected=\"True\" callVideoSource=\"None\" callAudioSource=\"Master\" "
                            "callBandwidth=\"Default\" callState=\"Connected\" callGuest=\"Lee &amp; &quot;Co&quot;\" "
                            "callVideo=\"1920x1080 4000 kbps 30fps 12 ms\" callAudio=\"48000hz 64 kbps 10 ms\" "
                            "callQuality=\"Amber\" callFramesReceived=\"1350\" callFramesDecoded=\"1340\" "
                            "callFramesDropped=\"6\" callPacketsLost=\"212\" callPicturesLost=\"97\" "
                            "callPicturesNotShown=\"5\" callFreezes=\"4\" callFreezeMs=\"3750\" "
                            "remoteSource=\"Camera\" remoteNetwork=\"Auto\" "
                            "remoteQuality=\"1080p\" remoteAudio=\"True\" remoteReturn=\"Input:%1\" "
                            "remoteRoute=\"relay\" remoteDevice=\"pd_abcdefgh\" remoteDeviceName=\"Mina&apos;s phone\" "
                            "joinCode=\"abc&lt;12\" joinCodeExpires=\"2023-11-14T22:13:20Z\"")
                 .arg(studio.toString(QUuid::WithoutBraces)));
    // Connected without a route: no remoteRoute; no input chosen: None.
    cam.call.runtime.route.clear();
    cam.call.remoteReturnInput = QUuid();
    const QString attributes = callXmlAttributes(cam);
    QVERIFY(!attributes.contains(QLatin1String("remoteRoute")));
    QVERIFY(attributes.contains(QLatin1String(" remoteReturn=\"None\"")));

    // A Connect to Call input has no join code; a code without an expiry
    // writes joinCode only.
    InputItem& host = *d.engine.mutableInput(call);
    host.call.runtime.joinCode = QStringLiteral("xyz789");
    QVERIFY(callXmlAttributes(host).endsWith(QLatin1String(" joinCode=\"xyz789\"")));
    host.call.mode = true;
    QVERIFY(!callXmlAttributes(host).contains(QLatin1String("joinCode")));
    host.call.runtime.state = CallState(9);
    host.call.runtime.quality = CallQuality(0);
    QVERIFY(callXmlAttributes(host).contains(QLatin1String(" callState=\"\" callGuest=\"\"")));
}

QTEST_GUILESS_MAIN(CallInputsTest)
#include "tst_callinputs.moc"
