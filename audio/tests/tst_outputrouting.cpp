// The output routing: the routing read from the audio settings, the channel
// text grammar, device plans with their visiting order and resolver, the
// interleaved device block (contested channels, mono mixes, silence) and the
// audio layout texts.
#include "audio/outputrouting.h"
#include "engine/model/audio/audiobuses.h"
#include "engine/settings/settings.h"

#include <QTest>

#include <vector>

using namespace tolv;
using namespace tolv::audio;

namespace {

// Checks the path from settings text to device samples, one stage at a time. Settings become a
// routing entry per output, planOutputs groups the entries into plans per device, and
// interleaveDeviceBlock fills a block from a plan. Plans and blocks are turned into short texts,
// so one string comparison covers device, width, order and samples. Channel texts and layout texts
// are parsed on their own, without a plan.
constexpr int kFrames = 4;

// A routing with the given device and channel texts, the other outputs off.
struct RoutingBuilder {
    OutputRouting routing;
    // Returns the builder itself so that routes can be chained; a second route for the same output
    // replaces the first. The output number is used directly as the index, so it has to be 0 to 8.
    RoutingBuilder& route(int output, const QString& device, const QString& channels)
    {
        routing[std::size_t(output)] = {device, channels};
        return *this;
    }
};

// Mappings keep the plan's own order, so a comparison also checks which output was visited first.
// Output 1 as a pair at channel 0 and output 6 as mono at channel 2 of a four-channel device d
// read "d:4[1@0s 6@2m]".
QString mappingsText(const DevicePlan& plan)
{
    QStringList parts;
    for (const DeviceMapping& m : plan.outputs)
        parts << QStringLiteral("%1@%2%3").arg(m.output).arg(m.channel).arg(m.mono ? "m" : "s");
    return QStringLiteral("%1:%2[%3]").arg(plan.device).arg(plan.channels).arg(parts.join(u' '));
}

// An empty list gives an empty text, which is what the row without a device expects.
QString plansText(const QList<DevicePlan>& plans)
{
    QStringList texts;
    for (const DevicePlan& plan : plans)
        texts << mappingsText(plan);
    return texts.join(QLatin1String(" | "));
}

// Nine outputs, each a constant stereo block: output n plays left n + 1 and
// right 10 x (n + 1), so every sample names its source and side.
struct Outputs {
    std::array<std::vector<float>, kMixerOutputs> blocks;
    // These point into the vectors of this very object, so it has to outlive every use of them,
    // and a copied array of pointers still reads the same samples.
    std::array<const float*, kMixerOutputs> pointers{};
    Outputs()
    {
        for (int n = 0; n < kMixerOutputs; ++n) {
            blocks[std::size_t(n)].resize(kFrames * 2);
            for (int i = 0; i < kFrames; ++i) {
                blocks[std::size_t(n)][std::size_t(2 * i)] = float(n + 1);
                blocks[std::size_t(n)][std::size_t(2 * i + 1)] = 10.0f * float(n + 1);
            }
            // Taken only after the resize, which may move the vector's storage.
            pointers[std::size_t(n)] = blocks[std::size_t(n)].data();
        }
    }
};

// The last frame of a device block as text, one value per channel.
QString lastFrame(const DevicePlan& plan, const std::array<const float*, kMixerOutputs>& outputs)
{
    // Filled with 99 so that a channel nobody writes shows up as 99; silence passes only if zeros
    // were really written.
    std::vector<float> block(std::size_t(kFrames * plan.channels), 99.0f);
    interleaveDeviceBlock(plan, outputs, kFrames, block.data());
    QStringList values;
    // With 4 channels this reads samples 12 to 15 of 16. All frames carry the same values, so a
    // wrong stride or a loop that stops early shows in the last one.
    for (int c = 0; c < plan.channels; ++c)
        values << QString::number(double(block[std::size_t((kFrames - 1) * plan.channels + c)]));
    return values.join(u' ');
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for its
// namesake, which then runs once per row and fetches columns by name, so the column and QFETCH
// names must agree.
class TestOutputRouting : public QObject {
    Q_OBJECT

private slots:
    void routingFromTheSettings();
    void channelTexts_data();
    void channelTexts();
    void plans_data();
    void plans();
    void resolverNamesTheDevice();
    void deviceBlockEdges();
    void layouts_data();
    void layouts();
};

void TestOutputRouting::routingFromTheSettings()
{
    Settings settings;
    OutputRouting routing = routingFromSettings(settings);
    QCOMPARE(routing[0].device, QStringLiteral("default"));
    QCOMPARE(routing[0].channels, QStringLiteral("1 + 2"));
    for (int output = 1; output < kMixerOutputs; ++output)
        QVERIFY2(routing[std::size_t(output)].device.isEmpty(), qPrintable(QString::number(output)));
    QCOMPARE(plansText(planOutputs(routing)), QStringLiteral("default:2[0@0s]"));

    // "none" and "enabled" in any case mean no device; an empty master device
    // is the default device, an empty bus device is none.
    for (const char* off : {"NoNe", " Enabled ", "ENABLED"}) {
        settings.audio.outputDevice = QLatin1String(off);
        QVERIFY2(routingFromSettings(settings)[0].device.isEmpty(), off);
    }
    settings.audio.outputDevice = QStringLiteral(" Speakers ");
    settings.audio.outputChannels = QStringLiteral("3 + 4");
    settings.audio.headphonesDevice = QString();
    settings.audio.headphonesChannels = QStringLiteral("5");
    // Entries belong to outputs 1, 2, 3 and 4 in turn. The list ends there, so output 5 has no
    // device.
    settings.audio.busDevices = QStringLiteral("enabled|dev2|none| default ");
    setAudioBusChannels(settings, 2, QStringLiteral("7 + 8"));
    routing = routingFromSettings(settings);
    QCOMPARE(routing[0], (OutputRoutingEntry{"Speakers", "3 + 4"}));
    // A null headphones text gives the default device here, although untouched settings leave
    // output 8 without one, as the loop above checks.
    QCOMPARE(routing[8], (OutputRoutingEntry{"default", "5"}));
    // An output without a device still carries its channel text.
    QCOMPARE(routing[1], (OutputRoutingEntry{"", "1 + 2"}));
    QCOMPARE(routing[2], (OutputRoutingEntry{"dev2", "7 + 8"}));
    QCOMPARE(routing[3], (OutputRoutingEntry{"", "1 + 2"}));
    QCOMPARE(routing[4], (OutputRoutingEntry{"default", "1 + 2"}));
    QCOMPARE(routing[5].device, QString());
}

void TestOutputRouting::channelTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // Counted from 0, so "3 + 4" gives 2. The -1 of the invalid rows is the test's own starting
    // value.
    QTest::addColumn<int>("first");
    QTest::addColumn<bool>("mono");

    QTest::newRow("3 + 4") << "3 + 4" << true << 2 << false;
    QTest::newRow("3+4") << "3+4" << true << 2 << false;
    QTest::newRow("spaces around") << "  3 +4 " << true << 2 << false;
    QTest::newRow("31 + 32") << "31 + 32" << true << 30 << false;
    QTest::newRow("7") << "7" << true << 6 << true;
    QTest::newRow("32") << " 32 " << true << 31 << true;
    // Empty text is valid and means the first pair, unlike the blanks-only row below.
    QTest::newRow("empty") << "" << true << 0 << false;
    // A pair has to start on an odd channel number.
    QTest::newRow("2 + 3") << "2 + 3" << false << -1 << false;
    QTest::newRow("3 + 5") << "3 + 5" << false << -1 << false;
    QTest::newRow("33 + 34") << "33 + 34" << false << -1 << false;
    QTest::newRow("0") << "0" << false << -1 << false;
    QTest::newRow("33") << "33" << false << -1 << false;
    // This is 2^32 + 1, which would pass as channel 1 if it were cut to 32 bits.
    QTest::newRow("beyond 32 bits") << "4294967297" << false << -1 << false;
    QTest::newRow("three numbers") << "1 + 2 + 3" << false << -1 << false;
    QTest::newRow("minus") << "-1" << false << -1 << false;
    QTest::newRow("word") << "left" << false << -1 << false;
    QTest::newRow("blanks only") << "  " << false << -1 << false;
    QTest::newRow("plus without second") << "1 +" << false << -1 << false;
}

void TestOutputRouting::channelTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, first);
    QFETCH(bool, mono);
    int gotFirst = -1;
    bool gotMono = false;
    QCOMPARE(parseOutputChannels(text, &gotFirst, &gotMono), valid);
    QCOMPARE(gotFirst, first);  // untouched when invalid
    QCOMPARE(gotMono, mono);
}

