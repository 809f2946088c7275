// The TCP API: line splitting and every command's answer of one session, then
// real clients on loopback: greeting, several lines per packet, QUIT, pushed
// tally and activator changes, many lines at once answered in batches while
// other clients are served, the line and write limits, who is served, and
// restarts.
#include "api/gate/apilistener.h"
#include "api/callpacer.h"
#include "api/gate/httpreply.h"
#include "api/state/statexml.h"
#include "api/tcpserver.h"
#include "api/tests/documentcounter.h"
#include "api/tests/otherprocess.h"
#include "api/tests/rawclient.h"
#include "api/tests/stalledclient.h"
#include "engine/area.h"
#include "engine/tests/enginefixture.h"
#include "platform/sysinfo.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace tolv;

namespace {

// A switcher of three inputs (A programme, B preview) with a "Probe" function
// that notes its call and a "Fail" function.
struct Desk : test::Desk {
    FunctionCall probed;
    int probes = 0;

    Desk()
    {
        engine.reg(QStringLiteral("Probe"), [this](const FunctionCall& call) {
            probed = call;
            ++probes;
            return FunctionResult::success(QStringLiteral("noted"));
        });
        engine.reg(QStringLiteral("Fail"),
                   [](const FunctionCall&) { return FunctionResult::failure(QStringLiteral("Input not found: x")); });
    }
};

using Client = test::RawClient;


struct Served {
    Desk desk;
    std::shared_ptr<ReplyBudget> budget;
    std::shared_ptr<ReplyBudget> inputBudget;
    TcpApiServer server;

    explicit Served(qint64 budgetCap = ReplyBudget::kSharedCap, qint64 inputCap = TcpApiServer::kUnreadInputCap)
        : budget(std::make_shared<ReplyBudget>(budgetCap))
        , inputBudget(std::make_shared<ReplyBudget>(inputCap, QStringLiteral("unread lines")))
        , server(desk.engine, nullptr, budget, inputBudget)
    {
    }
    // Clients bound to 127.0.0.k (k > 1) stand for the devices 192.168.1.k.
    void devicesOnTheNetwork()
    {
        server.setPeerAddressSource([](const QTcpSocket& socket) {
            const quint32 address = socket.peerAddress().toIPv4Address();
            if ((address & 0xff) <= 1)
                return socket.peerAddress();
            return QHostAddress((192u << 24) | (168u << 16) | (1u << 8) | (address & 0xff));
        });
    }

    bool start(bool lanOnly = true)
    {
        QString error;
        const bool ok = server.start(QStringLiteral("127.0.0.1"), 0, lanOnly, &error);
        if (!ok)
            qWarning() << error;
        return ok && server.port() != 0;
    }
    // A client past its greeting, from the loopback address `from` when
    // given.
    std::unique_ptr<Client> greeted(const QHostAddress& from = QHostAddress())
    {
        auto client = std::make_unique<Client>(server.port(), true, from);
        if (!client->waitFor("\r\n"))
            return nullptr;
        client->take();
        return client;
    }
};

QByteArray repeated(const QByteArray& line, int times)
{
    QByteArray bytes;
    for (int i = 0; i < times; ++i)
        bytes += line;
    return bytes;
}

// A TCP API whose engine paces the heavy calls of untrusted callers
// (tolv::CallPacer), on the desk's manual clock and a manual processor-time
// clock: "Heavy" costs the GUI thread 40 ms.
struct PacedServed {
    double cpuMs = 0.0;
    int heavyRuns = 0;
    bool installed = [this] {
        installAreas({[this](AreaContext& c) -> std::unique_ptr<Area> {
            return std::make_unique<CallPacer>(c, [this] { return cpuMs; });
        }});
        return true;
    }();
    Served s;

    PacedServed()
    {
        s.desk.engine.reg(QStringLiteral("Heavy"), [this](const FunctionCall&) {
            ++heavyRuns;
            cpuMs += 40.0;
            return FunctionResult::success();
        });
        s.devicesOnTheNetwork();
    }
    ~PacedServed() { installAreas({}); }
    // The device's first heavy lines (the strikes) make the kind heavy: they
    // run, each using a turn, and the next is refused.
    bool strikesFrom(Client& device)
    {
        device.send(repeated("FUNCTION Heavy\n", CallPacer::kStrikes + 1));
        return device.waitFor("\r\nFUNCTION ER Too many requests")
            && device.take().startsWith(repeated("FUNCTION OK Completed\r\n", CallPacer::kStrikes))
            && heavyRuns == CallPacer::kStrikes;
    }
};

QByteArray line(const QByteArray& text)
{
    return text + "\r\n";
}

} // namespace

class TcpServerTest : public QObject {
    Q_OBJECT

private slots:
    void takeLines_data();
    void takeLines();
    void answers_data();
    void answers();
    void functionCalls();
    void networkPeersAreMarked_data();
    void networkPeersAreMarked();
    void theProgramsOwnConnectionsAreNoLoopbackCallers();
    void xmlFraming();
    void httpLines_data();
    void httpLines();
    void httpEndsTheSession();
    void httpRequestRunsNothing_data();
    void httpRequestRunsNothing();
    void subscriptions();
    void queriesOfOneBurstShareOneDocument();

    void greetingAndPackets();
    void quitClosesAndIgnoresTheRest();
    void pushedTally();
    void pushedActivatorsBeforeTally();
    void manyLinesAnsweredInBatches();
    void slowLinesAnsweredWithinTheTimeOfAPass();
    void networkPipelinesTakeTurns();
    void heavyLineWaitsForItsTurn();
    void lineWhoseWorkEndsLaterIsAnsweredWhenDone();
    void secondDeviceTakesItsTurnDuringALoop();
    void pipelinedQueriesBuildTheDocumentOnce();
    void changesWhileNobodyListensAreNotPushedLater();
    void lineLimit();
    void unfinishedLinesOfManyConnectionsStayWithinTheBudget();
    void unfinishedLineTimesOut();
    void stalledReaderIsPausedAndKeepsItsAnswers();
    void stalledReaderClosedAfterTheTimeOut();
    void oneNetworkAddressCannotStarveTheOthers();
    void stalledReadersOfSomeAddressesMakeRoomForAnother();
    void slowReadersOfALargeDocumentShareOneCopy();
    void subscriberThatDoesNotReadIsDropped();
    void whoIsServed_data();
    void whoIsServed();
    void restartAndListenFailure();
};

void TcpServerTest::takeLines_data()
{
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<qsizetype>("rest");
    using L = QList<QByteArray>;
    QTest::newRow("LF") << L{"TALLY\n"} << L{"TALLY"} << qsizetype(0);
    QTest::newRow("CR LF") << L{"TALLY\r\n"} << L{"TALLY"} << qsizetype(0);
    QTest::newRow("two lines, one packet") << L{"TALLY\nVERSION\r\n"} << L{"TALLY", "VERSION"} << qsizetype(0);
    QTest::newRow("split line") << L{"TAL", "LY\r", "\n"} << L{"TALLY"} << qsizetype(0);
    QTest::newRow("unterminated rest") << L{"A\nBC"} << L{"A"} << qsizetype(2);
    QTest::newRow("empty lines kept") << L{"\n\r\n"} << L{"", ""} << qsizetype(0);
    QTest::newRow("inner CR stays") << L{"A\rB\n"} << L{"A\rB"} << qsizetype(0);
    QTest::newRow("only one CR dropped") << L{"A\r\r\n"} << L{"A\r"} << qsizetype(0);
}

// 20 pipelined XMLTEXT lines (and an XML line) build the state document
// once, also when building it uses up the time of a pass (their answers
// then take several passes); a function between them makes the next line
// see its change.
void TcpServerTest::pipelinedQueriesBuildTheDocumentOnce()
{
    test::CountedDocuments counted;
    Served s;
    counted.clock = s.desk.clock.get();
    counted.buildMs = TcpApiServer::kPassMs;
    QVERIFY(s.start());
    auto client = s.greeted();
    QVERIFY(client);
    counted.built = 0;
    client->send(repeated("XMLTEXT vozi/version\n", 20) + "XML\nXMLTEXT vozi/inputs/input[1]/@title\n"
                 + "FUNCTION SetInputName Input=1&Value=Renamed\nXMLTEXT vozi/inputs/input[1]/@title\nTALLY\n");
    QVERIFY(client->waitFor("TALLY OK"));
    const QByteArray version = "XMLTEXT OK " + Settings::appVersion().toUtf8() + "\r\n";
    QCOMPARE(client->received.count(version), 20);
    QCOMPARE(client->received.count("\r\nXML "), 1);
    const qsizetype before = client->received.indexOf("XMLTEXT OK A\r\n");
    QVERIFY(before > 0);
    QVERIFY(client->received.indexOf("XMLTEXT OK Renamed\r\n") > before);
    QCOMPARE(counted.built, 2);
}

