// The relay client against a relay stand-in on loopback: hello, retries,
// pings, refusal, guests across reconnections, kicks, rooms and join codes.
#include "call/relayclient.h"
#include "call/tests/fakerelay.h"

#include <QFile>
#include <QJsonDocument>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

using tolv::call::RelayClient;
using tolv::call::RelayCertificateTrust;
using tolv::call::RelayGuest;

namespace {

// Makes pingStep callable from the tests, so the ping check can be run tick by tick instead of
// waiting for real time to pass. The inherited constructors keep it usable wherever a plain client
// is.
class TestClient : public RelayClient {
public:
    using RelayClient::pingStep;
    using RelayClient::RelayClient;
};

// The boot value stands for one run of the relay. The tests repeat "b1" to act as the same relay
// after a dropped connection and send "b2" to act as a restarted one. The public URL carries the
// path "/x" on purpose, so that a test can see the client keep scheme, host and port and drop the
// rest.
QJsonObject welcome(const QString& boot, bool codes = true)
{
    return QJsonObject{{"t", "welcome"}, {"boot", boot}, {"codes", codes}, {"publicUrl", "https://relay.example:8443/x"}};
}

// The id travels as "g" and is what later msg, left and kick messages refer to. Set resumed when
// the relay is to announce a guest again after a reconnection.
QJsonObject guestMessage(int id, const QString& room, bool resumed = false)
{
    return QJsonObject{{"t", "guest"}, {"g", id}, {"room", room}, {"name", "Ann"}, {"ip", "203.0.113.5"}, {"resumed", resumed}};
}

} // namespace

// Each test builds its own relay and client and lets the event loop run inside the QTRY macros, so
// a message passed to say() has an effect only after such a wait. Qt Test runs all slots on one
// object, so clock_ keeps the seconds added by earlier tests and data rows. Time checks therefore
// measure from the current clock_ and not from a fixed date.
class TestRelayClient : public QObject {
    Q_OBJECT

    QDateTime clock_ = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);

    // A client Online at the relay, with rooms set before the welcome.
    void goOnline(TestClient& client, FakeRelay& relay, const QString& boot = "b1", bool codes = true)
    {
        // Counting from the present number of sockets lets the helper also run on a relay that has
        // already seen connections, as retryDelays does after its failed attempts.
        const int before = int(relay.sockets.size());
        client.start(relay.address(), " key-123 ");
        QTRY_COMPARE(relay.sockets.size(), before + 1);
        // The welcome has to wait for the hello: the socket alone shows that the connection is up,
        // not that the client has spoken. The key was given with blanks around it, and the callers
        // that check the hello expect "key-123" without them.
        QTRY_VERIFY(!relay.received.last().isEmpty());
        relay.say(welcome(boot, codes));
        QTRY_COMPARE(client.state(), RelayClient::Online);
    }
    void setup(TestClient& client)
    {
        // The lambda reads clock_ at each call, so adding seconds to clock_ moves the client's
        // time at once, with no second call here. It doesn't fire timers: a test that moves the
        // clock has to trigger the step that looks at it.
        client.setTimeSource([this] { return clock_; });
    }

