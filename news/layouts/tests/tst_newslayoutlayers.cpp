// The layout layers on a manual clock: the key texts that decide a render,
// which of a layout input's five pictures the media cache holds as its
// background, fade, colour, dividers, tags and the preview change, when they
// are rendered again, and the layout on the programme's pixels.
#include "engine/areacontext.h"
#include "engine/tests/enginefixture.h"
#include "news/core/newsarea.h"
#include "news/core/newsgrid.h"
#include "news/core/newslook.h"
#include "news/layouts/layoutarea.h"
#include "news/layouts/layoutlayers.h"
#include "render/cpucompositor.h"
#include "render/mediacache.h"
#include "video/videoarea.h"

#include <QTest>

#include <algorithm>

using namespace tolv;
using namespace tolv::news;

namespace {

void installTestAreas()
{
    installAreas({
        [](AreaContext& c) { return std::make_unique<video::VideoArea>(c); },
        [](AreaContext& c) { return std::make_unique<NewsArea>(c); },
        [](AreaContext& c) { return std::make_unique<LayoutArea>(c); },
    });
}

QString bare(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

// Inputs A, B, C with the layout area, its media cache and layout layers.
struct Desk : test::Desk {
    MediaCache cache{engine, QSize(1920, 1080)};
    LayoutLayers layers{engine, cache};

    LayoutArea& layout() { return *layoutAreaOf(engine); }
    // AddInput's new input; null when it failed.
    QUuid added(const QString& value)
    {
        return call(QStringLiteral("AddInput"), QString(), value).ok ? engine.lastAddedKey() : QUuid();
    }
    QUuid addLayout(const QString& value) { return added(QStringLiteral("Layout|") + value); }
    // One frame: the engine's tick, then the layers.
    void frame(qint64 ms)
    {
        tickAt(ms);
        layers.onFrame();
    }
    QUuid id(const QUuid& key, LayoutPart part) const { return LayoutArea::layoutPictureKey(key, part); }
    bool has(const QUuid& key, LayoutPart part) const { return cache.graphicKeys().contains(id(key, part)); }
    quint64 revision(const QUuid& key, LayoutPart part) const { return cache.frameRevision(id(key, part)); }
    // The parts held, as the letters g, s, t, n (name tags) and u (guides).
    QString held(const QUuid& key) const
    {
        QString letters;
        const char names[] = "gstnu";
        for (int part = 0; part < 5; ++part) {
            if (has(key, LayoutPart(part)))
                letters += QLatin1Char(names[part]);
        }
        return letters;
    }
};

} // namespace

class NewsLayoutLayersTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void initTestCase() { QVERIFY(ensureFonts()); }

    void keys_data();
    void keys();
    void layoutTheme();
    void onTheProgramme();
    void backgroundKinds_data();
    void backgroundKinds();
    void fadeKeepsBoth();
    void customColour();
    void dividers();
    void guidesFollowThePreview();
    void tagsWhileTheyMove();
    void unchangedFramesRenderNothing();
};

void NewsLayoutLayersTest::keys_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("divider");
    QTest::addColumn<QString>("key"); // after the base key
    QTest::newRow("plain") << "background" << QColor() << false << "||";
    QTest::newRow("colour") << "background" << QColor(0x33, 0x66, 0x99) << false << "|#336699|";
    QTest::newRow("dividers") << "background" << QColor() << true << "||d0,0,956,1080;964.5,0.1,955.5,1079.9;";
    QTest::newRow("both") << "background" << QColor(Qt::red) << true << "|#ff0000|d0,0,956,1080;964.5,0.1,955.5,1079.9;";
    QTest::newRow("guides") << "guides" << QColor(Qt::red) << true << "|0,956,403,229.2,478,1|964.5,955.5,0.30000000000000004,0,1442.25,-1";
}

