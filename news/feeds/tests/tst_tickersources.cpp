// The ticker sources service over an engine on a manual clock, against a
// fake MET Norway, feed and article service on this machine's address that
// is not loopback: which sources the news bars ask for, the requests each
// kind sends, what every answer leaves in the engine's ticker data and
// when each source is due again.
#include "engine/tests/enginefixture.h"
#include "news/gfxarea/tests/newsgfxareas.h"
#include "platform/net/hostlookup.h"
#include "platform/net/tests/httppeer.h"
#include "news/bars/weather.h"
#include "news/feeds/tickersources.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using tolv::test::HttpPeer;

namespace {

// One minute of every period in the tests, in ms of the manual clock.
constexpr int kMinute = 100;
// Weather data and weather source ids use latitude and longitude written with four decimals, so
// 126.978 becomes "126.9780". The trailing zero belongs to the key, and a lookup without it finds
// nothing.
const QByteArray kSeoul = "37.5665,126.9780";
const QByteArray kOslo = "59.9139,10.7522";

// The titles go into the XML as they are, without escaping, so a test must pass titles free of &
// and <. An empty list gives a channel with no item.
QByteArray rss(const QStringList& titles)
{
    QByteArray body = "<?xml version=\"1.0\"?><rss><channel>";
    for (const QString& title : titles)
        body += "<item><title>" + title.toUtf8() + "</title></item>";
    return body + "</channel></rss>";
}

// The forecast has a single time step with a fixed symbol, and only the temperature varies. The
// raw strings are joined around the number, so the braces after it must still close everything
// opened before it.
QByteArray metNo(double temperature)
{
    return QByteArray(R"({"type":"Feature","properties":{"timeseries":[{"time":"2024-01-01T00:00:00Z","data":)")
           + R"({"instant":{"details":{"air_temperature":)" + QByteArray::number(temperature)
           + R"(}},"next_1_hours":{"summary":{"symbol_code":"rain"}}}}]}})";
}

// Articles are numbered from 1, so a test can tell from the title which ones were kept and in what
// order. The stale flag is the service's own word about its data, separate from the staleness the
// engine sets after a failed fetch.
QByteArray newsAnswer(int count, bool stale = false)
{
    QJsonArray items;
    for (int i = 1; i <= count; ++i)
        items.append(QJsonObject{{"title", QStringLiteral("기사 %1").arg(i)}, {"press", "연합"}, {"comments", i}});
    return QJsonDocument(QJsonObject{{"items", items}, {"total", count}, {"stale", stale}}).toJson();
}

// The C locale keeps day and month names English on every machine, and the time is turned to UTC
// before the fixed "GMT" is added. Noon UTC on 1 March 2024 plus two hours gives "Fri, 01 Mar 2024
// 14:00:00 GMT". Milliseconds are dropped, so a test that needs an exact difference must use whole
// seconds.
QByteArray httpDate(const QDateTime& at)
{
    return QLocale::c().toString(at.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1() + " GMT";
}

// With located false the coordinates are still filled in, so a test can show that the flag decides
// and not the numbers.
news::WeatherCity city(double latitude, double longitude, bool located = true)
{
    news::WeatherCity c;
    c.name = QStringLiteral("도시");
    c.hasLocation = located;
    c.latitude = latitude;
    c.longitude = longitude;
    return c;
}

news::TickerItem feedItem(const QString& url, int refresh = 15)
{
    news::TickerItem item;
    item.kind = news::TickerKind::Feed;
    item.url = url;
    item.refresh = refresh;
    return item;
}

// An empty sort is allowed and ends up as "comments" in the source's id and request. The id is
// "news:" plus sort, a bar and the section, so with no section it ends in the bar.
news::TickerItem newsItem(const QString& sort, const QString& section, int refresh = 5)
{
    news::TickerItem item;
    item.kind = news::TickerKind::News;
    item.sort = sort;
    item.newsSection = section;
    item.refresh = refresh;
    return item;
}

// An engine with the news areas on a manual clock, a peer serving every
// outside service, and the service under test.
struct Rig {
    // The order of these members matters. The engine's initialiser calls settings(), which reads
    // lan and the peer's port, so both must be declared before it. The sources come last, so they
    // are destroyed first, while the engine and the token they refer to still exist.
    QHostAddress lan = tolv::test::lanAddress();
    HttpPeer peer;
    tolv::test::Rig engine{settings()};
    QByteArray token = "secret-token";
    std::unique_ptr<news::TickerSources> sources;

    Settings settings() const
    {
        // The forecast address points at the peer, so no test reaches the real service. The
        // contact address is only quoted in the User-Agent header, which headers() checks.
        Settings s;
        s.ticker.metNoBase = QStringLiteral("http://%1:%2/").arg(lan.toString()).arg(peer.serverPort());
        s.ticker.contactUrl = QStringLiteral("https://contact.test/zevo");
        return s;
    }

    // This is kept apart from construction so that a test can first set the peer's answers, clear
    // the token or put earlier data in the engine. Until it is called, sources is null and
    // source(), idle() and wanted() may not be used.
    void start()
    {
        sources = std::make_unique<news::TickerSources>(engine.engine);
        sources->setMsPerMinute(kMinute);
        // The token is read through this each time it is asked for, so a Rig must stay where it
        // was built and not be copied or moved.
        sources->setZevoService(QUrl(url("/svc/")), [this] { return token; });
    }

    QString url(const QByteArray& path) const { return peer.url(lan, path); }

    // The input is added first and its settings are replaced afterwards, so inputsDirty() has to
    // follow for the change to be noticed. The returned key lets a test edit the same bar later,
    // after which it must call inputsDirty() again.
    QUuid bar(const news::NewsBarSettings& settings)
    {
        const QUuid key = engine.add(QStringLiteral("Bar"), InputType::NewsBar);
        engine.item(key).newsBar = settings;
        engine.engine.inputsDirty();
        return key;
    }

    const news::TickerData& data() const { return news::newsTickerData(engine.engine); }
    news::NewsGfxArea& area() { return *news::newsGfxAreaOf(engine.engine); }
    qint64 now() const { return engine.clock->now(); }
    // The result is null when no bar asks for the id, so wait until the source is wanted before
    // reading through it.
    const news::TickerSources::Source* source(const QString& id) const { return sources->source(id); }
    // A source that does not exist counts as not idle. Waiting on this therefore waits for the
    // source to appear as well as for its request to end.
    bool idle(const QString& id) const { return source(id) && !source(id)->reply.running(); }
};

news::NewsBarSettings weatherBar(news::WeatherSource from, QList<news::WeatherCity> cities, int refresh = 20)
{
    news::NewsBarSettings bar;
    bar.weatherSource = from;
    bar.weatherRefresh = refresh;
    bar.cities = std::move(cities);
    return bar;
}

news::NewsBarSettings tickerBar(QList<news::TickerItem> items)
{
    news::NewsBarSettings bar;
    bar.tickerItems = std::move(items);
    return bar;
}

} // namespace

// Qt Test runs each private slot as a test, fills its rows from the slot of the same name ending
// in _data, and calls init() before each row. Because the class with Q_OBJECT sits in a .cpp file,
// the .moc include at the end is needed for it to link.
class TickerSourcesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void sources_data();
    void sources();
    void anAddressChangeAbortsTheOldRequest();
    void headers_data();
    void headers();
    void feedAnswers();
    void heldBarsFeedsReachNothingHere_data();
    void heldBarsFeedsReachNothingHere();
    void backOff_data();
    void backOff();
    void anAnswerThatIsNotTheListFails_data();
    void anAnswerThatIsNotTheListFails();
    void theCap_data();
    void theCap();
    void liveNews();
    void signedOutEveryMinute();
    void kmaWeather_data();
    void kmaWeather();
    void kmaFallsBackToMetNo();
    void expires_data();
    void expires();
    void refreshNowAndErrorTexts();
};

