// The audio ring: start level, overflow, high-water trims, underruns, drift
// resampling and its bounds, and the limits of its levels.
#include "audio/audioring.h"

#include <QTest>

#include <vector>

using tolv::audio::AudioRing;

namespace {

// Writes and reads a ring with ramp frames: left = frame number, right = its
// negative, so every frame read names the frame written.
struct RampRing {
    AudioRing ring;
    // The number the next frame will carry. A float holds whole numbers exactly up to 2^24, far
    // above the 100,000 frames of the longest script, so a lost or repeated frame shows.
    float next = 0.0f;
    qint64 written = 0;
    std::vector<float> out;
    int lastReturn = -1;

    RampRing(int capacity, int target, int highWater)
        : ring(capacity, target, highWater)
    {
    }

    void write(int count)
    {
        // Callers pass level - bufferedFrames(), which is 0 or less when the ring holds enough; a
        // negative count must not reach the vector size.
        if (count < 1)
            return;
        std::vector<float> frames(std::size_t(count) * 2);
        for (int i = 0; i < count; ++i) {
            frames[std::size_t(2 * i)] = next;
            frames[std::size_t(2 * i + 1)] = -next;
            next += 1.0f;
        }
        ring.write(frames.data(), count);
        written += count;
    }
    int read(int count)
    {
        out.assign(std::size_t(count) * 2, 123.0f); // stale values a read must overwrite
        lastReturn = ring.read(out.data(), count);
        return lastReturn;
    }
    // Positive entries write that many frames, negative ones read.
    void run(const QList<int>& script)
    {
        for (int step : script) {
            if (step > 0)
                write(step);
            else
                read(-step);
        }
    }
};

} // namespace

class AudioRingTest : public QObject {
    Q_OBJECT

private slots:
    void levels_data();
    void levels();
    void levelsAreLimited_data();
    void levelsAreLimited();
    void clearKeepsStatistics();
    void driftRatioStaysWithinHalfAPercent_data();
    void driftRatioStaysWithinHalfAPercent();
    void resampledReadInterpolates();
    void shortResampledReadFallsBack();
    void fixedResampleIgnoresLaterChanges();
    void lockedHelpers();
};

void AudioRingTest::levels_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("highWater");
    QTest::addColumn<QList<int>>("script"); // + writes, - reads
    QTest::addColumn<int>("returned"); // of the last read; -1 when the script ends with a write
    QTest::addColumn<float>("first"); // first frame of the last read; else the oldest buffered frame
    QTest::addColumn<int>("real"); // frames of the last read that carry data
    QTest::addColumn<qint64>("dropped");
    QTest::addColumn<qint64>("silence");
    QTest::addColumn<int>("buffered");

    // Nothing has been read yet, so the high-water level of 12,000 does not trim; the capacity
    // does, and frames 0 to 3,999 go.
    QTest::newRow("100,000 frames into a 96,000 ring: newest 96,000 kept, 4,000 dropped")
        << 96000 << 2400 << 12000 << QList<int>{100000} << -1 << 4000.0f << 0 << qint64(4000) << qint64(0) << 96000;
    QTest::newRow("below the target: zeros, nothing counted")
        << 96000 << 2400 << 12000 << QList<int>{2399, -480} << 0 << 0.0f << 0 << qint64(0) << qint64(0) << 2399;
    // The first read starts from the target level: 5,000 - 2,400 = 2,600 frames are passed over,
    // and 2,400 - 480 = 1,920 remain.
    QTest::newRow("5,000 buffered at the first read, target 2,400: 2,600 skipped uncounted")
        << 96000 << 2400 << 12000 << QList<int>{5000, -480} << 480 << 2600.0f << 480 << qint64(0) << qint64(0) << 1920;
    QTest::newRow("read 480 with 100 buffered while playing: 100, silence +380")
        << 96000 << 2400 << 12000 << QList<int>{2400, -2300, -480} << 100 << 2300.0f << 100 << qint64(0) << qint64(380)
        << 0;
    QTest::newRow("after an underrun the ring waits for its target again")
        << 96000 << 2400 << 12000 << QList<int>{2400, -2300, -480, 100, -480} << 0 << 0.0f << 0 << qint64(0)
        << qint64(380) << 100;
    // 2,400 - 1 + 9,602 = 12,001 is one over the limit. The ring is cut back to the target, not to
    // the high-water level: 12,001 - 2,400 = 9,601 frames go, so the next one read is 1 + 9,601 =
    // 9,602.
    QTest::newRow("12,001 buffered, high-water 12,000: dropped +9,601")
        << 96000 << 2400 << 12000 << QList<int>{2400, -1, 9602, -480} << 480 << 9602.0f << 480 << qint64(9601)
        << qint64(0) << 1920;
    // Frames 800 to 899 are left when 700 more run past the end of the 1,000 slots; the last read
    // takes all 800 across the seam.
    QTest::newRow("writes and reads wrap around the storage") << 1000 << 900 << 1000 << QList<int>{900, -800, 700, -800}
                                                              << 800 << 800.0f << 800 << qint64(0) << qint64(0) << 0;
    // High-water equals the capacity, so this is overflow alone: 800 + 300 - 1,000 = 100 dropped,
    // frames 100 to 199.
    QTest::newRow("a full ring loses its oldest frames to a write")
        << 1000 << 900 << 1000 << QList<int>{900, -100, 300, -50} << 50 << 200.0f << 50 << qint64(100) << qint64(0)
        << 950;
}

