// The quote card model: templates with their aliases, groups and
// capabilities; items and their line form; verdicts, sizes and headline
// options; spans that follow text edits; card pictures; the article list;
// the pre-air warnings, the poster and the page time of automatic paging.
#include "news/core/library/tests/newspictures.h"
#include "news/quotes/quotemodel.h"

#include <QLocale>
#include <QTest>

using namespace tolv::news;
using tolv::news::test::decoded;
using tolv::news::test::encoded;
using tolv::news::test::filled;

// QTest::addColumn and QFETCH pass values through the meta type system, so the list types used as
// data columns are declared to it here.
Q_DECLARE_METATYPE(QList<TextSpan>)
Q_DECLARE_METATYPE(QList<QuoteWarning>)

namespace {

// Takes the pairs exactly as given, with no sorting or checking, so the tests can also build
// reversed, empty and overlapping spans.
QList<TextSpan> spans(std::initializer_list<std::pair<int, int>> list)
{
    QList<TextSpan> out;
    for (auto [start, end] : list)
        out.append(TextSpan{start, end});
    return out;
}

// Sets only these three fields; unit, note and side keep the defaults of QuoteItem.
QuoteItem item(const QString& label, const QString& value, const QString& text = QString())
{
    QuoteItem i;
    i.label = label;
    i.value = value;
    i.text = text;
    return i;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and pairs a slot with the "_data"
// slot of the same name: the test runs once for each row added there. A renamed test must have its
// data slot renamed with it.
class NewsQuotesTest : public QObject {
    Q_OBJECT

private slots:
    void parsesTemplates_data();
    void parsesTemplates();
    void templateTable();
    void itemSteps();
    void itemLines_data();
    void itemLines();
    void itemNumbers();
    void enumerations();
    void headlineLines();
    void normalises_data();
    void normalises();
    void remaps();
    void spanText();
    void pictures();
    void articleList();
    void warnings_data();
    void warnings();
    void warningTexts();
    void poster();
    void pageTimeAndBodyText();
};

void NewsQuotesTest::parsesTemplates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value"); // -1 = refused
    // The numbers are the raw enumerator values, so a change in the order of QuoteTemplate breaks
    // these rows. Blanks around the word and its case don't matter.
    QTest::newRow("sns") << " SNS " << 3;
    QTest::newRow("bigNumber") << "bigNumber" << 13;
    QTest::newRow("BIGNUMBER") << "BIGNUMBER" << 13;
    QTest::newRow("bignumber") << "bignumber" << 13;
    QTest::newRow("FACT-CHECK") << "FACT-CHECK" << 16;
    QTest::newRow("zigzag") << "zigzag" << 1;
    QTest::newRow("headlinecard") << "HeadlineCard" << 6;
    QTest::newRow("speechphoto") << "speechphoto" << 7;
    QTest::newRow("microblog") << "microblog" << 9;
    QTest::newRow("notice") << "notice" << 18;
    QTest::newRow("quote") << "quote" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("unknown") << "poster" << -1;
}

void NewsQuotesTest::parsesTemplates()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    // 42 lies outside the enumeration on purpose: in a refused row the variable must still hold 42
    // afterwards, which shows that a failed parse doesn't write to its output.
    auto out = QuoteTemplate(42);
    QCOMPARE(parseQuoteTemplate(text, &out), value >= 0);
    QCOMPARE(int(out), value >= 0 ? value : 42);
}

