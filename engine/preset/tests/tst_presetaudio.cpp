// The audio elements of presets: the bus text, the input's mixer strip, the
// master and the buses, with their range and fallback rules.

#include "engine/preset/presetaudio.h"
#include "presetfixture.h"

#include <QtTest/QtTest>

using namespace tolv;
using namespace tolv::testing;

namespace {

// Reads one Video input whose audio element carries `attributes`.
InputItem readAudio(const QString& attributes)
{
    // The attribute text is spliced in unescaped, so a row must pass well-formed name="value"
    // pairs. An empty string leaves a bare audio element, which is how the "missing" rows reach
    // the defaults.
    const PresetData d = readValid(presetDocument(
        QStringLiteral("<inputs><input type=\"Video\"><audio %1/></input></inputs>").arg(attributes)));
    // Returned by value, because d ends with this function.
    return d.inputs.first();
}

AudioMixState readMix(const QString& body)
{
    // The body sits directly under the root, so bus elements need no container here.
    return readValid(presetDocument(body)).audioMix;
}

} // namespace

// Qt Test calls a slot's _data partner first, then runs the slot once for each row. The column
// names and types added there must match the QFETCH lines, or the fetch fails at run time.
class TestPresetAudio : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other slots. The temporary folder is a member, so it lasts until the
    // test object is destroyed and not just to the end of this call.
    void initTestCase() { isolateUserFolders(home_); }
    void bussesText_data();
    void bussesText();
    void bussesReading_data();
    void bussesReading();
    void inputNumbers_data();
    void inputNumbers();
    void lists();
    void flags_data();
    void flags();
    void roleAndChannels();
    void busElements();
    void masterElement();
    void roundTripToTwelveDigits();

private:
    QTemporaryDir home_;
};

void TestPresetAudio::bussesText_data()
{
    QTest::addColumn<bool>("master");
    QTest::addColumn<int>("busses");
    QTest::addColumn<QString>("text");
    // The mask holds one bit per bus, from A at bit 0 to G at bit 6. Here 0b101 sets bits 0 and 2,
    // giving A and C, while M comes from the separate master flag and is written first.
    QTest::newRow("master, A, C") << true << 0b101 << QStringLiteral("M,A,C");
    QTest::newRow("master alone") << true << 0 << QStringLiteral("M");
    QTest::newRow("B alone") << false << 0b10 << QStringLiteral("B");
    QTest::newRow("all") << true << 0x7f << QStringLiteral("M,A,B,C,D,E,F,G");
    // QString treats null and empty text as equal, so an empty result of either sort passes.
    QTest::newRow("nothing") << false << 0 << QString();
}

void TestPresetAudio::bussesText()
{
    QFETCH(bool, master);
    QFETCH(int, busses);
    QFETCH(QString, text);
    InputItem item;
    item.sendToMaster = master;
    // The column is an int, so it is narrowed here. The largest row value, 0x7f, fits in eight
    // bits and loses nothing.
    item.audio.busses = quint8(busses);
    QCOMPARE(preset::inputBussesText(item), text);
}

void TestPresetAudio::bussesReading_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<bool>("master");
    QTest::addColumn<int>("busses");
    QTest::newRow("M,A,C") << QStringLiteral("busses=\"M,A,C\"") << true << 0b101;
    // An empty attribute and a missing one differ: the empty one sends the input nowhere, the
    // missing one leaves it on the master.
    QTest::newRow("empty") << QStringLiteral("busses=\"\"") << false << 0;
    QTest::newRow("missing") << QString() << true << 0;
    // The single letter for the master counts only as a capital, while bus letters are read in
    // either case: "m" is dropped and "b" still sets bit 1.
    QTest::newRow("small m") << QStringLiteral("busses=\"m,b\"") << false << 0b10;
    QTest::newRow("long names") << QStringLiteral("busses=\"Master,BusG\"") << true << 0b1000000;
    // Parts are trimmed and the unknown ones skipped. " a " sets bit 0 and "busc" sets bit 2,
    // which makes 0b101; the empty parts, X and H add nothing, and with no M the master stays off.
    QTest::newRow("spaces and junk") << QStringLiteral("busses=\" a ,,X,busc,H\"") << false << 0b101;
}

