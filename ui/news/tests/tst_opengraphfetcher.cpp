// The Open Graph page fetcher against HTTP servers of the test on this
// machine's address that is not loopback: what `fetch` refuses, the message
// of every failure, the head read up to "</head" (or 2 MiB), the charset of
// the Content-Type, redirects (at most 5, never from https to http),
// loopback and link-local hosts refused, the headers the server sees, the
// time-out, and abandoned fetches that report nothing. Exactly one
// `finished` per started fetch. The page is fetched on the outside-fetch
// thread and read on a reading thread; `finished` comes on the test's.
#include "platform/net/tests/httppeer.h"
#include "platform/net/tests/tlspeer.h"
#include "ui/news/editors/opengraphfetcher.h"

#include <QSignalSpy>
#include <QSslSocket>
#include <QStringEncoder>
#include <QTest>

using namespace tolv;
using tolv::test::HttpPeer;

namespace {

// The tests compare whole messages, so a message reworded in the fetcher has to be changed here
// and in the HTTP status rows below as well.
const QString kNoConnection = QStringLiteral("페이지에 연결하지 못했습니다.");
const QString kNoInformation = QStringLiteral("이 페이지에는 기사 정보(Open Graph)가 없습니다.");
const QString kTimedOut = QStringLiteral("시간이 초과되었습니다.");

// The title goes in as raw bytes, so the caller picks the encoding; a double quote in it would end
// the attribute early. `close` exists for pages whose head must not end in lower case, such as
// "</HEAD>".
QByteArray ogPage(const QByteArray& title, const QByteArray& close = "</head>")
{
    return R"(<html><head><meta property="og:site_name" content="Daily">
        <meta property="og:title" content=")"
           + title + R"("><meta property="og:image" content="/a.jpg">)" + close + "<body></body></html>";
}

// A `count` of 0 means that nothing arrived in time. The other two fields are then defaults and
// look like a success without data, so a test has to check `count` as well as `error`.
struct Outcome {
    news::OpenGraph data;
    QString error;
    int count = 0;
};

// The one `finished` of the fetch, and none after it.
Outcome await(QSignalSpy& spy, int ms = 20000)
{
    Outcome outcome;
    // QSignalSpy::wait only notices signals emitted while it waits. A false result with a filled
    // spy means the report was already there, so only an empty spy counts as silence.
    if (!spy.wait(ms) && spy.isEmpty())
        return outcome;
    // Events run for another 50 ms before the spy is counted, so a second report close behind the
    // first makes `count` 2 instead of going unseen.
    QTest::qWait(50);
    outcome.count = int(spy.size());
    outcome.data = spy.first().at(0).value<news::OpenGraph>();
    outcome.error = spy.first().at(1).toString();
    return outcome;
}

} // namespace

// Qt Test pairs a slot with the slot of the same name plus "_data", which supplies its rows; the
// two must be renamed together, or the QFETCH calls find no columns.
class OpenGraphFetcherTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void refused_data();
    void refused();
    void answers_data();
    void answers();
    void aHostThatDoesNotResolve();
    void insideHostsAreRefused_data();
    void insideHostsAreRefused();
    void theHeadIsReadUpToItsEnd();
    void aLongPageIsCut();
    void redirects();
    void httpsToHttpIsNotFollowed();
    void aConnectionBrokenAfterItsAnswerBegan();
    void theTimeOutComesOnce();
    void aSecondFetchAbortsTheFirst();
    void droppedAndDestroyedFetchesReportNothing();
    void charsets_data();
    void charsets();

private:
    // The address the test servers are reached at. The fetcher refuses loopback, so the tests that
    // need a served page skip themselves when this is null.
    QHostAddress lan_;
};

void OpenGraphFetcherTest::initTestCase()
{
    lan_ = test::lanAddress();
}

void OpenGraphFetcherTest::refused_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("ftp") << "ftp://example.org/article";
    QTest::newRow("relative") << "/news/article.html";
    QTest::newRow("https without host") << "https:///article";
    QTest::newRow("file") << "file:///etc/hostname";
}