void NewsQuotesTest::templateTable()
{
    // Valid values run from 0 to 18 (notice), so 19 is the first one past the table. For it the id
    // falls back to "sns" and the group to Other, while the display name further down is empty.
    QCOMPARE(quoteTemplates().size(), 19);
    QCOMPARE(quoteTemplateId(QuoteTemplate(19)), QStringLiteral("sns"));
    QCOMPARE(quoteTemplateId(QuoteTemplate::PhotoPost), QStringLiteral("photopost"));
    QCOMPARE(quoteTemplateGroup(QuoteTemplate(19)), QuoteTemplateGroup::Other);
    // The id list is a readable sentence part: commas between the ids and "or" before the last
    // one.
    const QString ids = quoteTemplateIdList();
    QVERIFY2(ids.startsWith(QStringLiteral("speech, speech2, article")), qPrintable(ids));
    QVERIFY2(ids.endsWith(QStringLiteral(", versus or notice")), qPrintable(ids));
    // Each id must parse back to its own template, so two templates can't share an id and a new
    // one needs an id, a name and a description.
    for (QuoteTemplate t : quoteTemplates()) {
        QuoteTemplate back = QuoteTemplate::Sns;
        QVERIFY(parseQuoteTemplate(quoteTemplateId(t), &back));
        QCOMPARE(back, t);
        QVERIFY(!quoteTemplateDisplayName(t).isEmpty());
        QVERIFY(!quoteTemplateDescription(t).isEmpty());
    }
    // The brackets around the expected list are needed: the preprocessor would take the commas
    // inside bare braces as further macro arguments. The order within a group is checked too.
    QCOMPARE(quoteTemplatesIn(QuoteTemplateGroup::Speech),
             (QList<QuoteTemplate>{QuoteTemplate::Speech, QuoteTemplate::Speech2, QuoteTemplate::Portrait}));
    QCOMPARE(quoteTemplatesIn(QuoteTemplateGroup::Article),
             (QList<QuoteTemplate>{QuoteTemplate::Article, QuoteTemplate::Headline, QuoteTemplate::Document}));
    QCOMPARE(quoteTemplatesIn(QuoteTemplateGroup::Data),
             (QList<QuoteTemplate>{QuoteTemplate::Number, QuoteTemplate::Bars, QuoteTemplate::Timeline,
                                   QuoteTemplate::FactCheck}));
    QCOMPARE(quoteTemplatesIn(QuoteTemplateGroup::Other),
             (QList<QuoteTemplate>{QuoteTemplate::Versus, QuoteTemplate::Notice}));
    QCOMPARE(quoteTemplateGroupName(QuoteTemplateGroup::Social), QStringLiteral("SNS·메신저"));
    QCOMPARE(quoteTemplateGroupName(QuoteTemplateGroup(5)), QString());
    QCOMPARE(quoteTemplateDisplayName(QuoteTemplate(19)), QString());
    // Capabilities by the table.
    QVERIFY(usesBodyText(QuoteTemplate::FactCheck) && !usesBodyText(QuoteTemplate::Speech));
    // Capabilities don't follow from the group. Portrait is in the Speech group yet counts as a
    // data card, and of the two templates in Other only Notice uses items.
    QVERIFY(usesPullouts(QuoteTemplate::Post) && !usesPullouts(QuoteTemplate::PhotoPost));
    QVERIFY(usesItems(QuoteTemplate::Notice) && !usesItems(QuoteTemplate::Versus));
    QVERIFY(usesArticleList(QuoteTemplate::Headline) && !usesArticleList(QuoteTemplate::Sns));
    QVERIFY(isDataCard(QuoteTemplate::Portrait) && !isDataCard(QuoteTemplate::Headline));
    // Values on either side of the table, 19 and -1, have no capabilities and don't fail.
    QVERIFY(!isDataCard(QuoteTemplate(19)) && !usesBodyText(QuoteTemplate(-1)));
    QCOMPARE(maxQuoteItems(QuoteTemplate::Chat), 12);
    QCOMPARE(maxQuoteItems(QuoteTemplate::Sns), 0);
    QCOMPARE(maxQuoteItems(QuoteTemplate::Notice), 6);
}

void NewsQuotesTest::itemSteps()
{
    // itemSteps has three states. -1 leaves the choice to the template, which gives steps to Chat
    // but not to Bars; 1 turns them on for Bars and 0 turns them off for Comments.
    auto of = [](QuoteTemplate t, int steps) {
        QuoteContent c;
        c.cardTemplate = t;
        c.itemSteps = steps;
        return quoteItemSteps(c);
    };
    QVERIFY(of(QuoteTemplate::Chat, -1));
    QVERIFY(!of(QuoteTemplate::Bars, -1));
    QVERIFY(of(QuoteTemplate::Bars, 1));
    QVERIFY(!of(QuoteTemplate::Comments, 0));
}

void NewsQuotesTest::itemLines_data()
{
    QTest::addColumn<int>("tpl");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("fields"); // label|value|unit|text|note|side after reading
    // The chat columns are side, text and note. "me" becomes side 1, and label, value and unit,
    // which have no chat column, come from the base item.
    QTest::newRow("chat me") << 12 << "me|안녕|10:02" << "B|7|%|안녕|10:02|1";
    // The last field is present but blank, so it clears the note. In the next row the field is
    // missing altogether, so the base note "n" stays.
    QTest::newRow("chat 나 with blanks") << 12 << "나 | 네 | " << "B|7|%|네||1";
    QTest::newRow("chat left") << 12 << "왼쪽|네" << "B|7|%|네|n|0";
    QTest::newRow("bars label only") << 14 << "Yes" << "Yes|7|%|t|n|0";
    // Bars reads label, value and unit; the fourth field has no column and is dropped.
    QTest::newRow("bars beyond the columns") << 14 << "Yes|42|pct|extra" << "Yes|42|pct|t|n|0";
    // The comments columns are label, text, note and value, so the 12 at the end of the line lands
    // in value.
    QTest::newRow("comments") << 11 << "Kim|Good|9:00|12" << "Kim|12|%|Good|9:00|0";
    // Sns has no item columns, so the line is ignored and the base item comes back unchanged.
    QTest::newRow("no columns") << 3 << "a|b" << "B|7|%|t|n|0";
}

