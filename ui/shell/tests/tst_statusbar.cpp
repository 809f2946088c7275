// The status bar: its alert text and the five-sample rule, the render
// figures as it writes them, where its message goes and when it waits for
// room, which presses it answers, the network demand that follows its
// visibility; and the main window that places it and sends every status
// text (its own and the other windows', through the context) to it, with
// the full-screen outputs, their menu and the overlay hints it owns.
#include "engine/engine.h"
#include "platform/net/networkmonitor.h"
#include "render/outputframes.h"
#include "ui/desk/fullscreenoutput.h"
#include "ui/desk/overlayhints.h"
#include "ui/desk/tests/deskrig.h"
#include "ui/kit/panelcontext.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/statusbarview.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <array>

using namespace tolv;
using ui::StatusBarView;

namespace {

// Whether any pixel of the picture has that colour.
bool shows(const QImage& picture, const QColor& colour)
{
    // Compares exactly, so an anti-aliased edge pixel blended with the background does not count;
    // one fully covered pixel of the text is enough.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

// Alerts and messages are recognised by these colours alone. A change of either colour in the bar
// must be made here too, or the checks that expect nothing shown would pass without testing
// anything.
const QColor kAlert(0xff, 0x45, 0x3a);
const QColor kMessage(0xee, 0x88, 0x0e);

// A shown status bar with its rig. rig is declared first because bar is built from rig.render and
// must be destroyed before it. The 1600 px width enters the message arithmetic below, and showing
// the bar matters to the network demand.
struct Bar {
    test::DeskRig rig;
    StatusBarView bar{rig.render, QStringLiteral("1080p59.94")};
    Bar()
    {
        bar.resize(1600, 22);
        bar.show();
    }
};

} // namespace

// Qt Test runs the private slots in order of declaration, initTestCase first, and calls a test
// once for each row of its _data function. Each test builds the widgets it needs itself, so none
// depends on what an earlier one left behind.
class StatusBarTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The expected CPU figures read "CPU ZEVO: ...", so the name has to stand before the first
        // row runs.
        QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
        QVERIFY(test::prepareDesk());
    }

    void alertText_data();
    void alertText();
    void alertsFromTheFifthBadSample_data();
    void alertsFromTheFifthBadSample();
    void figures_data();
    void figures();
    void paintsFormatAndFigures();
    void messageWaitsForRoom();
    void pressesWithoutChips();
    void streamChipsAndSummaryClick();
    void networkDemandFollowsVisibility();
    void mainWindowPlacesItAndShowsEveryStatus();
    void mainWindowFullscreenOutputsAndHints();
    void fullscreenMenu();
};

void StatusBarTest::alertText_data()
{
    QTest::addColumn<int>("slow");
    QTest::addColumn<double>("renderMs");
    QTest::addColumn<int>("busy");
    QTest::addColumn<double>("load");
    QTest::addColumn<QString>("text");
    // Five is the smallest count that alerts. Values are rounded to whole numbers, 31.4 to 31 and
    // 80.2 to 80, and two spaces part the two alerts.
    QTest::newRow("both") << 5 << 31.4 << 5 << 80.2 << "GPU 경고: 렌더 시간 31 ms  CPU 경고: 80 %";
    // The counts decide, not the values: 99 ms and 99 % stay silent at four samples each.
    QTest::newRow("four each") << 4 << 99.0 << 4 << 99.0 << "";
    // Each half is judged by its own count, so a load of 99 % with no busy sample adds nothing.
    // 45.5 ms rounds up to 46.
    QTest::newRow("render only") << 9 << 45.5 << 0 << 99.0 << "GPU 경고: 렌더 시간 46 ms";
    QTest::newRow("load only") << 0 << 45.0 << 6 << 76.4 << "CPU 경고: 76 %";
}

void StatusBarTest::alertText()
{
    QFETCH(int, slow);
    QFETCH(double, renderMs);
    QFETCH(int, busy);
    QFETCH(double, load);
    QFETCH(QString, text);
    QCOMPARE(StatusBarView::alertText(slow, renderMs, busy, load), text);
}

