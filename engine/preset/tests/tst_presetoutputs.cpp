// The "outputs" element of presets: routes, the output configuration, the
// reading fallbacks, and that no secret reaches the file.

#include "engine/preset/presetoutputs.h"
#include "engine/preset/presetdata.h"
#include "presetfixture.h"

#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>
#include <QtTest/QtTest>

using namespace tolv;
using namespace tolv::testing;

namespace {

// The root element gives the writer something to close even when writeOutputs adds nothing; it
// then collapses to "<root/>". No document start is written, so the bytes begin with the root tag.
QByteArray outputsXml(const PresetData& data)
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.writeStartElement(QStringLiteral("root"));
    preset::writeOutputs(w, data);
    w.writeEndElement();
    return bytes;
}

// Reads `body` as the content of an "outputs" element, then checks that the
// reader stopped right after its end tag.
PresetData readOutputs(const QString& body)
{
    // The "after" element gives a reader that runs past the end tag something to land on.
    const QString xml = QStringLiteral("<root><outputs>%1</outputs><after/></root>").arg(body);
    QXmlStreamReader r(xml);
    // readOutputs expects the reader to stand on the start tag of "outputs", so it is moved there
    // first. atEnd() also becomes true on an XML error, which ends the loop for a malformed body.
    while (!(r.isStartElement() && r.name() == QLatin1String("outputs")) && !r.atEnd())
        r.readNext();
    PresetData data;
    preset::readOutputs(r, &data);
    // QVERIFY returns without a value and so cannot be used in a function that returns one; qFatal
    // ends the whole run instead.
    if (!r.isEndElement() || r.name() != QLatin1String("outputs"))
        qFatal("reader did not stop on the end of outputs");
    return data;
}

} // namespace

// Two levels are tested: outputsXml and readOutputs handle the element alone, while preset::write
// and readValid take it through a whole preset.
class TestPresetOutputs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { isolateUserFolders(home_); }
    void nothingWithoutFlags();
    void configOnly();
    void routeAttributes();
    void routeReading_data();
    void routeReading();
    void secondConfigWins();
    void unusableConfigGivesDefaults();
    void roundTripThroughPreset();
    void savedPresetHoldsNoSecret();

private:
    QTemporaryDir home_;
};

void TestPresetOutputs::nothingWithoutFlags()
{
    PresetData d;
    // A value other than the default, so that the last check can tell a route that was dropped
    // from one that was saved: Output comes back, not Preview.
    d.outputRoutes[0].source = OutputSource::Preview;  // present but not flagged
    QCOMPARE(outputsXml(d), QByteArray("<root/>"));
    const PresetData back = readValid(preset::write(d));
    QVERIFY(!back.hasRoutes);
    QVERIFY(!back.hasOutputConfig);
    QCOMPARE(back.outputRoutes[0].source, OutputSource::Output);
}

void TestPresetOutputs::configOnly()
{
    PresetData d;
    d.hasOutputConfig = true;
    const QByteArray xml = outputsXml(d);
    // The configuration is stored as JSON text, directly within its element.
    QVERIFY(xml.startsWith("<root><outputs><config>{"));
    QVERIFY(xml.endsWith("}</config></outputs></root>"));
    QVERIFY(!xml.contains("<route"));
}

void TestPresetOutputs::routeAttributes()
{
    PresetData d;
    d.hasRoutes = true;
    // The values are source, mix, input and overlays. The null id makes the writer leave out the
    // "input" attribute.
    d.outputRoutes[0] = OutputRoute{OutputSource::Mix, 3, QUuid(), 65535};
    // The overlays are a bit mask but are written in decimal: 0x0005 becomes "5". The id is
    // written without braces.
    d.outputRoutes[1] = OutputRoute{OutputSource::Input, 1, fixedKey(7), 0x0005};
    const QByteArray xml = outputsXml(d);
    QVERIFY(xml.contains(
        "<route kind=\"output\" number=\"1\" source=\"Mix\" mix=\"3\" overlays=\"65535\"/>"));
    QVERIFY(xml.contains("<route kind=\"output\" number=\"2\" source=\"Input\" "
                         "input=\"00000000-0000-4000-8000-000000000007\" mix=\"1\" overlays=\"5\"/>"));
    // This route was never set and still appears with its defaults. Its number is one more than
    // its index, as for the outputs.
    QVERIFY(xml.contains("<route kind=\"fullscreen\" number=\"2\" source=\"Output\" mix=\"1\" overlays=\"65535\"/>"));
    // Four outputs and two full-screen routes: once hasRoutes is set, all six are written, changed
    // or not.
    QCOMPARE(xml.count("<route "), 6);
    QVERIFY(!xml.contains("<config"));
}

