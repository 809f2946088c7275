// What the inputs' video settings add to the scenes (looks, Mix inputs,
// rotated overlays, stinger order, the Merge morph) and the timed video state
// of the frame tick (layer animations, Mix transitions, stinger ends), on a
// manual clock.
#include "engine/tests/enginefixture.h"
#include "video/positionmath.h"
#include "video/scenevideo.h"
#include "video/videoarea.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace tolv;
using test::Rig;

namespace {

const QRectF kUnit(0.0, 0.0, 1.0, 1.0);

// Two inputs A and B and a production change made by a test row.
// Engines made here get the video area, as the application makes them.
void installTestAreas()
{
    // The factory serves engines built later, so this has to run before the first Production;
    // video() dereferences the area and relies on it being there.
    installAreas({[](AreaContext& context) { return std::make_unique<video::VideoArea>(context); }});
}

// A fresh engine on a manual clock with two plain inputs. A is added before B, and tests rely on
// that order when they take the first or last input.
struct Production : Rig {
    QUuid a = add(QStringLiteral("A"));
    QUuid b = add(QStringLiteral("B"));

    video::VideoArea& video() { return *engine.area<video::VideoArea>(); }
    // What the video area adds to a scene: the looks, then the Merge morph.
    void addVideoToScene(Scene& scene)
    {
        video().addToScene(SceneStep::Looks, scene, true);
        video().addToScene(SceneStep::Morph, scene, true);
    }
};

using Setup = std::function<void(Production&)>;
using Check = std::function<void(Production&, const Scene&)>;

VideoLayer layerOf(const QUuid& input, double zoom = 0.5, double panX = 0.0)
{
    VideoLayer layer;
    layer.input = input;
    layer.position.zoomX = layer.position.zoomY = zoom;
    layer.position.panX = panX;
    return layer;
}

SceneLayer sceneLayer(int channel, const QUuid& input)
{
    SceneLayer layer;
    layer.channel = channel;
    layer.input = input;
    layer.progress = 1.0;
    return layer;
}

} // namespace

Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Check)
Q_DECLARE_METATYPE(tolv::VideoPosition)

class TestSceneVideo : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void looks_data();
    void looks();
    void animatedLayersApplyInOrder();
    void mixes_data();
    void mixes();
    void rotatedOverlays_data();
    void rotatedOverlays();
    void stingersUnderOverlays();
    void mergeWithoutSharedLayersChangesNothing();
    void mergeGrowsTargetFromLayer();
    void mergeMovesSharedLayers();
    void animationsEndOnTick();
    void mixTransitionProgress_data();
    void mixTransitionProgress();
    void mixTransitionEndSwapsInputs();
    void stingerEndTakesChannelOff();
    void mixCallsGoToTheMixPath_data();
    void mixCallsGoToTheMixPath();
};

