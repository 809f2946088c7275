// The news look and the reference grid: the easing curves, the colours of the
// three built-in themes, the contrast rules, a theme for a custom accent, the
// theme's JSON form with its clamps, the theme ids and display names; the
// grid columns, the safe profiles with their bottom lines and bands, every
// type style, the typography clean-up and the news font.
#include "i18n/languages.h"
#include "news/core/newsgrid.h"
#include "news/core/newslook.h"

#include <QJsonArray>
#include <QTest>

using namespace tolv;
using namespace tolv::news;

namespace {

// Compares the news look and the grid with literal tables and hand-worked numbers. Qt Test calls
// the private slots in turn; a slot with a _data partner runs once per row, and fetches the
// columns by the name and type the partner declared. kColourKeys fixes the positions that the
// colour lists in builtinColours_data follow, so a change in its order has to be repeated in those
// lists. The slots share no members, but the installed language outlives a slot:
// builtinIdsAndNames starts in Korean, switches to English and ends in Korean.
const QStringList kColourKeys{
    "surface", "surface2",  "ink",          "ink2",   "accent",   "accentInk",  "accentText", "card",
    "cardInk", "cardInk2",  "cardAccentText", "highlight", "highlightInk", "ticker", "tickerInk", "tickerChip",
    "backdropA", "backdropB", "pullout",    "pulloutInk", "bug",    "live"};

// Text that is no colour gives an invalid QColor and not an error here, so a mistyped literal
// shows up later as a failed comparison.
QColor hex(const char* text)
{
    return QColor::fromString(QLatin1String(text));
}

} // namespace

// Makes Ease known to QVariant, which carries the cells of a data table. The macro specialises a
// Qt template, so it stands outside the namespaces and spells out the full type name.
Q_DECLARE_METATYPE(tolv::news::Ease)
Q_DECLARE_METATYPE(tolv::news::SafeProfile)

class NewsLookTest : public QObject {
    Q_OBJECT

private slots:
    void easeCurves_data();
    void easeCurves();
    void builtinColours_data();
    void builtinColours();
    void builtinIdsAndNames();
    void luminanceAndContrast();
    void withContrastMovesLightness_data();
    void withContrastMovesLightness();
    void withAccentChangesTheDependentColours();
    void themeJson();
    void gridColumns();
    void safeProfilesAndBands();
    void typeStyles_data();
    void typeStyles();
    void typography_data();
    void typography();
    void newsFontProperties();
};

void NewsLookTest::easeCurves_data()
{
    QTest::addColumn<Ease>("curve");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("tolerance");
    // Out and In are not mirror images of each other: a mirrored Out would put In at 1 - 0.946 =
    // 0.054 at the halfway point, while 0.325 is expected.
    QTest::newRow("out half") << Ease::Out << 0.5 << 0.946 << 0.001;
    QTest::newRow("in half") << Ease::In << 0.5 << 0.325 << 0.001;
    QTest::newRow("in-out half") << Ease::InOut << 0.5 << 0.5 << 1e-6;
    QTest::newRow("linear") << Ease::Linear << 0.3 << 0.3 << 0.0;
    // A value outside the four curves falls back to linear, with tolerance 0.0, so the result has
    // to equal t exactly.
    QTest::newRow("unknown curve is linear") << Ease(7) << 0.3 << 0.3 << 0.0;
    // Four curves at four points give 16 rows. The ends must be exactly 0 and 1, and t outside 0
    // to 1 is held at the nearer end: -0.5 gives 0, 3.0 gives 1. The curve's number goes into the
    // row name to keep the rows apart.
    for (Ease curve : {Ease::Linear, Ease::Out, Ease::In, Ease::InOut}) {
        const QByteArray name = QByteArray::number(int(curve));
        QTest::newRow("zero " + name) << curve << 0.0 << 0.0 << 0.0;
        QTest::newRow("below " + name) << curve << -0.5 << 0.0 << 0.0;
        QTest::newRow("one " + name) << curve << 1.0 << 1.0 << 0.0;
        QTest::newRow("above " + name) << curve << 3.0 << 1.0 << 0.0;
    }
}

