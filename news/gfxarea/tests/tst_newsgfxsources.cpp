// The quote card and news bar sources with the news graphics and news areas
// and their renderers on a manual clock: they render on change or while the
// renderer answers that the picture moves; a
// quote take dissolves from the old card to the new one over 360 ms (eased),
// or at once without animations; staged cards and bars come, stay and go in
// the media cache, also when their source is destroyed; a bar renders once a
// minute or once a second as its clock formats say, keeps a fixed time,
// keeps its clock's width through every minute of an hour, pages its
// ticker, sliding for 300 ms a page, and draws its ticker band in the
// region the engine shows it in; the pools
// allocate a bounded number of pictures across many takes, and a bar moving
// on air draws into two frames by turns. A bar added by
// AddInput in a production wired as the start-up wires it (the input source
// manager, the render engine's frame steps, the compositor) fades its top
// band in with the programme's map to full opacity, on its own picture and
// on the programme; one visible nowhere shows its whole channel bug. A
// full-frame quote card on an overlay channel fades in with the programme's
// quote region to full opacity.
#include "audio/audioengine.h"
#include "audio/tests/fakeoutputs.h"
#include "engine/tests/enginefixture.h"
#include "media/inputsourcemanager.h"
#include "media/sourcekinds.h"
#include "news/core/newsarea.h"
#include "news/core/newsgrid.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/gfxarea/newsgfxsource.h"
#include "news/gfxarea/tests/newsgfxareas.h"
#include "news/quotes/quoterenderer.h"
#include "render/cpucompositor.h"
#include "render/mediacache.h"
#include "render/renderengine.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>
#include <optional>

using namespace tolv;

namespace {

const QSize kOutput(192, 108);

struct Desk {
    test::Rig rig;
    QUuid key;
    MediaCache cache;
    std::unique_ptr<media::ExtraSource> source;
    QTime wallClock{10, 0, 0};

    explicit Desk(InputType type, const std::function<void(Desk&)>& prepare = {}, QSize output = kOutput)
        : cache(rig.engine, output)
    {
        key = rig.add(QStringLiteral("News"), type);
        cache.sync();
        if (prepare)
            prepare(*this);
        source.reset(media::createNewsGfxSource(item(), {&rig.engine, &cache, nullptr, output}, nullptr));
        media::setNewsGfxWallClock(source.get(), [this] { return wallClock; });
    }
    news::NewsArea& area() { return *news::newsAreaOf(rig.engine); }
    QHash<QUuid, news::StagedQuote>& stagedQuotes() { return news::newsGfxAreaOf(rig.engine)->runtime().stagedQuotes; }
    QHash<QUuid, news::NewsBarSettings>& stagedBars() { return news::newsGfxAreaOf(rig.engine)->runtime().stagedBars; }
    void setAccent(const QColor& colour) { area().mutableProduction().accent = colour; }
    InputItem& item() { return rig.item(key); }
    int renders() const { return media::newsGfxRenderCount(source.get()); }
    // An engine change that the sources notice by its revision.
    void change() { rig.engine.changed(true); }
    // One frame tick at ms: the source's update, then the cache's hand-over.
    void tick(qint64 ms)
    {
        rig.clock->set(ms);
        source->update(item());
        cache.pollLiveFrames();
    }
    QColor pixel(QPoint at) const { return QColor::fromRgba(cache.frame(key).pixel(at)); }
    // The card's still, as the source shows a settled card, with the theme
    // of accent.
    QImage still(const QColor& accent)
    {
        const std::shared_ptr<const news::QuoteLayout> layout = news::quoteLayout(rig.engine, key);
        if (!layout)
            return QImage();
        const news::Placement placement = news::newsPlacement(rig.engine, key);
        return news::renderQuoteStill(*layout, item().quote, news::newsPeople(rig.engine),
                                      news::withAccent(news::newsTheme(rig.engine), accent), kOutput, placement, -1,
                                      !placement.onProgram, news::newsOutlets(rig.engine));
    }
    // A point of the output where the card shows its accent in full.
    QPoint cardPoint()
    {
        const QImage red = still(QColor(255, 0, 0));
        const QImage blue = still(QColor(0, 0, 255));
        for (int y = 0; y < red.height(); ++y) {
            for (int x = 0; x < red.width(); ++x) {
                if (red.pixel(x, y) == qRgb(255, 0, 0) && blue.pixel(x, y) == qRgb(0, 0, 255))
                    return QPoint(x, y);
            }
        }
        return QPoint(-1, -1);
    }
    // The colour at cardPoint.
    QColor card() { return pixel(cardPoint()); }
    bool staged(const QUuid& pictureKey) const { return cache.graphicKeys().contains(pictureKey); }
};

news::TickerItem ticker(news::TickerKind kind, const QString& text, const QString& format = QString())
{
    news::TickerItem item;
    item.kind = kind;
    item.text = text;
    item.format = format;
    return item;
}

// The bar on the preview, whose guides hold the ticker region.
void showTicker(Desk& desk)
{
    desk.rig.state().preview = desk.key;
    desk.area().mutableProduction().guides = true;
    desk.area().mutableProduction().guidePlaceholders = {QStringLiteral("ticker")};
}

// A card with a quotation, laid out by the news graphics area.
void quoteOnAir(Desk& desk)
{
    desk.item().quote.cardTemplate = news::QuoteTemplate::Article;
    desk.item().quote.text = QStringLiteral("A quotation that fills a line or two of the card.");
    desk.setAccent(QColor(255, 0, 0));
}

// The engine with the news areas, the media cache, the input source
// manager with the news kinds, the compositor and the render engine, wired
// as the start-up wires them, on a manual clock; frames step when asked.
struct Production {
    static constexpr QSize kSize{960, 540};
    static Settings settings()
    {
        Settings s;
        s.display.outputSize = kSize;
        return s;
    }

