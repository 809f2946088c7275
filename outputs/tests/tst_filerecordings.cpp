// File recordings 1 and 2 and the recording router, driven as the
// application wires them: the router is the engine's recording control and
// StartRecording and StopRecording come over the HTTP API. An MP3 recording
// and an MKV recording with its WAV companion are read back with
// libavformat; recording 2 starts and stops with recording 1 and both show
// in the state document; the router sends each format to its service; no
// recording is left running when recording 1 ends by itself; a start that
// replaces a running recording finishes its file first; two recordings of
// one stem started in the same second get two files; MP4 file recordings
// are fragmented while the fault-tolerant switch is on; stopped recordings
// whose encoders lag are finishing until their files are closed.
#include "engine/engine.h"
#include "engine/settings/settings.h"
#include "media/encode/encodesession.h"
#include "media/encode/tests/outputfiles.h"
#include "outputs/outputmanager.h"
#include "outputs/recorder.h"
#include "outputs/recordingrouter.h"
#include "outputs/tests/outputstudio.h"
#include "outputs/wavfilerecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace tolv;
using namespace tolv::media;

namespace {

// Adds the recording side to the shared studio. The base is built first, so the engine, render
// engine, sound feed and output manager exist before the recorder and router take references to
// them. On the way out the router goes before the recorder, and both go before the base's members.
struct Studio : test::OutputStudio {
    Recorder recorder{engine, render, feed.audio, engine.settings()};
    RecordingRouter router{engine, recorder, manager};

    explicit Studio(const QString& folder)
        : OutputStudio(folder)
    {
        // Set in the constructor's body because the router is complete only then. From here
        // StartRecording and StopRecording calls reach it through the engine until the destructor
        // takes it away.
        engine.setRecordingControl(&router);
    }
    ~Studio()
    {
        // Stops first, while the router, the recorder and the manager are all alive, and clears
        // the engine's pointer after that. A failed QVERIFY returns early from a test, so a
        // recording may still be running here.
        router.stopRecording();
        engine.setRecordingControl(nullptr);
    }

    // Counts the saved messages since the studio was built, not since the call: a test that has
    // seen one file saved and waits for the next must pass 2. Events are handled while it waits,
    // and it gives false after 20 seconds.
    bool waitForSaved(int count)
    {
        return QTest::qWaitFor([&] { return texts(QStringLiteral("녹화 파일을 저장했습니다: ")).size() >= count; },
                               20000);
    }
};

// The first track of the type, or null when the file has none, so callers check it before use. The
// pointer leads into the file's own track list and is good only as long as that ReadBack lives.
const test::Track* trackOf(const test::ReadBack& file, AVMediaType type)
{
    for (const test::Track& track : file.tracks) {
        if (track.type == type)
            return &track;
    }
    return nullptr;
}

// A file that can't be opened reads as empty, the same as an empty file. Callers therefore check
// the size or read the file back as well.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "<stem> - <date time>.<ext>" as the recordings name their files.
bool namedAsRecording(const QString& path, const QString& stem, const QString& ext)
{
    // Two digits, some text, a four-digit year, a time with dashes, then a space and at least one
    // more character: " - 05 March 2031 - 02-07-09 PM.mp3" matches, while ".mp3" straight after
    // the seconds does not. The pattern isn't anchored, so other text may stand between the stem
    // and the date.
    static const QRegularExpression stamp(QStringLiteral(" - \\d\\d .+ \\d{4} - \\d\\d-\\d\\d-\\d\\d .+"));
    const QString name = QFileInfo(path).fileName();
    return name.startsWith(stem) && name.endsWith(QLatin1Char('.') + ext)
        && stamp.match(name.mid(stem.size())).hasMatch();
}

} // namespace

