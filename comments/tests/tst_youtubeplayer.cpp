// The YouTube player without a web engine: the page address and origin,
// the loopback page server, the player link's commands and events (first
// and later sendings, next and previous, loop on lists, seek throttling and
// settling, the player's own play and pause, the end, errors and loads) and
// the oEmbed fetcher against a fake service on loopback.
#include "comments/commentsarea.h"
#include "youtube/youtubeoembed.h"
#include "youtube/youtubepage.h"
#include "youtube/youtubeplayerlink.h"
#include "comments/youtubesource.h"
#include "engine/engine.h"

#include "youtube/tests/fakehttp.h"
#include "media/tests/loglines.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

using namespace tolv;
using media::YouTubeOEmbed;
using media::YouTubePlayerLink;

namespace {

// One well-formed video id shared by the inputs, the oEmbed requests and the expected addresses.
// load() sets it against "not an id", which the link refuses to send.
const QString kId = QStringLiteral("dQw4w9WgXcQ");

// Hands over a factory, not a finished area, so the area is built later from the context passed to
// the lambda.
void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<comments::CommentsArea>(context); }});
}

// Text that is not a JSON object gives an empty object here, and reading a key from it gives an
// undefined value. Callers therefore pass toBool() the opposite of what they expect, so that a
// missing key fails the comparison.
QJsonObject json(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// Takes the fields by value, so the marker goes into a private copy. firstAndLaterSendings() shows
// that the link refuses an event without this marker.
QString event(QJsonObject fields)
{
    fields.insert(QStringLiteral("zevoYouTube"), 1);
    return QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact));
}

// The commands a link sent, as their "cmd" words.
QStringList words(const QStringList& sent)
{
    // Text without a "cmd" still adds an empty word, so the result has as many entries as the link
    // sent and stays in the same order.
    QStringList out;
    for (const QString& text : sent)
        out << json(text).value(QLatin1String("cmd")).toString();
    return out;
}

// A production of YouTube inputs on a manual clock, and one link to the page.
struct Player {
    // The order of these members matters. The engine is built from the clock, and the link,
    // declared last, is destroyed first, while the engine and the sent list it refers to still
    // exist.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000000);
    Engine engine{clock};
    QUuid key;
    QStringList sent;
    std::unique_ptr<YouTubePlayerLink> link;

    // The options follow the id directly, so they bring their own leading bar: "|Start=20" gives
    // "YouTube|dQw4w9WgXcQ|Start=20|Title=Clip". With list set, the input also gets two entries
    // and counts as a list.
    explicit Player(const QString& options = QString(), bool list = false)
    {
        const FunctionResult r = engine.dispatch(QStringLiteral("AddInput"), QString(),
                                                 QStringLiteral("YouTube|%1%2|Title=Clip").arg(kId, options));
        key = engine.lastAddedKey();
        if (!r.ok)
            qWarning("AddInput: %s", qPrintable(r.message));
        // The entries go in before the link is made, because the link is given the item in its
        // constructor.
        if (list) {
            youtube::Entry entry;
            entry.videoId = kId;
            item().youtube.entries = {entry, entry};
        }
        // The callback keeps this pointer, so a Player has to stay where it was built. Commands
        // land in sent as raw JSON text.
        link = std::make_unique<YouTubePlayerLink>(item(), engine, [this](const QString& text) { sent << text; });
    }

    // Looks the input up by key at each call and hands out the engine's own item, so tests can
    // change fields directly. The key must name an existing input, since the pointer is
    // dereferenced at once.
    InputItem& item() { return *engine.mutableInput(key); }
    void apply() { link->apply(item()); }
    bool post(const QJsonObject& fields) { return link->handleMessage(event(fields)); }
    bool ready() { return post({{"ev", "ready"}, {"state", -1}}); }
    // Returns the commands so far and empties the list, so a later check of sent sees just what
    // came after this call.
    QStringList take()
    {
        const QStringList out = sent;
        sent.clear();
        return out;
    }
};

// Serves requests for "thumbs.test" from the test's loopback server.
class RewritingAccess : public QNetworkAccessManager {
public:
    // Lets a test use an https address with a public-looking host, which the thumbnail rule
    // accepts, while the bytes come from a plain http server on this port.
    RewritingAccess(quint16 port, QObject* parent) : QNetworkAccessManager(parent), port_(port) {}

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override
    {
        QNetworkRequest changed = request;
        if (request.url().host() == QLatin1String("thumbs.test")) {
            QUrl url = request.url();
            url.setScheme(QStringLiteral("http"));
            url.setHost(QStringLiteral("127.0.0.1"));
            url.setPort(port_);
            changed.setUrl(url);
        }
        return QNetworkAccessManager::createRequest(op, changed, data);
    }

private:
    quint16 port_;
};

