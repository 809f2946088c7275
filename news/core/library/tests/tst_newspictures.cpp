// Pictures decoded from files: turned as their orientation tag says, with
// the size they show at (the sides of a quarter turn swapped), and decoded
// at the size asked for that shown size.
#include "news/core/library/pictures.h"
#include "news/core/library/tests/newspictures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv::news;
using namespace tolv::news::test;

namespace {

// 400 x 200 as stored: red in the top left quarter, blue elsewhere.
QImage marked()
{
    QImage image = filled(400, 200, Qt::blue);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    }
    return image;
}

bool reddish(QRgb pixel)
{
    return qRed(pixel) > 180 && qBlue(pixel) < 80;
}

} // namespace

class NewsPicturesTest : public QObject {
    Q_OBJECT

private slots:
    void turnedAsTheFileSays_data();
    void turnedAsTheFileSays();
    void keptBytesComeWithTheirPicture();
};

void NewsPicturesTest::turnedAsTheFileSays_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("shown");
    // Where the stored top left quarter shows, in quarters of the shown picture.
    QTest::addColumn<QPoint>("red");
    QTest::newRow("1 as stored") << 1 << QSize(400, 200) << QPoint(0, 0);
    QTest::newRow("3 half a turn") << 3 << QSize(400, 200) << QPoint(1, 1);
    QTest::newRow("6 a quarter clockwise") << 6 << QSize(200, 400) << QPoint(1, 0);
    QTest::newRow("8 a quarter counter-clockwise") << 8 << QSize(200, 400) << QPoint(0, 1);
}

void NewsPicturesTest::turnedAsTheFileSays()
{
    QFETCH(int, orientation);
    QFETCH(QSize, shown);
    QFETCH(QPoint, red);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(jpegWithOrientation(marked(), orientation)) > 0);
    file.close();

    // Whole: the shown size, the right way up.
    QSize own;
    const QImage whole = decodePictureFile(path, [](QSize size) { return size; }, &own);
    QCOMPARE(own, shown);
    QCOMPARE(whole.size(), shown);
    const auto quarter = [](const QImage& image, QPoint at) {
        return image.pixel((2 * at.x() + 1) * image.width() / 4, (2 * at.y() + 1) * image.height() / 4);
    };
    for (int qx = 0; qx < 2; ++qx) {
        for (int qy = 0; qy < 2; ++qy)
            QCOMPARE(reddish(quarter(whole, QPoint(qx, qy))), QPoint(qx, qy) == red);
    }

    // Asked to fit 100 pixels a side: the keeper sees the shown size, and
    // the picture is exactly what it asked for, the right way up.
    QList<QSize> seen;
    const QImage small = decodePictureFile(
        path, [&seen](QSize size) {
            seen << size;
            return size.scaled(100, 100, Qt::KeepAspectRatio);
        },
        &own);
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.first(), shown);
    QCOMPARE(own, shown);
    QCOMPARE(small.size(), shown.scaled(100, 100, Qt::KeepAspectRatio));
    QVERIFY(reddish(quarter(small, red)));
    QVERIFY(!reddish(quarter(small, QPoint(1 - red.x(), 1 - red.y()))));
    // The side-length form agrees.
    QCOMPARE(decodePictureFile(path, 100).size(), small.size());
}

// Bytes kept as they are come with the picture that showed they decode, at
// the size asked for it; a kind kept as the PNG of its picture keeps that
// PNG as large as maxSide lets, whatever size the picture was asked at.
void NewsPicturesTest::keptBytesComeWithTheirPicture()
{
    const QImage picture = filled(64, 48, Qt::red);
    const auto quarter = [](QSize own) { return own / 4; };
    struct Case {
        const char* format;
        QString suffix;
        bool sameBytes;
    };
    for (const Case& c : {Case{"PNG", QStringLiteral("png"), true}, Case{"JPG", QStringLiteral("jpg"), true},
                          Case{"ICO", QStringLiteral("png"), false}}) {
        const QByteArray bytes = encoded(picture, c.format);
        QVERIFY2(!bytes.isEmpty(), c.format);
        QImage decoded;
        QSize own;
        const KeptPicture kept = pictureToKeep(bytes, 2048, &decoded, &own, quarter);
        QCOMPARE(kept.suffix, c.suffix);
        QCOMPARE(kept.bytes == bytes, c.sameBytes);
        QCOMPARE(own, QSize(64, 48));
        QCOMPARE(decoded.size(), QSize(16, 12));
        QCOMPARE(test::decoded(kept.bytes).size(), QSize(64, 48));
        // Without a size asked: as large as maxSide lets.
        QCOMPARE(pictureToKeep(bytes, 32, &decoded, &own).isNull(), false);
        QCOMPARE(decoded.size(), QSize(32, 24));
    }
    QVERIFY(pictureToKeep(QByteArray("not a picture"), 2048).isNull());
}

QTEST_MAIN(NewsPicturesTest)
#include "tst_newspictures.moc"