void TcpServerTest::manyLinesAnsweredInBatches()
{
    Served s;
    QVERIFY(s.start());
    auto flood = s.greeted();
    auto other = s.greeted();
    QVERIFY(flood && other);
    constexpr int kLines = 20000;
    QByteArray lines;
    for (int i = 0; i < kLines; ++i)
        lines += "FUNCTION Probe Value=" + QByteArray::number(i) + "\n";
    flood->send(lines);
    flood->socket.flush();
    // No pass of the event loop answers more than one batch of a client's
    // lines; another client's line comes in between.
    int passes = 0;
    int before = 0;
    bool otherAnswered = false;
    other->send("FUNCTION Probe Value=other\n");
    while (s.desk.probes < kLines + 1 && passes < 100000) {
        QCoreApplication::processEvents();
        QVERIFY2(s.desk.probes - before <= 2 * TcpApiServer::kLinesPerPass, QByteArray::number(s.desk.probes - before));
        before = s.desk.probes;
        otherAnswered = otherAnswered || other->received.contains("FUNCTION OK");
        if (!otherAnswered)
            QVERIFY(s.desk.probes < kLines);
        ++passes;
    }
    QCOMPARE(s.desk.probes, kLines + 1);
    QVERIFY(passes > kLines / TcpApiServer::kLinesPerPass / 2);
    // Every line answered, in order.
    QVERIFY(QTest::qWaitFor([&] { return flood->received.count("FUNCTION OK Completed") == kLines; }, 10000));
    QCOMPARE(s.desk.probed.value, QStringLiteral("19999"));
}

// Clients on the network that pipeline many lines on many connections
// share one batch a pass of the event loop, in turns: 24 connections from 8
// devices with 3,000 lines each answer at most one batch a pass between
// them, and a ninth device's line, and this computer's, are answered within
// two batches of arriving.
void TcpServerTest::networkPipelinesTakeTurns()
{
    Served s;
    int marked = -1;
    int localMarked = -1;
    s.desk.engine.reg(QStringLiteral("Mark"), [&](const FunctionCall& call) {
        (call.untrustedPeer ? marked : localMarked) = s.desk.probes;
        return FunctionResult::success();
    });
    s.devicesOnTheNetwork();
    QVERIFY(s.start());
    constexpr int kDevices = 8;
    constexpr int kLines = 3000;
    std::vector<std::unique_ptr<Client>> flood;
    for (int i = 0; i < 3 * kDevices; ++i) {
        flood.push_back(s.greeted(QHostAddress(QStringLiteral("127.0.0.%1").arg(2 + i % kDevices))));
        QVERIFY(flood.back());
    }
    auto newcomer = s.greeted(QHostAddress(QStringLiteral("127.0.0.20")));
    auto local = s.greeted();
    QVERIFY(newcomer && local);
    const QByteArray lines = repeated("FUNCTION Probe Value=flood\n", kLines);
    for (auto& client : flood) {
        client->send(lines);
        client->socket.flush();
    }
    const int total = 3 * kDevices * kLines;
    int before = 0;
    int busiest = 0;
    int sentAt = -1;
    for (int passes = 0; (marked < 0 || localMarked < 0 || s.desk.probes < total) && passes < 200000; ++passes) {
        QCoreApplication::processEvents();
        busiest = std::max(busiest, s.desk.probes - before);
        before = s.desk.probes;
        if (sentAt < 0 && s.desk.probes >= 1000) {
            sentAt = s.desk.probes;
            newcomer->send("FUNCTION Mark\n");
            newcomer->socket.flush();
            local->send("FUNCTION Mark\n");
            local->socket.flush();
        }
    }
    QCOMPARE(s.desk.probes, total);
    QVERIFY2(busiest <= TcpApiServer::kLinesPerPass, QByteArray::number(busiest));
    QVERIFY(sentAt >= 0 && marked >= 0 && localMarked >= 0);
    QVERIFY2(marked - sentAt <= 2 * TcpApiServer::kLinesPerPass, QByteArray::number(marked - sentAt));
    QVERIFY2(localMarked - sentAt <= 2 * TcpApiServer::kLinesPerPass, QByteArray::number(localMarked - sentAt));
    // Every line answered, in order, on every connection.
    for (auto& client : flood)
        QVERIFY(QTest::qWaitFor([&] { return client->received.count("FUNCTION OK Completed") == kLines; }, 10000));
}

// A client on the network whose heavy call comes shortly before its turn
// waits for it: its next lines wait behind it, and it runs once the clock
// reached its turn; one that comes long before its turn is refused at once,
// as is another one's heavy call after it; this computer's is never held.
// The kind is heavy once its first calls (the strikes) were, each using a
// turn.
void TcpServerTest::heavyLineWaitsForItsTurn()
{
    PacedServed p;
    Served& s = p.s;
    QVERIFY(s.start());
    auto device = s.greeted(QHostAddress(QStringLiteral("127.0.0.2")));
    auto other = s.greeted(QHostAddress(QStringLiteral("127.0.0.3")));
    auto local = s.greeted();
    QVERIFY(device && other && local);
    QVERIFY(p.strikesFrom(*device));

    s.desk.clock->advance(CallPacer::kStrikes * CallPacer::kSpacingMs - 1000);
    device->send("FUNCTION Heavy\nFUNCTION Probe Value=after\n");
    QTest::qWait(100);
    QCOMPARE(p.heavyRuns, CallPacer::kStrikes);
    QCOMPARE(s.desk.probes, 0);
    QCOMPARE(device->received, QByteArray());

    other->send("FUNCTION Heavy\n");
    QVERIFY(other->waitFor("\r\n"));
    QVERIFY2(other->received.startsWith("FUNCTION ER Too many requests"), other->received.constData());
    local->send("FUNCTION Heavy\n");
    QVERIFY(local->waitFor("FUNCTION OK Completed\r\n"));
    QCOMPARE(p.heavyRuns, CallPacer::kStrikes + 1);

    s.desk.clock->advance(1000);
    QVERIFY(device->waitFor(repeated("FUNCTION OK Completed\r\n", 2)));
    QCOMPARE(p.heavyRuns, CallPacer::kStrikes + 2);
    QCOMPARE(s.desk.probes, 1);
    QCOMPARE(s.desk.probed.value, QStringLiteral("after"));
}

// A FUNCTION line whose work ends later (a snapshot's file being written)
// is answered once it is done, with its answer, and the connection's next
// lines wait behind it; a trusted client's and an untrusted one's alike.
// Other clients are served meanwhile.
void TcpServerTest::lineWhoseWorkEndsLaterIsAnsweredWhenDone()
{
    Served s;
    s.devicesOnTheNetwork();
    QList<std::shared_ptr<PendingResult>> later;
    s.desk.engine.reg(QStringLiteral("Later"), [&later](const FunctionCall&) {
        later.append(std::make_shared<PendingResult>());
        return FunctionResult::pendingOn(later.last(), QStringLiteral("Queued."));
    });
    QVERIFY(s.start());
    for (const QHostAddress& from : {QHostAddress(), QHostAddress(QStringLiteral("127.0.0.2"))}) {
        later.clear();
        s.desk.probes = 0;
        auto client = s.greeted(from);
        auto other = s.greeted(QHostAddress(QStringLiteral("127.0.0.3")));
        QVERIFY(client && other);
        client->send("FUNCTION Later\nFUNCTION Probe Value=after\nFUNCTION Later\n");
        QTRY_COMPARE(later.size(), 1);
        QTest::qWait(50);
        QCOMPARE(client->received, QByteArray());
        QCOMPARE(s.desk.probes, 0);
        other->send("TALLY\n");
        QVERIFY(other->waitFor("TALLY OK"));

        later.first()->finish(FunctionResult::success());
        QVERIFY(client->waitFor("FUNCTION OK Completed\r\nFUNCTION OK Completed\r\n"));
        QCOMPARE(client->take(), QByteArray("FUNCTION OK Completed\r\nFUNCTION OK Completed\r\n"));
        QCOMPARE(s.desk.probes, 1);
        QCOMPARE(s.desk.probed.value, QStringLiteral("after"));
        QTRY_COMPARE(later.size(), 2);
        later.last()->finish(FunctionResult::failure(QStringLiteral("The file could not be written.")));
        QVERIFY(client->waitFor("\r\n"));
        QCOMPARE(client->take(), QByteArray("FUNCTION ER The file could not be written.\r\n"));
    }
}

