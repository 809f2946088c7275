// The pictures of titles: the picture store's requests, downloaded pictures
// and files, local files decoded off the render (changes, size limit, files
// that are not pictures or not regular files), its cache limits and drops,
// the video platform's image hosts; and the fetcher, which never asks a
// loopback address and shows a picture from this machine's other address
// unless a caller on the network named it (also in a title preset),
// keeps only pictures, named by the address's digest and the picture's
// kind, keeps the video
// platform's pictures in memory, empties its folder of regular files only
// and follows no redirect from https to http. The fetcher's downloads run
// on the outside-fetch thread, its decoding on its own workers.
#include "i18n/fonts.h"
#include "news/core/library/tests/newspictures.h"
#include "platform/files.h"
#include "platform/net/hostlookup.h"
#include "platform/net/outsidefetch.h"
#include "platform/net/tests/httppeer.h"
#include "platform/net/tests/tlspeer.h"
#include "platform/net/thiscomputer.h"
#include "titles/picturefetcher.h"
#include "titles/tests/titlefixture.h"
#include "titles/tests/titlesrig.h"
#include "titles/titlerender.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <algorithm>

using namespace tolv;
using namespace tolv::titlerender;

namespace {

QImage filled(QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The picture of a local file once its decoding finished.
QImage decoded(const QString& source)
{
    QImage picture;
    const bool arrived = QTest::qWaitFor([&] {
        picture = cachedImage(source);
        return !picture.isNull();
    });
    return arrived ? picture : QImage();
}

// A PNG of width x height black pixels in very few bytes: the picture a
// small hostile file claims.
QByteArray blackPng(int width, int height)
{
    const auto crc = [](const QByteArray& bytes) {
        quint32 c = 0xffffffffu;
        for (const char byte : bytes) {
            c ^= quint8(byte);
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
        }
        return c ^ 0xffffffffu;
    };
    const auto be = [](quint32 n) {
        const char bytes[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
        return QByteArray(bytes, 4);
    };
    const auto chunk = [&](const char* type, const QByteArray& data) {
        const QByteArray body = QByteArray(type) + data;
        return be(quint32(data.size())) + body + be(crc(body));
    };
    const QByteArray row(1 + 3 * width, '\0'); // no filter, then red, green and blue 0
    QByteArray rows;
    rows.reserve(row.size() * height);
    for (int y = 0; y < height; ++y)
        rows += row;
    const QByteArray header = be(quint32(width)) + be(quint32(height)) + QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", qCompress(rows, 1).mid(4))
           + chunk("IEND", QByteArray());
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The picture of a local file once its decoding ended, null or not.
QImage tried(const QString& source)
{
    if (!QTest::qWaitFor([&] { return !pictureComing(source); }, 30000))
        return QImage(1, 1, QImage::Format_Mono); // never ended
    return cachedImage(source);
}

int permissions(const QString& path)
{
    struct stat info{};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

} // namespace

class TitlePicturesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(fonts::ensureBundled());
        test::installTitlesArea();
    }

    void requests();
    void downloadedFiles();
    void aDownloadDecodedOnceIsKeptAsDrawn();
    void localFiles();
    void hugePicturesAreDecodedSmallOrNotAtAll();
    void fewFilesWaitForTheDecoder();
    void turnedPhotosSettle_data();
    void turnedPhotosSettle();
    void localLimit();
    void remoteLimit();
    void picturesShareBudgets();
    void drops();
    void imageHosts_data();
    void imageHosts();

    void theFetcherNeverAsksLoopback();
    void theFetcherShowsOtherPictures();
    void theFetcherHoldsWhatACallerOnTheNetworkNamed();
    void titlePresetsOfACallerOnTheNetworkAreHeld();
    void aCallersPictureIsHeldInAnySpelling_data();
    void aCallersPictureIsHeldInAnySpelling();
    void fileNames_data();
    void fileNames();
    void platformPicturesStayInMemory();
    void emptyingTheFolder();
    void httpsToHttpIsNotFollowed();
};

void TitlePicturesTest::requests()
{
    const QString url = QStringLiteral("https://pictures.invalid/requests.png");
    QVERIFY(cachedImage(url).isNull());
    QVERIFY(cachedImage(url).isNull());
    QCOMPARE(takeRemoteImageRequests().count(url), 1);
    // Taken: not asked for again, however often it is looked up.
    QVERIFY(cachedImage(url).isNull());
    QVERIFY(!takeRemoteImageRequests().contains(url));
    const qint64 generation = remoteImageGeneration();
    setRemoteImage(url, filled(QSize(4, 4), Qt::red));
    QCOMPARE(remoteImageGeneration(), generation + 1);
    const QImage picture = cachedImage(url);
    QCOMPARE(picture.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(picture.pixel(1, 1), qRgb(255, 0, 0));
    // A null picture is kept too: the placeholder, with no new request.
    const QString broken = QStringLiteral("https://pictures.invalid/broken.png");
    setRemoteImage(broken, QImage());
    QVERIFY(cachedImage(broken).isNull());
    QVERIFY(!takeRemoteImageRequests().contains(broken));
}

void TitlePicturesTest::downloadedFiles()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("download"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(png(filled(QSize(8, 8), Qt::green)));
    out.close();
    const QString url = QStringLiteral("https://pictures.invalid/file.png");
    QVERIFY(cachedImage(url).isNull());
    QVERIFY(takeRemoteImageRequests().contains(url));
    const qint64 generation = remoteImageGeneration();
    setRemoteImageFile(url, file);
    QVERIFY(remoteImageGeneration() > generation);
    QCOMPARE(decoded(url).pixel(2, 2), qRgb(0, 255, 0));
    // The file gone: no picture, and no new request.
    QVERIFY(QFile::remove(file));
    QVERIFY(cachedImage(url).isNull());
    QVERIFY(!takeRemoteImageRequests().contains(url));
}

// A download handed over with the picture the fetcher decoded from it is
// drawn at once, with no file read again, and kept as small as it is drawn
// from the first look-up that says how.
void TitlePicturesTest::aDownloadDecodedOnceIsKeptAsDrawn()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("download.png"));
    const QImage original = filled(QSize(400, 300), Qt::darkGreen);
    QVERIFY(write(file, png(original)));
    const QString url = QStringLiteral("https://pictures.invalid/decoded.png");
    QVERIFY(cachedImage(url).isNull());
    QVERIFY(takeRemoteImageRequests().contains(url));
    QVERIFY(QTest::qWaitFor([] { return picturesDecoding() == 0; }));
    const quint64 before = picturesDecoded();
    int holder = 0;
    holdPictures(&holder, {url});
    setRemoteImageFile(url, file, original, original.size());
    const PictureUse use{QSize(40, 40), false};
    QVERIFY(!pictureComing(url, use));
    QCOMPARE(cachedImage(url, use).pixel(2, 2), original.pixel(2, 2));
    QTRY_COMPARE(cachedImage(url, use).size(), keptSize(original.size(), use));
    QTRY_COMPARE(picturesDecoding(), 0);
    QCOMPARE(picturesDecoded(), before);
    // Drawn larger later: then the file is read, once.
    const PictureUse larger{QSize(200, 200), false};
    QVERIFY(pictureComing(url, larger));
    QVERIFY(QTest::qWaitFor([&] { return !pictureComing(url, larger); }));
    QCOMPARE(cachedImage(url, larger).size(), keptSize(original.size(), larger));
    QCOMPARE(picturesDecoded(), before + 1);
    holdPictures(&holder, {});

    // Asked for before it came: the fetcher decodes it as large as asked.
    const QString asked = QStringLiteral("https://pictures.invalid/asked.png");
    QCOMPARE(downloadSize(asked, original.size()), keptSize(original.size(), PictureUse()));
    QVERIFY(cachedImage(asked, use).isNull());
    QVERIFY(cachedImage(asked, PictureUse{QSize(20, 20), false}).isNull());
    QCOMPARE(downloadSize(asked, original.size()), keptSize(original.size(), use));
    const QImage small = original.scaled(downloadSize(asked, original.size()));
    setRemoteImageFile(asked, file, small, original.size());
    QCOMPARE(cachedImage(asked, use).size(), small.size());
    QCOMPARE(picturesDecoding(), 0);
    QCOMPARE(picturesDecoded(), before + 1);
}

void TitlePicturesTest::localFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.png"));
    QVERIFY(filled(QSize(8, 8), Qt::blue).save(path));
    // Decoded off the caller's thread: null until then, and the generation
    // rises when it is stored.
    const qint64 generation = remoteImageGeneration();
    QVERIFY(cachedImage(path).isNull());
    QCOMPARE(decoded(path).pixel(1, 1), qRgb(0, 0, 255));
    QVERIFY(remoteImageGeneration() > generation);

