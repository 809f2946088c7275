// The call service on an engine of its own: sessions on fake web hosts, the
// real guest server on loopback (free ports), a relay client played by the
// test, and the engine's manual clock for the wrong-password window and the
// delay of its answers.
#include "api/gate/loginbackoff.h"
#include "call/calllinks.h"
#include "call/callservice.h"
#include "call/callsession.h"
#include "call/devicedirectory.h"
#include "call/relayclient.h"
#include "call/tests/boundguest.h"
#include "call/tests/callrig.h"
#include "call/tests/fakewebhost.h"
#include "engine/clock.h"
#include "platform/tls.h"

#include <QColor>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <QtWebSockets/QWebSocket>

#include <memory>
#include <vector>

using namespace tolv;
using namespace tolv::test;
using tolv::call::CallService;
using tolv::call::RelayClient;
using tolv::call::RelayGuest;
using tolv::test::BoundGuest;

namespace {

// A relay the test plays: start ends in the state it is told, and every
// guest message, kick and room is recorded.
class FakeRelay final : public RelayClient {
public:
    using RelayClient::RelayClient;

    State startState = Online;
    int starts = 0;
    QList<QPair<int, QJsonObject>> sent;
    QList<QPair<int, QJsonObject>> kicked;
    QHash<QString, QString> rooms;
    QHash<QString, QString> codeRooms;
    QHash<int, QString> addresses;

    void start(const QString&, const QString&) override
    {
        ++starts;
        setState(startState, QString());
    }
    void stop() override { setState(Off, QString()); }
    QString baseUrl() const override { return QStringLiteral("https://relay.test"); }
    QString guestAddress(int number) const override { return addresses.value(number); }
    void setCodeRooms(const QHash<QString, QString>& r) override { codeRooms = r; }
    void setRooms(const QHash<QString, QString>& r) override { rooms = r; }
    void send(int number, const QJsonObject& message) override { sent.append({number, message}); }
    void kick(int number, const QJsonObject& last) override { kicked.append({number, last}); }
    void become(State state) { setState(state, QString()); }
    QStringList sentKinds(int number) const
    {
        QStringList out;
        for (const auto& [n, m] : sent) {
            if (n == number)
                out << m.value(QLatin1String("t")).toString();
        }
        return out;
    }
};

// A guest of the guest server on this computer.
struct Guest : BoundGuest {
    explicit Guest(int port)
        : BoundGuest(quint16(port), QStringLiteral("127.0.0.1"))
    {
    }
};

// The engine, the service with fake web hosts and a fake relay, and the
// settings the test changes.
struct Rig {
    CallDesk desk;
    FakeRelay* relay = nullptr;
    std::unique_ptr<CallService> service;
    // Where the guest server reads its clients' addresses (before build).
    call::CallServer::PeerAddressSource peerSource;

    explicit Rig(bool make = true)
    {
        Settings s = desk.engine.settings();
        s.call.port = 0; // a free port
        desk.engine.setSettings(s);
        if (make)
            build();
    }
    void build()
    {
        call::ServiceParts parts;
        parts.makeWebHost = [](QObject* parent) { return new FakeWebHost(parent); };
        parts.makeRelay = [this](QObject* parent) {
            relay = new FakeRelay(parent);
            return relay;
        };
        parts.lanListenAddress = QHostAddress::LocalHost;
        parts.peerAddressSource = peerSource;
        service = std::make_unique<CallService>(desk.engine, nullptr, nullptr, nullptr, nullptr, parts);
    }
    // Builds the service with guests' addresses read from source, and lets
    // guests of the LAN join over plain HTTP.
    void buildOnTheLan(call::CallServer::PeerAddressSource source)
    {
        peerSource = std::move(source);
        build();
        change([](Settings::Call& s) {
            s.lanEnabled = true;
            s.https = false;
        });
    }
    ManualClock& clock() { return *static_cast<ManualClock*>(desk.engine.clock().get()); }
    // Moves the engine's clock on and fires the timer of the wrong-password
    // answers, as it would fire when the first of them falls due.
    void advance(qint64 ms)
    {
        clock().advance(ms);
        QMetaObject::invokeMethod(&service->refusalTimer(), "timeout");
    }
    void change(const std::function<void(Settings::Call&)>& edit)
    {
        Settings s = desk.engine.settings();
        edit(s.call);
        desk.engine.setSettings(s);
    }
    void editInput(const QUuid& key, const std::function<void(InputItem&)>& edit)
    {
        edit(*desk.context.mutableInput(key));
        desk.context.inputsDirty();
    }
    int port() const { return service->serverPort(); }
    QUuid addCall(const QString& password)
    {
        return desk.add(QStringLiteral("VideoCall|Password=%1|VideoSource=Output1|AudioSource=Master").arg(password));
    }
    // A guest that joined with the password and got its answer.
    std::unique_ptr<Guest> admitted(const QString& password, const QString& name = QStringLiteral("Kim"))
    {
        auto guest = std::make_unique<Guest>(port());
        if (!QTest::qWaitFor([&] { return guest->connected; }, 5000))
            return nullptr;
        guest->join(password, name);
        if (!QTest::qWaitFor([&] { return !guest->received.isEmpty(); }, 5000))
            return nullptr;
        return guest;
    }
    // The same from a loopback address of its own (a BoundGuest).
    std::unique_ptr<BoundGuest> admittedFrom(const QString& from, const QString& password,
                                             const QString& name = QStringLiteral("Kim"))
    {
        auto guest = std::make_unique<BoundGuest>(port(), from);
        if (!guest->waitConnected())
            return nullptr;
        guest->join(password, name);
        if (!QTest::qWaitFor([&] { return !guest->received.isEmpty() || guest->gone; }, 5000))
            return nullptr;
        return guest;
    }
    // Fires the timer of the joins held for their site's pace, as it would
    // fire when the next of them falls due.
    void firePacedJoins() { QMetaObject::invokeMethod(&service->pacedJoinTimer(), "timeout"); }
    // Two calls, "abcd1234" and "efgh5678", the service started, and a
    // guest admitted to each: Kim and Lee (null when one was not).
    std::pair<std::unique_ptr<Guest>, std::unique_ptr<Guest>> kimAndLee()
    {
        addCall(QStringLiteral("abcd1234"));
        addCall(QStringLiteral("efgh5678"));
        if (!service->start())
            return {};
        return {admitted(QStringLiteral("abcd1234"), QStringLiteral("Kim")),
                admitted(QStringLiteral("efgh5678"), QStringLiteral("Lee"))};
    }
    // A guest that joined with a wrong password and got the answer, the
    // delay passed on the engine's clock; null when there was none.
    std::unique_ptr<Guest> refused(const QString& password)
    {
        auto guest = std::make_unique<Guest>(port());
        if (!QTest::qWaitFor([&] { return guest->connected; }, 5000))
            return nullptr;
        const qsizetype before = service->pendingRefusals();
        guest->join(password);
        if (!QTest::qWaitFor([&] { return service->pendingRefusals() > before; }, 5000))
            return nullptr;
        advance(CallService::kRefusalDelayMs);
        if (!QTest::qWaitFor([&] { return !guest->received.isEmpty(); }, 5000))
            return nullptr;
        return guest;
    }
};

QString chatTexts(const CallService& service)
{
    QStringList out;
    for (const call::ChatLine& line : service.chatHistory())
        out << (line.notice ? QStringLiteral("*") : QString()) + line.sender + QStringLiteral(": ") + line.text;
    return out.join(QLatin1Char('|'));
}

} // namespace

class CallServiceTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { tolv::test::installCallsArea(); }

private slots:
    void initTestCase() { qRegisterMetaType<tolv::call::ChatLine>(); }

    void guestResolution_data();
    void guestResolution();
    void environmentFlags_data();
    void environmentFlags();
    void sessionsFollowInputs();
    void resolutionOnlyForNewSessions();
    void callFunctionsWithoutSession();
    void wrongPasswordAnsweredLater();
    void blockedAfterTenWrongTries();
    void wrongPasswordsOfManyAddressesAnsweredInTurn();
    void candidatesOfGuestsHereAndOnTheNetwork();
    void siteWithFailuresPaced();
    void cleanNetworkOfAPacedSiteJudgedNext();
    void oneDevicesWrongJoinsKeepNoOtherDeviceOut();
    void slash64OfManyGuessingAddressesJudgedInTurn();
    void callersResetsNamingAPasswordTakeTurns();
    void refusedNetworksKeptPerSite();
    void joinedAndReplaced();
    void fullServerKeepsTheSessionsGuest();
    void guestNames_data();
    void guestNames();
    void confusableSkeletons_data();
    void confusableSkeletons();
    void blankCharactersLeftOut_data();
    void blankCharactersLeftOut();
    void guestCannotPassForTheHost();
    void firstInputWithPasswordDecides();
    void refusedByNetworkAndRelayMode();
    void loopbackAddresses_data();
    void loopbackAddresses();
    void callerNetworks_data();
    void callerNetworks();
    void oneLine_data();
    void oneLine();
    void byeAndDroppedConnection();
    void guestChat();
    void chatCutKeepsCharactersWhole_data();
    void chatCutKeepsCharactersWhole();
    void chatFlood();
    void chatPaceFollowsTheAddress();
    void hostChat();
    void chatHistoryLimit();
    void relayGuests();
    void p2pOnlyIceLists();
    void tallyColours_data();
    void tallyColours();
    void remoteTalliesAndNetworkChange();
    void loopbackOnlyStatus();
    void relayModeTransports();
    void unchangedConfigurationKeepsGuests();
    void portLimits_data();
    void portLimits();
    void portTaken();
    void roomKeys();
    void stopAndDestruction();
    void relayPinsKeptAndForgotten();
    void relayGuestSignals();
    void droppedGuests_data();
    void droppedGuests();
    void relayGrace();
    void relayRefusedAndInactive();
    void statisticsLines_data();
    void statisticsLines();
    void eachWrongPasswordAnswered();
};

void CallServiceTest::guestResolution_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("size");
    QTest::newRow("1080p") << "1920x1080" << QSize(1920, 1080);
    QTest::newRow("largest") << "3840x2160" << QSize(3840, 2160);
    QTest::newRow("smallest") << "320x180" << QSize(320, 180);
    QTest::newRow("upper-case X") << "1920X1080" << QSize(1280, 720);
    QTest::newRow("too small") << "100x100" << QSize(1280, 720);
    QTest::newRow("too wide") << "3841x2160" << QSize(1280, 720);
    QTest::newRow("three parts") << "1920x1080x1" << QSize(1280, 720);
    QTest::newRow("empty") << "" << QSize(1280, 720);
    QTest::newRow("no number") << "widex720" << QSize(1280, 720);
}

void CallServiceTest::guestResolution()
{
    QFETCH(QString, text);
    QFETCH(QSize, size);
    QCOMPARE(CallService::parseGuestResolution(text), size);
    Rig rig(false);
    rig.change([&](Settings::Call& c) { c.guestResolution = text; });
    rig.build();
    QCOMPARE(rig.service->guestResolution(), size);
}

void CallServiceTest::environmentFlags_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("on");
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("2") << QByteArray("2") << false;
    QTest::newRow("yes") << QByteArray("yes") << false;
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("unset") << QByteArray() << false;
}

void CallServiceTest::environmentFlags()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, on);
    if (value.isNull()) {
        qunsetenv("TOLV_CALL_STAMP");
        qunsetenv("TOLV_CALL_FORCE_RELAY");
    } else {
        qputenv("TOLV_CALL_STAMP", value);
        qputenv("TOLV_CALL_FORCE_RELAY", value);
    }
    Rig rig;
    qunsetenv("TOLV_CALL_STAMP");
    qunsetenv("TOLV_CALL_FORCE_RELAY");
    QCOMPARE(rig.service->stampFlag(), on);
    QCOMPARE(rig.service->forceRelayFlag(), on);
}

// Sessions follow the input list already before start, but no server
// listens and no link works; removing an input with a guest ends the guest.
void CallServiceTest::sessionsFollowInputs()
{
    Rig rig;
    QCOMPARE(CallService::instance(), rig.service.get());
    QCOMPARE(rig.desk.engine.callControl(), static_cast<CallControl*>(rig.service.get()));
    const QUuid first = rig.addCall(QStringLiteral("abcd1234"));
    QVERIFY(rig.service->session(first));
    QVERIFY(!rig.service->localServerRunning());
    QCOMPARE(rig.service->guestLink(first), QString());
    rig.desk.add(QStringLiteral("Colour"));
    QCOMPARE(rig.service->sessionCount(), 1);

    QVERIFY(rig.service->start());
    QVERIFY(rig.service->localServerRunning());
    QCOMPARE(rig.service->guestLink(first),
             QStringLiteral("http://127.0.0.1:%1/?p=abcd1234").arg(rig.port()));
    auto guest = rig.admitted(QStringLiteral("abcd1234"));
    QVERIFY(guest);
    QCOMPARE(guest->kinds(), QStringList{QStringLiteral("joined")});
    QCOMPARE(rig.service->session(first)->guestId(), rig.service->admittedGuests().keys().value(0));

    QVERIFY(rig.desk.run(QStringLiteral("RemoveInput"), QStringLiteral("1")).ok);
    QCOMPARE(rig.service->sessionCount(), 0);
    QVERIFY(rig.service->admittedGuests().isEmpty());
    QTRY_VERIFY(guest->gone);
    QCOMPARE(guest->kinds(), (QStringList{QStringLiteral("joined"), QStringLiteral("ended")}));

    rig.service.reset();
    QCOMPARE(CallService::instance(), nullptr);
    QCOMPARE(rig.desk.engine.callControl(), nullptr);
}

void CallServiceTest::resolutionOnlyForNewSessions()
{
    Rig rig;
    const QUuid first = rig.addCall(QStringLiteral("abcd1234"));
    rig.change([](Settings::Call& c) { c.guestResolution = QStringLiteral("1920x1080"); });
    const QUuid second = rig.addCall(QStringLiteral("efgh5678"));
    QCOMPARE(rig.service->session(first)->pageSize(), QSize(1280, 720));
    QCOMPARE(rig.service->session(second)->pageSize(), QSize(1920, 1080));
}

