// The quote card layout engine measured with the model (Hangul syllables
// 0.965 em): text pagination with its marks, sentence and paragraph
// preferences and the speech cards' shrinking; the layout's reveal steps and
// their lookups; the builder's text runs, highlights, body pages and social
// post lines; people and outlet resolution; pull-out boxes.
#include "news/core/library/tests/newspictures.h"
#include "news/core/tests/emmeasurer.h"
#include "news/core/text/textmeasure.h"
#include "news/quotes/quotelayout.h"
#include "news/quotes/quotepages.h"

#include <QTest>

using namespace tolv::news;
using tolv::news::test::EmMeasurer;

namespace {

// Changing this word shifts every expected number below. Its four characters plus one space put
// word n of words() at source positions 5(n - 1) to 5n - 1, and its width fixes how many words
// share a line.
const QString kWord = QStringLiteral("가나다라"); // 77.2 wide at 20 px, a space 5.2

// n words joined by single spaces, with mark appended to word number at
// (from 1) when at > 0.
QString words(int n, int at = 0, const QString& mark = QString())
{
    // The list is joined afterwards, so the mark sits directly on its word with no space before
    // it. words(3, 2, ".") gives the word, the word with a stop, and the word, 15 characters in
    // all.
    QStringList list;
    for (int i = 1; i <= n; ++i)
        list.append(i == at ? kWord + mark : kWord);
    return list.join(QLatin1Char(' '));
}

// 20 px Hangul on a 200 px line: two words a line; lines lines a page.
PageSpec spec(int lines, bool ellipsis = true)
{
    PageSpec s;
    // Two words and their space take 77.2 + 5.2 + 77.2 = 159.6 of the 200; a third would make 242.
    // The 40.4 left over also takes a quote mark (6) and an ellipsis (20), so marks don't change
    // the line breaks in these tests.
    s.width = 200;
    s.px = 20;
    s.weight = 500;
    s.lineStep = 30;
    // A paragraph gap counts against this height as well, so a page holding two paragraphs may
    // take one line fewer than lines says.
    s.maxHeight = 30.0 * lines;
    s.paragraphGap = 12;
    s.ellipsis = ellipsis;
    return s;
}

// The source position after word number n (from 1) of words().
int afterWord(const QString& text, int n)
{
    // A word ends at a non-space character followed by white space or the end of the text, so an
    // appended stop, comma or quote counts as part of its word. The result is exclusive, ready to
    // compare with a page's end: word 4 of words(6) gives 19. Line feeds separate words too. With
    // fewer than n words the result is -1, which matches no page.
    int found = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (!text.at(i).isSpace() && (i + 1 == text.size() || text.at(i + 1).isSpace()) && ++found == n)
            return i + 1;
    }
    return -1;
}

// A builder over its own settings, people, geometry and layout.
struct Card {
    // The order of these members matters. Members are initialised in declaration order, and
    // builder takes the five above it, so it has to come last. Tests change settings, geometry and
    // layout after construction and expect the builder to see the changes, so it must work on
    // these very objects. For the same reason a Card should stay where it was built.
    QuoteSettings settings;
    QuotePeople people;
    QuoteGeometry geometry;
    ModelMeasurer measurer;
    QuoteLayout layout;
    quotelayout::Builder builder{settings, people, geometry, measurer, &layout};
};

// Builds a page by hand, so that the steps, lookups and pull-out placing can be tested without
// paginating any text. Lines and the remaining fields keep their defaults. pullouts and items hold
// indices, not counts.
QuotePage page(int start, bool highlights = false, QList<int> pullouts = {}, QList<int> items = {})
{
    QuotePage p;
    p.start = start;
    p.hasHighlights = highlights;
    p.pullouts = pullouts;
    p.items = items;
    return p;
}

// anchor is a source position in the body text; it decides which page shows the pull-out. It may
// lie outside the text, as the pulloutPages test uses -1 and 500.
QuotePullout pullout(const QString& text, int anchor)
{
    QuotePullout p;
    p.text = text;
    p.anchor = anchor;
    return p;
}

Person person(const QString& id, const QString& name, const QString& title, bool photo)
{
    Person p;
    p.id = id;
    p.name = name;
    p.title = title;
    // These bytes are no real picture. The people tests expect hasPhoto from them all the same, so
    // for a person the presence of bytes counts, unlike an outlet's logo, which has to decode.
    if (photo)
        p.photo = QByteArray("photo");
    return p;
}

// The basic social post card's scheme for a card with left L, right R and
// bottom B.
quotelayout::PulloutScheme socialPost(double l, double r, double b)
{
    // Boxes grow leftwards from x, the right edge, and y is the bottom of the lowest box. For l
    // 200, r 1400 and b 900 that gives left 224, right and x 1560, and y 860. The gap and the
    // direction keep the scheme's defaults, which stack upwards.
    quotelayout::PulloutScheme scheme;
    scheme.px = 56;
    scheme.min1 = 52;
    scheme.min2 = 52;
    scheme.left = l + 24;
    scheme.right = r + 160;
    scheme.x = r + 160;
    scheme.y = b - 40;
    return scheme;
}

} // namespace

// Test data columns are stored as QVariant, so the step list must be known to the meta type system
// before addColumn and QFETCH can carry it. The macro belongs outside any namespace.
Q_DECLARE_METATYPE(QList<QuoteStep>)

class NewsQuoteLayoutTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in declaration order and calls a slot once for each row of
    // the slot with the same name plus _data. Renaming one of a pair without the other cuts the
    // test off from its rows. The class has no fields, so no test depends on what another one left
    // behind.
    void sentenceEnds_data();
    void sentenceEnds();
    void emptyTextGivesNoPages();
    void shortTextCarriesBothMarks();
    void cutInsideSentence_data();
    void cutInsideSentence();
    void breakPrefersSentenceEnds_data();
    void breakPrefersSentenceEnds();
    void paragraphGap();
    void minLinesRule_data();
    void minLinesRule();
    void longWordSqueezes();
    void speakerPagesShrink_data();
    void speakerPagesShrink();
    void moreTextNeverFewerPages();

    void revealSteps_data();
    void revealSteps();
    void stepLookups();
    void geometryEquality();
    void fitCardKeepsInsideRegion();
    void textRuns();
    void textRunFlagsOnce();
    void markHighlights();
    void bodyPages();
    void marksAndSocialLines();
    void resolvePeople();
    void resolveOutlet();
    void pulloutPages();
    void pulloutBoxes();
    void fullPulloutSizes_data();
    void fullPulloutSizes();
    void topDownOverflowFlagsOnce();
};

