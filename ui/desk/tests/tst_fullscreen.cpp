// The full-screen outputs: the numbering of the displays (one screen, two
// screens with names that do not carry a number, two named DISPLAYn, from
// the offscreen platform's screen lists), the window's rectangle, which
// window opens for which route, when an open window is kept, rebuilt or
// closed, Esc and double clicks while it covers the main window, the
// multiview click, and (under a display) the window itself.
#include "engine/engine.h"
#include "engine/tests/enginefixture.h"
#include "render/outputframes.h"
#include "ui/desk/fullscreenoutput.h"
#include "ui/desk/tests/deskrig.h"
#include "ui/kit/display.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using ui::FullscreenOutput;

namespace {

// A full-screen output of a rig with a stand-in main window on the primary
// screen, and the calls the engine ran.
struct Output {
    // The members are built in the order they are declared, whatever this list says: main and
    // settings come before output, so the address of main handed over here belongs to a finished
    // widget.
    explicit Output(test::DeskRig& rig, int number = 1, OutputFrames* frames = nullptr)
        : rig(rig)
        , output(rig.context, &main, number, frames)
        , executed(&rig.engine, &Engine::functionExecuted)
        , messages(&output, &FullscreenOutput::message)
    {
        // The main window is sized but not shown. The default settings reach the output here,
        // before a test switches full screen on, so a test that changes nothing runs on the
        // defaults.
        main.resize(400, 300);
        output.applySettings(settings);
    }
    void apply(const std::function<void(Settings::Display&)>& change)
    {
        // Changes add up, because the kept settings are edited in place. In explicitRectangle the
        // second call sets only position and size and still has fullscreenPositionOn from the
        // first.
        change(settings.display);
        output.applySettings(settings);
    }
    // Sets the output's route as the outputs area does, and signals it.
    void route(OutputSource source, quint32 overlays = 65535)
    {
        // The route is written straight into the engine's state, so no function runs and nothing
        // is added to executed. The output would not hear of such a write, which is why changed is
        // emitted by hand afterwards.
        OutputRoute& route = EngineTestAccess::state(rig.engine).outputs.outputRoutes[kFullscreenRoute1];
        route.source = source;
        route.overlays = overlays;
        rig.engine.changed(true);
    }
    QWidget* window() const { return output.widgetWindow(); }

    // A reference: the rig must outlive this struct. Tests declare the rig first, so it is
    // destroyed last.
    test::DeskRig& rig;
    // Has to stand above output, which holds its address. Members are destroyed in reverse, so
    // output goes while main still exists.
    QWidget main;
    Settings settings;
    FullscreenOutput output;
    // Records the engine's calls from construction on, so the FullscreenOn of a test is in the
    // list too. Tests that count calls clear it first or look at the last entry.
    QSignalSpy executed;
    QSignalSpy messages;
};

QScreen* primary()
{
    return QGuiApplication::primaryScreen();
}

void on(Engine& engine)
{
    // A failed QVERIFY returns from this helper alone. The test that called it is marked as failed
    // but runs on to its next line.
    QVERIFY(engine.dispatch(QStringLiteral("FullscreenOn")).ok);
}

} // namespace

// Which tests run depends on the screens of the platform the program is started with. Those that
// need a certain screen list look at it first and skip when it differs, so one run does not cover
// them all.
class FullscreenTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. The name is set here because the window titles compared below
    // start with it.
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
        QVERIFY(test::prepareDesk());
    }

    // One screen (the plain offscreen platform).
    void oneDisplay();
    // Qt Test pairs this slot with targetGeometry by its name and runs that test once for each
    // row; it is not a test of its own.
    void targetGeometry_data();
    void targetGeometry();
    void opensTheBusPicture();
    void keptRebuiltAndClosed();
    void escapeAndDoubleClick();
    void compositorWindowOnTheGpuPath();
    void explicitRectangle();
    void secondOutputFollowsItsDisplay();
    void minimisedMainWindow();
    void routeWindowAndMultiviewClicks();
    // Two screens (runs with a screen list).
    void twoUnnumberedScreens();
    void twoNumberedScreens();
    void onAnotherDisplayEscapeDoesNothing();
    // Under a display.
    void onADisplay();
};

