// The news bar renderer with its ticker band, on its layers and pixels: empty
// inputs, ticker and weather paging, what drops which layers, the look fade,
// the content cross-fade, animations off, the band's fill, clock cell, slide
// and slide-in, the weather column, and per bar style the tag chips, text
// starts, clock, text window, scroll strip and weather layers.
#include "news/bars/barcolours.h"
#include "news/bars/newsbarrenderer.h"
#include "news/bars/tests/newsbarframes.h"
#include "news/bars/tickerlayers.h"
#include "news/bars/weather.h"
#include "news/core/newslook.h"

#include <QImage>
#include <QTest>

#include <cmath>
#include <utility>

using namespace tolv::news;

namespace {

// Frame size whose pixels match the units of the band's coordinates one to one. A smaller frame
// scales them: at 960x540 the band's rows 1028 to 1079 land on 514 to 539.
const QSize kFull(1920, 1080);
// The band sits flush with the bottom of the frame, since 1028 + 52 = 1080. Its middle row is
// 1054, the centre that the chip and clock checks below are computed from.
const QRectF kTicker(0.0, 1028.0, 1920.0, 52.0);

// Sets only the ticker region; the other regions keep whatever a new RegionMap gives them. An
// opacity below 1 stands for a band still on its way in, which the renderer turns into a downward
// offset when animations are on.
RegionMap tickerMap(const QRectF& rect = kTicker, double opacity = 1.0)
{
    RegionMap map;
    map.ticker.visible = true;
    map.ticker.rect = rect;
    map.ticker.layer = 8;
    map.ticker.opacity = opacity;
    return map;
}

TickerItem textItem(const QString& section, const QString& text)
{
    TickerItem item;
    item.section = section;
    item.text = text;
    return item;
}

WeatherCity city(const QString& name, WeatherIcon icon, int temperature)
{
    WeatherCity c;
    c.name = name;
    c.icon = icon;
    c.temperature = temperature;
    return c;
}

// A ticker-only bar on air over the full frame, navy, clock "18:19".
struct Bar : NewsBarRig {
    // With pages of 2 s from epoch 0, the first line holds 0 to 1999 ms and the second 2000 to
    // 3999 ms. The times passed to render() in the tests are chosen against these pages.
    Bar()
    {
        settings.partTop = false;
        settings.partHeadline = false;
        settings.tickerItems = {textItem(QStringLiteral("경제"), QStringLiteral("코스피 2,600선 회복")),
                                textItem(QStringLiteral("사회"), QStringLiteral("수도권 첫눈 예보"))};
        settings.tickerSeconds = 2;
        settings.cities = {city(QStringLiteral("한빛"), WeatherIcon::Sun, 21)};
        settings.tickerStartMs = 0;
        input.regions = tickerMap();
        // A separate copy, so a test can move or fade input.regions while the settled map, which
        // the layers are baked for, stays at rest.
        input.settledRegions = input.regions;
    }
    // Raises the revision along with the style, because a new revision is what makes the renderer
    // drop its layers and bake them for the changed settings.
    void style(BarStyle s)
    {
        settings.placement = HeadlinePlacement::Attached;
        settings.style = s;
        settings.revision += 1;
    }
    QImage render(qint64 now, bool* changed = nullptr, QSize size = kFull) { return frame(now, changed, size); }
};

// Looks at alpha alone, so colour left in a fully transparent pixel does not count. An image
// without width or height gives true, as the loops never run; the empty-size rows rely on that.
bool transparent(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

// The columns of row y whose colour is exactly colour, as (first, last); (-1, -1) for none.
std::pair<int, int> span(const QImage& image, int y, const QColor& colour)
{
    // Only exact matches count, so antialiased edge pixels are left out. The result gives the
    // outermost matches and does not promise that the columns between them match too.
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) == colour.rgba()) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

// The box of the pixels in area that are not background.
QRect inkBox(const QImage& image, const QRect& area, QRgb background)
{
    // Starts as a null rectangle, and uniting a null rectangle with a pixel gives that pixel. An
    // area without ink therefore returns an empty box. The area must lie inside the image, since
    // pixel() is called for each position in it.
    QRect box;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the
    // inclusive bounds here.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Measures a tag in the ticker's own tag size and weight, so the expected chip widths follow the
// installed font instead of being fixed numbers.
double tagAdvance(const QString& tag)
{
    static FontMeasurer measurer;
    return measurer.advance(tag, kTickerTagSize, kTickerTagWeight, 0.0);
}

// The measurer is static and so is created once, on the first call. Size and weight must equal
// what the renderer draws with: 26 and 600 for the weather line, 27 and 500 for the ticker text.
double advance(const QString& text, int size, int weight)
{
    static FontMeasurer measurer;
    return measurer.advance(text, size, weight, 0.0);
}

} // namespace

// Each test function builds its own Bar, so cached layers, build counts and fade state do not
// carry over from one test or data row to the next.
class NewsBarRenderTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls the private slots as tests, and finds a test's rows through the slot of the
    // same name with _data appended. Renaming one of a pair without the other breaks that link.
    void emptyInputsGiveATransparentFrame_data();
    void emptyInputsGiveATransparentFrame();
    void theTickerPages_data();
    void theTickerPages();
    void breakingHoldsTheTicker();
    void weatherPagesByItsCities();
    void aNewThemeSizeOrRegionMapDropsEveryLayer_data();
    void aNewThemeSizeOrRegionMapDropsEveryLayer();
    void aNewClockTextRebakesOnlyTheClock();
    void aNewMinuteDropsOnlyItsLineAndTheStrip();
    void theLookFadesOnlyAtTheSameSize();
    void contentChangesCrossFadeTheTicker();
    void animationsOffNeverReportChanged();
    void theClassicBandFillsItsRows();
    void pagesSlideAndThenStandStill_data();
    void pagesSlideAndThenStandStill();
    void theBandSlidesIn();
    void weatherCitiesCrossFade_data();
    void weatherCitiesCrossFade();
    void weatherCityLayers_data();
    void weatherCityLayers();
    void stylesPlaceTagsTextsAndClock_data();
    void stylesPlaceTagsTextsAndClock();
    void breakingShowsItsTagAndFlips();
    void breakingTagInTheBarsLanguage_data();
    void breakingTagInTheBarsLanguage();
    void overflowIsMarkedOffAirOnly();
    void theStripLaysOutEveryLine_data();
    void theStripLaysOutEveryLine();
    void theStripScrollsAtTheClampedSpeed_data();
    void theStripScrollsAtTheClampedSpeed();
    void dateLinesFollowTheRenderersDate();
};

