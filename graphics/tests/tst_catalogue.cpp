// The graphic catalogue: groups, styles and palettes with their texts, the
// look's spec text read on top of a base and written back, the default
// title and the cache signature.
#include "graphics/catalogue.h"

#include <QSet>
#include <QTest>

using namespace tolv;
using namespace tolv::graphics;

// Lets a GraphicSettings travel through addColumn and QFETCH as a QVariant; it has to stand
// outside the namespaces and before the first use as a column.
Q_DECLARE_METATYPE(tolv::graphics::GraphicSettings)

namespace {

// Fills the fields directly, without parseSpec, so a row can hold a look the parser would not
// return, such as the style no.such or the palette Navy. A QColor made from a QRgb ignores the
// alpha byte, so 0x1B3F8B comes out opaque.
GraphicSettings look(const char* style, const char* palette, QRgb primary, QRgb secondary)
{
    return GraphicSettings{QString::fromLatin1(style), QString::fromLatin1(palette), QColor(primary), QColor(secondary)};
}

// The look that defaults() must equal, as tables() checks; it also serves as the base in many rows
// below.
const GraphicSettings kNavy = look("studio.beams", "navy", 0x1B3F8B, 0x4FC3F7);

// Joined in catalogue order, since the message for an unknown graphic lists the styles in that
// order.
QString allStyleKeys()
{
    QStringList keys;
    for (const Style& style : styles())
        keys << style.key;
    return keys.join(QStringLiteral(", "));
}

// Written out by hand instead of read from palettes(), so that tables() can hold the catalogue
// against it. The failure messages repeat the list in this order, so a new palette has to be added
// here as well.
const QString kPaletteList =
    QStringLiteral("navy, red, blue, green, purple, orange, gold, teal, wine, redblue, mono");

} // namespace

class CatalogueTest : public QObject {
    Q_OBJECT

private slots:
    void tables();
    // Qt Test pairs a slot with the one named like it plus _data: the data slot fills the rows,
    // then the test slot runs once for each row.
    void finders_data();
    void finders();
    void paletteForMatchesColours();
    void parseSpec_data();
    void parseSpec();
    void parseSpecFailures_data();
    void parseSpecFailures();
    void specOf_data();
    void specOf();
    void titlesAndSignatures();
};

// Pins the sizes and some of the order of the catalogue, so adding a style means changing 47, the
// group's count in perGroup and perhaps the first and last keys.
void CatalogueTest::tables()
{
    QCOMPARE(styles().size(), 47);
    QCOMPARE(styles().first().key, QStringLiteral("studio.beams"));
    QCOMPARE(styles()[2].key, QStringLiteral("world.dots"));
    QCOMPARE(styles().last().key, QStringLiteral("whiteboard"));
    QVERIFY(allStyleKeys().startsWith(QLatin1String("studio.beams, news.glass, world.dots, grid.floor")));

    // Every key once, each in its group; the news group keeps catalogue order.
    QSet<QString> keys;
    int total = 0;
    // Indexed by the number of the group, so the order follows the enumerators. The counts add up
    // to 47, the size of the whole table.
    const QList<int> perGroup = {15, 7, 7, 3, 5, 2, 8};
    for (Group group : groups()) {
        const QList<const Style*> in = stylesIn(group);
        QCOMPARE(in.size(), perGroup[int(group)]);
        total += int(in.size());
        for (const Style* style : in) {
            QCOMPARE(style->group, group);
            keys.insert(style->key);
        }
    }
    QCOMPARE(total, 47);
    // total alone would not notice a key used twice, since both uses are counted; the set would
    // then hold fewer than 47.
    QCOMPARE(keys.size(), 47);
    QCOMPARE(stylesIn(Group::News).first()->key, QStringLiteral("studio.beams"));
    QCOMPARE(stylesIn(Group::News).last()->key, QStringLiteral("breaking.pulse"));

    QCOMPARE(groups().size(), 7);
    QCOMPARE(groupId(Group::Talk), QStringLiteral("talk"));
    // A value outside the enumeration must fall back to the basic group for both the id and the
    // name.
    QCOMPARE(groupId(Group(9)), QStringLiteral("basic"));
    QCOMPARE(groupName(Group(9)), QStringLiteral("기본"));
    QCOMPARE(groupName(Group::Worship), QStringLiteral("예배"));

    QCOMPARE(palettes().size(), 11);
    QStringList paletteKeys;
    for (const Palette& palette : palettes()) {
        paletteKeys << palette.key;
        QCOMPARE(palette.primary.alpha(), 255);
        QCOMPARE(palette.secondary.alpha(), 255);
    }
    QCOMPARE(paletteKeys.join(QStringLiteral(", ")), kPaletteList);
    QCOMPARE(defaults(), kNavy);
}

