// The news layers' pictures in the media cache, driven through the news
// functions: label pictures appear, follow their inputs and go; only changed
// labels are rendered again; the guide overlay follows its switch, its map
// and its placeholders. Also the signatures that decide a new render, and
// the region maps' equality.
#include "engine/tests/enginefixture.h"
#include "news/core/newsarea.h"
#include "news/core/newsgrid.h"
#include "news/core/newslayerpictures.h"
#include "news/core/newslook.h"
#include "news/core/newsruntime.h"
#include "news/core/text/newstext.h"
#include "news/core/sourcelabel.h"
#include "news/core/tests/newsareas.h"
#include "render/cpucompositor.h"
#include "render/mediacache.h"

#include <QPainter>
#include <QTest>

#include <cmath>

#include <optional>

using namespace tolv;
using namespace tolv::news;

namespace {

const QString kFootage = QStringLiteral(R"({"kind":"footage","provider":"YTN"})");

// Adds a media cache and the news layers to the shared engine fixture and hides its name within
// this file. The cache must be declared before the layers, because members are built in
// declaration order and the layers are constructed from the cache. Destruction runs the other way
// round, so the layers go first.
struct Desk : test::Desk {
    MediaCache cache;
    NewsLayers layers;

    explicit Desk(QSize size = QSize(1920, 1080)) : cache(engine, size), layers(engine, cache) {}

    NewsArea& news() { return *newsAreaOf(engine); }
    QString name(const QUuid& key) const { return key.toString(QUuid::WithoutBraces); }
    // QVERIFY returns from the function it stands in. A rejected SourceSet call therefore marks
    // the test as failed but leaves only this helper, and the calling test carries on.
    void source(const QUuid& key, const QString& json) { QVERIFY(call("SourceSet", name(key), json).ok); }
    // The tests detect a new render by comparing this number before and after a frame: equal means
    // the stored picture was left alone, greater means it was replaced.
    quint64 labelRevision(const QUuid& key) const { return cache.frameRevision(newsLabelKey(key)); }
    bool hasLabel(const QUuid& key) const { return cache.graphicKeys().contains(newsLabelKey(key)); }
    bool hasGuides() const { return cache.graphicKeys().contains(newsGuidesKey()); }
    quint64 guidesRevision() const { return cache.frameRevision(newsGuidesKey()); }
};

// Two accents of one hue too dark to read on the theme's surface: both
// become the same readable accentText, so the themes differ in their accent
// only.
std::optional<std::pair<QColor, QColor>> accentsWithOneText(const Theme& base)
{
    // Tries twelve hues, 30 degrees apart, at lightness 20 and 30 of 255. Readability depends on
    // the base theme's surface, so a fixed pair could stop working when that theme changes; the
    // caller has to check for an empty result.
    for (int hue = 0; hue < 360; hue += 30) {
        const QColor a = QColor::fromHsl(hue, 255, 20);
        const QColor b = QColor::fromHsl(hue, 255, 30);
        const Theme ta = withAccent(base, a), tb = withAccent(base, b);
        // Both halves matter. Equal accents would make the test prove nothing, and different
        // accentText values would rightly cause a new render.
        if (ta.accent != tb.accent && ta.accentText == tb.accentText)
            return std::make_pair(a, b);
    }
    return std::nullopt;
}

} // namespace

// Tests that need an engine build their own Desk, so no state passes between them. A slot ending
// in _data supplies the rows for the slot of the same name, which then runs once per row.
class NewsLayerPicturesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before the first test, and a failure here keeps the others from running.
    void initTestCase() { QVERIFY(ensureFonts()); }

    void labelOnTheProgramme();
    void aFadingLabelEndsOpaqueOnTheLastAnnouncedScene();
    void noLabelsNoPictures();
    void labelFollowsItsInput();
    void deletedInputLosesItsLabel();
    void onlyChangedLabelsRender();
    void themeChanges();
    void followsTheBroadcastDay();
    void guidesOffAndOn();
    void placeholderOrderRenders();
    void signatures_data();
    void signatures();
    void regionMapEquality_data();
    void regionMapEquality();
};

