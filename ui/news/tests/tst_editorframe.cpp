// The news editors' window frame offscreen on two screens (1600 and 1599
// pixels wide, the second without a name, from the offscreen platform's
// screen list): the frame's widgets and their order, the first state of the
// live articles panel, the widening and narrowing when the toggle is
// clicked, the first size, where a closed editor window comes back, the
// staged band, the finishing row and the paste dialog.
#include "i18n/languages.h"
#include "ui/news/editorframe.h"
#include "ui/news/livenewspanel.h"
#include "ui/news/preparedlistpanel.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

#include <sys/stat.h>

using namespace tolv;

namespace {

// The settings key under which the shown state of the live articles panel is remembered.
const QString kLiveNews = QStringLiteral("editors/liveNews");

// 0: the display "MAIN", 1600 x 1000; 1: the one without a name, 1599 x
// 900 (the platform keeps its first screen, which has no name, first in the
// list and primary, so its id is "#0").
QScreen* screenAt(int i)
{
    // Tells the screens apart by whether they have a name, not by their place in the list: i 1
    // takes the nameless one, i 0 the named one.
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name().isEmpty() == (i == 1))
            return screen;
    }
    // Callers use the result unchecked; initTestCase makes sure that there are two screens before
    // any test runs.
    return nullptr;
}

// A main window on screen `screen` and an editor dialog built with the
// frame as its child.
struct Rig {
    // Owns the dialog, which is its child, so the dialog goes when the rig does. The other
    // pointers lead to widgets placed inside the dialog.
    std::unique_ptr<QWidget> main = std::make_unique<QWidget>();
    QDialog* dialog = nullptr;
    ui::EditorFrame frame;
    QPushButton* people = nullptr;
    QPushButton* inputSettings = nullptr;
    QToolButton* shape = nullptr;

    explicit Rig(int screen = 0)
    {
        main->setScreen(screenAt(screen));
        // 200 px less than the screen each way, so 1400 x 800 on the first. The main window is not
        // shown; it is there to give the dialog a parent on the wanted screen.
        main->setGeometry(screenAt(screen)->availableGeometry().adjusted(0, 0, -200, -200));
        dialog = new QDialog(main.get());
        // The name is part of the settings keys for the window's place,
        // "editors/quoteEditor/display" and "editors/quoteEditor/maximized", which the placement
        // tests read.
        dialog->setObjectName(QStringLiteral("quoteEditor"));
        shape = new QToolButton;
        people = new QPushButton(QStringLiteral("인물 목록..."));
        inputSettings = new QPushButton(QStringLiteral("입력 설정..."));
        auto* list = new ui::PreparedListPanel(ui::PreparedListLabels{}, new QToolButton);
        frame = ui::buildEditorFrame(dialog, list, QStringLiteral("모양"), shape, {people, inputSettings},
                                     QStringLiteral("새 인용 버리기"));
    }
    // How much wider the dialog gets with the live articles panel: the panel's preferred width and
    // one gap of the layout. A hint of 400 and a spacing of 6 would give 406.
    int step() const { return frame.liveNews->sizeHint().width() + dialog->layout()->spacing(); }
    // Shows the dialog at `geometry` and waits until the window system has it.
    bool showAt(const QRect& geometry)
    {
        dialog->setGeometry(geometry);
        dialog->show();
        // Being exposed does not mean that the geometry has arrived, so both are waited for. Tests
        // that compare exact rectangles afterwards depend on this start.
        const bool placed =
            QTest::qWaitForWindowExposed(dialog) && QTest::qWaitFor([&] { return dialog->geometry() == geometry; });
        if (!placed)
            qWarning() << "placed at" << dialog->geometry() << "instead of" << geometry;
        return placed;
    }
};

// Lists a layout's entries in order, with null for a spacing or a stretch, so that one comparison
// checks the widgets, their order and the gaps between them.
QList<QObject*> layoutWidgets(QLayout* layout)
{
    QList<QObject*> out;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget())
            out << item->widget();
        else if (item->layout())
            out << item->layout();
        else
            out << nullptr; // a spacing or a stretch
    }
    return out;
}

} // namespace

// Covers the frame from its construction to the closing of the window. Each test builds its own
// widgets, and the state that outlives them, the settings and the language, is put back around
// every test by init and cleanup.
class EditorFrameTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before each test and each data row, so a test that needs a stored setting has to write
    // it itself before it builds the frame.
    void init() { QSettings().clear(); }
    // Brings Korean back after the test that switches to English; the other tests compare Korean
    // texts.
    void cleanup() { QVERIFY(i18n::install(QStringLiteral("ko"))); }
    void childrenAndOrder();
    void tabsBuiltWhenShown();
    void tabsComeATurnEach();
    void liveSearchClearButtonWhenShown();
    void firstLiveNewsState_data();
    void firstLiveNewsState();
    void englishHidesTheToggle();
    void showingWidensAndHidingNarrows();
    void stayingOnTheScreen_data();
    void stayingOnTheScreen();
    void maximisedKeepsItsGeometry();
    void firstSize_data();
    void firstSize();
    void placement_data();
    void placement();
    void unchangedPlacementWritesNothing_data();
    void unchangedPlacementWritesNothing();
    void staleDisplay();
    void stagedBand();
    void finishRow_data();
    void finishRow();
    void pasteLines_data();
    void pasteLines();
};