void StatusBarTest::alertsFromTheFifthBadSample_data()
{
    QTest::addColumn<double>("renderMs");
    QTest::addColumn<double>("load");
    QTest::addColumn<bool>("alert");
    // The first two rows sit just above a limit and the last two exactly on it, so the comparison
    // must be strict: 30.1 ms is slow and 30.0 is not, 75.1 % is busy and 75.0 is not. The other
    // value is kept low so that one cause is tested at a time.
    QTest::newRow("slow render") << 30.1 << 10.0 << true;
    QTest::newRow("busy") << 5.0 << 75.1 << true;
    QTest::newRow("30.0 ms is good") << 30.0 << 10.0 << false;
    QTest::newRow("75.0 % is good") << 5.0 << 75.0 << false;
}

void StatusBarTest::alertsFromTheFifthBadSample()
{
    QFETCH(double, renderMs);
    QFETCH(double, load);
    QFETCH(bool, alert);
    Bar b;
    b.bar.setAlertsEnabled(true);
    // Four samples leave the count one short of the limit, so nothing may show yet in any row; the
    // fifth, added below, decides.
    for (int i = 0; i < 4; ++i)
        b.bar.addSample(renderMs, 3.0, load, 8);
    QVERIFY(!shows(b.bar.grab().toImage(), kAlert));
    b.bar.addSample(renderMs, 3.0, load, 8);
    QCOMPARE(shows(b.bar.grab().toImage(), kAlert), alert);
    // One good sample ends it; alerts switched off show none.
    b.bar.addSample(renderMs, 3.0, load, 8);
    // Switching alerts off hides the text but keeps the count: after switching on again the alert
    // is back with no new sample added.
    b.bar.setAlertsEnabled(false);
    QVERIFY(!shows(b.bar.grab().toImage(), kAlert));
    b.bar.setAlertsEnabled(true);
    QCOMPARE(shows(b.bar.grab().toImage(), kAlert), alert);
    // Both values are good here, so both runs of bad samples end, whichever row is being tested.
    b.bar.addSample(1.0, 3.0, 1.0, 8);
    QVERIFY(!shows(b.bar.grab().toImage(), kAlert));
}

void StatusBarTest::figures_data()
{
    QTest::addColumn<double>("renderMs");
    QTest::addColumn<double>("gpuMs");
    QTest::addColumn<qint64>("used");
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<QStringList>("texts");
    // Below 1 ms the render time keeps one decimal. A negative GPU time drops the "GPU:" figure
    // altogether, while unknown memory (-1) keeps its place and shows a dash.
    QTest::newRow("below 1 ms") << 0.4 << -1.0 << qint64(-1) << qint64(-1)
                                << QStringList{"FPS: 60", "렌더 시간: 0.4 ms", "GPU 메모리: -", "CPU ZEVO: 코어 15개 중 12 %",
                                               "전체: 34 %"};
    // From 1 ms on the render time is whole, 12.6 becoming 13; the GPU time keeps one decimal,
    // 2.34 becoming 2.3. 500 of 1000 gives 50%.
    QTest::newRow("whole ms and a GPU time")
        << 12.6 << 2.34 << qint64(500) << qint64(1000)
        << QStringList{"FPS: 60", "렌더 시간: 13 ms", "GPU: 2.3 ms", "GPU 메모리: 50%", "CPU ZEVO: 코어 15개 중 12 %",
                       "전체: 34 %"};
    // 1 of 1000 is 0.1 %, which would round to 0; memory in use is shown as at least 1%. A GPU
    // time of 0.0 is a real measurement and is shown, unlike a negative one.
    QTest::newRow("a tiny share") << 1.0 << 0.0 << qint64(1) << qint64(1000)
                                  << QStringList{"FPS: 60", "렌더 시간: 1 ms", "GPU: 0.0 ms", "GPU 메모리: 1%",
                                                 "CPU ZEVO: 코어 15개 중 12 %", "전체: 34 %"};
    // A budget of 0 gives the dash although the used amount is known, as there is nothing to
    // divide by.
    QTest::newRow("no budget") << 1.0 << -0.5 << qint64(100) << qint64(0)
                               << QStringList{"FPS: 60", "렌더 시간: 1 ms", "GPU 메모리: -", "CPU ZEVO: 코어 15개 중 12 %",
                                              "전체: 34 %"};
}

