// The functions of running video delay, browser, OMT and NDI inputs through
// the engine: how each finds its input, its Values and messages, what it
// changes and the change it reports.
#include "engine/tests/enginefixture.h"
#include "callers/secretdestination.h"
#include "extras/extrasarea.h"
#include "extras/presetextras.h"
#include "platform/net/thiscomputer.h"

#include <QHostInfo>
#include <QNetworkInterface>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

using namespace tolv;
using test::Rig;

namespace {

// An engine with the extras area whose NDI source list the test sets.
struct Desk : Rig {
    QStringList ndiNames;

    Desk()
    {
        engine.area<extras::ExtrasArea>()->setNdiSourceNames([this] { return ndiNames; });
    }

    FunctionResult call(const QString& function, const QString& input, const QString& value = QString())
    {
        return engine.dispatch(function, input, value);
    }
};

const char* kindMessage(InputType type)
{
    switch (type) {
    case InputType::VideoDelay:
        return "Input %1 is not a Video Delay input.";
    case InputType::Browser:
        return "Input %1 is not a Web Browser input.";
    case InputType::OMT:
        return "Input %1 is not an OMT input.";
    default:
        return "Input %1 is not an NDI input.";
    }
}

} // namespace

class InputFunctionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void findingTheInput_data();
    void findingTheInput();
    void videoDelayRecording_data();
    void videoDelayRecording();
    void browserNavigate_data();
    void browserNavigate();
    void browserPagesOfThisComputerFromTheNetwork();
    void browserRequestsAndAccess();
    void streamsOfThisComputerFromTheNetwork_data();
    void streamsOfThisComputerFromTheNetwork();
    void whatACallerOnTheNetworkGaveIsHeld();
    void callersKeepTheCameraLogin_data();
    void callersKeepTheCameraLogin();
    void srtPassphrasesStayWithTheirSender_data();
    void srtPassphrasesStayWithTheirSender();
    void everyKindACallerOnTheNetworkAddsIsHeld_data();
    void everyKindACallerOnTheNetworkAddsIsHeld();
    void switchWords_data();
    void switchWords();
    void omtQuality_data();
    void omtQuality();
    void omtSelectSourceByName();
    void ndiSelectSourceByName_data();
    void ndiSelectSourceByName();
    void ndiSelectSourceByIndex_data();
    void ndiSelectSourceByIndex();
    void ndiSoundFollowsTheSwitches_data();
    void ndiSoundFollowsTheSwitches();
};

void InputFunctionsTest::initTestCase()
{
    installAreas({[](AreaContext& context) { return std::make_unique<extras::ExtrasArea>(context); }});
}

void InputFunctionsTest::findingTheInput_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("value");  // one the function takes
    const auto rows = [](InputType type, std::initializer_list<const char*> names, const char* value) {
        for (const char* name : names)
            QTest::newRow(name) << QString::fromLatin1(name) << int(type) << QString::fromLatin1(value);
    };
    rows(InputType::VideoDelay,
         {"VideoDelayStartRecording", "VideoDelayStopRecording", "VideoDelayStartStopRecording"}, "");
    rows(InputType::Browser,
         {"BrowserBack", "BrowserForward", "BrowserReload", "BrowserKeyboardEnabled", "BrowserKeyboardDisabled",
          "BrowserMouseEnabled", "BrowserMouseDisabled"},
         "");
    rows(InputType::Browser, {"BrowserNavigate"}, "example.org");
    rows(InputType::OMT, {"SetOMTLowBandwidth", "SetOMTAudioOnly"}, "On");
    rows(InputType::OMT, {"SetOMTSuggestedQuality"}, "Low");
    rows(InputType::OMT, {"OMTSelectSourceByName"}, "HOST (Cam 2)");
    rows(InputType::NDI, {"NDISelectSourceByName"}, "PC (Cam)");
    rows(InputType::NDI, {"NDISelectSourceByIndex"}, "0");
    rows(InputType::NDI, {"SetNDILowBandwidth", "SetNDIAudioOnly", "SetNDIAudio", "SetNDILowLatency"}, "");
}

// Every function finds its input by the Input or else the preview input,
// refuses another kind by its number, and reports its change once.
void InputFunctionsTest::findingTheInput()
{
    QFETCH(QString, function);
    QFETCH(int, type);
    QFETCH(QString, value);
    Desk desk;
    desk.ndiNames = {QStringLiteral("PC (Cam)")};
    const QUuid colour = desk.add(QStringLiteral("Colour"), InputType::Colour);
    const QUuid target = desk.add(QStringLiteral("Target"), InputType(type));
    Q_UNUSED(colour);

    QCOMPARE(desk.call(function, QString(), value).message, QStringLiteral("No input in Preview."));
    QCOMPARE(desk.call(function, QStringLiteral("7"), value).message, QStringLiteral("Input not found: 7"));
    QCOMPARE(desk.call(function, QStringLiteral("Colour"), value).message,
             QString::fromLatin1(kindMessage(InputType(type))).arg(1));
    desk.state().preview = target;
    QSignalSpy stateChanged(&desk.engine, &Engine::stateChanged);
    const quint64 revision = desk.engine.stateRevision();
    const FunctionResult r = desk.call(function, QString(), value);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.message, successMessage());
    QVERIFY(desk.engine.stateRevision() > revision);
    QVERIFY(!stateChanged.isEmpty());
    QVERIFY(desk.call(function, QStringLiteral("Target"), value).ok);
    QVERIFY(desk.call(function, target.toString(), value).ok);
}