// While one device loops on a heavy kind, a second device's heavy line is
// refused and told when to come back; shortly before then the first
// device's is refused, since the turn is the second's, whose line, sent
// then, waits for it and runs in it.
void TcpServerTest::secondDeviceTakesItsTurnDuringALoop()
{
    PacedServed p;
    QVERIFY(p.s.start());
    auto looping = p.s.greeted(QHostAddress(QStringLiteral("127.0.0.2")));
    auto second = p.s.greeted(QHostAddress(QStringLiteral("127.0.0.3")));
    QVERIFY(looping && second && p.strikesFrom(*looping));
    second->send("FUNCTION Heavy\n");
    QVERIFY(second->waitFor(" s.\r\n"));
    const qint64 wait = CallPacer::kStrikes * CallPacer::kSpacingMs;
    const QByteArray told = second->take();
    QVERIFY2(told.endsWith(QStringLiteral("Try again in %1 s.\r\n").arg(wait / 1000).toUtf8()), told.constData());

    p.s.desk.clock->advance(wait - 1000);
    looping->take();
    looping->send("FUNCTION Heavy\n");
    QVERIFY(looping->waitFor(" s.\r\n"));
    QVERIFY2(looping->received.startsWith("FUNCTION ER Too many requests"), looping->received.constData());
    second->send("FUNCTION Heavy\n");
    QTest::qWait(100);
    QCOMPARE(second->received, QByteArray());
    QCOMPARE(p.heavyRuns, CallPacer::kStrikes);

    p.s.desk.clock->advance(1000);
    QVERIFY(second->waitFor("FUNCTION OK Completed\r\n"));
    QCOMPARE(p.heavyRuns, CallPacer::kStrikes + 1);
}

// Lines that take long are answered only as many a pass as fit in its
// time: a function that takes 4 ms lets three of them run in a pass of
// 10 ms, and another client's line comes in between.
void TcpServerTest::slowLinesAnsweredWithinTheTimeOfAPass()
{
    Served s;
    int slow = 0;
    s.desk.engine.reg(QStringLiteral("Slow"), [&](const FunctionCall&) {
        ++slow;
        s.desk.clock->advance(4);
        return FunctionResult::success();
    });
    QVERIFY(s.start());
    auto flood = s.greeted();
    auto other = s.greeted();
    QVERIFY(flood && other);
    flood->send(repeated("FUNCTION Slow\n", 30));
    flood->socket.flush();
    other->send("FUNCTION Probe\n");
    other->socket.flush();
    int passes = 0;
    int before = 0;
    int slowBeforeOther = -1;
    while (slow < 30 && passes < 100000) {
        QCoreApplication::processEvents();
        QVERIFY2(slow - before <= 3, QByteArray::number(slow - before));
        before = slow;
        if (slowBeforeOther < 0 && s.desk.probes > 0)
            slowBeforeOther = slow;
        ++passes;
    }
    QCOMPARE(slow, 30);
    QVERIFY2(slowBeforeOther >= 0 && slowBeforeOther < 30, QByteArray::number(slowBeforeOther));
    QVERIFY(flood->waitFor(repeated("FUNCTION OK Completed\r\n", 30)));
    QVERIFY(other->waitFor("FUNCTION OK"));
}

// The XML and XMLTEXT lines of one burst share one document, as long as
// no other command comes between them and the engine's revisions stay;
// each answer is the one a document of its own would give.
void TcpServerTest::queriesOfOneBurstShareOneDocument()
{
    test::CountedDocuments counted;
    Desk d;
    tcp::Session session(d.engine);
    for (int i = 0; i < 20; ++i)
        QCOMPARE(session.handle("XMLTEXT vozi/inputs/input[2]/@title"), line("XMLTEXT OK B"));
    QVERIFY(session.handle("XML").contains("title=\"B\""));
    QCOMPARE(counted.built, 1);
    // A function may change what the document says.
    QCOMPARE(session.handle("FUNCTION SetInputName Input=2&Value=Renamed"), line("FUNCTION OK Completed"));
    QCOMPARE(session.handle("XMLTEXT vozi/inputs/input[2]/@title"), line("XMLTEXT OK Renamed"));
    QCOMPARE(counted.built, 2);
    QCOMPARE(session.handle("TALLY"), line("TALLY OK 120"));
    QCOMPARE(session.handle("XMLTEXT vozi/inputs/input[2]/@title"), line("XMLTEXT OK Renamed"));
    QCOMPARE(counted.built, 3);
    // So may anyone else between two lines: the revisions tell.
    QVERIFY(d.call(QStringLiteral("SetInputName"), QStringLiteral("2"), QStringLiteral("Again")).ok);
    QCOMPARE(session.handle("XMLTEXT vozi/inputs/input[2]/@title"), line("XMLTEXT OK Again"));
    QCOMPARE(counted.built, 4);
    QCOMPARE(session.handle("XMLTEXT vozi/[") , line("XMLTEXT ER Invalid XPath expression."));
    QCOMPARE(counted.built, 4);
    // The end of a burst lets the document go.
    session.endBurst();
    QCOMPARE(session.handle("XMLTEXT vozi/inputs/input[2]/@title"), line("XMLTEXT OK Again"));
    QCOMPARE(counted.built, 5);
}

void TcpServerTest::takeLines()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(qsizetype, rest);
    Desk d;
    tcp::Session session(d.engine);
    QList<QByteArray> got;
    for (const QByteArray& read : reads)
        got += session.takeLines(read);
    QCOMPARE(got, lines);
    QCOMPARE(session.bufferedBytes(), rest);
}

