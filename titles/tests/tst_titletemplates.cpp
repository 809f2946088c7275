// Title templates: the JSON reader's defaults and fall-backs, the in and out
// durations, the default fields, the look-up of built-in ids and template
// files (the file cache, files that are not regular files, first use from
// several threads), the built-in set and its variants with the loader's
// warnings and translations, families and guest fields.
#include "i18n/languages.h"
#include "engine/model/inputitem.h"
#include "platform/files.h"
#include "platform/tests/folderwatch.h"
#include "titles/tests/titlefixture.h"
#include "titles/titlelibrary.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <sys/stat.h>

#include <functional>
#include <thread>

using namespace tolv;

namespace {

TitleTemplate parsed(const QByteArray& json)
{
    return test::parsedTemplate(json);
}

// An element of a one-element template.
TitleElement element(const QByteArray& body)
{
    // The body is put in as raw JSON, so {"type":"qr"} becomes
    // {"id":"a","elements":[{"type":"qr"}]}. If the reader drops the element, the result is a
    // default TitleElement and not an access past the end.
    const TitleTemplate tpl = parsed("{\"id\":\"a\",\"elements\":[" + body + "]}");
    return tpl.elements.isEmpty() ? TitleElement() : tpl.elements.first();
}

// Truncates first, so a second write replaces the file instead of leaving a tail of the old text.
// The file is closed as the function returns, so a look-up that follows sees the new bytes.
bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Keeps the order of the list, so a comparison checks the order as well as the members. names()
// below does the same for fields.
QStringList ids(const QList<TitleTemplate>& list)
{
    QStringList out;
    for (const TitleTemplate& tpl : list)
        out << tpl.id;
    return out;
}

QStringList names(const QList<TitleField>& fields)
{
    QStringList out;
    for (const TitleField& field : fields)
        out << field.name;
    return out;
}

} // namespace

// The tests up to inputTitles() read templates from bytes in memory. The next group looks
// templates up by id or path, and the last works with the built-in set and the lists made from it.
class TitleTemplatesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void aMinimalTemplateTakesTheDefaults();
    void refusals_data();
    void refusals();
    void canvas_data();
    void canvas();
    void elementFallBacks();
    void polygons();
    void hostileTemplatesAreReadWithinBounds_data();
    void hostileTemplatesAreReadWithinBounds();
    void animations_data();
    void animations();
    void durations();
    void defaultFields();
    void inputTitles();

    // Has to stay ahead of the other slots that look up a template or ask for the built-in set. Qt
    // Test runs the slots in the order of declaration, and after an earlier look-up the threads
    // would find everything already made.
    void firstUseFromSeveralThreads();
    void builtInIdsInAnyCase_data();
    void builtInIdsInAnyCase();
    void filesAreReadOncePerRun();
    void heldReferencesNameBuiltInsOnly_data();
    void heldReferencesNameBuiltInsOnly();
    void filesThatAreNotTemplates_data();
    void filesThatAreNotTemplates();
    void aBrokenFileIsTriedAgain();

    void theBuiltInSet();
    void theDefaultLowerThird();
    void everyBuiltInTextHasAnEnglishEntry();
    void variantsAndTranslation();
    void loaderWarnings();
    void familiesAndCategories();
    void guestFields_data();
    void guestFields();

private:
    // The folder in which relative template paths are looked up. It is set in initTestCase(),
    // before any other slot runs.
    QString documents_;
};

void TitleTemplatesTest::initTestCase()
{
    documents_ = platform::files::documentsFolder();
    // Some tests write into this folder, and write() makes no folders. mkpath() also succeeds when
    // the folder is already there.
    QVERIFY(QDir().mkpath(documents_));
}

// Pins the value of each property that a template may leave out. Template files rely on these
// defaults, so changing one here changes how files that do not mention it look.
void TitleTemplatesTest::aMinimalTemplateTakesTheDefaults()
{
    TitleTemplate tpl;
    QVERIFY(titles::parseTemplate(R"({"id":"a","elements":[{"type":"text"}]})", &tpl, nullptr));
    QCOMPARE(tpl.id, QStringLiteral("a"));
    // Without a name the id stands in, so a template has something to show in a list.
    QCOMPARE(tpl.name, QStringLiteral("a"));
    QCOMPARE(tpl.category, QStringLiteral("title"));
    QVERIFY(tpl.family.isEmpty());
    // The reader is given bytes and knows no file; the look-up of a path is what fills this in.
    QVERIFY(tpl.sourcePath.isEmpty());
    QCOMPARE(tpl.canvas, QSize(1920, 1080));
    QCOMPARE(tpl.elements.size(), 1);
    const TitleElement& e = tpl.elements.first();
    QCOMPARE(e.type, TitleElementType::Text);
    QCOMPARE(e.rect, QRectF());
    QCOMPARE(e.size, 40);
    QCOMPARE(e.weight, 400);
    QCOMPARE(e.color, QColor(Qt::white));
    QCOMPARE(e.fill, QColor(Qt::white));
    // An invalid colour means that none was given, which differs from a transparent one:
    // elementFallBacks() reads "transparent" as a valid colour.
    QVERIFY(!e.fill2.isValid());
    QCOMPARE(e.align, Qt::AlignLeft | Qt::AlignVCenter);
    QVERIFY(e.shrink);
    QVERIFY(!e.wrap && !e.shadow && !e.upper && !e.italic && !e.strike);
    QCOMPARE(e.shadowOffset, QPointF(0, 2));
    QCOMPARE(e.shadowColor, QColor(0, 0, 0, 170));
    QCOMPARE(e.outlineColor, QColor(Qt::black));
    QCOMPARE(e.barWidth, 3.0);
    QCOMPARE(e.barGap, 12.0);
    QCOMPARE(e.barSpan[0], 0.62);
    QCOMPARE(e.barSpan[1], -0.06);
    // Left invalid so that "not given" can be told from a colour. defaultFields() then gives the
    // bar's field the text colour.
    QVERIFY(!e.barColor.isValid());
    QCOMPARE(e.countdownFormat, QStringLiteral("mm:ss"));
    QCOMPARE(e.in, TitleElementAnim());
    QCOMPARE(e.out.ms, 0);
    QCOMPARE(tpl.inDurationMs(), 0);
    QCOMPARE(tpl.outDurationMs(), 0);
    // A QR code's modules are black unless it says otherwise.
    QCOMPARE(element(R"({"type":"qr"})").color, QColor(Qt::black));
}

// The reader has two messages: one for input that is not a JSON object, one for an object without
// a usable id or without a usable element.
void TitleTemplatesTest::refusals_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("error"); // the message's beginning
    // Only the beginning is fixed; what follows comes from the cause at hand.
    const QString json = QStringLiteral("Title template is not valid JSON: ");
    const QString needs = QStringLiteral("Title template needs an id and at least one element.");
    QTest::newRow("not JSON") << QByteArray("{id:") << json;
    // Valid JSON, but not an object at the top, which gets the same message as a syntax error.
    QTest::newRow("an array") << QByteArray("[1]") << json;
    // An unknown element is no error in itself. Here its removal leaves the list empty, and that
    // is what refuses the template.
    QTest::newRow("only element dropped") << QByteArray(R"({"id":"a","elements":[{"type":"circle"}]})") << needs;
    QTest::newRow("no elements") << QByteArray(R"({"id":"a","elements":[]})") << needs;
    QTest::newRow("empty id") << QByteArray(R"({"id":"","elements":[{"type":"rect"}]})") << needs;
    QTest::newRow("no id") << QByteArray(R"({"elements":[{"type":"rect"}]})") << needs;
    // A number is not turned into text, so this id counts as missing.
    QTest::newRow("id not a string") << QByteArray(R"({"id":7,"elements":[{"type":"rect"}]})") << needs;
}

