// The replay recordings' files: names and folders, the JPEG qualities, the
// video writer (pictures, repeats, the index header and records, open
// failures) and the sound writer (channel limits, where index records fall,
// the WAV header while writing and after close), byte for byte.
#include "replay/recordings/replaystorage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <time.h>
#include <vector>

using namespace tolv::replay;

namespace {

// Runs the segment writers on real files in a temporary folder and decodes the files again by
// fixed offsets, so a moved field, a changed width or another rounding fails here. Files are read
// while the writer is still open, which works only because the writers flush as they go. A file
// that cannot be opened reads as empty bytes, the same as an empty file. The video writer takes
// pictures only between a successful open and close. The time zone is shared by the whole process,
// so the names test sets it for itself and puts it back.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes no bounds check: the caller has to know that sizeof(T) bytes are there from offset on. The
// address may be unaligned, since the path in an index header can have any length and shifts the
// records behind it.
template <typename T>
T at(const QByteArray& bytes, qsizetype offset)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

// tzset makes the C library take up the changed TZ at once.
void setTimeZone(const char* zone)
{
    qputenv("TZ", zone);
    tzset();
}

// A video record as written: time in us, offset, size, repeat.
struct VideoRecord {
    qint64 us;
    qint64 offset;
    qint32 size;
    qint32 repeat;
    bool operator==(const VideoRecord&) const = default;
};

// The records start after the fixed header and a path whose byte count stands at offset 20, so
// their start differs with the folder. The loop condition leaves out a partly written last record
// instead of reading past the end. An index shorter than the fixed header must not be passed in,
// as offset 20 is read unchecked.
QList<VideoRecord> videoRecords(const QByteArray& index)
{
    const qint32 pathBytes = at<qint32>(index, 20);
    QList<VideoRecord> out;
    for (qsizetype p = kIndexHeaderBytes + pathBytes; p + kVideoRecordBytes <= index.size(); p += kVideoRecordBytes)
        out << VideoRecord{at<qint64>(index, p), at<qint64>(index, p + 8), at<qint32>(index, p + 16),
                           at<qint32>(index, p + 20)};
    return out;
}

QList<QPair<qint64, qint64>> soundRecords(const QByteArray& index)
{
    const qint32 pathBytes = at<qint32>(index, 20);
    QList<QPair<qint64, qint64>> out;
    for (qsizetype p = kIndexHeaderBytes + pathBytes; p + kSoundRecordBytes <= index.size(); p += kSoundRecordBytes)
        out << qMakePair(at<qint64>(index, p), at<qint64>(index, p + 8));
    return out;
}

} // namespace

class ReplayStorageTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after the last test even if one failed halfway, so UTC is restored in that case too.
    void cleanupTestCase() { setTimeZone("UTC"); }
    void namesAndFolders();
    void jpegQualities_data();
    void jpegQualities();
    void picturesAndRepeats();
    void frameRateField_data();
    void frameRateField();
    void videoOpenFails();
    void soundChannels_data();
    void soundChannels();
    void soundIndexRecords();
    void wavHeaderWhileWritingAndAfterClose();
};

void ReplayStorageTest::namesAndFolders()
{
    setTimeZone("UTC");
    // 2 March 2025 14:05:09 UTC.
    QCOMPARE(segmentBaseName(1740924309000, 3), QStringLiteral("stream-20250302-140509-3"));
    // 999 ms later but in the same second: milliseconds are cut off, not rounded up to 140510.
    QCOMPARE(segmentBaseName(1740924309999, 9), QStringLiteral("stream-20250302-140509-9"));
    setTimeZone("Asia/Seoul");
    // Names use local time: Seoul is nine hours ahead of UTC, so 14 becomes 23 for the same
    // instant.
    QCOMPARE(segmentBaseName(1740924309000, 3), QStringLiteral("stream-20250302-230509-3"));
    setTimeZone("UTC");

    QCOMPARE(dataFolder(QStringLiteral("/s")), QStringLiteral("/s/data"));
    QCOMPARE(storageFolder(QStringLiteral("/s"), QStringLiteral("/fast")), QStringLiteral("/fast/zevoreplay"));
    // Blanks alone count as no folder, and the first folder is used. A real path keeps its leading
    // blank, as the last of these checks shows.
    QCOMPARE(storageFolder(QStringLiteral("/s"), QStringLiteral("  \t")), QStringLiteral("/s"));
    QCOMPARE(storageFolder(QStringLiteral("/s"), QString()), QStringLiteral("/s"));
    QCOMPARE(storageFolder(QStringLiteral("/s"), QStringLiteral(" /fast")), QStringLiteral(" /fast/zevoreplay"));

    QCOMPARE(segmentNumber(QStringLiteral("stream-20250302-140509-3.mjpg.vidx")), 3);
    // The number may have more than one digit; text that is not a number gives 0.
    QCOMPARE(segmentNumber(QStringLiteral("stream-20250302-140509-12.wav.aidx")), 12);
    QCOMPARE(segmentNumber(QStringLiteral("stream-20250302-140509-x.mjpg.vidx")), 0);
}