void NewsBarRenderTest::emptyInputsGiveATransparentFrame_data()
{
    QTest::addColumn<bool>("settings");
    QTest::addColumn<bool>("people");
    QTest::addColumn<QSize>("size");
    // Each row takes away exactly one thing the renderer needs, so a failure names the check that
    // did not hold.
    QTest::newRow("no settings") << false << true << QSize(192, 108);
    QTest::newRow("no people") << true << false << QSize(192, 108);
    QTest::newRow("no width") << true << true << QSize(0, 108);
    QTest::newRow("no height") << true << true << QSize(192, 0);
}

void NewsBarRenderTest::emptyInputsGiveATransparentFrame()
{
    QFETCH(bool, settings);
    QFETCH(bool, people);
    QFETCH(QSize, size);
    Bar bar;
    if (!settings)
        bar.input.settings = nullptr;
    if (!people)
        bar.input.people = nullptr;
    // Starts as true so that the check below proves the renderer wrote false, even when it returns
    // early with nothing to draw.
    bool changed = true;
    const QImage frame = bar.render(0, &changed, size);
    QVERIFY(!changed);
    QVERIFY(transparent(frame));
    // No build means the early return comes before any layer is baked, not just before the layers
    // are drawn.
    QCOMPARE(bar.renderer.builds(), 0);
    QVERIFY(!bar.renderer.cachedLayer(NewsBarRenderer::kTickerTextKey));
}

// The index is the number of full pages since the epoch, modulo the two lines, with a page of at
// least one second.
void NewsBarRenderTest::theTickerPages_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<qint64>("epoch");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<int>("index");
    QTest::newRow("0 s: a page each second") << 0 << qint64(0) << qint64(999) << 0;
    QTest::newRow("0 s: second page") << 0 << qint64(0) << qint64(1000) << 1;
    // 2500 ms is two full pages of 1000 ms, and 2 modulo 2 is the first line again.
    QTest::newRow("1 s: third page wraps") << 1 << qint64(0) << qint64(2500) << 0;
    QTest::newRow("2 s: still the first") << 2 << qint64(0) << qint64(1999) << 0;
    QTest::newRow("2 s: from the epoch") << 2 << qint64(5000) << qint64(7000) << 1;
    // A time before the epoch gives the first line, not a negative page.
    QTest::newRow("before the epoch") << 2 << qint64(5000) << qint64(100) << 0;
}

void NewsBarRenderTest::theTickerPages()
{
    QFETCH(int, seconds);
    QFETCH(qint64, epoch);
    QFETCH(qint64, now);
    Bar bar;
    bar.settings.tickerSeconds = seconds;
    bar.settings.tickerStartMs = epoch;
    QTEST(NewsBarRenderer::tickerIndex(bar.settings, now), "index");
    bar.settings.tickerItems.clear();
    // With no lines there is no page to name, so the index is -1; callers must check for it before
    // using it to pick a line.
    QCOMPARE(NewsBarRenderer::tickerIndex(bar.settings, now), -1);
    // Nothing to draw: the band without text.
    bar.render(now);
    QVERIFY(!bar.renderer.cachedLayer(NewsBarRenderer::kTickerTextKey));
}

// While breaking is set, the index is computed from breakingChangedMs in place of the current
// time, so the line on air at that moment stays.
void NewsBarRenderTest::breakingHoldsTheTicker()
{
    Bar bar;
    bar.settings.tickerItems.append(textItem(QString(), QStringLiteral("셋째")));
    bar.settings.breaking = true;
    bar.settings.breakingChangedMs = 2500; // on the second line (2 s pages)
    // Without the hold, 60000 and 3600000 ms would both give the first of the three lines (30 and
    // 1800 pages, each divisible by 3), so those two times show that the index is really frozen.
    for (const qint64 now : {qint64(3000), qint64(60000), qint64(3600000)})
        QCOMPARE(NewsBarRenderer::tickerIndex(bar.settings, now), 1);
    // Breaking news older than the epoch holds the first line.
    bar.settings.tickerStartMs = 10000;
    QCOMPARE(NewsBarRenderer::tickerIndex(bar.settings, 90000), 0);
    bar.settings.breaking = false;
    // Once breaking ends, paging picks up from the clock and not from the held line: 4000 ms past
    // the epoch is two pages, so the third line shows.
    QCOMPARE(NewsBarRenderer::tickerIndex(bar.settings, 14000), 2);
}

// Weather pages like the ticker, on its own period and over its own list: with 4 s and two cities,
// 8000 ms is page 2, which wraps to city 0.
void NewsBarRenderTest::weatherPagesByItsCities()
{
    Bar bar;
    bar.settings.weatherSeconds = 4;
    bar.settings.cities.append(city(QStringLiteral("서울"), WeatherIcon::Rain, 3));
    QCOMPARE(NewsBarRenderer::weatherIndex(bar.settings, 3999), 0);
    QCOMPARE(NewsBarRenderer::weatherIndex(bar.settings, 4000), 1);
    QCOMPARE(NewsBarRenderer::weatherIndex(bar.settings, 8000), 0);
    // A prepared bar counts the resolved cities, not the configured ones.
    bar.settings.prepared = true;
    bar.settings.resolvedCities
        = {city(QStringLiteral("a"), WeatherIcon::Sun, 1), city(QStringLiteral("b"), WeatherIcon::Sun, 2),
           city(QStringLiteral("c"), WeatherIcon::Sun, 3)};
    // The same 8000 ms that gave city 0 of two now gives city 2 of three, so the modulus really
    // comes from the resolved list.
    QCOMPARE(NewsBarRenderer::weatherIndex(bar.settings, 8000), 2);
    bar.settings.resolvedCities.clear();
    // An empty resolved list gives -1 although two configured cities are still set; there is no
    // fallback from one list to the other while the bar is prepared.
    QCOMPARE(NewsBarRenderer::weatherIndex(bar.settings, 8000), -1);
    bar.settings.prepared = false;
    bar.settings.cities.clear();
    QCOMPARE(NewsBarRenderer::weatherIndex(bar.settings, 8000), -1);
    // Below a second counts as a second.
    bar.settings.cities
        = {city(QStringLiteral("a"), WeatherIcon::Sun, 1), city(QStringLiteral("b"), WeatherIcon::Sun, 2)};
    bar.settings.weatherSeconds = 0;
    QCOMPARE(NewsBarRenderer::weatherIndex(bar.settings, 1000), 1);
}

