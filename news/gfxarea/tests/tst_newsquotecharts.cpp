// The bars, timeline, fact check, versus and notice data cards: their texts
// (bar values, bullet points, notice icons), what their layouts show for the
// cases that matter, measured with the one-em test measurer, and the cards
// over the HTTP API on loopback.
#include "news/core/tests/emmeasurer.h"
#include "news/gfxarea/tests/quotedesk.h"
#include "news/quotes/quotecards.h"
#include "news/quotes/quotedataparts.h"
#include "news/quotes/quoteink.h"
#include "news/quotes/quotemodel.h"
#include "news/quotes/tests/quotelayouts.h"

#include <QTest>

using namespace tolv;
using namespace tolv::news;
using namespace tolv::news::quotelayout;
using tolv::news::test::boxedIn;
using tolv::news::test::textOf;

namespace {

// Shared by each layout that layOut makes. It is const, so no test can change the measurements
// another one gets.
const tolv::news::test::EmMeasurer kMeasurer;

// The arguments run label, value, text, unit, while the fields are set as label, value, unit,
// text. A row that needs a unit must therefore pass a text first, if only an empty one, as
// barValues does.
QuoteItem row(const QString& label, const QString& value = QString(), const QString& text = QString(),
              const QString& unit = QString())
{
    return QuoteItem{.label = label, .value = value, .unit = unit, .text = text, .note = QString(), .side = 0};
}

// Fields not set here keep the defaults of QuoteSettings. Tests add the text, verdict or speakers
// to the returned copy before they lay it out.
QuoteSettings cardOf(QuoteTemplate t, const QList<QuoteItem>& items = {})
{
    QuoteSettings s;
    s.cardTemplate = t;
    s.size = QuoteSize::Basic;
    s.items = items;
    return s;
}

// A versus card of 갑 and 을 with their points.
QuoteSettings versusOf(const QString& first, const QString& second)
{
    QuoteSettings s = cardOf(QuoteTemplate::Versus);
    s.speakers[0].name = QStringLiteral("갑");
    s.speakers[1].name = QStringLiteral("을");
    s.speakers[0].text = first;
    s.speakers[1].text = second;
    return s;
}

// The people are resolved from the settings alone, with nothing in the second argument. Leaving
// out the geometry gives the default one, which the wide cases rely on.
QuoteLayout layOut(const QuoteSettings& s, const QuoteGeometry& g = QuoteGeometry())
{
    return layoutQuote(s, resolveQuotePeople(s, {}), g, kMeasurer);
}

// Matches come back in the order the layout added them, and callers depend on that when they take
// first() or last(). Item -1 finds shapes that belong to no row or side, such as the timeline's
// axis. Dots, rings and icons are not rectangles, so their kind has to be named.
QList<QuoteShape> shapesOf(const QuoteLayout& layout, QuoteRole role, int item,
                           QuoteShapeKind kind = QuoteShapeKind::Rect)
{
    QList<QuoteShape> found;
    for (const QuoteShape& shape : layout.shapes) {
        if (shape.role == role && shape.item == item && shape.kind == kind)
            found.append(shape);
    }
    return found;
}

// The cast is there because count_if returns a wider signed type, and QCOMPARE wants both sides to
// have the same type.
int countIf(const QuoteLayout& layout, const std::function<bool(const QuoteShape&)>& test)
{
    return int(std::count_if(layout.shapes.cbegin(), layout.shapes.cend(), test));
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the rows, and the slot of the same name then runs once per row and reads them with QFETCH. Apart
// from overHttp, which starts a server, the tests call the layout and text functions directly and
// build their own settings, so they do not depend on each other's order.
class NewsQuoteChartsTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { tolv::test::installQuoteAreas(); }

private slots:
    void barValues_data();
    void barValues();
    void barsScaleToLargest();
    void barsNonNumbers();
    void barsCompact_data();
    void barsCompact();
    void barsCapAtFive();
    void timelineAxisAndRing_data();
    void timelineAxisAndRing();
    void narrowTimelineGivesUp();
    void verdicts_data();
    void verdicts();
    void factCheckSpeaker();
    void factCheckScaleRoom_data();
    void factCheckScaleRoom();
    void factCheckSteps();
    void bullets_data();
    void bullets();
    void versusPoints();
    void versusStacked();
    void versusGivesUp();
    void noticeIcons_data();
    void noticeIcons();
    void noticeRows();
    void noticeGivesUp();
    void overHttp();
};

// The rows fix these rules: the value is trimmed, a plain number without a unit gets a percent
// sign, and a given unit is appended unless the value already ends with it.
void NewsQuoteChartsTest::barValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("shown");
    QTest::newRow("bare number") << "42.5" << "" << "42.5%";
    QTest::newRow("trimmed") << " 7.9 " << "" << "7.9%";
    QTest::newRow("own percent") << "31.2%" << "" << "31.2%";
    QTest::newRow("separators") << "1,234" << "" << "1,234%";
    // Words mixed into the digits make this no plain number, so no percent sign is added.
    QTest::newRow("number words") << "52만 4천" << "" << "52만 4천";
    QTest::newRow("unit appended") << "30" << "석" << "30석";
    QTest::newRow("unit already there") << "30석" << "석" << "30석";
    QTest::newRow("other unit, no space") << "12%" << "p" << "12%p";
    // The check for a unit that is already there respects case, so kg does not count as KG and
    // both are shown.
    QTest::newRow("unit case-sensitive") << "5kg" << "KG" << "5kgKG";
    // An empty value stays empty even with a unit, so a bar never shows a lone percent sign.
    QTest::newRow("empty value") << "" << "%" << "";
}

