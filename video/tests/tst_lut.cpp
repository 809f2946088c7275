#include "video/lut.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using tolv::video::Lut3D;

namespace {

// A .cube text with an identity table of size `n` after `head`.
QByteArray identityCube(int n, const QByteArray& head = "LUT_3D_SIZE 2\n")
{
    QByteArray text = head;
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r)
                text += QByteArray::number(double(r) / (n - 1)) + ' ' + QByteArray::number(double(g) / (n - 1)) + ' '
                    + QByteArray::number(double(b) / (n - 1)) + '\n';
    return text;
}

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
    void cacheFollowsModificationTime();

private:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        file.write(bytes);
        return path;
    }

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

void TestLut::cacheFollowsModificationTime()
{
    const QString path = write(QStringLiteral("cached.cube"), identityCube(2));
    const QDateTime first = QDateTime::currentDateTime().addSecs(-100);
    const auto setTime = [&path](const QDateTime& time) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
    };
    setTime(first);
    QCOMPARE(tolv::video::lutFromCache(path).size, 2);

    // New content under the same time is not read again.
    write(QStringLiteral("cached.cube"), identityCube(3, "LUT_3D_SIZE 3\n"));
    setTime(first);
    QCOMPARE(tolv::video::lutFromCache(path).size, 2);
    // A new time (even a touch) reads the file again.
    setTime(first.addSecs(10));
    QCOMPARE(tolv::video::lutFromCache(path).size, 3);

    // A failed read is kept until the file changes.
    write(QStringLiteral("cached.cube"), "LUT_3D_SIZE 2\n");
    setTime(first.addSecs(20));
    QCOMPARE(tolv::video::lutFromCache(path).size, 0);
    write(QStringLiteral("cached.cube"), identityCube(2));
    setTime(first.addSecs(20));
    QCOMPARE(tolv::video::lutFromCache(path).size, 0);
    setTime(first.addSecs(30));
    QCOMPARE(tolv::video::lutFromCache(path).size, 2);
}

QTEST_GUILESS_MAIN(TestLut)
#include "tst_lut.moc"