// The peer is reached over a network address because feeds on loopback are refused. Without such
// an address nearly every fetch would fail for the wrong reason, so the tests are skipped.
void TickerSourcesTest::init()
{
    if (tolv::test::lanAddress().isNull())
        QSKIP("this machine has no address besides loopback");
}

// The peer's port is known only once a Rig exists, so feed addresses carry the mark %L, which
// sources() replaces in both the bars and the expected ids. The Periods alias is also needed by
// QFETCH, since the comma in QMap<QString, int> would split the macro's arguments.
void TickerSourcesTest::sources_data()
{
    using Bars = QList<news::NewsBarSettings>;
    using Periods = QMap<QString, int>; // id -> minutes
    QTest::addColumn<Bars>("bars");
    QTest::addColumn<Periods>("expected");
    const QString seoul = QStringLiteral("weather:") + kSeoul;
    // Both cities round to 37.5665,126.9780 and so share one source, although one bar asks for MET
    // Norway and the other for KMA. Of 40 and 15 minutes the shorter counts.
    QTest::newRow("a shared city keeps the shortest period")
        << Bars{weatherBar(news::WeatherSource::MetNo, {city(37.5665, 126.978)}, 40),
                weatherBar(news::WeatherSource::Kma, {city(37.56651, 126.97801)}, 15)}
        << Periods{{seoul, 15}};
    // Weather periods are held between 10 and 120 minutes, as this row and the next show from
    // either side.
    QTest::newRow("weather 5 becomes 10") << Bars{weatherBar(news::WeatherSource::MetNo, {city(37.5665, 126.978)}, 5)}
                                          << Periods{{seoul, 10}};
    QTest::newRow("weather 300 becomes 120")
        << Bars{weatherBar(news::WeatherSource::MetNo, {city(37.5665, 126.978)}, 300)} << Periods{{seoul, 120}};
    QTest::newRow("no coordinates, manual weather")
        << Bars{weatherBar(news::WeatherSource::MetNo, {city(1, 2, false)}),
                weatherBar(news::WeatherSource::Manual, {city(59.9139, 10.7522)})}
        << Periods{};
    // Feed periods are held between 5 and 240 minutes, so 1 becomes 5 and 999 becomes 240. Only
    // the http addresses give a source here; ftp, file and an empty address are left out without
    // an error entry being expected.
    QTest::newRow("feeds clamp, odd addresses give none")
        << Bars{tickerBar({feedItem(QStringLiteral("http://%L/a"), 1), feedItem(QStringLiteral("http://%L/b"), 999),
                           feedItem(QStringLiteral("ftp://%L/c")), feedItem(QString()),
                           feedItem(QStringLiteral("file:///etc/hostname"))})}
        << Periods{{QStringLiteral("feed:http://%L/a"), 5}, {QStringLiteral("feed:http://%L/b"), 240}};
    QTest::newRow("a feed of two bars is one source")
        << Bars{tickerBar({feedItem(QStringLiteral("http://%L/a"), 30)}),
                tickerBar({feedItem(QStringLiteral("http://%L/a"), 20)})}
        << Periods{{QStringLiteral("feed:http://%L/a"), 20}};
    // News has a lower limit of 2 minutes, so 1 becomes 2. The item with no sort falls under
    // "comments" and shares a source with the third item, and of their 90 and 30 minutes the
    // source gets 30.
    QTest::newRow("news clamps and keys")
        << Bars{tickerBar({newsItem(news::kLiveNewsLatest, QStringLiteral("경제"), 1),
                           newsItem(QString(), QString(), 90), newsItem(QStringLiteral("comments"), QString(), 30)})}
        << Periods{{QStringLiteral("news:latest|경제"), 2}, {QStringLiteral("news:comments|"), 30}};
}