void NewsQuoteChartsTest::barValues()
{
    QFETCH(QString, value);
    QFETCH(QString, unit);
    QFETCH(QString, shown);
    QCOMPARE(barValueText(row(QStringLiteral("a"), value, QString(), unit)), shown);
}

// Each bar is a tinted track with an accent fill on top. The tracks are equally wide, and the
// largest value fills its own.
void NewsQuoteChartsTest::barsScaleToLargest()
{
    const QuoteLayout layout = layOut(cardOf(QuoteTemplate::Bars, {row("찬성", "42.5"), row("반대", "31.2"),
                                                                   row("모름", "18.4"), row("기타", "7.9")}));
    QVERIFY(!layout.squeezed);
    QVERIFY(layout.slowItems);
    QCOMPARE(layout.pages.size(), 1);
    QCOMPARE(layout.pages.first().items, QList<int>({0, 1, 2, 3}));
    // The first row's track is the reference width for all four rows.
    const double track = shapesOf(layout, QuoteRole::CardTint, 0).first().rect.width();
    const QList<double> values{42.5, 31.2, 18.4, 7.9};
    for (int i = 0; i < 4; ++i) {
        const QList<QuoteShape> fill = shapesOf(layout, QuoteRole::Accent, i);
        QCOMPARE(fill.size(), 1);
        QCOMPARE(shapesOf(layout, QuoteRole::CardTint, i).first().rect.width(), track);
        // With 42.5 as the largest value, 31.2 fills about 73.4 percent of the track and 7.9 about
        // 18.6 percent. The tolerance only absorbs floating point error.
        QVERIFY(qAbs(fill.first().rect.width() - track * values.at(i) / 42.5) < 1e-6);
        // QString::number turns these doubles back into the same digits the rows were given, so
        // the text can be looked up from the number.
        const QuoteText* value = textOf(layout, QString::number(values.at(i)) + QLatin1Char('%'));
        QVERIFY(value);
        // The value text carries its row's index, as the fill and the track do.
        QCOMPARE(value->item, i);
    }
}

// Words, a negative number and zero get no fill, but the rows stay on the card. The value with a
// thousands separator is read as 1000 and sets the scale.
void NewsQuoteChartsTest::barsNonNumbers()
{
    const QuoteLayout layout =
        layOut(cardOf(QuoteTemplate::Bars, {row("가", "52만 4천"), row("나", "-3"), row("다", "1,000"), row("라", "0")}));
    QVERIFY(shapesOf(layout, QuoteRole::Accent, 0).isEmpty());
    QVERIFY(shapesOf(layout, QuoteRole::Accent, 1).isEmpty());
    QVERIFY(shapesOf(layout, QuoteRole::Accent, 3).isEmpty());
    // The thousands value is the largest and fills its track.
    const QuoteShape track = shapesOf(layout, QuoteRole::CardTint, 2).first();
    QCOMPARE(shapesOf(layout, QuoteRole::Accent, 2).first().rect.width(), track.rect.width());
    // A value that is no number stands just right of the shortest bar.
    const QuoteShape first = shapesOf(layout, QuoteRole::CardTint, 0).first();
    const QuoteText* words = textOf(layout, QStringLiteral("52만 4천"));
    QVERIFY(words);
    // The shortest bar is 0.36 of the track's height wide, and the text follows after a gap of 14.
    // With a track 50 high, the words would start 18 + 14 = 32 right of its left edge.
    QCOMPARE(words->x, first.rect.x() + 0.36 * first.rect.height() + 14);
    // The separator is ignored for the bar's length but kept in the text shown.
    QVERIFY(textOf(layout, QStringLiteral("1,000%")));
}