void TcpServerTest::answers_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    const QByteArray version = Settings::appVersion().toUtf8();
    QTest::newRow("TALLY") << QByteArray("TALLY") << line("TALLY OK 120");
    QTest::newRow("TALLY with words") << QByteArray("TALLY me now") << line("TALLY OK 120");
    QTest::newRow("tally in lower case") << QByteArray("tally") << line("tally ER Unknown Command");
    QTest::newRow("leading space") << QByteArray(" TALLY") << line(" ER Unknown Command");
    QTest::newRow("tab is no separator") << QByteArray("TALLY\tx") << line("TALLY\tx ER Unknown Command");
    QTest::newRow("empty line") << QByteArray("") << QByteArray();
    QTest::newRow("spaces only") << QByteArray("   ") << QByteArray();
    QTest::newRow("VERSION") << QByteArray("VERSION") << line("VERSION OK " + version);
    QTest::newRow("QUIT") << QByteArray("QUIT") << line("QUIT OK Bye");
    QTest::newRow("ACTS") << QByteArray("ACTS input 2") << line("ACTS OK Input 2 0");
    QTest::newRow("ACTS unknown") << QByteArray("ACTS Nope") << line("ACTS ER Invalid Activator");
    QTest::newRow("XMLTEXT") << QByteArray("XMLTEXT  /vozi/inputs/input[2]/@title ") << line("XMLTEXT OK B");
    QTest::newRow("XMLTEXT active") << QByteArray("XMLTEXT vozi/active") << line("XMLTEXT OK 1");
    QTest::newRow("XMLTEXT nothing") << QByteArray("XMLTEXT /vozi/nothing") << line("XMLTEXT ER XML Entry Not Found");
    QTest::newRow("XMLTEXT refused") << QByteArray("XMLTEXT /vozi/[") << line("XMLTEXT ER Invalid XPath expression.");
    QTest::newRow("XMLTEXT empty value") << QByteArray("XMLTEXT /vozi/dynamic/input1") << line("XMLTEXT OK ");
    QTest::newRow("SUBSCRIBE ACTS") << QByteArray("SUBSCRIBE ACTS") << line("SUBSCRIBE OK ACTS Subscribed");
    QTest::newRow("SUBSCRIBE two spaces") << QByteArray("SUBSCRIBE  ACTS") << line("SUBSCRIBE OK ACTS Subscribed");
    QTest::newRow("SUBSCRIBE TALLY") << QByteArray("SUBSCRIBE TALLY now")
                                     << QByteArray("SUBSCRIBE OK TALLY Subscribed\r\nTALLY OK 120\r\n");
    QTest::newRow("UNSUBSCRIBE TALLY") << QByteArray("UNSUBSCRIBE TALLY") << line("UNSUBSCRIBE OK TALLY Unsubscribed");
    QTest::newRow("SUBSCRIBE lower case") << QByteArray("SUBSCRIBE tally") << line("SUBSCRIBE ER Unknown Command");
    QTest::newRow("SUBSCRIBE nothing") << QByteArray("SUBSCRIBE") << line("SUBSCRIBE ER Unknown Command");
    // No replay session is open.
    QTest::newRow("REPLAYXML") << QByteArray("REPLAYXML") << line("REPLAYXML ER Unknown Command");
    QTest::newRow("REPLAYEVENTSXMLTEXT") << QByteArray("REPLAYEVENTSXMLTEXT /events")
                                         << line("REPLAYEVENTSXMLTEXT ER Unknown Command");
    QTest::newRow("replayxml") << QByteArray("replayxml") << line("replayxml ER Unknown Command");
    QTest::newRow("invalid UTF-8") << QByteArray("X\xff") << line(QString::fromUtf8("X\xef\xbf\xbd").toUtf8() + " ER Unknown Command");
}

void TcpServerTest::answers()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    Desk d;
    tcp::Session session(d.engine);
    bool quit = true;
    QCOMPARE(session.handle(request, &quit), reply);
    QCOMPARE(quit, request == "QUIT");
}

void TcpServerTest::functionCalls()
{
    Desk d;
    tcp::Session session(d.engine);
    QCOMPARE(session.handle("FUNCTION Probe Input=2&value=a%20b&Function=Fail"), line("FUNCTION OK Completed"));
    QCOMPARE(d.probes, 1);
    QCOMPARE(d.probed.function, QStringLiteral("Probe"));
    QCOMPARE(d.probed.input, QStringLiteral("2"));
    QCOMPARE(d.probed.value, QStringLiteral("a b"));
    QCOMPARE(d.probed.origin, Origin::External);
    QCOMPARE(session.handle("FUNCTION Probe"), line("FUNCTION OK Completed"));
    QCOMPARE(d.probed.input, QString());
    QCOMPARE(session.handle("FUNCTION Fail"), line("FUNCTION ER Input not found: x"));
    QCOMPARE(session.handle("FUNCTION  Probe"), line("FUNCTION ER Function parameter is required."));
    QCOMPARE(session.handle("FUNCTION NoSuch"), line("FUNCTION ER No suitable Function could be found."));
    QCOMPARE(d.probes, 2);
    // A real switch: the tally follows.
    QCOMPARE(session.handle("FUNCTION PreviewInput Input=3"), line("FUNCTION OK Completed"));
    QCOMPARE(session.handle("TALLY"), line("TALLY OK 102"));
}

void TcpServerTest::networkPeersAreMarked_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addColumn<bool>("untrusted");
    QTest::addColumn<QString>("address"); // as the calls carry it
    QTest::newRow("loopback") << "127.0.0.1" << false << "127.0.0.1";
    QTest::newRow("mapped loopback") << "::ffff:127.0.0.1" << false << "127.0.0.1";
    QTest::newRow("network") << "192.168.1.20" << true << "192.168.1.20";
    QTest::newRow("mapped network") << "::ffff:10.0.0.7" << true << "10.0.0.7";
}

// The protocol has no login: a caller off loopback is served only while the
// API has no password, and its calls are marked; every call carries the
// caller's address.
void TcpServerTest::networkPeersAreMarked()
{
    QFETCH(QString, peer);
    QFETCH(bool, untrusted);
    QFETCH(QString, address);
    Served s;
    s.server.setPeerAddressSource([peer](const QTcpSocket&) { return QHostAddress(peer); });
    QVERIFY(s.start());
    auto client = s.greeted();
    QVERIFY(client);
    client->send(line("FUNCTION Probe"));
    QVERIFY(client->waitFor("FUNCTION OK"));
    QCOMPARE(s.desk.probes, 1);
    QCOMPARE(s.desk.probed.untrustedPeer, untrusted);
    QCOMPARE(s.desk.probed.peer, address);
}

// A connection the program makes to its own TCP API (the test's own
// client here, as a stream input pulling "tcp://127.0.0.1:<port>" would) is
// a caller's on the network: its calls are untrusted, and while a password
// is set it is not served at all. Another program on this computer keeps
// the loopback caller's place.
void TcpServerTest::theProgramsOwnConnectionsAreNoLoopbackCallers()
{
    Served s;
    s.server.setFindsOwnConnections(true);
    QVERIFY(s.start());
    auto own = s.greeted();
    QVERIFY(own);
    own->send(line("FUNCTION Probe"));
    QVERIFY(own->waitFor("FUNCTION OK"));
    QCOMPARE(s.desk.probes, 1);
    QVERIFY(s.desk.probed.untrustedPeer);
    const QByteArray other = test::requestFromOtherProcess(s.server.port(), "FUNCTION Probe\nQUIT\n");
    QVERIFY2(other.contains("FUNCTION OK"), other.constData());
    QCOMPARE(s.desk.probes, 2);
    QVERIFY(!s.desk.probed.untrustedPeer);

    s.server.setPasswordSet(true);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused a connection the program made to itself")));
    Client refused(s.server.port());
    QVERIFY(refused.waitClosed());
    QCOMPARE(refused.received, QByteArray());
    QVERIFY(test::requestFromOtherProcess(s.server.port(), "QUIT\n").startsWith("VERSION OK"));
}

void TcpServerTest::xmlFraming()
{
    Desk d;
    Settings settings;
    settings.reportedVersion = QStringLiteral("9.9 ü");
    d.engine.setSettings(settings);
    tcp::Session session(d.engine);
    const QByteArray document = buildStateXml(d.engine).toUtf8();
    QCOMPARE(session.handle("XML"), "XML " + QByteArray::number(document.size() + 2) + "\r\n" + document + "\r\n");
    QVERIFY(document.contains("<version>9.9 ü</version>"));
    QCOMPARE(session.greeting(), line("VERSION OK 9.9 ü"));
    QCOMPARE(session.handle("VERSION x"), line("VERSION OK 9.9 ü"));
}

void TcpServerTest::httpLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("commandSeen");
    QTest::addColumn<bool>("http");
    QTest::newRow("form POST") << QByteArray("POST / HTTP/1.1") << false << true;
    QTest::newRow("GET with a query") << QByteArray("GET /api?Function=Cut HTTP/1.1") << false << true;
    QTest::newRow("request line after a command") << QByteArray("PUT /x HTTP/1.0") << true << true;
    QTest::newRow("absolute target") << QByteArray("GET http://127.0.0.1:8099/ HTTP/1.1") << true << true;
    QTest::newRow("CORS preflight") << QByteArray("OPTIONS * HTTP/1.1") << false << true;
    QTest::newRow("HTTP/2 preface") << QByteArray("PRI * HTTP/2.0") << false << true;
    QTest::newRow("version without a minor") << QByteArray("GET / HTTP/2") << true << true;
    QTest::newRow("no version") << QByteArray("GET / HTTP/") << false << false;
    QTest::newRow("version with text after it") << QByteArray("GET / HTTP/1.1 x") << true << false;
    QTest::newRow("no target") << QByteArray("GET  HTTP/1.1") << true << false;
    QTest::newRow("lower-case method") << QByteArray("get / HTTP/1.1") << true << false;
    QTest::newRow("Host before any command") << QByteArray("Host: 127.0.0.1:8099") << false << true;
    QTest::newRow("header before any command") << QByteArray("Content-Type: text/plain") << false << true;
    QTest::newRow("empty header value") << QByteArray("Origin:") << false << true;
    QTest::newRow("header after a command") << QByteArray("Host: 127.0.0.1:8099") << true << false;
    QTest::newRow("space before the colon") << QByteArray("Host : x") << false << false;
    QTest::newRow("colon first") << QByteArray(":x") << false << false;
    QTest::newRow("FUNCTION with a colon") << QByteArray("FUNCTION SetText Value=a:b") << false << false;
    QTest::newRow("FUNCTION ending like HTTP") << QByteArray("FUNCTION Probe HTTP/1.1") << false << false;
    QTest::newRow("XMLTEXT") << QByteArray("XMLTEXT vozi/inputs/input[1]/@title") << false << false;
    QTest::newRow("TALLY") << QByteArray("TALLY") << false << false;
    QTest::newRow("empty") << QByteArray() << false << false;
}

