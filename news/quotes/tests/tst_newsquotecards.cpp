// The quote card builders and layoutQuote: card geometry checked exactly in
// the default and in placed geometries, what depends on text widths with the
// model measurer (Hangul syllables 0.965 em); the line limits of the
// full-size cards; the speech cards' shared rules and the one step of a card
// without steps of its own.
#include "news/core/text/textmeasure.h"
#include "news/quotes/quotecards.h"
#include "news/quotes/quotemodel.h"

#include "quotelayouts.h"

#include <QTest>

using namespace tolv::news;
using namespace tolv::news::quotelayout;
using tolv::news::test::boxedIn;
using tolv::news::test::textOf;

namespace {

// Computes widths from a fixed model instead of installed fonts, so the exact coordinates below
// hold on every machine.
const ModelMeasurer kMeasurer;

// n sentences of Korean words, each sentence ending with a full stop.
QString sentences(int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list.append(QStringLiteral("오늘 회의에서 우리는 새 계획을 자세히 논의했습니다."));
    return list.join(QLatin1Char(' '));
}

// Auto leaves the choice to the geometry: the default one gives Basic and a boxed one gives Full.
// Tests that need a particular size set it afterwards.
QuoteSettings settingsOf(QuoteTemplate t)
{
    QuoteSettings s;
    s.cardTemplate = t;
    s.size = QuoteSize::Auto;
    return s;
}

// Runs layoutQuote with the shared measurer. People is taken by value so that a missing name can
// be filled in; the tests then find the name run by that text.
QuoteLayout layOut(const QuoteSettings& s, const QuoteGeometry& g = QuoteGeometry(), QuotePeople people = {})
{
    if (people.name.isEmpty())
        people.name = QStringLiteral("홍길동");
    return layoutQuote(s, people, g, kMeasurer);
}

// Lets data rows carry the size as a plain int: 0 is Auto, 1 Basic and 2 Full in layoutSizes_data.
QuoteSize sizeOf(int v)
{
    return QuoteSize(v);
}

// Picks one column's lines out of a page in their original order. Two-speaker pages keep both
// quotes in one list, told apart by the column number.
QList<QuoteLine> columnLines(const QuotePage& page, int column)
{
    QList<QuoteLine> lines;
    for (const QuoteLine& l : page.lines) {
        if (l.column == column)
            lines.append(l);
    }
    return lines;
}

// The fullest page counts, since the last page of a long text may be only partly filled. The
// result is 0 for a layout without pages.
int mostLines(const QuoteLayout& layout, int column)
{
    int most = 0;
    for (const QuotePage& page : layout.pages)
        most = std::max(int(columnLines(page, column).size()), most);
    return most;
}

} // namespace

class NewsQuoteCardsTest : public QObject {
    Q_OBJECT

private slots:
    void speech1Geometry();
    void speech1ShortArea();
    void speech2PanelsAndRepeats();
    void articleGeometry();
    void articleTimeText_data();
    void articleTimeText();
    void snsCard_data();
    void snsCard();
    void snsPlaced();
    void measures();
    void deviceCards();
    void headlineBasic();
    void headlineFull();
    void speech1Full();
    void snsFullAndDeviceFull();
    void fullLineLimits_data();
    void fullLineLimits();
    void speech2FullSharesOneSize();
    void layoutSizes_data();
    void layoutSizes();
    void speechRules();
    void fitsOnePageAgreesWithPaging();
};

