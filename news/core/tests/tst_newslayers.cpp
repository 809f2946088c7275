// The news layers of the programme and preview scenes: box labels above
// their overlays and look-layer labels at the bottom, their scale and
// rectangles at 1920x1080 and 1280x720, the sign window's look (crop for
// square, wide and frame-shaped regions, border, round corners), frame
// labels sharing one place, guides only on the preview, the source masks.
#include "engine/settings/settings.h"
#include "engine/tests/enginefixture.h"
#include "news/core/newsarea.h"
#include "news/core/newslayers.h"
#include "news/core/tests/newsareas.h"
#include "render/cpucompositor.h"
#include "video/tests/fakeframesource.h"

#include <QTest>

#include <cmath>

using namespace tolv;
using namespace tolv::news;

namespace {

// Settings that differ from the defaults in the output size alone. The news layers are laid out in
// 1920x1080 reference pixels and rounded to pixels of this size, so a test that checks rounding
// picks its size here.
Settings sized(int w, int h)
{
    Settings settings;
    settings.display.outputSize = QSize(w, h);
    return settings;
}

// A label source that a test input can carry. The label's width does not follow from it here:
// Desk::label() puts the width into the cache by hand.
SourceInfo footage()
{
    SourceInfo info;
    info.kind = SourceKind::Footage;
    info.provider = QStringLiteral("ZBC");
    return info;
}

SceneLayer overlayLayer(int channel, const QUuid& key, const QRectF& rect, double progress = 1.0)
{
    SceneLayer layer;
    layer.channel = channel;
    layer.input = key;
    layer.progress = progress;
    layer.rect = rect;
    return layer;
}

// A layer on channel 0 whose input is a fresh random key that belongs to no input of the desk, so
// it can get no label. The random key also makes two such layers unequal, which lets a test tell
// them apart by comparing whole layers.
SceneLayer featureLayer()
{
    SceneLayer layer;
    layer.channel = 0;
    layer.input = QUuid::createUuid();
    return layer;
}

// Turns reference pixels into the frame fractions that a layer's rect uses: reference(960, 540,
// 480, 270) is (0.5, 0.5, 0.25, 0.25).
QRectF reference(double x, double y, double w, double h)
{
    return QRectF(x / 1920.0, y / 1080.0, w / 1920.0, h / 1080.0);
}

// An engine rig with three inputs, A on the programme and B on the preview. C is added last, and
// two tests rely on that: "SignOn" with "3" shows it, and removing the last input takes it away.
// The members are initialised after the Rig base and before the constructor body, so the keys
// exist when the body puts them on air.
struct Desk : test::Rig {
    QUuid a = add(QStringLiteral("A"), InputType::Camera);
    QUuid b = add(QStringLiteral("B"), InputType::Image);
    QUuid c = add(QStringLiteral("C"), InputType::Image);

    explicit Desk(const Settings& settings = Settings()) : test::Rig(settings)
    {
        state().program = a;
        state().preview = b;
    }
    NewsArea& news() { return *newsAreaOf(engine); }
    // Gives the input a label of the given width (reference pixels).
    void label(const QUuid& key, double width)
    {
        // The source goes to the input and, two lines on, into the cache entry too, together with
        // the runtime's current day. Keep the three in step: an entry for another source or day
        // would not describe this input's label.
        item(key).news.source = footage();
        LabelCacheEntry entry;
        entry.source = item(key).news.source;
        entry.day = news().runtime().day();
        entry.layout.kind = QStringLiteral("자료화면");
        entry.layout.width = width;
        news().runtime().labels.insert(key, entry);
    }
    Scene scene(const QUuid& base, QList<SceneLayer> layers)
    {
        Scene s;
        s.base = base;
        s.layers = std::move(layers);
        return s;
    }
    // Takes the scene by value, so the caller's scene stays as it was and the result holds what
    // the news code added. The flag chooses between the programme (true) and the preview (false).
    Scene newsScene(Scene s, bool program)
    {
        addNewsToScene(news(), s, program);
        return s;
    }
};

// The label rectangle in output fractions for a reference rectangle r at
// output size W x H, with the label height h (reference pixels).
QRectF outputLabel(const QRectF& r, double h, double W, double H)
{
    // The right edge is rounded and the width rounded up, then the left edge follows from both, so
    // a label stays fixed at its right. At 1280x720 a label 240 wide that ends at x 1000 ends at
    // round(666.67) = 667, is 160 wide and starts at 507. Its height of 40 becomes ceil(26.67) =
    // 27.
    const double kx = W / 1920.0, ky = H / 1080.0;
    const double right = std::round(kx * (r.x() + r.width()));
    const double width = std::ceil(kx * r.width());
    return QRectF((right - width) / W, std::round(ky * r.y()) / H, width / W, std::ceil(ky * h) / H);
}

} // namespace

