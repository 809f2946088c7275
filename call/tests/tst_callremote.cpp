// What remote inputs need of the call service, on an engine of its own:
// routes, links and status texts, the media object, join codes and paired
// devices. Sessions run on fake web hosts, the guest server on loopback
// (free ports), the relay is a client the test plays, and a paired screen
// sender's probe listener is a loopback server of the test's own.
#include "call/callservice.h"
#include "call/calllinks.h"
#include "call/callsession.h"
#include "call/deviceprobe.h"
#include "call/relayclient.h"
#include "call/tests/callrig.h"
#include "call/tests/fakewebhost.h"
#include "omt/omtdiscovery.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace tolv;
using namespace tolv::test;
using tolv::call::CallService;
using tolv::call::JoinCodeInfo;
using tolv::call::RelayClient;
using tolv::call::RelayDevice;
using tolv::call::RelayJoinCode;

namespace {

const QString kHost = QStringLiteral("192.168.1.20");

// A relay the test plays: start ends in the state and detail it is told;
// device starts and stops are recorded, and a device start succeeds only
// for a listed device and a room open with its password.
class FakeRelay final : public RelayClient {
public:
    using RelayClient::RelayClient;

    State startState = Online;
    QString startDetail;
    QString base = QStringLiteral("https://relay.test");
    bool codes = true;
    QHash<QString, RelayDevice> table;
    QHash<QString, RelayJoinCode> codeTable;
    QHash<QString, QString> rooms;
    QStringList log;

    void start(const QString&, const QString&) override { setState(startState, startDetail); }
    void stop() override { setState(Off, QString()); }
    QString baseUrl() const override { return base; }
    bool codesSupported() const override { return codes; }
    QHash<QString, RelayDevice> devices() const override
    {
        return state() == Online ? table : QHash<QString, RelayDevice>();
    }
    RelayJoinCode code(const QString& room) const override { return codeTable.value(room); }
    void setCodeRooms(const QHash<QString, QString>&) override {}
    void setRooms(const QHash<QString, QString>& r) override { rooms = r; }
    bool renewCode(const QString& room) override
    {
        log << QStringLiteral("renew ") + room;
        return state() == Online && codes;
    }
    bool startDevice(const QString& device, const QString& input, const QString& room, const QString& password,
                     const QString& kind) override
    {
        if (state() != Online || !table.contains(device) || password.isEmpty() || rooms.value(room) != password)
            return false;
        log << QStringLiteral("start %1 %2 %3 %4").arg(device, input, room, kind);
        return true;
    }
    bool startScreenDevice(const QString& device, const QString& input) override
    {
        if (state() != Online || !table.contains(device))
            return false;
        log << QStringLiteral("screen %1 %2").arg(device, input);
        return true;
    }
    void stopDevice(const QString& device, const QString& input) override
    {
        log << QStringLiteral("stop %1 %2").arg(device, input);
    }
    void become(State state, const QString& detail = QString()) { setState(state, detail); }
    void list(const QList<RelayDevice>& devices)
    {
        table.clear();
        for (const RelayDevice& device : devices)
            table.insert(device.id, device);
        emit devicesChanged();
    }
    int count(const QString& prefix) const
    {
        return int(std::count_if(log.cbegin(), log.cend(), [&](const QString& l) { return l.startsWith(prefix); }));
    }
};

RelayDevice device(const QString& id, const QString& kind, const QString& sending = QString(),
                   const QString& input = QString())
{
    RelayDevice d;
    d.id = id;
    d.name = QStringLiteral("Mina's ") + kind;
    d.kind = kind;
    d.sending = sending;
    d.input = input;
    return d;
}

QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

struct Rig {
    CallDesk desk;
    FakeRelay* relay = nullptr;
    std::unique_ptr<CallService> service;

