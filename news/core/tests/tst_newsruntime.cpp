// The engine's news runtime on a manual clock: the bus as the news sees it
// and its visible pictures (transitions, look layers and their crops,
// overlays full frame and placed), frame labels and covering, placements and
// the regions an input sees, the on-air state, labelFor's rebuilds, the
// per-frame step (re-coordination, movement, the day check), news changes,
// presets and the state document's news elements.
#include "api/state/statexml.h"
#include "engine/preset/presetdata.h"
#include "engine/tests/enginefixture.h"
#include "news/core/newsarea.h"
#include "news/core/tests/newsareas.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using namespace tolv::news;

namespace {

SourceInfo footage(const QString& provider)
{
    SourceInfo info;
    info.kind = SourceKind::Footage;
    info.provider = provider;
    return info;
}

struct Desk : test::Rig {
    QUuid a = add(QStringLiteral("A"), InputType::Camera);
    QUuid b = add(QStringLiteral("B"), InputType::Video);
    QUuid c = add(QStringLiteral("C"), InputType::Colour);

    Desk()
    {
        state().program = a;
        state().preview = b;
    }
    NewsArea& news() { return *newsAreaOf(engine); }
    Runtime& runtime() { return news().runtime(); }
    OverlayChannel& overlay(int i) { return state().overlays[std::size_t(i)]; }
    void overlayOn(int i, const QUuid& key, double progress = 1.0)
    {
        overlay(i).key = key;
        overlay(i).state = OverlayChannel::On;
        overlay(i).progress = progress;
    }
    void transition(const QUuid& from, const QUuid& to, double progress)
    {
        state().transition.running = true;
        state().transition.from = from;
        state().transition.to = to;
        state().transition.progress = progress;
    }
    QList<VisiblePicture> pictures(bool program) { return visiblePictures(engine, busSceneForNews(engine, program)); }
    QString stateXml() { return buildStateXml(engine); }
};

} // namespace

class NewsRuntimeTest : public QObject {
    Q_OBJECT

private slots:
    void pictureKeys();
    void busScenes();
    void picturesOfATransition();
    void lookLayers();
    void overlays();
    void frameLabels_data();
    void frameLabels();
    void placements();
    void regionsAnInputSees();
    void onAirState();
    void labelForRebuilds();
    void tickCoordinatesOnChange();
    void tickChecksTheDay();
    void newsChanges();
    void presetsAndNewProductions();
    void stateDocument();
};

void NewsRuntimeTest::pictureKeys()
{
    const QUuid input(QStringLiteral("{00112233-4455-6677-8899-aabbccddeeff}"));
    const QUuid space(QStringLiteral("{3b7f5a10-6c2e-4f8a-9d41-5e2b7c9a0d13}"));
    QCOMPARE(newsLabelKey(input),
             QUuid::createUuidV5(space, QByteArray("news-label/00112233-4455-6677-8899-aabbccddeeff")));
    QCOMPARE(newsLabelKey(input).version(), QUuid::Sha1);
    QVERIFY(newsLabelKey(input) != newsLabelKey(QUuid::createUuid()));
    QCOMPARE(newsGuidesKey(), QUuid(QStringLiteral("{3b7f5a10-6c2e-4f8a-9d41-5e2b7c9a0d14}")));
    QCOMPARE(newsSignKey(true), QUuid::createUuidV5(QUuid(QStringLiteral("{3b7f5a10-6c2e-4f8a-9d41-5e2b7c9a0d15}")),
                                                    QByteArray("sign/program")));
    QVERIFY(newsSignKey(true) != newsSignKey(false));
    QVERIFY(coversBelow(InputType::Camera) && coversBelow(InputType::NDI) && coversBelow(InputType::Colour));
    QVERIFY(!coversBelow(InputType::Title) && !coversBelow(InputType::NewsBar) && !coversBelow(InputType::Browser));
    QVERIFY(!coversBelow(InputType(40)));
}