void OpenGraphFetcherTest::refused()
{
    QFETCH(QString, url);
    ui::OpenGraphFetcher fetcher;
    QSignalSpy spy(&fetcher, &ui::OpenGraphFetcher::finished);
    // A refusal is the return value alone: no fetch is running afterwards, and the wait below lets
    // events run to show that no `finished` follows late.
    QVERIFY(!fetcher.fetch(QUrl(url)));
    QVERIFY(!fetcher.running());
    QTest::qWait(50);
    QCOMPARE(spy.size(), 0);
}

void OpenGraphFetcherTest::answers_data()
{
    // One row is a server answer followed by what must come of it. An empty `error` stands for
    // success and switches on the checks of site name and image in `answers`.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("section");
    QStringEncoder euckr("EUC-KR");
    const QString korean = QStringLiteral("경제 뉴스");
    QTest::newRow("a page") << ogPage("Rates rise") << 200 << QByteArray("text/html") << QString() << "Rates rise"
                            << "" << "";
    // The same Korean title is sent as EUC-KR here and as UTF-8 in the next row, whose header
    // names no charset. Both must come out as the same text, so the header's charset is used when
    // given and UTF-8 is read without one.
    QTest::newRow("charset in capitals") << ogPage(euckr.encode(korean)) << 200
                                         << QByteArray("text/html; CHARSET=EUC-KR") << QString() << korean << ""
                                         << "";
    QTest::newRow("no charset") << ogPage(korean.toUtf8()) << 200 << QByteArray("text/html") << QString() << korean
                                << "" << "";
    QTest::newRow("404") << ogPage("Missing") << 404 << QByteArray("text/html")
                         << QStringLiteral("페이지가 응답하지 않았습니다 (HTTP 404).") << "" << "" << "";
    // An error page past the 2 MiB read is no page either, nor is a
    // redirect without a target.
    const QByteArray padding(3000000, ' ');
    // The body starts with readable tags and a closed head, and 3,000,000 bytes is well past 2 MiB
    // (2,097,152). The row still expects only the status message, so neither the tags nor the cut
    // may hide the status.
    QTest::newRow("404 of 3 MB") << ogPage("Missing") + padding << 404 << QByteArray("text/html")
                                 << QStringLiteral("페이지가 응답하지 않았습니다 (HTTP 404).") << "" << "" << "";
    QTest::newRow("301 of 3 MB") << ogPage("Moved") + padding << 301 << QByteArray("text/html")
                                 << QStringLiteral("페이지가 응답하지 않았습니다 (HTTP 301).") << "" << "" << "";
    // A 200 without a body is reported as a failed connection, not as a page that lacks Open Graph
    // tags.
    QTest::newRow("empty body") << QByteArray() << 200 << QByteArray("text/html") << kNoConnection << "" << ""
                                << "";
    // Author and section alone do not make a usable page, so the error is set, yet both values are
    // still delivered with it. This is the one error in these rows that carries data.
    QTest::newRow("only author and section")
        << QByteArray(R"(<head><meta property="article:author" content="Kim">)"
                      R"(<meta property="article:section" content="Economy"></head>)")
        << 200 << QByteArray("text/html") << kNoInformation << "" << "Kim" << "Economy";
}

void OpenGraphFetcherTest::answers()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QByteArray, type);
    QFETCH(QString, error);
    QFETCH(QString, title);
    QFETCH(QString, author);
    QFETCH(QString, section);
    if (lan_.isNull())
        QSKIP("this machine has no address besides loopback");
    HttpPeer peer;
    // `ok` takes the status of the row, so it also builds the 404 and 301 answers.
    HttpPeer::Answer answer = HttpPeer::Answer::ok(body, status);
    answer.contentType = type;
    peer.set("/article", answer);
    ui::OpenGraphFetcher fetcher;
    QSignalSpy spy(&fetcher, &ui::OpenGraphFetcher::finished);
    QVERIFY(fetcher.fetch(QUrl(peer.url(lan_, "/article"))));
    // True straight after `fetch`, because the report can only arrive once this thread runs its
    // events in `await`.
    QVERIFY(fetcher.running());
    const Outcome outcome = await(spy);
    QCOMPARE(outcome.count, 1);
    QCOMPARE(outcome.error, error);
    QCOMPARE(outcome.data.title, title);
    QCOMPARE(outcome.data.author, author);
    QCOMPARE(outcome.data.section, section);
    // There are three cases: success carries the fixed site name and image of `ogPage`, with the
    // image path left relative as the page wrote it; missing information may carry partial data;
    // every other error must come with an empty OpenGraph.
    if (error.isEmpty()) {
        QCOMPARE(outcome.data.siteName, QStringLiteral("Daily"));
        QCOMPARE(outcome.data.image, QStringLiteral("/a.jpg"));
    } else if (error != kNoInformation) {
        QCOMPARE(outcome.data, news::OpenGraph());
    }
    QVERIFY(!fetcher.running());
    // The line breaks on both sides make this match a complete header line, so extra text before
    // or after the value fails the test.
    QVERIFY(peer.lastHead().contains("\r\nUser-Agent: ZEVO (Open Graph preview)\r\n"));
    QVERIFY(peer.lastHead().contains("\r\nAccept: text/html,application/xhtml+xml\r\n"));
}

