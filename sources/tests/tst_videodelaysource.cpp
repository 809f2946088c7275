// The video delay source, fed programme frames by hand at 10 frames a second
// with each frame's number coded in its colour: nothing shows until the
// buffer reaches back the delay, then the programme the delay late; the
// sixth pending compression skips storing but not showing; pictures waiting
// for compression keep their own pixels; lowering and
// raising the delay; a delay of 0; no pictures for a deleted input; a
// decompression that finishes late never steps the picture back; without a
// render engine the source reports that it cannot start. What the pictures
// hold stays within the budget however long it runs, pictures kept smaller
// where they would not fit and as before once they fit again, never
// shorter than the delay; a smaller budget drops every other older picture;
// the delays share the budget of all; the operator is told at which step
// the pictures are kept.
#include "engine/tests/enginefixture.h"
#include "render/cpucompositor.h"
#include "render/mediacache.h"
#include "render/renderengine.h"
#include "sources/tests/poolhold.h"
#include "platform/sysinfo.h"
#include "sources/videodelaysource.h"

#include <QBuffer>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <functional>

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


using media::VideoDelaySource;

// A picture that JPEG cannot make small: every pixel drawn at random.
QImage noise(QSize size, quint32 seed)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    quint32 x = seed * 2654435761u + 1;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int i = 0; i < size.width(); ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            line[i] = 0xff000000u | (x & 0xffffffu);
        }
    }
    return picture;
}

QImage flat(QSize size)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(90, 120, 150));
    return picture;
}

// What the state's pictures hold, counted anew.
qint64 heldBytes(const VideoDelaySource::State& state)
{
    qint64 bytes = 0;
    for (const auto& [time, picture] : state.frames)
        bytes += picture.size();
    return bytes;
}

// Compressions at 30 pictures a second from frame n on, each a job of its
// own as onProgram starts them; the most the pictures held after any of
// them.
qint64 feed(VideoDelaySource::State& state, int& n, int count, qint64 retentionNs,
            const std::function<QImage(int)>& picture)
{
    qint64 most = 0;
    for (int i = 0; i < count; ++i, ++n) {
        state.pendingEncodes.fetch_add(1);
        VideoDelaySource::compress(state, picture(n), n * 33'333'333ll, retentionNs);
        QMutexLocker lock(&state.lock);
        most = std::max(most, state.bytes);
    }
    return most;
}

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
    void picturesStayWithinTheBudgetForAnyLength();
    void aSmallerBudgetDropsEveryOtherOlderPicture();
    void theDelaysShareTheBudgetOfAll();
    void theOperatorIsToldHowPicturesAreKept();
};

// Noise that would need ten times the budget: the pictures step down until
// they fit and stay within it for a minute and more of pictures, the
// oldest always the delay old, each stored as its step's size; flat
// pictures afterwards step back to the programme's own.
void VideoDelaySourceTest::picturesStayWithinTheBudgetForAnyLength()
{
    const QSize size(320, 180);
    const qint64 delayNs = 10 * 1'000'000'000ll;
    const qint64 retentionNs = delayNs + VideoDelaySource::kExtraRetentionNs;
    VideoDelaySource::State state;
    state.budget = 1 << 20;
    const qint64 full = VideoDelaySource::encodeAt(noise(size, 1), VideoDelaySource::kSteps[0]).size();
    QVERIFY(full * 30 * 12 > 10 * state.budget);
    int n = 0;
    const auto noisy = [&](int i) { return noise(size, quint32(i)); };
    for (int minute = 0; minute < 2; ++minute) {
        QVERIFY(feed(state, n, 30 * 40, retentionNs, noisy) <= state.budget);
        QMutexLocker lock(&state.lock);
        QCOMPARE(state.bytes, heldBytes(state));
        QVERIFY(state.frames.begin()->first <= (n - 1) * 33'333'333ll - delayNs);
        QVERIFY(state.step.load() > 0);
        const VideoDelaySource::Step& step = VideoDelaySource::kSteps[state.step.load()];
        QImage kept;
        QVERIFY(kept.loadFromData(state.frames.rbegin()->second, "JPEG"));
        QCOMPARE(kept.size(), QSize(size.width() / step.divisor, size.height() / step.divisor));
    }
    // Still a good part of the pictures a second.
    QVERIFY2(state.frames.size() > 30 * 12 / 4, qPrintable(QString::number(state.frames.size())));
    QVERIFY(feed(state, n, 30 * 12 * VideoDelaySource::kStepCount, retentionNs, [&](int) { return flat(size); })
            <= state.budget);
    QCOMPARE(state.step.load(), 0);
}