    explicit Rig(RelayClient::State relayStart = RelayClient::Online, const QString& detail = QString())
    {
        Settings s = desk.engine.settings();
        s.call.port = 0; // a free port
        s.call.hostAddress = kHost;
        desk.engine.setSettings(s);
        call::ServiceParts parts;
        parts.makeWebHost = [](QObject* parent) { return new FakeWebHost(parent); };
        parts.makeRelay = [this, relayStart, detail](QObject* parent) {
            relay = new FakeRelay(parent);
            relay->startState = relayStart;
            relay->startDetail = detail;
            return relay;
        };
        parts.lanListenAddress = QHostAddress::LocalHost;
        service = std::make_unique<CallService>(desk.engine, nullptr, nullptr, nullptr, nullptr, parts);
    }
    void change(const std::function<void(Settings::Call&)>& edit)
    {
        Settings s = desk.engine.settings();
        edit(s.call);
        desk.engine.setSettings(s);
    }
    void editInput(const QUuid& key, const std::function<void(InputItem&)>& edit, bool dirty = true)
    {
        edit(*desk.context.mutableInput(key));
        if (dirty)
            desk.context.inputsDirty();
    }
    QUuid omtInput(const QString& deviceId)
    {
        const QUuid key = desk.append(InputType::OMT, QStringLiteral("Screen sender"));
        editInput(key, [&](InputItem& item) {
            item.omtDevice = deviceId;
            item.omtDeviceName = QStringLiteral("Mina's PC");
        });
        return key;
    }
};

// Collects the log lines while it lives.
struct LogLines {
    static inline QStringList* lines = nullptr;
    QStringList all;
    QtMessageHandler before = nullptr;
    LogLines()
    {
        lines = &all;
        before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            if (lines)
                lines->append(text);
        });
    }
    ~LogLines()
    {
        qInstallMessageHandler(before);
        lines = nullptr;
    }
};

// A probe listener on loopback that greets like a paired device.
struct ProbeListener {
    QTcpServer server;
    QList<QTcpSocket*> peers;
    explicit ProbeListener(const QByteArray& probeId)
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this, probeId] {
            while (QTcpSocket* peer = server.nextPendingConnection()) {
                peers << peer;
                peer->write("ZEVOPROBE1 " + probeId + "\n");
            }
        });
    }
};

} // namespace

class CallRemoteTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { tolv::test::installCallsArea(); }

private slots:
    void initTestCase() { call::DeviceProbe::allowLoopbackForTests(true); }
    void routes_data();
    void routes();
    void lanLinks();
    void remoteMedia_data();
    void remoteMedia();
    void joinCodes_data();
    void joinCodes();
    void joinCodePage_data();
    void joinCodePage();
    void resetCodes();
    void pairedCamera();
    void screenSender();
    void tokenNeverLogged();
};

// The route, link and status text of a remote camera on each network, with
// the relay as it starts and as it becomes afterwards.
void CallRemoteTest::routes_data()
{
    QTest::addColumn<QString>("network");
    QTest::addColumn<int>("then");     // the relay's state after start; -1 unchanged
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("link"); // "relay", "lan" or "none"
    QTest::addColumn<QString>("status");
    QTest::newRow("Auto, relay online") << "Auto" << -1 << "relay" << "relay"
                                        << "중계 서버에 연결됨 · 같은 네트워크면 영상은 직접 연결됩니다.";
    QTest::newRow("Auto, relay refused afterwards")
        << "Auto" << int(RelayClient::Refused) << "lan" << "lan"
        << "중계 서버를 쓸 수 없어 같은 네트워크 링크를 보여 줍니다 (중계 서버가 연결을 거부함: bad key).";
    QTest::newRow("Auto, relay offline (still relay)")
        << "Auto" << int(RelayClient::Offline) << "relay" << "relay"
        << "중계 서버에 연결할 수 없음: bad key · 다시 시도하는 중";
    QTest::newRow("External") << "External" << -1 << "relay" << "relay"
                              << "중계 서버에 연결됨 · 영상은 항상 중계 서버(TURN)를 거칩니다.";
    QTest::newRow("External, relay refused") << "External" << int(RelayClient::Refused) << "relay" << "relay"
                                             << "중계 서버가 연결을 거부함: bad key · 영상은 항상 중계 서버(TURN)를 거칩니다.";
    QTest::newRow("Lan") << "Lan" << -1 << "lan" << "lan"
                         << "같은 네트워크(공유기·사내망)의 기기만 열 수 있습니다 · 192.168.1.20";
}

