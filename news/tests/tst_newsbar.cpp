// News bar settings, bar styles, colours and palettes: the record's
// defaults, equality and current headline, the placement and composition
// words, the headline span, the style table with its text edges, decks,
// fitting and kicker labels, the override values, palettes, the painted
// palette and its contrast warnings.
#include "i18n/languages.h"
#include "news/barcolours.h"
#include "news/barstyles.h"
#include "news/headlines.h"
#include "news/newsbar.h"
#include "news/newslook.h"
#include "news/textmeasure.h"

#include <QTest>

#include <utility>

using namespace tolv;
using namespace tolv::news;

using Span = std::pair<double, double>;

namespace {

// Sets the id and text only, so the other fields keep their defaults; kickerLabels fills in chip,
// rank and topic itself.
HeadlineItem headline(const QString& id, const QString& text)
{
    HeadlineItem item;
    item.id = id;
    item.text = text;
    return item;
}

// Passes the text through headlineText with an empty second argument. The id is fixed because the
// fitting test compares text layout only.
HeadlineText plain(const QString& text)
{
    return headlineText(headline(QStringLiteral("h1"), text), {});
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it runs first and adds the rows, and its twin then runs once per row with fresh local values.
// Column names are matched as strings, so a renamed column must change in both slots.
class NewsBarTest : public QObject {
    Q_OBJECT

private slots:
    void theRecordsDefaults();
    void equalityComparesTheStoredFieldsOnly();
    void theCurrentHeadlineIsClamped_data();
    void theCurrentHeadlineIsClamped();
    void compositionOfTheParts_data();
    void compositionOfTheParts();
    void placementAndCompositionWords_data();
    void placementAndCompositionWords();
    void headlineSpans_data();
    void headlineSpans();

    void styleWords_data();
    void styleWords();
    void styleTableAndNames();
    void styleTextEdgesAndDecks();
    void styledFitting();
    void kickerLabels_data();
    void kickerLabels();

    void colourValues_data();
    void colourValues();
    void colourIdsAndMembers();
    void palettes();
    void paintedPalette();
    void contrast();
};

void NewsBarTest::theRecordsDefaults()
{
    const NewsBarSettings s;
    QVERIFY(s.partTop && s.partHeadline && s.partTicker && s.headlineIn && s.clock && s.animations);
    QCOMPARE(s.clockFormat, QStringLiteral("HH:mm"));
    QVERIFY(s.clockTime.isEmpty());
    QCOMPARE(s.row, AttachRow::B);
    QCOMPARE(s.placement, HeadlinePlacement::Bottom);
    QCOMPARE(s.style, BarStyle::Classic);
    // Two separate questions: isDefault() looks at the whole set, topBandDefault() at the top
    // band's colours alone. The steps at the end of this test pull the two apart.
    QVERIFY(s.colours.isDefault() && s.colours.topBandDefault());
    QCOMPARE(s.autoSeconds, 10);
    QCOMPARE(s.tickerSeconds, 7);
    QCOMPARE(s.tickerSpeed, 100);
    QCOMPARE(s.weatherSeconds, 4);
    QCOMPARE(s.weatherRefresh, 20);
    QCOMPARE(s.revision, quint64(1));
    QCOMPARE(s.previousItem, -1);
    QCOMPARE(s.itemChangedMs, qint64(-1000000));
    QCOMPARE(s.headlineLines, 1);
    QVERIFY(!s.prepared);
    // A new record has no current headline, so currentItem() gives null and must be tested before
    // it is used.
    QVERIFY(!s.currentItem());

    NewsBarColours colours;
    colours.clock = Qt::red;
    // clock lies outside the top band ids, so overriding it ends isDefault() but leaves
    // topBandDefault() true.
    QVERIFY(!colours.isDefault() && colours.topBandDefault());
    colours.channelBugOutline = QColor(0, 0, 0, 0); // transparent still overrides
    QVERIFY(!colours.topBandDefault());
}

// Gives one record runtime values that the other lacks and expects them to be equal still, then
// changes one stored field at a time.
void NewsBarTest::equalityComparesTheStoredFieldsOnly()
{
    NewsBarSettings a;
    a.items = {headline("h1", "하나")};
    a.revision = 9;
    a.prepared = true;
    a.resolvedLines = {ResolvedTickerLine{QString(), QStringLiteral("x"), 0, QString(), false}};
    a.topicWidth = 120.0;
    const NewsBarSettings copy = a;
    // Copies carry the runtime fields too.
    QCOMPARE(copy.revision, quint64(9));
    QCOMPARE(copy.resolvedLines.size(), 1);
    NewsBarSettings b;
    b.items = a.items;
    // a has revision 9, is prepared and holds a resolved line and a topic width, while b has only
    // the same items. A runtime field added to operator== would fail here.
    QVERIFY(a == b);
    b.animations = false;
    QVERIFY(a != b);
    // Put back before the next change, so that each inequality rests on a single field.
    b.animations = true;
    b.colours.liveChipText = Qt::white;
    QVERIFY(a != b);
    // Copying the whole colour set from a clears the liveChipText override, leaving weatherSource
    // as the only difference below.
    b.colours = a.colours;
    b.weatherSource = WeatherSource::MetNo;
    QVERIFY(a != b);
}

// With three headlines the valid positions are 0 to 2, so 7 is read as 2 (h3) and -2 as 0 (h1).
void NewsBarTest::theCurrentHeadlineIsClamped_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("id");
    QTest::newRow("inside") << 1 << "h2";
    QTest::newRow("past the end") << 7 << "h3";
    QTest::newRow("negative") << -2 << "h1";
}

void NewsBarTest::theCurrentHeadlineIsClamped()
{
    QFETCH(int, current);
    NewsBarSettings s;
    s.items = {headline("h1", "하나"), headline("h2", "둘"), headline("h3", "셋")};
    s.current = current;
    // QVERIFY leaves the function when it fails, so the next line does not dereference a null
    // pointer.
    QVERIFY(s.currentItem());
    QTEST(s.currentItem()->id, "id");
}

void NewsBarTest::compositionOfTheParts_data()
{
    QTest::addColumn<bool>("headline");
    QTest::addColumn<bool>("ticker");
    QTest::addColumn<int>("composition");
    QTest::newRow("both on") << true << true << int(BarComposition::Both);
    QTest::newRow("headline only") << true << false << int(BarComposition::Headline);
    QTest::newRow("ticker only") << false << true << int(BarComposition::Ticker);
    // With neither part on there is still a composition to report: it is the same as with both on,
    // not a fourth value.
    QTest::newRow("both off counts as both") << false << false << int(BarComposition::Both);
}

void NewsBarTest::compositionOfTheParts()
{
    QFETCH(bool, headline);
    QFETCH(bool, ticker);
    NewsBarSettings s;
    s.partHeadline = headline;
    s.partTicker = ticker;
    // The default is true, so turning it off shows that the expected values hold without the top
    // part.
    s.partTop = false; // plays no part
    QTEST(int(s.composition()), "composition");
}

// The rows mix two parsers; the first column picks which one reads the word. Both ignore case and
// blanks at the ends.
void NewsBarTest::placementAndCompositionWords_data()
{
    QTest::addColumn<bool>("placement"); // else composition
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value"); // -1: refused
    QTest::newRow("FullWidth") << true << "FullWidth" << int(HeadlinePlacement::Attached);
    QTest::newRow("Box with blanks") << true << "  Box " << int(HeadlinePlacement::Bottom);
    QTest::newRow("toplefttag") << true << "TopLeftTag" << int(HeadlinePlacement::Tag);
    // Only the outer blanks are trimmed. "FullWidth" is a known word, but with a blank inside it
    // is not.
    QTest::newRow("inner space stays") << true << "full width" << -1;
    QTest::newRow("top") << true << "top" << -1;
    QTest::newRow("Headline Only") << false << " Headline Only " << int(BarComposition::Headline);
    QTest::newRow("HEADLINE+TICKER") << false << "HEADLINE+TICKER" << int(BarComposition::Both);
    QTest::newRow("ticker only") << false << "ticker only" << int(BarComposition::Ticker);
    // A blank inside is part of some composition words, as in "ticker only", but it does not
    // replace the plus sign of "headline+ticker".
    QTest::newRow("headline ticker") << false << "headline ticker" << -1;
}

void NewsBarTest::placementAndCompositionWords()
{
    QFETCH(bool, placement);
    QFETCH(QString, text);
    QFETCH(int, value);
    if (placement) {
        // 42 is no placement, so it shows whether the parser wrote to the output. A refused word
        // must leave it at 42.
        HeadlinePlacement out = HeadlinePlacement(42);
        QCOMPARE(parsePlacement(text, &out), value >= 0);
        QCOMPARE(int(out), value >= 0 ? value : 42);
        if (value >= 0) {
            HeadlinePlacement again = HeadlinePlacement(42);
            // The id written for a value must be read back as that same value, whichever accepted
            // spelling the row started from.
            QVERIFY(parsePlacement(placementId(out), &again) && again == out);
        }
    } else {
        BarComposition out = BarComposition(42);
        QCOMPARE(parseComposition(text, &out), value >= 0);
        QCOMPARE(int(out), value >= 0 ? value : 42);
        if (value >= 0) {
            BarComposition again = BarComposition(42);
            QVERIFY(parseComposition(compositionId(out), &again) && again == out);
        }
    }
    // Values outside the enum are written as the default word, so an id is never empty. These two
    // checks do not depend on the row.
    QCOMPARE(placementId(HeadlinePlacement(5)), QStringLiteral("bottom"));
    QCOMPARE(compositionId(BarComposition(-1)), QStringLiteral("both"));
}

// The expected edges follow from the bar in headlineSpans, which runs from x 96 to 1824 and from y
// 900 to 1004. Without a kicker the text keeps 24 pixels clear at both ends: 96 + 24 = 120 and
// 1824 - 24 = 1800.
void NewsBarTest::headlineSpans_data()
{
    QTest::addColumn<int>("placement");
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("kicker");
    QTest::addColumn<QList<QRectF>>("obstacles");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");
    const int attached = int(HeadlinePlacement::Attached);
    const int bottom = int(HeadlinePlacement::Bottom);
    const int classic = int(BarStyle::Classic);
    QTest::newRow("attached, no kicker") << attached << classic << false << QList<QRectF>() << 120.0 << 1800.0;
    // A kicker moves only the left edge, and by how much depends on the style and placement: to
    // 240 here, to 312 for Inline and to 280 for the bottom placement.
    QTest::newRow("attached classic, kicker") << attached << classic << true << QList<QRectF>() << 240.0 << 1800.0;
    QTest::newRow("attached inline, kicker")
        << attached << int(BarStyle::Inline) << true << QList<QRectF>() << 312.0 << 1800.0;
    QTest::newRow("bottom") << bottom << classic << false << QList<QRectF>() << 120.0 << 1800.0;
    QTest::newRow("bottom, kicker") << bottom << classic << true << QList<QRectF>() << 280.0 << 1800.0;
    // The obstacle covers x 1500 to 1800 and crosses the bar's height, so the text ends 24 pixels
    // before it, at 1476.
    QTest::newRow("an obstacle on the right")
        << bottom << classic << false << QList<QRectF>{{1500, 850, 300, 200}} << 120.0 << 1476.0;
    // The obstacle ends at x 300, so the text starts 24 pixels after it, at 324.
    QTest::newRow("an obstacle on the left")
        << bottom << int(BarStyle::Pill) << false << QList<QRectF>{{0, 850, 300, 200}} << 324.0 << 1800.0;
    // The first obstacle ends at y 900 and the second starts at y 1004, so they only touch the
    // bar; the third has no width. None of them overlaps it, and the span stays whole.
    QTest::newRow("above, below and flat obstacles")
        << bottom << classic << false
        << QList<QRectF>{{1500, 600, 300, 300}, {1500, 1004, 300, 50}, {1500, 900, 0, 104}} << 120.0 << 1800.0;
    // The first obstacle cuts the right edge to 1476. The second starts at 1480, now outside the
    // span, and is passed over; measured against the full span it would have cut the edge to 1456.
    // The order of the list therefore matters.
    QTest::newRow("later obstacles meet the narrowed span")
        << bottom << classic << false << QList<QRectF>{{1500, 850, 300, 200}, {1480, 900, 10, 10}} << 120.0 << 1476.0;
    // The obstacles leave 900 + 24 = 924 to 990 - 24 = 966, only 42 pixels. The left edge is kept
    // and the right one is set to 924 + 60 = 984, so the span never turns negative here, though it
    // then reaches under the second obstacle's margin.
    QTest::newRow("less than 60 left") << bottom << classic << false
                                       << QList<QRectF>{{0, 850, 900, 200}, {990, 850, 900, 200}} << 924.0 << 984.0;
}

void NewsBarTest::headlineSpans()
{
    QFETCH(int, placement);
    QFETCH(int, style);
    QFETCH(bool, kicker);
    QFETCH(QList<QRectF>, obstacles);
    const Span span
        = headlineSpan(HeadlinePlacement(placement), QRectF(96, 900, 1728, 104), kicker, obstacles, BarStyle(style));
    QTEST(span.first, "left");
    QTEST(span.second, "right");
}

// Styles have aliases besides their ids: "B" and "default" both mean Classic, and "doublerule"
// means Rule.
void NewsBarTest::styleWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("style"); // -1: refused
    QTest::newRow("TwoDeck with blanks") << " TwoDeck " << int(BarStyle::TwoDeck);
    QTest::newRow("Two-Deck") << "Two-Deck" << int(BarStyle::TwoDeck);
    QTest::newRow("B") << "B" << int(BarStyle::Classic);
    QTest::newRow("DEFAULT") << "DEFAULT" << int(BarStyle::Classic);
    QTest::newRow("doublerule") << "doublerule" << int(BarStyle::Rule);
    QTest::newRow("edge") << "edge" << int(BarStyle::Edge);
    // The hyphen of "Two-Deck" is accepted, a blank in its place is not.
    QTest::newRow("two deck") << "two deck" << -1;
    QTest::newRow("classic2") << "classic2" << -1;
}

