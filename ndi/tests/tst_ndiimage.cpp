// NDI video frames to pictures: the YUV matrices by height, the planar and
// packed layouts, alpha, odd widths, strides, aspect scaling, limits, and
// the format helpers.
#include "ndi/ndiimage.h"

#include <QTest>

#include <vector>

using namespace tolv;

namespace {

// The first letter goes into the lowest byte, so the code reads U, Y, V, Y in memory on a
// little-endian machine; formatNames() checks the number, 0x59565955.
const quint32 kUyvy = ndi::fourcc('U', 'Y', 'V', 'Y');
const quint32 kUyva = ndi::fourcc('U', 'Y', 'V', 'A');

// A UYVY plane of one colour (and, for UYVA, an alpha plane after it).
std::vector<uchar> uyvy(int width, int height, uchar y, uchar u, uchar v, int alpha = -1)
{
    // Each pair of pixels takes four bytes, U Y V Y, and both its pixels share U and V.
    std::vector<uchar> bytes;
    for (int row = 0; row < height; ++row) {
        for (int pair = 0; pair < (width + 1) / 2; ++pair) {
            bytes.insert(bytes.end(), {u, y, v, y});
        }
        // An odd width writes one whole pair too many bytes for its line: width 3 gives 8 bytes,
        // cut here to 6. The next row then starts at the default stride. Even widths are left as
        // they are.
        bytes.resize(std::size_t(row + 1) * std::size_t(2 * width)); // the default stride
    }
    // Any negative alpha means no plane; 0 is a real value and gives a fully transparent one. The
    // plane has one byte per pixel and follows all the colour rows.
    if (alpha >= 0)
        bytes.insert(bytes.end(), std::size_t(width) * std::size_t(height), uchar(alpha));
    return bytes;
}

// The frame only points into bytes, so the vector must live until toImage() is done. A temporary
// passed within the same expression, as in alpha(), lasts long enough. A stride of 0 asks for the
// default of the format.
ndi::VideoFrame frameOf(quint32 code, int width, int height, const std::vector<uchar>& bytes, int stride = 0)
{
    ndi::VideoFrame frame;
    frame.fourcc = code;
    frame.width = width;
    frame.height = height;
    frame.stride = stride;
    frame.data = bytes.data();
    return frame;
}

} // namespace

// Qt Test runs a function once for each row that its partner ending in _data adds, and QFETCH
// reads the columns of the current row by name and type.
class NdiImageTest : public QObject {
    Q_OBJECT

private slots:
    void yuvMatrixByHeight_data();
    void yuvMatrixByHeight();
    void everyByteValue_data();
    void everyByteValue();
    void planarLayouts_data();
    void planarLayouts();
    void framesThatGiveNoPicture_data();
    void framesThatGiveNoPicture();
    void alpha();
    void oddWidthUsesItsOwnPair();
    void rgbFormatsOwnTheirPixels();
    void aspect_data();
    void aspect();
    void frameBytes_data();
    void frameBytes();
    void formatNames();
};

void NdiImageTest::yuvMatrixByHeight_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("u");
    QTest::addColumn<int>("v");
    QTest::addColumn<uint>("argb");
    // Y 128 with V 160: BT.709 from 720 lines, BT.601 below.
    QTest::newRow("BT.709 at 1280x720") << 1280 << 720 << 128 << 128 << 160 << 0xFFBC7182u;
    // The same bytes with the other factors: red (134016 + 1634 x 32) / 1024 = 181 (B5), green
    // (134016 - 832 x 32) / 1024 = 104 (68). Blue has no V part and stays 130.
    QTest::newRow("BT.601 at 720x576") << 720 << 576 << 128 << 128 << 160 << 0xFFB56882u;
    QTest::newRow("black at 720") << 1280 << 720 << 16 << 128 << 128 << 0xFF000000u;
    // Y 235 gives (1192 x 235 - 18560) / 1024 = 255 without any capping.
    QTest::newRow("white at 720") << 1280 << 720 << 235 << 128 << 128 << 0xFFFFFFFFu;
    QTest::newRow("black at 576") << 720 << 576 << 16 << 128 << 128 << 0xFF000000u;
    QTest::newRow("white at 576") << 720 << 576 << 235 << 128 << 128 << 0xFFFFFFFFu;
    // Y 0 gives -18560, which has to end as 0 and not wrap round to a bright value.
    QTest::newRow("below black is 0") << 64 << 64 << 0 << 128 << 128 << 0xFF000000u;
    // Y 255 gives 285400 / 1024 = 278, above what a byte holds.
    QTest::newRow("capped at 255") << 64 << 64 << 255 << 128 << 128 << 0xFFFFFFFFu;
}

