// The live pen drawing page's script in Debian's chromium, headless, against
// the real HTTP API server on loopback on a free port. A small driver speaks
// the DevTools protocol over chromium's remote debugging port: it loads the
// page, sends mouse, pen and touch input (Input.dispatchMouseEvent,
// Input.dispatchTouchEvent) and reads the page's state from window.__livePen
// and the DOM; what the page drew is checked in the input's drawing.
#include "api/apiserver.h"
#include "livepen/web/livepenweb.h"
#include "livepen/tests/studio.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace tolv;

namespace {

// How long chromium may take to start, load the page and answer. Ten
// browsers at once on one core take many times as long as one alone; the
// bound only matters when something is broken.
constexpr int kBrowserWaitMs = 120000;

// One headless chromium and the DevTools connection to its first page.
class Browser {
public:
    // Launches chromium, learns the port it chose, finds its page's socket and connects to it.
    // Each step needs the one before, and a failure returns false. The other methods send over
    // this socket, so they work only after start() has returned true.
    bool start()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        if (program.isEmpty() || !profile_.isValid())
            return false;
        // Port 0 lets chromium take a free port, so several browsers can run at once. Each gets a
        // profile directory of its own; sharing one would hand the start over to the browser
        // already using it.
        QStringList arguments{QStringLiteral("--headless=new"), QStringLiteral("--disable-gpu"),
                              QStringLiteral("--no-first-run"), QStringLiteral("--no-default-browser-check"),
                              QStringLiteral("--disable-extensions"), QStringLiteral("--remote-debugging-port=0"),
                              QStringLiteral("--remote-debugging-address=127.0.0.1"),
                              QStringLiteral("--user-data-dir=") + profile_.path(), QStringLiteral("about:blank")};
#ifdef Q_OS_UNIX
        // Chromium refuses to start as root while its sandbox is on, as in many containers.
        if (::getuid() == 0)
            arguments.prepend(QStringLiteral("--no-sandbox"));
#endif
        process_.setProgram(program);
        process_.setArguments(arguments);
        // Chromium logs much about the missing desktop bus; none of it matters here.
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start();
        if (!process_.waitForStarted(kBrowserWaitMs))
            return false;
        // Chromium writes its port into the profile once it listens.
        QFile file(profile_.filePath(QStringLiteral("DevToolsActivePort")));
        // The file can exist before its content is written, so its size is checked as well.
        if (!QTest::qWaitFor([&] { return file.exists() && file.size() > 0; }, kBrowserWaitMs))
            return false;
        if (!file.open(QIODevice::ReadOnly))
            return false;
        // The port stands alone on the first line. The line break has to be trimmed away, or
        // toInt() would give 0.
        const int port = file.readLine().trimmed().toInt();
        // The page target's socket.
        QNetworkAccessManager network;
        QString socketUrl;
        // The port can answer before the first page is listed, so the list is asked for again
        // every 100 ms until a page shows up or the time is over.
        const QDeadlineTimer deadline(kBrowserWaitMs);
        while (socketUrl.isEmpty() && !deadline.hasExpired()) {
            QNetworkReply* reply = network.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/json/list").arg(port))));
            if (!QTest::qWaitFor([&] { return reply->isFinished(); }, kBrowserWaitMs))
                return false;
            for (const QJsonValue& target : QJsonDocument::fromJson(reply->readAll()).array()) {
                // The list can hold targets of other kinds too; only a page has the document and
                // the input the tests need.
                if (target[QLatin1String("type")].toString() == QLatin1String("page"))
                    socketUrl = target[QLatin1String("webSocketDebuggerUrl")].toString();
            }
            reply->deleteLater();
            if (socketUrl.isEmpty())
                QTest::qWait(100);
        }
        if (socketUrl.isEmpty())
            return false;
        // Answers carry the id of their call and are kept for call() to pick up. Events of the
        // protocol have no id and are dropped.
        QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            if (message.contains(QLatin1String("id")))
                replies_.insert(message[QLatin1String("id")].toInt(), message);
        });
        socket_.open(QUrl(socketUrl));
        return QTest::qWaitFor([&] { return socket_.state() == QAbstractSocket::ConnectedState; }, kBrowserWaitMs);
    }

    // Chromium is stopped here, before the members go, so that it no longer writes into the
    // profile directory when that is removed.
    ~Browser()
    {
        socket_.close();
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // Sends one command and waits for the answer with the same id. The event loop runs meanwhile,
    // so Qt objects living in the test's thread go on working while the page talks to them. An
    // answer that does not come in time gives an empty object, which the input methods below do
    // not report; the checks after them do.
    QJsonObject call(const QString& method, const QJsonObject& params = {})
    {
        const int id = nextId_++;
        socket_.sendTextMessage(QString::fromUtf8(
            QJsonDocument(QJsonObject{{"id", id}, {"method", method}, {"params", params}}).toJson(QJsonDocument::Compact)));
        if (!QTest::qWaitFor([&] { return replies_.contains(id); }, kBrowserWaitMs))
            return {};
        // Taking the answer out keeps the table from growing with every call.
        return replies_.take(id);
    }
    // The value of a script expression.
    QJsonValue eval(const QString& expression)
    {
        // returnByValue asks for the value itself instead of a handle to an object in the page.
        const QJsonObject reply =
            call(QStringLiteral("Runtime.evaluate"), {{"expression", expression}, {"returnByValue", true}});
        // The outer "result" is the protocol's answer, the inner one describes the value. If a
        // level is missing, the outcome is an undefined value, which reads as an empty string, 0
        // or false.
        return reply[QLatin1String("result")][QLatin1String("result")][QLatin1String("value")];
    }
    // The state travels as JSON text and is parsed here. While the page's script has not run yet
    // the expression gives {}, so a test may poll this right after open().
    QJsonObject pageState()
    {
        return QJsonDocument::fromJson(eval(QStringLiteral("JSON.stringify(window.__livePen ? window.__livePen.state() : {})"))
                                           .toString()
                                           .toUtf8())
            .object();
    }
    // The rectangle is in CSS pixels from the viewport's corner, the same coordinates the mouse
    // and touch commands take, so points computed from it can be sent as they are.
    QRectF stage()
    {
        const QJsonObject r = QJsonDocument::fromJson(
                                  eval(QStringLiteral("JSON.stringify(document.getElementById('stage').getBoundingClientRect())"))
                                      .toString()
                                      .toUtf8())
                                  .object();
        return QRectF(r["left"].toDouble(), r["top"].toDouble(), r["width"].toDouble(), r["height"].toDouble());
    }
    // The size and pixel ratio are set before the navigation, so the page has them from its first
    // layout on. This does not wait for the page to load or connect; the tests wait for the light
    // "dot on".
    void open(const QString& url, int width = 1000, int height = 800, double ratio = 1)
    {
        call(QStringLiteral("Emulation.setDeviceMetricsOverride"),
             {{"width", width}, {"height", height}, {"deviceScaleFactor", ratio}, {"mobile", false}});
        call(QStringLiteral("Page.navigate"), {{"url", url}});
    }
    void mouse(const QString& type, QPointF at, const QString& button = QStringLiteral("left"),
               const QString& pointerType = QStringLiteral("mouse"))
    {
        // "buttons" is the set of buttons held down during the event: 1 for left, 2 for right, 0
        // once released. A right drag thus sends 2 with the press and each move, then 0.
        const int buttons = type == QLatin1String("mouseReleased") ? 0 : button == QLatin1String("right") ? 2 : 1;
        call(QStringLiteral("Input.dispatchMouseEvent"),
             {{"type", type}, {"x", at.x()}, {"y", at.y()}, {"button", button}, {"buttons", buttons},
              {"clickCount", type == QLatin1String("mouseMoved") ? 0 : 1}, {"pointerType", pointerType}});
    }
    // Presses, moves in eight equal steps and releases. From (0,0) to (80,40) the moves go to
    // (10,5), (20,10) and so on; the last lands exactly on the end point. The pauses spread the
    // moves out, as chromium may give a page several moves of one frame as a single event.
    void drag(QPointF from, QPointF to, const QString& button = QStringLiteral("left"),
              const QString& pointerType = QStringLiteral("mouse"))
    {
        mouse(QStringLiteral("mousePressed"), from, button, pointerType);
        for (int i = 1; i <= 8; ++i) {
            mouse(QStringLiteral("mouseMoved"), from + (to - from) * (i / 8.0), button, pointerType);
            QTest::qWait(10);
        }
        mouse(QStringLiteral("mouseReleased"), to, button, pointerType);
    }
    // The list names all fingers touching at that moment, and a finger's id is its place in the
    // list. Callers must keep the order from call to call, or the fingers swap identities.
    // "touchEnd" takes an empty list: all fingers are lifted.
    void touch(const QString& type, const QList<QPointF>& points)
    {
        QJsonArray list;
        for (qsizetype i = 0; i < points.size(); ++i)
            list.append(QJsonObject{{"x", points[i].x()}, {"y", points[i].y()}, {"id", int(i + 1)}});
        call(QStringLiteral("Input.dispatchTouchEvent"), {{"type", type}, {"touchPoints", list}});
    }

private:
    // Declared first and so destroyed last, after the process object that uses the directory.
    QTemporaryDir profile_;
    QProcess process_;
    QWebSocket socket_;
    int nextId_ = 1;
    // Answers not yet picked up, by call id: filled by the handler set in start(), emptied by
    // call().
    QHash<int, QJsonObject> replies_;
};

