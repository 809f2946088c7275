// The live pen windows offscreen on an engine with the live pen area and a
// manual clock: the monitor tool on a stand-in monitor (mouse, hand-made
// tablet events, keys), the toolbar's buttons and menus, and the drawing
// window with the picture under its drawing; the add-input form, the
// tile's context menu and status badge, the tablet address and attach.
#include "livepen/tests/studio.h"

#include "i18n/fonts.h"
#include "livepen/painting.h"
#include "render/mediacache.h"
#include "ui/kit/parts/inputform.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/windowservices.h"
#include "ui/livepen/drawingwindow.h"
#include "ui/livepen/livepenui.h"
#include "ui/livepen/monitortool.h"
#include "ui/livepen/toolbar.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHostAddress>
#include <QRadioButton>
#include <QSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QTabletEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

using namespace tolv;
using namespace tolv::ui;
using namespace tolv::ui::livepenui;

namespace {

// A monitor as the kit describes one: a picture area, an optional strip
// and picture window.
class FakeMonitor : public QWidget, public MonitorSurface {
public:
    explicit FakeMonitor(QWidget* parent = nullptr) : QWidget(parent)
    {
        // The key tests give this widget the focus to take it away from a text field.
        setFocusPolicy(Qt::StrongFocus);
        // Square on purpose for a wide picture: 1280x720 is shown 400x225 with its top at 87.5, so
        // the tests also cover the bars above and below.
        resize(400, 400);
    }
    QRect area{0, 0, 400, 400};
    QRect strip;
    // The strip counts for the tool while this is true; setting a strip alone changes nothing.
    bool bar = false;
    bool programmeRole = true;
    // Has to be set before a MonitorTool is made, which asks for the picture window once, in its
    // constructor.
    QWindow* window = nullptr;

    QWidget* monitorWidget() override { return this; }
    QRect pictureArea() const override { return area; }
    QWindow* pictureWindow() const override { return window; }
    QRect stripRect() const override { return strip; }
    bool playbackBarShown() const override { return bar; }
    bool showsProgramme() const override { return programmeRole; }
    // The monitor tool makes no use of the marks, painters and header icons, so these answers stay
    // empty.
    void setPictureMark(const QRectF&, const QColor&, const QString&) override {}
    void setToolPainter(ToolPainter, const QString&) override {}
    QRect headerIconRect(const QString&) const override { return QRect(); }
    void setHeaderIconLit(const QString&, bool) override {}
};

Settings outputOf(int w, int h)
{
    Settings settings;
    settings.display.outputSize = QSize(w, h);
    return settings;
}

// A picture of 1280x720 with something in every pixel: a gradient in each
// channel.
QImage cameraPicture()
{
    QImage picture(1280, 720, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y) {
        // Red follows x, green y and blue their sum, so neighbouring pixels differ and a repaint
        // that lands shifted shows up. qRgb gives opaque pixels, whose values are the same
        // premultiplied or not.
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgb(x * 255 / 1279, y * 255 / 719, (x + y) % 256);
    }
    return picture;
}

// An engine with the board, a live pen input, on programme and a camera on preview. Most tests
// make their own one and change its state directly, before the object under test is built or
// followed by a signal.
struct Rig : livepen::test::Studio {
    explicit Rig(const Settings& settings = outputOf(1280, 720)) : Studio(settings), context(engine)
    {
        // Written without any signal. A tool made afterwards reads it in its constructor; one that
        // exists already learns of such a change through engine.changed(true).
        state().program = board;
        state().preview = camera;
    }
    // Built from the engine of the base class, which is constructed before this member.
    PanelContext context;

    QString boardText() const { return board.toString(QUuid::WithoutBraces); }
    FunctionResult call(const QString& function, const QString& value = QString())
    {
        // Runs the function on the board, the way the keys and buttons do, so a test also covers
        // what follows from the engine's signals.
        return engine.dispatch(function, boardText(), value);
    }
    std::shared_ptr<livepen::Document> doc() { return runtime().find(board); }
    // find() may answer null while nothing has been drawn, which counts as no strokes.
    int strokes() { return doc() ? doc()->strokeCount() : 0; }
    // The camera on programme with a picture in every pixel, the board
    // over it on a full-frame overlay, the cache serving the windows.
    void cameraUnderThePen(MediaCache& cache)
    {
        state().program = camera;
        // A zoom of 1 makes the overlay's box the whole picture, so the drawing and the camera's
        // picture cover each other exactly.
        pip(1, OverlayChannel::On, 1.0);
        // The context now points at the caller's cache. Tests declare the cache after the rig, so
        // it dies first; they take it out again with provide<MediaCache>(nullptr) at their end.
        context.provide(&cache);
        cache.sync();
        cache.setLiveFrame(camera, cameraPicture());
        cache.pollLiveFrames();
    }
    // A picture-in-picture overlay of the board in channel (1 based).
    void pip(int channel, int state, double zoom = 0.5)
    {
        // The parameter named state hides the member function, hence this->. Channel 1 is element
        // 0.
        OverlayChannel& c = this->state().overlays[std::size_t(channel - 1)];
        c.key = board;
        c.state = state;
        OverlaySettings& s = this->state().overlaySettings[std::size_t(channel - 1)];
        // Type 1 is what penRectOnBus() gives a box of its own. The default zoom of 0.5 without
        // pan yields (0.25, 0.25, 0.5, 0.5).
        s.type = 1;
        s.zoomX = s.zoomY = zoom;
        s.panX = s.panY = 0;
    }
};

void mouse(QWidget* widget, QEvent::Type type, const QPointF& pos, Qt::MouseButton button = Qt::LeftButton)
{
    // Qt's buttons() tells what is down after the event: nothing once released, the dragging
    // button during a move.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    // In a move no button changes, so button() is NoButton and just buttons() names the held one.
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button,
                      buttons, Qt::NoModifier);
    // sendEvent() delivers at once and through the event filters, so the monitor need not be shown
    // and no event loop has to run.
    QApplication::sendEvent(widget, &event);
}

void drag(QWidget* widget, QPointF from, QPointF to, Qt::MouseButton button = Qt::LeftButton)
{
    mouse(widget, QEvent::MouseButtonPress, from, button);
    // The last of the four steps lands on the end point. From (100, 200) to (300, 250) the moves
    // are (150, 212.5), (200, 225), (250, 237.5) and (300, 250).
    for (int i = 1; i <= 4; ++i)
        mouse(widget, QEvent::MouseMove, from + (to - from) * (i / 4.0), button);
    mouse(widget, QEvent::MouseButtonRelease, to, button);
}

const QPointingDevice& stylus(QPointingDevice::PointerType type)
{
    // A tablet event keeps a pointer to its device, so the devices are static and outlive the
    // events. They are made at the first call, when the application exists.
    static QPointingDevice pen(QStringLiteral("pen"), 901, QInputDevice::DeviceType::Stylus,
                               QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position |
                               QInputDevice::Capability::Pressure, 1, 2);
    static QPointingDevice eraser(QStringLiteral("eraser"), 902, QInputDevice::DeviceType::Stylus,
                                  QPointingDevice::PointerType::Eraser, QInputDevice::Capability::Position |
                                  QInputDevice::Capability::Pressure, 1, 2);
    return type == QPointingDevice::PointerType::Eraser ? eraser : pen;
}

bool tablet(QObject* target, QEvent::Type type, const QPointF& pos,
            QPointingDevice::PointerType pointer = QPointingDevice::PointerType::Pen, double pressure = 0.5)
{
    const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
    QTabletEvent event(type, &stylus(pointer), pos, pos, pressure, 0, 0, 0, 0, 0, Qt::NoModifier, button,
                       type == QEvent::TabletRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton));
    // Events start out accepted; clearing that first makes the result say whether a handler
    // accepted this one.
    event.setAccepted(false);
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
}

template <class T = QToolButton> T* part(QWidget* parent, const QString& name)
{
    // Null when there is no such part. Several tests rely on that to see which buttons a toolbar
    // layout has.
    return parent->findChild<T*>(name);
}

// What the drawing window's canvas shows: the window's backing store after
// the repaints it asked for, which hold only what changed.
QImage shownCanvas(DrawingWindow& window)
{
    // Delivers the repaints already asked for now, without waiting for the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window.windowHandle(), &request);
    // The pixels are taken from the window and not with QWidget::grab(), which would paint the
    // canvas anew and so hide an area that a repaint had left out.
    const QWidget* canvas = window.canvas();
    const QPoint at = canvas->mapTo(&window, QPoint(0, 0));
    return window.screen()
        ->grabWindow(window.winId(), at.x(), at.y(), canvas->width(), canvas->height())
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The canvas as the drawing window paints it over the picture bg, with the
// whole drawing painted afresh.
QImage freshCanvas(const Engine& engine, const QImage& bg, QSize size, const livepen::Document& document)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(0x0b, 0x0c, 0x0e));
    // The same placing the monitor tool uses: a canvas of 1000x800 gets the picture 1000x562.5
    // with its top at 118.75.
    const QRectF t = letterbox(QRectF(image.rect()), frameSizeOf(engine));
    // Smooth scaling when the widths differ by more than a pixel. The comparison holds only as
    // long as the window chooses in the same way, as the filter changes nearly all pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, std::abs(t.width() - bg.width()) > 1);
    painter.drawImage(t, bg, QRectF(bg.rect()));
    // Strokes may reach past the picture's edge; the bars beside it stay bare.
    painter.setClipRect(t);
    livepen::paintDocument(painter, document, livepen::Geometry{t.width(), t.height(), t.left(), t.top()},
                           engine.clock()->now());
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Empty when the two pictures differ by at most tolerance steps in every
// channel.
QString differences(const QImage& shown, const QImage& fresh, int tolerance = 1)
{
    // Pictures of different sizes cannot be compared pixel by pixel, so the size shown is the
    // message.
    if (shown.size() != fresh.size())
        return QStringLiteral("%1x%2 shown").arg(shown.width()).arg(shown.height());
    int wrong = 0;
    int worst = 0;
    QPoint first;
    for (int y = 0; y < shown.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(fresh.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            // The largest step among red, green and blue; alpha is left out of the comparison.
            const int d = std::max({qAbs(qRed(a[x]) - qRed(b[x])), qAbs(qGreen(a[x]) - qGreen(b[x])),
                                    qAbs(qBlue(a[x]) - qBlue(b[x]))});
            // The count goes up for each pixel over the tolerance, and the first of them leaves
            // its position for the message.
            if (d > tolerance && wrong++ == 0)
                first = QPoint(x, y);
            worst = std::max(worst, d);
        }
    }
    if (!wrong)
        return QString();
    return QStringLiteral("%1 pixels differ, by up to %2, the first at %3,%4")
        .arg(wrong).arg(worst).arg(first.x()).arg(first.y());
}