// Pins the Basic speech card in absolute canvas coordinates. The photo is centred on the card's
// height: 186 + 640 / 2 = 506.
void NewsQuoteCardsTest::speech1Geometry()
{
    QuoteSettings s = settingsOf(QuoteTemplate::Speech);
    s.speakers[0].text = QStringLiteral("짧은 말.");
    s.speakers[0].context = QStringLiteral("국회 본회의");
    const QuoteLayout layout = layOut(s);
    QCOMPARE(layout.size, QuoteSize::Basic);
    QCOMPARE(layout.shapes.at(0).rect, QRectF(216, 186, 1488, 640));
    QCOMPARE(layout.shapes.at(0).role, QuoteRole::Card);
    QCOMPARE(layout.pictures.at(0).centre, QPointF(456, 506));
    QCOMPARE(layout.pictures.at(0).radius, 160.0);
    QCOMPARE(layout.pictures.at(1).centre, QPointF(336, 386)); // the quote badge
    QCOMPARE(textOf(layout, QStringLiteral("홍길동"))->y, 290.0);
    QCOMPARE(textOf(layout, QStringLiteral("홍길동"))->x, 680.0);
    // The rule spans the text column, from 216 + 464 = 680 to 64 short of the card's right edge at
    // 1704. That makes it 960 wide.
    QCOMPARE(layout.shapes.at(1).rect, QRectF(680, 318, 1488 - 464 - 64, 2));
    QCOMPARE(textOf(layout, QStringLiteral("국회 본회의"))->y, 770.0);
    QCOMPARE(layout.pages.size(), 1);
    QCOMPARE(layout.pages.at(0).lines.at(0).y, 404.0);
    QCOMPARE(layout.pages.at(0).lines.at(0).px, 52);
    // The input has no quotation marks; the layout adds the opening one.
    QVERIFY(layout.pages.at(0).lines.at(0).text.startsWith(QChar(0x201C)));
    // The area starts 1.1 font sizes above the first baseline, 404 - 57.2 = 346.8, reaches 8
    // beyond the 960 column on both sides, and has room for four line steps of 72 plus 0.6 of the
    // font size.
    QCOMPARE(layout.textArea, QRectF(672, 404 - 1.1 * 52, 960 + 16, 0.6 * 52 + 4 * 72));
    QCOMPARE(layout.regions, QList<QRectF>{layout.textArea});
}

void NewsQuoteCardsTest::speech1ShortArea()
{
    QuoteGeometry g;
    g.region = QRectF(96, 300, 1728, 300);
    QuoteSettings s = settingsOf(QuoteTemplate::Speech);
    s.speakers[0].text = QStringLiteral("짧은 말.");
    const QuoteLayout layout = layOut(s, g);
    // The area is 300 high and the full card 640, and 300 / 640 = 0.46875. Most vertical measures
    // of the card shrink by this factor.
    const double f = 0.46875;
    QCOMPARE(layout.shapes.at(0).rect, QRectF(216, 300, 1488, 300));
    // The photo follows its own ratio, with 80 taken off both heights: 220 / 560 * 160 is about
    // 62.9, where the plain factor would give 75.
    QCOMPARE(layout.pictures.at(0).radius, 220.0 / 560.0 * 160);
    QCOMPARE(layout.pictures.at(1).radius, 40 * f);
    const QuoteText* name = textOf(layout, QStringLiteral("홍길동"));
    // The offsets 104 here and 218 below are those of the full card, 290 - 186 and 404 - 186.
    QCOMPARE(name->y, 300 + 104 * f);
    QCOMPARE(name->px, 28); // max(round(18.75), 28)
    QCOMPARE(layout.pages.at(0).lines.at(0).y, 300 + 218 * f);
}

// A long first quote against a one-line second one: the first has to run over several pages while
// the second stays in place.
void NewsQuoteCardsTest::speech2PanelsAndRepeats()
{
    QuoteSettings s = settingsOf(QuoteTemplate::Speech2);
    s.speakers[0].text = sentences(12);
    s.speakers[1].text = QStringLiteral("네, 동의합니다.");
    QuotePeople people;
    people.name = QStringLiteral("홍길동");
    people.name2 = QStringLiteral("김철수");
    people.title2 = QStringLiteral("의원");
    const QuoteLayout layout = layOut(s, QuoteGeometry(), people);
    QCOMPARE(layout.shapes.at(0).rect, QRectF(216, 160, 1488, 320));
    // Searched by role and layer, because the number of shapes the first panel puts before it
    // isn't part of what is checked. The panels are 320 high with a gap of 32, so the second
    // starts at 160 + 320 + 32 = 512.
    const auto panel1 = std::find_if(layout.shapes.cbegin(), layout.shapes.cend(),
                                     [](const QuoteShape& sh) { return sh.role == QuoteRole::Card && sh.layer == 1; });
    QCOMPARE(panel1->rect, QRectF(216, 512, 1488, 320));
    QCOMPARE(layout.pictures.at(1).centre, QPointF(1564, 672));
    QCOMPARE(layout.pictures.at(1).index, 1);
    QCOMPARE(layout.layerDelays[1], 300.0);
    // The second name block ends at the column's right, 1420.
    const QuoteText* title2 = textOf(layout, QStringLiteral("의원"));
    QCOMPARE(title2->layer, 1);
    // Right alignment is checked by adding the measured width to x. The size and weight must match
    // those of the drawn run, or the sum would miss the edge.
    QCOMPARE(title2->x + kMeasurer.advance(title2->text, title2->px, 500, 0), 1420.0);
    QVERIFY(layout.pages.size() >= 3);
    const auto column1 = [](const QuotePage& page) { return columnLines(page, 1); };
    QVERIFY(!column1(layout.pages.at(0)).isEmpty());
    for (int p = 0; p < layout.pages.size(); ++p) {
        QCOMPARE(layout.pages.at(p).start, p);
        // Every page carries the same lines in the second column; without the repeat, that panel
        // would go blank after the first page.
        QCOMPARE(column1(layout.pages.at(p)), column1(layout.pages.at(0)));
    }
    const QuoteLine& right = column1(layout.pages.at(0)).front();
    QCOMPARE(right.x + right.width, 1420.0);
    // With two regions, the text area is the rectangle that encloses both.
    QCOMPARE(layout.textArea, layout.regions.front().united(layout.regions.back()));
    QCOMPARE(layout.regions.size(), 2);
}

