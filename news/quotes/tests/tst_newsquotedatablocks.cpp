// The data cards' building blocks: the card frame in basic, full and boxed
// geometries, the content bottom, runs with items, fitted blocks, the title
// row, the footer, body pages, shown items, the source line, the verdict
// colours and the dispatch from template to card box. Widths come from a
// measurer where every code unit is one em, so expected values are sums.
#include "news/quotes/quotecards.h"
#include "news/quotes/quotemodel.h"

#include "news/core/tests/emmeasurer.h"
#include "quotelayouts.h"

#include <QTest>

using namespace tolv::news;
using namespace tolv::news::quotelayout;
using tolv::news::test::boxedIn;

namespace {

// One em per code unit makes a run's width its length times its pixel size, so three characters at
// 20 px measure 60. The expected positions below rest on that.
const test::EmMeasurer kEm;

// One builder over its own settings, people, geometry and layout.
struct Bench {
    QuoteSettings settings;
    QuotePeople people;
    QuoteGeometry geometry;
    QuoteLayout layout;
    // Declared last because members are initialised in declaration order and the builder is bound
    // to the four above. Tests change settings and geometry after construction and expect the next
    // builder call to see the new values, so keep the Bench object itself in place while its
    // builder is in use.
    Builder builder{settings, people, geometry, kEm, &layout};

    explicit Bench(QuoteTemplate t = QuoteTemplate::Number) { settings.cardTemplate = t; }
};

// The wide box ends at x 1704 and y 870, the post box at x 1500 and y 880. The sums in the tests
// start from these edges.
const QRectF kWideBox(216, 150, 1488, 720);
const QRectF kPostBox(420, 140, 1080, 740);

} // namespace

class NewsQuoteDataBlocksTest : public QObject {
    Q_OBJECT

private slots:
    void frames_data();
    void frames();
    void contentBottom();
    void verdicts_data();
    void verdicts();
    void sourceLines_data();
    void sourceLines();
    void runsWithItems();
    void blocks();
    void titleRow();
    void footers();
    void bodyPages();
    void shownItems_data();
    void shownItems();
    void dispatch_data();
    void dispatch();
};

// Each row gives a geometry, a template's box and the full flag, then the frame expected from
// them. The margin follows the mode: a fixed 56 for an unboxed basic card, 44 times the scale for
// a boxed basic one, and 4.5 % of the shorter side for a full one, with lower bounds in tiny
// boxes.
void NewsQuoteDataBlocksTest::frames_data()
{
    QTest::addColumn<QuoteGeometry>("geometry");
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<bool>("full");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("margin");
    QTest::addColumn<bool>("narrow");

    // This region runs from y 128 to 728, so it is lower than both card boxes.
    QuoteGeometry low;
    low.region = QRectF(96, 128, 1728, 600);
    // The box ends at 870, within the region's end at 884, so it comes back unchanged at scale 1.
    QTest::newRow("basic inside the region") << QuoteGeometry() << kWideBox << false << kWideBox << 1.0 << 56.0
                                             << false;
    // The post box is 740 high and the region 600, so the frame takes the region's top and height
    // and the scale drops to about 0.81. The x position, the width and the margin of 56 stay as
    // they were.
    QTest::newRow("basic in a low region") << low << kPostBox << false << QRectF(420, 128, 1080, 600)
                                           << 600.0 / 740.0 << 56.0 << false;
    // A full card takes the whole region instead of its box. The scale is 756 / 640 = 1.18125 and
    // the margin 756 x 0.045 = 34.02.
    QTest::newRow("full in the default region") << QuoteGeometry() << kWideBox << true
                                                << QRectF(96, 128, 1728, 756) << 1.18125 << 34.02 << false;
    // Here the width decides: the scale is 600 / 760, about 0.79, and the margin is 4.5 % of 600,
    // which is 27.
    QTest::newRow("full in a narrow box") << boxedIn(600, 1000) << kWideBox << true << QRectF(0, 0, 600, 1000)
                                          << 600.0 / 760.0 << 27.0 << true;
    // In a box the basic card fills the box too. The scale is 600 / 940, about 0.64, which takes
    // the margin of 44 down to about 28.1.
    QTest::newRow("boxed basic, narrow") << boxedIn(600, 1000) << kPostBox << false << QRectF(0, 0, 600, 1000)
                                         << 600.0 / 940.0 << 44.0 * 600.0 / 940.0 << true;
    // The height decides in a wide box: 666 / 740 = 0.9, and 44 x 0.9 = 39.6.
    QTest::newRow("boxed basic, wide") << boxedIn(1184, 666) << kPostBox << false << QRectF(0, 0, 1184, 666)
                                       << 0.9 << 39.6 << false;
    // 4.5 % of 200 would be a margin of 9, so the lower bound of 24 applies. A box 300 wide is
    // still not narrow here, because it is wider than it is high.
    QTest::newRow("boxed full, scale floor") << boxedIn(300, 200) << kWideBox << true << QRectF(0, 0, 300, 200)
                                             << 0.3 << 24.0 << false;
    // 44 x 0.3 = 13.2 would be the margin, and the basic card's lower bound raises it to 20.
    QTest::newRow("boxed basic, margin floor") << boxedIn(300, 200) << kWideBox << false << QRectF(0, 0, 300, 200)
                                               << 0.3 << 20.0 << false;
}