// The tests share one temporary folder, removed with this object. Each test works in a subfolder
// named for it, so the tests that count the files in a folder see just their own.
class FileRecordingsTest : public QObject {
    Q_OBJECT

private slots:
    void mp3ThroughTheApi();
    void mkvWithWavCompanion();
    void secondRecordingWithTheFirst();
    void routerChoosesTheService_data();
    void routerChoosesTheService();
    void recording2FailingLeavesRecording1();
    void failedStartStartsNothing();
    void recording1EndingEndsTheRest();
    void replacedRecordingIsFinished();
    void fragmentedWhileFaultTolerant_data();
    void fragmentedWhileFaultTolerant();
    void stopWithNothingRunning();
    void stoppedRecordingsFinishTheirFiles();

private:
    // Only builds the path; nothing is created on disk here.
    QString folder(const char* name) { return dir_.filePath(QLatin1String(name)); }
    QTemporaryDir dir_;
};

void FileRecordingsTest::mp3ThroughTheApi()
{
    Studio s(folder("mp3"));
    s.configure([](OutputConfig& c) {
        c.recordingFormat = QStringLiteral("MP3");
        // 250 is not a bit rate MP3 has. The service takes 256 instead, which the status below
        // shows as 256 and the finished file as 256000 bits per second.
        c.recordingMp3Kbps = 250;
        c.recordingWav = true; // no companion for an MP3 recording
    });
    const test::Reply started = s.call(QStringLiteral("StartRecording"));
    QCOMPARE(started.status, 200);
    QCOMPARE(started.body, QByteArray("Function completed successfully."));
    QVERIFY(s.engine.state().recording);
    QVERIFY(s.manager.fileRecording(1));
    // The MP3 went to the output manager, and the MP4 recorder stayed idle.
    QVERIFY(!s.recorder.isRecording());
    // While a recording runs, the status text is the path of its file. It is copied now for use
    // after the stop.
    const QString path = s.engine.state().recordingStatusText;
    QVERIFY2(namedAsRecording(path, QStringLiteral("capture"), QStringLiteral("mp3")), qPrintable(path));
    QVERIFY(s.manager.wavPath(1).isEmpty());
    const OutputManager::Mp3Status status = s.manager.mp3Status(1);
    QVERIFY(status.running);
    QCOMPARE(status.file, path);
    QCOMPARE(status.kbps, 256);
    QCOMPARE(status.channels, 2);
    QCOMPARE(status.audio, QStringLiteral("Master"));
    // 120 pictures of 16683333 ns make 2.002 s, which is 96095 sound frames, or 200 whole blocks
    // of 480: 96000 frames fed in all.
    for (int i = 0; i < 120; ++i)
        s.step();
    // The frame count may trail the sound that was fed, so the test waits until it has passed half
    // of the 96000 frames.
    QTRY_VERIFY_WITH_TIMEOUT(s.manager.mp3Status(1).frames > 48000, 20000);
    // The bracket straight after filename1 also shows that no filename2 is given while recording 2
    // is off.
    QVERIFY(s.stateDocument().contains(QStringLiteral("filename1=\"%1\">True</recording>").arg(path)));

    QCOMPARE(s.call(QStringLiteral("StopRecording")).status, 200);
    QVERIFY(!s.engine.state().recording);
    QVERIFY(!s.manager.fileRecording(1));
    // Checked without waiting: an MP3 file is closed and reported by the time the call has
    // answered. The MKV tests have to wait for their message.
    QCOMPARE(s.texts(QStringLiteral("녹화 파일을 저장했습니다: ")), QStringList{"녹화 파일을 저장했습니다: " + path});
    const test::ReadBack file = test::readBack(path);
    QVERIFY(file.ok);
    QCOMPARE(file.format, QStringLiteral("mp3"));
    const test::Track* audio = trackOf(file, AVMEDIA_TYPE_AUDIO);
    QVERIFY(audio);
    QCOMPARE(audio->sampleRate, 48000);
    QCOMPARE(audio->channels, 2);
    QCOMPARE(audio->bitRate, qint64(256000));
    // The MP3 is the only file in the folder, so the WAV switch had no effect.
    QCOMPARE(QDir(folder("mp3")).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
}

void FileRecordingsTest::mkvWithWavCompanion()
{
    Studio s(folder("mkv"));
    s.configure([](OutputConfig& c) {
        c.recordingFormat = QStringLiteral("MKV");
        c.recordingWav = true;
    });
    QCOMPARE(s.call(QStringLiteral("StartRecording")).status, 200);
    const QString path = s.engine.state().recordingStatusText;
    QVERIFY2(namedAsRecording(path, QStringLiteral("capture"), QStringLiteral("mkv")), qPrintable(path));
    const QString wav = s.manager.wavPath(1);
    QCOMPARE(wav, WavFileRecorder::pathFor(path));
    // About one second of pictures. The count comes from the encoder, so this much has really been
    // written and not just queued.
    QVERIFY(s.pumpUntil([&] { return s.written() >= 60; }));
    // The companion's header counts its data after every batch.
    QTest::qWait(250);
    // Read while the recording still runs. No step is made during the wait above, so no new sound
    // is mixed and the file can settle. The size of the data is the little-endian number at byte
    // 40 of the 44-byte header, and it has to match what follows the header.
    const QByteArray partial = readAll(wav);
    QVERIFY(partial.size() > 44);
    QCOMPARE(qint64(qFromLittleEndian<quint32>(partial.constData() + 40)), qint64(partial.size() - 44));

    QCOMPARE(s.call(QStringLiteral("StopRecording")).status, 200);
    // The manager forgets the companion's path at the stop, which is why it was copied into wav
    // earlier.
    QVERIFY(s.manager.wavPath(1).isEmpty());
    QVERIFY(s.waitForSaved(1));
    const test::ReadBack file = test::readBack(path);
    QVERIFY(file.ok);
    QCOMPARE(file.format, QStringLiteral("matroska,webm"));
    const test::Track* video = trackOf(file, AVMEDIA_TYPE_VIDEO);
    const test::Track* audio = trackOf(file, AVMEDIA_TYPE_AUDIO);
    QVERIFY(video && audio);
    QCOMPARE(video->codec, QStringLiteral("h264"));
    QCOMPARE(audio->codec, QStringLiteral("aac"));
    QVERIFY(video->pts.size() >= 60);

    const QByteArray companion = readAll(wav);
    QCOMPARE(companion.left(44), WavFileRecorder::header(2, unsigned(companion.size() - 44)));
    // A stereo frame takes 4 bytes, so 48000 * 4 / 2 is 96000 bytes, or 24000 frames.
    QVERIFY(companion.size() > 44 + 48000 * 4 / 2); // more than half a second
}

void FileRecordingsTest::secondRecordingWithTheFirst()
{
    // Both recordings of the same stem and format, started in one second:
    // two files and two companions.
    Studio s(folder("two"));
    s.configure([](OutputConfig& c) {
        c.recordingFormat = QStringLiteral("MKV");
        c.recordingWav = true;
        c.recorder2.enabled = true;
        c.recorder2.format = QStringLiteral("MKV");
        c.recorder2.wav = true;
    });
    QCOMPARE(s.call(QStringLiteral("StartRecording")).status, 200);
    const QString one = s.engine.state().recordingStatusText;
    const QString two = s.engine.state().outputs.recording2File;
    QVERIFY(s.engine.state().outputs.recording2On);
    QVERIFY(s.manager.fileRecording(2));
    // File names carry the time to the second, so two recordings with the same stem and format
    // would get the same name unless the second one is made different.
    QVERIFY(!two.isEmpty() && one != two);
    QVERIFY(!s.manager.wavPath(2).isEmpty() && s.manager.wavPath(1) != s.manager.wavPath(2));
    // written() reports the slowest encoder, so both files have at least 30 pictures.
    QVERIFY(s.pumpUntil([&] { return s.written() >= 30; }));
    const QString state = s.stateDocument();
    QVERIFY2(state.contains(QStringLiteral("filename1=\"%1\" filename2=\"%2\">True</recording>").arg(one, two)),
             qPrintable(state));

    QCOMPARE(s.call(QStringLiteral("StopRecording")).status, 200);
    QVERIFY(!s.engine.state().recording);
    QVERIFY(!s.engine.state().outputs.recording2On);
    QVERIFY(!s.manager.fileRecording(1) && !s.manager.fileRecording(2));
    QVERIFY(s.manager.wavPath(1).isEmpty() && s.manager.wavPath(2).isEmpty());
    QVERIFY(s.waitForSaved(2));
    QVERIFY(test::readBack(one).ok);
    QVERIFY(test::readBack(two).ok);
    // Two MKV files and their two WAV companions.
    QCOMPARE(QDir(folder("two")).entryList(QDir::Files).size(), 4);
}

// The MP4 recorder takes a recording only when the format is exactly "MP4" and the source is
// output 0 or 1. The format is compared with its case, so "mp4" goes to the output manager like
// the other formats.
void FileRecordingsTest::routerChoosesTheService_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("programme");
    QTest::newRow("MP4 of output 1") << QStringLiteral("MP4") << 1 << true;
    QTest::newRow("MP4 of output 0") << QStringLiteral("MP4") << 0 << true;
    QTest::newRow("MP4 of output 2") << QStringLiteral("MP4") << 2 << false;
    QTest::newRow("mp4 in lower case") << QStringLiteral("mp4") << 1 << false;
    QTest::newRow("MKV") << QStringLiteral("MKV") << 1 << false;
    QTest::newRow("MP3") << QStringLiteral("MP3") << 1 << false;
    QTest::newRow("FFMPEG") << QStringLiteral("FFMPEG") << 1 << false;
}