void NewsBarRenderTest::aNewThemeSizeOrRegionMapDropsEveryLayer_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("theme") << "theme";
    QTest::newRow("size") << "size";
    QTest::newRow("settled regions") << "regions";
    QTest::newRow("revision") << "revision";
}

// Layers are kept between frames and builds() counts each bake, so a doubled count after one
// change means the whole set was dropped and baked again.
void NewsBarRenderTest::aNewThemeSizeOrRegionMapDropsEveryLayer()
{
    QFETCH(QString, change);
    Bar bar;
    bar.render(0);
    const int first = bar.renderer.builds();
    QCOMPARE(first, 4); // clock, weather city, tag and text
    bar.render(100);
    // Only the time has moved, and both times lie on the first page, so the cached layers serve
    // again and the count stands still.
    QCOMPARE(bar.renderer.builds(), first);
    QSize size = kFull;
    if (change == QLatin1String("theme"))
        bar.input.theme = builtinTheme(QStringLiteral("dark"));
    else if (change == QLatin1String("size"))
        size = QSize(1280, 720);
    else if (change == QLatin1String("regions"))
        bar.input.settledRegions.ticker.rect.setHeight(50.0);
    else
        bar.settings.revision += 1;
    bar.render(200, nullptr, size);
    QCOMPARE(bar.renderer.builds(), 2 * first);
    // A further frame with the same inputs bakes nothing, so the renderer has taken over the
    // changed values and does not drop its layers again on each frame.
    bar.render(300, nullptr, size);
    QCOMPARE(bar.renderer.builds(), 2 * first);
}

// The clock text is compared on its own and does not count as a change of settings, so the tag,
// text and weather layers survive it.
void NewsBarRenderTest::aNewClockTextRebakesOnlyTheClock()
{
    Bar bar;
    bar.render(0);
    const int first = bar.renderer.builds();
    const QRect tag = bar.layerRect(NewsBarRenderer::kTickerTagKey);
    bar.input.clockText = QStringLiteral("18:20");
    const QImage after = bar.render(100);
    QCOMPARE(bar.renderer.builds(), first + 1);
    QCOMPARE(bar.layerRect(NewsBarRenderer::kTickerTagKey), tag);
    // The clock shows the new text: another picture in the clock cell.
    bar.input.clockText = QStringLiteral("18:19");
    const QImage before = bar.render(200);
    // Returning to the earlier text costs another bake: the picture for the previous clock text is
    // not kept for reuse.
    QCOMPARE(bar.renderer.builds(), first + 2);
    // Columns 96 to 215 hold the clock text in the classic style; the clock cell ends where column
    // 216 begins.
    QVERIFY(after.copy(96, 1028, 120, 52) != before.copy(96, 1028, 120, 52));
}

// A line of kind Clock takes its text from input.time, while a text line does not depend on it.
// Only the layers whose text really changes with the minute may go.
void NewsBarRenderTest::aNewMinuteDropsOnlyItsLineAndTheStrip()
{
    Bar bar;
    TickerItem clock;
    clock.kind = TickerKind::Clock;
    clock.section = QStringLiteral("시각");
    bar.settings.tickerItems = {clock, textItem(QStringLiteral("경제"), QStringLiteral("환율 하락"))};
    // Baking both pages first puts two text layers in the cache, so the test can tell a dropped
    // one from a kept one.
    bar.render(0); // the clock line
    bar.render(2500); // the text line, after its slide
    const int first = bar.renderer.builds();
    QVERIFY(bar.renderer.cachedLayer(NewsBarRenderer::kTickerTextKey));
    QVERIFY(bar.renderer.cachedLayer(NewsBarRenderer::kTickerTextKey + 1));
    bar.input.time = QTime(18, 20);
    bar.render(2600);
    // The clock line's text is dropped but not baked again, because the other line is on screen.
    // That is why the build count stays the same: baking waits until a line is needed.
    QVERIFY(!bar.renderer.cachedLayer(NewsBarRenderer::kTickerTextKey));
    QVERIFY(bar.renderer.cachedLayer(NewsBarRenderer::kTickerTextKey + 1));
    // The tag layer stays, since the section name does not depend on the time.
    QVERIFY(bar.renderer.cachedLayer(NewsBarRenderer::kTickerTagKey));
    QCOMPARE(bar.renderer.builds(), first);
    // A new date changes neither line's text: nothing dropped.
    bar.input.date = bar.input.date.addDays(1);
    bar.render(2700);
    QCOMPARE(bar.renderer.builds(), first);
    QVERIFY(!bar.renderer.cachedLayer(NewsBarRenderer::kTickerTextKey));

    // In scroll mode the strip goes with the minute.
    bar.settings.tickerMode = 1;
    bar.settings.revision += 1;
    bar.render(3000);
    const int scrolled = bar.renderer.builds();
    QVERIFY(bar.renderer.cachedLayer(NewsBarRenderer::kTickerStripKey));
    bar.render(3100);
    QCOMPARE(bar.renderer.builds(), scrolled);
    bar.input.time = QTime(18, 21);
    bar.render(3200);
    // Exactly one more build: the strip. The clock cell shows input.clockText, which has not
    // changed here, so it is not baked again.
    QCOMPARE(bar.renderer.builds(), scrolled + 1);
}

// The fade needs a previous frame of the same size to dissolve from; with another size the new
// look must show at once.
void NewsBarRenderTest::theLookFadesOnlyAtTheSameSize()
{
    Bar bar;
    bar.settings.lookChangedMs = 0;
    bool changed = true;
    const QImage oldLook = bar.render(1000, &changed).copy();
    QVERIFY(!changed);
    const QColor oldFill = bar.palette().tickerFill;
    // A new ticker fill, at the same size: the old frame dissolves over 300 ms.
    bar.settings.colours.tickerFill = QColor(0, 160, 0);
    bar.settings.lookChangedMs = 1100;
    bar.settings.revision += 1;
    // 150 ms after the change, halfway through the 300 ms. At 1400 ms the full 300 have passed, so
    // the fade is over and changed goes back to false.
    const QImage mid = bar.render(1250, &changed);
    QVERIFY(changed);
    // Column 1000 near the bottom of the band holds plain fill, clear of the text, so its green
    // can be compared with the old and new fill directly.
    const QColor mixed = QColor::fromRgba(mid.pixel(1000, 1075));
    QVERIFY2(mixed.green() > oldFill.green() && mixed.green() < 160, qPrintable(mixed.name()));
    QCOMPARE(QColor::fromRgba(oldLook.pixel(1000, 1075)), oldFill);
    const QImage done = bar.render(1400, &changed);
    QVERIFY(!changed);
    QCOMPARE(QColor::fromRgba(done.pixel(1000, 1075)), QColor(0, 160, 0));
    // Another look at a new size shows at once.
    bar.settings.colours.tickerFill = QColor(160, 0, 0);
    bar.settings.lookChangedMs = 1500;
    bar.settings.revision += 1;
    // Only 10 ms after the look change, well inside the fade time, so the missing fade is due to
    // the new size alone.
    const QImage small = bar.render(1510, &changed, QSize(960, 540));
    QVERIFY(!changed);
    QCOMPARE(QColor::fromRgba(small.pixel(500, 537)), QColor(160, 0, 0));
}

