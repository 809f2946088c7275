// The news bar's headline block and top band on their layers and pixels:
// the styled bars' plates, the headline text with a quote's speaker, tag
// headlines, headline panels, topic tags, the warning chips, the programme
// bug and the channel bug, the item change, the pulses, drafts on and off
// air, and the stills and sample pictures of the editors.
#include "news/bars/barcolours.h"
#include "news/bars/barplates.h"
#include "news/bars/barstyles.h"
#include "news/bars/newsbar.h"
#include "news/bars/newsbarrenderer.h"
#include "news/bars/newsbarstills.h"
#include "news/bars/tests/newsbarframes.h"
#include "news/core/newsgrid.h"
#include "news/core/newslook.h"
#include "news/core/text/textmeasure.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

using namespace tolv::news;

namespace {

// Default picture size for Bar::render(). At 1920 by 1080 one layout unit is one pixel, so the
// tests can compare region rectangles with layer rectangles and pixel positions without scaling.
const QSize kFull(1920, 1080);

// Each item made here gets the id "h1", so two of them in one bar are told apart by their place in
// settings.items and not by id. rank matters only together with the Rank chip.
HeadlineItem headline(const QString& text, HeadlineChip chip = HeadlineChip::None, int rank = 0)
{
    HeadlineItem item;
    item.id = QStringLiteral("h1");
    item.text = text;
    item.chip = chip;
    item.rank = rank;
    return item;
}

// One bar alone on screen over the full frame, navy, regions worked out as
// the editors do; no change times, so nothing moves.
struct Bar : NewsBarRig {
    // The ticker starts switched off, so tests that look at ticker plates or chips turn partTicker
    // on themselves. One short headline is present from the start, which lets tests edit
    // items.first() without filling the list.
    Bar()
    {
        settings.partTicker = false;
        settings.items = {headline(QStringLiteral("한빛시, 대중교통 요금 내년까지 동결"))};
    }
    void attach(BarStyle style)
    {
        settings.placement = HeadlinePlacement::Attached;
        settings.style = style;
    }
    // A frame after a settings change, with the regions worked out anew.
    QImage render(qint64 now = 100000, bool* changed = nullptr, QSize size = kFull)
    {
        // Tests write straight into the settings fields, so the revision is raised here to mark
        // them as changed. Calling frame() directly keeps the revision, which suits tests that
        // only move the clock or the on-air state.
        settings.revision += 1;
        // The regions follow from the settings, so this has to come after a test's edits and
        // before the frame. It also overwrites regions set by hand, which is why
        // programBugSqueeze() and foldedHeadline() call frame() instead.
        input.regions = newsBarRegions(settings, people, SafeProfile::Online);
        // Both maps are kept equal, so no region is on its way from one place to another. Tests
        // that build their own regions set the pair in the same way.
        input.settledRegions = input.regions;
        return frame(now, changed, size);
    }
    QImage layerImage(int key) const
    {
        // A key that is not in the cache gives a null image, and inkBox() of a null image is
        // empty. An empty box alone therefore does not tell an absent layer from a blank one;
        // where that matters, a test asks cachedLayer() as well.
        const tolv::news::gfx::Layer* layer = renderer.cachedLayer(key);
        return layer ? layer->image : QImage();
    }
};

// The box of the pixels with any alpha.
QRect inkBox(const QImage& image, const QRect& area = QRect())
{
    // A default QRect means the whole image. Any other area is cut to the image so that pixel() is
    // never asked for a point outside it, and an area wholly outside gives an empty scan.
    const QRect scan = area.isNull() ? image.rect() : area.intersected(image.rect());
    // The box starts as a null rectangle, which a union ignores, so the first pixel found sets it
    // alone. It stays null when nothing is found, and callers read isEmpty() as "no ink here".
    QRect box;
    for (int y = scan.top(); y <= scan.bottom(); ++y)
        for (int x = scan.left(); x <= scan.right(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The box of the pixels of exactly colour.
QRect colourBox(const QImage& image, const QColor& colour, const QRect& area = QRect())
{
    // The match is exact, alpha included, so the blended pixels on the edges of letters do not
    // count. The box can come out slightly smaller than the drawn shape, and the callers'
    // tolerances allow for that.
    const QRect scan = area.isNull() ? image.rect() : area.intersected(image.rect());
    QRect box;
    for (int y = scan.top(); y <= scan.bottom(); ++y)
        for (int x = scan.left(); x <= scan.right(); ++x)
            if (image.pixel(x, y) == colour.rgba())
                box |= QRect(x, y, 1, 1);
    return box;
}

// Whether any row strictly inside the ink box, 10 rows in from its edges,
// is empty: two lines stacked rather than one.
bool stacked(const QImage& image)
{
    // With 10 rows skipped at both ends, ink of 21 rows or fewer leaves no row to look at and
    // counts as one line. For ink from row 0 to row 59 the rows 10 to 48 are tested.
    const QRect ink = inkBox(image);
    for (int y = ink.top() + 10; y < ink.bottom() - 10; ++y)
        if (inkBox(image, QRect(0, y, image.width(), 1)).isEmpty())
            return true;
    return false;
}

// The pixel must be fully opaque as well as close in colour, so a transparent pixel never passes
// for a dark one. The tolerance takes up the rounding of blended colours.
bool near(QRgb pixel, const QColor& colour, int tolerance = 2)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance
        && std::abs(qBlue(pixel) - colour.blue()) <= tolerance && qAlpha(pixel) == 255;
}

// A headline plate painted at scale 1 over a 156-unit band at y 0.
QImage headlinePlate(BarStyle style, const BarPalette& palette, bool kicker, bool ticker)
{
    // The image starts out fully transparent, so whatever the paint call leaves alone keeps alpha
    // 0. The check on a style outside the table relies on this to show that nothing was painted.
    QImage image(1920, 156, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintHeadlinePlate(painter, style, palette, QRectF(0, 0, 1920, 156), kicker, ticker);
    painter.end();
    return image;
}

} // namespace

// Each test builds its own Bar, so no settings or cached layers carry over from one test or data
// row to the next. The checks work in two ways: on single layers fetched from the renderer by key,
// and on the pixels of the finished frame.
class NewsBarHeadTest : public QObject {
    Q_OBJECT

private slots:
    // QTest pairs a test with its table by name: the slot ending in _data runs first and the test
    // then runs once per row. Rename the two together, or the test runs without its columns.
    void bandBakedToWholePixel_data();
    void bandBakedToWholePixel();
    void platesOfEveryStyle_data();
    void platesOfEveryStyle();
    void plateDecorationsFollowKickerAndTicker();
    void tickerPlateClockAndSeparator();
    void quoteSpeakerIsPrefixColoured();
    void tagHeadlineIsOneLineAndAsWideAsItsText_data();
    void tagHeadlineIsOneLineAndAsWideAsItsText();
    void panels_data();
    void panels();
    void columnStacksBreakingWord();
    void kickerChipHoldsTheBarsWord_data();
    void kickerChipHoldsTheBarsWord();
    void breakingWordStaysInItsPanel_data();
    void breakingWordStaysInItsPanel();
    void columnWordsOfTheBarsLanguage_data();
    void columnWordsOfTheBarsLanguage();
    void rankNumberAmongTheBarsWords_data();
    void rankNumberAmongTheBarsWords();
    void topicTagIsSixtyFourWiderThanItsText();
    void draftChipRightEdge_data();
    void draftChipRightEdge();
    void staleChipAboveTheBand();
    void rankFlipAndTextSlide();
    void kickerAndDotPulse();
    void draftsOnlyOffAir();
    void programBugSqueeze_data();
    void programBugSqueeze();
    void channelBugAndLiveChip_data();
    void channelBugAndLiveChip();
    void overflowFrameOffAirOnly();
    void foldedHeadline_data();
    void foldedHeadline();
    void topicChangeSlides();
    void samplePicture();
    void regionsOfATopLessBar();
    void tagKeepsItsLineCount();
    void stillDefaultsClockAndDate();
};

void NewsBarHeadTest::bandBakedToWholePixel_data()
{
    QTest::addColumn<QRectF>("band");
    QTest::addColumn<double>("sy");
    QTest::addColumn<double>("bottom");
    QTest::newRow("whole") << QRectF(0, 872, 1920, 156) << 1.0 << 1028.0;
    // The bottom is 872.3 + 155.5 = 1027.8 units, or 513.9 pixels at half scale. The next whole
    // pixel is 514, which is 1028 units.
    QTest::newRow("half scale, fractional") << QRectF(0, 872.3, 1920, 155.5) << 0.5 << 1028.0;
    // Here the bottom is 1028 units and lands on pixel 685.33. Rounded up to 686 and divided by
    // 2/3, it becomes 1029 units.
    QTest::newRow("720p") << QRectF(0, 871, 1920, 157) << 2.0 / 3.0 << 1029.0;
    // The bottom is above 128 only by floating-point noise. It must stay at 128; a plain round-up
    // would add a whole row and give 129.
    QTest::newRow("exact after rounding noise") << QRectF(0, 100, 10, 28.0000000001) << 1.0 << 128.0;
}

void NewsBarHeadTest::bandBakedToWholePixel()
{
    QFETCH(QRectF, band);
    QFETCH(double, sy);
    QFETCH(double, bottom);
    const QRectF b = plateBand(band, sy);
    // Only the bottom edge may move. A shifted top or left edge would take the plate out of line
    // with its band.
    QCOMPARE(b.y(), band.y());
    QCOMPARE(b.x(), band.x());
    QVERIFY(std::abs(b.bottom() - bottom) < 1e-6);
    // The bottom has to be a whole number of pixels once scaled. A small margin is needed because
    // a product such as 1029 times 2/3 need not come out as exactly 686 in floating point.
    const double device = b.bottom() * sy;
    QVERIFY(std::abs(device - std::round(device)) < 1e-6);
}

void NewsBarHeadTest::platesOfEveryStyle_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("kicker");
    QTest::addColumn<bool>("ticker");
    // Four rows per style, one for each mix of kicker and ticker. The style travels as an int,
    // which QTest can store without a metatype declared for the enum.
    for (const BarStyle style : barStyles())
        for (const bool kicker : {false, true})
            for (const bool ticker : {false, true})
                QTest::addRow("%s kicker %d ticker %d", qPrintable(barStyleId(style)), kicker, ticker)
                    << int(style) << kicker << ticker;
}

// Every style's plate fills the whole band, baked down to the next whole
// pixel, keyed by kicker and ticker; the kicker plate is 320 wide (1920 for
// the two-deck), empty for the text-only kickers.
void NewsBarHeadTest::platesOfEveryStyle()
{
    QFETCH(int, style);
    QFETCH(bool, kicker);
    QFETCH(bool, ticker);
    Bar bar;
    bar.attach(BarStyle(style));
    bar.settings.partTicker = ticker;
    // A rank chip is what makes a headline count as having a kicker here. The comma joins both
    // assignments into one statement, so the rank too is set only under this condition.
    if (kicker)
        bar.settings.items.first().chip = HeadlineChip::Rank, bar.settings.items.first().rank = 3;
    // At 1280 by 720 the scale is 2/3, so band edges can fall between pixels and the rounding of
    // the plate shows. At full size whole units would hide it.
    const QSize size(1280, 720);
    bar.render(100000, nullptr, size);
    const QRectF a = bar.input.regions.headline.rect;
    QVERIFY(bar.input.regions.headline.visible);
    // The key holds the two states as bits: 1 for the kicker, 2 for the ticker. With a ticker and
    // no kicker it is the base key plus 2.
    const int key = NewsBarRenderer::kHeadlinePlateKey + (ticker ? 2 : 0) + (kicker ? 1 : 0);
    // The classic style has no plate layer at all, so there is nothing further to measure and the
    // kicker plate checks below are skipped for it.
    if (BarStyle(style) == BarStyle::Classic) {
        QVERIFY(bar.renderer.cachedLayer(key) == nullptr);
        return;
    }
    const QRect plate = bar.layerRect(key);
    QVERIFY(!plate.isEmpty());
    const double sy = 720.0 / 1080.0;
    // The top is rounded down and the bottom up, so the plate covers every pixel row the band
    // touches. A band from 872 to 1028 would run from 581.33 to 685.33 and fill rows 581 to 685.
    // The 1e-6 below keeps rounding noise from adding a row.
    QCOMPARE(plate.top(), int(std::floor(a.y() * sy)));
    QCOMPARE(plate.bottom() + 1, int(std::ceil((a.y() + a.height()) * sy - 1e-6)));
    // Filled at its middle, right of every decoration.
    const QImage image = bar.layerImage(key);
    // The threshold is below 255 so that a partly see-through plate still counts as filled.
    QVERIFY(qAlpha(image.pixel(image.width() * 3 / 4, image.height() / 2)) > 150);
    // The four variants have neighbouring keys. After a single render only the one for the current
    // kicker and ticker state may be cached, or two plates would lie on top of each other.
    for (int other = NewsBarRenderer::kHeadlinePlateKey; other <= NewsBarRenderer::kHeadlinePlateKey + 3; ++other)
        if (other != key)
            QVERIFY(bar.renderer.cachedLayer(other) == nullptr);

    const QRect kickerPlate = bar.layerRect(NewsBarRenderer::kKickerPlateKey);
    if (!kicker) {
        QVERIFY(bar.renderer.cachedLayer(NewsBarRenderer::kKickerPlateKey) == nullptr);
    } else if (BarStyle(style) == BarStyle::Kicker || BarStyle(style) == BarStyle::Underline) {
        QVERIFY(inkBox(bar.layerImage(NewsBarRenderer::kKickerPlateKey)).isEmpty());
    } else {
        // At this size 320 units are 213.33 pixels, rounded up to 214. The two-deck plate spans
        // the full 1280 pixels.
        const int width = BarStyle(style) == BarStyle::TwoDeck ? 1280 : int(std::ceil(320 * 1280.0 / 1920.0));
        QCOMPARE(kickerPlate.width(), width);
        QVERIFY(!inkBox(bar.layerImage(NewsBarRenderer::kKickerPlateKey)).isEmpty());
    }
}

void NewsBarHeadTest::plateDecorationsFollowKickerAndTicker()
{
    BarPalette palette = barPalette(builtinTheme(QStringLiteral("navy")), {});
    // The decorations are compared with the accent after withContrast() has set it against the
    // headline fill, not with the palette's raw accent, since the two can differ.
    const QColor ink = withContrast(palette.accent, palette.headlineFill, 3.0);
    // Block: the accent strip moves from the left edge to right of the kicker.
    QImage plain = headlinePlate(BarStyle::Block, palette, false, true);
    // The same style and ticker state as the plain plate, with only the kicker added, so a
    // difference between the two images comes from the kicker. Samples are taken at row 78, the
    // middle of the 156 rows, clear of the upper and lower edges.
    QImage kicked = headlinePlate(BarStyle::Block, palette, true, true);
    QVERIFY(near(plain.pixel(20, 78), ink));
    QVERIFY(near(plain.pixel(54, 78), ink));
    QVERIFY(near(plain.pixel(220, 78), palette.headlineFill));
    QVERIFY(near(kicked.pixel(20, 78), palette.headlineFill));
    QVERIFY(near(kicked.pixel(222, 78), ink));
    // Underline: the divider only with a kicker.
    QVERIFY(near(headlinePlate(BarStyle::Underline, palette, false, true).pixel(286, 78), palette.headlineFill));
    // Only a difference from the fill is asked for, as the divider's own colour is not pinned down
    // here. The same pixel must show plain fill when there is no kicker.
    QVERIFY(!near(headlinePlate(BarStyle::Underline, palette, true, true).pixel(286, 78), palette.headlineFill));
    // Rule: the lower rule only without the ticker.
    QVERIFY(near(headlinePlate(BarStyle::Rule, palette, false, false).pixel(900, 154), ink));
    // Row 154 is the last but one of the 156 rows, where the lower rule lies. With a ticker below,
    // that row has to go back to the headline fill.
    QVERIFY(near(headlinePlate(BarStyle::Rule, palette, false, true).pixel(900, 154), palette.headlineFill));
    // A style outside the table paints nothing.
    QVERIFY(inkBox(headlinePlate(BarStyle(40), palette, true, true)).isEmpty());
}

void NewsBarHeadTest::tickerPlateClockAndSeparator()
{
    const BarPalette palette = barPalette(builtinTheme(QStringLiteral("navy")), {});
    // Paints a fresh 52-unit ticker plate at scale 1 for each call. The samples below use x 100
    // for the clock's cell and x 1800, right of the fixed 1700, for the part that depends on the
    // number of cities.
    const auto plate = [&](bool clock, int cities) {
        QImage image(1920, 52, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintTickerPlate(painter, BarStyle::Block, palette, QRectF(0, 0, 1920, 52), clock, 1700.0, cities);
        return image;
    };
    QVERIFY(near(plate(true, 0).pixel(100, 26), palette.clockFill));
    // Each sample point is checked with its part on and off. The "off" half proves that the cell's
    // colour comes from the argument and is not simply part of the plate.
    QVERIFY(near(plate(false, 0).pixel(100, 26), palette.tickerFill));
    QVERIFY(near(plate(true, 1).pixel(1800, 26), palette.tickerChipFill));
    QVERIFY(near(plate(true, 0).pixel(1800, 26), palette.tickerFill));
}

void NewsBarHeadTest::quoteSpeakerIsPrefixColoured()
{
    Bar bar;
    HeadlineItem quote;
    quote.id = QStringLiteral("h1");
    quote.form = HeadlineForm::Quote;
    quote.name = QStringLiteral("김민준");
    quote.text = QStringLiteral("요금 동결은 내년까지 이어갑니다");
    bar.settings.items = {quote};
    const QImage frame = bar.render();
    const BarPalette palette = bar.palette();
    const QRect head = bar.input.regions.headline.rect.toAlignedRect();
    // Speaker and quote are told apart by colour alone, so the search is kept to the headline's
    // own box, where no other part of the bar can add pixels of the same colour.
    const QRect speaker = colourBox(frame, palette.nameText, head);
    const QRect words = colourBox(frame, palette.headlineText, head);
    QVERIFY(!speaker.isEmpty());
    QVERIFY(!words.isEmpty());
    // The few pixels of slack let the two boxes touch or overlap slightly. The check holds only
    // while the quote fits on one line: a second line would start under the speaker and pull
    // words.left() to the left.
    QVERIFY2(speaker.right() < words.left() + 4, "the speaker comes first");
    // The quote is much longer than the name, so its box must be too. This would fail if the
    // name's colour ran on into the quote.
    QVERIFY(words.width() > 2 * speaker.width());
}

void NewsBarHeadTest::tagHeadlineIsOneLineAndAsWideAsItsText_data()
{
    QTest::addColumn<int>("lines");
    QTest::newRow("lines 1") << 1;
    QTest::newRow("automatic") << 0;
}

void NewsBarHeadTest::tagHeadlineIsOneLineAndAsWideAsItsText()
{
    QFETCH(int, lines);
    Bar bar;
    bar.settings.placement = HeadlinePlacement::Tag;
    bar.settings.items.first().text = QStringLiteral("요금 동결");
    bar.settings.items.first().lines = lines;
    bar.render();
    const QRectF h = bar.input.regions.headline.rect;
    const QRect layer = bar.layerRect(NewsBarRenderer::kHeadlineTextKey);
    FontMeasurer measurer;
    // The expected width is measured with the same size and weight the tag uses, 40 px at 800. The
    // tag then adds 52 units in all around the text, with 2 px allowed for rounding.
    const double advance = measurer.advance(QStringLiteral("요금 동결"), 40, 800, 0.0);
    QVERIFY2(std::abs(layer.width() - (advance + 52.0)) <= 2.0, qPrintable(QString::number(layer.width())));
    // The layer takes in each pixel row the region touches, so its height is the rounded-up bottom
    // less the rounded-down top.
    QCOMPARE(layer.height(), int(std::ceil(h.bottom()) - std::floor(h.y())));
    // One line at 40 px: the ink is no taller than one line.
    const QImage image = bar.layerImage(NewsBarRenderer::kHeadlineTextKey);
    const QRect text = colourBox(image, bar.palette().headlineText);
    QVERIFY(text.height() < 46);
    // The lower bound catches text that was shrunk and also text that was not drawn at all, since
    // an empty box has height 0 and would pass the upper bound.
    QVERIFY(text.height() > 26);
}

void NewsBarHeadTest::panels_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<int>("rank");
    QTest::addColumn<bool>("breaking");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("maxWidth");
    QTest::newRow("breaking news") << int(HeadlineChip::None) << 0 << true << 499 << 216;
    QTest::newRow("breaking chip") << int(HeadlineChip::Breaking) << 0 << false << 499 << 216;
    QTest::newRow("rank 2") << int(HeadlineChip::Rank) << 2 << false << 500 << 112;
    QTest::newRow("rank 100 shrinks") << int(HeadlineChip::Rank) << 100 << false << 500 << 112;
    // Without a chip the layer under key 500 still exists but holds no ink; a width of 0 in this
    // table stands for that case.
    QTest::newRow("no chip is empty") << int(HeadlineChip::None) << 0 << false << 500 << 0;
}

// Attached classic bar: the panel's key, and its ink fits the 112 px of a
// rank however many digits.
void NewsBarHeadTest::panels()
{
    QFETCH(int, chip);
    QFETCH(int, rank);
    QFETCH(bool, breaking);
    QFETCH(int, key);
    QFETCH(int, maxWidth);
    Bar bar;
    bar.attach(BarStyle::Classic);
    bar.settings.breaking = breaking;
    bar.settings.items.first().chip = HeadlineChip(chip);
    bar.settings.items.first().rank = rank;
    bar.render();
    QVERIFY(bar.renderer.cachedLayer(key) != nullptr);
    // Exactly one of the two panel keys may be in the cache. A leftover panel under the other key
    // could show a rank and a breaking word together.
    QVERIFY(bar.renderer.cachedLayer(key == 499 ? 500 : 499) == nullptr);
    const QRect ink = inkBox(bar.layerImage(key));
    if (maxWidth == 0) {
        QVERIFY(ink.isEmpty());
        return;
    }
    QVERIFY(!ink.isEmpty());
    QVERIFY2(ink.width() <= maxWidth + 2, qPrintable(QString::number(ink.width())));
    // A three-digit rank is squeezed to its room but should still use nearly all of it. Ink
    // narrower than 100 px would mean the number was shrunk further than needed.
    if (rank >= 100)
        QVERIFY(ink.width() >= 100);
}

void NewsBarHeadTest::columnStacksBreakingWord()
{
    Bar bar;
    bar.attach(BarStyle::Column);
    bar.settings.breaking = true;
    bar.render();
    const QRect ink = inkBox(bar.layerImage(NewsBarRenderer::kBreakingPanelKey));
    QVERIFY(!ink.isEmpty());
    // The bound is the column's 66 px plus 2 px for soft edges. Two syllables side by side would
    // not fit in it at this size.
    QVERIFY2(ink.width() <= 68, "one syllable wide");
    QVERIFY2(ink.height() >= 60, "two syllables tall");
    // A gap of empty rows between the two syllables.
    const QImage image = bar.layerImage(NewsBarRenderer::kBreakingPanelKey);
    bool gap = false;
    for (int y = ink.top() + 10; y < ink.bottom() - 10 && !gap; ++y)
        gap = inkBox(image, QRect(0, y, image.width(), 1)).isEmpty();
    QVERIFY(gap);
}

void NewsBarHeadTest::kickerChipHoldsTheBarsWord_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("chip");
    QTest::addColumn<bool>("breaking");
    QTest::addColumn<QString>("word");
    QTest::newRow("Korean rank") << "" << int(HeadlineChip::Rank) << false << "2위";
    QTest::newRow("Korean breaking") << "" << int(HeadlineChip::None) << true << "속보";
    QTest::newRow("English rank") << "en" << int(HeadlineChip::Rank) << false << "#2";
    // The item carries a rank chip, yet the expected word is "Breaking": the bar's breaking mode
    // wins over the chip of the current headline.
    QTest::newRow("English breaking mode") << "en" << int(HeadlineChip::Rank) << true << "Breaking";
    QTest::newRow("English breaking chip") << "en" << int(HeadlineChip::Breaking) << false << "Breaking";
    QTest::newRow("German breaking") << "de" << int(HeadlineChip::Breaking) << false << "Eilmeldung";
}

// The kicker style's chip is as wide as the word it holds, 16 px each
// side: the word of the bar's language.
void NewsBarHeadTest::kickerChipHoldsTheBarsWord()
{
    QFETCH(QString, language);
    QFETCH(int, chip);
    QFETCH(bool, breaking);
    QFETCH(QString, word);
    Bar bar;
    bar.attach(BarStyle::Kicker);
    bar.settings.language = language;
    bar.settings.breaking = breaking;
    bar.settings.items.first().chip = HeadlineChip(chip);
    bar.settings.items.first().rank = 2;
    bar.render();
    // Either the bar's breaking mode or the item's own breaking chip leads to the breaking panel.
    // This one flag picks the layer key, the fill colour and the rival word used further down.
    const bool red = breaking || chip == int(HeadlineChip::Breaking);
    const QImage panel
        = bar.layerImage(red ? NewsBarRenderer::kBreakingPanelKey : NewsBarRenderer::kHeadlinePanelKey);
    QVERIFY(!panel.isNull());
    // The letters sit inside the fill in another colour, so they leave the outer edges of this box
    // alone and its width is that of the whole chip.
    const QRect fill = colourBox(panel, red ? bar.input.theme.live : bar.palette().chipFill);
    FontMeasurer measurer;
    const double expected = measurer.advance(word, 28, 800, 0.0) + 32.0;
    QVERIFY2(std::abs(fill.width() - expected) <= 1.5,
             qPrintable(QStringLiteral("%1 for %2").arg(fill.width()).arg(expected)));
    // The Korean and the English words differ enough to tell apart.
    const QString other = language.isEmpty() ? (red ? QStringLiteral("Breaking") : QStringLiteral("#2"))
                                             : (red ? QStringLiteral("속보") : QStringLiteral("2위"));
    // This guards the test itself. The width check allows 1.5 px, so it can only tell the right
    // language from the wrong one if the two words differ by clearly more than that.
    QVERIFY(std::abs(measurer.advance(other, 28, 800, 0.0) + 32.0 - expected) > 4.0);
}

void NewsBarHeadTest::breakingWordStaysInItsPanel_data()
{
    QTest::addColumn<int>("style"); // -1: the headline not attached
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("room");
    // The room of each style's breaking panel: its kicker cell, or the chip
    // around the word in the kicker, underline and two-deck styles.
    const int rooms[] = {112, 104, 452, 112, 112, 112, 100, 112, 112, 112,
                         148, 150, 166, 460, 100, 100, 100, 68,  112};
    // The style number is the index into rooms, which has 19 entries for the styles 0 to 18. A new
    // style needs an entry at its own place and a higher loop bound; style 17, for instance, has
    // 68 px.
    for (const char* language : {"", "de"}) {
        QTest::addRow("not attached, '%s'", language) << -1 << QString::fromLatin1(language) << 144;
        for (int style = 0; style <= 18; ++style)
            QTest::addRow("style %d, '%s'", style, language) << style << QString::fromLatin1(language) << rooms[style];
    }
}

// A breaking word longer than "속보" ("Eilmeldung") is squeezed into the
// panel's room rather than running under the headline.
void NewsBarHeadTest::breakingWordStaysInItsPanel()
{
    QFETCH(int, style);
    QFETCH(QString, language);
    QFETCH(int, room);
    Bar bar;
    // A style of -1 leaves the placement as it was, which gives the case of a headline that is not
    // attached.
    if (style >= 0)
        bar.attach(BarStyle(style));
    bar.settings.language = language;
    bar.settings.breaking = true;
    bar.render();
    const QRect ink = inkBox(bar.layerImage(NewsBarRenderer::kBreakingPanelKey));
    QVERIFY(!ink.isEmpty());
    QVERIFY2(ink.width() <= room + 2, qPrintable(QString::number(ink.width())));
}

void NewsBarHeadTest::columnWordsOfTheBarsLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("breaking");
    QTest::addColumn<bool>("stack");
    QTest::newRow("Korean breaking") << "" << true << true;
    QTest::newRow("Korean rank") << "" << false << true;
    QTest::newRow("English breaking") << "en" << true << false;
    QTest::newRow("English rank") << "en" << false << false;
    QTest::newRow("Japanese breaking") << "ja" << true << true;
    QTest::newRow("Japanese rank") << "ja" << false << true;
    QTest::newRow("Spanish breaking") << "es" << true << false;
    QTest::newRow("Chinese rank") << "zh_CN" << false << false;
}

