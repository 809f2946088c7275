// News text: both measurers (the model's em table; the font measurer with the
// built-in faces, its tabular figures, its caches and their flush), the
// Korean-aware break units, and text fitting (the size search by tiers and
// steps, the greedy and the balanced breakers with the tail minimum, the
// squeeze, overflow, the height limit, breakLines per paragraph, the fit
// cache's key and flush).
#include "news/core/text/breakunits.h"
#include "news/core/newsgrid.h"
#include "news/core/tests/emmeasurer.h"
#include "news/core/text/textfit.h"
#include "news/core/text/textmeasure.h"

#include <QTest>

using namespace tolv::news;

namespace {

using tolv::news::test::EmMeasurer;

// The model's widths, with the pixel sizes it was asked for in order.
class RecordingMeasurer final : public TextMeasurer {
public:
    double advance(QStringView text, int pixelSize, int weight, double tracking) const override
    {
        if (sizes.isEmpty() || sizes.back() != pixelSize)
            sizes.append(pixelSize);
        return model.advance(text, pixelSize, weight, tracking);
    }
    mutable QList<int> sizes;
    ModelMeasurer model;
};

QString units(const QString& text, const QList<TextRange>& keep = {})
{
    QStringList parts;
    for (const TextChunk& c : chunks(text, keep))
        parts << text.mid(c.start, c.end - c.start) + (c.hardBreak ? QStringLiteral("⏎") : QString());
    return parts.join(QLatin1Char('|'));
}

// Ten four-syllable words.
const QString kTenWords = QStringLiteral("가나다라 마바사아 자차카타 파하가나 다라마바 사아자차 카타파하 가나다라 마바사아 자차카타");

FitSpec oneTier(double width, int lines, int size, int minSize)
{
    FitSpec spec;
    spec.width = width;
    spec.tiers = {FitTier{lines, size, minSize, 0}};
    return spec;
}

} // namespace

class NewsTextTest : public QObject {
    Q_OBJECT

private slots:
    void modelEmTable_data();
    void modelEmTable();
    void fontMeasurerMeasuresAndCaches();
    void fontMeasurerCacheKeepsStylesApart();
    void figuresAreTabular_data();
    void figuresAreTabular();
    void syllableCount();
    void breakUnits_data();
    void breakUnits();
    void hardBreaksAreMarked();
    void fitEmptyAndWithoutTiers();
    void fitSearchesSizesByTiersAndSteps();
    void fitHonoursTheHeightLimit();
    void fitSqueezesToThousandths();
    void fitOverflows();
    void balancedLinesAndTheTail();
    void keepTogetherHoldsNamesOnOneLine();
    void breakLinesPerParagraph();
    void fitCacheKeyAndFlush();
};

void NewsTextTest::modelEmTable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("tracking");
    QTest::addColumn<double>("width"); // at size 100
    QTest::newRow("hangul syllable") << "가" << 0.0 << 96.5;
    QTest::newRow("compatibility jamo") << "ㄱ" << 0.0 << 96.5;
    QTest::newRow("hangul jamo") << "\u1100" << 0.0 << 96.5;
    QTest::newRow("capital") << "A" << 0.0 << 66.0;
    QTest::newRow("small letter") << "a" << 0.0 << 54.0;
    QTest::newRow("digit") << "1" << 0.0 << 58.0;
    QTest::newRow("space") << " " << 0.0 << 26.0;
    QTest::newRow("tab") << "\t" << 0.0 << 26.0;
    QTest::newRow("no-break space") << "\u00A0" << 0.0 << 26.0;
    QTest::newRow("comma") << "," << 0.0 << 30.0;
    QTest::newRow("narrow marks") << "·.:“”‘’\"'" << 0.0 << 270.0;
    QTest::newRow("ellipsis") << "…" << 0.0 << 100.0;
    QTest::newRow("per cent") << "%" << 0.0 << 60.0;
    QTest::newRow("ideograph") << "漢" << 0.0 << 100.0;
    QTest::newRow("kana") << "あア" << 0.0 << 200.0;
    QTest::newRow("fullwidth") << "\uFF21" << 0.0 << 100.0;
    QTest::newRow("emoji counts twice") << "😀" << 0.0 << 120.0;
    QTest::newRow("tracking per code unit") << "가A" << 10.0 << 182.5;
    QTest::newRow("negative tracking") << "aa" << -1.0 << 106.0;
    QTest::newRow("empty") << "" << 10.0 << 0.0;
}