void AudioRingTest::levels()
{
    QFETCH(int, capacity);
    QFETCH(int, target);
    QFETCH(int, highWater);
    QFETCH(QList<int>, script);
    QFETCH(int, returned);
    QFETCH(float, first);
    QFETCH(int, real);
    QFETCH(qint64, dropped);
    QFETCH(qint64, silence);
    QFETCH(int, buffered);

    RampRing r(capacity, target, highWater);
    r.run(script);
    const AudioRing::Stats stats = r.ring.stats();
    QCOMPARE(stats.written, r.written);
    QCOMPARE(stats.dropped, dropped);
    QCOMPARE(stats.silence, silence);
    QCOMPARE(stats.buffered, buffered);
    QCOMPARE(r.ring.bufferedFrames(), buffered);

    if (script.last() > 0) {
        // sampleAt() looks into the buffer in place, so the caller holds the ring's mutex around
        // it.
        std::lock_guard lock(r.ring.mutex());
        QCOMPARE(r.ring.sampleAt(0, 0), first);
        QCOMPARE(r.ring.sampleAt(0, 1), -first);
        return;
    }
    QCOMPARE(r.lastReturn, returned);
    // Real frames follow each other; the rest of the block is zeros.
    for (int i = 0; i < int(r.out.size() / 2); ++i) {
        const float left = r.out[std::size_t(2 * i)];
        const float right = r.out[std::size_t(2 * i + 1)];
        if (i < real) {
            QCOMPARE(left, first + float(i));
            QCOMPARE(right, -left);
        } else {
            QCOMPARE(left, 0.0f);
            QCOMPARE(right, 0.0f);
        }
    }
}

void AudioRingTest::levelsAreLimited_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("highWater");
    QTest::addColumn<int>("wantCapacity");
    QTest::addColumn<int>("wantTarget");
    QTest::addColumn<int>("wantHighWater");
    // The capacity is at least 1, the target lies between 0 and the capacity, and the high-water
    // level between the target and the capacity. Each limit builds on the one before: -5, 3, 9
    // becomes 1, then 1, then 1.
    QTest::newRow("capacity 0 is one frame") << 0 << 0 << 0 << 1 << 0 << 0;
    QTest::newRow("negative capacity") << -5 << 3 << 9 << 1 << 1 << 1;
    QTest::newRow("target above the capacity") << 100 << 500 << 800 << 100 << 100 << 100;
    QTest::newRow("high-water below the target") << 1000 << 400 << 100 << 1000 << 400 << 400;
    QTest::newRow("negative target") << 1000 << -4 << 600 << 1000 << 0 << 600;
}

void AudioRingTest::levelsAreLimited()
{
    QFETCH(int, capacity);
    QFETCH(int, target);
    QFETCH(int, highWater);
    const AudioRing ring(capacity, target, highWater);
    QTEST(ring.capacity(), "wantCapacity");
    QTEST(ring.targetLevel(), "wantTarget");
    QTEST(ring.highWaterLevel(), "wantHighWater");
}

void AudioRingTest::clearKeepsStatistics()
{
    RampRing r(96000, 2400, 12000);
    // Of 3,000 frames 600 are skipped and 2,400 read, so the read of 2,900 leaves 500 frames of
    // silence in the count, which a reset by clear() would lose. The last read finds the ring
    // waiting and counts nothing.
    r.run({3000, -2900, -480});
    const AudioRing::Stats before = r.ring.stats();
    r.write(500);
    r.ring.clear();
    const AudioRing::Stats after = r.ring.stats();
    // The 500 frames thrown away by clear() stay in written but do not count as dropped.
    QCOMPARE(after.written, before.written + 500);
    QCOMPARE(after.read, before.read);
    QCOMPARE(after.dropped, before.dropped);
    QCOMPARE(after.silence, before.silence);
    QCOMPARE(after.buffered, 0);
    // A cleared ring waits for its target level again.
    r.write(2399);
    // 2,399 is one frame short of the target; the single frame written next sets the ring playing.
    QCOMPARE(r.read(480), 0);
    r.write(1);
    QCOMPARE(r.read(480), 480);
}

void AudioRingTest::driftRatioStaysWithinHalfAPercent_data()
{
    QTest::addColumn<int>("level"); // the fill held while reading
    QTest::addColumn<double>("bound");
    QTest::newRow("far above the target") << 11000 << 1.005;
    QTest::newRow("far below the target") << 1000 << 0.995;
}