// Runs check once the menu the next click opens shows, then closes it.
void whenMenuShows(std::function<void(QMenu*)> check)
{
    // Has to be called before the click: the click does not return until the menu has closed, and
    // this timer runs while the menu is open.
    QTimer::singleShot(0, [check] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A failed check returns from this function but not from the test, which is why a caller
        // keeps a flag that its check ran to the end.
        QVERIFY(menu);
        check(menu);
        // Closing the menu lets the click that opened it return.
        menu->close();
    });
}

} // namespace

// Each private slot is a test; one ending in _data supplies the rows for the test it is named
// after. Tests that need an engine make a Rig of their own, so no drawing or setting passes from
// one to the next.
class LivePenUiTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { tolv::livepen::test::installStudioAreas(); }

private slots:
    void initTestCase()
    {
        // Before any widget is made, since sizes depend on the font: the badge test measures its
        // text with the theme's font, and the toolbar's width decides when it turns compact.
        QVERIFY(fonts::ensureBundled());
        theme::apply(*qApp);
    }
    void letterboxAndMapping_data();
    void letterboxAndMapping();
    void penRectangles_data();
    void penRectangles();
    void penOnTheBuses();
    void drawsAStrokeWithTheMouse();
    void smallOverlayOuterQuarterStartsNothing();
    void eraserEndsKeepTheTool();
    void mouseIgnoredDuringATabletStroke();
    void stripAndPictureWindow();
    void keysTypeInFieldsAndRunOnTheMonitor();
    void escapeLeavesDrawingMode();
    void cursorDiameterClamped();
    void compactBelow560();
    void laserButtonAndCompactMenu();
    void colourButtonsMarkTranslucentVariants();
    void refreshesPaintOnlyIconsThatChanged();
    void fadeTexts();
    void widthSlider();
    void deletedInputDisablesButtons();
    void windowToggles();
    void pictureUnderTheDrawing();
    void canvasMapping();
    void closingMidStrokeEndsIt();
    void movingBackgroundRepaintsEverySecondTick();
    void drawingMatchesAFreshPaint_data();
    void drawingMatchesAFreshPaint();
    void bigDrawingRebuildsOffTheGuiThread();
    void strokeRepaintKeepsThePictureBeneath();
    void showOnDisplay();
    void addInputForm();
    void addInputFormFilePath_data();
    void addInputFormFilePath();
    void inputMenuEntries();
    void tileStatusBadges();
    void tabletHostSkipsLoopbackAndLinkLocal();
    void attachOneMonitorAsBoth();
};

void LivePenUiTest::letterboxAndMapping_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<QPointF>("mapped");
    // The letterbox of all rows is (0, 87.5, 400, 225). Its edges count as inside, here y = (87.5
    // - 87.5) / 225 = 0.
    QTest::newRow("top edge centre") << QPointF(200, 87.5) << true << QPointF(0.5, 0);
    // Outside by 7.5 pixels, and yet the mapped point has to be written.
    QTest::newRow("above the picture") << QPointF(200, 80) << false << QPointF(0.5, -7.5 / 225);
    QTest::newRow("bottom right corner") << QPointF(400, 312.5) << true << QPointF(1, 1);
    QTest::newRow("centre") << QPointF(200, 200) << true << QPointF(0.5, 0.5);
}

void LivePenUiTest::letterboxAndMapping()
{
    QFETCH(QPointF, point);
    QFETCH(bool, inside);
    QFETCH(QPointF, mapped);
    const QRectF area(0, 0, 400, 400);
    QCOMPARE(letterbox(area, QSizeF(1280, 720)), QRectF(0, 87.5, 400, 225));
    // A value no row expects, so an output that was never written is noticed.
    QPointF out(-9, -9);
    QCOMPARE(mapToFrame(point, area, QSizeF(1280, 720), &out), inside);
    // An absolute tolerance, as one expected value is the fraction -7.5 / 225, which need not come
    // out bit for bit.
    QVERIFY(qAbs(out.x() - mapped.x()) < 1e-9 && qAbs(out.y() - mapped.y()) < 1e-9);
    // Empty areas or frames map nothing and leave out alone.
    QCOMPARE(letterbox(QRectF(0, 0, 0, 10), QSizeF(16, 9)), QRectF(0, 0, 0, 0));
    out = QPointF(-9, -9);
    // A frame without width has no letterbox: the answer is false and the point from the line
    // before has to survive.
    QVERIFY(!mapToFrame(point, area, QSizeF(0, 720), &out));
    QCOMPARE(out, QPointF(-9, -9));
}

void LivePenUiTest::penRectangles_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QRectF>("expected");
    QTest::newRow("programme input") << "programme" << QRectF(0, 0, 1, 1);
    // Zoom 0.5 around the centre (0.5, 0.5): the box starts at 0.5 - 0.25 = 0.25.
    QTest::newRow("pip zoom 0.5") << "pip" << QRectF(0.25, 0.25, 0.5, 0.5);
    // A zoomed channel shows its input over the whole picture, so the same overlay settings no
    // longer count.
    QTest::newRow("pip zoomed") << "zoomed" << QRectF(0, 0, 1, 1);
    // zoom 0.5, pan (0.5, 0.5), crop left 0.1, top 0.2, right 0.1: the
    // visible 0.8 x 0.8 fills the 0.5 box around (0.75, 0.25).
    QTest::newRow("pip crop and pan") << "crop" << QRectF(0.4375, -0.125, 0.625, 0.625);
    // A position of the input itself, without an overlay: zoom 0.5 with panX 0.5 moves the
    // half-size box to the right edge and leaves it centred from top to bottom.
    QTest::newRow("own position on programme") << "position" << QRectF(0.5, 0.25, 0.5, 0.5);
    // An input that exists but is shown nowhere gets the whole picture. The empty rectangle is
    // kept for a key of no input, checked at the end of the test.
    QTest::newRow("not on the bus") << "nowhere" << QRectF(0, 0, 1, 1);
}

void LivePenUiTest::penRectangles()
{
    QFETCH(QString, setup);
    QFETCH(QRectF, expected);
    Rig r;
    // The board has to leave the programme for the overlay cases, since the bus input itself is
    // given the whole picture before any channel is looked at.
    if (setup != QLatin1String("programme") && setup != QLatin1String("position"))
        r.state().program = r.camera;
    // Channel 2, which is element 1 of the overlay arrays used below.
    if (setup == QLatin1String("pip") || setup == QLatin1String("zoomed") || setup == QLatin1String("crop"))
        r.pip(2, OverlayChannel::On);
    if (setup == QLatin1String("zoomed"))
        r.state().overlays[1].zoomed = true;
    if (setup == QLatin1String("crop")) {
        OverlaySettings& s = r.state().overlaySettings[1];
        s.panX = s.panY = 0.5;
        s.cropLeft = 0.1;
        s.cropTop = 0.2;
        s.cropRight = 0.1;
    }
    if (setup == QLatin1String("position")) {
        VideoPosition& p = r.item(r.board).video.position;
        p.zoomX = p.zoomY = 0.5;
        p.panX = 0.5;
    }
    const QRectF rect = penRectOnBus(r.engine, r.board, true);
    // The message prints the rectangle found, as a failed comparison of four numbers would not
    // tell which one is off.
    QVERIFY2(qAbs(rect.x() - expected.x()) < 1e-9 && qAbs(rect.y() - expected.y()) < 1e-9 &&
                 qAbs(rect.width() - expected.width()) < 1e-9 && qAbs(rect.height() - expected.height()) < 1e-9,
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height())));
    QCOMPARE(penRectOnBus(r.engine, QUuid::createUuid(), true), QRectF(0, 0, 0, 0));
}

void LivePenUiTest::penOnTheBuses()
{
    Rig r;
    const QUuid other = r.add(QStringLiteral("Board 2"), InputType::LivePen);
    r.state().program = r.camera;
    // Two pens on programme overlays, elements 2 and 4: the higher channel has to win.
    r.state().overlays[2].key = r.board;
    r.state().overlays[2].state = OverlayChannel::On;
    r.state().overlays[4].key = other;
    r.state().overlays[4].state = OverlayChannel::On;
    QCOMPARE(penOnBus(r.engine, true), other);
    // Preview has the camera on its bus and no channel in the Preview state, so there is nothing
    // to draw on.
    QCOMPARE(penOnBus(r.engine, false), QUuid());
    // A non-pen input on a higher channel does not hide the pen below.
    r.state().overlays[6].key = r.colour;
    r.state().overlays[6].state = OverlayChannel::On;
    QCOMPARE(penOnBus(r.engine, true), other);

    // The board on programme and in a preview overlay: full frame on the
    // programme, the channel's rectangle on the preview.
    Rig s;
    s.pip(3, OverlayChannel::Preview);
    // The programme finds the board as its bus input; the overlay is in the Preview state and does
    // not count there.
    QCOMPARE(penOnBus(s.engine, true), s.board);
    QCOMPARE(penOnBus(s.engine, false), s.board);
    QCOMPARE(penRectOnBus(s.engine, s.board, true), QRectF(0, 0, 1, 1));
    // One input can lie in different places on the two buses, so a monitor has to ask for the
    // rectangle of its own bus.
    QCOMPARE(penRectOnBus(s.engine, s.board, false), QRectF(0.25, 0.25, 0.5, 0.5));
}

void LivePenUiTest::drawsAStrokeWithTheMouse()
{
    Rig r;
    FakeMonitor monitor;
    // Declared after the monitor and parented to it: the tool is destroyed first and takes itself
    // out of the parent's children, so it is not deleted a second time.
    MonitorTool tool(&monitor, true, r.engine, &monitor);
    monitor.show();
    QCOMPARE(tool.penKey(), r.board);
    QVERIFY(!tool.drawing());
    // The toolbar depends on a pen being on the bus, not on drawing mode, as its own button is
    // what switches that mode on.
    QVERIFY(tool.toolbar()->isVisibleTo(&monitor));
    QCOMPARE(tool.toolbar()->pos(), QPoint(6, 6));

    // Drawing mode off: the monitor behaves as usual.
    drag(&monitor, QPointF(100, 200), QPointF(300, 250));
    QCOMPARE(r.strokes(), 0);

    QVERIFY(r.call(QStringLiteral("LivePenDrawingOn")).ok);
    // No event loop runs in between: the runtime's signal reaches the tool's sync() within the
    // call.
    QVERIFY(tool.drawing());
    QVERIFY(monitor.hasMouseTracking());
    QSignalSpy changed(&r.runtime(), &livepen::Runtime::changed);
    drag(&monitor, QPointF(100, 200), QPointF(300, 250));
    QCOMPARE(r.strokes(), 1);
    // One signal for the stroke, sent at its release and not for its moves.
    QCOMPARE(changed.count(), 1);
    const livepen::Stroke& stroke = r.doc()->strokes.first();
    QVERIFY(stroke.finished);
    QCOMPARE(stroke.tool, livepen::Tool::Pen);
    // The press at (100, 200) gives 100 / 400 = 0.25 and (200 - 87.5) / 225 = 0.5.
    QCOMPARE(stroke.points.first().x, 0.25f);
    QCOMPARE(stroke.points.first().y, 0.5f);
    // A mouse has no pressure, which the document is told with -1.
    QCOMPARE(stroke.points.first().pressure, -1.0f);

    // Drawing mode off again: tracking back, no more strokes.
    QVERIFY(r.call(QStringLiteral("LivePenDrawingOff")).ok);
    // Tracking goes back to what the widget had before the tool came, here off.
    QVERIFY(!monitor.hasMouseTracking());
    drag(&monitor, QPointF(100, 200), QPointF(300, 250));
    QCOMPARE(r.strokes(), 1);

    // No live pen on the bus: the toolbar hides.
    r.state().program = r.camera;
    // The bus was changed in the state directly; this sends the signals the tool listens to.
    r.engine.changed(true);
    QCOMPARE(tool.penKey(), QUuid());
    QVERIFY(!tool.toolbar()->isVisibleTo(&monitor));
}