void NewsLayerPicturesTest::labelOnTheProgramme()
{
    // A red Colour input on the programme: its label's plate appears in the
    // top right corner the coordinator keeps for it (right edge 1824, top 54),
    // the theme's surface at 0.88 over the red.
    Desk desk;
    QVERIFY(desk.call("AddInput", QString(), QStringLiteral("Colour|FF0000")).ok);
    const QUuid red = desk.engine.lastAddedKey();
    desk.cache.sync();
    QVERIFY(desk.call("CutDirect", desk.name(red)).ok);
    CpuCompositor compositor(desk.cache, QSize(1920, 1080));
    // One full frame: the engine moves to the given time, the layers bring their pictures up to
    // date, and only then is the programme composited. Rendering before onFrame() would use the
    // pictures of the frame before. The last argument is the same time in nanoseconds, so 5000 ms
    // becomes 5000000000.
    const auto shot = [&](qint64 ms) {
        desk.tickAt(ms);
        desk.layers.onFrame();
        compositor.render(desk.engine.programScene(), Scene(), quint64(ms), ms * 1000000);
        compositor.finishFrame();
        return *compositor.busImage(Bus::Programme);
    };
    shot(0);
    // The sample point lies 8 pixels inside the label's right edge and 6 below its top. It must be
    // plain red before the label exists, or the later comparison would say little.
    QCOMPARE(QColor(shot(5000).pixel(1816, 60)), QColor(Qt::red));
    desk.source(red, kFootage);
    // This frame lets the label start its fade-in. The one at 10000 comes almost five seconds
    // later, when the label stands at full opacity.
    shot(5001);
    const QImage picture = shot(10000);
    QColor plate = desk.news().newsTheme().surface;
    plate.setAlphaF(0.88f);
    // The expected colour is blended by QPainter in a single pixel. Red adds about 0.12 × 255 = 31
    // to the red channel and nothing to the other two. The compositor may round differently, hence
    // the tolerance of 2 per channel.
    QImage expected(1, 1, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::red);
    // The painter is a temporary and ends with this statement, so the pixel is finished before it
    // is read below.
    QPainter(&expected).fillRect(0, 0, 1, 1, plate);
    const QColor seen(picture.pixel(1816, 60)), want(expected.pixel(0, 0));
    QVERIFY2(std::abs(seen.red() - want.red()) <= 2 && std::abs(seen.green() - want.green()) <= 2
                 && std::abs(seen.blue() - want.blue()) <= 2,
             qPrintable(seen.name() + QLatin1Char(' ') + want.name()));
    // Just right of the label and just above it: the red.
    QCOMPARE(QColor(picture.pixel(1826, 60)), QColor(Qt::red));
    QCOMPARE(QColor(picture.pixel(1816, 52)), QColor(Qt::red));
    // The label's left edge: its width, right-aligned at 1824.
    const double width = desk.news().newsLabelLayout(red).width;
    // Samples 3 pixels to either side of the computed edge, which leaves room for a fractional
    // width. A width of 300 would put the edge at 1524 and the samples at 1521 and 1527.
    QCOMPARE(QColor(picture.pixel(int(1824 - width) - 3, 74)), QColor(Qt::red));
    QVERIFY(QColor(picture.pixel(int(1824 - width) + 3, 74)) != QColor(Qt::red));
}

