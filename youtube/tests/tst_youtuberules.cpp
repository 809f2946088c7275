// The YouTube player rules on hand-built scenes: YouTube looks neutralised
// and raised to the least size, overlays that cover a player dropped (and
// their channels and players recorded) while transparent ones, channels
// above 8 and anything during a transition stay, the reach of sliding and
// zooming overlays, borders, YouTube overlays and layers protecting
// themselves, Mix inputs and deep chains; and the graphics areas.
#include "youtube/youtuberules.h"
#include "engine/model/switcherstate.h"

#include <QSet>
#include <QTest>

#include <cmath>

using namespace tolv;
using namespace tolv::youtube;

namespace {

const QSize kHd(1920, 1080);

// A switcher state with inputs of the given types, and draw tests that
// record what they were asked.
struct Rig {
    SwitcherState state;
    QSet<QUuid> drawing;  // inputs whose pictures draw everywhere
    QList<QPair<QUuid, QRectF>> asked;

    QUuid add(InputType type)
    {
        InputItem item;
        item.key = QUuid::createUuid();
        item.type = type;
        state.inputs.append(item);
        return item.key;
    }

    DrawTest draws()
    {
        return [this](const QUuid& input, const QRectF& rect) {
            asked.append({input, rect});
            return drawing.contains(input);
        };
    }

