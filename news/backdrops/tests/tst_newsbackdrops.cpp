// Quote backdrops: the enumerations with their aliases, the 47 samples with
// their names and groups, the colours against the theme and the ink over
// them, the graphic settings, backdrop pictures, and the JSON both ways with
// every message of the reader.
#include "graphics/catalogue.h"
#include "news/backdrops/backdrops.h"
#include "news/core/library/tests/newspictures.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace tolv;
using namespace tolv::news;
using tolv::news::test::decoded;
using tolv::news::test::encoded;
using tolv::news::test::filled;

namespace {

// Looks up a built-in sample by id. An unknown id ends the whole run through qFatal, so callers
// can use the result without a check.
Backdrop sample(const char* id)
{
    Backdrop b;
    if (!backdropSample(QString::fromLatin1(id), &b))
        qFatal("no sample %s", id);
    return b;
}

// Text that does not parse gives an empty object, because fromJson then returns a null document. A
// typing error in a test literal therefore shows up later, as a reader result that does not fit,
// and not here.
QJsonObject object(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data, if there is one. The class has no members, so every test builds its own backdrops
// and none depends on another having run first.
class NewsBackdropsTest : public QObject {
    Q_OBJECT

private slots:
    void enumerations_data();
    void enumerations();
    void samplesAndGroups();
    void sampleIds();
    void themeColoursOfPalettes();
    void inkOverBackdrops_data();
    void inkOverBackdrops();
    void graphicSettings();
    void pictures();
    void specialFilesAnswerAtOnce();
    void defaultJson();
    void jsonRoundTrip();
    void readerFailures_data();
    void readerFailures();
    void readerRules();
    void palettesAndStyles();
    void imageFiles();
};

void NewsBackdropsTest::enumerations_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("text");
    // For accepted text this is the number of the enumerator, so reordering an enumeration breaks
    // these rows.
    QTest::addColumn<int>("value"); // -1 = refused
    // Spaces around the text and its case are ignored, and "colour" is an alias for kind 1.
    QTest::newRow("colour") << "kind" << " Colour " << 1;
    QTest::newRow("underlay") << "kind" << "underlay" << 5;
    QTest::newRow("see-through") << "kind" << "SEE-THROUGH" << 4;
    QTest::newRow("default") << "kind" << "default" << 0;
    QTest::newRow("picture") << "kind" << "picture" << 3;
    // A near miss is refused: no plural or partial word is matched.
    QTest::newRow("photos") << "kind" << "photos" << -1;
    QTest::newRow("ruled") << "pattern" << " Ruled" << 11;
    QTest::newRow("maplines") << "pattern" << "maplines" << 7;
    // Spaces are dropped at the ends but not inside the word, so this differs from the accepted
    // "maplines".
    QTest::newRow("pattern alias") << "pattern" << "map lines" << -1;
    QTest::newRow("white") << "tone" << "White" << 1;
    QTest::newRow("black") << "tone" << "black" << 2;
    QTest::newRow("grey") << "tone" << "grey" << -1;
}

void NewsBackdropsTest::enumerations()
{
    QFETCH(QString, which);
    QFETCH(QString, text);
    QFETCH(int, value);
    // 99 lies outside all three enumerations. A parser that refuses its text must leave the output
    // alone, so 99 has to survive; a parser that wrote a default of 0 on failure would be caught.
    int got = 99;
    bool ok = false;
    if (which == QLatin1String("kind")) {
        auto kind = BackdropKind(99);
        ok = parseBackdropKind(text, &kind);
        got = int(kind);
    } else if (which == QLatin1String("pattern")) {
        auto pattern = BackdropPattern(99);
        ok = parseBackdropPattern(text, &pattern);
        got = int(pattern);
    } else {
        auto tone = TextTone(99);
        ok = parseTextTone(text, &tone);
        got = int(tone);
    }
    // For "photos" the row holds -1, so ok must be false and got must still be 99. For " Colour "
    // ok must be true and got 1.
    QCOMPARE(ok, value >= 0);
    QCOMPARE(got, value >= 0 ? value : 99);
    // Out-of-range values give the id of value 0.
    QCOMPARE(backdropKindId(BackdropKind(7)), QStringLiteral("theme"));
    // Kind 6 is the last valid one, which makes the 7 above the first value out of range. In the
    // same way pattern 12 follows "ruled", number 11.
    QCOMPARE(backdropKindId(BackdropKind(6)), QStringLiteral("graphic"));
    QCOMPARE(backdropPatternId(BackdropPattern(12)), QStringLiteral("diagonal"));
    QCOMPARE(backdropPatternId(BackdropPattern(-1)), QStringLiteral("diagonal"));
    QCOMPARE(textToneId(TextTone(4)), QStringLiteral("auto"));
}

void NewsBackdropsTest::samplesAndGroups()
{
    const QList<BackdropSample>& samples = backdropSamples();
    // The positions checked below are part of the contract: the default comes first, then the
    // palette rows from 1 to 11, then the solid colours from 12, and the transparent sample last.
    QCOMPARE(samples.size(), 47);
    QCOMPARE(samples.first().id, QStringLiteral("theme"));
    // The first sample equals a default-constructed Backdrop, so changing a default member value
    // changes this sample too.
    QCOMPARE(samples.first().backdrop, Backdrop());
    QCOMPARE(samples.at(1).id, QStringLiteral("theme.navy"));
    QCOMPARE(samples.at(11).id, QStringLiteral("theme.mono"));
    QCOMPARE(samples.at(12).id, QStringLiteral("solid.white"));
    QCOMPARE(samples.last().id, QStringLiteral("transparent"));
    QCOMPARE(samples.last().backdrop.kind, BackdropKind::Transparent);
    // The number of the group is the index, so there must be one slot for each BackdropGroup
    // value, 0 to 4. Adding a group means enlarging this array.
    int counts[5] = {};
    for (const BackdropSample& s : samples)
        ++counts[int(backdropGroupOf(s.id))];
    QCOMPARE(counts[0], 2); // theme, transparent
    QCOMPARE(counts[1], 11);
    QCOMPARE(counts[2], 8);
    QCOMPARE(counts[3], 12);
    // The five counts add up to the size checked above: 2 + 11 + 8 + 12 + 14 = 47. A new sample
    // needs both its group's count and the total changed.
    QCOMPARE(counts[4], 14);
    QCOMPARE(backdropGroupOf(QStringLiteral("Theme.navy")), BackdropGroup::Patterns); // prefixes with case
    QCOMPARE(backdropGroupOf(QStringLiteral("photo")), BackdropGroup::Basic);
    QCOMPARE(backdropGroupName(BackdropGroup::Textures), QStringLiteral("질감·지도"));
    QCOMPARE(backdropGroupName(BackdropGroup(5)), QString());
    QCOMPARE(backdropSampleName(samples.at(12)), QStringLiteral("흰색"));
    // The name of a palette row is put together from a fixed prefix and the catalogue's palette
    // name, so the expected text is built the same way and follows a renamed palette.
    QCOMPARE(backdropSampleName(samples.at(1)), QStringLiteral("테마 · %1").arg(graphics::paletteName("navy")));
    QVERIFY(!backdropRightsNotice().isEmpty());

    // A palette row is the default with the palette's theme colours.
    const Backdrop& navy = samples.at(1).backdrop;
    QCOMPARE(navy.kind, BackdropKind::Theme);
    QCOMPARE(navy.palette, QStringLiteral("navy"));
    QColor first;
    QColor second;
    // The expected colours come from themeColours and not from literals, which ties the sample
    // list to the same derivation that the JSON reader's palettes are tested against.
    QVERIFY(themeColours(QStringLiteral("navy"), &first, &second));
    QCOMPARE(navy.primary, first);
    QCOMPARE(navy.secondary, second);

    Backdrop out;
    // Unlike backdropGroupOf, the lookup trims the id and ignores its case.
    QVERIFY(backdropSample(QStringLiteral(" Pattern.Desk.Warm "), &out));
    QCOMPARE(out.pattern, BackdropPattern::Desk);
    QCOMPARE(out.base, QColor(0x1A, 0x13, 0x10));
    QCOMPARE(out.opacity, 0.55);
    // The beginning of a real id is not enough. The failed lookup must also leave out as the
    // previous call filled it, which the next check shows.
    QVERIFY(!backdropSample(QStringLiteral("pattern.desk"), &out));
    QCOMPARE(out.pattern, BackdropPattern::Desk);
}

// backdropSampleId is the reverse of backdropSample: it finds the id from the values of a
// backdrop. The loop also proves that no two samples have equal backdrops, since one id would then
// be returned for both.
void NewsBackdropsTest::sampleIds()
{
    for (const BackdropSample& s : backdropSamples())
        QCOMPARE(backdropSampleId(s.backdrop), s.id);
    Backdrop b = sample("pattern.grid.blue");
    // Opacity is compared with a small tolerance, so 1e-7 of floating-point drift still finds the
    // sample, while the further 0.001 below does not.
    b.opacity += 1e-7;
    QCOMPARE(backdropSampleId(b), QStringLiteral("pattern.grid.blue"));
    b.opacity += 0.001;
    QCOMPARE(backdropSampleId(b), QString());
    // A photo, an input or a graphic is never a sample.
    b = Backdrop();
    // Just the kind differs from the default backdrop, which would otherwise be found as "theme".
    b.kind = BackdropKind::Photo;
    QCOMPARE(backdropSampleId(b), QString());
    // A theme backdrop with other colours under a palette's id is none.
    b = sample("theme.red");
    // The palette id stays "red", so a match by id alone would wrongly succeed here; the colours
    // have to agree as well.
    b.primary = QColor(1, 2, 3);
    QCOMPARE(backdropSampleId(b), QString());
}

void NewsBackdropsTest::themeColoursOfPalettes()
{
    for (const graphics::Palette& palette : graphics::palettes()) {
        QColor first;
        QColor second;
        // The key is passed in capitals to show that the palette lookup ignores case.
        QVERIFY(themeColours(palette.key.toUpper(), &first, &second));
        // The limits are a lightness of 0.17 for the first colour and 0.30 to 0.42 for the second,
        // each with 0.01 of slack. The first plane is thus darker than the second for every
        // palette: at most 0.18 against at least 0.29.
        QVERIFY2(first.lightnessF() <= 0.17 + 0.01, qPrintable(palette.key));
        QVERIFY2(second.lightnessF() >= 0.30 - 0.01 && second.lightnessF() <= 0.42 + 0.01, qPrintable(palette.key));
        QCOMPARE(first.alpha(), 255);
    }
    // The colours are preset so that a refused palette can be seen to leave both outputs
    // unchanged.
    QColor first(Qt::red);
    QColor second(Qt::green);
    QVERIFY(!themeColours(QStringLiteral("custom"), &first, &second));
    QCOMPARE(first, QColor(Qt::red));
    QCOMPARE(second, QColor(Qt::green));
    // Without a palette the planes are the theme's.
    const Theme theme = builtinTheme(QStringLiteral("navy"));
    QCOMPARE(backdropPlaneA(Backdrop(), theme), theme.backdropA);
    QCOMPARE(backdropPlaneB(Backdrop(), theme), theme.backdropB);
    // The backdrop's own palette colours win over the theme, so a red backdrop stays red under the
    // navy theme.
    const Backdrop red = sample("theme.red");
    QCOMPARE(backdropPlaneA(red, theme), red.primary);
    QCOMPARE(backdropPlaneB(red, theme), red.secondary);
}

void NewsBackdropsTest::inkOverBackdrops_data()
{
    QTest::addColumn<QString>("sampleId");
    // The TextTone number: 0 lets the backdrop decide, 1 is light, 2 is dark and 3 is custom.
    QTest::addColumn<int>("tone");
    QTest::addColumn<QColor>("ink");
    const QColor dark(0x11, 0x14, 0x18);
    QTest::newRow("solid.white") << "solid.white" << 0 << dark;
    QTest::newRow("solid.navy") << "solid.navy" << 0 << QColor(Qt::white);
    QTest::newRow("pattern.paper.warm") << "pattern.paper.warm" << 0 << dark;
    QTest::newRow("pattern.desk.blue") << "pattern.desk.blue" << 0 << QColor(Qt::white);
    QTest::newRow("theme") << "theme" << 0 << QColor(Qt::white);
    QTest::newRow("transparent") << "transparent" << 0 << QColor(Qt::white);
    // A fixed tone is obeyed even where it contrasts poorly with the backdrop, as in this row and
    // the next.
    QTest::newRow("dark tone on navy") << "solid.navy" << 2 << dark;
    QTest::newRow("light tone on white") << "solid.white" << 1 << QColor(Qt::white);
    // The sample has no text colour, so the custom tone gives the same ink as tone 0 would on
    // white.
    QTest::newRow("custom without colour") << "solid.white" << 3 << dark;
}

void NewsBackdropsTest::inkOverBackdrops()
{
    QFETCH(QString, sampleId);
    QFETCH(int, tone);
    QFETCH(QColor, ink);
    Backdrop b = sample(sampleId.toLatin1().constData());
    // The tone is set after the lookup because the rows vary it independently of the sample.
    b.tone = TextTone(tone);
    const Theme theme = builtinTheme(QStringLiteral("navy"));
    QCOMPARE(backdropInk(b, theme), ink);
    QColor ink2 = ink;
    // The secondary ink is the main ink at 78 % opacity. QColor equality includes alpha, so the
    // hue and the alpha are both checked.
    ink2.setAlphaF(0.78f);
    QCOMPARE(backdropInk2(b, theme), ink2);
    QVERIFY(backdropLuminance(b, theme) >= 0.0 && backdropLuminance(b, theme) <= 1.0);

    // A photo is dark whatever its picture; a custom colour is its own ink.
    Backdrop photo;
    // No picture is set, so the result cannot come from image data: the kind alone makes it dark
    // and the ink white.
    photo.kind = BackdropKind::Photo;
    QVERIFY(backdropIsDark(photo, theme));
    QCOMPARE(backdropInk(photo, theme), QColor(Qt::white));
    photo.tone = TextTone::Custom;
    photo.text = QColor(0x12, 0x34, 0x56);
    QCOMPARE(backdropInk(photo, theme), QColor(0x12, 0x34, 0x56));
    // A photo counts as a flat #303030 for luminance. The custom text colour set above has no
    // influence on it.
    QCOMPARE(backdropLuminance(photo, theme), relativeLuminance(QColor(0x30, 0x30, 0x30)));
    QCOMPARE(backdropLuminance(sample("solid.white"), theme), 1.0);
}

void NewsBackdropsTest::graphicSettings()
{
    Backdrop b;
    b.kind = BackdropKind::Graphic;
    // With no style and no colours set, a graphic backdrop falls back to the catalogue's default
    // settings.
    QCOMPARE(backdropGraphic(b), graphics::defaults());
    const graphics::Palette* red = graphics::findPalette(QStringLiteral("red"));
    QVERIFY(red);
    b.style = QStringLiteral("RINGS");
    // The palette id is left empty on purpose: "red" in the result has to be found by matching
    // both colours against the catalogue.
    b.primary = red->primary;
    b.secondary = red->secondary;
    graphics::GraphicSettings look = backdropGraphic(b);
    QCOMPARE(look.style, QStringLiteral("rings"));
    QCOMPARE(look.palette, QStringLiteral("red"));
    QCOMPARE(look.primary, red->primary);
    // One colour off is enough to lose the palette, and the result becomes "custom".
    b.secondary = QColor(1, 2, 3);
    QCOMPARE(backdropGraphic(b).palette, QStringLiteral("custom"));
    // Only both colours replace the default pair.
    b.secondary = QColor();
    // The primary is still red here, but without a valid secondary it is ignored, so a default
    // colour is not mixed with a chosen one.
    QCOMPARE(backdropGraphic(b).primary, graphics::defaults().primary);
}

void NewsBackdropsTest::pictures()
{
    // Transparent parts become black, and a large picture fits 2560 pixels.
    QImage image = filled(4000, 3000, Qt::transparent, QImage::Format_ARGB32);
    // White fills the upper half and the lower half stays transparent. The cast to QRgb relies on
    // the ARGB32 format, which stores one 32-bit value per pixel.
    for (int y = 0; y < 1500; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line, line + 4000, qRgb(255, 255, 255));
    }
    const QByteArray jpeg = normalizeBackdropImage(encoded(image, "PNG"));
    // FF D8 is the start marker of a JPEG, so the PNG input has been encoded anew.
    QVERIFY(jpeg.startsWith("\xFF\xD8"));
    const QImage back = decoded(jpeg);
    // The longer side sets the scale: 2560 / 4000 = 0.64, and 3000 * 0.64 = 1920.
    QCOMPARE(back.size(), QSize(2560, 1920));
    // The border between the halves moves from row 1500 to 960, so rows 1800 and 100 are well
    // clear of it. The limits 10 and 245 leave room for JPEG loss.
    QVERIFY(qGray(back.pixel(100, 1800)) < 10);
    QVERIFY(qGray(back.pixel(100, 100)) > 245);
    // A small picture keeps its size.
    QCOMPARE(decoded(normalizeBackdropImage(encoded(filled(100, 100, Qt::red), "PNG"))).size(), QSize(100, 100));
    // Failure is reported as an empty array, both for data that are no picture and for no data at
    // all.
    QVERIFY(normalizeBackdropImage("not a picture").isEmpty());
    QVERIFY(normalizeBackdropImage(QByteArray()).isEmpty());
}

