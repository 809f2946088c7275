// The portrait, document, post, photo post, comments, chat and number cards:
// every template's sample laid out basic, full and in a narrow box; the
// elements each card places by its own rules (measured with the model
// measurer); pages and steps of the item cards; and the cards' state over
// the HTTP API on loopback.
#include "news/core/text/textmeasure.h"
#include "news/quotes/quotecards.h"
#include "news/quotes/quotemodel.h"
#include "news/quotes/quotesamples.h"

#include "news/quotes/tests/quotelayouts.h"
#include "quotedesk.h"

#include <QTest>

using namespace tolv;
using namespace tolv::news;
using namespace tolv::news::quotelayout;
using tolv::news::test::boxedIn;
using tolv::news::test::textOf;

namespace {

// One measurer serves the layouts and the expected widths below, so a check such as "name x plus
// the advance of its text plus 14" measures glyphs exactly as the layout did and needs no
// installed font.
const ModelMeasurer kMeasurer;

// The portrait test looks these two strings up among the laid out texts, so changing them here
// means changing them there as well.
QuotePeople speaker()
{
    QuotePeople people;
    people.name = QStringLiteral("김하늘");
    people.title = QStringLiteral("한빛시의원");
    return people;
}

// The measurer and the speaker are fixed here, so a test varies just the settings and the box.
// Without a box the default geometry applies, and the absolute coordinates in the tests below are
// positions in that default region.
QuoteLayout layOut(const QuoteSettings& s, const QuoteGeometry& g = QuoteGeometry())
{
    return layoutQuote(s, speaker(), g, kMeasurer);
}

// Basic is the default because most expected coordinates below belong to the basic card at scale
// 1. Tests that give a box either keep Basic or ask for Full explicitly.
QuoteSettings cardOf(QuoteTemplate t, QuoteSize size = QuoteSize::Basic)
{
    QuoteSettings s;
    s.cardTemplate = t;
    s.size = size;
    return s;
}

// The matches keep the order of the layout's shapes, which the document test relies on when it
// takes the first Night shape as the chip.
QList<QuoteShape> shapesOf(const QuoteLayout& layout, QuoteRole role)
{
    QList<QuoteShape> found;
    for (const QuoteShape& shape : layout.shapes) {
        if (shape.role == role)
            found.append(shape);
    }
    return found;
}

// The parameters are not in the order of the item's own fields: the unit comes last here but third
// in QuoteItem, so the list below moves it between value and text. Side 0 is the default; the chat
// test uses 1 for the speaker's own messages on the right.
QuoteItem row(const QString& label, const QString& value, const QString& text, const QString& note = QString(),
              int side = 0, const QString& unit = QString())
{
    return QuoteItem{label, value, unit, text, note, side};
}

const QString kShortComment = QStringLiteral("좋은 소식입니다");

} // namespace

// Each slot lays a card out and compares positions, roles and page contents with values worked out
// from the card's box, except the last, which drives cards through the server. Slots ending in
// _data supply the rows for the slot of the same name without that ending. initMain must stay
// static, since Qt Test calls it before an application object exists.
class NewsQuoteDataCardsTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { tolv::test::installQuoteAreas(); }

private slots:
    void samples_data();
    void samples();
    void portrait();
    void document();
    void post();
    void photoPost();
    void comments();
    void commentPages();
    void chat();
    void number_data();
    void number();
    void numberShrinks_data();
    void numberShrinks();
    void overHttp();
};

// Seven templates in three forms give 21 rows. The enum values travel as int, and the test casts
// them back. The narrow box goes with the Auto size, so these rows also cover the size the card
// picks for itself in a box.
void NewsQuoteDataCardsTest::samples_data()
{
    QTest::addColumn<int>("cardTemplate");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("boxed");
    const QList<QuoteTemplate> cards{QuoteTemplate::Portrait, QuoteTemplate::Document, QuoteTemplate::Post,
                                     QuoteTemplate::PhotoPost, QuoteTemplate::Comments, QuoteTemplate::Chat,
                                     QuoteTemplate::Number};
    for (const QuoteTemplate t : cards) {
        const QByteArray id = quoteTemplateId(t).toUtf8();
        QTest::newRow(id + ", basic") << int(t) << int(QuoteSize::Basic) << false;
        QTest::newRow(id + ", full") << int(t) << int(QuoteSize::Full) << false;
        QTest::newRow(id + ", narrow box") << int(t) << int(QuoteSize::Auto) << true;
    }
}