void LivePenUiTest::smallOverlayOuterQuarterStartsNothing()
{
    Rig r;
    r.state().program = r.camera;
    r.pip(1, OverlayChannel::On);
    FakeMonitor monitor;
    // The same shape as the output, so there are no bars, and the overlay's half-size box covers x
    // 160 to 480 and y 90 to 270.
    monitor.area = QRect(0, 0, 640, 360);
    MonitorTool tool(&monitor, true, r.engine, &monitor);
    QVERIFY(r.call(QStringLiteral("LivePenDrawingOn")).ok);
    QPointF out;
    QVERIFY(tool.toPen(QPointF(320, 180), QRectF(monitor.area), &out));
    // The centre of the box is the centre of the drawing, since the box is centred in the picture.
    QCOMPARE(out, QPointF(0.5, 0.5));
    drag(&monitor, QPointF(100, 300), QPointF(320, 180));  // starts in the outer quarter
    // The drag ended inside the box, but a stroke starts with its press, and that fell outside.
    QCOMPARE(r.strokes(), 0);
    drag(&monitor, QPointF(320, 180), QPointF(400, 200));
    QCOMPARE(r.strokes(), 1);
}

void LivePenUiTest::eraserEndsKeepTheTool()
{
    Rig r;
    FakeMonitor monitor;
    MonitorTool tool(&monitor, true, r.engine, &monitor);
    QVERIFY(r.call(QStringLiteral("LivePenDrawingOn")).ok);
    QVERIFY(r.call(QStringLiteral("LivePenTool"), QStringLiteral("Highlighter")).ok);
    // Two level strokes at y 200 and 250, far enough apart for the next drag to reach one without
    // the other.
    drag(&monitor, QPointF(100, 200), QPointF(300, 200));
    drag(&monitor, QPointF(100, 250), QPointF(300, 250));
    QCOMPARE(r.strokes(), 2);

    // The right button erases the first stroke.
    drag(&monitor, QPointF(200, 150), QPointF(200, 210), Qt::RightButton);
    // The right-button drag ran from y 150 to 210, across the stroke at 200 and short of the one
    // at 250.
    QCOMPARE(r.strokes(), 1);
    // Erasing used a copy of the pen's settings, so the chosen tool is still the highlighter.
    QCOMPARE(r.pen().tool, livepen::Tool::Highlighter);

    // The pen's eraser end erases the second.
    QVERIFY(tablet(&monitor, QEvent::TabletPress, QPointF(200, 230), QPointingDevice::PointerType::Eraser));
    QVERIFY(tablet(&monitor, QEvent::TabletMove, QPointF(200, 270), QPointingDevice::PointerType::Eraser));
    QVERIFY(tablet(&monitor, QEvent::TabletRelease, QPointF(200, 270), QPointingDevice::PointerType::Eraser));
    QCOMPARE(r.strokes(), 0);
    QCOMPARE(r.pen().tool, livepen::Tool::Highlighter);
    // An erasure is an undo step like a stroke, so erased strokes can be brought back.
    QCOMPARE(r.doc()->undoStack.size(), 4);  // two strokes, two erasures
}

void LivePenUiTest::mouseIgnoredDuringATabletStroke()
{
    Rig r;
    FakeMonitor monitor;
    MonitorTool tool(&monitor, true, r.engine, &monitor);
    QVERIFY(r.call(QStringLiteral("LivePenDrawingOn")).ok);
    // A hovering pen over the picture is taken, outside it passes.
    QVERIFY(!tablet(&monitor, QEvent::TabletMove, QPointF(200, 200)));
    // The press marks the pen as active, and from here to its release the monitor's mouse events
    // are swallowed.
    QVERIFY(tablet(&monitor, QEvent::TabletPress, QPointF(100, 200), QPointingDevice::PointerType::Pen, 0.8));
    QVERIFY(tool.stroke().isOpen());
    tablet(&monitor, QEvent::TabletMove, QPointF(200, 200), QPointingDevice::PointerType::Pen, 0.6);
    // Counted after the pen's move, to be compared once the mouse events have gone by.
    const int points = int(r.doc()->strokes.first().points.size());
    // What the system makes of the pen as a mouse changes nothing.
    mouse(&monitor, QEvent::MouseMove, QPointF(300, 300));
    // The release matters most: taken as a mouse release it would end the pen's stroke halfway.
    mouse(&monitor, QEvent::MouseButtonRelease, QPointF(300, 300));
    mouse(&monitor, QEvent::MouseButtonPress, QPointF(310, 300));
    QVERIFY(tool.stroke().isOpen());
    QCOMPARE(r.doc()->strokes.size(), 1);
    QCOMPARE(int(r.doc()->strokes.first().points.size()), points);
    tablet(&monitor, QEvent::TabletRelease, QPointF(200, 200));
    QVERIFY(!tool.stroke().isOpen());
    const livepen::Stroke& stroke = r.doc()->strokes.first();
    QVERIFY(stroke.finished);
    QVERIFY(stroke.pressure);
    // The first point keeps the press's own pressure, not the 0.6 of the move after it.
    QCOMPARE(stroke.points.first().pressure, 0.8f);
    // After the tablet stroke the mouse draws again.
    drag(&monitor, QPointF(100, 300), QPointF(200, 300));
    QCOMPARE(r.strokes(), 2);
}

void LivePenUiTest::stripAndPictureWindow()
{
    Rig r;
    FakeMonitor monitor;
    // The picture's area ends at 26 + 372 = 398, where the strip, 370 + 28, ends as well: the
    // strip lies over the picture's lower edge.
    monitor.area = QRect(2, 26, 396, 372);
    monitor.strip = QRect(2, 370, 396, 28);
    monitor.bar = true;
    // The picture window branch, with a plain window standing in.
    QWindow picture;
    picture.resize(396, 372);
    // Given before the tool is made, which then takes the branch with a native toolbar and puts a
    // filter on the window.
    monitor.window = &picture;
    MonitorTool tool(&monitor, true, r.engine, &monitor);
    QVERIFY(tool.toolbar()->testAttribute(Qt::WA_NativeWindow));
    QVERIFY(r.call(QStringLiteral("LivePenDrawingOn")).ok);
    QCOMPARE(tool.stripIn(false), monitor.strip);
    // The picture's corner (2, 26) taken off the strip's (2, 370).
    QCOMPARE(tool.stripIn(true), QRect(0, 344, 396, 28));

    // A press on the strip passes to the playback bar.
    mouse(&monitor, QEvent::MouseButtonPress, QPointF(200, 380));
    QVERIFY(!tool.stroke().isOpen());
    // No stroke is open, so the release passes to the monitor just as the press did.
    mouse(&monitor, QEvent::MouseButtonRelease, QPointF(200, 380));

    // Events of the picture window are in its own coordinates.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(198, 186), QPointF(198, 186), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&picture, &press);
    // The stroke opened from an event sent to the window, not to the monitor widget, so the
    // window's own filter works.
    QVERIFY(tool.stroke().isOpen());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(250, 186), QPointF(250, 186), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&picture, &release);
    QCOMPARE(r.strokes(), 1);
    const livepen::Point first = r.doc()->strokes.first().points.first();
    // Half of 396x372 is (198, 186), the centre of the letterboxed picture. The tolerance allows
    // for points being stored as floats.
    QVERIFY(qAbs(first.x - 0.5f) < 1e-4f && qAbs(first.y - 0.5f) < 1e-4f);
    QMouseEvent onStrip(QEvent::MouseButtonPress, QPointF(100, 350), QPointF(100, 350), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&picture, &onStrip);
    QVERIFY(!tool.stroke().isOpen());
}