void InputFunctionsTest::videoDelayRecording_data()
{
    QTest::addColumn<QStringList>("functions");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    QTest::newRow("toggle twice") << QStringList{"VideoDelayStartStopRecording", "VideoDelayStartStopRecording"}
                                  << true << true;
    QTest::newRow("toggle once") << QStringList{"VideoDelayStartStopRecording"} << true << false;
    QTest::newRow("start while recording") << QStringList{"VideoDelayStartRecording"} << true << true;
    QTest::newRow("stop") << QStringList{"VideoDelayStopRecording"} << true << false;
    QTest::newRow("stop, then start") << QStringList{"VideoDelayStopRecording", "VideoDelayStartRecording"} << true
                                      << true;
    QTest::newRow("toggle from stopped") << QStringList{"VideoDelayStartStopRecording"} << false << true;
}

void InputFunctionsTest::videoDelayRecording()
{
    QFETCH(QStringList, functions);
    QFETCH(bool, before);
    Desk desk;
    const QUuid delay = desk.add(QStringLiteral("Delay"), InputType::VideoDelay);
    desk.item(delay).delayRecording = before;
    for (const QString& function : functions)
        QVERIFY(desk.call(function, QStringLiteral("1"), QStringLiteral("ignored")).ok);
    QTEST(desk.item(delay).delayRecording, "after");
}

void InputFunctionsTest::browserNavigate_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("url");  // empty: refused
    // A caller on the network without the password may open it too.
    QTest::addColumn<bool>("fromNetwork");
    // Why it may not (empty: the one for local files).
    QTest::addColumn<QString>("networkMessage");
    const QString pages = QStringLiteral("Pages of this computer can be opened over the network only with an API password.");
    QTest::newRow("an address") << "10.0.0.9" << "http://10.0.0.9" << true << QString();
    QTest::newRow("a host and path between blanks") << "  example.org/news?x=1 " << "http://example.org/news?x=1"
                                                    << true << QString();
    QTest::newRow("a full address") << "https://example.org:8443/a" << "https://example.org:8443/a" << true
                                    << QString();
    QTest::newRow("a blank page") << "about:blank" << "about:blank" << true << QString();
    QTest::newRow("a local file") << "file:///etc/hostname" << "file:///etc/hostname" << false << QString();
    QTest::newRow("a path") << "/etc/hostname" << "file:///etc/hostname" << false << QString();
    QTest::newRow("the web host's own scheme") << "zevo-host://page/x" << "zevo-host://page/x" << false << QString();
    QTest::newRow("the API on loopback") << "127.0.0.1:8088/api?Function=Cut" << "http://127.0.0.1:8088/api?Function=Cut"
                                         << false << pages;
    QTest::newRow("localhost") << "http://localhost:3000/" << "http://localhost:3000/" << false << pages;
    QTest::newRow("a name under localhost") << "http://a.localhost/" << "http://a.localhost/" << false << pages;
    QTest::newRow("IPv6 loopback") << "http://[::1]:8088/" << "http://[::1]:8088/" << false << pages;
    QTest::newRow("loopback in IPv6 form") << "http://[::ffff:127.0.0.1]/" << "http://[::ffff:127.0.0.1]/" << false
                                           << pages;
    QTest::newRow("link-local") << "http://169.254.169.254/latest" << "http://169.254.169.254/latest" << false
                                << pages;
    // (A port the program's servers listen on: the test holds it.)
    QTest::newRow("a port of the program's servers") << "https://example.org:47611/" << "https://example.org:47611/"
                                                     << false << pages;
    QTest::newRow("blanks") << "   " << "" << false << QString();
    QTest::newRow("nothing") << "" << "" << false << QString();
}

void InputFunctionsTest::browserNavigate()
{
    QFETCH(QString, value);
    QFETCH(QString, url);
    QFETCH(bool, fromNetwork);
    QFETCH(QString, networkMessage);
    platform::net::holdListeningPort(47611);
    const auto release = qScopeGuard([] { platform::net::releaseListeningPort(47611); });
    Desk desk;
    const QUuid browser = desk.add(QStringLiteral("Web"), InputType::Browser);
    desk.item(browser).sourceParams.url = QStringLiteral("https://old.example/");
    if (!url.isEmpty()) {
        FunctionCall network;
        network.function = QStringLiteral("BrowserNavigate");
        network.input = QStringLiteral("1");
        network.value = value;
        network.untrustedPeer = true;
        const FunctionResult answer = desk.engine.dispatch(network);
        QCOMPARE(answer.ok, fromNetwork);
        if (!fromNetwork) {
            QCOMPARE(answer.message, networkMessage.isEmpty() ? localFilesMessage() : networkMessage);
            QCOMPARE(desk.item(browser).sourceParams.url, QStringLiteral("https://old.example/"));
        }
        desk.item(browser).sourceParams.url = QStringLiteral("https://old.example/");
    }
    QSignalSpy stateChanged(&desk.engine, &Engine::stateChanged);
    const FunctionResult r = desk.call(QStringLiteral("BrowserNavigate"), QStringLiteral("1"), value);
    if (url.isEmpty()) {
        QCOMPARE(r.message, QStringLiteral("Value must be a URL."));
        QCOMPARE(desk.item(browser).sourceParams.url, QStringLiteral("https://old.example/"));
        QVERIFY(stateChanged.isEmpty());
        return;
    }
    QVERIFY(r.ok);
    QCOMPARE(desk.item(browser).sourceParams.url, url);
}