void NewsQuotesTest::itemLines()
{
    QFETCH(int, tpl);
    QFETCH(QString, line);
    QFETCH(QString, fields);
    // The text fields of the base all differ from each other, so the joined result shows which
    // were overwritten and which were kept.
    QuoteItem base{QStringLiteral("B"), QStringLiteral("7"), QStringLiteral("%"), QStringLiteral("t"),
                   QStringLiteral("n"), 0};
    const QuoteItem i = quoteItemFromLine(QuoteTemplate(tpl), line, base);
    QCOMPARE(QStringList({i.label, i.value, i.unit, i.text, i.note, QString::number(i.side)}).join(QLatin1Char('|')),
             fields);
    // The way back, from item to line, writes the side as its number rather than as a word like
    // "me". These checks don't depend on the data row.
    QuoteItem chat;
    chat.side = 1;
    chat.text = QStringLiteral("hi");
    chat.note = QStringLiteral("10:02");
    QCOMPARE(quoteItemLine(QuoteTemplate::Chat, chat), QStringLiteral("1|hi|10:02"));
    QCOMPARE(quoteItemColumns(QuoteTemplate::Number),
             (QStringList{"label", "value", "unit", "note", "text"}));
    QuoteItem writable;
    // The lookup returns a pointer into the item, so writing through it changes the item itself.
    // side is a number, not a text field, and gives null; callers must test for that before they
    // write.
    QVERIFY(!quoteItemField(writable, QStringLiteral("side")));
    *quoteItemField(writable, QStringLiteral("note")) = QStringLiteral("x");
    QCOMPARE(writable.note, QStringLiteral("x"));
    // What counts as filled depends on the template: a bar shows with a value and no label, a
    // number with a blank value is hidden despite its label, and a chat line without text is
    // hidden whatever else it has.
    QVERIFY(quoteItemShown(QuoteTemplate::Bars, item(QString(), QStringLiteral("3"))));
    QVERIFY(!quoteItemShown(QuoteTemplate::Number, item(QStringLiteral("label"), QStringLiteral(" "))));
    QVERIFY(!quoteItemShown(QuoteTemplate::Chat, item(QStringLiteral("a"), QStringLiteral("b"))));
}

void NewsQuotesTest::itemNumbers()
{
    // The decimal point is "." whatever the system language.
    const QLocale before;
    // German uses the comma as decimal mark and the dot for thousands, the reverse of the input
    // below, so a reading that followed the default locale would show up here.
    QLocale::setDefault(QLocale(QLocale::German));
    double n = -1;
    // Outer blanks, the thousands comma and a trailing percent sign are removed before the number
    // is read.
    QVERIFY(quoteItemNumber(QStringLiteral(" 1,234.5 % "), &n));
    QCOMPARE(n, 1234.5);
    QVERIFY(quoteItemNumber(QStringLiteral("-2e3"), &n));
    QCOMPARE(n, -2000.0);
    // Reset to a marker, so the last check proves that none of the three refused inputs wrote to
    // n. 12e400 is beyond the range of a double and is refused rather than read as infinity.
    n = -1;
    QVERIFY(!quoteItemNumber(QStringLiteral("12e400"), &n));
    QVERIFY(!quoteItemNumber(QStringLiteral("many"), &n));
    QVERIFY(!quoteItemNumber(QString(), &n));
    QCOMPARE(n, -1.0);
    // The default locale belongs to the whole process, so the earlier one is put back for the
    // tests that follow.
    QLocale::setDefault(before);
}

