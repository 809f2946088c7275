// The article picture fetcher against HTTP servers of the test, reached
// through this machine's address that is not loopback: loopback, link-local
// and non-http addresses and redirects to loopback never reach a server;
// pictures become card pictures. (The page's metadata: the quote editor's
// page fetcher, ui/news/tests/tst_opengraphfetcher.)
#include "news/core/tests/newspictures.h"
#include "news/quotes/articlefetcher.h"
#include "platform/net/tests/httppeer.h"

#include <QNetworkAccessManager>
#include <QTest>

#include <optional>

using namespace tolv;
using namespace tolv::news;
using tolv::news::test::encoded;
using tolv::news::test::filled;

namespace {

// What one callback delivered. The refusal tests expect an error text together with an empty
// picture.
struct Page {
    QByteArray jpeg;
    QString error;
};

// Turns the asynchronous fetch into a blocking call by running the event loop until the callback
// fires. The result is empty on a timeout and also when the callback fires more than once, so
// QVERIFY on it checks both.
std::optional<Page> fetchPage(ArticleFetcher& fetcher, const QString& url)
{
    std::optional<Page> result;
    int calls = 0;
    fetcher.fetchPicture(QUrl(url), [&](const QByteArray& jpeg, const QString& error) {
        result = Page{jpeg, error};
        ++calls;
    });
    if (!QTest::qWaitFor([&] { return calls > 0; }, 20000))
        return std::nullopt;
    // Delivers events still queued after the first callback, so that a second call waiting there
    // is counted before the check below.
    QCoreApplication::sendPostedEvents();
    return calls == 1 ? result : std::nullopt;
}

// The title is spliced between two raw literals: the first ends just inside the opening quote of
// the content attribute and the second begins with the closing one.
QByteArray ogPage(const QByteArray& title)
{
    return R"(<html><head><meta property="og:site_name" content="Daily">
        <meta property="og:title" content=")"
           + title + R"("><meta property="og:image" content="http://example.org/a.jpg"></head><body></body></html>)";
}

} // namespace

class ArticleFetchTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void refusedAddresses_data();
    void refusedAddresses();
    void redirectsToLoopbackAreRefused();
    void pictures();

private:
    // Null when the machine has no address besides loopback; tests that need a reachable server
    // skip then.
    QHostAddress lan_;
};

void ArticleFetchTest::initTestCase()
{
    lan_ = tolv::test::lanAddress();
}

// In the addresses, %1 stands for the port of the test server and %2 for the outside address. The
// error column holds the start of the expected message, since the text after the prefix varies.
void ArticleFetchTest::refusedAddresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("error");
    const QString notAllowed = QStringLiteral("address not allowed: ");
    QTest::newRow("loopback") << "http://127.0.0.1:%1/" << notAllowed;
    QTest::newRow("loopback v6") << "http://[::1]:%1/" << notAllowed;
    // The IPv6 notation of an IPv4 loopback address, which a check of plain IPv4 and ::1 alone
    // would let through.
    QTest::newRow("mapped loopback") << "http://[::ffff:127.0.0.1]:%1/" << notAllowed;
    QTest::newRow("link-local") << "http://169.254.1.1/" << notAllowed;
    QTest::newRow("localhost") << "http://localhost:%1/" << notAllowed;
    QTest::newRow("ftp") << "ftp://%2:%1/" << "not an http or https address";
    QTest::newRow("file") << "file:///etc/hostname" << "not an http or https address";
}

void ArticleFetchTest::refusedAddresses()
{
    QFETCH(QString, url);
    QFETCH(QString, error);
    // A live server with a page to give, so that a request that slips past the address check is
    // answered and counted.
    tolv::test::HttpPeer peer;
    peer.set("/", tolv::test::HttpPeer::Answer::ok(ogPage("secret")));
    ArticleFetcher fetcher;
    QString address = url;
    // The port goes in first because arg() replaces the lowest-numbered marker; in the ftp row, %2
    // is the lowest one only after that. Rows without a marker are left alone, as arg() would warn
    // about them.
    if (address.contains(QLatin1String("%1")))
        address = address.arg(peer.serverPort());
    if (address.contains(QLatin1String("%2")))
        address = address.arg(lan_.isNull() ? QStringLiteral("example.org") : lan_.toString());
    const auto page = fetchPage(fetcher, address);
    QVERIFY(page);
    QVERIFY2(page->error.startsWith(error), qPrintable(page->error));
    QVERIFY(page->jpeg.isEmpty());
    // An error alone isn't enough: the refusal has to come before any request is sent.
    QCOMPARE(peer.requests(), 0);
}