void NewsQuoteDataBlocksTest::frames()
{
    QFETCH(QuoteGeometry, geometry);
    QFETCH(QRectF, box);
    QFETCH(bool, full);
    Bench b;
    // The builder already exists at this point, so the row also relies on frame() reading the
    // geometry at the time of the call.
    b.geometry = geometry;
    const Frame f = b.builder.frame(box, full);
    QTEST(f.rect, "rect");
    QTEST(f.scale, "scale");
    QTEST(f.margin, "margin");
    QTEST(f.narrow, "narrow");
    // The two flags have no data column: full is handed through from the argument and boxed is
    // taken from the geometry.
    QCOMPARE(f.full, full);
    QCOMPARE(f.boxed, geometry.boxed);
}

void NewsQuoteDataBlocksTest::contentBottom()
{
    Bench b;
    const Frame basic = b.builder.frame(kWideBox, false);
    // The box ends at 150 + 720 = 870, and the basic margin of 56 comes off that.
    QCOMPARE(b.builder.bottomLimit(basic), 870.0 - 56.0);
    // A limit is only looked at when boxed.
    b.geometry.bottomLimit = 500;
    QCOMPARE(b.builder.bottomLimit(basic), 814.0);
    b.geometry = boxedIn(1184, 666, 500);
    const Frame boxed = b.builder.frame(kWideBox, true);
    // With a limit of 500 the content ends 16 px above it. That is higher up than the margin alone
    // would put it, so the limit decides.
    QCOMPARE(b.builder.bottomLimit(boxed), 484.0);
    // The frame made earlier is used again with a new limit, which works because bottomLimit()
    // takes the limit from the geometry and not from the frame.
    b.geometry.bottomLimit = 900; // below the margin: the margin holds
    QCOMPARE(b.builder.bottomLimit(boxed), 666.0 - boxed.margin);

    // The footer of a card keeps above the limit too.
    b.geometry.bottomLimit = 500;
    b.settings.source.provider = QStringLiteral("통계청");
    // footer() returns the y above which the card's other content has to end, so it must come out
    // smaller than the content bottom of 484. The text's own baseline may lie on 484 but not below
    // it.
    const double above = b.builder.footer(boxed, sourceLine(b.settings, QStringLiteral("출처")), QString(),
                                          QuoteRole::CardInk2);
    QVERIFY(above < 484.0);
    QCOMPARE(b.layout.texts.size(), 1);
    QVERIFY(b.layout.texts.at(0).y <= 484.0);
}