void NewsQuotesTest::enumerations()
{
    auto verdict = QuoteVerdict::True;
    for (const char* text : {"Mostly True", "mostly-true", "mostly_true", "대체로사실", " MOSTLYTRUE "}) {
        // Reset on each pass; otherwise the MostlyTrue of the pass before could hide a parse that
        // reports success but writes nothing.
        verdict = QuoteVerdict::True;
        QVERIFY2(parseQuoteVerdict(QString::fromUtf8(text), &verdict), text);
        QCOMPARE(verdict, QuoteVerdict::MostlyTrue);
    }
    QVERIFY(parseQuoteVerdict(QStringLiteral("판단 유보"), &verdict));
    QCOMPARE(verdict, QuoteVerdict::Unproven);
    QVERIFY(parseQuoteVerdict(QStringLiteral("UNPROVEN"), &verdict));
    QVERIFY(!parseQuoteVerdict(QStringLiteral("true-ish"), &verdict));
    // The refused "true-ish" left the earlier value alone.
    QCOMPARE(verdict, QuoteVerdict::Unproven);
    // Past the last of the six verdicts the id falls back to "true", but the word is empty and the
    // scale is -1.
    QCOMPARE(quoteVerdictId(QuoteVerdict(6)), QStringLiteral("true"));
    QCOMPARE(quoteVerdictWord(QuoteVerdict::Half), QStringLiteral("절반의 사실"));
    QCOMPARE(quoteVerdictWord(QuoteVerdict(6)), QString());
    QCOMPARE(quoteVerdictUiName(QuoteVerdict::False), QStringLiteral("거짓"));
    // The scale is a position from true towards false. Unproven has no place on it, and -1 says
    // so; code that uses the scale as an index must check for it first.
    QCOMPARE(quoteVerdictScale(QuoteVerdict::MostlyFalse), 3);
    QCOMPARE(quoteVerdictScale(QuoteVerdict::Unproven), -1);
    QCOMPARE(quoteVerdictScale(QuoteVerdict(9)), -1);
    QCOMPARE(quoteVerdicts().size(), 6);
    // A new card starts without a judgement, not with the verdict "true" that an unknown id falls
    // back to.
    QCOMPARE(QuoteContent().verdict, QuoteVerdict::Unproven);

    auto size = QuoteSize::Auto;
    // "Fill" and "margins" are further words for Full and Basic. The refused "huge" then leaves
    // Basic in place.
    QVERIFY(parseQuoteSize(QStringLiteral("Fill"), &size));
    QCOMPARE(size, QuoteSize::Full);
    QVERIFY(parseQuoteSize(QStringLiteral("margins"), &size));
    QCOMPARE(size, QuoteSize::Basic);
    QVERIFY(!parseQuoteSize(QStringLiteral("huge"), &size));
    QCOMPARE(size, QuoteSize::Basic);
    QCOMPARE(quoteSizeId(QuoteSize(7)), QStringLiteral("auto"));
    auto align = HeadlineVAlign::Top;
    QVERIFY(parseHeadlineVAlign(QStringLiteral("Center"), &align));
    QCOMPARE(align, HeadlineVAlign::Middle);
    // Back to Top, so that the Korean word has to set Middle by itself.
    align = HeadlineVAlign::Top;
    QVERIFY(parseHeadlineVAlign(QStringLiteral("가운데"), &align));
    QCOMPARE(align, HeadlineVAlign::Middle);
    QCOMPARE(headlineVAlignId(HeadlineVAlign::Bottom), QStringLiteral("bottom"));
    auto width = HeadlineWidth::Auto;
    QVERIFY(parseHeadlineWidth(QStringLiteral(" 안전 폭 "), &width));
    QCOMPARE(width, HeadlineWidth::Safe);
    QCOMPARE(headlineWidthId(HeadlineWidth(5)), QStringLiteral("auto"));
}

void NewsQuotesTest::headlineLines()
{
    // A carriage return before the line feed is removed and blank lines at the end are dropped,
    // but blanks inside a line that has text are kept.
    QCOMPARE(headlineCardLines(QStringLiteral("One\r\n Two \n\n  \n")), (QStringList{"One", " Two "}));
    // The paragraph separator U+2029 is a line break of its own, so together with the line feed it
    // leaves an empty line between A and B. Blank lines are dropped only at the end.
    QCOMPARE(headlineCardLines(QStringLiteral("A") + QChar(0x2029) + QStringLiteral("\nB")),
             (QStringList{"A", "", "B"}));
    QVERIFY(headlineCardLines(QString()).isEmpty());
}

void NewsQuotesTest::normalises_data()
{
    QTest::addColumn<QList<TextSpan>>("in");
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<TextSpan>>("out");
    // The end of a span is exclusive. After sorting, 0-3 and 3-4 touch and become 0-4; 8-12 is cut
    // to 8-10 at the text length and joins 5-9 to give 5-10.
    QTest::newRow("merged and clamped") << spans({{5, 9}, {0, 3}, {3, 4}, {8, 12}}) << 10 << spans({{0, 4}, {5, 10}});
    QTest::newRow("empty span") << spans({{4, 4}}) << 10 << QList<TextSpan>();
    QTest::newRow("negative length") << spans({{0, 3}}) << -2 << QList<TextSpan>();
    // A reversed span is dropped, not turned round. -4 to 1 is cut to 0-1, and 20-30 lies wholly
    // past the end and goes.
    QTest::newRow("reversed and outside") << spans({{6, 2}, {-4, 1}, {20, 30}}) << 10 << spans({{0, 1}});
}

