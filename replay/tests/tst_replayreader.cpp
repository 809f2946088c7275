// The replay reader on small segments in a temporary session folder:
// pictures by time (before, at, between and after records, across two
// segments with a gap), reading and decoding them, index files still being
// written (a half-written record, a 20-byte index), which numbers count,
// sound by time (past the last record, lengths, silence), the file list and
// its size, and the files it refuses to read.
#include "replay/recordings/replayreader.h"
#include "replay/recordings/replaystorage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>
#include <vector>

using namespace tolv::replay;

Q_DECLARE_METATYPE(tolv::replay::FrameRef)

namespace {

QByteArray jpegOf(QColor colour, QSize size = QSize(64, 36))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.write(image);
    return bytes;
}

void appendBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray videoRecord(qint64 us, qint64 offset, qint32 size, qint32 repeat)
{
    QByteArray out(kVideoRecordBytes, Qt::Uninitialized);
    qToLittleEndian(us, out.data());
    qToLittleEndian(offset, out.data() + 8);
    qToLittleEndian(size, out.data() + 16);
    qToLittleEndian(repeat, out.data() + 20);
    return out;
}

// A session folder with writers for its segments.
struct Session {
    QTemporaryDir dir;
    QString folder = dir.path();

    QString data(const QString& name) const { return dataFolder(folder) + u'/' + name; }

    // One camera segment with pictures at the given times (a null colour: a repeat).
    void video(int camera, const QString& stamp, const QList<QPair<qint64, QColor>>& frames)
    {
        const QString base = QStringLiteral("stream-%1-%2").arg(stamp).arg(camera);
        VideoSegmentWriter writer;
        QVERIFY(writer.open(folder + u'/' + base + QStringLiteral(".mjpg"), data(base + QStringLiteral(".mjpg.vidx")),
                            QSize(64, 36), 25.0, nullptr));
        for (const auto& [ms, colour] : frames)
            QVERIFY(writer.append(ms, colour.isValid() ? jpegOf(colour) : QByteArray()));
    }

    // One sound segment of `source` with `frames` frames from ms, every
    // sample the frame's number within the segment.
    void sound(int source, const QString& stamp, double ms, int frames, int channels = 2)
    {
        const QString base = QStringLiteral("stream-%1-%2").arg(stamp).arg(source);
        AudioSegmentWriter writer;
        QVERIFY(writer.open(folder + u'/' + base + QStringLiteral(".wav"), data(base + QStringLiteral(".wav.aidx")),
                            channels, nullptr));
        std::vector<float> block(size_t(480) * size_t(channels));
        for (int done = 0; done < frames; done += 480) {
            for (int i = 0; i < 480; ++i) {
                for (int c = 0; c < channels; ++c)
                    block[size_t(i * channels + c)] = float(done + i);
            }
            writer.append(block.data(), 480, ms + done / 48.0);
        }
    }
};

} // namespace

class ReplayReaderTest : public QObject {
    Q_OBJECT

private slots:
    void frameAt_data();
    void frameAt();
    void readAndDecode();
    void unknownCamera();
    void growingIndex();
    void numbersThatCount();
    void readAudio_data();
    void readAudio();
    void rangeAndFiles();
    void refusedFiles();
};

void ReplayReaderTest::frameAt_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<int>("segment");
    QTest::addColumn<qint64>("found");

    // Segment A: 1000, 1500, 2000; segment B: 3000, 3500, 4000.
    QTest::newRow("before the recording: the first picture") << qint64(999) << 0 << qint64(1000);
    QTest::newRow("far before") << qint64(-50000) << 0 << qint64(1000);
    QTest::newRow("at a record") << qint64(1500) << 0 << qint64(1500);
    QTest::newRow("between two records: the earlier") << qint64(1999) << 0 << qint64(1500);
    QTest::newRow("in the gap: A's last") << qint64(2500) << 0 << qint64(2000);
    QTest::newRow("at B's first") << qint64(3000) << 1 << qint64(3000);
    QTest::newRow("between in B") << qint64(3600) << 1 << qint64(3500);
    QTest::newRow("after the recording: the newest") << qint64(90000) << 1 << qint64(4000);
}

