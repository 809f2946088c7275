// The mixer block by block: parameter ramps, clipping and meters, the solo
// and headphones paths, buses fading out, the holders of an input's ring,
// automix between microphones, mix-minus outputs and input captures. Each
// input's ring starts with one block buffered, so a block written before
// mixAll is the block mixed.
#include "audio/mixer/audiomixer.h"

#include <QTest>

#include <cmath>
#include <functional>
#include <vector>

using namespace tolv;
using namespace tolv::audio;

namespace {

// Frames per block, 10 ms of sound: meterDecay() uses 0.01 s per block, and the one-second limit
// in programmeGaps() falls between 99.5 and 100.5 blocks.
constexpr int kBlock = 480;

// Shares ownership of the ring, so a test can go on writing to it after the mixer has let the
// input go.
struct Input {
    QUuid key;
    std::shared_ptr<AudioRing> ring;
};

// A mixer with its parameters kept here until apply() hands them over.
struct Desk {
    AudioMixer mixer;
    QHash<QUuid, MixParams> params;
    MasterParams master;
    std::array<BusParams, kAudioBuses> buses{};
    HeadphonesParams phones;

    Input add(const char* name)
    {
        const QUuid key = QUuid::createUuid();
        return {key, mixer.addSource(key, QLatin1String(name), kBlock, 96000, false)};
    }
    // Full level to the master only.
    MixParams& full(const Input& input)
    {
        // A new key gets a default entry; a second call resets these four values and leaves bus
        // sends, solo and AI settings alone. The reference points into the hash, so finish with it
        // before calling full() for another new key: an insertion may move the entries.
        MixParams& p = params[input.key];
        p.gainLeft = p.gainRight = 1.0f;
        p.audible = 1.0f;
        p.masterSend = 1.0f;
        return p;
    }
    BusParams& bus(int k)
    {
        // Buses count from 1, as outputs do, because output 0 is the master: bus(3) is buses[2],
        // is fed by busSend[2] and is read with out(3).
        BusParams& b = buses[std::size_t(k - 1)];
        b.enabled = true;
        return b;
    }
    void apply()
    {
        mixer.setParams(params, master);
        mixer.setBusParams(buses, phones);
    }
    static void feed(const Input& input, float left, float right)
    {
        // The level is constant over the block, so a slope or step in an output comes from the
        // mixer and not from the signal.
        std::vector<float> block(kBlock * 2);
        for (int i = 0; i < kBlock; ++i) {
            block[std::size_t(2 * i)] = left;
            block[std::size_t(2 * i + 1)] = right;
        }
        input.ring->write(block.data(), kBlock);
    }
    float out(int output, int frame = kBlock - 1, int channel = 0) const
    {
        // The default frame is the last one, where a ramp begun in this block has reached its
        // target; frame 0 shows whether the level was already steady.
        return mixer.output(output)[2 * frame + channel];
    }
};

bool near(float a, float b)
{
    // An absolute tolerance, for expected values made of several float factors and for 0, where
    // the relative comparison of QCOMPARE leaves no room for rounding.
    return std::abs(a - b) < 1e-6f;
}

// Reports a speech probability of 0 for whatever it is given and counts nothing itself; the
// factory lambdas in the tests count or list the requests.
class CountingDetector final : public SpeechDetector {
public:
    float speechProbability(const float*) override { return 0.0f; }
};

} // namespace

// Lets QTest carry the setup functions in a data column. It has to stand at global scope, and the
// comma in the type does not split the macro argument because it is inside parentheses.
Q_DECLARE_METATYPE(std::function<void(Desk&, const Input&)>)

class AudioMixerTest : public QObject {
    Q_OBJECT

private slots:
    void parametersRampAcrossOneBlock();
    void masterClipsButMetersDoNot();
    void meterDecay();
    void listening_data();
    void listening();
    void disabledBusFadesOut();
    void holdersKeepTheInput();
    void removedInputFadesAndLeaves();
    void automixSharesGain();
    void mixMinus();
    void inputCaptures();
    void programmeGaps_data();
    void programmeGaps();
};