void NewsQuoteChartsTest::barsCompact_data()
{
    QTest::addColumn<QuoteGeometry>("geometry");
    QTest::addColumn<bool>("compact");
    QTest::newRow("basic") << QuoteGeometry() << false;
    QTest::newRow("narrow box") << boxedIn(600, 1000) << true;
    // This box is wider than it is tall and still compact, so the shape of the box alone does not
    // decide the layout.
    QTest::newRow("box under 900 s wide") << boxedIn(800, 700) << true;
    QTest::newRow("wide box") << boxedIn(1600, 700) << false;
}

void NewsQuoteChartsTest::barsCompact()
{
    QFETCH(QuoteGeometry, geometry);
    QFETCH(bool, compact);
    const QuoteLayout layout = layOut(cardOf(QuoteTemplate::Bars, {row("찬성", "60"), row("반대", "40")}), geometry);
    const QuoteText* label = textOf(layout, QStringLiteral("찬성"));
    QVERIFY(label);
    const QRectF track = shapesOf(layout, QuoteRole::CardTint, 0).first().rect;
    // Compact: the label on its own line above its bar, which starts at the
    // left edge; wide: the label beside the bar.
    QCOMPARE(label->y < track.top(), compact);
    QCOMPARE(qAbs(track.x() - label->x) < 1e-9, compact);
}

// The rows hold 10 to 15, so the one cut off is the sixth, which has the largest value. Rows are
// kept by position and not by size.
void NewsQuoteChartsTest::barsCapAtFive()
{
    QList<QuoteItem> items;
    for (int i = 0; i < 6; ++i)
        items.append(row(QString::number(i), QString::number(10 + i)));
    const QuoteLayout layout = layOut(cardOf(QuoteTemplate::Bars, items));
    QCOMPARE(layout.pages.first().items.size(), 5);
    QVERIFY(layout.flags.contains(QStringLiteral("items")));
    QVERIFY(!textOf(layout, QStringLiteral("15%")));
}

// The two features are independent: the axis needs more than one event, and the ring needs the
// wide layout.
void NewsQuoteChartsTest::timelineAxisAndRing_data()
{
    QTest::addColumn<QuoteGeometry>("geometry");
    QTest::addColumn<int>("items");
    QTest::addColumn<bool>("axis");
    QTest::addColumn<bool>("ring");
    QTest::newRow("wide, one") << QuoteGeometry() << 1 << false << true;
    QTest::newRow("wide, three") << QuoteGeometry() << 3 << true << true;
    QTest::newRow("narrow, one") << boxedIn(600, 1000) << 1 << false << false;
    QTest::newRow("narrow, three") << boxedIn(600, 1000) << 3 << true << false;
}

void NewsQuoteChartsTest::timelineAxisAndRing()
{
    QFETCH(QuoteGeometry, geometry);
    QFETCH(int, items);
    QFETCH(bool, axis);
    QFETCH(bool, ring);
    QList<QuoteItem> rows;
    // The index gives each event its own date: 2020., 2021. and 2022.
    for (int i = 0; i < items; ++i)
        rows.append(row(QStringLiteral("202%1.").arg(i), QString(), QStringLiteral("사건")));
    const QuoteLayout layout = layOut(cardOf(QuoteTemplate::Timeline, rows), geometry);
    // The axis joins the events and belongs to none of them, hence item -1.
    QCOMPARE(shapesOf(layout, QuoteRole::CardTint, -1).size(), axis ? 1 : 0);
    // The ring is recognised by its stroke, as no other shape on this card has one.
    const int rings = countIf(layout, [](const QuoteShape& s) { return s.stroke > 0; });
    QCOMPARE(rings, ring ? 1 : 0);
    if (ring) {
        const QuoteShape* outline = nullptr;
        // The count above has already shown that there is exactly one stroked shape, so the loop
        // can only end on the ring. The pointer stays valid because the layout is const and
        // outlives it.
        for (const QuoteShape& s : layout.shapes)
            outline = s.stroke > 0 ? &s : outline;
        // The ring marks the last event, and carries its item index.
        QCOMPARE(outline->item, items - 1);
    }
    // In the wide layout the last event has two accent ellipses, its dot and the ring. In the
    // narrow one only the dot is left.
    QCOMPARE(shapesOf(layout, QuoteRole::Accent, items - 1, QuoteShapeKind::Ellipse).size(), ring ? 2 : 1);
    QVERIFY(!layout.squeezed);
}

