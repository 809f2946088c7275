// The quote card layout engine measured with the model (Hangul syllables
// 0.965 em): text pagination with its marks, sentence and paragraph
// preferences and the speech cards' shrinking.
#include "news/quotepages.h"
#include "news/textmeasure.h"

#include <QTest>

using namespace tolv::news;

namespace {

// The breaks expected at 20 px rest on these widths: two words and their space take 159.6 of the
// 200 px line and a third word would bring it to 242, so the room left takes a mark without moving
// a break.
const QString kWord = QStringLiteral("가나다라"); // 77.2 wide at 20 px, a space 5.2

// n words joined by single spaces, with mark appended to word number at
// (from 1) when at > 0.
QString words(int n, int at = 0, const QString& mark = QString())
{
    QStringList list;
    for (int i = 1; i <= n; ++i)
        list.append(i == at ? kWord + mark : kWord);
    return list.join(QLatin1Char(' '));
}

// 20 px Hangul on a 200 px line: two words a line; lines lines a page.
PageSpec spec(int lines, bool ellipsis = true)
{
    PageSpec s;
    s.width = 200;
    s.px = 20;
    s.weight = 500;
    s.lineStep = 30;
    // The height is an exact number of line steps, so a paragraph gap costs a page one line:
    // spec(3) is 90 high, while two lines, a gap of 12 and a third line need 102.
    s.maxHeight = 30.0 * lines;
    s.paragraphGap = 12;
    s.ellipsis = ellipsis;
    return s;
}

// The source position after word number n (from 1) of words().
int afterWord(const QString& text, int n)
{
    int found = 0;
    for (int i = 0; i < text.size(); ++i) {
        // A mark stuck to a word counts as part of it, so in words(6, 3, ".") word 3 ends at 15,
        // not 14. The increment stands last in the condition so that it runs at word ends only.
        if (!text.at(i).isSpace() && (i + 1 == text.size() || text.at(i + 1).isSpace()) && ++found == n)
            return i + 1;
    }
    // With fewer than n words the result is no valid position, so a wrong row fails its
    // comparison.
    return -1;
}

} // namespace

// Each case builds its own spec and measurer, so the cases can run alone or in any order. Qt Test
// pairs a slot with the _data slot of the same name and runs it once per row.
class NewsQuoteLayoutTest : public QObject {
    Q_OBJECT

private slots:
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
};

void NewsQuoteLayoutTest::sentenceEnds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pos");
    QTest::addColumn<bool>("end");
    // pos is the index just behind the characters judged: 3 follows the stop here, 4 follows the
    // closing quote in the next row.
    QTest::newRow("stop, space") << QStringLiteral("가나. 다") << 3 << true;
    QTest::newRow("stop, closing quote") << QStringLiteral("가나.\u201D 다") << 4 << true;
    QTest::newRow("stop, two closers") << QStringLiteral("가나?\u300D) 다") << 5 << true;
    QTest::newRow("comma") << QStringLiteral("가나, 다") << 3 << false;
    QTest::newRow("inside a word") << QStringLiteral("가나.다") << 3 << false;
    QTest::newRow("at the end") << QStringLiteral("가나。") << 3 << true;
    // Closers extend a sentence end but do not make one without a stop before them.
    QTest::newRow("closers only") << QStringLiteral("\u201D\u2019 다") << 2 << false;
    QTest::newRow("position 0") << QStringLiteral(". 다") << 0 << false;
    // The text has two characters, so position 3 lies outside it and must give false.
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
    // Whitespace alone gives an empty list as well, so a caller has to check before taking the
    // first page.
    QVERIFY(paginate(QStringLiteral("  \n\n \t "), spec(3), m).isEmpty());
    QVERIFY(quotelayout::speakerPages(QStringLiteral(" \n "), spec(3), 12, 3, m).isEmpty());
}