    void apply(Scene& scene, QSize output = kHd) { applyPlayerRules(scene, state, output, draws()); }
};

SceneLayer layer(int channel, const QUuid& input, const QRectF& rect = QRectF(0, 0, 1, 1), double progress = 1.0,
                 const QString& effect = QStringLiteral("Fade"))
{
    SceneLayer l;
    l.channel = channel;
    l.input = input;
    l.rect = rect;
    l.progress = progress;
    l.effect = effect;
    return l;
}

// A look placing its input at box (frame units).
InputLook placed(const QRectF& box)
{
    InputLook look;
    look.position.zoomX = box.width();
    look.position.zoomY = box.height();
    look.position.panX = (box.center().x() - 0.5) * 2.0;
    look.position.panY = (0.5 - box.center().y()) * 2.0;
    return look;
}

VideoLayer videoLayer(const QUuid& input, const QRectF& box)
{
    VideoLayer l;
    l.input = input;
    l.position = placed(box).position;
    l.position.crop = false;
    return l;
}

QList<int> channelsOf(const Scene& scene)
{
    QList<int> out;
    for (const SceneLayer& l : scene.layers)
        out << l.channel;
    return out;
}

bool near(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

} // namespace

class YouTubeRulesTest : public QObject {
    Q_OBJECT

private slots:
    void noYouTubeInputLeavesTheSceneAlone();
    void youtubeLooksAreNeutralised();
    void smallPlayersGrowAboutTheirCentre();
    void coveringOverlaysAreHeld_data();
    void coveringOverlaysAreHeld();
    void slidingAndZoomingOverlaysReach();
    void bordersReachWithoutTheDrawTest();
    void youtubeOverlaysProtectThemselves();
    void layersAboveAYouTubeLayerGoOff();
    void playersOfMixInputs();
    void deepChainsEnd();
    void graphicsAreas_data();
    void graphicsAreas();
};

void YouTubeRulesTest::noYouTubeInputLeavesTheSceneAlone()
{
    Rig rig;
    const QUuid a = rig.add(InputType::Video);
    const QUuid title = rig.add(InputType::Title);
    rig.drawing << title;
    Scene scene;
    scene.base = a;
    InputLook look = placed(QRectF(0.1, 0.1, 0.05, 0.05));
    look.colourCorrection.gain = {2.0, 2.0, 2.0, 2.0};
    scene.looks.insert(a, look);
    scene.layers = {layer(1, title)};
    const Scene before = scene;
    rig.apply(scene);
    QCOMPARE(scene, before);
    QVERIFY(rig.asked.isEmpty());
}

void YouTubeRulesTest::youtubeLooksAreNeutralised()
{
    Rig rig;
    const QUuid yt = rig.add(InputType::YouTube);
    const QUuid other = rig.add(InputType::Video);

    // A correction alone: the look goes, the input is drawn plain.
    Scene scene;
    scene.base = yt;
    InputLook corrected;
    corrected.colourCorrection.gain = {1.5, 1.5, 1.5, 1.5};
    scene.looks.insert(yt, corrected);
    rig.apply(scene);
    QVERIFY(!scene.looks.contains(yt));

    // With a pan and every pixel setting: the pan stays, the rest goes.
    InputLook busy;
    busy.position.panX = 0.5;
    busy.position.cropX1 = 0.2;
    busy.position.border = true;
    busy.position.borderThickness = 4;
    busy.adjust.alpha = 100;
    busy.key.enabled = true;
    busy.key.keyFillInput = other;
    busy.effects.append(InputEffect(InputEffectType::GaussianBlur));
    busy.layers[0] = videoLayer(other, QRectF(0, 0, 0.5, 0.5));
    busy.sharpen = true;
    busy.aspectMode = AspectMode::Widescreen;
    busy.liveVirtualSource = other;
    busy.quoteUnderlay = other;  // kept: drawn over the whole area
    scene.looks.insert(yt, busy);
    rig.apply(scene);
    QVERIFY(scene.looks.contains(yt));
    const InputLook& after = scene.looks.value(yt);
    QCOMPARE(after.position.panX, 0.5);
    QVERIFY(after.position.crop);  // the switch stays, the rectangle is the whole picture
    QCOMPARE(after.position.cropX1, 0.0);
    QVERIFY(!after.position.border);
    QCOMPARE(after.position.borderThickness, 4.0);
    QVERIFY(after.adjust.isIdentity());
    QCOMPARE(after.key, ColourKey());
    QVERIFY(after.effects.isEmpty());
    QVERIFY(!after.hasLayers());
    QVERIFY(!after.sharpen);
    QCOMPARE(after.aspectMode, AspectMode::Source);
    QVERIFY(after.liveVirtualSource.isNull());
    QCOMPARE(after.quoteUnderlay, other);
}

void YouTubeRulesTest::smallPlayersGrowAboutTheirCentre()
{
    Rig rig;
    const QUuid yt = rig.add(InputType::YouTube);
    Scene scene;
    scene.base = yt;
    InputLook tiny;
    tiny.position.zoomX = 0.05;
    tiny.position.zoomY = 0.05;
    tiny.position.panX = 0.4;
    tiny.position.panY = -0.2;
    scene.looks.insert(yt, tiny);
    const QPointF centre = tiny.position.box().center();
    Scene unsized = scene;
    rig.apply(scene);
    const VideoPosition& p = scene.looks.value(yt).position;
    QVERIFY(near(p.zoomX, 200.0 / 1920.0));
    QVERIFY(near(p.zoomY, 200.0 / 1080.0));
    QVERIFY(near(p.box().center().x(), centre.x()));
    QVERIFY(near(p.box().center().y(), centre.y()));

    // Without a known size nothing grows.
    rig.apply(unsized, QSize(0, 1080));
    QCOMPARE(unsized.looks.value(yt).position.zoomX, 0.05);

    // A YouTube overlay layer too, and its crop is dropped.
    Scene overlay;
    overlay.base = rig.add(InputType::Blank);
    SceneLayer small = layer(1, yt, QRectF(0.5, 0.5, 0.02, 0.5));
    small.crop = QRectF(0.25, 0, 0.5, 1);
    overlay.layers = {small};
    rig.apply(overlay);
    const SceneLayer& grown = overlay.layers.first();
    QVERIFY(near(grown.rect.width(), 200.0 / 1920.0));
    QCOMPARE(grown.rect.height(), 0.5);
    QVERIFY(near(grown.rect.center().x(), 0.51));
    QCOMPARE(grown.crop, QRectF(0, 0, 1, 1));
}

void YouTubeRulesTest::coveringOverlaysAreHeld_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("draws");
    QTest::addColumn<bool>("transition");
    QTest::addColumn<bool>("kept");

    QTest::newRow("a title that draws over the player") << 1 << true << false << false;
    QTest::newRow("a title transparent over the player") << 1 << false << false << true;
    QTest::newRow("channel 8") << 8 << true << false << false;
    QTest::newRow("channel 9 never") << 9 << true << false << true;
    QTest::newRow("during a transition") << 1 << true << true << true;
}

