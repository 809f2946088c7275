// Source labels: the kinds with their ids, words and aliases, partial dates,
// the absolute and relative date wording with its month and year edges, the
// label's visibility and texts, its layout with measurers that make texts
// wide, the masks (clipping, limits, at most 16), the warnings and the JSON
// form both ways.
#include "i18n/languages.h"
#include "news/core/sourcelabel.h"
#include "news/core/tests/emmeasurer.h"
#include "news/core/text/textmeasure.h"

#include <QJsonArray>
#include <QTest>

using namespace tolv;
using namespace tolv::news;

namespace {

using tolv::news::test::EmMeasurer;

// Every text very wide.
class WideMeasurer final : public TextMeasurer {
public:
    // The width ignores the font size, so no smaller size ever makes the text fit and a layout is
    // forced through to its last resort. Empty text still measures zero.
    double advance(QStringView text, int, int, double) const override { return text.isEmpty() ? 0.0 : 10000.0; }
};

// A complete label that the tests change field by field. Whatever is not set here keeps the
// defaults of SourceInfo, which the visibility rows show to be the automatic label mode and the
// absolute date style.
SourceInfo footage()
{
    SourceInfo info;
    info.kind = SourceKind::Footage;
    info.provider = QStringLiteral("ZBC");
    info.date = SourceDate{2024, 3, 5};
    return info;
}

// Only the horizontal values vary. The fixed y and h describe a valid band from 0.1 to 0.3, so an
// error can come only from x or w.
QJsonObject maskJson(double x, double w)
{
    return QJsonObject{{"x", x}, {"y", 0.1}, {"w", w}, {"h", 0.2}};
}

} // namespace

// QTest stores the values of the data rows by meta type, so these types must be declared before
// the columns and QFETCH use them. The macro has to stand at global scope, hence the full names.
Q_DECLARE_METATYPE(tolv::news::SourceDate)
Q_DECLARE_METATYPE(tolv::news::SourceInfo)

class NewsLabelsTest : public QObject {
    Q_OBJECT

private slots:
    void kindsIdsAndWords();
    // Qt Test pairs slots by name: it calls the one ending in _data first, then runs the other
    // once for each row. Renaming one slot of a pair without the other breaks the link.
    void parseKinds_data();
    void parseKinds();
    void dateStyles();
    void partialDates_data();
    void partialDates();
    void absoluteDates();
    void relativeDates_data();
    void relativeDates();
    void visibilityAndTexts_data();
    void visibilityAndTexts();
    void labelLayout();
    void jsonRoundTrip();
    void jsonReading();
    void jsonErrors_data();
    void jsonErrors();
    void masks();
    void aiLabelNeedsConfirmation();
    void warnings();
};

void NewsLabelsTest::kindsIdsAndWords()
{
    // The order matters as much as the content, because the lists below are matched to it by
    // index. A new kind needs its entry at the same position in each of them.
    QCOMPARE(sourceKinds(),
             (QList<SourceKind>{SourceKind::Footage, SourceKind::Courtesy, SourceKind::Source, SourceKind::Reenactment,
                                SourceKind::Staged, SourceKind::Ai, SourceKind::Cctv, SourceKind::Viewer,
                                SourceKind::None}));
    const QStringList ids{"footage", "courtesy", "source", "reenactment", "staged", "ai", "cctv", "viewer", "none"};
    const QStringList words{"자료화면", "화면제공", "출처", "재연", "연출", "AI 생성", "CCTV", "시청자 제공", ""};
    const QStringList english{"File Footage", "Courtesy", "Source", "Reenactment", "Staged", "AI-Generated",
                              "CCTV", "Viewer-Supplied", "None"};
    for (int i = 0; i < ids.size(); ++i) {
        const SourceKind kind = sourceKinds().at(i);
        QCOMPARE(sourceKindId(kind), ids.at(i));
        QCOMPARE(sourceKindWord(kind), words.at(i));
        // Index 8 is the kind None. Its label word is empty, since nothing is to be drawn, but a
        // list of choices still needs a readable name for it.
        QCOMPARE(sourceKindDisplayName(kind), i < 8 ? words.at(i) : QStringLiteral("없음"));
    }
    // A number outside the enum must not crash or give a stray text: id and display name fall back
    // to those of None, and the word is empty.
    QCOMPARE(sourceKindId(SourceKind(42)), QStringLiteral("none"));
    QVERIFY(sourceKindWord(SourceKind(42)).isEmpty());
    QCOMPARE(sourceKindDisplayName(SourceKind(42)), QStringLiteral("없음"));
    // Only the display names are translated; the words stay Korean.
    QVERIFY(i18n::install("en"));
    for (int i = 0; i < ids.size(); ++i)
        QCOMPARE(sourceKindDisplayName(sourceKinds().at(i)), english.at(i));
    QCOMPARE(sourceKindWord(SourceKind::Footage), QStringLiteral("자료화면"));
    // The text drawn into the picture comes from the word, not from the display name, so it stays
    // Korean under an English interface.
    QCOMPARE(sourceLabelText(footage(), QDate(2026, 1, 15)).kind, QStringLiteral("자료화면"));
    // The installed language holds beyond this function, so Korean is put back for the tests that
    // run after it.
    QVERIFY(i18n::install("ko"));
}