void TitleTemplatesTest::refusals()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, error);
    TitleTemplate tpl;
    // A mark in the output: if the reader wrote its result before it had checked everything, this
    // id would be lost.
    tpl.id = QStringLiteral("before");
    QString message;
    QVERIFY(!titles::parseTemplate(json, &tpl, &message));
    QVERIFY2(message.startsWith(error), qPrintable(message));
    QCOMPARE(tpl.id, QStringLiteral("before")); // untouched
    // The error pointer may be null on failure too.
    QVERIFY(!titles::parseTemplate(json, &tpl, nullptr));
}

// An array of exactly two entries is needed, otherwise both sides take their default. With two
// entries each side is judged alone.
void TitleTemplatesTest::canvas_data()
{
    QTest::addColumn<QByteArray>("canvas");
    QTest::addColumn<QSize>("size");
    QTest::newRow("two whole numbers") << QByteArray("[1280,720]") << QSize(1280, 720);
    QTest::newRow("one entry") << QByteArray("[1280]") << QSize(1920, 1080);
    QTest::newRow("three entries") << QByteArray("[1,2,3]") << QSize(1920, 1080);
    // A fraction is not rounded and a text is not converted, so each side falls back for its own
    // reason.
    QTest::newRow("fraction and text") << QByteArray("[1280.5,\"720\"]") << QSize(1920, 1080);
    QTest::newRow("below one") << QByteArray("[0,-720]") << QSize(1920, 1080);
    // The width 640 is good and stays, while 0.5 is not a whole number of pixels and becomes 1080.
    // A canvas can therefore be half its own and half default.
    QTest::newRow("one of each") << QByteArray("[640,0.5]") << QSize(640, 1080);
    QTest::newRow("not an array") << QByteArray("\"1280x720\"") << QSize(1920, 1080);
}

void TitleTemplatesTest::canvas()
{
    QFETCH(QByteArray, canvas);
    QFETCH(QSize, size);
    QCOMPARE(parsed(R"({"id":"a","canvas":)" + canvas + R"(,"elements":[{"type":"rect"}]})").canvas, size);
}

void TitleTemplatesTest::elementFallBacks()
{
    // Wrong types and values out of range fall back, silently.
    TitleElement e = element(R"({"type":"text","rect":[1,"2",3],"size":40.5,"weight":"bold","color":"nope",
        "fill":"#80FF0000","fill2":"transparent","outline":-3,"softShadow":-1,"bar":"middle","barWidth":0.1,
        "barGap":-4,"barSpan":[1,"x"],"shadowOffset":[5],"align":"centre","valign":"top","shrink":"no",
        "barColor":"steelblue","outlineColor":"#123"})");
    // A list with the wrong number of entries is ignored as a whole. One with the right number and
    // a wrong entry keeps the others, as the second element shows.
    QCOMPARE(e.rect, QRectF()); // three entries
    QCOMPARE(e.size, 40);
    QCOMPARE(e.weight, 400);
    QCOMPARE(e.color, QColor(Qt::white));
    // Eight digits are read with the alpha first: 80 is 128, then FF0000 is red.
    QCOMPARE(e.fill, QColor(255, 0, 0, 128));
    QCOMPARE(e.fill2, QColor(Qt::transparent));
    // Numbers below their range are raised to its lower end and not set to the default. The
    // negative outline and shadow become 0, and the bar width 0.1 becomes 0.5 although the default
    // is 3.
    QCOMPARE(e.outline, 0.0);
    QCOMPARE(e.softShadow, 0.0);
    QVERIFY(e.bar.isEmpty());
    QCOMPARE(e.barWidth, 0.5);
    QCOMPARE(e.barGap, 0.0);
    QCOMPARE(e.barSpan[0], 1.0);
    // The array has its two entries, so the text entry counts 0. The default of -0.06 applies when
    // no array is given.
    QCOMPARE(e.barSpan[1], 0.0);
    // One entry instead of two, so the default offset stays whole and the 5 is not used.
    QCOMPARE(e.shadowOffset, QPointF(0, 2));
    // "centre" is not a known word and falls back to left; "top" is known and is taken. The two
    // directions are read apart from each other.
    QCOMPARE(e.align, Qt::AlignLeft | Qt::AlignTop);
    // The text "no" is not a JSON boolean, so shrinking stays on.
    QVERIFY(e.shrink);
    QCOMPARE(e.barColor, QColor::fromString("steelblue"));
    // In the short form each digit is doubled, so #123 is #112233.
    QCOMPARE(e.outlineColor, QColor(0x11, 0x22, 0x33));

    e = element(R"({"type":"image","rect":[10,20,"x",40],"align":"right","valign":"bottom","bar":"end",
        "shadowOffset":[3,"y"],"circle":true,"cover":true,"placeholder":"No photo"})");
    QCOMPARE(e.type, TitleElementType::Image);
    // Four entries, one of them a text: that one counts 0 and the other three are kept.
    QCOMPARE(e.rect, QRectF(10, 20, 0, 40));
    QCOMPARE(e.align, Qt::AlignRight | Qt::AlignBottom);
    QCOMPARE(e.bar, QStringLiteral("end"));
    QCOMPARE(e.shadowOffset, QPointF(3, 0));
    QVERIFY(e.circle && e.cover);
    QCOMPARE(e.placeholder, QStringLiteral("No photo"));
    // With only the horizontal side given, the vertical one keeps its default, the centre.
    QCOMPARE(element(R"({"type":"text","align":"center"})").align, Qt::AlignHCenter | Qt::AlignVCenter);

    // Unknown types are dropped, the others kept in order.
    const TitleTemplate tpl = parsed(R"({"id":"a","elements":[{"type":"circle"},{"type":"ellipse"},{},
        {"type":"ticker"},"text",{"type":"Rect"},{"type":"qr"}]})");
    // Three of seven remain: the ellipse, the ticker and the QR code. The empty object and the
    // bare text have no type, and "Rect" fails because types are compared with their case.
    QCOMPARE(tpl.elements.size(), 3);
    // An ellipse has no type of its own: it is a shape with a flag.
    QCOMPARE(tpl.elements[0].type, TitleElementType::Shape);
    QVERIFY(tpl.elements[0].ellipse);
    QCOMPARE(tpl.elements[1].type, TitleElementType::Ticker);
    QCOMPARE(tpl.elements[2].type, TitleElementType::Qr);
}

