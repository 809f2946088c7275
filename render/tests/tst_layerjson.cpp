/*
 * Checks that numbered layer positions survive being written to JSON text and read back, and that
 * the reader limits, defaults or refuses what it is given. A shared sample list feeds the round
 * trip, the writer checks and the failure checks. Tables of rows drive the reader: one set of
 * inputs must load with a corrected value, the other must fail with an exact message. The last
 * test pins the built-in templates by index and sends each through the same writer and reader.
 */
#include "video/layerpositions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using tolv::VideoPosition;
using tolv::video::NumberedPositions;
namespace video = tolv::video;

namespace {

// Layer 3 appears twice, with layer 1 between, so comparing the whole list also shows that order
// and repeated numbers are kept. The values lie within the reader's limits; one outside them, such
// as a zoomX of 7, would come back changed and break the round trip.
NumberedPositions sample()
{
    VideoPosition a = video::defaultLayerPosition();
    a.zoomX = 0.4;
    a.zoomY = 0.3;
    a.panX = -0.55;
    a.panY = 0.55;
    a.rotateX = 12.5;
    a.rotateY = -30;
    a.rotateZ = 720;
    // X stays 0 while Y is 0.2: the writer test expects both origin keys here, so one non-zero
    // value is enough to write the pair.
    a.rotateOriginX = 0;
    a.rotateOriginY = 0.2;
    a.cropX1 = 0.1;
    a.cropY1 = 0.2;
    a.cropX2 = 0.9;
    a.cropY2 = 0.8;
    a.crop = true;
    a.border = true;
    a.borderColour = QColor(0x12, 0x34, 0x56);
    a.borderThickness = 3.5;
    a.borderRadius = 12;
    return {{3, a}, {1, video::defaultLayerPosition()}, {3, video::defaultLayerPosition()}};
}

// Text that is no array, or an empty one, gives an empty object here rather than an error, so a
// broken writer shows up as missing keys in the caller's checks.
QJsonObject firstObject(const QString& json)
{
    return QJsonDocument::fromJson(json.toUtf8()).array().at(0).toObject();
}

} // namespace

// Qt Test runs the private slots as tests and pairs each slot ending in _data with the test of the
// same name, which then runs once per row.
class TestLayerJson : public QObject {
    Q_OBJECT

private slots:
    void roundTrip();
    void writerFormat();
    void readerLimits_data();
    void readerLimits();
    void readerFailures_data();
    void readerFailures();
    void builtinTemplates();
};

