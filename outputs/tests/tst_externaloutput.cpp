// The shared-memory virtual output: the block's header as other programs
// read it, the reader's sequence lock, the newest picture winning, the audio
// ring wrapping around, pictures of another size scaled, and close marking
// the block inactive and removing its name. The tests use external outputs
// 2 to 4 (the output manager's tests use output 1), under names of the
// run's own.
#include "outputs/externaloutput.h"
#include "platform/sharedblock.h"

#include <QTest>
#include <QtCore/QFileInfo>
#include <QtCore/QtEndian>

#include <cstring>
#include <vector>

using namespace tolv;
using media::SharedMemoryExternal;

namespace {

quint32 u32(const platform::SharedBlock& block, int at)
{
    return qFromLittleEndian<quint32>(static_cast<const uchar*>(block.data()) + at);
}
quint64 u64(const platform::SharedBlock& block, int at)
{
    return qFromLittleEndian<quint64>(static_cast<const uchar*>(block.data()) + at);
}

QImage filled(QSize size, QColor colour, QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    QImage image(size, format);
    image.fill(colour);
    return image;
}

QString testBase()
{
    return QStringLiteral("ZEVO_External_test%1_").arg(QCoreApplication::applicationPid());
}

bool shmExists(int n)
{
    return QFileInfo::exists(QStringLiteral("/dev/shm/") + SharedMemoryExternal::keyFor(n));
}

} // namespace

class ExternalOutputTest : public QObject {
    Q_OBJECT

private slots:
    // The blocks get names of this run's own, as other runs may be under way.
    void initTestCase() { SharedMemoryExternal::setKeyBase(testBase()); }
    void cleanupTestCase() { SharedMemoryExternal::setKeyBase(QString()); }

    void identity()
    {
        const auto backends = media::externalBackends();
        QCOMPARE(backends.size(), 1);
        QCOMPARE(backends.front()->kind(), QStringLiteral("virtual"));
        SharedMemoryExternal::setKeyBase(QString());
        QCOMPARE(backends.front()->devices(),
                 QList<QString>({"ZEVO_External1", "ZEVO_External2", "ZEVO_External3", "ZEVO_External4"}));
        SharedMemoryExternal::setKeyBase(testBase());
        QCOMPARE(backends.front()->devices(),
                 QList<QString>({testBase() + "1", testBase() + "2", testBase() + "3", testBase() + "4"}));
    }

    void rateFraction_data()
    {
        QTest::addColumn<double>("fps");
        QTest::addColumn<quint32>("num");
        QTest::addColumn<quint32>("den");
        QTest::newRow("59.94") << 59.94 << 60000u << 1001u;
        QTest::newRow("60000/1001") << 60000.0 / 1001 << 60000u << 1001u;
        QTest::newRow("29.97") << 29.97 << 30000u << 1001u;
        QTest::newRow("23.976") << 23.976 << 24000u << 1001u;
        QTest::newRow("50") << 50.0 << 50000u << 1000u;
        QTest::newRow("30") << 30.0 << 30000u << 1000u;
        QTest::newRow("12.5") << 12.5 << 12500u << 1000u;
    }
    void rateFraction()
    {
        QFETCH(double, fps);
        quint32 num = 0;
        quint32 den = 0;
        SharedMemoryExternal::rateFraction(fps, &num, &den);
        QTEST(num, "num");
        QTEST(den, "den");
    }