void TcpServerTest::httpLines()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, commandSeen);
    QFETCH(bool, http);
    QCOMPARE(tcp::looksLikeHttp(line, commandSeen), http);
}

// A session answers nothing from the first line of HTTP on; header lines
// count only before its first command, and a line that is no command does
// not count as one.
void TcpServerTest::httpEndsTheSession()
{
    Desk d;
    tcp::Session fresh(d.engine);
    QCOMPARE(fresh.handle("nonsense"), line("nonsense ER Unknown Command"));
    QVERIFY(!fresh.sawHttp());
    QCOMPARE(fresh.handle("Host: 127.0.0.1"), QByteArray());
    QVERIFY(fresh.sawHttp());
    QCOMPARE(fresh.handle("FUNCTION Probe"), QByteArray());
    QCOMPARE(d.probes, 0);

    tcp::Session client(d.engine);
    QCOMPARE(client.handle("SUBSCRIBE nothing"), line("SUBSCRIBE ER Unknown Command"));
    QCOMPARE(client.handle("Label: x"), line("Label: ER Unknown Command"));
    QVERIFY(!client.sawHttp());
    QCOMPARE(client.handle("FUNCTION Probe"), line("FUNCTION OK Completed"));
    QCOMPARE(d.probes, 1);
}

void TcpServerTest::httpRequestRunsNothing_data()
{
    QTest::addColumn<QByteArray>("request");
    // What curl --data-binary sends with the header of a text/plain form.
    QTest::newRow("text/plain POST")
        << QByteArray("POST / HTTP/1.1\r\nHost: 127.0.0.1:8099\r\nUser-Agent: curl/7.88.1\r\nAccept: */*\r\n"
                      "Content-Type: text/plain\r\nContent-Length: 40\r\n\r\n"
                      "FUNCTION Probe Value=x\r\n");
    // A request line cut from its head (a client that sent the rest first).
    QTest::newRow("headers first") << QByteArray("Host: x\r\n\r\nFUNCTION Probe Value=x\r\n");
    // A command, then a request: the command was the client's own.
    QTest::newRow("after a command") << QByteArray("TALLY\r\nGET / HTTP/1.1\r\n\r\nFUNCTION Probe\r\n");
}

// A request a browser sends to this port ends the connection at the line
// that shows it; what came after it never runs. The refusal is logged once
// a minute per address.
void TcpServerTest::httpRequestRunsNothing()
{
    QFETCH(QByteArray, request);
    Served s;
    QVERIFY(s.start());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("closed 127.0.0.1: it sent HTTP")));
    QTest::failOnWarning(QRegularExpression(QStringLiteral("it sent HTTP")));
    for (int i = 0; i < 3; ++i) {
        auto client = s.greeted();
        QVERIFY(client);
        client->send(request);
        QVERIFY(client->waitClosed());
        QVERIFY(!client->received.contains("FUNCTION"));
        QVERIFY(!client->received.contains("Unknown Command"));
    }
    QCOMPARE(s.desk.probes, 0);
    QTRY_COMPARE(s.server.connectionCount(), 0);

    // A minute later the next one is logged again.
    s.desk.clock->advance(TcpApiServer::kHttpLogIntervalMs);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("closed 127.0.0.1: it sent HTTP")));
    auto later = s.greeted();
    QVERIFY(later);
    later->send(request);
    QVERIFY(later->waitClosed());
    QCOMPARE(s.desk.probes, 0);
}

void TcpServerTest::subscriptions()
{
    Desk d;
    tcp::Session session(d.engine);
    QVERIFY(!session.tallySubscribed() && !session.activatorsSubscribed());
    session.handle("SUBSCRIBE tally");
    QVERIFY(!session.tallySubscribed());
    session.handle("SUBSCRIBE TALLY");
    session.handle("SUBSCRIBE  ACTS  extra");
    QVERIFY(session.tallySubscribed() && session.activatorsSubscribed());
    session.handle("UNSUBSCRIBE TALLY");
    QVERIFY(!session.tallySubscribed() && session.activatorsSubscribed());
}

void TcpServerTest::greetingAndPackets()
{
    Served s;
    QVERIFY(s.start());
    QVERIFY(s.server.isListening());
    Client client(s.server.port());
    QVERIFY(client.waitFor("\r\n"));
    QCOMPARE(client.take(), line("VERSION OK " + Settings::appVersion().toUtf8()));
    QCOMPARE(s.server.connectionCount(), 1);

    client.send("TALLY\r\nVERSION\nFUNCTION Probe Value=1\n");
    QVERIFY(client.waitFor("FUNCTION"));
    QCOMPARE(client.take(), line("TALLY OK 120") + line("VERSION OK " + Settings::appVersion().toUtf8())
                                + line("FUNCTION OK Completed"));
    client.socket.disconnectFromHost();
    QVERIFY(QTest::qWaitFor([&] { return s.server.connectionCount() == 0; }, 5000));
}

void TcpServerTest::quitClosesAndIgnoresTheRest()
{
    Served s;
    QVERIFY(s.start());
    auto client = s.greeted();
    QVERIFY(client);
    client->send("QUIT\nTALLY\n");
    QVERIFY(client->waitClosed());
    QCOMPARE(client->received, line("QUIT OK Bye"));
    QVERIFY(QTest::qWaitFor([&] { return s.server.connectionCount() == 0; }, 5000));
}

void TcpServerTest::pushedTally()
{
    Served s;
    QVERIFY(s.start());
    auto subscriber = s.greeted();
    auto bystander = s.greeted();
    QVERIFY(subscriber && bystander);
    subscriber->send("SUBSCRIBE TALLY\n");
    QVERIFY(subscriber->waitFor("TALLY OK 120\r\n"));
    QCOMPARE(subscriber->take(), QByteArray("SUBSCRIBE OK TALLY Subscribed\r\nTALLY OK 120\r\n"));

    // A cut by the operator, not through the API, reaches the subscriber.
    QVERIFY(s.desk.call(QStringLiteral("Cut")).ok);
    QVERIFY(subscriber->waitFor("\r\n"));
    QCOMPARE(subscriber->take(), line("TALLY OK 210"));

    // A transition on the engine's clock: both inputs on programme while it
    // runs, then the new programme when it completes.
    s.desk.clock->set(10000);
    QVERIFY(s.desk.engine.requestTransition(test::makeCall(), QStringLiteral("Fade"), 1000, QStringLiteral("Fade"), 0).ok);
    QVERIFY(subscriber->waitFor("TALLY OK 110\r\n"));
    subscriber->take();
    s.desk.tickAt(10500);
    s.desk.tickAt(11000);
    QVERIFY(subscriber->waitFor("TALLY OK 120\r\n"));
    subscriber->take();

    // A function that changes nothing still sends the tally, once.
    QVERIFY(s.desk.call(QStringLiteral("Probe")).ok);
    QVERIFY(subscriber->waitFor("\r\n"));
    QCOMPARE(subscriber->take(), line("TALLY OK 120"));
    // A failing one sends nothing; the bystander never got a pushed line.
    QVERIFY(!s.desk.call(QStringLiteral("Fail")).ok);
    bystander->send("VERSION\n");
    QVERIFY(bystander->waitFor("VERSION OK"));
    QVERIFY(!bystander->received.contains("TALLY"));
    QCOMPARE(subscriber->received, QByteArray());

    subscriber->send("UNSUBSCRIBE TALLY\n");
    QVERIFY(subscriber->waitFor("\r\n"));
    subscriber->take();
    QVERIFY(s.desk.call(QStringLiteral("Cut")).ok);
    subscriber->send("VERSION\n");
    QVERIFY(subscriber->waitFor("VERSION OK"));
    QVERIFY(!subscriber->received.contains("TALLY"));
}