void NewsLabelsTest::parseKinds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("kind");
    QTest::newRow("id in capitals") << "FOOTAGE" << true << int(SourceKind::Footage);
    QTest::newRow("word") << "자료화면" << true << int(SourceKind::Footage);
    QTest::newRow("word with blanks around") << " 시청자 제공 " << true << int(SourceKind::Viewer);
    QTest::newRow("mixed case id") << "CcTv" << true << int(SourceKind::Cctv);
    QTest::newRow("AI") << "AI" << true << int(SourceKind::Ai);
    QTest::newRow("AI word") << "AI 생성" << true << int(SourceKind::Ai);
    QTest::newRow("none word") << "없음" << true << int(SourceKind::None);
    QTest::newRow("none id") << "None" << true << int(SourceKind::None);
    // Blank text counts as a valid answer meaning no kind, so it returns true instead of an error.
    QTest::newRow("empty") << "  " << true << int(SourceKind::None);
    // Blanks are dropped at the ends only; one inside the word makes it a different word.
    QTest::newRow("word with a blank inside") << "자료 화면" << false << 0;
    // Ids ignore case but words do not: "AI" is accepted as an id in capitals, while "ai 생성"
    // matches neither an id nor a word.
    QTest::newRow("word in other case") << "ai 생성" << false << 0;
    QTest::newRow("suffixed id") << "footage-1" << false << 0;
}

void NewsLabelsTest::parseKinds()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, kind);
    // No row expects Staged. It therefore shows both that a successful parse writes its result and
    // that a failed one leaves the target alone.
    SourceKind out = SourceKind::Staged;
    QCOMPARE(parseSourceKind(text, &out), ok);
    QCOMPARE(out, ok ? SourceKind(kind) : SourceKind::Staged);
}

void NewsLabelsTest::dateStyles()
{
    const QList<DateStyle> styles{DateStyle::Absolute, DateStyle::Relative, DateStyle::Hidden, DateStyle::Custom};
    const QStringList ids{"absolute", "relative", "hidden", "custom"};
    for (int i = 0; i < styles.size(); ++i) {
        QCOMPARE(dateStyleId(styles.at(i)), ids.at(i));
        // The start value is no valid style, so the comparison can pass only if the parser has
        // written to it.
        DateStyle out = DateStyle(9);
        QVERIFY(parseDateStyle(' ' + ids.at(i).toUpper() + ' ', &out));
        QCOMPARE(out, styles.at(i));
    }
    // An unknown style falls back to absolute, so the id that is written can be read again.
    QCOMPARE(dateStyleId(DateStyle(9)), QStringLiteral("absolute"));
    DateStyle out = DateStyle::Hidden;
    QVERIFY(!parseDateStyle("rel", &out));
    // Empty text is refused here, unlike for a kind, where blank means None.
    QVERIFY(!parseDateStyle("", &out));
    QCOMPARE(out, DateStyle::Hidden);
}

// A zero month or day means that this part is not known. The last column is the stored form, which
// is padded and ends at the last known part: "2024-3" becomes "2024-03".
void NewsLabelsTest::partialDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<SourceDate>("date");
    QTest::addColumn<QString>("stored");
    QTest::newRow("leap day") << "2024-02-29" << true << SourceDate{2024, 2, 29} << "2024-02-29";
    QTest::newRow("no leap day") << "2023-02-29" << false << SourceDate{} << "";
    QTest::newRow("dotted year and month") << "2024.3." << true << SourceDate{2024, 3, 0} << "2024-03";
    QTest::newRow("dotted full") << "2024.3.5." << true << SourceDate{2024, 3, 5} << "2024-03-05";
    QTest::newRow("slashes") << "2024/03/05" << true << SourceDate{2024, 3, 5} << "2024-03-05";
    QTest::newRow("short month") << " 2024-3 " << true << SourceDate{2024, 3, 0} << "2024-03";
    QTest::newRow("year") << "2024" << true << SourceDate{2024, 0, 0} << "2024";
    QTest::newRow("month zero is the year") << "2024-00" << true << SourceDate{2024, 0, 0} << "2024";
    // A zero month alone is read as a year without a month, but a day cannot stand without its
    // month, so this one is refused.
    QTest::newRow("month zero with a day") << "2024-00-05" << false << SourceDate{} << "";
    // Blank input succeeds with an empty date. This is how a date is removed, and it must stay
    // distinct from a failure, which changes nothing.
    QTest::newRow("blank clears") << "   " << true << SourceDate{} << "";
    QTest::newRow("two-digit year") << "24-03-05" << false << SourceDate{} << "";
    QTest::newRow("month 13") << "2024-13" << false << SourceDate{} << "";
    QTest::newRow("February 30") << "2024-02-30" << false << SourceDate{} << "";
    QTest::newRow("before 1900") << "1899" << false << SourceDate{} << "";
    QTest::newRow("last year") << "2999-12-31" << true << SourceDate{2999, 12, 31} << "2999-12-31";
    QTest::newRow("after 2999") << "3000" << false << SourceDate{} << "";
    QTest::newRow("four parts") << "2024-3-5-1" << false << SourceDate{} << "";
    QTest::newRow("words") << "어제" << false << SourceDate{} << "";
}