    const bool kinds = (media::installSourceKinds(news::newsGfxSourceKinds()), true);
    test::Rig rig{settings()};
    MediaCache cache{rig.engine, kSize};
    CpuCompositor compositor{cache, kSize};
    RenderEngine render{rig.engine, cache, compositor, 25.0};
    media::AudioEngine audio{std::make_shared<test::FakeOutputs>(), {}};
    media::InputSourceManager sources{rig.engine, cache, audio, &render, settings()};

    Production()
    {
        QObject::connect(&render, &RenderEngine::frameTick, &sources, &media::InputSourceManager::onFrame);
        render.setSceneBuilders([this] { return rig.engine.programScene(); },
                                [this] { return rig.engine.previewScene(); });
    }
    // AddInput of a news bar with the JSON settings; the new input's key.
    QUuid addBar(const QJsonObject& json)
    {
        const QString value = QStringLiteral("NewsBar|Json=")
            + QString::fromLatin1(QJsonDocument(json).toJson(QJsonDocument::Compact).toBase64());
        const FunctionResult added = rig.engine.dispatch(QStringLiteral("AddInput"), QString(), value);
        return added.ok ? rig.state().inputs.last().key : QUuid();
    }
    // AddInput of the type and value; the new input's key.
    QUuid add(const QString& value)
    {
        const FunctionResult added = rig.engine.dispatch(QStringLiteral("AddInput"), QString(), value);
        return added.ok ? rig.state().inputs.last().key : QUuid();
    }
    // Frame steps every 40 ms up to ms.
    void playTo(qint64 ms)
    {
        while (rig.clock->now() < ms) {
            rig.clock->advance(40);
            render.frameStep();
            compositor.finishFrame();
        }
    }
    const QImage& programme() const { return *compositor.busImage(Bus::Programme); }
};

// The part of a reference rectangle's pixels on the picture that are the
// colour at full opacity.
double share(const QImage& picture, const QRectF& reference, const QColor& colour)
{
    const double s = picture.width() / 1920.0;
    const QRect r = QRectF(reference.x() * s, reference.y() * s, reference.width() * s, reference.height() * s)
                        .toAlignedRect()
                        .intersected(picture.rect());
    int hits = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            hits += picture.pixel(x, y) == colour.rgba() ? 1 : 0;
    }
    return r.isEmpty() ? 0.0 : double(hits) / double(r.width() * r.height());
}

// The highest alpha of the picture outside a reference rectangle.
int alphaOutside(const QImage& picture, const QRectF& reference)
{
    const double s = picture.width() / 1920.0;
    const QRect r = QRectF(reference.x() * s, reference.y() * s, reference.width() * s, reference.height() * s)
                        .toAlignedRect();
    int alpha = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!r.contains(x, y))
                alpha = std::max(alpha, qAlpha(picture.pixel(x, y)));
        }
    }
    return alpha;
}

} // namespace