void NewsRuntimeTest::busScenes()
{
    Desk desk;
    desk.overlayOn(2, desk.c, 0.5);
    desk.overlay(4).key = desk.b; // armed for the next transition
    desk.overlay(4).state = OverlayChannel::Preview;
    desk.overlayOn(6, desk.c, 0.0); // not yet in
    Scene program = busSceneForNews(desk.engine, true);
    QCOMPARE(program.base, desk.a);
    QVERIFY(program.target.isNull());
    QCOMPARE(program.layers.size(), 1);
    QCOMPARE(program.layers.first().channel, 3);
    QCOMPARE(program.layers.first().progress, 0.5);
    QVERIFY(program.looks.isEmpty());
    // The armed channel shows on the preview at once, on the programme with the transition.
    Scene preview = busSceneForNews(desk.engine, false);
    QCOMPARE(preview.base, desk.b);
    QCOMPARE(preview.layers.size(), 1);
    QCOMPARE(preview.layers.first().channel, 5);
    QCOMPARE(preview.layers.first().progress, 1.0);
    desk.transition(desk.a, desk.b, 0.3);
    program = busSceneForNews(desk.engine, true);
    QCOMPARE(program.layers.size(), 2);
    QCOMPARE(program.layers.at(1).channel, 5);
    QCOMPARE(program.layers.at(1).progress, 0.3);
}

void NewsRuntimeTest::picturesOfATransition()
{
    Desk desk;
    desk.transition(desk.a, desk.b, 0.25);
    const QList<VisiblePicture> pictures = desk.pictures(true);
    QCOMPARE(pictures.size(), 2);
    QCOMPARE(pictures.at(0), (VisiblePicture{desk.a, 0.75, true, true, -1, QRectF(), QRectF(0, 0, 1, 1)}));
    QCOMPARE(pictures.at(1), (VisiblePicture{desk.b, 0.25, true, true, -1, QRectF(), QRectF(0, 0, 1, 1)}));
    // An input that is gone is left out.
    desk.state().transition.to = QUuid::createUuid();
    QCOMPARE(desk.pictures(true).size(), 1);
    desk.state().transition.running = false;
    desk.state().program = QUuid();
    QVERIFY(desk.pictures(true).isEmpty());
}

void NewsRuntimeTest::lookLayers()
{
    Desk desk;
    VideoLayers& layers = desk.item(desk.a).video.layers;
    layers[0].input = desk.c; // the top left quarter
    layers[0].position.zoomX = layers[0].position.zoomY = 0.5;
    layers[0].position.panX = -0.5;
    layers[0].position.panY = 0.5;
    layers[1].input = desk.b; // the right half, cropped to its middle
    layers[1].position.zoomX = 0.5;
    layers[1].position.panX = 0.5;
    layers[1].position.crop = true;
    layers[1].position.cropX1 = 0.25;
    layers[1].position.cropX2 = 0.75;
    layers[2].input = desk.c; // switched off
    layers[2].visible = false;
    layers[3].input = QUuid::createUuid(); // names no input
    layers[4].input = desk.c; // its crop switch off: the whole picture
    layers[4].position.cropX1 = 0.5;
    desk.transition(desk.a, desk.c, 0.4);
    const QList<VisiblePicture> pictures = desk.pictures(true);
    QCOMPARE(pictures.size(), 5);
    QCOMPARE(pictures.at(1), (VisiblePicture{desk.c, 0.6, false, false, -1, QRectF(0, 0, 960, 540), QRectF(0, 0, 1, 1)}));
    QCOMPARE(pictures.at(2),
             (VisiblePicture{desk.b, 0.6, false, false, -1, QRectF(1200, 0, 480, 1080), QRectF(0.25, 0, 0.5, 1)}));
    QCOMPARE(pictures.at(3).rect, QRectF(0, 0, 1920, 1080));
    QCOMPARE(pictures.at(3).crop, QRectF(0, 0, 1, 1));
    QCOMPARE(pictures.at(4).key, desk.c);
    QVERIFY(pictures.at(4).base);
    // A look in the scene's table takes the place of the input's own.
    Scene scene = busSceneForNews(desk.engine, true);
    InputLook look;
    scene.looks.insert(desk.a, look);
    QCOMPARE(visiblePictures(desk.engine, scene).size(), 2);
}