void NewsLabelsTest::partialDates()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(SourceDate, date);
    QFETCH(QString, stored);
    // A valid date that appears in no row, so a failed parse that touched the target would be
    // noticed.
    const SourceDate before{1999, 9, 9};
    SourceDate out = before;
    QCOMPARE(parseSourceDate(text, &out), ok);
    QCOMPARE(out, ok ? date : before);
    if (ok)
        QCOMPARE(sourceDateText(out), stored);
}

void NewsLabelsTest::absoluteDates()
{
    // The displayed form is not the stored form: it has no padding zeros and puts a dot after each
    // number, while a year alone takes "년" instead.
    QCOMPARE(formatAbsoluteDate({2024, 0, 0}), QStringLiteral("2024년"));
    QCOMPARE(formatAbsoluteDate({2024, 3, 0}), QStringLiteral("2024. 3."));
    QCOMPARE(formatAbsoluteDate({2024, 3, 5}), QStringLiteral("2024. 3. 5."));
    QCOMPARE(formatAbsoluteDate({2024, 11, 25}), QStringLiteral("2024. 11. 25."));
    QVERIFY(formatAbsoluteDate({}).isEmpty());
    QVERIFY(sourceDateText({}).isEmpty());
}

void NewsLabelsTest::relativeDates_data()
{
    QTest::addColumn<SourceDate>("date");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("text");
    // A day in January puts last month into last year, which is where counting by month number
    // alone would go wrong.
    const QDate jan15(2026, 1, 15);
    // Dates ahead of today have no relative wording. A later year, a later month and tomorrow all
    // come out as in the absolute form.
    QTest::newRow("a later year") << SourceDate{2027, 0, 0} << jan15 << "2027년";
    QTest::newRow("this year") << SourceDate{2026, 0, 0} << jan15 << "올해";
    QTest::newRow("last year") << SourceDate{2025, 0, 0} << jan15 << "지난해";
    QTest::newRow("years ago") << SourceDate{2020, 0, 0} << jan15 << "2020년";
    QTest::newRow("this month") << SourceDate{2026, 1, 0} << jan15 << "이달";
    QTest::newRow("a later month") << SourceDate{2026, 2, 0} << jan15 << "2026. 2.";
    // December 2025 is one calendar month before January 2026, so "last month" wins over "last
    // year". November is two months back and gets the year wording.
    QTest::newRow("December seen in January") << SourceDate{2025, 12, 0} << jan15 << "지난달";
    QTest::newRow("November last year") << SourceDate{2025, 11, 0} << jan15 << "지난해 11월";
    // Older months read "2024년 5월", which differs from the "2024. 5." of the absolute style.
    QTest::newRow("a month years ago") << SourceDate{2024, 5, 0} << jan15 << "2024년 5월";
    QTest::newRow("a month this year") << SourceDate{2026, 3, 0} << QDate(2026, 6, 15) << "지난 3월";
    QTest::newRow("last month this year") << SourceDate{2026, 5, 0} << QDate(2026, 6, 15) << "지난달";
    QTest::newRow("today") << SourceDate{2026, 1, 15} << jan15 << "오늘";
    QTest::newRow("yesterday") << SourceDate{2026, 1, 14} << jan15 << "어제";
    QTest::newRow("tomorrow") << SourceDate{2026, 1, 16} << jan15 << "2026. 1. 16.";
    QTest::newRow("earlier this month") << SourceDate{2026, 1, 3} << jan15 << "지난 3일";
    QTest::newRow("a day last month") << SourceDate{2025, 12, 20} << jan15 << "지난달 20일";
    // The day is named only for this month and the last one. Further back it is dropped, so
    // November 30 reads just like November.
    QTest::newRow("a day last year") << SourceDate{2025, 11, 30} << jan15 << "지난해 11월";
    QTest::newRow("a day years ago") << SourceDate{2023, 7, 1} << jan15 << "2023년 7월";
    QTest::newRow("months back this year") << SourceDate{2026, 3, 2} << QDate(2026, 6, 15) << "지난 3월";
    QTest::newRow("last month's last day") << SourceDate{2026, 5, 31} << QDate(2026, 6, 15) << "지난달 31일";
    // Yesterday is tested by the distance in days and goes before the month and year wordings,
    // otherwise this would read "지난달 31일".
    QTest::newRow("yesterday across the year") << SourceDate{2025, 12, 31} << QDate(2026, 1, 1) << "어제";
    // Months are compared by the calendar, not by a number of days: March 31 has no matching day
    // in February, yet February 28 still belongs to last month.
    QTest::newRow("last month of a short month") << SourceDate{2026, 2, 28} << QDate(2026, 3, 31) << "지난달 28일";
    // Without a valid today there is nothing to compare with, so the absolute wording is used.
    QTest::newRow("no today") << SourceDate{2026, 1, 14} << QDate() << "2026. 1. 14.";
    QTest::newRow("no date") << SourceDate{} << jan15 << "";
}

void NewsLabelsTest::relativeDates()
{
    QFETCH(SourceDate, date);
    QFETCH(QDate, today);
    QFETCH(QString, text);
    QCOMPARE(formatRelativeDate(date, today), text);
}