void NewsLayerPicturesTest::aFadingLabelEndsOpaqueOnTheLastAnnouncedScene()
{
    // A renderer builds the programme again only when the engine's render
    // revision moves. A label fading in on the programme must therefore be
    // announced on the frame its fade lands, or the programme keeps it just
    // short of full opacity.
    Desk desk;
    QVERIFY(desk.call("AddInput", QString(), QStringLiteral("Colour|FF0000")).ok);
    const QUuid red = desk.engine.lastAddedKey();
    QVERIFY(desk.call("CutDirect", desk.name(red)).ok);
    desk.tickAt(0);
    desk.tickAt(5000);
    desk.source(red, kFootage);
    // Finds the label by its cache key, wherever it stands in the layer order, and returns a copy
    // that outlives the scene. Empty while the scene has no such layer.
    const auto labelLayer = [&red](const Scene& scene) -> std::optional<SceneLayer> {
        for (const SceneLayer& layer : scene.layers) {
            if (layer.input == newsLabelKey(red))
                return layer;
        }
        return std::nullopt;
    };
    const int fadeMs = desk.news().newsTheme().motion.base;
    // Read after the label was set, so that the loop counts only revisions raised by the ticks
    // themselves.
    quint64 seen = desk.engine.renderRevision();
    Scene announced = desk.engine.programScene();
    QList<double> steps;
    // Frames every 40 ms, one of them exactly where the fade ends.
    for (qint64 ms = 5000 + 40; ms <= 5000 + fadeMs + 200; ms += 40) {
        desk.tickAt(ms);
        // Does what a renderer does: without a new revision the scene is not looked at, and the
        // last announced one stays in use.
        if (desk.engine.renderRevision() == seen)
            continue;
        seen = desk.engine.renderRevision();
        announced = desk.engine.programScene();
        if (const std::optional<SceneLayer> layer = labelLayer(announced))
            steps.append(layer->progress);
    }
    // Keeps the premise of the 40 ms steps. With a fade of 200 ms the frames run from 5040 to 5400
    // and one lands on 5200; a length such as 250 would have no frame at its end.
    QVERIFY(fadeMs % 40 == 0);
    // At least three announced steps show a gradual fade and not a single jump to the end.
    QVERIFY2(steps.size() >= 3, qPrintable(QString::number(steps.size())));
    QVERIFY(steps.first() < 1.0); // it did fade in
    QCOMPARE(steps.last(), 1.0);
    // The regions in use have reached the director's target, so no movement is left over.
    QVERIFY(desk.news().newsRegions() == desk.news().runtime().director.target());
    // The current scene equals the last announced one, so nothing changed after it without a new
    // revision.
    QCOMPARE(announced, desk.engine.programScene());
}

void NewsLayerPicturesTest::noLabelsNoPictures()
{
    Desk desk;
    desk.layers.onFrame();
    // No SourceSet or NewsGuides call came before, so the frame must leave the cache without any
    // graphic key, the guides' included.
    QVERIFY(desk.cache.graphicKeys().isEmpty());
}

void NewsLayerPicturesTest::labelFollowsItsInput()
{
    Desk desk;
    desk.source(desk.c, kFootage);
    QVERIFY(!desk.hasLabel(desk.c)); // only at the next frame
    desk.layers.onFrame();
    // Comparing the whole list also proves that no other label and no guide overlay slipped in.
    QCOMPARE(desk.cache.graphicKeys(), QList<QUuid>{newsLabelKey(desk.c)});
    const SourceLabelLayout layout = desk.news().newsLabelLayout(desk.c);
    QCOMPARE(layout.kind, QStringLiteral("자료화면"));
    // Rendered directly from the same layout, theme and size, then compared pixel for pixel. The
    // size has to match the one Desk gives the cache by default.
    const QImage expected = renderSourceLabel(layout, desk.news().newsTheme(), QSize(1920, 1080));
    QCOMPARE(desk.cache.frame(newsLabelKey(desk.c)), expected);

    // Switching the last label off removes its picture on the next frame.
    desk.source(desk.c, QStringLiteral(R"({"kind":"none"})"));
    desk.layers.onFrame();
    QVERIFY(desk.cache.graphicKeys().isEmpty());
}

void NewsLayerPicturesTest::deletedInputLosesItsLabel()
{
    Desk desk;
    desk.source(desk.b, kFootage);
    desk.source(desk.c, kFootage);
    desk.layers.onFrame();
    // Both labels must exist first, or the missing one at the end would prove nothing.
    QVERIFY(desk.hasLabel(desk.b) && desk.hasLabel(desk.c));
    QVERIFY(desk.call("RemoveInput", desk.name(desk.c)).ok);
    desk.layers.onFrame();
    QVERIFY(desk.hasLabel(desk.b));
    QVERIFY(!desk.hasLabel(desk.c));
}