void ReplayStorageTest::jpegQualities_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("quality");
    QTest::newRow("LQ") << "LQ" << 70;
    QTest::newRow("SQ") << "SQ" << 82;
    QTest::newRow("HQ") << "HQ" << 92;
    QTest::newRow("case counts") << "sq" << 92;
    QTest::newRow("anything else") << "Best" << 92;
}

void ReplayStorageTest::jpegQualities()
{
    QFETCH(QString, name);
    QFETCH(int, quality);
    QCOMPARE(jpegQuality(name), quality);
}

void ReplayStorageTest::picturesAndRepeats()
{
    QTemporaryDir dir;
    // Neither cam nor data exists yet, so open has to create both folders.
    const QString data = dir.path() + QStringLiteral("/cam/stream-1.mjpg");
    const QString index = dir.path() + QStringLiteral("/data/stream-1.mjpg.vidx");
    VideoSegmentWriter writer;
    QVERIFY(writer.open(data, index, QSize(1920, 1080), 59.94, nullptr));
    const QByteArray header = readAll(index);

    // A repeat before any picture writes nothing.
    QVERIFY(!writer.append(1000, QByteArray()));
    QCOMPARE(readAll(index), header);
    QCOMPARE(QFileInfo(data).size(), qint64(0));
    QCOMPARE(writer.recordCount(), qint64(0));

    const QByteArray first(1000, 'a');
    const QByteArray second(5000, 'b');
    QVERIFY(writer.append(1000, first));
    QVERIFY(writer.append(1017, second));
    // An empty picture means a repeat of the last one. It adds an index record but no data: offset
    // 1000 and size 5000 are those of the second picture, with repeat set to 1.
    QVERIFY(writer.append(1034, QByteArray()));
    QVERIFY(writer.append(1050, QByteArray()));
    // Flushed after every record: a reader sees everything already.
    QCOMPARE(readAll(data), first + second);
    QCOMPARE(videoRecords(readAll(index)),
             (QList<VideoRecord>{{1000000, 0, 1000, 0}, {1017000, 1000, 5000, 0}, {1034000, 1000, 5000, 1},
                                 {1050000, 1000, 5000, 1}}));
    QCOMPARE(writer.recordCount(), qint64(4));
    QCOMPARE(writer.firstMs(), qint64(1000));
    // 1000 + 5000: the two repeats count as records but not as bytes.
    QCOMPARE(writer.totalBytes(), qint64(6000));
    QCOMPARE(writer.lastOffset(), qint64(1000));

    // A new segment starts empty: its first repeat fails again.
    writer.close();
    QVERIFY(!writer.append(2000, first));
    // The same paths again: open has to empty the 6000 bytes there and forget the last picture, or
    // a repeat would point at data that is gone.
    QVERIFY(writer.open(data, index, QSize(1920, 1080), 59.94, nullptr));
    QVERIFY(!writer.append(2000, QByteArray()));
    QCOMPARE(QFileInfo(data).size(), qint64(0));
}

void ReplayStorageTest::frameRateField_data()
{
    QTest::addColumn<double>("fps");
    QTest::addColumn<int>("field");
    QTest::newRow("59.94") << 59.94 << 59940;
    QTest::newRow("29.97") << 29.97 << 29970;
    QTest::newRow("25") << 25.0 << 25000;
    // 59.94006 * 1000 is 59940.06 and is stored as 59940, the same field as for 59.94.
    QTest::newRow("60000/1001 rounds") << 60000.0 / 1001.0 << 59940;
}

void ReplayStorageTest::frameRateField()
{
    QFETCH(double, fps);
    QFETCH(int, field);
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/stream-2.mjpg");
    const QString index = dir.path() + QStringLiteral("/data/stream-2.mjpg.vidx");
    VideoSegmentWriter writer;
    QVERIFY(writer.open(data, index, QSize(1280, 720), fps, nullptr));
    const QByteArray bytes = readAll(index);
    const QByteArray path = QDir(dir.path()).absoluteFilePath(QStringLiteral("stream-2.mjpg")).toUtf8();
    QCOMPARE(bytes.left(4), QByteArray("ZRVI"));
    QCOMPARE(at<qint32>(bytes, 4), 1);
    QCOMPARE(at<qint32>(bytes, 8), 1280);
    QCOMPARE(at<qint32>(bytes, 12), 720);
    QCOMPARE(at<qint32>(bytes, 16), field);
    QCOMPARE(at<qint32>(bytes, 20), qint32(path.size()));
    // Comparing all that follows byte 24 shows that the path has no terminator or padding and that
    // open writes no record.
    QCOMPARE(bytes.mid(24), path);
}