void YouTubeRulesTest::coveringOverlaysAreHeld()
{
    QFETCH(int, channel);
    QFETCH(bool, draws);
    QFETCH(bool, transition);
    QFETCH(bool, kept);

    Rig rig;
    const QUuid yt = rig.add(InputType::YouTube);
    const QUuid title = rig.add(InputType::Title);
    if (draws)
        rig.drawing << title;
    Scene scene;
    scene.base = yt;
    if (transition)
        scene.target = rig.add(InputType::Video);
    // The player fills the left half; the title's lower third reaches into it.
    scene.looks.insert(yt, placed(QRectF(0, 0, 0.5, 1)));
    SceneLayer lower = layer(channel, title, QRectF(0.25, 0.6, 0.5, 0.3));
    lower.crop = QRectF(0, 0.5, 1, 0.5);
    scene.layers = {lower};
    rig.apply(scene);

    QCOMPARE(scene.layers.size(), kept ? 1 : 0);
    QCOMPARE(scene.heldChannels, kept ? QList<int>() : QList<int>{channel});
    QCOMPARE(scene.protectedPlayers, kept ? QList<QUuid>() : QList<QUuid>{yt});
    if (channel <= 8 && !transition) {
        // Asked for the part over the player, in the title's own picture
        // (through its crop): the left half, the lower half's rows.
        QCOMPARE(rig.asked.size(), 1);
        QCOMPARE(rig.asked.first().first, title);
        const QRectF part = rig.asked.first().second;
        QVERIFY(near(part.x(), 0.0));
        QVERIFY(part.width() < 0.5 && part.width() > 0.49);
        QVERIFY(near(part.y(), 0.5));
        QVERIFY(near(part.height(), 0.5));
    } else {
        QVERIFY(rig.asked.isEmpty());
    }
}

void YouTubeRulesTest::slidingAndZoomingOverlaysReach()
{
    Rig rig;
    const QUuid yt = rig.add(InputType::YouTube);
    const QUuid card = rig.add(InputType::Title);
    rig.drawing << card;
    const auto run = [&](double progress, const QString& effect) {
        rig.asked.clear();
        Scene scene;
        scene.base = yt;
        // The player on the left, the card beside it at the player's rows.
        scene.looks.insert(yt, placed(QRectF(0, 0.25, 0.5, 0.5)));
        scene.layers = {layer(1, card, QRectF(0.6, 0.5, 0.3, 0.4), progress, effect)};
        rig.apply(scene);
        return scene;
    };

    // Sliding in, it crosses the player's rows: its rows over the player are tested.
    Scene sliding = run(0.5, QStringLiteral("Slide"));
    QVERIFY(sliding.layers.isEmpty());
    QCOMPARE(rig.asked.size(), 1);
    const QRectF rows = rig.asked.first().second;
    QCOMPARE(rows.x(), 0.0);
    QCOMPARE(rows.width(), 1.0);
    QVERIFY(near(rows.y(), 0.0));
    QVERIFY(rows.height() < 0.625 && rows.height() > 0.62);  // rows 0.5 to 0.75 of 0.4

    // Fully in it stays beside the player, without a test.
    QCOMPARE(run(1.0, QStringLiteral("Slide")).layers.size(), 1);
    QVERIFY(rig.asked.isEmpty());
    // A vertical slide keeps to its own columns, which miss the player.
    QCOMPARE(run(0.5, QStringLiteral("VerticalSlide")).layers.size(), 1);
    // A wipe keeps inside its rectangle.
    QCOMPARE(run(0.5, QStringLiteral("Wipe")).layers.size(), 1);

    // Zooming in it may land anywhere: its whole picture is tested.
    QVERIFY(run(0.5, QStringLiteral("Zoom")).layers.isEmpty());
    QCOMPARE(rig.asked.first().second, QRectF(0, 0, 1, 1));
    rig.drawing.clear();
    QCOMPARE(run(0.5, QStringLiteral("Zoom")).layers.size(), 1);
}

void YouTubeRulesTest::bordersReachWithoutTheDrawTest()
{
    Rig rig;
    const QUuid yt = rig.add(InputType::YouTube);
    const QUuid logo = rig.add(InputType::Image);
    Scene scene;
    scene.base = yt;
    scene.looks.insert(yt, placed(QRectF(0, 0, 0.5, 1)));
    // 10 pixels right of the player, with a border of 20.
    SceneLayer framed = layer(2, logo, QRectF(0.5 + 10.0 / 1920.0, 0.1, 0.2, 0.2));
    framed.borderWidth = 20;
    Scene thin = scene;
    scene.layers = {framed};
    rig.apply(scene);
    QVERIFY(scene.layers.isEmpty());
    QCOMPARE(scene.heldChannels, QList<int>{2});
    QVERIFY(rig.asked.isEmpty());

    framed.borderWidth = 5;
    thin.layers = {framed};
    rig.apply(thin);
    QCOMPARE(thin.layers.size(), 1);
}

