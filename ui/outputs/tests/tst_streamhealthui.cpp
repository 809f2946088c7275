// Stream health offscreen: the stream monitor on a manual clock and a fake
// information source (events of status and health changes, the dropped
// frame sums, the sample window, recoveries), the shared text functions, the
// status panel's densities, tooltip and clicks, the stream chips' widths,
// levels and texts, and the network chips, their layout and the pictures
// drawn from links built here (the machine's own links are never read).
#include "i18n/fonts.h"
#include "platform/net/networkmonitor.h"
#include "platform/net/slotmap.h"
#include "ui/outputs/netchips.h"
#include "ui/outputs/streamchips.h"
#include "ui/outputs/streammonitor.h"
#include "ui/outputs/streamstatuspanel.h"
#include "ui/theme/theme.h"
#include "ui/outputs/tests/streamrig.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <memory>

using namespace tolv;
using streamhealth::Health;
using streamhealth::Issue;
using ui::StreamChips;
using ui::StreamMonitor;
using ui::StreamStatusPanel;
using EventKind = StreamMonitor::EventKind;
namespace net = platform::net;

namespace {

using Rig = test::StreamRig;

// The bitrate is the figure the tests care about here, and the rest comes from the shared rig.
// Tests put the result into infos[slot] before they change the status, because the monitor reads
// the source during that change: a counter set beforehand is already in the first sample.
StreamMonitor::Info live(double kbps)
{
    return test::liveInfo(kbps);
}

// Both kinds of link get the same fixed address, which netChipsOfLinks later expects in the
// tooltip, along with the rates of 2500 and 1200 kb/s that the rig's link carries.
net::Link link(const QString& id, net::Kind kind)
{
    return test::upLink(id, kind, QStringLiteral("192.168.1.20"));
}

// A new QImage has undefined pixels, so it is filled before use. Without the fill, comparing a
// painted canvas with a fresh one would prove nothing.
QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

// A scale of 0 leaves the choice of scale to the painting code, a positive one is used as given.
// sparklineScale compares pictures made both ways to find out which scale was chosen.
QImage sparkline(const QList<double>& first, const QList<double>& second, double scale)
{
    QImage image = canvas(120, 40);
    QPainter painter(&image);
    ui::netui::paintSparkline(painter, QRect(0, 0, 120, 40), first, second, scale);
    return image;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the test of the same name. The class holds no fields: a test builds its
// own rig, panel or engine, so none depends on what an earlier one left behind.
class StreamHealthUiTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. Chip widths are measured from font metrics and the summary's red
    // is read from pixels, so fonts and theme must be set first. If the fonts fail to load, Qt
    // Test runs none of the tests.
    void initTestCase()
    {
        QVERIFY(fonts::ensureBundled());
        theme::apply(*qApp);
    }

    // --- the monitor ---
    void startEvents_data();
    void startEvents();
    void dropFailRecover();
    void reconnectingToConnectingIsNoRecovery();
    void warningsLogUnstableOncePerIssue();
    void eventLogKeepsTheLast200();
    void droppedCounterRestarting();
    void droppedWithinIsStrict();
    void droppedRunIsTheTotal();
    void attemptIsAtLeastOne();
    void withoutSourceReadsTheEngine();

    // --- the shared texts ---
    void bitrateText_data();
    void bitrateText();
    void timeTexts_data();
    void timeTexts();

    // --- the status panel ---
    void panelDensity_data();
    void panelDensity();
    void panelTooltip_data();
    void panelTooltip();
    void panelFrameRate_data();
    void panelFrameRate();
    void panelClicks();

    // --- the stream chips ---
    void chipsShrinkStepByStep();
    void chipsHysteresis();
    void chipsConnectingAndDrops();
    void chipsLinkLine();
    void chipsSummary();

    // --- the network chips ---
    void signalBars_data();
    void signalBars();
    void netChipsWithoutLinks();
    void netChipsOfLinks();
    void tabularAdvance();
    void netLayout();
    void sparklineScale();
};

// ---- the monitor ----

void StreamHealthUiTest::startEvents_data()
{
    QTest::addColumn<bool>("connectFirst");
    QTest::addColumn<QList<EventKind>>("expected");
    // Going straight to Live logs one event, while a connecting phase before it adds its own.
    QTest::newRow("Off to Live") << false << QList<EventKind>{EventKind::OnAir};
    QTest::newRow("Off to Connecting to Live")
        << true << QList<EventKind>{EventKind::ConnectStarted, EventKind::OnAir};
}

// Takes slot 0 from Off to Live and back to Off, and checks that the event log, the two slot lists
// and the timer agree at both ends.
void StreamHealthUiTest::startEvents()
{
    QFETCH(bool, connectFirst);
    QFETCH(QList<EventKind>, expected);
    Rig r;
    r.infos[0] = live(2500);
    if (connectFirst)
        r.status(0, StreamStatus::Connecting, 1000);
    r.status(0, StreamStatus::Live, 2000);
    QCOMPARE(r.kinds(0), expected);
    QCOMPARE(r.monitor.activeSlots(), QList<int>{0});
    QCOMPARE(r.monitor.seenSlots(), QList<int>{0});
    // The timer follows the active slots: it runs while slot 0 is Live and has stopped once that
    // slot, the last active one, is Off.
    QVERIFY(r.monitor.timerActive());
    QCOMPARE(r.monitor.slot(0).events.last().text, QStringLiteral("송출 시작"));

    r.status(0, StreamStatus::Off, 3000);
    QCOMPARE(r.kinds(0).last(), EventKind::Stopped);
    QVERIFY(r.monitor.activeSlots().isEmpty());
    // A stopped slot leaves the active list but stays in the seen list, so a view can still show
    // its events.
    QCOMPARE(r.monitor.seenSlots(), QList<int>{0});
    QVERIFY(!r.monitor.timerActive());
}

// Follows one outage through a drop, a failure and the return to Live. The whole way counts as a
// single outage, timed from the first drop at 5000 ms.
void StreamHealthUiTest::dropFailRecover()
{
    Rig r;
    r.infos[0] = live(2500);
    r.status(0, StreamStatus::Live, 1000);
    r.infos[0].lastError = QStringLiteral("timeout");
    r.status(0, StreamStatus::Reconnecting, 5000);
    QCOMPARE(r.monitor.slot(0).downSince, 5000);
    // A plain refresh during the outage must not move downSince. The 7000 ms expected at the end
    // would come out shorter if it did.
    r.refresh(6000);
    r.status(0, StreamStatus::Error, 8000);

    // Both signals write into one list because two separate spies could not tell which of them
    // came first.
    QList<QString> order;
    // Connected only now, so that the updates of the earlier steps do not land in the list.
    connect(&r.monitor, &StreamMonitor::updated, this, [&order] { order << QStringLiteral("updated"); });
    connect(&r.monitor, &StreamMonitor::recovered, this,
            [&order](int slot, qint64 ms) { order << QStringLiteral("recovered %1 %2").arg(slot).arg(ms); });
    // The error is cleared before the slot goes Live, as the monitor takes the source's figures
    // during the status change.
    r.infos[0].lastError.clear();
    r.status(0, StreamStatus::Live, 12000);

    // Live after Error is logged as Reconnected, not as a fresh OnAir, because the slot was still
    // counted as down.
    QCOMPARE(r.kinds(0), (QList<EventKind>{EventKind::OnAir, EventKind::Dropped, EventKind::Failed,
                                           EventKind::Reconnected}));
    const QList<StreamMonitor::Event>& events = r.monitor.slot(0).events;
    // The bracket holds the source's lastError as it stood when the event was logged, so clearing
    // it later leaves the text alone.
    QCOMPARE(events[1].text, QStringLiteral("끊김 — 다시 연결 중 (timeout)"));
    QCOMPARE(events[2].text, QStringLiteral("오류로 멈춤 (timeout)"));
    // Down from the first drop on, through the failure.
    QCOMPARE(events[3].text, QStringLiteral("다시 연결됨 · 끊겨 있던 시간 0:07"));
    // Events carry a wall time besides the monotonic one. The event at 12000 ms is stamped
    // 12:00:12, in UTC so that the machine's time zone cannot change the result.
    QCOMPARE(events[3].wall, QDateTime(QDate(2026, 1, 1), QTime(12, 0, 12), Qt::UTC));
    // One status change gives one updated and then one recovered, with the slot and the length of
    // the outage: 12000 - 5000 = 7000 ms.
    QCOMPARE(order, (QList<QString>{QStringLiteral("updated"), QStringLiteral("recovered 0 7000")}));
    // -1 stands for a slot that is not down. 0 would not do, as it is a valid time on this clock.
    QCOMPARE(r.monitor.slot(0).downSince, -1);
}

// Passing through Connecting ends the outage without a recovery, so the following Live is a plain
// OnAir. The step from Reconnecting to Connecting logs nothing either, unlike the one from Off.
void StreamHealthUiTest::reconnectingToConnectingIsNoRecovery()
{
    Rig r;
    r.infos[0] = live(2500);
    r.status(0, StreamStatus::Live, 1000);
    r.status(0, StreamStatus::Reconnecting, 3000);
    // The spy is made after the drop and before the two steps that could wrongly announce a
    // recovery.
    QSignalSpy recovered(&r.monitor, &StreamMonitor::recovered);
    r.status(0, StreamStatus::Connecting, 4000);
    r.status(0, StreamStatus::Live, 6000);
    QCOMPARE(r.kinds(0), (QList<EventKind>{EventKind::OnAir, EventKind::Dropped, EventKind::OnAir}));
    QCOMPARE(recovered.size(), 0);
}

// An Unstable event is logged when the issue changes, not at each refresh that still finds it. A
// Stable event follows once the verdict is Good again.
void StreamHealthUiTest::warningsLogUnstableOncePerIssue()
{
    Rig r;
    r.infos[0] = live(2500);
    r.status(0, StreamStatus::Connecting, 0);
    r.status(0, StreamStatus::Live, 1000);
    // Connecting's warning is no instability, and Good after it no recovery.
    QCOMPARE(r.kinds(0), (QList<EventKind>{EventKind::ConnectStarted, EventKind::OnAir}));

    // The counter goes from the live info's starting figure to 5 between two refreshes, and this
    // rise is what the verdict reports.
    r.infos[0].droppedFrames = 5;
    r.refresh(2000);
    QCOMPARE(r.monitor.slot(0).verdict.issue, Issue::DroppedFrames);
    // At 3000 ms the drops are just one second old, yet the full queue takes precedence and the
    // issue becomes Backlog. A different issue earns a second Unstable event.
    r.infos[0].queuedFrames = 10;
    r.refresh(3000);
    QCOMPARE(r.monitor.slot(0).verdict.issue, Issue::Backlog);
    // Nothing has changed since 3000 ms, so this refresh must add no event and leave lastChangeAt
    // where it is.
    r.refresh(4000);
    QCOMPARE(r.kinds(0), (QList<EventKind>{EventKind::ConnectStarted, EventKind::OnAir, EventKind::Unstable,
                                           EventKind::Unstable}));
    QCOMPARE(r.monitor.slot(0).events[2].text, QStringLiteral("불안정: 최근 5초 안에 버린 프레임이 있음"));
    QCOMPARE(r.monitor.slot(0).lastChangeAt, 3000);

    // Both causes have to be gone for Good: the queue is emptied here, and at 9000 ms the drops
    // seen at 2000 ms are 7 s old, past the 5 s the warning looks back.
    r.infos[0].queuedFrames = 0;
    r.refresh(9000);
    QCOMPARE(r.monitor.slot(0).verdict.health, Health::Good);
    QCOMPARE(r.kinds(0).last(), EventKind::Stable);
}

// Adds one event more than the log holds. The times run from 0 to 200, so the oldest one, at 0,
// must go, and 1 to 200 remain.
void StreamHealthUiTest::eventLogKeepsTheLast200()
{
    Rig r;
    // addEvent writes into the slot it is given, so a local one will do and no status change is
    // needed.
    StreamMonitor::Slot slot;
    for (int i = 0; i < 201; ++i)
        r.monitor.addEvent(slot, i, EventKind::Stopped);
    QCOMPARE(slot.events.size(), 200);
    QCOMPARE(slot.events.first().atMs, 1);
    QCOMPARE(slot.events.last().atMs, 200);
    QCOMPARE(slot.events.last().text, QStringLiteral("송출 정지"));
}

// Covers a source that reports just the current connection's counter. The monitor then has to
// build the total itself from the differences between refreshes.
void StreamHealthUiTest::droppedCounterRestarting()
{
    Rig r;
    r.infos[0] = live(2500);
    r.infos[0].droppedFrames = 100;
    r.status(0, StreamStatus::Live, 1000);
    r.infos[0].droppedFrames = 30; // a new connection counts from 0 again
    r.refresh(2000);
    // 30 is less than the 100 seen before, so it is taken as a restarted counter and counts in
    // full: 100 + 30 = 130. A plain difference would have given -70.
    QCOMPARE(r.monitor.slot(0).droppedTotal, 130);
    QCOMPARE(r.monitor.slot(0).samples.back().droppedDelta, 30);
    r.infos[0].droppedFrames = 45;
    r.refresh(2000); // the same time updates the newest sample
    QCOMPARE(r.monitor.slot(0).samples.size(), size_t(2));
    // The counter rose by 15 at an unchanged time, so the newest sample grows from 30 to 45
    // instead of a third one being added, and the total goes from 130 to 145.
    QCOMPARE(r.monitor.slot(0).samples.back().droppedDelta, 45);
    QCOMPARE(r.monitor.slot(0).droppedTotal, 145);

    // Samples older than 61 s go; a new run starts from nothing.
    r.refresh(63001);
    QCOMPARE(r.monitor.slot(0).samples.size(), size_t(1));
    r.status(0, StreamStatus::Off, 64000);
    // The source starts the new run at 0 as well. Any figure left here would count as drops of the
    // new run's first sample.
    r.infos[0].droppedFrames = 0;
    r.status(0, StreamStatus::Live, 65000);
    QCOMPARE(r.monitor.slot(0).droppedTotal, 0);
    QCOMPARE(r.monitor.slot(0).samples.size(), size_t(1));
}

// Once the source gives droppedRun, the monitor takes its total from there instead of summing up
// droppedFrames as in droppedCounterRestarting.
void StreamHealthUiTest::droppedRunIsTheTotal()
{
    // The source's figure for the whole run is the total, whatever the
    // connections' own counters do between two refreshes.
    Rig r;
    r.infos[0] = live(2500);
    // Set even though it is 0: a run figure of 0 is a known count, and the following differences
    // are measured from it.
    r.infos[0].droppedRun = 0;
    r.status(0, StreamStatus::Live, 1000);
    r.infos[0].droppedFrames = 5;
    r.infos[0].droppedRun = 5;
    r.refresh(2000);
    QCOMPARE(r.monitor.slot(0).droppedTotal, 5);
    // A new connection that dropped more than the old one before the next
    // refresh: all of its drops count.
    r.infos[0].droppedFrames = 8;
    // From the counter alone, 5 to 8 would look like three more drops on the same connection. The
    // run figure tells that the new connection dropped all 8: 5 + 8 = 13.
    r.infos[0].droppedRun = 13;
    r.refresh(3000);
    QCOMPARE(r.monitor.slot(0).droppedTotal, 13);
    // The sample's delta comes from the run figure too, 13 - 5 = 8, so that the time windows add
    // up to the same total.
    QCOMPARE(r.monitor.slot(0).samples.back().droppedDelta, 8);
    const QList<StreamChips::Chip> chips = StreamChips::chipsFor(r.monitor, nullptr);
    QCOMPARE(chips.size(), 1);
    QCOMPARE(chips.first().droppedTotal, 13);

    // The frames dropped after the last refresh, up to the stop, count as
    // well: the stopped slot shows the stream's final total.
    r.infos[0].status = StreamStatus::Off;
    r.infos[0].droppedRun = 16;
    r.status(0, StreamStatus::Off, 3500);
    QCOMPARE(r.monitor.slot(0).droppedTotal, 16);
    // The last drops also went into a sample: 5 + 8 + 3 = 16 within the minute before the stop.
    QCOMPARE(r.monitor.slot(0).droppedWithin(3500, 60000), 16);
    // A refresh after the stop must neither clear the total nor count the same figure again.
    r.refresh(4500);
    QCOMPARE(r.monitor.slot(0).droppedTotal, 16);
}

// Pins the edge of the window. There are two samples, one of 100 at 1000 ms and one of 5 at 11000
// ms.
void StreamHealthUiTest::droppedWithinIsStrict()
{
    Rig r;
    r.infos[0] = live(2500);
    r.infos[0].droppedFrames = 100;
    r.status(0, StreamStatus::Live, 1000);
    r.infos[0].droppedFrames = 105;
    r.refresh(11000);
    const StreamMonitor::Slot& slot = r.monitor.slot(0);
    // The window starts at 11000 - 10000 = 1000. A sample taken exactly there is already out,
    // which leaves the 5.
    QCOMPARE(slot.droppedWithin(11000, 10000), 5);
    // One millisecond earlier the start is 999, so the sample at 1000 counts again: 100 + 5 = 105.
    QCOMPARE(slot.droppedWithin(10999, 10000), 105);
    // The window starts at 20000, later than both samples, so the sum is 0.
    QCOMPARE(slot.droppedWithin(30000, 10000), 0);
}

// The attempt number is the source's reconnect counter less its value before the drop, but at
// least 1 while reconnecting.
void StreamHealthUiTest::attemptIsAtLeastOne()
{
    Rig r;
    r.infos[0] = live(2500);
    // Two reconnects already lie behind this stream. They form the base and must not count towards
    // the next outage.
    r.infos[0].reconnects = 2;
    r.status(0, StreamStatus::Live, 1000);
    // A Live slot has no attempt running, whatever the counter says.
    QCOMPARE(r.monitor.slot(0).attempt(), 0);
    r.status(0, StreamStatus::Reconnecting, 2000);
    QCOMPARE(r.monitor.slot(0).attempt(), 1); // the counter has not moved yet
    r.infos[0].reconnects = 5;
    r.refresh(3000);
    // 5 - 2 = 3 attempts since the drop.
    QCOMPARE(r.monitor.slot(0).attempt(), 3);
}

// With no information source set, the monitor falls back on what the engine knows: status, message
// and elapsed time. Figures the engine does not have are marked as unknown.
void StreamHealthUiTest::withoutSourceReadsTheEngine()
{
    // Two clocks are at work. The engine measures the stream's elapsed time on this one, while the
    // monitor takes its own time from the function set below, so both have to be moved.
    auto clock = std::make_shared<ManualClock>(1000);
    Engine engine(clock);
    StreamMonitor monitor(engine);
    qint64 now = 0;
    monitor.setClock([&now] { return now; });
    engine.setStreamStatus(1, StreamStatus::Live, QStringLiteral("ok"));
    clock->advance(5400);
    now = 1000;
    monitor.refreshNow();
    const StreamMonitor::Slot& slot = monitor.slot(1);
    QCOMPARE(slot.status, StreamStatus::Live);
    // The 5400 ms that passed come back as whole seconds, 5000 ms.
    QCOMPARE(slot.info.elapsedMs, 5000);
    // The engine's status message ends up in lastError whatever it says, here even for a Live
    // stream.
    QCOMPARE(slot.info.lastError, QStringLiteral("ok"));
    // -1 marks an unknown bitrate. It must not be judged as a low one, so the verdict stays Good.
    QCOMPARE(slot.info.kbps, -1.0);
    QCOMPARE(slot.verdict.health, Health::Good);
    // An index past the end gives the last slot, 4, instead of reading outside the array.
    QCOMPARE(monitor.slot(99).index, 4); // clamped
}

// ---- texts ----

void StreamHealthUiTest::bitrateText_data()
{
    QTest::addColumn<double>("kbps");
    QTest::addColumn<QString>("text");
    // The unit is chosen after rounding: 999.4 stays 999 kb/s, but 999.5 would round to 1000 and
    // so turns into 1.0 Mb/s.
    QTest::newRow("999.4") << 999.4 << QStringLiteral("999 kb/s");
    QTest::newRow("999.5") << 999.5 << QStringLiteral("1.0 Mb/s");
    QTest::newRow("4500") << 4500.0 << QStringLiteral("4.5 Mb/s");
    // 99.949 Mb/s still shows one decimal, while 120 Mb/s shows none, which keeps the text short.
    QTest::newRow("99949") << 99949.0 << QStringLiteral("99.9 Mb/s");
    QTest::newRow("120000") << 120000.0 << QStringLiteral("120 Mb/s");
    // 0 is a measured rate and is shown as such; a negative rate is unknown and gives a dash.
    QTest::newRow("0") << 0.0 << QStringLiteral("0 kb/s");
    QTest::newRow("-1") << -1.0 << QStringLiteral("-");
}

void StreamHealthUiTest::bitrateText()
{
    QFETCH(double, kbps);
    QFETCH(QString, text);
    QCOMPARE(StreamStatusPanel::bitrateText(kbps), text);
}

void StreamHealthUiTest::timeTexts_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("elapsed");
    QTest::addColumn<QString>("duration");
    // The two formats differ in the minutes below ten: elapsed pads them to two digits, duration
    // does not. Negative times count as 0 in both.
    QTest::newRow("-5") << qint64(-5) << QStringLiteral("00:00") << QStringLiteral("0:00");
    QTest::newRow("7000") << qint64(7000) << QStringLiteral("00:07") << QStringLiteral("0:07");
    QTest::newRow("725000") << qint64(725000) << QStringLiteral("12:05") << QStringLiteral("12:05");
    // Milliseconds are cut off, not rounded, so one millisecond short of an hour is still 59:59.
    QTest::newRow("3599999") << qint64(3599999) << QStringLiteral("59:59") << QStringLiteral("59:59");
    // From an hour on the formats agree: 3723 s = 1 h + 2 min + 3 s.
    QTest::newRow("3723000") << qint64(3723000) << QStringLiteral("1:02:03") << QStringLiteral("1:02:03");
}