void CallRemoteTest::routes()
{
    QFETCH(QString, network);
    QFETCH(int, then);
    QFETCH(QString, route);
    QFETCH(QString, link);
    QFETCH(QString, status);
    Rig rig;
    const QUuid key = rig.desk.add(QStringLiteral("RemoteCamera|Token=tok12345|Network=") + network);
    QVERIFY(!key.isNull());
    QVERIFY(rig.service->start());
    if (then >= 0)
        rig.relay->become(RelayClient::State(then), QStringLiteral("bad key"));
    QCOMPARE(rig.service->remoteRoute(network), route);
    QCOMPARE(rig.service->remoteStatus(network), status);
    const QString room = call::relayRoomId(rig.service->roomKey(), QStringLiteral("tok12345"));
    const QString expected = link == QLatin1String("relay")
                                 ? QStringLiteral("https://relay.test/cam/%1#p=tok12345").arg(room)
                                 : QStringLiteral("https://192.168.1.20:%1/cam#p=tok12345").arg(rig.service->serverPort());
    QCOMPARE(rig.service->remoteLink(key), expected);
    if (link == QLatin1String("lan")) {
        QVERIFY(rig.service->guestServer().config().lanEnabled);
        QVERIFY(rig.service->guestServer().tlsActive());
    }
}

// LAN links are always HTTPS; "call/port" 0 reads as 1 while the server is
// not on every interface; a remote input on the LAN page has no link while
// the server is on loopback only, and a plain call none at all.
void CallRemoteTest::lanLinks()
{
    Rig rig;
    rig.change([](Settings::Call& s) { s.https = false; });
    const QUuid key = rig.desk.add(QStringLiteral("VideoCall|Password=abcd1234"));
    QCOMPARE(rig.service->lanRemoteLink(QStringLiteral("screen"), QStringLiteral("t/k")),
             QStringLiteral("https://192.168.1.20:1/screen#p=t%2Fk"));
    QVERIFY(rig.service->start());
    QVERIFY(rig.service->localServerRunning());
    QVERIFY(!rig.service->guestServer().config().lanEnabled);
    QCOMPARE(rig.service->remoteLink(key), QString());
    QCOMPARE(rig.service->lanRemoteLink(QStringLiteral("cam"), QStringLiteral("tok12345")),
             QStringLiteral("https://192.168.1.20:1/cam#p=tok12345"));

    // Now a remote input on the LAN page, the server not yet moved.
    rig.editInput(
        key,
        [](InputItem& item) {
            item.call.remote = QStringLiteral("Camera");
            item.call.network = QStringLiteral("Lan");
        },
        false);
    QCOMPARE(rig.service->remoteLink(key), QString());
    rig.desk.context.inputsDirty();
    QVERIFY(rig.service->guestServer().config().lanEnabled);
    QVERIFY(rig.service->guestServer().tlsActive());
    QCOMPARE(rig.service->remoteLink(key),
             QStringLiteral("https://192.168.1.20:%1/cam#p=abcd1234").arg(rig.service->serverPort()));
    rig.change([](Settings::Call& s) { s.hostAddress = QStringLiteral("  studio.lan  "); });
    QCOMPARE(rig.service->lanHost(), QStringLiteral("studio.lan"));
    QCOMPARE(rig.service->remoteLinkFor(QStringLiteral("PhoneScreen"), QStringLiteral("Lan"), QStringLiteral("x")),
             QStringLiteral("https://studio.lan:%1/screen#p=x").arg(rig.service->serverPort()));
}