void TickerSourcesTest::sources()
{
    using Bars = QList<news::NewsBarSettings>;
    using Periods = QMap<QString, int>;
    QFETCH(Bars, bars);
    QFETCH(Periods, expected);
    Rig rig;
    const QString lan = QStringLiteral("%1:%2").arg(rig.lan.toString()).arg(rig.peer.serverPort());
    rig.start();
    // Each bar is taken by value because its addresses are rewritten before it is given to the
    // engine.
    for (news::NewsBarSettings bar : bars) {
        for (news::TickerItem& item : bar.tickerItems)
            item.url.replace(QLatin1String("%L"), lan);
        rig.bar(bar);
    }
    // An input of another type must add nothing to the list compared below.
    rig.engine.add(QStringLiteral("Not a bar"));
    QMap<QString, int> periods;
    // The key is copied before replace(), which changes the string it is called on. Periods turn
    // from minutes into manual clock time here: 15 minutes become 1500 ms.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        periods.insert(QString(it.key()).replace(QLatin1String("%L"), lan), it.value() * kMinute);
    // QMap returns its keys sorted, so this also requires wanted() to be in ascending order and to
    // name each source once. The loop after it may then read every source without a null check.
    QTRY_COMPARE(rig.sources->wanted(), periods.keys());
    for (auto it = periods.cbegin(); it != periods.cend(); ++it)
        QCOMPARE(rig.source(it.key())->intervalMs, it.value());
    // With no news bar left nothing is fetched any more.
    auto& inputs = tolv::EngineTestAccess::state(rig.engine.engine).inputs;
    // The inputs are removed straight from the engine's state, which announces nothing, so
    // inputsDirty() below has to do it.
    inputs.erase(std::remove_if(inputs.begin(), inputs.end(),
                                [](const InputItem& item) { return item.type == InputType::NewsBar; }),
                 inputs.end());
    rig.engine.engine.inputsDirty();
    QTRY_VERIFY(rig.sources->wanted().isEmpty());
}

void TickerSourcesTest::anAddressChangeAbortsTheOldRequest()
{
    Rig rig;
    // This answer never comes, so the request is still running when the address changes.
    rig.peer.set("/hang", HttpPeer::Answer::none());
    rig.peer.set("/new", HttpPeer::Answer::ok(rss({"새 제목"})));
    rig.start();
    const QString old = rig.url("/hang");
    // Titles are put in for the old address before anything is fetched. They can then only change
    // if the aborted request writes a result or an error over them.
    news::FeedNow kept;
    kept.ok = true;
    kept.titles = QStringList{QStringLiteral("옛 제목")};
    rig.area().setNewsFeed(old, kept);
    const QUuid key = rig.bar(tickerBar({feedItem(old)}));
    // The request must have reached the peer before the address is edited, otherwise there would
    // be nothing to abort.
    QTRY_COMPARE(rig.peer.requestsFor("/hang"), 1);
    QVERIFY(rig.source(QStringLiteral("feed:") + old)->reply.running());
    rig.engine.item(key).newsBar.tickerItems[0].url = rig.url("/new");
    rig.engine.engine.inputsDirty();
    QTRY_COMPARE(rig.data().feeds.value(rig.url("/new")).titles, QStringList{QStringLiteral("새 제목")});
    QCOMPARE(rig.sources->wanted(), QStringList{QStringLiteral("feed:") + rig.url("/new")});
    QCOMPARE(rig.peer.requestsFor("/new"), 1);
    // The old address's titles stay in the engine.
    QCOMPARE(rig.data().feeds.value(old), kept);
    // A feed on loopback is never asked for.
    HttpPeer inside;
    // The second peer listens on this machine and could answer, so its count of zero shows that
    // the request was never sent, not that it failed on the way.
    const QString loop = inside.url(QHostAddress::LocalHost, "/feed");
    rig.engine.item(key).newsBar.tickerItems[0].url = loop;
    rig.engine.engine.inputsDirty();
    QTRY_VERIFY(rig.data().feeds.value(loop).error.startsWith(QStringLiteral("address not allowed")));
    QCOMPARE(inside.requests(), 0);
}

void TickerSourcesTest::headers_data()
{
    QTest::addColumn<int>("kind"); // 0 MET Norway, 1 feed, 2 live news, 3 the article service's weather
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("accept");
    QTest::addColumn<bool>("bearer");
    QTest::addColumn<bool>("conditional");
    const QByteArray json = "application/json";
    // The paths include the query exactly as sent: coordinates with four decimals and, for news,
    // the section as percent-encoded UTF-8. Only MET Norway and feeds send the saved date back,
    // and only the article service is given the token.
    QTest::newRow("met norway") << 0 << QByteArray("/weatherapi/locationforecast/2.0/compact?lat=59.9139&lon=10.7522")
                                << json << false << true;
    QTest::newRow("feed") << 1 << QByteArray("/feed")
                          << QByteArray("application/rss+xml, application/atom+xml, application/xml, text/xml") << false
                          << true;
    QTest::newRow("live news") << 2 << QByteArray("/svc/api/news?sort=latest&section=%EC%A0%95%EC%B9%98&limit=10")
                               << json << true << false;
    QTest::newRow("article service weather") << 3 << QByteArray("/svc/api/weather?lat=37.5665&lon=126.9780") << json
                                             << true << false;
}

