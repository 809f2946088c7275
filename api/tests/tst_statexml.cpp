// The XML state document: the exact frame of an empty production, the order
// of its elements, values that follow the switcher, the output, overlay,
// recording, streaming, audio and dynamic forms, escaping with forbidden
// characters dropped, and the input element of each kind.
#include "api/state/statexml.h"
#include "api/state/tallyevents.h"
#include "engine/engine.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace tolv {
// Reaches the engine's private state for the tests.
struct EngineTestAccess {
    // Hands out the engine's own state by reference, so a test sets fields directly instead of
    // through dispatch. Whatever it writes is what the next document is built from.
    static SwitcherState& state(Engine& e) { return e.state_; }
};
} // namespace tolv

using namespace tolv;

namespace {

// Only the key, kind and title are set; the other fields keep the defaults of InputItem, which
// many expected strings in these tests rely on. The key is random, so a test that compares a whole
// element has to insert the key into its expected text.
InputItem makeInput(InputType type, const QString& title)
{
    InputItem item;
    item.key = QUuid::createUuid();
    item.type = type;
    item.title = title;
    return item;
}

// Pairs an engine with direct access to its state. Two sources feed a document here: the inputs,
// overlay channels, transitions and master levels are set in state, while output routes,
// recording, streams, buses, dynamic slots and YouTube status are passed in as
// StateDocumentValues.
struct Fixture {
    // Must stay declared before state: members are initialised in declaration order, and the
    // reference below is taken from this engine.
    Engine engine{std::make_shared<ManualClock>()};
    SwitcherState& state = EngineTestAccess::state(engine);

    // Returns a reference into the list, so take what is needed before adding again, since an
    // append may move the items. The callers copy the key in the same statement.
    const InputItem& add(const InputItem& item)
    {
        state.inputs.append(item);
        return state.inputs.last();
    }
    // Uses the overload that takes the values from the caller. buildStateXml(engine) without them
    // gathers the values from the engine itself, so tests of that path call it directly.
    QString document(const StateDocumentValues& values = StateDocumentValues()) const
    {
        return buildStateXml(engine, values);
    }
    // The input element of input n (1-based) as written in the document.
    QString inputElement(int n, const StateDocumentValues& values = StateDocumentValues()) const
    {
        // The number n is 1-based like the document's, while the list and the last argument of
        // appendInputXml are 0-based. There is no range check: n must lie between 1 and the number
        // of inputs added.
        QString out;
        appendInputXml(out, engine, values, state.inputs[n - 1], n - 1);
        return out;
    }
};

// The names of the root's children, or the reader's error.
QStringList topLevelNames(const QString& document)
{
    // The reader also checks that the document is well formed. An error ends the loop, because
    // atEnd() then returns true, and the message comes back as the only entry, so a failing
    // comparison prints the reason.
    QXmlStreamReader reader(document);
    QStringList names;
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // Depth counts the elements open before this one. For <vozi><version> the root is met
            // at depth 0 and skipped, then version is met at depth 1 and recorded; an element
            // inside inputs is met at depth 2 and left out.
            if (depth == 1)
                names << reader.name().toString();
            ++depth;
        } else if (reader.isEndElement()) {
            --depth;
        }
    }
    if (reader.hasError())
        return {QStringLiteral("error: ") + reader.errorString()};
    return names;
}

// The text of every "input" element's title attribute, or the reader's error.
QStringList inputTitles(const QString& document)
{
    QXmlStreamReader reader(document);
    QStringList titles;
    while (!reader.atEnd()) {
        reader.readNext();
        // Titles come back unescaped, since the reader resolves entities, so callers compare them
        // with plain text. An input element without a key attribute is passed over.
        if (reader.isStartElement() && reader.name() == QLatin1String("input")
            && reader.attributes().hasAttribute(QLatin1String("key")))
            titles << reader.attributes().value(QLatin1String("title")).toString();
    }
    if (reader.hasError())
        return {QStringLiteral("error: ") + reader.errorString()};
    return titles;
}

} // namespace

// Each private slot is a test that Qt Test runs by itself, and a slot ending in _data supplies the
// rows for the slot of the same name. Most tests search for an exact fragment, so the order and
// spacing of attributes are part of what is checked; a deliberate change of format needs the
// expected strings changed too.
class StateXmlTest : public QObject {
    Q_OBJECT

private slots:
    void emptyProduction();
    void elementOrder();
    void valuesFollowTheSwitcher();
    void overlayForms();
    void outputForms();
    void recordingForms_data();
    void recordingForms();
    void streamingForms();
    void audioAndBuses();
    void dynamicSlots();
    // This slot and formatMeter share their names with the functions they test. Inside the class
    // the member name hides the free function, which is why the calls there are written with
    // tolv:: in front.
    void formatVolume_data();
    void formatVolume();
    void formatMeter_data();
    void formatMeter();
    void escaping_data();
    void escaping();
    void cleaning_data();
    void cleaning();
    void forbiddenCharactersKeepTheDocumentReadable();
    void percentSignsAreNotPlaceholders();

    void colourInput();
    void playbackStates_data();
    void playbackStates();
    void audioAttributes();
    void aiAudioAttributes();
    void videoList();
    void titleFields();
    void kindAttributes();
    void youtubeOverlays();
    void engineReportsReachTheDocument();
    void presetPathAndEnabledBusesReachTheDocument();
    void busSettingsShapeTheAudioElement_data();
    void busSettingsShapeTheAudioElement();
};

// Output reports and dynamic slots held by a real engine show in its document.
void StateXmlTest::engineReportsReachTheDocument()
{
    Engine engine(std::make_shared<ManualClock>());
    // Goes through the real command path rather than the fixture's state. The 2 in the command
    // selects the slot that is written as value2, and the raw < has to come out as an entity.
    QVERIFY(engine.dispatch(QStringLiteral("SetDynamicValue2"), QString(), QStringLiteral("a<b")).ok);
    // Must be attached before the two reports below, as a spy records only what is emitted after
    // its construction. One signal is expected for each real change.
    QSignalSpy outputs(&engine, &Engine::outputsChanged);
    engine.setStreamStatus(0, StreamStatus::Live, QString());
    engine.setExternalStatus(true);
    QCOMPARE(outputs.size(), 2);
    engine.setExternalStatus(true);  // no change, no signal
    QCOMPARE(outputs.size(), 2);
    const QString doc = buildStateXml(engine);
    QVERIFY(doc.contains(QLatin1String("<value2>a&lt;b</value2>")));
    QVERIFY(doc.contains(QLatin1String("<external>True</external>")));
    // Only the plain False form is ruled out: with a live channel the element carries channel
    // attributes and the text True, as streamingForms spells out.
    QVERIFY(!doc.contains(QLatin1String("<streaming>False</streaming>")));
}

