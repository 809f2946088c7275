// The mixer parameters from the production: fader and balance laws, sends to
// enabled buses only, automatic audio across a transition, fade to black and
// trims of the master, buses switched off in the settings, the solo switch of
// the headphones, the AI channel's parameters, whether a bus reaches a
// listener, and every answer of an input's output reach.
#include "audio/mixer/mixerparams.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"
#include "engine/settings/settings.h"

#include <QTest>

#include <cmath>
#include <functional>

using namespace tolv;
using namespace tolv::audio;

using Change = std::function<void(SwitcherState&, Settings&, InputItem&)>;
// The change gets the state, the settings and the input before the test appends that input to the
// state, so it can edit all three and link them through the input's key.
Q_DECLARE_METATYPE(Change)
using SettingsChange = std::function<void(Settings&)>;
Q_DECLARE_METATYPE(SettingsChange)

namespace {

// These bits belong to audio.busses, where bit 0 is bus A. Other places count differently:
// audioMix.buses[0] is also A, but audio.busVolume[0] is the master send and A sits at 1, and
// busFeedsOutput takes mixer outputs, with 2 for B.
constexpr quint8 kBusA = 1u << 0;
constexpr quint8 kBusB = 1u << 1;
constexpr quint8 kBusC = 1u << 2;

// An audio input at full level on the master, not following the on-air state.
InputItem audioInput()
{
    InputItem item;
    item.key = QUuid::createUuid();
    item.type = InputType::AudioInput;
    item.hasAudio = true;
    item.audioAuto = false;
    return item;
}

bool near(double a, double b, double tolerance = 1e-6)
{
    // An absolute and inclusive tolerance, fine enough for gains up to about 1. Gains around 15.8
    // are compared with 1e-5, because neighbouring floats are about 1e-6 apart there.
    return std::abs(a - b) <= tolerance;
}

} // namespace

// The tests build a SwitcherState and Settings, call one function and compare the plain parameters
// that come out; no sound is processed. Two rules recur in the expected numbers. Fader positions
// become gains through a fourth-power law, so 50 of 100 is 0.0625, and a bus stays off until its
// slot in the bar-separated text audio.busDevices switches it on.
class TestMixerParams : public QObject {
    Q_OBJECT

private slots:
    void inputGains_data();
    void inputGains();
    void sendsGoOnlyToEnabledBuses();
    void automaticAudioAcrossATransition();
    void master_data();
    void master();
    void busesSwitchedOffAreSilent();
    void soloTurnsTheHeadphones_data();
    void soloTurnsTheHeadphones();
    void aiChannel();
    void busFeedsOutput_data();
    void busFeedsOutput();
    void reach_data();
    void reach();
};

void TestMixerParams::inputGains_data()
{
    QTest::addColumn<double>("volume");
    QTest::addColumn<double>("balance");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");

    QTest::newRow("volume 100") << 100.0 << 0.0 << 1.0 << 1.0;
    QTest::newRow("volume 50") << 50.0 << 0.0 << 0.0625 << 0.0625;
    // Balance lowers the side it moves away from and leaves the other at full level: 0.5 gives 1 -
    // 0.5 = 0.5 on the left, and -1 silences the right. Values beyond 1 act as 1.
    QTest::newRow("balance 0.5 at 100") << 100.0 << 0.5 << 0.5 << 1.0;
    QTest::newRow("balance -1") << 100.0 << -1.0 << 1.0 << 0.0;
    QTest::newRow("balance beyond 1") << 100.0 << 3.0 << 0.0 << 1.0;
    // Volume is limited to 100 before the fourth power; 150 would otherwise give about 5.06.
    QTest::newRow("volume beyond 100") << 150.0 << 0.0 << 1.0 << 1.0;
    QTest::newRow("volume 0") << 0.0 << 0.0 << 0.0 << 0.0;
}

void TestMixerParams::inputGains()
{
    QFETCH(double, volume);
    QFETCH(double, balance);
    QFETCH(double, left);
    QFETCH(double, right);
    SwitcherState state;
    InputItem item = audioInput();
    item.volume = volume;
    item.balance = balance;
    state.inputs << item;
    const MixParams p = mixParams(state).value(item.key);
    QVERIFY2(near(p.gainLeft, left), qPrintable(QString::number(p.gainLeft)));
    QVERIFY2(near(p.gainRight, right), qPrintable(QString::number(p.gainRight)));
}

