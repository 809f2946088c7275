// The article photo fetcher against HTTP servers of the test on this
// machine's address that is not loopback: what `fetch` refuses, the
// message of every failure, the 15 MiB cap, pictures only, the time-out
// and a second fetch replacing the first. Exactly one `finished` per
// started download. The download runs on the outside-fetch thread and the
// picture is decoded on a reading thread; `finished` comes on the test's.
#include "platform/net/tests/httppeer.h"
#include "ui/news/imagefetcher.h"
#include "platform/net/tests/tlspeer.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTest>

using namespace tolv;
using tolv::test::HttpPeer;

namespace {

// Encodes a solid picture in memory, so no file is needed on disk. The tests compare these bytes
// with what `finished` delivers, so the fetcher has to hand on the downloaded bytes as they came,
// not a re-encoded picture.
QByteArray png(int width = 40, int height = 30)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A count of 0 means that no signal came in time. The tests compare it before or beside the texts,
// because an empty error alone would look like success.
struct Outcome {
    QByteArray image;
    QString error;
    int count = 0;
};

// The one `finished` of the download, and none after it.
Outcome await(ui::ImageFetcher& fetcher, QSignalSpy& spy)
{
    Outcome outcome;
    // wait() reports only a signal that arrives during the wait, so isEmpty() catches one recorded
    // earlier. The 20 s exceed the fetcher's default 15 s time-out: a stuck download ends with its
    // own message rather than with count 0.
    if (!spy.wait(20000) && spy.isEmpty())
        return outcome;
    // Keeps the event loop running a little longer, so that a wrong second signal is counted too.
    QTest::qWait(50);
    outcome.count = int(spy.size());
    outcome.image = spy.first().at(0).toByteArray();
    outcome.error = spy.first().at(1).toString();
    Q_UNUSED(fetcher);
    return outcome;
}

} // namespace

// Every test builds its own fetcher and servers, so the order of the slots does not matter.
// `refused` and `answers` run once for each row of their _data slot.
class ImageFetcherTest : public QObject {
    Q_OBJECT

private slots:
    void refused_data();
    void refused();
    void answers_data();
    void answers();
    void aHostThatDoesNotResolve();
    void httpsToHttpIsNotFollowed();
    void theTimeOutComesOnce();
    void aSecondFetchReplacesTheFirst();
    void destroyingSendsNothing();
};

void ImageFetcherTest::refused_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("ftp") << "ftp://example.org/a.png";
    QTest::newRow("file") << "file:///tmp/a.png";
    QTest::newRow("http without host") << "http:///a.png";
    QTest::newRow("not valid") << "http://exa mple.org/";
    QTest::newRow("loopback") << "http://127.0.0.1:8088/api?Function=Cut";
    QTest::newRow("loopback v6") << "http://[::1]:8088/api";
    QTest::newRow("localhost") << "http://localhost:8088/api";
    QTest::newRow("link-local") << "http://169.254.169.254/latest";
}

void ImageFetcherTest::refused()
{
    QFETCH(QString, url);
    ui::ImageFetcher fetcher;
    QSignalSpy spy(&fetcher, &ui::ImageFetcher::finished);
    QVERIFY(!fetcher.fetch(QUrl(url)));
    // A refusal is told by the return value alone. The wait gives a signal queued by mistake the
    // time to arrive.
    QTest::qWait(50);
    QCOMPARE(spy.size(), 0);
}

void ImageFetcherTest::answers_data()
{
    // The Content-Length sent: the body's own, none, or a number.
    constexpr int own = -1;
    // Both marks are negative so that any number from 0 up can be a literal length. answers()
    // cannot see these names and tests for -1 and for the sign, so a change here needs one there.
    constexpr int none = -2;
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("error");
    QByteArray exact = png();
    // Zeros after the end of the PNG data do not stop it from decoding, so the body is still a
    // picture at exactly the cap: a PNG of 100 bytes would get 15728640 - 100 = 15728540 zeros.
    exact += QByteArray(int(ui::ImageFetcher::kMaxBytes) - exact.size(), '\0');
    const QString tooLarge = QStringLiteral("사진이 너무 큽니다 (15 MB까지).");
    QTest::newRow("a picture") << png() << 200 << own << QString();
    QTest::newRow("exactly 15 MiB") << exact << 200 << own << QString();
    QTest::newRow("a byte more") << exact + "x" << 200 << own << tooLarge;
    // Without a Content-Length the excess shows only by counting the bytes as they arrive, a
    // different path from the row above.
    QTest::newRow("a byte more, unannounced") << exact + "x" << 200 << none << tooLarge;
    QTest::newRow("html") << QByteArray("<html><body>article</body></html>") << 200 << own
                          << QStringLiteral("받은 파일이 그림이 아닙니다.");
    // The body is no picture either, yet the HTTP message is expected: the status takes precedence
    // over the content.
    QTest::newRow("404") << QByteArray("missing") << 404 << own << QStringLiteral("사진을 받지 못했습니다 (HTTP 404).");
    // A 200 whose body ends long before its announced length.
    QTest::newRow("cut short") << png().left(20) << 200 << 5000 << QStringLiteral("사진 주소에 연결하지 못했습니다.");
}