void NewsBarRenderTest::contentChangesCrossFadeTheTicker()
{
    Bar bar;
    bar.settings.contentChangedMs = 0;
    bool changed = true;
    bar.render(100, &changed);
    QVERIFY(!changed); // the very first frame has nothing to fade from
    bar.settings.tickerItems[0].text = QStringLiteral("새 소식");
    bar.settings.contentChangedMs = 500;
    bar.settings.revision += 1;
    // 150 ms into the fade that starts at 500 ms; the frame at 800 ms is the first one past it.
    // Both times lie on the first ticker page, so no slide adds to the difference.
    const QImage fading = bar.render(650, &changed).copy();
    QVERIFY(changed);
    const QImage settled = bar.render(800, &changed);
    QVERIFY(!changed);
    QVERIFY(fading.copy(336, 1028, 600, 52) != settled.copy(336, 1028, 600, 52));
}

// Callers can read changed as a request for further frames, so with animations off it must stay
// false for each source of motion in turn: slide-in, page change, scrolling, look fade and content
// fade.
void NewsBarRenderTest::animationsOffNeverReportChanged()
{
    Bar bar;
    bar.settings.animations = false;
    // The band is 12 below its settled place at half opacity, as in the middle of a slide-in.
    bar.input.regions = tickerMap(QRectF(0, 1040, 1920, 52), 0.5);
    bool changed = true;
    bar.render(0, &changed);
    QVERIFY(!changed);
    // 2100 ms is 100 ms into the second page, where the slide would be running with animations on.
    bar.render(2100, &changed); // a page change
    QVERIFY(!changed);
    bar.settings.tickerMode = 1;
    bar.settings.revision += 1;
    bar.render(2200, &changed);
    QVERIFY(!changed);
    bar.settings.tickerMode = 0;
    bar.settings.lookChangedMs = 2300;
    bar.settings.contentChangedMs = 2300;
    bar.settings.revision += 1;
    // 10 ms after both change times, when the look and content fades would be running with
    // animations on.
    const QImage frame = bar.render(2310, &changed);
    QVERIFY(!changed);
    // No slide-in either: the band starts at its current rect.
    QCOMPARE(qAlpha(frame.pixel(1000, 1039)), 0);
    QVERIFY(qAlpha(frame.pixel(1000, 1041)) > 0);
}

void NewsBarRenderTest::theClassicBandFillsItsRows()
{
    Bar bar;
    const QImage frame = bar.render(0);
    const BarPalette palette = bar.palette();
    QVERIFY(transparent(frame.copy(0, 0, 1920, 1028)));
    // First and last row of the band, so neither a gap at the top nor one at the bottom of the
    // frame goes unnoticed.
    QCOMPARE(QColor::fromRgba(frame.pixel(1000, 1028)), palette.tickerFill);
    QCOMPARE(QColor::fromRgba(frame.pixel(1000, 1079)), palette.tickerFill);
    QCOMPARE(QColor::fromRgba(frame.pixel(3, 1031)), palette.clockFill);
    QCOMPARE(QColor::fromRgba(frame.pixel(215, 1031)), palette.clockFill);
    // The clock cell covers columns up to 215, and the ticker fill takes over at 216 without a
    // gap.
    QCOMPARE(QColor::fromRgba(frame.pixel(216, 1031)), palette.tickerFill);
    // The clock text in the cell, the tag chip and its text, the line's text.
    QVERIFY(!inkBox(frame, QRect(0, 1030, 216, 48), palette.clockFill.rgba()).isEmpty());
    // The chip starts at 232 and its text further in, so column 236 on the middle row shows plain
    // chip fill.
    QCOMPARE(QColor::fromRgba(frame.pixel(236, 1054)), palette.tickerChipFill);
    QVERIFY(!inkBox(frame, QRect(240, 1040, 72, 28), palette.tickerChipFill.rgba()).isEmpty());
    const QRect text = inkBox(frame, QRect(330, 1030, 1000, 48), palette.tickerFill.rgba());
    // The text starts 104 after the chip's left edge, at 336. The first inked column may lie a
    // little to the right, because a glyph does not have to fill its advance.
    QVERIFY(text.left() >= 336 && text.left() < 345);
    // The weather line ends at 1824.
    const QRect weather = inkBox(frame, QRect(1400, 1030, 500, 48), palette.tickerFill.rgba());
    // The ink may end up to 4 pixels from column 1823, the last one before the edge, again because
    // glyphs need not fill their advance.
    QVERIFY2(std::abs(weather.right() - 1823) <= 4, qPrintable(QString::number(weather.right())));
    // A bottom fill region is filled too.
    bar.input.regions.floor.visible = true;
    bar.input.regions.floor.rect = QRectF(0, 1000, 1920, 28);
    const QImage floor = bar.render(100);
    QCOMPARE(QColor::fromRgba(floor.pixel(5, 1010)), palette.tickerFill);
    // Without a ticker part, or with the region hidden, nothing.
    bar.settings.partTicker = false;
    bar.settings.partHeadline = true;
    // The fill region below is still visible in the input here, so the empty frame shows that its
    // fill goes away with the ticker part.
    QVERIFY(transparent(bar.render(200)));
    bar.settings.partTicker = true;
    bar.input.regions.ticker.visible = false;
    bar.input.regions.floor.visible = false;
    QVERIFY(transparent(bar.render(300)));
}

