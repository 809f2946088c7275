// The video section of presets: only what differs from the defaults is
// written, every field comes back, and the reader's limits and repair rules.

#include "engine/preset/presetxml.h"
#include "engine/preset/tests/presetfixture.h"
#include "video/videopreset.h"

#include <QtTest/QtTest>

using namespace tolv;
using namespace tolv::testing;

namespace {

// The video area's section, as the engine hands it to the preset file.
const video::PresetSection kSection;
// Holds the address of kSection, so both must live for the whole run, with kSection declared
// first.
const preset::Sections kSections{&kSection};

// Wraps the given elements in a single Mix input inside a preset document and reads that back, so
// a test can hand the reader text that the writer would not produce. The item is returned by value
// because the parsed data ends with this function.
InputItem readVideoInput(const QString& children)
{
    const PresetData d = readValid(presetDocument(
        QStringLiteral("<inputs><input type=\"Mix\">%1</input></inputs>").arg(children)), kSections);
    return d.inputs.first();
}

// Builds the settings for roundTrip. The values must lie inside the reader's limits, or they would
// come back changed: a zoomX of 9, for example, reads as 5.
InputVideo richVideo()
{
    InputVideo v;
    v.mixPreview = fixedKey(1);
    v.mixActive = fixedKey(2);
    v.mixEffect = QStringLiteral("Merge");
    v.mixDuration = 1200;
    v.virtualSource = fixedKey(3);
    v.adjust = ColourAdjust{-20, 30, 255, 150, 10, 240, 200, true, true};
    v.colourCorrection.enabled = false;
    // Lift, gamma and gain each change a different channel (0, 2 and 1), so a swap of channels or
    // of groups shows up in the comparison.
    ColourCorrection::setValue(v.colourCorrection.lift, 0, 0.25);
    ColourCorrection::setValue(v.colourCorrection.gamma, 2, -0.5);
    ColourCorrection::setValue(v.colourCorrection.gain, 1, 1.75);
    v.colourCorrection.hue = 0.1;
    v.colourCorrection.saturation = -0.2;
    v.key.enabled = true;
    v.key.colour = QColor(0, 200, 0);
    v.key.toleranceR = 10;
    v.key.toleranceG = 20;
    v.key.toleranceB = 30;
    v.key.chroma = 40;
    v.key.chromaFilter = true;
    v.key.chromaFilterAmount = 50;
    v.key.antiAliasing = true;
    v.key.antiAliasingLevel = 2;
    v.key.lumaKey = 60;
    v.key.keyFillInput = fixedKey(4);
    v.position.zoomX = 0.5;
    v.position.zoomY = 0.75;
    v.position.panX = -0.25;
    v.position.panY = 1.5;
    v.position.rotateZ = 45;
    // Set on this position alone, as is sourceRotation below. roundTrip counts one occurrence of
    // each attribute, so setting either on a layer here would upset those counts.
    v.position.rotateOriginX = 0.1;
    v.position.cropX1 = 0.1;
    v.position.cropY2 = 0.9;
    v.position.sourceRotation = 180;
    v.position.borderColour = QColor(1, 2, 3, 4);
    v.position.borderThickness = 3;
    v.position.borderRadius = 8;
    // The array counts from 0 and the document from 1: layers[3] is written as number 4, and
    // layers[9], the last one, as number 10.
    VideoLayer& layer = v.layers[3];
    layer.input = fixedKey(5);
    layer.visible = false;
    layer.position.zoomX = 0.3;
    layer.position.border = true;
    VideoPosition templ = video::defaultLayerPosition();
    templ.panY = -0.5;
    layer.templatePosition = templ;
    v.layers[9].templatePosition = video::defaultLayerPosition();  // a template alone
    InputEffect lut(InputEffectType::LUT);
    lut.file = QStringLiteral("/luts/warm.cube");
    lut.strength = 0.5;
    v.effects.append(lut);
    InputEffect blur(InputEffectType::GaussianBlur);
    blur.name = QStringLiteral("Soft");
    blur.enabled = false;
    blur.cropX1 = 0.5;
    v.effects.append(blur);
    return v;
}

} // namespace

// QtTest runs each private slot as a separate test. The class has no fields, so every test builds
// its own data and none depends on another having run.
class TestVideoPreset : public QObject {
    Q_OBJECT

private slots:
    void defaultsWriteNothing();
    void mixEffectCaseCounts();
    void roundTrip();
    void separateYIsFolded();
    void positionRules();
    void limits();
    void effects();
    void otherNamesAreNotTaken();
};

void TestVideoPreset::defaultsWriteNothing()
{
    PresetData d;
    d.inputs.append(makeInput(1, InputType::Mix, QStringLiteral("Mix")));
    const QByteArray bytes = preset::write(d, kSections);
    // The section's element names share this prefix, so one search rules them all out. On failure
    // the whole document is printed.
    QVERIFY2(!bytes.contains("<video"), bytes.constData());
    QCOMPARE(readValid(bytes, kSections).inputs.first().video, InputVideo{});
}

