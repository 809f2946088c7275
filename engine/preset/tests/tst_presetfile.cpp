// The preset document: round trip of every element the frame writes, the
// older root, refusals that leave the caller's value alone, value formats and
// the reader's repair rules.

#include "engine/model/functioncall.h"
#include "engine/preset/presetvalues.h"
#include "engine/preset/presetxml.h"
#include "presetfixture.h"

#include <QtTest/QtTest>

using namespace tolv;
using namespace tolv::testing;

// The tests work from two sides: some write a preset built in code and check the bytes or read
// them back, others read hand-written documents to pin down what the reader does with odd input.
// Slots with a _data partner run once per row.
class TestPresetFile : public QObject {
    Q_OBJECT

private slots:
    // Called once before the other slots. The folder belongs to the test object and so outlives
    // them all.
    void initTestCase() { isolateUserFolders(home_); }
    void roundTripKeepsEveryStoredField();
    void documentFrame();
    void defaultValueRoundTrip();
    void legacyRootIsRead();
    void longNameLoadsCut();
    void refusalsLeaveValueUntouched_data();
    void refusalsLeaveValueUntouched();
    void realFormat_data();
    void realFormat();
    void truthReading_data();
    void truthReading();
    void integerReading_data();
    void integerReading();
    void inputTypeWords_data();
    void inputTypeWords();
    void heldMarkOfEveryKind_data();
    void heldMarkOfEveryKind();
    void inputWithoutKeyGetsFreshKey();
    void selectionIsRepaired();
    void categoryOutsideRangeReadsZero();
    void cameraWithoutAudioDeviceHasNoAudio();
    void graphicReadsBackAsColour();
    void unknownActionsFallBack();
    void overlayPartialAttributes();
    void transitionDefaults();
    void shortcutsWithoutFunctionAreDropped();
    void unknownElementsAreIgnored();
    void nestingDepth_data();
    void nestingDepth();
    void elementCount_data();
    void elementCount();

private:
    QTemporaryDir home_;
};

void TestPresetFile::roundTripKeepsEveryStoredField()
{
    const PresetData original = richPreset();
    const PresetData back = readValid(preset::write(original));

    // QCOMPARE leaves the function when it fails, so the loop below never indexes past the end of
    // back.inputs.
    QCOMPARE(back.inputs.size(), original.inputs.size());
    for (qsizetype i = 0; i < original.inputs.size(); ++i) {
        const InputItem& a = original.inputs[i];
        const InputItem& b = back.inputs[i];
        // Title, audio and colour are compared on their own first, so that a failure shows the
        // differing values. The whole-input comparison after them can report no more than the
        // input's number.
        QCOMPARE(b.title, a.title);
        QCOMPARE(b.audio, a.audio);
        QCOMPARE(b.colour, a.colour);
        QVERIFY2(b == a, qPrintable(QStringLiteral("input %1 differs").arg(i + 1)));
    }
    QCOMPARE(back.overlaySettings, original.overlaySettings);
    QCOMPARE(back.transitionButtons, original.transitionButtons);
    QCOMPARE(back.audioMix, original.audioMix);
    QCOMPARE(back.shortcuts, original.shortcuts);
    QCOMPARE(back.outputRoutes, original.outputRoutes);
    QCOMPARE(back.fullscreenRoutes, original.fullscreenRoutes);
    QVERIFY(back.outputConfig == original.outputConfig);
    // Catches a difference in a field that none of the comparisons above names.
    QVERIFY(back == original);

    // Writing what was read gives the same bytes.
    QCOMPARE(preset::write(back), preset::write(original));
}

void TestPresetFile::documentFrame()
{
    const QByteArray bytes = preset::write(richPreset());
    // The match is byte for byte, so it also fixes the line breaks, the one-space indent and
    // format as the first element under the root.
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zevoPreset version=\"1\">\n <format "));
    QVERIFY(bytes.contains("frameRate=\"29.97\""));
    QVERIFY(bytes.contains("key=\"00000000-0000-4000-8000-000000000001\""));
    QVERIFY(bytes.contains("colour=\"#80123456\""));  // alpha below 255: eight digits
    QVERIFY(bytes.contains("busses=\"M,A,C\""));
    QVERIFY(bytes.contains("size=\"1920x1080\""));

    // Sections appear in their fixed order.
    QCOMPARE(firstOutOfOrder(bytes, {"<format", "<inputs", "<selection", "<transitions", "<overlays",
                                     "<master", "<bus ", "<recording", "<outputs", "<shortcuts"}),
             QByteArray());
    // Stinger attributes only on records 9 to 16; rotation only when set.
    QCOMPARE(bytes.count("stingerInput="), 8);
    QCOMPARE(bytes.count("rotateZ="), 1);
}