// The content sits 56 inside the card, from 336 + 56 = 392 to 1584 - 56 = 1528. The rule, the body
// lines and the counter are all checked against these two edges.
void NewsQuoteCardsTest::articleGeometry()
{
    QuoteSettings s = settingsOf(QuoteTemplate::Article);
    s.text = sentences(2);
    s.source.author = QStringLiteral("김기자");
    const QuoteLayout empty = layOut(s);
    QCOMPARE(empty.shapes.at(0).rect, QRectF(336, 150, 1248, 720));
    QCOMPARE(empty.shapes.at(1).rect, QRectF(392, 202, 22, 22)); // the accent mark at the content's left
    QCOMPARE(empty.shapes.at(2).rect, QRectF(392, 246, 1136, 2)); // the rule, 392 to 1528
    // Without a headline, the author line takes the same height, 366, as it has under a one-line
    // headline whose baseline is at 318.
    QCOMPARE(textOf(empty, QStringLiteral("김기자"))->y, 150 + 168 + 48.0);
    QCOMPARE(empty.pages.at(0).lines.at(0).x, 392.0);
    QCOMPARE(empty.counterAt, QPointF(1528, 836));
    QCOMPARE(empty.counterPx, 22);

    s.headline = QStringLiteral("새 계획 발표");
    const QuoteLayout one = layOut(s);
    const QuoteText* headline = textOf(one, s.headline);
    QVERIFY(headline);
    QCOMPARE(headline->y, 318.0);
    QCOMPARE(headline->px, 52);
    QCOMPARE(textOf(one, QStringLiteral("김기자"))->y, 318 + 48.0);
}

// Zero stands for a missing part of the date. The rows cover a time with stray spaces, which are
// trimmed, a lone year, which takes the form "2024년", and blank input, which gives an empty string
// even though the prefix is asked for.
void NewsQuoteCardsTest::articleTimeText_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("prefix");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date and time") << 2024 << 5 << 3 << QStringLiteral(" 14:00 ") << true
                                   << QStringLiteral("입력 2024. 5. 3. 14:00");
    QTest::newRow("year only") << 2024 << 0 << 0 << QString() << false << QStringLiteral("2024년");
    QTest::newRow("time only") << 0 << 0 << 0 << QStringLiteral("09:30") << true << QStringLiteral("입력 09:30");
    QTest::newRow("nothing") << 0 << 0 << 0 << QStringLiteral("  ") << true << QString();
}

void NewsQuoteCardsTest::articleTimeText()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QString, time);
    QFETCH(bool, prefix);
    QuoteSettings s;
    s.source.date = {year, month, day};
    s.time = time;
    QTEST(articleTime(s, prefix), "expected");
}

// The card is 1080 wide and centred across the area: 96 + (1728 - 1080) / 2 = 420. In the tall row
// it is centred downwards too, 200 + (900 - 740) / 2 = 280. In the default row, centring would
// give 136, yet 140 is expected. The short row keeps a height of 120 in an area of 100 and starts
// at the area's top.
void NewsQuoteCardsTest::snsCard_data()
{
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<QRectF>("card");
    QTest::newRow("standard") << QRectF(96, 140, 1728, 740) << QRectF(420, 140, 1080, 740);
    QTest::newRow("default") << QRectF(96, 128, 1728, 756) << QRectF(420, 140, 1080, 740);
    QTest::newRow("short") << QRectF(96, 300, 1728, 100) << QRectF(420, 300, 1080, 120);
    QTest::newRow("tall and low") << QRectF(96, 200, 1728, 900) << QRectF(420, 280, 1080, 740);
}