// The preset path after a save, and the buses the settings enable, show in
// a real engine's document and in its activator values.
void StateXmlTest::presetPathAndEnabledBusesReachTheDocument()
{
    // Declared before the engine, so it is destroyed after it: the folder holding the saved preset
    // outlives the engine that wrote there.
    QTemporaryDir dir;
    Settings settings;
    // The entries are separated by | and stand for buses A, B and C in that order. The empty
    // middle entry leaves B disabled, which the checks on busB and BusBAudio below depend on.
    settings.audio.busDevices = QStringLiteral("enabled||enabled");  // as TOLV_AUDIO_BUSES=AC leaves it
    Engine engine(std::make_shared<ManualClock>(), settings);
    QVERIFY(engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|ff0000")).ok);
    // An engine that has neither saved nor opened a preset has no path to show, so the element is
    // absent rather than empty.
    QVERIFY(!buildStateXml(engine).contains(QLatin1String("<preset>")));

    // Given without an extension on purpose: the document is expected to show the name with .zevo
    // added, as an absolute path with the platform's own separators.
    const QString file = dir.filePath(QStringLiteral("show"));
    QVERIFY(engine.dispatch(QStringLiteral("SavePreset"), QString(), file).ok);
    const QString doc = buildStateXml(engine);
    // Including the neighbouring tags fixes the position of the element as well as its text:
    // directly after edition and directly before inputs.
    const QString preset = QStringLiteral("</edition><preset>%1</preset><inputs>")
                               .arg(QDir::toNativeSeparators(QFileInfo(file + ".zevo").absoluteFilePath()));
    QVERIFY2(doc.contains(preset), qPrintable(doc.left(300)));

    QVERIFY(doc.contains(QLatin1String("<busA volume=")));
    QVERIFY(!doc.contains(QLatin1String("<busB ")));
    QVERIFY(doc.contains(QLatin1String("<busC volume=")));
    // The activator values are checked beside the document because both report the same enabled
    // buses: A gives 1 and B gives 0.
    QCOMPARE(tcp::globalActivatorValue(engine, QStringLiteral("BusAAudio")), QStringLiteral("1"));
    QCOMPARE(tcp::globalActivatorValue(engine, QStringLiteral("BusBAudio")), QStringLiteral("0"));
}

// Which buses the audio element holds follows the bus devices of the
// settings, and a new input goes to the default bus only while it is enabled.
void StateXmlTest::busSettingsShapeTheAudioElement_data()
{
    QTest::addColumn<QString>("busDevices");
    QTest::addColumn<QString>("defaultBus");
    QTest::addColumn<QString>("buses");        // the bus letters of the audio element
    QTest::addColumn<QString>("audiobusses");  // of a new audio input

    // Two empty entries come before the last one, so only C is enabled. The default bus M is the
    // master, and the new input is routed there.
    QTest::newRow("as TOLV_AUDIO_BUSES=C leaves it") << "||enabled" << "M" << "C" << "M";
    // A device name enables its bus just as the word enabled does, while none and an empty entry
    // both leave it off. Here dev1 turns on A, and B and C stay out of the element.
    QTest::newRow("dev1||none") << "dev1||none" << "M" << "A" << "M";
    // With an enabled default bus the input goes to A alone: the expected text is A, not M,A.
    QTest::newRow("default bus A enabled") << "dev1||none" << "A" << "A" << "A";
    // Bus C is named as the default but its entry is none, so the input falls back to the master.
    // Without that fallback it would be routed to a bus that is not in the document.
    QTest::newRow("default bus C switched off") << "dev1||none" << "C" << "A" << "M";
}

void StateXmlTest::busSettingsShapeTheAudioElement()
{
    QFETCH(QString, busDevices);
    QFETCH(QString, defaultBus);
    QFETCH(QString, buses);
    QFETCH(QString, audiobusses);
    Settings settings;
    settings.audio.busDevices = busDevices;
    settings.audio.defaultBus = defaultBus;
    Engine engine(std::make_shared<ManualClock>(), settings);
    // An audio input is added through the command, because the routing to the default bus happens
    // when the engine creates an input. One appended to the state directly would not show it.
    QVERIFY(engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Audio|Mic")).ok);
    const QString doc = buildStateXml(engine);

    const int begin = doc.indexOf(QLatin1String("<audio>"));
    const int end = doc.indexOf(QLatin1String("</audio>"));
    QVERIFY(begin >= 0 && end > begin);
    // Cuts out the audio element without its closing tag, so the letters collected below can come
    // from no other part of the document.
    const QString audio = doc.mid(begin, end - begin);
    QVERIFY(audio.startsWith(QLatin1String("<audio><master ")));
    QString letters;
    // The space after the letter makes the pattern match a complete tag name such as busA. Letters
    // are joined in document order, so a wrong order fails as well as a wrong set.
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("<bus([A-Z]) ")).globalMatch(audio);
    while (it.hasNext())
        letters += it.next().captured(1);
    QCOMPARE(letters, buses);
    // The quotes and the surrounding spaces make this an exact match of the attribute: an input
    // routed to M,A would not pass as M.
    QVERIFY2(doc.contains(QStringLiteral(" audiobusses=\"%1\" ").arg(audiobusses)), qPrintable(doc));
}

void StateXmlTest::emptyProduction()
{
    // The whole document is compared as one string, so a new element, a changed default or a
    // different order shows up here first. The fullscreen outputs come before the four numbered
    // ones, and all sixteen overlays are written even when they are empty.
    Fixture f;
    QString expected = QStringLiteral("<vozi><version>%1</version><edition>ZEVO</edition><inputs></inputs><outputs>")
                           .arg(Settings::appVersion());
    expected += QLatin1String("<output type=\"fullscreen\" number=\"1\" source=\"Output\" />"
                              "<output type=\"fullscreen\" number=\"2\" source=\"Output\" />");
    for (int n = 1; n <= 4; ++n)
        expected += QStringLiteral("<output type=\"output\" number=\"%1\" source=\"Output\" />").arg(n);
    expected += QLatin1String("</outputs><overlays>");
    for (int n = 1; n <= 16; ++n)
        expected += QStringLiteral("<overlay number=\"%1\" />").arg(n);
    expected += QLatin1String(
        "</overlays><preview>0</preview><active>0</active><fadeToBlack>False</fadeToBlack><transitions>"
        "<transition number=\"1\" effect=\"Fade\" duration=\"500\" />"
        "<transition number=\"2\" effect=\"Merge\" duration=\"1000\" />"
        "<transition number=\"3\" effect=\"Wipe\" duration=\"1000\" />"
        "<transition number=\"4\" effect=\"CubeZoom\" duration=\"1000\" /></transitions>"
        "<recording>False</recording><external>False</external><streaming>False</streaming>"
        "<playList>False</playList><razuzOvurov>False</razuzOvurov><fullscreen>False</fullscreen>"
        "<audio><master volume=\"100\" muted=\"False\" meterF1=\"0\" meterF2=\"0\" headphonesVolume=\"100\" />"
        "</audio><dynamic><input1></input1><input2></input2><input3></input3><input4></input4>"
        "<value1></value1><value2></value2><value3></value3><value4></value4></dynamic></vozi>");
    // Default values and the values gathered from a fresh engine must give the same text. If a
    // default in StateDocumentValues drifts from what the engine reports, only one of these two
    // comparisons fails.
    QCOMPARE(f.document(), expected);
    QCOMPARE(buildStateXml(f.engine), expected);

    Settings settings;
    // Replaces the version and edition shown at the start of the document, where the application's
    // own version stood before. The ampersand shows that the settings text is escaped too.
    settings.reportedVersion = QStringLiteral("9 & up");
    settings.edition = QStringLiteral("Studio");
    f.engine.setSettings(settings);
    QVERIFY(f.document().startsWith(QLatin1String("<vozi><version>9 &amp; up</version><edition>Studio</edition>")));
}

void StateXmlTest::elementOrder()
{
    Fixture f;
    f.add(makeInput(InputType::Colour, QStringLiteral("A")));
    StateDocumentValues values;
    values.presetPath = QStringLiteral("/shows/morning.zevo");
    values.recordingOn = true;
    // One enabled bus makes the audio element hold a child beside master. That child lies deeper
    // than the root's children, so the list of names below does not change.
    values.busEnabled[0] = true;
    QCOMPARE(topLevelNames(f.document(values)),
             QStringList({"version", "edition", "preset", "inputs", "outputs", "overlays", "preview", "active",
                          "fadeToBlack", "transitions", "recording", "external", "streaming", "playList",
                          "razuzOvurov", "fullscreen", "audio", "dynamic"}));
    QVERIFY(f.document(values).contains(QLatin1String("<preset>/shows/morning.zevo</preset><inputs>")));
    // Without a preset path there is no preset element.
    QVERIFY(!topLevelNames(f.document()).contains(QLatin1String("preset")));
}

void StateXmlTest::valuesFollowTheSwitcher()
{
    Fixture f;
    // The key is copied out of the returned reference, which the next add may leave dangling.
    const QUuid a = f.add(makeInput(InputType::Colour, QStringLiteral("A"))).key;
    const QUuid b = f.add(makeInput(InputType::Colour, QStringLiteral("B"))).key;
    f.add(makeInput(InputType::Colour, QStringLiteral("C")));
    // State holds keys while the document shows 1-based positions: b was added second, so preview
    // becomes 2, and program a becomes active 1.
    f.state.preview = b;
    f.state.program = a;
    QString doc = f.document();
    QVERIFY(doc.contains(QLatin1String("<preview>2</preview><active>1</active><fadeToBlack>False</fadeToBlack>")));
    QVERIFY(doc.contains(QLatin1String("<fullscreen>False</fullscreen>")));

    f.state.fadeToBlack = true;
    f.state.fullscreen = true;
    // A key that matches no input is written as 0, the same as no input at all, so a reader of the
    // document never gets a number without an input behind it.
    f.state.preview = QUuid::createUuid();  // a key no input has
    // The array is 0-based, so entry 1 is the button written as number 2.
    f.state.transitionButtons[1] = {QStringLiteral("Slide"), 750};
    // Volumes are written on a fourth-power curve, not as the stored percentage: 50 gives 0.5^4 *
    // 100 = 6.25, and the headphones at 20 give 0.2^4 * 100 = 0.16. Muting leaves the volume text
    // as it is.
    f.state.masterVolume = 50;
    f.state.masterMuted = true;
    f.state.headphonesVolume = 20;
    doc = f.document();
    QVERIFY(doc.contains(QLatin1String("<preview>0</preview><active>1</active><fadeToBlack>True</fadeToBlack>")));
    QVERIFY(doc.contains(QLatin1String("<fullscreen>True</fullscreen>")));
    QVERIFY(doc.contains(QLatin1String("<transition number=\"2\" effect=\"Slide\" duration=\"750\" />")));
    QVERIFY(doc.contains(QLatin1String("<master volume=\"6.25\" muted=\"True\" meterF1=\"0\" meterF2=\"0\" "
                                       "headphonesVolume=\"0.16\" />")));
    QCOMPARE(inputTitles(doc), QStringList({"A", "B", "C"}));
}

void StateXmlTest::overlayForms()
{
    Fixture f;
    const QUuid a = f.add(makeInput(InputType::Colour, QStringLiteral("A"))).key;
    const QUuid b = f.add(makeInput(InputType::Colour, QStringLiteral("B"))).key;
    // Index 0 is channel 1, and so on up to index 9 for channel 10. The channels cover the cases
    // in turn: on, in preview, on with a missing input, assigned but off, and on above channel 8.
    f.state.overlays[0].key = a;
    f.state.overlays[0].state = OverlayChannel::On;
    f.state.overlays[1].key = b;
    f.state.overlays[1].state = OverlayChannel::Preview;
    f.state.overlays[2].key = QUuid::createUuid();  // its input was removed
    f.state.overlays[2].state = OverlayChannel::On;
    f.state.overlays[3].key = b;                    // off
    f.state.overlays[9].key = a;                    // channel 10
    f.state.overlays[9].state = OverlayChannel::On;

    StateDocumentValues values;
    // An overlay that is on takes its attributes from programmeStatus, and one in preview from
    // previewStatus. Channel 10 is listed as hidden and covering here only to show that its
    // element stays bare.
    values.programmeStatus.hiddenOverlays = {1, 10};
    values.programmeStatus.coveringOverlay = 10;
    values.previewStatus.hiddenOverlays = {2};
    values.previewStatus.coveringOverlay = 2;
    const QString doc = f.document(values);
    QVERIFY(doc.contains(QLatin1String("<overlay number=\"1\" youtubeHidden=\"True\">1</overlay>")));
    QVERIFY(doc.contains(
        QLatin1String("<overlay number=\"2\" preview=\"True\" youtubeHidden=\"True\" coversPicture=\"True\">2</overlay>")));
    // Both come out empty for different reasons: channel 3 is on but its key matches no input,
    // while channel 4 has a valid input but is off.
    QVERIFY(doc.contains(QLatin1String("<overlay number=\"3\" /><overlay number=\"4\" />")));
    // Channels 9 to 16 never carry the status attributes.
    QVERIFY(doc.contains(QLatin1String("<overlay number=\"10\">1</overlay>")));
}

void StateXmlTest::outputForms()
{
    Fixture f;
    f.add(makeInput(InputType::Colour, QStringLiteral("A")));
    const QUuid b = f.add(makeInput(InputType::Colour, QStringLiteral("B"))).key;
    StateDocumentValues values;
    // The second member is the mix number and the third the input key, and each is written only
    // for the source that uses it. Indexes 0 to 3 are the outputs numbered 1 to 4.
    values.outputs.outputRoutes[0] = OutputRoute{OutputSource::Mix, 3, QUuid(), 65535};
    values.outputs.outputRoutes[1] = OutputRoute{OutputSource::Input, 1, b, 65535};
    // The route names an input that does not exist. The attribute is kept with the value 0, so a
    // lost input can be told from a source that has none.
    values.outputs.outputRoutes[2] = OutputRoute{OutputSource::Input, 1, QUuid::createUuid(), 65535};
    // A source value without a text of its own is written as Output, so the attribute is never
    // empty.
    values.outputs.outputRoutes[3] = OutputRoute{OutputSource(9), 1, QUuid(), 65535};
    // The key of b is set although the source is not Input, to show that it adds no input
    // attribute.
    values.outputs.outputRoutes[kFullscreenRoute1] = OutputRoute{OutputSource::MultiView2, 1, b, 1};
    values.outputs.outputRoutes[kFullscreenRoute2] = OutputRoute{OutputSource::Preview, 1, QUuid(), 65535};
    QVERIFY(f.document(values).contains(QLatin1String(
        "<outputs><output type=\"fullscreen\" number=\"1\" source=\"MultiView2\" />"
        "<output type=\"fullscreen\" number=\"2\" source=\"Preview\" />"
        "<output type=\"output\" number=\"1\" source=\"Mix\" mix=\"3\" />"
        "<output type=\"output\" number=\"2\" source=\"Input\" input=\"2\" />"
        "<output type=\"output\" number=\"3\" source=\"Input\" input=\"0\" />"
        "<output type=\"output\" number=\"4\" source=\"Output\" /></outputs>")));
}

void StateXmlTest::recordingForms_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("file1");
    QTest::addColumn<QString>("file2");
    QTest::addColumn<QString>("element");
    QTest::newRow("running") << true << "/rec/a & b.mp4" << "/rec/two.mp4"
                             << "<recording duration=\"42\" filename1=\"/rec/a &amp; b.mp4\" "
                                "filename2=\"/rec/two.mp4\">True</recording>";
    QTest::newRow("running, no second") << true << "/rec/a.mp4" << ""
                                        << "<recording duration=\"42\" filename1=\"/rec/a.mp4\">True</recording>";
    // The names of the last recording remain after it stops, but the duration goes: the test sets
    // 42 seconds in every row, and only the running ones show it.
    QTest::newRow("stopped keeps names") << false << "/rec/a.mp4" << "/rec/two.mp4"
                                         << "<recording filename1=\"/rec/a.mp4\" "
                                            "filename2=\"/rec/two.mp4\">False</recording>";
    // The second file name depends on the first: without filename1 neither attribute is written.
    QTest::newRow("second name alone") << false << "" << "/rec/two.mp4" << "<recording>False</recording>";
    QTest::newRow("never recorded") << false << "" << "" << "<recording>False</recording>";
}