// The column style stacks a two-character breaking word and a rank's
// number over its unit; a longer word, or a rank with a word before its
// number, is one line, and everything stays inside the 66 px column.
void NewsBarHeadTest::columnWordsOfTheBarsLanguage()
{
    QFETCH(QString, language);
    QFETCH(bool, breaking);
    QFETCH(bool, stack);
    Bar bar;
    bar.attach(BarStyle::Column);
    bar.settings.language = language;
    bar.settings.breaking = breaking;
    // In the breaking rows the item has no chip, so the word can only come from the bar's breaking
    // mode. In the others the rank chip alone fills the panel.
    bar.settings.items.first().chip = breaking ? HeadlineChip::None : HeadlineChip::Rank;
    bar.settings.items.first().rank = 2;
    bar.render();
    const QImage panel
        = bar.layerImage(breaking ? NewsBarRenderer::kBreakingPanelKey : NewsBarRenderer::kHeadlinePanelKey);
    const QRect ink = inkBox(panel);
    QVERIFY(!ink.isEmpty());
    QVERIFY2(ink.width() <= 68, qPrintable(QString::number(ink.width())));
    QCOMPARE(stacked(panel), stack);
    // The two height limits leave a gap on purpose: stacked words are at least 60 px tall and a
    // single line at most 44, so a half-shrunk stack passes neither.
    if (stack)
        QVERIFY2(ink.height() >= 60, qPrintable(QString::number(ink.height())));
    else
        QVERIFY2(ink.height() <= 44, qPrintable(QString::number(ink.height())));
}