void TickerSourcesTest::headers()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, accept);
    QFETCH(bool, bearer);
    QFETCH(bool, conditional);
    Rig rig;
    const QByteArray modified = "Wed, 21 Oct 2015 07:28:00 GMT";
    // The peer is given its answer under the path without the query, while requests are counted
    // below by the full path. A feed path has no question mark and is used whole.
    const QByteArray bare = path.left(path.indexOf('?') < 0 ? path.size() : path.indexOf('?'));
    HttpPeer::Answer answer = HttpPeer::Answer::ok(kind == 1   ? rss({"a"})
                                                   : kind == 2 ? newsAnswer(1)
                                                   : kind == 3 ? QByteArray(R"({"temperature":1})")
                                                               : metNo(1));
    // All four kinds are sent a Last-Modified date. If the second request lacks If-Modified-Since,
    // that is due to the kind of source and not to a missing date.
    answer.headers = {"Last-Modified: " + modified};
    rig.peer.set(bare, answer);
    rig.start();
    if (kind == 0)
        rig.bar(weatherBar(news::WeatherSource::MetNo, {city(59.9139, 10.7522)}));
    else if (kind == 1)
        rig.bar(tickerBar({feedItem(rig.url("/feed"))}));
    else if (kind == 2)
        rig.bar(tickerBar({newsItem(news::kLiveNewsLatest, QStringLiteral("정치"))}));
    else
        rig.bar(weatherBar(news::WeatherSource::Kma, {city(37.5665, 126.978)}));
    QTRY_COMPARE(rig.peer.requestsFor(path), 1);
    // A request counted by the peer may not have been answered yet. The first answer has to be
    // read in full before the second request, or there would be no date to send back.
    QTRY_VERIFY(rig.idle(rig.sources->wanted().value(0)));
    rig.sources->refreshNow();
    QTRY_COMPARE(rig.peer.requestsFor(path), 2);
    QCOMPARE(rig.peer.requests(), 2);
    // This is the second request's head, the only one that can carry If-Modified-Since. The first
    // is checked for its absence at the end.
    const QByteArray head = rig.peer.lastHead();
    QVERIFY2(head.contains("\r\nAccept: " + accept + "\r\n"), head.constData());
    // An application without a version, as a test program may be, is expected to send "ZEVO/0".
    QVERIFY(head.contains("\r\nUser-Agent: ZEVO/" + QCoreApplication::applicationVersion().toUtf8()
                          + (QCoreApplication::applicationVersion().isEmpty() ? "0" : "")
                          + " (+https://contact.test/zevo)\r\n"));
    QCOMPARE(head.contains("\r\nAuthorization: Bearer secret-token\r\n"), bearer);
    QCOMPARE(head.contains("\r\nIf-Modified-Since: " + modified + "\r\n"), conditional);
    QVERIFY(!rig.peer.heads().first().contains("If-Modified-Since"));
}

void TickerSourcesTest::feedAnswers()
{
    Rig rig;
    rig.peer.set("/feed", HttpPeer::Answer::ok(rss({"하나", "둘"})));
    rig.start();
    const QString url = rig.url("/feed");
    const QString id = QStringLiteral("feed:") + url;
    rig.bar(tickerBar({feedItem(url, 15)}));
    QTRY_COMPARE(rig.data().feeds.value(url).titles, (QStringList{QStringLiteral("하나"), QStringLiteral("둘")}));
    news::FeedNow good = rig.data().feeds.value(url);
    QVERIFY(good.ok && !good.stale && good.error.isEmpty());
    // The fetch time is in wall clock time while due times follow the manual clock, so it can only
    // be checked roughly, here to within a minute.
    QVERIFY(qAbs(good.fetchedAt - QDateTime::currentMSecsSinceEpoch()) < 60000);
    // With a refresh of 15 minutes at 100 ms each, the next fetch is due 1500 ms after the clock's
    // present time.
    QCOMPARE(rig.source(id)->nextDueMs, rig.now() + 15 * kMinute);

    // 304 keeps the titles and clears stale and error.
    news::FeedNow marked = good;
    // The stored titles are marked as if a fetch had failed, so that the 304 has something to
    // clear.
    marked.stale = true;
    marked.error = QStringLiteral("HTTP 502");
    rig.area().setNewsFeed(url, marked);
    rig.peer.set("/feed", HttpPeer::Answer::ok(QByteArray(), 304));
    // The spy is made after the first fetch, so its counts begin with the 304.
    QSignalSpy updated(rig.sources.get(), &news::TickerSources::updated);
    // Advancing by exactly the period is enough, because a source is due as soon as the clock
    // reaches its time.
    rig.engine.clock->advance(15 * kMinute);
    QTRY_COMPARE(updated.count(), 1);
    QCOMPARE(rig.data().feeds.value(url), good);

    // A feed without titles keeps the old ones, stale, with the reader's error.
    rig.peer.set("/feed", HttpPeer::Answer::ok("<rss><channel></channel></rss>"));
    rig.sources->refreshNow();
    QTRY_COMPARE(updated.count(), 2);
    QCOMPARE(rig.data().feeds.value(url).titles, good.titles);
    QVERIFY(rig.data().feeds.value(url).stale);
    QCOMPARE(rig.data().feeds.value(url).error, QStringLiteral("no titles"));
}

void TickerSourcesTest::heldBarsFeedsReachNothingHere_data()
{
    QTest::addColumn<QString>("host");  // empty: this computer's own address
    QTest::newRow("an address of its own") << "";
    QTest::newRow("loopback") << "127.0.0.1";
    // The name itself does not show that it leads to loopback. Only the address it resolves to
    // does, through the host table set up in the test.
    QTest::newRow("a name of loopback") << "loop.test";
}