// When the text does not fit even at the smallest factor, the card keeps all six events and raises
// the items flag. The flag therefore does not always mean that rows were dropped, as it does in
// barsCapAtFive.
void NewsQuoteChartsTest::narrowTimelineGivesUp()
{
    QList<QuoteItem> rows;
    for (int i = 0; i < 6; ++i)
        rows.append(row(QStringLiteral("2024. %1.").arg(i + 1), QString(),
                        QStringLiteral("아주 긴 사건 설명이 여러 줄에 걸쳐 이어지며 좁은 화면을 넘친다. ").repeated(4)));
    const QuoteLayout layout = layOut(cardOf(QuoteTemplate::Timeline, rows), boxedIn(400, 400));
    QVERIFY(layout.flags.contains(QStringLiteral("items")));
    // Laid out once, at the last factor: rejected attempts leave nothing.
    const double s = std::min(400 / 940.0, 400 / 1140.0);
    for (int i = 0; i < 6; ++i) {
        const QList<QuoteShape> dots = shapesOf(layout, QuoteRole::Accent, i, QuoteShapeKind::Ellipse);
        QCOMPARE(dots.size(), 1);
        // 11 * 0.351 * 0.6 is about 2.3, which rounds to a radius of 2 and a width of 4. At factor
        // 1.0 the radius would round to 4, so a dot from the first attempt would show up here.
        QCOMPARE(dots.first().rect.width(), 2 * std::round(11 * s * 0.6));
    }
    // textOf would find one match and hide a second one, so the runs are counted instead.
    const auto dates = std::count_if(layout.texts.cbegin(), layout.texts.cend(),
                                     [](const QuoteText& t) { return t.text == QStringLiteral("2024. 1."); });
    QCOMPARE(dates, 1);
    QCOMPARE(layout.pages.size(), 1);
    QCOMPARE(layout.pages.first().items.size(), 6);
    // A second axis would be left over from a rejected attempt.
    QCOMPARE(shapesOf(layout, QuoteRole::CardTint, -1).size(), 1);
}

// The marked column is the index of the raised scale segment, counted from the true end at 0. It
// is -1 for the unproven verdict, which has no place on the scale. Verdicts and icons are held as
// int and cast where they are used.
void NewsQuoteChartsTest::verdicts_data()
{
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("marked");
    QTest::newRow("true") << 0 << "사실" << int(QuoteIcon::Check) << 0;
    QTest::newRow("mostlytrue") << 1 << "대체로 사실" << int(QuoteIcon::Check) << 1;
    QTest::newRow("half") << 2 << "절반의 사실" << int(QuoteIcon::Half) << 2;
    QTest::newRow("mostlyfalse") << 3 << "대체로 거짓" << int(QuoteIcon::Cross) << 3;
    QTest::newRow("false") << 4 << "거짓" << int(QuoteIcon::Cross) << 4;
    QTest::newRow("unproven") << 5 << "판단 유보" << int(QuoteIcon::Question) << -1;
}

void NewsQuoteChartsTest::verdicts()
{
    QFETCH(int, verdict);
    QFETCH(QString, word);
    QFETCH(int, icon);
    QFETCH(int, marked);
    QuoteSettings s = cardOf(QuoteTemplate::FactCheck);
    s.text = QStringLiteral("주장");
    s.verdict = QuoteVerdict(verdict);
    const QuoteLayout layout = layOut(s);
    const QColor colour = quoteVerdictColour(QuoteVerdict(verdict));
    // Only rectangles are asked for here. The icon has the same role and item but a different
    // kind, so it is not counted.
    const QList<QuoteShape> custom = shapesOf(layout, QuoteRole::Custom, 0);
    QCOMPARE(custom.size(), marked < 0 ? 1 : 2); // the pill, and the raised segment
    for (const QuoteShape& shape : custom)
        QCOMPARE(shape.colour, colour);
    const QList<QuoteShape> icons = shapesOf(layout, QuoteRole::Custom, 0, QuoteShapeKind::Icon);
    QCOMPARE(icons.size(), 1);
    QCOMPARE(int(icons.first().icon), icon);
    // The icon is drawn on the pill, so it has the ink colour that goes with the verdict and not
    // the verdict's own colour.
    QCOMPARE(icons.first().colour, quoteVerdictInk(QuoteVerdict(verdict)));
    bool wordShown = false;
    // Finding the word alone would prove too little, since the two ends of the scale are also
    // labelled 사실 and 거짓. The role and item tell the pill's text from those labels.
    for (const QuoteText& run : layout.texts)
        wordShown = wordShown || (run.text == word && run.role == QuoteRole::Custom && run.item == 0);
    QVERIFY(wordShown);
    const QList<QuoteShape> track = shapesOf(layout, QuoteRole::CardTint, 0);
    // The scale has five segments. A marked one changes from the tint to the verdict's colour,
    // which leaves four; an unproven verdict leaves all five tinted.
    QCOMPARE(track.size(), marked < 0 ? 5 : 4);
    if (marked >= 0) {
        // The raised segment stands in its place on the scale.
        const QRectF raised = custom.last().rect;
        // The position is found by counting the tinted segments to the left. For the verdict
        // mostlyfalse, three stand to the left and one to the right, so the count is 3.
        int before = 0;
        for (const QuoteShape& t : track)
            before += t.rect.x() < raised.x() ? 1 : 0;
        QCOMPARE(before, marked);
        QVERIFY(raised.height() > track.first().rect.height());
    }
}