// An input gets a look in the scene only if some video setting has something to show. References
// to inputs that no longer exist count as not set, so they alone bring no look.
void TestSceneVideo::looks_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<bool>("hasLook");  // of input A
    QTest::addColumn<Check>("check");
    const Check none = [](Production&, const Scene&) {};

    QTest::newRow("defaults need no look") << Setup([](Production&) {}) << false << none;
    QTest::newRow("widescreen aspect alone") << Setup([](Production& p) {
        p.item(p.a).aspectRatio = QStringLiteral("Widescreen");
    }) << true << Check([](Production& p, const Scene& s) {
        QCOMPARE(s.looks.value(p.a).aspectMode, AspectMode::Widescreen);
    });
    QTest::newRow("sharpen switch") << Setup([](Production& p) { p.item(p.a).sharpen = true; }) << true
                                    << Check([](Production& p, const Scene& s) { QVERIFY(s.looks.value(p.a).sharpen); });
    QTest::newRow("moved position") << Setup([](Production& p) { p.item(p.a).video.position.panX = 0.5; }) << true
                                    << none;
    QTest::newRow("layer of an existing input") << Setup([](Production& p) {
        p.item(p.a).video.layers[3] = layerOf(p.b);
    }) << true << Check([](Production& p, const Scene& s) { QCOMPARE(s.looks.value(p.a).layers[3].input, p.b); });
    QTest::newRow("only layer names a removed input") << Setup([](Production& p) {
        p.item(p.a).video.layers[0] = layerOf(QUuid::createUuid());
    }) << false << none;
    // The scene gets a cleaned copy: layer 0 loses its dead id there while the production keeps
    // it. Layer 1 still points to B, so the look itself remains.
    QTest::newRow("removed layer input is drawn empty, settings kept") << Setup([](Production& p) {
        p.item(p.a).video.layers[0] = layerOf(QUuid::createUuid());
        p.item(p.a).video.layers[1] = layerOf(p.b);
    }) << true << Check([](Production& p, const Scene& s) {
        QVERIFY(s.looks.value(p.a).layers[0].input.isNull());
        QVERIFY(!p.item(p.a).video.layers[0].input.isNull());
    });
    QTest::newRow("key fill of a removed input") << Setup([](Production& p) {
        p.item(p.a).video.key.keyFillInput = QUuid::createUuid();
    }) << false << none;
    QTest::newRow("virtual source that exists") << Setup([](Production& p) {
        p.item(p.a).video.virtualSource = p.b;
    }) << true << Check([](Production& p, const Scene& s) { QCOMPARE(s.looks.value(p.a).liveVirtualSource, p.b); });
    QTest::newRow("virtual source that is gone") << Setup([](Production& p) {
        p.item(p.a).video.virtualSource = QUuid::createUuid();
    }) << false << none;
    // At 500 of 1000 ms the layer is half way from panX -0.5 to 0.5, which is 0. The position is
    // worked out while the scene is built, without a tick, and the stored setting stays at its end
    // value 0.5.
    QTest::newRow("running layer animation") << Setup([](Production& p) {
        p.item(p.a).video.layers[2] = layerOf(p.b, 0.5, 0.5);
        LayerAnimation anim;
        anim.input = p.a;
        anim.layer = 2;
        anim.from = layerOf(p.b, 0.5, -0.5).position;
        anim.duration = 1000;
        p.video().layerAnimations().append(anim);
        p.clock->set(500);
    }) << true << Check([](Production& p, const Scene& s) {
        QCOMPARE(s.looks.value(p.a).layers[2].position.panX, 0.0);
        QCOMPARE(p.item(p.a).video.layers[2].position.panX, 0.5);
    });
}

void TestSceneVideo::looks()
{
    QFETCH(Setup, setup);
    QFETCH(bool, hasLook);
    QFETCH(Check, check);
    Production p;
    setup(p);
    // Program and preview must carry the same look. B gets none in any row: being used as a layer
    // or source does not change its own settings.
    for (const Scene& scene : {p.engine.programScene(), p.engine.previewScene()}) {
        QCOMPARE(scene.looks.contains(p.a), hasLook);
        QVERIFY(!scene.looks.contains(p.b));
        check(p, scene);
    }
}

// Several animations on one layer are applied in list order, and each heads for the position left
// by the one before it; the first heads for the stored setting, panX 1.
void TestSceneVideo::animatedLayersApplyInOrder()
{
    Production p;
    p.item(p.a).video.layers[0] = layerOf(p.b, 0.5, 1.0);
    LayerAnimation first;
    first.input = p.a;
    first.from = layerOf(p.b, 0.5, -1.0).position;
    first.duration = 1000;
    LayerAnimation second = first;
    second.from = layerOf(p.b, 0.5, 0.0).position;
    p.video().layerAnimations() = {first, second};
    p.clock->set(500);
    // The first gives panX 0; the second goes from its own 0 towards that 0.
    QCOMPARE(p.engine.programScene().looks.value(p.a).layers[0].position.panX, 0.0);
    p.video().layerAnimations() = {second, first};
    // The second gives 0.5; the first goes from -1 towards 0.5.
    QCOMPARE(p.engine.programScene().looks.value(p.a).layers[0].position.panX, -0.25);
}

