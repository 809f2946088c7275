// News bar settings, bar styles, colours and palettes: the record's
// defaults, equality and current headline, the placement and composition
// words, the headline span, the style table with its text edges, decks,
// fitting and kicker labels, the override values, palettes, the painted
// palette and its contrast warnings; the JSON form, ticker resolution and
// bar designs.
#include "i18n/languages.h"
#include "news/bars/barcolours.h"
#include "news/bars/bardesigns.h"
#include "news/bars/barstyles.h"
#include "news/bars/headlines.h"
#include "news/bars/newsbar.h"
#include "news/bars/newsbarjson.h"
#include "news/bars/newsfeeds.h"
#include "news/bars/tickerlines.h"
#include "news/bars/weather.h"
#include "news/core/newslook.h"
#include "news/core/text/textmeasure.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <algorithm>
#include <utility>

using namespace tolv;
using namespace tolv::news;

using Span = std::pair<double, double>;

namespace {

// Sets the id and text only. Chip, rank, form and line count keep their defaults, and a test that
// needs them sets them afterwards.
HeadlineItem headline(const QString& id, const QString& text)
{
    HeadlineItem item;
    item.id = id;
    item.text = text;
    return item;
}

// Malformed JSON ends the whole run. Without that, a typo in a test string would come back as an
// empty object, which newsBarFromJson accepts as a change of nothing, and the test could pass for
// the wrong reason.
QJsonObject object(const QString& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad test JSON: %s", qPrintable(error.errorString()));
    return document.object();
}

// Passes an empty people list, so the fitting tests see the text of a headline without any person
// attached.
HeadlineText plain(const QString& text)
{
    return headlineText(headline(QStringLiteral("h1"), text), {});
}

} // namespace

// Qt Test runs these slots in the order of their declaration. A slot ending in _data fills a
// table, and the slot of the same name then runs once for each row. The slots share no members,
// but the interface language is changed in styleTableAndNames and has to be put back there,
// because palettes compares Korean names later.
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

    void jsonOverABase();
    void jsonReadErrors_data();
    void jsonReadErrors();
    void jsonReads();
    void theStarterReads();
    void jsonRoundTrip();
    void tickerResolution();
    void designs();
};

void NewsBarTest::theRecordsDefaults()
{
    // Pins the values that JSON reading falls back on when it starts from default settings.
    // Changing a default also changes what stored bars with an absent key turn into, so a failure
    // here means more than an outdated number.
    const NewsBarSettings s;
    QVERIFY(s.partTop && s.partHeadline && s.partTicker && s.headlineIn && s.clock && s.animations);
    QCOMPARE(s.clockFormat, QStringLiteral("HH:mm"));
    // An empty clockTime with the clock on means no fixed time; the JSON writes that pair as true,
    // and a fixed time as its text.
    QVERIFY(s.clockTime.isEmpty());
    QCOMPARE(s.row, AttachRow::B);
    QCOMPARE(s.placement, HeadlinePlacement::Bottom);
    QCOMPARE(s.style, BarStyle::Classic);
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
    // Without headlines there is nothing to clamp to, so currentItem gives null and callers have
    // to test it.
    QVERIFY(!s.currentItem());

    NewsBarColours colours;
    colours.clock = Qt::red;
    // The clock is not among the top band's colours: overriding it ends isDefault but leaves
    // topBandDefault true. The outline below does belong to the band, and it counts as set because
    // its colour is valid, whatever its alpha.
    QVERIFY(!colours.isDefault() && colours.topBandDefault());
    colours.channelBugOutline = QColor(0, 0, 0, 0); // transparent still overrides
    QVERIFY(!colours.topBandDefault());
}

void NewsBarTest::equalityComparesTheStoredFieldsOnly()
{
    NewsBarSettings a;
    a.items = {headline("h1", "하나")};
    // The revision, the prepared flag, the resolved lines and the topic width are set on a alone.
    // Since b keeps the defaults, a == b further down holds only if the comparison leaves these
    // four out.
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
    QVERIFY(a == b);
    b.animations = false;
    QVERIFY(a != b);
    // Each change is undone before the next one is made, so every inequality has a single cause.
    b.animations = true;
    b.colours.liveChipText = Qt::white;
    QVERIFY(a != b);
    b.colours = a.colours;
    b.weatherSource = WeatherSource::MetNo;
    QVERIFY(a != b);
}

void NewsBarTest::theCurrentHeadlineIsClamped_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("id");
    QTest::newRow("inside") << 1 << "h2";
    // Three headlines have the indices 0 to 2, so 7 is read as 2 and gives h3, while -2 is read as
    // 0 and gives h1.
    QTest::newRow("past the end") << 7 << "h3";
    QTest::newRow("negative") << -2 << "h1";
}

void NewsBarTest::theCurrentHeadlineIsClamped()
{
    QFETCH(int, current);
    NewsBarSettings s;
    s.items = {headline("h1", "하나"), headline("h2", "둘"), headline("h3", "셋")};
    // The index is stored as given, out of range or not; the clamping shows only in what
    // currentItem returns.
    s.current = current;
    QVERIFY(s.currentItem());
    QTEST(s.currentItem()->id, "id");
}

void NewsBarTest::compositionOfTheParts_data()
{
    QTest::addColumn<bool>("headline");
    QTest::addColumn<bool>("ticker");
    QTest::addColumn<int>("composition");
    // Two switches make four cases but there are only three compositions. With both parts off the
    // answer is Both, so composition alone cannot tell whether anything is shown; the part
    // switches have to be read for that.
    QTest::newRow("both on") << true << true << int(BarComposition::Both);
    QTest::newRow("headline only") << true << false << int(BarComposition::Headline);
    QTest::newRow("ticker only") << false << true << int(BarComposition::Ticker);
    QTest::newRow("both off counts as both") << false << false << int(BarComposition::Both);
}

void NewsBarTest::compositionOfTheParts()
{
    QFETCH(bool, headline);
    QFETCH(bool, ticker);
    NewsBarSettings s;
    s.partHeadline = headline;
    s.partTicker = ticker;
    s.partTop = false; // plays no part
    QTEST(int(s.composition()), "composition");
}

void NewsBarTest::placementAndCompositionWords_data()
{
    QTest::addColumn<bool>("placement"); // else composition
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value"); // -1: refused
    // The words are aliases of the stored ids: "FullWidth" stands for attached, "Box" for bottom
    // and "TopLeftTag" for tag. Case and outer blanks do not matter.
    QTest::newRow("FullWidth") << true << "FullWidth" << int(HeadlinePlacement::Attached);
    QTest::newRow("Box with blanks") << true << "  Box " << int(HeadlinePlacement::Bottom);
    QTest::newRow("toplefttag") << true << "TopLeftTag" << int(HeadlinePlacement::Tag);
    // Only the outer blanks are trimmed. "full width" is therefore not the same word as
    // "fullwidth" and is refused.
    QTest::newRow("inner space stays") << true << "full width" << -1;
    QTest::newRow("top") << true << "top" << -1;
    // Here the inner blank is part of the accepted word, unlike with placements. Two part names
    // without the plus sign, as in the last row, are still refused.
    QTest::newRow("Headline Only") << false << " Headline Only " << int(BarComposition::Headline);
    QTest::newRow("HEADLINE+TICKER") << false << "HEADLINE+TICKER" << int(BarComposition::Both);
    QTest::newRow("ticker only") << false << "ticker only" << int(BarComposition::Ticker);
    QTest::newRow("headline ticker") << false << "headline ticker" << -1;
}

