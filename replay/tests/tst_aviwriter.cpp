// The AVI writer: the headers without and with sound (sizes, rates,
// microseconds per frame), chunks padded to even sizes with their index
// entries and offsets, sound without a sound stream, the size limit that
// refuses chunks and removes the file, a file left unfinished, the suffix,
// and a folder that cannot be written.
#include "replay/recordings/aviwriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace tolv::replay;

namespace {

// Reads a little-endian value, the byte order of RIFF files, at any offset, aligned or not.
// Nothing checks the range: at + 4 must not pass the end of b.
quint32 u32(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint16 u16(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// Unlike u32 and u16 this copes with a short array, because mid() then returns fewer bytes. A
// check of a code placed first therefore fails and ends the test before a number is read from an
// empty file.
QByteArray code(const QByteArray& b, qsizetype at)
{
    return b.mid(at, 4);
}

// A file that cannot be opened gives an empty array, which the first comparison of a code or size
// then reports.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test writes into its own temporary folder and reads the finished file back as bytes at
// fixed offsets. A change of the header layout therefore shows here even if the writer agrees with
// itself.
class AviWriterTest : public QObject {
    Q_OBJECT

private slots:
    void headers_data();
    void headers();
    void chunksAndIndex();
    void soundWithoutStream();
    void sizeLimit();
    void unfinishedLeavesNothing();
    void suffixAndFolders();
};

// A frame lasts 1000000 * rateDen / rateNum microseconds, rounded to the nearest: 60000/1001 gives
// 16683.3 and so 16683, while 30000/1001 gives 33366.7 and so 33367. Channel counts are brought
// into 0 to 8, which is why -3 keeps 0 and 9 keeps 8.
void AviWriterTest::headers_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rateNum");
    QTest::addColumn<int>("rateDen");
    QTest::addColumn<int>("kept");  // the channels written
    QTest::addColumn<quint32>("us"); // microseconds per frame

    QTest::newRow("no sound, 59.94") << 0 << 60000 << 1001 << 0 << quint32(16683);
    QTest::newRow("below 0 is no sound, 25") << -3 << 25 << 1 << 0 << quint32(40000);
    QTest::newRow("stereo, 59.94") << 2 << 60000 << 1001 << 2 << quint32(16683);
    QTest::newRow("four channels, 25") << 4 << 25 << 1 << 4 << quint32(40000);
    QTest::newRow("nine are eight, 29.97") << 9 << 30000 << 1001 << 8 << quint32(33367);
}

// Writes two pictures of 100 and 300 bytes with one sound chunk between them, then checks the
// fields that can only be known at the end (sizes, frame count, largest chunk) beside those known
// when the file is opened.
void AviWriterTest::headers()
{
    QFETCH(int, channels);
    QFETCH(int, rateNum);
    QFETCH(int, rateDen);
    QFETCH(int, kept);
    QFETCH(quint32, us);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/clip.avi");
    AviWriter writer;
    QString error;
    QVERIFY(writer.open(path, QSize(640, 360), rateNum, rateDen, channels, &error));
    QVERIFY(writer.addVideo(QByteArray(100, 'j')));
    // 800 sample frames of 2 bytes per channel. Without sound, kept is 0 and the array is empty,
    // and the call must still succeed.
    QVERIFY(writer.addAudio(QByteArray(kept * 2 * 800, 's')));
    QVERIFY(writer.addVideo(QByteArray(300, 'k')));
    QVERIFY(writer.finish(&error));
    const QByteArray b = readAll(path);

    const bool sound = kept > 0;
    // Where the movi list starts. The sound stream's list adds 102 bytes to the 212 of the headers
    // without sound: 8 for its "LIST" and size, and the 94 that its size field holds.
    const int h = sound ? 314 : 212;
    QCOMPARE(code(b, 0), QByteArray("RIFF"));
    // A RIFF size leaves out its own code and size field, hence 8 less than the file.
    QCOMPARE(u32(b, 4), quint32(b.size() - 8));
    QCOMPARE(code(b, 8), QByteArray("AVI "));
    QCOMPARE(code(b, 12), QByteArray("LIST"));
    // The size counts from "hdrl" at 20 up to the movi list: 212 - 20 = 192, or 314 - 20 = 294
    // with sound.
    QCOMPARE(u32(b, 16), quint32(sound ? 294 : 192));
    QCOMPARE(code(b, 20), QByteArray("hdrl"));
    QCOMPARE(code(b, 24), QByteArray("avih"));
    QCOMPARE(u32(b, 28), quint32(56));
    QCOMPARE(u32(b, 32), us);
    QCOMPARE(u32(b, 44), quint32(0x110));
    QCOMPARE(u32(b, 48), quint32(2)); // frames
    QCOMPARE(u32(b, 56), quint32(sound ? 2 : 1));
    // With stereo the sound chunk is the largest, 2 * 1600 + 8 = 3208. Without sound it is the
    // second picture, 300 + 8 = 308.
    QCOMPARE(u32(b, 60), quint32(sound ? kept * 1600 + 8 : 308)); // largest chunk + 8
    QCOMPARE(u32(b, 64), quint32(640));
    QCOMPARE(u32(b, 68), quint32(360));
    QCOMPARE(code(b, 88), QByteArray("LIST"));
    // 116 bytes from 96 on end at 212, where the sound stream's list or the movi list begins.
    QCOMPARE(u32(b, 92), quint32(116));
    QCOMPARE(code(b, 108), QByteArray("vids"));
    QCOMPARE(code(b, 112), QByteArray("MJPG"));
    // The rate is stored as the fraction itself, scale first and rate second, so 59.94 stays
    // exactly 60000/1001 and is not rounded as the microseconds are.
    QCOMPARE(u32(b, 128), quint32(rateDen));
    QCOMPARE(u32(b, 132), quint32(rateNum));
    QCOMPARE(u32(b, 140), quint32(2));
    QCOMPARE(u32(b, 148), quint32(0xFFFFFFFF));
    QCOMPARE(u16(b, 160), quint16(640));
    QCOMPARE(u16(b, 162), quint16(360));
    QCOMPARE(code(b, 164), QByteArray("strf"));
    QCOMPARE(u32(b, 176), quint32(640));
    QCOMPARE(u16(b, 186), quint16(24));
    QCOMPARE(code(b, 188), QByteArray("MJPG"));
    QCOMPARE(u32(b, 192), quint32(640 * 360 * 3));
    if (sound) {
        QCOMPARE(code(b, 212), QByteArray("LIST"));
        QCOMPARE(u32(b, 216), quint32(94));
        QCOMPARE(code(b, 232), QByteArray("auds"));
        // Rate over scale gives 48000 sample frames per second whatever the channel count: for
        // stereo 192000 / 4. The length at 264 counts in the same unit, 3200 bytes / 4 = 800.
        QCOMPARE(u32(b, 252), quint32(kept * 2));     // scale
        QCOMPARE(u32(b, 256), quint32(kept * 96000)); // rate
        QCOMPARE(u32(b, 264), quint32(800));          // sample frames
        QCOMPARE(u32(b, 268), quint32(kept * 9600));  // 0.1 s
        QCOMPARE(u32(b, 276), quint32(kept * 2));
        QCOMPARE(code(b, 288), QByteArray("strf"));
        QCOMPARE(u32(b, 292), quint32(18));
        QCOMPARE(u16(b, 296), quint16(1));
        QCOMPARE(u16(b, 298), quint16(kept));
        QCOMPARE(u32(b, 300), quint32(48000));
        QCOMPARE(u32(b, 304), quint32(kept * 96000));
        QCOMPARE(u16(b, 308), quint16(kept * 2)); // block align
        QCOMPARE(u16(b, 310), quint16(16));
    }
    // The movi list right after the headers, the index after it.
    QCOMPARE(code(b, h), QByteArray("LIST"));
    QCOMPARE(code(b, h + 8), QByteArray("movi"));
    // The list's size counts from "movi" at h + 8, so adding it to that position gives the first
    // byte after the list.
    const qsizetype moviEnd = h + 8 + u32(b, h + 4);
    QCOMPARE(code(b, moviEnd), QByteArray("idx1"));
    const int chunks = sound ? 3 : 2;
    QCOMPARE(u32(b, moviEnd + 4), quint32(chunks * 16));
    // The index has 16 bytes per chunk and ends the file; nothing may follow it.
    QCOMPARE(moviEnd + 8 + chunks * 16, b.size());
}

// Uses an odd first chunk, because a pad byte that is left out of the offsets would shift each
// later index entry by one.
void AviWriterTest::chunksAndIndex()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/clip.avi");
    AviWriter writer;
    QVERIFY(writer.open(path, QSize(64, 36), 25, 1, 2, nullptr));
    QVERIFY(writer.addVideo(QByteArray(7, 'a'))); // odd: one pad byte
    QVERIFY(writer.addAudio(QByteArray(12, 'b')));
    QVERIFY(writer.addVideo(QByteArray(4, 'c')));
    QCOMPARE(writer.videoFrames(), qint64(2));
    QCOMPARE(writer.audioBytes(), qint64(12));
    QVERIFY(writer.finish(nullptr));
    const QByteArray b = readAll(path);

    // The position of the "movi" code itself: 314 bytes of headers, then "LIST" and the size. The
    // offsets in the index count from here and not from the start of the file.
    const qsizetype movi = 314 + 8;
    QCOMPARE(code(b, movi + 4), QByteArray("00dc"));
    // The size field holds the payload without the pad byte, 7 and not 8, while the next chunk
    // starts after the pad: 4 + 8 + 7 + 1 = 20.
    QCOMPARE(u32(b, movi + 8), quint32(7));
    QCOMPARE(b.mid(movi + 12, 8), QByteArray("aaaaaaa\0", 8));
    QCOMPARE(code(b, movi + 20), QByteArray("01wb"));
    QCOMPARE(code(b, movi + 40), QByteArray("00dc"));

    const qsizetype idx = movi + u32(b, 314 + 4);
    QCOMPARE(code(b, idx), QByteArray("idx1"));
    struct Entry {
        const char* id;
        quint32 flags;
        quint32 offset;
        quint32 size;
    };
    // The first chunk follows "movi"; the next offsets count the pad byte.
    const Entry expected[] = {{"00dc", 16, 4, 7}, {"01wb", 0, 20, 12}, {"00dc", 16, 40, 4}};
    // Each entry is four fields of 4 bytes: code, flags, offset, size. The third offset is 20 + 8
    // + 12 = 40, and the pictures carry flag 16 while the sound carries 0.
    for (int i = 0; i < 3; ++i) {
        const qsizetype at = idx + 8 + i * 16;
        QCOMPARE(code(b, at), QByteArray(expected[i].id));
        QCOMPARE(u32(b, at + 4), expected[i].flags);
        QCOMPARE(u32(b, at + 8), expected[i].offset);
        QCOMPARE(u32(b, at + 12), expected[i].size);
    }
    QCOMPARE(u32(b, 264), quint32(3)); // 12 bytes of 2 channels
}

// Sound given to a file opened with 0 channels is dropped but reported as success, so a caller can
// pass it on without asking whether there is a stream.
void AviWriterTest::soundWithoutStream()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/clip.avi");
    AviWriter writer;
    QVERIFY(writer.open(path, QSize(64, 36), 25, 1, 0, nullptr));
    QVERIFY(writer.addAudio(QByteArray(400, 's')));
    QCOMPARE(writer.audioBytes(), qint64(0));
    QVERIFY(writer.addVideo(QByteArray(2, 'v')));
    QVERIFY(writer.finish(nullptr));
    const QByteArray b = readAll(path);
    QVERIFY(!b.contains("01wb"));
    // Headers 212, the list's "LIST", size and "movi" 12, one picture of 8 + 2 bytes, then the
    // index with its 8 byte header and a single entry of 16: 258 bytes. The 400 bytes of sound
    // would show here.
    QCOMPARE(b.size(), 212 + 12 + 10 + 8 + 16);
}