// A claim without a speaker's name gets no photo, not even an empty frame.
void NewsQuoteChartsTest::factCheckSpeaker()
{
    QuoteSettings s = cardOf(QuoteTemplate::FactCheck);
    s.text = QStringLiteral("주장");
    const QuoteLayout anonymous = layOut(s);
    s.speakers[0].name = QStringLiteral("홍길동");
    s.speakers[0].title = QStringLiteral("의원");
    const QuoteLayout named = layOut(s);
    QVERIFY(anonymous.pictures.isEmpty());
    QCOMPARE(named.pictures.size(), 1);
    QCOMPARE(named.pictures.first().kind, QuotePictureKind::Photo);
    QVERIFY(textOf(named, QStringLiteral("홍길동")));
    QVERIFY(!textOf(anonymous, QStringLiteral("홍길동")));
    // The speaker's line pushes the page counter down by exactly 60 and leaves its horizontal
    // place alone.
    QCOMPARE(named.counterAt.y() - anonymous.counterAt.y(), 60.0);
    QCOMPARE(named.counterAt.x(), anonymous.counterAt.x());
}

void NewsQuoteChartsTest::factCheckScaleRoom_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("scale");
    // Scale 0.3 and margin 24 in both; segments of 11.2 and 17.2 px.
    QTest::newRow("no room") << 200.0 << false;
    QTest::newRow("room") << 260.0 << true;
}

// The box height is the same in both rows, so only the width decides whether the scale is shown.
// The segments and the two end labels appear or vanish together.
void NewsQuoteChartsTest::factCheckScaleRoom()
{
    QFETCH(double, width);
    QFETCH(bool, scale);
    QuoteSettings s = cardOf(QuoteTemplate::FactCheck);
    s.size = QuoteSize::Full;
    s.text = QStringLiteral("주장");
    // Unproven suits this test twice: all five segments stay tinted and can be counted by one
    // role, and its word is neither 사실 nor 거짓, so finding those texts means finding the end
    // labels.
    s.verdict = QuoteVerdict::Unproven;
    const QuoteLayout layout = layOut(s, boxedIn(width, 150));
    QCOMPARE(shapesOf(layout, QuoteRole::CardTint, 0).size(), scale ? 5 : 0);
    QCOMPARE(textOf(layout, QStringLiteral("사실")) != nullptr, scale);
    QCOMPARE(textOf(layout, QStringLiteral("거짓")) != nullptr, scale);
}

// The verdict is the card's single item and gets a step of its own. A claim of three pages gives
// four steps showing 0, 0, 0 and 1 items, with the last page used by the last two.
void NewsQuoteChartsTest::factCheckSteps()
{
    QuoteSettings s = cardOf(QuoteTemplate::FactCheck);
    s.text = tolv::test::kLongQuoteText;
    s.note = QStringLiteral("설명");
    const QuoteLayout layout = layOut(s);
    // With a single page the loop at the end would have nothing to check, so the text has to be
    // long enough to turn the page.
    QVERIFY(layout.pages.size() > 1);
    // The claim's pages alone, then the verdict with the last page.
    QCOMPARE(layout.steps.size(), layout.pages.size() + 1);
    QCOMPARE(layout.steps.first().items, 0);
    QCOMPARE(layout.pages.last().items, QList<int>({0}));
    QCOMPARE(layout.steps.last().items, 1);
    QCOMPARE(layout.steps.at(layout.steps.size() - 2).items, 0);
    for (int p = 0; p + 1 < layout.pages.size(); ++p)
        QVERIFY(layout.pages.at(p).items.isEmpty());
}

