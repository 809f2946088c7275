// The live pen looks of the programme and preview scenes: which inputs get
// them, the empty base with the background and the drawing beneath the
// input's own first eight layers, the look the video step made taken over,
// the drawing keys.
#include "livepen/livepenscene.h"
#include "livepen/tests/studio.h"

#include <QTest>

using namespace tolv;
using namespace tolv::livepen;

namespace {

// The test production with the board over the camera, on programme.
struct Studio : livepen::test::Studio {
    Studio()
    {
        pen().background = camera;
        state().program = board;
        state().preview = colour;
    }

    Scene scene()
    {
        Scene scene;
        addLivePenToScene(engine.state(), runtime(), scene);
        return scene;
    }
};

VideoLayer showing(const QUuid& key)
{
    VideoLayer layer;
    layer.input = key;
    return layer;
}

// A look with the live pen layers over the given layers 3 to 10.
void checkLayers(const InputLook& look, const QUuid& background, const QUuid& drawing,
                 const QList<VideoLayer>& above = {})
{
    QCOMPARE(look.liveVirtualSource, noneKey());
    QCOMPARE(look.layers[0], showing(background));
    QCOMPARE(look.layers[1], showing(drawing));
    for (int i = 2; i < kVideoLayers; ++i)
        QCOMPARE(look.layers[std::size_t(i)], above.value(i - 2));
}

} // namespace

class LivePenSceneTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { tolv::livepen::test::installStudioAreas(); }

private slots:
    void keysAreFixed();
    void inputsWithoutALiveBackground_data();
    void inputsWithoutALiveBackground();
    void backgroundAndDrawing();
    void takesTheVideoLook();
    void onlyTheFirstEightLayersStay();
    void twoInputsOnBothBuses();
};

void LivePenSceneTest::keysAreFixed()
{
    // Version 5 UUIDs of "drawing/{key}" and "none" in the live pen's namespace.
    const QUuid key = QUuid::fromString(u"{00000000-0000-4000-8000-000000000007}");
    QCOMPARE(drawingKey(key), QUuid::fromString(u"ba01b3d3-1a0c-50f1-8897-96d9f4850cdd"));
    QCOMPARE(noneKey(), QUuid::fromString(u"445df03c-cd8f-5cd5-af26-92e2c5f9e15e"));
    // The braced text is lower case whatever the key was parsed from.
    QCOMPARE(drawingKey(QUuid::fromString(u"8A6F2C1E-5B3D-4E7F-9A10-2B3C4D5E6F70")),
             QUuid::fromString(u"85c1e364-150c-5672-aa20-2056c9650b7f"));
    QVERIFY(drawingKey(key) != drawingKey(QUuid::createUuid()));
}

void LivePenSceneTest::inputsWithoutALiveBackground_data()
{
    QTest::addColumn<int>("setup");
    QTest::newRow("no background") << 0;
    QTest::newRow("its own key") << 1;
    QTest::newRow("removed background") << 2;
    QTest::newRow("frozen with a frozen picture") << 3;
    QTest::newRow("not a live pen input") << 4;
}

void LivePenSceneTest::inputsWithoutALiveBackground()
{
    QFETCH(int, setup);
    Studio s;
    switch (setup) {
    case 0:
        s.pen().background = QUuid();
        break;
    case 1:
        s.pen().background = s.board;
        break;
    case 2:
        QVERIFY(s.engine.dispatch(QStringLiteral("RemoveInput"), QStringLiteral("1")).ok);
        break;
    case 3: {
        QImage picture(8, 8, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::gray);
        s.runtime().document(s.board)->setFrozen(picture);
        s.pen().frozen = true;
        break;
    }
    case 4:
        s.item(s.board).type = InputType::Blank;
        break;
    }
    QCOMPARE(s.scene().looks.size(), 0);
    QCOMPARE(s.engine.programScene().looks.size(), 0);
}