// Each slot builds its own Desk, so no test depends on the order or on what another one left
// behind. A slot ending in _data fills the table for the slot of the same name, which then runs
// once per row.
class NewsLayersTest : public QObject {
    Q_OBJECT

private slots:
    void boxLabelScale_data();
    void boxLabelScale();
    void labelsAboveTheirOverlays();
    void lookLayerLabelsAtTheBottom();
    void unlabelledPictures();
    void signWindow_data();
    void signWindow();
    void roundSignWindow();
    void noSignWindow();
    void signWindowOnTheProgramme();
    void frameLabelsShareOnePlace();
    void guidesOnlyOnPreview();
    void masks();
    void noOutputSize();
};

void NewsLayersTest::boxLabelScale_data()
{
    QTest::addColumn<QSize>("output");
    QTest::addColumn<double>("boxWidth");
    QTest::addColumn<double>("labelWidth");
    QTest::addColumn<double>("scale");
    // 300 x 0.56 = 168, which leaves 32 of the box's 200 pixels free.
    QTest::newRow("wide label shrinks") << QSize(1920, 1080) << 200.0 << 300.0 << 0.56;
    // Leaving 32 pixels free in a box of 60 would ask for 28 / 100 = 0.28. The expected scale is
    // 0.4, so the label stops shrinking there and takes 40 of the 60 pixels.
    QTest::newRow("narrow box keeps 40") << QSize(1920, 1080) << 60.0 << 100.0 << 0.4;
    QTest::newRow("fits") << QSize(1920, 1080) << 600.0 << 240.0 << 1.0;
    // The 720p rows expect the same scales as 1080p, because box and label are compared in
    // reference pixels. The output size enters later, when the rectangle is rounded.
    QTest::newRow("720p") << QSize(1280, 720) << 600.0 << 240.0 << 1.0;
    QTest::newRow("720p shrinks") << QSize(1280, 720) << 200.0 << 300.0 << 0.56;
}

void NewsLayersTest::boxLabelScale()
{
    QFETCH(QSize, output);
    QFETCH(double, boxWidth);
    QFETCH(double, labelWidth);
    QFETCH(double, scale);
    Desk desk(sized(output.width(), output.height()));
    desk.label(desk.c, labelWidth);
    const QRectF box(400.0, 300.0, boxWidth, 300.0);
    // The overlay sits on channel 1 and is 0.7 in. The label has to copy that progress so that
    // both appear together, while its own channel is 0.
    const Scene scene = desk.newsScene(desk.scene(desk.a, {overlayLayer(1, desk.c, reference(400, 300, boxWidth, 300), 0.7)}), true);
    QCOMPARE(scene.layers.size(), 2);
    const SceneLayer& label = scene.layers.at(1);
    QCOMPARE(label.input, newsLabelKey(desk.c));
    QCOMPARE(label.channel, 0);
    QCOMPARE(label.progress, 0.7);
    QCOMPARE(label.effect, QStringLiteral("Fade"));
    QCOMPARE(label.crop, QRectF(0, 0, 1, 1));
    QVERIFY(!label.borderColour.isValid());
    // The place comes from the same boxLabelRect() that the news code offers, called with the
    // scaled width. This test therefore pins the scale and the rounding, not where in the box a
    // label belongs.
    const QRectF r = boxLabelRect(box, labelWidth * scale);
    QVERIFY(std::abs(r.width() - labelWidth * scale) < 1e-9);
    const QRectF expected = outputLabel(r, 40.0 * scale, output.width(), output.height());
    QVERIFY2(std::abs(label.rect.x() - expected.x()) < 1e-9 && std::abs(label.rect.y() - expected.y()) < 1e-9
                 && std::abs(label.rect.width() - expected.width()) < 1e-9
                 && std::abs(label.rect.height() - expected.height()) < 1e-9,
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(label.rect.x()).arg(label.rect.y()).arg(label.rect.width()).arg(label.rect.height())));
    // The label height in output pixels: ceil(40 x scale x H / 1080).
    QCOMPARE(qRound(label.rect.height() * output.height()), int(std::ceil(40.0 * scale * output.height() / 1080.0 - 1e-9)));
    // 40 x 720 / 1080 = 26.67, rounded up to 27. The literal guards against an error that the
    // computed expectation above might share.
    if (output == QSize(1280, 720) && scale == 1.0)
        QCOMPARE(qRound(label.rect.height() * 720), 27);
}

