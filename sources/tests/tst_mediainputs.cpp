// File inputs end to end, driven over the HTTP API on loopback: an H.264/AAC
// MP4 made in the test (red pictures, a 1 kHz tone peaking at 0.5) is added
// with AddInput, played, paused, moved and played to its end as the state
// document shows it; its picture reaches the input and programme snapshots;
// on programme its sound moves the input's and the master's meters, and
// SetVolume lowers the input's by the fader law. A looping clip whose
// pictures carry their numbers plays on the programme at the frame clock's
// rate: every programme frame shows the next number, across the loop's
// seams too, and its sound never runs dry. A file that is not media
// adds an input without picture or duration, and devices that do not exist
// are refused with the device look-up's message.
//
// The production runs as the application wires it (engine, media cache, CPU
// compositor, render engine, audio mixer, media manager as the engine's
// device resolver), on manual clocks: the engine's, the file player's and the
// mixer's blocks move only when the test moves them, and frame steps run
// when the test asks for them.
#include "media/files/filedecoder.h"
#include "platform/lowpriority.h"
#include "render/snapshots.h"
#include "sources/sourcekinds.h"
#include "sources/tests/production.h"
#include "sources/tests/testmedia.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

extern "C" {
#include <libavutil/log.h>
}

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

// The input kinds of sources/, as the application installs them.
static void installTestSourceKinds()
{
    tolv::media::installSourceKinds(tolv::media::standardSourceKinds());
}

using namespace tolv;

namespace {

const QSize kOutput(320, 180);

using Attributes = test::Production::Attributes;

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 50 && qBlue(pixel) < 50;
}

// The production as the start-up builds it, with the test holding the clocks.
struct Production : test::Production {
    Production() : test::Production(kOutput) { }

    media::FileSource* source(const QUuid& key) { return qobject_cast<media::FileSource*>(manager.source(key)); }
    // Moves the file players' and the engine's time by ms and waits until
    // the player of key got there.
    bool play(const QUuid& key, qint64 ms)
    {
        media::FileSource* file = source(key);
        const qint64 target = file->player()->position() + ms;
        playClock->advance(ms * 1000);
        clock->advance(ms);
        return QTest::qWaitFor([&] { return file->player()->position() >= target; });
    }
    // Plays ms of key with its sound mixed and frame steps.
    void playAndMix(const QUuid& key, qint64 ms)
    {
        test::Production::playAndMix([this, key] { return source(key); }, ms);
    }
    // Frame steps until the cache holds the file's red picture for key (or 5 s pass).
    bool hasPicture(const QUuid& key)
    {
        return QTest::qWaitFor([&] {
            render.frameStep();
            compositor.finishFrame();
            const QImage& picture = cache.frame(key);
            return !picture.isNull() && isRed(picture.pixel(picture.width() / 2, picture.height() / 2));
        });
    }
    // Plays on in 100 ms steps until the file ends (or 10 s of it passed).
    void playToEnd(const QUuid& key)
    {
        media::FilePlayer* player = source(key)->player();
        for (int step = 0; step < 100 && player->mediaStatus() != media::FilePlayer::Status::EndOfMedia; ++step) {
            const qint64 target = player->position() + 100;
            playClock->advance(100000);
            clock->advance(100);
            if (!QTest::qWaitFor([&] {
                    return player->position() >= target
                        || player->mediaStatus() == media::FilePlayer::Status::EndOfMedia;
                }))
                qWarning("The player did not play on");
        }
    }
};

// The number a numbered clip's picture carries: 8 bits as black or white
// columns across its top, each an eighth of the width.
int pictureNumber(const QImage& picture)
{
    int n = 0;
    for (int bit = 0; bit < 8; ++bit) {
        const QRgb p = picture.pixel(picture.width() * (2 * bit + 1) / 16, picture.height() / 9);
        if (qGreen(p) > 128)
            n |= 1 << bit;
    }
    return n;
}

// Waits for what another thread does (the player's), without running the
// event loop: the frame clock's own timer must not tick meanwhile.
bool waitFor(const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

double number(const Attributes& attributes, const char* name)
{
    return attributes.value(QLatin1String(name)).toDouble();
}

// Waits for a snapshot file written on the thread pool and reads it.
QImage snapshot(const QString& path)
{
    snapshots::writers().waitForDone();
    return QImage(path);
}

} // namespace

class MediaInputsTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { installTestSourceKinds(); }

