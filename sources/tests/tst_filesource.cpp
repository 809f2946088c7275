// The file source driven like the media manager drives it: an engine on a
// manual clock, a media cache and a mixer, with files made by FFmpeg's lavfi
// in the test (a 1 kHz tone peaking at 0.5, and a short red H.264 clip with
// that tone). The player is paced by a manual clock, so the test decides how
// much of a file has played; it waits only for the player's thread to catch
// up with the clock.
#include "audio/mixer/audiomixer.h"
#include "engine/area.h"
#include "engine/tests/enginefixture.h"
#include "media/files/filedecoder.h"
#include "media/files/fileplayer.h"
#include "media/files/playclock.h"
#include "media/files/fileprobe.h"
#include "render/mediacache.h"
#include "sources/filesource.h"
#include "sources/tests/testmedia.h"

#include <QDataStream>
#include <QDir>
#include <QImage>
#include <QMutex>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

extern "C" {
#include <libavutil/log.h>
}

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

using namespace tolv;

namespace {

const QString kCannotOpen = QStringLiteral("파일을 열 수 없음");
const QString kNotMedia = QStringLiteral("이 프로그램이 열 수 있는 비디오·소리·그림 파일이 아닙니다");

// The log line of a file that cannot be played.
void expectCannotPlayLog()
{
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^File source .*: the file cannot be played")));
}

// Counts the ends the engine hears of, before the engine handles them.
class EndCounter : public Area {
public:
    QString name() const override { return QStringLiteral("endcounter"); }
    bool mediaEnded(InputItem&) override
    {
        ++ends;
        return false;
    }
    int ends = 0;
};

void installTestAreas()
{
    installAreas({[](AreaContext&) { return std::make_unique<EndCounter>(); }});
}

qint64 frames48(qint64 ms)
{
    return ms * 48;
}

struct Desk {
    test::Rig rig;
    MediaCache cache{rig.engine, QSize(1920, 1080)};
    audio::AudioMixer mixer;
    std::shared_ptr<media::ManualPlayClock> clock = std::make_shared<media::ManualPlayClock>();
    QUuid key;
    std::unique_ptr<media::FileSource> source;

    Desk(const QString& file, bool playing, bool loop = false)
    {
        key = rig.add(QStringLiteral("Clip"), InputType::Video);
        InputItem& it = item();
        it.file = file;
        it.playing = playing;
        it.loop = loop;
        it.hasAudio = true;
        cache.setLiveClock([c = clock] { return c->nowUs(); });
        cache.sync();
        source = std::make_unique<media::FileSource>(
            it, media::MediaContext{&rig.engine, &cache, &mixer, QSize(1920, 1080)}, clock);
    }

    InputItem& item() { return rig.item(key); }
    media::FilePlayer& player() { return *source->player(); }
    int ends() { return rig.engine.area<EndCounter>()->ends; }
    qint64 written() { return source->ring()->stats().written; }
    void apply() { source->apply(item()); }
    bool loaded() { return player().mediaStatus() == media::FilePlayer::Status::Loaded; }
    // Moves the player's clock and waits until the player has caught up.
    bool playFor(qint64 ms, const std::function<bool()>& caughtUp, int timeoutMs = 5000)
    {
        clock->advance(ms * 1000);
        return QTest::qWaitFor(caughtUp, timeoutMs);
    }
};

} // namespace

class FileSourceTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void initTestCase();
    void aToneReportsItsDuration();
    void aFileAddedNotPlayingIsPausedOnItsFirstPicture();
    void reportsComeAtOnceAndPositionsAtMostEvery90Ms();
    void aSeekBeforeLoadingIsMadeOnceLoaded();
    void theEndIsReportedOnceUnlessTheFileLoops_data();
    void theEndIsReportedOnceUnlessTheFileLoops();
    void aLoopingFileWithNothingToPlayEnds();
    void aLoopingFileDrawsIntoThePicturesOfThePassBefore();
    void soundReachesTheRingAtThePaceOfPlayback();
    void soundIsMixedAtItsOwnTime();
    void theClipsPicturesReachTheCache();
    void theSameRateAgainLeavesThePlayerAlone();
    void aNewFileCutsTheOldThreadOff();
    void heldPicturesKeepTheirContent();
    void filesThatCannotBeOpened_data();
    void filesThatCannotBeOpened();
    void playerErrorTexts_data();
    void playerErrorTexts();
    void probesWhatAFileHolds();
    void picturesKeepTheirAlpha_data();
    void picturesKeepTheirAlpha();

