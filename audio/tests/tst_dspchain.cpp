// The processing chain of a mixer strip: settings from an input's audio
// settings, bypass, delay, channel gains, equaliser bands, compressor,
// automatic gain and gate, each measured on signals made here.
#include "audio/mixer/dspchain.h"

#include <QTest>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace tolv;
using namespace tolv::audio;

// The tables carry lambdas as cells, one that edits the input settings and one that edits the
// expected result, so these std::function types and the block-size vector have to be known to the
// meta-type system.
Q_DECLARE_METATYPE(std::function<void(tolv::InputAudioSettings&)>)
Q_DECLARE_METATYPE(std::function<void(tolv::audio::DspSettings&)>)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

using AudioChange = std::function<void(InputAudioSettings&)>;
using DspChange = std::function<void(DspSettings&)>;

constexpr double kPi = 3.14159265358979323846;

// Runs the chain over a signal given frame by frame, in 480-frame blocks,
// and hands back the output frames.
std::vector<float> run(DspChain& chain, int frames, const std::function<std::pair<float, float>(int)>& signal)
{
    // Interleaved stereo, two floats per frame, processed in place. The chain keeps its state from
    // block to block and from one call of run to the next, which the automatic gain test relies
    // on.
    std::vector<float> data(std::size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const auto [l, r] = signal(i);
        data[std::size_t(2 * i)] = l;
        data[std::size_t(2 * i + 1)] = r;
    }
    for (int at = 0; at < frames; at += 480)
        chain.process(data.data() + std::size_t(at) * 2, std::min(480, frames - at));
    return data;
}

// The RMS of the left channel over the last `frames` frames.
double tailRms(const std::vector<float>& data, int frames)
{
    // The tail has to be between 1 frame and the whole signal: zero would divide by zero, and a
    // larger count would start at a negative index.
    const int total = int(data.size() / 2);
    double sum = 0.0;
    for (int i = total - frames; i < total; ++i)
        sum += double(data[std::size_t(2 * i)]) * data[std::size_t(2 * i)];
    return std::sqrt(sum / frames);
}

double db(double ratio)
{
    return 20.0 * std::log10(ratio);
}

} // namespace

// The tests that measure sound fill InputAudioSettings, convert them with dspSettingsFor and hand
// the result to configure before process, so they cover the conversion along with the processing.
// peakingBand is different and drives a PeakingFilter directly. Times are checked as frame counts
// at 48,000 frames per second, so 1 ms is 48 frames.
class DspChainTest : public QObject {
    Q_OBJECT

private slots:
    void settingsFromInput_data();
    void settingsFromInput();
    void defaultsPassBitExact();
    void delayOfTwoSeconds();
    void delayInBlocksOfAnySize_data();
    void delayInBlocksOfAnySize();
    void separateMonoCentresOneChannel();
    void channelGainFadesToExactlyZero();
    void peakingBand_data();
    void peakingBand();
    void equaliserBandLimitedTo12Db();
    void equaliserBandsTogetherAsInSeries_data();
    void equaliserBandsTogetherAsInSeries();
    void compressorSettlesNineDbLower();
    void automaticGainAimsAtRms();
    void gateHoldsThenClosesToZero();
};