// A browser input added or given a new source by a caller on the network
// without the password shows no page of this computer.
void InputFunctionsTest::browserPagesOfThisComputerFromTheNetwork()
{
    Desk desk;
    const int before = int(desk.state().inputs.size());
    FunctionCall add;
    add.function = QStringLiteral("AddInput");
    add.untrustedPeer = true;
    for (const char* source : {"Browser|file:///etc/hostname", "Browser|/etc/hostname|640x360"}) {
        add.value = QLatin1String(source);
        const FunctionResult refused = desk.engine.dispatch(add);
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message, localFilesMessage());
    }
    // Nor a page of one of its servers: such a page, loaded by this
    // computer, would call them as a caller on this computer.
    for (const char* source : {"Browser|http://127.0.0.1:8088/api?Function=AddInput&Value=Browser%7Cfile:///etc/hostname",
                               "Browser|http://localhost:8088/|640x360", "Browser|http://[::1]/"}) {
        add.value = QLatin1String(source);
        const FunctionResult refused = desk.engine.dispatch(add);
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message,
                 QStringLiteral("Pages of this computer can be opened over the network only with an API password."));
    }
    QCOMPARE(int(desk.state().inputs.size()), before);
    add.value = QStringLiteral("Browser|https://example.org/");
    QVERIFY(desk.engine.dispatch(add).ok);
    QCOMPARE(int(desk.state().inputs.size()), before + 1);

    FunctionCall change;
    change.function = QStringLiteral("ChangeInputSource");
    change.input = QString::number(before + 1);
    change.value = QStringLiteral("Browser|file:///etc/hostname");
    change.untrustedPeer = true;
    QCOMPARE(desk.engine.dispatch(change).message, localFilesMessage());
    QCOMPARE(desk.state().inputs.last().sourceParams.url, QStringLiteral("https://example.org/"));

    // From this computer, as before.
    QVERIFY(desk.call(QStringLiteral("AddInput"), QString(), QStringLiteral("Browser|file:///etc/hostname")).ok);
    QCOMPARE(desk.state().inputs.last().sourceParams.url, QStringLiteral("file:///etc/hostname"));
    QVERIFY(desk.call(QStringLiteral("AddInput"), QString(), QStringLiteral("Browser|http://localhost:3000/")).ok);
}

// A stream a caller on the network without the password adds, or changes,
// names no host of this computer in any spelling (the API it would call as
// a caller on this computer among them); from this computer, as before.
void InputFunctionsTest::streamsOfThisComputerFromTheNetwork_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("the API") << "Stream|http://127.0.0.1:8088/api?Function=SavePreset%26Value=/any/path.zevo";
    QTest::newRow("short loopback") << "Stream|http://127.1:8088/api";
    QTest::newRow("hexadecimal loopback") << "Stream|http://0x7f000001:8088/api";
    QTest::newRow("decimal loopback") << "Stream|rtsp://2130706433:8554/cam";
    QTest::newRow("IPv6 loopback") << "Stream|http://[::1]:8088/api";
    QTest::newRow("mapped loopback") << "Stream|http://[::ffff:127.0.0.1]:8088/api";
    QTest::newRow("localhost with the root dot") << "Stream|rtmp://localhost./live/a";
    QTest::newRow("the host name") << QStringLiteral("Stream|http://%1:8088/api").arg(QHostInfo::localHostName());
    QTest::newRow("a pull of the TCP API") << "Stream|127.0.0.1:8099|Transport Stream over TCP Pull";
    QTest::newRow("an SRT caller") << "Stream|srt://[::1]:9000";
    QTest::newRow("link-local") << "Stream|http://169.254.10.1/cam";
    // The unspecified address is this computer wherever it is connected to.
    QTest::newRow("unspecified RTSP") << "Stream|rtsp://0.0.0.0:8554/cam";
    QTest::newRow("zero RTMP") << "Stream|rtmp://0:1935/live/a";
    QTest::newRow("unspecified IPv6 web") << "Stream|http://[::]:8088/api";
    QTest::newRow("zero in hexadecimal") << "Stream|http://0x0:8088/api";
    QTest::newRow("an SRT caller to zero") << "Stream|srt://0:9000|SRT (Caller)";
    QTest::newRow("an SRT rendezvous with the unspecified address") << "Stream|srt://[::]:9000|SRT (Rendezvous)";
    QTest::newRow("a pull of the unspecified address") << "Stream|0.0.0.0:8099|Transport Stream over TCP Pull";
    QTest::newRow("a TCP pull by scheme") << "Stream|tcp://0:8099";
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (!address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol) {
            QTest::newRow("an address of its own") << QStringLiteral("Stream|http://%1:8088/api").arg(address.toString());
            break;
        }
    }
}