void ReplayReaderTest::frameAt()
{
    QFETCH(qint64, ms);
    QFETCH(int, segment);
    QFETCH(qint64, found);
    Session s;
    // B is written first and named earlier: the reader orders by time.
    s.video(2, QStringLiteral("20250302-140000"), {{3000, Qt::red}, {3500, Qt::green}, {4000, QColor()}});
    s.video(2, QStringLiteral("20250302-150000"), {{1000, Qt::blue}, {1500, Qt::white}, {2000, Qt::black}});
    ReplayReader reader(s.folder);
    QCOMPARE(reader.frameAt(2, ms), FrameRef());
    reader.refresh();
    const FrameRef ref = reader.frameAt(2, ms);
    QCOMPARE(ref.segment, segment);
    QCOMPARE(ref.ms, found);
    QVERIFY(ref.size > 0);
    QCOMPARE(reader.framesOf(2), qint64(6));
    QVERIFY(reader.hasCamera(2));
    QVERIFY(!reader.hasCamera(1));
}

void ReplayReaderTest::readAndDecode()
{
    Session s;
    s.video(1, QStringLiteral("20250302-140000"), {{1000, Qt::red}, {1040, Qt::blue}, {1080, QColor()}});
    ReplayReader reader(s.folder);
    reader.refresh();
    const FrameRef blue = reader.frameAt(1, 1040);
    const FrameRef repeat = reader.frameAt(1, 1080);
    QCOMPARE(repeat.offset, blue.offset);
    QCOMPARE(repeat.size, blue.size);
    QCOMPARE(repeat.ms, qint64(1080));
    QCOMPARE(reader.readFrame(1, blue), jpegOf(Qt::blue));
    QCOMPARE(reader.readFrame(1, reader.frameAt(1, 1000)), jpegOf(Qt::red));

    const QImage full = reader.decode(1, blue);
    QCOMPARE(full.size(), QSize(64, 36));
    QVERIFY(qBlue(full.pixel(10, 10)) > 200 && qRed(full.pixel(10, 10)) < 50);
    QCOMPARE(reader.decode(1, blue, QSize(32, 18)).size(), QSize(32, 18));

    // A reference beyond the camera's list, and a picture cut short on disk.
    QVERIFY(reader.readFrame(1, FrameRef{1, blue.offset, blue.size, 0}).isEmpty());
    FrameRef longer = blue;
    longer.size += 100000;
    QCOMPARE(reader.readFrame(1, longer), jpegOf(Qt::blue));

    // Deleted files: the reference stays, its bytes are gone.
    QVERIFY(QFile::remove(s.folder + QStringLiteral("/stream-20250302-140000-1.mjpg")));
    QCOMPARE(reader.frameAt(1, 1040), blue);
    QVERIFY(reader.readFrame(1, blue).isEmpty());
    QVERIFY(reader.decode(1, blue).isNull());
}

void ReplayReaderTest::unknownCamera()
{
    Session s;
    ReplayReader reader(s.folder);
    reader.refresh();
    const FrameRef ref = reader.frameAt(3, 1000);
    QCOMPARE(ref, (FrameRef{-1, 0, 0, 0}));
    QVERIFY(reader.readFrame(3, ref).isEmpty());
    QVERIFY(reader.decode(3, ref).isNull());
    qint64 first = -1;
    qint64 last = -1;
    reader.range(&first, &last);
    QCOMPARE(first, qint64(0));
    QCOMPARE(last, qint64(0));
}

void ReplayReaderTest::growingIndex()
{
    Session s;
    s.video(4, QStringLiteral("20250302-140000"), {{1000, Qt::red}});
    const QString index = s.data(QStringLiteral("stream-20250302-140000-4.mjpg.vidx"));
    const QByteArray second = videoRecord(1040000, 0, 10, 1);
    appendBytes(index, second.left(11));
    ReplayReader reader(s.folder);
    reader.refresh();
    QCOMPARE(reader.framesOf(4), qint64(1));
    appendBytes(index, second.mid(11));
    reader.refresh();
    QCOMPARE(reader.framesOf(4), qint64(2));
    QCOMPARE(reader.frameAt(4, 5000).ms, qint64(1040));

    // An index whose header is still incomplete: a segment without records
    // and without data path, listed by its index path alone.
    const QString young = s.data(QStringLiteral("stream-20250302-141000-4.mjpg.vidx"));
    QFile whole(index);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    appendBytes(young, whole.read(20));
    reader.refresh();
    QCOMPARE(reader.framesOf(4), qint64(2));
    QVERIFY(reader.files().contains(young));
    QCOMPARE(reader.files().size(), 3);
    // Once the header is complete the next refresh reads it.
    QVERIFY(whole.seek(20));
    const QByteArray rest = whole.read(whole.size() - 20 - 2 * kVideoRecordBytes);
    appendBytes(young, rest + videoRecord(9000000, 0, 5, 0));
    reader.refresh();
    QCOMPARE(reader.framesOf(4), qint64(3));
    QCOMPARE(reader.frameAt(4, 9500).segment, 1);

    // setFolder forgets everything; the next refresh reads it all again.
    reader.setFolder(s.folder);
    QCOMPARE(reader.framesOf(4), qint64(0));
    reader.refresh();
    QCOMPARE(reader.framesOf(4), qint64(3));
}