void TitleTemplatesTest::polygons()
{
    TitleElement e = element(R"({"type":"polygon","points":[[0,0],[100,0],[50,80]]})");
    QCOMPARE(e.type, TitleElementType::Shape);
    QCOMPARE(e.points.size(), 3);
    QCOMPARE(e.rect, QRectF(0, 0, 100, 80)); // the points' bounding box
    e = element(R"({"type":"polygon","rect":[5,5,10,10],"points":[[0,0],[100,"x"],[1,2,3],7,[50,80]]})");
    // Entries that are not pairs are dropped, here [1,2,3] and 7, while a pair with a wrong entry
    // keeps its place with 0, so [100,"x"] is (100, 0). Three corners remain, which is enough.
    QCOMPARE(e.points, QList<QPointF>({{0, 0}, {100, 0}, {50, 80}}));
    QCOMPARE(e.rect, QRectF(5, 5, 10, 10)); // a rect of its own stays
    // Two points: dropped. Points of a rect are not read.
    TitleTemplate tpl;
    // The polygon goes because it has fewer than three corners, and as it was the only element the
    // template is refused with it.
    QVERIFY(!titles::parseTemplate(R"({"id":"a","elements":[{"type":"polygon","points":[[0,0],[1,1]]}]})", &tpl, nullptr));
    QVERIFY(element(R"({"type":"rect","points":[[0,0],[1,1],[2,0]]})").points.isEmpty());
}

void TitleTemplatesTest::hostileTemplatesAreReadWithinBounds_data()
{
    // What the template asks for, and what one number of the read template
    // says about it.
    using Measure = std::function<double(const TitleTemplate&)>;
    QTest::addColumn<QByteArray>("json");
    // The row carries a function that takes one number out of the template it reads, so one test
    // body serves limits on counts, lengths, sizes and colours' neighbours alike.
    QTest::addColumn<Measure>("measure");
    QTest::addColumn<double>("bounded");
    // Repeats one element and puts its index in place of "#", so F#.Text becomes F0.Text, F1.Text
    // and so on. It works on a copy because replace() changes the array it is called on.
    const auto elements = [](const QByteArray& one, int count) {
        QByteArrayList list;
        for (int i = 0; i < count; ++i)
            list << QByteArray(one).replace("#", QByteArray::number(i));
        return R"({"id":"a","elements":[)" + list.join(',') + "]}";
    };
    const auto first = [](const QByteArray& body) { return R"({"id":"a","elements":[)" + body + "]}"; };
    // Each corner lies within a 1920 by 1080 canvas, so the number of corners is the one thing out
    // of bounds here.
    QByteArrayList corners;
    for (int i = 0; i < 10000; ++i)
        corners << "[" + QByteArray::number(i % 1920) + "," + QByteArray::number(i % 1080) + "]";
    const QByteArray longText(200000, 'x');

    QTest::newRow("5,000 elements, each its own field")
        << elements(R"({"type":"text","field":"F#.Text","rect":[0,0,10,10]})", 5000)
        << Measure([](const TitleTemplate& t) { return double(t.elements.size()); }) << double(titles::kMaxElements);
    // Every kept element names a different field, so the number of fields follows from the number
    // of elements and needs no limit of its own.
    QTest::newRow("the fields of the first elements")
        << elements(R"({"type":"text","field":"F#.Text"})", 5000)
        << Measure([](const TitleTemplate& t) { return double(t.defaultFields().size()); })
        << double(titles::kMaxElements);
    QTest::newRow("a polygon of 10,000 corners")
        << first(R"({"type":"polygon","points":[)" + corners.join(',') + "]}")
        << Measure([](const TitleTemplate& t) { return double(t.elements[0].points.size()); })
        << double(titles::kMaxPolygonPoints);
    QTest::newRow("a text of 200,000 characters") << first(R"({"type":"ticker","text":")" + longText + R"("})")
        << Measure([](const TitleTemplate& t) { return double(t.elements[0].text.size()); }) << double(titles::kMaxText);
    // Measured on the field and not on the element, since the name goes from one into the other.
    QTest::newRow("a field name of 200,000 characters") << first(R"({"type":"text","field":")" + longText + R"("})")
        << Measure([](const TitleTemplate& t) { return double(t.defaultFields()[0].name.size()); })
        << double(titles::kMaxText);
    QTest::newRow("a text size of a million") << first(R"({"type":"text","size":1000000})")
        << Measure([](const TitleTemplate& t) { return double(t.elements[0].size); }) << double(titles::kMaxTextSize);
    QTest::newRow("a soft shadow of a million") << first(R"({"type":"text","softShadow":1e6})")
        << Measure([](const TitleTemplate& t) { return t.elements[0].softShadow; }) << titles::kMaxSoftShadow;
    QTest::newRow("an outline of a million") << first(R"({"type":"text","outline":1e6})")
        << Measure([](const TitleTemplate& t) { return t.elements[0].outline; }) << titles::kMaxOutline;
    // 1e300 is a finite number that JSON can hold, but far beyond any pixel, so the width stops at
    // the greatest coordinate.
    QTest::newRow("a rectangle far away") << first(R"({"type":"rect","rect":[0,0,1e300,1e300]})")
        << Measure([](const TitleTemplate& t) { return t.elements[0].rect.width(); }) << titles::kMaxCoordinate;
    // A canvas out of range takes the default, unlike the sizes above, which stop at their limit.
    // A side of 1 is too small and a side of 1000000 too large; both come back as 1920.
    QTest::newRow("a canvas of one pixel") << QByteArray(R"({"id":"a","canvas":[1,1],"elements":[{"type":"rect"}]})")
        << Measure([](const TitleTemplate& t) { return double(t.canvas.width()); }) << 1920.0;
    QTest::newRow("a canvas a million wide")
        << QByteArray(R"({"id":"a","canvas":[1000000,1080],"elements":[{"type":"rect"}]})")
        << Measure([](const TitleTemplate& t) { return double(t.canvas.width()); }) << 1920.0;
}

void TitleTemplatesTest::hostileTemplatesAreReadWithinBounds()
{
    using Measure = std::function<double(const TitleTemplate&)>;
    // The alias above has to name the same type as the one in the data function, because QFETCH
    // checks the type of the column.
    QFETCH(QByteArray, json);
    QFETCH(Measure, measure);
    QFETCH(double, bounded);
    TitleTemplate tpl;
    QString error;
    // Too much of something does not refuse the template. It is cut down to the limit and read, so
    // this has to succeed.
    QVERIFY2(titles::parseTemplate(json, &tpl, &error), qPrintable(error));
    // Compared for equality, which also catches a reader that cuts off more than it needs to.
    QCOMPARE(measure(tpl), bounded);
}

// An animation may be written as a bare name or as an object. Either form takes 300 ms if it gives
// no usable length, and an object without a name is a fade.
void TitleTemplatesTest::animations_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QString>("anim");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("ms");
    QTest::addColumn<double>("distance");
    // An empty column stands for an element without the "in" key.
    QTest::newRow("missing") << QByteArray() << "none" << 0 << 0 << 0.0;
    QTest::newRow("a name") << QByteArray(R"("fade")") << "fade" << 0 << 300 << 0.0;
    QTest::newRow("none by name") << QByteArray(R"("none")") << "none" << 0 << 0 << 0.0;
    QTest::newRow("empty object") << QByteArray("{}") << "fade" << 0 << 300 << 0.0;
    QTest::newRow("object") << QByteArray(R"({"anim":"slideUp","delay":120,"ms":400,"distance":50})") << "slideUp" << 120
                            << 400 << 50.0;
    // Without an animation the given length is dropped, so such an element cannot lengthen the
    // title's way in.
    QTest::newRow("none with a length") << QByteArray(R"({"anim":"none","ms":900})") << "none" << 0 << 0 << 0.0;
    // Neither a name nor an object, so it is read as if the key were missing.
    QTest::newRow("a number") << QByteArray("5") << "none" << 0 << 0 << 0.0;
    // A negative delay is kept, since an element may start before the others. A negative distance
    // becomes 0, and the fractional length falls back to 300.
    QTest::newRow("negative delay and distance") << QByteArray(R"({"anim":"zoom","delay":-80,"distance":-5,"ms":1.5})")
                                                 << "zoom" << -80 << 300 << 0.0;
}

void TitleTemplatesTest::animations()
{
    QFETCH(QByteArray, in);
    QFETCH(QString, anim);
    QFETCH(int, delay);
    QFETCH(int, ms);
    QFETCH(double, distance);
    // The key is left out for an empty column: writing "in": with nothing after it would not be
    // valid JSON, and the template would be refused.
    const TitleElement e = element(in.isEmpty() ? QByteArray(R"({"type":"rect"})")
                                                : R"({"type":"rect","in":)" + in + "}");
    QCOMPARE(e.in.anim, anim);
    QCOMPARE(e.in.delay, delay);
    QCOMPARE(e.in.ms, ms);
    QCOMPARE(e.in.distance, distance);
}

void TitleTemplatesTest::durations()
{
    const TitleTemplate tpl = parsed(R"({"id":"a","elements":[
        {"type":"rect","in":{"delay":0,"ms":300},"out":{"anim":"fade","delay":-500,"ms":200}},
        {"type":"rect","in":{"anim":"slideUp","delay":120,"ms":400}},
        {"type":"rect","in":{"anim":"none","delay":5000,"ms":100},"out":"zoom"}]})");
    // The latest end of all elements, counted as delay plus length: 0 + 300 and 120 + 400 give
    // 520. The third has no animation, so its delay of 5000 does not count.
    QCOMPARE(tpl.inDurationMs(), 520);
    // The first element gives -500 + 200 = -300, the zoom by name 0 + 300 = 300, and the second
    // element has no way out.
    QCOMPARE(tpl.outDurationMs(), 300); // never negative: the first out ends before it starts
}