void StreamHealthUiTest::timeTexts()
{
    QFETCH(qint64, ms);
    QFETCH(QString, elapsed);
    QFETCH(QString, duration);
    QCOMPARE(StreamStatusPanel::elapsedText(ms), elapsed);
    QCOMPARE(StreamMonitor::durationText(ms), duration);
}

// ---- the status panel ----

void StreamHealthUiTest::panelDensity_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("density");
    using D = StreamStatusPanel::Density;
    // The heights sit on both sides of the limits. One row needs 16 px for Compact and 30 for
    // Full. Two rows need 63 for Full, and where even Compact rows do not fit they share one
    // Summary row. Without rows the height does not matter.
    for (const auto& [rows, height, density] : std::initializer_list<std::tuple<int, int, D>>{
             {1, 15, D::None},   {1, 16, D::Compact}, {1, 29, D::Compact}, {1, 30, D::Full},
             {1, 34, D::Full},   {1, 63, D::Full},    {2, 16, D::Summary}, {2, 30, D::Summary},
             {2, 34, D::Compact}, {2, 40, D::Compact}, {2, 62, D::Compact}, {2, 63, D::Full},
             {0, 63, D::None}})
        QTest::addRow("%d rows at %d", rows, height) << rows << height << int(density);
}

void StreamHealthUiTest::panelDensity()
{
    QFETCH(int, rows);
    QFETCH(int, height);
    QFETCH(int, density);
    Rig r;
    StreamStatusPanel panel(r.engine);
    panel.setMonitor(&r.monitor);
    // The panel takes its rows from the monitor's slots, so the slots are brought Live one after
    // the other, each with its figures in place first.
    for (int n = 0; n < rows; ++n) {
        r.infos[size_t(n)] = live(2500);
        r.status(n, StreamStatus::Live, 1000 + n);
    }
    // The width stays the same in all rows of the table, so the height and the number of rows
    // alone decide the density.
    panel.resize(230, height);
    QCOMPARE(panel.rows().size(), rows);
    QCOMPARE(int(panel.density()), density);
    // Whatever it shows, painting stays inside the panel.
    const QImage shot = panel.grab().toImage();
    QCOMPARE(shot.height(), height);
}

