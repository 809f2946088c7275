// The audio area's functions by name: each call's effect on the switcher
// state, or its message with nothing changed, checked in the order the
// functions check (value, enabled bus, input); bus volume fades on the frame
// tick; and a bus level set over the HTTP API as the state document shows it.
#include "api/apiserver.h"
#include "api/tests/httpclient.h"
#include "audio/audioarea.h"
#include "engine/model/audio/audiobuses.h"
#include "engine/tests/enginefixture.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace tolv;
using namespace tolv::test;

namespace {

// Engines made here get the audio area, as the application makes them.
void installTestAreas()
{
    // The list holds one factory; given an AreaContext it builds the AudioArea for that context.
    installAreas({[](AreaContext& context) { return std::make_unique<audio::AudioArea>(context); }});
}

// The part of the switcher state the audio functions may change.
struct AudioView {
    // The members are copies, so a view stays as it was taken when the state later changes. The
    // whole input list and the whole mix are held, which lets a call that touches the wrong input
    // or bus fail the comparison too. State that an audio function changes outside these five
    // members goes unseen until it is added here and in the constructor.
    QList<InputItem> inputs;
    AudioMixState mix;
    double masterVolume = 0.0;
    bool masterMuted = false;
    int headphonesVolume = 0;

    explicit AudioView(const SwitcherState& s)
        : inputs(s.inputs)
        , mix(s.audioMix)
        , masterVolume(s.masterVolume)
        , masterMuted(s.masterMuted)
        , headphonesVolume(s.headphonesVolume)
    {
    }
    // Memberwise and exact, doubles included: the expected volumes and gains in the rows must
    // equal the stored ones, with no tolerance.
    bool operator==(const AudioView&) const = default;
};

using Change = std::function<void(SwitcherState&)>;

// Inputs A (1, on programme) and B (2, preview) have sound, C (3) has none;
// buses C and G are enabled unless a row says otherwise.
struct AudioDesk : Desk {
    // busDevices is the settings string that says which buses are enabled. The state below starts
    // with switches already set, so that functions that clear something have something to clear:
    // without solo on input 1, bus D and the master, the SoloAllOff row would pass even if the
    // call did nothing.
    explicit AudioDesk(const QString& busDevices)
    {
        Settings settings;
        settings.audio.busDevices = busDevices;
        engine.setSettings(settings);
        item(a).hasAudio = true;
        item(b).hasAudio = true;
        // Every band starts away from 0, which makes EQReset visible and shows that setting one
        // band leaves the other nine at 3.
        item(a).audio.eqDb.fill(3.0);
        item(a).solo = true;
        state().audioMix.buses[1].muted = true; // bus B is off
        state().audioMix.buses[3].solo = true;
        state().audioMix.masterSolo = true;
        state().audioMix.headphonesPostMaster = true;
    }
    InputItem& input(SwitcherState& s, int number) { return s.inputs[number - 1]; }
};

// One field for each bus from A to G, separated by bars; an empty or missing field leaves that bus
// disabled. Here the third field is "enabled" (C) and the seventh is "dev1" (G). In the same way
// "|enabled" enables just B, and a null string enables none.
constexpr const char* kBusesCG = "||enabled||||dev1";

// The comparison with the result is exact, so this text has to follow the message of the audio
// functions to the letter.
QString notEnabled(char letter)
{
    return QStringLiteral("Audio bus %1 is not enabled (Settings > Audio Outputs).").arg(QLatin1Char(letter));
}

// For functions that take the master as well as the buses. BusXSendToMaster has a different
// message, since it refuses M.
const QString kBusValue = QStringLiteral("Value must be a bus: M, A, B, C, D, E, F or G.");
const QString kRange = QStringLiteral("Value must be 0-100.");
const QString kGain = QStringLiteral("Value must be 0-24 (dB).");
const QString kFade = QStringLiteral("Value must be \"<volume 0-100>,<milliseconds>\".");
const QString kNoAudio = QStringLiteral("Input 3 has no audio.");

// Takes a slot from 1 (A) to 7 (G) and turns it into the zero-based index of buses. Slot 0, which
// stands for the master in an input's busVolume, must not be passed: the index would wrap round to
// a huge value.
AudioBusState& busOf(SwitcherState& s, int slot)
{
    return s.audioMix.buses[std::size_t(slot - 1)];
}

} // namespace