// An empty style or palette column means that the finder must return null for that text.
void CatalogueTest::finders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("palette");
    QTest::newRow("canonical") << "studio.beams" << "studio.beams" << "";
    QTest::newRow("any case and blanks") << "  STUDIO.Beams " << "studio.beams" << "";
    QTest::newRow("palette key") << " TEAL " << "" << "teal";
    QTest::newRow("custom is no palette") << "custom" << "" << "";
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("no point") << "studiobeams" << "" << "";
}

// Gives one text to both finders, which also shows that a style key is not taken for a palette or
// the other way round.
void CatalogueTest::finders()
{
    QFETCH(QString, text);
    QFETCH(QString, style);
    QFETCH(QString, palette);
    const Style* foundStyle = findStyle(text);
    // A null result becomes a null QString, which compares equal to the empty text of the row.
    QCOMPARE(foundStyle ? foundStyle->key : QString(), style);
    const Palette* foundPalette = findPalette(text);
    QCOMPARE(foundPalette ? foundPalette->key : QString(), palette);
    // The two name functions treat an unknown key differently: styleName answers with an empty
    // text, paletteName with the label for hand-picked colours.
    QCOMPARE(styleName(text).isEmpty(), style.isEmpty());
    if (!palette.isEmpty())
        QVERIFY(paletteName(text) != QStringLiteral("직접 고른 색"));
    else
        QCOMPARE(paletteName(text), QStringLiteral("직접 고른 색"));
}

void CatalogueTest::paletteForMatchesColours()
{
    QCOMPARE(paletteFor(QColor(0x1B3F8B), QColor(0x4FC3F7)), QStringLiteral("navy"));
    QCOMPARE(paletteFor(QColor(0xD21F3C), QColor(0x1F5BD8)), QStringLiteral("redblue"));
    // Alpha is not compared; swapped colours are no palette.
    QCOMPARE(paletteFor(QColor(0x1B, 0x3F, 0x8B, 10), QColor(0x4FC3F7)), QStringLiteral("navy"));
    QCOMPARE(paletteFor(QColor(0x4FC3F7), QColor(0x1B3F8B)), QStringLiteral("custom"));
    // Invalid colours must not match a palette by accident.
    QCOMPARE(paletteFor(QColor(), QColor()), QStringLiteral("custom"));
    QCOMPARE(styleName(QStringLiteral("studio.beams")), QStringLiteral("스튜디오 조명"));
    QCOMPARE(styleUse(QStringLiteral("rings")), QStringLiteral("번지는 원과 레이더 눈금: 속보·분석 화면"));
    QCOMPARE(paletteName(QStringLiteral("redblue")), QStringLiteral("레드·블루"));
}