// The order of construction matters: Studio brings the engine, the server is built on the engine
// and the web pages on the server. They are destroyed the other way round.
struct Served : livepen::test::Studio {
    ApiServer server{engine};
    control::LivePenWeb web{server};

    // Port 0 takes a free port, which pageUrl() then asks the server for. A constructor cannot
    // return a failure, so one ends the program.
    Served()
    {
        QString error;
        if (!server.start(QStringLiteral("127.0.0.1"), 0, &error))
            qFatal("server: %s", qPrintable(error));
    }
    QString pageUrl() const
    {
        return QStringLiteral("http://127.0.0.1:%1/livepen/?key=%2")
            .arg(server.port())
            .arg(board.toString(QUuid::WithoutBraces));
    }
    std::shared_ptr<livepen::Document> doc() { return runtime().find(board); }
    // Counts strokes that are ended and are no laser strokes; without a document the count is 0.
    // An ended pen stroke, an open one and an ended laser stroke together give 1.
    int finishedStrokes()
    {
        int n = 0;
        if (auto d = doc()) {
            for (const livepen::Stroke& s : d->strokes)
                n += s.finished && s.tool != livepen::Tool::Laser;
        }
        return n;
    }
};

} // namespace

// Each test builds its own server and browser, so no drawing, pen setting or page state passes
// from one to the next.
class LivePenPageTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { tolv::livepen::test::installStudioAreas(); }