void NewsTextTest::modelEmTable()
{
    QFETCH(QString, text);
    QFETCH(double, tracking);
    QFETCH(double, width);
    const ModelMeasurer model;
    QCOMPARE(model.advance(text, 100, 400, tracking), width);
    QCOMPARE(model.advance(text, 100, 900, tracking), width); // the weight does not count
    QCOMPARE(model.advance(text, 50, 400, tracking), width / 2.0);
}

void NewsTextTest::fontMeasurerMeasuresAndCaches()
{
    QVERIFY(ensureFonts()); // the built-in faces are linked into this test
    FontMeasurer font;
    QVERIFY(font.usesFont());
    QCOMPARE(FontMeasurer::family(), QStringLiteral("Noto Sans KR"));
    QCOMPARE(font.advance(u"", 40, 400, 0.0), 0.0);
    const double syllable = font.advance(u"가", 100, 400, 0.0);
    QVERIFY2(syllable > 80.0 && syllable <= 101.0, qPrintable(QString::number(syllable))); // a full-width face
    QVERIFY(font.advance(u"가나다", 100, 400, 0.0) > 2.5 * syllable);
    QVERIFY(std::abs(font.advance(u"가", 50, 400, 0.0) - syllable / 2.0) < 0.1); // to 1/64 pixel
    QVERIFY(font.advance(u"Tracking", 40, 400, 10.0) > font.advance(u"Tracking", 40, 400, 0.0));
    QVERIFY(font.advance(u"Tracking", 40, 400, -1.0) < font.advance(u"Tracking", 40, 400, 0.0));

    // Repeats come from the cache; past 4096 entries it starts again.
    FontMeasurer fresh;
    const double first = fresh.advance(u"첫 글자", 30, 700, 0.0);
    QCOMPARE(fresh.cachedAdvances(), 1);
    QCOMPARE(fresh.advance(u"첫 글자", 30, 700, 0.0), first);
    QCOMPARE(fresh.cachedAdvances(), 1);
    fresh.advance(u"첫 글자", 31, 700, 0.0); // another style, another entry
    QCOMPARE(fresh.cachedAdvances(), 2);
    for (int i = 0; fresh.cachedAdvances() < 4097; ++i)
        fresh.advance(QString::number(i), 30, 700, 0.0);
    QCOMPARE(fresh.cachedAdvances(), 4097);
    fresh.advance(u"하나 더", 30, 700, 0.0);
    QCOMPARE(fresh.cachedAdvances(), 1);
    QCOMPARE(fresh.advance(u"첫 글자", 30, 700, 0.0), first);
    QCOMPARE(fresh.cachedAdvances(), 2);
}

