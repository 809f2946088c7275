/*
 * Checks the value records behind an input's picture settings: their defaults, their equality and
 * the small calculations they offer. Most tests are pairs in which a _data slot fills a table and
 * the slot of the same name runs once per row. Many rows carry a function instead of a value; the
 * test applies it to a fresh record and then compares or queries the result. InputLook is built
 * from InputVideo in several tests, so a field lost on the way from one to the other shows up as
 * two equal looks. No state passes from one test to the next, and the shared kOther id is
 * constant.
 */
#include "engine/model/inputvideo.h"

#include <QTest>

#include <functional>

using tolv::AspectMode;
using tolv::ColourCorrection;
using tolv::InputEffect;
using tolv::InputEffectType;
using tolv::InputLook;
using tolv::InputVideo;
using tolv::LookMask;
using tolv::VideoPosition;

using VideoChange = std::function<void(InputVideo&)>;
using LookChange = std::function<void(InputLook&)>;
using PositionChange = std::function<void(VideoPosition&)>;
using Channels = ColourCorrection::Channels;
// QtTest stores table cells as meta types, so a type used in addColumn and QFETCH has to be
// declared here. PositionChange is missing from the list because it is called inside a VideoChange
// and is not a column itself.
Q_DECLARE_METATYPE(VideoChange)
Q_DECLARE_METATYPE(LookChange)
Q_DECLARE_METATYPE(Channels)
Q_DECLARE_METATYPE(tolv::InputEffectType)
Q_DECLARE_METATYPE(tolv::AspectMode)

namespace {

// A random id differs from the null id of an unset field, which is all the rows need; its value
// changes with each run, so no expectation may spell it out. Lambdas can use it without a capture
// because it has static storage.
const QUuid kOther = QUuid::createUuid();

// One change per field of a position; used for the input's own position, a
// layer position and a layer's template position.
QList<std::pair<const char*, PositionChange>> positionChanges()
{
    // Each value has to differ from the default of the position it is applied to, or the row
    // proves nothing. That is why crop is toggled rather than set: it starts true on the input's
    // own position and false on a layer position.
    return {
        {"zoomX", [](VideoPosition& p) { p.zoomX = 0.5; }},
        {"zoomY", [](VideoPosition& p) { p.zoomY = 0.5; }},
        {"panX", [](VideoPosition& p) { p.panX = 0.1; }},
        {"panY", [](VideoPosition& p) { p.panY = -0.1; }},
        {"rotateX", [](VideoPosition& p) { p.rotateX = 10; }},
        {"rotateY", [](VideoPosition& p) { p.rotateY = 10; }},
        {"rotateZ", [](VideoPosition& p) { p.rotateZ = 10; }},
        {"rotateOriginX", [](VideoPosition& p) { p.rotateOriginX = 1; }},
        {"rotateOriginY", [](VideoPosition& p) { p.rotateOriginY = 1; }},
        {"cropX1", [](VideoPosition& p) { p.cropX1 = 0.1; }},
        {"cropY1", [](VideoPosition& p) { p.cropY1 = 0.1; }},
        {"cropX2", [](VideoPosition& p) { p.cropX2 = 0.9; }},
        {"cropY2", [](VideoPosition& p) { p.cropY2 = 0.9; }},
        {"crop", [](VideoPosition& p) { p.crop = !p.crop; }},
        {"sourceRotation", [](VideoPosition& p) { p.sourceRotation = 90; }},
        {"border", [](VideoPosition& p) { p.border = true; }},
        {"borderColour alpha", [](VideoPosition& p) { p.borderColour.setAlpha(128); }},
        {"borderThickness", [](VideoPosition& p) { p.borderThickness = 2; }},
        {"borderRadius", [](VideoPosition& p) { p.borderRadius = 2; }},
    };
}

} // namespace

