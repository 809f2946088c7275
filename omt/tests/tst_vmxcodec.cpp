// The VMX codec adapter over a stand-in libvmx loaded as the real one is:
// size limits, when an instance is made again and what it keeps, the
// output buffer, profiles, alpha and preview frames, psnr, and the answers
// of a process without libvmx.
#include "omt/tests/fakevmx.h"
#include "omt/vmxcodec.h"

#include <QLibrary>
#include <QLibraryInfo>
#include <QTest>

using namespace tolv;
using omt::Quality;
using omt::VmxDecoder;
using omt::VmxEncoder;

namespace {

// A picture whose every pixel differs, with an alpha that varies.
QImage testPicture(int width, int height, QImage::Format format = QImage::Format_ARGB32)
{
    // The loops write four bytes a pixel straight into the rows, so the format passed in must be a
    // 32-bit one.
    QImage picture(width, height, format);
    for (int y = 0; y < height; ++y) {
        uchar* row = picture.scanLine(y);
        for (int x = 0; x < width; ++x) {
            row[x * 4 + 0] = uchar(x * 3 + y);
            row[x * 4 + 1] = uchar(x + y * 5);
            row[x * 4 + 2] = uchar(x ^ y);
            // Alpha runs from 64 to 191, for example 69 at x 2, y 3. RGB32 keeps 0xFF in its
            // unused byte.
            row[x * 4 + 3] = format == QImage::Format_RGB32 ? 0xFF : uchar(64 + (x + y) % 128);
        }
    }
    return picture;
}

omt::VideoHeader headerFor(int width, int height, quint32 flags = 0, int colorSpace = 0)
{
    // The helper is given the alpha bit alone. The assignment below then replaces its flags, so
    // preview and premultiplied bits reach the decoder exactly as a test sets them.
    omt::VideoHeader header = omt::videoHeaderFor(width, height, 60, 1, flags & omt::kVideoAlpha);
    header.flags = flags;
    header.colorSpace = colorSpace;
    return header;
}

} // namespace

class VmxCodecTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void profiles();
    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once for
    // each row.
    void prepareLimits_data();
    void prepareLimits();
    void instanceKeptAndRemade();
    void outputBuffer_data();
    void outputBuffer();
    void encodeFailures();
    void roundTrip();
    void nv12();
    void decodeRefusals();
    void decodeKeepsInstance();
    void alpha();
    void preview();
    void psnrValues();
    void withoutLibrary();

private:
    // Bound once in initTestCase. Encoders and decoders keep a pointer to it, so it has to outlive
    // them.
    omt::VmxLibrary table_;
    FakeVmxState* fake_ = nullptr;
};

void VmxCodecTest::initTestCase()
{
    QString reason;
    QVERIFY2(omt::loadVmxLibrary(QStringLiteral(ZEVO_FAKEVMX), &table_, &reason), qPrintable(reason));
    // Resolving by the same file name reaches the library that is already loaded, so this is the
    // very state that the functions in table_ work on.
    auto stateOf
        = reinterpret_cast<FakeVmxStateFunction>(QLibrary::resolve(QStringLiteral(ZEVO_FAKEVMX), "FakeVmx_State"));
    QVERIFY(stateOf);
    fake_ = stateOf();

    // The working table_ is passed on purpose: a failed load must not write to it, and the later
    // tests still depend on it. An absolute path with no file behind it gives the short reason.
    QVERIFY(!omt::loadVmxLibrary(QStringLiteral("/nonexistent/libvmx.so"), &table_, &reason));
    QCOMPARE(reason, QStringLiteral("libvmx not found"));
    // A library without the operations (Qt's own core) is refused, naming them.
    omt::VmxLibrary untouched;
    const QString core = QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6");
    QVERIFY(!omt::loadVmxLibrary(core, &untouched, &reason));
    // VMX_Create is bound first and so heads the list; the comma after it shows that the search
    // went on and collected further names.
    QVERIFY2(reason.startsWith(QStringLiteral("libvmx (")) && reason.contains(QStringLiteral("lacks VMX_Create, ")),
             qPrintable(reason));
    // Functions are bound into a local table that is copied out on success, so a refused library
    // leaves no pointer behind, not even for names it did have.
    QVERIFY(!untouched.create);
}

// Runs before each test function and each data row. The tests compare creates and destroys with
// absolute numbers, so counts or injected errors left by an earlier test would break them.
void VmxCodecTest::init()
{
    *fake_ = FakeVmxState();
}