class NewsGfxSourcesTest : public QObject {
    Q_OBJECT

private slots:
    void onlyNewsKindsGetASource();
    void aStillQuoteRendersOnlyAfterAnEngineChange();
    void aQuoteTakeDissolvesOver360Ms_data();
    void aQuoteTakeDissolvesOver360Ms();
    void aQuoteComingOnAirAnimates();
    void aTakeDuringTheRevealKeepsTheRevealMoving();
    void stagedQuoteFramesComeAndGo();
    void stagedBarFramesComeAndGo();
    void theBarClockRendersAsItsFormatsSay_data();
    void theBarClockRendersAsItsFormatsSay();
    void aFixedClockKeepsItsTime();
    void theBarClockKeepsItsWidthEveryMinute();
    void theTickerPages();
    void aBarDrawsItsTickerWhereTheEngineShowsIt();
    void poolsStayBoundedAcrossTakes();
    void aMovingBarDrawsIntoTwoFrames();
    void aBarAddedByAddInputShowsItsTopBandOnAir();
    void aFullFrameQuoteOverlayEndsItsFadeOpaque();
};

void NewsGfxSourcesTest::onlyNewsKindsGetASource()
{
    test::Rig rig;
    MediaCache cache{rig.engine, kOutput};
    for (InputType type : {InputType::Title, InputType::Colour, InputType::Photos}) {
        const QUuid key = rig.add(QStringLiteral("Other"), type);
        QVERIFY(!media::createNewsGfxSource(rig.item(key), {&rig.engine, &cache, nullptr, kOutput}, nullptr));
    }
    QCOMPARE(media::newsGfxRenderCount(nullptr), 0);
    QCOMPARE(media::newsGfxFrameAllocations(nullptr), 0);
}

void NewsGfxSourcesTest::aStillQuoteRendersOnlyAfterAnEngineChange()
{
    Desk desk(InputType::Quote, quoteOnAir);
    QCOMPARE(desk.renders(), 1); // at construction
    desk.tick(0);
    QCOMPARE(desk.card(), QColor(255, 0, 0));
    for (qint64 ms : {16, 33, 5000})
        desk.tick(ms);
    QCOMPARE(desk.renders(), 1);
    desk.change();
    desk.tick(5016);
    desk.tick(5033);
    QCOMPARE(desk.renders(), 2);

    // An edit gives the card a new layout: it renders once, then stays.
    const std::shared_ptr<const news::QuoteLayout> first = news::quoteLayout(desk.rig.engine, desk.key);
    desk.item().quote.text = QStringLiteral("Another quotation.");
    desk.item().quote.contentRevision += 1;
    desk.change();
    QVERIFY(news::quoteLayout(desk.rig.engine, desk.key) != first);
    desk.tick(6000);
    QCOMPARE(desk.renders(), 3);
    desk.tick(6016);
    desk.tick(6033);
    QCOMPARE(desk.renders(), 3);
    QCOMPARE(desk.card(), QColor(255, 0, 0));
}

void NewsGfxSourcesTest::aQuoteTakeDissolvesOver360Ms_data()
{
    QTest::addColumn<bool>("animations");
    QTest::newRow("animations on") << true;
    QTest::newRow("animations off") << false;
}

void NewsGfxSourcesTest::aQuoteTakeDissolvesOver360Ms()
{
    QFETCH(bool, animations);
    Desk desk(InputType::Quote, [animations](Desk& d) {
        quoteOnAir(d);
        d.item().quote.animations = animations;
    });
    desk.tick(1000);
    QCOMPARE(desk.card(), QColor(255, 0, 0));
    // New content on air: a take with a blue card.
    desk.item().quote.applyCount += 1;
    desk.setAccent(QColor(0, 0, 255));
    desk.change();
    desk.tick(1000);
    if (!animations) {
        QCOMPARE(desk.card(), QColor(0, 0, 255));
        const int renders = desk.renders();
        desk.tick(1100);
        QCOMPARE(desk.renders(), renders); // no fade runs
        return;
    }
    QCOMPARE(desk.card(), QColor(255, 0, 0)); // the fade starts from the old card
    desk.tick(1090); // a quarter of the way: eased, still mostly red
    QVERIFY(desk.card().red() > 200);
    desk.tick(1180); // half way: the eased mix is an even one
    const QColor half = desk.card();
    QVERIFY2(qAbs(half.red() - 128) <= 3 && qAbs(half.blue() - 128) <= 3, qPrintable(half.name()));
    desk.tick(1359);
    QVERIFY(desk.card().blue() > 250);
    desk.tick(1360); // done: the new card alone
    QCOMPARE(desk.card(), QColor(0, 0, 255));
    const int renders = desk.renders();
    desk.tick(1400);
    desk.tick(2000);
    QCOMPARE(desk.renders(), renders);
}