// The verdict is an int column so that a row can hold a number outside the named verdicts. Such a
// number, 9 here, gets the colours of the unproven verdict.
void NewsQuoteDataBlocksTest::verdicts_data()
{
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("ink");
    const QColor white(0xFF, 0xFF, 0xFF);
    QTest::newRow("true") << 0 << QColor(0x13, 0x80, 0x4A) << white;
    QTest::newRow("mostlytrue") << 1 << QColor(0x4F, 0x8A, 0x21) << white;
    // The only verdict with dark ink. The other rows expect white on their colour.
    QTest::newRow("half") << 2 << QColor(0xC9, 0x8A, 0x06) << QColor(0x15, 0x18, 0x1D);
    QTest::newRow("mostlyfalse") << 3 << QColor(0xD2, 0x60, 0x1A) << white;
    QTest::newRow("false") << 4 << QColor(0xC0, 0x28, 0x2D) << white;
    QTest::newRow("unproven") << 5 << QColor(0x5E, 0x66, 0x75) << white;
    QTest::newRow("unknown value") << 9 << QColor(0x5E, 0x66, 0x75) << white;
}

void NewsQuoteDataBlocksTest::verdicts()
{
    QFETCH(int, verdict);
    QTEST(quoteVerdictColour(QuoteVerdict(verdict)), "colour");
    QTEST(quoteVerdictInk(QuoteVerdict(verdict)), "ink");
}

// A zero in year, month or day means that this part is not given, so 0, 0, 0 is a source without a
// date.
void NewsQuoteDataBlocksTest::sourceLines_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expected");
    // A provider of blanks counts as empty, and then the whole line is empty: neither the label
    // nor the date appears alone.
    QTest::newRow("empty provider, dated") << QStringLiteral("  ") << 2024 << 5 << 3 << QStringLiteral("출처")
                                           << QString();
    // The provider is trimmed before the label and a colon are put in front.
    QTest::newRow("labelled") << QStringLiteral(" 통계청 ") << 0 << 0 << 0 << QStringLiteral("출처")
                              << QStringLiteral("출처: 통계청");
    // A provider that has a colon of its own is taken to be labelled already, so the label passed
    // in is left out.
    QTest::newRow("own colon") << QStringLiteral("자료: 통계청") << 0 << 0 << 0 << QStringLiteral("출처")
                               << QStringLiteral("자료: 통계청");
    // An empty label leaves no stray colon.
    QTest::newRow("no label") << QStringLiteral("통계청") << 0 << 0 << 0 << QString() << QStringLiteral("통계청");
    // Without a month the date shrinks to the year with its suffix, set off from the provider by a
    // middle dot.
    QTest::newRow("year only") << QStringLiteral("통계청") << 2024 << 0 << 0 << QStringLiteral("근거")
                               << QStringLiteral("근거: 통계청 · 2024년");
    QTest::newRow("full date") << QStringLiteral("통계청") << 2024 << 5 << 3 << QStringLiteral("제공")
                               << QStringLiteral("제공: 통계청 · 2024. 5. 3.");
}

void NewsQuoteDataBlocksTest::sourceLines()
{
    QFETCH(QString, provider);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QString, label);
    QuoteSettings s;
    s.source.provider = provider;
    s.source.date = SourceDate{year, month, day};
    QTEST(sourceLine(s, label), "expected");
}