void NewsQuoteDataCardsTest::samples()
{
    QFETCH(int, cardTemplate);
    QFETCH(int, size);
    QFETCH(bool, boxed);
    // Only the size of the sample is replaced; its texts and items stay as the template supplies
    // them, so a changed sample that no longer fits shows up here.
    QuoteSettings s = quoteTemplateSample(QuoteTemplate(cardTemplate));
    s.size = QuoteSize(size);
    const QuoteLayout layout = layOut(s, boxed ? boxedIn(600, 1000) : QuoteGeometry());
    QVERIFY(!layout.pages.isEmpty());
    QVERIFY(!layout.steps.isEmpty());
    // A step's page is an index into the pages, so one out of range would make a reader of the
    // layout look past the end.
    for (const QuoteStep& step : layout.steps)
        QVERIFY(step.page >= 0 && step.page < layout.pages.size());
    const QRectF card = layout.cardRect;
    // A boxed card fills its box and a full card fills the default region. A basic card has no
    // fixed rectangle to compare with, so the last branch yields the card itself, and the check
    // for an empty rectangle below is what covers it.
    QCOMPARE(card, boxed ? QRectF(0, 0, 600, 1000) : size == int(QuoteSize::Full) ? QuoteGeometry().region : card);
    QVERIFY(!card.isEmpty());
    // The card's own background comes first in the shape list, beneath everything placed later. It
    // casts a shadow just when the card is laid out without a box.
    QCOMPARE(layout.shapes.at(0).rect, card);
    QCOMPARE(layout.shapes.at(0).shadow, !boxed);
    // Everything the card lays out starts inside it and on the first layer.
    const QRectF inside = card.adjusted(-0.5, -0.5, 0.5, 0.5);
    for (const QuoteText& run : layout.texts) {
        QVERIFY2(inside.contains(QPointF(run.x, run.y)), qPrintable(run.text));
        QCOMPARE(run.layer, 0);
    }
    for (const QuoteShape& shape : layout.shapes)
        QVERIFY(inside.contains(shape.rect.topLeft()));
    for (const QuotePage& page : layout.pages) {
        for (const QuoteLine& line : page.lines)
            QVERIFY2(line.x >= card.x() && line.y <= card.bottom(), qPrintable(line.text));
    }
    // The area reserved for the quote text must also be listed among the regions, as the same
    // rectangle.
    QVERIFY(layout.regions.contains(layout.textArea));
}

// Here the speaker's entry holds the quote, not the settings' main text. The content area starts
// at 272, 206 and ends at 814, which gives 608 px of height.
void NewsQuoteDataCardsTest::portrait()
{
    QuoteSettings s = cardOf(QuoteTemplate::Portrait);
    s.speakers[0].text = QStringLiteral("청년 주거 예산은 미룰 수 없습니다.");
    QuoteLayout layout = layOut(s);
    // Scale 1 in the default region: B = 870 - 56, name 40 px on it.
    const QuoteText* name = textOf(layout, QStringLiteral("김하늘"));
    QVERIFY(name);
    QCOMPARE(name->y, 814 - 0.24 * 40);
    QVERIFY(textOf(layout, QStringLiteral("한빛시의원")));
    QCOMPARE(layout.pictures.at(0).kind, QuotePictureKind::PhotoRect);
    // The width limit gives 0.42 * 1376 = 577.92 and the height limit 0.8 * 608 = 486.4, so the
    // height decides. The quote then starts at 272 + 486.4 + 56 = 814.4.
    const double pw = std::min(0.42 * 1376, 0.8 * (814 - 206));
    QCOMPARE(layout.pictures.at(0).rect, QRectF(272, 206, pw, 814 - 206));
    QCOMPARE(layout.pages.size(), 1);
    QCOMPARE(layout.steps.size(), 1);
    QCOMPARE(layout.pages.at(0).lines.at(0).x, 272 + pw + 56);

    // A context moves the name up by 1.55 context sizes.
    s.speakers[0].context = QStringLiteral("시의회 본회의");
    // The new layout replaces the one the name pointer was taken from, so the texts are looked up
    // again. The name's baseline goes from 804.4 to 814 - 37.2 - 9.6 = 767.2, and the context
    // takes the bottom line at 808.24.
    layout = layOut(s);
    QCOMPARE(textOf(layout, QStringLiteral("김하늘"))->y, 814 - 1.55 * 24 - 0.24 * 40);
    QCOMPARE(textOf(layout, QStringLiteral("시의회 본회의"))->y, 814 - 0.24 * 24);

    // A quote too long for one page at 60 px is shrunk onto one page, never
    // below 40 px; much longer, it pages at 60 px.
    s.speakers[0].text = QString(QStringLiteral("예산을 다시 논의해야 합니다. ")).repeated(6);
    layout = layOut(s);
    QCOMPARE(layout.pages.size(), 1);
    // The first line's size stands for the page. Six repetitions are 102 characters and fit after
    // shrinking; the 30 repetitions below are 510.
    const int px = layout.pages.at(0).lines.at(0).px;
    QVERIFY(px < 60 && px >= 40);
    s.speakers[0].text = QString(QStringLiteral("예산을 다시 논의해야 합니다. ")).repeated(30);
    layout = layOut(s);
    QVERIFY(layout.pages.size() > 1);
    QCOMPARE(layout.pages.at(0).lines.at(0).px, 60);
    // Without highlights a page has a single stage, so there are as many steps as pages.
    QCOMPARE(layout.steps.size(), layout.pages.size());

    // Narrow: the photo spans the width above the quote.
    layout = layOut(s, boxedIn(600, 1000));
    const QRectF photo = layout.pictures.at(0).rect;
    // The margin scales with the box: 44 * 600 / 940 is about 28.09, which leaves the photo about
    // 543.83 px wide. The long quote and the context from above are still set.
    const double m = 44 * 600 / 940.0;
    QCOMPARE(photo.x(), m);
    QCOMPARE(photo.width(), 600 - 2 * m);
    QVERIFY(layout.pages.at(0).lines.at(0).y > photo.bottom());
}

