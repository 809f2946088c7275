// Texts from callers on the network with the application's areas, through a
// real TCP API listener: titles of the built-in templates whose every text
// field a device sets to 10,000 "&" (five bytes each in the state
// document). What each device sets stops at its part, and what such
// callers set together at their share, with a clear error; the state document stays under 16 MB and a caller on this
// computer reads it whole; the windows and callers on this computer still
// set texts.
#include "api/apiserver.h"
#include "api/callertexts.h"
#include "api/callpacer.h"
#include "api/tcpserver.h"
#include "api/tests/httpclient.h"
#include "app/adapters.h"
#include "app/areas.h"
#include "engine/engine.h"
#include "extras/extrasarea.h"
#include "platform/net/networkparts.h"
#include "platform/sysinfo.h"
#include "titles/titlespage.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <memory>
#include <vector>

using namespace tolv;

namespace {

// A session of the TCP API: one line, its reply line.
struct Session {
    QTcpSocket socket;
    QByteArray received;

    explicit Session(quint16 port, const QHostAddress& from)
    {
        socket.bind(from);
        socket.connectToHost(QHostAddress::LocalHost, port);
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
    }
    QByteArray call(const QByteArray& line)
    {
        socket.write(line + "\n");
        // The event loop runs until the reply is in (each event as it comes).
        QElapsedTimer waited;
        waited.start();
        while (!received.contains("\r\n") && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        if (!received.contains("\r\n"))
            return QByteArray();
        const qsizetype end = received.indexOf("\r\n");
        const QByteArray reply = received.left(end);
        received.remove(0, end + 2);
        return reply;
    }
};

// The TCP clients bound to 127.0.0.N stand for the device 192.168.1.N on
// the network.
QHostAddress devicesOnTheNetwork(const QTcpSocket& socket)
{
    const quint32 address = socket.peerAddress().toIPv4Address();
    if ((address >> 24) == 127 && (address & 0xff) >= 2)
        return QHostAddress(QStringLiteral("192.168.1.%1").arg(address & 0xff));
    return socket.peerAddress();
}

// Devices on the network, one after the other: a session of each.
struct Devices {
    quint16 port;
    std::vector<std::unique_ptr<Session>> sessions;

    explicit Devices(quint16 p) : port(p) {}
    // The next device's session, connected.
    bool next()
    {
        const int n = int(sessions.size()) + 2;
        sessions.push_back(std::make_unique<Session>(port, QHostAddress(QStringLiteral("127.0.0.%1").arg(n))));
        Session& session = *sessions.back();
        if (!QTest::qWaitFor([&] { return session.received.contains("VERSION OK"); }, 5000))
            return false;
        session.received.clear();
        return true;
    }
    QByteArray call(const QByteArray& line) { return sessions.back()->call(line); }
    int count() const { return int(sessions.size()); }
};

} // namespace

class UntrustedTextsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::installStandardAreas(); }
    void titleTextsFromTheNetworkStopAtTheirShare();
    void theTitlesPageStopsAtTheSameShare();
    void titlePresetsCountToo();
    void textsTheDocumentLeavesOutCount_data();
    void textsTheDocumentLeavesOutCount();
};