void TestPresetAudio::bussesReading()
{
    QFETCH(QString, attribute);
    QFETCH(bool, master);
    QFETCH(int, busses);
    const InputItem item = readAudio(attribute);
    QCOMPARE(item.sendToMaster, master);
    QCOMPARE(int(item.audio.busses), busses);
}

void TestPresetAudio::inputNumbers_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("expected");
    QTest::newRow("delay above") << QStringLiteral("delayMs=\"2500\"") << "delayMs" << 2000.0;
    QTest::newRow("delay below") << QStringLiteral("delayMs=\"-5\"") << "delayMs" << 0.0;
    // The fraction is cut off, not rounded: 12.7 would round to 13.
    QTest::newRow("delay fraction") << QStringLiteral("delayMs=\"12.7\"") << "delayMs" << 12.0;
    // This row and the next both end at 1.0 by different routes: 0.5 is a number raised to the
    // lower limit, "strong" is no number and gives the default.
    QTest::newRow("ratio below") << QStringLiteral("compressorRatio=\"0.5\"") << "compressorRatio" << 1.0;
    QTest::newRow("ratio junk") << QStringLiteral("compressorRatio=\"strong\"") << "compressorRatio" << 1.0;
    QTest::newRow("ratio above") << QStringLiteral("compressorRatio=\"50\"") << "compressorRatio" << 20.0;
    QTest::newRow("threshold") << QStringLiteral("compressorThresholdDb=\"-80\"") << "compressorThresholdDb" << -60.0;
    QTest::newRow("gate missing") << QString() << "gateThresholdDb" << -100.0;
    QTest::newRow("gain above") << QStringLiteral("gainDb=\"30\"") << "gainDb" << 24.0;
    // Volume and balance keep out-of-range numbers on an input, whereas a bus volume of 150 is cut
    // to 100, as busElements checks.
    QTest::newRow("volume not clamped") << QStringLiteral("volume=\"150\"") << "volume" << 150.0;
    QTest::newRow("balance not clamped") << QStringLiteral("balance=\"-3\"") << "balance" << -3.0;
    QTest::newRow("headphones") << QStringLiteral("headphonesVolume=\"101\"") << "headphonesVolume" << 100.0;
}

void TestPresetAudio::inputNumbers()
{
    QFETCH(QString, attribute);
    QFETCH(QString, field);
    QFETCH(double, expected);
    const InputItem item = readAudio(attribute);
    // Maps the field names used in the rows to the values read, so one body serves them all. A new
    // field needs an entry here as well as a row.
    const QHash<QString, double> values = {
        {QStringLiteral("delayMs"), item.audio.delayMs},
        {QStringLiteral("compressorRatio"), item.audio.compressorRatio},
        {QStringLiteral("compressorThresholdDb"), item.audio.compressorThresholdDb},
        {QStringLiteral("gateThresholdDb"), item.audio.gateThresholdDb},
        {QStringLiteral("gainDb"), item.audio.gainDb},
        {QStringLiteral("volume"), item.volume},
        {QStringLiteral("balance"), item.balance},
        {QStringLiteral("headphonesVolume"), item.audio.headphonesVolume},
    };
    // Without this check a misspelt field name would make value() return 0.0, and a row expecting
    // 0.0, such as "delay below", would pass without testing anything.
    QVERIFY(values.contains(field));
    QCOMPARE(values.value(field), expected);
}