void NewsBarTest::styleWords()
{
    QFETCH(QString, text);
    QFETCH(int, style);
    // As with the placements, 42 stands for an untouched output and must survive a refused word.
    BarStyle out = BarStyle(42);
    QCOMPARE(parseBarStyle(text, &out), style >= 0);
    QCOMPARE(int(out), style >= 0 ? style : 42);
}

void NewsBarTest::styleTableAndNames()
{
    const QList<BarStyle> styles = barStyles();
    QCOMPARE(styles.size(), 19);
    for (int i = 0; i < styles.size(); ++i) {
        // The list is in enum order, so a style's position equals its value. A style added to one
        // and not at the same place in the other fails here.
        QCOMPARE(int(styles.at(i)), i);
        BarStyle again = BarStyle(42);
        // Each id must be a word that the parser takes, or a stored style could not be read back.
        QVERIFY(parseBarStyle(barStyleId(styles.at(i)), &again));
        QCOMPARE(again, styles.at(i));
        QVERIFY(!barStyleName(styles.at(i)).isEmpty() && !barStyleHint(styles.at(i)).isEmpty());
    }
    QCOMPARE(barStyleId(BarStyle::Column), QStringLiteral("column"));
    // The last style has the value 18, so 19 is the first one past the table and -1 the last one
    // before it. Both fall back to Classic, for the id as well as the name.
    QCOMPARE(barStyleId(BarStyle(19)), QStringLiteral("classic"));
    QCOMPARE(barStyleId(BarStyle(-1)), QStringLiteral("classic"));
    QCOMPARE(barStyleName(BarStyle(19)), QStringLiteral("기본형"));
    QCOMPARE(barStyleName(BarStyle::TwoDeck), QStringLiteral("2단형"));
    // The names follow the installed language at the time of the call; the Korean ones above were
    // read before any install in this test.
    QVERIFY(i18n::install("en"));
    QCOMPARE(barStyleName(BarStyle(19)), QStringLiteral("Classic"));
    QCOMPARE(barStyleName(BarStyle::Column), QStringLiteral("Vertical tag"));
    QCOMPARE(barStyleHint(BarStyle::Slant), QStringLiteral("The chip and the clock cell share one slanted edge"));
    QCOMPARE(barPaletteName(QStringLiteral("theme")), QStringLiteral("Theme colours"));
    QCOMPARE(barPaletteName(QStringLiteral("royal")), QStringLiteral("Royal Blue"));
    // The language outlives this test, and palettes() compares Korean names later, so it has to be
    // set back here.
    QVERIFY(i18n::install("ko"));
    QCOMPARE(barPaletteName(QStringLiteral("royal")), QStringLiteral("로열 블루"));
}