void FullscreenTest::oneDisplay()
{
    if (QGuiApplication::screens().size() != 1)
        QSKIP("one screen only");
    const QList<ui::Display> displays = ui::displays();
    QCOMPARE(displays.size(), 1);
    QCOMPARE(displays.first().number, 1);
    QCOMPARE(displays.first().screen, primary());
    // With one screen there is nothing to choose from: its own number 1, the 0, the unconnected 2
    // and the negative -3 all end at the primary screen.
    for (const int number : {0, 1, 2, -3})
        QCOMPARE(ui::screenFor(number), primary());
    QCOMPARE(ui::numberOf(primary()), 1);
    // Numbers of real displays start at 1, which leaves 0 free to mean that there is no screen.
    QCOMPARE(ui::numberOf(nullptr), 0);
    // The size is read from the platform, so the expected label holds for whatever size the
    // offscreen screen has.
    const QSize size = primary()->size();
    QCOMPARE(ui::displayLabel(displays.first()),
             QStringLiteral("1 — %1x%2 (주 모니터)").arg(size.width()).arg(size.height()));
    // Without a screen the label falls back to the size of a default QSize, which is -1 by -1. The
    // point is that a null screen is not dereferenced.
    QCOMPARE(ui::displayLabel({4, nullptr}), QStringLiteral("4 — -1x-1"));
}

void FullscreenTest::targetGeometry_data()
{
    QTest::addColumn<bool>("positionOn");
    QTest::addColumn<QRect>("given");
    QTest::addColumn<bool>("screen");
    QTest::addColumn<QRect>("expected");
    // Expected rectangles are built from the screen's corner, since an explicit position counts
    // from there and not from the origin of the desktop.
    const QRect whole = primary()->geometry();
    QTest::newRow("whole screen") << false << QRect(10, 10, 640, 360) << true << whole;
    QTest::newRow("explicit") << true << QRect(10, 20, 640, 360) << true
                              << QRect(whole.left() + 10, whole.top() + 20, 640, 360);
    // A rectangle without width cannot hold a picture, so it is dropped as a whole. Even its
    // position 10, 20 is ignored, and the same goes for a height of 0 in the next row.
    QTest::newRow("no width") << true << QRect(10, 20, 0, 360) << true << whole;
    QTest::newRow("no height") << true << QRect(10, 20, 640, 0) << true << whole;
    // With neither a screen nor an explicit position the result is 1920 x 1080 at the origin. The
    // last row shows that an explicit rectangle still wins and is then taken without an offset.
    QTest::newRow("no screen") << false << QRect() << false << QRect(0, 0, 1920, 1080);
    QTest::newRow("explicit, no screen") << true << QRect(5, 6, 70, 80) << false << QRect(5, 6, 70, 80);
}

void FullscreenTest::targetGeometry()
{
    QFETCH(bool, positionOn);
    QFETCH(QRect, given);
    QFETCH(bool, screen);
    QFETCH(QRect, expected);
    Settings settings;
    settings.display.fullscreenPositionOn = positionOn;
    settings.display.fullscreenX = given.x();
    settings.display.fullscreenY = given.y();
    settings.display.fullscreenW = given.width();
    settings.display.fullscreenH = given.height();
    // The function is static and works on the settings and the screen alone, so no rig, engine or
    // window is needed here.
    QCOMPARE(FullscreenOutput::targetGeometry(settings, screen ? primary() : nullptr), expected);
}