void InputFunctionsTest::streamsOfThisComputerFromTheNetwork()
{
    QFETCH(QString, value);
    Desk desk;
    const int before = int(desk.state().inputs.size());
    FunctionCall add;
    add.function = QStringLiteral("AddInput");
    add.value = value;
    add.untrustedPeer = true;
    const FunctionResult refused = desk.engine.dispatch(add);
    QVERIFY(!refused.ok);
    QCOMPARE(refused.message,
             QStringLiteral("Addresses of this computer can be used over the network only with an API password."));
    QCOMPARE(int(desk.state().inputs.size()), before);

    // An outside stream goes in; turning it to this computer does not.
    add.value = QStringLiteral("Stream|http://cam.example/live.m3u8");
    QVERIFY(desk.engine.dispatch(add).ok);
    const QString number = QString::number(before + 1);
    FunctionCall change;
    change.function = QStringLiteral("ChangeInputSource");
    change.input = number;
    change.value = value;
    change.untrustedPeer = true;
    QVERIFY(!desk.engine.dispatch(change).ok);
    FunctionCall property;
    property.function = QStringLiteral("SetStreamProperty");
    property.input = number;
    property.untrustedPeer = true;
    const QString address = value.section(u'|', 1, 1);
    for (const QString& text : {QStringLiteral("Url,") + address, QStringLiteral("Host,") + QUrl(address).host()}) {
        if (text.endsWith(u','))
            continue;
        property.value = text;
        const FunctionResult answer = desk.engine.dispatch(property);
        QVERIFY2(!answer.ok, qPrintable(text));
        QCOMPARE(answer.message, refused.message);
    }
    QCOMPARE(desk.state().inputs.last().sourceParams.url, QStringLiteral("http://cam.example/live.m3u8"));
    QVERIFY(desk.state().inputs.last().sourceParams.srtHost.isEmpty());

    // The operator's own stream may point here.
    QVERIFY(desk.call(QStringLiteral("AddInput"), QString(), value).ok);
    QCOMPARE(int(desk.state().inputs.size()), before + 2);
    QVERIFY(!desk.state().inputs.last().elsewhereOnly);
}

// What a caller on the network gives a stream or a page stays held to the
// rule wherever it leads, in presets too; what a trusted caller gives
// afterwards is its own.
void InputFunctionsTest::whatACallerOnTheNetworkGaveIsHeld()
{
    Desk desk;
    FunctionCall add;
    add.function = QStringLiteral("AddInput");
    add.untrustedPeer = true;
    add.value = QStringLiteral("Stream|rtsp://cam.example/1");
    QVERIFY(desk.engine.dispatch(add).ok);
    const QUuid stream = desk.state().inputs.last().key;
    QVERIFY(desk.item(stream).elsewhereOnly);
    add.value = QStringLiteral("Browser|https://example.org/");
    QVERIFY(desk.engine.dispatch(add).ok);
    const QUuid browser = desk.state().inputs.last().key;
    QVERIFY(desk.item(browser).elsewhereOnly);
    const QString browserNumber = QString::number(desk.state().inputs.size());
    const QString streamNumber = QString::number(desk.state().inputs.size() - 1);

    QVERIFY(desk.call(QStringLiteral("BrowserNavigate"), browserNumber, QStringLiteral("https://example.net/")).ok);
    QVERIFY(!desk.item(browser).elsewhereOnly);
    FunctionCall navigate;
    navigate.function = QStringLiteral("BrowserNavigate");
    navigate.input = browserNumber;
    navigate.value = QStringLiteral("https://example.com/");
    navigate.untrustedPeer = true;
    QVERIFY(desk.engine.dispatch(navigate).ok);
    QVERIFY(desk.item(browser).elsewhereOnly);

    // A property a caller on the network changes holds an operator's stream too.
    QVERIFY(desk.call(QStringLiteral("AddInput"), QString(), QStringLiteral("Stream|rtsp://10.0.0.7/1")).ok);
    const QUuid own = desk.state().inputs.last().key;
    QVERIFY(!desk.item(own).elsewhereOnly);
    FunctionCall property;
    property.function = QStringLiteral("SetStreamProperty");
    property.input = QString::number(desk.state().inputs.size());
    property.value = QStringLiteral("Buffer,500");
    property.untrustedPeer = true;
    QVERIFY(desk.engine.dispatch(property).ok);
    QVERIFY(desk.item(own).elsewhereOnly);
    QCOMPARE(desk.item(own).sourceParams.bufferMs, 500);
    // A trusted caller's setting leaves it held; its address does not.
    const QString ownNumber = property.input;
    QVERIFY(desk.call(QStringLiteral("SetStreamProperty"), ownNumber, QStringLiteral("Buffer,400")).ok);
    QVERIFY(desk.item(own).elsewhereOnly);
    QVERIFY(desk.call(QStringLiteral("SetStreamProperty"), ownNumber, QStringLiteral("Url,rtsp://127.0.0.1:8554/a")).ok);
    QVERIFY(!desk.item(own).elsewhereOnly);

    // A new source from this computer is the operator's.
    QVERIFY(desk.call(QStringLiteral("ChangeInputSource"), streamNumber, QStringLiteral("Stream|rtsp://127.0.0.1:8554/a")).ok);
    QVERIFY(!desk.item(stream).elsewhereOnly);
}

void InputFunctionsTest::callersKeepTheCameraLogin_data()
{
    QTest::addColumn<QString>("url");  // the caller's, for the operator's rtsp://cam:pw@cam.example:554/live
    QTest::addColumn<QString>("kept"); // the address then
    QTest::addColumn<bool>("own");     // its password is then the caller's
    QTest::newRow("the login left out") << "rtsp://cam.example:554/main" << "rtsp://cam:pw-1@cam.example:554/main"
                                        << false;
    QTest::newRow("the user without the password, the scheme's port") << "rtsp://cam@cam.example/main"
                                                                       << "rtsp://cam:pw-1@cam.example/main" << false;
    QTest::newRow("a login of its own") << "rtsp://me:mine@cam.example:554/live" << "rtsp://me:mine@cam.example:554/live"
                                        << true;
    QTest::newRow("another camera") << "rtsp://other.example/live" << "rtsp://other.example/live" << true;
}