void StreamHealthUiTest::panelTooltip_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("address");
    // The address line keeps scheme, host and port. User name, password, path and query are left
    // out, because the path or the query can hold the stream key.
    QTest::newRow("port kept") << QStringLiteral("rtmp://user:pw@live.example.net:1935/app/SECRETKEY?k=Q")
                               << QStringLiteral("주소: rtmp://live.example.net:1935");
    QTest::newRow("no port") << QStringLiteral("rtmps://live.example.net/app/SECRETKEY")
                             << QStringLiteral("주소: rtmps://live.example.net");
    // A bare key parses as a relative URL without a host, and the next row's URL is invalid. In
    // both cases the address line is dropped instead of showing the raw text.
    QTest::newRow("no host") << QStringLiteral("SECRETKEY") << QString();
    QTest::newRow("invalid") << QStringLiteral("rtmp://[bad/SECRETKEY") << QString();
}

void StreamHealthUiTest::panelTooltip()
{
    QFETCH(QString, url);
    QFETCH(QString, address);
    Rig r;
    StreamStatusPanel panel(r.engine);
    StreamMonitor::Info info = live(2480);
    info.url = url;
    info.encoder = QStringLiteral("libx264");
    info.droppedFrames = 3;
    info.queuedFrames = 2;
    info.reconnects = 1;
    info.lastError = QStringLiteral("broken pipe");
    // The key and the password are set here as well as in the URL, so a leak from either place
    // would be caught at the end.
    StreamDestination destination;
    destination.destination = QStringLiteral("YouTube Live");
    destination.label = QStringLiteral("메인");
    destination.key = QStringLiteral("SECRETKEY");
    destination.password = QStringLiteral("pw");
    const QStringList lines =
        panel.tooltipFor(0, info, {Health::Good, Issue::None}, destination).split(QLatin1Char('\n'));
    // Slots count from 0 in the code and from 1 in the texts, so slot 0 is shown as 1.
    QCOMPARE(lines.first(), QStringLiteral("송출 1: YouTube Live · 메인"));
    QCOMPARE(lines[1], QStringLiteral("상태: 정상"));
    // With no address expected this looks for an empty line, so it also makes sure that the
    // dropped line leaves no blank one behind.
    QCOMPARE(lines.contains(address), !address.isEmpty());
    QVERIFY(lines.filter(QStringLiteral("주소")).size() == (address.isEmpty() ? 0 : 1));
    QVERIFY(lines.contains(QStringLiteral("인코더: libx264")));
    QVERIFY(lines.contains(QStringLiteral("전송률: 2.5 Mb/s · 버린 프레임: 3 · 대기열: 2프레임")));
    QVERIFY(lines.contains(QStringLiteral("재연결: 1번")));
    QVERIFY(lines.contains(QStringLiteral("마지막 오류: broken pipe")));
    QCOMPARE(lines.last(), QStringLiteral("클릭: 송출 설정 열기"));
    // Searched as one text so that the secrets are looked for in all lines, not just in the
    // address.
    const QString all = lines.join(QLatin1Char('\n'));
    QVERIFY(!all.contains(QStringLiteral("SECRETKEY")));
    QVERIFY(!all.contains(QStringLiteral("/app")));
    QVERIFY(!all.contains(QStringLiteral("pw@")));
}