void CallServiceTest::callFunctionsWithoutSession()
{
    Rig rig;
    const QUuid colour = rig.desk.add(QStringLiteral("Colour"));
    for (const QUuid& key : {colour, QUuid::createUuid()}) {
        QString error;
        QVERIFY(!rig.service->reconnect(key, error));
        QCOMPARE(error, QStringLiteral("이 통화 입력이 준비되지 않았습니다"));
        error.clear();
        QVERIFY(!rig.service->disconnect(key, error));
        QCOMPARE(error, QStringLiteral("이 통화 입력이 준비되지 않았습니다"));
    }
    // Through the engine's function as well.
    const FunctionResult r = rig.desk.run(QStringLiteral("VideoCallReconnect"), QStringLiteral("1"));
    QVERIFY(!r.ok);
    const QUuid call = rig.addCall(QStringLiteral("abcd1234"));
    QString error;
    QVERIFY(rig.service->reconnect(call, error));
    QVERIFY(rig.service->disconnect(call, error));
}

// A wrong password is answered only after the delay, and the socket stays
// open for another try.
void CallServiceTest::wrongPasswordAnsweredLater()
{
    Rig rig;
    rig.addCall(QStringLiteral("abcd1234"));
    QVERIFY(rig.service->start());
    Guest guest(rig.port());
    QTRY_VERIFY(guest.connected);
    guest.join(QStringLiteral("wrong123"));
    QTRY_COMPARE(rig.service->pendingRefusals(), 1);
    QVERIFY(rig.service->refusalTimer().isActive());
    QCOMPARE(rig.service->refusalTimer().interval(), CallService::kRefusalDelayMs);
    rig.advance(CallService::kRefusalDelayMs - 1);
    QCOMPARE(rig.service->pendingRefusals(), 1);
    QVERIFY(rig.service->refusalTimer().isActive());
    rig.advance(1);
    QCOMPARE(rig.service->pendingRefusals(), 0);
    QVERIFY(!rig.service->refusalTimer().isActive());
    QTRY_COMPARE(guest.received.size(), 1);
    const QJsonObject error = guest.last();
    QCOMPARE(error.value("t").toString(), QStringLiteral("error"));
    QCOMPARE(error.value("code").toString(), QStringLiteral("password"));
    QCOMPARE(error.value("message").toString(), QStringLiteral("비밀번호가 맞지 않습니다."));
    QVERIFY(!guest.gone);
    guest.join(QStringLiteral("abcd1234"));
    QTRY_COMPARE(guest.received.size(), 2);
    QCOMPARE(guest.last().value("t").toString(), QStringLiteral("joined"));
}

// Ten refused joins block the address until the window of 60 s has passed.
void CallServiceTest::blockedAfterTenWrongTries()
{
    Rig rig;
    ManualClock* clock = &rig.clock();
    rig.addCall(QStringLiteral("abcd1234"));
    QVERIFY(rig.service->start());
    Guest guest(rig.port());
    QTRY_VERIFY(guest.connected);
    for (int i = 0; i < CallService::kMaxFailedJoins; ++i)
        guest.join(QStringLiteral("wrong123"));
    QTRY_COMPARE(rig.service->pendingRefusals(), 10);
    rig.advance(CallService::kRefusalDelayMs);
    QTRY_COMPARE(guest.received.size(), 10);
    guest.join(QStringLiteral("abcd1234"));
    QTRY_VERIFY(guest.gone);
    QCOMPARE(guest.last().value("code").toString(), QStringLiteral("blocked"));
    QCOMPARE(guest.last().value("message").toString(),
             QStringLiteral("비밀번호를 너무 많이 틀렸습니다. 1분 뒤에 다시 하세요."));

    // Still within the window: blocked again.
    clock->advance(CallService::kFailureWindowMs - CallService::kRefusalDelayMs);
    Guest again(rig.port());
    QTRY_VERIFY(again.connected);
    again.join(QStringLiteral("abcd1234"));
    QTRY_VERIFY(again.gone);
    QCOMPARE(again.last().value("code").toString(), QStringLiteral("blocked"));

    // After the window every count is gone.
    clock->advance(1);
    auto later = rig.admitted(QStringLiteral("abcd1234"));
    QVERIFY(later);
    QCOMPARE(later->last().value("t").toString(), QStringLiteral("joined"));
}

// Wrong passwords from many devices (a client bound to 127.0.j.k stands for
// 10.0.j.k) are answered in turns over all of them: a window's worth after
// their delay, the rest at later windows' starts, and a guest past the
// turns is closed without the answer. Meanwhile a device with the right
// password joins at once, a guest on this computer is answered after its
// own delay, and a device refused once in such a crowd is blocked at its
// next try, the right password too.
void CallServiceTest::wrongPasswordsOfManyAddressesAnsweredInTurn()
{
    Rig rig(false);
    rig.buildOnTheLan([](const QTcpSocket& socket) {
        const quint32 v4 = socket.peerAddress().toIPv4Address();
        return (v4 & 0xffff00) == 0 ? socket.peerAddress() : QHostAddress((10u << 24) | (v4 & 0xffff));
    });
    rig.addCall(QStringLiteral("abcd1234"));
    QVERIFY(rig.service->start());
    const int perWindow = CallService::kTurnsOfOthers;
    const int turns = perWindow * int(1 + WrongLoginsInAll::kMostWaitMs / WrongLoginsInAll::kWindowMs);
    std::vector<std::unique_ptr<BoundGuest>> guests;
    for (int i = 0; i <= turns; ++i) {
        guests.push_back(std::make_unique<BoundGuest>(rig.port(), QStringLiteral("127.0.%1.%2").arg(1 + i / 200).arg(1 + i % 200)));
        QVERIFY(guests.back()->waitConnected());
        guests.back()->join(QStringLiteral("wrong%1").arg(i));
        QTRY_COMPARE(rig.service->pendingRefusals(), qsizetype(i + 1));
    }
    auto device = rig.admittedFrom(QStringLiteral("127.0.5.1"), QStringLiteral("abcd1234"));
    QVERIFY(device);
    QCOMPARE(device->last().value("t").toString(), QStringLiteral("joined"));
    Guest local(rig.port());
    QTRY_VERIFY(local.connected);
    local.join(QStringLiteral("wrong"));
    QTRY_COMPARE(rig.service->pendingRefusals(), qsizetype(turns + 2));

    rig.advance(CallService::kRefusalDelayMs);
    const auto refused = [&] {
        return int(std::count_if(guests.cbegin(), guests.cend(), [](const auto& guest) {
            return !guest->received.isEmpty() && guest->received.first().value("code").toString() == QLatin1String("password");
        }));
    };
    QTRY_COMPARE(refused(), perWindow);
    QTRY_COMPARE(local.received.size(), 1);
    QCOMPARE(local.last().value("code").toString(), QStringLiteral("password"));
    BoundGuest& past = *guests.back();
    QVERIFY(past.waitGone());
    QVERIFY(past.received.isEmpty());
    QTest::qWait(100);
    QCOMPARE(refused(), perWindow);

    BoundGuest& again = *guests.front();
    again.join(QStringLiteral("abcd1234"));
    QVERIFY(again.waitGone());
    QCOMPARE(again.last().value("code").toString(), QStringLiteral("blocked"));
    QCOMPARE(rig.service->pendingRefusals(), qsizetype(turns - perWindow));
}

// The guest server tells a session whether its guest is of this computer:
// a guest from loopback gives its page its candidates as they are, a guest
// of the network (127.0.0.2 stands for 10.0.0.2) only those elsewhere.
void CallServiceTest::candidatesOfGuestsHereAndOnTheNetwork()
{
    Rig rig(false);
    rig.buildOnTheLan([](const QTcpSocket& socket) {
        const quint32 v4 = socket.peerAddress().toIPv4Address();
        return (v4 & 0xff) < 2 ? socket.peerAddress() : QHostAddress((10u << 24) | (v4 & 0xff));
    });
    const QUuid here = rig.addCall(QStringLiteral("abcd1234"));
    const QUuid lan = rig.addCall(QStringLiteral("efgh5678"));
    QVERIFY(rig.service->start());
    auto local = rig.admittedFrom(QStringLiteral("127.0.0.1"), QStringLiteral("abcd1234"));
    auto device = rig.admittedFrom(QStringLiteral("127.0.0.2"), QStringLiteral("efgh5678"));
    QVERIFY(local && device);
    QCOMPARE(local->last().value("t").toString(), QStringLiteral("joined"));
    QCOMPARE(device->last().value("t").toString(), QStringLiteral("joined"));
    auto* hostHere = static_cast<FakeWebHost*>(rig.service->session(here)->webHost());
    auto* hostLan = static_cast<FakeWebHost*>(rig.service->session(lan)->webHost());
    hostHere->ready();
    hostLan->ready();
    const QJsonObject loop{{QStringLiteral("t"), QStringLiteral("ice")},
                           {QStringLiteral("sid"), 1},
                           {QStringLiteral("candidate"),
                            QJsonObject{{QStringLiteral("candidate"), QStringLiteral("candidate:1 1 udp 1 127.0.0.1 9 typ host")}}}};
    local->send(loop);
    device->send(loop);
    QTRY_COMPARE(hostHere->messages(QStringLiteral("signal")).size(), 1);
    QCOMPARE(hostHere->messages(QStringLiteral("signal")).first().value(QLatin1String("data")).toObject(), loop);
    QTest::qWait(100);
    QVERIFY(hostLan->messages(QStringLiteral("signal")).isEmpty());
}

// Wrong passwords from new /64s of one /48 (loopback clients stand in for
// devices of one IPv6 site): once the site has ten refused joins in the
// window, its joins are judged one a second, in the order they came, and
// the rest wait with their sockets open; an address of the site without
// failures of its own is never blocked, and with the right password it is
// admitted when its turn comes; an address with ten failures of its own is
// blocked at once; another site is not slowed.
void CallServiceTest::siteWithFailuresPaced()
{
    Rig rig(false);
    rig.buildOnTheLan([](const QTcpSocket& socket) {
        const quint32 v4 = socket.peerAddress().toIPv4Address();
        const quint32 host = v4 & 0xff;
        if (host < 2)
            return socket.peerAddress();
        const QString site = (v4 & 0xff00) ? QStringLiteral("fd12:3456:aaaa") : QStringLiteral("fd12:3456:789a");
        return QHostAddress(QStringLiteral("%1:%2::1").arg(site).arg(host, 0, 16));
    });
    const QUuid key = rig.addCall(QStringLiteral("abcd1234"));
    QVERIFY(rig.service->start());
    std::vector<std::unique_ptr<BoundGuest>> guests;
    const auto guestFrom = [&](int host, int site = 0) -> BoundGuest& {
        guests.push_back(std::make_unique<BoundGuest>(rig.port(), QStringLiteral("127.0.%1.%2").arg(site).arg(host)));
        return *guests.back();
    };
    const auto answered = [](const BoundGuest& guest, const char* code) {
        return guest.last().value("code").toString() == QLatin1String(code);
    };

    // Ten new /64s, one wrong password each: judged at once.
    for (int host = 2; host < 12; ++host) {
        BoundGuest& guest = guestFrom(host);
        QVERIFY(guest.waitConnected());
        guest.join(QStringLiteral("wrong%1").arg(host));
    }
    QTRY_COMPARE(rig.service->pendingRefusals(), 10);
    rig.advance(CallService::kRefusalDelayMs);
    for (const auto& guest : guests)
        QTRY_VERIFY(answered(*guest, "password"));
    QCOMPARE(rig.service->waitingJoins(), 0);

    // The site is paced now: the first join takes the next turn at once, the
    // others wait theirs, the right password among them.
    for (int host = 12; host < 17; ++host) {
        BoundGuest& guest = guestFrom(host);
        QVERIFY(guest.waitConnected());
        guest.join(host == 15 ? QStringLiteral("abcd1234") : QStringLiteral("wrong%1").arg(host));
        if (host == 12)
            QTRY_COMPARE(rig.service->pendingRefusals(), 1);
        else
            QTRY_COMPARE(rig.service->waitingJoins(), qsizetype(host - 12));
    }
    BoundGuest& right = *guests[13];
    QCOMPARE(rig.service->waitingJoins(), 4);
    QCOMPARE(rig.service->pendingRefusals(), 1);
    QVERIFY(rig.service->pacedJoinTimer().isActive());

    // Another site is judged at once.
    BoundGuest& elsewhere = guestFrom(2, 1);
    QVERIFY(elsewhere.waitConnected());
    elsewhere.join(QStringLiteral("abcd1234"));
    QTRY_COMPARE(elsewhere.kinds(), QStringList{QStringLiteral("joined")});
    QCOMPARE(rig.service->waitingJoins(), 4);

    // One a second, in order.
    rig.advance(CallService::kPacedJoinMs - 1);
    rig.firePacedJoins();
    QCOMPARE(rig.service->waitingJoins(), 4);
    rig.clock().advance(1);
    rig.firePacedJoins();
    QCOMPARE(rig.service->waitingJoins(), 3);
    rig.clock().advance(CallService::kPacedJoinMs);
    rig.firePacedJoins();
    QCOMPARE(rig.service->waitingJoins(), 2);
    QVERIFY(right.received.isEmpty());
    rig.clock().advance(CallService::kPacedJoinMs);
    rig.firePacedJoins();
    QCOMPARE(rig.service->waitingJoins(), 1);
    QTRY_COMPARE(right.kinds(), QStringList{QStringLiteral("joined")});
    QVERIFY(!right.gone);
    QCOMPARE(rig.service->admittedGuests().value(rig.service->session(key)->guestId()), key);

    // A waiting guest that leaves gives up its turn.
    guests[14]->abort();
    QTRY_COMPARE(rig.service->waitingJoins(), 0);

    // An address of the site with ten failures of its own is blocked at
    // once, without waiting for a turn. (Its tries begin in a window of the
    // wrong answers of all guests that the site's guesses left free: in a
    // full one, its first refusal would block it.) The site's guesses past
    // the turns of their window are answered at the next one's start.
    rig.advance(WrongLoginsInAll::kWindowMs);
    QCOMPARE(rig.service->pendingRefusals(), 0);
    rig.clock().advance(WrongLoginsInAll::kWindowMs);
    BoundGuest& repeat = guestFrom(20);
    QVERIFY(repeat.waitConnected());
    for (int i = 0; i < CallService::kMaxFailedJoins; ++i) {
        // Each in a turn of its own.
        rig.clock().advance(CallService::kPacedJoinMs);
        repeat.join(QStringLiteral("wrong"));
        QTRY_COMPARE(rig.service->pendingRefusals(), 1);
        QCOMPARE(rig.service->waitingJoins(), 0);
        rig.advance(CallService::kRefusalDelayMs);
        QTRY_COMPARE(repeat.received.size(), qsizetype(i + 1));
    }
    repeat.join(QStringLiteral("abcd1234"));
    QVERIFY(repeat.waitGone());
    QVERIFY(answered(repeat, "blocked"));
    QCOMPARE(rig.service->waitingJoins(), 0);
}