void CatalogueTest::parseSpec_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<GraphicSettings>("base");
    QTest::addColumn<GraphicSettings>("expected");
    QTest::addColumn<QString>("title");

    // A default-built look, used as a base that brings no style or colours; the expected looks
    // show the defaults filling in what the text leaves out.
    const GraphicSettings empty;
    const GraphicSettings rings = look("rings", "navy", 0x1B3F8B, 0x4FC3F7);
    const GraphicSettings purple = look("spotlight", "purple", 0x5B2A9E, 0xF07BD8);
    QTest::newRow("style and palette on any base") << "studio.beams|navy" << purple << kNavy << "";
    // Loose colours go to the primary first, then to the secondary, and the # may be left out.
    QTest::newRow("two loose colours") << "rings|#1B3F8B|ffc247" << empty
                                       << look("rings", "custom", 0x1B3F8B, 0xFFC247) << "";
    // The palette key is worked out from the final colours, so two loose colours that happen to be
    // navy's give navy and not custom.
    QTest::newRow("loose colours of a palette") << "rings|1B3F8B|4FC3F7" << empty << rings << "";
    // red is a palette key and also a colour name. The expected primary is the palette's 0xB81626,
    // not the pure red 0xFF0000 of the name.
    QTest::newRow("palette key wins over colour name")
        << "rings|red" << empty << look("rings", "red", 0xB81626, 0xFFC247) << "";
    QTest::newRow("colour name") << "rings|steelblue" << kNavy << look("rings", "custom", 0x4682B4, 0x4FC3F7) << "";
    // Parts apply from left to right: the palette sets both colours, then the option replaces the
    // primary. The secondary stays navy's and the key turns to custom.
    QTest::newRow("palette option then primary") << "Palette=navy|Primary=#000000" << purple
                                                 << look("spotlight", "custom", 0x000000, 0x4FC3F7) << "";
    QTest::newRow("leading bar keeps the style") << "|#5B2A9E" << kNavy
                                                 << look("studio.beams", "custom", 0x5B2A9E, 0x4FC3F7) << "";
    QTest::newRow("secondary option only") << "|Secondary=#5B2A9E" << kNavy
                                           << look("studio.beams", "custom", 0x1B3F8B, 0x5B2A9E) << "";
    // Eight digits are read as #AARRGGBB; the leading 80 is dropped and the look stays opaque, so
    // it is navy again.
    QTest::newRow("alpha digits ignored") << "rings|#801B3F8B" << kNavy << rings << "";
    QTest::newRow("upper-case style") << "STUDIO.BEAMS" << purple << look("studio.beams", "purple", 0x5B2A9E, 0xF07BD8)
                                      << "";
    QTest::newRow("style option") << "Style=Rings" << kNavy << rings << "";
    QTest::newRow("graphic alias, theme alias") << "Graphic=rings|Theme=TEAL" << empty
                                                << look("rings", "teal", 0x0E7C86, 0x8DF0E0) << "";
    // A base whose style is not in the catalogue is no use when the text names none either, so the
    // default style steps in.
    QTest::newRow("base without style") << "|navy" << look("no.such", "", 0x000000, 0x000000) << kNavy << "";
    QTest::newRow("base without colours") << "rings" << empty << rings << "";
    QTest::newRow("custom keeps the colours") << "rings|custom" << kNavy << rings << "";
    QTest::newRow("custom keeps custom colours") << "|CUSTOM" << look("rings", "custom", 0x111111, 0x222222)
                                                 << look("rings", "custom", 0x111111, 0x222222) << "";
    // The option has already taken the primary, so the loose colour fills the secondary instead of
    // replacing it.
    QTest::newRow("option gives primary, loose gives secondary")
        << "rings|Colour1=#111111|#222222" << empty << look("rings", "custom", 0x111111, 0x222222) << "";
    QTest::newRow("later option replaces") << "rings|Primary=#111111|Color1=#1B3F8B" << kNavy << rings << "";
    QTest::newRow("title") << "rings|Title=Election night" << empty << rings << "Election night";
    QTest::newRow("name alias, blanks and empty parts") << " rings || Name = Late news " << empty << rings
                                                        << "Late news";
    // Twelve digits hold 16 bits a channel, 1234, 5678 and 9ABC; the upper byte of each is kept,
    // giving 0x12569A.
    QTest::newRow("twelve-digit colour kept to 8 bits")
        << "rings|#123456789ABC" << kNavy << look("rings", "custom", 0x12569A, 0x4FC3F7) << "";
    QTest::newRow("short colour form") << "rings|#fff|Accent=#000" << empty << look("rings", "custom", 0xFFFFFF, 0)
                                       << "";
}

void CatalogueTest::parseSpec()
{
    QFETCH(QString, text);
    QFETCH(GraphicSettings, base);
    QFETCH(GraphicSettings, expected);
    QFETCH(QString, title);

    GraphicSettings out;
    // Starts as a text no row expects, so a parse that left the title alone could not pass for one
    // that wrote an empty title.
    QString gotTitle = QStringLiteral("unset");
    QString error;
    // The namespace is needed: inside the class, plain parseSpec means the test slot and hides the
    // free function.
    QVERIFY2(graphics::parseSpec(text, out, &gotTitle, &error, base), qPrintable(error));
    QCOMPARE(out, expected);
    QCOMPARE(out.primary.alpha(), 255);
    QCOMPARE(gotTitle, title);
    // Without the optional outputs the answer is the same.
    GraphicSettings again;
    QVERIFY(graphics::parseSpec(text, again, nullptr, nullptr, base));
    QCOMPARE(again, expected);
}