void NewsBarHeadTest::rankNumberAmongTheBarsWords_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("sample");
    QTest::addColumn<bool>("numberFirst");
    QTest::newRow("Korean: 2 위") << "" << false << true;
    QTest::newRow("English: # 2") << "en" << false << false;
    QTest::newRow("German: Platz 2") << "de" << false << false;
    QTest::newRow("Japanese: 2 位") << "ja" << false << true;
    QTest::newRow("Korean sample") << "" << true << true;
    QTest::newRow("English sample") << "en" << true << false;
}

// The attached classic panel draws a rank's number large with the words
// of the bar's language around it in a smaller size: the number's top
// rows stand left of the ink's middle when it comes first, else right.
// The editors' sample (a rank 2 headline) draws in its bar's language too.
void NewsBarHeadTest::rankNumberAmongTheBarsWords()
{
    QFETCH(QString, language);
    QFETCH(bool, sample);
    QFETCH(bool, numberFirst);
    Bar bar;
    if (sample) {
        NewsBarSettings look;
        look.language = language;
        // This replaces the whole settings object, so the language has to be passed in through
        // look. The compare after it makes sure the sample did not drop it.
        bar.settings = newsBarSample(look);
        QCOMPARE(bar.settings.language, language);
    } else {
        bar.settings.items.first().chip = HeadlineChip::Rank;
        bar.settings.items.first().rank = 2;
        bar.settings.language = language;
    }
    // The style is set only now because the sample branch above has just overwritten all settings,
    // placement and style included.
    bar.attach(BarStyle::Classic);
    bar.render();
    const QImage panel = bar.layerImage(NewsBarRenderer::kHeadlinePanelKey);
    const QRect ink = inkBox(panel);
    QVERIFY(!ink.isEmpty());
    QVERIFY2(ink.width() <= 114, qPrintable(QString::number(ink.width())));
    // The number is set larger than the words around it, so only its digits reach the top 12 rows
    // of the ink. Where those rows are centred tells where the number stands: left of the middle
    // for "2위", right of it for "#2".
    const QRect top = inkBox(panel, QRect(0, ink.top(), panel.width(), 12));
    QCOMPARE(top.center().x() < ink.center().x(), numberFirst);
}