// The feeds of a held bar (a caller on the network gave or edited it, or it
// came in a preset such a caller opened) are fetched from nowhere on this
// computer; the same feed of the operator's bar is fetched.
void TickerSourcesTest::heldBarsFeedsReachNothingHere()
{
    QFETCH(QString, host);
    Rig rig;
    if (rig.lan.isNull())
        QSKIP("this machine has no address besides loopback");
    const platform::net::HostTableForTests names({{QStringLiteral("loop.test"), {QHostAddress(QHostAddress::LocalHost)}}});
    rig.peer.set("/feed", HttpPeer::Answer::ok(rss({"하나"})));
    rig.start();
    const QString url = host.isEmpty() ? rig.url("/feed")
                                       : QStringLiteral("http://%1:%2/feed").arg(host).arg(rig.peer.serverPort());
    const QUuid held = rig.bar(tickerBar({feedItem(url, 15)}));
    // Do not wait between bar() and this line. A fetch sent while the bar was not yet held would
    // reach the peer and break the count of zero below.
    rig.engine.item(held).elsewhereOnly = true;
    rig.engine.engine.inputsDirty();
    QTRY_VERIFY(!rig.data().feeds.value(url).error.isEmpty());
    QCOMPARE(rig.peer.requests(), 0);
    QVERIFY(!rig.data().feeds.value(url).ok);

    // Loopback stays refused for any bar, so only the row with the machine's own address can go on
    // to a successful fetch.
    if (!host.isEmpty())
        return;
    // Held no more, it is fetched at once.
    rig.engine.item(held).elsewhereOnly = false;
    rig.engine.engine.inputsDirty();
    QTRY_COMPARE(rig.data().feeds.value(url).titles, QStringList{QStringLiteral("하나")});
    QCOMPARE(rig.peer.requests(), 1);
}

void TickerSourcesTest::backOff_data()
{
    QTest::addColumn<bool>("news");
    QTest::addColumn<int>("refresh");
    QTest::addColumn<int>("retryMinutes");
    // After a failure a source waits 5 minutes or its own period, whichever is shorter: a feed of
    // 15 minutes waits 5, news of 3 minutes waits 3.
    QTest::newRow("feed of 15 minutes: 5") << false << 15 << 5;
    QTest::newRow("feed of 5 minutes: 5") << false << 5 << 5;
    QTest::newRow("news of 3 minutes: 3") << true << 3 << 3;
    QTest::newRow("news of 2 minutes: 2") << true << 2 << 2;
}

void TickerSourcesTest::backOff()
{
    QFETCH(bool, news);
    QFETCH(int, refresh);
    QFETCH(int, retryMinutes);
    Rig rig;
    const QByteArray path = news ? "/svc/api/news" : "/feed";
    rig.peer.set(path, HttpPeer::Answer::ok(news ? newsAnswer(2) : rss({"제목"})));
    rig.start();
    const QString url = rig.url("/feed");
    rig.bar(tickerBar({news ? newsItem(news::kLiveNewsLatest, QString(), refresh) : feedItem(url, refresh)}));
    // The spy has to be in place before the event loop runs again, so that the first answer is
    // counted as update 1 and the failure as update 2.
    QSignalSpy updated(rig.sources.get(), &news::TickerSources::updated);
    QTRY_COMPARE(updated.count(), 1);
    const QString id = rig.sources->wanted().value(0);
    QVERIFY(rig.source(id));
    // A 500 after a good fetch: the old data stays, stale, with the status.
    rig.peer.set(path, HttpPeer::Answer::ok("oops", 500));
    rig.engine.clock->advance(refresh * kMinute);
    QTRY_COMPARE(updated.count(), 2);
    // For the feed of 15 minutes this is 500 ms ahead instead of the usual 1500 ms.
    QCOMPARE(rig.source(id)->nextDueMs, rig.now() + retryMinutes * kMinute);
    if (news) {
        const news::LiveNewsNow now = rig.data().live.value(QStringLiteral("latest|"));
        // The articles of the good fetch are still there, and ok stays true with stale beside it:
        // ok says that there is data to show, stale that the latest fetch failed.
        QCOMPARE(now.articles.size(), 2);
        QVERIFY(now.ok && now.stale);
        QCOMPARE(now.error, QStringLiteral("HTTP 500"));
    } else {
        const news::FeedNow now = rig.data().feeds.value(url);
        QCOMPARE(now.titles, QStringList{QStringLiteral("제목")});
        QVERIFY(now.ok && now.stale);
        QCOMPARE(now.error, QStringLiteral("HTTP 500"));
    }
    // The article service's own error code wins over the status.
    rig.peer.set(path, HttpPeer::Answer::ok(R"({"error":"rate_limited"})", 429));
    // The refresh does not wait for the back-off to pass, so the clock need not be advanced.
    rig.sources->refreshNow();
    QTRY_COMPARE(updated.count(), 3);
    if (news)
        QCOMPARE(rig.data().live.value(QStringLiteral("latest|")).error, QStringLiteral("rate_limited"));
}

void TickerSourcesTest::anAnswerThatIsNotTheListFails_data()
{
    QTest::addColumn<QByteArray>("body");
    // The first body is no JSON at all, the second is valid JSON without the list of articles.
    // Both arrive with status 200, so only reading the body can show the failure.
    QTest::newRow("a web page") << QByteArray("<!doctype html><html><head><title>Portal</title></head></html>");
    QTest::newRow("an empty object") << QByteArray("{}");
}

void TickerSourcesTest::anAnswerThatIsNotTheListFails()
{
    QFETCH(QByteArray, body);
    Rig rig;
    rig.peer.set("/svc/api/news", HttpPeer::Answer::ok(newsAnswer(2)));
    rig.start();
    rig.bar(tickerBar({newsItem(news::kLiveNewsLatest, QString(), 3)}));
    QSignalSpy updated(rig.sources.get(), &news::TickerSources::updated);
    QTRY_COMPARE(updated.count(), 1);
    const QString id = rig.sources->wanted().value(0);
    // A 200 that is not the news answer after a good fetch: the old list
    // stays, stale, with the status, and the source backs off.
    rig.peer.set("/svc/api/news", HttpPeer::Answer::ok(body));
    rig.engine.clock->advance(3 * kMinute);
    QTRY_COMPARE(updated.count(), 2);
    const news::LiveNewsNow now = rig.data().live.value(QStringLiteral("latest|"));
    QCOMPARE(now.articles.size(), 2);
    QVERIFY(now.ok && now.stale);
    QCOMPARE(now.error, QStringLiteral("HTTP 200"));
    // The period of 3 minutes is shorter than the 5 minute wait, so the retry comes after 3
    // minutes, or 300 ms.
    QCOMPARE(rig.source(id)->nextDueMs, rig.now() + 3 * kMinute);
}