// QtTest finds the tests through the private slots, so a new test has to be declared in that
// section, and its table slot has to carry the same name plus _data.
class TestLook : public QObject {
    Q_OBJECT

private slots:
    void defaults_data();
    void defaults();
    void videoEqualitySeesEveryField_data();
    void videoEqualitySeesEveryField();
    void lookEqualitySeesEveryField_data();
    void lookEqualitySeesEveryField();
    void correctionSetValue_data();
    void correctionSetValue();
    void identityAndNeutral_data();
    void identityAndNeutral();
    void pixelOps_data();
    void pixelOps();
    // Has no _data partner, so it runs once and goes through its steps in order.
    void hasLayers();
    void positionBoxAndCrop_data();
    void positionBoxAndCrop();
    void effectTypes_data();
    void effectTypes();
    void parseType_data();
    void parseType();
    void aspectMode_data();
    void aspectMode();
};

// What new records hold; every row compares one value with its default.
void TestLook::defaults_data()
{
    // QVariant columns let one table mix bools, numbers, strings, colours and points.
    QTest::addColumn<QVariant>("actual");
    QTest::addColumn<QVariant>("expected");
    const InputVideo v;
    const InputLook look;
    const auto row = [](const char* name, const QVariant& a, const QVariant& e) {
        QTest::newRow(name) << a << e;
    };
    row("adjust whiteStretch", v.adjust.whiteStretch, 255);
    row("adjust alpha", v.adjust.alpha, 255);
    row("correction enabled", v.colourCorrection.enabled, true);
    // Index 3 of a channel array is the master bar Y, after red, green and blue at 0 to 2.
    row("correction gain Y", v.colourCorrection.gain[3], 1.0);
    row("key enabled", v.key.enabled, false);
    row("key colour", v.key.colour, QColor(0, 0, 0, 255));
    row("position crop", v.position.crop, true);
    row("position cropX2", v.position.cropX2, 1.0);
    row("position border colour", v.position.borderColour, QColor(255, 255, 255, 255));
    row("position is identity", v.position.isIdentity(), true);
    row("layer count", int(v.layers.size()), 10);
    row("layer visible", v.layers[4].visible, true);
    // Layers start with cropping off, unlike the input's own position a few rows up, so the two
    // defaults must not be merged.
    row("layer crop off", v.layers[9].position.crop, false);
    // Whole records are compared with == first and the bool goes into the row, as the row helper
    // takes variants.
    row("layer equals default layer position",
        v.layers[0].position == tolv::video::defaultLayerPosition(), true);
    row("layer template absent", v.layers[0].templatePosition.has_value(), false);
    row("effects empty", v.effects.isEmpty(), true);
    row("mixEffect", v.mixEffect, QStringLiteral("Fade"));
    row("mixDuration", v.mixDuration, 500);
    row("video has no layers", v.hasLayers(), false);
    row("look has no pixel ops", look.hasPixelOps(), false);
    row("look has no layers", look.hasLayers(), false);
    row("look aspect", int(look.aspectMode), 0);
    row("look from default video is the default look", InputLook(v) == look, true);
    // The constructor picks strength and name from the type: no argument means a blur at 0.1,
    // while LUT and AlphaMask start at 1.0.
    row("blur effect strength", InputEffect().strength, 0.1);
    row("blur effect name", InputEffect().name, QStringLiteral("GaussianBlur"));
    row("LUT effect strength", InputEffect(InputEffectType::LUT).strength, 1.0);
    row("LUT effect name", InputEffect(InputEffectType::LUT).name, QStringLiteral("LUT"));
    row("mask effect strength", InputEffect(InputEffectType::AlphaMask).strength, 1.0);
    row("effect crop", InputEffect().cropY2, 1.0);
    row("animation morph point", tolv::LayerAnimation().morphPoint, QPointF(-1, -1));
    row("animation fromOpacity", tolv::LayerAnimation().fromOpacity, 1.0);
}

void TestLook::defaults()
{
    QFETCH(QVariant, actual);
    QFETCH(QVariant, expected);
    QCOMPARE(actual, expected);
}

