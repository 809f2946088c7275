// The transition column: its rows under the display options, the compact
// and basic layouts, the meter strip, the presses it sends, the buttons it
// lights from the switcher state, the effect and duration menu, the stream
// status panel from the registry and the master meter through the kit.
#include "engine/engine.h"
#include "engine/model/effects.h"
#include "ui/desk/tbar.h"
#include "ui/desk/tests/deskrig.h"
#include "ui/desk/transitioncolumn.h"
#include "ui/kit/panels.h"
#include "ui/kit/windowservices.h"
#include "ui/theme/panelbutton.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace tolv;
using ui::TransitionColumn;

namespace {

// A column as the main window places it: 230 × 402, shown.
struct Column {
    // The default height of 402 px leaves room for the full layout: with the 278 px stack that
    // layoutNumbers expects, the compact form starts below 278 + 69 = 347 px. The rig is declared
    // before the Column in each test, so it is destroyed after it.
    explicit Column(test::DeskRig& rig, int height = 402)
        : column(rig.context)
    {
        column.resize(230, height);
        column.show();
    }
    TransitionColumn column;
};

// Turns laid-out rows into text that a test can compare, such as "cut+transition1". Widgets are
// matched by address against button(id), so their order within a row comes from the column and not
// from the id list below. A widget that matches no id adds nothing, which shows up as a missing
// name or an empty row.
QStringList names(const QList<QList<QWidget*>>& rows, const TransitionColumn& column)
{
    QStringList out;
    for (const QList<QWidget*>& row : rows) {
        QStringList ids;
        for (QWidget* widget : row) {
            for (const QString id : {"rovodAvur", "cut", "ftb", "transition1", "transition2", "transition3",
                                     "transition4"}) {
                if (widget == column.button(id))
                    ids << id;
            }
        }
        out << ids.join(QLatin1Char('+'));
    }
    return out;
}

// A meter painter that records what it was asked to draw.
class FakeMeters final : public ui::MeterPainter {
public:
    void paintMeterBar(QPainter&, const QRect& rect, double fraction, bool muted) const override
    {
        bars.append({rect, fraction, muted});
    }
    struct Bar {
        QRect rect;
        double fraction;
        bool muted;
    };
    // Mutable because paintMeterBar is const in the interface but has to record. Tests clear the
    // list before a grab, so that it holds the bars of that one paint.
    mutable QList<Bar> bars;
};

} // namespace

// Each test builds its own rig and column, so no engine state passes from one to the next. The
// panel registry is the shared part, and cleanup resets it.
class ColumnTest : public QObject {
    Q_OBJECT

private slots:
    // Has to come before the first rig, because the overlay status area goes into engines made
    // after it is installed. A failure here makes Qt Test skip the test functions.
    void initTestCase() { QVERIFY(test::prepareDesk()); }
    // Empties the registry after each test, a failed one included. Otherwise a test that expects
    // no stream status panel would depend on the order of the tests, and a factory that captured a
    // test's local by reference would outlive that local.
    void cleanup() { ui::installPanels({}); }

    void rowsOfTheDisplayOptions_data();
    void rowsOfTheDisplayOptions();
    void layoutNumbers();
    void compactBelowTheStack();
    void basicMode();
    void hidingTheMeterWidensTheRows();
    void buttonsById();
    void pressesSendFunctions();
    void lightsFollowTheState();
    void tbarFollowsAutomaticTransitions();
    void effectMenu();
    void durationSpinSendsEachStep();
    void streamStatusPanelFromTheRegistry();
    void masterMeter();
    void meterFraction_data();
    void meterFraction();
};

// With the further transitions on, the cut has a row to itself and the transitions go in pairs;
// with them off, the cut shares its row with transition 1. Quick play and FTB share the first row,
// and either one alone takes it whole.
void ColumnTest::rowsOfTheDisplayOptions_data()
{
    QTest::addColumn<bool>("quick");
    QTest::addColumn<bool>("more");
    QTest::addColumn<bool>("ftb");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("everything") << true << true << true
                                << QStringList{"rovodAvur+ftb", "cut", "transition1+transition2",
                                               "transition3+transition4"};
    QTest::newRow("every option off") << false << false << false << QStringList{"cut+transition1"};
    QTest::newRow("quick play alone") << true << false << false << QStringList{"rovodAvur", "cut+transition1"};
    QTest::newRow("FTB alone") << false << true << true
                               << QStringList{"ftb", "cut", "transition1+transition2", "transition3+transition4"};
}