void NewsLookTest::easeCurves()
{
    QFETCH(Ease, curve);
    QFETCH(double, t);
    QFETCH(double, expected);
    QFETCH(double, tolerance);
    const double value = ease(curve, t);
    // The comparison is <= and not <, since a tolerance of 0.0 has to pass on an exact match. A
    // NaN result fails here too, as comparing it gives false. The message prints the value, which
    // QVERIFY alone would not show.
    QVERIFY2(std::abs(value - expected) <= tolerance, qPrintable(QString::number(value, 'g', 10)));
}

// The 22 colours of a row stand in the order of kColourKeys: index 4 is the accent, 6 the accent
// as text on the surface, 10 the accent as text on a card.
void NewsLookTest::builtinColours_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("colours");
    QTest::addColumn<double>("radius");
    QTest::newRow("navy") << "zevo.navy"
                          << QStringList{"#0E2650", "#0A1C3D", "#FFFFFF", "#AFC2E4", "#1E78E0", "#FFFFFF",
                                         "#7CC4FF", "#FFFFFF", "#0C1A36", "#56647F", "#1769D1", "#FFE04D",
                                         "#0C1A36", "#071633", "#E6EDF9", "#1C3A6E", "#0B2148", "#1D4C8F",
                                         "#FFFFFF", "#0C1A36", "#FFFFFF", "#E5322D"}
                          << 6.0;
    // This theme uses one colour, #087F78, at indexes 4, 6 and 10, because its surface and its
    // card are both white. The navy row needs three different ones for its dark surface and white
    // card.
    QTest::newRow("white") << "zevo.white"
                           << QStringList{"#FFFFFF", "#E9EDF2", "#101522", "#5A6375", "#087F78", "#FFFFFF",
                                          "#087F78", "#FFFFFF", "#101522", "#5A6375", "#087F78", "#FFE04D",
                                          "#101522", "#101522", "#F2F4F7", "#2C3446", "#E3E7ED", "#C6CFDA",
                                          "#101522", "#FFFFFF", "#FFFFFF", "#E5322D"}
                           << 14.0;
    QTest::newRow("dark") << "zevo.dark"
                          << QStringList{"#16181D", "#0D0F12", "#FFFFFF", "#A3A9B5", "#FFB020", "#16181D",
                                         "#FFC34D", "#1F2229", "#F3F4F6", "#A3A9B5", "#FFC34D", "#FFD23F",
                                         "#16181D", "#0A0B0E", "#E8EAEE", "#2A2E36", "#121418", "#2A2F38",
                                         "#FFB020", "#16181D", "#FFFFFF", "#E5322D"}
                          << 2.0;
}

// Checks a built-in theme mainly through its JSON form, so one loop can reach the colours by key
// instead of naming the struct's fields one by one.
void NewsLookTest::builtinColours()
{
    QFETCH(QString, id);
    QFETCH(QStringList, colours);
    QFETCH(double, radius);
    const Theme theme = builtinTheme(id);
    QCOMPARE(theme.id, id);
    QCOMPARE(theme.radius, radius);
    // The order is fast, base, slow, layout and a fifth value. The extra parentheses keep the
    // commas inside the braces from splitting the macro's arguments.
    QCOMPARE(theme.motion, (ThemeMotion{160, 280, 420, 600, 80}));
    // The colour table of the JSON form names every colour field.
    const QJsonObject table = themeToJson(theme).value("colours").toObject();
    // The count catches a key that was added to the JSON but not to kColourKeys; the loop below
    // would pass over it. A missing key would read as empty text and fail there.
    QCOMPARE(table.size(), 22);
    for (int i = 0; i < kColourKeys.size(); ++i)
        QCOMPARE(kColourKeys.at(i) + ' ' + table.value(kColourKeys.at(i)).toString(), kColourKeys.at(i) + ' ' + colours.at(i));
    // The loop proves what the JSON writer gives out. These four direct reads, at indexes 0, 4, 10
    // and 19, tie the struct's own fields to the same table.
    QCOMPARE(colourText(theme.surface), colours.at(0));
    QCOMPARE(colourText(theme.accent), colours.at(4));
    QCOMPARE(colourText(theme.cardAccentText), colours.at(10));
    QCOMPARE(colourText(theme.pulloutInk), colours.at(19));
}

