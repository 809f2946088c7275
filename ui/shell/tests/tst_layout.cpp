// The main window's desk as relayout places it, over the desk's fake
// compositor with every panel kind of the window folders installed: the
// rectangles at 1600 × 900, the remembered monitor height and its drag, the
// automatic height's one-more-row rule, the side panel's bounds and its
// drag handle, basic mode, the alert band, the detached mixer, the display
// options and the input preview the engine asks for.
#include "api/state/statexml.h"
#include "engine/engine.h"
#include "ui/audio/audiomixerpanel.h"
#include "ui/desk/inputpreviewwindow.h"
#include "ui/desk/mixerwindow.h"
#include "ui/desk/monitorview.h"
#include "ui/desk/tbar.h"
#include "ui/desk/tests/deskrig.h"
#include "ui/desk/transitioncolumn.h"
#include "ui/inputs/categorybar.h"
#include "ui/inputs/inputbar.h"
#include "ui/kit/display.h"
#include "ui/kit/panels.h"
#include "ui/outputs/streamalerts.h"
#include "ui/outputs/streamstatuspanel.h"
#include "ui/replay/replaypanel.h"
#include "ui/shell/footerbar.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/statusbarview.h"
#include "ui/shell/tests/shellrig.h"
#include "ui/shell/topbar.h"
#include "ui/theme/panelbutton.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;

namespace {

// The window's central widget resized to w × h and laid out (a hidden
// widget gets its resize event only once shown).
void sizeCentral(ui::MainWindow& main, int w, int h)
{
    main.centralWidget()->resize(w, h);
    QCOMPARE(main.centralWidget()->size(), QSize(w, h));
    if (!main.isVisible())
        main.relayout();
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(settingsDir_.isValid());
        test::useTestLocations(settingsDir_.path());
        QVERIFY(test::prepareDesk());
        QVERIFY(ui::installPanels({ui::streamStatusPanelKind(), ui::categoryBarPanelKind(), ui::inputBarPanelKind(),
                                   ui::audioMixerPanelKind(), replay::replayPanelKind(),
                                   ui::streamAlertBandPanelKind(), ui::streamToastPanelKind()})
                    .isEmpty());
    }
    void init() { QSettings().clear(); }

    void theDeskAt1600x900()
    {
        test::DeskRig rig;
        ui::MainWindow main(rig.context);
        // Shown, the central widget's resize lays the desk out.
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(main.centralWidget()->size(), QSize(1600, 900));
        QCOMPARE(main.topBar()->geometry(), QRect(0, 0, 1600, 28));
        // The alert band's row (29 to 70) is kept below the top bar.
        QCOMPARE(main.alertBand()->geometry(), QRect(0, 29, 1600, 42));
        QCOMPARE(main.previewMonitor()->geometry(), QRect(7, 72, 662, 398));
        QCOMPARE(main.transitionColumn()->geometry(), QRect(685, 72, 230, 402));
        QCOMPARE(main.programMonitor()->geometry(), QRect(931, 72, 662, 398));
        QCOMPARE(main.categoryBar()->geometry(), QRect(0, 474, 1600, 24));
        QCOMPARE(main.inputBar()->geometry(), QRect(0, 500, 1295, 346));
        QCOMPARE(main.dragHandle()->geometry(), QRect(1295, 500, 5, 346));
        QCOMPARE(main.mixerPanel()->geometry(), QRect(1300, 500, 300, 346));
        QCOMPARE(main.footerBar()->geometry(), QRect(0, 848, 1600, 30));
        QCOMPARE(main.statusBar()->geometry(), QRect(0, 878, 1600, 22));
        QCOMPARE(main.topBar()->centerX(), 800);
        QCOMPARE(main.monitorHeight(), 370);
        QCOMPARE(main.maxMonitorHeight(), 370);
        QCOMPARE(main.inputBar()->tileHeight(), 158);
        // Every panel sits on the central widget; the side shows the mixer,
        // the replay panel, the alert band and the toast are hidden.
        for (QWidget* panel : QList<QWidget*>{main.categoryBar(), main.inputBar(), main.mixerPanel(),
                                              main.replayPanel(), main.alertBand(), main.streamToast()})
            QCOMPARE(panel->parentWidget(), main.centralWidget());
        QVERIFY(!main.mixerPanel()->isHidden());
        QVERIFY(!main.dragHandle()->isHidden());
        QVERIFY(main.replayPanel()->isHidden());
        QVERIFY(main.alertBand()->isHidden());
        QVERIFY(main.streamToast()->isHidden());
        // The column's stream status panel follows the window's stream monitor.
        auto* status = qobject_cast<ui::StreamStatusPanel*>(main.transitionColumn()->streamStatusPanel());
        QVERIFY(status);
        QCOMPARE(status->monitor(), main.streamMonitor());
    }