void EditorFrameTest::initTestCase()
{
    // QSettings without arguments finds its store by this name, so it is set before the first init
    // clears that store.
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    // A skip here skips every test of the class. The expected positions below are worked out for
    // these two screens.
    if (QGuiApplication::screens().size() != 2)
        QSKIP("runs with the two-screen list (tst_editorframe_twoscreens)");
    QCOMPARE(screenAt(0)->availableGeometry(), QRect(0, 0, 1600, 1000));
    // The second screen starts where the first ends, at x 1600, so a position also tells which
    // screen a window is on.
    QCOMPARE(screenAt(1)->availableGeometry(), QRect(1600, 0, 1599, 900));
    QCOMPARE(QGuiApplication::screens().indexOf(screenAt(1)), 0);
    // The tests of the toggle and the panel need the live articles to be on offer in the starting
    // language.
    QVERIFY(ui::liveNewsAvailable());
}

// Checks the frame as built, without showing it: names, parents, order and stretch. The names
// matter beyond this test, since style sheets and the other tests find widgets by them.
void EditorFrameTest::childrenAndOrder()
{
    Rig rig;
    const ui::EditorFrame& f = rig.frame;
    QVERIFY(rig.dialog->windowFlags() & Qt::WindowMaximizeButtonHint);
    QCOMPARE(f.split->objectName(), QStringLiteral("editorSplit"));
    QCOMPARE(f.split->orientation(), Qt::Vertical);
    QVERIFY(!f.split->childrenCollapsible());
    QCOMPARE(f.split->count(), 2);
    QCOMPARE(f.split->widget(0), f.list);
    QCOMPARE(f.list->objectName(), QStringLiteral("preparedListPanel"));
    QCOMPARE(f.split->widget(1), f.item);
    QCOMPARE(f.item->objectName(), QStringLiteral("editorItem"));

    // The dialog: splitter, right column, live panel.
    auto* outer = qobject_cast<QHBoxLayout*>(rig.dialog->layout());
    QVERIFY(outer);
    // The live articles panel is in the layout from the start, even when hidden, so showing it
    // later does not change the order.
    QCOMPARE(layoutWidgets(outer), (QList<QObject*>{f.split, f.right, f.liveNews}));
    QCOMPARE(outer->stretch(0), 3);
    QCOMPARE(outer->stretch(1), 2);
    QCOMPARE(outer->stretch(2), 0);

    // The editing area and its header.
    QWidget* header = f.item->findChild<QWidget*>(QStringLiteral("editorHeader"));
    QVERIFY(header);
    QCOMPARE(header->layout(), f.header);
    QCOMPARE(layoutWidgets(f.item->layout()), (QList<QObject*>{header, f.stagedBand, f.tabs, f.finishRow}));
    auto* shapeLabel = header->findChild<QLabel*>(QStringLiteral("shapeLabel"));
    QCOMPARE(shapeLabel->text(), QStringLiteral("모양"));
    QCOMPARE(rig.shape->objectName(), QStringLiteral("itemShape"));
    // The two nulls are gaps: one between the editing label and the shape label, the other between
    // the shape button and the buttons after it.
    QCOMPARE(layoutWidgets(f.header), (QList<QObject*>{f.editingLabel, nullptr, shapeLabel, rig.shape, nullptr,
                                                       rig.people, rig.inputSettings, f.liveNewsToggle}));
    QCOMPARE(f.editingLabel->objectName(), QStringLiteral("editingLabel"));
    QCOMPARE(f.editingLabel->font().weight(), QFont::Bold);
    QCOMPARE(f.stagedBand->objectName(), QStringLiteral("stagedBand"));
    QCOMPARE(f.stagedBand->discard->text(), QStringLiteral("새 인용 버리기"));
    QVERIFY(f.stagedBand->isHidden());
    QCOMPARE(f.tabs->objectName(), QStringLiteral("editorTabs"));
    QCOMPARE(f.finishRow->objectName(), QStringLiteral("finishRow"));
    QCOMPARE(f.liveNewsToggle->objectName(), QStringLiteral("liveNewsToggle"));
    QCOMPARE(f.liveNewsToggle->text(), QStringLiteral("실시간 기사"));
    QVERIFY(f.liveNewsToggle->isCheckable());
    QCOMPARE(f.liveNewsToggle->styleSheet(), ui::liveNewsToggleStyle());
    QCOMPARE(f.liveNews->objectName(), QStringLiteral("liveNewsPanel"));

    // The right column, and addRight keeping the order above the warnings.
    QCOMPARE(f.preview->objectName(), QStringLiteral("editorPreview"));
    // Equal minimum and maximum sizes fix the preview at 480 x 270, whatever space the column
    // gets.
    QCOMPARE(f.preview->minimumSize(), QSize(480, 270));
    QCOMPARE(f.preview->maximumSize(), QSize(480, 270));
    QCOMPARE(f.warnings->objectName(), QStringLiteral("editorWarnings"));
    auto* steps = new QWidget;
    auto* settings = new QWidget;
    // Neither widget has a parent yet. Each call puts its widget just above the warnings, so the
    // first one added stays the higher one, and the second argument becomes its stretch.
    rig.frame.addRight(steps, 1);
    rig.frame.addRight(settings, 0);
    QCOMPARE(layoutWidgets(f.right), (QList<QObject*>{f.preview, steps, settings, f.warnings}));
    QCOMPARE(f.right->stretch(1), 1);
    QCOMPARE(f.right->stretch(2), 0);
    // Adding to a layout inside the dialog's own layout makes the dialog the parent.
    QCOMPARE(steps->parentWidget(), rig.dialog);

}

