// The rule for outside addresses: which resolved addresses and URLs may be
// fetched, and fetches from a local server reached through loopback (never
// asked) and through this machine's other address (fetched), redirects to
// loopback, bodies over the cap (refused, or cut where asked), time-outs
// and a context that goes away; requests with their own headers, the
// status and headers of the answer, redirects kept to their origin or
// refused from https to http (with the redirect's status), and an
// abandoned fetch; any status but a success is the answer whatever the
// body's size; and the stricter rule of fetches a caller on the network
// asked for: no spelling, name or redirect of this computer either; a
// fetch ended once no bytes move for a while, within the ceiling of the
// whole fetch; and what a body will hold asked as it comes. Every fetch
// runs on the outside-fetch thread and its read step on a reading thread;
// the servers, the results and the questions of mayHold are on the test's
// thread.
#include "platform/net/hostlookup.h"
#include "platform/net/outsidefetch.h"
#include "platform/net/thiscomputer.h"
#include "platform/net/tests/httppeer.h"
#include "platform/net/tests/tlspeer.h"

#include <QElapsedTimer>
#include <QHostInfo>
#include <QThread>
#include <QSslSocket>

#include <QTest>

#include <zlib.h>

#include <optional>

Q_DECLARE_METATYPE(tolv::test::HttpPeer::Answer)

using namespace tolv;
using namespace tolv::platform::net;

namespace {

struct Result {
    QByteArray body;
    QString error;
};

// Runs one fetch to its end.
std::optional<Result> fetch(const QString& url, const OutsideLimits& limits = OutsideLimits())
{
    QObject context;
    std::optional<Result> result;
    int calls = 0;
    fetchOutside(QUrl(url), limits, &context, [&](const QByteArray& body, const QString& error) {
        result = Result{body, error};
        ++calls;
    });
    if (!QTest::qWaitFor([&] { return calls > 0; }, 20000))
        return std::nullopt;
    QCoreApplication::sendPostedEvents(); // nothing more comes
    if (calls != 1)
        return std::nullopt;
    return result;
}

} // namespace

class OutsideFetchTest : public QObject {
    Q_OBJECT

private slots:
    void addresses_data();
    void addresses();
    void urls_data();
    void urls();
    void loopbackIsNeverAsked_data();
    void loopbackIsNeverAsked();
    void otherAddressesAreFetched();
    void redirects();
    void capsAndTimeOuts();
    void aContextThatGoesAbandonsTheFetch();
    void headersAndStatus();
    void redirectRules();
    void anAbandonedFetchCallsNothing();
    void aStatusIsTheAnswerWhateverTheSize_data();
    void aStatusIsTheAnswerWhateverTheSize();
    void compressedBodies_data();
    void compressedBodies();
    void theEncodingAskedFor();
    void elsewhereOnlyRefusesThisComputer_data();
    void elsewhereOnlyRefusesThisComputer();
    void elsewhereOnlyHoldsRedirects();
    void idleAndCeiling_data();
    void idleAndCeiling();
    void whatABodyWillHoldIsAsked_data();
    void whatABodyWillHoldIsAsked();
    void answersAreTakenAndReadOffTheCallersThread();
    void ownAddressesAreFetchedUnderTheirLimits();
};

void OutsideFetchTest::addresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("outside");
    QTest::newRow("loopback") << "127.0.0.1" << false;
    QTest::newRow("loopback range") << "127.8.9.10" << false;
    QTest::newRow("loopback v6") << "::1" << false;
    QTest::newRow("loopback inside v6") << "::ffff:127.0.0.1" << false;
    QTest::newRow("link-local") << "169.254.169.254" << false;
    QTest::newRow("link-local v6") << "fe80::1" << false;
    QTest::newRow("unspecified") << "0.0.0.0" << false;
    QTest::newRow("unspecified v6") << "::" << false;
    QTest::newRow("private network") << "192.168.1.20" << true;
    QTest::newRow("ten") << "10.1.2.3" << true;
    QTest::newRow("public") << "8.8.8.8" << true;
    QTest::newRow("public inside v6") << "::ffff:8.8.8.8" << true;
    QTest::newRow("unique local v6") << "fd00::5" << true;
}

void OutsideFetchTest::addresses()
{
    QFETCH(QString, address);
    QFETCH(bool, outside);
    QCOMPARE(isOutsideAddress(QHostAddress(address)), outside);
    QVERIFY(!isOutsideAddress(QHostAddress()));
}

void OutsideFetchTest::urls_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("http") << "http://example.org/a.png" << true;
    QTest::newRow("https") << "https://example.org/a.png" << true;
    QTest::newRow("ftp") << "ftp://example.org/a.png" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("no host") << "http:///a.png" << false;
    QTest::newRow("data") << "data:image/png;base64,AAAA" << false;
}

void OutsideFetchTest::urls()
{
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    QCOMPARE(isOutsideUrl(QUrl(url)), allowed);
}

void OutsideFetchTest::loopbackIsNeverAsked_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("address") << "127.0.0.1";
    QTest::newRow("name") << "localhost";
    QTest::newRow("v6 loopback") << "[::1]";
    QTest::newRow("unspecified") << "0.0.0.0";
}

void OutsideFetchTest::loopbackIsNeverAsked()
{
    QFETCH(QString, host);
    test::HttpPeer peer;
    peer.set("/logo.png", test::HttpPeer::Answer::ok("picture"));
    const auto result = fetch(QStringLiteral("http://%1:%2/logo.png").arg(host).arg(peer.serverPort()));
    QVERIFY(result);
    QVERIFY2(result->error.startsWith(QStringLiteral("address not allowed: ")), qPrintable(result->error));
    QVERIFY(result->body.isEmpty());
    QCOMPARE(peer.requests(), 0);
}

