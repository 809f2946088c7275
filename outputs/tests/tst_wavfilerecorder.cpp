// The WAV file recorder: the two header forms, the sample conversion, a
// route recorded with a header that matches the data after every batch,
// parts before the size limit, names that are taken, a suffix that is kept,
// and a failed write that ends the recording and says so.
#include "audio/audioroutes.h"
#include "media/encode/routetap.h"
#include "outputs/tests/filesizelimit.h"
#include "outputs/tests/soundfeed.h"
#include "outputs/wavfilerecorder.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <limits>

using namespace tolv;
using namespace tolv::media;
using tolv::test::SoundFeed;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so callers see a
// failed size or content check instead of an error.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Little-endian fields, read byte by byte (callers check the size first).
quint32 littleEndian(const QByteArray& bytes, int at, int size)
{
    quint32 value = 0;
    // Runs from the highest byte down, shifting as it goes: bytes 10 27 (hex) with size 2 give
    // 0x27, then 0x2710, which is 10000. The quint8 cast keeps bytes from 0x80 up from being
    // sign-extended.
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

quint32 u32(const QByteArray& bytes, int at)
{
    return littleEndian(bytes, at, 4);
}

quint16 u16(const QByteArray& bytes, int at)
{
    return quint16(littleEndian(bytes, at, 2));
}

// The header of a file on disk agrees with its size: RIFF and data sizes
// count exactly the bytes after them.
bool headerMatches(const QByteArray& file, int headerSize)
{
    // Keeps the field reads below inside the array; a missing file, read as empty, fails here.
    if (file.size() < headerSize)
        return false;
    // The data size is the last field in both header forms, so its place follows from the header
    // size alone. For 1000 data bytes behind a 44-byte header, the file has 1044 bytes and the
    // RIFF field must read 1036.
    const quint32 data = u32(file, headerSize - 4);
    return qint64(data) == file.size() - headerSize && u32(file, 4) == data + quint32(headerSize - 8);
}

// Samples a tap on the same route hands out, kept in arrival order.
struct Collector {
    // Guards samples while the callback appends to it. recordsARoute reads samples without the
    // lock, which is why it removes the tap first.
    QMutex lock;
    std::vector<float> samples;
    int tap = 0;
    void attach(AudioEngine& audio, const audio::AudioRoute& route)
    {
        // The callback holds this, so a collector must not move or go away while its tap is
        // attached. The id kept in tap is what removeTap needs.
        tap = addRouteTap(audio, route, [this](const float* s, int channels, int frames, qint64) {
            QMutexLocker l(&lock);
            // Samples are interleaved, so a block holds channels * frames floats.
            samples.insert(samples.end(), s, s + size_t(channels) * size_t(frames));
        });
    }
};

QByteArray pcm(const std::vector<float>& samples)
{
    // Left uninitialised because the loop writes both bytes of each sample.
    QByteArray out(qsizetype(samples.size() * 2), Qt::Uninitialized);
    for (size_t i = 0; i < samples.size(); ++i)
        qToLittleEndian(WavFileRecorder::sample(samples[i]), out.data() + 2 * i);
    // The conversion is the recorder's own, so a comparison with this result checks that samples
    // are complete and in order; the rounding itself is pinned down by samples().
    return out;
}

} // namespace

class WavFileRecorderTest : public QObject {
    Q_OBJECT

private slots:
    void headers_data();
    void headers();
    void samples_data();
    void samples();
    void recordsARoute_data();
    void recordsARoute();
    void pathsAndTakenNames();
    void partsBeforeTheLimit();
    void restartFinishesTheRunningFile();
    void noSoundNoFile();
    void failedWriteEndsTheRecording();

private:
    // Shared by the test methods, so each uses its own file names or subfolder. A reused name
    // would be taken already and push the recorder to a numbered one.
    QTemporaryDir dir_;
};

void WavFileRecorderTest::headers_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("format");
    // One and two channels use the short form; more than two switch to the extensible one.
    QTest::newRow("mono") << 1 << 44 << 1;
    QTest::newRow("stereo") << 2 << 44 << 1;
    QTest::newRow("two outputs") << 4 << 68 << 0xFFFE;
    QTest::newRow("sixteen channels") << 16 << 68 << 0xFFFE;
}