void ReplayReaderTest::numbersThatCount()
{
    Session s;
    s.video(17, QStringLiteral("20250302-140000"), {{1000, Qt::red}});
    s.video(16, QStringLiteral("20250302-140000"), {{1000, Qt::red}});
    s.sound(12, QStringLiteral("20250302-140000"), 1000.0, 480, 4);
    s.sound(0, QStringLiteral("20250302-140001"), 1000.0, 480, 1);
    s.sound(5, QStringLiteral("20250302-140000"), 1000.0, 480, 2);
    ReplayReader reader(s.folder);
    reader.refresh();
    QVERIFY(!reader.hasCamera(17));
    QVERIFY(reader.hasCamera(16));
    // Numbers outside 1 to 8 are master sound, in name order (12, then 0).
    QCOMPARE(reader.audioChannels(), 4);
    QCOMPARE(reader.audioChannels(9), 4);
    QCOMPARE(reader.audioChannels(5), 2);
    QCOMPARE(reader.audioChannels(6), 0);
    // Camera 17's files are not listed; everything else is.
    QCOMPARE(reader.files().size(), 8);
}

void ReplayReaderTest::readAudio_data()
{
    QTest::addColumn<double>("ms");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("size");
    QTest::addColumn<float>("firstSample"); // -1: silence

    // Master: 7680 frames from 1000 ms (records at 1000 and 1100 ms), 2
    // channels; camera 3: 960 frames from 5000 ms, 4 channels.
    QTest::newRow("at the start") << 1000.0 << 10 << 9 << 20 << 0.0f;
    QTest::newRow("from a time") << 1010.0 << 4 << 9 << 8 << 480.0f;
    QTest::newRow("50 ms past the last record: still this segment")
        << 1150.0 << 4 << 9 << 8 << 7200.0f;
    QTest::newRow("200 ms past the last record: silence") << 1300.0 << 4 << 9 << 8 << -1.0f;
    QTest::newRow("before the first segment: silence") << 500.0 << 4 << 9 << 8 << -1.0f;
    QTest::newRow("0 frames: empty") << 1000.0 << 0 << 9 << 0 << -1.0f;
    QTest::newRow("negative frames: empty") << 1000.0 << -5 << 9 << 0 << -1.0f;
    QTest::newRow("a camera's sound") << 5010.0 << 2 << 3 << 8 << 480.0f;
    QTest::newRow("a source without sound: one channel of silence") << 1000.0 << 6 << 7 << 6 << -1.0f;
}

void ReplayReaderTest::readAudio()
{
    QFETCH(double, ms);
    QFETCH(int, frames);
    QFETCH(int, source);
    QFETCH(int, size);
    QFETCH(float, firstSample);
    Session s;
    s.sound(9, QStringLiteral("20250302-140000"), 1000.0, 7680);
    s.sound(3, QStringLiteral("20250302-140000"), 5000.0, 960, 4);
    ReplayReader reader(s.folder);
    reader.refresh();
    const std::vector<float> out = reader.readAudio(ms, frames, source);
    QCOMPARE(int(out.size()), size);
    if (firstSample < 0.0f) {
        for (float sample : out)
            QCOMPARE(sample, 0.0f);
    } else {
        QCOMPARE(out.front(), firstSample);
    }
}