void NewsRuntimeTest::overlays()
{
    Desk desk;
    desk.overlayOn(0, desk.c, 0.8); // full frame
    desk.overlayOn(1, desk.b); // placed: a quarter at the bottom right
    OverlaySettings& placed = desk.state().overlaySettings[1];
    placed.type = 1;
    placed.zoomX = placed.zoomY = 0.5;
    placed.panX = 0.5;
    placed.panY = -0.5;
    desk.overlayOn(3, QUuid::createUuid()); // gone
    QList<VisiblePicture> pictures = desk.pictures(true);
    QCOMPARE(pictures.size(), 3);
    QCOMPARE(pictures.at(1), (VisiblePicture{desk.c, 0.8, true, false, 0, QRectF(), QRectF(0, 0, 1, 1)}));
    QCOMPARE(pictures.at(2), (VisiblePicture{desk.b, 1.0, false, false, 1, QRectF(960, 540, 960, 540),
                                             QRectF(0, 0, 1, 1)}));
    // Zoomed to the full frame, the placed channel fills it.
    desk.overlay(1).zoomed = true;
    QVERIFY(desk.pictures(true).at(2).fullFrame);
    // The overlay input's own look layers are not added.
    desk.item(desk.c).video.layers[0].input = desk.a;
    QCOMPARE(desk.pictures(true).size(), 3);
}

void NewsRuntimeTest::frameLabels_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QStringList>("labels"); // title:opacity, topmost first
    QTest::newRow("a transition at 0.25") << "transition" << QStringList{"A:0.75", "B:0.25"};
    QTest::newRow("a covering overlay drops what is below") << "camera overlay" << QStringList{"B:1"};
    QTest::newRow("a half-faded covering overlay") << "camera overlay half" << QStringList{"B:0.5", "A:0.5"};
    QTest::newRow("a title overlay covers nothing") << "title overlay" << QStringList{"T:1", "A:1"};
    QTest::newRow("a look layer gets no label") << "look layer" << QStringList{"A:1"};
    QTest::newRow("a placed overlay gets no label") << "placed overlay" << QStringList{"A:1"};
}

void NewsRuntimeTest::frameLabels()
{
    QFETCH(QString, scene);
    Desk desk;
    const QUuid title = desk.add(QStringLiteral("T"), InputType::Title);
    for (const QUuid& key : {desk.a, desk.b, desk.c, title})
        desk.item(key).news.source = footage(desk.item(key).title);
    if (scene == QLatin1String("transition")) {
        desk.transition(desk.a, desk.b, 0.25);
    } else if (scene.startsWith(QLatin1String("camera overlay"))) {
        desk.overlayOn(0, desk.b, scene.endsWith(QLatin1String("half")) ? 0.5 : 1.0);
    } else if (scene == QLatin1String("title overlay")) {
        desk.overlayOn(0, title);
    } else if (scene == QLatin1String("look layer")) {
        desk.item(desk.a).video.layers[0].input = desk.c;
    } else {
        desk.overlayOn(0, desk.c);
        desk.state().overlaySettings[0].type = 1;
    }
    QStringList found;
    for (const FrameLabel& label : desk.runtime().frameLabels(desk.engine, desk.pictures(true))) {
        found << desk.engine.input(label.key)->title + QLatin1Char(':') + QString::number(label.opacity);
        QVERIFY(label.width > 0.0);
    }
    QTEST(found, "labels");
}

void NewsRuntimeTest::placements()
{
    Desk desk;
    // Nowhere.
    const QUuid hidden = desk.add(QStringLiteral("Hidden"));
    QCOMPARE(desk.news().newsPlacement(hidden), Placement());
    QCOMPARE(desk.news().newsPlacement(hidden).rect, QRectF(0, 0, 1920, 1080));
    // On the preview only.
    Placement preview = desk.news().newsPlacement(desk.b);
    QVERIFY(preview.visible && !preview.onProgram && preview.fullFrame && !preview.overlay);
    QCOMPARE(preview.opacity, 1.0);
    // The programme input that is also an overlay: the base wins a tie, the
    // more visible picture otherwise.
    desk.overlayOn(0, desk.a);
    Placement both = desk.news().newsPlacement(desk.a);
    QVERIFY(both.onProgram && !both.overlay);
    desk.transition(desk.a, desk.b, 0.5);
    both = desk.news().newsPlacement(desk.a);
    QVERIFY(both.overlay);
    QCOMPARE(both.opacity, 1.0);
    // A look layer: its box and crop.
    desk.state().transition = RunningTransition();
    VideoLayer& layer = desk.item(desk.a).video.layers[0];
    layer.input = desk.c;
    layer.position.zoomX = layer.position.zoomY = 0.5;
    const Placement inLayer = desk.news().newsPlacement(desk.c);
    QVERIFY(inLayer.visible && inLayer.onProgram && inLayer.overlay && !inLayer.fullFrame);
    QCOMPARE(inLayer.rect, QRectF(480, 270, 960, 540));
    // Free function without a news area: the default.
    installAreas({});
    test::Rig bare;
    test::installNewsArea();
    QCOMPARE(newsPlacement(bare.engine, desk.a), Placement());
    QCOMPARE(newsRegionsFor(bare.engine, desk.a), RegionMap());
    QCOMPARE(newsTheme(bare.engine).id, QStringLiteral("zevo.navy"));
}

