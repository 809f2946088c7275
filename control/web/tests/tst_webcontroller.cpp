// The web controller's pages over the real HTTP API server on loopback on a
// free port: an engine with three inputs A (programme), B (preview) and C,
// a "Probe" function that notes its calls and a "Fails" function that fails.
#include "api/gate/apiaccess.h"
#include "api/apiserver.h"
#include "api/tests/httpclient.h"
#include "control/web/webcontroller.h"
#include "engine/tests/enginefixture.h"
#include "i18n/languages.h"

#include <QBuffer>
#include <QImageReader>
#include <QTest>

using namespace tolv;
using namespace tolv::test;

namespace {

struct Served : Rig {
    ApiServer server{engine};
    control::WebController web{server};
    QUuid a = add(QStringLiteral("A"));
    QUuid b = add(QStringLiteral("B"));
    QUuid c = add(QStringLiteral("C <3>"));
    QStringList probes;

    explicit Served(const Settings& settings = Settings()) : Rig(settings)
    {
        state().program = a;
        state().preview = b;
        engine.reg(QStringLiteral("Probe"), [this](const FunctionCall& call) {
            probes.append(call.value);
            return FunctionResult::success(QStringLiteral("probed ") + call.value);
        });
        engine.reg(QStringLiteral("Fails"), [](const FunctionCall&) {
            return FunctionResult::failure(QStringLiteral("It failed."));
        });
        QString error;
        if (!server.start(QStringLiteral("127.0.0.1"), 0, &error))
            qFatal("server: %s", qPrintable(error));
    }

    Reply get(const QByteArray& target, const Headers& headers = {})
    {
        return httpRequest(server.port(), target, headers);
    }
    static QByteArray id(const QUuid& key) { return key.toString(QUuid::WithoutBraces).toLatin1(); }
};

Shortcut shortcut(const QString& key, const QString& function, const QString& value = QString())
{
    Shortcut s;
    s.key = key;
    s.function = function;
    s.value = value;
    return s;
}

void verifyNotFound(const Reply& reply)
{
    QCOMPARE(reply.status, 404);
    QCOMPARE(reply.header("content-type"), QByteArray("text/plain; charset=utf-8"));
    QCOMPARE(reply.body, QByteArray("Not found"));
}

QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(40, 90, 200));
    return image;
}

} // namespace

class WebControllerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("ZEVO <Test>"));
        QVERIFY(i18n::install(QStringLiteral("en")));
        control::WebController::setLivePenName(QStringLiteral("Live Pen"));
    }

    void shortcutsPage_data()
    {
        QTest::addColumn<QList<Shortcut>>("shortcuts");
        QTest::addColumn<QByteArrayList>("expected");
        QTest::newRow("none") << QList<Shortcut>{}
                              << QByteArrayList{"<p class=\"empty\">No shortcuts have been set up.</p>"};
        QTest::newRow("midi and keyboard")
            << QList<Shortcut>{shortcut(QStringLiteral("MIDI/Note/1/60"), QStringLiteral("Cut")),
                               shortcut(QStringLiteral("Ctrl+K"), QStringLiteral("Probe"), QStringLiteral("<x>"))}
            << QByteArrayList{"<button class=\"shortcut\" data-id=\"0\">MIDI/Note/1/60<small>Cut</small></button>",
                              "<button class=\"shortcut\" data-id=\"1\">"
                                  + QKeySequence(QStringLiteral("Ctrl+K")).toString(QKeySequence::NativeText).toUtf8()
                                  + "<small>Probe &lt;x&gt;</small></button>"};
    }
    void shortcutsPage()
    {
        QFETCH(QList<Shortcut>, shortcuts);
        QFETCH(QByteArrayList, expected);
        Served s;
        s.engine.setShortcuts(shortcuts);
        const Reply reply = s.get("/");
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.header("content-type"), QByteArray("text/html; charset=utf-8"));
        for (const QByteArray& part : expected)
            QVERIFY2(reply.body.contains(part), reply.body.constData());
        QCOMPARE(reply.body.contains("<p class=\"empty\">"), shortcuts.isEmpty());
        QCOMPARE(reply.body.count("class=\"shortcut\""), shortcuts.size());
        // Every marker is filled: the application, the live pen link, the texts.
        QVERIFY(!reply.body.contains("{{"));
        QVERIFY(reply.body.contains("<html lang=\"en\">"));
        QVERIFY(reply.body.contains("<title>ZEVO &lt;Test&gt; - Shortcuts</title>"));
        QVERIFY(reply.body.contains("<a href=\"/livepen/\" target=\"_blank\" rel=\"noopener\">Live Pen</a>"));
        QVERIFY(reply.body.contains("<a href=\"/titles\">Edit Titles</a>"));
    }

    void shortcutRuns_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("probes");
        QTest::newRow("first") << QByteArray("0") << 200 << QByteArray("probed one") << QStringList{"one"};
        QTest::newRow("second") << QByteArray("1") << 200 << QByteArray("probed two") << QStringList{"two"};
        QTest::newRow("failing") << QByteArray("2") << 500 << QByteArray("It failed.") << QStringList{};
        QTest::newRow("minus one") << QByteArray("-1") << 404 << QByteArray("Not found") << QStringList{};
        QTest::newRow("not a number") << QByteArray("x") << 404 << QByteArray("Not found") << QStringList{};
        QTest::newRow("the count") << QByteArray("3") << 404 << QByteArray("Not found") << QStringList{};
        QTest::newRow("beyond 32 bits") << QByteArray("4294967296") << 404 << QByteArray("Not found")
                                        << QStringList{};
        QTest::newRow("missing") << QByteArray() << 404 << QByteArray("Not found") << QStringList{};
    }
    void shortcutRuns()
    {
        QFETCH(QByteArray, id);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, probes);
        Served s;
        s.engine.setShortcuts({shortcut(QStringLiteral("F1"), QStringLiteral("Probe"), QStringLiteral("one")),
                               shortcut(QStringLiteral("F2"), QStringLiteral("Probe"), QStringLiteral("two")),
                               shortcut(QStringLiteral("F3"), QStringLiteral("Fails"))});
        const Reply reply = s.get(id.isNull() ? QByteArray("/shortcut") : "/shortcut?id=" + id);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.header("content-type"), QByteArray("text/plain; charset=utf-8"));
        QCOMPARE(reply.body, body);
        QCOMPARE(s.probes, probes);
    }

    // A page of another site must not press shortcuts through the
    // operator's browser.
    void crossSiteRefused_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("fetch site") << QByteArray("Sec-Fetch-Site") << QByteArray("cross-site");
        QTest::newRow("origin") << QByteArray("Origin") << QByteArray("http://evil.example");
    }
    void crossSiteRefused()
    {
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, value);
        Served s;
        s.engine.setShortcuts({shortcut(QStringLiteral("F1"), QStringLiteral("Probe"), QStringLiteral("one"))});
        for (const QByteArray& target : {QByteArray("/shortcut?id=0"), QByteArray("/"), QByteArray("/tally")}) {
            const Reply reply = s.get(target, {{header, value}});
            QCOMPARE(reply.status, 403);
            QCOMPARE(reply.body, crossSiteMessage().toUtf8());
        }
        QVERIFY(s.probes.isEmpty());
        // The same press from the page itself goes through.
        const QByteArray own = "http://127.0.0.1:" + QByteArray::number(s.server.port());
        QCOMPARE(s.get("/shortcut?id=0", {{"Origin", own}, {"Sec-Fetch-Site", "same-origin"}}).status, 200);
        QCOMPARE(s.probes, QStringList{"one"});
    }

    void tallyUpdate_data()
    {
        QTest::addColumn<QString>("on");
        QTest::addColumn<QByteArray>("colour");
        QTest::newRow("programme") << QStringLiteral("programme") << QByteArray("#ff2d3d");
        QTest::newRow("preview") << QStringLiteral("preview") << QByteArray("#1fe06a");
        QTest::newRow("neither") << QStringLiteral("neither") << QByteArray("#1a3c75");
    }
    void tallyUpdate()
    {
        QFETCH(QString, on);
        QFETCH(QByteArray, colour);
        Served s;
        if (on == QLatin1String("programme"))
            s.state().program = s.c;
        else if (on == QLatin1String("preview"))
            s.state().preview = s.c;
        for (const QByteArray& path : {QByteArray("/tallyupdate/"), QByteArray("/tallyupdate")}) {
            const Reply reply = s.get(path + "?key=" + Served::id(s.c) + "&state=%23000000");
            QCOMPARE(reply.status, 200);
            QCOMPARE(reply.header("content-type"), QByteArray("text/javascript; charset=utf-8"));
            QCOMPARE(reply.body, "tallyChange(\"" + colour + "\");");
        }
        // With braces the key reads the same.
        QCOMPARE(s.get("/tallyupdate/?key=" + s.c.toString().toLatin1()).body, "tallyChange(\"" + colour + "\");");
    }

    void tallyUpdateNotFound()
    {
        Served s;
        verifyNotFound(s.get("/tallyupdate/"));
        verifyNotFound(s.get("/tallyupdate/?key=nonsense"));
        verifyNotFound(s.get("/tallyupdate/?key=" + Served::id(QUuid::createUuid())));
    }

    void tallyPages()
    {
        Served s;
        // One input's page: its colour on the whole page, its number and title.
        Reply reply = s.get("/tally/?key=" + Served::id(s.c));
        QCOMPARE(reply.status, 200);
        QVERIFY(!reply.body.contains("{{"));
        QVERIFY(reply.body.contains("var key = '" + Served::id(s.c) + "';"));
        QCOMPARE(reply.body.count("#1a3c75"), 2);
        QVERIFY(reply.body.contains("<div id=\"title\">3 C &lt;3&gt;</div>"));
        s.state().program = s.c;
        QVERIFY(s.get("/tally?key=" + Served::id(s.c)).body.contains("background: #ff2d3d;"));

        // Without a key, or with a removed input's, the list of inputs.
        const QUuid removed = s.b;
        s.state().inputs.removeAt(1);
        for (const QByteArray& target : {QByteArray("/tally"), QByteArray("/tally/"), "/tally?key=" + Served::id(removed),
                                        QByteArray("/tally?key=x")}) {
            reply = s.get(target);
            QCOMPARE(reply.status, 200);
            QCOMPARE(reply.header("content-type"), QByteArray("text/html; charset=utf-8"));
            QVERIFY(!reply.body.contains("{{"));
            QVERIFY(reply.body.contains("<h1>Choose an input</h1>"));
            QVERIFY(reply.body.contains("<title>ZEVO &lt;Test&gt; - Tally Lights</title>"));
            QVERIFY(reply.body.contains("<a href=\"/tally\" class=\"current\">Tally Lights</a>"));
            const QByteArray link = "<a class=\"btn\" style=\"display:block;margin:4px 0;text-decoration:none\" "
                                    "href=\"/tally/?key=";
            QCOMPARE(reply.body.count(link), 2);
            QVERIFY(reply.body.contains(link + Served::id(s.a) + "\">1 A</a>"));
            QVERIFY(reply.body.contains(link + Served::id(s.c) + "\">2 C &lt;3&gt;</a>"));
        }
    }

    // Texts of the production that look like markers are shown as they stand.
    void markerTextsKept()
    {
        Served s;
        const QString title = QStringLiteral("{{tr:탈리}} {{LANG}} {{APP}}");
        s.item(s.c).title = title;
        s.engine.setShortcuts({shortcut(QStringLiteral("F1"), QStringLiteral("Probe"), QStringLiteral("{{trjs:컷}}"))});
        const QByteArray shown = title.toHtmlEscaped().toUtf8();
        QVERIFY(s.get("/tally").body.contains("\">3 " + shown + "</a>"));
        QVERIFY(s.get("/tally?key=" + Served::id(s.c)).body.contains("<div id=\"title\">3 " + shown + "</div>"));
        QVERIFY(s.get("/").body.contains("<small>Probe {{trjs:컷}}</small>"));
    }

    void thumbnails_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("landscape") << QSize(1920, 1080) << QSize(256, 144);
        QTest::newRow("portrait") << QSize(1080, 1920) << QSize(81, 144);
        QTest::newRow("small") << QSize(64, 36) << QSize(256, 144);
    }
    void thumbnails()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, expected);
        Served s;
        QList<QUuid> asked;
        s.web.thumbnailProvider = [&](const QUuid& key) {
            asked.append(key);
            return key == s.a ? picture(size.width(), size.height()) : QImage();
        };
        const Reply reply = s.get("/thumbnail?key=" + Served::id(s.a) + "&t=3");
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.header("content-type"), QByteArray("image/jpeg"));
        QBuffer buffer;
        buffer.setData(reply.body);
        QImageReader reader(&buffer, "jpeg");
        const QImage decoded = reader.read();
        QVERIFY2(!decoded.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(decoded.size(), expected);
        QCOMPARE(QColor(decoded.pixel(expected.width() / 2, expected.height() / 2)).blue() > 150, true);
        QCOMPARE(asked, QList<QUuid>{s.a});

        // No picture for the input, or no provider at all.
        verifyNotFound(s.get("/thumbnail?key=" + Served::id(s.b)));
        s.web.thumbnailProvider = nullptr;
        verifyNotFound(s.get("/thumbnail?key=" + Served::id(s.a)));
    }

    void styleSheetTextColours_data()
    {
        QTest::addColumn<QColor>("programme");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("pure red") << QColor(255, 0, 0) << QByteArray("#ffffff");
        QTest::newRow("light yellow") << QColor(255, 255, 153) << QByteArray("#0b0d0f");
    }
    void styleSheetTextColours()
    {
        QFETCH(QColor, programme);
        QFETCH(QByteArray, text);
        Settings settings;
        settings.display.outputColour = programme;
        settings.display.previewColour = QColor(255, 255, 153);
        Served s(settings);
        const Reply reply = s.get("/web/style.css");
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.header("content-type"), QByteArray("text/css; charset=utf-8"));
        QVERIFY(!reply.body.contains("{{"));
        QVERIFY(reply.body.contains("--program: " + programme.name().toLatin1() + ";"));
        QVERIFY(reply.body.contains("--program-text: " + text + ";"));
        QVERIFY(reply.body.contains("--preview: #ffff99;"));
        QVERIFY(reply.body.contains("--preview-text: #0b0d0f;"));
    }

    // The pages allowed without login skip it; the style sheet has no page
    // name, so it never does.
    void styleSheetNeedsLogin()
    {
        Served s;
        ApiAccess access;
        access.password = QStringLiteral("secret");
        access.localWithoutLogin = false;
        access.noLoginPages = {QStringLiteral("Tally"), QStringLiteral("Shortcuts")};
        s.server.setAccess(access);
        QCOMPARE(s.get("/tally").status, 200);
        QCOMPARE(s.get("/").status, 200);
        Reply reply = s.get("/web/style.css");
        QCOMPARE(reply.status, 401);
        QCOMPARE(reply.body, loginMessage().toUtf8());
        QCOMPARE(s.get("/controller").status, 401);
        const Headers login{{"Authorization", basicCredentials(QStringLiteral("admin"), QStringLiteral("secret"))}};
        QCOMPARE(s.get("/web/style.css", login).status, 200);
        QCOMPARE(s.get("/controller", login).status, 200);
    }

    void controllerAddress_data()
    {
        QTest::addColumn<QString>("bind");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("listen"); // the test listens there and asks
        QTest::newRow("every address") << "" << "http://127.0.0.1:%1/" << false;
        QTest::newRow("every IPv4 address") << "0.0.0.0" << "http://127.0.0.1:%1/" << false;
        QTest::newRow("every IPv6 address") << "::" << "http://[::1]:%1/" << false;
        QTest::newRow("loopback") << "127.0.0.1" << "http://127.0.0.1:%1/" << true;
        QTest::newRow("another loopback address") << "127.0.0.2" << "http://127.0.0.2:%1/" << true;
        QTest::newRow("IPv6 loopback") << "::1" << "http://[::1]:%1/" << true;
        QTest::newRow("one LAN address") << "192.168.1.20" << "http://192.168.1.20:%1/" << false;
        QTest::newRow("one IPv6 address") << "fd00::5" << "http://[fd00::5]:%1/" << false;
        QTest::newRow("no address") << "studio" << "http://127.0.0.1:%1/" << false;
    }

    // The pages are opened where the API listens: loopback when it listens
    // there or everywhere, else its one address; where the test can listen,
    // the page answers there.
    void controllerAddress()
    {
        QFETCH(QString, bind);
        QFETCH(QString, url);
        QFETCH(bool, listen);
        QCOMPARE(control::webControllerUrl(bind, 8088), QUrl(url.arg(8088)));
        if (!listen)
            return;
        Rig rig;
        ApiServer server(rig.engine);
        control::WebController web(server);
        if (!server.start(bind, 0))
            QSKIP("this machine cannot listen there");
        const QUrl opened = control::webControllerUrl(bind, server.port());
        QCOMPARE(opened, QUrl(url.arg(server.port())));
        const QByteArray authority = opened.authority().toLatin1();
        const Reply reply = httpRequest(server.port(), opened.path().toLatin1(), {{"Host", authority}}, "GET",
                                        QByteArray(), QHostAddress(opened.host()));
        QCOMPARE(reply.status, 200);
        QVERIFY(reply.body.contains("<html"));
    }

    void otherPages()
    {
        Served s;
        Reply reply = s.get("/controller");
        QCOMPARE(reply.status, 200);
        QVERIFY(!reply.body.contains("{{"));
        QVERIFY(reply.body.contains("<a href=\"/controller\" class=\"current\">Switcher</a>"));
        QVERIFY(reply.body.contains("overlay: 'Overlay %1'"));
        QVERIFY(reply.body.contains("<h2>Output</h2>"));

        reply = s.get("/duzivid");
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.header("content-type"), QByteArray("text/html; charset=utf-8"));
        QVERIFY(!reply.body.contains("{{"));
        QVERIFY(reply.body.contains("<title>ZEVO &lt;Test&gt; - DuziVID</title>"));
        QVERIFY(reply.body.contains(
            "<p class=\"empty\">DuziVID (viewing the output video) is not available yet.</p>"));
        QVERIFY(!reply.body.contains("/titles"));

        // The server's own routes stay its own.
        reply = s.get("/api");
        QCOMPARE(reply.status, 200);
        QVERIFY(reply.body.startsWith("<vozi>"));
    }
};

QTEST_GUILESS_MAIN(WebControllerTest)
#include "tst_webcontroller.moc"
