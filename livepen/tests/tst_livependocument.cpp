// The live pen document and its drawing text: beginning, extending and
// ending strokes by id, the stroke and point limits, the stroke eraser with
// its swept segment, undo and redo with their limits, clearing beside a hand
// still drawing, pruning of faded strokes and laser tails, the aspect, and
// the text form written and read back all or nothing.
#include "livepen/document.h"

#include <QRandomGenerator>
#include <cstring>
#include <QTest>

using namespace tolv;
using namespace tolv::livepen;

namespace {

// Fields not set here keep the defaults of Settings, and the expected texts lean on them: a
// default pen given a pressure is written as "Pen;#ffff3b47;6;p;s", so pressure and smoothing
// start on.
Settings pen(Tool tool = Tool::Pen, double width = 6)
{
    // Starting from the defaults lets a test change one field, such as fade or colour, and leave
    // the rest alone.
    Settings s;
    s.tool = tool;
    s.width = width;
    return s;
}

// A finished stroke through the points, drawn at time 0.
quint32 draw(Document& d, QList<QPointF> points, const Settings& settings = pen())
{
    // The list is taken by value so that the first point can be removed for begin and the rest go
    // to extend. It must hold at least one point, as takeFirst has nothing to take from an empty
    // list. The pressure -1 means none was given.
    const quint32 id = d.begin(settings, points.takeFirst(), -1, 0, QString());
    for (const QPointF& p : std::as_const(points))
        d.extend(id, p, -1, 0);
    // Ending the stroke is what records its undo step, so each call adds one Add to the undo
    // stack.
    d.end(id, 0);
    return id;
}

// The ids come out in the order of the list, so a comparison checks the place of a stroke as well
// as its presence.
QList<quint32> ids(const Document& d)
{
    QList<quint32> out;
    for (const Stroke& s : d.strokes)
        out.append(s.id);
    return out;
}

// The two strokes of the text example: a red dot drawn with pressure and a
// cyan arrow.
const QString kExample = QStringLiteral("ZEVOPEN 1\n"
                                        "Pen;#ffff3b47;6;p;s;0.25,0.5,0.8\n"
                                        "Arrow;#ff20e6ff;8;-;s;0.1,0.1 0.4,0.3");

// Each line brings its own line feed in front, so the text ends without one, and a count of 0
// would give the bare header, which is an empty drawing. All the strokes lie on the same diagonal
// from 0.5,0.5 to 0.6,0.6.
QString strokeLines(int count)
{
    QString text = QStringLiteral("ZEVOPEN 1");
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("\nPen;#ffff0000;4;-;s;0.5,0.5 0.6,0.6");
    return text;
}

} // namespace

// Qt Test runs each private slot as a test of its own, except that a slot ending in _data supplies
// the rows for the slot of the same name. The tests build their own documents, so none depends on
// what another has left behind.
class LivePenDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void aspect();
    void beginTakesTheSettings();
    void strokeLimitSparesLasersAndErasers();
    void freehandPointSpacingAndLimit();
    void shapesKeepTwoPoints();
    void idsAndActivity();
    void quickEraserDragCrossesAStroke();
    void eraserReach_data();
    void eraserReach();
    void eraserTapOnADotUndoneAndRedone();
    void eraserTouchingNothingRecordsNothing();
    void eraserTestsOnlyNearItsMoveWithinItsWork();
    void undoOfAnErasedStrokeThenOfTheStroke();
    void redoStackAndUndoLimit();
    void clearBesideAStrokeBeingDrawn();
    void addStrokeAndEndAll();
    void pruneRemovesFadedStrokesAndTheirHistory();
    void pruneShortensLaserTrails();
    void animatingAndFrozen();

    void writesTheExample();
    void readsTheExample();
    void writesOnlyFinishedStrokes();
    void pressuresAndNumbers();
    void numbersMatchFixedNotation();
    void numbersReadAsTheFrameworkReadsThem();
    void refusalsLeaveTheOldStrokes_data();
    void refusalsLeaveTheOldStrokes();
    void readingForms();
    void readPointsAreClamped();
    void readingReplacesTheDrawing();
    void readingWhileAStrokeIsDrawn();
    void roundTripOfRandomDrawings();
};

// A refused aspect keeps the value from before. The values 20 and 0.05 are refused while 0.06 is
// taken, and what is not finite is refused as well.
void LivePenDocumentTest::aspect()
{
    Document d;
    QCOMPARE(d.aspect, 16.0 / 9.0);
    const quint64 revision = d.revision;
    d.setAspect(20);
    d.setAspect(0.05);
    d.setAspect(qInf());
    d.setAspect(qQNaN());
    QCOMPARE(d.aspect, 16.0 / 9.0);
    d.setAspect(0.06);
    QCOMPARE(d.aspect, 0.06);
    // Even the accepted change to 0.06 leaves the revision as it was, so the revision cannot be
    // used to notice a new aspect.
    QCOMPARE(d.revision, revision);
    // The constructor has the same rule as setAspect, but with no older value to keep it falls
    // back to 16:9, as 25 shows.
    QCOMPARE(Document(4.0 / 3.0).aspect, 4.0 / 3.0);
    QCOMPARE(Document(25).aspect, 16.0 / 9.0);
}