void UntrustedTextsTest::titleTextsFromTheNetworkStopAtTheirShare()
{
    Engine engine(std::make_shared<ManualClock>());
    auto* extras = engine.area<extras::ExtrasArea>();
    QVERIFY(extras);
    extras->setTemplateLookup(app::titleTemplateLookup());
    ApiServer http(engine);
    TcpApiServer tcp(engine);
    tcp.setPeerAddressSource(devicesOnTheNetwork);
    QVERIFY(http.start(QStringLiteral("127.0.0.1"), 0));
    QVERIFY(tcp.start(QStringLiteral("127.0.0.1"), 0, true));
    const qint64 before = platform::sysinfo::residentBytes();

    // Each device fills its part; the next device takes over, until the
    // share of them all is full.
    Devices devices(tcp.port());
    QVERIFY(devices.next());
    const QByteArray value = QUrl::toPercentEncoding(QString(kMaxFreeTextLength, u'&'));
    const QList<QByteArray> fields{"Title.Text", "First.Text", "Second.Text", "Third.Text", "Fourth.Text",
                                   "Fifth.Text"};
    int kept = 0;
    int refused = 0;
    QByteArray refusal;
    // 60 titles of six fields: 18 MB of the document, were they all kept.
    for (int i = 0; i < 60; ++i) {
        const QByteArray added = devices.call("FUNCTION AddInput Value=Title%7Czevo.event.agenda");
        for (const QByteArray& field : fields) {
            const QByteArray line = "FUNCTION SetText Input=" + QByteArray::number(engine.state().inputs.size())
                                    + "&SelectedName=" + field + "&Value=" + value;
            QByteArray reply = devices.call(line);
            if (reply.contains("fill its part")) {
                QVERIFY(devices.next());
                reply = devices.call(line);
            }
            QVERIFY2(!reply.isEmpty(), field.constData());
            if (reply == "FUNCTION OK Completed") {
                ++kept;
            } else {
                ++refused;
                refusal = reply;
            }
        }
        if (!added.startsWith("FUNCTION OK"))
            QVERIFY2(added.contains("fill their share") || added.contains("fill its part"), added.constData());
    }
    QVERIFY2(devices.count() >= 8, QByteArray::number(devices.count()));
    QVERIFY2(kept > 100 && refused > 100, qPrintable(QStringLiteral("%1 kept, %2 refused").arg(kept).arg(refused)));
    QVERIFY2(refusal.startsWith("FUNCTION ER The texts set over the network fill their share of the production ("),
             refusal.constData());
    const CallerTextBudget* budget = engine.area<CallerTextBudget>();
    QVERIFY(budget);
    QVERIFY2(budget->used() <= budget->share() + 6 * 5 * kMaxFreeTextLength, QByteArray::number(budget->used()));

    // A caller on this computer reads the whole document, under 16 MB.
    QTcpSocket reader;
    reader.connectToHost(QHostAddress::LocalHost, http.port());
    QVERIFY(reader.waitForConnected(5000) || reader.state() == QAbstractSocket::ConnectedState);
    reader.write("GET /api HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(http.port())
                 + "\r\nConnection: close\r\n\r\n");
    QByteArray answer;
    QObject::connect(&reader, &QTcpSocket::readyRead, [&] { answer += reader.readAll(); });
    QVERIFY(QTest::qWaitFor([&] { return reader.state() == QAbstractSocket::UnconnectedState; }, 20000));
    answer += reader.readAll();
    QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.left(200).constData());
    const qsizetype document = answer.size() - answer.indexOf("\r\n\r\n") - 4;
    QVERIFY2(document < 16000000, QByteArray::number(document));
    QVERIFY(answer.endsWith("</vozi>"));
    const qint64 grown = platform::sysinfo::residentBytes() - before;
    QVERIFY2(grown < 200 * 1000 * 1000, QByteArray::number(grown));

    // The windows and callers on this computer are never refused for it.
    const QString key = engine.state().inputs.first().key.toString(QUuid::WithoutBraces);
    QVERIFY(engine.dispatch(QStringLiteral("SetText"), key, QString(kMaxFreeTextLength, u'<'), QString(),
                            QStringLiteral("Title.Text"), QString(), Origin::Operator)
                .ok);
    Session local(tcp.port(), QHostAddress::LocalHost);
    QVERIFY(QTest::qWaitFor([&] { return local.received.contains("VERSION OK"); }, 5000));
    local.received.clear();
    QCOMPARE(local.call("FUNCTION SetText Input=1&SelectedName=First.Text&Value=" + value),
             QByteArray("FUNCTION OK Completed"));
}