void OpenGraphFetcherTest::aHostThatDoesNotResolve()
{
    ui::OpenGraphFetcher fetcher;
    QSignalSpy spy(&fetcher, &ui::OpenGraphFetcher::finished);
    // ".invalid" never resolves (RFC 6761), on any network or none.
    QVERIFY(fetcher.fetch(QUrl(QStringLiteral("http://news.invalid/article"))));
    // An unknown host is not a refusal by `fetch`, which has already returned true; it shows up
    // here as an ordinary failed connection. No local server is involved, so this test needs no
    // `lan_`.
    const Outcome outcome = await(spy);
    QCOMPARE(outcome.count, 1);
    QCOMPARE(outcome.error, kNoConnection);
    QCOMPARE(outcome.data, news::OpenGraph());
}

void OpenGraphFetcherTest::insideHostsAreRefused_data()
{
    QTest::addColumn<QString>("url");
    // "%1" is replaced by the port of the `inside` server. The link-local row has no placeholder
    // and is used as it stands, and "redirect" is a marker for the test, not an address.
    QTest::newRow("loopback") << "http://127.0.0.1:%1/article";
    QTest::newRow("loopback v6") << "http://[::1]:%1/article";
    QTest::newRow("localhost") << "http://localhost:%1/article";
    QTest::newRow("link-local") << "http://169.254.169.254/latest";
    QTest::newRow("redirect to loopback") << "redirect";
}

void OpenGraphFetcherTest::insideHostsAreRefused()
{
    QFETCH(QString, url);
    HttpPeer inside;
    inside.set("/article", HttpPeer::Answer::ok(ogPage("inside")));
    HttpPeer outside;
    outside.set("/go", HttpPeer::Answer::redirect(inside.url(QHostAddress::LocalHost, "/article")));
    // QString::arg prints a warning when the text has no placeholder, so only the rows with "%1"
    // go through it.
    QString address = url.contains(QLatin1String("%1")) ? url.arg(inside.serverPort()) : url;
    if (url == QLatin1String("redirect")) {
        if (lan_.isNull())
            QSKIP("this machine has no address besides loopback");
        address = outside.url(lan_, "/go");
    }
    ui::OpenGraphFetcher fetcher;
    QSignalSpy spy(&fetcher, &ui::OpenGraphFetcher::finished);
    // Unlike the addresses in `refused_data`, these are accepted by `fetch`, and the refusal is
    // reported through `finished`.
    QVERIFY(fetcher.fetch(QUrl(address)));
    const Outcome outcome = await(spy);
    QCOMPARE(outcome.count, 1);
    QCOMPARE(outcome.error, kNoConnection);
    QCOMPARE(outcome.data, news::OpenGraph());
    // The message is the same as for any failed connection, so the request counter is what shows
    // that the page inside was never asked for, directly or through the redirect.
    QCOMPARE(inside.requests(), 0);
}