void LivePenUiTest::keysTypeInFieldsAndRunOnTheMonitor()
{
    Rig r;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    auto* monitor = new FakeMonitor(&window);
    column->addWidget(field);
    column->addWidget(monitor);
    MonitorTool tool(monitor, true, r.engine, monitor);
    window.show();
    // The tool takes keys while its monitor's window is the active one, so the test waits until it
    // is.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(r.call(QStringLiteral("LivePenDrawingOn")).ok);
    drag(monitor, QPointF(100, 200), QPointF(300, 250));
    QCOMPARE(r.strokes(), 1);

    field->setFocus();
    // The tool's filter on the application sees this key first. It finds a line edit in focus and
    // lets the key through, so it is typed and nothing is undone.
    QTest::keyClick(field, Qt::Key_Z);
    QCOMPARE(field->text(), QStringLiteral("z"));
    QCOMPARE(r.strokes(), 1);

    monitor->setFocus();
    // The same key with the focus on the monitor undoes the stroke.
    QTest::keyClick(monitor, Qt::Key_Z);
    QCOMPARE(r.strokes(), 0);
    QTest::keyClick(monitor, Qt::Key_Y);
    QCOMPARE(r.strokes(), 1);
    QTest::keyClick(monitor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(r.strokes(), 0);
    // Shift turns the undo into a redo, so the stroke is back for the checks that follow.
    QTest::keyClick(monitor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(r.strokes(), 1);
    QTest::keyClick(monitor, Qt::Key_3);
    // Colours are numbered from 1, so the key 3 is palette entry 2. rgb() leaves the alpha out of
    // the comparison.
    QCOMPARE(r.pen().colour.rgb(), livepen::palette()[2].rgb());
    QTest::keyClick(monitor, Qt::Key_R);
    QCOMPARE(r.pen().tool, livepen::Tool::Rectangle);
    const double width = r.pen().width;
    QTest::keyClick(monitor, Qt::Key_BracketRight);
    // The bracket sends "+2", which is added to the width and does not replace it.
    QCOMPARE(r.pen().width, width + 2);
    // Alt and unknown keys are not shortcuts.
    QTest::keyClick(monitor, Qt::Key_P, Qt::AltModifier);
    QCOMPARE(r.pen().tool, livepen::Tool::Rectangle);
    QVERIFY(!handleKey(r.engine, r.board, Qt::Key_Q, Qt::NoModifier));
    // Without an input there is nothing to run the shortcut on, so even a known key is refused.
    QVERIFY(!handleKey(r.engine, QUuid(), Qt::Key_Z, Qt::NoModifier));
    // Shift on its own does not change a shortcut; Shift+P is still the pen.
    QVERIFY(handleKey(r.engine, r.board, Qt::Key_P, Qt::ShiftModifier));
    QCOMPARE(r.pen().tool, livepen::Tool::Pen);

    // With drawing off the keys type as usual.
    QVERIFY(r.call(QStringLiteral("LivePenDrawingOff")).ok);
    QTest::keyClick(monitor, Qt::Key_C);
    // C would have cleared the drawing; the stroke left from the redo is still there.
    QCOMPARE(r.strokes(), 1);
}

void LivePenUiTest::escapeLeavesDrawingMode()
{
    Rig r;
    FakeMonitor monitor;
    MonitorTool tool(&monitor, true, r.engine, &monitor);
    monitor.show();
    QApplication::setActiveWindow(&monitor);
    // The filter also checks the active window for Escape, so without this wait the key would be
    // let through.
    QVERIFY(QTest::qWaitForWindowActive(&monitor));
    monitor.setFocus();
    QVERIFY(r.call(QStringLiteral("LivePenDrawingOn")).ok);

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The event is handed to the filter directly, because its answer, whether the key was taken,
    // is what counts here.
    QVERIFY(tool.eventFilter(&monitor, &escape));
    QVERIFY(!r.runtime().inDrawingMode(r.board));
    // The mode change came back to the tool within that one call, so it is already off.
    QVERIFY(!tool.drawing());
    // Drawing off: Escape passes.
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QVERIFY(!tool.eventFilter(&monitor, &again));
}

void LivePenUiTest::cursorDiameterClamped()
{
    Rig r(outputOf(1920, 1080));
    FakeMonitor monitor;
    // Half the output's size, so the picture is 540 high and sizes on the monitor are half of
    // those at 1080.
    monitor.area = QRect(0, 0, 960, 540);
    MonitorTool tool(&monitor, true, r.engine, &monitor);
    QVERIFY(r.call(QStringLiteral("LivePenDrawingOn")).ok);
    QCOMPARE(tool.cursorDiameter(), 4.0);  // 540 * 6 / 1080 = 3
    QVERIFY(r.call(QStringLiteral("LivePenWidth"), QStringLiteral("20")).ok);
    // 540 * 20 / 1080 = 10, between the two limits.
    QCOMPARE(tool.cursorDiameter(), 10.0);
    QVERIFY(r.call(QStringLiteral("LivePenTool"), QStringLiteral("Highlighter")).ok);
    // A highlighter's cursor is three times as wide as the pen's.
    QCOMPARE(tool.cursorDiameter(), 30.0);
    QVERIFY(r.call(QStringLiteral("LivePenWidth"), QStringLiteral("64")).ok);
    // 540 * 64 * 3 / 1080 = 96, held at the upper limit.
    QCOMPARE(tool.cursorDiameter(), 72.0);
}

void LivePenUiTest::compactBelow560()
{
    Rig r;
    FakeMonitor monitor;
    monitor.resize(800, 500);
    monitor.area = QRect(2, 26, 500, 400);
    MonitorTool tool(&monitor, true, r.engine, &monitor);
    Toolbar* bar = tool.toolbar();
    // The monitor has not been shown yet. place() asks whether the toolbar itself was hidden, not
    // whether it can be seen, so it is laid out all the same.
    QVERIFY(bar->compact());
    // The compact row has one button with a menu of tools where the full row has a button for
    // each.
    QVERIFY(part(bar, QStringLiteral("tool")));
    QVERIFY(!part(bar, QStringLiteral("tool-Pen")));
    // The picture's corner (2, 26) plus the margin of 6 on both axes.
    QCOMPARE(bar->geometry().topLeft(), QPoint(8, 32));
    QVERIFY(bar->width() <= 500 - 12);

    // Rebuilt while shown: every button counts at once, none overlaps.
    monitor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&monitor));
    monitor.area = QRect(2, 26, 796, 450);
    // A hand-made resize event: the test changes the picture's area itself, and the tool measures
    // anew on Show and Resize.
    QResizeEvent resize(QSize(800, 502), QSize(800, 500));
    QApplication::sendEvent(&monitor, &resize);
    QVERIFY(!bar->compact());
    // Lays out the rebuilt row at once, so the positions read below are current.
    bar->layout()->activate();
    QList<QToolButton*> row = bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
    // Children come in the order they were made; comparing neighbours needs the order in which
    // they stand on the screen.
    std::sort(row.begin(), row.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    for (int i = 1; i < row.size(); ++i)
        QVERIFY2(row[i - 1]->geometry().right() < row[i]->x(), qPrintable(row[i]->objectName()));
    QVERIFY(row.last()->geometry().right() < bar->width());
    QVERIFY(!part(bar, QStringLiteral("tool")));
    QVERIFY(part(bar, QStringLiteral("tool-Laser")));
    QVERIFY(part(bar, QStringLiteral("draw")));
    QVERIFY(part(bar, QStringLiteral("colour")));  // a menu on monitors
    QVERIFY(!part(bar, QStringLiteral("colour-1")));
    QCOMPARE(bar->size(), bar->sizeHint());

    // Wide enough for the compact rule, too narrow for the full row: compact,
    // so no fixed-size buttons overlap.
    monitor.area = QRect(2, 26, bar->sizeHint().width(), 450);
    // The area is as wide as the full row itself, which leaves 12 pixels too few once the margins
    // are off.
    QApplication::sendEvent(&monitor, &resize);
    QVERIFY(bar->compact());
    QVERIFY(bar->width() <= monitor.area.width() - 12);
    monitor.area = QRect(2, 26, 796, 450);
    QApplication::sendEvent(&monitor, &resize);
    // With enough room again the full row returns; having been compact is not a lasting choice.
    QVERIFY(!bar->compact());

    // The draw button switches drawing mode.
    QTest::mouseClick(part(bar, QStringLiteral("draw")), Qt::LeftButton);
    // The click goes through the toolbar to the runtime, and the button's mark on the next line
    // comes back from there.
    QVERIFY(r.runtime().inDrawingMode(r.board));
    QVERIFY(part(bar, QStringLiteral("draw"))->isChecked());
}

void LivePenUiTest::laserButtonAndCompactMenu()
{
    Rig r;
    // A toolbar works without a monitor or a window around it; setPen() gives it the input its
    // buttons act on.
    Toolbar full(r.engine, nullptr, false, false);
    full.setPen(r.board);
    QToolButton* laser = part(&full, QStringLiteral("tool-Laser"));
    QTest::mouseClick(laser, Qt::LeftButton);
    QCOMPARE(r.pen().tool, livepen::Tool::Laser);
    QVERIFY(laser->isChecked());
    QTest::mouseClick(laser, Qt::LeftButton);
    // The laser button is a switch: a second click leaves the laser and goes back to the pen.
    QCOMPARE(r.pen().tool, livepen::Tool::Pen);
    QVERIFY(!laser->isChecked());
    // The mark has to move along with the tool, or two buttons or none would look chosen.
    QVERIFY(part(&full, QStringLiteral("tool-Pen"))->isChecked());
    // A second click on the chosen tool keeps it chosen.
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(part(&full, QStringLiteral("tool-Ellipse")), Qt::LeftButton);
        QCOMPARE(r.pen().tool, livepen::Tool::Ellipse);
        QVERIFY(part(&full, QStringLiteral("tool-Ellipse"))->isChecked());
    }

    Toolbar compact(r.engine, nullptr, true, true);
    compact.setPen(r.board);
    QToolButton* tool = part(&compact, QStringLiteral("tool"));
    QMenu* menu = tool->menu();
    // One entry for each of the eight tools; entry 7 is the laser and entry 3 the line.
    QCOMPARE(menu->actions().size(), 8);
    QCOMPARE(menu->actions()[7]->text(), livepen::toolLabel(livepen::Tool::Laser) + QStringLiteral("  (L)"));
    // In the menu the laser is a plain choice: choosing it twice keeps it, unlike the button of
    // the full row.
    for (int i = 0; i < 2; ++i) {
        menu->actions()[7]->trigger();
        QCOMPARE(r.pen().tool, livepen::Tool::Laser);
    }
    // The compact row shows one button for all tools, so its tooltip has to name the current one.
    QCOMPARE(tool->toolTip(), QStringLiteral("도구: %1").arg(livepen::toolLabel(livepen::Tool::Laser)));
    menu->actions()[3]->trigger();
    QCOMPARE(r.pen().tool, livepen::Tool::Line);
}

// The toolbar follows every change of the engine's state (a flood of
// undos from a tablet page is a flood of changes): a refresh paints the tool
// and colour icons again only when the tool or colour they show changed.
void LivePenUiTest::refreshesPaintOnlyIconsThatChanged()
{
    Rig r;
    Toolbar bar(r.engine, nullptr, true, true);
    bar.setPen(r.board);
    QToolButton* tool = part(&bar, QStringLiteral("tool"));
    QToolButton* colour = part(&bar, QStringLiteral("colour"));
    // A new icon gets a new cache key, so an unchanged key proves that the icon was not painted
    // again.
    const qint64 toolIcon = tool->icon().cacheKey();
    const qint64 colourIcon = colour->icon().cacheKey();
    // Ten changes of the width, each of which refreshes the toolbar without touching the tool or
    // the colour.
    for (int width = 2; width < 12; ++width)
        QVERIFY(r.call(QStringLiteral("LivePenWidth"), QString::number(width)).ok);
    QVERIFY(r.call(QStringLiteral("LivePenUndo")).message.size() >= 0);
    QCOMPARE(tool->icon().cacheKey(), toolIcon);
    QCOMPARE(colour->icon().cacheKey(), colourIcon);
    QVERIFY(r.call(QStringLiteral("LivePenTool"), QStringLiteral("Arrow")).ok);
    QVERIFY(tool->icon().cacheKey() != toolIcon);
    // The two icons are told apart: a new tool leaves the colour's icon as it was.
    QCOMPARE(colour->icon().cacheKey(), colourIcon);
    QVERIFY(r.call(QStringLiteral("LivePenColour"), QStringLiteral("3")).ok);
    QVERIFY(colour->icon().cacheKey() != colourIcon);
}

void LivePenUiTest::colourButtonsMarkTranslucentVariants()
{
    Rig r;
    Toolbar bar(r.engine, nullptr, false, false);
    bar.setPen(r.board);
    QTest::mouseClick(part(&bar, QStringLiteral("colour-5")), Qt::LeftButton);
    // The button numbered 5 stands for palette entry 4.
    QCOMPARE(r.pen().colour.rgb(), livepen::palette()[4].rgb());
    QColor translucent = livepen::palette()[5];
    // The sixth palette colour, but translucent, so a comparison that included alpha would mark no
    // button.
    translucent.setAlpha(100);
    r.pen().colour = translucent;
    // The pen's colour was written directly, without a signal, so the toolbar is told to look
    // again.
    bar.refresh();
    for (int i = 1; i <= 9; ++i)
        QCOMPARE(part(&bar, QStringLiteral("colour-%1").arg(i))->isChecked(), i == 6);
    QCOMPARE(part(&bar, QStringLiteral("colour-6"))->property("swatch").toBool(), true);
}