void NewsQuoteLayoutTest::sentenceEnds_data()
{
    QTest::addColumn<QString>("text");
    // pos is the position after a character, as page ends are. In the first row the stop is
    // character 2, so pos 3 asks whether a page could end cleanly right behind it.
    QTest::addColumn<int>("pos");
    QTest::addColumn<bool>("end");
    QTest::newRow("stop, space") << QStringLiteral("가나. 다") << 3 << true;
    QTest::newRow("stop, closing quote") << QStringLiteral("가나.\u201D 다") << 4 << true;
    // Closing marks are stepped over backwards until the stop is found: from pos 5 past the
    // bracket and the corner quote to the question mark at 2.
    QTest::newRow("stop, two closers") << QStringLiteral("가나?\u300D) 다") << 5 << true;
    QTest::newRow("comma") << QStringLiteral("가나, 다") << 3 << false;
    // The stop has to be followed by white space or the end of the text; here a syllable follows
    // at once, so the sentence isn't taken as finished.
    QTest::newRow("inside a word") << QStringLiteral("가나.다") << 3 << false;
    QTest::newRow("at the end") << QStringLiteral("가나。") << 3 << true;
    // Stepping back over closers uses up the whole text without meeting a stop. The answer must be
    // false, and the walk must halt at the start of the text.
    QTest::newRow("closers only") << QStringLiteral("\u201D\u2019 다") << 2 << false;
    QTest::newRow("position 0") << QStringLiteral(". 다") << 0 << false;
    // The text has two characters, so 3 is out of range. The function answers false instead of
    // reading beyond the end.
    QTest::newRow("past the end") << QStringLiteral("가.") << 3 << false;
}

void NewsQuoteLayoutTest::sentenceEnds()
{
    QFETCH(QString, text);
    QFETCH(int, pos);
    QFETCH(bool, end);
    QCOMPARE(isSentenceEnd(text, pos), end);
}

void NewsQuoteLayoutTest::emptyTextGivesNoPages()
{
    const ModelMeasurer m;
    QVERIFY(paginate(QString(), spec(3), m).isEmpty());
    // Blank text counts as empty: the result is no pages, not one empty page. Callers that need a
    // page must add it themselves, as bodyPages does for a card without text.
    QVERIFY(paginate(QStringLiteral("  \n\n \t "), spec(3), m).isEmpty());
    QVERIFY(quotelayout::speakerPages(QStringLiteral(" \n "), spec(3), 12, 3, m).isEmpty());
}

void NewsQuoteLayoutTest::shortTextCarriesBothMarks()
{
    const ModelMeasurer m;
    PageSpec s = spec(3);
    s.openMark = QStringLiteral("\u201C");
    s.closeMark = QStringLiteral("\u201D");
    // The two leading spaces are source text that is never drawn. They show that start, end and
    // the line positions count in the untrimmed source, while the opening mark still stands right
    // before the first word.
    const QString text = QStringLiteral("  ") + words(3);
    const QList<PageText> pages = paginate(text, s, m);
    QCOMPARE(pages.size(), 1);
    const PageText& page = pages.front();
    QVERIFY(!page.continued && !page.continues && !page.squeezed);
    QCOMPARE(page.start, 2);
    QCOMPARE(page.end, text.size());
    QCOMPARE(page.lines.size(), 2);
    QCOMPARE(page.lines.at(0).text, QStringLiteral("\u201C") + words(2));
    // offset is the number of drawn characters before the line's first source character, here the
    // opening quote. Source position p is therefore found at text index offset + p - start:
    // position 2 at index 1.
    QCOMPARE(page.lines.at(0).offset, 1);
    QCOMPARE(page.lines.at(0).start, 2);
    QCOMPARE(page.lines.at(0).end, 2 + words(2).size());
    QCOMPARE(page.lines.at(1).text, kWord + QStringLiteral("\u201D"));
    QCOMPARE(page.lines.at(1).offset, 0);
    // The closing quote is drawn but has no source position, so the line's end stays at the text's
    // size, 16, although the drawn string is one character longer than the word.
    QCOMPARE(page.lines.at(1).end, text.size());
    QCOMPARE(page.lines.at(1).y, 30.0);
    QCOMPARE(page.height, 60.0);
    QCOMPARE(page.lines.at(1).px, 20);
    // The width covers the closing mark too, since it is measured on the drawn text.
    QCOMPARE(page.lines.at(1).width, ModelMeasurer().advance(page.lines.at(1).text, 20, 500, 0));
    // Putting the pages back together returns the skipped leading spaces as well, so no source
    // character is lost by paginating.
    QCOMPARE(pageSource(text, pages), text);
}

void NewsQuoteLayoutTest::cutInsideSentence_data()
{
    QTest::addColumn<bool>("ellipsis");
    QTest::newRow("ellipsis") << true;
    QTest::newRow("no ellipsis") << false;
}

void NewsQuoteLayoutTest::cutInsideSentence()
{
    QFETCH(bool, ellipsis);
    const ModelMeasurer m;
    PageSpec s = spec(2, ellipsis);
    s.closeMark = QStringLiteral("\u201D");
    // A page takes four words, so the six must split after word 4 at position 19, with no stop
    // anywhere to offer a better place.
    const QString text = words(6);
    const QList<PageText> pages = paginate(text, s, m);
    QCOMPARE(pages.size(), 2);
    const QString mark(kContinuationMark);
    const PageText& first = pages.at(0);
    const PageText& second = pages.at(1);
    QCOMPARE(first.end, afterWord(text, 4));
    // The space at 19 belongs to neither page; the second one starts at the next word, position
    // 20.
    QCOMPARE(second.start, afterWord(text, 4) + 1);
    // Both flags tell whether an ellipsis is drawn, not merely that the sentence was cut: with the
    // ellipsis off they stay false even though the break falls at the same place.
    QCOMPARE(first.continues, ellipsis);
    QCOMPARE(second.continued, ellipsis);
    QVERIFY(!first.continued && !second.continues);
    QCOMPARE(first.lines.back().text, words(2) + (ellipsis ? mark : QString()));
    // The closing quote belongs to the last page alone. The first page ends in the ellipsis or in
    // nothing, so a reader isn't told that the quote is over.
    QCOMPARE(second.lines.front().text, (ellipsis ? mark : QString()) + words(2) + QStringLiteral("\u201D"));
    QCOMPARE(second.lines.front().offset, ellipsis ? 1 : 0);
    QCOMPARE(second.lines.front().start, second.start);
    QCOMPARE(second.lines.front().end, text.size());
    QCOMPARE(first.lines.back().end, first.end);
    QCOMPARE(pageSource(text, pages), text);
}