private slots:
    // A skip here skips all tests of the class, so a machine without chromium reports them as
    // skipped, not failed.
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
            QSKIP("chromium is not installed (scripts/deps.sh installs it)");
    }
    void connectsAndDraws();
    void tapPinchAndPen();
    void rightButtonErases();
    void strokeRefusedForPaceIsTakenBack();
    void noReconnectAfterBye();
    void frameWidthFromStageAndRatio_data();
    void frameWidthFromStageAndRatio();
};

void LivePenPageTest::connectsAndDraws()
{
    // Made before the browser and so destroyed after it: the server is still there when the
    // browser closes.
    Served s;
    Browser browser;
    QVERIFY(browser.start());
    browser.open(s.pageUrl());
    // The light turns on once connected.
    QTRY_COMPARE_WITH_TIMEOUT(browser.pageState()["light"].toString(), QStringLiteral("dot on"), kBrowserWaitMs);
    QCOMPARE(s.web.clients().size(), 1);
    QCOMPARE(browser.eval(QStringLiteral("document.getElementById('title').textContent")).toString(),
             QStringLiteral("3 Board"));
    // The state reached the bar: the pen tool pressed.
    QTRY_COMPARE_WITH_TIMEOUT(
        browser.eval(QStringLiteral("document.querySelector('button.tool[data-tool=Pen]').getAttribute('aria-pressed')"))
            .toString(),
        QStringLiteral("true"), kBrowserWaitMs);

    // A mouse drag makes one stroke on the server, from this page.
    const QRectF stage = browser.stage();
    // Guards the drag below, whose points are fractions of the stage; on a stage not laid out yet
    // they would all fall together.
    QVERIFY(stage.width() > 100);
    browser.drag(stage.topLeft() + QPointF(stage.width() * 0.2, stage.height() * 0.3),
                 stage.topLeft() + QPointF(stage.width() * 0.7, stage.height() * 0.6));
    QTRY_COMPARE_WITH_TIMEOUT(s.finishedStrokes(), 1, kBrowserWaitMs);
    const livepen::Stroke& stroke = s.doc()->strokes.first();
    // The press and eight moves give at most nine positions; fewer may arrive, so only a lower
    // bound is checked.
    QVERIFY(stroke.points.size() >= 3);
    // The source is the client's prefix, here of the first client, followed by the name the page
    // gave the stroke.
    QVERIFY(stroke.source.startsWith(QStringLiteral("web1:s")));
    // Points are stored as fractions of the stage, so the drag's 0.2 and 0.6 come back whatever
    // the stage's size in pixels. The margin allows for rounding to pixels.
    QVERIFY(qAbs(stroke.points.first().x - 0.2f) < 0.02f);
    QVERIFY(qAbs(stroke.points.last().y - 0.6f) < 0.02f);
    // The server's copy comes back and the page's own prediction ends.
    QTRY_COMPARE_WITH_TIMEOUT(browser.eval(QStringLiteral("Object.keys(window.__livePen.local()).length")).toInt(), 0,
                              kBrowserWaitMs);
    // One stroke and not two: the server's copy has taken the place of the page's own.
    QCOMPARE(browser.eval(QStringLiteral("window.__livePen.order().length")).toInt(), 1);

    // A tool button runs its function on this input.
    browser.eval(QStringLiteral("document.querySelector('button.tool[data-tool=Arrow]').click()"));
    QTRY_COMPARE(s.pen().tool, livepen::Tool::Arrow);
}

