// The live pen web pages over the real HTTP API server on loopback on a free
// port: the list and drawing pages, the frame route and its JPEG store, and
// the WebSocket protocol with real sockets. The production is the live pen
// tests' one (camera 1, colour 2, live pen "Board" 3) on a manual clock.
#include "api/gate/apiaccess.h"
#include "api/apiserver.h"
#include "api/tests/httpclient.h"
#include "api/tests/rawclient.h"
#include "livepen/web/livepenweb.h"
#include "livepen/tests/studio.h"

#include <QBuffer>
#include <QDateTime>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include "api/gate/websocketlink.h"

#include <QWebSocket>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

using namespace tolv;
using namespace tolv::test;

namespace {

QByteArray id(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces).toLatin1();
}

struct Served : livepen::test::Studio {
    ApiServer server{engine};
    control::LivePenWeb web{server};

    explicit Served(const Settings& settings = Settings()) : Studio(settings)
    {
        QString error;
        if (!server.start(QStringLiteral("127.0.0.1"), 0, &error))
            qFatal("server: %s", qPrintable(error));
    }

    Reply get(const QByteArray& target, const Headers& headers = {}) { return httpRequest(server.port(), target, headers); }
    QUrl socketUrl(const QByteArray& query) const
    {
        return QUrl(QStringLiteral("ws://127.0.0.1:%1/livepen/ws?").arg(server.port()) + QString::fromLatin1(query));
    }
    void removeInput(const QUuid& key)
    {
        state().inputs.removeIf([&](const InputItem& item) { return item.key == key; });
        emit engine.inputsChanged();
    }
    livepen::Document& doc() { return *runtime().document(board); }
};

// One browser's socket and every message it got.
struct Page {
    QWebSocket socket;
    QList<QJsonObject> messages;
    QStringList texts;
    bool closed = false;

    Page()
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            texts.append(text);
            messages.append(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        QObject::connect(&socket, &QWebSocket::disconnected, [this] { closed = true; });
    }
    bool open(const QUrl& url)
    {
        socket.open(url);
        return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState || closed; }, 5000)
               && !closed;
    }
    void send(const QJsonObject& message)
    {
        socket.sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    }
    // Waits until a message of type t has come after the first `after`.
    QJsonObject waitFor(const QString& t, qsizetype after = 0)
    {
        QJsonObject found;
        const bool arrived = QTest::qWaitFor(
            [&] {
                for (qsizetype i = after; i < messages.size(); ++i) {
                    if (messages[i].value(QLatin1String("t")).toString() == t) {
                        found = messages[i];
                        return true;
                    }
                }
                return false;
            },
            5000);
        return arrived ? found : QJsonObject();
    }
    QList<QJsonObject> ofType(const QString& t) const
    {
        QList<QJsonObject> out;
        for (const QJsonObject& m : messages) {
            if (m.value(QLatin1String("t")).toString() == t)
                out.append(m);
        }
        return out;
    }
};

QJsonArray points(std::initializer_list<double> values)
{
    QJsonArray array;
    for (double v : values)
        array.append(v);
    return array;
}

// Runs a 40 ms tick and lets the sockets deliver.
void tick(control::LivePenWeb& web)
{
    web.push();
    QTest::qWait(30);
}

void verifyHeaders(const Reply& reply)
{
    QCOMPARE(reply.header("cache-control"), QByteArray("no-store"));
    QCOMPARE(reply.header("x-content-type-options"), QByteArray("nosniff"));
}

} // namespace

class LivePenWebTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { tolv::livepen::test::installStudioAreas(); }

private slots:
    void listAndDrawingPages();
    void drawingPageTitleAndAspect_data();
    void drawingPageTitleAndAspect();
    void scriptAndStyle();
    void frameRoute();
    void frameStoreExpiresAndEncodes();
    void latestJpegFromManyThreads();
    void socketsRefused();
    void socketsPerAddress_data();
    void socketsPerAddress();
    void drawingTabletsKeepTheirPlaces_data();
    void drawingTabletsKeepTheirPlaces();
    void aDeviceHoldingMostGivesWay_data();
    void aDeviceHoldingMostGivesWay();
    void refusedCallerNeverAccepted();
    void helloStateAndFullDraw();
    void strokeFromAPage();
    void incrementalUpdates();
    void aLargeDrawingGoesOverSeveralTicks();
    void pagesTakeTurnsPastTheBytesOfATick();
    void moveLimits();
    void pointBounds();
    void strokeRefusedAtItsStartIsNamed();
    void pointBoundsInAll();
    void onePaceWithLivePenDraw();
    void messagesArePacedBeforeTheyAreRead();
    void functionCallsArePaced();
    void strokeLength();
    void unreadPageGetsNoMore();
    void functions();
    void removalAndClosing();
    void fadingAndLaser();
};

void LivePenWebTest::listAndDrawingPages()
{
    Served s;
    // One live pen input: its drawing page.
    Reply one = s.get("/livepen");
    QCOMPARE(one.status, 200);
    QCOMPARE(one.header("content-type"), QByteArray("text/html; charset=utf-8"));
    verifyHeaders(one);
    QVERIFY(one.body.contains("data-key=\"" + id(s.board) + "\""));
    QVERIFY(one.body.contains("<script src=\"/livepen/app.js\"></script>"));
    QVERIFY(!one.body.contains("{{"));
    // A key naming nothing shows the list even with only one live pen input.
    const Reply nothing = s.get("/livepen/?key=" + id(QUuid::createUuid()));
    QVERIFY(nothing.body.contains("class=\"pick\""));
    QVERIFY(!nothing.body.contains("data-key"));
    // The camera is no live pen input: the list.
    QVERIFY(s.get("/telestrator?key=" + id(s.camera)).body.contains("class=\"pick\""));
    // "input" resolves like the API's inputs.
    QVERIFY(s.get("/telestrator/?input=3").body.contains("data-key=\"" + id(s.board) + "\""));
    QVERIFY(s.get("/telestrator/?input=Board").body.contains("data-key=\"" + id(s.board) + "\""));

    // Two: the list with both in input order.
    const QUuid wall = s.add(QStringLiteral("Wall <2>"), InputType::LivePen);
    const Reply two = s.get("/livepen/");
    QVERIFY(!two.body.contains("data-key"));
    const QByteArray first = "<a class=\"pick\" href=\"/livepen/?key=" + id(s.board) + "\"><b>3</b> Board</a>";
    const QByteArray second = "<a class=\"pick\" href=\"/livepen/?key=" + id(wall) + "\"><b>4</b> Wall &lt;2&gt;</a>";
    QVERIFY2(two.body.contains(first), two.body.constData());
    QVERIFY(two.body.contains(second));
    QVERIFY(two.body.indexOf(first) < two.body.indexOf(second));
    QVERIFY(!two.body.contains("class=\"empty\""));
    QVERIFY(s.get("/livepen/?key=" + id(wall)).body.contains("data-key=\"" + id(wall) + "\""));

    // None: the empty text naming the kind.
    s.removeInput(s.board);
    s.removeInput(wall);
    const Reply none = s.get("/livepen");
    QCOMPARE(none.status, 200);
    verifyHeaders(none);
    const QByteArray name = livepen::displayName().toHtmlEscaped().toUtf8();
    QVERIFY(none.body.contains("<p class=\"empty\">"));
    QVERIFY(none.body.contains(name + " 입력이 없습니다. ZEVO에서 입력 추가 &gt; " + name + "을(를) 먼저 추가하세요."));
    QVERIFY(!none.body.contains("class=\"pick\""));
}

void LivePenWebTest::drawingPageTitleAndAspect_data()
{
    QTest::addColumn<QSize>("output");
    QTest::addColumn<QByteArray>("aspect");
    QTest::newRow("1280x720") << QSize(1280, 720) << QByteArray("1.77778");
    QTest::newRow("height 0") << QSize(1280, 0) << QByteArray("1.77778");
    QTest::newRow("4:3") << QSize(1440, 1080) << QByteArray("1.33333");
}

void LivePenWebTest::drawingPageTitleAndAspect()
{
    QFETCH(QSize, output);
    QFETCH(QByteArray, aspect);
    Settings settings;
    settings.display.outputSize = output;
    livepen::test::Studio s(settings);
    s.state().inputs.move(2, 1); // the board becomes input 2
    s.item(s.board).title = QStringLiteral("Board <1>");
    const QByteArray page = control::LivePenWeb::drawingPage(s.engine, s.board);
    QVERIFY(page.contains("<span id=\"title\">2 Board &lt;1&gt;</span>"));
    QVERIFY(page.contains("data-aspect=\"" + aspect + "\""));
    QVERIFY(!page.contains("{{"));
    // A key naming no input: no title.
    QVERIFY(control::LivePenWeb::drawingPage(s.engine, QUuid::createUuid()).contains("<span id=\"title\"></span>"));
}

void LivePenWebTest::scriptAndStyle()
{
    Served s;
    const Reply script = s.get("/livepen/app.js");
    QCOMPARE(script.status, 200);
    QCOMPARE(script.header("content-type"), QByteArray("text/javascript; charset=utf-8"));
    verifyHeaders(script);
    QVERIFY(script.body.contains("window.__livePen"));
    const Reply style = s.get("/livepen/style.css?x=1");
    QCOMPARE(style.header("content-type"), QByteArray("text/css; charset=utf-8"));
    verifyHeaders(style);
    QVERIFY(style.body.contains("#7132f5"));
    // Paths match exactly.
    QCOMPARE(s.get("/livepen/app.jsx").status, 404);
}