// Checks where the text starts for each style, with and without a kicker, and which styles set the
// headline as a deck.
void NewsBarTest::styleTextEdgesAndDecks()
{
    QCOMPARE(styledTextLeft(BarStyle::Column, false), 128.0);
    QCOMPARE(styledTextLeft(BarStyle::Column, true), 200.0);
    QCOMPARE(styledTextLeft(BarStyle::Pill, false), 132.0);
    QCOMPARE(styledTextLeft(BarStyle::Edge, true), 240.0);
    // With a label the Kicker style starts at 120, the edge of a Classic bar without one, while
    // Classic itself moves to 240. The label takes no room beside the text, which matches the
    // style being a deck in just this case.
    QCOMPARE(styledTextLeft(BarStyle::Kicker, true), 120.0);
    QCOMPARE(styledTextLeft(BarStyle::Split, true), 316.0);
    // An unknown style is measured as Classic, in line with the id and name fallbacks.
    QCOMPARE(styledTextLeft(BarStyle(77), true), 240.0);
    // Kicker is a deck only while it has a label; TwoDeck is one even without, and Classic is not
    // one even with it.
    QVERIFY(!deckHeadline(BarStyle::Kicker, false));
    QVERIFY(deckHeadline(BarStyle::Kicker, true));
    QVERIFY(deckHeadline(BarStyle::TwoDeck, false));
    QVERIFY(!deckHeadline(BarStyle::Classic, true));
    // The last of two lines and the single line each have their own baseline. TwoDeck sits 6
    // pixels higher than Classic with two lines (136 against 142) and 7 higher with one (121
    // against 128).
    QCOMPARE(deckBaseline(BarStyle::TwoDeck, 2, 1), 136.0);
    QCOMPARE(deckBaseline(BarStyle::TwoDeck, 1, 0), 121.0);
    QCOMPARE(deckBaseline(BarStyle::Classic, 2, 1), 142.0);
    QCOMPARE(deckBaseline(BarStyle::Classic, 1, 0), 128.0);
}