// The order of the parts matters. Once a pen has been seen, fingers stop drawing, so the tap that
// draws a dot has to come before the pen.
void LivePenPageTest::tapPinchAndPen()
{
    Served s;
    Browser browser;
    QVERIFY(browser.start());
    browser.open(s.pageUrl());
    QTRY_COMPARE_WITH_TIMEOUT(browser.pageState()["light"].toString(), QStringLiteral("dot on"), kBrowserWaitMs);
    const QRectF stage = browser.stage();
    const QPointF centre = stage.center();

    // A one-finger tap makes a dot.
    browser.touch(QStringLiteral("touchStart"), {centre});
    browser.touch(QStringLiteral("touchEnd"), {});
    QTRY_COMPARE_WITH_TIMEOUT(s.finishedStrokes(), 1, kBrowserWaitMs);
    QCOMPARE(s.doc()->strokes.first().points.size(), 1);

    // Two fingers pinch: the zoom stays between 1 and 6.
    browser.touch(QStringLiteral("touchStart"), {centre - QPointF(20, 0)});
    // The first finger is already down when the second joins, so the page has to turn a touch that
    // could have become a stroke into a pinch.
    browser.touch(QStringLiteral("touchStart"), {centre - QPointF(20, 0), centre + QPointF(20, 0)});
    // The fingers go from 40 to 640 pixels apart, 16 times as far, which is well past the limit,
    // so the scale has to stop at 6.
    for (int i = 1; i <= 10; ++i)
        browser.touch(QStringLiteral("touchMove"), {centre - QPointF(20 + 30 * i, 0), centre + QPointF(20 + 30 * i, 0)});
    QTRY_COMPARE_WITH_TIMEOUT(browser.pageState()["view"].toObject()["scale"].toDouble(), 6.0, kBrowserWaitMs);
    // From 640 to 10 pixels apart would shrink the view 64 times; the scale has to stop at 1.
    for (int i = 1; i <= 10; ++i)
        browser.touch(QStringLiteral("touchMove"), {centre - QPointF(5, 0), centre + QPointF(5, 0)});
    QTRY_COMPARE_WITH_TIMEOUT(browser.pageState()["view"].toObject()["scale"].toDouble(), 1.0, kBrowserWaitMs);
    // At scale 1 the picture just fills the stage, so no shift from the panning may be left over.
    QCOMPARE(browser.pageState()["view"].toObject()["x"].toDouble(), 0.0);
    browser.touch(QStringLiteral("touchEnd"), {});
    QCOMPARE(s.finishedStrokes(), 1); // two fingers never draw

    // The pen seen: fingers now pan, they no longer draw.
    QCOMPARE(browser.pageState()["penSeen"].toBool(), false);
    browser.drag(stage.topLeft() + QPointF(30, 30), stage.topLeft() + QPointF(120, 90), QStringLiteral("left"),
                 QStringLiteral("pen"));
    QTRY_COMPARE_WITH_TIMEOUT(s.finishedStrokes(), 2, kBrowserWaitMs);
    QVERIFY(browser.pageState()["penSeen"].toBool());
    QCOMPARE(browser.eval(QStringLiteral("document.getElementById('fingerText').textContent")).toString(),
             QStringLiteral("손가락: 이동·확대"));
    // First a finger that moves, then one that only taps: neither may leave a stroke now.
    browser.touch(QStringLiteral("touchStart"), {centre});
    for (int i = 1; i <= 5; ++i)
        browser.touch(QStringLiteral("touchMove"), {centre + QPointF(15 * i, 10 * i)});
    browser.touch(QStringLiteral("touchEnd"), {});
    browser.touch(QStringLiteral("touchStart"), {centre});
    browser.touch(QStringLiteral("touchEnd"), {});
    // Nothing is expected to happen, so there is nothing to wait for; the pause gives a wrongly
    // drawn stroke time to reach the server.
    QTest::qWait(300);
    QCOMPARE(s.finishedStrokes(), 2);
    // The plain size also counts open and laser strokes, which finishedStrokes() leaves out.
    QCOMPARE(s.doc()->strokes.size(), 2);
}

