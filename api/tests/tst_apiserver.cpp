// The HTTP API server on loopback: function calls by query, the state
// document, routes, the access check with its answers and exemptions, pages
// and WebSockets added by other parts, listening failures, and how it holds
// up against hostile clients: a Host that is not this computer's, oversized
// heads and bodies, bodies before the login, clients that ask to close, that
// send requests without reading the answers, or that stop half way; and
// the program's own requests, which never pass for a loopback caller's.
#include "api/apiserver.h"
#include "api/gate/websocketlink.h"
#include "api/state/statecache.h"
#include "api/callpacer.h"
#include "api/tests/documentcounter.h"
#include "api/tests/httpclient.h"
#include "api/tests/otherprocess.h"
#include "api/tests/rawclient.h"
#include "api/tests/stalledclient.h"
#include "engine/area.h"
#include "engine/engine.h"
#include "platform/files.h"
#include "titles/titlespage.h"

#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QEventLoop>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QWebSocket>

using namespace tolv;
using namespace tolv::test;

namespace {

Headers basicLogin(const QByteArray& userPassword)
{
    return {{"Authorization", "Basic " + userPassword.toBase64()}};
}

// An engine with two functions of its own: "Cut" notes its call, "Fail"
// fails with a message.
struct Fixture {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Engine engine{clock};
    ApiServer server{engine};
    FunctionCall lastCall;
    int calls = 0;

    Fixture()
    {
        engine.reg(
            QStringLiteral("Cut"),
            [this](const FunctionCall& call) {
                lastCall = call;
                ++calls;
                return FunctionResult::success();
            },
            false, FunctionTable::Replaces);
        engine.reg(QStringLiteral("Fail"),
                   [](const FunctionCall&) { return FunctionResult::failure(QStringLiteral("Nope & no.")); });
        // The titles page, as start-up adds it: one of the pages behind the check.
        installTitlesPage(server, engine);
    }
    bool start()
    {
        QString error;
        const bool ok = server.start(QStringLiteral("127.0.0.1"), 0, &error);
        if (!ok)
            qWarning() << error;
        return ok && server.port() != 0;
    }
    Reply get(const QByteArray& target, const Headers& headers = {}) { return httpRequest(server.port(), target, headers); }
    void requireLogin(const QStringList& noLogin = {})
    {
        ApiAccess access;
        access.password = QStringLiteral("s3cret");
        access.localWithoutLogin = false;
        access.noLoginPages = noLogin;
        server.setAccess(access);
    }
};

QByteArray getRequest(quint16 port, const QByteArray& target, const QByteArray& headers = {})
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n" + headers + "\r\n";
}

// The fixture with the pacing of untrusted callers' heavy calls
// (tolv::CallPacer) on a manual processor-time clock, and a "Heavy"
// function that costs the GUI thread 40 ms. The test's own requests are
// the program's own, so untrusted; another process's are this computer's.
struct PacedFixture {
    double cpuMs = 0.0;
    int heavyRuns = 0;
    bool installed = [this] {
        installAreas({[this](AreaContext& c) -> std::unique_ptr<Area> {
            return std::make_unique<CallPacer>(c, [this] { return cpuMs; });
        }});
        return true;
    }();
    Fixture f;

    PacedFixture()
    {
        f.engine.reg(QStringLiteral("Heavy"), [this](const FunctionCall&) {
            ++heavyRuns;
            cpuMs += 40.0;
            return FunctionResult::success();
        });
        f.server.setFindsOwnConnections(true);
    }
    ~PacedFixture() { installAreas({}); }
};

} // namespace

class ApiServerTest : public QObject {
    Q_OBJECT

private slots:
    void functionCallByQuery();
    void failuresAnswer500_data();
    void failuresAnswer500();
    void stateDocumentWithoutFunction();
    void longNamesFromCallersAreCut();
    void readersAskingTogetherShareOneDocument();
    void routesMatchWholePaths_data();
    void routesMatchWholePaths();
    void loginRequired();
    void exemptAreasAndReplay_data();
    void exemptAreasAndReplay();
    void loopbackWithoutLogin();
    void networkCallersWithoutPasswordAreMarked();
    void theProgramsOwnRequestsAreNoLoopbackCallers();
    void heavyCallsOfNetworkCallersWaitForTheirTurn();
    void callsWhoseWorkEndsLaterAnswerWhenDone();
    void secondDeviceTakesItsTurnDuringALoop();
    void networkOpenPresetAnswersAsBefore_data();
    void networkOpenPresetAnswersAsBefore();
    void crossSiteRefused_data();
    void crossSiteRefused();
    void addedPagesPassTheCheck();
    void webSocketAcceptedAndRefused();
    void listenFailures();

    void rebindingHostRefused();
    void rebindingHostRefusedForWebSockets();
    void refusedBeforeTheServerReadsTheBody_data();
    void refusedBeforeTheServerReadsTheBody();
    void largeBodyAnswered413WhileItArrives();
    void requestsSplitAcrossReads();
    void connectionCloseHonoured_data();
    void connectionCloseHonoured();
    void headerAndIdleTimeOuts();
    void clientThatDoesNotReadIsDropped();
};

void ApiServerTest::functionCallByQuery()
{
    Fixture f;
    QVERIFY(f.start());
    const Reply reply = f.get("/api?function=cut&INPUT=2&Value=a%20b+c&dUrAtIoN=300");
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.header("Content-Type"), QByteArray("text/plain; charset=utf-8"));
    QCOMPARE(reply.body, QByteArray("Function completed successfully."));
    QCOMPARE(f.calls, 1);
    QCOMPARE(f.lastCall.function, QStringLiteral("cut"));  // passed on as written
    QCOMPARE(f.lastCall.input, QStringLiteral("2"));
    QCOMPARE(f.lastCall.value, QStringLiteral("a b+c"));
    QCOMPARE(f.lastCall.duration, QStringLiteral("300"));
    QCOMPARE(f.lastCall.origin, Origin::External);

    // Any method, and the path with its slash.
    QCOMPARE(httpRequest(f.server.port(), "/api/?Function=Cut&Input=3", {}, "POST").status, 200);
    QCOMPARE(f.lastCall.input, QStringLiteral("3"));
    QCOMPARE(f.calls, 2);
}