void NewsQuoteLayoutTest::shortTextCarriesBothMarks()
{
    const ModelMeasurer m;
    PageSpec s = spec(3);
    s.openMark = QStringLiteral("\u201C");
    s.closeMark = QStringLiteral("\u201D");
    const QString text = QStringLiteral("  ") + words(3);
    const QList<PageText> pages = paginate(text, s, m);
    // A failed QCOMPARE returns from the slot, so this check also guards the access to the first
    // page below.
    QCOMPARE(pages.size(), 1);
    const PageText& page = pages.front();
    QVERIFY(!page.continued && !page.continues && !page.squeezed);
    // The two leading spaces are left out of the page, yet positions still count in the untrimmed
    // text.
    QCOMPARE(page.start, 2);
    QCOMPARE(page.end, text.size());
    QCOMPARE(page.lines.size(), 2);
    QCOMPARE(page.lines.at(0).text, QStringLiteral("\u201C") + words(2));
    // offset is the number of characters put before the source text in the line. The opening mark
    // makes it 1, so source position 2 stands at index 1 of the line; start and end leave the
    // marks out.
    QCOMPARE(page.lines.at(0).offset, 1);
    QCOMPARE(page.lines.at(0).start, 2);
    QCOMPARE(page.lines.at(0).end, 2 + words(2).size());
    QCOMPARE(page.lines.at(1).text, kWord + QStringLiteral("\u201D"));
    QCOMPARE(page.lines.at(1).offset, 0);
    QCOMPARE(page.lines.at(1).end, text.size());
    QCOMPARE(page.lines.at(1).y, 30.0);
    QCOMPARE(page.height, 60.0);
    QCOMPARE(page.lines.at(1).px, 20);
    // The width covers the line as shown, closing mark included.
    QCOMPARE(page.lines.at(1).width, ModelMeasurer().advance(page.lines.at(1).text, 20, 500, 0));
    // The source comes back with its leading spaces and without the added marks.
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
    const QString text = words(6);
    const QList<PageText> pages = paginate(text, s, m);
    QCOMPARE(pages.size(), 2);
    const QString mark(kContinuationMark);
    const PageText& first = pages.at(0);
    const PageText& second = pages.at(1);
    // Four words fill the two lines: the first page ends at 19 and the second starts at 20, so the
    // space between them belongs to neither page.
    QCOMPARE(first.end, afterWord(text, 4));
    QCOMPARE(second.start, afterWord(text, 4) + 1);
    // The flags follow the ellipsis setting, not the cut alone: with it off both stay false
    // although the sentence is broken.
    QCOMPARE(first.continues, ellipsis);
    QCOMPARE(second.continued, ellipsis);
    QVERIFY(!first.continued && !second.continues);
    QCOMPARE(first.lines.back().text, words(2) + (ellipsis ? mark : QString()));
    // The closing mark appears on the last page only, and the continuation mark before the text
    // accounts for the offset of 1 checked next.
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
    // Four words would fit, but the page stops after the third because a sentence ends there; a
    // comma does not count, so that row fills the page.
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
    QCOMPARE(pages.at(1).continued, continues);
    QCOMPARE(pages.at(0).lines.back().text.endsWith(kContinuationMark), continues);
}

void NewsQuoteLayoutTest::paragraphGap()
{
    const ModelMeasurer m;
    const QString twoParagraphs = kWord + QStringLiteral(" \n \n") + kWord;
    QList<PageText> pages = paginate(twoParagraphs, spec(5), m);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.front().lines.size(), 2);
    // The second line sits one line step plus the gap down, 30 + 12. The blank line holding a
    // space still separates paragraphs, while the single feed below only breaks the line and adds
    // no gap.
    QCOMPARE(pages.front().lines.at(1).y, 42.0);
    QCOMPARE(pages.front().lines.at(1).start, twoParagraphs.size() - kWord.size());
    QCOMPARE(pages.front().height, 72.0);

    const QString oneFeed = kWord + QStringLiteral("\n") + kWord;
    pages = paginate(oneFeed, spec(5), m);
    QCOMPARE(pages.front().lines.size(), 2);
    QCOMPARE(pages.front().lines.at(1).y, 30.0);
    QCOMPARE(pages.front().height, 60.0);

    // A page break at a paragraph break marks nothing, and the next page
    // starts at the next paragraph.
    const QString paragraphs = words(4) + QStringLiteral("\n\n") + words(4);
    // The first paragraph takes 60 of the 90 px, and the gap leaves 18, too little for another
    // line.
    pages = paginate(paragraphs, spec(3), m);
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages.at(0).end, words(4).size());
    QVERIFY(!pages.at(0).continues && !pages.at(1).continued);
    QCOMPARE(pages.at(1).start, words(4).size() + 2);
}

void NewsQuoteLayoutTest::minLinesRule_data()
{
    // Four lines a page (eight words), so a nicer break keeps two lines.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lastWord");
    QTest::newRow("sentence end after one line: filled up") << words(12, 1, QStringLiteral(".")) << 8;
    QTest::newRow("sentence end after two lines: taken") << words(12, 3, QStringLiteral(".")) << 3;
    // One line and the gap use 42 of the 120 px, which leaves room for two more lines: 1 + 4
    // words.
    QTest::newRow("paragraph after one line: filled up")
        << kWord + QStringLiteral("\n\n") + words(11) << 5;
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
    const QList<PageText> pages = paginate(run, spec(1), m);
    QCOMPARE(pages.size(), 1);
    // A piece of 432 on a 200 px line has no space to break at, so it stays whole on one page and
    // is flagged.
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
    // At 28 px two words need 223.4, so three words take three lines and two pages; at 24 px they
    // need 191.5 and one page is enough.
    QTest::newRow("fits at P - 4") << 28 << 20 << 1 << 24 << 34; // round(40 x 24 / 28)
    // At 26 px two words still need 207.5. When no allowed size helps, the text keeps its full 28
    // px and line step and runs to a second page.
    QTest::newRow("never below minPx") << 28 << 26 << 2 << 28 << 40;
    // A size already under the minimum is neither raised nor shrunk.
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
    const QList<PageText> result = quotelayout::speakerPages(words(3), s, minPx, 2, m);
    QCOMPARE(result.size(), pages);
    for (const PageText& page : result) {
        for (const QuoteLine& line : page.lines)
            QCOMPARE(line.px, shownPx);
        // The second page of the 28 px row holds a single line, so there is no second line to look
        // at.
        if (page.lines.size() > 1)
            QCOMPARE(page.lines.at(1).y, double(lineStep));
        QVERIFY(page.lines.size() <= 2);
    }
}

// This main creates a QCoreApplication only, which is enough as long as the cases measure with the
// model and not with real fonts.
QTEST_GUILESS_MAIN(NewsQuoteLayoutTest)
#include "tst_newsquotelayout.moc"
