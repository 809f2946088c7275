// The sign-language window and the attach rows: ids and aliases, the window
// sizes, the one-sixteenth guideline, the JSON form with its custom-rectangle
// rule, and the rows' bands on both safe profiles.
#include "news/core/signwindow.h"

#include <QJsonArray>
#include <QTest>

using namespace tolv::news;

namespace {

// One row of a parser table. For a refused text the value goes unread, so such rows pass {} for
// it.
template <class Value> struct ParseCase {
    const char* text;
    bool ok;
    Value value;
};

// Each text parses as the case says; a refused text leaves the output alone.
template <class Value>
void checkParser(bool (*parse)(const QString&, Value*), std::initializer_list<ParseCase<Value>> cases)
{
    for (const ParseCase<Value>& c : cases) {
        // The cast 9 is a marker that no row expects as a result. If a refusing parser wrote
        // anything to its output, even a default, the second comparison would show it.
        Value out = Value(9);
        // A failed QCOMPARE returns from this helper only, so the calling test still goes on to
        // its next table.
        QCOMPARE(parse(QLatin1String(c.text), &out), c.ok);
        QCOMPARE(out, c.ok ? c.value : Value(9));
    }
}

} // namespace

// Qt Test runs each private slot as a test, apart from guideline_data(), which it calls first to
// get the rows for guideline(). The two are paired by the _data suffix alone, so rename them
// together.
class NewsSignTest : public QObject {
    Q_OBJECT

private slots:
    void idsAndAliases();
    void boxSizes();
    void guideline_data();
    void guideline();
    void jsonBothWays();
    void jsonErrors();
    void attachRows();
};

void NewsSignTest::idsAndAliases()
{
    QCOMPARE(signSizeId(SignSize::Sixteenth), QStringLiteral("16"));
    QCOMPARE(signSizeId(SignSize::Eighth), QStringLiteral("8"));
    QCOMPARE(signSizeId(SignSize::Custom), QStringLiteral("custom"));
    // A value outside the enum falls back to an id instead of giving an empty text: "16" here,
    // "rect" and "shrink" below.
    QCOMPARE(signSizeId(SignSize(7)), QStringLiteral("16"));
    QCOMPARE(signShapeId(SignShape::Circle), QStringLiteral("circle"));
    QCOMPARE(signShapeId(SignShape(7)), QStringLiteral("rect"));
    QCOMPARE(signModeId(SignMode::Above), QStringLiteral("above"));
    QCOMPARE(signModeId(SignMode(7)), QStringLiteral("shrink"));

    // Spaces around the text and letter case do not matter, as " 1/8 " and " Custom" show.
    // "EIGHTH" is refused because the word is no alias, not because of its capitals.
    checkParser<SignSize>(parseSignSize, {{" 1/8 ", true, SignSize::Eighth},
                                          {"8", true, SignSize::Eighth},
                                          {"1/16", true, SignSize::Sixteenth},
                                          {"16", true, SignSize::Sixteenth},
                                          {" Custom", true, SignSize::Custom},
                                          {"EIGHTH", false, {}},
                                          {"1/4", false, {}},
                                          {"", false, {}}});
    checkParser<SignShape>(parseSignShape, {{"Round", true, SignShape::Circle},
                                            {"circle", true, SignShape::Circle},
                                            {"SQUARE", true, SignShape::Rect},
                                            {"rectangle", true, SignShape::Rect},
                                            {" rect ", true, SignShape::Rect},
                                            {"oval", false, {}}});
    // The letters are aliases too: A means shrink and B means above.
    checkParser<SignMode>(parseSignMode, {{"B", true, SignMode::Above},
                                          {" above", true, SignMode::Above},
                                          {"a", true, SignMode::Shrink},
                                          {"Shrink", true, SignMode::Shrink},
                                          {"top", false, {}}});
}