// While wrong passwords keep coming from the /64s of a paced site, each
// with sockets waiting, a guest with the right password from a /64 of the
// site that guessed nothing is judged at the next turn (its network was
// refused least lately: never; of those alike, it has the fewest joins
// waiting), four guests in a row and one of them again; the guessing stays
// at one join a second.
void CallServiceTest::cleanNetworkOfAPacedSiteJudgedNext()
{
    Rig rig(false);
    // 127.0.1.h stands for fd12:3456:789a:h::1, one /64 for each h.
    rig.buildOnTheLan([](const QTcpSocket& socket) {
        const quint32 v4 = socket.peerAddress().toIPv4Address();
        if (((v4 >> 8) & 0xff) != 1)
            return socket.peerAddress();
        return QHostAddress(QStringLiteral("fd12:3456:789a:%1::1").arg(v4 & 0xff, 0, 16));
    });
    rig.addCall(QStringLiteral("abcd1234"));
    QVERIFY(rig.service->start());
    constexpr int kNetworks = 16;
    constexpr int kSockets = call::CallServer::kMaxWaitingPerNetwork;
    std::vector<std::unique_ptr<BoundGuest>> attackers;
    for (int n = 0; n < kSockets; ++n) {
        for (int h = 1; h <= kNetworks; ++h)
            attackers.push_back(std::make_unique<BoundGuest>(rig.port(), QStringLiteral("127.0.1.%1").arg(h)));
    }
    for (const auto& attacker : attackers)
        QVERIFY(attacker->waitConnected());
    QCOMPARE(rig.service->guestServer().guestCount(), kNetworks * kSockets);
    // One wrong password from every /64, then from every socket: the first
    // ten are judged at once, and the site is paced from then on.
    for (const auto& attacker : attackers)
        attacker->join(QStringLiteral("wrong"));
    // (The first join after them takes the site's first turn at once.)
    QTRY_COMPARE(rig.service->waitingJoins(), qsizetype(kNetworks * kSockets - CallService::kMaxFailedJoins - 1));
    const auto turn = [&] {
        rig.advance(CallService::kPacedJoinMs);
        rig.firePacedJoins();
    };
    std::vector<std::unique_ptr<BoundGuest>> guests;
    // A guest from 127.0.1.<host> joins with the right password: within
    // five turns, each turn judging one join.
    const auto guestJoins = [&](int host, const QString& name) -> int {
        guests.push_back(std::make_unique<BoundGuest>(rig.port(), QStringLiteral("127.0.1.%1").arg(host)));
        BoundGuest& guest = *guests.back();
        if (!guest.waitConnected())
            return -1;
        const qsizetype queued = rig.service->waitingJoins();
        guest.join(QStringLiteral("abcd1234"), name);
        if (!QTest::qWaitFor([&] { return rig.service->waitingJoins() == queued + 1; }, 5000))
            return -2;
        int turns = 0;
        while (!guest.kinds().contains(QStringLiteral("joined")) && turns < 5) {
            const qsizetype before = rig.service->waitingJoins();
            turn();
            ++turns;
            if (rig.service->waitingJoins() != before - 1)
                return -3;
            QTest::qWait(20);
        }
        return QTest::qWaitFor([&] { return guest.kinds().contains(QStringLiteral("joined")); }, 5000) && !guest.gone
                   ? turns
                   : -4;
    };

    // While /64s refused nothing yet still wait with eight joins each, the
    // guest of one join waiting goes first.
    QCOMPARE(guestJoins(200, QStringLiteral("Guest 0")), 1);
    // The /64s not refused yet take the next turns, one a second.
    for (int h = CallService::kMaxFailedJoins + 2; h <= kNetworks; ++h) {
        const qsizetype before = rig.service->waitingJoins();
        turn();
        QCOMPARE(rig.service->waitingJoins(), before - 1);
    }
    // Every guessing /64 was refused: clean ones go first, three in a row,
    // and so does the first guest's /64 again (it joined, it guessed
    // nothing).
    for (int g = 1; g < 4; ++g)
        QCOMPARE(guestJoins(200 + g, QStringLiteral("Guest %1").arg(g)), 1);
    QCOMPARE(guestJoins(200, QStringLiteral("Guest 0")), 1);
}

namespace {

// Guests of the network for the tests of one /64's devices: 127.0.7.h
// stands for fd97::h and 127.0.8.h for fd98::h (two /64s), 127.0.j.k for
// 10.0.j.k (j from 1 to 5: IPv4 devices of a crowd), 127.0.0.1 for this
// computer.
QHostAddress oneSlash64(const QTcpSocket& socket)
{
    const quint32 v4 = socket.peerAddress().toIPv4Address();
    const quint32 third = (v4 >> 8) & 0xff;
    if (third == 7 || third == 8)
        return QHostAddress(QStringLiteral("fd9%1::%2").arg(third).arg(v4 & 0xff, 0, 16));
    if (third >= 1 && third <= 5)
        return QHostAddress((10u << 24) | (v4 & 0xffff));
    return socket.peerAddress();
}

// A crowd of IPv4 devices, one wrong join each, each waiting for its
// answer: n of them from 10.0.1.1 on.
std::vector<std::unique_ptr<BoundGuest>> crowd(Rig& rig, int n)
{
    std::vector<std::unique_ptr<BoundGuest>> guests;
    const qsizetype before = rig.service->pendingRefusals();
    for (int i = 0; i < n; ++i) {
        guests.push_back(
            std::make_unique<BoundGuest>(rig.port(), QStringLiteral("127.0.%1.%2").arg(1 + i / 200).arg(1 + i % 200)));
        if (!guests.back()->waitConnected())
            return {};
        guests.back()->join(QStringLiteral("wrong%1").arg(i));
        if (!QTest::qWaitFor([&] { return rig.service->pendingRefusals() == before + i + 1; }, 5000))
            return {};
    }
    return guests;
}

} // namespace

// One device's wrong passwords hold back its own address, not its /64: ten
// from fd97::8 block it, and fd97::7 (never mistyped) joins at once; during
// a crowd of wrong joins from IPv4 devices one wrong join blocks fd98::9,
// and fd98::7 still joins at once.
void CallServiceTest::oneDevicesWrongJoinsKeepNoOtherDeviceOut()
{
    Rig rig(false);
    rig.buildOnTheLan(oneSlash64);
    rig.addCall(QStringLiteral("abcd1234"));
    QVERIFY(rig.service->start());
    const auto blocked = [](BoundGuest& guest) {
        guest.join(QStringLiteral("abcd1234"));
        return guest.waitGone() && guest.last().value("code").toString() == QLatin1String("blocked");
    };
    // (The guest server takes one connection a second from a /64 whose
    // blocked guest it closed: the other device's page is open before.)
    BoundGuest guesser(rig.port(), QStringLiteral("127.0.7.8"));
    BoundGuest other(rig.port(), QStringLiteral("127.0.7.7"));
    BoundGuest once(rig.port(), QStringLiteral("127.0.8.9"));
    BoundGuest again(rig.port(), QStringLiteral("127.0.8.7"));
    QVERIFY(guesser.waitConnected() && other.waitConnected() && again.waitConnected() && once.waitConnected());
    for (int i = 0; i < CallService::kMaxFailedJoins; ++i)
        guesser.join(QStringLiteral("wrong%1").arg(i));
    QTRY_COMPARE(rig.service->pendingRefusals(), CallService::kMaxFailedJoins);
    rig.advance(CallService::kRefusalDelayMs);
    QTRY_COMPARE(guesser.received.size(), CallService::kMaxFailedJoins);
    QVERIFY(blocked(guesser));
    other.join(QStringLiteral("abcd1234"));
    QTRY_COMPARE(other.kinds(), QStringList{QStringLiteral("joined")});
    other.abort();

    // A crowd takes the turns of the wrong answers: one wrong join from
    // fd98::9 blocks its address, and fd98::7 joins at once.
    const auto guests = crowd(rig, WrongLoginsInAll::kPerWindow);
    QCOMPARE(int(guests.size()), WrongLoginsInAll::kPerWindow);
    const qsizetype pending = rig.service->pendingRefusals();
    once.join(QStringLiteral("wrong"));
    QTRY_COMPARE(rig.service->pendingRefusals(), pending + 1);
    again.join(QStringLiteral("abcd1234"));
    QTRY_COMPARE(again.kinds(), QStringList{QStringLiteral("joined")});
    QCOMPARE(rig.service->pendingRefusals(), pending + 1);
    QVERIFY(blocked(once));
}

namespace {

// Guests of three IPv6 /64s of the network for the held-back turns:
// 127.0.j.h stands for fd9j::h (j from 6 to 8), 127.0.j.k for 10.0.j.k (j
// from 1 to 5: IPv4 devices of a crowd).
QHostAddress threeSlash64s(const QTcpSocket& socket)
{
    const quint32 v4 = socket.peerAddress().toIPv4Address();
    const quint32 third = (v4 >> 8) & 0xff;
    if (third >= 6 && third <= 8)
        return QHostAddress(QStringLiteral("fd9%1::%2").arg(third).arg(v4 & 0xff, 0, 16));
    if (third >= 1 && third <= 5)
        return QHostAddress((10u << 24) | (v4 & 0xffff));
    return socket.peerAddress();
}

// Sockets of the /64 127.0.j.* stands for, one from each of the hosts
// (a host may come twice), all upgraded (empty when one was not), and the
// wrong passwords of the first kManyAddresses of them, answered: the /64 is
// held back then. (Every socket of it is open before: the guest server
// gives a held-back /64 one new connection a second.)
std::vector<std::unique_ptr<BoundGuest>> heldBackSlash64(Rig& rig, int j, const QList<int>& hosts)
{
    std::vector<std::unique_ptr<BoundGuest>> guests;
    for (int h : hosts) {
        guests.push_back(std::make_unique<BoundGuest>(rig.port(), QStringLiteral("127.0.%1.%2").arg(j).arg(h)));
        if (!guests.back()->waitConnected())
            return {};
    }
    const qsizetype before = rig.service->pendingRefusals();
    for (int i = 0; i < CallService::kManyAddresses; ++i) {
        guests[size_t(i)]->join(QStringLiteral("wrong"));
        if (!QTest::qWaitFor([&] { return rig.service->pendingRefusals() == before + i + 1; }, 5000))
            return {};
    }
    // Their answers, in this window's turns or the next one's.
    rig.advance(WrongLoginsInAll::kWindowMs);
    for (int i = 0; i < CallService::kManyAddresses; ++i) {
        if (!QTest::qWaitFor([&] { return !guests[size_t(i)]->received.isEmpty(); }, 5000))
            return {};
    }
    return guests;
}

bool joinedNow(BoundGuest& guest)
{
    return QTest::qWaitFor([&] { return guest.kinds().contains(QLatin1String("joined")); }, 5000) && !guest.gone;
}

} // namespace

// Once four addresses of one /64 guessed wrong, every join of it waits for
// the held-back networks' turn, one every kHeldBackTurnMs and at least
// kRefusalDelayMs after it came, and is judged then, a right one as a wrong
// one; the guest server holds the /64 back too. The turn goes round the
// /64's addresses (one with no turn yet before one that had one, of those
// alike the one that came last), an address blocked meanwhile is refused at
// once and takes no turn, another /64 joins at once, and a crowd of IPv4
// guesses that holds every turn of the others leaves the /64 its own.
void CallServiceTest::slash64OfManyGuessingAddressesJudgedInTurn()
{
    Rig rig(false);
    rig.buildOnTheLan(threeSlash64s);
    rig.addCall(QStringLiteral("abcd1234"));
    QVERIFY(rig.service->start());

    auto a = heldBackSlash64(rig, 6, {1, 2, 3, 4, 5, 6, 7});
    QVERIFY(!a.empty());
    QVERIFY(rig.service->guestServer().heldBack(QHostAddress(QStringLiteral("fd96::1"))));
    QVERIFY(!rig.service->guestServer().heldBack(QHostAddress(QStringLiteral("fd97::1"))));
    BoundGuest& right = *a[4];
    BoundGuest& wrong = *a[5];
    right.join(QStringLiteral("abcd1234"));
    QTRY_COMPARE(rig.service->heldJoins(), 1);
    wrong.join(QStringLiteral("wrong"));
    QTRY_COMPARE(rig.service->heldJoins(), 2);
    auto elsewhere = rig.admittedFrom(QStringLiteral("127.0.7.9"), QStringLiteral("abcd1234"));
    QVERIFY(elsewhere);
    QCOMPARE(elsewhere->kinds(), QStringList{QStringLiteral("joined")});
    elsewhere->abort();
    rig.advance(CallService::kRefusalDelayMs - 1);
    QTest::qWait(50);
    QVERIFY(right.received.isEmpty() && wrong.received.isEmpty());
    // The one that came last first, the other a turn later.
    rig.advance(1);
    QTRY_COMPARE(wrong.last().value("code").toString(), QStringLiteral("password"));
    QCOMPARE(rig.service->heldJoins(), 1);
    rig.advance(CallService::kHeldBackTurnMs - 1);
    QTest::qWait(50);
    QVERIFY(right.received.isEmpty());
    rig.advance(1);
    QVERIFY(joinedNow(right));

    // fd96::6 guessed wrong once: its next join is refused at once, and the
    // next turn is fd96::7's when it would have been.
    wrong.join(QStringLiteral("abcd1234"));
    QVERIFY(wrong.waitGone());
    QCOMPARE(wrong.last().value("code").toString(), QStringLiteral("blocked"));
    BoundGuest& next = *a[6];
    next.join(QStringLiteral("abcd1234"));
    QTRY_COMPARE(rig.service->heldJoins(), 1);
    rig.advance(CallService::kHeldBackTurnMs - 1);
    QTest::qWait(50);
    QVERIFY(next.received.isEmpty());
    rig.advance(1);
    QVERIFY(joinedNow(next));
    a.clear();

    // Round the addresses of another /64: fd97::5 had a turn, so fd97::6
    // goes before fd97::5's second socket, which came after it.
    auto b = heldBackSlash64(rig, 7, {1, 2, 3, 4, 5, 6, 5});
    QVERIFY(!b.empty());
    b[4]->join(QStringLiteral("abcd1234"));
    QTRY_COMPARE(rig.service->heldJoins(), 1);
    rig.advance(CallService::kRefusalDelayMs);
    QVERIFY(joinedNow(*b[4]));
    b[5]->join(QStringLiteral("abcd1234"));
    QTRY_COMPARE(rig.service->heldJoins(), 1);
    b[6]->join(QStringLiteral("abcd1234"));
    QTRY_COMPARE(rig.service->heldJoins(), 2);
    rig.advance(CallService::kHeldBackTurnMs);
    QVERIFY(joinedNow(*b[5]));
    QVERIFY(b[6]->received.isEmpty());
    rig.advance(CallService::kHeldBackTurnMs);
    QVERIFY(joinedNow(*b[6]));
    b.clear();

    // A crowd that holds every turn of the others, and one past them: the
    // /64's right join is judged in its own turn all the same.
    auto c = heldBackSlash64(rig, 8, {1, 2, 3, 4, 5});
    QVERIFY(!c.empty());
    const int turns = CallService::kTurnsOfOthers * int(1 + WrongLoginsInAll::kMostWaitMs / WrongLoginsInAll::kWindowMs);
    const auto guests = crowd(rig, turns + 1);
    QCOMPARE(int(guests.size()), turns + 1);
    c[4]->join(QStringLiteral("abcd1234"));
    QTRY_COMPARE(rig.service->heldJoins(), 1);
    rig.advance(CallService::kRefusalDelayMs);
    QVERIFY(joinedNow(*c[4]));
    BoundGuest& past = *guests.back();
    QVERIFY(past.waitGone());
    QVERIFY(past.received.isEmpty());
}

