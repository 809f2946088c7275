// The replay player on written recordings: the picture a channel shows (the
// newest at position 0, a small black one without a recording), decoding
// only what changed and the newest waiting request, the transition's
// cross-fade, channel B following A in "AB" mode, the live picture of an
// idle channel, the sound at each speed and after a jump, the background
// music under A's queue, the "Follow" sound source and the multiview's
// outlines.
#include "audio/audioring.h"
#include "replay/replayplayer.h"
#include "replay/recordings/replayreader.h"
#include "replay/tests/replaystudio.h"

#include <QTest>

using namespace tolv;
using namespace tolv::replay;

namespace tolv::replay {

struct ReplayPlayerTestAccess {
    static void setBusy(ReplayPlayer& p, int slot, bool busy) { p.channelSlots_[size_t(slot)].busy = busy; }
    static void schedule(ReplayPlayer& p, int slot, const ReplayPlayer::Request& r) { p.schedule(slot, r); }
    static void runDecode(ReplayPlayer& p, int slot, const ReplayPlayer::Request& r) { p.runDecode(slot, r); }
    static bool hasPending(const ReplayPlayer& p, int slot) { return p.channelSlots_[size_t(slot)].hasPending; }
    static ReplayPlayer::Request pending(const ReplayPlayer& p, int slot) { return p.channelSlots_[size_t(slot)].pending; }
    static bool busy(const ReplayPlayer& p, int slot) { return p.channelSlots_[size_t(slot)].busy; }
    static audio::AudioRing& ring(const ReplayPlayer& p, int slot) { return *p.channelSlots_[size_t(slot)].ring; }
    static quint64 musicFrame(const ReplayPlayer& p) { return p.musicFrame_; }
};

} // namespace tolv::replay

using Access = ReplayPlayerTestAccess;