void NewsSignTest::boxSizes()
{
    SignSettings s;
    // A quarter of 1920 by a quarter of 1080, which is exactly one sixteenth of the picture's
    // area.
    QCOMPARE(s.boxSize(), QSizeF(480, 270));
    s.size = SignSize::Eighth;
    QCOMPARE(s.boxSize(), QSizeF(680, 382));
    s.shape = SignShape::Circle;
    // A circle is sized by its own area, not by its bounding square: 576 across covers about
    // 260,600 pixels, close to an eighth of 1920x1080 (259,200). Likewise 408 across covers about
    // 130,700, close to a sixteenth (129,600).
    QCOMPARE(s.boxSize(), QSizeF(576, 576));
    s.size = SignSize::Sixteenth;
    QCOMPARE(s.boxSize(), QSizeF(408, 408));
    // A custom size without a usable rectangle counts as a sixteenth.
    s.size = SignSize::Custom;
    // A width of 0 makes the rectangle empty although its height is 300. The fallback still
    // follows the shape: 408x408 for the circle, then 480x270 for the rectangle.
    s.rect = QRectF(100, 100, 0, 300);
    QCOMPARE(s.boxSize(), QSizeF(408, 408));
    s.shape = SignShape::Rect;
    QCOMPARE(s.boxSize(), QSizeF(480, 270));
    s.rect = QRectF(1200, 600, 400, 200);
    QCOMPARE(s.boxSize(), QSizeF(400, 200));
    // The other sizes keep the rectangle but do not use it.
    s.size = SignSize::Eighth;
    QCOMPARE(s.boxSize(), QSizeF(680, 382));
}

void NewsSignTest::guideline_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("shape");
    QTest::addColumn<QSizeF>("custom");
    QTest::addColumn<bool>("smaller");
    // The limit is 129,600 pixels of area and meeting it exactly is enough: 480 x 270 hits it,
    // while 479 x 270 gives 129,330 and counts as smaller.
    QTest::newRow("custom 480x270") << int(SignSize::Custom) << int(SignShape::Rect) << QSizeF(480, 270) << false;
    QTest::newRow("custom 479x270") << int(SignSize::Custom) << int(SignShape::Rect) << QSizeF(479, 270) << true;
    QTest::newRow("custom 400x200") << int(SignSize::Custom) << int(SignShape::Rect) << QSizeF(400, 200) << true;
    // A circle counts by its round area: 406 across gives about 129,460 and falls short, 407 gives
    // about 130,100 and passes. The height of 100 plays no part, or the 407 row would be smaller
    // as well.
    QTest::newRow("custom circle 406") << int(SignSize::Custom) << int(SignShape::Circle) << QSizeF(406, 100) << true;
    QTest::newRow("custom circle 407") << int(SignSize::Custom) << int(SignShape::Circle) << QSizeF(407, 100) << false;
    // An empty rectangle is treated as a sixteenth, so it is not reported as smaller.
    QTest::newRow("custom without a rectangle") << int(SignSize::Custom) << int(SignShape::Rect) << QSizeF(0, 0)
                                                << false;
    // These numbers are cast back to the enums in guideline(), so the rows depend on 0 and 1 being
    // the built-in sizes and the two shapes. The 10x10 rectangle would be far too small if a
    // built-in size used it.
    for (int size : {0, 1}) {
        for (int shape : {0, 1})
            QTest::addRow("built-in %d %d", size, shape) << size << shape << QSizeF(10, 10) << false;
    }
}

void NewsSignTest::guideline()
{
    // QFETCH finds a column by name and type, so these must match the addColumn calls.
    QFETCH(int, size);
    QFETCH(int, shape);
    QFETCH(QSizeF, custom);
    QFETCH(bool, smaller);
    SignSettings s;
    s.size = SignSize(size);
    s.shape = SignShape(shape);
    s.rect = QRectF(QPointF(0, 0), custom);
    QCOMPARE(s.smallerThanGuideline(), smaller);
}