void StateXmlTest::recordingForms()
{
    QFETCH(bool, on);
    QFETCH(QString, file1);
    QFETCH(QString, file2);
    QFETCH(QString, element);
    Fixture f;
    StateDocumentValues values;
    values.recordingOn = on;
    values.recordingSeconds = 42;
    values.recordingFile1 = file1;
    values.outputs.recording2File = file2;
    // Anchored between the neighbouring tags, so an extra attribute or a stray element around
    // recording fails the row. An unanchored search could miss it.
    QVERIFY2(f.document(values).contains(QLatin1String("</transitions>") + element + QLatin1String("<external>")),
             qPrintable(f.document(values)));
}

void StateXmlTest::streamingForms()
{
    Fixture f;
    StateDocumentValues values;
    // Index 4 is channel 5. A channel in error does not count as streaming, so the short form
    // without attributes remains.
    values.outputs.streams[4].status = StreamStatus::Error;
    QVERIFY(f.document(values).contains(QLatin1String("<streaming>False</streaming>")));
    // A channel that is still connecting already counts as on. One such channel switches the
    // element to the long form, which lists all five channels; channel 5, still in error, reads
    // False there.
    values.outputs.streams[1].status = StreamStatus::Connecting;
    QVERIFY(f.document(values).contains(QLatin1String(
        "<streaming channel1=\"False\" channel2=\"True\" channel3=\"False\" channel4=\"False\" "
        "channel5=\"False\">True</streaming>")));
    values.outputs.externalOn = true;
    values.outputs.razuzOvurovOn = true;
    values.playListRunning = true;
    QVERIFY(f.document(values).contains(QLatin1String("<external>True</external>")));
    QVERIFY(f.document(values).contains(
        QLatin1String("<playList>True</playList><razuzOvurov>True</razuzOvurov><fullscreen>False</fullscreen>")));

    // The document built from the engine reads the play list's running flag from the state.
    QVERIFY(buildStateXml(f.engine).contains(QLatin1String("<playList>False</playList>")));
    // Set in the engine's state this time, not in the values, because the overload without values
    // has to pick it up from there.
    f.state.playListRunning = true;
    QVERIFY(buildStateXml(f.engine).contains(QLatin1String("<playList>True</playList>")));
}