void TitleTemplatesTest::defaultFields()
{
    // Several elements name the same field in different case, and one names its bar's colour field
    // as a text, to show which of them decides.
    const TitleTemplate tpl = parsed(R"({"id":"a","elements":[
        {"type":"rect","field":"Bg.Fill","fill":"#102030"},
        {"type":"text","field":"Headline.Text","text":"Hello","strike":true,"outlineField":"Edge.Fill",
         "outlineColor":"#FF0000","barField":"Bar.Fill","bar":"start","color":"#00FF00","shadowField":"Shade.Fill"},
        {"type":"image","field":"Logo.Source","text":"/a.png"},
        {"type":"text","field":"headline.text","text":"Second"},
        {"type":"ticker","field":"Clock.Text","countdown":"00:05:00","countdownFormat":"m:ss","countdownReverse":true},
        {"type":"text","field":"Short.Text","countdown":"05:00"},
        {"type":"qr","field":"Link.Text","text":"https://x","color":"#0000FF"},
        {"type":"text","field":"Odd.Text","countdown":"1:x:30"},
        {"type":"rect","field":"BG.FILL","fill":"#FFFFFF"},
        {"type":"text","field":"Bar.Fill","text":"late"}]})");
    const QList<TitleField> fields = tpl.defaultFields();
    // Grouped by kind: texts with tickers and QR codes, then images, then colours, each in element
    // order. Names are compared without case and the first spelling stays, so headline.text and
    // BG.FILL add nothing. The late text called Bar.Fill adds nothing either, as a bar colour
    // already has the name.
    QCOMPARE(names(fields), QStringList({"Headline.Text", "Clock.Text", "Short.Text", "Link.Text", "Odd.Text",
                                         "Logo.Source", "Bg.Fill", "Edge.Fill", "Bar.Fill", "Shade.Fill"}));
    const TitleField& headline = fields[0];
    QCOMPARE(headline.kind, TitleFieldKind::Text);
    QCOMPARE(headline.text, QStringLiteral("Hello")); // the first element naming it decides
    QVERIFY(headline.strikeout);
    QVERIFY(!headline.countdown.enabled);
    QVERIFY(headline.visible);
    QCOMPARE(headline.binding, TitleFieldBinding());
    QCOMPARE(headline.tickerSpeed, 4);

    const CountdownState& clock = fields[1].countdown;
    QVERIFY(clock.enabled);
    // 00:05:00 is 5 x 60 x 1000 = 300000 milliseconds.
    QCOMPARE(clock.duration, qint64(300000));
    QCOMPARE(clock.format, QStringLiteral("m:ss"));
    QVERIFY(clock.reverse);
    QVERIFY(clock.showWhenStopped);
    QVERIFY(!fields[2].countdown.enabled); // two parts
    // A countdown needs three parts, so none is set up here. The field keeps its own default
    // format and not the mm:ss that an element starts with.
    QCOMPARE(fields[2].countdown.format, QStringLiteral("HH:mm:ss"));
    QCOMPARE(fields[3].text, QStringLiteral("https://x"));
    // The sum is one hour, no minutes and 30 seconds, so 3630000 ms. The countdown still counts as
    // one because it has its three parts.
    QCOMPARE(fields[4].countdown.duration, qint64(3600000 + 30000)); // a part that is no number counts 0

    QCOMPARE(fields[5].kind, TitleFieldKind::Image);
    QCOMPARE(fields[5].text, QStringLiteral("/a.png"));
    QCOMPARE(fields[6].kind, TitleFieldKind::Colour);
    // A shape's field takes the fill of the first element that names it; the later white one is
    // ignored.
    QCOMPARE(fields[6].colour, QColor(0x10, 0x20, 0x30));
    QCOMPARE(fields[7].colour, QColor(Qt::red));
    QCOMPARE(fields[8].colour, QColor(Qt::green)); // no bar colour: the text colour
    // The element gives no shadow colour, so the field gets the reader's default, black with an
    // alpha of 170.
    QCOMPARE(fields[9].colour, QColor(0, 0, 0, 170));
}

void TitleTemplatesTest::inputTitles()
{
    TitleTemplate tpl = parsed(R"({"id":"t","name":"Lower","elements":[{"type":"rect"}]})");
    QCOMPARE(tpl.inputTitle(), QStringLiteral("Lower"));
    tpl.sourcePath = QStringLiteral("/srv/titles/t1.tolvtitle");
    // Once the template has a file, the file's name without its folder goes before the template's
    // own name.
    QCOMPARE(tpl.inputTitle(), QStringLiteral("t1.tolvtitle"));
}

