// The time stretch: its limits, how much output a given input makes at a
// rate, that a steady signal comes through unchanged, and that the pitch
// stays while the sound slows down.
#include "audio/mixer/timestretch.h"

#include <QTest>

#include <cmath>
#include <vector>

using tolv::audio::TimeStretch;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Frames of a stereo sine of that frequency, from frame `from` on.
std::vector<float> sine(double frequency, int from, int count, float amplitude = 0.5f)
{
    std::vector<float> frames(std::size_t(count) * 2);
    for (int i = 0; i < count; ++i) {
        const float v = amplitude * float(std::sin(2.0 * kPi * frequency * (from + i) / 48000.0));
        frames[std::size_t(2 * i)] = v;
        frames[std::size_t(2 * i + 1)] = v;
    }
    return frames;
}

// Pulls everything the stretcher can make now, in blocks of 480.
std::vector<float> pullAll(TimeStretch& stretch)
{
    std::vector<float> all;
    std::vector<float> block(960);
    for (;;) {
        const int n = stretch.pull(block.data(), 480);
        all.insert(all.end(), block.begin(), block.begin() + n * 2);
        if (n < 480)
            return all;
    }
}

} // namespace

class TimeStretchTest : public QObject {
    Q_OBJECT

private slots:
    void limits_data();
    void limits();
    void tooLittleInputGivesSilence();
    void outputPerInput_data();
    void outputPerInput();
    void steadySignalPassesAtRateOne();
    void pitchStaysAtHalfSpeed();
    void silenceStaysSilent();
};

void TimeStretchTest::limits_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("wantRate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("wantChannels");
    QTest::newRow("rate 2, no channels") << 2.0 << 1.0 << 0 << 1;
    QTest::newRow("rate 0.01, twenty channels") << 0.01 << 0.05 << 20 << 16;
    QTest::newRow("within") << 0.5 << 0.5 << 6 << 6;
}

void TimeStretchTest::limits()
{
    QFETCH(double, rate);
    QFETCH(int, channels);
    TimeStretch stretch;
    QCOMPARE(stretch.channels(), 2);
    QCOMPARE(stretch.rate(), 1.0);
    stretch.setRate(rate);
    stretch.reset(channels);
    QTEST(stretch.rate(), "wantRate"); // a reset keeps the rate
    QTEST(stretch.channels(), "wantChannels");
}

void TimeStretchTest::tooLittleInputGivesSilence()
{
    TimeStretch stretch;
    const std::vector<float> in = sine(440, 0, 1535);
    stretch.push(in.data(), 1535);
    QCOMPARE(stretch.bufferedFrames(), 1535);
    QVERIFY(!stretch.canStep());
    std::vector<float> out(960, 9.0f);
    QCOMPARE(stretch.pull(out.data(), 480), 0);
    QVERIFY(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));
}

void TimeStretchTest::outputPerInput_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("input"); // frames pushed once the stretcher runs
    QTest::addColumn<int>("output"); // frames that they give
    QTest::newRow("rate 0.5: 384 input frames, 768 output frames") << 0.5 << 384 << 768;
    QTest::newRow("rate 0.5, twenty windows") << 0.5 << 384 * 20 << 768 * 20;
    QTest::newRow("rate 1: as many out as in") << 1.0 << 768 * 10 << 768 * 10;
    QTest::newRow("rate 0.25") << 0.25 << 192 * 8 << 768 * 8;
}

void TimeStretchTest::outputPerInput()
{
    QFETCH(double, rate);
    QFETCH(int, input);
    QFETCH(int, output);
    TimeStretch stretch;
    stretch.setRate(rate);
    // Run it in on a few seconds of sound first.
    int pushed = 48000 * 3;
    const std::vector<float> first = sine(300, 0, pushed);
    stretch.push(first.data(), pushed);
    pullAll(stretch);
    const std::vector<float> more = sine(300, pushed, input);
    stretch.push(more.data(), input);
    QCOMPARE(int(pullAll(stretch).size() / 2), output);
}

void TimeStretchTest::steadySignalPassesAtRateOne()
{
    TimeStretch stretch;
    const std::vector<float> in(std::size_t(1536) * 2, 0.5f);
    stretch.push(in.data(), 1536);
    // The first window's rising half is never heard: one hop late.
    QVERIFY(stretch.canStep());
    std::vector<float> out(960);
    QCOMPARE(stretch.pull(out.data(), 480), 0);
    const std::vector<float> more(std::size_t(48000) * 2, 0.5f);
    stretch.push(more.data(), 48000);
    const std::vector<float> all = pullAll(stretch);
    QVERIFY(all.size() > 48000);
    for (float v : all)
        QVERIFY(std::abs(v - 0.5f) < 1e-5f);
}

void TimeStretchTest::pitchStaysAtHalfSpeed()
{
    TimeStretch stretch;
    stretch.setRate(0.5);
    const int frames = 48000 * 2;
    const std::vector<float> in = sine(440, 0, frames);
    stretch.push(in.data(), frames);
    const std::vector<float> out = pullAll(stretch);
    const int n = int(out.size() / 2);
    QVERIFY(n > 48000 * 3); // twice as long, less the run-in
    // Rising zero crossings per second of output: still 440 (at half speed
    // by resampling it would be 220).
    int crossings = 0;
    for (int i = 1; i < n; ++i) {
        if (out[std::size_t(2 * (i - 1))] < 0.0f && out[std::size_t(2 * i)] >= 0.0f)
            ++crossings;
    }
    const double frequency = crossings * 48000.0 / n;
    QVERIFY2(std::abs(frequency - 440.0) < 440.0 * 0.02, qPrintable(QString::number(frequency)));
    // No gaps: the level stays near the sine's RMS over every window.
    for (int at = 768; at + 768 <= n; at += 768) {
        double sum = 0.0;
        for (int i = at; i < at + 768; ++i)
            sum += double(out[std::size_t(2 * i)]) * out[std::size_t(2 * i)];
        const double rms = std::sqrt(sum / 768);
        QVERIFY2(rms > 0.25 && rms < 0.45, qPrintable(QStringLiteral("at %1: %2").arg(at).arg(rms)));
    }
}

void TimeStretchTest::silenceStaysSilent()
{
    TimeStretch stretch;
    stretch.setRate(0.5);
    const std::vector<float> in(std::size_t(48000) * 2, 0.0f);
    stretch.push(in.data(), 48000);
    const std::vector<float> out = pullAll(stretch);
    // Windows at their due places: the same count as for sound.
    QCOMPARE(int(out.size() / 2), 768 * ((48000 - 1536 - 384) / 384));
    QVERIFY(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));
}

QTEST_APPLESS_MAIN(TimeStretchTest)
#include "tst_timestretch.moc"