// Follows three pages through the ways a page gets built: being shown first, a click on its tab,
// and start. made records the order of the builds and would show a page built twice.
void EditorFrameTest::tabsBuiltWhenShown()
{
    Rig rig;
    QTabWidget* tabs = rig.frame.tabs;
    auto* editorTabs = new ui::EditorTabs(tabs);
    QList<int> made;
    QList<QWidget*> parents;
    for (int i = 0; i < 3; ++i) {
        // Each maker notes its index and the parent it was given, so the test can tell when a page
        // was built and where.
        editorTabs->add(QStringLiteral("page%1").arg(i), QStringLiteral("Tab %1").arg(i), [&made, &parents, i](QWidget* parent) {
            made.append(i);
            parents.append(parent);
            return new QLabel(QStringLiteral("content %1").arg(i), parent);
        });
    }
    QSignalSpy built(editorTabs, &ui::EditorTabs::built);
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(made, QList<int>{0}); // the first tab added is shown, so it is built; the others not
    QCOMPARE(built.count(), 0); // the spy came after

    // Each page is a frameless, resizing scroll area made in the tab
    // widget's own page stack, so adding it moved nothing.
    for (int i = 0; i < 3; ++i) {
        auto* area = qobject_cast<QScrollArea*>(tabs->widget(i));
        QVERIFY(area);
        QCOMPARE(area, editorTabs->page(i));
        QCOMPARE(area->objectName(), QStringLiteral("page%1").arg(i));
        QVERIFY(area->widgetResizable());
        QCOMPARE(area->frameShape(), QFrame::NoFrame);
        // Only direct children are searched, so the stack found is the tab widget's own and not
        // one inside a page.
        QCOMPARE(area->parentWidget(), tabs->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly));
        QCOMPARE(area->widget() != nullptr, i == 0);
    }

    // Page 0 is built already, so asking for it again neither runs its maker nor emits built.
    editorTabs->build(0);
    QCOMPARE(made, QList<int>{0});
    QCOMPARE(parents.value(0), editorTabs->page(0)->viewport()); // built in place
    QCOMPARE(editorTabs->page(0)->widget()->parentWidget(), editorTabs->page(0)->viewport());
    QCOMPARE(built.count(), 0);

    // A click on a tab builds its page before it shows.
    rig.dialog->show();
    // The tab bar needs its real layout before tabRect gives a place that can be clicked.
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog));
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    QCOMPARE(tabs->currentIndex(), 2);
    // Page 2 is built ahead of page 1, so pages come on demand and not in the order they were
    // added.
    QCOMPARE(made, (QList<int>{0, 2}));
    QVERIFY(editorTabs->isBuilt(2));
    QVERIFY(!editorTabs->isBuilt(1));
    QCOMPARE(built.count(), 1);
    QCOMPARE(built.last().value(0).toInt(), 2);

    // start builds the rest on later turns of the event loop, never in the call.
    editorTabs->start();
    // Still two right after the call; the third page comes only once the event loop turns, in the
    // wait below.
    QCOMPARE(made.size(), 2);
    QTRY_VERIFY(editorTabs->isBuilt(1));
    QCOMPARE(made, (QList<int>{0, 2, 1}));
    QCOMPARE(built.count(), 2);
    // With all three pages built, finish has nothing left to do and the count stays.
    editorTabs->finish();
    QCOMPARE(made.size(), 3);
}