void StreamHealthUiTest::panelFrameRate_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("maxFps");
    QTest::addColumn<QString>("line");
    // The cap divides the frame rate instead of replacing it: 59.94 is over 30, so every second
    // frame is used and 59.94 / 2 = 29.97. A cap of 0 means none, and a rate equal to the cap
    // stays as it is.
    QTest::newRow("59.94 capped at 30") << 59.94 << 30 << QStringLiteral("화면: 1280x720, 29.97 fps, 목표 2628 kb/s (영상 2500 + 오디오 128)");
    QTest::newRow("59.94 no cap") << 59.94 << 0 << QStringLiteral("화면: 1280x720, 59.94 fps, 목표 2628 kb/s (영상 2500 + 오디오 128)");
    QTest::newRow("30 capped at 30") << 30.0 << 30 << QStringLiteral("화면: 1280x720, 30 fps, 목표 2628 kb/s (영상 2500 + 오디오 128)");
}

void StreamHealthUiTest::panelFrameRate()
{
    QFETCH(double, rate);
    QFETCH(int, maxFps);
    QFETCH(QString, line);
    // The line is built from the settings alone, so they are complete before the engine is made,
    // and the stream info passed to the tooltip stays empty.
    Settings settings;
    settings.display.frameRate = rate;
    settings.outputs.config.streaming.streamSlots[0].quality.maxFps = maxFps;
    Engine engine(std::make_shared<ManualClock>(0), settings);
    StreamStatusPanel panel(engine);
    const QStringList lines = panel.tooltipFor(0, StreamMonitor::Info(), {}, StreamDestination()).split(QLatin1Char('\n'));
    // On failure the message shows the whole tooltip, its lines joined by bars, so the differing
    // line can be seen.
    QVERIFY2(lines.contains(line), qPrintable(lines.join(QLatin1Char('|'))));
}