void NewsQuoteDataCardsTest::document()
{
    QuoteSettings s = cardOf(QuoteTemplate::Document);
    s.source.provider = QStringLiteral("한빛시");
    s.headline = QStringLiteral("청년 주거 지원 조례");
    s.text = QStringLiteral("제1조 이 조례는 청년의 주거 안정을 목적으로 한다.");
    QuoteLayout layout = layOut(s);
    // Box 300, 138, 1320 x 740 at scale 1: L = 356. No kind, no date.
    QCOMPARE(textOf(layout, QStringLiteral("한빛시"))->x, 356.0);
    // The body is not counted here because its lines belong to the pages, while the texts hold
    // what stays the same from page to page.
    QCOMPARE(layout.texts.size(), 2); // issuer and title
    QCOMPARE(layout.shapes.at(0).role, QuoteRole::Paper);
    QCOMPARE(layout.shapes.at(0).radius, 4.0);
    // The paper card uses its own fixed ink roles, Night for what is read and Slate for what is
    // secondary, so the counter must follow them too.
    QCOMPARE(layout.counterRole, QuoteRole::Slate);
    for (const QuoteText& run : layout.texts)
        QCOMPARE(run.role, QuoteRole::Night);
    for (const QuoteLine& line : layout.pages.at(0).lines)
        QCOMPARE(line.role, QuoteRole::Night);

    // A kind in an outlined chip moves the issuer right; a date and number.
    s.section = QStringLiteral("보도자료");
    s.source.date = SourceDate{2024, 5, 3};
    s.note = QStringLiteral("제2024-15호");
    layout = layOut(s);
    const QList<QuoteShape> chips = shapesOf(layout, QuoteRole::Night);
    // The kind's chip is not the only Night shape, and it must come first, since the stroke is
    // read from the first match.
    QVERIFY(chips.size() >= 2);
    QCOMPARE(chips.at(0).stroke, 2.5);
    // The chip is as wide as its label plus 1.2 times the 26 px type size, or 31.2 px, and the
    // issuer follows 20 px after it.
    const double cw = kMeasurer.advance(QStringLiteral("보도자료"), 26, 800, 0) + 1.2 * 26;
    QCOMPARE(textOf(layout, QStringLiteral("한빛시"))->x, 356 + cw + 20);
    const QuoteText* date = textOf(layout, QStringLiteral("2024. 5. 3."));
    QVERIFY(date);
    QCOMPARE(date->role, QuoteRole::Slate);
    // The date is aligned by its right edge: the box ends at 300 + 1320 = 1620 and the content 56
    // px before that, so x plus the text's width must come to 1564. Month and day carry no leading
    // zeros.
    QCOMPARE(date->x + kMeasurer.advance(date->text, 22, 500, 0), 1620.0 - 56);
    QVERIFY(textOf(layout, QStringLiteral("제2024-15호")));
}