void WavFileRecorderTest::headers()
{
    QFETCH(int, channels);
    QFETCH(int, size);
    QFETCH(int, format);
    const QByteArray h = WavFileRecorder::header(channels, 1000);
    QCOMPARE(h.size(), size);
    QCOMPARE(h.left(4), QByteArray("RIFF"));
    // The RIFF size leaves out the first 8 bytes of the file: 1036 for the 44-byte form and 1060
    // for the 68-byte form with 1000 bytes of data.
    QCOMPARE(u32(h, 4), quint32(1000 + size - 8));
    QCOMPARE(h.mid(8, 8), QByteArray("WAVEfmt "));
    // The extensible format chunk is 24 bytes longer: a 2-byte length field and the 22 bytes it
    // announces.
    QCOMPARE(u32(h, 16), quint32(size == 44 ? 16 : 40));
    QCOMPARE(int(u16(h, 20)), format);
    QCOMPARE(int(u16(h, 22)), channels);
    QCOMPARE(u32(h, 24), 48000u);
    // Bytes per second: 48000 frames of two bytes per channel, so 192000 for stereo.
    QCOMPARE(u32(h, 28), quint32(channels * 96000));
    QCOMPARE(int(u16(h, 32)), channels * 2);
    QCOMPARE(int(u16(h, 34)), 16);
    if (size == 68) {
        QCOMPARE(int(u16(h, 36)), 22);
        QCOMPARE(int(u16(h, 38)), 16);
        QCOMPARE(u32(h, 40), 0u); // channel mask
        // Spelled out here instead of taken from the recorder, so a changed byte in header() makes
        // the test fail.
        QCOMPARE(h.mid(44, 16), QByteArray::fromHex("0100000000001000800000aa00389b71"));
    }
    QCOMPARE(h.mid(size - 8, 4), QByteArray("data"));
    QCOMPARE(u32(h, size - 4), 1000u);
}

void WavFileRecorderTest::samples_data()
{
    QTest::addColumn<float>("in");
    QTest::addColumn<int>("out");
    QTest::newRow("above full scale") << 1.5f << 32767;
    // The range is symmetric: the lower limit is -32767, and -32768 is not produced.
    QTest::newRow("below full scale") << -1.5f << -32767;
    QTest::newRow("full scale down") << -1.0f << -32767;
    // 0.5 * 32767 is 16383.5, which lies exactly between two values and so shows the direction of
    // rounding.
    QTest::newRow("half, rounded away from zero") << 0.5f << 16384;
    QTest::newRow("minus half") << -0.5f << -16384;
    QTest::newRow("silence") << 0.0f << 0;
    // NaN compares false with both limits, so it needs a case of its own before the conversion to
    // an integer.
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 0;
}

void WavFileRecorderTest::samples()
{
    QFETCH(float, in);
    QFETCH(int, out);
    QCOMPARE(int(WavFileRecorder::sample(in)), out);
}

void WavFileRecorderTest::recordsARoute_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("headerSize");
    QTest::newRow("master") << QStringLiteral("Master") << 2 << 44;
    QTest::newRow("master and bus A") << QStringLiteral("MA") << 4 << 68;
}

void WavFileRecorderTest::recordsARoute()
{
    QFETCH(QString, layout);
    QFETCH(int, channels);
    QFETCH(int, headerSize);
    SoundFeed feed;
    const audio::AudioRoute route = audio::audioRouteFor(layout, 16);
    Collector collector;
    // Attached before the recorder starts, with nothing played in between, so both taps get the
    // same blocks from the first one on.
    collector.attach(feed.audio, route);
    WavFileRecorder wav(feed.audio);
    const QString path = dir_.filePath(QStringLiteral("route %1.wav").arg(layout));
    QString error;
    QVERIFY2(wav.start(path, route, &error), qPrintable(error));
    QCOMPARE(wav.channels(), channels);
    QCOMPARE(wav.file(), QDir::toNativeSeparators(path));
    // After every batch the file on disk is a whole WAV of what was written.
    for (int batch = 1; batch <= 5; ++batch) {
        feed.play(10);
        wav.drain();
        const QByteArray file = readAll(path);
        QVERIFY(headerMatches(file, headerSize));
        // The count is cumulative, since each drain appends: after batch 3 the data is 30 blocks,
        // at channels * 2 bytes a frame.
        QCOMPARE(file.size() - headerSize, batch * 10 * SoundFeed::kBlock * channels * 2);
    }
    // These blocks are not drained here, so they reach the file only if stop() writes the queue
    // before it closes the file.
    feed.play(3);
    wav.stop();
    feed.audio.removeTap(collector.tap);
    const QByteArray file = readAll(path);
    QVERIFY(headerMatches(file, headerSize));
    QCOMPARE(file.left(headerSize), WavFileRecorder::header(channels, unsigned(file.size() - headerSize)));
    QCOMPARE(file.mid(headerSize), pcm(collector.samples));
    // Five batches of 10 blocks and the last 3 make 53. Frames are counted, not samples, so the
    // number is the same for both layouts.
    QCOMPARE(wav.framesWritten(), quint64(53 * SoundFeed::kBlock));
}