void NewsQuotesTest::normalises()
{
    QFETCH(QList<TextSpan>, in);
    QFETCH(int, length);
    QFETCH(QList<TextSpan>, out);
    QCOMPARE(normalisedSpans(in, length), out);
}

// A span is found again by the text it covered. In the first case "ab" starts at 6 and the new
// places are 6 and 3 characters away; in the second the places 2 and 6 are both 2 away from 4. In
// the third, "hel" no longer occurs, 2-1 is reversed and 5-40 runs past the old text.
void NewsQuotesTest::remaps()
{
    // "ab" at 6 moves to the nearer of its two new places, 9 rather than 0.
    QCOMPARE(remapSpans(spans({{6, 8}}), QStringLiteral("xxxxxxab"), QStringLiteral("abxxxxxxxab")), spans({{9, 11}}));
    // Equally near: the earlier.
    QCOMPARE(remapSpans(spans({{4, 6}}), QStringLiteral("xxxxab"), QStringLiteral("xxab..ab")), spans({{2, 4}}));
    // A passage that is gone, and an invalid span, are dropped.
    QCOMPARE(remapSpans(spans({{0, 3}, {2, 1}, {5, 40}}), QStringLiteral("hello"), QStringLiteral("world")),
             QList<TextSpan>());
    // The position at the end of the old text ends up at the end of the shorter new one.
    QCOMPARE(remapPosition(5, QStringLiteral("hello"), QStringLiteral("hi"), 8), 2);
    // A negative position means none and stays -1; it isn't clamped to 0.
    QCOMPARE(remapPosition(-5, QStringLiteral("a"), QStringLiteral("b"), 8), -1);
    QCOMPARE(remapPosition(3, QStringLiteral("same"), QStringLiteral("same"), 8), 3);
    // "world" starts at 6 in the old text and at 10 in the new one. The changed case of the "h"
    // before it doesn't get in the way.
    QCOMPARE(remapPosition(6, QStringLiteral("Hello world"), QStringLiteral("Oh, hello world"), 8), 10);
    // Not found: the position clamped to the new text.
    QCOMPARE(remapPosition(4, QStringLiteral("abcdefg"), QStringLiteral("xyz"), 8), 3);
}

void NewsQuotesTest::spanText()
{
    // Starts with a span in it, so the first parse also shows that a successful read replaces the
    // list instead of adding to it.
    QList<TextSpan> out = spans({{1, 2}});
    QVERIFY(parseSpans(QStringLiteral("3,7;10,12"), &out));
    QCOMPARE(out, spans({{3, 7}, {10, 12}}));
    // Empty parts between or after semicolons are skipped, not refused.
    QVERIFY(parseSpans(QStringLiteral("3,7;;"), &out));
    QCOMPARE(out, spans({{3, 7}}));
    QVERIFY(parseSpans(QStringLiteral(" 3 , 7 "), &out));
    // One bad part refuses the whole text, even after a good pair as in "3,7;x", and the list
    // keeps what it held before.
    for (const char* bad : {"7,3", "3,7,9", "a,b", "3", "3,7;x"}) {
        QVERIFY2(!parseSpans(QString::fromLatin1(bad), &out), bad);
        QCOMPARE(out, spans({{3, 7}}));
    }
    // Empty text is valid and means no spans: it returns true and clears the list, unlike the
    // malformed texts above.
    QVERIFY(parseSpans(QString(), &out));
    QVERIFY(out.isEmpty());
    QCOMPARE(spansText(spans({{3, 7}, {10, 12}})), QStringLiteral("3,7;10,12"));
    QCOMPARE(spansText({}), QString());
}

void NewsQuotesTest::pictures()
{
    // The picture comes out as JPEG, which starts with the bytes FF D8, and 4000 x 1000 is scaled
    // by 0.4 to 1600 x 400 with its proportions kept.
    const QByteArray wide = normalizeQuoteImage(encoded(filled(4000, 1000, Qt::transparent, QImage::Format_ARGB32), "PNG"));
    QVERIFY(wide.startsWith("\xFF\xD8"));
    const QImage image = decoded(wide);
    QCOMPARE(image.size(), QSize(1600, 400));
    // JPEG has no transparency, and the colour under Qt::transparent is black, so the picture has
    // to be laid on white first. The limit is 245 rather than 255 because the format is lossy.
    QVERIFY(qGray(image.pixel(10, 10)) > 245); // transparent parts are white
    // A picture that is already small enough keeps its size and isn't enlarged.
    QCOMPARE(decoded(normalizeQuoteImage(encoded(filled(300, 200, Qt::red), "JPEG"))).size(), QSize(300, 200));
    // Bytes that aren't a picture give an empty array; callers test for that.
    QVERIFY(normalizeQuoteImage("some text").isEmpty());
}