void ColumnTest::rowsOfTheDisplayOptions()
{
    QFETCH(bool, quick);
    QFETCH(bool, more);
    QFETCH(bool, ftb);
    QFETCH(QStringList, rows);
    test::DeskRig rig;
    // 600 px is tall enough to keep the column out of its compact form, so the rows depend on the
    // options alone.
    Column c(rig, 600);
    // The last two options, the overlay buttons and the T-bar, stay off throughout; the end of the
    // test checks that both are hidden.
    c.column.setDisplayOptions(quick, more, ftb, false, false);
    QCOMPARE(names(c.column.buttonRows(!c.column.compact() && more), c.column), rows);

    // Each row in place: 32 px tall every 38 px; two buttons share a row
    // with a gap, one takes it whole.
    const int right = 230 - 8 - 16;
    // The rows end at x = 206, leaving 8 px of margin and 16 px for the master meter. Half is (206
    // - 14) / 2 = 96, so the left button covers 8 to 103 and the right one 110 to 205, with 6 px
    // between them.
    const int half = (right - 14) / 2;
    const QList<QList<QWidget*>> shown = c.column.buttonRows(more);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const int top = 8 + 38 * int(i);
        if (shown[i].size() == 1) {
            QCOMPARE(shown[i][0]->geometry(), QRect(8, top, right - 8, 32));
        } else {
            QCOMPARE(shown[i][0]->geometry(), QRect(8, top, half, 32));
            QCOMPARE(shown[i][1]->geometry(), QRect(right - half, top, half, 32));
        }
        for (QWidget* button : shown[i])
            QVERIFY(button->isVisible());
    }
    QCOMPARE(c.column.button("rovodAvur")->isVisible(), quick);
    QCOMPARE(c.column.button("ftb")->isVisible(), ftb);
    QCOMPARE(c.column.button("transition2")->isVisible(), more);
    QVERIFY(!c.column.tBar()->isVisible());
    QVERIFY(!c.column.overlayButton(1)->isVisible());
}

// Pins the full layout at 230 × 402 from top to bottom. A change to one row height or gap moves
// everything below it, so the numbers here have to be changed together.
void ColumnTest::layoutNumbers()
{
    test::DeskRig rig;
    ui::PanelKind kind{QStringLiteral("streamStatus"), QStringLiteral("송출 상태"),
                       [](ui::PanelContext&, QWidget* parent) -> QWidget* { return new QLabel(parent); }};
    // The panel kind is registered before the column is built, as in the other tests that expect a
    // panel.
    ui::installPanels({kind});
    Column c(rig);
    // Four rows: R = 154; the overlay rows below, then the T-bar and the panel.
    QCOMPARE(c.column.stackHeight(true), 154 + 56 + 60 + 8);
    QCOMPARE(c.column.stackHeight(false), 78 + 56 + 60 + 8);
    QVERIFY(!c.column.compact());
    // Integer division: 186 / 4 gives 46, and the lost half pixels have to go somewhere. Buttons 1
    // to 3 start at 8, 58 and 108 with gaps of 4 px, while button 4 is set from the right edge at
    // 160, which leaves it a gap of 6.
    const int v = (206 - 20) / 4;
    QCOMPARE(c.column.overlayButton(1)->geometry(), QRect(8, 162, v, 22));
    QCOMPARE(c.column.overlayButton(2)->geometry(), QRect(v + 12, 162, v, 22));
    QCOMPARE(c.column.overlayButton(3)->geometry(), QRect(2 * v + 16, 162, v, 22));
    QCOMPARE(c.column.overlayButton(4)->geometry(), QRect(206 - v, 162, v, 22));
    QCOMPARE(c.column.overlayButton(8)->geometry(), QRect(206 - v, 188, v, 22));
    // The meter ends at y = 210, level with the bottom of the second overlay row (188 + 22).
    QCOMPARE(c.column.masterMeterRect(), QRect(212, 8, 10, 210 - 8));
    // The lever starts below the meter and so takes the full inner width, 230 - 16 = 214, where
    // the button rows stop at 206.
    QCOMPARE(c.column.tBar()->geometry(), QRect(8, 218, 214, 52));
    // The two corner points are inclusive: the panel starts 6 px under the lever (218 + 52 + 6)
    // and ends at 402 - 8 - 1 = 393.
    QCOMPARE(c.column.streamStatusPanel()->geometry(), QRect(QPoint(8, 276), QPoint(221, 393)));

    // Without the T-bar the panel moves up; a column too low for it keeps a
    // panel of no height rather than a negative one.
    c.column.setDisplayOptions(true, true, true, true, false);
    // The overlay rows end at 210, and the panel follows after the same 6 px gap.
    QCOMPARE(c.column.streamStatusPanel()->geometry().top(), 216);
    c.column.resize(230, 100);
    QVERIFY(c.column.streamStatusPanel()->height() >= 0);
}