    void channels_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("channels");
        QTest::newRow("master") << "Master" << 2;
        QTest::newRow("none") << "None" << 0;
    }
    void channels()
    {
        QFETCH(QString, route);
        QFETCH(int, channels);
        QCOMPARE(SharedMemoryExternal::channelsFor(route), channels);
    }

    // Every header field at its offset, a block of the promised length,
    // owner-only, and no picture before the first one is written.
    void header()
    {
        SharedMemoryExternal backend;
        ExternalConfig config;
        QString error;
        QVERIFY2(backend.open(2, config, QSize(1280, 720), 60000.0 / 1001, &error), qPrintable(error));
        const auto block = platform::openSharedBlock(SharedMemoryExternal::keyFor(2));
        QVERIFY(block);
        QVERIFY(block->size() >= 4096 + 1280 * 720 * 4 + 2 * 192000);
        QCOMPARE(QByteArray(static_cast<const char*>(block->data()), 8), QByteArray("TOLVEXT\0", 8));
        const std::vector<std::pair<int, quint32>> fields
            = {{8, 1},      {12, 4096}, {16, 1280},  {20, 720}, {24, 5120},  {28, 1},
               {32, 60000}, {36, 1001}, {40, 48000}, {44, 2},   {48, 48000}, {52, 1}};
        for (const auto& [at, value] : fields)
            QCOMPARE(u32(*block, at), value);
        for (int at = 56; at < 4096; at += 8)
            QCOMPARE(u64(*block, at), quint64(0));
        QCOMPARE(
            QFileInfo(QStringLiteral("/dev/shm/") + SharedMemoryExternal::keyFor(2)).permissions()
                & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
            QFileDevice::Permissions());
    }

    // A picture of another size and format is converted and scaled to the
    // block's size; the counters and the time follow every picture.
    void scaledPicture()
    {
        SharedMemoryExternal backend;
        QString error;
        QVERIFY(backend.open(3, ExternalConfig(), QSize(320, 180), 50, &error));
        backend.pushVideo(filled(QSize(64, 36), Qt::red, QImage::Format_RGB32), 123456789);
        quint64 frames = 0;
        QImage picture;
        QTRY_VERIFY((picture = SharedMemoryExternal::readFrame(3, &frames), frames == 1));
        QCOMPARE(picture.size(), QSize(320, 180));
        QCOMPARE(picture.format(), QImage::Format_RGBA8888_Premultiplied);
        const uchar* px = picture.constScanLine(179) + 319 * 4;
        QCOMPARE(QList<int>({px[0], px[1], px[2], px[3]}), QList<int>({255, 0, 0, 255}));
        const auto block = platform::openSharedBlock(SharedMemoryExternal::keyFor(3));
        QCOMPARE(qint64(u64(*block, 80)), qint64(123456789));
        QCOMPARE(u64(*block, 64) % 2, quint64(0));

        // A premultiplied ARGB picture of the block's own size: R, G, B, A bytes.
        const QImage argb = filled(QSize(320, 180), QColor(0, 64, 128, 128));
        const quint32 word = reinterpret_cast<const quint32*>(argb.constScanLine(90))[160]; // 0xAARRGGBB
        backend.pushVideo(argb, 123456790);
        QTRY_VERIFY((picture = SharedMemoryExternal::readFrame(3, &frames), frames == 2));
        px = picture.constScanLine(90) + 160 * 4;
        QCOMPARE(QList<int>({px[0], px[1], px[2], px[3]}),
                 QList<int>({int(word >> 16) & 255, int(word >> 8) & 255, int(word) & 255, int(word >> 24)}));
        QCOMPARE(px[3], 128);
    }

    // Pictures pushed faster than they are written: the last one is always
    // written, and none is written twice.
    void newestPictureWins()
    {
        SharedMemoryExternal backend;
        QString error;
        QVERIFY(backend.open(4, ExternalConfig(), QSize(640, 360), 50, &error));
        constexpr int kPushes = 200;
        for (int k = 1; k <= kPushes; ++k)
            backend.pushVideo(filled(QSize(640, 360), QColor(k, 0, 0), QImage::Format_RGBA8888), k);
        quint64 frames = 0;
        QImage picture;
        QTRY_VERIFY((picture = SharedMemoryExternal::readFrame(4, &frames),
                     !picture.isNull() && picture.constBits()[0] == kPushes));
        QVERIFY(frames >= 1);
        QVERIFY(frames <= kPushes);
        const auto block = platform::openSharedBlock(SharedMemoryExternal::keyFor(4));
        QCOMPARE(qint64(u64(*block, 80)), qint64(kPushes));
    }

    // What became of the programme's frames: pushed faster than the writer
    // writes them (busy with scaling each), a newer one replaces the one
    // waiting, and every frame handed in is written or counted; a slot of
    // the frame clock no frame came for (the times jump) counts as not
    // written too. The block's own counter agrees with the written ones.
    void countsFramesNotWritten()
    {
        SharedMemoryExternal backend;
        QString error;
        constexpr double kFps = 50;
        constexpr qint64 kSlotNs = 20000000;
        QVERIFY(backend.open(4, ExternalConfig(), QSize(640, 360), kFps, &error));
        const QImage big = filled(QSize(1920, 1080), Qt::blue);
        constexpr int kPushes = 60;
        for (int k = 0; k < kPushes; ++k)
            backend.pushVideo(big, k * kSlotNs);
        quint64 frames = 0;
        QTRY_VERIFY((SharedMemoryExternal::readFrame(4, &frames), frames == backend.counts().written
                     && backend.counts().written + backend.counts().replaced == quint64(kPushes)));
        const auto busy = backend.counts();
        QVERIFY2(busy.replaced > 0, "a writer that scales each frame falls behind frames pushed at once");
        QCOMPARE(busy.missed, quint64(0));
        QCOMPARE(busy.notWritten(), quint64(kPushes) - busy.written);

        // Three slots pass without a frame, then one comes on time again.
        backend.pushVideo(big, (kPushes + 3) * kSlotNs);
        QTRY_COMPARE(backend.counts().written + backend.counts().replaced, quint64(kPushes + 1));
        QCOMPARE(backend.counts().missed, quint64(3));
        QCOMPARE(backend.counts().notWritten(), quint64(kPushes + 4) - backend.counts().written);
        // A frame still waiting when the output closes was not written either.
        backend.pushVideo(big, (kPushes + 4) * kSlotNs);
        backend.pushVideo(big, (kPushes + 5) * kSlotNs);
        backend.close();
        const auto closed = backend.counts();
        QCOMPARE(closed.written + closed.notWritten(), quint64(kPushes + 6));
    }

    // The reader refuses what is no whole picture: a sequence that stays odd
    // (a writer stuck mid-picture), another magic, another pixel format, no
    // block at all; an even sequence gives the picture.
    void readerRules()
    {
        QVERIFY(SharedMemoryExternal::readFrame(2).isNull()); // no block
        QString error;
        auto block = platform::createSharedBlock(SharedMemoryExternal::keyFor(2), 4096 + 2 * 2 * 4, &error);
        QVERIFY2(block, qPrintable(error));
        auto* base = static_cast<uchar*>(block->writableData());
        std::memcpy(base, "TOLVEXT\0", 8);
        const std::vector<std::pair<int, quint32>> fields = {{8, 1}, {12, 4096}, {16, 2}, {20, 2}, {24, 8}, {28, 1}};
        for (const auto& [at, value] : fields)
            qToLittleEndian<quint32>(value, base + at);
        std::memset(base + 4096, 0x7f, 16);
        qToLittleEndian<quint64>(7, base + 72);

        qToLittleEndian<quint64>(3, base + 64); // odd: being written
        QVERIFY(SharedMemoryExternal::readFrame(2).isNull());
        qToLittleEndian<quint64>(4, base + 64);
        quint64 frames = 0;
        const QImage picture = SharedMemoryExternal::readFrame(2, &frames);
        QCOMPARE(picture.size(), QSize(2, 2));
        QCOMPARE(int(picture.constScanLine(1)[7]), 0x7f);
        QCOMPARE(frames, quint64(7));

        qToLittleEndian<quint32>(2, base + 28); // another pixel format
        QVERIFY(SharedMemoryExternal::readFrame(2).isNull());
        qToLittleEndian<quint32>(1, base + 28);
        qToLittleEndian<quint32>(3, base + 20); // a picture beyond the block
        QVERIFY(SharedMemoryExternal::readFrame(2).isNull());
        qToLittleEndian<quint32>(2, base + 20);
        base[0] = 'X';
        QVERIFY(SharedMemoryExternal::readFrame(2).isNull());
    }

    // The audio ring: frame k at index k mod 48000, the position counting
    // every frame, a block across the ring's end split in two.
    void audioRingWraps()
    {
        SharedMemoryExternal backend;
        QString error;
        QVERIFY(backend.open(2, ExternalConfig(), QSize(16, 16), 50, &error));
        const auto block = platform::openSharedBlock(SharedMemoryExternal::keyFor(2));
        const auto* ring = reinterpret_cast<const float*>(static_cast<const uchar*>(block->data()) + 4096 + 16 * 64);
        std::vector<float> samples;
        qint64 next = 0;
        const auto push = [&](int frames) {
            samples.resize(size_t(frames) * 2);
            for (int i = 0; i < frames; ++i) {
                samples[size_t(i) * 2] = float(next + i);
                samples[size_t(i) * 2 + 1] = -float(next + i);
            }
            backend.pushAudio(samples.data(), frames);
            next += frames;
        };
        push(0);
        QCOMPARE(u64(*block, 88), quint64(0));
        push(47000);
        push(2000); // 47000..48999: 1000 frames before the end, 1000 after
        QCOMPARE(u64(*block, 88), quint64(49000));
        QCOMPARE(ring[47999 * 2], 47999.0f);
        QCOMPARE(ring[0], 48000.0f);
        QCOMPARE(ring[999 * 2 + 1], -48999.0f);
        QCOMPARE(ring[1000 * 2], 1000.0f); // older frames stay until overwritten
    }

    // A route without sound: no ring, and pushed audio changes nothing.
    void noAudio()
    {
        SharedMemoryExternal backend;
        ExternalConfig config;
        config.audioChannels = QStringLiteral("None");
        QString error;
        QVERIFY(backend.open(3, config, QSize(16, 16), 50, &error));
        const auto block = platform::openSharedBlock(SharedMemoryExternal::keyFor(3));
        QCOMPARE(u32(*block, 44), 0u);
        const float samples[4] = {1, 2, 3, 4};
        backend.pushAudio(samples, 2);
        QCOMPARE(u64(*block, 88), quint64(0));
    }

    // close sets active to 0 for readers that still map the block, removes
    // the name, and a second close or a push after it does nothing.
    void closeEnds()
    {
        SharedMemoryExternal backend;
        QString error;
        QVERIFY(backend.open(4, ExternalConfig(), QSize(16, 16), 50, &error));
        QVERIFY(shmExists(4));
        const auto reader = platform::openSharedBlock(SharedMemoryExternal::keyFor(4));
        QCOMPARE(u32(*reader, 52), 1u);
        backend.close();
        QCOMPARE(u32(*reader, 52), 0u);
        QVERIFY(!shmExists(4));
        QVERIFY(SharedMemoryExternal::readFrame(4).isNull());
        backend.close();
        backend.pushVideo(filled(QSize(16, 16), Qt::red), 1);
        const float samples[2] = {1, 2};
        backend.pushAudio(samples, 1);
        QVERIFY(!shmExists(4));
    }

    // A block of the name that is too small (another instance) refuses the
    // open with the platform's text and leaves the backend closed.
    void smallerBlockRefused()
    {
        QString error;
        auto other = platform::createSharedBlock(SharedMemoryExternal::keyFor(3), 4096, &error);
        QVERIFY(other);
        SharedMemoryExternal backend;
        QVERIFY(!backend.open(3, ExternalConfig(), QSize(64, 64), 50, &error));
        QVERIFY(!error.isEmpty());
        backend.pushVideo(filled(QSize(64, 64), Qt::red), 1);
        backend.close();
        QVERIFY(shmExists(3)); // the other's name stays
    }
};

QTEST_GUILESS_MAIN(ExternalOutputTest)
#include "tst_externaloutput.moc"