void NewsQuotesTest::articleList()
{
    // The card's own fields are the live copy of the article being edited, and the list is
    // optional. Without a list, quoteArticles makes a single article from the live fields.
    QuoteSettings card;
    card.text = QStringLiteral("current");
    QCOMPARE(quoteArticles(card).size(), 1);
    QCOMPARE(quoteArticles(card).first().text, QStringLiteral("current"));

    // One article in the list: the list empties.
    card.articles = {QuoteContent()};
    card.article = 3;
    syncArticle(card);
    QVERIFY(card.articles.isEmpty());
    QCOMPARE(card.article, 0);

    QuoteContent first;
    first.text = QStringLiteral("first");
    QuoteContent second;
    second.text = QStringLiteral("second");
    second.cardTemplate = QuoteTemplate::Headline;
    card.articles = {first, second};
    // An index past the end is moved to the last article, here 1. syncArticle then stores the live
    // fields there, so "second" gives way to "current" while the other article stays as it was.
    card.article = 7;
    syncArticle(card);
    QCOMPARE(card.article, 1);
    QCOMPARE(card.articles.at(1).text, QStringLiteral("current"));
    QCOMPARE(card.articles.at(0), first);

    // Loading resets the reveal position and keeps the live fields.
    card.anchor = 40;
    card.stage = 2;
    card.applyCount = 5;
    // A negative index is moved to 0. applyCount belongs to the card and not to an article, so it
    // survives the load.
    loadArticle(card, -3);
    QCOMPARE(card.article, 0);
    QCOMPARE(card.text, QStringLiteral("first"));
    QCOMPARE(card.anchor, 0);
    QCOMPARE(card.stage, 0);
    QCOMPARE(card.applyCount, quint64(5));
    QCOMPARE(currentArticle(card), first);
    // An edit stays in the live fields until syncArticle is called. quoteArticles already shows it
    // in place of the stored article, but the list itself still holds "first"; code that reads the
    // list directly must sync before.
    card.text = QStringLiteral("edited");
    QCOMPARE(quoteArticles(card).at(0).text, QStringLiteral("edited"));
    QCOMPARE(card.articles.at(0).text, QStringLiteral("first"));
    // With no list there is nothing to load, so the reveal position isn't reset either.
    QuoteSettings empty;
    empty.anchor = 9;
    loadArticle(empty, 0);
    QCOMPARE(empty.anchor, 9);

    const QuoteSettings of = quoteOfItem(second);
    QCOMPARE(currentArticle(of), second);
    QVERIFY(of.articles.isEmpty());

    // The style keeps the look; a photo backdrop of the article's photo loses its picture.
    QuoteContent photo;
    photo.cardTemplate = QuoteTemplate::Article;
    photo.text = QStringLiteral("body");
    photo.headline = QStringLiteral("headline");
    photo.autoSeconds = 9;
    photo.size = QuoteSize::Full;
    photo.backdrop.kind = BackdropKind::Photo;
    photo.backdrop.imageData = "jpeg";
    photo.backdrop.imageUrl = QStringLiteral("https://example.org/p.jpg");
    photo.backdrop.articlePhoto = true;
    photo.backdrop.dim = 0.3;
    // Template, seconds, size and dimming count as look and are kept; text and headline are
    // content and are emptied.
    QuoteContent style = quoteItemStyle(photo);
    QCOMPARE(style.cardTemplate, QuoteTemplate::Article);
    QCOMPARE(style.autoSeconds, 9);
    QCOMPARE(style.size, QuoteSize::Full);
    QVERIFY(style.text.isEmpty() && style.headline.isEmpty());
    QVERIFY(style.backdrop.imageData.isEmpty());
    QVERIFY(style.backdrop.imageUrl.isEmpty());
    QCOMPARE(style.backdrop.dim, 0.3);
    // The same picture, when it isn't the article's own photo, is part of the look and stays in
    // the style.
    photo.backdrop.articlePhoto = false;
    QCOMPARE(quoteItemStyle(photo).backdrop.imageData, QByteArray("jpeg"));
}