void AudioMixerTest::parametersRampAcrossOneBlock()
{
    Desk desk;
    const Input x = desk.add("X");
    // A new input is silent until its first parameters; its raw level still shows.
    Desk::feed(x, 0.5f, 0.5f);
    desk.mixer.mixAll(kBlock);
    for (int i = 0; i < kBlock; ++i)
        QCOMPARE(desk.out(0, i), 0.0f);
    QCOMPARE(desk.mixer.meterSnapshot().inputs.value(x.key)[2], 0.5f);
    QCOMPARE(desk.mixer.inputMeters().value(x.key).left, 0.0f);

    // Audible at fader 0, then the fader from 0 to 1: 1/480 ... 480/480.
    MixParams& p = desk.full(x);
    // Audible opens in a block of its own. If it ramped together with the fader, the two factors
    // would multiply and frame i would get the square of (i + 1) / 480 instead of the straight
    // line checked below.
    p.gainLeft = p.gainRight = 0.0f;
    desk.apply();
    Desk::feed(x, 0.5f, 0.5f);
    desk.mixer.mixAll(kBlock);
    QCOMPARE(desk.out(0), 0.0f);
    desk.full(x);
    desk.apply();
    Desk::feed(x, 0.5f, 0.5f);
    desk.mixer.mixAll(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        // Frame i is already i + 1 steps along: 0.5 / 480 at frame 0, 0.25 at frame 239 and 0.5 at
        // frame 479, so the next block starts on the target without a step.
        QCOMPARE(desk.out(0, i, 0), 0.5f * float(i + 1) / float(kBlock));
        QCOMPARE(desk.out(0, i, 1), 0.5f * float(i + 1) / float(kBlock));
    }
    // Then the input reaches the master unchanged.
    Desk::feed(x, 0.5f, -0.25f);
    desk.mixer.mixAll(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        QCOMPARE(desk.out(0, i, 0), 0.5f);
        QCOMPARE(desk.out(0, i, 1), -0.25f);
    }
    QCOMPARE(desk.mixer.mixedFrames(), qint64(4 * kBlock));
}

void AudioMixerTest::masterClipsButMetersDoNot()
{
    Desk desk;
    const Input x = desk.add("X");
    const Input y = desk.add("Y");
    desk.full(x);
    desk.full(y);
    desk.apply();
    // The first block ramps both inputs in; the second is at full level from frame 0, the frame
    // checked.
    for (int b = 0; b < 2; ++b) {
        Desk::feed(x, 0.75f, 0.75f);
        Desk::feed(y, 0.75f, -0.75f);
        desk.mixer.mixAll(kBlock);
    }
    // Left adds up to 0.75 + 0.75 = 1.5 and is limited to 1; right is 0.75 - 0.75 = 0. The meters
    // are taken before the limit and keep 1.5.
    QCOMPARE(desk.out(0, 0, 0), 1.0f);
    QCOMPARE(desk.out(0, 0, 1), 0.0f);
    const AudioMeterSnapshot snapshot = desk.mixer.meterSnapshot();
    QCOMPARE(snapshot.master.left, 1.5f);
    QCOMPARE(snapshot.masterInput.left, 1.5f);
    QCOMPARE(snapshot.inputs.value(y.key)[1], 0.75f);
}