void ColumnTest::compactBelowTheStack()
{
    test::DeskRig rig;
    Column c(rig);
    // The limit is taken from stackHeight rather than written out, so this test stays valid when a
    // row height changes. A stack of 278 px puts it at 347.
    const int threshold = c.column.stackHeight(true) + 69;
    // The two sides of the limit are one pixel apart: at threshold - 1 the column is compact, at
    // exactly the threshold it is not.
    c.column.resize(230, threshold - 1);
    QVERIFY(c.column.compact());
    QCOMPARE(names(c.column.buttonRows(false), c.column), (QStringList{"rovodAvur+ftb", "cut+transition1"}));
    QVERIFY(c.column.button("cut")->isVisible());
    QVERIFY(c.column.button("transition1")->isVisible());
    for (const char* id : {"transition2", "transition3", "transition4"})
        QVERIFY(!c.column.button(id)->isVisible());
    // In the compact form transition 1 moves up beside the cut in the second row, at 46; in the
    // full layout transition 3 opens the fourth row, at 122.
    QCOMPARE(c.column.button("transition1")->geometry().top(), 8 + 38);

    c.column.resize(230, threshold);
    QVERIFY(!c.column.compact());
    for (const char* id : {"transition2", "transition3", "transition4"})
        QVERIFY(c.column.button(id)->isVisible());
    QCOMPARE(c.column.button("transition3")->geometry().top(), 8 + 3 * 38);
}

void ColumnTest::basicMode()
{
    test::DeskRig rig;
    ui::PanelKind kind{QStringLiteral("streamStatus"), QStringLiteral("송출 상태"),
                       [](ui::PanelContext&, QWidget* parent) -> QWidget* { return new QLabel(parent); }};
    ui::installPanels({kind});
    FakeMeters meters;
    // A painter is provided so that an empty list further down means that basic mode draws no
    // meter, and not that there was nothing to draw it with.
    rig.context.provide<ui::MeterPainter>(&meters);
    Column c(rig);
    c.column.setBasicMode(true);
    QCOMPARE(c.column.width(), 130);
    QVERIFY(c.column.button("rovodAvur")->isVisible());
    // The one button left spans the narrow column between its margins, 130 - 16 = 114, with no
    // room kept for the meter.
    QCOMPARE(c.column.button("rovodAvur")->geometry(), QRect(8, 8, 114, 32));
    for (const char* id : {"cut", "ftb", "transition1", "transition2"})
        QVERIFY(!c.column.button(id)->isVisible());
    QVERIFY(!c.column.tBar()->isVisible());
    QVERIFY(!c.column.overlayButton(1)->isVisible());
    QVERIFY(!c.column.streamStatusPanel()->isVisible());
    QCOMPARE(c.column.stackHeight(true), 38 + 2 + 8);
    // grab() paints the column at once, so the recorder can be read without running the event
    // loop.
    c.column.grab();
    QVERIFY(meters.bars.isEmpty());

    // Quick play hidden too: no rows at all, only background and outline.
    c.column.setDisplayOptions(false, true, true, true, true);
    QVERIFY(c.column.buttonRows(true).isEmpty());
    // No rows is a case of its own: the height is 16, not the 10 that 0 · 38 + 2 + 8 would give.
    QCOMPARE(c.column.stackHeight(true), 16);
    const QImage shot = c.column.grab().toImage();
    QCOMPARE(shot.pixelColor(60, 60), theme::mixerColours().panel);
    QCOMPARE(shot.pixelColor(0, 60), theme::palette().line);

    c.column.setBasicMode(false);
    QCOMPARE(c.column.width(), 230);
    QVERIFY(c.column.button("cut")->isVisible());
}