// Lets a std::function travel through a QTest data column and QFETCH. It has to stand at global
// scope and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Change)

class AudioAreaFunctionsTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    // Qt Test pairs this slot with functions() by the _data suffix and runs functions() once for
    // each row.
    void functions_data();
    void functions();
    void successMarksStateChanged();
    void busFades();
    void busLevelInStateDocument();
};

void AudioAreaFunctionsTest::functions_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("busDevices");
    QTest::addColumn<QString>("message"); // empty: success
    QTest::addColumn<Change>("change"); // on success

    // An empty std::function, and calling one throws. Failure rows carry it, and functions() calls
    // the change only when the message is empty.
    const Change none;
    // Adds a success row: the empty message marks it as such, and change makes the expected edit
    // on a copy of the state. Buses C and G are enabled unless the last argument says otherwise.
    auto ok = [&](const char* row, const char* function, const char* input, const char* value, Change change,
                  const QString& buses = QLatin1String(kBusesCG)) {
        // The values go in by position, so their order and types must match the addColumn calls
        // above.
        QTest::newRow(row) << QString::fromLatin1(function) << QString::fromLatin1(input) << QString::fromUtf8(value)
                           << buses << QString() << change;
    };
    // Adds a failure row. A row without a message would be taken for a success and would then call
    // the empty change.
    auto fails = [&](const char* row, const char* function, const char* input, const char* value,
                     const QString& message, const QString& buses = QLatin1String(kBusesCG)) {
        QTest::newRow(row) << QString::fromLatin1(function) << QString::fromLatin1(input) << QString::fromUtf8(value)
                           << buses << message << none;
    };

    // Input routing.
    ok("AudioBus empty toggles the master", "AudioBus", "1", "",
       [](SwitcherState& s) { s.inputs[0].sendToMaster = false; });
    // With no input named, the call goes to the preview input, B. Bus C is slot 3 and so bit 2 of
    // the mask, 0b100. The value shows that a bus may be written with a "bus" prefix and in lower
    // case.
    ok("AudioBusOn C sets the bit", "AudioBusOn", "", "busc",
       [](SwitcherState& s) { s.inputs[1].audio.busses = 0b100; });
    ok("AudioBusOff M", "AudioBusOff", "2", "M", [](SwitcherState& s) { s.inputs[1].sendToMaster = false; });
    fails("AudioBus H", "AudioBus", "1", "H", kBusValue);
    fails("AudioBus on a disabled bus", "AudioBus", "1", "A", notEnabled('A'));
    fails("AudioBus on an input without audio", "AudioBus", "3", "C", kNoAudio);
    // Both checks would refuse this call, as D is disabled and input 3 has no sound. The message
    // shows which one comes first.
    fails("AudioBus: the bus before the input", "AudioBus", "3", "D", notEnabled('D'));

    // Bus switches.
    ok("BusXAudioOff M switches the master off", "BusXAudioOff", "", "M",
       [](SwitcherState& s) { s.masterMuted = true; });
    // The state stores muted, the opposite of the switch: off sets it and on clears it. Bus C
    // starts unmuted, so a toggle mutes it.
    ok("BusXAudio busc toggles bus C", "BusXAudio", "", "busc", [](SwitcherState& s) { busOf(s, 3).muted = true; });
    ok("BusXAudio BUSC", "BusXAudio", "", "BUSC", [](SwitcherState& s) { busOf(s, 3).muted = true; });
    ok("BusXAudio  c  with spaces", "BusXAudio", "", " c ", [](SwitcherState& s) { busOf(s, 3).muted = true; });
    // Spaces round the value are dropped, as the row above shows, but a space inside it makes the
    // name unknown.
    fails("BusXAudio Bus C names no bus", "BusXAudio", "", "Bus C", kBusValue);
    fails("BusXAudio empty", "BusXAudio", "", "", kBusValue);
    // Bus B is enabled in the settings but starts muted, which shows that the two are separate:
    // enabling makes the bus available, and the switch decides whether it is on.
    ok(
        "BusBAudioOn switches bus B on", "BusBAudioOn", "", "", [](SwitcherState& s) { busOf(s, 2).muted = false; },
        QStringLiteral("|enabled"));
    ok(
        "BusAAudioOff", "BusAAudioOff", "", "", [](SwitcherState& s) { busOf(s, 1).muted = true; },
        QStringLiteral("enabled"));
    fails("BusAAudio while A is off", "BusAAudio", "", "", notEnabled('A'));
    ok("BusXSendToMasterOn C", "BusXSendToMasterOn", "", "C",
       [](SwitcherState& s) { busOf(s, 3).sendToMaster = true; });
    // M names the master, which other bus functions accept, so this function needs a message of
    // its own that leaves M out.
    fails("BusXSendToMasterOn M", "BusXSendToMasterOn", "", "M", QStringLiteral("Value must be a bus A-G."));
    fails("BusXSendToMaster empty", "BusXSendToMaster", "", "", QStringLiteral("Value must be a bus A-G."));
    fails("BusXSendToMaster on a disabled bus", "BusXSendToMaster", "", "B", notEnabled('B'));
    ok("BusXSoloOff M clears the master's solo", "BusXSoloOff", "", "M",
       [](SwitcherState& s) { s.audioMix.masterSolo = false; });
    ok("BusXSolo G", "BusXSolo", "", "G", [](SwitcherState& s) { busOf(s, 7).solo = true; });

    // Bus levels.
    ok("SetBusCVolume 100.0", "SetBusCVolume", "", "100.0", [](SwitcherState& s) { busOf(s, 3).volume = 100.0; });
    ok("SetBusCVolume 50", "SetBusCVolume", "", " 50 ", [](SwitcherState& s) { busOf(s, 3).volume = 50.0; });
    fails("SetBusCVolume 100.5", "SetBusCVolume", "", "100.5", kRange);
    // No bus is enabled here, yet the complaint is about the range: the value is checked before
    // the bus.
    fails("SetBusCVolume 100.5 while C is off", "SetBusCVolume", "", "100.5", kRange, QString());
    fails("SetBusCVolume -1", "SetBusCVolume", "", "-1", kRange);
    fails("SetBusCVolume a word", "SetBusCVolume", "", "loud", kRange);
    fails("SetBusCVolume inf", "SetBusCVolume", "", "inf", kRange);
    fails("SetBusCVolume 50 while C is off", "SetBusCVolume", "", "50", notEnabled('C'), QString());
    ok("SetBusGGain 24", "SetBusGGain", "", "24", [](SwitcherState& s) { busOf(s, 7).gainDb = 24.0; });
    fails("SetBusGGain 24.5", "SetBusGGain", "", "24.5", kGain);
    // The duration is rounded to whole milliseconds, 2.5 to 3. The call just records the fade from
    // the present 100 to 40; the volume itself is not expected to change, because that happens on
    // the frame tick.
    ok("SetBusCVolumeFade 40,2.5 fades over 3 ms", "SetBusCVolumeFade", "", "40,2.5", [](SwitcherState& s) {
        busOf(s, 3).fade = VolumeFade{true, 0, 3, 100.0, 40.0};
    });
    fails("SetBusCVolumeFade 40,-5", "SetBusCVolumeFade", "", "40,-5", kFade);
    fails("SetBusCVolumeFade 40", "SetBusCVolumeFade", "", "40", kFade);
    fails("SetBusCVolumeFade 101,5", "SetBusCVolumeFade", "", "101,5", kFade);
    fails("SetBusCVolumeFade 40,x", "SetBusCVolumeFade", "", "40,x", kFade);
    // 3000000000 is above 2147483647, the largest signed 32-bit number, and must be refused, not
    // wrapped or cut down.
    fails("SetBusCVolumeFade beyond 32 bits", "SetBusCVolumeFade", "", "40,3000000000", kFade);
    fails("SetBusAVolumeFade while A is off", "SetBusAVolumeFade", "", "40,5", notEnabled('A'));

    // Headphones and solo.
    ok("SetHeadphonesVolume 49.5 stores 50", "SetHeadphonesVolume", "", "49.5",
       [](SwitcherState& s) { s.headphonesVolume = 50; });
    // 100.1 would round to 100, so the refusal shows that the range is checked before the value is
    // rounded.
    fails("SetHeadphonesVolume 100.1", "SetHeadphonesVolume", "", "100.1", kRange);
    // Bus D is not enabled in this row, and its solo is cleared all the same: the function does
    // not skip disabled buses.
    ok("SoloAllOff", "SoloAllOff", "", "", [](SwitcherState& s) {
        s.inputs[0].solo = false;
        busOf(s, 4).solo = false;
        s.audioMix.masterSolo = false; // headphonesPostMaster stays
    });
    ok("SoloPFLOn", "SoloPFLOn", "1", "", [](SwitcherState& s) { s.inputs[0].audio.soloPFL = true; });
    ok("SoloPFL toggles the preview input", "SoloPFL", "", "",
       [](SwitcherState& s) { s.inputs[1].audio.soloPFL = true; });
    fails("SoloPFLOff without audio", "SoloPFLOff", "3", "", kNoAudio);

    // Gains and channel levels.
    ok("SetGain 12", "SetGain", "1", "12", [](SwitcherState& s) { s.inputs[0].audio.gainDb = 12.0; });
    fails("SetGain 25", "SetGain", "1", "25", kGain);
    // Input 3 has no sound and 25 is out of range; the gain message shows that the value is looked
    // at first.
    fails("SetGain: the value before the input", "SetGain", "3", "25", kGain);
    // Channel numbers in function names count from 1 and the arrays from 0, so channel 2 is index
    // 1.
    ok("SetGainChannel2", "SetGainChannel2", "1", "6",
       [](SwitcherState& s) { s.inputs[0].audio.channelGainDb[1] = 6.0; });
    ok("SetVolumeChannel1", "SetVolumeChannel1", "1", "70",
       [](SwitcherState& s) { s.inputs[0].audio.channelVolume[0] = 70.0; });
    fails("SetVolumeChannel2 101", "SetVolumeChannel2", "1", "101", kRange);

    // Bus mix of an input.
    ok(
        "SetVolumeBusMixer M,80 with no bus enabled", "SetVolumeBusMixer", "1", "M,80",
        [](SwitcherState& s) { s.inputs[0].audio.busVolume[0] = 80.0; }, QString());
    // busVolume has the master at index 0 and buses A to G at 1 to 7. G is therefore index 7 here,
    // while in audioMix.buses it is index 6. The letter may be lower case and a space may follow
    // the comma.
    ok("SetVolumeBusMixer g, 30", "SetVolumeBusMixer", "1", "g, 30",
       [](SwitcherState& s) { s.inputs[0].audio.busVolume[7] = 30.0; });
    fails("SetVolumeBusMixer H,80", "SetVolumeBusMixer", "1", "H,80",
          QStringLiteral("Bus must be M, A, B, C, D, E, F or G."));
    fails("SetVolumeBusMixer without a comma", "SetVolumeBusMixer", "1", "80",
          QStringLiteral("Value must be \"<bus>,<volume 0-100>\" (e.g. A,80)."));
    // The range comes before the enabled bus here as well, as C is off in this row.
    fails("SetVolumeBusMixer C,101", "SetVolumeBusMixer", "1", "C,101", kRange, QString());
    fails("SetVolumeBusMixer C,80 while C is off", "SetVolumeBusMixer", "1", "C,80", notEnabled('C'), QString());
    ok("SetVolumeBusMixerC", "SetVolumeBusMixerC", "1", "25",
       [](SwitcherState& s) { s.inputs[0].audio.busVolume[3] = 25.0; });
    fails("SetVolumeBusMixerA while A is off", "SetVolumeBusMixerA", "1", "25", notEnabled('A'));

    // Channel mixer of an input.
    ok("SetVolumeChannelMixer 2,70", "SetVolumeChannelMixer", "1", "2,70",
       [](SwitcherState& s) { s.inputs[0].audio.channelMixer[1] = 70.0; });
    // Two limits apply to a channel: the number must be 1-16, and the input must have that
    // channel. 3 passes the first and fails the second.
    fails("SetVolumeChannelMixer 3,70", "SetVolumeChannelMixer", "1", "3,70",
          QStringLiteral("Input audio has 2 channels (channel 3 does not exist)."));
    // Channel 3 does not exist on this input either, but the volume is checked before the channel
    // count.
    fails("SetVolumeChannelMixer 3,170", "SetVolumeChannelMixer", "1", "3,170", kRange);
    fails("SetVolumeChannelMixer x,70", "SetVolumeChannelMixer", "1", "x,70", QStringLiteral("Channel must be 1-16."));
    fails("SetVolumeChannelMixer 17,70", "SetVolumeChannelMixer", "1", "17,70",
          QStringLiteral("Channel must be 1-16."));
    fails("SetVolumeChannelMixer without a comma", "SetVolumeChannelMixer", "1", "70",
          QStringLiteral("Value must be \"<channel>,<volume 0-100>\" (e.g. 1,80)."));
    ok("SetVolumeChannelMixer1", "SetVolumeChannelMixer1", "2", "15",
       [](SwitcherState& s) { s.inputs[1].audio.channelMixer[0] = 15.0; });
    // The channel is part of the function name here, and the input's channel count still applies.
    fails("SetVolumeChannelMixer16", "SetVolumeChannelMixer16", "1", "15",
          QStringLiteral("Input audio has 2 channels (channel 16 does not exist)."));

    // Input processing properties.
    const QString propertyForm = QStringLiteral("Value must be \"<Property>,<value>\".");
    // Property names ignore case, and band 10 is index 9 of eqDb.
    ok("eqband10,12", "SetInputAudioProperty", "1", "eqband10,12",
       [](SwitcherState& s) { s.inputs[0].audio.eqDb[9] = 12.0; });
    fails("EQBand11,1", "SetInputAudioProperty", "1", "EQBand11,1",
          QStringLiteral("EQ band must be EQBand1-EQBand10."));
    // A band name without a number gets the same message as a number out of range.
    fails("EQBand,1", "SetInputAudioProperty", "1", "EQBand,1", QStringLiteral("EQ band must be EQBand1-EQBand10."));
    fails("EQBand3,13", "SetInputAudioProperty", "1", "EQBand3,13",
          QStringLiteral("EQ band gain must be -12 to 12 (dB)."));
    // The comma is required even though the property takes no value; without it the call fails
    // with the form message, as the last master row shows.
    ok("EQReset", "SetInputAudioProperty", "1", "EQReset,", [](SwitcherState& s) { s.inputs[0].audio.eqDb.fill(0.0); });
    ok("Compressor,true", "SetInputAudioProperty", "1", "Compressor, true",
       [](SwitcherState& s) { s.inputs[0].audio.compressor = true; });
    fails("CompressorRatio,21", "SetInputAudioProperty", "1", "CompressorRatio,21",
          QStringLiteral("Compressor ratio must be 1-20."));
    // The gate threshold reaches down to at least -100 dB, unlike the compressor threshold, whose
    // message gives -60 as its floor.
    ok("GateThreshold,-100", "SetInputAudioProperty", "1", "GateThreshold,-100",
       [](SwitcherState& s) { s.inputs[0].audio.gateThresholdDb = -100.0; });
    fails("CompressorThreshold,1", "SetInputAudioProperty", "1", "CompressorThreshold,1",
          QStringLiteral("Compressor threshold must be -60 to 0 (dB)."));
    fails("Gate,maybe", "SetInputAudioProperty", "1", "Gate,maybe",
          QStringLiteral("Unknown audio property or value: Gate,maybe"));
    // The value is a number, so just the name is reported. In the next row the value is neither a
    // number nor a switch word, and the message quotes the whole pair.
    fails("Foo,1", "SetInputAudioProperty", "1", "Foo,1", QStringLiteral("Unknown audio property: Foo"));
    fails("Foo,bar", "SetInputAudioProperty", "1", "Foo,bar",
          QStringLiteral("Unknown audio property or value: Foo,bar"));
    // The delay is stored in whole milliseconds, rounded to the nearest: 1999.5 becomes 2000,
    // which is still within the limit.
    ok("Delay,1999.5 stores 2000", "SetInputAudioProperty", "1", "Delay,1999.5",
       [](SwitcherState& s) { s.inputs[0].audio.delayMs = 2000; });
    fails("Delay,2001", "SetInputAudioProperty", "1", "Delay,2001", QStringLiteral("Delay must be 0-2000 (ms)."));
    ok("ChannelMode,separatemono", "SetInputAudioProperty", "1", "ChannelMode,separatemono",
       [](SwitcherState& s) { s.inputs[0].audio.channelMode = InputAudioSettings::kChannelModeSeparateMono; });
    fails("ChannelMode,Stereo", "SetInputAudioProperty", "1", "ChannelMode,Stereo",
          QStringLiteral("ChannelMode must be All or SeparateMono."));
    // The headphones volume of an input keeps its fraction, while the switcher's own headphones
    // volume is an integer and is rounded.
    ok("HeadphonesVolume,55.5", "SetInputAudioProperty", "1", "HeadphonesVolume,55.5",
       [](SwitcherState& s) { s.inputs[0].audio.headphonesVolume = 55.5; });
    ok("VisibleInMixer,off", "SetInputAudioProperty", "1", "visibleinmixer,off",
       [](SwitcherState& s) { s.inputs[0].audio.visibleInMixer = false; });
    ok("MetersPreFader,1", "SetInputAudioProperty", "1", "MetersPreFader,1",
       [](SwitcherState& s) { s.inputs[0].audio.metersPreFader = true; });
    fails("no comma", "SetInputAudioProperty", "1", "Gate", propertyForm);
    fails("Gate,on without audio", "SetInputAudioProperty", "3", "Gate,on", kNoAudio);

    // Master processing properties.
    fails("master Delay,10", "SetMasterAudioProperty", "", "Delay,10",
          QStringLiteral("Unknown master audio property: Delay"));
    // The master has the same equaliser and gate properties as an input, but not Delay, as the row
    // above shows.
    ok("master EQBand1,-3", "SetMasterAudioProperty", "", "EQBand1,-3",
       [](SwitcherState& s) { s.audioMix.master.eqDb[0] = -3.0; });
    ok("master Gate,On", "SetMasterAudioProperty", "", "Gate,On",
       [](SwitcherState& s) { s.audioMix.master.gate = true; });
    ok("master HeadphonesPostMasterFader,false", "SetMasterAudioProperty", "", "HeadphonesPostMasterFader,false",
       [](SwitcherState& s) { s.audioMix.headphonesPostMaster = false; });
    // This property reports a bad switch word with a message of its own; Gate in the next row gets
    // the general one.
    fails("master HeadphonesPostMasterFader,maybe", "SetMasterAudioProperty", "", "HeadphonesPostMasterFader,maybe",
          QStringLiteral("Value must be \"HeadphonesPostMasterFader,True|False\"."));
    fails("master Gate,maybe", "SetMasterAudioProperty", "", "Gate,maybe",
          QStringLiteral("Unknown audio property or value: Gate,maybe"));
    fails("master no comma", "SetMasterAudioProperty", "", "EQReset", propertyForm);
}