void ReplayStorageTest::videoOpenFails()
{
    QTemporaryDir dir;
    // A file where a folder should be.
    QFile blocker(dir.path() + QStringLiteral("/data"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString data = dir.path() + QStringLiteral("/stream-1.mjpg");
    const QString index = dir.path() + QStringLiteral("/data/stream-1.mjpg.vidx");
    VideoSegmentWriter writer;
    QString error;
    // The data file's folder is there; only the index folder cannot be made, so the message names
    // the index.
    QVERIFY(!writer.open(data, index, QSize(8, 8), 25.0, &error));
    QCOMPARE(error, QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(index)));
    QVERIFY(!writer.isOpen());
    QVERIFY(!writer.append(0, QByteArray("x")));

    const QString badData = dir.path() + QStringLiteral("/data/sub/stream-1.mjpg");
    // The other way round: the index could be written, but the data file's folder would lie below
    // the blocking file.
    QVERIFY(!writer.open(badData, dir.path() + QStringLiteral("/i.vidx"), QSize(8, 8), 25.0, &error));
    QCOMPARE(error, QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(badData)));

    AudioSegmentWriter sound;
    const QString wav = dir.path() + QStringLiteral("/stream-9.wav");
    // The index is the blocked one again, yet the sound writer's message names the WAV file.
    QVERIFY(!sound.open(wav, index, 2, &error));
    QCOMPARE(error, QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(wav)));
    QVERIFY(!sound.isOpen());
}

void ReplayStorageTest::soundChannels_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("stored");
    // Counts outside 1-16 are moved to the nearest limit, not refused, so open succeeds in every
    // row.
    QTest::newRow("0 gives 1") << 0 << 1;
    QTest::newRow("negative gives 1") << -3 << 1;
    QTest::newRow("2") << 2 << 2;
    QTest::newRow("16") << 16 << 16;
    QTest::newRow("20 gives 16") << 20 << 16;
}

void ReplayStorageTest::soundChannels()
{
    QFETCH(int, asked);
    QFETCH(int, stored);
    QTemporaryDir dir;
    const QString wav = dir.path() + QStringLiteral("/stream-9.wav");
    const QString index = dir.path() + QStringLiteral("/data/stream-9.wav.aidx");
    AudioSegmentWriter writer;
    QVERIFY(writer.open(wav, index, asked, nullptr));
    QCOMPARE(writer.channels(), stored);
    const QByteArray head = readAll(index);
    QCOMPARE(head.left(4), QByteArray("ZRAI"));
    QCOMPARE(at<qint32>(head, 4), 1);
    QCOMPARE(at<qint32>(head, 8), stored);
    QCOMPARE(at<qint32>(head, 12), 48000);
    QCOMPARE(at<qint32>(head, 16), 0);
    QCOMPARE(QString::fromUtf8(head.mid(24)), QFileInfo(wav).absoluteFilePath());
    const QByteArray wavHead = readAll(wav);
    QCOMPARE(wavHead.size(), 44);
    // The sizes follow the stored count, not the asked one. For 20 asked, 16 are stored: 16 *
    // 192000 = 3072000 bytes a second and 64 bytes a frame. 192000 is 48000 samples of 4 bytes.
    QCOMPARE(at<quint16>(wavHead, 22), quint16(stored));
    QCOMPARE(at<quint32>(wavHead, 28), quint32(stored * 192000));
    QCOMPARE(at<quint16>(wavHead, 32), quint16(stored * 4));
}