    void withoutThePanelKinds()
    {
        const QList<ui::PanelKind> kinds = ui::installedPanels();
        ui::installPanels({});
        test::DeskRig rig;
        {
            ui::MainWindow main(rig.context);
            sizeCentral(main, 1600, 900);
            QVERIFY(!main.inputBar() && !main.categoryBar() && !main.mixerPanel() && !main.alertBand());
            QCOMPARE(main.previewMonitor()->geometry(), QRect(7, 29, 662, 398));
            QCOMPARE(main.footerBar()->geometry(), QRect(0, 848, 1600, 30));
            main.setMixerDetached(true);
            QVERIFY(!main.mixerDetached());
        }
        ui::installPanels(kinds);
    }

    void aStoredMonitorHeight_data()
    {
        QTest::addColumn<QSize>("central");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("height");
        QTest::newRow("automatic") << QSize(1600, 900) << -1 << 370;
        QTest::newRow("below 248") << QSize(1600, 900) << 100 << 248;
        QTest::newRow("within") << QSize(1600, 900) << 300 << 300;
        QTest::newRow("above the automatic height") << QSize(1600, 900) << 999 << 370;
        QTest::newRow("automatic below 248") << QSize(1000, 620) << 100 << 201;
    }
    void aStoredMonitorHeight()
    {
        QFETCH(QSize, central);
        QFETCH(int, stored);
        QFETCH(int, height);
        QSettings().setValue(QStringLiteral("window/monitorVideoHeight"), stored);
        test::DeskRig rig;
        ui::MainWindow main(rig.context);
        sizeCentral(main, central.width(), central.height());
        QCOMPARE(main.savedMonitorHeight(), stored);
        QCOMPARE(main.monitorHeight(), height);
        QCOMPARE(main.previewMonitor()->height(), height + 28);
        QCOMPARE(main.categoryBar()->y(), 72 + height + 28 + 4);
    }

    // The category bar is the grip: a drag moves the monitors' height
    // within its bounds; ending it at or beyond the automatic height goes
    // back to automatic.
    void theMonitorHeightDrag()
    {
        test::DeskRig rig;
        ui::MainWindow main(rig.context);
        sizeCentral(main, 1600, 900);
        emit main.categoryBar()->resizeDragged(-50);
        QCOMPARE(main.monitorHeight(), 320);
        emit main.categoryBar()->resizeDragged(-200);
        QCOMPARE(main.monitorHeight(), 248);
        emit main.categoryBar()->resizeDragFinished();
        QCOMPARE(QSettings().value(QStringLiteral("window/monitorVideoHeight")).toInt(), 248);
        QCOMPARE(main.savedMonitorHeight(), 248);

        emit main.categoryBar()->resizeDragged(400);
        QCOMPARE(main.monitorHeight(), 370);
        emit main.categoryBar()->resizeDragFinished();
        QCOMPARE(QSettings().value(QStringLiteral("window/monitorVideoHeight")).toInt(), -1);
        sizeCentral(main, 1600, 1100);
        QCOMPARE(main.monitorHeight(), 370); // width-bound: follows the window again
        sizeCentral(main, 1000, 700);
        QCOMPARE(main.monitorHeight(), 201);
    }

    // Automatic: the monitors go 1 to 12 pixels lower when that lets one
    // more row of tiles fit, never 13.
    void oneMoreRowOfTiles_data()
    {
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("height");
        QTest::newRow("deficit 102") << 943 << 370;
        QTest::newRow("deficit 5") << 1040 << 365;
        QTest::newRow("deficit 12") << 1033 << 358;
        QTest::newRow("deficit 13") << 1032 << 370;
    }
    void oneMoreRowOfTiles()
    {
        QFETCH(int, h);
        QFETCH(int, height);
        test::DeskRig rig;
        ui::MainWindow main(rig.context);
        sizeCentral(main, 1600, h);
        QCOMPARE(main.maxMonitorHeight(), 370);
        QCOMPARE(main.monitorHeight(), height);
    }

