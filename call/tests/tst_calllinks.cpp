// Call links and relay addresses: guest and remote links on the local
// network and through the relay, relay base addresses and the host socket,
// room ids, reading relay links back, the self-signed rule, the ICE
// servers without TURN and the candidates a call's host page is given.
#include "call/calllinks.h"
#include "platform/net/thiscomputer.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QTest>

using namespace tolv::call;

class CallLinksTest : public QObject {
    Q_OBJECT

private slots:
    void lanLinks_data();
    void lanLinks();
    void relayBase_data();
    void relayBase();
    void hostSocket_data();
    void hostSocket();
    void roomIds();
    void relayLinks();
    void parseLinks_data();
    void parseLinks();
    void passwordsSurviveTheRoundTrip_data();
    void passwordsSurviveTheRoundTrip();
    void selfSigned_data();
    void selfSigned();
    void withoutTurnServers();
    void heldSignalling_data();
    void heldSignalling();
    void namedCandidates_data();
    void namedCandidates();
    void connectSockets_data();
    void connectSockets();
};

void CallLinksTest::lanLinks_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("expected");
    QTest::newRow("http with a password") << guestLink(QStringLiteral("192.168.1.20"), 8098, false,
                                                       QStringLiteral("abcd1234"))
                                          << QStringLiteral("http://192.168.1.20:8098/?p=abcd1234");
    QTest::newRow("https on 443 has no port")
        << guestLink(QStringLiteral("192.168.1.20"), 443, true, QStringLiteral("abcd1234"))
        << QStringLiteral("https://192.168.1.20/?p=abcd1234");
    QTest::newRow("http on 443 keeps it") << guestLink(QStringLiteral("192.168.1.20"), 443, false,
                                                       QStringLiteral("abcd1234"))
                                          << QStringLiteral("http://192.168.1.20:443/?p=abcd1234");
    QTest::newRow("http on 80 has no port") << guestLink(QStringLiteral("studio.local"), 80, false, QString())
                                            << QStringLiteral("http://studio.local/");
    QTest::newRow("an empty password ends with the slash")
        << guestLink(QStringLiteral("192.168.1.20"), 8098, true, QString())
        << QStringLiteral("https://192.168.1.20:8098/");
    QTest::newRow("remote camera") << remoteLanLink(QStringLiteral("10.0.0.5"), 8098, true, QStringLiteral("cam"),
                                                    QStringLiteral("tok en"))
                                   << QStringLiteral("https://10.0.0.5:8098/cam#p=tok%20en");
    QTest::newRow("remote screen, empty token") << remoteLanLink(QStringLiteral("10.0.0.5"), 80, false,
                                                                 QStringLiteral("screen"), QString())
                                                << QStringLiteral("http://10.0.0.5/screen#p=");
    QTest::newRow("remote without port") << remoteLanLink(QStringLiteral("10.0.0.5"), 0, true, QStringLiteral("cam"),
                                                          QStringLiteral("t"))
                                         << QString();
    QTest::newRow("remote without host") << remoteLanLink(QString(), 8098, true, QStringLiteral("cam"),
                                                          QStringLiteral("t"))
                                         << QString();
}

void CallLinksTest::lanLinks()
{
    QFETCH(QString, link);
    QFETCH(QString, expected);
    QCOMPARE(link, expected);
}

void CallLinksTest::relayBase_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("base");
    QTest::newRow("name, 443 and a path, spaces, no scheme")
        << QStringLiteral("  relay.example.com:443/some/path?x=1  ") << QStringLiteral("https://relay.example.com");
    QTest::newRow("ftp") << QStringLiteral("ftp://relay.example.com") << QString();
    QTest::newRow("http on 80") << QStringLiteral("http://relay.example.com:80/") << QStringLiteral("http://relay.example.com");
    QTest::newRow("https on 8443 with a final slash")
        << QStringLiteral("https://relay.example.com:8443/") << QStringLiteral("https://relay.example.com:8443");
    QTest::newRow("scheme in capitals") << QStringLiteral("HTTPS://Relay.Example.com") << QStringLiteral("https://relay.example.com");
    QTest::newRow("user information dropped") << QStringLiteral("https://me:secret@relay.example.com/#frag")
                                              << QStringLiteral("https://relay.example.com");
    QTest::newRow("IPv6 literal") << QStringLiteral("http://[::1]:9000") << QStringLiteral("http://[::1]:9000");
    QTest::newRow("empty") << QStringLiteral("   ") << QString();
    QTest::newRow("no host") << QStringLiteral("https:///path") << QString();
}