void DspChainTest::settingsFromInput_data()
{
    QTest::addColumn<AudioChange>("input");
    QTest::addColumn<DspChange>("expected"); // from the default settings

    // Both lambdas start from default-constructed settings, so a row states differences and
    // nothing else; an empty second lambda says that the input change must leave the defaults as
    // they are.
    QTest::newRow("defaults") << AudioChange([](InputAudioSettings&) {}) << DspChange([](DspSettings&) {});
    QTest::newRow("delayMs 2000: 96,000 frames") << AudioChange([](InputAudioSettings& a) { a.delayMs = 2000; })
                                                 << DspChange([](DspSettings& s) { s.delayFrames = 96000; });
    QTest::newRow("delayMs 2500: 96,000 frames") << AudioChange([](InputAudioSettings& a) { a.delayMs = 2500; })
                                                 << DspChange([](DspSettings& s) { s.delayFrames = 96000; });
    QTest::newRow("negative delay") << AudioChange([](InputAudioSettings& a) { a.delayMs = -10; })
                                    << DspChange([](DspSettings&) {});
    // Levels follow a fourth-power law: 50 of 100 gives 0.5^4 = 0.0625. In this mode channelVolume
    // and channelGainDb are ignored, so 10, 20 and the 12 dB must leave no trace.
    QTest::newRow("channelMixer 50, All: left gain 0.0625, channel volume plays no part")
        << AudioChange([](InputAudioSettings& a) {
               a.channelMixer[0] = 50;
               a.channelVolume = {10, 20};
               a.channelGainDb = {12, 12};
           })
        << DspChange([](DspSettings& s) { s.leftGain = 0.0625f; });
    // Left: mixer 100, volume 50, trim raised to 0 dB, giving 0.0625. Right: mixer 50, volume 100,
    // +6 dB, giving 0.0625 * 1.9953 = 0.1247.
    QTest::newRow("separate mono: mixer x volume x trim") << AudioChange([](InputAudioSettings& a) {
        a.channelMode = InputAudioSettings::kChannelModeSeparateMono;
        a.channelMixer[1] = 50;
        a.channelVolume = {50, 100};
        a.channelGainDb = {-6, 6};
    }) << DspChange([](DspSettings& s) {
        s.separateMono = true;
        s.leftGain = 0.0625f; // a negative trim acts as 0 dB
        s.rightGain = float(0.0625 * std::pow(10.0, 6.0 / 20.0));
    });
    QTest::newRow("levels outside 0..100 are clamped") << AudioChange([](InputAudioSettings& a) {
        a.channelMixer = {150, -3};
    }) << DspChange([](DspSettings& s) { s.rightGain = 0.0f; });
    QTest::newRow("make-up gain above 24 dB")
        << AudioChange([](InputAudioSettings& a) { a.gainDb = 30; })
        << DspChange([](DspSettings& s) { s.gain = float(std::pow(10.0, 24.0 / 20.0)); });
    QTest::newRow("equaliser bands limited to 12 dB") << AudioChange([](InputAudioSettings& a) {
        a.eq = true;
        a.eqDb[0] = 20;
        a.eqDb[9] = -30;
        a.eqDb[4] = 3.5;
    }) << DspChange([](DspSettings& s) {
        s.eq = true;
        s.eqDb[0] = 12;
        s.eqDb[9] = -12;
        s.eqDb[4] = 3.5f;
    });
    QTest::newRow("compressor at ratio 1 stays off")
        << AudioChange([](InputAudioSettings& a) { a.compressor = true; }) << DspChange([](DspSettings&) {});
    QTest::newRow("compressor ratio and threshold limited") << AudioChange([](InputAudioSettings& a) {
        a.compressor = true;
        a.compressorRatio = 40;
        a.compressorThresholdDb = -90;
    }) << DspChange([](DspSettings& s) {
        s.compressor = true;
        s.compressorRatio = 20;
        s.compressorThresholdDb = -60;
    });
    QTest::newRow("gate and automatic gain") << AudioChange([](InputAudioSettings& a) {
        a.gate = true;
        a.gateThresholdDb = -150;
        a.autoGain = true;
    }) << DspChange([](DspSettings& s) {
        s.gate = true;
        s.gateThresholdDb = -100;
        s.autoGain = true;
    });
}

void DspChainTest::settingsFromInput()
{
    QFETCH(AudioChange, input);
    QFETCH(DspChange, expected);
    InputAudioSettings audio;
    input(audio);
    DspSettings want;
    expected(want);
    const DspSettings got = dspSettingsFor(audio);
    QCOMPARE(got.delayFrames, want.delayFrames);
    QCOMPARE(got.separateMono, want.separateMono);
    QCOMPARE(got.leftGain, want.leftGain);
    QCOMPARE(got.rightGain, want.rightGain);
    QCOMPARE(got.gain, want.gain);
    QVERIFY(got == want);
}