void NewsBarTest::styledFitting()
{
    const ModelMeasurer measurer;
    const HeadlineText text = plain(QStringLiteral("가나다라 마바사아"));
    // Classic, and kicker without a kicker label, fit as any attached bar.
    for (int lines : {0, 1, 2}) {
        // A line count of 0 means automatic, 1 and 2 ask for that many. The whole result is
        // compared, so the styled fitting must hand over to the attached one and not merely reach
        // a similar size.
        const FitResult attached = fitAttachedHeadline(text, 1520.0, lines, measurer);
        QCOMPARE(fitStyledHeadline(BarStyle::Classic, text, 1520.0, lines, true, measurer), attached);
        QCOMPARE(fitStyledHeadline(BarStyle::Kicker, text, 1520.0, lines, false, measurer), attached);
    }
    // A deck has sizes of its own.
    const FitResult deck = fitStyledHeadline(BarStyle::Kicker, text, 1520.0, 0, true, measurer);
    // Automatic takes the one-line step when the text fits it, giving the same 62 as asking for
    // one line of a TwoDeck below.
    QCOMPARE(deck.size, 62);
    QCOMPARE(deck.lines.size(), 1);
    QCOMPARE(fitStyledHeadline(BarStyle::TwoDeck, text, 1520.0, 1, false, measurer).size, 62);
    // Two lines wanted: the short headline is balanced into two at 40 pixels, unsqueezed.
    const FitResult two = fitStyledHeadline(BarStyle::TwoDeck, text, 1520.0, 2, false, measurer);
    // The only blank lies between two groups of four syllables, so the break falls there and both
    // lines are equally long.
    QCOMPARE(two.lines, (QStringList{QStringLiteral("가나다라"), QStringLiteral("마바사아")}));
    QCOMPARE(two.size, 40);
    QCOMPARE(two.lineHeight, 44);
    QCOMPARE(two.scale, 1.0);
    // A one-line step that is too big for a narrow box: automatic falls to the
    // two-line step.
    QString longText;
    // Six rounds give 36 syllables with a trailing blank, which trimmed() removes before fitting.
    for (int i = 0; i < 6; ++i)
        longText += QStringLiteral("가나다라 마바 ");
    const FitResult automatic
        = fitStyledHeadline(BarStyle::TwoDeck, plain(longText.trimmed()), 1100.0, 0, false, measurer);
    QCOMPARE(automatic.lines.size(), 2);
    // The two-line step may shrink from 40 down to 36 pixels to fit the width. The exact size
    // depends on the measurer and is left open.
    QVERIFY(automatic.size <= 40 && automatic.size >= 36);
    // The weight comes from the headline's type style, not from the deck.
    QCOMPARE(automatic.weight, typeStyle(TextRole::Headline).weight);
}