void NewsQuoteLayoutTest::breakPrefersSentenceEnds_data()
{
    QTest::addColumn<QString>("mark");
    QTest::addColumn<int>("lastWord");
    QTest::addColumn<bool>("continues");
    // A full page would reach word 4, but a stop after word 3 wins: the page ends there with one
    // word on its second line, and needs no ellipsis. The comma row shows that other punctuation
    // doesn't attract the break.
    QTest::newRow("full stop") << QStringLiteral(".") << 3 << false;
    QTest::newRow("full stop, closing quote") << QStringLiteral(".\u201D") << 3 << false;
    QTest::newRow("comma") << QStringLiteral(",") << 4 << true;
}

void NewsQuoteLayoutTest::breakPrefersSentenceEnds()
{
    QFETCH(QString, mark);
    QFETCH(int, lastWord);
    QFETCH(bool, continues);
    const ModelMeasurer m;
    const QString text = words(6, 3, mark);
    const QList<PageText> pages = paginate(text, spec(2), m);
    QVERIFY(pages.size() >= 2);
    QCOMPARE(pages.at(0).end, afterWord(text, lastWord));
    QCOMPARE(pages.at(0).continues, continues);
    // The two sides of a break must agree: either both pages carry the ellipsis or neither does.
    QCOMPARE(pages.at(1).continued, continues);
    QCOMPARE(pages.at(0).lines.back().text.endsWith(kContinuationMark), continues);
}

void NewsQuoteLayoutTest::paragraphGap()
{
    const ModelMeasurer m;
    // Line feeds with only spaces between them still make a paragraph break. The four separating
    // characters are skipped, so the second line starts at 8 of 12.
    const QString twoParagraphs = kWord + QStringLiteral(" \n \n") + kWord;
    QList<PageText> pages = paginate(twoParagraphs, spec(5), m);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.front().lines.size(), 2);
    // One line step of 30 plus the gap of 12. The height, 72, adds the second line's own 30.
    QCOMPARE(pages.front().lines.at(1).y, 42.0);
    QCOMPARE(pages.front().lines.at(1).start, twoParagraphs.size() - kWord.size());
    QCOMPARE(pages.front().height, 72.0);

    // A single line feed ends the line but not the paragraph, so no gap is added.
    const QString oneFeed = kWord + QStringLiteral("\n") + kWord;
    pages = paginate(oneFeed, spec(5), m);
    QCOMPARE(pages.front().lines.size(), 2);
    QCOMPARE(pages.front().lines.at(1).y, 30.0);
    QCOMPARE(pages.front().height, 60.0);

    // A page break at a paragraph break marks nothing, and the next page
    // starts at the next paragraph.
    const QString paragraphs = words(4) + QStringLiteral("\n\n") + words(4);
    // The page is 90 high. The first paragraph takes 60, and the gap with one more line would
    // reach 60 + 12 + 30 = 102, so the second paragraph can't begin here.
    pages = paginate(paragraphs, spec(3), m);
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages.at(0).end, words(4).size());
    QVERIFY(!pages.at(0).continues && !pages.at(1).continued);
    // Both line feeds are skipped: the first page ends at 19 and the second starts at 21.
    QCOMPARE(pages.at(1).start, words(4).size() + 2);
}

void NewsQuoteLayoutTest::minLinesRule_data()
{
    // Four lines a page (eight words), so a nicer break keeps two lines.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lastWord");
    // Breaking at the stop after word 1 would leave a page of one line out of four. The sentence
    // preference gives way and the page fills to word 8.
    QTest::newRow("sentence end after one line: filled up") << words(12, 1, QStringLiteral(".")) << 8;
    // Word 3 stands on the second line, so the page keeps the two lines required and ends at the
    // stop, although half of it stays empty.
    QTest::newRow("sentence end after two lines: taken") << words(12, 3, QStringLiteral(".")) << 3;
    // The paragraph break after one line is passed over, and its gap costs a line: 30 + 12 + 2 x
    // 30 = 102, while a fourth line would reach 132 of 120. Three lines hold 1 + 2 + 2 = 5 words.
    QTest::newRow("paragraph after one line: filled up")
        << kWord + QStringLiteral("\n\n") + words(11) << 5;
    // A third line would still fit at 60 + 12 + 30 = 102, yet the page stops at the paragraph
    // break because it already has two lines.
    QTest::newRow("paragraph after two lines: taken") << words(3) + QStringLiteral("\n\n") + words(9) << 3;
}

void NewsQuoteLayoutTest::minLinesRule()
{
    QFETCH(QString, text);
    QFETCH(int, lastWord);
    const ModelMeasurer m;
    const QList<PageText> pages = paginate(text, spec(4), m);
    QVERIFY(pages.size() >= 2);
    QCOMPARE(pages.at(0).end, afterWord(text, lastWord));
    QCOMPARE(pageSource(text, pages), text);
}

void NewsQuoteLayoutTest::longWordSqueezes()
{
    const ModelMeasurer m;
    const QString run(40, QLatin1Char('a')); // one piece 432 wide
    // The run has no place to break and is more than twice the line's width. It must still come
    // out whole on one page, marked squeezed, and not be dropped or cut. bodyPages turns that mark
    // into a flag on the layout.
    const QList<PageText> pages = paginate(run, spec(1), m);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages.front().squeezed);
    QCOMPARE(pages.front().end, run.size());
}