// Each row changes one field of the video record. The changed record must
// differ from a default one, and the look built from it must differ from the
// default look (so the look copies that field and compares it too).
void TestLook::videoEqualitySeesEveryField_data()
{
    QTest::addColumn<VideoChange>("change");
    // Takes a QByteArray because many names below are joined from parts; newRow copies the text,
    // so the temporary may go away afterwards.
    const auto row = [](const QByteArray& name, VideoChange c) { QTest::newRow(name) << c; };

    row("adjust.red", [](InputVideo& v) { v.adjust.red = 1; });
    row("adjust.green", [](InputVideo& v) { v.adjust.green = 1; });
    row("adjust.blue", [](InputVideo& v) { v.adjust.blue = 1; });
    row("adjust.saturation", [](InputVideo& v) { v.adjust.saturation = 1; });
    row("adjust.blackStretch", [](InputVideo& v) { v.adjust.blackStretch = 1; });
    row("adjust.whiteStretch", [](InputVideo& v) { v.adjust.whiteStretch = 1; });
    row("adjust.alpha", [](InputVideo& v) { v.adjust.alpha = 1; });
    row("adjust.premultiplied", [](InputVideo& v) { v.adjust.premultiplied = true; });
    row("adjust.rec601to709", [](InputVideo& v) { v.adjust.rec601to709 = true; });
    row("correction.enabled", [](InputVideo& v) { v.colourCorrection.enabled = false; });
    // The lambdas run in the test function, long after this loop has ended, so each one captures
    // its own copy of i. The value 0.5 lies apart from both the lift default 0 and the gain
    // default 1.
    for (int i = 0; i < 4; ++i) {
        row("correction.lift" + QByteArray::number(i),
            [i](InputVideo& v) { v.colourCorrection.lift[i] = 0.5; });
        row("correction.gamma" + QByteArray::number(i),
            [i](InputVideo& v) { v.colourCorrection.gamma[i] = 0.5; });
        row("correction.gain" + QByteArray::number(i),
            [i](InputVideo& v) { v.colourCorrection.gain[i] = 0.5; });
    }
    row("correction.hue", [](InputVideo& v) { v.colourCorrection.hue = 0.1; });
    row("correction.saturation", [](InputVideo& v) { v.colourCorrection.saturation = 0.1; });
    row("key.enabled", [](InputVideo& v) { v.key.enabled = true; });
    row("key.colour", [](InputVideo& v) { v.key.colour = Qt::green; });
    row("key.toleranceR", [](InputVideo& v) { v.key.toleranceR = 1; });
    row("key.toleranceG", [](InputVideo& v) { v.key.toleranceG = 1; });
    row("key.toleranceB", [](InputVideo& v) { v.key.toleranceB = 1; });
    row("key.chroma", [](InputVideo& v) { v.key.chroma = 1; });
    row("key.chromaFilter", [](InputVideo& v) { v.key.chromaFilter = true; });
    row("key.chromaFilterAmount", [](InputVideo& v) { v.key.chromaFilterAmount = 1; });
    row("key.antiAliasing", [](InputVideo& v) { v.key.antiAliasing = true; });
    row("key.antiAliasingLevel", [](InputVideo& v) { v.key.antiAliasingLevel = 1; });
    row("key.lumaKey", [](InputVideo& v) { v.key.lumaKey = 1; });
    row("key.keyFillInput", [](InputVideo& v) { v.key.keyFillInput = kOther; });
    for (const auto& [name, change] : positionChanges()) {
        // A named copy is needed because C++17 does not let a lambda capture a structured binding,
        // and the list being walked is a temporary that is gone when the rows run.
        const PositionChange c = change;
        row(QByteArray("position.") + name, [c](InputVideo& v) { c(v.position); });
        row(QByteArray("layer.position.") + name, [c](InputVideo& v) { c(v.layers[6].position); });
        row(QByteArray("layer.templatePosition.") + name, [c](InputVideo& v) {
            // The optional has to hold a value before it is dereferenced on the next line; a new
            // layer has no template position.
            v.layers[6].templatePosition = tolv::video::defaultLayerPosition();
            c(*v.layers[6].templatePosition);
        });
    }
    row("layer.input", [](InputVideo& v) { v.layers[9].input = kOther; });
    row("layer.visible", [](InputVideo& v) { v.layers[0].visible = false; });
    // Sets the template to plain defaults, so its mere presence has to make the records differ.
    row("layer.templatePosition present",
        [](InputVideo& v) { v.layers[2].templatePosition = tolv::video::defaultLayerPosition(); });
    row("effects added", [](InputVideo& v) { v.effects.append(InputEffect()); });
    // Each change touches a single member. Setting type to LUT, for example, leaves the name at
    // GaussianBlur, so that row depends on type being compared.
    const QList<std::pair<const char*, std::function<void(InputEffect&)>>> effectChanges{
        {"type", [](InputEffect& e) { e.type = InputEffectType::LUT; }},
        {"name", [](InputEffect& e) { e.name = QStringLiteral("Soft"); }},
        {"enabled", [](InputEffect& e) { e.enabled = false; }},
        {"strength", [](InputEffect& e) { e.strength = 0.2; }},
        {"file", [](InputEffect& e) { e.file = QStringLiteral("/tmp/a.cube"); }},
        {"cropX1", [](InputEffect& e) { e.cropX1 = 0.1; }},
        {"cropY1", [](InputEffect& e) { e.cropY1 = 0.1; }},
        {"cropX2", [](InputEffect& e) { e.cropX2 = 0.9; }},
        {"cropY2", [](InputEffect& e) { e.cropY2 = 0.9; }},
    };
    for (const auto& [name, change] : effectChanges) {
        const auto c = change;
        row(QByteArray("effect.") + name, [c](InputVideo& v) {
            // Two effects with the change in the second one, so a comparison that stops after the
            // first element fails. The test function gives its base the same two effects.
            v.effects = {InputEffect(), InputEffect()};
            c(v.effects[1]);
        });
    }
    row("virtualSource", [](InputVideo& v) { v.virtualSource = kOther; });
    row("mixPreview", [](InputVideo& v) { v.mixPreview = kOther; });
    row("mixActive", [](InputVideo& v) { v.mixActive = kOther; });
    row("mixEffect", [](InputVideo& v) { v.mixEffect = QStringLiteral("Wipe"); });
    row("mixDuration", [](InputVideo& v) { v.mixDuration = 0; });
}

