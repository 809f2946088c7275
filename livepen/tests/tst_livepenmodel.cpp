// The live pen drawing model: tool and colour words, the type words of the
// API, widths from pressure and their floor, the opacity and end of fading
// strokes and laser trails, evenly spaced samples, shapes and repaint boxes.
#include "livepen/model.h"

#include <QTest>

using namespace tolv;
using namespace tolv::livepen;

namespace {

// Positions are compared in pixels with an absolute tolerance of 0.001, because points hold floats
// and 0.1f times 1000 is not exactly 100. A NaN coordinate fails the comparison, so a division by
// a zero length cannot pass unnoticed.
bool near(QPointF a, QPointF b)
{
    return qAbs(a.x() - b.x()) < 1e-3 && qAbs(a.y() - b.y()) < 1e-3;
}

// Comparing the two corners instead of the size catches an outline that has the right size but is
// shifted or has its corners swapped.
bool near(const QRectF& a, const QRectF& b)
{
    return near(a.topLeft(), b.topLeft()) && near(a.bottomRight(), b.bottomRight());
}

// Fields not set here keep the defaults of Stroke, and tests rely on two of them: pressure starts
// off and smoothing starts on. The width is in pixels of a 1080-line frame, so 6 stays 6 at that
// height and doubles at 2160.
Stroke stroke(Tool tool, QList<Point> points, float width = 6)
{
    Stroke s;
    s.id = 1;
    s.tool = tool;
    s.colour = palette().constFirst();
    s.width = width;
    s.points = std::move(points);
    return s;
}

// The two zeros are the offset added to mapped points, so a point at 0.5 on a 1000-pixel width
// lands at exactly 500.
Geometry canvas(double width, double height)
{
    return {width, height, 0, 0};
}

} // namespace

// QTest keeps column values in the meta-type system, so Tool must be declared before addColumn and
// QFETCH use it. The macro has to stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(tolv::livepen::Tool)

class LivePenModelTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: parseTool_data fills the table, then parseTool runs once per
    // row. Renaming one without the other breaks the pair.
    void parseTool_data();
    void parseTool();
    void toolNamesAndLabels();
    void parseColour_data();
    void parseColour();
    void paletteAndFades();
    void apiTypes_data();
    void apiTypes();
    void pressureFactor_data();
    void pressureFactor();
    void widths();
    void fadeOpacityAndExpiry_data();
    void fadeOpacityAndExpiry();
    void laserOpacityAndExpiry_data();
    void laserOpacityAndExpiry();
    void sampleCounts_data();
    void sampleCounts();
    void samplesFollowTheCurveAndWidths();
    void smoothPathThroughPoints();
    void zeroLengthArrow();
    void arrowShaftAndHead();
    void shapeOutlines();
    void bounds();
};

void LivePenModelTest::parseTool_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<Tool>("tool");
    QTest::newRow("pen") << "Pen" << true << Tool::Pen;
    QTest::newRow("highlighter lower case") << "highlighter" << true << Tool::Highlighter;
    QTest::newRow("arrow") << "ARROW" << true << Tool::Arrow;
    QTest::newRow("line") << "Line" << true << Tool::Line;
    // Surrounding blanks and letter case do not matter, and circle is a second word for Ellipse,
    // as rect and square are for Rectangle.
    QTest::newRow("circle with blanks") << "  circle  " << true << Tool::Ellipse;
    QTest::newRow("ellipse") << "Ellipse" << true << Tool::Ellipse;
    QTest::newRow("RECT") << "RECT" << true << Tool::Rectangle;
    QTest::newRow("square") << "square" << true << Tool::Rectangle;
    QTest::newRow("rectangle") << "Rectangle" << true << Tool::Rectangle;
    QTest::newRow("eraser") << "eraser" << true << Tool::Eraser;
    QTest::newRow("laser") << "Laser" << true << Tool::Laser;
    // In the failing rows the tool column holds the value that parseTool() puts in its output
    // beforehand, not a parsed result.
    QTest::newRow("brush fails") << "brush" << false << Tool::Highlighter;
    QTest::newRow("empty fails") << "" << false << Tool::Highlighter;
    // Tool values are not accepted as text: 2 would be Arrow by position, yet it has to fail.
    QTest::newRow("number fails") << "2" << false << Tool::Highlighter;
}

