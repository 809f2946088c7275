// The loop-back test guest on a web host of the test's own: the host's
// options, the page's statistics messages, the frames from another thread,
// and what it does before start.
#include "call/startup_call.h"
#include "platform/web/webhost.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <thread>

using tolv::call::CallTestGuest;
using tolv::platform::WebHost;
using tolv::platform::WebHostOptions;

namespace {

// A host that opens no browser. What the guest calls on it is kept in plain fields for the tests
// to read, while page() and fail() raise the host's own signals, so a test can play the web page's
// side without one.
class GuestHost final : public WebHost {
public:
    using WebHost::WebHost;
    WebHostOptions options;
    // False both when the options came after start() and when they never came, so one check rules
    // out both mistakes.
    bool optionsBeforeStart = false;
    bool started = false;
    QSize size;
    QString address;
    QStringList scripts;
    // Grows together with scripts: the id at an index belongs to the script at the same index.
    QList<int> scriptIds;
    double fps = 0;

    void setOptions(const WebHostOptions& o) override
    {
        options = o;
        optionsBeforeStart = !started;
    }
    void start(const QSize& s, const QString& a, const QString&) override
    {
        started = true;
        size = s;
        address = a;
    }
    void navigate(const QString&) override { }
    void goBack() override { }
    void goForward() override { }
    void reload() override { }
    void resize(const QSize&) override { }
    void runScript(const QString& script, int id) override
    {
        scripts << script;
        scriptIds << id;
    }
    void postMessage(const QString&) override { }
    double framesPerSecond() const override { return fps; }
    void page(const QString& text) { emit messageReceived(text); }
    void fail(const QString& text) { emit failed(text); }
};

} // namespace

class CallTestGuestTest : public QObject {
    Q_OBJECT

private slots:
    void beforeStart();
    void noHost();
    void hostOptions_data();
    void hostOptions();
    void pageOpened();
    void messageFilter_data();
    void messageFilter();
    void framesAndFailures();
};

// No start() has been called, so each query has to answer with a neutral value of its own: zero, a
// null picture, an empty object. A script run this early must simply go nowhere.
void CallTestGuestTest::beforeStart()
{
    CallTestGuest guest;
    QCOMPARE(guest.fps(), 0.0);
    guest.runScript(QStringLiteral("1"));
    QVERIFY(guest.lastFrame().isNull());
    QVERIFY(guest.lastStats().isEmpty());
    QCOMPARE(guest.statsJson(), QStringLiteral("{}"));
}

void CallTestGuestTest::noHost()
{
    // A host factory may return null. start() must then report false, and the guest must still
    // answer fps() afterwards instead of reaching through the null host.
    CallTestGuest guest(nullptr, [](QObject*) -> WebHost* { return nullptr; });
    QVERIFY(!guest.start(QStringLiteral("http://127.0.0.1:1/"), QSize(1280, 720), false));
    QCOMPARE(guest.fps(), 0.0);
}

void CallTestGuestTest::hostOptions_data()
{
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("arguments");
    // The rows differ in folder as well as in arguments. WebView2 does not open one user data
    // folder with differing browser arguments while it is in use, so guests with and without TLS
    // could not run side by side on a shared folder.
    QTest::newRow("plain") << false << "WebView2CallTestGuest"
                           << QStringList{"--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream"};
    QTest::newRow("tls") << true << "WebView2CallTestGuestTls"
                         << QStringList{"--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream",
                                        "--ignore-certificate-errors"};
}

void CallTestGuestTest::hostOptions()
{
    QFETCH(bool, tls);
    QFETCH(QString, folder);
    QFETCH(QStringList, arguments);
    QPointer<GuestHost> host;
    CallTestGuest guest(nullptr, [&host](QObject* parent) {
        host = new GuestHost(parent);
        return host.data();
    });
    QVERIFY(guest.start(QStringLiteral("http://127.0.0.1:8098/?p=abc"), QSize(1280, 720), tls));
    // The QPointer turns null when its object is deleted, so this shows both that the factory was
    // called and that the host is still alive after start().
    QVERIFY(host);
    QVERIFY(host->optionsBeforeStart);
    QCOMPARE(host->parent(), &guest);
    const WebHostOptions& options = host->options;
    QCOMPARE(options.dataFolder, folder);
    // A list comparison, so the order of the arguments counts as well as their presence.
    QCOMPARE(options.browserArguments, arguments);
    QVERIFY(options.disabledFeatures.isEmpty());
    QVERIFY(options.mediaDevices);
    QVERIFY(options.muted);
    QVERIFY(options.documentScripts.isEmpty());
    QVERIFY(!options.localPagesAsHttps);
}