// The reference is trimmed and compared without case, but the template found keeps the spelling of
// its own id.
void TitleTemplatesTest::builtInIdsInAnyCase_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("id"); // empty: not found
    QTest::newRow("id") << "tolv.lowerthird.blue" << "tolv.lowerthird.blue";
    QTest::newRow("other case between blanks") << "  ZEVO.NEWS.NAME.RED  " << "zevo.news.name.red";
    // Variants are templates in their own right and are found by their own ids, not through the
    // one they are made from.
    QTest::newRow("a variant") << "zevo.talk.emphasis.Pink" << "zevo.talk.emphasis.pink";
    QTest::newRow("unknown") << " nope.json " << "";
    QTest::newRow("empty") << "" << "";
    // The tab is inside the text, so trimming does not remove it, and the reference finds nothing.
    QTest::newRow("control character") << "a\tb.json" << "";
}

void TitleTemplatesTest::builtInIdsInAnyCase()
{
    QFETCH(QString, reference);
    QFETCH(QString, id);
    QString error;
    const TitleTemplate* found = titles::findTemplate(reference, &error);
    QCOMPARE(found != nullptr, !id.isEmpty());
    if (found) {
        QCOMPARE(found->id, id);
        QVERIFY(error.isEmpty());
    } else {
        // The message quotes the reference after trimming and otherwise as it was given, with its
        // case.
        QCOMPARE(error, QStringLiteral("Title template not found: %1").arg(reference.trimmed()));
    }
    // Asking again gives the same pointer and not an equal copy, and a null error pointer is
    // accepted in both outcomes.
    QCOMPARE(titles::findTemplate(reference, nullptr), found);
}

void TitleTemplatesTest::filesAreReadOncePerRun()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t1.json"));
    QVERIFY(write(path, R"({"id":"t1","elements":[{"type":"text","field":"Headline.Text","text":"Hello"}]})"));
    // Blanks around a path are trimmed as they are for an id, so sourcePath is the plain path.
    const TitleTemplate* first = titles::findTemplate(QStringLiteral("  ") + path + QStringLiteral(" "), nullptr);
    QVERIFY(first);
    QCOMPARE(first->sourcePath, path);
    QCOMPARE(first->inputTitle(), QStringLiteral("t1.json"));
    // Changed on disk and reached through another spelling: the same template.
    QVERIFY(write(path, R"({"id":"t1","elements":[{"type":"text","field":"Headline.Text","text":"Changed"}]})"));
    // The pointers are compared, which shows that both spellings lead to one cached template.
    // Callers may hold on to such a pointer, so a file changed on disk must not replace what it
    // points to.
    QCOMPARE(titles::findTemplate(dir.path() + QStringLiteral("/./t1.json"), nullptr), first);
    QCOMPARE(titles::findTemplate(path, nullptr), first);
    // Still the text of the first reading, although the file now says "Changed".
    QCOMPARE(first->defaultFields().first().text, QStringLiteral("Hello"));

    // A relative path lies in the documents folder; a file there named like a
    // built-in id is never read.
    QVERIFY(write(QDir(documents_).filePath(QStringLiteral("rel.json")), R"({"id":"rel","elements":[{"type":"rect"}]})"));
    const TitleTemplate* relative = titles::findTemplate(QStringLiteral("rel.json"), nullptr);
    QVERIFY(relative);
    QCOMPARE(relative->sourcePath, QDir(documents_).filePath(QStringLiteral("rel.json")));
    QVERIFY(write(QDir(documents_).filePath(QStringLiteral("tolv.clock")), R"({"id":"fake","elements":[{"type":"rect"}]})"));
    // The file of this name holds the id "fake", so the id found tells which of the two was taken.
    // Built-in ids are looked at before the folder.
    QCOMPARE(titles::findTemplate(QStringLiteral("tolv.clock"), nullptr)->id, QStringLiteral("tolv.clock"));
}

// Each reference is tried twice, by a held title and by the operator's own. "id" says what the
// held one finds, "own" whether the operator's finds something.
void TitleTemplatesTest::heldReferencesNameBuiltInsOnly_data()
{
    QTest::addColumn<QString>("reference"); // %DIR%: a folder of the test's, %DOCS%: the documents folder
    QTest::addColumn<QString>("id"); // the built-in the reference names; empty: none
    QTest::addColumn<bool>("own"); // the operator's title finds a template by it
    QTest::newRow("a built-in id") << "tolv.lowerthird.blue" << "tolv.lowerthird.blue" << true;
    QTest::newRow("in another case between blanks") << "  ZEVO.NEWS.NAME.RED " << "zevo.news.name.red" << true;
    QTest::newRow("a template file") << "%DIR%/held.json" << "" << true;
    // The test has this file read through the normal look-up first, so it is already in the cache
    // when the held title asks for it.
    QTest::newRow("one the operator's titles read") << "%DIR%/read.json" << "" << true;
    QTest::newRow("a missing file") << "%DIR%/missing.json" << "" << false;
    QTest::newRow("a text file") << "%DIR%/notes.nfo" << "" << false;
    QTest::newRow("a file of the documents folder") << "heldrel.json" << "" << true;
    // Starts in the documents folder and leads out to the test's folder, so the path is relative
    // in form but ends at the same file as the row with the full path.
    QTest::newRow("a path climbing out of the documents folder") << "../%UP%/held.json" << "" << true;
    QTest::newRow("a built-in file") << ":/titles/builtin.json" << "" << false;
}

