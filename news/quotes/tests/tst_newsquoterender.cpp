// The quote card renderer on its own: when its caches are rebuilt, the card
// transform, graphic backdrop placeholders, element layers, the photo key
// and the ink, the card pictures' painters, and the reveal, transitions and
// stills checked on the pixels against complete stills of the same card.
#include "i18n/fonts.h"
#include "news/backdrops/backdrops.h"
#include "news/backdrops/gfx.h"
#include "news/backdrops/graphicbackdrops.h"
#include "news/core/text/newstext.h"
#include "news/quotes/quoteink.h"
#include "news/quotes/quotepictures.h"
#include "news/quotes/quoterenderer.h"

#include <QBuffer>
#include <QPainter>
#include <QTest>

#include <memory>

using namespace tolv;
using namespace tolv::news;

namespace {

// device() and the expected rectangles below use the same factor, 0.25, so this size and those
// numbers have to change together. One pixel covers 4 card units: the accent bar at (100, 380,
// 400, 80) lands on pixels (25, 95, 100, 20).
const QSize kSize(480, 270); // a quarter of the reference frame

// Encodes a flat picture in memory. Two colours give different bytes, which is how the photo tests
// make a picture count as changed.
QByteArray png(const QColor& colour, QSize size = QSize(8, 8))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The width is a fixed 700, not measured from the text, and y is the baseline. lineArea in
// speechLinesComeOneByOne works out its pixel area from these same values.
QuoteLine line(const QString& text, double y, QList<QPair<double, double>> marks = {})
{
    QuoteLine l;
    l.text = text;
    l.x = 200;
    l.y = y;
    l.px = 48;
    l.weight = 500;
    l.width = 700;
    l.highlights = std::move(marks);
    return l;
}

// An item of -1 means the shape belongs to its part and not to an item that is revealed on its
// own.
QuoteShape shape(const QRectF& rect, QuoteRole role, int part = 0, int item = -1)
{
    QuoteShape s;
    s.rect = rect;
    s.role = role;
    s.layer = part;
    s.item = item;
    return s;
}

// items is how many of the page's items the step shows, not the index of one: in itemCard step(0,
// 0, 1) shows item 0 and step(0, 1, 2) shows both.
QuoteStep step(int page, int stage, int items = 0, bool marks = false)
{
    QuoteStep s;
    s.page = page;
    s.stage = stage;
    s.items = items;
    s.highlight = marks;
    return s;
}

// A speech card: a white plate (part 0), an accent bar (part 1), page 0
// with three lines, page 1 with one.
QuoteLayout speechCard()
{
    QuoteLayout layout;
    layout.cardTemplate = QuoteTemplate::Speech;
    layout.shapes = {shape(QRectF(100, 500, 1700, 500), QuoteRole::Card),
                     shape(QRectF(100, 380, 400, 80), QuoteRole::Accent, 1)};
    QuotePage first;
    first.start = 0;
    first.lines = {line(QStringLiteral("Line one of the quote"), 620), line(QStringLiteral("Line two of it"), 720),
                   line(QStringLiteral("Line three"), 820)};
    QuotePage second;
    // The start is what settings.anchor is matched against, so it has to differ from page to page.
    // An anchor of 100 selects this page.
    second.start = 100;
    second.lines = {line(QStringLiteral("The second page"), 620)};
    layout.pages = {first, second};
    layout.steps = {step(0, 0), step(1, 0)};
    layout.counterAt = QPointF(1760, 960);
    return layout;
}

// An article card with two items on its one page, shown one step at a time.
QuoteLayout itemCard()
{
    QuoteLayout layout;
    layout.cardTemplate = QuoteTemplate::Article;
    layout.shapes = {shape(QRectF(100, 200, 1700, 800), QuoteRole::Card),
                     shape(QRectF(200, 300, 400, 120), QuoteRole::Accent, 0, 0),
                     shape(QRectF(800, 300, 400, 120), QuoteRole::Accent, 0, 1)};
    QuotePage page;
    // These ids match the last argument of the two accent shapes above. The plate has no item and
    // stays on screen in both steps.
    page.items = {0, 1};
    page.lines = {line(QStringLiteral("Body"), 700)};
    layout.pages = {page};
    layout.steps = {step(0, 0, 1), step(0, 1, 2)};
    return layout;
}

// Device rectangle of a card rectangle at kSize.
QRect device(const QRectF& rect)
{
    // toAlignedRect rounds outwards, so pixels that are only partly covered are included. The
    // indicator's box (1672, 935.8, 92, 33) scales to (418, 233.95, 23, 8.25) and becomes (418,
    // 233, 23, 10).
    return QTransform::fromScale(0.25, 0.25).mapRect(rect).toAlignedRect();
}

// Compares exactly, with no tolerance for rounding. QImage also treats different formats as
// unequal, so both pictures have to be premultiplied ARGB for a match.
bool sameIn(const QImage& a, const QImage& b, const QRect& area)
{
    return a.copy(area) == b.copy(area);
}

// One card with a renderer of its own, on air since 0.
struct Card {
    // A copy made by the constructor. Changing the test's own layout afterwards does not reach the
    // card; a test that needs another layout builds another Card, as fitWarningBand does.
    std::shared_ptr<const QuoteLayout> layout;
    QuoteSettings settings;
    QList<Person> people;
    QList<Outlet> outlets;
    Theme theme = builtinTheme(QStringLiteral("navy"));
    Placement placement;
    QuoteRenderer renderer;
    // Written by each call of frame(), so it describes the frame drawn last. Read it right after
    // that call.
    bool animating = false;