void CallLinksTest::relayBase()
{
    QFETCH(QString, address);
    QFETCH(QString, base);
    QCOMPARE(relayBaseUrl(address), base);
}

void CallLinksTest::hostSocket_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QUrl>("url");
    QTest::newRow("https") << QStringLiteral("relay.example.com/x") << QUrl(QStringLiteral("wss://relay.example.com/host"));
    QTest::newRow("http with a port") << QStringLiteral("http://10.0.0.2:8080")
                                      << QUrl(QStringLiteral("ws://10.0.0.2:8080/host"));
    QTest::newRow("unusable") << QStringLiteral("gopher://x") << QUrl();
}

void CallLinksTest::hostSocket()
{
    QFETCH(QString, address);
    QFETCH(QUrl, url);
    QCOMPARE(relayHostSocketUrl(address), url);
}

// Ten base-32 letters, the HMAC's first 50 bits: the same key and name give
// the same id, another key another one.
void CallLinksTest::roomIds()
{
    const QRegularExpression form(QStringLiteral("^[a-z2-7]{10}$"));
    const QString id = relayRoomId(QStringLiteral("room secret"), QStringLiteral("12345678"));
    QVERIFY2(form.match(id).hasMatch(), qPrintable(id));
    QCOMPARE(relayRoomId(QStringLiteral("room secret"), QStringLiteral("12345678")), id);
    QVERIFY(relayRoomId(QStringLiteral("other secret"), QStringLiteral("12345678")) != id);
    QVERIFY(relayRoomId(QStringLiteral("room secret"), QStringLiteral("87654321")) != id);
    for (int i = 0; i < 50; ++i) {
        const QString other = relayRoomId(QString::number(i), QStringLiteral("비밀번호 %1").arg(i));
        QVERIFY2(form.match(other).hasMatch(), qPrintable(other));
    }

    // The bits themselves, read here one by one.
    const QByteArray mac = QMessageAuthenticationCode::hash("zevo-room:name", "key", QCryptographicHash::Sha256);
    QString expected;
    for (int c = 0; c < 10; ++c) {
        int value = 0;
        for (int b = 0; b < 5; ++b) {
            const int bit = c * 5 + b;
            value = (value << 1) | ((quint8(mac.at(bit / 8)) >> (7 - bit % 8)) & 1);
        }
        expected += QLatin1Char("abcdefghijklmnopqrstuvwxyz234567"[value]);
    }
    QCOMPARE(relayRoomId(QStringLiteral("key"), QStringLiteral("name")), expected);
}

void CallLinksTest::relayLinks()
{
    const QString base = QStringLiteral("https://relay.example.com");
    QCOMPARE(relayGuestLink(base, QStringLiteral("abcdefghij"), QStringLiteral("12345678")),
             QStringLiteral("https://relay.example.com/j/abcdefghij#p=12345678"));
    QCOMPARE(relayGuestLink(base, QStringLiteral("abcdefghij"), QString()),
             QStringLiteral("https://relay.example.com/j/abcdefghij"));
    QCOMPARE(relayGuestLink(QString(), QStringLiteral("abcdefghij"), QStringLiteral("x")), QString());
    QCOMPARE(relayGuestLink(base, QString(), QStringLiteral("x")), QString());
    QCOMPARE(remoteRelayLink(base, QStringLiteral("cam"), QStringLiteral("abcdefghij"), QStringLiteral("a/b~c")),
             QStringLiteral("https://relay.example.com/cam/abcdefghij#p=a%2Fb~c"));
    QCOMPARE(remoteRelayLink(base, QStringLiteral("screen"), QStringLiteral("abcdefghij"), QString()),
             QStringLiteral("https://relay.example.com/screen/abcdefghij#p="));
    QCOMPARE(remoteRelayLink(base, QStringLiteral("cam"), QString(), QStringLiteral("t")), QString());
}