// The slide takes the first 300 ms of a page. 2150 ms is halfway through it and 2300 ms is the
// first moment after it.
void NewsBarRenderTest::pagesSlideAndThenStandStill_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<bool>("sliding");
    QTest::newRow("two lines, inside the slide") << 2 << qint64(2150) << true;
    QTest::newRow("two lines, after the slide") << 2 << qint64(2300) << false;
    // 150 ms into the very first page there is no earlier page to slide away from.
    QTest::newRow("two lines, first page") << 2 << qint64(150) << false;
    // With one line the page turns from the line to itself, so nothing moves.
    QTest::newRow("one line at a page change") << 1 << qint64(2150) << false;
}

void NewsBarRenderTest::pagesSlideAndThenStandStill()
{
    QFETCH(int, lines);
    QFETCH(qint64, now);
    QFETCH(bool, sliding);
    Bar bar;
    bar.settings.tickerItems = bar.settings.tickerItems.mid(0, lines);
    bool changed = true;
    const QImage frame = bar.render(now, &changed).copy();
    QCOMPARE(changed, sliding);
    const QImage next = bar.render(now + 20, &changed);
    // Compares the pixels too, so changed has to agree with what is drawn: frames 20 ms apart
    // differ during the slide and are identical outside it.
    QCOMPARE(frame == next, !sliding);
    if (!sliding)
        return;
    // The previous line has moved up, the next one rises from below: the
    // tag chips stand e x 52 above and (1 - e) x 52 below their place.
    const double e = ease(Ease::InOut, 150.0 / 300.0);
    const BarPalette palette = bar.palette();
    const int up = int(std::lround(1054 - e * 52));
    const int down = int(std::lround(1054 + (1 - e) * 52));
    QCOMPARE(QColor::fromRgba(frame.pixel(236, up)), palette.tickerChipFill);
    // The rising chip's centre can still lie below the frame. With e at 0.5 the upper centre is
    // 1028 and the lower one 1080, one row past the last, where pixel() must not be called.
    if (down < 1080)
        QCOMPARE(QColor::fromRgba(frame.pixel(236, down)), palette.tickerChipFill);
    // Neither chip covers the resting place midway: with e at 0.5 they span rows 1013 to 1043 and
    // 1065 to 1095, so row 1054 shows the band's own fill.
    QCOMPARE(QColor::fromRgba(frame.pixel(236, 1054)), palette.tickerFill);
}

void NewsBarRenderTest::theBandSlidesIn()
{
    Bar bar;
    bar.input.regions = tickerMap(kTicker, 0.1);
    bool changed = false;
    const QImage frame = bar.render(0, &changed);
    QVERIFY(changed);
    // The band starts up to 12 lower and rises as the opacity grows; at opacity 1 the offset is 0.
    // Rows are probed just outside and inside the edge, as the offset is not a whole number.
    const double slide = (1.0 - ease(Ease::Out, 0.1)) * 12.0;
    QVERIFY(slide > 1.0 && slide < 12.0);
    QCOMPARE(qAlpha(frame.pixel(1000, int(std::floor(1028 + slide)) - 1)), 0);
    QVERIFY(qAlpha(frame.pixel(1000, int(std::ceil(1028 + slide)) + 1)) > 0);
    // The layers are baked for the settled band: the same rects as at rest.
    const QRect weather = bar.layerRect(NewsBarRenderer::kWeatherCityKey);
    // Layers carry a margin of 2 on each side: 1028 - 2 = 1026, and 52 + 4 = 56. The slide offset
    // is not part of this, so the layers can be reused while the band moves.
    QCOMPARE(weather.top(), 1026);
    QCOMPARE(weather.height(), 56);
    bar.input.regions.ticker.opacity = 1.0;
    bar.render(100, &changed);
    QVERIFY(!changed);
}

// The fade runs at the start of a city's period, here from 4000 ms, and is over by 4250 ms. The
// first period has no earlier city to fade from.
void NewsBarRenderTest::weatherCitiesCrossFade_data()
{
    QTest::addColumn<int>("cities");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<bool>("fading");
    QTest::newRow("two cities, page start") << 2 << qint64(4100) << true;
    QTest::newRow("two cities, later in the page") << 2 << qint64(4250) << false;
    QTest::newRow("two cities, first period") << 2 << qint64(100) << false;
    QTest::newRow("one city") << 1 << qint64(4100) << false;
}

void NewsBarRenderTest::weatherCitiesCrossFade()
{
    QFETCH(int, cities);
    QFETCH(qint64, now);
    QFETCH(bool, fading);
    Bar bar;
    // The second ticker page would end at 4000 ms, so with two lines a slide would run at 4100 ms
    // and set changed by itself.
    bar.settings.tickerItems = bar.settings.tickerItems.mid(0, 1); // no page slides
    bar.settings.weatherSeconds = 4;
    if (cities == 2)
        bar.settings.cities.append(city(QStringLiteral("서울시청앞"), WeatherIcon::Snow, -3));
    // Starts as the opposite of the expected value, so the check passes only if the renderer
    // writes the flag.
    bool changed = !fading;
    bar.render(now, &changed);
    QCOMPARE(changed, fading);
    // Fading from the first city into the second: both are baked.
    QCOMPARE(bar.renderer.cachedLayer(NewsBarRenderer::kWeatherCityKey) != nullptr,
             cities == 1 || fading || now < 4000);
    // Layers are baked only when a frame needs them: rendering first at 4250 ms bakes the second
    // city alone, and at 100 ms only the first.
    QCOMPARE(bar.renderer.cachedLayer(NewsBarRenderer::kWeatherCityKey + 1) != nullptr, cities == 2 && now >= 4000);
}

void NewsBarRenderTest::weatherCityLayers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("drawsIcon");
    QTest::newRow("sun") << "한빛" << 0 << true;
    QTest::newRow("cloud") << "한빛" << 1 << true;
    QTest::newRow("rain, a longer line") << "한빛특별자치시" << 2 << true;
    QTest::newRow("snow") << "한빛" << 3 << true;
    // A value outside the known icons must leave the icon space blank while the line's text keeps
    // its place.
    QTest::newRow("unknown icon") << "한빛" << 9 << false;
}