void TestPresetAudio::lists()
{
    const InputItem item = readAudio(QStringLiteral(
        "eqDb=\"1,2,3\" channelMixer=\"50,,70,x,-4,120\" channelVolume=\"10,20,30\" busVolume=\"\""));
    QCOMPARE(item.audio.eqDb[0], 1.0);
    QCOMPARE(item.audio.eqDb[2], 3.0);
    // Three parts were given for ten bands, so bands 3 to 9 keep their default of 0.
    for (std::size_t i = 3; i < 10; ++i)
        QCOMPARE(item.audio.eqDb[i], 0.0);
    QCOMPARE(item.audio.channelMixer[0], 50.0);
    QCOMPARE(item.audio.channelMixer[1], 100.0);  // empty part: default
    QCOMPARE(item.audio.channelMixer[2], 70.0);
    QCOMPARE(item.audio.channelMixer[3], 100.0);  // unreadable part: default
    QCOMPARE(item.audio.channelMixer[4], 0.0);    // clamped
    QCOMPARE(item.audio.channelMixer[5], 100.0);  // clamped
    QCOMPARE(item.audio.channelVolume[0], 10.0);
    QCOMPARE(item.audio.channelVolume[1], 20.0);  // extra parts ignored
    // An empty list attribute leaves all eight values at 100. The outer parentheses keep the
    // commas of the braced list from being taken as separate macro arguments.
    QCOMPARE(item.audio.busVolume, (std::array<double, 8>{100, 100, 100, 100, 100, 100, 100, 100}));
}

void TestPresetAudio::flags_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<bool>("visible");
    QTest::newRow("missing") << QString() << true;
    // Empty text counts as missing, so the default of true holds; the "yes" row shows that other
    // non-empty text overrides that default with false.
    QTest::newRow("empty") << QStringLiteral("visibleInMixer=\"\"") << true;
    QTest::newRow("true") << QStringLiteral("visibleInMixer=\"true\"") << true;
    QTest::newRow("TRUE") << QStringLiteral("visibleInMixer=\"TRUE\"") << true;
    QTest::newRow("yes") << QStringLiteral("visibleInMixer=\"yes\"") << false;
    QTest::newRow("False") << QStringLiteral("visibleInMixer=\"False\"") << false;
}

void TestPresetAudio::flags()
{
    QFETCH(QString, attribute);
    QFETCH(bool, visible);
    QCOMPARE(readAudio(attribute).audio.visibleInMixer, visible);
}

void TestPresetAudio::roleAndChannels()
{
    InputItem plain;
    plain.hasAudio = true;
    PresetData d;
    d.inputs.append(plain);
    const QByteArray bytes = preset::write(d);
    // With role, channels and aiAudio at their defaults, the writer leaves all three attributes
    // out.
    QVERIFY(!bytes.contains("aiAudio="));
    QVERIFY(!bytes.contains("audioRole="));
    QVERIFY(!bytes.contains("deviceChannels="));

    const InputItem good = readAudio(QStringLiteral("aiAudio=\"true\" audioRole=\"MIC 4\" deviceChannels=\"Ch3+4\""));
    QVERIFY(good.aiAudio);
    // The reader accepts a space inside "MIC 4", and the "Ch" before a channel pair, which text()
    // then gives back without it.
    QCOMPARE(good.audioRole, AudioRole::micRole(4));
    QCOMPARE(good.deviceChannels.text(), QStringLiteral("3+4"));

    // Unreadable texts leave the role and channels as they were.
    const InputItem bad = readAudio(QStringLiteral("audioRole=\"MIC99\" deviceChannels=\"2+3\""));
    QCOMPARE(bad.audioRole, AudioRole{});
    QCOMPARE(bad.deviceChannels, DeviceChannels{});
}