void VmxCodecTest::profiles()
{
    QCOMPARE(omt::vmxProfileFor(Quality::Low), 133);
    QCOMPARE(omt::vmxProfileFor(Quality::Default), 166);
    QCOMPARE(omt::vmxProfileFor(Quality::Medium), 166);
    // A value that is neither Low nor High falls to the default branch instead of being refused.
    QCOMPARE(omt::vmxProfileFor(Quality(7)), 166);
    QCOMPARE(omt::vmxProfileFor(Quality::High), 199);
    // 1080 / 8 is 135: the height may stay odd, while the width is brought down to an even number.
    QCOMPARE(omt::vmxPreviewSize(1920, 1080), QSize(240, 135));
    QCOMPARE(omt::vmxPreviewSize(16, 16), QSize(2, 2));
    // 24 / 8 is 3, which becomes 2 to be even; 20 / 8 is cut to 2.
    QCOMPARE(omt::vmxPreviewSize(24, 20), QSize(2, 2));
}

void VmxCodecTest::prepareLimits_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("ok");
    // Each refused row puts one side a single step outside its range and keeps the other valid, so
    // the four bounds are tested apart.
    QTest::newRow("15 x 100") << 15 << 100 << false;
    QTest::newRow("7681 x 1080") << 7681 << 1080 << false;
    QTest::newRow("100 x 15") << 100 << 15 << false;
    QTest::newRow("100 x 4321") << 100 << 4321 << false;
    // The smallest and the largest size are themselves allowed.
    QTest::newRow("16 x 16") << 16 << 16 << true;
    QTest::newRow("7680 x 4320") << 7680 << 4320 << true;
}

void VmxCodecTest::prepareLimits()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, ok);
    VmxEncoder encoder(&table_);
    QCOMPARE(encoder.prepare(width, height, Quality::Default, 60), ok);
    // A refused size must return before the codec is asked for an instance, hence no creation at
    // all.
    QCOMPARE(fake_->creates, ok ? 1 : 0);
    if (ok) {
        QCOMPARE(fake_->lastSize.width, width);
        QCOMPARE(fake_->lastSize.height, height);
        QCOMPARE(fake_->lastColorSpace, 0);
    }
}

void VmxCodecTest::instanceKeptAndRemade()
{
    {
        // The inner block ends the encoder's life before the last check, so that its destructor is
        // counted too.
        VmxEncoder encoder(&table_);
        QVERIFY(encoder.prepare(1280, 720, Quality::Default, 60));
        QVERIFY(encoder.prepare(1280, 720, Quality::Default, 60));
        // Medium has the same profile as Default: still the one instance.
        QVERIFY(encoder.prepare(1280, 720, Quality::Medium, 60));
        // Three calls, one creation: the encoder compares the profile number, not the Quality
        // value it came from.
        QCOMPARE(fake_->creates, 1);
        QCOMPARE(fake_->lastProfile, 166);
        QCOMPARE(table_.getThreads(fake_->lastInstance), 3); // the codec's default up to 60 fps

        // The codec's quality ran down to 37; a new rate keeps it and
        // doubles the threads above 60 frames a second.
        table_.setQuality(fake_->lastInstance, 37);
        // 61 differs from 60, which is enough for a new instance. The old quality has to be read
        // before the old instance is destroyed.
        QVERIFY(encoder.prepare(1280, 720, Quality::Default, 61));
        QCOMPARE(fake_->creates, 2);
        QCOMPARE(fake_->destroys, 1);
        QCOMPARE(table_.getThreads(fake_->lastInstance), 6);
        QCOMPARE(table_.getQuality(fake_->lastInstance), 37);

        // Another profile and another size each make a new instance.
        QVERIFY(encoder.prepare(1280, 720, Quality::High, 61));
        QCOMPARE(fake_->creates, 3);
        QCOMPARE(fake_->lastProfile, 199);
        // A fresh instance starts from the codec's own 3 threads, so at 30 frames a second the
        // earlier doubling is gone, while the quality of 37 is carried over once more.
        QVERIFY(encoder.prepare(640, 360, Quality::High, 30));
        QCOMPARE(fake_->creates, 4);
        QCOMPARE(table_.getThreads(fake_->lastInstance), 3);
        QCOMPARE(table_.getQuality(fake_->lastInstance), 37);

        // A failed creation leaves no instance; the next frame tries again.
        fake_->failCreate = true;
        QVERIFY(!encoder.prepare(320, 180, Quality::Low, 30));
        // Three instances were replaced above, and the fourth was destroyed before the creation
        // that failed.
        QCOMPARE(fake_->destroys, 4);
        QByteArray out;
        // Without an instance finish() gives up before it touches the buffer or the output.
        QVERIFY(!encoder.finish(&out, nullptr));
        fake_->failCreate = false;
        QVERIFY(encoder.prepare(320, 180, Quality::Low, 30));
        QCOMPARE(fake_->lastProfile, 133);
        // With no instance before it, nothing was remembered: the codec's own start.
        QCOMPARE(table_.getQuality(fake_->lastInstance), 50);
    }
    // Five creations succeeded; four instances were destroyed inside the block and the fifth by
    // the encoder's destructor. The counts agree only if the failed creation was not counted and
    // no null instance was destroyed.
    QCOMPARE(fake_->destroys, fake_->creates);
}