void LivePenWebTest::frameRoute()
{
    Served s;
    const auto width = [&] {
        const QMutexLocker lock(&s.web.store->mutex);
        return s.web.store->frames.value(s.board).width;
    };
    // No live pen input meant: 404, no entry.
    const Reply missing = s.get("/livepen/frame.jpg?key=" + id(s.camera));
    QCOMPARE(missing.status, 404);
    QCOMPARE(missing.body, QByteArray("Not found"));
    verifyHeaders(missing);
    QVERIFY(s.web.store->frames.isEmpty());

    // The first request answers 204 and marks the input wanted at 960.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const Reply first = s.get("/livepen/frame.jpg?key=" + id(s.board) + "&n=1");
    QCOMPARE(first.status, 204);
    QVERIFY(first.body.isEmpty());
    verifyHeaders(first);
    QCOMPARE(width(), 960);
    QVERIFY(s.web.store->frames.value(s.board).lastRequest >= before);

    struct Case {
        QByteArray w;
        int width;
    };
    for (const Case& c : {Case{"5000", 1920}, Case{"100", 320}, Case{"abc", 320}, Case{"640", 640}, Case{"", 640}}) {
        QCOMPARE(s.get("/livepen/frame.jpg?input=3&w=" + c.w).status, 204);
        QCOMPARE(width(), c.width);
    }

    // Nothing made while no provider is set.
    s.web.makeJpegs();
    QThreadPool::globalInstance()->waitForDone();
    QCOMPARE(s.get("/livepen/frame.jpg?key=" + id(s.board)).status, 204);

    // With a picture: one tick encodes, the next request answers the JPEG.
    QImage picture(1600, 900, QImage::Format_ARGB32);
    picture.fill(QColor(20, 200, 90));
    int asked = 0;
    s.web.backgroundProvider = [&](const QUuid& key) {
        ++asked;
        return key == s.board ? picture : QImage();
    };
    QCOMPARE(s.get("/livepen/frame.jpg?key=" + id(s.board) + "&w=800").status, 204);
    s.web.makeJpegs();
    QThreadPool::globalInstance()->waitForDone();
    const Reply jpeg = s.get("/livepen/frame.jpg?key=" + id(s.board));
    QCOMPARE(jpeg.status, 200);
    QCOMPARE(jpeg.header("content-type"), QByteArray("image/jpeg"));
    verifyHeaders(jpeg);
    QBuffer buffer;
    buffer.setData(jpeg.body);
    QImageReader reader(&buffer, "jpeg");
    QCOMPARE(reader.size(), QSize(800, 450));
    QCOMPARE(s.web.latestJpeg(s.board), jpeg.body);

    // An unchanged picture is not encoded again; a new width alone changes nothing.
    QCOMPARE(s.get("/livepen/frame.jpg?key=" + id(s.board) + "&w=1280").status, 200);
    s.web.makeJpegs();
    QThreadPool::globalInstance()->waitForDone();
    QCOMPARE(s.web.latestJpeg(s.board), jpeg.body);
    // The picture going away clears the JPEG.
    picture = QImage();
    s.web.makeJpegs();
    QCOMPARE(s.get("/livepen/frame.jpg?key=" + id(s.board)).status, 204);
    QVERIFY(asked >= 3);
}

void LivePenWebTest::frameStoreExpiresAndEncodes()
{
    Served s;
    QImage picture(640, 1, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    s.web.backgroundProvider = [&](const QUuid&) { return picture; };
    QCOMPARE(s.get("/livepen/frame.jpg?key=" + id(s.board)).status, 204);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    {
        // Asked 10 s ago: kept, not encoded.
        const QMutexLocker lock(&s.web.store->mutex);
        s.web.store->frames[s.board].lastRequest = now - 10000;
    }
    s.web.makeJpegs();
    QThreadPool::globalInstance()->waitForDone();
    QVERIFY(s.web.store->frames.contains(s.board));
    QVERIFY(s.web.latestJpeg(s.board).isEmpty());
    {
        const QMutexLocker lock(&s.web.store->mutex);
        s.web.store->frames[s.board].lastRequest = now - 31000;
    }
    s.web.makeJpegs();
    QVERIFY(!s.web.store->frames.contains(s.board));
    QCOMPARE(s.get("/livepen/frame.jpg?key=" + id(s.board)).status, 204);

    // A picture one pixel high stays at least one pixel high; transparency is black.
    QImage image;
    QVERIFY(image.loadFromData(control::LivePenWeb::encodeJpeg(picture, 960), "JPEG"));
    QCOMPARE(image.size(), QSize(960, 2)); // 960 x 1 / 640 = 1.5, rounded away from zero
    QVERIFY(qGray(image.pixel(10, 0)) < 8);
    QVERIFY(image.loadFromData(control::LivePenWeb::encodeJpeg(QImage(4000, 1, QImage::Format_RGB32), 320), "JPEG"));
    QCOMPARE(image.height(), 1);

    // The store outlives the page while another holder (a task) keeps it.
    std::weak_ptr<control::LivePenWeb::Store> held;
    std::shared_ptr<control::LivePenWeb::Store> task;
    {
        ApiServer other(s.engine);
        control::LivePenWeb page(other);
        held = page.store;
        task = page.store;
    }
    QVERIFY(!held.expired());
    task.reset();
    QVERIFY(held.expired());
}

void LivePenWebTest::latestJpegFromManyThreads()
{
    tolv::test::Rig rig;
    ApiServer server(rig.engine);
    control::LivePenWeb page(server);
    const QUuid board = QUuid::createUuid();
    QVERIFY(page.latestJpeg(board).isEmpty());
    QVERIFY(page.store->frames.isEmpty()); // reading makes no entry
    // Two whole pictures that the writer swaps; a reader must see one or the other.
    const QByteArray first(4000, 'a');
    const QByteArray second(6000, 'b');
    {
        const QMutexLocker lock(&page.store->mutex);
        page.store->frames[board].jpeg = first;
    }
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::atomic<int> reads{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                const QByteArray seen = page.latestJpeg(board);
                if (seen != first && seen != second && !seen.isEmpty())
                    torn.fetch_add(1);
                reads.fetch_add(1);
            }
        });
    }
    for (int i = 0; i < 2000; ++i) {
        const QMutexLocker lock(&page.store->mutex);
        control::LivePenWeb::Store::Frame& frame = page.store->frames[board];
        frame.jpeg = i % 3 == 2 ? QByteArray() : i % 3 ? second : first;
    }
    while (reads.load() < 1000)
        std::this_thread::yield();
    stop.store(true);
    for (std::thread& reader : readers)
        reader.join();
    QCOMPARE(torn.load(), 0);
}