void DspChainTest::defaultsPassBitExact()
{
    DspChain chain;
    chain.configure(dspSettingsFor(InputAudioSettings()));
    QVERIFY(chain.identity());
    std::vector<float> block(960);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = float(std::sin(double(i) * 0.37)) * 1.7f; // beyond full scale too
    const std::vector<float> before = block;
    chain.process(block.data(), 480);
    QVERIFY(block == before);

    // The equaliser switched on with every band at 0 dB changes nothing either.
    InputAudioSettings audio;
    audio.eq = true;
    chain.configure(dspSettingsFor(audio));
    // Switching the equaliser on ends identity even with flat bands, so a chain that is not an
    // identity may still leave the sound alone. The block can be used again because the first pass
    // did not alter it.
    QVERIFY(!chain.identity());
    chain.process(block.data(), 480);
    QVERIFY(block == before);
}

void DspChainTest::delayOfTwoSeconds()
{
    InputAudioSettings audio;
    audio.delayMs = 2500;
    DspChain chain;
    chain.configure(dspSettingsFor(audio));
    // The 960 frames after the longest delay leave room for both impulses to come out, at 96,000
    // and 96,100. Left and right differ in size and sign, so swapped channels would show.
    const int frames = 96000 + 960;
    const std::vector<float> out = run(chain, frames, [](int i) {
        return i == 0 || i == 100 ? std::pair{1.0f, -0.5f} : std::pair{0.0f, 0.0f};
    });
    for (int i = 0; i < frames; ++i) {
        const bool echo = i == 96000 || i == 96100;
        QCOMPARE(out[std::size_t(2 * i)], echo ? 1.0f : 0.0f);
        QCOMPARE(out[std::size_t(2 * i + 1)], echo ? -0.5f : 0.0f);
    }
}

void DspChainTest::delayInBlocksOfAnySize_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<std::vector<int>>("blocks"); // sizes, used in turn
    // Here the delay is 48 frames, so the block of 5000 contains its own delayed start: 4,952 of
    // the frames it puts out were read in the same call.
    QTest::newRow("1 ms, blocks longer than the delay") << 1 << std::vector<int>{480, 5000, 7, 1};
    QTest::newRow("2 s, blocks of one frame and of 9000") << 2000 << std::vector<int>{1, 9000, 3, 480};
    QTest::newRow("1999 ms, odd blocks") << 1999 << std::vector<int>{4095, 4096, 4097, 13};
}

// Every frame comes out exactly `delay` frames later, whatever the blocks.
void DspChainTest::delayInBlocksOfAnySize()
{
    QFETCH(int, delayMs);
    QFETCH(std::vector<int>, blocks);
    InputAudioSettings audio;
    audio.delayMs = delayMs;
    DspChain chain;
    chain.configure(dspSettingsFor(audio));
    const int delay = delayMs * 48;
    const int frames = delay + 30000;
    std::vector<float> data(std::size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        data[std::size_t(2 * i)] = float(i + 1);
        data[std::size_t(2 * i + 1)] = -float(i + 1);
    }
    // The block counter runs on and the modulo repeats the list. Sizes have to be positive, or the
    // position would stop advancing.
    for (int at = 0, b = 0; at < frames; ++b) {
        const int n = std::min(frames - at, blocks[std::size_t(b) % blocks.size()]);
        chain.process(data.data() + std::size_t(at) * 2, n);
        at += n;
    }
    for (int i = 0; i < frames; ++i) {
        const float expected = i < delay ? 0.0f : float(i - delay + 1);
        // During the initial silence -expected is -0.0f, which compares equal to 0.0f, so the one
        // condition fits both phases. With a 48-frame delay, frame 48 must hold 1 and -1.
        if (data[std::size_t(2 * i)] != expected || data[std::size_t(2 * i + 1)] != -expected)
            QFAIL(qPrintable(QStringLiteral("frame %1: %2, expected %3").arg(i).arg(data[std::size_t(2 * i)]).arg(expected)));
    }
}