    // A new modification time: read again; the old picture meanwhile.
    QVERIFY(filled(QSize(8, 8), Qt::yellow).save(path));
    QFile touched(path);
    QVERIFY(touched.open(QIODevice::ReadWrite));
    QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    touched.close();
    QTRY_COMPARE(cachedImage(path).pixel(1, 1), qRgb(255, 255, 0));

    // Large pictures are held at most 2048 pixels a side.
    const QString large = dir.filePath(QStringLiteral("large.png"));
    QVERIFY(filled(QSize(4000, 1000), Qt::gray).save(large));
    QCOMPARE(decoded(large).size(), QSize(2048, 512));

    // Not a picture: null, and it stays so.
    const QString text = dir.filePath(QStringLiteral("notes.png"));
    QFile notes(text);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();
    const qint64 before = remoteImageGeneration();
    QVERIFY(cachedImage(text).isNull());
    QTRY_VERIFY(remoteImageGeneration() > before); // tried once
    QVERIFY(cachedImage(text).isNull());
    // A folder, a named pipe, a missing file, an empty source: null at once.
    const QString pipe = dir.filePath(QStringLiteral("pipe.png"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString& source : {dir.path(), pipe, dir.filePath(QStringLiteral("missing.png")), QString()})
        QVERIFY(cachedImage(source).isNull());

    // A relative path lies in the documents folder.
    const QString documents = platform::files::documentsFolder();
    QVERIFY(QDir().mkpath(documents));
    QVERIFY(filled(QSize(8, 8), Qt::magenta).save(QDir(documents).filePath(QStringLiteral("relative.png"))));
    QCOMPARE(decoded(QStringLiteral("relative.png")).pixel(1, 1), qRgb(255, 0, 255));
}

void TitlePicturesTest::hugePicturesAreDecodedSmallOrNotAtAll()
{
    QTemporaryDir dir;
    // 40 million pixels in a few kilobytes: decoded at the size kept, which
    // a full decoding (160 MB) would not have been.
    const QString wide = dir.filePath(QStringLiteral("wide.png"));
    QVERIFY(write(wide, blackPng(10000, 4000)));
    QVERIFY(QFileInfo(wide).size() < 1024 * 1024);
    QVERIFY(pictureComing(wide));
    const QImage picture = tried(wide);
    QCOMPARE(picture.size(), QSize(2048, 819));
    QCOMPARE(picture.pixel(100, 100), qRgb(0, 0, 0));
    // 62 million pixels, above the cap: no picture, and none decoded.
    const QString huge = dir.filePath(QStringLiteral("huge.png"));
    QVERIFY(write(huge, blackPng(7900, 7900)));
    QVERIFY(pictureComing(huge));
    QVERIFY(tried(huge).isNull());
    QVERIFY(!pictureComing(huge)); // refused once, not tried again
}

void TitlePicturesTest::fewFilesWaitForTheDecoder()
{
    QTemporaryDir dir;
    // A slow picture first, then many small ones while it is decoded.
    const QString slow = dir.filePath(QStringLiteral("slow.png"));
    QVERIFY(write(slow, blackPng(10000, 4000)));
    QStringList paths{slow};
    for (int i = 0; i < 20; ++i) {
        paths << dir.filePath(QStringLiteral("small%1.png").arg(i));
        QVERIFY(filled(QSize(4, 4), QColor(0, i, 0)).save(paths.last()));
    }
    int most = 0;
    for (const QString& path : std::as_const(paths)) {
        cachedImage(path);
        most = std::max(most, picturesDecoding());
    }
    QCOMPARE(most, 8);
    // Those not taken are decoded when they are looked up again.
    QVERIFY(QTest::qWaitFor([&] {
        return std::all_of(paths.cbegin(), paths.cend(), [](const QString& path) { return !cachedImage(path).isNull(); });
    }, 30000));
}

void TitlePicturesTest::turnedPhotosSettle_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("kept");
    // 400 x 200 as stored, drawn into a box of 50 x 50.
    QTest::newRow("as stored") << 1 << QSize(50, 25);
    QTest::newRow("a quarter clockwise") << 6 << QSize(25, 50);
    QTest::newRow("a quarter counter-clockwise") << 8 << QSize(25, 50);
}