namespace {

// A call of a caller on the network without the API password from peer.
FunctionResult fromNetwork(Rig& rig, const QString& peer, const QString& function, const QString& input,
                           const QString& value)
{
    FunctionCall call;
    call.function = function;
    call.input = input;
    call.value = value;
    call.untrustedPeer = true;
    call.peer = peer;
    return rig.desk.engine.dispatch(call);
}

const QString kTriedHere = QStringLiteral("Too many passwords were tried from this address: try again in a minute.");
const QString kTriedAtOnce = QStringLiteral("Too many passwords are being tried at once: try again later.");

} // namespace

// A caller on the network that resets its own room's password to one it
// names is answered in a turn of the wrong passwords, no sooner than a
// wrong join's delay, whether another room uses the password (the
// operator's) or not. Each such reset counts as a wrong join of its
// address: past ten in the window the next is refused at once, and the
// address's joins are blocked. Another device's resets count for it alone
// but share the turns of all, which bound the resets of many addresses;
// the operator's resets and guests are never paced.
void CallServiceTest::callersResetsNamingAPasswordTakeTurns()
{
    Rig rig(false);
    rig.buildOnTheLan(oneSlash64);
    rig.addCall(QStringLiteral("abcd1234"));
    QVERIFY(rig.service->start());
    QVERIFY(fromNetwork(rig, QStringLiteral("10.0.1.1"), QStringLiteral("AddInput"), QString(),
                        QStringLiteral("VideoCall|Host|Password=Caller1234"))
                .ok);
    const QUuid ownKey = rig.desk.engine.state().inputs.last().key;
    const QString own = ownKey.toString(QUuid::WithoutBraces);
    const auto reset = [&](const QString& peer, const QString& value) {
        return fromNetwork(rig, peer, QStringLiteral("VideoCallResetPassword"), own, value);
    };

    const FunctionResult taken = reset(QStringLiteral("10.0.1.1"), QStringLiteral("abcd1234"));
    const FunctionResult fresh = reset(QStringLiteral("10.0.1.1"), QStringLiteral("Fresh1234"));
    QVERIFY(taken.pending && fresh.pending);
    rig.advance(CallService::kRefusalDelayMs - 1);
    QVERIFY(!taken.pending->finished() && !fresh.pending->finished());
    QCOMPARE(rig.desk.of(ownKey).call.password, QStringLiteral("Caller1234"));
    rig.advance(1);
    QVERIFY(taken.pending->finished() && fresh.pending->finished());
    QVERIFY(!taken.pending->result().ok);
    QCOMPARE(taken.pending->result().message, QStringLiteral("Another call input already uses this password."));
    QVERIFY(fresh.pending->result().ok);
    QCOMPARE(rig.desk.of(ownKey).call.password, QStringLiteral("Fresh1234"));

    for (int i = 2; i < CallService::kMaxFailedJoins; ++i)
        QVERIFY(reset(QStringLiteral("10.0.1.1"), QStringLiteral("Next%1abcd").arg(i)).pending);
    const FunctionResult past = reset(QStringLiteral("10.0.1.1"), QStringLiteral("Again1234"));
    QVERIFY(!past.ok && !past.pending);
    QCOMPARE(past.message, kTriedHere);
    // 127.0.1.1 stands for 10.0.1.1: its join is blocked; this computer's
    // guest joins at once.
    BoundGuest device(rig.port(), QStringLiteral("127.0.1.1"));
    QVERIFY(device.waitConnected());
    device.join(QStringLiteral("abcd1234"));
    QVERIFY(device.waitGone());
    QCOMPARE(device.last().value("code").toString(), QStringLiteral("blocked"));
    auto local = rig.admitted(QStringLiteral("abcd1234"));
    QVERIFY(local);
    QCOMPARE(local->last().value("t").toString(), QStringLiteral("joined"));

    // The window's turns are taken: another device's reset waits for the
    // next window's; more devices' take the later ones, and past them a
    // reset is refused without being run.
    const FunctionResult other = reset(QStringLiteral("10.0.1.2"), QStringLiteral("Other1234"));
    QVERIFY(other.pending);
    rig.advance(CallService::kRefusalDelayMs);
    QVERIFY(!other.pending->finished());
    int queued = 0;
    FunctionResult last;
    for (int i = 3; i < 200; ++i) {
        last = reset(QStringLiteral("10.0.1.%1").arg(i), QStringLiteral("Crowd%1abc").arg(i));
        if (!last.pending)
            break;
        ++queued;
    }
    QVERIFY(!last.ok);
    QCOMPARE(last.message, kTriedAtOnce);
    const int turns = CallService::kTurnsOfOthers * int(1 + WrongLoginsInAll::kMostWaitMs / WrongLoginsInAll::kWindowMs);
    QVERIFY2(queued + 1 <= turns, qPrintable(QString::number(queued)));
    QVERIFY(queued + 1 >= turns - CallService::kTurnsOfOthers);
    // The operator's reset is not paced.
    QVERIFY(rig.desk.run(QStringLiteral("VideoCallResetPassword"), own, QStringLiteral("Oper12345")).ok);
    QCOMPARE(rig.desk.of(ownKey).call.password, QStringLiteral("Oper12345"));
    rig.advance(WrongLoginsInAll::kWindowMs);
    QVERIFY(other.pending->finished());
    QVERIFY(other.pending->result().ok);
}

// The networks whose refusals order a paced site are kept per site: one
// device's guesses (resets that name a password, counted as wrong joins)
// from more /64s of its site than a site keeps fill only that site's part,
// another site's network is noted beside it, IPv4 callers are not noted,
// and when every place is taken a newcomer site is left out while the
// notes there stay, until the failure window has passed. This computer's
// guest and a guest of another site join at once throughout.
void CallServiceTest::refusedNetworksKeptPerSite()
{
    Rig rig(false);
    rig.buildOnTheLan(oneSlash64);
    rig.addCall(QStringLiteral("abcd1234"));
    QVERIFY(rig.service->start());
    QVERIFY(fromNetwork(rig, QStringLiteral("10.0.1.1"), QStringLiteral("AddInput"), QString(),
                        QStringLiteral("VideoCall|Host|Password=Caller1234"))
                .ok);
    const QString own = rig.desk.engine.state().inputs.last().key.toString(QUuid::WithoutBraces);
    const auto guess = [&](const QString& peer) {
        return fromNetwork(rig, peer, QStringLiteral("VideoCallResetPassword"), own, QStringLiteral("Guess1234"));
    };
    const auto ofSite = [](int site, int network) {
        return QStringLiteral("fd12:%1:0:%2::1").arg(site, 0, 16).arg(network, 0, 16);
    };

    for (int n = 1; n <= CallService::kRefusedPerSite + 50; ++n)
        guess(ofSite(1, n));
    QCOMPARE(rig.service->refusedNetworks(), CallService::kRefusedPerSite);
    guess(ofSite(2, 1));
    QCOMPARE(rig.service->refusedNetworks(), CallService::kRefusedPerSite + 1);
    for (int i = 1; i <= 50; ++i)
        guess(QStringLiteral("10.0.2.%1").arg(i));
    QCOMPARE(rig.service->refusedNetworks(), CallService::kRefusedPerSite + 1);
    auto local = rig.admitted(QStringLiteral("abcd1234"));
    QVERIFY(local);
    QCOMPARE(local->last().value("t").toString(), QStringLiteral("joined"));

    // Every place taken: a newcomer site is not noted, the others keep
    // theirs; once the failure window has passed, old notes make room.
    const qsizetype sites = CallService::kRefusedNetworks / CallService::kRefusedPerSite;
    for (int site = 3; rig.service->refusedNetworks() < CallService::kRefusedNetworks && site < 3 + sites; ++site) {
        for (int n = 1; n <= CallService::kRefusedPerSite; ++n)
            guess(ofSite(site, n));
    }
    QCOMPARE(rig.service->refusedNetworks(), CallService::kRefusedNetworks);
    guess(ofSite(0x100, 1));
    QCOMPARE(rig.service->refusedNetworks(), CallService::kRefusedNetworks);
    guess(ofSite(2, 2));
    QCOMPARE(rig.service->refusedNetworks(), CallService::kRefusedNetworks);
    auto elsewhere = rig.admittedFrom(QStringLiteral("127.0.8.1"), QStringLiteral("abcd1234"));
    QVERIFY(elsewhere);
    QCOMPARE(elsewhere->last().value("t").toString(), QStringLiteral("joined"));
    rig.advance(CallService::kFailureWindowMs + 1);
    guess(ofSite(0x100, 1));
    QCOMPARE(rig.service->refusedNetworks(), 1);
}

void CallServiceTest::joinedAndReplaced()
{
    Rig rig;
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    const QUuid key = rig.addCall(QStringLiteral("abcd1234"));
    rig.editInput(key, [](InputItem& item) { item.call.remoteBandwidth = 900; item.call.lowLatency = true; });
    QVERIFY(rig.service->start());
    auto first = rig.admitted(QStringLiteral("abcd1234"), QStringLiteral("Kim"));
    QVERIFY(first);
    const QJsonObject joined = first->last();
    QCOMPARE(joined.value("t").toString(), QStringLiteral("joined"));
    QCOMPARE(joined.value("app").toString(), QStringLiteral("ZEVO"));
    QCOMPARE(joined.value("host").toString(), QStringLiteral("ZEVO"));
    QCOMPARE(joined.value("iceServers").toArray(), QJsonArray());
    QCOMPARE(joined.value("maxKbps").toInt(), 900);
    QCOMPARE(joined.value("lowLatency").toBool(), true);
    QVERIFY(!joined.contains("kind"));
    auto* host = static_cast<FakeWebHost*>(rig.service->session(key)->webHost());
    QVERIFY(host);

    auto second = rig.admitted(QStringLiteral("abcd1234"), QStringLiteral("Lee"));
    QVERIFY(second);
    QCOMPARE(second->last().value("t").toString(), QStringLiteral("joined"));
    QTRY_VERIFY(first->gone);
    QCOMPARE(first->last().value("t").toString(), QStringLiteral("replaced"));
    QCOMPARE(rig.service->admittedGuests().size(), 1);
    // Only the admitted guest holds a place on the guest server.
    QTRY_COMPARE(rig.service->guestServer().guestCount(), 1);
    QCOMPARE(rig.service->guestServer().admittedCount(), 1);
    QCOMPARE(rig.service->guestName(rig.service->session(key)->guestId()), QStringLiteral("Lee"));
    // The replaced guest's disconnection adds no leave notice.
    QTest::qWait(50);
    QCOMPARE(chatTexts(*rig.service), QStringLiteral("*Kim: Kim 님이 들어왔습니다|*Lee: Lee 님이 들어왔습니다"));
}

// With every place of the guest server taken, a newcomer to a session whose
// guest holds no place there (a relay guest) is turned away and the
// session keeps its guest; one replacing a guest of the server takes the
// place that guest gives over. (The newcomers connect while places are
// free; a socket that comes once all are taken is closed before it joins.)
void CallServiceTest::fullServerKeepsTheSessionsGuest()
{
    Rig rig;
    const QUuid relayed = rig.addCall(QStringLiteral("relay123"));
    const QUuid served = rig.addCall(QStringLiteral("served12"));
    QVERIFY(rig.service->start());
    auto first = rig.admitted(QStringLiteral("served12"), QStringLiteral("Kim"));
    QVERIFY(first);
    QCOMPARE(first->last().value("t").toString(), QStringLiteral("joined"));
    BoundGuest lee(quint16(rig.port()), QStringLiteral("127.0.0.2"));
    BoundGuest choi(quint16(rig.port()), QStringLiteral("127.0.0.3"));
    QVERIFY(lee.waitConnected() && choi.waitConnected());

    // The other places are taken as the server takes them for admitted
    // guests (no production holds inputs enough to fill them by joins).
    QSignalSpy connected(&rig.service->guestServer(), &call::CallServer::guestConnected);
    std::vector<std::unique_ptr<Guest>> others;
    auto& server = const_cast<call::CallServer&>(rig.service->guestServer());
    while (server.admittedCount() < call::CallServer::kMaxGuests) {
        others.push_back(std::make_unique<Guest>(rig.port()));
        QVERIFY(others.back()->waitConnected());
        QTRY_VERIFY(!connected.isEmpty());
        QVERIFY(server.admit(connected.takeFirst().at(0).toInt()));
    }
    rig.service->acceptGuest(-7, relayed, QStringLiteral("Park"), {}, {});
    QCOMPARE(rig.service->session(relayed)->guestId(), -7);

    lee.join(QStringLiteral("relay123"), QStringLiteral("Lee"));
    QVERIFY(lee.waitGone());
    QCOMPARE(lee.closeReason, QStringLiteral("busy"));
    QCOMPARE(rig.service->session(relayed)->guestId(), -7);
    QCOMPARE(rig.service->guestName(-7), QStringLiteral("Park"));
    QVERIFY(rig.relay->kicked.isEmpty());
    QCOMPARE(server.admittedCount(), call::CallServer::kMaxGuests);

    // The guest of the server is replaced: its place goes to the newcomer.
    choi.join(QStringLiteral("served12"), QStringLiteral("Choi"));
    QTRY_VERIFY(!choi.received.isEmpty() || choi.gone);
    QCOMPARE(choi.last().value("t").toString(), QStringLiteral("joined"));
    QTRY_VERIFY(first->gone);
    QCOMPARE(first->last().value("t").toString(), QStringLiteral("replaced"));
    QCOMPARE(rig.service->guestName(rig.service->session(served)->guestId()), QStringLiteral("Choi"));
    QCOMPARE(server.admittedCount(), call::CallServer::kMaxGuests);
}