void NewsQuoteDataCardsTest::post()
{
    QuoteSettings s = cardOf(QuoteTemplate::Post);
    s.account = QStringLiteral("한빛일보");
    s.handle = QStringLiteral("@hanbit");
    s.text = QStringLiteral("시의회가 예산을 통과시켰습니다.");
    // The counts are separated by bars, in the order of the icons. The fourth is left empty, and
    // its icon is still drawn, just without a number.
    s.note = QStringLiteral("12|3|1.2만|");
    QuoteLayout layout = layOut(s);
    QCOMPARE(layout.pages.size(), 1);
    QCOMPARE(layout.steps.size(), 1);
    QVERIFY(!layout.squeezed);
    // Reactions: four icons a quarter of the width apart, the counts beside
    // the first three; box 420, 140, 1080 x 740 at scale 1.
    QList<QuoteShape> icons;
    for (const QuoteShape& shape : layout.shapes) {
        if (shape.kind == QuoteShapeKind::Icon)
            icons.append(shape);
    }
    QCOMPARE(icons.size(), 4);
    const QList<QuoteIcon> expected{QuoteIcon::Comment, QuoteIcon::Repost, QuoteIcon::Heart, QuoteIcon::Chart};
    // The content is 968 px wide, so the icons start 242 px apart, at 476, 718, 960 and 1202. The
    // third count then stands at 960 + 29 + 10 = 999.
    const double W = 1080 - 112;
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(icons.at(i).icon, expected.at(i));
        QCOMPARE(icons.at(i).rect.x(), 476 + i * W / 4);
    }
    QCOMPARE(textOf(layout, QStringLiteral("1.2만"))->x, 476 + 2 * W / 4 + 29 + 10);
    QVERIFY(textOf(layout, QStringLiteral("12")));
    QVERIFY(textOf(layout, QStringLiteral("3")));
    QVERIFY(textOf(layout, QStringLiteral("@hanbit")));
    QCOMPARE(layout.pictures.at(0).kind, QuotePictureKind::PosterPhoto);
    QVERIFY(!layout.pictures.at(0).muted);

    // Hidden account: a veil bar, no name, handle or verified mark.
    s.hideAccount = true;
    s.verified = true;
    layout = layOut(s);
    QVERIFY(!textOf(layout, QStringLiteral("한빛일보")));
    QVERIFY(!textOf(layout, QStringLiteral("@hanbit")));
    // One bar stands for name and handle together. The picture stays in the layout, but muted, so
    // the header keeps its shape.
    QCOMPARE(shapesOf(layout, QuoteRole::CardInk2Soft).size(), 1);
    QCOMPARE(layout.pictures.size(), 1);
    QVERIFY(layout.pictures.at(0).muted);

    // A long text pages; each page is a step.
    s.text = tolv::test::kLongQuoteText;
    layout = layOut(s);
    QVERIFY(layout.pages.size() > 1);
    QCOMPARE(layout.steps.size(), layout.pages.size());
    // The text area begins 8 px left of the content edge, at 468.
    QCOMPARE(layout.textArea.x(), 476 - 8.0);
}

void NewsQuoteDataCardsTest::photoPost()
{
    QuoteSettings s = cardOf(QuoteTemplate::PhotoPost);
    s.account = QStringLiteral("hanbit_city");
    s.text = QStringLiteral("오늘 개통식");
    s.note = QStringLiteral("좋아요 1,024개");
    // Wide: the square photo centred vertically at the left.
    QuoteLayout layout = layOut(s);
    QRectF photo;
    for (const QuotePicture& p : layout.pictures) {
        if (p.kind == QuotePictureKind::Image)
            photo = p.rect;
    }
    // The width would allow 0.56 * 1208 = 676.48, but the height is just 608, so the square is 608
    // px and fills it from 206 to 814. Its right edge is 356 + 608 = 964, and the likes must start
    // beyond that.
    const double T = 206, B = 814, W = 1320 - 112;
    const double ps = std::min(0.56 * W, B - T);
    QCOMPARE(photo, QRectF(356, T + (B - T - ps) / 2, ps, ps));
    QVERIFY(textOf(layout, QStringLiteral("좋아요 1,024개"))->x > photo.right());
    // Narrow: centred across under the header.
    layout = layOut(s, boxedIn(600, 1000));
    for (const QuotePicture& p : layout.pictures) {
        if (p.kind == QuotePictureKind::Image)
            photo = p.rect;
    }
    // The photo variable still holds the wide rectangle if the loop finds no picture. Its centre
    // would then be 660 and not 300, so a missing photo fails here as well.
    QCOMPARE(photo.center().x(), 300.0);
    QVERIFY(photo.y() > layout.pictures.at(0).centre.y());
}