void StreamHealthUiTest::panelClicks()
{
    Rig r;
    StreamStatusPanel panel(r.engine);
    panel.setMonitor(&r.monitor);
    // Slots 1 and 3 are used so that row numbers and slot numbers differ. With slots 0 and 1 a
    // signal carrying the row instead of the slot would go unnoticed.
    r.infos[1] = live(2500);
    r.infos[3] = live(2500);
    r.status(1, StreamStatus::Live, 1000);
    r.status(3, StreamStatus::Live, 1000);
    panel.resize(230, 63);
    panel.show();
    // The click positions below depend on two full rows with a gap at y = 31, so this is checked
    // before clicking.
    QCOMPARE(panel.density(), StreamStatusPanel::Density::Full);
    QSignalSpy clicked(&panel, &StreamStatusPanel::streamClicked);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(100, 31)); // the gap between the rows
    QTest::mouseClick(&panel, Qt::RightButton, {}, QPoint(100, 10));
    QCOMPARE(clicked.size(), 0);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(100, 10));
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(100, 40));
    QCOMPARE(clicked.size(), 2);
    // The signal carries the slot: the upper row stands for slot 1, the lower one for slot 3.
    QCOMPARE(clicked[0].at(0).toInt(), 1);
    QCOMPARE(clicked[1].at(0).toInt(), 3);

    // The summary row stands for the first row.
    panel.resize(230, 20);
    QCOMPARE(panel.density(), StreamStatusPanel::Density::Summary);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(100, 8));
    QCOMPARE(clicked.size(), 3);
    QCOMPARE(clicked[2].at(0).toInt(), 1);

    // A slot going Off takes its row away.
    r.status(3, StreamStatus::Off, 2000);
    QCOMPARE(panel.rows().size(), 1);
}

// ---- the stream chips ----

void StreamHealthUiTest::chipsShrinkStepByStep()
{
    Rig r;
    r.infos[0] = live(4500);
    r.infos[0].elapsedMs = 65000;
    r.status(0, StreamStatus::Live, 1000);
    const QList<StreamChips::Chip> chips = StreamChips::chipsFor(r.monitor, nullptr);
    QCOMPARE(chips.size(), 1);
    QCOMPARE(chips[0].rateText, QStringLiteral("4.5 Mb/s"));
    QCOMPARE(chips[0].timeText, QStringLiteral("01:05"));
    QVERIFY(chips[0].stateText.isEmpty());
    using L = StreamChips::Level;
    // Widths are taken from the code and not written as numbers, because they depend on the font's
    // metrics.
    const int full = StreamChips::groupWidth(chips, L::Full);
    const int noElapsed = StreamChips::groupWidth(chips, L::NoElapsed);
    const int noBitrate = StreamChips::groupWidth(chips, L::NoBitrate);
    const int summary = StreamChips::groupWidth(chips, L::Summary);
    // Each level must be narrower than the one before. Otherwise the widths used below would not
    // lead to the levels expected.
    QVERIFY(full > noElapsed && noElapsed > noBitrate && noBitrate > summary && summary > 0);
    // The summary of one chip is its name.
    QCOMPARE(StreamChips::summaryText(chips), chips[0].name);

    // A level fits at exactly its own width, and one pixel less moves on to the next. Below the
    // summary's width nothing is shown.
    const std::initializer_list<std::pair<int, L>> steps{
        {full, L::Full},       {full - 1, L::NoElapsed}, {noElapsed - 1, L::NoBitrate},
        {noBitrate - 1, L::Summary}, {summary - 1, L::Hidden}};
    for (const auto& [width, level] : steps) {
        // The previous level is given as Full, so the layout can only shrink and the 40 px margin
        // for growing, tested in chipsHysteresis, does not come into play.
        const StreamChips::Layout layout = StreamChips::layout(chips, width, 22, L::Full);
        QCOMPARE(int(layout.level), int(level));
        QCOMPARE(layout.width, StreamChips::groupWidth(chips, level));
        QCOMPARE(layout.rects.size(), level == L::Hidden ? 0 : 1);
        if (level != L::Hidden) {
            QCOMPARE(layout.rects[0].top(), 3);
            // QRect's bottom is the last row inside, so 3 to 19 is a height of 17 px, with 3 px
            // above in the 22 px bar.
            QCOMPARE(layout.rects[0].bottom(), 19);
            QCOMPARE(layout.rects[0].width(), layout.width);
        }
    }
    // Painting every level stays inside its rectangle and draws something.
    for (L level : {L::Full, L::NoElapsed, L::NoBitrate}) {
        QImage image = canvas(400, 22);
        QPainter painter(&image);
        StreamChips::paint(painter, chips[0], QRect(0, 3, StreamChips::chipWidth(chips[0], level), 17), level, true);
        // The painter is ended before the image is read, so that all drawing is finished.
        painter.end();
        QVERIFY(image != canvas(400, 22));
    }
}

