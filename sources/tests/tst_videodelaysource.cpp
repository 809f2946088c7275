// The video delay source, fed programme frames by hand at 10 frames a second
// with each frame's number coded in its colour: nothing shows until the
// buffer reaches back the delay, then the programme the delay late; the
// sixth pending compression skips storing but not showing; pictures waiting
// for compression keep their own pixels; lowering and
// raising the delay; a delay of 0; no pictures for a deleted input; a
// decompression that finishes late never steps the picture back; without a
// render engine the source reports that it cannot start.
#include "engine/tests/enginefixture.h"
#include "render/cpucompositor.h"
#include "render/mediacache.h"
#include "render/renderengine.h"
#include "sources/tests/poolhold.h"
#include "sources/videodelaysource.h"

#include <QBuffer>
#include <QTest>
#include <QThreadPool>

using namespace tolv;

namespace {

const QSize kOutput(64, 36);
constexpr qint64 kFrameNs = 100'000'000; // 10 frames a second

// Frame n's picture: n coded in red and green steps of 16, which JPEG keeps.
QImage coded(int n)
{
    QImage picture(kOutput, QImage::Format_RGBA8888_Premultiplied);
    picture.fill(QColor((n % 16) * 16 + 8, (n / 16 % 16) * 16 + 8, 128));
    return picture;
}

int decoded(const QImage& picture)
{
    if (picture.isNull())
        return -1;
    const QRgb pixel = picture.pixel(picture.width() / 2, picture.height() / 2);
    return qRed(pixel) / 16 + 16 * (qGreen(pixel) / 16);
}

struct Desk {
    test::Rig rig;
    QUuid key;
    MediaCache cache{rig.engine, kOutput};
    std::unique_ptr<media::VideoDelaySource> source;
    int next = 0; // the number of the next programme frame

    explicit Desk(int seconds, RenderEngine* render = nullptr, bool withRender = true)
    {
        key = rig.add(QStringLiteral("Delay"), InputType::VideoDelay);
        rig.item(key).delaySeconds = seconds;
        cache.sync();
        if (withRender)
            source = std::make_unique<media::VideoDelaySource>(rig.item(key), context(), render);
    }
    media::MediaContext context() { return {&rig.engine, &cache, nullptr, kOutput}; }
    // One programme frame, its jobs finished; the number the input shows
    // after it, -1 for no new picture.
    int frame()
    {
        const int n = next++;
        source->onProgram(CpuFrame{coded(n), quint64(n), n * kFrameNs});
        media::VideoDelaySource::waitUntilJobsStarted();
        QThreadPool::globalInstance()->waitForDone();
        const quint64 before = cache.frameRevision(key);
        cache.pollLiveFrames();
        return cache.frameRevision(key) == before ? -1 : decoded(cache.frame(key));
    }
    void setDelay(int seconds)
    {
        rig.item(key).delaySeconds = seconds;
        source->apply(rig.item(key));
    }
};


} // namespace

class VideoDelaySourceTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheProgrammeTheDelayLate();
    void theSixthPendingCompressionSkipsStoringOnly();
    void waitingPicturesKeepTheirPixels();
    void loweringAndRaisingTheDelay();
    void aDelayOfZeroShowsTheNewestStoredFrame();
    void aDeletedInputGetsNoFurtherPictures();
    void aLateDecompressionNeverStepsBack();
    void itNeedsTheRenderEngine();
};

void VideoDelaySourceTest::showsTheProgrammeTheDelayLate()
{
    Desk desk(5);
    for (int n = 0; n < 50; ++n)
        QCOMPARE(desk.frame(), -1); // the first 5 s: nothing old enough
    for (int n = 50; n < 80; ++n)
        QCOMPARE(desk.frame(), n - 50);
    // The buffer holds the delay plus 2 s of frames.
    QCOMPARE(qint64(desk.source->state()->frames.size()), qint64(71));
}

void VideoDelaySourceTest::theSixthPendingCompressionSkipsStoringOnly()
{
    Desk desk(1);
    for (int n = 0; n < 20; ++n)
        desk.frame();
    const auto& state = desk.source->state();
    const quint64 stored = state->stored.load();
    const qint64 shown = state->lastShown;
    state->pendingEncodes = media::VideoDelaySource::kMaxPendingEncodes;
    QCOMPARE(desk.frame(), 10); // shown as ever
    QCOMPARE(state->stored.load(), stored); // not stored
    QVERIFY(state->lastShown > shown);
    QCOMPARE(state->frames.count(20 * kFrameNs), size_t(0));
    state->pendingEncodes = media::VideoDelaySource::kMaxPendingEncodes - 1;
    desk.frame();
    QCOMPARE(state->stored.load(), stored + 1);
}

void VideoDelaySourceTest::waitingPicturesKeepTheirPixels()
{
    // The pictures handed to compressions keep their pixels while their
    // jobs wait: six frames queued behind a held pool are stored as they were.
    Desk desk(1);
    for (int n = 0; n < 3; ++n)
        desk.frame();
    {
        test::PoolHold hold;
        for (int n = 3; n < 9; ++n)
            desk.source->onProgram(CpuFrame{coded(n), quint64(n), n * kFrameNs});
        media::VideoDelaySource::waitUntilJobsStarted(); // on the pool, behind the held threads
    }
    QImage stored;
    for (int n = 0; n < 9; ++n) {
        const auto found = desk.source->state()->frames.find(n * kFrameNs);
        QVERIFY(found != desk.source->state()->frames.end());
        QVERIFY(stored.loadFromData(found->second, "jpeg"));
        QCOMPARE(decoded(stored), n);
    }
}