// A caller on the network that gives the camera's address again without the
// login it carries keeps the operator's login (so that no save drops it);
// an address of its own, with its own login or another camera's, replaces
// the operator's whole, and its password is kept for the run only.
void InputFunctionsTest::callersKeepTheCameraLogin()
{
    QFETCH(QString, url);
    QFETCH(QString, kept);
    QFETCH(bool, own);
    Desk desk;
    QVERIFY(desk.call(QStringLiteral("AddInput"), QString(), QStringLiteral("Stream|rtsp://cam:pw-1@cam.example:554/live"))
                .ok);
    const InputItem& item = desk.item(desk.state().inputs.last().key);
    FunctionCall call;
    call.function = QStringLiteral("SetStreamProperty");
    call.input = item.key.toString();
    call.value = QStringLiteral("Url,") + url;
    call.untrustedPeer = true;
    QVERIFY(desk.engine.dispatch(call).ok);
    QCOMPARE(item.sourceParams.url, kept);
    const QString password = QUrl(kept).password();
    QCOMPARE(platform::net::isCallerSecret(preset::addressPasswordSecretName(item), password), own);
}

void InputFunctionsTest::srtPassphrasesStayWithTheirSender_data()
{
    QTest::addColumn<QString>("source");   // of AddInput
    QTest::addColumn<bool>("callers");     // added by the caller on the network
    QTest::addColumn<QString>("first");    // properties that caller sets first, ";" between
    QTest::addColumn<QString>("property"); // the caller's change
    QTest::addColumn<bool>("taken");
    const QString sender = QStringLiteral("Stream|srt://cam.example:9000?passphrase=operatorpass01");
    QTest::newRow("another sender") << sender << false << "" << "Host,caller.example" << false;
    QTest::newRow("another port") << sender << false << "" << "Port,9001" << false;
    QTest::newRow("another latency") << sender << false << "" << "Latency,500" << true;
    QTest::newRow("an address the SRT host overrides") << sender << false << "" << "Url,srt://caller.example:9000"
                                                       << true;
    QTest::newRow("no longer SRT") << sender << false << "" << "StreamType,RTSP over TCP" << true;
    QTest::newRow("a listener made a caller")
        << "Stream|srt://0.0.0.0:9000?mode=listener&passphrase=operatorpass01" << false
        << "Host,caller.example;Url,srt://caller.example:9000" << "StreamType,SRT (Caller)" << false;
    QTest::newRow("no passphrase") << "Stream|srt://cam.example:9000" << false << "" << "Host,caller.example" << true;
    QTest::newRow("the caller's own passphrase") << sender << false << "Passphrase,callerpass-1234"
                                                 << "Host,caller.example" << true;
    QTest::newRow("the caller's own stream") << sender << true << "" << "Host,caller.example" << true;
}

// An SRT stream input's passphrase proves itself to the sender the input
// connects to: a caller on the network without the API password does not
// point an SRT input keeping the operator's passphrase at another sender
// (another host or port, a listener turned into a caller), and the settings
// stay; its own passphrase it may take anywhere, and a trusted caller moves
// any.
void InputFunctionsTest::srtPassphrasesStayWithTheirSender()
{
    QFETCH(QString, source);
    QFETCH(bool, callers);
    QFETCH(QString, first);
    QFETCH(QString, property);
    QFETCH(bool, taken);
    Desk desk;
    FunctionCall call;
    call.function = QStringLiteral("AddInput");
    call.value = source;
    call.untrustedPeer = callers;
    QVERIFY(desk.engine.dispatch(call).ok);
    const QUuid key = desk.state().inputs.last().key;
    QVERIFY(!desk.item(key).sourceParams.srtPassphrase.isEmpty() || !source.contains(QLatin1String("passphrase")));
    call.function = QStringLiteral("SetStreamProperty");
    call.input = key.toString();
    call.untrustedPeer = true;
    for (const QString& value : first.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        call.value = value;
        QVERIFY(desk.engine.dispatch(call).ok);
    }
    const SourceParams before = desk.item(key).sourceParams;
    call.value = property;
    const FunctionResult r = desk.engine.dispatch(call);
    QCOMPARE(r.ok, taken);
    if (!taken) {
        QCOMPARE(r.message, secretDestinationMessage());
        QCOMPARE(desk.item(key).sourceParams, before);
    }
    call.untrustedPeer = false;
    QVERIFY(desk.engine.dispatch(call).ok);
    QCOMPARE(desk.item(key).sourceParams.srtPassphrase, before.srtPassphrase);
}

void InputFunctionsTest::everyKindACallerOnTheNetworkAddsIsHeld_data()
{
    QTest::addColumn<QString>("value");  // of AddInput
    QTest::newRow("colour") << "Colour|FF0000";
    QTest::newRow("blank") << "Blank|";
    QTest::newRow("colour bars") << "Colour|ColourBars";
    QTest::newRow("stream") << "Stream|rtsp://cam.example/1";
    QTest::newRow("page") << "Browser|https://example.org/";
    QTest::newRow("omt address") << "OMT|omt://cam.example:6400";
    QTest::newRow("omt name") << "OMT|STUDIO (Cam)";
    QTest::newRow("ndi address") << "NDI|cam.example:5961";
    QTest::newRow("ndi name") << "NDI|STUDIO (Cam 2)";
    // An address that says where to listen connects nowhere: such a caller
    // may give it.
    QTest::newRow("UDP reception") << "Stream|udp://0.0.0.0:9000";
    QTest::newRow("UDP reception on IPv6") << "Stream|udp://[::]:9000";
    QTest::newRow("RTP reception") << "Stream|rtp://0.0.0.0:5004";
    QTest::newRow("an SRT listener") << "Stream|srt://0.0.0.0:9000|SRT (Listener)";
    QTest::newRow("an SRT listener by its address") << "SRT|srt://0:9000?mode=listener";
    QTest::newRow("a Transport Stream over UDP") << "Stream|0.0.0.0:9000|Transport Stream over UDP";
    QTest::newRow("a Transport Stream over TCP") << "Stream|[::]:9000|Transport Stream over TCP";
}