void AudioMixerTest::meterDecay()
{
    Desk desk;
    const Input x = desk.add("X");
    desk.full(x);
    desk.apply();
    for (int b = 0; b < 2; ++b) {
        Desk::feed(x, 1.0f, 1.0f);
        desk.mixer.mixAll(kBlock);
    }
    QCOMPARE(desk.mixer.masterMeter().left, 1.0f);
    // Silent blocks from here on (the ring runs dry).
    desk.mixer.mixAll(kBlock);
    // One block of 10 ms with a time constant of 0.3 s: exp(-1/30) = 0.96722.
    const float decay = float(std::exp(-0.01 / 0.3));
    QVERIFY(std::abs(desk.mixer.masterMeter().left - 0.96722f) < 1e-5f);
    float last = desk.mixer.masterMeter().left;
    // Starts at 1 for the dry block already mixed. The limit of 1000 makes the test fail instead
    // of hang if the meter stays above 0.
    int blocks = 1;
    while (desk.mixer.masterMeter().left > 0.0f && blocks < 1000) {
        last = desk.mixer.masterMeter().left;
        desk.mixer.mixAll(kBlock);
        ++blocks;
    }
    QCOMPARE(desk.mixer.masterMeter().left, 0.0f);
    // The meter goes to 0 once a step would take it under 1e-6, so the last value seen is still at
    // or above that. From 1.0 this needs ln(1e6) * 30 = 414.5, so 415 blocks.
    QVERIFY(last >= 1e-6f);
    QVERIFY(last * decay < 1e-6f);
    QVERIFY(blocks > 400 && blocks < 430);
}

void AudioMixerTest::listening_data()
{
    using Setup = std::function<void(Desk&, const Input&)>;
    // A row holds a function because its Desk does not exist yet; listening() makes one, runs the
    // setup and applies it. The three levels are what an input of 0.5 gives on bus A, the master
    // and the headphones.
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<float>("busA");
    QTest::addColumn<float>("master");
    QTest::addColumn<float>("phones");

    // Solo takes the bus before its mute, so 0.5 still reaches the headphones while the bus and
    // its share of the master are 0. The row "muted bus to master" is the same desk without solo.
    QTest::newRow("muted bus soloed: heard only in the headphones") << Setup([](Desk& d, const Input& x) {
        MixParams& p = d.full(x);
        p.masterSend = 0.0f;
        p.busSend[0] = 1.0f;
        BusParams& a = d.bus(1);
        a.on = 0.0f;
        a.sendToMaster = 1.0f;
        a.solo = 1.0f;
        d.phones.soloActive = 1.0f;
    }) << 0.0f << 0.0f << 0.5f;
    QTest::newRow("bus to master") << Setup([](Desk& d, const Input& x) {
        MixParams& p = d.full(x);
        p.masterSend = 0.0f;
        p.busSend[0] = 0.5f;
        d.bus(1).sendToMaster = 1.0f;
    }) << 0.25f << 0.25f << 0.25f;
    QTest::newRow("muted bus to master") << Setup([](Desk& d, const Input& x) {
        MixParams& p = d.full(x);
        p.masterSend = 0.0f;
        p.busSend[0] = 1.0f;
        BusParams& a = d.bus(1);
        a.on = 0.0f;
        a.sendToMaster = 1.0f;
    }) << 0.0f << 0.0f << 0.0f;
    // With soloPFL the headphones get the input before its fader, so 0.5 survives a fader at 0;
    // the next row leaves the flag at its default and hears 0.5 * 0.
    QTest::newRow("pre-fader solo with the fader at 0") << Setup([](Desk& d, const Input& x) {
        MixParams& p = d.full(x);
        p.gainLeft = p.gainRight = 0.0f;
        p.solo = 1.0f;
        p.soloPFL = true;
        d.phones.soloActive = 1.0f;
    }) << 0.0f << 0.0f << 0.5f;
    QTest::newRow("after-fader solo with the fader at 0") << Setup([](Desk& d, const Input& x) {
        MixParams& p = d.full(x);
        p.gainLeft = p.gainRight = 0.0f;
        p.solo = 1.0f;
        d.phones.soloActive = 1.0f;
    }) << 0.0f << 0.0f << 0.0f;
    QTest::newRow("headphones before the master fader") << Setup([](Desk& d, const Input& x) {
        d.full(x);
        d.master.gain = 0.5f;
    }) << 0.0f << 0.25f << 0.5f;
    QTest::newRow("headphones after the master fader") << Setup([](Desk& d, const Input& x) {
        d.full(x);
        d.master.gain = 0.5f;
        d.phones.postMasterFader = 1.0f;
    }) << 0.0f << 0.25f << 0.25f;
    QTest::newRow("headphones after the muted master") << Setup([](Desk& d, const Input& x) {
        d.full(x);
        d.master.on = 0.0f;
        d.phones.postMasterFader = 1.0f;
    }) << 0.0f << 0.0f << 0.0f;
    // Input, headphones level and headphones gain multiply to 0.5 * 0.5 * 0.5 = 0.125. The last
    // two do not touch the master, which stays at 0.5.
    QTest::newRow("input's headphones level and headphones gain") << Setup([](Desk& d, const Input& x) {
        d.full(x).headphones = 0.5f;
        d.phones.gain = 0.5f;
    }) << 0.0f << 0.5f << 0.125f;
    // A soloed master is heard after its fader but before its mute: 0.5 * 0.5 = 0.25, although
    // postMasterFader is not set.
    QTest::newRow("soloed master") << Setup([](Desk& d, const Input& x) {
        d.full(x);
        d.master.gain = 0.5f;
        d.master.on = 0.0f;
        d.phones.masterSolo = 1.0f;
        d.phones.soloActive = 1.0f;
    }) << 0.0f << 0.0f << 0.25f;
}