void FullscreenTest::opensTheBusPicture()
{
    test::DeskRig rig;
    // The two buses get different colours, so one pixel of the grabbed window tells which bus it
    // draws.
    rig.compositor.images[int(Bus::Programme)] = QImage(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    rig.compositor.images[int(Bus::Programme)].fill(Qt::red);
    rig.compositor.images[int(Bus::Preview)] = QImage(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    rig.compositor.images[int(Bus::Preview)].fill(Qt::blue);
    Output o(rig);
    // Building the output and applying settings opens nothing. The window comes with the engine's
    // full-screen state.
    QVERIFY(!o.output.isShown());

    on(rig.engine);
    QVERIFY(o.output.isShown());
    QWidget* window = o.window();
    QVERIFY(window);
    // A rig built without the GPU path shows the picture in a widget. The compositor window is the
    // other kind, and at most one of the two exists in these tests.
    QVERIFY(!o.output.compositorWindow());
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags.testFlag(Qt::Window));
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    // The output must not take the keyboard away from the main window, neither through focus nor
    // by being activated when it is shown, hence this flag and the attribute checked below.
    QVERIFY(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    QVERIFY(!flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(window->testAttribute(Qt::WA_ShowWithoutActivating));
    QCOMPARE(window->windowTitle(), QStringLiteral("ZEVO 전체 화면"));
    QCOMPARE(window->geometry(), primary()->geometry());
    QVERIFY(window->windowState().testFlag(Qt::WindowFullScreen));
    QVERIFY(!window->isVisible());  // headless: placed, never shown
    // grab renders a widget that is not visible, so the picture can be checked without a display.
    const QImage shot = window->grab().toImage();
    QCOMPARE(shot.pixelColor(shot.rect().center()), QColor(Qt::red));

    // It covers the main window: the message says how to switch it off.
    QVERIFY(o.output.coversMainWindow());
    // One opening gives one message. The inner first() below is the argument of the signal, which
    // carries the text.
    QCOMPARE(o.messages.size(), 1);
    QCOMPARE(o.messages.first().first().toString(),
             QStringLiteral("전체 화면 출력이 이 모니터를 덮고 있습니다. Esc 키나 더블클릭으로 끌 수 있습니다."));

    // The preview route shows the preview bus in a new window.
    o.route(OutputSource::Preview);
    // The window is fetched anew, because a changed route replaces it and the old pointer may
    // dangle.
    QVERIFY(o.window());
    QCOMPARE(o.window()->grab().toImage().pixelColor(o.window()->rect().center()), QColor(Qt::blue));
    // The key starts with the number of the route's source: 1 for the preview here, 0 for the
    // default route in the next test.
    QVERIFY(o.output.sourceKey().startsWith(QStringLiteral("1/")));
}

void FullscreenTest::keptRebuiltAndClosed()
{
    test::DeskRig rig;
    Output o(rig);
    on(rig.engine);
    // A QPointer turns null when its widget is deleted, which lets the test see the old window go.
    QPointer<QWidget> first = o.window();
    QVERIFY(first);
    const QString key = o.output.sourceKey();
    // The key joins what the window shows with slashes. Here that is source 0, a null input key
    // and the overlay mask 65535, which has all sixteen channel bits set. An equal key lets the
    // open window stay.
    QCOMPARE(key, QStringLiteral("0/%1/65535/1/1").arg(QUuid().toString()));

    // What it shows is unchanged: the same window.
    rig.engine.changed(true);
    // Three separate triggers are tried: a state change, a change of the outputs and a direct
    // request. None of them may replace the window, or the picture would flicker on unrelated
    // changes.
    emit rig.engine.outputsChanged();
    o.output.reopenIfShown();
    QCOMPARE(o.window(), first.data());
    // A window setting changed: rebuilt.
    o.apply([](Settings::Display& d) { d.fullscreenOnTop = true; });
    // This setting is not about the picture but about the window's flags, so the window is
    // replaced although its route is the same.
    QVERIFY(o.window() != first.data());
    QVERIFY(o.window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QTRY_VERIFY(!first);  // the old one is deleted later
    // A route with one overlay channel left out (no output frames): still the bus.
    QPointer<QWidget> second = o.window();
    // ~1u clears the lowest bit, so 65535 becomes 65534. The changed mask gives a new key, and
    // with it a new window.
    o.route(OutputSource::Output, 65535 & ~1u);
    QVERIFY(o.window() != second.data());
    QVERIFY(o.output.sourceKey().contains(QStringLiteral("/65534/")));

    QVERIFY(rig.engine.dispatch(QStringLiteral("FullscreenOff")).ok);
    QVERIFY(!o.output.isShown());
    // A closed output holds no window, so callers have to test this pointer after the state has
    // changed.
    QVERIFY(!o.window());
    QVERIFY(!o.output.coversMainWindow());
}

void FullscreenTest::escapeAndDoubleClick()
{
    test::DeskRig rig;
    Output o(rig);
    on(rig.engine);
    QWidget* window = o.window();
    // Other keys and single clicks pass.
    QTest::keyClick(window, Qt::Key_A);
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(o.output.isShown());
    QVERIFY(rig.engine.state().fullscreen);

    QTest::keyClick(window, Qt::Key_Escape);
    // Esc does not close the window directly. It runs FullscreenOff in the engine, and the window
    // closes because the state changed. last() is used as FullscreenOn stands before it in the
    // list.
    QCOMPARE(o.executed.last().first().value<FunctionCall>().function, QStringLiteral("FullscreenOff"));
    QVERIFY(!rig.engine.state().fullscreen);
    QVERIFY(!o.output.isShown());

    on(rig.engine);
    // Switching off dropped the first window, so the pointer has to be read again before the next
    // event is sent.
    window = o.window();
    // The event is sent by itself, without a press before it: the double click alone must be
    // enough to switch the output off.
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(50, 50), QPointF(50, 50), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &twice);
    QVERIFY(!rig.engine.state().fullscreen);
    QVERIFY(!o.output.isShown());
}

void FullscreenTest::compositorWindowOnTheGpuPath()
{
    // The argument puts the rig on the GPU path, where the compositor draws into a plain QWindow
    // and no widget is made.
    test::DeskRig rig(true);
    Output o(rig);
    // Applied before the output opens, so the window is created with the hidden cursor.
    o.apply([](Settings::Display& d) { d.fullscreenHideCursor = true; });
    on(rig.engine);
    QWindow* window = o.output.compositorWindow();
    QVERIFY(window);
    QVERIFY(!o.window());
    // The rig's compositor notes for which bus each window was asked for, which replaces the pixel
    // check of the widget path.
    QCOMPARE(rig.compositor.windowBus.value(window), Bus::Programme);
    QVERIFY(window->flags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(window->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QCOMPARE(window->title(), QStringLiteral("ZEVO 전체 화면"));
    QCOMPARE(window->geometry(), primary()->geometry());
    QCOMPARE(window->cursor().shape(), Qt::BlankCursor);

    // The preview route asks for the preview bus.
    o.route(OutputSource::Preview);
    QCOMPARE(rig.compositor.windowBus.value(o.output.compositorWindow()), Bus::Preview);

    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(o.output.compositorWindow(), &twice);
    QVERIFY(!rig.engine.state().fullscreen);
    // The double click takes the same way as on the widget path: the engine's state goes off first
    // and the window follows.
    QVERIFY(!o.output.compositorWindow());
}

void FullscreenTest::explicitRectangle()
{
    test::DeskRig rig;
    Output o(rig);
    const QRect whole = primary()->geometry();
    // Equal to the screen: full-screen mode.
    o.apply([&](Settings::Display& d) {
        // The rectangle is explicit but equals the whole screen, with 0, 0 as the screen's own
        // corner. The result is compared with the screen, so this counts as full screen and not as
        // a placed window.
        d.fullscreenPositionOn = true;
        d.fullscreenX = 0;
        d.fullscreenY = 0;
        d.fullscreenW = whole.width();
        d.fullscreenH = whole.height();
    });
    on(rig.engine);
    QVERIFY(o.window()->windowState().testFlag(Qt::WindowFullScreen));
    // Any other size: a frameless window of that size.
    o.apply([](Settings::Display& d) {
        d.fullscreenX = 30;
        d.fullscreenY = 40;
        d.fullscreenW = 320;
        d.fullscreenH = 180;
    });
    QVERIFY(!o.window()->windowState().testFlag(Qt::WindowFullScreen));
    // The position counts from the screen's corner: on a screen that starts at 1920, 0 the window
    // would stand at 1950, 40.
    QCOMPARE(o.window()->geometry(), QRect(whole.left() + 30, whole.top() + 40, 320, 180));
    QVERIFY(o.window()->windowFlags().testFlag(Qt::FramelessWindowHint));
}

void FullscreenTest::secondOutputFollowsItsDisplay()
{
    test::DeskRig rig;
    Output first(rig);
    Output second(rig, 2);
    QCOMPARE(second.output.number(), 2);
    // -1 means that output 2 has no display. FullscreenOn therefore opens the first output alone.
    QCOMPARE(rig.engine.settings().outputs.config.fullscreen2.display, -1);
    on(rig.engine);
    QVERIFY(first.output.isShown());
    QVERIFY(!second.output.isShown());

    // A display for output 2 in the output configuration opens it, with its own window settings.
    OutputConfig config = rig.engine.settings().outputs.config;
    // The configuration is edited as a copy and handed back whole, so the engine can announce the
    // change and the output can follow it.
    config.fullscreen2.display = 1;
    config.fullscreen2.positionOn = true;
    config.fullscreen2.w = 200;
    config.fullscreen2.h = 100;
    rig.engine.setOutputConfig(config);
    QVERIFY(second.output.isShown());
    QCOMPARE(second.window()->size(), QSize(200, 100));
    // Output 2 lays its own configuration over the ordinary display settings. The width 200 comes
    // from fullscreen2, as the settings applied to this output do not set it.
    QCOMPARE(second.output.effectiveSettings().display.fullscreenW, 200);
    QVERIFY(first.window()->windowState().testFlag(Qt::WindowFullScreen));
    // Taking the display away closes output 2 without FullscreenOff. The full-screen state stays
    // on, which is why the first output remains open.
    config.fullscreen2.display = -1;
    rig.engine.setOutputConfig(config);
    QVERIFY(!second.output.isShown());
    QVERIFY(first.output.isShown());
}

void FullscreenTest::minimisedMainWindow()
{
    test::DeskRig rig;
    Output hides(rig);
    hides.apply([](Settings::Display& d) { d.fullscreenMinimise = true; });
    // Both outputs follow the same engine and route and differ in fullscreenMinimise alone, so the
    // setting must be what hides the first one.
    Output stays(rig);
    on(rig.engine);
    QVERIFY(hides.output.isShown() && stays.output.isShown());
    // The outputs are told directly; the main window of the test is not really minimised.
    hides.output.setMainMinimised(true);
    stays.output.setMainMinimised(true);
    QVERIFY(!hides.output.isShown());
    QVERIFY(stays.output.isShown());
    // An engine change makes an output look again at whether it should be open. The minimised
    // state has to hold through that, or the window would come back.
    rig.engine.changed(true);
    QVERIFY(!hides.output.isShown());
    hides.output.setMainMinimised(false);
    // Restoring the main window opens the output again without a new FullscreenOn, since the
    // engine's state was on throughout.
    QVERIFY(hides.output.isShown());
}

void FullscreenTest::routeWindowAndMultiviewClicks()
{
    test::DeskRig rig;
    // Declared before the output that gets its address, so the frames outlive it.
    OutputFrames frames(rig.engine, rig.cache, rig.render);
    Output o(rig, 1, &frames);
    on(rig.engine);
    // The plain programme with every overlay: the bus picture, not the frames.
    QWidget* bus = o.window();
    QVERIFY(bus);

    // Multiview 1: the output frames' picture of the route.
    o.route(OutputSource::MultiView);
    QWidget* route = o.window();
    QVERIFY(route && route != bus);
    // The frames are drawn on the render clock. One tick is sent by hand so that there is a
    // picture to grab and a layout to ask for tiles.
    emit rig.render.frameTick();
    const QImage shot = route->grab().toImage();
    QVERIFY(!shot.isNull());

    // A tile with an input, in fractions of the picture.
    QPointF tile;
    // A grid of inner points from 1/20 to 19/20 is tried until one lies on a tile with an input.
    // Both loops test number before they go on, so tile keeps the point that was hit.
    int number = 0;
    for (int i = 1; i < 20 && number < 1; ++i) {
        for (int j = 1; j < 20 && number < 1; ++j) {
            tile = QPointF(i / 20.0, j / 20.0);
            number = frames.multiViewInputAt(0, tile);
        }
    }
    QVERIFY(number >= 1);
    // The picture stands letterboxed in the window.
    const QSize size = QSize(1920, 1080).scaled(route->size(), Qt::KeepAspectRatio);
    // Half of the unused space stands on either side. In a 1280 x 1024 window the picture is 1280
    // x 720 and starts at 0, 152, so the point 0.5, 0.25 of the picture is at 640, 332 in the
    // window.
    const QPointF origin((route->width() - size.width()) / 2, (route->height() - size.height()) / 2);
    const QPointF at = origin + QPointF(tile.x() * size.width(), tile.y() * size.height());
    auto click = [&] {
        QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(route, &press);
    };
    // FullscreenOn is already in the list and would upset the counts below.
    o.executed.clear();
    click();
    QVERIFY(o.executed.isEmpty());  // "clickToSelect" off
    OutputConfig config = rig.engine.settings().outputs.config;
    // Entry 0 belongs to Multiview 1, the same index the tile search used.
    config.multiView[0].clickToSelect = true;
    rig.engine.setOutputConfig(config);
    // The click setting does not change what is shown, so the window is kept. The click below
    // relies on that, as it still sends to the old pointer.
    QCOMPARE(o.window(), route);
    click();
    QCOMPARE(o.executed.size(), 1);
    const auto call = o.executed.first().first().value<FunctionCall>();
    QCOMPARE(call.function, QStringLiteral("PreviewInput"));
    // The call carries the input as its number in text form, as found by the search, and not as a
    // key.
    QCOMPARE(call.input, QString::number(number));
}

void FullscreenTest::twoUnnumberedScreens()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() != 2 || screens.first()->name().startsWith(QLatin1String("DISPLAY")))
        QSKIP("two screens named HDMI-1 and HDMI-2");
    const QList<ui::Display> displays = ui::displays();
    QCOMPARE(displays.size(), 2);
    // Names without a usable number leave the place in the system's list, so the primary screen,
    // which Qt lists first, becomes 1.
    QCOMPARE(displays.at(0).number, 1);
    QCOMPARE(displays.at(0).screen, screens.at(0));
    QCOMPARE(displays.at(1).number, 2);
    QCOMPARE(displays.at(1).screen, screens.at(1));
    QVERIFY(ui::displayLabel(displays.at(0)).endsWith(QStringLiteral(" (주 모니터)")));
    QVERIFY(!ui::displayLabel(displays.at(1)).contains(QStringLiteral("주 모니터")));
    QCOMPARE(ui::displayLabel(displays.at(1)), QStringLiteral("2 — 1280x720"));
    // Display 0 or one not connected: the first that is not the primary.
    for (const int number : {0, 3, -1})
        QCOMPARE(ui::screenFor(number), screens.at(1));
    // A number that is connected is taken at its word, even when it is the primary screen that the
    // fallback avoids.
    QCOMPARE(ui::screenFor(1), screens.at(0));
    QCOMPARE(ui::numberOf(screens.at(1)), 2);
}

void FullscreenTest::twoNumberedScreens()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() != 2 || !screens.first()->name().startsWith(QLatin1String("DISPLAY")))
        QSKIP("two screens named DISPLAY3 and DISPLAY10");
    // The system lists DISPLAY10 (the primary) first; the numbers come from
    // the names and give the order.
    QCOMPARE(screens.first()->name(), QStringLiteral("DISPLAY10"));
    const QList<ui::Display> displays = ui::displays();
    QCOMPARE(displays.size(), 2);
    // Sorted as numbers, 3 stands before 10. Sorted by name, DISPLAY10 would come first.
    QCOMPARE(displays.at(0).number, 3);
    QCOMPARE(displays.at(0).screen->name(), QStringLiteral("DISPLAY3"));
    QCOMPARE(displays.at(1).number, 10);
    QCOMPARE(ui::screenFor(10), primary());
    // 0 and 1 are not connected and fall back to the first screen that is not the primary; 3 is
    // found directly. All three reach DISPLAY3.
    for (const int number : {0, 1, 3})
        QCOMPARE(ui::screenFor(number)->name(), QStringLiteral("DISPLAY3"));
    QCOMPARE(ui::numberOf(primary()), 10);
    QCOMPARE(ui::displayLabel(displays.at(1)), QStringLiteral("10 — 1280x720 (주 모니터)"));
}

void FullscreenTest::onAnotherDisplayEscapeDoesNothing()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() != 2 || screens.first()->name().startsWith(QLatin1String("DISPLAY")))
        QSKIP("two screens named HDMI-1 and HDMI-2");
    test::DeskRig rig;
    Output o(rig);
    // Set before the output opens, so its window is placed on the second screen from the start,
    // away from the main window on the primary.
    o.apply([](Settings::Display& d) { d.fullscreenDisplay = 2; });
    on(rig.engine);
    QWidget* window = o.window();
    QVERIFY(window);
    QCOMPARE(window->geometry(), screens.at(1)->geometry());
    QVERIFY(!o.output.coversMainWindow());
    // The message explains how to uncover the main window. Nothing is covered here, so nothing is
    // said.
    QVERIFY(o.messages.isEmpty());
    QTest::keyClick(window, Qt::Key_Escape);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(window, &twice);
    // Esc and double click are a way out for a covered main window. On another display they are
    // ignored, so that a stray click there cannot end the output.
    QVERIFY(rig.engine.state().fullscreen);
    QVERIFY(o.output.isShown());
    // Display 0 also goes to the second screen.
    o.apply([](Settings::Display& d) { d.fullscreenDisplay = 0; });
    QCOMPARE(o.window()->geometry(), screens.at(1)->geometry());
}

void FullscreenTest::onADisplay()
{
    if (!ui::hasDisplay())
        QSKIP("needs a display");
    test::DeskRig rig;
    rig.compositor.fill(Qt::red);
    Output o(rig);
    // With a real display the main window is shown first, so the output has something to cover.
    o.main.show();
    on(rig.engine);
    QWidget* window = o.window();
    QVERIFY(window);
    // The window system shows windows in its own time. Grabbing or clicking before the window is
    // exposed could meet an empty window.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->geometry(), primary()->geometry());
    QCOMPARE(window->grab().toImage().pixelColor(window->rect().center()), QColor(Qt::red));
    QTest::mouseDClick(window, Qt::LeftButton, {}, window->rect().center());
    // The state is polled, so the test also passes if the events of the click are handled a little
    // later.
    QTRY_VERIFY(!rig.engine.state().fullscreen);
    QVERIFY(!o.output.isShown());
}

// Provides main with a QApplication and runs the slots. The include after it is needed because a
// class with Q_OBJECT declared in a .cpp file has its moc output compiled along with it.
QTEST_MAIN(FullscreenTest)
#include "tst_fullscreen.moc"
