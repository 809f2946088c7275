// The monitors: their geometry; on the CPU path the bus picture, the tally
// frame and the overlays painted by the widget on framesReady; on the GPU
// path the embedded compositor window and the overlay picture, handed over
// only when one of its inputs changed and as a null picture when nothing is
// to be drawn; the mouse reaching the playback bar; the programme's alerts.
#include "engine/engine.h"
#include "engine/preset/presetdata.h"
#include "ui/desk/monitorview.h"
#include "ui/desk/tests/deskrig.h"
#include "ui/theme/theme.h"
#include "ui/theme/windowservices.h"

#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using ui::MonitorView;

namespace {

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// On-monitor alerts whose text the test sets, drawn as a yellow plate.
class FakeAlerts final : public ui::MonitorAlerts {
public:
    void watch(Engine&, QObject* parent, std::function<void(const QString&)> changed) const override
    {
        watchers.append({parent, std::move(changed)});
    }
    void paint(QPainter& painter, const QRect& frame, const QString& text) const override
    {
        if (!text.isEmpty())
            painter.fillRect(QRect(frame.left() + 10, frame.top() + 10, 40, 20), Qt::yellow);
    }
    void raise(const QString& text) const
    {
        for (const auto& watcher : watchers)
            watcher.second(text);
    }
    mutable QList<std::pair<QObject*, std::function<void(const QString&)>>> watchers;
};

// A monitor of a rig, 662 × 398 as the main window places them, shown.
struct Monitor {
    Monitor(test::DeskRig& rig, MonitorView::Role role, QSize size = QSize(662, 398))
        : view(role, rig.context)
    {
        view.resize(size);
        view.show();
    }
    MonitorView view;
};

QColor pixel(QWidget& widget, QPoint point)
{
    return widget.grab().toImage().pixelColor(point);
}

} // namespace

class MonitorsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(test::prepareDesk()); }

    void geometry_data();
    void geometry();
    void cpuPathPaintsTheBusPicture();
    void cpuPathOverlaysFollowThePicture();
    void gpuPathEmbedsTheWindow();
    void gpuOverlayOnlyWhenAnInputChanged();
    void gpuOverlayOfFadeToBlack();
    void tinyMonitorHandsANullOverlay();
    void pressesReachThePlaybackBar();
    void programmeAlerts();
};

void MonitorsTest::geometry_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("picture");
    QTest::addColumn<QRect>("strip");
    QTest::addColumn<QRect>("frame");
    QTest::newRow("desk") << QSize(662, 398) << QRect(2, 26, 658, 370) << QRect(QPoint(2, 368), QPoint(659, 395))
                          << QRect(2, 26, 657, 370);
    QTest::newRow("tiny") << QSize(4, 28) << QRect(2, 26, 0, 0) << QRect(2, 26, 0, 0) << QRect(2, 26, 0, 0);
    QTest::newRow("smaller than tiny") << QSize(1, 3) << QRect(2, 26, 0, 0) << QRect(2, 26, 0, 0)
                                       << QRect(2, 26, 0, 0);
    // Below 56 px the strip fills the picture area.
    QTest::newRow("low") << QSize(300, 55) << QRect(2, 26, 296, 27) << QRect(2, 26, 296, 27)
                         << QRect(126, 26, 48, 27);
    QTest::newRow("56 px") << QSize(300, 56) << QRect(2, 26, 296, 28) << QRect(2, 26, 296, 28)
                           << QRect(125, 26, 49, 28);
    QTest::newRow("narrow and high") << QSize(100, 400) << QRect(2, 26, 96, 372)
                                     << QRect(QPoint(2, 370), QPoint(97, 397)) << QRect(2, 185, 96, 54);
}

void MonitorsTest::geometry()
{
    QFETCH(QSize, size);
    QFETCH(QRect, picture);
    QFETCH(QRect, strip);
    QFETCH(QRect, frame);
    test::DeskRig rig;
    MonitorView view(MonitorView::Preview, rig.context);
    view.resize(size);
    QCOMPARE(view.pictureArea(), picture);
    QCOMPARE(view.stripRect(), strip);
    QCOMPARE(view.frameRect(), frame);
    QCOMPARE(view.frameBand(), QRect(0, 24, size.width(), std::max(size.height() - 24, 0)));
    QVERIFY(view.pictureArea().width() >= 0 && view.pictureArea().height() >= 0);
}