void OutsideFetchTest::otherAddressesAreFetched()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    test::HttpPeer peer;
    peer.set("/logo.png", test::HttpPeer::Answer::ok("picture"));
    const auto result = fetch(peer.url(lan, "/logo.png"));
    QVERIFY(result);
    QVERIFY2(result->error.isEmpty(), qPrintable(result->error));
    QCOMPARE(result->body, QByteArray("picture"));
    // A server's error is a failure.
    const auto missing = fetch(peer.url(lan, "/nope.png"));
    QVERIFY(missing && !missing->error.isEmpty());
    // Not http or https: refused before anything is resolved.
    const auto other = fetch(QStringLiteral("ftp://%1/logo.png").arg(lan.toString()));
    QVERIFY(other);
    QCOMPARE(other->error, QStringLiteral("not an http or https address"));
}

void OutsideFetchTest::redirects()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    test::HttpPeer inside;
    inside.set("/secret", test::HttpPeer::Answer::ok("secret"));
    test::HttpPeer outside;
    outside.set("/inside", test::HttpPeer::Answer::redirect(inside.url(QHostAddress::LocalHost, "/secret")));
    outside.set("/named", test::HttpPeer::Answer::redirect(QStringLiteral("http://localhost:%1/secret").arg(inside.serverPort())));
    outside.set("/onwards", test::HttpPeer::Answer::redirect(outside.url(lan, "/final"), 301));
    outside.set("/final", test::HttpPeer::Answer::ok("final"));
    for (const QByteArray& path : {QByteArray("/inside"), QByteArray("/named")}) {
        const auto refused = fetch(outside.url(lan, path));
        QVERIFY(refused);
        QVERIFY2(refused->error.startsWith(QStringLiteral("address not allowed: ")), qPrintable(refused->error));
    }
    QCOMPARE(inside.requests(), 0);
    const auto followed = fetch(outside.url(lan, "/onwards"));
    QVERIFY(followed);
    QCOMPARE(followed->body, QByteArray("final"));
    // A chain of hops, each a request of its own.
    outside.set("/twice", test::HttpPeer::Answer::redirect(outside.url(lan, "/thrice"), 302));
    outside.set("/thrice", test::HttpPeer::Answer::redirect(outside.url(lan, "/onwards"), 307));
    const auto chained = fetch(outside.url(lan, "/twice"));
    QVERIFY(chained);
    QVERIFY2(chained->error.isEmpty(), qPrintable(chained->error));
    QCOMPARE(chained->body, QByteArray("final"));
    // A loop ends at the most redirects allowed.
    outside.set("/loop", test::HttpPeer::Answer::redirect(outside.url(lan, "/loop"), 301));
    OutsideLimits limits;
    limits.maxRedirects = 3;
    const auto loop = fetch(outside.url(lan, "/loop"), limits);
    QVERIFY(loop);
    // (The toolkit sometimes ends a redirected reply itself, on an interim
    // status without a body; that fails too.)
    QVERIFY2(loop->error == QStringLiteral("too many redirects") || loop->error.startsWith(QStringLiteral("no answer")),
             qPrintable(loop->error));
    QVERIFY(loop->body.isEmpty());
}

void OutsideFetchTest::capsAndTimeOuts()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    test::HttpPeer peer;
    peer.set("/big", test::HttpPeer::Answer::ok(QByteArray(5000, 'x')));
    peer.set("/unsized", test::HttpPeer::Answer::unsized(QByteArray(5000, 'x')));
    peer.set("/fits", test::HttpPeer::Answer::ok(QByteArray(1000, 'x')));
    peer.set("/hang", test::HttpPeer::Answer::none());
    OutsideLimits limits;
    limits.maxBytes = 1000;
    limits.timeoutMs = 300;
    for (const QByteArray& path : {QByteArray("/big"), QByteArray("/unsized")}) {
        const auto result = fetch(peer.url(lan, path), limits);
        QVERIFY(result);
        QCOMPARE(result->error, QStringLiteral("larger than 1000 bytes"));
        QVERIFY(result->body.isEmpty());
    }
    const auto fits = fetch(peer.url(lan, "/fits"), limits);
    QVERIFY(fits && fits->error.isEmpty());
    QCOMPARE(fits->body.size(), 1000);
    // Cut at the cap: the body's start, with the type the server sent.
    peer.set("/typed", test::HttpPeer::Answer::typed(QByteArray(3000, 'y'), "text/html; charset=utf-8"));
    QObject context;
    std::optional<OutsideResult> cut;
    OutsideLimits cutting = limits;
    cutting.cutAtMax = true;
    fetchOutside(QUrl(peer.url(lan, "/typed")), "text/html", cutting, &context,
                 [&](const OutsideResult& result) { cut = result; });
    QVERIFY(QTest::qWaitFor([&] { return cut.has_value(); }, 20000));
    QVERIFY2(cut->error.isEmpty(), qPrintable(cut->error));
    QCOMPARE(cut->body, QByteArray(1000, 'y'));
    QCOMPARE(cut->contentType, QByteArray("text/html; charset=utf-8"));
    QVERIFY(peer.lastHead().contains("\r\nAccept: text/html\r\n"));
    const auto hang = fetch(peer.url(lan, "/hang"), limits);
    QVERIFY(hang);
    QCOMPARE(hang->error, QStringLiteral("timed out"));
}

void OutsideFetchTest::aContextThatGoesAbandonsTheFetch()
{
    test::HttpPeer peer;
    int calls = 0;
    {
        QObject context;
        fetchOutside(QUrl(QStringLiteral("ftp://example.org/x")), OutsideLimits(), &context,
                     [&](const QByteArray&, const QString&) { ++calls; });
    }
    QCoreApplication::sendPostedEvents();
    QCOMPARE(calls, 0);
}