void NewsRuntimeTest::regionsAnInputSees()
{
    Desk desk;
    NewsArea& news = desk.news();
    news.mutableProduction().guides = true;
    news.mutableProduction().guidePlaceholders = {QStringLiteral("headline1")};
    // The preview's regions for an input that is not on the programme, with its guides.
    QVERIFY(news.newsRegionsFor(desk.b).headline.visible);
    QVERIFY(news.newsRegionsSettledFor(desk.c).headline.visible);
    QCOMPARE(news.newsPreviewRegions(), news.newsRegionsFor(desk.b));
    // The programme's map of the moment, or where it will settle, for an
    // input on the programme.
    news.mutableProduction().guides = false;
    desk.tickAt(0);
    news.mutableProduction().sign.on = true;
    news.mutableProduction().sign.input = desk.c;
    desk.engine.changed(false);
    desk.tickAt(100);
    QVERIFY(news.newsRegionsSettledFor(desk.a).sign.visible);
    QCOMPARE(news.newsRegionsSettledFor(desk.a), news.runtime().director.target());
    QCOMPARE(news.newsRegionsFor(desk.a), news.newsRegions());
    QVERIFY(news.newsRegionsFor(desk.a).sign.opacity < 1.0); // still fading in
    QVERIFY(news.newsRegionsFor(desk.b).sign.visible); // the preview's, settled at once
    QCOMPARE(news.newsRegionsFor(desk.b).sign.opacity, 1.0);
}

void NewsRuntimeTest::onAirState()
{
    Desk desk;
    NewsArea& news = desk.news();
    ProductionNews& production = news.mutableProduction();
    production.safeProfile = SafeProfile::Broadcast;
    production.sign.on = true;
    production.sign.input = QUuid::createUuid(); // no such input: off
    OnAirState state = news.newsOnAir(true);
    QCOMPARE(state.safeProfile, SafeProfile::Broadcast);
    QVERIFY(!state.sign.on);
    production.sign.input = desk.c;
    QVERIFY(news.newsOnAir(true).sign.on);

    // The widest frame label.
    desk.item(desk.a).news.source = footage(QStringLiteral("ZBC"));
    desk.item(desk.c).news.source = footage(QStringLiteral("A longer one"));
    state = news.newsOnAir(true);
    QVERIFY(state.sourceLabel);
    const double narrow = state.sourceLabelWidth;
    desk.overlayOn(0, desk.c, 0.5);
    state = news.newsOnAir(true);
    QVERIFY(state.sourceLabelWidth > narrow);
    QVERIFY(!news.newsOnAir(false).sourceLabel); // B on the preview has none

    // Guide placeholders on the preview only, while the guides are on.
    production.guidePlaceholders = {QStringLiteral("ticker")};
    QVERIFY(!news.newsOnAir(false).ticker);
    production.guides = true;
    QVERIFY(news.newsOnAir(false).ticker);
    QVERIFY(!news.newsOnAir(true).ticker);
}