void TestPresetAudio::busElements()
{
    const AudioMixState mix = readMix(QStringLiteral(
        "<bus letter=\"B\" volume=\"150\" muted=\"True\" gainDb=\"-3\" sendToMaster=\"true\"/>"
        "<bus letter=\"M\" volume=\"5\"/><bus letter=\"Z\" volume=\"5\"/>"
        "<bus letter=\"busd\" volume=\"20\"/><bus letter=\"D\" solo=\"True\"/>"));
    // Buses are indexed from A at 0, so B is 1 and D is 3.
    const AudioBusState& b = mix.buses[1];
    QCOMPARE(b.volume, 100.0);  // clamped on buses
    QVERIFY(b.muted);
    // The gain of -3 in the document is not kept; the bus reads 0.0.
    QCOMPARE(b.gainDb, 0.0);
    QVERIFY(b.sendToMaster);
    // The later element for D wins, with defaults for what it lacks.
    QCOMPARE(mix.buses[3].volume, 100.0);
    // Both elements name bus D, one as "busd". The volume of 20 from the first must not survive,
    // since the second replaces the whole record and does not merge into it.
    QVERIFY(mix.buses[3].solo);
    // "M" and unknown letters change nothing.
    for (std::size_t i : {0, 2, 4, 5, 6})
        QCOMPARE(mix.buses[i], AudioBusState{});
    QCOMPARE(mix.master, InputAudioSettings{});
}

void TestPresetAudio::masterElement()
{
    const PresetData d = readValid(presetDocument(QStringLiteral(
        "<master volume=\"130\" gainDb=\"40\" headphones=\"abc\" solo=\"TRUE\" eqDb=\"5,,-20\" "
        "compressorRatio=\"25\" gateThresholdDb=\"-150\"/>")));
    QCOMPARE(d.masterVolume, 130.0);  // master numbers are not clamped
    // An input's gain stops at 24, but the master's 40 is kept. The equaliser, compressor and gate
    // values below do have limits: -20 becomes -12, 25 becomes 20 and -150 becomes -100.
    QCOMPARE(d.masterGainDb, 40.0);
    QCOMPARE(d.headphonesVolume, 100);
    QVERIFY(d.audioMix.masterSolo);
    QCOMPARE(d.audioMix.master.eqDb[0], 5.0);
    // The empty middle part keeps the band's default of 0, and the part after it still lands in
    // band 2.
    QCOMPARE(d.audioMix.master.eqDb[1], 0.0);
    QCOMPARE(d.audioMix.master.eqDb[2], -12.0);
    QCOMPARE(d.audioMix.master.compressorRatio, 20.0);
    QCOMPARE(d.audioMix.master.gateThresholdDb, -100.0);
}

void TestPresetAudio::roundTripToTwelveDigits()
{
    PresetData d = richPreset();
    // Numbers are written with twelve significant digits, so this one is stored as 3.14159265359.
    // The threshold below becomes -17.1234567890, written without its final zero.
    d.inputs[1].audio.gainDb = 3.14159265358979;
    d.audioMix.master.compressorThresholdDb = -17.123456789012345;
    const PresetData back = readValid(preset::write(d));
    QCOMPARE(back.inputs[1].audio.gainDb, 3.14159265359);
    QCOMPARE(back.audioMix.master.compressorThresholdDb, -17.123456789);
    // Everything else of the audio set-up comes back as it was.
    const PresetData rich = richPreset();
    // A fresh preset is used here because the two long values set above do not come back digit for
    // digit.
    const PresetData again = readValid(preset::write(rich));
    for (qsizetype i = 0; i < rich.inputs.size(); ++i) {
        QCOMPARE(again.inputs[i].audio, rich.inputs[i].audio);
        QCOMPARE(again.inputs[i].sendToMaster, rich.inputs[i].sendToMaster);
        QCOMPARE(again.inputs[i].audioRole, rich.inputs[i].audioRole);
        QCOMPARE(again.inputs[i].deviceChannels, rich.inputs[i].deviceChannels);
    }
    QCOMPARE(again.audioMix, rich.audioMix);
    QCOMPARE(again.headphonesVolume, rich.headphonesVolume);
}

// Supplies main() with a core application and no window system. The moc include that follows is
// needed because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPresetAudio)
#include "tst_presetaudio.moc"