void TcpServerTest::pushedActivatorsBeforeTally()
{
    Served s;
    QVERIFY(s.start());
    auto client = s.greeted();
    QVERIFY(client);
    client->send("SUBSCRIBE ACTS\nSUBSCRIBE TALLY\n");
    QVERIFY(client->waitFor("TALLY OK 120\r\n"));
    client->take();
    // The reply of the FUNCTION line comes before the events it caused.
    client->send("FUNCTION Cut\n");
    QVERIFY(client->waitFor("TALLY OK 210\r\n"));
    QCOMPARE(client->take(), line("FUNCTION OK Completed") + line("ACTS OK Input 1 0") + line("ACTS OK Input 2 1")
                                 + line("ACTS OK InputPreview 2 0") + line("ACTS OK InputPreview 1 1")
                                 + line("TALLY OK 210"));
    // Activator changes without a tally change push ACTS lines only.
    s.desk.state().masterMuted = true;
    s.desk.engine.changed(true);
    QVERIFY(client->waitFor("\r\n"));
    QCOMPARE(client->take(), line("ACTS OK MasterAudio 0"));
}

void TcpServerTest::changesWhileNobodyListensAreNotPushedLater()
{
    Served s;
    QVERIFY(s.start());
    auto first = s.greeted();
    QVERIFY(first);
    first->send("SUBSCRIBE ACTS\nSUBSCRIBE TALLY\n");
    QVERIFY(first->waitFor("TALLY OK 120\r\n"));
    first->take();
    QVERIFY(s.desk.call(QStringLiteral("Cut")).ok);
    QVERIFY(first->waitFor("TALLY OK 210\r\n"));
    first->take();

    // The only subscriber leaves; the programme changes while no one listens.
    first.reset();
    auto later = s.greeted();
    QVERIFY(later);
    QVERIFY(QTest::qWaitFor([&] { return s.server.connectionCount() == 1; }, 5000));
    QVERIFY(s.desk.call(QStringLiteral("Cut")).ok); // A on programme, B to preview
    s.desk.state().masterMuted = true;
    s.desk.engine.changed(true);

    // A new subscriber gets no lines for what changed before it came, and
    // every change after it.
    const QByteArray version = line("VERSION OK " + Settings::appVersion().toUtf8());
    later->send("SUBSCRIBE ACTS\nSUBSCRIBE TALLY\nVERSION\n");
    QVERIFY(later->waitFor(version));
    QCOMPARE(later->take(), line("SUBSCRIBE OK ACTS Subscribed") + line("SUBSCRIBE OK TALLY Subscribed")
                                + line("TALLY OK 120") + version);
    s.desk.state().masterMuted = false;
    s.desk.engine.changed(true);
    QVERIFY(later->waitFor("\r\n"));
    QCOMPARE(later->take(), line("ACTS OK MasterAudio 1"));

    // Unsubscribed and subscribed again: the same holds for activators alone.
    later->send("UNSUBSCRIBE ACTS\n");
    QVERIFY(later->waitFor("\r\n"));
    later->take();
    s.desk.state().masterMuted = true;
    s.desk.engine.changed(true);
    later->send("SUBSCRIBE ACTS\n");
    QVERIFY(later->waitFor("\r\n"));
    QCOMPARE(later->take(), line("SUBSCRIBE OK ACTS Subscribed"));
    QVERIFY(s.desk.call(QStringLiteral("Cut")).ok);
    QVERIFY(later->waitFor("TALLY OK 210\r\n"));
    QCOMPARE(later->take(), line("ACTS OK Input 1 0") + line("ACTS OK Input 2 1") + line("ACTS OK InputPreview 2 0")
                                + line("ACTS OK InputPreview 1 1") + line("TALLY OK 210"));
}

void TcpServerTest::lineLimit()
{
    Served s;
    QVERIFY(s.start());
    auto kept = s.greeted();
    QVERIFY(kept);
    // Exactly the longest line (256 KiB) without a line feed is allowed; the
    // line is then answered.
    kept->send(QByteArray(TcpApiServer::kMaxLineBytes, 'x') + "\nVERSION\n");
    QVERIFY(kept->waitFor("VERSION OK"));
    QVERIFY(kept->received.startsWith("xxxx"));
    QVERIFY(kept->received.contains("x ER Unknown Command\r\n"));
    QVERIFY(!kept->closed);

    auto dropped = s.greeted();
    QVERIFY(dropped);
    QCOMPARE(TcpApiServer::kMaxLineBytes, 262144);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("more than 262144 bytes without a line feed")));
    dropped->send(QByteArray(TcpApiServer::kMaxLineBytes + 1, 'x'));
    QVERIFY(dropped->waitClosed());
    QCOMPARE(dropped->received, QByteArray());
    QVERIFY(QTest::qWaitFor([&] { return s.server.connectionCount() == 1; }, 5000));
}

// Lines without their end from many connections of devices on the network
// hold at most the unread-input budget in all, and the process's memory
// with it: what does not fit waits in the system. A caller on this computer
// and another device well within its share are read and answered meanwhile.
void TcpServerTest::unfinishedLinesOfManyConnectionsStayWithinTheBudget()
{
    constexpr qint64 kInputCap = 2 * 1024 * 1024;
    Served s(ReplyBudget::kSharedCap, kInputCap);
    s.devicesOnTheNetwork();
    QVERIFY(s.start());
    const qint64 before = platform::sysinfo::residentBytes();
    const QByteArray line = "FUNCTION Probe Value=" + QByteArray(TcpApiServer::kMaxLineBytes - 32, 'a');
    std::vector<std::unique_ptr<test::StalledClient>> senders;
    constexpr int kConnections = 120;
    for (int i = 0; i < kConnections; ++i) {
        senders.push_back(std::make_unique<test::StalledClient>(s.server.port(), i % 3 == 0   ? "127.0.0.2"
                                                                                 : i % 3 == 1 ? "127.0.0.3"
                                                                                              : "127.0.0.4"));
    }
    // Each sends what the system takes of its line, again as it takes more,
    // until the network's part of the budget is full and nothing moves.
    std::vector<qsizetype> sent(kConnections, 0);
    const QHostAddress another(QStringLiteral("192.168.1.9"));
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (int i = 0; i < kConnections; ++i)
                sent[size_t(i)] += senders[size_t(i)]->sendNow(line.mid(sent[size_t(i)]));
            return !s.inputBudget->fits(another, TcpApiServer::kReadBytes);
        }(),
        10000);
    QCoreApplication::processEvents();
    QVERIFY2(s.inputBudget->used() <= kInputCap, QByteArray::number(s.inputBudget->used()));
    const qint64 grown = platform::sysinfo::residentBytes() - before;
    // What the lines hold, and the sockets' own buffers; all of it would be
    // 30 MB.
    QVERIFY2(grown < kInputCap + kConnections * 2 * TcpApiServer::kReadBufferBytes + 8 * 1024 * 1024,
             QByteArray::number(grown));
    qint64 total = 0;
    for (const qsizetype n : sent)
        total += n;
    QVERIFY2(total > 4 * kInputCap, QByteArray::number(total));

    auto local = s.greeted();
    QVERIFY(local);
    local->send("TALLY\n");
    QVERIFY(local->waitFor("TALLY OK"));
    test::StalledClient device(s.server.port(), "127.0.0.9");
    QVERIFY(device.send("FUNCTION Probe Value=device\n"));
    QVERIFY(device.readUntilContains("FUNCTION OK Completed"));
    QCOMPARE(s.desk.probed.value, QStringLiteral("device"));

    // Their lines, begun and never ended, go with the line time-out, and
    // what they held with them.
    senders.clear();
    s.desk.clock->advance(TcpApiServer::kLineTimeoutMs);
    s.server.expireConnections();
    QTRY_COMPARE(s.inputBudget->used(), qint64(0));
}