private slots:
    void initTestCase();
    void aVideoFilePlaysAsAnInput();
    void itsSoundIsMeteredAndFollowsTheFader();
    void aLoopingClipShowsEachPictureOnceAtTheClocksRate();
    void aFileThatIsNotMediaAddsAnInputWithoutMedia();
    void devicesThatDoNotExistAreRefused_data();
    void devicesThatDoNotExistAreRefused();

private:
    QUuid add(Production& production, const QString& path);

    QTemporaryDir dir_;
    QString clip_;
    QString numbered_;
    int numberedPictures_ = 0;
    qint64 clipMs_ = 0;
};

void MediaInputsTest::initTestCase()
{
    av_log_set_level(AV_LOG_ERROR);
    QVERIFY(dir_.isValid());
    clip_ = dir_.filePath(QStringLiteral("clip.mp4"));
    QString error;
    QVERIFY2(test::makeMedia(clip_, {QStringLiteral("color=c=red:s=160x90:r=25:d=3"), test::toneGraph(3)}, &error),
             qPrintable(error));
    media::FileDecoder decoder;
    QVERIFY2(decoder.open(clip_, &error), qPrintable(error));
    clipMs_ = decoder.durationMs();
    QVERIFY(clipMs_ >= 3000);
    // 1.2 s at the frame clock's 25 fps, each picture's number in its top
    // ninth, with the tone.
    numbered_ = dir_.filePath(QStringLiteral("numbered.mp4"));
    QVERIFY2(test::makeMedia(numbered_,
                             {QStringLiteral("color=c=black:s=64x36:r=25:d=1.2,format=gray,"
                                             "geq=lum='if(lt(Y,8),255*mod(floor(N/pow(2,floor(X/8))),2),0)',"
                                             "format=yuv420p"),
                              test::toneGraph(1.2)},
                             &error),
             qPrintable(error));
    // The pictures the file gives, in order.
    QVERIFY2(decoder.open(numbered_, &error), qPrintable(error));
    media::FileDecoder::Picture picture;
    media::FileDecoder::Sound sound;
    for (media::FileDecoder::Result r; (r = decoder.next(&picture, &sound)) != media::FileDecoder::Result::End;) {
        if (r == media::FileDecoder::Result::Picture)
            QCOMPARE(pictureNumber(picture.image), numberedPictures_++);
    }
    QVERIFY(numberedPictures_ >= 25);
}

QUuid MediaInputsTest::add(Production& production, const QString& path)
{
    const test::Reply reply = production.call(QStringLiteral("AddInput"), QString(), QStringLiteral("Video|") + path);
    if (reply.status != 200)
        qWarning("AddInput: %d %s", reply.status, reply.body.constData());
    return reply.status == 200 ? production.engine.lastAddedKey() : QUuid();
}

void MediaInputsTest::aVideoFilePlaysAsAnInput()
{
    Production p;
    QVERIFY(p.api.start(QStringLiteral("127.0.0.1"), 0));
    const QUuid key = add(p, clip_);
    QVERIFY(!key.isNull());
    QVERIFY(p.source(key));
    QTRY_COMPARE(p.input(key).value(QStringLiteral("duration")), QString::number(clipMs_));
    Attributes input = p.input(key);
    QCOMPARE(input.value(QStringLiteral("type")), QStringLiteral("Video"));
    QCOMPARE(input.value(QStringLiteral("state")), QStringLiteral("Paused"));
    QCOMPARE(input.value(QStringLiteral("position")), QStringLiteral("0"));

    // The first picture shows before anything plays; the input snapshot has it.
    QVERIFY(p.hasPicture(key));
    const QString inputShot = dir_.filePath(QStringLiteral("input.png"));
    QCOMPARE(p.call(QStringLiteral("SnapshotInput"), QStringLiteral("1"), inputShot).status, 200);
    const QImage shot = snapshot(inputShot);
    QVERIFY(!shot.isNull());
    QVERIFY(isRed(shot.pixel(shot.width() / 2, shot.height() / 2)));

    // Play: running, the position advancing.
    QCOMPARE(p.call(QStringLiteral("Play"), QStringLiteral("1")).status, 200);
    QCOMPARE(p.input(key).value(QStringLiteral("state")), QStringLiteral("Running"));
    QVERIFY(p.play(key, 200));
    QVERIFY(p.play(key, 200));
    const double playedTo = number(p.input(key), "position");
    QVERIFY2(playedTo >= 300 && playedTo <= 400, qPrintable(QString::number(playedTo)));

    // Pause holds it.
    QCOMPARE(p.call(QStringLiteral("Pause"), QStringLiteral("1")).status, 200);
    input = p.input(key);
    QCOMPARE(input.value(QStringLiteral("state")), QStringLiteral("Paused"));
    const QString heldAt = input.value(QStringLiteral("position"));
    p.playClock->advance(500000);
    p.clock->advance(500);
    QTest::qWait(50);
    QCOMPARE(p.input(key).value(QStringLiteral("position")), heldAt);

    // SetPosition moves it, and playing goes on from there.
    QCOMPARE(p.call(QStringLiteral("SetPosition"), QStringLiteral("1"), QStringLiteral("2000")).status, 200);
    QCOMPARE(p.input(key).value(QStringLiteral("position")), QStringLiteral("2000"));
    QTRY_COMPARE(p.source(key)->player()->position(), qint64(2000));
    QCOMPARE(p.call(QStringLiteral("Play"), QStringLiteral("1")).status, 200);
    QVERIFY(p.play(key, 200));
    QVERIFY(number(p.input(key), "position") >= 2100);

    // At the end: completed, the position at the duration.
    p.playToEnd(key);
    QTRY_COMPARE(p.input(key).value(QStringLiteral("state")), QStringLiteral("Completed"));
    input = p.input(key);
    QCOMPARE(input.value(QStringLiteral("position")), input.value(QStringLiteral("duration")));
}