void TestLook::videoEqualitySeesEveryField()
{
    QFETCH(VideoChange, change);
    InputVideo base;
    // Rows named "effect." start from two default effects on both sides, so the list lengths match
    // and the changed member alone makes the difference. "effects added" lacks the dot after
    // "effect" and keeps an empty base, since there the length is the point. Renaming rows can
    // therefore change what they test.
    if (QByteArray(QTest::currentDataTag()).startsWith("effect."))
        base.effects = {InputEffect(), InputEffect()};
    InputVideo changed;
    change(changed);
    QVERIFY(!(changed == base));
    QVERIFY(!(InputLook(changed) == InputLook(base)));
    // Two looks built separately from the same record have to be equal; without this, an
    // operator== that returned false every time would pass the checks above.
    QVERIFY(InputLook(changed) == InputLook(changed));
    const InputVideo copy = changed;
    QVERIFY(copy == changed);
}

// The fields a look has beyond the video record.
void TestLook::lookEqualitySeesEveryField_data()
{
    QTest::addColumn<LookChange>("change");
    const auto row = [](const char* name, LookChange c) { QTest::newRow(name) << c; };
    row("sharpen", [](InputLook& l) { l.sharpen = true; });
    row("deinterlaceBlend", [](InputLook& l) { l.deinterlaceBlend = true; });
    row("aspectMode", [](InputLook& l) { l.aspectMode = AspectMode::Anamorphic; });
    row("liveVirtualSource", [](InputLook& l) { l.liveVirtualSource = kOther; });
    row("quoteUnderlay", [](InputLook& l) { l.quoteUnderlay = kOther; });
    row("newsMasks added", [](InputLook& l) { l.newsMasks.append(LookMask()); });
    // Wraps a change to one mask into a change to a look: the list is first set to a single
    // default mask, so element 0 exists when it is modified.
    const auto mask = [](std::function<void(LookMask&)> c) {
        return LookChange([c](InputLook& l) {
            l.newsMasks = {LookMask()};
            c(l.newsMasks[0]);
        });
    };
    row("newsMask rect", mask([](LookMask& m) { m.rect = QRectF(0, 0, 0.5, 0.5); }));
    row("newsMask ellipse", mask([](LookMask& m) { m.ellipse = true; }));
    row("newsMask style", mask([](LookMask& m) { m.style = 2; }));
    row("newsMask amount", mask([](LookMask& m) { m.amount = 12; }));
    row("newsMask colour", mask([](LookMask& m) { m.colour = Qt::red; }));
}