void NewsSignTest::jsonBothWays()
{
    SignSettings s;
    QJsonObject json = signToJson(s);
    // JSON writes the size as "1/16", whereas signSizeId() gives "16"; parseSignSize() takes both.
    // There is no "rect" key unless the size is custom.
    QCOMPARE(json, (QJsonObject{{"on", false}, {"input", ""}, {"size", "1/16"}, {"shape", "rect"}, {"mode", "shrink"}}));
    SignSettings back;
    // Starting with an input set shows that the empty "input" text clears it, rather than being
    // skipped like a missing key.
    back.input = QUuid::createUuid();
    QVERIFY(signFromJson(json, &back, nullptr));
    QVERIFY(back.input.isNull());
    QCOMPARE(back, s);

    s.on = true;
    s.input = QUuid::createUuid();
    s.size = SignSize::Custom;
    s.shape = SignShape::Circle;
    s.mode = SignMode::Above;
    s.rect = QRectF(1400, 600, 420, 420);
    json = signToJson(s);
    QCOMPARE(json.value("input").toString(), s.input.toString(QUuid::WithoutBraces));
    QCOMPARE(json.value("size").toString(), QStringLiteral("custom"));
    QCOMPARE(json.value("rect").toArray(), (QJsonArray{1400, 600, 420, 420}));
    // Start again from defaults, so that every field which matches afterwards must have come from
    // the JSON.
    back = SignSettings();
    QVERIFY(signFromJson(json, &back, nullptr));
    QCOMPARE(back, s);
    // The rectangle stays in the settings but is left out of the JSON once the size is not custom.
    s.size = SignSize::Eighth;
    QCOMPARE(signToJson(s).value("size").toString(), QStringLiteral("1/8"));
    QVERIFY(!signToJson(s).contains("rect"));

    // Over the current value: keys not given stay; an input with braces reads,
    // a text that is no key gives none; "on" that is no truth value is off.
    SignSettings current = s;
    QVERIFY(signFromJson(QJsonObject{{"on", "yes"}, {"input", s.input.toString()}}, &current, nullptr));
    QVERIFY(!current.on);
    QCOMPARE(current.input, s.input);
    QCOMPARE(current.size, SignSize::Eighth);
    QCOMPARE(current.rect, s.rect);
    // An unreadable input is no error: the call succeeds and the input becomes null.
    QVERIFY(signFromJson(QJsonObject{{"input", "junk"}}, &current, nullptr));
    QVERIFY(current.input.isNull());
    // A rectangle of three numbers leaves the current one; a non-number reads 0.
    QVERIFY(signFromJson(QJsonObject{{"size", "custom"}, {"rect", QJsonArray{1, 2, 3}}}, &current, nullptr));
    QCOMPARE(current.rect, s.rect);
    QVERIFY(signFromJson(QJsonObject{{"rect", QJsonArray{"a", 2, 40, 50}}}, &current, nullptr));
    QCOMPARE(current.rect, QRectF(0, 2, 40, 50));
}