    void theSidePanelsBounds_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("width");
        QTest::newRow("narrowest") << 1600 << 10 << 22;
        QTest::newRow("widest") << 1600 << 2000 << 480;
        QTest::newRow("1000 wide") << 1000 << 2000 << 480;
        QTest::newRow("800 wide") << 800 << 2000 << 400;
        QTest::newRow("within") << 1600 << 350 << 350;
    }
    void theSidePanelsBounds()
    {
        QFETCH(int, w);
        QFETCH(int, stored);
        QFETCH(int, width);
        QSettings().setValue(QStringLiteral("window/mixerWidth"), stored);
        test::DeskRig rig;
        ui::MainWindow main(rig.context);
        sizeCentral(main, w, 900);
        QCOMPARE(main.sideWidth(), width);
        QCOMPARE(main.mixerPanel()->geometry().left(), w - width);
        QCOMPARE(main.mixerPanel()->width(), width);
        QCOMPARE(main.dragHandle()->x(), w - width - 5);
        QCOMPARE(main.inputBar()->width(), w - width - 5);
    }

    // Dragging the handle 100 px left widens the mixer to 400 and stores it.
    void theSidePanelHandle()
    {
        test::DeskRig rig;
        ui::MainWindow main(rig.context);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        sizeCentral(main, 1600, 900);
        QWidget* handle = main.dragHandle();
        QCOMPARE(handle->cursor().shape(), Qt::SizeHorCursor);
        QCOMPARE(handle->toolTip(), QStringLiteral("끌어서 오디오 믹서 폭 조절"));
        // The pointer at x in the central widget: the handle moves under it
        // as it drags.
        QWidget* central = main.centralWidget();
        const auto at = [&](int x) { return handle->mapFrom(central, QPoint(x, 600)); };
        QTest::mousePress(handle, Qt::LeftButton, {}, at(1297));
        QTest::mouseMove(handle, at(1247));
        QCOMPARE(main.sideWidth(), 350);
        QTest::mouseMove(handle, at(1197));
        QCOMPARE(main.sideWidth(), 400);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, at(1197));
        QCOMPARE(QSettings().value(QStringLiteral("window/mixerWidth")).toInt(), 400);
        QCOMPARE(main.mixerWidth(), 400);
        QCOMPARE(handle->x(), 1195);
        QCOMPARE(main.mixerPanel()->geometry(), QRect(1200, 500, 400, 346));
        // The handle is drawn in the window colour with its line in the middle.
        const QImage shot = handle->grab().toImage();
        QCOMPARE(shot.pixelColor(0, 50), theme::palette().window);
        QCOMPARE(shot.pixelColor(2, 50), theme::palette().line);
    }

    void basicModeAndTheAlertBand()
    {
        test::DeskRig rig;
        ui::MainWindow main(rig.context);
        sizeCentral(main, 1600, 900);
        main.setBasicMode(true);
        QVERIFY(main.topBar()->basicMode());
        QVERIFY(main.transitionColumn()->basicMode());
        QVERIFY(main.inputBar()->basicMode());
        QVERIFY(main.statusBar()->isHidden());
        QCOMPARE(main.footerBar()->geometry(), QRect(0, 870, 1600, 30));
        QCOMPARE(main.transitionColumn()->width(), 130);
        main.setBasicMode(false);
        QVERIFY(!main.statusBar()->isHidden());
        QCOMPARE(main.footerBar()->geometry(), QRect(0, 848, 1600, 30));

        // The alert band shows in its kept row: everything starts at y 72
        // either way.
        emit main.alertBand()->shownChanged(true);
        QVERIFY(!main.alertBand()->isHidden());
        QCOMPARE(main.alertBand()->geometry(), QRect(0, 29, 1600, 42));
        QCOMPARE(main.previewMonitor()->y(), 72);
        QCOMPARE(main.transitionColumn()->y(), 72);
        QCOMPARE(main.programMonitor()->y(), 72);
        QCOMPARE(main.categoryBar()->y(), 72 + main.monitorHeight() + 32);
        emit main.alertBand()->shownChanged(false);
        QVERIFY(main.alertBand()->isHidden());
        QCOMPARE(main.previewMonitor()->y(), 72);
    }

    // What the operator's hand goes to by habit stays where it is when the
    // alert band, a recording or a stream comes or goes: the Cut button,
    // the T-bar, the mixer's strips and the footer's output buttons, on the
    // screen.
    void theDeskStaysWhereItIs()
    {
        test::DeskRig rig;
        const QUuid clip = rig.addInput(InputType::Video, QStringLiteral("clip"));
        const_cast<InputItem*>(rig.engine.input(clip))->hasAudio = true;
        ui::MainWindow main(rig.context);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        sizeCentral(main, 1600, 900);
        QCoreApplication::sendPostedEvents();
        ui::AudioMixerPanel* mixer = main.mixerPanel();
        const QString clipStrip = clip.toString(QUuid::WithoutBraces);
        QVERIFY(!mixer->stripRectForTest(clipStrip).isNull());
        const auto screen = [](QWidget* widget, QRect rect = QRect()) {
            if (rect.isNull())
                rect = widget->rect();
            return QRect(widget->mapToGlobal(rect.topLeft()), rect.size());
        };
        const auto places = [&] {
            return QList<QRect>{screen(main.transitionColumn()->button(QStringLiteral("cut"))),
                                screen(main.transitionColumn()->tBar()),
                                screen(mixer, mixer->stripRectForTest(QStringLiteral("master"))),
                                screen(mixer, mixer->stripRectForTest(clipStrip)),
                                screen(main.footerBar()->recordButton),
                                screen(main.footerBar()->streamButton),
                                screen(main.inputBar())};
        };
        const QList<QRect> before = places();
        for (const QRect& rect : before)
            QVERIFY(!rect.isEmpty());

        // The places after a change, once the panels have followed it.
        const auto after = [&](const std::function<void()>& change) {
            change();
            QCoreApplication::sendPostedEvents();
            main.updateRecordingUi();
            return places();
        };
        // The band shows, a recording and a stream start, and back.
        QCOMPARE(after([&] { emit main.alertBand()->shownChanged(true); }), before);
        QCOMPARE(after([&] { rig.engine.setRecordingStatus(true, QStringLiteral("/rec/a.mp4")); }), before);
        QCOMPARE(after([&] { rig.engine.setStreamStatus(0, StreamStatus::Live, QString()); }), before);
        QCOMPARE(after([&] { emit main.alertBand()->shownChanged(false); }), before);
        QCOMPARE(after([&] { rig.engine.setStreamStatus(0, StreamStatus::Off, QString()); }), before);
        QCOMPARE(after([&] { rig.engine.setRecordingStatus(false, QString()); }), before);
    }

    void theDetachedMixer()
    {
        test::DeskRig rig;
        QSettings().setValue(QStringLiteral("window/mixerWidth"), 200);
        ui::MainWindow main(rig.context);
        sizeCentral(main, 1600, 900);
        ui::AudioMixerPanel* mixer = main.mixerPanel();
        // The pin detaches it: the strip takes the side's place, W - 4 wide.
        // The window opens where detachedMixerPlace says, on the screen.
        const QRect place = main.detachedMixerPlace();
        emit mixer->pinClicked();
        QVERIFY(main.mixerDetached());
        QPointer<ui::MixerWindow> window = main.mixerWindow();
        QVERIFY(window);
        QCOMPARE(mixer->parentWidget(), window.data());
        QVERIFY(window->isVisible());
        QVERIFY(window->width() >= 300 && window->height() >= std::min(400, place.height()));
        QCOMPARE(window->frameGeometry().topLeft(), place.topLeft());
        QCOMPARE(window->size(), place.size());
        QVERIFY(main.screen()->availableGeometry().contains(place));
        QCOMPARE(main.inputBar()->geometry(), QRect(0, 500, 1596, 346));
        QVERIFY(main.dragHandle()->isHidden());

        // Its close docks the mixer and leaves the window hidden.
        QVERIFY(!window->close());
        QVERIFY(!main.mixerDetached());
        QVERIFY(window && !window->isVisible());
        QCOMPARE(mixer->parentWidget(), main.centralWidget());
        QCOMPARE(mixer->geometry(), QRect(1400, 500, 200, 346));
        QVERIFY(!main.dragHandle()->isHidden());

        // Minimising it docks too; the same window comes back next time.
        main.setMixerDetached(true);
        QCOMPARE(main.mixerWindow(), window.data());
        window->showMinimized();
        QTRY_VERIFY(!main.mixerDetached());
        QVERIFY(!window->isMinimized());
        QVERIFY(!window->isVisible());
        QCOMPARE(mixer->parentWidget(), main.centralWidget());
    }

    // The detached mixer shows its strips (as far as the screen allows),
    // beside the main window's mixer column and on the screen.
    void theDetachedMixersPlace_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("column");
        QTest::addColumn<int>("strips");
        QTest::addColumn<QRect>("place");
        const QRect fullHd(0, 0, 1920, 1080);
        QTest::newRow("room right of the window") << fullHd << QRect(0, 0, 1600, 900) << QRect(1300, 94, 300, 700)
                                                  << 760 << QRect(1600, 94, 300, 760);
        QTest::newRow("maximised: at the column") << fullHd << QRect(0, 0, 1920, 1080) << QRect(1620, 94, 300, 880)
                                                  << 500 << QRect(1620, 94, 300, 880);
        QTest::newRow("few strips, narrow column") << fullHd << QRect(100, 50, 1400, 800) << QRect(1250, 150, 250, 300)
                                                   << 350 << QRect(1500, 150, 300, 400);
        QTest::newRow("more strips than the screen holds")
            << QRect(0, 0, 1280, 720) << QRect(0, 0, 1280, 720) << QRect(980, 80, 300, 560) << 1500
            << QRect(980, 0, 300, 720);
        QTest::newRow("low column, kept on the screen") << fullHd << QRect(0, 0, 1920, 1080)
                                                        << QRect(1620, 900, 300, 150) << 600 << QRect(1620, 480, 300, 600);
        QTest::newRow("a second screen to the left")
            << QRect(-1920, 0, 1920, 1040) << QRect(-1920, 0, 1920, 1040) << QRect(-300, 94, 300, 900) << 300
            << QRect(-300, 94, 300, 900);
    }
    void theDetachedMixersPlace()
    {
        QFETCH(QRect, area);
        QFETCH(QRect, frame);
        QFETCH(QRect, column);
        QFETCH(int, strips);
        QFETCH(QRect, place);
        QCOMPARE(ui::MainWindow::mixerPlace(area, frame, column, strips), place);
    }

    // Unchanged display options leave the theme alone; a changed theme is
    // applied.
    void theDisplayOptions()
    {
        test::DeskRig rig;
        ui::MainWindow main(rig.context);
        QPalette marked = qApp->palette();
        marked.setColor(QPalette::Window, Qt::magenta);
        qApp->setPalette(marked);
        main.applyDisplayOptions();
        QCOMPARE(qApp->palette().color(QPalette::Window), QColor(Qt::magenta));

        main.settings().display.theme = QStringLiteral("navy");
        main.settings().display.inputSize = QStringLiteral("400x300");
        main.settings().options.showTBar = false;
        main.applyDisplayOptions();
        QCOMPARE(qApp->palette().color(QPalette::Window), QColor("#16233a"));
        QCOMPARE(main.inputBar()->viewport()->palette().color(QPalette::Window), QColor("#16233a"));
        QCOMPARE(main.inputBar()->tileHeight(), 266);
        QVERIFY(main.transitionColumn()->tBar()->isHidden());
        // The taller tiles lower the automatic monitors where the height
        // bounds them: 700 - 22 - 72 - 266 - 98.
        sizeCentral(main, 1600, 700);
        QCOMPARE(main.maxMonitorHeight(), 242);
        theme::setTheme(QStringLiteral("graphite"));
        theme::apply(*qApp);
    }

    // The saved geometry comes back only when it is to be remembered and
    // the window does not start maximised; basic mode unless advanced.
    void theStartupSettings_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<bool>("advanced");
        QTest::addColumn<bool>("restored");
        QTest::newRow("remembered") << true << false << true << true;
        QTest::newRow("starts maximised") << true << true << true << false;
        QTest::newRow("not remembered, basic") << false << false << false << false;
    }
    void theStartupSettings()
    {
        QFETCH(bool, remember);
        QFETCH(bool, maximised);
        QFETCH(bool, advanced);
        QFETCH(bool, restored);
        test::DeskRig rig;
        {
            ui::MainWindow earlier(rig.context);
            earlier.resize(1200, 700);
            QSettings().setValue(QStringLiteral("window/geometry"), earlier.saveGeometry());
        }
        ui::MainWindow main(rig.context);
        main.settings().options.rememberWindowPosition = remember;
        main.settings().options.startMaximised = maximised;
        main.settings().options.startAdvanced = advanced;
        main.applyStartupSettings();
        QCOMPARE(main.size(), restored ? QSize(1200, 700) : QSize(1600, 900));
        QCOMPARE(main.basicMode(), !advanced);
        QCOMPARE(main.statusBar()->isHidden(), !advanced);
    }

    // The engine's InputPreviewShowHide opens the input's preview window
    // and closes it again; headless nothing shows and the run goes on.
    void theInputPreviewFromTheEngine()
    {
        test::DeskRig rig;
        ui::MainWindow main(rig.context);
        const QUuid first = rig.engine.state().inputs.first().key;
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        QVERIFY(rig.engine.dispatch(QStringLiteral("InputPreviewShowHide"), QStringLiteral("1")).ok);
        QPointer<ui::InputPreviewWindow> window = ui::InputPreviewWindow::find(first);
        QVERIFY(window);
        QCOMPARE(window->parentWidget(), &main);
        QVERIFY(!window->isVisible());
        QVERIFY(rig.engine.dispatch(QStringLiteral("InputPreviewShowHide"), QStringLiteral("1")).ok);
        QVERIFY(!ui::InputPreviewWindow::find(first));
        QTRY_VERIFY(!window);
        QCOMPARE(lastClosed.count(), 0);
    }

    // On a display (a private X server), over the CPU path: the tally frames
    // around the buses' pictures, the cut button, the T-bar run to its end
    // and the input preview showing its input.
    void theDeskOnADisplay()
    {
        if (!ui::hasDisplay())
            QSKIP("needs a display: CTest runs it under xvfb-run");
        test::DeskRig rig;
        rig.context.provide(&rig.cache);
        rig.compositor.fill(Qt::darkGray);
        rig.compositor.images[int(Bus::Programme)].fill(Qt::red);
        ui::MainWindow main(rig.context);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(main.centralWidget()->size(), QSize(1600, 900));
        const QImage shot = main.grab().toImage();
        for (int x : {7, 8})
            QCOMPARE(shot.pixelColor(x, 103), theme::preview());
        for (int x : {931, 932, 1591, 1592})
            QCOMPARE(shot.pixelColor(x, 103), theme::program());
        QCOMPARE(shot.pixelColor(931 + 331, 96 + 185), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(7 + 331, 96 + 185), QColor(Qt::darkGray));

        const QUuid preview = rig.engine.state().preview;
        const QUuid programme = rig.engine.state().program;
        QTest::mouseClick(main.transitionColumn()->button(QStringLiteral("cut")), Qt::LeftButton);
        QCOMPARE(rig.engine.state().program, preview);
        QCOMPARE(rig.engine.state().preview, programme);

        // The T-bar's handle dragged past its right end completes a transition.
        ui::TBar* tbar = main.transitionColumn()->tBar();
        const QPoint grip = tbar->handleRect(0).center();
        QTest::mousePress(tbar, Qt::LeftButton, {}, grip);
        QTest::mouseMove(tbar, QPoint(tbar->width() / 2, grip.y()));
        QTest::mouseMove(tbar, QPoint(tbar->width() + 40, grip.y()));
        QTest::mouseRelease(tbar, Qt::LeftButton, {}, QPoint(tbar->width() + 40, grip.y()));
        QCOMPARE(rig.engine.state().program, programme);
        QCOMPARE(rig.engine.state().preview, preview);

        // InputPreviewShowHide of input 1 shows its picture in its window.
        const QUuid first = rig.engine.state().inputs.first().key;
        rig.cache.sync();
        rig.cache.setLiveFrame(first, test::solidPicture(QSize(1920, 1080), Qt::blue));
        rig.cache.pollLiveFrames();
        QVERIFY(rig.engine.dispatch(QStringLiteral("InputPreviewShowHide"), QStringLiteral("1")).ok);
        QPointer<ui::InputPreviewWindow> window = ui::InputPreviewWindow::find(first);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->windowTitle(), QStringLiteral("입력 미리보기: 1 %1").arg(inputDisplayTitle(rig.engine.state().inputs.first())));
        QCOMPARE(window->grab().toImage().pixelColor(320, 180), QColor(Qt::blue));
        QTest::mouseClick(window, Qt::LeftButton);
        QTRY_VERIFY(!window);
    }

private:
    QTemporaryDir settingsDir_;
};

QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