void CallRemoteTest::remoteMedia_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("bandwidth");         // kbit/s; 0 from the quality
    QTest::addColumn<QString>("titleOfReturn"); // the title of input 1
    QTest::addColumn<QString>("media");
    const QString title80 = QString(80, QLatin1Char('T'));
    QTest::newRow("camera default: bandwidth from the quality, programme")
        << "RemoteCamera" << 0 << QString()
        << R"({"audio":true,"fps":30,"h":1080,"kbps":5000,"ret":{"enabled":true,"label":"PGM","view":"Program"},"w":1920})";
    QTest::newRow("720p with its own bandwidth, preview")
        << "RemoteCamera|Quality=720p|Return=Preview" << 3000 << QString()
        << R"({"audio":true,"fps":30,"h":720,"kbps":3000,"ret":{"enabled":true,"label":"PVW","view":"Preview"},"w":1280})";
    QTest::newRow("screen 1080p60: no return, no sound")
        << "RemoteScreen|Quality=1080p60" << 0 << QString()
        << R"({"audio":false,"fps":60,"h":1080,"kbps":8000,"ret":{"enabled":false,"label":"","view":"None"},"w":1920})";
    QTest::newRow("return of an input with an 80-character title: 60 kept")
        << "RemoteCamera|Return=Input:1" << 0 << title80
        << QStringLiteral(R"({"audio":true,"fps":30,"h":1080,"kbps":5000,"ret":{"enabled":true,"label":"%1","view":"Input"},"w":1920})")
               .arg(QString(60, QLatin1Char('T')));
}

void CallRemoteTest::remoteMedia()
{
    QFETCH(QString, options);
    QFETCH(int, bandwidth);
    QFETCH(QString, titleOfReturn);
    QFETCH(QString, media);
    Rig rig;
    const QUuid colour = rig.desk.add(QStringLiteral("Colour"));
    if (!titleOfReturn.isEmpty())
        rig.editInput(colour, [&](InputItem& item) { item.title = titleOfReturn; });
    QString message;
    const QUuid key = rig.desk.add(options, &message);
    QVERIFY2(!key.isNull(), qPrintable(message));
    rig.editInput(key, [&](InputItem& item) { item.call.remoteBandwidth = bandwidth; });
    const QJsonObject object = rig.service->remoteMediaFor(rig.desk.of(key));
    QCOMPARE(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)), media);
}