// Growing to a wider level needs 40 px to spare over its width, while shrinking happens at once.
// Without that margin a bar whose width wavers around a limit would keep switching.
void StreamHealthUiTest::chipsHysteresis()
{
    Rig r;
    r.infos[0] = live(2500);
    r.infos[2] = live(2500);
    r.status(0, StreamStatus::Live, 1000);
    r.status(2, StreamStatus::Live, 1000);
    const QList<StreamChips::Chip> chips = StreamChips::chipsFor(r.monitor, nullptr);
    QCOMPARE(chips.size(), 2);
    using L = StreamChips::Level;
    const int noBitrate = StreamChips::groupWidth(chips, L::NoBitrate);
    QCOMPARE(int(StreamChips::layout(chips, noBitrate + 10, 22, L::Summary).level), int(L::Summary));
    QCOMPARE(int(StreamChips::layout(chips, noBitrate + 39, 22, L::Summary).level), int(L::Summary));
    // At 40 px to spare the layout grows one step, to the widest level that has the margin.
    QCOMPARE(int(StreamChips::layout(chips, noBitrate + 40, 22, L::Summary).level), int(L::NoBitrate));
    // Hidden never holds the layout back.
    QCOMPARE(int(StreamChips::layout(chips, noBitrate + 10, 22, L::Hidden).level), int(L::NoBitrate));
    // Two chips side by side, 4 px apart; a low bar keeps them 3 to 12.
    const StreamChips::Layout layout = StreamChips::layout(chips, noBitrate, 10, L::NoBitrate);
    QCOMPARE(layout.rects.size(), 2);
    // QRect's right is the last column inside, so 5 more leaves 4 free pixels between the chips.
    QCOMPARE(layout.rects[1].left(), layout.rects[0].right() + 5);
    // Rows 3 to 12 make a height of 10 px, which is kept although the bar itself is just 10 px
    // high.
    QCOMPARE(layout.rects[1].bottom(), 12);
    QCOMPARE(StreamChips::summaryText(chips), QStringLiteral("송출 2곳"));
}

void StreamHealthUiTest::chipsConnectingAndDrops()
{
    Rig r;
    r.setDestination(0, QStringLiteral("Custom RTMP Server"), QStringLiteral("백업"));
    r.status(0, StreamStatus::Connecting, 1000);
    QList<StreamChips::Chip> chips = StreamChips::chipsFor(r.monitor, nullptr);
    // The long destination name is shortened to RTMP, and the user's label follows to tell apart
    // several streams of that kind.
    QCOMPARE(chips[0].name, QStringLiteral("RTMP 백업"));
    QCOMPARE(chips[0].stateText, QStringLiteral("연결 중"));
    using L = StreamChips::Level;
    const QFontMetrics name(StreamChips::nameFont());
    // A connecting chip has no bitrate and no elapsed time to leave out, so its width is the same
    // at all three levels.
    const int expected = 18 + name.horizontalAdvance(chips[0].name) +
                         ui::netui::tabularAdvance(name, chips[0].stateText) + 8 + 6;
    for (L level : {L::Full, L::NoElapsed, L::NoBitrate})
        QCOMPARE(StreamChips::chipWidth(chips[0], level), expected);

    // A Live chip reserves the drops part even at 0; 12345 widens it by a cell.
    StreamChips::Chip chip;
    // The chip is filled by hand, as chipWidth needs nothing from a monitor and the drop count can
    // then be set freely.
    chip.status = StreamStatus::Live;
    chip.health = Health::Good;
    chip.name = QStringLiteral("YouTube");
    const int none = StreamChips::chipWidth(chip, L::NoBitrate);
    const QFontMetrics digit(StreamChips::digitFont());
    const QFontMetrics badge(theme::uiFont(9, true));
    // The drops part has room for four digit cells from the start, so the chips beside it do not
    // move while the count grows from 0 to 9999.
    QCOMPARE(none, badge.horizontalAdvance(QStringLiteral("LIVE")) + 6 + 23 + name.horizontalAdvance(chip.name) +
                       digit.horizontalAdvance(QStringLiteral("끊김")) +
                       ui::netui::tabularAdvance(digit, QStringLiteral("0000")) + 3 + 8 + 6);
    chip.droppedTotal = 1234;
    QCOMPARE(StreamChips::chipWidth(chip, L::NoBitrate), none);
    chip.droppedTotal = 12345;
    QCOMPARE(StreamChips::chipWidth(chip, L::NoBitrate),
             none + ui::netui::tabularAdvance(digit, QStringLiteral("12345")) -
                 ui::netui::tabularAdvance(digit, QStringLiteral("0000")));

    // Reconnecting counts the time since the drop.
    r.infos[0] = live(2500);
    r.status(0, StreamStatus::Live, 2000);
    r.status(0, StreamStatus::Reconnecting, 3000);
    // The drop was at 3000 ms, so at 10000 ms the text shows 7 s.
    r.refresh(10000);
    chips = StreamChips::chipsFor(r.monitor, nullptr);
    QCOMPARE(chips[0].stateText, QStringLiteral("다시 연결 중 0:07"));
    QCOMPARE(chips[0].health, Health::Bad);
}

void StreamHealthUiTest::chipsLinkLine()
{
    Rig r;
    r.infos[0] = live(2500);
    r.infos[0].droppedFrames = 4;
    r.infos[0].queuedFrames = 3;
    r.status(0, StreamStatus::Live, 1000);
    QStringList lines = StreamChips::chipsFor(r.monitor, nullptr)[0].tooltip.split(QLatin1Char('\n'));
    // Without a network monitor the connection line shows a dash. The target of 2.6 Mb/s is video
    // and audio together, 2628 kb/s.
    QCOMPARE(lines, (QStringList{QStringLiteral("송출 1 · RTMP"), QStringLiteral("상태: 정상"),
                                 QStringLiteral("전송률 2.5 Mb/s / 목표 2.6 Mb/s"),
                                 QStringLiteral("끊긴 프레임 4 (최근 1분 4)"), QStringLiteral("대기열 3/10"),
                                 QStringLiteral("회선: -"), QStringLiteral("다시 연결: 0번"),
                                 QStringLiteral("클릭: 송출 상태 창")}));

    // The factory returns no backend, so the links are those put into the tracker below and the
    // result does not depend on the machine.
    net::NetworkMonitor network([] { return std::unique_ptr<net::Backend>(); });
    net::Link wired = link(QStringLiteral("eth0"), net::Kind::Wired);
    QCOMPARE(StreamChips::linkLabel(&network), QString());
    network.tracker.links = {wired};
    QCOMPARE(StreamChips::linkLabel(&network), QString()); // no default route
    network.tracker.links[0].isDefaultRoute = true;
    // The label comes from the slot map, so the link needs its slot before it can be called LAN 1.
    network.slotMap.assign(network.tracker.links);
    // Filled beforehand to show that the call overwrites the text.
    QString send = QStringLiteral("stale");
    QCOMPARE(StreamChips::linkLabel(&network, &send), QStringLiteral("LAN 1"));
    QCOMPARE(send, QStringLiteral("2.5 Mb/s"));
    lines = StreamChips::chipsFor(r.monitor, &network)[0].tooltip.split(QLatin1Char('\n'));
    QVERIFY(lines.contains(QStringLiteral("회선: LAN 1 (보내기 2.5 Mb/s)")));
    // A negative rate is unknown, so the tooltip names the link and leaves out the bracket with
    // the rate.
    network.tracker.links[0].txRate = -1;
    lines = StreamChips::chipsFor(r.monitor, &network)[0].tooltip.split(QLatin1Char('\n'));
    QVERIFY(lines.contains(QStringLiteral("회선: LAN 1")));
    // The link is still marked as the default route, but one that is gone gives no label, and the
    // send text is emptied so that no old rate stays on show.
    network.tracker.links[0].present = false;
    QCOMPARE(StreamChips::linkLabel(&network, &send), QString());
    QVERIFY(send.isEmpty());
}