void NewsTextTest::fontMeasurerCacheKeepsStylesApart()
{
    QVERIFY(ensureFonts());
    FontMeasurer font;
    QVERIFY(font.usesFont());
    // Each style part is its own entry with its own width, whatever was
    // measured before.
    const double regular = font.advance(u"Wide words", 40, 400, 0.0);
    const double bold = font.advance(u"Wide words", 40, 800, 0.0);
    const double larger = font.advance(u"Wide words", 41, 400, 0.0);
    const double tracked = font.advance(u"Wide words", 40, 400, 5.0);
    QCOMPARE(font.cachedAdvances(), 4);
    QVERIFY(bold > regular);
    QVERIFY(larger > regular);
    QVERIFY(tracked > regular);
    QCOMPARE(font.advance(u"Wide words", 40, 800, 0.0), bold);
    QCOMPARE(font.advance(u"Wide words", 40, 400, 0.0), regular);
    QCOMPARE(font.cachedAdvances(), 4);

    // A part of a longer text finds the entry of the same characters, and
    // an entry stored from a part keeps its own characters.
    const QString sentence = QStringLiteral("Some Wide words here");
    QCOMPARE(font.advance(QStringView(sentence).sliced(5, 10), 40, 400, 0.0), regular);
    QCOMPARE(font.cachedAdvances(), 4);
    const double part = font.advance(QStringView(sentence).sliced(0, 4), 40, 400, 0.0);
    QCOMPARE(font.cachedAdvances(), 5);
    QCOMPARE(font.advance(u"Some", 40, 400, 0.0), part);
    QCOMPARE(font.advance(u"Some Wide words", 40, 400, 0.0) > part, true);
    QCOMPARE(font.cachedAdvances(), 6);
}

void NewsTextTest::figuresAreTabular_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("weight");
    QTest::addColumn<double>("tracking");
    for (int size : {18, 22, 30, 36, 48, 72})
        for (int weight : {400, 500, 700, 800, 900})
            QTest::addRow("%d px, weight %d", size, weight) << size << weight << 0.0;
    QTest::newRow("tracked") << 36 << 900 << 3.0;
    QTest::newRow("tightened") << 30 << 800 << -2.0;
}

void NewsTextTest::figuresAreTabular()
{
    // Every digit one advance, no pair of them kerned: a clock, a countdown
    // or a right-aligned number keeps its width as its digits change.
    QFETCH(int, pixelSize);
    QFETCH(int, weight);
    QFETCH(double, tracking);
    QVERIFY(ensureFonts());
    FontMeasurer font;
    QVERIFY(font.usesFont());
    const double zero = font.advance(u"0", pixelSize, weight, tracking);
    QVERIFY(zero > 0.0);
    for (char16_t digit = u'1'; digit <= u'9'; ++digit)
        QCOMPARE(font.advance(QStringView(&digit, 1), pixelSize, weight, tracking), zero);
    const double ones = font.advance(u"11:11", pixelSize, weight, tracking);
    QCOMPARE(font.advance(u"00:00", pixelSize, weight, tracking), ones);
    QCOMPARE(font.advance(u"23:59", pixelSize, weight, tracking), ones);
    QCOMPARE(font.advance(u"-1,118.17%", pixelSize, weight, tracking),
             font.advance(u"-8,000.00%", pixelSize, weight, tracking));
}

void NewsTextTest::syllableCount()
{
    QCOMPARE(syllables(u"가A1 !·,"), 3);
    QCOMPARE(syllables(u"\uFF12x"), 2); // a fullwidth digit is a number
    QCOMPARE(syllables(u""), 0);
    QCOMPARE(syllables(u"…“”"), 0);
}