void DspChainTest::separateMonoCentresOneChannel()
{
    InputAudioSettings audio;
    audio.channelMode = InputAudioSettings::kChannelModeSeparateMono;
    DspChain chain;
    chain.configure(dspSettingsFor(audio));
    const std::vector<float> out = run(chain, 480, [](int i) { return std::pair{float(i % 7) * 0.1f, 0.0f}; });
    for (int i = 0; i < 480; ++i) {
        QCOMPARE(out[std::size_t(2 * i)], float(i % 7) * 0.1f);
        QCOMPARE(out[std::size_t(2 * i + 1)], out[std::size_t(2 * i)]);
    }
}

void DspChainTest::channelGainFadesToExactlyZero()
{
    InputAudioSettings audio;
    audio.channelMixer[0] = 0;
    DspChain chain;
    chain.configure(dspSettingsFor(audio));
    const std::vector<float> out = run(chain, 9600, [](int) { return std::pair{1.0f, 1.0f}; });
    // A fade of about 5 ms, not a step.
    QVERIFY(std::abs(out[0] - 0.995842f) < 1e-6f);
    // The gain nears 0 exponentially from 1 with a time constant of 240 frames: the first frame
    // has e^(-1/240) = 0.995842, and frame 240 about 0.37.
    QVERIFY(out[2 * 240] > 0.2f && out[2 * 240] < 0.4f); // 5 ms: about 1/e
    // After 40 time constants a bare exponential would still be around 4e-18, so the gain has to
    // snap to 0 at some point. The right side keeps its own gain of 1.
    QCOMPARE(out[2 * 9599], 0.0f);
    QCOMPARE(out[2 * 9599 + 1], 1.0f);
}

void DspChainTest::peakingBand_data()
{
    QTest::addColumn<double>("frequency");
    QTest::addColumn<double>("gainDb");
    QTest::newRow("31 Hz +6") << 31.0 << 6.0;
    QTest::newRow("1 kHz -12") << 1000.0 << -12.0;
    QTest::newRow("16 kHz +12") << 16000.0 << 12.0;
}

void DspChainTest::peakingBand()
{
    QFETCH(double, frequency);
    QFETCH(double, gainDb);
    PeakingFilter filter;
    filter.set(frequency, gainDb, 1.41, 48000);
    QVERIFY(!filter.flat());
    // The full gain at the centre, little of it two octaves away.
    QVERIFY(std::abs(filter.responseDb(frequency, 48000) - gainDb) < 0.01);
    // Two octaves up as long as that stays below half the sample rate, else two octaves down: 1
    // kHz is checked at 4 kHz, and so is 16 kHz.
    const double away = frequency * 4 < 24000 ? frequency * 4 : frequency / 4;
    QVERIFY(std::abs(filter.responseDb(away, 48000)) < std::abs(gainDb) / 3);

    // A gain this close to 0 dB counts as flat, and set has to replace the previous band
    // completely for the response to be exactly 0.
    filter.set(frequency, 0.0000001, 1.41, 48000);
    QVERIFY(filter.flat());
    QCOMPARE(filter.responseDb(frequency, 48000), 0.0);
}

void DspChainTest::equaliserBandLimitedTo12Db()
{
    InputAudioSettings audio;
    audio.eq = true;
    audio.eqDb[5] = 20; // the 1 kHz band
    DspChain chain;
    chain.configure(dspSettingsFor(audio));
    const std::vector<float> out = run(chain, 48000, [](int i) {
        const float v = float(0.01 * std::sin(2.0 * kPi * 1000.0 * i / 48000.0));
        return std::pair{v, v};
    });
    // A sine's RMS is its amplitude over the square root of 2. The last 4,800 frames hold 100
    // whole periods of 1 kHz, so phase does not disturb the RMS, and the filter has had 0.9 s to
    // settle.
    const double gain = db(tailRms(out, 4800) / (0.01 / std::sqrt(2.0)));
    QVERIFY2(std::abs(gain - 12.0) < 0.1, qPrintable(QString::number(gain)));
}