void VmxCodecTest::outputBuffer_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<qsizetype>("size");
    // 1920 * 1080 * 4 is 8294400, and 65536 of headroom makes 8359936.
    QTest::newRow("1920 x 1080") << 1920 << 1080 << qsizetype(8359936);
    // Four bytes a pixel would need 33177600 here, so the cap applies and the total with headroom
    // is 10485760.
    QTest::newRow("3840 x 2160") << 3840 << 2160 << qsizetype(10485760);
    QTest::newRow("16 x 16") << 16 << 16 << qsizetype(16 * 16 * 4 + 65536);
    QTest::newRow("64 x 32") << 64 << 32 << qsizetype(64 * 32 * 4 + 65536);
}

void VmxCodecTest::outputBuffer()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(qsizetype, size);
    VmxEncoder encoder(&table_);
    QVERIFY(encoder.prepare(width, height, Quality::Default, 60));
    QCOMPARE(encoder.outputCapacity(), size);
    const QImage picture = testPicture(width, height, QImage::Format_RGB32);
    QByteArray out;
    // Only the 16 x 16 and 64 x 32 rows pass this test; for the two large sizes the capacity alone
    // is checked.
    if (qint64(width) * height <= 4096) { // the stand-in's frames are not compressed
        QVERIFY(encoder.encodeBgra(picture.constBits(), int(picture.bytesPerLine()), width, height, false,
                                   Quality::Default, 60, &out, nullptr));
        // The codec must be told the full length of the buffer, headroom included, as the limit
        // for its writing.
        QCOMPARE(fake_->lastSaveLimit, int(size));
    }
}

void VmxCodecTest::encodeFailures()
{
    VmxEncoder encoder(&table_);
    const QImage picture = testPicture(64, 32);
    // The text and the -1 below are markers: both outputs may change only after a frame has been
    // saved in full.
    QByteArray out("kept");
    int preview = -1;
    QVERIFY(!encoder.encodeBgra(nullptr, 256, 64, 32, true, Quality::Default, 30, &out, &preview));
    // A width of 8 is below the minimum, so prepare() refuses it although the pixels are valid.
    QVERIFY(!encoder.encodeBgra(picture.constBits(), 256, 8, 32, true, Quality::Default, 30, &out, &preview));
    // Any code other than 0 from the encode call ends the frame before anything is saved.
    fake_->encodeError = 1;
    QVERIFY(!encoder.encodeBgra(picture.constBits(), 256, 64, 32, true, Quality::Default, 30, &out, &preview));
    fake_->encodeError = 0;
    // Here encoding works and saving fails, the last point at which the old output still has to
    // survive.
    fake_->failSave = true;
    QVERIFY(!encoder.encodeBgra(picture.constBits(), 256, 64, 32, true, Quality::Default, 30, &out, &preview));
    QCOMPARE(out, QByteArray("kept"));
    QCOMPARE(preview, -1);
    fake_->failSave = false;
    // The same encoder works again after the failures; an error does not leave it unusable.
    QVERIFY(encoder.encodeBgra(picture.constBits(), 256, 64, 32, true, Quality::Default, 30, &out, &preview));
    // The preview of 64 x 32 is 8 x 4 pixels of 4 bytes, which with 16 bytes more gives 144.
    QCOMPARE(preview, 16 + 8 * 4 * 4);
    // The picture's bytes merely fill the other plane's argument: each call returns at its null
    // plane before reading any.
    QVERIFY(!encoder.encodeNv12(nullptr, 64, picture.constBits(), 64, 64, 32, Quality::Default, 30, &out, nullptr));
    QVERIFY(!encoder.encodeNv12(picture.constBits(), 64, nullptr, 64, 64, 32, Quality::Default, 30, &out, nullptr));
}