void NewsBarHeadTest::topicTagIsSixtyFourWiderThanItsText()
{
    Bar bar;
    bar.settings.topic = QStringLiteral("요금 동결");
    bar.render();
    QVERIFY(bar.input.regions.topicTag.visible);
    const QRect tag = bar.layerRect(NewsBarRenderer::kTopicKey);
    const TypeStyle type = typeStyle(TextRole::Topic);
    FontMeasurer measurer;
    const double advance = measurer.advance(QStringLiteral("요금 동결"), type.size, type.weight, type.tracking);
    // 2 px of margin on each side.
    QVERIFY2(std::abs(tag.width() - 4 - (advance + 64.0)) <= 2.0, qPrintable(QString::number(tag.width())));
    // The tag's region starts at 58 and is 48 high. The layer's 2 px margin on each side makes
    // that a top of 56 and a height of 52.
    QCOMPARE(tag.top(), 58 - 2);
    QCOMPARE(tag.height(), 48 + 4);
    QVERIFY(bar.renderer.cachedLayer(NewsBarRenderer::kPreviousTopicKey) == nullptr);
}

void NewsBarHeadTest::draftChipRightEdge_data()
{
    QTest::addColumn<int>("placement");
    QTest::newRow("bottom") << int(HeadlinePlacement::Bottom);
    QTest::newRow("attached") << int(HeadlinePlacement::Attached);
}