void TestLayerJson::roundTrip()
{
    NumberedPositions written = sample();
    NumberedPositions read;
    QString error;
    QVERIFY(video::positionsFromJson(video::positionsToJson(written), &read, &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(read.size(), 3);
    QVERIFY(read == written);

    // Source rotation is not carried, and colours lose their alpha.
    written[0].second.sourceRotation = 90;
    // The colour is written as #rrggbb, which has no room for alpha, so 100 goes in and an opaque
    // colour comes back.
    written[0].second.borderColour.setAlpha(100);
    QVERIFY(video::positionsFromJson(video::positionsToJson(written), &read));
    QCOMPARE(read[0].second.sourceRotation, 0);
    QCOMPARE(read[0].second.borderColour, QColor(0x12, 0x34, 0x56));

    // The list still holds three entries from the read before; finding it empty shows that a
    // successful read replaces the contents and does not append.
    QVERIFY(video::positionsFromJson(QStringLiteral("[]"), &read));
    QVERIFY(read.isEmpty());
}

void TestLayerJson::writerFormat()
{
    const QString json = video::positionsToJson(sample());
    QVERIFY(!json.contains(QLatin1Char('\n')));
    QVERIFY(!json.contains(QLatin1Char(' ')));
    // Pins the raw text: border comes first, the colour is in lower-case hex form, and no space
    // follows a colon or comma.
    QVERIFY(json.startsWith(QLatin1String("[{\"border\":true,\"borderColour\":\"#123456\",")));

    // Keys come out sorted; the origin keys only with a non-zero origin.
    const QStringList withOrigin = firstObject(json).keys();
    QStringList sorted = withOrigin;
    sorted.sort();
    QCOMPARE(withOrigin, sorted);
    QCOMPARE(withOrigin,
             QStringList({"border", "borderColour", "borderRadius", "borderThickness", "crop", "cropX1",
                          "cropX2", "cropY1", "cropY2", "layer", "panX", "panY", "rotateOriginX",
                          "rotateOriginY", "rotateX", "rotateY", "rotateZ", "zoomX", "zoomY"}));
    const int firstKeysAt = json.indexOf(QLatin1String("\"rotateOriginX\""));
    // Without this check a key that is missing altogether would pass the next line: -1 + 1 starts
    // the second search at 0, which again finds nothing.
    QVERIFY(firstKeysAt > 0);
    QCOMPARE(json.indexOf(QLatin1String("\"rotateOriginX\""), firstKeysAt + 1), -1);
    // Layer 3 is first in the sample and first in the text, ahead of layer 1, so the writer does
    // not sort by layer number.
    QCOMPARE(firstObject(json).value("layer").toInt(), 3);

    const QJsonObject plain = firstObject(video::positionsToJson({{7, video::defaultLayerPosition()}}));
    QVERIFY(!plain.contains("rotateOriginX"));
    QVERIFY(!plain.contains("rotateOriginY"));
    QCOMPARE(plain.value("borderColour").toString(), QStringLiteral("#ffffff"));
    // The fallback is true so that a missing key fails; only a written false passes.
    QCOMPARE(plain.value("crop").toBool(true), false);
    QCOMPARE(plain.value("layer").toInt(), 7);
}

// One object is read; the row names a field and the value read back.
void TestLayerJson::readerLimits_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected");
    // The expected value travels as a QVariant so that one column can hold numbers, booleans and
    // colours.
    const auto row = [](const char* name, const char* object, const char* field, QVariant e) {
        QTest::newRow(name) << QString::fromLatin1(object) << QString::fromLatin1(field) << e;
    };
    // Out-of-range numbers are pulled to the nearest limit and the read still succeeds: 7 becomes
    // 5, and a panY of -3 becomes -2.
    row("zoomX above 5", R"({"layer":1,"zoomX":7})", "zoomX", 5.0);
    row("zoomY below 0", R"({"layer":1,"zoomY":-1})", "zoomY", 0.0);
    row("panY below -2", R"({"layer":1,"panY":-3})", "panY", -2.0);
    row("rotateZ not clamped", R"({"layer":1,"rotateZ":720})", "rotateZ", 720.0);
    row("origin clamped", R"({"layer":1,"rotateOriginX":9})", "rotateOriginX", 2.0);
    row("cropX2 above 1", R"({"layer":1,"cropX2":1.5})", "cropX2", 1.0);
    row("cropY1 below 0", R"({"layer":1,"cropY1":-0.5})", "cropY1", 0.0);
    row("negative thickness", R"({"layer":1,"borderThickness":-2})", "borderThickness", 0.0);
    row("negative radius", R"({"layer":1,"borderRadius":-2})", "borderRadius", 0.0);
    row("missing zoom", R"({"layer":1})", "zoomX", 1.0);
    row("missing cropY2", R"({"layer":1})", "cropY2", 1.0);
    row("missing crop", R"({"layer":1})", "crop", false);
    row("missing colour", R"({"layer":1})", "borderColour", QColor(Qt::white));
    row("colour that is no colour", R"({"layer":1,"borderColour":"greenish"})", "borderColour",
        QColor(Qt::white));
    row("colour read", R"({"layer":1,"borderColour":"#ff0000"})", "borderColour", QColor(Qt::red));
    // Text is not converted to a number: "0.5" gives the default 1.0, not 0.5. The layer key is
    // stricter, and text there fails the whole read.
    row("number as text takes the default", R"({"layer":1,"zoomX":"0.5"})", "zoomX", 1.0);
    row("unknown keys ignored", R"({"layer":1,"opacity":0.5,"panX":0.25})", "panX", 0.25);
    row("crop read", R"({"layer":1,"crop":true,"border":true})", "crop", true);
}

void TestLayerJson::readerLimits()
{
    QFETCH(QString, object);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);
    NumberedPositions read;
    QVERIFY(video::positionsFromJson(QLatin1Char('[') + object + QLatin1Char(']'), &read));
    QCOMPARE(read.size(), 1);
    const VideoPosition& p = read[0].second;
    QCOMPARE(p.sourceRotation, 0);
    // Maps the names used in the rows to the values read. A row that names a further field needs
    // an entry here too, or the contains check below fails.
    const QHash<QString, QVariant> fields{
        {"zoomX", p.zoomX},
        {"zoomY", p.zoomY},
        {"panX", p.panX},
        {"panY", p.panY},
        {"rotateZ", p.rotateZ},
        {"rotateOriginX", p.rotateOriginX},
        {"cropX2", p.cropX2},
        {"cropY1", p.cropY1},
        {"cropY2", p.cropY2},
        {"crop", p.crop},
        {"borderThickness", p.borderThickness},
        {"borderRadius", p.borderRadius},
        {"borderColour", p.borderColour},
    };
    QVERIFY(fields.contains(field));
    QCOMPARE(fields.value(field), expected);
}

// Bad input fails with its message and leaves the list as it was.
void TestLayerJson::readerFailures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString numbers = QStringLiteral("Layer numbers must be 1-10.");
    // This text is valid JSON, so the parser has no complaint and its "no error occurred" ends up
    // inside the message.
    QTest::newRow("object instead of array")
        << R"({"layer":1})" << "Layer positions must be a JSON array (no error occurred).";
    // %1 is the parser's own description of what went wrong.
    QTest::newRow("parse error") << "[{\"layer\":1,}" << "Layer positions must be a JSON array (%1).";
    QTest::newRow("empty text") << "" << "Layer positions must be a JSON array (%1).";
    QTest::newRow("missing layer") << R"([{"zoomX":0.5}])" << numbers;
    QTest::newRow("layer 0") << R"([{"layer":0}])" << numbers;
    // The first element is valid, yet the read must fail as a whole; layer 1 must not reach the
    // caller's list.
    QTest::newRow("layer 11") << R"([{"layer":1},{"layer":11}])" << numbers;
    QTest::newRow("layer as text") << R"([{"layer":"2"}])" << numbers;
    // An element that is no object has no message of its own and is reported as a bad layer
    // number.
    QTest::newRow("element not an object") << R"([{"layer":2}, 5])" << numbers;
}