void NdiImageTest::yuvMatrixByHeight()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, y);
    QFETCH(int, u);
    QFETCH(int, v);
    QFETCH(uint, argb);
    const std::vector<uchar> bytes = uyvy(width, height, uchar(y), uchar(u), uchar(v));
    const QImage picture = ndi::toImage(frameOf(kUyvy, width, height, bytes));
    QCOMPARE(picture.size(), QSize(width, height));
    QCOMPARE(picture.format(), QImage::Format_RGB32);
    QCOMPARE(picture.pixel(0, 0), argb);
    // The far corner shows that the last pair of the last row is converted with the right stride.
    QCOMPARE(picture.pixel(width - 1, height - 1), argb);
}

void NdiImageTest::everyByteValue_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("BT.601, odd width") << 37 << 8;
    QTest::newRow("BT.709") << 64 << 720;
}

void NdiImageTest::everyByteValue()
{
    // Rows of changing bytes, so that every Y, U and V value and the clamps
    // at both ends occur, each pixel checked against the integer formula.
    QFETCH(int, width);
    QFETCH(int, height);
    // For width 37 this is 76 bytes, 19 whole pairs, so the last pixel has its own V. For width 64
    // the lines get 2 spare bytes that the conversion must skip.
    const int stride = 2 * width + 2; // the odd last pair complete
    std::vector<uchar> bytes(std::size_t(stride) * std::size_t(height));
    // 37 is odd, so i * 37 passes through all 256 byte values before it repeats; i / 7 shifts that
    // sequence as it goes on.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uchar((i * 37 + i / 7) & 0xFF);
    const QImage picture = ndi::toImage(frameOf(kUyvy, width, height, bytes, stride));
    QCOMPARE(picture.size(), QSize(width, height));
    const bool bt709 = height >= 720;
    // The sums are scaled by 1024. Negative ones become 0, and 1024 x 256 or more is held at 255.
    const auto clamp = [](int sum) { return sum < 0 ? 0 : std::min(sum / 1024, 255); };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixels 2 and 3 both give x / 2 = 1 and so share the pair at byte 4 of the row.
            const uchar* pair = bytes.data() + std::size_t(y) * std::size_t(stride) + std::size_t(x / 2) * 4;
            // Even pixels take the Y at byte 1, odd ones that at byte 3. 18560 is 1192 x 16 - 512:
            // black level 16 is taken off and half of 1024 added for rounding, so Y 16 leaves 512,
            // which still divides to 0.
            const int c = 1192 * pair[x % 2 ? 3 : 1] - 18560;
            const int u = pair[0] - 128;
            const int v = pair[2] - 128;
            const int r = clamp(c + (bt709 ? 1836 : 1634) * v);
            const int g = clamp(c - (bt709 ? 218 : 401) * u - (bt709 ? 546 : 832) * v);
            const int b = clamp(c + (bt709 ? 2163 : 2066) * u);
            // pixel() of an RGB32 picture has alpha 255, as qRgb() does, so whole values can be
            // compared. QFAIL ends the test at the first pixel that differs.
            if (picture.pixel(x, y) != qRgb(r, g, b))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2: %3 instead of %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(picture.pixel(x, y), 8, 16)
                                     .arg(qRgb(r, g, b), 8, 16)));
        }
    }
}

void NdiImageTest::planarLayouts_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<uint>("argb");
    // Every luma 128; the first chroma byte 160, the second 128 (U then V
    // for I420 and NV12, V then U for YV12); BT.601 at 4x4.
    QTest::newRow("I420") << QByteArray("I420") << 0xFF8276C3u;
    QTest::newRow("NV12") << QByteArray("NV12") << 0xFF8276C3u;
    // The same bytes read with V first give V 160, the colour of the BT.601 row in
    // yuvMatrixByHeight_data(). Swapped planes would show up as the I420 colour.
    QTest::newRow("YV12") << QByteArray("YV12") << 0xFFB56882u;
}