private slots:
    void helloAndWelcome()
    {
        FakeRelay relay;
        TestClient client;
        goOnline(client, relay);
        // The hello must be the first message on the connection, so it is taken by position and
        // not searched for by type.
        const QJsonObject hello = relay.received.last().first();
        QCOMPARE(hello.value("t").toString(), QString("hello"));
        QCOMPARE(hello.value("key").toString(), QString("key-123"));
        QVERIFY(hello.contains("app"));
        QVERIFY(hello.contains("version"));
        QCOMPARE(hello.value("proto").toInt(), 1);
        QCOMPARE(client.statusText(), QString("중계 서버에 연결됨"));
        QCOMPARE(client.baseUrl(), QString("https://relay.example:8443"));
    }

    // A relay on loopback with a self-signed certificate is reached over
    // TLS and gets the hello as a plain one does.
    void secureLoopbackRelay()
    {
        // The argument turns on TLS in the relay. The listening check comes first so that a TLS
        // setup that didn't come up fails there and not as a timeout in goOnline.
        FakeRelay relay(true);
        QVERIFY(relay.server_.isListening());
        TestClient client;
        QSignalSpy pinned(&client, &RelayClient::pinsChanged);
        goOnline(client, relay);
        QCOMPARE(relay.received.last().first().value("key").toString(), QString("key-123"));
        // Loopback is accepted without remembering the certificate. An entry here, or a
        // pinsChanged signal, would mean that loopback had gone through the path meant for private
        // addresses.
        QVERIFY(client.pins().isEmpty());
        QCOMPARE(pinned.count(), 0);
    }

    // Certificates that fail verification: loopback always, private-use
    // IPv4 only the one remembered first, every other host never.
    void certificateTrust_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("fingerprint");
        QTest::addColumn<int>("expected");
        const QByteArray known(64, 'a');
        const QByteArray other(64, 'b');
        QTest::newRow("loopback") << "wss://127.0.0.1:8443/host" << other << int(RelayCertificateTrust::Trusted);
        QTest::newRow("LAN first seen") << "wss://192.168.1.20:8443/host" << other << int(RelayCertificateTrust::Pinned);
        QTest::newRow("LAN remembered") << "wss://10.0.0.5/host" << known << int(RelayCertificateTrust::Trusted);
        QTest::newRow("LAN changed") << "wss://10.0.0.5/host" << other << int(RelayCertificateTrust::Changed);
        QTest::newRow("LAN other port") << "wss://10.0.0.5:9443/host" << other << int(RelayCertificateTrust::Pinned);
        // An empty fingerprint is refused even on a private address with no pin; otherwise an
        // empty value would be remembered as the relay's certificate.
        QTest::newRow("LAN no certificate") << "wss://172.16.0.9/host" << QByteArray() << int(RelayCertificateTrust::Refused);
        // This row and the next two offer the known fingerprint, which shows that the refusal
        // comes from the kind of host and not from a mismatch.
        QTest::newRow("public address") << "wss://203.0.113.5/host" << known << int(RelayCertificateTrust::Refused);
        QTest::newRow("host name") << "wss://relay.example/host" << known << int(RelayCertificateTrust::Refused);
        QTest::newRow("outside 172.16/12") << "wss://172.32.0.1/host" << known << int(RelayCertificateTrust::Refused);
    }
    void certificateTrust()
    {
        QFETCH(QString, url);
        QFETCH(QByteArray, fingerprint);
        QFETCH(int, expected);
        const QHash<QString, QByteArray> pins{{"wss://10.0.0.5/host", QByteArray(64, 'a')}};
        QCOMPARE(int(tolv::call::relayCertificateTrust(QUrl(url), fingerprint, pins)), expected);
    }

    // The stored form keeps well-formed entries and skips the rest.
    void pinsStoredForm()
    {
        const QByteArray fingerprint = QByteArray(64, 'c');
        const QHash<QString, QByteArray> pins{{"wss://10.0.0.5/host", fingerprint},
                                              {"wss://192.168.0.2:8443/host", QByteArray(64, 'd')}};
        const QStringList list = tolv::call::relayPinsToList(pins);
        // An entry is the fingerprint, one blank, then the URL. QHash has no fixed iteration
        // order, so expecting a certain first entry requires the list to be put in a stable order.
        QCOMPARE(list.first(), QString(QString::fromLatin1(fingerprint) + " wss://10.0.0.5/host"));
        QCOMPARE(tolv::call::relayPinsFromList(list), pins);
        // In order: an empty entry, a fingerprint that is too short, one of the right length with
        // characters that aren't hex, one without a URL, and a good one in capitals. Only the last
        // is read, and its fingerprint comes back in lower case, so that it compares equal to the
        // lower-case form used elsewhere.
        const QStringList broken{"", "abc wss://10.0.0.6/host", QString(64, 'z') + " wss://10.0.0.7/host",
                                 QString(64, 'e'), QString(64, 'E') + " wss://10.0.0.8/host"};
        const QHash<QString, QByteArray> read = tolv::call::relayPinsFromList(broken);
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.value("wss://10.0.0.8/host"), QByteArray(64, 'e'));
    }

    // Blanks count as no address. The result is there as soon as start() returns, without a turn
    // of the event loop, and it arrives with a single stateChanged.
    void blankAddressIsNoAttempt()
    {
        FakeRelay relay;
        TestClient client;
        QSignalSpy changed(&client, &RelayClient::stateChanged);
        client.start("  ", "k");
        QCOMPARE(client.state(), RelayClient::Offline);
        QCOMPARE(client.detail(), QString("중계 서버 주소가 올바르지 않습니다"));
        QCOMPARE(client.statusText(), QString("중계 서버에 연결할 수 없음: 중계 서버 주소가 올바르지 않습니다 · 다시 시도하는 중"));
        // -1 means that no retry is scheduled. Offline by itself therefore doesn't tell that
        // another attempt will come; the delay has to be asked for.
        QCOMPARE(client.retryDelayMs(), -1);
        QCOMPARE(changed.count(), 1);
    }

    // Delays double from the base up to the cap; a welcome starts them over.
    void retryDelays()
    {
        FakeRelay relay;
        relay.closeAtOnce = true;
        TestClient client;
        // Base 1 ms and cap 30 ms keep seven failures quick: 1, 2, 4, 8, 16, then 32 cut to 30,
        // and 30 again.
        client.setTimings(1, 30, 25000, 3000);
        QList<int> delays;
        QStringList connecting;
        // The delay is read inside the signal because a 1 ms retry could start before a polling
        // check saw Offline. This also requires the client to set the delay before it emits
        // stateChanged.
        connect(&client, &RelayClient::stateChanged, this, [&] {
            // The relay goes on closing connections until the client is stopped, so without the
            // limit the list could grow past seven before the wait below looks at it.
            if (client.state() == RelayClient::Offline && delays.size() < 7)
                delays.append(client.retryDelayMs());
            if (client.state() == RelayClient::Connecting)
                connecting.append(client.statusText());
        });
        client.start(relay.address(), "k");
        QTRY_COMPARE(delays.size(), 7);
        QCOMPARE(delays, (QList<int>{1, 2, 4, 8, 16, 30, 30}));
        QCOMPARE(connecting.first(), QString("중계 서버에 연결하는 중"));
        // The first attempt has the plain text; from the second on, an addition in parentheses
        // follows it.
        QVERIFY(connecting.at(1).startsWith("중계 서버에 연결하는 중 ("));
        // Ends the recording, so that the second half, which connects again with the same client,
        // adds nothing to the two lists.
        client.disconnect(this);
        client.stop();
        QCOMPARE(client.retryDelayMs(), -1);

        relay.closeAtOnce = false;
        // A base of one second leaves Offline in place long enough for the polling wait to see it;
        // with 1 ms the client might already be connecting again. The first drop after the welcome
        // must then give 1000, the base itself, and not a doubled value.
        client.setTimings(1000, 30000, 25000, 3000);
        goOnline(client, relay);
        relay.last()->close();
        QTRY_COMPARE(client.state(), RelayClient::Offline);
        QCOMPARE(client.retryDelayMs(), 1000);
        client.stop();
        QCOMPARE(client.retryDelayMs(), -1);
    }

    void pingDeathAtThirdTick()
    {
        FakeRelay relay;
        TestClient client;
        goOnline(client, relay);
        // The three steps follow each other without a turn of the event loop, so no answer can be
        // read in between. Two unanswered steps leave the client Online, and the third gives the
        // connection up.
        client.pingStep();
        client.pingStep();
        QCOMPARE(client.state(), RelayClient::Online);
        client.pingStep();
        QTRY_COMPARE(client.state(), RelayClient::Offline);
        // A connection given up this way is retried like any other loss, unlike a stop or a
        // refusal, which leave the delay at -1.
        QVERIFY(client.retryDelayMs() > 0);
    }

    void authRefusalIsFinal()
    {
        FakeRelay relay;
        TestClient client;
        // Connects by hand because goOnline would send a welcome, while here the relay's first
        // answer has to be the refusal.
        client.start(relay.address(), "wrong");
        QTRY_COMPARE(relay.sockets.size(), 1);
        relay.say(QJsonObject{{"t", "error"}, {"code", "auth"}});
        QTRY_COMPARE(client.state(), RelayClient::Refused);
        QCOMPARE(client.statusText(), QString("중계 서버가 연결을 거부함: 운영자 키가 맞지 않습니다"));
        // Losing the socket normally leads to Offline and a retry. After a refusal it must do
        // neither, since the same key would be turned down again.
        relay.last()->close();
        QTRY_VERIFY(relay.closeCodes.contains(0));
        // closeCodes shows that the relay's side has seen the close, not that the client has
        // handled its own. The extra passes give a wrong change to Offline the chance to happen
        // before the state is checked.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(client.state(), RelayClient::Refused);
        QCOMPARE(client.retryDelayMs(), -1);
    }

    void guestsAcrossReconnect()
    {
        FakeRelay relay;
        TestClient client;
        QSignalSpy joined(&client, &RelayClient::guestJoined);
        QSignalSpy left(&client, &RelayClient::guestLeft);
        // The room has to be set before the guests arrive: a guest for a room the client doesn't
        // hold is kicked and not reported.
        client.setRooms({{"room1", "pw"}});
        // Through a real reconnection: the retry runs after 1 ms.
        client.setTimings(1, 30, 5000, 50);
        goOnline(client, relay);
        relay.say(guestMessage(1, "room1"));
        relay.say(guestMessage(2, "room1"));
        QTRY_COMPARE(joined.count(), 2);
        QCOMPARE(joined.at(0).at(0).value<RelayGuest>().ip, QString("203.0.113.5"));
        relay.last()->close();
        QTRY_COMPARE(relay.sockets.size(), 2);
        QTRY_VERIFY(!relay.received.last().isEmpty());
        // The same boot value means the same relay run, so the guests from before the drop may
        // still be there and are held until the relay confirms them.
        relay.say(welcome("b1"));
        // Only guest 1 is announced again. It is reported through guestJoined a second time,
        // marked as resumed, while guest 2 stays unconfirmed and is reported as left after a short
        // wait.
        relay.say(guestMessage(1, "room1", true));
        QTRY_COMPARE(joined.count(), 3);
        QVERIFY(joined.at(2).at(0).value<RelayGuest>().resumed);
        QTRY_COMPARE(left.count(), 1);
        QCOMPARE(left.at(0).at(0).toInt(), 2);
        QCOMPARE(client.guestAddress(1), QString("203.0.113.5"));

        // No reconnection at all: every guest leaves after the offline grace.
        client.setTimings(100000, 100000, 1, 50);
        // The retry is now 100 seconds away, so no new connection can confirm guest 1 before it is
        // given up.
        relay.last()->close();
        QTRY_COMPARE(left.count(), 2);
        QCOMPARE(left.at(1).at(0).toInt(), 1);
    }

    void newBootDropsHeldState()
    {
        FakeRelay relay;
        TestClient client;
        setup(client);
        // Retries stay quick, while the two 100000 ms values keep waiting times from expiring
        // during the test. What disappears below is then due to a kick or to the new boot value.
        client.setTimings(1, 30, 100000, 100000);
        QSignalSpy left(&client, &RelayClient::guestLeft);
        QSignalSpy codes(&client, &RelayClient::codesChanged);
        client.setCodeRooms({{"room1", "call"}});
        client.setRooms({{"room1", "pw"}});
        goOnline(client, relay);
        relay.say(guestMessage(1, "room1"));
        relay.say(guestMessage(2, "room1"));
        relay.say(QJsonObject{{"t", "code"}, {"room", "room1"}, {"code", "abc"}, {"ttlS", 600}});
        // Messages on one connection arrive in order, so once the code is there, guests 1 and 2
        // have been handled too and can be kicked. The code is stored in capitals.
        QTRY_COMPARE(client.code("room1").code, QString("ABC"));
        client.kick(2, QJsonObject{{"t", "bye"}});
        relay.last()->close();
        // The retry runs after 1 ms, so the client may be connecting again.
        QTRY_VERIFY(client.state() != RelayClient::Online);
        // With no connection online, the kick can't be sent and is held for the next welcome.
        client.kick(1, {});
        QTRY_COMPARE(relay.sockets.size(), 2);
        QTRY_VERIFY(!relay.received.last().isEmpty());
        // The same relay run: the held kick goes out after the welcome.
        relay.say(welcome("b1"));
        // The kick of guest 2 went out on the earlier connection and isn't counted, since of()
        // looks at the messages of the latest one. The single kick is the held one for guest 1;
        // its empty message object leaves "m" out altogether.
        QTRY_COMPARE(relay.of("kick").size(), 1);
        QCOMPARE(relay.of("kick").first().value("g").toInt(), 1);
        QVERIFY(!relay.of("kick").first().contains("m"));
        QCOMPARE(client.code("room1").code, QString("ABC"));

        // A kicked id is ignored on this relay run.
        relay.say(guestMessage(2, "room1"));
        // Guest 3 serves as a marker: it is sent after guest 2, so once its address is known, the
        // message for guest 2 has been processed and its missing address means that it was
        // ignored.
        relay.say(guestMessage(3, "room1"));
        QTRY_COMPARE(client.guestAddress(3), QString("203.0.113.5"));
        QCOMPARE(client.guestAddress(2), QString());

        // A restarted relay: unconfirmed guests, held kicks and codes go.
        relay.last()->close();
        // The retry runs after 1 ms, so the client may be connecting again.
        QTRY_VERIFY(client.state() != RelayClient::Online);
        // This kick is held as the earlier one was, but the next welcome has another boot value.
        // Guest ids count within one relay run only, so sending it then could hit a different
        // guest with the same id.
        client.kick(3, {});
        QTRY_COMPARE(relay.sockets.size(), 3);
        QTRY_VERIFY(!relay.received.last().isEmpty());
        // Drops the signals counted so far, so that the wait below sees the change made by the new
        // welcome.
        codes.clear();
        relay.say(welcome("b2"));
        QTRY_COMPARE(client.state(), RelayClient::Online);
        QTRY_VERIFY(codes.count() >= 1);
        QCOMPARE(client.code("room1").code, QString());
        QCOMPARE(relay.of("kick").size(), 0);
        // The once kicked id is accepted again.
        relay.say(guestMessage(2, "room1"));
        QTRY_COMPARE(client.guestAddress(2), QString("203.0.113.5"));
    }

    void guestMessagesAndUnwantedRooms()
    {
        FakeRelay relay;
        TestClient client;
        QSignalSpy joined(&client, &RelayClient::guestJoined);
        QSignalSpy messages(&client, &RelayClient::guestMessage);
        QSignalSpy left(&client, &RelayClient::guestLeft);
        client.setRooms({{"room1", "pw"}});
        goOnline(client, relay);
        // Ids of zero and below are ignored without an answer, while guest 9, whose id is valid
        // but whose room isn't set, is kicked with "ended". The later count of exactly one kick
        // tells the two cases apart.
        relay.say(guestMessage(0, "room1"));
        relay.say(guestMessage(-3, "room1"));
        relay.say(guestMessage(9, "other"));
        // Neither text that isn't JSON nor JSON that isn't an object may end the connection. Guest
        // 5, sent last, proves that messages are still read afterwards.
        relay.last()->sendTextMessage("not json");
        relay.last()->sendTextMessage("[1,2]");
        relay.say(guestMessage(5, "room1"));
        QTRY_COMPARE(joined.count(), 1);
        QTRY_COMPARE(relay.of("kick").size(), 1);
        QCOMPARE(relay.of("kick").first(),
                 (QJsonObject{{"t", "kick"}, {"g", 9}, {"m", QJsonObject{{"t", "ended"}}}}));
        // A payload that isn't an object still reaches the listener, as an empty object. The next
        // message is from guest 6, who never joined, and is dropped, so two of the three arrive.
        relay.say(QJsonObject{{"t", "msg"}, {"g", 5}, {"m", 7}});
        relay.say(QJsonObject{{"t", "msg"}, {"g", 6}, {"m", QJsonObject{{"a", 1}}}});
        relay.say(QJsonObject{{"t", "msg"}, {"g", 5}, {"m", QJsonObject{{"a", 1}}}});
        QTRY_COMPARE(messages.count(), 2);
        QCOMPARE(messages.at(0).at(1).toJsonObject(), QJsonObject());
        QCOMPARE(messages.at(1).at(1).toJsonObject(), (QJsonObject{{"a", 1}}));
        client.send(5, QJsonObject{{"x", true}});
        // Guest 6 isn't known, so nothing goes out for it and the relay sees one send.
        client.send(6, QJsonObject{{"x", true}});
        QTRY_COMPARE(relay.of("send").size(), 1);
        QCOMPARE(relay.of("send").first(), (QJsonObject{{"t", "send"}, {"g", 5}, {"m", QJsonObject{{"x", true}}}}));
        client.kick(6, {}); // unknown: nothing sent
        // A left message for an unknown guest raises no signal; the one signal counted is for
        // guest 5.
        relay.say(QJsonObject{{"t", "left"}, {"g", 6}});
        relay.say(QJsonObject{{"t", "left"}, {"g", 5}});
        QTRY_COMPARE(left.count(), 1);
        QCOMPARE(relay.of("kick").size(), 1);
    }

    // Renewal follows the relay's hint plus two seconds, but comes no sooner than 30 s: a hint of
    // 300 gives 302, and a hint of 5 gives 30 rather than 7. Without a hint it is derived from the
    // lifetime, 32 s for 600 and 3602 s for 7200. Expiry is kept apart from renewal, so with a
    // lifetime of 20 the code expires 10 s before the next request.
    void codeRenewal_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<int>("renewS");
        QTest::addColumn<int>("expireS");
        QTest::newRow("ttl 600") << QJsonObject{{"ttlS", 600}} << 32 << 600;
        QTest::newRow("ttl 7200") << QJsonObject{{"ttlS", 7200}} << 3602 << 7200;
        QTest::newRow("ttl 20, hint 5") << QJsonObject{{"ttlS", 20}, {"renewInS", 5}} << 30 << 20;
        QTest::newRow("ttl 86400, hint 300") << QJsonObject{{"ttlS", 86400}, {"renewInS", 300}} << 302 << 86400;
        // A negative lifetime counts as zero: the code expires at once, yet the next request still
        // waits 30 s, so such a reply can't set off a stream of requests.
        QTest::newRow("negative ttl") << QJsonObject{{"ttlS", -5}} << 30 << 0;
    }
    void codeRenewal()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(int, renewS);
        QFETCH(int, expireS);
        FakeRelay relay;
        TestClient client;
        setup(client);
        QSignalSpy codes(&client, &RelayClient::codesChanged);
        // Both rooms want a code but only room1 is open, so one request is expected. A code is
        // asked for only where the two lists meet.
        client.setCodeRooms({{"room1", "call"}, {"room2", "call"}});
        client.setRooms({{"room1", "Studio1234"}});
        goOnline(client, relay);
        QTRY_COMPARE(relay.of("code").size(), 1);
        QCOMPARE(relay.of("open").first(), (QJsonObject{{"t", "open"}, {"room", "room1"}, {"password", "Studio1234"}}));
        QCOMPARE(relay.of("code").first(),
                 (QJsonObject{{"t", "code"}, {"room", "room1"}, {"password", "Studio1234"}, {"kind", "call"}}));
        QVERIFY(client.code("room1").pending);
        // A pending request has no renewal time, so there is nothing for the timer to wait for and
        // it reads -1.
        QCOMPARE(client.codeTimerMs(), -1);
        reply.insert("t", "code");
        reply.insert("room", "room1");
        // The blanks and small letters check that the code is trimmed and put in capitals before
        // it is stored.
        reply.insert("code", " ab12c ");
        reply.insert("kind", "call");
        relay.say(reply);
        QTRY_COMPARE(codes.count(), 1);
        const auto record = client.code("room1");
        QCOMPARE(record.code, QString("AB12C"));
        QCOMPARE(record.kind, QString("call"));
        QVERIFY(!record.pending);
        QCOMPARE(clock_.secsTo(record.renewAt), qint64(renewS));
        QCOMPARE(clock_.secsTo(record.expiresAt), qint64(expireS));
        QCOMPARE(client.codeTimerMs(), renewS * 1000);
        // A code for a room that wants none changes nothing.
        relay.say(QJsonObject{{"t", "code"}, {"room", "room9"}, {"code", "x"}, {"ttlS", 60}});
        QCOMPARE(codes.count(), 1);
        // At the renewal time the code step asks again (the timer runs it).
        clock_ = clock_.addSecs(renewS - 1);
        // Setting the same code rooms again changes nothing but runs the code step. One second
        // before the renewal time it must send no request; at the exact second it must.
        client.setCodeRooms({{"room1", "call"}, {"room2", "call"}});
        QVERIFY(!client.code("room1").pending);
        clock_ = clock_.addSecs(1);
        client.setCodeRooms({{"room1", "call"}, {"room2", "call"}});
        QTRY_COMPARE(relay.of("code").size(), 2);
        // A renewal that comes due by itself is an ordinary request. The "renew" flag belongs to
        // renewCode, as codeErrorsAndConflicts shows.
        QVERIFY(!relay.of("code").last().contains("renew"));
        QVERIFY(client.code("room1").pending);
    }

    void codeErrorsAndConflicts()
    {
        FakeRelay relay;
        TestClient client;
        setup(client);
        QSignalSpy codes(&client, &RelayClient::codesChanged);
        QSignalSpy changed(&client, &RelayClient::stateChanged);
        client.setCodeRooms({{"room1", "call"}});
        client.setRooms({{"room1", "pw"}, {"room2", "pw2"}});
        goOnline(client, relay);
        // The hint of 300 sets the renewal to 302 s, so the 60 s seen after the error can only
        // come from the error handling.
        relay.say(QJsonObject{{"t", "code"}, {"room", "room1"}, {"code", "abc"}, {"ttlS", 600}, {"renewInS", 300}});
        QTRY_COMPARE(codes.count(), 1);
        // "full" while the code is still valid keeps it; retry in 60 s.
        QVERIFY(client.renewCode("room1"));
        QVERIFY(!client.renewCode("room2")); // open, but no code room
        QTRY_COMPARE(relay.of("code").size(), 2);
        QCOMPARE(relay.of("code").last().value("renew").toBool(), true);
        relay.say(QJsonObject{{"t", "error"}, {"code", "code"}, {"room", "room1"}, {"reason", "full"}});
        QTRY_COMPARE(codes.count(), 2);
        QCOMPARE(client.code("room1").code, QString("ABC"));
        QCOMPARE(client.code("room1").reason, QString("full"));
        QCOMPARE(clock_.secsTo(client.code("room1").renewAt), qint64(60));
        QCOMPARE(client.codeTimerMs(), 60000);
        // "full" after the expiry clears the code; no reason reads "code".
        clock_ = clock_.addSecs(700);
        relay.say(QJsonObject{{"t", "error"}, {"code", "code"}, {"room", "room1"}, {"reason", "full"}});
        QTRY_COMPARE(codes.count(), 3);
        QCOMPARE(client.code("room1").code, QString());
        relay.say(QJsonObject{{"t", "error"}, {"code", "code"}, {"room", "room1"}});
        QTRY_COMPARE(codes.count(), 4);
        QCOMPARE(client.code("room1").reason, QString("code"));

        // Room conflicts set the detail and keep the state.
        changed.clear();
        relay.say(QJsonObject{{"t", "error"}, {"code", "room-owned"}, {"room", "room2"}});
        // stateChanged is also emitted when only the detail changes, so a listener must not take
        // it as proof of a new state.
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(client.state(), RelayClient::Online);
        QCOMPARE(client.detail(), QString("이 방 이름을 다른 계정이 쓰고 있습니다: 비밀번호나 링크를 새로 만드세요"));
        relay.say(QJsonObject{{"t", "error"}, {"code", "room-taken"}, {"room", "room2"}});
        QTRY_VERIFY(client.detail().endsWith("이(가) 같은 비밀번호의 통화를 열었습니다"));
        // An unknown error only logs, its message cut to 200 characters.
        QTest::ignoreMessage(QtWarningMsg, qPrintable("Call relay: odd " + QString(200, 'x')));
        relay.say(QJsonObject{{"t", "error"}, {"code", "odd"}, {"message", QString(500, 'x')}});
        QTRY_VERIFY(QTest::currentTestFailed() || client.state() == RelayClient::Online);

        // A changed password reopens the room without closing it; the
        // conflicting room is opened again with the change.
        const int opens = relay.of("open").size();
        // Two opens are expected: room1 because its password changed, and room2, whose password is
        // the same, because the relay had turned it down.
        client.setRooms({{"room1", "pw-new"}, {"room2", "pw2"}});
        QTRY_COMPARE(relay.of("open").size(), opens + 2);
        QCOMPARE(relay.of("close").size(), 0);
        // A changed kind requests a new code at once and keeps the old one.
        relay.say(QJsonObject{{"t", "code"}, {"room", "room1"}, {"code", "def"}, {"kind", "call"}, {"ttlS", 600}});
        QTRY_COMPARE(client.code("room1").code, QString("DEF"));
        // Counted only after "DEF" has arrived, so that requests made before it don't mix with the
        // one caused by the new kind.
        const int requests = relay.of("code").size();
        client.setCodeRooms({{"room1", "camera"}});
        QTRY_COMPARE(relay.of("code").size(), requests + 1);
        QCOMPARE(relay.of("code").last().value("kind").toString(), QString("camera"));
        QCOMPARE(client.code("room1").code, QString("DEF"));
        // Dropping the room removes its code and closes it.
        codes.clear();
        client.setRooms({{"room2", "pw2"}});
        // Checked without a wait: the code is removed and the signal emitted inside setRooms. The
        // close message has to travel to the relay and is waited for.
        QCOMPARE(codes.count(), 1);
        QCOMPARE(client.code("room1").code, QString());
        QTRY_COMPARE(relay.of("close").size(), 1);
        QCOMPARE(relay.of("close").first().value("room").toString(), QString("room1"));
        client.stop();
        QVERIFY(!client.renewCode("room2"));
    }

    void earliestRenewalWins()
    {
        FakeRelay relay;
        TestClient client;
        setup(client);
        client.setCodeRooms({{"a", "call"}, {"b", "call"}, {"c", "call"}});
        client.setRooms({{"a", "1"}, {"b", "2"}, {"c", "3"}});
        goOnline(client, relay);
        QTRY_COMPARE(relay.of("code").size(), 3);
        // With the two seconds added, "a" is due after 100 s and "b" after 50 s. The timer has to
        // follow the earlier one, although "a" was answered first.
        relay.say(QJsonObject{{"t", "code"}, {"room", "a"}, {"code", "x"}, {"ttlS", 1000}, {"renewInS", 98}});
        relay.say(QJsonObject{{"t", "code"}, {"room", "b"}, {"code", "y"}, {"ttlS", 1000}, {"renewInS", 48}});
        QTRY_COMPARE(client.code("b").code, QString("Y"));
        QCOMPARE(client.codeTimerMs(), 50000); // "c" is pending and does not count
    }

    void stopSendsCloses()
    {
        FakeRelay relay;
        TestClient client;
        client.setRooms({{"room1", "a"}, {"room2", "b"}});
        goOnline(client, relay);
        QTRY_COMPARE(relay.of("open").size(), 2);
        client.stop();
        QCOMPARE(client.state(), RelayClient::Off);
        // 1000 is the WebSocket code for a normal closure. The default of -1 keeps the wait going
        // until the first connection's close has been recorded.
        QTRY_COMPARE(relay.closeCodes.value(0, -1), 1000);
        // No wait is needed, because the room closes are sent before the socket is closed and so
        // have arrived by the time its close code is there.
        QCOMPARE(relay.of("close").size(), 2);
        // While connecting nothing is sent.
        client.start(relay.address(), "k");
        QTRY_COMPARE(relay.sockets.size(), 2);
        QTRY_VERIFY(!relay.received.last().isEmpty());
        // The relay has the hello but hasn't sent a welcome, so the client is still connecting.
        // Its two rooms are still set, yet neither an open nor a close may go out for them.
        client.stop();
        QTRY_VERIFY(relay.closeCodes.contains(1));
        QCOMPARE(relay.received.last().size(), 1); // the hello only
    }

    void noSignalFromDyingClient()
    {
        FakeRelay relay;
        // Created on the heap so that it can be destroyed while the spies are still there to
        // record what it emits.
        auto* client = new TestClient;
        client->setRooms({{"room1", "a"}});
        goOnline(*client, relay);
        relay.say(guestMessage(1, "room1"));
        QTRY_COMPARE(client->guestAddress(1), QString("203.0.113.5"));
        QSignalSpy changed(client, &RelayClient::stateChanged);
        QSignalSpy left(client, &RelayClient::guestLeft);
        // The client is online with a guest, so its end could give cause for both signals.
        // Emitting them from the destructor would let listeners call back into an object that is
        // already partly gone.
        delete client;
        QCOMPARE(changed.count(), 0);
        QCOMPARE(left.count(), 0);
    }
};

// Runs the tests on a QCoreApplication, which gives sockets and timers their event loop without
// needing a display. The moc include has to follow the class because Q_OBJECT is used in a source
// file and not in a header.
QTEST_GUILESS_MAIN(TestRelayClient)
#include "tst_relayclient.moc"