void AudioAreaFunctionsTest::functions()
{
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(QString, value);
    QFETCH(QString, busDevices);
    QFETCH(QString, message);
    QFETCH(Change, change);

    // A new desk for each row, so no row depends on what an earlier one changed.
    AudioDesk desk(busDevices);
    // A copy taken before the call. A success row edits it with change; a failure row leaves it as
    // it is, so the comparison at the end then proves that the call changed nothing in the view.
    SwitcherState expected = desk.state();
    const FunctionResult result = desk.call(function, input, value);
    if (message.isEmpty()) {
        // Prints the function's message when a call that should succeed is refused.
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(result.message, QStringLiteral("Function completed successfully."));
        change(expected);
    } else {
        QVERIFY(!result.ok);
        QCOMPARE(result.message, message);
    }
    QVERIFY(AudioView(desk.state()) == AudioView(expected));
}

void AudioAreaFunctionsTest::successMarksStateChanged()
{
    AudioDesk desk{QLatin1String(kBusesCG)};
    QSignalSpy changes(&desk.engine, &Engine::stateChanged);
    const quint64 revision = desk.engine.stateRevision();
    QVERIFY(desk.call(QStringLiteral("SetBusCVolume"), QString(), QStringLiteral("10")).ok);
    QVERIFY(desk.call(QStringLiteral("SetGain"), QStringLiteral("1"), QStringLiteral("3")).ok);
    QVERIFY(desk.call(QStringLiteral("SetMasterAudioProperty"), QString(), QStringLiteral("EQ,on")).ok);
    // Exactly one signal for each successful call, whether it changed a bus, an input or the
    // master.
    QCOMPARE(changes.size(), 3);
    // A lower bound: the revision may rise by more than one for a call.
    QVERIFY(desk.engine.stateRevision() >= revision + 3);
    const quint64 after = desk.engine.stateRevision();
    // One call refused for its value and one for its input. Neither may emit the signal or raise
    // the revision, or listeners would be told of a change that did not happen.
    QVERIFY(!desk.call(QStringLiteral("SetBusCVolume"), QString(), QStringLiteral("200")).ok);
    QVERIFY(!desk.call(QStringLiteral("SetGain"), QStringLiteral("3"), QStringLiteral("3")).ok);
    QCOMPARE(changes.size(), 3);
    QCOMPARE(desk.engine.stateRevision(), after);
}