// Whatever kind of input a caller on the network without the password adds
// is held; the same from a trusted caller is not. A new source a trusted
// caller gives is its own, one such a caller gives is held.
void InputFunctionsTest::everyKindACallerOnTheNetworkAddsIsHeld()
{
    QFETCH(QString, value);
    Desk desk;
    FunctionCall add;
    add.function = QStringLiteral("AddInput");
    add.value = value;
    add.untrustedPeer = true;
    const FunctionResult added = desk.engine.dispatch(add);
    QVERIFY2(added.ok, qPrintable(added.message));
    const QUuid held = desk.state().inputs.last().key;
    QVERIFY(desk.item(held).elsewhereOnly);
    QVERIFY(desk.call(QStringLiteral("AddInput"), QString(), value).ok);
    const QUuid own = desk.state().inputs.last().key;
    QVERIFY(!desk.item(own).elsewhereOnly);

    QVERIFY(desk.call(QStringLiteral("ChangeInputSource"), QStringLiteral("1"), value).ok);
    QCOMPARE(desk.state().inputs.first().key, held);
    QVERIFY(!desk.item(held).elsewhereOnly);
    FunctionCall change;
    change.function = QStringLiteral("ChangeInputSource");
    change.input = QStringLiteral("2");
    change.value = value;
    change.untrustedPeer = true;
    QVERIFY(desk.engine.dispatch(change).ok);
    QVERIFY(desk.item(own).elsewhereOnly);
}

void InputFunctionsTest::browserRequestsAndAccess()
{
    Desk desk;
    const QUuid browser = desk.add(QStringLiteral("Web"), InputType::Browser);
    const QString input = QStringLiteral("1");
    for (int i = 0; i < 3; ++i)
        QVERIFY(desk.call(QStringLiteral("BrowserBack"), input).ok);
    QVERIFY(desk.call(QStringLiteral("BrowserForward"), input).ok);
    QVERIFY(desk.call(QStringLiteral("BrowserReload"), input).ok);
    QVERIFY(desk.call(QStringLiteral("BrowserReload"), input).ok);
    const InputItem& item = desk.item(browser);
    QCOMPARE(item.backRequests, 3);
    QCOMPARE(item.forwardRequests, 1);
    QCOMPARE(item.reloadRequests, 2);

    // A new input starts with the keyboard off and the mouse on.
    QVERIFY(!item.keyboard);
    QVERIFY(item.mouse);
    QVERIFY(desk.call(QStringLiteral("BrowserKeyboardEnabled"), input).ok);
    QVERIFY(desk.call(QStringLiteral("BrowserMouseDisabled"), input).ok);
    QVERIFY(desk.item(browser).keyboard);
    QVERIFY(!desk.item(browser).mouse);
    QVERIFY(desk.call(QStringLiteral("BrowserKeyboardDisabled"), input).ok);
    QVERIFY(desk.call(QStringLiteral("BrowserMouseEnabled"), input).ok);
    QVERIFY(!desk.item(browser).keyboard);
    QVERIFY(desk.item(browser).mouse);
}

void InputFunctionsTest::switchWords_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    QTest::addColumn<bool>("ok");
    for (const char* function : {"SetOMTLowBandwidth", "SetOMTAudioOnly", "SetNDILowBandwidth", "SetNDILowLatency"}) {
        const QString f = QString::fromLatin1(function);
        QTest::addRow("%s empty toggles on", function) << f << "" << false << true << true;
        QTest::addRow("%s blanks toggle off", function) << f << "  " << true << false << true;
        QTest::addRow("%s on", function) << f << " on " << false << true << true;
        QTest::addRow("%s TRUE", function) << f << "TRUE" << true << true << true;
        QTest::addRow("%s Off", function) << f << "Off" << true << false << true;
        QTest::addRow("%s false", function) << f << "false" << true << false << true;
        QTest::addRow("%s 1", function) << f << "1" << false << false << false;
        QTest::addRow("%s 0", function) << f << "0" << true << true << false;
        QTest::addRow("%s yes", function) << f << "yes" << false << false << false;
    }
}

void InputFunctionsTest::switchWords()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(bool, before);
    QFETCH(bool, ok);
    Desk desk;
    const bool omt = function.contains(QLatin1String("OMT"));
    const QUuid key = desk.add(QStringLiteral("Source"), omt ? InputType::OMT : InputType::NDI);
    auto field = [&]() -> bool& {
        InputItem& item = desk.item(key);
        if (function == QLatin1String("SetOMTLowBandwidth"))
            return item.omtLowBandwidth;
        if (function == QLatin1String("SetOMTAudioOnly"))
            return item.omtAudioOnly;
        if (function == QLatin1String("SetNDILowBandwidth"))
            return item.ndiLowBandwidth;
        return item.ndiLowLatency;
    };
    field() = before;
    QSignalSpy stateChanged(&desk.engine, &Engine::stateChanged);
    const FunctionResult r = desk.call(function, QStringLiteral("1"), value);
    QCOMPARE(r.ok, ok);
    if (!ok) {
        QCOMPARE(r.message, QStringLiteral("Value must be On or Off."));
        QVERIFY(stateChanged.isEmpty());
    }
    QTEST(field(), "after");
}