void MonitorsTest::cpuPathPaintsTheBusPicture()
{
    test::DeskRig rig;
    rig.compositor.fill(Qt::red);
    Monitor preview(rig, MonitorView::Preview);
    Monitor programme(rig, MonitorView::Program);
    QVERIFY(!preview.view.pictureWindow());
    QCOMPARE(preview.view.bus(), Bus::Preview);
    QCOMPARE(programme.view.bus(), Bus::Programme);
    QVERIFY(QTest::qWaitForWindowExposed(&programme.view));

    // Each frame the render engine reports repaints both.
    PaintCounter counter(&programme.view);
    PaintCounter previewCounter(&preview.view);
    QCoreApplication::processEvents();
    const int before = counter.paints;
    emit rig.render.framesReady();
    QTRY_VERIFY(counter.paints > before);
    QTRY_VERIFY(previewCounter.paints > 0);

    for (Monitor* monitor : {&preview, &programme}) {
        const QImage shot = monitor->view.grab().toImage();
        QCOMPARE(shot.pixelColor(monitor->view.pictureArea().center()), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(0, 30), monitor->view.tallyColour());
        QCOMPARE(shot.pixelColor(661, 397), monitor->view.tallyColour());
        QCOMPARE(shot.pixelColor(300, 24), monitor->view.tallyColour());
        // The header band above the frame.
        QCOMPARE(shot.pixelColor(300, 10), theme::palette().window);
    }
    QCOMPARE(pixel(programme.view, QPoint(0, 30)), QColor(QStringLiteral("#ff2d3d")));
    QCOMPARE(pixel(preview.view, QPoint(0, 30)), QColor(QStringLiteral("#1fe06a")));

    // Without a picture the area is black.
    rig.compositor.images[int(Bus::Programme)] = QImage();
    QCOMPARE(pixel(programme.view, programme.view.pictureArea().center()), QColor(Qt::black));
}

void MonitorsTest::cpuPathOverlaysFollowThePicture()
{
    test::DeskRig rig;
    // A 4:3 picture stands centred in the 16:9 area, black beside it.
    rig.compositor.fill(Qt::blue, QSize(800, 600));
    Monitor programme(rig, MonitorView::Program);
    const QRect area = programme.view.pictureArea();
    const int imageWidth = area.height() * 4 / 3;
    const int left = area.left() + (area.width() - imageWidth) / 2;
    QCOMPARE(pixel(programme.view, QPoint(left - 3, area.center().y() - 60)), QColor(Qt::black));
    QCOMPARE(pixel(programme.view, QPoint(left + 10, area.center().y() - 60)), QColor(Qt::blue));

    // Fade to black: the red outline follows the picture's own rectangle.
    QVERIFY(rig.engine.dispatch(QStringLiteral("FadeToBlack")).ok);
    const QImage shot = programme.view.grab().toImage();
    QCOMPARE(shot.pixelColor(left + 2, area.center().y() - 60), QColor(0xff, 0x2d, 0x3d));
    QCOMPARE(shot.pixelColor(left - 3, area.center().y() - 60), QColor(Qt::black));
    // The dark band across the middle darkens the picture.
    const QColor band = shot.pixelColor(left + 10, area.top() + area.height() / 2 - 10);
    QVERIFY(band.blue() < 120 && band.blue() > 0);

    // The tool painter draws over the picture's rectangle too.
    QRect painted;
    programme.view.setToolPainter([&](QPainter& painter, const QRect& frame) {
        painted = frame;
        painter.fillRect(QRect(frame.right() - 30, frame.bottom() - 60, 10, 10), Qt::green);
    }, QStringLiteral("tool"));
    const QImage withTool = programme.view.grab().toImage();
    QCOMPARE(painted, QRect(left, area.top(), imageWidth, area.height()));
    QCOMPARE(withTool.pixelColor(painted.right() - 25, painted.bottom() - 55), QColor(Qt::green));
    programme.view.setToolPainter({}, QStringLiteral("gone"));
    QCOMPARE(programme.view.toolKey(), QString());
}