void NewsQuoteCardsTest::snsCard()
{
    QFETCH(QRectF, area);
    QuoteGeometry g;
    g.region = area;
    QuoteSettings s = settingsOf(QuoteTemplate::Sns);
    s.account = QStringLiteral("뉴스채널");
    s.verified = true;
    s.handle = QStringLiteral("@news");
    const QuoteLayout layout = layOut(s, g);
    QTEST(layout.shapes.at(0).rect, "card");
    // The remaining positions are taken relative to the card, so one set of checks serves every
    // row.
    const QRectF K = layout.shapes.at(0).rect;
    const QuoteText* name = textOf(layout, s.account);
    QCOMPARE(QPointF(name->x, name->y), QPointF(K.x() + 164, K.y() + 74));
    const double w = kMeasurer.advance(s.account, 36, 800, 0);
    // The verified badge follows the name: its centre lies 0.6 of the font size, 21.6, past the
    // measured end of the name and is raised 0.34 of it above the baseline.
    QCOMPARE(layout.pictures.at(1).centre, QPointF(K.x() + 164 + w + 21.6, K.y() + 74 - 0.34 * 36));
    QCOMPARE(layout.counterAt, QPointF(K.right() - 48, K.bottom() - 34));
    QCOMPARE(layout.dotsAt, QPointF(960, K.bottom() - 42));
    QCOMPARE(layout.pages.size(), 1); // an empty post still has one page
}

void NewsQuoteCardsTest::snsPlaced()
{
    QuoteSettings s = settingsOf(QuoteTemplate::Sns);
    // Set explicitly, since Auto would choose Full for a boxed geometry.
    s.size = QuoteSize::Basic;
    s.account = QStringLiteral("뉴스채널");
    const QuoteLayout layout = layOut(s, boxedIn(1184, 666));
    QCOMPARE(layout.shapes.at(0).rect, QRectF(0, 0, 1184, 666));
    const QuoteText* name = textOf(layout, s.account);
    QCOMPARE(QPointF(name->x, name->y), QPointF(124, 70));
    QCOMPARE(name->px, 30);
    QCOMPARE(layout.pictures.at(0).centre, QPointF(76, 76));
    QCOMPARE(layout.counterAt, QPointF(1184 - 44, 666 - 22));

    s.hideAccount = true;
    const QuoteLayout hidden = layOut(s, boxedIn(1184, 666));
    QVERIFY(!textOf(hidden, s.account));
    QVERIFY(hidden.pictures.at(0).muted);
    // A hidden name is replaced by a soft bar of about its size, 126 by 27, whose top is 0.78 of
    // the font size above the old baseline: 70 - 23.4 = 46.6.
    QCOMPARE(hidden.shapes.at(1).rect, QRectF(124, 70 - 0.78 * 30, 4.2 * 30, 0.9 * 30));
    QCOMPARE(hidden.shapes.at(1).role, QuoteRole::CardInk2Soft);
}

// rpx rounds to a whole size and keeps it within bounds. The calls with the bounds the wrong way
// round fix the order of the tests: 5 is below 10 and gives 10, while 50 passes the lower bound
// and is cut to 2.
void NewsQuoteCardsTest::measures()
{
    QCOMPARE(rpx(2.5, 0, 10), 3);
    QCOMPARE(rpx(-2.5, 0, 10), 0);
    QCOMPARE(rpx(50, 0, 10), 10);
    QCOMPARE(rpx(5, 10, 2), 10);
    QCOMPARE(rpx(50, 10, 2), 2);
    // The margin is 4.5 percent of the length, kept between 24 and 56: 400 would give 18 and is
    // raised, 1000 gives 45, and 2000 would give 90 and is cut.
    QCOMPARE(innerMargin(400), 24.0);
    QCOMPARE(innerMargin(1000), 45.0);
    QCOMPARE(innerMargin(2000), 56.0);
}

