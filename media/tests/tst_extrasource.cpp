// The extra source base: still pictures to the media cache as they are, a
// null picture as a transparent frame of the output size, and pictures and
// image files fitted into the output size.
#include "engine/tests/enginefixture.h"
#include "media/extrasource.h"
#include "render/mediacache.h"

#include <QDir>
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