void CallLinksTest::parseLinks_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("room");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("valid");
    QTest::newRow("fragment") << QStringLiteral("https://relay.example.com/j/AbCdEfGhIj#p=12345678")
                              << QStringLiteral("https://relay.example.com") << QStringLiteral("abcdefghij")
                              << QStringLiteral("12345678") << true;
    QTest::newRow("fragment over query") << QStringLiteral(" https://relay.example.com:8443/j/abcdef/?p=query#p=frag ")
                                         << QStringLiteral("https://relay.example.com:8443") << QStringLiteral("abcdef")
                                         << QStringLiteral("frag") << true;
    QTest::newRow("query when the fragment has none")
        << QStringLiteral("http://10.0.0.2/j/abcdef?p=query#x=1") << QStringLiteral("http://10.0.0.2")
        << QStringLiteral("abcdef") << QStringLiteral("query") << true;
    QTest::newRow("no password") << QStringLiteral("https://relay.example.com/j/abcdefghij")
                                 << QStringLiteral("https://relay.example.com") << QStringLiteral("abcdefghij") << QString()
                                 << true;
    QTest::newRow("room of 40") << QStringLiteral("https://r.example/j/") + QString(40, QLatin1Char('a'))
                                << QStringLiteral("https://r.example") << QString(40, QLatin1Char('a')) << QString() << true;
    QTest::newRow("room of 5") << QStringLiteral("https://relay.example.com/j/abcde#p=x") << QString() << QString()
                               << QString() << false;
    QTest::newRow("room of 41") << QStringLiteral("https://r.example/j/") + QString(41, QLatin1Char('a')) << QString()
                                << QString() << QString() << false;
    QTest::newRow("other prefix") << QStringLiteral("https://relay.example.com/k/abcdefghij#p=x") << QString()
                                  << QString() << QString() << false;
    QTest::newRow("a deeper path") << QStringLiteral("https://relay.example.com/x/j/abcdefghij") << QString() << QString()
                                   << QString() << false;
    QTest::newRow("not a link") << QStringLiteral("hello") << QString() << QString() << QString() << false;
}

void CallLinksTest::parseLinks()
{
    QFETCH(QString, link);
    QFETCH(QString, base);
    QFETCH(QString, room);
    QFETCH(QString, password);
    QFETCH(bool, valid);
    const RelayLink read = parseRelayLink(link);
    QCOMPARE(read.base, base);
    QCOMPARE(read.room, room);
    QCOMPARE(read.password, password);
    QCOMPARE(read.valid, valid);
}

void CallLinksTest::passwordsSurviveTheRoundTrip_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("space") << QStringLiteral("two words");
    QTest::newRow("number sign") << QStringLiteral("a#b#p=c");
    QTest::newRow("non-ASCII") << QStringLiteral("비밀번호é");
    QTest::newRow("query characters") << QStringLiteral("a&b=c+d%20e?f/g");
}

void CallLinksTest::passwordsSurviveTheRoundTrip()
{
    QFETCH(QString, password);
    const QString link = relayGuestLink(QStringLiteral("https://relay.example.com"), QStringLiteral("abcdefghij"), password);
    QVERIFY2(!link.contains(QLatin1Char(' ')), qPrintable(link));
    const RelayLink read = parseRelayLink(link);
    QVERIFY(read.valid);
    QCOMPARE(read.room, QStringLiteral("abcdefghij"));
    QCOMPARE(read.password, password);
}