void NewsLabelsTest::visibilityAndTexts_data()
{
    QTest::addColumn<SourceInfo>("info");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("joined");
    // The same variable is changed from row to row and each row takes a copy of its state at that
    // point. A row put in between inherits what the rows above it have set, unless the variable is
    // reset first.
    SourceInfo info = footage();
    QTest::newRow("footage") << info << true << "자료화면" << "ZBC · 2024. 3. 5." << "자료화면 ZBC · 2024. 3. 5.";
    // The date itself stays set; only the style keeps it out of the text.
    info.dateStyle = DateStyle::Hidden;
    QTest::newRow("hidden date") << info << true << "자료화면" << "ZBC" << "자료화면 ZBC";
    info.dateStyle = DateStyle::Custom;
    info.dateText = QStringLiteral(" 3월 초 ");
    // The custom text is trimmed and takes the place of the date, although a full date is still
    // stored.
    QTest::newRow("custom date") << info << true << "자료화면" << "ZBC · 3월 초" << "자료화면 ZBC · 3월 초";
    info = footage();
    info.label = LabelMode::Hide;
    QTest::newRow("hidden") << info << false << "" << "" << "";
    info = SourceInfo();
    info.kind = SourceKind::Source;
    info.date = SourceDate{2026, 0, 0};
    info.dateStyle = DateStyle::Relative;
    // Without a provider the separator leads the text, because the kind stands before it and the
    // joined label must read "출처 · 올해".
    QTest::newRow("source and this year") << info << true << "출처" << "· 올해" << "출처 · 올해";
    info = SourceInfo();
    info.provider = QStringLiteral("ZBC");
    // In automatic mode only a kind brings up the label; a provider alone does not.
    QTest::newRow("auto without a kind") << info << false << "" << "" << "";
    info.label = LabelMode::Show;
    QTest::newRow("show a provider") << info << true << "" << "ZBC" << "ZBC";
    info = SourceInfo();
    info.label = LabelMode::Show;
    info.date = SourceDate{2024, 3, 5};
    // With neither kind nor provider there is nothing to separate, so the dot is left out, unlike
    // in the row with a kind above.
    QTest::newRow("show a bare date") << info << true << "" << "2024. 3. 5." << "2024. 3. 5.";
    info.date = SourceDate();
    // Show does not force an empty label: with no kind, provider, date or date text the label
    // stays invisible.
    QTest::newRow("show nothing") << info << false << "" << "" << "";
    info.dateText = QStringLiteral("봄");
    info.dateStyle = DateStyle::Hidden;
    // The stored date text makes the label count as visible even though its style keeps it out of
    // the wording. Visible therefore does not imply a text, and code that draws a label has to
    // cope with empty strings.
    QTest::newRow("show a hidden custom text") << info << true << "" << "" << "";
    info = SourceInfo();
    info.kind = SourceKind::Ai;
    QTest::newRow("ai auto") << info << true << "AI 생성" << "" << "AI 생성";
    info.label = LabelMode::Show;
    QTest::newRow("ai show") << info << true << "AI 생성" << "" << "AI 생성";
    info.label = LabelMode::Hide;
    // Hide alone has no effect on an AI source. The label disappears only once the confirmation is
    // set as well, as the next row shows.
    QTest::newRow("ai hidden unconfirmed") << info << true << "AI 생성" << "" << "AI 생성";
    info.aiHideConfirmed = true;
    QTest::newRow("ai hidden confirmed") << info << false << "" << "" << "";
    info = SourceInfo();
    info.kind = SourceKind(42);
    // Visibility asks whether the kind differs from None, so an unknown kind passes although it
    // has no word.
    QTest::newRow("a kind outside the table") << info << true << "" << "" << "";
}

void NewsLabelsTest::visibilityAndTexts()
{
    QFETCH(SourceInfo, info);
    QFETCH(bool, visible);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, joined);
    QCOMPARE(labelVisible(info), visible);
    // Today is fixed, so rows with relative wording such as "올해" do not depend on the day the test
    // runs.
    const SourceLabelText label = sourceLabelText(info, QDate(2026, 1, 15));
    QCOMPARE(label.kind, kind);
    QCOMPARE(label.text, text);
    QCOMPARE(label.joined(), joined);
}