// Each row is a different way to write the same two points. Four bullet signs are covered, with or
// without a space after them, and leading signs are removed even when several follow each other.
void NewsQuoteChartsTest::bullets_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain lines") << "첫째 안\n둘째 안";
    QTest::newRow("bullets with spaces") << "\u2022 첫째 안\n\u00B7 둘째 안";
    QTest::newRow("bullets without") << "-첫째 안\n*둘째 안";
    QTest::newRow("runs of bullets") << "\u2022 - 첫째 안\n  ** 둘째 안  ";
    QTest::newRow("blank lines") << "\n첫째 안\n\n   \n둘째 안\n";
    // A line that is empty once its bullet is removed is dropped and does not become an empty
    // point.
    QTest::newRow("bullet alone on a line") << "첫째 안\n\u2022\n- 둘째 안";
}

void NewsQuoteChartsTest::bullets()
{
    QFETCH(QString, text);
    QCOMPARE(bulletLines(text), QStringList({QStringLiteral("첫째 안"), QStringLiteral("둘째 안")}));
}

// A side shows at most four points. The fifth is left out and raises the point flag.
void NewsQuoteChartsTest::versusPoints()
{
    QuoteSettings s = versusOf(QStringLiteral("가\n나\n다\n라"), QStringLiteral("• 가"));
    const QuoteLayout four = layOut(s);
    QVERIFY(!four.flags.contains(QStringLiteral("point")));
    // The layout named four was made before this change and keeps its own result.
    s.speakers[0].text += QStringLiteral("\n마");
    const QuoteLayout five = layOut(s);
    QVERIFY(five.flags.contains(QStringLiteral("point")));
    QVERIFY(!textOf(five, QStringLiteral("마")));
    // A dot per shown point, each side revealed as its item with its photo.
    QCOMPARE(shapesOf(five, QuoteRole::Accent, 0, QuoteShapeKind::Ellipse).size(), 4);
    QCOMPARE(shapesOf(five, QuoteRole::Accent, 1, QuoteShapeKind::Ellipse).size(), 1);
    QCOMPARE(five.pictures.size(), 2);
    // The photo's index is the speaker and its item is the side it is revealed with, so the two
    // must agree.
    for (const QuotePicture& photo : five.pictures)
        QCOMPARE(photo.item, photo.index);
    const QuoteText* vs = textOf(five, QStringLiteral("VS"));
    QVERIFY(vs);
    // The badge belongs to neither side.
    QCOMPARE(vs->item, -1);
    QCOMPARE(five.pages.first().items, QList<int>({0, 1}));
    // Side by side: the first speaker left of the badge, the second right.
    QVERIFY(textOf(five, QStringLiteral("갑"))->x < vs->x);
    QVERIFY(textOf(five, QStringLiteral("을"))->x > vs->x);
}

// In a narrow box the sides stand one above the other with the badge between them, so the order is
// checked by y where versusPoints checks it by x.
void NewsQuoteChartsTest::versusStacked()
{
    const QuoteLayout layout = layOut(versusOf(QStringLiteral("가"), QStringLiteral("나")), boxedIn(600, 1000));
    const QuoteText* vs = textOf(layout, QStringLiteral("VS"));
    QVERIFY(vs);
    QVERIFY(textOf(layout, QStringLiteral("갑"))->y < vs->y);
    QVERIFY(textOf(layout, QStringLiteral("을"))->y > vs->y);
    QVERIFY(textOf(layout, QStringLiteral("나"))->y > vs->y);
    QCOMPARE(layout.pictures.size(), 2);
    for (const QuotePicture& photo : layout.pictures)
        QCOMPARE(photo.item, photo.index);
}

// Four points are within the limit, so here the flag comes from the lack of room and not from the
// number of points. All of them are still laid out.
void NewsQuoteChartsTest::versusGivesUp()
{
    const QString point = QStringLiteral("아주 긴 주장이 여러 줄에 걸쳐 이어지며 좁은 칸을 넘친다. ").repeated(3);
    const QString points = QStringList(4, point).join(QLatin1Char('\n'));
    const QuoteLayout layout = layOut(versusOf(points, points), boxedIn(400, 400));
    QVERIFY(layout.flags.contains(QStringLiteral("point")));
    // Each side laid out once, at its last factor: rejected attempts leave nothing.
    for (int side = 0; side < 2; ++side) {
        QCOMPARE(shapesOf(layout, QuoteRole::Accent, side, QuoteShapeKind::Ellipse).size(), 4);
        // One rule per side shows that the side's frame was not drawn twice.
        QCOMPARE(shapesOf(layout, QuoteRole::CardRule, side).size(), 1);
    }
    QCOMPARE(layout.pictures.size(), 2);
    const auto names = std::count_if(layout.texts.cbegin(), layout.texts.cend(),
                                     [](const QuoteText& t) { return t.text == QStringLiteral("갑"); });
    QCOMPARE(names, 1);
}