// The label is built from the chip, but breaking mode replaces a rank and also gives a label to an
// item that has no chip.
void NewsBarTest::kickerLabels_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("breaking");
    QTest::addColumn<QString>("label");
    QTest::newRow("rank 3") << int(HeadlineChip::Rank) << 3 << ""
                            << "" << false << "3위";
    QTest::newRow("rank in breaking mode") << int(HeadlineChip::Rank) << 3 << ""
                                           << "" << true << "속보";
    QTest::newRow("topic, one text") << int(HeadlineChip::Topic) << 0 << " 경제 "
                                     << "" << false << "경제";
    // Each text is trimmed first and the two are then joined by a single blank. An empty second
    // text, as in the row above, adds no blank.
    QTest::newRow("topic, two texts") << int(HeadlineChip::Topic) << 0 << " 경제 "
                                      << " 속보 " << false << "경제 속보";
    QTest::newRow("breaking chip") << int(HeadlineChip::Breaking) << 0 << ""
                                   << "" << false << "속보";
    // An empty label means that there is no kicker to draw.
    QTest::newRow("no chip") << int(HeadlineChip::None) << 0 << ""
                             << "" << false << "";
    QTest::newRow("no chip, breaking") << int(HeadlineChip::None) << 0 << ""
                                       << "" << true << "속보";
}