    explicit Card(const QuoteLayout& card)
        : layout(std::make_shared<const QuoteLayout>(card))
    {
        settings.cardTemplate = card.cardTemplate;
        // Without a backdrop the pixels outside the card stay transparent, so frames and stills
        // differ only by the card itself. Tests about backdrops switch the background back on.
        settings.background = QuoteBackground::None;
    }
    // onAir defaults to 0, so now reads directly as milliseconds since the card came on air. The
    // photo key is worked out afresh for each input, which is how a photo swapped between two
    // frames reaches the renderer.
    QuoteFrameInput input(qint64 now, qint64 onAir = 0) const
    {
        QuoteFrameInput in = quoteFrameInput(layout, settings, people, outlets, theme);
        in.placement = placement;
        in.nowMs = now;
        in.onAirSinceMs = onAir;
        in.photoKey = quotePhotoKey(settings, people, outlets);
        return in;
    }
    // The copy detaches the result from the picture the renderer may draw into again. Tests hold
    // several frames at once and pass two calls to one comparison, where C++ leaves the order of
    // the calls open, so a frame must depend on its time alone and not on what was drawn before
    // it.
    QImage frame(qint64 now, qint64 onAir = 0, QSize size = kSize)
    {
        return renderer.render(input(now, onAir), size, &animating).copy();
    }
    // The complete card at step (the settings' own position for -1).
    QImage still(int at = -1, bool warn = false, QSize size = kSize) const
    {
        // Goes through the free function and leaves the card's renderer out of it. The still is
        // therefore a reference that the renderer's cached layers cannot influence, and it does
        // not count as a rebuild or a bake.
        return renderQuoteStill(*layout, settings, people, theme, size, placement, at, warn, outlets);
    }
    // Paging: the runtime moved from step from to step to at ms.
    void page(int from, int to, qint64 ms)
    {
        // Sets where the card is now as well as where it came from and when. With speechCard,
        // page(0, 1, 5000) gives anchor 100, stage 0, step 1, previous step 0 and a change at 5000
        // ms; the last two are what a transition is timed and drawn from.
        const QuoteStep& s = layout->steps.at(to);
        settings.anchor = layout->pages.at(s.page).start;
        settings.stage = s.stage;
        settings.stepIndex = to;
        settings.previousStep = from;
        settings.lastAutoStepMs = ms;
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot with a _data partner
// once for each row. The tests build their own Card, so renderer caches do not carry over between
// them, but graphic backdrops are painted outside the renderer and can.
class NewsQuoteRenderTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before the tests, and if it fails Qt Test runs none of them. The texts are drawn with
    // the bundled fonts, so these have to be registered before the first layer is baked.
    void initTestCase() { QVERIFY(fonts::ensureBundled()); }
    void emptyInputsDrawNothing();
    void rebuildsOnlyWhatChanged_data();
    void rebuildsOnlyWhatChanged();
    void cardTransform();
    void graphicPlaceholders_data();
    void graphicPlaceholders();
    void aPendingGraphicAnimatesUntilItArrives();
    void backdropsThatDrawNothing_data();
    void backdropsThatDrawNothing();
    void reusedFramesDrawTheSame_data();
    void reusedFramesDrawTheSame();
    void elementLayersBakeOnce();
    void pageIndicator();
    void speakerFocus();
    void photoKey_data();
    void photoKey();
    void quoteInk_data();
    void quoteInk();
    void roleColours_data();
    void roleColours();
    void coverSources_data();
    void coverSources();
    void anonymousAvatarShade();
    void iconsDrawInTheirSquare();
    void pictureKinds();
    void partsRiseInWithTheirDelays();
    void speechLinesComeOneByOne();
    void highlightsWipeIn();
    void itemsDropIn_data();
    void itemsDropIn();
    void steppingOnThePage();
    void pulloutsSlideIn();
    void headlineCardsBakeTheirTexts_data();
    void headlineCardsBakeTheirTexts();
    void aPageTurn();
    void animationsOff();
    void fitWarningBand_data();
    void fitWarningBand();
    void stillsOutsideTheSteps();
};

void NewsQuoteRenderTest::emptyInputsDrawNothing()
{
    Card card(speechCard());
    QuoteFrameInput in = card.input(0);
    in.settings = nullptr;
    // Starts as true, so the check below shows that render writes false even when it has nothing
    // to draw.
    bool animating = true;
    const QImage& frame = card.renderer.render(in, kSize, &animating);
    QCOMPARE(frame.size(), kSize);
    QCOMPARE(frame.format(), QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!animating);
    QImage clear(kSize, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    QCOMPARE(frame, clear);
    in = card.input(0);
    // The other half of an unusable input: settings without a layout. The rebuild count of 0 after
    // it shows that neither input got as far as building caches.
    in.layout.reset();
    QCOMPARE(card.renderer.render(in, kSize, &animating), clear);
    QCOMPARE(card.renderer.rebuilds(), 0);
    // Opacity 0: transparent, and nothing moves.
    in = card.input(100);
    // At 100 ms the entrance would still be running, so the false that follows comes from the
    // opacity and not from a finished animation.
    in.opacity = 0;
    QCOMPARE(card.renderer.render(in, kSize, &animating), clear);
    QVERIFY(!animating);
}

void NewsQuoteRenderTest::rebuildsOnlyWhatChanged_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("rebuilds");
    // The counts include the first build: 1 means the second frame reused everything, 2 means the
    // change threw the caches away.
    QTest::newRow("nothing") << "" << 1;
    QTest::newRow("paging") << "paging" << 1;
    QTest::newRow("accent") << "accent" << 2;
    QTest::newRow("size") << "size" << 2;
    QTest::newRow("placement of a boxed card") << "placement" << 2;
    QTest::newRow("the speaker's photo") << "photo" << 2;
    QTest::newRow("a photo the card does not show") << "other photo" << 1;
}

void NewsQuoteRenderTest::rebuildsOnlyWhatChanged()
{
    QFETCH(QString, change);
    QuoteLayout layout = speechCard();
    // Only a boxed card takes its transform from the placement rectangle, so the placement row
    // needs this. The canvas is the full 1920x1080, shrunk to half size by the 960x540 rectangle.
    layout.geometry.boxed = true;
    layout.canvas = QSizeF(1920, 1080);
    Card card(layout);
    card.settings.speakers.first().person = QStringLiteral("p1");
    Person speaker;
    speaker.id = QStringLiteral("p1");
    speaker.photo = png(Qt::red);
    Person other;
    other.id = QStringLiteral("p2");
    // Only p1 is named by a speaker. The photo of p2 stays out of the photo key, so changing it
    // must not cost a rebuild.
    card.people = {speaker, other};
    card.placement.visible = true;
    card.placement.fullFrame = false;
    card.placement.rect = QRectF(0, 0, 960, 540);
    QSize size = kSize;
    // The first frame builds the caches. It is drawn at 5000 ms, after the entrance, so that just
    // the change below separates it from the second frame.
    card.frame(5000, 0, size);
    if (change == QLatin1String("paging"))
        card.page(0, 1, 5000);
    else if (change == QLatin1String("accent"))
        card.theme = withAccent(card.theme, QColor(0, 200, 0));
    else if (change == QLatin1String("size"))
        size = QSize(320, 180);
    else if (change == QLatin1String("placement"))
        card.placement.rect = QRectF(960, 540, 960, 540);
    else if (change == QLatin1String("photo"))
        card.people[0].photo = png(Qt::blue);
    else if (change == QLatin1String("other photo"))
        card.people[1].photo = png(Qt::blue);
    // Time has to move on by 16 ms without a rebuild of its own, which the row without a change
    // checks.
    card.frame(5016, 0, size);
    QTEST(card.renderer.rebuilds(), "rebuilds");
}

void NewsQuoteRenderTest::cardTransform()
{
    QuoteLayout layout;
    // A card without a box ignores the placement and scales the 1920x1080 reference frame to the
    // target: 960 / 1920 and 540 / 1080 are both 0.5.
    QCOMPARE(QuoteRenderer::transformFor(layout, Placement(), QSize(960, 540)), QTransform::fromScale(0.5, 0.5));
    layout.geometry.boxed = true;
    layout.canvas = QSizeF(960, 540);
    Placement placement;
    placement.visible = true;
    placement.fullFrame = false;
    placement.rect = QRectF(960, 540, 960, 540); // the unit rectangle (0.5, 0.5, 0.5, 0.5)
    const QTransform boxed = QuoteRenderer::transformFor(layout, placement, QSize(1920, 1080));
    // The target has the reference size, so the rectangle is 960x540 pixels, just as large as the
    // canvas. The scale is 1 and only the move to (960, 540) remains.
    QCOMPARE(boxed, QTransform(1, 0, 0, 1, 960, 540));
    placement.fullFrame = true;
    // Full frame overrides the rectangle: the 960x540 canvas fills 1920x1080, which doubles it and
    // drops the offset.
    QCOMPARE(QuoteRenderer::transformFor(layout, placement, QSize(1920, 1080)), QTransform::fromScale(2, 2));
}

void NewsQuoteRenderTest::graphicPlaceholders_data()
{
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QSize>("placeholder");
    // A placeholder has an eighth of the target's width and height: 1920 / 8 = 240 and 1080 / 8 =
    // 135.
    QTest::newRow("1920x1080") << QSize(1920, 1080) << QSize(240, 135);
    // An eighth would be 12.5 x 6.25, below the smallest size of 16x9, which applies instead.
    QTest::newRow("100x50") << QSize(100, 50) << QSize(16, 9);
    // 1284 / 8 = 160.5 and 716 / 8 = 89.5 go up to 161 and 90. Cutting the fraction off would give
    // 160 and 89.
    QTest::newRow("rounded half away") << QSize(1284, 716) << QSize(161, 90);
}

void NewsQuoteRenderTest::graphicPlaceholders()
{
    QFETCH(QSize, target);
    QTEST(QuoteRenderer::graphicPlaceholderSize(target), "placeholder");
}

void NewsQuoteRenderTest::aPendingGraphicAnimatesUntilItArrives()
{
    Card card(speechCard());
    card.settings.background = QuoteBackground::Graphic;
    card.settings.backdrop.kind = BackdropKind::Graphic;
    card.settings.backdrop.style = QStringLiteral("rings");
    // With the card's own animations off, the pending graphic is the one thing left that can
    // report movement.
    card.settings.animations = false;
    // A graphic already painted at this size could be there on the first frame, and the
    // placeholder would not be seen. Keep the size unique when adding tests.
    const QSize size(212, 118); // a size no other test paints
    card.frame(0, -1, size);
    QVERIFY(card.animating); // the placeholder shows
    // The small placeholder is already scaled up: the layer has the size of the target from the
    // first frame, so the finished graphic can take its place without a change of geometry.
    QCOMPARE(card.renderer.backdropLayer().image.size(), size);
    // Blocks until the graphic is painted. Without it the next frame could still find the
    // placeholder, depending on how fast the machine is.
    waitForGraphicBackdrops();
    card.frame(16, -1, size);
    QVERIFY(!card.animating);
    QCOMPARE(card.renderer.rebuilds(), 1); // replaced in place
    // Painted directly, as the reference. The conversion is needed because QImage compares
    // pictures of different formats as unequal.
    const QImage full = graphicBackdropNow(backdropGraphic(card.settings.backdrop), size);
    QCOMPARE(card.renderer.backdropLayer().image, full.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void NewsQuoteRenderTest::backdropsThatDrawNothing_data()
{
    QTest::addColumn<int>("background");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("background none") << int(QuoteBackground::None) << int(BackdropKind::Theme) << false;
    QTest::newRow("transparent") << int(QuoteBackground::Graphic) << int(BackdropKind::Transparent) << false;
    QTest::newRow("input") << int(QuoteBackground::Graphic) << int(BackdropKind::Input) << false;
    QTest::newRow("theme") << int(QuoteBackground::Graphic) << int(BackdropKind::Theme) << true;
    QTest::newRow("solid") << int(QuoteBackground::Graphic) << int(BackdropKind::Solid) << true;
}

void NewsQuoteRenderTest::backdropsThatDrawNothing()
{
    QFETCH(int, background);
    QFETCH(int, kind);
    Card card(speechCard());
    card.settings.background = QuoteBackground(background);
    card.settings.backdrop.kind = BackdropKind(kind);
    const QImage frame = card.frame(5000);
    // Checks the cache and the result separately: no layer may be kept, and the pixel must show
    // it. Pixel (2, 2) is card position (8, 8), clear of the bar, which starts at (100, 380).
    QTEST(!card.renderer.backdropLayer().image.isNull(), "drawn");
    QTEST(qAlpha(frame.pixel(2, 2)) == 255, "drawn"); // a corner outside the card
}

void NewsQuoteRenderTest::reusedFramesDrawTheSame_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("opacity");
    QTest::newRow("theme backdrop") << int(BackdropKind::Theme) << 1.0;
    QTest::newRow("solid backdrop") << int(BackdropKind::Solid) << 1.0;
    QTest::newRow("solid backdrop, half opaque") << int(BackdropKind::Solid) << 0.5;
    QTest::newRow("no backdrop") << int(BackdropKind::Transparent) << 1.0;
}

// The pool hands old pictures back; every frame is what a renderer of its
// own draws at that time, whether or not the backdrop covers what was there.
void NewsQuoteRenderTest::reusedFramesDrawTheSame()
{
    QFETCH(int, kind);
    QFETCH(double, opacity);
    Card card(speechCard());
    card.settings.background = QuoteBackground::Graphic;
    card.settings.backdrop.kind = BackdropKind(kind);
    // A new renderer for each time has no earlier frame to reuse, so it gives the picture that the
    // long-lived renderer has to match.
    const auto fresh = [&](qint64 now) {
        QuoteRenderer own;
        QuoteFrameInput input = card.input(now);
        input.opacity = opacity;
        return own.render(input, kSize, nullptr).copy();
    };
    // The times run through the entrance to the settled card and then jump back from 2600 to 300.
    // There the reused picture may hold more than the new frame draws, so anything not cleared or
    // covered would show up as a difference.
    for (qint64 now : {300, 420, 720, 2000, 2600, 300, 5000}) {
        QuoteFrameInput input = card.input(now);
        input.opacity = opacity;
        QCOMPARE(card.renderer.render(input, kSize, nullptr).copy(), fresh(now));
    }
}

void NewsQuoteRenderTest::elementLayersBakeOnce()
{
    QuoteLayout layout = speechCard();
    // Item 7 is on no page, so the frame below does not bake its layer. The first request does,
    // which makes the count start from a known point.
    layout.shapes.append(shape(QRectF(300, 100, 200, 50), QuoteRole::Accent, 0, 7));
    Card card(layout);
    card.frame(5000);
    const int bakes = card.renderer.elementBakes();
    const gfx::Layer& seven = card.renderer.item(7);
    QVERIFY(!seven.image.isNull());
    // The item's rectangle grown by 8 and the bake's margin of 2, at a quarter.
    QCOMPARE(QRect(seven.origin, seven.image.size()), QRect(71, 21, 58, 21));
    card.renderer.item(7);
    // One bake for two requests: the second came from the cache.
    QCOMPARE(card.renderer.elementBakes(), bakes + 1);
    QVERIFY(card.renderer.item(99).image.isNull());
    card.renderer.item(99);
    QCOMPARE(card.renderer.elementBakes(), bakes + 2); // an empty layer is cached too
    // The speech card has two pages and no pull-outs. A request for something the layout lacks
    // gives a null picture and not a failure.
    QVERIFY(card.renderer.body(5, 0, false).image.isNull());
    QVERIFY(card.renderer.pullout(3).image.isNull());
}

void NewsQuoteRenderTest::pageIndicator()
{
    QuoteLayout three = speechCard();
    three.pages.append(three.pages.at(1));
    // The copied page would otherwise share the anchor 100 with the second one, and the two could
    // not be told apart.
    three.pages.last().start = 200;
    three.steps.append(step(2, 0));
    Card card(three);
    card.frame(5000);
    // The index counts from 0, so 1 is the second page. The layer is compared with one baked here
    // by hand, and the origin is checked too, because equal pixels in the wrong place would still
    // be wrong.
    const gfx::Layer& second = card.renderer.indicator(1);
    QVERIFY(!second.image.isNull());
    // The text is "2 / 3", right-aligned at the indicator's point.
    const gfx::Layer expected = gfx::bake(
        QTransform::fromScale(0.25, 0.25), QRectF(1760 - 88, 960 - 24.2, 92, 33),
        [&](QPainter& p) {
            // Size, weight, colour and alignment have to repeat the renderer's exactly, as the
            // pictures are compared bit for bit. The box ends 4 units right of the point at 1760
            // to leave room for the text's edge.
            drawText(p, QStringLiteral("2 / 3"), QPointF(1760, 960), 22, 600,
                     quoteRoleColour(QuoteRole::CardInk2, card.theme), 0.0, 1.0, Qt::AlignRight);
        },
        2);
    QCOMPARE(second.image, expected.image);
    QCOMPARE(second.origin, expected.origin);
    QVERIFY(card.renderer.indicator(0).image != second.image);

    QuoteLayout one = speechCard();
    one.pages.removeLast();
    one.steps.removeLast();
    Card single(one);
    single.frame(5000);
    // With one page there is nothing to count, so the layer stays empty.
    QVERIFY(single.renderer.indicator(0).image.isNull());
}

void NewsQuoteRenderTest::speakerFocus()
{
    Card card(speechCard());
    Person blank; // a person with an empty id never matches
    blank.focus = QPointF(0.1, 0.1);
    Person named;
    named.id = QStringLiteral("p2");
    named.focus = QPointF(0.7, 0.2);
    card.people = {blank, named};
    card.settings.speakers[1].person = QStringLiteral("p2");
    card.frame(0);
    // Speaker 0 names nobody, so its id is empty like that of the blank person. Matching the two
    // would give (0.1, 0.1); the default (0.5, 0.36) shows they were not matched.
    QCOMPARE(card.renderer.focus(0), QPointF(0.5, 0.36));
    QCOMPARE(card.renderer.focus(1), QPointF(0.7, 0.2));
}

void NewsQuoteRenderTest::photoKey_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("changes");
    QTest::newRow("a speaker's photo") << "speaker" << true;
    QTest::newRow("a person the card does not name") << "stranger" << false;
    QTest::newRow("the poster's photo bytes") << "photoData" << true;
    QTest::newRow("the card's picture") << "imageData" << true;
    QTest::newRow("background none") << "none" << true;
    QTest::newRow("hide the account") << "hideAccount" << true;
    QTest::newRow("backdrop blur 0 to 8") << "blur" << true;
    // The key takes the blur rounded, so a change of 0.04 leaves it as it was, while the step from
    // 0 to 8 in the row above changes it.
    QTest::newRow("blur 8.00 to 8.04") << "fine blur" << false;
    QTest::newRow("the outlet's logo") << "logo" << true;
    QTest::newRow("the outlet's shape") << "shape" << true;
    QTest::newRow("the body text") << "text" << false;
}

void NewsQuoteRenderTest::photoKey()
{
    QFETCH(QString, change);
    QuoteSettings settings;
    settings.speakers.first().person = QStringLiteral("p1");
    settings.outlet = QStringLiteral("o1");
    Person speaker;
    speaker.id = QStringLiteral("p1");
    speaker.photo = png(Qt::red);
    Person stranger;
    stranger.id = QStringLiteral("p9");
    QList<Person> people{speaker, stranger};
    Outlet outlet;
    outlet.id = QStringLiteral("o1");
    outlet.name = QStringLiteral("Outlet");
    outlet.logo = png(Qt::green);
    QList<Outlet> outlets{outlet};
    // This row has to start from 8.0, before the first key is taken. Otherwise it would measure
    // the step from the default to 8.04.
    if (change == QLatin1String("fine blur"))
        settings.backdrop.blur = 8.0;
    const quint64 before = quotePhotoKey(settings, people, outlets);
    // The same input must give the same key. A key that varied between calls would make each frame
    // look like a change of photo.
    QCOMPARE(quotePhotoKey(settings, people, outlets), before);
    if (change == QLatin1String("speaker"))
        people[0].photo = png(Qt::blue);
    else if (change == QLatin1String("stranger"))
        people[1].photo = png(Qt::blue);
    else if (change == QLatin1String("photoData"))
        settings.photo = png(Qt::blue);
    else if (change == QLatin1String("imageData"))
        settings.imageData = png(Qt::blue);
    else if (change == QLatin1String("none"))
        settings.background = QuoteBackground::None;
    else if (change == QLatin1String("hideAccount"))
        settings.hideAccount = true;
    else if (change == QLatin1String("blur"))
        settings.backdrop.blur = 8.0;
    else if (change == QLatin1String("fine blur"))
        settings.backdrop.blur = 8.04;
    else if (change == QLatin1String("logo"))
        outlets[0].logo = png(Qt::blue);
    else if (change == QLatin1String("shape"))
        outlets[0].shape = OutletShape::Plain;
    else if (change == QLatin1String("text"))
        settings.text = QStringLiteral("Other words");
    QTEST(quotePhotoKey(settings, people, outlets) != before, "changes");
}

void NewsQuoteRenderTest::quoteInk_data()
{
    QTest::addColumn<int>("background");
    QTest::addColumn<int>("tone");
    QTest::addColumn<QColor>("ink");
    QTest::newRow("over video, auto") << int(QuoteBackground::None) << int(TextTone::Auto) << QColor(Qt::white);
    QTest::newRow("over video, dark") << int(QuoteBackground::None) << int(TextTone::Dark) << QColor(0x11, 0x14, 0x18);
    QTest::newRow("theme backdrop, dark") << int(QuoteBackground::Graphic) << int(TextTone::Dark)
                                          << QColor(0x11, 0x14, 0x18);
}

void NewsQuoteRenderTest::quoteInk()
{
    QFETCH(int, background);
    QFETCH(int, tone);
    QFETCH(QColor, ink);
    QuoteSettings settings;
    settings.background = QuoteBackground(background);
    settings.backdrop.tone = TextTone(tone);
    const Theme theme = builtinTheme(QStringLiteral("navy"));
    // The namespace is needed: inside this method the plain name finds the test method, which
    // hides the function.
    QCOMPARE(news::quoteInk(settings, theme, false), ink);
    const QColor secondary = news::quoteInk(settings, theme, true);
    // QColor::rgb() leaves the alpha out, so this compares the colour alone. The secondary ink is
    // the same colour at 78 percent, checked next with rounding because QColor stores alpha in
    // steps.
    QCOMPARE(secondary.rgb(), ink.rgb());
    QCOMPARE(qRound(secondary.alphaF() * 100), 78);
}

void NewsQuoteRenderTest::roleColours_data()
{
    QTest::addColumn<QColor>("card");
    QTest::addColumn<int>("role");
    QTest::addColumn<QColor>("colour");
    const QColor dark(0x1B, 0x1F, 0x27);
    const QColor white(Qt::white);
    // This role depends on how bright the card is: a lighter grey than the dark card here, a
    // darker one than the white card in the next row.
    QTest::newRow("9 on a dark card") << dark << 9 << QColor(0x3A, 0x3F, 0x48);
    QTest::newRow("9 on a white card") << white << 9 << QColor(0xCD, 0xD3, 0xDB);
    QTest::newRow("8 is the card") << dark << 8 << dark;
    QTest::newRow("18 paper") << dark << 18 << QColor(0xFC, 0xFB, 0xF7);
    QTest::newRow("22 alone falls back to cardInk") << dark << 22 << QColor(0x10, 0x20, 0x30);
    QTest::newRow("unknown roles take cardInk") << dark << 40 << QColor(0x10, 0x20, 0x30);
}

void NewsQuoteRenderTest::roleColours()
{
    QFETCH(QColor, card);
    QFETCH(int, role);
    // Built from nothing and not from a builtin theme, so only card and cardInk are set below. A
    // role whose own colour is unset then shows its fallback, and the odd value of cardInk makes
    // that easy to recognise.
    Theme theme;
    theme.card = card;
    theme.cardInk = QColor(0x10, 0x20, 0x30);
    QTEST(quoteRoleColour(QuoteRole(role), theme), "colour");
}

void NewsQuoteRenderTest::coverSources_data()
{
    QTest::addColumn<QSizeF>("photo");
    QTest::addColumn<QRectF>("source");
    // A square target takes a square as large as the short side, 900. Horizontally the focus sits
    // in the middle: 0.5 * 1600 - 450 = 350. The full height is used, so the vertical focus has no
    // effect.
    QTest::newRow("wide") << QSizeF(1600, 900) << QRectF(350, 0, 900, 900);
    // The focus is at 0.36 * 1600 = 576 and comes to lie 360 below the top of the crop, at 0.4 of
    // its height: 576 - 360 = 216. A crop centred on the focus would start at 126.
    QTest::newRow("tall") << QSizeF(900, 1600) << QRectF(0, 216, 900, 900);
}

void NewsQuoteRenderTest::coverSources()
{
    QFETCH(QSizeF, photo);
    QTEST(coverSource(photo, QSizeF(300, 300), 0.5, 0.36), "source");
}

void NewsQuoteRenderTest::anonymousAvatarShade()
{
    QuoteLayout layout;
    QuotePicture avatar;
    avatar.kind = QuotePictureKind::Avatar;
    avatar.centre = QPointF(960, 540);
    avatar.radius = 400;
    avatar.index = -7;
    layout.pictures = {avatar};
    layout.shapes = {shape(QRectF(0, 0, 10, 10), QuoteRole::Card)}; // gives part 0 its bounds
    layout.steps = {step(0, 0)};
    Card card(layout);
    card.theme = builtinTheme(QStringLiteral("dark"));
    // At 1920x1080 card units are pixels, so drawPicture can paint on a plain picture of that
    // size. It is given no theme, so a frame has to be rendered first for the renderer to know the
    // card's colours.
    card.renderer.render(card.input(5000), QSize(1920, 1080), &card.animating);
    // Above the head: the shade 0.16 (7 modulo 5 = 2) toward the accent, -7 being odd.
    QImage picture(QSize(1920, 1080), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    card.renderer.drawPicture(painter, avatar);
    painter.end();
    const QColor expected = gfx::mix(card.theme.card, card.theme.accent, 0.16);
    // 300 above the centre is inside the circle of radius 400. The tolerance of 1 per channel
    // allows for rounding when the shade is mixed and painted.
    const QColor at = picture.pixelColor(960, 540 - 300);
    QVERIFY2(qAbs(at.red() - expected.red()) <= 1 && qAbs(at.green() - expected.green()) <= 1
                 && qAbs(at.blue() - expected.blue()) <= 1,
             qPrintable(at.name() + QLatin1Char(' ') + expected.name()));
    // Even indices tint toward cardInk2.
    avatar.index = 2;
    picture.fill(Qt::transparent);
    painter.begin(&picture);
    card.renderer.drawPicture(painter, avatar);
    painter.end();
    const QColor even = gfx::mix(card.theme.card, card.theme.cardInk2, 0.16);
    QVERIFY(qAbs(picture.pixelColor(960, 240).red() - even.red()) <= 1);
}

void NewsQuoteRenderTest::iconsDrawInTheirSquare()
{
    auto draw = [](int icon, const QRectF& rect) {
        QImage image(100, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawQuoteIcon(painter, icon, rect, Qt::black);
        painter.end();
        return image;
    };
    QImage clear(100, 40, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    for (int icon = 1; icon <= 21; ++icon) {
        const QImage wide = draw(icon, QRectF(0, 0, 100, 40));
        QVERIFY2(wide != clear, qPrintable(QString::number(icon)));
        // A 100x40 rectangle draws the 40x40 icon that starts at x = 30.
        QVERIFY2(wide == draw(icon, QRectF(30, 0, 40, 40)), qPrintable(QString::number(icon)));
    }
    // 0 and 22 lie just outside the range 1 to 21 on either side and must draw nothing.
    QCOMPARE(draw(0, QRectF(0, 0, 100, 40)), clear);
    QCOMPARE(draw(22, QRectF(0, 0, 100, 40)), clear);
    // A tiny icon still has a pen of 1.2: its stroke covers pixels.
    QVERIFY(draw(15, QRectF(0, 0, 4, 4)) != clear);
}

void NewsQuoteRenderTest::pictureKinds()
{
    // Missing pictures draw placeholders; an unknown kind draws nothing.
    QuoteLayout layout = speechCard();
    Card card(layout);
    // Drawn for its effect on the renderer: drawPicture below relies on the state this frame sets
    // up.
    card.frame(5000);
    // Gives each picture a circle as well as a rectangle. The kind decides which one counts, and
    // an empty rectangle leaves the circle.
    auto draw = [&card](QuotePictureKind kind, const QRectF& rect) {
        QuotePicture picture;
        picture.kind = kind;
        picture.centre = QPointF(960, 540);
        picture.radius = 100;
        picture.rect = rect;
        QImage image(QSize(1920, 1080), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        card.renderer.drawPicture(painter, picture);
        painter.end();
        return image;
    };
    const QRectF frame(800, 400, 320, 280);
    for (QuotePictureKind kind : {QuotePictureKind::Photo, QuotePictureKind::QuoteBadge, QuotePictureKind::VerifiedBadge,
                                  QuotePictureKind::OutletLogo, QuotePictureKind::Dot}) {
        // 90 above the centre is just inside the radius of 100, so the placeholder has to fill its
        // circle and not only mark the middle.
        QCOMPARE(qAlpha(draw(kind, QRectF()).pixel(960, 450)), 255);
    }
    QCOMPARE(qAlpha(draw(QuotePictureKind::PhotoRect, frame).pixel(960, 420)), 255);
    QCOMPARE(qAlpha(draw(QuotePictureKind::Image, frame).pixel(960, 420)), 255);
    QCOMPARE(qAlpha(draw(QuotePictureKind(9), frame).pixel(960, 540)), 0);
    // An outlet logo in a rectangle draws nothing without a logo.
    QCOMPARE(qAlpha(draw(QuotePictureKind::OutletLogo, frame).pixel(960, 540)), 0);
    // A speaker's photo fills the frame once the people give one.
    Person person;
    person.id = QStringLiteral("p1");
    // One flat colour, so the checked pixel is green whichever part of the 16x9 photo the crop
    // takes.
    person.photo = png(QColor(0, 255, 0), QSize(16, 9));
    card.people = {person};
    card.settings.speakers.first().person = QStringLiteral("p1");
    // The new person reaches the renderer only with another frame, whose photo key differs from
    // the last one.
    card.frame(5016);
    QCOMPARE(QColor(draw(QuotePictureKind::PhotoRect, frame).pixel(960, 540)), QColor(0, 255, 0));
}

void NewsQuoteRenderTest::partsRiseInWithTheirDelays()
{
    Card card(speechCard());
    const QImage done = card.still();
    const QRect part0 = device(QRectF(100, 500, 1700, 500)).adjusted(0, 0, 0, -40); // above its lines
    const QRect part1 = device(QRectF(100, 380, 400, 80));
    QVERIFY(!sameIn(card.frame(300), done, part0));
    QVERIFY(card.animating);
    // At 420 ms part 0 has arrived while part 1 is still on its way, so the parts do not move as
    // one.
    const QImage at420 = card.frame(420);
    QVERIFY(!sameIn(at420, done, part1));
    QVERIFY(sameIn(at420, done, device(QRectF(100, 900, 1400, 100)))); // left of the indicator
    // 719 and 720 pin the end of part 1 to the millisecond. A change to its delay or duration
    // shows up here.
    QVERIFY(!sameIn(card.frame(719), done, part1));
    QVERIFY(sameIn(card.frame(720), done, part1));
    QVERIFY(sameIn(card.frame(2000), done, QRect(QPoint(0, 0), kSize))); // the body is whole
    QVERIFY(card.animating);
    // Without highlights or items nothing moves from 2600 ms on.
    card.frame(2599);
    // Pixels and flag are separate: the picture equals the still from 2000 ms at the latest, but
    // the card reports movement until 2600.
    QVERIFY(card.animating);
    card.frame(2600);
    QVERIFY(!card.animating);
    QCOMPARE(card.frame(3000), done);
    QVERIFY(!card.animating);
}

void NewsQuoteRenderTest::speechLinesComeOneByOne()
{
    QuoteLayout lines = speechCard();
    // The plate's own entrance would change the same pixels and hide when a line starts.
    lines.shapes.clear(); // the lines alone
    Card card(lines);
    const QImage done = card.still();
    const QuoteLayout& layout = *card.layout;
    // For the first line this gives (192, 568.16, 716, 84), which is pixel rows 142 to 163. The
    // next line's area begins at row 167, so lines moving at different times do not disturb each
    // other's check.
    auto lineArea = [&](int k) {
        const QuoteLine& l = layout.pages.at(0).lines.at(k);
        return device(QRectF(l.x - 8, l.y - 1.08 * l.px, l.width + 16, 1.5 * l.px + 12));
    };
    // The first line starts at 160 ms and is complete at 440 ms.
    QVERIFY(sameIn(card.frame(100), card.frame(160), lineArea(0)));
    QVERIFY(!sameIn(card.frame(170), card.frame(160), lineArea(0)));
    QVERIFY(!sameIn(card.frame(430), done, lineArea(0)));
    QVERIFY(sameIn(card.frame(440), done, lineArea(0)));
    // The third line starts at 320 ms.
    QVERIFY(sameIn(card.frame(100), card.frame(320), lineArea(2)));
    QVERIFY(!sameIn(card.frame(330), card.frame(320), lineArea(2)));
    // Lines follow each other by 80 ms and take 280 ms: the third starts at 160 + 2 * 80 = 320 and
    // ends at 600.
    QVERIFY(sameIn(card.frame(600), done, lineArea(2)));
}

void NewsQuoteRenderTest::highlightsWipeIn()
{
    QuoteLayout layout = speechCard();
    // The 80 units between the marks are 20 pixels, which keeps the two boxes apart so each can be
    // checked for itself.
    layout.pages[0].lines[0].highlights = {{0, 120}, {200, 320}};
    layout.steps[0].highlight = true;
    Card card(layout);
    const QImage done = card.still();
    const QuoteLine& l = layout.pages.at(0).lines.at(0);
    const QRect first = device(quoteMarkBox(layout, l, l.highlights.at(0)));
    const QRect second = device(quoteMarkBox(layout, l, l.highlights.at(1)));
    // Marks of a speech card start 600 ms after coming on air, 120 ms apart, 400 ms each.
    QVERIFY(sameIn(card.frame(590), card.frame(600), first));
    // The plate and this line have settled by 440 ms, so a difference in the box at 700 ms can
    // only come from the mark.
    QVERIFY(!sameIn(card.frame(700), done, first));
    QVERIFY(sameIn(card.frame(1000), done, first));
    QVERIFY(sameIn(card.frame(600), card.frame(720), second));
    // The second mark runs from 720 to 1120 ms, so it is still growing at the moment the first is
    // complete.
    QVERIFY(!sameIn(card.frame(1000), done, second));
    QVERIFY(sameIn(card.frame(1120), done, second));
    // Highlights keep the card animating until 3000 ms after coming on air.
    card.frame(2999);
    QVERIFY(card.animating);
    card.frame(3000);
    QVERIFY(!card.animating);
}

void NewsQuoteRenderTest::itemsDropIn_data()
{
    QTest::addColumn<bool>("wipe");
    QTest::addColumn<int>("duration");
    QTest::newRow("fade and rise") << false << 320;
    QTest::newRow("wipe from the left") << true << 560;
}

void NewsQuoteRenderTest::itemsDropIn()
{
    QFETCH(bool, wipe);
    QFETCH(int, duration);
    QuoteLayout layout = itemCard();
    layout.shapes.removeFirst(); // the items alone
    // Selects the wipe, which also takes longer: 560 ms against 320.
    layout.slowItems = wipe;
    Card card(layout);
    // Set directly and not through page(), so no step change is recorded and both items come in
    // with the card's entrance.
    card.settings.stage = 1; // both items
    const QImage done = card.still();
    // Wider than the item by 4 pixels, and by 8 below, because the item rises into place and is
    // drawn under its final position at first.
    const QRect first = device(QRectF(200, 300, 400, 120)).adjusted(-4, -4, 4, 8);
    const QRect second = device(QRectF(800, 300, 400, 120)).adjusted(-4, -4, 4, 8);
    // The first item from 200 ms after coming on air, the second 90 ms later.
    QVERIFY(sameIn(card.frame(100), card.frame(200), first));
    QVERIFY(!sameIn(card.frame(210), card.frame(200), first));
    QVERIFY(!sameIn(card.frame(200 + duration / 4), done, first));
    QVERIFY(sameIn(card.frame(200 + duration), done, first));
    QVERIFY(sameIn(card.frame(100), card.frame(290), second));
    QVERIFY(!sameIn(card.frame(300), card.frame(290), second));
    // 290 + 320 = 610 ms for the fade and 290 + 560 = 850 for the wipe.
    QVERIFY(sameIn(card.frame(290 + duration), done, second));
    if (wipe) {
        // Growing from the left, unfaded: the left end is whole half way.
        const QImage half = card.frame(200 + duration / 2);
        // The first 120 of the item's 400 units. Half way a fade would leave this part pale, while
        // a wipe has it finished and the last 120 units still missing.
        const QRect left = device(QRectF(200, 300, 120, 120));
        QVERIFY(sameIn(half, done, left));
        QVERIFY(!sameIn(half, done, device(QRectF(480, 300, 120, 120))));
    }
}

void NewsQuoteRenderTest::steppingOnThePage()
{
    Card card(itemCard());
    const QImage one = card.still(0);
    const QImage two = card.still(1);
    const QRect second = device(QRectF(800, 300, 400, 120)).adjusted(-4, -4, 4, 8);
    // Forward: the new item starts at the step change and takes 320 ms.
    card.page(0, 1, 5000);
    // The entrance is long over at 5000 ms, so whole frames can be compared. At the moment of the
    // change the card still shows the old step exactly.
    QCOMPARE(card.frame(5000), one);
    QVERIFY(card.animating);
    QVERIFY(!sameIn(card.frame(5200), two, second));
    QCOMPARE(card.frame(5320), two);
    // Back: the removed item fades out within 160 ms, then is gone.
    card.page(1, 0, 8000);
    QCOMPARE(card.frame(8000), two);
    const QImage fading = card.frame(8080);
    // Unlike both stills, so the item is really fading and has not just been switched off.
    QVERIFY(!sameIn(fading, one, second) && !sameIn(fading, two, second));
    QCOMPARE(card.frame(8160), one);
    // Done: nothing moves 1600 ms after the step.
    card.frame(9599);
    // The flag outlasts the movement: the picture is final 160 ms after the step, at 8160, but the
    // card reports movement until 8000 + 1600 = 9600.
    QVERIFY(card.animating);
    card.frame(9600);
    QVERIFY(!card.animating);
}

void NewsQuoteRenderTest::pulloutsSlideIn()
{
    QuoteLayout layout = itemCard();
    QuotePulloutBox box;
    box.index = 2;
    box.rect = QRectF(1200, 500, 500, 200);
    box.lines = {line(QStringLiteral("A pull-out"), 620)};
    // line() puts text at 200, far left of the box, which starts at 1200.
    box.lines.first().x = 1240;
    layout.pullouts = {box};
    layout.pages[0].pullouts = {2};
    // A count like items: step 1 shows the first of the page's pull-outs, box 2, and step 0 shows
    // none.
    layout.steps[1].pullouts = 1;
    Card card(layout);
    const QImage one = card.still(0);
    const QImage two = card.still(1);
    QVERIFY(one != two);
    // A new box slides in from the right for 280 ms (its item for 320).
    card.page(0, 1, 5000);
    const QRect area = device(box.rect);
    QVERIFY(sameIn(card.frame(5000), one, area));
    const QImage sliding = card.frame(5100);
    QVERIFY(!sameIn(sliding, one, area) && !sameIn(sliding, two, area));
    // The second item needs until 5320 and is still moving here. The grown area starts at pixel
    // row 113, below the item's bottom edge at 105, so it takes in the box and its surroundings
    // but not the item.
    QVERIFY(sameIn(card.frame(5280), two, area.adjusted(-12, -12, 12, 16)));
    QVERIFY(!card.renderer.pullout(2).image.isNull());
    QVERIFY(card.renderer.pullout(5).image.isNull());
}

void NewsQuoteRenderTest::headlineCardsBakeTheirTexts_data()
{
    QTest::addColumn<int>("cardTemplate");
    QTest::addColumn<bool>("baked");
    QTest::newRow("headline") << int(QuoteTemplate::Headline) << true;
    QTest::newRow("speech") << int(QuoteTemplate::Speech) << false;
}

void NewsQuoteRenderTest::headlineCardsBakeTheirTexts()
{
    // A card of text runs only: the headline card's static layer takes them
    // in, the other templates bound their card by its shapes.
    QFETCH(int, cardTemplate);
    QuoteLayout layout;
    layout.cardTemplate = QuoteTemplate(cardTemplate);
    QuoteText text;
    text.text = QStringLiteral("Headline");
    text.x = 200;
    text.y = 300;
    text.px = 60;
    text.role = QuoteRole::Ink;
    layout.texts = {text};
    layout.steps = {step(0, 0)};
    Card card(layout);
    const QImage frame = card.frame(5000);
    QTEST(!card.renderer.partLayer(0).image.isNull(), "baked");
    // An empty input renders a transparent frame. The text has to be visible on the headline card,
    // while the speech card without shapes stays empty.
    QTEST(frame != card.renderer.render(QuoteFrameInput(), kSize, &card.animating).copy(), "baked");
}

void NewsQuoteRenderTest::aPageTurn()
{
    Card card(speechCard());
    const QImage one = card.still(0);
    const QImage two = card.still(1);
    card.page(0, 1, 5000);
    QCOMPARE(card.frame(5000), one); // the old page in full, the new one not yet
    const QImage turning = card.frame(5200);
    QVERIFY(turning != one && turning != two);
    // The old indicator fades out linearly over 160 ms.
    const QRect indicator = device(QRectF(1760 - 88, 960 - 24.2, 92, 33));
    // The old indicator still leaves a trace 1 ms before the end. From 5160 on only the new page's
    // indicator is in its box.
    QVERIFY(!sameIn(card.frame(5159), two, indicator));
    QVERIFY(sameIn(card.frame(5160), two, indicator));
    // The picture is final after 420 ms, but as with a step on the page the flag holds until 5000
    // + 1600 = 6600.
    QCOMPARE(card.frame(5420), two); // the turn is over
    QVERIFY(card.animating);
    card.frame(6600);
    QVERIFY(!card.animating);
}

void NewsQuoteRenderTest::animationsOff()
{
    QuoteLayout layout = itemCard();
    Card card(layout);
    card.settings.animations = false;
    // At 0 ms the entrance would not have begun, so equality with the still shows that it is
    // skipped altogether.
    QCOMPARE(card.frame(0), card.still(0));
    QVERIFY(!card.animating);
    card.page(0, 1, 0);
    // 10 ms after the step a transition would have hardly started; here the new step is already
    // complete.
    QCOMPARE(card.frame(10), card.still(1)); // steps switch at once
    QVERIFY(!card.animating);
}

void NewsQuoteRenderTest::fitWarningBand_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("thickness");
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 4;
    // The band is 4 card units thick, rounded to whole pixels: 4 * 720 / 1080 = 2.67 becomes 3.
    QTest::newRow("1280x720") << QSize(1280, 720) << 3;
    QTest::newRow("3840x2160") << QSize(3840, 2160) << 8;
}

void NewsQuoteRenderTest::fitWarningBand()
{
    QFETCH(QSize, size);
    QuoteLayout layout = speechCard();
    layout.squeezed = true;
    Card card(layout);
    const QImage warned = card.still(0, true, size);
    // Card position (960, 360) is above the plate and right of the accent bar, so without a
    // backdrop it is fully transparent.
    QCOMPARE(card.still(0, false, size).pixel(size.width() / 2, size.height() / 3), 0u);
    // From above the shapes' union grown by 6 (top 380 - 6 = 374): rows of the theme's live colour.
    const double sy = size.height() / 1080.0;
    const int x = int(300 * size.width() / 1920.0);
    // At 1280x720 this is 374 * 2 / 3 = 249.33, row 249. The row above must not have the colour
    // yet, which fixes the outer edge.
    int y = int(std::floor(374 * sy));
    QVERIFY(warned.pixelColor(x, y - 1) != card.theme.live);
    int band = 0;
    // Counts downwards from the edge. The loop ends in the gap between band and bar: at 1080 rows
    // the band covers 374 to 377 and the bar starts at 380.
    while (warned.pixelColor(x, y + band) == card.theme.live)
        ++band;
    QTEST(band, "thickness");
    // Not on a layout without squeezed texts, and never on air by default.
    layout.squeezed = false;
    Card fitting(layout);
    // The warning is asked for in one of the stills, but with nothing squeezed it must not change
    // a pixel.
    QCOMPARE(fitting.still(0, true, size), fitting.still(0, false, size));
}

void NewsQuoteRenderTest::stillsOutsideTheSteps()
{
    Card card(speechCard());
    card.settings.anchor = 100; // page 1
    const QImage own = card.still(-1);
    // There are only steps 0 and 1. A step beyond them falls back to the position in the settings,
    // as -1 does, and does not read past the list.
    QCOMPARE(card.still(7), own);
    QCOMPARE(card.still(1), own);
    QVERIFY(card.still(0) != own);
    // A still takes its own copy of the layout and pixels.
    QCOMPARE(own.format(), QImage::Format_ARGB32_Premultiplied);
    // Several other stills were drawn since, and the same request still gives the same pixels.
    QCOMPARE(card.still(-1), own);
}

// Provides main() with the application object that fonts and painting need. The class is defined
// in this source file, so its moc output has to be included after it.
QTEST_MAIN(NewsQuoteRenderTest)
#include "tst_newsquoterender.moc"