void NewsBarHeadTest::draftChipRightEdge()
{
    QFETCH(int, placement);
    Bar bar;
    bar.settings.placement = HeadlinePlacement(placement);
    // The chip needs both an unapproved item and a bar that is off air, which is why the two lines
    // below go together.
    bar.settings.items.first().approved = false;
    bar.input.onAir = false;
    bar.render();
    const QRectF h = bar.input.regions.headline.rect;
    // An attached headline ends where its span ends, which headlineSpan() works out from the
    // region and its cutouts. At the bottom placement the chip simply keeps 12 units in from the
    // region's right edge.
    const double right = bar.settings.placement == HeadlinePlacement::Attached
        ? headlineSpan(bar.settings.placement, h, false, bar.input.regions.headline.cutouts, BarStyle::Classic).second
        : h.right() - 12.0;
    const QRect chip = bar.layerRect(NewsBarRenderer::kDraftChipKey);
    QVERIFY(!chip.isEmpty());
    // QRect::right() is the last pixel inside, so 1 is added to get the edge, and 2 is taken off
    // for the layer's margin. The chip's top is checked in the same manner, 34 units above the
    // headline.
    QVERIFY2(std::abs(chip.right() + 1 - 2 - right) <= 1.0, qPrintable(QString::number(chip.right())));
    QVERIFY(std::abs(chip.top() + 2 - (h.y() - 34.0)) <= 1.0);
}

void NewsBarHeadTest::staleChipAboveTheBand()
{
    Bar bar;
    bar.settings.partTicker = true;
    // The stale line is put straight into resolvedLines with prepared set, so the test needs no
    // ticker items of its own.
    bar.settings.prepared = true;
    ResolvedTickerLine line;
    line.section = QStringLiteral("증시");
    line.text = QStringLiteral("코스피 2,600");
    line.stale = true;
    bar.settings.resolvedLines = {line};
    bar.input.onAir = false;
    const QImage off = bar.render();
    const QRectF t = bar.input.regions.ticker.rect;
    const QRect chip = bar.layerRect(NewsBarRenderer::kStaleChipKey);
    QVERIFY(!chip.isEmpty());
    QCOMPARE(chip.bottom() + 1 - 2, int(t.y() - 4.0));
    // The chip ends at 1824, which is 96 units in from the right side of the 1920-unit frame. The
    // 2 px margin is taken off first, as for the bottom edge.
    QCOMPARE(chip.right() + 1 - 2, 1824);
    QVERIFY(near(off.pixel(chip.right() - 6, chip.top() + 6), QColor(0xFF, 0xB0, 0x20)));
    bar.input.onAir = true;
    const QImage on = bar.render();
    // The chip's rectangle from the off-air render is used again, so this looks at the very pixel
    // that held the chip's colour a moment ago.
    QVERIFY(!near(on.pixel(chip.right() - 6, chip.top() + 6), QColor(0xFF, 0xB0, 0x20)));
}