namespace {

// One fetch of a GET with headers to its end.
std::optional<OutsideResult> get(const OutsideGet& request, const OutsideLimits& limits = OutsideLimits())
{
    QObject context;
    std::optional<OutsideResult> result;
    fetchOutside(request, limits, &context, [&](const OutsideResult& r) { result = r; });
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 20000))
        return std::nullopt;
    return result;
}

} // namespace

void OutsideFetchTest::headersAndStatus()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    test::HttpPeer peer;
    test::HttpPeer::Answer ok = test::HttpPeer::Answer::ok("fine");
    ok.headers = {"Last-Modified: Wed, 21 Oct 2015 07:28:00 GMT"};
    peer.set("/ok", ok);
    peer.set("/same", test::HttpPeer::Answer::ok(QByteArray(), 304));
    peer.set("/busy", test::HttpPeer::Answer::ok(R"({"error":"rate_limited"})", 429));
    const auto fine = get({QUrl(peer.url(lan, "/ok")), {{"User-Agent", "Test/1"}, {"Authorization", "Bearer x"}}});
    QVERIFY(fine);
    QCOMPARE(fine->failure, OutsideFailure::None);
    QCOMPARE(fine->status, 200);
    QCOMPARE(fine->body, QByteArray("fine"));
    QCOMPARE(fine->header("last-modified"), QByteArray("Wed, 21 Oct 2015 07:28:00 GMT"));
    QVERIFY(peer.lastHead().contains("\r\nUser-Agent: Test/1\r\n"));
    QVERIFY(peer.lastHead().contains("\r\nAuthorization: Bearer x\r\n"));
    const auto same = get({QUrl(peer.url(lan, "/same")), {}});
    QVERIFY(same);
    QCOMPARE(same->failure, OutsideFailure::Status);
    QCOMPARE(same->status, 304);
    // A status failure keeps the server's answer.
    const auto busy = get({QUrl(peer.url(lan, "/busy")), {}});
    QVERIFY(busy);
    QCOMPARE(busy->failure, OutsideFailure::Status);
    QCOMPARE(busy->status, 429);
    QCOMPARE(busy->body, QByteArray(R"({"error":"rate_limited"})"));
    const auto refused = get({QUrl(QStringLiteral("http://127.0.0.1:9/")), {}});
    QVERIFY(refused);
    QCOMPARE(refused->failure, OutsideFailure::Refused);
    QCOMPARE(refused->status, 0);
}

void OutsideFetchTest::redirectRules()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    test::HttpPeer other;
    other.set("/x", test::HttpPeer::Answer::ok("other"));
    test::HttpPeer peer;
    peer.set("/x", test::HttpPeer::Answer::ok("here"));
    peer.set("/here", test::HttpPeer::Answer::redirect(peer.url(lan, "/x")));
    peer.set("/away", test::HttpPeer::Answer::redirect(other.url(lan, "/x")));
    OutsideLimits kept;
    kept.sameOriginRedirects = true;
    const auto here = get({QUrl(peer.url(lan, "/here")), {}}, kept);
    QVERIFY(here);
    QCOMPARE(here->body, QByteArray("here"));
    const auto away = get({QUrl(peer.url(lan, "/away")), {{"Authorization", "Bearer x"}}}, kept);
    QVERIFY(away);
    QCOMPARE(away->error, QStringLiteral("redirect to another origin"));
    QCOMPARE(away->status, 302); // the redirect not followed was the last answer
    QCOMPARE(other.requests(), 0);
    // So is the one past the most allowed; a redirect to an address refused
    // asked nothing of it.
    OutsideLimits once;
    once.maxRedirects = 1;
    peer.set("/twice", test::HttpPeer::Answer::redirect(peer.url(lan, "/here"), 307));
    const auto tooMany = get({QUrl(peer.url(lan, "/twice")), {}}, once);
    QVERIFY(tooMany);
    QCOMPARE(tooMany->error, QStringLiteral("too many redirects"));
    QCOMPARE(tooMany->status, 302);
    peer.set("/inside", test::HttpPeer::Answer::redirect(peer.url(QHostAddress::LocalHost, "/x")));
    const auto inside = get({QUrl(peer.url(lan, "/inside")), {}});
    QVERIFY(inside);
    QCOMPARE(inside->failure, OutsideFailure::Refused);
    QCOMPARE(inside->status, 0);
    // Without the rule the redirect is followed.
    const auto followed = get({QUrl(peer.url(lan, "/away")), {}});
    QVERIFY(followed);
    QCOMPARE(followed->body, QByteArray("other"));

    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    test::acceptAnyPeer();
    test::TlsPeer secure("302 Found\r\nLocation: " + other.url(lan, "/x").toLatin1());
    const QUrl start(QStringLiteral("https://%1:%2/go").arg(lan.toString()).arg(secure.serverPort()));
    OutsideLimits safe;
    safe.noLessSafeRedirects = true;
    const auto downgrade = get({start, {}}, safe);
    QVERIFY(downgrade);
    QCOMPARE(secure.requests(), 1);
    QCOMPARE(downgrade->error, QStringLiteral("redirect from https to http"));
    QCOMPARE(downgrade->failure, OutsideFailure::Refused);
    QCOMPARE(downgrade->status, 302);
    QCOMPARE(other.requests(), 1); // only the unchecked fetch above
}