void NewsQuoteLayoutTest::speakerPagesShrink_data()
{
    // Three words of 가나다라 take two lines only at 24 px or less.
    QTest::addColumn<int>("px");
    QTest::addColumn<int>("minPx");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("shownPx");
    QTest::addColumn<int>("lineStep");
    // At 28 px two words need 2 x 108.08 + 7.28 = 223.44, so each word takes a line and the third
    // needs another page. At 24 px they need 191.52 and all three fit on two lines. The line step
    // shrinks in proportion.
    QTest::newRow("fits at P - 4") << 28 << 20 << 1 << 24 << 34; // round(40 x 24 / 28)
    // 24 px lies below the limit of 26, so one page can't be reached. The text then returns to the
    // full 28 px with its full line step, rather than being small and still on two pages.
    QTest::newRow("never below minPx") << 28 << 26 << 2 << 28 << 40;
    // minPx limits the shrinking only; a text that starts below it is not enlarged.
    QTest::newRow("P below minPx") << 20 << 24 << 1 << 20 << 40;
}

void NewsQuoteLayoutTest::speakerPagesShrink()
{
    QFETCH(int, px);
    QFETCH(int, minPx);
    QFETCH(int, pages);
    QFETCH(int, shownPx);
    QFETCH(int, lineStep);
    const ModelMeasurer m;
    PageSpec s = spec(2);
    s.px = px;
    s.lineStep = 40;
    s.maxHeight = 1000; // replaced by lines x line step
    // The 2 is the number of lines a page may hold. At the full size it allows 2 x 40 = 80 px,
    // whatever maxHeight says.
    const QList<PageText> result = quotelayout::speakerPages(words(3), s, minPx, 2, m);
    QCOMPARE(result.size(), pages);
    for (const PageText& page : result) {
        // The size is chosen for the whole text, so pages of one speech never differ in size.
        for (const QuoteLine& line : page.lines)
            QCOMPARE(line.px, shownPx);
        if (page.lines.size() > 1)
            QCOMPARE(page.lines.at(1).y, double(lineStep));
        QVERIFY(page.lines.size() <= 2);
    }
}

void NewsQuoteLayoutTest::moreTextNeverFewerPages()
{
    // Korean sentences with numbers, dates and times (kept whole by the
    // break units), paragraphs of three, as the basic social post's body.
    const QStringList sentences{QStringLiteral("오늘 오전 10시 30분 시민 3천여 명이 모였습니다."),
                                QStringLiteral("2026년 12월 19일까지 답변을 요구했습니다,"),
                                QStringLiteral("경찰은 도로 두 곳을 \u201C임시로\u201D 통제했다\u201D고 밝혔다.")};
    PageSpec s;
    s.width = 984;
    s.px = 36;
    s.lineStep = 56;
    s.paragraphGap = 28;
    // Nine lines of 56, fewer where paragraph gaps of 28 come in.
    s.maxHeight = 504;
    s.ellipsis = true;
    s.balance = true;
    s.openMark = QStringLiteral("\u201C");
    s.closeMark = QStringLiteral("\u201D");
    const ModelMeasurer m;
    QString text;
    qsizetype before = 0;
    for (int i = 0; i < 60; ++i) {
        // Every third sentence opens a new paragraph; the others follow after a space.
        if (i > 0)
            text += i % 3 == 0 ? QStringLiteral("\n\n") : QStringLiteral(" ");
        text += sentences.at(i % sentences.size());
        const QList<PageText> pages = paginate(text, s, m);
        // Someone typing more text must not see the page count drop. The preference for nicer
        // breaks could cause that by moving earlier breaks, so the text is paginated afresh after
        // each added sentence and compared with the count before.
        QVERIFY(pages.size() >= before);
        before = pages.size();
        QCOMPARE(pageSource(text, pages), text);
        for (const PageText& page : pages) {
            QVERIFY(page.height <= s.maxHeight + 0.5);
            QVERIFY(!page.squeezed);
        }
    }
    // Guards the loop itself: if everything fitted on a few pages, the comparison above would
    // prove little.
    QVERIFY(before > 3);

    // Without a line step every page fits: one page.
    s.lineStep = 0;
    s.paragraphGap = 0;
    QCOMPARE(paginate(text, s, m).size(), 1);
}

void NewsQuoteLayoutTest::revealSteps_data()
{
    QTest::addColumn<QuoteTemplate>("cardTemplate");
    QTest::addColumn<bool>("highlightStep");
    QTest::addColumn<int>("itemSteps");
    QTest::addColumn<QList<QuotePage>>("pages");
    QTest::addColumn<QList<QuoteStep>>("steps");
    // Each expected step below lists page, stage within the page, whether highlights show, how
    // many pull-outs show and how many items show. The second page has highlights and one
    // pull-out, the first has neither.
    const QList<QuotePage> twoPages{page(0), page(40, true, {0})};
    // Page 1 takes three stages: plain text, then highlights, then the pull-out. Page 0 has
    // nothing to reveal and takes one.
    QTest::newRow("article, highlight step")
        << QuoteTemplate::Article << true << 0 << twoPages
        << QList<QuoteStep>{{0, 0, false, 0, 0}, {1, 0, false, 0, 0}, {1, 1, true, 0, 0}, {1, 2, true, 1, 0}};
    // Without the separate step the highlights come with the text, so the second page has two
    // stages. The first page's flag stays false because it has no highlights.
    QTest::newRow("article, highlights at once")
        << QuoteTemplate::Article << false << 0 << twoPages
        << QList<QuoteStep>{{0, 0, false, 0, 0}, {1, 0, true, 0, 0}, {1, 1, true, 1, 0}};
    // A speech card shows its highlights at once even with highlightStep on.
    QTest::newRow("speech: no highlight stage")
        << QuoteTemplate::Speech << true << 0 << QList<QuotePage>{page(0, true)}
        << QList<QuoteStep>{{0, 0, true, 0, 0}};
    // The first stage already shows one item, so three items make three steps, not four.
    QTest::newRow("items one by one")
        << QuoteTemplate::Bars << true << 1 << QList<QuotePage>{page(0, false, {}, {0, 1, 2})}
        << QList<QuoteStep>{{0, 0, false, 0, 1}, {0, 1, false, 0, 2}, {0, 2, false, 0, 3}};
    QTest::newRow("items at once")
        << QuoteTemplate::Bars << true << 0 << QList<QuotePage>{page(0, false, {}, {0, 1, 2})}
        << QList<QuoteStep>{{0, 0, false, 0, 3}};
}