// Checks that start spreads the building over the event loop, so that no single turn has to carry
// two pages.
void EditorFrameTest::tabsComeATurnEach()
{
    Rig rig;
    auto* editorTabs = new ui::EditorTabs(rig.frame.tabs);
    int made = 0;
    for (int i = 0; i < 4; ++i) {
        editorTabs->add(QStringLiteral("page%1").arg(i), QString::number(i), [&made](QWidget* parent) {
            ++made;
            return new QWidget(parent);
        });
    }
    QCOMPARE(made, 1); // the shown one
    editorTabs->start();
    editorTabs->start(); // asking again queues nothing more
    int turns = 0;
    // The limit of 100 turns ends the loop if a page never comes; the comparison after it then
    // fails instead of the test hanging.
    while (made < 4 && turns < 100) {
        const int before = made;
        QCoreApplication::processEvents();
        QVERIFY2(made - before <= 1, "two pages built in one turn");
        ++turns;
    }
    QCOMPARE(made, 4);
    // One page was built when added, which leaves three for at most one a turn, so at least three
    // turns.
    QVERIFY(turns >= 3);
    for (int i = 0; i < 4; ++i)
        QVERIFY(editorTabs->isBuilt(i));

    // Finish builds what is missing at once.
    auto* more = new ui::EditorTabs(rig.frame.tabs);
    int late = 0;
    more->add(QStringLiteral("late"), QStringLiteral("late"), [&late](QWidget* parent) {
        ++late;
        return new QWidget(parent);
    });
    more->finish();
    QCOMPARE(late, 1);
    // The second object counts its own pages from 0, although the tab widget already holds the
    // four tabs of the first. It has one page, so index 1 is beyond its end.
    QVERIFY(!more->isBuilt(1)); // out of range
    QVERIFY(!more->page(1));
}

void EditorFrameTest::liveSearchClearButtonWhenShown()
{
    // The search field's clear button (its icon is looked up in the icon
    // themes) comes only once the live articles panel is shown, a turn later.
    QSettings().setValue(kLiveNews, false);
    // Built after the setting is written, since the frame reads the stored state while it is being
    // made.
    Rig rig;
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog));
    auto* search = rig.frame.liveNews->findChild<QLineEdit*>(QStringLiteral("liveNewsSearch"));
    QVERIFY(search);
    // Gives a button that came too early a turn to appear; without it the next check could pass
    // too soon.
    QCoreApplication::processEvents();
    QVERIFY(!search->isClearButtonEnabled());
    QTest::mouseClick(rig.frame.liveNewsToggle, Qt::LeftButton);
    QVERIFY(rig.frame.liveNews->isVisible());
    QTRY_VERIFY(search->isClearButtonEnabled());
}

void EditorFrameTest::firstLiveNewsState_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<QVariant>("stored"); // invalid: no setting
    QTest::addColumn<bool>("shown");
    // Without a setting the width of the screen decides, and 1600 is the first width that shows
    // the panel. A stored value wins over the width either way, as the last two rows check.
    QTest::newRow("1600, no setting") << 0 << QVariant() << true;
    QTest::newRow("1599, no setting") << 1 << QVariant() << false;
    QTest::newRow("1600, stored false") << 0 << QVariant(false) << false;
    QTest::newRow("1599, stored true") << 1 << QVariant(true) << true;
}

void EditorFrameTest::firstLiveNewsState()
{
    QFETCH(int, screen);
    QFETCH(QVariant, stored);
    QFETCH(bool, shown);
    // An invalid value stands for no setting, so the key must not be written at all.
    if (stored.isValid())
        QSettings().setValue(kLiveNews, stored);
    Rig rig(screen);
    // The dialog is not shown here, so isVisible would be false in each row. isHidden tells
    // whether the panel itself was hidden.
    QCOMPARE(!rig.frame.liveNews->isHidden(), shown);
    QCOMPARE(rig.frame.liveNewsToggle->isChecked(), shown);
    QVERIFY(!rig.frame.liveNewsToggle->isHidden());
    QCOMPARE(QSettings().value(kLiveNews), stored); // reading writes nothing
}

// Without live articles in the language, a stored true must not bring the panel up, and neither
// must a direct request.
void EditorFrameTest::englishHidesTheToggle()
{
    QSettings().setValue(kLiveNews, true);
    // The language has to be in place before the frame is built, which is when the toggle's
    // visibility is settled.
    QVERIFY(i18n::install(QStringLiteral("en")));
    Rig rig;
    QVERIFY(rig.frame.liveNewsToggle->isHidden());
    QVERIFY(rig.frame.liveNews->isHidden());
    QVERIFY(!rig.frame.liveNewsToggle->isChecked());
    ui::setEditorNewsShown(rig.dialog, rig.frame.liveNews, true, true);
    QVERIFY(rig.frame.liveNews->isHidden());
    QVERIFY(!rig.frame.liveNewsToggle->isChecked());
    // What is remembered is the state that came out, not the one asked for: false replaces the
    // true written at the start.
    QCOMPARE(QSettings().value(kLiveNews), QVariant(false));
}

