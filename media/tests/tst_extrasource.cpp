// The extra source base: still pictures to the media cache as they are, a
// null picture as a transparent frame of the output size, and pictures and
// image files fitted into the output size.
#include "engine/tests/enginefixture.h"
#include "media/extrasource.h"
#include "platform/tests/turnedjpeg.h"
#include "render/mediacache.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;

namespace {

class ProbeSource : public media::ExtraSource {
public:
    using ExtraSource::deliverImage;
    using ExtraSource::ExtraSource;
};

struct Desk {
    test::Rig rig;
    QUuid key = rig.add(QStringLiteral("Title"), InputType::Title);
    MediaCache cache{rig.engine, QSize(1920, 1080)};

    Desk() { cache.sync(); }
    media::MediaContext context() { return {&rig.engine, &cache, nullptr, QSize(1920, 1080)}; }
    QImage shown()
    {
        cache.pollLiveFrames();
        return cache.frame(key);
    }
};

QImage filled(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    return picture;
}

} // namespace

class ExtraSourceTest : public QObject {
    Q_OBJECT

private slots:
    void aNullPictureShowsATransparentFrame();
    void picturesGoToTheCacheUnscaled();
    void fitImage_data();
    void fitImage();
    void loadFittedImage_data();
    void loadFittedImage();
    void aTurnedPhotoIsDecodedAtTheSizeItShows_data();
    void aTurnedPhotoIsDecodedAtTheSizeItShows();
    void anUnreadableFileIsTransparent();
};

void ExtraSourceTest::aNullPictureShowsATransparentFrame()
{
    Desk desk;
    ProbeSource source(desk.key, desk.context());
    source.deliverImage(filled(QSize(1920, 1080), Qt::red));
    QCOMPARE(desk.shown().pixel(960, 540), qRgba(255, 0, 0, 255));

    source.deliverImage(QImage());
    const QImage shown = desk.shown();
    QCOMPARE(shown.size(), QSize(1920, 1080));
    QCOMPARE(shown.format(), QImage::Format_ARGB32_Premultiplied);
    for (const QPoint& p : {QPoint(0, 0), QPoint(960, 540), QPoint(1919, 1079)})
        QCOMPARE(qAlpha(shown.pixel(p)), 0);
}

void ExtraSourceTest::picturesGoToTheCacheUnscaled()
{
    Desk desk;
    ProbeSource source(desk.key, desk.context());
    // Not padded to the output aspect, not scaled: a browser page of its own size.
    source.deliverImage(filled(QSize(640, 640), Qt::green));
    QCOMPARE(desk.shown().size(), QSize(640, 640));
}

void ExtraSourceTest::fitImage_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("drawn"); // where the picture lands
    QTest::newRow("4:3 into 16:9: pillars") << QSize(400, 300) << QSize(1920, 1080) << QRect(240, 0, 1440, 1080);
    QTest::newRow("wide into 16:9: letterbox") << QSize(2400, 1000) << QSize(1920, 1080) << QRect(0, 140, 1920, 800);
    QTest::newRow("exact size") << QSize(1920, 1080) << QSize(1920, 1080) << QRect(0, 0, 1920, 1080);
    QTest::newRow("odd margins round down") << QSize(101, 100) << QSize(200, 101) << QRect(49, 0, 102, 101);
}

void ExtraSourceTest::fitImage()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, size);
    QFETCH(QRect, drawn);
    const QImage fitted = media::fitImage(filled(picture, Qt::blue), size);
    QCOMPARE(fitted.size(), size);
    QCOMPARE(fitted.format(), QImage::Format_ARGB32_Premultiplied);
    // Inside the drawn rectangle (a pixel in from its edges against smoothing)
    // the picture, outside it transparent.
    const QRect inner = drawn.adjusted(1, 1, -1, -1);
    for (const QPoint& p : {inner.topLeft(), inner.bottomRight(), inner.center()})
        QCOMPARE(fitted.pixel(p), qRgba(0, 0, 255, 255));
    if (drawn.left() > 0) {
        QCOMPARE(qAlpha(fitted.pixel(drawn.left() - 1, drawn.center().y())), 0);
        QCOMPARE(qAlpha(fitted.pixel(drawn.right() + 1, drawn.center().y())), 0);
    }
    if (drawn.top() > 0) {
        QCOMPARE(qAlpha(fitted.pixel(drawn.center().x(), drawn.top() - 1)), 0);
        QCOMPARE(qAlpha(fitted.pixel(drawn.center().x(), drawn.bottom() + 1)), 0);
    }
    // No picture: transparent at the size.
    const QImage empty = media::fitImage(QImage(), size);
    QCOMPARE(empty.size(), size);
    QCOMPARE(qAlpha(empty.pixel(size.width() / 2, size.height() / 2)), 0);
}