// put() is the single-line path: it returns the width it used, adds one text to the layout and
// reports a run that cannot fit under the name given by the caller.
void NewsQuoteDataBlocksTest::runsWithItems()
{
    Bench b;
    // Fits: kept at its size, moved left by its width, given item and colour.
    const double w = b.builder.put(3, QStringLiteral("가나다"), QPointF(500, 100), 20, 700, QuoteRole::Custom,
                                   Qt::AlignRight, 100, 12, "label", QColor(Qt::red));
    // Three ems at 20 px are 60, within the 100 allowed, so neither shrinking nor squeezing takes
    // place. Right alignment then puts the start at 500 - 60 = 440.
    QCOMPARE(w, 60.0);
    QCOMPARE(b.layout.texts.size(), 1);
    const QuoteText& run = b.layout.texts.at(0);
    QCOMPARE(run.x, 440.0);
    QCOMPARE(run.item, 3);
    QCOMPARE(run.colour, QColor(Qt::red));
    QCOMPARE(run.layer, 0);
    QVERIFY(b.layout.flags.isEmpty());
    // Empty: nothing added, width 0.
    QCOMPARE(b.builder.put(1, QString(), QPointF(0, 0), 20, 500, QuoteRole::CardInk, Qt::AlignLeft, 0, 0, "x"),
             0.0);
    QCOMPARE(b.layout.texts.size(), 1);
    // Too wide even at its minimum and squeezed: still laid out, flag raised.
    b.builder.put(-1, QStringLiteral("가나다라마바사"), QPointF(0, 0), 40, 500, QuoteRole::CardInk, Qt::AlignLeft, 50,
                  30, "name");
    // Seven ems at the minimum of 30 px are 210, far over the 50 allowed. The text is added all
    // the same, so the caller learns of the overflow from the flag and not from a missing run.
    QCOMPARE(b.layout.texts.size(), 2);
    // Item -1 marks a run that belongs to no item.
    QCOMPARE(b.layout.texts.at(1).item, -1);
    // Comparing the whole list also proves that the two earlier calls raised no flag.
    QCOMPARE(b.layout.flags, QStringList{QStringLiteral("name")});
    QVERIFY(b.layout.squeezed);

    // Shapes and icons carry their item, no shadow.
    QuoteShape& s = b.builder.shapeAt(2, QRectF(1, 2, 3, 4), QuoteRole::Accent, 5);
    // shapeAt() returns a reference to the shape inside the layout, so a change made through it
    // must show up in the list.
    s.stroke = 2;
    QCOMPARE(b.layout.shapes.last().stroke, 2.0);
    // This adds another shape, which may move the list's storage. The reference s must not be used
    // from here on.
    b.builder.icon(4, QuoteIcon::Heart, QRectF(0, 0, 9, 9), QuoteRole::CardInk2);
    const QuoteShape& i = b.layout.shapes.last();
    QCOMPARE(i.kind, QuoteShapeKind::Icon);
    QCOMPARE(i.icon, QuoteIcon::Heart);
    QCOMPARE(i.item, 4);
    QCOMPARE(i.radius, 0.0);
    QVERIFY(!i.shadow);
}