void TickerSourcesTest::theCap_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("sized");
    QTest::addColumn<bool>("ok");
    // The cap itself is still allowed and one byte more is not. The last row gives no length
    // beforehand, so the limit must also hold while the body is being read.
    QTest::newRow("exactly the cap") << int(news::TickerSources::kMaxBytes) << true << true;
    QTest::newRow("a byte more, announced") << int(news::TickerSources::kMaxBytes) + 1 << true << false;
    QTest::newRow("a byte more, unannounced") << int(news::TickerSources::kMaxBytes) + 1 << false << false;
}

void TickerSourcesTest::theCap()
{
    QFETCH(int, size);
    QFETCH(bool, sized);
    QFETCH(bool, ok);
    Rig rig;
    QByteArray body = rss({"큰 피드"});
    // Spaces after the closing tag are allowed in XML, so the padded feed can still be read and
    // only its size decides. Sizes are in bytes, since body already holds the Korean title as
    // UTF-8.
    body += QByteArray(size - body.size(), ' ');
    rig.peer.set("/feed", sized ? HttpPeer::Answer::ok(body) : HttpPeer::Answer::unsized(body));
    rig.start();
    const QString url = rig.url("/feed");
    rig.bar(tickerBar({feedItem(url)}));
    QSignalSpy updated(rig.sources.get(), &news::TickerSources::updated);
    QTRY_COMPARE(updated.count(), 1);
    const news::FeedNow now = rig.data().feeds.value(url);
    QCOMPARE(now.ok, ok);
    QCOMPARE(now.error, ok ? QString() : QStringLiteral("larger than 1048576 bytes"));
    if (!ok)
        QCOMPARE(rig.source(QStringLiteral("feed:") + url)->nextDueMs, rig.now() + 5 * kMinute);
}

void TickerSourcesTest::liveNews()
{
    Rig rig;
    rig.peer.set("/svc/api/news", HttpPeer::Answer::ok(newsAnswer(25, true)));
    rig.start();
    rig.bar(tickerBar({newsItem(QString(), QStringLiteral("세계"))}));
    QTRY_VERIFY(rig.data().live.value(QStringLiteral("comments|세계")).ok);
    const news::LiveNewsNow now = rig.data().live.value(QStringLiteral("comments|세계"));
    // The peer sends 25 articles although the request asks for 10, so the list is cut on this side
    // too and does not rely on the service keeping to the limit.
    QCOMPARE(now.articles.size(), 10);
    QCOMPARE(now.articles.first().title, QStringLiteral("기사 1"));
    QVERIFY(now.stale); // as the service says
    // The space at the end of the text is the one that closes the address in the request line, so
    // nothing may follow limit=10.
    QVERIFY(rig.peer.lastHead().contains("sort=comments&section=%EC%84%B8%EA%B3%84&limit=10 "));
}

void TickerSourcesTest::signedOutEveryMinute()
{
    Rig rig;
    // The token is emptied before the first fetch can be tried. An empty token is what being
    // signed out means here.
    rig.token.clear();
    rig.start();
    news::LiveNewsNow earlier;
    earlier.ok = true;
    earlier.articles = {news::LiveArticle{QStringLiteral("남은 기사"), {}, {}, {}, {}, 0}};
    rig.area().setNewsLive(QStringLiteral("latest|"), earlier);
    rig.bar(tickerBar({newsItem(news::kLiveNewsLatest, QString(), 30)}));
    QSignalSpy updated(rig.sources.get(), &news::TickerSources::updated);
    // An update is reported although no request was made, so a bar can show the signed_out error
    // straight away.
    QTRY_COMPARE(updated.count(), 1);
    const news::LiveNewsNow now = rig.data().live.value(QStringLiteral("latest|"));
    QCOMPARE(now.error, QStringLiteral("signed_out"));
    QCOMPARE(now.articles, earlier.articles);
    // Being signed out is tried again after one minute, neither the period of 30 nor the 5 of
    // other failures. The retry costs no request, as the count of zero at the end shows.
    QCOMPARE(rig.source(QStringLiteral("news:latest|"))->nextDueMs, rig.now() + kMinute);
    rig.engine.clock->advance(kMinute);
    QTRY_COMPARE(updated.count(), 2);
    QCOMPARE(rig.peer.requests(), 0);
}

void TickerSourcesTest::kmaWeather_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("temperature");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stale");
    // Halves are rounded away from zero: 2.5 gives 3 and -2.5 gives -3, where rounding upwards
    // would give -2. The second row has no text and expects an empty one, and its stale flag is
    // passed on.
    QTest::newRow("2.5 gives 3") << QByteArray(R"({"temperature":2.5,"code":"rain","text":"비"})") << 3
                                 << QStringLiteral("비") << false;
    QTest::newRow("-2.5 gives -3") << QByteArray(R"({"temperature":-2.5,"code":"snow","stale":true})") << -3
                                   << QString() << true;
    // The text has 20 characters and the first 12 are kept. The limit is in characters, not in
    // UTF-8 bytes, of which each takes three.
    QTest::newRow("a text of 20 keeps 12")
        << QByteArray(R"({"temperature":10,"code":"clear","text":"가나다라마바사아자차카타파하가나다라마바"})") << 10
        << QStringLiteral("가나다라마바사아자차카타") << false;
}