void NewsQuoteLayoutTest::revealSteps()
{
    QFETCH(QuoteTemplate, cardTemplate);
    QFETCH(bool, highlightStep);
    QFETCH(int, itemSteps);
    QFETCH(QList<QuotePage>, pages);
    QFETCH(QList<QuoteStep>, steps);
    Card card;
    card.settings.cardTemplate = cardTemplate;
    card.settings.highlightStep = highlightStep;
    card.settings.itemSteps = itemSteps;
    // steps() derives everything from the pages in the layout, so they must be in place before it
    // is called.
    card.layout.pages = pages;
    card.builder.steps();
    QCOMPARE(card.layout.steps, steps);
}

void NewsQuoteLayoutTest::stepLookups()
{
    QuoteLayout layout;
    // An empty layout answers with page 0, step 0 and one stage, so lookups made before anything
    // is built still return a value.
    QCOMPARE(layout.pageOf(10), 0);
    QCOMPARE(layout.stepIndexFor(10, 3), 0);
    QCOMPARE(layout.stagesOf(0), 1);
    layout.pages = {page(0), page(40, true, {0})};
    layout.steps = {{0, 0, false, 0, 0}, {1, 0, false, 0, 0}, {1, 1, true, 0, 0}, {1, 2, true, 1, 0}};
    // A page owns the positions from its start up to the next page's start; the last page also
    // takes everything beyond it.
    QCOMPARE(layout.pageOf(39), 0);
    QCOMPARE(layout.pageOf(40), 1);
    QCOMPARE(layout.pageOf(1000), 1);
    QCOMPARE(layout.stagesOf(1), 3);
    QCOMPARE(layout.stagesOf(0), 1);
    QCOMPARE(layout.firstStepOf(1), 1);
    // The stage is held within the page's own steps, 1 to 3, so stage 7 gives the last of them and
    // doesn't run on to another page. Stage 1 gives 1 + 1 = 2, and a negative stage the page's
    // first step.
    QCOMPARE(layout.stepIndexFor(40, 7), 3); // clamped into page 1
    QCOMPARE(layout.stepIndexFor(45, 1), 2);
    QCOMPARE(layout.stepIndexFor(40, -2), 1);
    QCOMPARE(layout.stepIndexFor(-5, 4), 0); // before every page: page 0
}

void NewsQuoteLayoutTest::geometryEquality()
{
    QuoteGeometry a;
    QuoteGeometry b;
    QVERIFY(a == b);
    // QRectF compares its numbers with a small tolerance, so rounding noise in the region doesn't
    // make two geometries differ; a thousandth of a pixel does.
    b.region.setWidth(1728 * (1 + 1e-14));
    QVERIFY(a == b);
    b.region.setWidth(1728.001);
    QVERIFY(!(a == b));
    b = a;
    // This plain number has no such tolerance: even a difference of 1e-14 counts as a change.
    b.bottomLimit = -1 + 1e-14; // exact
    QVERIFY(!(a == b));
    b = a;
    b.boxed = true;
    QVERIFY(!(a == b));
}

void NewsQuoteLayoutTest::fitCardKeepsInsideRegion()
{
    Card card; // region 96, 128, 1728 x 756
    // Only the vertical fit is handled: x 10 lies left of the region's 96 and is kept.
    QCOMPARE(card.builder.fitCard(QRectF(10, 128, 500, 756)), QRectF(10, 128, 500, 756));
    // A card that starts above the region is centred in its height: 128 + (756 - 300) / 2 = 356.
    QCOMPARE(card.builder.fitCard(QRectF(10, 50, 500, 300)), QRectF(10, 356, 500, 300));
    // A card taller than the region is cut to the region's height and starts at its top.
    QCOMPARE(card.builder.fitCard(QRectF(10, 100, 500, 1000)), QRectF(10, 128, 500, 756));
    card.geometry.region = QRectF(0, 500, 800, 60);
    // The height doesn't drop below 120, so in a region only 60 high the card runs from 500 to
    // 620, past the region's bottom at 560.
    QCOMPARE(card.builder.fitCard(QRectF(0, 0, 100, 300)), QRectF(0, 500, 100, 120));
}

void NewsQuoteLayoutTest::textRuns()
{
    QuoteSettings settings;
    QuotePeople people;
    QuoteGeometry geometry;
    EmMeasurer em; // every code unit one pixel size wide
    QuoteLayout layout;
    quotelayout::Builder builder(settings, people, geometry, em, &layout);

    // An empty string takes no width and leaves no run behind, so callers needn't test for it. The
    // maximum width of 0 in this and the next calls means no limit.
    QCOMPARE(builder.text(0, QString(), QPointF(500, 100), 20, 500, QuoteRole::Ink, Qt::AlignRight, 0, 0, "name"),
             0.0);
    QVERIFY(layout.texts.isEmpty());
    const QString six = QStringLiteral("abcdef"); // 120 at 20 px
    QCOMPARE(builder.text(1, six, QPointF(500, 100), 20, 700, QuoteRole::Ink, Qt::AlignRight, 0, 0, "name"), 120.0);
    // The point is the anchor, and the stored x is the left edge worked out from the alignment:
    // 500 - 120 when right-aligned, 500 - 60 when centred.
    QCOMPARE(layout.texts.back().x, 380.0);
    QCOMPARE(layout.texts.back().y, 100.0);
    QCOMPARE(layout.texts.back().layer, 1);
    QCOMPARE(layout.texts.back().weight, 700);
    QCOMPARE(layout.texts.back().role, QuoteRole::Ink);
    builder.text(0, six, QPointF(500, 100), 20, 500, QuoteRole::Ink, Qt::AlignHCenter, 0, 0, "name");
    QCOMPARE(layout.texts.back().x, 440.0);
    builder.text(0, six, QPointF(500, 100), 20, 500, QuoteRole::Ink, Qt::AlignLeft, 0, 0, "name");
    QCOMPARE(layout.texts.back().x, 500.0);

    // 200 wide at 40 px: drawn at the largest even step that fits 130.
    const QString five = QStringLiteral("abcde");
    // Shrinking is tried before squeezing. Five characters in 130 allow 26 px exactly, so the
    // scale stays 1.
    QCOMPARE(builder.text(0, five, QPointF(0, 0), 40, 500, QuoteRole::Ink, Qt::AlignLeft, 130, 24, "name"), 130.0);
    QCOMPARE(layout.texts.back().px, 26);
    QCOMPARE(layout.texts.back().scale, 1.0);
    // Squeezed at the smallest size, within 8 %: 125 wide at 25 px in 120.
    QCOMPARE(builder.text(0, five, QPointF(0, 0), 27, 500, QuoteRole::Ink, Qt::AlignLeft, 120, 25, "name"), 120.0);
    QCOMPARE(layout.texts.back().px, 25);
    // 120 / 125. A squeeze this slight is accepted silently, so neither squeezed nor a flag is
    // set; the returned width is the drawn 120, not the measured 125.
    QCOMPARE(layout.texts.back().scale, 0.96);
    QVERIFY(!layout.squeezed);
    QVERIFY(layout.flags.isEmpty());
}