// A block's height is 1.18 times the size for the first line plus one line step for each further
// line, and the first baseline lies 0.92 times the size below the top. The step is the size times
// the line factor, here 40 x 1.3 = 52.
void NewsQuoteDataBlocksTest::blocks()
{
    Bench b;
    int size = 0;
    // Two words of three ems in 130 px at 40: two lines.
    const QString two = QStringLiteral("가나다 라마바");
    // Each word is 120 px wide at 40 and both with their space are 280, so 130 px take one word
    // per line. Two lines are allowed, hence no shrinking and a height of 47.2 + 52 = 99.2.
    const double h = b.builder.blockHeight(two, 130, 40, 30, 500, 1.3, 2, &size);
    QCOMPARE(size, 40);
    QCOMPARE(h, 1.18 * 40 + 52);
    const double laid = b.builder.block(5, two, 100, 200, 130, 40, 30, 500, 1.3, 2, QuoteRole::CardInk,
                                        Qt::AlignHCenter, "caption");
    // Measuring and laying out must agree, since a caller may reserve room with blockHeight()
    // before it calls block().
    QCOMPARE(laid, h);
    // Two texts and not four: blockHeight() measured the same text without adding anything.
    QCOMPARE(b.layout.texts.size(), 2);
    QCOMPARE(b.layout.texts.at(0).y, 200 + 0.92 * 40);
    QCOMPARE(b.layout.texts.at(1).y, 200 + 0.92 * 40 + 52);
    // Each line is centred by its own width: (130 - 120) / 2 = 5 px in from the left edge.
    QCOMPARE(b.layout.texts.at(0).x, 100 + (130 - 120) / 2.0);
    QCOMPARE(b.layout.texts.at(1).item, 5);
    QVERIFY(b.layout.flags.isEmpty());

    // An empty text: height 0, the size unchanged, nothing added.
    QCOMPARE(b.builder.block(0, QStringLiteral("  "), 0, 0, 100, 33, 20, 500, 1.3, 2, QuoteRole::CardInk,
                             Qt::AlignLeft, "caption", &size),
             0.0);
    // The size out-parameter is written for an empty text too, with the largest size asked for.
    QCOMPARE(size, 33);
    QCOMPARE(b.layout.texts.size(), 2);

    // One line allowed, too long even at the minimum: flagged, laid out.
    const double over = b.builder.block(-1, two, 0, 0, 100, 40, 36, 500, 1.3, 1, QuoteRole::CardInk, Qt::AlignRight,
                                        "comment", &size);
    // At the minimum of 36 px a single word is still 108 wide against 100 allowed, so no wrapping
    // could help.
    QVERIFY(b.layout.flags.contains(QStringLiteral("comment")));
    QVERIFY(b.layout.texts.size() > 2);
    // The size reported is the minimum, and the returned height stays positive so that content
    // below can still be placed.
    QCOMPARE(size, 36);
    QVERIFY(over > 0);

    // Shrinks to the size at which it fits in one line.
    QCOMPARE(b.builder.blockHeight(QStringLiteral("가나다라마"), 150, 40, 20, 500, 1.3, 1, &size), 1.18 * 30);
    // Five ems fill 150 px at exactly 30, so shrinking from 40 stops there, well above the minimum
    // of 20. The height is that of one line, 35.4.
    QCOMPARE(size, 30);
}

void NewsQuoteDataBlocksTest::titleRow()
{
    Bench b;
    // With the margin of 56 the content starts at x 272 and y 206 and is 1376 wide. The positions
    // below build on these three numbers.
    const Frame f = b.builder.frame(kWideBox, false);
    // With no headline and a blank chip label the row takes no room: the y passed in comes back
    // and nothing is drawn.
    QCOMPARE(b.builder.titleRow(f, 206, false, QStringLiteral("  "), QuoteRole::CardInk), 206.0);
    QVERIFY(b.layout.texts.isEmpty());
    QVERIFY(b.layout.shapes.isEmpty());

    b.settings.headline = QStringLiteral(" 가나다 ");
    const double y = b.builder.titleRow(f, 206, false, QStringLiteral("속보"), QuoteRole::CardInk);
    // Chip 24 px: 2 em + 1.3 x 24 wide, 39 high; headline 44 px in one line.
    QCOMPARE(y, 206 + 39 + 18 + 1.18 * 44 + 30);
    QCOMPARE(b.layout.shapes.size(), 2);
    QCOMPARE(b.layout.shapes.at(0).rect, QRectF(272, 206, 48 + 31.2, 39));
    QCOMPARE(b.layout.shapes.at(0).role, QuoteRole::Accent);
    QCOMPARE(b.layout.texts.at(0).text, QStringLiteral("속보"));
    QCOMPARE(b.layout.texts.at(0).role, QuoteRole::AccentInk);
    QCOMPARE(b.layout.texts.at(1).text, QStringLiteral("가나다"));
    // The headline starts after the bar of 7 px and a gap of 18, and it has lost its outer blanks.
    QCOMPARE(b.layout.texts.at(1).x, 272.0 + 18 + 7);
    // The accent bar beside the headline.
    QCOMPARE(b.layout.shapes.at(1).rect, QRectF(272, 263 + 0.06 * 44, 7, 1.18 * 44 - 0.22 * 44));

    // Centred: no bar, the headline centred in the row.
    Bench c;
    c.settings.headline = QStringLiteral("가나다");
    c.builder.titleRow(f, 206, true, QString(), QuoteRole::CardInk);
    // An empty label gives no chip and centring gives no bar, so no shape at all is left.
    QVERIFY(c.layout.shapes.isEmpty());
    // Three ems at 44 px are 132, which leaves 1244 of the 1376 to split evenly on both sides.
    QCOMPARE(c.layout.texts.at(0).x, 272 + (1376 - 132) / 2.0);
}