void NewsBarTest::placementAndCompositionWords()
{
    QFETCH(bool, placement);
    QFETCH(QString, text);
    QFETCH(int, value);
    if (placement) {
        // 42 is no value of the enum, so finding it afterwards shows that a refused text left the
        // output alone.
        HeadlinePlacement out = HeadlinePlacement(42);
        QCOMPARE(parsePlacement(text, &out), value >= 0);
        QCOMPARE(int(out), value >= 0 ? value : 42);
        if (value >= 0) {
            HeadlinePlacement again = HeadlinePlacement(42);
            // The id that is written must be readable again, or a stored bar would lose its
            // placement on the next load.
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
    // Values outside the enums still give a usable word: bottom for the placement and both for the
    // composition.
    QCOMPARE(placementId(HeadlinePlacement(5)), QStringLiteral("bottom"));
    QCOMPARE(compositionId(BarComposition(-1)), QStringLiteral("both"));
}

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
    // The rectangle in the test runs from 96 to 1824. An inset of 24 on each side gives 120 and
    // 1800, the span without a kicker or obstacle.
    QTest::newRow("attached, no kicker") << attached << classic << false << QList<QRectF>() << 120.0 << 1800.0;
    // A kicker moves only the left edge, and by how much depends on placement and style: to 240
    // for attached classic, 312 for attached inline and 280 at the bottom.
    QTest::newRow("attached classic, kicker") << attached << classic << true << QList<QRectF>() << 240.0 << 1800.0;
    QTest::newRow("attached inline, kicker")
        << attached << int(BarStyle::Inline) << true << QList<QRectF>() << 312.0 << 1800.0;
    QTest::newRow("bottom") << bottom << classic << false << QList<QRectF>() << 120.0 << 1800.0;
    QTest::newRow("bottom, kicker") << bottom << classic << true << QList<QRectF>() << 280.0 << 1800.0;
    // The obstacle begins at 1500 and a gap of 24 is kept before it, so the right edge becomes
    // 1476. On the left, an obstacle that ends at 300 gives 324.
    QTest::newRow("an obstacle on the right")
        << bottom << classic << false << QList<QRectF>{{1500, 850, 300, 200}} << 120.0 << 1476.0;
    QTest::newRow("an obstacle on the left")
        << bottom << int(BarStyle::Pill) << false << QList<QRectF>{{0, 850, 300, 200}} << 324.0 << 1800.0;
    // The headline covers 900 to 1004 in height. The first obstacle ends exactly at 900, the
    // second begins exactly at 1004 and the third has no width, so merely touching the headline or
    // being empty does not narrow the span.
    QTest::newRow("above, below and flat obstacles")
        << bottom << classic << false
        << QList<QRectF>{{1500, 600, 300, 300}, {1500, 1004, 300, 50}, {1500, 900, 0, 104}} << 120.0 << 1800.0;
    // After the first obstacle the span ends at 1476, so the second one, from 1480 to 1490, lies
    // outside it. Measured against the full span it would pull the edge to 1456.
    QTest::newRow("later obstacles meet the narrowed span")
        << bottom << classic << false << QList<QRectF>{{1500, 850, 300, 200}, {1480, 900, 10, 10}} << 120.0 << 1476.0;
    // The obstacles leave 924 to 966, only 42 wide. The left edge stays and the right one is
    // pushed out to 984, so a caller gets a width of at least 60 even where that overlaps an
    // obstacle.
    QTest::newRow("less than 60 left") << bottom << classic << false
                                       << QList<QRectF>{{0, 850, 900, 200}, {990, 850, 900, 200}} << 924.0 << 984.0;
}

void NewsBarTest::headlineSpans()
{
    QFETCH(int, placement);
    QFETCH(int, style);
    QFETCH(bool, kicker);
    QFETCH(QList<QRectF>, obstacles);
    // The expected edges are absolute positions that follow from this rectangle; changing it means
    // working out every row again.
    const Span span
        = headlineSpan(HeadlinePlacement(placement), QRectF(96, 900, 1728, 104), kicker, obstacles, BarStyle(style));
    QTEST(span.first, "left");
    QTEST(span.second, "right");
}

void NewsBarTest::styleWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("style"); // -1: refused
    // A hyphen inside the word is accepted but a blank is not, so "Two-Deck" reads and "two deck"
    // is refused. Outer blanks and case are ignored.
    QTest::newRow("TwoDeck with blanks") << " TwoDeck " << int(BarStyle::TwoDeck);
    QTest::newRow("Two-Deck") << "Two-Deck" << int(BarStyle::TwoDeck);
    // "B" and "DEFAULT" are further names for classic, as "doublerule" is for rule. They are read
    // only: barStyleId writes the one id of a style.
    QTest::newRow("B") << "B" << int(BarStyle::Classic);
    QTest::newRow("DEFAULT") << "DEFAULT" << int(BarStyle::Classic);
    QTest::newRow("doublerule") << "doublerule" << int(BarStyle::Rule);
    QTest::newRow("edge") << "edge" << int(BarStyle::Edge);
    QTest::newRow("two deck") << "two deck" << -1;
    // The entire word has to match; a known name followed by something else is refused.
    QTest::newRow("classic2") << "classic2" << -1;
}

void NewsBarTest::styleWords()
{
    QFETCH(QString, text);
    QFETCH(int, style);
    // Starts from a value that no style has, to show that refusal writes nothing.
    BarStyle out = BarStyle(42);
    QCOMPARE(parseBarStyle(text, &out), style >= 0);
    QCOMPARE(int(out), style >= 0 ? style : 42);
}

void NewsBarTest::styleTableAndNames()
{
    const QList<BarStyle> styles = barStyles();
    QCOMPARE(styles.size(), 19);
    for (int i = 0; i < styles.size(); ++i) {
        // The list must follow the enum without gaps, so that the position in the list is also the
        // style's value. Inserting a style in the middle shifts the values of all later ones.
        QCOMPARE(int(styles.at(i)), i);
        BarStyle again = BarStyle(42);
        // Each written id is read back to the same style, which also shows that no two styles
        // share an id.
        QVERIFY(parseBarStyle(barStyleId(styles.at(i)), &again));
        QCOMPARE(again, styles.at(i));
        QVERIFY(!barStyleName(styles.at(i)).isEmpty() && !barStyleHint(styles.at(i)).isEmpty());
    }
    QCOMPARE(barStyleId(BarStyle::Column), QStringLiteral("column"));
    // 19 is one past the last style and -1 is before the first. Both fall back to classic, for the
    // id here and for the name below, instead of reading outside the table.
    QCOMPARE(barStyleId(BarStyle(19)), QStringLiteral("classic"));
    QCOMPARE(barStyleId(BarStyle(-1)), QStringLiteral("classic"));
    QCOMPARE(barStyleName(BarStyle(19)), QStringLiteral("기본형"));
    QCOMPARE(barStyleName(BarStyle::TwoDeck), QStringLiteral("2단형"));
    // From here on the names are looked up in English. The names are therefore translated when
    // asked for and not stored once at the start.
    QVERIFY(i18n::install("en"));
    QCOMPARE(barStyleName(BarStyle(19)), QStringLiteral("Classic"));
    QCOMPARE(barStyleName(BarStyle::Column), QStringLiteral("Vertical tag"));
    QCOMPARE(barStyleHint(BarStyle::Slant), QStringLiteral("The chip and the clock cell share one slanted edge"));
    QCOMPARE(barPaletteName(QStringLiteral("theme")), QStringLiteral("Theme colours"));
    QCOMPARE(barPaletteName(QStringLiteral("royal")), QStringLiteral("Royal Blue"));
    // Puts Korean back for the tests that follow; palettes expects "네이비" and would fail if English
    // stayed installed.
    QVERIFY(i18n::install("ko"));
    QCOMPARE(barPaletteName(QStringLiteral("royal")), QStringLiteral("로열 블루"));
}

void NewsBarTest::styleTextEdgesAndDecks()
{
    // The column style moves its text from 128 to 200 when there is a kicker, so even without a
    // kicker the edge depends on the style: pill starts at 132.
    QCOMPARE(styledTextLeft(BarStyle::Column, false), 128.0);
    QCOMPARE(styledTextLeft(BarStyle::Column, true), 200.0);
    QCOMPARE(styledTextLeft(BarStyle::Pill, false), 132.0);
    QCOMPARE(styledTextLeft(BarStyle::Edge, true), 240.0);
    // With a kicker the text still starts at 120, the plain left edge, as this style is a deck
    // then and needs no room beside the text for the label.
    QCOMPARE(styledTextLeft(BarStyle::Kicker, true), 120.0);
    QCOMPARE(styledTextLeft(BarStyle::Split, true), 316.0);
    // An unknown style gets 240, the same left edge that headlineSpans expects for attached
    // classic with a kicker.
    QCOMPARE(styledTextLeft(BarStyle(77), true), 240.0);
    // The kicker style is a deck only while it has a label to show, the two-deck style is one in
    // either case, and classic is never one.
    QVERIFY(!deckHeadline(BarStyle::Kicker, false));
    QVERIFY(deckHeadline(BarStyle::Kicker, true));
    QVERIFY(deckHeadline(BarStyle::TwoDeck, false));
    QVERIFY(!deckHeadline(BarStyle::Classic, true));
    // Decks have baselines of their own: for the same arguments two-deck gives 136 and 121 where
    // classic gives 142 and 128.
    QCOMPARE(deckBaseline(BarStyle::TwoDeck, 2, 1), 136.0);
    QCOMPARE(deckBaseline(BarStyle::TwoDeck, 1, 0), 121.0);
    QCOMPARE(deckBaseline(BarStyle::Classic, 2, 1), 142.0);
    QCOMPARE(deckBaseline(BarStyle::Classic, 1, 0), 128.0);
}