void TcpServerTest::unfinishedLineTimesOut()
{
    Served s;
    QVERIFY(s.start());
    auto slow = s.greeted();
    auto finished = s.greeted();
    auto idle = s.greeted();
    QVERIFY(slow && finished && idle);
    // The answer to VERSION shows that the read with the begun line is in.
    slow->send("VERSION\nTALL");
    QVERIFY(slow->waitFor("VERSION OK"));
    finished->send("VERSION\nTAL");
    QVERIFY(finished->waitFor("VERSION OK"));
    finished->send("LY\n");
    QVERIFY(finished->waitFor("TALLY OK"));

    s.desk.clock->advance(TcpApiServer::kLineTimeoutMs - 1);
    s.server.expireConnections();
    QCOMPARE(s.server.connectionCount(), 3);
    s.desk.clock->advance(1);
    s.server.expireConnections();
    QVERIFY(slow->waitClosed());
    QCOMPARE(s.server.connectionCount(), 2);

    // Connections without a begun line stay, however long they are quiet.
    s.desk.clock->advance(24 * 3600 * 1000);
    s.server.expireConnections();
    QCOMPARE(s.server.connectionCount(), 2);
    idle->take();
    idle->send("TALLY\n");
    QVERIFY(idle->waitFor("TALLY OK"));
}

namespace {

// Sixty inputs with long titles: a state document of some size.
qsizetype growDocument(Served& s)
{
    for (int i = 0; i < 60; ++i)
        s.desk.add(QStringLiteral("A title long enough to make the document grow %1").arg(i));
    return buildStateXml(s.desk.engine).toUtf8().size();
}


} // namespace

// A client that sends many requests and stops reading is paused: its lines
// wait, what waits for it stays within the window (and is charged to the
// budget), and once it reads again it gets every answer, in order.
void TcpServerTest::stalledReaderIsPausedAndKeepsItsAnswers()
{
    Served s;
    const qsizetype documentBytes = growDocument(s);
    QVERIFY(documentBytes * 8 < TcpApiServer::kReplyWindow);
    QVERIFY(s.start());

    test::StalledClient stalled(s.server.port());
    constexpr int kRequests = 400;
    QVERIFY(stalled.send(repeated("XML\n", kRequests)));
    QTRY_COMPARE(s.server.pausedCount(), 1);
    // The window and the one answer that passed it, on loopback's account.
    const qint64 bound = TcpApiServer::kReplyWindow + documentBytes + 64;
    QVERIFY2(s.budget->used() > 0 && s.budget->used() <= bound, QByteArray::number(s.budget->used()));
    QCOMPARE(s.budget->usedBy(QHostAddress::LocalHost), s.budget->used());
    QTest::qWait(100);
    QVERIFY(s.budget->used() <= bound);

    // Another client is answered meanwhile.
    auto reader = s.greeted();
    QVERIFY(reader);
    reader->send("XML\nTALLY\n");
    QVERIFY(reader->waitFor("TALLY OK"));

    // Reading again, the stalled client gets all its answers.
    const QByteArray greeting = line("VERSION OK " + Settings::appVersion().toUtf8());
    const qsizetype frame = QByteArray("XML " + QByteArray::number(documentBytes + 2) + "\r\n").size() + documentBytes + 2;
    QVERIFY(stalled.readUntil(greeting.size() + kRequests * frame));
    QCOMPARE(stalled.received.count("XML " + QByteArray::number(documentBytes + 2) + "\r\n"), kRequests);
    QVERIFY(stalled.received.endsWith("</vozi>\r\n"));
    QTRY_COMPARE(s.server.pausedCount(), 0);
    QTRY_COMPARE(s.budget->used(), qint64(0));
    QCOMPARE(s.server.connectionCount(), 2);
}

// A connection whose answers wait and of which the client takes nothing for
// the stall time-out is closed and gives back what it held; a quiet
// connection with nothing waiting stays.
void TcpServerTest::stalledReaderClosedAfterTheTimeOut()
{
    Served s;
    growDocument(s);
    QVERIFY(s.start());
    auto idle = s.greeted();
    QVERIFY(idle);
    test::StalledClient stalled(s.server.port());
    QVERIFY(stalled.send(repeated("XML\n", 400)));
    QTRY_COMPARE(s.server.pausedCount(), 1);

    s.desk.clock->advance(TcpApiServer::kStallTimeoutMs - 1);
    s.server.expireConnections();
    QCOMPARE(s.server.connectionCount(), 2);
    // (Until the system's buffers are full the client takes some.)
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("dropped 127.0.0.1: .* took none of them")));
    for (int i = 0; i < 4 && s.server.connectionCount() == 2; ++i) {
        s.desk.clock->advance(TcpApiServer::kStallTimeoutMs);
        s.server.expireConnections();
        QTest::qWait(20);
    }
    QCOMPARE(s.server.connectionCount(), 1);
    QVERIFY(stalled.waitClosed());
    QTRY_COMPARE(s.budget->used(), qint64(0));
    idle->take();
    idle->send("TALLY\n");
    QVERIFY(idle->waitFor("TALLY OK"));
}

// Stalled readers of one address on the network hold at most its share of
// the budget; the rest of their lines wait, and a caller on this computer
// is answered at once.
void TcpServerTest::oneNetworkAddressCannotStarveTheOthers()
{
    Served s(4 * 1024 * 1024);
    const qsizetype documentBytes = growDocument(s);
    const QHostAddress device(QStringLiteral("192.168.1.20"));
    // The clients bound to 127.0.0.2 stand for a device on the network.
    s.server.setPeerAddressSource([device](const QTcpSocket& socket) {
        return socket.peerAddress() == QHostAddress(QStringLiteral("127.0.0.2")) ? device : socket.peerAddress();
    });
    QVERIFY(s.start());
    std::vector<std::unique_ptr<test::StalledClient>> stalled;
    for (int i = 0; i < 30; ++i) {
        stalled.push_back(std::make_unique<test::StalledClient>(s.server.port(), "127.0.0.2"));
        QVERIFY(stalled.back()->send(repeated("XML\n", 200)));
    }
    QTRY_COMPARE(s.server.pausedCount(), 30);
    QVERIFY2(s.budget->usedBy(device) > s.budget->share() / 2, QByteArray::number(s.budget->usedBy(device)));
    QVERIFY2(s.budget->usedBy(device) <= s.budget->share() + documentBytes + 64,
             QByteArray::number(s.budget->usedBy(device)));

    auto local = s.greeted();
    QVERIFY(local);
    local->send(repeated("XML\n", 5) + "TALLY\n");
    QVERIFY(local->waitFor("TALLY OK"));
    QCOMPARE(local->received.count("XML "), 5);

    stalled.clear();
    QTRY_COMPARE(s.server.connectionCount(), 1);
    QTRY_COMPARE(s.budget->used(), qint64(0));
}