void NewsLayerPicturesTest::onlyChangedLabelsRender()
{
    Desk desk;
    desk.source(desk.b, kFootage);
    desk.source(desk.c, kFootage);
    desk.layers.onFrame();
    // Both revisions are taken after the first render, as the base for telling the changed label
    // from the untouched one.
    const quint64 b = desk.labelRevision(desk.b), c = desk.labelRevision(desk.c);
    desk.source(desk.c, QStringLiteral(R"({"provider":"KBS"})"));
    desk.layers.onFrame();
    QCOMPARE(desk.labelRevision(desk.b), b);
    QVERIFY(desk.labelRevision(desk.c) > c);
    // A frame after an unrelated change renders nothing.
    const quint64 cache = desk.cache.revision();
    // This time the revision of the whole cache is compared, so a render of any picture would
    // show, not just one of these two labels.
    QVERIFY(desk.call("Cut").ok);
    desk.layers.onFrame();
    QCOMPARE(desk.cache.revision(), cache);
}

void NewsLayerPicturesTest::themeChanges()
{
    Desk desk;
    desk.source(desk.b, kFootage);
    desk.layers.onFrame();
    const quint64 before = desk.labelRevision(desk.b);

    const auto accents = accentsWithOneText(desk.news().newsTheme());
    QVERIFY(accents);
    // The colour is written straight into the production and not through a command, so newsDirty()
    // has to be called by hand before the frame.
    auto accent = [&](const QColor& colour) {
        desk.news().mutableProduction().accent = colour;
        desk.news().newsDirty(false);
        desk.layers.onFrame();
    };
    accent(accents->first);
    const quint64 afterFirst = desk.labelRevision(desk.b);
    QVERIFY(afterFirst > before); // its accentText differs from the theme's own
    // Another accent, but surface, accentText and ink as they were.
    accent(accents->second);
    // Makes sure the second accent really took effect. Otherwise the unchanged revision below
    // could simply mean that nothing had happened.
    QVERIFY(desk.news().newsTheme().accent != withAccent(desk.news().newsTheme(), accents->first).accent);
    QCOMPARE(desk.labelRevision(desk.b), afterFirst);

    QVERIFY(desk.call("ThemeSet", QString(), QStringLiteral("white")).ok);
    desk.layers.onFrame();
    QVERIFY(desk.labelRevision(desk.b) > afterFirst);
    // A higher revision only shows that something was rendered; this shows that it was rendered
    // with the new theme.
    QCOMPARE(desk.cache.frame(newsLabelKey(desk.b)),
             renderSourceLabel(desk.news().newsLabelLayout(desk.b), desk.news().newsTheme(), QSize(1920, 1080)));
}

void NewsLayerPicturesTest::followsTheBroadcastDay()
{
    // A relative date reads "어제" against one day and differently against
    // the next; the day moving is enough for a refresh, no signal needed.
    Desk desk;
    // Fixes the day, so that the 14th is yesterday whatever the real date is.
    QVERIFY(desk.call("NewsDate", QString(), QStringLiteral("2026-01-15")).ok);
    desk.source(desk.b, QStringLiteral(R"({"kind":"footage","provider":"YTN","date":"2026-01-14","dateStyle":"relative"})"));
    desk.layers.onFrame();
    const QString yesterday = desk.news().newsLabelLayout(desk.b).text;
    const quint64 before = desk.labelRevision(desk.b);
    // Set directly in the runtime, with no command and no revision change. The 14th is now six
    // days back, and the next line confirms that the wording has changed before the picture is
    // checked.
    desk.news().runtime().broadcastDay = QDate(2026, 1, 20);
    QVERIFY(desk.news().newsLabelLayout(desk.b).text != yesterday);
    desk.layers.onFrame();
    QVERIFY(desk.labelRevision(desk.b) > before);
    QCOMPARE(desk.cache.frame(newsLabelKey(desk.b)),
             renderSourceLabel(desk.news().newsLabelLayout(desk.b), desk.news().newsTheme(), QSize(1920, 1080)));
    // So does the news revision alone: a provider changed behind the
    // engine's signals.
    desk.item(desk.b).news.source.provider = QStringLiteral("KBS");
    // Without this step nothing would tell the layers of the provider written directly above, as
    // the broadcast day stays the same here.
    ++desk.news().runtime().revision;
    desk.layers.onFrame();
    QVERIFY(desk.news().newsLabelLayout(desk.b).text.startsWith(QStringLiteral("KBS")));
    QCOMPARE(desk.cache.frame(newsLabelKey(desk.b)),
             renderSourceLabel(desk.news().newsLabelLayout(desk.b), desk.news().newsTheme(), QSize(1920, 1080)));
}