// Hiding the meter moves the right edge of the rows from 206 to 222. A full row gains the whole 16
// px, but paired buttons grow from 96 to 104 each, so for transition 2 the right edge is compared
// and not the width. The T-bar never gave room to the meter and must not move.
void ColumnTest::hidingTheMeterWidensTheRows()
{
    test::DeskRig rig;
    Column c(rig);
    const QRect cut = c.column.button("cut")->geometry();
    const QRect second = c.column.button("transition2")->geometry();
    const QRect tbar = c.column.tBar()->geometry();
    c.column.setMasterMeterVisible(false);
    QCOMPARE(c.column.button("cut")->geometry().width(), cut.width() + 16);
    QCOMPARE(c.column.button("transition2")->geometry().right(), second.right() + 16);
    QCOMPARE(c.column.tBar()->geometry(), tbar);
    c.column.setMasterMeterVisible(true);
    QCOMPARE(c.column.button("cut")->geometry(), cut);
}

// button() knows transitions 1 to 4 and returns null for a number outside them, a missing number
// or an overlay id. Overlay buttons are reached by their own number, from 1 to 8.
void ColumnTest::buttonsById()
{
    test::DeskRig rig;
    Column c(rig);
    QVERIFY(!c.column.button("transition5"));
    QVERIFY(!c.column.button("transition0"));
    QVERIFY(!c.column.button("transition"));
    QVERIFY(!c.column.button("overlay1"));
    QVERIFY(c.column.button("transition2"));
    QVERIFY(c.column.button("transition2") != c.column.button("transition1"));
    // QRect::right() is the last pixel inside the rectangle, so + 7 stands for a gap of 6 px.
    QCOMPARE(c.column.button("transition2")->geometry().left(), c.column.button("transition1")->geometry().right() + 7);
    QCOMPARE(c.column.button("cut")->text(), QStringLiteral("컷"));
    QCOMPARE(c.column.button("cut")->faceColor, QColor(29, 111, 196));
    QCOMPARE(c.column.button("ftb")->text(), QStringLiteral("FTB"));
    QCOMPARE(c.column.button("rovodAvur")->text(), QStringLiteral("빠른 재생"));
    QCOMPARE(c.column.overlayButton(8)->text(), QStringLiteral("8"));
    QVERIFY(!c.column.overlayButton(9));
}

namespace {

// What the screen shows of the lever: the window's backing store, as the
// display would get it, not a fresh paint.
QImage leverOnScreen(const TransitionColumn& column)
{
    // Delivers the column's queued refresh first and then the paints it asks for, so the grab
    // shows the settled state. A forced paint such as grab() would hide a repaint that the lever
    // failed to request.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // The column is a top-level window, so the lever's geometry in it is also its place in the
    // window grab. Pixel positions in the result count from the lever's own top left corner.
    const QRect bar = column.tBar()->geometry();
    return column.screen()
        ->grabWindow(column.winId(), bar.x(), bar.y(), bar.width(), bar.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Each colour channel within `tolerance`.
bool near(QRgb a, QRgb b, int tolerance = 2)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The part of two pictures' rectangle where they differ by more than the
// tolerance; empty when they agree.
QRect differing(const QImage& a, const QImage& b, const QRect& area, int tolerance = 8)
{
    // Grows to the bounding box of the differing pixels, so a failed comparison with QRect()
    // prints where the pictures part. Differences at (3, 2) and (10, 5) give QRect(3, 2, 8, 4).
    // The area has to lie inside both pictures.
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!near(a.pixel(x, y), b.pixel(x, y), tolerance))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

// Counts the paints of a widget.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets the paint go on to the lever; true would swallow it and leave the
        // screen stale.
        return false;
    }
};

} // namespace