// Stalled readers of three addresses on the network fill what the network
// may hold; a fourth device that comes later is answered at once, and its
// pushed tally too (the budget drops connections of the others beyond
// their fair share), while the clock stands still.
void TcpServerTest::stalledReadersOfSomeAddressesMakeRoomForAnother()
{
    Served s(4 * 1024 * 1024);
    // Documents of some 200 KB: the answer that passes an address's share
    // passes it by that much.
    for (int i = 0; i < 6; ++i)
        growDocument(s);
    // The clients bound to 127.0.0.2 and up stand for devices 192.168.1.2
    // and up.
    s.server.setPeerAddressSource([](const QTcpSocket& socket) {
        const quint32 address = socket.peerAddress().toIPv4Address();
        return QHostAddress((192u << 24) | (168u << 16) | (1u << 8) | (address & 0xff));
    });
    QVERIFY(s.start());
    std::vector<std::unique_ptr<test::StalledClient>> stalled;
    for (const char* device : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
        for (int i = 0; i < 8; ++i) {
            stalled.push_back(std::make_unique<test::StalledClient>(s.server.port(), device));
            QVERIFY(stalled.back()->send(repeated("XML\n", 200)));
        }
    }
    // Every connection waits, and no room is left for the network (the
    // three may have dropped one another's beyond their shares meanwhile).
    const QHostAddress later(QStringLiteral("192.168.1.5"));
    QTRY_VERIFY(s.server.pausedCount() == s.server.connectionCount() && !s.budget->fits(later, 1));
    const int held = s.server.connectionCount();

    test::StalledClient newcomer(s.server.port(), "127.0.0.5");
    QVERIFY(newcomer.send("XML\nSUBSCRIBE TALLY\n"));
    QVERIFY(newcomer.readUntilContains("TALLY OK"));
    QVERIFY(newcomer.received.contains("XML "));
    QVERIFY(s.server.connectionCount() < held + 1);

    // The others fill the room again (their stalled connections hold what
    // the system took of their answers, and more of them come); what is
    // pushed to the device finds room the same way, and it stays subscribed.
    for (const char* device : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
        for (int i = 0; i < 4; ++i) {
            stalled.push_back(std::make_unique<test::StalledClient>(s.server.port(), device));
            QVERIFY(stalled.back()->send(repeated("XML\n", 200)));
        }
    }
    QTRY_VERIFY(!s.budget->fits(later, 1));
    newcomer.received.clear();
    FunctionCall probe;
    probe.function = QStringLiteral("Probe");
    QVERIFY(s.desk.engine.dispatch(probe).ok);
    QVERIFY(newcomer.readUntilContains("TALLY OK"));
    QVERIFY(!newcomer.closedByServer());

    stalled.clear();
    newcomer.close();
    QTRY_COMPARE(s.server.connectionCount(), 0);
    QTRY_COMPARE(s.budget->used(), qint64(0));
}

// Slow readers of a large state document on many connections share one
// copy of it: the process holds it about once (each connection at most a
// piece of it in its socket), the budget charges it once, split among
// them, and it is built once for all of them; a caller on this computer
// reads it whole meanwhile.
void TcpServerTest::slowReadersOfALargeDocumentShareOneCopy()
{
    test::CountedDocuments counted;
    Served s;
    for (int i = 0; i < 700; ++i)
        s.desk.add(QString(1000, u'x') + QString::number(i));
    const QByteArray document = buildStateXml(s.desk.engine).toUtf8();
    const qsizetype documentBytes = document.size();
    QVERIFY2(documentBytes > 2000000, QByteArray::number(documentBytes));
    s.devicesOnTheNetwork();
    QVERIFY(s.start());
    counted.built = 0;
    const qint64 before = platform::sysinfo::residentBytes();
    std::vector<std::unique_ptr<test::StalledClient>> stalled;
    constexpr int kReaders = 30;
    for (int i = 0; i < kReaders; ++i) {
        stalled.push_back(std::make_unique<test::StalledClient>(s.server.port(), i % 2 ? "127.0.0.2" : "127.0.0.3"));
        QVERIFY(stalled.back()->send(repeated("XML\n", 20)));
    }
    QTRY_COMPARE(s.server.pausedCount(), kReaders);
    QCOMPARE(counted.built, 1);
    // The document in UTF-8 and UTF-16 once, and a piece of it in each
    // socket; a copy each would be 60 MB.
    const qint64 grown = platform::sysinfo::residentBytes() - before;
    QVERIFY2(grown < 4 * documentBytes + kReaders * 2 * TcpApiServer::kDocumentPiece + 8 * 1024 * 1024,
             QByteArray::number(grown));
    // Charged once, with what each connection's socket and system hold.
    const qint64 perConnection = TcpApiServer::kDocumentPiece + 2 * ApiListener::kSendBufferBytes + 4096;
    QVERIFY2(s.budget->used() <= documentBytes + kReaders * perConnection, QByteArray::number(s.budget->used()));

    auto local = s.greeted();
    QVERIFY(local);
    local->send("XML\n");
    const QByteArray frame = "XML " + QByteArray::number(documentBytes + 2) + "\r\n";
    QVERIFY(QTest::qWaitFor([&] { return local->received.size() >= frame.size() + documentBytes + 2; }, 10000));
    QVERIFY(local->received.startsWith(frame));
    QCOMPARE(local->received.mid(frame.size()), document + "\r\n");
    QCOMPARE(counted.built, 1);

    stalled.clear();
    QTRY_COMPARE(s.server.connectionCount(), 1);
    QTRY_COMPARE(s.budget->used(), qint64(0));
}

// Pushed lines cannot wait: a subscriber whose unsent lines pass the write
// limit is dropped; one that reads keeps its subscription.
void TcpServerTest::subscriberThatDoesNotReadIsDropped()
{
    Served s;
    growDocument(s);
    s.server.setWriteLimit(TcpApiServer::kReplyWindow);
    QVERIFY(s.start());
    auto reader = s.greeted();
    QVERIFY(reader);
    reader->send("SUBSCRIBE TALLY\n");
    QVERIFY(reader->waitFor("TALLY OK"));
    test::StalledClient stalled(s.server.port());
    QVERIFY(stalled.send("SUBSCRIBE TALLY\n"));
    QTRY_COMPARE(s.server.connectionCount(), 2);
    QTest::qWait(50);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("dropped 127.0.0.1: .*the client does not read")));
    // Each successful function pushes a tally line to every subscriber.
    FunctionCall probe;
    probe.function = QStringLiteral("Probe");
    for (int i = 0; i < 400000 && s.server.connectionCount() == 2; ++i) {
        s.desk.engine.dispatch(probe);
        QCoreApplication::processEvents();
    }
    QTRY_COMPARE(s.server.connectionCount(), 1);
    reader->take();
    reader->send("TALLY\n");
    QVERIFY(reader->waitFor("TALLY OK"));
}

void TcpServerTest::whoIsServed_data()
{
    QTest::addColumn<bool>("password");
    QTest::addColumn<bool>("lanOnly");
    QTest::addColumn<QString>("peer");
    QTest::addColumn<bool>("greeted");
    QTest::newRow("no password, LAN only, LAN peer") << false << true << "192.168.1.20" << true;
    QTest::newRow("no password, LAN only, public peer") << false << true << "8.8.8.8" << false;
    QTest::newRow("no password, open, public peer") << false << false << "8.8.8.8" << true;
    QTest::newRow("no password, LAN only, mapped LAN peer") << false << true << "::ffff:10.0.0.7" << true;
    QTest::newRow("password, LAN peer") << true << true << "192.168.1.20" << false;
    QTest::newRow("password, open, public peer") << true << false << "8.8.8.8" << false;
    QTest::newRow("password, loopback") << true << true << "127.0.0.1" << true;
    QTest::newRow("password, mapped loopback") << true << true << "::ffff:127.0.0.1" << true;
    QTest::newRow("password, IPv6 loopback") << true << true << "::1" << true;
}

void TcpServerTest::whoIsServed()
{
    QFETCH(bool, password);
    QFETCH(bool, lanOnly);
    QFETCH(QString, peer);
    QFETCH(bool, greeted);
    Served s;
    s.server.setPasswordSet(password);
    s.server.setPeerAddressSource([peer](const QTcpSocket&) { return QHostAddress(peer); });
    QVERIFY(s.start(lanOnly));
    if (password && !greeted)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused .*an API password is set")));
    Client client(s.server.port());
    if (greeted) {
        QVERIFY(client.waitFor("VERSION OK"));
        QCOMPARE(s.server.connectionCount(), 1);
    } else {
        QVERIFY(client.waitClosed());
        QCOMPARE(client.received, QByteArray());
        QCOMPARE(s.server.connectionCount(), 0);
    }
}

void TcpServerTest::restartAndListenFailure()
{
    Served s;
    QVERIFY(s.start());
    auto client = s.greeted();
    QVERIFY(client);
    // A second start closes every connection.
    QVERIFY(s.server.start(QStringLiteral("127.0.0.1"), 0, true));
    QCOMPARE(s.server.connectionCount(), 0);
    QVERIFY(client->waitClosed());

    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    QString error;
    QVERIFY(!s.server.start(QStringLiteral("127.0.0.1"), taken.serverPort(), true, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!s.server.isListening());
    QCOMPARE(s.server.port(), quint16(0));
    s.server.stop(); // safe when not listening
}

QTEST_GUILESS_MAIN(TcpServerTest)
#include "tst_tcpserver.moc"