void EditorFrameTest::showingWidensAndHidingNarrows()
{
    QSettings().setValue(kLiveNews, false);
    Rig rig;
    // Below its minimum size hint the dialog would be enlarged by its layout, and showAt would
    // wait in vain for the geometry asked for.
    const int width = std::max(900, rig.dialog->minimumSizeHint().width());
    const QRect start(100, 80, width, 700);
    QVERIFY(rig.showAt(start));
    const int step = rig.step();
    // Makes sure the panel asks for a real width; with a step near zero the comparisons of widths
    // below would prove little.
    QVERIFY(step > 380);

    QTest::mouseClick(rig.frame.liveNewsToggle, Qt::LeftButton);
    QVERIFY(!rig.frame.liveNews->isHidden());
    QCOMPARE(QSettings().value(kLiveNews), QVariant(true));
    // The left edge stays and the width grows by the step: with a step of 400, a 900 px window at
    // x 100 becomes 1300 px wide and ends at 1400, well inside the screen. The new size may arrive
    // a little later, so the comparison is retried.
    QTRY_COMPARE(rig.dialog->geometry(), QRect(100, 80, width + step, 700));

    QTest::mouseClick(rig.frame.liveNewsToggle, Qt::LeftButton);
    QVERIFY(rig.frame.liveNews->isHidden());
    QCOMPARE(QSettings().value(kLiveNews), QVariant(false));
    // Hiding takes off exactly what showing added, so the window is back at its first rectangle.
    QTRY_COMPARE(rig.dialog->geometry(), start);

    // Asked for the state it already has: stored, the toggle follows, no resize.
    ui::setEditorNewsShown(rig.dialog, rig.frame.liveNews, false, true);
    QCOMPARE(rig.dialog->geometry(), start);
    QVERIFY(!rig.frame.liveNewsToggle->isChecked());
    // From code the toggle follows without calling back.
    ui::setEditorNewsShown(rig.dialog, rig.frame.liveNews, true, false);
    QVERIFY(rig.frame.liveNewsToggle->isChecked());
    QTRY_COMPARE(rig.dialog->geometry(), QRect(100, 80, width + step, 700));
    QCOMPARE(QSettings().value(kLiveNews), QVariant(false)); // not remembered
}

// The rows give the left edge and width before the panel is shown. The step depends on fonts and
// style, so results that contain it are marked -1 and worked out in the test.
void EditorFrameTest::stayingOnTheScreen_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expectedLeft"); // -1: the available right edge minus 8 minus the width
    QTest::addColumn<int>("expectedWidth"); // -1: width plus the step
    QTest::newRow("fits") << 10 << 1000 << 10 << -1;
    // With a step of 400 the window would reach from 400 to 1800. It keeps its full width of 1400
    // and moves left to 1600 - 8 - 1400 = 192.
    QTest::newRow("moves left near the edge") << 400 << 1000 << -1 << -1;
    // 1500 and a step of more than 380 do not fit at all, so the window takes the screen less 8 px
    // on each side: left 8, width 1600 - 16 = 1584.
    QTest::newRow("narrowed to the screen") << 20 << 1500 << 8 << 1584;
}

void EditorFrameTest::stayingOnTheScreen()
{
    QFETCH(int, left);
    QFETCH(int, width);
    QFETCH(int, expectedLeft);
    QFETCH(int, expectedWidth);
    QSettings().setValue(kLiveNews, false);
    Rig rig;
    QVERIFY(rig.showAt(QRect(left, 50, width, 700)));
    const int step = rig.step();
    // The width is filled in first because the left edge is worked out from it.
    if (expectedWidth < 0)
        expectedWidth = width + step;
    if (expectedLeft < 0)
        expectedLeft = 1600 - 8 - expectedWidth;
    QTest::mouseClick(rig.frame.liveNewsToggle, Qt::LeftButton);
    QTRY_COMPARE(rig.dialog->geometry(), QRect(expectedLeft, 50, expectedWidth, 700));
}

// Showing and hiding the panel in a maximised window only shares out the space anew; the window
// itself must not be resized.
void EditorFrameTest::maximisedKeepsItsGeometry()
{
    QSettings().setValue(kLiveNews, false);
    Rig rig;
    rig.dialog->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog));
    QTRY_VERIFY(rig.dialog->isMaximized());
    // Lets the maximised geometry settle before it is taken as the reference.
    QTest::qWait(20);
    const QRect maximised = rig.dialog->geometry();
    QTest::mouseClick(rig.frame.liveNewsToggle, Qt::LeftButton);
    QVERIFY(!rig.frame.liveNews->isHidden());
    // A change that must not happen cannot be waited for: a retried comparison would pass at once.
    // The pause gives a wrong resize the time to show.
    QTest::qWait(20);
    QCOMPARE(rig.dialog->geometry(), maximised);
    QTest::mouseClick(rig.frame.liveNewsToggle, Qt::LeftButton);
    QVERIFY(rig.frame.liveNews->isHidden());
    QTest::qWait(20);
    QCOMPARE(rig.dialog->geometry(), maximised);
}