void NewsQuoteCardsTest::deviceCards()
{
    QuoteSettings s = settingsOf(QuoteTemplate::Tablet);
    s.account = QStringLiteral("뉴스채널");
    s.text = sentences(3);
    const QuoteLayout tablet = layOut(s);
    // The tablet ends at 150 + 990 = 1140, below the 1080 canvas, so the device runs off the
    // bottom. Its screen is inset by 24 at the left, top and right and has no lower inset.
    QCOMPARE(tablet.shapes.at(0).rect, QRectF(300, 150, 740, 990));
    QCOMPARE(tablet.shapes.at(1).rect, QRectF(324, 174, 692, 966));
    const QuoteText* name = textOf(tablet, s.account);
    QCOMPARE(QPointF(name->x, name->y), QPointF(428, 244));
    QCOMPARE(name->px, 28);
    QCOMPARE(tablet.pages.at(0).lines.at(0).px, 24);
    QCOMPARE(tablet.pages.at(0).lines.at(0).y, 340.0);
    QCOMPARE(tablet.counterAt, QPointF(984, 276));

    // The size is still Auto here, so the box makes it Full; the scaled Basic card needs the
    // explicit size set next.
    const QuoteLayout small = layOut(s, boxedIn(592, 333));
    QCOMPARE(small.size, QuoteSize::Full);
    s.size = QuoteSize::Basic;
    const QuoteLayout basicSmall = layOut(s, boxedIn(592, 333));
    // Basic devices scale with the box height against 930. Text has lower limits: 28 * k is about
    // 10 and is raised to 18, and 24 * k is about 9 and is raised to 14.
    const double k = 333.0 / 930.0;
    QCOMPARE(basicSmall.shapes.at(0).rect.topLeft(), QPointF(24, 8 - 128 * k + 150 * k));
    QCOMPARE(textOf(basicSmall, s.account)->px, 18);
    QCOMPARE(basicSmall.pages.at(0).lines.at(0).px, 14);

    s.cardTemplate = QuoteTemplate::Phone;
    const QuoteLayout phone = layOut(s, boxedIn(1184, 930));
    // The box is 930 high, so the scale is 1 and the phone keeps its nominal 460 by 1000.
    QCOMPARE(phone.shapes.at(0).rect, QRectF(24, 8, 460, 1000));
}

void NewsQuoteCardsTest::headlineBasic()
{
    QuoteSettings s = settingsOf(QuoteTemplate::Headline);
    s.headline = QStringLiteral("속보 발표");
    const QuoteLayout layout = layOut(s);
    QCOMPARE(layout.texts.size(), 1);
    const QuoteText& line = layout.texts.front();
    QCOMPARE(line.px, 108);
    QCOMPARE(line.y, 473.88);
    // Centring is checked through half the measured width. The letter spacing of -1 has to be
    // passed as well, because it narrows the line.
    QCOMPARE(line.x + kMeasurer.advance(line.text, 108, 800, -1) / 2, 960.0);
    QCOMPARE(line.role, QuoteRole::Ink);
    QCOMPARE(layout.pages.size(), 1);
    QCOMPARE(layout.steps.size(), 1);
    QVERIFY(layout.flags.isEmpty());

    s.headline = QStringLiteral("하나\n둘\n셋\n넷");
    // Four forced lines are too many for this card, and the layout reports that with a flag named
    // after the field.
    QCOMPARE(layOut(s).flags, QStringList{QStringLiteral("headline")});
}

void NewsQuoteCardsTest::headlineFull()
{
    QuoteSettings s = settingsOf(QuoteTemplate::Headline);
    s.size = QuoteSize::Full;
    s.headline = QStringLiteral("속보");
    const QuoteLayout big = layOut(s);
    QCOMPARE(big.texts.front().px, 220); // s0 = 220, the cap
    // Top alignment moves the block to the area's top plus m = 34.02.
    s.headlineVAlign = HeadlineVAlign::Top;
    // 34.02 is 4.5 percent of the area's height of 756, and the first baseline lies 0.86 of the
    // font size below the block's top.
    QCOMPARE(layOut(s).texts.front().y, 128 + 34.02 + 0.86 * 220);
    // A line too wide even at the smallest size takes that size, 44.
    s.headlineVAlign = HeadlineVAlign::Middle;
    // A hundred syllables at size 44 measure 100 * 0.965 * 44 = 4246, far more than the canvas
    // width. The line therefore ends at the smallest size, is squeezed to 0.92 and is flagged.
    s.headline = QString(100, QChar(0xAC00));
    const QuoteLayout tight = layOut(s);
    QCOMPARE(tight.texts.front().px, 44);
    QCOMPARE(tight.texts.front().scale, 0.92);
    QCOMPARE(tight.flags, QStringList{QStringLiteral("headline")});
}