// A photo its file says to turn (as phones store them) is kept at the size
// it shows at, the right way up, and once decoded serves every look-up.
void TitlePicturesTest::turnedPhotosSettle()
{
    QFETCH(int, orientation);
    QFETCH(QSize, kept);
    QTemporaryDir dir;
    QImage stored = filled(QSize(400, 200), Qt::blue);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x)
            stored.setPixel(x, y, qRgb(255, 0, 0));
    }
    const QString path = dir.filePath(QStringLiteral("phone.jpg"));
    QVERIFY(write(path, news::test::jpegWithOrientation(stored, orientation)));
    const PictureUse use{QSize(50, 50), false};
    const quint64 before = picturesDecoded();
    QVERIFY(pictureComing(path, use));
    QVERIFY(QTest::qWaitFor([&] { return !pictureComing(path, use); }, 30000));
    const QImage picture = cachedImage(path, use);
    QCOMPARE(picture.size(), kept);
    // The stored top left quarter, red, where the turn puts it.
    const QPoint red = orientation == 6 ? QPoint(kept.width() * 3 / 4, kept.height() / 4)
                       : orientation == 8 ? QPoint(kept.width() / 4, kept.height() * 3 / 4)
                                          : QPoint(kept.width() / 4, kept.height() / 4);
    QVERIFY(qRed(picture.pixel(red)) > 180 && qBlue(picture.pixel(red)) < 80);
    for (int i = 0; i < 50; ++i) {
        QVERIFY(!pictureComing(path, use));
        QCOMPARE(cachedImage(path, use).size(), kept);
    }
    QCOMPARE(picturesDecoded() - before, quint64(1));
}