// The setups run after mixes() has added the Mix M as the third and last input, with A active and
// B as its preview.
void TestSceneVideo::mixes_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Check>("check");

    QTest::newRow("idle mix shows its active input") << Setup([](Production&) {}) << Check([](Production& p, const Scene& s) {
        QCOMPARE(s.mixes.size(), 1);
        QCOMPARE(s.mixes[0].base, p.a);
        QVERIFY(s.mixes[0].target.isNull());
        QCOMPARE(s.mixes[0].progress, 0.0);
        QVERIFY(s.mixes[0].effect.isEmpty());
    });
    QTest::newRow("active input removed") << Setup([](Production& p) {
        // A is first in the list. The mix entry stays, with a null base in place of an id that
        // leads nowhere.
        p.state().inputs.removeFirst();
    }) << Check([](Production&, const Scene& s) {
        QCOMPARE(s.mixes.size(), 1);
        QVERIFY(s.mixes[0].base.isNull());
    });
    QTest::newRow("last transition of the mix wins") << Setup([](Production& p) {
        const QUuid mix = p.state().inputs.last().key;
        p.video().mixTransitions().append({mix, p.a, p.b, QStringLiteral("Fade"), 0, 1000, 0.25});
        // A transition of some other mix lies between the two and must neither be picked up nor
        // hide them.
        p.video().mixTransitions().append({QUuid::createUuid(), p.b, p.a, QStringLiteral("Wipe"), 0, 1000, 0.9});
        p.video().mixTransitions().append({mix, p.b, p.a, QStringLiteral("Zoom"), 0, 1000, 0.5});
    }) << Check([](Production& p, const Scene& s) {
        QCOMPARE(s.mixes.size(), 1);
        // The two ends, the effect and the progress come from the transition, not from mixActive
        // and mixPreview; 0.5 is the progress stored in it.
        QCOMPARE(s.mixes[0], (SceneMix{p.state().inputs.last().key, p.b, p.a, 0.5, QStringLiteral("Zoom")}));
    });
    QTest::newRow("two mixes in list order") << Setup([](Production& p) {
        const QUuid second = p.add(QStringLiteral("M2"), InputType::Mix);
        p.item(second).video.mixActive = p.b;
    }) << Check([](Production& p, const Scene& s) {
        QCOMPARE(s.mixes.size(), 2);
        QCOMPARE(s.mixes[0].base, p.a);
        QCOMPARE(s.mixes[1].base, p.b);
    });
}

void TestSceneVideo::mixes()
{
    QFETCH(Setup, setup);
    QFETCH(Check, check);
    Production p;
    const QUuid mix = p.add(QStringLiteral("M"), InputType::Mix);
    p.item(mix).video.mixActive = p.a;
    p.item(mix).video.mixPreview = p.b;
    setup(p);
    check(p, p.engine.programScene());
    check(p, p.engine.previewScene());
}

// Lists the layer position that a rotated or rounded overlay is turned into. Where the plain layer
// stays, the position column is a dummy that the test does not compare.
void TestSceneVideo::rotatedOverlays_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QRectF>("crop");
    QTest::addColumn<double>("rotateZ");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("thickness");
    QTest::addColumn<bool>("synthetic");
    QTest::addColumn<VideoPosition>("position");  // of the synthetic look's layer

    VideoPosition moved;
    moved.zoomX = moved.zoomY = 0.25;
    // The rectangle's centre is 0.5 + 0.125 = 0.625 on both axes. Pan counts from the middle in
    // half frames: 2 * (0.625 - 0.5) = 0.25, with the sign turned for y because panY points up.
    moved.panX = 0.25;
    moved.panY = -0.25;
    moved.rotateZ = 30;
    moved.cropX1 = moved.cropY1 = 0.0;
    moved.cropX2 = moved.cropY2 = 1.0;
    QTest::newRow("moved and rotated") << QRectF(0.5, 0.5, 0.25, 0.25) << kUnit << 30.0 << 0.0 << 0.0 << true
                                       << moved;

    VideoPosition cropped;
    cropped.zoomX = 0.5;  // 0.25 of the frame shows half of the picture
    cropped.zoomY = 0.5;
    // The uncropped picture is placed so that its crop falls on the rectangle. At zoom 0.5 its
    // left edge is 0.5 - 0.1 * 0.5 = 0.45 and its centre 0.45 + 0.25 = 0.7, so panX is 0.4. In y
    // the top is 0.5 - 0.2 * 0.5 = 0.4, the centre 0.65 and panY -0.3.
    cropped.panX = 2 * (0.45 + 0.25 - 0.5);
    cropped.panY = 2 * (0.5 - 0.4 - 0.25);
    cropped.cropX1 = 0.1;
    cropped.cropY1 = 0.2;
    cropped.cropX2 = 0.6;
    cropped.cropY2 = 0.7;
    cropped.border = true;
    cropped.borderRadius = 20.0;  // 10 pixels at half zoom
    // Divided by the zoom like the radius: 4 / 0.5 = 8, which is 4 pixels again once drawn.
    cropped.borderThickness = 8.0;
    cropped.borderColour = Qt::red;
    QTest::newRow("cropped and rounded with a border")
        << QRectF(0.5, 0.5, 0.25, 0.25) << QRectF(0.1, 0.2, 0.5, 0.5) << 0.0 << 10.0 << 4.0 << true << cropped;

    QTest::newRow("full frame keeps its plain layer") << kUnit << kUnit << 30.0 << 0.0 << 0.0 << false
                                                      << VideoPosition();
    QTest::newRow("no rotation nor radius") << QRectF(0.5, 0.5, 0.25, 0.25) << kUnit << 0.0 << 0.0 << 4.0 << false
                                            << VideoPosition();
    QTest::newRow("crop outside the picture") << QRectF(0.5, 0.5, 0.25, 0.25) << QRectF(1.5, 0.0, 0.5, 1.0) << 30.0
                                              << 0.0 << 0.0 << false << VideoPosition();
}