void NdiImageTest::planarLayouts()
{
    QFETCH(QByteArray, format);
    QFETCH(uint, argb);
    const quint32 code = ndi::fourcc(format[0], format[1], format[2], format[3]);
    std::vector<uchar> bytes(16, 128); // luma
    // NV12 has one chroma plane with U and V in turn, the other two have a plane for each. Either
    // way 8 bytes follow the 16 of luma.
    if (format == "NV12") {
        for (int i = 0; i < 4; ++i)
            bytes.insert(bytes.end(), {160, 128}); // two rows of two pairs
    } else {
        bytes.insert(bytes.end(), 4, 160); // first chroma plane: 2 bytes x 2 rows
        bytes.insert(bytes.end(), 4, 128);
    }
    // Ties the hand-made buffer to the size the code expects, 24 bytes, before toImage() reads it.
    QCOMPARE(ndi::frameBytes(code, 4, 4, 0), qint64(bytes.size()));
    const QImage picture = ndi::toImage(frameOf(code, 4, 4, bytes));
    QCOMPARE(picture.format(), QImage::Format_RGB32);
    QCOMPARE(picture.pixel(0, 0), argb);
    QCOMPARE(picture.pixel(3, 3), argb);
}

void NdiImageTest::framesThatGiveNoPicture_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("stride");
    QTest::addColumn<bool>("data");
    // One more than the largest side allowed, 16384, which the end of the test converts.
    QTest::newRow("width 16385") << QByteArray("BGRX") << 16385 << 1 << 0 << true;
    QTest::newRow("height 0") << QByteArray("BGRX") << 16 << 0 << 0 << true;
    QTest::newRow("negative width") << QByteArray("BGRX") << -4 << 4 << 0 << true;
    QTest::newRow("no data") << QByteArray("UYVY") << 16 << 16 << 0 << false;
    QTest::newRow("unknown format") << QByteArray("ABCD") << 16 << 16 << 0 << true;
    // A UYVY line of 16 pixels needs 32 bytes, so 31 is one too few.
    QTest::newRow("stride shorter than a line") << QByteArray("UYVY") << 16 << 16 << 31 << true;
}

void NdiImageTest::framesThatGiveNoPicture()
{
    QFETCH(QByteArray, format);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, stride);
    QFETCH(bool, data);
    // Large enough for all the rows, so each null picture is owed to the frame's values and not to
    // a short buffer.
    const std::vector<uchar> bytes(16385 * 4 * 16, 0);
    ndi::VideoFrame frame = frameOf(ndi::fourcc(format[0], format[1], format[2], format[3]), width, height, bytes, stride);
    // frameOf() always sets a pointer, so it is taken away afterwards for the row without data.
    if (!data)
        frame.data = nullptr;
    QVERIFY(ndi::toImage(frame).isNull());
    // The largest side still converts.
    QCOMPARE(ndi::toImage(frameOf(ndi::fourcc('B', 'G', 'R', 'X'), 16384, 1, bytes)).width(), 16384);
}

void NdiImageTest::alpha()
{
    // RGBA at alpha 128: colours premultiplied.
    const std::vector<uchar> rgba{255, 128, 0, 128};
    const QImage straight = ndi::toImage(frameOf(ndi::fourcc('R', 'G', 'B', 'A'), 1, 1, rgba));
    QCOMPARE(straight.format(), QImage::Format_ARGB32_Premultiplied);
    // pixel() gives the colours as stored, already multiplied: red 255 x 128 / 255 = 128, green
    // 128 x 128 / 255 = 64, blue 0. One step either way is allowed for rounding.
    const QRgb p = straight.pixel(0, 0);
    QCOMPARE(qAlpha(p), 128);
    QVERIFY(qAbs(qRed(p) - 128) <= 1);
    QVERIFY(qAbs(qGreen(p) - 64) <= 1);
    QCOMPARE(qBlue(p), 0);
    // BGRA: the same colour in the other byte order.
    const std::vector<uchar> bgra{0, 128, 255, 128};
    // Compared exactly, since both byte orders must round in the same way.
    QCOMPARE(ndi::toImage(frameOf(ndi::fourcc('B', 'G', 'R', 'A'), 1, 1, bgra)).pixel(0, 0), p);

    // UYVA at alpha 255 is the UYVY pixel; at 64 each colour is (c x 64 + 127) / 255.
    const std::vector<uchar> plain = uyvy(4, 2, 128, 128, 160);
    const QImage opaque = ndi::toImage(frameOf(kUyvy, 4, 2, plain));
    const QImage keyed = ndi::toImage(frameOf(kUyva, 4, 2, uyvy(4, 2, 128, 128, 160, 255)));
    QCOMPARE(keyed.format(), QImage::Format_ARGB32_Premultiplied);
    // The last pixel takes the last byte of the alpha plane, which shows that the plane is found
    // behind both colour rows.
    QCOMPARE(keyed.pixel(3, 1), opaque.pixel(3, 1));
    const QImage quarter = ndi::toImage(frameOf(kUyva, 4, 2, uyvy(4, 2, 128, 128, 160, 64)));
    const QRgb o = opaque.pixel(0, 0);
    // The opaque pixel is 181, 104, 130, so alpha 64 gives 45, 26 and 33. Adding 127 rounds to the
    // nearest: blue is 8320 / 255 = 32.6 and becomes 33.
    QCOMPARE(quarter.pixel(0, 0), qRgba((qRed(o) * 64 + 127) / 255, (qGreen(o) * 64 + 127) / 255,
                                        (qBlue(o) * 64 + 127) / 255, 64));
}

