// The automatic AI mix of one channel, block by block: the microphone law
// (speech onset, levelling, bleed, limiter) driven by a scripted detector, the
// music law (learned idle level and duck, fixed two-level law), the glide back
// to unity when AI is switched off, and the built-in speech detector on
// steady tones, noise and a speech-like signal made here.
#include "audio/mixer/aimix.h"

#include <QTest>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

using namespace tolv;
using namespace tolv::audio;

namespace {

constexpr int kBlock = 480;
constexpr double kPi = 3.14159265358979323846;

// Answers the probability the test script gives for each frame, by frame index.
class ScriptedDetector final : public SpeechDetector {
public:
    explicit ScriptedDetector(std::function<float(int)> script)
        : script_(std::move(script))
    {
    }
    float speechProbability(const float*) override { return script_(frame_++); }

private:
    std::function<float(int)> script_;
    int frame_ = 0;
};

std::unique_ptr<SpeechDetector> scripted(std::function<float(int)> script)
{
    return std::make_unique<ScriptedDetector>(std::move(script));
}

// The two shared records of consecutive blocks, as the mixer keeps them.
struct Blocks {
    AiBlockShared previous;
    AiBlockShared current;
    void next()
    {
        previous = current;
        current = AiBlockShared{};
    }
};

// A 1 kHz tone on both channels; `amplitude` 10^(L/20) gives about L LUFS.
struct Tone {
    double amplitude = 0.0;
    long long at = 0;
    std::vector<float> block()
    {
        std::vector<float> out(kBlock * 2);
        for (int i = 0; i < kBlock; ++i, ++at) {
            const float v = float(amplitude * std::sin(2.0 * kPi * 1000.0 * double(at) / 48000.0));
            out[std::size_t(2 * i)] = v;
            out[std::size_t(2 * i + 1)] = v;
        }
        return out;
    }
};

double amplitudeFor(double lufs)
{
    return std::pow(10.0, lufs / 20.0);
}

AiMixParams mic(bool audible = true)
{
    AiMixParams p;
    p.enabled = true;
    p.role = AudioRoleKind::Mic;
    p.audible = audible;
    return p;
}

AiMixParams music()
{
    AiMixParams p;
    p.enabled = true;
    p.role = AudioRoleKind::Bgm;
    return p;
}

float peak(const std::vector<float>& block)
{
    float p = 0.0f;
    for (float v : block)
        p = std::max(p, std::abs(v));
    return p;
}

// Uniform noise in -1..1 from a fixed linear congruential sequence.
struct Noise {
    std::uint32_t state = 12345;
    float next()
    {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 23) - 1.0f;
    }
};

// A voiced, speech-like signal: a pulse train at a wandering pitch through
// two resonances that change from syllable to syllable, 220 ms syllables with
// 80 ms pauses, over a faint noise floor.
std::vector<float> speechLike(int frames)
{
    struct Resonator {
        double a1 = 0, a2 = 0, g = 0, y1 = 0, y2 = 0;
        void set(double f, double bandwidth)
        {
            const double r = std::exp(-kPi * bandwidth / 48000.0);
            a1 = -2.0 * r * std::cos(2.0 * kPi * f / 48000.0);
            a2 = r * r;
            g = 1.0 - r;
        }
        double run(double x)
        {
            const double y = g * x - a1 * y1 - a2 * y2;
            y2 = y1;
            y1 = y;
            return y;
        }
    };
    const double first[] = {700, 300, 500, 400, 650, 350};
    const double second[] = {1200, 2300, 900, 1900, 1700, 800};
    std::vector<float> out(static_cast<std::size_t>(frames));
    Resonator f1, f2;
    Noise noise;
    double phase = 0.0;
    int syllable = -1;
    double loudest = 0.0;
    for (int i = 0; i < frames; ++i) {
        const double t = i / 48000.0;
        const int s = int(t / 0.3);
        const double within = t - s * 0.3;
        if (s != syllable) {
            syllable = s;
            f1.set(first[s % 6], 90);
            f2.set(second[s % 6], 120);
        }
        const double pitch = 120.0 + 30.0 * std::sin(2.0 * kPi * 1.3 * t) + 20.0 * (s % 3);
        phase += pitch / 48000.0;
        double pulse = 0.0;
        if (phase >= 1.0) {
            phase -= 1.0;
            pulse = 40.0;
        }
        const double envelope = within < 0.22 ? std::sin(kPi * within / 0.22) : 0.0;
        const double v = envelope * (f1.run(pulse) + 0.6 * f2.run(pulse)) + 0.001 * noise.next();
        out[std::size_t(i)] = float(v);
        loudest = std::max(loudest, std::abs(v));
    }
    for (float& v : out)
        v = float(v / loudest * 0.3);
    return out;
}

} // namespace