void NewsLabelsTest::labelLayout()
{
    const ModelMeasurer model;
    const SourceLabelText both{QStringLiteral("자료화면"), QStringLiteral("ZBC · 2024. 3. 5.")};
    SourceLabelLayout layout = layoutSourceLabel(both, model, 1728);
    QCOMPARE(layout.kind, both.kind);
    QCOMPARE(layout.text, both.text);
    QCOMPARE(layout.pixelSize, 22);
    // The kind is measured with 700 and the text with 500. Both widths must come from the same
    // measurer and size as the layout, or the sums below do not match.
    QCOMPARE(layout.kindWidth, model.advance(both.kind, 22, 700, 0));
    QCOMPARE(layout.textWidth, model.advance(both.text, 22, 500, 0));
    // The fixed parts are 40 for both sides together and 12 for the gap between kind and text.
    QCOMPARE(layout.width, 40 + layout.kindWidth + 12 + layout.textWidth);
    QCOMPARE(layout.height, 40.0);
    QCOMPARE(layout.scale, 1.0);
    QVERIFY(!layout.overflow);

    // Only a text: no gap.
    layout = layoutSourceLabel({QString(), QStringLiteral("2024. 3. 5.")}, model, 1728);
    QCOMPARE(layout.kindWidth, 0.0);
    QCOMPARE(layout.width, 40 + layout.textWidth);
    // Nothing: nothing laid out.
    layout = layoutSourceLabel({}, model, 1728);
    // An empty label gives the default layout with width 0, not an empty box of 40.
    QCOMPARE(layout, SourceLabelLayout());
    QCOMPARE(layout.width, 0.0);

    // Ten code units: 52 + 10 x size; 22 is too wide for 260, 20 fits.
    const EmMeasurer em;
    const SourceLabelText ten{QStringLiteral("출처"), QStringLiteral("ZBC 보도국 ")};
    layout = layoutSourceLabel(ten, em, 260);
    // The size goes down only as far as needed: 22 would give 272 and 21 still 262, while 20 gives
    // 252, which is within 260. The blank at the end of the text counts as one of the ten units.
    QCOMPARE(layout.pixelSize, 20);
    QCOMPARE(layout.width, 252.0);
    QCOMPARE(layout.scale, 1.0);
    // Too wide even at 18 (232): squeezed into the width.
    layout = layoutSourceLabel(ten, em, 225);
    QCOMPARE(layout.pixelSize, 18);
    // At 18 the content is 180 for the text plus the gap of 12, so 192. The allowed 225 less the
    // 40 at the sides leaves 185. The squeeze covers text and gap but not the sides, and about
    // 0.964 is above the lower limit, so nothing overflows.
    QCOMPARE(layout.scale, 185.0 / 192.0);
    QVERIFY(!layout.overflow);
    QCOMPARE(layout.width, 225.0);
    // A measurer that makes every text very wide: the squeeze stops at 92 %.
    layout = layoutSourceLabel(both, WideMeasurer(), 1728);
    QCOMPARE(layout.pixelSize, 18);
    QCOMPARE(layout.scale, 0.92);
    QVERIFY(layout.overflow);
    // Two texts of 10000 and the gap make 20012. Squeezed by 0.92 and with the sides added, that
    // is about 18451, far past the 1728 allowed. The layout reports this real width, and the
    // overflow flag tells the caller that it does not fit.
    QCOMPARE(layout.width, (20012.0) * 0.92 + 40);
}

void NewsLabelsTest::jsonRoundTrip()
{
    SourceInfo info = footage();
    info.kind = SourceKind::Ai;
    info.label = LabelMode::Hide;
    info.aiHideConfirmed = true;
    info.dateStyle = DateStyle::Custom;
    info.dateText = QStringLiteral("봄");
    info.author = QStringLiteral("홍길동");
    info.url = QStringLiteral("https://example.com/a");
    SourceMask blur;
    blur.style = MaskStyle::Gaussian;
    blur.shape = MaskShape::Ellipse;
    blur.amount = 40;
    blur.name = QStringLiteral("얼굴");
    SourceMask solid;
    solid.style = MaskStyle::Solid;
    solid.colour = QColor(10, 200, 30);
    solid.enabled = false;
    solid.x = 0.0;
    solid.w = 1.0;
    // The third mask is left at its defaults to show which keys are omitted when nothing was set.
    info.masks = {blur, solid, SourceMask()};

    const QJsonObject json = sourceToJson(info);
    // The Korean word is written, not the id; the parser accepts both, so either form can be read.
    QCOMPARE(json.value("kind").toString(), QStringLiteral("AI 생성"));
    QCOMPARE(json.value("date").toString(), QStringLiteral("2024-03-05"));
    QCOMPARE(json.value("label").toString(), QStringLiteral("hide"));
    QCOMPARE(json.value("dateStyle").toString(), QStringLiteral("custom"));
    QVERIFY(json.value("aiHideConfirmed").toBool());
    const QJsonArray masks = json.value("masks").toArray();
    QCOMPARE(masks.size(), 3);
    // The whole object is compared, so an extra key would fail too: a mask that is switched on
    // stores no "enabled", and one that is not solid stores no colour. The default place is the
    // middle of the picture, as 0.4 plus half of 0.2 is 0.5.
    QCOMPARE(masks.at(0).toObject(), (QJsonObject{{"shape", "ellipse"}, {"style", "gaussian"}, {"x", 0.4},
                                                  {"y", 0.4}, {"w", 0.2}, {"h", 0.2}, {"amount", 40}, {"name", "얼굴"}}));
    QCOMPARE(masks.at(1).toObject().value("colour").toString(), QStringLiteral("#0AC81E"));
    QCOMPARE(masks.at(1).toObject().value("enabled"), QJsonValue(false));
    QVERIFY(!masks.at(2).toObject().contains("colour"));
    QVERIFY(!masks.at(2).toObject().contains("enabled"));
    QVERIFY(!masks.at(2).toObject().contains("amount"));
    SourceInfo back;
    QVERIFY(sourceFromJson(json, &back, SourceInfo(), nullptr));
    QCOMPARE(back, info);

    // A plain label: the empty keys stay out; "없음" for no kind.
    const QJsonObject plain = sourceToJson(SourceInfo());
    // These five keys are written even when empty, because reading keeps the base value of a key
    // that is absent.
    QCOMPARE(plain, (QJsonObject{{"kind", "없음"}, {"provider", ""}, {"date", ""}, {"dateStyle", "absolute"},
                                 {"label", "auto"}}));
    // The base is a filled label on purpose: the empty strings must clear its provider and date
    // for the result to equal a fresh one.
    QVERIFY(sourceFromJson(plain, &back, footage(), nullptr));
    QCOMPARE(back, SourceInfo());

    // A mask colour keeps no alpha, and a mask that is not solid stores none.
    solid.colour = QColor(10, 200, 30, 128);
    // The red is lost on the way, since a blurred mask writes no colour, and reading gives the
    // default black.
    blur.colour = Qt::red;
    info.masks = {solid, blur};
    QVERIFY(sourceFromJson(sourceToJson(info), &back, SourceInfo(), nullptr));
    QCOMPARE(back.masks.at(0).colour, QColor(10, 200, 30));
    QCOMPARE(back.masks.at(1).colour, QColor(Qt::black));
}