void LivePenUiTest::fadeTexts()
{
    Rig r;
    Toolbar bar(r.engine, nullptr, false, false);
    bar.setPen(r.board);
    QToolButton* fade = part(&bar, QStringLiteral("fade"));
    QCOMPARE(fade->text(), QStringLiteral("끔"));
    QVERIFY(r.call(QStringLiteral("LivePenFade"), QStringLiteral("5")).ok);
    // The button's text follows the setting as soon as the function has run.
    QCOMPARE(fade->text(), QStringLiteral("5초"));
    QCOMPARE(part(&bar, QStringLiteral("freeze"))->text(), QStringLiteral("라이브"));
    // The menu marks the input's choice and sets another.
    QMenu* menu = fade->menu();
    // Sent by hand to bring the marks up to date without opening the menu.
    emit menu->aboutToShow();
    QCOMPARE(menu->actions().size(), 4);
    // Entry 0 is off, entry 2 the five seconds just set, and entry 3 the ten seconds chosen below.
    QVERIFY(menu->actions()[2]->isChecked());
    QVERIFY(!menu->actions()[0]->isChecked());
    QCOMPARE(menu->actions()[0]->text(), QStringLiteral("자동 지움 끔"));
    menu->actions()[3]->trigger();
    QCOMPARE(r.pen().fade, 10);
}

void LivePenUiTest::widthSlider()
{
    Rig r;
    // A width between whole numbers, to see the button, the slider and its label all round it to
    // 6.
    r.pen().width = 6.4;
    Toolbar bar(r.engine, nullptr, false, false);
    bar.setPen(r.board);
    bar.show();
    QToolButton* width = part(&bar, QStringLiteral("width"));
    QCOMPARE(width->text(), QStringLiteral("6"));
    // Shows afterwards that the check inside the menu ran to its end; a failure in there does not
    // stop the test by itself.
    bool checked = false;
    whenMenuShows([&](QMenu* menu) {
        auto* slider = menu->findChild<QSlider*>(QStringLiteral("widthSlider"));
        QVERIFY(slider);
        QCOMPARE(slider->value(), 6);
        auto* label = menu->findChild<QLabel*>();
        QCOMPARE(label->text(), QStringLiteral("6"));
        slider->setValue(7);
        QCOMPARE(label->text(), QStringLiteral("7"));
        checked = true;
    });
    // Returns after the check above has run and closed the menu.
    QTest::mouseClick(width, Qt::LeftButton);
    QVERIFY(checked);
    // The slider's whole number has replaced the 6.4.
    QCOMPARE(r.pen().width, 7.0);
    QCOMPARE(width->text(), QStringLiteral("7"));
}

void LivePenUiTest::deletedInputDisablesButtons()
{
    Rig r;
    Toolbar bar(r.engine, nullptr, false, true);
    // Taken before an input is set: a toolbar without one offers nothing to press.
    const QList<QToolButton*> buttons = bar.findChildren<QToolButton*>();
    for (QToolButton* button : buttons)
        QVERIFY(!button->isEnabled());  // no input yet
    bar.setPen(r.board);
    QVERIFY(part(&bar, QStringLiteral("tool-Pen"))->isEnabled());
    // Undo and clear need something drawn, while the tools are ready as soon as there is an input.
    QVERIFY(!part(&bar, QStringLiteral("undo"))->isEnabled());
    QVERIFY(!part(&bar, QStringLiteral("clear"))->isEnabled());
    // Drawn through the engine and not through the toolbar, which has to notice it all the same.
    QVERIFY(r.engine.dispatch(QStringLiteral("LivePenDraw"), r.boardText(), QStringLiteral("Pen;;;0.1,0.1;0.5,0.5")).ok);
    QVERIFY(part(&bar, QStringLiteral("undo"))->isEnabled());
    QVERIFY(part(&bar, QStringLiteral("clear"))->isEnabled());
    QTest::mouseClick(part(&bar, QStringLiteral("undo")), Qt::LeftButton);
    QCOMPARE(r.strokes(), 0);
    QVERIFY(part(&bar, QStringLiteral("redo"))->isEnabled());

    QVERIFY(r.engine.dispatch(QStringLiteral("RemoveInput"), r.boardText()).ok);
    // Once the input is removed the toolbar holds a key that leads nowhere, and no button may stay
    // enabled.
    for (QToolButton* button : bar.findChildren<QToolButton*>())
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
}

void LivePenUiTest::windowToggles()
{
    Rig r;
    // The first toggle opens the window of this input and the next one closes it; find() tells
    // which of the two holds.
    DrawingWindow::toggle(r.context, r.board, nullptr);
    DrawingWindow* window = DrawingWindow::find(r.board);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("라이브 펜 그리기 창 - Board"));
    QVERIFY(window->isWindow());
    QVERIFY(!window->toolbar()->monitor());
    // The window's toolbar has a button for each colour, where the one on a monitor has a colour
    // menu.
    QVERIFY(part(window->toolbar(), QStringLiteral("colour-9")));
    // Guarded, because the window deletes itself after closing and the test wants to see that
    // happen.
    QPointer<DrawingWindow> open(window);
    DrawingWindow::toggle(r.context, r.board, nullptr);
    QVERIFY(!DrawingWindow::find(r.board));
    // find() forgets the window at once, but the object goes later, so the event loop has to run.
    QTRY_VERIFY(open.isNull());
    // A key of no input opens nothing.
    DrawingWindow::toggle(r.context, QUuid::createUuid(), nullptr);
    QVERIFY(DrawingWindow::find(r.board) == nullptr);

    // The window's keys run the shortcuts; a removed input closes it.
    DrawingWindow::toggle(r.context, r.board, nullptr);
    open = DrawingWindow::find(r.board);
    QTest::keyClick(open.data(), Qt::Key_H);
    // The key reached the shortcut without a monitor tool: the window handles its keys itself.
    QCOMPARE(r.pen().tool, livepen::Tool::Highlighter);
    QVERIFY(r.engine.dispatch(QStringLiteral("RemoveInput"), r.boardText()).ok);
    // A removed input takes its drawing window along, so none stays open with nothing to draw on.
    QVERIFY(!DrawingWindow::find(r.board));
    QTRY_VERIFY(open.isNull());
}