void StatusBarTest::figures()
{
    QFETCH(double, renderMs);
    QFETCH(double, gpuMs);
    QFETCH(qint64, used);
    QFETCH(qint64, budget);
    QFETCH(QStringList, texts);
    GpuStats gpu;
    gpu.memoryUsed = used;
    gpu.memoryBudget = budget;
    QStringList shown;
    // The other inputs are the same for every row and round to 60 FPS, 12 % and 34 %. Label and
    // value are joined before comparing, so the rows fix the order and wording of the figures but
    // not where a label ends.
    for (const StatusBarView::Figure& figure : StatusBarView::figures(59.6, renderMs, gpuMs, gpu, 11.6, 33.8, 15))
        shown << figure.label + QLatin1Char(' ') + figure.value;
    QCOMPARE(shown, texts);
}

void StatusBarTest::paintsFormatAndFigures()
{
    Bar b;
    QCOMPARE(b.bar.height(), 22);
    // Without mouse tracking Qt delivers move events only while a button is held.
    QVERIFY(b.bar.hasMouseTracking());
    QCOMPARE(b.bar.rendererText(), QStringLiteral("렌더러: Fake CPU"));
    const QImage shot = b.bar.grab().toImage();
    // No text reaches x 1500 here, so y 10 shows the plain background and y 0 the line along the
    // top edge.
    QCOMPARE(shot.pixelColor(1500, 10), theme::palette().statusBar);
    QCOMPARE(shot.pixelColor(1500, 0), theme::palette().statusLine);
    // The format label in green from x 10.
    bool green = false;
    // Which pixels a glyph fills depends on the font, so one pure green pixel in the first ten
    // columns is enough. The loop after it proves that the label does not start further left.
    for (int x = 10; x < 20 && !green; ++x) {
        for (int y = 2; y < 21; ++y)
            green = green || shot.pixelColor(x, y) == QColor(0x3c, 0xd2, 0x6e);
    }
    QVERIFY(green);
    for (int y = 0; y < 22; ++y) {
        for (int x = 0; x < 10; ++x)
            QVERIFY(shot.pixelColor(x, y) != QColor(0x3c, 0xd2, 0x6e));
    }

    // The recording text moves the message's start along.
    const int before = b.bar.leftTextsEnd();
    b.bar.setRecordingText(QStringLiteral("녹화 00:00:05"));
    // grab() paints the bar at once, without waiting for the event loop. Positions are read after
    // a grab so that they belong to the current text and size.
    b.bar.grab();
    QVERIFY(b.bar.leftTextsEnd() > before + 60);
}

void StatusBarTest::messageWaitsForRoom()
{
    Bar b;
    b.bar.grab();
    const int X = b.bar.leftTextsEnd();
    b.bar.showMessage(QStringLiteral("API: http://127.0.0.1:8088/api"), 8000);
    QCOMPARE(b.bar.message(), QStringLiteral("API: http://127.0.0.1:8088/api"));
    QImage shot = b.bar.grab().toImage();
    // The message starts 20 px after the left texts and ends 30 px before the right edge, below
    // the one-pixel top line. With X = 300 it would be 1250 px wide.
    QCOMPARE(b.bar.messageRect(), QRect(X + 20, 1, 1600 - 30 - (X + 20), 21));
    QVERIFY(shows(shot, kMessage));

    // 21 px of room draw it (elided); 20 do not, and it waits for room.
    b.bar.resize(X + 20 + 21 + 30, 22);
    shot = b.bar.grab().toImage();
    QCOMPARE(b.bar.messageRect().width(), 21);
    b.bar.resize(X + 20 + 20 + 30, 22);
    shot = b.bar.grab().toImage();
    QVERIFY(b.bar.messageRect().isNull());
    QVERIFY(!shows(shot, kMessage));
    // The message is not given again: the bar kept it while it was too narrow and draws it once
    // there is room. The 8 s time-out is long enough not to run out in between.
    b.bar.resize(1600, 22);
    QVERIFY(shows(b.bar.grab().toImage(), kMessage));

    // A new message replaces it; its time-out clears it.
    b.bar.showMessage(QStringLiteral("다음"), 1);
    QCOMPARE(b.bar.message(), QStringLiteral("다음"));
    QTRY_VERIFY(b.bar.message().isEmpty());
    b.bar.grab();
    QVERIFY(b.bar.messageRect().isNull());
}