void NewsGfxSourcesTest::aQuoteComingOnAirAnimates()
{
    Desk desk(InputType::Quote, quoteOnAir);
    desk.tick(100);
    const int before = desk.renders();
    desk.rig.state().program = desk.key;
    desk.change();
    // The card's reveal runs after it came on air; the source renders on
    // every tick while the renderer answers that it moves.
    desk.tick(200);
    desk.tick(216);
    desk.tick(233);
    desk.tick(2200);
    QCOMPARE(desk.renders(), before + 4);
    // 3000 ms after coming on air the reveal is complete: one last picture,
    // then nothing until something changes.
    desk.tick(3200);
    const int settled = desk.renders();
    QCOMPARE(settled, before + 5);
    desk.tick(3300);
    desk.tick(4000);
    QCOMPARE(desk.renders(), settled);
    QCOMPARE(desk.cache.frame(desk.key), desk.still(QColor(255, 0, 0)));
}

// A take while the card comes on air cross-fades into the moving card,
// not into the picture of the take's moment: once the fade is over the
// card shows as one that had the new content all along.
void NewsGfxSourcesTest::aTakeDuringTheRevealKeepsTheRevealMoving()
{
    Desk taken(InputType::Quote, quoteOnAir);
    Desk blue(InputType::Quote, [](Desk& d) {
        quoteOnAir(d);
        d.setAccent(QColor(0, 0, 255));
    });
    for (Desk* desk : {&taken, &blue}) {
        desk->tick(50);
        desk->rig.state().program = desk->key;
        desk->change();
        desk->tick(100);
        desk->tick(200);
    }
    taken.item().quote.applyCount += 1;
    taken.setAccent(QColor(0, 0, 255));
    taken.change();
    const QImage atTake = blue.cache.frame(blue.key);
    for (qint64 ms = 200; ms <= 1000; ms += 40) {
        taken.tick(ms);
        blue.tick(ms);
        if (ms >= 200 + 360)
            QCOMPARE(taken.cache.frame(taken.key), blue.cache.frame(blue.key));
    }
    // The reveal moved on since the take, so the comparison above saw it.
    QVERIFY(blue.cache.frame(blue.key) != atTake);
    QVERIFY(taken.cache.frame(taken.key) != atTake);
}

void NewsGfxSourcesTest::stagedQuoteFramesComeAndGo()
{
    Desk desk(InputType::Quote, quoteOnAir);
    const QUuid stagedKey = news::quoteStagedKey(desk.key);
    QVERIFY(stagedKey != desk.key);
    news::QuoteSettings edit;
    edit.text = QStringLiteral("Edited");
    desk.stagedQuotes().insert(desk.key, news::StagedQuote{edit, 0, nullptr});
    desk.change();
    desk.tick(10);
    QVERIFY(!desk.staged(stagedKey)); // only while on air
    desk.rig.state().program = desk.key;
    desk.change();
    desk.tick(20);
    QVERIFY(desk.staged(stagedKey));
    QCOMPARE(desk.cache.frame(stagedKey).size(), kOutput);
    desk.tick(30);
    QVERIFY(desk.staged(stagedKey)); // kept
    // The edit is applied: its frame goes on the next tick.
    desk.stagedQuotes().remove(desk.key);
    desk.change();
    desk.tick(40);
    QVERIFY(!desk.staged(stagedKey));
    // A source destroyed while its staged frame is shown takes it along.
    desk.stagedQuotes().insert(desk.key, news::StagedQuote{edit, 0, nullptr});
    desk.change();
    desk.tick(50);
    QVERIFY(desk.staged(stagedKey));
    desk.source.reset();
    QVERIFY(!desk.staged(stagedKey));
}