void EditorFrameTest::firstSize_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<bool>("live");
    QTest::addColumn<QSize>("size"); // width -1: 1180 plus the step
    QTest::newRow("hidden panel") << 0 << false << QSize(1180, 860);
    QTest::newRow("shown panel") << 0 << true << QSize(-1, 860);
    // The height of 860 still fits on the screen of 900, so only the width can be cut.
    QTest::newRow("shown panel, 1599 wide and 900 high") << 1 << true << QSize(-1, 860);
}

void EditorFrameTest::firstSize()
{
    QFETCH(int, screen);
    QFETCH(bool, live);
    QFETCH(QSize, size);
    QSettings().setValue(kLiveNews, live);
    Rig rig(screen);
    if (size.width() < 0)
        size.setWidth(std::min(1180 + rig.step(), screenAt(screen)->availableGeometry().width() - 16));
    ui::fitEditorToScreen(rig.dialog, QSize(1180, 860));
    QCOMPARE(rig.dialog->size(), size);
}

void EditorFrameTest::placement_data()
{
    // An editor closed unmaximised on the main window's display leaves no keys. Maximised there,
    // or closed on the other display, it stores both, with "#0" for the screen that has no name.
    QTest::addColumn<int>("screen"); // where the editor is closed
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<QVariant>("display"); // invalid: no keys
    QTest::newRow("the main window's display") << 0 << false << QVariant();
    QTest::newRow("the main window's display, maximised") << 0 << true << QVariant(QStringLiteral("MAIN"));
    QTest::newRow("another display without a name") << 1 << false << QVariant(QStringLiteral("#0"));
}

void EditorFrameTest::placement()
{
    QFETCH(int, screen);
    QFETCH(bool, maximised);
    QFETCH(QVariant, display);
    QSettings().setValue(kLiveNews, false);
    {
        // The block closes and destroys the first editor before the next is built, so what the
        // second one takes over can only have come through the settings.
        Rig rig;
        // Stale keys from an earlier closing are replaced or removed.
        QSettings().setValue(QStringLiteral("editors/quoteEditor/display"), QStringLiteral("OLD"));
        QSettings().setValue(QStringLiteral("editors/quoteEditor/maximized"), true);
        rig.dialog->setScreen(screenAt(screen));
        // Placed by hand 50 px inside the screen, so that the dialog opens on the screen of the
        // row and not on its parent's.
        rig.dialog->move(screenAt(screen)->availableGeometry().topLeft() + QPoint(50, 50));
        if (maximised)
            rig.dialog->showMaximized();
        else
            rig.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.dialog));
        QCOMPARE(rig.dialog->screen(), screenAt(screen));
        rig.dialog->close();
    }
    const QSettings store;
    // A missing key reads as an invalid value, which is also how the row without keys is written,
    // so this checks the removal of the stale ones too.
    QCOMPARE(store.value(QStringLiteral("editors/quoteEditor/display")), display);
    QCOMPARE(store.value(QStringLiteral("editors/quoteEditor/maximized")),
             display.isValid() ? QVariant(maximised) : QVariant());

    // The next opening comes back on that display, centred 16 px high.
    Rig next;
    // Noted before fitting, because without keys the position has to stay as it was.
    const QPoint before = next.dialog->pos();
    ui::fitEditorToScreen(next.dialog, QSize(1180, 860));
    if (!display.isValid()) {
        QCOMPARE(next.dialog->pos(), before);
        QVERIFY(!(next.dialog->windowState() & Qt::WindowMaximized));
        return;
    }
    const QRect area = screenAt(screen)->availableGeometry();
    const QSize size = next.dialog->size();
    QCOMPARE(size, QSize(1180, 860));
    // right and bottom are the last pixels inside the area. On the first screen this gives 799 -
    // 590 = 209 and 499 - 430 - 16 = 53, on the second 2399 - 590 = 1809 and 449 - 430 - 16 = 3.
    QCOMPARE(next.dialog->pos(), QPoint((area.left() + area.right()) / 2 - size.width() / 2,
                                        (area.top() + area.bottom()) / 2 - size.height() / 2 - 16));
    QCOMPARE(bool(next.dialog->windowState() & Qt::WindowMaximized), maximised);
    // True means that the stored display was found; staleDisplay checks the opposite answer.
    QCOMPARE(ui::placeEditorAsLeft(next.dialog), true);
}

void EditorFrameTest::unchangedPlacementWritesNothing_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::newRow("on the main window's display") << false;
    QTest::newRow("maximised, keys stored") << true;
}

