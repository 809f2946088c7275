// The MP3 encoder library and the MP3 recorder. The loader: its candidates,
// a library that is missing, one that is no library and one that lacks a
// function, each from a temporary folder; the system's LAME for the rest.
// The recorder: the bit rate rule, a recording read back with libavformat,
// the audio delay at the start, parts before the size limit with names that
// are taken left alone, and a full disk that stops the encoding, after which
// stop still finishes the file. Beside it the WAV recorder: both tell of the
// same failure in the same words, in Korean and in English.
#include "audio/audioroutes.h"
#include "media/encode/tests/outputfiles.h"
#include "outputs/lameruntime.h"
#include "outputs/mp3filerecorder.h"
#include "outputs/tests/filesizelimit.h"
#include "outputs/tests/soundfeed.h"
#include "outputs/wavfilerecorder.h"
#include "i18n/languages.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;
using namespace tolv::media;
using tolv::test::SoundFeed;

namespace {

// Returns the first audio track, or null if the file has none. The pointer leads into the given
// ReadBack's own list, so that object has to outlive it; callers keep it in a local variable or
// use the result within one expression.
const test::Track* audioTrack(const test::ReadBack& file)
{
    for (const test::Track& track : file.tracks) {
        if (track.type == AVMEDIA_TYPE_AUDIO)
            return &track;
    }
    return nullptr;
}

// A two-channel route of the master sound. A positive delay puts silence before the sound and a
// negative one skips sound at the start, as the rows of delayAtTheStart show.
audio::AudioRoute master(int delayMs = 0)
{
    audio::AudioRoute route = audio::audioRouteFor(QStringLiteral("Master"), 2);
    route.delayMs = delayMs;
    return route;
}

// A file that cannot be opened gives the same empty array as an empty file, so the checks that
// look for some content fail in either case.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the slots in the order they are declared. versionEmptyBeforeLoading has to stay
// first: the loader's version and path belong to the whole process, and once a later test has
// loaded the library they are no longer empty.
class Mp3FileRecorderTest : public QObject {
    Q_OBJECT

private slots:
    void versionEmptyBeforeLoading();
    void candidates();
    void refusedLibraries_data();
    void refusedLibraries();
    void systemLibraryLoads();
    void clampKbps_data();
    void clampKbps();
    void recordsAndReadsBack_data();
    void recordsAndReadsBack();
    void delayAtTheStart_data();
    void delayAtTheStart();
    void partsAndTakenNames();
    void noSound();
    void fullDiskFailsAndStopFinishes();
    void bothRecordersSayTheSame_data();
    void bothRecordersSayTheSame();

private:
    // Shared by all tests and rows, and deleted with the test object. Each recording needs a file
    // name of its own here, because a recorder that finds its name taken moves on to "name (2)"
    // and the path checks would no longer hold.
    QTemporaryDir dir_;
};

void Mp3FileRecorderTest::versionEmptyBeforeLoading()
{
    QVERIFY(lame::version().isEmpty());
    QVERIFY(lame::loadedPath().isEmpty());
}

void Mp3FileRecorderTest::candidates()
{
    QCOMPARE(lame::libraryFileName(), QStringLiteral("libmp3lame.so.0"));
    // For a program in /opt/zevo/bin the neighbouring lib folder comes first and the program's own
    // folder second. The order matters, since the first library that exists is the one to expect.
    QCOMPARE(lame::candidatePaths(QStringLiteral("/opt/zevo/bin")),
             QStringList(
                 {QStringLiteral("/opt/zevo/lib/libmp3lame.so.0"), QStringLiteral("/opt/zevo/bin/libmp3lame.so.0")}));
    const QStringList all = lame::candidatePaths();
    // Without an argument the list opens with the same two places for the running program, and the
    // system's places follow, hence more than two entries.
    QCOMPARE(all.mid(0, 2), lame::candidatePaths(QCoreApplication::applicationDirPath()));
    QVERIFY(all.size() > 2);
    // Neither a path that does not exist nor a folder counts as a library. "/" does exist, so a
    // plain test for existence would wrongly return it.
    QVERIFY(lame::locate({dir_.filePath(QStringLiteral("none")), QStringLiteral("/")}).isEmpty());
}

void Mp3FileRecorderTest::refusedLibraries_data()
{
    QTest::addColumn<QString>("content"); // "" none, "empty" an empty file, "fake" the library without a function
    QTest::addColumn<int>("problem");
    // Compared as a part of the text, which leaves open what stands before the library's name,
    // such as the path of a temporary folder.
    QTest::addColumn<QString>("textHas");
    QTest::newRow("missing") << QString() << int(lame::Problem::NotFound) << QStringLiteral("libmp3lame.so.0, ");
    QTest::newRow("not a library") << QStringLiteral("empty") << int(lame::Problem::CannotLoad)
                                   << QStringLiteral("libmp3lame.so.0: ");
    QTest::newRow("lacks a function") << QStringLiteral("fake") << int(lame::Problem::CannotLoad)
                                      << QStringLiteral("libmp3lame.so.0: no lame_get_lametag_frame");
}

void Mp3FileRecorderTest::refusedLibraries()
{
    QFETCH(QString, content);
    QFETCH(int, problem);
    QFETCH(QString, textHas);
    // A new folder for each row, so that a library left by one row cannot be found by the next.
    // Just bin is made; the lib candidate beside it stays missing, and the loader has to go on to
    // the second place.
    QTemporaryDir folder;
    const QString bin = folder.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    const QString file = bin + QLatin1Char('/') + lame::libraryFileName();
    // Opening for writing is enough to create a file of zero bytes, which has the right name but
    // cannot be loaded. The "missing" row takes neither branch and leaves bin empty.
    if (content == QLatin1String("empty")) {
        QFile empty(file);
        QVERIFY(empty.open(QIODevice::WriteOnly));
    } else if (content == QLatin1String("fake")) {
        // The build supplies this path as a string literal. The copy takes the real library's
        // name, because the loader looks for that name alone.
        QVERIFY(QFile::copy(QStringLiteral(ZEVO_FAKE_LAME), file));
    }
    // Just the two candidates under the temporary folder are passed. With the full list, a LAME
    // installed on the system could be loaded and hide the refusal.
    const lame::Loaded loaded = lame::load(lame::candidatePaths(bin));
    QCOMPARE(int(loaded.problem), problem);
    QVERIFY2(loaded.text.contains(textHas), qPrintable(loaded.text));
    QVERIFY(!loaded.library);
    // The text for the user depends on the problem: a missing library gets a fixed sentence
    // without the loader's details, while one that cannot be loaded gets the loader's reason after
    // the colon.
    const QString shown = lame::unavailableText(loaded.problem, loaded.text);
    if (loaded.problem == lame::Problem::NotFound) {
        QCOMPARE(shown,
                 QStringLiteral("MP3 녹음에 필요한 LAME 라이브러리(libmp3lame.so.0)가 프로그램 폴더에도 시스템 라이브러리 폴더에도 없습니다."));
    } else {
        QCOMPARE(shown, QStringLiteral("MP3 녹음에 필요한 LAME 라이브러리를 불러올 수 없습니다: ") + loaded.text);
    }
}

void Mp3FileRecorderTest::systemLibraryLoads()
{
    QString reason;
    // Needs LAME installed on the machine and fails with the loader's reason where it is not. This
    // call comes before the two checks below, as version and path are filled by loading.
    QVERIFY2(lame::available(&reason), qPrintable(reason));
    QVERIFY(!lame::version().isEmpty());
    QVERIFY(lame::loadedPath().endsWith(QStringLiteral("/libmp3lame.so.0")));
}

void Mp3FileRecorderTest::clampKbps_data()
{
    // The rows describe a choice of the nearest among 128, 192, 256 and 320, with the lower one on
    // a tie: 160 is 32 away from both 128 and 192 and becomes 128. Zero and negative values mean
    // the default of 192, not the lowest rate.
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("kbps");
    QTest::newRow("0") << 0 << 192;
    QTest::newRow("-5") << -5 << 192;
    QTest::newRow("96") << 96 << 128;
    QTest::newRow("160 tie") << 160 << 128;
    QTest::newRow("200") << 200 << 192;
    QTest::newRow("224 tie") << 224 << 192;
    QTest::newRow("250") << 250 << 256;
    QTest::newRow("288 tie") << 288 << 256;
    QTest::newRow("1000") << 1000 << 320;
}

void Mp3FileRecorderTest::clampKbps()
{
    QFETCH(int, asked);
    QFETCH(int, kbps);
    QCOMPARE(Mp3FileRecorder::clampKbps(asked), kbps);
}

void Mp3FileRecorderTest::recordsAndReadsBack_data()
{
    QTest::addColumn<int>("kbps");
    // In bits per second, as libavformat reports it. Asking for 250 gives 256 kbit/s and so
    // 256000; asking for 0 gives the default, 192000.
    QTest::addColumn<int>("bitRate");
    QTest::newRow("250 asked") << 250 << 256000;
    QTest::newRow("default") << 0 << 192000;
    QTest::newRow("320") << 320 << 320000;
}

void Mp3FileRecorderTest::recordsAndReadsBack()
{
    QFETCH(int, kbps);
    QFETCH(int, bitRate);
    SoundFeed feed;
    Mp3FileRecorder mp3(feed.audio);
    const QString path = dir_.filePath(QStringLiteral("tone %1.mp3").arg(kbps));
    QString error;
    QVERIFY2(mp3.start(path, master(), kbps, &error), qPrintable(error));
    QVERIFY(mp3.isRecording());
    QCOMPARE(mp3.kbps(), bitRate / 1000);
    QCOMPARE(mp3.channels(), 2);
    QCOMPARE(mp3.currentFile(), QDir::toNativeSeparators(path));
    // 20 rounds of 10 blocks make the 200 blocks expected below. Draining after each round encodes
    // while the sound is still arriving, as in a live recording.
    for (int i = 0; i < 20; ++i) {
        feed.play(10);
        mp3.drain();
    }
    mp3.stop();
    QVERIFY(!mp3.isRecording());
    QVERIFY2(mp3.error().isEmpty(), qPrintable(mp3.error()));
    QCOMPARE(mp3.framesEncoded(), qint64(200 * SoundFeed::kBlock));
    QCOMPARE(mp3.parts(), QStringList{QDir::toNativeSeparators(path)});
    // Compared after stop, when the file has its final size. The tag written over the placeholder
    // must not be counted a second time, or the sum would exceed the size.
    QCOMPARE(mp3.bytesWritten(), QFileInfo(path).size());

    const test::ReadBack file = test::readBack(path);
    QVERIFY(file.ok);
    QCOMPARE(file.format, QStringLiteral("mp3"));
    const test::Track* track = audioTrack(file);
    QVERIFY(track);
    QCOMPARE(track->codec, QStringLiteral("mp3"));
    QCOMPARE(track->sampleRate, 48000);
    QCOMPARE(track->channels, 2);
    QCOMPARE(track->bitRate, qint64(bitRate));
    // The information tag replaced the placeholder: it names the encoder.
    const QByteArray start = readAll(path).left(2880);
    QVERIFY(start.contains("Info") || start.contains("Xing"));
    QVERIFY(start.contains("LAME"));
}

void Mp3FileRecorderTest::delayAtTheStart_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<qint64>("frames");
    // Frames at 48000 per second: 300 ms are 300 * 48 = 14400. With 100 blocks of 480 frames,
    // which is one second, the rows expect 62400, 33600 and, with the delay held at 2000 ms,
    // 144000.
    QTest::newRow("300 ms of silence first") << 300 << qint64(100 * 480 + 14400);
    QTest::newRow("-300 ms of sound skipped") << -300 << qint64(100 * 480 - 14400);
    QTest::newRow("beyond 2 s is 2 s") << 5000 << qint64(100 * 480 + 96000);
}