void LivePenModelTest::parseTool()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(Tool, tool);
    Tool out = Tool::Highlighter;  // failures leave it alone
    // The qualifier is needed because the slot of the same name hides the free function inside
    // this class.
    QCOMPARE(livepen::parseTool(text, &out), ok);
    QCOMPARE(out, tool);
}

void LivePenModelTest::toolNamesAndLabels()
{
    // The order of both lists is the order of the enum, since the loop casts the index to Tool. A
    // tool inserted in the middle of the enum shifts all later entries here.
    const QStringList names{"Pen", "Highlighter", "Arrow", "Line", "Ellipse", "Rectangle", "Eraser", "Laser"};
    const QStringList labels{"펜", "형광펜", "화살표", "직선", "타원", "사각형", "지우개 (획 단위)", "레이저 포인터"};
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(toolName(Tool(i)), names.at(i));
        QCOMPARE(toolLabel(Tool(i)), labels.at(i));
        Tool read = Tool::Pen;
        // Each name must read back as its own tool, so text written with toolName can be parsed
        // again.
        QVERIFY(livepen::parseTool(names.at(i), &read));
        QCOMPARE(read, Tool(i));
    }
    // Values outside the enum give Pen as the name but an empty label. Tool(8) is the first value
    // past Laser.
    QCOMPARE(toolName(Tool(12)), QStringLiteral("Pen"));
    QCOMPARE(toolName(Tool(-1)), QStringLiteral("Pen"));
    QCOMPARE(toolLabel(Tool(8)), QString());
    QCOMPARE(displayName(), QStringLiteral("라이브 펜"));
}

void LivePenModelTest::parseColour_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QColor>("colour");
    // Failing rows expect this colour, which parseColour() also puts in its output before the
    // call, so a failed parse must not write to it.
    const QColor untouched(1, 2, 3);
    // A single digit from 1 to 9 is a palette number counted from one, so 1 is palette index 0.
    // The QRgb constructor of QColor ignores the top byte, so these expected colours are opaque
    // although that byte is zero.
    QTest::newRow("1 is red") << "1" << true << QColor(QRgb(0xFF3B47));
    QTest::newRow("3 is yellow") << "3" << true << QColor(QRgb(0xFFE62E));
    QTest::newRow("9 is black") << "9" << true << QColor(QRgb(0x000000));
    QTest::newRow("red") << "red" << true << QColor(QRgb(0xFF3B47));
    QTest::newRow("RED with blanks") << "  RED " << true << QColor(QRgb(0xFF3B47));
    QTest::newRow("magenta") << "Magenta" << true << QColor(QRgb(0xFF3DE0));
    QTest::newRow("0 fails") << "0" << false << untouched;
    QTest::newRow("10 fails") << "10" << false << untouched;
    QTest::newRow("12 fails") << "12" << false << untouched;
    QTest::newRow("-1 fails") << "-1" << false << untouched;
    QTest::newRow("six digits") << "00FF00" << true << QColor(0, 255, 0);
    QTest::newRow("hash six digits") << "#00ff00" << true << QColor(0, 255, 0);
    // Eight digits are read as alpha, red, green, blue: 80 FF 00 00 is red with alpha 128. The
    // next row would be a half-transparent red if alpha came last; here ff is the alpha and 80 the
    // blue.
    QTest::newRow("eight digits alpha first") << "80FF0000" << true << QColor(255, 0, 0, 128);
    QTest::newRow("ff000080 is blue-ish opaque") << "ff000080" << true << QColor(0, 0, 0x80, 255);
    QTest::newRow("#12345 fails") << "#12345" << false << untouched;
    // Only the length separates the two number forms: six digits are a hex colour even when all
    // are decimal, while 10 and 12 are neither a palette number nor a hex colour.
    QTest::newRow("123456 is no palette number") << "123456" << true << QColor(QRgb(0x123456));
    QTest::newRow("#rgb") << "#f00" << true << QColor(255, 0, 0);
    QTest::newRow("svg name without hash fails") << "navy" << false << untouched;
    QTest::newRow("empty fails") << "   " << false << untouched;
}

void LivePenModelTest::parseColour()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QColor, colour);
    QColor out(1, 2, 3);
    QCOMPARE(livepen::parseColour(text, &out), ok);
    // Comparing rgba() includes the alpha channel, which the eight-digit rows depend on.
    QCOMPARE(out.rgba(), colour.rgba());
}

