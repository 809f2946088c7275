// The device probe against probe listeners on loopback, and the device
// directory on a relay client fed the relay's device messages, with the
// account pairing service answering from a table.
#include "call/devicedirectory.h"
#include "call/deviceprobe.h"
#include "call/relayclient.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

using tolv::call::DeviceDirectory;
using tolv::call::DeviceInfo;
using tolv::call::DeviceProbe;
using tolv::call::DeviceReach;
using tolv::call::RelayClient;

namespace {

// A paired device's probe listener on a loopback address: it counts its
// connections and writes its greeting (when set) to each.
class ProbeListener : public QObject {
public:
    // Port 0 lets the system choose a free port, which port() then reports. A fixed port may be
    // taken, or the address may not exist on this machine; listening is then false and the caller
    // has to check it.
    explicit ProbeListener(const QString& address, quint16 port = 0, const QByteArray& greeting = QByteArray())
        : greeting(greeting)
    {
        listening = server.listen(QHostAddress(address), port);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // Takes everything that is pending, so that peers counts each connection even when
            // several have come in by the time the slot runs.
            while (QTcpSocket* peer = server.nextPendingConnection()) {
                peers.append(peer);
                // Inside the constructor the bare name would mean the parameter. Reading the
                // member at connection time also lets a test change the greeting between two
                // probes, as probing() does.
                if (!this->greeting.isEmpty())
                    peer->write(this->greeting);
            }
        });
    }
    int port() const { return server.serverPort(); }

    QTcpServer server;
    QByteArray greeting;
    // Never shortened, so its size is the number of connections so far, closed ones included. The
    // sockets are children of the server and stay valid as long as the listener does.
    QList<QTcpSocket*> peers;
    bool listening = false;
};

// For "probe-id-1" this gives 22 bytes: 11 for the fixed word and its blank, 10 for the id and 1
// for the line feed that completes the greeting.
QByteArray greetingOf(const QString& probeId)
{
    return "ZEVOPROBE1 " + probeId.toLatin1() + "\n";
}

const QString kProbeId = QStringLiteral("probe-id-1");

QString text(const QJsonObject& message)
{
    return QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

QJsonObject relayDevice(const QString& id, const QString& name, const QString& kind = "camera", int probePort = 0,
                        const QString& probeId = kProbeId)
{
    QJsonObject device{{"id", id}, {"name", name}, {"kind", kind}, {"battery", 80}, {"net", "wifi"}};
    // With port 0 the "probe" object is left out altogether, which is how a device that offers
    // nothing to probe looks to the directory.
    if (probePort > 0)
        device.insert("probe", QJsonObject{{"port", probePort}, {"addrs", QJsonArray{"127.0.0.1"}}, {"id", probeId}});
    return device;
}

// Hands the message straight to the relay client as received text, so no connection is needed and
// the directory has reacted by the time this returns.
void listAtRelay(RelayClient& relay, const QJsonArray& devices)
{
    relay.onText(text(QJsonObject{{"t", "devices"}, {"list", devices}}));
}

// Encodes a real picture, because the directory decodes previews and judges them by their pixel
// size. The colour and quality do not matter to the tests.
QByteArray jpegOf(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 50);
    return bytes;
}

// The account pairing service as a table of answers by path; it answers
// at once, or keeps the completions until `answerAll`.
struct AccountService {
    // The fields stand in the order in which reply() passes them to the completion. The error is a
    // short code, not text for the user.
    struct Answer {
        int status = 200;
        QString error;
        QJsonObject body;
    };
    // Looked up when the answer is given, not when the request is made. With later set, a test can
    // therefore still change the outcome of a request that is already under way.
    QHash<QString, Answer> answers;
    QStringList paths;
    bool later = false;
    QList<std::pair<QString, DeviceDirectory::AccountDone>> held;

    void install(DeviceDirectory& directory)
    {
        // The function keeps a pointer to this table, so the table has to be alive whenever the
        // directory sends a request.
        directory.accountRequest = [this](const QString& path, const QJsonObject& body, DeviceDirectory::AccountDone done) {
            // Each request must come with an empty body; a device to be revoked is named in the
            // path alone. If the check fails, the function ends here and the request is neither
            // recorded nor answered.
            QVERIFY(body.isEmpty());
            paths.append(path);
            if (later)
                held.append({path, std::move(done)});
            else
                reply(path, done);
        };
    }
    void reply(const QString& path, const DeviceDirectory::AccountDone& done)
    {
        // A path without an entry gets status 500 and a code of its own, so an unexpected request
        // shows up as an account error instead of going unnoticed.
        const Answer answer = answers.value(path, Answer{500, "no_table_entry", {}});
        done(answer.status, answer.error, answer.body);
    }
    void answerAll()
    {
        // The list is emptied before the first completion runs, because a completion may send a
        // request of its own, which is then appended to held. Without this the loop would walk a
        // list that grows under it. The new request waits for the next answerAll, which revoke()
        // relies on.
        const auto pending = std::exchange(held, {});
        for (const auto& [path, done] : pending)
            reply(path, done);
    }
};

QJsonObject pairedDevice(const QString& id, const QString& name, const QString& kind = "camera")
{
    // accountList() compares the version and the two times with the values given here, so they
    // must be changed together.
    return QJsonObject{{"id", id}, {"name", name}, {"kind", kind}, {"platform", "ios"}, {"app", "ZEVO Cam"},
                       {"app_version", "1.2"}, {"created_at", 1000}, {"last_seen_at", 2000}};
}

