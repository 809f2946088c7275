// The HTTP API server on loopback: function calls by query, the state
// document, routes, the access check with its answers and exemptions, pages
// and WebSockets added by other parts, and listening failures.
#include "api/apiserver.h"
#include "api/tests/httpclient.h"
#include "engine/engine.h"

#include <QElapsedTimer>
#include <QEventLoop>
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
    Engine engine{std::make_shared<ManualClock>()};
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

} // namespace

class ApiServerTest : public QObject {
    Q_OBJECT

private slots:
    void functionCallByQuery();
    void failuresAnswer500_data();
    void failuresAnswer500();
    void stateDocumentWithoutFunction();
    void routesMatchWholePaths_data();
    void routesMatchWholePaths();
    void loginRequired();
    void exemptAreasAndReplay();
    void loopbackWithoutLogin();
    void crossSiteRefused_data();
    void crossSiteRefused();
    void addedPagesPassTheCheck();
    void webSocketAcceptedAndRefused();
    void listenFailures();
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

void ApiServerTest::exemptAreasAndReplay()
{
    Fixture f;
    QVERIFY(f.start());
    f.requireLogin({QStringLiteral("api")});
    QCOMPARE(f.get("/api").status, 200);
    QCOMPARE(f.get("/titles").status, 200);
    QCOMPARE(f.get("/ReplayAPI").status, 401);
    QCOMPARE(f.get("/ReplayEventsAPI", basicLogin("admin:s3cret")).status, 200);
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
    f.server.addPage(QStringLiteral("/tally"), QStringLiteral("Tally"), [&](const QHttpServerRequest&) {
        ++served;
        return QHttpServerResponse(QByteArrayLiteral("text/plain; charset=utf-8"), QByteArrayLiteral("tally"));
    });
    f.server.addPage(QStringLiteral("/api"), QStringLiteral("Tally"), [&](const QHttpServerRequest&) {
        ++served;
        return QHttpServerResponse(QByteArrayLiteral("text/plain"), QByteArrayLiteral("shadow"));
    });
    f.server.addPage(QStringLiteral("/web/style.css"), QStringLiteral("Controller"), [&](const QHttpServerRequest&) {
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
    QList<QWebSocket*> accepted;
    f.server.addWebSocket(QStringLiteral("/livepen/ws"), QStringLiteral("Telestrator"), [&](QWebSocket* socket) {
        accepted.append(socket);
        socket->setParent(&f.server);
        QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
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

QTEST_GUILESS_MAIN(ApiServerTest)
#include "tst_apiserver.moc"