// Two rank items: the panel squashes to its edge at 140 ms and is whole
// again after 280; the old text leaves upwards while the new one rises.
void NewsBarHeadTest::rankFlipAndTextSlide()
{
    Bar bar;
    bar.settings.items = {headline(QStringLiteral("첫 번째 소식"), HeadlineChip::Rank, 1),
                          headline(QStringLiteral("두 번째 소식"), HeadlineChip::Rank, 2)};
    bar.settings.current = 1;
    bar.settings.previousItem = 0;
    bar.settings.itemChangedMs = 10000;
    // The change is at 10000, so 20000 is long after it and the regions and the settled look come
    // from a bar at rest. The calls after this move only the clock.
    bar.render(20000);
    const QRectF h = bar.input.regions.headline.rect;
    const QRect panelArea = QRectF(h.x(), h.y(), 160, h.height()).toAlignedRect();
    const QColor ink = bar.palette().chipText;
    const QRect whole = colourBox(bar.frame(20000), ink, panelArea);
    QVERIFY(!whole.isEmpty());
    bool changed = false;
    // 140 ms is the middle of the 280 ms flip, where the panel is edge-on. Up to 3 rows of the
    // rank's colour are let through, and changed must report that the picture is still moving.
    const QRect edgeOn = colourBox(bar.frame(10140, &changed), ink, panelArea);
    QVERIFY(changed);
    QVERIFY(edgeOn.isEmpty() || edgeOn.height() <= 3);
    const QRect half = colourBox(bar.frame(10070), ink, panelArea);
    QVERIFY(half.height() < whole.height());
    // At 70 ms, halfway to edge-on, the panel must still be taller than half. A turning panel has
    // about 0.71 of its height there (the cosine of 45 degrees), while an even squash would be at
    // about half.
    QVERIFY(half.height() > whole.height() / 2);
    const QRect after = colourBox(bar.frame(10300), ink, panelArea);
    QCOMPARE(after.height(), whole.height());

    // The text: at 90 ms the old one has risen, the new one is still below.
    const QRect textArea = QRectF(h.x() + 170, h.y() - 20, h.width() - 170, h.height() + 40).toAlignedRect();
    const QColor text = bar.palette().headlineText;
    const QRect settled = colourBox(bar.frame(20000), text, textArea);
    const QRect moving = colourBox(bar.frame(10090, &changed), text, textArea);
    QVERIFY(!settled.isEmpty());
    QVERIFY(changed);
    QVERIFY(moving != settled);
    // The search area reaches 20 units above and below the headline, so text on its way out or in
    // is counted. Either end sticking out past the settled text proves the slide.
    QVERIFY(moving.top() < settled.top() || moving.bottom() > settled.bottom());
    // 700 ms after the change both the flip and the slide are over, so the frame must no longer
    // report movement; otherwise the bar would be redrawn without end.
    bar.frame(10700, &changed);
    QVERIFY(!changed);
}

void NewsBarHeadTest::kickerAndDotPulse()
{
    Bar bar;
    bar.settings.topic = QStringLiteral("요금 동결");
    bar.settings.items.first().chip = HeadlineChip::Rank;
    bar.settings.items.first().rank = 1;
    bar.settings.breaking = true;
    bar.settings.breakingChangedMs = 10000;
    bar.render(20000);
    const QRectF h = bar.input.regions.headline.rect;
    // The point lies near the kicker's top left corner, away from the letters, so it shows the
    // plain red fill and can be used to read the opacity.
    const QPoint kicker = QPointF(h.x() + 20, h.y() + 8).toPoint();
    // Row 82 is the middle of the tag, which starts at 58 and is 48 high.
    const QPoint dot = QPointF(bar.input.regions.topicTag.rect.x() + 22, 82).toPoint();
    const QColor live = bar.input.theme.live;
    QVERIFY(near(bar.frame(20000).pixel(kicker), live));
    QVERIFY(near(bar.frame(20000).pixel(dot), live));
    bool changed = false;
    // The pulse lasts 400 ms and is at its lowest opacity after 200. At 10400 it must be over and
    // changed false again.
    const QImage peak = bar.frame(10200, &changed);
    QVERIFY(changed);
    // At the peak the kicker is at opacity 0.4 over the plate, the dot at 0.3 over the tag.
    const QColor plate = bar.palette().headlineFill;
    const QRgb k = peak.pixel(kicker);
    // Only the red channel is compared, within 3 steps. With a live red of 200 over a plate red of
    // 20, for example, opacity 0.4 gives 80 + 12 = 92; the dot's 0.3 over the same red would give
    // 60 + 14 = 74.
    QVERIFY(std::abs(qRed(k) - int(std::lround(0.4 * live.red() + 0.6 * plate.red()))) <= 3);
    const QColor topic = bar.palette().topicFill;
    const QRgb d = peak.pixel(dot);
    QVERIFY(std::abs(qRed(d) - int(std::lround(0.3 * live.red() + 0.7 * topic.red()))) <= 3);
    bar.frame(10400, &changed);
    QVERIFY(!changed);
}

void NewsBarHeadTest::draftsOnlyOffAir()
{
    Bar bar;
    bar.settings.items.first().approved = false;
    const QImage on = bar.render();
    const QRect head = bar.input.regions.headline.rect.toAlignedRect();
    // The search starts 40 px above the headline to take in the draft chip's place too. On air
    // neither the unapproved text nor its chip may leave a single pixel.
    QVERIFY(inkBox(on, head.adjusted(0, -40, 0, 0)).isEmpty());
    QVERIFY(bar.renderer.cachedLayer(NewsBarRenderer::kDraftChipKey) == nullptr);
    bar.input.onAir = false;
    const QImage off = bar.render();
    QVERIFY(!inkBox(off, head).isEmpty());
    QVERIFY(bar.renderer.cachedLayer(NewsBarRenderer::kDraftChipKey) != nullptr);
}

void NewsBarHeadTest::programBugSqueeze_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("text");
    QTest::newRow("wide") << 200.0 << true;
    QTest::newRow("long name squeezed") << 60.0 << true;
    // 20 units less the 24 of margin leave -4 for the name. Used as a squeeze factor, a negative
    // width would draw the name mirrored, so no text at all is expected.
    QTest::newRow("narrower than its margins") << 20.0 << false;
}