void NewsGfxSourcesTest::stagedBarFramesComeAndGo()
{
    Desk desk(InputType::NewsBar);
    const QUuid stagedKey = news::newsStagedKey(desk.key);
    QVERIFY(stagedKey != news::quoteStagedKey(desk.key));
    desk.tick(0);
    QVERIFY(!desk.staged(stagedKey));
    news::NewsBarSettings edit;
    edit.items = {news::HeadlineItem()};
    edit.items.first().text = QStringLiteral("Edited");
    desk.stagedBars().insert(desk.key, edit);
    desk.change();
    desk.tick(10);
    QVERIFY(desk.staged(stagedKey));
    desk.stagedBars().remove(desk.key);
    desk.tick(20); // dropped without a change of revision too
    QVERIFY(!desk.staged(stagedKey));
    desk.stagedBars().insert(desk.key, edit);
    desk.change();
    desk.tick(30);
    QVERIFY(desk.staged(stagedKey));
    // Unlike the editor's old picture, nothing stays behind the source.
    desk.source.reset();
    QVERIFY(!desk.staged(stagedKey));
}

void NewsGfxSourcesTest::theBarClockRendersAsItsFormatsSay_data()
{
    QTest::addColumn<QString>("clockFormat");
    QTest::addColumn<QString>("tickerFormat");
    QTest::addColumn<int>("rendersIn90Seconds");
    QTest::newRow("hours and minutes") << "H:mm"
                                       << "" << 2;
    QTest::newRow("seconds in the bar's clock") << "H:mm:ss"
                                                << "" << 90;
    QTest::newRow("seconds in a ticker clock") << "H:mm"
                                               << "ss" << 90;
}

void NewsGfxSourcesTest::theBarClockRendersAsItsFormatsSay()
{
    QFETCH(QString, clockFormat);
    QFETCH(QString, tickerFormat);
    Desk desk(InputType::NewsBar, [&](Desk& d) {
        d.item().newsBar.clockFormat = clockFormat;
        if (!tickerFormat.isEmpty())
            d.item().newsBar.tickerItems.append(ticker(news::TickerKind::Clock, QString(), tickerFormat));
        d.wallClock = QTime(10, 0, 30);
    });
    desk.tick(0);
    const int start = desk.renders();
    // Ten ticks a second for 90 seconds from 10:00:30: the minute turns at
    // 10:01:00 and 10:02:00.
    for (int t = 1; t <= 900; ++t) {
        desk.wallClock = QTime(10, 0, 30).addMSecs(t * 100);
        desk.tick(t * 100);
    }
    QTEST(desk.renders() - start, "rendersIn90Seconds");
}

void NewsGfxSourcesTest::aFixedClockKeepsItsTime()
{
    // An unreadable fixed time at start shows no clock and does not render.
    Desk desk(InputType::NewsBar, [](Desk& d) { d.item().newsBar.clockTime = QStringLiteral("nine"); });
    desk.tick(0);
    const int start = desk.renders();
    desk.wallClock = QTime(11, 30);
    desk.tick(100);
    QCOMPARE(desk.renders(), start);
    // 9:05 stays whatever the wall clock says.
    desk.item().newsBar.clockTime = QStringLiteral("9:05");
    desk.tick(200);
    QCOMPARE(desk.renders(), start + 1);
    desk.wallClock = QTime(11, 31);
    desk.tick(300);
    QCOMPARE(desk.renders(), start + 1);
    // Unreadable after a readable time: midnight, one render.
    desk.item().newsBar.clockTime = QStringLiteral("25:99");
    desk.tick(400);
    desk.tick(500);
    QCOMPARE(desk.renders(), start + 2);
    // Switching the clock off after a content change renders without one.
    desk.item().newsBar.clockTime = QStringLiteral("9:05");
    desk.item().newsBar.clock = false;
    desk.item().newsBar.revision += 1;
    desk.tick(600);
    QCOMPARE(desk.renders(), start + 3);
}