void ExtraSourceTest::loadFittedImage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QRect>("drawn");
    QTest::newRow("large photo decoded small") << "big.png" << QSize(4000, 3000) << QRect(240, 0, 1440, 1080);
    QTest::newRow("small picture scaled up") << "small.jpg" << QSize(320, 180) << QRect(0, 0, 1920, 1080);
    QTest::newRow("tall picture") << "tall.bmp" << QSize(100, 400) << QRect(825, 0, 270, 1080);
}

void ExtraSourceTest::loadFittedImage()
{
    QFETCH(QString, name);
    QFETCH(QSize, stored);
    QFETCH(QRect, drawn);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(filled(stored, Qt::yellow).convertToFormat(QImage::Format_RGB32).save(path));
    const QImage fitted = media::loadFittedImage(path, QSize(1920, 1080));
    QCOMPARE(fitted.size(), QSize(1920, 1080));
    QCOMPARE(fitted.format(), QImage::Format_ARGB32_Premultiplied);
    const QRect inner = drawn.adjusted(2, 2, -2, -2);
    for (const QPoint& p : {inner.topLeft(), inner.bottomRight(), inner.center()}) {
        const QRgb pixel = fitted.pixel(p);
        QCOMPARE(qAlpha(pixel), 255);
        QVERIFY2(qRed(pixel) > 240 && qGreen(pixel) > 240 && qBlue(pixel) < 16, qPrintable(name));
    }
    if (drawn.left() > 0)
        QCOMPARE(qAlpha(fitted.pixel(drawn.left() - 1, 540)), 0);
}

void ExtraSourceTest::aTurnedPhotoIsDecodedAtTheSizeItShows_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("drawn");
    // Stored 320 wide and 400 high, turned a quarter: it shows 400 x 320.
    QTest::newRow("a quarter clockwise, fitted") << 6 << QSize(160, 90) << QRect(24, 0, 112, 90);
    QTest::newRow("a quarter counter-clockwise, fitted") << 8 << QSize(160, 90) << QRect(24, 0, 112, 90);
    QTest::newRow("a quarter clockwise, into a tall frame") << 6 << QSize(90, 160) << QRect(0, 44, 90, 72);
    QTest::newRow("not turned") << 1 << QSize(160, 90) << QRect(44, 0, 72, 90);
}

// A photo its orientation tag turns by a quarter (as phones store them) is
// decoded at the size it shows at, not at its stored size's fit turned
// afterwards and scaled again: it fits as the same photo stored the right
// way up does, with its detail.
void ExtraSourceTest::aTurnedPhotoIsDecodedAtTheSizeItShows()
{
    QFETCH(int, orientation);
    QFETCH(QSize, size);
    QFETCH(QRect, drawn);
    // Squares of two JPEG blocks a side, on whole blocks whichever way turned.
    QImage stored(320, 400, QImage::Format_RGB32);
    stored.fill(Qt::white);
    for (int y = 0; y < stored.height(); ++y) {
        for (int x = 0; x < stored.width(); ++x) {
            if ((x / 16 + y / 16) % 2)
                stored.setPixel(x, y, qRgb(0, 0, 160));
        }
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("phone.jpg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(test::jpegWithOrientation(stored, orientation, 100)) > 0);
    file.close();

    const QImage fitted = media::loadFittedImage(path, size);
    QCOMPARE(fitted.size(), size);
    // The same photo stored the right way up, with no tag: fitted as it is.
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage upright = reader.read();
    QCOMPARE(upright.size(), orientation == 1 ? stored.size() : stored.size().transposed());
    const QString plainPath = dir.filePath(QStringLiteral("upright.jpg"));
    QVERIFY(upright.save(plainPath, "JPG", 100));
    const QImage expected = media::loadFittedImage(plainPath, size);
    QCOMPARE(expected.size(), size);
    const QRect inner = drawn.adjusted(1, 1, -1, -1);
    QCOMPARE(qAlpha(fitted.pixel(inner.topLeft())), 255);
    QCOMPARE(qAlpha(fitted.pixel(inner.bottomRight())), 255);
    if (drawn.left() > 0)
        QCOMPARE(qAlpha(fitted.pixel(drawn.left() - 1, drawn.center().y())), 0);
    if (drawn.top() > 0)
        QCOMPARE(qAlpha(fitted.pixel(drawn.center().x(), drawn.top() - 1)), 0);
    double difference = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const QRgb a = fitted.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    }
    difference /= 3.0 * inner.width() * inner.height();
    QVERIFY2(difference < 5, qPrintable(QString::number(difference)));
}

void ExtraSourceTest::anUnreadableFileIsTransparent()
{
    QTemporaryDir dir;
    QFile junk(dir.filePath(QStringLiteral("junk.png")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    for (const QString& path : {dir.filePath(QStringLiteral("missing.png")), junk.fileName(), dir.path()}) {
        const QImage fitted = media::loadFittedImage(path, QSize(320, 180));
        QCOMPARE(fitted.size(), QSize(320, 180));
        QCOMPARE(qAlpha(fitted.pixel(160, 90)), 0);
    }
}

QTEST_MAIN(ExtraSourceTest)
#include "tst_extrasource.moc"