void VmxCodecTest::roundTrip()
{
    // Rows padded past the picture: the stride is passed, not the width.
    const QImage source = testPicture(80, 48, QImage::Format_RGB32);
    // A row takes 384 bytes here, of which the picture fills 320. An encoder that stepped by the
    // width would pull the red padding into the second row.
    QImage padded(96, 48, QImage::Format_RGB32);
    padded.fill(Qt::red);
    for (int y = 0; y < 48; ++y)
        std::memcpy(padded.scanLine(y), source.constScanLine(y), 80 * 4);

    VmxEncoder encoder(&table_);
    QByteArray payload;
    int previewLength = 0;
    QVERIFY(encoder.encodeBgra(padded.constBits(), int(padded.bytesPerLine()), 80, 48, false, Quality::Default, 60,
                               &payload, &previewLength));
    // 16 + 240 for the 10 x 6 preview + 11520 for the picture at 3 bytes a pixel makes 11776.
    QCOMPARE(payload.size(), 16 + 10 * 6 * 4 + 80 * 48 * 3);
    // The payload is a copy: the next frame does not change it.
    const QByteArray first = payload;
    QByteArray second;
    QVERIFY(encoder.encodeBgra(source.constBits(), int(source.bytesPerLine()), 80, 48, false, Quality::Default, 60,
                               &second, nullptr));
    QCOMPARE(payload, first);
    // The stride went from 384 to 320 between the frames. It is no part of what decides on a new
    // instance.
    QCOMPARE(fake_->creates, 1);

    VmxDecoder decoder(&table_);
    const QImage picture = decoder.decode(payload, headerFor(80, 48));
    QCOMPARE(picture.format(), QImage::Format_RGB32);
    QCOMPARE(picture.size(), QSize(80, 48));
    QCOMPARE(omt::psnr(source, picture), 99.0);
    QCOMPARE(picture, source);
}

void VmxCodecTest::nv12()
{
    const int width = 32;
    const int height = 16;
    // The luma stride of 40 and the chroma stride of 48 differ from each other and from the width,
    // so a swapped or assumed stride shows.
    const int lumaStride = 40;
    QByteArray luma(lumaStride * height, '\0');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            luma[y * lumaStride + x] = char(x * 7 + y);
    // Half as many rows as luma, each byte 128, the neutral chroma value: the picture is grey.
    const QByteArray chroma(48 * height / 2, '\x80');
    VmxEncoder encoder(&table_);
    QByteArray payload;
    QVERIFY(encoder.encodeNv12(reinterpret_cast<const uchar*>(luma.constData()), lumaStride,
                               reinterpret_cast<const uchar*>(chroma.constData()), 48, width, height, Quality::High, 30,
                               &payload, nullptr));
    QCOMPARE(fake_->lumaStride, lumaStride);
    QCOMPARE(fake_->chromaStride, 48);
    // Checked before decoding, because the decoder creates an instance of its own with profile
    // 166.
    QCOMPARE(fake_->lastProfile, 199);
    const QImage picture = VmxDecoder(&table_).decode(payload, headerFor(width, height));
    QCOMPARE(qBlue(picture.pixel(5, 3)), 5 * 7 + 3);
}

void VmxCodecTest::decodeRefusals()
{
    VmxEncoder encoder(&table_);
    QByteArray payload;
    const QImage source = testPicture(64, 64, QImage::Format_RGB32);
    QVERIFY(encoder.encodeBgra(source.constBits(), 256, 64, 64, false, Quality::Default, 60, &payload, nullptr));

    VmxDecoder decoder(&table_);
    QVERIFY(!decoder.decode(payload, headerFor(64, 64)).isNull());
    // Taken after one good decode, so the decoder holds an instance that the refusals below could
    // wrongly drop.
    const int creates = fake_->creates;
    const int destroys = fake_->destroys;

    omt::VideoHeader foreign = headerFor(64, 64);
    foreign.codec = omt::kCodecFpa1;
    // Codec, size and empty payload are checked ahead of the instance, so a stray header does not
    // cost a working decoder its instance.
    QVERIFY(decoder.decode(payload, foreign).isNull());
    QVERIFY(decoder.decode(payload, headerFor(64, 4321)).isNull());
    QVERIFY(decoder.decode(payload, headerFor(15, 64)).isNull());
    QVERIFY(decoder.decode(QByteArray(), headerFor(64, 64)).isNull());
    // None of them touched the instance.
    QCOMPARE(fake_->creates, creates);
    QCOMPARE(fake_->destroys, destroys);

    // Loading and decoding report errors separately, and either one must give a null picture.
    fake_->loadError = 2;
    QVERIFY(decoder.decode(payload, headerFor(64, 64)).isNull());
    fake_->loadError = 0;
    fake_->decodeError = 3;
    QVERIFY(decoder.decode(payload, headerFor(64, 64)).isNull());
    fake_->decodeError = 0;
    fake_->failCreate = true;
    // The new colour space destroys the old instance, and then the creation fails, which leaves
    // the decoder with none.
    QVERIFY(decoder.decode(payload, headerFor(64, 64, 0, 709)).isNull());
    fake_->failCreate = false;
    // The same header succeeds now: a missing instance is reason enough to create one.
    QVERIFY(!decoder.decode(payload, headerFor(64, 64, 0, 709)).isNull());
    QCOMPARE(fake_->lastColorSpace, 709);
}