void TestPresetFile::defaultValueRoundTrip()
{
    const PresetData original;
    const QByteArray bytes = preset::write(original);
    // These sections must be absent and not merely empty: a bare recording element reads back with
    // hasRecording set, as unknownElementsAreIgnored shows, so writing one here would change the
    // preset.
    QVERIFY(!bytes.contains("<recording"));
    QVERIFY(!bytes.contains("<outputs"));
    const PresetData back = readValid(bytes);
    QVERIFY(back == original);
    // An unset button stays unset, with no effect and a duration of 0. It must not pick up Fade
    // and 500, which transitionDefaults expects for a transition element that lacks those
    // attributes.
    QCOMPARE(back.transitionButtons[0].effect, QString());
    QCOMPARE(back.transitionButtons[0].durationMs, 0);
}

void TestPresetFile::legacyRootIsRead()
{
    const QByteArray bytes = "<tolvPreset version=\"1\"><format width=\"1280\" height=\"720\" frameRate=\"25\"/>"
                             "<inputs><input key=\"00000000-0000-4000-8000-000000000009\" type=\"Blank\" title=\"B\"/>"
                             "</inputs></tolvPreset>";
    const PresetData d = readValid(bytes);
    QCOMPARE(d.width, 1280);
    QCOMPARE(d.frameRate, 25.0);
    QCOMPARE(d.inputs.size(), 1);
    // The document has no selection element, so the preview falls to the first input.
    QCOMPARE(d.preview, fixedKey(9));
}

// A stored name longer than a caller may give loads cut, with the rest of
// the production.
void TestPresetFile::longNameLoadsCut()
{
    const QByteArray bytes = "<zevoPreset version=\"1\"><inputs>"
                             "<input key=\"00000000-0000-4000-8000-000000000009\" type=\"Blank\" title=\""
        + QByteArray(30000, 'n')
        + "\"/><input key=\"00000000-0000-4000-8000-000000000008\" type=\"Blank\" title=\"Short\"/>"
          "</inputs></zevoPreset>";
    const PresetData d = readValid(bytes);
    QCOMPARE(d.inputs.size(), 2);
    // The title is cut to exactly kMaxNameLength characters, so the 30000 written above must stay
    // larger than that limit for the test to mean anything. The second input shows that reading
    // goes on after the cut.
    QCOMPARE(d.inputs[0].title, QString(tolv::kMaxNameLength, u'n'));
    QCOMPARE(d.inputs[1].title, QStringLiteral("Short"));
}

void TestPresetFile::refusalsLeaveValueUntouched_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Holds the full error text, except for damaged files. There it is just the start, since the
    // rest depends on the parser and ends in a line number.
    QTest::addColumn<QString>("message");

    QTest::newRow("empty") << QByteArray() << QStringLiteral("Not an ZEVO preset file.");
    // A well-formed document with a foreign root gets the same answer as empty bytes or plain
    // text.
    QTest::newRow("foreign root") << QByteArray("<vmixPreset version=\"1\"/>")
                                  << QStringLiteral("Not an ZEVO preset file.");
    QTest::newRow("not xml") << QByteArray("hello") << QStringLiteral("Not an ZEVO preset file.");
    QTest::newRow("newer version") << QByteArray("<zevoPreset version=\"2\"/>")
                                   << QStringLiteral("Unsupported preset version 2.");
    // A missing version and one that is no number both read as 0 and are refused as version 0, not
    // taken as version 1.
    QTest::newRow("no version") << QByteArray("<zevoPreset/>") << QStringLiteral("Unsupported preset version 0.");
    QTest::newRow("version text") << QByteArray("<zevoPreset version=\"one\"/>")
                                  << QStringLiteral("Unsupported preset version 0.");
    // The first input is valid, yet one unknown type refuses the whole document; the reader does
    // not drop the input and carry on.
    QTest::newRow("unknown type")
        << presetDocument(QStringLiteral("<inputs><input type=\"Blank\"/><input type=\"Hologram\"/></inputs>"))
        << QStringLiteral("Unknown input type: Hologram");
    QTest::newRow("type word case")
        << presetDocument(QStringLiteral("<inputs><input type=\"video\"/></inputs>"))
        << QStringLiteral("Unknown input type: video");
    // With no type attribute the word is empty, so the expected message ends in the space after
    // the colon.
    QTest::newRow("missing type") << presetDocument(QStringLiteral("<inputs><input/></inputs>"))
                                  << QStringLiteral("Unknown input type: ");
    QTest::newRow("mismatched tag")
        << QByteArray("<zevoPreset version=\"1\">\n<inputs>\n<input type=\"Blank\"></inputs>\n</zevoPreset>")
        << QStringLiteral("Preset file is damaged: ");

    // A good file cut short.
    QByteArray cut = preset::write(richPreset());
    // Half the bytes end long before the root's closing tag, so the parser meets the end of the
    // data with elements still open.
    cut.truncate(cut.size() / 2);
    QTest::newRow("truncated") << cut << QStringLiteral("Preset file is damaged: ");
}