void StatusBarTest::pressesWithoutChips()
{
    Bar b;
    // Both monitors are attached but have nothing to report: the factory returns no backend, no
    // snapshot is fed and no stream status is set.
    platform::net::NetworkMonitor network([] { return std::unique_ptr<platform::net::Backend>(); });
    ui::StreamMonitor streams(b.rig.engine);
    b.bar.setNetworkMonitor(&network);
    b.bar.setStreamMonitor(&streams);
    b.bar.grab();
    // The chips of the outputs windows are not built: no group is shown
    // and no press is answered, a right press least of all.
    QVERIFY(b.bar.networkRect().isNull());
    QVERIFY(b.bar.streamRect().isNull());
    QSignalSpy network1(&b.bar, &StatusBarView::networkClicked);
    QSignalSpy stream(&b.bar, &StatusBarView::streamClicked);
    QTest::mouseClick(&b.bar, Qt::RightButton, {}, QPoint(1580, 10));
    QTest::mouseClick(&b.bar, Qt::LeftButton, {}, QPoint(1580, 10));
    QCOMPARE(network1.size(), 0);
    QCOMPARE(stream.size(), 0);
    // -1 stands for "no chip at this point"; 0 is a valid answer, the first chip.
    QCOMPARE(b.bar.chipAt(QPoint(1580, 10)), -1);
    QCOMPARE(b.bar.streamChipAt(QPoint(1580, 10)), -1);
}

void StatusBarTest::streamChipsAndSummaryClick()
{
    Bar b;
    ui::StreamMonitor streams(b.rig.engine);
    std::array<ui::StreamMonitor::Info, 5> infos{};
    infos[1].kbps = 2500;
    infos[3].kbps = 2500;
    // The array is read by reference and indexed by slot without a bounds check, so a slot number
    // must stay below 5.
    streams.setInfoSource([&infos](int n) { return infos[size_t(n)]; });
    b.bar.setStreamMonitor(&streams);
    b.rig.engine.setStreamStatus(1, StreamStatus::Live, QString());
    b.rig.engine.setStreamStatus(3, StreamStatus::Live, QString());
    // Slot 3 ends in Reconnecting while slot 1 stays Live. That makes slot 3 the worst one, which
    // the summary click below relies on.
    b.rig.engine.setStreamStatus(3, StreamStatus::Reconnecting, QStringLiteral("timeout"));
    b.bar.grab();
    const QRect group = b.bar.streamRect();
    QVERIFY(!group.isNull());
    QSignalSpy stream(&b.bar, &StatusBarView::streamClicked);
    // Chip by chip, each answers its own slot.
    const int first = b.bar.streamChipAt(QPoint(group.left() + 3, 11));
    QCOMPARE(first, 0);
    QTest::mouseClick(&b.bar, Qt::LeftButton, {}, QPoint(group.left() + 3, 11));
    QTest::mouseClick(&b.bar, Qt::LeftButton, {}, QPoint(group.right() - 3, 11));
    QCOMPARE(stream.size(), 2);
    QCOMPARE(stream[0].at(0).toInt(), 1);
    QCOMPARE(stream[1].at(0).toInt(), 3);

    // Narrow: one summary chip, which opens the worst slot.
    const QList<ui::StreamChips::Chip> chips = ui::StreamChips::chipsFor(streams, nullptr);
    // Guards the resize that follows, which allows the summary only 10 px to spare. The next wider
    // form must need over 20 px more, or it might fit and the test would click an ordinary chip.
    QVERIFY(ui::StreamChips::groupWidth(chips, ui::StreamChips::Level::Summary) + 20 <
            ui::StreamChips::groupWidth(chips, ui::StreamChips::Level::NoBitrate));
    b.bar.resize(b.bar.leftTextsEnd() + 26 + ui::StreamChips::groupWidth(chips, ui::StreamChips::Level::Summary) + 10,
                 22);
    b.bar.grab();
    const QRect summary = b.bar.streamRect();
    QVERIFY(!summary.isNull());
    QVERIFY(summary.width() < group.width());
    QTest::mouseClick(&b.bar, Qt::LeftButton, {}, summary.center());
    QCOMPARE(stream.size(), 3);
    QCOMPARE(stream[2].at(0).toInt(), 3);

    // Both stopped: no stream chip is left.
    b.rig.engine.setStreamStatus(1, StreamStatus::Off, QString());
    b.rig.engine.setStreamStatus(3, StreamStatus::Off, QString());
    b.bar.grab();
    QVERIFY(b.bar.streamRect().isNull());
}