void FileRecordingsTest::routerChoosesTheService()
{
    QFETCH(QString, format);
    QFETCH(int, source);
    QFETCH(bool, programme);
    Studio s(folder("choice"));
    s.configure([&](OutputConfig& c) {
        c.recordingFormat = format;
        c.recordingSource = source;
    });
    QCOMPARE(s.router.usesMp4Recorder(), programme);
    QString error;
    QVERIFY2(s.router.startRecording(&error), qPrintable(error));
    QCOMPARE(s.recorder.isRecording(), programme);
    QCOMPARE(s.manager.fileRecording(1), !programme);
    // A format changed while recording does not change which service stops.
    s.configure([](OutputConfig& c) { c.recordingFormat = QStringLiteral("MKV"); });
    // In the rows the MP4 recorder started, the settings now say MKV. A router that asked the
    // settings again would stop the output manager and leave the recorder running.
    s.router.stopRecording();
    // The recorder may take a while to stop, so it is waited for; the output manager's recording
    // is checked without a wait of its own.
    QTRY_VERIFY_WITH_TIMEOUT(!s.recorder.isRecording(), 20000);
    QVERIFY(!s.manager.fileRecording(1));
    QVERIFY(!s.engine.state().recording);
}

void FileRecordingsTest::recording2FailingLeavesRecording1()
{
    Studio s(folder("fail2"));
    s.configure([](OutputConfig& c) {
        c.recordingFormat = QStringLiteral("MKV");
        c.recorder2.enabled = true;
        c.recorder2.format = QStringLiteral("MP3");
        // An MP3 holds nothing but sound, so with no sound chosen recording 2 has nothing to
        // record and must refuse to start. Its WAV companion must not start either.
        c.recorder2.audio = QStringLiteral("None");
        c.recorder2.wav = true;
    });
    // The call still succeeds: recording 2 failing is reported in a message and not in the answer.
    QCOMPARE(s.call(QStringLiteral("StartRecording")).status, 200);
    QVERIFY(s.engine.state().recording);
    QVERIFY(s.manager.fileRecording(1));
    QVERIFY(!s.manager.fileRecording(2));
    QVERIFY(s.manager.wavPath(2).isEmpty());
    QCOMPARE(s.texts(QStringLiteral("녹화 2")),
             QStringList{QStringLiteral("녹화 2를 시작할 수 없습니다: 녹음할 소리가 없습니다.")});
}