void NewsGfxSourcesTest::theBarClockKeepsItsWidthEveryMinute()
{
    // The clock stands centred in its cell, so its left edge moves by half
    // of any change of its width: over a whole hour the hour digits and
    // the colon stay on the same pixels while the minutes change.
    QVERIFY(news::ensureFonts());
    Desk desk(InputType::NewsBar, [](Desk& d) { d.wallClock = QTime(20, 0); }, QSize(1920, 1080));
    qint64 now = 0;
    for (; now < 2000; now += 100)
        desk.tick(now);
    const QImage first = desk.cache.frame(desk.key).copy();
    QCOMPARE(first.size(), QSize(1920, 1080));
    // The clock cell along the bottom left; its ink is what differs from
    // the cell's fill at its left end.
    const QRect cell(0, 1000, 216, 80);
    const auto inkLeft = [&](const QImage& picture) {
        for (int x = cell.left() + 4; x <= cell.right(); ++x) {
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                if (picture.pixel(x, y) != picture.pixel(cell.left() + 2, y))
                    return x;
            }
        }
        return -1;
    };
    const int left = inkLeft(first);
    QVERIFY2(left > cell.left() + 20 && left < 150, qPrintable(QString::number(left)));
    // The hour digits and the colon, as at 20:00.
    const QRect steady(cell.left(), cell.top(), left + 40 - cell.left(), cell.height());
    const QImage hours = first.copy(steady);
    for (int minute = 1; minute < 60; ++minute) {
        desk.wallClock = QTime(20, minute);
        desk.tick(now += 100);
        const QImage picture = desk.cache.frame(desk.key);
        QVERIFY2(picture.copy(cell) != first.copy(cell), qPrintable(QStringLiteral("20:%1").arg(minute)));
        QCOMPARE(inkLeft(picture), left);
        QVERIFY2(picture.copy(steady) == hours, qPrintable(QStringLiteral("20:%1").arg(minute)));
    }
}

void NewsGfxSourcesTest::theTickerPages()
{
    // Two lines paging every 2 s in the ticker region the preview's guides hold.
    Desk desk(InputType::NewsBar, [](Desk& d) {
        d.item().newsBar.tickerItems = {ticker(news::TickerKind::Text, QStringLiteral("one")),
                                        ticker(news::TickerKind::Text, QStringLiteral("two")),
                                        ticker(news::TickerKind::Weather, QString())};
        d.item().newsBar.tickerSeconds = 2;
        d.item().newsBar.tickerStartMs = 0;
        showTicker(d);
    });
    for (qint64 t = 0; t < 1000; t += 100)
        desk.tick(t);
    // Within a page nothing moves, so nothing renders.
    const int start = desk.renders();
    for (qint64 t = 1000; t < 2000; t += 100)
        desk.tick(t);
    QCOMPARE(desk.renders(), start);
    // The page change slides the lines for 300 ms, one render a tick, and
    // the frame after the slide stands still.
    for (qint64 t = 2000; t < 4000; t += 100)
        desk.tick(t);
    QCOMPARE(desk.renders(), start + 4);
}

void NewsGfxSourcesTest::aBarDrawsItsTickerWhereTheEngineShowsIt()
{
    Desk desk(InputType::NewsBar, [](Desk& d) { d.setAccent(QColor(0, 128, 0)); });
    // On air the bar claims its ticker region: the band in the theme's
    // ticker colour along the bottom, the clock cell in the accent, nothing
    // above the band.
    for (qint64 t = 0; t < 2000; t += 16)
        desk.tick(t);
    QCOMPARE(desk.pixel({5, 105}), QColor(0, 128, 0));
    QCOMPARE(desk.pixel({100, 107}), news::newsTheme(desk.rig.engine).ticker);
    QCOMPARE(qAlpha(desk.cache.frame(desk.key).pixel(96, 20)), 0);
}

void NewsGfxSourcesTest::poolsStayBoundedAcrossTakes()
{
    Desk desk(InputType::Quote, quoteOnAir);
    qint64 now = 0;
    for (int take = 0; take < 30; ++take) {
        desk.item().quote.applyCount += 1;
        desk.change();
        for (int frame = 0; frame < 30; ++frame) { // 500 ms at 60 frames a second
            desk.tick(now);
            now += 17;
        }
    }
    QVERIFY(desk.renders() > 30 * 20);
    QVERIFY2(media::newsGfxFrameAllocations(desk.source.get()) <= 4,
             qPrintable(QString::number(media::newsGfxFrameAllocations(desk.source.get()))));
}

void NewsGfxSourcesTest::aMovingBarDrawsIntoTwoFrames()
{
    // A ticker paging every 2 s on air slides for many ticks: each of its
    // pictures is drawn over the one the media cache let go of, two frames
    // by turns however long it runs.
    Desk desk(InputType::NewsBar, [](Desk& d) {
        d.item().newsBar.tickerItems = {ticker(news::TickerKind::Text, QStringLiteral("one")),
                                        ticker(news::TickerKind::Text, QStringLiteral("two"))};
        d.item().newsBar.tickerSeconds = 2;
        d.item().newsBar.tickerStartMs = 0;
        showTicker(d);
    });
    for (qint64 t = 0; t < 30000; t += 17)
        desk.tick(t);
    QVERIFY2(desk.renders() > 14 * 10, qPrintable(QString::number(desk.renders())));
    QVERIFY2(media::newsGfxFrameAllocations(desk.source.get()) <= 2,
             qPrintable(QString::number(media::newsGfxFrameAllocations(desk.source.get()))));
}