void StatusBarTest::networkDemandFollowsVisibility()
{
    Bar b;
    platform::net::NetworkMonitor network([] { return std::unique_ptr<platform::net::Backend>(); });
    platform::net::Snapshot snapshot;
    platform::net::Adapter adapter;
    adapter.id = QStringLiteral("eth0");
    adapter.name = QStringLiteral("eth0");
    adapter.kind = platform::net::Kind::Wired;
    adapter.state = platform::net::LinkState::Up;
    snapshot.adapters = {adapter};
    // The monitor keeps its links only while somebody asks for them.
    auto links = [&] {
        // Each call feeds the snapshot again, because losing the demand empties the list and its
        // return alone brings no adapters back.
        network.feed(snapshot);
        return network.tracker.links.size();
    };
    b.bar.setNetworkMonitor(&network);
    QCOMPARE(links(), 1);
    b.bar.hide();
    // Read without feeding: hiding the bar must drop the demand at once, not at the next snapshot.
    QCOMPARE(network.tracker.links.size(), 0);
    b.bar.show();
    QCOMPARE(links(), 1);
    // The bar is still shown here, so the demand needs both conditions: a visible bar and the
    // network display switched on.
    b.bar.setNetworkVisible(false);
    QCOMPARE(network.tracker.links.size(), 0);
    b.bar.setNetworkVisible(true);
    QCOMPARE(links(), 1);
    // Another monitor takes the demand over; the first is let go.
    platform::net::NetworkMonitor other([] { return std::unique_ptr<platform::net::Backend>(); });
    b.bar.setNetworkMonitor(&other);
    QCOMPARE(network.tracker.links.size(), 0);
}

void StatusBarTest::mainWindowPlacesItAndShowsEveryStatus()
{
    // The rig stands outside the inner block so that its context outlives the window and can be
    // called after the window is gone.
    test::DeskRig rig;
    {
        ui::MainWindow main(rig.context);
        main.grab();
        StatusBarView* bar = main.statusBar();
        QVERIFY(bar);
        QCOMPARE(bar->parentWidget(), main.centralWidget());
        // The bar fills the full width at the bottom: 878 + 22 = 900, and after the resize 678 +
        // 22 = 700.
        QCOMPARE(bar->geometry(), QRect(0, 878, 1600, 22));
        main.resize(1200, 700);
        main.grab();
        QCOMPARE(bar->geometry(), QRect(0, 678, 1200, 22));

        // This is a check as well: Qt Test fails a test whose announced message never arrives. It
        // must come before the call that logs the text.
        QTest::ignoreMessage(QtInfoMsg, "Status: 저장했습니다");
        main.showStatusMessage(QStringLiteral("저장했습니다"), 4000);
        QCOMPARE(bar->message(), QStringLiteral("저장했습니다"));
        // The other windows' feedback goes through the context.
        QTest::ignoreMessage(QtInfoMsg, "Status: 잠금 상태입니다");
        rig.context.showStatus(QStringLiteral("잠금 상태입니다"), 4000);
        QCOMPARE(bar->message(), QStringLiteral("잠금 상태입니다"));
        QCOMPARE(main.lastStatusMessage(), QStringLiteral("잠금 상태입니다"));
    }
    // Once the window is gone the context's status goes nowhere.
    rig.context.showStatus(QStringLiteral("nobody"), 4000);

    // Without a render engine there is no status bar; the texts still reach the log.
    Engine engine(std::make_shared<ManualClock>());
    ui::PanelContext bare(engine);
    ui::MainWindow main(bare);
    // statusBar() can be null, so callers that may run without a render engine have to check it.
    QVERIFY(!main.statusBar());
    QTest::ignoreMessage(QtInfoMsg, "Status: 로그만");
    main.showStatusMessage(QStringLiteral("로그만"), 4000);
}