void TestSceneVideo::rotatedOverlays()
{
    QFETCH(QRectF, rect);
    QFETCH(QRectF, crop);
    QFETCH(double, rotateZ);
    QFETCH(double, radius);
    QFETCH(double, thickness);
    QFETCH(bool, synthetic);
    QFETCH(VideoPosition, position);

    Production p;
    // Settings are indexed from 0, so index 2 belongs to channel 3.
    OverlaySettings& s = p.state().overlaySettings[2];
    s.rotateZ = rotateZ;
    s.borderRadius = radius;
    s.borderThickness = thickness;
    s.borderColour = Qt::red;
    Scene scene;
    SceneLayer layer = sceneLayer(3, p.b);
    layer.rect = rect;
    layer.crop = crop;
    layer.borderWidth = thickness;
    layer.progress = 0.5;
    layer.effect = QStringLiteral("Wipe");
    scene.layers = {layer};
    p.addVideoToScene(scene);

    QCOMPARE(scene.layers.size(), 1);
    const SceneLayer& out = scene.layers[0];
    QCOMPARE(out.channel, 3);
    QCOMPARE(out.progress, 0.5);
    QCOMPARE(out.effect, QStringLiteral("Wipe"));
    if (!synthetic) {
        QCOMPARE(out, layer);
        QVERIFY(scene.looks.isEmpty());
        return;
    }
    const QUuid key = video::overlayLookKey(3, p.b);
    // Pins the recipe of the key. A version 5 id is a hash of its name, so the same channel and
    // input give the same key each time; another name format would change the keys.
    QCOMPARE(key, QUuid::createUuidV5(QUuid(QStringLiteral("{6f1d5f1e-2b8c-4c55-9a5e-3c0f8d7b2a11}")),
                                      QStringLiteral("overlay/3/%1").arg(p.b.toString())));
    QCOMPARE(out.input, key);
    // The look now places, crops and borders the picture, so the layer covers the full frame
    // without a border; anything left here would be applied twice.
    QCOMPARE(out.rect, kUnit);
    QCOMPARE(out.crop, kUnit);
    QCOMPARE(out.borderWidth, 0.0);
    const InputLook look = scene.looks.value(key);
    QCOMPARE(look.layers[0].input, p.b);
    QVERIFY(look.layers[0].visible);
    QVERIFY(look.layers[1].input.isNull());
    const VideoPosition& got = look.layers[0].position;
    QVERIFY(qFuzzyCompare(got.zoomX, position.zoomX));
    QVERIFY(qFuzzyCompare(got.zoomY, position.zoomY));
    // qFuzzyCompare is relative and fails against 0, so 1.0 is added where a row can expect 0.
    QVERIFY(qFuzzyCompare(1.0 + got.panX, 1.0 + position.panX));
    QVERIFY(qFuzzyCompare(1.0 + got.panY, 1.0 + position.panY));
    QCOMPARE(got.rotateZ, rotateZ);
    QVERIFY(got.crop);
    QVERIFY(qFuzzyCompare(got.cropX1 + 1.0, position.cropX1 + 1.0));
    QVERIFY(qFuzzyCompare(got.cropY1 + 1.0, position.cropY1 + 1.0));
    QVERIFY(qFuzzyCompare(got.cropX2, position.cropX2));
    QVERIFY(qFuzzyCompare(got.cropY2, position.cropY2));
    QCOMPARE(got.border, position.border);
    QVERIFY(qFuzzyCompare(got.borderRadius + 1.0, position.borderRadius + 1.0));
    QVERIFY(qFuzzyCompare(got.borderThickness + 1.0, position.borderThickness + 1.0));
    if (position.border)
        QCOMPARE(got.borderColour, position.borderColour);
}