// Opening a pipe without a writer can block, and /dev/zero has no end. Both must be refused
// without waiting for data; if that check were lost, this test would hang or run out of memory and
// not just fail.
void NewsBackdropsTest::specialFilesAnswerAtOnce()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.jpg"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A missing file and a directory go through the same loop, since callers get the same message
    // for all four.
    for (const QString& path : {fifo, QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("none.jpg")), dir.path()}) {
        QVERIFY(normalizeBackdropImageFile(path).isEmpty());
        Backdrop out;
        QString error;
        // NamedFiles::Read is needed for the reader to open the file at all; without it the path
        // would be kept as text and the call would succeed.
        QVERIFY(!backdropFromJson(QJsonObject{{"type", "photo"}, {"imageFile", path}}, &out, Backdrop(), &error,
                                  NamedFiles::Read));
        QCOMPARE(error, QStringLiteral("imageFile could not be read as a picture: %1").arg(path));
    }
}

void NewsBackdropsTest::defaultJson()
{
    const QJsonObject json = backdropToJson(Backdrop(), true);
    // The whole object is compared, so a new key in the default output breaks this test. Unset
    // fields such as the palette, input and picture are left out.
    QCOMPARE(json, object(R"({"type": "theme", "base": "#0e2650", "pattern": "diagonal", "ink": "#ffffff",
                              "opacity": 0.1, "dim": 0.55, "blur": 0, "tone": "auto"})"));
    Backdrop back;
    // The error pointer may be null.
    QVERIFY(backdropFromJson(json, &back, Backdrop(), nullptr));
    QCOMPARE(back, Backdrop());
}

