// The TCP API: line splitting and every command's answer of one session, then
// real clients on loopback: greeting, several lines per packet, QUIT, pushed
// tally and activator changes, many lines at once answered in batches while
// other clients are served, the line and write limits, who is served, and
// restarts.
#include "api/statexml.h"
#include "api/tcpserver.h"
#include "api/tests/rawclient.h"
#include "engine/tests/enginefixture.h"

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
    TcpApiServer server{desk.engine};

    bool start(bool lanOnly = true)
    {
        QString error;
        const bool ok = server.start(QStringLiteral("127.0.0.1"), 0, lanOnly, &error);
        if (!ok)
            qWarning() << error;
        return ok && server.port() != 0;
    }
    // A client past its greeting.
    std::unique_ptr<Client> greeted()
    {
        auto client = std::make_unique<Client>(server.port());
        if (!client->waitFor("\r\n"))
            return nullptr;
        client->take();
        return client;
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
    void xmlFraming();
    void httpLines_data();
    void httpLines();
    void httpEndsTheSession();
    void httpRequestRunsNothing_data();
    void httpRequestRunsNothing();
    void subscriptions();

    void greetingAndPackets();
    void quitClosesAndIgnoresTheRest();
    void pushedTally();
    void pushedActivatorsBeforeTally();
    void manyLinesAnsweredInBatches();
    void changesWhileNobodyListensAreNotPushedLater();
    void lineLimit();
    void unfinishedLineTimesOut();
    void writeLimitDropsAClientThatDoesNotRead();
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
    QTest::newRow("loopback") << "127.0.0.1" << false;
    QTest::newRow("mapped loopback") << "::ffff:127.0.0.1" << false;
    QTest::newRow("network") << "192.168.1.20" << true;
}

// The protocol has no login: a caller off loopback is served only while the
// API has no password, and its calls are marked.
void TcpServerTest::networkPeersAreMarked()
{
    QFETCH(QString, peer);
    QFETCH(bool, untrusted);
    Served s;
    s.server.setPeerAddressSource([peer](const QTcpSocket&) { return QHostAddress(peer); });
    QVERIFY(s.start());
    auto client = s.greeted();
    QVERIFY(client);
    client->send(line("FUNCTION Probe"));
    QVERIFY(client->waitFor("FUNCTION OK"));
    QCOMPARE(s.desk.probes, 1);
    QCOMPARE(s.desk.probed.untrustedPeer, untrusted);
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
    // Exactly 1 MiB without a line feed is allowed; the line is then answered.
    kept->send(QByteArray(TcpApiServer::kMaxLineBytes, 'x') + "\nVERSION\n");
    QVERIFY(kept->waitFor("VERSION OK"));
    QVERIFY(kept->received.startsWith("xxxx"));
    QVERIFY(kept->received.contains("x ER Unknown Command\r\n"));
    QVERIFY(!kept->closed);

    auto dropped = s.greeted();
    QVERIFY(dropped);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("more than 1048576 bytes without a line feed")));
    dropped->send(QByteArray(TcpApiServer::kMaxLineBytes + 1, 'x'));
    QVERIFY(dropped->waitClosed());
    QCOMPARE(dropped->received, QByteArray());
    QVERIFY(QTest::qWaitFor([&] { return s.server.connectionCount() == 1; }, 5000));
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

void TcpServerTest::writeLimitDropsAClientThatDoesNotRead()
{
    Served s;
    for (int i = 0; i < 60; ++i)
        s.desk.add(QStringLiteral("A title long enough to make the document grow %1").arg(i));
    const qint64 limit = 256 * 1024;
    s.server.setWriteLimit(limit);
    QVERIFY(s.start());
    const qsizetype documentBytes = buildStateXml(s.desk.engine).toUtf8().size();
    QVERIFY(documentBytes * 4 < limit);

    // A client that reads keeps its connection through a few documents.
    auto reader = s.greeted();
    QVERIFY(reader);
    reader->send("XML\nXML\nXML\nXML\nVERSION\n");
    QVERIFY(reader->waitFor("VERSION OK"));
    QCOMPARE(reader->received.count("XML "), 4);

    // One that stops reading is dropped once its unsent answers pass the
    // limit: the answers queue in the server instead of growing without end.
    Client stalled(s.server.port(), false);
    stalled.socket.setReadBufferSize(4096);
    QVERIFY(QTest::qWaitFor([&] { return s.server.connectionCount() == 2; }, 5000));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("waiting to be sent .*the client does not read")));
    QByteArray requests;
    for (int i = 0; i < 2000; ++i)
        requests += "XML\n";
    stalled.send(requests);
    // (The stalled client itself reads nothing, so it cannot see the close.)
    QVERIFY(QTest::qWaitFor([&] { return s.server.connectionCount() == 1; }, 10000));
    // The reading client is untouched.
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