// Stinger channels start at 9. Those with the switch on move to the front of the list, which puts
// them under the overlays; the others keep their place.
void TestSceneVideo::stingersUnderOverlays()
{
    Production p;
    Scene scene;
    scene.layers = {sceneLayer(1, p.a), sceneLayer(9, p.b), sceneLayer(2, p.b), sceneLayer(10, p.a),
                    sceneLayer(12, p.a)};
    Scene plain = scene;
    p.addVideoToScene(plain);
    QCOMPARE(plain.layers, scene.layers);

    p.state().overlaySettings[9].stingerUnderOverlays = true;   // channel 10
    p.state().overlaySettings[11].stingerUnderOverlays = true;  // channel 12
    p.state().overlaySettings[1].stingerUnderOverlays = true;   // channel 2: not a stinger slot
    p.addVideoToScene(scene);
    QList<int> channels;
    for (const SceneLayer& layer : scene.layers)
        channels.append(layer.channel);
    // 10 and 12 keep their order among themselves, 9 stays between 1 and 2 because its switch is
    // off, and 2 stays last because the switch means nothing for an overlay.
    QCOMPARE(channels, (QList<int>{10, 12, 1, 9, 2}));
}

// A and B each have a layer, but of different inputs, so there is nothing to morph. Base, target
// and layers must stay as set; only the two looks are added.
void TestSceneVideo::mergeWithoutSharedLayersChangesNothing()
{
    Production p;
    const QUuid c = p.add(QStringLiteral("C"));
    const QUuid d = p.add(QStringLiteral("D"));
    p.item(p.a).video.layers[0] = layerOf(c);
    p.item(p.b).video.layers[0] = layerOf(d);
    Scene scene;
    scene.base = p.a;
    scene.target = p.b;
    scene.effect = QStringLiteral("Merge");
    scene.progress = 0.5;
    Scene expected = scene;
    expected.looks.insert(p.a, p.engine.programScene().looks.value(p.a));
    expected.looks.insert(p.b, p.engine.programScene().looks.value(p.b));
    p.addVideoToScene(scene);
    QCOMPARE(scene, expected);
}