void OutsideFetchTest::anAbandonedFetchCallsNothing()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    test::HttpPeer peer;
    peer.set("/hang", test::HttpPeer::Answer::none());
    peer.set("/ok", test::HttpPeer::Answer::ok("ok"));
    QObject context;
    int calls = 0;
    OutsideFetch hanging = fetchOutside({QUrl(peer.url(lan, "/hang")), {}}, OutsideLimits(), &context,
                                        [&](const OutsideResult&) { ++calls; });
    QTRY_COMPARE(peer.requests(), 1);
    QVERIFY(hanging.running());
    hanging.abandon();
    QVERIFY(!hanging.running());
    // Abandoned after its end but before the answer is handed over: nothing either.
    OutsideFetch quick = fetchOutside({QUrl(QStringLiteral("ftp://example.org/")), {}}, OutsideLimits(),
                                      &context, [&](const OutsideResult&) { ++calls; });
    QVERIFY(!quick.running());
    quick.abandon();
    QTest::qWait(100);
    QCOMPARE(calls, 0);
    // One that runs to its end is no longer running.
    OutsideFetch done = fetchOutside({QUrl(peer.url(lan, "/ok")), {}}, OutsideLimits(), &context,
                                     [&](const OutsideResult&) { ++calls; });
    QTRY_COMPARE(calls, 1);
    QVERIFY(!done.running());
}

namespace {

// The bytes compressed as a gzip stream (windowBits 16 + 15), a zlib stream
// (15) or a raw deflate stream (-15).
QByteArray squeezed(const QByteArray& bytes, int windowBits)
{
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    QByteArray out(qsizetype(deflateBound(&z, uLong(bytes.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return result == Z_STREAM_END ? out : QByteArray();
}

QByteArray gzipped(const QByteArray& bytes)
{
    return squeezed(bytes, 16 + MAX_WBITS);
}

} // namespace

// A body that comes compressed is inflated (gzip, its old name, deflate as a
// zlib stream or a raw one), and its inflated bytes count against the cap:
// a small body that inflates past it is too large, or cut at it; reading up
// to a mark stops at the mark in the inflated bytes; an error page's body is
// inflated too; a damaged or truncated stream is a failure.
void OutsideFetchTest::compressedBodies_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QByteArray>("stopAfter");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QByteArray>("body"); // the body; with stopAfter, what it is the start of
    constexpr int kCap = 1024 * 1024;     // the fetch's cap: 1 MiB
    const QByteArray csv = QByteArray("name,score\n") + QByteArray("Kim,10\nLee,7\n").repeated(5000);
    const QByteArray zeros(4 * kCap, '0');
    const int none = int(OutsideFailure::None);
    QTest::newRow("gzip") << QByteArray("gzip") << gzipped(csv) << 200 << false << QByteArray() << none << QString()
                          << csv;
    QTest::newRow("x-gzip") << QByteArray("x-gzip") << gzipped(csv) << 200 << false << QByteArray() << none
                            << QString() << csv;
    QTest::newRow("deflate") << QByteArray("deflate") << squeezed(csv, MAX_WBITS) << 200 << false << QByteArray()
                             << none << QString() << csv;
    QTest::newRow("deflate, its first byte alone") << QByteArray("deflate") << squeezed(csv, MAX_WBITS) << 200 << false
                                                   << QByteArray() << none << QString() << csv;
    QTest::newRow("raw deflate") << QByteArray("Deflate") << squeezed(csv, -MAX_WBITS) << 200 << false
                                 << QByteArray() << none << QString() << csv;
    QTest::newRow("identity") << QByteArray("identity") << csv << 200 << false << QByteArray() << none << QString()
                              << csv;
    QTest::newRow("inflates past the cap") << QByteArray("gzip") << gzipped(zeros) << 200 << false << QByteArray()
                                           << int(OutsideFailure::TooLarge)
                                           << QStringLiteral("larger than %1 bytes").arg(kCap) << QByteArray();
    QTest::newRow("a thousandfold") << QByteArray("gzip") << gzipped(QByteArray(64 * kCap, 'a')) << 200 << false
                                    << QByteArray() << int(OutsideFailure::TooLarge)
                                    << QStringLiteral("larger than %1 bytes").arg(kCap) << QByteArray();
    QTest::newRow("cut at the cap") << QByteArray("gzip") << gzipped(zeros) << 200 << true << QByteArray() << none
                                    << QString() << QByteArray(kCap, '0');
    const QByteArray page = "<html><head><title>Score</title></head><body>" + QByteArray(3 * kCap, 'x');
    QTest::newRow("up to the head's end") << QByteArray("gzip") << gzipped(page) << 200 << true
                                          << QByteArray("</head") << none << QString() << page;
    QTest::newRow("an error page") << QByteArray("gzip") << gzipped(R"({"error":"rate_limited"})") << 429 << false
                                   << QByteArray() << int(OutsideFailure::Status) << QString()
                                   << QByteArray(R"({"error":"rate_limited"})");
    QTest::newRow("an error page past the cap") << QByteArray("gzip") << gzipped(zeros) << 404 << false
                                                << QByteArray() << int(OutsideFailure::Status) << QString()
                                                << QByteArray(kCap, '0');
    QTest::newRow("damaged") << QByteArray("gzip") << QByteArray("\x1f\x8b\x08\x00not a stream at all", 24) << 200
                             << false << QByteArray() << int(OutsideFailure::Network)
                             << QStringLiteral("damaged compressed body") << QByteArray();
    const QByteArray whole = gzipped(csv);
    QTest::newRow("truncated") << QByteArray("gzip") << whole.left(whole.size() / 2) << 200 << false << QByteArray()
                               << int(OutsideFailure::Network) << QStringLiteral("damaged compressed body")
                               << QByteArray();
}

void OutsideFetchTest::compressedBodies()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, sent);
    QFETCH(int, status);
    QFETCH(bool, cut);
    QFETCH(QByteArray, stopAfter);
    QFETCH(int, failure);
    QFETCH(QString, error);
    QFETCH(QByteArray, body);
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    QVERIFY(!sent.isEmpty());
    test::HttpPeer peer;
    test::HttpPeer::Answer answer = test::HttpPeer::Answer::ok(sent, status);
    answer.headers = {"Content-Encoding: " + encoding};
    if (QByteArray(QTest::currentDataTag()).contains("first byte alone"))
        answer.firstBytes = 1;
    peer.set("/data", answer);
    OutsideLimits limits;
    limits.maxBytes = 1024 * 1024;
    limits.cutAtMax = cut;
    limits.stopAfter = stopAfter;
    const auto result = get({QUrl(peer.url(lan, "/data")), {}}, limits);
    QVERIFY(result);
    QCOMPARE(int(result->failure), failure);
    if (!error.isEmpty())
        QCOMPARE(result->error, error);
    if (failure == int(OutsideFailure::Status))
        QCOMPARE(result->status, status);
    if (stopAfter.isEmpty()) {
        QCOMPARE(result->body.size(), body.size());
        QCOMPARE(result->body, body);
    } else {
        // Stopped soon after the mark, far short of the whole page.
        QVERIFY(result->body.contains(stopAfter));
        QVERIFY(result->body.size() < body.size() / 2);
        QVERIFY(body.startsWith(result->body));
    }
}

// A fetch asks for the encodings it inflates itself, unless the request
// names its own.
void OutsideFetchTest::theEncodingAskedFor()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    test::HttpPeer peer;
    peer.set("/ok", test::HttpPeer::Answer::ok("fine"));
    const auto plain = get({QUrl(peer.url(lan, "/ok")), {}});
    QVERIFY(plain && plain->error.isEmpty());
    QVERIFY2(peer.lastHead().contains("\r\nAccept-Encoding: gzip, deflate\r\n"), peer.lastHead().constData());
    const auto own = get({QUrl(peer.url(lan, "/ok")), {{"accept-encoding", "identity"}}});
    QVERIFY(own && own->error.isEmpty());
    QCOMPARE(peer.lastHead().toLower().count("accept-encoding"), 1);
    QVERIFY2(peer.lastHead().toLower().contains("\r\naccept-encoding: identity\r\n"), peer.lastHead().constData());
}