void NewsLayersTest::labelsAboveTheirOverlays()
{
    Desk desk;
    desk.label(desk.b, 100.0);
    desk.label(desk.c, 100.0);
    // The two feature layers stand between the overlays to show that a label goes directly above
    // its own overlay and not on top of the whole stack: four layers and two labels give six.
    const SceneLayer zero = featureLayer(), two = featureLayer();
    const Scene scene = desk.newsScene(desk.scene(desk.a, {zero, overlayLayer(1, desk.b, reference(100, 100, 400, 300)), two,
                                                           overlayLayer(2, desk.c, reference(900, 500, 400, 300))}),
                                       true);
    QCOMPARE(scene.layers.size(), 6);
    QCOMPARE(scene.layers.at(0), zero);
    QCOMPARE(scene.layers.at(1).input, desk.b);
    QCOMPARE(scene.layers.at(2).input, newsLabelKey(desk.b));
    QCOMPARE(scene.layers.at(3), two);
    QCOMPARE(scene.layers.at(4).input, desk.c);
    QCOMPARE(scene.layers.at(5).input, newsLabelKey(desk.c));
    // A full-frame overlay gets no box label.
    const Scene full = desk.newsScene(desk.scene(desk.a, {overlayLayer(1, desk.b, QRectF(0, 0, 1, 1))}), true);
    // The second layer is the frame label. A picture that fills the frame is labelled in the
    // shared source label place, so its y is that of the region and not one worked out from a box.
    QCOMPARE(full.layers.size(), 2);
    QCOMPARE(full.layers.at(1).input, newsLabelKey(desk.b));
    QCOMPARE(full.layers.at(1).rect.y(), std::round(desk.news().newsRegions().sourceLabel.rect.y()) / 1080.0);
}

void NewsLayersTest::lookLayerLabelsAtTheBottom()
{
    Desk desk;
    desk.label(desk.b, 100.0);
    desk.label(desk.c, 100.0);
    // Two look layers of the programme input, and one labelled overlay.
    InputLook look;
    look.layers[0].input = desk.b;
    look.layers[0].position.zoomX = look.layers[0].position.zoomY = 0.25;
    look.layers[1].input = desk.c;
    look.layers[1].position.zoomX = look.layers[1].position.zoomY = 0.5;
    // A pan of 0.5 moves the centre by a quarter of the frame, so this half-size picture covers
    // 960 x 540 at (960, 270), clear of the first one's box.
    look.layers[1].position.panX = 0.5;
    Scene base = desk.scene(desk.a, {overlayLayer(1, desk.c, reference(100, 100, 400, 300))});
    // Looks are stored by input key. This one belongs to the base input, so its two pictures are
    // part of the base picture, and their labels must lie below the overlays that can cover that
    // picture.
    base.looks.insert(desk.a, look);
    const Scene scene = desk.newsScene(base, true);
    QCOMPARE(scene.layers.size(), 4);
    QCOMPARE(scene.layers.at(0).input, newsLabelKey(desk.b));
    QCOMPARE(scene.layers.at(1).input, newsLabelKey(desk.c));
    QCOMPARE(scene.layers.at(2).input, desk.c);
    // C appears twice, in the look and as an overlay, and each appearance gets its own label with
    // the same key. A label key alone therefore does not identify one layer of a scene.
    QCOMPARE(scene.layers.at(3).input, newsLabelKey(desk.c));
    // The first look layer's box is the middle quarter: 480 x 270 at (720, 405).
    const QRectF r = boxLabelRect(QRectF(720, 405, 480, 270), 100.0);
    QCOMPARE(scene.layers.at(0).rect, outputLabel(r, 40.0, 1920, 1080));
}