class AiMixTest : public QObject {
    Q_OBJECT

private slots:
    void speechOnsetNeedsEightFrames();
    void levellerMovesAtItsRate_data();
    void levellerMovesAtItsRate();
    void bleedDoesNotLevel();
    void limiterHoldsMinusOneDb();
    void learnedMusicSettlesAndDucks();
    void fixedMusicLaw_data();
    void fixedMusicLaw();
    void switchingOffGlidesToUnity();
    void builtInDetector();
};

void AiMixTest::speechOnsetNeedsEightFrames()
{
    // Seven qualifying frames, one that fails, then eight qualifying ones.
    AiChannel channel;
    channel.setDetector(scripted([](int frame) { return frame == 17 ? 0.5f : 0.9f; }));
    Tone tone{amplitudeFor(-30)};
    Tone quiet{0.0};
    Blocks blocks;
    const AiMixParams p = mic();
    for (int b = 0; b < 10; ++b) { // silence sets a low noise floor
        auto block = quiet.block();
        channel.process(block.data(), kBlock, p, blocks.previous, blocks.current);
        blocks.next();
    }
    for (int b = 10; b < 26; ++b) {
        auto block = tone.block();
        channel.process(block.data(), kBlock, p, blocks.previous, blocks.current);
        const bool talking = channel.live().talking;
        QVERIFY2(talking == (b == 25), qPrintable(QStringLiteral("frame %1").arg(b)));
        QCOMPARE(blocks.current.speech, talking);
        blocks.next();
    }
    // Not heard in the output: talking, but nothing published.
    AiMixParams off = mic(false);
    auto block = tone.block();
    channel.process(block.data(), kBlock, off, blocks.previous, blocks.current);
    QVERIFY(channel.live().talking);
    QVERIFY(!channel.live().heard);
    QVERIFY(!blocks.current.speech);
}

void AiMixTest::levellerMovesAtItsRate_data()
{
    QTest::addColumn<double>("lufs");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("limit");
    QTest::newRow("quiet speech rises 3 dB/s to +15") << -35.0 << 0.03 << 15.0;
    QTest::newRow("loud speech falls 10 dB/s to -15") << -5.0 << -0.1 << -15.0;
}

void AiMixTest::levellerMovesAtItsRate()
{
    QFETCH(double, lufs);
    QFETCH(double, step);
    QFETCH(double, limit);
    AiChannel channel;
    channel.setDetector(scripted([](int) { return 1.0f; }));
    Tone tone{amplitudeFor(lufs)};
    Tone quiet{0.0};
    Blocks blocks;
    const AiMixParams p = mic(); // target -20 LUFS
    for (int b = 0; b < 10; ++b) {
        auto block = quiet.block();
        channel.process(block.data(), kBlock, p, blocks.previous, blocks.current);
        blocks.next();
    }
    // Talking starts on the eighth frame of the tone, and the gain moves one
    // step per frame from there until it reaches its limit.
    double last = 0.0;
    for (int b = 0; b < 600; ++b) {
        auto block = tone.block();
        channel.process(block.data(), kBlock, p, blocks.previous, blocks.current);
        blocks.next();
        const double gain = channel.live().aiGainDb;
        if (b < 7) {
            QCOMPARE(gain, 0.0);
            continue;
        }
        const double expected = std::abs(step * (b - 6)) < std::abs(limit) ? step * (b - 6) : limit;
        // The limit is the target minus the measured loudness, within 0.01 dB of it.
        QVERIFY2(std::abs(gain - expected) < 0.02,
                 qPrintable(QStringLiteral("block %1: %2 dB, expected %3").arg(b).arg(gain).arg(expected)));
        last = gain;
    }
    QVERIFY(std::abs(last - limit) < 0.02);
    // The levelled speech is what the music hears.
    QVERIFY(blocks.previous.speech);
    QVERIFY(std::abs(blocks.previous.speechLevel - (lufs + limit)) < 0.5);
}