void TestPresetFile::refusalsLeaveValueUntouched()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    // The target starts as a full preset and not an empty one, so a reader that filled in or
    // cleared part of it before refusing would be caught by the comparison below.
    const PresetData before = richPreset();
    PresetData data = before;
    QString error;
    QVERIFY(!preset::read(bytes, &data, &error));
    QVERIFY2(error.startsWith(message), qPrintable(error));
    // A damaged file must end its message with "(line N)", N being 1 or more with no leading zero.
    // The other messages have no variable tail and are compared whole.
    if (message.startsWith(QLatin1String("Preset file is damaged")))
        QVERIFY2(QRegularExpression(QStringLiteral("\\(line [1-9][0-9]*\\)$")).match(error).hasMatch(),
                 qPrintable(error));
    else
        QCOMPARE(error, message);
    QVERIFY(data == before);

    // A null error pointer is allowed.
    QVERIFY(!preset::read(bytes, &data, nullptr));
}

void TestPresetFile::realFormat_data()
{
    // Numbers are written with up to twelve significant digits, without trailing zeros, and with
    // an exponent when very small or very large. One third becomes 0. followed by twelve threes,
    // and 100.0 is written without a decimal point.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("frame rate") << 59.94 << QStringLiteral("59.94");
    QTest::newRow("half") << 0.5 << QStringLiteral("0.5");
    QTest::newRow("whole") << 100.0 << QStringLiteral("100");
    QTest::newRow("negative") << -18.0 << QStringLiteral("-18");
    QTest::newRow("small") << 1e-05 << QStringLiteral("1e-05");
    QTest::newRow("twelve digits") << 1.0 / 3.0 << QStringLiteral("0.333333333333");
    QTest::newRow("large") << 1.5e20 << QStringLiteral("1.5e+20");
}

void TestPresetFile::realFormat()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(preset::realText(value), text);

    PresetData d;
    d.frameRate = value;
    // Sends the same number through a whole document, to show that the frame rate uses this
    // format. The writer does no range check, so even -18 is written as it stands.
    QVERIFY(preset::write(d).contains(QStringLiteral("frameRate=\"%1\"").arg(text).toUtf8()));
}

void TestPresetFile::truthReading_data()
{
    QTest::addColumn<QString>("attribute");  // the attribute text, or a null string for none
    QTest::addColumn<bool>("expected");
    QTest::newRow("True") << QStringLiteral("mirror=\"True\"") << true;
    QTest::newRow("true") << QStringLiteral("mirror=\"true\"") << true;
    QTest::newRow("TRUE") << QStringLiteral("mirror=\"TRUE\"") << true;
    // Only the word true, in either case, switches a flag on; a 1, which other formats accept,
    // reads as false.
    QTest::newRow("1") << QStringLiteral("mirror=\"1\"") << false;
    QTest::newRow("yes") << QStringLiteral("mirror=\"yes\"") << false;
    QTest::newRow("False") << QStringLiteral("mirror=\"False\"") << false;
    // Missing or empty: the default. autoPlay defaults to true, so read it.
    QTest::newRow("missing") << QStringLiteral("autoPlay") << true;
    QTest::newRow("empty") << QStringLiteral("autoPlay=\"\"") << true;
    // Non-empty text that is not true gives false even where the default is true, so the default
    // covers just missing and empty attributes.
    QTest::newRow("autoPlay no") << QStringLiteral("autoPlay=\"no\"") << false;
}

void TestPresetFile::truthReading()
{
    QFETCH(QString, attribute);
    QFETCH(bool, expected);
    const bool mirror = attribute.startsWith(QLatin1String("mirror"));
    // A row without an equals sign only names the field to check. It must not reach the document,
    // where an attribute without a value would make the XML ill-formed.
    const QString attrs = attribute.contains(QLatin1Char('=')) ? attribute : QString();
    const PresetData d = readValid(
        presetDocument(QStringLiteral("<inputs><input type=\"Blank\" %1/></inputs>").arg(attrs)));
    // The start of the row's text picks the field: mirror rows check a flag that must be switched
    // on, the others one that is on by default.
    QCOMPARE(mirror ? d.inputs[0].mirror : d.inputs[0].autoPlay, expected);
}