void CallLinksTest::selfSigned_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("127.0.0.1") << QStringLiteral("wss://127.0.0.1:9000/host") << true;
    QTest::newRow("::1") << QStringLiteral("wss://[::1]/host") << true;
    QTest::newRow("10.1.2.3") << QStringLiteral("https://10.1.2.3") << true;
    QTest::newRow("172.20.0.5") << QStringLiteral("https://172.20.0.5") << true;
    QTest::newRow("172.32.0.1") << QStringLiteral("https://172.32.0.1") << false;
    QTest::newRow("192.168.0.9") << QStringLiteral("https://192.168.0.9:8443") << true;
    QTest::newRow("8.8.8.8") << QStringLiteral("https://8.8.8.8") << false;
    QTest::newRow("a host name") << QStringLiteral("https://relay.local") << false;
    QTest::newRow("fe80::1") << QStringLiteral("https://[fe80::1]") << false;
}

void CallLinksTest::selfSigned()
{
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    QCOMPARE(relayAllowsSelfSigned(QUrl(url)), allowed);
}

void CallLinksTest::withoutTurnServers()
{
    const QJsonArray servers = QJsonDocument::fromJson(R"([
        {"urls": "stun:stun.example.com:3478"},
        {"urls": ["TURN:turn.example.com", "turns:turn.example.com:443"], "username": "u", "credential": "c"},
        {"urls": ["stun:a.example.com", "turn:b.example.com"], "username": "u", "credential": "c", "note": 1},
        {"username": "u"},
        "not an object"
    ])").array();
    const QJsonArray expected = QJsonDocument::fromJson(R"([
        {"urls": ["stun:stun.example.com:3478"]},
        {"urls": ["stun:a.example.com"], "note": 1}
    ])").array();
    QCOMPARE(withoutTurn(servers), expected);
    QCOMPARE(withoutTurn(QJsonArray()), QJsonArray());
}