void AudioAreaFunctionsTest::busFades()
{
    AudioDesk desk(QStringLiteral("enabled"));
    // A reference into the live state, so the checks below read what each tick has just written.
    AudioBusState& busA = desk.state().audioMix.buses[0];
    // The fade counts from the clock at the time of the call, so this has to be set first.
    desk.clock->set(1000);
    QVERIFY(desk.call(QStringLiteral("SetBusAVolumeFade"), QString(), QStringLiteral("40,1000")).ok);
    const quint64 render = desk.engine.renderRevision();
    desk.tickAt(1500);
    // Halfway through: 500 of 1000 ms from 100 to 40 gives 100 - 60 * 0.5 = 70.
    QCOMPARE(busA.volume, 70.0);
    QVERIFY(desk.engine.renderRevision() > render);
    // A second fade starts from where the first one is.
    QVERIFY(desk.call(QStringLiteral("SetBusAVolumeFade"), QString(), QStringLiteral("0,1000")).ok);
    QCOMPARE(busA.fade.from, 70.0);
    // The second fade began at 1500 from 70, so 500 ms later half of the way to 0 is left: 35.
    desk.tickAt(2000);
    QCOMPARE(busA.volume, 35.0);
    // The fade ended at 2500. A late tick must land exactly on the target and not run past it, and
    // it must clear the active flag.
    desk.tickAt(2600);
    QCOMPARE(busA.volume, 0.0);
    QVERIFY(!busA.fade.active);
    // A frame without a fade leaves the render revision alone.
    const quint64 still = desk.engine.renderRevision();
    desk.tickAt(2700);
    QCOMPARE(desk.engine.renderRevision(), still);

    // A duration of 0 lands at the next frame; a volume function stops a fade.
    QVERIFY(desk.call(QStringLiteral("SetBusAVolumeFade"), QString(), QStringLiteral("40,0")).ok);
    // The call alone does not move the volume, not even with a duration of 0.
    QCOMPARE(busA.volume, 0.0);
    // The clock has not moved since the call, so both the time passed and the duration are 0; the
    // fade must still finish at its target.
    desk.tickAt(2700);
    QCOMPARE(busA.volume, 40.0);
    QVERIFY(desk.call(QStringLiteral("SetBusAVolumeFade"), QString(), QStringLiteral("100,1000")).ok);
    QVERIFY(desk.call(QStringLiteral("SetBusAVolume"), QString(), QStringLiteral("10")).ok);
    desk.tickAt(3200);
    // Had the fade from 40 to 100 gone on, the volume at 3200 would be 70. The level set by hand
    // has to win and stay.
    QCOMPARE(busA.volume, 10.0);
    QVERIFY(!busA.fade.active);
}