// The base holds a small layer of the target itself. That layer is lifted out and grown to full
// frame, which takes three derived keys: one for the base without the layer, one for a target that
// shows nothing, one for the moving layer.
void TestSceneVideo::mergeGrowsTargetFromLayer()
{
    Production p;
    const QUuid c = p.add(QStringLiteral("C"));
    p.item(p.a).video.layers[0] = layerOf(c);
    p.item(p.a).video.layers[1] = layerOf(p.b, 0.5, 0.5);  // layer 2 shows the target
    Scene scene;
    scene.base = p.a;
    scene.target = p.b;
    scene.effect = QStringLiteral("Merge");
    scene.progress = 0.25;
    // A is replaced as the base by a derived key, so its mirroring has to be passed on to that
    // key, as checked below.
    scene.mirrored = {p.a};
    SceneLayer overlay = sceneLayer(1, c);
    scene.layers = {overlay};
    p.addVideoToScene(scene);

    const QUuid nothing = video::mergeKey(QStringLiteral("nothing"));
    // The real target appears through the growing layer alone; left in place it would be drawn by
    // the transition as well.
    QCOMPARE(scene.target, nothing);
    QCOMPARE(scene.looks.value(nothing).liveVirtualSource, nothing);

    const QUuid derivedA = video::mergeKey(QStringLiteral("%1/merge-a").arg(p.a.toString()));
    QCOMPARE(scene.base, derivedA);
    const InputLook baseLook = scene.looks.value(derivedA);
    QCOMPARE(baseLook.liveVirtualSource, p.a);
    QCOMPARE(baseLook.layers[0].input, c);  // not moving, stays
    QVERIFY(baseLook.layers[1].input.isNull());  // the target leaves the base
    QCOMPARE(scene.mirrored, (QList<QUuid>{p.a, derivedA}));

    const QUuid morphKey =
        video::mergeKey(QStringLiteral("morph/%1/%2").arg(p.a.toString(), p.b.toString()));
    QCOMPARE(scene.layers.size(), 2);
    SceneLayer expectedMorph;
    // Channel 0 comes before the overlay, and Cut at progress 1.0 shows the layer in full with no
    // transition of its own; the movement is in the look.
    expectedMorph.channel = 0;
    expectedMorph.input = morphKey;
    expectedMorph.progress = 1.0;
    expectedMorph.effect = QStringLiteral("Cut");
    QCOMPARE(scene.layers[0], expectedMorph);
    QCOMPARE(scene.layers[1], overlay);
    const InputLook morph = scene.looks.value(morphKey);
    QCOMPARE(morph.layers[0].input, p.b);
    VideoPosition full;
    QCOMPARE(morph.layers[0].position, video::lerp(layerOf(p.b, 0.5, 0.5).position, full, 0.25));
    QVERIFY(morph.layers[1].input.isNull());
}

// Layers are matched by the input they show, not by number: C is layer 4 of A and layer 2 of B,
// and moves from one position to the other.
void TestSceneVideo::mergeMovesSharedLayers()
{
    Production p;
    const QUuid c = p.add(QStringLiteral("C"));
    p.item(p.a).video.layers[4] = layerOf(c, 0.5, -0.5);
    p.item(p.b).video.layers[2] = layerOf(c, 0.25, 0.5);
    p.item(p.b).video.layers[3] = layerOf(c, 0.75, 0.0);  // the first layer of an input wins
    Scene scene;
    scene.base = p.a;
    scene.target = p.b;
    scene.effect = QStringLiteral("Merge");
    scene.progress = 0.5;
    p.addVideoToScene(scene);

    const QUuid derivedA = video::mergeKey(QStringLiteral("%1/merge-a").arg(p.a.toString()));
    const QUuid derivedB = video::mergeKey(QStringLiteral("%1/merge-b").arg(p.b.toString()));
    QCOMPARE(scene.base, derivedA);
    QCOMPARE(scene.target, derivedB);
    // C is taken out of both looks, also out of layer 3 of B, which takes no part in the movement;
    // otherwise it would be seen twice.
    QVERIFY(scene.looks.value(derivedA).layers[4].input.isNull());
    QVERIFY(scene.looks.value(derivedB).layers[2].input.isNull());
    QVERIFY(scene.looks.value(derivedB).layers[3].input.isNull());
    QCOMPARE(scene.looks.value(derivedB).liveVirtualSource, p.b);
    const InputLook morph = scene.looks.value(scene.layers[0].input);
    QCOMPARE(morph.layers[0].input, c);
    QCOMPARE(morph.layers[0].position,
             video::lerp(layerOf(c, 0.5, -0.5).position, layerOf(c, 0.25, 0.5).position, 0.5));
    QVERIFY(morph.layers[1].input.isNull());

    // Outside 0 < progress < 1 the merge leaves the scene alone.
    for (double progress : {0.0, 1.0}) {
        // At either end there is no movement left to draw, so the real inputs stay in the scene.
        Scene still;
        still.base = p.a;
        still.target = p.b;
        still.effect = QStringLiteral("Merge");
        still.progress = progress;
        p.addVideoToScene(still);
        QCOMPARE(still.base, p.a);
        QCOMPARE(still.target, p.b);
        QVERIFY(still.layers.isEmpty());
    }
}