void TestMixerParams::sendsGoOnlyToEnabledBuses()
{
    Settings settings;
    // One slot per bus, separated by bars, starting with A. An empty slot, a missing one, or none
    // in either case leaves the bus off, so B and the buses after C are off here as well.
    settings.audio.busDevices = QStringLiteral("enabled||NONE");  // A on, C off
    SwitcherState state;
    InputItem both = audioInput();
    both.sendToMaster = false;
    both.audio.busses = kBusA | kBusC;
    // Slot 0 is the master send and slot 1 bus A, so the 50 here is A's send. The master send
    // comes out as 0 despite its 100 because sendToMaster is off.
    both.audio.busVolume = {100, 50, 100, 100, 100, 100, 100, 100};
    both.audio.headphonesVolume = 50;
    both.solo = true;
    both.audio.soloPFL = true;
    both.audio.gainDb = 6;
    InputItem master = audioInput();
    master.audio.busVolume[0] = 50;
    InputItem nowhere = audioInput();
    nowhere.sendToMaster = false;
    InputItem silent = audioInput();
    silent.hasAudio = false;
    state.inputs << both << master << nowhere << silent;

    const QHash<QUuid, MixParams> params = mixParams(state, settings);
    QCOMPARE(params.size(), 3);  // the input without audio gets no entry
    QVERIFY(!params.contains(silent.key));

    const MixParams& b = params[both.key];
    QCOMPARE(b.masterSend, 0.0f);
    // C is assigned too, with its slot at 100, but it is disabled, so its send is 0 and not 1.
    QCOMPARE(b.busSend, (std::array<float, kAudioBuses>{0.0625f, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(b.headphones, 0.0625f);
    QCOMPARE(b.audible, 1.0f);
    QCOMPARE(b.solo, 1.0f);
    QVERIFY(b.soloPFL);
    QVERIFY(near(b.dsp.gain, std::pow(10.0, 6.0 / 20.0), 1e-5));  // the strip's trim travels in dsp

    QCOMPARE(params[master.key].masterSend, 0.0625f);
    QCOMPARE(params[master.key].busSend, (std::array<float, kAudioBuses>{}));
    // Assigned to nothing: unmuted yet not audible.
    QCOMPARE(params[nowhere.key].audible, 0.0f);
}

void TestMixerParams::automaticAudioAcrossATransition()
{
    SwitcherState state;
    InputItem outgoing = audioInput();
    outgoing.audioAuto = true;
    InputItem incoming = audioInput();
    incoming.audioAuto = true;
    incoming.muted = true;
    InputItem otherOn = audioInput();
    otherOn.audioAuto = true;
    InputItem otherMuted = audioInput();
    otherMuted.audioAuto = true;
    otherMuted.muted = true;
    InputItem manualMuted = audioInput();  // no automatic audio
    manualMuted.muted = true;
    state.inputs << outgoing << incoming << otherOn << otherMuted << manualMuted;
    // Nothing is in transition yet, so the muted flag decides: the incoming input is off and the
    // outgoing one on.
    state.program = outgoing.key;

    QHash<QUuid, MixParams> p = mixParams(state);
    QCOMPARE(p[outgoing.key].audible, 1.0f);
    QCOMPARE(p[incoming.key].audible, 0.0f);

    state.transition.running = true;
    state.transition.from = outgoing.key;
    state.transition.to = incoming.key;
    // The two ends of the transition cross linearly, 1 - 0.3 = 0.7 against 0.3. The incoming input
    // is heard although its muted flag is still set; the inputs that take no part keep following
    // their own flag.
    state.transition.progress = 0.3;
    p = mixParams(state);
    QVERIFY(near(p[outgoing.key].audible, 0.7));
    QVERIFY(near(p[incoming.key].audible, 0.3));
    QCOMPARE(p[otherOn.key].audible, 1.0f);
    QCOMPARE(p[otherMuted.key].audible, 0.0f);
    QCOMPARE(p[manualMuted.key].audible, 0.0f);

    // On air on an overlay channel, the outgoing input stays in the picture
    // and keeps its sound; one only loaded on preview does not count.
    state.overlays[5].key = outgoing.key;
    state.overlays[5].state = OverlayChannel::Preview;
    QVERIFY(near(mixParams(state)[outgoing.key].audible, 0.7));
    state.overlays[5].state = OverlayChannel::On;
    QCOMPARE(mixParams(state)[outgoing.key].audible, 1.0f);

    // Progress is limited to 0..1; a transition onto the same input changes nothing.
    state.transition.progress = 1.7;
    QCOMPARE(mixParams(state)[incoming.key].audible, 1.0f);
    // With from and to the same, the incoming input has no part left in the transition, and its
    // muted flag silences it again.
    state.transition.to = outgoing.key;
    QCOMPARE(mixParams(state)[incoming.key].audible, 0.0f);
}

void TestMixerParams::master_data()
{
    QTest::addColumn<double>("volume");
    QTest::addColumn<double>("gainDb");
    QTest::addColumn<double>("fadeLevel");
    QTest::addColumn<bool>("fadeIncludesAudio");
    QTest::addColumn<double>("gain");

    // The gain is fader times trim times what the fade leaves: half faded at +6 dB is 1 *
    // 1.9952623 * (1 - 0.5) = 0.99763. The trim is held to 0..24 dB, as the rows with 30 and -6
    // show.
    QTest::newRow("unity") << 100.0 << 0.0 << 0.0 << true << 1.0;
    QTest::newRow("volume 50") << 50.0 << 0.0 << 0.0 << true << 0.0625;
    QTest::newRow("gainDb 6") << 100.0 << 6.0 << 0.0 << true << 1.9952623;
    QTest::newRow("gainDb 30 acts as 24") << 100.0 << 30.0 << 0.0 << true << 15.848932;
    QTest::newRow("negative trim acts as 0 dB") << 100.0 << -6.0 << 0.0 << true << 1.0;
    QTest::newRow("fade to black 1 with audio") << 100.0 << 0.0 << 1.0 << true << 0.0;
    QTest::newRow("fade to black 1 without audio") << 100.0 << 0.0 << 1.0 << false << 1.0;
    QTest::newRow("half faded") << 100.0 << 6.0 << 0.5 << true << 0.99763115;
    // A fade level of -1 acts as 0; without that limit it would double the gain to 0.125.
    QTest::newRow("negative fade level") << 50.0 << 0.0 << -1.0 << true << 0.0625;
}

void TestMixerParams::master()
{
    QFETCH(double, volume);
    QFETCH(double, gainDb);
    QFETCH(double, fadeLevel);
    QFETCH(bool, fadeIncludesAudio);
    QFETCH(double, gain);
    SwitcherState state;
    state.masterVolume = volume;
    state.masterGainDb = gainDb;
    state.fadeLevel = fadeLevel;
    // Some of these settings are here to be left out: the delay, this second gainDb and separate
    // mono must not reach the result, while the compressor must. Its ratio of 4 matters, since 1:1
    // would leave it off.
    state.audioMix.master.delayMs = 500;
    state.audioMix.master.gainDb = 12;
    state.audioMix.master.channelMode = InputAudioSettings::kChannelModeSeparateMono;
    state.audioMix.master.compressor = true;
    state.audioMix.master.compressorRatio = 4;
    const MasterParams m = masterParams(state, fadeIncludesAudio);
    QVERIFY2(near(m.gain, gain, 1e-5), qPrintable(QString::number(m.gain)));
    QCOMPARE(m.on, 1.0f);
    // The master chain runs equaliser, compressor, automatic gain and gate only.
    QCOMPARE(m.dsp.delayFrames, 0);
    QVERIFY(!m.dsp.separateMono);
    QCOMPARE(m.dsp.leftGain, 1.0f);
    QCOMPARE(m.dsp.rightGain, 1.0f);
    QCOMPARE(m.dsp.gain, 1.0f);
    QVERIFY(m.dsp.compressor);

    state.masterMuted = true;
    QCOMPARE(masterParams(state, fadeIncludesAudio).on, 0.0f);
}

void TestMixerParams::busesSwitchedOffAreSilent()
{
    Settings settings;
    settings.audio.busDevices = QStringLiteral("|dev|none");  // only B is on
    SwitcherState state;
    // All buses get the same audible settings, so a disabled one that kept part of them would fail
    // the comparison with zeros.
    for (AudioBusState& bus : state.audioMix.buses) {
        bus.volume = 50;
        bus.gainDb = 6;
        bus.sendToMaster = true;
        bus.solo = true;
    }
    state.audioMix.buses[1].muted = true;
    const std::array<BusParams, kAudioBuses> buses = busParams(state, settings);
    for (int k = 0; k < kAudioBuses; ++k) {
        if (k == 1)
            continue;
        QCOMPARE(buses[std::size_t(k)], (BusParams{0.0f, 0.0f, 0.0f, 0.0f, false}));
    }
    const BusParams& b = buses[1];
    QVERIFY(b.enabled);
    // Muted, yet with its gain in place: 50 gives 0.0625, and +6 dB makes it 0.1247. The mute
    // shows in the on value and leaves the send to the master and the solo alone.
    QVERIFY(near(b.gain, 0.0625 * 1.9952623, 1e-6));
    QCOMPARE(b.on, 0.0f);
    QCOMPARE(b.sendToMaster, 1.0f);
    QCOMPARE(b.solo, 1.0f);
}

void TestMixerParams::soloTurnsTheHeadphones_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<float>("soloActive");

    QTest::newRow("nothing soloed") << Change([](SwitcherState&, Settings&, InputItem&) {}) << 0.0f;
    // Index 2 is bus C. Its solo flag counts once the third slot of busDevices enables it, as in
    // the next row; otherwise the headphones would switch over to a bus without sound.
    QTest::newRow("a soloed bus that is disabled") << Change([](SwitcherState& s, Settings&, InputItem&) {
        s.audioMix.buses[2].solo = true;
    }) << 0.0f;
    QTest::newRow("a soloed bus that is enabled") << Change([](SwitcherState& s, Settings& settings, InputItem&) {
        s.audioMix.buses[2].solo = true;
        settings.audio.busDevices = QStringLiteral("||enabled");
    }) << 1.0f;
    // An input without audio gets no mixer entry, so its solo flag must not take the headphones
    // away from the normal mix.
    QTest::newRow("a soloed input without audio") << Change([](SwitcherState&, Settings&, InputItem& i) {
        i.solo = true;
        i.hasAudio = false;
    }) << 0.0f;
    QTest::newRow("a soloed input") << Change([](SwitcherState&, Settings&, InputItem& i) { i.solo = true; })
                                    << 1.0f;
    QTest::newRow("the master soloed") << Change([](SwitcherState& s, Settings&, InputItem&) {
        s.audioMix.masterSolo = true;
    }) << 1.0f;
}

void TestMixerParams::soloTurnsTheHeadphones()
{
    QFETCH(Change, change);
    QFETCH(float, soloActive);
    SwitcherState state;
    Settings settings;
    InputItem item = audioInput();
    change(state, settings, item);
    state.inputs << item;
    state.headphonesVolume = 50;
    state.audioMix.headphonesPostMaster = true;
    const HeadphonesParams p = headphonesParams(state, settings);
    QCOMPARE(p.soloActive, soloActive);
    QCOMPARE(p.gain, 0.0625f);
    QCOMPARE(p.postMasterFader, 1.0f);
    QCOMPARE(p.masterSolo, state.audioMix.masterSolo ? 1.0f : 0.0f);
}

void TestMixerParams::aiChannel()
{
    AiAudioConfig config = AiAudioConfig::defaults();
    config.targetLufs = -18;
    config.automix = true;
    BgmPreset mine;
    // The music role further down refers to this id; bgmRole has to find the preset through it for
    // the numbers below to appear in the result.
    mine.id = QStringLiteral("mine");
    mine.fixed = true;
    mine.idleLu = -5;
    mine.gapLu = 12;
    mine.intent = 1;
    mine.minDb = -30;
    mine.maxDb = 3;
    mine.normal = 50;
    mine.duck = 0;
    mine.downMs = 300;
    mine.holdMs = 400;
    mine.upMs = 500;
    config.bgm.append(mine);

    Settings settings;
    // Bus B is enabled, but no output layout takes it and it has no device, so a microphone moved
    // there is mixed but not heard.
    settings.audio.busDevices = QStringLiteral("|enabled");
    SwitcherState state;
    InputItem mic = audioInput();
    mic.aiAudio = true;
    mic.audioRole = AudioRole::micRole(2);
    state.inputs << mic;

    AiMixParams ai = aiMixParams(state, settings, mic, config);
    QVERIFY(ai.enabled);
    QCOMPARE(ai.role, AudioRoleKind::Mic);
    QCOMPARE(ai.targetLufs, -18.0f);
    QVERIFY(ai.audible);
    QVERIFY(ai.automix);

    // A microphone that reaches no output does not count as heard.
    mic.sendToMaster = false;
    mic.audio.busses = kBusB;
    QVERIFY(aiMixParams(state, settings, mic, config).enabled);
    QVERIFY(!aiMixParams(state, settings, mic, config).audible);

    // The AI switch, the role and the input's audio all have to be there.
    for (const Change& off : {Change([](SwitcherState&, Settings&, InputItem& i) { i.aiAudio = false; }),
                              Change([](SwitcherState&, Settings&, InputItem& i) { i.audioRole = AudioRole(); }),
                              Change([](SwitcherState&, Settings&, InputItem& i) { i.hasAudio = false; })}) {
        // A fresh copy per round, so that each round takes away one condition. The result must
        // equal default parameters as a whole, not merely have enabled at false.
        InputItem item = mic;
        off(state, settings, item);
        QCOMPARE(aiMixParams(state, settings, item, config), AiMixParams());
    }

    InputItem music = audioInput();
    music.aiAudio = true;
    music.audioRole = AudioRole::bgmRole(QStringLiteral("mine"));
    ai = aiMixParams(state, settings, music, config);
    QVERIFY(ai.enabled);
    QCOMPARE(ai.role, AudioRoleKind::Bgm);
    QVERIFY(ai.fixed);
    QCOMPARE(ai.idleLufs, -21.0f);  // -18 - 5 + 2 x 1
    QCOMPARE(ai.gapLu, 9.0f);  // 12 - 3 x 1
    QCOMPARE(ai.minDb, -30.0f);
    QCOMPARE(ai.maxDb, 3.0f);
    // The preset's normal and duck levels are linear percentages, unlike the faders: 50 is 20 *
    // log10(0.5) = -6.02 dB, where the fader law would give about -24 dB.
    QVERIFY(near(ai.normalDb, -6.0206, 1e-4));
    // 0 percent has no finite value in dB, so -90 stands in for silence.
    QCOMPARE(ai.duckDb, -90.0f);
    QCOMPARE(ai.downMs, 300.0f);
    QCOMPARE(ai.holdMs, 400.0f);
    QCOMPARE(ai.upMs, 500.0f);
    // Music goes to the master at full level, so the false comes from its role and not from its
    // routing: the flag is set for microphones.
    QVERIFY(!ai.audible);

    // mixParams carries the same parameters.
    state.inputs << music;
    // mixParams reads the configuration from the settings, so the preset also has to survive the
    // trip through JSON.
    settings.audio.ai = config.toJson();
    QCOMPARE(mixParams(state, settings).value(music.key).ai, ai);
}

void TestMixerParams::busFeedsOutput_data()
{
    QTest::addColumn<SettingsChange>("change");
    QTest::addColumn<bool>("feeds");  // bus B

    // The callable is captured by value because the returned change sits in the table and runs
    // after this function has returned.
    const auto enabledB = [](const std::function<void(OutputConfig&)>& more) {
        return SettingsChange([more](Settings& s) {
            s.audio.busDevices = QStringLiteral("|enabled");
            more(s.outputs.config);
        });
    };
    const auto device = [](const char* text) {
        // Puts the text into B's slot. Capturing the bare pointer works because the callers pass
        // string literals, which outlive the table.
        return SettingsChange([text](Settings& s) { s.audio.busDevices = QStringLiteral("|") + QLatin1String(text); });
    };

    QTest::newRow("not enabled") << device("") << false;
    QTest::newRow("none") << device("None") << false;
    // A bus with a device of its own is heard there. The word enabled just lets the bus run, and
    // then the answer depends on whether an active output has B in its layout.
    QTest::newRow("its own device") << device("dev") << true;
    QTest::newRow("the default device") << device("default") << true;
    QTest::newRow("enabled, no layout takes it") << enabledB([](OutputConfig&) {}) << false;
    QTest::newRow("Enabled in capitals has no device") << device("Enabled") << false;
    QTest::newRow("multi-recorder AB") << enabledB([](OutputConfig& o) { o.razuzOvurov.audio = QStringLiteral("AB"); })
                                       << true;
    QTest::newRow("multi-recorder CD") << enabledB([](OutputConfig& o) { o.razuzOvurov.audio = QStringLiteral("CD"); })
                                       << false;
    QTest::newRow("recording BusB") << enabledB([](OutputConfig& o) { o.recordingAudio = QStringLiteral("BusB"); })
                                    << true;
    QTest::newRow("recording BusB, audio off") << enabledB([](OutputConfig& o) {
        o.recordingAudio = QStringLiteral("BusB");
        o.recordingAudioOn = false;
    }) << false;
    // The audio switch takes the recording's layout out of the count, except for mp3, which has
    // nothing but audio to record.
    QTest::newRow("recording BusB, audio off, mp3") << enabledB([](OutputConfig& o) {
        o.recordingAudio = QStringLiteral("BusB");
        o.recordingAudioOn = false;
        o.recordingFormat = QStringLiteral("mp3");
    }) << true;
    // The second recorder, the network outputs and the external outputs count while they are
    // switched on; a layout with B is not enough.
    QTest::newRow("second recorder off") << enabledB([](OutputConfig& o) { o.recorder2.audio = QStringLiteral("MAB"); })
                                         << false;
    QTest::newRow("second recorder on") << enabledB([](OutputConfig& o) {
        o.recorder2.audio = QStringLiteral("MAB");
        o.recorder2.enabled = true;
    }) << true;
    QTest::newRow("stream 1") << enabledB([](OutputConfig& o) {
        o.streaming.streamSlots[0].quality.audioChannels = QStringLiteral("AB");
    }) << true;
    QTest::newRow("stream 1 without destination") << enabledB([](OutputConfig& o) {
        o.streaming.streamSlots[0].quality.audioChannels = QStringLiteral("AB");
        o.streaming.streamSlots[0].destination = QStringLiteral("None");
    }) << false;
    // Slot 2 takes its quality from stream 1 unless useStream1Quality is off, so the AB written
    // into its own quality is ignored here.
    QTest::newRow("stream 3 follows stream 1") << enabledB([](OutputConfig& o) {
        o.streaming.streamSlots[2].destination = QStringLiteral("Custom RTMP Server");
        o.streaming.streamSlots[2].quality.audioChannels = QStringLiteral("AB");
    }) << false;
    QTest::newRow("stream 3 with its own quality") << enabledB([](OutputConfig& o) {
        o.streaming.streamSlots[2].destination = QStringLiteral("Custom RTMP Server");
        o.streaming.streamSlots[2].useStream1Quality = false;
        o.streaming.streamSlots[2].quality.audioChannels = QStringLiteral("AB");
    }) << true;
    QTest::newRow("network output off") << enabledB([](OutputConfig& o) { o.net[1].audioChannels = QStringLiteral("BusB"); })
                                        << false;
    QTest::newRow("network output with SRT") << enabledB([](OutputConfig& o) {
        o.net[1].audioChannels = QStringLiteral("BusB");
        o.net[1].srt = true;
    }) << true;
    // Two ways to miss: DEFG has no B, and ABCD has it but that output is not switched on.
    QTest::newRow("external output off") << enabledB([](OutputConfig& o) {
        o.external[2].audioChannels = QStringLiteral("DEFG");
        o.external[3].audioChannels = QStringLiteral("ABCD");
    }) << false;
    QTest::newRow("external output renderer") << enabledB([](OutputConfig& o) {
        o.external[3].audioChannels = QStringLiteral("ABCD");
        o.external[3].renderer = true;
    }) << true;
}

void TestMixerParams::busFeedsOutput()
{
    QFETCH(SettingsChange, change);
    QFETCH(bool, feeds);
    Settings settings;
    change(settings);
    // The full name is needed because inside the class the plain name finds the test slot. 2 is
    // bus B; 0 and 8 lie outside the bus range 1..7 and must give false whatever the row sets.
    QCOMPARE(tolv::audio::busFeedsOutput(settings, 2), feeds);
    QVERIFY(!tolv::audio::busFeedsOutput(settings, 0));
    QVERIFY(!tolv::audio::busFeedsOutput(settings, 8));
}

void TestMixerParams::reach_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("block");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<double>("level");  // -1: not checked

    // Takes the input off the master and puts it on bus B alone, enabled but with no device, so a
    // row's further change decides whether a path to an output exists.
    const auto onlyBusB = [](SwitcherState&, Settings& s, InputItem& i) {
        s.audio.busDevices = QStringLiteral("|enabled");
        i.sendToMaster = false;
        i.audio.busses = kBusB;
    };

    QTest::newRow("heard") << Change([](SwitcherState&, Settings&, InputItem&) {}) << 0 << "" << 1.0;
    QTest::newRow("no audio") << Change([](SwitcherState&, Settings&, InputItem& i) { i.hasAudio = false; })
                              << int(OutputReach::NoAudio) << "no audio" << -1.0;
    QTest::newRow("routed nowhere") << Change([](SwitcherState&, Settings&, InputItem& i) { i.sendToMaster = false; })
                                    << int(OutputReach::RoutedNowhere) << "routed nowhere" << -1.0;
    QTest::newRow("muted") << Change([](SwitcherState&, Settings&, InputItem& i) { i.muted = true; })
                           << int(OutputReach::Muted) << "muted" << -1.0;
    // Compared with the row above, automatic audio turns the same muted flag into a passing state
    // that a transition can lift, hence the different answer.
    QTest::newRow("muted with automatic audio") << Change([](SwitcherState&, Settings&, InputItem& i) {
        i.muted = true;
        i.audioAuto = true;
    }) << int(OutputReach::NotAudibleNow) << "not audible now (Follow / transition)" << -1.0;
    // 5 of 100 is 0.05^4 = 0.00000625, low enough to count as down.
    QTest::newRow("volume 5") << Change([](SwitcherState&, Settings&, InputItem& i) { i.volume = 5; })
                              << int(OutputReach::FaderDown) << "fader down" << -1.0;
    // The louder side counts: the right is at 0, the left still at 1.
    QTest::newRow("hard left keeps the fader") << Change([](SwitcherState&, Settings&, InputItem& i) {
        i.balance = -1;
    }) << 0 << "" << 1.0;
    QTest::newRow("master send down") << Change([](SwitcherState&, Settings&, InputItem& i) {
        i.audio.busVolume[0] = 5;
    }) << int(OutputReach::FaderDown) << "Master send down" << -1.0;
    QTest::newRow("master muted") << Change([](SwitcherState& s, Settings&, InputItem&) { s.masterMuted = true; })
                                  << int(OutputReach::MasterDown) << "Master muted" << -1.0;
    QTest::newRow("master down") << Change([](SwitcherState& s, Settings&, InputItem&) { s.masterVolume = 5; })
                                 << int(OutputReach::MasterDown) << "Master down" << -1.0;
    QTest::newRow("faded to black with audio") << Change([](SwitcherState& s, Settings& settings, InputItem&) {
        s.fadeLevel = 1;
        settings.audio.ftbIncludesAudio = true;
    }) << int(OutputReach::MasterDown) << "Master down" << -1.0;
    QTest::newRow("faded to black without audio") << Change([](SwitcherState& s, Settings& settings, InputItem&) {
        s.fadeLevel = 1;
        settings.audio.ftbIncludesAudio = false;
    }) << 0 << "" << 1.0;
    QTest::newRow("master +30 dB counts as +24") << Change([](SwitcherState& s, Settings&, InputItem&) {
        s.masterGainDb = 30;
    }) << 0 << "" << 15.848932;
    // Neither fader counts as down on its own: 0.3^4 = 0.0081 and 0.5^4 = 0.0625. Their product,
    // 0.00050625, falls short, so the whole path has to be judged as well as each stage.
    QTest::newRow("too quiet in the output") << Change([](SwitcherState& s, Settings&, InputItem& i) {
        i.volume = 30;
        s.masterVolume = 50;
    }) << int(OutputReach::TooQuiet) << "too quiet in the output" << 0.00050625;
    QTest::newRow("outgoing in a transition") << Change([](SwitcherState& s, Settings&, InputItem& i) {
        i.audioAuto = true;
        s.transition.running = true;
        s.transition.from = i.key;
        s.transition.to = QUuid::createUuid();
        s.transition.progress = 0.3;
    }) << 0 << "" << 0.7;
    QTest::newRow("only on bus B, which feeds nothing") << Change(onlyBusB) << int(OutputReach::NoOutputPath)
                                                        << "bus B feeds no output" << -1.0;
    // The helper is copied into the lambda by [=], since the row outlives this function's locals.
    QTest::newRow("only on bus B, taken by the multi-recorder") << Change([=](SwitcherState& s, Settings& settings,
                                                                             InputItem& i) {
        onlyBusB(s, settings, i);
        settings.outputs.config.razuzOvurov.audio = QStringLiteral("AB");
    }) << 0 << "" << 1.0;
    // No output takes B, but sending it to the master opens a path, and the master's 0.0625 is
    // then the level.
    QTest::newRow("only on bus B, sent to the master") << Change([=](SwitcherState& s, Settings& settings,
                                                                    InputItem& i) {
        onlyBusB(s, settings, i);
        s.audioMix.buses[1].sendToMaster = true;
        s.masterVolume = 50;
    }) << 0 << "" << 0.0625;
    QTest::newRow("bus B muted") << Change([=](SwitcherState& s, Settings& settings, InputItem& i) {
        onlyBusB(s, settings, i);
        s.audioMix.buses[1].muted = true;
    }) << int(OutputReach::BusDown) << "bus B muted or down" << -1.0;
    QTest::newRow("bus B send down") << Change([=](SwitcherState& s, Settings& settings, InputItem& i) {
        onlyBusB(s, settings, i);
        i.audio.busVolume[2] = 5;
    }) << int(OutputReach::BusDown) << "bus B muted or down" << -1.0;
    QTest::newRow("only on a disabled bus") << Change([](SwitcherState&, Settings&, InputItem& i) {
        i.sendToMaster = false;
        i.audio.busses = kBusC;
    }) << int(OutputReach::NoOutputPath) << "not routed to an output" << -1.0;
    // One working path is enough: the muted master is passed over, and bus A, whose send is slot 1
    // of busVolume at 50, gives 0.0625.
    QTest::newRow("master muted, also on a bus with its own device") << Change([](SwitcherState& s,
                                                                                  Settings& settings, InputItem& i) {
        s.masterMuted = true;
        settings.audio.busDevices = QStringLiteral("dev1");
        i.audio.busses = kBusA;
        i.audio.busVolume[1] = 50;
    }) << 0 << "" << 0.0625;
    // With both paths blocked, the master's reason is the one reported, ahead of the bus that
    // feeds no output.
    QTest::newRow("master muted, also on a bus that feeds nothing") << Change([=](SwitcherState& s,
                                                                                 Settings& settings, InputItem& i) {
        onlyBusB(s, settings, i);
        i.sendToMaster = true;
        s.masterMuted = true;
    }) << int(OutputReach::MasterDown) << "Master muted" << -1.0;
}

void TestMixerParams::reach()
{
    QFETCH(Change, change);
    QFETCH(int, block);
    QFETCH(QString, detail);
    QFETCH(double, level);
    SwitcherState state;
    Settings settings;
    InputItem item = audioInput();
    // audibleInOutput gets the item itself as well as the state, and the append copies the item,
    // so the change has to run first for both to show the same input.
    change(state, settings, item);
    state.inputs << item;
    const OutputReach reach = audibleInOutput(state, settings, item);
    QCOMPARE(int(reach.block), block);
    QCOMPARE(reach.detail, detail);
    // The audible flag and the block reason have to agree whatever the row. Rows with level -1
    // make no claim about the level.
    QCOMPARE(reach.audible, block == OutputReach::Audible);
    if (level >= 0)
        QVERIFY2(near(reach.level, level, 1e-5), qPrintable(QString::number(reach.level)));
}

QTEST_APPLESS_MAIN(TestMixerParams)
#include "tst_mixerparams.moc"