void NewsGfxSourcesTest::aBarAddedByAddInputShowsItsTopBandOnAir()
{
    // The first input goes to the programme at once; the programme's map
    // then fades the channel bug in over the following frames.
    Production production;
    const QJsonObject parts{{"top", true}, {"headline", false}, {"ticker", false}};
    const QUuid bar = production.addBar({{"parts", parts}, {"channelBug", "ZEVO"}, {"liveChip", true}});
    QVERIFY(!bar.isNull());
    QCOMPARE(production.rig.state().program, bar);
    production.playTo(2000);

    const QColor live = news::newsTheme(production.rig.engine).live;
    const QRectF chip(1752.0, 100.0, 72.0, 24.0);
    const QRectF band(1600.0, 40.0, 240.0, 100.0); // the channel bug with its chip
    const QImage& picture = production.cache.frame(bar);
    QCOMPARE(picture.size(), Production::kSize);
    // The chip's fill in the theme's live colour, fully opaque, around its text.
    QVERIFY2(share(picture, chip, live) > 0.4, qPrintable(QString::number(share(picture, chip, live))));
    QCOMPARE(alphaOutside(picture, band), 0);
    // The programme shows the same over black.
    QVERIFY2(share(production.programme(), chip, live) > 0.4,
             qPrintable(QString::number(share(production.programme(), chip, live))));
    QCOMPARE(production.programme().pixel(480, 400), qRgb(0, 0, 0));

    // A second bar, visible nowhere, is laid out alone with its measured
    // channel bug: its whole chip shows on its own picture. It changes the
    // state, not the first bar's picture.
    const QImage before = picture.copy();
    const QUuid second = production.addBar({{"parts", parts}, {"channelBug", "TWO"}, {"liveChip", true}});
    QVERIFY(!second.isNull());
    production.playTo(3000);
    QCOMPARE(production.cache.frame(bar), before);
    const double alone = share(production.cache.frame(second), chip, live);
    QVERIFY2(alone > 0.4, qPrintable(QString::number(alone)));
}

void NewsGfxSourcesTest::aFullFrameQuoteOverlayEndsItsFadeOpaque()
{
    // A full-frame quote card on an overlay channel over the programme shows
    // as the programme's quote region does, and that region fades in over
    // frames after the state changed: the card's picture follows it to full
    // opacity.
    Production production;
    QVERIFY(!production.add(QStringLiteral("Colour|0000FF")).isNull());
    const QString json = QString::fromLatin1(
        QJsonDocument(QJsonObject{{"template", "article"}, {"text", "A quotation that fills a line or two."}})
            .toJson(QJsonDocument::Compact)
            .toBase64());
    const QUuid card = production.add(QStringLiteral("Quote|Json=") + json);
    QVERIFY(!card.isNull());
    production.playTo(1000);
    QVERIFY(production.rig.engine
                .dispatch(QStringLiteral("OverlayInput1In"), card.toString(QUuid::WithoutBraces), QString())
                .ok);
    const auto maxAlpha = [](const QImage& picture) {
        int alpha = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                alpha = std::max(alpha, qAlpha(picture.pixel(x, y)));
        }
        return alpha;
    };
    QList<int> alphas;
    for (qint64 ms = 1040; ms <= 3000; ms += 40) {
        production.playTo(ms);
        alphas.append(maxAlpha(production.cache.frame(card)));
    }
    // It faded in: partly shown on the way, opaque at the end.
    QVERIFY(std::any_of(alphas.cbegin(), alphas.cend(), [](int alpha) { return alpha > 0 && alpha < 255; }));
    const news::NewsArea& area = *news::newsAreaOf(production.rig.engine);
    QVERIFY(area.newsRegions().quote.visible);
    QCOMPARE(area.newsRegions().quote.opacity, 1.0);
    QCOMPARE(maxAlpha(production.cache.frame(card)), 255);
}

QTEST_MAIN(NewsGfxSourcesTest)
#include "tst_newsgfxsources.moc"