void TitlePicturesTest::localLimit()
{
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < 150; ++i) {
        paths << dir.filePath(QStringLiteral("p%1.png").arg(i));
        QVERIFY(filled(QSize(2, 2), QColor(i, 0, 0)).save(paths.last()));
    }
    // Nobody holds them: at most 64 stay, the least recently looked up
    // going first, one at a time.
    for (int i = 0; i < 70; ++i)
        QVERIFY(!decoded(paths[i]).isNull());
    QCOMPARE(localPictureCount(), 64);
    for (int i = 6; i < 70; ++i)
        QVERIFY(!cachedImage(paths[i]).isNull()); // held still: nothing is scheduled
    QCOMPARE(picturesDecoding(), 0);
    QVERIFY(cachedImage(paths[0]).isNull());
    QVERIFY(!decoded(paths[0]).isNull()); // let go, so decoded again
    QCOMPARE(localPictureCount(), 64);
    // Those a title holds stay however many they are, beside 64 let go.
    int holder = 0;
    const QStringList shown = paths.mid(70);
    holdPictures(&holder, shown);
    const quint64 before = picturesDecoded();
    for (const QString& path : shown)
        QVERIFY(!decoded(path).isNull());
    QCOMPARE(picturesDecoded() - before, quint64(shown.size()));
    QCOMPARE(localPictureCount(), 64 + shown.size());
    for (const QString& path : shown)
        QVERIFY(!cachedImage(path).isNull());
    QCOMPARE(picturesDecoded() - before, quint64(shown.size()));
    holdPictures(&holder, {});
    QCOMPARE(localPictureCount(), 64);
}

void TitlePicturesTest::remoteLimit()
{
    for (int i = 0; i < 402; ++i)
        setRemoteImage(QStringLiteral("https://limit.invalid/%1.png").arg(i), filled(QSize(1, 1), Qt::white));
    // The 402nd came to 401 pictures: emptied, so only it is left.
    QVERIFY(cachedImage(QStringLiteral("https://limit.invalid/0.png")).isNull());
    QVERIFY(!cachedImage(QStringLiteral("https://limit.invalid/401.png")).isNull());
    QVERIFY(takeRemoteImageRequests().contains(QStringLiteral("https://limit.invalid/0.png")));
}

// The decoded pictures share one budget, those no title holds a smaller
// one: of those the least recently looked up go first, those held are all
// kept smaller alike, and a holder that lets go gives its pictures back.
void TitlePicturesTest::picturesShareBudgets()
{
    QTemporaryDir dir;
    const auto files = [&dir](const QString& stem, int count) {
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            paths << dir.filePath(QStringLiteral("%1%2.png").arg(stem).arg(i));
            write(paths.last(), blackPng(kMaxPictureSide, kMaxPictureSide));
        }
        return paths;
    };
    const qint64 each = qint64(kMaxPictureSide) * kMaxPictureSide * 4; // 16 MiB
    // Three that nobody holds: the oldest goes past the smaller budget.
    const QStringList loose = files(QStringLiteral("loose"), 3);
    for (const QString& path : loose)
        QVERIFY(!tried(path).isNull());
    QVERIFY(pictureBytes() <= kLetGoBudgetBytes);
    QVERIFY(cachedImage(loose[0]).isNull());
    QVERIFY(!cachedImage(loose[2]).isNull());
    // Three a title holds stay beside them; let go, they go too.
    int holder = 0;
    const QStringList shown = files(QStringLiteral("shown"), 3);
    holdPictures(&holder, shown);
    for (const QString& path : shown)
        QVERIFY(!tried(path).isNull());
    QVERIFY(pictureBytes() >= 3 * each);
    for (const QString& path : shown)
        QVERIFY(!cachedImage(path).isNull());
    holdPictures(&holder, {});
    QVERIFY(pictureBytes() <= kLetGoBudgetBytes);
    // More held than the budget has room for: every one of them stays,
    // all kept smaller alike, none decoded again, at once or later.
    const int most = int(kPictureBudgetBytes / each);
    const QStringList many = files(QStringLiteral("many"), most + 4);
    holdPictures(&holder, many);
    const quint64 before = picturesDecoded();
    for (const QString& path : many)
        QVERIFY(!tried(path).isNull());
    QTRY_COMPARE(picturesDecoding(), 0);
    QVERIFY(pictureBytes() <= kPictureBudgetBytes);
    QVERIFY(pictureBytes() >= kPictureBudgetBytes / 2);
    QSize size;
    for (int round = 0; round < 3; ++round) {
        for (const QString& path : many) {
            const QImage picture = cachedImage(path);
            QVERIFY(!picture.isNull());
            QVERIFY(picture.width() < kMaxPictureSide);
            if (size.isEmpty())
                size = picture.size();
            QVERIFY(std::abs(picture.width() - size.width()) <= 1 && std::abs(picture.height() - size.height()) <= 1);
        }
    }
    QCOMPARE(picturesDecoding(), 0);
    QCOMPARE(picturesDecoded() - before, quint64(many.size()));
    holdPictures(&holder, {});
    QVERIFY(pictureBytes() <= kLetGoBudgetBytes);
}

void TitlePicturesTest::drops()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kept"));
    QVERIFY(filled(QSize(4, 4), Qt::cyan).save(file, "PNG"));
    setRemoteImage(QStringLiteral("https://drop.invalid/a.png"), filled(QSize(1, 1), Qt::white));
    setRemoteImageFile(QStringLiteral("https://drop.invalid/b.png"), file);
    QVERIFY(!decoded(QStringLiteral("https://drop.invalid/b.png")).isNull());
    const qint64 generation = remoteImageGeneration();
    QCOMPARE(dropRemoteImages([](const QString&) { return false; }), 0);
    QCOMPARE(remoteImageGeneration(), generation);
    QCOMPARE(dropRemoteImages([](const QString& url) { return url.startsWith(QLatin1String("https://drop.invalid/")); }), 2);
    QCOMPARE(remoteImageGeneration(), generation + 1);
    QVERIFY(!QFile::exists(file));
    QVERIFY(cachedImage(QStringLiteral("https://drop.invalid/a.png")).isNull());
}