void NewsLayersTest::unlabelledPictures()
{
    Desk desk;
    // B has a label but is not in the scene. The two layers expected below are the two overlays,
    // so a label in the cache adds nothing until its input is shown.
    desk.label(desk.b, 100.0);
    // An overlay without a label, and one whose input is gone.
    const QUuid gone = QUuid::createUuid();
    const Scene scene = desk.newsScene(
        desk.scene(desk.a, {overlayLayer(1, desk.c, reference(0, 0, 400, 300)), overlayLayer(2, gone, reference(0, 0, 400, 300))}),
        true);
    QCOMPARE(scene.layers.size(), 2);
}

void NewsLayersTest::signWindow_data()
{
    QTest::addColumn<QRectF>("region");
    QTest::addColumn<QRectF>("crop");
    // The frame's aspect: the whole picture at a quarter of the frame.
    QTest::newRow("16:9") << QRectF(1440, 810, 480, 270) << QRectF(0, 0, 1, 1);
    // Square: the centred band of width 9 / 16.
    QTest::newRow("square") << QRectF(1500, 600, 300, 300) << QRectF(0.5 - 0.5625 / 2, 0, 0.5625, 1);
    // Wider than 16:9: a band of height r = (16/9) / 4, its top at 0.4 - r / 2.
    const double r = (16.0 / 9.0) / 4.0;
    QTest::newRow("wide") << QRectF(1000, 800, 800, 200) << QRectF(0, 0.4 - r / 2, 1, r);
    // A little wider than 16:9: the band would start above the picture, so it starts at its top.
    QTest::newRow("a little wide") << QRectF(1200, 700, 600, 300) << QRectF(0, 0, 1, (16.0 / 9.0) / 2.0);
}

void NewsLayersTest::signWindow()
{
    QFETCH(QRectF, region);
    QFETCH(QRectF, crop);
    Desk desk;
    ProductionNews& production = desk.news().mutableProduction();
    production.sign.on = true;
    production.sign.input = desk.c;
    // With the custom size the region is the rectangle set on the next line. The map is read back
    // first, so a failure there points at the regions and not at the layer code.
    production.sign.size = SignSize::Custom;
    production.sign.rect = region;
    const RegionMap map = desk.news().newsPreviewRegions();
    QCOMPARE(map.sign.rect, region);
    QVERIFY(map.sign.visible);

    const Scene scene = desk.newsScene(desk.scene(desk.b, {}), false);
    const QUuid key = newsSignKey(false);
    QVERIFY(!scene.layers.isEmpty());
    const SceneLayer& layer = scene.layers.last();
    QCOMPARE(layer.input, key);
    // The layer covers the full frame, because place, crop and border of the window live in the
    // look stored under the sign key. Layer and look have to be added together: a layer without
    // its look would have no window to show.
    QCOMPARE(layer.rect, QRectF(0, 0, 1, 1));
    QCOMPARE(layer.effect, QStringLiteral("Fade"));
    QCOMPARE(layer.progress, std::clamp(map.sign.opacity, 0.0, 1.0));
    QVERIFY(scene.looks.contains(key));
    const InputLook look = scene.looks.value(key);
    QCOMPARE(look.layers[0].input, desk.c);
    QVERIFY(look.layers[0].visible);
    for (std::size_t i = 1; i < look.layers.size(); ++i)
        QVERIFY(look.layers[i].input.isNull());
    const VideoPosition& p = look.layers[0].position;
    QVERIFY(p.crop);
    QVERIFY(std::abs(p.cropRect().x() - crop.x()) < 1e-9);
    QVERIFY(std::abs(p.cropRect().y() - crop.y()) < 1e-9);
    QVERIFY(std::abs(p.cropRect().width() - crop.width()) < 1e-9);
    QVERIFY(std::abs(p.cropRect().height() - crop.height()) < 1e-9);
    // The kept band fills the region exactly.
    const QRectF box = p.box();
    const QRectF shown(box.x() + box.width() * crop.x(), box.y() + box.height() * crop.y(), box.width() * crop.width(),
                       box.height() * crop.height());
    const QRectF want = reference(region.x(), region.y(), region.width(), region.height());
    QVERIFY(std::abs(shown.x() - want.x()) < 1e-9 && std::abs(shown.y() - want.y()) < 1e-9);
    QVERIFY(std::abs(shown.width() - want.width()) < 1e-9 && std::abs(shown.height() - want.height()) < 1e-9);
    if (crop == QRectF(0, 0, 1, 1)) {
        QVERIFY(std::abs(p.zoomX - 0.25) < 1e-12);
        QVERIFY(std::abs(p.zoomY - 0.25) < 1e-12);
    }
    const Theme theme = desk.news().newsTheme();
    QVERIFY(p.border);
    QCOMPARE(p.borderColour, theme.accent);
    // Border sizes in the look are given before the zoom, so the wanted size is divided by it: 3
    // pixels at a zoom of 0.25 are stored as 12.
    QVERIFY(std::abs(p.borderThickness - 3.0 / p.zoomX) < 1e-9);
    QVERIFY(std::abs(p.borderRadius - theme.radius / p.zoomX) < 1e-9);
}