void LivePenUiTest::pictureUnderTheDrawing()
{
    Rig r;
    // A second camera in another colour shows by the colour which bus or setting supplied the
    // picture.
    const QUuid camera2 = r.add(QStringLiteral("Camera 2"), InputType::Camera);
    MediaCache cache(r.engine, QSize(1280, 720));
    r.context.provide(&cache);
    QImage red(1280, 720, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    QImage blue(red.size(), red.format());
    blue.fill(Qt::blue);
    cache.sync();
    cache.setLiveFrame(r.camera, red);
    cache.setLiveFrame(camera2, blue);
    cache.pollLiveFrames();

    // The pen input itself on programme: nothing beneath, the grid shows.
    quint64 revision = 9;
    // The revision starts as 9, so the 0 that follows proves it was written.
    QVERIFY(backgroundFor(r.engine, cache, r.board, &revision).isNull());
    QCOMPARE(revision, quint64(0));
    DrawingWindow window(r.context, r.board, nullptr);
    // The output's shape, so the picture fills the canvas and pixel (3, 3) is not in a bar.
    window.canvas()->setFixedSize(640, 360);
    window.show();
    QImage shot = window.canvas()->grab().toImage();
    QCOMPARE(shot.pixelColor(3, 3), QColor(0x1b, 0x1e, 0x24));
    QCOMPARE(shot.pixelColor(40, 3), QColor(0x26, 0x2a, 0x31));  // the first vertical grid line

    // An overlay over camera 1 on programme.
    r.state().program = r.camera;
    r.pip(2, OverlayChannel::On);
    QCOMPARE(backgroundFor(r.engine, cache, r.board, &revision).pixelColor(5, 5), QColor(Qt::red));
    // The revision is the cache's own for that camera, so a caller can tell a new frame from one
    // it has already painted.
    QCOMPARE(revision, cache.frameRevision(r.camera));
    // The cache's own picture, shared, not a copy of its pixels (taken at
    // every tick of the web pages' pictures, on the GUI thread).
    QCOMPARE(backgroundFor(r.engine, cache, r.board, nullptr).constBits(), cache.frame(r.camera).constBits());
    QCOMPARE(window.canvas()->grab().toImage().pixelColor(3, 3), QColor(Qt::red));

    // A preview overlay over camera 2.
    r.state().overlays[1].state = OverlayChannel::Preview;
    r.state().preview = camera2;
    // The same overlay in the Preview state lies over the preview bus, so that bus supplies the
    // picture.
    QCOMPARE(backgroundFor(r.engine, cache, r.board, nullptr).pixelColor(5, 5), QColor(Qt::blue));

    // A background input wins over the buses.
    r.pen().background = r.camera;
    QCOMPARE(backgroundFor(r.engine, cache, r.board, nullptr).pixelColor(5, 5), QColor(Qt::red));

    // Frozen: the frozen picture and its badge, whatever the buses show.
    QImage green(1280, 720, QImage::Format_ARGB32_Premultiplied);
    green.fill(Qt::green);
    r.runtime().document(r.board)->setFrozen(green);
    r.pen().frozen = true;
    // Frozen was written straight into the settings; the signal brings the open window and its
    // toolbar up to date.
    r.engine.changed(true);
    QCOMPARE(backgroundFor(r.engine, cache, r.board, &revision).pixelColor(5, 5), QColor(Qt::green));
    // Bit 62 sets the numbers of frozen pictures apart from those of live frames, so one is not
    // taken for the other when their counters happen to agree.
    QCOMPARE(revision, r.doc()->frozenRevision | (quint64(1) << 62));
    QCOMPARE(backgroundFor(r.engine, cache, r.board, nullptr).constBits(), r.doc()->frozen.constBits());
    shot = window.canvas()->grab().toImage();
    // A point at the left edge, well away from the badge at the top right.
    QCOMPARE(shot.pixelColor(3, 300), QColor(Qt::green));
    const QColor badge = shot.pixelColor(640 - 12, 18);
    // The translucent red badge over the green picture.
    QVERIFY2(badge.red() > 160 && badge.green() < 100, qPrintable(badge.name()));
    QCOMPARE(window.toolbar()->findChild<QToolButton*>(QStringLiteral("freeze"))->text(), QStringLiteral("정지 화면"));
    // Takes the cache out of the context before it is destroyed, as it goes before the rig does.
    r.context.provide<MediaCache>(nullptr);
}

void LivePenUiTest::canvasMapping()
{
    Rig r;
    r.state().program = r.camera;
    DrawingWindow window(r.context, r.board, nullptr);
    // The picture is 1000x562.5 here and begins at y = 118.75, with a bar above it and one below.
    window.canvas()->setFixedSize(1000, 800);
    window.show();
    QWidget* canvas = window.canvas();
    // In the upper bar, so neither this press nor its release makes a stroke.
    mouse(canvas, QEvent::MouseButtonPress, QPointF(500, 100));
    mouse(canvas, QEvent::MouseButtonRelease, QPointF(500, 100));
    QCOMPARE(r.strokes(), 0);
    // Exactly on the picture's upper edge, which still counts as inside and gives y = 0.
    mouse(canvas, QEvent::MouseButtonPress, QPointF(500, 118.75));
    mouse(canvas, QEvent::MouseMove, QPointF(750, 400));
    mouse(canvas, QEvent::MouseButtonRelease, QPointF(750, 400));
    QCOMPARE(r.strokes(), 1);
    const livepen::Stroke& stroke = r.doc()->strokes.first();
    QCOMPARE(stroke.points.first().x, 0.5f);
    QCOMPARE(stroke.points.first().y, 0.0f);
    QCOMPARE(stroke.points.last().x, 0.75f);
    // (400 - 118.75) / 562.5 = 0.5.
    QCOMPARE(stroke.points.last().y, 0.5f);

    // The right button erases; a tablet stroke draws with pressure.
    mouse(canvas, QEvent::MouseButtonPress, QPointF(600, 250), Qt::RightButton);
    // This move crosses the stroke at (630, 265).
    mouse(canvas, QEvent::MouseMove, QPointF(700, 300), Qt::RightButton);
    mouse(canvas, QEvent::MouseButtonRelease, QPointF(700, 300), Qt::RightButton);
    QCOMPARE(r.strokes(), 0);
    // Above the picture the pen's press is refused and stays unaccepted.
    QVERIFY(!tablet(canvas, QEvent::TabletPress, QPointF(500, 50)));
    QVERIFY(tablet(canvas, QEvent::TabletPress, QPointF(200, 200), QPointingDevice::PointerType::Pen, 0.7));
    mouse(canvas, QEvent::MouseButtonPress, QPointF(300, 300));  // derived from the pen: ignored
    QVERIFY(tablet(canvas, QEvent::TabletMove, QPointF(300, 300)));
    QVERIFY(tablet(canvas, QEvent::TabletRelease, QPointF(300, 300)));
    // One stroke, the pen's: the mouse press in the middle has not started another.
    QCOMPARE(r.strokes(), 1);
    QCOMPARE(r.doc()->strokes.first().points.first().pressure, 0.7f);
}

void LivePenUiTest::closingMidStrokeEndsIt()
{
    Rig r;
    DrawingWindow::toggle(r.context, r.board, nullptr);
    QPointer<DrawingWindow> window = DrawingWindow::find(r.board);
    QWidget* canvas = window->canvas();
    const QPointF centre(canvas->width() / 2.0, canvas->height() / 2.0);
    mouse(canvas, QEvent::MouseButtonPress, centre);
    mouse(canvas, QEvent::MouseMove, centre + QPointF(40, 10));
    // The stroke is open and not yet finished when the window is closed.
    QCOMPARE(r.doc()->activeCount(), 1);
    window->close();
    QCOMPARE(r.doc()->activeCount(), 0);
    // The stroke drawn so far is kept, not thrown away, and is ended within close() itself.
    QCOMPARE(r.strokes(), 1);
    QVERIFY(r.doc()->strokes.first().finished);
    QTRY_VERIFY(window.isNull());
}

void LivePenUiTest::movingBackgroundRepaintsEverySecondTick()
{
    Rig r;
    r.state().program = r.camera;
    r.pip(1, OverlayChannel::On);
    MediaCache cache(r.engine, QSize(1280, 720));
    r.context.provide(&cache);
    cache.sync();
    DrawingWindow window(r.context, r.board, nullptr);
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    auto newFrame = [&](int i) {
        // A new shade of red for each frame, so the frames really differ.
        frame.fill(QColor(i % 255, 0, 0));
        cache.setLiveFrame(r.camera, frame);
        cache.pollLiveFrames();
    };
    // The ticks are called by hand on a window that is not shown, so no timer of its own joins in.
    window.tick();  // takes in the start
    newFrame(1);
    window.tick();
    QList<bool> repaints;
    // Each tick finds a new frame, and yet half of them repaint.
    for (int i = 0; i < 6; ++i) {
        newFrame(i + 2);
        repaints << window.tick();
    }
    QCOMPARE(repaints.count(true), 3);
    // The repaints alternate; whether the first or the second tick of a pair paints is left open.
    QVERIFY(repaints[0] != repaints[1]);
    // A still background and drawing: no repaints.
    QVERIFY(!window.tick());
    QVERIFY(!window.tick());
    // A drawing change repaints at once, on any tick.
    QVERIFY(r.engine.dispatch(QStringLiteral("LivePenDraw"), r.boardText(), QStringLiteral("Pen;;;0.1,0.1;0.5,0.5")).ok);
    // A change of the drawing does not wait for the background's turn, so a stroke appears without
    // delay.
    QVERIFY(window.tick());
    QVERIFY(!window.tick());
    r.context.provide<MediaCache>(nullptr);
}

void LivePenUiTest::drawingMatchesAFreshPaint_data()
{
    QTest::addColumn<QSize>("size");
    // No scaling and no bars: picture and canvas match pixel for pixel.
    QTest::newRow("the output's size") << QSize(1280, 720);
    // The picture is 562.5 high, so its upper and lower edges fall inside pixels, where a partial
    // repaint can easily differ from a full one.
    QTest::newRow("letterboxed to a fraction of a pixel") << QSize(1000, 800);
    // Height is the limit here: 389 * 16 / 9 gives a width of about 691.6, with narrow bars left
    // and right.
    QTest::newRow("scaled down, odd sizes") << QSize(701, 389);
}

// Draws, undoes, erases and clears with real mouse events and keys, and
// after each step the canvas on the screen (repainted only where it asked
// to be) equals a fresh paint of the whole drawing.
void LivePenUiTest::drawingMatchesAFreshPaint()
{
    QFETCH(QSize, size);
    Rig r;
    MediaCache cache(r.engine, QSize(1280, 720));
    r.cameraUnderThePen(cache);
    r.pen().smoothing = true;

    DrawingWindow window(r.context, r.board, nullptr);
    QWidget* canvas = window.canvas();
    // Fixed, so the row decides the size and not the window's layout.
    canvas->setFixedSize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRectF t = letterbox(QRectF(canvas->rect()), frameSizeOf(r.engine));
    const auto at = [&t](double u, double v) {
        // Turns drawing coordinates into a canvas pixel, rounded because the mouse helpers of
        // QTest take whole pixels.
        return QPointF(t.left() + u * t.width(), t.top() + v * t.height()).toPoint();
    };
    // Mouse strokes repaint at once; changes through the engine's functions
    // (the keys, the API) at the next frame tick.
    const auto check = [&](const char* step, bool tick = false) {
        if (tick)
            window.tick();
        const std::shared_ptr<livepen::Document> doc = r.runtime().document(r.board);
        const QString problem = differences(shownCanvas(window), freshCanvas(r.engine, backgroundFor(r.engine, cache, r.board, nullptr), size, *doc));
        // Returns the text instead of failing here, so that the QVERIFY2 at the call stops the
        // test and reports the step by name.
        return problem.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(QLatin1String(step), problem);
    };
    const auto stroke = [&](Qt::MouseButton button, QPointF from, QPointF to, double wave) {
        QTest::mousePress(canvas, button, {}, at(from.x(), from.y()));
        // Twelve moves on a wavy line: a bend shows a wrong repaint area sooner than a straight
        // line would.
        for (int i = 1; i <= 12; ++i) {
            const QPointF p = from + (to - from) * (i / 12.0) + QPointF(0, wave * std::sin(i * 0.7));
            QTest::mouseMove(canvas, at(p.x(), p.y()));
        }
        QTest::mouseRelease(canvas, button, {}, at(to.x(), to.y()));
    };
    QString problem = check("nothing drawn");
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // A stroke checked while it is drawn and once it is done.
    QTest::mousePress(canvas, Qt::LeftButton, {}, at(0.1, 0.2));
    for (int i = 1; i <= 8; ++i)
        QTest::mouseMove(canvas, at(0.1 + 0.06 * i, 0.2 + 0.03 * std::sin(i)));
    QCOMPARE(r.doc()->activeCount(), 1);
    // Enough points for a real curve, so the check sees a stroke that has grown over several
    // repaints.
    QVERIFY(r.doc()->strokes.first().points.size() > 5);
    problem = check("an open stroke");
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(0.58, 0.2));
    problem = check("a finished stroke");
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // Another colour across it, a highlighter over both, an arrow.
    QTest::keyClick(&window, Qt::Key_3);
    stroke(Qt::LeftButton, {0.3, 0.05}, {0.35, 0.7}, 0.02);
    QTest::keyClick(&window, Qt::Key_H);
    stroke(Qt::LeftButton, {0.05, 0.3}, {0.8, 0.1}, 0.03);
    // Three strokes that cross: the order in which they lie over one another now shows in the
    // pixels.
    QCOMPARE(r.strokes(), 3);
    problem = check("a highlighter over two strokes");
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QTest::keyClick(&window, Qt::Key_A);
    stroke(Qt::LeftButton, {0.6, 0.8}, {0.2, 0.4}, 0);
    problem = check("an arrow");
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // Undo and redo of baked strokes.
    QTest::keyClick(&window, Qt::Key_Z);
    QTest::keyClick(&window, Qt::Key_Z);
    // The arrow and the highlighter are gone, and what lay beneath them has to come back.
    QCOMPARE(r.strokes(), 2);
    problem = check("two undone", true);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QTest::keyClick(&window, Qt::Key_Y);
    // The redo brings the highlighter back over the strokes it crosses.
    problem = check("one redone", true);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // The right button erases what it crosses.
    stroke(Qt::RightButton, {0.32, 0.5}, {0.4, 0.5}, 0);
    // At y = 0.5 the second stroke lies near x = 0.335, between the ends of the eraser's drag; the
    // first stroke and the highlighter are not touched.
    QCOMPARE(r.strokes(), 2);
    problem = check("a stroke erased");
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // Clearing, its undo, and a stroke drawn through the API.
    QTest::keyClick(&window, Qt::Key_C);
    QCOMPARE(r.strokes(), 0);
    problem = check("cleared", true);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QTest::keyClick(&window, Qt::Key_Z);
    // Clearing is a single undo step, so one key brings both strokes back.
    QCOMPARE(r.strokes(), 2);
    problem = check("the clear undone", true);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(r.call(QStringLiteral("LivePenDraw"), QStringLiteral("Ellipse;#8020e6ff;9;;0.5,0.5;0.9,0.95")).ok);
    problem = check("an ellipse through the API", true);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // A drawing this small is painted at once; no rebuild is under way that could still change the
    // canvas.
    QVERIFY(!window.drawingPending());
    r.context.provide<MediaCache>(nullptr);
}