void StateXmlTest::audioAndBuses()
{
    Fixture f;
    StateDocumentValues values;
    // With no bus enabled the text is empty, and the audio element then holds master alone.
    QCOMPARE(audioBusesXml(values), QString());
    values.busEnabled[0] = true;
    values.busEnabled[2] = true;
    // In order the members are volume, muted, solo, sendToMaster and the two meters. The volume
    // follows the curve, 20 to 0.16, and the second meter is so small that it is written as 0.
    values.buses[0] = BusState{20.0, true, false, true, 0.5f, 0.00000005f};
    values.buses[1] = BusState{50.0, false, true, false, 0.1f, 0.1f};  // bus B is disabled
    // A volume above 100 is limited before it is written, so 120 reads 100.
    values.buses[2] = BusState{120.0, false, true, false, 0.25f, 0.125f};
    f.state.masterMeters.left = 0.75f;
    const QString buses = QLatin1String(
        "<busA volume=\"0.16\" muted=\"True\" meterF1=\"0.5\" meterF2=\"0\" solo=\"False\" sendToMaster=\"True\" />"
        "<busC volume=\"100\" muted=\"False\" meterF1=\"0.25\" meterF2=\"0.125\" solo=\"True\" "
        "sendToMaster=\"False\" />");
    QCOMPARE(audioBusesXml(values), buses);
    QVERIFY(f.document(values).contains(QLatin1String(
        "<audio><master volume=\"100\" muted=\"False\" meterF1=\"0.75\" meterF2=\"0\" headphonesVolume=\"100\" />")
        + buses + QLatin1String("</audio>")));
}