void NewsLayersTest::roundSignWindow()
{
    Desk desk(sized(1280, 720));
    ProductionNews& production = desk.news().mutableProduction();
    production.sign.on = true;
    production.sign.input = desk.c;
    production.sign.shape = SignShape::Circle;
    const RegionMap map = desk.news().newsPreviewRegions();
    QVERIFY(map.signCircle);
    const Scene scene = desk.newsScene(desk.scene(desk.b, {}), false);
    const VideoPosition p = scene.looks.value(newsSignKey(false)).layers[0].position;
    // The width of the region in output pixels. Half of it as corner radius turns a square window
    // into a circle. The border shrinks with the output height in the same way, 3 x 720 / 1080 =
    // 2, and both are then divided by the zoom.
    const double pw = map.sign.rect.width() * 1280.0 / 1920.0;
    QVERIFY(std::abs(p.borderRadius - pw / 2.0 / p.zoomX) < 1e-9);
    QVERIFY(std::abs(p.borderThickness - 3.0 * (720.0 / 1080.0) / p.zoomX) < 1e-9);
}

void NewsLayersTest::noSignWindow()
{
    Desk desk;
    ProductionNews& production = desk.news().mutableProduction();
    production.sign.input = desk.c;
    // Off: no look, no layer.
    Scene scene = desk.newsScene(desk.scene(desk.b, {}), false);
    QVERIFY(!scene.looks.contains(newsSignKey(false)));
    // On, but the input is gone.
    production.sign.on = true;
    // Takes C out of the state while the sign still names its key. A sign that is on but points at
    // no input must add neither a look nor a layer.
    desk.state().inputs.removeLast();
    scene = desk.newsScene(desk.scene(desk.b, {}), false);
    QVERIFY(!scene.looks.contains(newsSignKey(false)));
    QVERIFY(scene.layers.isEmpty());
}