void OpenGraphFetcherTest::theHeadIsReadUpToItsEnd()
{
    if (lan_.isNull())
        QSKIP("this machine has no address besides loopback");
    // Both pages never end: one whose head closes in lower case is read
    // only up to there; one that closes in capitals is read on.
    HttpPeer peer;
    peer.set("/lower", HttpPeer::Answer::open(ogPage("Lower")));
    peer.set("/upper", HttpPeer::Answer::open(ogPage("Upper", "</HEAD>")));
    ui::OpenGraphFetcher fetcher;
    // If the fetcher waited for the end of the body instead of "</head", this page would end in
    // the time-out message. `await` waits 20 seconds by default, so the fetcher's own limit comes
    // first.
    fetcher.setTimeoutMs(3000);
    QSignalSpy spy(&fetcher, &ui::OpenGraphFetcher::finished);
    QVERIFY(fetcher.fetch(QUrl(peer.url(lan_, "/lower"))));
    Outcome outcome = await(spy);
    QCOMPARE(outcome.count, 1);
    QCOMPARE(outcome.error, QString());
    QCOMPARE(outcome.data.title, QStringLiteral("Lower"));
    // `await` reads the first entry of the spy, so the earlier report has to go before the next
    // fetch, or it would be taken for the new one.
    spy.clear();
    fetcher.setTimeoutMs(300);
    QVERIFY(fetcher.fetch(QUrl(peer.url(lan_, "/upper"))));
    outcome = await(spy);
    QCOMPARE(outcome.count, 1);
    QCOMPARE(outcome.error, kTimedOut);
}

void OpenGraphFetcherTest::aLongPageIsCut()
{
    if (lan_.isNull())
        QSKIP("this machine has no address besides loopback");
    // A head in capitals longer than 2 MiB that never ends: reading stops
    // after 2 MiB, and only the first 512 KiB are read for tags.
    QByteArray big = R"(<html><HEAD><meta property="og:site_name" content="Daily">)";
    // These spaces alone fill the part that is searched for tags, 512 KiB or 524,288 bytes, so the
    // title after them lies beyond it while the site name lies within it.
    big += QByteArray(int(news::kOpenGraphPageBytes), ' ');
    big += R"(<meta property="og:title" content="Too late">)";
    // Fills up to exactly 100,000 bytes past the read limit: 2,097,152 + 100,000 = 2,197,152
    // bytes, whatever the tags before took.
    big += QByteArray(int(ui::OpenGraphFetcher::kMaxBytes) + 100000 - big.size(), ' ');
    HttpPeer peer;
    peer.set("/endless", HttpPeer::Answer::open(big));
    peer.set("/sized", HttpPeer::Answer::ok(big + "</HEAD></html>"));
    ui::OpenGraphFetcher fetcher;
    QSignalSpy spy(&fetcher, &ui::OpenGraphFetcher::finished);
    // The endless page can only succeed if the fetcher stops by itself. The sized one would end
    // normally just past the limit, and stopping short of its end must not be reported as a broken
    // connection.
    for (const QByteArray& path : {QByteArray("/endless"), QByteArray("/sized")}) {
        spy.clear();
        QVERIFY(fetcher.fetch(QUrl(peer.url(lan_, path))));
        const Outcome outcome = await(spy);
        QCOMPARE(outcome.count, 1);
        QCOMPARE(outcome.error, QString());
        // A site name without a title is enough for success, unlike the author and section in
        // `answers_data`.
        QCOMPARE(outcome.data.siteName, QStringLiteral("Daily"));
        QCOMPARE(outcome.data.title, QString());
    }
}

void OpenGraphFetcherTest::redirects()
{
    if (lan_.isNull())
        QSKIP("this machine has no address besides loopback");
    HttpPeer peer;
    peer.set("/article", HttpPeer::Answer::ok(ogPage("Arrived")));
    // Builds a chain in which /r6 leads to /r5 and so on down to /r1, which leads to /article. Odd
    // hops answer 302 and even ones 301, so the status in an error tells which kind of hop gave
    // it.
    for (int hop = 1; hop <= 6; ++hop) {
        const QByteArray next = hop == 1 ? QByteArray("/article") : "/r" + QByteArray::number(hop - 1);
        peer.set("/r" + QByteArray::number(hop), HttpPeer::Answer::redirect(peer.url(lan_, next), hop % 2 ? 302 : 301));
    }
    ui::OpenGraphFetcher fetcher;
    QSignalSpy spy(&fetcher, &ui::OpenGraphFetcher::finished);
    QVERIFY(fetcher.fetch(QUrl(peer.url(lan_, "/r5"))));
    Outcome outcome = await(spy);
    QCOMPARE(outcome.count, 1);
    QCOMPARE(outcome.error, QString());
    QCOMPARE(outcome.data.title, QStringLiteral("Arrived"));
    spy.clear();
    const int asked = peer.requestsFor("/article");
    // The sixth redirect is not followed: it was the page's answer.
    QVERIFY(fetcher.fetch(QUrl(peer.url(lan_, "/r6"))));
    outcome = await(spy);
    QCOMPARE(outcome.count, 1);
    // From /r6 the five allowed redirects lead to /r5, /r4, /r3, /r2 and /r1. The answer of /r1
    // would be the sixth, and since 1 is odd its status is 302; /r6 itself answered 301.
    QCOMPARE(outcome.error, QStringLiteral("페이지가 응답하지 않았습니다 (HTTP 302)."));
    QCOMPARE(outcome.data, news::OpenGraph());
    QCOMPARE(peer.requestsFor("/article"), asked);
}