void NewsBackdropsTest::jsonRoundTrip()
{
    Backdrop photo;
    photo.kind = BackdropKind::Photo;
    photo.imageData = encoded(filled(20, 10, Qt::red), "JPEG");
    // The reader below runs without NamedFiles::Read, so this path need not exist, and the address
    // and the article mark set beside it survive.
    photo.imageFile = QStringLiteral("/pictures/a.jpg");
    photo.imageUrl = QStringLiteral("https://example.org/a.jpg");
    photo.articlePhoto = true;
    photo.dim = 0.4;
    photo.blur = 12.5;
    photo.tone = TextTone::Custom;
    photo.text = QColor(0xAB, 0xCD, 0xEF);
    Backdrop input;
    input.kind = BackdropKind::Input;
    input.input = QUuid::createUuid();
    Backdrop graphic;
    // Made by the reader so that its style, palette and colours are already in the stored form. A
    // hand-set "Rings" would come back as "rings" and fail the comparison.
    QVERIFY(backdropFromJson(object(R"({"type": "graphic", "style": "Rings", "palette": "gold"})"), &graphic,
                             Backdrop(), nullptr));
    for (const Backdrop& b : {photo, input, graphic, sample("theme.teal"), sample("pattern.radial.navy")}) {
        // The second argument includes the picture bytes, without which the photo could not come
        // back equal.
        const QJsonObject json = backdropToJson(b, true);
        Backdrop back;
        QString error;
        QVERIFY2(backdropFromJson(json, &back, Backdrop(), &error), qPrintable(error));
        QCOMPARE(back, b);
    }
    // The key is written without braces, although the reader accepts it with them too.
    QCOMPARE(backdropToJson(input, false).value("input").toString(), input.input.toString(QUuid::WithoutBraces));
    QVERIFY(!backdropToJson(photo, false).contains("imageData"));
    QCOMPARE(backdropToJson(graphic, false).value("style").toString(), QStringLiteral("rings"));
    QCOMPARE(backdropToJson(graphic, false).value("palette").toString(), QStringLiteral("gold"));
    // Rounding of the numbers, half away from zero.
    Backdrop odd;
    // Opacity keeps three decimals, so 0.12345 becomes 0.123. Blur keeps one, and 3.25 is exact in
    // binary, so it is a true tie: rounding half to even would give 3.2.
    odd.opacity = 0.12345;
    odd.blur = 3.25;
    QCOMPARE(backdropToJson(odd, false).value("opacity").toDouble(), 0.123);
    QCOMPARE(backdropToJson(odd, false).value("blur").toDouble(), 3.3);
}