void NewsBarRenderTest::weatherCityLayers()
{
    QFETCH(QString, name);
    QFETCH(int, icon);
    QFETCH(bool, drawsIcon);
    Bar bar;
    bar.settings.cities = {city(name, WeatherIcon(icon), 21)};
    bar.render(0);
    const double a = advance(weatherLine(bar.settings.cities.first()), 26, 600);
    const QRect rect = bar.layerRect(NewsBarRenderer::kWeatherCityKey);
    // The text ends at 1824 whatever its width; the icon goes left of it.
    QCOMPARE(rect.right(), 1825);
    // The line needs its advance plus 36 for the icon and the space after it, then the margin of
    // 2. An advance of 100 would give 1688 - 2 = 1686.
    QCOMPARE(rect.left(), int(std::floor(1824 - a - 36)) - 2);
    const gfx::Layer* layer = bar.renderer.cachedLayer(NewsBarRenderer::kWeatherCityKey);
    // Moves the box from frame to layer coordinates by subtracting the layer's origin. It covers
    // 26 columns beginning 34 left of the text, so it ends about 8 before the text and catches no
    // glyphs.
    const QRect iconBox(int(std::floor(1824 - a - 34)) - layer->origin.x(), 0, 26, layer->image.height());
    QCOMPARE(!inkBox(layer->image, iconBox, 0).isEmpty(), drawsIcon);
}

void NewsBarRenderTest::stylesPlaceTagsTextsAndClock_data()
{
    // Per style: the tag chip's x, its fixed width (0: the tag's advance
    // plus widthExtra), height (0: the band's), how far the text starts
    // after the chip's x (0: the advance plus textExtra), the text left
    // edge of an untagged line, the clock's centre and widest text, and
    // the gap before the weather column.
    QTest::addColumn<int>("style");
    QTest::addColumn<double>("tagX");
    QTest::addColumn<double>("chipWidth");
    QTest::addColumn<double>("widthExtra");
    QTest::addColumn<double>("chipHeight");
    QTest::addColumn<double>("textOffset");
    QTest::addColumn<double>("textExtra");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("clockX");
    QTest::addColumn<double>("clockWidth");
    QTest::addColumn<double>("gap");
    // The order of the arguments must match the columns above, because QTest takes the values by
    // position and ten of them are doubles that could be swapped without an error.
    const auto row
        = [](int style, double tagX, double chipWidth, double widthExtra, double chipHeight, double textOffset,
             double textExtra, double left, double clockX, double clockWidth, double gap) {
              QTest::addRow("style %d", style) << style << tagX << chipWidth << widthExtra << chipHeight << textOffset
                                               << textExtra << left << clockX << clockWidth << gap;
          };
    row(0, 232, 88, 0, 30, 104, 0, 232, 156, 116, 24);
    row(1, 224, 100, 0, 30, 116, 0, 224, 138, 108, 34);
    // A chip sized by its tag: with an advance of 50 it is 50 + 13 = 63 wide, and the text starts
    // at 232 + 50 + 35 = 317.
    row(2, 232, 0, 13, 30, 0, 35, 232, 156, 116, 24);
    row(3, 232, 88, 0, 30, 104, 0, 232, 156, 116, 24);
    row(4, 232, 88, 0, 30, 104, 0, 232, 156, 116, 24);
    // Height 0 stands for a block as high as the band, from row 1028 over all 52 rows. Tagged text
    // starts at 230 + 120 = 350, untagged text at 246.
    row(5, 230, 104, 0, 0, 120, 0, 246, 156, 116, 40);
    row(6, 232, 92, 0, 32, 108, 0, 232, 156, 104, 36);
    row(7, 232, 0, 20, 30, 0, 44, 232, 156, 116, 24);
    row(8, 248, 98, 0, 30, 114, 0, 252, 156, 116, 24);
    row(9, 232, 88, 0, 30, 104, 0, 232, 156, 116, 24);
    row(10, 232, 88, 0, 30, 104, 0, 232, 156, 116, 24);
    row(11, 232, 88, 0, 30, 104, 0, 232, 156, 116, 24);
    row(12, 232, 0, 0, 30, 0, 24, 232, 156, 116, 24);
    row(13, 232, 88, 0, 30, 104, 0, 232, 156, 116, 24);
    row(14, 232, 92, 0, 30, 108, 0, 232, 156, 116, 24);
    row(15, 250, 100, 0, 30, 116, 0, 252, 156, 116, 24);
    row(16, 244, 124, 0, 0, 140, 0, 246, 156, 116, 24);
    row(17, 232, 88, 0, 30, 104, 0, 232, 156, 116, 24);
    row(18, 232, 88, 0, 30, 104, 0, 232, 156, 116, 24);
}

void NewsBarRenderTest::stylesPlaceTagsTextsAndClock()
{
    QFETCH(int, style);
    QFETCH(double, tagX);
    QFETCH(double, chipWidth);
    QFETCH(double, widthExtra);
    QFETCH(double, chipHeight);
    QFETCH(double, textOffset);
    QFETCH(double, textExtra);
    QFETCH(double, left);
    QFETCH(double, clockX);
    QFETCH(double, clockWidth);
    QFETCH(double, gap);
    Bar bar;
    // Style 0 keeps the settings as the rig has them; calling style() would also switch the
    // headline placement to Attached.
    if (style != 0)
        bar.style(BarStyle(style));
    const QString tag = QStringLiteral("경제");
    const QString longText = QString(QStringLiteral("아주 긴 뉴스 티커 문장이 계속 이어집니다 ")).repeated(6);
    // A tagged line that is far too long and an untagged short one: the first gives the chip, the
    // text start and the overflow frame, the second the left edge without a tag.
    bar.settings.tickerItems = {textItem(tag, longText), textItem(QString(), QStringLiteral("태그 없는 줄"))};
    bar.input.onAir = false;
    // A text wider than the clock cell allows, so that it has to be squeezed to the style's clock
    // width.
    bar.input.clockText = QStringLiteral("88:88:88");
    const QImage first = bar.render(0).copy();
    // 2500 ms is on the second page, after its slide, which bakes the untagged line. The first
    // line's layers stay cached, so both can be checked below.
    bar.render(2500);

    const double w = tagAdvance(tag);
    const double cw = chipWidth > 0 ? chipWidth : w + widthExtra;
    const double ch = chipHeight > 0 ? chipHeight : 52.0;
    const double cy = 1054.0;
    const QRectF chip(tagX, chipHeight > 0 ? cy - ch / 2 : 1028.0, cw, ch);
    // The chip is rounded outwards to whole pixels and then gets the margin. In the classic style
    // 232, 1039, 88x30 becomes 230, 1037, 92x34.
    const QRect expected = chip.toAlignedRect().adjusted(-2, -2, 2, 2);
    QCOMPARE(bar.layerRect(NewsBarRenderer::kTickerTagKey), expected);

    // Where the text offset is fixed it counts from the chip's left edge, as in 232 + 104 = 336;
    // otherwise it depends on the tag's own advance.
    const double c = tagX + (textOffset > 0 ? textOffset : w + textExtra);
    QCOMPARE(bar.layerRect(NewsBarRenderer::kTickerTextKey).left(), int(std::floor(c)) - 2);
    QCOMPARE(bar.layerRect(NewsBarRenderer::kTickerTextKey + 1).left(), int(std::floor(left)) - 2);
    QCOMPARE(bar.layerRect(NewsBarRenderer::kWeatherCityKey).right(), 1825);

    // The long line overflows: off air its text window is framed in the
    // theme's live colour, from the text left edge to the weather gap.
    const double a = advance(weatherLine(bar.settings.cities.first()), 26, 600);
    const double right = 1824 - a - 36 - gap;
    // Row 1033 runs along the frame's horizontal edge, so its first and last live-coloured columns
    // are the two ends of the text window.
    const auto [from, to] = span(first, 1033, bar.input.theme.live);
    QCOMPARE(from, int(std::floor(left)));
    // The right edge itself is outside the window, so the last coloured column is one less than
    // the edge rounded up.
    QCOMPARE(to, int(std::ceil(right)) - 1);

    // The clock text is centred in its cell and squeezed to its width
    // (found by its ink: styled bars draw their cell's shape in the plate).
    QRect clock;
    // Matches the clock colour exactly, which leaves out the blended pixels at glyph edges. The
    // width checks below therefore allow more room downwards: for 116 they accept 104 to 118.
    const QRgb ink = bar.palette().clockText.rgba();
    for (int y = 1036; y < 1072; ++y)
        for (int x = 0; x < int(clockX + 60); ++x)
            if (first.pixel(x, y) == ink)
                clock |= QRect(x, y, 1, 1);
    QVERIFY(!clock.isEmpty());
    QVERIFY2(std::abs(clock.center().x() - clockX) <= 2, qPrintable(QString::number(clock.center().x())));
    QVERIFY2(clock.width() <= clockWidth + 2, qPrintable(QString::number(clock.width())));
    QVERIFY(clock.width() >= clockWidth - 12);
}