void CallTestGuestTest::pageOpened()
{
    QPointer<GuestHost> host;
    {
        // The guest lives in an inner block so that its destruction can be observed through the
        // QPointer, which outlives it.
        CallTestGuest guest(nullptr, [&host](QObject* parent) {
            host = new GuestHost(parent);
            return host.data();
        });
        const QString url = QStringLiteral("http://127.0.0.1:8098/?p=abc&name=Test%20Guest&autojoin=1&autostart=1");
        QVERIFY(guest.start(url, QSize(1280, 720), false));
        QVERIFY(host->started);
        QCOMPARE(host->address, url);
        QCOMPARE(host->size, QSize(1280, 720));
        host->fps = 29.5;
        QCOMPARE(guest.fps(), 29.5);
        guest.runScript(QStringLiteral("window.zevoGuest.leave()"));
        QCOMPARE(host->scripts, QStringList{QStringLiteral("window.zevoGuest.leave()")});
        // The guest hands its scripts on with id 0.
        QCOMPARE(host->scriptIds, QList<int>{0});
    }
    QVERIFY(!host); // deleted with the guest
}

void CallTestGuestTest::messageFilter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("kept");
    QTest::newRow("guest-stats") << R"({"t":"guest-stats","fps":30,"rtt":12})" << true;
    QTest::newRow("other type") << R"({"t":"guest-state","fps":30})" << false;
    // The type is compared exactly: a trailing blank is enough to have the message dropped, with
    // no trimming first.
    QTest::newRow("type with a blank") << R"({"t":"guest-stats ","fps":30})" << false;
    QTest::newRow("no type") << R"({"fps":30})" << false;
    QTest::newRow("not JSON") << "guest-stats" << false;
    QTest::newRow("an array") << R"([{"t":"guest-stats"}])" << false;
    QTest::newRow("empty") << "" << false;
}

void CallTestGuestTest::messageFilter()
{
    QFETCH(QString, text);
    QFETCH(bool, kept);
    GuestHost* host = nullptr;
    CallTestGuest guest(nullptr, [&host](QObject* parent) {
        host = new GuestHost(parent);
        return host;
    });
    QVERIFY(guest.start(QStringLiteral("http://127.0.0.1:8098/"), QSize(1280, 720), false));
    // Puts known statistics in place first, so that a dropped message can be seen to leave them as
    // they were, not merely to leave them empty. The spy is made afterwards and counts the second
    // message alone.
    host->page(QStringLiteral(R"({"t":"guest-stats","first":true})"));
    const QJsonObject first = guest.lastStats();
    QSignalSpy stats(&guest, &CallTestGuest::statsReceived);
    host->page(text);
    if (kept) {
        QCOMPARE(stats.size(), 1);
        const QJsonObject expected = QJsonDocument::fromJson(text.toUtf8()).object();
        QCOMPARE(stats.first().first().toJsonObject(), expected);
        QCOMPARE(guest.lastStats(), expected);
        // QJsonObject keeps its keys sorted, so "t" comes last here although the page sent it
        // first. The literal fits because a single row of the table is kept.
        QCOMPARE(guest.statsJson(), QStringLiteral(R"({"fps":30,"rtt":12,"t":"guest-stats"})"));
    } else {
        QCOMPARE(stats.size(), 0);
        QCOMPARE(guest.lastStats(), first);
    }
}

void CallTestGuestTest::framesAndFailures()
{
    GuestHost* host = nullptr;
    CallTestGuest guest(nullptr, [&host](QObject* parent) {
        host = new GuestHost(parent);
        return host;
    });
    QVERIFY(guest.start(QStringLiteral("http://127.0.0.1:8098/"), QSize(1280, 720), false));
    QVERIFY(host->onFrame);
    QImage picture(64, 36, QImage::Format_RGB32);
    picture.fill(Qt::green);
    // The host delivers its pictures on a thread of its own.
    std::thread painter([host, picture] {
        // The thread uses the raw host pointer, and the host dies with the guest, so it must be
        // joined before this function ends. A failed check between here and join() would return
        // with the thread still joinable, which makes std::thread call std::terminate.
        for (int i = 0; i < 200; ++i)
            host->onFrame(picture);
    });
    // These reads overlap the writes in no fixed order and may give no picture or a whole one, so
    // their results are not compared. The loop is there to have both threads at the stored frame
    // at once.
    for (int i = 0; i < 200; ++i)
        (void)guest.lastFrame();
    // After the join no frame can still be on its way, so the last frame has one possible value
    // and can be compared.
    painter.join();
    QCOMPARE(guest.lastFrame(), picture);

    QSignalSpy failed(&guest, &CallTestGuest::failed);
    host->fail(QStringLiteral("페이지를 열 수 없습니다"));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(), QStringLiteral("페이지를 열 수 없습니다"));
}

// Without a GUI application: QImage can be filled and compared without one.
QTEST_GUILESS_MAIN(CallTestGuestTest)
#include "tst_calltestguest.moc"