void NewsBarTest::styledFitting()
{
    // This program runs without a GUI application, so the text is measured with ModelMeasurer and
    // not with the FontMeasurer that newsBarRegions uses. The expected sizes below hold for this
    // measurer.
    const ModelMeasurer measurer;
    const HeadlineText text = plain(QStringLiteral("가나다라 마바사아"));
    // Classic, and kicker without a kicker label, fit as any attached bar.
    for (int lines : {0, 1, 2}) {
        // The line wishes are 0 for automatic, 1 and 2. The entire result is compared, so a
        // difference in size, scale, weight or line split would show as well.
        const FitResult attached = fitAttachedHeadline(text, 1520.0, lines, measurer);
        QCOMPARE(fitStyledHeadline(BarStyle::Classic, text, 1520.0, lines, true, measurer), attached);
        QCOMPARE(fitStyledHeadline(BarStyle::Kicker, text, 1520.0, lines, false, measurer), attached);
    }
    // A deck has sizes of its own.
    const FitResult deck = fitStyledHeadline(BarStyle::Kicker, text, 1520.0, 0, true, measurer);
    QCOMPARE(deck.size, 62);
    QCOMPARE(deck.lines.size(), 1);
    // Asking for exactly one line reaches the same size of 62 that automatic fitting chose above,
    // because this short text fits the large one-line step.
    QCOMPARE(fitStyledHeadline(BarStyle::TwoDeck, text, 1520.0, 1, false, measurer).size, 62);
    // Two lines wanted: the short headline is balanced into two at 40 pixels, unsqueezed.
    const FitResult two = fitStyledHeadline(BarStyle::TwoDeck, text, 1520.0, 2, false, measurer);
    QCOMPARE(two.lines, (QStringList{QStringLiteral("가나다라"), QStringLiteral("마바사아")}));
    QCOMPARE(two.size, 40);
    QCOMPARE(two.lineHeight, 44);
    QCOMPARE(two.scale, 1.0);
    // A one-line step that is too big for a narrow box: automatic falls to the
    // two-line step.
    QString longText;
    for (int i = 0; i < 6; ++i)
        longText += QStringLiteral("가나다라 마바 ");
    // The text has 36 syllables in twelve words and the box is 1100 wide instead of 1520. With the
    // wish at 0 the fitting is free to choose the second line.
    const FitResult automatic
        = fitStyledHeadline(BarStyle::TwoDeck, plain(longText.trimmed()), 1100.0, 0, false, measurer);
    QCOMPARE(automatic.lines.size(), 2);
    // Two-line sizes lie between 36 and 40 here. The short text above got the full 40, while a
    // longer one may have to step down.
    QVERIFY(automatic.size <= 40 && automatic.size >= 36);
    // Falling to two lines changes the size but not the weight, which stays that of the headline
    // role.
    QCOMPARE(automatic.weight, typeStyle(TextRole::Headline).weight);
}

void NewsBarTest::kickerLabels_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("breaking");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("label");
    // The rank becomes a word of the bar's language; an empty language gives Korean, so rank 3
    // reads "3위".
    QTest::newRow("rank 3") << int(HeadlineChip::Rank) << 3 << ""
                            << "" << false << "" << "3위";
    // The breaking mode outranks the chip of the headline: the rank is still 3, but the label says
    // breaking.
    QTest::newRow("rank in breaking mode") << int(HeadlineChip::Rank) << 3 << ""
                                           << "" << true << "" << "속보";
    QTest::newRow("topic, one text") << int(HeadlineChip::Topic) << 0 << " 경제 "
                                     << "" << false << "" << "경제";
    // Both texts are trimmed and then joined by a single blank, so blanks typed around them do not
    // widen the label.
    QTest::newRow("topic, two texts") << int(HeadlineChip::Topic) << 0 << " 경제 "
                                      << " 속보 " << false << "" << "경제 속보";
    QTest::newRow("breaking chip") << int(HeadlineChip::Breaking) << 0 << ""
                                   << "" << false << "" << "속보";
    // No chip and no breaking mode give an empty label. The next row shows that the breaking mode
    // alone is enough for a label.
    QTest::newRow("no chip") << int(HeadlineChip::None) << 0 << ""
                             << "" << false << "" << "";
    QTest::newRow("no chip, breaking") << int(HeadlineChip::None) << 0 << ""
                                       << "" << true << "" << "속보";
    // In a bar of another language its own words; the topic texts are the
    // operator's and stay as typed.
    QTest::newRow("English rank") << int(HeadlineChip::Rank) << 12 << "" << "" << false << "en" << "#12";
    QTest::newRow("English breaking mode") << int(HeadlineChip::Rank) << 3 << "" << "" << true << "en" << "Breaking";
    QTest::newRow("English breaking chip") << int(HeadlineChip::Breaking) << 0 << "" << "" << false << "en"
                                           << "Breaking";
    QTest::newRow("English topic") << int(HeadlineChip::Topic) << 0 << "Markets" << "속보" << false << "en"
                                   << "Markets 속보";
    QTest::newRow("Japanese rank") << int(HeadlineChip::Rank) << 2 << "" << "" << false << "ja" << "2位";
    QTest::newRow("Japanese breaking") << int(HeadlineChip::None) << 0 << "" << "" << true << "ja" << "速報";
    QTest::newRow("Chinese rank") << int(HeadlineChip::Rank) << 2 << "" << "" << false << "zh_CN" << "第2名";
    QTest::newRow("German rank") << int(HeadlineChip::Rank) << 2 << "" << "" << false << "de" << "Platz 2";
    QTest::newRow("German breaking") << int(HeadlineChip::Breaking) << 0 << "" << "" << false << "de"
                                     << "Eilmeldung";
    QTest::newRow("Spanish breaking") << int(HeadlineChip::Breaking) << 0 << "" << "" << false << "es"
                                      << "Última hora";
    QTest::newRow("French rank") << int(HeadlineChip::Rank) << 5 << "" << "" << false << "fr" << "#5";
    // An unknown code falls back to Korean instead of giving an empty label, so rank 4 reads "4위".
    QTest::newRow("unknown language is Korean") << int(HeadlineChip::Rank) << 4 << "" << "" << false << "xx"
                                                << "4위";
}

void NewsBarTest::kickerLabels()
{
    QFETCH(int, chip);
    QFETCH(int, rank);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, breaking);
    QFETCH(QString, language);
    HeadlineItem item = headline("h1", "글");
    item.chip = HeadlineChip(chip);
    item.rank = rank;
    item.topic = {first, second};
    QTEST(kickerLabel(item, breaking, language), "label");
    // The call without a language has to agree with an empty one, as both mean the default.
    if (language.isEmpty())
        QCOMPARE(kickerLabel(item, breaking), kickerLabel(item, breaking, language));
}