void AiMixTest::bleedDoesNotLevel()
{
    // Another microphone was 20 dB louder in the previous block: this one
    // counts as talking but neither its loudness nor its gain moves.
    AiChannel channel;
    channel.setDetector(scripted([](int) { return 1.0f; }));
    Tone tone{amplitudeFor(-30)};
    Tone quiet{0.0};
    AiBlockShared louder;
    louder.loudestTalker = -10.0f;
    AiBlockShared current;
    const AiMixParams p = mic();
    for (int b = 0; b < 10; ++b) {
        auto block = quiet.block();
        channel.process(block.data(), kBlock, p, louder, current);
    }
    for (int b = 0; b < 50; ++b) {
        current = AiBlockShared{};
        auto block = tone.block();
        channel.process(block.data(), kBlock, p, louder, current);
    }
    QVERIFY(channel.live().talking);
    QCOMPARE(channel.live().aiGainDb, 0.0f);
    QVERIFY(std::abs(current.loudestTalker - -30.0f) < 0.5f);
    QCOMPARE(current.speechLevel, p.targetLufs); // talking before any measured speech
}

void AiMixTest::limiterHoldsMinusOneDb()
{
    AiChannel channel;
    channel.setDetector(scripted([](int) { return 0.0f; }));
    Tone tone{1.0};
    Blocks blocks;
    float loudest = 0.0f;
    for (int b = 0; b < 20; ++b) {
        auto block = tone.block();
        channel.process(block.data(), kBlock, mic(), blocks.previous, blocks.current);
        blocks.next();
        loudest = std::max(loudest, peak(block));
        if (b == 19)
            QVERIFY(std::abs(peak(block) - 0.891251f) < 1e-5f);
    }
    QVERIFY(loudest <= 0.891251f + 1e-6f);
}

void AiMixTest::learnedMusicSettlesAndDucks()
{
    AiChannel channel;
    Tone tone{amplitudeFor(-30)};
    Blocks blocks;
    AiMixParams p = music();
    p.idleLufs = -26.0f; // 4 dB above the music
    for (int b = 0; b < 500; ++b) {
        auto block = tone.block();
        channel.process(block.data(), kBlock, p, blocks.previous, blocks.current);
    }
    QVERIFY2(std::abs(channel.live().aiGainDb - 4.0f) < 0.1f, qPrintable(QString::number(channel.live().aiGainDb)));
    QVERIFY(!channel.live().ducking);

    // Speech at -20 LUFS: the music goes 15 LU below it, to -35 LUFS (-5 dB).
    AiBlockShared speech;
    speech.speech = true;
    speech.speechLevel = -20.0f;
    AiBlockShared current;
    for (int b = 0; b < 300; ++b) {
        auto block = tone.block();
        channel.process(block.data(), kBlock, p, speech, current);
    }
    QVERIFY(channel.live().ducking);
    QVERIFY2(std::abs(channel.live().aiGainDb - -5.0f) < 0.1f, qPrintable(QString::number(channel.live().aiGainDb)));
    // A floor of -2 dB (minDb) stops the duck there.
    p.minDb = -2.0f;
    for (int b = 0; b < 300; ++b) {
        auto block = tone.block();
        channel.process(block.data(), kBlock, p, speech, current);
    }
    QVERIFY(std::abs(channel.live().aiGainDb - -2.0f) < 0.1f);
}

void AiMixTest::fixedMusicLaw_data()
{
    QTest::addColumn<float>("downMs");
    QTest::addColumn<int>("blocksDown");
    QTest::newRow("down in 1 s") << 1000.0f << 100;
    QTest::newRow("down in less than 50 ms counts as 50 ms") << 10.0f << 5;
}

void AiMixTest::fixedMusicLaw()
{
    QFETCH(float, downMs);
    QFETCH(int, blocksDown);
    // normal 100 and duck 30 percent: 0 and -10.46 dB.
    AiMixParams p = music();
    p.fixed = true;
    p.normalDb = 0.0f;
    p.duckDb = -10.46f;
    p.downMs = downMs;
    p.holdMs = 500.0f;
    p.upMs = 2000.0f;
    AiChannel channel;
    Tone tone{amplitudeFor(-25)};
    AiBlockShared speech;
    speech.speech = true;
    AiBlockShared silence;
    AiBlockShared current;
    auto run = [&](int count, const AiBlockShared& previous) {
        for (int b = 0; b < count; ++b) {
            auto block = tone.block();
            channel.process(block.data(), kBlock, p, previous, current);
        }
        return channel.live().aiGainDb;
    };
    QCOMPARE(run(10, silence), 0.0f);
    const float step = 10.46f / float(blocksDown);
    // One block short of the whole depth the gain has not got there; shortly after it has.
    QVERIFY(run(blocksDown - 1, speech) > -10.46f + 0.5f * step);
    QVERIFY(std::abs(run(21, speech) - -10.46f) < 0.01f);
    QVERIFY(channel.live().ducking);
    // After the speech the duck holds 500 ms, then comes back up in 2 s.
    QVERIFY(std::abs(run(45, silence) - -10.46f) < 0.01f);
    QVERIFY(channel.live().ducking);
    run(10, silence);
    QVERIFY(!channel.live().ducking);
    const float halfway = run(100, silence);
    QVERIFY2(halfway > -6.0f && halfway < -4.5f, qPrintable(QString::number(halfway)));
    QVERIFY(std::abs(run(120, silence)) < 0.01f);
}