void StatusBarTest::mainWindowFullscreenOutputsAndHints()
{
    test::DeskRig rig;
    Settings settings = rig.engine.settings();
    settings.display.fullscreenMinimise = true;
    rig.engine.setSettings(settings);
    ui::MainWindow main(rig.context);
    QVERIFY(main.fullscreenOutput());
    QCOMPARE(main.fullscreenOutput()->number(), 1);
    QVERIFY(!main.secondFullscreenOutput());

    // Output 1 covers the main window: its message stays on the status bar for 8 s.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Status: 전체 화면 출력이"));
    QVERIFY(rig.engine.dispatch(QStringLiteral("FullscreenOn")).ok);
    QVERIFY(main.fullscreenOutput()->isShown());
    QVERIFY(main.statusBar()->message().startsWith(QStringLiteral("전체 화면 출력이 이 모니터를 덮고")));

    // Escape typed in the main window switches it off while it covers the window.
    QTest::keyClick(&main, Qt::Key_Escape);
    QVERIFY(!rig.engine.state().fullscreen);
    QVERIFY(!main.fullscreenOutput()->isShown());
    // Created after the first Escape, so it records only the second one, which must run no
    // function as no output is shown any more.
    QSignalSpy executed(&rig.engine, &Engine::functionExecuted);
    QTest::keyClick(&main, Qt::Key_Escape);
    QVERIFY(executed.isEmpty());
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Status: 전체 화면 출력이"));
    QVERIFY(rig.engine.dispatch(QStringLiteral("FullscreenOn")).ok);

    // Minimising the window closes it (its minimise setting is on); restoring reopens it.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Status: 전체 화면 출력이"));
    // setWindowState() sends its change event directly, even to a window that was never shown, so
    // the output can be checked on the next line.
    main.setWindowState(Qt::WindowMinimized);
    QVERIFY(!main.fullscreenOutput()->isShown());
    main.setWindowState(Qt::WindowNoState);
    QVERIFY(main.fullscreenOutput()->isShown());

    // The output frames make the second output and reach the first.
    OutputFrames frames(rig.engine, rig.cache, rig.render);
    main.setOutputs(nullptr, &frames);
    QVERIFY(main.secondFullscreenOutput());
    QCOMPARE(main.secondFullscreenOutput()->number(), 2);
    QVERIFY(!main.secondFullscreenOutput()->isShown());  // no display for output 2
    // setOutputs() also offers the frames to other code as a service of the context.
    QCOMPARE(rig.context.service<OutputFrames>(), &frames);
    // frames is declared after main and so is destroyed before it; the window is given null while
    // frames still exists.
    main.setOutputs(nullptr, nullptr);

    // The overlay hints show on the status bar for their 12 s.
    QVERIFY(main.overlayHints());
    OverlayStatus covered;
    covered.channels = {1};
    covered.coverChannel = 1;
    // The faked status names the real key of input 1, so it points to an input the engine knows.
    // The hint appears on the tick, not when the status is overridden, so the log message is
    // announced between the two.
    covered.coverInput = rig.engine.inputAt(1)->key;
    rig.overlayStatus().overrideStatus(true, covered);
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Status: .*화면을 꽉 채워"));
    rig.engine.tick();
    QVERIFY(main.statusBar()->message().contains(QStringLiteral("화면을 꽉 채워")));
}

void StatusBarTest::fullscreenMenu()
{
    test::DeskRig rig;
    ui::MainWindow main(rig.context);
    main.setOutputs(nullptr, nullptr);
    QSignalSpy executed(&rig.engine, &Engine::functionExecuted);
    QStringList entries;
    QStringList checked;
    // The menu runs its own event loop and blocks the call below. A zero-time timer set beforehand
    // fires inside that loop, where the menu can be inspected. The captured locals are still
    // alive, as the call returns only after the menu closes.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            entries << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
            if (QMenu* sub = action->menu()) {
                for (QAction* inner : sub->actions()) {
                    if (inner->isSeparator())
                        continue;
                    entries << QStringLiteral("  ") + inner->text()
                                   + (inner->isEnabled() ? QString() : QStringLiteral(" (off)"));
                    if (inner->isChecked())
                        checked << inner->text();
                    // trigger() runs the action without closing the menu, so the walk goes on to
                    // the remaining entries. "Output" and "Preview" have had their check marks
                    // read by then, so the marks collected for them are those from before the
                    // choice.
                    if (inner->text() == QLatin1String("Preview"))
                        inner->trigger();
                }
            }
        }
        // Ends the menu's event loop, which lets showFullscreenMenu() return.
        menu->close();
    });
    main.showFullscreenMenu(nullptr);
    QCOMPARE(entries, (QStringList{"디스플레이 1", "  Output", "  Preview", "  MultiView", "  MultiView2",
                                   "  Replay (off)", "  Mix1", "  Input1  Blank", "  Input2  Blank", "디스플레이 설정..."}));
    QCOMPARE(checked, QStringList{"Output"});
    QCOMPARE(test::callValues(executed, QStringLiteral("SetOutputFullscreen")), QStringList{"Preview"});
}

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// below, after the class.
QTEST_MAIN(StatusBarTest)
#include "tst_statusbar.moc"