void NewsBarTest::colourValues_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("written"); // newsBarColourValue of the result, or the message
    QTest::newRow("Default with blanks") << "clock"
                                         << " Default " << true << "default";
    // Empty text and "default" both clear the override; the colour is then written as "default"
    // again.
    QTest::newRow("empty") << "clock"
                           << "" << true << "default";
    // Eight digits are read as alpha, red, green and blue. The leading 80 is dropped, so the
    // stored colour is an opaque red.
    QTest::newRow("alpha is dropped") << "clock"
                                      << "#80FF0000" << true << "#ff0000";
    QTest::newRow("a colour name") << "clock"
                                   << "red" << true << "#ff0000";
    // Each digit of the short form is doubled, so 0f0 becomes 00ff00.
    QTest::newRow("short form") << "accent"
                                << "#0f0" << true << "#00ff00";
    QTest::newRow("none for the outline") << "channelBugOutline"
                                          << "none" << true << "none";
    QTest::newRow("OFF for the outline") << "channelBugOutline"
                                         << "OFF" << true << "none";
    // Only the outline of the channel bug can be switched off. For every other colour used here
    // "none" is an error, and the message does not offer it.
    QTest::newRow("none elsewhere") << "clock"
                                    << "none" << false << "Colour clock must be #RRGGBB or default.";
    // Five digits match none of the hash forms and are refused, not padded to six.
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
    // An unusual colour as the starting value shows that a refused text leaves the output as it
    // was.
    const QColor kept(1, 2, 3);
    QColor out = kept;
    QString error;
    QCOMPARE(parseNewsBarColourValue(id, text, &out, &error), ok);
    if (ok) {
        QVERIFY(error.isEmpty());
        QCOMPARE(newsBarColourValue(out), written);
        // Three kinds of result are possible: an invalid colour for default, a valid one with
        // alpha 0 for none, and otherwise an opaque one. Only the last kind is held to alpha 255.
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
    // The ids fall into two halves of eight: the headline and ticker colours first, then those of
    // the top band. mid(8) takes the second half, which has to equal the band's own list in order
    // as well.
    QCOMPARE(ids.mid(8), newsBarTopBandColourIds());
    QCOMPARE(newsBarTopBandColourIds().first(), QStringLiteral("programBugFill"));
    QCOMPARE(ids.last(), QStringLiteral("liveChipText"));
    NewsBarColours colours;
    // Every member gets its position in the id list as its red value. topicText is id 11 and must
    // then hold red 11; an id leading to the wrong member would show up as another number.
    for (int i = 0; i < ids.size(); ++i) {
        QColor* member = newsBarColour(colours, ids.at(i));
        QVERIFY(member);
        *member = QColor(i, 0, 0);
    }
    QCOMPARE(colours.headlineFill, QColor(0, 0, 0));
    QCOMPARE(colours.topicText, QColor(11, 0, 0));
    QCOMPARE(colours.liveChipText, QColor(15, 0, 0));
    QCOMPARE(newsBarColour(std::as_const(colours), QStringLiteral("clock")), QColor(7, 0, 0));
    // Ids are compared with their case, so "Clock" is unknown. The changeable form answers with a
    // null pointer and the const form with an invalid colour, which callers have to test for in
    // different ways.
    QVERIFY(!newsBarColour(colours, QStringLiteral("Clock")));
    QVERIFY(!newsBarColour(std::as_const(colours), QStringLiteral("Clock")).isValid());
}

void NewsBarTest::palettes()
{
    QCOMPARE(barPaletteIds().size(), 17);
    QCOMPARE(barPaletteIds().first(), QStringLiteral("navy"));
    QCOMPARE(barPaletteIds().last(), QStringLiteral("sage"));
    NewsBarColours colours;
    // An override set beforehand shows that applying a palette replaces the entire record: this
    // red has to be gone afterwards, though the palette has no live chip colour of its own.
    colours.liveChipText = Qt::red;
    QVERIFY(barPaletteColours(QStringLiteral(" NAVY "), &colours));
    QCOMPARE(colours.headlineFill, QColor(0x0F, 0x2A, 0x5C));
    // A palette uses its headline fill for the topic too, so both stay equal without a separate
    // entry.
    QCOMPARE(colours.topicFill, colours.headlineFill);
    QCOMPARE(colours.programBugText, QColor(Qt::white));
    QCOMPARE(colours.clock, QColor(0x15, 0x65, 0xC0));
    // The channel bug and live chip stay default.
    QVERIFY(!colours.liveChipFill.isValid() && !colours.liveChipText.isValid());
    QVERIFY(!colours.channelBugText.isValid() && !colours.channelBugOutline.isValid());
    QCOMPARE(barPaletteOf(colours), QStringLiteral("navy"));
    // One override more than the palette sets is enough to stop it from being recognised; the
    // answer is then empty and not the nearest palette.
    colours.liveChipFill = Qt::blue;
    QVERIFY(barPaletteOf(colours).isEmpty());
    // Every palette is recognised after it is applied.
    for (const QString& id : barPaletteIds()) {
        // A fresh record for each palette. The check would also fail if two palettes had the same
        // colours, since barPaletteOf can give only one id for them.
        NewsBarColours applied;
        QVERIFY(barPaletteColours(id, &applied));
        QCOMPARE(barPaletteOf(applied), id);
    }
    // "Default" clears every override, and a record without overrides is reported under the id
    // "theme".
    QVERIFY(barPaletteColours(QStringLiteral("Default"), &colours));
    QVERIFY(colours.isDefault());
    QCOMPARE(barPaletteOf(colours), QStringLiteral("theme"));
    colours.clock = Qt::red;
    // An unknown name is refused and the clock colour set just before stays.
    QVERIFY(!barPaletteColours(QStringLiteral("ocean"), &colours));
    QCOMPARE(colours.clock, QColor(Qt::red));
    // The name compares exactly; applying trims and lower-cases.
    QCOMPARE(barPaletteName(QStringLiteral("Navy")), QStringLiteral("Navy"));
    // Known ids are translated, while the unknown "Navy" above came back as it was given.
    QCOMPARE(barPaletteName(QStringLiteral("navy")), QStringLiteral("네이비"));
    QCOMPARE(barPaletteName(QStringLiteral("theme")), QStringLiteral("테마 색"));
    QVERIFY(barPaletteColours(QStringLiteral("Navy"), &colours));
}

void NewsBarTest::paintedPalette()
{
    const Theme theme = builtinTheme(QStringLiteral("navy"));
    // Without overrides the painted colours come from the theme. Note the pairs that are easily
    // mixed up: names use accentText and not accent, and the ticker chip's text uses tickerInk
    // where the headline chip uses accentInk.
    BarPalette p = barPalette(theme, NewsBarColours());
    QCOMPARE(p.headlineFill, theme.surface);
    QCOMPARE(p.headlineText, theme.ink);
    QCOMPARE(p.nameText, theme.accentText);
    QCOMPARE(p.chipFill, theme.accent);
    QCOMPARE(p.chipText, theme.accentInk);
    QCOMPARE(p.clockText, theme.accentInk);
    QCOMPARE(p.tickerChipText, theme.tickerInk);
    QCOMPARE(p.topicText, theme.ink);
    // The channel bug and the live chip's text are compared with set values and not with fields of
    // the theme: white at alpha 235, black at alpha 89 and plain white.
    QCOMPARE(p.channelBugText, QColor(255, 255, 255, 235));
    QCOMPARE(p.channelBugOutline, QColor(0, 0, 0, 89));
    QCOMPARE(p.liveChipFill, theme.live);
    QCOMPARE(p.liveChipText, QColor(Qt::white));

    const QColor dark(0x16, 0x18, 0x1D);
    NewsBarColours o;
    // Overriding only a fill makes the palette choose the ink: the dark one on white, and white on
    // black. A caller who sets a fill therefore does not have to set the text as well.
    o.chip = QColor(Qt::white);
    QCOMPARE(barPalette(theme, o).chipText, dark);
    o.chip = QColor(Qt::black);
    QCOMPARE(barPalette(theme, o).chipText, QColor(Qt::white));
    // A readable ink on an overridden fill; a text override wins.
    o = NewsBarColours();
    o.topicFill = QColor(0xF4, 0xEC, 0xDD);
    o.liveChipFill = QColor(Qt::yellow);
    o.clock = QColor(0x0B, 0x1F, 0x3A);
    // The ticker's text colour also reaches the text on its chip, which has no override of its
    // own.
    o.tickerText = QColor(Qt::green);
    // The accent override feeds both the names and the accent itself.
    o.accent = QColor(Qt::magenta);
    p = barPalette(theme, o);
    QCOMPARE(p.topicText, dark);
    QCOMPARE(p.liveChipText, dark);
    QCOMPARE(p.clockText, QColor(Qt::white));
    QCOMPARE(p.tickerChipText, QColor(Qt::green));
    QCOMPARE(p.nameText, QColor(Qt::magenta));
    QCOMPARE(p.accent, QColor(Qt::magenta));
    // The programme bug keeps the theme's ink even though the accent is magenta now, because its
    // own fill has not been overridden.
    QCOMPARE(p.programBugText, theme.accentInk);
    o.programBugFill = QColor(Qt::white);
    QCOMPARE(barPalette(theme, o).programBugText, dark);
    // The white fill had just given the dark ink; the explicit red replaces that choice.
    o.programBugText = QColor(Qt::red);
    QCOMPARE(barPalette(theme, o).programBugText, QColor(Qt::red));
}