void LivePenPageTest::rightButtonErases()
{
    Served s;
    // A vertical line at x 0.5, drawn through the engine before the page exists, so the page knows
    // it only from the server.
    QVERIFY(s.engine.dispatch(QStringLiteral("LivePenDraw"), s.board.toString(QUuid::WithoutBraces),
                              QStringLiteral("Pen;;;0.5,0.1;0.5,0.9"))
                .ok);
    Browser browser;
    QVERIFY(browser.start());
    browser.open(s.pageUrl());
    QTRY_COMPARE_WITH_TIMEOUT(browser.pageState()["light"].toString(), QStringLiteral("dot on"), kBrowserWaitMs);
    // The page must hold the line before the eraser starts.
    QTRY_COMPARE_WITH_TIMEOUT(browser.eval(QStringLiteral("window.__livePen.order().length")).toInt(), 1, kBrowserWaitMs);
    const QRectF stage = browser.stage();
    // The drag runs level at y 0.5 and crosses the line at (0.5, 0.5).
    browser.drag(stage.topLeft() + QPointF(stage.width() * 0.2, stage.height() * 0.5),
                 stage.topLeft() + QPointF(stage.width() * 0.8, stage.height() * 0.5), QStringLiteral("right"));
    QTRY_COMPARE_WITH_TIMEOUT(s.doc()->strokeCount(), 0, kBrowserWaitMs);
    QCOMPARE(s.pen().tool, livepen::Tool::Pen); // the input's tool is left alone
    QTRY_COMPARE_WITH_TIMEOUT(browser.eval(QStringLiteral("window.__livePen.order().length")).toInt(), 0, kBrowserWaitMs);
}