void NewsLookTest::builtinIdsAndNames()
{
    QCOMPARE(builtinThemes().size(), 3);
    QCOMPARE(builtinThemes().at(0).id, QStringLiteral("zevo.navy"));
    QCOMPARE(builtinThemes().at(1).id, QStringLiteral("zevo.white"));
    QCOMPARE(builtinThemes().at(2).id, QStringLiteral("zevo.dark"));
    QCOMPARE(builtinThemes().at(2).name, QStringLiteral("다크 브로드캐스트"));
    // Look-up trims the id, ignores case and accepts it with or without the "zevo." prefix, so the
    // four spellings give the same theme.
    for (const char* id : {" NAVY ", "zevo.Navy", "navy", "zevo.navy"})
        QCOMPARE(builtinTheme(QLatin1String(id)), builtinThemes().at(0));
    // An unknown id gives a theme with an empty id, which is how a caller can tell. It is not
    // wholly blank: bug, live and radius hold defaults, while surface is an invalid colour.
    const Theme none = builtinTheme(QStringLiteral("blue"));
    QVERIFY(none.id.isEmpty());
    QCOMPARE(none.bug, QColor(Qt::white));
    QCOMPARE(none.live, hex("#E5322D"));
    QCOMPARE(none.radius, 6.0);
    QVERIFY(!none.surface.isValid());

    // Cutting the prefix is stricter than look-up: "zevo." goes only in lower case, so "ZEVO.dark"
    // comes back whole although builtinTheme ignores case.
    QCOMPARE(shortThemeId("zevo.dark"), QStringLiteral("dark"));
    QCOMPARE(shortThemeId("ZEVO.dark"), QStringLiteral("ZEVO.dark"));
    QCOMPARE(shortThemeId("dark"), QStringLiteral("dark"));

    // The display name is found by the short or the full id in exact case. Other text, such as
    // "Zevo.White" or "blue", is returned unchanged, so an unknown theme still has something to
    // show.
    QCOMPARE(themeDisplayName("white"), QStringLiteral("클린 화이트"));
    QCOMPARE(themeDisplayName("zevo.white"), QStringLiteral("클린 화이트"));
    QCOMPARE(themeDisplayName("Zevo.White"), QStringLiteral("Zevo.White"));
    QCOMPARE(themeDisplayName("blue"), QStringLiteral("blue"));
    // The name is looked up in the language installed at the time of the call, so the same id
    // gives another text after the switch.
    QVERIFY(i18n::install("en"));
    QCOMPARE(themeDisplayName("navy"), QStringLiteral("Navy Classic"));
    QCOMPARE(themeDisplayName("zevo.dark"), QStringLiteral("Dark Broadcast"));
    // Korean has to be put back, since slots that run later in this process would otherwise see
    // English names.
    QVERIFY(i18n::install("ko"));
    QCOMPARE(themeDisplayName("navy"), QStringLiteral("네이비 클래식"));
}

void NewsLookTest::luminanceAndContrast()
{
    QCOMPARE(relativeLuminance(Qt::white), 1.0);
    QCOMPARE(relativeLuminance(Qt::black), 0.0);
    // The three channel weights add up to 1, so a grey's luminance is that of a single channel:
    // 128/255 is about 0.502, and ((0.502 + 0.055) / 1.055) to the power 2.4 is about 0.216.
    QVERIFY(std::abs(relativeLuminance(QColor(128, 128, 128)) - 0.2158605) < 1e-6);
    // The low channels take the linear part of the curve.
    QVERIFY(std::abs(relativeLuminance(QColor(10, 0, 0)) - 0.2126 * (10.0 / 255.0) / 12.92) < 1e-12);
    // The ratio is (lighter + 0.05) / (darker + 0.05), here 1.05 / 0.05 = 21, the highest
    // possible. The order of the arguments does not matter, and equal colours give 1, the lowest.
    QCOMPARE(contrastRatio(Qt::black, Qt::white), 21.0);
    QCOMPARE(contrastRatio(Qt::white, Qt::black), 21.0);
    QCOMPARE(contrastRatio(hex("#1E78E0"), hex("#1E78E0")), 1.0);
}

// The rows start below a ratio of 4.5, because the slot demands a real move in lightness. The flag
// names its direction: lighter on a dark background, darker on a light one.
void NewsLookTest::withContrastMovesLightness_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("lighter");
    QTest::newRow("blue on navy") << hex("#1E78E0") << hex("#0E2650") << true;
    QTest::newRow("light blue on white") << hex("#7CC4FF") << QColor(Qt::white) << false;
    QTest::newRow("amber on a light card") << hex("#FFB020") << hex("#E9EDF2") << false;
}