void NewsLayoutLayersTest::keys()
{
    QFETCH(QString, which);
    QFETCH(QColor, colour);
    QFETCH(bool, divider);
    QFETCH(QString, key);
    Theme theme;
    theme.surface = QColor(0x11, 0x22, 0x33);
    theme.surface2 = QColor(0x44, 0x55, 0x66);
    theme.backdropA = QColor(0x77, 0x88, 0x99);
    theme.backdropB = QColor(0xAA, 0xBB, 0xCC);
    theme.ink2 = QColor(0xDD, 0xEE, 0xFF);
    theme.ink = Qt::red; // not in the key
    theme.accent = Qt::green; // nor this
    const QString base = layoutBaseKey(theme, QSize(1280, 720));
    QCOMPARE(base, QStringLiteral("#112233|#445566|#778899|#aabbcc|#ddeeff|1280x720"));

    LayoutDraw draw;
    draw.colour = colour;
    draw.divider = divider;
    draw.boxRects = {QRectF(0, 0, 956, 1080), QRectF(964.5, 0.1, 955.5, 1079.9)};
    SizeTarget left;
    left.box = draw.boxRects.at(0);
    left.faceY = 403.0;
    left.faceSize = 229.2;
    left.centreX = 478.0;
    left.direction = 1;
    SizeTarget right;
    right.box = draw.boxRects.at(1);
    right.faceY = 0.1 + 0.2;
    right.centreX = 1442.25;
    right.direction = -1;
    draw.targets = {left, right};
    if (which == QLatin1String("background"))
        QCOMPARE(layoutBackgroundKey(base, draw), base + key);
    else
        QCOMPARE(layoutGuidesKey(base, draw), base + key);
    // Without size targets the guides key is the base key alone.
    QCOMPARE(layoutGuidesKey(base, LayoutDraw()), base);
}

void NewsLayoutLayersTest::layoutTheme()
{
    const Theme theme = builtinTheme(QStringLiteral("navy"));
    LayoutDraw draw;
    QCOMPARE(news::layoutTheme(theme, draw), theme);
    draw.colour = QColor(0x33, 0x66, 0x99);
    Theme own = news::layoutTheme(theme, draw);
    QCOMPARE(own.surface2, draw.colour);
    QCOMPARE(own.backdropA, draw.colour);
    QCOMPARE(own.backdropB, draw.colour.lighter(160));
    own.surface2 = theme.surface2;
    own.backdropA = theme.backdropA;
    own.backdropB = theme.backdropB;
    QCOMPARE(own, theme); // nothing else changes
}

void NewsLayoutLayersTest::onTheProgramme()
{
    // A red and a blue Colour input in t11 on the programme: red in the left
    // box, blue in the right, the layout's solid background between them.
    Desk desk;
    const QUuid red = desk.added(QStringLiteral("Colour|red"));
    const QUuid blue = desk.added(QStringLiteral("Colour|blue"));
    const QUuid key = desk.addLayout(QStringLiteral("t11|Box1=%1|Box2=%2").arg(bare(red), bare(blue)));
    QVERIFY(!key.isNull());
    desk.state().program = key;
    desk.cache.sync();
    desk.frame(100);
    QCOMPARE(desk.held(key), QStringLiteral("s"));
    CpuCompositor compositor(desk.cache, QSize(1920, 1080));
    compositor.render(desk.engine.programScene(), Scene(), 100, 100 * 1000000);
    compositor.finishFrame();
    const QImage picture = *compositor.busImage(Bus::Programme);
    QCOMPARE(QColor(picture.pixel(478, 540)), QColor(Qt::red));
    QCOMPARE(QColor(picture.pixel(1442, 540)), QColor(Qt::blue));
    QCOMPARE(QColor(picture.pixel(960, 540)), newsTheme(desk.engine).surface2);

    // Gone from the input list: every picture of it leaves on the next frame.
    desk.state().inputs.removeIf([&key](const InputItem& i) { return i.key == key; });
    desk.frame(140);
    QCOMPARE(desk.held(key), QString());
    QVERIFY(desk.cache.graphicKeys().isEmpty());
    // A layout taken from its input goes the same way.
    const QUuid second = desk.addLayout(QStringLiteral("t11|Background=graphic"));
    desk.frame(180);
    QCOMPARE(desk.held(second), QStringLiteral("g"));
    QVERIFY(desk.call(QStringLiteral("LayoutClear"), bare(second)).ok);
    desk.frame(220);
    QCOMPARE(desk.held(second), QString());
}

void NewsLayoutLayersTest::backgroundKinds_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("held");
    QTest::newRow("graphic") << "graphic" << "g";
    QTest::newRow("solid") << "solid" << "s";
    QTest::newRow("blur") << "blur" << "t";
    QTest::newRow("studio") << "studio,3" << "";
    QTest::newRow("none") << "none" << "";
}