void FileRecordingsTest::failedStartStartsNothing()
{
    Studio s(folder("fail1"));
    s.configure([](OutputConfig& c) {
        c.recordingFormat = QStringLiteral("MP3");
        // Here recording 1 is the one that can't start. Recording 2 has valid settings, so only
        // the failure of recording 1 can keep it from starting.
        c.recordingAudio = QStringLiteral("None");
        c.recorder2.enabled = true;
        c.recorder2.format = QStringLiteral("MKV");
        c.recorder2.wav = true;
    });
    const test::Reply reply = s.call(QStringLiteral("StartRecording"));
    QVERIFY(reply.status != 200);
    QVERIFY2(reply.body.contains("녹음할 소리가 없습니다."), reply.body.constData());
    QVERIFY(!s.engine.state().recording);
    QVERIFY(!s.manager.fileRecording(1) && !s.manager.fileRecording(2));
    QVERIFY(s.manager.wavPath(1).isEmpty() && s.manager.wavPath(2).isEmpty());
    // A refused start leaves no empty file behind, neither a recording nor a companion.
    QVERIFY(QDir(folder("fail1")).entryList(QDir::Files).isEmpty());
}

void FileRecordingsTest::recording1EndingEndsTheRest()
{
    Studio s(folder("orphans"));
    s.configure([](OutputConfig& c) {
        c.recordingFormat = QStringLiteral("MKV");
        c.recordingWav = true;
        c.recorder2.enabled = true;
        c.recorder2.format = QStringLiteral("MP3");
    });
    QCOMPARE(s.call(QStringLiteral("StartRecording")).status, 200);
    QVERIFY(s.manager.fileRecording(2));
    QVERIFY(!s.manager.wavPath(1).isEmpty());
    // This waits for recording 1 alone, as the MP3 of recording 2 has no encode session and
    // written() doesn't count it.
    QVERIFY(s.pumpUntil([&] { return s.written() >= 10; }));
    // Recording 1's writer fails (a full disk, say).
    QCOMPARE(s.sessions().size(), 1);
    // The signal is emitted by hand in place of a real write error. The checks that follow don't
    // run the event loop first, so everything has to be ended within the emit.
    emit s.sessions().at(0)->failed(QStringLiteral("No space left on device"));
    QCOMPARE(s.texts(QStringLiteral("녹화 1 오류: ")), QStringList{"녹화 1 오류: No space left on device"});
    QVERIFY(!s.engine.state().recording);
    QVERIFY(!s.manager.fileRecording(1));
    QVERIFY(!s.manager.fileRecording(2));
    QVERIFY(!s.engine.state().outputs.recording2On);
    QVERIFY(s.manager.wavPath(1).isEmpty());
    // Recording 2's file was finished and reported.
    QVERIFY(s.waitForSaved(2));
}