void OpenGraphFetcherTest::httpsToHttpIsNotFollowed()
{
    if (lan_.isNull())
        QSKIP("this machine has no address besides loopback");
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    test::acceptAnyPeer();
    HttpPeer target;
    target.set("/article", HttpPeer::Answer::ok(ogPage("Plain")));
    test::TlsPeer origin("302 Found\r\nLocation: " + target.url(lan_, "/article").toLatin1());
    ui::OpenGraphFetcher fetcher;
    QSignalSpy spy(&fetcher, &ui::OpenGraphFetcher::finished);
    QVERIFY(fetcher.fetch(QUrl(QStringLiteral("https://%1:%2/go").arg(lan_.toString()).arg(origin.serverPort()))));
    const Outcome outcome = await(spy);
    QCOMPARE(outcome.count, 1);
    // One request at the TLS server shows that the handshake worked and the redirect was
    // delivered, so the zero at `target` comes from not following it.
    QCOMPARE(origin.requests(), 1);
    QCOMPARE(outcome.error, QStringLiteral("페이지가 응답하지 않았습니다 (HTTP 302)."));
    QCOMPARE(target.requests(), 0);
}

void OpenGraphFetcherTest::aConnectionBrokenAfterItsAnswerBegan()
{
    // A 200 whose body ends long before its announced length: no page
    // answer to report, a connection that failed.
    if (lan_.isNull())
        QSKIP("this machine has no address besides loopback");
    HttpPeer peer;
    HttpPeer::Answer cut = HttpPeer::Answer::unsized(R"(<html><head><meta property="og:title" content="Cut)");
    // Announces 5000 bytes while the body has 50, breaking off inside the title's value. Without
    // this length, the closed connection would count as the regular end of the page.
    cut.headers = {"Content-Length: 5000"};
    peer.set("/article", cut);
    ui::OpenGraphFetcher fetcher;
    QSignalSpy spy(&fetcher, &ui::OpenGraphFetcher::finished);
    QVERIFY(fetcher.fetch(QUrl(peer.url(lan_, "/article"))));
    const Outcome outcome = await(spy);
    QCOMPARE(outcome.count, 1);
    QCOMPARE(outcome.error, kNoConnection);
    QCOMPARE(outcome.data, news::OpenGraph());
}

void OpenGraphFetcherTest::theTimeOutComesOnce()
{
    if (lan_.isNull())
        QSKIP("this machine has no address besides loopback");
    // Pins the default of 10 seconds, which the tests otherwise replace with shorter limits.
    QCOMPARE(ui::OpenGraphFetcher::kTimeoutMs, 10000);
    HttpPeer peer;
    peer.set("/hang", HttpPeer::Answer::none());
    peer.set("/go", HttpPeer::Answer::redirect(peer.url(lan_, "/hang")));
    ui::OpenGraphFetcher fetcher;
    fetcher.setTimeoutMs(200);
    QSignalSpy spy(&fetcher, &ui::OpenGraphFetcher::finished);
    for (const QByteArray& path : {QByteArray("/hang"), QByteArray("/go")}) {
        spy.clear();
        QVERIFY(fetcher.fetch(QUrl(peer.url(lan_, path))));
        const Outcome outcome = await(spy);
        // Waits longer than the 200 ms limit again and counts afresh, because `outcome.count` was
        // taken only 50 ms after the first report.
        QTest::qWait(300);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(outcome.error, kTimedOut);
        QCOMPARE(outcome.data, news::OpenGraph());
    }
    // One request comes from each path, so the second fetch did follow its redirect and timed out
    // at the silent page, not before it.
    QCOMPARE(peer.requestsFor("/hang"), 2);
}

