// The replay manager on a production with a replay session: following the
// session folder (the log file and its name, closing while recording), the
// recording operations and the range reported to the engine, Delete All
// (its refusals and which files go), the disk estimates, the background
// music (decoded, cut at its limit, cleared) and the multiview hand-over.
#include "replay/recordings/replayexporter.h"
#include "replay/replaymanager.h"
#include "replay/replayplayer.h"
#include "replay/recordings/replayreader.h"
#include "replay/recordings/replayrecorder.h"
#include "replay/tests/replaystudio.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using namespace tolv::replay;

namespace {

// Adds a manager to the shared studio and makes it the engine's replay control, so that dispatched
// functions reach the recorder.
struct Studio : test::ReplayStudio {
    // Held by pointer so that a test can end it early. As a member of the derived struct it is
    // destroyed before the engine, cache and frames of the base.
    std::unique_ptr<ReplayManager> manager;

    Studio()
    {
        manager = std::make_unique<ReplayManager>(rig.engine, render, cache, frames, audio);
        // The recorder is told of 1 TiB free (2 to the power of 40 bytes), so the tests don't
        // depend on the disk of the machine.
        manager->recorder().setFreeSpace([](const QString&) { return qint64(1) << 40; });
        rig.engine.setReplayControl(manager.get());
    }
    // This body runs before the members are destroyed, so the engine drops its pointer while the
    // manager is still alive.
    ~Studio() { rig.engine.setReplayControl(nullptr); }
    // The control is taken away first, so the engine can't call the manager through it while the
    // session closes. It is not set again, and tests call the manager directly afterwards.
    void closeSession()
    {
        rig.engine.setReplayControl(nullptr);
        rig.engine.area<ReplayArea>()->closeReplaySession();
    }
    // Gives camera 1 a picture to record. The live frame is set first and then polled, so call
    // this before the recording starts.
    void showCamera()
    {
        QImage picture(test::kStudioSize, QImage::Format_RGBA8888_Premultiplied);
        picture.fill(Qt::red);
        cache.setLiveFrame(cam1, picture);
        cache.pollLiveFrames();
    }
};

// Lists files only, without folders. A folder that does not exist gives an empty list.
QStringList filesIn(const QString& folder)
{
    QStringList out = QDir(folder).entryList(QDir::Files, QDir::Name);
    return out;
}

// Makes the parent folders and writes a single byte, so the file exists but holds neither a
// recording nor a sound.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

class ReplayManagerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Must come before the first studio, whose engine is built with the installed areas.
        installAreas({[](AreaContext& context) { return std::make_unique<ReplayArea>(context); }});
    }

    void followsTheFolder()
    {
        Studio s;
        // No signal is sent by the test before this, so the manager must take up a session that is
        // already open when it is built.
        QCOMPARE(s.manager->folder(), s.folder());
        QVERIFY(QFileInfo(dataFolder(s.folder())).isDir());
        QVERIFY(QFileInfo(s.folder() + QStringLiteral("/music")).isDir());
        // The log is named after the time it was made, to the second, as in "2026-01-01
        // 101010.log". The check below parses the name without its suffix.
        const QString log = s.manager->logPath();
        QVERIFY(QFileInfo(log).isFile());
        QCOMPARE(QFileInfo(log).absolutePath(), s.folder());
        QVERIFY(QDateTime::fromString(QFileInfo(log).completeBaseName(), QStringLiteral("yyyy-MM-dd HHmmss"))
                    .isValid());
        // A change of the state with the same folder makes no new log.
        emit s.rig.engine.replayChanged();
        QCOMPARE(s.manager->logPath(), log);
        QCOMPARE(QDir(s.folder()).entryList({QStringLiteral("*.log")}, QDir::Files).size(), 1);
        // The player paints the Replay output routes.
        QVERIFY(bool(s.frames.replayPicture));
        // The frames outlive the manager, so its end must also take back the picture function it
        // set there.
        s.manager.reset();
        QVERIFY(!s.frames.replayPicture);
    }

    void reopeningKeepsTheLog()
    {
        // Closing and reopening the same folder within one second gives the
        // same log, whose lines stay.
        for (int attempt = 0; attempt < 5; ++attempt) {
            // A new studio for each attempt gives a log with a fresh time, so a failed attempt
            // does not spoil the next one.
            Studio s;
            // Taken before closing and again after reopening. If both are equal and the log's name
            // has the same time, making, closing and reopening it all fell within one second.
            const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmmss"));
            const QString log = s.manager->logPath();
            {
                // The inner block closes the file, so the line is on disk before the manager opens
                // the log again.
                QFile file(log);
                QVERIFY(file.open(QIODevice::Append));
                file.write("kept\n");
            }
            // A full copy, because closing the session clears the state. Putting it back and
            // sending replayChanged is what reopening looks like to the manager.
            const ReplayState open = s.replay();
            s.closeSession();
            QVERIFY(s.manager->folder().isEmpty());
            QVERIFY(s.manager->logPath().isEmpty());
            s.replay() = open;
            emit s.rig.engine.replayChanged();
            const QString after = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmmss"));
            if (before != after || !log.contains(before))
                continue; // a second boundary passed: try again
            QCOMPARE(s.manager->logPath(), log);
            QFile file(log);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The content must match exactly: a truncated log would be empty, and a second heading
            // would add to it.
            QCOMPARE(file.readAll(), QByteArray("kept\n"));
            return;
        }
        QFAIL("no attempt stayed within one second");
    }

    void logThatCannotBeMade()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/Game");
        // Folders stand where the logs of the next seconds would go.
        const QDateTime now = QDateTime::currentDateTime();
        // Five folders cover the current second and the next four, so a log made a little later
        // still meets a folder of its name and can't be opened as a file.
        for (int i = 0; i < 5; ++i)
            QDir().mkpath(folder + u'/' + now.addSecs(i).toString(QStringLiteral("yyyy-MM-dd HHmmss")) +
                          QStringLiteral(".log"));
        // Uses the plain studio and a manager on the stack, which is never set as the engine's
        // control. Declared last, the manager is destroyed before the studio.
        test::ReplayStudio studio;
        ReplayManager manager(studio.rig.engine, studio.render, studio.cache, studio.frames, studio.audio);
        // Connected after the manager has taken up the studio's own folder, so only messages about
        // the new folder are counted.
        QSignalSpy messages(&manager, &ReplayManager::message);
        // Only the folder differs from the open session, so the manager has to notice the change
        // by the path alone.
        ReplayState other = studio.replay();
        other.config.folder = folder;
        studio.replay() = other;
        emit studio.rig.engine.replayChanged();
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.first().first().toString().startsWith(QStringLiteral("리플레이 세션 로그를 만들 수 없습니다: ")));
        // The session goes on, and the report is not repeated.
        QCOMPARE(manager.folder(), folder);
        emit studio.rig.engine.replayChanged();
        // A tick is tried as well as a signal, since both could lead the manager to try the log
        // again.
        studio.tickAt(1000);
        QCOMPARE(messages.count(), 1);
    }

    void recordingAndClosing()
    {
        Studio s;
        s.showCamera();
        // With the clock at 0 the recording must start at t0, so t0 is the replay time of clock 0
        // and the later limits are counted from it.
        s.rig.clock->set(0);
        QVERIFY(s.rig.engine.dispatch(QStringLiteral("ReplayStartRecording")).ok);
        QVERIFY(s.manager->recorder().isRecording());
        QVERIFY(s.replay().recording);
        QCOMPARE(s.replay().recordingStartMs, s.t0);
        // One tick each 40 ms up to 2000 makes 50 ticks, or 25 a second.
        for (int ms = 40; ms <= 2000; ms += 40)
            s.tickAt(ms);
        QVERIFY(s.rig.engine.dispatch(QStringLiteral("ReplayStopRecording")).ok);
        QVERIFY(!s.manager->recorder().isRecording());
        QVERIFY(!s.replay().recording);
        // The range of the recording reached the engine.
        QVERIFY(s.replay().firstMs >= s.t0 && s.replay().firstMs < s.t0 + 100);
        // The limits leave some room at both ends: the first frame may come up to 100 ms late and
        // the last up to 100 ms before the end.
        QVERIFY(s.replay().lastMs >= s.t0 + 1900);
        // About 50 frames are due from the 50 ticks; asking for more than 40 allows for a few lost
        // at the start and the end.
        QVERIFY(s.manager->reader().framesOf(1) > 40);
        // The log has the recorder's lines.
        QFile log(s.manager->logPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.size() > 0);

        // Closing the session while recording stops the recorder; the
        // engine's state is left to the engine.
        QVERIFY(s.rig.engine.dispatch(QStringLiteral("ReplayStartRecording")).ok);
        s.closeSession();
        QVERIFY(!s.manager->recorder().isRecording());
        QVERIFY(s.manager->folder().isEmpty());
        QString error;
        // Called on the manager itself, since the engine has no control any more. Without a folder
        // it refuses and gives the reason.
        QVERIFY(!s.manager->startReplayRecording(&error));
        QCOMPARE(error, QStringLiteral("There is no replay session folder."));
    }

    void deleteAllRefusals()
    {
        Studio s;
        s.showCamera();
        QString error;
        // Recording and export are both under way before the first refusal, so the test can tell
        // which of them is named first.
        QVERIFY(s.manager->startReplayRecording(&error));
        ReplayEvent event;
        event.id = 1;
        event.inMs = s.t0;
        event.outMs = s.t0 + 3'600'000; // an hour: it runs through the test
        ReplayExportOptions options;
        options.quality = QStringLiteral("Avi");
        QSignalSpy messages(s.manager.get(), &ReplayManager::message);
        QVERIFY(s.manager->exportReplayEvents({event}, options, &error, false));
        QCOMPARE(messages.last().first().toString(), QStringLiteral("리플레이 이벤트 1개를 내보내는 중..."));
        // The export must still run at the second refusal. The long event sees to that, so
        // shortening it would make the result depend on timing.
        QVERIFY(s.manager->exporter().isRunning());
        // Recording is named first, then the export.
        QVERIFY(!s.manager->deleteReplayRecordings(&error));
        QCOMPARE(error, QStringLiteral("Stop the replay recording before Delete All."));
        // With the recording stopped, the export is the only reason left to refuse.
        s.manager->stopReplayRecording();
        QVERIFY(!s.manager->deleteReplayRecordings(&error));
        QCOMPARE(error, QStringLiteral("Wait for the export to finish before Delete All."));
        QVERIFY(s.rig.engine.replayControl());
    }

    // Works on plain files through the static function, without an engine or a manager. The kept
    // and the deleted files lie side by side, so a pattern that is too wide or too narrow fails on
    // a named path.
    void deletePatterns()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/Game");
        const QString data = dataFolder(folder);
        const QString shared = dir.path() + QStringLiteral("/Disk2");
        // Where this session's recordings go inside the other storage location; the second
        // camera's file is put there.
        const QString sharedFolder = storageFolder(folder, shared);
        std::array<QString, 8> storage;
        // Only index 1, the second camera, has a storage location of its own. The other entries
        // stay empty.
        storage[1] = shared;
        // Several of these begin with "stream-" or lie in the music and export folders, so neither
        // the prefix nor the place alone may decide.
        const QString kept[] = {folder + QStringLiteral("/replay-events.xml"),
                                folder + QStringLiteral("/replay-events.xml.backup"),
                                folder + QStringLiteral("/tags.txt"),
                                folder + QStringLiteral("/2026-01-01 101010.log"),
                                folder + QStringLiteral("/stream-notes.txt"),
                                folder + QStringLiteral("/music/stream-song.wav"),
                                folder + QStringLiteral("/export/stream-1.avi"),
                                // Another session's recording in the shared storage folder.
                                sharedFolder + QStringLiteral("/stream-20260101-101010-2.mjpg")};
        // The file in the shared folder goes because this session's data folder has an index of
        // the same name, ending in "-2.mjpg.vidx". Its neighbour from 20260101 has no such index
        // and is kept.
        const QString gone[] = {folder + QStringLiteral("/stream-20260102-101010-1.mjpg"),
                                folder + QStringLiteral("/stream-20260102-101010-9.wav"),
                                data + QStringLiteral("/stream-20260102-101010-1.mjpg.vidx"),
                                data + QStringLiteral("/stream-20260102-101010-2.mjpg.vidx"),
                                data + QStringLiteral("/stream-20260102-101010-9.wav.aidx"),
                                sharedFolder + QStringLiteral("/stream-20260102-101010-2.mjpg")};
        for (const QString& path : kept)
            touch(path);
        for (const QString& path : gone)
            touch(path);
        // An index whose header names a file elsewhere: the header is not used.
        const QString victim = dir.path() + QStringLiteral("/elsewhere/stream-20260103-101010-3.mjpg");
        {
            // A real writer is used so that the index has a valid header with the path of the
            // outside file. The block ends it, and so closes both files, before the deletion.
            VideoSegmentWriter writer;
            QVERIFY(writer.open(victim, data + QStringLiteral("/stream-20260103-101010-3.mjpg.vidx"),
                                test::kStudioSize, 25.0, nullptr));
        }
        // Checked before the deletion too, so that finding the file afterwards means it was
        // spared.
        QVERIFY(QFileInfo(victim).isFile());

        QString error;
        QVERIFY2(ReplayManager::deleteRecordingsIn(folder, storage, &error), qPrintable(error));
        for (const QString& path : kept)
            QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
        for (const QString& path : gone)
            QVERIFY2(!QFileInfo(path).exists(), qPrintable(path));
        QVERIFY(QFileInfo(victim).isFile());
        // The index of the outside file is deleted with the others; only the file that its header
        // names stays.
        QVERIFY(filesIn(data).isEmpty());

        // What cannot be removed is counted: a folder where camera 4's data
        // file of an index would be.
        touch(data + QStringLiteral("/stream-20260104-101010-4.mjpg.vidx"));
        // Making a file inside turns "stream-20260104-101010-4.mjpg" into a folder that isn't
        // empty, which can't be removed as a file.
        touch(folder + QStringLiteral("/stream-20260104-101010-4.mjpg/inside"));
        QVERIFY(!ReplayManager::deleteRecordingsIn(folder, storage, &error));
        // Only the data path is counted, so the error names one file although an index belongs to
        // it.
        QCOMPARE(error, QStringLiteral("1 recording file(s) could not be deleted."));
        // Without a session folder there is nothing to delete, and that counts as success.
        QVERIFY(ReplayManager::deleteRecordingsIn(QString(), storage, &error));
    }

    void deleteAllForgetsTheRange()
    {
        Studio s;
        // Ten frames at 40 ms steps: the first lies at t0 and the last at t0 + 9 * 40 = t0 + 360,
        // the value expected below.
        s.video(1, 10, [](int) { return QColor(Qt::red); });
        emit s.render.frameTick();
        // The range reaches the engine's state on a tick, so one is needed here and another after
        // the deletion.
        s.tickAt(600);
        QCOMPARE(s.replay().lastMs, s.t0 + 360);
        QString error;
        QVERIFY(s.manager->deleteReplayRecordings(&error));
        QCOMPARE(s.manager->reader().framesOf(1), qint64(0));
        QCOMPARE(s.manager->diskBytes(), qint64(0));
        s.tickAt(1200);
        // With no frames left the end falls back to 0 and does not keep the old 360.
        QCOMPARE(s.replay().lastMs, qint64(0));
        // Delete All removes recordings only; the event list of the session stays on disk.
        QVERIFY(QFileInfo(s.folder() + QStringLiteral("/replay-events.xml")).isFile());
    }

    void estimates()
    {
        Studio s;
        // Gives a third camera a source, so the estimate below divides by three cameras.
        s.replay().config.cameras[2].kind = ReplayCameraSource::Output;
        // This is the manager's own source of free space, apart from the one the Studio gave to
        // the recorder.
        s.manager->setFreeSpace([](const QString&) { return qint64(100'000'000'000); });
        QCOMPARE(s.manager->freeBytes(), qint64(100'000'000'000));
        QCOMPARE(s.manager->remainingSeconds(), qint64(100'000'000'000) / (3 * 43 * 125'000));
        // Three cameras at 43 * 125'000 bytes a second use 16'125'000 bytes a second;
        // 100'000'000'000 divided by that is 6201.5, cut to 6201.
        QCOMPARE(ReplayManager::secondsFor(100'000'000'000, 3, 43), qint64(6201));
        // With no cameras the divisor would be 0, so the answer is 0 seconds. The same holds below
        // for an empty folder and a rate of 0.
        QCOMPARE(ReplayManager::secondsFor(100, 0, 43), qint64(0));
        QCOMPARE(ReplayManager::estimateSeconds(QString(), 1, 43), qint64(0));
        QCOMPARE(ReplayManager::estimateSeconds(s.folder(), 1, 0), qint64(0));
        // A folder that does not exist yet is measured on its nearest parent.
        const qint64 parent = ReplayManager::estimateSeconds(s.dir.path(), 1, 1);
        const qint64 missing = ReplayManager::estimateSeconds(s.dir.path() + QStringLiteral("/a/b/c"), 1, 1);
        QVERIFY(parent > 0);
        // The static estimate reads the real disk, whose free space can change between the two
        // calls, so they need only agree within one percent.
        QVERIFY(std::abs(double(missing - parent)) < 0.01 * double(parent));
        s.closeSession();
        // The free space set above no longer counts once there is no session folder to measure.
        QCOMPARE(s.manager->freeBytes(), qint64(0));
    }

    void music()
    {
        Studio s;
        const QString wav = s.dir.path() + QStringLiteral("/song.wav");
        {
            // Three seconds of a tone in a float WAV file, as the recorder writes them.
            AudioSegmentWriter writer;
            QVERIFY(writer.open(wav, s.dir.path() + QStringLiteral("/song.wav.aidx"), 2, nullptr));
            // Room for 480 stereo frames, or 10 ms at 48000 frames a second. The loop writes 300
            // such blocks, which makes three seconds.
            std::vector<float> block(960);
            for (int done = 0; done < 3 * 48000; done += 480) {
                for (int i = 0; i < 480; ++i)
                    block[size_t(2 * i)] = block[size_t(2 * i + 1)] = 0.25f * float(std::sin((done + i) * 0.05));
                // The time is given in milliseconds: 48 frames make one, so the second block
                // starts at 480 / 48 = 10.
                writer.append(block.data(), 480, done / 48.0);
            }
        }
        // Ten minutes of stereo sound: 600 seconds * 48000 frames * 2 channels.
        QCOMPARE(ReplayManager::kMusicFloats, qint64(57'600'000));
        std::atomic<bool> cancel{false};
        std::vector<float> samples;
        QString error;
        // The limit counts floats and not frames, so 96000 is one second of stereo out of the
        // three.
        QVERIFY(ReplayManager::decodeMusic(wav, 96000, cancel, &samples, &error));
        QCOMPARE(samples.size(), size_t(96000)); // cut at the limit
        samples.clear();
        QVERIFY(ReplayManager::decodeMusic(wav, ReplayManager::kMusicFloats, cancel, &samples, &error));
        // The file is shorter than the full limit, so all of it is decoded: 3 * 96000 = 288000
        // floats.
        QCOMPARE(samples.size(), size_t(3 * 96000));

        s.replay().musicFile = wav;
        emit s.rig.engine.replayChanged();
        // The music is decoded in the background, so the player must not be asked for it before
        // this returns.
        s.manager->waitForMusic();
        QCOMPARE(s.manager->player().musicFile(), wav);
        // A name of no file clears the music at once.
        s.replay().musicFile = s.dir.path() + QStringLiteral("/none.mp3");
        emit s.rig.engine.replayChanged();
        // There is no wait here: a file that doesn't exist needs no decoding, and the player
        // already has the new name when the signal returns.
        QCOMPARE(s.manager->player().musicFile(), s.replay().musicFile);
        // A file that is no sound is reported.
        const QString text = s.dir.path() + QStringLiteral("/notes.mp3");
        touch(text);
        // Connected only now, so the count holds just the report about the file that is no sound.
        QSignalSpy messages(s.manager.get(), &ReplayManager::message);
        s.replay().musicFile = text;
        emit s.rig.engine.replayChanged();
        s.manager->waitForMusic();
        QCOMPARE(messages.count(), 1);
        // Only the beginning of the message is fixed; the reason after the colon can differ.
        QVERIFY(messages.first().first().toString().startsWith(QStringLiteral("배경 음악을 읽을 수 없습니다: ")));
    }
};

QTEST_GUILESS_MAIN(ReplayManagerTest)
#include "tst_replaymanager.moc"