void ApiServerTest::failuresAnswer500_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("function fails") << QByteArray("/api?Function=Fail") << QByteArray("Nope & no.");
    QTest::newRow("empty function") << QByteArray("/api?Function=") << QByteArray("Function parameter is required.");
    QTest::newRow("bare function key") << QByteArray("/api?Function") << QByteArray("Function parameter is required.");
    QTest::newRow("unknown function") << QByteArray("/api?Function=NoSuchThing")
                                      << QByteArray("No suitable Function could be found.");
}

void ApiServerTest::failuresAnswer500()
{
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, message);
    Fixture f;
    QVERIFY(f.start());
    const Reply reply = f.get(target);
    QCOMPARE(reply.status, 500);
    QCOMPARE(reply.header("Content-Type"), QByteArray("text/plain; charset=utf-8"));
    QCOMPARE(reply.body, message);
}

void ApiServerTest::stateDocumentWithoutFunction()
{
    Fixture f;
    QVERIFY(f.start());
    for (const QByteArray& target : {QByteArray("/api"), QByteArray("/api?Input=2"), QByteArray("/api/")}) {
        const Reply reply = f.get(target);
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.header("Content-Type"), QByteArray("text/xml; charset=utf-8"));
        QVERIFY(reply.body.startsWith("<vozi><version>"));
        QVERIFY(reply.body.endsWith("</dynamic></vozi>"));
    }
    QCOMPARE(f.calls, 0);
    // No headers of the server's own beyond the content type.
    const Reply reply = f.get("/api");
    for (const auto& h : reply.headers)
        QVERIFY2(h.first.compare("content-type", Qt::CaseInsensitive) == 0
                     || h.first.compare("content-length", Qt::CaseInsensitive) == 0,
                 h.first.constData());
}