void StreamHealthUiTest::chipsSummary()
{
    StreamChips::Chip good;
    good.slot = 0;
    good.health = Health::Good;
    good.status = StreamStatus::Live;
    StreamChips::Chip bad = good;
    bad.slot = 3;
    bad.health = Health::Bad;
    bad.status = StreamStatus::Reconnecting;
    StreamChips::Chip odd = good;
    // A value outside the named ones. It must not win merely because its number is the highest:
    // alone it counts as Off, and beside a good chip the result is Good.
    odd.health = Health(9);
    QCOMPARE(StreamChips::worst({}), Health::Off);
    QCOMPARE(StreamChips::worst({good, bad}), Health::Bad);
    QCOMPARE(StreamChips::worst({odd}), Health::Off);
    QCOMPARE(StreamChips::worst({odd, good}), Health::Good);
    QCOMPARE(int(StreamChips::layout({}, 500, 22, StreamChips::Level::Full).level), int(StreamChips::Level::Hidden));

    // The summary of an alarmed group is drawn red.
    QImage image = canvas(200, 22);
    QPainter painter(&image);
    StreamChips::paintSummary(painter, {good, bad}, QRect(0, 3, 120, 17), false);
    painter.end();
    bool red = false;
    // Row 3 is the top edge of the rectangle. One clearly red pixel is enough, so the exact shade
    // in the theme may change.
    for (int x = 0; x < 120 && !red; ++x)
        red = image.pixelColor(x, 3).red() > 150 && image.pixelColor(x, 3).green() < 90;
    QVERIFY(red);
}

// ---- the network chips ----

void StreamHealthUiTest::signalBars_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("bars");
    // The range is split into thirds, tested at both sides of each limit: 33 gives one bar, 34
    // two, 67 three. 0 percent is a known signal with no bars, a negative one is unknown and gives
    // -1.
    for (const auto& [percent, bars] :
         std::initializer_list<std::pair<int, int>>{{-5, -1}, {0, 0}, {1, 1}, {33, 1}, {34, 2}, {66, 2}, {67, 3}, {100, 3}})
        QTest::addRow("%d", percent) << percent << bars;
}

void StreamHealthUiTest::signalBars()
{
    QFETCH(int, percent);
    QFETCH(int, bars);
    QCOMPARE(ui::netui::signalBars(percent), bars);
}

void StreamHealthUiTest::netChipsWithoutLinks()
{
    const QList<ui::netui::Chip> chips = ui::netui::chipsFor({}, net::SlotMap(), 1000);
    // The chips are fixed places, not a list of links: four for LAN and the last, 4, for Wi-Fi.
    // All five exist even with no link at all, marked inactive.
    QCOMPARE(chips.size(), 5);
    const QString help = QStringLiteral("\n\n숫자: ↑ 보내기 / ↓ 받기, kb/s (M = Mb/s, G = Gb/s)\n클릭: 네트워크 상태 창 (연결별 그래프·지연)");
    for (int i = 0; i < 5; ++i) {
        const ui::netui::Chip& chip = chips[i];
        QCOMPARE(chip.slot, i);
        QVERIFY(!chip.active);
        QCOMPARE(chip.health, net::Health::Down);
        QCOMPARE(chip.kind, i == 4 ? net::Kind::WiFi : net::Kind::Wired);
        const QString first =
            i == 4 ? QStringLiteral("Wi-Fi — 무선 어댑터 없음")
                   : QStringLiteral("LAN %1 — 비어 있음 (유선 연결을 꽂으면 빈 LAN 칸을 차례로 받고, 그 번호를 기억합니다)")
                         .arg(i + 1);
        QCOMPARE(chip.tooltip, first + help);
    }
    QCOMPARE(chips[4].label, QStringLiteral("Wi-Fi"));
    QCOMPARE(chips[2].shortLabel, QStringLiteral("L3"));
}

void StreamHealthUiTest::netChipsOfLinks()
{
    net::Link wired = link(QStringLiteral("eth0"), net::Kind::Wired);
    wired.isDefaultRoute = true;
    wired.rxLinkSpeed = 1000000000;
    wired.txLinkSpeed = 1000000000;
    net::Link wifi = link(QStringLiteral("wlan0"), net::Kind::WiFi);
    wifi.hasWifi = true;
    wifi.ssid = QStringLiteral("studio");
    wifi.signalPercent = 50;
    wifi.rssi = -60;
    wifi.channel = 36;
    wifi.band = QStringLiteral("5 GHz");
    // Only the state is changed, so this link keeps its address and rates. That is why its chip
    // below still has a rate to show.
    net::Link down = link(QStringLiteral("eth1"), net::Kind::Wired);
    down.state = net::LinkState::Down;
    const QList<net::Link> links{wired, wifi, down};
    net::SlotMap map;
    // Wired links take the LAN places in order, so eth0 becomes LAN 1 and eth1 LAN 2, while the
    // Wi-Fi link goes to place 4.
    map.assign(links);
    const QList<ui::netui::Chip> chips = ui::netui::chipsFor(links, map, 1000);
    const ui::netui::Chip& lan1 = chips[map.slotOf(QStringLiteral("eth0"))];
    QVERIFY(lan1.active);
    QVERIFY(lan1.defaultRoute);
    QCOMPARE(lan1.up, QStringLiteral("2500"));
    QCOMPARE(lan1.down, QStringLiteral("1200"));
    // A wired link has no signal to show, which -1 tells apart from a Wi-Fi signal of 0 bars.
    QCOMPARE(lan1.bars, -1);
    const QStringList lines = lan1.tooltip.split(QLatin1Char('\n'));
    // Only the start is compared: what stands in the bracket is not part of this test.
    QVERIFY(lines[0].startsWith(QStringLiteral("LAN 1 — eth0   ◆ 기본 경로 (")));
    QCOMPARE(lines[1], QStringLiteral("유선 LAN · 연결됨 · 링크 1 Gb/s"));
    QCOMPARE(lines[2], QStringLiteral("IPv4 192.168.1.20"));
    QCOMPARE(lines[3], QStringLiteral("보내기 2.5 Mb/s · 받기 1.2 Mb/s"));

    const ui::netui::Chip& w = chips[4];
    QVERIFY(w.active);
    // 50 percent lies between 34 and 66, hence two bars.
    QCOMPARE(w.bars, 2);
    QVERIFY(w.tooltip.contains(QStringLiteral("SSID studio · 신호 50 % (-60 dBm) · 채널 36 · 5 GHz")));

    // A present link that is down: inactive, yet with its health, rates and tooltip.
    const ui::netui::Chip& d = chips[map.slotOf(QStringLiteral("eth1"))];
    QVERIFY(!d.active);
    QVERIFY(!d.defaultRoute);
    QCOMPARE(d.health, net::Health::Down);
    QCOMPARE(d.up, QStringLiteral("2500"));
    QVERIFY(d.tooltip.startsWith(QStringLiteral("LAN 2 — eth1\n유선 LAN · 케이블 빠짐")));

    QCOMPARE(ui::netui::labelFor(QStringLiteral("eth0"), map, wired), QStringLiteral("LAN 1"));
    net::Link extra = link(QStringLiteral("eth9"), net::Kind::Wired);
    // This link was not given to the map and has no place, so it gets the general label. Being
    // virtual comes before that, as the next check shows.
    QCOMPARE(ui::netui::labelFor(extra.id, map, extra), QStringLiteral("LAN +"));
    extra.isVirtual = true;
    QCOMPARE(ui::netui::labelFor(extra.id, map, extra), QStringLiteral("가상"));

    // Inactive chips draw nothing, active ones their glyph and label.
    QImage image = canvas(200, 22);
    QPainter painter(&image);
    ui::netui::paintChip(painter, d, QRect(0, 3, 150, 17), ui::netui::Level::Full, false);
    // The inactive chip is painted first, while the canvas is still black, so any pixel it touched
    // would show here.
    QCOMPARE(image, canvas(200, 22));
    ui::netui::paintChip(painter, lan1, QRect(0, 3, 150, 17), ui::netui::Level::Full, false);
    painter.end();
    QVERIFY(image != canvas(200, 22));
}