void WavFileRecorderTest::pathsAndTakenNames()
{
    QCOMPARE(WavFileRecorder::pathFor(QStringLiteral("/rec/show - 1.mkv")), QStringLiteral("/rec/show - 1.wav"));
    // Only the last suffix is replaced; the earlier dot belongs to the name.
    QCOMPARE(WavFileRecorder::pathFor(QStringLiteral("/rec/a.b.mp4")), QStringLiteral("/rec/a.b.wav"));

    SoundFeed feed;
    const QString folder = dir_.filePath(QStringLiteral("taken"));
    QVERIFY(QDir().mkpath(folder));
    // A file with the name is someone else's: it stays as it is.
    const QString taken = folder + QStringLiteral("/take.wav");
    QFile other(taken);
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("not ours");
    other.close();
    WavFileRecorder wav(feed.audio);
    QString error;
    QVERIFY(wav.start(taken, audio::audioRouteFor(QStringLiteral("Master"), 2), &error));
    // file() has to report the name really used, as it differs from the one asked for.
    QCOMPARE(wav.file(), QDir::toNativeSeparators(folder + QStringLiteral("/take (2).wav")));
    feed.play(2);
    wav.stop();
    QCOMPARE(readAll(taken), QByteArray("not ours"));
    QVERIFY(headerMatches(readAll(folder + QStringLiteral("/take (2).wav")), 44));

    // A path without the suffix gets it.
    QVERIFY(wav.start(folder + QStringLiteral("/bare"), audio::audioRouteFor(QStringLiteral("Master"), 2), &error));
    // The same recorder is started again after stop(), so this also covers its reuse.
    QCOMPARE(wav.file(), QDir::toNativeSeparators(folder + QStringLiteral("/bare.wav")));
    wav.stop();
}