// Follows one transition from idle to idle on the manual clock, reading the lever from the screen.
// It covers both halves of the repaint rule: frames repaint the lever while the transition runs,
// and cost no paint when it is idle.
void ColumnTest::tbarFollowsAutomaticTransitions()
{
    test::DeskRig rig;
    Column c(rig);
    // The window has to be on screen before it can be grabbed or receives paints.
    QVERIFY(QTest::qWaitForWindowExposed(&c.column));
    ui::TBar* bar = c.column.tBar();
    QVERIFY(bar->isVisible());
    const int w = bar->width();
    const int travel = w - 26;
    PaintCounter counter;
    bar->installEventFilter(&counter);

    // Idle, the frame ticks repaint nothing.
    const QImage idle = leverOnScreen(c.column);
    // The grab above has already worked off the paints from showing the window, so the count
    // starts clean. The grab after the loop gives any repaint the ticks requested its chance to
    // arrive before the count is read.
    counter.paints = 0;
    for (int i = 0; i < 3; ++i) {
        rig.clock->advance(16);
        rig.render.frameStep();
    }
    leverOnScreen(c.column);
    QCOMPARE(counter.paints, 0);

    // A 1-second Fade from the column's button, 400 ms in: the engine moves
    // the progress without a state change.
    QVERIFY(rig.engine.dispatch(QStringLiteral("SetTransitionDuration1"), QString(), QStringLiteral("1000")).ok);
    QTest::mouseClick(c.column.button("transition1"), Qt::LeftButton);
    QVERIFY(rig.engine.state().transition.running);
    // Works off the refresh caused by the start itself. With no state change after this point, a
    // new picture can come from the frame tick alone.
    leverOnScreen(c.column);
    QSignalSpy stateChanges(&rig.engine, &Engine::stateChanged);
    rig.clock->advance(400);
    rig.render.frameStep();
    QCOMPARE(stateChanges.count(), 0);
    QCOMPARE(bar->labelText(), QStringLiteral("페이드 40%"));
    const QImage running = leverOnScreen(c.column);

    // The label centred over the whole width in the text colour, where the
    // idle lever shows nothing between its ends.
    QImage expected = idle.copy();
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.fillRect(QRect(0, 0, w, 14), Qt::transparent);
        const QFont font = theme::uiFont(10, true);
        painter.setFont(font);
        painter.setPen(theme::palette().text);
        painter.drawText(QRect(QPoint(0, 0), QPoint(w - 1, 13)), Qt::AlignCenter,
                         QFontMetrics(font).elidedText(QStringLiteral("페이드 40%"), Qt::ElideMiddle, w - 4));
    }
    // Leaves out the ends, where the lever has its "PVW" and "PGM" captions.
    const QRect middle(QPoint(47, 0), QPoint(w - 49, 13));
    // Guards the next comparison: had neither picture got any text, for instance without usable
    // glyphs, they would agree and prove nothing.
    QVERIFY(!differing(running, idle, middle).isEmpty());
    QCOMPARE(differing(running, expected, middle), QRect());
    // The track's outline in the blend of the progress, past the fill.
    QVERIFY(near(running.pixel(w - 40, 26), ui::TBar::blend(0.4).rgb()));
    QVERIFY(!near(idle.pixel(w - 40, 26), ui::TBar::blend(0.4).rgb()));
    // The white marker at 13 + 0.4 · travel, above the track.
    const int marker = int(13 + 0.4 * travel);
    QVERIFY2(QColor(running.pixel(marker, 25)).lightness() > 220, qPrintable(QColor(running.pixel(marker, 25)).name()));
    QVERIFY(QColor(running.pixel(marker - 4, 25)).lightness() < 120);
    QVERIFY(QColor(running.pixel(marker + 4, 25)).lightness() < 120);
    // The handle stays at the fader, 0.
    QCOMPARE(differing(running, idle, QRect(QPoint(5, 15), QPoint(20, 42))), QRect());

    // The next frames move the marker on.
    rig.clock->advance(200);
    rig.render.frameStep();
    const QImage later = leverOnScreen(c.column);
    QCOMPARE(bar->labelText(), QStringLiteral("페이드 60%"));
    QVERIFY(QColor(later.pixel(int(13 + 0.6 * travel), 25)).lightness() > 220);
    // The place of the old marker has to be dark again, which fails if the lever repaints just the
    // new position.
    QVERIFY(QColor(later.pixel(marker, 25)).lightness() < 120);

    // At the end the lever is idle again: no label, no marker, and no more
    // repaints.
    rig.clock->advance(500);
    rig.render.frameStep();
    QVERIFY(!rig.engine.state().transition.running);
    QCOMPARE(bar->labelText(), QString());
    const QImage ended = leverOnScreen(c.column);
    QCOMPARE(differing(ended, idle, ended.rect()), QRect());
    // One frame is let through before counting, because the lever may still repaint for a
    // transition shown at its last paint. After that the ticks must leave it alone.
    rig.clock->advance(16);
    rig.render.frameStep();
    leverOnScreen(c.column);
    counter.paints = 0;
    for (int i = 0; i < 3; ++i) {
        rig.clock->advance(16);
        rig.render.frameStep();
    }
    leverOnScreen(c.column);
    QCOMPARE(counter.paints, 0);
}