void TitlePicturesTest::imageHosts_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("platform");
    QTest::newRow("avatar host") << "https://yt3.ggpht.com/abc=s88" << true;
    QTest::newRow("thumbnail host") << "https://i.ytimg.com/vi/x/hq.jpg" << true;
    QTest::newRow("bare domain") << "https://YTIMG.com/x.jpg" << true;
    QTest::newRow("user content") << "https://lh3.googleusercontent.com/x" << true;
    QTest::newRow("look-alike") << "https://evilytimg.com/x.jpg" << false;
    QTest::newRow("other host") << "https://example.org/x.jpg" << false;
    QTest::newRow("no host") << "not a url" << false;
}

void TitlePicturesTest::imageHosts()
{
    QFETCH(QString, url);
    QFETCH(bool, platform);
    QCOMPARE(isYouTubeImageUrl(url), platform);
}

void TitlePicturesTest::theFetcherNeverAsksLoopback()
{
    test::HttpPeer peer;
    peer.set("/logo.png", test::HttpPeer::Answer::ok(png(filled(QSize(4, 4), Qt::blue))));
    QTemporaryDir dir;
    takeRemoteImageRequests(); // those of other tests
    titles::PictureFetcher fetcher(dir.filePath(QStringLiteral("pictures")));
    const TitleTemplate tpl =
        test::parsedTemplate(QStringLiteral(R"({"id":"l","elements":[{"type":"image","rect":[0,0,1920,1080],"text":"%1"}]})")
                                 .arg(peer.url(QHostAddress::LocalHost, "/logo.png"))
                                 .toUtf8());
    const QImage first = render(tpl, TitleData(), QSize(64, 36), 0, QDateTime(), 60);
    QCOMPARE(first.pixel(32, 18), qRgb(0xD5, 0xDB, 0xE2));
    QTRY_COMPARE(fetcher.finishedCount(), 1);
    QCOMPARE(peer.requests(), 0);
    QCOMPARE(render(tpl, TitleData(), QSize(64, 36), 0, QDateTime(), 60).pixel(32, 18), qRgb(0xD5, 0xDB, 0xE2));
}

void TitlePicturesTest::theFetcherShowsOtherPictures()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    test::HttpPeer peer;
    peer.set("/logo.png", test::HttpPeer::Answer::ok(png(filled(QSize(4, 4), Qt::blue))));
    peer.set("/huge.png", test::HttpPeer::Answer::ok(QByteArray(5000, 'x')));
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pictures"));
    takeRemoteImageRequests(); // those of other tests
    titles::PictureFetcher fetcher(folder);
    platform::net::OutsideLimits limits;
    limits.maxBytes = 1000;
    fetcher.setLimits(limits);

    const TitleTemplate tpl = test::parsedTemplate(QStringLiteral(R"({"id":"p","elements":[
        {"type":"image","rect":[0,0,960,1080],"text":"%1"},{"type":"image","rect":[960,0,960,1080],"text":"%2"}]})")
                                                       .arg(peer.url(lan, "/logo.png"), peer.url(lan, "/huge.png"))
                                                       .toUtf8());
    QCOMPARE(tpl.elements.size(), 2);
    const auto frame = [&] { return render(tpl, TitleData(), QSize(64, 36), 0, QDateTime(), 60); };
    QCOMPARE(frame().pixel(16, 18), qRgb(0xD5, 0xDB, 0xE2));
    const quint64 decodedBefore = picturesDecoded();
    QTRY_COMPARE_WITH_TIMEOUT(frame().pixel(16, 18), qRgb(0, 0, 255), 5000);
    // Decoded once, by the fetcher that checked it: the store reads no file.
    QCOMPARE(picturesDecoded(), decodedBefore);
    // Kept in the private folder, owner only; the one over the size limit
    // keeps its placeholder.
    QCOMPARE(permissions(folder), 0700);
    const QStringList files = QDir(folder).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QCOMPARE(permissions(folder + u'/' + files.first()), 0600);
    QTRY_COMPARE(fetcher.finishedCount(), 2);
    QCOMPARE(frame().pixel(48, 18), qRgb(0xD5, 0xDB, 0xE2));
    QCOMPARE(peer.requestsFor("/logo.png"), 1);
}