void AudioMixerTest::listening()
{
    QFETCH(std::function<void(Desk&, const Input&)>, setup);
    QFETCH(float, busA);
    QFETCH(float, master);
    QFETCH(float, phones);
    Desk desk;
    const Input x = desk.add("X");
    setup(desk, x);
    desk.apply();
    // The first block holds the ramps; by the third, the first and last frame have to agree.
    for (int b = 0; b < 3; ++b) {
        Desk::feed(x, 0.5f, 0.5f);
        desk.mixer.mixAll(kBlock);
    }
    for (int i : {0, kBlock - 1}) {
        QCOMPARE(desk.out(1, i), busA);
        QCOMPARE(desk.out(0, i), master);
        QCOMPARE(desk.out(kHeadphonesOutput, i), phones);
    }
}

void AudioMixerTest::disabledBusFadesOut()
{
    Desk desk;
    const Input x = desk.add("X");
    MixParams& p = desk.full(x);
    p.masterSend = 0.0f;
    p.busSend[2] = 1.0f;
    desk.bus(3);
    desk.apply();
    for (int b = 0; b < 2; ++b) {
        Desk::feed(x, 0.5f, 0.5f);
        desk.mixer.mixAll(kBlock);
    }
    QCOMPARE(desk.out(3, 0), 0.5f);
    // A bus disabled at full level has to be mixed for one more block, or its sound would break
    // off with a step.
    desk.buses[2] = BusParams{0.0f, 0.0f, 0.0f, 0.0f, false};
    desk.apply();
    Desk::feed(x, 0.5f, 0.5f);
    desk.mixer.mixAll(kBlock);
    // One step down the ramp, frame 0 is 0.5 * 479 / 480 = 0.499, so a limit of 0.49 tells a fade
    // from a cut.
    QVERIFY(desk.out(3, 0) > 0.49f);
    QCOMPARE(desk.out(3, kBlock - 1), 0.0f);
    QVERIFY(near(desk.mixer.meterSnapshot().busLeft[2], 0.5f * 479.0f / 480.0f)); // after the gain, before the mute
    Desk::feed(x, 0.5f, 0.5f);
    desk.mixer.mixAll(kBlock);
    QCOMPARE(desk.out(3, 0), 0.0f);
    QVERIFY(desk.mixer.meterSnapshot().busLeft[2] < 0.49f); // no new peak, only the decay
}