void MediaInputsTest::itsSoundIsMeteredAndFollowsTheFader()
{
    Production p;
    QVERIFY(p.api.start(QStringLiteral("127.0.0.1"), 0));
    const QUuid key = add(p, clip_);
    QVERIFY(!key.isNull());
    QTRY_VERIFY(p.source(key)->player()->mediaStatus() == media::FilePlayer::Status::Loaded);

    // On programme (it starts playing there) and heard.
    QCOMPARE(p.call(QStringLiteral("CutDirect"), QStringLiteral("1")).status, 200);
    QCOMPARE(p.input(key).value(QStringLiteral("state")), QStringLiteral("Running"));
    p.playAndMix(key, 600);
    Attributes input = p.input(key);
    Attributes master = p.element(QStringLiteral("master"));
    QVERIFY2(std::abs(number(input, "meterF1") - 0.5) < 0.05, qPrintable(input.value(QStringLiteral("meterF1"))));
    QVERIFY2(std::abs(number(input, "meterF2") - 0.5) < 0.05, qPrintable(input.value(QStringLiteral("meterF2"))));
    QVERIFY2(std::abs(number(master, "meterF1") - 0.5) < 0.05, qPrintable(master.value(QStringLiteral("meterF1"))));

    // The programme snapshot shows the file's picture.
    const QString programmeShot = dir_.filePath(QStringLiteral("programme.png"));
    QCOMPARE(p.call(QStringLiteral("Snapshot"), QString(), programmeShot).status, 200);
    p.render.frameStep();
    p.compositor.finishFrame();
    const QImage shot = snapshot(programmeShot);
    QVERIFY(!shot.isNull());
    QVERIFY(isRed(shot.pixel(shot.width() / 2, shot.height() / 2)));

    // Volume 50 is (50 / 100)^4 of the level: the meters fall to 1/16 of it.
    QCOMPARE(p.call(QStringLiteral("SetVolume"), QStringLiteral("1"), QStringLiteral("50")).status, 200);
    p.playAndMix(key, 1500);
    input = p.input(key);
    master = p.element(QStringLiteral("master"));
    QVERIFY2(std::abs(number(input, "meterF1") - 0.5 / 16) < 0.004, qPrintable(input.value(QStringLiteral("meterF1"))));
    QVERIFY2(std::abs(number(master, "meterF1") - 0.5 / 16) < 0.004,
             qPrintable(master.value(QStringLiteral("meterF1"))));
}