void LivePenSceneTest::backgroundAndDrawing()
{
    Studio s;
    const QUuid drawing = drawingKey(s.board);
    const Scene scene = s.scene();
    QCOMPARE(scene.looks.size(), 2);
    checkLayers(scene.looks.value(s.board), s.camera, drawing);
    // Otherwise neutral: the input has no adjustments of its own.
    InputLook neutral = scene.looks.value(s.board);
    neutral.liveVirtualSource = QUuid();
    neutral.layers = InputLook().layers;
    QCOMPARE(neutral, InputLook());
    InputLook plain;
    plain.liveVirtualSource = s.board;
    QCOMPARE(scene.looks.value(drawing), plain);

    // Frozen without a frozen picture: live layers still.
    s.pen().frozen = true;
    QCOMPARE(s.scene(), scene);
    s.runtime().document(s.board);
    QCOMPARE(s.scene(), scene);
    // Nothing lasts between scenes: a new background shows in the next one.
    s.pen().frozen = false;
    s.pen().background = s.colour;
    checkLayers(s.scene().looks.value(s.board), s.colour, drawing);
    // The area runs it where the engine builds its scenes.
    QCOMPARE(s.engine.programScene().looks, s.scene().looks);
}

void LivePenSceneTest::takesTheVideoLook()
{
    Studio s;
    // What the video step put under the input's key.
    InputLook made;
    made.position.zoomX = made.position.zoomY = 0.5;
    made.adjust.saturation = 40;
    made.sharpen = true;
    made.layers[0] = showing(s.colour);
    made.layers[4] = showing(s.camera);
    Scene scene;
    scene.looks.insert(s.board, made);
    const QUuid other = QUuid::createUuid();
    scene.looks.insert(other, made);
    addLivePenToScene(s.engine.state(), s.runtime(), scene);

    const InputLook look = scene.looks.value(s.board);
    QList<VideoLayer> above(kVideoLayers - 2);
    above[0] = showing(s.colour);
    above[4] = showing(s.camera);
    checkLayers(look, s.camera, drawingKey(s.board), above);
    QCOMPARE(look.position, made.position);
    QCOMPARE(look.adjust, made.adjust);
    QVERIFY(look.sharpen);
    QCOMPARE(scene.looks.value(other), made);
    QCOMPARE(scene.looks.size(), 3);

    // Without a look of the video step: one made from the input's settings.
    s.item(s.board).sharpen = true;
    s.item(s.board).video.position.panX = 0.25;
    const InputLook fallback = s.scene().looks.value(s.board);
    QVERIFY(fallback.sharpen);
    QCOMPARE(fallback.position.panX, 0.25);
    checkLayers(fallback, s.camera, drawingKey(s.board));
}

void LivePenSceneTest::onlyTheFirstEightLayersStay()
{
    Studio s;
    QList<QUuid> shown;
    for (int i = 0; i < kVideoLayers; ++i) {
        shown.append(s.add(QStringLiteral("Layer %1").arg(i + 1)));
        s.item(s.board).video.layers[std::size_t(i)] = showing(shown.last());
        s.item(s.board).video.layers[std::size_t(i)].position.zoomX = 0.1 * (i + 1);
    }
    QList<VideoLayer> above;
    for (int i = 0; i < kVideoLayers - 2; ++i)
        above.append(s.item(s.board).video.layers[std::size_t(i)]);
    checkLayers(s.scene().looks.value(s.board), s.camera, drawingKey(s.board), above);
}

void LivePenSceneTest::twoInputsOnBothBuses()
{
    Studio s;
    const QUuid wall = s.add(QStringLiteral("Wall"), InputType::LivePen);
    s.item(wall).livePen.background = s.colour;
    s.state().preview = wall;
    QVERIFY(drawingKey(s.board) != drawingKey(wall));
    for (const Scene& scene : {s.engine.programScene(), s.engine.previewScene()}) {
        QCOMPARE(scene.looks.size(), 4);
        checkLayers(scene.looks.value(s.board), s.camera, drawingKey(s.board));
        checkLayers(scene.looks.value(wall), s.colour, drawingKey(wall));
        QCOMPARE(scene.looks.value(drawingKey(s.board)).liveVirtualSource, s.board);
        QCOMPARE(scene.looks.value(drawingKey(wall)).liveVirtualSource, wall);
    }
    // The same keys in every frame.
    QCOMPARE(s.engine.programScene().looks, s.engine.previewScene().looks);
}

QTEST_GUILESS_MAIN(LivePenSceneTest)
#include "tst_livepenscene.moc"