void TestPresetOutputs::routeReading_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<int>("slot");  // 0..3 output routes, 4..5 full-screen, -1 none changed
    // The source is compared as the enum's number, so these rows also pin its order: Output 0,
    // Preview 1, MultiView 2, Replay 4, Mix 5, Input 6. Where slot is -1, this column and those
    // after it are not looked at.
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("mix");
    QTest::addColumn<uint>("overlays");
    QTest::addColumn<QUuid>("input");

    const QUuid none;
    QTest::newRow("fullscreen 3 changes nothing")
        << "kind=\"fullscreen\" number=\"3\" source=\"Preview\"" << -1 << 0 << 1 << 65535u << none;
    // The kind is matched with its case; any other spelling counts as an output, so number 2
    // changes slot 1.
    QTest::newRow("Fullscreen spelt otherwise is an output")
        << "kind=\"Fullscreen\" number=\"2\" source=\"Preview\"" << 1 << 1 << 1 << 65535u << none;
    QTest::newRow("fullscreen 1") << "kind=\"fullscreen\" number=\"1\" source=\"MultiView\"" << 4 << 2 << 1
                                  << 65535u << none;
    QTest::newRow("no kind") << "number=\"4\" source=\"Replay\"" << 3 << 4 << 1 << 65535u << none;
    QTest::newRow("number missing") << "kind=\"output\" source=\"Replay\"" << -1 << 0 << 1 << 65535u << none;
    // 4294967297 is 2^32 + 1. Cut to 32 bits it would be 1 and change the first output; it must
    // change nothing.
    QTest::newRow("number beyond 32 bits") << "kind=\"output\" number=\"4294967297\" source=\"Replay\"" << -1
                                           << 0 << 1 << 65535u << none;
    // A number after the name makes "Preview 2" unknown, and an unknown source falls back to
    // Output.
    QTest::newRow("number after Preview") << "kind=\"output\" number=\"1\" source=\"Preview 2\"" << 0 << 0
                                          << 1 << 65535u << none;
    QTest::newRow("unknown source") << "kind=\"output\" number=\"1\" source=\"Camera\"" << 0 << 0 << 1
                                    << 65535u << none;
    // Mix is the exception and accepts a trailing number, but the mix comes from its own
    // attribute: 4, not 2.
    QTest::newRow("Mix with number") << "kind=\"output\" number=\"1\" source=\"Mix 2\" mix=\"4\"" << 0 << 5
                                     << 4 << 65535u << none;
    // Mix 0 is below the range and becomes 1, as does text that is no number.
    QTest::newRow("mix 0") << "kind=\"output\" number=\"1\" source=\"Mix\" mix=\"0\"" << 0 << 5 << 1 << 65535u
                           << none;
    QTest::newRow("mix junk") << "kind=\"output\" number=\"1\" mix=\"two\"" << 0 << 0 << 1 << 65535u << none;
    // Overlays that cannot be read as an unsigned number, "all" or "-1", give the full mask 65535.
    QTest::newRow("overlays junk") << "kind=\"output\" number=\"1\" overlays=\"all\"" << 0 << 0 << 1 << 65535u
                                   << none;
    QTest::newRow("overlays negative") << "kind=\"output\" number=\"1\" overlays=\"-1\"" << 0 << 0 << 1
                                       << 65535u << none;
    // Larger numbers keep only their low 16 bits: 65536 leaves 0, and 70000 - 65536 leaves 4464.
    QTest::newRow("overlays 65536") << "kind=\"output\" number=\"1\" overlays=\"65536\"" << 0 << 0 << 1 << 0u
                                    << none;
    QTest::newRow("overlays 70000") << "kind=\"output\" number=\"1\" overlays=\"70000\"" << 0 << 0 << 1
                                    << 4464u << none;
    QTest::newRow("input with braces")
        << "kind=\"output\" number=\"3\" source=\"Input\" input=\"{00000000-0000-4000-8000-000000000005}\""
        << 2 << 6 << 1 << 65535u << fixedKey(5);
    // An unreadable id leaves the input null, yet the source stays Input.
    QTest::newRow("input junk") << "kind=\"output\" number=\"3\" source=\"Input\" input=\"cam\"" << 2 << 6 << 1
                                << 65535u << none;
}