void ColumnTest::pressesSendFunctions()
{
    test::DeskRig rig;
    Column c(rig);
    QSignalSpy executed(&rig.engine, &Engine::functionExecuted);
    // Reads the newest call right after a press, so a press has to reach the engine before
    // mouseClick returns. It must not be used before the first call was recorded.
    auto last = [&] { return executed.last().first().value<FunctionCall>(); };

    QTest::mouseClick(c.column.button("cut"), Qt::LeftButton);
    QCOMPARE(last().function, QStringLiteral("Cut"));
    QCOMPARE(last().origin, Origin::Operator);
    QTest::mouseClick(c.column.overlayButton(3), Qt::LeftButton);
    QCOMPARE(last().function, QStringLiteral("OverlayInput3Last"));
    QTest::mouseClick(c.column.button("ftb"), Qt::LeftButton);
    QCOMPARE(last().function, QStringLiteral("FadeToBlack"));
    const qsizetype before = executed.size();
    // A click on a transition button's arrow opens its menu and sends nothing.
    QTimer::singleShot(0, [] {
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    });
    ui::PanelButton* second = c.column.button("transition2");
    // The same button has two zones: 5 px from the right edge hits the arrow, 10 px from the left
    // hits the face and runs the transition.
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(second->width() - 5, 10));
    QCOMPARE(executed.size(), before);
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(last().function, QStringLiteral("Transition2"));
    // The call carries no value and no input.
    QVERIFY(last().value.isEmpty() && last().input.isEmpty());
}

// The functions are dispatched to the engine and not clicked, so a button that lights does so from
// the switcher state and not from its own press.
void ColumnTest::lightsFollowTheState()
{
    test::DeskRig rig;
    Column c(rig);
    const QColor red(0xff, 0x2d, 0x3d);
    QVERIFY(!c.column.button("ftb")->litColor.isValid());
    // The column refreshes at the next pass of the event loop after the
    // changes (the posted events here).
    QVERIFY(rig.engine.dispatch(QStringLiteral("FadeToBlack")).ok);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(c.column.button("ftb")->litColor, red);

    // The transition button that started the running transition.
    QVERIFY(rig.engine.dispatch(QStringLiteral("Transition3")).ok);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(c.column.button("transition3")->litColor, red);
    QVERIFY(!c.column.button("transition1")->litColor.isValid());
    QVERIFY(!c.column.button("rovodAvur")->litColor.isValid());
    rig.engine.finishTransitionNow();
    // The signal is sent by hand so that the column looks at the state again after the transition
    // was cut short.
    emit rig.engine.stateChanged();
    QCoreApplication::sendPostedEvents();
    QVERIFY(!c.column.button("transition3")->litColor.isValid());
    QVERIFY(rig.engine.dispatch(QStringLiteral("RovodAvur")).ok);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(c.column.button("rovodAvur")->litColor, red);
    // Quick play lights its own button; a transition that it runs must not also light transition
    // 1.
    QVERIFY(!c.column.button("transition1")->litColor.isValid());
    rig.engine.finishTransitionNow();

    // Overlay channels on air and on preview.
    const QString key = rig.engine.state().inputs.first().key.toString(QUuid::WithoutBraces);
    QVERIFY(rig.engine.dispatch(QStringLiteral("OverlayInput2In"), key).ok);
    QCoreApplication::sendPostedEvents();
    QVERIFY(rig.engine.dispatch(QStringLiteral("PreviewOverlayInput5"), key).ok);
    QCoreApplication::sendPostedEvents();
    // The two overlay states use the tally colours: channel 2 is on air and has the programme
    // colour, channel 5 is on preview and has the preview one.
    QCOMPARE(c.column.overlayButton(2)->litColor, theme::program());
    QCOMPARE(c.column.overlayButton(5)->litColor, theme::preview());
    QVERIFY(!c.column.overlayButton(1)->litColor.isValid());
    QCOMPARE(c.column.overlayButton(2)->toolTip(),
             QStringLiteral("오버레이 2: 이 채널에서 마지막으로 쓴 입력을 켜거나 끕니다"));

    // Labels and tool tips follow the buttons' effects.
    QVERIFY(rig.engine.dispatch(QStringLiteral("SetTransitionEffect1"), QString(), QStringLiteral("Stinger4")).ok);
    QCoreApplication::sendPostedEvents();
    QVERIFY(rig.engine.dispatch(QStringLiteral("SetTransitionDuration1"), QString(), QStringLiteral("750")).ok);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(c.column.button("transition1")->text(), QStringLiteral("스팅어 4"));
    QCOMPARE(c.column.button("transition1")->toolTip(),
             QStringLiteral("전환 1: 스팅어 4, 750ms (▾ 효과·시간 변경)"));
}