// A picture address a caller on the network gave is fetched under that
// caller's rule: this computer's own address is refused, also by a name;
// the same server standing for another computer is fetched.
void TitlePicturesTest::theFetcherHoldsWhatACallerOnTheNetworkNamed()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    test::HttpPeer peer;
    peer.set("/held.png", test::HttpPeer::Answer::ok(png(filled(QSize(4, 4), Qt::blue))));
    peer.set("/named.png", test::HttpPeer::Answer::ok(png(filled(QSize(4, 4), Qt::blue))));
    const platform::net::HostTableForTests names({{QStringLiteral("own.test"), {lan}}});
    QTemporaryDir dir;
    takeRemoteImageRequests(); // those of other tests
    titles::PictureFetcher fetcher(dir.filePath(QStringLiteral("pictures")));
    const QString held = peer.url(lan, "/held.png");
    const QString named = QStringLiteral("http://own.test:%1/named.png").arg(peer.serverPort());
    platform::net::noteCallerAddress(held);
    platform::net::noteCallerAddress(named);
    const auto frame = [&](const QString& url) {
        const TitleTemplate tpl = test::parsedTemplate(
            QStringLiteral(R"({"id":"h","elements":[{"type":"image","rect":[0,0,1920,1080],"text":"%1"}]})").arg(url).toUtf8());
        return render(tpl, TitleData(), QSize(64, 36), 0, QDateTime(), 60);
    };
    QCOMPARE(frame(held).pixel(32, 18), qRgb(0xD5, 0xDB, 0xE2));
    QCOMPARE(frame(named).pixel(32, 18), qRgb(0xD5, 0xDB, 0xE2));
    QTRY_COMPARE(fetcher.finishedCount(), 2);
    QCOMPARE(peer.requests(), 0);
    QCOMPARE(frame(held).pixel(32, 18), qRgb(0xD5, 0xDB, 0xE2));

    const platform::net::OwnAddressesForTests otherComputer({});
    const QString elsewhere = peer.url(lan, "/held.png?again");
    platform::net::noteCallerAddress(elsewhere);
    QCOMPARE(frame(elsewhere).pixel(32, 18), qRgb(0xD5, 0xDB, 0xE2));
    QTRY_COMPARE_WITH_TIMEOUT(frame(elsewhere).pixel(32, 18), qRgb(0, 0, 255), 5000);
    QCOMPARE(peer.requests(), 1);
}

// A title preset a caller on the network imports is that caller's wherever
// its values go: selected by anyone, a picture in it at this computer's own
// address is never asked for, as SetImage of it is refused; the operator's
// own preset of the same server is fetched.
void TitlePicturesTest::titlePresetsOfACallerOnTheNetworkAreHeld()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    test::HttpPeer peer;
    for (const char* path : {"/held.png", "/own.png"})
        peer.set(path, test::HttpPeer::Answer::ok(png(filled(QSize(4, 4), Qt::blue))));
    QTemporaryDir dir;
    takeRemoteImageRequests(); // those of other tests
    titles::PictureFetcher fetcher(dir.filePath(QStringLiteral("pictures")));
    test::TitlesRig rig;
    const QUuid key = rig.addTitle(rig.templateFile(QStringLiteral("preset-picture.json"), R"({"id":"pp","elements":[
        {"type":"image","field":"Logo.Source","rect":[0,0,1920,1080]}]})"));
    const TitleTemplate* tpl = titles::findTemplate(rig.item(key).titleData.templateId, nullptr);
    QVERIFY(tpl);
    const auto frame = [&] { return render(*tpl, rig.item(key).titleData, QSize(64, 36), 0, QDateTime(), 60); };
    const auto call = [&](const QString& function, const QString& value, bool fromNetwork) {
        FunctionCall c;
        c.function = function;
        c.input = QStringLiteral("1");
        c.value = value;
        c.selectedName = QStringLiteral("Logo.Source");
        c.untrustedPeer = fromNetwork;
        c.peer = fromNetwork ? QStringLiteral("192.0.2.50") : QString();
        return rig.engine.dispatch(c);
    };
    const QString held = peer.url(lan, "/held.png");
    QCOMPARE(call(QStringLiteral("SetImage"), held, true).message, thisComputerMessage());
    QVERIFY(call(QStringLiteral("TitlePresetImport"), held, true).ok);
    QVERIFY(call(QStringLiteral("SelectTitlePreset"), QStringLiteral("0"), false).ok);
    QCOMPARE(rig.field(key, QStringLiteral("Logo.Source")).text, held);
    QCOMPARE(frame().pixel(32, 18), qRgb(0xD5, 0xDB, 0xE2));
    QTRY_COMPARE(fetcher.finishedCount(), 1);
    QCOMPARE(peer.requests(), 0);

    const QString own = peer.url(lan, "/own.png");
    QVERIFY(call(QStringLiteral("TitlePresetImport"), own, false).ok);
    QVERIFY(call(QStringLiteral("SelectTitlePreset"), QStringLiteral("1"), true).ok);
    QCOMPARE(frame().pixel(32, 18), qRgb(0xD5, 0xDB, 0xE2));
    QTRY_COMPARE_WITH_TIMEOUT(frame().pixel(32, 18), qRgb(0, 0, 255), 5000);
    QCOMPARE(peer.requestsFor("/own.png"), 1);
    QCOMPARE(peer.requestsFor("/held.png"), 0);
}

void TitlePicturesTest::aCallersPictureIsHeldInAnySpelling_data()
{
    // What comes before and after the address in a title preset's value.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("as written") << QString() << QString();
    QTest::newRow("a space after") << QString() << " ";
    QTest::newRow("a tab after") << QString() << "\t";
    QTest::newRow("a space before") << " " << QString();
    QTest::newRow("a line end after") << QString() << "\r";
}