void NewsBarTest::contrast()
{
    // A theme that reads badly warns nothing without overrides.
    Theme poor = builtinTheme(QStringLiteral("navy"));
    // Ink equal to its surface has a contrast of 1, the worst there is. Still nothing is reported,
    // because only pairs touched by an override are judged and this palette has none.
    poor.ink = poor.surface;
    poor.accentInk = poor.accent;
    QVERIFY(contrastWarnings(barPalette(poor, NewsBarColours()), NewsBarColours(), 4.5).isEmpty());

    NewsBarColours o;
    // White on white gives exactly 1.0, so the ratio in the warning can be compared without
    // rounding.
    o.headlineFill = QColor(Qt::white);
    o.headlineText = QColor(Qt::white);
    const auto warnings = contrastWarnings(barPalette(poor, o), o, 4.5);
    QVERIFY(!warnings.isEmpty());
    QCOMPARE(warnings.first().first, QStringLiteral("headlineText"));
    QCOMPARE(warnings.first().second, 1.0);
    // The name pair follows the headline fill: there when the accent text reads badly on white.
    const bool nameWarns = contrastRatio(poor.accentText, QColor(Qt::white)) + 1e-9 < 4.5;
    QCOMPARE(warnings.size(), nameWarns ? 2 : 1);
    if (nameWarns)
        QCOMPARE(warnings.at(1).first, QStringLiteral("name"));

    // A ratio equal to the minimum does not warn; the order is the table's.
    o = NewsBarColours();
    o.liveChipFill = QColor(Qt::black);
    o.liveChipText = QColor(0x76, 0x76, 0x76);
    o.tickerFill = QColor(Qt::white);
    o.tickerText = QColor(Qt::white);
    // The chip's text takes the ticker's text colour, which is white as well, so this chip makes a
    // second white-on-white pair beside the ticker text.
    o.tickerChip = QColor(Qt::white);
    const BarPalette p = barPalette(poor, o);
    const double ratio = contrastRatio(p.liveChipText, p.liveChipFill);
    // The measured ratio of the live chip is itself used as the minimum. The chip then sits
    // exactly on the limit and must not appear among the warnings.
    const auto atMinimum = contrastWarnings(p, o, ratio);
    QCOMPARE(atMinimum.size(), 2);
    QCOMPARE(atMinimum.at(0).first, QStringLiteral("tickerText"));
    QCOMPARE(atMinimum.at(1).first, QStringLiteral("tickerChip"));
    // Raising the minimum by 0.01 puts the live chip below it. It comes last, after the ticker
    // entries.
    QCOMPARE(contrastWarnings(p, o, ratio + 0.01).last().first, QStringLiteral("liveChip"));
    // The channel bug is never tested.
    o = NewsBarColours();
    o.channelBugText = QColor(Qt::black);
    o.channelBugOutline = QColor(Qt::black);
    // 21 is the ratio of black on white, the highest there is, so any pair that was judged would
    // almost surely warn here.
    QVERIFY(contrastWarnings(barPalette(poor, o), o, 21.0).isEmpty());
}

void NewsBarTest::jsonOverABase()
{
    NewsBarSettings base;
    base.items = {headline("h1", "하나"), headline("h2", "둘")};
    // Index 5 with two headlines is out of range on purpose: reading clamps it to 1 even though
    // the JSON does not mention it.
    base.current = 5;
    base.revision = 12;
    base.prepared = true;
    base.topic = QStringLiteral("경제");
    NewsBarSettings out;
    QString error = QStringLiteral("kept");
    QVERIFY(newsBarFromJson(QJsonObject(), &out, base, &error));
    // Success leaves the error text alone, so callers have to go by the return value and not by an
    // empty message.
    QCOMPARE(error, QStringLiteral("kept"));
    QCOMPARE(out.current, 1);
    // The runtime fields come from the base, as the JSON does not hold them. A bar edited this way
    // keeps its revision and its prepared state.
    QCOMPARE(out.revision, quint64(12));
    QVERIFY(out.prepared);
    // Equality compares the current index too, so the base is set to the clamped value before the
    // two are compared.
    base.current = 1;
    QVERIFY(out == base);
    // Over itself, and all or nothing: a later bad key leaves everything.
    QVERIFY(newsBarFromJson(object(R"({"topic": "정치", "current": -4})"), &out, out, nullptr));
    QCOMPARE(out.topic, QStringLiteral("정치"));
    QCOMPARE(out.current, 0);
    const NewsBarSettings before = out;
    // The topic is valid and the speed of 5 is not. The topic must not change either, or a refused
    // edit would leave the bar half altered.
    QVERIFY(!newsBarFromJson(object(R"({"topic": "사회", "ticker": {"speed": 5}})"), &out, out, &error));
    QCOMPARE(error, QStringLiteral("ticker speed must be 20-140 px/s."));
    QVERIFY(out == before);
    QCOMPARE(out.topic, QStringLiteral("정치"));
}

void NewsBarTest::jsonReadErrors_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("message");
    QTest::newRow("autoSeconds 1") << R"({"autoSeconds": 1})"
                                   << "autoSeconds must be 2-600.";
    // A fraction is refused and not rounded, and the next row shows that a number written as text
    // is not converted.
    QTest::newRow("autoSeconds 10.5") << R"({"autoSeconds": 10.5})"
                                      << "autoSeconds must be 2-600.";
    QTest::newRow("autoSeconds text") << R"({"autoSeconds": "10"})"
                                      << "autoSeconds must be 2-600.";
    QTest::newRow("placement") << R"({"placement": "full width"})"
                               << "placement must be bottom, attached or tag.";
    // Rows are A or B only; an unknown one is refused instead of falling back to the default row.
    QTest::newRow("row") << R"({"row": "C"})"
                         << "row must be A or B.";
    QTest::newRow("template") << R"({"template": "two deck"})"
                              << "template must be one of classic, slant, kicker, gradient, rule, block, pill, "
                                 "band, ribbon, glass, inline, split, underline, twodeck, frame, wedge, flag, "
                                 "column, edge.";
    QTest::newRow("palette") << R"({"palette": "ocean"})"
                             << "palette must be theme or one of navy, white, charcoal, teal, burgundy, forest, "
                                "purple, gold, sky, paper, mono, steel, royal, emerald, darkred, midnight, sage.";
    // Colour ids are compared with their case here too, and the message lists the ids in the order
    // of newsBarColourIds.
    QTest::newRow("colour id") << R"({"colours": {"Clock": "#ff0000"}})"
                               << "Unknown colour Clock (headlineFill, headlineText, accent, chip, tickerFill, "
                                  "tickerText, tickerChip, clock, programBugFill, programBugText, topicFill, "
                                  "topicText, channelBugText, channelBugOutline, liveChipFill, liveChipText).";
    QTest::newRow("five digits") << R"({"colours": {"clock": "#12345"}})"
                                 << "Colour clock must be #RRGGBB or default.";
    QTest::newRow("items not a list") << R"({"items": "x"})"
                                      << "items must be a list.";
    QTest::newRow("headline form") << R"({"items": [{"form": "song"}]})"
                                   << "Headline form must be plain or quote.";
    // Unlike placement, style and palette words, the ticker mode is not trimmed, so the leading
    // blank makes it unknown. Its case is ignored, as jsonReads shows with "Scroll".
    QTest::newRow("ticker mode not trimmed") << R"({"ticker": {"mode": " flip"}})"
                                             << "ticker mode must be flip or scroll.";
    QTest::newRow("ticker seconds") << R"({"ticker": {"seconds": 121}})"
                                    << "ticker seconds must be 2-120.";
    QTest::newRow("ticker kind") << R"({"ticker": {"items": [{"kind": "radio"}]}})"
                                 << "ticker item kind must be text, clock, date, weather, feed or news.";
    // The capital in "Feed" is accepted, so what is refused here is the scheme of the address and
    // not the kind.
    QTest::newRow("ftp feed") << "{\"ticker\": {\"items\": [{\"kind\": \"Feed\", \"url\": \"ftp://example.com/rss\"}]}}"
                              << "A feed needs an http:// or https:// address.";
    // A feed written as a single text line goes through the same check as the object form. A
    // scheme with no host after it is not enough.
    QTest::newRow("feed line without host") << "{\"ticker\": {\"items\": [\"{feed:http://}\"]}}"
                                            << "A feed needs an http:// or https:// address.";
    // The last hour is 23, so 24:00 is no time of day.
    QTest::newRow("clock 24:00") << R"({"ticker": {"clock": "24:00"}})"
                                 << "ticker clock must be true, false or HH:MM.";
    // Minutes need two digits while the hour may have one: "7:5" is refused here and "7:05" is
    // read in jsonReads.
    QTest::newRow("clock 7:5") << R"({"ticker": {"clock": "7:5"}})"
                               << "ticker clock must be true, false or HH:MM.";
    QTest::newRow("weather source") << R"({"ticker": {"weather": {"source": "radio"}}})"
                                    << "weather source must be manual, kma or metno.";
    // A city in list form is name, icon, temperature, latitude and longitude. A latitude of 95 is
    // beyond the pole at 90 and fails the entire read.
    QTest::newRow("latitude") << R"({"ticker": {"weather": {"cities": [["서울", "rain", 21, 95, 0]]}}})"
                              << "weather lat / lon out of range.";
    // The list form demands an icon. The object form does not: in jsonReads a city with only a
    // name gets the sun and 0 degrees.
    QTest::newRow("no icon") << R"({"ticker": {"weather": {"cities": [["서울"]]}}})"
                             << "weather icon must be sun, cloud, rain or snow.";
}