void InputFunctionsTest::omtQuality_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");  // empty: refused
    QTest::newRow("medium") << "medium" << "Medium";
    QTest::newRow("HIGH between blanks") << " HIGH " << "High";
    QTest::newRow("default") << "default" << "Default";
    QTest::newRow("Low") << "Low" << "Low";
    QTest::newRow("Best") << "Best" << "";
    QTest::newRow("empty") << "" << "";
}

void InputFunctionsTest::omtQuality()
{
    QFETCH(QString, value);
    QFETCH(QString, stored);
    Desk desk;
    const QUuid omt = desk.add(QStringLiteral("Cam"), InputType::OMT);
    desk.item(omt).omtQuality = QStringLiteral("Low");
    const FunctionResult r = desk.call(QStringLiteral("SetOMTSuggestedQuality"), QStringLiteral("1"), value);
    QCOMPARE(r.ok, !stored.isEmpty());
    if (!r.ok)
        QCOMPARE(r.message, QStringLiteral("Value must be Default, Low, Medium or High."));
    QCOMPARE(desk.item(omt).omtQuality, stored.isEmpty() ? QStringLiteral("Low") : stored);
}

void InputFunctionsTest::omtSelectSourceByName()
{
    Desk desk;
    const QUuid omt = desk.add(QStringLiteral("HOST (Cam 1)"), InputType::OMT);
    desk.item(omt).omtSource = QStringLiteral("HOST (Cam 1)");

    // The name is checked first, whatever the Input says.
    const QString form = QStringLiteral("Value must be \"HOST (Name)\" or omt://host:port.");
    for (const char* bad : {"HOST (Cam", "HOST Cam)", "", "  ", "rtsp://host:1"})
        QCOMPARE(desk.call(QStringLiteral("OMTSelectSourceByName"), QStringLiteral("no input"), QLatin1String(bad)).message,
                 form);
    QCOMPARE(desk.call(QStringLiteral("OMTSelectSourceByName"), QString(), QStringLiteral("H (C)")).message,
             QStringLiteral("No input in Preview."));

    // A title that named the source follows it, and the source is built anew.
    QSignalSpy inputsChanged(&desk.engine, &Engine::inputsChanged);
    QVERIFY(desk.call(QStringLiteral("OMTSelectSourceByName"), QStringLiteral("1"), QStringLiteral(" (Cam 2) ")).ok);
    QCOMPARE(desk.item(omt).omtSource, QStringLiteral("(Cam 2)"));
    QCOMPARE(desk.item(omt).title, QStringLiteral("(Cam 2)"));
    QCOMPARE(inputsChanged.size(), 1);
    QVERIFY(desk.call(QStringLiteral("OMTSelectSourceByName"), QStringLiteral("1"), QStringLiteral("OMT://10.0.0.4:6400")).ok);
    QCOMPARE(desk.item(omt).title, QStringLiteral("OMT://10.0.0.4:6400"));

    // A paired device's source: its name was the title; both device fields go.
    desk.item(omt).omtDevice = QStringLiteral("pd_phone0001");
    desk.item(omt).omtDeviceName = QStringLiteral("Phone");
    desk.item(omt).title = QStringLiteral("Phone");
    QVERIFY(desk.call(QStringLiteral("OMTSelectSourceByName"), QStringLiteral("1"), QStringLiteral("PC (Screen)")).ok);
    QCOMPARE(desk.item(omt).title, QStringLiteral("PC (Screen)"));
    QVERIFY(desk.item(omt).omtDevice.isEmpty());
    QVERIFY(desk.item(omt).omtDeviceName.isEmpty());

    // A title the operator chose stays.
    desk.item(omt).title = QStringLiteral("Stage left");
    QVERIFY(desk.call(QStringLiteral("OMTSelectSourceByName"), QStringLiteral("1"), QStringLiteral("PC (Cam 9)")).ok);
    QCOMPARE(desk.item(omt).omtSource, QStringLiteral("PC (Cam 9)"));
    QCOMPARE(desk.item(omt).title, QStringLiteral("Stage left"));
}

void InputFunctionsTest::ndiSelectSourceByName_data()
{
    QTest::addColumn<QString>("source");  // before: a name or an address
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("ndiSource");  // after
    QTest::addColumn<QString>("ndiUrl");
    QTest::addColumn<QString>("titleAfter");
    QTest::newRow("address for a name, titled after it")
        << "STUDIO (Cam 1)" << "STUDIO (Cam 1)" << "10.0.0.8:05961" << "" << "10.0.0.8:5961" << "10.0.0.8:5961";
    QTest::newRow("name for an address, titled after it")
        << "10.0.0.8:5961" << "10.0.0.8:5961" << " PC (Screen) " << "PC (Screen)" << "" << "PC (Screen)";
    QTest::newRow("a title the operator chose stays")
        << "STUDIO (Cam 1)" << "Stage" << "STUDIO (Cam 2)" << "STUDIO (Cam 2)" << "" << "Stage";
    QTest::newRow("refused: underscore host")
        << "STUDIO (Cam 1)" << "STUDIO (Cam 1)" << "host_name:5961" << "STUDIO (Cam 1)" << "" << "STUDIO (Cam 1)";
    QTest::newRow("refused: no port") << "STUDIO (Cam 1)" << "STUDIO (Cam 1)" << "10.0.0.7" << "STUDIO (Cam 1)" << ""
                                      << "STUDIO (Cam 1)";
}