// The titles page's form is its caller's, as the function API's calls are:
// once such callers fill their share through the API, a device's updates
// of seven fields of 10,000 "<" (four bytes each in the state document)
// through the page are refused, the page says why, and the state document
// stays under 16 MB. The test's own requests are the program's own, which
// the server takes as a caller's on the network.
void UntrustedTextsTest::theTitlesPageStopsAtTheSameShare()
{
    Engine engine(std::make_shared<ManualClock>());
    engine.area<extras::ExtrasArea>()->setTemplateLookup(app::titleTemplateLookup());
    ApiServer http(engine);
    http.setFindsOwnConnections(true);
    installTitlesPage(http, engine);
    QVERIFY(http.start(QStringLiteral("127.0.0.1"), 0));
    const QStringList fields{"Title.Text",  "First.Text", "Second.Text", "Third.Text",
                             "Fourth.Text", "Fifth.Text", "Venue.Text"};
    for (int i = 0; i < 50; ++i)
        QVERIFY(engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Title|zevo.event.agenda")).ok);
    const CallerTextBudget* budget = engine.area<CallerTextBudget>();
    QVERIFY(budget);

    // Devices on the network fill the share, each within its part.
    int number = 0;
    while (budget->used() < budget->share() && number < 50) {
        ++number;
        for (const QString& field : fields) {
            FunctionCall set;
            set.function = QStringLiteral("SetText");
            set.input = QString::number(number);
            set.selectedName = field;
            set.value = QString(kMaxFreeTextLength, u'&');
            set.untrustedPeer = true;
            set.peer = QStringLiteral("192.168.1.%1").arg(20 + number);
            const FunctionResult result = engine.dispatch(set);
            QVERIFY2(result.ok || result.message.contains(QLatin1String("fill their share")), qPrintable(result.message));
        }
    }
    QVERIFY2(budget->used() >= budget->share(), QByteArray::number(budget->used()));
    // And through the API the page's own device is refused as well.
    const QByteArray amps = QUrl::toPercentEncoding(QString(kMaxFreeTextLength, u'&'));
    const test::Reply set = test::httpRequest(http.port(), "/api?Function=SetText&Input=1&SelectedName=Title.Text&Value="
                                                               + amps);
    QVERIFY2(set.body.contains("fill their share"), set.body.left(200).constData());

    const qint64 full = budget->used();
    QUrlQuery form;
    for (const QString& field : fields)
        form.addQueryItem(QStringLiteral("txt") + field, QString(kMaxFreeTextLength, u'<'));
    form.addQueryItem(QStringLiteral("action"), QStringLiteral("Update"));
    const QByteArray body = form.query(QUrl::FullyEncoded).toLatin1();
    for (int n = number + 1; n <= 50; ++n) {
        const QByteArray key = engine.state().inputs.at(n - 1).key.toString(QUuid::WithoutBraces).toLatin1();
        const test::Reply page = test::httpRequest(
            http.port(), "/titles/?key=" + key, {{"Content-Type", "application/x-www-form-urlencoded"}}, "POST", body);
        QCOMPARE(page.status, 200);
        QVERIFY2(page.body.contains("fill their share"), page.body.left(300).constData());
    }
    QCOMPARE(budget->used(), full);
    const test::Reply state = test::httpRequest(http.port(), "/api");
    QCOMPARE(state.status, 200);
    QVERIFY2(state.body.size() < 16000000, QByteArray::number(state.body.size()));

    // A page on this computer (a server that takes loopback callers as
    // this computer's) is never refused for it.
    ApiServer local(engine);
    installTitlesPage(local, engine);
    QVERIFY(local.start(QStringLiteral("127.0.0.1"), 0));
    const QByteArray last = engine.state().inputs.last().key.toString(QUuid::WithoutBraces).toLatin1();
    const test::Reply own = test::httpRequest(local.port(), "/titles/?key=" + last,
                                              {{"Content-Type", "application/x-www-form-urlencoded"}}, "POST", body);
    QCOMPARE(own.status, 200);
    QVERIFY(!own.body.contains("fill their share"));
    QCOMPARE(engine.state().inputs.last().titleData.fields.first().text.size(), kMaxFreeTextLength);
}

// A title's presets are kept with its input (and written in presets) though
// the state document leaves them out: what such callers import there stops
// at the same share; the operator's own imports never do.
void UntrustedTextsTest::titlePresetsCountToo()
{
    Engine engine(std::make_shared<ManualClock>());
    engine.area<extras::ExtrasArea>()->setTemplateLookup(app::titleTemplateLookup());
    QVERIFY(engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Title|zevo.event.agenda")).ok);
    const CallerTextBudget* budget = engine.area<CallerTextBudget>();
    QVERIFY(budget);
    FunctionCall import;
    import.function = QStringLiteral("TitlePresetImport");
    import.input = QStringLiteral("1");
    // Seven values of 10,000 "<": 280,000 bytes a row as the document writes them.
    import.value = QStringList(7, QString(kMaxFreeTextLength, u'<')).join(u',');
    import.untrustedPeer = true;
    import.peer = QStringLiteral("192.168.1.20");
    // Each device imports until its part is full; the next takes over, until
    // the share of them all is.
    int kept = 0;
    int devices = 1;
    FunctionResult result;
    for (int i = 0; i < 200; ++i) {
        result = engine.dispatch(import);
        if (result.ok) {
            ++kept;
            continue;
        }
        if (result.message != budget->partMessage(platform::net::callerNetwork(import.peer)))
            break;
        QVERIFY(budget->usedBy(platform::net::callerNetwork(import.peer)) <= CallerTextBudget::kPartPerNetwork
                                                                                 + 7 * 4 * kMaxFreeTextLength);
        import.peer = QStringLiteral("192.168.1.%1").arg(20 + devices++);
    }
    QVERIFY(!result.ok);
    QCOMPARE(result.message, budget->refusedMessage());
    QVERIFY2(devices >= 8, QByteArray::number(devices));
    QVERIFY2(kept >= 25 && kept <= 31, QByteArray::number(kept));
    QVERIFY(budget->used() <= budget->share() + 7 * 4 * kMaxFreeTextLength);
    const qsizetype rows = engine.state().inputs.first().titleData.presets.size();
    QCOMPARE(rows, kept);

    import.untrustedPeer = false;
    import.peer.clear();
    QVERIFY(engine.dispatch(import).ok);
    QCOMPARE(engine.state().inputs.first().titleData.presets.size(), rows + 1);
}

// What the state document leaves out but the production keeps of the texts
// a device gives: an input's triggers (their call's Value has no length of
// its own), a news bar's ticker lines, the play lists' names and an input's
// source (a stream's address, one input each time). Through a
// real TCP API listener, a device's texts of 10,000 "<" (four bytes each as
// written) stop at the callers' share, with its error; a caller on this
// computer still adds one. The device's calls come a second apart (the
// engine's clock), as a stream input from the network is paced.
void UntrustedTextsTest::textsTheDocumentLeavesOutCount_data()
{
    QTest::addColumn<QString>("kind"); // the input added first, as AddInput takes it
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value"); // "%1": the text, "%2": a number of the call
    QTest::newRow("triggers") << "Colour|#102030" << "TriggerAdd"
                              << "Trigger=OnTransitionIn&Function=SetText&Value=%1%2";
    QTest::newRow("ticker lines") << "NewsBar" << "TickerAdd" << "%1%2";
    QTest::newRow("play list names") << "Colour|#102030" << "PlayListNew" << "%1%2";
    QTest::newRow("stream addresses") << "Colour|#102030" << "AddInput" << "Stream|rtsp://192.0.2.1/%1%2";
}

void UntrustedTextsTest::textsTheDocumentLeavesOutCount()
{
    QFETCH(QString, kind);
    QFETCH(QString, function);
    QFETCH(QString, value);
    const auto clock = std::make_shared<ManualClock>();
    Engine engine(clock);
    TcpApiServer tcp(engine);
    tcp.setPeerAddressSource(devicesOnTheNetwork);
    QVERIFY(tcp.start(QStringLiteral("127.0.0.1"), 0, true));
    QVERIFY(engine.dispatch(QStringLiteral("AddInput"), QString(), kind).ok);
    const CallerTextBudget* budget = engine.area<CallerTextBudget>();
    QVERIFY(budget);
    const QString text(kMaxFreeTextLength, u'<');
    const auto line = [&](int n) {
        return "FUNCTION " + function.toLatin1() + " Input=1&Value="
            + QUrl::toPercentEncoding(value.arg(text).arg(n));
    };

    // 400 of them: 16 MB as written, were they all kept; each device to its
    // part, then the next.
    Devices devices(tcp.port());
    QVERIFY(devices.next());
    int kept = 0;
    QByteArray reply;
    for (int i = 0; i < 400; ++i) {
        clock->advance(CallPacer::kInputSpacingMs);
        reply = devices.call(line(i));
        if (reply.contains("fill its part")) {
            QVERIFY(devices.next());
            clock->advance(CallPacer::kInputSpacingMs);
            reply = devices.call(line(i));
        }
        if (reply != "FUNCTION OK Completed")
            break;
        ++kept;
    }
    QVERIFY2(devices.count() >= 8, QByteArray::number(devices.count()));
    QVERIFY2(reply.startsWith("FUNCTION ER The texts set over the network fill their share of the production ("),
             reply.constData());
    const qint64 each = 4 * kMaxFreeTextLength;
    QVERIFY2(kept >= budget->share() / each - 10 && kept <= budget->share() / each + 1, QByteArray::number(kept));
    QVERIFY(budget->used() <= budget->share() + each + 100);

    Session local(tcp.port(), QHostAddress::LocalHost);
    QVERIFY(QTest::qWaitFor([&] { return local.received.contains("VERSION OK"); }, 5000));
    local.received.clear();
    QCOMPARE(local.call(line(1000)), QByteArray("FUNCTION OK Completed"));
}

QTEST_GUILESS_MAIN(UntrustedTextsTest)
#include "tst_untrustedtexts.moc"