void NewsRuntimeTest::labelForRebuilds()
{
    Desk desk;
    NewsArea& news = desk.news();
    Runtime& runtime = desk.runtime();
    // A key that names no input: the default layout.
    const SourceLabelLayout none = news.newsLabelLayout(QUuid::createUuid());
    QCOMPARE(none, SourceLabelLayout());
    QCOMPARE(none.height, 40.0);
    QCOMPARE(none.pixelSize, 22);

    SourceInfo info = footage(QStringLiteral("ZBC"));
    info.date = SourceDate{2026, 1, 14};
    info.dateStyle = DateStyle::Relative;
    desk.item(desk.a).news.source = info;
    runtime.broadcastDay = QDate(2026, 1, 15);
    SourceLabelLayout label = news.newsLabelLayout(desk.a);
    QCOMPARE(label.text, QStringLiteral("ZBC · 어제"));
    QVERIFY(label.width > 0.0);
    // A good entry is not laid out again ...
    runtime.labels[desk.a].layout.text = QStringLiteral("cached");
    QCOMPARE(news.newsLabelLayout(desk.a).text, QStringLiteral("cached"));
    // ... but one of no width for a label that shows is, and so is one of another day.
    runtime.labels[desk.a].layout.width = 0.0;
    QCOMPARE(news.newsLabelLayout(desk.a).text, QStringLiteral("ZBC · 어제"));
    runtime.broadcastDay = QDate(2026, 1, 14);
    QCOMPARE(news.newsLabelLayout(desk.a).text, QStringLiteral("ZBC · 오늘"));
    // A hidden label keeps its empty layout.
    desk.item(desk.a).news.source.label = LabelMode::Hide;
    QCOMPARE(news.newsLabelLayout(desk.a).width, 0.0);
    QCOMPARE(runtime.labels.size(), 1);
}

void NewsRuntimeTest::tickCoordinatesOnChange()
{
    Desk desk;
    NewsArea& news = desk.news();
    Runtime& runtime = desk.runtime();
    QVERIFY(runtime.director.hasTarget());
    desk.tickAt(0);
    QCOMPARE(runtime.lastRenderRevision, qint64(desk.engine.renderRevision()));
    QCOMPARE(runtime.director.target(), coordinate(news.newsOnAir(true)));

    // A change the engine was not told of is not seen ...
    news.mutableProduction().sign.on = true;
    news.mutableProduction().sign.input = desk.c;
    desk.tickAt(16);
    QVERIFY(!runtime.director.target().sign.visible);
    // ... until the render revision moves; then the window fades in over
    // the theme's motion times, and each frame of the movement moves the
    // render revision.
    desk.engine.changed(false);
    desk.tickAt(33);
    QVERIFY(runtime.director.target().sign.visible);
    QCOMPARE(runtime.director.moveMs(), news.newsTheme().motion.base);
    QCOMPARE(runtime.director.fadeMs(), news.newsTheme().motion.fast);
    const quint64 revision = desk.engine.renderRevision();
    desk.tickAt(100);
    QVERIFY(desk.engine.renderRevision() > revision);
    bool moved = false;
    news.tickNews(200, &moved);
    QVERIFY(moved);
    news.tickNews(33 + news.newsTheme().motion.base, &moved);
    QCOMPARE(news.newsRegions().sign.opacity, 1.0);
    moved = false;
    news.tickNews(1000, &moved);
    QVERIFY(!moved); // settled: moved is never cleared, and not set
    QCOMPARE(news.newsRegions(), runtime.director.target());
}

void NewsRuntimeTest::tickChecksTheDay()
{
    Desk desk;
    Runtime& runtime = desk.runtime();
    desk.tickAt(10000);
    QCOMPARE(runtime.lastDayCheck, 10000);
    QCOMPARE(runtime.lastDay, QDate::currentDate());
    // The next check comes a second later.
    runtime.broadcastDay = QDate(2030, 5, 1);
    desk.tickAt(10999);
    QCOMPARE(runtime.lastDayCheck, 10000);
    const qint64 coordinated = runtime.lastRenderRevision;
    desk.tickAt(11000);
    QCOMPARE(runtime.lastDayCheck, 11000);
    QCOMPARE(runtime.lastDay, QDate(2030, 5, 1));
    QCOMPARE(runtime.lastRenderRevision, coordinated); // the revision did not move, the day did
    // A clock that goes back checks at once.
    runtime.broadcastDay = QDate(2030, 5, 2);
    desk.tickAt(500);
    QCOMPARE(runtime.lastDayCheck, 500);
    QCOMPARE(runtime.lastDay, QDate(2030, 5, 2));
}

