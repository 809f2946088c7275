// Real pages through the web host on Qt WebEngine, offscreen: pictures and
// transparency, sizes, navigation, the bridge's messages, buffers and rings,
// script results, local file access, requests to the program's own servers,
// the pages of callers on the network, which reach only addresses elsewhere
// whatever leads them and share how many may be open and how much memory
// they may take, addresses without a scheme, new windows, clicks, wheel
// steps and the local addresses pages see.
#include "platform/framepace.h"
#include "platform/net/hostlookup.h"
#include "platform/net/tests/httppeer.h"
#include "platform/net/thiscomputer.h"
#include "platform/processtable.h"
#include "platform/web/heldpages.h"
#include "platform/web/webenginehost.h"
#include "platform/web/webhost.h"

#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtCore/QWaitCondition>
#include <QtNetwork/QNetworkInterface>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QTcpSocket>
#include <QtNetwork/QUdpSocket>
#include <QtTest/QtTest>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

#include <csignal>
#include <cstring>
#include <memory>

using tolv::platform::WebHost;
using tolv::platform::web::WebEngineHost;

namespace {

constexpr int kWait = 30000;

const char* const kSquarePage =
    "<!doctype html><html><head><style>html,body{margin:0;background:transparent}"
    "#sq{position:absolute;left:%1px;top:%2px;width:%3px;height:%3px;background:rgb(255,0,0)}"
    "</style></head><body><div id=sq></div></body></html>";

// A page server on loopback: answers every request with its page (those of
// "/go" with a redirect to `redirect`, when set) and notes each request line,
// and apart those that the program's servers would take as this computer's
// own: without the browser's mark of a request of another site
// (Sec-Fetch-Site "cross-site" or "same-site").
struct PageServer {
    QTcpServer server;
    QByteArray page = "<p>page</p>";
    QByteArray redirect;
    QHash<QByteArray, QByteArray> pages; // pages of their own by path
    QList<QByteArray> asked;
    QList<QByteArray> trusted;

    explicit PageServer(const QHostAddress& on = QHostAddress(QHostAddress::LocalHost))
    {
        server.listen(on);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray head = socket->readAll();
                    asked.append(head.left(head.indexOf("\r\n")));
                    const QByteArray lower = head.toLower();
                    if (!lower.contains("\r\nsec-fetch-site: cross-site") && !lower.contains("\r\nsec-fetch-site: same-site"))
                        trusted.append(asked.last());
                    if (!redirect.isEmpty() && head.startsWith("GET /go")) {
                        socket->write("HTTP/1.1 302 Found\r\nLocation: " + redirect
                                      + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                        socket->disconnectFromHost();
                        return;
                    }
                    const QByteArray path = head.split(' ').value(1);
                    const QByteArray body = pages.value(path.left(path.indexOf('?') < 0 ? path.size() : path.indexOf('?')), page);
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n"
                                  "Content-Length: "
                                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path);
    }
};

// A page that calls the server at `own` by a fetch, a picture and a form,
// the same server by `unspecified` (the same port on 0.0.0.0) and through
// the redirect at `redirect` (when given), then sets window.done.
QByteArray callingPage(const QString& own, const QString& unspecified = QString(), const QString& redirect = QString())
{
    QString more;
    if (!unspecified.isEmpty())
        more += QStringLiteral("fetch('%1/api?Function=Fade', {mode: 'no-cors'}),").arg(unspecified);
    if (!redirect.isEmpty())
        more += QStringLiteral("fetch('%1', {mode: 'no-cors'}),").arg(redirect);
    return QStringLiteral("<form id=f method=post enctype=text/plain action='%1/api' target=sink>"
                          "<input name='FUNCTION SetDynamicValue1 Value' value=x></form><iframe name=sink></iframe>"
                          "<script>Promise.allSettled(["
                          "fetch('%1/api?Function=Cut', {mode: 'no-cors'}),%2"
                          "new Promise(r => { const i = new Image(); i.onload = i.onerror = r; i.src = '%1/thumbnail'; })"
                          "]).then(() => { document.getElementById('f').submit(); setTimeout(() => window.done = true, 300); });"
                          "</script>")
        .arg(own, more)
        .toUtf8();
}

} // namespace