void NewsLayerPicturesTest::guidesOffAndOn()
{
    Desk desk;
    desk.layers.onFrame();
    QVERIFY(!desk.hasGuides());
    QVERIFY(desk.call("NewsGuides", QString(), QStringLiteral("on")).ok);
    desk.layers.onFrame();
    QVERIFY(desk.hasGuides());
    // This copy keeps its pixels after the overlay has left the cache, so it can be compared with
    // the later renders.
    const QImage picture = desk.cache.frame(newsGuidesKey());
    QCOMPARE(picture.size(), QSize(1920, 1080));
    const quint64 shown = desk.guidesRevision();
    // Nothing changed for the guides: no new render.
    desk.source(desk.c, kFootage);
    desk.layers.onFrame();
    QCOMPARE(desk.guidesRevision(), shown);

    QVERIFY(desk.call("NewsGuides", QString(), QStringLiteral("off")).ok);
    desk.layers.onFrame();
    QVERIFY(!desk.hasGuides());
    // Switching the guides off must remove their picture alone and leave the label's.
    QVERIFY(desk.hasLabel(desk.c));
    QVERIFY(desk.call("NewsGuides", QString(), QStringLiteral("on")).ok);
    desk.layers.onFrame();
    QVERIFY(desk.hasGuides());
    // The label set in the meantime must not alter the overlay: switched on again, it matches the
    // first picture exactly.
    QCOMPARE(desk.cache.frame(newsGuidesKey()), picture);

    // A placeholder changes the map of the preview: the overlay follows.
    QVERIFY(desk.call("NewsGuidePlaceholders", QString(), QStringLiteral("ticker")).ok);
    desk.layers.onFrame();
    QVERIFY(desk.cache.frame(newsGuidesKey()) != picture);
}

void NewsLayerPicturesTest::placeholderOrderRenders()
{
    Desk desk;
    QVERIFY(desk.call("NewsGuides", QString(), QStringLiteral("on")).ok);
    QVERIFY(desk.call("NewsGuidePlaceholders", QString(), QStringLiteral("ticker,topic")).ok);
    desk.layers.onFrame();
    const quint64 first = desk.guidesRevision();
    // The same two placeholders in the other order. The list must count as changed even though its
    // contents are equal as a set.
    QVERIFY(desk.call("NewsGuidePlaceholders", QString(), QStringLiteral("topic,ticker")).ok);
    desk.layers.onFrame();
    QVERIFY(desk.guidesRevision() > first);
}

void NewsLayerPicturesTest::signatures_data()
{
    // Each row names one change, which signatures() applies by comparing strings. An unknown name
    // changes nothing, so a new row that expects "same" would pass without testing anything unless
    // a branch is added for it.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("same");
    QTest::newRow("nothing") << "" << true;
    QTest::newRow("accent") << "accent" << true;
    QTest::newRow("width below a thousandth") << "width-tiny" << true;
    QTest::newRow("surface") << "surface" << false;
    QTest::newRow("accentText") << "accentText" << false;
    QTest::newRow("ink") << "ink" << false;
    QTest::newRow("master size") << "size" << false;
    QTest::newRow("kind") << "kind" << false;
    QTest::newRow("text") << "text" << false;
    QTest::newRow("width") << "width" << false;
    QTest::newRow("pixel size") << "pixelSize" << false;
}