void NewsTextTest::breakUnits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("dotted date") << "2024. 3. 15." << "2024. 3. 15.";
    QTest::newRow("month and day alone") << "3. 15." << "3.|15.";
    QTest::newRow("date with a weekday") << "2024. 3. 15.(금) 발표" << "2024. 3. 15.(금)|발표";
    QTest::newRow("date in words") << "2024년 3월 15일 오전" << "2024년 3월 15일|오전";
    QTest::newRow("a date chain ends at a word") << "1999. 12. 합의 5. 6." << "1999. 12.|합의|5.|6.";
    QTest::newRow("large numbers") << "3억 5천만 원" << "3억 5천만 원";
    QTest::newRow("counter") << "10 명이" << "10 명이";
    QTest::newRow("long word after a number") << "3 명입니다만은" << "3|명입니다만은";
    QTest::newRow("per cent") << "50 %" << "50 %";
    QTest::newRow("speed unit") << "100 km/h" << "100 km/h";
    QTest::newRow("no unit") << "100 kmh" << "100|kmh";
    QTest::newRow("dollars") << "5 달러" << "5 달러";
    QTest::newRow("degrees") << "30 도" << "30 도";
    QTest::newRow("unit and stop") << "5 GB." << "5 GB.";
    QTest::newRow("a number word needs a digit") << "만 원" << "만|원";
    QTest::newRow("morning time") << "오전 10시 회의" << "오전 10시|회의";
    QTest::newRow("afternoon time") << "오후 3:30" << "오후 3:30";
    QTest::newRow("morning meal") << "오전 식사" << "오전|식사";
    QTest::newRow("spaced parentheses") << "그는 ( 말 ) 했다" << "그는|( 말 )|했다";
    QTest::newRow("spaced quotes") << "“ 인용 ” 끝" << "“ 인용 ”|끝";
    QTest::newRow("a straight quote opens") << "\" 인용 \" 끝" << "\" 인용 \" 끝";
    QTest::newRow("stops after a space") << "그래서 ... 끝" << "그래서 ...|끝";
    QTest::newRow("ellipsis start") << "말했다 …그리고" << "말했다 …그리고";
    QTest::newRow("closing marks") << "정말 ?! 그래" << "정말 ?!|그래";
    QTest::newRow("no-break space") << "가\u00A0나 다" << "가\u00A0나|다";
    QTest::newRow("ideographic space") << "가\u3000나 다" << "가\u3000나|다";
    QTest::newRow("leading and trailing feeds") << "\n가 나\n" << "가|나";
    QTest::newRow("empty lines vanish") << "가\n\n\n나" << "가⏎|나";
    QTest::newRow("a hard break splits a date") << "2024.\n3." << "2024.⏎|3.";
    QTest::newRow("blank") << " \t\r\n " << "";
}

void NewsTextTest::breakUnits()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(units(text), expected);
}

void NewsTextTest::hardBreaksAreMarked()
{
    const QString text = QStringLiteral("첫 줄\n둘째 줄");
    const QList<TextChunk> list = chunks(text);
    QCOMPARE(list.size(), 4);
    QCOMPARE(list.at(1), (TextChunk{2, 3, true}));
    QCOMPARE(list.at(2), (TextChunk{4, 6, false}));
    // Keep-together ranges join across spaces, but never across a hard break.
    const QString names = QStringLiteral("김철수 이영희 박민수");
    QCOMPARE(units(names, {{0, 7}}), QStringLiteral("김철수 이영희|박민수"));
    QCOMPARE(units(QStringLiteral("김철수\n이영희"), {{0, 7}}), QStringLiteral("김철수⏎|이영희"));
}

void NewsTextTest::fitEmptyAndWithoutTiers()
{
    const ModelMeasurer model;
    for (const QString& text : {QString(), QStringLiteral("  \n ")}) {
        const FitResult r = fit(text, FitSpec::headline(1520, true), model);
        QVERIFY(r.lines.isEmpty());
        QCOMPARE(r.size, 58);
        QCOMPARE(r.lineHeight, 78); // 58 x 1.35, rounded
        QCOMPARE(r.tier, 0);
        QVERIFY(!r.overflow);
    }
    FitSpec none = FitSpec::headline(1520, true);
    none.tiers.clear();
    none.weight = 600;
    const FitResult r = fit(QStringLiteral("글자"), none, model);
    QCOMPARE(r.size, 0);
    QCOMPARE(r.tier, -1);
    QCOMPARE(r.weight, 600);
    QCOMPARE(r.tracking, -1.0);
    QVERIFY(r.lines.isEmpty());
}