// A PNG picture of noise (which does not compress).
QByteArray pngBytes(const QSize& size)
{
    // The fixed seed gives the same picture in each run. At 1000 by 800 the raw pixels take 1000 *
    // 800 * 4 = 3,200,000 bytes, and noise keeps the PNG near that size, which thumbnailFetch()
    // needs to get above the cap.
    QImage picture(size, QImage::Format_ARGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < size.height(); ++y) {
        // A pixel of this format is one 32-bit value, so a whole random number fills it, alpha
        // included.
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = noise.generate();
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// Sends raw bytes to the page server and collects the answer until it closes.
QByteArray askServer(const QByteArray& request)
{
    QTcpSocket socket;
    // The port is not fixed, so it is read back from the page base. initTestCase() has already
    // checked that the base is not empty.
    socket.connectToHost(QHostAddress::LocalHost, QUrl(media::youtubepage::localPageBase()).port());
    if (!socket.waitForConnected(5000))
        return "no connection";
    socket.write(request);
    QByteArray answer;
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] { answer += socket.readAll(); });
    // Waiting this way runs the event loop, which delivers readyRead and would also let a server
    // living in this thread do its work. A blocking wait on the socket would not.
    const bool closed = QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 10000);
    // Picks up bytes that may have arrived with the close, after the last readyRead was handled.
    answer += socket.readAll();
    // A timeout gets its own text, so an empty result means that the server closed the connection
    // without answering. pageServerCutsLongRequests() relies on that difference.
    return closed ? answer : QByteArray("still open");
}

} // namespace

// Qt Test runs the private slots in the order declared here. initTestCase() and cleanupTestCase()
// run once around them all, cleanup() runs after each function and each data row, and a slot
// ending in _data fills the table for the function it is named after.
class YouTubePlayerTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void pageAddress();
    void pageOrigin_data();
    void pageOrigin();
    void pageServer_data();
    void pageServer();
    void pageServerCutsLongRequests();
    void firstAndLaterSendings();
    void nextAndPrevious();
    void loopOnLists();
    void seekHeldUntilReady();
    void seekThrottle();
    void seekSettling();
    void ownPlayAndPause();
    void endOfVideo();
    void errors_data();
    void errors();
    void load();
    void resumeRule_data();
    void resumeRule();
    void oembedStatus_data();
    void oembedStatus();
    void oembedRequest();
    void oembedLimits();
    void thumbnailRule_data();
    void thumbnailRule();
    void thumbnailFetch();
};

// Order matters: the variable is cleared before the page code is used, so a value from the calling
// shell cannot change the results, and lines are kept before the first call for the page base,
// because pageAddress() later looks for the server's log line among them.
void YouTubePlayerTest::initTestCase()
{
    qunsetenv("ZEVO_YOUTUBE_PAGE_ORIGIN");
    test::keepLines();
    QVERIFY(!media::youtubepage::localPageBase().isEmpty());
}

void YouTubePlayerTest::cleanupTestCase()
{
    test::restoreLog();
}

// The environment variable, the endpoint and the access factory are shared by the whole process,
// so they are reset after each row, even a failed one. The factory from thumbnailFetch() refers to
// a local variable of that function and must be gone before another test builds a fetcher.
void YouTubePlayerTest::cleanup()
{
    qunsetenv("ZEVO_YOUTUBE_PAGE_ORIGIN");
    YouTubeOEmbed::setEndpoint(QString());
    YouTubeOEmbed::setAccessFactory(nullptr);
}

void YouTubePlayerTest::pageAddress()
{
    const QString base = media::youtubepage::localPageBase();
    const quint16 port = QUrl(base).port();
    QCOMPARE(base, QStringLiteral("http://127.0.0.1:%1/player/youtube/").arg(port));
    // Exactly one such line may exist: asking for the base again has to reuse the running server,
    // not start and announce another.
    QCOMPARE(test::linesWith(QStringLiteral("YouTube page server: http://127.0.0.1:%1/player/youtube/").arg(port))
                 .size(),
             1);

    Player player(QStringLiteral("|Start=30|Volume=80|Captions=ko"));
    const QString address = media::youtubepage::pageUrl(player.item(), QStringLiteral("ko"));
    QVERIFY2(address.startsWith(base + QLatin1Char('?')), qPrintable(address));
    QStringList keys;
    for (const auto& [key, value] : QUrlQuery(QUrl(address)).queryItems())
        keys << key;
    // Comparing lists checks the order of the keys as well as their presence. Nothing set list,
    // end, mute or loop here, so those keys have to be absent, not present with empty values.
    QCOMPARE(keys, (QStringList{"v", "start", "vol", "cc", "cclang", "hl"}));

    // Every item that applies, in order.
    InputItem& item = player.item();
    // The same item is changed in place and the address built again without going through the
    // link, which shows that the address is worked out from the current fields at each call.
    item.youtube.list = QStringLiteral("PLabcdefgh12");
    item.youtube.index = 2;
    item.youtube.end = 90;
    item.youtube.playerMuted = true;
    item.loop = true;
    item.youtube.liveHint = true;
    item.youtube.directControl = true;
    const QUrlQuery query(QUrl(media::youtubepage::pageUrl(item, QStringLiteral("en-GB"))));
    keys.clear();
    for (const auto& [key, value] : query.queryItems())
        keys << key;
    QCOMPARE(keys, (QStringList{"v", "list", "index", "start", "end", "mute", "vol", "loop", "live", "cc", "cclang",
                                "controls", "hl"}));
    QCOMPARE(query.queryItemValue(QStringLiteral("hl")), QStringLiteral("en-GB"));
}