void YouTubeRulesTest::youtubeOverlaysProtectThemselves()
{
    Rig rig;
    const QUuid blank = rig.add(InputType::Blank);
    const QUuid yt = rig.add(InputType::YouTube);
    const QUuid title = rig.add(InputType::Title);
    rig.drawing << title << yt;

    // Channel 2's player protects itself against 3 to 8, never against 9.
    Scene scene;
    scene.base = blank;
    const QRectF box(0.5, 0.5, 0.4, 0.4);
    scene.layers = {layer(1, title), layer(2, yt, box), layer(3, title, QRectF(0.6, 0.6, 0.1, 0.1)),
                    layer(9, title), layer(5, title, QRectF(0, 0, 0.3, 0.3))};
    rig.apply(scene);
    QCOMPARE(channelsOf(scene), (QList<int>{1, 2, 9, 5}));
    QCOMPARE(scene.heldChannels, QList<int>{3});
    QCOMPARE(scene.protectedPlayers, QList<QUuid>{yt});

    // Over a player of the base it is tested itself first.
    const QUuid base = rig.add(InputType::YouTube);
    Scene over;
    over.base = base;
    over.layers = {layer(4, yt, box), layer(6, title, QRectF(0.6, 0.6, 0.1, 0.1))};
    rig.apply(over);
    QVERIFY(over.layers.isEmpty());
    QCOMPARE(over.heldChannels, (QList<int>{4, 6}));
    QCOMPARE(over.protectedPlayers, QList<QUuid>{base});
}

void YouTubeRulesTest::layersAboveAYouTubeLayerGoOff()
{
    Rig rig;
    const QUuid host = rig.add(InputType::Blank);
    const QUuid yt = rig.add(InputType::YouTube);
    const QUuid drawing = rig.add(InputType::Image);
    const QUuid clear = rig.add(InputType::Image);
    rig.drawing << drawing;
    Scene scene;
    scene.base = host;
    InputLook look;
    const QRectF box(0.25, 0.25, 0.5, 0.5);
    look.layers[0] = videoLayer(drawing, box);
    look.layers[1] = videoLayer(drawing, QRectF(0, 0, 1, 1));
    look.layers[2] = videoLayer(yt, box);
    look.layers[2].position.crop = true;
    look.layers[2].position.cropX1 = 0.3;
    for (int i = 3; i < 10; ++i)
        look.layers[std::size_t(i)] = videoLayer(drawing, QRectF(0.2 + 0.02 * i, 0.3, 0.1, 0.1));
    look.layers[4] = videoLayer(clear, box);                      // transparent there
    look.layers[6] = videoLayer(drawing, QRectF(0.8, 0.8, 0.1, 0.1));  // beside the player
    look.layers[7].position.rotateZ = 30;
    look.layers[7].position.zoomX = look.layers[7].position.zoomY = 0.02;
    look.layers[7].position.panX = -0.49;  // rotated, its box meets the player
    look.layers[8].visible = false;
    scene.looks.insert(host, look);
    rig.apply(scene);

    const InputLook& after = scene.looks.value(host);
    QList<bool> on;
    for (const VideoLayer& l : after.layers)
        on << l.visible;
    QCOMPARE(on, (QList<bool>{true, true, true, false, true, false, true, false, false, false}));
    QVERIFY(!after.layers[2].position.crop);
    QCOMPARE(after.layers[2].position.cropX1, 0.0);
    // A higher layer is asked in its own picture's units.
    const auto fourth = std::find_if(rig.asked.cbegin(), rig.asked.cend(), [&](const auto& a) { return a.first == clear; });
    QVERIFY(fourth != rig.asked.cend());
    QVERIFY(near(fourth->second.x(), 1.0 / 1920.0));
    QVERIFY(near(fourth->second.width(), 1.0 - 1.0 / 960.0));
}