QJsonObject pairingAnswer(const QJsonArray& devices, const QString& pin = "123456")
{
    return QJsonObject{{"pin", pin}, {"devices", devices}};
}

// An in-memory known store.
struct KnownStore {
    QStringList stored;
    // Counts writes, so a test can tell a store that was left alone from one that was rewritten
    // with the same ids.
    int saves = 0;
    void install(DeviceDirectory& directory)
    {
        // The directory gets one function to load the ids and one to save them. Both point into
        // this object, so it must outlive their use; installing another store replaces the pair.
        directory.setKnownStore([this] { return stored; },
                                [this](const QStringList& ids) {
                                    stored = ids;
                                    ++saves;
                                });
    }
};

} // namespace

// The first half drives the probe over real loopback sockets, the second the directory with a
// relay client and an account table in memory. Each slot builds its own objects, so slots can be
// run alone. What they share is the default locale and the probe's loopback switch, both set once
// before the first slot.
class TestDeviceDirectory : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // mergeOrder() expects names sorted by locale, so the locale is fixed here and does not
        // depend on the machine's settings.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        DeviceProbe::allowLoopbackForTests(true);
    }

    // ---- the probe ---------------------------------------------------------

    void privateIPv4_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("loopback");
        QTest::addColumn<bool>("expected");
        for (const char* address : {"10.1.2.3", "172.16.0.1", "172.31.255.254", "192.168.0.10", "169.254.7.7"})
            QTest::newRow(address) << address << false << true;
        // The refused ones run with the switch on, which shows that it admits nothing but
        // loopback. 172.15 and 172.32 are the neighbours of the /12 block; IPv6, an IPv4 address
        // mapped into IPv6, a host name and empty text are refused too.
        for (const char* address : {"172.15.0.1", "172.32.0.1", "192.169.0.1", "8.8.8.8", "fe80::1",
                                    "::ffff:192.168.0.1", "printer.local", ""})
            QTest::newRow(address) << address << true << false;
        QTest::newRow("loopback on") << "127.0.0.1" << true << true;
        QTest::newRow("loopback off") << "127.0.0.1" << false << false;
    }
    void privateIPv4()
    {
        QFETCH(QString, address);
        QFETCH(bool, loopback);
        DeviceProbe::allowLoopbackForTests(loopback);
        const bool result = DeviceProbe::privateIPv4(address);
        // The switch is shared by the whole process. It is turned back on before the comparison,
        // because a failing QTEST returns at once and would leave loopback off for the later
        // slots.
        DeviceProbe::allowLoopbackForTests(true);
        QTEST(result, "expected");
    }

    void reachNames()
    {
        QCOMPARE(tolv::call::reachName(DeviceReach::Unknown), QString("unknown"));
        QCOMPARE(tolv::call::reachName(DeviceReach::Probing), QString("probing"));
        QCOMPARE(tolv::call::reachName(DeviceReach::Local), QString("local"));
        QCOMPARE(tolv::call::reachName(DeviceReach::External), QString("external"));
        // A value outside the enumeration gives an empty name instead of one of the four.
        QCOMPARE(tolv::call::reachName(DeviceReach(9)), QString());
    }

    // A probe that cannot start connects nowhere and reports after probe()
    // has returned.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("probeId");
        // The port column is an int because 65536 does not fit quint16. Cut to 16 bits it would
        // become 0, so the probe has to check the number before narrowing it.
        QTest::newRow("port 1023") << QStringList{"127.0.0.1"} << 1023 << kProbeId;
        QTest::newRow("port 65536") << QStringList{"127.0.0.1"} << 65536 << kProbeId;
        // Port 0 stands for the listener's own port, filled in by refusals(). In these rows the
        // port is good, which leaves the id or the addresses as the reason for the refusal.
        QTest::newRow("probe id of 7") << QStringList{"127.0.0.1"} << 0 << "1234567";
        QTest::newRow("public addresses") << QStringList{"8.8.8.8", "example.com"} << 0 << kProbeId;
    }
    void refusals()
    {
        QFETCH(QStringList, addresses);
        QFETCH(int, port);
        QFETCH(QString, probeId);
        // It greets with the very id the probe asks for, so in the rows that use its port a
        // connection, if one were made, would count as reached.
        ProbeListener listener("127.0.0.1", 0, greetingOf(probeId));
        QVERIFY(listener.listening);
        if (port == 0)
            port = listener.port();
        DeviceProbe probe;
        QSignalSpy finished(&probe, &DeviceProbe::finished);
        QSignalSpy reached(&probe, &DeviceProbe::reached);
        probe.probe("pd_a", addresses, port, probeId, 60000);
        // Nothing may be reported from inside probe(): a caller can finish its own bookkeeping
        // first and gets the refusal from the event loop, like any other result.
        QCOMPARE(finished.count(), 0);
        QVERIFY(probe.findChildren<QTcpSocket*>().isEmpty());
        // wait() gives up after 5 seconds by default, while the deadline passed is 60. Success
        // here therefore means the refusal itself was reported, not that the time ran out.
        QVERIFY(finished.wait());
        QCOMPARE(finished.first(), QVariantList({"pd_a", false}));
        QCOMPARE(reached.count(), 0);
        QCOMPARE(listener.peers.size(), 0);
    }

    // At most four private addresses are tried, in list order.
    void fourAddressCap()
    {
        std::vector<std::unique_ptr<ProbeListener>> listeners;
        listeners.push_back(std::make_unique<ProbeListener>("127.0.0.1"));
        const quint16 port = quint16(listeners.front()->port());
        QStringList addresses{"8.8.8.8", "127.0.0.1"};
        for (int i = 2; i <= 5; ++i) {
            const QString address = QStringLiteral("127.0.0.%1").arg(i);
            listeners.push_back(std::make_unique<ProbeListener>(address, port));
            if (!listeners.back()->listening)
                QSKIP("a loopback port is taken");
            addresses.append(address);
        }
        DeviceProbe probe;
        QSignalSpy finished(&probe, &DeviceProbe::finished);
        probe.probe("pd_a", addresses, port, kProbeId, 60000);
        // The probe's sockets are its children, and all four exist as soon as probe() returns: the
        // addresses are tried at the same time, not one after another.
        QCOMPARE(probe.findChildren<QTcpSocket*>().size(), 4);
        for (int i = 0; i < 4; ++i)
            QTRY_COMPARE(listeners[i]->peers.size(), 1);
        // The fourth greets; the fifth was never asked.
        QSignalSpy reached(&probe, &DeviceProbe::reached);
        // Index 3 is 127.0.0.4. A greeting from one address decides the probe while the other
        // three are still connected and silent.
        listeners[3]->peers.first()->write(greetingOf(kProbeId));
        QVERIFY(finished.wait());
        QCOMPARE(reached.first(), QVariantList({"pd_a", "127.0.0.4"}));
        QCOMPARE(finished.first(), QVariantList({"pd_a", true}));
        QCOMPARE(listeners[4]->peers.size(), 0);
        QCOMPARE(listeners[4]->server.hasPendingConnections(), false);
    }

    // "ZEVOPROBE1 " and the id in two pieces, the line feed in a third.
    void greetingInPieces()
    {
        ProbeListener listener("127.0.0.1");
        DeviceProbe probe;
        QSignalSpy reached(&probe, &DeviceProbe::reached);
        QSignalSpy finished(&probe, &DeviceProbe::finished);
        probe.probe("pd_a", {"127.0.0.1"}, listener.port(), kProbeId, 60000);
        QTRY_COMPARE(listener.peers.size(), 1);
        // The socket on the probe's side, needed to see how much has arrived there without the
        // probe having reported anything.
        QTcpSocket* socket = probe.findChild<QTcpSocket*>();
        QVERIFY(socket);
        const QByteArray line = greetingOf(kProbeId);
        // The 22 bytes are cut into 11, 10 and 1: the size less 12 leaves out the 11 bytes already
        // taken and the line feed.
        const QList<QByteArray> pieces{line.left(11), line.mid(11, line.size() - 12), "\n"};
        qint64 sent = 0;
        for (qsizetype i = 0; i < 2; ++i) {
            listener.peers.first()->write(pieces[i]);
            sent += pieces[i].size();
            // 11 bytes are available after the first piece and 21 after the second, so the probe
            // leaves an unfinished line in the socket's buffer. Were it to read the pieces away,
            // this count would fall short.
            QTRY_COMPARE(socket->bytesAvailable(), sent);
            QCOMPARE(reached.count(), 0);
            QCOMPARE(finished.count(), 0);
        }
        listener.peers.first()->write(pieces[2]);
        QVERIFY(finished.wait());
        QCOMPARE(reached.count(), 1);
        QCOMPARE(reached.first(), QVariantList({"pd_a", "127.0.0.1"}));
        QCOMPARE(finished.first(), QVariantList({"pd_a", true}));
    }

    // A wrong greeting or a refused connection drops that address; when it
    // was the only one, the probe fails long before its deadline.
    void wrongAnswers_data()
    {
        QTest::addColumn<QByteArray>("greeting");
        QTest::newRow("other probe id") << greetingOf("another-id");
        // A peer that keeps sending without ending its line is given up after a bounded number of
        // bytes, so it cannot hold the probe until the deadline.
        QTest::newRow("256 bytes without a line feed") << QByteArray(256, 'Z');
        // An empty greeting is the sign for wrongAnswers() to close the listener before probing.
        QTest::newRow("refused") << QByteArray();
    }
    void wrongAnswers()
    {
        QFETCH(QByteArray, greeting);
        auto listener = std::make_unique<ProbeListener>("127.0.0.1", 0, greeting);
        // Taken while the listener still exists, because its server, and with it the port, is gone
        // after the reset below.
        const int port = listener->port();
        if (greeting.isEmpty())
            listener.reset(); // nothing listens: the connection is refused
        DeviceProbe probe;
        QSignalSpy finished(&probe, &DeviceProbe::finished);
        QSignalSpy reached(&probe, &DeviceProbe::reached);
        // A deadline of ten minutes against a wait of 5 seconds: the slot can pass only if the bad
        // answer itself ends the probe.
        probe.probe("pd_a", {"127.0.0.1"}, port, kProbeId, 600000);
        QVERIFY(finished.wait());
        QCOMPARE(finished.first(), QVariantList({"pd_a", false}));
        QCOMPARE(reached.count(), 0);
    }

    // A wrong address does not stop a right one.
    void oneWrongOneRight()
    {
        ProbeListener right("127.0.0.1", 0, greetingOf(kProbeId));
        // Uses the right listener's port, since both addresses are probed at the same one.
        ProbeListener wrong("127.0.0.2", quint16(right.port()), "HTTP/1.1 400 Bad Request\r\n");
        if (!wrong.listening)
            QSKIP("a loopback port is taken");
        DeviceProbe probe;
        QSignalSpy reached(&probe, &DeviceProbe::reached);
        QSignalSpy finished(&probe, &DeviceProbe::finished);
        // The wrong address stands first, so the probe has to carry on past it and not settle on
        // the first answer.
        probe.probe("pd_a", {"127.0.0.2", "127.0.0.1"}, right.port(), kProbeId, 600000);
        QVERIFY(finished.wait());
        QCOMPARE(reached.first(), QVariantList({"pd_a", "127.0.0.1"}));
        QCOMPARE(finished.first(), QVariantList({"pd_a", true}));
    }

    // Nothing answers: the deadline ends the probe.
    void deadline()
    {
        ProbeListener silent("127.0.0.1");
        DeviceProbe probe;
        QSignalSpy finished(&probe, &DeviceProbe::finished);
        probe.probe("pd_a", {"127.0.0.1"}, silent.port(), kProbeId, 100);
        // Shows that the connection was made. The deadline thus covers a peer that accepts and
        // then says nothing, not just one that cannot be reached.
        QTRY_COMPARE(silent.peers.size(), 1);
        QVERIFY(finished.wait());
        QCOMPARE(finished.first(), QVariantList({"pd_a", false}));
    }

    // A second probe of the same key silences the first, which would have
    // been reached.
    void secondProbeSilencesFirst()
    {
        ProbeListener greeting("127.0.0.1", 0, greetingOf(kProbeId));
        ProbeListener silent("127.0.0.1");
        DeviceProbe probe;
        QSignalSpy finished(&probe, &DeviceProbe::finished);
        QSignalSpy reached(&probe, &DeviceProbe::reached);
        probe.probe("pd_a", {"127.0.0.1"}, greeting.port(), kProbeId, 60000);
        // Follows the first probe without a turn of the event loop between them, so the first
        // greeting cannot have been read yet. It must be ignored when it comes, and the one report
        // is the second probe's failure after 200 ms.
        probe.probe("pd_a", {"127.0.0.1"}, silent.port(), kProbeId, 200);
        QTRY_COMPARE(silent.peers.size(), 1);
        QVERIFY(finished.wait());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first(), QVariantList({"pd_a", false}));
        QCOMPARE(reached.count(), 0);
        // Cancel ends a probe without a word.
        probe.probe("pd_b", {"127.0.0.1"}, silent.port(), kProbeId, 50);
        probe.cancel("pd_b");
        // This deadline of 100 ms ends after the 50 ms of the cancelled probe. When pd_c reports,
        // pd_b has had its time to speak up and has not.
        probe.probe("pd_c", {"127.0.0.1"}, silent.port(), kProbeId, 100);
        QVERIFY(finished.wait());
        QCOMPARE(finished.last(), QVariantList({"pd_c", false}));
        // The two reports are those of pd_a and pd_c.
        QCOMPARE(finished.count(), 2);
    }

    // Two correct addresses: one report, for the first greeting.
    void twoCorrectAddresses()
    {
        ProbeListener first("127.0.0.1");
        ProbeListener second("127.0.0.2", quint16(first.port()));
        if (!second.listening)
            QSKIP("a loopback port is taken");
        DeviceProbe probe;
        QSignalSpy reached(&probe, &DeviceProbe::reached);
        QSignalSpy finished(&probe, &DeviceProbe::finished);
        probe.probe("pd_a", {"127.0.0.1", "127.0.0.2"}, first.port(), kProbeId, 60000);
        QTRY_COMPARE(first.peers.size(), 1);
        QTRY_COMPARE(second.peers.size(), 1);
        // Both greetings are under way before the event loop reads either. Which one the probe
        // sees first is left to the system, so the check below accepts either address.
        second.peers.first()->write(greetingOf(kProbeId));
        first.peers.first()->write(greetingOf(kProbeId));
        QVERIFY(finished.wait());
        // Both greetings have reached this side before the loop ends.
        QTRY_COMPARE(first.peers.first()->state(), QAbstractSocket::UnconnectedState);
        QTRY_COMPARE(second.peers.first()->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(reached.count(), 1);
        QVERIFY(QStringList({"127.0.0.1", "127.0.0.2"}).contains(reached.first().at(1).toString()));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first(), QVariantList({"pd_a", true}));
    }

    // ---- the directory -------------------------------------------------------

    // Online devices first, then by name in locale order; relay records win.
    void mergeOrder()
    {
        RelayClient relay;
        // The directory works on the relay client by pointer, so the client is declared first and
        // destroyed last.
        DeviceDirectory directory(&relay);
        QCOMPARE(DeviceDirectory::instance(), &directory);
        AccountService account;
        account.answers.insert("/api/app/pairing",
                               {200, "", pairingAnswer({pairedDevice("pd_beta1234", "Beta", "screen"),
                                                        pairedDevice("pd_alpha123", "alpha"),
                                                        pairedDevice("pd_zulu1234", "Old name", "camera")})});
        account.install(directory);
        directory.refresh();
        // Zulu is known to both sides with a different name and kind, while charlie is known to
        // the relay alone. Both count as online.
        listAtRelay(relay, {relayDevice("pd_zulu1234", "Zulu", "screen"), relayDevice("pd_charlie1", "charlie", "screen")});

        QStringList names;
        for (const DeviceInfo& info : directory.devices())
            names.append(info.name);
        // Online devices come first as a group, so Zulu stands before alpha. Within a group case
        // does not decide: by character code Zulu would precede charlie, and Beta would precede
        // alpha.
        QCOMPARE(names, QStringList({"charlie", "Zulu", "alpha", "Beta"}));
        names.clear();
        for (const DeviceInfo& info : directory.devices("screen"))
            names.append(info.name);
        // The kind is tested on the merged record. Zulu is a camera in the account list but a
        // screen at the relay, and so appears here.
        QCOMPARE(names, QStringList({"charlie", "Zulu", "Beta"}));

        const DeviceInfo zulu = directory.device("pd_zulu1234");
        QVERIFY(zulu.online);
        QCOMPARE(zulu.kind, QString("screen"));
        QCOMPARE(zulu.battery, 80);
        QCOMPARE(zulu.net, QString("wifi"));
        const DeviceInfo beta = directory.device("pd_beta1234");
        QVERIFY(!beta.online);
        QCOMPARE(beta.platform, QString("ios"));
        QCOMPARE(beta.app, QString("ZEVO Cam"));
        // Battery and reach come from the relay. A device that is not online there has -1 and
        // Unknown instead of a value that could be taken for a real one.
        QCOMPARE(beta.battery, -1);
        QCOMPARE(beta.reach, DeviceReach::Unknown);
    }

    // The account list: invalid ids skipped, names simplified and cut, the
    // PIN kept; a request under way is counted.
    void accountList()
    {
        // A directory without a relay is allowed; the account list works on its own.
        DeviceDirectory directory(nullptr);
        AccountService account;
        account.later = true;
        // Four entries go in and two come out. The id "pd_bad" is too short and the bare string is
        // no object, so both are skipped without spoiling the rest. Tabs and repeated blanks in a
        // name shrink to single blanks, and 50 letters are cut to 40.
        account.answers.insert(
            "/api/app/pairing/pin",
            {200, "", pairingAnswer({pairedDevice("pd_good1234", " \tTwo\t words  "), pairedDevice("pd_bad", "Bad"),
                                     "no object", pairedDevice("pd_long1234", QString(50, 'n'))},
                                    "654321")});
        account.install(directory);
        QSignalSpy changed(&directory, &DeviceDirectory::changed);
        QSignalSpy registered(&directory, &DeviceDirectory::deviceRegistered);
        KnownStore known;
        known.install(directory);
        directory.newPin();
        QCOMPARE(account.paths, QStringList{"/api/app/pairing/pin"});
        QCOMPARE(directory.pendingRequests, 1);
        // One change for the request being sent and a second for its answer, so a view can show
        // that a request is running.
        QCOMPARE(changed.count(), 1);
        account.answerAll();
        QCOMPARE(directory.pendingRequests, 0);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(directory.pin, QString("654321"));
        QCOMPARE(directory.paired.size(), 2);
        QCOMPARE(directory.paired[0].name, QString("Two words"));
        QCOMPARE(directory.paired[0].appVersion, QString("1.2"));
        QCOMPARE(directory.paired[0].createdAt, 1000);
        QCOMPARE(directory.paired[0].lastSeenAt, 2000);
        QCOMPARE(directory.paired[1].name, QString(40, 'n'));
        QVERIFY(directory.accountMessage.isEmpty());
        QCOMPARE(registered.count(), 2);
        QCOMPARE(registered.first(), QVariantList({"pd_good1234", "Two words"}));
        QCOMPARE(known.stored, QStringList({"pd_good1234", "pd_long1234"}));

        // Without a relay nothing is online.
        QVERIFY(!directory.device("pd_good1234").online);
        QCOMPARE(directory.devices().size(), 2);
        // An empty id with no relay behind it must be harmless.
        directory.reprobe(QString());
    }

    void accountErrors_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("message");
        const QString signIn = "ZEVO 계정 로그인이 필요합니다.";
        // Status 0 stands for a request that got no answer at all. Any 401 leads to the sign-in
        // text whatever its code, and so do two codes that arrive with other statuses. What
        // remains shows its code or, when that is empty, the status number.
        QTest::newRow("0") << 0 << "" << "계정 서버에 연결할 수 없습니다. 인터넷 연결을 확인하세요.";
        QTest::newRow("401") << 401 << "" << signIn;
        QTest::newRow("401 with a code") << 401 << "expired" << signIn;
        QTest::newRow("403 invalid_grant") << 403 << "invalid_grant" << signIn;
        QTest::newRow("400 not_signed_in") << 400 << "not_signed_in" << signIn;
        QTest::newRow("429") << 429 << "" << "요청이 너무 많습니다. 잠시 뒤 다시 시도하세요.";
        QTest::newRow("500 with a code") << 500 << "db_down" << "계정 서버 오류 (db_down)";
        QTest::newRow("500 without a code") << 500 << "" << "계정 서버 오류 (500)";
        QTest::newRow("502 without a code") << 502 << "" << "계정 서버 오류 (502)";
    }
    void accountErrors()
    {
        QFETCH(int, status);
        QFETCH(QString, error);
        DeviceDirectory directory(nullptr);
        AccountService account;
        account.answers.insert("/api/app/pairing", {200, "", pairingAnswer({pairedDevice("pd_good1234", "Cam")})});
        account.install(directory);
        // A successful answer comes first, so that there are a list and a PIN that the failure
        // could spoil.
        directory.refresh();
        // The failing answer carries an empty list and another PIN. The checks below thereby show
        // that the body of a failed request is not read.
        account.answers.insert("/api/app/pairing", {status, error, pairingAnswer({}, "999999")});
        QSignalSpy changed(&directory, &DeviceDirectory::changed);
        directory.refresh();
        QTEST(directory.accountMessage, "message");
        QCOMPARE(directory.pendingRequests, 0);
        QCOMPARE(changed.count(), 2);
        // The earlier list and PIN stay.
        QCOMPARE(directory.pin, QString("123456"));
        QCOMPARE(directory.paired.size(), 1);
    }

    // Without a request function nothing is sent and the sign-in hint shows.
    void noAccountRequest()
    {
        DeviceDirectory directory(nullptr);
        QSignalSpy changed(&directory, &DeviceDirectory::changed);
        directory.newPin();
        QCOMPARE(directory.accountMessage, QString("ZEVO 계정에 로그인하면 기기 PIN이 나옵니다."));
        QCOMPARE(changed.count(), 1);
        // Revoking without a request function does nothing at all: unlike newPin() it does not
        // even signal a change.
        directory.revoke("pd_good1234");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(directory.pendingRequests, 0);
    }

    // Revoke: an invalid id sends nothing; 404 drops the device here and
    // reloads the list; 200 reads the answer as the new list.
    void revoke()
    {
        RelayClient relay;
        DeviceDirectory directory(&relay);
        AccountService account;
        account.answers.insert("/api/app/pairing",
                               {200, "", pairingAnswer({pairedDevice("pd_gone1234", "Gone"), pairedDevice("pd_kept1234", "Kept")})});
        account.install(directory);
        directory.refresh();
        listAtRelay(relay, {relayDevice("pd_gone1234", "Gone"), relayDevice("pd_kept1234", "Kept")});
        account.paths.clear();
        QSignalSpy revoked(&directory, &DeviceDirectory::revoked);

        // The first id has seven characters after the prefix, one short of the ids used elsewhere
        // here; the second has the length but contains capitals.
        directory.revoke("pd_1234567");
        directory.revoke("pd_BAD12345");
        QVERIFY(account.paths.isEmpty());

        account.later = true;
        account.answers.insert("/api/app/pairing/devices/pd_gone1234/revoke", {404, "not_found", {}});
        directory.revoke("pd_gone1234");
        QCOMPARE(account.paths, QStringList{"/api/app/pairing/devices/pd_gone1234/revoke"});
        // Prepared before the 404 is delivered, because that answer sets off a reload of the list.
        // The first answerAll leaves the reload waiting, and the second one answers it from this
        // entry.
        account.answers.insert("/api/app/pairing", {200, "", pairingAnswer({pairedDevice("pd_kept1234", "Kept")}, "222222")});
        account.answerAll();
        QCOMPARE(revoked.count(), 1);
        QCOMPARE(revoked.first().first().toString(), QString("pd_gone1234"));
        QVERIFY(!relay.devices().contains("pd_gone1234"));
        // The reload has not been answered yet, so the device was removed locally on the 404
        // itself.
        QCOMPARE(directory.paired.size(), 1);
        QVERIFY(!directory.device("pd_gone1234").online);
        QCOMPARE(account.paths.last(), QString("/api/app/pairing"));
        account.answerAll();
        QCOMPARE(directory.pin, QString("222222"));

        // 200: the answer is the new pairing state.
        account.answers.insert("/api/app/pairing/devices/pd_kept1234/revoke", {200, "", pairingAnswer({}, "333333")});
        directory.revoke("pd_kept1234");
        account.answerAll();
        QCOMPARE(revoked.count(), 2);
        QVERIFY(directory.paired.isEmpty());
        QCOMPARE(directory.pin, QString("333333"));
        QVERIFY(relay.devices().isEmpty());
        // Since the paths were cleared: the first revoke, the reload after its 404 and the second
        // revoke. A 200 brings the new list with it and needs no reload.
        QCOMPARE(account.paths.size(), 3);

        // Another status is an account problem; nothing is removed.
        listAtRelay(relay, {relayDevice("pd_kept1234", "Kept")});
        account.answers.insert("/api/app/pairing/devices/pd_kept1234/revoke", {429, "", {}});
        directory.revoke("pd_kept1234");
        account.answerAll();
        QCOMPARE(revoked.count(), 2);
        QVERIFY(relay.devices().contains("pd_kept1234"));
        QCOMPARE(directory.accountMessage, QString("요청이 너무 많습니다. 잠시 뒤 다시 시도하세요."));

        // A completion after the directory is gone does nothing.
        auto later = std::make_unique<DeviceDirectory>(&relay);
        account.install(*later);
        later->refresh();
        // The request is still held at this point. Its completion therefore has to notice that the
        // directory it belongs to no longer exists.
        later.reset();
        account.answerAll();
    }

    // A relay device missing from the account list reloads it once while
    // no request is under way.
    void unpairedDeviceReloads()
    {
        RelayClient relay;
        DeviceDirectory directory(&relay);
        AccountService account;
        account.later = true;
        account.answers.insert("/api/app/pairing", {200, "", pairingAnswer({pairedDevice("pd_new12345", "New")})});
        account.install(directory);
        listAtRelay(relay, {relayDevice("pd_new12345", "New")});
        // The kind differs, so the relay has real news about the device, yet no second request
        // goes out while the first is unanswered.
        listAtRelay(relay, {relayDevice("pd_new12345", "New", "screen")});
        QCOMPARE(account.paths, QStringList{"/api/app/pairing"});
        account.answerAll();
        listAtRelay(relay, {relayDevice("pd_new12345", "New")});
        QCOMPARE(account.paths.size(), 1);
    }

    // The known store announces each device once and keeps the 200 ids
    // that sort last.
    void knownStore()
    {
        RelayClient relay;
        DeviceDirectory directory(&relay);
        KnownStore known;
        known.install(directory);
        QSignalSpy registered(&directory, &DeviceDirectory::deviceRegistered);
        listAtRelay(relay, {relayDevice("pd_one12345", "One"), relayDevice("pd_two12345", "Two")});
        QCOMPARE(registered.count(), 2);
        // Changes the kind of both devices: a change in a device's record is no new device, so
        // nothing is announced.
        listAtRelay(relay, {relayDevice("pd_one12345", "One", "screen"), relayDevice("pd_two12345", "Two", "screen")});
        QCOMPARE(registered.count(), 2);

        // A store that lists them already announces none.
        KnownStore listed;
        listed.stored = {"pd_one12345", "pd_two12345"};
        // Replaces the first store in the running directory. From here on its ids decide what
        // counts as known.
        listed.install(directory);
        listAtRelay(relay, {relayDevice("pd_one12345", "One"), relayDevice("pd_two12345", "Two")});
        QCOMPARE(registered.count(), 2);
        // With nothing new to add, the store is not written.
        QCOMPARE(listed.saves, 0);

        // 201 ids: the stored list holds the 200 that sort last.
        KnownStore full;
        // Fills the store to its limit with pd_00000000 to pd_00000199. The padding to eight
        // digits makes text order and number order the same.
        for (int i = 0; i < 200; ++i)
            full.stored.append(QStringLiteral("pd_%1").arg(i, 8, 10, QLatin1Char('0')));
        full.install(directory);
        // This id extends pd_00000000 and so sorts directly behind it, before pd_00000001. Of the
        // 201 ids the lowest, pd_00000000, is dropped, and the new one becomes the first in the
        // store.
        listAtRelay(relay, {relayDevice("pd_00000000a", "Extra")});
        QCOMPARE(registered.last(), QVariantList({"pd_00000000a", "Extra"}));
        QCOMPARE(full.stored.size(), 200);
        QCOMPARE(full.stored.first(), QString("pd_00000000a"));
        QVERIFY(!full.stored.contains("pd_00000000"));
        QCOMPARE(full.stored.last(), QString("pd_00000199"));
        // The set in memory keeps every id.
        listAtRelay(relay, {relayDevice("pd_00000000", "First")});
        // Two announcements from the start of the slot and one for the extra device. The id
        // dropped from the store is still known in memory and is not announced again.
        QCOMPARE(registered.count(), 3);
    }

    // Probes run for watched devices or those always probed, and again
    // only when the probe key changes.
    void probing()
    {
        ProbeListener listener("127.0.0.1", 0, greetingOf(kProbeId));
        const int port = listener.port();
        RelayClient relay;
        DeviceDirectory directory(&relay);
        QSignalSpy changed(&directory, &DeviceDirectory::changed);
        listAtRelay(relay, {relayDevice("pd_cam12345", "Cam", "camera", port), relayDevice("pd_none1234", "None")});
        QCOMPARE(directory.device("pd_cam12345").reach, DeviceReach::Unknown); // nobody watches
        QCOMPARE(listener.peers.size(), 0);

        // Starts probing at once for devices already listed; no new relay message is needed.
        directory.setAlwaysProbe({"pd_cam12345", "pd_none1234"});
        QCOMPARE(directory.device("pd_cam12345").reach, DeviceReach::Probing);
        // With no port or address to try, the result is known without connecting, so this device
        // never passes through Probing.
        QCOMPARE(directory.device("pd_none1234").reach, DeviceReach::External); // nothing to probe
        QTRY_COMPARE(directory.device("pd_cam12345").reach, DeviceReach::Local);
        QCOMPARE(directory.device("pd_cam12345").reachedAddress, QString("127.0.0.1"));
        QCOMPARE(listener.peers.size(), 1);

        // Another battery level: the same probe key, no new probe.
        QJsonObject update = relayDevice("pd_cam12345", "Cam", "camera", port);
        // Port, addresses and probe id stay the same, and those make up the key that decides about
        // a new probe.
        update.insert("battery", 12);
        relay.onText(text({{"t", "device"}, {"device", update}}));
        QCOMPARE(directory.device("pd_cam12345").reach, DeviceReach::Local);
        // A new probe id probes again; this listener does not know it.
        relay.onText(text({{"t", "device"}, {"device", relayDevice("pd_cam12345", "Cam", "camera", port, "probe-id-2")}}));
        // The old result is withdrawn as soon as the key changes; it does not stay until the new
        // probe ends. The listener still greets with the first id, so this probe fails and the
        // reached address is cleared with it.
        QCOMPARE(directory.device("pd_cam12345").reach, DeviceReach::Probing);
        QTRY_COMPARE(listener.peers.size(), 2);
        QTRY_COMPARE(directory.device("pd_cam12345").reach, DeviceReach::External);
        QVERIFY(directory.device("pd_cam12345").reachedAddress.isEmpty());

        // reprobe asks again with the same key.
        listener.greeting = greetingOf("probe-id-2");
        directory.reprobe("pd_cam12345");
        QTRY_COMPARE(directory.device("pd_cam12345").reach, DeviceReach::Local);
        QCOMPARE(listener.peers.size(), 3);
    }

    // Results for a device the relay no longer lists change nothing.
    void lateProbeResult()
    {
        ProbeListener silent("127.0.0.1");
        RelayClient relay;
        DeviceDirectory directory(&relay);
        // Set before the device is known. The wish is kept by id and takes effect when the relay
        // lists the device.
        directory.setAlwaysProbe({"pd_cam12345"});
        listAtRelay(relay, {relayDevice("pd_cam12345", "Cam", "camera", silent.port())});
        QCOMPARE(directory.device("pd_cam12345").reach, DeviceReach::Probing);
        QTRY_COMPARE(silent.peers.size(), 1);
        relay.onText(text({{"t", "device-gone"}, {"id", "pd_cam12345"}}));
        auto* probe = directory.findChild<DeviceProbe*>();
        QVERIFY(probe);
        QSignalSpy changed(&directory, &DeviceDirectory::changed);
        // Raises the probe's signals by hand, as a result would arrive that was already on its way
        // when the device left. The silent listener would never produce one.
        emit probe->reached("pd_cam12345", "127.0.0.1");
        emit probe->finished("pd_cam12345", true);
        QCOMPARE(changed.count(), 0);
        // Back at the relay without a probe, it has no stale result.
        directory.setAlwaysProbe({});
        listAtRelay(relay, {relayDevice("pd_cam12345", "Cam", "camera", silent.port())});
        QCOMPARE(directory.device("pd_cam12345").reach, DeviceReach::Unknown);
        QVERIFY(directory.device("pd_cam12345").reachedAddress.isEmpty());
    }

    // The first watcher turns the relay's watch on, probes every device and
    // loads the account list; the last one turns it off and drops previews.
    void watching()
    {
        ProbeListener listener("127.0.0.1", 0, greetingOf(kProbeId));
        RelayClient relay;
        DeviceDirectory directory(&relay);
        AccountService account;
        account.later = true;
        account.install(directory);
        // The list reload that the unknown device asks for fails.
        listAtRelay(relay, {relayDevice("pd_cam12345", "Cam", "camera", listener.port())});
        // The table is filled after the request was made but before it is answered, so the answer
        // is this 500. The directory therefore has no successful list yet, which is the condition
        // for the first watcher to load one.
        account.answers.insert("/api/app/pairing", {500, "", {}});
        account.answerAll();
        account.paths.clear();
        QSignalSpy watchingChanged(&directory, &DeviceDirectory::watchingChanged);
        QObject page;
        // On the heap, unlike page, so that this watcher can be destroyed in the middle of the
        // slot.
        auto other = std::make_unique<QObject>();

        directory.watch(&page, true);
        QVERIFY(relay.deviceWatch());
        QVERIFY(directory.watching());
        QCOMPARE(directory.device("pd_cam12345").reach, DeviceReach::Probing);
        QCOMPARE(account.paths, QStringList{"/api/app/pairing"}); // no 200 yet
        // A second watcher changes nothing for the relay or the account: no further signal and no
        // further request.
        directory.watch(other.get(), true);
        QCOMPARE(watchingChanged.count(), 1);
        QCOMPARE(account.paths.size(), 1);
        QTRY_COMPARE(directory.device("pd_cam12345").reach, DeviceReach::Local);
        account.answers.insert("/api/app/pairing", {200, "", pairingAnswer({pairedDevice("pd_cam12345", "Cam")})});
        account.answerAll();

        // Previews are kept while somebody watches, up to 1280 pixels a side.
        QSignalSpy previewChanged(&directory, &DeviceDirectory::previewChanged);
        const auto preview = [&relay](const QByteArray& jpeg) {
            relay.onText(text({{"t", "preview"}, {"id", "pd_cam12345"}, {"jpeg", QString::fromLatin1(jpeg.toBase64())}}));
        };
        // One pixel too many, first in width and then in height: each side is held to 1280 by
        // itself, and 1280 exactly is still accepted below.
        preview(jpegOf(1281, 720));
        preview(jpegOf(720, 1281));
        // Proper base64 that does not decode to a picture, which is dropped as quietly as one that
        // is too large.
        preview("not a picture");
        QCOMPARE(previewChanged.count(), 0);
        preview(jpegOf(1280, 720));
        QCOMPARE(previewChanged.count(), 1);
        QCOMPARE(directory.device("pd_cam12345").previewImage.size(), QSize(1280, 720));
        QVERIFY(directory.device("pd_cam12345").previewTime.isValid());

        // A watcher that goes away stops watching; the last one ends it.
        other.reset();
        QCOMPARE(watchingChanged.count(), 1);
        directory.watch(&page, false);
        QCOMPARE(watchingChanged.count(), 2);
        QCOMPARE(watchingChanged.last().first().toBool(), false);
        QVERIFY(!relay.deviceWatch());
        QVERIFY(directory.device("pd_cam12345").previewImage.isNull());
        QCOMPARE(directory.device("pd_cam12345").reach, DeviceReach::Local); // reach results stay
        // Small enough to be accepted, but nobody watches any more, so it is neither kept nor
        // announced.
        preview(jpegOf(320, 180));
        QCOMPARE(previewChanged.count(), 1);

        // Watching again after a 200 answer does not reload the list.
        directory.watch(&page, true);
        // Still the one request counted since the paths were cleared: its 200 answer is what makes
        // a reload needless now.
        QCOMPARE(account.paths.size(), 1);
        QCOMPARE(watchingChanged.count(), 3);
    }
};

// Creates the application object before the first slot; the sockets, the deadlines and the waiting
// checks all depend on its event handling.
QTEST_MAIN(TestDeviceDirectory)
#include "tst_devicedirectory.moc"