void NewsLayersTest::signWindowOnTheProgramme()
{
    // A red programme; the sign window (a sixteenth, lower right) shows a blue
    // input once the director has moved it in, and the red again once it is off.
    Desk desk;
    test::FakeFrameSource frames;
    QImage red(1920, 1080, QImage::Format_ARGB32_Premultiplied), blue(red.size(), red.format());
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    frames.set(desk.a, red);
    frames.set(desk.c, blue);
    CpuCompositor compositor(frames, QSize(1920, 1080));
    // Moves the engine to the given time, draws its programme scene over an empty preview and
    // returns a copy of the picture, so a later shot does not change it. The compositor takes
    // nanoseconds, hence the factor of a million, and finishFrame() has to come before the image
    // is read.
    const auto shot = [&](qint64 ms) {
        desk.tickAt(ms);
        compositor.render(desk.engine.programScene(), Scene(), quint64(ms), ms * 1000000);
        compositor.finishFrame();
        return *compositor.busImage(Bus::Programme);
    };
    QVERIFY(desk.engine.dispatch(QStringLiteral("SignOn"), QStringLiteral("3")).ok);
    // The first tick after a command starts the move and the later one, five seconds on, finds it
    // finished. Switching off needs the same pair, and the times must keep rising.
    shot(0);
    QImage picture = shot(5000);
    QCOMPARE(QColor(picture.pixel(1584, 891)), QColor(Qt::blue));
    QCOMPARE(QColor(picture.pixel(200, 200)), QColor(Qt::red));
    QVERIFY(desk.engine.dispatch(QStringLiteral("SignOff")).ok);
    shot(5001);
    picture = shot(10000);
    QCOMPARE(QColor(picture.pixel(1584, 891)), QColor(Qt::red));
}

void NewsLayersTest::frameLabelsShareOnePlace()
{
    Desk desk;
    // The labels differ in width, 200 and 300, so sharing one place can mean the same right edge
    // and top but not the same left edge.
    desk.label(desk.a, 200.0);
    desk.label(desk.b, 300.0);
    // On the preview: the label of the full-frame picture, right-aligned in its place.
    Scene scene = desk.newsScene(desk.scene(desk.b, {}), false);
    const RegionMap map = desk.news().newsPreviewRegions();
    QVERIFY(map.sourceLabel.rect.width() > 0.0);
    QCOMPARE(scene.layers.size(), 1);
    const QRectF place = map.sourceLabel.rect;
    const QRectF one = outputLabel(QRectF(place.right() - 300.0, place.y(), 300.0, 40.0), 40.0, 1920, 1080);
    QCOMPARE(scene.layers.at(0).input, newsLabelKey(desk.b));
    QCOMPARE(scene.layers.at(0).rect, one);
    QCOMPARE(scene.layers.at(0).progress, 1.0);

    // On the programme during a transition both labels cross-fade in one place.
    desk.state().transition.running = true;
    desk.state().transition.from = desk.a;
    desk.state().transition.to = desk.b;
    desk.state().transition.progress = 0.25;
    // Two ticks a minute apart let the regions settle after the transition was set up. The label
    // region must be visible before its opacity can be used below.
    desk.tickAt(0);
    desk.tickAt(60000);
    const RegionMap programme = desk.news().newsRegions();
    QVERIFY(programme.sourceLabel.visible);
    Scene s = desk.scene(desk.a, {});
    s.target = desk.b;
    s.progress = 0.25;
    scene = desk.newsScene(s, true);
    QCOMPARE(scene.layers.size(), 2);
    const double right = std::round(programme.sourceLabel.rect.right());
    for (const SceneLayer& layer : scene.layers) {
        QCOMPARE(layer.rect.right() * 1920.0, right);
        QCOMPARE(layer.rect.y(), std::round(programme.sourceLabel.rect.y()) / 1080.0);
    }
    QCOMPARE(scene.layers.at(0).input, newsLabelKey(desk.a));
    // At a progress of 0.25 the outgoing label has 0.75 and the incoming one 0.25. The weights add
    // up to 1, so together the labels never exceed the opacity of their place.
    QCOMPARE(scene.layers.at(0).progress, 0.75 * programme.sourceLabel.opacity);
    QCOMPARE(scene.layers.at(1).input, newsLabelKey(desk.b));
    QCOMPARE(scene.layers.at(1).progress, 0.25 * programme.sourceLabel.opacity);
}