// The https origin row shows the value being trimmed, its host put in lower case and the player
// path added. An address that already has a path is kept as it is and does not change the host,
// which stays "app.zevo.zevo". "NoReferrer" is a keyword, not an address, and is the one row with
// an anonymous page.
void YouTubePlayerTest::pageOrigin_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("anonymous");
    const QString local = media::youtubepage::localPageBase();
    QTest::newRow("local") << "Local" << local << "app.zevo.zevo" << false;
    QTest::newRow("https origin") << " https://Studio.Example.org " << "https://studio.example.org/player/youtube/"
                                  << "studio.example.org" << false;
    QTest::newRow("https page") << "https://example.org/my/page.html" << "https://example.org/my/page.html"
                                << "app.zevo.zevo" << false;
    QTest::newRow("http page") << "http://127.0.0.1:9/x/" << "http://127.0.0.1:9/x/" << "app.zevo.zevo" << false;
    QTest::newRow("no referrer") << "NoReferrer" << "https://app.zevo.zevo/player/youtube/" << "app.zevo.zevo"
                                 << true;
}

void YouTubePlayerTest::pageOrigin()
{
    QFETCH(QString, value);
    QFETCH(QString, base);
    QFETCH(bool, anonymous);
    // Rows run in one process and expect different bases, so the variable has to be read at each
    // call and not remembered from the first one.
    qputenv("ZEVO_YOUTUBE_PAGE_ORIGIN", value.toUtf8());
    Player player;
    const QString address = media::youtubepage::pageUrl(player.item(), QStringLiteral("ko"));
    QVERIFY2(address.startsWith(base + QLatin1Char('?')), qPrintable(address));
    QTEST(media::youtubepage::host(), "host");
    QString type;
    // The page text is asked for directly, without the server, and its content type comes back
    // through the pointer.
    const QString page = QString::fromUtf8(media::youtubepage::content(QStringLiteral("/player/youtube/"), &type));
    QCOMPARE(type, QStringLiteral("text/html; charset=utf-8"));
    QCOMPARE(page.contains(QLatin1String("window.__zevoYouTubeAnonymous = true;")), anonymous);
    QCOMPARE(page.contains(QLatin1String("content=\"no-referrer\"")), anonymous);
    // Together with the check before it, this proves that the page carries one of the two referrer
    // policies and not the other.
    QCOMPARE(page.contains(QLatin1String("content=\"strict-origin-when-cross-origin\"")), !anonymous);
}

// Three spellings of the player path give the page, and the query plays no part in the match. HTTP
// method names are case-sensitive, so "get" is refused just like POST, even on a path that exists.
void YouTubePlayerTest::pageServer_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("page");
    auto get = [](const char* target) { return QByteArray("GET ") + target + " HTTP/1.1\r\nHost: x\r\n\r\n"; };
    QTest::newRow("bare path") << get("/player/youtube") << true;
    QTest::newRow("folder with query") << get("/player/youtube/?v=dQw4w9WgXcQ&hl=ko") << true;
    QTest::newRow("index") << get("/player/youtube/index.html") << true;
    QTest::newRow("other below") << get("/player/youtube/other.js") << false;
    QTest::newRow("root") << get("/") << false;
    QTest::newRow("post") << QByteArray("POST /player/youtube/ HTTP/1.1\r\nContent-Length: 0\r\n\r\n") << false;
    QTest::newRow("lower-case get") << QByteArray("get /player/youtube/ HTTP/1.1\r\n\r\n") << false;
}

void YouTubePlayerTest::pageServer()
{
    QFETCH(QByteArray, request);
    QFETCH(bool, page);
    const QByteArray answer = askServer(request);
    // The first empty line ends the head, and the body starts four bytes later. A result above
    // zero also rules out an empty answer and the "no connection" and "still open" texts, which
    // hold no such line.
    const qsizetype split = answer.indexOf("\r\n\r\n");
    QVERIFY2(split > 0, answer.constData());
    // Splitting at the line feed leaves a carriage return on the lines, which trimmed() removes
    // below.
    const QList<QByteArray> head = answer.left(split).split('\n');
    const QByteArray body = answer.mid(split + 4);
    QList<QByteArray> lines;
    for (const QByteArray& line : head)
        lines << line.trimmed();
    const QByteArray type = page ? "text/html; charset=utf-8" : "text/plain";
    // The whole head is compared as a list, so an extra, missing or moved header fails. The
    // expected length is counted from the body received, so a cut body fails too.
    QCOMPARE(lines, (QList<QByteArray>{page ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found", "Content-Type: " + type,
                                       "Content-Length: " + QByteArray::number(body.size()), "Cache-Control: no-store",
                                       "Referrer-Policy: strict-origin-when-cross-origin", "Connection: close"}));
    if (!page) {
        QCOMPARE(body, QByteArray("not found"));
        return;
    }
    QVERIFY(body.contains("<title>ZEVO YouTube player</title>"));
    QVERIFY(body.contains("onYouTubeIframeAPIReady"));
    // The bridge placeholder has to be replaced in the served page, while the anonymous one stays
    // in its place because the variable is unset here.
    QVERIFY(!body.contains("<!--ZEVO_BRIDGE-->"));
    QVERIFY(body.contains("<!--ZEVO_ANONYMOUS-->"));
}