// Inputs named with 30 KB names over the API keep 1,000 characters of
// them: the state document of 50 such inputs stays well under a megabyte.
void ApiServerTest::longNamesFromCallersAreCut()
{
    Fixture f;
    QVERIFY(f.start());
    const QString name(30000, u'n');
    for (int i = 1; i <= 50; ++i) {
        QCOMPARE(functionCall(f.server.port(), QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#102030"))
                     .status,
                 200);
        QCOMPARE(functionCall(f.server.port(), QStringLiteral("SetInputName"), QString::number(i), name).status, 200);
    }
    QCOMPARE(f.engine.state().inputs.size(), 50);
    for (const InputItem& item : f.engine.state().inputs)
        QCOMPARE(item.title, QString(kMaxNameLength, u'n'));
    const Reply state = f.get("/api");
    QCOMPARE(state.status, 200);
    QVERIFY2(state.body.size() < 50 * 4 * kMaxNameLength, QByteArray::number(state.body.size()));
    QVERIFY(state.body.contains("title=\"" + QByteArray(kMaxNameLength, 'n') + "\""));
}

// A crowd of readers asking at once costs one build of the state document;
// a function run, the meters moving, or the time passing makes the next
// reader's document afresh, and every answer is the document of its moment.
void ApiServerTest::readersAskingTogetherShareOneDocument()
{
    CountedDocuments counted;
    Fixture f;
    QVERIFY(f.start());
    QCOMPARE(functionCall(f.server.port(), QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#102030")).status,
             200);
    counted.built = 0;
    QByteArray first;
    for (int i = 0; i < 20; ++i) {
        const Reply state = f.get("/api");
        QCOMPARE(state.status, 200);
        if (first.isEmpty())
            first = state.body;
        QCOMPARE(state.body, first);
    }
    QCOMPARE(counted.built, 1);
    QVERIFY(first.contains("title=\"Colour\""));

    QCOMPARE(functionCall(f.server.port(), QStringLiteral("SetInputName"), QStringLiteral("1"), QStringLiteral("Stage"))
                 .status,
             200);
    QVERIFY(f.get("/api").body.contains("title=\"Stage\""));
    QCOMPARE(counted.built, 2);
    // A function that changes nothing the revisions see still starts afresh.
    QCOMPARE(f.get("/api?Function=Cut").status, 200);
    f.get("/api");
    QCOMPARE(counted.built, 3);

    AudioMeterSnapshot meters;
    meters.inputs.insert(f.engine.state().inputs.first().key, {0.5f, 0.5f, 0.5f, 0.5f});
    f.engine.updateAudioMeters(meters);
    f.get("/api");
    QCOMPARE(counted.built, 4);

    f.clock->advance(SharedStateDocument::kFreshMs - 1);
    f.get("/api");
    QCOMPARE(counted.built, 4);
    f.clock->advance(1);
    f.get("/api");
    QCOMPARE(counted.built, 5);
}

void ApiServerTest::routesMatchWholePaths_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::newRow("/API") << QByteArray("/API") << 404 << QByteArray();
    QTest::newRow("/apix") << QByteArray("/apix") << 404 << QByteArray();
    QTest::newRow("/titles/x") << QByteArray("/titles/x") << 404 << QByteArray();
    QTest::newRow("/titles") << QByteArray("/titles") << 200 << QByteArray("text/html; charset=utf-8");
    QTest::newRow("/titles/") << QByteArray("/titles/") << 200 << QByteArray("text/html; charset=utf-8");
    QTest::newRow("/ReplayAPI") << QByteArray("/ReplayAPI") << 200 << QByteArray("text/xml; charset=utf-8");
    QTest::newRow("/ReplayEventsAPI/") << QByteArray("/ReplayEventsAPI/") << 200
                                       << QByteArray("text/xml; charset=utf-8");
    QTest::newRow("/replayapi") << QByteArray("/replayapi") << 404 << QByteArray();
}

void ApiServerTest::routesMatchWholePaths()
{
    QFETCH(QByteArray, target);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    Fixture f;
    QVERIFY(f.start());
    const Reply reply = f.get(target);
    QCOMPARE(reply.status, status);
    if (!contentType.isEmpty())
        QCOMPARE(reply.header("Content-Type"), contentType);
}

void ApiServerTest::loginRequired()
{
    Fixture f;
    QVERIFY(f.start());
    f.requireLogin();
    for (const Headers& headers : {Headers(), basicLogin("admin:wrong"), basicLogin("Admin:s3cret")}) {
        const Reply reply = f.get("/api?Function=Cut", headers);
        QCOMPARE(reply.status, 401);
        QCOMPARE(reply.body, QByteArray("Login required."));
        QCOMPARE(reply.header("Content-Type"), QByteArray("text/plain; charset=utf-8"));
        QCOMPARE(reply.header("WWW-Authenticate"), QByteArray("Basic realm=\"ZEVO\""));
    }
    QCOMPARE(f.calls, 0);
    const Reply ok = f.get("/api?Function=Cut", basicLogin("admin:s3cret"));
    QCOMPARE(ok.status, 200);
    QCOMPARE(ok.header("WWW-Authenticate"), QByteArray());
    QCOMPARE(f.calls, 1);
    QCOMPARE(f.get("/ReplayAPI").status, 401);
    QCOMPARE(f.get("/titles").status, 401);
}

void ApiServerTest::exemptAreasAndReplay_data()
{
    QTest::addColumn<QStringList>("noLogin");
    QTest::addColumn<int>("api");
    QTest::addColumn<int>("titles");
    // The titles page opens for its own entry and for the function API's.
    QTest::newRow("API") << QStringList{"api"} << 200 << 200;
    QTest::newRow("Titles") << QStringList{"Titles"} << 401 << 200;
    QTest::newRow("Titles, in capitals") << QStringList{"TITLES"} << 401 << 200;
    QTest::newRow("another page's") << QStringList{"Controller", "Tally"} << 401 << 401;
}

void ApiServerTest::exemptAreasAndReplay()
{
    QFETCH(QStringList, noLogin);
    QFETCH(int, api);
    QFETCH(int, titles);
    Fixture f;
    QVERIFY(f.start());
    f.requireLogin(noLogin);
    QCOMPARE(f.get("/api").status, api);
    QCOMPARE(f.get("/titles").status, titles);
    QCOMPARE(f.get("/titles/").status, titles);
    QCOMPARE(f.get("/ReplayAPI").status, 401);
    QCOMPARE(f.get("/ReplayEventsAPI", basicLogin("admin:s3cret")).status, 200);
}

// Without a password a caller on the network is marked, so that its calls
// cannot make the program open local files; with one, or on loopback, not.
void ApiServerTest::networkCallersWithoutPasswordAreMarked()
{
    QHostAddress lan;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback() && !address.isLinkLocal())
            lan = address;
    }
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    Fixture f;
    ApiAccess access;
    access.lanOnly = false;
    f.server.setAccess(access);
    QString error;
    QVERIFY2(f.server.start(QString(), 0, &error), qPrintable(error));
    const QByteArray host = lan.toString().toLatin1() + ':' + QByteArray::number(f.server.port());
    const auto call = [&](const QHostAddress& to, const Headers& login) {
        Headers headers = login;
        headers.append({"Host", to == lan ? host : "127.0.0.1:" + QByteArray::number(f.server.port())});
        return httpRequest(f.server.port(), "/api?Function=Cut", headers, "GET", QByteArray(), to).status;
    };
    QCOMPARE(call(lan, {}), 200);
    QVERIFY(f.lastCall.untrustedPeer);
    QCOMPARE(f.lastCall.peer, lan.toString());
    QVERIFY(f.server.untrustedPeer(lan));
    QCOMPARE(call(QHostAddress(QHostAddress::LocalHost), {}), 200);
    QVERIFY(!f.lastCall.untrustedPeer);
    QCOMPARE(f.lastCall.peer, QStringLiteral("127.0.0.1"));

    access.password = QStringLiteral("s3cret");
    f.server.setAccess(access);
    QCOMPARE(call(lan, basicLogin("admin:s3cret")), 200);
    QVERIFY(!f.lastCall.untrustedPeer);
    QVERIFY(!f.server.untrustedPeer(lan));
    QCOMPARE(f.calls, 3);
}

// An untrusted caller's heavy call that comes shortly before its turn
// waits for it, while the connection's answer is held back; one that comes
// long before it, or after a turn given to another, is refused at once;
// this computer's is never held. The kind is heavy once its first calls
// (the strikes) were, each using a turn.
void ApiServerTest::heavyCallsOfNetworkCallersWaitForTheirTurn()
{
    PacedFixture p;
    Fixture& f = p.f;
    QVERIFY(f.start());
    const QByteArray heavy = getRequest(f.server.port(), "/api?Function=Heavy");
    for (int i = 0; i < CallPacer::kStrikes; ++i)
        QCOMPARE(f.get("/api?Function=Heavy").status, 200);
    QCOMPARE(p.heavyRuns, CallPacer::kStrikes);
    const Reply early = f.get("/api?Function=Heavy");
    QCOMPARE(early.status, 500);
    QVERIFY2(early.body.startsWith("Too many requests"), early.body.constData());

    f.clock->advance(CallPacer::kStrikes * CallPacer::kSpacingMs - 1000);
    RawClient waiting(f.server.port());
    waiting.send(heavy);
    QTest::qWait(200);
    QCOMPARE(waiting.received, QByteArray());
    QCOMPARE(p.heavyRuns, CallPacer::kStrikes);

    const Reply refused = f.get("/api?Function=Heavy");
    QCOMPARE(refused.status, 500);
    QVERIFY2(refused.body.startsWith("Too many requests"), refused.body.constData());
    QCOMPARE(statusOf(requestFromOtherProcess(f.server.port(), getRequest(f.server.port(), "/api?Function=Heavy",
                                                                          "Connection: close\r\n"))),
             200);
    QCOMPARE(p.heavyRuns, CallPacer::kStrikes + 1);

    // Its turn: the answer is made and written.
    f.clock->advance(1000);
    f.server.gate().expire();
    QVERIFY(waiting.waitFor("Function completed successfully."));
    QCOMPARE(waiting.status(), 200);
    QCOMPARE(p.heavyRuns, CallPacer::kStrikes + 2);
}