void TestLayerJson::readerFailures()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    // The parser's wording belongs to Qt, so the expected text is built by parsing the same input
    // here instead of being spelled out in the row.
    if (message.contains(QLatin1String("%1"))) {
        QJsonParseError parse;
        QJsonDocument::fromJson(text.toUtf8(), &parse);
        QVERIFY(parse.error != QJsonParseError::NoError);
        message = message.arg(parse.errorString());
    }
    // Starts from a filled list, since an empty one could not show whether a failed read had
    // cleared it.
    NumberedPositions list = sample();
    QString error;
    QVERIFY(!video::positionsFromJson(text, &list, &error));
    QCOMPARE(error, message);
    QVERIFY(list == sample());
    QVERIFY(!video::positionsFromJson(text, &list));  // no error text asked for
}

void TestLayerJson::builtinTemplates()
{
    const QList<video::LayerTemplate>& all = video::builtinLayerTemplates();
    // Compares addresses, not contents: both calls must return the same list object.
    QCOMPARE(&all, &video::builtinLayerTemplates());  // built once, shared
    QStringList names;
    for (const auto& t : all)
        names << t.name;
    // The order matters as well as the names, because the checks below pick templates by index,
    // for example 9 for the bottom right PiP and 12 for 3x3.
    QCOMPARE(names, QStringList({"전체 화면", "2분할", "상자 2개", "위아래 2개", "기울인 2개 (좌우)",
                                 "기울인 2개 (위아래)", "PiP 왼쪽 위", "PiP 오른쪽 위", "PiP 왼쪽 아래",
                                 "PiP 오른쪽 아래", "2x2", "2x2 상자", "3x3"}));

    // Takes the template index first, then the place within that template; both count from 0,
    // while layer numbers start at 1.
    const auto at = [&all](int t, int i) { return all[t].positions[i]; };
    // Full screen: layer 1 at the default layer position.
    QCOMPARE(all[0].positions.size(), 1);
    QCOMPARE(at(0, 0).first, 1);
    QVERIFY(at(0, 0).second == video::defaultLayerPosition());
    // 2-way split.
    QCOMPARE(at(1, 1).second.zoomY, 0.5);
    QCOMPARE(at(1, 1).second.panX, 0.5);
    // 2 angled side by side: turned about the outer edges.
    QCOMPARE(at(4, 0).second.rotateY, -60.0);
    QCOMPARE(at(4, 0).second.rotateOriginX, 1.0);
    QCOMPARE(at(4, 1).second.rotateOriginX, -1.0);
    QCOMPARE(at(4, 1).second.zoomX, 1.0);
    // 2 angled stacked.
    QCOMPARE(at(5, 0).second.rotateX, -60.0);
    QCOMPARE(at(5, 0).second.rotateOriginY, -1.0);
    // PiP bottom right: a full picture and a small one in the corner.
    QCOMPARE(at(9, 0).second.zoomX, 1.0);
    QCOMPARE(at(9, 1).first, 2);
    QCOMPARE(at(9, 1).second.zoomY, 0.4);
    QCOMPARE(at(9, 1).second.panX, 0.55);
    QCOMPARE(at(9, 1).second.panY, -0.55);
    // 2x2 boxes: the fourth at the bottom right.
    QCOMPARE(at(11, 3).first, 4);
    QCOMPARE(at(11, 3).second.zoomX, 0.4);
    QCOMPARE(at(11, 3).second.panX, 0.5);
    QCOMPARE(at(11, 3).second.panY, -0.5);
    // 3x3 row by row from the top left.
    QCOMPARE(all[12].positions.size(), 9);
    // Column is i % 3 and row is i / 3. For i = 5 that is column 2, row 1: layer 6, panX 2/3, panY
    // 0. The row term is subtracted from 1 because panY grows upwards, so the top row has +2/3.
    for (int i = 0; i < 9; ++i) {
        const auto& [layer, p] = at(12, i);
        QCOMPARE(layer, i + 1);
        QCOMPARE(p.zoomX, 1.0 / 3.0);
        QCOMPARE(p.panX, (i % 3 - 1) * 2.0 / 3.0);
        QCOMPARE(p.panY, (1 - i / 3) * 2.0 / 3.0);
        QVERIFY(!p.crop && !p.border && p.rotateZ == 0.0);
    }
    // Every template survives the JSON text.
    for (const auto& t : all) {
        // A fresh list for each template, so nothing read for the one before can make the
        // comparison pass.
        NumberedPositions read;
        QVERIFY(video::positionsFromJson(video::positionsToJson(t.positions), &read));
        QVERIFY(read == t.positions);
    }
}

// Runs the tests without creating an application object, so tests added here cannot rely on one or
// on its event loop.
QTEST_APPLESS_MAIN(TestLayerJson)
#include "tst_layerjson.moc"
