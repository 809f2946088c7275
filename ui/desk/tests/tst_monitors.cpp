// The monitors: their geometry; on the CPU path the bus picture, the tally
// frame and the overlays painted by the widget on framesReady; on the GPU
// path the embedded compositor window and the overlay picture, handed over
// only when one of its inputs changed and as a null picture when nothing is
// to be drawn; the mouse reaching the playback bar; the programme's alerts.
// The header (icons, text, plate, chips), the cover band with its buttons,
// the overlay menu; the safe-area guides and the picture mark; the overlay
// hints. Overlay statuses the stand-in does not compute are given through
// the overlay status area.
#include "youtube/youtubewindows.h"
#include "engine/engine.h"
#include "ui/desk/monitorview.h"
#include "ui/desk/overlayhints.h"
#include "ui/desk/tests/deskrig.h"
#include "ui/kit/windowservices.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <utility>

using namespace tolv;
using ui::MonitorView;

namespace {

// Counts the paint events of a widget and keeps the region of the last.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;
    QRegion region;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            region = static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

// The header rows as paintHeader draws them now, on an opaque picture.
QImage freshHeader(MonitorView& view)
{
    QImage image(view.width(), 24, QImage::Format_RGB32);
    QPainter painter(&image);
    view.paintHeader(painter);
    return image;
}

QImage headerOf(MonitorView& view)
{
    return view.grab(QRect(0, 0, view.width(), 24)).toImage().convertToFormat(QImage::Format_RGB32);
}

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

// YouTube rule texts the test sets, and a first-time notice given once.
class FakeNotices final : public ui::YouTubeNotices {
public:
    bool channelBlocked(const Engine&, int) const override { return false; }
    QString blockedTip(const Engine&, int) const override { return QString(); }
    QString policyNotice() const override { return notice; }
    QString policyNoticeShort() const override { return shortNotice; }
    QString policyHelp() const override { return QStringLiteral("help"); }
    void openGraphicsDialog(QWidget*, Engine&, const QUuid& input) override { opened << input; }
    QString firstTimeNotice(const Engine&) override { return std::exchange(pending, QString()); }
    // The input tile's pieces, which the monitors do not show.
    ui::YouTubeTileBadge tileBadge(const Engine&, const InputItem&) const override { return {}; }
    int tileBadgeMinWidth(const Engine&, const InputItem&, int) const override { return 0; }
    void paintTileBadge(QPainter&, const QRect&, const Engine&, const InputItem&, const QColor&) const override {}
    QString tileTooltip(const Engine&, const InputItem&) const override { return QString(); }
    bool soundHeldOffAir(const Engine&, const InputItem&) const override { return false; }
    QString soundRuleText() const override { return QString(); }
    bool inputMenu(QWidget*, Engine&, const InputItem&, ui::MenuSlot&) override { return false; }

    QString notice = QStringLiteral("YouTube 위에는 오버레이를 그리지 않습니다");
    QString shortNotice = QStringLiteral("YouTube 보호");
    QString pending;
    QList<QUuid> opened;
};

// Renames an input as the operator does.
void rename(Engine& engine, int number, const QString& title)
{
    QVERIFY(engine.dispatch(QStringLiteral("SetInputName"), QString::number(number), title).ok);
}

QString keyOf(const Engine& engine, int number)
{
    return engine.inputAt(number)->key.toString(QUuid::WithoutBraces);
}

// A status of one bus: these channels, covered by channel cover with input key.
OverlayStatus status(QList<int> channels, int cover = -1, const QUuid& key = QUuid())
{
    OverlayStatus given;
    given.channels = std::move(channels);
    given.coverChannel = cover;
    given.coverInput = key;
    return given;
}

// The calls one spy saw, as "Function" per call.
QStringList functions(const QSignalSpy& spy)
{
    QStringList out;
    for (const QList<QVariant>& args : spy)
        out << args.first().value<FunctionCall>().function;
    return out;
}

// Counts the columns of one row (or the rows of one column) that have the colour.
int countAlong(const QImage& image, int fixed, bool row, const QColor& colour)
{
    int count = 0;
    const int length = row ? image.width() : image.height();
    for (int i = 0; i < length; ++i) {
        if ((row ? image.pixelColor(i, fixed) : image.pixelColor(fixed, i)).rgba() == colour.rgba())
            ++count;
    }
    return count;
}

QImage guides(MonitorView& view, const QString& kind, QSize size = QSize(1920, 1080))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.setSafeArea(kind);
    QPainter painter(&image);
    view.paintSafeArea(painter, image.rect());
    return image;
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
    void frameRepaintsThePictureOnly();
    void lateClockSkipsUpToTwoFrames();
    void framesAreScaledOffTheGuiThread();
    void keptHeaderFollowsWhatItShows();
    void gpuPathEmbedsTheWindow();
    void gpuOverlayOnlyWhenAnInputChanged();
    void gpuOverlayOfFadeToBlack();
    void tinyMonitorHandsANullOverlay();
    void pressesReachThePlaybackBar();
    void programmeAlerts();