// The join code an input shows, by the input, the relay mode and the
// relay's state and code record.
void CallRemoteTest::joinCodes_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("relayMode");
    QTest::addColumn<int>("relayState"); // after start; -1 unchanged (Online)
    QTest::addColumn<QString>("record");  // "", "code", "pending", "error"
    QTest::addColumn<bool>("codes");      // the relay supports codes
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("relayCode");
    QTest::addColumn<QString>("note");
    const QString call = QStringLiteral("VideoCall|Password=abcd1234");
    const QString qr = QStringLiteral("식별 코드는 인터넷 중계 서버로 연결할 때 나옵니다. 지금은 QR 코드와 링크를 쓰세요.");
    QTest::newRow("Connect input") << "VideoCall|Connect|Address=127.0.0.1|Password=abcd1234" << true << -1 << "code"
                                   << true << "" << false << "다른 컴퓨터에 연결하는 입력에는 식별 코드가 없습니다.";
    QTest::newRow("call, relay mode off") << call << false << -1 << "" << true << "" << false << qr;
    QTest::newRow("remote on the LAN page") << "RemoteCamera|Token=tok12345|Network=Lan" << false << -1 << "" << true
                                            << "" << false << qr;
    QTest::newRow("call with a code") << call << true << -1 << "code" << true << "ABC123" << true << "";
    QTest::newRow("remote External with a code")
        << "RemoteCamera|Token=tok12345|Network=External" << false << -1 << "code" << true << "ABC123" << true << "";
    QTest::newRow("code being renewed") << call << true << -1 << "pending" << true << "ABC123" << true
                                        << "새 코드를 받는 중…";
    QTest::newRow("no code yet") << call << true << -1 << "" << true << "" << true << "코드를 받는 중…";
    QTest::newRow("refused code") << call << true << -1 << "error" << true << "" << true
                                  << "코드를 받지 못했습니다. 잠시 뒤 다시 시도합니다.";
    QTest::newRow("relay without codes") << call << true << -1 << "code" << false << "" << true
                                         << "이 중계 서버는 아직 식별 코드를 지원하지 않습니다. QR 코드와 링크를 쓰세요.";
    QTest::newRow("relay lost, code known") << call << true << int(RelayClient::Offline) << "code" << true << "ABC123"
                                            << true << "중계 서버와 연결이 끊겼습니다. 다시 연결되면 코드를 확인합니다.";
    QTest::newRow("relay refused") << call << true << int(RelayClient::Refused) << "code" << true << "" << true
                                   << "중계 서버를 쓸 수 없어 코드가 없습니다: bad key";
    QTest::newRow("relay connecting, no code") << call << true << int(RelayClient::Connecting) << "" << true << ""
                                               << true << "중계 서버에 연결되면 코드가 나옵니다.";
}

void CallRemoteTest::joinCodes()
{
    QFETCH(QString, input);
    QFETCH(bool, relayMode);
    QFETCH(int, relayState);
    QFETCH(QString, record);
    QFETCH(bool, codes);
    QFETCH(QString, code);
    QFETCH(bool, relayCode);
    QFETCH(QString, note);
    Rig rig;
    rig.relay->codes = codes;
    rig.change([&](Settings::Call& s) {
        s.relay = relayMode;
        s.relayUrl = QStringLiteral("https://relay.test");
    });
    const QUuid key = rig.desk.add(input);
    QVERIFY(!key.isNull());
    QVERIFY(rig.service->start());
    const QString room = rig.service->roomOf(key);
    const QDateTime expiry = QDateTime::currentDateTimeUtc().addSecs(600);
    if (!record.isEmpty() && !room.isEmpty()) {
        RelayJoinCode r;
        if (record != QLatin1String("error")) {
            r.code = QStringLiteral("ABC123");
            r.expiresAt = expiry;
        } else {
            r.reason = QStringLiteral("busy");
        }
        r.pending = record == QLatin1String("pending");
        rig.relay->codeTable.insert(room, r);
    }
    if (relayState >= 0)
        rig.relay->become(RelayClient::State(relayState), QStringLiteral("bad key"));
    const JoinCodeInfo info = rig.service->joinCode(key);
    QCOMPARE(info.code, code);
    QCOMPARE(info.relayCode, relayCode);
    QCOMPARE(info.note, note);
    QCOMPARE(info.rule, QStringLiteral("휴대폰 앱이나 relay.test/c 에서 이 코드를 입력하세요"));
    if (code.isEmpty()) {
        QVERIFY(!info.expiry.isValid());
    } else {
        QCOMPARE(info.expiry.timeSpec(), Qt::LocalTime);
        QCOMPARE(info.expiry, expiry);
    }
}

void CallRemoteTest::joinCodePage_data()
{
    QTest::addColumn<QString>("relayUrl");
    QTest::addColumn<QString>("page");
    QTest::newRow("explicit port") << "https://relay.example:8443/x?y#z" << "relay.example:8443/c";
    QTest::newRow("no port") << "relay.example" << "relay.example/c";
    QTest::newRow("default port dropped") << "https://relay.example:443" << "relay.example/c";
    QTest::newRow("not a relay address") << "ftp://relay.example" << QStringLiteral(ZEVO_RELAY_HOST "/c");
    QTest::newRow("none") << "" << QStringLiteral(ZEVO_RELAY_HOST "/c");
}