// The value differs from the default "Fade" only in case. A comparison that ignored case would
// leave the element out, and the effect would come back as "Fade".
void TestVideoPreset::mixEffectCaseCounts()
{
    PresetData d;
    InputItem mix = makeInput(1, InputType::Mix, QStringLiteral("Mix"));
    mix.video.mixEffect = QStringLiteral("fade");
    d.inputs.append(mix);
    const QByteArray bytes = preset::write(d, kSections);
    // Once one Mix field differs, the element carries all four attributes: null keys as empty text
    // and the untouched duration as 500.
    QVERIFY(bytes.contains("<videoMix preview=\"\" active=\"\" effect=\"fade\" duration=\"500\"/>"));
    QCOMPARE(readValid(bytes, kSections).inputs.first().video.mixEffect, QStringLiteral("fade"));
}

void TestVideoPreset::roundTrip()
{
    PresetData d;
    InputItem item = makeInput(1, InputType::Mix, QStringLiteral("Mix"));
    item.video = richVideo();
    d.inputs.append(item);
    const QByteArray bytes = preset::write(d, kSections);
    const InputVideo back = readValid(bytes, kSections).inputs.first().video;
    // The parts are compared one by one so that a failure points at the part that broke. The
    // comparison of the whole then covers the rest, such as the Mix fields and the virtual source.
    QCOMPARE(back.adjust, item.video.adjust);
    QCOMPARE(back.colourCorrection, item.video.colourCorrection);
    QCOMPARE(back.key, item.video.key);
    QCOMPARE(back.position, item.video.position);
    QCOMPARE(back.layers, item.video.layers);
    QCOMPARE(back.effects, item.video.effects);
    QVERIFY(back == item.video);

    // Element order, and attributes written only when they say something.
    QCOMPARE(firstOutOfOrder(bytes, {"<videoMix", "<videoVirtual", "<videoAdjust", "<videoCC", "<videoKey",
                                     "<videoPosition", "<videoLayer number=\"4\"",
                                     "<videoLayerTemplate number=\"4\"", "<videoLayer number=\"10\"",
                                     "<videoEffect type=\"LUT\"", "<videoEffect type=\"GaussianBlur\""}),
             QByteArray());
    QCOMPARE(bytes.count("rotateOriginX="), 1);
    QCOMPARE(bytes.count("sourceRotation="), 1);
    QCOMPARE(bytes.count(" file="), 1);
    // An opaque colour is written with six digits (200 is c8). One with transparency gets eight,
    // alpha first, so QColor(1, 2, 3, 4) becomes #04010203.
    QVERIFY(bytes.contains("colour=\"#00c800\""));
    QVERIFY(bytes.contains("borderColour=\"#04010203\""));
}

// A Y that does not fit its three channels is worked into them, and Y then takes the channels' new
// value. Lift goes from 0 to 0.2, gamma from 0.5 to 0.5 + 0.5 = 1, and gain from its neutral 1 to
// 2.
void TestVideoPreset::separateYIsFolded()
{
    const InputItem item = readVideoInput(QStringLiteral(
        "<videoCC liftY=\"0.2\" gammaR=\"0.5\" gammaG=\"0.5\" gammaB=\"0.5\" gammaY=\"0.5\" gainY=\"2\"/>"));
    const ColourCorrection& cc = item.video.colourCorrection;
    QVERIFY(cc.enabled);
    for (std::size_t c = 0; c < 3; ++c) {
        QCOMPARE(cc.lift[c], 0.2);
        QCOMPARE(cc.gamma[c], 1.0);  // folded too, because another Y was separate
        QCOMPARE(cc.gain[c], 2.0);
    }
    QCOMPARE(cc.lift[3], 0.2);
    QCOMPARE(cc.gamma[3], 1.0);
    QCOMPARE(cc.gain[3], 2.0);

    // Consistent Y values are kept as they are.
    const InputItem same = readVideoInput(QStringLiteral(
        "<videoCC liftR=\"0.4\" liftY=\"0.2\" gainR=\"1\" gainG=\"1\" gainB=\"1\" gainY=\"1\"/>"));
    // Here Y lies halfway between the lowest and highest channel, 0 and 0.4, so it counts as
    // consistent and nothing is folded.
    QCOMPARE(same.video.colourCorrection.lift[0], 0.4);
    QCOMPARE(same.video.colourCorrection.lift[1], 0.0);
    QCOMPARE(same.video.colourCorrection.lift[3], 0.2);
}