void CallLinksTest::heldSignalling_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected"); // compact JSON; "{}" for nothing to pass on
    QTest::addColumn<QString>("named");    // the candidates to be looked up: "name@mid/index", comma separated
    // This computer's own address here is 192.0.2.77.
    const QString elsewhere = QStringLiteral("candidate:1 1 udp 2122260223 198.51.100.4 50000 typ host");
    const auto ice = [](const QString& candidate) {
        return QStringLiteral(R"({"t":"ice","sid":3,"candidate":{"candidate":"%1","sdpMid":"0"}})").arg(candidate);
    };
    const auto at = [](const char* address) {
        return QStringLiteral("candidate:1 1 udp 2122260223 %1 50000 typ host").arg(QLatin1String(address));
    };
    QTest::newRow("a candidate elsewhere") << ice(elsewhere) << ice(elsewhere) << "";
    QTest::newRow("relayed elsewhere, IPv6")
        << ice(QStringLiteral("candidate:2 1 udp 41885439 2001:db8::9 3478 typ relay raddr 0.0.0.0 rport 0"))
        << ice(QStringLiteral("candidate:2 1 udp 41885439 2001:db8::9 3478 typ relay raddr 0.0.0.0 rport 0")) << "";
    QTest::newRow("end of candidates") << ice(QString()) << ice(QString()) << "";
    QTest::newRow("no candidate") << R"({"t":"ice","sid":3,"candidate":null})" << R"({"t":"ice","sid":3,"candidate":null})"
                                  << "";
    // Addresses elsewhere in the spellings the browser reads as addresses.
    for (const char* address : {"2001:DB8::9", "::ffff:198.51.100.4", "64:ff9b::c633:6404", "2002:c633:6404::1"})
        QTest::addRow("candidate elsewhere at %s", address) << ice(at(address)) << ice(at(address)) << "";
    // This computer, loopback and the addresses that reach nobody alone, in
    // every spelling; spellings the browser would look up as names; names.
    for (const char* address :
         {"127.0.0.1", "127.8.0.1", "::1", "0.0.0.0", "::", "169.254.1.2", "fe80::1", "192.0.2.77", "::ffff:192.0.2.77",
          "::ffff:127.0.0.1", "::FFFF:127.0.0.1", "0:0:0:0:0:0:0:1", "::ffff:7f00:1", "0:0:0:0:0:ffff:c000:24d",
          "::FFFF:C000:24D", "::127.0.0.1", "64:ff9b::127.0.0.1", "64:ff9b::c000:24d", "2002:7f00:1::1",
          "2002:c000:24d::1", "224.0.0.251", "ff02::1", "255.255.255.255", "0.1.2.3", "127.1", "0x7f000001",
          "2130706433", "0177.0.0.1", "127.000.000.001", "0300.0.2.77", "[::1]", "::1%lo", "fe80::1%eth0",
          "localhost", "this-computer", "198.51.100.4.nip.io", ""}) {
        QTest::addRow("candidate at %s", address) << ice(at(address)) << "{}" << "";
    }
    QTest::newRow("a TCP candidate here")
        << ice(QStringLiteral("candidate:3 1 tcp 1518280447 127.0.0.1 9 typ host tcptype active")) << "{}" << "";
    QTest::newRow("not a candidate") << ice(QStringLiteral("candidate:1 1 udp")) << "{}" << "";
    QTest::newRow("no candidate: prefix") << ice(QStringLiteral("1 1 udp 2122260223 198.51.100.4 50000 typ host")) << "{}"
                                          << "";
    // Fields as the browser splits them: at every single space.
    QTest::newRow("two spaces before the address")
        << ice(QStringLiteral("candidate:1 1 udp 2122260223  198.51.100.4 50000 typ host")) << "{}" << "";
    QTest::newRow("two spaces that shift the address")
        << ice(QStringLiteral("candidate:1  1 udp 127.0.0.1 198.51.100.4 typ host")) << "{}" << "";
    QTest::newRow("a tab") << ice(QStringLiteral("candidate:1 1 udp 2122260223 198.51.100.4\\t50000 typ host")) << "{}"
                           << "";
    QTest::newRow("no typ") << ice(QStringLiteral("candidate:1 1 udp 2122260223 198.51.100.4 50000 type host")) << "{}"
                            << "";
    // The page reads a field of another type as text: a list holding a
    // candidate here is no candidate elsewhere.
    QTest::newRow("a candidate in a list")
        << R"({"t":"ice","sid":3,"candidate":{"candidate":["candidate:1 1 udp 1 127.0.0.1 9 typ host"]}})" << "{}" << "";
    QTest::newRow("a candidate as a number") << R"({"t":"ice","candidate":{"candidate":7}})" << "{}" << "";
    QTest::newRow("a candidate line alone")
        << QStringLiteral(R"({"t":"ice","sid":3,"candidate":"%1"})").arg(elsewhere)
        << QStringLiteral(R"({"t":"ice","sid":3,"candidate":"%1"})").arg(elsewhere) << "";
    QTest::newRow("a candidate line alone here")
        << R"({"t":"ice","sid":3,"candidate":"candidate:1 1 udp 1 127.0.0.1 9 typ host"})" << "{}" << "";
    QTest::newRow("only the fields the page reads")
        << QStringLiteral(R"({"t":"ice","sid":3,"x":1,"candidate":{"candidate":"%1","sdpMid":["0"],"sdpMLineIndex":0,)"
                          R"("usernameFragment":"u","port":9}})")
               .arg(elsewhere)
        << QStringLiteral(R"({"t":"ice","sid":3,"candidate":{"candidate":"%1","sdpMLineIndex":0,"usernameFragment":"u"}})")
               .arg(elsewhere)
        << "";
    QTest::newRow("a call number of another type")
        << QStringLiteral(R"({"t":"ice","sid":[3],"candidate":{"candidate":"%1"}})").arg(elsewhere)
        << QStringLiteral(R"({"t":"ice","candidate":{"candidate":"%1"}})").arg(elsewhere) << "";
    // A name is looked up before its candidate passes.
    QTest::newRow("candidate of an mDNS name")
        << ice(at("2b1e7f6c-1d3a-4b6e-9f10-3c5d7e9a1b2c.local")) << "{}" << "2b1e7f6c-1d3a-4b6e-9f10-3c5d7e9a1b2c.local@0/-1";
    QTest::newRow("candidate of an mDNS name in capitals")
        << QStringLiteral(R"({"t":"ice","sid":3,"candidate":{"candidate":"%1","sdpMid":"1","sdpMLineIndex":1}})")
               .arg(at("ABCD-1234.LOCAL"))
        << "{}" << "abcd-1234.local@1/1";
    QTest::newRow("candidate of a name with a space") << ice(at("a b.local")) << "{}" << "";
    QTest::newRow("candidate of a name with an underscore") << ice(at("a_b.local")) << "{}" << "";

    // A description keeps every line but its candidates of this computer.
    const QString sdp = QStringLiteral(
        "v=0\r\nm=audio 9 UDP/TLS/RTP/SAVPF 111\r\nc=IN IP4 0.0.0.0\r\n"
        "a=candidate:1 1 udp 2122260223 198.51.100.4 50000 typ host\r\n"
        "a=candidate:2 1 udp 2122260223 127.0.0.1 3478 typ host\r\n"
        "a=candidate:3 1 udp 1686052607 192.0.2.77 50001 typ srflx raddr 10.0.0.2 rport 50001\r\n"
        "a=candidate:4 1 udp 2122260223 x.local 50002 typ host\r\n"
        "a=end-of-candidates\r\n");
    const QString kept = QStringLiteral(
        "v=0\r\nm=audio 9 UDP/TLS/RTP/SAVPF 111\r\nc=IN IP4 0.0.0.0\r\n"
        "a=candidate:1 1 udp 2122260223 198.51.100.4 50000 typ host\r\n"
        "a=end-of-candidates\r\n");
    const auto description = [](const QString& text) {
        return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("t"), QStringLiteral("sdp")},
                                                           {QStringLiteral("sid"), 3},
                                                           {QStringLiteral("sdp"), QJsonObject{{QStringLiteral("type"), QStringLiteral("offer")},
                                                                                               {QStringLiteral("sdp"), text}}}})
                                     .toJson(QJsonDocument::Compact));
    };
    QTest::newRow("a description") << description(sdp) << description(kept) << "x.local@/0";
    QTest::newRow("a description with bare newlines")
        << description(QString(sdp).remove(QLatin1Char('\r'))) << description(QString(kept).remove(QLatin1Char('\r')))
        << "x.local@/0";
    // Names in two media sections, each with its section's mid (given after
    // the candidate); a name before the first section belongs to none.
    QTest::newRow("names in two sections")
        << description(QStringLiteral("v=0\r\na=candidate:9 1 udp 1 s.local 9 typ host\r\nm=audio 9 X 111\r\n"
                                      "a=candidate:1 1 udp 1 a.local 9 typ host\r\na=mid:au\r\nm=video 9 X 96\r\n"
                                      "a=mid:vi\r\na=candidate:2 1 tcp 1 b.local 9 typ host tcptype active\r\n"))
        << description(QStringLiteral("v=0\r\nm=audio 9 X 111\r\na=mid:au\r\nm=video 9 X 96\r\na=mid:vi\r\n"))
        << "a.local@au/0,b.local@vi/1";
    QTest::newRow("other messages as they are") << R"({"t":"chat","text":"candidate:1 1 udp 1 127.0.0.1 1 typ host"})"
                                                << R"({"t":"chat","text":"candidate:1 1 udp 1 127.0.0.1 1 typ host"})" << "";
}