// A label can match several icons, and these rows fix which one wins. Both 문의 rows hold the same
// contact word, yet one gives the person and the other the phone. A time word beats a place word,
// and a period beats an applicant. Labels that match nothing, empty ones included, get the info
// icon.
void NewsQuoteChartsTest::noticeIcons_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("icon");
    QTest::newRow("contact anywhere") << "참가 문의처" << int(QuoteIcon::Person);
    QTest::newRow("contact") << "행사 문의" << int(QuoteIcon::Phone);
    QTest::newRow("date and time") << "일시" << int(QuoteIcon::Calendar);
    QTest::newRow("clock before place") << "장소와 시간" << int(QuoteIcon::Clock);
    QTest::newRow("clock word") << "시각" << int(QuoteIcon::Clock);
    QTest::newRow("calendar before person") << "신청 기간" << int(QuoteIcon::Calendar);
    QTest::newRow("place") << "주소" << int(QuoteIcon::Pin);
    QTest::newRow("phone") << "전화" << int(QuoteIcon::Phone);
    QTest::newRow("none") << "비고" << int(QuoteIcon::Info);
    QTest::newRow("empty") << "" << int(QuoteIcon::Info);
}

void NewsQuoteChartsTest::noticeIcons()
{
    QFETCH(QString, label);
    QFETCH(int, icon);
    QCOMPARE(int(noticeIcon(label)), icon);
}

void NewsQuoteChartsTest::noticeRows()
{
    QuoteSettings s = cardOf(QuoteTemplate::Notice);
    s.section = QStringLiteral("안내");
    s.items = {row("일시", {}, "5월 3일"), row("장소", {}, "시청 앞"), row("문의"), row("대상", {}, "누구나"),
               row("연락", {}, "02-123")};
    const QuoteLayout four = layOut(s);
    // The row without text is not shown; each row brings its icon.
    QCOMPARE(four.pages.first().items, QList<int>({0, 1, 2, 3}));
    QList<int> icons;
    for (const QuoteShape& shape : four.shapes) {
        if (shape.kind == QuoteShapeKind::Icon)
            icons.append(int(shape.icon));
    }
    // The order follows the shown rows: 일시, 장소, 대상 and 연락.
    QCOMPARE(icons, QList<int>({int(QuoteIcon::Calendar), int(QuoteIcon::Pin), int(QuoteIcon::Person),
                                int(QuoteIcon::Phone)}));
    QVERIFY(!textOf(four, QStringLiteral("문의")));
    QVERIFY(textOf(four, QStringLiteral("안내")));
    // Four shown rows start at factor 1.2, so the label size is worked out from 36 where five rows
    // use 30. It is the number of shown rows that counts, not the five entries.
    QCOMPARE(textOf(four, QStringLiteral("일시"))->px, rpx(30 * 1.2, 14, 1000));
    // Five rows start fitting at 1.0.
    s.items.append(row("비고", {}, "우천 시 취소"));
    const QuoteLayout five = layOut(s);
    QCOMPARE(five.pages.first().items.size(), 5);
    QCOMPARE(textOf(five, QStringLiteral("일시"))->px, rpx(30 * 1.0, 14, 1000));
    // Starting at 1.0 instead of 1.2 does not count as squeezing.
    QVERIFY(!five.squeezed);
}

void NewsQuoteChartsTest::noticeGivesUp()
{
    QList<QuoteItem> rows;
    for (int i = 0; i < 6; ++i)
        rows.append(row(QStringLiteral("일시"), {}, QStringLiteral("아주 긴 안내 문구가 여러 줄에 걸쳐 이어진다. ").repeated(6)));
    QuoteSettings s = cardOf(QuoteTemplate::Notice, rows);
    const QuoteLayout layout = layOut(s, boxedIn(400, 400));
    QVERIFY(layout.flags.contains(QStringLiteral("items")));
    // Laid out once at the last factor (from 1.0, 0.52): one row each.
    const double scale = std::min(400 / 940.0, 400 / 1140.0);
    int icons = 0;
    for (const QuoteShape& shape : layout.shapes)
        icons += shape.kind == QuoteShapeKind::Icon ? 1 : 0;
    QCOMPARE(icons, 6);
    // The factor goes down six times by 0.08, from 1.0 to 0.52. 24 * 0.351 * 0.52 is about 4.4,
    // which rounds to 4 and gives a disc 8 wide; at 1.0 it would be 16.
    QCOMPARE(shapesOf(layout, QuoteRole::Accent, 0, QuoteShapeKind::Ellipse).first().rect.width(),
             2 * std::round(24 * scale * (1.0 - 6 * 0.08)));
    QCOMPARE(layout.pages.first().items.size(), 6);
}