void YouTubePlayerTest::pageServerCutsLongRequests()
{
    // More than 16384 bytes without the end of a head: no answer at all.
    const QByteArray request = "GET /player/youtube/ HTTP/1.1\r\nX-Long: " + QByteArray(16400, 'a');
    // The request is 16439 bytes: 31 for the request line, 8 for the header name and 16400 for its
    // value. An empty result also proves that the connection was closed, since one left open would
    // give "still open".
    QCOMPARE(askServer(request), QByteArray());
    // The server still answers the next one.
    QVERIFY(askServer("GET /player/youtube/ HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 200 OK"));
}

// Follows the link from silence to a full first sending and then to changes alone. The first
// sending states mute, volume and loop even though nobody changed them, because the page's own
// state is not known yet.
void YouTubePlayerTest::firstAndLaterSendings()
{
    Player player;
    player.apply();
    QVERIFY(player.sent.isEmpty()); // nothing before ready
    // Valid JSON without the marker is refused, and so is the bare marker word, which is not JSON.
    // The return value is what tells the caller.
    QVERIFY(!player.link->handleMessage(QStringLiteral("{\"ev\":\"ready\"}")));
    QVERIFY(!player.link->handleMessage(QStringLiteral("zevoYouTube")));

    QVERIFY(player.ready());
    QVERIFY(player.engine.input(player.key)->youtube.status.ready);
    const QStringList first = player.take();
    QCOMPARE(words(first), (QStringList{"mute", "volume", "loop"}));
    // The default of true is there to catch a missing "on", which would otherwise pass as false.
    QCOMPARE(json(first.at(0)).value("on").toBool(true), false);
    QCOMPARE(json(first.at(1)).value("v").toInt(), 100);

    player.apply();
    QVERIFY(player.sent.isEmpty()); // no change, nothing sent

    QVERIFY(player.engine.dispatch(QStringLiteral("Play"), player.key.toString()).ok);
    player.item().youtube.playerVolume = 55;
    player.apply();
    const QStringList later = player.take();
    // Volume comes before play, although Play was dispatched first: the order comes from the link
    // and not from the order of the changes. Mute and loop did not change and are left out.
    QCOMPARE(words(later), (QStringList{"volume", "play"}));
    QCOMPARE(json(later.at(0)).value("v").toInt(), 55);
}

// The request fields are running totals, and the link sends the difference from the last totals it
// saw. The 1 present at the first sending is taken as already done. Raising next from 1 to 3 then
// gives two "next" commands, and previous from 0 to 1 gives one.
void YouTubePlayerTest::nextAndPrevious()
{
    Player player;
    player.item().youtube.nextRequests = 1;
    player.item().playing = true;
    player.apply();
    QVERIFY(player.ready());
    // The first sending sends no steps, and play for a playing input.
    QCOMPARE(words(player.take()), (QStringList{"mute", "volume", "loop", "play"}));

    player.item().youtube.nextRequests = 3;
    player.item().youtube.previousRequests = 1;
    player.apply();
    QCOMPARE(words(player.take()), (QStringList{"next", "next", "previous"}));
}

// A list must not loop its single video, so Loop=True on a list adds no loop to the address and
// sends "on" as false. For a single video the same option does both.
void YouTubePlayerTest::loopOnLists()
{
    Player list(QStringLiteral("|Loop=True"), true);
    QVERIFY(list.item().loop);
    QVERIFY(!media::youtubepage::pageUrl(list.item(), QString()).contains(QLatin1String("loop=")));
    list.apply();
    list.ready();
    const QStringList sent = list.take();
    // Position 2 is the loop command, after mute and volume. value() gives an empty string for a
    // short list instead of failing an assertion.
    QCOMPARE(words(sent).value(2), QStringLiteral("loop"));
    QCOMPARE(json(sent.at(2)).value("on").toBool(true), false);

    Player single(QStringLiteral("|Loop=True"));
    QVERIFY(media::youtubepage::pageUrl(single.item(), QString()).contains(QLatin1String("loop=1")));
    // No apply() is needed before this: the link already knows the item from its constructor.
    single.ready();
    QCOMPARE(json(single.take().at(2)).value("on").toBool(false), true);
}

// Seeks made before ready are held, and the two requests end as one command, sent after the state
// commands. seek() takes milliseconds while the command carries seconds, so the start time of 20
// appears as 20.0.
void YouTubePlayerTest::seekHeldUntilReady()
{
    Player player(QStringLiteral("|Start=20"));
    player.link->seek(0); // 0 with a start time means the start
    player.link->seek(-5);
    QVERIFY(player.sent.isEmpty());
    player.ready();
    const QStringList sent = player.take();
    QCOMPARE(words(sent), (QStringList{"mute", "volume", "loop", "seek"}));
    QCOMPARE(json(sent.at(3)).value("t").toDouble(), 20.0);
}