void TestPresetFile::integerReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");  // width read, default 1920
    QTest::newRow("plain") << QStringLiteral("1280") << 1280;
    // The reader checks that the text is a whole number, not that it makes sense as a width, so -5
    // is kept.
    QTest::newRow("negative") << QStringLiteral("-5") << -5;
    QTest::newRow("largest") << QStringLiteral("2147483647") << 2147483647;
    // One above the largest 32-bit value. It gives the default of 1920 and is neither wrapped
    // round to a negative number nor held at the limit.
    QTest::newRow("above 32 bits") << QStringLiteral("2147483648") << 1920;
    QTest::newRow("below 32 bits") << QStringLiteral("-2147483649") << 1920;
    // A fraction makes the text unreadable as an integer, so the default is used and not 12.
    QTest::newRow("fraction") << QStringLiteral("12.5") << 1920;
    QTest::newRow("text") << QStringLiteral("wide") << 1920;
    QTest::newRow("empty") << QString() << 1920;
}

void TestPresetFile::integerReading()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    // The frame rate is unreadable in each row, so every run also checks that one bad attribute
    // does not disturb the other.
    const PresetData d = readValid(presetDocument(QStringLiteral("<format width=\"%1\" frameRate=\"x\"/>").arg(text)));
    QCOMPARE(d.width, expected);
    QCOMPARE(d.frameRate, 59.94);  // unreadable real: the default
}

void TestPresetFile::inputTypeWords_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("word");
    // Graphic and Layout are left out because they do not come back as themselves;
    // graphicReadsBackAsColour covers them. A new type that keeps its own word needs a line here.
    const QList<QPair<InputType, const char*>> words = {
        {InputType::Blank, "Blank"},           {InputType::Colour, "Colour"},
        {InputType::Image, "Image"},           {InputType::Video, "Video"},
        {InputType::Camera, "Camera"},         {InputType::AudioInput, "AudioInput"},
        {InputType::Title, "Title"},           {InputType::ColourBars, "ColourBars"},
        {InputType::VideoList, "VideoList"},   {InputType::Photos, "Photos"},
        {InputType::ImageSequence, "ImageSequence"}, {InputType::DesktopCapture, "DesktopCapture"},
        {InputType::Stream, "Stream"},         {InputType::VideoDelay, "VideoDelay"},
        {InputType::PowerPoint, "PowerPoint"}, {InputType::Browser, "Browser"},
        {InputType::Virtual, "Virtual"},       {InputType::Mix, "Mix"},
        {InputType::Replay, "Replay"},         {InputType::ReplayPreview, "ReplayPreview"},
        {InputType::VideoCall, "VideoCall"},   {InputType::VirtualSet, "VirtualSet"},
        {InputType::Comments, "Comments"},     {InputType::LivePen, "LivePen"},
        {InputType::OMT, "OMT"},               {InputType::YouTube, "YouTube"},
        {InputType::Quote, "Quote"},           {InputType::NewsBar, "NewsBar"},
        {InputType::NDI, "NDI"},
    };
    // The type travels as an int, which a test column can hold without registering the enum with
    // Qt's type system.
    for (const auto& [type, word] : words)
        QTest::newRow(word) << int(type) << QString::fromLatin1(word);
}

void TestPresetFile::inputTypeWords()
{
    QFETCH(int, type);
    QFETCH(QString, word);
    PresetData d;
    d.inputs.append(makeInput(1, InputType(type), QStringLiteral("x")));
    const QByteArray bytes = preset::write(d);
    QVERIFY(bytes.contains(QStringLiteral("type=\"%1\"").arg(word).toUtf8()));
    const PresetData back = readValid(bytes);
    QCOMPARE(int(back.inputs[0].type), type);

    // Sound comes from the kind, never from the file; the extra kinds with
    // sound get it from their area's section.
    const QList<InputType> withSound = {InputType::Video, InputType::AudioInput, InputType::Replay,
                                        InputType::ReplayPreview};
    // Camera is not on the list because its sound depends on an audio device id, which
    // cameraWithoutAudioDeviceHasNoAudio checks.
    QCOMPARE(back.inputs[0].hasAudio, withSound.contains(InputType(type)));
}

void TestPresetFile::heldMarkOfEveryKind_data()
{
    // Shares the rows, so a type added to that table is tested here too. The word column goes
    // unused.
    inputTypeWords_data();
}