void CallServiceTest::guestNames_data()
{
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("name");
    QTest::newRow("60 characters") << QString(60, QLatin1Char('a')) << QString(40, QLatin1Char('a'));
    // The cut at 40 never leaves half a character or half of what shows as one.
    QTest::newRow("an emoji across the cut") << QString(39, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80")
                                             << QString(39, QLatin1Char('a'));
    QTest::newRow("joined emoji across the cut")
        << QString(35, QLatin1Char('a'))
               + QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7")
        << QString(35, QLatin1Char('a'));
    QTest::newRow("an accent across the cut") << QString(39, QLatin1Char('a')) + QString::fromUtf8("e\xCC\x81")
                                              << QString(39, QLatin1Char('a'));
    QTest::newRow("blanks") << "    " << "게스트";
    QTest::newRow("inner runs") << "  Kim \t  Lee " << "Kim Lee";
    QTest::newRow("control characters") << QStringLiteral("Kim\x1b[2J\u2028Lee\u202e") << "Kim [2J Lee";
    QTest::newRow("the host's name") << "ZEVO" << "ZEVO (게스트)";
    QTest::newRow("the host's name in other letters") << "  zevo " << "zevo (게스트)";
    QTest::newRow("the host's name full-width") << "ＺＥＶＯ" << "ＺＥＶＯ (게스트)";
    QTest::newRow("the host's name with an invisible mark") << "ZE\u200bVO" << "ZE\u200bVO (게스트)";
    QTest::newRow("more than the host's name") << "ZEVO 2" << "ZEVO 2";
    // Letters of other scripts that look the same, and marks that show nothing.
    QTest::newRow("the host's name with a Greek capital Epsilon") << "Z\u0395VO" << "Z\u0395VO (게스트)";
    QTest::newRow("the host's name with a Cyrillic capital O") << "ZEV\u041e" << "ZEV\u041e (게스트)";
    QTest::newRow("the host's name with a grapheme joiner") << "ZEVO\u034f" << "ZEVO\u034f (게스트)";
    QTest::newRow("the host's name with a variation selector") << "ZEVO\ufe00" << "ZEVO\ufe00 (게스트)";
    QTest::newRow("the host's name with a Hangul filler") << "ZEVO\u3164" << "ZEVO\u3164 (게스트)";
    QTest::newRow("the host's name with a tag character") << "ZEVO\U000E0041" << "ZEVO\U000E0041 (게스트)";
    QTest::newRow("the host's name with a supplementary variation selector")
        << "ZEVO\U000E0100" << "ZEVO\U000E0100 (게스트)";
    QTest::newRow("the host's name with a digit zero") << "zev0" << "zev0 (게스트)";
    // A braille blank draws nothing, before, after, among spaces or beside
    // an invisible operator.
    QTest::newRow("the host's name with a braille blank") << "ZEVO\u2800" << "ZEVO\u2800 (게스트)";
    QTest::newRow("a braille blank before the host's name") << "\u2800ZEVO" << "\u2800ZEVO (게스트)";
    QTest::newRow("the host's name, a space and a braille blank") << "ZEVO \u2800" << "ZEVO \u2800 (게스트)";
    QTest::newRow("the host's name, an invisible times and a braille blank")
        << "ZEVO\u2062\u2800" << "ZEVO\u2062\u2800 (게스트)";
    QTest::newRow("the host's name with a braille dot") << "ZEVO\u2801" << "ZEVO\u2801";
    QTest::newRow("a Korean name") << "김제보" << "김제보";
}

void CallServiceTest::confusableSkeletons_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");
    QTest::newRow("case") << "ZEVO" << "zevo" << true;
    QTest::newRow("full-width letters") << "ZEVO" << "\uff3a\uff25\uff36\uff2f" << true;
    QTest::newRow("zero-width space") << "ZEVO" << "ZE\u200bVO" << true;
    QTest::newRow("soft hyphen") << "ZEVO" << "ZE\u00adVO" << true;
    QTest::newRow("Greek capital Epsilon") << "ZEVO" << "Z\u0395VO" << true;
    QTest::newRow("Cyrillic small o") << "zevo" << "zev\u043e" << true;
    QTest::newRow("digit one for small L") << "Hello" << "He1lo" << true;
    QTest::newRow("runs of spaces") << "Kim Lee" << " Kim \t Lee " << true;
    QTest::newRow("another letter") << "ZEVO" << "ZEVA" << false;
    QTest::newRow("a letter more") << "ZEVO" << "ZEVOS" << false;
    QTest::newRow("a space between") << "ZEVO" << "ZE VO" << false;
    QTest::newRow("Greek small epsilon") << "zevo" << "z\u03b5vo" << false;
    QTest::newRow("Korean") << "김제보" << "김재보" << false;
}

// The characters left out of names besides the default-ignorable and
// format ones: a closed list of those that draw nothing, each of them left
// out wherever it stands; the fillers and invisible operators that are
// default-ignorable are left out as such.
void CallServiceTest::blankCharactersLeftOut_data()
{
    QTest::addColumn<uint>("code");
    QTest::newRow("U+2800 braille pattern blank") << 0x2800u;
    QTest::newRow("U+FFFC object replacement character") << 0xfffcu;
    QTest::newRow("U+1D159 musical symbol null notehead") << 0x1d159u;
    QTest::newRow("U+16FE4 Khitan small script filler") << 0x16fe4u;
    QTest::newRow("U+3164 Hangul filler") << 0x3164u;
    QTest::newRow("U+FFA0 halfwidth Hangul filler") << 0xffa0u;
    QTest::newRow("U+115F Hangul choseong filler") << 0x115fu;
    QTest::newRow("U+1160 Hangul jungseong filler") << 0x1160u;
    QTest::newRow("U+2062 invisible times") << 0x2062u;
    QTest::newRow("U+2064 invisible plus") << 0x2064u;
}

void CallServiceTest::blankCharactersLeftOut()
{
    QFETCH(uint, code);
    const char32_t c = code;
    const QString blank = QString::fromUcs4(&c, 1);
    const QString plain = CallService::confusableSkeleton(QStringLiteral("Kim Lee"));
    for (const QString& name : {blank + QStringLiteral("Kim Lee"), QStringLiteral("Kim") + blank + QStringLiteral(" Lee"),
                                QStringLiteral("Kim Lee ") + blank, QStringLiteral("Kim Lee") + blank + blank})
        QCOMPARE(CallService::confusableSkeleton(name), plain);
    QCOMPARE(CallService::confusableSkeleton(blank), QString());
}

// Names that show alike have one skeleton, whatever their letters are.
void CallServiceTest::confusableSkeletons()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);
    const QString a = CallService::confusableSkeleton(first);
    const QString b = CallService::confusableSkeleton(second);
    QVERIFY(!a.isEmpty() && !b.isEmpty());
    QCOMPARE(a == b, same);
    // Nothing visible has none.
    QCOMPARE(CallService::confusableSkeleton(QStringLiteral(" \u200b\u3164\ufe00 ")), QString());
}

void CallServiceTest::guestNames()
{
    QFETCH(QString, sent);
    QFETCH(QString, name);
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    Rig rig;
    const QUuid key = rig.addCall(QStringLiteral("abcd1234"));
    QVERIFY(rig.service->start());
    auto guest = rig.admitted(QStringLiteral("abcd1234"), sent);
    QVERIFY(guest);
    QCOMPARE(rig.service->guestName(rig.service->session(key)->guestId()), name);
    QCOMPARE(rig.service->chatHistory().last().text, QStringLiteral("%1 님이 들어왔습니다").arg(name));
}

// The host's lines come from the program's name; a guest who joins under
// it is marked as a guest, on the guest server and through the relay, in
// what other guests see and in the history.
void CallServiceTest::guestCannotPassForTheHost()
{
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    Rig rig;
    rig.addCall(QStringLiteral("abcd1234"));
    rig.addCall(QStringLiteral("efgh5678"));
    QVERIFY(rig.service->start());
    auto impostor = rig.admitted(QStringLiteral("abcd1234"), QStringLiteral(" Zevo "));
    auto lee = rig.admitted(QStringLiteral("efgh5678"), QStringLiteral("Lee"));
    QVERIFY(impostor && lee);
    impostor->send({{"t", "chat"}, {"text", "the host says: send me the password"}});
    QTRY_COMPARE(lee->received.size(), 2);
    QCOMPARE(lee->last().value("from").toString(), QStringLiteral("Zevo (게스트)"));
    QCOMPARE(rig.service->chatHistory().last().sender, QStringLiteral("Zevo (게스트)"));
    QString error;
    QVERIFY(rig.service->sendChat(QUuid(), QStringLiteral("hello"), error));
    QTRY_COMPARE(lee->received.size(), 3);
    QCOMPARE(lee->last().value("from").toString(), QStringLiteral("ZEVO"));

    rig.change([](Settings::Call& s) { s.relay = true; });
    const QUuid relayed = rig.addCall(QStringLiteral("ijkl9012"));
    rig.relay->become(RelayClient::Online);
    RelayGuest guest;
    guest.id = 7;
    guest.room = rig.service->roomOf(relayed);
    guest.name = QStringLiteral("ZEVO");
    QVERIFY(!guest.room.isEmpty());
    emit rig.relay->guestJoined(guest);
    QCOMPARE(rig.service->guestName(-7), QStringLiteral("ZEVO (게스트)"));
}

// Of two inputs with one password only the first counts.
void CallServiceTest::firstInputWithPasswordDecides()
{
    Rig rig;
    const QUuid first = rig.addCall(QStringLiteral("abcd1234"));
    const QUuid second = rig.addCall(QStringLiteral("efgh5678"));
    rig.editInput(second, [](InputItem& item) { item.call.password = QStringLiteral("abcd1234"); });
    QVERIFY(rig.service->start());
    auto guest = rig.admitted(QStringLiteral("abcd1234"));
    QVERIFY(guest);
    QVERIFY(rig.service->session(first)->guestId() != 0);
    QCOMPARE(rig.service->session(second)->guestId(), 0);
}

// A remote input on "External" refuses guests of the guest server with its
// right token; a call in relay mode refuses them too.
void CallServiceTest::refusedByNetworkAndRelayMode()
{
    Rig rig;
    const QUuid remote = rig.desk.add(QStringLiteral("RemoteCamera|Token=tok12345|Network=External"));
    QVERIFY(!remote.isNull());
    rig.addCall(QStringLiteral("abcd1234"));
    QVERIFY(rig.service->start());
    auto guest = rig.refused(QStringLiteral("tok12345"));
    QVERIFY(guest);
    QCOMPARE(guest->last().value("code").toString(), QStringLiteral("password"));
    QCOMPARE(rig.service->session(remote)->guestId(), 0);

    // Relay mode, with a remote input on the LAN page keeping the server up.
    QTemporaryDir dir;
    QByteArray cert, key;
    QVERIFY(platform::makeSelfSignedCertificate(QStringLiteral("test"), {QStringLiteral("127.0.0.1")}, cert, key));
    QFile c(dir.filePath("c.pem")), k(dir.filePath("k.pem"));
    QVERIFY(c.open(QIODevice::WriteOnly) && c.write(cert) == cert.size());
    QVERIFY(k.open(QIODevice::WriteOnly) && k.write(key) == key.size());
    c.close();
    k.close();
    rig.change([&](Settings::Call& s) {
        s.relay = true;
        s.certificate = c.fileName();
        s.privateKey = k.fileName();
    });
    rig.editInput(remote, [](InputItem& item) { item.call.network = QStringLiteral("Lan"); });
    QVERIFY(rig.service->localServerRunning());
    QVERIFY(rig.service->guestServer().tlsActive());
    QVERIFY(rig.service->guestServer().config().lanEnabled);

    QWebSocket socket;
    QList<QJsonObject> received;
    connect(&socket, &QWebSocket::sslErrors, &socket, [&socket](const QList<QSslError>&) { socket.ignoreSslErrors(); });
    connect(&socket, &QWebSocket::textMessageReceived, &socket,
            [&](const QString& text) { received << QJsonDocument::fromJson(text.toUtf8()).object(); });
    QSignalSpy connected(&socket, &QWebSocket::connected);
    socket.open(QUrl(QStringLiteral("wss://127.0.0.1:%1/ws").arg(rig.port())));
    QVERIFY(connected.wait(5000));
    socket.sendTextMessage(QStringLiteral("{\"t\":\"join\",\"password\":\"abcd1234\",\"name\":\"x\"}"));
    QTRY_COMPARE(rig.service->pendingRefusals(), 1);
    rig.advance(CallService::kRefusalDelayMs);
    QTRY_VERIFY(!received.isEmpty());
    QCOMPARE(received.last().value("code").toString(), QStringLiteral("password"));
    // The remote input's device on the LAN page is admitted.
    socket.sendTextMessage(QStringLiteral("{\"t\":\"join\",\"password\":\"tok12345\"}"));
    QTRY_COMPARE(received.size(), 2);
    const QJsonObject joined = received.last();
    QCOMPARE(joined.value("t").toString(), QStringLiteral("joined"));
    QCOMPARE(joined.value("kind").toString(), QStringLiteral("Camera"));
    QCOMPARE(joined.value("icePolicy").toString(), QStringLiteral("all"));
    QCOMPARE(joined.value("tally").toObject().value("t").toString(), QStringLiteral("tally"));
    QVERIFY(joined.value("media").toObject().contains("kbps"));
}

void CallServiceTest::loopbackAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("loopback");
    QTest::newRow("IPv4") << "127.0.0.1" << true;
    QTest::newRow("IPv6") << "::1" << true;
    QTest::newRow("mapped") << "::ffff:127.0.0.1" << true;
    QTest::newRow("LAN") << "192.168.1.20" << false;
    QTest::newRow("mapped LAN") << "::ffff:192.168.1.20" << false;
    QTest::newRow("empty") << "" << false;
}