void StateXmlTest::dynamicSlots()
{
    Fixture f;
    StateDocumentValues values;
    // Slots are 0-based here and 1-based in the tag names: entry 1 is input2 and entry 3 is
    // value4. Unused slots keep their empty elements.
    values.dynamicInputs[1] = QStringLiteral("Cam <2>");
    values.dynamicValues[3] = QStringLiteral("a\"b'c");
    QVERIFY(f.document(values).endsWith(QLatin1String(
        "<dynamic><input1></input1><input2>Cam &lt;2&gt;</input2><input3></input3><input4></input4>"
        "<value1></value1><value2></value2><value3></value3><value4>a&quot;b&apos;c</value4></dynamic></vozi>")));
}

void StateXmlTest::formatVolume_data()
{
    QTest::addColumn<double>("volume");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0.0 << "0";
    QTest::newRow("20") << 20.0 << "0.16";
    QTest::newRow("50") << 50.0 << "6.25";
    // The exact result would be 65.61, as 0.9^4 = 0.6561. The expected text is that of a
    // single-precision calculation, so computing in double or rounding differently would change
    // what clients read.
    QTest::newRow("90") << 90.0 << "65.60999";
    QTest::newRow("100") << 100.0 << "100";
    // Out-of-range volumes are limited to 0 to 100 before the curve. Without the lower limit, -5
    // would turn positive, because the fourth power drops the sign.
    QTest::newRow("120") << 120.0 << "100";
    QTest::newRow("-5") << -5.0 << "0";
}

void StateXmlTest::formatVolume()
{
    QFETCH(double, volume);
    QFETCH(QString, text);
    QCOMPARE(tolv::formatVolume(volume), text);
}

void StateXmlTest::formatMeter_data()
{
    QTest::addColumn<float>("level");
    QTest::addColumn<QString>("text");
    QTest::newRow("tiny") << 0.00000005f << "0";
    // The threshold itself still counts as silence: only levels above 1e-7 are written as numbers.
    // This also keeps exponent notation for tiny values out of the document.
    QTest::newRow("exactly 1e-7") << 1e-7f << "0";
    QTest::newRow("negative") << -0.5f << "0";
    QTest::newRow("half") << 0.5f << "0.5";
    // Seven significant digits are written, with the last one rounded: 0.123456789 becomes
    // 0.1234568.
    QTest::newRow("seven digits") << 0.123456789f << "0.1234568";
}

void StateXmlTest::formatMeter()
{
    QFETCH(float, level);
    QFETCH(QString, text);
    QCOMPARE(tolv::formatMeter(level), text);
}

void StateXmlTest::escaping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("entities") << "a&b\"c'd<e>f" << "a&amp;b&quot;c&apos;d&lt;e&gt;f";
    QTest::newRow("placeholder text") << "%1 %2" << "%1 %2";
    // XML 1.0 allows just these three characters below the space, so they pass through while the
    // other controls are dropped.
    QTest::newRow("tab and line breaks kept") << "a\tb\nc\rd" << "a\tb\nc\rd";
    // The length is given because the text holds a U+0000, where fromUtf16 would otherwise stop.
    // Ten units are the nine written here plus the literal's terminator, which is dropped like the
    // other controls.
    QTest::newRow("controls dropped") << QString::fromUtf16(u"a\u0001b\u000bc\u001fd\u0000e", 10)
                                     << "abcde";
    // A surrogate is valid only as a high and low pair. A \x escape takes in all hex digits that
    // follow it, so the letter after each one must not be a to f: \xd800a would be read as one
    // larger number.
    QTest::newRow("lone surrogates dropped") << QString::fromUtf16(u"x\xd800y\xdc00z") << "xyz";
    QTest::newRow("non-characters dropped") << QString::fromUtf16(u"p\xfffeq\xffffr") << "pqr";
    QTest::newRow("pairs kept") << QString::fromUtf8("\xF0\x9F\x8E\xAC \xED\x95\x9C")
                                << QString::fromUtf8("\xF0\x9F\x8E\xAC \xED\x95\x9C");
    // The worst case for growth: each character becomes five, so 100 units turn into 500. A buffer
    // sized from the input length alone would not hold the result.
    QTest::newRow("a long run of entities") << QString(100, u'&') << QString(QStringLiteral("&amp;")).repeated(100);
    // The long plain stretch between the two entities has to be copied whole: 72 characters go in
    // and 78 come out.
    QTest::newRow("entities at both ends of a long text")
        << QStringLiteral("<") + QString(70, u'a') + QStringLiteral(">")
        << QStringLiteral("&lt;") + QString(70, u'a') + QStringLiteral("&gt;");
    QTest::newRow("a pair then an entity") << QString::fromUtf8("\xF0\x9F\x8E\xAC&") << QString::fromUtf8("\xF0\x9F\x8E\xAC&amp;");
    // Nothing follows the high surrogate, so the code has to check for the end of the text before
    // it looks for the second half.
    QTest::newRow("a lone high surrogate at the end") << QString::fromUtf16(u"ab\xd800") << "ab";
}