void NewsLayoutLayersTest::backgroundKinds()
{
    QFETCH(QString, background);
    QFETCH(QString, held);
    Desk desk;
    const QUuid key = desk.addLayout(QStringLiteral("pm30|Box1=1|Box2=2|Background=") + background);
    QVERIFY(!key.isNull());
    desk.frame(100);
    QCOMPARE(desk.held(key), held);
    if (held == QLatin1String("t")) {
        const QImage tint = desk.cache.frame(desk.id(key, LayoutPart::Tint));
        QCOMPARE(tint.size(), QSize(16, 9));
    }
}

void NewsLayoutLayersTest::fadeKeepsBoth()
{
    // A graphic background faded to solid over 600 ms: both pictures while
    // the fade runs, then the solid one alone.
    Desk desk;
    const QUuid key = desk.addLayout(QStringLiteral("t11|Box1=1|Box2=2|Background=graphic"));
    desk.frame(1000);
    QCOMPARE(desk.held(key), QStringLiteral("g"));
    LayoutSettings next = desk.item(key).news.layout;
    next.background = LayoutBackground::Solid;
    desk.layout().placeLayout(desk.item(key), next, 600, -1);
    desk.frame(1020);
    QCOMPARE(desk.held(key), QStringLiteral("gs"));
    desk.frame(1400);
    QCOMPARE(desk.held(key), QStringLiteral("gs"));
    desk.frame(1700);
    desk.frame(1720);
    QCOMPARE(desk.held(key), QStringLiteral("s"));
}

void NewsLayoutLayersTest::customColour()
{
    // While a blur background fades to graphic both the tint and the graphic
    // are held. A custom colour repaints the graphic in that colour; the tint
    // follows the production's theme and stays as it was.
    Desk desk;
    const QUuid key = desk.addLayout(QStringLiteral("pm30|Box1=1|Box2=2|Background=blur"));
    desk.frame(1000);
    LayoutSettings next = desk.item(key).news.layout;
    next.background = LayoutBackground::Graphic;
    desk.layout().placeLayout(desk.item(key), next, 60000, -1);
    desk.frame(1020);
    QCOMPARE(desk.held(key), QStringLiteral("gt"));
    const quint64 graphic = desk.revision(key, LayoutPart::Graphic);
    const quint64 tint = desk.revision(key, LayoutPart::Tint);
    const QColor tintColour = desk.cache.frame(desk.id(key, LayoutPart::Tint)).pixelColor(3, 3);
    desk.frame(1040);
    QCOMPARE(desk.revision(key, LayoutPart::Graphic), graphic); // nothing changed, nothing rendered

    desk.item(key).news.layout.backgroundColour = QColor(Qt::red);
    desk.engine.inputsDirty();
    desk.frame(1060);
    QVERIFY(desk.revision(key, LayoutPart::Graphic) > graphic);
    QCOMPARE(desk.revision(key, LayoutPart::Tint), tint);
    QCOMPARE(desk.cache.frame(desk.id(key, LayoutPart::Tint)).pixelColor(3, 3), tintColour);
    const QImage painted = desk.cache.frame(desk.id(key, LayoutPart::Graphic));
    QCOMPARE(painted.pixelColor(20, 1070).red(), 255); // red under a faint white sheen
}

void NewsLayoutLayersTest::dividers()
{
    // Turning dividers on repaints the solid background at the frame's size
    // with the line between t11's boxes.
    Desk desk;
    const QUuid key = desk.addLayout(QStringLiteral("t11|Box1=1|Box2=2"));
    desk.frame(100);
    QCOMPARE(desk.cache.frame(desk.id(key, LayoutPart::Solid)).size(), QSize(16, 9));
    const quint64 before = desk.revision(key, LayoutPart::Solid);
    desk.item(key).news.layout.divider = true;
    desk.engine.inputsDirty();
    desk.frame(120);
    QVERIFY(desk.revision(key, LayoutPart::Solid) > before);
    const QImage solid = desk.cache.frame(desk.id(key, LayoutPart::Solid));
    QCOMPARE(solid.size(), QSize(1920, 1080));
    const Theme theme = newsTheme(desk.engine);
    QVERIFY(solid.pixelColor(959, 540) != theme.surface2);
    QCOMPARE(solid.pixelColor(900, 540), theme.surface2);
}