// A call whose work ends later (a snapshot's file being written) is
// answered once it is done, with its answer and status, and the
// connection's next request waits behind it; one whose work was dropped
// unanswered is answered as a failure. A paced caller's heavy call whose
// work ends later waits for both.
void ApiServerTest::callsWhoseWorkEndsLaterAnswerWhenDone()
{
    PacedFixture p;
    Fixture& f = p.f;
    QList<std::shared_ptr<PendingResult>> later;
    bool keep = true;
    f.engine.reg(QStringLiteral("Later"), [&later, &keep](const FunctionCall&) {
        auto answer = std::make_shared<PendingResult>();
        if (keep)
            later.append(answer);
        return FunctionResult::pendingOn(answer, QStringLiteral("Queued."));
    });
    QVERIFY(f.start());
    RawClient client(f.server.port());
    client.send(getRequest(f.server.port(), "/api?Function=Later") + getRequest(f.server.port(), "/api?Function=Cut"));
    QTRY_COMPARE(later.size(), 1);
    QTest::qWait(50);
    QCOMPARE(client.received, QByteArray());
    QCOMPARE(f.calls, 0);
    // Others are answered meanwhile.
    QCOMPARE(f.get("/api?Function=Cut").status, 200);
    QCOMPARE(f.calls, 1);

    later.first()->finish(FunctionResult::success());
    QVERIFY(client.waitFor("Function completed successfully."));
    QCOMPARE(client.status(), 200);
    QTRY_COMPARE(f.calls, 2);

    later.clear();
    RawClient failing(f.server.port());
    failing.send(getRequest(f.server.port(), "/api?Function=Later"));
    QTRY_COMPARE(later.size(), 1);
    later.first()->finish(FunctionResult::failure(QStringLiteral("Snapshot file cannot be written: x.png (Nope)")));
    QVERIFY(failing.waitFor("Snapshot file cannot be written: x.png (Nope)"));
    QCOMPARE(failing.status(), 500);

    keep = false;
    const Reply dropped = f.get("/api?Function=Later");
    QCOMPARE(dropped.status, 500);
    QCOMPARE(dropped.body, QByteArray("The work of the function ended without an answer."));
}

// While a device on the network loops on making a production (paced from
// the start: the first runs, the next is refused), a second device's call
// is refused and told to come back within a spacing; the first device's
// call shortly before that turn is refused, the second's, sent then, waits
// for the turn and runs in it. The test's clients from 127.0.0.2 and
// 127.0.0.3 are the program's own connections, so untrusted, each from its
// address.
void ApiServerTest::secondDeviceTakesItsTurnDuringALoop()
{
    PacedFixture p;
    Fixture& f = p.f;
    QVERIFY(f.start());
    const QByteArray make = getRequest(f.server.port(), "/api?Function=NewPreset");
    const QHostAddress looping(QStringLiteral("127.0.0.2"));
    const QHostAddress second(QStringLiteral("127.0.0.3"));
    const auto answered = [](RawClient& client) {
        return QTest::qWaitFor([&] { return client.received.contains(" s.") || client.received.contains("fully."); },
                               5000);
    };
    const auto answerTo = [&](const QHostAddress& from) {
        RawClient client(f.server.port(), true, from);
        client.send(make);
        return answered(client) ? client.received : QByteArray();
    };
    QVERIFY(answerTo(looping).contains("Function completed successfully."));
    QVERIFY(answerTo(looping).contains("Too many requests"));
    const QByteArray told = answerTo(second);
    QVERIFY2(told.contains("Too many requests"), told.constData());
    QVERIFY2(told.endsWith(QStringLiteral("Try again in %1 s.").arg(CallPacer::kSpacingMs / 1000).toUtf8()),
             told.constData());

    f.clock->advance(CallPacer::kSpacingMs - 1000);
    const QByteArray notYours = answerTo(looping);
    QVERIFY2(notYours.contains("Too many requests"), notYours.constData());
    RawClient waiting(f.server.port(), true, second);
    waiting.send(make);
    QTest::qWait(200);
    QCOMPARE(waiting.received, QByteArray());

    f.clock->advance(1000);
    f.server.gate().expire();
    QVERIFY(answered(waiting));
    QCOMPARE(waiting.status(), 200);
    QVERIFY(waiting.received.contains("Function completed successfully."));
}

void ApiServerTest::networkOpenPresetAnswersAsBefore_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("a preset") << "good";
    QTest::newRow("a damaged preset") << "damaged";
    QTest::newRow("a preset elsewhere") << "elsewhere";
    QTest::newRow("no such file") << "missing";
}