// A held title (one a caller on the network without the password gave)
// names a built-in template by its id and nothing else: a file, whatever
// its path, is never opened, one the operator's own titles read before
// included, and every other reference answers as a missing file does. The
// operator's titles read the same file as before.
void TitleTemplatesTest::heldReferencesNameBuiltInsOnly()
{
    QFETCH(QString, reference);
    QFETCH(QString, id);
    QFETCH(bool, own);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The text is a mark: a template that shows it can only have come from one of these files.
    const QByteArray secret = R"({"id":"held","elements":[{"type":"text","field":"Headline.Text","text":"SECRET"}]})";
    QVERIFY(write(dir.filePath(QStringLiteral("held.json")), secret));
    QVERIFY(write(dir.filePath(QStringLiteral("read.json")), secret));
    QVERIFY(write(dir.filePath(QStringLiteral("notes.nfo")), "private notes\n"));
    QVERIFY(write(QDir(documents_).filePath(QStringLiteral("heldrel.json")), secret));
    // Fills the cache before the held look-up, because refusing to open files is not enough if a
    // template read earlier were handed out.
    QVERIFY(titles::findTemplate(dir.filePath(QStringLiteral("read.json")), nullptr));
    // The folders are known only now, so the marks are replaced here. With documents in
    // /home/u/Docs and the folder /tmp/t, %UP% becomes ../../tmp/t and the reference
    // ../../../tmp/t/held.json.
    reference.replace(QLatin1String("%DIR%"), dir.path())
        .replace(QLatin1String("%UP%"), QDir(QDir(documents_).absoluteFilePath(QStringLiteral(".."))).relativeFilePath(dir.path()));

    // Started after the files are written and read.json is read, so that what it reports comes
    // from the look-ups below.
    testing::FolderWatch watch(dir.path());
    QVERIFY(watch.ok());
    QString error;
    const TitleTemplate* found = titles::findBuiltInTemplate(reference, &error);
    InputItem held;
    held.type = InputType::Title;
    held.titleData.templateId = reference;
    // This flag alone makes the title a held one; the same item serves as the operator's further
    // down.
    held.elsewhereOnly = true;
    QString heldError;
    // Both ways in have to agree: the direct look-up of built-ins and the one that starts from a
    // title input.
    QCOMPARE(titles::templateOf(held, &heldError), found);
    // Taken before the operator's look-up, which is allowed to open the files and would show up
    // here.
    QCOMPARE(watch.take(), QStringList());
    if (id.isEmpty()) {
        QVERIFY(!found);
        // The same words as for a missing file, so the answer does not tell whether the file
        // exists.
        QCOMPARE(error, QStringLiteral("Title template not found: %1").arg(reference.trimmed()));
        QCOMPARE(heldError, error);
    } else {
        QVERIFY(found);
        QCOMPARE(found->id, id);
        QVERIFY(error.isEmpty());
    }
    // The operator's own title takes a built-in as it does, and reads a
    // template file where the reference names one.
    held.elsewhereOnly = false;
    const TitleTemplate* operators = titles::templateOf(held, nullptr);
    QCOMPARE(operators != nullptr, own);
    // A built-in is one shared template for both kinds of title, so the pointers are equal.
    // Otherwise the text shows that the operator's title really read the file.
    if (found)
        QCOMPARE(operators, found);
    else if (operators)
        QCOMPARE(operators->defaultFields().first().text, QStringLiteral("SECRET"));
}

void TitleTemplatesTest::filesThatAreNotTemplates_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a named pipe") << "pipe";
    QTest::newRow("too large") << "large";
}

// Each row puts something else at the path, and the "missing" one puts nothing there. The large
// file begins with a good template and goes on with blanks, so its size is the one reason to turn
// it down.
void TitleTemplatesTest::filesThatAreNotTemplates()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(kind);
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); // no writer: a reader would wait
    else if (kind == QLatin1String("large"))
        QVERIFY(write(path, R"({"id":"big","elements":[{"type":"rect"}]})"
                                + QByteArray(int(titles::kMaxTemplateFileBytes), ' ')));
    QString error;
    QVERIFY(!titles::findTemplate(path, &error));
    // All four give the same message, and the named pipe gives it at once instead of blocking the
    // look-up.
    QCOMPARE(error, QStringLiteral("Title template not found: %1").arg(path));
}

// Only a template that was read well is kept. A failure is not remembered, so an operator can
// correct the file and use it without starting the program again.
void TitleTemplatesTest::aBrokenFileIsTriedAgain()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.json"));
    QVERIFY(write(path, "[1]"));
    QString error;
    QVERIFY(!titles::findTemplate(path, &error));
    QVERIFY(error.startsWith(QStringLiteral("Title template is not valid JSON: ")));
    // Now valid JSON, but its one element is dropped. The other message shows that the file was
    // read anew and the first error was not kept.
    QVERIFY(write(path, R"({"id":"x","elements":[{"type":"circle"}]})"));
    QVERIFY(!titles::findTemplate(path, &error));
    QCOMPARE(error, QStringLiteral("Title template needs an id and at least one element."));
    QVERIFY(write(path, R"({"id":"x","elements":[{"type":"rect"}]})"));
    const TitleTemplate* mended = titles::findTemplate(path, &error);
    QVERIFY(mended);
    QCOMPARE(mended->id, QStringLiteral("x"));
}

// The first look-up of the run, from several threads at once: the built-in
// set is made once, a new file read once.
void TitleTemplatesTest::firstUseFromSeveralThreads()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.json"));
    QVERIFY(write(path, R"({"id":"shared","elements":[{"type":"rect"}]})"));
    constexpr int kThreads = 8;
    // Each thread writes to its own place in these arrays, so they need no lock. They start as
    // null, and a look-up that failed shows as such.
    const TitleTemplate* files[kThreads] = {};
    const TitleTemplate* builtIns[kThreads] = {};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // The index is captured by value because the loop changes it while the threads run; the
        // rest outlives them and is captured by reference.
        threads.emplace_back([&, i] {
            // Odd threads use the plain path and even ones a spelling with two slashes, so the
            // threads also meet on one file under two names.
            files[i] = titles::findTemplate(i % 2 ? path : dir.path() + QStringLiteral("//shared.json"), nullptr);
            builtIns[i] = titles::findTemplate(QStringLiteral("zevo.basic.qr"), nullptr);
        });
    }
    // All threads are joined before the first check. A failing QVERIFY leaves the function, and
    // destroying a thread that was not joined would end the program.
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < kThreads; ++i) {
        QVERIFY(files[i]);
        // Equal pointers mean that one thread's template was kept and given to all the others.
        QCOMPARE(files[i], files[0]);
        QVERIFY(builtIns[i]);
        QCOMPARE(builtIns[i], builtIns[0]);
    }
}

