// Browser inputs end to end: AddInput of a local page of 1000x1000 with a
// square in the middle on a transparent background shows, in an input
// snapshot of a 1920x1080 production, the page scaled into the frame with
// transparent bars left and right; the page reads a file beside it but not
// one outside its folder. The source logs its picture rate with the input
// and page size every 5 s, logs page messages at most once a second with a
// count of those left out, follows address changes and back requests, and
// shows a page that cannot load as the input's message. A page a caller on
// the network gave runs in a host held to addresses elsewhere (its requests
// carry the program proxy's mark), until a trusted caller gives the input an
// address of its own, which builds its page anew, unheld.
//
// The production runs as the application wires it (engine with the extras
// area, media cache, CPU compositor, render engine, audio mixer, input source
// manager), with a real web engine offscreen.
#include "audio/audioengine.h"
#include "audio/tests/fakeoutputs.h"
#include "engine/engine.h"
#include "extras/extrasarea.h"
#include "media/inputsourcemanager.h"
#include "platform/net/guardproxy.h"
#include "platform/web/webhost.h"
#include "render/cpucompositor.h"
#include "render/mediacache.h"
#include "render/renderengine.h"
#include "sources/browsersource.h"
#include "sources/sourcekinds.h"

#include "media/tests/loglines.h"

#include <QApplication>
#include <QImage>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// The input kinds of sources/, as the application installs them.
static const bool kSourceKinds = (tolv::media::installSourceKinds(tolv::media::standardSourceKinds()), true);

using namespace tolv;
using tolv::test::FakeOutputs;

namespace {

constexpr int kWait = 30000;
const QSize kOutput(1920, 1080);

const bool kExtrasArea = [] {
    installAreas({[](AreaContext& context) { return std::make_unique<extras::ExtrasArea>(context); }});
    return true;
}();

struct Production {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Engine engine;
    MediaCache cache;
    CpuCompositor compositor;
    RenderEngine render;
    media::AudioEngine audio{std::make_shared<FakeOutputs>(), {}};
    media::InputSourceManager sources;

    static Settings settings()
    {
        Settings s;
        s.display.outputSize = kOutput;
        return s;
    }

    Production()
        : engine(clock, settings())
        , cache(engine, kOutput)
        , compositor(cache, kOutput)
        , render(engine, cache, compositor, 25.0)
        , sources(engine, cache, audio, &render, settings())
    {
        render.setSceneBuilders([this] { return engine.programScene(); }, [this] { return engine.previewScene(); });
    }

    QUuid add(const QString& value)
    {
        const FunctionResult r = engine.dispatch(QStringLiteral("AddInput"), QString(), value);
        if (!r.ok)
            qWarning("AddInput %s: %s", qPrintable(value), qPrintable(r.message));
        return r.ok ? engine.lastAddedKey() : QUuid();
    }
    // The input's picture in the cache once the cache has taken it in.
    QImage picture(const QUuid& key)
    {
        cache.pollLiveFrames();
        return cache.frame(key);
    }
};

// A 1000x1000 page with a 200x200 square in its middle on transparency:
// blue while it reads its files, then green when the file beside it was
// read and the one outside its folder was refused, red otherwise.
const char* const kSquarePage =
    "<!doctype html><html><head><style>html,body{margin:0;background:transparent}"
    "#sq{position:absolute;left:400px;top:400px;width:200px;height:200px;background:rgb(0,0,255)}"
    "</style></head><body><div id=sq></div><script>"
    "function get(p,done){var r=new XMLHttpRequest();r.onload=function(){done(r.responseText)};"
    "r.onerror=function(){done(null)};r.open('GET',p);r.send();}"
    "get('beside.txt',function(a){get('../outside.txt',function(b){"
    "document.getElementById('sq').style.background=(a==='beside'&&b===null)?'rgb(0,255,0)':'rgb(255,0,0)';"
    "});});"
    "</script></body></html>";

} // namespace

class BrowserInputsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(QDir().mkpath(dir_.filePath(QStringLiteral("site"))));
        write(QStringLiteral("site/page.html"), kSquarePage);
        write(QStringLiteral("site/beside.txt"), "beside");
        write(QStringLiteral("outside.txt"), "outside");
        test::keepLines();
    }

    void cleanupTestCase() { test::restoreLog(); }

    void aLocalPageFillsTheInputSnapshot()
    {
        Production p;
        const QString page = QUrl::fromLocalFile(dir_.filePath(QStringLiteral("site/page.html"))).toString();
        const QUuid key = p.add(QStringLiteral("Browser|%1|1000x1000").arg(page));
        QVERIFY(!key.isNull());
        auto* source = qobject_cast<media::BrowserSource*>(p.sources.source(key));
        QVERIFY(source);
        QCOMPARE(media::browserPage(key), source->host());

        const auto green = [](QRgb c) { return qAlpha(c) == 255 && qGreen(c) > 200 && qRed(c) < 50 && qBlue(c) < 50; };
        QTRY_VERIFY_WITH_TIMEOUT(green(p.picture(key).pixel(960, 540)), kWait);

        const QString shot = dir_.filePath(QStringLiteral("shot.png"));
        QVERIFY(p.engine.dispatch(QStringLiteral("SnapshotInput"), QStringLiteral("1"), shot).ok);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(shot).size() > 0 && !QImage(shot).isNull(), kWait);
        const QImage image = QImage(shot).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), kOutput);
        // The 1000x1000 page fills the height: 1080x1080 from x 420.
        QVERIFY(green(image.pixel(960, 540)));
        QVERIFY(green(image.pixel(960 - 100, 540 - 100)));
        QCOMPARE(qAlpha(image.pixel(960 - 120, 540)), 0); // the page's transparency
        QCOMPARE(qAlpha(image.pixel(430, 20)), 0);
        QCOMPARE(qAlpha(image.pixel(200, 540)), 0); // the bars
        QCOMPARE(qAlpha(image.pixel(1700, 540)), 0);

        // The 5-s line names the input and the page size.
        const QString line = QStringLiteral("Web Browser input %1: 1000x1000, ").arg(key.toString(QUuid::WithoutBraces));
        QTRY_VERIFY_WITH_TIMEOUT(!test::linesWith(line).isEmpty(), 15000);
        QVERIFY(test::linesWith(line).first().endsWith(QLatin1String(" frames/s delivered")));

        QVERIFY(p.engine.dispatch(QStringLiteral("RemoveInput"), QStringLiteral("1")).ok);
        QVERIFY(!p.sources.source(key));
        QVERIFY(!media::browserPage(key));
    }

    void pageMessagesAreLoggedOnceASecond()
    {
        Production p;
        const QString page = write(QStringLiteral("talk.html"),
                                   "<script>for(var i=0;i<5;++i)window.__zevoWebView.postMessage('burst '+i);"
                                   "function later(){window.__zevoWebView.postMessage('later');}</script>");
        const QUuid key = p.add(QStringLiteral("Browser|%1|320x180").arg(page));
        QVERIFY(!key.isNull());
        const QString prefix = QStringLiteral("Web Browser input %1: page message ").arg(key.toString(QUuid::WithoutBraces));
        QTRY_VERIFY_WITH_TIMEOUT(!test::linesWith(prefix).isEmpty(), kWait);
        QTest::qWait(300);
        QCOMPARE(test::linesWith(prefix), QStringList{prefix + QStringLiteral("burst 0")});
        QTest::qWait(800);
        auto* host = media::browserPage(key);
        QVERIFY(host);
        host->runScript(QStringLiteral("later()"), 1);
        QTRY_COMPARE_WITH_TIMEOUT(test::linesWith(prefix).size(), 2, kWait);
        QCOMPARE(test::linesWith(prefix).last(), prefix + QStringLiteral("later (4 more not logged)"));
    }

    void aCallerOnTheNetworksPageIsHeld()
    {
        Production p;
        FunctionCall add;
        add.function = QStringLiteral("AddInput");
        add.value = QStringLiteral("Browser|data:text/html,<p>network</p>|320x180");
        add.untrustedPeer = true;
        QVERIFY(p.engine.dispatch(add).ok);
        const QUuid key = p.engine.lastAddedKey();
        const auto userAgent = [&] {
            platform::WebHost* host = media::browserPage(key);
            if (!host)
                return QString();
            QSignalSpy results(host, &platform::WebHost::scriptResult);
            host->runScript(QStringLiteral("navigator.userAgent"), 7);
            return !results.isEmpty() || results.wait(kWait) ? results.first().at(1).toString() : QString();
        };
        const QString mark = QString::fromLatin1(platform::net::GuardProxy::heldMark());
        QTRY_VERIFY_WITH_TIMEOUT(userAgent().contains(mark), kWait);

        const QString own = write(QStringLiteral("own.html"), "<p>own</p>");
        QVERIFY(p.engine.dispatch(QStringLiteral("BrowserNavigate"), QStringLiteral("1"), own).ok);
        p.sources.apply();
        QTRY_VERIFY_WITH_TIMEOUT(userAgent().contains(QLatin1String("Mozilla/")) && !userAgent().contains(mark), kWait);
    }

    void addressesAndRequestsReachThePage()
    {
        Production p;
        const QString first = write(QStringLiteral("first.html"), "<p>first</p>");
        const QString second = write(QStringLiteral("second.html"), "<p>second</p>");
        const QUuid key = p.add(QStringLiteral("Browser|%1|320x180").arg(first));
        QVERIFY(!key.isNull());
        WebHostSpy loads(media::browserPage(key));
        QTRY_COMPARE_WITH_TIMEOUT(loads.addresses(), QStringList{first}, kWait);

        // The first apply changes nothing: the address and counts were taken
        // when the source was made.
        p.sources.apply();
        QTest::qWait(200);
        QCOMPARE(loads.addresses(), QStringList{first});

        InputItem* item = p.engine.mutableInput(key);
        item->sourceParams.url = second;
        p.sources.apply();
        QTRY_COMPARE_WITH_TIMEOUT(loads.addresses(), (QStringList{first, second}), kWait);

        // Three back requests in one change go back once.
        item->backRequests += 3;
        p.sources.apply();
        QTRY_COMPARE_WITH_TIMEOUT(loads.addresses(), (QStringList{first, second, first}), kWait);
        QTest::qWait(300);
        QCOMPARE(loads.addresses().size(), 3);

        // A page that cannot be opened becomes the input's message; a good
        // load clears it.
        item->sourceParams.url = QUrl::fromLocalFile(dir_.filePath(QStringLiteral("none.html"))).toString();
        p.sources.apply();
        QTRY_VERIFY_WITH_TIMEOUT(p.engine.input(key)->mediaError.startsWith(QStringLiteral("페이지를 열 수 없습니다: ")), kWait);
        p.engine.mutableInput(key)->reloadRequests++;
        p.engine.mutableInput(key)->sourceParams.url = second;
        p.sources.apply();
        QTRY_VERIFY_WITH_TIMEOUT(p.engine.input(key)->mediaError.isEmpty(), kWait);
    }

private:
    // The addresses of the good loads of a host, in order.
    class WebHostSpy {
    public:
        explicit WebHostSpy(platform::WebHost* host) : spy_(host, &platform::WebHost::loadFinished) {}
        QStringList addresses() const
        {
            QStringList out;
            for (const auto& args : spy_)
                if (args.at(0).toBool())
                    out.append(args.at(1).toString());
            return out;
        }

    private:
        QSignalSpy spy_;
    };

    QString write(const QString& name, const char* text)
    {
        QFile file(dir_.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
        return QUrl::fromLocalFile(file.fileName()).toString();
    }

    QTemporaryDir dir_;
};

int main(int argc, char** argv)
{
    platform::prepareWebHosts();
    QApplication app(argc, argv);
    BrowserInputsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_browserinputs.moc"