// A title preset's value keeps what surrounds its address (a CSV value is
// not trimmed), and the picture is asked for as the field holds it: the
// caller's address is held however it was spelt around.
void TitlePicturesTest::aCallersPictureIsHeldInAnySpelling()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    test::HttpPeer peer;
    peer.set("/held.png", test::HttpPeer::Answer::ok(png(filled(QSize(4, 4), Qt::blue))));
    QTemporaryDir dir;
    takeRemoteImageRequests(); // those of other tests
    titles::PictureFetcher fetcher(dir.filePath(QStringLiteral("pictures")));
    const platform::net::FreshCallerAddressesForTests fresh;
    test::TitlesRig rig;
    const QUuid key = rig.addTitle(rig.templateFile(QStringLiteral("spelt-picture.json"), R"({"id":"sp","elements":[
        {"type":"image","field":"Logo.Source","rect":[0,0,1920,1080]}]})"));
    const TitleTemplate* tpl = titles::findTemplate(rig.item(key).titleData.templateId, nullptr);
    QVERIFY(tpl);
    const QString held = before + peer.url(lan, QByteArray("/held.png?") + QByteArray(QTest::currentDataTag()).toPercentEncoding()) + after;
    FunctionCall import;
    import.function = QStringLiteral("TitlePresetImport");
    import.input = QStringLiteral("1");
    import.value = u'"' + held + u'"';
    import.untrustedPeer = true;
    import.peer = QStringLiteral("192.0.2.50");
    QVERIFY(rig.engine.dispatch(import).ok);
    QVERIFY(rig.call(QStringLiteral("SelectTitlePreset"), QStringLiteral("1"), QStringLiteral("0")).ok);
    QCOMPARE(rig.field(key, QStringLiteral("Logo.Source")).text, held);
    render(*tpl, rig.item(key).titleData, QSize(64, 36), 0, QDateTime(), 60);
    fetcher.poll();
    QTRY_COMPARE(fetcher.finishedCount(), 1);
    QCOMPARE(peer.requests(), 0);
}

// A GIF of width x height pixels of one colour (Qt writes none): its codes
// are a clear code before every pixel, so that each keeps 3 bits.
QByteArray gif(int width, int height, const QColor& colour)
{
    QByteArray out("GIF89a");
    const auto le16 = [&out](int v) {
        out += char(v & 0xff);
        out += char(v >> 8);
    };
    le16(width);
    le16(height);
    out += QByteArray("\x80\x00\x00", 3); // a table of two colours
    out += char(colour.red());
    out += char(colour.green());
    out += char(colour.blue());
    out += QByteArray(3, '\0');
    out += ',';
    le16(0);
    le16(0);
    le16(width);
    le16(height);
    out += '\0';
    out += '\x02'; // codes of 2 bits and more
    QList<int> codes;
    for (int i = 0; i < width * height; ++i)
        codes << 4 << 0; // clear, the first colour
    codes << 5;          // the end
    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    for (const int code : std::as_const(codes)) {
        bits |= quint32(code) << count;
        count += 3;
        while (count >= 8) {
            data += char(bits & 0xff);
            bits >>= 8;
            count -= 8;
        }
    }
    if (count > 0)
        data += char(bits & 0xff);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out += char(block.size());
        out += block;
    }
    out += '\0';
    out += ';';
    return out;
}

void TitlePicturesTest::fileNames_data()
{
    using news::test::encoded;
    const QImage blue = filled(QSize(4, 4), Qt::blue);
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
                           "<rect width=\"4\" height=\"4\" fill=\"#0000ff\"/></svg>";
    // A flat presentation whose picture is fetched from this computer's API.
    const QByteArray deck = "<?xml version=\"1.0\"?><office:document "
                            "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" office:mimetype="
                            "\"application/vnd.oasis.opendocument.presentation\"><draw:image xlink:href="
                            "\"http://127.0.0.1:8088/api/?Function=SavePreset&amp;Value=/tmp/x\"/></office:document>";
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("suffix"); // after the 40 digits and the dot; empty: no file
    QTest::addColumn<bool>("asItCame");  // else a PNG of the program's own
    QTest::newRow("png") << "https://example.com/a/logo.png" << png(blue) << "png" << true;
    QTest::newRow("png named JPG, with a query") << "https://example.com/a/Logo.JPG?size=2&v=1" << png(blue) << "png"
                                                 << true;
    QTest::newRow("jpeg without a suffix") << "https://example.com/pictures/12345" << encoded(blue, "JPG") << "jpg"
                                           << true;
    QTest::newRow("gif named as a page") << "https://example.com/index.html" << gif(4, 4, Qt::blue) << "gif"
                                         << true;
    QTest::newRow("bmp") << "https://example.com/a.bmp" << encoded(blue, "BMP") << "bmp" << true;
    QTest::newRow("webp named by a control character") << "https://example.com/a.p%0Ang" << encoded(blue, "WEBP")
                                                       << "webp" << true;
    QTest::newRow("svg becomes a png") << "https://example.com/logo.svg" << svg << "png" << false;
    QTest::newRow("tiff becomes a png") << "https://example.com/scan.tif" << encoded(blue, "TIFF") << "png" << false;
    QTest::newRow("a presentation") << "http://peer.example/deck.fodp" << deck << "" << false;
    QTest::newRow("a presentation named png") << "http://peer.example/deck.png" << deck << "" << false;
    QTest::newRow("a page") << "https://example.com/a.png" << QByteArray("<html><body>x</body></html>") << ""
                            << false;
    QTest::newRow("a picture too large to decode") << "https://example.com/huge.png" << blackPng(7900, 7900) << ""
                                                   << false;
    QTest::newRow("nothing") << "https://example.com/empty.png" << QByteArray() << "" << false;
}