void NewsSignTest::jsonErrors()
{
    struct Case {
        QJsonObject json;
        const char* message;
    };
    const char* custom = "A custom sign window needs \"rect\": [x, y, w, h] in 1920x1080 pixels.";
    const QList<Case> cases{
        {{{"size", "EIGHTH"}}, "Sign size must be 16, 8 or custom."},
        {{{"shape", "oval"}}, "Sign shape must be rect or circle."},
        {{{"mode", "top"}}, "Sign mode must be shrink or above."},
        {{{"size", "custom"}}, custom},
        {{{"size", "custom"}, {"rect", QJsonArray{0, 0, 31, 200}}}, custom},
        {{{"size", "custom"}, {"rect", QJsonArray{0, 0, 200, 31}}}, custom},
        {{{"on", true}, {"size", "custom"}, {"rect", QJsonArray{0, 0, 32}}}, custom},
    };
    for (const Case& c : cases) {
        SignSettings s;
        // With sides of 20 the current rectangle is itself too small for a custom size. The cases
        // with no "rect" or with only three numbers fall back on it and so must fail; a larger one
        // would let them pass.
        s.rect = QRectF(0, 0, 20, 20);
        const SignSettings before = s;
        QString error;
        QVERIFY(!signFromJson(c.json, &s, &error));
        QCOMPARE(error, QString::fromLatin1(c.message));
        // A refusal changes nothing at all: in the last case even the valid "on" is not taken
        // over.
        QCOMPARE(s, before);
        QVERIFY(!signFromJson(c.json, &s, nullptr));
    }
    SignSettings s;
    // 32 is the smallest side accepted, as the 31s above are refused in either direction.
    QVERIFY(signFromJson(QJsonObject{{"size", "custom"}, {"rect", QJsonArray{0, 0, 32, 32}}}, &s, nullptr));
    QCOMPARE(s.boxSize(), QSizeF(32, 32));
}

void NewsSignTest::attachRows()
{
    QCOMPARE(attachRowId(AttachRow::A), QStringLiteral("A"));
    QCOMPARE(attachRowId(AttachRow::B), QStringLiteral("B"));
    QCOMPARE(attachRowId(AttachRow(5)), QStringLiteral("A"));
    // The word "type" may come before the letter, with any of no, one or two spaces between them,
    // but it is not enough alone.
    for (auto [text, row] : {std::pair{"A", AttachRow::A}, std::pair{"b", AttachRow::B},
                             std::pair{"Type A", AttachRow::A}, std::pair{"type  b", AttachRow::B},
                             std::pair{" Type B ", AttachRow::B}, std::pair{"typeb", AttachRow::B}}) {
        AttachRow out = AttachRow(9);
        QVERIFY2(parseAttachRow(QLatin1String(text), &out), text);
        QCOMPARE(out, row);
    }
    for (const char* text : {"row a", "a1", "", "type", "c"}) {
        AttachRow out = AttachRow(9);
        QVERIFY2(!parseAttachRow(QLatin1String(text), &out), text);
        QCOMPARE(out, AttachRow(9));
    }

    const AttachedRects a = attachedRects(AttachRow::A, SafeProfile::Broadcast);
    QCOMPARE(a, attachedRects(AttachRow::A, SafeProfile::Online));
    // The bands touch without overlap: 829 + 156 = 985, where the ticker starts, and it ends at
    // 1041. Row A has the same place on both profiles.
    QCOMPARE(a.headline, QRectF(0, 829, 1920, 156));
    QCOMPARE(a.ticker, QRectF(0, 985, 1920, 56));
    QVERIFY(a.floor.isEmpty());
    const AttachedRects online = attachedRects(AttachRow::B, SafeProfile::Online);
    QCOMPARE(online.headline, QRectF(0, 868, 1920, 156));
    QCOMPARE(online.ticker, QRectF(0, 1024, 1920, 56));
    QCOMPARE(online.ticker.bottom(), 1080.0);
    QVERIFY(online.floor.isEmpty());
    const AttachedRects broadcast = attachedRects(AttachRow::B, SafeProfile::Broadcast);
    // On the broadcast profile row B sits 48 higher than online, and the floor fills the gap down
    // to the picture's edge: 820 + 156 = 976, 976 + 56 = 1032, 1032 + 48 = 1080.
    QCOMPARE(broadcast.headline, QRectF(0, 820, 1920, 156));
    QCOMPARE(broadcast.ticker, QRectF(0, 976, 1920, 56));
    QCOMPARE(broadcast.floor, QRectF(0, 1032, 1920, 48));
    QCOMPARE(broadcast.floor.bottom(), 1080.0);
}

// The moc include below is needed because a class with Q_OBJECT is defined in this source file,
// and it has to come after that class.
QTEST_MAIN(NewsSignTest)
#include "tst_newssign.moc"