void AudioMixerTest::holdersKeepTheInput()
{
    Desk desk;
    int detectors = 0;
    // Set before the apply() that enables the input's AI, because the mixer asks for detectors
    // during apply(), as automixSharesGain() shows.
    desk.mixer.setSpeechDetectorFactory([&detectors](const QUuid&) {
        ++detectors;
        return std::make_unique<CountingDetector>();
    });
    const Input x = desk.add("X");
    MixParams& p = desk.full(x);
    p.ai.enabled = true;
    p.ai.role = AudioRoleKind::Mic;
    desk.apply();
    Desk::feed(x, 0.5f, 0.5f);
    desk.mixer.mixAll(kBlock);
    QCOMPARE(detectors, 1);

    // A rebuilt source registers before the old one goes: two holders, one ring.
    const auto second = desk.mixer.addSource(x.key, QStringLiteral("X again"));
    QCOMPARE(second, x.ring);
    // Takes away one of the two holders, so the input stays. Frame 0 is checked in each block
    // because a restarted ramp would show there first, as a level near 0.
    desk.mixer.removeSource(x.key);
    QVERIFY(desk.mixer.hasSource(x.key));
    for (int b = 0; b < 3; ++b) {
        Desk::feed(x, 0.5f, 0.5f);
        desk.mixer.mixAll(kBlock);
        QCOMPARE(desk.out(0, 0), 0.5f);
    }

    // The last holder goes and the key comes back before the next block: the
    // same ring and the same record (its AI channel and detector too).
    desk.mixer.removeSource(x.key);
    // hasSource() follows the holders at once, but the record lasts until the next mixAll().
    // Adding the key before that block revives it; after the block it would be gone, as in
    // removedInputFadesAndLeaves().
    QVERIFY(!desk.mixer.hasSource(x.key));
    QCOMPARE(desk.mixer.addSource(x.key, QStringLiteral("X third")), x.ring);
    QVERIFY(desk.mixer.hasSource(x.key));
    desk.apply();
    for (int b = 0; b < 3; ++b) {
        Desk::feed(x, 0.5f, 0.5f);
        desk.mixer.mixAll(kBlock);
    }
    QCOMPARE(desk.out(0, 0), 0.5f);
    QCOMPARE(detectors, 1);
    const auto stats = desk.mixer.sourceStats();
    QCOMPARE(stats.size(), 1);
    QCOMPARE(stats.first().name, QStringLiteral("X third"));
    // 1 + 3 + 3 blocks since the first addSource(), counted by the one ring. The name, by
    // contrast, is that of the latest addSource().
    QCOMPARE(stats.first().ring.written, qint64(7 * kBlock));
    QVERIFY(desk.mixer.meterSnapshot().ai.contains(x.key));
}

void AudioMixerTest::removedInputFadesAndLeaves()
{
    Desk desk;
    const Input x = desk.add("X");
    desk.full(x);
    desk.apply();
    for (int b = 0; b < 2; ++b) {
        Desk::feed(x, 0.5f, 0.5f);
        desk.mixer.mixAll(kBlock);
    }
    desk.mixer.removeSource(x.key);
    desk.mixer.removeSource(x.key); // no holder left to count down
    QVERIFY(!desk.mixer.hasSource(x.key));
    // The input is mixed for one more block after its removal, and that block needs sound in the
    // ring or there would be no fade to measure.
    Desk::feed(x, 0.5f, 0.5f);
    desk.mixer.mixAll(kBlock);
    // Fader and audible factor both ramp to 0.
    QVERIFY(near(desk.out(0, 0), 0.5f * (479.0f / 480.0f) * (479.0f / 480.0f)));
    // The ramps end on 0 within this block, so the input can leave after it without a step in the
    // sound.
    QCOMPARE(desk.out(0, kBlock - 1), 0.0f);
    QVERIFY(desk.mixer.sourceStats().isEmpty());
    QVERIFY(!desk.mixer.meterSnapshot().inputs.contains(x.key));
    // The ring stays valid for whoever still holds it.
    Desk::feed(x, 0.5f, 0.5f);
    // The mixer no longer reads this ring, so the block just written stays in it whole.
    QCOMPARE(x.ring->bufferedFrames(), kBlock);
    desk.apply(); // parameters for a key that left change nothing
    desk.mixer.mixAll(kBlock);
    QCOMPARE(desk.out(0, 0), 0.0f);
}