// Demands the smallest change of lightness that reaches the ratio, with the hue kept. A ratio of
// 30 lies above the possible 21, so the last check expects the end of the scale, white or black,
// instead of a failure.
void NewsLookTest::withContrastMovesLightness()
{
    QFETCH(QColor, colour);
    QFETCH(QColor, background);
    QFETCH(bool, lighter);
    const QColor moved = withContrast(colour, background, 4.5);
    QVERIFY(contrastRatio(moved, background) >= 4.5);
    QCOMPARE(moved.alpha(), 255);
    QVERIFY(lighter ? moved.lightnessF() > colour.lightnessF() : moved.lightnessF() < colour.lightnessF());
    // Hue runs from 0 to 1 here, so 0.01 is 3.6 degrees. The slack allows for rounding on the way
    // from HSL to RGB and back.
    QVERIFY(std::abs(moved.hslHueF() - colour.hslHueF()) < 0.01);
    // As close to the old lightness as the ratio allows.
    const double back = moved.lightnessF() + (lighter ? -0.02 : 0.02);
    // Goes back 0.02 towards the old lightness with hue and saturation kept. That colour must miss
    // 4.5, which limits how far withContrast may overshoot; a result of plain white would pass the
    // earlier ratio check but not this one.
    const QColor nearer = QColor::fromHslF(colour.hslHueF(), colour.hslSaturationF(), float(back));
    QVERIFY(contrastRatio(nearer, background) < 4.5);

    QCOMPARE(withContrast(colour, background, 1.0), colour); // met already
    QCOMPARE(withContrast(QColor(), background, 4.5), QColor());
    // An invalid colour on either side leaves nothing to measure, so the first argument comes back
    // as it was.
    QCOMPARE(withContrast(colour, QColor(), 4.5), colour);
    // Out of reach: white on a dark background, black on a light one.
    QCOMPARE(withContrast(colour, background, 30.0), lighter ? QColor(Qt::white) : QColor(Qt::black));
}

void NewsLookTest::withAccentChangesTheDependentColours()
{
    const Theme navy = builtinTheme("navy");
    // A built-in theme given its own accent keeps its listed text colours; working them out again
    // could replace #7CC4FF with another blue. An invalid accent also changes nothing.
    QCOMPARE(withAccent(navy, hex("#1E78E0")), navy);
    QCOMPARE(withAccent(navy, QColor()), navy);

    const QColor red = hex("#E0201A");
    const Theme reddened = withAccent(navy, red);
    QCOMPARE(reddened.accent, red);
    QCOMPARE(reddened.accentText, withContrast(red, navy.surface, 4.5));
    // The two text colours are worked out against different grounds. The red has a ratio of about
    // 4.8 on the white card and stays as it is, but only about 3.1 on the navy surface, where it
    // has to become lighter.
    QCOMPARE(reddened.cardAccentText, withContrast(red, navy.card, 4.5));
    QVERIFY(reddened.accentText != navy.accentText);
    QVERIFY(contrastRatio(reddened.accentText, navy.surface) >= 4.5);
    QCOMPARE(reddened.accentInk, QColor(Qt::white)); // white reads better on red than the navy surface
    // Puts the four dependent fields back and compares the whole theme, so a change to some other
    // compared field shows without being listed here.
    Theme restored = reddened;
    restored.accent = navy.accent;
    restored.accentText = navy.accentText;
    restored.cardAccentText = navy.cardAccentText;
    restored.accentInk = navy.accentInk;
    QCOMPARE(restored, navy); // nothing else changed

    // On a yellow accent the dark surface reads better than white.
    const Theme dark = builtinTheme("dark");
    // The ink on the accent is white or the surface, whichever contrasts more. On this yellow
    // white reaches about 1.3 and the dark surface about 13.
    QCOMPARE(withAccent(dark, hex("#FFE000")).accentInk, dark.surface);
    // The built-in accent on a theme that is no built-in one is applied.
    Theme custom = navy;
    // The shortcut for an unchanged accent holds for built-in themes. With a foreign id the text
    // colour is worked out again, and the red planted in accentText has to disappear.
    custom.id = QStringLiteral("my.theme");
    custom.accentText = QColor(Qt::red);
    QCOMPARE(withAccent(custom, navy.accent).accentText, withContrast(navy.accent, navy.surface, 4.5));
}