private:
    QTemporaryDir dir_;
    QString tone_; // 10 s, 16-bit mono WAV
    QString clip_; // 1 s red 320x240 H.264 at 25 fps with the tone in AAC
};

void FileSourceTest::initTestCase()
{
    av_log_set_level(AV_LOG_ERROR);
    QVERIFY(dir_.isValid());
    QString error;
    tone_ = dir_.filePath(QStringLiteral("tone.wav"));
    QVERIFY2(test::makeMedia(tone_, {QString(), test::toneGraph(10)}, &error), qPrintable(error));
    clip_ = dir_.filePath(QStringLiteral("clip.mp4"));
    QVERIFY2(test::makeMedia(clip_, {QStringLiteral("color=c=red:s=320x240:r=25:d=1"), test::toneGraph(1)}, &error),
             qPrintable(error));
}

void FileSourceTest::aToneReportsItsDuration()
{
    Desk desk(tone_, false);
    QTRY_COMPARE(desk.item().duration, qint64(10000));
    QVERIFY(desk.item().mediaError.isEmpty());
    QVERIFY(desk.mixer.hasSource(desk.key));
}

void FileSourceTest::aFileAddedNotPlayingIsPausedOnItsFirstPicture()
{
    Desk desk(clip_, false);
    QTRY_VERIFY(desk.loaded());
    QCOMPARE(desk.player().playbackState(), media::FilePlayer::State::Paused);
    QCOMPARE(desk.item().position, qint64(0));
    QVERIFY(desk.item().duration >= 1000);
    // The first picture shows though nothing plays: 320x240 padded to 16:9.
    QTRY_VERIFY([&] {
        desk.cache.pollLiveFrames();
        return desk.cache.frame(desk.key).size() == QSize(427, 240);
    }());
    const QImage picture = desk.cache.frame(desk.key);
    const QRgb middle = picture.pixel(213, 120);
    QVERIFY2(qRed(middle) > 220 && qGreen(middle) < 40 && qBlue(middle) < 40, qPrintable(QString::number(middle, 16)));
    QCOMPARE(qAlpha(picture.pixel(0, 120)), 0);
    // Nothing was played: no sound went out.
    QCOMPARE(desk.written(), qint64(0));
}

void FileSourceTest::reportsComeAtOnceAndPositionsAtMostEvery90Ms()
{
    Desk desk(tone_, false);
    QSignalSpy reports(&desk.rig.engine, &Engine::playbackProgress);
    QTRY_VERIFY(desk.loaded());
    QVERIFY(reports.count() >= 1); // loading reported the duration

    // The engine's clock stands still from here on, but for one step.
    int before = reports.count();
    desk.item().playing = true;
    desk.apply();
    QCOMPARE(reports.count(), before + 1); // play reports at once

    before = reports.count();
    for (qint64 t = 100; t <= 500; t += 100)
        QVERIFY(desk.playFor(100, [&] { return desk.player().position() >= t - 40; }));
    QCOMPARE(reports.count(), before); // positions came, within 90 ms of the last report

    desk.rig.clock->advance(90);
    QVERIFY(desk.playFor(100, [&] { return desk.player().position() >= 560; }));
    QCOMPARE(reports.count(), before + 1);
    QVERIFY(desk.item().position >= 560);
    QVERIFY(desk.playFor(100, [&] { return desk.player().position() >= 660; }));
    QCOMPARE(reports.count(), before + 1);

    desk.item().playing = false;
    desk.apply();
    QCOMPARE(reports.count(), before + 2); // pause
    desk.source->seek(4000);
    QCOMPARE(reports.count(), before + 3); // seek
    QCOMPARE(desk.item().position, qint64(4000));
}