    void headerIcons();
    void headerTextAndPlate();
    void fadeToBlackInTheHeader();
    void remainingTimeChip();
    void youTubeChip();
    void headerIconPresses();
    void overlayMenu();
    void coverBand();
    void coverBandButtons();
    void coverBandOfTheGpuOverlay();
    void headerToolTips();
    void safeAreaKinds();
    void safeAreaGuides_data();
    void safeAreaGuides();
    void safeAreaOnThePreviewOnly();
    void pictureMark();
    void overlayHints();
    void overlayHintsOfQuotesAndNotices();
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

void MonitorsTest::frameRepaintsThePictureOnly()
{
    test::DeskRig rig;
    rig.compositor.fill(Qt::red);
    Monitor programme(rig, MonitorView::Program);
    QVERIFY(QTest::qWaitForWindowExposed(&programme.view));
    PaintCounter counter(&programme.view);
    QCoreApplication::processEvents();

    // A frame with nothing new in the header repaints the picture area alone.
    int before = counter.paints;
    emit rig.render.framesReady();
    QTRY_VERIFY(counter.paints > before);
    QCOMPARE(counter.region.boundingRect(), programme.view.pictureArea());

    // The compositor's picture changed in place: the new pixels show, though
    // the picture is the same object in the same place.
    rig.compositor.images[int(Bus::Programme)].fill(Qt::green);
    before = counter.paints;
    emit rig.render.framesReady();
    QTRY_VERIFY(counter.paints > before);
    QCOMPARE(pixel(programme.view, programme.view.pictureArea().center()), QColor(Qt::green));

    // A change the header shows (the programme input's name) repaints it.
    QCoreApplication::processEvents();
    before = counter.paints;
    rename(rig.engine, 1, QStringLiteral("Renamed"));
    QTRY_VERIFY(counter.paints > before);
    QVERIFY(counter.region.intersects(QRect(0, 0, programme.view.width(), 24)));
    QVERIFY(programme.view.headerText().endsWith(QStringLiteral("Renamed")));
    QCOMPARE(headerOf(programme.view), freshHeader(programme.view));
}

void MonitorsTest::lateClockSkipsUpToTwoFrames()
{
    // The frame clock on a time the test sets: a tick more than half an
    // interval late leaves the picture for the next frame, at most twice
    // in a row; a tick on time repaints it.
    test::DeskRig rig;
    qint64 nowNs = 0;
    rig.render.setTimeSource([&nowNs] { return nowNs; });
    rig.compositor.fill(Qt::red);
    Monitor programme(rig, MonitorView::Program);
    QVERIFY(QTest::qWaitForWindowExposed(&programme.view));
    PaintCounter counter(&programme.view);
    QCoreApplication::processEvents();
    const qint64 period = 1000000000 / 60;
    qint64 tick = 0;
    // One frame step `lateBy` periods after its ideal time, then its frame;
    // true when the monitor painted. Only posted events are handled: the
    // clock's own timer never runs.
    const auto frame = [&](double lateBy) {
        nowNs = std::llround((double(tick) + lateBy) * double(period));
        rig.render.frameStep();
        ++tick;
        const int before = counter.paints;
        emit rig.render.framesReady();
        QCoreApplication::sendPostedEvents();
        return counter.paints > before;
    };
    QVERIFY(frame(0.0));
    QVERIFY(frame(0.1));
    QVERIFY(!frame(0.7));
    QVERIFY(!frame(0.7));
    QVERIFY(frame(0.7));
    QVERIFY(!frame(0.7));
    QVERIFY(frame(0.1));
    QVERIFY(frame(0.1));
}

void MonitorsTest::framesAreScaledOffTheGuiThread()
{
    test::DeskRig rig;
    rig.compositor.fill(Qt::red);
    Monitor programme(rig, MonitorView::Program);
    QVERIFY(QTest::qWaitForWindowExposed(&programme.view));
    const QPoint centre = programme.view.pictureArea().center();
    emit rig.render.framesReady();
    QTRY_VERIFY(!programme.view.scalingPending());
    QCOMPARE(pixel(programme.view, centre), QColor(Qt::red));
    // What is still to paint (the whole monitor for the pointer entering
    // it, with Qt::WA_Hover) is painted now, not merged into the paint
    // counted below, as on a busy machine it would be.
    programme.view.repaint();

    // A frame with a new picture: the scaling is in hand when framesReady
    // returns, and a paint before it comes back shows the last picture.
    PaintCounter counter(&programme.view);
    QImage& picture = rig.compositor.images[int(Bus::Programme)];
    picture = test::solidPicture(picture.size(), Qt::green);
    emit rig.render.framesReady();
    QVERIFY(programme.view.scalingPending());
    QCOMPARE(pixel(programme.view, centre), QColor(Qt::red));
    // That grab painted the whole monitor: the paint to wait for comes after.
    const int grabbed = counter.paints;
    QTRY_VERIFY(!programme.view.scalingPending());
    QTRY_VERIFY(counter.paints > grabbed);
    QCOMPARE(counter.region.boundingRect(), programme.view.pictureArea());
    QCOMPARE(pixel(programme.view, centre), QColor(Qt::green));

    // Frames that come while one is scaled fold into one more scaling, of
    // the newest picture.
    picture = test::solidPicture(picture.size(), Qt::blue);
    emit rig.render.framesReady();
    picture = test::solidPicture(picture.size(), Qt::magenta);
    emit rig.render.framesReady();
    picture = test::solidPicture(picture.size(), Qt::yellow);
    emit rig.render.framesReady();
    QTRY_VERIFY(!programme.view.scalingPending());
    QCOMPARE(pixel(programme.view, centre), QColor(Qt::yellow));

    // A picture that changed with no frame announcing it (a skipped one) is
    // asked for by the next paint, which shows the last one meanwhile.
    picture = test::solidPicture(picture.size(), Qt::cyan);
    QCOMPARE(pixel(programme.view, centre), QColor(Qt::yellow));
    QVERIFY(programme.view.scalingPending());
    QTRY_VERIFY(!programme.view.scalingPending());
    QCOMPARE(pixel(programme.view, centre), QColor(Qt::cyan));

    // A new size has no picture to show yet: that paint scales it itself.
    programme.view.resize(480, 300);
    const QRect area = programme.view.pictureArea();
    const QImage shot = programme.view.grab().toImage();
    QCOMPARE(shot.pixelColor(area.center()), QColor(Qt::cyan));
    QCOMPARE(shot.pixelColor(area.left() + 2, area.center().y()), QColor(Qt::cyan));
    QCOMPARE(shot.pixelColor(area.right() - 2, area.center().y()), QColor(Qt::cyan));

    // A monitor gone before its picture comes back drops it.
    {
        Monitor preview(rig, MonitorView::Preview);
        rig.compositor.images[int(Bus::Preview)] = test::solidPicture(picture.size(), Qt::white);
        emit rig.render.framesReady();
        QVERIFY(preview.view.scalingPending());
    }
    picture = test::solidPicture(picture.size(), Qt::red);
    emit rig.render.framesReady();
    QTRY_VERIFY(!programme.view.scalingPending());
    QCOMPARE(pixel(programme.view, programme.view.pictureArea().center()), QColor(Qt::red));
}

void MonitorsTest::keptHeaderFollowsWhatItShows()
{
    test::DeskRig rig;
    Monitor programme(rig, MonitorView::Program);
    Monitor preview(rig, MonitorView::Preview);
    const QUuid video = rig.addInput(InputType::Video, QStringLiteral("clip"), test::DeskRig::Put::Programme);
    const QString first = keyOf(rig.engine, 1);
    // Each step changes one thing the header shows; after each, both
    // headers are what a fresh drawing gives.
    const QList<std::pair<const char*, std::function<void()>>> steps = {
        {"first paint", [] {}},
        {"rename", [&] { rename(rig.engine, 2, QStringLiteral("A much longer name of the preview input")); }},
        {"remaining time", [&] { rig.engine.reportPlayback(video, 5000, 60000); }},
        {"near the end", [&] { rig.engine.reportPlayback(video, 58000, 60000); }},
        {"overlay plate",
         [&] { QVERIFY(rig.engine.dispatch(QStringLiteral("PreviewOverlayInput2"), first).ok); }},
        {"lit icon", [&] { preview.view.setHeaderIconLit("safeArea", true); }},
        {"hovered icon", [&] { preview.view.setHoverIcon("waveform"); }},
        {"fade to black", [&] { QVERIFY(rig.engine.dispatch(QStringLiteral("FadeToBlack")).ok); }},
        {"tally colours", [&] { theme::setMonitorColours(QColor(0x20, 0x40, 0xff), QColor(0xff, 0x80, 0x00)); }},
        {"narrower", [&] { programme.view.resize(500, 300); preview.view.resize(500, 300); }},
    };
    const QColor previewTally = theme::preview();
    const QColor programmeTally = theme::program();
    for (const auto& [name, step] : steps) {
        step();
        QCoreApplication::processEvents();
        for (MonitorView* view : {&programme.view, &preview.view})
            QVERIFY2(headerOf(*view) == freshHeader(*view), name);
    }
    theme::setMonitorColours(previewTally, programmeTally);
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
    const QUuid video = rig.addInput(InputType::Video, QStringLiteral("clip"), test::DeskRig::Put::Preview);
    rig.engine.reportPlayback(video, 1000, 60000);
    Monitor preview(rig, MonitorView::Preview);
    QSignalSpy executed(&rig.engine, &Engine::functionExecuted);

    const QPoint play = ui::PlaybackBar::playRect(preview.view.stripRect()).center();
    QTest::mouseClick(&preview.view, Qt::RightButton, {}, play);
    QCOMPARE(executed.size(), 0);
    QTest::mouseClick(&preview.view, Qt::LeftButton, {}, play);
    QCOMPARE(executed.size(), 1);
    const auto call = executed.first().first().value<FunctionCall>();
    QCOMPARE(call.function, QStringLiteral("PlayPause"));
    QCOMPARE(call.input, video.toString(QUuid::WithoutBraces));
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

void MonitorsTest::headerIcons()
{
    test::DeskRig rig;
    Monitor preview(rig, MonitorView::Preview);
    Monitor programme(rig, MonitorView::Program);
    QCOMPARE(programme.view.iconNames(), QStringList{"settings"});
    QCOMPARE(preview.view.iconNames(), (QStringList{"settings", "safeArea", "waveform", "position"}));
    QCOMPARE(preview.view.iconRect(0), QRect(QPoint(638, 3), QPoint(655, 20)));
    QCOMPARE(preview.view.iconHitRect(0), QRect(QPoint(635, 0), QPoint(658, 23)));
    QCOMPARE(preview.view.headerIconRect("position"), QRect(QPoint(566, 3), QPoint(583, 20)));
    QVERIFY(programme.view.headerIconRect("position").isNull());

    // A lit icon sits on the tally colour; lighting it twice changes nothing.
    const QRect icon = preview.view.iconRect(3);
    QVERIFY(pixel(preview.view, QPoint(icon.left() - 1, 12)) != theme::preview());
    preview.view.setHeaderIconLit("position", true);
    preview.view.setHeaderIconLit("position", true);
    QCOMPARE(pixel(preview.view, QPoint(icon.left() - 1, 12)), theme::preview());
    preview.view.setHeaderIconLit("position", false);
    QVERIFY(pixel(preview.view, QPoint(icon.left() - 1, 12)) != theme::preview());

    // Hovering an icon's hit area lights it in the hover face.
    QHoverEvent hover(QEvent::HoverMove, QPointF(icon.center()), QPointF(), QPointF());
    QCoreApplication::sendEvent(&preview.view, &hover);
    QCOMPARE(preview.view.hoverIcon(), QStringLiteral("position"));
    QCOMPARE(pixel(preview.view, QPoint(icon.left() - 1, 12)), theme::palette().buttonHover);
    QHoverEvent away(QEvent::HoverMove, QPointF(300, 100), QPointF(), QPointF());
    QCoreApplication::sendEvent(&preview.view, &away);
    QCOMPARE(preview.view.hoverIcon(), QString());
}

void MonitorsTest::headerTextAndPlate()
{
    test::DeskRig rig;
    rename(rig.engine, 2, QStringLiteral("Blue"));
    Monitor preview(rig, MonitorView::Preview);
    Monitor programme(rig, MonitorView::Program);
    QCOMPARE(preview.view.headerText(), QStringLiteral("PVW  2  Blue"));
    QCOMPARE(programme.view.headerText().left(6), QStringLiteral("PGM  1"));
    const int badge = QFontMetrics(theme::uiFont(11, true)).horizontalAdvance("PVW");
    QCOMPARE(preview.view.badgeRect(), QRect(QPoint(0, 4), QPoint(badge + 11, 19)));
    QCOMPARE(pixel(preview.view, QPoint(1, 12)), theme::preview());

    QCOMPARE(preview.view.overlayPlateText(), QString());
    const QString key = keyOf(rig.engine, 1);
    QVERIFY(rig.engine.dispatch(QStringLiteral("PreviewOverlayInput1"), key).ok);
    QVERIFY(rig.engine.dispatch(QStringLiteral("PreviewOverlayInput3"), key).ok);
    QCOMPARE(preview.view.overlayPlateText(), QStringLiteral("OVL 1 · 3"));
    QCOMPARE(programme.view.overlayPlateText(), QString());
    preview.view.grab();
    const QRect plate = preview.view.overlayPlateRect();
    const int plateWidth = QFontMetrics(theme::uiFont(11, true)).horizontalAdvance("OVL 1 · 3") + 14;
    QCOMPARE(plate, QRect(QPoint(preview.view.headerLimit() - plateWidth, 3), QPoint(preview.view.headerLimit() - 1, 20)));
    QVERIFY(programme.view.overlayPlateRect().isNull());
}

void MonitorsTest::fadeToBlackInTheHeader()
{
    test::DeskRig rig;
    Monitor programme(rig, MonitorView::Program);
    Monitor preview(rig, MonitorView::Preview);
    const int before = programme.view.headerLimit();
    QCOMPARE(before, 662 - 24 - 10);
    QVERIFY(rig.engine.dispatch(QStringLiteral("FadeToBlack")).ok);
    QCOMPARE(programme.view.headerLimit(), before - 56);
    QCOMPARE(preview.view.headerLimit(), 662 - 4 * 24 - 10);
    const QRect chip = programme.view.ftbChipRect();
    QCOMPARE(chip, QRect(QPoint(662 - 24 - 60, 3), QPoint(662 - 24 - 9, 20)));
    QCOMPARE(pixel(programme.view, QPoint(chip.left() + 3, chip.center().y())), QColor(0xff, 0x2d, 0x3d));
    QVERIFY(pixel(preview.view, QPoint(662 - 4 * 24 - 57, 12)) != QColor(0xff, 0x2d, 0x3d));
}

void MonitorsTest::remainingTimeChip()
{
    test::DeskRig rig;
    const QUuid video = rig.addInput(InputType::Video, QStringLiteral("clip"), test::DeskRig::Put::Programme);
    rig.engine.reportPlayback(video, 5000, 60000);
    Monitor programme(rig, MonitorView::Program);
    const int chipWidth = QFontMetrics(theme::uiFont(12, true)).horizontalAdvance("-00:00:00") + 14;
    const int limit = programme.view.headerLimit();
    // The chip's dark face, and the title ends left of it.
    QCOMPARE(pixel(programme.view, QPoint(limit - chipWidth + 2, 12)), QColor(0x0b, 0x0d, 0x0f));
    QVERIFY(rig.engine.dispatch(QStringLiteral("OverlayInput2In"), keyOf(rig.engine, 1)).ok);
    programme.view.grab();
    QCOMPARE(programme.view.overlayPlateRect().right(), limit - chipWidth - 8 - 1);
}

void MonitorsTest::youTubeChip()
{
    FakeNotices notices;
    test::DeskRig rig;
    rig.context.provide<ui::YouTubeNotices>(&notices);
    Monitor programme(rig, MonitorView::Program);
    OverlayStatus held = status({});
    held.heldChannels = {2};
    held.protectedPlayers = {rig.engine.inputAt(1)->key};
    rig.overlayStatus().overrideStatus(true, held);
    const QFontMetrics metrics(theme::uiFont(11, true));
    const int badgeRight = programme.view.badgeRect().right();

    // Wide enough for the long notice.
    programme.view.grab();
    QRect chip = programme.view.youTubeChipRect();
    QCOMPARE(chip.width(), metrics.horizontalAdvance(notices.notice) + 14);
    QCOMPARE(chip.right(), programme.view.headerLimit() - 1);

    // Too narrow for it: the short form.
    const int narrow = badgeRight + 129 + metrics.horizontalAdvance(notices.notice) + 24 + 34;
    programme.view.resize(narrow - 30, 398);
    programme.view.grab();
    chip = programme.view.youTubeChipRect();
    QCOMPARE(chip.width(), metrics.horizontalAdvance(notices.shortNotice) + 14);

    // No room at all: never below 40 px.
    programme.view.resize(200, 398);
    programme.view.grab();
    QCOMPARE(programme.view.youTubeChipRect().width(), 40);

    // A click opens the graphics dialog for the first player.
    programme.view.resize(662, 398);
    programme.view.grab();
    QTest::mouseClick(&programme.view, Qt::LeftButton, {}, programme.view.youTubeChipRect().center());
    QCOMPARE(notices.opened, QList<QUuid>{rig.engine.inputAt(1)->key});
    QCOMPARE(programme.view.headerToolTipAt(programme.view.youTubeChipRect().center()),
             notices.notice + QStringLiteral("\nhelp\n누르면: 그래픽과 함께 쓰기로 바꾸기"));
    rig.overlayStatus().overrideStatus(true, std::nullopt);
    programme.view.grab();
    QVERIFY(programme.view.youTubeChipRect().isNull());
}

void MonitorsTest::headerIconPresses()
{
    test::DeskRig rig;
    Monitor preview(rig, MonitorView::Preview);
    QSignalSpy clicked(&preview.view, &MonitorView::headerIconClicked);
    QTest::mouseClick(&preview.view, Qt::RightButton, {}, preview.view.iconRect(0).center());
    QTest::mouseClick(&preview.view, Qt::LeftButton, {}, QPoint(preview.view.iconHitRect(1).left(), 22));
    QTest::mouseClick(&preview.view, Qt::MiddleButton, {}, preview.view.iconRect(3).center());
    QCOMPARE(clicked.size(), 3);
    QCOMPARE(clicked.at(0).first().toString(), QStringLiteral("settings"));
    QCOMPARE(clicked.at(1).first().toString(), QStringLiteral("safeArea"));
    QCOMPARE(clicked.at(2).first().toString(), QStringLiteral("position"));
    QTest::mouseClick(&preview.view, Qt::LeftButton, {}, QPoint(300, 12));
    QCOMPARE(clicked.size(), 3);
}

void MonitorsTest::overlayMenu()
{
    test::DeskRig rig;
    rename(rig.engine, 1, QStringLiteral("Logo"));
    Monitor programme(rig, MonitorView::Program);
    const QString key = keyOf(rig.engine, 1);
    QVERIFY(rig.engine.dispatch(QStringLiteral("OverlayInput2In"), key).ok);
    QVERIFY(rig.engine.dispatch(QStringLiteral("OverlayInput4In"), key).ok);
    programme.view.grab();
    QSignalSpy executed(&rig.engine, &Engine::functionExecuted);

    QStringList entries;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                entries << action->text();
        }
        menu->setActiveAction(menu->actions().last());
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::mouseClick(&programme.view, Qt::LeftButton, {}, programme.view.overlayPlateRect().center());
    QCOMPARE(entries, (QStringList{"오버레이 2 끄기 (Logo 1)", "오버레이 4 끄기 (Logo 1)", "이 화면의 오버레이 모두 끄기"}));
    QCOMPARE(functions(executed), (QStringList{"OverlayInput2Off", "OverlayInput4Off"}));

    // Without channels there is no menu.
    programme.view.showOverlayMenu();
    QVERIFY(!QApplication::activePopupWidget());
}

void MonitorsTest::coverBand()
{
    test::DeskRig rig;
    rename(rig.engine, 1, QStringLiteral("Card"));
    Monitor preview(rig, MonitorView::Preview);
    Monitor programme(rig, MonitorView::Program);
    const QUuid card = rig.engine.inputAt(1)->key;
    const QRect frame = programme.view.frameRect();

    rig.overlayStatus().overrideStatus(true, status({3}, 3, card));
    QCOMPARE(programme.view.coverText(),
             QStringLiteral("오버레이 3 (Card 1)이(가) 화면 전체를 덮고 있습니다 — 아래 화면이 보이지 않습니다"));
    QCOMPARE(programme.view.coverBandRect(), QRect(frame.left(), frame.top(), frame.width(), 30));
    // A frame under 90 px shows no band.
    QVERIFY(programme.view.coverBandIn(QRect(0, 0, 160, 89)).isNull());
    QVERIFY(!programme.view.coverBandIn(QRect(0, 0, 160, 90)).isNull());

    // A staged edit covering the preview: the text, no buttons; on the programme nothing.
    rig.overlayStatus().overrideStatus(false, status({}, 0, card));
    QCOMPARE(preview.view.coverText(),
             QStringLiteral("송출 중인 Card 1의 수정본이 미리보기 전체를 덮고 있습니다 — 적용하거나 되돌리면 아래 "
                            "화면이 보입니다"));
    QVERIFY(!preview.view.coverBandRect().isNull());
    QVERIFY(preview.view.coverButtonRect(0).isNull());
    QVERIFY(preview.view.coverButtonRect(1).isNull());
    rig.overlayStatus().overrideStatus(true, status({}, 0, card));
    QCOMPARE(programme.view.coverText(), QString());
    QVERIFY(programme.view.coverBandRect().isNull());

    // A covering YouTube player: no band.
    const QUuid player = rig.addInput(InputType::YouTube, QStringLiteral("player"));
    rig.overlayStatus().overrideStatus(true, status({1}, 1, player));
    QVERIFY(!programme.view.coverText().isEmpty());
    QVERIFY(programme.view.coverBandRect().isNull());

    // Painted on the CPU path: the dark band with the amber accent.
    rig.compositor.fill(Qt::white);
    rig.overlayStatus().overrideStatus(true, status({3}, 3, card));
    const QImage shot = programme.view.grab().toImage();
    QCOMPARE(shot.pixelColor(frame.left() + 1, frame.top() + 15), QColor(0xee, 0x88, 0x0e));
    const QColor dark = shot.pixelColor(frame.center().x() - 100, frame.top() + 2);
    QVERIFY(dark.red() < 60);
    QCOMPARE(shot.pixelColor(frame.center().x(), frame.top() + 40), QColor(Qt::white));
}

void MonitorsTest::coverBandButtons()
{
    test::DeskRig rig;
    Monitor programme(rig, MonitorView::Program);
    const QUuid card = rig.engine.inputAt(1)->key;
    const QFontMetrics metrics(theme::uiFont(12, true));
    const int offWidth = metrics.horizontalAdvance("끄기") + 20;

    // One channel: only "끄기", 6 px from the band's right edge.
    rig.overlayStatus().overrideStatus(true, status({2}, 2, card));
    QRect band = programme.view.coverBandRect();
    QCOMPARE(programme.view.coverButtonRect(0), QRect(QPoint(band.right() - 6 - offWidth + 1, band.top() + 4),
                                                      QPoint(band.right() - 6, band.bottom() - 4)));
    QVERIFY(programme.view.coverButtonRect(1).isNull());

    // Two or more: "모두 끄기" in that place, "끄기" 6 px to its left.
    rig.overlayStatus().overrideStatus(true, status({1, 2, 5}, 2, card));
    band = programme.view.coverBandRect();
    const QRect all = programme.view.coverButtonRect(1);
    const QRect off = programme.view.coverButtonRect(0);
    QCOMPARE(all.right(), band.right() - 6);
    QCOMPARE(all.width(), metrics.horizontalAdvance("모두 끄기") + 20);
    QCOMPARE(all.height(), 22);
    QCOMPARE(off.right(), all.left() - 7);
    QCOMPARE(off.width(), offWidth);

    // "끄기" switches the covering channel off, "모두 끄기" each channel in order.
    QSignalSpy executed(&rig.engine, &Engine::functionExecuted);
    QTest::mouseClick(&programme.view, Qt::LeftButton, {}, off.center());
    QCOMPARE(functions(executed), QStringList{"OverlayInput2Off"});
    executed.clear();
    QTest::mouseClick(&programme.view, Qt::LeftButton, {}, all.center());
    QCOMPARE(functions(executed), (QStringList{"OverlayInput1Off", "OverlayInput2Off", "OverlayInput5Off"}));
    QCOMPARE(programme.view.headerToolTipAt(off.center()), QStringLiteral("오버레이 2 끄기"));
    QCOMPARE(programme.view.headerToolTipAt(all.center()), QStringLiteral("이 화면의 오버레이 모두 끄기"));
}

void MonitorsTest::coverBandOfTheGpuOverlay()
{
    test::DeskRig rig(true);
    Monitor programme(rig, MonitorView::Program);
    QWindow* window = programme.view.pictureWindow();
    const QUuid card = rig.engine.inputAt(1)->key;
    rig.overlayStatus().overrideStatus(true, status({1}, 1, card));
    programme.view.updateOverlay();
    const QImage overlay = rig.compositor.overlays.value(window);
    QVERIFY(!overlay.isNull());
    QCOMPARE(overlay.pixelColor(1, 15), QColor(0xee, 0x88, 0x0e));
    QCOMPARE(overlay.pixelColor(300, 100).alpha(), 0);
    // The same cover with one more channel rebuilds it (the band gains its button).
    const int calls = rig.compositor.overlayCalls.value(window);
    programme.view.updateOverlay();
    QCOMPARE(rig.compositor.overlayCalls.value(window), calls);
    rig.overlayStatus().overrideStatus(true, status({1, 2}, 1, card));
    programme.view.updateOverlay();
    QCOMPARE(rig.compositor.overlayCalls.value(window), calls + 1);
    rig.overlayStatus().overrideStatus(true, std::nullopt);
    programme.view.updateOverlay();
    QVERIFY(rig.compositor.overlays.value(window).isNull());
}

void MonitorsTest::headerToolTips()
{
    test::DeskRig rig;
    rename(rig.engine, 1, QStringLiteral("Logo"));
    Monitor preview(rig, MonitorView::Preview);
    const QUuid logo = rig.engine.inputAt(1)->key;
    QVERIFY(rig.engine.dispatch(QStringLiteral("PreviewOverlayInput1"), keyOf(rig.engine, 1)).ok);
    OverlayStatus given = status({1, 3}, 1, logo);
    given.heldChannels = {3};
    rig.overlayStatus().overrideStatus(false, given);
    preview.view.grab();
    QCOMPARE(preview.view.headerToolTipAt(preview.view.overlayPlateRect().center()),
             QStringLiteral("미리보기에 올린 오버레이:\n오버레이 1: Logo 1 (화면 전체를 덮음)\n오버레이 3:  (YouTube "
                            "플레이어 앞이라 나가지 않음)\n누르면: 하나씩 또는 모두 끄기"));
    const QRect band = preview.view.coverBandRect();
    QVERIFY(preview.view.headerToolTipAt(QPoint(band.left() + 30, band.center().y()))
                .startsWith(preview.view.coverText() + QStringLiteral("\n불투명한")));
    QCOMPARE(preview.view.headerToolTipAt(QPoint(300, 200)), QString());
}

void MonitorsTest::safeAreaKinds()
{
    QCOMPARE(MonitorView::safeAreaKinds(),
             (QStringList{"None", "SMPTE/EBU", "SMPTE/EBU with 4:3", "90% / 80%", "90% / 80% with 4:3", "GRID 3",
                          "GRID 4", "GRID 8 16:9", "GRID 16", "GRID 32", "Square 1:1", "Vertical 9:16"}));
}

void MonitorsTest::safeAreaGuides_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("columns");  // white pixels along row 5
    QTest::addColumn<int>("rows");     // white pixels along column 5
    QTest::newRow("GRID 3") << "GRID 3" << 2 << 2;
    QTest::newRow("GRID 4") << "GRID 4" << 3 << 3;
    QTest::newRow("GRID 8 16:9") << "GRID 8 16:9" << 15 << 8;
    QTest::newRow("GRID 32") << "GRID 32" << 31 << 31;
    QTest::newRow("GRID x") << "GRID x" << 0 << 0;
    QTest::newRow("unknown") << "Thirds" << 0 << 0;
    QTest::newRow("None") << "None" << 0 << 0;
}