void AudioRingTest::driftRatioStaysWithinHalfAPercent()
{
    QFETCH(int, level);
    QFETCH(double, bound);
    RampRing r(96000, 2400, 12000);
    r.ring.setResample(true);
    r.write(2400);
    r.read(480);
    // The ring is playing by now, with 1,920 frames. For level 1000 this asks for -920 frames,
    // which write() ignores, and the first reads of the loop bring the fill down instead.
    r.write(level - r.ring.bufferedFrames());
    double ratio = 1.0;
    for (int block = 0; block < 300; ++block) {
        // Topping up before each read keeps the fill away from the target, so the ratio is pushed
        // the same way until it meets its bound.
        r.write(level - r.ring.bufferedFrames());
        QCOMPARE(r.read(480), 480);
        ratio = r.ring.resampleRatio();
        QVERIFY2(bound > 1.0 ? ratio <= bound : ratio >= bound, qPrintable(QString::number(ratio, 'g', 12)));
    }
    QVERIFY(std::abs(ratio - bound) < 1e-5);
    QCOMPARE(r.ring.stats().silence, 0);
}

void AudioRingTest::resampledReadInterpolates()
{
    RampRing r(96000, 2400, 12000);
    r.ring.setResample(true);
    r.write(2400);
    QCOMPARE(r.read(480), 480); // at the target level: ratio 1
    QCOMPARE(r.ring.resampleRatio(), 1.0);
    // 1,920 + 9,000 = 10,920 stays under the high-water level, so no trim breaks the ramp and the
    // next read starts at frame 480.
    r.write(9000);
    QCOMPARE(r.read(480), 480);
    const double ratio = r.ring.resampleRatio();
    QVERIFY(ratio > 1.0);
    // Frames on a ramp are read at ratio frames per frame.
    for (int i = 0; i < 480; ++i)
        QVERIFY(std::abs(r.out[std::size_t(2 * i)] - float(480.0 + i * ratio)) < 1e-3f);
    // The fractional position carries: the next read goes on where this one ended.
    r.read(480);
    QVERIFY(std::abs(r.out[0] - float(480.0 + 480 * ratio)) < 1e-3f);
    // Counts the frames handed out, 3 * 480, not the larger number used up from the ring at a
    // ratio above 1.
    QCOMPARE(r.ring.stats().read, 1440);
}

void AudioRingTest::shortResampledReadFallsBack()
{
    RampRing r(96000, 400, 12000);
    r.ring.setResample(true);
    r.write(400);
    r.read(100);
    // A fill of 3,300 against a target of 400 drives the ratio over 1, so the reset checked below
    // has something to undo.
    r.write(3000);
    r.read(100);
    QVERIFY(r.ring.resampleRatio() > 1.0);
    // Too few frames for a resampled read: a plain read, and the ratio starts over.
    const int buffered = r.ring.bufferedFrames();
    QCOMPARE(r.read(4000), buffered);
    QCOMPARE(r.ring.resampleRatio(), 1.0);
    QCOMPARE(r.ring.stats().silence, 4000 - buffered);
}

void AudioRingTest::fixedResampleIgnoresLaterChanges()
{
    RampRing off(96000, 2400, 12000);
    // In both halves the fixed choice comes first, and the later setResample() asks for the
    // opposite and must change nothing.
    off.ring.setResampleFixed(false);
    off.ring.setResample(true);
    off.run({2400, -480, 8000, -480});
    QCOMPARE(off.ring.resampleRatio(), 1.0);
    // A plain second read gives frames 480 to 959. At a ratio above 1 its last frame lies further
    // along the ramp, at 480 + 479 * ratio.
    QCOMPARE(off.out[2 * 479], 959.0f); // a plain read: whole frames

    RampRing on(96000, 2400, 12000);
    on.ring.setResampleFixed(true);
    on.ring.setResample(false);
    on.run({2400, -480, 8000, -480});
    QVERIFY(on.ring.resampleRatio() > 1.0);
    QVERIFY(on.out[2 * 479] > 959.0f);
}

void AudioRingTest::lockedHelpers()
{
    RampRing r(100, 50, 100);
    r.write(90);
    r.read(50); // starts at the target: 40 frames skipped, 40 to 89 read
    r.write(30); // the newest frames wrap around the storage
    {
        std::lock_guard lock(r.ring.mutex());
        // The read emptied the ring, so index 0 is frame 90, the oldest, and index 29 is frame
        // 119, the newest.
        QCOMPARE(r.ring.sampleAt(0, 0), 90.0f);
        QCOMPARE(r.ring.sampleAt(29, 1), -119.0f);
        r.ring.discardLocked(10);
        QCOMPARE(r.ring.sampleAt(0, 0), 100.0f);
        r.ring.discardLocked(1000); // at most what is buffered
    }
    // The 10 and then 20 frames removed by discardLocked() count as dropped; the 40 skipped at the
    // first read do not.
    QCOMPARE(r.ring.stats().dropped, 30);
    QCOMPARE(r.ring.bufferedFrames(), 0);
}

QTEST_APPLESS_MAIN(AudioRingTest)
#include "tst_audioring.moc"