void NewsBarRenderTest::breakingShowsItsTagAndFlips()
{
    Bar bar;
    bar.settings.tickerItems = {textItem(QString(), QStringLiteral("하나")), textItem(QString(), QStringLiteral("둘"))};
    // Scroll mode is on, but breaking overrides it: one held line is shown as in flip mode, no
    // strip is baked and the frame stands still.
    bar.settings.tickerMode = 1;
    bar.settings.breaking = true;
    bar.settings.breakingChangedMs = 0;
    bool changed = true;
    const QImage frame = bar.render(2100, &changed); // would slide without breaking
    QVERIFY(!changed);
    QVERIFY(!bar.renderer.cachedLayer(NewsBarRenderer::kTickerStripKey));
    // The classic chip of 88x30 at 232, 1039 with the margin of 2 around it, although the line
    // itself has no tag.
    QCOMPARE(bar.layerRect(NewsBarRenderer::kBreakingTagKey), QRect(230, 1037, 92, 34));
    // The untagged line starts at 336, like a tagged one, to make room for the breaking tag; the
    // margin makes that 334.
    QCOMPARE(bar.layerRect(NewsBarRenderer::kTickerTextKey).left(), 334);
    QCOMPARE(QColor::fromRgba(frame.pixel(236, 1054)), bar.input.theme.live);
    // Without breaking the untagged lines start at the text left edge, and
    // with the clock off at 96; a tagged one still at 336.
    bar.settings.breaking = false;
    bar.settings.tickerMode = 0;
    bar.settings.clock = false;
    bar.settings.tickerItems.append(textItem(QStringLiteral("사회"), QStringLiteral("셋")));
    bar.settings.revision += 1;
    bar.render(0);
    QCOMPARE(bar.layerRect(NewsBarRenderer::kTickerTextKey).left(), 94);
    // The untagged line's tag layer is kept, empty.
    QVERIFY(bar.renderer.cachedLayer(NewsBarRenderer::kTickerTagKey));
    QVERIFY(bar.renderer.cachedLayer(NewsBarRenderer::kTickerTagKey)->image.isNull());
    // 4500 ms is the third page, past its slide, so the tagged line's layers are baked under index
    // 2.
    bar.render(4500);
    QCOMPARE(bar.layerRect(NewsBarRenderer::kTickerTextKey + 2).left(), 334);
    QCOMPARE(bar.layerRect(NewsBarRenderer::kTickerTagKey + 2).left(), 230);
}

void NewsBarRenderTest::breakingTagInTheBarsLanguage_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("word");
    // An empty language gives the Korean word.
    QTest::newRow("flip, Korean") << 0 << "" << "속보";
    QTest::newRow("flip, English") << 0 << "en" << "Breaking";
    QTest::newRow("scroll, Korean") << 1 << "" << "속보";
    QTest::newRow("scroll, English") << 1 << "en" << "Breaking";
    QTest::newRow("scroll, German") << 1 << "de" << "Eilmeldung";
}

// Breaking holds the ticker in either mode under a tag in the bar's
// language: in the kicker style the chip is the word's advance plus 13
// and the line starts 35 after it.
void NewsBarRenderTest::breakingTagInTheBarsLanguage()
{
    QFETCH(int, mode);
    QFETCH(QString, language);
    QFETCH(QString, word);
    Bar bar;
    bar.style(BarStyle::Kicker);
    bar.settings.language = language;
    bar.settings.tickerMode = mode;
    bar.settings.breaking = true;
    bar.settings.breakingChangedMs = 0;
    bar.render(2100);
    QVERIFY(!bar.renderer.cachedLayer(NewsBarRenderer::kTickerStripKey));
    const double w = tagAdvance(word);
    // Makes sure that the expected word and the one of another language differ by more than 4
    // pixels in width; otherwise the chip check below could pass with the wrong word.
    QVERIFY(std::abs(w - tagAdvance(language.isEmpty() ? QStringLiteral("Breaking") : QStringLiteral("속보"))) > 4.0);
    const QRect expected = QRectF(232.0, 1054.0 - 15.0, w + 13.0, 30.0).toAlignedRect().adjusted(-2, -2, 2, 2);
    QCOMPARE(bar.layerRect(NewsBarRenderer::kBreakingTagKey), expected);
    QCOMPARE(bar.layerRect(NewsBarRenderer::kTickerTextKey).left(), int(std::floor(232.0 + w + 35.0)) - 2);
}