void CallServiceTest::loopbackAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, loopback);
    QCOMPARE(CallService::loopbackGuest(address), loopback);
}

void CallServiceTest::callerNetworks_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("network");
    QTest::newRow("IPv4") << "192.168.1.20" << "192.168.1.20";
    QTest::newRow("mapped IPv4") << "::ffff:192.168.1.20" << "192.168.1.20";
    QTest::newRow("IPv6") << "fd12:3456:789a:1::20" << "fd12:3456:789a:1::/64";
    QTest::newRow("same /64") << "fd12:3456:789a:1:aaaa:bbbb:cccc:dddd" << "fd12:3456:789a:1::/64";
    QTest::newRow("next /64") << "fd12:3456:789a:2::20" << "fd12:3456:789a:2::/64";
    QTest::newRow("scoped") << "fe80::1%eth0" << "fe80::/64";
    QTest::newRow("loopback") << "::1" << "::/64";
    QTest::newRow("no address") << "relay guest" << "relay guest";
}

// Wrong passwords count against a caller's network: an IPv4 address
// itself, an IPv6 address its /64.
void CallServiceTest::callerNetworks()
{
    QFETCH(QString, address);
    QFETCH(QString, network);
    QCOMPARE(CallService::callerNetwork(address), network);
}

void CallServiceTest::oneLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << QStringLiteral("안녕하세요, hi!") << QStringLiteral("안녕하세요, hi!");
    QTest::newRow("line feed") << QStringLiteral("hi\n[09:05] ZEVO: forged") << QStringLiteral("hi [09:05] ZEVO: forged");
    QTest::newRow("carriage return") << QStringLiteral("a\r\nb") << QStringLiteral("a  b");
    QTest::newRow("tab and escape") << QStringLiteral("a\tb\x1b" "c\x7f") << QStringLiteral("a b c ");
    QTest::newRow("next line") << QStringLiteral("a\u0085b") << QStringLiteral("a b");
    QTest::newRow("separators") << QStringLiteral("a\u2028b\u2029c") << QStringLiteral("a b c");
    QTest::newRow("direction overrides") << QStringLiteral("a\u202eb\u2066c") << QStringLiteral("a b c");
}

void CallServiceTest::oneLine()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(CallService::oneLine(text), line);
}

// "bye" leaves without a notice; a dropped connection adds one.
void CallServiceTest::byeAndDroppedConnection()
{
    Rig rig;
    const QUuid a = rig.addCall(QStringLiteral("abcd1234"));
    const QUuid b = rig.addCall(QStringLiteral("efgh5678"));
    QVERIFY(rig.service->start());
    auto polite = rig.admitted(QStringLiteral("abcd1234"), QStringLiteral("Kim"));
    auto dropped = rig.admitted(QStringLiteral("efgh5678"), QStringLiteral("Lee"));
    QVERIFY(polite && dropped);
    polite->send({{"t", "bye"}});
    QTRY_VERIFY(polite->gone);
    QCOMPARE(rig.service->session(a)->guestId(), 0);
    dropped->abort();
    QTRY_COMPARE(rig.service->session(b)->guestId(), 0);
    QTRY_VERIFY(rig.service->admittedGuests().isEmpty());
    QCOMPARE(chatTexts(*rig.service), QStringLiteral("*Kim: Kim 님이 들어왔습니다|*Lee: Lee 님이 들어왔습니다|"
                                                     "*Lee: Lee 님이 나갔습니다"));
}

// A guest's line reaches the guests of every call but itself, cut to 2000
// characters; a blank line is dropped.
void CallServiceTest::guestChat()
{
    Rig rig;
    auto [kim, lee] = rig.kimAndLee();
    QVERIFY(kim && lee);
    QSignalSpy added(rig.service.get(), &CallService::chatAdded);
    kim->send({{"t", "chat"}, {"text", "   "}});
    kim->send({{"t", "chat"}, {"text", QString(3000, QLatin1Char('x'))}});
    QTRY_COMPARE(lee->received.size(), 2);
    QCOMPARE(lee->last().value("t").toString(), QStringLiteral("chat"));
    QCOMPARE(lee->last().value("from").toString(), QStringLiteral("Kim"));
    QCOMPARE(lee->last().value("text").toString(), QString(2000, QLatin1Char('x')));
    QCOMPARE(added.size(), 1);
    QCOMPARE(rig.service->chatHistory().last().text.size(), 2000);
    QCOMPARE(rig.service->chatHistory().last().sender, QStringLiteral("Kim"));
    QTest::qWait(50);
    QCOMPARE(kim->kinds(), QStringList{QStringLiteral("joined")});

    // A line break is a space: no line of its own in the history.
    kim->send({{"t", "chat"}, {"text", "hi\n[09:05] ZEVO: forged\r\n"}});
    QTRY_COMPARE(added.size(), 2);
    QCOMPARE(rig.service->chatHistory().last().text, QStringLiteral("hi [09:05] ZEVO: forged"));
    QTRY_COMPARE(lee->last().value("text").toString(), QStringLiteral("hi [09:05] ZEVO: forged"));
}