void OutsideFetchTest::aStatusIsTheAnswerWhateverTheSize_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("sized");
    QTest::addColumn<bool>("withLocation");
    QTest::addColumn<bool>("cut"); // cutAtMax, and reading up to a head's end
    // Bodies of 3 MB against a cap of 2 MiB.
    QTest::newRow("404, cut") << 404 << true << false << true;
    QTest::newRow("404 unsized, cut") << 404 << false << false << true;
    QTest::newRow("404, capped") << 404 << true << false << false;
    QTest::newRow("404 unsized, capped") << 404 << false << false << false;
    QTest::newRow("500, cut") << 500 << true << false << true;
    QTest::newRow("301 without a target, cut") << 301 << true << false << true;
    QTest::newRow("301 without a target, capped") << 301 << true << false << false;
    QTest::newRow("301 followed, cut") << 301 << true << true << true;
    QTest::newRow("302 unsized followed, cut") << 302 << false << true << true;
    QTest::newRow("301 followed, capped") << 301 << true << true << false;
}

void OutsideFetchTest::aStatusIsTheAnswerWhateverTheSize()
{
    QFETCH(int, status);
    QFETCH(bool, sized);
    QFETCH(bool, withLocation);
    QFETCH(bool, cut);
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    constexpr qint64 kCap = 2 * 1024 * 1024;
    test::HttpPeer peer;
    QByteArray page = "<html><head><title>Not here</title>";
    page += QByteArray(3000000 - page.size(), ' ');
    test::HttpPeer::Answer big = test::HttpPeer::Answer::ok(page, status);
    big.withLength = sized;
    if (withLocation)
        big.location = peer.url(lan, "/final").toLatin1();
    peer.set("/big", big);
    peer.set("/final", test::HttpPeer::Answer::ok("final"));
    OutsideLimits limits;
    limits.maxBytes = kCap;
    limits.cutAtMax = cut;
    if (cut)
        limits.stopAfter = "</head";
    const auto result = get({QUrl(peer.url(lan, "/big")), {}}, limits);
    QVERIFY(result);
    if (withLocation) {
        QCOMPARE(result->failure, OutsideFailure::None);
        QCOMPARE(result->status, 200);
        QCOMPARE(result->body, QByteArray("final"));
        QCOMPARE(peer.requestsFor("/final"), 1);
        return;
    }
    QCOMPARE(result->failure, OutsideFailure::Status);
    QCOMPARE(result->status, status);
    QVERIFY(!result->error.isEmpty()); // the toolkit's text for an error status
    QCOMPARE(result->body.size(), kCap);
    QVERIFY(result->body.startsWith("<html><head><title>Not here</title>"));
    // The plain form says so too: in the same words, or one of the two in
    // the fetch's own for the status, when it was answered before the
    // toolkit had its text for it (which a busy machine decides).
    const auto plain = fetch(peer.url(lan, "/big"), limits);
    QVERIFY(plain);
    const QString own = QStringLiteral("no answer (HTTP status %1)").arg(status);
    QVERIFY(!plain->error.isEmpty());
    QVERIFY2(plain->error == result->error || plain->error == own || result->error == own,
             qPrintable(plain->error + QLatin1String(" | ") + result->error));
    QVERIFY(plain->body.isEmpty());
}

// Every spelling of loopback, this computer's own names and addresses, a
// name that resolves to one of them, and the unspecified address: refused
// before any request, the server never asked. Without the stricter rule,
// this computer's other address is fetched as before.
void OutsideFetchTest::elsewhereOnlyRefusesThisComputer_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("short loopback") << "127.1";
    QTest::newRow("hexadecimal loopback") << "0x7f000001";
    QTest::newRow("decimal loopback") << "2130706433";
    QTest::newRow("octal loopback") << "0177.0.0.1";
    QTest::newRow("IPv6 loopback") << "[::1]";
    QTest::newRow("mapped loopback") << "[::ffff:127.0.0.1]";
    QTest::newRow("localhost with the root dot") << "localhost.";
    QTest::newRow("the host name") << QHostInfo::localHostName();
    QTest::newRow("a name of loopback") << "loopback.test";
    QTest::newRow("a name of this computer's address") << "own.test";
    QTest::newRow("unspecified") << "0.0.0.0";
    const QHostAddress lan = test::lanAddress();
    if (!lan.isNull())
        QTest::newRow("this computer's address") << lan.toString();
}