void NewsTextTest::fitSearchesSizesByTiersAndSteps()
{
    const QString shortText = QStringLiteral("가나다라 마바사아");
    RecordingMeasurer recorder;
    FitResult r = fit(shortText, FitSpec::headline(1520, true), recorder);
    QCOMPARE(r.size, 58);
    QCOMPARE(r.lines, QStringList{shortText});
    QCOMPARE(r.tier, 0);
    QCOMPARE(r.lineHeight, 78);
    QCOMPARE(r.weight, 800);
    QCOMPARE(r.scale, 1.0);

    // A line that fits at 54 but not at 56: shrinks by 2 from 58.
    const double em = ModelMeasurer().advance(shortText, 1, 800, -1.0);
    recorder.sizes.clear();
    r = fit(shortText, FitSpec::headline(55 * em, true), recorder);
    QCOMPARE(r.size, 54);
    QCOMPARE(r.tier, 0);
    QCOMPARE(recorder.sizes, (QList<int>{58, 56, 54}));
    // A step below 2 steps by 1.
    FitSpec fine = FitSpec::headline(55 * em, true);
    fine.step = 0;
    recorder.sizes.clear();
    QCOMPARE(fit(shortText, fine, recorder).size, 55);
    QCOMPARE(recorder.sizes, (QList<int>{58, 57, 56, 55}));

    // Ten words: one line down to 50, then two lines from 50 again.
    recorder.sizes.clear();
    r = fit(kTenWords, FitSpec::headline(1520, true), recorder);
    QCOMPARE(r.size, 50);
    QCOMPARE(r.tier, 1);
    QCOMPARE(r.lineHeight, 64);
    QCOMPARE(r.lines.size(), 2);
    QCOMPARE(r.lines.at(0).split(' ').size(), 5);
    QCOMPARE(r.lines.at(1).split(' ').size(), 5);
    QCOMPARE(r.ranges.at(0).first, 0);
    QCOMPARE(r.ranges.at(1).second, kTenWords.size());
    QCOMPARE(r.lineWidths.at(0), ModelMeasurer().advance(r.lines.at(0), 50, 800, -1.0));
    QCOMPARE(recorder.sizes, (QList<int>{58, 56, 54, 52, 50}));
    // Narrower, the two lines shrink to 48, whose line height is 64 x 48 / 50.
    r = fit(kTenWords, FitSpec::headline(980, true), ModelMeasurer());
    QCOMPARE(r.size, 48);
    QCOMPARE(r.lineHeight, 61);
    QCOMPARE(r.tier, 1);
    // Without the two-line stage the second tier is one line of 50 down to 44.
    r = fit(kTenWords, FitSpec::headline(1900, false), ModelMeasurer());
    QCOMPARE(r.tier, 1);
    QCOMPARE(r.lines.size(), 1);
    QCOMPARE(r.size, 46);
    QCOMPARE(r.lineHeight, 62); // automatic: 46 x 1.35, rounded
}

void NewsTextTest::fitHonoursTheHeightLimit()
{
    FitSpec spec = FitSpec::headline(1520, true);
    spec.maxHeight = 120; // two lines of 64 (128) or 61 (122) are too tall
    const FitResult r = fit(kTenWords, spec, ModelMeasurer());
    QCOMPARE(r.size, 46);
    QCOMPARE(r.lineHeight, 58);
    QCOMPARE(r.tier, 1);
    QCOMPARE(r.lines.size(), 2);
}

void NewsTextTest::fitSqueezesToThousandths()
{
    const EmMeasurer em;
    const QString word = QStringLiteral("가나다라마바사아자차카타파하가나다라마바사아자차카"); // 25 units: 1000 at 40
    FitResult r = fit(word, oneTier(950, 1, 40, 40), em);
    QVERIFY(!r.overflow);
    QCOMPARE(r.tier, 0);
    QCOMPARE(r.size, 40);
    QCOMPARE(r.scale, 0.95);
    // Rounded up to 0.952 it would be wider than the box: the exact squeeze.
    r = fit(word, oneTier(951.5, 1, 40, 40), em);
    QCOMPARE(r.scale, 0.9515);
    QVERIFY(r.scale * r.widest() <= 951.5 + 1e-6);
    // A squeeze of 0.938 holds 938 exactly.
    r = fit(word, oneTier(938, 1, 40, 40), em);
    QCOMPARE(r.scale, 0.938);
    // The squeeze comes from the last tier at its smallest size.
    FitSpec two = oneTier(930, 1, 44, 44);
    two.tiers.append(FitTier{1, 40, 40, 0});
    r = fit(word, two, em);
    QVERIFY(!r.overflow);
    QCOMPARE(r.tier, 1);
    QCOMPARE(r.size, 40);
    QCOMPARE(r.scale, 0.93);
    // Narrower than 92 per cent of it: overflow.
    two.width = 900;
    r = fit(word, two, em);
    QVERIFY(r.overflow);
    QCOMPARE(r.tier, -1);
    QCOMPARE(r.size, 40);
    QCOMPARE(r.scale, 0.92);
}