void NewsQuotesTest::warnings_data()
{
    using W = QuoteWarning;
    using T = QuoteTemplate;
    QTest::addColumn<QuoteContent>("content");
    QTest::addColumn<QList<QuoteWarning>>("expected");
    // Leaves everything but the template and the provider at its default, so a row must fill in
    // whatever else it doesn't want a warning for.
    auto article = [](T t, const QString& provider = QString()) {
        QuoteContent c;
        c.cardTemplate = t;
        c.source.provider = provider;
        return c;
    };
    QuoteContent c = article(T::Bars);
    c.items = {item(QStringLiteral("A"), QStringLiteral("42.5%")), item(QStringLiteral("B"), QStringLiteral("many")),
               item(QStringLiteral("C"), QStringLiteral("some")), item(QStringLiteral("D"), QStringLiteral("1,234.5"))};
    // "many" and "some" are two unreadable values but give one BadValue. "42.5%" and "1,234.5" can
    // be read as numbers and don't count.
    QTest::newRow("bars with words") << c << QList<W>{W::BadValue, W::NoProvider};
    c = article(T::Number, QStringLiteral("Office"));
    c.items = {item(QString(), QStringLiteral("1")), item(QString(), QStringLiteral("2")), item(QString(), QStringLiteral("3"))};
    QTest::newRow("number with three") << c << QList<W>{W::TooManyItems};
    c = article(T::Comments, QStringLiteral("Tube"));
    for (int i = 0; i < 20; ++i)
        c.items.append(item(QString(), QString(), QStringLiteral("comment")));
    QTest::newRow("twenty comments") << c << QList<W>();
    // Versus doesn't use items, so an empty card lacks a person, not items.
    QTest::newRow("versus without items") << article(T::Versus, QStringLiteral("P")) << QList<W>{W::NoPerson};
    QTest::newRow("notice without items") << article(T::Notice) << QList<W>{W::NoItems};
    // A value outside the table still gets warnings, for items and for a provider, instead of
    // passing as complete.
    QTest::newRow("beyond the table") << article(T(30)) << QList<W>{W::NoItems, W::NoProvider};
    QTest::newRow("speech2 without people") << article(T::Speech2) << QList<W>{W::NoPerson, W::NoText, W::NoProvider};
    c = article(T::Speech);
    // The context of the first speaker stands in for the missing provider; the next row clears it
    // and the warning appears. The two empty speakers after it don't matter on a Speech card.
    c.speakers = {QuoteSpeaker{QStringLiteral("p1"), QString(), QString(), QStringLiteral("words"), {}, QStringLiteral("Assembly")},
                  QuoteSpeaker(), QuoteSpeaker()};
    QTest::newRow("speech with context") << c << QList<W>();
    c.speakers[0].context.clear();
    QTest::newRow("speech without context") << c << QList<W>{W::NoProvider};
    c = article(T::Headline);
    // The outlet does the job of the provider on a headline card, so these two rows have no
    // NoProvider although the provider is empty.
    c.outlet = QStringLiteral("o1");
    c.headline = QStringLiteral("1\n2\n3\n4\n\n");
    QTest::newRow("headline of four lines") << c << QList<W>{W::HeadlineLines};
    // Blank lines at the end aren't counted, so this is three lines and fits, while the four
    // filled lines above are one too many.
    c.headline = QStringLiteral("1\n2\n3\n  \n\n");
    QTest::newRow("headline of three lines") << c << QList<W>();
    QTest::newRow("empty headline") << article(T::Headline) << QList<W>{W::NoHeadline, W::NoProvider};
    QTest::newRow("photopost") << article(T::PhotoPost, QStringLiteral("Insta")) << QList<W>();
    c = article(T::Sns, QStringLiteral("Office"));
    c.text = QStringLiteral("post");
    // The name is compared as a whole after trimming. The next platform only contains the generic
    // name and passes.
    c.platform = QStringLiteral(" SNS 캡처");
    QTest::newRow("generic platform") << c << QList<W>{W::GenericSnsName};
    c.platform = QStringLiteral("SNS캡처본");
    QTest::newRow("platform containing a word") << c << QList<W>();
    QTest::newRow("article") << article(T::Article) << QList<W>{W::NoText, W::NoProvider, W::NoHeadline};
    c = article(T::FactCheck, QStringLiteral("인터넷"));
    c.text = QStringLiteral("claim");
    QTest::newRow("fact check keeps a generic provider") << c << QList<W>();
}

void NewsQuotesTest::warnings()
{
    QFETCH(QuoteContent, content);
    QFETCH(QList<QuoteWarning>, expected);
    // The lists are compared in order, so the order in which quoteWarnings adds its entries is
    // part of what is tested.
    QCOMPARE(quoteWarnings(content), expected);
}