void InputFunctionsTest::ndiSelectSourceByName()
{
    QFETCH(QString, source);
    QFETCH(QString, title);
    QFETCH(QString, value);
    QFETCH(QString, ndiSource);
    Desk desk;
    const QUuid ndi = desk.add(title, InputType::NDI);
    InputItem& item = desk.item(ndi);
    (source.contains(QLatin1Char('(')) ? item.ndiSource : item.ndiUrl) = source;
    const FunctionResult r = desk.call(QStringLiteral("NDISelectSourceByName"), QStringLiteral("1"), value);
    const bool refused = ndiSource == source;
    QCOMPARE(r.ok, !refused);
    if (refused)
        QCOMPARE(r.message, QStringLiteral("NDI source must be \"MACHINE (Source)\" or host:port."));
    QCOMPARE(desk.item(ndi).ndiSource, ndiSource);
    QTEST(desk.item(ndi).ndiUrl, "ndiUrl");
    QTEST(desk.item(ndi).title, "titleAfter");
}

void InputFunctionsTest::ndiSelectSourceByIndex_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");  // empty: the source at that number is chosen
    const QString number = QStringLiteral("Value must be the source number (0 = the first NDI source).");
    const QStringList two{QStringLiteral("A (1)"), QStringLiteral("B (2)")};
    QTest::newRow("x") << two << "x" << number;
    QTest::newRow("-1") << two << "-1" << number;
    QTest::newRow("1.5") << two << "1.5" << number;
    QTest::newRow("empty") << two << "" << number;
    QTest::newRow("0 without sources") << QStringList() << "0" << "There is no NDI source 0 (0 found on the network).";
    QTest::newRow("3 of 2") << two << "3" << "There is no NDI source 3 (2 found on the network).";
    QTest::newRow("2 of 2, one past the last") << two << "2" << "There is no NDI source 2 (2 found on the network).";
    QTest::newRow("0") << two << "0" << "";
    QTest::newRow(" 1 ") << two << " 1 " << "";
}

void InputFunctionsTest::ndiSelectSourceByIndex()
{
    QFETCH(QStringList, names);
    QFETCH(QString, value);
    QFETCH(QString, message);
    Desk desk;
    desk.ndiNames = names;
    const QUuid ndi = desk.add(QStringLiteral("OLD (0)"), InputType::NDI);
    desk.item(ndi).ndiSource = QStringLiteral("OLD (0)");
    if (!message.isEmpty()) {
        // The number and the list are checked before the Input.
        QCOMPARE(desk.call(QStringLiteral("NDISelectSourceByIndex"), QStringLiteral("no input"), value).message,
                 message);
        QCOMPARE(desk.call(QStringLiteral("NDISelectSourceByIndex"), QStringLiteral("1"), value).message, message);
        QCOMPARE(desk.item(ndi).ndiSource, QStringLiteral("OLD (0)"));
        return;
    }
    QVERIFY(desk.call(QStringLiteral("NDISelectSourceByIndex"), QStringLiteral("1"), value).ok);
    const QString chosen = names.at(value.trimmed().toInt());
    QCOMPARE(desk.item(ndi).ndiSource, chosen);
    QCOMPARE(desk.item(ndi).title, chosen);
}

void InputFunctionsTest::ndiSoundFollowsTheSwitches_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("audioOnly");  // before
    QTest::addColumn<bool>("audio");
    QTest::addColumn<bool>("audioOnlyAfter");
    QTest::addColumn<bool>("audioAfter");
    QTest::newRow("audio toggles off") << "SetNDIAudio" << "" << false << true << false << false;
    QTest::newRow("audio toggles on") << "SetNDIAudio" << "" << false << false << false << true;
    QTest::newRow("audio off ends audio only") << "SetNDIAudio" << "Off" << true << true << false << false;
    QTest::newRow("audio only on switches sound on") << "SetNDIAudioOnly" << "On" << false << false << true << true;
    QTest::newRow("audio only off keeps sound") << "SetNDIAudioOnly" << "off" << true << true << false << true;
    QTest::newRow("a bad word changes nothing") << "SetNDIAudio" << "maybe" << false << false << false << false;
}

void InputFunctionsTest::ndiSoundFollowsTheSwitches()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(bool, audioOnly);
    QFETCH(bool, audio);
    QFETCH(bool, audioAfter);
    Desk desk;
    const QUuid ndi = desk.add(QStringLiteral("N"), InputType::NDI);
    desk.item(ndi).ndiAudioOnly = audioOnly;
    desk.item(ndi).ndiAudio = audio;
    desk.item(ndi).hasAudio = audio;
    QSignalSpy inputsChanged(&desk.engine, &Engine::inputsChanged);
    const FunctionResult r = desk.call(function, QStringLiteral("1"), value);
    QCOMPARE(inputsChanged.size(), r.ok ? 1 : 0);
    QTEST(desk.item(ndi).ndiAudioOnly, "audioOnlyAfter");
    QCOMPARE(desk.item(ndi).ndiAudio, audioAfter);
    QCOMPARE(desk.item(ndi).hasAudio, audioAfter);
}

QTEST_GUILESS_MAIN(InputFunctionsTest)
#include "tst_inputfunctions.moc"