void TestPresetOutputs::routeReading()
{
    QFETCH(QString, attributes);
    QFETCH(int, slot);
    QFETCH(int, source);
    QFETCH(int, mix);
    QFETCH(uint, overlays);
    QFETCH(QUuid, input);

    // Every route starts as something recognisable, to see which one changed.
    const QString marker = QStringLiteral("<unknown/>");
    // The unknown element in front must be skipped without ending the read or hiding the route.
    const PresetData d = readOutputs(marker + QStringLiteral("<route %1/>").arg(attributes));
    // The flag follows from the route element being there, even when its number fits no slot.
    QVERIFY(d.hasRoutes);
    QVERIFY(!d.hasOutputConfig);
    for (int i = 0; i < 6; ++i) {
        // Indexes 0 to 3 are the outputs, 4 and 5 the full-screen routes: slot 4 is
        // fullscreenRoutes[0].
        const OutputRoute& r = i < 4 ? d.outputRoutes[std::size_t(i)] : d.fullscreenRoutes[std::size_t(i - 4)];
        // Each route other than the expected one must still equal the default. With slot -1 this
        // holds for all six.
        if (i != slot) {
            QCOMPARE(r, OutputRoute{});
            continue;
        }
        QCOMPARE(int(r.source), source);
        QCOMPARE(r.mix, mix);
        QCOMPARE(r.overlays, quint32(overlays));
        QCOMPARE(r.input, input);
    }
}

void TestPresetOutputs::secondConfigWins()
{
    OutputConfig first;
    // The two configurations differ from the default in different fields. Were they merged, "MKV"
    // would survive and the comparison with second would fail.
    first.recordingFormat = QStringLiteral("MKV");
    OutputConfig second;
    second.recordingMp3Kbps = 128;
    // The JSON is escaped so that its special characters are valid as XML text. Passing both texts
    // to one arg() call keeps a "%2" within the first from being replaced.
    const PresetData d = readOutputs(QStringLiteral("<config>%1</config><config>%2</config>")
                                         .arg(first.toJson().toHtmlEscaped(), second.toJson().toHtmlEscaped()));
    QVERIFY(d.hasOutputConfig);
    QVERIFY(!d.hasRoutes);
    QVERIFY(d.outputConfig == second);
}

void TestPresetOutputs::unusableConfigGivesDefaults()
{
    const PresetData d = readOutputs(QStringLiteral("<config>not json</config>"));
    // The flag says that the element was there, not that its text could be used.
    QVERIFY(d.hasOutputConfig);
    QVERIFY(d.outputConfig == OutputConfig{});
}

void TestPresetOutputs::roundTripThroughPreset()
{
    const PresetData rich = richPreset();
    const PresetData back = readValid(preset::write(rich));
    QVERIFY(back.hasRoutes && back.hasOutputConfig);
    QCOMPARE(back.outputRoutes, rich.outputRoutes);
    QCOMPARE(back.fullscreenRoutes, rich.fullscreenRoutes);
    QVERIFY(back.outputConfig == rich.outputConfig);
    // A fixed value beside the comparisons above, which would also hold if both sides were empty.
    QCOMPARE(back.outputConfig.streaming.streamSlots[1].url, QStringLiteral("rtmp://example.invalid/live"));
}

void TestPresetOutputs::savedPresetHoldsNoSecret()
{
    PresetData d = richPreset();
    // A reference into d, so the assignments below change the preset that is written.
    StreamDestination& slot = d.outputConfig.streaming.streamSlots[0];
    slot.key = QStringLiteral("live_sk_KEY0123456789");
    slot.username = QStringLiteral("broadcaster");
    slot.password = QStringLiteral("pw-STREAMPASS-42");
    d.outputConfig.net[2].srtPassphrase = QStringLiteral("srt-PASSPHRASE-77");

    const QByteArray bytes = preset::write(d);
    // Shows that the slot was written at all, without which the search for secrets would prove
    // nothing. The user name is not treated as a secret.
    QVERIFY(bytes.contains("broadcaster"));  // the configuration is there
    // Two of the three are searched by a fragment, so a value written only in part is found too.
    for (const char* secret : {"live_sk_KEY0123456789", "STREAMPASS", "PASSPHRASE"})
        QVERIFY2(!bytes.contains(secret), secret);

    // On the same computer the secrets come back from the secret store.
    const PresetData back = readValid(bytes);
    // The bytes were just shown to lack these values, so the reader must have them from elsewhere
    // than the file.
    QCOMPARE(back.outputConfig.streaming.streamSlots[0].key, slot.key);
    QCOMPARE(back.outputConfig.net[2].srtPassphrase, d.outputConfig.net[2].srtPassphrase);
    // Covers every other field as well, among them the password, which is not compared by itself.
    QVERIFY(back.outputConfig == d.outputConfig);
}

QTEST_GUILESS_MAIN(TestPresetOutputs)
#include "tst_presetoutputs.moc"