void LivePenDocumentTest::beginTakesTheSettings()
{
    Document d;
    // The values here lie outside their ranges to show the clamping: width 100 becomes 64, a fade
    // of 900 s becomes 600 s, the point -3,2 becomes -0.5,1.5 and the pressure 1.7 becomes 1.
    Settings s = pen(Tool::Pen, 100);
    s.colour = QColor();  // invalid: palette red
    s.fade = 900;
    s.smoothing = false;
    const quint32 id = d.begin(s, QPointF(-3, 2), 1.7, 5000, QStringLiteral("web-1"));
    QCOMPARE(id, 1u);
    const Stroke& stroke = d.strokes.constFirst();
    QCOMPARE(stroke.colour, palette().constFirst());
    QCOMPARE(stroke.width, 64.0f);
    // The setting counts the fade in seconds and the stroke in milliseconds.
    QCOMPARE(stroke.fade, 600'000);
    QVERIFY(stroke.pressure);
    QVERIFY(!stroke.smoothing);
    QVERIFY(!stroke.finished);
    QCOMPARE(stroke.start, 5000);
    // An end of -1 marks a stroke that has no end time yet.
    QCOMPARE(stroke.end, -1);
    QCOMPARE(stroke.source, QStringLiteral("web-1"));
    QCOMPARE(stroke.revision, 1u);
    // The time of a point is measured from the start of its stroke, so the first point has 0
    // although the stroke began at 5000.
    QCOMPARE(stroke.points, (QList<Point>{{-0.5f, 1.5f, 1.0f, 0}}));
    QCOMPARE(d.nextId, 2u);

    // Pressure counts only for the Pen, with the setting on and a pressure given.
    s = pen(Tool::Highlighter, qQNaN());
    s.fade = 3;
    // The reference points into the list of strokes, which the next begin may move in memory. It
    // is therefore read in full before another stroke is begun.
    const Stroke& highlighter = d.strokes.at(d.indexOf(d.begin(s, QPointF(0.5, 0.5), 0.5, 0, QString())));
    QVERIFY(!highlighter.pressure);
    // A width that is not a number cannot be clamped, so the default of 6 is used instead.
    QCOMPARE(highlighter.width, 6.0f);
    QCOMPARE(highlighter.fade, 3000);
    QVERIFY(!d.strokes.at(d.indexOf(d.begin(pen(), QPointF(0.5, 0.5), -1, 0, QString()))).pressure);
    s = pen();
    s.pressure = false;
    QVERIFY(!d.strokes.at(d.indexOf(d.begin(s, QPointF(0.5, 0.5), 0.5, 0, QString()))).pressure);
    // The laser never fades by the setting: its trail dies on its own.
    s = pen(Tool::Laser);
    s.fade = 10;
    // A pressure that is not a number counts as no pressure and is kept as -1.
    const Stroke& laser = d.strokes.at(d.indexOf(d.begin(s, QPointF(0.5, 0.5), qQNaN(), 0, QString())));
    QCOMPARE(laser.fade, 0);
    QCOMPARE(laser.points.constFirst().pressure, -1.0f);

    // A point that is not a number is refused; one beyond the frame is clamped.
    const qsizetype count = d.strokes.size();
    QCOMPARE(d.begin(pen(), QPointF(qQNaN(), 0.5), -1, 0, QString()), 0u);
    QCOMPARE(d.begin(pen(Tool::Eraser), QPointF(0.5, qQNaN()), -1, 0, QString()), 0u);
    QCOMPARE(d.strokes.size(), count);
    // The first extend below has a y that could be used, but its x is not a number, so the whole
    // point is dropped. The second is infinite, which can be clamped: x goes to 1.5 and y to -0.5.
    // That leaves two points in all.
    const quint32 last = d.begin(pen(), QPointF(0.5, 0.5), -1, 0, QString());
    d.extend(last, QPointF(qQNaN(), 0.9), -1, 10);
    d.extend(last, QPointF(qInf(), -qInf()), -1, 10);
    d.end(last, 10);
    QCOMPARE(d.strokes.constLast().points.constLast(), (Point{1.5f, -0.5f, -1, 10}));
    QCOMPARE(d.strokes.constLast().points.size(), 2);
    Document back;
    QVERIFY(back.deserialise(d.serialise()));
}

void LivePenDocumentTest::strokeLimitSparesLasersAndErasers()
{
    Document d;
    // Reading a text fills the document exactly to its limit, so the next begin of a counted tool
    // has to be refused.
    QVERIFY(d.deserialise(strokeLines(Document::kMaxStrokes)));
    QCOMPARE(d.strokeCount(), 2000);
    const quint64 revision = d.revision;
    QCOMPARE(d.begin(pen(), QPointF(0.1, 0.1), -1, 0, QString()), 0u);
    QCOMPARE(d.begin(pen(Tool::Arrow), QPointF(0.1, 0.1), -1, 0, QString()), 0u);
    // A refused begin returns the id 0 and changes nothing a reader of the document could notice.
    QCOMPARE(d.revision, revision);
    QCOMPARE(d.strokes.size(), 2000);

    // A laser trail lies in the list of strokes but is left out of strokeCount, which is the
    // number the limit looks at.
    const quint32 laser = d.begin(pen(Tool::Laser), QPointF(0.1, 0.1), -1, 0, QString());
    QVERIFY(laser != 0);
    QCOMPARE(d.strokeCount(), 2000);
    // The eraser goes down at the lower left, away from the strokes on the diagonal, and removes
    // nothing yet. It is held in erasers under an id from the same counter as the strokes.
    const quint32 eraser = d.begin(pen(Tool::Eraser), QPointF(0.05, 0.95), -1, 0, QString());
    QVERIFY(eraser != 0);
    QVERIFY(d.erasers.contains(eraser));
    // Erasing one stroke makes room again.
    d.extend(eraser, QPointF(0.55, 0.55), -1, 0);
    d.end(eraser, 0);
    // The check asks just that some stroke has gone, because one free place is enough for the next
    // begin.
    QVERIFY(d.strokeCount() < 2000);
    QVERIFY(d.begin(pen(), QPointF(0.1, 0.1), -1, 0, QString()) != 0);
}

void LivePenDocumentTest::freehandPointSpacingAndLimit()
{
    // At this aspect one reference pixel is exactly 1 / 1024 across.
    Document d(1024.0 / 1080);
    // Offsets of 0.3 and 0.5 reference pixels follow. The first is dropped without a new revision;
    // the second is kept, so a distance of exactly half a pixel is enough.
    const quint32 id = d.begin(pen(), QPointF(0.5, 0.5), -1, 1000, QString());
    const quint64 revision = d.revision;
    d.extend(id, QPointF(0.5 + 0.3 / 1024, 0.5), -1, 1100);
    QCOMPARE(d.strokes.constFirst().points.size(), 1);
    QCOMPARE(d.revision, revision);
    d.extend(id, QPointF(0.5 + 0.5 / 1024, 0.5), 0.4, 1100);
    QCOMPARE(d.strokes.constFirst().points.size(), 2);
    // The point came at 1100 in a stroke begun at 1000, hence 100.
    QCOMPARE(d.strokes.constFirst().points.at(1).t, 100);
    QCOMPARE(d.strokes.constFirst().points.at(1).pressure, 0.4f);
    QCOMPARE(d.strokes.constFirst().revision, 2u);
    QCOMPARE(d.revision, revision + 1);
    // Times before the start count as 0, beyond a day as a day.
    d.extend(id, QPointF(0.6, 0.5), -1, 0);
    d.extend(id, QPointF(0.7, 0.5), -1, 1000 + 100'000'000);
    QCOMPARE(d.strokes.constFirst().points.at(2).t, 0);
    QCOMPARE(d.strokes.constFirst().points.at(3).t, 86'400'000);

    // The aspect widens x: 0.3 / 1080 in x is 0.6 reference pixels at 2:1.
    Document wide(2.0);
    // At 2:1 the reference picture is 2160 across and 1080 high, so 0.3 / 1080 of the width is 0.3
    // * 2 = 0.6 pixels and the point is kept. Measured without the aspect it would be 0.3 and
    // would be dropped.
    const quint32 w = wide.begin(pen(), QPointF(0.5, 0.5), -1, 0, QString());
    wide.extend(w, QPointF(0.5 + 0.3 / 1080, 0.5), -1, 0);
    QCOMPARE(wide.strokes.constFirst().points.size(), 2);

    // 20,000 points at most.
    Document full(1.0);
    // With the aspect 1 a step of 1/1000 in x is 1.08 reference pixels, so the spacing rule drops
    // none of the points. Together with the first one, 20,010 are offered and the last ten are
    // ignored.
    const quint32 f = full.begin(pen(), QPointF(0, 0), -1, 0, QString());
    for (int i = 1; i < 20'010; ++i)
        full.extend(f, QPointF((i % 1000) / 1000.0, (i / 1000) / 100.0), -1, 0);
    QCOMPARE(full.strokes.constFirst().points.size(), Document::kMaxPoints);
}

void LivePenDocumentTest::shapesKeepTwoPoints()
{
    Document d;
    const quint32 id = d.begin(pen(Tool::Rectangle), QPointF(0.1, 0.1), -1, 0, QString());
    // A shape has both its points from the moment it begins, so it can be drawn, ended and written
    // without a single extend. Later calls move the second point instead of adding a third.
    QCOMPARE(d.strokes.constFirst().points.size(), 2);
    d.extend(id, QPointF(0.4, 0.3), -1, 50);
    const quint64 revision = d.revision;
    const quint32 strokeRevision = d.strokes.constFirst().revision;
    // Repeating the same place at the same time raises neither the revision of the document nor
    // that of the stroke, so nothing is redrawn for it.
    d.extend(id, QPointF(0.4, 0.3), -1, 50);
    QCOMPARE(d.revision, revision);
    QCOMPARE(d.strokes.constFirst().revision, strokeRevision);
    // A new time alone moves the end.
    d.extend(id, QPointF(0.4, 0.3), -1, 60);
    QCOMPARE(d.strokes.constFirst().points.size(), 2);
    QCOMPARE(d.strokes.constFirst().points.constLast(), (Point{0.4f, 0.3f, -1, 60}));
    QCOMPARE(d.revision, revision + 1);
}

void LivePenDocumentTest::idsAndActivity()
{
    Document d;
    QCOMPARE(d.activeCount(), 0);
    const quint32 a = d.begin(pen(), QPointF(0.1, 0.1), -1, 0, QStringLiteral("mouse"));
    const quint32 laser = d.begin(pen(Tool::Laser), QPointF(0.2, 0.1), -1, 0, QStringLiteral("web"));
    const quint32 eraser = d.begin(pen(Tool::Eraser), QPointF(0.9, 0.9), -1, 0, QStringLiteral("mouse"));
    // Strokes, laser trails and erasers take their ids from one counter, so one id can be passed
    // to extend and end whatever the tool.
    QCOMPARE((QList<quint32>{a, laser, eraser}), (QList<quint32>{1, 2, 3}));
    QCOMPARE(d.activeCount(), 3);
    QVERIFY(d.isActive(a) && d.isActive(laser) && d.isActive(eraser));
    QCOMPARE(d.idOfSource(QStringLiteral("web")), laser);
    // Two hands are active for this source, the pen with id 1 and the eraser with id 3, and the
    // stroke is the one returned.
    QCOMPARE(d.idOfSource(QStringLiteral("mouse")), a);
    // An empty source matches nothing and gives 0, the id that begin also uses for a refusal.
    QCOMPARE(d.idOfSource(QString()), 0u);
    QCOMPARE(d.strokeCount(), 1);

    d.end(a, 10);
    d.end(eraser, 10);
    QVERIFY(!d.isActive(a) && !d.isActive(eraser));
    QCOMPARE(d.activeCount(), 1);
    // A source can be found only while its hand is active, so after both ends it is free for a new
    // stroke.
    QCOMPARE(d.idOfSource(QStringLiteral("mouse")), 0u);
    QCOMPARE(d.undoStack.size(), 1);  // the pen; the eraser removed nothing

    // Ids that match nothing and finished strokes are left alone.
    const quint64 revision = d.revision;
    d.extend(99, QPointF(0.5, 0.5), -1, 20);
    d.extend(a, QPointF(0.5, 0.5), -1, 20);
    d.end(99, 20);
    // A second end must not move the end time from 10 to 30 nor record the stroke a second time,
    // which would leave an undo step too many.
    d.end(a, 30);
    QCOMPARE(d.revision, revision);
    QCOMPARE(d.strokes.constFirst().end, 10);
    QCOMPARE(d.undoStack.size(), 1);
    // A laser trail leaves no step when it ends.
    d.end(laser, 40);
    QCOMPARE(d.undoStack.size(), 1);
}

void LivePenDocumentTest::quickEraserDragCrossesAStroke()
{
    Document d;
    // The line runs down the middle at x = 0.5, and the eraser will pass across it at half its
    // height.
    const quint32 line = draw(d, {QPointF(0.5, 0.1), QPointF(0.5, 0.9)});
    // One move from far left to far right: neither end is near the line.
    const quint32 eraser = d.begin(pen(Tool::Eraser), QPointF(0.05, 0.5), -1, 0, QString());
    // The touch itself is already a test against the strokes, but at x = 0.05 it reaches none.
    QCOMPARE(d.strokes.size(), 1);
    d.extend(eraser, QPointF(0.95, 0.5), -1, 16);
    QVERIFY(d.strokes.isEmpty());
    // Until the eraser is lifted, what it has removed waits in its own action and is not yet on
    // the undo stack.
    QCOMPARE(d.erasers.value(eraser).action.strokes.size(), 1);
    QCOMPARE(d.erasers.value(eraser).action.strokes.constFirst().stroke.id, line);
    // The last place is kept because the next move sweeps the segment from there to its new point.
    // Without it a quick move would be tested just at its ends and would jump over the line.
    QCOMPARE(d.erasers.value(eraser).last, QPointF(0.95, 0.5));
}

// An eraser tests only the segments of the runs of points near its move,
// and with its work given at most that many; strokes left untested stay.
void LivePenDocumentTest::eraserTestsOnlyNearItsMoveWithinItsWork()
{
    Document d;
    // 10,000 points in a band along the top and back along the bottom: the
    // stroke's box is the whole picture, its points far from its middle.
    QList<QPointF> band;
    // The small zigzag in y keeps the points far enough apart. A step of 1/5000 in x is just 0.384
    // reference pixels at 16:9, below half a pixel, while 0.002 in y adds 2.16, so all 10,000
    // points are kept.
    for (int i = 0; i < 5000; ++i)
        band << QPointF(double(i) / 5000.0, 0.05 + 0.002 * (i % 2));
    for (int i = 5000; i > 0; --i)
        band << QPointF(double(i) / 5000.0, 0.95 + 0.002 * (i % 2));
    const quint32 big = draw(d, band);
    QCOMPARE(d.strokes.first().points.size(), 10000);
    // The allowance is passed by pointer and counted down by the calls, so one number can be
    // shared by begin and the moves that follow.
    qint64 work = 100;
    const quint32 eraser = d.begin(pen(Tool::Eraser), QPointF(0.1, 0.5), -1, 0, QString(), &work);
    d.extend(eraser, QPointF(0.9, 0.5), -1, 16, &work);
    QCOMPARE(work, qint64(100 - 2)); // the stroke's box at each point; no segment near enough to test
    QCOMPARE(ids(d), QList<quint32>{big});
    d.end(eraser, 16);

    // Two lines across the move: with work for two tests (a box and a
    // segment) only the newest is erased; with enough work both.
    const quint32 first = draw(d, {QPointF(0.4, 0.3), QPointF(0.4, 0.7)});
    const quint32 second = draw(d, {QPointF(0.6, 0.3), QPointF(0.6, 0.7)});
    const quint32 short1 = d.begin(pen(Tool::Eraser), QPointF(0.1, 0.5), -1, 0, QString());
    work = 2;
    d.extend(short1, QPointF(0.9, 0.5), -1, 16, &work);
    // The begin of this eraser was given no allowance, so both units were spent by the move alone.
    QCOMPARE(work, qint64(0));
    QCOMPARE(ids(d), (QList<quint32>{big, first}));
    // The eraser has to end before the undo below. Its end records the erased line as a step, and
    // otherwise undo would take back the drawing of a line instead.
    d.end(short1, 16);
    QVERIFY(d.undo());
    QCOMPARE(ids(d), (QList<quint32>{big, first, second}));
    work = 1000;
    const quint32 enough = d.begin(pen(Tool::Eraser), QPointF(0.1, 0.5), -1, 0, QString(), &work);
    d.extend(enough, QPointF(0.9, 0.5), -1, 16, &work);
    // The large stroke stays even with work to spare, because its points lie near the top and
    // bottom and the sweep runs through the middle.
    QCOMPARE(ids(d), QList<quint32>{big});
    QVERIFY(work > 0);
}

void LivePenDocumentTest::eraserReach_data()
{
    // A vertical stroke at x = 0.5 on a square drawing; the eraser taps at
    // a distance in reference pixels to its right.
    QTest::addColumn<int>("tool");
    // With this set the stroke is drawn with a pressure of 0.5, otherwise with none.
    QTest::addColumn<bool>("pressure");
    QTest::addColumn<double>("distance");
    QTest::addColumn<bool>("erased");
    // Eraser width 6: radius 7.5; a pen of width 6 adds 3.
    QTest::newRow("pen within 10.5") << int(Tool::Pen) << false << 10.4 << true;
    QTest::newRow("pen beyond 10.5") << int(Tool::Pen) << false << 10.6 << false;
    // A pen with pressure is given 4.5 beyond the radius of the eraser instead of 3, so 7.5 + 4.5
    // = 12. The distance 11.9 would miss the same pen without pressure.
    QTest::newRow("pressure pen within 12") << int(Tool::Pen) << true << 11.9 << true;
    // The highlighter adds 9 for the same width setting of 6, three times what the pen adds: 7.5 +
    // 9 = 16.5.
    QTest::newRow("highlighter within 16.5") << int(Tool::Highlighter) << false << 16.4 << true;
    QTest::newRow("highlighter beyond 16.5") << int(Tool::Highlighter) << false << 16.6 << false;
    // The arrow adds 13, so 7.5 + 13 = 20.5. The tap lies beside the middle of the shaft, so the
    // wider reach holds along the arrow and not just at its tip.
    QTest::newRow("arrow within 20.5") << int(Tool::Arrow) << false << 20.4 << true;
    // A line gets no such extra and has the same limit as the plain pen.
    QTest::newRow("line beyond 10.5") << int(Tool::Line) << false << 10.6 << false;
}

void LivePenDocumentTest::eraserReach()
{
    QFETCH(int, tool);
    QFETCH(bool, pressure);
    QFETCH(double, distance);
    // On a square drawing 1/1080 is one reference pixel in x as in y, so a distance in the table
    // can be divided by 1080 to give the offset.
    Document d(1.0);
    Settings s = pen(Tool(tool));
    const quint32 id = d.begin(s, QPointF(0.5, 0.2), pressure ? 0.5 : -1, 0, QString());
    // The tap at y = 0.5 is 0.3 * 1080 = 324 pixels from either end of the stroke, so the distance
    // to the side alone decides the result.
    d.extend(id, QPointF(0.5, 0.8), pressure ? 0.5 : -1, 0);
    d.end(id, 0);
    QCOMPARE(d.strokes.constFirst().pressure, pressure);
    // The begin alone has to erase here, with no move after it.
    const quint32 eraser = d.begin(pen(Tool::Eraser), QPointF(0.5 + distance / 1080, 0.5), -1, 0, QString());
    QTEST(d.strokes.isEmpty(), "erased");
    d.end(eraser, 0);
}

void LivePenDocumentTest::eraserTapOnADotUndoneAndRedone()
{
    Document d;
    const quint32 before = draw(d, {QPointF(0.1, 0.1), QPointF(0.2, 0.1)});
    // A dot is a stroke of a single point and has no segment, yet the eraser must still find it.
    const quint32 dot = draw(d, {QPointF(0.5, 0.5)});
    const quint32 after = draw(d, {QPointF(0.8, 0.8), QPointF(0.9, 0.8)});
    QCOMPARE(d.undoStack.size(), 3);

    const quint32 eraser = d.begin(pen(Tool::Eraser), QPointF(0.5, 0.5), -1, 0, QString());
    QCOMPARE(ids(d), (QList<quint32>{before, after}));
    QCOMPARE(d.undoStack.size(), 3);  // recorded only at the end
    d.end(eraser, 10);
    QVERIFY(d.erasers.isEmpty());
    QCOMPARE(d.undoStack.size(), 4);
    QCOMPARE(d.undoStack.constLast().kind, Document::Action::Erase);
    QCOMPARE(d.undoStack.constLast().strokes.size(), 1);
    // The index is the place the dot had between its neighbours. Undo puts it back there, which
    // keeps the order of drawing; appending it would place it above the later stroke.
    QCOMPARE(d.undoStack.constLast().strokes.constFirst().index, 1);

    QVERIFY(d.undo());
    QCOMPARE(ids(d), (QList<quint32>{before, dot, after}));
    QVERIFY(d.redo());
    QCOMPARE(ids(d), (QList<quint32>{before, after}));
    QVERIFY(!d.redo());
    // Redo puts the step back on the undo stack with what it needs, so the same erasing can be
    // undone again.
    QVERIFY(d.undo());
    QCOMPARE(ids(d), (QList<quint32>{before, dot, after}));
}

void LivePenDocumentTest::eraserTouchingNothingRecordsNothing()
{
    Document d;
    const quint32 a = draw(d, {QPointF(0.1, 0.1), QPointF(0.2, 0.1)});
    const quint32 b = draw(d, {QPointF(0.1, 0.5), QPointF(0.2, 0.5)});
    const quint32 eraser = d.begin(pen(Tool::Eraser), QPointF(0.9, 0.9), -1, 0, QString());
    d.extend(eraser, QPointF(0.8, 0.95), -1, 0);
    d.end(eraser, 0);
    // An empty step here would make the next undo appear to do nothing. As none was recorded, that
    // undo takes back the second stroke at once.
    QCOMPARE(d.undoStack.size(), 2);
    QVERIFY(d.undo());
    QCOMPARE(ids(d), (QList<quint32>{a}));
    Q_UNUSED(b);
}

void LivePenDocumentTest::undoOfAnErasedStrokeThenOfTheStroke()
{
    Document d;
    const quint32 a = draw(d, {QPointF(0.1, 0.1), QPointF(0.2, 0.1)});
    const quint32 b = draw(d, {QPointF(0.1, 0.5), QPointF(0.3, 0.5)});
    const quint32 c = draw(d, {QPointF(0.1, 0.9), QPointF(0.2, 0.9)});
    // The eraser goes down 0.05 * 1080 = 54 reference pixels above the middle stroke, outside its
    // reach, and crosses it at y = 0.5 on the way to 0.55. The other two strokes are much further
    // away.
    const quint32 eraser = d.begin(pen(Tool::Eraser), QPointF(0.2, 0.45), -1, 0, QString());
    d.extend(eraser, QPointF(0.2, 0.55), -1, 0);
    d.end(eraser, 0);
    QCOMPARE(ids(d), (QList<quint32>{a, c}));
    QVERIFY(d.undo());
    QCOMPARE(ids(d), (QList<quint32>{a, b, c}));
    // The next undo takes back the last stroke drawn, c.
    QVERIFY(d.undo());
    QCOMPARE(ids(d), (QList<quint32>{a, b}));
    QVERIFY(d.undo());
    QCOMPARE(ids(d), (QList<quint32>{a}));
    QVERIFY(d.undo());
    QVERIFY(d.strokes.isEmpty());
    // Three strokes and one erasing made four steps, and the four undos above have used them up.
    QVERIFY(!d.undo());
    // Redo brings them back in order, erasing b again at the end.
    while (d.redo()) {
    }
    QCOMPARE(ids(d), (QList<quint32>{a, c}));
}

void LivePenDocumentTest::redoStackAndUndoLimit()
{
    Document d;
    draw(d, {QPointF(0.1, 0.1)});
    draw(d, {QPointF(0.2, 0.1)});
    QVERIFY(d.undo());
    // The undone stroke waits on the redo stack until it is redone or another stroke is drawn.
    QCOMPARE(d.redoStack.size(), 1);
    // Undoing keeps the redo stack; a new stroke empties it.
    draw(d, {QPointF(0.3, 0.1)});
    QVERIFY(d.redoStack.isEmpty());
    QVERIFY(!d.redo());

    Document many;
    // The dots lie on a grid of 20 columns and get the ids 1 to 201, one more than there are undo
    // steps.
    for (int i = 0; i < 201; ++i)
        draw(many, {QPointF((i % 20) / 20.0, (i / 20) / 20.0)});
    QCOMPARE(many.undoStack.size(), Document::kMaxUndo);
    int undone = 0;
    while (many.undo())
        ++undone;
    QCOMPARE(undone, 200);
    // The oldest step was dropped at the limit, but its stroke was not. So 200 undos remove the
    // strokes 201 down to 2, and the first can no longer be undone.
    QCOMPARE(ids(many), (QList<quint32>{1}));

    // An Add whose stroke has gone is discarded and the next step is taken.
    Document gone;
    const quint32 first = draw(gone, {QPointF(0.1, 0.1)});
    const quint32 second = draw(gone, {QPointF(0.9, 0.9)});
    // Taking the stroke straight out of the list bypasses the history and leaves an Add that
    // refers to nothing.
    gone.strokes.removeAt(gone.indexOf(second));
    QVERIFY(gone.undo());
    QVERIFY(gone.strokes.isEmpty());
    // Just the step that did something is moved to the redo stack, so the discarded one does not
    // come back with a redo.
    QCOMPARE(gone.redoStack.size(), 1);
    QCOMPARE(gone.redoStack.constFirst().strokes.constFirst().stroke.id, first);
}

void LivePenDocumentTest::clearBesideAStrokeBeingDrawn()
{
    Document d;
    const quint32 a = draw(d, {QPointF(0.1, 0.1)});
    const quint32 b = draw(d, {QPointF(0.2, 0.1)});
    // Clearing has to leave this stroke alone because a hand is still extending it under its id.
    // The laser trail stays too, although it has ended.
    const quint32 drawing = d.begin(pen(), QPointF(0.5, 0.5), -1, 0, QStringLiteral("web"));
    const quint32 laser = d.begin(pen(Tool::Laser), QPointF(0.6, 0.5), -1, 0, QString());
    d.end(laser, 0);
    QVERIFY(d.clear());
    QCOMPARE(ids(d), (QList<quint32>{drawing, laser}));
    QCOMPARE(d.undoStack.constLast().kind, Document::Action::Clear);
    QCOMPARE(d.undoStack.constLast().strokes.size(), 2);
    // The strokes are recorded from the last to the first, the second stroke at 1 and then the
    // first at 0. Undo has to go the other way: putting the second back at 1 before the first is
    // there would land it behind the stroke being drawn.
    QCOMPARE(d.undoStack.constLast().strokes.at(0).index, 1);
    QCOMPARE(d.undoStack.constLast().strokes.at(1).index, 0);
    QVERIFY(d.undo());
    QCOMPARE(ids(d), (QList<quint32>{a, b, drawing, laser}));

    Document lasers;
    const quint32 trail = lasers.begin(pen(Tool::Laser), QPointF(0.6, 0.5), -1, 0, QString());
    lasers.end(trail, 0);
    // With nothing to remove but a laser trail, clear returns false and records no step, so there
    // is no undo that does nothing.
    QVERIFY(!lasers.clear());
    QVERIFY(lasers.undoStack.isEmpty());
    QCOMPARE(lasers.strokes.size(), 1);
}

void LivePenDocumentTest::addStrokeAndEndAll()
{
    Document d(1.0);
    // The second point is 0.3 reference pixels below the first on this square drawing, under the
    // spacing that extend asks for as well.
    const QList<Point> points{{0.1f, 0.1f, 0.5f, 0}, {0.1f, 0.1f + 0.3f / 1080, 0.5f, 0}, {0.3f, 0.3f, 0.9f, 0}};
    const quint32 id = d.addStroke(pen(), points, 7000);
    QVERIFY(id != 0);
    const Stroke& stroke = d.strokes.constFirst();
    QVERIFY(stroke.finished);
    QCOMPARE(stroke.end, 7000);
    // The close second point is dropped; every time is 0.
    QCOMPARE(stroke.points, (QList<Point>{{0.1f, 0.1f, 0.5f, 0}, {0.3f, 0.3f, 0.9f, 0}}));
    QCOMPARE(d.undoStack.size(), 1);
    // Without points there is nothing to add, and erasers and lasers leave no lasting stroke, so
    // these three calls return 0 and add nothing.
    QCOMPARE(d.addStroke(pen(), {}, 0), 0u);
    QCOMPARE(d.addStroke(pen(Tool::Eraser), points, 0), 0u);
    QCOMPARE(d.addStroke(pen(Tool::Laser), points, 0), 0u);
    QCOMPARE(d.strokes.size(), 1);

    const quint32 a = d.begin(pen(), QPointF(0.5, 0.5), -1, 0, QString());
    const quint32 eraser = d.begin(pen(Tool::Eraser), QPointF(0.9, 0.9), -1, 0, QString());
    const quint32 laser = d.begin(pen(Tool::Laser), QPointF(0.7, 0.5), -1, 0, QString());
    // All three kinds of active hand are ended with the same time, and the eraser leaves the map
    // as it would with end.
    d.endAll(9000);
    QCOMPARE(d.activeCount(), 0);
    QVERIFY(!d.erasers.contains(eraser));
    QCOMPARE(d.strokes.at(d.indexOf(a)).end, 9000);
    QVERIFY(d.strokes.at(d.indexOf(laser)).finished);
    // The added stroke and the pen make the two steps; the laser and the eraser that touched
    // nothing add none.
    QCOMPARE(d.undoStack.size(), 2);
}

void LivePenDocumentTest::pruneRemovesFadedStrokesAndTheirHistory()
{
    Document d;
    const quint32 stays = draw(d, {QPointF(0.1, 0.1)});
    Settings fading = pen();
    fading.fade = 3;
    // The stroke begins at 9000 and ends at 10,000, so the test can tell that the fade counts from
    // the end.
    const quint32 id = d.begin(fading, QPointF(0.5, 0.5), -1, 9000, QString());
    d.end(id, 10'000);
    QCOMPARE(d.undoStack.size(), 2);
    // The stroke goes at 10,000 + 3,000 + 500 = 13,500. At 13,499 there is nothing to remove and
    // prune returns false.
    QVERIFY(!d.prune(13'499));
    // The stroke needs redrawing from 13,000 on, when its three seconds are over, and the last 500
    // ms are the fade itself. Before that it stands still.
    QVERIFY(d.animating(13'000));
    QVERIFY(!d.animating(12'999));
    const quint64 revision = d.revision;
    QVERIFY(d.prune(13'500));
    QCOMPARE(d.revision, revision + 1);
    QCOMPARE(ids(d), (QList<quint32>{stays}));
    // The Add step leaves together with its stroke, otherwise it would take up a place in the
    // history for something that can no longer be undone.
    QCOMPARE(d.undoStack.size(), 1);
    // Undo takes back the stroke that stays, not the faded one.
    QVERIFY(d.undo());
    QVERIFY(d.strokes.isEmpty());
    QVERIFY(!d.undo());
    QVERIFY(!d.prune(20'000));
}

void LivePenDocumentTest::pruneShortensLaserTrails()
{
    Document d(1.0);
    const quint32 id = d.begin(pen(Tool::Laser), QPointF(0.1, 0.5), -1, 0, QString());
    // One point comes every 100 ms, so the trail has the times 0 to 900.
    for (int i = 1; i < 10; ++i)
        d.extend(id, QPointF(0.1 + i * 0.01, 0.5), -1, i * 100);
    QCOMPARE(d.strokes.constFirst().points.size(), 10);
    const quint32 revision = d.strokes.constFirst().revision;
    QVERIFY(d.prune(1500));
    // At 1500 the first point left, at 500, is 1,000 ms old and the other four are at most 900.
    // The shortened trail counts as a change, so its revision goes up.
    QCOMPARE(d.strokes.constFirst().points.constFirst().t, 500);
    QCOMPARE(d.strokes.constFirst().points.size(), 5);
    QCOMPARE(d.strokes.constFirst().revision, revision + 1);
    // Pruning again at the same time finds nothing to do and reports no change.
    QVERIFY(!d.prune(1500));
    QVERIFY(d.prune(5000));
    // While the laser is still held the last two points stay, however old they are, so the trail
    // does not vanish under the hand.
    QCOMPARE(d.strokes.constFirst().points.size(), 2);
    QCOMPARE(d.strokes.constFirst().points.constFirst().t, 800);
    QVERIFY(d.animating(5000));

    // A finished trail goes 900 ms after both its end and its last point.
    d.end(id, 5000);
    // The last point is from 900, far earlier than the end at 5000, so the later of the two
    // decides: 5,000 + 900 = 5,900.
    QVERIFY(!d.prune(5899));
    QCOMPARE(d.strokes.size(), 1);
    QVERIFY(d.prune(5900));
    QVERIFY(d.strokes.isEmpty());
    QVERIFY(!d.animating(5900));
}

void LivePenDocumentTest::animatingAndFrozen()
{
    Document d;
    QVERIFY(!d.animating(0));
    draw(d, {QPointF(0.1, 0.1)});
    // A stroke without a fade needs no redrawing by time, however late it is.
    QVERIFY(!d.animating(1'000'000));

    const quint64 revision = d.revision;
    // Setting no picture where there is none is not a change, so neither revision moves.
    d.setFrozen(QImage());
    QCOMPARE(d.frozenRevision, 0u);
    QCOMPARE(d.revision, revision);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::green);
    d.setFrozen(picture);
    QCOMPARE(d.frozenRevision, 1u);
    QCOMPARE(d.revision, revision + 1);
    d.setFrozen(QImage());
    QVERIFY(d.frozen.isNull());
    // Taking the picture away counts as a change just as setting it does, so a copy kept for
    // revision 1 is known to be out of date.
    QCOMPARE(d.frozenRevision, 2u);
}

void LivePenDocumentTest::writesTheExample()
{
    Document d;
    // An empty drawing is written as the header alone, without a line feed after it.
    QCOMPARE(d.serialise(), QStringLiteral("ZEVOPEN 1"));
    const quint32 dot = d.begin(pen(), QPointF(0.25, 0.5), 0.8, 0, QString());
    d.end(dot, 0);
    Settings arrow = pen(Tool::Arrow, 8);
    // QColor ignores the alpha part of a QRgb and makes the colour opaque, so it is written with
    // ff in front.
    arrow.colour = QColor(QRgb(0x20E6FF));
    // The arrow is given a pressure of 0.5 but is written with - in the fourth field, because
    // pressure counts for the Pen alone.
    const quint32 a = d.begin(arrow, QPointF(0.1, 0.1), 0.5, 0, QString());
    d.extend(a, QPointF(0.4, 0.3), 0.5, 10);
    d.end(a, 10);
    QCOMPARE(d.serialise(), kExample);
}

void LivePenDocumentTest::readsTheExample()
{
    Document d;
    QVERIFY(d.deserialise(kExample));
    QCOMPARE(d.strokes.size(), 2);
    const Stroke& dot = d.strokes.at(0);
    QCOMPARE(dot.tool, Tool::Pen);
    QCOMPARE(dot.colour, QColor(QRgb(0xFF3B47)));
    QCOMPARE(dot.width, 6.0f);
    QVERIFY(dot.pressure && dot.smoothing && dot.finished);
    // The text holds no times, so every point read gets 0.
    QCOMPARE(dot.points, (QList<Point>{{0.25f, 0.5f, 0.8f, 0}}));
    // A read stroke is finished without a known end time. The fade of 0 goes with this, as there
    // is no end from which to count one.
    QCOMPARE(dot.end, -1);
    QCOMPARE(dot.fade, 0);
    const Stroke& arrow = d.strokes.at(1);
    QCOMPARE(arrow.tool, Tool::Arrow);
    QCOMPARE(arrow.colour, QColor(QRgb(0x20E6FF)));
    QVERIFY(!arrow.pressure);
    QCOMPARE(arrow.points, (QList<Point>{{0.1f, 0.1f, -1, 0}, {0.4f, 0.3f, -1, 0}}));
    QCOMPARE(d.serialise(), kExample);
}

void LivePenDocumentTest::writesOnlyFinishedStrokes()
{
    Document d;
    const quint32 laser = d.begin(pen(Tool::Laser), QPointF(0.1, 0.1), -1, 0, QString());
    d.extend(laser, QPointF(0.3, 0.1), -1, 10);
    // The trail is finished and has two points, so it is its tool that keeps it out of the text,
    // while the pen stroke below is left out because it has not ended.
    d.end(laser, 20);
    d.begin(pen(), QPointF(0.5, 0.5), -1, 0, QString());
    QCOMPARE(d.serialise(), QStringLiteral("ZEVOPEN 1"));
    d.strokes.append(Stroke{});  // a finished stroke without points is skipped too
    d.strokes.last().finished = true;
    QCOMPARE(d.serialise(), QStringLiteral("ZEVOPEN 1"));
}

void LivePenDocumentTest::pressuresAndNumbers()
{
    Document d;
    Settings s = pen(Tool::Highlighter, 12.3);
    // The alpha is written first: 40, 10, 20, 30 becomes 28, 0a, 14, 1e in hexadecimal.
    s.colour = QColor(10, 20, 30, 40);
    s.smoothing = false;
    const quint32 h = d.begin(s, QPointF(1.0, 0.123456), 0.7, 0, QString());
    d.extend(h, QPointF(-0.2, 0.5), 0.2, 0);
    d.end(h, 0);
    // Numbers are rounded and then trimmed: the width 4.999 becomes 5, and 0.000001 has nothing
    // left in five decimals and becomes 0.
    const quint32 p = d.begin(pen(Tool::Pen, 4.999), QPointF(0.000001, 0.5), -1, 0, QString());
    // The stroke began without a pressure, which settles its flag, so the pressure given here is
    // not written.
    d.extend(p, QPointF(0.333333, 0.5), 0.6666, 0);
    d.end(p, 0);
    QCOMPARE(d.serialise(), QStringLiteral("ZEVOPEN 1\n"
                                           "Highlighter;#280a141e;12.3;-;-;1,0.12346 -0.2,0.5\n"
                                           "Pen;#ffff3b47;5;-;s;0,0.5 0.33333,0.5"));

    // With the pressure flag a missing pressure is written as -1 and reads
    // back as none; without it the pressures are not written.
    Document pressed;
    const quint32 q = pressed.begin(pen(), QPointF(0.5, 0.5), 0.25, 0, QString());
    pressed.extend(q, QPointF(0.6, 0.5), -1, 0);
    pressed.end(q, 0);
    QCOMPARE(pressed.serialise(), QStringLiteral("ZEVOPEN 1\nPen;#ffff3b47;6;p;s;0.5,0.5,0.25 0.6,0.5,-1"));
    Document back;
    QVERIFY(back.deserialise(pressed.serialise()));
    QCOMPARE(back.strokes.constFirst().points.at(1).pressure, -1.0f);
    // Pressures may stand in a line whose flag is off. They are accepted, but writing the drawing
    // again leaves them out.
    QVERIFY(back.deserialise(QStringLiteral("ZEVOPEN 1\nPen;#ffff3b47;6;-;s;0.5,0.5,0.25 0.6,0.5")));
    QCOMPARE(back.serialise(), QStringLiteral("ZEVOPEN 1\nPen;#ffff3b47;6;-;s;0.5,0.5 0.6,0.5"));
}

void LivePenDocumentTest::numbersMatchFixedNotation()
{
    // The writer's numbers read as the framework writes fixed notation,
    // trimmed, for every float in the drawing's range (ties aside).
    const auto trimmed = [](QString text) {
        // Zeros are cut only behind a decimal point, as a whole number such as 10 would otherwise
        // become 1.
        if (text.contains(u'.')) {
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
        // A tiny negative value such as -0.000001 is formatted as -0.00000 and trimmed to -0,
        // while the document writes a plain 0.
        return text == QLatin1String("-0") ? QStringLiteral("0") : text;
    };
    QRandomGenerator random(42);
    for (int i = 0; i < 20'000; ++i) {
        // The values run from -0.5 to 1.5, the range in which points are kept, so begin does not
        // clamp them.
        const float x = float(random.bounded(2.0) - 0.5);
        const float pressure = float(random.bounded(1.0));
        Document d;
        const quint32 id = d.begin(pen(), QPointF(x, 0.5), pressure, 0, QString());
        d.end(id, 0);
        // The expected text is made from the coordinate as stored in the stroke, with five
        // decimals, and from the pressure with three.
        const QString expected = QStringLiteral("ZEVOPEN 1\nPen;#ffff3b47;6;p;s;%1,0.5,%2")
                                     .arg(trimmed(QString::number(double(d.strokes.constFirst().points.constFirst().x), 'f', 5)),
                                          trimmed(QString::number(double(pressure), 'f', 3)));
        QCOMPARE(d.serialise(), expected);
    }
}

void LivePenDocumentTest::numbersReadAsTheFrameworkReadsThem()
{
    // Plain decimals of every length and place of the point, and a few other
    // forms, read to the same float as the framework's reader gives.
    QStringList numbers{"0", "-0", "1", "5.", ".5", "+2", "1e3", "-2.5E-3", "0.100000000000000",
                        "123456789012345", "1234567890123456", "0.1234567890123456789", "16777217", "-0.000001"};
    // The fixed seed gives the same numbers in every run, so a failure can be repeated.
    QRandomGenerator random(3);
    for (int i = 0; i < 5000; ++i) {
        QString digits;
        // The length runs from 1 to 17 digits, which goes past the 15 or so that a double holds
        // exactly.
        const int count = 1 + int(random.bounded(17));
        for (int d = 0; d < count; ++d)
            digits += QChar(u'0' + random.bounded(10));
        // A place of 0 or at the very end means no point is put in, so whole numbers are tried as
        // well.
        const int point = int(random.bounded(count + 1));
        if (point > 0 && point < count)
            digits.insert(point, u'.');
        numbers.append(random.bounded(2) ? digits : QStringLiteral("-") + digits);
    }
    for (const QString& number : std::as_const(numbers)) {
        bool ok = false;
        const float expected = number.toFloat(&ok);
        QVERIFY(ok);
        // The number is read as a pressure because pressures are kept as written. As a coordinate,
        // anything beyond 1.5 would be clamped and could not be compared.
        Document d;
        QVERIFY2(d.deserialise(QStringLiteral("ZEVOPEN 1\nPen;#ffff0000;4;p;s;0.5,0.5,") + number), qPrintable(number));
        const float read = d.strokes.constFirst().points.constFirst().pressure;
        // The bytes are compared because == takes -0 and 0 as equal, and the sign has to be kept
        // too.
        QVERIFY2(std::memcmp(&read, &expected, sizeof read) == 0, qPrintable(number));
    }
}

void LivePenDocumentTest::refusalsLeaveTheOldStrokes_data()
{
    QTest::addColumn<QString>("text");
    // This line is valid by itself, so a row that adds to it is refused for the one thing it adds.
    const QString ok = QStringLiteral("Pen;#ffff0000;4;-;s;0.5,0.5");
    const auto with = [](const QString& line) { return QStringLiteral("ZEVOPEN 1\n") + line; };
    QTest::newRow("wrong header") << QStringLiteral("ZEVOPEN 2\n") + ok;
    QTest::newRow("stroke line first") << ok;
    QTest::newRow("seventh field") << with(ok + QStringLiteral(";x"));
    QTest::newRow("five fields") << with(QStringLiteral("Pen;#ffff0000;4;-;0.5,0.5"));
    QTest::newRow("laser") << with(QStringLiteral("Laser;#ffff0000;4;-;s;0.5,0.5"));
    QTest::newRow("eraser") << with(QStringLiteral("Eraser;#ffff0000;4;-;s;0.5,0.5"));
    QTest::newRow("unknown tool") << with(QStringLiteral("Brush;#ffff0000;4;-;s;0.5,0.5"));
    QTest::newRow("#12345") << with(QStringLiteral("Pen;#12345;4;-;s;0.5,0.5"));
    // A word is refused, unlike the width inf, which can be read as a number and is replaced by 6.
    QTest::newRow("width wide") << with(QStringLiteral("Pen;#ffff0000;wide;-;s;0.5,0.5"));
    QTest::newRow("one-number point") << with(QStringLiteral("Pen;#ffff0000;4;-;s;0.5,0.5 0.6"));
    QTest::newRow("four-number point") << with(QStringLiteral("Pen;#ffff0000;4;-;s;0.5,0.5,1,2"));
    QTest::newRow("empty number") << with(QStringLiteral("Pen;#ffff0000;4;-;s;0.5,,1"));
    QTest::newRow("non-finite x") << with(QStringLiteral("Pen;#ffff0000;4;-;s;nan,0.5"));
    QTest::newRow("infinite y") << with(QStringLiteral("Pen;#ffff0000;4;-;s;0.5,inf"));
    // The number is finite as a double but exceeds the largest float, about 3.4e38, so it would
    // become infinite when stored.
    QTest::newRow("beyond a float") << with(QStringLiteral("Pen;#ffff0000;4;-;s;0.5,1e40"));
    QTest::newRow("no points") << with(QStringLiteral("Pen;#ffff0000;4;-;s;  "));
    QTest::newRow("shape of one point") << with(QStringLiteral("Line;#ffff0000;4;-;s;0.5,0.5"));
    QTest::newRow("shape of three points") << with(QStringLiteral("Rectangle;#ffff0000;4;-;s;0,0 1,1 0.5,0.5"));
    // Two good lines come first, so a reader that changed the document line by line would be
    // caught here.
    QTest::newRow("a bad last line") << with(ok + QStringLiteral("\n") + ok + QStringLiteral("\nPen"));
    QTest::newRow("2,001 strokes") << strokeLines(2001);
    QString tooMany = QStringLiteral("Pen;#ffff0000;4;-;s;");
    // The <= makes one point more than the limit. The points all lie on the same spot and still
    // count one by one.
    for (int i = 0; i <= Document::kMaxPoints; ++i)
        tooMany += QStringLiteral("0.5,0.5 ");
    QTest::newRow("20,001 points") << with(tooMany);
}

void LivePenDocumentTest::refusalsLeaveTheOldStrokes()
{
    QFETCH(QString, text);
    Document d;
    QVERIFY(d.deserialise(kExample));
    // Drawing and undoing a stroke leaves a step on the redo stack, which shows whether a refused
    // text clears the history.
    draw(d, {QPointF(0.9, 0.9)});
    QVERIFY(d.undo());
    const QList<Stroke> strokes = d.strokes;
    const quint32 nextId = d.nextId;
    const quint64 revision = d.revision;
    QVERIFY(!d.deserialise(text));
    QCOMPARE(d.strokes, strokes);
    // A refusal must not use up ids either, even if lines before the bad one could be read.
    QCOMPARE(d.nextId, nextId);
    QCOMPARE(d.revision, revision);
    QCOMPARE(d.redoStack.size(), 1);
}

void LivePenDocumentTest::readingForms()
{
    Document d;
    // Line feeds alone, or nothing, are an empty drawing.
    QVERIFY(d.deserialise(QStringLiteral("\n\n\n")));
    QVERIFY(d.strokes.isEmpty());
    QVERIFY(d.deserialise(QString()));
    // Blanks and carriage returns around lines, two blanks between points,
    // a capital P (no pressure), the alias rect, other colour forms, widths
    // clamped and a width that is not finite.
    QVERIFY(d.deserialise(QStringLiteral("  ZEVOPEN 1\r\n"
                                         "\tPen;#ff0000;0.2;P;S;0.1,0.1  0.2,0.2,0.5\r\n"
                                         "rect;#80112233;inf;p;s;0,0 1,1\n"
                                         "Circle;red;100;-;;0.25,0.25 0.75,0.75\n\n")));
    QCOMPARE(d.strokes.size(), 3);
    QCOMPARE(d.strokes.at(0).width, 1.0f);
    QVERIFY(!d.strokes.at(0).pressure);
    // The flags depend on case: the capital S turns smoothing off just as the capital P turns
    // pressure off.
    QVERIFY(!d.strokes.at(0).smoothing);
    // The pressure stays on the point although the stroke does not use it, and is lost when the
    // drawing is written below.
    QCOMPARE(d.strokes.at(0).points.at(1).pressure, 0.5f);
    QCOMPARE(d.strokes.at(0).points.at(0).pressure, -1.0f);
    QCOMPARE(d.strokes.at(1).tool, Tool::Rectangle);
    QCOMPARE(d.strokes.at(1).colour, QColor(0x11, 0x22, 0x33, 0x80));
    QCOMPARE(d.strokes.at(1).width, 6.0f);
    QVERIFY(d.strokes.at(1).pressure);
    QCOMPARE(d.strokes.at(2).tool, Tool::Ellipse);
    QCOMPARE(d.strokes.at(2).width, 64.0f);
    // Writing gives one fixed form whatever was read: full tool names, eight colour digits,
    // clamped widths and single blanks. With the flag p, points without a pressure get -1.
    QCOMPARE(d.serialise(), QStringLiteral("ZEVOPEN 1\n"
                                           "Pen;#ffff0000;1;-;-;0.1,0.1 0.2,0.2\n"
                                           "Rectangle;#80112233;6;p;s;0,0,-1 1,1,-1\n"
                                           "Ellipse;#ffff0000;64;-;-;0.25,0.25 0.75,0.75"));
    // 2,000 strokes are accepted.
    QVERIFY(d.deserialise(strokeLines(2000)));
    QCOMPARE(d.strokeCount(), 2000);
}

void LivePenDocumentTest::readPointsAreClamped()
{
    // Coordinates far outside the frame are kept within -0.5 ... 1.5, as
    // every point the document is given; pressures stay as written.
    Document d;
    QVERIFY(d.deserialise(QStringLiteral("ZEVOPEN 1\nPen;#ffff0000;4;p;s;1e30,-1e30,7 0.5,-0.75,-3")));
    // The pressures 7 and -3 pass unchanged here, whereas begin brings 1.7 down to 1. The y of
    // -0.75 is just outside the frame and becomes -0.5.
    QCOMPARE(d.strokes.constFirst().points,
             (QList<Point>{{1.5f, -0.5f, 7.0f, 0}, {0.5f, -0.5f, -3.0f, 0}}));
}

void LivePenDocumentTest::readingReplacesTheDrawing()
{
    Document d(4.0 / 3.0);
    draw(d, {QPointF(0.1, 0.1)});
    draw(d, {QPointF(0.2, 0.1)});
    // This leaves a step on both stacks, so the test can see both of them emptied.
    d.undo();
    const quint32 eraser = d.begin(pen(Tool::Eraser), QPointF(0.9, 0.9), -1, 0, QString());
    QImage picture(2, 2, QImage::Format_RGB32);
    d.setFrozen(picture);
    const quint32 nextId = d.nextId;
    const quint64 revision = d.revision;

    QVERIFY(d.deserialise(kExample));
    // The new strokes go on counting from the old ids instead of starting at 1, so an id still
    // held by some hand cannot match a stroke that was read.
    QCOMPARE(ids(d), (QList<quint32>{nextId, nextId + 1}));
    QCOMPARE(d.nextId, nextId + 2);
    QVERIFY(!d.erasers.contains(eraser));
    QVERIFY(d.undoStack.isEmpty() && d.redoStack.isEmpty());
    // The whole reading counts as one change, not one for each stroke.
    QCOMPARE(d.revision, revision + 1);
    // The aspect and the frozen picture are not part of the text, so they stay as they were.
    QCOMPARE(d.aspect, 4.0 / 3.0);
    QVERIFY(!d.frozen.isNull());
    // Read strokes are finished and can be erased, cleared and undone.
    QVERIFY(d.clear());
    QVERIFY(d.undo());
    QCOMPARE(d.strokes.size(), 2);
}

void LivePenDocumentTest::readingWhileAStrokeIsDrawn()
{
    Document d;
    const quint32 id = d.begin(pen(), QPointF(0.1, 0.1), -1, 0, QStringLiteral("web"));
    QVERIFY(d.deserialise(kExample));
    // The stroke being drawn is gone, yet the hand that drew it may still send moves. Its old id
    // matches nothing, so extend and end do nothing and the read drawing stays intact.
    QCOMPARE(d.indexOf(id), -1);
    QCOMPARE(d.activeCount(), 0);
    const quint64 revision = d.revision;
    d.extend(id, QPointF(0.5, 0.5), -1, 10);
    d.end(id, 20);
    QCOMPARE(d.revision, revision);
    QCOMPARE(d.serialise(), kExample);
}

void LivePenDocumentTest::roundTripOfRandomDrawings()
{
    // What is read writes out the same and reads back the same.
    QRandomGenerator random(7);
    for (int round = 0; round < 20; ++round) {
        // The aspect lies between 0.5 and 3, well within what the constructor accepts.
        Document d(0.5 + random.bounded(2.5));
        for (int s = 0; s < 30; ++s) {
            Settings settings = pen(Tool(random.bounded(6)), 1.0 + random.bounded(63.0));
            // An eraser would leave no stroke to compare, so it is replaced and every round has 30
            // strokes to write.
            if (settings.tool == Tool::Eraser)
                settings.tool = Tool::Highlighter;
            settings.colour = QColor::fromRgba(random.generate());
            settings.smoothing = random.bounded(2) == 1;
            settings.pressure = random.bounded(2) == 1;
            const quint32 id = d.begin(settings, QPointF(random.bounded(1.0), random.bounded(1.0)),
                                       random.bounded(3) == 0 ? -1 : random.bounded(1.0), 0, QString());
            for (int p = 0; p < 20; ++p)
                d.extend(id, QPointF(random.bounded(2.0) - 0.5, random.bounded(2.0) - 0.5), random.bounded(1.0), p);
            d.end(id, 100);
        }
        const QString text = d.serialise();
        // This document has the default aspect and not that of the drawing, which must make no
        // difference to the text or to the points read.
        Document back;
        QVERIFY(back.deserialise(text));
        QCOMPARE(back.strokes.size(), d.strokes.size());
        QCOMPARE(back.serialise(), text);
        for (qsizetype i = 0; i < d.strokes.size(); ++i) {
            const Stroke& a = d.strokes.at(i);
            const Stroke& b = back.strokes.at(i);
            QCOMPARE(b.tool, a.tool);
            QCOMPARE(b.colour.rgba(), a.colour.rgba());
            // The width is written with two decimals, so reading may differ by half of 0.01, plus
            // a little for float rounding.
            QVERIFY(qAbs(b.width - a.width) <= 0.005f + 1e-5f);
            QCOMPARE(b.points.size(), a.points.size());
            for (qsizetype p = 0; p < a.points.size(); ++p) {
                // Five decimals give an error of at most half of 0.00001, again with a little room
                // for the float.
                QVERIFY(qAbs(b.points.at(p).x - a.points.at(p).x) <= 0.000005f + 1e-7f);
                QVERIFY(qAbs(b.points.at(p).y - a.points.at(p).y) <= 0.000005f + 1e-7f);
            }
        }
    }
}

// The tests need no window or display, so they run with a core application alone.
QTEST_GUILESS_MAIN(LivePenDocumentTest)
#include "tst_livependocument.moc"