void NewsQuoteLayoutTest::textRunFlagsOnce()
{
    Card card;
    // At the smallest size, 24 px, these 14 syllables are still about 324 wide. Fitting them into
    // 100 goes far beyond the accepted 8 %.
    const QString name = QStringLiteral("가나다라마바사아자차카타파하");
    for (int i = 0; i < 3; ++i)
        card.builder.text(0, name, QPointF(0, 0), 40, 700, QuoteRole::Ink, Qt::AlignLeft, 100, 24, "name");
    card.builder.text(0, name, QPointF(0, 0), 40, 700, QuoteRole::Ink, Qt::AlignLeft, 100, 24, "context");
    card.builder.text(0, name, QPointF(0, 0), 40, 700, QuoteRole::Ink, Qt::AlignLeft, 100, 24, "name");
    QVERIFY(card.layout.squeezed);
    // Flags are kept once for each key in the order they first occur, however many runs raise
    // them, so the later repeat of the first key adds nothing.
    QCOMPARE(card.layout.flags, QStringList({QStringLiteral("name"), QStringLiteral("context")}));
    // A run that doesn't fit is still drawn, squeezed; the flag doesn't replace it.
    QCOMPARE(card.layout.texts.size(), 5);
    QCOMPARE(card.layout.texts.front().px, 24);
}

void NewsQuoteLayoutTest::markHighlights()
{
    Card card;
    QuoteLine line;
    line.text = QStringLiteral("\u201C\u2026가나다라");
    // The drawn text has six characters but only four come from the source, 10 to 14; offset skips
    // the two marks.
    line.start = 10;
    line.end = 14;
    line.offset = 2;
    line.px = 20;
    line.weight = 500;
    // From before the line into it: from the first source character, past
    // the two marks (6 + 20 wide).
    card.builder.mark(line, {TextSpan{5, 12}, TextSpan{14, 20}, TextSpan{13, 13}});
    // Spans are half-open and cut to the line. 5 to 12 becomes 10 to 12, while 14 to 20 starts
    // where the line ends and 13 to 13 is empty, so neither of these leaves a highlight.
    QCOMPARE(line.highlights.size(), 1);
    QCOMPARE(line.highlights.at(0).first, 26.0);
    QCOMPARE(line.highlights.at(0).second, 26.0 + 2 * 19.3);
    line.highlights.clear();
    // A squeezed line is drawn narrower, so its highlights must shrink by the same factor or they
    // would slide off their words: 64.6 becomes 32.3 and 103.2 becomes 51.6.
    line.scale = 0.5;
    card.builder.mark(line, {TextSpan{12, 30}});
    QCOMPARE(line.highlights.at(0).first, (26.0 + 2 * 19.3) * 0.5);
    QCOMPARE(line.highlights.at(0).second, (26.0 + 4 * 19.3) * 0.5);
}

void NewsQuoteLayoutTest::bodyPages()
{
    Card empty;
    empty.builder.bodyPages(spec(2), 100, 300, QuoteRole::CardInk);
    // A card without text still gets one default page, though paginate gives none, so steps and
    // pull-outs have a page to belong to.
    QCOMPARE(empty.layout.pages, QList<QuotePage>{QuotePage()});

    Card card;
    card.settings.text = words(6);
    // The span covers just the first word, so the first page alone may report highlights.
    card.settings.highlights = {TextSpan{0, 4}};
    card.builder.bodyPages(spec(2), 100, 300, QuoteRole::Ink);
    QCOMPARE(card.layout.pages.size(), 2);
    const QuotePage& first = card.layout.pages.at(0);
    QCOMPARE(first.start, 0);
    QVERIFY(first.continues && first.hasHighlights);
    QCOMPARE(first.lines.at(1).x, 100.0);
    // Page lines count from 0; the builder moves them to the body's origin, here 300 + 30.
    QCOMPARE(first.lines.at(1).y, 330.0);
    QCOMPARE(first.lines.at(1).role, QuoteRole::Ink);
    QCOMPARE(first.lines.at(0).highlights.size(), 1);
    // The drawn characters count, spaces and ellipsis included: 9 + 9 + 1 = 19.
    QCOMPARE(first.chars, words(2).size() * 2 + 1); // with the "…"
    QCOMPARE(first.pullouts, QList<int>());
    const QuotePage& second = card.layout.pages.at(1);
    QCOMPARE(second.start, afterWord(card.settings.text, 4) + 1);
    QVERIFY(second.continued && !second.hasHighlights);
    QVERIFY(!card.layout.squeezed);

    Card squeezed;
    squeezed.settings.text = QString(40, QLatin1Char('a'));
    squeezed.builder.bodyPages(spec(2), 0, 0, QuoteRole::Ink);
    QCOMPARE(squeezed.layout.flags, QStringList{QStringLiteral("body")});
}