// Digits are laid out in cells as wide as the widest digit, so a changing number keeps its width
// as long as its length stays the same.
void StreamHealthUiTest::tabularAdvance()
{
    const QFontMetrics digit(ui::netui::digitFont());
    int cell = 0;
    for (char c = '0'; c <= '9'; ++c)
        cell = std::max(cell, digit.horizontalAdvance(QLatin1Char(c)));
    // Three digits take a cell each, while the point and the letter keep their own widths.
    QCOMPARE(ui::netui::tabularAdvance(digit, QStringLiteral("12.3M")),
             3 * cell + digit.horizontalAdvance(QLatin1Char('.')) + digit.horizontalAdvance(QLatin1Char('M')));
    QCOMPARE(ui::netui::tabularAdvance(digit, QString()), 0);
    QCOMPARE(ui::netui::tabularAdvance(digit, QStringLiteral("11")), ui::netui::tabularAdvance(digit, QStringLiteral("88")));
    // A non-ASCII decimal digit takes a cell too.
    QCOMPARE(ui::netui::tabularAdvance(digit, QStringLiteral("\u0661")), cell);
    // The field for a rate has room for four digits and a unit letter.
    QCOMPARE(ui::netui::fieldWidth(digit), ui::netui::tabularAdvance(digit, QStringLiteral("9999M")));
}

void StreamHealthUiTest::netLayout()
{
    using ui::netui::Level;
    const QFontMetrics label(ui::netui::labelFont());
    const QFontMetrics digit(ui::netui::digitFont());
    const int full = ui::netui::groupWidth(Level::Full, 2, label, digit);
    const int compact = ui::netui::groupWidth(Level::Compact, 2, label, digit);
    QVERIFY(full > compact);
    // Two glyph chips come to 52 px, a fixed figure, whereas the wider levels are compared with
    // each other because they depend on the fonts.
    QCOMPARE(ui::netui::groupWidth(Level::Glyph, 2, label, digit), 52);
    QCOMPARE(ui::netui::groupWidth(Level::Hidden, 2, label, digit), 0);
    QCOMPARE(ui::netui::groupWidth(Level::Full, 0, label, digit), 0);

    QCOMPARE(ui::netui::layoutChips(2, full - 1, 22, label, digit, Level::Full).level, Level::Compact);
    // The same margin as for the stream chips: 39 px to spare keeps Compact, 40 px lets it grow to
    // Full. Coming from Hidden no margin is asked for.
    QCOMPARE(ui::netui::layoutChips(2, full + 39, 22, label, digit, Level::Compact).level, Level::Compact);
    QCOMPARE(ui::netui::layoutChips(2, full + 40, 22, label, digit, Level::Compact).level, Level::Full);
    QCOMPARE(ui::netui::layoutChips(2, full + 10, 22, label, digit, Level::Hidden).level, Level::Full);
    // One pixel under the 52 of the narrowest level, so nothing is shown.
    QCOMPARE(ui::netui::layoutChips(2, 51, 22, label, digit, Level::Full).level, Level::Hidden);
    QCOMPARE(ui::netui::layoutChips(0, 2000, 22, label, digit, Level::Full).level, Level::Hidden);

    const ui::netui::ChipLayout wide = ui::netui::layoutChips(2, full, 22, label, digit, Level::Full);
    QCOMPARE(wide.width, full);
    QCOMPARE(wide.chips.size(), 2);
    QCOMPARE(wide.chips[1].left(), wide.chipWidth + 4);
    QCOMPARE(wide.chips[0].top(), 3);
    QCOMPARE(wide.chips[0].bottom(), 19);
    // The unit text starts after one free pixel and ends at full - 1, the last column of the
    // group, so the group's width is used up exactly.
    QCOMPARE(wide.unit.left(), wide.chips[1].right() + 2);
    QCOMPARE(wide.unit.right(), full - 1);
    // 60 px is enough for the 52 of two glyphs but not for Compact. The low bar keeps the chips at
    // 10 px, rows 3 to 12, and there is no unit text at this level.
    const ui::netui::ChipLayout low = ui::netui::layoutChips(2, 60, 10, label, digit, Level::Full);
    QCOMPARE(low.level, Level::Glyph);
    QCOMPARE(low.chips[0].top(), 3);
    QCOMPARE(low.chips[0].bottom(), 12);
    QVERIFY(low.unit.isNull());
}

void StreamHealthUiTest::sparklineScale()
{
    const QList<double> zeros(20, 0.0);
    // All zero: the scale is 8000, the lines along the bottom.
    QCOMPARE(sparkline(zeros, zeros, 0), sparkline(zeros, zeros, 8000));
    // Shows that the scale can be seen in the picture. Without this check the comparison above
    // could pass with any scale.
    QVERIFY(sparkline(zeros, zeros, 0) != sparkline(zeros, zeros, 16000));
    const QImage flat = sparkline(zeros, {}, 8000);
    // The second list is empty, so a greenish pixel near the bottom right has to come from the
    // first list's line.
    QVERIFY(flat.pixelColor(110, 38).green() > flat.pixelColor(110, 38).red() + 40);
    // The largest value times 1.15.
    const QList<double> rising{1000, 5000, 10000};
    // 10000 * 1.15 = 11500, which leaves some room above the highest point.
    QCOMPARE(sparkline(rising, zeros, 0), sparkline(rising, zeros, 11500));
    // One sample draws nothing but background, outline and scale.
    QCOMPARE(sparkline({5000}, {3000}, 8000), sparkline({}, {}, 8000));
}

// Creates the QApplication that the widgets, fonts and theme need, then runs the tests. The moc
// file is included after it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(StreamHealthUiTest)
#include "tst_streamhealthui.moc"