void FileRecordingsTest::replacedRecordingIsFinished()
{
    Studio s(folder("replaced"));
    Settings settings = s.engine.settings();
    settings.recording.faultTolerant = false; // a plain MP4 is unreadable without its trailer
    s.engine.setSettings(settings);
    // Done after setSettings, because configure starts from the outputs' settings the engine holds
    // at that moment.
    s.configure([](OutputConfig& c) { c.recorder2.format = QStringLiteral("MP4"); });
    QString error;
    // Started at the manager, past the router: recording 2 runs alone, without recording 1.
    QVERIFY2(s.manager.startFileRecording(2, &error), qPrintable(error));
    const QString first = s.engine.state().outputs.recording2File;
    QVERIFY(s.pumpUntil([&] { return s.written() >= 30; }));
    // No stop comes before this second start, so the manager itself has to finish the first file.
    QVERIFY(s.manager.startFileRecording(2, &error));
    const QString second = s.engine.state().outputs.recording2File;
    QVERIFY(first != second);
    QVERIFY(s.waitForSaved(1));
    // Saved once; the text names the pictures it lacks when the frame
    // clock here missed some.
    const QStringList saved = s.texts(QStringLiteral("녹화 파일을 저장했습니다: "));
    // The second recording is still running, so the one message can only be the first file's.
    QCOMPARE(saved.size(), 1);
    QVERIFY2(saved.first() == "녹화 파일을 저장했습니다: " + first
                 || saved.first().startsWith("녹화 파일을 저장했습니다: " + first + " (드롭 프레임 "),
             qPrintable(saved.first()));
    const test::ReadBack file = test::readBack(first);
    // With the fault-tolerant switch off, the file can be read only if its trailer was written,
    // which shows it was closed properly and not just abandoned.
    QVERIFY(file.ok);
    const test::Track* video = trackOf(file, AVMEDIA_TYPE_VIDEO);
    QVERIFY(video && video->pts.size() >= 30);
    s.manager.stopFileRecording(2);
}