void MonitorsTest::gpuPathEmbedsTheWindow()
{
    test::DeskRig rig(true);
    Monitor preview(rig, MonitorView::Preview);
    Monitor programme(rig, MonitorView::Program);
    QWindow* window = programme.view.pictureWindow();
    QVERIFY(window);
    QCOMPARE(rig.compositor.windowBus.value(window), Bus::Programme);
    QCOMPARE(rig.compositor.windowBus.value(preview.view.pictureWindow()), Bus::Preview);
    QVERIFY(window->flags().testFlag(Qt::WindowTransparentForInput));
    auto* container = programme.view.findChild<QWidget*>();
    QVERIFY(container);
    QCOMPARE(container->geometry(), programme.view.pictureArea());
    QVERIFY(container->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(container->focusPolicy(), Qt::NoFocus);
    programme.view.resize(500, 300);
    QCOMPARE(container->geometry(), QRect(2, 26, 496, 272));
    // The frame is painted around the window.
    QCOMPARE(pixel(programme.view, QPoint(0, 30)), QColor(QStringLiteral("#ff2d3d")));

    // A destroyed window leaves the monitor drawing its header and frame,
    // building no overlays.
    const int calls = rig.compositor.overlayCalls.value(window);
    delete window;
    QVERIFY(!programme.view.pictureWindow());
    QVERIFY(rig.engine.dispatch(QStringLiteral("FadeToBlack")).ok);
    programme.view.updateOverlay();
    QCOMPARE(rig.compositor.overlayCalls.value(window), calls);
    QCOMPARE(pixel(programme.view, QPoint(0, 30)), QColor(QStringLiteral("#ff2d3d")));
}

void MonitorsTest::gpuOverlayOnlyWhenAnInputChanged()
{
    test::DeskRig rig(true);
    Monitor preview(rig, MonitorView::Preview);
    QWindow* window = preview.view.pictureWindow();
    // Nothing to draw: a null picture, once.
    QCOMPARE(rig.compositor.overlayCalls.value(window), 1);
    QVERIFY(rig.compositor.overlays.value(window).isNull());

    // Signals that change nothing drawn hand nothing over.
    emit rig.engine.stateChanged();
    emit rig.engine.playbackProgress();
    emit rig.engine.overlayStatusChanged();
    preview.view.updateOverlay();
    QCOMPARE(rig.compositor.overlayCalls.value(window), 1);

    // A tool's drawing: a picture of the area's pixel size with it.
    int drawn = 0;
    preview.view.setToolPainter([&](QPainter& painter, const QRect& frame) {
        ++drawn;
        painter.fillRect(QRect(frame.topLeft(), QSize(20, 20)), Qt::green);
    }, QStringLiteral("box 1"));
    QCOMPARE(rig.compositor.overlayCalls.value(window), 2);
    QImage overlay = rig.compositor.overlays.value(window);
    QCOMPARE(overlay.size(), QSize(658, 370));
    QCOMPARE(overlay.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(overlay.pixelColor(5, 5), QColor(Qt::green));
    QCOMPARE(overlay.pixelColor(300, 200).alpha(), 0);

    // The same key with another drawing keeps the overlay; a new key rebuilds it.
    preview.view.setToolPainter([&](QPainter& painter, const QRect&) { painter.fillRect(0, 0, 9, 9, Qt::red); },
                                QStringLiteral("box 1"));
    QCOMPARE(rig.compositor.overlayCalls.value(window), 2);
    preview.view.setToolPainter([&](QPainter& painter, const QRect&) { painter.fillRect(0, 0, 9, 9, Qt::red); },
                                QStringLiteral("box 2"));
    QCOMPARE(rig.compositor.overlayCalls.value(window), 3);
    QCOMPARE(rig.compositor.overlays.value(window).pixelColor(4, 4), QColor(Qt::red));

    // A new size rebuilds it; removing the tool hands a null picture over.
    preview.view.resize(400, 300);
    QCOMPARE(rig.compositor.overlayCalls.value(window), 4);
    QCOMPARE(rig.compositor.overlays.value(window).size(), QSize(396, 272));
    preview.view.setToolPainter({}, QString());
    QCOMPARE(rig.compositor.overlayCalls.value(window), 5);
    QVERIFY(rig.compositor.overlays.value(window).isNull());
    QVERIFY(drawn >= 1);
}

void MonitorsTest::gpuOverlayOfFadeToBlack()
{
    test::DeskRig rig(true);
    Monitor preview(rig, MonitorView::Preview);
    Monitor programme(rig, MonitorView::Program);
    QWindow* window = programme.view.pictureWindow();
    QVERIFY(rig.compositor.overlays.value(window).isNull());

    QVERIFY(rig.engine.dispatch(QStringLiteral("FadeToBlack")).ok);
    const QImage overlay = rig.compositor.overlays.value(window);
    QVERIFY(!overlay.isNull());
    // The marks only: the red outline, the band across the middle with its
    // text, transparent elsewhere.
    QCOMPARE(overlay.pixelColor(2, 100), QColor(0xff, 0x2d, 0x3d));
    QCOMPARE(overlay.pixelColor(100, 100).alpha(), 0);
    QCOMPARE(overlay.pixelColor(10, 185).alpha(), 170);
    QCOMPARE(overlay.pixelColor(10, 185 - 19).alpha(), 0);
    // The preview never shows them.
    QVERIFY(rig.compositor.overlays.value(preview.view.pictureWindow()).isNull());
    QCOMPARE(rig.compositor.overlayCalls.value(preview.view.pictureWindow()), 1);

    QVERIFY(rig.engine.dispatch(QStringLiteral("FadeToBlack")).ok);
    QVERIFY(rig.compositor.overlays.value(window).isNull());
    QCOMPARE(rig.compositor.overlayCalls.value(window), 3);
}

void MonitorsTest::tinyMonitorHandsANullOverlay()
{
    test::DeskRig rig(true);
    Monitor programme(rig, MonitorView::Program, QSize(4, 28));
    QVERIFY(rig.engine.dispatch(QStringLiteral("FadeToBlack")).ok);
    QWindow* window = programme.view.pictureWindow();
    QCOMPARE(rig.compositor.overlayCalls.value(window), 2);
    QVERIFY(rig.compositor.overlays.value(window).isNull());
}

void MonitorsTest::pressesReachThePlaybackBar()
{
    test::DeskRig rig;
    PresetData data = rig.engine.presetData();
    InputItem video;
    video.key = QUuid::createUuid();
    video.type = InputType::Video;
    video.title = QStringLiteral("clip");
    data.inputs.append(video);
    data.preview = video.key;
    rig.engine.loadPresetData(data, QString());
    rig.engine.reportPlayback(video.key, 1000, 60000);
    Monitor preview(rig, MonitorView::Preview);
    QSignalSpy executed(&rig.engine, &Engine::functionExecuted);

    const QPoint play = ui::PlaybackBar::playRect(preview.view.stripRect()).center();
    QTest::mouseClick(&preview.view, Qt::RightButton, {}, play);
    QCOMPARE(executed.size(), 0);
    QTest::mouseClick(&preview.view, Qt::LeftButton, {}, play);
    QCOMPARE(executed.size(), 1);
    const auto call = executed.first().first().value<FunctionCall>();
    QCOMPARE(call.function, QStringLiteral("PlayPause"));
    QCOMPARE(call.input, video.key.toString(QUuid::WithoutBraces));
    // Above the strip nothing is sent.
    QTest::mouseClick(&preview.view, Qt::LeftButton, {}, QPoint(300, 100));
    QCOMPARE(executed.size(), 1);
}

void MonitorsTest::programmeAlerts()
{
    FakeAlerts alerts;
    test::DeskRig rig(true);
    rig.context.provide<ui::MonitorAlerts>(&alerts);
    Monitor preview(rig, MonitorView::Preview);
    Monitor programme(rig, MonitorView::Program);
    // Only the programme monitor follows the alerts.
    QCOMPARE(alerts.watchers.size(), 1);
    QCOMPARE(alerts.watchers.first().first, &programme.view);

    QWindow* window = programme.view.pictureWindow();
    alerts.raise(QStringLiteral("배터리 부족"));
    QCOMPARE(rig.compositor.overlays.value(window).pixelColor(20, 20), QColor(Qt::yellow));
    const int calls = rig.compositor.overlayCalls.value(window);
    alerts.raise(QStringLiteral("배터리 부족"));
    QCOMPARE(rig.compositor.overlayCalls.value(window), calls);
    alerts.raise(QString());
    QVERIFY(rig.compositor.overlays.value(window).isNull());
}

QTEST_MAIN(MonitorsTest)
#include "tst_monitors.moc"