void ColumnTest::effectMenu()
{
    test::DeskRig rig;
    Column c(rig);
    QSignalSpy executed(&rig.engine, &Engine::functionExecuted);
    const QString current = rig.engine.state().transitionButtons[1].effect;
    QStringList entries;
    QString checked;
    QPoint shownAt;
    // showEffectMenu does not return until the menu is closed, so the checks run from this timer
    // inside the menu's event loop. That also keeps the locals captured by reference alive.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        shownAt = menu->pos();
        QAction* pick = nullptr;
        for (QAction* action : menu->actions()) {
            // The effects are the checkable entries; separators and other entries do not belong in
            // the comparison.
            if (action->isSeparator() || !action->isCheckable())
                continue;
            entries << action->text();
            if (action->isChecked())
                checked = action->data().toString();
            // The action's data holds the effect name that is sent to the engine, while its text
            // is the translated label.
            if (action->data().toString() == QLatin1String("Wipe"))
                pick = action;
        }
        QVERIFY(pick);
        // The choice is made with the keyboard, so the menu closes and triggers the action just as
        // it does for an operator.
        menu->setActiveAction(pick);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // The argument counts from 0 while function names and button ids count from 1: index 1 is
    // transition2 and SetTransitionEffect2.
    c.column.showEffectMenu(1);

    QStringList expected;
    for (const QString& name : effects::menuEffects())
        expected << effects::label(name);
    QVERIFY(effects::menuEffects().size() >= 19);
    // The stingers follow the list from menuEffects() as eight numbered entries.
    for (int n = 1; n <= 8; ++n)
        expected << QStringLiteral("스팅어 %1").arg(n);
    QCOMPARE(entries, expected);
    QCOMPARE(checked, current);
    const ui::PanelButton* anchor = c.column.button("transition2");
    // Below the button at its arrow area (the screen may push a long menu up).
    QCOMPARE(shownAt.x(), anchor->mapToGlobal(QPoint(anchor->width() - 14, 0)).x());
    QCOMPARE(test::callValues(executed, QStringLiteral("SetTransitionEffect2")), QStringList{"Wipe"});
    QCOMPARE(rig.engine.state().transitionButtons[1].effect, QStringLiteral("Wipe"));

    // Closing the menu without a choice sends nothing.
    QTimer::singleShot(0, [] { QApplication::activePopupWidget()->close(); });
    c.column.showEffectMenu(1);
    // Still the one call from the first menu.
    QCOMPARE(test::callValues(executed, QStringLiteral("SetTransitionEffect2")).size(), 1);
}

void ColumnTest::durationSpinSendsEachStep()
{
    test::DeskRig rig;
    Column c(rig);
    // Set before the spy exists, so the recorded values are those of the spin box alone.
    QVERIFY(rig.engine.dispatch(QStringLiteral("SetTransitionDuration1"), QString(), QStringLiteral("1000")).ok);
    QSignalSpy executed(&rig.engine, &Engine::functionExecuted);
    QTimer::singleShot(0, [&] {
        QWidget* menu = QApplication::activePopupWidget();
        auto* spin = menu ? menu->findChild<QSpinBox*>() : nullptr;
        QVERIFY(spin);
        QCOMPARE(spin->value(), 1000);
        QCOMPARE(spin->maximum(), 60000);
        // Three steps of 100 ms give three calls, 1100, 1200 and 1300, sent as they happen and not
        // collected into one when the menu closes.
        for (int i = 0; i < 3; ++i)
            spin->stepUp();
        menu->close();
    });
    c.column.showEffectMenu(0);
    QCOMPARE(test::callValues(executed, QStringLiteral("SetTransitionDuration1")), (QStringList{"1100", "1200", "1300"}));
    QCOMPARE(rig.engine.state().transitionButtons[0].durationMs, 1300);
    // Closing the menu after a change of duration must not count as choosing an effect.
    QVERIFY(test::callValues(executed, QStringLiteral("SetTransitionEffect1")).isEmpty());
}