void NewsLayersTest::guidesOnlyOnPreview()
{
    Desk desk;
    desk.label(desk.b, 200.0);
    desk.news().mutableProduction().guides = true;
    ProductionNews& production = desk.news().mutableProduction();
    production.sign.on = true;
    production.sign.input = desk.c;
    const Scene preview = desk.newsScene(desk.scene(desk.b, {}), false);
    // Sign window, then the frame label, then the guides on top.
    QCOMPARE(preview.layers.size(), 3);
    QCOMPARE(preview.layers.at(0).input, newsSignKey(false));
    QCOMPARE(preview.layers.at(1).input, newsLabelKey(desk.b));
    QCOMPARE(preview.layers.at(2).input, newsGuidesKey());
    QCOMPARE(preview.layers.at(2).effect, QStringLiteral("Cut"));
    QCOMPARE(preview.layers.at(2).progress, 1.0);
    QCOMPARE(preview.layers.at(2).rect, QRectF(0, 0, 1, 1));
    // Guides and sign are still switched on here. The programme scene leaves the guides out
    // because it is the programme, not because the setting changed.
    const Scene programme = desk.newsScene(desk.scene(desk.a, {}), true);
    for (const SceneLayer& layer : programme.layers)
        QVERIFY(layer.input != newsGuidesKey());
    // Through the engine's own scenes too.
    QCOMPARE(desk.engine.previewScene().layers.last().input, newsGuidesKey());
    // The check for an empty list comes first because last() may not be called on an empty list.
    QVERIFY(desk.engine.programScene().layers.isEmpty() || desk.engine.programScene().layers.last().input != newsGuidesKey());
}

void NewsLayersTest::masks()
{
    InputItem item;
    SourceMask off;
    off.enabled = false;
    SourceMask empty;
    empty.w = 0.0;
    SourceMask solid;
    solid.style = MaskStyle::Solid;
    solid.colour = QColor(10, 200, 30);
    solid.x = 0.1;
    solid.y = 0.2;
    solid.w = 0.3;
    solid.h = 0.4;
    SourceMask blur;
    blur.style = MaskStyle::Gaussian;
    blur.shape = MaskShape::Ellipse;
    blur.amount = 60.0;
    SourceMask odd;
    odd.style = MaskStyle(7);
    // Five masks go in and three come out: the disabled one and the one without width are dropped,
    // and the rest keep their order.
    item.news.source.masks = {off, empty, solid, blur, odd};
    InputLook look;
    // A mask that is already in the look. It stays at index 0, so the new ones are appended from
    // index 1 and the size checked below is 1 + 3 = 4.
    look.newsMasks.append(LookMask{QRectF(0, 0, 1, 1), false, 0, 5, QColor()});
    addNewsMasks(item, look);
    QCOMPARE(look.newsMasks.size(), 4);
    const LookMask& s = look.newsMasks.at(1);
    QCOMPARE(s.rect, QRectF(0.1, 0.2, 0.3, 0.4));
    // The look stores the style as a plain number: solid is 2, Gaussian 0, and a value outside the
    // enum, such as the 7 above, becomes 1. Changing the order of the enum must not change these
    // numbers.
    QCOMPARE(s.style, 2);
    QVERIFY(!s.ellipse);
    QCOMPARE(s.colour, QColor(10, 200, 30));
    QCOMPARE(s.amount, 28);
    QCOMPARE(look.newsMasks.at(2).style, 0);
    QVERIFY(look.newsMasks.at(2).ellipse);
    QCOMPARE(look.newsMasks.at(2).amount, 60);
    QCOMPARE(look.newsMasks.at(3).style, 1);

    // The engine's look hook hands them on.
    test::Rig rig;
    const QUuid key = rig.add(QStringLiteral("A"));
    rig.item(key).news.source.masks = {solid};
    InputLook fromEngine;
    rig.engine.adjustLook(rig.item(key), fromEngine);
    QCOMPARE(fromEngine.newsMasks.size(), 1);
}

void NewsLayersTest::noOutputSize()
{
    // A width of 0 leaves nothing to divide by when pixels become fractions. The label and the
    // guides would both be due here, yet the scene keeps just its overlay.
    Desk desk(sized(0, 1080));
    desk.label(desk.c, 100.0);
    desk.news().mutableProduction().guides = true;
    const Scene scene = desk.newsScene(desk.scene(desk.b, {overlayLayer(1, desk.c, reference(0, 0, 400, 300))}), false);
    QCOMPARE(scene.layers.size(), 1);
}

QTEST_MAIN(NewsLayersTest)
#include "tst_newslayers.moc"