void AudioAreaFunctionsTest::busLevelInStateDocument()
{
    // What TOLV_AUDIO_BUSES=C gives: bus C on without a device of its own.
    Settings settings;
    // The bus is given by its slot, so 3 is C.
    setAudioBusDevice(settings, 3, QStringLiteral("enabled"));
    Rig rig(settings);
    ApiServer server(rig.engine);
    // Port 0 lets the system pick a free one, which keeps test runs from clashing; server.port()
    // gives the number for the requests.
    QVERIFY(server.start(QStringLiteral("127.0.0.1"), 0));
    const Reply reply = httpRequest(server.port(), "/api?Function=SetBusCVolume&Value=50");
    QCOMPARE(reply.status, 200);
    const QString xml = QString::fromUtf8(httpRequest(server.port(), "/api").body);
    // The document does not show the stored 50 but the fourth power of the level: 0.5^4 * 100 =
    // 6.25. The exact text matters to clients that read the attribute.
    QVERIFY2(xml.contains(QLatin1String("<busC volume=\"6.25\" muted=\"False\"")), qPrintable(xml));
    // A bus that is not enabled has no element in the document at all, not a muted one.
    QVERIFY(!xml.contains(QLatin1String("<busA")));
}

// Runs with a QCoreApplication, so no display is needed. This main calls initMain() before it
// creates the application object and runs the slots.
QTEST_GUILESS_MAIN(AudioAreaFunctionsTest)
#include "tst_audioareafunctions.moc"