void NewsQuoteDataCardsTest::comments()
{
    QuoteSettings s = cardOf(QuoteTemplate::Comments);
    s.items = {row(QStringLiteral("시민1"), QStringLiteral("31"), kShortComment, QStringLiteral("2시간 전"))};
    QuoteLayout layout = layOut(s);
    // Without a note the heading is the bare word; the note below is appended to it as the total.
    QVERIFY(textOf(layout, QStringLiteral("댓글")));
    s.note = QStringLiteral("1,204");
    layout = layOut(s);
    QVERIFY(textOf(layout, QStringLiteral("댓글 1,204")));
    const QuoteText* name = textOf(layout, QStringLiteral("시민1"));
    // The item index ties every run of a comment to its row, so name, likes and time belong to the
    // same step.
    QCOMPARE(name->item, 0);
    QCOMPARE(textOf(layout, QStringLiteral("31"))->item, 0);
    QCOMPARE(textOf(layout, QStringLiteral("2시간 전"))->x,
             name->x + kMeasurer.advance(QStringLiteral("시민1"), 24, 700, 0) + 14);

    // Nine comments: eight shown, "items" raised; hidden accounts are veil
    // bars and plain avatars, the times and likes stay.
    s.items.clear();
    for (int i = 0; i < 9; ++i)
        s.items.append(row(QStringLiteral("시민%1").arg(i), QString::number(i), kShortComment, QStringLiteral("방금")));
    s.hideAccount = true;
    layout = layOut(s);
    QVERIFY(layout.flags.contains(QStringLiteral("items")));
    // The eight comments may be spread over several pages, so the indices are joined before they
    // are compared. The ninth, index 8, must appear on no page.
    QList<int> shown;
    for (const QuotePage& page : layout.pages)
        shown += page.items;
    QCOMPARE(shown, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    QVERIFY(!textOf(layout, QStringLiteral("시민0")));
    QCOMPARE(shapesOf(layout, QuoteRole::CardInk2Soft).size(), 8);
    for (const QuotePicture& p : layout.pictures)
        QVERIFY(p.muted);
    QVERIFY(textOf(layout, QStringLiteral("방금")));
}

void NewsQuoteDataCardsTest::commentPages()
{
    // Long comments fill pages; each page starts with the first comment that
    // did not fit the one before, and every comment is a step.
    QuoteSettings s = cardOf(QuoteTemplate::Comments);
    const QString longComment = QString(QStringLiteral("정말 오래 기다린 소식이네요 ")).repeated(6);
    for (int i = 0; i < 6; ++i)
        s.items.append(row(QStringLiteral("시민%1").arg(i), QStringLiteral("1"), longComment));
    const QuoteLayout layout = layOut(s);
    QVERIFY(layout.pages.size() > 1);
    // The index the next page has to begin with. If a page holds comments 0 to 2, for instance,
    // next becomes 3, so a gap or a repeat between pages fails at once. On this card a page's
    // start counts comments, not characters.
    int next = 0;
    for (const QuotePage& page : layout.pages) {
        QCOMPARE(page.start, next);
        QCOMPARE(page.items.first(), next);
        next = page.items.last() + 1;
        QVERIFY(page.chars > 0);
    }
    // Having reached 6 means that the last page ended with comment 5 and none was dropped. Six is
    // below the limit of eight, so the flag stays down.
    QCOMPARE(next, 6);
    QCOMPARE(layout.steps.size(), 6);
    QVERIFY(!layout.flags.contains(QStringLiteral("items")));
    // Without a source line every comment keeps above the content bottom.
    for (const QuoteText& run : layout.texts)
        QVERIFY2(run.y <= 814, qPrintable(run.text));
}

void NewsQuoteDataCardsTest::chat()
{
    // The account gives the conversation its title and the provider the line that says who
    // supplied it. Side 0 stands at the left, side 1 at the right.
    QuoteSettings s = cardOf(QuoteTemplate::Chat);
    s.account = QStringLiteral("민원 상담");
    s.source.provider = QStringLiteral("제보자");
    s.items = {row({}, {}, QStringLiteral("안녕하세요"), QStringLiteral("오전 9:01"), 0),
               row({}, {}, QStringLiteral("문의드립니다"), {}, 0),
               row({}, {}, QStringLiteral("네 말씀하세요"), QStringLiteral("오전 9:02"), 1)};
    QuoteLayout layout = layOut(s);
    QVERIFY(textOf(layout, QStringLiteral("제공: 제보자")));
    QVERIFY(textOf(layout, QStringLiteral("민원 상담")));
    // Bubbles (radius 22 at scale 1): 12 apart on one side, 26 on a change.
    QList<QRectF> bubbles;
    for (const QuoteShape& shape : layout.shapes) {
        if (shape.item >= 0 && shape.radius == 22)
            bubbles.append(shape.rect);
    }
    // The radius alone could match a part of the card itself, so the item index is tested too, and
    // the square corner of the own bubble drops out by its radius.
    QCOMPARE(bubbles.size(), 3);
    QCOMPARE(bubbles.at(1).y() - bubbles.at(0).bottom(), 12.0);
    QCOMPARE(bubbles.at(2).y() - bubbles.at(1).bottom(), 26.0);
    QCOMPARE(bubbles.at(0).x(), 480.0 + 56);
    // The box runs from 480 to 1440 with 56 px of padding, so left bubbles start at 536 and right
    // ones end at 1384.
    QCOMPARE(bubbles.at(2).right(), 1440.0 - 56);
    QCOMPARE(shapesOf(layout, QuoteRole::Accent).size(), 2); // the own bubble and its square corner
    QCOMPARE(textOf(layout, QStringLiteral("네 말씀하세요"))->role, QuoteRole::AccentInk);
    QCOMPARE(textOf(layout, QStringLiteral("오전 9:02"))->item, 2);
    QCOMPARE(layout.steps.size(), 3);

    // No time where the room beside the bubble is too small; a message of
    // more than eight lines at the smallest size raises "bubble".
    s.items = {row({}, {}, QString(QStringLiteral("가나다라마바사아자차")).repeated(3), QStringLiteral("방금"), 0),
               row({}, {}, QString(QStringLiteral("끝없이 이어지는 메시지 ")).repeated(40), {}, 1)};
    layout = layOut(s, boxedIn(150, 400));
    QVERIFY(!textOf(layout, QStringLiteral("방금")));
    QVERIFY(layout.flags.contains(QStringLiteral("bubble")));
    // With room beside a short bubble the time stands 10 s right of it.
    s.items = {row({}, {}, QStringLiteral("네"), QStringLiteral("방금"), 0)};
    layout = layOut(s);
    // The bubble is as wide as its text plus 44 px of padding.
    const double bw = kMeasurer.advance(QStringLiteral("네"), 30, 500, 0) + 44;
    QCOMPARE(textOf(layout, QStringLiteral("방금"))->x, 536 + bw + 10);

    // Thirteen messages: twelve, "items" raised.
    s.items.clear();
    for (int i = 0; i < 13; ++i)
        s.items.append(row({}, {}, QStringLiteral("메시지 %1").arg(i), {}, i % 2));
    layout = layOut(s);
    QVERIFY(layout.flags.contains(QStringLiteral("items")));
    // Counted across all pages, because twelve messages need not fit on one.
    int count = 0;
    for (const QuotePage& page : layout.pages)
        count += int(page.items.size());
    QCOMPARE(count, 12);
}

void NewsQuoteDataCardsTest::number_data()
{
    QTest::addColumn<bool>("narrow");
    QTest::addColumn<bool>("stacked");
    QTest::newRow("wide: side by side") << false << false;
    QTest::newRow("narrow: stacked") << true << true;
}

void NewsQuoteDataCardsTest::number()
{
    QFETCH(bool, narrow);
    QFETCH(bool, stacked);
    QuoteSettings s = cardOf(QuoteTemplate::Number, QuoteSize::Full);
    s.headline = QStringLiteral("청년 주거 예산");
    s.items = {row(QStringLiteral("올해"), QStringLiteral("1,250"), QStringLiteral("예산"), QStringLiteral("증가"), 0,
                   QStringLiteral("억 원")),
               row(QStringLiteral("작년"), QStringLiteral("980"), {}, {}, 0, QStringLiteral("억 원"))};
    // Both cases give a box, so the scale follows from its size and the pill's stroke can be
    // worked out below.
    const QuoteLayout layout = layOut(s, narrow ? boxedIn(600, 1000) : boxedIn(1600, 900));
    QCOMPARE(layout.pages.size(), 1);
    QCOMPARE(layout.pages.at(0).items, (QList<int>{0, 1}));
    QList<QuoteShape> dividers;
    for (const QuoteShape& shape : shapesOf(layout, QuoteRole::CardRule)) {
        if (shape.item == 1)
            dividers.append(shape);
    }
    QCOMPARE(dividers.size(), 1);
    // The rule between the numbers belongs to the second one. Stacked, it lies flat and is 2 px
    // high; side by side it stands upright, so its height is something else.
    QCOMPARE(dividers.at(0).rect.height() == 2, stacked);
    const QuoteText* value = textOf(layout, QStringLiteral("1,250"));
    QCOMPARE(value->role, QuoteRole::CardAccentText);
    QCOMPARE(value->spacing, -2.0);
    QCOMPARE(textOf(layout, QStringLiteral("980"))->item, 1);
    // The unit follows its value on the same baseline.
    const QuoteText* unit = textOf(layout, QStringLiteral("억 원"));
    QCOMPARE(unit->y, value->y);
    QVERIFY(unit->x > value->x);
    // The note's outlined pill.
    const double scale = narrow ? std::min(1000 / 960.0, 600 / 760.0) : std::min(1600 / 1200.0, 900 / 640.0);
    QList<QuoteShape> pills;
    for (const QuoteShape& shape : shapesOf(layout, QuoteRole::Accent)) {
        if (shape.stroke > 0)
            pills.append(shape);
    }
    QCOMPARE(pills.size(), 1);
    // Narrow, the width decides: 600 / 760 is about 0.789 and the stroke about 1.97. Wide, 1600 /
    // 1200 decides with 1.333 and a stroke of about 3.33. In neither case does the lower bound of
    // 1.5 come into play.
    QCOMPARE(pills.at(0).stroke, std::max(2.5 * scale, 1.5));
    QCOMPARE(pills.at(0).item, 0);

    // No items: the title and footer alone, one page without items.
    QuoteSettings empty = s;
    empty.items.clear();
    empty.source.provider = QStringLiteral("한빛시");
    const QuoteLayout bare = layOut(empty, narrow ? boxedIn(600, 1000) : boxedIn(1600, 900));
    // A page must exist even without items, so that readers of the layout can take the first one
    // without asking.
    QCOMPARE(bare.pages.size(), 1);
    QVERIFY(bare.pages.at(0).items.isEmpty());
    QVERIFY(textOf(bare, QStringLiteral("청년 주거 예산")));
    QVERIFY(textOf(bare, QStringLiteral("출처: 한빛시")));
    QCOMPARE(bare.texts.size(), 2);
}

void NewsQuoteDataCardsTest::numberShrinks_data()
{
    // One number, full in a 600 x 1000 box: s = 600 / 760, the number from
    // 139 px down to 47 px in steps of 2 within 546 px.
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("shrunk");
    QTest::addColumn<bool>("squeezed");
    QTest::addColumn<bool>("flagged");
    QTest::newRow("fits") << QStringLiteral("1,250") << false << false << false;
    QTest::newRow("shrinks") << QStringLiteral("12345678") << true << false << false;
    QTest::newRow("squeezed at most 8 %") << QString(QStringLiteral("1234567890")).repeated(3) << true << true << true;
}

void NewsQuoteDataCardsTest::numberShrinks()
{
    QFETCH(QString, value);
    QFETCH(bool, shrunk);
    QFETCH(bool, squeezed);
    QuoteSettings s = cardOf(QuoteTemplate::Number, QuoteSize::Full);
    // Neither label, unit, text nor note is set, so the whole width is left to the number.
    s.items = {row({}, value, {})};
    const QuoteLayout layout = layOut(s, boxedIn(600, 1000));
    const QuoteText* run = textOf(layout, value);
    QVERIFY(run);
    // Sizes fall by 2 from 139, so the difference is even. The smallest, 47, is reached exactly
    // after 46 steps.
    QCOMPARE((139 - run->px) % 2, 0);
    QCOMPARE(run->px < 139, shrunk);
    QVERIFY(run->px >= 47);
    if (squeezed) {
        QCOMPARE(run->px, 47);
        QCOMPARE(run->scale, 0.92);
    } else {
        QCOMPARE(run->scale, 1.0);
        QVERIFY(kMeasurer.advance(value, run->px, 800, -2) <= 546);
        // This shows that the largest fitting size was taken, not just one that fits: the next
        // size up must be wider than 546 px.
        if (shrunk) // the size above did not fit
            QVERIFY(kMeasurer.advance(value, run->px + 2, 800, -2) > 546);
    }
    // QTEST reads the expected value from the row's flagged column itself, which is why that
    // column is not fetched above.
    QTEST(layout.flags.contains(QStringLiteral("number")), "flagged");
}

void NewsQuoteDataCardsTest::overHttp()
{
    tolv::test::QuoteServer s;
    QString error;
    QVERIFY2(s.server.start(QStringLiteral("127.0.0.1"), 0, &error), qPrintable(error));
    // Adds a card of the given template and returns its key, or a null key when the server
    // refuses. The new input is taken to be the last in the list. The JSON goes as base64, so its
    // own characters cannot disturb the parts between the bars.
    const auto add = [&s](const QString& id, const QByteArray& json) {
        const tolv::test::Reply reply = s.http(QStringLiteral("AddInput"),
                                         QStringLiteral("Quote|Template=%1|Json=").arg(id) + tolv::test::base64(json));
        return reply.status == 200 ? s.engine.state().inputs.last().key : QUuid();
    };
    const QUuid comments = add(QStringLiteral("comments"),
                               R"({"items":[{"label":"가","text":"하나"},{"label":"나","text":"둘"},)"
                               R"({"label":"다","text":"셋"}]})");
    QVERIFY(!comments.isNull());
    s.tickAt(10);
    // The document is fetched anew on every call, so an attribute shows the state after the latest
    // command and tick. The tests tick before reading a card's changed values, with times that
    // only go forward.
    const auto attr = [&s](const QUuid& key, const char* name) {
        return tolv::test::attribute(s.document(), key, QString::fromLatin1(name));
    };
    // Three rows revealed one by one make three steps, with the first row showing at step 1. Next
    // then shows two.
    QCOMPARE(attr(comments, "items"), QStringLiteral("3"));
    QCOMPARE(attr(comments, "itemSteps"), QStringLiteral("True"));
    QCOMPARE(attr(comments, "steps"), QStringLiteral("3"));
    QCOMPARE(attr(comments, "step"), QStringLiteral("1"));
    QCOMPARE(attr(comments, "itemsShown"), QStringLiteral("1"));
    QCOMPARE(s.http(QStringLiteral("QuoteNext"), QString(), tolv::test::keyText(comments)).status, 200);
    s.tickAt(20);
    QCOMPARE(attr(comments, "itemsShown"), QStringLiteral("2"));
    // All rows at once: one step showing the three.
    QCOMPARE(s.http(QStringLiteral("QuoteRowSteps"), QStringLiteral("off"), tolv::test::keyText(comments)).status, 200);
    s.tickAt(30);
    QCOMPARE(attr(comments, "steps"), QStringLiteral("1"));
    QCOMPARE(attr(comments, "itemsShown"), QStringLiteral("3"));

    const QUuid number = add(QStringLiteral("number"),
                             R"({"items":[{"value":"1"},{"value":"2"},{"value":"3"}]})");
    QVERIFY(!number.isNull());
    s.tickAt(40);
    QCOMPARE(attr(number, "items"), QStringLiteral("3"));
    // The item count reports what was given, all three numbers, while overflow tells that they are
    // more than the card takes.
    QCOMPARE(attr(number, "overflow"), QStringLiteral("True"));

    const QUuid post = add(QStringLiteral("post"), R"({"text":"짧은 글"})");
    QVERIFY(!post.isNull());
    s.tickAt(50);
    // The counterpart to the number card: a short text takes one page and one step and raises no
    // overflow.
    QCOMPARE(attr(post, "steps"), QStringLiteral("1"));
    QCOMPARE(attr(post, "pages"), QStringLiteral("1"));
    QCOMPARE(attr(post, "overflow"), QStringLiteral("False"));
}

QTEST_MAIN(NewsQuoteDataCardsTest)
#include "tst_newsquotedatacards.moc"