void NewsQuoteDataBlocksTest::footers()
{
    Bench b;
    const Frame f = b.builder.frame(kWideBox, false);
    // Two blank texts take no room, so the content bottom itself comes back.
    QCOMPARE(b.builder.footer(f, QString(), QStringLiteral(" "), QuoteRole::CardInk2), 814.0);
    QVERIFY(b.layout.texts.isEmpty());
    QCOMPARE(b.builder.footer(f, QStringLiteral("출처: 통계청"), QString(), QuoteRole::CardInk2),
             814 - 1.42 * 22 - 18);
    // The baseline lies 5.28 above the content bottom.
    QCOMPARE(b.layout.texts.at(0).y, 814 - 0.24 * 22);

    Bench n;
    const double top = n.builder.footer(f, QStringLiteral("출처: 통계청"), QStringLiteral("조사 방법"),
                                        QuoteRole::CardInk2);
    // A note adds a line of 1.18 x 22 and a gap of a quarter of the size, so the content now has
    // to end at 733.3.
    QCOMPARE(top, 814 - 1.42 * 22 - 1.18 * 22 - 0.25 * 22 - 18);
    QCOMPARE(n.layout.texts.size(), 2); // the source and the note in one line
    QVERIFY(n.layout.flags.isEmpty());
}

// textPages() turns pages from paginate() into layout pages: it moves each line by the given
// origin and works out where the highlights fall on it.
void NewsQuoteDataBlocksTest::bodyPages()
{
    Bench b;
    PageSpec spec;
    // 400 px at 20 px per em hold 20 characters to a line, and the low maximum height forces the
    // text onto more than one page.
    spec.width = 400;
    spec.px = 20;
    spec.lineStep = 30;
    spec.maxHeight = 60;
    b.settings.text = QStringLiteral("하나 둘 셋 넷. 다섯 여섯 일곱 여덟. 아홉 열 열하나 열둘. 열셋 열넷.");
    const QList<PageText> pages = paginate(b.settings.text, spec, kEm);
    QVERIFY(pages.size() > 1);
    // The span covers the single character at index 3, on the first page. The origin is x 50, y
    // 300 and the last argument is the column.
    b.builder.textPages(pages, 50, 300, QuoteRole::Night, {TextSpan{3, 4}}, 2);
    QCOMPARE(b.layout.pages.size(), pages.size());
    const QuotePage& first = b.layout.pages.at(0);
    QCOMPARE(first.start, pages.at(0).start);
    QVERIFY(first.hasHighlights);
    // The span ends before the second page starts, so that page must not be marked.
    QVERIFY(!b.layout.pages.at(1).hasHighlights);
    const QuoteLine& line = first.lines.at(0);
    QCOMPARE(line.x, 50.0);
    QCOMPARE(line.y, 300 + pages.at(0).lines.at(0).y);
    QCOMPARE(line.column, 2);
    QCOMPARE(line.role, QuoteRole::Night);
    // The pair holds the start and end of the highlight measured from the start of the line: 3 x
    // 20 and 4 x 20. The origin of 50 is not included.
    QCOMPARE(line.highlights, (QList<QPair<double, double>>{{60.0, 80.0}}));
    int chars = 0;
    for (const QuoteLine& l : first.lines)
        chars += int(l.text.size());
    // A page's character count is the sum of its lines as laid out.
    QCOMPARE(first.chars, chars);

    // Nothing to page: one empty page.
    Bench e;
    e.builder.textPages({}, 0, 0, QuoteRole::CardInk, {}, 0);
    QCOMPARE(e.layout.pages, QList<QuotePage>{QuotePage()});
}