void ArticleFetchTest::redirectsToLoopbackAreRefused()
{
    if (lan_.isNull())
        QSKIP("this machine has no address besides loopback");
    // The first server is reached through the outside address; the second
    // only through loopback, where its redirect points.
    tolv::test::HttpPeer inside;
    inside.set("/page", tolv::test::HttpPeer::Answer::ok(ogPage("inside")));
    tolv::test::HttpPeer outside;
    outside.set("/go", tolv::test::HttpPeer::Answer::redirect(inside.url(QHostAddress::LocalHost, "/page")));
    // This path redirects to itself, so following it would never end.
    outside.set("/hop", tolv::test::HttpPeer::Answer::redirect(outside.url(lan_, "/hop"), 301));
    ArticleFetcher fetcher;
    const auto refused = fetchPage(fetcher, outside.url(lan_, "/go"));
    QVERIFY(refused);
    QVERIFY2(refused->error.startsWith(QStringLiteral("address not allowed: ")), qPrintable(refused->error));
    QCOMPARE(inside.requests(), 0);
    // The first hop was really requested, so the refusal came from the redirect's target and not
    // from the starting address.
    QCOMPARE(outside.requestsFor("/go"), 1);
    // A redirect loop fails.
    const auto endless = fetchPage(fetcher, outside.url(lan_, "/hop"));
    // Any error will do here; its wording isn't fixed by the test.
    QVERIFY(endless && !endless->error.isEmpty());
}

void ArticleFetchTest::pictures()
{
    if (lan_.isNull())
        QSKIP("this machine has no address besides loopback");
    tolv::test::HttpPeer peer;
    peer.set("/p.png", tolv::test::HttpPeer::Answer::typed(encoded(filled(2000, 1000, Qt::red), "PNG"), "image/png"));
    peer.set("/text", tolv::test::HttpPeer::Answer::ok("not a picture"));
    // Declared before the fetcher that uses it, so it is destroyed after it.
    QNetworkAccessManager network;
    ArticleFetcher fetcher(&network);
    const auto fetch = [&](const QString& url) {
        std::optional<std::pair<QByteArray, QString>> result;
        fetcher.fetchPicture(QUrl(url), [&](const QByteArray& jpeg, const QString& error) { result = {jpeg, error}; });
        if (!QTest::qWaitFor([&] { return result.has_value(); }, 20000))
            result.reset();
        return result;
    };
    const auto picture = fetch(peer.url(lan_, "/p.png"));
    QVERIFY(picture);
    QVERIFY2(picture->second.isEmpty(), qPrintable(picture->second));
    const QImage image = QImage::fromData(picture->first, "JPG");
    // The 2000 by 1000 source comes back scaled by 0.8 with its proportions kept.
    QCOMPARE(image.size(), QSize(1600, 800));
    // JPEG is lossy, so the centre pixel is only required to be nearly full red, not exactly 255.
    QVERIFY(qRed(image.pixel(800, 400)) > 240);
    const auto text = fetch(peer.url(lan_, "/text"));
    QVERIFY(text);
    QCOMPARE(text->second, QStringLiteral("not a picture"));
    QVERIFY(text->first.isEmpty());
    // The same server and picture, now through loopback. The count below stays at 1, from the
    // first fetch, which shows that this one never arrived.
    const auto inside = fetch(peer.url(QHostAddress::LocalHost, "/p.png"));
    QVERIFY(inside && inside->second.startsWith(QStringLiteral("address not allowed: ")));
    QCOMPARE(peer.requestsFor("/p.png"), 1);
}

QTEST_GUILESS_MAIN(ArticleFetchTest)
#include "tst_newsarticlefetch.moc"