// A bug box narrower than its 24 units of margin squeezes the name to
// nothing rather than mirroring it.
void NewsBarHeadTest::programBugSqueeze()
{
    QFETCH(double, width);
    QFETCH(bool, text);
    Bar bar;
    bar.settings.partHeadline = false;
    bar.settings.programBug = QStringLiteral("ZEVO 뉴스 스페셜");
    // The region is made by hand because newsBarRegions() would work out the box itself, and the
    // test needs a box too narrow for its name. Nothing else is visible, so all ink in the frame
    // belongs to the bug.
    bar.input.regions = RegionMap();
    bar.input.regions.programmeBug.visible = true;
    bar.input.regions.programmeBug.opacity = 1.0;
    bar.input.regions.programmeBug.rect = QRectF(96, 58, width, 48);
    bar.input.settledRegions = bar.input.regions;
    const QImage frame = bar.frame(100000);
    const QColor ink = bar.palette().programBugText;
    const QRect drawn = colourBox(frame, ink);
    QCOMPARE(!drawn.isEmpty(), text);
    if (text) {
        // The margin is 12 units on each side, and one pixel is allowed for soft edges. In the
        // 60-wide box the name has to stay between 107 and 145.
        QVERIFY(drawn.left() >= 96 + 11);
        QVERIFY(drawn.right() <= 96 + int(width) - 11);
    }
    QVERIFY(near(frame.pixel(96 + int(width) / 2, 60), bar.palette().programBugFill));
    // The plate fills its box exactly and nothing is drawn outside it, which would also catch a
    // name that spilled over the edge.
    QCOMPARE(inkBox(frame), QRect(96, 58, int(width), 48));
}

void NewsBarHeadTest::channelBugAndLiveChip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("live");
    QTest::addColumn<bool>("outline");
    QTest::newRow("chip only") << QString() << true << true;
    QTest::newRow("text only, outlined") << QStringLiteral("ZEVO") << false << true;
    QTest::newRow("text only, no outline") << QStringLiteral("ZEVO") << false << false;
    QTest::newRow("both") << QStringLiteral("ZEVO") << true << false;
}

void NewsBarHeadTest::channelBugAndLiveChip()
{
    QFETCH(QString, text);
    QFETCH(bool, live);
    QFETCH(bool, outline);
    Bar bar;
    bar.settings.partHeadline = false;
    bar.settings.channelBug = text;
    bar.settings.liveChip = live;
    // The outline is switched off with a fully transparent black rather than with an unset colour.
    bar.settings.colours.channelBugOutline = outline ? QColor(Qt::black) : QColor(0, 0, 0, 0);
    const QImage frame = bar.render();
    const QRect chip(1752, 100, 72, 24);
    const QRect ink = inkBox(frame);
    // The chip's last column is 1823. The 3 px beyond it leave room for the outline of the name,
    // which ends at the same right edge.
    QVERIFY(ink.right() <= 1826);
    QCOMPARE(inkBox(frame, chip.adjusted(1, 1, -1, -1)).isEmpty(), !live);
    if (live)
        QVERIFY(near(frame.pixel(1756, 104), bar.palette().liveChipFill));
    // This area covers rows 40 to 97 and so ends above the chip, which starts at row 100. Ink
    // found in it can only be the channel's name.
    const QRect above(1600, 40, 300, 58);
    const QRect name = inkBox(frame, above);
    QCOMPARE(name.isEmpty(), text.isEmpty());
    if (!text.isEmpty()) {
        QVERIFY(name.right() >= 1818);
        // The outline shows in its own colour outside the fill.
        const QRect dark = colourBox(frame, QColor(Qt::black), above);
        QCOMPARE(!dark.isEmpty(), outline);
    }
    // With no name the chip is the only thing in the frame, so its box can be checked to the
    // pixel.
    if (text.isEmpty())
        QCOMPARE(ink, chip);
}

void NewsBarHeadTest::overflowFrameOffAirOnly()
{
    Bar bar;
    // 300 syllables without a space are far more than the headline can hold at any of its sizes,
    // which forces the overflow.
    bar.settings.items.first().text = QString(300, QChar(0xD55C));
    bar.input.onAir = false;
    bar.render();
    QVERIFY(bar.renderer.overflowShown());
    const QRectF h = bar.input.regions.headline.rect;
    const QImage off = bar.frame(100000);
    // The warning frame is drawn outside the headline's region, so the sample is taken 5 px above
    // its top edge, where the headline itself puts nothing.
    QVERIFY(near(off.pixel(QPointF(h.center().x(), h.y() - 5).toPoint()), bar.input.theme.live));
    // Only the on-air flag changes here and the revision stays the same. The frame has to heed the
    // flag by itself, or the warning would go out to viewers.
    bar.input.onAir = true;
    const QImage on = bar.frame(100000);
    QVERIFY(!bar.renderer.overflowShown());
    QCOMPARE(qAlpha(on.pixel(QPointF(h.center().x(), h.y() - 5).toPoint())), 0);
}

void NewsBarHeadTest::foldedHeadline_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("overflow");
    QTest::newRow("short") << QStringLiteral("요금 동결") << false;
    QTest::newRow("too long") << QString(120, QChar(0xD55C)) << true;
}

// The one-line folded headline at the top left: its box as wide as its
// text plus 44, one line of 28 down to 24 px, framed off air when it
// overflows.
void NewsBarHeadTest::foldedHeadline()
{
    QFETCH(QString, text);
    QFETCH(bool, overflow);
    Bar bar;
    bar.settings.items.first().text = text;
    bar.input.onAir = false;
    // All other regions stay hidden, so the folded headline is the only thing drawn and no other
    // part can set the overflow flag.
    bar.input.regions = RegionMap();
    Region& folded = bar.input.regions.collapsedHeadline;
    folded.visible = true;
    folded.opacity = 1.0;
    folded.rect = QRectF(96, 140, 900, 56);
    bar.input.settledRegions = bar.input.regions;
    const QImage frame = bar.frame(100000);
    const QRect layer = bar.layerRect(NewsBarRenderer::kFoldedHeadlineKey);
    QVERIFY(!layer.isEmpty());
    FontMeasurer measurer;
    // Short text shrinks the box from the region's 900 units to the text plus 44; 4 px come off
    // first for the layer's margins. Text that is too long keeps the full 900.
    if (!overflow)
        QVERIFY(std::abs(layer.width() - 4 - (measurer.advance(text, 28, 700, 0.0) + 44.0)) <= 2.0);
    else
        QCOMPARE(layer.width(), 900 + 4);
    const QRect ink = colourBox(frame, bar.palette().headlineText, QRect(96, 140, 900, 56));
    QVERIFY(ink.height() <= 28);
    QCOMPARE(bar.renderer.overflowShown(), overflow);
    // x 500 lies within the region's 96 to 996, and 5 px above the layer is where the warning
    // frame runs. The same point must stay clear when the text fits.
    QCOMPARE(near(frame.pixel(500, layer.top() - 5), bar.input.theme.live), overflow);
}