void NewsBarRenderTest::overflowIsMarkedOffAirOnly()
{
    Bar bar;
    bar.settings.tickerItems = {textItem(QStringLiteral("경제"), QString(QStringLiteral("넘치는 문장 ")).repeated(40)),
                                textItem(QStringLiteral("경제"), QStringLiteral("짧은 문장"))};
    bar.render(0);
    // The line does not fit here either; only being on air keeps the mark away.
    QVERIFY(!bar.renderer.overflowShown());
    bar.input.onAir = false;
    const QImage frame = bar.render(100);
    QVERIFY(bar.renderer.overflowShown());
    QCOMPARE(QColor::fromRgba(frame.pixel(500, 1033)), bar.input.theme.live);
    QCOMPARE(bar.layerRect(NewsBarRenderer::kTickerTextKey).left(), 334);
    bar.render(2500); // the line that fits
    // The flag describes the latest frame and goes back to false once a line fits, though the bar
    // is still off air.
    QVERIFY(!bar.renderer.overflowShown());
}

void NewsBarRenderTest::theStripLaysOutEveryLine_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("tagAdvance"); // -1: the tag's advance + 35, -2: + 44, -3: + 24
    QTest::addColumn<bool>("fullHeight");
    const QString tag = QStringLiteral("경제");
    const QString text = QStringLiteral("환율 하락");
    QTest::newRow("classic") << 0 << tag << text << 104.0 << false;
    QTest::newRow("no tag") << 0 << QString() << text << 0.0 << false;
    QTest::newRow("nothing at all") << 0 << QString() << QString() << 0.0 << false;
    // Indexed by style, so the order matters; entry 0 is not read, as the classic style has its
    // own row. The values are the same distances from chip to text that the flip layout uses.
    const QList<double> advances{104, 116, -1, 104, 104, 120, 108, -2,  114, 104,
                                 104, 104, -3, 104, 108, 116, 140, 104, 104};
    // Styles 5 and 16 are the two whose tag block fills the band's height.
    for (int style = 1; style <= 18; ++style)
        QTest::addRow("style %d", style) << style << tag << text << advances.at(style) << (style == 5 || style == 16);
}

void NewsBarRenderTest::theStripLaysOutEveryLine()
{
    QFETCH(int, style);
    QFETCH(QString, tag);
    QFETCH(QString, text);
    QFETCH(double, tagAdvance);
    QFETCH(bool, fullHeight);
    Bar bar;
    if (style != 0)
        bar.style(BarStyle(style));
    bar.settings.tickerMode = 1;
    bar.settings.tickerItems = {textItem(tag, text)};
    bar.render(0);
    const gfx::Layer* strip = bar.renderer.cachedLayer(NewsBarRenderer::kTickerStripKey);
    QVERIFY(strip && !strip->image.isNull());
    double c = tagAdvance;
    // The fetched column hides the function of the same name, so the global qualifier is needed to
    // reach the function.
    if (tagAdvance < 0)
        c = ::tagAdvance(tag) + (tagAdvance == -1 ? 35 : tagAdvance == -2 ? 44 : 24);
    // Tag part, text and a gap of 72 before the next line. With neither tag nor text that leaves
    // 72, so the strip is not a null image.
    const double width = std::max(c + advance(text, 27, 500) + 72.0, 10.0);
    QCOMPARE(strip->image.width(), int(std::ceil(width)));
    // The strip is laid out from x 0 and has no margin, unlike the layers of single lines; its
    // place along the band is decided when it is drawn.
    QCOMPARE(strip->origin, QPoint(0, 1028));
    QCOMPARE(strip->image.height(), 52);
    // Full-height tag blocks reach the band's top row; chips stay 30 high.
    QCOMPARE(!inkBox(strip->image, QRect(0, 0, 60, 1), 0).isEmpty(), fullHeight);
}

// The speed is held between 20 and 140 pixels a second, so 5 moves as 20 and 300 as 140.
void NewsBarRenderTest::theStripScrollsAtTheClampedSpeed_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("pixels"); // moved in one second
    QTest::newRow("60 px/s") << 60 << 60;
    QTest::newRow("below 20") << 5 << 20;
    QTest::newRow("above 140") << 300 << 140;
}

void NewsBarRenderTest::theStripScrollsAtTheClampedSpeed()
{
    QFETCH(int, speed);
    QFETCH(int, pixels);
    Bar bar;
    bar.settings.tickerMode = 1;
    bar.settings.tickerSpeed = speed;
    bool changed = false;
    // The frames are exactly one second apart and the speeds are whole numbers, so the strip moves
    // by whole pixels and the two can be compared without tolerance.
    const QImage a = bar.render(1000, &changed).copy();
    QVERIFY(changed);
    const QImage b = bar.render(2000, &changed);
    // What stood at x + pixels now stands at x, inside the text window.
    for (int y = 1030; y < 1078; y += 3) {
        // The furthest pixel read is 1199 + 140 = 1339, which is still left of the weather column;
        // the first, 240, is just inside the text window that starts at 232.
        for (int x = 240; x < 1200; ++x)
            QCOMPARE(b.pixel(x, y), a.pixel(x + pixels, y));
    }
    // Left of the text window nothing of the strip shows.
    QCOMPARE(b.copy(216, 1028, 16, 52), a.copy(216, 1028, 16, 52));
}

void NewsBarRenderTest::dateLinesFollowTheRenderersDate()
{
    Bar bar;
    TickerItem date;
    date.kind = TickerKind::Date;
    // The item has no text of its own; the line is formed from input.date with the month, the day
    // and the weekday in Korean.
    bar.settings.tickerItems = {date};
    bar.settings.tickerMode = 1;
    bar.render(0);
    // Keeps the width as a number, because the next date makes the renderer bake the strip again.
    const int width = bar.renderer.cachedLayer(NewsBarRenderer::kTickerStripKey)->image.width();
    QCOMPARE(bar.renderer.lineText(0), QStringLiteral("12월 19일 (토)"));
    bar.input.date = QDate(2026, 1, 1);
    bar.render(100);
    // Month and day are written without leading zeros, so this text is shorter and the strip baked
    // from it must be narrower.
    QCOMPARE(bar.renderer.lineText(0), QStringLiteral("1월 1일 (목)"));
    QVERIFY(bar.renderer.cachedLayer(NewsBarRenderer::kTickerStripKey)->image.width() < width);
}

// Supplies main() for the test class. The .moc include after it is needed because a class with
// Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(NewsBarRenderTest)
#include "tst_newsbarrender.moc"