void YouTubeRulesTest::playersOfMixInputs()
{
    Rig rig;
    const QUuid blank = rig.add(InputType::Blank);
    const QUuid mix = rig.add(InputType::Mix);
    const QUuid yt = rig.add(InputType::YouTube);
    const QUuid title = rig.add(InputType::Title);
    rig.drawing << title;
    Scene scene;
    scene.base = blank;
    scene.mixes = {SceneMix{mix, yt, QUuid(), 0.0, QString()}};
    // The Mix input as a picture-in-picture overlay, a title over it.
    scene.layers = {layer(1, mix, QRectF(0.5, 0.5, 0.5, 0.5)), layer(2, title, QRectF(0.7, 0.7, 0.1, 0.1)),
                    layer(3, title, QRectF(0, 0, 0.2, 0.2))};
    // The Mix input's own overlay over its player.
    scene.mixLayers.insert(mix, {layer(1, title, QRectF(0, 0, 0.3, 0.3)), layer(9, title)});
    rig.apply(scene);
    QCOMPARE(channelsOf(scene), (QList<int>{1, 3}));
    QCOMPARE(scene.mixLayers.value(mix).size(), 1);
    QCOMPARE(scene.heldChannels, (QList<int>{1, 2}));
    QCOMPARE(scene.protectedPlayers, QList<QUuid>{yt});

    // While the Mix input switches, its player is not protected.
    scene.mixes.first().target = blank;
    scene.layers = {layer(1, mix), layer(2, title)};
    scene.heldChannels.clear();
    rig.apply(scene);
    QCOMPARE(scene.layers.size(), 2);
}

void YouTubeRulesTest::deepChainsEnd()
{
    // A shows B shows C ... as full-frame layers; the player at the end.
    const auto chain = [](int length) {
        auto rig = std::make_unique<Rig>();
        const QUuid title = rig->add(InputType::Title);
        rig->drawing << title;
        Scene scene;
        QUuid next = rig->add(InputType::YouTube);
        for (int i = 0; i < length; ++i) {
            const QUuid host = rig->add(InputType::Blank);
            InputLook look;
            look.layers[0] = videoLayer(next, QRectF(0, 0, 1, 1));
            scene.looks.insert(host, look);
            next = host;
        }
        scene.base = next;
        scene.layers = {layer(1, title)};
        rig->apply(scene);
        return scene.layers.size();
    };
    QCOMPARE(chain(4), 0);  // found at depth 4
    QCOMPARE(chain(5), 1);  // depth 5: the search ended first
    QCOMPARE(chain(6), 1);

    // Two inputs that show each other end the search too.
    Rig rig;
    const QUuid a = rig.add(InputType::Blank);
    const QUuid b = rig.add(InputType::Blank);
    rig.add(InputType::YouTube);
    Scene scene;
    scene.base = a;
    InputLook la;
    la.layers[0] = videoLayer(b, QRectF(0, 0, 1, 1));
    InputLook lb;
    lb.layers[0] = videoLayer(a, QRectF(0, 0, 1, 1));
    scene.looks.insert(a, la);
    scene.looks.insert(b, lb);
    scene.layers = {layer(1, rig.add(InputType::Title))};
    rig.apply(scene);
    QCOMPARE(scene.layers.size(), 1);
}

void YouTubeRulesTest::graphicsAreas_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("area");

    QTest::newRow("AboveRowA") << "AboveRowA" << true << int(GraphicsArea::AboveRowA);
    QTest::newRow("aboverowb") << "aboverowb" << true << int(GraphicsArea::AboveRowB);
    QTest::newRow("MARGINS") << " MARGINS " << true << int(GraphicsArea::Margins);
    QTest::newRow("MarginsTall") << "marginstall" << true << int(GraphicsArea::MarginsTall);
    QTest::newRow("Centre") << "Centre" << true << int(GraphicsArea::Centre);
    QTest::newRow("center") << "center" << true << int(GraphicsArea::Centre);
    QTest::newRow("other") << "Middle" << false << int(GraphicsArea::Margins);
    QTest::newRow("empty") << "" << false << int(GraphicsArea::Margins);
}

void YouTubeRulesTest::graphicsAreas()
{
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(int, area);
    GraphicsArea parsed = GraphicsArea::Margins;
    QCOMPARE(parseGraphicsArea(text, parsed), read);
    QCOMPARE(int(parsed), area);

    QCOMPARE(youtube::graphicsAreas().size(), 5);
    QCOMPARE(graphicsAreaId(GraphicsArea::MarginsTall), QStringLiteral("MarginsTall"));
    QCOMPARE(graphicsAreaRect(GraphicsArea::Centre), QRect(QPoint(384, 96), QPoint(1535, 743)));
    QCOMPARE(graphicsAreaRect(GraphicsArea::MarginsTall), QRect(QPoint(264, 118), QPoint(1655, 900)));
    QCOMPARE(graphicsAreaRect(GraphicsArea(7)), QRect(QPoint(224, 0), QPoint(1695, 827)));
    QCOMPARE(graphicsAreaId(GraphicsArea(-1)), QStringLiteral("AboveRowA"));
}

QTEST_GUILESS_MAIN(YouTubeRulesTest)
#include "tst_youtuberules.moc"