void NewsQuoteCardsTest::speech1Full()
{
    QuoteSettings s = settingsOf(QuoteTemplate::Speech);
    s.size = QuoteSize::Full;
    s.speakers[0].text = QStringLiteral("짧은 말.");
    const QuoteLayout layout = layOut(s);
    QCOMPARE(layout.size, QuoteSize::Full);
    QCOMPARE(layout.shapes.at(0).rect, QRectF(96, 128, 1728, 756));
    QVERIFY(layout.shapes.at(0).shadow);
    QCOMPARE(layout.pictures.at(0).radius, 234.36);
    // The photo touches the inner margin: 96 + 34.02 + 234.36 = 364.38. Down the card it is
    // centred, 128 + 756 / 2 = 506.
    QCOMPARE(layout.pictures.at(0).centre, QPointF(364.38, 506));
    QCOMPARE(textOf(layout, QStringLiteral("홍길동"))->px, 47);
    QCOMPARE(layout.pages.at(0).lines.at(0).px, 79);
    // The line count is worked back from the height and put in again, so the check is that the
    // area holds a whole number of 109 steps plus 0.6 of the font size, whatever that number is.
    const int lines = int(std::lround((layout.textArea.height() - 0.6 * 79) / 109));
    QCOMPARE(layout.textArea.height(), lines * 109 + 0.6 * 79);

    // Narrow when placed on a square: the photo in the top-left corner, the
    // quote column from the left margin.
    const QuoteLayout square = layOut(s, boxedIn(1080, 1080));
    QVERIFY(!square.shapes.at(0).shadow);
    // The margin is 4.5 percent of 1080. With the radius of 118.8, the photo's centre lies at
    // 167.4 in both directions.
    const double m = 48.6;
    const double r = 0.11 * 1080;
    QCOMPARE(square.pictures.at(0).centre, QPointF(m + r, m + r));
    QCOMPARE(square.pages.at(0).lines.at(0).x, m);
}

void NewsQuoteCardsTest::snsFullAndDeviceFull()
{
    QuoteSettings s = settingsOf(QuoteTemplate::Sns);
    s.size = QuoteSize::Full;
    s.account = QStringLiteral("뉴스채널");
    s.handle = QStringLiteral("@news");
    s.text = sentences(20);
    const QuoteLayout sns = layOut(s);
    QCOMPARE(sns.pictures.at(0).radius, 56.7);
    // Margin plus radius from the area's corner: 96 + 34.02 + 56.7 and 128 + 34.02 + 56.7.
    QCOMPARE(sns.pictures.at(0).centre, QPointF(186.72, 218.72));
    QCOMPARE(textOf(sns, s.account)->px, 44);
    QCOMPARE(textOf(sns, s.handle)->px, 27);
    QCOMPARE(sns.pages.at(0).lines.at(0).px, 45);
    QCOMPARE(sns.pages.at(0).lines.at(1).y - sns.pages.at(0).lines.at(0).y, 68.0);
    QCOMPARE(sns.counterPx, 27);
    QVERIFY(sns.shapes.at(0).shadow);

    s.cardTemplate = QuoteTemplate::Tablet;
    const QuoteLayout tablet = layOut(s);
    // The scale comes from the height between the device's top, 128 + 34.02 = 162.02, and the
    // bottom of the canvas. It is about 0.987, which still lets the 990 high device run past the
    // edge.
    const double k = (1080 - 162.02) / 930;
    QCOMPARE(tablet.shapes.at(0).rect, QRectF(130.02, 162.02, 740 * k, 990 * k));
    QCOMPARE(tablet.counterPx, std::max(int(std::lround(20 * k)), 14));

    s.cardTemplate = QuoteTemplate::Phone;
    const QuoteLayout phone = layOut(s, boxedIn(1080, 1920));
    // The width may take 0.6 of the box, 648, which gives a scale of about 1.41; the tall box
    // would allow more, so the width decides.
    QCOMPARE(phone.shapes.at(0).rect.width(), 460 * (0.6 * 1080 / 460)); // width-bound
}

void NewsQuoteCardsTest::fullLineLimits_data()
{
    QTest::addColumn<int>("cardTemplate");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("most");
    QTest::newRow("article body") << int(QuoteTemplate::Article) << 0 << 8;
    QTest::newRow("speech quote") << int(QuoteTemplate::Speech) << 0 << 5;
    QTest::newRow("speech2 first") << int(QuoteTemplate::Speech2) << 0 << 3;
    QTest::newRow("speech2 second") << int(QuoteTemplate::Speech2) << 1 << 3;
}

