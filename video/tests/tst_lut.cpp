#include "video/lut.h"
#include "video/tests/lutfiles.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <utility>

#include <sys/stat.h>

using tolv::test::identityCube;
using tolv::video::Lut3D;

namespace {

// A grid picture of size n (a perfect square) whose entries are their own
// coordinates scaled to bytes.
QImage identityGrid(int n)
{
    const int s = int(std::lround(std::sqrt(double(n))));
    QImage grid(n * s, n * s, QImage::Format_RGB32);
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r)
                grid.setPixel((b % s) * n + r, (b / s) * n + g,
                              qRgb(r * 255 / (n - 1), g * 255 / (n - 1), b * 255 / (n - 1)));
    return grid;
}

} // namespace

class TestLut : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(dir.isValid()); }

    void badFiles_data();
    void badFiles();
    void cubeReads();
    void gridReads_data();
    void gridReads();
    void atlas();
    void atlasGrid_data();
    void atlasGrid();
    void cacheFollowsModificationTime();
    void cacheReadsOffThread();

private:
    QString write(const QString& name, const QByteArray& bytes) { return tolv::test::writeFile(dir, name, bytes); }

    QTemporaryDir dir;
};

void TestLut::badFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");  // empty = no file
    QTest::addColumn<QString>("message");   // %1 = the path

    QByteArray nineLines = identityCube(2) + "1 1 1\n";
    QByteArray sevenLines = identityCube(2);
    sevenLines.chop(sevenLines.size() - sevenLines.lastIndexOf('\n', sevenLines.size() - 2) - 1);
    QTest::newRow("missing cube") << "none.cube" << QByteArray() << "LUT file cannot be opened: %1";
    QTest::newRow("size 1") << "a.cube" << QByteArray("LUT_3D_SIZE 1\n") << "Unsupported LUT size: 1";
    QTest::newRow("size 257") << "a.cube" << QByteArray("LUT_3D_SIZE 257\n") << "Unsupported LUT size: 257";
    QTest::newRow("size not a number") << "a.cube" << QByteArray("LUT_3D_SIZE two\n") << "Unsupported LUT size: 0";
    QTest::newRow("size beyond 32 bits") << "a.cube" << QByteArray("LUT_3D_SIZE 4294967298\n")
                                         << "Unsupported LUT size: 0";
    QTest::newRow("damaged value") << "a.cube" << QByteArray("LUT_3D_SIZE 2\n0 0 x\n") << "LUT file is damaged: %1";
    QTest::newRow("nine lines") << "a.cube" << nineLines << "LUT file is incomplete: %1";
    QTest::newRow("seven lines") << "a.cube" << sevenLines << "LUT file is incomplete: %1";
    QTest::newRow("data before size") << "a.cube"
                                      << QByteArray("0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n"
                                                    "LUT_3D_SIZE 2\n")
                                      << "LUT file is incomplete: %1";
    QTest::newRow("no size") << "a.cube" << QByteArray("TITLE \"x\"\n") << "LUT file is incomplete: %1";
    QTest::newRow("tabs are no separators") << "a.cube"
                                            << identityCube(2).replace("1 1 1", "1\t1\t1")
                                            << "LUT file is incomplete: %1";
    QTest::newRow("unreadable picture") << "a.png" << QByteArray("not a picture") << "LUT image cannot be read: %1";
    QTest::newRow("missing picture") << "none.png" << QByteArray() << "LUT image cannot be read: %1";
}

void TestLut::badFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString path = bytes.isEmpty() ? dir.filePath(name) : write(name, bytes);
    QString error;
    const Lut3D table = tolv::video::loadLut(path, &error);
    QCOMPARE(table.size, 0);
    QVERIFY(table.data.isEmpty());
    QCOMPARE(error, message.contains(QLatin1String("%1")) ? message.arg(path) : message);
    // Without an error text the failure is silent.
    QCOMPARE(tolv::video::loadLut(path).size, 0);
}