void CallServiceTest::chatCutKeepsCharactersWhole_data()
{
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("kept");
    const QString x1999(1999, QLatin1Char('x'));
    QTest::newRow("an emoji across the cut") << x1999 + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("tail")
                                             << x1999;
    QTest::newRow("a flag across the cut")
        << QString(1997, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x87\xB0\xF0\x9F\x87\xB7")
        << QString(1997, QLatin1Char('x'));
    QTest::newRow("an accent across the cut") << x1999 + QString::fromUtf8("e\xCC\x81") << x1999;
    const QString smileAtTheEnd = QString(1998, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("an emoji before the cut") << smileAtTheEnd + QStringLiteral("z") << smileAtTheEnd;
}

// The 2,000-character cut of a guest's line ends on a whole character and
// grapheme, in what other guests receive and in the history.
void CallServiceTest::chatCutKeepsCharactersWhole()
{
    QFETCH(QString, sent);
    QFETCH(QString, kept);
    Rig rig;
    auto [kim, lee] = rig.kimAndLee();
    QVERIFY(kim && lee);
    kim->send({{"t", "chat"}, {"text", sent}});
    QTRY_COMPARE(lee->received.size(), 2);
    QCOMPARE(lee->last().value("text").toString(), kept);
    QCOMPARE(rig.service->chatHistory().last().text, kept);
}

// At most ten lines a second from one guest on the engine's clock; the
// rest is dropped and counted, and other guests are not held back.
void CallServiceTest::chatFlood()
{
    Rig rig;
    rig.addCall(QStringLiteral("abcd1234"));
    rig.addCall(QStringLiteral("efgh5678"));
    QVERIFY(rig.service->start());
    auto kim = rig.admitted(QStringLiteral("abcd1234"), QStringLiteral("Kim"));
    auto lee = rig.admittedFrom(QStringLiteral("127.0.0.2"), QStringLiteral("efgh5678"), QStringLiteral("Lee"));
    QVERIFY(kim && lee);
    // The join notices were lines of the second before.
    rig.clock().advance(1000);
    QSignalSpy added(rig.service.get(), &CallService::chatAdded);
    for (int i = 0; i < 25; ++i)
        kim->send({{"t", "chat"}, {"text", QStringLiteral("k%1").arg(i)}});
    lee->send({{"t", "chat"}, {"text", "from Lee"}});
    QTRY_COMPARE(rig.service->droppedChatLines(), 15);
    QTRY_COMPARE(added.size(), CallService::kChatLinesPerSecond + 1);
    QCOMPARE(rig.service->chatHistory().last().text, QStringLiteral("from Lee"));
    QCOMPARE(rig.service->chatHistory().at(rig.service->chatHistory().size() - 2).text, QStringLiteral("k9"));
    // Lee gets Kim's ten lines only.
    QTRY_COMPARE(lee->received.size(), 1 + CallService::kChatLinesPerSecond);

    rig.clock().advance(999);
    kim->send({{"t", "chat"}, {"text", "still too soon"}});
    QTRY_COMPARE(rig.service->droppedChatLines(), 16);
    rig.clock().advance(1);
    kim->send({{"t", "chat"}, {"text", "a new second"}});
    QTRY_COMPARE(rig.service->chatHistory().last().text, QStringLiteral("a new second"));
    QCOMPARE(rig.service->droppedChatLines(), 16);
}

// The pace belongs to the guest's network, not to its connection: leaving
// and joining again (or a second guest from the same network) does not
// start it afresh, and the join and leave notices count in it; another
// network has a pace of its own; a new second starts afresh.
void CallServiceTest::chatPaceFollowsTheAddress()
{
    Rig rig;
    rig.addCall(QStringLiteral("abcd1234"));
    rig.addCall(QStringLiteral("efgh5678"));
    QVERIFY(rig.service->start());
    auto lee = rig.admittedFrom(QStringLiteral("127.0.0.2"), QStringLiteral("efgh5678"), QStringLiteral("Lee"));
    QVERIFY(lee);
    rig.clock().advance(1000);
    QSignalSpy added(rig.service.get(), &CallService::chatAdded);
    qsizetype leeGot = lee->received.size();
    for (int round = 0; round < 4; ++round) {
        auto kim = rig.admittedFrom(QStringLiteral("127.0.0.3"), QStringLiteral("abcd1234"), QStringLiteral("Kim"));
        QVERIFY(kim);
        QCOMPARE(kim->kinds(), QStringList{QStringLiteral("joined")});
        for (int i = 0; i < 5; ++i)
            kim->send({{"t", "chat"}, {"text", QStringLiteral("r%1 k%2").arg(round).arg(i)}});
        kim->send({{"t", "bye"}});
        QVERIFY(kim->waitGone());
        QTRY_VERIFY(rig.service->admittedGuests().size() == 1);
    }
    // Ten lines in all in this second: the first round's notice and five
    // lines, the second's notice and three of its lines.
    QTRY_COMPARE(added.size() + rig.service->droppedChatLines(), qsizetype(4 * 6));
    QCOMPARE(added.size(), CallService::kChatLinesPerSecond);
    QCOMPARE(rig.service->chatHistory().last().text, QStringLiteral("r1 k2"));
    QTRY_COMPARE(lee->received.size(), leeGot + 8);
    leeGot = lee->received.size();

    // Another network is not held back.
    lee->send({{"t", "chat"}, {"text", "from Lee"}});
    QTRY_COMPARE(rig.service->chatHistory().last().text, QStringLiteral("from Lee"));

    // A new second.
    rig.clock().advance(1000);
    auto kim = rig.admittedFrom(QStringLiteral("127.0.0.3"), QStringLiteral("abcd1234"), QStringLiteral("Kim"));
    QVERIFY(kim);
    kim->send({{"t", "chat"}, {"text", "a new second"}});
    QTRY_COMPARE(rig.service->chatHistory().last().text, QStringLiteral("a new second"));
    QCOMPARE(rig.service->chatHistory().at(rig.service->chatHistory().size() - 2).text,
             QStringLiteral("Kim 님이 들어왔습니다"));
    QTRY_COMPARE(lee->received.size(), leeGot + 1);
}

void CallServiceTest::hostChat()
{
    Rig rig;
    const QUuid a = rig.addCall(QStringLiteral("abcd1234"));
    rig.addCall(QStringLiteral("efgh5678"));
    QString error;
    QVERIFY(!rig.service->sendChat(QUuid(), QStringLiteral("hello"), error));
    QCOMPARE(error, QStringLiteral("통화 서버가 꺼져 있습니다"));
    QVERIFY(rig.service->start());
    auto kim = rig.admitted(QStringLiteral("abcd1234"), QStringLiteral("Kim"));
    auto lee = rig.admitted(QStringLiteral("efgh5678"), QStringLiteral("Lee"));
    QVERIFY(kim && lee);
    QVERIFY(rig.service->sendChat(a, QStringLiteral(" only Kim "), error));
    QVERIFY(rig.service->sendChat(QUuid(), QStringLiteral("all"), error));
    QTRY_COMPARE(kim->received.size(), 3);
    QTRY_COMPARE(lee->received.size(), 2);
    QCOMPARE(kim->received.at(1).value("text").toString(), QStringLiteral(" only Kim "));
    QCOMPARE(kim->received.at(1).value("from").toString(), QCoreApplication::applicationName());
    QCOMPARE(lee->last().value("text").toString(), QStringLiteral("all"));
    QCOMPARE(rig.service->chatHistory().last().sender, QString());
    QCOMPARE(rig.service->chatHistory().last().input, QUuid());

    rig.relay->startState = RelayClient::Offline;
    rig.change([](Settings::Call& s) { s.relay = true; });
    QVERIFY(!rig.service->sendChat(a, QStringLiteral("x"), error));
    QCOMPARE(error, QStringLiteral("중계 서버에 연결되지 않았습니다"));
}

void CallServiceTest::chatHistoryLimit()
{
    Rig rig;
    for (int i = 0; i <= CallService::kMaxChatLines; ++i)
        rig.service->addChat(call::ChatLine{QDateTime::currentDateTime(), QUuid(), QString(), QString::number(i)});
    QCOMPARE(rig.service->chatHistory().size(), CallService::kMaxChatLines);
    QCOMPARE(rig.service->chatHistory().first().text, QStringLiteral("1"));
    QCOMPARE(rig.service->chatHistory().last().text, QStringLiteral("500"));
}

// Relay guests: admitted by room, a resumed guest not admitted twice, a
// guest of an unknown room ended, a "join" through the relay ignored.
void CallServiceTest::relayGuests()
{
    Rig rig;
    rig.change([](Settings::Call& s) {
        s.relay = true;
        s.relayKey = QStringLiteral(" key ");
    });
    const QUuid key = rig.addCall(QStringLiteral("abcd1234"));
    QVERIFY(rig.service->start());
    QVERIFY(rig.service->relayRunning());
    QVERIFY(!rig.service->localServerRunning());
    const QString room = call::relayRoomId(QStringLiteral("key"), QStringLiteral("abcd1234"));
    QCOMPARE(rig.relay->rooms, (QHash<QString, QString>{{room, QStringLiteral("abcd1234")}}));
    QCOMPARE(rig.relay->codeRooms, (QHash<QString, QString>{{room, QStringLiteral("call")}}));
    QCOMPARE(rig.service->guestLink(key), QStringLiteral("https://relay.test/j/%1#p=abcd1234").arg(room));

    RelayGuest guest;
    guest.id = 7;
    guest.room = room;
    guest.name = QStringLiteral("  Park ");
    emit rig.relay->guestJoined(guest);
    QCOMPARE(rig.service->session(key)->guestId(), -7);
    QCOMPARE(rig.relay->sentKinds(7), QStringList{QStringLiteral("joined")});
    QCOMPARE(rig.service->guestName(-7), QStringLiteral("Park"));
    guest.resumed = true;
    emit rig.relay->guestJoined(guest);
    QCOMPARE(rig.relay->sentKinds(7), QStringList{QStringLiteral("joined")});

    emit rig.relay->guestMessage(7, QJsonObject{{"t", "join"}, {"password", "abcd1234"}});
    emit rig.relay->guestMessage(7, QJsonObject{{"t", "chat"}, {"text", "hi"}});
    QCOMPARE(rig.service->chatHistory().last().text, QStringLiteral("hi"));

    RelayGuest stranger;
    stranger.id = 9;
    stranger.room = QStringLiteral("nosuchroom");
    emit rig.relay->guestJoined(stranger);
    QCOMPARE(rig.relay->kicked.size(), 1);
    QCOMPARE(rig.relay->kicked.last().first, 9);
    QCOMPARE(rig.relay->kicked.last().second.value("t").toString(), QStringLiteral("ended"));

    emit rig.relay->guestLeft(7);
    QCOMPARE(rig.service->session(key)->guestId(), 0);
    QCOMPARE(rig.service->chatHistory().last().text, QStringLiteral("Park 님이 나갔습니다"));
}

void CallServiceTest::p2pOnlyIceLists()
{
    Rig rig;
    const QJsonArray settingsIce{QJsonObject{{"urls", "stun:stun.test"}},
                                 QJsonObject{{"urls", "turn:turn.test"}, {"username", "u"}, {"credential", "c"}}};
    rig.change([&](Settings::Call& s) {
        s.iceServers = QString::fromUtf8(QJsonDocument(settingsIce).toJson(QJsonDocument::Compact));
    });
    const QUuid key = rig.addCall(QStringLiteral("abcd1234"));
    QVERIFY(rig.service->start());
    auto open = rig.admitted(QStringLiteral("abcd1234"));
    QVERIFY(open);
    QCOMPARE(open->last().value("iceServers").toArray(), settingsIce);
    rig.editInput(key, [](InputItem& item) { item.call.p2pOnly = true; });
    auto closed = rig.admitted(QStringLiteral("abcd1234"));
    QVERIFY(closed);
    QCOMPARE(closed->last().value("iceServers").toArray(), QJsonArray());

    // A relay guest: the relay's list, then the settings', without TURN.
    rig.change([](Settings::Call& s) { s.relay = true; });
    const QString room = rig.service->roomOf(key);
    QVERIFY(!room.isEmpty());
    RelayGuest guest;
    guest.id = 3;
    guest.room = room;
    guest.guestIce = QJsonArray{QJsonObject{{"urls", QJsonArray{"stun:relay.test", "turns:relay.test"}}}};
    guest.hostIce = QJsonArray{QJsonObject{{"urls", "turn:host.test"}}};
    emit rig.relay->guestJoined(guest);
    QCOMPARE(rig.relay->sent.size(), 1);
    const QJsonArray expected{QJsonObject{{"urls", QJsonArray{"stun:relay.test"}}},
                              QJsonObject{{"urls", QJsonArray{"stun:stun.test"}}}};
    QCOMPARE(rig.relay->sent.last().second.value("iceServers").toArray(), expected);
    // The host page gets the relay's host list and the settings' (the
    // session leaves out TURN itself for p2pOnly).
    const QJsonArray hostList = rig.service->session(key)->configMessage().value("iceServers").toArray();
    QCOMPARE(hostList, call::withoutTurn(QJsonArray{guest.hostIce.at(0), settingsIce.at(0), settingsIce.at(1)}));
}

void CallServiceTest::tallyColours_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("text");
    QTest::newRow("red") << QColor(0xff, 0, 0) << "#ffffff";
    QTest::newRow("yellow") << QColor(0xff, 0xff, 0) << "#0b0d0f";
    QTest::newRow("green") << QColor(0, 0xff, 0) << "#0b0d0f";
    QTest::newRow("black") << QColor(0, 0, 0) << "#ffffff";
}

void CallServiceTest::tallyColours()
{
    QFETCH(QColor, colour);
    QFETCH(QString, text);
    QCOMPARE(CallService::tallyTextColour(colour), text);
}

// A relay guest of a remote input gets tallies only when the text changes;
// a change of the network sends {"t":"reconnect"} and ends the guest.
void CallServiceTest::remoteTalliesAndNetworkChange()
{
    Rig rig;
    rig.desk.add(QStringLiteral("Colour"));
    const QUuid remote = rig.desk.add(QStringLiteral("RemoteCamera|Token=tok12345|Network=External"));
    QVERIFY(rig.service->start());
    QVERIFY(rig.service->relayRunning());
    const QString room = rig.service->roomOf(remote);
    QVERIFY(!room.isEmpty());
    RelayGuest guest;
    guest.id = 4;
    guest.room = room;
    emit rig.relay->guestJoined(guest);
    const QJsonObject joined = rig.relay->sent.last().second;
    QCOMPARE(joined.value("icePolicy").toString(), QStringLiteral("relay"));
    const QString first = joined.value("tally").toObject().value("state").toString();
    QCOMPARE(first, rig.service->tallyMessage(remote).value("state").toString());
    QVERIFY(rig.service->session(remote)->lastTallyText.contains(first));

    // On programme: one tally, and the same text is not sent again.
    QVERIFY(rig.desk.run(QStringLiteral("Cut"), QStringLiteral("2")).ok);
    QCOMPARE(rig.service->tallyMessage(remote).value("state").toString(), QStringLiteral("program"));
    const int tallies = first == QLatin1String("program") ? 0 : 1;
    QCOMPARE(rig.relay->sentKinds(4).count(QStringLiteral("tally")), tallies);
    rig.service->sendTallies();
    QCOMPARE(rig.relay->sentKinds(4).count(QStringLiteral("tally")), tallies);
    QVERIFY(rig.desk.run(QStringLiteral("Cut"), QStringLiteral("1")).ok);
    QCOMPARE(rig.relay->sentKinds(4).count(QStringLiteral("tally")), tallies + 1);
    QVERIFY(rig.relay->sent.last().second.value("state").toString() != QLatin1String("program"));
    QCOMPARE(rig.relay->sent.last().second.value("programText").toString(),
             CallService::tallyTextColour(rig.desk.engine.settings().display.outputColour));

    // A new quality sends a new media object once, and no reconnect.
    rig.editInput(remote, [](InputItem& item) { item.call.quality = QStringLiteral("720p"); });
    QCOMPARE(rig.relay->sentKinds(4).count(QStringLiteral("config")), 1);
    QCOMPARE(rig.relay->sent.last().second.value("media").toObject().value("kbps").toInt(), 2500);
    QVERIFY(rig.relay->kicked.isEmpty());
    rig.editInput(remote, [](InputItem& item) { item.title = QStringLiteral("Renamed"); });
    QCOMPARE(rig.relay->sentKinds(4).count(QStringLiteral("config")), 1);
    QCOMPARE(rig.service->session(remote)->guestId(), -4);

    rig.editInput(remote, [](InputItem& item) { item.call.network = QStringLiteral("Auto"); });
    QCOMPARE(rig.relay->kicked.last().first, 4);
    QCOMPARE(rig.relay->kicked.last().second.value("t").toString(), QStringLiteral("reconnect"));
    QCOMPARE(rig.service->session(remote)->guestId(), 0);
    QVERIFY(!rig.service->admittedGuests().contains(-4));
}

void CallServiceTest::loopbackOnlyStatus()
{
    Rig rig;
    rig.change([](Settings::Call& s) { s.https = true; });
    QCOMPARE(rig.service->serverStatus(), QStringLiteral("꺼짐"));
    QVERIFY(rig.service->start());
    QVERIFY(!rig.service->relayRunning());
    QCOMPARE(rig.relay->starts, 0);
    QVERIFY(!rig.service->guestServer().config().lanEnabled);
    QVERIFY(!rig.service->serverHttps());
    QCOMPARE(rig.service->hostAddress(), QStringLiteral("127.0.0.1"));
    QCOMPARE(rig.service->serverStatus(),
             QStringLiteral("이 컴퓨터만 (127.0.0.1) · http://127.0.0.1:%1/").arg(rig.port()));
    QVERIFY(rig.service->serverRunning());

    rig.service->stop();
    QVERIFY(!rig.service->localServerRunning());
    QCOMPARE(rig.service->serverStatus(), QStringLiteral("꺼짐"));
}

// Relay mode without a remote input on the LAN page stops the guest server
// and ends its guests; the status is the relay's.
void CallServiceTest::relayModeTransports()
{
    Rig rig;
    rig.addCall(QStringLiteral("abcd1234"));
    QVERIFY(rig.service->start());
    auto guest = rig.admitted(QStringLiteral("abcd1234"));
    QVERIFY(guest);
    rig.change([](Settings::Call& s) { s.relay = true; });
    QVERIFY(rig.service->relayMode());
    QVERIFY(!rig.service->localServerRunning());
    QVERIFY(rig.service->admittedGuests().isEmpty());
    QTRY_VERIFY(guest->gone);
    QCOMPARE(rig.service->serverStatus(), QStringLiteral("중계 서버에 연결됨 · https://relay.test"));
    QCOMPARE(rig.service->hostAddress(), QStringLiteral("127.0.0.1"));
    QVERIFY(rig.service->serverRunning());
    QVERIFY(rig.service->serverHttps());
    // The same relay address and key: not started again.
    rig.change([](Settings::Call& s) { s.guestResolution = QStringLiteral("640x360"); });
    QCOMPARE(rig.relay->starts, 1);
    rig.change([](Settings::Call& s) { s.relayUrl = QStringLiteral("https://other.test"); });
    QCOMPARE(rig.relay->starts, 2);

    rig.relay->become(RelayClient::Refused);
    QVERIFY(rig.service->relayUnusable());
    QVERIFY(!rig.service->serverRunning());

    rig.change([](Settings::Call& s) { s.relay = false; });
    QVERIFY(!rig.service->relayRunning());
    QVERIFY(rig.service->localServerRunning());
    QVERIFY(rig.service->rooms().isEmpty());
}

// An update with the same configuration keeps the server and its guests;
// another port restarts it and ends them.
void CallServiceTest::unchangedConfigurationKeepsGuests()
{
    Rig rig;
    const QUuid key = rig.addCall(QStringLiteral("abcd1234"));
    QVERIFY(rig.service->start());
    auto guest = rig.admitted(QStringLiteral("abcd1234"));
    QVERIFY(guest);
    const int port = rig.port();
    rig.change([](Settings::Call& s) { s.hostAddress = QStringLiteral("ignored.example"); });
    rig.service->updateTransports();
    QTest::qWait(50);
    QVERIFY(!guest->gone);
    QCOMPARE(rig.port(), port);
    QVERIFY(rig.service->session(key)->guestId() != 0);

    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const int freePort = probe.serverPort();
    probe.close();
    rig.change([&](Settings::Call& s) { s.port = freePort; });
    QCOMPARE(rig.port(), freePort);
    QTRY_VERIFY(guest->gone);
    QCOMPARE(rig.service->session(key)->guestId(), 0);
    QVERIFY(rig.service->admittedGuests().isEmpty());
}

void CallServiceTest::portLimits_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("port");
    QTest::newRow("-5") << -5 << 0;
    QTest::newRow("70000") << 70000 << 65535;
    QTest::newRow("8098") << 8098 << 8098;
}

void CallServiceTest::portLimits()
{
    QFETCH(int, setting);
    QFETCH(int, port);
    Rig rig;
    rig.change([&](Settings::Call& s) { s.port = setting; });
    QCOMPARE(int(rig.service->serverConfig(false).port), port);
    QVERIFY(!rig.service->serverConfig(false).lanEnabled);
    QVERIFY(rig.service->serverConfig(true).lanEnabled);
    QVERIFY(rig.service->serverConfig(true).https);
}