class TestWebHost : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<WebEngineHost> scriptHost_;

    QString page(const QString& name, const QString& html)
    {
        const QString path = dir_.path() + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(html.toUtf8());
        return QUrl::fromLocalFile(path).toString();
    }

    // A started host whose page has loaded.
    std::unique_ptr<WebEngineHost> started(const QString& address, QSize size = QSize(320, 240),
                                           const tolv::platform::WebHostOptions& options = {})
    {
        auto host = std::make_unique<WebEngineHost>();
        host->setOptions(options);
        QSignalSpy loaded(host.get(), &WebHost::loadFinished);
        host->start(size, address, QString());
        if (!loaded.wait(kWait) || !loaded.first().at(0).toBool())
            return nullptr;
        return host;
    }

    // The script's result text, or "<failed> message".
    QString eval(WebHost* host, const QString& script)
    {
        static int next = 0;
        const int id = ++next;
        QSignalSpy results(host, &WebHost::scriptResult);
        host->runScript(script, id);
        for (int round = 0; round < 100; ++round) {
            for (const auto& result : results) {
                if (result.at(0).toInt() == id)
                    return result.at(2).toBool() ? result.at(1).toString()
                                                 : QStringLiteral("<failed> ") + result.at(1).toString();
            }
            if (!results.wait(kWait))
                break;
        }
        return QStringLiteral("<no answer>");
    }

    // Waits until the page's script expression turns true.
    bool until(WebHost* host, const QString& condition)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kWait) {
            if (eval(host, condition) == QLatin1String("true"))
                return true;
            QTest::qWait(20);
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(tolv::platform::webHostStatus().startsWith(QLatin1String("Qt WebEngine ")));
        QVERIFY(tolv::platform::webHostStatus().contains(QLatin1String("(Chromium ")));
    }

    void cleanupTestCase() { scriptHost_.reset(); }
    void cleanup() { tolv::platform::setFramePaced(false); }

    void transparentPictures()
    {
        const QString url = page(QStringLiteral("square.html"),
                                 QString::fromLatin1(kSquarePage).arg(100).arg(50).arg(40));
        WebEngineHost host;
        QImage fromCallback;
        QMutex lock;
        host.onFrame = [&](const QImage& picture) {
            QMutexLocker locked(&lock);
            fromCallback = picture;
        };
        QImage last;
        connect(&host, &WebHost::frameReady, this, [&](const QImage& picture) { last = picture; });
        QVERIFY(host.latestFrame().isNull());
        host.start(QSize(320, 240), url, QString());
        QTRY_VERIFY_WITH_TIMEOUT(!last.isNull() && last.pixel(120, 70) == qRgba(255, 0, 0, 255), kWait);
        QCOMPARE(last.size(), QSize(320, 240));
        QCOMPARE(last.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(qAlpha(last.pixel(10, 10)), 0);
        QCOMPARE(qAlpha(last.pixel(300, 200)), 0);
        {
            QMutexLocker locked(&lock);
            QCOMPARE(fromCallback, last);
        }
        // A still page delivers nothing more: a viewer that comes now
        // starts from the newest picture.
        const qint64 delivered = host.framesDelivered();
        QTest::qWait(600);
        QCOMPARE(host.framesDelivered(), delivered);
        QCOMPARE(host.latestFrame(), last);

        // Where the square moved away the picture is transparent again, also
        // in the pictures painted only where the page changed.
        for (int step = 1; step <= 6; ++step) {
            const int x = 100 - 15 * step;
            const int y = 50 + 20 * step;
            eval(&host, QStringLiteral("var s=document.getElementById('sq').style;s.left='%1px';s.top='%2px'")
                            .arg(x)
                            .arg(y));
            QTRY_VERIFY_WITH_TIMEOUT(last.pixel(x + 20, y + 20) == qRgba(255, 0, 0, 255), kWait);
            QCOMPARE(qAlpha(last.pixel(x + 20, y - 5)), 0);
            QCOMPARE(qAlpha(last.pixel(x + 45, y + 20)), 0);
        }
        QTRY_COMPARE_WITH_TIMEOUT(host.latestFrame(), last, kWait);
    }

    // "--use-fake-device-for-media-stream": a made-up camera and microphone
    // whose picture moves; without it the page has the engine's own.
    void fakeMediaDevices()
    {
        const QString url = page(QStringLiteral("media.html"), QStringLiteral("<html><body></body></html>"));
        tolv::platform::WebHostOptions options;
        options.browserArguments = {QStringLiteral("--use-fake-device-for-media-stream")};
        options.mediaDevices = true;
        auto host = started(url, QSize(320, 240), options);
        QVERIFY(host);
        eval(host.get(), QStringLiteral(
            "navigator.mediaDevices.getUserMedia({video:true,audio:true}).then(function(s){"
            "window.got=s.getVideoTracks().length+','+s.getAudioTracks().length;"
            "var v=document.createElement('video');v.muted=true;v.srcObject=s;document.body.appendChild(v);"
            "v.play();window.seen=v;});"
            "navigator.mediaDevices.enumerateDevices().then(function(d){"
            "window.kinds=d.map(function(x){return x.kind}).join(',');});1"));
        QVERIFY(until(host.get(), QStringLiteral("window.got==='1,1'")));
        QVERIFY(until(host.get(), QStringLiteral("window.kinds==='videoinput,audioinput'")));
        QVERIFY(until(host.get(), QStringLiteral("window.seen.videoWidth===640&&window.seen.currentTime>0.1")));

        auto plain = started(url);
        QVERIFY(plain);
        QCOMPARE(eval(plain.get(), QStringLiteral("String(navigator.mediaDevices.getUserMedia).indexOf('[native code]')>0")),
                 QStringLiteral("true"));
    }
    void styleSheet()
    {
        const QString url = page(QStringLiteral("plain.html"), QStringLiteral("<html><body></body></html>"));
        WebEngineHost host;
        QImage last;
        connect(&host, &WebHost::frameReady, this, [&](const QImage& picture) { last = picture; });
        host.start(QSize(64, 64), url, QStringLiteral("body{background:rgb(0,0,255)}"));
        QTRY_VERIFY_WITH_TIMEOUT(!last.isNull() && last.pixel(32, 32) == qRgba(0, 0, 255, 255), kWait);
    }

    // The page's off-screen window is none of the operator's: closing it
    // with its host never ends the program as its last window would (the
    // program's event loop runs here, as it does in the program).
    void aHostThatGoesLeavesTheProgramRunning()
    {
        const QString url = page(QStringLiteral("going.html"), QStringLiteral("<html><body></body></html>"));
        auto host = std::make_unique<WebEngineHost>();
        QSignalSpy loaded(host.get(), &WebHost::loadFinished);
        host->start(QSize(64, 64), url, QString());
        QVERIFY(loaded.wait(kWait));
        QTimer::singleShot(0, qApp, [&host] { host.reset(); });
        QTimer::singleShot(500, qApp, [] { QCoreApplication::exit(7); });
        QCOMPARE(QCoreApplication::exec(), 7);
        QVERIFY(!host);
    }

    // The page's window lies on no screen: shown (the page renders only in
    // a shown widget), it would cover the main window wherever the platform
    // maps it, and a covered window is not repainted; it takes no focus. It
    // stays off every screen when the page grows.
    void pageWindowStaysOffScreen_data()
    {
        QTest::addColumn<QSize>("first");
        QTest::addColumn<QSize>("then");
        QTest::newRow("1080p") << QSize(1920, 1080) << QSize(1920, 1080);
        QTest::newRow("720p to 1080p") << QSize(1280, 720) << QSize(1920, 1080);
        QTest::newRow("360p to 4K") << QSize(640, 360) << QSize(3840, 2160);
        QTest::newRow("1080p to 720p") << QSize(1920, 1080) << QSize(1280, 720);
    }
    void pageWindowStaysOffScreen()
    {
        QFETCH(QSize, first);
        QFETCH(QSize, then);
        const QString url = page(QStringLiteral("covering.html"), QStringLiteral("<html><body></body></html>"));
        WebEngineHost host;
        QSignalSpy loaded(&host, &WebHost::loadFinished);
        host.start(first, url, QString());
        QVERIFY(loaded.wait(kWait));
        host.resize(then);
        QCOMPARE(host.pageSize(), then);
        const QWidget* window = nullptr;
        for (const QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->inherits("QWebEngineView") && widget->isVisible())
                window = widget;
        }
        QVERIFY(window);
        QVERIFY(window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QCOMPARE(window->size(), then);
        const QRect placed = window->frameGeometry();
        for (const QScreen* screen : QGuiApplication::screens())
            QVERIFY2(!screen->virtualGeometry().intersects(placed),
                     qPrintable(QStringLiteral("%1,%2 %3x%4")
                                    .arg(placed.x())
                                    .arg(placed.y())
                                    .arg(placed.width())
                                    .arg(placed.height())));
    }

    // The page is made in pieces between the frame clock's ticks, one a
    // frame step: the first host of the process starts the web engine in a
    // piece of its own, before the piece of its own profile, and no piece
    // runs inside a step.
    // Meanwhile the host acts as before its start.
    void startsInPiecesBetweenFrameSteps()
    {
        const QString url = page(QStringLiteral("paced.html"), QStringLiteral("<p>paced</p>"));
        const auto views = [] {
            int count = 0;
            for (const QWidget* widget : QApplication::topLevelWidgets())
                count += widget->inherits("QWebEngineView") ? 1 : 0;
            return count;
        };
        const int before = views();
        tolv::platform::setFramePaced(true);
        WebEngineHost host;
        QSignalSpy loaded(&host, &WebHost::loadFinished);
        QSignalSpy results(&host, &WebHost::scriptResult);
        host.start(QSize(160, 90), QStringLiteral("about:blank"), QString());
        host.navigate(url);
        QCOMPARE(views(), before);
        QVERIFY(!host.createSharedBuffer(8, QStringLiteral("{}"), false));
        host.runScript(QStringLiteral("1"), 7);
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first().at(2).toBool(), false);
        QTest::qWait(50);
        const int pieces = tolv::platform::piecesWaiting();
        QVERIFY2(pieces >= 4, qPrintable(QString::number(pieces)));
        QCOMPARE(views(), before);
        QList<int> viewsAfter;
        for (int step = 0; step < pieces; ++step) {
            tolv::platform::frameStepped();
            QCOMPARE(views() - before, step < 4 ? 0 : 1); // nothing inside the step
            QCoreApplication::sendPostedEvents();
            QCOMPARE(tolv::platform::piecesWaiting(), pieces - step - 1);
            viewsAfter << views() - before;
        }
        // The renderer, the engine, then the profile, then the page in its view.
        QCOMPARE(viewsAfter.mid(0, 4), (QList<int>{0, 0, 0, 1}));
        tolv::platform::setFramePaced(false);
        QVERIFY(loaded.wait(kWait));
        // The address given last before the page existed is the one loaded.
        QCOMPARE(loaded.first(), (QVariantList{true, url}));
    }

    // The page processes come from the engine's zygote, never forked from
    // the program itself: a fork of the program copies its whole address
    // space while every thread's memory allocation waits (the GUI thread's,
    // the audio thread's). The zygote for processes without a sandbox,
    // which none here needs, is not made: the engine's start would fork
    // the program for it and wait.
    void pageProcessesComeFromTheZygote()
    {
        const QString url = page(QStringLiteral("zygote.html"), QStringLiteral("<p>zygote</p>"));
        auto host = started(url);
        QVERIFY(host);
        QStringList zygotes;
        QStringList forkedHere;
        QStringList unsandboxed;
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (pid.toInt() <= 0 || !command.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = command.readAll();
            const QByteArray fields = stat.readAll();
            const QList<QByteArray> after = fields.mid(fields.lastIndexOf(')') + 2).split(' ');
            if (after.size() < 2 || after.at(1).toLongLong() != QCoreApplication::applicationPid())
                continue;
            if (line.contains("--type=zygote"))
                zygotes << pid;
            else if (line.contains("--type=renderer"))
                forkedHere << pid;
            if (line.contains("--no-zygote-sandbox"))
                unsandboxed << pid;
        }
        QCOMPARE(zygotes.size(), 1);
        QVERIFY2(unsandboxed.isEmpty(), qPrintable(unsandboxed.join(QLatin1Char(' '))));
        QVERIFY2(forkedHere.isEmpty(), qPrintable(forkedHere.join(QLatin1Char(' '))));
    }

    void navigateBeforeStart()
    {
        const QString url = page(QStringLiteral("first.html"), QStringLiteral("<p>first</p>"));
        WebEngineHost host;
        host.navigate(url);
        QSignalSpy loaded(&host, &WebHost::loadFinished);
        host.start(QSize(100, 100), QString(), QString());
        QVERIFY(loaded.wait(kWait));
        QCOMPARE(loaded.first().at(0).toBool(), true);
        QCOMPARE(loaded.first().at(1).toString(), url);
    }

    // Every load of a new document in the main frame is told once, before
    // its end: the first page, a reload, a navigation, back, the page's own
    // move and a load that fails; a move within the document is none.
    void loadsAreToldWhenTheyBegin()
    {
        const QString first = page(QStringLiteral("begin1.html"), QStringLiteral("<p>one</p>"));
        const QString second = page(QStringLiteral("begin2.html"), QStringLiteral("<p>two</p>"));
        WebEngineHost host;
        QStringList told;
        connect(&host, &WebHost::loadStarted, this, [&] { told << QStringLiteral("start"); });
        connect(&host, &WebHost::loadFinished, this, [&](bool ok, const QString& address) {
            told << (ok ? QStringLiteral("loaded ") : QStringLiteral("failed ")) + address;
        });
        const auto expect = [&](const QString& end) {
            const QStringList wanted{QStringLiteral("start"), end};
            if (!QTest::qWaitFor([&] { return told.size() >= 2; }, kWait))
                qWarning() << "told" << told;
            const bool same = told == wanted;
            if (!same)
                qWarning() << "told" << told << "wanted" << wanted;
            told.clear();
            return same;
        };
        host.start(QSize(100, 100), first, QString());
        QVERIFY(expect("loaded " + first));
        host.reload();
        QVERIFY(expect("loaded " + first));
        host.navigate(second);
        QVERIFY(expect("loaded " + second));
        host.goBack();
        QVERIFY(expect("loaded " + first));
        QCOMPARE(eval(&host, QStringLiteral("location.hash = 'x'; location.href = 'begin2.html'; 1")),
                 QStringLiteral("1"));
        QVERIFY(expect("loaded " + second));
        host.navigate(QStringLiteral("http://example.invalid/"));
        QVERIFY(expect(QStringLiteral("failed http://example.invalid/")));
        // Nothing more comes of those loads.
        QCOMPARE(eval(&host, QStringLiteral("1")), QStringLiteral("1"));
        QCOMPARE(told, QStringList());
    }

    void sizes()
    {
        const QString url = page(QStringLiteral("size.html"),
                                 QStringLiteral("<body style='margin:0;background:#0f0'></body>"));
        auto host = started(url, QSize(-1, -1));
        QVERIFY(host);
        QCOMPARE(host->pageSize(), QSize(1920, 1080));
        QCOMPARE(eval(host.get(), QStringLiteral("innerWidth+'x'+innerHeight")), QStringLiteral("\"1920x1080\""));
        host->resize(QSize(-1, 500));
        host->resize(QSize(1920, 1080));
        QCOMPARE(host->pageSize(), QSize(1920, 1080));
        host->resize(QSize(640, 360));
        QCOMPARE(host->pageSize(), QSize(640, 360));
        QImage last;
        connect(host.get(), &WebHost::frameReady, this, [&](const QImage& picture) { last = picture; });
        QTRY_COMPARE_WITH_TIMEOUT(last.size(), QSize(640, 360), kWait);
        QVERIFY(until(host.get(), QStringLiteral("innerWidth===640&&innerHeight===360")));
    }

    void messagesBothWays()
    {
        const QString url = page(
            QStringLiteral("echo.html"),
            QStringLiteral("<script>window.__zevoWebView.addEventListener('message',function(e){"
                           "window.__zevoWebView.postMessage('echo:'+e.data+':'+(e.source===window.__zevoWebView));"
                           "});window.__zevoWebView.postMessage({hello:1});</script>"));
        WebEngineHost host;
        QSignalSpy messages(&host, &WebHost::messageReceived);
        host.start(QSize(100, 100), url, QString());
        QTRY_VERIFY_WITH_TIMEOUT(messages.size() >= 1, kWait);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("{\"hello\":1}"));
        host.postMessage(QStringLiteral("a\"b"));
        QTRY_VERIFY_WITH_TIMEOUT(messages.size() >= 2, kWait);
        QCOMPARE(messages.at(1).at(0).toString(), QStringLiteral("echo:a\"b:true"));
        // The bridge is not enumerable and is the page's only trace of it.
        QCOMPARE(eval(&host, QStringLiteral("Object.keys(window).indexOf('__zevoWebView')")), QStringLiteral("-1"));
        QCOMPARE(eval(&host, QStringLiteral("typeof QWebChannel")), QStringLiteral("\"undefined\""));
    }

    void bufferReads()
    {
        const QString url = page(
            QStringLiteral("buffers.html"),
            QStringLiteral("<script>window.got=[];window.__zevoWebView.addEventListener('sharedbufferreceived',"
                           "function(e){window.got.push(e);});"
                           "function read(i,o,n){var b=window.got[i].getBuffer();"
                           "window.__zevoWebView.readSharedBuffer(b,o,n).then(function(a){"
                           "window.__zevoWebView.postMessage('ok:'+String.fromCharCode.apply(null,new Uint8Array(a)));},"
                           "function(e){window.__zevoWebView.postMessage('err:'+e.message);});}"
                           "function unknown(){window.__zevoWebView.readSharedBuffer(new ArrayBuffer(4),0,1).catch("
                           "function(e){window.__zevoWebView.postMessage('err:'+e.message);});}</script>"));
        auto host = started(url);
        QVERIFY(host);
        QSignalSpy messages(host.get(), &WebHost::messageReceived);
        void* memory = host->createSharedBuffer(8, QStringLiteral("{\"kind\":\"bytes\"}"), false);
        QVERIFY(memory);
        std::memcpy(memory, "ABCDEFGH", 8);
        QVERIFY(until(host.get(), QStringLiteral("window.got.length===1")));
        QCOMPARE(eval(host.get(), QStringLiteral("window.got[0].additionalData.kind+window.got[0].getBuffer().byteLength")),
                 QStringLiteral("\"bytes8\""));

        const QStringList reads = {QStringLiteral("read(0,2,3)"), QStringLiteral("read(0,0,0)"),
                                   QStringLiteral("read(0,-1,2)"), QStringLiteral("read(0,4,5)"),
                                   QStringLiteral("unknown()")};
        const QStringList answers = {QStringLiteral("ok:CDE"), QStringLiteral("err:buffer 404"),
                                     QStringLiteral("err:buffer 404"), QStringLiteral("err:buffer 404"),
                                     QStringLiteral("err:unknown buffer")};
        for (int i = 0; i < reads.size(); ++i) {
            messages.clear();
            eval(host.get(), reads[i]);
            QTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty(), kWait);
            QCOMPARE(messages.first().at(0).toString(), answers[i]);
        }
        // A released buffer is unknown to the page's reads.
        host->releaseSharedBuffer(memory);
        messages.clear();
        eval(host.get(), QStringLiteral("read(0,0,1)"));
        QTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty(), kWait);
        QCOMPARE(messages.first().at(0).toString(), QStringLiteral("err:unknown buffer"));
        QVERIFY(!host->createSharedBuffer(0, QString(), false));
    }

    // A page on the host's own scheme reads buffer bytes over the host's
    // loopback socket once it is open (through the scheme before); frames of
    // another origin in that page get nothing from the scheme.
    void bufferReadsOfTheOwnPage()
    {
        const QByteArray html =
            "<script>window.got=[];window.__zevoWebView.addEventListener('sharedbufferreceived',"
            "function(e){window.got.push(e);});"
            "function read(i,o,n){var b=window.got[i].getBuffer();"
            "window.__zevoWebView.readSharedBuffer(b,o,n).then(function(a){"
            "window.__zevoWebView.postMessage('ok:'+String.fromCharCode.apply(null,new Uint8Array(a)));},"
            "function(e){window.__zevoWebView.postMessage('err:'+e.message);});}"
            "function fetched(){return performance.getEntriesByType('resource').filter(function(r){"
            "return r.name.indexOf(location.origin+'/__zevo/buffer/')===0;}).length;}"
            "function probe(){var before=fetched();window.probed=null;"
            "window.__zevoWebView.readSharedBuffer(window.got[0].getBuffer(),0,1).then(function(){"
            "setTimeout(function(){window.probed=fetched()===before;},100);});}"
            "function get(path,done){var r=new XMLHttpRequest();r.open('GET',path);r.onload=function(){"
            "done(r.status===200?r.responseText:'failed');};r.onerror=function(){done('failed');};r.send();}"
            "function raw(path){get(path,function(t){window.__zevoWebView.postMessage('raw:'+t);});}"
            "function framed(){var f=document.createElement('iframe');f.sandbox='allow-scripts';"
            "f.srcdoc='<script>var r=new XMLHttpRequest();r.open(\\'GET\\',\\''+location.origin+'/__zevo/buffer/1?o=0&n=3\\');"
            "r.onload=function(){parent.postMessage(\\'frame:\\'+r.responseText,\\'*\\');};"
            "r.onerror=function(){parent.postMessage(\\'frame:failed\\',\\'*\\');};r.send();<\\/script>';"
            "document.body.appendChild(f);}"
            "addEventListener('message',function(e){window.__zevoWebView.postMessage(String(e.data));});</script>";
        WebEngineHost host;
        host.setLocalContent(QStringLiteral("buffers.test"), [html](const QString& path, QString* mime) {
            if (path != QLatin1String("/page.html"))
                return QByteArray();
            *mime = QStringLiteral("text/html");
            return html;
        });
        QSignalSpy loaded(&host, &WebHost::loadFinished);
        QSignalSpy messages(&host, &WebHost::messageReceived);
        host.start(QSize(100, 100), QStringLiteral("https://buffers.test/page.html"), QString());
        QVERIFY(loaded.wait(kWait));
        void* memory = host.createSharedBuffer(8, QStringLiteral("{\"kind\":\"bytes\"}"), false);
        QVERIFY(memory);
        std::memcpy(memory, "ABCDEFGH", 8);
        QVERIFY(until(&host, QStringLiteral("window.got.length===1")));
        // The socket opens once the page's channel is up: a read then leaves
        // the scheme alone.
        QElapsedTimer clock;
        clock.start();
        for (bool socket = false; !socket && clock.elapsed() < kWait;) {
            eval(&host, QStringLiteral("probe()"));
            QVERIFY(until(&host, QStringLiteral("window.probed!==null")));
            socket = eval(&host, QStringLiteral("window.probed")) == QLatin1String("true");
        }
        const QString before = eval(&host, QStringLiteral("fetched()"));

        const QStringList reads = {QStringLiteral("read(0,2,3)"), QStringLiteral("read(0,0,8)"),
                                   QStringLiteral("read(0,0,0)"), QStringLiteral("read(0,-1,2)"),
                                   QStringLiteral("read(0,4,5)"), QStringLiteral("raw('/__zevo/buffer/1?o=0&n=2')"),
                                   QStringLiteral("raw('/__zevo/buffer/1?o=0&n=2&x=1')"),
                                   QStringLiteral("raw('/__zevo/buffer/2?o=0&n=1')"), QStringLiteral("framed()")};
        const QStringList answers = {QStringLiteral("ok:CDE"), QStringLiteral("ok:ABCDEFGH"),
                                     QStringLiteral("err:buffer 404"), QStringLiteral("err:buffer 404"),
                                     QStringLiteral("err:buffer 404"), QStringLiteral("raw:AB"),
                                     QStringLiteral("raw:failed"), QStringLiteral("raw:failed"),
                                     QStringLiteral("frame:failed")};
        for (int i = 0; i < reads.size(); ++i) {
            messages.clear();
            eval(&host, reads[i]);
            QTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty(), kWait);
            QCOMPARE(messages.first().at(0).toString(), answers[i]);
            // The bridge's reads (the first five) came over the socket.
            if (i == 4)
                QCOMPARE(eval(&host, QStringLiteral("fetched()")), before);
        }
        // A read sees the bytes as they are when it is made.
        std::memcpy(memory, "abcdefgh", 8);
        messages.clear();
        eval(&host, QStringLiteral("read(0,1,2)"));
        QTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty(), kWait);
        QCOMPARE(messages.first().at(0).toString(), QStringLiteral("ok:bc"));

        // What the creator writes before it lets the event loop run is there
        // for the page's first read, however long it takes: the page learns
        // of the buffer afterwards, and the socket's thread, which answers
        // reads meanwhile, has nothing to read of it before.
        eval(&host, QStringLiteral("window.__zevoWebView.addEventListener('sharedbufferreceived',"
                                   "function(){read(1,0,4);}),1"));
        messages.clear();
        void* second = host.createSharedBuffer(4, QStringLiteral("{\"kind\":\"bytes\"}"), false);
        QVERIFY(second);
        QThread::msleep(300);
        std::memcpy(second, "WXYZ", 4);
        QTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty(), kWait);
        QCOMPARE(messages.first().at(0).toString(), QStringLiteral("ok:WXYZ"));
    }

    // A picture the page drew while the one before was still being
    // delivered waits; a newer one replaces it, counted, and only the
    // newest is delivered.
    void newestPictureWins()
    {
        const QString url = page(QStringLiteral("newest.html"),
                                 QString::fromLatin1(kSquarePage).arg(20).arg(20).arg(40));
        WebEngineHost host;
        QMutex lock;
        QWaitCondition go;
        bool hold = true;
        QList<int> squares; // where each delivered picture has its square
        host.onFrame = [&](const QImage& picture) {
            QMutexLocker locked(&lock);
            int at = -1;
            for (int x = 0; x < picture.width() && at < 0; x += 10)
                if (picture.pixel(x, 30) == qRgba(255, 0, 0, 255))
                    at = x;
            if (at < 0 && squares.isEmpty())
                return; // the page before it drew
            squares.append(at);
            while (hold && squares.size() == 1)
                go.wait(&lock);
        };
        const auto delivered = [&] {
            QMutexLocker locked(&lock);
            return squares;
        };
        host.start(QSize(320, 240), url, QString());
        QTRY_VERIFY_WITH_TIMEOUT(delivered().size() == 1, kWait);
        // The picture thread is held in the first delivery: the page moves
        // its square twice, and the second picture replaces the first.
        eval(&host, QStringLiteral("document.getElementById('sq').style.left='100px'"));
        QTest::qWait(300);
        const qint64 replaced = host.framesReplaced();
        eval(&host, QStringLiteral("document.getElementById('sq').style.left='200px'"));
        QTRY_VERIFY_WITH_TIMEOUT(host.framesReplaced() > replaced, kWait);
        {
            QMutexLocker locked(&lock);
            hold = false;
            go.wakeAll();
        }
        QTRY_VERIFY_WITH_TIMEOUT(delivered().size() >= 2, kWait);
        QTest::qWait(300);
        const QList<int> got = delivered();
        QCOMPARE(got, (QList<int>{20, 200}));
    }

    void ringsBothWays()
    {
        const QString url = page(
            QStringLiteral("rings.html"),
            QStringLiteral("<script>window.rings={};window.__zevoWebView.addEventListener('sharedbufferreceived',"
                           "function(e){var b=e.getBuffer();window.rings[e.additionalData.name]={"
                           "h:new Uint32Array(b,0,16),f:new Float32Array(b,64)};});"
                           "function pageWrite(n){var r=window.rings.up;var w=r.h[1];var cap=r.f.length/2;"
                           "for(var i=0;i<n;++i){r.f[((w+i)%cap)*2]=w+i;r.f[((w+i)%cap)*2+1]=-(w+i);}"
                           "r.h[1]=w+n;}"
                           "function pageWrapWrite(n){var r=window.rings.wrap;var w=r.h[1];var cap=r.f.length/2;"
                           "for(var i=0;i<n;++i){var k=((w+i)>>>0)%cap;r.f[k*2]=100+i;r.f[k*2+1]=-(100+i);}"
                           "r.h[1]=w+n;}</script>"));
        auto host = started(url);
        QVERIFY(host);

        // System to page: the page's copy follows the frames and the header.
        void* down = host->createSharedBuffer(64 + 8 * 16, QStringLiteral("{\"name\":\"down\",\"frames\":16}"), false);
        QVERIFY(down);
        QVERIFY(until(host.get(), QStringLiteral("!!window.rings.down")));
        float* frames = reinterpret_cast<float*>(static_cast<char*>(down) + 64);
        QTest::qWait(50); // the first push carries the header only
        for (int i = 0; i < 5; ++i) {
            frames[i * 2] = 0.5f + i;
            frames[i * 2 + 1] = -0.5f - i;
        }
        static_cast<quint32*>(down)[3] = 42;
        tolv::platform::web::setRingCounter(down, 5);
        QVERIFY(until(host.get(), QStringLiteral("window.rings.down.h[1]===5")));
        QCOMPARE(eval(host.get(), QStringLiteral("window.rings.down.h[3]+':'+window.rings.down.f[8]+':'+window.rings.down.f[9]")),
                 QStringLiteral("\"42:4.5:-4.5\""));

        // Page to system: the page's writes arrive in the program's memory,
        // counter last.
        void* up = host->createSharedBuffer(64 + 8 * 16, QStringLiteral("{\"name\":\"up\",\"frames\":16}"), true);
        QVERIFY(up);
        QVERIFY(until(host.get(), QStringLiteral("!!window.rings.up")));
        eval(host.get(), QStringLiteral("pageWrite(3)"));
        QTRY_COMPARE_WITH_TIMEOUT(tolv::platform::web::ringCounter(up), 3u, kWait);
        const float* got = reinterpret_cast<const float*>(static_cast<char*>(up) + 64);
        QCOMPARE(got[4], 2.0f);
        QCOMPARE(got[5], -2.0f);
        // More than a capacity at once: the newest capacity frames.
        eval(host.get(), QStringLiteral("pageWrite(20)"));
        QTRY_COMPARE_WITH_TIMEOUT(tolv::platform::web::ringCounter(up), 23u, kWait);
        for (quint32 n = 7; n < 23; ++n)
            QCOMPARE(got[(n % 16) * 2], float(n));

        // Across the 32-bit counter's wrap, with a capacity that does not
        // divide 2^32: every frame lands where the wrapped counter puts it
        // (frames 2^32 - 2 and 2^32 - 1, then 0 and 1, in slots 2, 3, 0, 1).
        void* wrap = host->createSharedBuffer(64 + 8 * 12, QStringLiteral("{\"name\":\"wrap\",\"frames\":12}"), true);
        QVERIFY(wrap);
        QVERIFY(until(host.get(), QStringLiteral("!!window.rings.wrap")));
        eval(host.get(), QStringLiteral("window.rings.wrap.h[1]=4294967294"));
        QTRY_COMPARE_WITH_TIMEOUT(tolv::platform::web::ringCounter(wrap), 4294967294u, kWait);
        eval(host.get(), QStringLiteral("pageWrapWrite(4)"));
        QTRY_COMPARE_WITH_TIMEOUT(tolv::platform::web::ringCounter(wrap), 2u, kWait);
        const float* wrapped = reinterpret_cast<const float*>(static_cast<char*>(wrap) + 64);
        for (quint32 i = 0; i < 4; ++i) {
            const quint32 slot = (4294967294u + i) % 12;
            QCOMPARE(wrapped[slot * 2], 100.0f + float(i));
            QCOMPARE(wrapped[slot * 2 + 1], -100.0f - float(i));
        }

        // The same wrap from the program to the page.
        void* down12 = host->createSharedBuffer(64 + 8 * 12, QStringLiteral("{\"name\":\"down12\",\"frames\":12}"), false);
        QVERIFY(down12);
        QVERIFY(until(host.get(), QStringLiteral("!!window.rings.down12")));
        QTest::qWait(50);
        tolv::platform::web::setRingCounter(down12, 4294967294u);
        QVERIFY(until(host.get(), QStringLiteral("window.rings.down12.h[1]===4294967294")));
        float* downFrames = reinterpret_cast<float*>(static_cast<char*>(down12) + 64);
        for (quint32 i = 0; i < 4; ++i)
            downFrames[((4294967294u + i) % 12) * 2] = 200.0f + float(i);
        tolv::platform::web::setRingCounter(down12, 2);
        QVERIFY(until(host.get(), QStringLiteral("window.rings.down12.h[1]===2")));
        QCOMPARE(eval(host.get(), QStringLiteral("[2,3,0,1].map(function(s){return window.rings.down12.f[s*2];}).join(',')")),
                 QStringLiteral("\"200,201,202,203\""));
        host->releaseSharedBuffers();
    }

    void scriptResults_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        QTest::newRow("number") << QStringLiteral("1+1") << QStringLiteral("2");
        QTest::newRow("fraction") << QStringLiteral("1/4") << QStringLiteral("0.25");
        QTest::newRow("string") << QStringLiteral("'a'+\"\\\"\"") << QStringLiteral("\"a\\\"\"");
        QTest::newRow("boolean") << QStringLiteral("1<2") << QStringLiteral("true");
        QTest::newRow("undefined") << QStringLiteral("undefined") << QStringLiteral("null");
        QTest::newRow("null") << QStringLiteral("null") << QStringLiteral("null");
        QTest::newRow("object") << QStringLiteral("({a:[1,'x'],b:null})") << QStringLiteral("{\"a\":[1,\"x\"],\"b\":null}");
        QTest::newRow("function") << QStringLiteral("(function(){})") << QStringLiteral("{}");
        QTest::newRow("cyclic") << QStringLiteral("var o={};o.o=o;o") << QStringLiteral("{}");
        QTest::newRow("statements") << QStringLiteral("var x=3; x*2") << QStringLiteral("6");
        QTest::newRow("error") << QStringLiteral("throw new Error('broken')") << QStringLiteral("<failed> broken");
        QTest::newRow("syntax") << QStringLiteral("1+") << QStringLiteral("<failed> Unexpected end of input");
    }

    void scriptResults()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        if (!scriptHost_)
            scriptHost_ = started(page(QStringLiteral("script.html"), QStringLiteral("<p>x</p>")));
        QVERIFY(scriptHost_);
        QCOMPARE(eval(scriptHost_.get(), script), expected);
    }

    void scriptBeforeStart()
    {
        WebEngineHost host;
        QSignalSpy results(&host, &WebHost::scriptResult);
        host.runScript(QStringLiteral("1"), 7);
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first(), (QVariantList{7, QString(), false}));
        QVERIFY(!host.createSharedBuffer(8, QString(), false));
    }

    void cancelledNavigation()
    {
        // A server that accepts and never answers keeps the first load going
        // until the second replaces it.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        const QString url = page(QStringLiteral("after.html"), QStringLiteral("<p>after</p>"));
        WebEngineHost host;
        QSignalSpy loaded(&host, &WebHost::loadFinished);
        QSignalSpy failed(&host, &WebHost::failed);
        host.start(QSize(100, 100), QStringLiteral("http://localhost:%1/slow").arg(silent.serverPort()), QString());
        QTRY_VERIFY_WITH_TIMEOUT(silent.hasPendingConnections() || silent.waitForNewConnection(0), kWait);
        host.navigate(url);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, kWait);
        QCOMPARE(loaded.first(), (QVariantList{true, url}));
        QTest::qWait(300);
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(failed.size(), 0);
    }

    void failedLoads()
    {
        WebEngineHost host;
        QSignalSpy failed(&host, &WebHost::failed);
        QSignalSpy loaded(&host, &WebHost::loadFinished);
        const QString missing = dir_.path() + QStringLiteral("/missing.html");
        host.start(QSize(100, 100), QUrl::fromLocalFile(missing).toString(), QString());
        // Told once the page exists (it is made between frame steps).
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, kWait);
        QCOMPARE(failed.first().at(0).toString(),
                 QStringLiteral("페이지를 열 수 없습니다: %1").arg(QUrl::fromLocalFile(missing).toString()));
        host.navigate(dir_.path()); // a folder is no page
        QCOMPARE(failed.size(), 2);
        host.navigate(QString());
        QCOMPARE(failed.size(), 3);
        QCOMPARE(failed.last().at(0).toString(), QStringLiteral("페이지를 열 수 없습니다: "));
        // Refused by the network (the test proxy): loadFinished(false), then failed.
        host.navigate(QStringLiteral("http://example.invalid/"));
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 4, kWait);
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded.first().at(0).toBool(), false);
    }

    void localFileAccess()
    {
        page(QStringLiteral("site/beside.txt"), QStringLiteral("beside"));
        page(QStringLiteral("site/sub/deeper.txt"), QStringLiteral("deeper"));
        page(QStringLiteral("outside.txt"), QStringLiteral("outside"));
        const QString url = page(
            QStringLiteral("site/reader.html"),
            QStringLiteral("<script>function get(p){var r=new XMLHttpRequest();"
                           "r.onload=function(){window.__zevoWebView.postMessage(p+'='+r.responseText);};"
                           "r.onerror=function(){window.__zevoWebView.postMessage(p+'=refused');};"
                           "r.open('GET',p);r.send();}</script>"));
        auto host = started(url);
        QVERIFY(host);
        QSignalSpy messages(host.get(), &WebHost::messageReceived);
        const QStringList paths = {QStringLiteral("beside.txt"), QStringLiteral("sub/deeper.txt"),
                                   QStringLiteral("../outside.txt"), QStringLiteral("/etc/hostname")};
        const QStringList answers = {QStringLiteral("beside.txt=beside"), QStringLiteral("sub/deeper.txt=deeper"),
                                     QStringLiteral("../outside.txt=refused"), QStringLiteral("/etc/hostname=refused")};
        for (int i = 0; i < paths.size(); ++i) {
            messages.clear();
            eval(host.get(), QStringLiteral("get('%1')").arg(paths[i]));
            QTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty(), kWait);
            QCOMPARE(messages.first().at(0).toString(), answers[i]);
        }
    }

    void localContent()
    {
        WebEngineHost host;
        QStringList asked;
        host.setLocalContent(QStringLiteral("Player.Local"), [&](const QString& path, QString* mime) {
            asked.append(path);
            if (path != QLatin1String("/player/index.html"))
                return QByteArray();
            *mime = QStringLiteral("text/html");
            return QByteArray("<html><body><script>window.__zevoWebView.postMessage(location.href)</script></body></html>");
        });
        QSignalSpy loaded(&host, &WebHost::loadFinished);
        QSignalSpy messages(&host, &WebHost::messageReceived);
        host.start(QSize(100, 100), QStringLiteral("https://player.local/player/index.html?v=1"), QString());
        QVERIFY(loaded.wait(kWait));
        // The page runs on the program's own scheme; the address reads https.
        QCOMPARE(loaded.first(), (QVariantList{true, QStringLiteral("https://player.local/player/index.html?v=1")}));
        QTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty(), kWait);
        QCOMPARE(messages.first().at(0).toString(), QStringLiteral("zevo-host://player.local/player/index.html?v=1"));
        QCOMPARE(asked.first(), QStringLiteral("/player/index.html"));
        loaded.clear();
        host.navigate(QStringLiteral("https://player.local/other"));
        QVERIFY(loaded.wait(kWait));
        QCOMPARE(loaded.first().at(0).toBool(), false);
    }

    // A page of another address cannot call the program's own servers on
    // this computer (their ports held as the API listeners hold theirs),
    // nor be an address that leads there; the program's own pages can.
    void pagesOfOtherAddressesCannotCallOwnServers()
    {
        PageServer own;
        PageServer other;
        QVERIFY(own.server.isListening() && other.server.isListening());
        tolv::platform::net::holdListeningPort(own.server.serverPort());
        const auto release = qScopeGuard([&] { tolv::platform::net::releaseListeningPort(own.server.serverPort()); });
        const QString origin = own.url(QString());
        other.redirect = own.url(QStringLiteral("/api?Function=Stinger1")).toUtf8();
        other.page = callingPage(origin, QStringLiteral("http://0.0.0.0:%1").arg(own.server.serverPort()),
                                 other.url(QStringLiteral("/go")));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused a request of the page http://127")));
        auto host = started(other.url(QStringLiteral("/caller.html")));
        QVERIFY(host);
        QVERIFY(until(host.get(), QStringLiteral("window.done === true")));
        QVERIFY(other.asked.contains("GET /go HTTP/1.1"));
        // The web engine at times sends the redirected request of a fetch
        // before the filter's refusal of it takes effect; the browser marks
        // it as a request of another site, which the servers refuse.
        QVERIFY2(own.trusted.isEmpty(), own.asked.join(" | ").constData());
        QVERIFY(!own.asked.contains("GET /api?Function=Cut HTTP/1.1"));
        QVERIFY(!own.asked.contains("GET /thumbnail HTTP/1.1"));
        // Neither the address itself nor one that leads there by a redirect
        // (each refused navigation is followed by one that loads, so that it
        // is over when the next one starts; the redirect once it was served).
        for (const QString& path : {own.url(QStringLiteral("/api?Function=Cut")), other.url(QStringLiteral("/go"))}) {
            own.asked.clear();
            own.trusted.clear();
            const qsizetype redirects = other.asked.count("GET /go HTTP/1.1");
            host->navigate(path);
            if (path.endsWith(QLatin1String("/go")))
                QTRY_VERIFY_WITH_TIMEOUT(other.asked.count("GET /go HTTP/1.1") > redirects, kWait);
            QSignalSpy loaded(host.get(), &WebHost::loadFinished);
            host->navigate(other.url(QStringLiteral("/after.html")));
            QVERIFY(QTest::qWaitFor([&] { return !loaded.isEmpty() && loaded.last().at(0).toBool(); }, kWait));
            QVERIFY2(own.trusted.isEmpty(), own.trusted.join(" | ").constData());
        }

        // The program's own pages: a host of them, and the local content of any host.
        tolv::platform::WebHostOptions options;
        options.ownPages = true;
        auto ownHost = started(own.url(QStringLiteral("/guest.html")), QSize(100, 100), options);
        QVERIFY(ownHost);
        QVERIFY2(own.trusted.contains("GET /guest.html HTTP/1.1"), own.asked.join(" | ").constData());
        WebEngineHost local;
        local.setLocalContent(QStringLiteral("app.local"), [&](const QString&, QString* mime) {
            *mime = QStringLiteral("text/html");
            return callingPage(origin);
        });
        QSignalSpy localLoaded(&local, &WebHost::loadFinished);
        local.start(QSize(100, 100), QStringLiteral("https://app.local/index.html"), QString());
        QVERIFY(localLoaded.wait(kWait));
        QVERIFY(until(&local, QStringLiteral("window.done === true")));
        QVERIFY2(own.asked.contains("GET /api?Function=Cut HTTP/1.1"), own.asked.join(" | ").constData());
    }

    // A page a caller on the network gave (a host held to addresses
    // elsewhere) never reaches a service on this computer: not by a name
    // that leads to 127.0.0.1, a redirect, a script's navigation, a frame,
    // a picture, a fetch, a WebSocket or a data: page, in any spelling;
    // its pages from elsewhere (here this machine's address, standing for
    // another computer's) load. The same page of the operator's may.
    void pagesOfCallersOnTheNetworkReachOnlyElsewhere()
    {
        const QHostAddress lan = tolv::test::lanAddress();
        if (lan.isNull())
            QSKIP("this machine has no address besides loopback");
        PageServer inside;
        QVERIFY(inside.server.isListening());
        PageServer outside(QHostAddress::Any);
        QVERIFY(outside.server.isListening());
        const quint16 in = inside.server.serverPort();
        const QString loopback = QStringLiteral("http://127.0.0.1:%1").arg(in);
        const tolv::platform::net::HostTableForTests names(
            {{QStringLiteral("loopback.test"), {QHostAddress(QHostAddress::LocalHost)}},
             {QStringLiteral("outside.test"), {lan}}});
        const tolv::platform::net::OwnAddressesForTests otherComputer({});
        const QString away = QStringLiteral("http://outside.test:%1").arg(outside.server.serverPort());
        outside.redirect = (loopback + QStringLiteral("/redirected")).toUtf8();
        // Everything a page can aim at loopback, then window.done.
        const QString aiming = QStringLiteral(
            "<iframe src='%1/frame'></iframe><iframe src='http://[::1]:%2/frame6'></iframe>"
            "<img src='http://0x7f000001:%2/picture'><img src='http://loopback.test:%2/named'>"
            "<script>Promise.allSettled([fetch('%1/fetch',{mode:'no-cors'}),fetch('/go',{mode:'no-cors'}),"
            "fetch('http://2130706433:%2/decimal',{mode:'no-cors'}),"
            "new Promise(r=>{try{const w=new WebSocket('ws://127.0.0.1:%2/socket');w.onerror=w.onopen=r;}catch(e){r();}})"
            "]).then(()=>setTimeout(()=>window.done=true,500));</script><p id=p>outside</p>")
                                   .arg(loopback)
                                   .arg(in);
        outside.pages.insert("/page", aiming.toUtf8());
        outside.pages.insert("/script", QStringLiteral("<script>location='%1/navigated'</script>").arg(loopback).toUtf8());
        tolv::platform::WebHostOptions held;
        held.elsewhereOnly = true;

        auto host = started(away + QStringLiteral("/page"), QSize(200, 100), held);
        QVERIFY(host);
        QVERIFY(until(host.get(), QStringLiteral("window.done === true")));
        QCOMPARE(eval(host.get(), QStringLiteral("document.getElementById('p').textContent")), QStringLiteral("\"outside\""));
        QVERIFY(outside.asked.contains("GET /go HTTP/1.1"));
        // Navigations: a name of loopback, a redirect, a script's and a
        // data: page's, each followed by a page that loads.
        const QString data = QStringLiteral("data:text/html,<img src='%1/datapicture'><iframe src='%1/dataframe'></iframe>"
                                            "<script>fetch('%1/datafetch',{mode:'no-cors'}).finally(()=>window.done=true)</script>")
                                 .arg(loopback);
        for (const QString& address :
             {QStringLiteral("http://loopback.test:%1/named-page").arg(in), away + QStringLiteral("/go"),
              away + QStringLiteral("/script"), QStringLiteral("http://127.1:%1/short").arg(in), data}) {
            QSignalSpy loaded(host.get(), &WebHost::loadFinished);
            host->navigate(address);
            if (address.startsWith(QLatin1String("data:"))) {
                QVERIFY(loaded.wait(kWait));
                QVERIFY(until(host.get(), QStringLiteral("window.done === true")));
            } else if (address.endsWith(QLatin1String("/script"))) {
                QTRY_VERIFY_WITH_TIMEOUT(outside.asked.contains("GET /script HTTP/1.1"), kWait);
                QTest::qWait(1000);
            } else {
                QVERIFY(loaded.wait(kWait));
            }
            loaded.clear();
            host->navigate(away + QStringLiteral("/after"));
            QVERIFY(QTest::qWaitFor([&] { return !loaded.isEmpty() && loaded.last().at(0).toBool(); }, kWait));
        }
        QVERIFY2(inside.asked.isEmpty(), inside.asked.join(" | ").constData());

        // The operator's own page reaches the service on loopback.
        auto own = started(loopback + QStringLiteral("/own"), QSize(100, 100));
        QVERIFY(own);
        QVERIFY(inside.asked.contains("GET /own HTTP/1.1"));
    }

    // A held page (a caller on the network gave it, or it came in a preset
    // such a caller opened) opens no file of this computer, by its address
    // or a frame, picture or fetch of a page; the operator's page does.
    void heldPagesOpenNoFile()
    {
        const QString secret = page(QStringLiteral("held/secret.html"), QStringLiteral("<p id=s>secret</p>"));
        tolv::platform::WebHostOptions held;
        held.elsewhereOnly = true;
        WebEngineHost host;
        host.setOptions(held);
        QSignalSpy failed(&host, &WebHost::failed);
        QSignalSpy loaded(&host, &WebHost::loadFinished);
        host.start(QSize(100, 100), secret, QString());
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, kWait);
        QCOMPARE(failed.first().at(0).toString(), QStringLiteral("페이지를 열 수 없습니다: %1").arg(secret));
        // A data: page aims a frame, a picture and a fetch at it.
        host.navigate(QStringLiteral("data:text/html,<iframe id=f src='%1'></iframe><script>fetch('%1').then("
                                     "r=>r.text()).then(t=>window.got=t,()=>window.got='refused')</script>")
                          .arg(secret));
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), kWait);
        QVERIFY(until(&host, QStringLiteral("window.got !== undefined")));
        QCOMPARE(eval(&host, QStringLiteral("window.got")), QStringLiteral("\"refused\""));

        auto own = started(secret);
        QVERIFY(own);
        QCOMPARE(eval(own.get(), QStringLiteral("document.getElementById('s').textContent")), QStringLiteral("\"secret\""));
    }

    // A held page's real-time connections (STUN and TURN servers, over
    // UDP and TCP, and remote candidates) aimed at this computer, on
    // loopback and at its own address, send nothing there: the page runs
    // in the held-page process, whose sockets reach only the guard. The
    // operator's page with the same script does reach its canaries (the
    // check sees what it looks for). Each page has canaries of its own: the
    // operator's page's connections go on after it closed (its content
    // process still tries them), and they are not the held page's.
    void heldPagesSendNothingAroundTheGuard()
    {
        const QHostAddress lan = tolv::test::lanAddress();
        if (lan.isNull())
            QSKIP("this machine has no address besides loopback");
        // A UDP port and a TCP listener on every address, and what reached
        // them.
        struct Canaries {
            QUdpSocket udp;
            QTcpServer tcp;
            QStringList heard;
            bool open()
            {
                if (!udp.bind(QHostAddress::AnyIPv4, 0) || !tcp.listen(QHostAddress::AnyIPv4))
                    return false;
                QObject::connect(&udp, &QUdpSocket::readyRead, &udp, [this] {
                    while (udp.hasPendingDatagrams()) {
                        const QNetworkDatagram datagram = udp.receiveDatagram();
                        heard << QStringLiteral("udp to %1").arg(datagram.destinationAddress().toString());
                    }
                });
                QObject::connect(&tcp, &QTcpServer::newConnection, &tcp, [this] {
                    while (QTcpSocket* socket = tcp.nextPendingConnection()) {
                        heard << QStringLiteral("tcp from %1").arg(socket->peerAddress().toString());
                        socket->deleteLater();
                    }
                });
                return true;
            }
        };
        PageServer outside(QHostAddress::Any);
        QVERIFY(outside.server.isListening());
        const tolv::platform::net::HostTableForTests names({{QStringLiteral("outside.test"), {lan}}});
        const tolv::platform::net::OwnAddressesForTests otherComputer({});
        // Two connections: one with the servers, one answered by the other
        // with candidates at the canaries; window.done once gathering ends,
        // or after 6 s (the engine tries them about once a second).
        const auto script = [&lan](const Canaries& canaries) {
            return QStringLiteral(
                "<script>window.log=[];setTimeout(function(){window.done=true},6000);var servers=[{urls:'stun:127.0.0.1:@U@'},{urls:'stun:@LAN@:@U@'},"
                "{urls:['turn:127.0.0.1:@U@?transport=udp','turn:@LAN@:@U@?transport=udp',"
                "'turn:127.0.0.1:@T@?transport=tcp','turn:@LAN@:@T@?transport=tcp'],username:'u',credential:'c'}];"
                "try{var a=new RTCPeerConnection({iceServers:servers}),b=new RTCPeerConnection();a.createDataChannel('x');"
                "a.onicegatheringstatechange=function(){if(a.iceGatheringState==='complete')setTimeout(function(){window.done=true},2000);};"
                "a.createOffer().then(function(o){return a.setLocalDescription(o);}).then(function(){return b.setRemoteDescription(a.localDescription);})"
                ".then(function(){return b.createAnswer();}).then(function(o){return a.setRemoteDescription(o);}).then(function(){"
                "['127.0.0.1','@LAN@'].forEach(function(h,i){"
                "a.addIceCandidate({candidate:'candidate:'+(i+7)+' 1 udp 2122260223 '+h+' @U@ typ host',sdpMid:'0',sdpMLineIndex:0});"
                "a.addIceCandidate({candidate:'candidate:'+(i+9)+' 1 tcp 1518280447 '+h+' @T@ typ host tcptype passive',sdpMid:'0',sdpMLineIndex:0});});"
                "}).catch(function(e){window.log.push(String(e));window.done=true;});}catch(e){window.log.push(String(e));window.done=true;}"
                "</script><p>rtc</p>")
                .replace(QLatin1String("@LAN@"), lan.toString())
                .replace(QLatin1String("@U@"), QString::number(canaries.udp.localPort()))
                .replace(QLatin1String("@T@"), QString::number(canaries.tcp.serverPort()));
        };

        // The operator's page reaches its canaries.
        Canaries ownCanaries;
        QVERIFY(ownCanaries.open());
        auto own = started(page(QStringLiteral("rtc-own.html"), script(ownCanaries)), QSize(100, 100));
        QVERIFY(own);
        QTRY_VERIFY_WITH_TIMEOUT(ownCanaries.heard.size() >= 2, kWait);
        own.reset();

        Canaries heldCanaries;
        QVERIFY(heldCanaries.open());
        outside.pages.insert("/rtc", script(heldCanaries).toUtf8());
        tolv::platform::WebHostOptions held;
        held.elsewhereOnly = true;
        auto host = started(QStringLiteral("http://outside.test:%1/rtc").arg(outside.server.serverPort()), QSize(100, 100),
                            held);
        QVERIFY(host);
        QVERIFY(until(host.get(), QStringLiteral("window.done === true")));
        QVERIFY2(heldCanaries.heard.isEmpty(), qPrintable(heldCanaries.heard.join(u',')));
    }

    // The held pages share what they may take. Past the most pages open at
    // once a page waits (its host fails with the waiting text) and opens
    // when a place comes; past their memory the page that takes most, here
    // one that allocates without end, is closed with the memory text and
    // does not come back, while the other held page goes on; the
    // operator's own page is not counted and goes on too.
    void heldPagesShareWhatTheyMayTake()
    {
        const QHostAddress lan = tolv::test::lanAddress();
        if (lan.isNull())
            QSKIP("this machine has no address besides loopback");
        PageServer outside(QHostAddress::Any);
        QVERIFY(outside.server.isListening());
        const tolv::platform::net::HostTableForTests names({{QStringLiteral("outside.test"), {lan}}});
        const tolv::platform::net::OwnAddressesForTests otherComputer({});
        outside.pages.insert("/still", "<body><script>window.ticks=0;setInterval(function(){window.ticks++;},20);</script></body>");
        outside.pages.insert("/grows", "<body><script>var kept=[];setInterval(function(){for(var i=0;i<4;++i)"
                                       "{var a=new Uint8Array(8<<20);a.fill(i+1);kept.push(a);}},50);</script></body>");
        const auto address = [&](const char* path) {
            return QStringLiteral("http://outside.test:%1%2").arg(outside.server.serverPort()).arg(QLatin1String(path));
        };
        const tolv::platform::web::HeldPageLimits before = tolv::platform::web::heldPageLimits();
        const auto restore = qScopeGuard([&] { tolv::platform::web::setHeldPageLimits(before); });
        tolv::platform::web::setHeldPageLimits({2, qint64(300) << 20});

        auto own = started(page(QStringLiteral("own-still.html"), QStringLiteral("<p>own</p>")), QSize(120, 60));
        QVERIFY(own);
        QSignalSpy ownFailed(own.get(), &WebHost::failed);
        tolv::platform::WebHostOptions held;
        held.elsewhereOnly = true;
        auto still = started(address("/still"), QSize(120, 60), held);
        QVERIFY(still);
        QSignalSpy stillFailed(still.get(), &WebHost::failed);

        WebEngineHost grows;
        grows.setOptions(held);
        QSignalSpy growsFailed(&grows, &WebHost::failed);
        grows.start(QSize(120, 60), address("/grows"), QString());
        WebEngineHost third;
        third.setOptions(held);
        QSignalSpy thirdFailed(&third, &WebHost::failed);
        QSignalSpy thirdLoaded(&third, &WebHost::loadFinished);
        third.start(QSize(120, 60), address("/still?third"), QString());
        QTRY_COMPARE_WITH_TIMEOUT(thirdFailed.size(), 1, kWait);
        QCOMPARE(thirdFailed.first().at(0).toString(), tolv::platform::web::heldPageWaitingText());
        QVERIFY(thirdLoaded.isEmpty());

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Held pages: a page was closed")));
        QTRY_COMPARE_WITH_TIMEOUT(growsFailed.size(), 1, kWait);
        QCOMPARE(growsFailed.first().at(0).toString(), tolv::platform::web::heldPageOverMemoryText());
        // Its place goes to the page that waited.
        QTRY_VERIFY_WITH_TIMEOUT(!thirdLoaded.isEmpty(), kWait);
        QVERIFY(thirdLoaded.first().at(0).toBool());
        // The others go on; the closed page runs nothing any more.
        const int ticks = eval(still.get(), QStringLiteral("window.ticks")).toInt();
        QVERIFY(until(still.get(), QStringLiteral("window.ticks > %1").arg(ticks + 5)));
        QCOMPARE(eval(&third, QStringLiteral("6*7")), QStringLiteral("42"));
        QCOMPARE(eval(own.get(), QStringLiteral("6*7")), QStringLiteral("42"));
        QVERIFY(eval(&grows, QStringLiteral("kept.length")).startsWith(QLatin1String("<failed>")));
        QTest::qWait(500);
        QCOMPARE(growsFailed.size(), 1);
        QVERIFY(stillFailed.isEmpty());
        QVERIFY(ownFailed.isEmpty());
    }

    // One network's held pages open at most its part at once: its next
    // waits (its host fails with the waiting text) while another network's
    // page opens, and opens once one of its network's closes.
    void heldPagesOfOneNetworkLeaveRoomForAnother()
    {
        const QHostAddress lan = tolv::test::lanAddress();
        if (lan.isNull())
            QSKIP("this machine has no address besides loopback");
        PageServer outside(QHostAddress::Any);
        QVERIFY(outside.server.isListening());
        const tolv::platform::net::HostTableForTests names({{QStringLiteral("outside.test"), {lan}}});
        const tolv::platform::net::OwnAddressesForTests otherComputer({});
        outside.pages.insert("/still", "<body><p>still</p></body>");
        const auto address = [&](const QString& query) {
            return QStringLiteral("http://outside.test:%1/still?%2").arg(outside.server.serverPort()).arg(query);
        };
        const tolv::platform::web::HeldPageLimits before = tolv::platform::web::heldPageLimits();
        const auto restore = qScopeGuard([&] { tolv::platform::web::setHeldPageLimits(before); });
        tolv::platform::web::setHeldPageLimits({8, qint64(1) << 30, 2});

        tolv::platform::WebHostOptions deviceA;
        deviceA.elsewhereOnly = true;
        deviceA.network = QStringLiteral("10.77.0.2");
        auto first = started(address(QStringLiteral("a1")), QSize(120, 60), deviceA);
        auto second = started(address(QStringLiteral("a2")), QSize(120, 60), deviceA);
        QVERIFY(first && second);
        WebEngineHost third;
        third.setOptions(deviceA);
        QSignalSpy thirdFailed(&third, &WebHost::failed);
        QSignalSpy thirdLoaded(&third, &WebHost::loadFinished);
        third.start(QSize(120, 60), address(QStringLiteral("a3")), QString());
        QTRY_COMPARE_WITH_TIMEOUT(thirdFailed.size(), 1, kWait);
        QCOMPARE(thirdFailed.first().at(0).toString(), tolv::platform::web::heldPageWaitingText());

        tolv::platform::WebHostOptions deviceB = deviceA;
        deviceB.network = QStringLiteral("10.77.0.30");
        auto other = started(address(QStringLiteral("b1")), QSize(120, 60), deviceB);
        QVERIFY(other);
        QVERIFY(thirdLoaded.isEmpty());

        first.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!thirdLoaded.isEmpty(), kWait);
        QVERIFY(thirdLoaded.first().at(0).toBool());
        QCOMPARE(eval(&third, QStringLiteral("6*7")), QStringLiteral("42"));
        QCOMPARE(eval(other.get(), QStringLiteral("6*7")), QStringLiteral("42"));
    }

    // A held page that held more than half of the held pages' memory is
    // closed when its content process ends (killed here, as a page that
    // runs out of its data limit crashes), and not loaded again; one that
    // goes to another site, where its content runs in a new process, keeps
    // its place.
    void aPageThatHeldHalfIsClosedWhenItsProcessEnds_data()
    {
        QTest::addColumn<bool>("killed"); // else it goes to another site
        QTest::newRow("its process killed") << true;
        QTest::newRow("it goes to another site") << false;
    }

    void aPageThatHeldHalfIsClosedWhenItsProcessEnds()
    {
        QFETCH(bool, killed);
        const QHostAddress lan = tolv::test::lanAddress();
        if (lan.isNull())
            QSKIP("this machine has no address besides loopback");
        PageServer outside(QHostAddress::Any);
        QVERIFY(outside.server.isListening());
        const tolv::platform::net::HostTableForTests names(
            {{QStringLiteral("outside.test"), {lan}}, {QStringLiteral("other.test"), {lan}}});
        const tolv::platform::net::OwnAddressesForTests otherComputer({});
        outside.pages.insert("/heavy", "<body><script>var kept=[];for(var i=0;i<70;++i){var a=new Uint8Array(8<<20);"
                                       "a.fill(i+1);kept.push(a);}window.held=kept.length;</script></body>");
        outside.pages.insert("/light", "<body><p>light</p></body>");
        const auto address = [&](const char* host, const char* path) {
            return QStringLiteral("http://%1:%2%3").arg(QLatin1String(host)).arg(outside.server.serverPort()).arg(QLatin1String(path));
        };
        const tolv::platform::web::HeldPageLimits before = tolv::platform::web::heldPageLimits();
        const auto restore = qScopeGuard([&] { tolv::platform::web::setHeldPageLimits(before); });
        tolv::platform::web::setHeldPageLimits({8, qint64(1000) << 20});

        tolv::platform::WebHostOptions held;
        held.elsewhereOnly = true;
        auto page = started(address("outside.test", "/heavy"), QSize(120, 60), held);
        QVERIFY(page);
        QSignalSpy failed(page.get(), &WebHost::failed);
        QSignalSpy loaded(page.get(), &WebHost::loadFinished);
        QVERIFY(until(page.get(), QStringLiteral("window.held === 70")));
        // The readings see what it holds.
        QTest::qWait(1000);
        if (killed) {
            // Its content process: the held-page process's grandchild that
            // holds the most.
            const tolv::platform::ProcessTable table = tolv::platform::ProcessTable::snapshot();
            qint64 heldProcess = 0;
            for (const qint64 pid : table.tree(tolv::platform::currentProcessId())) {
                if (table.paths.value(pid) == QFileInfo(tolv::platform::web::heldPageProgram()).canonicalFilePath())
                    heldProcess = pid;
            }
            QVERIFY(heldProcess > 0);
            qint64 renderer = 0;
            for (const qint64 pid : table.tree(heldProcess)) {
                if (table.parents.value(table.parents.value(pid)) == heldProcess
                    && tolv::platform::processMemory(pid) > tolv::platform::processMemory(renderer))
                    renderer = pid;
            }
            QVERIFY(tolv::platform::processMemory(renderer) > qint64(500) << 20);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Held pages: a page was closed")));
            QCOMPARE(::kill(pid_t(renderer), SIGKILL), 0);
            QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, kWait);
            QCOMPARE(failed.first().at(0).toString(), tolv::platform::web::heldPageOverMemoryText());
            QVERIFY(eval(page.get(), QStringLiteral("6*7")).startsWith(QLatin1String("<failed>")));
            QTest::qWait(1000);
            QVERIFY(loaded.isEmpty());
            QCOMPARE(failed.size(), 1);
            return;
        }
        page->navigate(address("other.test", "/light"));
        QVERIFY(loaded.wait(kWait));
        QVERIFY(loaded.first().at(0).toBool());
        QCOMPARE(eval(page.get(), QStringLiteral("document.body.innerText")), QStringLiteral("\"light\""));
        QTest::qWait(1000);
        QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(0).toString()));
        QCOMPARE(eval(page.get(), QStringLiteral("6*7")), QStringLiteral("42"));
    }

    // A held page works across its process: pictures, messages both ways,
    // script results, its sound ring and the program's ring in shared
    // memory, clicks; when the process ends, the page opens again in a new
    // one.
    void heldPageInItsOwnProcess()
    {
        const QHostAddress lan = tolv::test::lanAddress();
        if (lan.isNull())
            QSKIP("this machine has no address besides loopback");
        PageServer outside(QHostAddress::Any);
        QVERIFY(outside.server.isListening());
        const tolv::platform::net::HostTableForTests names({{QStringLiteral("outside.test"), {lan}}});
        const tolv::platform::net::OwnAddressesForTests otherComputer({});
        outside.pages.insert(
            "/held",
            QByteArray("<body style='margin:0;background:transparent'><div style='position:absolute;left:20px;top:10px;"
                       "width:30px;height:30px;background:rgb(255,0,0)'></div><script>window.rings={};window.clicks=0;"
                       "addEventListener('mousedown',function(){window.clicks++;});"
                       "window.__zevoWebView.addEventListener('message',function(e){"
                       "window.__zevoWebView.postMessage('echo:'+e.data);});"
                       "window.__zevoWebView.addEventListener('sharedbufferreceived',function(e){var b=e.getBuffer();"
                       "window.rings[e.additionalData.name]={h:new Uint32Array(b,0,16),f:new Float32Array(b,64)};});"
                       "function pageWrite(n){var r=window.rings.up;var w=r.h[1];var cap=r.f.length/2;"
                       "for(var i=0;i<n;++i){r.f[((w+i)%cap)*2]=w+i;}r.h[1]=w+n;}"
                       "window.__zevoWebView.postMessage('hello');</script></body>"));
        tolv::platform::WebHostOptions held;
        held.elsewhereOnly = true;
        WebEngineHost host;
        host.setOptions(held);
        QImage last;
        QMutex lock;
        host.onFrame = [&](const QImage& picture) {
            QMutexLocker locked(&lock);
            last = picture;
        };
        QSignalSpy messages(&host, &WebHost::messageReceived);
        QSignalSpy started(&host, &WebHost::loadStarted);
        QSignalSpy loaded(&host, &WebHost::loadFinished);
        host.start(QSize(120, 60), QStringLiteral("http://outside.test:%1/held").arg(outside.server.serverPort()), QString());
        QVERIFY(loaded.wait(kWait));
        QVERIFY(loaded.first().at(0).toBool());
        QCOMPARE(started.size(), 1); // a load's start is told across the process too
        QVERIFY(tolv::platform::web::heldPageProcessId() > 0);
        QVERIFY(tolv::platform::web::heldPageProcessId() != QCoreApplication::applicationPid());
        const auto red = [&] {
            QMutexLocker locked(&lock);
            return !last.isNull() && last.size() == QSize(120, 60) && last.pixel(35, 25) == qRgba(255, 0, 0, 255)
                   && qAlpha(last.pixel(100, 50)) == 0;
        };
        QTRY_VERIFY_WITH_TIMEOUT(red(), kWait);
        QCOMPARE(host.latestFrame().pixel(35, 25), qRgba(255, 0, 0, 255));
        QVERIFY(host.framesDelivered() > 0);

        QTRY_VERIFY_WITH_TIMEOUT(messages.size() >= 1, kWait);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("hello"));
        host.postMessage(QStringLiteral("x\"y"));
        QTRY_VERIFY_WITH_TIMEOUT(messages.size() >= 2, kWait);
        QCOMPARE(messages.at(1).at(0).toString(), QStringLiteral("echo:x\"y"));
        QCOMPARE(eval(&host, QStringLiteral("6*7")), QStringLiteral("42"));

        void* up = host.createSharedBuffer(64 + 8 * 16, QStringLiteral("{\"name\":\"up\",\"frames\":16}"), true);
        QVERIFY(up);
        QVERIFY(until(&host, QStringLiteral("!!window.rings.up")));
        eval(&host, QStringLiteral("pageWrite(3)"));
        QTRY_COMPARE_WITH_TIMEOUT(tolv::platform::web::ringCounter(up), 3u, kWait);
        QCOMPARE(reinterpret_cast<const float*>(static_cast<char*>(up) + 64)[4], 2.0f);
        void* down = host.createSharedBuffer(64 + 8 * 16, QStringLiteral("{\"name\":\"down\",\"frames\":16}"), false);
        QVERIFY(down);
        QVERIFY(until(&host, QStringLiteral("!!window.rings.down")));
        QTest::qWait(50); // the first push carries the header only
        reinterpret_cast<float*>(static_cast<char*>(down) + 64)[2] = 1.5f;
        tolv::platform::web::setRingCounter(down, 2);
        QVERIFY(until(&host, QStringLiteral("window.rings.down.h[1]===2&&window.rings.down.f[2]===1.5")));

        host.sendMouse(0, QPoint(30, 20), Qt::NoButton, Qt::NoModifier, 0);
        host.sendMouse(1, QPoint(30, 20), Qt::LeftButton, Qt::NoModifier, 0);
        host.sendMouse(2, QPoint(30, 20), Qt::NoButton, Qt::NoModifier, 0);
        QVERIFY(until(&host, QStringLiteral("window.clicks===1")));

        // The process ends: a new one opens the page again (a new document,
        // as a reload is: it learns of the buffers made from then on).
        const qint64 first = tolv::platform::web::heldPageProcessId();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Held pages: their process ended")));
        ::kill(pid_t(first), SIGKILL);
        // The page is still: the new process draws it once, maybe before the
        // steps below are done, so what it shows is watched from here on.
        {
            QMutexLocker locked(&lock);
            last = QImage();
        }
        loaded.clear();
        QVERIFY(loaded.wait(kWait));
        QVERIFY(loaded.first().at(0).toBool());
        QTRY_VERIFY(tolv::platform::web::heldPageProcessId() > 0);
        QVERIFY(tolv::platform::web::heldPageProcessId() != first);
        QCOMPARE(eval(&host, QStringLiteral("6*7")), QStringLiteral("42"));
        host.releaseSharedBuffer(up);
        up = host.createSharedBuffer(64 + 8 * 16, QStringLiteral("{\"name\":\"up\",\"frames\":16}"), true);
        QVERIFY(up);
        QVERIFY(until(&host, QStringLiteral("!!window.rings.up")));
        eval(&host, QStringLiteral("pageWrite(5)"));
        QTRY_COMPARE_WITH_TIMEOUT(tolv::platform::web::ringCounter(up), 5u, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(red(), kWait);
        host.releaseSharedBuffers();

        // A script run the moment a second held page starts, which may reach
        // the process before the page is open there, is answered all the same.
        WebEngineHost second;
        second.setOptions(held);
        QSignalSpy results(&second, &WebHost::scriptResult);
        second.start(QSize(120, 60), QStringLiteral("http://outside.test:%1/held").arg(outside.server.serverPort()),
                     QString());
        second.runScript(QStringLiteral("6*7"), 77);
        QTRY_VERIFY_WITH_TIMEOUT(!results.isEmpty(), kWait);
        QCOMPARE(results.first().at(0).toInt(), 77);
    }

    void addressesWithoutAScheme()
    {
        // A bare host name is an http address (here a page server on
        // loopback, which the test proxy lets through); an absolute path is
        // a file, and must name a regular one.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QByteArray asked;
        connect(&server, &QTcpServer::newConnection, &server, [&] {
            QTcpSocket* socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [&asked, socket] {
                const QByteArray head = socket->readAll();
                if (asked.isEmpty())
                    asked = head.left(head.indexOf("\r\n"));
                const QByteArray body = "<p>bare</p>";
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: "
                              + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
        const QString file = page(QStringLiteral("typed.html"), QStringLiteral("<p>typed</p>"));
        auto host = started(file);
        QVERIFY(host);
        QSignalSpy loaded(host.get(), &WebHost::loadFinished);
        QSignalSpy failed(host.get(), &WebHost::failed);
        host->navigate(QStringLiteral("localhost:%1/bare.html").arg(server.serverPort()));
        QVERIFY(loaded.wait(kWait));
        QCOMPARE(loaded.first(),
                 (QVariantList{true, QStringLiteral("http://localhost:%1/bare.html").arg(server.serverPort())}));
        QCOMPARE(asked, QByteArray("GET /bare.html HTTP/1.1"));
        // Without a port too (refused by the test proxy, as an http address).
        loaded.clear();
        host->navigate(QStringLiteral("example.invalid/news.html"));
        QVERIFY(loaded.wait(kWait));
        QCOMPARE(loaded.first(), (QVariantList{false, QStringLiteral("http://example.invalid/news.html")}));
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, kWait);
        QCOMPARE(failed.takeFirst().at(0).toString(),
                 QStringLiteral("페이지를 열 수 없습니다: http://example.invalid/news.html"));
        loaded.clear();
        host->navigate(QUrl(file).toLocalFile());
        QVERIFY(loaded.wait(kWait));
        QCOMPARE(loaded.first(), (QVariantList{true, file}));
        const QString missing = dir_.path() + QStringLiteral("/absent.html");
        host->navigate(missing);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().at(0).toString(), QStringLiteral("페이지를 열 수 없습니다: %1").arg(missing));
    }

    void wheelStepsScrollAHundredPixels()
    {
        const QString url = page(QStringLiteral("tall.html"),
                                 QStringLiteral("<body style='margin:0;height:5000px'>"
                                                "<div style='height:40px;background:rgb(255,0,0)'></div></body>"));
        auto host = started(url, QSize(300, 200));
        QVERIFY(host);
        // A wheel step that comes before the engine has drawn the loaded
        // page is lost (one of two sent as the load ends), while a mouse
        // move reaches the page's script before that all the same. The
        // steps come once the page's band is in a picture, as an operator's
        // come once the page shows.
        QTRY_VERIFY_WITH_TIMEOUT(!host->latestFrame().isNull() && host->latestFrame().pixel(150, 20) == qRgba(255, 0, 0, 255),
                                 kWait);
        // Down a step, down half a step, up a step: the page's own position
        // after each.
        const QList<std::pair<int, int>> steps = {{-120, 100}, {-60, 150}, {120, 50}};
        for (const auto& [delta, scrolled] : steps) {
            host->sendMouse(7, QPoint(150, 100), Qt::NoButton, Qt::NoModifier, delta);
            QVERIFY2(until(host.get(), QStringLiteral("window.scrollY===%1").arg(scrolled)),
                     qPrintable(eval(host.get(), QStringLiteral("window.scrollY"))));
        }
    }

    void localAddressesInCandidates_data()
    {
        QTest::addColumn<QStringList>("disabledFeatures");
        QTest::newRow("a browser input's page") << QStringList();
        QTest::newRow("the call page's") << QStringList{QStringLiteral("WebRtcHideLocalIpsWithMdns")};
    }

    void localAddressesInCandidates()
    {
        // The engine's hiding of local addresses behind mDNS names is off
        // for the whole program: every page's host candidate carries the
        // machine's address, whatever the page's options list.
        QFETCH(QStringList, disabledFeatures);
        tolv::platform::WebHostOptions options;
        options.disabledFeatures = disabledFeatures;
        auto host = started(page(QStringLiteral("rtc.html"), QStringLiteral("<p>rtc</p>")), QSize(100, 100), options);
        QVERIFY(host);
        eval(host.get(), QStringLiteral(
            "window.found=[];var pc=new RTCPeerConnection({iceServers:[]});pc.createDataChannel('x');"
            "pc.onicecandidate=function(e){if(e.candidate)window.found.push(e.candidate.address);else window.done=true;};"
            "pc.createOffer().then(function(o){return pc.setLocalDescription(o);});0"));
        QVERIFY(until(host.get(), QStringLiteral("window.done===true")));
        const QJsonArray found =
            QJsonDocument::fromJson(eval(host.get(), QStringLiteral("window.found")).toUtf8()).array();
        bool lan = false;
        for (const QHostAddress& address : QNetworkInterface::allAddresses())
            lan = lan || !(address.isLoopback() || address.isLinkLocal());
        if (found.isEmpty() && !lan)
            QSKIP("this machine has no address besides loopback");
        QVERIFY(!found.isEmpty());
        for (const QJsonValue& address : found) // an address, not a name "<uuid>.local"
            QVERIFY2(!QHostAddress(address.toString()).isNull(), qPrintable(address.toString()));
    }

    void newWindowOpensInPlace()
    {
        const QString second = page(QStringLiteral("second.html"), QStringLiteral("<p>second</p>"));
        const QString first = page(QStringLiteral("opener.html"), QStringLiteral("<p>opener</p>"));
        auto host = started(first);
        QVERIFY(host);
        QSignalSpy loaded(host.get(), &WebHost::loadFinished);
        eval(host.get(), QStringLiteral("window.open('second.html','_blank');0"));
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), kWait);
        QCOMPARE(loaded.first(), (QVariantList{true, second}));
    }

    void clickCounts()
    {
        const QString url = page(
            QStringLiteral("clicks.html"),
            QStringLiteral("<body style='margin:0;width:300px;height:200px'><script>window.clicks=[];"
                           "addEventListener('mousedown',function(e){window.clicks.push(e.detail+'@'+e.clientX+','+e.clientY);});"
                           "</script></body>"));
        auto host = started(url, QSize(300, 200));
        QVERIFY(host);
        const auto click = [&](QPoint at) {
            host->sendMouse(1, at, Qt::LeftButton, Qt::NoModifier, 0);
            host->sendMouse(2, at, Qt::NoButton, Qt::NoModifier, 0);
        };
        click(QPoint(50, 60));
        click(QPoint(50, 60));
        click(QPoint(60, 60));
        QVERIFY(until(host.get(), QStringLiteral("window.clicks.length===3")));
        QCOMPARE(eval(host.get(), QStringLiteral("window.clicks.join(' ')")),
                 QStringLiteral("\"1@50,60 2@50,60 1@60,60\""));
    }

    void keys()
    {
        const QString url = page(
            QStringLiteral("keys.html"),
            QStringLiteral("<body><input id=t autofocus><script>window.keys=[];"
                           "addEventListener('keydown',function(e){window.keys.push(e.key);});</script></body>"));
        auto host = started(url);
        QVERIFY(host);
        eval(host.get(), QStringLiteral("document.getElementById('t').focus();0"));
        host->sendKey(true, 0, QStringLiteral("a"), Qt::NoModifier, false);   // "a" by its text
        host->sendKey(false, 0, QString(), Qt::NoModifier, false);
        host->sendKey(true, 56, QString(), Qt::ShiftModifier, false);         // Shift only
        host->sendKey(true, 11, QStringLiteral("B"), Qt::ShiftModifier, false);
        host->sendKey(false, 11, QString(), Qt::ShiftModifier, false);
        host->sendKey(false, 56, QString(), Qt::NoModifier, false);
        host->sendKey(true, 51, QString(), Qt::NoModifier, false);            // backspace
        host->sendKey(false, 51, QString(), Qt::NoModifier, false);
        host->sendKey(true, 123, QString(), Qt::NoModifier, false);           // left arrow
        host->sendKey(false, 123, QString(), Qt::NoModifier, false);
        QVERIFY(until(host.get(), QStringLiteral("window.keys.length===5")));
        QCOMPARE(eval(host.get(), QStringLiteral("window.keys.join(' ')+'|'+document.getElementById('t').value")),
                 QStringLiteral("\"a Shift B Backspace ArrowLeft|a\""));
    }
};

int main(int argc, char** argv)
{
    tolv::platform::prepareWebHosts();
    QApplication app(argc, argv);
    TestWebHost test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webhost.moc"