// The first seek goes out at once. Those at 50 ms and 100 ms after it are held, and the later one
// replaces the earlier, so a drag along the timeline sends its newest position and not each step.
void YouTubePlayerTest::seekThrottle()
{
    Player player;
    player.ready();
    player.take();
    player.link->seek(1000);
    QCOMPARE(words(player.take()), QStringList{"seek"});
    player.clock->advance(50);
    player.link->seek(2000);
    player.clock->advance(50);
    player.link->seek(3000);
    QVERIFY(player.sent.isEmpty());
    // The manual clock stands still here, so the held seek has to come from the event loop, which
    // this macro keeps running until the size matches or its time runs out.
    QTRY_COMPARE(player.sent.size(), 1);
    QCOMPARE(json(player.sent.at(0)).value("t").toDouble(), 3.0);
    // One more pass through the event loop, so that a second queued command would show up before
    // the count is checked again.
    QTest::qWait(0);
    QCOMPARE(player.sent.size(), 1); // 2000 was never sent
}

// After a seek the player may still report its old place, which would make the shown position jump
// back. Times far from the target are therefore withheld until one comes near it or enough time
// has passed.
void YouTubePlayerTest::seekSettling()
{
    Player player;
    player.ready();
    // A known starting value shows that neither the seek itself nor the withheld tick writes the
    // position.
    player.item().position = 5000;
    player.link->seek(60000);
    player.clock->advance(1000);
    player.post({{"ev", "tick"}, {"state", 1}, {"time", 70.0}, {"duration", 300.0}});
    QCOMPARE(player.item().position, 5000); // 10 s away, 1 s after the seek: withheld
    // Only the position is held back: the duration from the same tick, 300.0 seconds, is stored as
    // 300000 ms.
    QCOMPARE(player.item().duration, 300000);
    player.post({{"ev", "tick"}, {"state", 1}, {"time", 60.4}, {"duration", 300.0}});
    QCOMPARE(player.item().position, 60400); // near the target: reported, target cleared

    player.link->seek(200000);
    player.clock->advance(3000);
    player.post({{"ev", "tick"}, {"state", 1}, {"time", 70.0}, {"duration", 300.0}});
    // 70 s is 130 s away from the target of 200 s, so distance alone would still withhold it. The
    // waiting time is what lets it through.
    QCOMPARE(player.item().position, 70000); // 3 s after the seek: reported
    player.clock->advance(10);
    player.post({{"ev", "tick"}, {"state", 1}, {"time", 71.0}, {"duration", 300.0}});
    // A further far-off time is taken too, so the target was dropped and not merely skipped once.
    QCOMPARE(player.item().position, 71000);
}

// The play command goes out at ready. A pause reported 1000 ms later may be an echo from before
// that command and is ignored, while one at 2000 ms lies outside the 1.5 s window and counts as
// the player's own.
void YouTubePlayerTest::ownPlayAndPause()
{
    Player player;
    QVERIFY(player.engine.dispatch(QStringLiteral("Play"), player.key.toString()).ok);
    player.apply();
    player.ready();
    QCOMPARE(words(player.take()).last(), QStringLiteral("play"));

    player.clock->advance(1000);
    player.post({{"ev", "state"}, {"state", 2}});
    QVERIFY(player.item().playing); // within 1.5 s of our play: ignored

    player.clock->advance(1000);
    player.post({{"ev", "state"}, {"state", 2}});
    QVERIFY(!player.item().playing); // the player paused itself
    player.apply();
    // The link has to treat the player's own change as already sent. Otherwise it would send a
    // pause back for each pause it hears about.
    QVERIFY(player.sent.isEmpty());

    player.clock->advance(2000);
    player.post({{"ev", "state"}, {"state", 1}});
    QVERIFY(player.item().playing);
    player.apply();
    QVERIFY(player.sent.isEmpty());
}

// State 0 alone does not stop the input. An end marked as looped, or as not final, leaves it
// playing; with neither mark the input stops and becomes completed, and no command goes back to
// the page.
void YouTubePlayerTest::endOfVideo()
{
    Player player;
    QVERIFY(player.engine.dispatch(QStringLiteral("Play"), player.key.toString()).ok);
    player.apply();
    player.ready();
    player.take();
    player.post({{"ev", "state"}, {"state", 0}, {"looped", true}});
    QVERIFY(player.item().playing);
    player.post({{"ev", "state"}, {"state", 0}, {"final", false}});
    QVERIFY(player.item().playing);
    player.post({{"ev", "state"}, {"state", 0}});
    QVERIFY(!player.item().playing);
    QVERIFY(player.item().completed);
    player.apply();
    QVERIFY(player.sent.isEmpty());
}