// What a call's host page is given of the other side's candidates:
// addresses elsewhere only, never one of this computer's by any spelling,
// nor a name unless it is looked up first.
void CallLinksTest::heldSignalling()
{
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QFETCH(QString, named);
    const tolv::platform::net::OwnAddressesForTests own({QHostAddress(QStringLiteral("192.0.2.77"))});
    const QJsonObject in = QJsonDocument::fromJson(message.toUtf8()).object();
    QVERIFY(!in.isEmpty());
    const QJsonObject want = QJsonDocument::fromJson(expected.toUtf8()).object();
    const ElsewhereSignal judged = signalElsewhereOnly(in);
    QCOMPARE(judged.message, want);
    QStringList names;
    for (const NamedCandidate& candidate : judged.named) {
        names << QStringLiteral("%1@%2/%3").arg(candidate.name, candidate.mid).arg(candidate.mLineIndex);
        QCOMPARE(candidate.fields.at(4), candidate.name);
        QVERIFY(candidate.fields.at(0).startsWith(QLatin1String("candidate:")));
        QCOMPARE(candidate.sid, in.value(QLatin1String("sid")));
    }
    QCOMPARE(names.join(QLatin1Char(',')), named);
    // What passed passes again unchanged.
    QCOMPARE(signalElsewhereOnly(judged.message).message, judged.message);
}