void AudioMixerTest::automixSharesGain()
{
    Desk desk;
    QList<QUuid> asked;
    desk.mixer.setSpeechDetectorFactory([&asked](const QUuid& key) {
        asked.append(key);
        return std::make_unique<CountingDetector>();
    });
    const Input x = desk.add("X");
    const Input y = desk.add("Y");
    const Input z = desk.add("Z");
    for (const Input& mic : {x, y}) {
        AiMixParams& ai = desk.full(mic).ai;
        ai.enabled = true;
        ai.role = AudioRoleKind::Mic;
        ai.audible = true;
        ai.automix = true;
    }
    // Z has no AI settings and no send to the master: it must get no detector and no AI meter, and
    // add nothing to the sum.
    desk.full(z).masterSend = 0.0f;
    desk.apply();
    // Asked during apply(), before a block is mixed, and in the order the inputs were added,
    // although the parameters come in an unordered hash.
    QCOMPARE(asked, (QList<QUuid>{x.key, y.key}));
    for (int b = 0; b < 30; ++b) {
        Desk::feed(x, 0.1f, 0.1f);
        Desk::feed(y, 0.1f, 0.1f);
        desk.mixer.mixAll(kBlock);
    }
    const AudioMeterSnapshot snapshot = desk.mixer.meterSnapshot();
    QVERIFY(!snapshot.ai.contains(z.key));
    for (const Input& mic : {x, y}) {
        QVERIFY(snapshot.ai.value(mic.key).active);
        // Two equal microphones get half the power each: 10 * log10(1/2) = -3.0103 dB, a factor of
        // 1 / sqrt(2). Together they give 0.2 / sqrt(2) = 0.1414 on the master.
        QVERIFY(std::abs(snapshot.ai.value(mic.key).aiGainDb - -3.0103f) < 0.01f);
    }
    QVERIFY(std::abs(desk.out(0) - 0.2f / std::sqrt(2.0f)) < 1e-4f);
}