void DspChainTest::equaliserBandsTogetherAsInSeries_data()
{
    QTest::addColumn<std::vector<int>>("bands"); // the bands at other than 0 dB
    QTest::addColumn<std::vector<int>>("blocks"); // sizes, used in turn
    QTest::newRow("one band") << std::vector<int>{4} << std::vector<int>{480};
    QTest::newRow("two bands, blocks of one frame") << std::vector<int>{0, 9} << std::vector<int>{1};
    QTest::newRow("three bands, blocks shorter than the bands") << std::vector<int>{1, 5, 6} << std::vector<int>{2, 1, 5};
    QTest::newRow("nine bands, odd blocks") << std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}
                                            << std::vector<int>{7, 480, 3, 1000, 8, 1};
    QTest::newRow("ten bands") << std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << std::vector<int>{480, 9, 4, 511};
}

// The bands of one chain give exactly what chains of one band each give one
// after the other, in blocks of any size.
void DspChainTest::equaliserBandsTogetherAsInSeries()
{
    QFETCH(std::vector<int>, bands);
    QFETCH(std::vector<int>, blocks);
    const float gains[kEqBands] = {6.0f, -4.5f, 9.0f, -12.0f, 3.0f, 12.0f, -7.0f, 5.5f, -2.0f, 8.0f};
    InputAudioSettings all;
    all.eq = true;
    std::vector<std::unique_ptr<DspChain>> series;
    for (const int b : bands) {
        all.eqDb[std::size_t(b)] = gains[b];
        InputAudioSettings one;
        one.eq = true;
        one.eqDb[std::size_t(b)] = gains[b];
        series.push_back(std::make_unique<DspChain>());
        series.back()->configure(dspSettingsFor(one));
    }
    DspChain together;
    together.configure(dspSettingsFor(all));

    const int frames = 6000;
    std::vector<float> signal(std::size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        signal[std::size_t(2 * i)] = float(0.4 * std::sin(i * 0.031) + 0.3 * std::sin(i * 0.9));
        signal[std::size_t(2 * i + 1)] = float(0.5 * std::sin(i * 0.0071) - 0.2 * std::sin(i * 2.1));
    }
    std::vector<float> expected = signal;
    for (int at = 0; at < frames; at += 480) {
        // Each chain works on what the previous one wrote to the block, in the order of the bands
        // list. Rounding makes the order matter to the last bit, so the joint chain has to give
        // the result of this very order.
        for (auto& chain : series)
            chain->process(expected.data() + std::size_t(at) * 2, std::min(480, frames - at));
    }
    for (int at = 0, b = 0; at < frames; ++b) {
        const int n = std::min(frames - at, blocks[std::size_t(b) % blocks.size()]);
        together.process(signal.data() + std::size_t(at) * 2, n);
        at += n;
    }
    // Guards the comparison below against passing on two silent signals.
    QVERIFY(signal != std::vector<float>(signal.size(), 0.0f));
    for (std::size_t i = 0; i < signal.size(); ++i) {
        // Plain inequality, with no tolerance: a single differing rounding step between the joint
        // and the serial processing fails.
        if (signal[i] != expected[i])
            QFAIL(qPrintable(QStringLiteral("sample %1: %2, in series %3").arg(i).arg(signal[i]).arg(expected[i])));
    }
}

void DspChainTest::compressorSettlesNineDbLower()
{
    InputAudioSettings audio;
    audio.compressor = true;
    audio.compressorRatio = 4;
    audio.compressorThresholdDb = -20;
    DspChain chain;
    chain.configure(dspSettingsFor(audio));
    const float level = float(std::pow(10.0, -8.0 / 20.0));
    // The sides have opposite signs, so a detector that added them would see silence. That both
    // are turned down equally shows in the last comparison.
    const std::vector<float> out = run(chain, 48000, [level](int) { return std::pair{level, -level}; });
    // 12 dB over the threshold at 4:1: 9 dB taken off.
    const double reduction = db(double(out[out.size() - 2]) / level);
    QVERIFY2(std::abs(reduction + 9.0) < 0.01, qPrintable(QString::number(reduction)));
    QCOMPARE(out[out.size() - 1], -out[out.size() - 2]);
}