void NewsTextTest::fitOverflows()
{
    const QString word = QStringLiteral("가나다라마바사아자차카타");
    const FitResult r = fit(word + QStringLiteral(" 가"), FitSpec::headline(200, true), ModelMeasurer());
    QVERIFY(r.overflow);
    QCOMPARE(r.tier, -1);
    QCOMPARE(r.scale, 0.92);
    QCOMPARE(r.size, 44);
    QCOMPARE(r.lineHeight, 56);
    QCOMPARE(r.lines, (QStringList{word, QStringLiteral("가")}));
    // A single word alone on its line.
    const FitResult alone = fit(word, FitSpec::headline(200, false), ModelMeasurer());
    QVERIFY(alone.overflow);
    QCOMPARE(alone.lines, QStringList{word});
    QCOMPARE(alone.scale, 0.92);
    // Paragraphs beyond the line limit keep their own lines.
    const FitResult paragraphs = fit(QStringLiteral("가\n나\n다"), oneTier(100, 1, 20, 20), ModelMeasurer());
    QVERIFY(paragraphs.overflow);
    QCOMPARE(paragraphs.lines, (QStringList{"가", "나", "다"}));
}

void NewsTextTest::balancedLinesAndTheTail()
{
    const EmMeasurer em;
    // Greedy fills the first line and leaves one word; balanced evens them.
    const QString text = QStringLiteral("가나 다라 마바 사아 자차 카");
    FitResult greedy = breakLines(text, 150, 10, 400, 0, em, false);
    QCOMPARE(greedy.lines, (QStringList{"가나 다라 마바 사아 자차", "카"}));
    QCOMPARE(greedy.tier, 0);
    FitResult balanced = breakLines(text, 150, 10, 400, 0, em, true);
    QCOMPARE(balanced.lines, (QStringList{"가나 다라 마바", "사아 자차 카"}));
    QCOMPARE(balanced.lineHeight, 14); // 10 x 1.35, rounded
    QVERIFY(std::abs(balanced.lineWidths.at(0) - balanced.lineWidths.at(1)) < 30);

    // Both breakings cost the same; the tail rule takes the one whose last
    // line has three letters, without it the later break stays.
    const QString tail = QStringLiteral("가나다 라마 바……");
    FitSpec spec = oneTier(70, 2, 10, 10);
    spec.minTail = 3;
    QCOMPARE(fit(tail, spec, em).lines, (QStringList{"가나다", "라마 바……"}));
    spec.minTail = 0;
    QCOMPARE(fit(tail, spec, em).lines, (QStringList{"가나다 라마", "바……"}));
    // When no break allows the tail, the short last line stays.
    QCOMPARE(fit(QStringLiteral("가나다라마바사아 자"), oneTier(90, 2, 10, 10), em).lines,
             (QStringList{"가나다라마바사아", "자"}));
    // Without balance the greedy lines stay.
    FitSpec plain = oneTier(150, 2, 10, 10);
    plain.balance = false;
    QCOMPARE(fit(text, plain, em).lines, greedy.lines);
}