// A download is kept only when it decodes as a picture, under the digest of
// its address and the suffix of the kind it decoded as.
void TitlePicturesTest::fileNames()
{
    QFETCH(QString, url);
    QFETCH(QByteArray, body);
    QFETCH(QString, suffix);
    QFETCH(bool, asItCame);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pictures"));
    titles::PictureFetcher fetcher(folder);
    fetcher.store(url, body);
    fetcher.waitStored();
    const QStringList files = QDir(folder).entryList(QDir::Files);
    if (suffix.isEmpty()) {
        QCOMPARE(files, QStringList());
        return;
    }
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex());
    QCOMPARE(digest.size(), 40);
    QCOMPARE(files, QStringList{digest + u'.' + suffix});
    QCOMPARE(titles::PictureFetcher::fileNameFor(url, suffix), files.first());
    QFile kept(folder + u'/' + files.first());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    const QByteArray bytes = kept.readAll();
    if (asItCame)
        QCOMPARE(bytes, body);
    else
        QVERIFY(bytes.startsWith("\x89PNG\r\n\x1a\n"));
    // Blue, as near as the lossy kinds keep it.
    const QRgb shown = decoded(url).pixel(1, 1);
    QVERIFY2(qRed(shown) < 16 && qGreen(shown) < 16 && qBlue(shown) > 239, qPrintable(QString::number(shown, 16)));
}

void TitlePicturesTest::platformPicturesStayInMemory()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pictures"));
    titles::PictureFetcher fetcher(folder);
    const QString platform = QStringLiteral("https://i.ytimg.com/vi/abc/hqdefault.jpg");
    const QString other = QStringLiteral("https://example.com/pictures/Photo.PNG?x=1");
    fetcher.store(platform, png(filled(QSize(4, 4), Qt::red)));
    fetcher.store(other, png(filled(QSize(4, 4), Qt::green)));
    fetcher.waitStored();
    QCOMPARE(cachedImage(platform).pixel(1, 1), qRgb(255, 0, 0));
    // Only the other picture is a file, named by its address and its kind.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{titles::PictureFetcher::fileNameFor(other, QStringLiteral("png"))});
    QCOMPARE(decoded(other).pixel(1, 1), qRgb(0, 255, 0));
}

void TitlePicturesTest::emptyingTheFolder()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pictures"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/inner")));
    for (const char* name : {"/a.png", "/.hidden", "/inner/b.png"}) {
        QFile file(folder + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    const QString target = dir.filePath(QStringLiteral("target.png"));
    QFile outside(target);
    QVERIFY(outside.open(QIODevice::WriteOnly));
    outside.close();
    QVERIFY(QFile::link(target, folder + QStringLiteral("/link.png")));
    titles::PictureFetcher fetcher(folder);
    QCOMPARE(fetcher.emptyFolder(), 2);
    QVERIFY(!QFile::exists(folder + QStringLiteral("/a.png")));
    QVERIFY(!QFile::exists(folder + QStringLiteral("/.hidden")));
    QVERIFY(QFile::exists(target));
    QVERIFY(QFile::exists(folder + QStringLiteral("/inner/b.png")));
    // A missing folder is empty.
    QCOMPARE(titles::PictureFetcher(dir.filePath(QStringLiteral("none"))).emptyFolder(), 0);
}

void TitlePicturesTest::httpsToHttpIsNotFollowed()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    test::acceptAnyPeer();
    test::HttpPeer plain;
    plain.set("/logo.png", test::HttpPeer::Answer::ok(png(filled(QSize(4, 4), Qt::blue))));
    test::TlsPeer origin("302 Found\r\nLocation: " + plain.url(lan, "/logo.png").toLatin1());
    QTemporaryDir dir;
    takeRemoteImageRequests(); // those of other tests
    titles::PictureFetcher fetcher(dir.filePath(QStringLiteral("pictures")));
    const QString url = QStringLiteral("https://%1:%2/logo.png").arg(lan.toString()).arg(origin.serverPort());
    QVERIFY(cachedImage(url).isNull()); // asked for
    QTRY_COMPARE_WITH_TIMEOUT(fetcher.finishedCount(), 1, 10000);
    QCOMPARE(origin.requests(), 1);
    QCOMPARE(plain.requests(), 0);
    QVERIFY(QDir(fetcher.folder()).entryList(QDir::Files).isEmpty());
}

QTEST_MAIN(TitlePicturesTest)
#include "tst_titlepictures.moc"