void TickerSourcesTest::kmaWeather()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, temperature);
    QFETCH(QString, text);
    QFETCH(bool, stale);
    Rig rig;
    rig.peer.set("/svc/api/weather", HttpPeer::Answer::ok(answer));
    rig.start();
    rig.bar(weatherBar(news::WeatherSource::Kma, {city(37.5665, 126.978)}));
    QTRY_VERIFY(rig.data().weather.value(QString::fromLatin1(kSeoul)).ok);
    const news::WeatherNow now = rig.data().weather.value(QString::fromLatin1(kSeoul));
    QCOMPARE(now.temperature, temperature);
    QCOMPARE(now.text, text);
    QCOMPARE(now.source, QStringLiteral("kma"));
    QCOMPARE(now.stale, stale);
    QCOMPARE(now.icon, news::kmaIcon(now.symbol));
    // A single request shows that MET Norway is not asked when the article service has given a
    // usable answer.
    QCOMPARE(rig.peer.requests(), 1);
}

void TickerSourcesTest::kmaFallsBackToMetNo()
{
    Rig rig;
    // The answer has status 200 but no temperature, which makes it unusable. The same city is then
    // fetched from MET Norway without waiting for the next period.
    rig.peer.set("/svc/api/weather", HttpPeer::Answer::ok(R"({"code":"clear"})"));
    const QByteArray metNoPath = "/weatherapi/locationforecast/2.0/compact";
    rig.peer.set(metNoPath, HttpPeer::Answer::ok(metNo(-4.2)));
    rig.start();
    // 40 minutes: the service waits 30 minutes, not the period.
    rig.bar(weatherBar(news::WeatherSource::Kma, {city(37.5665, 126.978), city(59.9139, 10.7522)}, 40));
    const QString seoul = QString::fromLatin1(kSeoul);
    QTRY_VERIFY(rig.data().weather.value(seoul).ok);
    QCOMPARE(rig.data().weather.value(seoul).source, QStringLiteral("metno"));
    QCOMPARE(rig.data().weather.value(seoul).temperature, -4);
    QTRY_VERIFY(rig.data().weather.value(QString::fromLatin1(kOslo)).ok);
    QCOMPARE(rig.peer.requestsFor("/svc/api/weather"), 1); // Oslo lies outside the Korean grid
    // There is one forecast request for each city: Seoul after the failed try, Oslo directly.
    QCOMPARE(rig.peer.requestsFor(metNoPath), 2);
    const news::TickerSources::Source* source = rig.source(QStringLiteral("weather:") + seoul);
    // The wait of 30 minutes is 3000 ms here. The bar's period of 40 would give 4000, so the two
    // cannot be confused.
    QCOMPARE(source->kmaRetryAt, rig.now() + 30 * kMinute);
    // Before then the next fetch goes to MET Norway, after it to the service.
    rig.engine.clock->advance(29 * kMinute);
    // Both cities are fetched again, which takes the forecast requests from 2 to 4. An explicit
    // refresh does not shorten the wait for the article service.
    rig.sources->refreshNow();
    QTRY_COMPARE(rig.peer.requestsFor(metNoPath), 4);
    QCOMPARE(rig.peer.requestsFor("/svc/api/weather"), 1);
    // Seoul's request must have ended before the next refresh, since its arrival at the peer does
    // not mean that the answer has been read.
    QTRY_VERIFY(rig.idle(QStringLiteral("weather:") + seoul));
    // This completes 29 + 1 = 30 minutes. The clock now stands exactly at kmaRetryAt, and that
    // moment already counts as the end of the wait.
    rig.engine.clock->advance(kMinute);
    rig.peer.set("/svc/api/weather", HttpPeer::Answer::ok(R"({"temperature":7,"code":"clear"})"));
    rig.sources->refreshNow();
    QTRY_COMPARE(rig.data().weather.value(seoul).source, QStringLiteral("kma"));
    QCOMPARE(rig.peer.requestsFor("/svc/api/weather"), 2);

    // Without a token the city goes to MET Norway without trying the service.
    Rig unsigned_;
    unsigned_.token.clear();
    unsigned_.peer.set(metNoPath, HttpPeer::Answer::ok(metNo(1)));
    unsigned_.start();
    unsigned_.bar(weatherBar(news::WeatherSource::Kma, {city(37.5665, 126.978)}));
    QTRY_VERIFY(unsigned_.data().weather.value(seoul).ok);
    QCOMPARE(unsigned_.peer.requests(), 1);
    // The token belongs to the article service. Here the one request went to MET Norway, and it
    // must carry no Authorization header.
    QVERIFY(!unsigned_.peer.lastHead().contains("Authorization"));
}

void TickerSourcesTest::expires_data()
{
    QTest::addColumn<int>("answer"); // 200 or 304
    // Seconds from the wall clock's time; a text in place of a date when
    // "text" is not empty.
    QTest::addColumn<qint64>("aheadS");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("delayMs");
    // The feed's period is scaled by the shortened minute and is 1500 ms. Times from an Expires
    // header are real time and are not scaled, so two hours are 7,200,000 ms.
    const qint64 period = 15 * kMinute;
    const qint64 day = 24LL * 3600 * 1000;
    const qint64 years = 5LL * 365 * 24 * 3600;
    QTest::newRow("two hours ahead") << 200 << qint64(2 * 3600) << QByteArray() << qint64(2 * 3600 * 1000);
    QTest::newRow("two hours ahead on a 304") << 304 << qint64(2 * 3600) << QByteArray() << qint64(2 * 3600 * 1000);
    // Five years ahead is cut to one day, 86,400,000 ms, so a wrong date cannot silence a feed for
    // good.
    QTest::newRow("years ahead: a day") << 200 << years << QByteArray() << day;
    // A date already past, like one that cannot be read in the next row, leaves the normal period
    // in place.
    QTest::newRow("in the past") << 200 << qint64(-3600) << QByteArray() << period;
    QTest::newRow("not a date") << 200 << qint64(0) << QByteArray("soon") << period;
}