// The first two rows end as status -1, which stands for the page's own failure to connect. Other
// codes are kept as the status, and a code without a text of its own, such as 7, gets a general
// message with the number in it.
void YouTubePlayerTest::errors_data()
{
    QTest::addColumn<QJsonValue>("code");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("missing") << QJsonValue() << -1 << "YouTube에 연결할 수 없습니다 (네트워크)";
    QTest::newRow("zero") << QJsonValue(0) << -1 << "YouTube에 연결할 수 없습니다 (네트워크)";
    QTest::newRow("2") << QJsonValue(2) << 2 << "YouTube: 잘못된 주소나 설정입니다 (오류 2)";
    QTest::newRow("5") << QJsonValue(5) << 5 << "YouTube: 이 영상은 플레이어에서 재생할 수 없습니다 (오류 5)";
    QTest::newRow("100") << QJsonValue(100) << 100
                         << "YouTube: 영상을 찾을 수 없습니다. 삭제되었거나 비공개입니다 (오류 100)";
    QTest::newRow("150") << QJsonValue(150) << 150 << "YouTube: 퍼가기를 막았거나 볼 수 없는 영상입니다 (오류 150)";
    QTest::newRow("153") << QJsonValue(153) << 153 << "YouTube: 플레이어 구성 오류입니다 (오류 153)";
    QTest::newRow("other") << QJsonValue(7) << 7 << "YouTube 플레이어 오류 7";
}

// Sends one error through the link and then the two events that can clear it. After ready, a
// status of -1 is gone but 150 still shows its text; after state 1 both the text and the status
// are cleared.
void YouTubePlayerTest::errors()
{
    QFETCH(QJsonValue, code);
    QFETCH(int, status);
    QFETCH(QString, text);
    Player player;
    QJsonObject error{{"ev", "error"}, {"detail", "iframe_api"}};
    if (!code.isUndefined())
        error.insert(QStringLiteral("code"), code);
    QVERIFY(player.post(error));
    QCOMPARE(player.item().youtube.status.error, status);
    QCOMPARE(player.item().mediaError, text);
    QCOMPARE(YouTubePlayerLink::errorText(status), text);

    // "ready" clears only the page's own failures; playing clears any.
    player.ready();
    QCOMPARE(player.item().mediaError.isEmpty(), status < 0);
    player.post({{"ev", "state"}, {"state", 1}});
    QVERIFY(player.item().mediaError.isEmpty());
    QCOMPARE(player.item().youtube.status.error, 0);
}

// A raised loadCount is what triggers the command. The new id, start and end travel inside that
// one load, so no separate seek or other command may appear beside it.
void YouTubePlayerTest::load()
{
    Player player;
    player.ready();
    player.take();
    player.item().youtube.loadCount = 1;
    player.item().youtube.videoId = QStringLiteral("abcdefghijk");
    player.item().youtube.start = 12;
    player.item().youtube.end = 40;
    player.apply();
    const QStringList sent = player.take();
    QCOMPARE(words(sent), QStringList{"load"});
    // The whole object is compared, so an extra key fails as well. "play" is false because this
    // input is not playing.
    QCOMPARE(json(sent.at(0)),
             (QJsonObject{{"cmd", "load"}, {"v", "abcdefghijk"}, {"start", 12}, {"end", 40}, {"live", false},
                          {"play", false}}));

    // The count goes up again, but an id of the wrong form gives no command at all.
    player.item().youtube.loadCount = 2;
    player.item().youtube.videoId = QStringLiteral("not an id");
    player.apply();
    QVERIFY(player.sent.isEmpty());
}

// start and end are in seconds, position and the result in milliseconds, and -1 means no resuming.
// The position must be more than 1000 ms past the start: with start 30, 31000 is not above 30000 +
// 1000 and gives -1. An end of 0 means no end, so 1001 resumes there.
void YouTubePlayerTest::resumeRule_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<qint64>("resume");
    QTest::newRow("a second in") << 0 << 0 << qint64(1000) << qint64(-1);
    QTest::newRow("just past a second") << 0 << 0 << qint64(1001) << qint64(1001);
    QTest::newRow("a second past the start") << 30 << 0 << qint64(31000) << qint64(-1);
    QTest::newRow("past the start") << 30 << 0 << qint64(45000) << qint64(45000);
    QTest::newRow("past the end") << 0 << 60 << qint64(90000) << qint64(-1);
    QTest::newRow("before the end") << 0 << 60 << qint64(59000) << qint64(59000);
}

void YouTubePlayerTest::resumeRule()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(qint64, position);
    // A bare item is enough: the rule looks at the item's fields and needs no engine or link.
    InputItem item;
    item.youtube.start = start;
    item.youtube.end = end;
    item.position = position;
    QTEST(youtube::resumePosition(item), "resume");
}