void FileRecordingsTest::fragmentedWhileFaultTolerant_data()
{
    QTest::addColumn<bool>("faultTolerant");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void FileRecordingsTest::fragmentedWhileFaultTolerant()
{
    QFETCH(bool, faultTolerant);
    Studio s(folder(faultTolerant ? "fragmented" : "plain"));
    Settings settings = s.engine.settings();
    settings.recording.faultTolerant = faultTolerant;
    s.engine.setSettings(settings);
    // Source 2 makes the router pass over the MP4 recorder, as in the "MP4 of output 2" row.
    s.configure([](OutputConfig& c) { c.recordingSource = 2; }); // an MP4 the output manager records
    QCOMPARE(s.call(QStringLiteral("StartRecording")).status, 200);
    QVERIFY(s.manager.fileRecording(1));
    const QString path = s.engine.state().recordingStatusText;
    QVERIFY(s.pumpUntil([&] { return s.written() >= 30; }));
    QCOMPARE(s.call(QStringLiteral("StopRecording")).status, 200);
    QVERIFY(s.waitForSaved(1));
    // "moof" is the box that opens each fragment of a fragmented MP4; a plain MP4 has none. An
    // unreadable file would pass as plain here, which the read-back on the next line rules out.
    QCOMPARE(readAll(path).contains("moof"), faultTolerant);
    QVERIFY(test::readBack(path).ok);
}

void FileRecordingsTest::stopWithNothingRunning()
{
    Studio s(folder("idle"));
    QSignalSpy changed(&s.engine, &Engine::recordingChanged);
    s.router.stopRecording();
    // A stop with nothing to stop must be silent, with neither a change signal nor a message. The
    // studio's destructor makes such a stop after every test that has already ended its recording.
    QVERIFY(changed.isEmpty());
    QVERIFY(s.messages.isEmpty());
    QVERIFY(!s.engine.state().recording);
}

void FileRecordingsTest::stoppedRecordingsFinishTheirFiles()
{
    // Both recordings stopped while their encoders have not taken a picture
    // yet: off for the engine at once, finishing with the seconds of
    // pictures left until each file is closed, then saved with every
    // picture it had queued.
    Studio s(folder("finishing"));
    s.configure([](OutputConfig& c) {
        c.recordingFormat = QStringLiteral("MKV");
        c.recorder2.enabled = true;
        c.recorder2.format = QStringLiteral("MKV");
    });
    // Made before the start, so the encoders are held from their first picture on. Being declared
    // after the studio, it is destroyed before it, and the encoders are free again when the studio
    // stops its recordings, even if a check fails halfway.
    test::EncodeGate gate; // let go before the studio goes
    QSignalSpy finishing(&s.manager, &OutputManager::finishingChanged);
    QCOMPARE(s.call(QStringLiteral("StartRecording")).status, 200);
    const QString one = s.engine.state().recordingStatusText;
    const QString two = s.engine.state().outputs.recording2File;
    // Pictures until each encoder holds three seconds of them.
    const auto leastQueued = [&s] {
        const QList<EncodeSession*> sessions = s.sessions();
        // Gives 0 unless exactly two sessions exist, so the wait below can't end before both
        // encoders are there.
        int least = sessions.size() == 2 ? std::numeric_limits<int>::max() : 0;
        for (EncodeSession* session : sessions)
            least = std::min(least, session->output.stats().queued);
        return least;
    };
    // 3 * 59.94 is 179.82, cut to 179, and the wait asks for more: at least 180 pictures in each
    // queue, which is 3.003 s.
    const int held = int(3 * test::OutputStudio::kRate);
    QVERIFY(QTest::qWaitFor(
        [&] {
            // Steps directly because pumpUntil makes no more pictures once a queue holds three,
            // and with the encoders held it would run into its time limit.
            s.step();
            return leastQueued() > held;
        },
        30000));
    // Recordings still running don't count as finishing, however much they have queued.
    QVERIFY(!s.manager.recordingsFinishing().any());
    QCOMPARE(finishing.size(), 0);
    for (EncodeSession* session : s.sessions()) {
        const LibavOutput::Stats stats = session->output.stats();
        QCOMPARE(stats.framesWritten, 0);
        // The queues took the whole three seconds without dropping a picture, which the exact
        // counts at the end depend on.
        QCOMPARE(stats.framesDropped, 0);
    }

    QCOMPARE(s.call(QStringLiteral("StopRecording")).status, 200);
    // The pictures each encoder holds once stopped: a picture repeated for
    // the time that passed before the stop is among them.
    QList<qint64> queued;
    // The sessions remain the manager's children after the stop, until their files are done. Their
    // counts have to be read now, before the gate lets the encoders go on.
    const QList<EncodeSession*> stoppedSessions = s.sessions();
    QCOMPARE(stoppedSessions.size(), 2);
    for (EncodeSession* session : stoppedSessions) {
        const LibavOutput::Stats stats = session->output.stats();
        QCOMPARE(stats.framesWritten, 0);
        queued << stats.framesIn + stats.framesRepeated;
    }
    QVERIFY(!s.engine.state().recording);
    QVERIFY(!s.engine.state().outputs.recording2On);
    QVERIFY(!s.manager.fileRecording(1) && !s.manager.fileRecording(2));
    // One signal for each recording that went from running to finishing.
    QCOMPARE(finishing.size(), 2);
    const OutputManager::Finishing stopped = s.manager.recordingsFinishing();
    QVERIFY(stopped.any());
    QCOMPARE(stopped.files, (QStringList{one, two}));
    // The seconds of both files are added up: 2 * 180 pictures at 59.94 make 6.006 s.
    QVERIFY2(stopped.seconds > 6.0, qPrintable(QString::number(stopped.seconds)));
    // Gives a file that was wrongly taken as done the chance to show up before the checks are
    // repeated.
    QCoreApplication::processEvents();
    QVERIFY(s.manager.recordingsFinishing().any());
    QVERIFY(s.texts(QStringLiteral("녹화 파일을 저장했습니다: ")).isEmpty());

    gate.release();
    QVERIFY(s.waitForSaved(2));
    const OutputManager::Finishing done = s.manager.recordingsFinishing();
    QVERIFY(!done.any());
    QCOMPARE(done.seconds, 0.0);
    QVERIFY(done.files.isEmpty());
    // Two more signals, one as each file is closed.
    QCOMPARE(finishing.size(), 4);
    QList<qint64> written;
    for (const QString& path : {one, two}) {
        const test::ReadBack file = test::readBack(path);
        QVERIFY(file.ok);
        const test::Track* video = trackOf(file, AVMEDIA_TYPE_VIDEO);
        QVERIFY(video);
        written << video->pts.size();
    }
    // The sessions may be listed in another order than the files, so both lists are sorted and
    // compared as plain counts.
    std::sort(queued.begin(), queued.end());
    std::sort(written.begin(), written.end());
    // The counts must be equal, not just close: a picture lost or added between the stop and the
    // closing of a file would show here.
    QCOMPARE(written, queued);
}

QTEST_MAIN(FileRecordingsTest)
#include "tst_filerecordings.moc"