void TestLook::lookEqualitySeesEveryField()
{
    QFETCH(LookChange, change);
    InputLook base;
    // The blank at the end of the prefix matters: it matches "newsMask rect" but not "newsMasks
    // added", which needs an empty base list. The other mask rows need one default mask here, to
    // match the list their change creates.
    if (QByteArray(QTest::currentDataTag()).startsWith("newsMask "))
        base.newsMasks = {LookMask()};
    InputLook changed = base;
    change(changed);
    QVERIFY(!(changed == base));
}

void TestLook::correctionSetValue_data()
{
    QTest::addColumn<Channels>("start");
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("value");
    QTest::addColumn<Channels>("expected");
    // After a single colour is set, the bar becomes the midpoint of the lowest and highest colour,
    // not the mean: for 0.5, 0, 0 it is (0 + 0.5) / 2 = 0.25. In the next row the extremes are
    // -0.5 and 0.2, which gives -0.15.
    QTest::newRow("lift R") << Channels{0, 0, 0, 0} << 0 << 0.5 << Channels{0.5, 0, 0, 0.25};
    QTest::newRow("blue on spread") << Channels{0.1, 0.2, 0.3, 0.2} << 2 << -0.5
                                    << Channels{0.1, 0.2, -0.5, -0.15};
    // Index 3 writes the value to all four channels, so the spread between the colours is lost.
    QTest::newRow("master sets all") << Channels{0.1, 0.5, 0.9, 0.5} << 3 << 0.2
                                     << Channels{0.2, 0.2, 0.2, 0.2};
    // An index outside 0 to 3 moves the bar to the value and shifts the colours by the same
    // amount, keeping their spread. Here the bar goes from 0.2 to 0.5, so 0.3 is added to each
    // channel; in the row for -1 it goes from 1.5 to 1.0, so 0.5 is taken off.
    QTest::newRow("bar moves together") << Channels{0, 0.2, 0.4, 0.2} << 4 << 0.5
                                        << Channels{0.3, 0.5, 0.7, 0.5};
    QTest::newRow("negative index moves together") << Channels{1, 1, 2, 1.5} << -1 << 1.0
                                                   << Channels{0.5, 0.5, 1.5, 1.0};
}

void TestLook::correctionSetValue()
{
    QFETCH(Channels, start);
    QFETCH(int, index);
    QFETCH(double, value);
    QFETCH(Channels, expected);
    Channels a = start;
    ColourCorrection::setValue(a, index, value);
    // The shifted and halved values carry rounding errors, hence a tolerance instead of ==; the
    // message names the channel that failed.
    for (int i = 0; i < 4; ++i)
        QVERIFY2(qAbs(a[i] - expected[i]) < 1e-12, qPrintable(QString::number(i)));

    // Independent of the row: updateBars recomputes each bar from its colours. Gamma gives (0.1 +
    // 0.6) / 2 = 0.35, where a mean would give 0.3, while the untouched lift and gain keep bars of
    // 0 and 1.
    ColourCorrection c;
    c.gamma = {0.1, 0.2, 0.6, 0.0};
    c.updateBars();
    QCOMPARE(c.gamma[3], 0.35);
    QCOMPARE(c.lift[3], 0.0);
    QCOMPARE(c.gain[3], 1.0);
}