void NewsQuoteCardsTest::fullLineLimits()
{
    QFETCH(int, cardTemplate);
    QFETCH(int, column);
    QFETCH(int, most);
    QuoteSettings s = settingsOf(QuoteTemplate(cardTemplate));
    s.size = QuoteSize::Full;
    // One long sentence, so that pages fill to their last line.
    s.text = QStringList(300, QStringLiteral("우리는")).join(QLatin1Char(' '));
    // The same text goes into every field a row may read, so one body serves the article and both
    // speech templates.
    s.speakers[0].text = s.text;
    s.speakers[1].text = s.text;
    // The box is very tall, so it is the line limit that ends a page and not a lack of height.
    const QuoteLayout layout = layOut(s, boxedIn(1920, 3000));
    QVERIFY(layout.pages.size() > 1);
    // Equality proves both halves: no page goes over the limit, and at least one reaches it.
    QCOMPARE(mostLines(layout, column), most);
}

// Both quotes must use one font size even when only one of them is long. The short pair gets the
// largest size, and a single long quote pulls both down to the smallest.
void NewsQuoteCardsTest::speech2FullSharesOneSize()
{
    QuoteSettings s = settingsOf(QuoteTemplate::Speech2);
    s.size = QuoteSize::Full;
    s.speakers[0].text = QStringLiteral("네.");
    s.speakers[1].text = QStringLiteral("아니요.");
    const QuoteLayout shortOnes = layOut(s);
    // The height of one panel: the gap is 2.5 percent of 756, 18.9, which is above its minimum of
    // 12, so U is 368.55. The sizes then run from round(62.65) = 63 down to round(40.54) = 41.
    const double U = (756 - std::max(0.025 * 756, 12.0)) / 2;
    const int top = int(std::lround(0.17 * U));
    QCOMPARE(shortOnes.pages.size(), 1);
    for (const QuoteLine& line : shortOnes.pages.at(0).lines)
        QCOMPARE(line.px, top);
    QCOMPARE(shortOnes.layerDelays[1], 300.0);

    s.speakers[0].text = sentences(30);
    const QuoteLayout longOne = layOut(s);
    QVERIFY(longOne.pages.size() > 1);
    const int least = int(std::lround(0.11 * U));
    for (const QuotePage& page : longOne.pages) {
        for (const QuoteLine& line : page.lines)
            QCOMPARE(line.px, least);
    }
    // The shorter quote repeats its last page.
    const auto second = [](const QuotePage& page) { return columnLines(page, 1); };
    QCOMPARE(second(longOne.pages.back()), second(longOne.pages.front()));
}

// Sizes are given as ints for sizeOf. The rows show that an explicit size wins over the geometry,
// and that the geometry decides when the size is Auto.
void NewsQuoteCardsTest::layoutSizes_data()
{
    QTest::addColumn<int>("cardTemplate");
    QTest::addColumn<bool>("placed");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("expected");
    QTest::newRow("auto, default geometry") << int(QuoteTemplate::Sns) << false << 0 << int(QuoteSize::Basic);
    QTest::newRow("auto, placed") << int(QuoteTemplate::Sns) << true << 0 << int(QuoteSize::Full);
    QTest::newRow("basic, placed") << int(QuoteTemplate::Sns) << true << 1 << int(QuoteSize::Basic);
    QTest::newRow("full, default geometry") << int(QuoteTemplate::Sns) << false << 2 << int(QuoteSize::Full);
    QTest::newRow("data card basic") << int(QuoteTemplate::Number) << false << 1 << int(QuoteSize::Basic);
    QTest::newRow("data card full") << int(QuoteTemplate::Document) << false << 2 << int(QuoteSize::Full);
    QTest::newRow("data card placed") << int(QuoteTemplate::Chat) << true << 0 << int(QuoteSize::Full);
}