void AudioMixerTest::mixMinus()
{
    Desk desk;
    const Input x = desk.add("X"); // master
    const Input y = desk.add("Y"); // master
    const Input z = desk.add("Z"); // bus A, which goes to the master
    const Input w = desk.add("W"); // bus B only
    desk.full(x);
    desk.full(y);
    MixParams& pz = desk.full(z);
    pz.masterSend = 0.0f;
    pz.busSend[0] = 1.0f;
    MixParams& pw = desk.full(w);
    pw.masterSend = 0.0f;
    pw.busSend[1] = 1.0f;
    desk.bus(1).sendToMaster = 1.0f;
    desk.bus(2);
    desk.master.gain = 0.5f;
    // The chain's 2 and the fader's 0.5 cancel on the master, but a mix-minus taken through the
    // chain would come out twice as loud as expected below.
    desk.master.dsp.gain = 2.0f; // the master chain doubles what it gets
    desk.apply();
    const QUuid stranger = QUuid::createUuid();
    // Replaced before a block is mixed, so id 9 must not turn up. An entry is an id, the input to
    // leave out and the output to follow.
    desk.mixer.setMixMinus({{9, x.key, 0}});
    desk.mixer.setMixMinus(
        {{1, x.key, 0}, {2, y.key, 2}, {3, stranger, 0}, {4, w.key, 2}, {5, x.key, kHeadphonesOutput}});
    QVERIFY(!desk.mixer.mixMinusOutput(1)); // not before the next block
    for (int b = 0; b < 20; ++b) {
        Desk::feed(x, 0.25f, 0.25f);
        Desk::feed(y, 0.125f, 0.125f);
        Desk::feed(z, 0.0625f, 0.0625f);
        Desk::feed(w, 0.5f, 0.5f);
        desk.mixer.mixAll(kBlock);
    }
    QVERIFY(!desk.mixer.mixMinusOutput(9));
    QVERIFY(!desk.mixer.mixMinusOutput(6));
    QVERIFY(std::abs(desk.out(0) - (0.25f + 0.125f + 0.0625f) * 2.0f * 0.5f) < 1e-3f);
    // Left sample of the last frame. Use it for ids in the current table, since the result is
    // indexed without a check for null.
    auto mm = [&desk](int id) { return desk.mixer.mixMinusOutput(id)[2 * (kBlock - 1)]; };
    QVERIFY(near(mm(1), 0.125f * 0.5f)); // Y only: neither bus A nor the master chain
    QCOMPARE(mm(2), desk.out(2)); // Y is not on bus B
    QVERIFY(near(mm(3), (0.25f + 0.125f) * 0.5f)); // nobody left out
    QVERIFY(near(mm(4), 0.0f));
    // X is left out and Z arrives by way of bus A, so Y's 0.125 is what remains, without the
    // master gain of 0.5.
    QVERIFY(near(mm(5), 0.125f)); // headphones before the master fader, without buses
    QVERIFY(near(desk.out(kHeadphonesOutput), 0.25f + 0.125f + 0.0625f));

    // A master fader move ramps the mix-minus across the block like the master.
    desk.master.gain = 0.25f;
    desk.apply();
    Desk::feed(x, 0.25f, 0.25f);
    Desk::feed(y, 0.125f, 0.125f);
    desk.mixer.mixAll(kBlock);
    // The fader goes from 0.5 to 0.25 in 480 steps, so frame 0 already has 0.5 - 0.25 / 480 =
    // 0.49948 and the last frame has 0.25.
    QVERIFY(near(desk.mixer.mixMinusOutput(1)[0], 0.125f * (0.5f - 0.25f / kBlock)));
    QVERIFY(near(mm(1), 0.125f * 0.25f));
}

void AudioMixerTest::inputCaptures()
{
    Desk desk;
    const Input x = desk.add("X");
    MixParams& p = desk.full(x);
    // Only the left fader is lowered, so the three tap points give different pairs: 0.5 and 0.25
    // before the fader, 0.25 twice after it, 0.125 twice after the audible factor.
    p.gainLeft = 0.5f;
    p.audible = 0.5f;
    desk.apply();
    const QUuid stranger = QUuid::createUuid();
    // One entry is listed twice and one key is unknown: neither may disturb the captures of X.
    desk.mixer.setInputCaptures({{x.key, InputTapPoint::PreFader},
                                 {x.key, InputTapPoint::PostFader},
                                 {x.key, InputTapPoint::PostMute},
                                 {x.key, InputTapPoint::PreFader},
                                 {stranger, InputTapPoint::PreFader}});
    for (int b = 0; b < 2; ++b) {
        Desk::feed(x, 0.5f, 0.25f);
        desk.mixer.mixAll(kBlock);
    }
    // Room for two blocks where a capture holds one. The -1 filler, put back before each read,
    // makes a sample left unwritten stand out from the zeros expected after the sound.
    std::vector<float> out(2 * 2 * kBlock, -1.0f);
    auto read = [&](InputTapPoint point, const QUuid& key) {
        std::fill(out.begin(), out.end(), -1.0f);
        return desk.mixer.readInputCapture(key, point, out.data(), 2 * kBlock);
    };
    const struct {
        InputTapPoint point;
        float left;
        float right;
    } points[] = {{InputTapPoint::PreFader, 0.5f, 0.25f},
                  {InputTapPoint::PostFader, 0.25f, 0.25f},
                  {InputTapPoint::PostMute, 0.125f, 0.125f}};
    for (const auto& point : points) {
        QVERIFY(read(point.point, x.key));
        for (int i = 0; i < kBlock; ++i) {
            QCOMPARE(out[std::size_t(2 * i)], point.left);
            QCOMPARE(out[std::size_t(2 * i + 1)], point.right);
        }
        // Starts at the first sample of the second block: a read longer than the capture succeeds
        // and is padded with zeros.
        for (std::size_t i = 2 * kBlock; i < out.size(); ++i)
            QCOMPARE(out[i], 0.0f);
    }
    QVERIFY(!read(InputTapPoint::PreFader, stranger));

    // A capture kept in a new table keeps its block; a removed input has none.
    desk.mixer.setInputCaptures({{x.key, InputTapPoint::PostMute}});
    // No block was mixed since the table changed, so this sound can come only from the capture
    // carried over.
    QVERIFY(read(InputTapPoint::PostMute, x.key));
    QVERIFY(!read(InputTapPoint::PreFader, x.key));
    desk.mixer.removeSource(x.key);
    desk.mixer.mixAll(kBlock);
    QVERIFY(!read(InputTapPoint::PostMute, x.key));
}