// The held mark of every input kind is stored with the input, and only
// when set: a file of unheld inputs says nothing of it.
void TestPresetFile::heldMarkOfEveryKind()
{
    QFETCH(int, type);
    for (const bool held : {true, false}) {
        PresetData d;
        d.inputs.append(makeInput(1, InputType(type), QStringLiteral("x")));
        d.inputs[0].elsewhereOnly = held;
        const QByteArray bytes = preset::write(d);
        // The two searches differ when the mark is off: elsewhereOnly="False" would satisfy the
        // first but fail the second, which wants the name gone altogether.
        QCOMPARE(bytes.contains("elsewhereOnly=\"True\""), held);
        QCOMPARE(bytes.contains("elsewhereOnly"), held);
        const PresetData back = readValid(bytes);
        // With the mark off, the file held no such attribute, so this also shows that a missing
        // one reads as false.
        QCOMPARE(back.inputs[0].elsewhereOnly, held);
    }
}

void TestPresetFile::inputWithoutKeyGetsFreshKey()
{
    const QByteArray bytes = presetDocument(
        QStringLiteral("<inputs><input type=\"Blank\"/><input key=\"{00000000-0000-4000-8000-000000000002}\" "
                       "type=\"Blank\"/><input key=\"nonsense\" type=\"Blank\"/></inputs>"));
    const PresetData first = readValid(bytes);
    const PresetData second = readValid(bytes);
    QVERIFY(!first.inputs[0].key.isNull());
    // The same bytes were read twice, so differing keys show that a missing key is made anew on
    // each read and not worked out from the content or position.
    QVERIFY(first.inputs[0].key != second.inputs[0].key);
    QCOMPARE(first.inputs[1].key, fixedKey(2));  // braces accepted
    // An unreadable key is treated like a missing one: the input stays and gets a new key.
    QVERIFY(!first.inputs[2].key.isNull());
}

void TestPresetFile::selectionIsRepaired()
{
    const PresetData stray = readValid(presetDocument(QStringLiteral(
        "<inputs><input key=\"00000000-0000-4000-8000-000000000001\" type=\"Blank\"/>"
        "<input key=\"00000000-0000-4000-8000-000000000002\" type=\"Blank\"/></inputs>"
        "<selection preview=\"00000000-0000-4000-8000-000000000099\" active=\"\"/>")));
    // Key 99 belongs to no input and the active key is empty. Both fall back to the first input,
    // so the selection never points at something absent.
    QCOMPARE(stray.preview, fixedKey(1));
    QCOMPARE(stray.active, fixedKey(1));

    const PresetData kept = readValid(presetDocument(QStringLiteral(
        "<inputs><input key=\"00000000-0000-4000-8000-000000000001\" type=\"Blank\"/>"
        "<input key=\"00000000-0000-4000-8000-000000000002\" type=\"Blank\"/></inputs>"
        "<selection preview=\"00000000-0000-4000-8000-000000000002\" active=\"00000000-0000-4000-8000-000000000001\"/>")));
    // The preview here is the second input, so this shows that a valid key is kept and not simply
    // reset to the first.
    QCOMPARE(kept.preview, fixedKey(2));
    QCOMPARE(kept.active, fixedKey(1));

    const PresetData empty = readValid(presetDocument(
        QStringLiteral("<selection preview=\"00000000-0000-4000-8000-000000000002\"/>")));
    // Without inputs there is nothing to fall back to, so even a well-formed key is cleared.
    QVERIFY(empty.preview.isNull());
    QVERIFY(empty.active.isNull());
}

void TestPresetFile::categoryOutsideRangeReadsZero()
{
    const PresetData d = readValid(presetDocument(QStringLiteral(
        "<inputs><input type=\"Blank\" category=\"9\"/><input type=\"Blank\" category=\"-1\"/>"
        "<input type=\"Blank\" category=\"7\"/></inputs>")));
    // Out-of-range categories are not moved to the nearest limit: 9 becomes 0, not 7. The third
    // input shows that 7 itself is still accepted.
    QCOMPARE(d.inputs[0].category, 0);
    QCOMPARE(d.inputs[1].category, 0);
    QCOMPARE(d.inputs[2].category, 7);

    PresetData none;
    none.inputs.append(makeInput(1, InputType::Blank, QStringLiteral("B")));
    // The writer leaves the attribute out for an input that has no category set.
    QVERIFY(!preset::write(none).contains("category="));
}