void ImageFetcherTest::answers()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(int, length);
    QFETCH(QString, error);
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    HttpPeer peer;
    // The status reaches the server only when length is -1; the other rows all use 200. For "cut
    // short", length 5000 picks unsized() and the next step announces 5000 bytes for a body of 20.
    // For -2 no length is added.
    HttpPeer::Answer answer = length == -1 ? HttpPeer::Answer::ok(body, status) : HttpPeer::Answer::unsized(body);
    if (length >= 0)
        answer.headers = {"Content-Length: " + QByteArray::number(length)};
    peer.set("/photo", answer);
    ui::ImageFetcher fetcher;
    QSignalSpy spy(&fetcher, &ui::ImageFetcher::finished);
    QVERIFY(fetcher.fetch(QUrl(peer.url(lan, "/photo"))));
    const Outcome outcome = await(fetcher, spy);
    QCOMPARE(outcome.count, 1);
    QCOMPARE(outcome.error, error);
    // A failure must deliver no bytes, even if part of the body had arrived.
    QCOMPARE(outcome.image, error.isEmpty() ? body : QByteArray());
    QVERIFY(peer.lastHead().contains("\r\nUser-Agent: ZEVO (article photo)\r\n"));
    QVERIFY(peer.lastHead().contains("\r\nAccept: image/*\r\n"));
}

void ImageFetcherTest::aHostThatDoesNotResolve()
{
    ui::ImageFetcher fetcher;
    QSignalSpy spy(&fetcher, &ui::ImageFetcher::finished);
    // ".invalid" never resolves (RFC 6761), on any network or none.
    QVERIFY(fetcher.fetch(QUrl(QStringLiteral("http://photo.invalid/a.jpg"))));
    const Outcome outcome = await(fetcher, spy);
    // The address itself is acceptable, so `fetch` returns true and the failed lookup is reported
    // later through `finished`.
    QCOMPARE(outcome.count, 1);
    QCOMPARE(outcome.error, QStringLiteral("사진 주소에 연결하지 못했습니다."));
    QVERIFY(outcome.image.isEmpty());
}

void ImageFetcherTest::httpsToHttpIsNotFollowed()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    test::acceptAnyPeer();
    HttpPeer target;
    target.set("/photo", HttpPeer::Answer::ok(png()));
    // The target offers a good picture, so following the redirect would succeed and show up as an
    // image with an empty error.
    test::TlsPeer origin("302 Found\r\nLocation: " + target.url(lan, "/photo").toLatin1());
    ui::ImageFetcher fetcher;
    QSignalSpy spy(&fetcher, &ui::ImageFetcher::finished);
    QVERIFY(fetcher.fetch(QUrl(QStringLiteral("https://%1:%2/go").arg(lan.toString()).arg(origin.serverPort()))));
    const Outcome outcome = await(fetcher, spy);
    QCOMPARE(outcome.count, 1);
    QCOMPARE(origin.requests(), 1);
    QVERIFY(outcome.image.isEmpty());
    QCOMPARE(outcome.error, QStringLiteral("사진을 받지 못했습니다 (HTTP 302)."));
    // Not even a request may go out over plain HTTP; dropping the answer afterwards would not be
    // enough.
    QCOMPARE(target.requests(), 0);
}

void ImageFetcherTest::theTimeOutComesOnce()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    HttpPeer peer;
    peer.set("/hang", HttpPeer::Answer::none());
    ui::ImageFetcher fetcher;
    // Pins the default here, because the test itself runs with a shorter time.
    QCOMPARE(ui::ImageFetcher::kTimeoutMs, 15000);
    fetcher.setTimeoutMs(200);
    QSignalSpy spy(&fetcher, &ui::ImageFetcher::finished);
    QVERIFY(fetcher.fetch(QUrl(peer.url(lan, "/hang"))));
    const Outcome outcome = await(fetcher, spy);
    // Longer than the 200 ms time-out, so a timer firing again would add a second signal.
    QTest::qWait(300);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(outcome.error, QStringLiteral("시간이 초과되었습니다."));
}

void ImageFetcherTest::aSecondFetchReplacesTheFirst()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    HttpPeer peer;
    // Another size than the first picture, so the bytes tell which download was delivered.
    const QByteArray second = png(8, 8);
    peer.set("/first", HttpPeer::Answer::ok(png()));
    peer.set("/second", HttpPeer::Answer::ok(second));
    ui::ImageFetcher fetcher;
    QSignalSpy spy(&fetcher, &ui::ImageFetcher::finished);
    QVERIFY(fetcher.fetch(QUrl(peer.url(lan, "/first"))));
    // The event loop does not run between the two calls. Even if the first download is already
    // done on its thread, its result must be discarded and not delivered.
    QVERIFY(fetcher.fetch(QUrl(peer.url(lan, "/second"))));
    // A refused address leaves the running download alone.
    QVERIFY(!fetcher.fetch(QUrl(QStringLiteral("ftp://example.org/x"))));
    const Outcome outcome = await(fetcher, spy);
    QTest::qWait(200);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(outcome.image, second);
    // drop() abandons without a signal.
    spy.clear();
    // The spy was emptied first, as the signal of the second download would otherwise still count.
    QVERIFY(fetcher.fetch(QUrl(peer.url(lan, "/first"))));
    fetcher.drop();
    QTest::qWait(300);
    QCOMPARE(spy.size(), 0);
}

void ImageFetcherTest::destroyingSendsNothing()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    HttpPeer peer;
    peer.set("/hang", HttpPeer::Answer::none());
    // Declared outside the block, like the server, so that both outlive the fetcher and the
    // lambda's reference stays valid.
    int calls = 0;
    {
        ui::ImageFetcher fetcher;
        connect(&fetcher, &ui::ImageFetcher::finished, this, [&calls] { ++calls; });
        QVERIFY(fetcher.fetch(QUrl(peer.url(lan, "/hang"))));
        // Waits until the server has the request, so the destructor meets a download under way and
        // not one that has yet to start.
        QTRY_COMPARE(peer.requests(), 1);
    }
    QTest::qWait(100);
    QCOMPARE(calls, 0);
}

// No window system is needed: QImage encodes and decodes without a GUI application.
QTEST_GUILESS_MAIN(ImageFetcherTest)
#include "tst_imagefetcher.moc"