void StateXmlTest::cleaning_data()
{
    // Long printable runs are passed over four units at a time: what needs
    // dropping is found at any place among them.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleaned");
    // 41 is ten groups of four and one more. With a control character inserted the text has 42
    // units, so two are left over after the last full group.
    const QString run(41, u'x');
    // Places 0 to 3 cover each position within a group of four, and 40 and 41 cover the leftover
    // units at the end, 41 being after the last x.
    for (int at : {0, 1, 2, 3, 40, 41}) {
        QString text = run;
        text.insert(at, QChar(0x0001));
        QTest::newRow(qPrintable(QStringLiteral("control at %1").arg(at))) << text << run;
    }
    // DEL is a control character by name, but XML 1.0 permits it, so a test for the printable
    // range must not drop it.
    QTest::newRow("DEL and the top of ASCII kept") << run + QStringLiteral("\u007f~") << run + QStringLiteral("\u007f~");
    QTest::newRow("non-character after a long run") << run + QString(QChar(0xfffe)) << run;
    QTest::newRow("tab, line feed and return kept") << run + QStringLiteral("\t\n\r") + run
                                                  << run + QStringLiteral("\t\n\r") + run;
}

void StateXmlTest::cleaning()
{
    QFETCH(QString, text);
    QFETCH(QString, cleaned);
    QCOMPARE(xmlClean(text), cleaned);
}

void StateXmlTest::escaping()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(xmlEscape(text), escaped);
}

void StateXmlTest::forbiddenCharactersKeepTheDocumentReadable()
{
    Fixture f;
    // The escape character itself is removed but the [31m after it is ordinary text and stays,
    // which is why the expected title below reads Bad [31mtitle.
    InputItem bad = makeInput(InputType::Title, QString::fromUtf16(u"Bad\u0007 \u001b[31mtitle"));
    TitleField field;
    field.name = QString::fromUtf16(u"Name\u0002");
    field.text = QString::fromUtf16(u"\u0008text");
    bad.titleData.fields = {field};
    f.add(bad);
    f.add(makeInput(InputType::Colour, QStringLiteral("Good")));
    StateDocumentValues values;
    values.dynamicValues[0] = QString::fromUtf16(u"\u0000");
    values.recordingFile1 = QString::fromUtf16(u"/rec/\u0001a.mp4");
    const QString doc = f.document(values);
    // The reader has to get through the whole document to return both titles. One forbidden
    // character left in would replace the list with an error entry, and the title of the good
    // input would be lost too.
    QCOMPARE(inputTitles(doc), QStringList({"Bad [31mtitle", "Good"}));
    QVERIFY(doc.contains(QLatin1String("<text index=\"0\" name=\"Name\">text</text>")));
    QVERIFY(doc.contains(QLatin1String("filename1=\"/rec/a.mp4\"")));
}

void StateXmlTest::percentSignsAreNotPlaceholders()
{
    Fixture f;
    // A document built with chained QString::arg() calls would replace a %1 that came in with a
    // title by the next argument. User text therefore has to be inserted in a way that does not
    // scan it again.
    f.add(makeInput(InputType::Colour, QStringLiteral("%1 and %9")));
    f.state.transitionButtons[0] = {QStringLiteral("Fx%2"), 300};
    const QString doc = f.document();
    QVERIFY(doc.contains(QLatin1String("title=\"%1 and %9\" shortTitle=\"%1 and %9\"")));
    QVERIFY(doc.contains(QLatin1String("<transition number=\"1\" effect=\"Fx%2\" duration=\"300\" />")));
}

void StateXmlTest::colourInput()
{
    Fixture f;
    InputItem item = makeInput(InputType::Colour, QStringLiteral("Red"));
    item.position = 1234;  // not a timeline kind: never shown
    item.loop = true;
    f.add(item);
    f.add(makeInput(InputType::Colour, QStringLiteral("Second")));
    // The element is compared in full, with the random key inserted in the form without braces.
    // The stored position and loop give way to 0 and False, and audio attributes are absent as the
    // item has no audio.
    QCOMPARE(f.inputElement(1), QStringLiteral("<input key=\"%1\" number=\"1\" type=\"Colour\" title=\"Red\" "
                                               "shortTitle=\"Red\" state=\"Paused\" position=\"0\" duration=\"0\" "
                                               "loop=\"False\">Red</input>")
                                    .arg(item.key.toString(QUuid::WithoutBraces)));
    QVERIFY(f.inputElement(2).contains(QLatin1String("number=\"2\"")));
}