// A tick drops finished animations and raises renderRevision while something moves, which is the
// sign that the frame has changed.
void TestSceneVideo::animationsEndOnTick()
{
    Production p;
    p.clock->set(1000);
    LayerAnimation instant;
    instant.input = p.a;
    instant.start = 1000;
    LayerAnimation running = instant;
    running.duration = 200;
    // Ends at start + delay + duration = 1000 + 100 + 200 = 1300, so 1299 is the last millisecond
    // that keeps it.
    running.delay = 100;
    p.video().layerAnimations() = {instant, running};

    quint64 revision = p.engine.renderRevision();
    p.tickAt(1000);  // the instant one ends on the first tick; the other keeps the frame moving
    QCOMPARE(p.video().layerAnimations(), (QList<LayerAnimation>{running}));
    QVERIFY(p.engine.renderRevision() > revision);

    revision = p.engine.renderRevision();
    p.tickAt(1299);
    QCOMPARE(p.video().layerAnimations().size(), 1);
    QVERIFY(p.engine.renderRevision() > revision);

    revision = p.engine.renderRevision();
    p.tickAt(1300);
    QVERIFY(p.video().layerAnimations().isEmpty());
    // The tick that removes the last animation still counts as a change, or the final position
    // might not be drawn.
    QVERIFY(p.engine.renderRevision() > revision);

    revision = p.engine.renderRevision();
    p.tickAt(1400);  // nothing left to move
    QCOMPARE(p.engine.renderRevision(), revision);
}

// Progress is (now - start) / duration, held to 0..1: (1100 - 1000) / 400 = 0.25, and a start in
// the future gives 0. The end is inclusive, so 1400 already finishes.
void TestSceneVideo::mixTransitionProgress_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<int>("duration");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<double>("progress");
    QTest::addColumn<bool>("stays");

    QTest::newRow("quarter way") << qint64(1000) << 400 << qint64(1100) << 0.25 << true;
    QTest::newRow("start in the future") << qint64(2000) << 400 << qint64(1000) << 0.0 << true;
    QTest::newRow("reaches the end") << qint64(1000) << 400 << qint64(1400) << 1.0 << false;
    QTest::newRow("past the end") << qint64(1000) << 400 << qint64(9000) << 1.0 << false;
    // No duration means finished at once, even with the start still ahead; there is nothing to
    // divide by.
    QTest::newRow("no duration") << qint64(5000) << 0 << qint64(1000) << 1.0 << false;
}

void TestSceneVideo::mixTransitionProgress()
{
    QFETCH(qint64, start);
    QFETCH(int, duration);
    QFETCH(qint64, now);
    QFETCH(double, progress);
    QFETCH(bool, stays);
    Production p;
    const QUuid mix = p.add(QStringLiteral("M"), InputType::Mix);
    p.item(mix).video.mixActive = p.a;
    // The stored progress starts at 0.0 and the tick fills it in; the scene then shows the same
    // number.
    p.video().mixTransitions() = {{mix, p.a, p.b, QStringLiteral("Fade"), start, duration, 0.0}};
    const quint64 revision = p.engine.renderRevision();
    p.tickAt(now);
    QVERIFY(p.engine.renderRevision() > revision);
    QCOMPARE(p.video().mixTransitions().size(), stays ? 1 : 0);
    if (stays) {
        QCOMPARE(p.video().mixTransitions()[0].progress, progress);
        QCOMPARE(p.engine.programScene().mixes[0].progress, progress);
        QCOMPARE(p.item(mix).video.mixActive, p.a);  // unchanged until the end
    } else {
        QCOMPARE(p.item(mix).video.mixActive, p.b);
    }
}