void TestPresetFile::cameraWithoutAudioDeviceHasNoAudio()
{
    const PresetData d = readValid(presetDocument(QStringLiteral(
        "<inputs><input type=\"Camera\" deviceId=\"cam\"><audio volume=\"40\" muted=\"True\"/></input>"
        "<input type=\"Camera\" audioDeviceId=\"hw:1\"/></inputs>")));
    QVERIFY(!d.inputs[0].hasAudio);
    QCOMPARE(d.inputs[0].volume, 40.0);  // still stored
    QVERIFY(d.inputs[0].muted);
    // The audio device id alone gives a camera sound; this input has no audio element at all.
    QVERIFY(d.inputs[1].hasAudio);

    // A camera without an audio device writes no audio element.
    PresetData cam;
    cam.inputs.append(makeInput(1, InputType::Camera, QStringLiteral("C")));
    QVERIFY(!preset::write(cam).contains("<audio"));
}

void TestPresetFile::graphicReadsBackAsColour()
{
    PresetData d;
    InputItem graphic = makeInput(1, InputType::Graphic, QStringLiteral("Backdrop"));
    graphic.graphic.primary = QColor(0x11, 0x22, 0x33);
    d.inputs.append(graphic);
    const QByteArray bytes = preset::write(d);
    // A graphic is stored under the word Colour, with its primary colour as the colour. The search
    // also fixes the order of the three attributes, and the colour has six digits because it is
    // fully opaque.
    QVERIFY(bytes.contains("type=\"Colour\" title=\"Backdrop\" colour=\"#112233\""));
    const PresetData back = readValid(bytes);
    QCOMPARE(back.inputs[0].type, InputType::Colour);
    QCOMPARE(back.inputs[0].colour, QColor(0x11, 0x22, 0x33));

    const PresetData layout = readValid(presetDocument(QStringLiteral("<inputs><input type=\"Layout\"/></inputs>")));
    // Layout is a word the reader knows, so the document is accepted and the input becomes Blank.
    // An unknown word such as Hologram would refuse the whole document.
    QCOMPARE(layout.inputs[0].type, InputType::Blank);
}

void TestPresetFile::unknownActionsFallBack()
{
    const PresetData d = readValid(presetDocument(QStringLiteral(
        "<inputs><input type=\"Blank\" clickAction=\"Explode\" goAction=\"Overlay1\" aspectRatio=\"4:3\"/>"
        "<input type=\"Blank\" clickAction=\"Overlay8\" goAction=\"Shortcut\"/></inputs>")));
    // An unknown action falls back to its default and leaves the document readable, unlike an
    // unknown input type.
    QCOMPARE(d.inputs[0].clickAction, QStringLiteral("Preview"));
    QCOMPARE(d.inputs[0].goAction, QStringLiteral("RovodAvur"));  // Overlay1 is no go action
    QCOMPARE(d.inputs[0].aspectRatio, QStringLiteral("4:3"));
    // Each attribute has its own list of words: an overlay is valid as a click action here, though
    // the same kind of word was turned down as a go action above.
    QCOMPARE(d.inputs[1].clickAction, QStringLiteral("Overlay8"));
    QCOMPARE(d.inputs[1].goAction, QStringLiteral("Shortcut"));
    QCOMPARE(d.inputs[1].aspectRatio, QStringLiteral("Source"));
}

void TestPresetFile::overlayPartialAttributes()
{
    const PresetData d = readValid(presetDocument(QStringLiteral(
        "<overlays><overlay number=\"2\" zoom=\"0.8\"/><overlay number=\"17\" zoom=\"0.1\"/>"
        "<overlay number=\"3\" type=\"pictureinpicture\" stingerCutPoint=\"300\" borderColour=\"red\"/></overlays>")));
    // Records are numbered from 1 in the file and indexed from 0 here, so number 2 is at index 1.
    const OverlaySettings& o = d.overlaySettings[1];
    QCOMPARE(o.zoom, 0.8);
    // Only zoom was given, and zoomX and zoomY take its value. Both pans come out at 0.4 for this
    // zoom of 0.8.
    QCOMPARE(o.zoomX, 0.8);
    QCOMPARE(o.zoomY, 0.8);
    QCOMPARE(o.panX, 0.4);
    QCOMPARE(o.panY, 0.4);
    QCOMPARE(o.effect, QStringLiteral("Fade"));
    QCOMPARE(o.effectDuration, 500);
    QCOMPARE(o.borderColour, QColor(Qt::white));
    QCOMPARE(o.type, 0);
    // Type words are exact; stinger attributes are read on every record.
    QCOMPARE(d.overlaySettings[2].type, 0);
    QCOMPARE(d.overlaySettings[2].stingerCutPoint, 300);
    QCOMPARE(d.overlaySettings[2].borderColour, QColor(Qt::red));
    QCOMPARE(d.overlaySettings.size(), std::size_t(16));
    // Index 2 is record 3, so the check starts after it. Number 17 lies beyond the sixteen
    // records, and its zoom of 0.1 must not show up in one of them.
    for (std::size_t i = 3; i < 16; ++i)
        QCOMPARE(d.overlaySettings[i], OverlaySettings{});
}