void TestOutputRouting::plans_data()
{
    QTest::addColumn<QList<QStringList>>("routes");  // output, device, channels
    QTest::addColumn<QString>("plans");
    QTest::addColumn<QString>("frame");  // the last frame of the first plan's block

    QTest::newRow("master and bus A on one device")
        << QList<QStringList>{{"1", "d", "3 + 4"}, {"0", "d", "1 + 2"}} << "d:4[0@0s 1@2s]" << "1 10 2 20";
    // The plan keeps both mappings; the contest is settled in the block, where the earlier mapping
    // wins.
    QTest::newRow("bus A on the master's channels is left out")
        << QList<QStringList>{{"0", "d", "1 + 2"}, {"1", "d", "1+2"}} << "d:2[0@0s 1@0s]" << "1 10";
    // Output 8 is visited before output 0, so its 9 and 90 are heard.
    QTest::newRow("headphones win the master's channels")
        << QList<QStringList>{{"0", "d", "1 + 2"}, {"8", "d", "1 + 2"}} << "d:2[8@0s 0@0s]" << "9 90";
    // Text "6" is channel 5 counted from 0. Output 3 plays 4 and 40, and mono is their mean, 22.
    QTest::newRow("a mono mapping at channel 5")
        << QList<QStringList>{{"3", "d", "6"}} << "d:6[3@5m]" << "0 0 0 0 0 22";
    // The later mono mapping falls on the pair's right channel, which keeps its 10 with nothing
    // mixed in.
    QTest::newRow("mono overlapping a pair is left out")
        << QList<QStringList>{{"0", "d", "3 + 4"}, {"2", "d", "4"}} << "d:4[0@2s 2@3m]" << "0 0 1 10";
    QTest::newRow("an invalid channel text falls back to 1 + 2")
        << QList<QStringList>{{"2", "d", "2 + 3"}} << "d:2[2@0s]" << "3 30";
    // Output 8 meets phones first, then output 0 meets main, and output 7 brings in third, whose
    // empty channel text means the first pair.
    QTest::newRow("plans in the order devices are met")
        << QList<QStringList>{{"0", "main", "1 + 2"}, {"5", "phones", "3 + 4"}, {"8", "phones", "1 + 2"},
                              {"4", "main", "5 + 6"}, {"7", "third", ""}}
        << "phones:4[8@0s 5@2s] | main:6[0@0s 4@4s] | third:2[7@0s]" << "9 90 6 60";
    QTest::newRow("no device, no plan") << QList<QStringList>{{"0", "", "1 + 2"}} << "" << "";
}