void NewsRuntimeTest::newsChanges()
{
    Desk desk;
    NewsArea& news = desk.news();
    QSignalSpy changed(&news, &NewsArea::newsChanged);
    QSignalSpy state(&desk.engine, &Engine::stateChanged);
    QSignalSpy inputs(&desk.engine, &Engine::inputsChanged);
    const qint64 revision = news.newsRevision();
    QCOMPARE(revision, 1);
    news.newsDirty(false);
    QCOMPARE(news.newsRevision(), 2);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(state.size(), 1);
    QCOMPARE(inputs.size(), 0);
    news.newsDirty(true);
    QCOMPARE(news.newsRevision(), 3);
    QCOMPARE(inputs.size(), 1);
    QCOMPARE(changed.size(), 2);
}

void NewsRuntimeTest::presetsAndNewProductions()
{
    Desk desk;
    NewsArea& news = desk.news();
    news.mutableProduction().themeId = QStringLiteral("zevo.dark");
    news.mutableProduction().guides = true;
    news.mutableProduction().guidePlaceholders = {QStringLiteral("ticker")};
    const PresetData data = desk.engine.presetData();
    const ProductionNews* saved = presetNews(data);
    QVERIFY(saved);
    QCOMPARE(saved->themeId, QStringLiteral("zevo.dark"));
    QVERIFY(!saved->guides);
    QVERIFY(news.production().guides); // the production keeps its own

    // Opening it: its settings, the guides off.
    news.mutableProduction().themeId = QStringLiteral("zevo.white");
    QSignalSpy changed(&news, &NewsArea::newsChanged);
    desk.engine.loadPresetData(data, QString());
    QCOMPARE(news.production().themeId, QStringLiteral("zevo.dark"));
    QVERIFY(!news.production().guides);
    QVERIFY(news.production().guidePlaceholders.isEmpty());
    QCOMPARE(changed.size(), 1);
    // A preset without news (a new production): the process-wide defaults.
    QVERIFY(desk.engine.dispatch(QStringLiteral("NewPreset")).ok);
    QCOMPARE(news.production(), productionDefaults());
}

void NewsRuntimeTest::stateDocument()
{
    Desk desk;
    NewsArea& news = desk.news();
    ProductionNews& production = news.mutableProduction();
    production.themeId = QStringLiteral("zevo.dark");
    production.accent = QColor(0x12, 0x34, 0xab);
    production.sign.on = true;
    production.sign.input = desk.c;
    production.sign.size = SignSize::Eighth;
    production.guides = true;
    Person kim;
    kim.id = QStringLiteral("k");
    kim.name = QStringLiteral("Kim \"K\" <1>");
    production.people = {kim};
    desk.runtime().broadcastDay = QDate(2026, 1, 15);
    desk.item(desk.a).news.person = QStringLiteral("nobody");
    desk.item(desk.b).news.person = QStringLiteral("k");
    desk.item(desk.c).news.layout.preset = QStringLiteral("t11");
    const QUuid plain = desk.add(QStringLiteral("Plain"), InputType::Camera);
    SourceInfo info = footage(QStringLiteral("A&B's"));
    info.masks = {SourceMask(), SourceMask()};
    desk.item(plain).news.source = info;

    const QString xml = desk.stateXml();
    QVERIFY2(xml.contains(QLatin1String(
                 R"(</audio><newsGraphics theme="dark" accent="#1234AB" safeProfile="online" sign="True" )"
                 R"(signInput="3" signSize="8" signShape="rect" signMode="shrink" people="1" guides="True" )"
                 R"(date="2026-01-15" />)")),
             qPrintable(xml));
    // A person not in the library: the person attribute alone.
    QVERIFY(xml.contains(QLatin1String(R"(<newsGraphics person="nobody" /></input>)")));
    QVERIFY(xml.contains(QLatin1String(R"(<newsGraphics person="k" personName="Kim &quot;K&quot; &lt;1&gt;" />)")));
    // A layout alone: an element without attributes.
    QVERIFY(xml.contains(QLatin1String(R"(>C<newsGraphics /></input>)")));
    // The apostrophe stays.
    QVERIFY2(xml.contains(QStringLiteral(R"(<newsGraphics source="footage" provider="A&amp;B's" date="" )"
                                         R"(dateStyle="absolute" label="True" labelText="자료화면 A&amp;B's" masks="2" />)")),
             qPrintable(xml));
    // An input without news settings has no child.
    desk.item(desk.a).news = InputNews();
    QVERIFY(!desk.stateXml().contains(QLatin1String(">A<newsGraphics")));
}

QTEST_MAIN(NewsRuntimeTest)
#include "tst_newsruntime.moc"