// The sound of a heard input runs dry and comes back: a gap of the
// programme's sound, counted with its silence. A silence over a second is a
// stop, and an input nobody hears leaves no gap.
void AudioMixerTest::programmeGaps_data()
{
    QTest::addColumn<int>("dryBlocks");
    QTest::addColumn<int>("lastFrames"); // frames fed in the block it runs dry
    QTest::addColumn<bool>("heard");
    QTest::addColumn<qint64>("gaps");
    QTest::addColumn<qint64>("silence");
    QTest::newRow("mixer late five blocks") << 5 << 0 << true << qint64(1) << qint64(5 * kBlock);
    QTest::newRow("half a block short") << 0 << kBlock / 2 << true << qint64(1) << qint64(kBlock / 2);
    // 240 + 99 * 480 = 47,760 frames, under the 48,000 of a second; the next row has 48,240 and
    // counts as a stop.
    QTest::newRow("up to a second is a gap") << 99 << kBlock / 2 << true << qint64(1) << qint64(kBlock / 2 + 99 * kBlock);
    QTest::newRow("over a second: stopped") << 100 << kBlock / 2 << true << qint64(0) << qint64(0);
    QTest::newRow("not heard") << 5 << 0 << false << qint64(0) << qint64(0);
}

void AudioMixerTest::programmeGaps()
{
    QFETCH(int, dryBlocks);
    QFETCH(int, lastFrames);
    QFETCH(bool, heard);
    QFETCH(qint64, gaps);
    QFETCH(qint64, silence);
    Desk desk;
    const Input x = desk.add("X");
    desk.full(x).audible = heard ? 1.0f : 0.0f;
    desk.apply();
    for (int b = 0; b < 3; ++b) {
        Desk::feed(x, 0.5f, 0.5f);
        desk.mixer.mixAll(kBlock);
    }
    const std::vector<float> part(std::size_t(std::max(lastFrames, 1)) * 2, 0.5f);
    // With 240 frames for a block of 480, the silence begins halfway through this block.
    if (lastFrames > 0) {
        x.ring->write(part.data(), lastFrames);
        desk.mixer.mixAll(kBlock);
    }
    for (int b = 0; b < dryBlocks; ++b)
        desk.mixer.mixAll(kBlock);
    QCOMPARE(desk.mixer.programmeGaps().count, qint64(0)); // known only when the sound is back
    // One fed block meets the ring's start level again, so the sound is back from the block's
    // first frame and no further silence is added.
    for (int b = 0; b < 2; ++b) {
        Desk::feed(x, 0.5f, 0.5f);
        desk.mixer.mixAll(kBlock);
    }
    QCOMPARE(desk.mixer.programmeGaps().count, gaps);
    QCOMPARE(desk.mixer.programmeGaps().frames, silence);
}

QTEST_GUILESS_MAIN(AudioMixerTest)
#include "tst_audiomixer.moc"