// A budget lowered under the pictures (another delay came): the next one
// drops every other older picture, the oldest kept, until all fit.
void VideoDelaySourceTest::aSmallerBudgetDropsEveryOtherOlderPicture()
{
    const QSize size(160, 90);
    const qint64 retentionNs = 60 * 1'000'000'000ll;
    VideoDelaySource::State state;
    state.budget = 64ll << 20;
    int n = 0;
    feed(state, n, 300, retentionNs, [&](int i) { return noise(size, quint32(i)); });
    QCOMPARE(state.thinned.load(), quint64(0));
    const qint64 oldest = state.frames.begin()->first;
    const qint64 held = state.bytes;
    state.budget = held * 6 / 10;
    feed(state, n, 1, retentionNs, [&](int i) { return noise(size, quint32(i)); });
    QVERIFY(state.bytes <= state.budget);
    QCOMPARE(state.bytes, heldBytes(state));
    QCOMPARE(state.frames.begin()->first, oldest);
    QVERIFY(state.thinned.load() >= 100);
    QVERIFY(state.frames.size() >= 150);
    // Older pictures two apart at most where they were dropped.
    qint64 widest = 0;
    for (auto it = std::next(state.frames.begin()); it != state.frames.end(); ++it)
        widest = std::max(widest, it->first - std::prev(it)->first);
    QVERIFY2(widest <= 2 * 33'333'334ll, qPrintable(QString::number(widest)));
}

// Each delay may hold a quarter of the budget of all, an eighth of the
// machine's memory; more than four share it equally, and a delay's removal
// gives its share back. Delays a caller on the network gave share at most
// half of it: however many there are, the operator's keep theirs; one the
// operator takes over counts as the operator's.
void VideoDelaySourceTest::theDelaysShareTheBudgetOfAll()
{
    const qint64 memory = platform::sysinfo::physicalMemoryBytes();
    QVERIFY(memory > 0);
    const qint64 all = VideoDelaySource::budgetOfAll();
    const qint64 one = VideoDelaySource::budgetOfOne();
    QCOMPARE(all, std::clamp(memory / 8, VideoDelaySource::kLeastBudgetOfAll, VideoDelaySource::kMostBudgetOfAll));
    QCOMPARE(one, all / 4);
    const int before = VideoDelaySource::delayCount();
    QCOMPARE(VideoDelaySource::delayCount(true), 0);
    std::vector<std::unique_ptr<Desk>> desks;
    const auto add = [&](bool held) {
        desks.push_back(std::make_unique<Desk>(5, nullptr, false));
        Desk& desk = *desks.back();
        desk.rig.item(desk.key).elsewhereOnly = held;
        desk.source = std::make_unique<VideoDelaySource>(desk.rig.item(desk.key), desk.context(), nullptr);
    };
    for (int i = 0; i < 8; ++i) {
        add(false);
        const int count = before + i + 1;
        QCOMPARE(VideoDelaySource::delayCount(), count);
        QCOMPARE(VideoDelaySource::budgetNow(), std::min(one, all / count));
    }
    QVERIFY(VideoDelaySource::budgetNow() < one);
    desks.clear();
    QCOMPARE(VideoDelaySource::delayCount(), before);
    QCOMPARE(VideoDelaySource::budgetNow(), one);

    add(false);
    for (int i = 0; i < 12; ++i)
        add(true);
    QCOMPARE(VideoDelaySource::delayCount(true), 12);
    QCOMPARE(VideoDelaySource::budgetNow(), one);
    QCOMPARE(VideoDelaySource::budgetNow(true), all / 2 / 12);
    QVERIFY(one * VideoDelaySource::delayCount() + VideoDelaySource::budgetNow(true) * 12 <= all);
    Desk& taken = *desks.back();
    taken.rig.item(taken.key).elsewhereOnly = false;
    taken.source->apply(taken.rig.item(taken.key));
    QCOMPARE(VideoDelaySource::delayCount(true), 11);
    QCOMPARE(VideoDelaySource::delayCount(), before + 2);
    QCOMPARE(VideoDelaySource::budgetNow(true), all / 2 / 11);
    desks.clear();
    QCOMPARE(VideoDelaySource::delayCount(true), 0);
    QCOMPARE(VideoDelaySource::delayCount(), before);
}

// Pictures kept smaller are said in the input's message at the next
// programme frame, with the budget; kept as the programme shows them again,
// the message goes.
void VideoDelaySourceTest::theOperatorIsToldHowPicturesAreKept()
{
    Desk desk(1);
    desk.frame();
    desk.source->state()->step = 3;
    desk.frame();
    const QString told = desk.rig.item(desk.key).mediaError;
    QVERIFY2(told.contains(QString::number(VideoDelaySource::budgetNow() >> 20)), qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("1/2")), qPrintable(told));
    desk.source->state()->step = 0;
    desk.frame();
    QVERIFY(desk.rig.item(desk.key).mediaError.isEmpty());
}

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