void LivePenWebTest::socketsRefused()
{
    Served s;
    {
        Page page;
        page.socket.open(s.socketUrl("key=" + id(s.camera)));
        QTRY_VERIFY_WITH_TIMEOUT(page.closed, 5000);
        QCOMPARE(page.socket.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
        QCOMPARE(page.socket.closeReason(), QStringLiteral("unknown input"));
        QVERIFY(page.messages.isEmpty());
    }
    // Sixteen tablets of the network whose drawing stays: a seventeenth is
    // refused, a page of this computer is not.
    int next = 0;
    s.web.setPeerOf([&next](const WebSocketLink& socket) {
        return next == 0 ? socket.peerAddress() : QHostAddress((10u << 24) | quint32(next + 1));
    });
    std::vector<std::unique_ptr<Page>> pages;
    for (int i = 1; i <= control::LivePenWeb::kMaxClients; ++i) {
        next = i;
        pages.push_back(std::make_unique<Page>());
        Page& page = *pages.back();
        QVERIFY(page.open(s.socketUrl("input=3")));
        QVERIFY(!page.waitFor(QStringLiteral("hello")).isEmpty());
        const QString sid = QStringLiteral("s%1").arg(i);
        page.send({{"t", "down"}, {"sid", sid}, {"x", 0.05 * i}, {"y", 0.2}});
        page.send({{"t", "up"}, {"sid", sid}});
        QTRY_COMPARE(s.doc().strokes.size(), qsizetype(i));
    }
    QTRY_COMPARE(int(s.web.clients().size()), 16);
    next = 17;
    {
        Page busy;
        busy.socket.open(s.socketUrl("input=3"));
        QTRY_VERIFY_WITH_TIMEOUT(busy.closed, 5000);
        QCOMPARE(busy.socket.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
        QCOMPARE(busy.socket.closeReason(), QStringLiteral("busy"));
    }
    next = 0;
    for (int i = 0; i < 2; ++i) {
        pages.push_back(std::make_unique<Page>());
        QVERIFY(pages.back()->open(s.socketUrl("key=" + id(s.board))));
        QVERIFY(!pages.back()->waitFor(QStringLiteral("hello")).isEmpty());
    }
    QCOMPARE(int(s.web.clients().size()), 18);
    // One of the network leaves: a new one is taken again.
    pages.front()->socket.close();
    QTRY_COMPARE(int(s.web.clients().size()), 17);
    next = 17;
    Page again;
    QVERIFY(again.open(s.socketUrl("key=" + id(s.board))));
    QVERIFY(!again.waitFor(QStringLiteral("hello")).isEmpty());
    QCOMPARE(int(s.web.clients().size()), 18);
}

// Pages arrive one after another, each from an address: a letter stands for
// a device on the network (a = 10.0.0.2, b = 10.0.0.3 ...; x, y and z
// three addresses of one IPv6 /64), L for this computer. What became of each by the end: o open, b refused "busy", c
// closed later to make room for another (without "bye", so that a page of
// its own reconnects). None of the pages draws anything, so each is idle
// since it came; the open ones stay open however long they idle.
void LivePenWebTest::socketsPerAddress_data()
{
    QTest::addColumn<QString>("arrivals");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("four an address") << "aaaaa"
                                     << "oooob";
    QTest::newRow("loopback has no share of its own") << "LLLLLL"
                                                      << "oooooo";
    QTest::newRow("sixteen idle of one address lock nobody out")
        << QString(16, u'a') + "bL" << "oooo" + QString(12, u'b') + "oo";
    QTest::newRow("a newcomer takes the oldest place of the address holding most")
        << "aaaabbbbccccddde" + QString("f") << "oooooooocooooooo" + QString("o");
    QTest::newRow("of two holding as many, the one that came last gives")
        << "aaaabbbbccccdddde"
        << "oooooooooooocoooo";
    // With no address holding two more, the socket idle longest goes.
    QTest::newRow("a newcomer holding as many as the most takes the place idle longest")
        << QString("abcdefghijklmnop") + "a" << "c" + QString(15, u'o') + "o";
    QTest::newRow("a new address among sixteen single idle ones")
        << QString("abcdefghijklmnop") + "q" << "c" + QString(15, u'o') + "o";
    // The page closed for a newcomer comes back in the place idle longest,
    // not in its own.
    QTest::newRow("the page closed for a newcomer takes the place idle longest")
        << "aaaabbbbccccdddd" + QString("ed") << "c" + QString(11, u'o') + "cooo" + QString("oo");
    QTest::newRow("the addresses of one IPv6 /64 share its four")
        << "xyzxya" << "oooobo";
    // This computer's pages keep places of their own, and take none of
    // the network's.
    QTest::newRow("loopback beside a full network") << "aaaabbbbccccddddLL" << QString(18, u'o');
    QTest::newRow("the network's sixteen beside loopback")
        << QString(17, u'L') + "aaaabbbbccccdddd" << QString(33, u'o');
    QTest::newRow("the network full beside loopback")
        << QString(17, u'L') + "aaaabbbbccccdddde" << QString(29, u'o') + "cooo" + QString("o");
}

void LivePenWebTest::socketsPerAddress()
{
    QFETCH(QString, arrivals);
    QFETCH(QString, outcome);
    QCOMPARE(outcome.size(), arrivals.size());
    Served s;
    QChar next;
    s.web.setPeerOf([&next](const WebSocketLink& socket) {
        if (next == u'L')
            return socket.peerAddress();
        if (next >= u'x')
            return QHostAddress(QStringLiteral("2001:db8::%1").arg(next.unicode() - 'x' + 1));
        return QHostAddress((10u << 24) | quint32(next.unicode() - 'a' + 2));
    });
    std::vector<std::unique_ptr<Page>> pages;
    for (const QChar arrival : arrivals) {
        next = arrival;
        pages.push_back(std::make_unique<Page>());
        Page& page = *pages.back();
        page.socket.open(s.socketUrl("input=3"));
        QTRY_VERIFY_WITH_TIMEOUT(page.closed || !page.ofType(QStringLiteral("hello")).isEmpty(), 5000);
    }
    // Idle for ten minutes of the engine's clock, with the ticks meanwhile.
    for (int i = 1; i <= 10; ++i) {
        s.clock->set(i * 60000);
        tick(s.web);
    }
    for (qsizetype i = 0; i < arrivals.size(); ++i) {
        const Page& page = *pages[std::size_t(i)];
        const QString which = QStringLiteral("page %1 (%2)").arg(i + 1).arg(arrivals.at(i));
        switch (outcome.at(i).unicode()) {
        case 'o':
            QVERIFY2(!page.closed, qPrintable(which));
            break;
        case 'b':
            QTRY_VERIFY2_WITH_TIMEOUT(page.closed, qPrintable(which), 5000);
            QCOMPARE(page.socket.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
            QCOMPARE(page.socket.closeReason(), QStringLiteral("busy"));
            QVERIFY2(page.ofType(QStringLiteral("hello")).isEmpty(), qPrintable(which));
            break;
        default:
            QTRY_VERIFY2_WITH_TIMEOUT(page.closed, qPrintable(which), 5000);
            QVERIFY2(!page.ofType(QStringLiteral("hello")).isEmpty(), qPrintable(which));
            QVERIFY2(page.ofType(QStringLiteral("bye")).isEmpty(), qPrintable(which));
            QCOMPARE(page.socket.closeCode(), QWebSocketProtocol::CloseCodeNormal);
            break;
        }
    }
    QCOMPARE(int(s.web.clients().size()), int(outcome.count(u'o')));
}

// Sixteen pages of sixteen addresses on the engine's clock, each doing
// what its letter says, then a page from a seventeenth: "-" nothing since
// it came (at 0 s), "d" drew a stroke 10 s before (down, move, up), "D" 40 s
// before, "f" drew a line through a function call 5 s before, "F" 40 s
// before, "p" only pinged 5 s before, "S" began a stroke 40 s before and
// never ended it; 5 s before, "n" called a function that does not exist,
// "l" went back to live while live (nothing to do), "w" set the pen's
// width, "e" dragged the eraser where no stroke lies, "x" erased the strokes
// the pages before it drew, "u" drew a stroke and undid it (LivePenUndo),
// "r" drew one and erased it itself, "c" drew one and cleared the drawing
// (LivePenClear: the strokes of the pages before it gone too). The page
// that makes room (its number from 1), 0 for the newcomer refused.
void LivePenWebTest::drawingTabletsKeepTheirPlaces_data()
{
    QTest::addColumn<QString>("pages");
    QTest::addColumn<int>("gives");
    QTest::newRow("sixteen idle: the first that came") << QString(16, u'-') << 1;
    QTest::newRow("the first drew: the second") << "d" + QString(15, u'-') << 2;
    QTest::newRow("all drew but the fifth") << "dddd-" + QString(11, u'd') << 5;
    QTest::newRow("all drew, the sixth long ago") << "dddddD" + QString(10, u'd') << 6;
    QTest::newRow("all drew: nobody goes") << QString(16, u'd') << 0;
    QTest::newRow("a function call that drew keeps the place") << "ddddddf" + QString(9, u'd') << 0;
    QTest::newRow("a function call long ago does not") << "dddddddF" + QString(8, u'd') << 8;
    QTest::newRow("pinging is not drawing") << "ddp" + QString(13, u'd') << 3;
    // Pretending to draw: calls that change nothing of the drawing.
    QTest::newRow("a call that fails is not drawing") << "ddddddddn" + QString(7, u'd') << 9;
    QTest::newRow("a call with nothing to do is not drawing") << "dddl" + QString(12, u'd') << 4;
    QTest::newRow("setting the pen is not drawing") << "dw" + QString(14, u'd') << 2;
    QTest::newRow("an eraser that touches nothing is not drawing") << QString(15, u'd') + "e" << 16;
    QTest::newRow("sixteen failing calls make room") << QString(16, u'n') << 1;
    // A place is kept by drawing that stays.
    QTest::newRow("an eraser that erases others' strokes keeps the place; theirs do not")
        << "ddx" + QString(13, u'd') << 1;
    QTest::newRow("a stroke undone at once keeps no place") << "dddu" + QString(12, u'd') << 4;
    QTest::newRow("a stroke its own page erases keeps no place") << QString(9, u'd') + "r" + QString(6, u'd') << 10;
    QTest::newRow("sixteen that draw and undo make room") << QString(16, u'u') << 1;
    QTest::newRow("a clear keeps no place, nor the strokes it took") << "dc" + QString(14, u'd') << 1;
    QTest::newRow("a stroke left open long ago") << "ddddS" + QString(11, u'd') << 5;
    // Of the idle ones, the one idle longest: the one that drew 40 s before
    // has been idle less long than the ones idle since they came.
    QTest::newRow("idle since it came before idle since it drew") << "D-" + QString(14, u'd') << 2;
}

void LivePenWebTest::drawingTabletsKeepTheirPlaces()
{
    QFETCH(QString, pages);
    QFETCH(int, gives);
    Served s;
    int next = 0;
    s.web.setPeerOf([&next](const WebSocketLink&) { return QHostAddress((10u << 24) | quint32(next + 2)); });
    std::vector<std::unique_ptr<Page>> open;
    for (int i = 0; i < pages.size(); ++i) {
        next = i;
        open.push_back(std::make_unique<Page>());
        QVERIFY(open.back()->open(s.socketUrl("input=3")));
        QVERIFY(!open.back()->waitFor(QStringLiteral("hello")).isEmpty());
    }
    QCOMPARE(int(s.web.clients().size()), control::LivePenWeb::kMaxClients);
    // What each page did, at 60 s (long ago) or 95 s (lately), the newcomer
    // coming at 100 s.
    for (const qint64 at : {qint64(60000), qint64(95000)}) {
        s.clock->set(at);
        for (int i = 0; i < pages.size(); ++i) {
            const QChar what = pages.at(i);
            const bool late = what.isLower();
            if ((at == 95000) != late || what == u'-')
                continue;
            Page& page = *open[std::size_t(i)];
            const QString sid = QStringLiteral("s%1").arg(i);
            const qsizetype before = s.doc().strokes.size();
            switch (what.toLower().unicode()) {
            case 'd':
                page.send({{"t", "down"}, {"sid", sid}, {"x", 0.2}, {"y", 0.2}});
                page.send({{"t", "move"}, {"sid", sid}, {"pts", points({0.3, 0.3, -1, 0.4, 0.4, -1})}});
                page.send({{"t", "up"}, {"sid", sid}});
                QTRY_COMPARE(s.doc().strokes.size(), before + 1);
                break;
            case 's':
                page.send({{"t", "down"}, {"sid", sid}, {"x", 0.2}, {"y", 0.2}});
                QTRY_COMPARE(s.doc().strokes.size(), before + 1);
                break;
            case 'f':
            case 'n':
            case 'l':
            case 'w': {
                // The call, its value and whether it succeeds.
                static const QHash<char16_t, std::tuple<const char*, const char*, bool>> calls{
                    {u'f', {"LivePenDraw", "Line;;;0.6,0.6;0.7,0.7", true}},
                    {u'n', {"LivePenNothingAtAll", "", false}},
                    {u'l', {"LivePenLive", "", true}},
                    {u'w', {"LivePenWidth", "3", true}}};
                const auto [function, value, ok] = calls.value(what.toLower().unicode());
                const qsizetype results = page.ofType(QStringLiteral("result")).size();
                page.send({{"t", "fn"}, {"f", function}, {"v", value}});
                QTRY_COMPARE(page.ofType(QStringLiteral("result")).size(), results + 1);
                QCOMPARE(page.ofType(QStringLiteral("result")).constLast().value(QLatin1String("ok")).toBool(), ok);
                break;
            }
            case 'e': {
                // Far from every stroke the others draw; pinged after, so
                // that the drag has been read when the pong comes.
                const qsizetype pongs = page.ofType(QStringLiteral("pong")).size();
                page.send({{"t", "down"}, {"sid", sid}, {"e", true}, {"x", 0.9}, {"y", 0.1}});
                page.send({{"t", "move"}, {"sid", sid}, {"pts", points({0.92, 0.1, -1, 0.95, 0.1, -1})}});
                page.send({{"t", "up"}, {"sid", sid}});
                page.send({{"t", "ping"}});
                QTRY_COMPARE(page.ofType(QStringLiteral("pong")).size(), pongs + 1);
                QCOMPARE(s.doc().strokes.size(), before);
                break;
            }
            case 'x':
                page.send({{"t", "down"}, {"sid", sid}, {"e", true}, {"x", 0.2}, {"y", 0.2}});
                page.send({{"t", "up"}, {"sid", sid}});
                QTRY_VERIFY(s.doc().strokes.size() < before);
                break;
            case 'u':
            case 'r':
            case 'c': {
                // Its own stroke, far from the others', then taken away.
                page.send({{"t", "down"}, {"sid", sid}, {"x", 0.8}, {"y", 0.8}});
                page.send({{"t", "move"}, {"sid", sid}, {"pts", points({0.85, 0.8, -1, 0.9, 0.8, -1})}});
                page.send({{"t", "up"}, {"sid", sid}});
                QTRY_COMPARE(s.doc().strokes.size(), before + 1);
                if (what == u'r') {
                    const QString eraser = sid + QStringLiteral("e");
                    page.send({{"t", "down"}, {"sid", eraser}, {"e", true}, {"x", 0.85}, {"y", 0.8}});
                    page.send({{"t", "up"}, {"sid", eraser}});
                    QTRY_COMPARE(s.doc().strokes.size(), before);
                    break;
                }
                const qsizetype results = page.ofType(QStringLiteral("result")).size();
                page.send({{"t", "fn"}, {"f", what == u'u' ? "LivePenUndo" : "LivePenClear"}, {"v", ""}});
                QTRY_COMPARE(page.ofType(QStringLiteral("result")).size(), results + 1);
                QVERIFY(page.ofType(QStringLiteral("result")).constLast().value(QLatin1String("ok")).toBool());
                QCOMPARE(s.doc().strokes.size(), what == u'u' ? before : 0);
                break;
            }
            case 'p': {
                const qsizetype pongs = page.ofType(QStringLiteral("pong")).size();
                page.send({{"t", "ping"}});
                QTRY_COMPARE(page.ofType(QStringLiteral("pong")).size(), pongs + 1);
                break;
            }
            }
        }
    }
    s.clock->set(100000);
    next = int(pages.size());
    Page newcomer;
    newcomer.socket.open(s.socketUrl("input=3"));
    QTRY_VERIFY_WITH_TIMEOUT(newcomer.closed || !newcomer.ofType(QStringLiteral("hello")).isEmpty(), 5000);
    if (gives == 0) {
        QTRY_VERIFY_WITH_TIMEOUT(newcomer.closed, 5000);
        QCOMPARE(newcomer.socket.closeReason(), QStringLiteral("busy"));
    } else {
        QVERIFY(!newcomer.ofType(QStringLiteral("hello")).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(open[std::size_t(gives - 1)]->closed, 5000);
    }
    QTest::qWait(50);
    for (int i = 0; i < pages.size(); ++i)
        QVERIFY2(open[std::size_t(i)]->closed == (i == gives - 1), qPrintable(QStringLiteral("page %1").arg(i + 1)));
    QCOMPARE(newcomer.closed, gives == 0);
}

// Four devices of the network (a = 10.0.0.2 ... d = 10.0.0.5) each open
// four pages at 0 s, pages 1-4 of a, 5-8 of b and so on, and every open
// page draws a dot then and again every 20 s (never undone), so every
// place is kept by drawing that stays. Then newcomers, each "<second>
// <device><outcome>": e to h four more IPv4 devices, x and y two addresses
// of one IPv6 /64; outcome "-" refused "busy", else the number of the page
// of the four devices that gives way (it gets "bye" "yielded" with the
// reason). A newcomer let in draws at once, and so on every 20 s.
void LivePenWebTest::aDeviceHoldingMostGivesWay_data()
{
    QTest::addColumn<QString>("arrivals");
    QTest::newRow("a fifth device waits until the places were held 30 s") << "29e- 30e1";
    QTest::newRow("devices holding places push nobody out") << "31e1 32a- 33e- 62a-";
    QTest::newRow("each device holding none takes a place of one holding most")
        << "31e1 34f5 35g9 36h13 37x2 38y-";
    QTest::newRow("drawing on keeps no device's every place") << "65e1 66f5";
}

void LivePenWebTest::aDeviceHoldingMostGivesWay()
{
    QFETCH(QString, arrivals);
    Served s;
    QChar next;
    s.web.setPeerOf([&next](const WebSocketLink&) {
        if (next >= u'x')
            return QHostAddress(QStringLiteral("2001:db8::%1").arg(next.unicode() - 'x' + 1));
        return QHostAddress((10u << 24) | quint32(next.unicode() - 'a' + 2));
    });
    std::vector<std::unique_ptr<Page>> pages;
    std::vector<QString> devices;
    int dots = 0;
    // Every open page draws one dot at the engine clock's time; whether
    // all were drawn.
    const auto drawDots = [&] {
        qsizetype expected = s.doc().strokes.size();
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (pages[i]->closed)
                continue;
            const QString sid = QStringLiteral("d%1").arg(++dots);
            pages[i]->send({{"t", "down"}, {"sid", sid}, {"x", 0.01 * double(i + 1)}, {"y", 0.001 * dots}});
            pages[i]->send({{"t", "up"}, {"sid", sid}});
            ++expected;
        }
        return QTest::qWaitFor([&] { return s.doc().strokes.size() == expected; }, 5000);
    };
    const auto join = [&](QChar device) {
        next = device;
        pages.push_back(std::make_unique<Page>());
        devices.push_back(QString(device));
        Page& page = *pages.back();
        page.socket.open(s.socketUrl("input=3"));
        const auto hello = [&] { return !page.ofType(QStringLiteral("hello")).isEmpty(); };
        std::ignore = QTest::qWaitFor([&] { return page.closed || hello(); }, 5000);
        return hello();
    };
    for (const QChar device : QStringLiteral("aaaabbbbccccdddd"))
        QVERIFY(join(device));
    QCOMPARE(int(s.web.clients().size()), control::LivePenWeb::kMaxClients);
    QVERIFY(drawDots());

    int redrawn = 0;
    std::vector<int> gave; // the pages of the four devices expected to have given way
    for (const QString& step : arrivals.split(u' ')) {
        const qsizetype letter = step.indexOf(QRegularExpression(QStringLiteral("[a-z]")));
        QVERIFY(letter > 0);
        const int second = step.first(letter).toInt();
        const QChar device = step.at(letter);
        const QString outcome = step.mid(letter + 1);
        for (; (redrawn + 1) * 20 <= second; ++redrawn) {
            s.clock->set(qint64(redrawn + 1) * 20000);
            QVERIFY(drawDots());
        }
        s.clock->set(qint64(second) * 1000);
        const QString which = QStringLiteral("the newcomer %1").arg(step);
        const bool in = join(device);
        if (outcome == u'-') {
            QVERIFY2(!in, qPrintable(which));
            QCOMPARE(pages.back()->socket.closeReason(), QStringLiteral("busy"));
            continue;
        }
        QVERIFY2(in, qPrintable(which));
        gave.push_back(outcome.toInt());
        Page& giver = *pages[std::size_t(gave.back() - 1)];
        QTRY_VERIFY2_WITH_TIMEOUT(giver.closed, qPrintable(which), 5000);
        QCOMPARE(giver.socket.closeCode(), QWebSocketProtocol::CloseCodeNormal);
        const QJsonObject bye = giver.waitFor(QStringLiteral("bye"));
        QCOMPARE(bye.value(QLatin1String("reason")).toString(), QStringLiteral("yielded"));
        QCOMPARE(bye.value(QLatin1String("message")).toString(), control::LivePenWeb::gaveWayText());
        QCOMPARE(int(s.web.clients().size()), control::LivePenWeb::kMaxClients);
        QVERIFY(drawDots());
    }
    // Nobody else went: not the drawing pages of the four devices, nor a
    // newcomer let in.
    QTest::qWait(50);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const bool refused = pages[i]->ofType(QStringLiteral("hello")).isEmpty();
        const bool gaveWay = std::find(gave.begin(), gave.end(), int(i + 1)) != gave.end();
        QVERIFY2(pages[i]->closed == (refused || gaveWay),
                 qPrintable(QStringLiteral("page %1 (%2)").arg(i + 1).arg(devices[i])));
    }
    QCOMPARE(int(s.web.clients().size()), control::LivePenWeb::kMaxClients);
}

void LivePenWebTest::refusedCallerNeverAccepted()
{
    Served s;
    ApiAccess access;
    access.password = QStringLiteral("s3cret");
    access.localWithoutLogin = false;
    s.server.setAccess(access);
    {
        Page page;
        page.socket.open(s.socketUrl("key=" + id(s.board)));
        QTRY_VERIFY_WITH_TIMEOUT(page.closed || page.socket.state() == QAbstractSocket::UnconnectedState, 5000);
        QVERIFY(page.messages.isEmpty());
    }
    {
        QWebSocket foreign(QStringLiteral("http://evil.example"));
        QSignalSpy gone(&foreign, &QWebSocket::disconnected);
        foreign.open(s.socketUrl("key=" + id(s.board)));
        QTRY_VERIFY_WITH_TIMEOUT(foreign.state() == QAbstractSocket::UnconnectedState, 5000);
    }
    QTest::qWait(50);
    QVERIFY(s.web.clients().isEmpty());
    // The pages are refused alike.
    QCOMPARE(s.get("/livepen").status, 401);
    QCOMPARE(s.get("/livepen/frame.jpg?key=" + id(s.board)).status, 401);
    // Listed among the pages without login, they open again.
    access.noLoginPages = {QStringLiteral("Telestrator")};
    s.server.setAccess(access);
    QCOMPARE(s.get("/livepen").status, 200);
    Page page;
    QVERIFY(page.open(s.socketUrl("key=" + id(s.board))));
    QVERIFY(!page.waitFor(QStringLiteral("hello")).isEmpty());
}

void LivePenWebTest::helloStateAndFullDraw()
{
    Served s;
    // An empty drawing: hello, state, no draw.
    {
        Page page;
        QVERIFY(page.open(s.socketUrl("key=" + id(s.board))));
        const QJsonObject state = page.waitFor(QStringLiteral("state"));
        QVERIFY(!state.isEmpty());
        const QJsonObject hello = page.messages.first();
        QCOMPARE(hello.value("t").toString(), QStringLiteral("hello"));
        QCOMPARE(hello.value("key").toString(), QString::fromLatin1(id(s.board)));
        QCOMPARE(hello.value("client").toInt(), 1);
        QCOMPARE(hello.value("palette").toArray().first().toString(), QStringLiteral("#ff3b47"));
        QCOMPARE(hello.value("palette").toArray().size(), 9);
        QCOMPARE(hello.value("fades").toArray(), points({0, 3, 5, 10}));
        QCOMPARE(hello.value("aspect").toDouble(), 1920.0 / 1080.0);
        QCOMPARE(hello.value("highlighterAlpha").toDouble(), 0.42);
        QCOMPARE(hello.value("highlighterWidth").toDouble(), 3.0);
        QCOMPARE(hello.value("eraserWidth").toDouble(), 2.5);
        QCOMPARE(page.messages[1], state);
        QCOMPARE(state.value("tool").toString(), QStringLiteral("Pen"));
        QCOMPARE(state.value("colour").toString(), QStringLiteral("#ff3b47"));
        QCOMPARE(state.value("width").toDouble(), 6.0);
        QCOMPARE(state.value("title").toString(), QStringLiteral("3 Board"));
        QCOMPARE(state.value("strokes").toInt(), 0);
        QVERIFY(!state.value("undo").toBool());
        tick(s.web);
        QCOMPARE(page.messages.size(), 2); // nothing changed: nothing sent
        // A setting changes: a new state once.
        s.pen().colour = QColor(QStringLiteral("#ffe62e"));
        tick(s.web);
        tick(s.web);
        QCOMPARE(page.ofType(QStringLiteral("state")).size(), 2);
        QCOMPARE(page.ofType(QStringLiteral("state")).last().value("colour").toString(), QStringLiteral("#ffe62e"));
    }
    QTRY_VERIFY(s.web.clients().isEmpty());
    // A drawing with two strokes: one whole draw right after the state.
    livepen::Settings pen = s.pen();
    s.doc().addStroke(pen, {{0.1f, 0.1f, -1, 0}, {0.5f, 0.5f, -1, 10}}, 0);
    pen.tool = livepen::Tool::Rectangle;
    s.doc().addStroke(pen, {{0.2f, 0.2f, -1, 0}, {0.4f, 0.6f, -1, 0}}, 0);
    Page page;
    QVERIFY(page.open(s.socketUrl("key=" + id(s.board))));
    const QJsonObject draw = page.waitFor(QStringLiteral("draw"));
    QCOMPARE(page.messages.size(), 3);
    QCOMPARE(page.messages[1].value("t").toString(), QStringLiteral("state"));
    QCOMPARE(page.messages[1].value("strokes").toInt(), 2);
    const QJsonArray strokes = draw.value("strokes").toArray();
    QCOMPARE(strokes.size(), 2);
    QCOMPARE(draw.value("ids").toArray().size(), 2);
    const QJsonObject first = strokes[0].toObject();
    QCOMPARE(first.value("tool").toString(), QStringLiteral("Pen"));
    QCOMPARE(first.value("c").toString(), QStringLiteral("#ffffe62e"));
    QCOMPARE(first.value("pts").toArray(), points({0.1, 0.1, -1, 0.5, 0.5, -1}));
    QVERIFY(first.value("f").toBool());
    QCOMPARE(first.value("o").toDouble(), 1.0);
    QVERIFY(!first.contains("from"));
    QVERIFY(!first.contains("sid"));
    QCOMPARE(strokes[1].toObject().value("tool").toString(), QStringLiteral("Rectangle"));
    // The whole-drawing message says the same.
    quint64 revision = 0;
    const QJsonObject whole = QJsonDocument::fromJson(control::LivePenWeb::drawingJson(s.engine, s.board, &revision)).object();
    QCOMPARE(revision, s.doc().revision);
    QVERIFY(whole.value("full").toBool());
    QCOMPARE(whole.value("strokes").toArray(), strokes);
}

void LivePenWebTest::strokeFromAPage()
{
    Served s;
    Page mine;
    Page other;
    QVERIFY(mine.open(s.socketUrl("key=" + id(s.board))));
    QVERIFY(other.open(s.socketUrl("key=" + id(s.board))));
    mine.waitFor(QStringLiteral("state"));
    other.waitFor(QStringLiteral("state"));
    QSignalSpy changed(&s.runtime(), &livepen::Runtime::changed);
    s.pen().colour = QColor(QStringLiteral("#20e6ff"));
    mine.send({{"t", "down"}, {"sid", "s1"}, {"x", 0.1}, {"y", 0.1}});
    mine.send({{"t", "move"}, {"sid", "s1"}, {"pts", points({0.2, 0.2, -1, 0.3, 0.3, -1, 0.4, 0.4, -1})}});
    mine.send({{"t", "up"}, {"sid", "s1"}});
    QTRY_COMPARE(changed.size(), 1);
    QCOMPARE(s.doc().strokes.size(), 1);
    const livepen::Stroke& stroke = s.doc().strokes.first();
    QCOMPARE(stroke.points.size(), 4);
    QVERIFY(stroke.finished);
    QCOMPARE(stroke.source, s.web.clients().first().prefix + QStringLiteral("s1"));
    QCOMPARE(stroke.source, QStringLiteral("web1:s1"));
    QCOMPARE(stroke.colour, QColor(QStringLiteral("#20e6ff"))); // the input's pen at "down"
    QCOMPARE(changed.first().first().toUuid(), s.board);
    QVERIFY(s.web.clients().first().openStrokes.isEmpty());

    const qsizetype mineBefore = mine.messages.size();
    const qsizetype otherBefore = other.messages.size();
    tick(s.web);
    const QJsonObject seen = mine.waitFor(QStringLiteral("draw"), mineBefore);
    const QJsonObject theirs = other.waitFor(QStringLiteral("draw"), otherBefore);
    QCOMPARE(seen.value("strokes").toArray().first().toObject().value("sid").toString(), QStringLiteral("s1"));
    QVERIFY(!theirs.value("strokes").toArray().first().toObject().contains("sid"));
    QCOMPARE(theirs.value("strokes").toArray().first().toObject().value("pts").toArray().size(), 12);

    // "move" and "up" of a sid that is not open do nothing; an eraser stroke erases.
    mine.send({{"t", "move"}, {"sid", "s9"}, {"pts", points({0.5, 0.5, -1})}});
    mine.send({{"t", "up"}, {"sid", "s9"}});
    mine.send({{"t", "down"}, {"sid", "s2"}, {"x", 0.0}, {"y", 0.5}, {"e", true}});
    mine.send({{"t", "move"}, {"sid", "s2"}, {"pts", points({0.5, 0.0, -1, 0.25, 0.25, -1})}});
    mine.send({{"t", "up"}, {"sid", "s2"}});
    QTRY_COMPARE(changed.size(), 2);
    QCOMPARE(s.doc().strokeCount(), 0);
    // Not JSON, no type, a binary frame: ignored.
    mine.socket.sendTextMessage(QStringLiteral("not json"));
    mine.socket.sendTextMessage(QStringLiteral("[1,2]"));
    mine.socket.sendBinaryMessage(QByteArray("{\"t\":\"ping\"}"));
    mine.send({{"t", "ping"}});
    QTRY_VERIFY(mine.texts.contains(QStringLiteral("{\"t\":\"pong\"}")));
    QCOMPARE(mine.texts.count(QStringLiteral("{\"t\":\"pong\"}")), 1);
}

// A page that joins a drawing of ten strokes of a quarter of a tick's
// points each gets four strokes a tick at most, each stroke once and whole,
// and all of them in the end.
void LivePenWebTest::aLargeDrawingGoesOverSeveralTicks()
{
    Served s;
    const int perStroke = int(control::LivePenWeb::kMaxPointsPerPush / 4);
    for (int k = 0; k < 10; ++k) {
        QList<livepen::Point> pts;
        for (int i = 0; i < perStroke; ++i)
            pts.append({float(i % 2) * 0.01f + 0.1f * float(k % 5), float(i) / float(perStroke), -1, 0});
        QVERIFY(s.doc().addStroke(s.pen(), pts, 0) != 0);
    }
    Page page;
    QVERIFY(page.open(s.socketUrl("key=" + id(s.board))));
    page.waitFor(QStringLiteral("draw"));
    const auto received = [&page] {
        QList<int> counts;
        for (const QJsonObject& draw : page.ofType(QStringLiteral("draw"))) {
            int points = 0;
            for (const QJsonValue& stroke : draw.value("strokes").toArray())
                points += int(stroke.toObject().value("pts").toArray().size() / 3);
            counts << points;
        }
        return counts;
    };
    QTRY_COMPARE(received(), QList<int>{4 * perStroke});
    tick(s.web);
    tick(s.web);
    QTRY_COMPARE(received(), (QList<int>{4 * perStroke, 4 * perStroke, 2 * perStroke}));
    QSet<qint64> ids;
    for (const QJsonObject& draw : page.ofType(QStringLiteral("draw"))) {
        for (const QJsonValue& stroke : draw.value("strokes").toArray())
            ids.insert(stroke.toObject().value("id").toInteger());
    }
    QCOMPARE(ids.size(), 10);
    // Nothing more to send.
    tick(s.web);
    QCOMPARE(page.ofType(QStringLiteral("draw")).size(), 3);
}

// A tick sends about kMaxBytesPerPush to all pages together: a drawing each
// page needs more than half of it for reaches two pages at one tick, the
// third first at the next.
void LivePenWebTest::pagesTakeTurnsPastTheBytesOfATick()
{
    Served s;
    const int perStroke = int(control::LivePenWeb::kMaxPointsPerPush / 4);
    for (int k = 0; k < 4; ++k) {
        QList<livepen::Point> pts;
        for (int i = 0; i < perStroke; ++i)
            pts.append({0.1111f + 0.0101f * float(i % 2) + 0.2f * float(k), 0.1f + 0.8f * float(i) / float(perStroke), 0.5f, 0});
        QVERIFY(s.doc().addStroke(s.pen(), pts, 0) != 0);
        QCOMPARE(s.doc().strokes.last().points.size(), perStroke);
    }
    // Three pages whose sockets are not connected (what is sent to them
    // counts, and costs nothing), driven by the ticks alone.
    std::vector<std::unique_ptr<WebSocketLink>> sockets;
    for (int i = 0; i < 3; ++i) {
        sockets.push_back(WebSocketLink::unconnected());
        s.web.addClient(s.board, sockets.back().get());
    }
    const auto served = [&] {
        int pages = 0;
        for (const control::LivePenWeb::Client& client : s.web.clients())
            pages += client.sentStrokes.size() == 4 ? 1 : 0;
        return pages;
    };
    // The drawing as a page gets it: more than half of a tick's bytes.
    const qsizetype size = control::LivePenWeb::drawingJson(s.engine, s.board).size();
    QVERIFY2(size > control::LivePenWeb::kMaxBytesPerPush / 2 && size < control::LivePenWeb::kMaxBytesPerPush,
             qPrintable(QString::number(size)));
    s.web.push();
    QCOMPARE(served(), 2);
    s.web.push();
    QCOMPARE(served(), 3);
    for (auto& socket : sockets)
        socket.reset();
}

void LivePenWebTest::incrementalUpdates()
{
    // The page's copy of one stroke, as the page builds it from the "draw"
    // messages after index `after` (points from "from" on replace the
    // rest), over base. The 40 ms timer pushes beside the ticks the test
    // runs, so what went is judged by what the page holds, never by how it
    // was split into messages.
    struct Copy {
        QJsonArray pts;
        int messages = 0;     // the messages that carried the stroke
        qsizetype sent = 0;   // the numbers of "pts" they carried
        bool resent = false;  // one carried points the page held already
        bool withFrom = false; // one carried "from"
        bool ids = false;     // a message carried "ids"
        QString sid;
        bool finished = false;
    };
    const auto copyOf = [](const Page& page, qsizetype after, quint32 strokeId, Copy copy = Copy()) {
        copy.messages = 0;
        copy.sent = 0;
        copy.ids = false;
        for (qsizetype i = after; i < page.messages.size(); ++i) {
            const QJsonObject& m = page.messages.at(i);
            if (m.value(QLatin1String("t")).toString() != QLatin1String("draw"))
                continue;
            copy.ids = copy.ids || m.contains(QLatin1String("ids"));
            for (const QJsonValue& value : m.value(QLatin1String("strokes")).toArray()) {
                const QJsonObject stroke = value.toObject();
                if (quint32(stroke.value(QLatin1String("id")).toInteger()) != strokeId)
                    continue;
                const qsizetype from = 3 * stroke.value(QLatin1String("from")).toInteger();
                const QJsonArray pts = stroke.value(QLatin1String("pts")).toArray();
                copy.resent = copy.resent || (from < copy.pts.size() && !pts.isEmpty());
                copy.withFrom = copy.withFrom || stroke.contains(QLatin1String("from"));
                while (copy.pts.size() > from)
                    copy.pts.removeLast();
                for (const QJsonValue& number : pts)
                    copy.pts.append(number);
                ++copy.messages;
                copy.sent += pts.size();
                copy.sid = stroke.value(QLatin1String("sid")).toString();
                copy.finished = stroke.value(QLatin1String("f")).toBool();
            }
        }
        return copy;
    };
    Served s;
    Page page;
    QVERIFY(page.open(s.socketUrl("key=" + id(s.board))));
    page.waitFor(QStringLiteral("state"));
    const qsizetype start = page.messages.size();
    page.send({{"t", "down"}, {"sid", "a"}, {"x", 0.1}, {"y", 0.1}});
    page.send({{"t", "move"}, {"sid", "a"}, {"pts", points({0.2, 0.1, -1, 0.3, 0.1, -1})}});
    QTRY_COMPARE(s.doc().strokes.value(0).points.size(), 3);
    const quint32 pen = s.doc().strokes.value(0).id;
    tick(s.web);
    QTRY_COMPARE(copyOf(page, start, pen).pts, points({0.1, 0.1, -1, 0.2, 0.1, -1, 0.3, 0.1, -1}));
    const Copy first = copyOf(page, start, pen);
    QVERIFY(first.ids);
    QVERIFY(!first.resent);
    QCOMPARE(first.sid, QStringLiteral("a"));
    // Two more points: only they are sent, from 3 on, and no ids.
    qsizetype mark = page.messages.size();
    page.send({{"t", "move"}, {"sid", "a"}, {"pts", points({0.4, 0.1, 0.5, 0.5, 0.1, 0.5})}});
    QTRY_COMPARE(s.doc().strokes.value(0).points.size(), 5);
    tick(s.web);
    QTRY_COMPARE(copyOf(page, mark, pen, first).pts.size(), 15);
    const Copy grown = copyOf(page, mark, pen, first);
    QJsonArray added;
    for (qsizetype i = 9; i < grown.pts.size(); ++i)
        added.append(grown.pts.at(i));
    QCOMPARE(added, points({0.4, 0.1, 0.5, 0.5, 0.1, 0.5}));
    QCOMPARE(grown.sent, qsizetype(6));
    QVERIFY(grown.withFrom);
    QVERIFY(!grown.resent);
    QVERIFY(!grown.ids);
    QCOMPARE(grown.sid, QStringLiteral("a"));
    QVERIFY(!grown.finished);
    page.send({{"t", "up"}, {"sid", "a"}});
    QTRY_VERIFY(s.doc().strokes.value(0).finished);
    tick(s.web);
    QTRY_VERIFY(copyOf(page, mark, pen, first).finished);

    // A dragged rectangle is sent whole each time.
    s.pen().tool = livepen::Tool::Rectangle;
    mark = page.messages.size();
    page.send({{"t", "down"}, {"sid", "b"}, {"x", 0.2}, {"y", 0.2}});
    page.send({{"t", "move"}, {"sid", "b"}, {"pts", points({0.3, 0.3, -1})}});
    QTRY_COMPARE(s.doc().strokes.size(), 2);
    const quint32 box = s.doc().strokes.value(1).id;
    QTRY_COMPARE(s.doc().strokes.value(1).points.value(1).x, 0.3f);
    tick(s.web);
    QTRY_COMPARE(copyOf(page, mark, box).pts, points({0.2, 0.2, -1, 0.3, 0.3, -1}));
    mark = page.messages.size();
    page.send({{"t", "move"}, {"sid", "b"}, {"pts", points({0.6, 0.7, -1})}});
    QTRY_COMPARE(s.doc().strokes.value(1).points.value(1).x, 0.6f);
    tick(s.web);
    QTRY_COMPARE(copyOf(page, mark, box).pts, points({0.2, 0.2, -1, 0.6, 0.7, -1}));
    const Copy dragged = copyOf(page, mark, box);
    QVERIFY(!dragged.withFrom);
    QCOMPARE(dragged.sent, 6 * qsizetype(dragged.messages));
    QCOMPARE(copyOf(page, mark, pen).messages, 0); // the finished pen stroke is unchanged
}

void LivePenWebTest::moveLimits()
{
    Served s;
    Page page;
    QVERIFY(page.open(s.socketUrl("key=" + id(s.board))));
    page.waitFor(QStringLiteral("state"));
    // A 70-character sid is used as its first 64.
    const QString longSid = QString(70, u'q');
    page.send({{"t", "down"}, {"sid", longSid}, {"x", 0.9}, {"y", 0.9}});
    QTRY_COMPARE(s.doc().strokes.size(), 1);
    QCOMPARE(s.doc().strokes.first().source, QStringLiteral("web1:") + QString(64, u'q'));
    QCOMPARE(s.web.clients().first().openStrokes.keys(), QStringList{QString(64, u'q')});
    // 13000 numbers: at most 4000 points, each far enough from the last to be kept.
    QJsonArray many;
    for (int i = 0; i < 13000 / 3; ++i) {
        many.append(double(i % 2) * 0.005);
        many.append(double(i) / 5000.0);
        many.append(-1);
    }
    many.append(0.9);
    QCOMPARE(many.size(), 13000);
    // After a pause the pace allows a whole move.
    s.clock->advance(2000);
    page.send({{"t", "move"}, {"sid", QString(64, u'q')}, {"pts", many}});
    QTRY_COMPARE(s.doc().strokes.first().points.size(), 1 + 4000);
    // Two numbers do nothing; members that are no numbers read as 0, 0, -1.
    s.clock->advance(1000);
    page.send({{"t", "move"}, {"sid", longSid}, {"pts", points({0.7, 0.7})}});
    page.send({{"t", "move"}, {"sid", longSid}, {"pts", QJsonArray{"x", QJsonValue(), true}}});
    page.send({{"t", "ping"}});
    QTRY_VERIFY(page.texts.contains(QStringLiteral("{\"t\":\"pong\"}")));
    QCOMPARE(s.doc().strokes.first().points.size(), 4002);
    const livepen::Point last = s.doc().strokes.first().points.last();
    QCOMPARE(last.x, 0.0f);
    QCOMPARE(last.y, 0.0f);
    QCOMPARE(last.pressure, -1.0f);
    // A repeated "down" under the same name ends the open stroke.
    page.send({{"t", "down"}, {"sid", longSid}, {"x", 0.5}, {"y", 0.5}});
    QTRY_COMPARE(s.doc().strokes.size(), 2);
    QVERIFY(s.doc().strokes.first().finished);
    QVERIFY(!s.doc().strokes.last().finished);
    // A "down" without a sid does nothing.
    page.send({{"t", "down"}, {"x", 0.5}, {"y", 0.5}});
    page.send({{"t", "ping"}});
    QTRY_COMPARE(page.texts.count(QStringLiteral("{\"t\":\"pong\"}")), 2);
    QCOMPARE(s.doc().strokes.size(), 2);
}

// What a hand draws: the sockets of one peer address draw 2,000 points a
// second together (4,000 after a pause), a stroke holds 10,000 points from
// a page; what is past either is dropped, the page told at most once a
// second, and a page that comes back finds the pace as it left it.
void LivePenWebTest::pointBounds()
{
    Served s;
    Page page;
    QVERIFY(page.open(s.socketUrl("key=" + id(s.board))));
    page.waitFor(QStringLiteral("state"));
    // Points far enough apart to be kept (about 10 pixels), n of them from
    // the kth on.
    const auto zigzag = [](int from, int n) {
        QJsonArray pts;
        for (int i = from; i < from + n; ++i) {
            pts.append(double(i % 2) * 0.005);
            pts.append(double(i) / 20000.0);
            pts.append(-1);
        }
        return pts;
    };
    const auto pointsNow = [&s] { return s.doc().strokes.value(0).points.size(); };
    const auto errors = [&page] { return page.ofType(QStringLiteral("error")); };
    page.send({{"t", "down"}, {"sid", "a"}, {"x", 0.0}, {"y", 0.0}});
    page.send({{"t", "move"}, {"sid", "a"}, {"pts", zigzag(1, 4000)}});
    QTRY_COMPARE(errors().size(), 1);
    QCOMPARE(pointsNow(), 4000);
    QCOMPARE(errors().first().value("message").toString(), QStringLiteral("Too many points: at most 2000 a second."));

    // Another socket of the same address shares the pace: its stroke does
    // not begin, and it is told why.
    Page other;
    QVERIFY(other.open(s.socketUrl("key=" + id(s.board))));
    other.waitFor(QStringLiteral("state"));
    other.send({{"t", "down"}, {"sid", "b"}, {"x", 0.5}, {"y", 0.5}});
    QVERIFY(!other.waitFor(QStringLiteral("error")).isEmpty());
    QCOMPARE(s.doc().strokes.size(), 1);

    // Half a second: a thousand more; the page was told within the second.
    s.clock->advance(500);
    page.send({{"t", "move"}, {"sid", "a"}, {"pts", zigzag(4000, 2000)}});
    page.send({{"t", "ping"}});
    QTRY_VERIFY(page.texts.contains(QStringLiteral("{\"t\":\"pong\"}")));
    QCOMPARE(pointsNow(), 5000);
    QCOMPARE(errors().size(), 1);

    // The stroke fills up at 10,000 points.
    s.clock->advance(2000);
    page.send({{"t", "move"}, {"sid", "a"}, {"pts", zigzag(5000, 4000)}});
    QTRY_COMPARE(pointsNow(), 9000);
    s.clock->advance(2000);
    page.send({{"t", "move"}, {"sid", "a"}, {"pts", zigzag(9000, 4000)}});
    QTRY_COMPARE(errors().size(), 2);
    QCOMPARE(pointsNow(), qsizetype(livepen::InkBounds::kMaxPointsPerStroke));
    QCOMPARE(errors().last().value("message").toString(),
             QStringLiteral("The stroke is full: at most 10000 points a stroke."));
    page.send({{"t", "up"}, {"sid", "a"}});
    QTRY_VERIFY(s.doc().strokes.first().finished);

    // A page that draws the pace empty and comes back does not start anew.
    s.clock->advance(2000);
    page.send({{"t", "down"}, {"sid", "c"}, {"x", 0.0}, {"y", 0.0}});
    page.send({{"t", "move"}, {"sid", "c"}, {"pts", zigzag(1, 3999)}});
    QTRY_COMPARE(s.doc().strokes.value(1).points.size(), 4000);
    page.socket.close();
    other.socket.close();
    QTRY_VERIFY(s.web.clients().isEmpty());
    Page back;
    QVERIFY(back.open(s.socketUrl("key=" + id(s.board))));
    back.waitFor(QStringLiteral("state"));
    back.send({{"t", "down"}, {"sid", "d"}, {"x", 0.3}, {"y", 0.3}});
    QVERIFY(!back.waitFor(QStringLiteral("error")).isEmpty());
    QCOMPARE(s.doc().strokes.size(), 2);
}

// The pace of all pages together: three peers drawing at once get 4,000
// points after a pause and 8,000 a second between them.
// A stroke the pace refuses at its start is named to its page each time,
// also within the second in which the page was last told why (then without
// the text again), so that the page takes back what it drew of it.
void LivePenWebTest::strokeRefusedAtItsStartIsNamed()
{
    Served s;
    Page page;
    QVERIFY(page.open(s.socketUrl("key=" + id(s.board))));
    page.waitFor(QStringLiteral("state"));
    QJsonArray pts;
    for (int i = 1; i <= 4000; ++i) {
        pts.append(double(i % 2) * 0.005);
        pts.append(double(i) / 20000.0);
        pts.append(-1);
    }
    const auto errors = [&page] { return page.ofType(QStringLiteral("error")); };
    page.send({{"t", "down"}, {"sid", "a"}, {"x", 0.0}, {"y", 0.0}});
    page.send({{"t", "move"}, {"sid", "a"}, {"pts", pts}});
    QTRY_COMPARE(errors().size(), 1);
    QVERIFY(!errors().first().contains(QLatin1String("sid")));

    for (const char* sid : {"x", "y"}) {
        page.send({{"t", "down"}, {"sid", sid}, {"x", 0.5}, {"y", 0.5}});
        QTRY_COMPARE(errors().last().value("sid").toString(), QString::fromLatin1(sid));
        QVERIFY(!errors().last().contains(QLatin1String("message")));
    }
    QCOMPARE(errors().size(), 3);
    QCOMPARE(s.doc().strokes.size(), 1);

    // Another page of the address, not told yet: the text and the name.
    Page other;
    QVERIFY(other.open(s.socketUrl("key=" + id(s.board))));
    other.waitFor(QStringLiteral("state"));
    other.send({{"t", "down"}, {"sid", "b"}, {"x", 0.5}, {"y", 0.5}});
    const QJsonObject told = other.waitFor(QStringLiteral("error"));
    QCOMPARE(told.value("sid").toString(), QStringLiteral("b"));
    QCOMPARE(told.value("message").toString(), QStringLiteral("Too many points: at most 2000 a second."));

    // Once the pace has room again, a stroke begins and nothing is named.
    s.clock->advance(3000);
    page.send({{"t", "down"}, {"sid", "z"}, {"x", 0.2}, {"y", 0.2}});
    page.send({{"t", "ping"}});
    QTRY_VERIFY(page.texts.contains(QStringLiteral("{\"t\":\"pong\"}")));
    QCOMPARE(errors().size(), 3);
    QTRY_COMPARE(s.doc().strokes.size(), 2);
}

void LivePenWebTest::pointBoundsInAll()
{
    Served s;
    QList<int> ids;
    for (const char* peer : {"10.0.0.1", "10.0.0.2", "10.0.0.3"})
        ids << s.web.addClient(s.board, nullptr, QString::fromLatin1(peer));
    const auto move = [&](int id, const QString& sid, int from, int n) {
        QJsonArray pts;
        for (int i = from; i < from + n; ++i)
            pts << double(i % 2) * 0.005 << double(i) / 20000.0 << -1;
        s.web.receive(id, QString::fromUtf8(QJsonDocument(QJsonObject{{"t", "move"}, {"sid", sid}, {"pts", pts}})
                                                .toJson(QJsonDocument::Compact)));
    };
    for (int i = 0; i < ids.size(); ++i)
        s.web.receive(ids[i], QStringLiteral(R"({"t":"down","sid":"s","x":0,"y":0})"));
    QCOMPARE(s.doc().strokes.size(), 3);
    const auto total = [&] {
        qsizetype points = 0;
        for (const livepen::Stroke& stroke : s.doc().strokes)
            points += stroke.points.size();
        return points;
    };
    for (int id : ids)
        move(id, QStringLiteral("s"), 1, 2000);
    QCOMPARE(total(), qsizetype(livepen::InkBounds::kPointBurst));
    // Half a second: 4,000 more between them, though each peer may take
    // more than a third of that.
    s.clock->advance(500);
    for (int id : ids)
        move(id, QStringLiteral("s"), 3001, 2000);
    QCOMPARE(total(), qsizetype(2 * livepen::InkBounds::kPointBurst));

    // The network's pace in all is spent: a page of this computer draws at
    // its own pace, never counted in all.
    const int here = s.web.addClient(s.board, nullptr, QStringLiteral("127.0.0.1"));
    s.web.receive(here, QStringLiteral(R"({"t":"down","sid":"s","x":0,"y":0})"));
    move(here, QStringLiteral("s"), 1, 3000);
    QCOMPARE(total(), qsizetype(2 * livepen::InkBounds::kPointBurst + 3001));
    for (int id : ids)
        move(id, QStringLiteral("s"), 6001, 10);
    QCOMPARE(total(), qsizetype(2 * livepen::InkBounds::kPointBurst + 3001));

    // The addresses of one IPv6 /64 draw at one pace: a quarter of a
    // second after the first spent its burst, the second draws what the
    // /64's pace gave back (500), though the pace in all gave back more.
    s.clock->advance(60000);
    const qsizetype before = total();
    const int first = s.web.addClient(s.board, nullptr, QStringLiteral("2001:db8::1"));
    s.web.receive(first, QStringLiteral(R"({"t":"down","sid":"s","x":0,"y":0})"));
    move(first, QStringLiteral("s"), 1, livepen::InkBounds::kPointBurst);
    QCOMPARE(total(), before + livepen::InkBounds::kPointBurst);
    s.clock->advance(250);
    const int second = s.web.addClient(s.board, nullptr, QStringLiteral("2001:db8::2"));
    s.web.receive(second, QStringLiteral(R"({"t":"down","sid":"s","x":0,"y":0})"));
    move(second, QStringLiteral("s"), 1, 3000);
    QCOMPARE(total(), before + livepen::InkBounds::kPointBurst + livepen::InkBounds::kPointsPerSecond / 4);
}

// The pages and the strokes untrusted callers give LivePenDraw (over the
// API, or from a page as a function) draw under one pace, by peer address
// and in all; a page's function call is trusted as the API's calls from
// its address are.
void LivePenWebTest::onePaceWithLivePenDraw()
{
    Served s;
    const int page = s.web.addClient(s.board, nullptr, QStringLiteral("10.0.0.5"));
    s.web.receive(page, QStringLiteral(R"({"t":"down","sid":"s","x":0,"y":0})"));
    QJsonArray pts;
    for (int i = 1; i < 4000; ++i)
        pts << double(i % 2) * 0.005 << double(i) / 20000.0 << -1;
    s.web.receive(
        page,
        QString::fromUtf8(
            QJsonDocument(QJsonObject{{"t", "move"}, {"sid", "s"}, {"pts", pts}}).toJson(QJsonDocument::Compact)));
    QCOMPARE(s.doc().strokes.first().points.size(), qsizetype(livepen::InkBounds::kPointBurst));
    const auto draw = [&s](const QString& peer, const QString& value) {
        FunctionCall call;
        call.function = QStringLiteral("LivePenDraw");
        call.input = QStringLiteral("3");
        call.value = value;
        call.peer = peer;
        call.untrustedPeer = true;
        return s.engine.dispatch(call).message;
    };
    const QString shortStroke = QStringLiteral("Pen;;;0.1,0.1;0.2,0.2");
    QCOMPARE(draw(QStringLiteral("10.0.0.5"), shortStroke), livepen::InkBounds::tooFastText());
    // Another address finds the pace of all drawn empty too, until it fills.
    QCOMPARE(draw(QStringLiteral("10.0.0.6"), shortStroke), livepen::InkBounds::tooFastText());
    s.clock->advance(100);
    QCOMPARE(draw(QStringLiteral("10.0.0.6"), shortStroke), successMessage());
    QCOMPARE(s.doc().strokes.size(), 2);

    // A zigzag across the picture as a page's function: refused from the
    // network, drawn for a page on this computer as before.
    QStringList zigzag{QStringLiteral("Pen"), QString(), QString()};
    for (int i = 0; i < 100; ++i)
        zigzag << QStringLiteral("%1,0.5").arg(i % 2 ? 0.95 : 0.05);
    const QString function = QString::fromUtf8(
        QJsonDocument(QJsonObject{{"t", "fn"}, {"f", "LivePenDraw"}, {"v", zigzag.join(QLatin1Char(';'))}})
            .toJson(QJsonDocument::Compact));
    s.clock->advance(2000);
    const int far = s.web.addClient(s.board, nullptr, QStringLiteral("10.0.0.7"));
    s.web.receive(far, function);
    QCOMPARE(s.doc().strokes.size(), 2);
    const int near = s.web.addClient(s.board, nullptr, QStringLiteral("127.0.0.1"));
    s.web.receive(near, function);
    QCOMPARE(s.doc().strokes.size(), 3);
    QCOMPARE(s.doc().strokes.last().points.size(), 100);
}

// What a page sends is paced before it is read: past 320 KiB after a pause
// from one address (160 KiB a second), or from all pages together, a
// message is dropped unread, the page told why, however few points it has.
void LivePenWebTest::messagesArePacedBeforeTheyAreRead()
{
    Served s;
    Page page;
    QVERIFY(page.open(s.socketUrl("key=" + id(s.board))));
    page.waitFor(QStringLiteral("state"));
    // Ten points in a message of 200 KiB.
    const auto padded = [](const char* sid, int from) {
        QJsonArray pts;
        for (int i = from; i < from + 10; ++i)
            pts << double(i % 2) * 0.01 << double(i) / 100.0 << -1;
        return QJsonObject{{"t", "move"}, {"sid", sid}, {"pts", pts}, {"pad", QString(200 * 1024, u'x')}};
    };
    const auto pointsNow = [&s] { return s.doc().strokes.value(0).points.size(); };
    const auto pong = [&page] { return page.texts.count(QStringLiteral("{\"t\":\"pong\"}")); };
    page.send({{"t", "down"}, {"sid", "a"}, {"x", 0.0}, {"y", 0.0}});
    page.send(padded("a", 1));
    page.send(padded("a", 11));
    page.send({{"t", "ping"}});
    QTRY_COMPARE(pong(), 1);
    QCOMPARE(pointsNow(), 11);
    QCOMPARE(page.ofType(QStringLiteral("error")).size(), 1);
    QCOMPARE(page.ofType(QStringLiteral("error")).first().value("message").toString(),
             QStringLiteral("Too many points: at most 2000 a second."));
    // A second later there is room again.
    s.clock->advance(1000);
    page.send(padded("a", 21));
    page.send({{"t", "ping"}});
    QTRY_COMPARE(pong(), 2);
    QCOMPARE(pointsNow(), 21);

    // The pace of all pages: a second address, with all of its own pace,
    // finds it drawn down by the first.
    s.clock->advance(10000);
    const int first = s.web.addClient(s.board, nullptr, QStringLiteral("10.0.0.1"));
    const int second = s.web.addClient(s.board, nullptr, QStringLiteral("10.0.0.2"));
    const auto text = [](const QJsonObject& message) {
        return QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
    };
    s.web.receive(first, QStringLiteral(R"({"t":"down","sid":"b","x":0,"y":0})"));
    s.web.receive(second, QStringLiteral(R"({"t":"down","sid":"c","x":0,"y":0})"));
    s.web.receive(first, text(padded("b", 1)));
    s.web.receive(second, text(padded("c", 1)));
    QCOMPARE(s.doc().strokes.size(), 3);
    QCOMPARE(s.doc().strokes.at(1).points.size(), 11);
    QCOMPARE(s.doc().strokes.at(2).points.size(), 1);
}

// A page's function calls are paced: 40 after a pause, 20 a second from one
// address; past that a call is answered why and not made.
void LivePenWebTest::functionCallsArePaced()
{
    Served s;
    Page page;
    QVERIFY(page.open(s.socketUrl("key=" + id(s.board))));
    page.waitFor(QStringLiteral("state"));
    for (int i = 0; i < 45; ++i)
        page.send({{"t", "fn"}, {"f", "LivePenWidth"}, {"v", QString::number(2 + i)}});
    QTRY_COMPARE(page.ofType(QStringLiteral("result")).size(), 45);
    const QList<QJsonObject> results = page.ofType(QStringLiteral("result"));
    for (int i = 0; i < 45; ++i)
        QCOMPARE(results[i].value("ok").toBool(), i < livepen::InkBounds::kCallBurst);
    QCOMPARE(results.last().value("message").toString(), QStringLiteral("Too many calls: at most 20 a second."));
    QCOMPARE(s.engine.input(s.board)->livePen.width, double(2 + livepen::InkBounds::kCallBurst - 1));
    // Half a second: ten more.
    s.clock->advance(500);
    for (int i = 0; i < 12; ++i)
        page.send({{"t", "fn"}, {"f", "LivePenWidth"}, {"v", QString::number(50 + i)}});
    QTRY_COMPARE(page.ofType(QStringLiteral("result")).size(), 57);
    QCOMPARE(s.engine.input(s.board)->livePen.width, 59.0);
}

// A freehand stroke from a page ends its growth at 100,000 pixels of
// length (of a 1920x1080 picture): a zigzag across the whole picture stops
// after 57 of its 1,728-pixel segments, and the page is told; a rectangle
// dragged to and fro as long is no freehand stroke.
void LivePenWebTest::strokeLength()
{
    Served s;
    Page page;
    QVERIFY(page.open(s.socketUrl("key=" + id(s.board))));
    page.waitFor(QStringLiteral("state"));
    s.doc().setAspect(16.0 / 9.0);
    QJsonArray across;
    for (int i = 1; i <= 200; ++i)
        across << (i % 2 ? 0.95 : 0.05) << 0.5 << -1;
    page.send({{"t", "down"}, {"sid", "z"}, {"x", 0.05}, {"y", 0.5}});
    page.send({{"t", "move"}, {"sid", "z"}, {"pts", across}});
    const QJsonObject told = page.waitFor(QStringLiteral("error"));
    QCOMPARE(told.value("message").toString(), QStringLiteral("The stroke is full: at most 100000 pixels long."));
    QCOMPARE(s.doc().strokes.first().points.size(), 1 + 57);
    page.send({{"t", "up"}, {"sid", "z"}});

    s.clock->advance(2000);
    s.pen().tool = livepen::Tool::Rectangle;
    page.send({{"t", "down"}, {"sid", "r"}, {"x", 0.05}, {"y", 0.1}});
    page.send({{"t", "move"}, {"sid", "r"}, {"pts", across}});
    page.send({{"t", "ping"}});
    QTRY_VERIFY(page.texts.contains(QStringLiteral("{\"t\":\"pong\"}")));
    QCOMPARE(s.doc().strokes.last().tool, livepen::Tool::Rectangle);
    QCOMPARE(s.doc().strokes.last().points.last().x, 0.05f);
    QCOMPARE(page.ofType(QStringLiteral("error")).size(), 1);
}

// A page that reads nothing is sent nothing more once 1 MiB waits for it:
// the drawing's updates and its answers wait until it reads.
void LivePenWebTest::unreadPageGetsNoMore()
{
    Served s;
    test::RawClient page(s.server.port(), false);
    // A small receive buffer: what the page does not read soon waits in the server.
    QTRY_COMPARE(page.socket.state(), QAbstractSocket::ConnectedState);
    page.socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    page.send(test::upgradeRequest("/livepen/ws?key=" + id(s.board), "127.0.0.1:" + QByteArray::number(s.server.port())));
    QTRY_COMPARE(s.web.clients().size(), 1);
    WebSocketLink* socket = s.web.clients().first().socket.data();
    QVERIFY(socket);
    // Each tick a new stroke of 20,000 points, about a quarter of a megabyte
    // of "draw": once more than 1 MiB waits, a tick sends nothing.
    constexpr int kRuns = 80;
    int held = 0;
    for (int run = 0; run < kRuns; ++run) {
        QList<livepen::Point> points;
        for (int i = 0; i < 20000; ++i)
            points.append(livepen::Point{float(0.1 + 0.8 * (i % 2)), float(0.01 + 0.98 * i / 20000.0), -1, 0});
        QVERIFY(s.doc().addStroke(s.pen(), points, s.clock->now()) != 0);
        const qint64 before = socket->bytesToWrite();
        s.web.push();
        if (before > control::LivePenWeb::kMaxUnsent) {
            QCOMPARE(socket->bytesToWrite(), before);
            ++held;
        } else {
            QVERIFY(socket->bytesToWrite() > before);
        }
        QTest::qWait(5);
    }
    QVERIFY(held > 0);
}

void LivePenWebTest::functions()
{
    Served s;
    Page page;
    QVERIFY(page.open(s.socketUrl("key=" + id(s.board))));
    page.waitFor(QStringLiteral("state"));
    qsizetype before = page.messages.size();
    page.send({{"t", "fn"}, {"f", "livepentool"}, {"v", "Arrow"}});
    QJsonObject result = page.waitFor(QStringLiteral("result"), before);
    QCOMPARE(result.value("f").toString(), QStringLiteral("livepentool"));
    QVERIFY(result.value("ok").toBool());
    QCOMPARE(s.pen().tool, livepen::Tool::Arrow);
    tick(s.web);
    QTRY_COMPARE(page.ofType(QStringLiteral("state")).last().value("tool").toString(), QStringLiteral("Arrow"));

    // Cut is no live pen function: refused, nothing run.
    int cuts = 0;
    s.engine.reg(QStringLiteral("Cut"), [&](const FunctionCall&) {
        ++cuts;
        return FunctionResult::success();
    });
    before = page.messages.size();
    page.send({{"t", "fn"}, {"f", "Cut"}});
    result = page.waitFor(QStringLiteral("result"), before);
    QVERIFY(!result.value("ok").toBool());
    QCOMPARE(result.value("message").toString(), QStringLiteral("Only LivePen* functions."));
    QCOMPARE(cuts, 0);
    // Too long a name is refused alike; the engine's refusal comes back with its message.
    before = page.messages.size();
    page.send({{"t", "fn"}, {"f", QStringLiteral("LivePen") + QString(40, u'x')}});
    QCOMPARE(page.waitFor(QStringLiteral("result"), before).value("message").toString(),
             QStringLiteral("Only LivePen* functions."));
    before = page.messages.size();
    page.send({{"t", "fn"}, {"f", "LivePenWidth"}, {"v", "wide"}});
    result = page.waitFor(QStringLiteral("result"), before);
    QVERIFY(!result.value("ok").toBool());
    QVERIFY(!result.value("message").toString().isEmpty());
    QCOMPARE(s.pen().width, 6.0);
}

void LivePenWebTest::removalAndClosing()
{
    Served s;
    // A page closed while drawing leaves no open stroke.
    {
        Page page;
        QVERIFY(page.open(s.socketUrl("key=" + id(s.board))));
        page.waitFor(QStringLiteral("state"));
        page.send({{"t", "down"}, {"sid", "s1"}, {"x", 0.1}, {"y", 0.1}});
        QTRY_COMPARE(s.doc().strokes.size(), 1);
        QVERIFY(!s.doc().strokes.first().finished);
    }
    QTRY_VERIFY(s.web.clients().isEmpty());
    QVERIFY(s.doc().strokes.first().finished);
    QCOMPARE(s.doc().activeCount(), 0);

    // Removing the input: "bye" "removed" and a normal close for each client.
    Page first;
    Page second;
    QVERIFY(first.open(s.socketUrl("key=" + id(s.board))));
    QVERIFY(second.open(s.socketUrl("key=" + id(s.board))));
    first.waitFor(QStringLiteral("state"));
    second.waitFor(QStringLiteral("state"));
    s.removeInput(s.board);
    QTRY_VERIFY(first.closed && second.closed);
    for (Page* page : {&first, &second}) {
        const QJsonObject bye = page->messages.last();
        QCOMPARE(bye.value("t").toString(), QStringLiteral("bye"));
        QCOMPARE(bye.value("reason").toString(), QStringLiteral("removed"));
        QCOMPARE(page->socket.closeCode(), QWebSocketProtocol::CloseCodeNormal);
    }
    QVERIFY(s.web.clients().isEmpty());
}

void LivePenWebTest::fadingAndLaser()
{
    Served s;
    s.pen().fade = 3;
    s.clock->set(1000);
    Page page;
    QVERIFY(page.open(s.socketUrl("key=" + id(s.board))));
    page.waitFor(QStringLiteral("state"));
    page.send({{"t", "down"}, {"sid", "f"}, {"x", 0.1}, {"y", 0.1}});
    page.send({{"t", "move"}, {"sid", "f"}, {"pts", points({0.5, 0.5, -1})}});
    page.send({{"t", "up"}, {"sid", "f"}});
    QTRY_VERIFY(!s.doc().strokes.isEmpty() && s.doc().strokes.first().finished);
    // A laser stroke drawn at the same time is never sent.
    s.pen().tool = livepen::Tool::Laser;
    page.send({{"t", "down"}, {"sid", "l"}, {"x", 0.3}, {"y", 0.3}});
    page.send({{"t", "move"}, {"sid", "l"}, {"pts", points({0.6, 0.6, -1})}});
    QTRY_COMPARE(s.doc().strokes.size(), 2);
    tick(s.web);
    QTRY_VERIFY(!page.ofType(QStringLiteral("draw")).isEmpty());
    // The server's own push timer may have sent the first stroke before this
    // tick ("ids" comes only when the list changes): every draw so far
    // together names and carries the first stroke alone.
    QJsonArray ids;
    QSet<qint64> carried;
    for (const QJsonObject& draw : page.ofType(QStringLiteral("draw"))) {
        if (draw.contains("ids"))
            ids = draw.value("ids").toArray();
        for (const QJsonValue& stroke : draw.value("strokes").toArray())
            carried.insert(stroke.toObject().value("id").toInteger());
    }
    QCOMPARE(ids.size(), 1);
    QCOMPARE(carried, (QSet<qint64>{qint64(s.doc().strokes.first().id)}));

    // Once past its fade time the stroke is re-sent with a falling "o" and no points.
    double last = 1.0;
    int fades = 0;
    for (qint64 t = 1000 + 3000 + 100; t < 1000 + 3000 + 2000; t += 200) {
        s.clock->set(t);
        const qsizetype before = page.messages.size();
        tick(s.web);
        const QJsonObject draw = page.waitFor(QStringLiteral("draw"), before);
        if (draw.isEmpty())
            break;
        const QJsonArray strokes = draw.value("strokes").toArray();
        for (const QJsonValue& value : strokes) {
            const QJsonObject stroke = value.toObject();
            QVERIFY(stroke.value("tool").toString() != QStringLiteral("Laser"));
            QVERIFY(stroke.value("pts").toArray().isEmpty());
            QVERIFY(stroke.value("from").toInt() > 0);
            QVERIFY(stroke.value("o").toDouble() <= last);
            last = stroke.value("o").toDouble();
            ++fades;
        }
        QVERIFY(!draw.contains("ids"));
    }
    QVERIFY(fades >= 2);
    QVERIFY(last < 1.0);
}

QTEST_MAIN(LivePenWebTest)
#include "tst_livepenweb.moc"