// Without a running relay the page comes from "call/relayUrl".
void CallRemoteTest::joinCodePage()
{
    QFETCH(QString, relayUrl);
    QFETCH(QString, page);
    Rig rig;
    rig.change([&](Settings::Call& s) { s.relayUrl = relayUrl; });
    QVERIFY(!rig.service->relayRunning());
    QCOMPARE(rig.service->joinCodePage(), page);
    QCOMPARE(rig.service->joinCodeRule(), QStringLiteral("휴대폰 앱이나 %1 에서 이 코드를 입력하세요").arg(page));
}

// A new code is asked of the relay only for an input with a room; the
// refusals say why.
void CallRemoteTest::resetCodes()
{
    Rig rig;
    const QUuid lan = rig.desk.add(QStringLiteral("RemoteCamera|Token=tok12345|Network=Lan"));
    const QUuid relayed = rig.desk.add(QStringLiteral("RemoteScreen|Token=tok67890|Network=External"));
    QVERIFY(rig.service->start());
    QString error;
    QVERIFY(!rig.service->resetJoinCode(lan, error));
    QCOMPARE(error, QStringLiteral("이 입력은 중계 서버로 연결하지 않아 식별 코드가 없습니다"));
    QVERIFY(rig.service->resetJoinCode(relayed, error));
    QCOMPARE(rig.relay->log, QStringList{QStringLiteral("renew ") + rig.service->roomOf(relayed)});
    rig.relay->codes = false;
    QVERIFY(!rig.service->resetJoinCode(relayed, error));
    QCOMPARE(error, QStringLiteral("이 중계 서버는 식별 코드를 지원하지 않습니다"));
    rig.relay->codes = true;
    rig.relay->become(RelayClient::Offline, QStringLiteral("gone"));
    QVERIFY(!rig.service->resetJoinCode(relayed, error));
    QCOMPARE(error, QStringLiteral("중계 서버에 연결되지 않아 새 코드를 만들 수 없습니다"));
}