void NewsQuotesTest::warningTexts()
{
    QCOMPARE(quoteWarningText(QuoteWarning::GenericSnsName),
             QStringLiteral("\"SNS 캡처\" 같은 이름 대신 계정의 정식 명칭을 쓰세요."));
    QCOMPARE(quoteWarningText(QuoteWarning(9)), QString());
    QCOMPARE(quoteWarningName(QuoteWarning::TooManyItems), QStringLiteral("TooManyItems"));
    QVERIFY(isGenericSnsName(QStringLiteral("  온라인 커뮤니티 ")));
    // Only plain spaces go inside the name.
    QVERIFY(!isGenericSnsName(QStringLiteral("캡\t처")));
    // A tab outside the name is trimmed away; inside it, as in the check above, it breaks the
    // match.
    QVERIFY(isGenericSnsName(QStringLiteral("\tSNS 화면 ")));
}

void NewsQuotesTest::poster()
{
    Person person;
    person.id = QStringLiteral("p_1");
    person.name = QStringLiteral("Kim");
    person.snsAccount = QStringLiteral(" kimoffice ");
    person.snsPlatform = QStringLiteral(" X ");
    person.snsHandle = QStringLiteral("@kim");
    person.snsVerified = true;
    person.snsPosted = QStringLiteral("09:00");
    QCOMPARE(personPosterName(person), QStringLiteral("kimoffice"));
    QuoteSettings card;
    card.photo = "old";
    card.posted = QStringLiteral("08:00");
    card.hideAccount = true;
    card.source.provider = QStringLiteral("old provider");
    // With true as the last argument the card keeps its own posted time, 08:00; the second call
    // passes false and takes the person's 09:00. Both the old photo and the hidden account are
    // reset.
    applyPoster(person, card, true);
    QCOMPARE(card.person, QStringLiteral("p_1"));
    QVERIFY(card.photo.isEmpty());
    QCOMPARE(card.account, QStringLiteral("kimoffice"));
    QCOMPARE(card.platform, QStringLiteral(" X "));
    QCOMPARE(card.handle, QStringLiteral("@kim"));
    QVERIFY(card.verified);
    QCOMPARE(card.posted, QStringLiteral("08:00"));
    QVERIFY(!card.hideAccount);
    // The provider is built from the trimmed platform and account, although the platform field
    // itself keeps its blanks.
    QCOMPARE(card.source.provider, QStringLiteral("X kimoffice 계정"));
    applyPoster(person, card, false);
    QCOMPARE(card.posted, QStringLiteral("09:00"));

    // A 20-character "sns" is cut to 16.
    person.sns = QStringLiteral(" ABCDEFGHIJKLMNOPQRST ");
    applyPoster(person, card, false);
    QCOMPARE(card.source.provider, QStringLiteral("ABCDEFGHIJKLMNOP"));
    // A person without social fields clears them and leaves the provider.
    Person plain;
    plain.id = QStringLiteral("p_2");
    plain.name = QStringLiteral(" Lee ");
    // With no social account the name takes its place, copied with its blanks. The posted time is
    // cleared because the last argument is false.
    applyPoster(plain, card, false);
    QCOMPARE(card.account, QStringLiteral(" Lee "));
    QVERIFY(card.handle.isEmpty() && card.platform.isEmpty() && card.posted.isEmpty() && !card.verified);
    QCOMPARE(card.source.provider, QStringLiteral("ABCDEFGHIJKLMNOP"));
}

void NewsQuotesTest::pageTimeAndBodyText()
{
    // The time is 125 ms per character, held between 5 and 15 seconds: 40 x 125 = 5000 is the
    // lower limit, 41 gives 5125, and 120 x 125 = 15000 is the upper one. A negative count gets
    // the minimum.
    QCOMPARE(autoPageMs(0), 5000);
    QCOMPARE(autoPageMs(40), 5000);
    QCOMPARE(autoPageMs(41), 5125);
    QCOMPARE(autoPageMs(120), 15000);
    QCOMPARE(autoPageMs(1000), 15000);
    QCOMPARE(autoPageMs(-10), 5000);

    QuoteContent c;
    c.cardTemplate = QuoteTemplate::Speech2;
    c.text = QStringLiteral("body");
    // Writing to both entries without adding them relies on new content having two speakers, which
    // the last check of this test confirms.
    c.speakers[0].text = QStringLiteral("first");
    c.speakers[1].text = QStringLiteral("second");
    // On a two-speaker card the index picks the speaker and is clamped, so 5 gives the second and
    // -1 the first; the card's own text isn't used. Sns ignores the index and returns that text.
    QCOMPARE(c.bodyText(5), QStringLiteral("second"));
    QCOMPARE(c.bodyText(-1), QStringLiteral("first"));
    c.cardTemplate = QuoteTemplate::Sns;
    QCOMPARE(c.bodyText(1), QStringLiteral("body"));
    QCOMPARE(QuoteContent().speakers.size(), 2);
}

// Starts a core application without a window system, so the tests run on machines with no display.
// The generated moc file has to be included after it because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(NewsQuotesTest)
#include "tst_newsquotes.moc"