// A drawing with too much to paint at once is rebuilt off the GUI thread
// (its first picture, after a new size, after the undo of a clear); the
// canvas shows the picture before until the new one arrives, then a fresh
// paint's.
void LivePenUiTest::bigDrawingRebuildsOffTheGuiThread()
{
    Rig r;
    MediaCache cache(r.engine, QSize(1280, 720));
    r.cameraUnderThePen(cache);
    // The same document the window will show. Adding to it directly fills it before any window
    // exists.
    livepen::Document& doc = *r.runtime().document(r.board);
    livepen::Settings pen;
    // 40,000 points: five times what is painted at once, so each rebuild
    // takes a while even on a fast machine.
    for (int row = 0; row < 200; ++row) {
        QList<livepen::Point> points;
        // Each row is a slightly wavy line across the picture; the last, row 199, starts at y =
        // 0.03 + 0.0047 * 199, about 0.965.
        for (int i = 0; i < 200; ++i)
            points.append({float(0.05 + 0.9 * i / 199.0), float(0.03 + 0.0047 * row + 0.01 * std::sin(i * 0.2)), -1, 0});
        pen.colour = livepen::palette().at(row % 9);
        // Finished strokes are added whole, without opening and extending each of them.
        QVERIFY(doc.addStroke(pen, points, 0));
    }
    // The strokes, 2 pixels wide, lie 1.7 pixels apart, so anti-aliased
    // edges of neighbours share pixels: blended among themselves first and
    // then over the picture, they round there up to two steps away from
    // painting them one by one on the picture.
    const auto check = [&](DrawingWindow& window, const livepen::Document& drawing) {
        const QImage bg = backgroundFor(r.engine, cache, r.board, nullptr);
        // Two steps instead of the usual one, for the rounding described above.
        return differences(shownCanvas(window), freshCanvas(r.engine, bg, window.canvas()->size(), drawing), 2);
    };

    {
        // Closed while its first picture is built: the rebuild is dropped.
        DrawingWindow window(r.context, r.board, nullptr);
        window.canvas()->setFixedSize(640, 360);
        window.show();
        // The window goes out of scope with the rebuild still running, which has to end without
        // touching it.
        QVERIFY(window.drawingPending());
    }
    DrawingWindow window(r.context, r.board, nullptr);
    window.canvas()->setFixedSize(640, 360);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.drawingPending());
    // Compared with an empty drawing: until the rebuild arrives the canvas shows the camera's
    // picture alone.
    QString problem = check(window, livepen::Document());
    QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("before the first picture: ") + problem));
    // The result is taken in by the GUI thread, so the event loop has to run while the test waits.
    QTRY_VERIFY(!window.drawingPending());
    problem = check(window, doc);
    QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("the first picture: ") + problem));

    // Clearing is quick; its undo waits for a rebuild, showing the empty
    // drawing until then.
    QVERIFY(r.call(QStringLiteral("LivePenClear")).ok);
    window.tick();
    // An empty drawing costs nothing to paint, so no rebuild is started for it.
    QVERIFY(!window.drawingPending());
    problem = check(window, doc);
    QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("cleared: ") + problem));
    QVERIFY(r.call(QStringLiteral("LivePenUndo")).ok);
    window.tick();
    // The 200 strokes come back all at once, too much to paint in one go.
    QVERIFY(window.drawingPending());
    problem = check(window, livepen::Document());
    QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("while rebuilding: ") + problem));
    QTRY_VERIFY(!window.drawingPending());
    problem = check(window, doc);
    QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("the clear undone: ") + problem));

    // A new size: the picture before, scaled, follows the drawing until the
    // rebuild for the new size arrives.
    window.canvas()->setFixedSize(900, 500);
    // The window is shown, so the new size takes effect within setFixedSize() and the rebuild has
    // already been asked for.
    QVERIFY(window.drawingPending());
    // Drawn while the rebuild runs: the stroke has to be in the final picture although the rebuild
    // began without it.
    QTest::mousePress(window.canvas(), Qt::LeftButton, {}, QPoint(100, 450));
    QTest::mouseMove(window.canvas(), QPoint(300, 460));
    QTest::mouseRelease(window.canvas(), Qt::LeftButton, {}, QPoint(500, 450));
    // The 200 rows and the stroke just drawn.
    QCOMPARE(doc.strokeCount(), 201);
    QTRY_VERIFY(!window.drawingPending());
    problem = check(window, doc);
    QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("resized: ") + problem));
    r.context.provide<MediaCache>(nullptr);
}

// A stroke repaints its area over the same picture as the rest of the
// canvas shows, even when a newer frame has come; the next background tick
// shows the newer one everywhere.
void LivePenUiTest::strokeRepaintKeepsThePictureBeneath()
{
    Rig r;
    MediaCache cache(r.engine, QSize(1280, 720));
    r.cameraUnderThePen(cache);
    // Creates the board's document now, since the comparisons below read through doc() before
    // anything has been drawn.
    r.runtime().document(r.board);
    DrawingWindow window(r.context, r.board, nullptr);
    window.canvas()->setFixedSize(640, 360);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A new background repaints the whole picture on every second tick, and
    // the window's own timer may have ticked while it was shown: after two
    // ticks the repaint for the first picture has been asked for, whatever
    // the timer did, and it is painted before the picture changes.
    window.tick();
    window.tick();
    // Keeps hold of this picture: the cache moves on to the blue one, while the canvas is still
    // compared with this one.
    const QImage before = backgroundFor(r.engine, cache, r.board, nullptr);
    QString problem = differences(shownCanvas(window), freshCanvas(r.engine, before, QSize(640, 360), *r.doc()));
    QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("the picture before: ") + problem));
    QImage blue(1280, 720, QImage::Format_ARGB32_Premultiplied);
    blue.fill(QColor(20, 40, 200));
    cache.setLiveFrame(r.camera, blue);
    // The cache has the newer frame from here on, but the window has not had a tick to take it in.
    cache.pollLiveFrames();

    QTest::mousePress(window.canvas(), Qt::LeftButton, {}, QPoint(100, 100));
    for (int x = 120; x <= 400; x += 20)
        QTest::mouseMove(window.canvas(), QPoint(x, 100 + x / 4));
    QTest::mouseRelease(window.canvas(), Qt::LeftButton, {}, QPoint(400, 200));
    // The whole canvas still shows the old picture. Had the stroke's area been painted over the
    // new one, it would stand out as a blue patch.
    problem = differences(shownCanvas(window), freshCanvas(r.engine, before, QSize(640, 360), *r.doc()));
    QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("the stroke over the picture before: ") + problem));

    // A new background is painted on every second tick, so the second call is made when the first
    // did not repaint.
    QVERIFY(window.tick() || window.tick());
    problem = differences(shownCanvas(window), freshCanvas(r.engine, blue, QSize(640, 360), *r.doc()));
    QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("the newer picture: ") + problem));
    r.context.provide<MediaCache>(nullptr);
}

void LivePenUiTest::showOnDisplay()
{
    Rig r;
    DrawingWindow window(r.context, r.board, nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QList<QScreen*> screens = QGuiApplication::screens();
    // The last display works on any machine: with one display it is also the first.
    const int last = int(screens.size()) - 1;
    // The display menu: a window, or full screen on each display.
    window.showDisplayMenu();
    // The menu opens without blocking, so the test waits until it is the active popup.
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // One entry for each display and one for going back to a window.
    QCOMPARE(menu->actions().size(), screens.size() + 1);
    QCOMPARE(menu->actions()[0]->text(), QStringLiteral("창으로 보기"));
    QVERIFY(menu->actions()[0]->isChecked());
    const QRect g = screens[last]->geometry();
    // Displays are counted from 1 in the text, while the list index starts at 0.
    QCOMPARE(menu->actions().last()->text(), QStringLiteral("전체 화면: 디스플레이 %1 (%2, %3x%4)")
                                                 .arg(last + 1)
                                                 .arg(screens[last]->name())
                                                 .arg(g.width())
                                                 .arg(g.height()));
    menu->actions().last()->trigger();
    menu->close();
    // The change to full screen comes with later events, hence the waiting checks here and below.
    QTRY_VERIFY(window.isFullScreen());
    QCOMPARE(window.screen(), screens[last]);
    window.showNormal();
    QTRY_VERIFY(!window.isFullScreen());

    // The same by index, without the menu.
    window.showOnDisplay(last);
    QTRY_VERIFY(window.isFullScreen());
    QCOMPARE(window.screen(), screens[last]);
    QTRY_COMPARE(window.geometry(), screens[last]->geometry());
    // Escape returns to a window; a bad index shows it normally too.
    QTest::keyClick(&window, Qt::Key_Escape);
    QTRY_VERIFY(!window.isFullScreen());
    QTest::keyClick(&window, Qt::Key_F11);
    QTRY_VERIFY(window.isFullScreen());
    // The number of screens is one past the last index, so no such display exists.
    window.showOnDisplay(int(screens.size()));
    QTRY_VERIFY(!window.isFullScreen());
}

void LivePenUiTest::addInputForm()
{
    // Without a parent the pointer is the form's one owner.
    std::unique_ptr<InputForm> form(createForm(nullptr));
    form->resize(700, 420);
    // Settings left at their defaults, such as fading and a background, do not appear in the
    // value; colour and width do.
    QCOMPARE(form->addInputValue(), QStringLiteral("Telestrator|Colour=#ff3b47|Width=6"));
    auto* number = part<QSpinBox>(form.get(), QStringLiteral("backgroundNumber"));
    // The background's number has a meaning once drawing over an input is chosen.
    QVERIFY(!number->isEnabled());
    QSignalSpy changed(form.get(), &InputForm::changed);
    // Shown so that the parts have their real places and sizes for the clicks that follow.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTest::mouseClick(part<QRadioButton>(form.get(), QStringLiteral("drawOver")), Qt::LeftButton);
    QVERIFY(number->isEnabled());
    QVERIFY(changed.size() >= 1);
    number->setValue(3);
    QTest::mouseClick(part(form.get(), QStringLiteral("colour-3")), Qt::LeftButton);
    auto* width = part<QSpinBox>(form.get(), QStringLiteral("width"));
    width->setValue(12);
    auto* fade = part<QComboBox>(form.get(), QStringLiteral("fade"));
    // Chosen by its data, the seconds, so the test does not depend on the order or wording of the
    // entries.
    fade->setCurrentIndex(fade->findData(5));
    auto* save = part<QCheckBox>(form.get(), QStringLiteral("saveDrawing"));
    // Clicks near the left edge: a check box reacts on its mark and text, which may not reach the
    // middle of a wide one.
    QTest::mouseClick(save, Qt::LeftButton, {}, QPoint(5, save->height() / 2));
    QCOMPARE(form->addInputValue(),
             QStringLiteral("Telestrator|Background=3|Colour=#ffe62e|Width=12|Fade=5|SaveDrawing=True"));
    // Back to transparent: the number is left out and disabled.
    QTest::mouseClick(part<QRadioButton>(form.get(), QStringLiteral("transparent")), Qt::LeftButton);
    QVERIFY(!number->isEnabled());
    // Switching back drops the background alone; the colour, width, fade and saving chosen before
    // stay.
    QCOMPARE(form->addInputValue(), QStringLiteral("Telestrator|Colour=#ffe62e|Width=12|Fade=5|SaveDrawing=True"));
    // The engine takes the value.
    Rig r;
    // The form's text goes to the real function, so the two have to agree on the names of its
    // parts.
    QVERIFY(r.engine.dispatch(QStringLiteral("AddInput"), QString(), form->addInputValue()).ok);
    const InputItem& added = r.state().inputs.last();
    QCOMPARE(added.type, InputType::LivePen);
    QCOMPARE(added.livePen.width, 12.0);
    QCOMPARE(added.livePen.fade, 5);
}

void LivePenUiTest::addInputFormFilePath_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::newRow("4") << "4" << "Telestrator|Background=4|Colour=#ff3b47|Width=6";
    // Input numbers start at 1, so 0 means no background.
    QTest::newRow("0") << "0" << "Telestrator|Colour=#ff3b47|Width=6";
    QTest::newRow("abc") << "abc" << "Telestrator|Colour=#ff3b47|Width=6";
    QTest::newRow("-2") << "-2" << "Telestrator|Colour=#ff3b47|Width=6";
    // More than a 32-bit number can hold; it is treated like text that is no number.
    QTest::newRow("too big") << "99999999999" << "Telestrator|Colour=#ff3b47|Width=6";
}