void NewsQuoteLayoutTest::marksAndSocialLines()
{
    using namespace quotelayout;
    // No mark is added when the text, leading blanks aside, already opens with a quote of its own,
    // straight, curly or corner; otherwise the quote would be doubled. closeMark follows the same
    // rule at the end, past trailing blanks.
    QCOMPARE(openMark(QStringLiteral("  \u201C말")), QString());
    QCOMPARE(openMark(QStringLiteral("\"말")), QString());
    QCOMPARE(openMark(QStringLiteral("\u300C말")), QString());
    QCOMPARE(openMark(QStringLiteral("말")), QStringLiteral("\u201C"));
    QCOMPARE(openMark(QString()), QStringLiteral("\u201C"));
    QCOMPARE(closeMark(QStringLiteral("말\u300D ")), QString());
    QCOMPARE(closeMark(QStringLiteral("말\u201D")), QString());
    QCOMPARE(closeMark(QStringLiteral("말.")), QStringLiteral("\u201D"));
    QCOMPARE(scaled(37, 0.5, 12), 19); // 18.5 rounds up
    // 10 would fall below the minimum of 12, so the minimum wins.
    QCOMPARE(scaled(20, 0.5, 12), 12);

    QuoteSettings settings;
    settings.handle = QStringLiteral(" desk ");
    settings.posted = QStringLiteral("  ");
    settings.platform = QStringLiteral("web");
    // Parts are trimmed and blank ones left out before joining, so the blank date between the
    // other two leaves no second separator.
    QCOMPARE(snsSecondLine(settings), QStringLiteral("desk \u00B7 web"));
    settings.handle.clear();
    settings.platform.clear();
    QCOMPARE(snsSecondLine(settings), QString());
    QuotePeople people;
    people.name = QStringLiteral("김기자");
    settings.account = QStringLiteral("  ");
    // A blank account falls back to the resolved speaker's name.
    QCOMPARE(snsName(settings, people), QStringLiteral("김기자"));
    settings.account = QStringLiteral(" @desk ");
    QCOMPARE(snsName(settings, people), QStringLiteral("@desk"));
}

void NewsQuoteLayoutTest::resolvePeople()
{
    QuoteSettings settings;
    settings.speakers[0].person = QStringLiteral("p1");
    settings.speakers[0].name = QStringLiteral("own");
    settings.speakers[1].person = QStringLiteral("p2");
    settings.speakers[1].name = QStringLiteral("second");
    settings.speakers[1].title = QStringLiteral("own title");
    const Person earlier = person(QStringLiteral("p1"), QStringLiteral("earlier"), QStringLiteral("a"), true);
    const Person later = person(QStringLiteral("p1"), QStringLiteral("later"), QStringLiteral("b"), false);
    // Two entries share an id and the later one wins as a whole: its missing photo isn't filled
    // from the earlier entry.
    QuotePeople people = resolveQuotePeople(settings, {earlier, later});
    QCOMPARE(people.name, QStringLiteral("later"));
    QCOMPARE(people.title, later.displayText());
    QVERIFY(!people.hasPhoto);
    // When the id is not in the list, the name and title typed for the speaker are used.
    QCOMPARE(people.name2, QStringLiteral("second")); // no such person
    QCOMPARE(people.title2, QStringLiteral("own title"));
    QVERIFY(!people.hasPhoto2);

    // A person without a name: the speaker's own name, the person's title
    // line and photo.
    const Person nameless = person(QStringLiteral("p1"), QString(), QStringLiteral("c"), true);
    people = resolveQuotePeople(settings, {nameless});
    // The fallback goes field by field: an empty name gives way to the speaker's own, while the
    // title line and photo still come from the person.
    QCOMPARE(people.name, QStringLiteral("own"));
    QCOMPARE(people.title, nameless.displayText());
    QVERIFY(people.hasPhoto);
    settings.speakers = {};
    QCOMPARE(resolveQuotePeople(settings, {nameless}), QuotePeople());
}

void NewsQuoteLayoutTest::resolveOutlet()
{
    Outlet wide;
    wide.id = QStringLiteral("o_1");
    wide.name = QStringLiteral("Daily News");
    wide.shortName = QStringLiteral("  ");
    wide.shape = OutletShape::Plain;
    // Twice as wide as high, which gives the aspect of 2 expected below.
    wide.logo = test::encoded(test::filled(200, 100, Qt::red), "PNG");
    Outlet broken;
    broken.id = QStringLiteral("o_2");
    broken.name = QStringLiteral("Broken");
    broken.shortName = QStringLiteral(" BR ");
    broken.logo = QByteArray("not a picture");
    const QList<Outlet> outlets{wide, broken};

    QuoteSettings settings;
    settings.source.provider = QStringLiteral("  Wire  ");
    settings.outlet = QStringLiteral("o_1");
    settings.outletShort = true; // blank short name: the full name
    QuotePeople people = resolveQuotePeople(settings, {}, outlets);
    // The short name is asked for, but it holds only blanks and would leave the card without an
    // outlet name.
    QCOMPARE(people.outlet, QStringLiteral("Daily News"));
    QVERIFY(people.hasLogo && !people.roundLogo);
    QCOMPARE(people.logoAspect, 2.0);

    settings.outlet = QStringLiteral("o_2");
    // people still holds the first outlet's values. Resolving again must overwrite all of them, or
    // the old logo flag and aspect would stay with the new name.
    resolveQuoteOutlet(settings, outlets, &people);
    QCOMPARE(people.outlet, QStringLiteral("BR"));
    // The logo bytes can't be decoded, so the card goes without a logo and the aspect returns to
    // 1. The shape was left at its default, which counts as round.
    QVERIFY(!people.hasLogo && people.roundLogo);
    QCOMPARE(people.logoAspect, 1.0);

    settings.outlet = QStringLiteral("o_missing");
    resolveQuoteOutlet(settings, outlets, &people);
    // An unknown outlet id falls back to the source's provider, trimmed.
    QCOMPARE(people.outlet, QStringLiteral("Wire"));
    QVERIFY(!people.hasLogo);
}