void TickerSourcesTest::expires()
{
    QFETCH(int, answer);
    QFETCH(qint64, aheadS);
    QFETCH(QByteArray, text);
    QFETCH(qint64, delayMs);
    // The wall clock stands still, on a whole second as the date's are.
    const QDateTime wall(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);
    const QByteArray expires = text.isEmpty() ? httpDate(wall.addSecs(aheadS)) : text;
    Rig rig;
    // The 304 comes with no body and, in this test, as the very first answer. Its Expires header
    // counts just as that of a 200 does.
    HttpPeer::Answer reply = HttpPeer::Answer::ok(answer == 200 ? rss({"제목"}) : QByteArray(), answer);
    reply.headers = {"Expires: " + expires};
    rig.peer.set("/feed", reply);
    rig.start();
    // The fixed time has to be set before the first answer arrives, because the delay is the
    // difference between the header's date and this clock.
    rig.sources->setWallClock([wall] { return wall.toMSecsSinceEpoch(); });
    const QString url = rig.url("/feed");
    rig.bar(tickerBar({feedItem(url, 15)}));
    QSignalSpy updated(rig.sources.get(), &news::TickerSources::updated);
    QTRY_COMPARE(updated.count(), 1);
    // The distance to the date is measured on the wall clock and added to the manual clock's time,
    // so the two clocks need not agree.
    QCOMPARE(rig.source(QStringLiteral("feed:") + url)->nextDueMs - rig.now(), delayMs);
}

void TickerSourcesTest::refreshNowAndErrorTexts()
{
    Rig rig;
    rig.peer.set("/a", HttpPeer::Answer::ok(rss({"a"})));
    rig.peer.set("/b", HttpPeer::Answer::ok(rss({"b"})));
    rig.start();
    rig.bar(tickerBar({feedItem(rig.url("/a"), 60), feedItem(rig.url("/b"), 240)}));
    // Waiting for idle alone could pass before a request has begun, so the count of two is
    // required as well.
    QTRY_VERIFY(rig.idle(QStringLiteral("feed:") + rig.url("/a")) && rig.idle(QStringLiteral("feed:") + rig.url("/b"))
                && rig.peer.requests() == 2);
    // The clock is never advanced and the periods are 60 and 240 minutes, so the two further
    // requests can only come from this call.
    rig.sources->refreshNow();
    QTRY_COMPARE(rig.peer.requests(), 4);
    QCOMPARE(news::TickerSources::instance(), rig.sources.get());
    // Destroying the service must also clear instance(), or later callers would be handed a
    // pointer to a deleted object.
    rig.sources.reset();
    QCOMPARE(news::TickerSources::instance(), nullptr);

    const QStringList signedOut{"signed_out", "unauthorized", "invalid_token"};
    for (const QString& code : signedOut)
        QCOMPARE(news::TickerSources::newsErrorText(code), QStringLiteral("ZEVO에 로그인하면 받습니다"));
    QCOMPARE(news::TickerSources::newsErrorText(QStringLiteral("upstream")), QStringLiteral("기사 서비스가 답하지 않습니다"));
    QCOMPARE(news::TickerSources::newsErrorText(QStringLiteral("rate_limited")),
             QStringLiteral("요청이 너무 많아 잠시 쉽니다"));
    QCOMPARE(news::TickerSources::newsErrorText(QStringLiteral("not_configured")),
             QStringLiteral("기사 서비스가 아직 준비되지 않았습니다"));
    // A code without a text of its own is returned unchanged, so a status such as HTTP 503 can
    // still be read by the user.
    QCOMPARE(news::TickerSources::newsErrorText(QStringLiteral("HTTP 503")), QStringLiteral("HTTP 503"));

    // A failed fetch by its answer: an error status or a redirect not
    // followed by that status, else by what went wrong.
    using platform::net::OutsideFailure;
    // The error text is the same in every case, so a comparison shows whether failureText() chose
    // it or built its text from the status or body.
    const auto failure = [](OutsideFailure why, int status, const QByteArray& body = {}) {
        platform::net::OutsideResult result;
        result.failure = why;
        result.status = status;
        result.body = body;
        result.error = QStringLiteral("what went wrong");
        return result;
    };
    QCOMPARE(news::TickerSources::failureText(failure(OutsideFailure::Status, 503), false), QStringLiteral("HTTP 503"));
    // The second argument says whether the body may hold the article service's error code. If it
    // does, the code is preferred to "HTTP 429".
    QCOMPARE(news::TickerSources::failureText(failure(OutsideFailure::Status, 429, R"({"error":"rate_limited"})"), true),
             QStringLiteral("rate_limited"));
    QCOMPARE(news::TickerSources::failureText(failure(OutsideFailure::Refused, 302), false), QStringLiteral("HTTP 302"));
    // Status 200 had arrived before the connection failed, so "HTTP 200" would hide the cause and
    // the error's own text is used. The same holds for a body that is too large.
    QCOMPARE(news::TickerSources::failureText(failure(OutsideFailure::Network, 200), false),
             QStringLiteral("what went wrong"));
    QCOMPARE(news::TickerSources::failureText(failure(OutsideFailure::TooLarge, 200), false),
             QStringLiteral("what went wrong"));
    // With no answer there is no status, and the 0 must not appear as "HTTP 0".
    QCOMPARE(news::TickerSources::failureText(failure(OutsideFailure::HostNotFound, 0), false),
             QStringLiteral("what went wrong"));
    // A fetch that succeeded with an answer not usable: by its status.
    platform::net::OutsideResult page;
    // The failure field keeps its default, which stands for a fetch that went through.
    page.status = 200;
    page.body = "<html></html>";
    QCOMPARE(news::TickerSources::failureText(page, true), QStringLiteral("HTTP 200"));
    QCOMPARE(news::TickerSources::failureText(page, false), QStringLiteral("HTTP 200"));
}

// The guiless main provides a QCoreApplication, whose event loop the requests and the QTRY macros
// need, without requiring a display.
QTEST_GUILESS_MAIN(TickerSourcesTest)
#include "tst_tickersources.moc"