void NewsBarTest::kickerLabels()
{
    QFETCH(int, chip);
    QFETCH(int, rank);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, breaking);
    HeadlineItem item = headline("h1", "글");
    item.chip = HeadlineChip(chip);
    item.rank = rank;
    // The rows fill both topic texts, but they count only when the chip is Topic.
    item.topic = {first, second};
    QTEST(kickerLabel(item, breaking), "label");
}

// The last column holds the written form when the text is accepted and the error message when it
// is refused.
void NewsBarTest::colourValues_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("written"); // newsBarColourValue of the result, or the message
    QTest::newRow("Default with blanks") << "clock"
                                         << " Default " << true << "default";
    // An empty text is not an error: it clears the override, just as the word default does.
    QTest::newRow("empty") << "clock"
                           << "" << true << "default";
    // Qt reads eight digits as alpha first, so 80 is the alpha and FF0000 the colour that is kept.
    QTest::newRow("alpha is dropped") << "clock"
                                      << "#80FF0000" << true << "#ff0000";
    QTest::newRow("a colour name") << "clock"
                                   << "red" << true << "#ff0000";
    QTest::newRow("short form") << "accent"
                                << "#0f0" << true << "#00ff00";
    // Only the outline can be switched off. The same word is refused for clock below, and the
    // message for the outline is the only one that offers it.
    QTest::newRow("none for the outline") << "channelBugOutline"
                                          << "none" << true << "none";
    QTest::newRow("OFF for the outline") << "channelBugOutline"
                                         << "OFF" << true << "none";
    QTest::newRow("none elsewhere") << "clock"
                                    << "none" << false << "Colour clock must be #RRGGBB or default.";
    QTest::newRow("five digits") << "clock"
                                 << "#12345" << false << "Colour clock must be #RRGGBB or default.";
    QTest::newRow("bad outline") << "channelBugOutline"
                                 << "#12" << false << "Colour channelBugOutline must be #RRGGBB, none or default.";
}

void NewsBarTest::colourValues()
{
    QFETCH(QString, id);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, written);
    // A colour that no row produces, so that a refused text can be seen to leave the output alone.
    const QColor kept(1, 2, 3);
    QColor out = kept;
    QString error;
    QCOMPARE(parseNewsBarColourValue(id, text, &out, &error), ok);
    if (ok) {
        QVERIFY(error.isEmpty());
        QCOMPARE(newsBarColourValue(out), written);
        // An accepted text gives one of three results: an invalid colour for default, a fully
        // transparent one for none, or an opaque colour. Half-transparent overrides must not come
        // out of the parser.
        if (out.isValid() && out.alpha() > 0)
            QCOMPARE(out.alpha(), 255);
    } else {
        QCOMPARE(out, kept);
        QCOMPARE(error, written);
    }
}

void NewsBarTest::colourIdsAndMembers()
{
    const QStringList ids = newsBarColourIds();
    QCOMPARE(ids.size(), 16);
    QCOMPARE(ids.first(), QStringLiteral("headlineFill"));
    QCOMPARE(ids.at(7), QStringLiteral("clock"));
    // The list has the eight other ids first and the eight top band ids after them, in the same
    // order as the top band's own list.
    QCOMPARE(ids.mid(8), newsBarTopBandColourIds());
    QCOMPARE(newsBarTopBandColourIds().first(), QStringLiteral("programBugFill"));
    QCOMPARE(ids.last(), QStringLiteral("liveChipText"));
    NewsBarColours colours;
    // Writes each id's position into the red channel of the member it leads to. An id tied to the
    // wrong member, or two ids sharing one, leaves a wrong number behind.
    for (int i = 0; i < ids.size(); ++i) {
        QColor* member = newsBarColour(colours, ids.at(i));
        QVERIFY(member);
        *member = QColor(i, 0, 0);
    }
    QCOMPARE(colours.headlineFill, QColor(0, 0, 0));
    // topicText is at position 11, the fourth of the top band ids that start at 8.
    QCOMPARE(colours.topicText, QColor(11, 0, 0));
    QCOMPARE(colours.liveChipText, QColor(15, 0, 0));
    QCOMPARE(newsBarColour(std::as_const(colours), QStringLiteral("clock")), QColor(7, 0, 0));
    // Ids compare exactly, unlike the colour words. An unknown id gives a null pointer from the
    // writable overload and an invalid colour from the const one, so callers of the first must
    // test the result.
    QVERIFY(!newsBarColour(colours, QStringLiteral("Clock")));
    QVERIFY(!newsBarColour(std::as_const(colours), QStringLiteral("Clock")).isValid());
}