void NewsLookTest::themeJson()
{
    const Theme dark = builtinTheme("dark");
    const QJsonObject json = themeToJson(dark);
    QCOMPARE(json.value("id").toString(), QStringLiteral("zevo.dark"));
    QCOMPARE(json.value("accent").toString(), QStringLiteral("#FFB020"));
    QCOMPARE(json.value("radius").toDouble(), 2.0);
    QCOMPARE(json.value("motion").toObject().value("layout").toInt(), 600);
    Theme back;
    // Reading over a default Theme makes the round trip strict: a field the writer left out would
    // keep its default and, where dark differs from that, break the comparison.
    QVERIFY(themeFromJson(json, &back, Theme()));
    QCOMPARE(back, dark);

    const Theme navy = builtinTheme("navy");
    // Mixes bad, out-of-range and missing values over the navy theme. A bad value costs its own
    // field and does not fail the read.
    QJsonObject odd{{"id", " mine "},
                    {"radius", 100},
                    {"accent", "red"},
                    {"colours", QJsonObject{{"ink", "no colour"}, {"accent", "#00FF00"}, {"card", "#123456"}}},
                    {"motion", QJsonObject{{"slow", -5}, {"fast", 9000}, {"base", 300.4}}}};
    Theme read;
    QVERIFY(themeFromJson(odd, &read, navy));
    QCOMPARE(read.id, QStringLiteral("mine"));
    QCOMPARE(read.name, navy.name);
    // The radius is held between 0 and 64, so 100 becomes 64 here and -3 becomes 0 below.
    QCOMPARE(read.radius, 64.0);
    QCOMPARE(read.ink, navy.ink); // not a colour: the default stays
    QCOMPARE(read.card, hex("#123456"));
    QCOMPARE(read.accent, QColor(Qt::red)); // the top-level accent wins
    // Durations are held between 0 and 5000 and made whole: fast 9000 becomes 5000, base 300.4
    // becomes 300 and slow -5 becomes 0. The last two are not in the JSON and come from navy.
    QCOMPARE(read.motion, (ThemeMotion{5000, 300, 0, 600, 80}));
    odd["radius"] = -3;
    QVERIFY(themeFromJson(odd, &read, navy));
    QCOMPARE(read.radius, 0.0);

    Theme untouched = navy;
    // The id is the one field that must be there: blank after trimming or missing, the read fails.
    // The target is filled with navy beforehand to show that a failed read writes nothing.
    QVERIFY(!themeFromJson(QJsonObject{{"id", "   "}, {"radius", 9}}, &untouched, Theme()));
    QVERIFY(!themeFromJson(QJsonObject{{"radius", 9}}, &untouched, Theme()));
    QCOMPARE(untouched, navy);
}

// Column n starts at 96 + 146 * (n - 1), so column 12 starts at 96 + 1606 = 1702. Columns 0 and 13
// follow the same rule and are not clamped, which gives -50 and 1848.
void NewsLookTest::gridColumns()
{
    QCOMPARE(columnLeft(1), 96.0);
    QCOMPARE(columnLeft(12), 1702.0);
    QCOMPARE(columnLeft(0), -50.0);
    QCOMPARE(columnLeft(13), 1848.0);
    QCOMPARE(columnLeft(12) + columnSpanWidth(1), 1824.0);
    // A span of n columns is 146 * n - 24 wide, as the last gap is left out: 12 columns give 1752
    // - 24 = 1728.
    QCOMPARE(columnSpanWidth(12), 1728.0);
    // The span rule would give -24 for no columns; zero and negative counts give 0 instead.
    QCOMPARE(columnSpanWidth(0), 0.0);
    QCOMPARE(columnSpanWidth(-3), 0.0);
}