void TestLook::identityAndNeutral_data()
{
    QTest::addColumn<VideoChange>("change");
    QTest::addColumn<bool>("adjustIdentity");
    QTest::addColumn<bool>("correctionNeutral");
    QTest::addColumn<bool>("positionIdentity");
    // The flags a, n and p are the expected answers for adjust, correction and position, in that
    // order.
    const auto row = [](const char* name, VideoChange c, bool a, bool n, bool p) {
        QTest::newRow(name) << c << a << n << p;
    };
    row("defaults", [](InputVideo&) {}, true, true, true);
    row("adjust alpha", [](InputVideo& v) { v.adjust.alpha = 254; }, false, true, true);
    row("adjust premultiplied", [](InputVideo& v) { v.adjust.premultiplied = true; }, false, true, true);
    // Neutral is judged by the values alone; the enabled flag does not enter into it. hasPixelOps
    // is where the two are combined.
    row("correction disabled stays neutral", [](InputVideo& v) { v.colourCorrection.enabled = false; },
        true, true, true);
    row("correction lift Y", [](InputVideo& v) { v.colourCorrection.lift[3] = 0.1; }, true, false, true);
    row("correction gain G", [](InputVideo& v) { v.colourCorrection.gain[1] = 1.1; }, true, false, true);
    row("correction hue", [](InputVideo& v) { v.colourCorrection.hue = -0.1; }, true, false, true);
    row("position cut crop", [](InputVideo& v) { v.position.cropY2 = 0.9; }, true, true, false);
    // Crop edges count only while crop is on, so a left edge of 0.3 changes nothing here.
    row("position crop edges with crop off",
        [](InputVideo& v) { v.position.crop = false; v.position.cropX1 = 0.3; }, true, true, true);
    // An origin without an angle moves nothing, so the position is still an identity although ==
    // would call it different from a default one.
    row("position rotation origin only", [](InputVideo& v) { v.position.rotateOriginX = 1; }, true,
        true, true);
    row("position rotateY", [](InputVideo& v) { v.position.rotateY = 1; }, true, true, false);
    // Whole turns count as no rotation, while the negative quarter turn in the next row does
    // count.
    row("position source rotation 360", [](InputVideo& v) { v.position.sourceRotation = 360; }, true,
        true, true);
    row("position source rotation -90", [](InputVideo& v) { v.position.sourceRotation = -90; }, true,
        true, false);
    // Thickness needs the border switched on, and the border needs a size: either one alone leaves
    // the identity. The last row shows that a radius is enough of a size once the border is on.
    row("position border off with thickness", [](InputVideo& v) { v.position.borderThickness = 4; },
        true, true, true);
    row("position border on without size", [](InputVideo& v) { v.position.border = true; }, true,
        true, true);
    row("position border radius",
        [](InputVideo& v) { v.position.border = true; v.position.borderRadius = 3; }, true, true,
        false);
}

void TestLook::identityAndNeutral()
{
    QFETCH(VideoChange, change);
    QFETCH(bool, adjustIdentity);
    QFETCH(bool, correctionNeutral);
    QFETCH(bool, positionIdentity);
    InputVideo v;
    change(v);
    // All three answers are checked on each row, so a change to one group is also shown to leave
    // the other two alone.
    QCOMPARE(v.adjust.isIdentity(), adjustIdentity);
    QCOMPARE(v.colourCorrection.isNeutral(), correctionNeutral);
    QCOMPARE(v.position.isIdentity(), positionIdentity);
}