void NewsBackdropsTest::readerFailures_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("error");
    // The message repeats the sample id untrimmed, hence the two spaces, whereas the input key and
    // the palette below are quoted after trimming.
    QTest::newRow("sample") << R"({"sample": " nope "})" << "Unknown background sample:  nope ";
    QTest::newRow("type") << R"({"type": "photos"})"
                          << "background type must be theme, solid, pattern, photo, transparent, input or graphic.";
    QTest::newRow("input key") << R"({"type": "input", "input": " 12 "})" << "input must be an input key: 12";
    QTest::newRow("input missing") << R"({"type": "input"})"
                                   << "background type input needs the input (its number, name or key).";
    QTest::newRow("base") << R"({"base": "nocolour"})" << "base must be a colour (#RRGGBB).";
    QTest::newRow("colour") << R"({"colour": 3})" << "colour must be a colour (#RRGGBB).";
    QTest::newRow("ink") << R"({"ink": "#12"})" << "ink must be a colour (#RRGGBB).";
    QTest::newRow("pattern") << R"({"pattern": "stripes"})"
                             << "pattern must be diagonal, dots, grid, radial, linear, world, paper, maplines, "
                                "contour, desk, halftone or ruled.";
    // Just over the limit; readerRules shows that 0.6 itself is accepted.
    QTest::newRow("opacity 0.61") << R"({"opacity": 0.61})" << "opacity must be 0 to 0.6.";
    QTest::newRow("opacity negative") << R"({"opacity": -0.01})" << "opacity must be 0 to 0.6.";
    QTest::newRow("dim") << R"({"dim": 0.95})" << "dim must be 0 to 0.9.";
    // A number written as text is not converted but refused, with the same message as a value out
    // of range.
    QTest::newRow("blur as text") << R"({"blur": "4"})" << "blur must be 0 to 40 px.";
    QTest::newRow("tone") << R"({"tone": "grey"})" << "tone must be auto, light, dark or custom.";
    QTest::newRow("text") << R"({"text": "x"})" << "text must be a colour (#RRGGBB).";
    // This is valid base64 for three zero bytes, so it is the picture check that refuses it and
    // not the decoding.
    QTest::newRow("imageData") << R"({"imageData": "AAAA"})" << "imageData is not a picture.";
    QTest::newRow("style") << R"({"type": "graphic", "style": "nostyle"})" << "Unknown graphic style: nostyle";
    QTest::newRow("palette") << R"({"palette": " Nopal "})" << "Unknown palette: nopal";
    // "theme" clears the palette of a theme backdrop, but for a graphic it is just an unknown
    // name.
    QTest::newRow("theme palette of a graphic") << R"({"type": "graphic", "palette": "theme"})"
                                                << "Unknown palette: theme";
    QTest::newRow("primary") << R"({"primary": "zz"})" << "primary must be a colour (#RRGGBB).";
    // A theme backdrop has no default to fill in for the missing colour, unlike a graphic, where
    // palettesAndStyles accepts the same two keys.
    QTest::newRow("custom without secondary") << R"({"type": "theme", "palette": "custom", "primary": "#102030"})"
                                              << "palette custom needs primary and secondary.";
}