void StateXmlTest::playbackStates_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QString>("attributes");
    // The stored position, duration and loop are the same in every row; whether they appear or are
    // replaced by zeros and False depends on the kind alone.
    const QString timeline = QStringLiteral(" position=\"1500\" duration=\"60000\" loop=\"True\"");
    const QString still = QStringLiteral(" position=\"0\" duration=\"0\" loop=\"False\"");
    QTest::newRow("video playing") << int(InputType::Video) << true << false << "state=\"Running\"" + timeline;
    QTest::newRow("video at end") << int(InputType::Video) << false << true << "state=\"Completed\"" + timeline;
    QTest::newRow("video paused") << int(InputType::Video) << false << false << "state=\"Paused\"" + timeline;
    QTest::newRow("youtube playing") << int(InputType::YouTube) << true << false << "state=\"Running\"" + timeline;
    QTest::newRow("camera") << int(InputType::Camera) << false << false << "state=\"Running\"" + still;
    // A live source reads Running whatever its flags say: here playing is false and completed is
    // true.
    QTest::newRow("ndi") << int(InputType::NDI) << false << true << "state=\"Running\"" + still;
    // A still picture is the opposite case: it reads Paused even with playing set.
    QTest::newRow("image") << int(InputType::Image) << true << false << "state=\"Paused\"" + still;
    QTest::newRow("graphic") << int(InputType::Graphic) << true << false << "state=\"Paused\"" + still;
}

void StateXmlTest::playbackStates()
{
    QFETCH(int, type);
    QFETCH(bool, playing);
    QFETCH(bool, completed);
    QFETCH(QString, attributes);
    Fixture f;
    InputItem item = makeInput(InputType(type), QStringLiteral("M"));
    item.playing = playing;
    item.completed = completed;
    item.position = 1500;
    item.duration = 60000;
    item.loop = true;
    f.add(item);
    QVERIFY2(f.inputElement(1).contains(attributes), qPrintable(f.inputElement(1)));
}

void StateXmlTest::audioAttributes()
{
    Fixture f;
    InputItem item = makeInput(InputType::Video, QStringLiteral("Clip"));
    item.hasAudio = true;
    item.volume = 50.0;
    item.muted = true;
    item.balance = -0.5;
    item.solo = true;
    item.audio.soloPFL = true;
    // A bit mask with bus A in the lowest bit. The master is not part of it: the M in M,A comes
    // from sendToMaster, which the item has by default. B is left out of the text because that bus
    // is disabled in the values.
    item.audio.busses = 0b0000011;  // A and B
    item.meterF1 = 0.25f;
    item.audio.gainDb = 6.5;
    f.add(item);
    StateDocumentValues values;
    values.busEnabled[0] = true;  // bus B is disabled
    QVERIFY2(f.inputElement(1, values).contains(QLatin1String(
                 "loop=\"False\" muted=\"True\" volume=\"6.25\" balance=\"-0.5\" solo=\"True\" soloPFL=\"True\" "
                 "audiobusses=\"M,A\" meterF1=\"0.25\" meterF2=\"0\" gainDb=\"6.5\">Clip</input>")),
             qPrintable(f.inputElement(1, values)));

    // Without the master and without buses the attribute stays with an empty value, so a reader
    // can tell an input routed nowhere from one without audio.
    f.state.inputs[0].sendToMaster = false;
    f.state.inputs[0].audio.busses = 0;
    QVERIFY(f.inputElement(1, values).contains(QLatin1String(" audiobusses=\"\" ")));
    QCOMPARE(inputAudioBusses(values, f.state.inputs[0]), QString());

    // This flag controls the whole audio group: the volume, mute and other audio fields set above
    // are still there but no longer written.
    f.state.inputs[0].hasAudio = false;
    QVERIFY(!f.inputElement(1, values).contains(QLatin1String("muted=")));
    QVERIFY(!f.inputElement(1, values).contains(QLatin1String("audiobusses=")));
}

void StateXmlTest::aiAudioAttributes()
{
    InputItem item;
    QCOMPARE(aiAudioXmlAttributes(item), QString());
    // The expected text below escapes & < and > but keeps the apostrophe, unlike xmlEscape, which
    // turns it into an entity. The attribute is in double quotes, so a bare apostrophe is valid
    // there.
    item.audioRole = AudioRole::bgmRole(QStringLiteral("Rock & Roll's <best>"));
    item.aiAudio = true;
    item.deviceChannels.first = 2;
    // The first channel is stored 0-based and shown 1-based. With first at 2, mono gives 3, and
    // the stereo pair further down gives 3+4.
    item.deviceChannels.mono = true;
    QCOMPARE(aiAudioXmlAttributes(item),
             QStringLiteral(" audioRole=\"BGM:Rock &amp; Roll's &lt;best&gt;\" audioAI=\"True\" audioAIGainDb=\"0.0\""
                            " audioChannels=\"3\""));
    item.audioRole = AudioRole::micRole(2);
    item.aiLive.active = true;
    // Written with one decimal, so -3.24 becomes -3.2. Before aiLive was active the attribute was
    // present as 0.0.
    item.aiLive.aiGainDb = -3.24f;
    item.deviceChannels = DeviceChannels{2, false};
    QCOMPARE(aiAudioXmlAttributes(item),
             QStringLiteral(" audioRole=\"MIC2\" audioAI=\"True\" audioAIGainDb=\"-3.2\" audioChannels=\"3+4\""));
}

void StateXmlTest::videoList()
{
    Fixture f;
    InputItem list = makeInput(InputType::VideoList, QStringLiteral("List"));
    list.listItems = {QStringLiteral("/media/a.mp4"), QStringLiteral("/media/b & c.mp4"), QStringLiteral("/media/d.mp4")};
    // The selection is 0-based here and selectedIndex is 1-based, so 1 becomes 2. The selected
    // file name, without its folder, is added to title and to the element's text, while shortTitle
    // keeps the plain name.
    list.listSelected = 1;
    f.add(list);
    const QString element = f.inputElement(1);
    QVERIFY(element.contains(QLatin1String("title=\"List - b &amp; c.mp4\" shortTitle=\"List\"")));
    QVERIFY(element.endsWith(QLatin1String(
        " selectedIndex=\"2\">List - b &amp; c.mp4<list><item>/media/a.mp4</item>"
        "<item selected=\"true\">/media/b &amp; c.mp4</item><item>/media/d.mp4</item></list></input>")));

    f.state.inputs[0].listSelected = 7;  // outside the list: no item selected, plain title
    QVERIFY(f.inputElement(1).contains(QLatin1String("title=\"List\"")));
    QVERIFY(!f.inputElement(1).contains(QLatin1String("selected=\"true\"")));

    // The stored selection is still 7 at this point, yet the empty list gives selectedIndex 1 and
    // an empty list element.
    f.state.inputs[0].listItems.clear();
    QVERIFY(f.inputElement(1).endsWith(QLatin1String(" selectedIndex=\"1\">List<list></list></input>")));
}