void NewsLabelsTest::jsonReading()
{
    // Author and mask are set so that the fields a partial object does not name can be seen to
    // survive.
    SourceInfo base = footage();
    base.author = QStringLiteral("기자");
    base.masks = {SourceMask()};
    SourceInfo out;
    // A partial object changes only what it names.
    QVERIFY(sourceFromJson(QJsonObject{{"provider", "  이웃 방송사 이름이 아주 길다란 경우  "}}, &out, base, nullptr));
    // Blanks are trimmed before the cut to 16. The other way round, the two leading blanks would
    // use up part of the length.
    QCOMPARE(out.provider, QStringLiteral("이웃 방송사 이름이 아주 길다란 경우").left(16));
    QCOMPARE(out.provider.size(), 16);
    QCOMPARE(out.kind, SourceKind::Footage);
    QCOMPARE(out.author, base.author);
    QCOMPARE(out.masks.size(), 1);
    // "clear" starts over.
    QVERIFY(sourceFromJson(QJsonObject{{"clear", true}, {"provider", "ZBC"}}, &out, base, nullptr));
    QCOMPARE(out.kind, SourceKind::None);
    QVERIFY(out.masks.isEmpty());
    QCOMPARE(out.provider, QStringLiteral("ZBC"));
    // Cut, not refused: date text 24, author 20; the url is only trimmed.
    QVERIFY(sourceFromJson(QJsonObject{{"dateText", QString(30, 'd')},
                                       {"author", QString(25, 'a') + "  "},
                                       {"url", "  https://example.com/" + QString(100, 'x') + " "},
                                       {"label", " ON "},
                                       {"dateStyle", " Relative"},
                                       {"date", "2024.3."}},
                           &out, base, nullptr));
    QCOMPARE(out.dateText, QString(24, 'd'));
    QCOMPARE(out.author, QString(20, 'a'));
    // All 120 characters remain, as a shortened address would no longer lead anywhere.
    QCOMPARE(out.url, "https://example.com/" + QString(100, 'x'));
    QCOMPARE(out.label, LabelMode::Show);
    QCOMPARE(out.dateStyle, DateStyle::Relative);
    QCOMPARE(out.date, (SourceDate{2024, 3, 0}));
    // "on" and "off" are further words for show and hide, and case does not matter.
    for (auto [text, mode] : {std::pair{"off", LabelMode::Hide}, std::pair{"HIDE", LabelMode::Hide},
                              std::pair{"show", LabelMode::Show}, std::pair{"auto", LabelMode::Auto}}) {
        QVERIFY(sourceFromJson(QJsonObject{{"label", text}}, &out, base, nullptr));
        QCOMPARE(out.label, mode);
    }
    QVERIFY(sourceFromJson(QJsonObject{{"kind", "CCTV"}, {"date", ""}}, &out, base, nullptr));
    QCOMPARE(out.kind, SourceKind::Cctv);
    // An empty date removes the one from the base, whereas leaving out the key would have kept it.
    QCOMPARE(out.date, SourceDate());
    // A given array replaces the whole list and is not merged with it, so an empty one removes all
    // masks.
    QVERIFY(sourceFromJson(QJsonObject{{"masks", QJsonArray()}}, &out, base, nullptr));
    QVERIFY(out.masks.isEmpty());
}