void AviWriterTest::sizeLimit()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/big.avi");
    // Chunks start at 224 (212 + "LIST", size, "movi"): a limit of 1000
    // takes a first chunk of 500 payload bytes and refuses the next.
    AviWriter writer(1000);
    QVERIFY(writer.open(path, QSize(64, 36), 25, 1, 0, nullptr));
    QVERIFY(writer.addVideo(QByteArray(500, 'a')));
    QVERIFY(!writer.addVideo(QByteArray(300, 'b'))); // 732 + 300 reaches the limit
    // Once refused, every later chunk is too, even a small one.
    QVERIFY(!writer.addVideo(QByteArray(2, 'c')));
    QCOMPARE(writer.videoFrames(), qint64(1));
    // The refusal is kept until finish(), which then fails with the message and removes what was
    // written, so no shortened clip is left behind.
    QString error;
    QVERIFY(!writer.finish(&error));
    QCOMPARE(error, QStringLiteral("The clip is larger than an AVI file can hold (4 GB)."));
    QVERIFY(!QFile::exists(path));
    // The whole folder is looked at, so a helper file under another name would be noticed too.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    // A second finish() has nothing open any more and must fail again rather than report success.
    QVERIFY(!writer.finish(&error));

    // A chunk is refused when its position plus its payload reaches the limit.
    AviWriter below(334);
    QVERIFY(below.open(path, QSize(64, 36), 25, 1, 0, nullptr));
    QVERIFY(below.addVideo(QByteArray(109, 'a'))); // 224 + 109 = 333
    AviWriter at(334);
    QVERIFY(at.open(path, QSize(64, 36), 25, 1, 0, nullptr));
    QVERIFY(!at.addVideo(QByteArray(110, 'a'))); // 224 + 110 = 334
    // The limit lies under 4294967295, the largest value the 32-bit size and offset fields can
    // hold, and leaves room behind the last chunk for the index.
    QCOMPARE(AviWriter::kSizeLimit, qint64(4026531833));
}