// A finished transition makes its target active and its source the new preview, and is dropped,
// while the transition of the other mix goes on.
void TestSceneVideo::mixTransitionEndSwapsInputs()
{
    Production p;
    const QUuid c = p.add(QStringLiteral("C"));
    const QUuid mix1 = p.add(QStringLiteral("M1"), InputType::Mix);
    const QUuid mix2 = p.add(QStringLiteral("M2"), InputType::Mix);
    p.item(mix1).video.mixActive = p.a;
    // C is overwritten by the swap, which shows that the new preview is the transition's source
    // and not the old setting.
    p.item(mix1).video.mixPreview = c;
    p.video().mixTransitions() = {{mix1, p.a, p.b, QStringLiteral("Fade"), 0, 100, 0.0},
                               {mix2, p.b, c, QStringLiteral("Zoom"), 0, 1000, 0.0}};
    QSignalSpy inputs(&p.engine, &Engine::inputsChanged);
    p.tickAt(100);
    QCOMPARE(p.item(mix1).video.mixActive, p.b);
    QCOMPARE(p.item(mix1).video.mixPreview, p.a);
    QCOMPARE(inputs.count(), 1);
    QCOMPARE(p.video().mixTransitions().size(), 1);
    QCOMPARE(p.video().mixTransitions()[0].input, mix2);
    QCOMPARE(p.video().mixTransitions()[0].progress, 0.1);
    const Scene scene = p.engine.programScene();
    QCOMPARE(scene.mixes[0], (SceneMix{mix1, p.b, QUuid(), 0.0, QString()}));
    QCOMPARE(scene.mixes[1], (SceneMix{mix2, p.b, c, 0.1, QStringLiteral("Zoom")}));
}

// stingerEndTimes is indexed by stinger from 0 and overlays by channel from 0: index 1 is stinger
// 2, which is channel 10 and overlays[9].
void TestSceneVideo::stingerEndTakesChannelOff()
{
    Production p;
    OverlayChannel& channel = p.state().overlays[9];  // stinger 2
    channel.key = p.b;
    channel.state = OverlayChannel::On;
    channel.progress = 1.0;
    p.video().stingerEndTimes()[1] = 500;
    // There is nothing to take down here, but the time has to be cleared all the same.
    p.video().stingerEndTimes()[3] = 500;  // its channel is already off
    p.tickAt(499);
    QCOMPARE(channel.state, int(OverlayChannel::On));
    QCOMPARE(p.video().stingerEndTimes()[1], qint64(500));
    p.tickAt(500);
    QCOMPARE(channel.state, int(OverlayChannel::Off));
    QVERIFY(channel.key.isNull());
    // -1 means that no end is waiting, so the same time does not fire again on later ticks.
    QCOMPARE(p.video().stingerEndTimes()[1], qint64(-1));
    QCOMPARE(p.video().stingerEndTimes()[3], qint64(-1));
}

// The mix text is judged as written: 0 and blanks mean the main mix, while 00 is refused although
// it is the number 0. 2 and 16 are read as Mix numbers and fail because this production has no Mix
// input.
void TestSceneVideo::mixCallsGoToTheMixPath_data()
{
    QTest::addColumn<QString>("mix");
    QTest::addColumn<QString>("message");
    QTest::newRow("main zero") << "0" << "main";
    QTest::newRow("main blank") << "  " << "main";
    QTest::newRow("mix 2") << "2" << "Mix 2 not found.";
    QTest::newRow("mix 16") << "16" << "Mix 16 not found.";
    QTest::newRow("mix 00") << "00" << "Mix must be 0 (main) or the number of a Mix input (1-15).";
    QTest::newRow("mix text") << "two" << "Mix must be 0 (main) or the number of a Mix input (1-15).";
}

void TestSceneVideo::mixCallsGoToTheMixPath()
{
    QFETCH(QString, mix);
    QFETCH(QString, message);
    Production p;
    Engine* engine = &p.engine;
    engine->reg(QStringLiteral("Known"), [](const FunctionCall&) { return FunctionResult::success(QStringLiteral("main")); });
    FunctionCall call;
    call.function = QStringLiteral("Known");
    call.mix = mix;
    QCOMPARE(engine->dispatch(call).message, message);
    // The mix path answers even for a name the table does not know.
    call.function = QStringLiteral("UnknownName");
    // The mix text is judged before the function name is looked up. Rows for the main mix are left
    // out, as there the unknown name itself decides the answer.
    if (message != QLatin1String("main"))
        QCOMPARE(engine->dispatch(call).message, message);
}

// The generated main calls initMain() before the tests, which puts the video area in place for the
// engines they build.
QTEST_GUILESS_MAIN(TestSceneVideo)
#include "tst_scenevideo.moc"