void VmxCodecTest::decodeKeepsInstance()
{
    VmxEncoder encoder(&table_);
    QByteArray payload;
    int previewLength = 0;
    const QImage source = testPicture(128, 64, QImage::Format_RGB32);
    QVERIFY(
        encoder.encodeBgra(source.constBits(), 512, 128, 64, false, Quality::Default, 60, &payload, &previewLength));
    // Counts the encoder's instance, so that the sums below show the decoder's alone.
    const int afterEncode = fake_->creates;

    VmxDecoder decoder(&table_);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(!decoder.decode(payload, headerFor(128, 64)).isNull());
        // The header carries the full size for a preview too, so switching between full and
        // preview frames needs no new instance.
        QVERIFY(!decoder.decode(payload.left(previewLength), headerFor(128, 64, omt::kVideoPreview)).isNull());
    }
    QCOMPARE(fake_->creates, afterEncode + 1);
    // The decoder creates its instance with the default profile; the header gives it just the size
    // and the colour space.
    QCOMPARE(fake_->lastProfile, 166);
    QCOMPARE(fake_->lastColorSpace, 0);
    // Another colour space makes it anew.
    QVERIFY(!decoder.decode(payload, headerFor(128, 64, 0, 601)).isNull());
    QCOMPARE(fake_->creates, afterEncode + 2);
    QCOMPARE(fake_->lastColorSpace, 601);
}

void VmxCodecTest::alpha()
{
    VmxEncoder encoder(&table_);
    QByteArray payload;
    QImage source(32, 16, QImage::Format_ARGB32);
    source.fill(QColor(50, 100, 200, 128)); // bytes B 200, G 100, R 50, A 128
    QVERIFY(encoder.encodeBgra(source.constBits(), 128, 32, 16, true, Quality::Default, 60, &payload, nullptr));

    VmxDecoder decoder(&table_);
    // Premultiplied on the wire: relabelled, the bytes as decoded.
    QImage picture = decoder.decode(payload, headerFor(32, 16, omt::kVideoAlpha | omt::kVideoPremultiplied));
    QCOMPARE(picture.format(), QImage::Format_ARGB32_Premultiplied);
    // The colours stay 200, 100 and 50 beside an alpha of 128: nothing may be multiplied a second
    // time.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(picture.constScanLine(3)), 4), QByteArray("\xC8\x64\x32\x80"));

    // Straight alpha: premultiplied by conversion.
    picture = decoder.decode(payload, headerFor(32, 16, omt::kVideoAlpha));
    QCOMPARE(picture.format(), QImage::Format_ARGB32_Premultiplied);
    const uchar* p = picture.constScanLine(3);
    // 200 * 128 / 255 is about 100.4, and likewise 50.2 and 25.1 for the other two; the tolerance
    // of 1 allows for either rounding.
    QVERIFY(qAbs(int(p[0]) - 100) <= 1);
    QVERIFY(qAbs(int(p[1]) - 50) <= 1);
    QVERIFY(qAbs(int(p[2]) - 25) <= 1);
    QCOMPARE(int(p[3]), 128);

    // Without the alpha flag the fourth byte is not kept.
    picture = decoder.decode(payload, headerFor(32, 16));
    QCOMPARE(picture.format(), QImage::Format_RGB32);
    QCOMPARE(qAlpha(picture.pixel(0, 0)), 255);
}