void TestOutputRouting::plans()
{
    QFETCH(QList<QStringList>, routes);
    QFETCH(QString, plans);
    QFETCH(QString, frame);
    RoutingBuilder builder;
    for (const QStringList& r : routes)
        builder.route(r[0].toInt(), r[1], r[2]);
    const QList<DevicePlan> got = planOutputs(builder.routing);
    QCOMPARE(plansText(got), plans);
    // With no plans there is no first one to render, so the frame column goes unused.
    if (!got.isEmpty()) {
        const Outputs outputs;
        QCOMPARE(lastFrame(got.first(), outputs.pointers), frame);
    }
}

void TestOutputRouting::resolverNamesTheDevice()
{
    RoutingBuilder builder;
    builder.route(0, "default", "1 + 2").route(1, "Built-in Output", "3 + 4").route(2, "gone", "1 + 2");
    // An empty result means the device was not found. The plan is named after what the resolver
    // returns; without a resolver it carries the routing text itself.
    const DeviceResolver resolve = [](const QString& text) {
        if (text.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1String("built-in output"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("dev-0");
        return QString();
    };
    // Two texts naming one device share its plan; a device not found drops
    // only its own output.
    QCOMPARE(plansText(planOutputs(builder.routing, resolve)), QStringLiteral("dev-0:4[0@0s 1@2s]"));
}

void TestOutputRouting::deviceBlockEdges()
{
    Outputs outputs;
    // Built by hand, so the block code can be given mappings directly. Output 6 plays 7 and 70,
    // hence 38.5 on channel 2; channel 3 has no mapping and stays 0.
    DevicePlan plan{"d", 4, {{1, 0, false}, {6, 2, true}}};

    // Null outputs stay silent; the others are still written.
    std::array<const float*, kMixerOutputs> someMissing = outputs.pointers;
    someMissing[1] = nullptr;
    QCOMPARE(lastFrame(plan, someMissing), QStringLiteral("0 0 38.5 0"));
    QCOMPARE(lastFrame(plan, outputs.pointers), QStringLiteral("2 20 38.5 0"));

    // A pair that does not fit the block and a negative channel are left
    // out; an output number out of range is limited to 0..8.
    plan.outputs = {{1, 3, false}, {2, -1, true}, {42, 2, true}};
    // The pair at channel 3 would need a fifth channel, so not even its left side is written.
    // Output 42 becomes 8, whose 9 and 90 average 49.5.
    QCOMPARE(lastFrame(plan, outputs.pointers), QStringLiteral("0 0 49.5 0"));
    plan.outputs = {{-3, 0, false}};
    QCOMPARE(lastFrame(plan, outputs.pointers), QStringLiteral("1 10 0 0"));

    // No frames: nothing is written.
    std::vector<float> block(8, 99.0f);
    // Even the silence is not written when there are no frames.
    interleaveDeviceBlock(plan, outputs.pointers, 0, block.data());
    QCOMPARE(block, std::vector<float>(8, 99.0f));
}

void TestOutputRouting::layouts_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QList<int>>("outputs");

    QTest::newRow("mabcdefg") << "mabcdefg" << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("busb") << "busb" << QList<int>{2};
    QTest::newRow("BusG padded") << " BusG " << QList<int>{7};
    QTest::newRow("Bus") << "Bus" << QList<int>{};
    QTest::newRow("BusM") << "BusM" << QList<int>{};
    QTest::newRow("Bus C") << "Bus C" << QList<int>{};
    // Not a run of neighbouring letters, so it gives nothing at all rather than the three buses it
    // names.
    QTest::newRow("AEF") << "AEF" << QList<int>{};
    QTest::newRow("master") << "master" << QList<int>{0};
    QTest::newRow("HEADPHONES") << "HEADPHONES" << QList<int>{8};
    QTest::newRow("MA") << "MA" << QList<int>{0, 1};
    QTest::newRow("mab") << "mab" << QList<int>{0, 1, 2};
    QTest::newRow("MABC") << "MABC" << QList<int>{0, 1, 2, 3};
    QTest::newRow("ab") << "ab" << QList<int>{1, 2};
    QTest::newRow("CD") << "CD" << QList<int>{3, 4};
    QTest::newRow("DE") << "DE" << QList<int>{4, 5};
    QTest::newRow("FG") << "FG" << QList<int>{6, 7};
    QTest::newRow("ABCD") << "ABCD" << QList<int>{1, 2, 3, 4};
    QTest::newRow("DEFG") << "DEFG" << QList<int>{4, 5, 6, 7};
    // A lone M selects nothing, although "master" and "MA" both include output 0.
    QTest::newRow("M alone") << "M" << QList<int>{};
    QTest::newRow("Input") << "Input" << QList<int>{};
    QTest::newRow("empty") << "" << QList<int>{};
}

void TestOutputRouting::layouts()
{
    QFETCH(QString, layout);
    QFETCH(QList<int>, outputs);
    QCOMPARE(audioLayoutOutputs(layout), outputs);
    // Bit n stands for output n: "ABCD" gives 2 + 4 + 8 + 16 = 30, "HEADPHONES" gives 256, and a
    // layout without outputs gives 0.
    quint32 mask = 0;
    for (const int output : outputs)
        mask |= 1u << output;
    QCOMPARE(audioLayoutMask(layout), mask);
}

// Runs the tests without creating an application object, so they cannot rely on one.
QTEST_APPLESS_MAIN(TestOutputRouting)
#include "tst_outputrouting.moc"