void FileSourceTest::aSeekBeforeLoadingIsMadeOnceLoaded()
{
    Desk desk(tone_, false);
    desk.source->seek(2500); // before the player's thread had a chance to load
    QVERIFY(!desk.loaded());
    QTRY_VERIFY(desk.loaded());
    QCOMPARE(desk.player().position(), qint64(2500));
    QCOMPARE(desk.item().position, qint64(2500));
    QCOMPARE(desk.item().duration, qint64(10000));

    // Playing goes on from there.
    desk.item().playing = true;
    desk.apply();
    QVERIFY(desk.playFor(200, [&] { return desk.player().position() >= 2660; }));
}

void FileSourceTest::theEndIsReportedOnceUnlessTheFileLoops_data()
{
    QTest::addColumn<bool>("loop");
    QTest::newRow("once") << false;
    QTest::newRow("looping") << true;
}

void FileSourceTest::theEndIsReportedOnceUnlessTheFileLoops()
{
    QFETCH(bool, loop);
    Desk desk(clip_, true, loop);
    QSignalSpy reports(&desk.rig.engine, &Engine::playbackProgress);
    QTRY_VERIFY(desk.loaded());
    // 3.2 s of a 1 s file.
    for (int step = 0; step < 8; ++step) {
        const qint64 written = desk.written();
        desk.playFor(400, [&] { return desk.written() > written || desk.ends() > 0; });
    }
    if (loop) {
        QCOMPARE(desk.ends(), 0);
        QCOMPARE(desk.player().playbackState(), media::FilePlayer::State::Playing);
        QVERIFY(desk.item().playing);
        // It played on, from the start again: sound for the 3.2 s (and the lead) once the player caught up.
        QTRY_VERIFY2(desk.written() > frames48(3150), qPrintable(QString::number(desk.written())));
        QVERIFY2(desk.written() < frames48(3300), qPrintable(QString::number(desk.written())));
        QTRY_VERIFY(desk.player().position() < 1000);
        return;
    }
    QTRY_COMPARE(desk.ends(), 1);
    const int afterEnd = reports.count();
    QVERIFY(afterEnd >= 1); // the end reported though the engine's clock stood still
    QVERIFY(!desk.item().playing);
    QVERIFY(desk.item().completed);
    QCOMPARE(desk.item().position, desk.item().duration);
    QCOMPARE(desk.player().mediaStatus(), media::FilePlayer::Status::EndOfMedia);
    // More time brings no second end (a second report would come at once).
    desk.playFor(
        2000, [&] { return desk.ends() > 1; }, 300);
    QCOMPARE(desk.ends(), 1);

    // Played again, it starts from the beginning.
    desk.source->seek(0);
    desk.item().playing = true;
    desk.apply();
    QVERIFY(desk.playFor(300, [&] { return desk.player().position() >= 200 && desk.player().position() < 1000; }));
}