void TestLook::pixelOps_data()
{
    QTest::addColumn<LookChange>("change");
    QTest::addColumn<bool>("expected");
    const auto row = [](const char* name, LookChange c, bool e) { QTest::newRow(name) << c << e; };
    row("default", [](InputLook&) {}, false);
    row("sharpen", [](InputLook& l) { l.sharpen = true; }, true);
    row("deinterlace", [](InputLook& l) { l.deinterlaceBlend = true; }, true);
    row("adjust", [](InputLook& l) { l.adjust.red = -3; }, true);
    // A correction counts when it is enabled and not neutral; the next row has the same saturation
    // with the flag off and expects false.
    row("correction on, not neutral", [](InputLook& l) { l.colourCorrection.saturation = 0.2; }, true);
    row("correction off, not neutral",
        [](InputLook& l) { l.colourCorrection.saturation = 0.2; l.colourCorrection.enabled = false; },
        false);
    row("key enabled", [](InputLook& l) { l.key.enabled = true; }, true);
    // The luma key and the fill input work apart from key.enabled, so each of them calls for pixel
    // work on a key that is off. A tolerance only tunes the key and is not enough by itself.
    row("luma key on a disabled key", [](InputLook& l) { l.key.lumaKey = 1; }, true);
    row("key fill input", [](InputLook& l) { l.key.keyFillInput = kOther; }, true);
    row("key tolerance alone", [](InputLook& l) { l.key.toleranceR = 40; }, false);
    row("news mask", [](InputLook& l) { l.newsMasks.append(LookMask()); }, true);
    row("enabled effect", [](InputLook& l) { l.effects.append(InputEffect()); }, true);
    // The list is not empty here, so the answer has to come from the enabled flag of each effect
    // rather than from the length of the list.
    row("disabled effects only", [](InputLook& l) {
        InputEffect e(InputEffectType::LUT);
        e.enabled = false;
        l.effects = {e, e};
    }, false);
    // Placement, layers and aspect mode do not alter pixel values, so together they still give
    // false.
    row("position and layers are no pixel ops", [](InputLook& l) {
        l.position.zoomX = 0.5;
        l.layers[0].input = kOther;
        l.aspectMode = AspectMode::Normal;
    }, false);
}

void TestLook::pixelOps()
{
    QFETCH(LookChange, change);
    QFETCH(bool, expected);
    InputLook look;
    change(look);
    QCOMPARE(look.hasPixelOps(), expected);
}

void TestLook::hasLayers()
{
    // A layer counts when it has an input and is visible. Layer 3 has an input but is hidden, so
    // the answer is no until layer 8, visible by default, gets one. Clearing layer 8 and showing
    // layer 3 then keeps it at yes, so the answer follows the present state of all layers.
    InputVideo v;
    v.layers[3].input = kOther;
    v.layers[3].visible = false;
    QVERIFY(!v.hasLayers());
    QVERIFY(!InputLook(v).hasLayers());
    v.layers[8].input = kOther;
    QVERIFY(v.hasLayers());
    QVERIFY(InputLook(v).hasLayers());
    v.layers[8].input = QUuid();
    v.layers[3].visible = true;
    QVERIFY(v.hasLayers());
}

void TestLook::positionBoxAndCrop_data()
{
    QTest::addColumn<VideoChange>("change");
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<QRectF>("crop");
    const auto row = [](const char* name, VideoChange c, QRectF b, QRectF k) {
        QTest::newRow(name) << c << b << k;
    };
    row("default", [](InputVideo&) {}, QRectF(0, 0, 1, 1), QRectF(0, 0, 1, 1));
    // A half-size box centred in the unit frame would start at (0.25, 0.25). The pans shift it by
    // 0.25 to the right and 0.25 up, to (0.5, 0); y grows downwards in the box, so a positive panY
    // lowers it.
    row("half size, pan right and up",
        [](InputVideo& v) { v.position.zoomX = v.position.zoomY = 0.5; v.position.panX = 0.5; v.position.panY = 0.5; },
        QRectF(0.5, 0, 0.5, 0.5), QRectF(0, 0, 1, 1));
    // The crop fields are edges, but the result is a position with a size: left 0.25 and right 1
    // give a width of 0.75. The box is unaffected by cropping.
    row("crop edges", [](InputVideo& v) { v.position.cropX1 = 0.25; v.position.cropY2 = 0.5; },
        QRectF(0, 0, 1, 1), QRectF(0.25, 0, 0.75, 0.5));
    // Edges are limited to 0..1 before the size is taken: -0.5 becomes 0 and 1.5 becomes 1, so the
    // width is 1 and not 2.
    row("crop out of range clamps", [](InputVideo& v) { v.position.cropX1 = -0.5; v.position.cropX2 = 1.5; v.position.cropY1 = 0.2; },
        QRectF(0, 0, 1, 1), QRectF(0, 0.2, 1, 0.8));
    // A right edge left of the left one gives width 0 at x 0.8, not the negative width -0.5 that
    // plain subtraction would yield.
    row("crossed crop edges have no size", [](InputVideo& v) { v.position.cropX1 = 0.8; v.position.cropX2 = 0.3; },
        QRectF(0, 0, 1, 1), QRectF(0.8, 0, 0, 1));
    row("crop switched off", [](InputVideo& v) { v.position.crop = false; v.position.cropX1 = 0.25; },
        QRectF(0, 0, 1, 1), QRectF(0, 0, 1, 1));
}