// The same attributes mean different things by element: sourceRotation is taken for an input's own
// position but ignored on a layer, and border the other way round. A layer without crop reads as
// uncropped, while an empty crop on the own position still reads as on.
void TestVideoPreset::positionRules()
{
    const InputItem item = readVideoInput(QStringLiteral(
        "<videoPosition sourceRotation=\"-90\" border=\"True\" crop=\"\"/>"
        "<videoLayer number=\"1\" sourceRotation=\"90\" border=\"True\"/>"
        "<videoLayer number=\"2\" crop=\"True\"/>"));
    // Negative turns wrap into the range from 0: -90 + 360 = 270.
    QCOMPARE(item.video.position.sourceRotation, 270);
    QVERIFY(!item.video.position.border);  // an input's own position never has one
    QVERIFY(item.video.position.crop);
    const VideoLayer& l1 = item.video.layers[0];
    QCOMPARE(l1.position.sourceRotation, 0);
    QVERIFY(l1.position.border);
    QVERIFY(!l1.position.crop);
    QVERIFY(l1.visible);
    QVERIFY(l1.input.isNull());
    QVERIFY(item.video.layers[1].position.crop);

    // 45 is no quarter turn and falls back to 0, while 450 is a full turn plus 90 and keeps the
    // 90.
    QCOMPARE(readVideoInput(QStringLiteral("<videoPosition sourceRotation=\"45\"/>")).video.position.sourceRotation, 0);
    QCOMPARE(readVideoInput(QStringLiteral("<videoPosition sourceRotation=\"450\"/>")).video.position.sourceRotation, 90);
}

void TestVideoPreset::limits()
{
    const InputItem item = readVideoInput(QStringLiteral(
        "<videoPosition zoomX=\"9\" panX=\"-3\" rotateZ=\"400\" cropX2=\"1.5\" borderThickness=\"-2\"/>"
        "<videoAdjust red=\"300\" saturation=\"-200\" alpha=\"x\"/>"
        "<videoKey tolerance=\"5\" chroma=\"101\" antiAliasingLevel=\"7\" colour=\"nonsense\"/>"
        "<videoMix duration=\"-5\"/>"
        "<videoLayer number=\"11\" input=\"00000000-0000-4000-8000-000000000001\"/>"
        "<videoLayerTemplate number=\"0\"/>"));
    const InputVideo& v = item.video;
    QCOMPARE(v.position.zoomX, 5.0);
    QCOMPARE(v.position.panX, -2.0);
    // Clamped, not wrapped as sourceRotation is: 400 gives 360, not 40.
    QCOMPARE(v.position.rotateZ, 360.0);
    QCOMPARE(v.position.cropX2, 1.0);
    QCOMPARE(v.position.borderThickness, 0.0);
    QCOMPARE(v.adjust.red, 255);
    QCOMPARE(v.adjust.saturation, -100);
    // Text that is no number gives the default 255 instead of the lower limit.
    QCOMPARE(v.adjust.alpha, 255);
    QCOMPARE(v.key.chroma, 100);
    QCOMPARE(v.key.antiAliasingLevel, 2);
    QCOMPARE(v.key.colour, QColor(Qt::black));
    QCOMPARE(v.mixDuration, 0);
    QCOMPARE(v.mixEffect, QStringLiteral("Fade"));
    // Layer numbers run from 1 to 10, so the elements numbered 11 and 0 are dropped without making
    // the document invalid.
    QCOMPARE(v.layers, VideoLayers{});
}

void TestVideoPreset::effects()
{
    const InputItem item = readVideoInput(QStringLiteral(
        "<videoEffect type=\"Blur\"/><videoEffect type=\"Sepia\" name=\"x\"/>"
        "<videoEffect type=\" mask \" strength=\"3\" cropY1=\"-1\" enabled=\"no\"/><videoEffect type=\"lut\"/>"));
    const QList<InputEffect>& e = item.video.effects;
    // Four elements give three effects, because the unknown type "Sepia" is skipped. The other
    // types match without regard to case or outer spaces, and "Blur" and "mask" are accepted as
    // other names for GaussianBlur and AlphaMask.
    QCOMPARE(e.size(), 3);
    QCOMPARE(e[0].type, InputEffectType::GaussianBlur);
    QCOMPARE(e[0].name, QStringLiteral("GaussianBlur"));
    // The strength used when none is given depends on the type: 0.1 for a blur, 1 for a LUT.
    QCOMPARE(e[0].strength, 0.1);
    QCOMPARE(e[1].type, InputEffectType::AlphaMask);
    QCOMPARE(e[1].strength, 1.0);
    QCOMPARE(e[1].cropY1, 0.0);
    QVERIFY(!e[1].enabled);
    QCOMPARE(e[2].type, InputEffectType::LUT);
    QCOMPARE(e[2].strength, 1.0);
}

// Calls the section's reader directly, since its result tells whether an element belongs to it.
// Names must match whole and in case: "videoMixer" is refused although it begins with "videoMix".
void TestVideoPreset::otherNamesAreNotTaken()
{
    InputItem item;
    QVERIFY(!videopreset::read(QStringLiteral("videoMixer"), {}, item));
    QVERIFY(!videopreset::read(QStringLiteral("VideoMix"), {}, item));
    QVERIFY(videopreset::read(QStringLiteral("videoLayer"), {}, item));  // taken, though it names no layer
    QCOMPARE(item.video, InputVideo{});
}

QTEST_GUILESS_MAIN(TestVideoPreset)
#include "tst_videopreset.moc"