void FileSourceTest::aLoopingFileDrawsIntoThePicturesOfThePassBefore()
{
    // Five passes of a 3 s file, the last three pictures held as the media
    // cache and the frames in flight hold them: the pictures the passes are
    // drawn into are the few that were in use at once in the first two (a
    // pass, and the next one's start decoded ahead on the second decoder),
    // not new ones at every pass. A new picture is a new block of pixels,
    // told by its serial (the high half of its cache key).
    const QString file = dir_.filePath(QStringLiteral("loop3s.mp4"));
    QString error;
    QVERIFY2(test::makeMedia(file, {QStringLiteral("testsrc=s=160x120:r=25:d=3"), QString()}, &error),
             qPrintable(error));
    auto clock = std::make_shared<media::ManualPlayClock>();
    media::FilePlayer player(clock);
    QMutex mutex;
    std::vector<QImage> held;
    std::set<qint64> blocks;
    int pictures = 0;
    int newAfterTwoPasses = 0;
    player.setPictureHandler([&](const media::FilePlayer::Picture& picture) {
        QMutexLocker lock(&mutex);
        if (blocks.insert(picture.image.cacheKey() >> 32).second && pictures >= 2 * 75)
            ++newAfterTwoPasses;
        held.push_back(picture.image);
        if (held.size() > 3)
            held.erase(held.begin());
        ++pictures;
    });
    player.setSource(file);
    player.setLoops(-1);
    QTRY_COMPARE(player.mediaStatus(), media::FilePlayer::Status::Loaded);
    player.play();
    const auto received = [&] {
        QMutexLocker lock(&mutex);
        return pictures;
    };
    for (int step = 0; step < 5 * 75; ++step) {
        const int before = received();
        clock->advance(40000);
        static_cast<void>(QTest::qWaitFor([&] { return received() > before; }, 2000));
    }
    QMutexLocker lock(&mutex);
    QVERIFY2(pictures >= 5 * 75 - 5, qPrintable(QString::number(pictures)));
    QVERIFY2(newAfterTwoPasses == 0,
             qPrintable(QStringLiteral("%1 new pictures in the last three passes, %2 in all for %3 shown")
                            .arg(newAfterTwoPasses)
                            .arg(blocks.size())
                            .arg(pictures)));
}