void NewsLayerPicturesTest::signatures()
{
    QFETCH(QString, change);
    QFETCH(bool, same);
    Theme theme = builtinTheme(QStringLiteral("navy"));
    SourceLabelLayout label;
    label.kind = QStringLiteral("자료화면");
    label.text = QStringLiteral("YTN · 2024. 3. 5.");
    // The base for both width rows: 300.0001 must give the same signature, while 300.01 must give
    // another.
    label.width = 300.0;
    QSize size(1920, 1080);
    // The suffix carries what theme and master size contribute, and the label's own values are
    // added to it. The guides' signature below is built on the same suffix.
    const QString before = sourceLabelSignature(label, newsPictureSuffix(theme, size));
    const QString guides = guideSignature(newsPictureSuffix(theme, size), {QStringLiteral("ticker")});
    if (change == "accent")
        theme.accent = Qt::green;
    else if (change == "surface")
        theme.surface = theme.surface.lighter();
    else if (change == "accentText")
        theme.accentText = theme.accentText.lighter();
    else if (change == "ink")
        theme.ink = theme.ink.darker();
    else if (change == "size")
        size = QSize(1280, 720);
    else if (change == "kind")
        label.kind = QStringLiteral("화면제공");
    else if (change == "text")
        label.text = QStringLiteral("KBS");
    else if (change == "width-tiny")
        label.width += 0.0001;
    else if (change == "width")
        label.width += 0.01;
    else if (change == "pixelSize")
        label.pixelSize = 20;
    QCOMPARE(sourceLabelSignature(label, newsPictureSuffix(theme, size)) == before, same);
    // These changes touch the label and not the suffix, so the guides must keep their signature.
    // For "kind", same is false but labelOnly is true, so equality is expected; for "surface" both
    // are false, and the guides must differ too. The prefix test covers both width rows.
    const bool labelOnly = change == "kind" || change == "text" || change.startsWith("width") || change == "pixelSize";
    QCOMPARE(guideSignature(newsPictureSuffix(theme, size), {QStringLiteral("ticker")}) == guides, same || labelOnly);
}

void NewsLayerPicturesTest::regionMapEquality_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("equal");
    QTest::newRow("copy") << "" << true;
    QTest::newRow("one name tag's opacity") << "opacity" << false;
    QTest::newRow("name tag list length") << "length" << false;
    QTest::newRow("bottom line by a hair") << "bottom" << false;
    QTest::newRow("a cutout") << "cutout" << false;
    QTest::newRow("layer") << "layer" << false;
}

void NewsLayerPicturesTest::regionMapEquality()
{
    QFETCH(QString, change);
    QFETCH(bool, equal);
    Region tag;
    tag.visible = true;
    tag.rect = QRectF(100, 700, 500, 120);
    tag.layer = 3;
    tag.opacity = 1.0;
    RegionMap a;
    a.bottomLine = 1012.0;
    // Two tags, so that the opacity row can change the second one. A comparison that stopped at
    // the first would miss it.
    a.nameTags = {tag, tag};
    a.ticker = tag;
    RegionMap b = a;
    if (change == "opacity")
        b.nameTags[1].opacity = 0.999;
    else if (change == "length")
        b.nameTags.append(tag);
    else if (change == "bottom")
        b.bottomLine = 1012.0000001;
    else if (change == "cutout")
        b.ticker.cutouts.append(QRectF(0, 0, 10, 10));
    else if (change == "layer")
        b.ticker.layer = 9;
    // Checked both ways round, because a comparison that walked only the left side's lists could
    // miss an extra entry on the right. In the length row a has two tags and b has three.
    QCOMPARE(a == b, equal);
    QCOMPARE(b == a, equal);
}

// Supplies main(). The moc file is included below it because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(NewsLayerPicturesTest)
#include "tst_newslayerpictures.moc"