void StateXmlTest::titleFields()
{
    Fixture f;
    InputItem title = makeInput(InputType::Title, QStringLiteral("Lower third"));
    auto field = [](const QString& name, TitleFieldKind kind, const QString& text) {
        TitleField fld;
        fld.name = name;
        fld.kind = kind;
        fld.text = text;
        return fld;
    };
    // Indexes are counted separately for text and image fields, and colour fields are not written.
    // So Name is text 0, Logo is image 0, Tint is left out and Role is text 1, although it is the
    // fourth field.
    title.titleData.fields = {field(QStringLiteral("Name"), TitleFieldKind::Text, QStringLiteral("Kim")),
                              field(QStringLiteral("Logo"), TitleFieldKind::Image, QStringLiteral("https://x.org/a.png")),
                              field(QStringLiteral("Tint"), TitleFieldKind::Colour, QStringLiteral("#ff0000")),
                              field(QStringLiteral("Role"), TitleFieldKind::Text, QStringLiteral("Host & anchor"))};
    // For a title, the running flag of its title data decides the state, not the playing flag that
    // a video uses.
    title.titleData.running = true;
    f.add(title);
    const QString element = f.inputElement(1);
    QVERIFY(element.contains(QLatin1String("type=\"GT\"")));
    QVERIFY(element.contains(QLatin1String("state=\"Running\"")));
    QVERIFY(element.endsWith(QLatin1String(
        " selectedIndex=\"0\">Lower third<text index=\"0\" name=\"Name\">Kim</text>"
        "<image index=\"0\" name=\"Logo\">https://x.org/a.png</image>"
        "<text index=\"1\" name=\"Role\">Host &amp; anchor</text></input>")));
}

void StateXmlTest::kindAttributes()
{
    InputItem ndi;
    ndi.type = InputType::NDI;
    ndi.ndiSource = QStringLiteral("CAM (1)");
    ndi.ndiLowBandwidth = true;
    QCOMPARE(inputXmlAttributes(ndi), QStringLiteral(" ndiSource=\"CAM (1)\" ndiBandwidth=\"Lowest\" ndiAudio=\"True\""
                                                      " ndiAudioOnly=\"False\" ndiLowLatency=\"False\""));
    // The address is an optional attribute: it was absent above while it was empty, and when set
    // it comes before ndiBandwidth.
    ndi.ndiUrl = QStringLiteral("10.0.0.5:5961");
    QVERIFY(inputXmlAttributes(ndi).contains(QLatin1String(" ndiUrl=\"10.0.0.5:5961\" ndiBandwidth")));

    InputItem omt;
    omt.type = InputType::OMT;
    // With no device chosen there is nothing to write, not even empty attributes.
    QCOMPARE(inputXmlAttributes(omt), QString());
    omt.omtDevice = QStringLiteral("omt://host:6400");
    omt.omtDeviceName = QStringLiteral("Studio \"A\"");
    QCOMPARE(inputXmlAttributes(omt),
             QStringLiteral(" omtDevice=\"omt://host:6400\" omtDeviceName=\"Studio &quot;A&quot;\""));

    InputItem graphic;
    graphic.type = InputType::Graphic;
    graphic.graphic = graphics::GraphicSettings{QStringLiteral("studio.\"beams\""), QStringLiteral("warm"),
                                                QColor(255, 0, 16), QColor(0, 0, 0)};
    QCOMPARE(inputXmlAttributes(graphic),
             QStringLiteral(" graphic=\"studio.&quot;beams&quot;\" graphicPalette=\"warm\" graphicPrimary=\"#ff0010\""
                            " graphicSecondary=\"#000000\""));

    InputItem photos;
    photos.type = InputType::Photos;
    photos.listItems = {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")};
    photos.listSelected = 1;
    // Photos share the list fields with video lists but write only the position: no list element
    // follows.
    QCOMPARE(inputXmlAttributes(photos), QStringLiteral(" selectedIndex=\"2\""));
    QCOMPARE(inputXmlChildren(photos), QString());

    // Comment inputs run while their chat is connected.
    Fixture f;
    InputItem comments = makeInput(InputType::Comments, QStringLiteral("Chat"));
    f.add(comments);
    QVERIFY(f.inputElement(1).contains(QLatin1String("state=\"Paused\"")));
    // The connection status alone moves the state from Paused to Running, and it adds no
    // attributes of its own.
    f.state.inputs[0].comments.status = CommentStatus::Connected;
    QVERIFY(f.inputElement(1).contains(QLatin1String("type=\"Comments\" title=\"Chat\" shortTitle=\"Chat\" state=\"Running\"")));
    QCOMPARE(inputXmlAttributes(comments), QString());
}

void StateXmlTest::youtubeOverlays()
{
    Fixture f;
    InputItem yt = makeInput(InputType::YouTube, QStringLiteral("Clip"));
    yt.youtube.directControl = true;
    f.add(yt);
    StateDocumentValues values;
    // The attribute needs the input's key in the youtubeInputs of a status. The hidden overlays of
    // programme and preview are then merged, sorted and written once each: {2} and {3,2} give 2,3.
    values.programmeStatus.youtubeInputs = {yt.key};
    values.programmeStatus.hiddenOverlays = {2};
    values.previewStatus.youtubeInputs = {yt.key};
    values.previewStatus.hiddenOverlays = {3, 2};
    QVERIFY(f.inputElement(1, values).contains(
        QLatin1String("loop=\"False\" youtubeOverlaysHidden=\"2,3\" youtubeDirectControl=\"True\">Clip")));

    // The hidden overlay lists are still filled, but no status names this input any more, so the
    // attribute disappears. A false directControl is left out rather than written as False.
    values.programmeStatus.youtubeInputs.clear();
    values.previewStatus.youtubeInputs.clear();
    f.state.inputs[0].youtube.directControl = false;
    QVERIFY(f.inputElement(1, values).contains(QLatin1String("loop=\"False\">Clip")));
}

// Provides a main() with a QCoreApplication, so the tests run without a display. The moc file has
// to be included after the class because Q_OBJECT is used in a source file, not in a header.
QTEST_GUILESS_MAIN(StateXmlTest)
#include "tst_statexml.moc"