void ColumnTest::streamStatusPanelFromTheRegistry()
{
    // The first column is built with an empty registry and has no panel; it is gone before the
    // kind is installed for the second.
    test::DeskRig rig;
    {
        Column without(rig);
        QVERIFY(!without.column.streamStatusPanel());
    }
    ui::PanelContext* seen = nullptr;
    ui::PanelKind kind{QStringLiteral("streamStatus"), QStringLiteral("송출 상태"),
                       [&](ui::PanelContext& context, QWidget* parent) -> QWidget* {
                           seen = &context;
                           return new QLabel(parent);
                       }};
    ui::installPanels({kind});
    Column c(rig);
    QVERIFY(c.column.streamStatusPanel());
    // The column is the panel's parent, so Qt deletes the panel along with it.
    QCOMPARE(c.column.streamStatusPanel()->parentWidget(), &c.column);
    // The addresses are compared: the factory has to get the rig's own context and not a copy.
    QCOMPARE(seen, &rig.context);
    QVERIFY(c.column.streamStatusPanel()->isVisible());
}

void ColumnTest::masterMeter()
{
    test::DeskRig rig;
    FakeMeters meters;
    rig.context.provide<ui::MeterPainter>(&meters);
    Column c(rig);
    AudioMeterSnapshot snapshot;
    snapshot.master.left = 1.0f;
    // 0.0005 is about -66 dB, below the -60 dB end of the scale, so the right bar is expected at
    // exactly 0.
    snapshot.master.right = 0.0005f;
    rig.engine.updateAudioMeters(snapshot);
    // Drops bars from earlier paints, so the two counted below are the left and right channel of a
    // single grab.
    meters.bars.clear();
    c.column.grab();
    QCOMPARE(meters.bars.size(), 2);
    const QRect meter = c.column.masterMeterRect();
    // The 10 px of the meter are split into two bars of 4 px with 2 px between them: 212 to 215
    // and 218 to 221.
    QCOMPARE(meters.bars[0].rect, QRect(212, meter.top(), 4, meter.height()));
    QCOMPARE(meters.bars[1].rect, QRect(218, meter.top(), 4, meter.height()));
    QCOMPARE(meters.bars[0].fraction, 1.0);
    QCOMPARE(meters.bars[1].fraction, 0.0);
    QVERIFY(!meters.bars[0].muted);

    meters.bars.clear();
    c.column.setMasterMeterVisible(false);
    c.column.grab();
    QVERIFY(meters.bars.isEmpty());
}

// The scale is linear in decibels from -60 to 0: a level of 0.1 is -20 dB and gives (60 - 20) /
// 60. Zero and negative levels have no usable logarithm and must give 0, and levels above 1 stop
// at 1.
void ColumnTest::meterFraction_data()
{
    QTest::addColumn<double>("level");
    QTest::addColumn<double>("fraction");
    QTest::newRow("-60 dB") << 0.001 << 0.0;
    QTest::newRow("full") << 1.0 << 1.0;
    QTest::newRow("beyond") << 2.0 << 1.0;
    QTest::newRow("silence") << 0.0 << 0.0;
    QTest::newRow("negative") << -0.5 << 0.0;
    QTest::newRow("-20 dB") << 0.1 << 40.0 / 60.0;
}

void ColumnTest::meterFraction()
{
    QFETCH(double, level);
    QFETCH(double, fraction);
    // An absolute tolerance, because the logarithm is not exact and a relative comparison does not
    // work against an expected 0.
    QVERIFY(qAbs(TransitionColumn::meterFraction(level) - fraction) < 1e-9);
}

QTEST_MAIN(ColumnTest)
#include "tst_column.moc"