void WavFileRecorderTest::partsBeforeTheLimit()
{
    SoundFeed feed;
    const QString folder = dir_.filePath(QStringLiteral("parts"));
    QVERIFY(QDir().mkpath(folder));
    // "long (3).wav" is taken: the third part takes the next free name.
    QFile other(folder + QStringLiteral("/long (3).wav"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("not ours");
    other.close();
    WavFileRecorder wav(feed.audio);
    // Frames in a block, times two channels, times two bytes a sample.
    const int blockBytes = SoundFeed::kBlock * 2 * 2;
    wav.setPartLimit(qint64(blockBytes) * 4); // four blocks a part
    QString error;
    QVERIFY(wav.start(folder + QStringLiteral("/long.wav"), audio::audioRouteFor(QStringLiteral("Master"), 2), &error));
    feed.play(4);
    wav.drain();
    // Four blocks reach the limit exactly without passing it, so the first part is still the
    // current one.
    QCOMPARE(QFileInfo(wav.file()).fileName(), QStringLiteral("long.wav"));
    feed.play(1); // the fifth block would pass the limit: it starts part 2
    wav.drain();
    QCOMPARE(QFileInfo(wav.file()).fileName(), QStringLiteral("long (2).wav"));
    // Part 2 already holds the fifth block. Three of these four fill it, and the ninth block
    // overall opens another part, which skips the taken "long (3).wav" and becomes "long (4).wav".
    feed.play(4);
    wav.stop();
    QCOMPARE(QFileInfo(wav.file()).fileName(), QStringLiteral("long (4).wav"));
    const QByteArray first = readAll(folder + QStringLiteral("/long.wav"));
    QVERIFY(headerMatches(first, 44));
    QCOMPARE(first.size() - 44, 4 * blockBytes);
    QVERIFY(headerMatches(readAll(folder + QStringLiteral("/long (2).wav")), 44));
    QCOMPARE(readAll(folder + QStringLiteral("/long (2).wav")).size() - 44, 4 * blockBytes);
    QCOMPARE(readAll(folder + QStringLiteral("/long (3).wav")), QByteArray("not ours"));
    QCOMPARE(readAll(folder + QStringLiteral("/long (4).wav")).size() - 44, blockBytes);
    // The frame count runs on across parts: 4 + 4 + 1 blocks.
    QCOMPARE(wav.framesWritten(), quint64(9 * SoundFeed::kBlock));
}

void WavFileRecorderTest::restartFinishesTheRunningFile()
{
    SoundFeed feed;
    WavFileRecorder wav(feed.audio);
    const QString first = dir_.filePath(QStringLiteral("first.wav"));
    QString error;
    QVERIFY(wav.start(first, audio::audioRouteFor(QStringLiteral("Master"), 2), &error));
    feed.play(7);
    // Started without a stop() or drain() before it: the seven queued blocks must still go to the
    // first file, not to the second or nowhere.
    QVERIFY(wav.start(dir_.filePath(QStringLiteral("second.wav")), audio::audioRouteFor(QStringLiteral("Master"), 2),
                      &error));
    const QByteArray file = readAll(first);
    QVERIFY(headerMatches(file, 44));
    // Four bytes a frame: two channels of two bytes.
    QCOMPARE(file.size() - 44, 7 * SoundFeed::kBlock * 4);
    wav.stop();
}

void WavFileRecorderTest::noSoundNoFile()
{
    SoundFeed feed;
    WavFileRecorder wav(feed.audio);
    const QString path = dir_.filePath(QStringLiteral("none.wav"));
    QString error;
    QVERIFY(!wav.start(path, audio::audioRouteFor(QStringLiteral("None"), 2), &error));
    QCOMPARE(error, QStringLiteral("녹음할 소리가 없습니다."));
    // The empty route is refused before a file is created, so no header-only file is left behind.
    QVERIFY(!QFile::exists(path));
}

void WavFileRecorderTest::failedWriteEndsTheRecording()
{
    // A size limit on the files of this process stands for a full disk.
    test::FileSizeLimit limit(64 * 1024);
    QVERIFY(limit.ok());

    SoundFeed feed;
    WavFileRecorder wav(feed.audio);
    // Connected before the recording starts, so no failure can be missed.
    QSignalSpy failed(&wav, &WavFileRecorder::failed);
    const QString path = dir_.filePath(QStringLiteral("full.wav"));
    QString error;
    QVERIFY(wav.start(path, audio::audioRouteFor(QStringLiteral("Master"), 2), &error));
    // Ends at the first failure; the bound of 20 batches keeps the test finite if none comes.
    for (int i = 0; i < 20 && failed.isEmpty(); ++i) {
        feed.play(10);
        wav.drain();
        QCoreApplication::processEvents();
    }
    // wait() reports only a signal that arrives while it waits, so the second check covers one
    // that came in the loop. The waiting time also lets a wrongly repeated signal show up in the
    // count below.
    QVERIFY(failed.wait(2000) || !failed.isEmpty());
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("파일에 쓸 수 없습니다 (디스크가 가득 찼을 수 있습니다): full.wav"));
    // The file holds whole blocks up to the limit, its header counting them.
    QVERIFY(headerMatches(readAll(path), 44));
    // Nothing is taken any more.
    feed.play(10);
    // The file was closed by the failure, so this drain has nothing to write to and must neither
    // change the file nor report again.
    wav.drain();
    QVERIFY(headerMatches(readAll(path), 44));
    QCOMPARE(failed.size(), 1);
}

// Provides an application object and event handling without a GUI, which processEvents() and the
// signal spy's wait() rely on.
QTEST_GUILESS_MAIN(WavFileRecorderTest)
#include "tst_wavfilerecorder.moc"