void NewsBarHeadTest::topicChangeSlides()
{
    Bar bar;
    bar.settings.topic = QStringLiteral("새 주제");
    bar.settings.previousTopic = QStringLiteral("이전 주제");
    bar.settings.topicChangedMs = 10000;
    bool changed = false;
    bar.render(10140, &changed);
    QVERIFY(changed);
    QVERIFY(bar.renderer.cachedLayer(NewsBarRenderer::kPreviousTopicKey) != nullptr);
    // Old and new topic share their left edge, so the change is a purely vertical slide even
    // though the two texts differ in width.
    QCOMPARE(bar.layerRect(NewsBarRenderer::kPreviousTopicKey).x(), bar.layerRect(NewsBarRenderer::kTopicKey).x());
    const QRect area = bar.input.regions.topicTag.rect.toAlignedRect().adjusted(0, -12, 0, 12);
    const QColor ink = bar.palette().topicText;
    const QRect settled = colourBox(bar.frame(10400, &changed), ink, area);
    QVERIFY(!changed);
    // The clock goes back here, from 10400 to 10140. That works only if a frame depends on its
    // time and settings and not on the frames drawn before it.
    const QRect sliding = colourBox(bar.frame(10140), ink, area);
    QVERIFY(sliding.top() < settled.top() || sliding.bottom() > settled.bottom());
    // From no topic the new one shows at once.
    Bar fresh;
    fresh.settings.topic = QStringLiteral("새 주제");
    fresh.settings.topicChangedMs = 10000;
    fresh.render(10140, &changed);
    // The change time is set just as above, but there is no previous topic to slide out, so the
    // time alone must not start a movement.
    QVERIFY(!changed);
    QVERIFY(fresh.renderer.cachedLayer(NewsBarRenderer::kPreviousTopicKey) == nullptr);
}

// The editors' sample in the default look over transparency.
void NewsBarHeadTest::samplePicture()
{
    const Theme navy = builtinTheme(QStringLiteral("navy"));
    // Renders through the editors' own function rather than through Bar, with a null QImage passed
    // in, so whatever the bar does not cover must stay transparent.
    const QImage image = renderNewsBarFrame(newsBarSample(NewsBarSettings()), {}, navy, kFull, QImage(),
                                            SafeProfile::Online);
    QCOMPARE(image.size(), kFull);
    QCOMPARE(qAlpha(image.pixel(960, 500)), 0);
    QCOMPARE(qAlpha(image.pixel(10, 10)), 0);
    // The right margin, from column 1827 on, must be clear down to row 1027. Below that the ticker
    // runs across the full width, so the check stops there.
    QVERIFY(inkBox(image, QRect(1827, 0, 93, 1028)).isEmpty());
    QVERIFY(near(image.pixel(960, 1040), navy.ticker, 3));
    QCOMPARE(qAlpha(image.pixel(960, 1026)), 0);
    QVERIFY(near(image.pixel(1500, 912), navy.surface, 3));
    QVERIFY(near(image.pixel(100, 960), navy.accent, 3));
    QVERIFY(near(image.pixel(1756, 104), navy.live, 3));
    QVERIFY(near(image.pixel(1820, 120), navy.live, 3));
    // The live chip starts at row 100 and is 24 high, so its last row is 123. Anything lower in
    // this corner would be stray ink.
    QCOMPARE(inkBox(image, QRect(1740, 96, 100, 40)).bottom(), 123);
    // Headline text over the plate, a programme bug and a topic tag at the top.
    QVERIFY(!colourBox(image, barPalette(navy, {}).headlineText, QRect(300, 908, 1500, 104)).isEmpty());
    QVERIFY(!inkBox(image, QRect(0, 40, 400, 80)).isEmpty());
}

void NewsBarHeadTest::regionsOfATopLessBar()
{
    NewsBarSettings settings = newsBarSample(NewsBarSettings());
    RegionMap with = newsBarRegions(settings, {}, SafeProfile::Online);
    QVERIFY(with.programmeBug.visible && with.topicTag.visible && with.channelBug.visible);
    // Only this one part is switched off between the two maps, so the three top regions must
    // vanish because of it, while the headline stays.
    settings.partTop = false;
    const RegionMap without = newsBarRegions(settings, {}, SafeProfile::Online);
    QVERIFY(!without.programmeBug.visible);
    QVERIFY(!without.topicTag.visible);
    QVERIFY(!without.channelBug.visible);
    QVERIFY(without.headline.visible);
}

void NewsBarHeadTest::tagKeepsItsLineCount()
{
    NewsBarSettings settings;
    // The sixth syllable is replaced by a space to give the long text a place to break. lines is
    // not set, so the height measured next is the one the automatic count leads to.
    settings.items = {headline(QString(60, QChar(0xD55C)).replace(5, 1, QChar(' ')))};
    const double oneLine = newsBarRegions(settings, {}, SafeProfile::Online).headline.rect.height();
    settings.items.first().lines = 2;
    const double asked = newsBarRegions(settings, {}, SafeProfile::Online).headline.rect.height();
    settings.items.first().lines = 0;
    settings.items.first().text = QStringLiteral("짧은 제목");
    const double shortText = newsBarRegions(settings, {}, SafeProfile::Online).headline.rect.height();
    QVERIFY2(oneLine > shortText, "a long text takes two lines");
    // Asking for two lines gives the same height as the automatic count, which shows that the
    // automatic count had settled on two.
    QCOMPARE(asked, oneLine);
    settings.placement = HeadlinePlacement::Tag;
    settings.items.first().text = QString(60, QChar(0xD55C));
    // In the tag placement the automatic count stays at one line even for this long text; only an
    // explicit 2 makes the tag taller.
    const double tagAuto = newsBarRegions(settings, {}, SafeProfile::Online).headline.rect.height();
    settings.items.first().lines = 2;
    const double tagTwo = newsBarRegions(settings, {}, SafeProfile::Online).headline.rect.height();
    QVERIFY(tagTwo > tagAuto);
}

void NewsBarHeadTest::stillDefaultsClockAndDate()
{
    NewsBarSettings settings;
    settings.partTop = false;
    settings.partHeadline = false;
    TickerItem date;
    date.kind = TickerKind::Date;
    date.format = QStringLiteral("yyyy.MM.dd");
    TickerItem clock;
    clock.kind = TickerKind::Clock;
    clock.format = QStringLiteral("HH:mm");
    const Theme navy = builtinTheme(QStringLiteral("navy"));
    // The regions are worked out once, before any ticker item is set, and shared by all the
    // stills. Two pictures can then differ only through the item, the time or the day.
    const RegionMap regions = newsBarRegions(settings, {}, SafeProfile::Online);
    // The lambda holds settings by reference and replaces its only ticker item on each call, so
    // the order of the calls does not matter.
    const auto still = [&](const TickerItem& item, QTime time, QDate day) {
        settings.tickerItems = {item};
        return renderNewsBarStill(settings, {}, navy, regions, kFull, true, QStringLiteral("18:19"), 100000, time,
                                  day);
    };
    // Without a date the still shows 10 November 2026. The next check, with the day after, is
    // needed to show that the date is drawn at all; otherwise two pictures without it would be
    // equal too.
    QCOMPARE(still(date, QTime(), QDate()), still(date, QTime(), QDate(2026, 11, 10)));
    QVERIFY(still(date, QTime(), QDate()) != still(date, QTime(), QDate(2026, 11, 11)));
    // An invalid QTime makes the still fall back on the "18:19" text passed in, so both pictures
    // match. One minute later must give a different one.
    QCOMPARE(still(clock, QTime(), QDate()), still(clock, QTime(18, 19), QDate()));
    QVERIFY(still(clock, QTime(), QDate()) != still(clock, QTime(18, 20), QDate()));
}

// The generated main() sets up the Qt application object, which the font measuring and text
// painting above depend on. The moc file is included below because the test class is declared in a
// source file and not in a header.
QTEST_MAIN(NewsBarHeadTest)
#include "tst_newsbarhead.moc"