void NewsQuoteCardsTest::layoutSizes()
{
    QFETCH(int, cardTemplate);
    QFETCH(bool, placed);
    QFETCH(int, size);
    QuoteSettings s = settingsOf(QuoteTemplate(cardTemplate));
    s.size = sizeOf(size);
    const QuoteGeometry g = placed ? boxedIn(800, 600) : QuoteGeometry();
    const QuoteLayout layout = layOut(s, g);
    QTEST(int(layout.size), "expected");
    QCOMPARE(layout.placed, placed);
    QCOMPARE(layout.canvas, placed ? QSizeF(800, 600) : QSizeF(1920, 1080));
    // The settings hold almost no content, yet a card still gets at least one step.
    QVERIFY(!layout.steps.isEmpty());
    if (isDataCard(s.cardTemplate)) {
        // library(): the card in its frame, on its background (the document
        // on paper), shadowed unless boxed.
        QVERIFY(!layout.pages.isEmpty());
        QCOMPARE(layout.shapes.at(0).rect, layout.cardRect);
        QCOMPARE(layout.shapes.at(0).role,
                 s.cardTemplate == QuoteTemplate::Document ? QuoteRole::Paper : QuoteRole::Card);
        QCOMPARE(layout.shapes.at(0).shadow, !placed);
        // Three frames are possible: the whole box when placed, the default region for Full, and a
        // fixed panel for Basic.
        const QRectF expected = placed ? QRectF(0, 0, 800, 600)
            : layout.size == QuoteSize::Full ? QuoteGeometry().region
                                             : QRectF(216, 150, 1488, 720);
        QCOMPARE(layout.cardRect, expected);
    } else {
        // The full social card has no panel shadow when placed.
        QCOMPARE(layout.shapes.at(0).shadow, !(placed && layout.size == QuoteSize::Full));
    }
}

// Speech cards drop pull-outs completely: none in the layout, on a page or in a step, which leaves
// exactly one step per page.
void NewsQuoteCardsTest::speechRules()
{
    for (const QuoteTemplate t : {QuoteTemplate::Speech, QuoteTemplate::Speech2}) {
        QuoteSettings s = settingsOf(t);
        s.speakers[0].text = sentences(10);
        // The body repeats the quote so that the pull-out words do occur in it; their absence then
        // can't come from a failed search.
        s.text = s.speakers[0].text;
        s.pullouts = {{QStringLiteral("계획"), -1}, {QStringLiteral("논의"), 0}};
        const QuoteLayout layout = layOut(s);
        // The counter is 40 in from the card's right edge and 28 above its bottom, 826 for one
        // speaker and 832 for two.
        QCOMPARE(layout.counterAt, t == QuoteTemplate::Speech ? QPointF(1664, 798) : QPointF(1664, 804));
        QCOMPARE(layout.counterPx, 22);
        QVERIFY(layout.pullouts.isEmpty());
        for (const QuotePage& page : layout.pages)
            QVERIFY(page.pullouts.isEmpty());
        for (const QuoteStep& step : layout.steps)
            QCOMPARE(step.pullouts, 0);
        QCOMPARE(layout.steps.size(), layout.pages.size());
    }
    // An article keeps its pull-out steps.
    QuoteSettings a = settingsOf(QuoteTemplate::Article);
    a.text = sentences(2);
    a.pullouts = {{QStringLiteral("계획"), -1}};
    const QuoteLayout article = layOut(a);
    QCOMPARE(article.pullouts.size(), 1);
    // One step for the page and one for the pull-out.
    QCOMPARE(article.steps.size(), 2);
}

// fitsOnePage must give the same answer as running paginate and looking at the result. Texts of 1
// to 40 words cross the point where the answer changes.
void NewsQuoteCardsTest::fitsOnePageAgreesWithPaging()
{
    // At size 20 a word of three syllables is 57.9 wide, so a line of 400 holds several, and a
    // height of 90 with steps of 30 limits the page to a few lines.
    const PageSpec spec{.width = 400, .px = 20, .weight = 700, .lineStep = 30, .maxHeight = 90, .ellipsis = true,
                        .openMark = QStringLiteral("\u201C"), .closeMark = QStringLiteral("\u201D")};
    QVERIFY(fitsOnePage(QStringLiteral("  \n "), spec, kMeasurer));
    int fitting = 0;
    for (int words = 1; words <= 40; ++words) {
        const QString text = QStringList(words, QStringLiteral("우리는")).join(QLatin1Char(' '));
        const QList<PageText> pages = paginate(text, spec, kMeasurer);
        // A single page with squeezed text doesn't count as fitting.
        const bool one = pages.size() == 1 && !pages.front().squeezed;
        QCOMPARE(fitsOnePage(text, spec, kMeasurer), one);
        fitting += one ? 1 : 0;
    }
    QVERIFY(fitting > 0 && fitting < 40); // both answers were asked for
    // A word wider than the line is squeezed: it never fits one page.
    QVERIFY(!fitsOnePage(QString(40, QChar(0xAC00)), spec, kMeasurer));
}

QTEST_GUILESS_MAIN(NewsQuoteCardsTest)
#include "tst_newsquotecards.moc"