// Another socket of the same address has drawn the pace empty (the
// engine's clock stands still): the page's stroke is refused at its start,
// and the page takes back what it drew of it instead of keeping it until it
// reconnects.
void LivePenPageTest::strokeRefusedForPaceIsTakenBack()
{
    Served s;
    Browser browser;
    QVERIFY(browser.start());
    browser.open(s.pageUrl());
    QTRY_COMPARE_WITH_TIMEOUT(browser.pageState()["light"].toString(), QStringLiteral("dot on"), kBrowserWaitMs);

    // It comes from the same loopback address as the browser, so both draw from one pace.
    QWebSocket other;
    other.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/livepen/ws?key=%2")
                        .arg(s.server.port())
                        .arg(s.board.toString(QUuid::WithoutBraces))));
    QTRY_COMPARE(other.state(), QAbstractSocket::ConnectedState);
    QJsonArray pts;
    // Three numbers a point: x, y and pressure. x jumps between 0 and 0.005 so that neighbouring
    // points lie far enough apart to be kept; y only creeps up to 0.2. With the point of "down"
    // these are 4001, one more than the pace allows after a pause.
    for (int i = 1; i <= 4000; ++i) {
        pts.append(double(i % 2) * 0.005);
        pts.append(double(i) / 20000.0);
        pts.append(-1);
    }
    const auto sendOther = [&other](const QJsonObject& message) {
        other.sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    };
    sendOther({{"t", "down"}, {"sid", "a"}, {"x", 0.0}, {"y", 0.0}});
    sendOther({{"t", "move"}, {"sid", "a"}, {"pts", pts}});
    // The long move must have been read before the page draws, or the page's stroke could still
    // find room in the pace.
    QTRY_VERIFY(s.doc() && !s.doc()->strokes.isEmpty() && s.doc()->strokes.first().points.size() >= 2000);

    const QRectF stage = browser.stage();
    browser.drag(stage.topLeft() + QPointF(stage.width() * 0.3, stage.height() * 0.3),
                 stage.topLeft() + QPointF(stage.width() * 0.6, stage.height() * 0.7));
    QTRY_COMPARE_WITH_TIMEOUT(browser.eval(QStringLiteral("Object.keys(window.__livePen.local()).length")).toInt(), 0,
                              kBrowserWaitMs);
    // Only the other socket's stroke is there; the page's never began on the server.
    QCOMPARE(s.doc()->strokes.size(), 1);
    QCOMPARE(browser.eval(QStringLiteral("document.getElementById('toast').textContent")).toString(),
             QStringLiteral("Too many points: at most 2000 a second."));
}