void NdiImageTest::oddWidthUsesItsOwnPair()
{
    // Three pixels: the second pair's U and V differ from the first's.
    // With a stride that holds the whole second pair, the last pixel reads
    // its own U, Y and V.
    const std::vector<uchar> bytes{128, 16, 128, 16, 128, 128, 160, 0};
    const QImage picture = ndi::toImage(frameOf(kUyvy, 3, 1, bytes, 8));
    QCOMPARE(picture.width(), 3);
    QCOMPARE(picture.pixel(0, 0), 0xFF000000u);
    QCOMPARE(picture.pixel(1, 0), 0xFF000000u);
    QCOMPARE(picture.pixel(2, 0), 0xFFB56882u); // Y 128, V 160, BT.601
    // At the default stride (6 bytes) the pair ends after its Y: V is taken
    // as neutral rather than read past the line.
    const QImage narrow = ndi::toImage(frameOf(kUyvy, 3, 1, bytes));
    // The buffer still holds V 160 just past the 6 bytes of the line, so reading on would give
    // FFB56882. With V at 128 all three colours are 130 (82).
    QCOMPARE(narrow.pixel(2, 0), 0xFF828282u);
}

void NdiImageTest::rgbFormatsOwnTheirPixels()
{
    // The fourth byte of each pixel, 0 and 7 here, is ignored: the pictures are opaque.
    std::vector<uchar> bytes{10, 20, 30, 0, 40, 50, 60, 7};
    const QImage rgbx = ndi::toImage(frameOf(ndi::fourcc('R', 'G', 'B', 'X'), 2, 1, bytes));
    const QImage bgrx = ndi::toImage(frameOf(ndi::fourcc('B', 'G', 'R', 'X'), 2, 1, bytes));
    QCOMPARE(rgbx.format(), QImage::Format_RGB32);
    QCOMPARE(bgrx.format(), QImage::Format_RGB32);
    QCOMPARE(rgbx.pixel(0, 0), qRgb(10, 20, 30));
    QCOMPARE(bgrx.pixel(1, 0), qRgb(60, 50, 40));
    // Overwrites the source after the conversion. A picture that merely pointed into the frame's
    // memory would now be black.
    std::fill(bytes.begin(), bytes.end(), uchar(0));
    QCOMPARE(rgbx.pixel(1, 0), qRgb(40, 50, 60));
    QCOMPARE(bgrx.pixel(0, 0), qRgb(30, 20, 10));
}

void NdiImageTest::aspect_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<float>("aspect");
    QTest::addColumn<QSize>("size");
    // The height is kept and the width made to fit: 1080 x 16 / 9 = 1920.
    QTest::newRow("1440x1080 at 16/9") << 1440 << 1080 << 16.0f / 9.0f << QSize(1920, 1080);
    // 1080 x 1.7778 is 1920.02, so a rounded ratio must not add a column.
    QTest::newRow("1920x1080 at 1.7778") << 1920 << 1080 << 1.7778f << QSize(1920, 1080);
    // An aspect of 0 means that none is given, and the picture keeps its size.
    QTest::newRow("square pixels") << 720 << 576 << 0.0f << QSize(720, 576);
    QTest::newRow("720x576 at 4/3") << 720 << 576 << 4.0f / 3.0f << QSize(768, 576);
    // 2 x 20000 would be 40000 wide; the width stops at the largest side while the height stays 2.
    QTest::newRow("limited to 16384") << 16000 << 2 << 20000.0f << QSize(16384, 2);
}