void NewsLookTest::safeProfilesAndBands()
{
    struct Case {
        const char* text;
        bool ok;
        SafeProfile profile;
    };
    // Case, outer blanks and a hyphen make no difference, and the Korean names count as well.
    // Unknown or empty text is refused and not taken as a default.
    for (const Case& c : {Case{" Broadcast-Safe ", true, SafeProfile::Broadcast},
                          Case{"BROADCASTSAFE", true, SafeProfile::Broadcast},
                          Case{"broadcast", true, SafeProfile::Broadcast},
                          Case{"방송", true, SafeProfile::Broadcast},
                          Case{"방송 세이프", true, SafeProfile::Broadcast},
                          Case{"Online", true, SafeProfile::Online},
                          Case{" 온라인", true, SafeProfile::Online},
                          Case{"sideways", false, SafeProfile::Online},
                          Case{"", false, SafeProfile::Online}}) {
        // For a good text the target starts at the opposite profile, so a parser that forgets to
        // write is caught. For a bad one it starts at 9, which is neither profile, so a stray
        // write of either would show.
        SafeProfile out = c.ok ? (c.profile == SafeProfile::Online ? SafeProfile::Broadcast : SafeProfile::Online)
                               : SafeProfile(9);
        const SafeProfile before = out;
        QCOMPARE(parseSafeProfile(QString::fromUtf8(c.text), &out), c.ok);
        QCOMPARE(out, c.ok ? c.profile : before);
    }
    QCOMPARE(safeProfileName(SafeProfile::Broadcast), QStringLiteral("broadcast"));
    QCOMPARE(safeProfileName(SafeProfile::Online), QStringLiteral("online"));
    QCOMPARE(safeProfileName(SafeProfile(5)), QStringLiteral("online"));

    // Broadcast lies 48 above online, 978 against 1026, and true as the second argument raises
    // either line by 14.
    QCOMPARE(bottomLine(SafeProfile::Online, false), 1026.0);
    QCOMPARE(bottomLine(SafeProfile::Online, true), 1012.0);
    QCOMPARE(bottomLine(SafeProfile::Broadcast, false), 978.0);
    QCOMPARE(bottomLine(SafeProfile::Broadcast, true), 964.0);
    // Online, the band ends at 1028 + 52 = 1080, the bottom of the picture. Broadcast lifts it by
    // 48 to end at 1032, and the floor fills the 48 left below, so online has none.
    QCOMPARE(tickerBand(SafeProfile::Online), QRectF(0, 1028, 1920, 52));
    QCOMPARE(tickerBand(SafeProfile::Broadcast), QRectF(0, 980, 1920, 52));
    QCOMPARE(tickerFloor(SafeProfile::Broadcast), QRectF(0, 1032, 1920, 48));
    QCOMPARE(tickerFloor(SafeProfile::Online), QRectF(0, 0, 0, 0));
    QVERIFY(tickerFloor(SafeProfile::Online).isEmpty());
}

void NewsLookTest::typeStyles_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QList<double>>("style"); // size, weight, tracking, line height, minimum
    // A row's position is the number of its TextRole, so a role inserted in the middle of the enum
    // shifts the rows after it. A line height of 0 occurs in roles that set none.
    const QList<QList<double>> table{{64, 900, 0, 0, 64}, {58, 800, -1, 0, 44}, {50, 800, -1, 64, 44},
                                     {56, 800, 0, 76, 44}, {52, 700, 0, 72, 36}, {44, 700, 0, 64, 36},
                                     {46, 700, 0, 62, 40}, {40, 600, 0, 56, 40}, {52, 800, 0, 66, 36},
                                     {36, 500, 0, 56, 28}, {34, 700, 0, 0, 28},  {30, 700, 0, 0, 26},
                                     {27, 500, 0, 0, 24},  {30, 800, 0, 0, 30},  {24, 500, 0, 0, 20},
                                     {22, 500, 0, 0, 18},  {22, 700, 0, 0, 18}};
    for (int role = 0; role < table.size(); ++role)
        QTest::addRow("role %d", role) << role << table.at(role);
    // 17 and -1 lie just outside the table's 0 to 16. The fallback shares size 36 and weight 500
    // with role 9 but has no line height or minimum, so the two cannot be confused.
    QTest::newRow("role 17") << 17 << QList<double>{36, 500, 0, 0, 0};
    QTest::newRow("role -1") << -1 << QList<double>{36, 500, 0, 0, 0};
}