void EditorFrameTest::unchangedPlacementWritesNothing()
{
    // Every write of the store replaces its file (a new file renamed over
    // it, synced to the disk on the GUI thread): the second closing at the
    // same place must leave the file as the first one wrote it.
    QFETCH(bool, maximised);
    QSettings().setValue(kLiveNews, false);
    // Writes the setting out at once, so the file exists before its inode is first read.
    QSettings().sync();
    const QString file = QSettings().fileName();
    const auto inode = [&file] {
        struct stat info {};
        // The inode stands for the file's identity: a file renamed over the old one has another
        // number, even if its content is the same. -1 means the file could not be read.
        return ::stat(QFile::encodeName(file).constData(), &info) == 0 ? qint64(info.st_ino) : qint64(-1);
    };
    Rig rig;
    for (int round = 0; round < 2; ++round) {
        const qint64 before = inode();
        QVERIFY(before >= 0);
        if (maximised)
            rig.dialog->showMaximized();
        else
            rig.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.dialog));
        rig.dialog->close();
        // QSettings may hold a change back for a while, so it is forced out before the inode is
        // read again.
        QSettings().sync();
        const bool written = inode() != before;
        // Only the first maximised closing has keys to store.
        QCOMPARE(written, maximised && round == 0);
    }
    QCOMPARE(QSettings().value(QStringLiteral("editors/quoteEditor/maximized")),
             maximised ? QVariant(true) : QVariant());
}

// Covers the two cases in which there is no place to return to: no keys at all, and a stored
// display that is not connected.
void EditorFrameTest::staleDisplay()
{
    Rig rig;
    QVERIFY(!ui::placeEditorAsLeft(rig.dialog));
    QSettings().setValue(QStringLiteral("editors/quoteEditor/display"), QStringLiteral("HDMI-9"));
    QSettings().setValue(QStringLiteral("editors/quoteEditor/maximized"), true);
    rig.dialog->setGeometry(30, 40, 900, 700);
    QVERIFY(!ui::placeEditorAsLeft(rig.dialog));
    // Nothing is applied in part: the stored maximised state is ignored along with the display,
    // and the keys stay in the store.
    QCOMPARE(rig.dialog->geometry(), QRect(30, 40, 900, 700));
    QVERIFY(!(rig.dialog->windowState() & Qt::WindowMaximized));
    QCOMPARE(QSettings().value(QStringLiteral("editors/quoteEditor/display")), QVariant(QStringLiteral("HDMI-9")));
}

void EditorFrameTest::stagedBand()
{
    ui::EditorStagedBand band(QStringLiteral("새 헤드라인 버리기"));
    QCOMPARE(band.apply->text(), QStringLiteral("적용 (Ctrl+Enter)"));
    QCOMPARE(band.revert->text(), QStringLiteral("되돌리기"));
    QCOMPARE(band.discard->text(), QStringLiteral("새 헤드라인 버리기"));
    QCOMPARE(band.text->objectName(), QStringLiteral("stagedText"));
    // The band starts hidden and in the OnAir mode, so setting OnAir first is already a repeat.
    QVERIFY(band.isHidden());
    QCOMPARE(band.mode(), ui::EditorStagedBand::OnAir);
    QVERIFY(band.styleSheet().startsWith(QStringLiteral("QWidget#stagedBand { background: #4a1f1f;")));

    // The current mode again does not touch the style sheet.
    const QString marker = QStringLiteral("QWidget#stagedBand { background: #123456; }");
    // A sheet that none of the modes uses. If it is still there after setMode, the call did not
    // set one of its own.
    band.setStyleSheet(marker);
    band.setMode(ui::EditorStagedBand::OnAir);
    QCOMPARE(band.styleSheet(), marker);
    band.setMode(ui::EditorStagedBand::Pending);
    QVERIFY(band.styleSheet().startsWith(QStringLiteral("QWidget#stagedBand { background: #5a3a06;")));
    band.setMode(ui::EditorStagedBand::OffAir);
    QCOMPARE(band.styleSheet(),
             QStringLiteral("QWidget#stagedBand { background: #0d2a4a; border: 1px solid #58a6ff; }"
                            "QWidget#stagedBand QLabel { color: #cfe6ff; font-weight: bold; }"));
    // The same check in another mode, so the comparison is with the current mode and not just with
    // the first one.
    band.setStyleSheet(marker);
    band.setMode(ui::EditorStagedBand::OffAir);
    QCOMPARE(band.styleSheet(), marker);
}

void EditorFrameTest::finishRow_data()
{
    QTest::addColumn<bool>("onAir");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("addHint");
    QTest::addColumn<QString>("airHint");
    QTest::addColumn<QString>("hint");
    QTest::newRow("all empty") << false << "" << "" << "" << "";
    QTest::newRow("air hint only") << true << "" << "" << "바로 송출합니다" << "바로 송출합니다";
    QTest::newRow("all three") << true << "메모" << "목록에 있습니다" << "송출 중" << "메모\n목록에 있습니다\n송출 중";
    // The hint joins the texts with line breaks in the order note, list, air, and leaves out empty
    // ones: without a list hint the note and the air hint follow each other with no blank line
    // between.
    QTest::newRow("note and air") << false << "메모" << "" << "송출 중" << "메모\n송출 중";
}