void CatalogueTest::parseSpecFailures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // The tail shared by the messages for a word that is neither a palette nor a colour.
    const QString words = QStringLiteral(" (a palette: %1, or a colour #RRGGBB)").arg(kPaletteList);
    QTest::newRow("unknown word") << "studio.beams|banana" << "Unknown graphic option: banana" + words;
    // With nothing before the equals sign the part is not an option; the message quotes it whole,
    // sign included.
    QTest::newRow("equals first is a word") << "rings|=navy" << "Unknown graphic option: =navy" + words;
    QTest::newRow("palette option naming none") << "rings|Palette=sunset" << "Unknown graphic option: sunset" + words;
    QTest::newRow("unknown style") << "no.such|navy" << "Unknown graphic: no.such. Graphics: " + allStyleKeys();
    // The name asked for is empty, so nothing stands between the colon and the full stop.
    QTest::newRow("unknown style option") << "Style=|navy" << "Unknown graphic: . Graphics: " + allStyleKeys();
    // An equals sign makes even the first part an option, so Size=3 is not reported as an unknown
    // style.
    QTest::newRow("unknown option") << "Size=3" << "Unknown graphic option: Size";
    QTest::newRow("invalid colour option") << "Primary=zz" << "Invalid colour: zz";
    QTest::newRow("invalid secondary") << "rings|Color2= #12 " << "Invalid colour: #12";
    QTest::newRow("three loose colours") << "rings|#111111|#222222|#333333"
                                         << "A graphic has two colours (primary, secondary).";
    // Colours given by option count towards the two as well, so no place is left for the loose
    // one.
    QTest::newRow("two options and a loose colour") << "Primary=#111111|Secondary=#222222|#333333"
                                                    << "A graphic has two colours (primary, secondary).";
    // Both later parts are bad; the message must name the one that comes first.
    QTest::newRow("the first failing part") << "rings|Size=3|banana" << "Unknown graphic option: Size";
}

void CatalogueTest::parseSpecFailures()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    // out and title start with known values, to show that a failed parse writes to neither of
    // them.
    GraphicSettings out = kNavy;
    QString title = QStringLiteral("kept");
    QString error;
    QVERIFY(!graphics::parseSpec(text, out, &title, &error, GraphicSettings()));
    QCOMPARE(error, message);
    QCOMPARE(out, kNavy);
    QCOMPARE(title, QStringLiteral("kept"));
    QVERIFY(!graphics::parseSpec(text, out, nullptr, nullptr, kNavy));
}

void CatalogueTest::specOf_data()
{
    QTest::addColumn<GraphicSettings>("settings");
    QTest::addColumn<QString>("spec");
    QTest::newRow("palette") << look("rings", "navy", 0x1B3F8B, 0x4FC3F7) << "rings|navy";
    // The stored key says navy but the primary differs, so the colours are written and the key is
    // left out.
    QTest::newRow("colours off the palette") << look("rings", "navy", 0x000000, 0x4FC3F7) << "rings|#000000|#4fc3f7";
    QTest::newRow("custom") << look("news.glass", "custom", 0x1B3F8B, 0xFFC247) << "news.glass|#1b3f8b|#ffc247";
    // Navy's own colours, yet the key is compared exactly, so the long form is written; reading
    // that text back gives the key navy.
    QTest::newRow("palette key in another case") << look("rings", "Navy", 0x1B3F8B, 0x4FC3F7)
                                                 << "rings|#1b3f8b|#4fc3f7";
}

void CatalogueTest::specOf()
{
    QFETCH(GraphicSettings, settings);
    QFETCH(QString, spec);
    QCOMPARE(graphics::specOf(settings), spec);
    // What parseSpec makes reads back the same from its spec text.
    GraphicSettings parsed;
    // The round trip starts from the text, not from settings: a row such as Navy comes back with
    // another key and would not compare equal to its start.
    QVERIFY(graphics::parseSpec(spec, parsed, nullptr, nullptr, GraphicSettings()));
    GraphicSettings again;
    QVERIFY(graphics::parseSpec(graphics::specOf(parsed), again, nullptr, nullptr, GraphicSettings()));
    QCOMPARE(again, parsed);
}

void CatalogueTest::titlesAndSignatures()
{
    QCOMPARE(defaultTitle(kNavy), QStringLiteral("스튜디오 조명"));
    QCOMPARE(defaultTitle(look("NEWS.GLASS", "navy", 0, 0)), QStringLiteral("유리 띠"));
    QCOMPARE(defaultTitle(look("no.such", "navy", 0, 0)), QStringLiteral("그래픽"));
    // The signature keeps the style's spelling as given, while the colours come out in lower case.
    QCOMPARE(signature(look("Rings", "navy", 0x1B3F8B, 0xFFC247)), QStringLiteral("Rings|#1b3f8b|#ffc247"));
    // The palette key takes no part: it follows from the colours.
    QCOMPARE(signature(look("rings", "custom", 0x1B3F8B, 0x4FC3F7)),
             signature(look("rings", "navy", 0x1B3F8B, 0x4FC3F7)));
}

// No picture is painted here, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(CatalogueTest)
#include "tst_catalogue.moc"