void NewsLookTest::typeStyles()
{
    QFETCH(int, role);
    QFETCH(QList<double>, style);
    const TypeStyle s = typeStyle(TextRole(role));
    QCOMPARE((QList<double>{double(s.size), double(s.weight), s.tracking, double(s.lineHeight), double(s.minSize)}),
             style);
}

// The flags are added up: 7 turns on all three clean-ups, 3 the quotes and the ellipsis. What
// stands before a straight quote decides its direction: the start, a blank or an opening bracket
// opens it, a letter or digit closes it.
void NewsLookTest::typography_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("flags"); // 1 smart quotes, 2 ellipsis, 4 collapse spaces
    QTest::addColumn<QString>("expected");
    QTest::newRow("quoted word and stops") << "그는 \"안녕\"... 말했다" << 7 << "그는 “안녕”… 말했다";
    QTest::newRow("after a space") << "말했다 \"안녕\"..." << 7 << "말했다 “안녕”…";
    QTest::newRow("apostrophe between syllables") << "가'나" << 1 << "가’나";
    QTest::newRow("apostrophe between digits") << "1'2" << 1 << "1’2";
    QTest::newRow("quote after a parenthesis") << "('인용')" << 1 << "(‘인용’)";
    QTest::newRow("quote after a corner bracket") << "「\"말\"」" << 1 << "「“말”」";
    // Position alone decides, so a mark at the start opens, even where it stands for left-out
    // digits.
    QTest::newRow("quote at the start") << "'90년대" << 1 << "‘90년대";
    // The second mark follows a quote that has just been turned into an opening one, so it opens
    // as well.
    QTest::newRow("quote after an opening quote") << "\"\"" << 1 << "““";
    // A run of three or more stops becomes one ellipsis; two stops stay as they are.
    QTest::newRow("four stops") << "끝...." << 2 << "끝…";
    QTest::newRow("two stops stay") << "끝.." << 2 << "끝..";
    QTest::newRow("spaces and a tab") << "a  \tb" << 4 << "a b";
    // Blanks on both sides of a line feed go, but the line feed itself stays, so cleaning up does
    // not join lines.
    QTest::newRow("blanks around a line feed") << "줄 \t\n  다음" << 4 << "줄\n다음";
    QTest::newRow("trimmed") << "  가  " << 4 << "가";
    QTest::newRow("all off") << "  \"a\"...  b  " << 0 << "  \"a\"...  b  ";
    QTest::newRow("ellipsis before quotes") << "\"...\"" << 3 << "“…”";
}

void NewsLookTest::typography()
{
    QFETCH(QString, text);
    QFETCH(int, flags);
    QFETCH(QString, expected);
    // The bits are taken apart in the order of the options' fields: quotes, ellipsis, spaces. The
    // two orders have to stay in step.
    const TypographyOptions options{bool(flags & 1), bool(flags & 2), bool(flags & 4)};
    QCOMPARE(normalizeTypography(text, options), expected);
}

void NewsLookTest::newsFontProperties()
{
    // Out-of-range requests are raised to the least allowed: size 0 to 1, as Qt takes no pixel
    // size of 0, and weight 50 to 100. At the other end 1000 becomes 900.
    const QFont small = newsFont(0, 50, 0);
    QCOMPARE(small.family(), QStringLiteral("Noto Sans KR"));
    QCOMPARE(small.pixelSize(), 1);
    QCOMPARE(small.weight(), QFont::Weight(100));
    // Tracking 0 leaves the letter spacing unset instead of setting it to 100 percent.
    QVERIFY(!(small.resolveMask() & QFont::LetterSpacingResolved));
    QCOMPARE(small.styleHint(), QFont::SansSerif);
    QCOMPARE(small.hintingPreference(), QFont::PreferNoHinting);
    QVERIFY(small.kerning());
    const QFont heavy = newsFont(40, 1000, -1);
    QCOMPARE(heavy.pixelSize(), 40);
    QCOMPARE(heavy.weight(), QFont::Weight(900));
    QCOMPARE(heavy.letterSpacingType(), QFont::PercentageSpacing);
    // Tracking is a percentage added to the normal 100, so -1 gives 99.
    QCOMPARE(heavy.letterSpacing(), 99.0);
}

// QFont needs a graphical application, so this main creates one, unlike the guiless variant.
QTEST_MAIN(NewsLookTest)
#include "tst_newslook.moc"