// An untrusted caller's OpenPreset, whose file is read off the GUI thread
// before its turn, answers what the engine's own opening answers, with its
// status.
void ApiServerTest::networkOpenPresetAnswersAsBefore()
{
    QFETCH(QString, file);
    const QDir documents(platform::files::documentsFolder());
    QVERIFY(documents.mkpath(QStringLiteral(".")));
    const QString stem = QStringLiteral("zevo-api-test-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    QString path = documents.filePath(stem + QStringLiteral(".zevo"));
    const auto cleanUp = qScopeGuard([&] { QFile::remove(path); });
    {
        Engine saver(std::make_shared<ManualClock>());
        saver.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#ff0000"));
        saver.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#00ff00"));
        if (file == QLatin1String("good"))
            QVERIFY(saver.dispatch(QStringLiteral("SavePreset"), QString(), path).ok);
    }
    if (file == QLatin1String("damaged")) {
        QFile damaged(path);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("<zevoPreset version=\"1\"><inputs><input");
    }
    if (file == QLatin1String("elsewhere"))
        path = QStringLiteral("/etc/hostname");

    PacedFixture p;
    Fixture& f = p.f;
    QVERIFY(f.start());
    const Reply reply = f.get("/api?Function=OpenPreset&Value=" + QUrl::toPercentEncoding(path));

    Engine direct(std::make_shared<ManualClock>());
    FunctionCall open;
    open.function = QStringLiteral("OpenPreset");
    open.value = path;
    open.untrustedPeer = true;
    const FunctionResult expected = direct.dispatch(open);
    QCOMPARE(reply.status, expected.ok ? 200 : 500);
    QCOMPARE(QString::fromUtf8(reply.body), expected.message);
    QCOMPARE(f.engine.state().inputs.size(), direct.state().inputs.size());
}

void ApiServerTest::loopbackWithoutLogin()
{
    Fixture f;
    QVERIFY(f.start());
    ApiAccess access;
    access.password = QStringLiteral("s3cret");  // loopback skips it by default; lanOnly passes loopback
    f.server.setAccess(access);
    QCOMPARE(f.get("/api?Function=Cut").status, 200);
    QCOMPARE(f.get("/ReplayAPI").status, 200);
}

// A request the program makes to its own server (here the test's own
// client: a stream input or a page would call the same way) is a caller's
// on the network: its calls are untrusted, and it needs the login where a
// loopback caller goes without. Another program on this computer (a child
// process) keeps the loopback caller's place, as do all connections of a
// server that does not look.
void ApiServerTest::theProgramsOwnRequestsAreNoLoopbackCallers()
{
    Fixture f;
    f.server.setFindsOwnConnections(true);
    QVERIFY(f.start());
    const QByteArray cut = getRequest(f.server.port(), "/api?Function=Cut", "Connection: close\r\n");

    QCOMPARE(f.get("/api?Function=Cut").status, 200);
    QCOMPARE(f.calls, 1);
    QVERIFY(f.lastCall.untrustedPeer);
    QCOMPARE(f.lastCall.peer, QStringLiteral("127.0.0.1"));
    const QByteArray other = requestFromOtherProcess(f.server.port(), cut);
    QCOMPARE(statusOf(other), 200);
    QCOMPARE(f.calls, 2);
    QVERIFY(!f.lastCall.untrustedPeer);

    // With a password, loopback callers go without it; the program's own
    // requests do not, on pages and WebSockets alike.
    ApiAccess access;
    access.password = QStringLiteral("s3cret");
    f.server.setAccess(access);
    QCOMPARE(f.get("/api?Function=Cut").status, 401);
    QCOMPARE(f.get("/ReplayAPI").status, 401);
    QCOMPARE(f.get("/titles/").status, 401);
    QCOMPARE(f.calls, 2);
    QCOMPARE(f.get("/api?Function=Cut", basicLogin("admin:s3cret")).status, 200);
    QCOMPARE(f.calls, 3);
    QVERIFY(!f.lastCall.untrustedPeer);
    QCOMPARE(statusOf(requestFromOtherProcess(f.server.port(), cut)), 200);
    QCOMPARE(f.calls, 4);
    bool opened = false;
    f.server.addWebSocket(QStringLiteral("/socket"), QStringLiteral("Socket"), [&](WebSocketLink* socket) {
        opened = true;
        socket->deleteLater();
    });
    QWebSocket ownSocket;
    QSignalSpy closed(&ownSocket, &QWebSocket::disconnected);
    ownSocket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/socket").arg(f.server.port())));
    QVERIFY(closed.wait(5000));
    QVERIFY(!opened);

    // A server that does not look trusts every loopback caller.
    Fixture plain;
    QVERIFY(plain.start());
    QCOMPARE(plain.get("/api?Function=Cut").status, 200);
    QVERIFY(!plain.lastCall.untrustedPeer);
}

void ApiServerTest::crossSiteRefused_data()
{
    QTest::addColumn<Headers>("headers");
    QTest::addColumn<int>("status");
    QTest::newRow("no browser headers") << Headers() << 200;
    QTest::newRow("other site origin") << Headers{{"Origin", "http://evil.example"}} << 403;
    QTest::newRow("sec-fetch-site cross-site") << Headers{{"Sec-Fetch-Site", "cross-site"}} << 403;
    QTest::newRow("sec-fetch-site none") << Headers{{"Sec-Fetch-Site", "none"}} << 200;
}

void ApiServerTest::crossSiteRefused()
{
    QFETCH(Headers, headers);
    QFETCH(int, status);
    Fixture f;
    QVERIFY(f.start());
    const Reply reply = f.get("/api?Function=Cut", headers);
    QCOMPARE(reply.status, status);
    QCOMPARE(f.calls, status == 200 ? 1 : 0);
    if (status == 403) {
        QCOMPARE(reply.body, QByteArray("Cross-site requests are not allowed."));
        QCOMPARE(reply.header("Content-Type"), QByteArray("text/plain; charset=utf-8"));
    }
    // The page's own origin passes.
    const QByteArray self = "http://127.0.0.1:" + QByteArray::number(f.server.port());
    QCOMPARE(f.get("/api", {{"Origin", self}, {"Sec-Fetch-Site", "same-origin"}}).status, 200);
    QCOMPARE(f.get("/ReplayAPI", {{"Origin", "http://evil.example"}}).status, 403);
}

void ApiServerTest::addedPagesPassTheCheck()
{
    Fixture f;
    int served = 0;
    f.server.addPage(QStringLiteral("/tally"), QStringLiteral("Tally"), [&](const PageRequest&) {
        ++served;
        return QHttpServerResponse(QByteArrayLiteral("text/plain; charset=utf-8"), QByteArrayLiteral("tally"));
    });
    f.server.addPage(QStringLiteral("/api"), QStringLiteral("Tally"), [&](const PageRequest&) {
        ++served;
        return QHttpServerResponse(QByteArrayLiteral("text/plain"), QByteArrayLiteral("shadow"));
    });
    f.server.addPage(QStringLiteral("/web/style.css"), QStringLiteral("Controller"), [&](const PageRequest&) {
        return QHttpServerResponse(QByteArrayLiteral("text/css"), QByteArrayLiteral("body{}"));
    });
    QVERIFY(f.start());
    QCOMPARE(f.get("/tally").body, QByteArray("tally"));
    QCOMPARE(f.get("/web/style.css").status, 200);
    QCOMPARE(f.get("/web/stylexcss").status, 404);  // the path is not a pattern
    QVERIFY(f.get("/api").body.startsWith("<vozi>")); // the built-in route comes first

    f.requireLogin({QStringLiteral("TALLY")});
    QCOMPARE(f.get("/tally").status, 200);
    QCOMPARE(f.get("/web/style.css").status, 401);
    QCOMPARE(f.get("/tally", {{"Origin", "http://evil.example"}}).status, 403);
    QCOMPARE(served, 2);
}

void ApiServerTest::webSocketAcceptedAndRefused()
{
    Fixture f;
    QList<WebSocketLink*> accepted;
    f.server.addWebSocket(QStringLiteral("/livepen/ws"), QStringLiteral("Telestrator"), [&](WebSocketLink* socket) {
        accepted.append(socket);
        socket->setParent(&f.server);
        QObject::connect(socket, &WebSocketLink::textMessageReceived, socket,
                         [socket](const QString& text) { socket->sendTextMessage(text.toUpper()); });
    });
    QVERIFY(f.start());
    const QString url = QStringLiteral("ws://127.0.0.1:%1/livepen/ws").arg(f.server.port());

    {
        QWebSocket client;
        QSignalSpy answers(&client, &QWebSocket::textMessageReceived);
        QSignalSpy connected(&client, &QWebSocket::connected);
        client.open(QUrl(url));
        QVERIFY(connected.wait(5000));
        client.sendTextMessage(QStringLiteral("stroke"));
        QVERIFY(answers.wait(5000));
        QCOMPARE(answers.first().first().toString(), QStringLiteral("STROKE"));
        QCOMPARE(accepted.size(), 1);
    }

    // A page of another site, and a client without login, are refused and
    // their sockets never reach the handler.
    const auto expectRefused = [&](QWebSocket& client) {
        QSignalSpy disconnected(&client, &QWebSocket::disconnected);
        QSignalSpy errors(&client, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error));
        client.open(QUrl(url));
        QTRY_VERIFY_WITH_TIMEOUT(!disconnected.isEmpty() || !errors.isEmpty(), 5000);
    };
    {
        QWebSocket client(QStringLiteral("http://evil.example"));
        expectRefused(client);
        QVERIFY(client.state() != QAbstractSocket::ConnectedState);
    }
    f.requireLogin();
    {
        QWebSocket client;
        expectRefused(client);
        QVERIFY(client.state() != QAbstractSocket::ConnectedState);
    }
    // A refused socket never reaches the handler: the next accepted one is
    // the second, so none came in between (sockets are taken in order).
    {
        QWebSocket client;
        QNetworkRequest request{QUrl(url)};
        request.setRawHeader("Authorization", "Basic " + QByteArray("admin:s3cret").toBase64());
        QSignalSpy connected(&client, &QWebSocket::connected);
        client.open(request);
        QVERIFY(connected.wait(5000));
    }
    QTRY_COMPARE(accepted.size(), 2);

    // A plain request on the WebSocket path finds no page.
    QCOMPARE(f.get("/livepen/ws", basicLogin("admin:s3cret")).status, 404);
}