void MonitorsTest::safeAreaGuides()
{
    QFETCH(QString, kind);
    QFETCH(int, columns);
    QFETCH(int, rows);
    test::DeskRig rig;
    MonitorView view(MonitorView::Preview, rig.context);
    const QColor white(255, 255, 255, 200);
    const QImage image = guides(view, kind);
    QCOMPARE(countAlong(image, 5, true, white), columns);
    QCOMPARE(countAlong(image, 5, false, white), rows);
    if (kind == QLatin1String("GRID 3")) {
        for (const int x : {640, 1280})
            QCOMPARE(image.pixelColor(x, 5), white);
        for (const int y : {360, 720})
            QCOMPARE(image.pixelColor(5, y), white);
    }
}

void MonitorsTest::safeAreaOnThePreviewOnly()
{
    test::DeskRig rig;
    MonitorView view(MonitorView::Preview, rig.context);
    const QColor white(255, 255, 255, 200);
    const QColor amber(255, 210, 80, 220);

    // SMPTE/EBU with 4:3: 93 % and 90 % in white, the 4:3 area and 90 % of it dashed in amber.
    const QImage smpte = guides(view, QStringLiteral("SMPTE/EBU with 4:3"));
    QCOMPARE(smpte.pixelColor(qRound(960 - 1920 * 0.93 / 2), 540), white);
    QCOMPARE(smpte.pixelColor(qRound(960 - 1920 * 0.9 / 2), 540), white);
    QCOMPARE(countAlong(smpte, 540, true, white), 4);
    // The 4:3 area stands about the frame's integer centre, x 959.
    const auto amberAt = [&](int x) { return std::max(countAlong(smpte, x, false, amber), countAlong(smpte, x + 1, false, amber)); };
    const int amberRows = amberAt(959 - 720);
    QVERIFY2(amberRows > 500 && amberRows < 1000, qPrintable(QString::number(amberRows)));  // dashed, not solid
    QVERIFY(amberAt(959 - 648) > 300);

    // Square and vertical areas from the frame's height.
    const QImage square = guides(view, QStringLiteral("Square 1:1"));
    QCOMPARE(square.pixelColor(959 - 540, 500), white);
    const QImage vertical = guides(view, QStringLiteral("Vertical 9:16"));
    QCOMPARE(vertical.pixelColor(qRound(959 - 1080.0 * 9 / 16 / 2), 500), white);

    // On the GPU path the guides go into the overlay of the preview, never the programme.
    test::DeskRig gpu(true);
    Monitor preview(gpu, MonitorView::Preview);
    Monitor programme(gpu, MonitorView::Program);
    preview.view.setSafeArea(QStringLiteral("GRID 3"));
    programme.view.setSafeArea(QStringLiteral("GRID 3"));
    const QImage overlay = gpu.compositor.overlays.value(preview.view.pictureWindow());
    QVERIFY(!overlay.isNull());
    QCOMPARE(overlay.pixelColor(219, 100), white);
    QVERIFY(gpu.compositor.overlays.value(programme.view.pictureWindow()).isNull());

    // On the CPU path they are drawn over the picture too.
    test::DeskRig cpu;
    cpu.compositor.fill(Qt::black);
    Monitor cpuPreview(cpu, MonitorView::Preview);
    cpuPreview.view.setSafeArea(QStringLiteral("GRID 3"));
    const QRect frame = cpuPreview.view.frameRect();
    const QColor line = pixel(cpuPreview.view, QPoint(frame.left() + frame.width() / 3, frame.top() + 50));
    QVERIFY(line.red() > 150);
}