namespace {

// Camera 1: frame k has red k x 10; camera 2 blue.
QColor red(int k)
{
    return QColor(std::min(k * 10, 255), 0, 0);
}
QColor blue(int k)
{
    return QColor(0, 0, std::min(k * 10, 255));
}

bool near(QColor a, QColor b, int tolerance = 12)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QColor centre(const QImage& image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

struct Studio : test::ReplayStudio {
    ReplayReader reader{folder()};
    std::unique_ptr<ReplayPlayer> player;

    Studio()
    {
        video(1, 26, red);
        video(2, 26, blue);
        reader.refresh();
        player = std::make_unique<ReplayPlayer>(rig.engine, render, cache, audio, reader);
    }
    // A tick, and the decoding it started finished.
    void tick(qint64 ms)
    {
        tickAt(ms);
        player->decodePool().waitForDone();
    }
    qint64 frameMs(int k) const { return t0 + k * 40; }
    audio::AudioRing& ring(int slot) { return Access::ring(*player, slot); }
};

} // namespace

class ReplayPlayerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installAreas({[](AreaContext& context) { return std::make_unique<ReplayArea>(context); }});
    }

    void newestPictureAndBlank()
    {
        Studio s;
        // Channel A at position 0 shows camera 1's newest picture; B shows
        // camera 3, which has no recording.
        s.channel(1).camera = 3;
        s.replay().channelMode = QStringLiteral("A");
        s.tick(0);
        QVERIFY(near(centre(s.player->channelImage(0)), red(25)));
        const QImage blank = s.player->channelImage(1);
        QCOMPARE(blank.size(), QSize(192, 108));
        QCOMPARE(centre(blank).rgb(), QColor(Qt::black).rgb());
        QVERIFY(s.player->channelImage(4).isNull());
        // The replay inputs show the pictures like other inputs.
        s.cache.pollLiveFrames();
        QVERIFY(near(centre(s.cache.frame(s.replay().inputA)), red(25)));
        QCOMPARE(s.cache.frame(s.replay().inputB).size(), QSize(192, 108));
    }

    void decodesOnlyChanges()
    {
        Studio s;
        s.channel(0).positionMs = s.frameMs(10);
        s.tick(0);
        const int first = s.player->decodesStarted();
        QCOMPARE(first, 2); // A and B
        s.tick(40);
        s.tick(80);
        QCOMPARE(s.player->decodesStarted(), first);
        // Within the same frame: still no decode.
        s.channel(0).positionMs = s.frameMs(10) + 20;
        s.tick(120);
        QCOMPARE(s.player->decodesStarted(), first);
        s.channel(0).positionMs = s.frameMs(12);
        s.tick(160);
        // In "AB" mode B follows A: both move.
        QCOMPARE(s.player->decodesStarted(), first + 2);
        QVERIFY(near(centre(s.player->channelImage(0)), red(12)));
    }

    void newestRequestWins()
    {
        Studio s;
        const auto request = [&s](int k) {
            ReplayPlayer::Request r;
            r.camera = 1;
            r.frame = s.reader.frameAt(1, s.frameMs(k));
            return r;
        };
        Access::setBusy(*s.player, 0, true);
        for (int k : {3, 4, 5})
            Access::schedule(*s.player, 0, request(k));
        QVERIFY(Access::hasPending(*s.player, 0));
        QVERIFY(Access::pending(*s.player, 0) == request(5));
        QCOMPARE(s.player->decodesStarted(), 0);
        // The running decode takes the newest waiting request next, and only it.
        Access::runDecode(*s.player, 0, request(2));
        QCOMPARE(s.player->decodesStarted(), 2);
        QVERIFY(near(centre(s.player->channelImage(0)), red(5)));
        QVERIFY(!Access::busy(*s.player, 0));
        QVERIFY(!Access::hasPending(*s.player, 0));
    }

    void crossFade()
    {
        Studio s;
        s.replay().channelMode = QStringLiteral("A");
        ReplayChannel& a = s.channel(0);
        a.positionMs = s.frameMs(25);
        a.transitioning = true;
        a.transitionFromCamera = 2;
        a.transitionFromMs = s.frameMs(25);
        a.transitionProgress = 0.5;
        s.tick(0);
        // Half of each: red 250 and blue 250 at opacity 0.5.
        QVERIFY2(near(centre(s.player->channelImage(0)), QColor(125, 0, 125), 16),
                 qPrintable(centre(s.player->channelImage(0)).name()));
        a.transitionProgress = 1.0;
        s.tick(40);
        QVERIFY(near(centre(s.player->channelImage(0)), red(25)));
    }

    void channelBFollowsA()
    {
        Studio s;
        s.channel(0).positionMs = s.frameMs(8);
        s.channel(1).positionMs = s.frameMs(20);
        s.channel(1).camera = 2;
        s.tick(0);
        QVERIFY(near(centre(s.player->channelImage(1)), blue(8)));
        s.replay().channelMode = QStringLiteral("A");
        s.tick(40);
        QVERIFY(near(centre(s.player->channelImage(1)), blue(20)));
    }

    void livePictureOfIdleChannel()
    {
        Studio s;
        s.replay().showLiveSources = true;
        s.replay().live = true;
        QImage live(test::kStudioSize, QImage::Format_ARGB32_Premultiplied);
        live.fill(Qt::green);
        s.cache.setLiveFrame(s.cam1, live);
        s.cache.pollLiveFrames();
        s.tick(0);
        QCOMPARE(centre(s.player->channelImage(0)).rgb(), QColor(Qt::green).rgb());
        s.cache.pollLiveFrames();
        QCOMPARE(centre(s.cache.frame(s.replay().inputA)).rgb(), QColor(Qt::green).rgb());
        // Playing, it shows the recording again.
        s.channel(0).playing = true;
        s.channel(0).positionMs = s.frameMs(4);
        s.tick(40);
        QVERIFY(near(centre(s.player->channelImage(0)), red(4)));
    }

    void soundBySpeed_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<bool>("below100");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<double>("fast");
        QTest::addColumn<bool>("audible");
        QTest::newRow("1.0") << 1.0 << false << false << 0.0 << true;
        QTest::newRow("0.5 with audio below 100%") << 0.5 << true << false << 0.0 << true;
        QTest::newRow("0.5 without") << 0.5 << false << false << 0.0 << false;
        QTest::newRow("0.05") << 0.05 << true << false << 0.0 << false;
        QTest::newRow("backwards") << 1.0 << true << true << 0.0 << false;
        QTest::newRow("fast wind") << 1.0 << true << false << 4.0 << false;
    }

    void soundBySpeed()
    {
        QFETCH(double, speed);
        QFETCH(bool, below100);
        QFETCH(bool, reverse);
        QFETCH(double, fast);
        QFETCH(bool, audible);
        Studio s;
        s.sound(9, 3);
        s.reader.refresh();
        s.replay().config.audioSource = QStringLiteral("Master");
        s.replay().audioBelow100 = below100;
        s.replay().channelMode = QStringLiteral("A");
        ReplayChannel& a = s.channel(0);
        a.speed = speed;
        a.reverse = reverse;
        a.fastSpeed = fast;
        a.playing = true;
        a.positionMs = s.t0 + 1000;
        s.tick(0);
        QCOMPARE(s.ring(0).stats().written, qint64(0)); // no time has passed yet
        double pos = double(a.positionMs);
        for (int i = 1; i <= 10; ++i) {
            pos += 40 * speed;
            a.positionMs = qint64(pos);
            s.tick(i * 40);
        }
        // 40 ms a tick: 1920 frames each.
        QCOMPARE(s.ring(0).stats().written, audible ? qint64(10 * 1920) : qint64(0));
        if (audible && speed >= 1.0) {
            // The sound comes from where the play head was.
            const int last = s.ring(0).bufferedFrames() - 1;
            std::lock_guard<std::mutex> lock(s.ring(0).mutex());
            QVERIFY(std::abs(s.ring(0).sampleAt(last, 0) - test::ReplayStudio::soundAt(pos - s.t0)) < 0.0005f);
        }
        // Channel B's ring stays silent: B stands on its own in "A" mode.
        QCOMPARE(s.ring(1).stats().written, qint64(0));
        // In "AB" mode B follows A, with A's sound.
        s.replay().channelMode = QStringLiteral("AB");
        pos += 40 * speed;
        a.positionMs = qint64(pos);
        s.tick(11 * 40);
        QCOMPARE(s.ring(1).stats().written, audible ? qint64(1920) : qint64(0));
    }

    void jumpRestartsSound()
    {
        Studio s;
        s.sound(9, 20);
        s.reader.refresh();
        s.replay().config.audioSource = QStringLiteral("Master");
        ReplayChannel& a = s.channel(0);
        a.playing = true;
        a.positionMs = s.t0 + 1000;
        s.tick(0);
        for (int i = 1; i <= 3; ++i) {
            a.positionMs += 40;
            s.tick(i * 40);
        }
        QCOMPARE(s.ring(0).bufferedFrames(), 3 * 1920);
        // Ten seconds on: the ring holds only the new block, from there.
        a.positionMs += 10000;
        s.tick(160);
        QCOMPARE(s.ring(0).bufferedFrames(), 1920);
        std::lock_guard<std::mutex> lock(s.ring(0).mutex());
        const double from = double(a.positionMs - 40 - s.t0);
        QVERIFY(std::abs(s.ring(0).sampleAt(0, 0) - test::ReplayStudio::soundAt(from)) < 0.0005f);
    }

    void musicUnderQueueOfA()
    {
        Studio s;
        s.player->setMusic(QStringLiteral("music.wav"), std::vector<float>(4800 * 2, 0.25f));
        QCOMPARE(s.player->musicFile(), QStringLiteral("music.wav"));
        s.replay().music = true;
        ReplayPlayItem item;
        item.inMs = s.t0;
        item.outMs = s.t0 + 900;
        for (int c : {0, 1}) {
            ReplayChannel& ch = s.channel(c);
            ch.playing = true;
            ch.queue = {item};
            ch.queueIndex = 0;
            ch.positionMs = s.t0 + 100;
        }
        s.replay().channelMode = QStringLiteral("A");
        s.tick(0);
        s.tick(40);
        // A mixes the music (nothing recorded to play besides), B never.
        QCOMPARE(s.ring(0).stats().written, qint64(1920));
        QCOMPARE(s.ring(1).stats().written, qint64(0));
        {
            std::lock_guard<std::mutex> lock(s.ring(0).mutex());
            QCOMPARE(s.ring(0).sampleAt(100, 1), 0.25f);
        }
        s.tick(80);
        s.tick(120);
        // It loops over its 4800 frames.
        QCOMPARE(Access::musicFrame(*s.player), quint64(3 * 1920 - 4800));
        // A stops: the next queue starts the music from its beginning.
        s.channel(0).playing = false;
        s.tick(160);
        QCOMPARE(Access::musicFrame(*s.player), quint64(0));
        // Without the music flag nothing plays.
        s.channel(0).playing = true;
        s.replay().music = false;
        const qint64 written = s.ring(0).stats().written;
        s.tick(200);
        QCOMPARE(s.ring(0).stats().written, written);
    }

    void followFallsBackToMaster_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("camera");
        QTest::addColumn<int>("expected");
        QTest::newRow("Follow, camera with sound") << "Follow" << 1 << 1;
        QTest::newRow("follow, camera without") << "follow" << 2 << 9;
        QTest::newRow("Camera1") << "Camera1" << 2 << 1;
        QTest::newRow("camera5 unrecorded") << "camera5" << 1 << 9;
        QTest::newRow("Camera word") << "CameraX" << 1 << 9;
        QTest::newRow("Master") << "Master" << 1 << 9;
    }

    void followFallsBackToMaster()
    {
        QFETCH(QString, source);
        QFETCH(int, camera);
        QFETCH(int, expected);
        Studio s;
        s.sound(1, 1);
        s.sound(9, 1);
        s.reader.refresh();
        s.replay().config.audioSource = QStringLiteral("Master");
        s.replay().currentAudioSource = source;
        s.channel(0).camera = camera;
        QCOMPARE(s.player->audioCameraFor(s.replay(), 0), expected);
    }

    void multiViewOutlines()
    {
        Studio s;
        s.rig.state().program = s.replay().inputA;
        s.rig.state().preview = s.replay().inputB;
        s.channel(0).camera = 3;
        s.channel(1).camera = 3;
        s.replay().config.cameras[3].kind = ReplayCameraSource::Output;
        s.tick(0);
        QImage image(960, 540, QImage::Format_RGBA8888_Premultiplied);
        s.player->renderMultiView(image);
        // Outlines 2 pixels wide on the tiles' edges (s = 2 at 540 lines).
        const auto edge = [&image](double x, double y, double h) {
            return image.pixelColor(int(x * 960 + 1), int(y * 540 + 1 + h * 540 / 2));
        };
        const Settings& settings = s.rig.engine.settings();
        QCOMPARE(edge(0, 0, 0.5).rgb(), settings.display.outputColour.rgb());
        QCOMPARE(edge(0.5, 0, 0.5).rgb(), settings.display.previewColour.rgb());
        // Camera 3 is A's and B's: A's green wins; camera 4 grey.
        QCOMPARE(edge(0.5, 0.5, 0.25).rgb(), QColor(60, 210, 110).rgb());
        QCOMPARE(edge(0.75, 0.5, 0.25).rgb(), QColor(70, 70, 70).rgb());
        s.channel(1).camera = 4;
        s.player->renderMultiView(image);
        QCOMPARE(edge(0.75, 0.5, 0.25).rgb(), QColor(29, 111, 196).rgb());
        // Camera 1's tile shows its input's live picture.
        QImage live(test::kStudioSize, QImage::Format_ARGB32_Premultiplied);
        live.fill(Qt::yellow);
        s.cache.setLiveFrame(s.cam1, live);
        s.cache.pollLiveFrames();
        s.player->renderMultiView(image);
        QCOMPARE(image.pixelColor(120, 540 * 5 / 8 + 20).rgb(), QColor(Qt::yellow).rgb());
        // Quad mode: four channel tiles; C and D grey.
        s.replay().quad = true;
        s.player->renderMultiView(image);
        QCOMPARE(edge(0, 0.5, 0.5).rgb(), QColor(70, 70, 70).rgb());
        // No session: a dark frame.
        s.replay().active = false;
        s.player->renderMultiView(image);
        QCOMPARE(image.pixelColor(480, 270).rgb(), QColor(12, 12, 12).rgb());
    }
};

QTEST_MAIN(ReplayPlayerTest)
#include "tst_replayplayer.moc"