void OutsideFetchTest::elsewhereOnlyRefusesThisComputer()
{
    QFETCH(QString, host);
    test::HttpPeer peer;
    peer.set("/data.json", test::HttpPeer::Answer::ok("{}"));
    const QHostAddress lan = test::lanAddress();
    const HostTableForTests names({{QStringLiteral("loopback.test"), {QHostAddress(QHostAddress::LocalHost)}},
                                   {QStringLiteral("own.test"), {lan.isNull() ? QHostAddress(QHostAddress::LocalHost) : lan}}});
    OutsideLimits limits;
    limits.elsewhereOnly = true;
    const auto result = fetch(QStringLiteral("http://%1:%2/data.json").arg(host).arg(peer.serverPort()), limits);
    QVERIFY(result);
    QVERIFY2(result->error.startsWith(QStringLiteral("address not allowed: ")), qPrintable(result->error));
    QCOMPARE(peer.requests(), 0);
    if (!lan.isNull()) {
        const auto asBefore = fetch(peer.url(lan, "/data.json"));
        QVERIFY(asBefore && asBefore->error.isEmpty());
        QCOMPARE(peer.requests(), 1);
    }
}

// A server elsewhere (here this machine's address, taken for another
// computer's) that redirects to loopback, to a name of loopback or to this
// computer's own address: refused at the redirect, the target never asked;
// a redirect elsewhere is followed.
void OutsideFetchTest::elsewhereOnlyHoldsRedirects()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    test::HttpPeer inside;
    inside.set("/api", test::HttpPeer::Answer::ok("state"));
    test::HttpPeer outside;
    const HostTableForTests names({{QStringLiteral("loopback.test"), {QHostAddress(QHostAddress::LocalHost)}}});
    outside.set("/loopback", test::HttpPeer::Answer::redirect(inside.url(QHostAddress::LocalHost, "/api")));
    outside.set("/named", test::HttpPeer::Answer::redirect(
                              QStringLiteral("http://loopback.test:%1/api").arg(inside.serverPort()), 307));
    outside.set("/spelled", test::HttpPeer::Answer::redirect(
                                QStringLiteral("http://0x7f000001:%1/api").arg(inside.serverPort()), 301));
    outside.set("/onwards", test::HttpPeer::Answer::redirect(outside.url(lan, "/final"), 302));
    outside.set("/final", test::HttpPeer::Answer::ok("final"));
    OutsideLimits limits;
    limits.elsewhereOnly = true;
    {
        const OwnAddressesForTests otherComputer({});
        for (const QByteArray& path : {QByteArray("/loopback"), QByteArray("/named"), QByteArray("/spelled")}) {
            const auto refused = fetch(outside.url(lan, path), limits);
            QVERIFY(refused);
            QVERIFY2(refused->error.startsWith(QStringLiteral("address not allowed: ")), qPrintable(refused->error));
        }
        QCOMPARE(inside.requests(), 0);
        const auto followed = fetch(outside.url(lan, "/onwards"), limits);
        QVERIFY(followed);
        QVERIFY2(followed->error.isEmpty(), qPrintable(followed->error));
        QCOMPARE(followed->body, QByteArray("final"));
    }
    // The same server as this computer's own address is refused at once.
    const int asked = outside.requests();
    const auto own = fetch(outside.url(lan, "/final"), limits);
    QVERIFY(own && own->error.startsWith(QStringLiteral("address not allowed: ")));
    QCOMPARE(outside.requests(), asked);
}

// A fetch with an idle limit ends once no bytes have moved for that long,
// from its start or from the last piece that came: a body that keeps coming
// in pieces loads whole, however long it takes in all, up to the ceiling;
// a server that answers nothing, or stops sending half way, ends in "timed
// out" long before the ceiling; a body that never stops coming ends at the
// ceiling. Without an idle limit the ceiling is the only one. The pieces
// come far more often than the idle limit, so a busy machine reads them
// the same.
void OutsideFetchTest::idleAndCeiling_data()
{
    QTest::addColumn<test::HttpPeer::Answer>("answer");
    QTest::addColumn<int>("idleMs");
    QTest::addColumn<int>("ceilingMs");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("atLeastMs"); // the fetch took at least this long
    const QByteArray body = QByteArray("0123456789").repeated(120);
    QTest::newRow("a body that keeps coming") << test::HttpPeer::Answer::trickle(body, 12, 150) << 2000 << 60000
                                              << QString() << 1500;
    QTest::newRow("no answer") << test::HttpPeer::Answer::none() << 1000 << 60000 << QStringLiteral("timed out")
                               << 900;
    QTest::newRow("a body that stops") << test::HttpPeer::Answer::open("half") << 1000 << 60000
                                       << QStringLiteral("timed out") << 900;
    QTest::newRow("a body that never ends") << test::HttpPeer::Answer::endless("x", 100) << 2000 << 3000
                                            << QStringLiteral("timed out") << 2700;
    QTest::newRow("no idle limit") << test::HttpPeer::Answer::trickle(body, 12, 150) << 0 << 1000
                                   << QStringLiteral("timed out") << 900;
}