void LivePenModelTest::paletteAndFades()
{
    QCOMPARE(palette().size(), 9);
    // Equal addresses show that palette() returns a reference to one lasting list, not a new list
    // for each call.
    QCOMPARE(&palette(), &palette());
    for (const QColor& colour : palette())
        QCOMPARE(colour.alpha(), 255);
    QCOMPARE(palette().at(7), QColor(Qt::white));
    QCOMPARE(colourLabel(0), QStringLiteral("빨강"));
    QCOMPARE(colourLabel(4), QStringLiteral("하늘색"));
    QCOMPARE(colourLabel(8), QStringLiteral("검정"));
    // Labels are indexed from zero, unlike the numbers parseColour accepts, so 9 is already past
    // the end and gives an empty string.
    QCOMPARE(colourLabel(9), QString());
    QCOMPARE(colourLabel(-1), QString());
    QCOMPARE(fadeChoices(), (QList<int>{0, 3, 5, 10}));
}

void LivePenModelTest::apiTypes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::newRow("telestrator") << "telestrator" << true;
    QTest::newRow("LivePen with blanks") << " LivePen " << true;
    QTest::newRow("LIVEPEN") << "LIVEPEN" << true;
    // Blanks are trimmed at the ends only; one inside the word makes it a different, unknown type.
    // Pen is a tool word but not an API type.
    QTest::newRow("Live Pen") << "Live Pen" << false;
    QTest::newRow("Pen") << "Pen" << false;
}

void LivePenModelTest::apiTypes()
{
    QFETCH(QString, text);
    QTEST(isApiType(text), "ok");
}

void LivePenModelTest::pressureFactor_data()
{
    QTest::addColumn<double>("pressure");
    QTest::addColumn<double>("factor");
    // A negative or NaN pressure means none was reported and leaves the width unchanged. Zero is a
    // real reading and gives the thinnest factor, 0.25.
    QTest::newRow("none") << -1.0 << 1.0;
    QTest::newRow("not a number") << qQNaN() << 1.0;
    QTest::newRow("zero") << 0.0 << 0.25;
    // The curve is 0.25 + 1.25 * p^0.9. At 0.5 that is about 0.92, a little above the
    // straight-line value of 0.875. Pressure above 1 is held at 1, so the factor never passes 1.5.
    QTest::newRow("half") << 0.5 << std::pow(0.5, 0.9) * 1.25 + 0.25;
    QTest::newRow("full") << 1.0 << 1.5;
    QTest::newRow("beyond full") << 2.0 << 1.5;
}

void LivePenModelTest::pressureFactor()
{
    QFETCH(double, pressure);
    QFETCH(double, factor);
    QCOMPARE(livepen::pressureFactor(pressure), factor);
}

void LivePenModelTest::widths()
{
    // A highlighter of width 6 is 18 pixels wide on a 1080-pixel frame.
    const Stroke highlighter = stroke(Tool::Highlighter, {{0.5f, 0.5f, -1, 0}});
    // The highlighter is three times as wide as its nominal width: 6 * 3 * 1080 / 1080 = 18.
    QCOMPARE(widthAt(highlighter, 0, canvas(1920, 1080)), 18.0);
    QCOMPARE(maxWidth(highlighter, canvas(1920, 1080)), 18.0);
    // A pen of width 1 on a 100-pixel-high canvas is held at the 0.6 floor.
    const Stroke thin = stroke(Tool::Pen, {{0.5f, 0.5f, -1, 0}}, 1);
    // Unclamped, the width would be 1 * 100 / 1080, about 0.09 pixels.
    QCOMPARE(widthAt(thin, 0, canvas(178, 100)), 0.6);
    QCOMPARE(maxWidth(thin, canvas(178, 100)), 0.6);

    // Pressure scales the width only with the stroke's pressure flag, and
    // only for a point of the stroke.
    Stroke pressed = stroke(Tool::Pen, {{0.5f, 0.5f, 0, 0}, {0.6f, 0.5f, 1, 10}}, 10);
    // The flag is still off, so the recorded pressure of 0 is ignored and the width stays 10. Once
    // it is on, the same point gets 10 * 0.25 = 2.5.
    QCOMPARE(widthAt(pressed, 0, canvas(1920, 1080)), 10.0);
    pressed.pressure = true;
    QCOMPARE(widthAt(pressed, 0, canvas(1920, 1080)), 2.5);
    QCOMPARE(widthAt(pressed, 1, canvas(1920, 1080)), 15.0);
    // Index 5 is past the two points, so no pressure applies and the plain width comes back.
    QCOMPARE(widthAt(pressed, 5, canvas(1920, 1080)), 10.0);
    // The fully pressed point decides: 10 * 2160 / 1080 * 1.5 = 30.
    QCOMPARE(maxWidth(pressed, canvas(1920, 2160)), 30.0);

    const Stroke laser = stroke(Tool::Laser, {{0.5f, 0.5f, -1, 0}}, 4);
    QCOMPARE(maxWidth(laser, canvas(1920, 1080)), 12.0);
}