void NewsLabelsTest::jsonErrors_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("message");
    QTest::newRow("kind") << QJsonObject{{"kind", "video"}} << "Unknown source kind: video";
    // A value of the wrong type is turned into text for the message instead of being taken as
    // missing.
    QTest::newRow("kind number") << QJsonObject{{"kind", 3}} << "Unknown source kind: 3";
    QTest::newRow("date") << QJsonObject{{"date", "24-03-05"}} << "Date must be YYYY-MM-DD, YYYY-MM or YYYY.";
    QTest::newRow("date style") << QJsonObject{{"dateStyle", "soon"}}
                                << "dateStyle must be absolute, relative, hidden or custom.";
    QTest::newRow("label") << QJsonObject{{"label", "maybe"}} << "label must be auto, show or hide.";
    QTest::newRow("masks object") << QJsonObject{{"masks", QJsonObject()}} << "masks must be an array.";
    QTest::newRow("mask shape") << QJsonObject{{"masks", QJsonArray{QJsonObject{{"shape", "star"}}}}}
                                << "Mask shape must be rect or ellipse.";
    QTest::newRow("mask style") << QJsonObject{{"masks", QJsonArray{QJsonObject{{"style", "swirl"}}}}}
                                << "Mask style must be gaussian, mosaic or solid.";
    const QString fractions = QStringLiteral("Mask x, y, w, h are fractions of the picture (w and h above 0).");
    // Zero is refused for the width, as such a mask would cover nothing.
    QTest::newRow("zero width") << QJsonObject{{"masks", QJsonArray{maskJson(0.1, 0)}}} << fractions;
    QTest::newRow("x beyond") << QJsonObject{{"masks", QJsonArray{maskJson(2.5, 0.1)}}} << fractions;
    QTest::newRow("wider than two") << QJsonObject{{"masks", QJsonArray{maskJson(0, 2.5)}}} << fractions;
    QTest::newRow("y before") << QJsonObject{{"masks", QJsonArray{QJsonObject{{"y", -1.5}}}}} << fractions;
    // A start of 1.5 is still within the accepted numbers, so this gets past the range check and
    // fails only because nothing of it lies in the picture. The start of 2.5 above fails the range
    // check itself.
    QTest::newRow("outside") << QJsonObject{{"masks", QJsonArray{maskJson(1.5, 0.2)}}}
                             << "Mask lies outside the picture.";
    // The right edge is -0.5 + 0.5 = 0, so the mask only touches the picture. No width is left
    // after clipping, and that counts as outside.
    QTest::newRow("left of the picture") << QJsonObject{{"masks", QJsonArray{maskJson(-0.5, 0.5)}}}
                                         << "Mask lies outside the picture.";
    // Empty objects are valid masks with default values, so only their number can cause the error.
    QJsonArray seventeen;
    for (int i = 0; i < 17; ++i)
        seventeen.append(QJsonObject());
    QTest::newRow("seventeen masks") << QJsonObject{{"masks", seventeen}} << "At most 16 masks per input.";
    // Provider and masks are fine here and only the label is bad. Reading has to finish without
    // error before anything is handed over, so a caller never gets half a change.
    QTest::newRow("a late bad key drops the good ones")
        << QJsonObject{{"provider", "X"}, {"masks", QJsonArray{QJsonObject()}}, {"label", "?"}}
        << "label must be auto, show or hide.";
}

void NewsLabelsTest::jsonErrors()
{
    QFETCH(QJsonObject, json);
    QFETCH(QString, message);
    const SourceInfo base = footage();
    // The target starts as a filled label while the base passed below is empty, so any write on
    // failure would show up in the comparison.
    SourceInfo out = base;
    QString error;
    QVERIFY(!sourceFromJson(json, &out, SourceInfo(), &error));
    QCOMPARE(error, message);
    QCOMPARE(out, base);
    // The error pointer is optional, also when there is something to report.
    QVERIFY(!sourceFromJson(json, &out, SourceInfo(), nullptr));
}

void NewsLabelsTest::masks()
{
    SourceInfo out;
    QJsonArray list{QJsonObject{{"x", -0.1}, {"w", 0.3}, {"y", 0.9}, {"h", 0.5}, {"amount", 500}, {"shape", "Oval"},
                                {"style", "BLUR"}, {"name", " " + QString(30, 'n')}},
                    QJsonObject{{"amount", -3}, {"shape", "circle"}, {"style", "pixelate"}, {"enabled", false}},
                    QJsonObject{{"style", "fill"}, {"shape", "rectangle"}, {"colour", 5}, {"color", "#FF0000"}},
                    QJsonObject{{"style", "solid"}, {"colour", "not a colour"}},
                    "not an object"};
    QString error;
    QVERIFY2(sourceFromJson(QJsonObject{{"masks", list}}, &out, SourceInfo(), &error), qPrintable(error));
    QCOMPARE(out.masks.size(), 5);
    const SourceMask& clipped = out.masks.at(0);
    QCOMPARE(clipped.x, 0.0);
    // The mask runs from -0.1 to 0.2. Clipping moves the left edge to 0 and shortens the width by
    // the same 0.1, so the right edge stays where it was.
    QCOMPARE(clipped.w, 0.2);
    QCOMPARE(clipped.y, 0.9);
    // 0.9 + 0.5 reaches 1.4, so the height is cut to the 0.1 left above the lower edge. The
    // subtraction is not exact in floating point, hence the tolerance.
    QVERIFY(std::abs(clipped.h - 0.1) < 1e-12);
    // Amounts are limited to the range from 0 to 200 without an error, while a bad position or an
    // unknown shape is refused.
    QCOMPARE(clipped.amount, 200.0);
    QCOMPARE(clipped.shape, MaskShape::Ellipse);
    QCOMPARE(clipped.style, MaskStyle::Gaussian);
    QCOMPARE(clipped.name, " " + QString(23, 'n')); // cut to 24, not trimmed
    QCOMPARE(out.masks.at(1).amount, 0.0);
    QCOMPARE(out.masks.at(1).shape, MaskShape::Ellipse);
    QCOMPARE(out.masks.at(1).style, MaskStyle::Mosaic);
    QVERIFY(!out.masks.at(1).enabled);
    QCOMPARE(out.masks.at(2).colour, QColor(Qt::red)); // "color" when "colour" is no text
    QCOMPARE(out.masks.at(2).style, MaskStyle::Solid);
    QCOMPARE(out.masks.at(2).shape, MaskShape::Rect);
    // An unreadable colour is not an error either; the mask keeps the default black.
    QCOMPARE(out.masks.at(3).colour, QColor(Qt::black));
    QCOMPARE(out.masks.at(4), SourceMask()); // not an object: the defaults
    // Sixteen is the most.
    QJsonArray sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.append(QJsonObject());
    QVERIFY(sourceFromJson(QJsonObject{{"masks", sixteen}}, &out, SourceInfo(), nullptr));
    QCOMPARE(out.masks.size(), 16);

    SourceMask mask;
    // Without an amount of its own a mask takes one that depends on its style: 24 for gaussian, 28
    // for the others tried here. A set amount wins over both, as the 55 at the end shows.
    QCOMPARE(effectiveAmount(mask), 28.0);
    mask.style = MaskStyle::Gaussian;
    QCOMPARE(effectiveAmount(mask), 24.0);
    mask.style = MaskStyle::Solid;
    QCOMPARE(effectiveAmount(mask), 28.0);
    mask.amount = 55;
    QCOMPARE(effectiveAmount(mask), 55.0);
}