// A count of the set shipped with the program. Adding or removing a template means changing the
// numbers here, which makes an accidental loss visible.
void TitleTemplatesTest::theBuiltInSet()
{
    const QList<TitleTemplate>& set = titles::builtInTemplates();
    // The 73 entries of the file plus their 5 variants, both counted again below.
    QCOMPARE(set.size(), 78);
    QMap<QString, QStringList> byCategory;
    QMap<QString, int> byFamily;
    for (const TitleTemplate& tpl : set) {
        byCategory[tpl.category] << tpl.id;
        ++byFamily[titles::familyOf(tpl)];
        QVERIFY(tpl.sourcePath.isEmpty());
        QCOMPARE(tpl.canvas, QSize(1920, 1080));
        for (const TitleElement& e : tpl.elements) {
            // Every built-in element moves in and out with a length above 0, so none of them
            // appears or vanishes outside the animation.
            QVERIFY2(e.in.ms > 0 && e.out.ms > 0, qPrintable(tpl.id));
            // A field name is one word of letters with a capital, a dot and one of three endings:
            // Name.Text passes, name.text and Name.Colour do not. An element that names no field
            // is fine.
            for (const QString& field : {e.field, e.outlineField, e.barField, e.shadowField})
                QVERIFY2(field.isEmpty() || field.contains(QRegularExpression(QStringLiteral("^[A-Z][A-Za-z]*\\.(Text|Source|Fill)$"))),
                         qPrintable(field));
        }
    }
    // The category lists in their order, the families' sizes.
    QCOMPARE(byCategory.value(QStringLiteral("ticker")), QStringList({"tolv.ticker", "zevo.news.ticker.red"}));
    QCOMPARE(byCategory.value(QStringLiteral("clock")),
             QStringList({"tolv.clock", "tolv.countdown", "zevo.event.countdown", "zevo.sports.clock", "zevo.live.deal",
                          "zevo.basic.clock.digital", "zevo.basic.clock.date"}));
    // This category is used by the set but is not in the list that titles::categories() returns.
    QCOMPARE(byCategory.value(QStringLiteral("stinger")), QStringList({"tolv.stinger.sweep", "tolv.stinger.split"}));
    QCOMPARE(byCategory.value(QStringLiteral("title")).size(), 43);
    // The entries at index 5, 6 and 7, so this pins their place in the list and not only that they
    // exist.
    QCOMPARE(byCategory.value(QStringLiteral("title")).mid(5, 3),
             QStringList({"zevo.news.name.blue", "zevo.news.name.red", "zevo.news.name.teal"}));
    QCOMPARE(byCategory.value(QStringLiteral("text")).size(), 12);
    QCOMPARE(byCategory.value(QStringLiteral("scoreboard")).size(), 4);
    QCOMPARE(byCategory.value(QStringLiteral("social")).size(), 5);
    QCOMPARE(byCategory.value(QStringLiteral("vertical")).size(), 3);
    // Counted through familyOf(), which puts a template with an unknown family under "basic". The
    // numbers add up to the 78 of the whole set.
    QCOMPARE(byFamily, (QMap<QString, int>{{"news", 20}, {"basic", 18}, {"talk", 10}, {"live", 8}, {"sports", 7},
                                           {"event", 7}, {"church", 5}, {"music", 3}}));
    // The 73 entries of the file and their elements by kind.
    QFile file(QStringLiteral(":/titles/builtin.json"));
    // Read as plain JSON and not through the loader, so the counts below are of what the file
    // says, before elements are dropped or variants made.
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).array();
    QCOMPARE(entries.size(), 73);
    QMap<QString, int> kinds;
    int variants = 0;
    for (const QJsonValue& entry : entries) {
        // An entry without variants gives an empty array and adds 0.
        variants += int(entry[QLatin1String("variants")].toArray().size());
        for (const QJsonValue& e : entry[QLatin1String("elements")].toArray())
            ++kinds[e[QLatin1String("type")].toString()];
    }
    QCOMPARE(variants, 5);
    QCOMPARE(kinds, (QMap<QString, int>{{"text", 201}, {"rect", 158}, {"ellipse", 26}, {"polygon", 26}, {"image", 14},
                                        {"ticker", 1}, {"qr", 1}}));
}

void TitleTemplatesTest::theDefaultLowerThird()
{
    // The template of a title input made without one.
    const TitleTemplate* tpl = titles::findTemplate(QStringLiteral("tolv.lowerthird.blue"), nullptr);
    QVERIFY(tpl);
    const QList<TitleField> fields = tpl->defaultFields();
    // Four texts and then two colours, the order in which defaultFields() groups them.
    QCOMPARE(names(fields), QStringList({"Name.Text", "Title.Text", "Clock.Text", "Channel.Text", "Bg.Fill", "Accent.Fill"}));
    // The text is kept as a pattern here; turning it into a time is not the work of the template.
    QCOMPARE(fields[2].text, QStringLiteral("{0:HH:mm:ss}"));
    QCOMPARE(fields[4].colour, QColor(0x1F, 0x4E, 0x9C));
    // It has no file, so the title is the template's name.
    QCOMPARE(tpl->inputTitle(), tpl->name);
    QCOMPARE(tpl->inDurationMs(), 910);
    QCOMPARE(tpl->outDurationMs(), 380);
}

void TitleTemplatesTest::everyBuiltInTextHasAnEnglishEntry()
{
    // Changes the language for the whole program, so Korean is installed again at the end.
    // familiesAndCategories() runs later and expects Korean names.
    QVERIFY(i18n::install(QStringLiteral("en")));
    // Translated through the installed language, as a check on the finished names further down.
    const QList<TitleTemplate> english = titles::loadBuiltInTemplates(
        [](const QString& text) { return QCoreApplication::translate("BuiltinTitles", text.toUtf8().constData()); },
        QStringLiteral(":/titles/builtin.json"));
    // Asked directly and not through QCoreApplication, which returns the source text when there is
    // no entry. The translator itself returns an empty text, so a missing entry can be seen.
    QTranslator catalogue;
    QVERIFY(catalogue.load(QStringLiteral(":/i18n/zevo_en.qm")));
    const auto hasEntry = [&catalogue](const QString& text) {
        return text.isEmpty() || !catalogue.translate("BuiltinTitles", text.toUtf8().constData()).isEmpty();
    };
    // Loaded without a translation function, so the texts are the source texts that the catalogue
    // is keyed by. Variants are in this list too, and their names need entries as well.
    for (const TitleTemplate& tpl : titles::loadBuiltInTemplates({}, QStringLiteral(":/titles/builtin.json"))) {
        QVERIFY2(hasEntry(tpl.name), qPrintable(tpl.name));
        for (const TitleElement& e : tpl.elements) {
            QVERIFY2(hasEntry(e.text), qPrintable(e.text));
            QVERIFY2(hasEntry(e.placeholder), qPrintable(e.placeholder));
        }
    }
    // An id that is not in the set gives an empty name, so the comparison below fails and shows
    // it.
    const auto named = [&english](const char* id) {
        for (const TitleTemplate& tpl : english) {
            if (tpl.id == QLatin1String(id))
                return tpl.name;
        }
        return QString();
    };
    QCOMPARE(named("zevo.news.name.red"), QStringLiteral("Name Lower Third - Red"));
    QCOMPARE(named("zevo.news.ticker.red"), QStringLiteral("Ticker - Red"));
    QCOMPARE(named("zevo.talk.emphasis.blue"), QStringLiteral("Emphasis Caption - Blue"));
    // Translated when it is asked for, so the same call gives the Korean name after the language
    // changes back.
    QCOMPARE(titles::familyName(QStringLiteral("talk")), QStringLiteral("Talk & Variety"));
    QVERIFY(i18n::install(QStringLiteral("ko")));
    QCOMPARE(titles::familyName(QStringLiteral("talk")), QStringLiteral("토크·예능"));
}