void AiMixTest::switchingOffGlidesToUnity()
{
    AiMixParams p = music();
    p.fixed = true;
    p.normalDb = float(20.0 * std::log10(0.5));
    AiChannel channel;
    AiBlockShared shared;
    std::vector<float> ones(kBlock * 2, 1.0f);
    for (int b = 0; b < 300; ++b) {
        auto block = ones;
        channel.process(block.data(), kBlock, p, shared, shared);
    }
    auto block = ones;
    channel.process(block.data(), kBlock, p, shared, shared);
    QVERIFY(std::abs(block[0] - 0.5f) < 1e-5f);

    // Off: one 480-frame linear ramp from 0.5 back to 1, then nothing.
    AiMixParams off = p;
    off.enabled = false;
    block = ones;
    channel.process(block.data(), kBlock, off, shared, shared);
    for (int i = 0; i < kBlock; ++i) {
        const float expected = 1.0f - 0.5f * float(kBlock - 1 - i) / float(kBlock);
        QVERIFY2(std::abs(block[std::size_t(2 * i)] - expected) < 1e-5f, qPrintable(QString::number(i)));
        QCOMPARE(block[std::size_t(2 * i + 1)], block[std::size_t(2 * i)]);
    }
    QVERIFY(!channel.live().active);
    block = ones;
    channel.process(block.data(), kBlock, off, shared, shared);
    QCOMPARE(block, ones);

    // At unity the channel goes idle at once.
    p.normalDb = 0.0f;
    for (int b = 0; b < 10; ++b) {
        block = ones;
        channel.process(block.data(), kBlock, p, shared, shared);
    }
    QVERIFY(channel.live().active);
    block = ones;
    channel.process(block.data(), kBlock, off, shared, shared);
    QCOMPARE(block, ones);
    QVERIFY(!channel.live().active);
}

void AiMixTest::builtInDetector()
{
    // Each signal plays for 4 s; after the first second (the detector's
    // learning time), a steady tone and steady noise never hold the
    // probability at 0.8 for the eight frames a speech onset needs, while the
    // speech-like signal stays above it nearly all the time.
    constexpr int kFrames = 400;
    auto longestRun = [](const std::function<float(int)>& sample, int& qualifying) {
        auto detector = createSpeechDetector();
        std::vector<float> frame(kAiFrameSamples);
        int run = 0;
        int longest = 0;
        qualifying = 0;
        for (int f = 0; f < kFrames; ++f) {
            for (int i = 0; i < kAiFrameSamples; ++i)
                frame[std::size_t(i)] = sample(f * kAiFrameSamples + i);
            const float p = detector->speechProbability(frame.data());
            if (p < 0.0f || p > 1.0f)
                return -1;
            if (f < 100)
                continue;
            run = p >= 0.8f ? run + 1 : 0;
            qualifying += p >= 0.8f ? 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    };
    int qualifying = 0;
    const int tone
        = longestRun([](int i) { return float(0.3 * std::sin(2.0 * kPi * 440.0 * i / 48000.0)); }, qualifying);
    QVERIFY2(tone >= 0 && tone < 8, qPrintable(QString::number(tone)));
    Noise noise;
    const int hiss = longestRun([&noise](int) { return 0.2f * noise.next(); }, qualifying);
    QVERIFY2(hiss >= 0 && hiss < 8, qPrintable(QString::number(hiss)));
    const std::vector<float> speech = speechLike(kFrames * kAiFrameSamples);
    const int voice = longestRun([&speech](int i) { return speech[std::size_t(i)]; }, qualifying);
    QVERIFY(voice >= 8);
    QVERIFY2(qualifying > 250, qPrintable(QString::number(qualifying)));
}

QTEST_GUILESS_MAIN(AiMixTest)
#include "tst_aimix.moc"