void MonitorsTest::pictureMark()
{
    test::DeskRig rig(true);
    Monitor preview(rig, MonitorView::Preview);
    QWindow* window = preview.view.pictureWindow();
    const QRectF box(0.1, 0.2, 0.3, 0.25);
    preview.view.setPictureMark(box, QColor(Qt::red), QStringLiteral("A"));
    const int calls = rig.compositor.overlayCalls.value(window);
    QVERIFY(!rig.compositor.overlays.value(window).isNull());
    // Values that differ only by floating-point noise rebuild nothing.
    preview.view.setPictureMark(QRectF(0.1 + 1e-15, 0.2, 0.3 - 1e-16, 0.25), QColor(Qt::red), QStringLiteral("A"));
    QCOMPARE(rig.compositor.overlayCalls.value(window), calls);
    preview.view.setPictureMark(box, QColor(Qt::red), QStringLiteral("B"));
    QCOMPARE(rig.compositor.overlayCalls.value(window), calls + 1);
    preview.view.setPictureMark(QRectF(), QColor(), QString());
    QVERIFY(rig.compositor.overlays.value(window).isNull());

    // Painted: the tinted fill, the 3 px outline, the label plate inside.
    MonitorView view(MonitorView::Preview, rig.context);
    QImage image(1000, 500, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    view.setPictureMark(QRectF(0.1, 0.1, 0.05, 0.4), QColor(), QStringLiteral("아주 긴 이름표가 들어갑니다"));
    {
        QPainter painter(&image);
        view.paintMark(painter, image.rect());
    }
    // The mark: x 100 to 150, y 50 to 250; the outline in the preview colour.
    QCOMPARE(image.pixelColor(101, 150), theme::preview());
    // The plate stops 6 px inside the mark's right edge.
    QVERIFY(image.pixelColor(141, 57).red() < 100);
    QVERIFY(image.pixelColor(146, 60).red() > 100);
    // Nothing outside the mark.
    QCOMPARE(image.pixelColor(160, 60), QColor(Qt::white));
}

void MonitorsTest::overlayHints()
{
    test::DeskRig rig;
    rename(rig.engine, 1, QStringLiteral("Logo"));
    rename(rig.engine, 2, QStringLiteral("Frame"));
    QStringList shown;
    ui::OverlayHints hints(rig.context, [&](const QString& text, int ms) {
        shown << QStringLiteral("%1|%2").arg(text).arg(ms);
    });
    const QUuid logo = rig.engine.inputAt(1)->key;
    const QUuid frame = rig.engine.inputAt(2)->key;

    // The same opaque input on channel 1 of both buses: one hint.
    rig.overlayStatus().overrideStatus(true, status({1}, 1, logo));
    rig.overlayStatus().overrideStatus(false, status({1}, 1, logo));
    rig.engine.tick();
    QCOMPARE(shown, QStringList{"Logo은(는) 화면을 꽉 채워 아래 화면을 가립니다. 영상 위에 얹으려면 배경이 투명한 "
                                "그림을 쓰세요.|12000"});
    hints.check();
    QCOMPARE(shown.size(), 1);

    // A different covering input on the preview gets its own, once.
    rig.overlayStatus().overrideStatus(false, status({2}, 2, frame));
    rig.clock->advance(20);
    rig.engine.tick();
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown.last().startsWith(QStringLiteral("Frame은(는)")));
    QCOMPARE(hints.warned(), (QList<QUuid>{logo, frame}));

    // A staged edit's cover never gives one.
    ui::OverlayHints staged(rig.context, [&](const QString& text, int) { shown << text; });
    rig.overlayStatus().overrideStatus(true, std::nullopt);
    rig.overlayStatus().overrideStatus(false, status({}, 0, logo));
    staged.check();
    QCOMPARE(shown.size(), 2);

    // Without a show function nothing happens.
    ui::OverlayHints silent(rig.context, {});
    rig.overlayStatus().overrideStatus(true, status({1}, 1, logo));
    silent.check();
    QVERIFY(silent.warned().isEmpty());
    QVERIFY(ui::OverlayHints::coverHint(rig.engine, QUuid::createUuid()).isEmpty());
}