void MediaInputsTest::aLoopingClipShowsEachPictureOnceAtTheClocksRate()
{
    Production p;
    QVERIFY(p.api.start(QStringLiteral("127.0.0.1"), 0));
    const QUuid key = add(p, numbered_);
    QVERIFY(!key.isNull());
    QTRY_VERIFY(p.source(key)->player()->mediaStatus() == media::FilePlayer::Status::Loaded);
    QCOMPARE(p.call(QStringLiteral("LoopOn"), QStringLiteral("1")).status, 200);
    QCOMPARE(p.call(QStringLiteral("CutDirect"), QStringLiteral("1")).status, 200);
    QCOMPARE(p.input(key).value(QStringLiteral("state")), QStringLiteral("Running"));
    const std::shared_ptr<audio::AudioRing> ring = p.source(key)->ring();

    std::vector<int> shown;
    p.render.addProgramSink([&shown](const CpuFrame& frame) {
        shown.push_back(pictureNumber(frame.image.isNull() ? frame.argb : frame.image));
    });
    // 150 ticks of 40 ms: the clip five times over. The clocks move in
    // 10 ms steps as the audio thread mixes: each step the player is let
    // catch up (it hands its sound and pictures over ahead of time), a block
    // is mixed and every fourth step the frame clock ticks once the picture
    // of its tick is queued.
    qint64 silenceAfterStart = -1;
    for (int step = 0; step < 600; ++step) {
        p.playClock->advance(10000);
        p.clock->advance(10);
        const qint64 now = p.playClock->nowUs();
        QVERIFY2(waitFor([&] { return ring->bufferedFrames() >= test::Production::kBlock; }),
                 qPrintable(QStringLiteral("step %1: no sound").arg(step)));
        p.audio.mixer().mixAll(test::Production::kBlock);
        if (step % 4 != 3)
            continue;
        QVERIFY2(waitFor([&] { return p.cache.liveQueue(key).untilUs > now + 40000; }),
                 qPrintable(QStringLiteral("step %1: no picture queued").arg(step)));
        p.render.frameStep();
        p.compositor.finishFrame();
        if (step == 39)
            silenceAfterStart = ring->stats().silence;
    }
    // From the first picture on every frame shows the next number; the
    // pass ends with its last picture and the next begins with 0.
    QVERIFY(shown.size() >= 140);
    const int last = numberedPictures_ - 1;
    QCOMPARE(*std::max_element(shown.begin(), shown.end()), last);
    int seams = 0;
    for (size_t i = 1; i < shown.size(); ++i) {
        const int expected = shown[i - 1] == last ? 0 : shown[i - 1] + 1;
        QVERIFY2(shown[i] == expected,
                 qPrintable(QStringLiteral("frame %1 shows %2 after %3").arg(i).arg(shown[i]).arg(shown[i - 1])));
        seams += shown[i] == 0 ? 1 : 0;
    }
    QVERIFY2(seams >= 4, qPrintable(QString::number(seams)));
    // The sound ran on across the seams without a sample missing.
    QCOMPARE(ring->stats().silence, silenceAfterStart);
    QCOMPARE(p.cache.liveQueue(key).slips.repeats, quint64(0));
    QCOMPARE(p.cache.liveQueue(key).slips.skips, quint64(0));
}

void MediaInputsTest::aFileThatIsNotMediaAddsAnInputWithoutMedia()
{
    const QString path = dir_.filePath(QStringLiteral("notes.mp4"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("these are notes, not pictures\n");
    file.close();

    Production p;
    QVERIFY(p.api.start(QStringLiteral("127.0.0.1"), 0));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^File source .*: the file cannot be played")));
    const QUuid key = add(p, path);
    QVERIFY(!key.isNull());
    QTRY_VERIFY(!p.engine.input(key)->mediaError.isEmpty());
    for (int frame = 0; frame < 5; ++frame) {
        p.render.frameStep();
        p.compositor.finishFrame();
    }
    QCOMPARE(p.input(key).value(QStringLiteral("duration")), QStringLiteral("0"));
    QCOMPARE(p.source(key)->deliveredPictures(), quint64(0));
    const QImage& picture = p.cache.frame(key);
    QVERIFY(picture.isNull() || qAlpha(picture.pixel(picture.width() / 2, picture.height() / 2)) == 0);
}

void MediaInputsTest::devicesThatDoNotExistAreRefused_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("camera") << "Camera|Crane Cam 9"
                            << "Camera not found: Crane Cam 9";
    QTest::newRow("audio device") << "AudioInput|Booth Mic 9"
                                  << "Audio device not found: Booth Mic 9";
}

void MediaInputsTest::devicesThatDoNotExistAreRefused()
{
    QFETCH(QString, value);
    QFETCH(QString, message);
    Production p;
    QVERIFY(p.api.start(QStringLiteral("127.0.0.1"), 0));
    const test::Reply reply = p.call(QStringLiteral("AddInput"), QString(), value);
    QCOMPARE(reply.status, 500);
    QCOMPARE(QString::fromUtf8(reply.body), message);
    QVERIFY(p.engine.state().inputs.isEmpty());
}

QTEST_MAIN(MediaInputsTest)
#include "tst_mediainputs.moc"