void VmxCodecTest::preview()
{
    const QImage source = testPicture(640, 360);
    VmxEncoder encoder(&table_);
    QByteArray payload;
    int previewLength = 0;
    QVERIFY(encoder.encodeBgra(source.constBits(), int(source.bytesPerLine()), 640, 360, true, Quality::Default, 60,
                               &payload, &previewLength));
    // 640 / 8 by 360 / 8 is 80 x 45, so the length is 16 + 14400 = 14416.
    QCOMPARE(previewLength, 16 + 80 * 45 * 4);

    VmxDecoder decoder(&table_);
    // The preview lies at the front of the payload, so a preview frame can be made by cutting it
    // there.
    const QByteArray cut = payload.left(previewLength);
    QImage picture = decoder.decode(cut, headerFor(640, 360, omt::kVideoPreview | omt::kVideoAlpha));
    QCOMPARE(picture.size(), QSize(80, 45));
    QCOMPARE(picture.format(), QImage::Format_ARGB32_Premultiplied);
    picture = decoder.decode(cut, headerFor(640, 360, omt::kVideoPreview));
    QCOMPARE(picture.size(), QSize(80, 45));
    QCOMPARE(picture.pixel(7, 9), source.pixel(56, 72) | 0xFF000000);
    // The preview part alone cannot give the full picture.
    QVERIFY(decoder.decode(cut, headerFor(640, 360)).isNull());

    // A geometry that is no multiple of 16: the picture is the codec's size.
    const QImage odd = testPicture(648, 364);
    QVERIFY(encoder.encodeBgra(odd.constBits(), int(odd.bytesPerLine()), 648, 364, false, Quality::Default, 60,
                               &payload, &previewLength));
    // The whole payload with the preview flag works like a cut one. The decoder makes room for 82
    // x 46 here and crops to 80 x 45.
    picture = decoder.decode(payload, headerFor(648, 364, omt::kVideoPreview));
    QCOMPARE(picture.size(), QSize(80, 45));
    // The last pixel shows that the crop kept the top left part and that the rows did not shift.
    QCOMPARE(picture.pixel(79, 44), odd.pixel(79 * 8, 44 * 8) | 0xFF000000);
}

void VmxCodecTest::psnrValues()
{
    const QImage a = testPicture(64, 48, QImage::Format_RGB32);
    QCOMPARE(omt::psnr(a, a), 99.0);
    // One row fewer: pictures of different size are not compared, and the answer is 0.
    QCOMPARE(omt::psnr(a, a.copy(0, 0, 64, 47)), 0.0);
    // Two null pictures have equal sizes, so this needs the separate null check.
    QCOMPARE(omt::psnr(QImage(), QImage()), 0.0);
    QCOMPARE(omt::psnr(a, QImage()), 0.0);

    // Every blue, green and red byte one apart: a mean squared error of 1.
    QImage b = a.copy();
    for (int y = 0; y < b.height(); ++y) {
        uchar* row = b.scanLine(y);
        for (int x = 0; x < b.width() * 4; ++x)
            if (x % 4 != 3)
                row[x] = row[x] == 255 ? 254 : row[x] + 1;
    }
    // With an error of 1 the result is about 48.131 dB; scaling by 1000 compares three decimals.
    QCOMPARE(qRound(omt::psnr(a, b) * 1000), qRound(10 * std::log10(65025.0) * 1000));
}

void VmxCodecTest::withoutLibrary()
{
    QString reason;
    if (omt::vmxAvailable(&reason))
        QSKIP("this machine has libvmx");
    QVERIFY(omt::vmxLibrary() == nullptr);
    QCOMPARE(reason, QStringLiteral("libvmx not found"));
    // The default constructor takes the null table, and every call has to stop there before using
    // a function pointer.
    VmxEncoder encoder;
    QVERIFY(!encoder.prepare(1920, 1080, Quality::Default, 60));
    const QImage source = testPicture(64, 64);
    QByteArray out;
    QVERIFY(!encoder.encodeBgra(source.constBits(), 256, 64, 64, true, Quality::Default, 60, &out, nullptr));
    QVERIFY(out.isEmpty());
    VmxDecoder decoder;
    // Size and payload are acceptable here, so the missing library is what makes the picture null.
    QVERIFY(decoder.decode(QByteArray(100, 'x'), headerFor(64, 64)).isNull());
}

// Creates a QCoreApplication without a GUI, which is enough for QImage and lets the lookup search
// beside the program.
QTEST_GUILESS_MAIN(VmxCodecTest)
#include "tst_vmxcodec.moc"