void Mp3FileRecorderTest::delayAtTheStart()
{
    QFETCH(int, delayMs);
    QFETCH(qint64, frames);
    SoundFeed feed;
    Mp3FileRecorder mp3(feed.audio);
    QString error;
    QVERIFY(mp3.start(dir_.filePath(QStringLiteral("delay %1.mp3").arg(delayMs)), master(delayMs), 192, &error));
    // Nothing is drained between play and stop, so stop itself has to encode all that is still
    // waiting. Losing that remainder would show in the frame count.
    feed.play(100);
    mp3.stop();
    QCOMPARE(mp3.framesEncoded(), frames);
}

void Mp3FileRecorderTest::partsAndTakenNames()
{
    SoundFeed feed;
    const QString folder = dir_.filePath(QStringLiteral("parts"));
    QVERIFY(QDir().mkpath(folder));
    // "a.mp3" is someone else's file: it stays; the recording takes the
    // next free name and its parts go on from there.
    QFile other(folder + QStringLiteral("/a.mp3"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("not ours");
    other.close();
    Mp3FileRecorder mp3(feed.audio);
    // Room for about a second of 128 kbit/s after the reserve a part keeps.
    mp3.setPartLimit(12320 + 16000);
    QString error;
    QVERIFY(mp3.start(folder + QStringLiteral("/a.mp3"), master(), 128, &error));
    for (int i = 0; i < 25; ++i) {
        feed.play(10);
        mp3.drain();
    }
    mp3.stop();
    QVERIFY2(mp3.error().isEmpty(), qPrintable(mp3.error()));
    const QStringList parts = mp3.parts();
    QVERIFY2(parts.size() >= 3, qPrintable(parts.join(QLatin1Char(';'))));
    QCOMPARE(QFileInfo(parts.at(0)).fileName(), QStringLiteral("a (2).mp3"));
    QCOMPARE(QFileInfo(parts.at(1)).fileName(), QStringLiteral("a (3).mp3"));
    QCOMPARE(readAll(folder + QStringLiteral("/a.mp3")), QByteArray("not ours"));
    qint64 bytes = 0;
    for (const QString& part : parts) {
        // The limit holds for the finished file, tag included, and so for each part on its own.
        // Each part must also open and play without the others.
        QVERIFY2(QFileInfo(part).size() <= 12320 + 16000, qPrintable(part));
        bytes += QFileInfo(part).size();
        const test::ReadBack file = test::readBack(part);
        QVERIFY2(file.ok && audioTrack(file), qPrintable(part));
    }
    QCOMPARE(mp3.bytesWritten(), bytes);
    // Counted over all parts: no block may be lost or encoded twice where one part ends and the
    // next begins.
    QCOMPARE(mp3.framesEncoded(), qint64(250 * SoundFeed::kBlock));
}

void Mp3FileRecorderTest::noSound()
{
    SoundFeed feed;
    Mp3FileRecorder mp3(feed.audio);
    const QString path = dir_.filePath(QStringLiteral("none.mp3"));
    QString error;
    // A route without any sound is refused before a file is created, so that no empty recording is
    // left behind.
    QVERIFY(!mp3.start(path, audio::audioRouteFor(QStringLiteral("None"), 2), 192, &error));
    QCOMPARE(error, QStringLiteral("녹음할 소리가 없습니다."));
    QVERIFY(!QFile::exists(path));
}

void Mp3FileRecorderTest::fullDiskFailsAndStopFinishes()
{
    // Stands in for the full disk: 49152 bytes are reached after about 1.2 seconds at 320 kbit/s,
    // which is 40000 bytes a second. Declared before the recorder, it is destroyed after it and
    // covers everything the recorder writes.
    test::FileSizeLimit limit(48 * 1024);
    QVERIFY(limit.ok());

    SoundFeed feed;
    Mp3FileRecorder mp3(feed.audio);
    QSignalSpy failed(&mp3, &Mp3FileRecorder::failed);
    const QString path = dir_.filePath(QStringLiteral("full.mp3"));
    QString error;
    QVERIFY(mp3.start(path, master(), 320, &error));
    // Up to 400 blocks, about four seconds, far more than fits under the limit. The loop ends as
    // soon as the error is set.
    for (int i = 0; i < 40 && mp3.error().isEmpty(); ++i) {
        feed.play(10);
        mp3.drain();
    }
    QCOMPARE(mp3.error(), QStringLiteral("파일에 쓸 수 없습니다 (디스크가 가득 찼을 수 있습니다): full.mp3"));
    // The spy's wait succeeds just for a signal that comes while it waits. So the signal has to
    // arrive through the event loop after drain has returned, not from within drain.
    QVERIFY(failed.wait(2000));
    QCOMPARE(failed.size(), 1);
    QVERIFY(mp3.isRecording()); // the file stays open until stop
    mp3.stop();
    QCOMPARE(mp3.parts(), QStringList{QDir::toNativeSeparators(path)});
    QCOMPARE(mp3.error(), QStringLiteral("파일에 쓸 수 없습니다 (디스크가 가득 찼을 수 있습니다): full.mp3"));
    // Stop still puts the tag in place after the failure. It goes over bytes that are already in
    // the file, so it needs no further room.
    const QByteArray start = readAll(path).left(2880);
    QVERIFY(start.contains("LAME"));
    // One failure is told once: stop must not repeat the signal for the same error.
    QCOMPARE(failed.size(), 1);
}

// A recording into a folder that cannot be made (a file stands where it
// would be), and one of a route without sound, by the MP3 and the WAV
// recorder, in each language: one text for both, in the language shown.
void Mp3FileRecorderTest::bothRecordersSayTheSame_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<QString>("expected"); // %1: the file's name without its suffix
    QTest::newRow("ko folder") << "ko" << true << "파일을 쓸 수 없습니다: %1";
    QTest::newRow("en folder") << "en" << true << "Cannot write the file: %1";
    QTest::newRow("ko no sound") << "ko" << false << "녹음할 소리가 없습니다.";
    QTest::newRow("en no sound") << "en" << false << "There is no sound to record.";
}

void Mp3FileRecorderTest::bothRecordersSayTheSame()
{
    QFETCH(QString, language);
    QFETCH(bool, sound);
    QFETCH(QString, expected);
    QVERIFY(i18n::install(language));
    // The language holds for the whole process. The guard brings Korean back however the function
    // ends, also when a failed check returns early, because other tests here compare Korean texts.
    const auto korean = qScopeGuard([] { i18n::install(QStringLiteral("ko")); });
    const QString blocker = dir_.filePath(QStringLiteral("blocker"));
    {
        QFile file(blocker);
        // The first row creates the file and the later rows find it, since all share the folder.
        // The inner block closes it before the recorders run.
        QVERIFY(file.exists() || file.open(QIODevice::WriteOnly));
    }
    // With sound, the path leads through a plain file as if it were a folder, which cannot be
    // created. Without sound, the folder can be written to, so the route is the sole reason for
    // the refusal.
    const QString stem = sound ? blocker + QStringLiteral("/show") : dir_.filePath(QStringLiteral("silent"));
    const audio::AudioRoute route = sound ? master() : audio::audioRouteFor(QStringLiteral("None"), 2);

    SoundFeed feed;
    Mp3FileRecorder mp3(feed.audio);
    QString mp3Error;
    QVERIFY(!mp3.start(stem + QStringLiteral(".mp3"), route, 192, &mp3Error));
    WavFileRecorder wav(feed.audio);
    QString wavError;
    QVERIFY(!wav.start(stem + QStringLiteral(".wav"), route, &wavError));
    // Fills in the name where the text has a place for it, as in "Cannot write the file:
    // show.mp3". Calling arg on a text without %1 would make Qt print a warning.
    const auto about = [&](const QString& file) { return sound ? expected.arg(file) : expected; };
    QCOMPARE(mp3Error, about(QStringLiteral("show.mp3")));
    QCOMPARE(wavError, about(QStringLiteral("show.wav")));
}

// No window system is needed, but the application object is: the loader's candidates depend on the
// program's folder and the failure signal on an event loop. The moc file is included because the
// class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(Mp3FileRecorderTest)
#include "tst_mp3filerecorder.moc"