void LivePenModelTest::fadeOpacityAndExpiry_data()
{
    QTest::addColumn<qint64>("now");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<bool>("expired");
    QTest::newRow("right after the end") << qint64(10'000) << 1.0 << false;
    QTest::newRow("fade time") << qint64(13'000) << 1.0 << false;
    // The stroke stays opaque for the fade time after its end, until 10,000 + 3,000, then fades
    // linearly over 500 ms. Half of that has passed at 13,250. It counts as expired from the
    // moment its opacity reaches zero.
    QTest::newRow("half faded") << qint64(13'250) << 0.5 << false;
    QTest::newRow("faded out") << qint64(13'500) << 0.0 << true;
    QTest::newRow("long after") << qint64(20'000) << 0.0 << true;
}

void LivePenModelTest::fadeOpacityAndExpiry()
{
    QFETCH(qint64, now);
    Stroke s = stroke(Tool::Pen, {{0.1f, 0.1f, -1, 0}});
    s.fade = 3000;
    s.finished = true;
    // Start and end differ so that counting from the wrong one shows: from the start, the stroke
    // would be gone by 12,500, but the row at 13,000 expects full opacity.
    s.start = 9000;
    s.end = 10'000;
    QTEST(strokeOpacity(s, now), "opacity");
    QTEST(expired(s, now), "expired");

    // Without a fade, unfinished, or read from a text (no end), nothing fades.
    Stroke stays = s;
    stays.fade = 0;
    QCOMPARE(strokeOpacity(stays, now), 1.0);
    QVERIFY(!expired(stays, now));
    Stroke drawing = s;
    drawing.finished = false;
    QCOMPARE(strokeOpacity(drawing, now), 1.0);
    QVERIFY(!expired(drawing, now));
    Stroke read = s;
    read.end = -1;
    QVERIFY(!expired(read, now));
}

void LivePenModelTest::laserOpacityAndExpiry_data()
{
    QTest::addColumn<qint64>("now");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<bool>("expired");
    // The last point is 950 ms old here, but the end only 850 ms, so the later of the two keeps
    // the trail alive. Its opacity as a whole is still 1, with no ramp; the gradual fading is what
    // laserAlpha gives for a single time.
    QTest::newRow("end only 850 ms ago") << qint64(5950) << 1.0 << false;
    QTest::newRow("both 900 ms ago") << qint64(6000) << 0.0 << true;
}

void LivePenModelTest::laserOpacityAndExpiry()
{
    QFETCH(qint64, now);
    // The last point was drawn at 5,000 ms, the trail ended at 5,100 ms.
    Stroke laser = stroke(Tool::Laser, {{0.1f, 0.1f, -1, 0}, {0.2f, 0.1f, -1, 1000}});
    laser.start = 4000;
    laser.finished = true;
    laser.end = 5100;
    QTEST(strokeOpacity(laser, now), "opacity");
    QTEST(expired(laser, now), "expired");

    Stroke drawing = laser;
    drawing.finished = false;
    QCOMPARE(strokeOpacity(drawing, now + 100'000), 1.0);
    QVERIFY(!expired(drawing, now + 100'000));
    // A laser without points has nothing to show, so it is expired at once, even at time 0, before
    // its end.
    Stroke empty = laser;
    empty.points.clear();
    QCOMPARE(strokeOpacity(empty, 0), 0.0);
    QVERIFY(expired(empty, 0));

    QCOMPARE(laserAlpha(1000, 1000), 1.0);
    // A laser point fades linearly over 900 ms, so 450 ms leaves half. A clock earlier than the
    // point gives 1, not more.
    QCOMPARE(laserAlpha(1000, 1450), 0.5);
    QCOMPARE(laserAlpha(1000, 1900), 0.0);
    QCOMPARE(laserAlpha(1000, 5000), 0.0);
    QCOMPARE(laserAlpha(1000, 500), 1.0);
}

void LivePenModelTest::sampleCounts_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<int>("count");
    QTest::newRow("10 px at 1") << 10.0 << 1.0 << 11;
    // The step is never finer than 0.25 pixels, so 10 / 0.25 = 40 steps. There is one more sample
    // than steps, because both ends are included.
    QTest::newRow("10 px at 0.1 steps 0.25") << 10.0 << 0.1 << 41;
    // The cap of 256 steps per segment wins over the spacing, so samples on a long segment lie
    // further apart than asked. This row also ends at x 1256, beyond the 1024-pixel canvas, and
    // the point is not pulled back.
    QTest::newRow("1000 px at 1 cut into 256 steps") << 1000.0 << 1.0 << 257;
    QTest::newRow("0.1 px is one step") << 0.1 << 1.0 << 2;
}

void LivePenModelTest::sampleCounts()
{
    QFETCH(double, length);
    QFETCH(double, spacing);
    // A straight two-point segment on a 1024 x 1000 canvas (exact in floats).
    const Stroke line = stroke(Tool::Pen, {{0.25f, 0.5f, -1, 0}, {float(0.25 + length / 1024), 0.5f, -1, 10}});
    const QList<Sample> out = samples(line, canvas(1024, 1000), spacing);
    QTEST(int(out.size()), "count");
    QVERIFY(near(out.constFirst().position, QPointF(256, 500)));
    QVERIFY(qAbs(out.constLast().position.x() - (256 + length)) < 1e-3);
}

void LivePenModelTest::samplesFollowTheCurveAndWidths()
{
    // Widths run linearly from one point's pressure width to the next.
    Stroke s = stroke(Tool::Pen, {{0, 0, 0, 0}, {10.0f / 1024, 0, 1, 10}}, 10);
    s.pressure = true;
    s.smoothing = false;
    const QList<Sample> line = samples(s, canvas(1024, 1080), 1);
    QCOMPARE(line.size(), 11);
    QCOMPARE(line.at(0).width, 2.5);
    // This is the middle of the two widths, (2.5 + 15) / 2. Interpolating the pressure instead
    // would give about 9.2.
    QCOMPARE(line.at(5).width, 8.75);
    QCOMPARE(line.at(10).width, 15.0);

    // A smoothed stroke of three or more points follows the curve of
    // smoothPath; a part of it starts at point first.
    Stroke curve = stroke(Tool::Pen, {{0.1f, 0.1f, -1, 0}, {0.3f, 0.4f, -1, 0}, {0.5f, 0.1f, -1, 0}}, 6);
    const Geometry g = canvas(1000, 1000);
    const QList<Sample> whole = samples(curve, g, 2);
    QList<QPointF> pixels;
    for (const Point& point : curve.points)
        pixels.append(g.map(point));
    const QPainterPath path = smoothPath(pixels);
    // The number of steps comes from the straight distance between the points, not the curve
    // length: 360.6 / 2 rounds up to 181. Sample 181 is therefore the second point itself, shared
    // by both segments.
    const int firstSegment = int(std::ceil(std::hypot(200, 300) / 2));
    QVERIFY(near(whole.at(firstSegment).position, pixels.at(1)));
    const int k = firstSegment / 2;
    const double u = double(k) / firstSegment, v = 1 - u;
    // This evaluates the first cubic of the path by hand. Element 0 is the start, 1 and 2 are the
    // control points and 3 is the end.
    const QPointF onCurve = QPointF(path.elementAt(0)) * (v * v * v) + QPointF(path.elementAt(1)) * (3 * v * v * u)
        + QPointF(path.elementAt(2)) * (3 * v * u * u) + QPointF(path.elementAt(3)) * (u * u * u);
    QVERIFY(near(whole.at(k).position, onCurve));
    // The curve bends away from the straight line between the points.
    QVERIFY(qAbs(onCurve.y() - (pixels.at(0).y() + (onCurve.x() - pixels.at(0).x()) * 1.5)) > 10);
    // Without smoothing the same points give straight segments.
    curve.smoothing = false;
    const QPointF straight = samples(curve, g, 2).at(k).position;
    QVERIFY(near(straight, pixels.at(0) + (pixels.at(1) - pixels.at(0)) * u));
    curve.smoothing = true;
    // A last index of -1 means the last point. The tail repeats the joining point as its first
    // sample, so it has 182 of the 363 samples.
    const QList<Sample> tail = samples(curve, g, 2, 1, -1);
    QVERIFY(near(tail.constFirst().position, QPointF(300, 400)));
    QCOMPARE(tail.size(), whole.size() - firstSegment);
    // first and last are clamped to the points.
    QCOMPARE(samples(curve, g, 2, 7, 1).size(), 1);
    QCOMPARE(samples(curve, g, 2, -3, 0).size(), 1);
    QVERIFY(samples(stroke(Tool::Pen, {}), g, 1).isEmpty());
}

void LivePenModelTest::smoothPathThroughPoints()
{
    QVERIFY(smoothPath({}).isEmpty());
    // A dot: Qt keeps no line to the point it stands on, so the path is
    // the one point.
    const QPainterPath dot = smoothPath({QPointF(5, 5)});
    QCOMPARE(dot.currentPosition(), QPointF(5, 5));
    QCOMPARE(dot.boundingRect(), QRectF(5, 5, 0, 0));

    // One cubic per pair; control points from the neighbours (ends clamped).
    const QList<QPointF> p{QPointF(0, 0), QPointF(60, 0), QPointF(60, 60)};
    const QPainterPath path = smoothPath(p);
    // The path holds one move element, then three elements for each cubic: two control points and
    // an end point.
    QCOMPARE(path.elementCount(), 1 + 3 * 2);
    QVERIFY(near(QPointF(path.elementAt(1)), p[0] + (p[1] - p[0]) / 6.0));
    // With these points the controls around the middle one are (50, -10) and (70, 10). They lie
    // opposite each other about (60, 0), so the two cubics meet without a corner.
    QVERIFY(near(QPointF(path.elementAt(2)), p[1] - (p[2] - p[0]) / 6.0));
    QVERIFY(near(QPointF(path.elementAt(3)), p[1]));
    QVERIFY(near(QPointF(path.elementAt(4)), p[1] + (p[2] - p[0]) / 6.0));
    QVERIFY(near(QPointF(path.elementAt(5)), p[2] - (p[2] - p[1]) / 6.0));
    QVERIFY(near(QPointF(path.elementAt(6)), p[2]));
}

void LivePenModelTest::zeroLengthArrow()
{
    const Stroke arrow = stroke(Tool::Arrow, {{0.1f, 0.5f, -1, 0}, {0.1f, 0.5f, -1, 0}});
    const Geometry g = canvas(1920, 1080);
    const QPainterPath shaft = shapePath(arrow, g);
    // With no length there is no direction, so the shaft must collapse onto the start point and
    // not contain NaN.
    for (int i = 0; i < shaft.elementCount(); ++i)
        QVERIFY(near(QPointF(shaft.elementAt(i)), QPointF(192, 540)));
    // Without this check an empty path would pass the loop above without comparing anything.
    QVERIFY(shaft.elementCount() >= 1);
    QVERIFY(arrowHead(arrow, g).isEmpty());
}

void LivePenModelTest::arrowShaftAndHead()
{
    // Width 6 on 1080 lines: head length max(14, 24) = 24 pixels.
    const Stroke arrow = stroke(Tool::Arrow, {{0, 0.5f, -1, 0}, {0.1f, 0.5f, -1, 0}});
    const Geometry g = canvas(1000, 1080);
    const QPainterPath shaft = shapePath(arrow, g);
    // The shaft stops at x 85.6, short of the tip but inside the head, whose base is at x 76. The
    // line end stays covered and does not blunt the tip.
    QVERIFY(near(QPointF(shaft.elementAt(1)), QPointF(100 - 0.6 * 24, 540)));
    const QPainterPath head = arrowHead(arrow, g);
    QVERIFY(near(QPointF(head.elementAt(0)), QPointF(100, 540)));
    QVERIFY(near(QPointF(head.elementAt(1)), QPointF(76, 540 + 0.45 * 24)));
    QVERIFY(near(QPointF(head.elementAt(2)), QPointF(76, 540 - 0.45 * 24)));
    // A short arrow's head is its length; under a pixel there is none.
    const Stroke shortArrow = stroke(Tool::Arrow, {{0, 0.5f, -1, 0}, {0.01f, 0.5f, -1, 0}});
    // The arrow is 10 pixels long, so the head shrinks from 24 to 10 and its base falls on the
    // start. The half width shrinks with it, to 4.5.
    QVERIFY(near(QPointF(arrowHead(shortArrow, g).elementAt(1)), QPointF(0, 540 + 0.45 * 10)));
    const Stroke tiny = stroke(Tool::Arrow, {{0, 0.5f, -1, 0}, {0.0005f, 0.5f, -1, 0}});
    QVERIFY(arrowHead(tiny, g).isEmpty());
    QVERIFY(arrowHead(stroke(Tool::Line, arrow.points), g).isEmpty());
}

void LivePenModelTest::shapeOutlines()
{
    // The offset is added after scaling: 0.5 * 1000 + 10 = 510 and 0.6 * 1000 + 20 = 620.
    const Geometry g{1000, 1000, 10, 20};
    // The bottom right corner comes first, as in a drag up and to the left. Rectangle and ellipse
    // must still have a positive size, while a line keeps its drawing order.
    const QList<Point> corners{{0.5f, 0.6f, -1, 0}, {0.1f, 0.2f, -1, 0}};
    QVERIFY(near(shapePath(stroke(Tool::Rectangle, corners), g).boundingRect(), QRectF(110, 220, 400, 400)));
    QVERIFY(near(shapePath(stroke(Tool::Ellipse, corners), g).boundingRect(), QRectF(110, 220, 400, 400)));
    const QPainterPath line = shapePath(stroke(Tool::Line, corners), g);
    QVERIFY(near(QPointF(line.elementAt(0)), QPointF(510, 620)));
    QVERIFY(near(QPointF(line.elementAt(1)), QPointF(110, 220)));
    QVERIFY(shapePath(stroke(Tool::Rectangle, {}), g).isEmpty());
}

void LivePenModelTest::bounds()
{
    const Geometry g = canvas(1000, 1080);
    QVERIFY(livepen::bounds(stroke(Tool::Pen, {}), g).isEmpty());

    // Margin: half the largest width plus 2 pixels (6 / 2 + 2 = 5).
    Stroke pen = stroke(Tool::Pen, {{0.1f, 0.1f, -1, 0}, {0.2f, 0.1f, -1, 0}, {0.2f, 0.2f, -1, 0}});
    pen.smoothing = false;
    QVERIFY(near(livepen::bounds(pen, g), QRectF(QPointF(95, 103), QPointF(205, 221))));
    // The new tail from index 2 includes the point it joins.
    QVERIFY(near(livepen::bounds(pen, g, 2), QRectF(QPointF(195, 103), QPointF(205, 221))));
    // A first index past the end is clamped, so 9 gives the same box as 3, the number of points.
    QVERIFY(near(livepen::bounds(pen, g, 9), livepen::bounds(pen, g, 3)));
    // Smoothing leaves room for the curve: a third of the longest step (108).
    pen.smoothing = true;
    // A control point lies a sixth of the distance between two neighbours from its point, at most
    // two steps, so a third of the longest step covers it. Here 108 / 3 = 36 is added to the
    // margin of 5 on each side.
    QVERIFY(near(livepen::bounds(pen, g, 2), QRectF(QPointF(159, 67), QPointF(241, 257))));

    // Shapes: the rectangle of their two points; an arrow grows by its head too.
    const Stroke rect = stroke(Tool::Rectangle, {{0.3f, 0.5f, -1, 0}, {0.1f, 0.1f, -1, 0}});
    QVERIFY(near(livepen::bounds(rect, g), QRectF(QPointF(95, 103), QPointF(305, 545))));
    const Stroke arrow = stroke(Tool::Arrow, rect.points);
    // The box of the rectangle grows by the head length of 24 on every side: 95 - 24 = 71 and 545
    // + 24 = 569.
    QVERIFY(near(livepen::bounds(arrow, g), QRectF(QPointF(71, 79), QPointF(329, 569))));
}

// This main sets up only a QCoreApplication, so the tests run without a display; a test that needs
// fonts or pixmaps would need another main. The moc include has to follow the class, because
// Q_OBJECT is used in a source file.
QTEST_GUILESS_MAIN(LivePenModelTest)
#include "tst_livepenmodel.moc"