void TestPresetFile::transitionDefaults()
{
    const PresetData d = readValid(presetDocument(QStringLiteral(
        "<transitions><transition number=\"2\"/><transition number=\"5\" effect=\"Wipe\"/>"
        "<transition number=\"0\" effect=\"Wipe\"/></transitions>")));
    // An element that is present but lacks its attributes gives Fade and 500.
    QCOMPARE(d.transitionButtons[1].effect, QStringLiteral("Fade"));
    QCOMPARE(d.transitionButtons[1].durationMs, 500);
    // Numbers 0 and 5 fall outside the four buttons, so their Wipe is dropped. The three buttons
    // without a usable element stay unset and do not get the Fade and 500 above.
    for (int i : {0, 2, 3}) {
        QCOMPARE(d.transitionButtons[std::size_t(i)].effect, QString());
        QCOMPARE(d.transitionButtons[std::size_t(i)].durationMs, 0);
    }
}

void TestPresetFile::shortcutsWithoutFunctionAreDropped()
{
    const PresetData d = readValid(presetDocument(QStringLiteral(
        "<shortcuts><shortcut key=\"F1\" function=\"Cut\"/><shortcut key=\"F2\"/>"
        "<shortcut function=\"Fade\"/><shortcut key=\"F3\" function=\"Fade\" duration=\"abc\" "
        "inputByNumber=\"true\"/></shortcuts>")));
    // A shortcut needs both a key and a function: F2 lacks the function and the third element
    // lacks the key, which leaves F1 and F3.
    QCOMPARE(d.shortcuts.size(), 2);
    QCOMPARE(d.shortcuts[0].key, QStringLiteral("F1"));
    // This is F3, whose duration "abc" is unreadable and gives the default of 1000.
    QCOMPARE(d.shortcuts[1].duration, 1000);
    QVERIFY(d.shortcuts[1].inputByNumber);
    // Neither element carries this attribute, so a shortcut from a preset counts as presetOnly by
    // default.
    QVERIFY(d.shortcuts[0].presetOnly && d.shortcuts[1].presetOnly);
}

void TestPresetFile::unknownElementsAreIgnored()
{
    // Elements nobody knows, inside and outside inputs, are skipped; the flat
    // reader needs no container elements.
    const PresetData d = readValid(presetDocument(QStringLiteral(
        "<future a=\"1\"><input key=\"00000000-0000-4000-8000-000000000001\" type=\"Blank\">"
        "<gadget/></input></future><format width=\"800\"/><recording/>")));
    // The input is found although it stands inside an unknown element and has an unknown child of
    // its own.
    QCOMPARE(d.inputs.size(), 1);
    QCOMPARE(d.width, 800);
    // The mere presence of a recording element sets hasRecording; its missing attributes then take
    // their defaults.
    QVERIFY(d.hasRecording);
    QCOMPARE(d.recordingStem, QStringLiteral("capture"));
    QVERIFY(d.recordingHardwareEncoder);
}

// Elements nested deeper than kMaxDepth (the root counting as one) are
// refused before the document is parsed; markup that only looks deep
// (comments, CDATA, empty elements) is read.
void TestPresetFile::nestingDepth_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    const QByteArray input = "<input key=\"00000000-0000-4000-8000-000000000001\" type=\"Blank\"/>";
    // Puts the inner bytes inside the given number of nested elements. The tags are passed in
    // whole, so a row can add attributes to them.
    const auto nest = [](const QByteArray& open, const QByteArray& close, int levels, const QByteArray& inner) {
        return open.repeated(levels) + inner + close.repeated(levels);
    };
    const auto document = [](const QByteArray& body) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zevoPreset version=\"1\">" + body + "</zevoPreset>";
    };
    // The root is one level itself, so kMaxDepth - 1 nested elements reach the limit exactly: 1 +
    // 255 = 256. The input at the centre closes itself and does not count as a further level.
    const int below = preset::kMaxDepth - 1;
    QTest::newRow("to the limit") << document(nest("<a>", "</a>", below, input)) << true;
    QTest::newRow("one past the limit") << document(nest("<a>", "</a>", below + 1, input)) << false;
    QTest::newRow("a million deep") << document(nest("<a>", "</a>", 1000000, input)) << false;
    // The open tags alone must trigger the refusal. The expected message is the one about depth,
    // not one about tags left unclosed.
    QTest::newRow("a million deep, never closed") << document(QByteArray("<a>").repeated(1000000)) << false;
    QTest::newRow("deep inside outputs") << document("<outputs>" + nest("<a>", "</a>", 300, {}) + "</outputs>")
                                         << false;
    // The quoted values contain "/>" and ">". If the depth count took them for the end of a tag,
    // these elements would look empty and the nesting would go unnoticed.
    QTest::newRow("quoted markers in attributes")
        << document(nest("<a v=\"/>\" w='>'>", "</a>", below + 1, input)) << false;
    QTest::newRow("tags in a comment") << document("<!--" + QByteArray("<a>").repeated(1000) + "-->" + input) << true;
    QTest::newRow("tags in CDATA") << document("<note><![CDATA[" + QByteArray("<a>").repeated(1000) + "]]></note>"
                                               + input)
                                   << true;
    // Two thousand siblings, but none inside another, so the depth never grows.
    QTest::newRow("many empty elements") << document(QByteArray("<a/><b x=\"1\" />").repeated(1000) + input) << true;
}