void LivePenPageTest::noReconnectAfterBye()
{
    Served s;
    Browser browser;
    QVERIFY(browser.start());
    browser.open(s.pageUrl());
    QTRY_COMPARE_WITH_TIMEOUT(browser.pageState()["light"].toString(), QStringLiteral("dot on"), kBrowserWaitMs);
    // Removed, then the same input back: the page stays closed.
    const InputItem board = *s.engine.input(s.board);
    s.state().inputs.removeIf([&](const InputItem& item) { return item.key == s.board; });
    // The list was changed directly in the state, so the signal that tells others about it has to
    // be sent by hand.
    emit s.engine.inputsChanged();
    QTRY_COMPARE_WITH_TIMEOUT(browser.pageState()["light"].toString(), QStringLiteral("dot off"), kBrowserWaitMs);
    QCOMPARE(browser.pageState()["retry"].toInt(), 0);
    QCOMPARE(browser.eval(QStringLiteral("document.getElementById('toast').textContent")).toString(),
             QStringLiteral("이 입력이 ZEVO에서 닫혔습니다."));
    s.state().inputs.append(board);
    // The input exists again, so a page that tried to reconnect would be let in. That no client
    // appears within this time shows that the page does not try.
    QTest::qWait(1500);
    QVERIFY(s.web.clients().isEmpty());
    QCOMPARE(browser.pageState()["connected"].toBool(), false);

    // A plain loss of the connection does reconnect.
    Served other;
    // The same browser goes to a second server, where the page's script starts afresh without the
    // closed state from before.
    browser.open(other.pageUrl());
    QTRY_COMPARE_WITH_TIMEOUT(browser.pageState()["light"].toString(), QStringLiteral("dot on"), kBrowserWaitMs);
    other.web.drop(other.web.clients().firstKey(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(other.web.clients().size(), 1, kBrowserWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(browser.pageState()["light"].toString(), QStringLiteral("dot on"), kBrowserWaitMs);

    // A page that gave its place to another device shows why and stays closed.
    other.web.drop(other.web.clients().firstKey(), QStringLiteral("yielded"), control::LivePenWeb::gaveWayText());
    QTRY_COMPARE_WITH_TIMEOUT(browser.pageState()["light"].toString(), QStringLiteral("dot off"), kBrowserWaitMs);
    QCOMPARE(browser.pageState()["retry"].toInt(), 0);
    QCOMPARE(browser.eval(QStringLiteral("document.getElementById('toast').textContent")).toString(),
             control::LivePenWeb::gaveWayText());
    QTest::qWait(1500);
    QVERIFY(other.web.clients().isEmpty());
}

// At ratio 2 the 800 CSS pixels are 1600 device pixels and the page asks for 1920; at ratio 1 they
// are 800 and it asks for 960. Both times the frame is at least as wide as what is shown.
void LivePenPageTest::frameWidthFromStageAndRatio_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("width");
    QTest::newRow("800 at 2") << 2.0 << 1920;
    QTest::newRow("800 at 1") << 1.0 << 960;
}

void LivePenPageTest::frameWidthFromStageAndRatio()
{
    QFETCH(double, ratio);
    QFETCH(int, width);
    Served s;
    Browser browser;
    QVERIFY(browser.start());
    // 800 CSS pixels wide and tall enough that the stage takes the whole width.
    browser.open(s.pageUrl(), 800, 1400, ratio);
    QTRY_COMPARE_WITH_TIMEOUT(browser.pageState()["light"].toString(), QStringLiteral("dot on"), kBrowserWaitMs);
    // The expected widths hold only for a stage of exactly 800. At 16:9 it is 450 high, so the
    // window's 1400 leave it the full width.
    QCOMPARE(browser.stage().width(), 800.0);
    QCOMPARE(browser.pageState()["frameWidth"].toInt(), width);
    // The "&" on both sides makes the whole number match, so 960 is not found inside a longer one.
    QTRY_VERIFY_WITH_TIMEOUT(browser.eval(QStringLiteral("document.getElementById('bg').src"))
                                 .toString()
                                 .contains(QStringLiteral("&w=%1&").arg(width)),
                             kBrowserWaitMs);
    // The page asked for frames at that width.
    QTRY_COMPARE_WITH_TIMEOUT(s.web.store->frames.value(s.board).width, width, kBrowserWaitMs);
}

// The test itself needs no window system: the page is shown by chromium, a process of its own.
QTEST_GUILESS_MAIN(LivePenPageTest)
#include "tst_livepenpage.moc"