void ApiServerTest::listenFailures()
{
    Fixture first;
    QCOMPARE(first.server.port(), quint16(0));
    QVERIFY(first.start());

    Engine engine{std::make_shared<ManualClock>()};
    ApiServer second(engine);
    QString error;
    QVERIFY(!second.start(QStringLiteral("127.0.0.1"), first.server.port(), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(second.port(), quint16(0));
    QVERIFY(!second.start(QStringLiteral("not an address"), 0, nullptr));

    ApiServer third(engine);
    error.clear();
    QVERIFY(!third.start(QStringLiteral("not an address"), 0, &error));
    QVERIFY(error.contains(QLatin1String("not an address")));
}

void ApiServerTest::rebindingHostRefused()
{
    // A page on a name pointed at 127.0.0.1 sends its own name as the Host,
    // and an Origin to match: loopback trust must not let it in.
    Fixture f;
    QVERIFY(f.start());
    ApiAccess access;
    access.password = QStringLiteral("s3cret"); // loopback skips the login by default
    f.server.setAccess(access);
    const QByteArray port = QByteArray::number(f.server.port());
    const Headers rebound{{"Host", "evil.example:" + port}, {"Origin", "http://evil.example:" + port}};
    const Reply refused = f.get("/api?Function=Cut", rebound);
    QCOMPARE(refused.status, 403);
    QCOMPARE(refused.body, QByteArray("Cross-site requests are not allowed."));
    QCOMPARE(f.get("/ReplayAPI", rebound).status, 403);
    QCOMPARE(f.calls, 0);

    // This computer's names pass, and so does the login under any name.
    QCOMPARE(f.get("/api?Function=Cut", {{"Host", "localhost:" + port}}).status, 200);
    QCOMPARE(f.get("/api?Function=Cut", {{"Host", "[::1]:" + port}}).status, 200);
    Headers withLogin = rebound;
    withLogin.append(basicLogin("admin:s3cret"));
    QCOMPARE(f.get("/api?Function=Cut", withLogin).status, 200);
    QCOMPARE(f.calls, 3);
}

void ApiServerTest::rebindingHostRefusedForWebSockets()
{
    Fixture f;
    int accepted = 0;
    f.server.addWebSocket(QStringLiteral("/livepen/ws"), QStringLiteral("Telestrator"), [&](WebSocketLink* socket) {
        ++accepted;
        socket->deleteLater();
    });
    QVERIFY(f.start());
    const auto upgrade = [&](const QByteArray& host) {
        RawClient client(f.server.port());
        client.send(upgradeRequest("/livepen/ws", host));
        if (!QTest::qWaitFor([&] { return client.closed || client.received.contains("\r\n\r\n"); }, 5000))
            return 0;
        return client.status();
    };
    QCOMPARE(upgrade("localhost:" + QByteArray::number(f.server.port())), 101);
    QTRY_COMPARE(accepted, 1);
    QVERIFY(upgrade("evil.example:" + QByteArray::number(f.server.port())) != 101);
    QTest::qWait(50);
    QCOMPARE(accepted, 1);
}

void ApiServerTest::refusedBeforeTheServerReadsTheBody_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("login");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("text");
    // Only the head is sent: each is answered without waiting for a body.
    QTest::newRow("64 MB body") << QByteArray("POST /api?Function=Cut HTTP/1.1\r\nHost: localhost\r\n"
                                              "Content-Length: 67108864\r\n\r\n")
                                << false << 413 << QByteArray("The request is too large.");
    QTest::newRow("body before the login")
        << QByteArray("POST /titles/ HTTP/1.1\r\nHost: localhost\r\nContent-Length: 1000\r\n\r\n") << true << 401
        << QByteArray("Login required.");
    QTest::newRow("chunked body before the login")
        << QByteArray("POST /api HTTP/1.1\r\nHost: localhost\r\nTransfer-Encoding: chunked\r\n\r\n") << true << 401
        << QByteArray("Login required.");
    QTest::newRow("body to no route before the login")
        << QByteArray("POST /nothing HTTP/1.1\r\nHost: localhost\r\nContent-Length: 10\r\n\r\n") << true << 401
        << QByteArray("Login required.");
    QTest::newRow("body from another site")
        << QByteArray("POST /api HTTP/1.1\r\nHost: localhost\r\nOrigin: http://evil.example\r\n"
                      "Content-Length: 10\r\n\r\n")
        << false << 403 << QByteArray("Cross-site requests are not allowed.");
    QTest::newRow("head too large") << "GET /api HTTP/1.1\r\nX-Filler: " + QByteArray(40000, 'x') << false << 431
                                    << QByteArray("The request head is too large.");
    QTest::newRow("two lengths") << QByteArray("POST /api HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n")
                                 << false << 400 << QByteArray("The request cannot be read.");
}

void ApiServerTest::refusedBeforeTheServerReadsTheBody()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, login);
    QFETCH(int, status);
    QFETCH(QByteArray, text);
    Fixture f;
    QVERIFY(f.start());
    if (login)
        f.requireLogin();
    RawClient client(f.server.port());
    client.send(head);
    QVERIFY(client.waitFor(text));
    QCOMPARE(client.status(), status);
    QVERIFY(client.received.contains("Connection: close\r\n"));
    QCOMPARE(client.received.contains("WWW-Authenticate: Basic realm=\"ZEVO\""), status == 401);
    // The answer is followed by the end of the connection.
    QVERIFY(client.waitClosed());
    QCOMPARE(f.calls, 0);
}