void NewsBarTest::jsonReadErrors()
{
    QFETCH(QString, json);
    NewsBarSettings out;
    // A topic set beforehand shows that each of these failures leaves the output alone.
    out.topic = QStringLiteral("kept");
    QString error;
    QVERIFY(!newsBarFromJson(object(json), &out, NewsBarSettings(), &error));
    QTEST(error, "message");
    QCOMPARE(out.topic, QStringLiteral("kept"));
}

void NewsBarTest::jsonReads()
{
    const NewsBarSettings base;
    NewsBarSettings s;
    // When both are given, the colours replace the palette and do not add to it: only the clock is
    // overridden afterwards, and 600 is the highest autoSeconds allowed.
    QVERIFY(newsBarFromJson(object(R"({"autoSeconds": 600, "palette": "navy", "colours": {"clock": "#ff0000"}})"), &s,
                            base, nullptr));
    QCOMPARE(s.autoSeconds, 600);
    NewsBarColours onlyClock;
    onlyClock.clock = QColor(255, 0, 0);
    QCOMPARE(s.colours, onlyClock);
    QVERIFY(newsBarFromJson(object(R"({"palette": " Navy "})"), &s, base, nullptr));
    QCOMPARE(barPaletteOf(s.colours), QStringLiteral("navy"));
    // A colour that is no string is default.
    QVERIFY(newsBarFromJson(object(R"({"colours": {"clock": 5, "channelBugOutline": "none"}})"), &s, base, nullptr));
    QVERIFY(!s.colours.clock.isValid());
    QCOMPARE(s.colours.channelBugOutline.alpha(), 0);
    // Only overrides are written. The clock fell back to default and leaves no key behind, while
    // the transparent outline is an override and is written as "none".
    QCOMPARE(newsBarToJson(s).value("colours").toObject(), object(R"({"channelBugOutline": "none"})"));

    // Headlines: blank lines are skipped, ids made where missing or taken.
    QVERIFY(newsBarFromJson(object(R"({"items": ["", "여야 합의"]})"), &s, base, nullptr));
    QCOMPARE(s.items.size(), 1);
    QCOMPARE(s.items.first().text, QStringLiteral("여야 합의"));
    QCOMPARE(s.items.first().id, QStringLiteral("h1"));
    // The first headline keeps h2. The second cannot have it as well and gets h3, so ids stay
    // unique within a bar.
    QVERIFY(newsBarFromJson(object(R"({"items": [{"id": "h2", "text": "가"}, {"id": "h2", "text": "나"}]})"), &s, base,
                            nullptr));
    QCOMPARE(s.items.at(0).id, QStringLiteral("h2"));
    QCOMPARE(s.items.at(1).id, QStringLiteral("h3"));

    // The ticker.
    NewsBarSettings withTicker;
    withTicker.tickerItems = {TickerItem()};
    // Items that are no list empty the ticker of the base instead of failing, unlike the
    // headlines' items, where this is an error. The mode is stored as a number, 1 for scroll.
    QVERIFY(newsBarFromJson(object(R"({"ticker": {"items": {}, "mode": "Scroll"}})"), &s, withTicker, nullptr));
    QVERIFY(s.tickerItems.isEmpty());
    QCOMPARE(s.tickerMode, 1);
    QVERIFY(newsBarFromJson(object(R"({"ticker": {"clock": "7:05"}})"), &s, base, nullptr));
    QVERIFY(s.clock);
    // The time is kept as typed, without a leading zero, and is written back in the same form.
    QCOMPARE(s.clockTime, QStringLiteral("7:05"));
    QCOMPARE(newsBarToJson(s).value("ticker").toObject().value("clock"), QJsonValue(QStringLiteral("7:05")));
    // Switching the clock off also clears the fixed time, so it does not return when the clock is
    // switched on again.
    QVERIFY(newsBarFromJson(object(R"({"ticker": {"clock": false}})"), &s, s, nullptr));
    QVERIFY(!s.clock && s.clockTime.isEmpty());
    // Empty text means on without a fixed time. The clock was off just before, so this shows that
    // it is switched on.
    QVERIFY(newsBarFromJson(object(R"({"ticker": {"clock": ""}})"), &s, s, nullptr));
    QVERIFY(s.clock && s.clockTime.isEmpty());
    QCOMPARE(newsBarToJson(s).value("ticker").toObject().value("clock"), QJsonValue(true));
    // A format of blanks only would show nothing, so the default takes its place.
    QVERIFY(newsBarFromJson(object(R"({"ticker": {"clockFormat": "   "}})"), &s, base, nullptr));
    QCOMPARE(s.clockFormat, QStringLiteral("HH:mm"));
    QVERIFY(
        newsBarFromJson(object(R"({"ticker": {"clockFormat": " )" + QString(50, u'H') + R"("}})"), &s, base, nullptr));
    // The leading blank is trimmed first and the 50 letters are then cut to 40.
    QCOMPARE(s.clockFormat, QString(40, u'H'));

    // Weather: seconds and refresh clamp, cities round, nameless ones go.
    QVERIFY(newsBarFromJson(
        object(R"({"ticker": {"weather": {"seconds": 1, "refresh": 500, "cities": [ )"
               R"(["서울", "rain", 21, 37.56651, 126.978], ["부산", "cloud", 18], ["대구", "sun", 20, "35.8", 128.6], )"
               R"({"name": "광주", "temp": 19, "lat": 35.1595, "lon": 126.8526}, {"name": "제주"}, {"name": " "}]}}})"),
        &s, base, nullptr));
    // Weather numbers out of range are moved to the nearest limit, 1 to 2 and 500 to 120, whereas
    // autoSeconds and the ticker's seconds are refused.
    QCOMPARE(s.weatherSeconds, 2);
    QCOMPARE(s.weatherRefresh, 120);
    // Six cities are given, and the one whose name is only a blank is dropped without an error.
    QCOMPARE(s.cities.size(), 5);
    QVERIFY(s.cities.at(0).hasLocation);
    QCOMPARE(s.cities.at(0).icon, WeatherIcon::Rain);
    QCOMPARE(s.cities.at(0).temperature, 21);
    // Coordinates are rounded to four decimals, so 37.56651 becomes 37.5665. Weather readings are
    // looked up under a key made from the coordinates.
    QCOMPARE(s.cities.at(0).latitude, 37.5665);
    QCOMPARE(s.cities.at(0).longitude, 126.978);
    QVERIFY(!s.cities.at(1).hasLocation);
    QVERIFY(!s.cities.at(2).hasLocation); // a latitude that is text makes no location
    QCOMPARE(s.cities.at(3).temperature, 19);
    QVERIFY(s.cities.at(3).hasLocation);
    QCOMPARE(s.cities.at(4).icon, WeatherIcon::Sun);
    QCOMPARE(s.cities.at(4).temperature, 0);

    // A news item: an unknown sort is the most commented, max clamps.
    QVERIFY(newsBarFromJson(object(R"({"ticker": {"items": [{"kind": "news", "sort": "comments", "max": 50}, )"
                                   "{\"kind\": \"feed\", \"url\": \" https://example.com/rss \", \"max\": 0, "
                                   "\"refresh\": 1000}, \"날씨|{weather}\"]}}"),
                            &s, base, nullptr));
    QCOMPARE(s.tickerItems.size(), 3);
    // Most commented is the default sort and is stored as empty text, yet it is written out as
    // "comments" below.
    QVERIFY(s.tickerItems.at(0).sort.isEmpty());
    // Limits are applied without an error: news takes at most ten articles, so 50 becomes 10, and
    // a feed takes at least one title, so 0 becomes 1. Its refresh of 1000 is lowered to 240.
    QCOMPARE(s.tickerItems.at(0).max, 10);
    QCOMPARE(s.tickerItems.at(1).url, QStringLiteral("https://example.com/rss"));
    QCOMPARE(s.tickerItems.at(1).max, 1);
    QCOMPARE(s.tickerItems.at(1).refresh, 240);
    // A plain text line is split at the bar sign: the part before it is the section, and the word
    // in braces gives the kind.
    QCOMPARE(s.tickerItems.at(2).kind, TickerKind::Weather);
    const QJsonArray written = newsBarToJson(s).value("ticker").toObject().value("items").toArray();
    QCOMPARE(written.at(0).toObject().value("sort").toString(), QStringLiteral("comments"));
    // The line form is written back as an object, and fields at their defaults are left out.
    QCOMPARE(written.at(2).toObject(), object(R"({"section": "날씨", "kind": "weather"})"));
}

void NewsBarTest::theStarterReads()
{
    // The JSON the add-input form starts a bar from.
    NewsBarSettings s;
    QString error;
    // The error text is passed to the check, so a failure names the key that could not be read.
    QVERIFY2(newsBarFromJson(newsBarStarter(), &s, NewsBarSettings(), &error), qPrintable(error));
    QCOMPARE(s.placement, HeadlinePlacement::Attached);
    QCOMPARE(s.row, AttachRow::A);
    QCOMPARE(s.weatherSource, WeatherSource::Kma);
    QCOMPARE(s.tickerItems.size(), 3);
    QCOMPARE(s.tickerItems.at(0).kind, TickerKind::Clock);
    QCOMPARE(s.tickerItems.at(2).section, QStringLiteral("날씨"));
    QVERIFY(!s.cities.isEmpty());
    // The starter takes its weather from a service, which needs a location for each city; one
    // without would stay at its typed weather.
    QVERIFY(std::all_of(s.cities.cbegin(), s.cities.cend(), [](const WeatherCity& city) { return city.hasLocation; }));
    // The count is one line for each of the other two items plus one for each city, however many
    // cities the starter has.
    QCOMPARE(tickerLineCount(s), 2 + int(s.cities.size()));
}

void NewsBarTest::jsonRoundTrip()
{
    // The settings are moved away from the defaults, because a field that was never written would
    // otherwise come back right by chance.
    NewsBarSettings s;
    s.partTop = false;
    s.partHeadline = false;
    s.partTicker = false;
    // The blanks around the name have to survive, as texts are stored the way they were typed;
    // trimming happens where they are used.
    s.programBug = QStringLiteral(" 뉴스 9 ");
    s.topic = QStringLiteral("경제");
    s.channelBug = QStringLiteral("ZEVO");
    s.liveChip = true;
    HeadlineItem quoted = headline("h7", "합의했다");
    quoted.form = HeadlineForm::Quote;
    quoted.name = QStringLiteral("홍길동");
    HeadlineItem ranked = headline("h2", "둘째");
    ranked.chip = HeadlineChip::Rank;
    ranked.rank = 2;
    ranked.lines = 2;
    s.items = {headline("h1", "하나"), quoted, ranked};
    s.current = 2;
    s.headlineIn = false;
    s.breaking = true;
    s.placement = HeadlinePlacement::Attached;
    s.row = AttachRow::A;
    QVERIFY(barPaletteColours(QStringLiteral("gold"), &s.colours));
    // Two overrides on top of the palette mean that the colours no longer match it, so they have
    // to be written one by one.
    s.colours.channelBugOutline = QColor(0, 0, 0, 0);
    s.colours.liveChipText = QColor(0x12, 0x34, 0x56);
    s.style = BarStyle::Flag;
    s.quoteHidesHeadline = true;
    s.autoPaging = true;
    s.autoSeconds = 45;
    TickerItem text;
    text.section = QStringLiteral("속보");
    text.text = QStringLiteral("글");
    TickerItem clock;
    clock.kind = TickerKind::Clock;
    clock.format = QStringLiteral("HH:mm:ss");
    TickerItem date;
    date.kind = TickerKind::Date;
    TickerItem feed;
    feed.kind = TickerKind::Feed;
    feed.url = QStringLiteral("https://example.com/rss");
    feed.filter = QStringLiteral("경제, 증시");
    feed.max = 7;
    feed.refresh = 30;
    TickerItem news;
    news.kind = TickerKind::News;
    // The opposite of the default sort. With the empty default this test could not show whether
    // the word is stored.
    news.sort = kLiveNewsLatest;
    news.newsSection = QStringLiteral("정치");
    news.max = 3;
    news.press = false;
    news.refresh = 9;
    s.tickerItems = {text, clock, date, feed, news};
    s.tickerMode = 1;
    s.tickerSeconds = 20;
    s.tickerSpeed = 60;
    s.clockTime = QStringLiteral("9:30");
    s.clockFormat = QStringLiteral("ap h:mm");
    s.cities = {WeatherCity{QStringLiteral("서울"), WeatherIcon::Snow, -3, true, 37.5665, 126.978, QString()},
                WeatherCity{QStringLiteral("독도"), WeatherIcon::Cloud, 11, false, 0.0, 0.0, QString()}};
    s.weatherSeconds = 9;
    s.weatherSource = WeatherSource::Kma;
    s.weatherRefresh = 60;
    s.animations = false;
    s.language = QStringLiteral("en");
    QVERIFY(!(s == NewsBarSettings()));

    NewsBarSettings base;
    // The base gets runtime values that s does not have. Finding 77 and 33 afterwards shows that
    // they came from the base and not from the JSON.
    base.revision = 77;
    base.topicWidth = 33.0;
    NewsBarSettings again;
    QString error;
    QVERIFY2(newsBarFromJson(newsBarToJson(s), &again, base, &error), qPrintable(error));
    QVERIFY(again == s);
    QCOMPARE(again.tickerItems, s.tickerItems);
    QCOMPARE(again.cities, s.cities);
    QCOMPARE(again.revision, quint64(77));
    QCOMPARE(again.topicWidth, 33.0);
    // The palette is a reading aid only. What gets written are the separate colours, so a later
    // change to a palette does not alter stored bars.
    QVERIFY(!newsBarToJson(s).contains("palette"));

    // The language: a known code is kept, Korean and unknown codes are the
    // default, which writes no key at all.
    QCOMPARE(newsBarToJson(s).value("language").toString(), QStringLiteral("en"));
    // Codes are matched without regard to case, and a hyphen is read as an underscore. Each row
    // starts from s, whose language is English, so an empty result shows that it was really
    // replaced.
    for (const auto& [given, kept] : {std::pair{"DE", "de"}, std::pair{"zh-CN", "zh_CN"}, std::pair{"ko", ""},
                                      std::pair{"tlh", ""}}) {
        QVERIFY(newsBarFromJson(QJsonObject{{"language", QString::fromLatin1(given)}}, &again, s, &error));
        QCOMPARE(again.language, QString::fromLatin1(kept));
    }
    QVERIFY(!newsBarToJson(again).contains("language"));
    // The language is part of equality: after the last row it is empty, while s is still in
    // English.
    QVERIFY(!(again == s));
}

void NewsBarTest::tickerResolution()
{
    NewsBarSettings s;
    TickerItem text;
    text.section = QStringLiteral("속보");
    text.text = QStringLiteral("글");
    TickerItem clock;
    clock.kind = TickerKind::Clock;
    TickerItem date;
    date.kind = TickerKind::Date;
    date.format = QStringLiteral("yyyy.MM.dd");
    TickerItem weather;
    weather.kind = TickerKind::Weather;
    TickerItem feed;
    feed.kind = TickerKind::Feed;
    feed.url = QStringLiteral("https://example.com/rss");
    feed.max = 2;
    TickerItem none;
    none.kind = TickerKind::News;
    none.max = 0;
    TickerItem many = none;
    many.max = 15;
    many.sort = kLiveNewsLatest;
    s.tickerItems = {text, clock, date, weather, feed};
    s.cities = {WeatherCity{QStringLiteral("서울"), WeatherIcon::Sun, 20, true, 37.5665, 126.978, QString()},
                WeatherCity{QStringLiteral("부산"), WeatherIcon::Cloud, 18, false, 0, 0, QString()},
                WeatherCity{QStringLiteral("대구"), WeatherIcon::Rain, 21, true, 35.8714, 128.6014, QString()}};
    // Unprepared: an estimate without data.
    QCOMPARE(tickerLineCount(s), 6);
    s.tickerItems.removeAt(2);
    QCOMPARE(tickerLineCount(s), 5);
    s.tickerItems.insert(2, date);

    // Without data: no feed lines, the cities as stored.
    QList<WeatherCity> cities;
    // Starts as true, so that the later check for false shows that the flag is written and not
    // merely left alone.
    bool stale = true;
    QList<ResolvedTickerLine> lines = resolveTicker(s, nullptr, &cities, &stale);
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines.at(0), (ResolvedTickerLine{QStringLiteral("속보"), QStringLiteral("글"), 0, QString(), false}));
    // Clock and date lines carry a format in place of text. The third value is the kind of line: 0
    // for text, 1 for the clock and 2 for the date.
    QCOMPARE(lines.at(1), (ResolvedTickerLine{QString(), QString(), 1, kDefaultClockFormat, false}));
    QCOMPARE(lines.at(2), (ResolvedTickerLine{QString(), QString(), 2, QStringLiteral("yyyy.MM.dd"), false}));
    QCOMPARE(lines.at(3).text, weatherLine(s.cities.at(0)));
    QCOMPARE(cities, s.cities);
    QVERIFY(!stale);

    TickerData data;
    WeatherNow seoul;
    seoul.ok = true;
    seoul.icon = WeatherIcon::Snow;
    seoul.temperature = -2;
    seoul.stale = true;
    data.weather.insert(weatherKey(37.5665, 126.978), seoul);
    WeatherNow failed;
    // A reading that is not ok still holds a temperature. The 99 must never reach a city, so it is
    // easy to recognise if it does.
    failed.temperature = 99;
    data.weather.insert(weatherKey(35.8714, 128.6014), failed);
    FeedNow titles;
    titles.ok = true;
    // Three titles for a feed limited to two: the third must not appear.
    titles.titles = {QStringLiteral("하나"), QStringLiteral("둘"), QStringLiteral("셋")};
    data.feeds.insert(feed.url, titles);
    LiveNewsNow live;
    live.ok = true;
    // Twelve articles are more than a news item ever shows, so the limit of ten can be seen below.
    for (int i = 0; i < 12; ++i)
        live.articles.append(
            LiveArticle{QStringLiteral("기사 %1").arg(i), QString(), QString(), QString(), QString(), i});
    // The empty sort gives the key for the most commented. The same articles are stored under both
    // sorts, so each news item finds its list.
    data.live.insert(liveNewsKey(QString(), QString()), live);
    data.live.insert(liveNewsKey(kLiveNewsLatest, QString()), live);

    // A manual bar keeps its cities whatever arrived.
    lines = resolveTicker(s, &data, &cities, &stale);
    QCOMPARE(cities, s.cities);
    QVERIFY(!stale);
    // The six lines from before plus two feed titles. The readings for the cities are in the data
    // as well but go unused while the source is manual.
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines.at(6).text, QStringLiteral("하나"));
    QCOMPARE(lines.at(7).text, QStringLiteral("둘"));

    s.weatherSource = WeatherSource::MetNo;
    lines = resolveTicker(s, &data, &cities, &stale);
    QCOMPARE(cities.at(0).icon, WeatherIcon::Snow);
    QCOMPARE(cities.at(0).temperature, -2);
    QCOMPARE(cities.at(2), s.cities.at(2)); // a failed reading changes nothing
    QVERIFY(stale);
    QVERIFY(lines.at(3).stale && !lines.at(4).stale && !lines.at(5).stale);
    QCOMPARE(lines.at(3).text, weatherLine(cities.at(0)));

    // A bar in English: its words and its default date format, whatever
    // the interface language.
    s.language = QStringLiteral("en");
    // Without a format of its own the date takes the default of the bar's language. The index 2 is
    // the date item, which was put back there above.
    s.tickerItems[2].format.clear();
    lines = resolveTicker(s, &data, &cities, &stale);
    QCOMPARE(lines.at(2).format, QStringLiteral("ddd, MMM d"));
    QCOMPARE(lines.at(3).text, QStringLiteral("서울 Snow -2\u00B0"));
    QCOMPARE(lines.at(4).text, QStringLiteral("부산 Clouds 18\u00B0"));
    s.language.clear();

    // News: max 0 shows one article, 15 at most ten.
    s.tickerItems = {none, many};
    lines = resolveTicker(s, &data, nullptr, nullptr);
    // A limit of 0 is raised to 1 and one of 15 is lowered to 10, so the two items give 11 lines.
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines.at(0).text, liveNewsTickerText(live.articles.at(0), 1, kLiveNewsComments, true));
    // Ranks start at 1, so the article at index 9 has rank 10. The empty sort of the first item is
    // treated as most commented.
    QCOMPARE(lines.at(10).text, liveNewsTickerText(live.articles.at(9), 10, kLiveNewsLatest, true));
    // An unprepared bar cannot know how many articles there will be and counts none. Once
    // prepared, the count is simply that of the resolved lines.
    QCOMPARE(tickerLineCount(s), 0);
    s.prepared = true;
    s.resolvedLines = lines;
    QCOMPARE(tickerLineCount(s), 11);
}