void NewsLabelsTest::aiLabelNeedsConfirmation()
{
    const QString message
        = QStringLiteral("An AI-generated source keeps its label; hiding it needs \"confirmHideAi\": true.");
    SourceInfo out;
    QString error;
    // The rule is checked on the combined result of kind and label, and breaking it makes the
    // whole reading fail.
    QVERIFY(!sourceFromJson(QJsonObject{{"kind", "ai"}, {"label", "hide"}}, &out, SourceInfo(), &error));
    QCOMPARE(error, message);
    QVERIFY(sourceFromJson(QJsonObject{{"kind", "ai"}, {"label", "hide"}, {"confirmHideAi", true}}, &out,
                           SourceInfo(), nullptr));
    QVERIFY(out.aiHideConfirmed);
    QVERIFY(!labelVisible(out));
    // The confirmation stays with later changes, and goes with the AI kind.
    const SourceInfo hidden = out;
    // The hidden label serves as the base, so an unrelated change goes through without asking for
    // the confirmation again.
    QVERIFY(sourceFromJson(QJsonObject{{"provider", "X"}}, &out, hidden, nullptr));
    QVERIFY(out.aiHideConfirmed);
    // The label mode is still hide here, but the confirmation belongs to the AI kind and must not
    // linger on another one.
    QVERIFY(sourceFromJson(QJsonObject{{"kind", "footage"}}, &out, hidden, nullptr));
    QVERIFY(!out.aiHideConfirmed);
    // Showing the label ends the confirmation too, so it holds only while an AI label is really
    // hidden.
    QVERIFY(sourceFromJson(QJsonObject{{"label", "show"}}, &out, hidden, nullptr));
    QVERIFY(!out.aiHideConfirmed);
    // Asked for on another kind, it is not kept.
    QVERIFY(sourceFromJson(QJsonObject{{"kind", "footage"}, {"label", "hide"}, {"aiHideConfirmed", true}}, &out,
                           SourceInfo(), nullptr));
    QVERIFY(!out.aiHideConfirmed);
    // The stored confirmation reads back.
    QVERIFY(sourceFromJson(QJsonObject{{"kind", "AI 생성"}, {"label", "hide"}, {"aiHideConfirmed", true}}, &out,
                           SourceInfo(), nullptr));
    QVERIFY(out.aiHideConfirmed);
}

void NewsLabelsTest::warnings()
{
    SourceInfo info;
    // The first flag switches on the check for the provider and the second the one for the kind;
    // each works without the other.
    QCOMPARE(sourceWarnings(info, true, true), (QList<SourceWarning>{SourceWarning::NoProvider, SourceWarning::NoSource}));
    QCOMPARE(sourceWarnings(info, false, true), QList<SourceWarning>{SourceWarning::NoSource});
    QVERIFY(sourceWarnings(info, false, false).isEmpty());
    // A provider made of blanks counts as missing.
    info.provider = QStringLiteral("   ");
    QCOMPARE(sourceWarnings(info, true, false), QList<SourceWarning>{SourceWarning::NoProvider});
    info = footage();
    QVERIFY(sourceWarnings(info, true, true).isEmpty());
    info.kind = SourceKind::Ai;
    info.label = LabelMode::Hide;
    // An unconfirmed hide leaves the AI label visible, so there is nothing to warn about yet.
    QVERIFY(sourceWarnings(info, false, false).isEmpty());
    info.aiHideConfirmed = true;
    // This warning does not depend on the two flags and comes even with both off.
    QCOMPARE(sourceWarnings(info, false, false), QList<SourceWarning>{SourceWarning::AiLabelHidden});
    info.provider.clear();
    // The kind is set, so the source warning stays out although its flag is on. The order of the
    // list is part of the comparison.
    QCOMPARE(sourceWarnings(info, true, true),
             (QList<SourceWarning>{SourceWarning::NoProvider, SourceWarning::AiLabelHidden}));
}

// The macro supplies main() and runs the private slots. The test class is declared in this source
// file, so its generated moc code has to be included after it.
QTEST_MAIN(NewsLabelsTest)
#include "tst_newslabels.moc"