void ApiServerTest::largeBodyAnswered413WhileItArrives()
{
    Fixture f;
    QVERIFY(f.start());
    RawClient client(f.server.port());
    const qsizetype size = 64 * 1024 * 1024;
    client.send("POST /api?Function=Cut HTTP/1.1\r\nHost: localhost\r\nContent-Length: " + QByteArray::number(size)
                + "\r\n\r\n");
    client.send(QByteArray(size, 'x'));
    QVERIFY(client.waitFor("The request is too large."));
    QCOMPARE(client.status(), 413);
    QVERIFY(client.waitClosed());
    QCOMPARE(f.calls, 0);

    // A body within the limit, with the login, reaches its page.
    f.requireLogin();
    const QByteArray form = "txtName=" + QByteArray(100 * 1024, 'a') + "&action=Update";
    const Reply reply = httpRequest(f.server.port(), "/titles/", basicLogin("admin:s3cret"), "POST", form);
    QCOMPARE(reply.status, 200);
}

void ApiServerTest::requestsSplitAcrossReads()
{
    // The gate looks at each read before the server takes it; pieces of one
    // request (and a body) over several reads are still one request.
    Fixture f;
    QVERIFY(f.start());
    RawClient client(f.server.port());
    const QByteArray form = "txtName=x&action=Update";
    const QList<QByteArray> pieces{"GET /api?Function=Cut HTTP/1.1\r\nHo", "st: localhost\r\n", "\r\nPOST /titles/ HTTP/1.1\r\n",
                                   "Host: localhost\r\nContent-Length: " + QByteArray::number(form.size()) + "\r\n\r\n",
                                   form.left(5), form.mid(5)};
    QTRY_COMPARE(client.socket.state(), QAbstractSocket::ConnectedState);
    for (const QByteArray& piece : pieces) {
        client.send(piece);
        client.socket.flush();
        QTest::qWait(10); // so that the pieces arrive as reads of their own
    }
    QVERIFY(client.waitFor("</html>"));
    QVERIFY(client.received.startsWith("HTTP/1.1 200"));
    QCOMPARE(client.received.count("HTTP/1.1 200"), 2);
    QCOMPARE(f.calls, 1);
    QVERIFY(!client.closed);
}