void NewsBackdropsTest::readerFailures()
{
    QFETCH(QString, json);
    QFETCH(QString, error);
    // The output starts as a sample that differs from the base passed in, so even a partial write
    // before the error would show.
    Backdrop out = sample("pattern.dots.red");
    const Backdrop before = out;
    QString message;
    QVERIFY(!backdropFromJson(object(json), &out, Backdrop(), &message));
    QCOMPARE(message, error);
    QCOMPARE(out, before);
    // The failing path must cope with a null error pointer as well.
    QVERIFY(!backdropFromJson(object(json), &out, Backdrop(), nullptr));
}

void NewsBackdropsTest::readerRules()
{
    Backdrop out;
    QVERIFY(backdropFromJson(object(R"({"opacity": 0.6})"), &out, Backdrop(), nullptr));
    QCOMPARE(out.opacity, 0.6);

    // A sample keeps the picture, dim, blur, tone and text colour of the base.
    Backdrop base;
    base.kind = BackdropKind::Photo;
    base.imageData = encoded(filled(8, 8, Qt::red), "JPEG");
    base.dim = 0.3;
    base.blur = 5;
    base.tone = TextTone::Custom;
    base.text = QColor(0x10, 0x20, 0x30);
    // The sample supplies the kind and colours, while the photo's bytes stay in the solid
    // backdrop.
    QVERIFY(backdropFromJson(object(R"({"sample": "Solid.Navy"})"), &out, base, nullptr));
    QCOMPARE(out.kind, BackdropKind::Solid);
    QCOMPARE(out.base, QColor(0x0E, 0x26, 0x50));
    QCOMPARE(out.imageData, base.imageData);
    QCOMPARE(out.dim, 0.3);
    QCOMPARE(out.blur, 5.0);
    QCOMPARE(out.tone, TextTone::Custom);
    QCOMPARE(out.text, base.text);

    // "type" solid over an input backdrop clears the input.
    Backdrop input;
    input.kind = BackdropKind::Input;
    input.input = QUuid::createUuid();
    // The id would otherwise remain as a hidden reference in a backdrop that no longer shows an
    // input.
    QVERIFY(backdropFromJson(object(R"({"type": "solid"})"), &out, input, nullptr));
    QVERIFY(out.input.isNull());
    const QUuid key = QUuid::createUuid();
    // toString() puts braces around the key, and "underlay" is the alias of the input kind.
    QVERIFY(backdropFromJson(QJsonObject{{"type", "underlay"}, {"input", key.toString()}}, &out, Backdrop(), nullptr));
    QCOMPARE(out.input, key);

    // "colour" wins over "base".
    QVERIFY(backdropFromJson(object(R"({"base": "#010101", "colour": " #020202 "})"), &out, Backdrop(), nullptr));
    QCOMPARE(out.base, QColor(2, 2, 2));

    // A text colour without a tone makes the tone custom; an empty one keeps the tone.
    QVERIFY(backdropFromJson(object(R"({"text": "#aabbcc"})"), &out, Backdrop(), nullptr));
    QCOMPARE(out.tone, TextTone::Custom);
    QCOMPARE(out.text, QColor(0xAA, 0xBB, 0xCC));
    // A tone given in the same object wins over the custom tone that the text colour would imply.
    QVERIFY(backdropFromJson(object(R"({"text": "#aabbcc", "tone": "dark"})"), &out, Backdrop(), nullptr));
    QCOMPARE(out.tone, TextTone::Dark);
    Backdrop toned;
    toned.tone = TextTone::Light;
    toned.text = QColor(Qt::red);
    // Blank text counts as empty: the colour is cleared and the light tone of the base remains.
    QVERIFY(backdropFromJson(object(R"({"text": " "})"), &out, toned, nullptr));
    QCOMPARE(out.tone, TextTone::Light);
    QVERIFY(!out.text.isValid());

    // Picture data are stored as given; an empty text clears them.
    const QByteArray png = encoded(filled(9, 9, Qt::blue), "PNG");
    // The bytes must come back as the same PNG, unlike a picture read through imageFile, which is
    // turned into a JPEG.
    QVERIFY(backdropFromJson(QJsonObject{{"imageData", QString::fromLatin1(png.toBase64())}}, &out, Backdrop(), nullptr));
    QCOMPARE(out.imageData, png);
    // The same object serves as base and output, so the reader must not overwrite the output
    // before it has finished with the base.
    QVERIFY(backdropFromJson(object(R"({"imageData": ""})"), &out, out, nullptr));
    QVERIFY(out.imageData.isEmpty());

    // Other kinds drop the palette and style.
    Backdrop themed = sample("theme.gold");
    // "nopal" would be an error for a theme or graphic. For a pattern the palette is not looked
    // up, and the gold colours inherited from the base are dropped with it.
    QVERIFY(backdropFromJson(object(R"({"type": "pattern", "palette": "nopal", "style": "rings"})"), &out, themed,
                             nullptr));
    QVERIFY(out.palette.isEmpty());
    QVERIFY(!out.primary.isValid());
    QVERIFY(out.style.isEmpty());
}

void NewsBackdropsTest::palettesAndStyles()
{
    const graphics::Palette* navy = graphics::findPalette(QStringLiteral("navy"));
    QVERIFY(navy);
    Backdrop out;
    // The navy palette's two colours give the palette "navy".
    const QJsonObject pair{{"type", "graphic"}, {"primary", navy->primary.name()}, {"secondary", navy->secondary.name()}};
    // No palette or style is named: the palette is found from the two colours and the style is
    // filled in from the catalogue's defaults.
    QVERIFY(backdropFromJson(pair, &out, Backdrop(), nullptr));
    QCOMPARE(out.palette, QStringLiteral("navy"));
    QCOMPARE(out.style, graphics::defaults().style);

    // A graphic's missing colour comes from the default settings.
    QString error;
    QVERIFY2(backdropFromJson(object(R"({"type": "graphic", "palette": "custom", "primary": "#102030"})"), &out,
                              Backdrop(), &error),
             qPrintable(error));
    QCOMPARE(out.primary, QColor(0x10, 0x20, 0x30));
    QCOMPARE(out.secondary, graphics::defaults().secondary);
    QCOMPARE(out.palette, QStringLiteral("custom"));

    // A theme palette takes the theme colours; "theme" clears it.
    QVERIFY(backdropFromJson(object(R"({"palette": "RED"})"), &out, Backdrop(), nullptr));
    // Full equality shows that naming a palette and choosing its sample lead to the same backdrop.
    QCOMPARE(out, sample("theme.red"));
    QVERIFY(backdropFromJson(object(R"({"palette": "theme"})"), &out, out, nullptr));
    QCOMPARE(out, Backdrop());
    // The theme colours of a palette as custom colours are stored under its id.
    const Backdrop teal = sample("theme.teal");
    // The colours pass through #rrggbb text here, so the match has to work on colours with eight
    // bits per channel.
    QVERIFY(backdropFromJson(QJsonObject{{"primary", teal.primary.name()}, {"secondary", teal.secondary.name()}}, &out,
                             Backdrop(), nullptr));
    QCOMPARE(out.palette, QStringLiteral("teal"));

    // Turning a theme backdrop into a graphic takes the palette's own colours.
    QVERIFY(backdropFromJson(object(R"({"type": "graphic"})"), &out, teal, nullptr));
    const graphics::Palette* tealPalette = graphics::findPalette(QStringLiteral("teal"));
    // The theme colours of teal are derived ones, so they are replaced by the catalogue's pair
    // when the kind changes; the palette id is what carries over.
    QCOMPARE(out.primary, tealPalette->primary);
    QCOMPARE(out.secondary, tealPalette->secondary);
    QCOMPARE(out.palette, QStringLiteral("teal"));
    // A style is made the catalogue's key; a theme backdrop keeps none.
    QVERIFY(backdropFromJson(object(R"({"style": " RINGS "})"), &out, out, nullptr));
    QCOMPARE(out.style, QStringLiteral("rings"));
    // The way back derives the theme colours again from the palette id, so theme to graphic to
    // theme ends at the original sample.
    QVERIFY(backdropFromJson(object(R"({"type": "theme"})"), &out, out, nullptr));
    QVERIFY(out.style.isEmpty());
    QCOMPARE(out, sample("theme.teal"));
    // A semi-transparent colour is made opaque.
    QVERIFY(backdropFromJson(object(R"({"type": "graphic", "primary": "#80102030"})"), &out, Backdrop(), nullptr));
    // Qt reads eight digits as #AARRGGBB, so 80 is the alpha here and is raised to 255.
    QCOMPARE(out.primary.alpha(), 255);
}

void NewsBackdropsTest::imageFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(encoded(filled(300, 200, Qt::red, QImage::Format_ARGB32), "PNG"));
    // Closing writes out the buffered data; the reader opens the file by its path and would
    // otherwise find it incomplete.
    file.close();
    // The name ends in .jpg but the content is plain text, so the refusal further down depends on
    // the content and not on the ending.
    const QString text = dir.filePath(QStringLiteral("text.jpg"));
    QFile other(text);
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("no picture");
    other.close();

    Backdrop base;
    // The base names other sources for the picture. Reading a new file must clear both, or the
    // backdrop would claim a source that its bytes do not come from.
    base.articlePhoto = true;
    base.imageUrl = QStringLiteral("https://example.org");
    Backdrop out;
    QString error;
    QVERIFY2(backdropFromJson(QJsonObject{{"type", "photo"}, {"imageFile", path}}, &out, base, &error, NamedFiles::Read),
             qPrintable(error));
    // A file goes through the same conversion as normalizeBackdropImage, so the PNG is stored as a
    // JPEG with its size kept.
    QVERIFY(out.imageData.startsWith("\xFF\xD8"));
    QCOMPARE(decoded(out.imageData).size(), QSize(300, 200));
    QCOMPARE(out.imageFile, path);
    QVERIFY(!out.articlePhoto);
    QVERIFY(out.imageUrl.isEmpty());

    // The base's own file is not read again, even when it is gone.
    QVERIFY(QFile::remove(path));
    Backdrop again;
    // The path equals the base's imageFile, which is what lets the reader keep the bytes. A caller
    // can thus change dim alone and still send the whole object.
    QVERIFY(backdropFromJson(QJsonObject{{"imageFile", path}, {"dim", 0.2}}, &again, out, &error, NamedFiles::Read));
    QCOMPARE(again.imageData, out.imageData);
    // A new file that is no picture fails.
    QVERIFY(!backdropFromJson(QJsonObject{{"imageFile", text}}, &again, out, &error, NamedFiles::Read));
    QCOMPARE(error, QStringLiteral("imageFile could not be read as a picture: %1").arg(text));
    // A shared document's file name is kept as text and nothing is read.
    Backdrop kept;
    // Without the last argument the reader does not open files. The same text file that failed
    // above is accepted here, as a name without picture data.
    QVERIFY(backdropFromJson(QJsonObject{{"type", "photo"}, {"imageFile", text}}, &kept, Backdrop(), &error));
    QCOMPARE(kept.imageFile, text);
    QVERIFY(kept.imageData.isEmpty());
}

// This main creates a QCoreApplication, so the test runs without a display. The .moc include must
// follow because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(NewsBackdropsTest)
#include "tst_newsbackdrops.moc"