// A 200 counts as success only with a title, and a thumbnail address that is not https is dropped
// without failing the answer. 401 is reported as embedding disabled, 400 and 404 as not found,
// while 403 sets neither flag and says so in the error text. Status 0 stands for no answer.
void YouTubePlayerTest::oembedStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<bool>("notFound");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("thumbnail");
    QTest::newRow("200") << 200
                         << QByteArray(R"({"title":" Song ","author_name":"Band","thumbnail_url":"https://i.test/a.jpg"})")
                         << true << false << false << "" << "https://i.test/a.jpg";
    QTest::newRow("200 plain thumbnail") << 200
                                         << QByteArray(R"({"title":"Song","thumbnail_url":"http://i.test/a.jpg"})")
                                         << true << false << false << "" << "";
    QTest::newRow("200 without title") << 200 << QByteArray(R"({"author_name":"Band"})") << false << false << false
                                       << "oEmbed answer without a title" << "";
    QTest::newRow("401") << 401 << QByteArray() << false << true << false << "embedding disabled (401)" << "";
    QTest::newRow("400") << 400 << QByteArray() << false << false << true << "not found (400)" << "";
    QTest::newRow("404") << 404 << QByteArray() << false << false << true << "not found (404)" << "";
    QTest::newRow("403") << 403 << QByteArray() << false << false << false << "forbidden (403): private or restricted"
                         << "";
    QTest::newRow("500") << 500 << QByteArray() << false << false << false << "HTTP 500" << "";
    QTest::newRow("none") << 0 << QByteArray() << false << false << false << "no answer" << "";
}

void YouTubePlayerTest::oembedStatus()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    const media::OEmbedResult result = YouTubeOEmbed::parse(status, body);
    QCOMPARE(result.httpStatus, status);
    QTEST(result.ok, "ok");
    QTEST(result.embeddingDisabled, "disabled");
    QTEST(result.notFound, "notFound");
    QTEST(result.error, "error");
    QTEST(result.thumbnailUrl, "thumbnail");
    // The first row's title is " Song ", so this also checks that the spaces around it are
    // removed.
    if (result.ok)
        QCOMPARE(result.title, QStringLiteral("Song"));
}

// One fetcher makes three requests in turn, each after the endpoint was changed, so the endpoint
// is read at fetch time. takeFirst() empties the spy, which leaves just the next result for the
// following wait.
void YouTubePlayerTest::oembedRequest()
{
    test::FakeHttp service;
    service.set("/oembed", {"200 OK", "application/json", R"({"title":"Song","author_name":"Band"})", {}});
    service.set("/gone", {"404 Not Found", "application/json", "{}", {}});
    YouTubeOEmbed::setEndpoint(service.base() + QStringLiteral("/oembed"));

    YouTubeOEmbed fetcher;
    QSignalSpy finished(&fetcher, &YouTubeOEmbed::finished);
    fetcher.fetch(youtube::parseLink(kId));
    QVERIFY(finished.wait(10000));
    const auto result = finished.takeFirst().at(0).value<media::OEmbedResult>();
    QVERIFY(result.ok);
    QCOMPARE(result.author, QStringLiteral("Band"));
    // The watch address is one query value, so its colon, slashes, question mark and equals sign
    // have to be percent-encoded. Unencoded, the service could read its parts as parameters of its
    // own.
    QCOMPARE(service.paths.value(0),
             "/oembed?url=https%3A%2F%2Fwww.youtube.com%2Fwatch%3Fv%3D" + kId.toLatin1() + "&format=json");
    QVERIFY(service.heads.value(0).contains("\r\nUser-Agent: ZEVO/"));

    YouTubeOEmbed::setEndpoint(service.base() + QStringLiteral("/gone"));
    fetcher.fetch(youtube::parseLink(kId));
    QVERIFY(finished.wait(10000));
    const auto gone = finished.takeFirst().at(0).value<media::OEmbedResult>();
    QVERIFY(gone.notFound);
    QCOMPARE(gone.error, QStringLiteral("not found (404)"));

    // Nothing listens: status 0 with the network's own text.
    quint16 closed = 0;
    {
        // Port 0 lets the system choose a free port. The probe closes as this block ends, which
        // leaves a port number that was just free and has no listener.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closed = probe.serverPort();
    }
    YouTubeOEmbed::setEndpoint(QStringLiteral("http://127.0.0.1:%1/oembed").arg(closed));
    fetcher.fetch(youtube::parseLink(kId));
    QVERIFY(finished.wait(10000));
    const auto none = finished.takeFirst().at(0).value<media::OEmbedResult>();
    QCOMPARE(none.httpStatus, 0);
    QVERIFY(!none.ok);
    QVERIFY(!none.error.isEmpty());
}