void NdiImageTest::aspect()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(float, aspect);
    QFETCH(QSize, size);
    const std::vector<uchar> bytes(std::size_t(width) * std::size_t(height) * 4, 200);
    ndi::VideoFrame frame = frameOf(ndi::fourcc('B', 'G', 'R', 'X'), width, height, bytes);
    frame.aspect = aspect;
    QCOMPARE(ndi::toImage(frame).size(), size);
}

void NdiImageTest::frameBytes_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("stride");
    QTest::addColumn<qint64>("bytes");
    QTest::newRow("UYVY") << QByteArray("UYVY") << 1920 << 1080 << 0 << qint64(3840) * 1080;
    QTest::newRow("UYVY with stride") << QByteArray("UYVY") << 1920 << 1080 << 4096 << qint64(4096) * 1080;
    // Each row counts twice, with 3840 bytes of colour and 1920 of alpha.
    QTest::newRow("UYVA") << QByteArray("UYVA") << 1920 << 1080 << 0 << qint64(1080) * (3840 + 1920);
    // Luma is 5 x 3 = 15. The two chroma planes have lines of half the stride rounded down, 2
    // bytes, and half the rows rounded up, 2, so they add 8.
    QTest::newRow("I420 odd") << QByteArray("I420") << 5 << 3 << 0 << qint64(5 * 3 + 4 * 2);
    QTest::newRow("YV12") << QByteArray("YV12") << 4 << 4 << 0 << qint64(16 + 4 * 2);
    // The shared chroma plane has lines as long as those of luma and half the rows rounded up: 4 x
    // (3 + 2) = 20.
    QTest::newRow("NV12 odd height") << QByteArray("NV12") << 4 << 3 << 0 << qint64(4 * (3 + 2));
    QTest::newRow("BGRA") << QByteArray("BGRA") << 2 << 2 << 0 << qint64(16);
    // A given stride replaces the 8 bytes that two pixels need: 12 x 2 = 24.
    QTest::newRow("RGBX") << QByteArray("RGBX") << 2 << 2 << 12 << qint64(24);
    // An unknown format or a side that is not positive gives 0, not an error or a negative size.
    QTest::newRow("unknown") << QByteArray("ABCD") << 2 << 2 << 0 << qint64(0);
    QTest::newRow("width 0") << QByteArray("UYVY") << 0 << 2 << 0 << qint64(0);
    QTest::newRow("negative height") << QByteArray("UYVY") << 2 << -2 << 0 << qint64(0);
}

void NdiImageTest::frameBytes()
{
    QFETCH(QByteArray, format);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, stride);
    // QTEST compares the result with the "bytes" column of the current row, so that column needs
    // no QFETCH.
    QTEST(ndi::frameBytes(ndi::fourcc(format[0], format[1], format[2], format[3]), width, height, stride), "bytes");
}

void NdiImageTest::formatNames()
{
    QCOMPARE(ndi::fourccName(0x59565955), QStringLiteral("UYVY"));
    QCOMPARE(ndi::fourccName(kUyva), QStringLiteral("UYVA"));
    QCOMPARE(ndi::fourccName(1), QStringLiteral("0x00000001"));
    // One unprintable byte turns the whole name into hex. The letters appear in reverse, 43 42 41,
    // because A sits in the lowest byte.
    QCOMPARE(ndi::fourccName(ndi::fourcc('A', 'B', 'C', '\x7f')), QStringLiteral("0x7f434241"));
    for (const char* name : {"RGBA", "BGRA", "UYVA"})
        QVERIFY(ndi::hasAlpha(ndi::fourcc(name[0], name[1], name[2], name[3])));
    // The X formats have a fourth byte too, but it carries no alpha.
    for (const char* name : {"UYVY", "BGRX", "RGBX", "I420", "NV12", "YV12"})
        QVERIFY(!ndi::hasAlpha(ndi::fourcc(name[0], name[1], name[2], name[3])));
}

// QImage works without a GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(NdiImageTest)
#include "tst_ndiimage.moc"