// Runs commands through the real server and reads the results back from the state document, so it
// also covers how settings are parsed and how steps are counted.
void NewsQuoteChartsTest::overHttp()
{
    tolv::test::QuoteServer s;
    QString error;
    // Port 0 lets the system pick a free port, so parallel runs do not collide.
    QVERIFY2(s.server.start(QStringLiteral("127.0.0.1"), 0, &error), qPrintable(error));
    // Returns the new input's key, or a null key if the command is refused. The clock is moved on
    // before the state is read, and the newest input is taken to be the last in the list.
    const auto added = [&s](const QString& value) {
        if (s.http(QStringLiteral("AddInput"), value).status != 200)
            return QUuid();
        s.tickAt(s.clock->now() + 10);
        return s.engine.state().inputs.last().key;
    };
    // The document is fetched again on each call, so a check after a command sees its effect.
    const auto attr = [&s](const QUuid& key, const char* name) {
        return tolv::test::attribute(s.document(), key, QString::fromLatin1(name));
    };

    const QUuid fact = added(QStringLiteral("Quote|Template=factcheck"));
    QVERIFY(!fact.isNull());
    s.onProgramme(fact);
    s.tickAt(s.clock->now() + 10);
    QCOMPARE(attr(fact, "verdict"), QStringLiteral("unproven"));
    // A card without a claim still has two steps: the page alone, then the page with the verdict.
    QCOMPARE(attr(fact, "steps"), QStringLiteral("2"));
    QCOMPARE(attr(fact, "itemsShown"), QStringLiteral("0"));
    QCOMPARE(s.http(QStringLiteral("QuoteNext"), {}, tolv::test::keyText(fact)).status, 200);
    QCOMPARE(attr(fact, "itemsShown"), QStringLiteral("1"));
    // At the last step another QuoteNext is refused with an error; it does not wrap round to the
    // first.
    const tolv::test::Reply last = s.http(QStringLiteral("QuoteNext"), {}, tolv::test::keyText(fact));
    QCOMPARE(last.status, 500);
    QVERIFY(last.body.contains("The quote is at its last step (2 of 2)."));
    // The verdict is accepted as the Korean word written without its space, and is reported by its
    // English key.
    QCOMPARE(s.http(QStringLiteral("QuoteVerdict"), QStringLiteral("대체로거짓"), tolv::test::keyText(fact)).status, 200);
    QCOMPARE(attr(fact, "verdict"), QStringLiteral("mostlyfalse"));

    const QByteArray six = R"({"template":"bars","items":[{"label":"a","value":"6"},{"label":"b","value":"5"},)"
                           R"({"label":"c","value":"4"},{"label":"d","value":"3"},{"label":"e","value":"2"},)"
                           R"({"label":"f","value":"1"}]})";
    const QUuid bars = added(QStringLiteral("Quote|Json=") + tolv::test::base64(six));
    QVERIFY(!bars.isNull());
    QCOMPARE(attr(bars, "items"), QStringLiteral("6"));
    QCOMPARE(attr(bars, "itemsShown"), QStringLiteral("5"));
    // All six items stay in the settings and only five are shown. That difference is what overflow
    // reports.
    QCOMPARE(attr(bars, "overflow"), QStringLiteral("True"));
    // The bars share one page and one step, unlike the fact check, whose verdict waits for a
    // second.
    QCOMPARE(attr(bars, "steps"), QStringLiteral("1"));
    const QByteArray four = R"({"template":"bars","items":[{"label":"찬성","value":"42.5"},)"
                            R"({"label":"반대","value":"31.2"},{"label":"모름","value":"18.4"},)"
                            R"({"label":"기타","value":"7.9"}]})";
    const QUuid poll = added(QStringLiteral("Quote|Json=") + tolv::test::base64(four));
    QCOMPARE(attr(poll, "itemsShown"), QStringLiteral("4"));
    QCOMPARE(attr(poll, "overflow"), QStringLiteral("False"));
}

// The macro calls initMain before it creates the application. The moc include after it is needed
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(NewsQuoteChartsTest)
#include "tst_newsquotecharts.moc"