void YouTubePlayerTest::oembedLimits()
{
    test::FakeHttp service;
    // 70 * 1024 is 71680 bytes of title alone, above the limit of 65536. The text is valid JSON
    // with a title, so the size is the one reason to refuse it.
    const QByteArray big = R"({"title":")" + QByteArray(70 * 1024, 'x') + R"("})";
    service.set("/big", {"200 OK", "application/json", big, {}});
    service.set("/moved", {"302 Found", "text/plain", "", "Location: /oembed\r\n"});
    service.set("/oembed", {"200 OK", "application/json", R"({"title":"Song"})", {}});

    YouTubeOEmbed fetcher;
    QSignalSpy finished(&fetcher, &YouTubeOEmbed::finished);
    YouTubeOEmbed::setEndpoint(service.base() + QStringLiteral("/big"));
    fetcher.fetch(youtube::parseLink(kId));
    QVERIFY(finished.wait(10000));
    const auto tooLarge = finished.takeFirst().at(0).value<media::OEmbedResult>();
    QVERIFY(!tooLarge.ok);
    QCOMPARE(tooLarge.error, QStringLiteral("answer too large (over 65536 bytes)"));

    // A redirect is not followed: the answer goes only to its endpoint.
    YouTubeOEmbed::setEndpoint(service.base() + QStringLiteral("/moved"));
    // If the redirect were followed, "/oembed" would answer with a valid title and add a second
    // path. The count growing by exactly one rules that out.
    const qsizetype before = service.paths.size();
    fetcher.fetch(youtube::parseLink(kId));
    QVERIFY(finished.wait(10000));
    const auto moved = finished.takeFirst().at(0).value<media::OEmbedResult>();
    QVERIFY(!moved.ok);
    QCOMPARE(moved.error, QStringLiteral("HTTP 302"));
    QCOMPARE(service.paths.size(), before + 1);
}

// Using https is needed but not enough. Hosts on this machine or its local link are refused in
// their various spellings: mixed case, a name below localhost, the rest of the 127 range, and an
// IPv4 loopback address wrapped in IPv6.
void YouTubePlayerTest::thumbnailRule_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("https") << "https://i.ytimg.com/vi/x/hqdefault.jpg" << true;
    QTest::newRow("http") << "http://i.ytimg.com/vi/x/hqdefault.jpg" << false;
    QTest::newRow("loopback http") << "http://127.0.0.1:8080/api" << false;
    QTest::newRow("loopback") << "https://127.0.0.1/a.jpg" << false;
    QTest::newRow("loopback range") << "https://127.9.9.9/a.jpg" << false;
    QTest::newRow("localhost") << "https://LocalHost/a.jpg" << false;
    QTest::newRow("below localhost") << "https://api.localhost/a.jpg" << false;
    QTest::newRow("ipv6 loopback") << "https://[::1]/a.jpg" << false;
    QTest::newRow("mapped loopback") << "https://[::ffff:127.0.0.1]/a.jpg" << false;
    QTest::newRow("link-local") << "https://169.254.169.254/latest" << false;
    QTest::newRow("ipv6 link-local") << "https://[fe80::1]/a.jpg" << false;
    QTest::newRow("any address") << "https://0.0.0.0/a.jpg" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
}

void YouTubePlayerTest::thumbnailRule()
{
    QFETCH(QString, address);
    QTEST(YouTubeOEmbed::thumbnailAllowed(address), "allowed");
}

void YouTubePlayerTest::thumbnailFetch()
{
    test::FakeHttp pictures;
    pictures.set("/a.png", {"200 OK", "image/png", pngBytes(QSize(8, 6)), {}});
    const QByteArray big = pngBytes(QSize(1000, 800));
    // Guards the test itself: if the limit is ever raised above this picture's size, the test
    // stops here instead of testing nothing.
    QVERIFY(big.size() > YouTubeOEmbed::kThumbnailLimit);
    pictures.set("/big.png", {"200 OK", "image/png", big, {}});
    const quint16 port = pictures.port();
    QPointer<RewritingAccess> access;
    // The factory has to be set before the fetcher is built, and the check after the constructor
    // proves that it was called there. The tracked pointer lets the test watch the same manager
    // that the fetcher uses.
    YouTubeOEmbed::setAccessFactory([port, &access](QObject* parent) {
        access = new RewritingAccess(port, parent);
        return access.data();
    });

    YouTubeOEmbed fetcher;
    QVERIFY(access);
    QSignalSpy ready(&fetcher, &YouTubeOEmbed::thumbnailReady);
    fetcher.fetchThumbnail(QStringLiteral("https://thumbs.test/a.png"));
    QVERIFY(ready.wait(10000));
    QCOMPARE(ready.takeFirst().at(0).value<QImage>().size(), QSize(8, 6));

    // A loopback address is refused before any request; a picture above the
    // cap is cut off and never shown.
    fetcher.fetchThumbnail(pictures.base() + QStringLiteral("/a.png"));
    // This spy starts after the refused call, so the finish it waits for belongs to the big
    // picture. A reply that was cut off also counts as finished.
    QSignalSpy done(access.data(), &QNetworkAccessManager::finished);
    fetcher.fetchThumbnail(QStringLiteral("https://thumbs.test/big.png"));
    QVERIFY(done.wait(10000));
    // Runs what is still queued, so a picture delivered late would be counted before the check for
    // none.
    QCoreApplication::processEvents();
    QCOMPARE(ready.size(), 0);
    // The full list of paths proves two things: the refused loopback address made no second
    // request for "/a.png", and the big picture really was requested.
    QCOMPARE(pictures.paths, (QList<QByteArray>{"/a.png", "/big.png"}));
}

// Runs with a core application, which gives the event loop that sockets and timers need without a
// display. QImage can be used without a GUI application.
QTEST_GUILESS_MAIN(YouTubePlayerTest)
#include "tst_youtubeplayer.moc"