void NewsBarTest::palettes()
{
    QCOMPARE(barPaletteIds().size(), 17);
    QCOMPARE(barPaletteIds().first(), QStringLiteral("navy"));
    QCOMPARE(barPaletteIds().last(), QStringLiteral("sage"));
    NewsBarColours colours;
    // Set beforehand to show that applying a palette replaces the whole set: liveChipText must be
    // invalid again afterwards.
    colours.liveChipText = Qt::red;
    QVERIFY(barPaletteColours(QStringLiteral(" NAVY "), &colours));
    QCOMPARE(colours.headlineFill, QColor(0x0F, 0x2A, 0x5C));
    QCOMPARE(colours.topicFill, colours.headlineFill);
    QCOMPARE(colours.programBugText, QColor(Qt::white));
    QCOMPARE(colours.clock, QColor(0x15, 0x65, 0xC0));
    // The channel bug and live chip stay default.
    QVERIFY(!colours.liveChipFill.isValid() && !colours.liveChipText.isValid());
    QVERIFY(!colours.channelBugText.isValid() && !colours.channelBugOutline.isValid());
    QCOMPARE(barPaletteOf(colours), QStringLiteral("navy"));
    // One colour beyond the palette's own is enough for the set to match no palette, and the
    // answer is then an empty id.
    colours.liveChipFill = Qt::blue;
    QVERIFY(barPaletteOf(colours).isEmpty());
    // Every palette is recognised after it is applied.
    for (const QString& id : barPaletteIds()) {
        // Starts from a clean set each time. The check also keeps palettes distinct: were two to
        // hold the same colours, one would be recognised as the other.
        NewsBarColours applied;
        QVERIFY(barPaletteColours(id, &applied));
        QCOMPARE(barPaletteOf(applied), id);
    }
    // "Default" clears the overrides, and a set without overrides is reported as "theme", so the
    // word applied and the id read back differ.
    QVERIFY(barPaletteColours(QStringLiteral("Default"), &colours));
    QVERIFY(colours.isDefault());
    QCOMPARE(barPaletteOf(colours), QStringLiteral("theme"));
    colours.clock = Qt::red;
    // An unknown palette is refused and changes nothing, so the red clock stays.
    QVERIFY(!barPaletteColours(QStringLiteral("ocean"), &colours));
    QCOMPARE(colours.clock, QColor(Qt::red));
    // The name compares exactly; applying trims and lower-cases.
    QCOMPARE(barPaletteName(QStringLiteral("Navy")), QStringLiteral("Navy"));
    // An unknown name comes back as it was given, which is why "Navy" above stays in Latin letters
    // while "navy" is translated.
    QCOMPARE(barPaletteName(QStringLiteral("navy")), QStringLiteral("네이비"));
    QCOMPARE(barPaletteName(QStringLiteral("theme")), QStringLiteral("테마 색"));
    QVERIFY(barPaletteColours(QStringLiteral("Navy"), &colours));
}

void NewsBarTest::paintedPalette()
{
    const Theme theme = builtinTheme(QStringLiteral("navy"));
    // Without overrides most colours come straight from the theme. The channel bug's text and
    // outline and the live chip's text are compared with fixed values instead.
    BarPalette p = barPalette(theme, NewsBarColours());
    QCOMPARE(p.headlineFill, theme.surface);
    QCOMPARE(p.headlineText, theme.ink);
    QCOMPARE(p.nameText, theme.accentText);
    QCOMPARE(p.chipFill, theme.accent);
    QCOMPARE(p.chipText, theme.accentInk);
    QCOMPARE(p.clockText, theme.accentInk);
    QCOMPARE(p.tickerChipText, theme.tickerInk);
    QCOMPARE(p.topicText, theme.ink);
    QCOMPARE(p.channelBugText, QColor(255, 255, 255, 235));
    QCOMPARE(p.channelBugOutline, QColor(0, 0, 0, 89));
    QCOMPARE(p.liveChipFill, theme.live);
    QCOMPARE(p.liveChipText, QColor(Qt::white));

    const QColor dark(0x16, 0x18, 0x1D);
    NewsBarColours o;
    o.chip = QColor(Qt::white);
    // Once a fill is overridden, the theme's ink may no longer be readable on it, so the text
    // turns dark on white here and white on black below.
    QCOMPARE(barPalette(theme, o).chipText, dark);
    o.chip = QColor(Qt::black);
    QCOMPARE(barPalette(theme, o).chipText, QColor(Qt::white));
    // A readable ink on an overridden fill; a text override wins.
    o = NewsBarColours();
    o.topicFill = QColor(0xF4, 0xEC, 0xDD);
    o.liveChipFill = QColor(Qt::yellow);
    o.clock = QColor(0x0B, 0x1F, 0x3A);
    o.tickerText = QColor(Qt::green);
    // The accent override reaches both the accent and the name text.
    o.accent = QColor(Qt::magenta);
    p = barPalette(theme, o);
    QCOMPARE(p.topicText, dark);
    QCOMPARE(p.liveChipText, dark);
    QCOMPARE(p.clockText, QColor(Qt::white));
    QCOMPARE(p.tickerChipText, QColor(Qt::green));
    QCOMPARE(p.nameText, QColor(Qt::magenta));
    QCOMPARE(p.accent, QColor(Qt::magenta));
    // The bug's own fill is not overridden yet, so its text keeps the theme's ink in spite of the
    // new accent. It changes only with the fill in the next step.
    QCOMPARE(p.programBugText, theme.accentInk);
    o.programBugFill = QColor(Qt::white);
    QCOMPARE(barPalette(theme, o).programBugText, dark);
    o.programBugText = QColor(Qt::red);
    QCOMPARE(barPalette(theme, o).programBugText, QColor(Qt::red));
}