void ApiServerTest::connectionCloseHonoured_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Connection: close") << QByteArray("GET /api?Function=Cut HTTP/1.1\r\nHost: localhost\r\n"
                                                     "Connection: close\r\n\r\n")
                                       << true;
    QTest::newRow("HTTP/1.0") << QByteArray("GET /api?Function=Cut HTTP/1.0\r\n\r\n") << true;
    QTest::newRow("HTTP/1.0 keep-alive") << QByteArray("GET /api?Function=Cut HTTP/1.0\r\n"
                                                       "Connection: keep-alive\r\n\r\n")
                                         << false;
    QTest::newRow("HTTP/1.1") << QByteArray("GET /api?Function=Cut HTTP/1.1\r\nHost: localhost\r\n\r\n") << false;
}

void ApiServerTest::connectionCloseHonoured()
{
    QFETCH(QByteArray, request);
    QFETCH(bool, closes);
    Fixture f;
    QVERIFY(f.start());
    RawClient client(f.server.port());
    client.send(request);
    QVERIFY(client.waitFor("Function completed successfully."));
    QCOMPARE(client.status(), 200);
    if (closes) {
        QVERIFY(client.waitClosed());
        return;
    }
    // A connection that stays serves the next request.
    client.received.clear();
    client.send(request);
    QVERIFY(client.waitFor("Function completed successfully."));
    QVERIFY(!client.closed);
    QCOMPARE(f.calls, 2);
}

void ApiServerTest::headerAndIdleTimeOuts()
{
    Fixture f;
    QVERIFY(f.start());
    const quint16 port = f.server.port();
    const auto expireAfter = [&](qint64 ms) {
        f.clock->advance(ms);
        f.server.gate().expire();
    };

    // Half a head: closed once the header time-out has passed since its
    // first byte.
    RawClient half(port);
    half.send("GET /api HTTP/1.1\r\nHo");
    QTRY_COMPARE(f.server.connectionCount(), 1);
    QTest::qWait(20);
    expireAfter(HttpGate::kHeaderTimeoutMs - 1);
    QTest::qWait(20);
    QVERIFY(!half.closed);
    expireAfter(1);
    QVERIFY(half.waitClosed());
    QTRY_COMPARE(f.server.connectionCount(), 0);

    // A connection that never sends a byte: the same.
    RawClient silent(port);
    QTRY_COMPARE(f.server.connectionCount(), 1);
    expireAfter(HttpGate::kHeaderTimeoutMs);
    QVERIFY(silent.waitClosed());
    QTRY_COMPARE(f.server.connectionCount(), 0);

    // After an answer, an idle connection lasts the idle time-out.
    RawClient idle(port);
    idle.send(getRequest(port, "/api?Function=Cut"));
    QVERIFY(idle.waitFor("Function completed successfully."));
    expireAfter(HttpGate::kIdleTimeoutMs - 1);
    QTest::qWait(20);
    QVERIFY(!idle.closed);
    // A new request begins the count again.
    idle.received.clear();
    idle.send(getRequest(port, "/api?Function=Cut"));
    QVERIFY(idle.waitFor("Function completed successfully."));
    expireAfter(HttpGate::kIdleTimeoutMs - 1);
    QTest::qWait(20);
    QVERIFY(!idle.closed);
    expireAfter(1);
    QVERIFY(idle.waitClosed());
    QTRY_COMPARE(f.server.connectionCount(), 0);
}

void ApiServerTest::clientThatDoesNotReadIsDropped()
{
    Fixture f;
    int served = 0;
    const QByteArray big(1024 * 1024, 'b');
    f.server.addPage(QStringLiteral("/big"), QStringLiteral("API"), [&](const PageRequest&) {
        ++served;
        return QHttpServerResponse(QByteArrayLiteral("text/plain"), big);
    });
    QVERIFY(f.start());
    const quint16 port = f.server.port();

    // 64 requests for a megabyte each, and nothing read: an answer is made
    // only once the one before it is written (the system takes a few
    // megabytes on loopback), the requests after it wait unread, instead of
    // the server queueing 64 MB; taking nothing for the idle time-out ends
    // the connection.
    StalledClient stalled(port);
    QByteArray requests;
    for (int i = 0; i < 64; ++i)
        requests += getRequest(port, "/big");
    QVERIFY(stalled.send(requests));
    QTRY_VERIFY(served >= 1);
    QTest::qWait(200);
    const int made = served;
    QVERIFY2(made <= 8, QByteArray::number(made));
    QTest::qWait(200);
    QCOMPARE(served, made);
    QCOMPARE(f.server.connectionCount(), 1);
    f.clock->advance(HttpGate::kIdleTimeoutMs);
    f.server.gate().expire();
    QTRY_COMPARE(f.server.connectionCount(), 0);

    // A client that reads gets every answer.
    RawClient reader(port);
    reader.send(getRequest(port, "/big") + getRequest(port, "/api?Function=Cut"));
    QVERIFY(reader.waitFor("Function completed successfully."));
    QCOMPARE(f.calls, 1);
}

QTEST_GUILESS_MAIN(ApiServerTest)
#include "tst_apiserver.moc"