void MonitorsTest::overlayHintsOfQuotesAndNotices()
{
    FakeNotices notices;
    test::DeskRig rig;
    rig.context.provide<ui::YouTubeNotices>(&notices);
    const QUuid quote = rig.addInput(InputType::Quote, QStringLiteral("인용"));
    QStringList shown;
    ui::OverlayHints hints(rig.context, [&](const QString& text, int ms) {
        shown << QStringLiteral("%1|%2").arg(text).arg(ms);
    });

    // A pending YouTube notice comes first; the cover hint follows at the next check.
    const QString notice = QStringLiteral("오버레이 2는 YouTube 플레이어 위로 나가지 않습니다");
    notices.pending = notice;
    rig.overlayStatus().overrideStatus(true, status({2}, 2, quote));
    hints.check();
    QCOMPARE(shown, QStringList{notice + QStringLiteral("|12000")});
    hints.check();
    QCOMPARE(shown.size(), 2);
    // A quote card gets the quote text, without its title.
    QCOMPARE(shown.last(), QStringLiteral("인용 배경이 꽉 차 있어 아래 화면을 가립니다. 영상 위에 얹으려면 인용 "
                                          "편집에서 배경을 '투명'으로 바꾸세요.|12000"));
}

QTEST_MAIN(MonitorsTest)
#include "tst_monitors.moc"