void TitleTemplatesTest::variantsAndTranslation()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("set.json"));
    // One base with four variants: one with colours, two without a usable id, and one with nothing
    // but an id. The colour map has two pairs that cannot be used, a key that is no colour and a
    // value that is no text.
    QVERIFY(write(path, R"([
        {"id":"base","name":"Base","family":"news","elements":[
            {"type":"rect","fill":"#1E62D0","fill2":"#801E62D0","text":"Box"},
            {"type":"text","text":"Name","placeholder":"None","color":"#1e62d0","outlineColor":"#FFFFFF",
             "barColor":"#1E62D0","shadowColor":"#1E62D0","field":"Name.Text","font":"Font"}],
         "variants":[
            {"id":"base.red","name":"Red","colors":{"#1E62D0":"#D2333B","#FFFFFF":"#000000","nope":"#FFFFFF","#000":7}},
            {"id":"","name":"Skipped"},
            {"name":"No id"},
            {"id":"base.plain"}]}])"));
    // The translation puts angle brackets around each text, so the result shows which texts went
    // through it and how often.
    const QList<TitleTemplate> set = titles::loadBuiltInTemplates(
        [](const QString& text) { return QStringLiteral("<%1>").arg(text); }, path);
    // The variants follow their base directly, and the two without an id are left out without
    // stopping the rest.
    QCOMPARE(ids(set), QStringList({"base", "base.red", "base.plain"}));
    // Names, element texts and placeholders translated, nothing else.
    QCOMPARE(set[0].name, QStringLiteral("<Base>"));
    QCOMPARE(set[0].elements[0].text, QStringLiteral("<Box>"));
    QCOMPARE(set[0].elements[1].placeholder, QStringLiteral("<None>"));
    QCOMPARE(set[0].elements[1].field, QStringLiteral("Name.Text"));
    QCOMPARE(set[0].elements[1].font, QStringLiteral("Font"));
    QCOMPARE(set[0].elements[0].fill, QColor(0x1E, 0x62, 0xD0));

    const TitleTemplate& red = set[1];
    QCOMPARE(red.name, QStringLiteral("<Red>"));
    // A variant has its base's family and elements unless it says otherwise.
    QCOMPARE(red.family, QStringLiteral("news"));
    QCOMPARE(red.elements[1].text, QStringLiteral("<Name>")); // from the untranslated base, once
    QCOMPARE(red.elements[0].fill, QColor(0xD2, 0x33, 0x3B));
    QCOMPARE(red.elements[0].fill2, QColor(0x1E, 0x62, 0xD0, 0x80)); // not opaque: stays
    // The base writes this colour in small letters and the map in capitals, so colours are
    // compared by value and not by their spelling.
    QCOMPARE(red.elements[1].color, QColor(0xD2, 0x33, 0x3B));
    QCOMPARE(red.elements[1].barColor, QColor(0xD2, 0x33, 0x3B));
    QCOMPARE(red.elements[1].shadowColor, QColor(0xD2, 0x33, 0x3B));
    // From white to black by the second pair of the map. The two unusable pairs leave the colours
    // checked here alone.
    QCOMPARE(red.elements[1].outlineColor, QColor(Qt::black));
    QCOMPARE(set[2].name, QStringLiteral("<base.plain>")); // no name: its id
    // Without a colour map the variant has the base's colours; nothing of the red variant made
    // before it is left behind.
    QCOMPARE(set[2].elements[0].fill, QColor(0x1E, 0x62, 0xD0));
}

void TitleTemplatesTest::loaderWarnings()
{
    // Has to come before the call. Qt Test then expects exactly this message and fails the test if
    // it does not arrive.
    QTest::ignoreMessage(QtWarningMsg, "ZEVO: built-in title templates missing");
    QVERIFY(titles::loadBuiltInTemplates({}, QStringLiteral("/nonexistent/builtin.json")).isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("set.json"));
    // Two entries are bad, the one without elements and the bare number, and the good one stands
    // between them. A bad entry is skipped and does not end the loading.
    QVERIFY(write(path, R"([{"id":"a","elements":[]},{"id":"b","elements":[{"type":"rect"}]},7])"));
    // Each ignoreMessage() stands for one message, so the same text is announced twice, once for
    // each bad entry.
    QTest::ignoreMessage(QtWarningMsg,
                         "ZEVO: built-in title template skipped: Title template needs an id and at least one element.");
    QTest::ignoreMessage(QtWarningMsg,
                         "ZEVO: built-in title template skipped: Title template needs an id and at least one element.");
    QCOMPARE(ids(titles::loadBuiltInTemplates({}, path)), QStringList({"b"}));
    // Not an array: an empty set.
    QVERIFY(write(path, R"({"id":"b","elements":[{"type":"rect"}]})"));
    QVERIFY(titles::loadBuiltInTemplates({}, path).isEmpty());
}

void TitleTemplatesTest::familiesAndCategories()
{
    // Compared as lists, so the order is fixed too and not just the names.
    QCOMPARE(titles::families(),
             QStringList({"news", "talk", "event", "church", "sports", "live", "music", "basic"}));
    QCOMPARE(titles::categories(),
             QStringList({"title", "ticker", "scoreboard", "social", "text", "clock", "vertical"}));
    TitleTemplate tpl;
    // The family is compared with its case, and whatever is not in the list counts as "basic".
    // "News" and "sport" are near misses that must not be taken for "news" and "sports".
    for (const auto& [family, expected] : QList<QPair<QString, QString>>{
             {"news", "news"}, {"News", "basic"}, {"", "basic"}, {"sport", "basic"}, {"music", "music"}}) {
        tpl.family = family;
        QCOMPARE(titles::familyOf(tpl), expected);
    }
    QCOMPARE(titles::familyName(QStringLiteral("church")), QStringLiteral("예배"));
    // An unknown family gets the name of "basic", in line with familyOf().
    QCOMPARE(titles::familyName(QStringLiteral("nope")), QStringLiteral("기본"));
}

// The pairs tell which field takes which detail of a guest. What goes into Title.Text depends on
// the others: it is the "role" when there is no affiliation field, and the "title" when there is
// one.
void TitleTemplatesTest::guestFields_data()
{
    QTest::addColumn<QByteArray>("elements");
    QTest::addColumn<QStringList>("pairs"); // field=role
    // Fields are matched without case, and the result has the fixed spelling: name.text comes back
    // as Name.Text.
    QTest::newRow("name and title") << QByteArray(R"({"type":"text","field":"name.text"},{"type":"text","field":"Title.Text"})")
                                    << QStringList({"Name.Text=name", "Title.Text=role"});
    // The result has its own order, name, affiliation, title, whatever the order of the elements.
    QTest::newRow("with an affiliation")
        << QByteArray(R"({"type":"text","field":"Title.Text"},{"type":"text","field":"AFFILIATION.TEXT"},{"type":"text","field":"Name.Text"})")
        << QStringList({"Name.Text=name", "Affiliation.Text=affiliation", "Title.Text=title"});
    QTest::newRow("name alone") << QByteArray(R"({"type":"text","field":"Name.Text"})") << QStringList({"Name.Text=name"});
    // Without a name field the others do not count, and the template takes no guest at all.
    QTest::newRow("no name") << QByteArray(R"({"type":"text","field":"Title.Text"},{"type":"text","field":"Affiliation.Text"})")
                             << QStringList();
    // Only text elements are considered, so the ticker leaves this template without a name.
    QTest::newRow("a ticker's name does not count")
        << QByteArray(R"({"type":"ticker","field":"Name.Text"},{"type":"text","field":"Title.Text"})") << QStringList();
}

void TitleTemplatesTest::guestFields()
{
    QFETCH(QByteArray, elements);
    QFETCH(QStringList, pairs);
    QStringList got;
    // Joined as field=role, so a failed comparison prints readable pairs.
    for (const auto& [field, role] : titles::guestFields(parsed("{\"id\":\"g\",\"elements\":[" + elements + "]}")))
        got << field + u'=' + role;
    QCOMPARE(got, pairs);
}

// The application object without a GUI is enough, since templates are read and compared here and
// not drawn. The include below brings in the moc output for the class declared in this file.
QTEST_GUILESS_MAIN(TitleTemplatesTest)
#include "tst_titletemplates.moc"