void FileSourceTest::aLoopingFileWithNothingToPlayEnds()
{
    // A WAV header of 16-bit mono at 44.1 kHz with no sound after it.
    const QString path = dir_.filePath(QStringLiteral("empty.wav"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(44100) << quint32(88200) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(0);
    file.write(header);
    file.close();

    Desk desk(path, true, true);
    // It ends at once instead of starting over and over.
    QTRY_COMPARE(desk.player().mediaStatus(), media::FilePlayer::Status::EndOfMedia);
    QCOMPARE(desk.ends(), 0); // a looping input is not reported as ended
    QCOMPARE(desk.written(), qint64(0));
}

void FileSourceTest::soundReachesTheRingAtThePaceOfPlayback()
{
    Desk desk(tone_, true);
    QTRY_VERIFY(desk.loaded());
    const auto ring = desk.source->ring();
    std::vector<float> heard;
    std::vector<float> block(std::size_t(audio::kMixBlockFrames) * 2);
    // Blocks go out 60 ms ahead of their time; a WAV block is at most 50 ms long.
    const qint64 lead = media::FilePlayer::kSoundLeadMs;
    for (qint64 t = 20; t <= 1000; t += 20) {
        QVERIFY2(desk.playFor(20, [&] { return desk.written() >= frames48(t + lead - 50); }),
                 qPrintable(QStringLiteral("%1 frames at %2 ms").arg(desk.written()).arg(t)));
        QVERIFY2(desk.written() <= frames48(t + lead + 50) + 2,
                 qPrintable(QStringLiteral("%1 frames at %2 ms").arg(desk.written()).arg(t)));
        // Read as the mixer does, in whole mix blocks, never more than the
        // ring holds: a read that asks for more stops the ring, and when it
        // starts again it skips what it holds beyond its start level.
        while (ring->bufferedFrames() >= audio::kMixBlockFrames) {
            const int real = ring->read(block.data(), audio::kMixBlockFrames);
            if (real == 0)
                break; // still filling up to its start level
            heard.insert(heard.end(), block.begin(), block.begin() + qsizetype(real) * 2);
        }
    }
    QCOMPARE(ring->stats().dropped, qint64(0));
    // Everything written was heard but what the ring skipped at its start
    // and the last partial block.
    QVERIFY2(heard.size() > std::size_t(frames48(800)) * 2, qPrintable(QString::number(heard.size() / 2)));
    float left = 0.0f;
    float right = 0.0f;
    for (std::size_t i = 0; i + 1 < heard.size(); i += 2) {
        left = std::max(left, std::abs(heard[i]));
        right = std::max(right, std::abs(heard[i + 1]));
        QCOMPARE(heard[i], heard[i + 1]); // the mono tone on both sides
    }
    QVERIFY2(std::abs(left - 0.5f) < 0.02f, qPrintable(QString::number(left)));
    QVERIFY2(std::abs(right - 0.5f) < 0.02f, qPrintable(QString::number(right)));
}

void FileSourceTest::soundIsMixedAtItsOwnTime()
{
    // AAC (blocks of 21 ms) silent for 500 ms, then the tone: its onset must
    // come out of the ring into the mix at 500 ms of playing, as the picture
    // due then shows at the frame tick of 500 ms.
    const QString path = dir_.filePath(QStringLiteral("onset.m4a"));
    QString error;
    QVERIFY2(test::makeMedia(path,
                             {QString(), QStringLiteral("sine=frequency=1000:sample_rate=48000:duration=1.5,"
                                                        "volume=4,adelay=500")},
                             &error),
             qPrintable(error));
    Desk desk(path, true);
    QTRY_VERIFY(desk.loaded());
    const auto ring = desk.source->ring();
    std::vector<float> block(std::size_t(audio::kMixBlockFrames) * 2);
    const qint64 lead = media::FilePlayer::kSoundLeadMs;
    double onsetMs = -1.0;
    // As the mixer does: at every 10 ms of the clock one block, the mix's
    // sound of the 10 ms that just passed.
    for (qint64 t = 10; t <= 1000 && onsetMs < 0.0; t += 10) {
        // The player has handed over every block that starts by t + lead.
        QVERIFY2(desk.playFor(10, [&] { return desk.written() >= frames48(t + lead); }),
                 qPrintable(QStringLiteral("%1 frames at %2 ms").arg(desk.written()).arg(t)));
        if (ring->read(block.data(), audio::kMixBlockFrames) == 0)
            continue; // still filling up to its start level
        for (int i = 0; i < audio::kMixBlockFrames; ++i) {
            if (std::abs(block[std::size_t(i) * 2]) > 0.25f) {
                onsetMs = double(t - 10) + double(i) / 48.0;
                break;
            }
        }
    }
    QVERIFY2(onsetMs >= 0.0, "the tone never came");
    // Within a mix block of its time (the decoded blocks' own grid moves it).
    QVERIFY2(std::abs(onsetMs - 500.0) <= 10.0, qPrintable(QStringLiteral("onset mixed at %1 ms").arg(onsetMs)));
}

void FileSourceTest::theClipsPicturesReachTheCache()
{
    Desk desk(clip_, true);
    QTRY_VERIFY(desk.loaded());
    int pictures = 0;
    quint64 revision = desk.cache.frameRevision(desk.key);
    for (int step = 0; step < 10; ++step) {
        desk.playFor(80, [&] {
            desk.cache.pollLiveFrames();
            return desk.cache.frameRevision(desk.key) != revision;
        });
        if (desk.cache.frameRevision(desk.key) == revision)
            continue;
        revision = desk.cache.frameRevision(desk.key);
        const QImage picture = desk.cache.frame(desk.key);
        QCOMPARE(picture.size(), QSize(427, 240));
        const QRgb middle = picture.pixel(213, 120);
        QVERIFY2(qRed(middle) > 220 && qGreen(middle) < 40 && qBlue(middle) < 40,
                 qPrintable(QString::number(middle, 16)));
        ++pictures;
    }
    // A new picture for (nearly) every 80 ms step of a 25 fps clip.
    QVERIFY2(pictures >= 8, qPrintable(QString::number(pictures)));
    QVERIFY(desk.written() > 0);
}

void FileSourceTest::theSameRateAgainLeavesThePlayerAlone()
{
    Desk desk(tone_, false);
    QSignalSpy rates(&desk.player(), &media::FilePlayer::playbackRateChanged);
    desk.item().rate = 1.5;
    desk.apply();
    QCOMPARE(rates.count(), 1);
    desk.item().rate = 1.5 * (1.0 + 1e-13);
    desk.apply();
    QCOMPARE(rates.count(), 1);
    QCOMPARE(desk.player().playbackRate(), 1.5);
    desk.item().rate = 1.25;
    desk.apply();
    QCOMPARE(rates.count(), 2);
}

void FileSourceTest::aNewFileCutsTheOldThreadOff()
{
    // The thread of the first file is let go, not waited for: from the new
    // source on it calls none of the handlers it was given and its reports
    // no longer reach the player.
    auto clock = std::make_shared<media::ManualPlayClock>();
    auto player = std::make_unique<media::FilePlayer>(clock);
    auto first = std::make_shared<std::atomic<int>>(0);
    auto second = std::make_shared<std::atomic<int>>(0);
    player->setPictureHandler([first](const media::FilePlayer::Picture&) { ++*first; });
    player->setSource(clip_);
    QTRY_COMPARE(player->mediaStatus(), media::FilePlayer::Status::Loaded);
    player->play();
    clock->advance(200000);
    QTRY_VERIFY(*first > 1);

    QSignalSpy statuses(player.get(), &media::FilePlayer::mediaStatusChanged);
    player->setPictureHandler([second](const media::FilePlayer::Picture&) { ++*second; });
    player->setSource(tone_);
    const int firstSeen = *first;
    clock->advance(400000);
    QTRY_COMPARE(player->mediaStatus(), media::FilePlayer::Status::Loaded);
    QCOMPARE(player->duration(), qint64(10000));
    player->play();
    clock->advance(2000000);
    QTest::qWait(50);
    QCOMPARE(*first, firstSeen);
    QCOMPARE(*second, 0); // the tone has no pictures
    // Loading, then Loaded: nothing of the first file came in between.
    QCOMPARE(statuses.count(), 2);

    // A quick run of new files: the newest one plays, on a thread that a
    // player of the next file takes over.
    player->setSource(clip_);
    player->setSource(tone_);
    player->setSource(clip_);
    auto next = std::make_unique<media::FilePlayer>(clock);
    auto third = std::make_shared<std::atomic<int>>(0);
    next->setPictureHandler([third](const media::FilePlayer::Picture&) { ++*third; });
    next->adoptThread(*player);
    player.reset();
    next->setSource(clip_);
    QTRY_COMPARE(next->mediaStatus(), media::FilePlayer::Status::Loaded);
    QCOMPARE(next->duration(), qint64(1000));
    next->play();
    clock->advance(200000);
    QTRY_VERIFY(*third > 0);
    QCOMPARE(*first, firstSeen);
}

void FileSourceTest::heldPicturesKeepTheirContent()
{
    // Half a second of red, then half a second of blue.
    const QString path = dir_.filePath(QStringLiteral("redblue.mp4"));
    QString error;
    QVERIFY2(test::makeMedia(path,
                             {QStringLiteral("color=c=red:s=160x120:r=25:d=0.5[a];color=c=blue:s=160x120:r=25:d=0.5[b];"
                                             "[a][b]concat=n=2:v=1:a=0"),
                              QString()},
                             &error),
             qPrintable(error));
    media::FileDecoder decoder;
    QVERIFY(decoder.open(path, &error));
    QVERIFY(decoder.hasVideo());
    QVERIFY(!decoder.hasAudio());
    // Every picture is kept, as a cache and queues keep them for a while.
    QList<media::FileDecoder::Picture> pictures;
    media::FileDecoder::Picture picture;
    media::FileDecoder::Sound sound;
    while (decoder.next(&picture, &sound) == media::FileDecoder::Result::Picture)
        pictures.append(picture);
    QCOMPARE(pictures.size(), 25);
    // Red pictures, then blue ones, each still as decoded.
    int blueFrom = -1;
    for (int i = 0; i < pictures.size(); ++i) {
        QCOMPARE(pictures[i].ptsUs, qint64(i) * 40000);
        const QRgb pixel = pictures[i].image.pixel(80, 60);
        const bool red = qRed(pixel) > 220 && qBlue(pixel) < 40;
        const bool blue = qBlue(pixel) > 220 && qRed(pixel) < 40;
        QVERIFY2(blueFrom < 0 ? red || blue : blue, qPrintable(QStringLiteral("picture %1").arg(i)));
        if (blue && blueFrom < 0)
            blueFrom = i;
    }
    QVERIFY(blueFrom >= 12 && blueFrom <= 13);
    // Seeking back starts again at the first picture.
    QVERIFY(decoder.seek(0));
    QCOMPARE(decoder.next(&picture, &sound), media::FileDecoder::Result::Picture);
    QCOMPARE(picture.ptsUs, qint64(0));
    QVERIFY(qRed(picture.image.pixel(80, 60)) > 220);
    QVERIFY(qBlue(pictures.last().image.pixel(80, 60)) > 220);
}

void FileSourceTest::filesThatCannotBeOpened_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "missing" << kCannotOpen;
    QTest::newRow("folder") << "folder" << kCannotOpen;
    QTest::newRow("named pipe") << "fifo" << kCannotOpen;
    QTest::newRow("device") << "device" << kCannotOpen;
    // FFmpeg's own reason stays in the log; the input says what it wanted.
    QTest::newRow("not media") << "text" << kNotMedia;
}

void FileSourceTest::filesThatCannotBeOpened()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QString path = dir_.filePath(kind);
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir_.path()).mkpath(kind));
    } else if (kind == QLatin1String("fifo")) {
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind == QLatin1String("device")) {
        path = QStringLiteral("/dev/zero");
    } else if (kind == QLatin1String("text")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    if (kind == QLatin1String("text")) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "the file cannot be played \\(Invalid data found when processing input\\)")));
    } else {
        expectCannotPlayLog();
    }
    Desk desk(path, true);
    QTRY_COMPARE(desk.item().mediaError, message);
    QCOMPARE(desk.player().mediaStatus(), media::FilePlayer::Status::Invalid);
    // Nothing waits on the file: the source goes at once.
    desk.source.reset();
}