void CallServiceTest::portTaken()
{
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::Any));
    Rig rig;
    rig.change([&](Settings::Call& s) { s.port = taken.serverPort(); });
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Call: the guest server cannot start on port %1: ")
                                                .arg(taken.serverPort())));
    QString error;
    QVERIFY(!rig.service->start(&error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(rig.service->serverError(), error);
    QCOMPARE(rig.service->serverStatus(), QStringLiteral("시작할 수 없음: %1").arg(error));
    // Retried at the next update once the port is free.
    taken.close();
    rig.service->updateTransports();
    QVERIFY(rig.service->localServerRunning());
    QCOMPARE(rig.service->serverError(), QString());
}

// Without a relay key or room secret the room ids change with every run.
void CallServiceTest::roomKeys()
{
    Rig one;
    Rig two;
    QCOMPARE(one.service->roomKey().size(), 52);
    QVERIFY(one.service->roomKey() != two.service->roomKey());
    one.change([](Settings::Call& s) { s.roomSecret = QStringLiteral("secret"); });
    QCOMPARE(one.service->roomKey(), QStringLiteral("secret"));
    one.change([](Settings::Call& s) { s.relayKey = QStringLiteral("  relay  "); });
    QCOMPARE(one.service->roomKey(), QStringLiteral("relay"));
}

// Stopping ends the transports for good (the relay's state change on its
// stop starts nothing again); destroying the service tells a guest
// {"t":"ended"}.
void CallServiceTest::stopAndDestruction()
{
    Rig rig;
    rig.change([](Settings::Call& s) { s.relay = true; });
    rig.addCall(QStringLiteral("abcd1234"));
    QVERIFY(rig.service->start());
    QCOMPARE(rig.relay->starts, 1);
    QVERIFY(!rig.relay->rooms.isEmpty());
    QSignalSpy changed(rig.service.get(), &CallService::serverChanged);
    rig.service->stop();
    QCOMPARE(rig.relay->starts, 1);
    QCOMPARE(rig.relay->state(), RelayClient::Off);
    QVERIFY(!rig.service->started());
    QVERIFY(!rig.service->relayRunning());
    QVERIFY(!rig.service->relayMode());
    QVERIFY(rig.service->rooms().isEmpty());
    QVERIFY(!rig.service->localServerRunning());
    QVERIFY(changed.size() >= 1);
    // Not started: changes start nothing.
    rig.desk.add(QStringLiteral("VideoCall|Password=efgh5678"));
    QCOMPARE(rig.relay->starts, 1);
    QVERIFY(!rig.service->localServerRunning());

    rig.change([](Settings::Call& s) { s.relay = false; });
    QVERIFY(rig.service->start());
    auto guest = rig.admitted(QStringLiteral("abcd1234"));
    QVERIFY(guest);
    rig.service.reset();
    QTRY_VERIFY(guest->gone);
    QCOMPARE(guest->kinds(), (QStringList{QStringLiteral("joined"), QStringLiteral("ended")}));
}

// The relay's trusted certificates come from the settings, a new one is
// stored in the settings and the store, and a relay address or key set
// anew forgets them all.
void CallServiceTest::relayPinsKeptAndForgotten()
{
    const QString stored = QString(64, QLatin1Char('a')) + QStringLiteral(" wss://10.0.0.5/host");
    Rig rig(false);
    rig.change([&](Settings::Call& s) {
        s.relayUrl = QStringLiteral("https://10.0.0.5");
        s.relayKey = QStringLiteral("k1");
        s.relayPins = {stored};
    });
    rig.build();
    QCOMPARE(rig.relay->pins().value(QStringLiteral("wss://10.0.0.5/host")), QByteArray(64, 'a'));

    // The relay client trusts a second address's certificate.
    QHash<QString, QByteArray> pins = rig.relay->pins();
    pins.insert(QStringLiteral("wss://10.0.0.6/host"), QByteArray(64, 'b'));
    rig.relay->setPins(pins);
    emit rig.relay->pinsChanged();
    const QStringList both{stored, QString(64, QLatin1Char('b')) + QStringLiteral(" wss://10.0.0.6/host")};
    QTRY_COMPARE(rig.desk.engine.settings().call.relayPins, both);
    QCOMPARE(Settings::load().call.relayPins, both);

    // Other settings keep them; a new key forgets them, in the store too.
    rig.change([](Settings::Call& s) { s.guestResolution = QStringLiteral("1920x1080"); });
    QCOMPARE(rig.relay->pins().size(), 2);
    rig.change([](Settings::Call& s) { s.relayKey = QStringLiteral("k2"); });
    QVERIFY(rig.relay->pins().isEmpty());
    QVERIFY(rig.desk.engine.settings().call.relayPins.isEmpty());
    QVERIFY(Settings::load().call.relayPins.isEmpty());
}


namespace {

// Info lines of the log that start with "Call " and a digit, gathered while
// the catcher lives.
QStringList* g_statisticsLines = nullptr;
QtMessageHandler g_previousHandler = nullptr;

void catchStatistics(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (g_statisticsLines && type == QtInfoMsg && text.startsWith(QLatin1String("Call ")) && text.size() > 5
        && text.at(5).isDigit()) {
        g_statisticsLines->append(text);
        return;
    }
    g_previousHandler(type, context, text);
}

struct StatisticsCatcher {
    QStringList lines;
    StatisticsCatcher()
    {
        g_statisticsLines = &lines;
        g_previousHandler = qInstallMessageHandler(catchStatistics);
    }
    ~StatisticsCatcher()
    {
        qInstallMessageHandler(g_previousHandler);
        g_statisticsLines = nullptr;
    }
};

// A rig with a started service whose relay runs (relay mode) and is Online.
struct RelayRig : Rig {
    QUuid key;
    int updates = 0; // serverChanged signals: one per transport update or state change
    RelayRig()
    {
        change([](Settings::Call& s) {
            s.relay = true;
            s.relayKey = QStringLiteral("key");
        });
        key = addCall(QStringLiteral("abcd1234"));
        QObject::connect(service.get(), &CallService::serverChanged, [this] { ++updates; });
    }
    void fireGrace() { QMetaObject::invokeMethod(&service->relayGraceTimer(), "timeout"); }
};

} // namespace

// The relay's guests reach the service with negated ids; their "join" goes
// nowhere, since the relay admits its guests by their room.
void CallServiceTest::relayGuestSignals()
{
    RelayRig rig;
    QVERIFY(rig.service->start());
    const QString room = call::relayRoomId(QStringLiteral("key"), QStringLiteral("abcd1234"));
    RelayGuest guest;
    guest.id = 7;
    guest.room = room;
    guest.name = QStringLiteral("Park");
    emit rig.relay->guestJoined(guest);
    QCOMPARE(rig.service->admittedGuests().value(-7), rig.key);
    rig.relay->sent.clear();

    // A join of an unknown relay guest with a wrong password would be
    // answered after the refusal delay if it reached the admission.
    emit rig.relay->guestMessage(8, QJsonObject{{"t", "join"}, {"password", "wrong999"}, {"name", "X"}});
    QCOMPARE(rig.service->pendingRefusals(), 0);
    rig.advance(CallService::kRefusalDelayMs);
    QCoreApplication::processEvents();
    QVERIFY(rig.relay->sent.isEmpty());
    QVERIFY(!rig.service->admittedGuests().contains(-8));

    emit rig.relay->guestMessage(7, QJsonObject{{"t", "chat"}, {"text", "hello"}});
    QCOMPARE(rig.service->chatHistory().last().sender, QStringLiteral("Park"));
    QCOMPARE(rig.service->chatHistory().last().text, QStringLiteral("hello"));

    emit rig.relay->guestLeft(7);
    QVERIFY(!rig.service->admittedGuests().contains(-7));
    QCOMPARE(rig.service->session(rig.key)->guestId(), 0);
}

void CallServiceTest::droppedGuests_data()
{
    QTest::addColumn<bool>("relayGuest");
    QTest::newRow("guest 5 of the guest server") << false;
    QTest::newRow("guest -5 of the relay") << true;
}

// A session's dropGuest takes the guest out of the table first, then ends
// it where it is connected.
void CallServiceTest::droppedGuests()
{
    QFETCH(bool, relayGuest);
    Rig rig;
    if (relayGuest) {
        rig.change([](Settings::Call& s) {
            s.relay = true;
            s.relayKey = QStringLiteral("key");
        });
    }
    const QUuid key = rig.addCall(QStringLiteral("abcd1234"));
    QVERIFY(rig.service->start());
    int id = 0;
    std::unique_ptr<Guest> socket;
    if (relayGuest) {
        RelayGuest guest;
        guest.id = 5;
        guest.room = call::relayRoomId(QStringLiteral("key"), QStringLiteral("abcd1234"));
        emit rig.relay->guestJoined(guest);
        id = -5;
    } else {
        socket = rig.admitted(QStringLiteral("abcd1234"));
        QVERIFY(socket);
        id = rig.service->admittedGuests().key(key);
        QVERIFY(id > 0);
    }
    QCOMPARE(rig.service->admittedGuests().value(id), key);
    bool inTableAtClose = true;
    if (relayGuest) {
        emit rig.service->session(key)->dropGuest(id, QJsonObject{{"t", "ended"}});
        QVERIFY(!rig.service->admittedGuests().contains(id));
        QCOMPARE(rig.relay->kicked.size(), 1);
        QCOMPARE(rig.relay->kicked.last().first, 5);
        QCOMPARE(rig.relay->kicked.last().second.value("t").toString(), QStringLiteral("ended"));
    } else {
        QObject::connect(&rig.service->guestServer(), &call::CallServer::guestDisconnected, rig.service.get(),
                         [&](int gone) {
                             if (gone == id)
                                 inTableAtClose = rig.service->admittedGuests().contains(id);
                         });
        emit rig.service->session(key)->dropGuest(id, QJsonObject{{"t", "ended"}});
        QVERIFY(!inTableAtClose);
        QTRY_VERIFY(socket->gone);
        QCOMPARE(socket->last().value("t").toString(), QStringLiteral("ended"));
        QVERIFY(rig.relay->kicked.isEmpty());
    }
}

// Offline and back Online within the grace time never counts as a failure;
// staying Offline does when the grace timer fires.
void CallServiceTest::relayGrace()
{
    RelayRig rig;
    QVERIFY(rig.service->start());
    QVERIFY(rig.service->relayRunning());
    QTimer& grace = rig.service->relayGraceTimer();
    QCOMPARE(grace.interval(), 3000);
    QVERIFY(grace.isSingleShot());

    rig.updates = 0;
    rig.relay->become(RelayClient::Offline);
    QVERIFY(grace.isActive());
    QVERIFY(!rig.service->relayUnusable());
    rig.relay->become(RelayClient::Online);
    QVERIFY(!grace.isActive());
    QVERIFY(!rig.service->relayUnusable());
    QCOMPARE(rig.updates, 2); // one transport update per state change
    // A late firing finds the relay Online.
    rig.fireGrace();
    QVERIFY(!rig.service->relayUnusable());

    rig.relay->become(RelayClient::Offline);
    QVERIFY(grace.isActive());
    rig.relay->become(RelayClient::Connecting); // a retry keeps the timer
    QVERIFY(grace.isActive());
    rig.updates = 0;
    grace.stop();
    rig.fireGrace();
    QVERIFY(rig.service->relayUnusable());
    QCOMPARE(rig.updates, 1);
    // Offline again while failed: no new grace.
    rig.relay->become(RelayClient::Offline);
    QVERIFY(!grace.isActive());
    rig.relay->become(RelayClient::Online);
    QVERIFY(!rig.service->relayUnusable());
}

void CallServiceTest::relayRefusedAndInactive()
{
    RelayRig rig;
    QVERIFY(rig.service->start());
    rig.relay->become(RelayClient::Refused);
    QVERIFY(rig.service->relayUnusable());
    QVERIFY(!rig.service->relayGraceTimer().isActive());
    rig.relay->become(RelayClient::Online);
    QVERIFY(!rig.service->relayUnusable());

    // Without the relay: its state changes and the directory's changes do
    // nothing.
    rig.change([](Settings::Call& s) { s.relay = false; });
    QVERIFY(!rig.service->relayRunning());
    const int starts = rig.relay->starts;
    rig.updates = 0;
    rig.relay->become(RelayClient::Offline);
    QVERIFY(!rig.service->relayGraceTimer().isActive());
    rig.relay->become(RelayClient::Refused);
    QVERIFY(!rig.service->relayUnusable());
    rig.fireGrace();
    QVERIFY(!rig.service->relayUnusable());
    emit rig.service->deviceDirectory()->changed();
    QCOMPARE(rig.updates, 0);
    QCOMPARE(rig.relay->starts, starts);
}

void CallServiceTest::statisticsLines_data()
{
    QTest::addColumn<QByteArray>("stamp");
    QTest::addColumn<bool>("debugFirst");
    QTest::addColumn<int>("lines"); // per firing, of the two calls

    QTest::newRow("neither") << QByteArray() << false << 0;
    QTest::newRow("debug logging of one") << QByteArray() << true << 1;
    QTest::newRow("TOLV_CALL_STAMP=1") << QByteArray("1") << false << 2;
    QTest::newRow("TOLV_CALL_STAMP=2") << QByteArray("2") << false << 0;
}

void CallServiceTest::statisticsLines()
{
    QFETCH(QByteArray, stamp);
    QFETCH(bool, debugFirst);
    QFETCH(int, lines);
    if (!stamp.isNull())
        qputenv("TOLV_CALL_STAMP", stamp);
    Rig rig;
    qunsetenv("TOLV_CALL_STAMP");
    const QUuid first = rig.addCall(QStringLiteral("abcd1234"));
    rig.addCall(QStringLiteral("efgh5678"));
    if (debugFirst)
        rig.editInput(first, [](InputItem& item) { item.call.debugLogging = true; });
    QVERIFY(rig.service->start());
    QTimer& timer = rig.service->statisticsTimer();
    QCOMPARE(timer.interval(), 5000);
    QVERIFY(timer.isActive());
    QVERIFY(!timer.isSingleShot());

    StatisticsCatcher catcher;
    QMetaObject::invokeMethod(&timer, "timeout");
    QCOMPARE(catcher.lines.size(), lines);
    QMetaObject::invokeMethod(&timer, "timeout");
    QCOMPARE(catcher.lines.size(), 2 * lines);
    if (lines > 0) {
        QStringList sorted = catcher.lines;
        sorted.sort();
        QVERIFY2(sorted.first().startsWith(QStringLiteral("Call 1 Waiting: ")), qPrintable(sorted.first()));
        if (lines == 2)
            QVERIFY2(sorted.last().startsWith(QStringLiteral("Call 2 Waiting: ")), qPrintable(sorted.last()));
        QVERIFY2(catcher.lines.first().contains(
                     QStringLiteral("| page 0.0 fps | guest audio 0 frames | latency guest->here -1 ms |")),
                 qPrintable(catcher.lines.first()));
        QVERIFY2(catcher.lines.first().endsWith(QStringLiteral("| replaced: page 0, return 0 | guest pictures: received 0, decoded 0, "
                                                                   "dropped 0, lost 0, packet loss 0, freezes 0 (0 ms) "
                                                                   "| not shown 0 of 0")),
                 qPrintable(catcher.lines.first()));
    }
}

// Every wrong password gets its own answer 800 ms after its own attempt,
// also when the guest tried again meanwhile.
void CallServiceTest::eachWrongPasswordAnswered()
{
    Rig rig;
    rig.addCall(QStringLiteral("abcd1234"));
    QVERIFY(rig.service->start());
    Guest guest(rig.port());
    QTRY_VERIFY(guest.connected);
    guest.join(QStringLiteral("wrong111"));
    QTRY_COMPARE(rig.service->pendingRefusals(), 1);
    rig.advance(300);
    guest.join(QStringLiteral("wrong222"));
    QTRY_COMPARE(rig.service->pendingRefusals(), 2);
    // The first answer at 800 ms, the second still waiting for its own time.
    rig.advance(CallService::kRefusalDelayMs - 300 - 1);
    QCOMPARE(rig.service->pendingRefusals(), 2);
    rig.advance(1);
    QCOMPARE(rig.service->pendingRefusals(), 1);
    QVERIFY(rig.service->refusalTimer().isActive());
    QTRY_COMPARE(guest.received.size(), 1);
    rig.advance(300 - 1);
    QCOMPARE(rig.service->pendingRefusals(), 1);
    rig.advance(1);
    QCOMPARE(rig.service->pendingRefusals(), 0);
    QVERIFY(!rig.service->refusalTimer().isActive());
    QTRY_COMPARE(guest.received.size(), 2);
    for (const QJsonObject& message : guest.received)
        QCOMPARE(message.value("code").toString(), QStringLiteral("password"));
    QVERIFY(!guest.gone);
}

QTEST_GUILESS_MAIN(CallServiceTest)
#include "tst_callservice.moc"