void DspChainTest::automaticGainAimsAtRms()
{
    InputAudioSettings audio;
    audio.autoGain = true;
    DspChain chain;
    chain.configure(dspSettingsFor(audio));
    QCOMPARE(chain.autoGainDb(), 0.0f);
    const double amplitude = 0.01 * std::sqrt(2.0); // RMS 0.01
    auto sine = [amplitude](int i) {
        const float v = float(amplitude * std::sin(2.0 * kPi * 440.0 * i / 48000.0));
        return std::pair{v, v};
    };
    // Slowly, about 1.5 s of time constant, toward RMS 0.1 (+20 dB).
    run(chain, 24000, sine);
    // Half a second into an approach of 20 dB with a 1.5 s time constant, about 20 * (1 -
    // e^(-1/3)) = 5.7 dB can be expected. The wide bounds reject a gain that jumps as well as one
    // that hardly moves.
    const float halfSecond = chain.autoGainDb();
    QVERIFY2(halfSecond > 3.0f && halfSecond < 17.0f, qPrintable(QString::number(halfSecond)));
    run(chain, 48000 * 20, sine);
    QVERIFY2(std::abs(chain.autoGainDb() - 20.0f) < 0.2f, qPrintable(QString::number(chain.autoGainDb())));

    // Below RMS 0.0018 the gain holds.
    auto quiet = [](int i) {
        const float v = float(0.001 * std::sin(2.0 * kPi * 440.0 * i / 48000.0));
        return std::pair{v, v};
    };
    // An amplitude of 0.001 is an RMS of about 0.0007. The first three seconds let the measured
    // level sink below the limit, during which the gain may still move, so the reference is read
    // after them.
    run(chain, 48000 * 3, quiet);
    const float held = chain.autoGainDb();
    run(chain, 48000 * 3, quiet);
    QCOMPARE(chain.autoGainDb(), held);
}

void DspChainTest::gateHoldsThenClosesToZero()
{
    InputAudioSettings audio;
    audio.gate = true;
    audio.gateThresholdDb = -40;
    DspChain chain;
    chain.configure(dspSettingsFor(audio));
    // Loud for half a second, then a steady level 20 dB under the threshold.
    const int loud = 24000;
    const float quiet = 0.001f;
    const int frames = 48000 * 2;
    const std::vector<float> out = run(chain, frames, [&](int i) {
        return i < loud ? std::pair{0.5f, 0.5f} : std::pair{quiet, quiet};
    });

    // The envelope falls from 0.5 with a 50 ms time constant; it crosses the
    // threshold (0.01) after n frames, and the gate then holds 2,400 more.
    const double fall = 0.9995834;
    const double envelopeStart = 0.5;
    // The envelope after n frames is quiet + (0.5 - quiet) * fall^n; solving for 0.01 gives n of
    // about 9,637. The factor is e^(-1/2400), one frame's share of 50 ms. Closing is thus due near
    // 24,000 + 9,637 + 2,400 = 36,037.
    const int crossing = int(std::ceil(std::log((0.01 - quiet) / (envelopeStart - quiet)) / std::log(fall)));
    int closing = -1;
    // An open gate passes the level unchanged, so the first sample below quiet marks the start of
    // closing. If none is found, closing stays -1, and the next check fails and returns before the
    // value is used as an index.
    for (int i = loud; i < frames; ++i) {
        if (out[std::size_t(2 * i)] < quiet) {
            closing = i;
            break;
        }
    }
    QVERIFY2(std::abs(closing - (loud + crossing + 2400)) <= 2,
             qPrintable(QStringLiteral("closing at %1, expected %2").arg(closing).arg(loud + crossing + 2400)));
    // About 20 ms to close, and exactly 0 once the gain is below 0.00001.
    QVERIFY(out[std::size_t(2 * (closing + 1920))] < quiet * 0.25f);
    // Still above 0 at this point: 1,920 frames are 40 ms, two time constants of 20 ms, where
    // about e^(-2) = 0.14 of the level is left.
    QVERIFY(out[std::size_t(2 * (closing + 1920))] > 0.0f);
    QCOMPARE(out[std::size_t(2 * (frames - 1))], 0.0f);
    QCOMPARE(out[std::size_t(2 * (frames - 1) + 1)], 0.0f);
}

QTEST_APPLESS_MAIN(DspChainTest)
#include "tst_dspchain.moc"