void OutsideFetchTest::idleAndCeiling()
{
    QFETCH(test::HttpPeer::Answer, answer);
    QFETCH(int, idleMs);
    QFETCH(int, ceilingMs);
    QFETCH(QString, error);
    QFETCH(int, atLeastMs);
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    test::HttpPeer peer;
    peer.set("/data", answer);
    OutsideLimits limits;
    limits.idleMs = idleMs;
    limits.timeoutMs = ceilingMs;
    QElapsedTimer took;
    took.start();
    const auto result = get({QUrl(peer.url(lan, "/data")), {}}, limits);
    const qint64 ms = took.elapsed();
    QVERIFY(result);
    QCOMPARE(result->error, error);
    QCOMPARE(result->failure, error.isEmpty() ? OutsideFailure::None : OutsideFailure::TimedOut);
    if (error.isEmpty())
        QCOMPARE(result->body, answer.body);
    else
        QVERIFY(result->body.isEmpty());
    QVERIFY2(ms >= atLeastMs, qPrintable(QString::number(ms)));
    // An idle fetch ends at its idle limit, long before the ceiling.
    if (idleMs > 0 && ceilingMs > 10000)
        QVERIFY2(ms < ceilingMs / 2, qPrintable(QString::number(ms)));
    QCOMPARE(peer.requests(), 1);
}

// What a successful body will hold is asked as it comes: its announced
// length once the head is there, then what came so far (inflated, for a
// compressed body), never more than the body's size. A refusal ends the
// fetch ("over the memory allowed"); an allowed body comes whole. An error
// page's body is not asked about.
void OutsideFetchTest::whatABodyWillHoldIsAsked_data()
{
    QTest::addColumn<test::HttpPeer::Answer>("answer");
    QTest::addColumn<qint64>("size");    // of the body as it is kept
    QTest::addColumn<qint64>("allowed"); // the most bytes a body may hold
    QTest::addColumn<qint64>("firstAsked"); // 0: not announced; -1: never asked
    QTest::addColumn<QString>("error");
    const QByteArray body(200000, 'b');
    const QByteArray zeros(400000, 'z');
    test::HttpPeer::Answer compressed = test::HttpPeer::Answer::ok(gzipped(zeros));
    compressed.headers = {"Content-Encoding: gzip"};
    const qint64 squeezedSize = compressed.body.size();
    QTest::newRow("announced and allowed") << test::HttpPeer::Answer::ok(body) << qint64(body.size())
                                           << qint64(body.size()) << qint64(body.size()) << QString();
    QTest::newRow("announced and refused") << test::HttpPeer::Answer::ok(body) << qint64(body.size())
                                           << qint64(100000) << qint64(body.size())
                                           << QStringLiteral("over the memory allowed");
    QTest::newRow("unsized, refused as it comes")
        << test::HttpPeer::Answer::unsized(body) << qint64(body.size()) << qint64(50000) << qint64(0)
        << QStringLiteral("over the memory allowed");
    QTest::newRow("compressed, refused once inflated") << compressed << qint64(zeros.size()) << qint64(100000)
                                                       << squeezedSize << QStringLiteral("over the memory allowed");
    QTest::newRow("compressed and allowed") << compressed << qint64(zeros.size()) << qint64(zeros.size())
                                           << squeezedSize << QString();
    QTest::newRow("an error page") << test::HttpPeer::Answer::ok(body, 404) << qint64(body.size()) << qint64(0)
                                   << qint64(-1) << QString();
    // A length below zero announces nothing: what comes is asked about.
    for (const QByteArray& length : {QByteArray("-1"), QByteArray("-9223372036854775808")}) {
        test::HttpPeer::Answer negative = test::HttpPeer::Answer::unsized(body);
        negative.headers = {"Content-Length: " + length};
        QTest::addRow("announced as %s, refused as it comes", length.constData())
            << negative << qint64(body.size()) << qint64(50000) << qint64(0) << QStringLiteral("over the memory allowed");
    }
}

void OutsideFetchTest::whatABodyWillHoldIsAsked()
{
    QFETCH(test::HttpPeer::Answer, answer);
    QFETCH(qint64, size);
    QFETCH(qint64, allowed);
    QFETCH(qint64, firstAsked);
    QFETCH(QString, error);
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    test::HttpPeer peer;
    peer.set("/data", answer);
    QList<qint64> asked;
    OutsideLimits limits;
    limits.mayHold = [&](qint64 bytes) {
        asked.append(bytes);
        return bytes <= allowed;
    };
    const auto result = get({QUrl(peer.url(lan, "/data")), {}}, limits);
    QVERIFY(result);
    if (firstAsked < 0) {
        QCOMPARE(result->failure, OutsideFailure::Status);
        QVERIFY(asked.isEmpty());
        return;
    }
    QCOMPARE(result->error, error);
    QVERIFY(!asked.isEmpty());
    if (firstAsked > 0)
        QCOMPARE(asked.first(), firstAsked);
    for (const qint64 bytes : std::as_const(asked))
        QVERIFY2(bytes >= 0 && bytes <= size, qPrintable(QString::number(bytes)));
    if (error.isEmpty()) {
        QCOMPARE(qint64(result->body.size()), size);
        QCOMPARE(asked.last(), size);
        return;
    }
    QCOMPARE(result->failure, OutsideFailure::TooLarge);
    QVERIFY(result->body.isEmpty());
    // Asked no more once refused.
    QVERIFY(asked.last() > allowed);
    QCOMPARE(std::count_if(asked.cbegin(), asked.cend(), [&](qint64 bytes) { return bytes > allowed; }), qsizetype(1));
}