void NewsQuoteLayoutTest::pulloutPages()
{
    Card card;
    // The 7 is a leftover index that placing must replace, not extend.
    card.layout.pages = {page(0, false, {7}), page(100)};
    card.settings.pullouts = {pullout(QStringLiteral("하나"), -1), pullout(QStringLiteral("둘"), 500),
                              pullout(QStringLiteral("셋"), 50), pullout(QStringLiteral("넷"), 0)};
    card.builder.placePullouts(socialPost(200, 1400, 900));
    // An anchor before the first page goes to page 0, one past the end to the last page. A page
    // stores indices into the settings' pull-outs, so 0 and 2 share the first page.
    QCOMPARE(card.layout.pages.at(0).pullouts, QList<int>({0, 2}));
    QCOMPARE(card.layout.pages.at(1).pullouts, QList<int>({1}));
    QCOMPARE(card.layout.pullouts.size(), 3); // the fourth is never placed
    QCOMPARE(card.layout.pullouts.at(0).index, 0);
    // Boxes are listed page by page, so their order differs from the settings; index leads back to
    // the pull-out each one shows.
    QCOMPARE(card.layout.pullouts.at(1).index, 2);
    QCOMPARE(card.layout.pullouts.at(2).index, 1);

    Card none;
    none.layout.pages = {page(0, false, {1})};
    none.builder.placePullouts(socialPost(200, 1400, 900));
    // Old indices are cleared even when there is nothing to place; steps() would otherwise add a
    // stage for a pull-out that has no box.
    QVERIFY(none.layout.pages.at(0).pullouts.isEmpty());
    QVERIFY(none.layout.pullouts.isEmpty());
}

void NewsQuoteLayoutTest::pulloutBoxes()
{
    // The basic social post card: boxes right-aligned to R + 160, stacked up
    // from B - 40.
    Card card;
    card.layout.pages = {page(0)};
    card.settings.pullouts = {pullout(QStringLiteral("가나"), 0), pullout(QStringLiteral("가나다라 마바"), 0)};
    card.builder.placePullouts(socialPost(200, 1400, 900));
    QCOMPARE(card.layout.pullouts.size(), 2);
    const QuotePulloutBox& upper = card.layout.pullouts.at(0);
    const QuotePulloutBox& lower = card.layout.pullouts.at(1);
    // Stacking starts at the bottom with the last pull-out, so the boxes still read from top to
    // bottom in the settings' order.
    QCOMPARE(lower.rect.bottom(), 860.0);
    QCOMPARE(upper.rect.bottom(), lower.rect.top() - 24);
    QCOMPARE(upper.rect.height(), 104.0); // one line at 56: 76 + 28
    QCOMPARE(upper.rect.right(), 1560.0);
    QCOMPARE(lower.rect.right(), 1560.0);
    QCOMPARE(upper.rect.width(), 2 * 0.965 * 56 + 72); // the line and 36 a side
    QCOMPARE(upper.lines.size(), 1);
    const QuoteLine& line = upper.lines.front();
    QCOMPARE(line.text, QStringLiteral("가나"));
    QCOMPARE(line.end, 2);
    QCOMPARE(line.x, upper.rect.left() + 36);
    // Half the 28 of padding, half the line step of 76, then 0.36 of the size from the line's
    // middle down to the baseline: 72.16 below the box's top.
    QCOMPARE(line.y, upper.rect.top() + 14 + 38 + 0.36 * 56);
    QCOMPARE(line.px, 56);
    QCOMPARE(line.weight, 800);
    QCOMPARE(line.role, QuoteRole::PulloutInk);
    QVERIFY(!card.layout.squeezed);
}

void NewsQuoteLayoutTest::fullPulloutSizes_data()
{
    QTest::addColumn<double>("side");
    QTest::addColumn<int>("px");
    QTest::newRow("400: raised to 36") << 400.0 << 36;
    QTest::newRow("1080") << 1080.0 << 92;
    QTest::newRow("2000: at most 100") << 2000.0 << 100;
}

void NewsQuoteLayoutTest::fullPulloutSizes()
{
    QFETCH(double, side);
    QFETCH(int, px);
    Card card;
    card.layout.pages = {page(0)};
    card.settings.pullouts = {pullout(QStringLiteral("가나"), 0)};
    const QRectF box(0, 0, 1920, 1080);
    // side sets the text size, held between 36 and 100, and 40 is the distance kept from the box's
    // right and bottom edges.
    card.builder.fullPullouts(box, side, 40);
    QCOMPARE(card.layout.pullouts.size(), 1);
    const QuotePulloutBox& out = card.layout.pullouts.front();
    QCOMPARE(out.lines.front().px, px);
    // The line step and padding keep the proportions of the 56 px box. At 92 px the step is
    // 124.86, rounded to 125, and the box is 125 + 28 x 125 / 76, about 171 high.
    const double ls = std::max(std::lround(px / 56.0 * 76.0), 1L);
    QCOMPARE(out.rect.height(), ls + 28 * ls / 76);
    QCOMPARE(out.rect.bottom(), 1040.0);
    QCOMPARE(out.rect.right(), 1880.0);
}

void NewsQuoteLayoutTest::topDownOverflowFlagsOnce()
{
    Card card;
    card.layout.pages = {page(0)};
    card.settings.pullouts = {pullout(QStringLiteral("가나"), 0), pullout(QStringLiteral("다라"), 0),
                              pullout(QStringLiteral("마바"), 0)};
    quotelayout::PulloutScheme scheme;
    scheme.left = 1300;
    scheme.right = 1824;
    // With topDown set, x is the left edge and y the top of the first box, where the other scheme
    // takes them as right edge and bottom.
    scheme.topDown = true;
    scheme.x = 1300;
    scheme.y = 300;
    scheme.gap = 28;
    // The boxes end at 404, 536 and 668, so two of the three pass this limit. They keep their
    // places and sizes, and the flag is still raised just once.
    scheme.overflow = 500;
    card.builder.placePullouts(scheme);
    QCOMPARE(card.layout.pullouts.size(), 3);
    QCOMPARE(card.layout.pullouts.at(1).rect.top(), 300.0 + 104 + 28);
    QCOMPARE(card.layout.pullouts.at(2).rect.top(), 300.0 + 2 * (104 + 28));
    QCOMPARE(card.layout.pullouts.at(2).rect.left(), 1300.0);
    QCOMPARE(card.layout.flags, QStringList{QStringLiteral("pullout")});
}

// Runs without a GUI application. That suffices because text is measured by the model and no fonts
// are needed.
QTEST_GUILESS_MAIN(NewsQuoteLayoutTest)
#include "tst_newsquotelayout.moc"