void OpenGraphFetcherTest::aSecondFetchAbortsTheFirst()
{
    if (lan_.isNull())
        QSKIP("this machine has no address besides loopback");
    HttpPeer peer;
    peer.set("/hang", HttpPeer::Answer::none());
    peer.set("/second", HttpPeer::Answer::ok(ogPage("Second")));
    ui::OpenGraphFetcher fetcher;
    fetcher.setTimeoutMs(500);
    QSignalSpy spy(&fetcher, &ui::OpenGraphFetcher::finished);
    QVERIFY(fetcher.fetch(QUrl(peer.url(lan_, "/hang"))));
    // The second fetch has to replace one that is really under way, so the test waits until the
    // server has seen the first request.
    QVERIFY(QTest::qWaitFor([&] { return peer.requestsFor("/hang") == 1; }, 5000));
    QVERIFY(fetcher.fetch(QUrl(peer.url(lan_, "/second"))));
    const Outcome outcome = await(spy);
    QTest::qWait(700); // past the first fetch's time-out
    // Two fetches were started but only one report comes: the replaced fetch stays silent, both
    // when it is aborted and when its 500 ms would have run out.
    QCOMPARE(spy.size(), 1);
    QCOMPARE(outcome.error, QString());
    QCOMPARE(outcome.data.title, QStringLiteral("Second"));
}

void OpenGraphFetcherTest::droppedAndDestroyedFetchesReportNothing()
{
    if (lan_.isNull())
        QSKIP("this machine has no address besides loopback");
    HttpPeer peer;
    peer.set("/hang", HttpPeer::Answer::none());
    ui::OpenGraphFetcher fetcher;
    fetcher.setTimeoutMs(200);
    QSignalSpy spy(&fetcher, &ui::OpenGraphFetcher::finished);
    QVERIFY(fetcher.fetch(QUrl(peer.url(lan_, "/hang"))));
    // No events run between `fetch` and `drop`, so no report can have come in between, and
    // `running` must turn false at once.
    fetcher.drop();
    QVERIFY(!fetcher.running());
    // The time-out goes with the dropped fetch.
    QTest::qWait(500);
    QCOMPARE(spy.size(), 0);
    auto* gone = new ui::OpenGraphFetcher;
    gone->setTimeoutMs(200);
    int reports = 0;
    connect(gone, &ui::OpenGraphFetcher::finished, this, [&] { ++reports; });
    QVERIFY(gone->fetch(QUrl(peer.url(lan_, "/hang"))));
    // Deleting the sender also ends the connection to the lambda, which holds a reference to the
    // local `reports`.
    delete gone;
    QTest::qWait(500);
    QCOMPARE(reports, 0);
}

void OpenGraphFetcherTest::charsets_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("charset");
    QTest::newRow("plain") << QByteArray("text/html; charset=euc-kr") << "euc-kr";
    QTest::newRow("capitals") << QByteArray("text/html; CHARSET=UTF-8") << "UTF-8";
    // The quotes and the space before the semicolon are not part of the charset, and the parameter
    // after it is ignored. As in the row above, the parameter's name matches in any case, while
    // the value keeps its own.
    QTest::newRow("quoted") << QByteArray("text/html;Charset=\"EUC-KR\" ; q=1") << "EUC-KR";
    QTest::newRow("none") << QByteArray("text/html") << "";
    QTest::newRow("empty") << QByteArray() << "";
}

void OpenGraphFetcherTest::charsets()
{
    QFETCH(QByteArray, type);
    QFETCH(QString, charset);
    // Called on the class without a fetcher or a server, so these rows also run on a machine that
    // has only loopback.
    QCOMPARE(ui::OpenGraphFetcher::charsetOf(type), charset);
}

// Creates a QCoreApplication, which gives the event loop that the spies and waits depend on
// without needing a display.
QTEST_GUILESS_MAIN(OpenGraphFetcherTest)
#include "tst_opengraphfetcher.moc"