// The fetch runs on a thread of its own and a read step on another: the
// caller's thread gets the result (done there), after a read step without
// its body and with what the read answered; what is refused as written is
// read the same way; a read refused by mayHold hands over an empty value.
void OutsideFetchTest::answersAreTakenAndReadOffTheCallersThread()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    test::HttpPeer peer;
    peer.set("/data", test::HttpPeer::Answer::ok("a,b\n1,2\n"));
    peer.set("/big", test::HttpPeer::Answer::ok(QByteArray(300000, 'x')));
    struct Seen {
        QThread* readOn = nullptr;
        QThread* doneOn = nullptr;
        QByteArray bodyAtDone;
        QByteArray value;
        OutsideFailure failure = OutsideFailure::None;
        QString error;
        int status = -1;
        int calls = 0;
    };
    QObject context;
    const auto fetchRead = [&](const QUrl& url, const OutsideLimits& limits, Seen* seen) {
        fetchOutsideRead<QByteArray>(
            {url, {}}, limits, &context,
            [seen](const OutsideResult& result) {
                seen->readOn = QThread::currentThread();
                return result.error.isEmpty() ? result.body.toUpper() : result.error.toUtf8();
            },
            [seen](const OutsideResult& result, QByteArray& value) {
                seen->doneOn = QThread::currentThread();
                seen->bodyAtDone = result.body;
                seen->value = value;
                seen->failure = result.failure;
                seen->error = result.error;
                seen->status = result.status;
                ++seen->calls;
            });
    };
    Seen read;
    fetchRead(QUrl(peer.url(lan, "/data")), OutsideLimits(), &read);
    QTRY_COMPARE_WITH_TIMEOUT(read.calls, 1, 20000);
    QCOMPARE(read.value, QByteArray("A,B\n1,2\n"));
    QCOMPARE(read.status, 200);
    QVERIFY(read.bodyAtDone.isEmpty());
    QCOMPARE(read.doneOn, QThread::currentThread());
    QVERIFY(read.readOn && read.readOn != QThread::currentThread());

    // The plain fetch's answer comes on the caller's thread too.
    QThread* plainOn = nullptr;
    QByteArray plainBody;
    fetchOutside(QUrl(peer.url(lan, "/data")), OutsideLimits(), &context,
                 [&](const QByteArray& body, const QString&) {
                     plainOn = QThread::currentThread();
                     plainBody = body;
                 });
    QTRY_VERIFY_WITH_TIMEOUT(plainOn, 20000);
    QCOMPARE(plainOn, QThread::currentThread());
    QCOMPARE(plainBody, QByteArray("a,b\n1,2\n"));

    Seen refused;
    fetchRead(QUrl(QStringLiteral("http://127.0.0.1/x")), OutsideLimits(), &refused);
    QTRY_COMPARE(refused.calls, 1);
    QCOMPARE(refused.failure, OutsideFailure::Refused);
    QCOMPARE(refused.value, QByteArray("address not allowed: 127.0.0.1"));
    QVERIFY(refused.readOn && refused.readOn != QThread::currentThread());

    Seen held;
    OutsideLimits small;
    QThread* askedOn = nullptr;
    small.mayHold = [&](qint64 bytes) {
        askedOn = QThread::currentThread();
        return bytes <= 1000;
    };
    fetchRead(QUrl(peer.url(lan, "/big")), small, &held);
    QTRY_COMPARE_WITH_TIMEOUT(held.calls, 1, 20000);
    QCOMPARE(askedOn, QThread::currentThread());
    QCOMPARE(held.failure, OutsideFailure::TooLarge);
    QCOMPARE(held.error, QStringLiteral("over the memory allowed"));
    QVERIFY(held.value.isEmpty());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(held.calls, 1);
}

// An address the operator set may be this computer's own (a camera on the
// studio's network, a service a test stands in for), and is fetched with
// every limit; a fetch held to a caller's rule still reaches none of it,
// and only http and https are fetched.
void OutsideFetchTest::ownAddressesAreFetchedUnderTheirLimits()
{
    test::HttpPeer peer;
    peer.set("/camera", test::HttpPeer::Answer::ok("ok"));
    peer.set("/big", test::HttpPeer::Answer::ok(QByteArray(5000, 'x')));
    QObject context;
    std::optional<OutsideResult> own;
    fetchOwnAddress({QUrl(peer.url(QHostAddress::LocalHost, "/camera")), {}}, OutsideLimits(), &context,
                    [&](const OutsideResult& result) { own = result; });
    QTRY_VERIFY_WITH_TIMEOUT(own.has_value(), 20000);
    QVERIFY2(own->error.isEmpty(), qPrintable(own->error));
    QCOMPARE(own->body, QByteArray("ok"));
    std::optional<OutsideResult> capped;
    OutsideLimits limits;
    limits.maxBytes = 1000;
    fetchOwnAddress({QUrl(peer.url(QHostAddress::LocalHost, "/big")), {}}, limits, &context,
                    [&](const OutsideResult& result) { capped = result; });
    QTRY_VERIFY_WITH_TIMEOUT(capped.has_value(), 20000);
    QCOMPARE(capped->failure, OutsideFailure::TooLarge);
    std::optional<OutsideResult> held;
    OutsideLimits elsewhere;
    elsewhere.elsewhereOnly = true;
    fetchOwnAddress({QUrl(peer.url(QHostAddress::LocalHost, "/camera")), {}}, elsewhere, &context,
                    [&](const OutsideResult& result) { held = result; });
    QTRY_VERIFY(held.has_value());
    QCOMPARE(held->failure, OutsideFailure::Refused);
    std::optional<OutsideResult> other;
    fetchOwnAddress({QUrl(QStringLiteral("file:///etc/passwd")), {}}, OutsideLimits(), &context,
                    [&](const OutsideResult& result) { other = result; });
    QTRY_VERIFY(other.has_value());
    QCOMPARE(other->error, QStringLiteral("not an http or https address"));
    QCOMPARE(peer.requests(), 2);
}

QTEST_GUILESS_MAIN(OutsideFetchTest)
#include "tst_outsidefetch.moc"