void TestLut::cubeReads()
{
    // Domain 0..4 stores 2 as 0.5; keywords, comments and a title are skipped;
    // the upper-case suffix is still a .cube text.
    QByteArray text = "# comment\nTITLE \"look\"\nDOMAIN_MIN 0 0 0\nDOMAIN_MAX 4 4 4\nLUT_3D_SIZE 2\n";
    for (int i = 0; i < 8; ++i)
        text += "2 " + QByteArray::number(i % 2 * 4) + " 0\n";
    const QString path = write(QStringLiteral("look.CUBE"), text);
    QString error;
    const Lut3D table = tolv::video::loadLut(path, &error);
    QVERIFY2(table.isValid(), qPrintable(error));
    QCOMPARE(table.size, 2);
    QCOMPARE(table.data.size(), 24);
    QCOMPARE(table.data[0], 0.5f);
    QCOMPARE(table.data[1], 0.0f);
    QCOMPARE(table.data[Lut3D::index(1, 0, 0, 2) + 1], 1.0f);

    // A line with tabs is one part and ignored: the table still completes.
    const Lut3D tabbed = tolv::video::loadLut(write(QStringLiteral("t.cube"), identityCube(2) + "0\t0\t0\n"));
    QVERIFY(tabbed.isValid());
}

void TestLut::gridReads_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("size");  // 0 = no grid fits
    QTest::newRow("8x8") << 8 << 4;
    QTest::newRow("27x27") << 27 << 9;
    QTest::newRow("64x64") << 64 << 16;
    QTest::newRow("512x512") << 512 << 64;
    QTest::newRow("256x256") << 256 << 0;
    QTest::newRow("10x10") << 10 << 0;
}

void TestLut::gridReads()
{
    QFETCH(int, side);
    QFETCH(int, size);
    const QImage grid = size ? identityGrid(size) : QImage(side, side, QImage::Format_RGB32);
    QCOMPARE(grid.width(), side);
    // A .cube.png name is a picture.
    const QString path = dir.filePath(QStringLiteral("grid.cube.png"));
    QVERIFY(grid.save(path));
    QString error;
    const Lut3D table = tolv::video::loadLut(path, &error);
    if (!size) {
        QCOMPARE(table.size, 0);
        QCOMPARE(error, QStringLiteral("LUT image must hold N^3 colours in a square grid (e.g. 512x512 for 64^3)."));
        return;
    }
    QVERIFY2(table.isValid(), qPrintable(error));
    QCOMPARE(table.size, size);
    const int last = size - 1;
    // Entry (last, 0, 1): red full, green none, blue one step.
    const float* entry = table.data.constData() + Lut3D::index(last, 0, 1, size);
    QCOMPARE(entry[0], 1.0f);
    QCOMPARE(entry[1], 0.0f);
    QCOMPARE(entry[2], float(255 / last) / 255.0f);
}

void TestLut::atlas()
{
    QVERIFY(tolv::video::lutAtlas(Lut3D()).isNull());
    Lut3D table;
    table.size = 2;
    table.data.resize(24);
    // Entry (1, 0, 1) = (0.5, -1, 2): bytes 128, 0 (clamped), 255 (clamped).
    float* e = table.data.data() + Lut3D::index(1, 0, 1, 2);
    e[0] = 0.5f;
    e[1] = -1.0f;
    e[2] = 2.0f;
    const QImage atlas = tolv::video::lutAtlas(table);
    QCOMPARE(atlas.size(), QSize(4, 2));
    QCOMPARE(atlas.format(), QImage::Format_RGBA8888);
    QCOMPARE(atlas.pixel(1 * 2 + 1, 0), qRgba(128, 0, 255, 255));
    QCOMPARE(atlas.pixel(0, 1), qRgba(0, 0, 0, 255));
    table.data.removeLast();
    QVERIFY(tolv::video::lutAtlas(table).isNull());
}

void TestLut::atlasGrid_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QSize>("atlasSize");
    // Slices in a grid of ceil(sqrt(N)) columns: never wider than 4096 pixels.
    QTest::newRow("3") << 3 << QSize(6, 6);
    QTest::newRow("17") << 17 << QSize(85, 68);
    QTest::newRow("129") << 129 << QSize(1548, 1419);
    QTest::newRow("169") << 169 << QSize(2197, 2197);
    QTest::newRow("256") << 256 << QSize(4096, 4096);
}