// The inner block ends the writer's life without finish(), so it is the destructor that has to
// remove the file. The folder may only be read after that block.
void AviWriterTest::unfinishedLeavesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/gone.avi");
    {
        AviWriter writer;
        QVERIFY(writer.open(path, QSize(64, 36), 25, 1, 2, nullptr));
        QVERIFY(writer.addVideo(QByteArray(10, 'a')));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

// open() makes missing folders, adds ".avi" where it is missing and compares the suffix without
// regard to case, so "CLIP.AVI" does not become "CLIP.AVI.avi". path() returns the name actually
// used.
void AviWriterTest::suffixAndFolders()
{
    QTemporaryDir dir;
    AviWriter writer;
    QVERIFY(writer.open(dir.path() + QStringLiteral("/new/deeper/clip"), QSize(64, 36), 25, 1, 0, nullptr));
    QCOMPARE(writer.path(), dir.path() + QStringLiteral("/new/deeper/clip.avi"));
    // A file without a single chunk can be finished and stays on disk.
    QVERIFY(writer.finish(nullptr));
    QVERIFY(QFile::exists(dir.path() + QStringLiteral("/new/deeper/clip.avi")));
    AviWriter upper;
    QVERIFY(upper.open(dir.path() + QStringLiteral("/CLIP.AVI"), QSize(64, 36), 25, 1, 0, nullptr));
    QCOMPARE(upper.path(), dir.path() + QStringLiteral("/CLIP.AVI"));

    // A folder that cannot be made: a file stands in its place.
    QFile blocker(dir.path() + QStringLiteral("/file"));
    // The blocker must exist on disk before the open. A plain file in the folder's place stops
    // every user, whereas missing write permission would not stop an administrator.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AviWriter refused;
    QString error;
    const QString path = dir.path() + QStringLiteral("/file/clip.avi");
    QVERIFY(!refused.open(path, QSize(64, 36), 25, 1, 0, &error));
    QCOMPARE(error, QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(path)));
    // finish() after a refused open() has no file to complete and returns false.
    QVERIFY(!refused.finish(&error));
}

// Runs without a GUI application, so no display is needed. The include that follows brings in the
// meta-object code of the class, which is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(AviWriterTest)
#include "tst_aviwriter.moc"