namespace {

// Reads a document of one input, or refuses it with `refusal`.
void verifyRead(const QByteArray& bytes, bool ok, const QString& refusal)
{
    PresetData data;
    QString error;
    // A failed check here returns from this helper alone, but Qt Test still records it against the
    // running test.
    QCOMPARE(preset::read(bytes, &data, &error), ok);
    if (ok) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // An accepted document must also yield its one input, which shows that the markup around
        // or before it did not end the reading early.
        QCOMPARE(data.inputs.size(), 1);
    } else {
        QCOMPARE(error, refusal);
        QVERIFY(data.inputs.isEmpty());
    }
}

} // namespace

void TestPresetFile::nestingDepth()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    // The 256 is written out here while the rows work from kMaxDepth, so a change of that constant
    // needs a change to this text too.
    verifyRead(bytes, ok, QStringLiteral("Preset file is damaged: elements nested deeper than 256 levels (line 2)"));
}

// A document of more than kMaxElements elements (the root counting as one)
// is refused before it is parsed, wherever they stand; tags that only look
// like elements (in comments and CDATA) and end tags do not count.
void TestPresetFile::elementCount_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    // The line named in the refusal. Accepted rows pass 0, which is not looked at.
    QTest::addColumn<int>("line");
    const QByteArray input = "<input key=\"00000000-0000-4000-8000-000000000001\" type=\"Blank\"/>";
    const auto document = [](const QByteArray& body) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zevoPreset version=\"1\">" + body + "</zevoPreset>";
    };
    // With the root and the input added, this many fillers make exactly kMaxElements, the largest
    // count that is still read.
    const qsizetype others = preset::kMaxElements - 2; // besides the root and the input
    QTest::newRow("to the limit") << document(QByteArray("<a/>").repeated(others) + input) << true << 0;
    QTest::newRow("one past the limit") << document(QByteArray("<a/>").repeated(others + 1) + input) << false << 2;
    QTest::newRow("past the limit, one a line")
        << document("\n" + QByteArray("<a b=\"\"/>\n").repeated(others + 1) + input) << false << int(others) + 4;
    // Has as many elements as the row "one past the limit", each with an end tag of its own.
    // Counting end tags would refuse a document far earlier than the limit says.
    QTest::newRow("opened and closed") << document(QByteArray("<a></a>").repeated(others + 1) + input) << false << 2;
    QTest::newRow("one and a half million") << document(QByteArray("<a b=\"\"/>").repeated(1500000) + input)
                                            << false << 2;
    QTest::newRow("inside an input")
        << document("<input key=\"00000000-0000-4000-8000-000000000001\" type=\"Blank\">"
                    + QByteArray("<gadget/>").repeated(others + 1) + "</input>")
        << false << 2;
    // Nearly twice the limit in look-alike tags, yet just three real elements: the root, the note
    // and the input.
    QTest::newRow("tags in comments and CDATA")
        << document("<!--" + QByteArray("<a/>").repeated(others) + "--><note><![CDATA["
                    + QByteArray("<a/>").repeated(others) + "]]></note>" + input)
        << true << 0;
}

void TestPresetFile::elementCount()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(int, line);
    // The limit comes from the constant, so this text follows a change to it. For accepted rows
    // the message is built but not compared.
    verifyRead(bytes, ok,
               QStringLiteral("Preset file is damaged: more than %1 elements (line %2)").arg(preset::kMaxElements).arg(line));
}

// Defines main(), as the audio tests do for themselves, so the two sources must be built as
// separate programs.
QTEST_GUILESS_MAIN(TestPresetFile)
#include "tst_presetfile.moc"