void VideoDelaySourceTest::loweringAndRaisingTheDelay()
{
    Desk desk(10);
    for (int n = 0; n < 120; ++n)
        desk.frame();
    // Lowered from 10 to 2 s: at once frames 2 s old.
    desk.setDelay(2);
    QCOMPARE(desk.frame(), 120 - 20);
    QCOMPARE(desk.frame(), 121 - 20);

    // A 2-second delay keeps 4 s of frames: raised to 10 s the picture stays
    // still until the wanted time reaches the oldest stored frame, 6 s later.
    for (int n = 122; n < 160; ++n)
        desk.frame();
    const int raisedAt = desk.next;
    const int oldest = int(desk.source->state()->frames.begin()->first / kFrameNs);
    QCOMPARE(oldest, raisedAt - 1 - 40);
    desk.setDelay(10);
    int shown = -1;
    int waited = 0;
    while ((shown = desk.frame()) < 0)
        ++waited;
    QCOMPARE(waited, 59);
    QCOMPARE(shown, oldest);
    QCOMPARE(desk.frame(), oldest + 1);
}

void VideoDelaySourceTest::aDelayOfZeroShowsTheNewestStoredFrame()
{
    Desk desk(0);
    QCOMPARE(desk.frame(), -1); // frame 0 is still being compressed as it is shown
    for (int n = 1; n < 10; ++n)
        QCOMPARE(desk.frame(), n - 1);
}

void VideoDelaySourceTest::aDeletedInputGetsNoFurtherPictures()
{
    Desk desk(1);
    for (int n = 0; n < 10; ++n)
        desk.frame();
    const quint64 handed = desk.source->state()->handed.load();
    {
        test::PoolHold hold;
        // Frame 10 queues a decompression of frame 0, which cannot run yet.
        desk.source->onProgram(CpuFrame{coded(10), 10, 10 * kFrameNs});
        QCOMPARE(desk.source->state()->lastShown, qint64(0));
        const std::shared_ptr<media::VideoDelaySource::State> state = desk.source->state();
        desk.source.reset();
        hold.open();
        QCOMPARE(state->handed.load(), handed);
    }
    const quint64 before = desk.cache.frameRevision(desk.key);
    desk.cache.pollLiveFrames();
    QCOMPARE(desk.cache.frameRevision(desk.key), before);
}

void VideoDelaySourceTest::aLateDecompressionNeverStepsBack()
{
    Desk desk(1);
    const auto& state = desk.source->state();
    auto jpeg = [](int n) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        coded(n).convertToFormat(QImage::Format_RGB888).save(&buffer, "jpeg", 85);
        return bytes;
    };
    auto shown = [&desk] {
        desk.cache.pollLiveFrames();
        return decoded(desk.cache.frame(desk.key));
    };
    // Frame 5's job finishes before frame 4's: frame 4 is not handed over.
    media::VideoDelaySource::decompress(*state, jpeg(5), 5 * kFrameNs, state->epoch);
    QCOMPARE(shown(), 5);
    media::VideoDelaySource::decompress(*state, jpeg(4), 4 * kFrameNs, state->epoch);
    QCOMPARE(shown(), 5);
    QCOMPARE(state->handed.load(), quint64(1));
    // A new delay may go back in time; jobs of the old delay hand nothing.
    desk.setDelay(3);
    media::VideoDelaySource::decompress(*state, jpeg(6), 6 * kFrameNs, state->epoch - 1);
    QCOMPARE(state->handed.load(), quint64(1));
    media::VideoDelaySource::decompress(*state, jpeg(2), 2 * kFrameNs, state->epoch);
    QCOMPARE(shown(), 2);
    // A stored frame that is not JPEG shows nothing.
    media::VideoDelaySource::decompress(*state, QByteArray("junk"), 7 * kFrameNs, state->epoch);
    QCOMPARE(state->handed.load(), quint64(2));
}

void VideoDelaySourceTest::itNeedsTheRenderEngine()
{
    {
        Desk desk(2, nullptr);
        QCOMPARE(desk.rig.item(desk.key).mediaError, QStringLiteral("렌더러가 없어 비디오 지연을 시작할 수 없습니다"));
    }
    // With one it receives every programme frame until it goes.
    Desk desk(2, nullptr, false);
    CpuCompositor compositor(desk.cache, kOutput);
    RenderEngine render(desk.rig.engine, desk.cache, compositor, 10.0);
    qint64 nowNs = 0;
    render.setTimeSource([&nowNs] { return nowNs; });
    desk.source = std::make_unique<media::VideoDelaySource>(desk.rig.item(desk.key), desk.context(), &render);
    QVERIFY(desk.rig.item(desk.key).mediaError.isEmpty());
    for (int n = 0; n < 3; ++n) {
        nowNs += kFrameNs;
        render.frameStep();
        compositor.finishFrame();
        media::VideoDelaySource::waitUntilJobsStarted();
        QThreadPool::globalInstance()->waitForDone();
    }
    QCOMPARE(desk.source->state()->stored.load(), quint64(3));
    desk.source.reset();
    render.frameStep(); // the sink went with the source
    compositor.finishFrame();
}

QTEST_GUILESS_MAIN(VideoDelaySourceTest)
#include "tst_videodelaysource.moc"