void TestLook::positionBoxAndCrop()
{
    QFETCH(VideoChange, change);
    QFETCH(QRectF, box);
    QFETCH(QRectF, crop);
    InputVideo v;
    change(v);
    QCOMPARE(v.position.box(), box);
    QCOMPARE(v.position.cropRect(), crop);
}

void TestLook::effectTypes_data()
{
    // A plain int, so that numbers outside the enum can be passed; 3 and -1 both fall back to the
    // blur's name.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << "GaussianBlur";
    QTest::newRow("1") << 1 << "LUT";
    QTest::newRow("2") << 2 << "AlphaMask";
    QTest::newRow("3") << 3 << "GaussianBlur";
    QTest::newRow("-1") << -1 << "GaussianBlur";
}

void TestLook::effectTypes()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QCOMPARE(InputEffect::typeName(type), name);
}

void TestLook::parseType_data()
{
    // Case and blanks do not matter, and the short words "blur" and "mask" are accepted too. Any
    // other shortening, such as "Gauss", is refused.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<InputEffectType>("type");
    QTest::newRow("blur lower case with blanks") << " gaussian blur " << true << InputEffectType::GaussianBlur;
    QTest::newRow("Blur") << "BLUR" << true << InputEffectType::GaussianBlur;
    QTest::newRow("lut") << "lut" << true << InputEffectType::LUT;
    QTest::newRow("AlphaMask") << "Alpha Mask" << true << InputEffectType::AlphaMask;
    QTest::newRow("mask any case") << "mAsK" << true << InputEffectType::AlphaMask;
    // Failing rows expect LUT because that is what the test puts into the result before the call.
    QTest::newRow("shortened name") << "Gauss" << false << InputEffectType::LUT;
    QTest::newRow("empty") << "" << false << InputEffectType::LUT;
}

void TestLook::parseType()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(InputEffectType, type);
    InputEffectType out = InputEffectType::LUT;  // a failed parse leaves it alone
    QCOMPARE(InputEffect::parseType(text, &out), ok);
    QCOMPARE(out, type);
}

void TestLook::aspectMode_data()
{
    // Unlike the effect names, these texts have to match exactly: a different case or a leading
    // blank gives Source, which is the answer for unknown text as well.
    QTest::addColumn<QString>("text");
    QTest::addColumn<AspectMode>("mode");
    QTest::newRow("Source") << "Source" << AspectMode::Source;
    QTest::newRow("Normal") << "Normal" << AspectMode::Normal;
    QTest::newRow("Widescreen") << "Widescreen" << AspectMode::Widescreen;
    QTest::newRow("Anamorphic") << "Anamorphic" << AspectMode::Anamorphic;
    QTest::newRow("case differs") << "widescreen" << AspectMode::Source;
    QTest::newRow("blanks") << " Normal" << AspectMode::Source;
}

void TestLook::aspectMode()
{
    QFETCH(QString, text);
    QFETCH(AspectMode, mode);
    QCOMPARE(tolv::aspectModeFromText(text), mode);
}

// Runs the slots without creating an application object, so a test added here cannot rely on one,
// for instance for an event loop. The moc include after it is needed because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_APPLESS_MAIN(TestLook)
#include "tst_look.moc"