void NewsBarTest::contrast()
{
    // A theme that reads badly warns nothing without overrides.
    Theme poor = builtinTheme(QStringLiteral("navy"));
    // Ink on surface and accent ink on accent now have no contrast at all, yet only pairs touched
    // by an override are tested.
    poor.ink = poor.surface;
    poor.accentInk = poor.accent;
    QVERIFY(contrastWarnings(barPalette(poor, NewsBarColours()), NewsBarColours(), 4.5).isEmpty());

    NewsBarColours o;
    o.headlineFill = QColor(Qt::white);
    o.headlineText = QColor(Qt::white);
    const auto warnings = contrastWarnings(barPalette(poor, o), o, 4.5);
    QVERIFY(!warnings.isEmpty());
    QCOMPARE(warnings.first().first, QStringLiteral("headlineText"));
    // White on white gives the lowest ratio there is, 1.0. Each warning pairs the name of what was
    // tested with its ratio.
    QCOMPARE(warnings.first().second, 1.0);
    // The name pair follows the headline fill: there when the accent text reads badly on white.
    const bool nameWarns = contrastRatio(poor.accentText, QColor(Qt::white)) + 1e-9 < 4.5;
    // The count depends on the theme's accent text, so it is worked out with the same small
    // tolerance rather than fixed, and a changed theme does not break the test.
    QCOMPARE(warnings.size(), nameWarns ? 2 : 1);
    if (nameWarns)
        QCOMPARE(warnings.at(1).first, QStringLiteral("name"));

    // A ratio equal to the minimum does not warn; the order is the table's.
    o = NewsBarColours();
    o.liveChipFill = QColor(Qt::black);
    o.liveChipText = QColor(0x76, 0x76, 0x76);
    // Fill, chip and text are all white, so the ticker text fails against both the fill and the
    // chip, giving two warnings from one text colour.
    o.tickerFill = QColor(Qt::white);
    o.tickerText = QColor(Qt::white);
    o.tickerChip = QColor(Qt::white);
    const BarPalette p = barPalette(poor, o);
    const double ratio = contrastRatio(p.liveChipText, p.liveChipFill);
    // The live chip's own ratio serves as the minimum, so this pair lies exactly on the limit and
    // only the two ticker pairs remain.
    const auto atMinimum = contrastWarnings(p, o, ratio);
    QCOMPARE(atMinimum.size(), 2);
    QCOMPARE(atMinimum.at(0).first, QStringLiteral("tickerText"));
    QCOMPARE(atMinimum.at(1).first, QStringLiteral("tickerChip"));
    // Raising the minimum by 0.01 puts the live chip below it, and its warning comes last, after
    // the ticker's.
    QCOMPARE(contrastWarnings(p, o, ratio + 0.01).last().first, QStringLiteral("liveChip"));
    // The channel bug is never tested.
    o = NewsBarColours();
    o.channelBugText = QColor(Qt::black);
    o.channelBugOutline = QColor(Qt::black);
    // 21 is the highest contrast ratio possible, so black on black would surely warn if this pair
    // were tested.
    QVERIFY(contrastWarnings(barPalette(poor, o), o, 21.0).isEmpty());
}

// Starts a QCoreApplication without a GUI, so tests here can use colours and rectangles but not
// Qt's fonts; the fitting test takes its widths from ModelMeasurer.
QTEST_GUILESS_MAIN(NewsBarTest)
#include "tst_newsbar.moc"