// Limits apply to filled rows after the blank ones are dropped, and the flag means that filled
// rows were cut off.
void NewsQuoteDataBlocksTest::shownItems_data()
{
    QTest::addColumn<int>("cardTemplate");
    QTest::addColumn<int>("filled");
    QTest::addColumn<int>("blank");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("flagged");
    QTest::newRow("chat, 13 rows") << int(QuoteTemplate::Chat) << 13 << 0 << 12 << true;
    QTest::newRow("comments, 9 rows") << int(QuoteTemplate::Comments) << 9 << 0 << 8 << true;
    // Eleven rows go in, but the three blank ones do not count towards the limit of 8, so nothing
    // is cut and no flag is raised.
    QTest::newRow("comments, 8 rows and blanks") << int(QuoteTemplate::Comments) << 8 << 3 << 8 << false;
    QTest::newRow("number, 3 rows") << int(QuoteTemplate::Number) << 3 << 1 << 2 << true;
    QTest::newRow("no limit") << int(QuoteTemplate::FactCheck) << 14 << 2 << 14 << false;
}

void NewsQuoteDataBlocksTest::shownItems()
{
    QFETCH(int, cardTemplate);
    QFETCH(int, filled);
    QFETCH(int, blank);
    Bench b{QuoteTemplate(cardTemplate)};
    // A blank row goes in before each of the first filled ones. Blanks therefore sit between
    // filled rows, where merely cutting off the tail would leave them in.
    for (int i = 0; i < filled; ++i) {
        if (i < blank)
            b.settings.items.append(QuoteItem{QString(), QStringLiteral(" "), QString(), QStringLiteral(" "), {}, 0});
        b.settings.items.append(QuoteItem{QStringLiteral("이름"), QString::number(i + 1), QString(),
                                          QStringLiteral("글 %1").arg(i), QString(), i % 2});
    }
    const QList<QuoteItem> shown = b.builder.shownItems();
    QTEST(int(shown.size()), "shown");
    QCOMPARE(shown.first().text, QStringLiteral("글 0"));
    // The texts are numbered from 0, so 12 shown rows must end in number 11. This proves that the
    // order is kept and that the cut falls at the end.
    QCOMPARE(shown.last().text, QStringLiteral("글 %1").arg(shown.size() - 1));
    QTEST(b.layout.flags.contains(QStringLiteral("items")), "flagged");
}

void NewsQuoteDataBlocksTest::dispatch_data()
{
    QTest::addColumn<int>("cardTemplate");
    QTest::addColumn<QRectF>("box");
    QTest::newRow("bars") << int(QuoteTemplate::Bars) << kWideBox;
    QTest::newRow("timeline") << int(QuoteTemplate::Timeline) << kWideBox;
    QTest::newRow("factcheck") << int(QuoteTemplate::FactCheck) << kWideBox;
    QTest::newRow("versus") << int(QuoteTemplate::Versus) << kWideBox;
    QTest::newRow("notice") << int(QuoteTemplate::Notice) << kWideBox;
    // A null box stands for a template that has no card.
    QTest::newRow("not a data card") << int(QuoteTemplate::Speech) << QRectF();
}

void NewsQuoteDataBlocksTest::dispatch()
{
    QFETCH(int, cardTemplate);
    QFETCH(QRectF, box);
    // In a low region the card box shrinks to the region's height.
    Bench b{QuoteTemplate(cardTemplate)};
    // Each box is 720 high and starts at y 150, so in this region it has to move up to 128 and
    // shrink to 600. The x position and the width stay.
    b.geometry.region = QRectF(96, 128, 1728, 600);
    b.builder.library();
    // A card leaves its one page; a template without a card one empty page.
    QCOMPARE(b.layout.pages.size(), 1);
    if (box.isNull())
        QCOMPARE(b.layout.pages.first(), QuotePage());
    QCOMPARE(b.layout.cardRect, box.isNull() ? QRectF() : QRectF(box.x(), 128, box.width(), 600));
}

// A core application is enough, because widths come from the em measurer and no font is loaded.
QTEST_GUILESS_MAIN(NewsQuoteDataBlocksTest)
#include "tst_newsquotedatablocks.moc"