void FileSourceTest::playerErrorTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // The decoder's text goes to the log, whatever it is.
    QTest::newRow("readable") << "  Decoder gave up\n" << kNotMedia;
    QTest::newRow("with U+FFFD") << QStringLiteral("Bad name \uFFFD\uFFFD.mp4") << kNotMedia;
    QTest::newRow("empty") << "" << kCannotOpen;
    QTest::newRow("blank") << "   " << kCannotOpen;
}

void FileSourceTest::playerErrorTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    Desk desk(tone_, false);
    QTRY_VERIFY(desk.loaded());
    expectCannotPlayLog();
    emit desk.player().errorOccurred(text);
    QCOMPARE(desk.item().mediaError, message);
}

void FileSourceTest::probesWhatAFileHolds()
{
    // A clip: its picture size and rate, and its sound.
    media::MediaFileFacts facts = media::probeMediaFile(clip_);
    QVERIFY(facts.exists && facts.opens && facts.video && facts.sound);
    QCOMPARE(facts.size, QSize(320, 240));
    QCOMPARE(facts.fps, 25.0);
    // A sound file and a still picture.
    facts = media::probeMediaFile(tone_);
    QVERIFY(facts.opens && facts.sound && !facts.video && facts.size.isEmpty());
    const QString still = dir_.filePath(QStringLiteral("still.png"));
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QVERIFY(picture.save(still));
    facts = media::probeMediaFile(still);
    QVERIFY(facts.opens && facts.video);
    QCOMPARE(facts.size, QSize(64, 48));
    // Text is there but does not open; the decoder says why.
    const QString text = dir_.filePath(QStringLiteral("notes.mp4"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Media file .*notes.mp4 does not open: ")));
    facts = media::probeMediaFile(text);
    QVERIFY(facts.exists && !facts.opens && !facts.video && !facts.error.isEmpty());
    // Asked again, the answer is kept (no second log line); a changed
    // file is looked at again.
    QVERIFY(!media::probeMediaFile(text).opens);
    QVERIFY(QFile::remove(text) && QFile::copy(clip_, text));
    QVERIFY(media::probeMediaFile(text).video);
    // No file, a folder, a named pipe: nothing is read.
    QVERIFY(!media::probeMediaFile(dir_.filePath(QStringLiteral("gone.mp4"))).exists);
    QVERIFY(!media::probeMediaFile(dir_.path()).exists);
    const QString fifo = dir_.filePath(QStringLiteral("probe.fifo"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QVERIFY(!media::probeMediaFile(fifo).exists);
}

void FileSourceTest::picturesKeepTheirAlpha_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("encoder");
    QTest::addColumn<QString>("pixelFormat");
    QTest::addColumn<bool>("alpha");
    QTest::newRow("VP9 WebM with alpha") << "sting.webm" << "libvpx-vp9" << "yuva420p" << true;
    QTest::newRow("QuickTime RLE with alpha") << "sting.mov" << "qtrle" << "argb" << true;
    QTest::newRow("VP9 WebM without alpha") << "plain.webm" << "libvpx-vp9" << "yuv420p" << false;
    QTest::newRow("H.264") << "plain.mp4" << "libx264" << "yuv420p" << false;
}

// A clip whose left half is transparent (in a yellow that must not show)
// and whose right half is red at half alpha keeps its alpha through the
// decoder, in whichever container and codec carries it, and its pictures
// are premultiplied as they are drawn; a clip without alpha is opaque.
void FileSourceTest::picturesKeepTheirAlpha()
{
    QFETCH(QString, name);
    QFETCH(QString, encoder);
    QFETCH(QString, pixelFormat);
    QFETCH(bool, alpha);
    const QString path = dir_.filePath(name);
    test::MediaSpec spec{QStringLiteral("color=c=black:s=64x48:r=25:d=0.2,format=rgba,"
                                        "geq=r=255:g='if(lt(X,32),255,0)':b=0:a='if(lt(X,32),0,128)'"),
                         QString()};
    spec.videoEncoder = encoder;
    spec.pixelFormat = pixelFormat;
    QString error;
    QVERIFY2(test::makeMedia(path, spec, &error), qPrintable(error));

    media::FileDecoder decoder;
    QVERIFY2(decoder.open(path, &error), qPrintable(error));
    media::FileDecoder::Picture picture;
    media::FileDecoder::Sound sound;
    QCOMPARE(decoder.next(&picture, &sound), media::FileDecoder::Result::Picture);
    QCOMPARE(picture.image.size(), QSize(64, 48));
    QCOMPARE(picture.image.format(), QImage::Format_ARGB32_Premultiplied);
    const QRgb left = picture.image.pixel(8, 24);
    const QRgb right = picture.image.pixel(56, 24);
    const QString seen = QStringLiteral("left %1, right %2").arg(left, 8, 16).arg(right, 8, 16);
    if (alpha) {
        QVERIFY2(qAlpha(left) < 8 && qRed(left) < 8 && qGreen(left) < 8, qPrintable(seen));
        QVERIFY2(std::abs(qAlpha(right) - 128) < 8 && std::abs(qRed(right) - 128) < 10 && qGreen(right) < 8,
                 qPrintable(seen));
    } else {
        QVERIFY2(qAlpha(left) == 255 && qAlpha(right) == 255, qPrintable(seen));
        QVERIFY2(qRed(left) > 240 && qGreen(left) > 240 && qRed(right) > 240 && qGreen(right) < 16, qPrintable(seen));
    }
}

QTEST_GUILESS_MAIN(FileSourceTest)
#include "tst_filesource.moc"