void ReplayStorageTest::soundIndexRecords()
{
    QTemporaryDir dir;
    const QString wav = dir.path() + QStringLiteral("/stream-9.wav");
    const QString index = dir.path() + QStringLiteral("/data/stream-9.wav.aidx");
    AudioSegmentWriter writer;
    QVERIFY(writer.open(wav, index, 2, nullptr));
    std::vector<float> block(480 * 2, 0.5f);
    // A block of 480 frames is 10 ms at 48000 Hz, and 25 blocks are 12000 frames. Records fall at
    // the starts of blocks 0, 10 and 20; the next would need frame 14400.
    for (int i = 0; i < 25; ++i)
        QVERIFY(writer.append(block.data(), 480, 1000.0005 + i * 10.0));
    writer.append(block.data(), 0, 5000.0); // nothing
    // Every tenth block, the time rounded half away from zero to whole us.
    QCOMPARE(soundRecords(readAll(index)),
             (QList<QPair<qint64, qint64>>{{1000001, 0}, {1100001, 4800}, {1200001, 9600}}));
    QCOMPARE(writer.totalFrames(), qint64(25 * 480));
    QCOMPARE(writer.lastIndexedFrame(), qint64(9600));

    // A block that does not fill 4800 frames since the last record adds none.
    AudioSegmentWriter odd;
    QVERIFY(odd.open(wav, index, 1, nullptr));
    std::vector<float> big(4799, 0.0f);
    odd.append(big.data(), 4799, 0.0);
    // This block starts at frame 4799, one short of 4800 since the record at 0, so it gets none.
    // The next starts at 4800 and does.
    odd.append(big.data(), 1, 99.98);
    odd.append(big.data(), 10, 100.0);
    QCOMPARE(soundRecords(readAll(index)), (QList<QPair<qint64, qint64>>{{0, 0}, {100000, 4800}}));
}

void ReplayStorageTest::wavHeaderWhileWritingAndAfterClose()
{
    QTemporaryDir dir;
    const QString wav = dir.path() + QStringLiteral("/stream-4.wav");
    const QString index = dir.path() + QStringLiteral("/data/stream-4.wav.aidx");
    const int channels = 4;
    AudioSegmentWriter writer;
    QVERIFY(writer.open(wav, index, channels, nullptr));
    std::vector<float> samples(size_t(95999) * channels);
    // 977 is prime, so the pattern does not line up with the 4 channels, and a shifted sample
    // shows in the checks at the end.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(i % 977) / 977.0f;
    writer.append(samples.data(), 95999, 0.0);
    // Not yet two seconds: the header still shows what open wrote.
    QCOMPARE(at<quint32>(readAll(wav), 40), quint32(0));

    // Brings the total to 96000 frames, two seconds. The data size becomes 96000 * 4 * 4 =
    // 1536000; the RIFF size is 36 more, the 44 header bytes without the first 8.
    writer.append(samples.data(), 1, 1999.98);
    QByteArray bytes = readAll(wav);
    QCOMPARE(at<quint32>(bytes, 40), quint32(96000 * channels * 4));
    QCOMPARE(at<quint32>(bytes, 4), quint32(96000 * channels * 4 + 36));
    QCOMPARE(bytes.size(), 44 + 96000 * channels * 4); // flushed with the header

    // Close has to bring both sizes up to date for these frames too: 96100 frames are 1537600
    // bytes.
    writer.append(samples.data(), 100, 2000.0);
    writer.close();
    bytes = readAll(wav);
    const quint32 dataBytes = quint32(96100 * channels * 4);
    QCOMPARE(bytes.size(), qsizetype(44 + dataBytes));
    QCOMPARE(bytes.left(4), QByteArray("RIFF"));
    QCOMPARE(at<quint32>(bytes, 4), dataBytes + 36);
    QCOMPARE(bytes.mid(8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(at<quint32>(bytes, 16), quint32(16));
    // Format 3 is IEEE float, which goes with the 32 bits per sample at offset 34.
    QCOMPARE(at<quint16>(bytes, 20), quint16(3));
    QCOMPARE(at<quint16>(bytes, 22), quint16(channels));
    QCOMPARE(at<quint32>(bytes, 24), quint32(48000));
    QCOMPARE(at<quint32>(bytes, 28), quint32(channels * 192000));
    QCOMPARE(at<quint16>(bytes, 32), quint16(channels * 4));
    QCOMPARE(at<quint16>(bytes, 34), quint16(32));
    QCOMPARE(bytes.mid(36, 4), QByteArray("data"));
    QCOMPARE(at<quint32>(bytes, 40), dataBytes);
    // The samples follow frame after frame.
    QCOMPARE(at<float>(bytes, 44 + 5 * 4), samples[5]);
    // Frame 95999 came from the second append, which began at samples[0] again, so its channel 2
    // is samples[2]. This shows that the blocks join without a gap.
    QCOMPARE(at<float>(bytes, 44 + (95999 * channels + 2) * 4), samples[2]);

    // The header's data size stops where the RIFF size would overflow.
    QCOMPARE(at<quint32>(wavHeader(16, qint64(1) << 30), 40), quint32(4294967259u));
    // 2^30 frames of 16 channels would be 2^36 bytes. The data size is held at 4294967295 - 36 =
    // 4294967259, so adding 36 gives the largest 32-bit value instead of wrapping round.
    QCOMPARE(at<quint32>(wavHeader(16, qint64(1) << 30), 4), quint32(4294967295u));
}

QTEST_GUILESS_MAIN(ReplayStorageTest)
#include "tst_replaystorage.moc"