// A paired camera: started once while it stays online in the same room,
// again after reconnectCall, never while it is live for the input or its
// page is the input's guest; naming another device and removing the input
// stop it.
void CallRemoteTest::pairedCamera()
{
    Rig rig;
    const QUuid key = rig.desk.add(
        QStringLiteral("RemoteCamera|Token=tok12345|Network=External|Device=pd_phone001|DeviceName=Mina"));
    QVERIFY(!key.isNull());
    const QString id = keyText(key);
    QCOMPARE(rig.service->deviceStatus(key), QStringLiteral("Mina: 중계 서버에 연결되면 휴대폰을 부릅니다."));
    QVERIFY(rig.service->deviceInputs());
    QVERIFY(rig.service->start());
    const QString room = rig.service->roomOf(key);
    QVERIFY(!room.isEmpty());
    QCOMPARE(rig.service->devicesOfInputs().value(key), QStringLiteral("pd_phone001"));
    QCOMPARE(rig.relay->count(QStringLiteral("start")), 0);
    QCOMPARE(rig.service->deviceStatus(key),
             QStringLiteral("Mina의 앱이 열려 있지 않습니다. 앱을 열면 바로 송출합니다."));

    {
        LogLines log;
        rig.relay->list({device(QStringLiteral("pd_phone001"), QStringLiteral("camera"))});
        QCOMPARE(rig.relay->log,
                 QStringList{QStringLiteral("start pd_phone001 %1 %2 camera").arg(id, room)});
        QVERIFY2(log.all.contains(QStringLiteral("Call: device pd_phone001 started for input 1")),
                 qPrintable(log.all.join('\n')));
    }
    QCOMPARE(rig.service->deviceRooms().value(key), room);
    QCOMPARE(rig.service->deviceStatus(key), QStringLiteral("Mina's camera에 연결하는 중…"));

    // Online in the same room: not asked again, also on other changes.
    rig.relay->list({device(QStringLiteral("pd_phone001"), QStringLiteral("camera"), QStringLiteral("starting"))});
    rig.editInput(key, [](InputItem& item) { item.title = QStringLiteral("Phone"); });
    QCOMPARE(rig.relay->count(QStringLiteral("start")), 1);

    // reconnectCall: started again.
    QString error;
    QVERIFY(rig.service->reconnect(key, error));
    QCOMPARE(rig.relay->count(QStringLiteral("start")), 2);

    // Live for this input: a restart request waits until it is no longer live.
    rig.relay->list({device(QStringLiteral("pd_phone001"), QStringLiteral("camera"), QStringLiteral("live"), id)});
    QVERIFY(rig.service->reconnect(key, error));
    rig.service->syncDevices();
    QCOMPARE(rig.relay->count(QStringLiteral("start")), 2);
    rig.relay->list({device(QStringLiteral("pd_phone001"), QStringLiteral("camera"), QStringLiteral("stopped"), id)});
    QCOMPARE(rig.relay->count(QStringLiteral("start")), 3);

    // Its page joined the session: no start while it is the guest.
    call::RelayGuest guest;
    guest.id = 7;
    guest.room = room;
    emit rig.relay->guestJoined(guest);
    QCOMPARE(rig.service->session(key)->guestId(), -7);
    QCOMPARE(rig.service->deviceStatus(key), QStringLiteral("Mina's camera에서 송출 중"));
    rig.relay->list({});
    rig.relay->list({device(QStringLiteral("pd_phone001"), QStringLiteral("camera"))});
    QCOMPARE(rig.relay->count(QStringLiteral("start")), 3);
    emit rig.relay->guestLeft(7);
    QCOMPARE(rig.service->session(key)->guestId(), 0);

    // Back online after being away: started again.
    rig.relay->list({});
    rig.relay->list({device(QStringLiteral("pd_phone001"), QStringLiteral("camera"))});
    QCOMPARE(rig.relay->count(QStringLiteral("start")), 4);

    // Another device named: the old one stops, the new one starts.
    rig.relay->list({device(QStringLiteral("pd_phone001"), QStringLiteral("camera")),
                     device(QStringLiteral("pd_phone002"), QStringLiteral("camera"))});
    rig.editInput(key, [](InputItem& item) { item.call.remoteDevice = QStringLiteral("pd_phone002"); });
    QVERIFY(rig.relay->log.contains(QStringLiteral("stop pd_phone001 ") + id));
    QCOMPARE(rig.relay->log.last(), QStringLiteral("start pd_phone002 %1 %2 camera").arg(id, room));

    // Removed: stopped and forgotten.
    QVERIFY(rig.desk.run(QStringLiteral("RemoveInput"), id).ok);
    QCOMPARE(rig.relay->log.last(), QStringLiteral("stop pd_phone002 ") + id);
    QVERIFY(rig.service->devicesOfInputs().isEmpty());
    QVERIFY(rig.service->deviceRooms().isEmpty());
    QVERIFY(!rig.service->deviceInputs());
}