void NewsTextTest::keepTogetherHoldsNamesOnOneLine()
{
    const EmMeasurer em;
    const QString names = QStringLiteral("사회 김철수 이영희 기자");
    FitSpec spec = oneTier(80, 3, 10, 10);
    spec.balance = false;
    QCOMPARE(fit(names, spec, em).lines, (QStringList{"사회 김철수", "이영희 기자"}));
    spec.keepTogether = {{3, 10}};
    QCOMPARE(fit(names, spec, em).lines, (QStringList{"사회", "김철수 이영희", "기자"}));
}

void NewsTextTest::breakLinesPerParagraph()
{
    const EmMeasurer em;
    // Each paragraph on its own: the short second one is not balanced with the first.
    const QString text = QStringLiteral("가나 다라 마바 사아 자차 카\n타파");
    FitResult r = breakLines(text, 150, 10, 500, 1.5, em, true);
    QCOMPARE(r.lines, (QStringList{"가나 다라 마바", "사아 자차 카", "타파"}));
    QCOMPARE(r.weight, 500);
    QCOMPARE(r.tracking, 1.5);
    QCOMPARE(r.size, 10);
    QCOMPARE(r.tier, 0);
    QVERIFY(!r.overflow);
    // A unit wider than the box: overflow, greedy lines, the other paragraph balanced.
    r = breakLines(QStringLiteral("가나다라마바사아자차카타파하가나\n가나 다라 마바 사아 자차 카"), 150, 10, 400, 0, em,
                   true);
    QVERIFY(r.overflow);
    QCOMPARE(r.tier, -1);
    QCOMPARE(r.lines, (QStringList{"가나다라마바사아자차카타파하가나", "가나 다라 마바", "사아 자차 카"}));
    QVERIFY(breakLines(QString(), 100, 10, 400, 0, em, true).lines.isEmpty());
}

void NewsTextTest::fitCacheKeyAndFlush()
{
    FitSpec spec = FitSpec::headline(1520, true);
    QCOMPARE(FitCache::key(QStringLiteral("가"), spec),
             QStringLiteral("가\x1F" "1520.00/0.0/2/800/-1/0.08/13|1,58,50,0|2,50,44,64"));
    spec.keepTogether = {{0, 7}, {9, 12}};
    spec.maxHeight = 128.24;
    spec.balance = false;
    QCOMPARE(FitCache::key(QStringLiteral("가"), spec),
             QStringLiteral("가\x1F" "1520.00/128.2/2/800/-1/0.08/03|1,58,50,0|2,50,44,64|k0-7|k9-12"));
    QCOMPARE(FitSpec::singleLine(300, typeStyle(TextRole::Topic)).tiers, (QList<FitTier>{{1, 30, 26, 0}}));
    QCOMPARE(FitSpec::shrinkThenWrap(300, typeStyle(TextRole::Body), 3).tiers,
             (QList<FitTier>{{1, 36, 28, 56}, {3, 36, 28, 56}}));
    QCOMPARE(FitSpec::shrinkThenWrap(300, typeStyle(TextRole::Banner), 1).tiers.size(), 1);

    const ModelMeasurer model;
    FitCache cache(2);
    const FitSpec headline = FitSpec::headline(1520, true);
    const FitResult* first = &cache.fit(kTenWords, headline, model);
    QCOMPARE(*first, fit(kTenWords, headline, model));
    QCOMPARE(&cache.fit(kTenWords, headline, model), first); // the stored result
    cache.fit(QStringLiteral("둘째"), headline, model);
    QCOMPARE(cache.size(), 2);
    cache.fit(QStringLiteral("셋째"), headline, model); // a miss on a full cache empties it
    QCOMPARE(cache.size(), 1);
    QCOMPARE(cache.fit(kTenWords, FitSpec::headline(980, true), model).size, 48);
    QCOMPARE(cache.size(), 2);

    FitCache latest(0);
    latest.fit(QStringLiteral("하나"), headline, model);
    QCOMPARE(latest.fit(QStringLiteral("둘"), headline, model).lines, QStringList{"둘"});
    QCOMPARE(latest.size(), 1);
}

QTEST_MAIN(NewsTextTest)
#include "tst_newstext.moc"