void TestLut::atlasGrid()
{
    QFETCH(int, size);
    QFETCH(QSize, atlasSize);
    Lut3D table;
    table.size = size;
    table.data.resize(3 * size * size * size);
    // Every entry holds its own coordinates, so each pixel tells where it sits.
    const float last = float(size - 1);
    for (int b = 0; b < size; ++b)
        for (int g = 0; g < size; ++g)
            for (int r = 0; r < size; ++r) {
                float* e = table.data.data() + Lut3D::index(r, g, b, size);
                e[0] = r / last;
                e[1] = g / last;
                e[2] = b / last;
            }
    const QImage atlas = tolv::video::lutAtlas(table);
    QCOMPARE(atlas.size(), atlasSize);
    const int columns = tolv::video::lutAtlasColumns(size);
    const auto byte = [last](int v) { return int(std::lround(v / last * 255.0f)); };
    for (const int b : {0, 1, size / 2, size - 1}) {
        for (const auto& [r, g] : {std::pair(0, 0), std::pair(size - 1, 1), std::pair(1, size - 1)}) {
            const QRgb px = atlas.pixel((b % columns) * size + r, (b / columns) * size + g);
            QCOMPARE(qRed(px), byte(r));
            QCOMPARE(qGreen(px), byte(g));
            QCOMPARE(qBlue(px), byte(b));
            QCOMPARE(qAlpha(px), 255);
        }
    }
}

void TestLut::cacheFollowsModificationTime()
{
    // Each look-up that finds no read of the file's time starts one; waiting
    // for it gives the table the next look-up answers.
    const auto size = [](const QString& path) {
        tolv::video::lutFromCache(path);
        tolv::video::waitForLutReads();
        return tolv::video::lutFromCache(path).table.size;
    };
    const QString path = write(QStringLiteral("cached.cube"), identityCube(2));
    const QDateTime first = QDateTime::currentDateTime().addSecs(-100);
    const auto setTime = [&path](const QDateTime& time) { QVERIFY(tolv::test::setModified(path, time)); };
    setTime(first);
    QCOMPARE(size(path), 2);

    // New content under the same time is not read again.
    write(QStringLiteral("cached.cube"), identityCube(3, "LUT_3D_SIZE 3\n"));
    setTime(first);
    QCOMPARE(size(path), 2);
    // A new time (even a touch) reads the file again.
    setTime(first.addSecs(10));
    QCOMPARE(size(path), 3);

    // A failed read is kept until the file changes.
    write(QStringLiteral("cached.cube"), "LUT_3D_SIZE 2\n");
    setTime(first.addSecs(20));
    QCOMPARE(size(path), 0);
    write(QStringLiteral("cached.cube"), identityCube(2));
    setTime(first.addSecs(20));
    QCOMPARE(size(path), 0);
    setTime(first.addSecs(30));
    QCOMPARE(size(path), 2);
}

void TestLut::cacheReadsOffThread()
{
    // The first look-up of a file answers at once with nothing; the read
    // lands later with a revision of its own and its atlas.
    const QString path = write(QStringLiteral("later.cube"), identityCube(2));
    const tolv::video::LutRead before = tolv::video::lutFromCache(path);
    QCOMPARE(before.revision, quint64(0));
    QCOMPARE(before.table.size, 0);
    tolv::video::waitForLutReads();
    const tolv::video::LutRead after = tolv::video::lutFromCache(path);
    QVERIFY(after.revision > 0);
    QCOMPARE(after.table.size, 2);
    QCOMPARE(after.atlas.size(), QSize(4, 2));
    // Until the file changes every look-up answers that read.
    QCOMPARE(tolv::video::lutFromCache(path).revision, after.revision);

    // A named pipe in place of a file is never opened: the look-up answers
    // at once and the read gives an empty table instead of waiting for a
    // writer (which would hold this test up until its time-out).
    const QString pipe = dir.filePath(QStringLiteral("pipe.cube"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    tolv::video::lutFromCache(pipe);
    tolv::video::waitForLutReads();
    const tolv::video::LutRead fifo = tolv::video::lutFromCache(pipe);
    QVERIFY(fifo.revision > 0);
    QCOMPARE(fifo.table.size, 0);
    QVERIFY(fifo.atlas.isNull());
}

QTEST_GUILESS_MAIN(TestLut)
#include "tst_lut.moc"