// A paired screen sender of an OMT input: probed, started over OMT once it
// is reachable on the LAN, its end point given to OMT discovery; a sender
// the user stopped stays stopped until reconnectCall; removing the input
// stops the sender and clears its end point.
void CallRemoteTest::screenSender()
{
    Rig rig;
    ProbeListener probe("probe-screen");
    const QUuid key = rig.omtInput(QStringLiteral("pd_screen01"));
    const QString id = keyText(key);
    QVERIFY(rig.service->start());
    QVERIFY(rig.service->relayRunning());
    omt::OmtDiscovery* discovery = omt::OmtDiscovery::instance();
    QStringList hosts;
    quint16 port = 0;

    RelayDevice sender = device(QStringLiteral("pd_screen01"), QStringLiteral("screen"));
    sender.omtPort = 6400;
    sender.probePort = probe.server.serverPort();
    sender.probeAddrs = {QStringLiteral("127.0.0.1")};
    sender.probeId = QStringLiteral("probe-screen");
    rig.relay->list({sender});
    QTRY_COMPARE(rig.relay->count(QStringLiteral("screen")), 1);
    QCOMPARE(rig.relay->log.last(), QStringLiteral("screen pd_screen01 ") + id);
    QCOMPARE(rig.service->deviceRooms().value(key), QStringLiteral("omt"));
    QVERIFY(discovery->deviceEndpoint(QStringLiteral("pd_screen01"), &hosts, &port));
    QCOMPARE(hosts, QStringList{QStringLiteral("127.0.0.1")});
    QCOMPARE(port, quint16(6400));

    // Live, then stopped by the user: stays stopped.
    sender.sending = QStringLiteral("live");
    sender.input = id;
    rig.relay->list({sender});
    sender.sending = QStringLiteral("stopped");
    rig.relay->list({sender});
    QVERIFY(rig.service->stoppedScreens().contains(key));
    rig.service->syncDevices();
    QCOMPARE(rig.relay->count(QStringLiteral("screen")), 1);
    QString error;
    QVERIFY(rig.service->reconnect(key, error));
    QCOMPARE(rig.relay->count(QStringLiteral("screen")), 2);
    sender.sending = QStringLiteral("live");
    rig.relay->list({sender});
    QVERIFY(!rig.service->stoppedScreens().contains(key));
    QCOMPARE(rig.relay->count(QStringLiteral("screen")), 2);

    // Offline: no end point address.
    rig.relay->list({});
    QVERIFY(discovery->deviceEndpoint(QStringLiteral("pd_screen01"), &hosts, &port));
    QCOMPARE(hosts, QStringList());
    QCOMPARE(port, quint16(0));

    rig.relay->list({sender});
    QVERIFY(rig.desk.run(QStringLiteral("RemoveInput"), id).ok);
    QCOMPARE(rig.relay->log.last(), QStringLiteral("stop pd_screen01 ") + id);
    QVERIFY(!discovery->deviceEndpoint(QStringLiteral("pd_screen01"), &hosts, &port));
    QVERIFY(!rig.service->relayRunning());
}

// A remote input's token is its password: links carry it only after "#p=",
// and no log line of links, rooms, device starts or joins carries it.
void CallRemoteTest::tokenNeverLogged()
{
    const QString token = QStringLiteral("secrettoken42");
    LogLines log;
    {
        Rig rig;
        const QUuid key = rig.desk.add(QStringLiteral("RemoteCamera|Token=%1|Network=Auto|Device=pd_phone001").arg(token));
        QVERIFY(!key.isNull());
        QVERIFY(rig.service->start());
        QVERIFY(rig.service->remoteLink(key).endsWith(QStringLiteral("#p=") + token));
        QCOMPARE(rig.service->remoteLink(key).count(token), 1);
        rig.relay->list({device(QStringLiteral("pd_phone001"), QStringLiteral("camera"))});
        QCOMPARE(rig.relay->count(QStringLiteral("start")), 1);
        rig.relay->become(RelayClient::Refused, QStringLiteral("refused"));
        QVERIFY(rig.service->remoteLink(key).endsWith(QStringLiteral("/cam#p=") + token));
        QMetaObject::invokeMethod(&rig.service->statisticsTimer(), "timeout");
        QVERIFY(rig.desk.run(QStringLiteral("RemoveInput"), keyText(key)).ok);
    }
    QVERIFY(!log.all.isEmpty());
    for (const QString& line : std::as_const(log.all))
        QVERIFY2(!line.contains(token), qPrintable(line));
}

QTEST_GUILESS_MAIN(CallRemoteTest)
#include "tst_callremote.moc"