void NewsLayoutLayersTest::guidesFollowThePreview()
{
    // Size guides only for the layout input in preview, only while they are on.
    Desk desk;
    const QUuid one = desk.addLayout(QStringLiteral("t11|Box1=1|Box2=2"));
    const QUuid two = desk.addLayout(QStringLiteral("pm30|Box1=1|Box2=2"));
    desk.state().preview = one;
    desk.frame(100);
    QVERIFY(!desk.has(one, LayoutPart::Guides));
    desk.layout().runtime().sizeGuides = true;
    desk.frame(120);
    QVERIFY(desk.has(one, LayoutPart::Guides));
    QVERIFY(!desk.has(two, LayoutPart::Guides));
    QCOMPARE(desk.cache.frame(desk.id(one, LayoutPart::Guides)).size(), QSize(1920, 1080));
    desk.state().preview = two;
    desk.frame(140);
    QVERIFY(!desk.has(one, LayoutPart::Guides));
    QVERIFY(desk.has(two, LayoutPart::Guides));
    desk.state().preview = desk.a;
    desk.frame(160);
    QVERIFY(!desk.has(two, LayoutPart::Guides));
    desk.state().preview = one;
    desk.layout().runtime().sizeGuides = false;
    desk.frame(180);
    QVERIFY(!desk.has(one, LayoutPart::Guides));
}

void NewsLayoutLayersTest::tagsWhileTheyMove()
{
    // A person's tag comes in over 320 ms: the tags picture is rendered on
    // every frame of it, then no more; it goes with the tag.
    Desk desk;
    QVERIFY(desk.call(QStringLiteral("PersonAdd"), QString(),
                      QStringLiteral(R"({"id":"kim","name":"김하늘","title":"기자"})"))
                .ok);
    QVERIFY(desk.call(QStringLiteral("PersonAssign"), bare(desk.a), QStringLiteral("kim")).ok);
    const QUuid key = desk.addLayout(QStringLiteral("t11|Box1=1|Box2=2"));
    desk.state().preview = key;
    desk.frame(1000);
    desk.frame(1020);
    QVERIFY(desk.has(key, LayoutPart::Tags));
    quint64 last = desk.revision(key, LayoutPart::Tags);
    for (qint64 t = 1040; t <= 1300; t += 20) {
        desk.frame(t);
        QVERIFY2(desk.revision(key, LayoutPart::Tags) > last, qPrintable(QString::number(t)));
        last = desk.revision(key, LayoutPart::Tags);
    }
    desk.frame(1340);
    last = desk.revision(key, LayoutPart::Tags);
    desk.frame(1360);
    desk.frame(1380);
    QCOMPARE(desk.revision(key, LayoutPart::Tags), last);
    // The picture covers the tag's rectangle only.
    const LayoutDraw draw = desk.layout().layoutDraw(key);
    QCOMPARE(draw.tags.size(), 1);
    const QImage tags = desk.cache.frame(desk.id(key, LayoutPart::Tags));
    QCOMPARE(tags.width(), int(std::ceil(draw.tagBounds.right())) - int(std::floor(draw.tagBounds.left())));

    QVERIFY(desk.call(QStringLiteral("PersonAssign"), bare(desk.a), QString()).ok);
    for (qint64 t = 1400; t <= 2000; t += 20)
        desk.frame(t);
    QVERIFY(desk.layout().layoutDraw(key).tags.isEmpty());
    QVERIFY(!desk.has(key, LayoutPart::Tags));
}

void NewsLayoutLayersTest::unchangedFramesRenderNothing()
{
    Desk desk;
    const QUuid key = desk.addLayout(QStringLiteral("t11|Box1=1|Box2=2|Background=graphic|Divider=on"));
    desk.layout().runtime().sizeGuides = true;
    desk.state().preview = key;
    desk.frame(100);
    QCOMPARE(desk.held(key), QStringLiteral("gu"));
    const quint64 revision = desk.cache.revision();
    for (qint64 t = 120; t < 400; t += 20)
        desk.frame(t);
    QCOMPARE(desk.cache.revision(), revision);
    // A theme change repaints what depends on it.
    const quint64 graphic = desk.revision(key, LayoutPart::Graphic);
    const quint64 guides = desk.revision(key, LayoutPart::Guides);
    QVERIFY(desk.call(QStringLiteral("ThemeSet"), QString(), QStringLiteral("white")).ok);
    desk.frame(420);
    QVERIFY(desk.revision(key, LayoutPart::Graphic) > graphic);
    QVERIFY(desk.revision(key, LayoutPart::Guides) > guides);
}

QTEST_MAIN(NewsLayoutLayersTest)
#include "tst_newslayoutlayers.moc"