void ReplayReaderTest::rangeAndFiles()
{
    Session s;
    s.sound(9, QStringLiteral("20250302-140000"), 100.0, 480);
    ReplayReader reader(s.folder);
    reader.refresh();
    qint64 first = -1;
    qint64 last = -1;
    reader.range(&first, &last);
    QCOMPARE(first, qint64(0));
    QCOMPARE(last, qint64(0));
    QCOMPARE(reader.readAudio(100.0, 3).size(), size_t(6));
    QCOMPARE(reader.readAudio(100.0, 3).at(2), 1.0f); // frame 1, channel 1

    s.video(1, QStringLiteral("20250302-140000"), {{1000, Qt::red}, {2000, Qt::red}});
    s.video(2, QStringLiteral("20250302-140000"), {{700, Qt::red}, {1500, Qt::red}});
    reader.refresh();
    reader.range(&first, &last);
    QCOMPARE(first, qint64(700));
    QCOMPARE(last, qint64(2000));

    QStringList files = reader.files();
    files.sort();
    QStringList expected;
    qint64 bytes = 0;
    for (const QString& name : {QStringLiteral("stream-20250302-140000-9.wav"), QStringLiteral("stream-20250302-140000-1.mjpg"),
                                QStringLiteral("stream-20250302-140000-2.mjpg")}) {
        for (const QString& path : {s.folder + u'/' + name, s.data(name + (name.endsWith(QLatin1String("wav"))
                                                                               ? QStringLiteral(".aidx")
                                                                               : QStringLiteral(".vidx")))}) {
            expected << QFileInfo(path).absoluteFilePath();
            bytes += QFileInfo(path).size();
        }
    }
    expected.sort();
    QCOMPARE(files, expected);
    QCOMPARE(reader.bytesOnDisk(), bytes);
    QVERIFY(QFile::remove(s.folder + QStringLiteral("/stream-20250302-140000-9.wav")));
    QVERIFY(reader.bytesOnDisk() < bytes);
}

void ReplayReaderTest::refusedFiles()
{
    Session s;
    s.video(1, QStringLiteral("20250302-140000"), {{1000, Qt::red}});
    // A named pipe under an index name is never opened (no reader waits on it).
    const QByteArray fifo = s.data(QStringLiteral("stream-20250302-140000-2.mjpg.vidx")).toLocal8Bit();
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    // An index beyond the size cap is not read.
    const QString huge = s.data(QStringLiteral("stream-20250302-140000-3.mjpg.vidx"));
    QVERIFY(QFile::copy(s.data(QStringLiteral("stream-20250302-140000-1.mjpg.vidx")), huge));
    QFile big(huge);
    QVERIFY(big.resize(qint64(65) << 20));
    // A header whose path claims more than 4096 bytes is refused.
    QByteArray header("ZRVI");
    header.append(QByteArray(16, '\0'));
    QByteArray length(4, Qt::Uninitialized);
    qToLittleEndian(qint32(5000), length.data());
    appendBytes(s.data(QStringLiteral("stream-20250302-140000-5.mjpg.vidx")),
                header + length + QByteArray(5000, 'a') + videoRecord(1000, 0, 5, 0));
    // A sound index with a video magic is refused too.
    QVERIFY(QFile::copy(s.data(QStringLiteral("stream-20250302-140000-1.mjpg.vidx")),
                        s.data(QStringLiteral("stream-20250302-140000-9.wav.aidx"))));

    // A sound record at a position no WAV file reaches is no record.
    QByteArray sound("ZRAI");
    sound.append(QByteArray(16, '\0'));
    qToLittleEndian(qint32(6), length.data());
    QByteArray far(kSoundRecordBytes, Qt::Uninitialized);
    qToLittleEndian(qint64(1000000), far.data());
    qToLittleEndian(qint64(1) << 62, far.data() + 8);
    appendBytes(s.data(QStringLiteral("stream-20250302-140000-0.wav.aidx")), sound + length + "/x.wav" + far);

    ReplayReader reader(s.folder);
    reader.refresh();
    QCOMPARE(reader.framesOf(1), qint64(1));
    QCOMPARE(reader.framesOf(2), qint64(0));
    QCOMPARE(reader.framesOf(3), qint64(0));
    QCOMPARE(reader.framesOf(5), qint64(0));
    QCOMPARE(reader.audioChannels(), 0);
    QCOMPARE(reader.readAudio(1000.0, 4), std::vector<float>(4, 0.0f));
    QCOMPARE(reader.frameAt(3, 1000), FrameRef());
}

QTEST_GUILESS_MAIN(ReplayReaderTest)
#include "tst_replayreader.moc"