void NewsBarTest::designs()
{
    BarDesign design = factoryBarDesign();
    QCOMPARE(design.style, BarStyle::Classic);
    QCOMPARE(design.placement, HeadlinePlacement::Attached);
    QVERIFY(design.hasRow && design.row == AttachRow::A);
    // Reading a design does not build on what it held: an empty object gives the defaults, and the
    // row counts as not set although it still says A.
    QVERIFY(barDesignFromJson(QJsonObject(), &design));
    QCOMPARE(design,
             (BarDesign{BarStyle::Classic, HeadlinePlacement::Attached, NewsBarColours(), false, AttachRow::A}));
    // Differs from the defaults in style, placement and row, so a refused read that reset any of
    // these would be noticed.
    const BarDesign kept{BarStyle::Pill, HeadlinePlacement::Tag, NewsBarColours(), true, AttachRow::B};
    for (const char* json :
         {R"({"row": "C"})", R"({"colours": {"accent": "#12"}})", R"({"colours": {"Accent": "#123456"}})",
          R"({"template": "two deck"})", R"({"placement": "top"})", R"({"template": 3})", R"({"template": null})",
          R"({"template": true})", R"({"template": ["classic"]})", R"({"template": {}})"}) {
        design = kept;
        // A template that is no string is refused as well, null included, instead of being taken
        // for an absent key.
        QVERIFY2(!barDesignFromJson(object(QString::fromUtf8(json)), &design), json);
        QCOMPARE(design, kept);
    }
    // The aliases and the free case of the settings hold for designs too: "box" is bottom, "b" is
    // row B and "off" removes the outline.
    QVERIFY(barDesignFromJson(object(R"({"template": "twodeck", "placement": "box", "row": "b", )"
                                     R"("colours": {"accent": "#123456", "channelBugOutline": "off"}})"),
                              &design));
    QCOMPARE(design.style, BarStyle::TwoDeck);
    QCOMPARE(design.placement, HeadlinePlacement::Bottom);
    QVERIFY(design.hasRow && design.row == AttachRow::B);
    QCOMPARE(design.colours.accent, QColor(0x12, 0x34, 0x56));
    BarDesign again;
    QVERIFY(barDesignFromJson(barDesignToJson(design), &again));
    QCOMPARE(again, design);
    // A design taken without its row writes no row key, so it still has none when it is read
    // again.
    QVERIFY(!barDesignToJson(barDesignOf(NewsBarSettings(), false)).contains("row"));

    // Bottom: the style plays no part.
    NewsBarSettings s;
    s.style = BarStyle::Pill;
    // The style differs, and so does the row: the bar has its default B and the design sets A.
    // Both are ignored for this placement, and only the placement and the colours have to match.
    QVERIFY(barUsesDesign(
        s, BarDesign{BarStyle::Classic, HeadlinePlacement::Bottom, NewsBarColours(), true, AttachRow::A}));
    // With the style now equal, the clock colour is the only difference that matters, so it must
    // be what makes the match fail.
    s.colours.clock = Qt::red;
    QVERIFY(
        !barUsesDesign(s, BarDesign{BarStyle::Pill, HeadlinePlacement::Bottom, NewsBarColours(), false, AttachRow::A}));
    // Attached: the style and a fixed row count.
    s = NewsBarSettings();
    s.placement = HeadlinePlacement::Attached;
    s.row = AttachRow::B;
    BarDesign attached = barDesignOf(s, true);
    QVERIFY(barUsesDesign(s, attached));
    attached.row = AttachRow::A;
    QVERIFY(!barUsesDesign(s, attached));
    // Without a row of its own the design fits either row, so the mismatch just set up no longer
    // counts.
    attached.hasRow = false;
    QVERIFY(barUsesDesign(s, attached));
    attached.style = BarStyle::Edge;
    QVERIFY(!barUsesDesign(s, attached));
}

// Starts a QCoreApplication and no GUI, so the tests run without a display. A test that painted
// text with fonts would not work under this main.
QTEST_GUILESS_MAIN(NewsBarTest)
#include "tst_newsbar.moc"