void LivePenUiTest::addInputFormFilePath()
{
    QFETCH(QString, text);
    QFETCH(QString, value);
    // Declared before the form, which is therefore deleted first and does not go a second time
    // with its parent.
    QWidget parent;
    std::unique_ptr<InputForm> form(createForm(&parent));
    form->setValue(text);
    QCOMPARE(form->addInputValue(), value);
    // Among the expected values a capital B occurs in "Background" alone, so it tells whether a
    // background was taken.
    QCOMPARE(part<QRadioButton>(form.get(), QStringLiteral("drawOver"))->isChecked(), value.contains(u'B'));
}

void LivePenUiTest::inputMenuEntries()
{
    Rig r;
    // Five inputs with the board third.
    r.add(QStringLiteral("Four"));
    r.add(QStringLiteral("Five"));
    QCOMPARE(r.engine.numberOf(r.board), 3);
    QWidget parent;
    // A menu shows the state at the time it was made, so each look at a changed input needs a new
    // one.
    const auto menuOf = [&] { return std::unique_ptr<QMenu>(inputMenu(&parent, r.engine, *r.engine.input(r.board))); };
    const auto find = [](QMenu* menu, const QString& text) -> QAction* {
        for (QAction* action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    };
    std::unique_ptr<QMenu> menu = menuOf();
    QCOMPARE(menu->parent(), &parent);
    QAction* undo = find(menu.get(), QStringLiteral("실행 취소"));
    // Nothing has been drawn yet, so there is no step to take back.
    QVERIFY(undo && !undo->isEnabled());
    QVERIFY(!find(menu.get(), QStringLiteral("모두 지우기"))->isEnabled());
    auto* background = menu->findChild<QMenu*>(QStringLiteral("background"));
    QStringList labels;
    for (QAction* action : background->actions()) {
        if (!action->isSeparator())
            labels << action->text();
    }
    // The board, number 3, is missing from the list: an input is not offered as its own
    // background. The numbers are those of the inputs, not of the rows.
    QCOMPARE(labels, (QStringList{"없음 (투명)", "1  Camera", "2  Colour", "4  Four", "5  Five"}));
    QVERIFY(background->actions().first()->isChecked());
    // Choosing an input calls LivePenBackground with its key.
    background->actions().at(2)->trigger();
    // Entry 0 is "none" and entry 1 the separator, so entry 2 is the camera.
    QCOMPARE(r.pen().background, r.camera);
    // The temporary menu lives to the end of this statement, long enough to read the mark.
    QVERIFY(menuOf()->findChild<QMenu*>(QStringLiteral("background"))->actions().at(2)->isChecked());
    QCOMPARE(menu->findChild<QMenu*>(QStringLiteral("freezeOf"))->actions().size(), 4);

    // After one stroke, undo and clear are enabled; undo runs on the board.
    QVERIFY(r.call(QStringLiteral("LivePenDraw"), QStringLiteral("Pen;;;0.1,0.1;0.5,0.5")).ok);
    // Replaces and deletes the old menu, so the actions found in it have to be looked up again.
    menu = menuOf();
    undo = find(menu.get(), QStringLiteral("실행 취소"));
    QVERIFY(undo->isEnabled());
    QVERIFY(find(menu.get(), QStringLiteral("모두 지우기"))->isEnabled());
    undo->trigger();
    // The action carried the board's key, so the undo reached the right input without any
    // selection.
    QCOMPARE(r.strokes(), 0);
    // The switches send the opposite of their state.
    QVERIFY(r.pen().pressure);
    QAction* pressure = find(menu.get(), QStringLiteral("펜 압력으로 굵기 바꾸기"));
    QVERIFY(pressure->isChecked());
    // The entry sends the opposite of the state the menu was built with, here switching pressure
    // off.
    pressure->trigger();
    QVERIFY(!r.pen().pressure);
    // The tablet address goes to the clipboard.
    QAction* copy = find(menu.get(), QStringLiteral("태블릿 주소 복사"));
    QCOMPARE(copy->toolTip(), tabletAddress(r.engine, r.board));
    copy->trigger();
    // The copied text is the one the tooltip shows, so the user sees beforehand what will be
    // pasted.
    QCOMPARE(QGuiApplication::clipboard()->text(), tabletAddress(r.engine, r.board));
    // The host depends on the machine running the test, so only the part from the port onwards is
    // compared.
    QVERIFY(tabletAddress(r.engine, r.board)
                .endsWith(QStringLiteral(":8088/livepen/?key=") + r.boardText()));
}

void LivePenUiTest::tileStatusBadges()
{
    Rig r;
    const QRect tile(0, 0, 240, 135);
    const auto paint = [&] {
        QImage image(tile.size(), QImage::Format_ARGB32);
        // A plain green ground, so any pixel that differs was painted by the badge.
        image.fill(QColor(0, 90, 0));
        QPainter painter(&image);
        paintTileStatus(painter, tile, r.engine, *r.engine.input(r.board));
        return image;
    };
    // Live: a dark badge at the bottom left, no drawing badge.
    QImage live = paint();
    // Six pixels from the left and 12 above the tile's last row, inside the status badge.
    const QColor ground = live.pixelColor(6, tile.bottom() - 12);
    QVERIFY(ground.green() < 40 && ground.red() < 40);
    // The place where the drawing badge will be later; it has to be bare until then.
    QCOMPARE(live.pixelColor(tile.right() - 10, 10), QColor(0, 90, 0));

    // Frozen with three strokes: a red badge with its text.
    for (int i = 0; i < 3; ++i)
        QVERIFY(r.call(QStringLiteral("LivePenDraw"), QStringLiteral("Pen;;;0.1,0.%1;0.5,0.5").arg(i + 1)).ok);
    QImage still(64, 36, QImage::Format_RGB32);
    still.fill(Qt::blue);
    r.runtime().document(r.board)->setFrozen(still);
    // Written without a signal, which is enough here: painting reads the input's settings each
    // time.
    r.pen().frozen = true;
    QImage frozen = paint();
    const QColor red = frozen.pixelColor(6, tile.bottom() - 12);
    QVERIFY2(red.red() > 150 && red.green() < 60, qPrintable(red.name()));
    // The badge is as wide as its text plus 40: the text is the frozen one.
    const QString text = QStringLiteral("정지 화면") + QStringLiteral(" · %1").arg(3);
    const int width = QFontMetrics(theme::uiFont(10, true)).horizontalAdvance(text) + 40;
    // The badge starts 4 pixels from the left. Three pixels before its computed end it is still
    // red, three pixels after it the ground shows; with other text the width would not fit.
    QVERIFY(frozen.pixelColor(4 + width - 3, tile.bottom() - 12).red() > 150);
    QCOMPARE(frozen.pixelColor(4 + width + 3, tile.bottom() - 12), QColor(0, 90, 0));

    // In drawing mode: the red badge at the top right.
    r.runtime().setDrawingMode(r.board, true);
    // The second badge sits in the opposite corner, so both can be seen at once.
    const QColor top = paint().pixelColor(tile.right() - 12, 8);
    QVERIFY(top.red() > 150 && top.green() < 60);
}

void LivePenUiTest::tabletHostSkipsLoopbackAndLinkLocal()
{
    const QHostAddress loop(QStringLiteral("127.0.0.1"));
    const QHostAddress loop6(QStringLiteral("::1"));
    const QHostAddress link6(QStringLiteral("fe80::1"));
    const QHostAddress link4(QStringLiteral("169.254.3.4"));
    const QHostAddress lan(QStringLiteral("192.168.1.20"));
    // Loopback and IPv6 leave no candidate, so the answer falls back to this computer's own
    // address.
    QCOMPARE(tabletHost({loop, loop6, link6}), QStringLiteral("127.0.0.1"));
    QCOMPARE(tabletHost({}), QStringLiteral("127.0.0.1"));
    // The IPv6 address before the last is no candidate either, although it is neither loopback nor
    // link-local: the first fitting IPv4 address is taken.
    QCOMPARE(tabletHost({loop, link4, link6, QHostAddress(QStringLiteral("2001:db8::5")), lan}),
             QStringLiteral("192.168.1.20"));
}

void LivePenUiTest::attachOneMonitorAsBoth()
{
    Rig r;
    QWidget window;
    FakeMonitor monitor;
    // One monitor in both roles, as in a layout with a single picture.
    attach(&window, r.context, &monitor, &monitor);
    // Direct children alone, since attach parents each tool to the monitor it sits on.
    const QList<MonitorTool*> tools = monitor.findChildren<MonitorTool*>(QString(), Qt::FindDirectChildrenOnly);
    // A tool for each role, even though both sit on the same widget.
    QCOMPARE(tools.size(), 2);
    for (MonitorTool* tool : tools)
        QVERIFY(tool->programme());
    // Only the preview given: it follows the preview.
    FakeMonitor preview;
    // No programme monitor at all: attach has to skip it and still serve the preview.
    attach(&window, r.context, &preview, nullptr);
    const QList<MonitorTool*> one = preview.findChildren<MonitorTool*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(one.size(), 1);
    QVERIFY(!one.first()->programme());
}

QTEST_MAIN(LivePenUiTest)
#include "tst_livepenui.moc"