// A named candidate passes at the address its name was found at, with its
// call number and media section.
void CallLinksTest::namedCandidates_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trickled, IPv4")
        << R"({"t":"ice","sid":4,"candidate":{"candidate":"candidate:7 1 udp 2122260223 ab-12.local 50000 typ host generation 0","sdpMid":"0","sdpMLineIndex":0,"usernameFragment":"uf"}})"
        << "198.51.100.4"
        << R"({"t":"ice","sid":4,"candidate":{"candidate":"candidate:7 1 udp 2122260223 198.51.100.4 50000 typ host generation 0","sdpMid":"0","sdpMLineIndex":0,"usernameFragment":"uf"}})";
    QTest::newRow("in a description, IPv6")
        << R"({"t":"sdp","sid":"2","sdp":{"type":"answer","sdp":"v=0\r\nm=audio 9 X 111\r\na=mid:a\r\nm=video 9 X 96\r\na=mid:v\r\na=candidate:1 1 tcp 1 cd-34.local 9 typ host tcptype passive\r\n"}})"
        << "2001:db8::5"
        << R"({"t":"ice","sid":"2","candidate":{"candidate":"candidate:1 1 tcp 1 2001:db8::5 9 typ host tcptype passive","sdpMid":"v","sdpMLineIndex":1}})";
}

void CallLinksTest::namedCandidates()
{
    QFETCH(QString, message);
    QFETCH(QString, address);
    QFETCH(QString, expected);
    const ElsewhereSignal judged = signalElsewhereOnly(QJsonDocument::fromJson(message.toUtf8()).object());
    QCOMPARE(judged.named.size(), 1);
    const QJsonObject at = namedCandidateAt(judged.named.first(), QHostAddress(address));
    QCOMPARE(at, QJsonDocument::fromJson(expected.toUtf8()).object());
    QCOMPARE(signalElsewhereOnly(at).message, at);
}

QTEST_GUILESS_MAIN(CallLinksTest)
// The WebSocket of a Connect to Call address: bare addresses get https (or
// http for this computer) and the guest server's port, links keep their
// scheme and port, relay links go to the relay's base.
void CallLinksTest::connectSockets_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("socket");
    QTest::newRow("private address") << "192.168.0.10" << "wss://192.168.0.10:8098/ws";
    QTest::newRow("this computer") << "127.0.0.1" << "ws://127.0.0.1:8098/ws";
    QTest::newRow("localhost in capitals with a port") << "LOCALHOST:9000" << "ws://localhost:9000/ws";
    QTest::newRow("guest link, query dropped") << "http://10.0.0.5:9100/?p=abc" << "ws://10.0.0.5:9100/ws";
    QTest::newRow("https link without a port") << "https://10.0.0.5/#p=abc" << "wss://10.0.0.5:8098/ws";
    QTest::newRow("name with spaces around") << "  studio.example:8443  " << "wss://studio.example:8443/ws";
    QTest::newRow("user information dropped") << "http://me:pw@10.0.0.5:9100/" << "ws://10.0.0.5:9100/ws";
    QTest::newRow("relay link") << "https://relay.example.com/j/Abcdef12#p=x" << "wss://relay.example.com/ws";
    QTest::newRow("relay link on a port over http") << "http://127.0.0.1:7000/j/Abcdef12/?p=x"
                                                    << "ws://127.0.0.1:7000/ws";
}

void CallLinksTest::connectSockets()
{
    QFETCH(QString, address);
    QFETCH(QString, socket);
    QCOMPARE(connectSocketUrl(address).toString(), socket);
}

#include "tst_calllinks.moc"