void EditorFrameTest::finishRow()
{
    QFETCH(bool, onAir);
    QFETCH(QString, note);
    QFETCH(QString, addHint);
    QFETCH(QString, airHint);
    QFETCH(QString, hint);
    ui::EditorFinishRow row;
    // Before the first setState both buttons are disabled, so nothing can be sent from a row that
    // has not been given a state.
    QVERIFY(!row.addToList->isEnabled());
    QVERIFY(!row.airNow->isEnabled());
    QVERIFY(row.hint->text().isEmpty());
    QCOMPARE(row.addToList->text(), QStringLiteral("+ 목록에 넣기"));
    QCOMPARE(row.airNow->text(), QStringLiteral("● 바로 송출"));
    QVERIFY(row.airNow->styleSheet().startsWith(QStringLiteral("QPushButton#finishAirNow { background: #4a1a1c;")));

    // Each button gets its own enabled state and tooltip. The note is the last argument but comes
    // first in the hint.
    row.setState(onAir, true, addHint, false, airHint, note);
    QCOMPARE(row.hint->text(), hint);
    QVERIFY(row.addToList->isEnabled());
    QVERIFY(!row.airNow->isEnabled());
    QCOMPARE(row.addToList->toolTip(), addHint);
    QCOMPARE(row.airNow->toolTip(), airHint);
    // The air button is bright red with white text on air and dark red otherwise.
    const QString background = onAir ? QStringLiteral("#c62828; color: #ffffff") : QStringLiteral("#4a1a1c;");
    QVERIFY(row.airNow->styleSheet().contains(QStringLiteral("{ background: ") + background));

    // The same key again leaves the style sheet alone.
    const QString marker = QStringLiteral("QPushButton#finishAirNow { background: #123456; }");
    row.airNow->setStyleSheet(marker);
    // Everything but onAir changes here, so the style sheet depends on onAir alone, while the
    // enabled states and the hint still follow.
    row.setState(onAir, false, QString(), true, QString(), QString());
    QCOMPARE(row.airNow->styleSheet(), marker);
    QVERIFY(row.airNow->isEnabled());
    QVERIFY(row.hint->text().isEmpty());
    // Turning onAir round has to replace the marker, which shows that the sheet was left alone
    // above and not given up for good.
    row.setState(!onAir, false, QString(), true, QString(), QString());
    QVERIFY(row.airNow->styleSheet() != marker);
}

void EditorFrameTest::pasteLines_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("press"); // a button's text, or "close" for the window's close button
    // The action is the place of the pressed button in the list given to pasteLines, 0 for
    // replacing and 1 for appending; -1 means that the dialog was left without a choice.
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("text");
    QTest::newRow("append") << "4|first\n!|breaking" << "끝에 더하기" << 1 << "4|first\n!|breaking";
    // Replacing with nothing is an answer of its own: the text is empty as after a cancel, but the
    // action is 0 and not -1.
    QTest::newRow("replace, empty") << "" << "목록 바꾸기" << 0 << "";
    QTest::newRow("cancel") << "4|first" << "취소" << -1 << "";
    QTest::newRow("close button") << "4|first" << "close" << -1 << "";
}

void EditorFrameTest::pasteLines()
{
    QFETCH(QString, typed);
    QFETCH(QString, press);
    QFETCH(int, action);
    QFETCH(QString, text);
    QWidget parent;
    parent.show();
    bool answered = false;
    // pasteLines does not return until its dialog ends, so the operator's part is queued
    // beforehand and runs inside the dialog's event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // A dialog with the wrong name or title is rejected so that pasteLines can return.
        // answered stays false then, and the check after the call fails.
        if (dialog->objectName() != QStringLiteral("pasteLinesDialog") ||
            dialog->windowTitle() != QStringLiteral("헤드라인 붙여 넣기")) {
            dialog->reject();
            return;
        }
        auto* editor = dialog->findChild<QPlainTextEdit*>(QStringLiteral("pasteLines"));
        if (!editor || editor->placeholderText() != QStringLiteral("4|글")) {
            dialog->reject();
            return;
        }
        const QStringList lines = typed.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            // The line break is typed as the Return key, which also shows that Return starts a new
            // line in the editor and does not press a button.
            if (i > 0)
                QTest::keyClick(editor, Qt::Key_Return);
            QTest::keyClicks(editor, lines[i]);
        }
        answered = true;
        // Closing the window has to count as a cancel, like the button in the row above it.
        if (press == QStringLiteral("close")) {
            dialog->close();
            return;
        }
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == press) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        // Reached when no button carries the text; without it the dialog would stay open and the
        // test would hang.
        dialog->reject();
    });
    // The order of the two button texts gives the action numbers of the data rows.
    const ui::PastedLines pasted =
        ui::pasteLines(&parent, QStringLiteral("헤드라인 붙여 넣기"), QStringLiteral("한 줄에 하나"),
                       QStringLiteral("4|글"), {QStringLiteral("목록 바꾸기"), QStringLiteral("끝에 더하기")});
    QVERIFY(answered);
    QCOMPARE(pasted.action, action);
    QCOMPARE(pasted.text, text);
    QVERIFY(!parent.findChild<QDialog*>()); // destroyed before returning
}

QTEST_MAIN(EditorFrameTest)
#include "tst_editorframe.moc"
