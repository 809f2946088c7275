// The stream alerts, the alert band and toast, the stream health window and
// the network window, offscreen: the stream monitor on a manual clock and a
// fake information source, the network monitor over links built here (its
// probes aimed at a closed loopback port; the machine's links are never read).
#include "i18n/fonts.h"
#include "i18n/languages.h"
#include "platform/net/networkmonitor.h"
#include "platform/net/probe.h"
#include "platform/net/slotmap.h"
#include "ui/outputs/networkwindow.h"
#include "ui/outputs/streamalerts.h"
#include "ui/outputs/streamhealthwindow.h"
#include "ui/outputs/streamstatuspanel.h"
#include "ui/outputs/tests/streamrig.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tolv;
using streamhealth::Health;
using streamhealth::Issue;
using ui::AlertBand;
using ui::CallAlert;
using ui::StreamAlertBand;
using ui::StreamAlerts;
using ui::StreamHealthWindow;
using ui::StreamMonitor;
using Rig = test::StreamRig;
using Kind = AlertBand::Kind;
namespace net = platform::net;

namespace {

// Slot n live at t, with drops so that its health is a warning.
void unstable(Rig& r, int n, qint64 t)
{
    // The slot goes live one second before t, and the drop counter grows only after that. The five
    // drops therefore count as new ones on top of a live baseline and the refresh at t turns the
    // verdict into a warning.
    r.infos[size_t(n)] = test::liveInfo(2500);
    r.status(n, StreamStatus::Live, t - 1000);
    // Adds to the counter because droppedFrames is a running total. The alert text later reports
    // the growth, 5, as the drops of the last ten seconds.
    r.infos[size_t(n)].droppedFrames += 5;
    r.refresh(t);
}

// A retryInMs of -1 stands for no retry timer, in which case the texts leave out the seconds until
// the next attempt.
void down(Rig& r, int n, qint64 t, qint64 retryInMs = -1)
{
    // Starts from a blank Info so that no bitrate, queue or drop count of an earlier live stream
    // survives into the outage. The status is then set both in the information source and through
    // the rig, so the two agree when the monitor looks.
    r.infos[size_t(n)] = StreamMonitor::Info();
    r.infos[size_t(n)].status = StreamStatus::Reconnecting;
    r.infos[size_t(n)].retryInMs = retryInMs;
    r.status(n, StreamStatus::Reconnecting, t);
}

net::Link link(const QString& id, net::Kind kind)
{
    // The address comes from a block reserved for documentation, so it cannot be that of a real
    // machine. Tests that need a link in another state change the returned copy.
    return test::upLink(id, kind, QStringLiteral("192.0.2.20"));
}

std::unique_ptr<net::NetworkMonitor> fakeNetwork()
{
    // The factory hands back a null backend, so no system source fills the link list. The tests
    // write tracker.links themselves, and call slotMap.assign() where they need numbered names
    // such as LAN 1.
    return std::make_unique<net::NetworkMonitor>([] { return std::unique_ptr<net::Backend>(); });
}

QImage grab(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. The black fill gives anything the widget leaves
    // unpainted a known colour, so that pixel comparisons repeat from run to run.
    image.fill(Qt::black);
    widget.render(&image);
    return image;
}

// The alerts over a rig's monitor and their band, 1000 x 42 and shown.
struct ShownBand {
    // The member order matters: the alerts refer to the rig's monitor and the band refers to the
    // alerts. Members are built from top to bottom and destroyed in reverse, so whatever is
    // referred to outlives its user.
    Rig r;
    StreamAlerts alerts{r.monitor};
    StreamAlertBand band{alerts};
    ShownBand()
    {
        // The pixel and geometry checks count from this size. With a height of 42, buttons 26 high
        // sit at y = 8, which leaves 8 above and below.
        band.resize(1000, 42);
        band.show();
    }
};

} // namespace

// Qt Test calls the private slots in the order of their declaration. Each test builds its own rig
// or network monitor on the stack or heap, so what they share is process-wide: the settings
// directory, the environment variables, the theme and the installed language. A test that changes
// the language or the probe target puts it back through a scope guard.
class StreamWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. A failed QVERIFY here makes Qt Test skip the tests, so none of
    // them runs against the user's own settings.
    void initTestCase()
    {
        QVERIFY(settingsDir_.isValid());
        qputenv("ZEVO_SETTINGS_DIR", settingsDir_.path().toUtf8());
        // A QSettings built without arguments uses this default format, and setPath does not
        // affect objects that exist already. Both calls therefore come before any window or
        // monitor is created; virtualCheckBoxStoresTheChoice() reads its key back through such an
        // object.
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
        // A closed loopback port: every probe fails at once, nothing leaves.
        qputenv("TOLV_NET_PROBE_TARGET", "127.0.0.1:1");
        // The fonts and the theme come before the first widget: sizes are compared with font
        // metrics and pixels with palette colours.
        QVERIFY(fonts::ensureBundled());
        theme::apply(*qApp);
    }

    void twoDownNameTheLowerAndTheShownKeepsTheBand();
    void downBeatsUnstable();
    void dismissedWarningStaysHiddenUntilHealthChanges();
    void aQueueNamesWhatFallsBehind();
    void unstableBandLingersThreeSeconds();
    // A slot whose name ends in _data fills the table for the slot of the same name without the
    // ending, which then runs once for each row.
    void retryPart_data();
    void retryPart();
    void downDetailTexts();
    void lowerKbps_data();
    void lowerKbps();
    void recoveryText();
    void recordingBand_data();
    void recordingBand();
    void recordingBandRanksBetweenDownAndUnstable();

    void callBandRanksAfterTheRecording();
    void bandButtonsAndGeometry();
    void bandStylesAndTint();
    void toastTimesOutAndClosesOnClick();

    void healthWindowEmpty();
    void healthWindowSelectsAndKeepsTabs();
    void srtNote_data();
    void srtNote();
    void reconnectingStateTexts();
    void queueColours_data();
    void queueColours();
    void graphScaleTicksAndGaps();
    void linkCardWhenNetworkGoes();

    void networkCardOrderAndHeights();
    void latencyTexts();
    void noProbeTargetJudgesNoLink();
    void downLinkAndWifiOff();
    void virtualCheckBoxStoresTheChoice();
    void monitorGoesBeforeTheWindow();

private:
    // Removes the directory when the test object is destroyed, so it has to live as long as the
    // tests that write settings.
    QTemporaryDir settingsDir_;
};

// ---- alerts

void StreamWindowsTest::twoDownNameTheLowerAndTheShownKeepsTheBand()
{
    {
        Rig r;
        r.infos[0] = test::liveInfo(2500);
        r.infos[1] = test::liveInfo(2500);
        r.status(0, StreamStatus::Live, 1000);
        r.status(1, StreamStatus::Live, 1000);
        StreamAlerts alerts(r.monitor);
        // Both go down in one refresh: the lower slot wins.
        r.infos[0].status = r.infos[1].status = StreamStatus::Reconnecting;
        // The engine is told directly instead of through the rig's status() with a time of its
        // own, so that one refresh at 3000 finds both slots down and neither has a head start.
        r.engine.setStreamStatus(0, StreamStatus::Reconnecting, QString());
        r.engine.setStreamStatus(1, StreamStatus::Reconnecting, QString());
        r.refresh(3000);
        QCOMPARE(alerts.band().kind, Kind::Down);
        QCOMPARE(alerts.band().slot, 0);
        // The count leaves out the slot that is named: two are down, one is in the title, one
        // remains.
        QCOMPARE(alerts.band().others, 1);
        // Compares the title just up to the dash, because the reconnect text that follows it is
        // the business of retryPart().
        QVERIFY(alerts.band().title.startsWith(
            QStringLiteral("송출 끊김 · %1 외 1곳 — ").arg(r.monitor.slot(0).name())));
    }
    {
        Rig r;
        r.infos[0] = test::liveInfo(2500);
        r.status(0, StreamStatus::Live, 1000);
        StreamAlerts alerts(r.monitor);
        // Slot 1 is down a full second before slot 0. The order of events, not the slot number,
        // now decides which one is shown.
        down(r, 1, 2000);
        QCOMPARE(alerts.band().slot, 1);
        QCOMPARE(alerts.band().others, 0);
        QSignalSpy changed(&alerts, &StreamAlerts::bandChanged);
        down(r, 0, 3000);
        // The slot already shown keeps the band, now naming one more.
        QCOMPARE(alerts.band().slot, 1);
        // Kind and slot are unchanged, yet the band differs in its count. bandChanged has to come
        // for that too, or the painted title would go on naming one stream.
        QCOMPARE(alerts.band().others, 1);
        // Asks for at least one signal and leaves open how many a single refresh may send.
        QVERIFY(changed.size() >= 1);
    }
}

void StreamWindowsTest::downBeatsUnstable()
{
    Rig r;
    StreamAlerts alerts(r.monitor);
    unstable(r, 0, 2000);
    QCOMPARE(alerts.band().kind, Kind::Unstable);
    QCOMPARE(alerts.band().slot, 0);
    down(r, 3, 2500);
    QCOMPARE(alerts.band().kind, Kind::Down);
    QCOMPARE(alerts.band().slot, 3);
    // Slot 0 is still in trouble but not down, so it is not counted: the others of a down band are
    // other streams that are down.
    QCOMPARE(alerts.band().others, 0);
    // An outage carries no advice on bitrate. Zero stands for no recommendation, which fits the
    // lower button being hidden on a down band.
    QCOMPARE(alerts.band().recommendedKbps, 0);
}

// A growing queue while sending takes little of the time is this
// computer's encoding, not the connection; the band and the health window
// say which.
void StreamWindowsTest::aQueueNamesWhatFallsBehind()
{
    Rig r;
    StreamAlerts alerts(r.monitor);
    r.infos[0] = test::liveInfo(2500);
    r.status(0, StreamStatus::Live, 0);
    // The queue is full from here on, 10 of 10, and stays so to the end. What changes the named
    // cause is the growth of writingMs, the running total of time spent sending.
    r.infos[0].queuedFrames = 10;
    r.infos[0].writingMs = 0;
    r.refresh(1000);
    // Between 1000 and 2000 the total grows by 120 ms, about an eighth of the second. Frames pile
    // up although sending is mostly idle, so the verdict is EncoderBacklog.
    r.infos[0].writingMs = 120;
    r.refresh(2000);
    QCOMPARE(r.monitor.slot(0).verdict.issue, Issue::EncoderBacklog);
    QCOMPARE(alerts.band().kind, Kind::Unstable);
    QVERIFY2(alerts.band().detail.startsWith(QStringLiteral("이 컴퓨터가 영상을 만드는 속도를 못 따라갑니다 · 대기열 10/10")),
             qPrintable(alerts.band().detail));
    // The state text carries the cause without the queue figures, so it is compared whole, while
    // the band's detail is compared by its beginning.
    QCOMPARE(ui::StreamHealthWindow::stateText(r.monitor.slot(0)),
             QStringLiteral("불안정 · 이 컴퓨터가 영상을 만드는 속도를 못 따라갑니다"));

    // Sending that takes the time is the connection.
    r.infos[0].writingMs = 2100;
    r.refresh(3000);
    // From 3000 to 4000 the total grows by 950 ms in 1000 ms. Sending takes nearly all of the
    // time, and the same full queue is now blamed on the connection.
    r.infos[0].writingMs = 3050;
    r.refresh(4000);
    QCOMPARE(r.monitor.slot(0).verdict.issue, Issue::Backlog);
    QVERIFY(alerts.band().detail.startsWith(QStringLiteral("인터넷이 보내는 속도를 못 따라갑니다")));
}

void StreamWindowsTest::dismissedWarningStaysHiddenUntilHealthChanges()
{
    Rig r;
    StreamAlerts alerts(r.monitor);
    unstable(r, 0, 2000);
    QCOMPARE(r.monitor.slot(0).verdict.issue, Issue::DroppedFrames);
    QCOMPARE(alerts.band().kind, Kind::Unstable);
    QVERIFY(alerts.band().detail.startsWith(QStringLiteral("프레임이 끊기고 있습니다 · 최근 10초 끊긴 프레임 5")));
    alerts.dismiss();
    // Dismissing acts at once, without a refresh in between.
    QCOMPARE(alerts.band().kind, Kind::None);
    // A time of -1 means that no band is shown. Zero could not serve, since it is a valid reading
    // of the manual clock.
    QCOMPARE(alerts.bandSince(), -1);

    // Another warning issue of the same slot stays hidden.
    r.infos[0].queuedFrames = 10;
    // The drops are still within ten seconds at 3000, so two causes hold together and Backlog is
    // the one reported. The changed issue must not undo the dismissal, which belongs to the slot's
    // warning and not to one cause.
    r.refresh(3000);
    QCOMPARE(r.monitor.slot(0).verdict.issue, Issue::Backlog);
    QCOMPARE(alerts.band().kind, Kind::None);

    // Good, then a warning again: back.
    r.infos[0].queuedFrames = 0;
    // The verdict is Good at 9000, 7 s after the drops were taken in. This passage through Good is
    // what ends the dismissal.
    r.refresh(9000);
    QCOMPARE(r.monitor.slot(0).verdict.health, Health::Good);
    // A warning that was dismissed does not come back for the lingering time when it ends.
    QCOMPARE(alerts.band().kind, Kind::None);
    r.infos[0].queuedFrames = 10;
    // The same slot and the same cause as the hidden warning, but after a Good verdict it counts
    // as a new one.
    r.refresh(10000);
    QCOMPARE(alerts.band().kind, Kind::Unstable);
    QVERIFY(alerts.band().detail.contains(QStringLiteral("대기열 10/10")));

    // A down alert cannot be hidden.
    down(r, 1, 11000);
    // With slot 1 down, dismiss() changes nothing: the band stays Down. The close button is hidden
    // on such a band for the same reason, as bandButtonsAndGeometry() checks.
    alerts.dismiss();
    QCOMPARE(alerts.band().kind, Kind::Down);
}

void StreamWindowsTest::unstableBandLingersThreeSeconds()
{
    Rig r;
    r.infos[0] = test::liveInfo(2500);
    r.status(0, StreamStatus::Live, 1000);
    StreamAlerts alerts(r.monitor);
    r.infos[0].queuedFrames = 10;
    r.refresh(2000);
    QCOMPARE(alerts.band().kind, Kind::Unstable);
    // The band keeps the clock time at which it was raised, not the time of the latest refresh.
    QCOMPARE(alerts.bandSince(), 2000);
    r.infos[0].queuedFrames = 0;
    r.refresh(3000);
    QCOMPARE(r.monitor.slot(0).verdict.health, Health::Good);
    QCOMPARE(alerts.band().kind, Kind::Unstable);
    // The three seconds run from 2000 and not from the recovery seen at 3000, which would give
    // 6000. At 4999 there have been 2999 ms, so the band stays; at 5000 the full 3000 ms are over
    // and it goes.
    r.refresh(4999);
    QCOMPARE(alerts.band().kind, Kind::Unstable);
    r.refresh(5000);
    QCOMPARE(alerts.band().kind, Kind::None);
    QCOMPARE(alerts.bandSince(), -1);

    // Turning Off ends the linger at once.
    r.infos[0].queuedFrames = 10;
    r.refresh(6000);
    QCOMPARE(alerts.band().kind, Kind::Unstable);
    r.infos[0] = StreamMonitor::Info();
    // Only 500 ms after the warning of 6000, when lingering would have kept the band until 9000. A
    // stream that was switched off has nothing left to warn about.
    r.status(0, StreamStatus::Off, 6500);
    QCOMPARE(alerts.band().kind, Kind::None);
}

void StreamWindowsTest::retryPart_data()
{
    QTest::addColumn<qint64>("retryInMs");
    QTest::addColumn<QString>("tail");
    // The seconds are rounded up and are at least 1: 1500 ms gives 2, 2001 ms gives 3, and 0 ms
    // still gives 1 so that the text does not promise a retry in zero seconds. With -1 the whole
    // part is left out.
    QTest::newRow("1500 ms") << qint64(1500) << QStringLiteral("다시 연결 중 (1번째 시도) · 2초 뒤");
    QTest::newRow("0 ms") << qint64(0) << QStringLiteral("다시 연결 중 (1번째 시도) · 1초 뒤");
    QTest::newRow("2001 ms") << qint64(2001) << QStringLiteral("다시 연결 중 (1번째 시도) · 3초 뒤");
    QTest::newRow("no timer") << qint64(-1) << QStringLiteral("다시 연결 중 (1번째 시도)");
}

void StreamWindowsTest::retryPart()
{
    QFETCH(qint64, retryInMs);
    QFETCH(QString, tail);
    Rig r;
    StreamAlerts alerts(r.monitor);
    // No rig time passes after this call, so the attempt is the first and the remaining time is
    // the value of the row.
    down(r, 2, 1000, retryInMs);
    const QString name = r.monitor.slot(2).name();
    QCOMPARE(alerts.band().title, QStringLiteral("송출 끊김 · %1 — %2").arg(name, tail));
    // The health window's state text says the same.
    QCOMPARE(StreamHealthWindow::stateText(r.monitor.slot(2)), tail);
}

void StreamWindowsTest::downDetailTexts()
{
    Rig r;
    StreamAlerts alerts(r.monitor);
    down(r, 0, 1000);
    // The outage began at 1000, so at 66000 it has lasted 65 s, written 1:05. Seconds have two
    // digits and minutes no leading zero.
    r.refresh(66000);
    QCOMPARE(alerts.band().detail, QStringLiteral("끊긴 지 1:05"));
    // A running recording is put before the duration as reassurance. The refresh is needed because
    // the detail is composed from the state of that moment.
    r.engine.setRecording2Status(true, QStringLiteral("/tmp/x.mp4"));
    r.refresh(67000);
    QCOMPARE(alerts.band().detail, QStringLiteral("녹화는 계속됩니다 · 끊긴 지 1:06"));
    r.infos[1] = test::liveInfo(2500);
    // A second stream that is live joins the recording in one sentence; ending the recording
    // afterwards leaves the streams alone in it. The outage keeps counting from 1000 throughout,
    // so the change of wording does not restart the time.
    r.status(1, StreamStatus::Live, 68000);
    QCOMPARE(alerts.band().detail, QStringLiteral("녹화와 다른 송출은 계속됩니다 · 끊긴 지 1:07"));
    r.engine.setRecording2Status(false, QString());
    r.refresh(69000);
    QCOMPARE(alerts.band().detail, QStringLiteral("다른 송출은 계속됩니다 · 끊긴 지 1:08"));
    // Slots count from 0 in the code and from 1 for the user, so slot 0 reads as number 1.
    QCOMPARE(alerts.band().tooltip, QStringLiteral("송출 1 · %1").arg(r.monitor.slot(0).name()));
}

void StreamWindowsTest::lowerKbps_data()
{
    QTest::addColumn<int>("video");
    QTest::addColumn<int>("suggested");
    // The rows agree with three quarters of the video rate taken to a multiple of 500 and not
    // below 500. For 6000 that is 4500 exactly; 2500 gives 1875 and so 2000; 1000 gives 750 and so
    // 1000. For 300 and 250 the floor of 500 holds even though the rate itself is below it.
    QTest::newRow("6000") << 6000 << 4500;
    QTest::newRow("2500") << 2500 << 2000;
    QTest::newRow("1000") << 1000 << 1000;
    QTest::newRow("300") << 300 << 500;
    QTest::newRow("250") << 250 << 500;
}

void StreamWindowsTest::lowerKbps()
{
    QFETCH(int, video);
    QFETCH(int, suggested);
    QCOMPARE(StreamAlerts::lowerKbps(video), suggested);
}

void StreamWindowsTest::recoveryText()
{
    Rig r;
    StreamAlerts alerts(r.monitor);
    QSignalSpy recovered(&alerts, &StreamAlerts::recovered);
    r.infos[0] = test::liveInfo(2500);
    r.status(0, StreamStatus::Live, 1000);
    down(r, 0, 2000);
    r.infos[0] = test::liveInfo(2500);
    r.status(0, StreamStatus::Live, 9000);
    // Exactly one signal in all: the first start at 1000 is not a recovery, since nothing was down
    // before it. The size is checked first because the next lines index into the list.
    QCOMPARE(recovered.size(), 1);
    QCOMPARE(recovered[0][0].toInt(), 0);
    // Down at 2000 and live again at 9000 makes 7 s, written 0:07.
    QCOMPARE(recovered[0][1].toString(),
             QStringLiteral("%1 다시 연결됨 · 끊겨 있던 시간 0:07").arg(r.monitor.slot(0).name()));
}

// ---- band and toast

// A recording that lost pictures or sound in the last 10 s, or whose
// encoder has more than five seconds of pictures waiting, has a band of its
// own that names the recording; its details button opens the recording's
// window. It goes when its cause goes.
void StreamWindowsTest::recordingBand_data()
{
    QTest::addColumn<qint64>("pictures");
    QTest::addColumn<qint64>("gaps");
    QTest::addColumn<double>("queued");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("detail");
    // The detail shows just the file name, while the tooltip checked in recordingBand() shows the
    // full path.
    const QString file = QStringLiteral("show - 1.mp4");
    // Exactly 5.0 s waiting is still fine, so the limit itself raises nothing. An empty title
    // marks a row that expects no band.
    QTest::newRow("fine") << qint64(0) << qint64(0) << 5.0 << QString() << QString();
    QTest::newRow("pictures") << qint64(12) << qint64(0) << 0.2 << QStringLiteral("녹화에서 프레임이 끊기고 있습니다")
                              << QStringLiteral("최근 10초 끊긴 프레임 12 · ") + file;
    QTest::newRow("sound") << qint64(0) << qint64(3) << 0.0 << QStringLiteral("녹화에서 소리가 끊기고 있습니다")
                           << QStringLiteral("최근 10초 소리 끊김 3번 · ") + file;
    QTest::newRow("both") << qint64(1) << qint64(1) << 0.0 << QStringLiteral("녹화에서 프레임과 소리가 끊기고 있습니다")
                          << QStringLiteral("최근 10초 끊긴 프레임 1 · 최근 10초 소리 끊김 1번 · ") + file;
    // The waiting time is shown in whole seconds: 5.6 reads as 6. No loss is needed for this band,
    // the queue alone raises it.
    QTest::newRow("falling behind") << qint64(0) << qint64(0) << 5.6
                                    << QStringLiteral("녹화가 밀리고 있습니다: 인코더가 따라가지 못합니다")
                                    << QStringLiteral("인코더 대기열 6초 분량 · ") + file;
}

void StreamWindowsTest::recordingBand()
{
    QFETCH(qint64, pictures);
    QFETCH(qint64, gaps);
    QFETCH(double, queued);
    QFETCH(QString, title);
    QFETCH(QString, detail);
    ShownBand shownBand;
    StreamAlerts& alerts = shownBand.alerts;
    StreamAlertBand& band = shownBand.band;
    QSignalSpy shown(&band, &StreamAlertBand::shownChanged);
    // The fields are filled by position: running, path, lost pictures, sound gaps, seconds waiting
    // in the encoder. Both loss counts are plain integers of one type, so swapping them would
    // compile.
    ui::RecordingAlert recording{true, QStringLiteral("/rec/show - 1.mp4"), pictures, gaps, queued};
    alerts.setRecording(recording);
    if (title.isEmpty()) {
        QCOMPARE(alerts.band().kind, Kind::None);
        // The band widget must stay silent too; a shownChanged without a visible change would make
        // its listener lay out the window for nothing.
        QCOMPARE(shown.size(), 0);
        return;
    }
    QCOMPARE(alerts.band().kind, Kind::Recording);
    // A recording belongs to no stream slot, hence -1. Code that takes the slot as an index has to
    // look at the kind first.
    QCOMPARE(alerts.band().slot, -1);
    QCOMPARE(alerts.band().title, title);
    QCOMPARE(alerts.band().detail, detail);
    QCOMPARE(band.toolTip(), QStringLiteral("녹화 · /rec/show - 1.mp4"));
    QCOMPARE(shown.size(), 1);
    auto* details = band.findChild<QPushButton*>(QStringLiteral("streamBandDetails"));
    // Lowering the bitrate and stopping act on a stream, and a recording alert cannot be closed by
    // hand, so the details button is the one that remains.
    for (const char* name : {"streamBandLower", "streamBandStop", "streamBandClose"})
        QVERIFY(band.findChild<QPushButton*>(QLatin1String(name))->isHidden());
    QVERIFY(!details->isHidden());
    QSignalSpy recordingDetails(&band, &StreamAlertBand::recordingDetailsClicked);
    QSignalSpy streamDetails(&band, &StreamAlertBand::detailsClicked);
    // One button serves both kinds of band. For a recording it sends recordingDetailsClicked, and
    // detailsClicked, which carries a slot number, must stay quiet since there is no slot to give.
    QTest::mouseClick(details, Qt::LeftButton);
    QCOMPARE(recordingDetails.size(), 1);
    QCOMPARE(streamDetails.size(), 0);
    // The amber triangle of a warning.
    const QImage image = grab(band);
    QCOMPARE(image.pixelColor(18, 28), StreamAlertBand::accent(Kind::Recording));
    QCOMPARE(StreamAlertBand::accent(Kind::Recording), QColor(0xee, 0x88, 0x0e));

    // Ten seconds without a loss, or the recording stopped: gone.
    recording.lostPictures = recording.soundGaps = 0;
    recording.queuedSeconds = 0;
    alerts.setRecording(recording);
    QCOMPARE(alerts.band().kind, Kind::None);
    // The second signal reports the hiding. Together with the first one it shows that the band
    // signals changes of visibility and not each setRecording().
    QCOMPARE(shown.size(), 2);
    // Four lost pictures would raise the band, but with the recording flag off they are ignored,
    // so leftover counts of a finished recording do no harm.
    recording.lostPictures = 4;
    recording.recording = false;
    alerts.setRecording(recording);
    QCOMPARE(alerts.band().kind, Kind::None);
}

void StreamWindowsTest::recordingBandRanksBetweenDownAndUnstable()
{
    Rig r;
    StreamAlerts alerts(r.monitor);
    unstable(r, 0, 2000);
    QCOMPARE(alerts.band().kind, Kind::Unstable);
    // The recording takes the band from an unstable stream that is still in trouble. Nothing is
    // dropped by this: the lower-ranked alert waits and returns when the higher one ends.
    alerts.setRecording({true, QStringLiteral("a.mp4"), 3, 0, 0.0});
    QCOMPARE(alerts.band().kind, Kind::Recording);
    down(r, 2, 3000);
    QCOMPARE(alerts.band().kind, Kind::Down);
    QCOMPARE(alerts.band().slot, 2);
    // Back up again: the recording's band returns, then the unstable one.
    r.infos[2] = test::liveInfo(2500);
    r.status(2, StreamStatus::Live, 4000);
    r.refresh(4000);
    QCOMPARE(alerts.band().kind, Kind::Recording);
    alerts.setRecording({true, QStringLiteral("a.mp4"), 0, 0, 0.0});
    // At 4000 the drops of slot 0 are two seconds old, so its warning still stands and gets the
    // band back without a further refresh.
    QCOMPARE(alerts.band().kind, Kind::Unstable);
    QCOMPARE(alerts.band().slot, 0);
}

// A call that lost three of its guest's pictures or froze in the last
// 10 s raises the band after the recording and before an unstable stream;
// the call that lost most is named, with the others counted; fewer losses
// without a freeze raise nothing.
void StreamWindowsTest::callBandRanksAfterTheRecording()
{
    Rig r;
    StreamAlerts alerts(r.monitor);
    unstable(r, 0, 2000);
    QCOMPARE(alerts.band().kind, Kind::Unstable);
    // Two lost pictures and no freeze stay below the limit of three, so the stream keeps the band.
    alerts.setCalls({CallAlert{QStringLiteral("3 Call - Ana"), 2, 0}});
    QCOMPARE(alerts.band().kind, Kind::Unstable);
    // Three is the limit itself and is enough. The second call lost nothing, so it is neither
    // named nor counted among the others.
    alerts.setCalls({CallAlert{QStringLiteral("3 Call - Ana"), 3, 0}, CallAlert{QStringLiteral("4 Call - Bo"), 0, 0}});
    QCOMPARE(alerts.band().kind, Kind::Call);
    QCOMPARE(alerts.band().slot, -1);
    QCOMPARE(alerts.band().title, QStringLiteral("통화 그림이 끊기고 있습니다 · 3 Call - Ana"));
    // A count of zero is left out of the detail, here the freezes.
    QCOMPARE(alerts.band().detail, QStringLiteral("최근 10초 잃은 그림 3"));
    // All three calls qualify, the middle one through a single freeze without a loss. The last has
    // lost most, 40 against 5 and 0, and is named although it stands last in the list; the other
    // two make the count of 2.
    alerts.setCalls({CallAlert{QStringLiteral("3 Call - Ana"), 5, 0}, CallAlert{QStringLiteral("4 Call - Bo"), 0, 1},
                     CallAlert{QStringLiteral("5 Call - Cy"), 40, 2}});
    QCOMPARE(alerts.band().title, QStringLiteral("통화 그림이 끊기고 있습니다 · 5 Call - Cy 외 2곳"));
    QCOMPARE(alerts.band().detail, QStringLiteral("최근 10초 잃은 그림 40 · 최근 10초 멈춤 2번"));
    QCOMPARE(alerts.band().others, 2);
    alerts.setRecording({true, QStringLiteral("a.mp4"), 3, 0, 0.0});
    QCOMPARE(alerts.band().kind, Kind::Recording);
    alerts.setRecording({true, QStringLiteral("a.mp4"), 0, 0, 0.0});
    QCOMPARE(alerts.band().kind, Kind::Call);
    down(r, 2, 3000);
    QCOMPARE(alerts.band().kind, Kind::Down);
    r.infos[2] = test::liveInfo(2500);
    r.status(2, StreamStatus::Live, 4000);
    r.refresh(4000);
    QCOMPARE(alerts.band().kind, Kind::Call);
    // In English.
    {
        QVERIFY(i18n::install(QStringLiteral("en")));
        // A failing comparison returns from the function at once. The guard puts Korean back on
        // that path too, because the remaining tests compare Korean texts.
        const auto korean = qScopeGuard([] { i18n::install(QStringLiteral("ko")); });
        // composeCalls() builds the band from its argument alone, so the translation can be
        // checked without touching the alerts under test, whose band was composed in Korean.
        const AlertBand band = StreamAlerts::composeCalls({CallAlert{QStringLiteral("3 Call - Ana"), 12, 1}});
        QCOMPARE(band.title, QStringLiteral("Call pictures are breaking up · 3 Call - Ana"));
        QCOMPARE(band.detail, QStringLiteral("Pictures lost in the last 10 s: 12 · Freezes in the last 10 s: 1"));
    }
    alerts.setCalls({});
    // An empty list clears the call alert, and the warning of slot 0 shows again.
    QCOMPARE(alerts.band().kind, Kind::Unstable);
}

void StreamWindowsTest::bandButtonsAndGeometry()
{
    ShownBand shownBand;
    Rig& r = shownBand.r;
    StreamAlerts& alerts = shownBand.alerts;
    StreamAlertBand& band = shownBand.band;
    QSignalSpy shown(&band, &StreamAlertBand::shownChanged);
    auto* lower = band.findChild<QPushButton*>(QStringLiteral("streamBandLower"));
    auto* details = band.findChild<QPushButton*>(QStringLiteral("streamBandDetails"));
    auto* stop = band.findChild<QPushButton*>(QStringLiteral("streamBandStop"));
    auto* close = band.findChild<QPushButton*>(QStringLiteral("streamBandClose"));
    QVERIFY(lower && details && stop && close);
    // isHidden() tells whether a widget itself was hidden, apart from the state of its parents.
    // The answer therefore concerns the button and not the band around it.
    QVERIFY(lower->isHidden() && details->isHidden() && stop->isHidden() && close->isHidden());

    unstable(r, 1, 2000);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0][0].toBool(), true);
    QVERIFY(!lower->isHidden() && !details->isHidden() && stop->isHidden() && !close->isHidden());
    // The close button covers x = 964 to 989 and leaves 10 free at the right of a band 1000 wide.
    QCOMPARE(close->geometry(), QRect(999 - 35, 8, 26, 26));
    const int dw = details->sizeHint().width();
    // The others are placed from right to left with gaps of 6: the close button starts at 964, so
    // details ends at 958. Widths come from the size hints because they depend on font and
    // language.
    QCOMPARE(details->geometry(), QRect(958 - dw, 8, dw, 26));
    const int lw = lower->sizeHint().width();
    QCOMPARE(lower->geometry(), QRect(958 - dw - 6 - lw, 8, lw, 26));
    // The text ends before the leftmost visible button, with the usual gap of 6 and a further 6,
    // so that a long title cannot run under it.
    QCOMPARE(band.textRight(), 958 - dw - 6 - lw - 6 - 6);
    QVERIFY(lower->toolTip().contains(QStringLiteral("권장: 비디오 %1 kb/s").arg(alerts.band().recommendedKbps)));
    QCOMPARE(band.toolTip(), alerts.band().tooltip);

    QSignalSpy lowerClicks(&band, &StreamAlertBand::lowerBitrateClicked);
    QSignalSpy detailClicks(&band, &StreamAlertBand::detailsClicked);
    QTest::mouseClick(lower, Qt::LeftButton);
    QTest::mouseClick(details, Qt::LeftButton);
    QCOMPARE(lowerClicks.size(), 1);
    // The signals carry the slot counted from 0, which the receiver can use as it is.
    QCOMPARE(lowerClicks[0][0].toInt(), 1);
    QCOMPARE(detailClicks[0][0].toInt(), 1);

    // The close button hides the warning.
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(alerts.band().kind, Kind::None);
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1][0].toBool(), false);

    down(r, 4, 3000);
    // An outage offers stopping in place of lowering, and no closing.
    QVERIFY(lower->isHidden() && !details->isHidden() && !stop->isHidden() && close->isHidden());
    const int sw = stop->sizeHint().width();
    // With the close button hidden its room is not kept: details moves right and ends at 990.
    QCOMPARE(details->geometry(), QRect(990 - dw, 8, dw, 26));
    QCOMPARE(stop->geometry(), QRect(990 - dw - 6 - sw, 8, sw, 26));
    QSignalSpy stops(&band, &StreamAlertBand::stopClicked);
    QTest::mouseClick(stop, Qt::LeftButton);
    QCOMPARE(stops.size(), 1);
    QCOMPARE(stops[0][0].toInt(), 4);

    // A resize places the buttons from the new right edge.
    band.resize(800, 42);
    QCOMPARE(details->geometry(), QRect(790 - dw, 8, dw, 26));
}

void StreamWindowsTest::bandStylesAndTint()
{
    Rig r;
    StreamAlerts alerts(r.monitor);
    StreamAlertBand band(alerts);
    band.resize(900, 42);
    const QColor window = theme::palette().window;
    const QColor red(0xff, 0x2d, 0x3d);
    // The tint is a straight mix of the window colour and the accent, here with 22 per cent
    // accent. The test computes it on its own from the palette, so it follows a changed theme but
    // not a changed share.
    const auto channel = [](double bg, double accent, double t) { return bg * (1 - t) + accent * t; };
    const QColor expected = QColor::fromRgbF(channel(window.redF(), red.redF(), 0.22),
                                             channel(window.greenF(), red.greenF(), 0.22),
                                             channel(window.blueF(), red.blueF(), 0.22));
    // Compares the names because QColor keeps 16 bits per channel. Two ways of mixing can differ
    // in the low bits and still give the same 8-bit colour.
    QCOMPARE(StreamAlertBand::tint(Kind::Down).name(), expected.name());
    QCOMPARE(StreamAlertBand::accent(Kind::Down), red);
    QCOMPARE(StreamAlertBand::accent(Kind::Unstable), QColor(0xee, 0x88, 0x0e));
    // With no alert the accent is the amber of a warning, so the function returns a usable colour
    // for each kind, even while nothing is shown.
    QCOMPARE(StreamAlertBand::accent(Kind::None), QColor(0xee, 0x88, 0x0e));

    down(r, 0, 1000);
    auto* stop = band.findChild<QPushButton*>(QStringLiteral("streamBandStop"));
    // The button's colours are all derived from the tint and the accent: a lighter ground, then
    // lighter again under the pointer and darker when pressed.
    const QColor light = StreamAlertBand::tint(Kind::Down).lighter(135);
    QCOMPARE(stop->styleSheet(),
             QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid %3;border-radius:2px;padding:0 10px;}"
                            "QPushButton:hover{background:%4;}QPushButton:pressed{background:%5;}")
                 .arg(light.name(), red.lighter(135).name(), red.name(), light.lighter(118).name(),
                      light.darker(115).name()));
    auto* lower = band.findChild<QPushButton*>(QStringLiteral("streamBandLower"));
    // The lower button has its amber style although it is hidden on this down band; its look does
    // not follow the kind being shown.
    QVERIFY(lower->styleSheet().startsWith(QStringLiteral("QPushButton{background:#ee880e;color:#0b0d0f;border:1px solid #ee880e;")));

    const QImage image = grab(band);
    QCOMPARE(image.pixelColor(2, 20), red);                     // the accent strip
    // Row 41 is the last of the 42. The row above it already has the tint, so the line is one
    // pixel high.
    QCOMPARE(image.pixelColor(300, 41), red);                   // the bottom line
    QCOMPARE(image.pixelColor(300, 40).name(), expected.name()); // the tint
    QCOMPARE(image.pixelColor(18, 21), red);                     // the circle
}

void StreamWindowsTest::toastTimesOutAndClosesOnClick()
{
    QWidget host;
    host.resize(600, 400);
    ui::StreamToast toast(&host);
    host.show();
    // Showing a parent also shows children that were not hidden explicitly. The toast existed
    // before host.show(), so it must have hidden itself in order to stay out of sight.
    QVERIFY(toast.isHidden());
    QCOMPARE(toast.toolTip(), QStringLiteral("클릭하면 닫힙니다"));
    toast.showText(QStringLiteral("A 다시 연결됨"));
    QVERIFY(toast.isVisible());
    QCOMPARE(toast.size(), toast.sizeHint());
    QCOMPARE(toast.sizeHint(),
             QSize(QFontMetrics(theme::uiFont(13, true)).horizontalAdvance(QStringLiteral("A 다시 연결됨")) + 54, 34));
    QVERIFY(toast.hideTimer().isActive());
    QCOMPARE(toast.hideTimer().interval(), 6000);
    QVERIFY(toast.hideTimer().isSingleShot());

    // A second text replaces the first and counts 6000 ms again.
    toast.showText(QStringLiteral("B 다시 연결됨 · 끊겨 있던 시간 0:03"));
    QCOMPARE(toast.text(), QStringLiteral("B 다시 연결됨 · 끊겨 있던 시간 0:03"));
    QVERIFY(toast.hideTimer().isActive());
    // The margin of a second lets the check pass on a slow machine.
    QVERIFY(toast.hideTimer().remainingTime() > 5000);
    QCOMPARE(toast.width(), toast.sizeHint().width());

    // The timer's end hides it.
    QMetaObject::invokeMethod(const_cast<QTimer*>(&toast.hideTimer()), "timeout");
    QVERIFY(toast.isHidden());

    toast.showText(QStringLiteral("C"));
    QTest::mouseClick(&toast, Qt::LeftButton);
    QVERIFY(toast.isHidden());
    // Closing by click has to stop the timer as well, otherwise its end could still act on a toast
    // that is already gone.
    QVERIFY(!toast.hideTimer().isActive());
}

// ---- stream health window

void StreamWindowsTest::healthWindowEmpty()
{
    Rig r;
    StreamHealthWindow window(r.monitor, nullptr);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("송출 상태"));
    QVERIFY(!window.isModal());
    QCOMPARE(window.size(), QSize(760, 680));
    // A selection of -1 means no slot. The settings and log buttons are disabled in that state
    // because their signals need a slot to carry.
    QCOMPARE(window.selectedSlot(), -1);
    QVERIFY(window.tabButtons().isEmpty());
    QVERIFY(window.emptyLabel()->isVisible());
    QVERIFY(window.view()->isHidden());
    QVERIFY(!window.settingsButton()->isEnabled());
    QVERIFY(!window.logButton()->isEnabled());
    QVERIFY(!window.srtNoteShown());
    QVERIFY(window.logBox()->toPlainText().isEmpty());
    QVERIFY(window.eventLines().isEmpty());
    QVERIFY(window.cards().isEmpty());
    // Slots run from 0 to 4, so 5 is out of range and gives an empty list instead of an access
    // past the end.
    QVERIFY(StreamHealthWindow::cardsFor(r.monitor, 5, nullptr).isEmpty());

    // A stream that starts selects itself.
    r.infos[2] = test::liveInfo(2500);
    r.status(2, StreamStatus::Live, 1000);
    // The open window follows the monitor by itself; the test calls nothing on it between the
    // status change and this line.
    QCOMPARE(window.selectedSlot(), 2);
    QVERIFY(window.emptyLabel()->isHidden());
    QVERIFY(window.view()->isVisible());
    QCOMPARE(window.tabButtons().size(), 1);
    QVERIFY(window.tabButtons()[0]->isChecked());
    QVERIFY(window.tabButtons()[0]->styleSheet().contains(QStringLiteral("#7132f5")));
    // The rig's clock reads 12:00:00 at zero, so an event at 1000 ms is stamped one second later.
    QVERIFY(window.logBox()->toPlainText().startsWith(QStringLiteral("12:00:01  ")));
    QSignalSpy settings(&window, &StreamHealthWindow::settingsRequested);
    QSignalSpy log(&window, &StreamHealthWindow::logRequested);
    QTest::mouseClick(window.settingsButton(), Qt::LeftButton);
    QTest::mouseClick(window.logButton(), Qt::LeftButton);
    QCOMPARE(settings.size(), 1);
    QCOMPARE(settings[0][0].toInt(), 2);
    QCOMPARE(log[0][0].toInt(), 2);
}

void StreamWindowsTest::healthWindowSelectsAndKeepsTabs()
{
    Rig r;
    r.infos[0] = test::liveInfo(2500);
    r.infos[3] = test::liveInfo(2500);
    r.status(0, StreamStatus::Live, 1000);
    r.status(3, StreamStatus::Live, 1000);
    StreamHealthWindow window(r.monitor, nullptr);
    // Both slots went live at the same time before the window was built, and the lower one is
    // selected.
    QCOMPARE(window.selectedSlot(), 0);
    QCOMPARE(window.tabButtons().size(), 2);

    window.selectSlot(-3);
    // Numbers out of range are brought to the nearest valid slot: -3 becomes 0 and 9 becomes 4.
    QCOMPARE(window.selectedSlot(), 0);
    window.selectSlot(9);
    QCOMPARE(window.selectedSlot(), 4);
    // Slot 4 was never seen, yet the selected slot keeps a tab, in order.
    QCOMPARE(window.tabButtons().size(), 3);
    QVERIFY(window.tabButtons()[2]->isChecked());
    QCOMPARE(window.tabButtons()[2]->toolTip(), QStringLiteral("송출 5"));
    QVERIFY(!window.tabButtons()[0]->isChecked());
    QCOMPARE(window.tabButtons()[0]->styleSheet(), QStringLiteral("QPushButton{border-radius:2px;padding:0 12px;}"));

    // A click on a tab selects its slot; the log follows it.
    QTest::mouseClick(window.tabButtons()[1], Qt::LeftButton);
    QCOMPARE(window.selectedSlot(), 3);
    QCOMPARE(window.eventLines().size(), r.monitor.slot(3).events.size());
    QCOMPARE(window.logBox()->toPlainText(), window.eventLines().join(QLatin1Char('\n')));
    // An unchanged log is not refilled.
    window.logBox()->moveCursor(QTextCursor::Start);
    // The letter serves as a marker. If a refresh without new events rewrote the box, the marker
    // would be lost, and with it a reader's place and selection in the log.
    window.logBox()->insertPlainText(QStringLiteral("x"));
    r.refresh(2000);
    QVERIFY(window.logBox()->toPlainText().startsWith(QLatin1Char('x')));
}

void StreamWindowsTest::srtNote_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<bool>("shown");
    // Either the address or the destination's name is enough, but both are matched with regard to
    // case. Capitals in the scheme are not recognised alone and need the destination with SRT in
    // capitals; the last row has neither.
    QTest::newRow("srt url") << QStringLiteral("srt://host:9000") << QString() << true;
    QTest::newRow("capitals") << QStringLiteral("SRT://host:9000") << QString() << false;
    QTest::newRow("capitals, SRT destination")
        << QStringLiteral("SRT://host:9000") << QStringLiteral("Custom SRT Server") << true;
    QTest::newRow("rtmp") << QStringLiteral("rtmp://host/app") << QStringLiteral("custom srt server") << false;
}

void StreamWindowsTest::srtNote()
{
    QFETCH(QString, url);
    QFETCH(QString, destination);
    QFETCH(bool, shown);
    Rig r;
    // An empty column leaves the rig's own destination in place instead of setting an empty one.
    if (!destination.isEmpty())
        r.setDestination(0, destination);
    r.infos[0] = test::liveInfo(2500);
    r.infos[0].url = url;
    r.status(0, StreamStatus::Live, 1000);
    StreamHealthWindow window(r.monitor, nullptr);
    QCOMPARE(window.srtNoteShown(), shown);
}

void StreamWindowsTest::reconnectingStateTexts()
{
    Rig r;
    r.infos[0] = test::liveInfo(2500);
    r.status(0, StreamStatus::Live, 1000);
    QCOMPARE(StreamHealthWindow::stateText(r.monitor.slot(0)), QStringLiteral("정상 · 송출 중"));
    // The live start above is the baseline, so a total of 4 means four new drops and the text
    // changes to the warning.
    r.infos[0].droppedFrames = 4;
    r.refresh(2000);
    QCOMPARE(StreamHealthWindow::stateText(r.monitor.slot(0)), QStringLiteral("불안정 · 프레임이 끊기고 있습니다"));
    down(r, 0, 3000, 0);
    const QList<StreamHealthWindow::Card> cards = StreamHealthWindow::cardsFor(r.monitor, 0, nullptr);
    // The cards have fixed places, which tests address by index: 2 is the queue, 3 the
    // reconnecting and 5 the network link.
    QCOMPARE(cards.size(), 6);
    QCOMPARE(cards[3].title, QStringLiteral("다시 연결"));
    // A retry due in 0 ms reads as one second, by the same rounding as in the band.
    QCOMPARE(cards[3].note, QStringLiteral("다시 연결 중 (1번째 시도) · 1초 뒤"));
    QCOMPARE(cards[3].colour, QColor(0xff, 0x2d, 0x3d).lighter(135));
    // down() replaced the live figures, so the first card has no value and shows a dash rather
    // than an old number or zero.
    QCOMPARE(cards[0].value, QStringLiteral("-"));
    r.infos[0].status = StreamStatus::Error;
    r.status(0, StreamStatus::Error, 4000);
    QCOMPARE(StreamHealthWindow::stateText(r.monitor.slot(0)), QStringLiteral("오류로 멈춤"));
    r.infos[0] = StreamMonitor::Info();
    r.status(0, StreamStatus::Off, 5000);
    QCOMPARE(StreamHealthWindow::stateText(r.monitor.slot(0)), QStringLiteral("꺼짐"));
}

void StreamWindowsTest::queueColours_data()
{
    QTest::addColumn<int>("queued");
    QTest::addColumn<QColor>("colour");
    // An invalid colour asks for the normal text colour. Of a queue of 10, amber holds at 3 and
    // red at 8.
    QTest::newRow("2") << 2 << QColor();
    QTest::newRow("3") << 3 << QColor(0xee, 0x88, 0x0e);
    QTest::newRow("8") << 8 << QColor(0xff, 0x2d, 0x3d).lighter(135);
}

void StreamWindowsTest::queueColours()
{
    QFETCH(int, queued);
    QFETCH(QColor, colour);
    Rig r;
    r.infos[0] = test::liveInfo(2500);
    r.status(0, StreamStatus::Live, 1000);
    r.infos[0].queuedFrames = queued;
    r.refresh(2000);
    const StreamHealthWindow::Card card = StreamHealthWindow::cardsFor(r.monitor, 0, nullptr)[2];
    QCOMPARE(card.value, QStringLiteral("%1/10").arg(queued));
    QCOMPARE(card.colour, colour);
}

void StreamWindowsTest::graphScaleTicksAndGaps()
{
    StreamMonitor::Slot slot;
    // Without target or samples the scale does not fall below 500, so heights are never divided by
    // zero.
    QCOMPARE(ui::StreamHealthView::topScale(slot), 500.0);
    slot.targetKbps = 3000;
    // The target gets a quarter of headroom: 3000 times 1.25. A sample gets 15 per cent, 4000
    // times 1.15 or 4600, and the larger of the two wins.
    QCOMPARE(ui::StreamHealthView::topScale(slot), 3750.0);
    slot.samples.push_back({1000, 4000, 0, false});
    QCOMPARE(ui::StreamHealthView::topScale(slot), 4600.0);
    // Ticks grow far more slowly than the drops, from 11 px for one frame to 26 px for a thousand,
    // so a single drop stays visible and a burst does not cover the curve.
    QCOMPARE(ui::StreamHealthView::tickHeight(1), 11);
    QCOMPARE(ui::StreamHealthView::tickHeight(1000), 26);

    const theme::Palette& colours = theme::palette();
    const auto paint = [](const StreamMonitor::Slot& s, qint64 now) {
        QImage image(600, 170, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        // The rectangle is 20 px shorter than the image. The time is passed in, so the picture
        // depends on the samples and not on a clock.
        ui::StreamHealthView::paintGraph(painter, QRect(0, 0, 600, 150), s, now);
        return image;
    };

    // No target and no samples: the dashed target line is absent.
    StreamMonitor::Slot empty;
    const QImage plain = paint(empty, 60000);
    QCOMPARE(plain.pixelColor(300, 100), colours.menu);

    // Samples 1 s apart: good 0..20 s, a gap at 21 s, good again from 22 s,
    // a drop of 1 frame at 10 s and of 1000 at 40 s.
    StreamMonitor::Slot s;
    for (int i = 0; i <= 60; ++i) {
        StreamMonitor::Sample sample;
        sample.atMs = i * 1000;
        // The gap carries a rate of -1 and the down flag, not a rate of 0, which would be drawn as
        // a curve falling to the bottom.
        sample.kbps = i == 21 ? -1 : 400;
        sample.droppedDelta = i == 10 ? 1 : i == 40 ? 1000 : 0;
        sample.down = i == 21;
        s.samples.push_back(sample);
    }
    const QImage image = paint(s, 60000);
    const double m = 598;
    // Mirrors the graph's time axis: 598 px inside a border of 1 px on each side stand for 60 s,
    // ending at now. Second 10 falls at x = 100 and second 40 at x = 399; one second is almost 10
    // px wide.
    const auto xAt = [&](int second) { return int(1 + m - m * (60 - second) / 60.0); };
    const int bottom = 16 + 132;
    // Tick heights from the bottom line.
    const QColor tick(0xff, 0x2d, 0x3d);
    const int x10 = xAt(10);
    // The tick of one frame is 11 px high, so 9 px above the bottom is inside it and 13 px is
    // beyond its top. The later pair brackets the 26 px tick in the same way with 24 and 28.
    QCOMPARE(image.pixelColor(x10, bottom - 9), tick);
    QVERIFY(image.pixelColor(x10, bottom - 13) != tick);
    const int x40 = xAt(40);
    QCOMPARE(image.pixelColor(x40, bottom - 24), tick);
    QVERIFY(image.pixelColor(x40, bottom - 28) != tick);
    // The area is closed at the last good sample before the gap: no green
    // fill under the middle of the gap, green fill on both sides.
    const auto greenish = [](const QColor& c) { return c.green() > c.red() + 10 && c.green() > c.blue(); };
    // Low enough to be well under the curve: on a scale of 500, a rate of 400 stands about 106 px
    // up in a height of 132, and this row is 20 px up.
    const int y = bottom - 20;
    QVERIFY(greenish(image.pixelColor(xAt(15), y)));
    QVERIFY(greenish(image.pixelColor(xAt(30), y)));
    // Samples 20 and 22 lie at x = 200 and 220, so the point checked is 210, in the middle of the
    // gap.
    QVERIFY(!greenish(image.pixelColor((xAt(20) + xAt(22)) / 2, y)));
}

void StreamWindowsTest::linkCardWhenNetworkGoes()
{
    Rig r;
    r.infos[0] = test::liveInfo(2500);
    r.status(0, StreamStatus::Live, 1000);
    auto network = fakeNetwork();
    net::Link wired = link(QStringLiteral("eth0"), net::Kind::Wired);
    wired.isDefaultRoute = true;
    network->tracker.links = {wired};
    // The numbered name comes from the slot map, so the link has to be assigned before the window
    // reads its cards.
    network->slotMap.assign(network->tracker.links);
    StreamHealthWindow window(r.monitor, network.get());
    QCOMPARE(window.cards()[5].value, QStringLiteral("LAN 1"));
    QCOMPARE(window.cards()[5].note, QStringLiteral("보내기 %1").arg(net::singleRateText(2500000)));
    // Destroys the monitor while the window still refers to it. The window has to notice and drop
    // its pointer; the cards are composed afresh afterwards and fall back to the text for no
    // network information.
    network.reset();
    QCOMPARE(window.network(), nullptr);
    QCOMPARE(window.cards()[5].value, QStringLiteral("-"));
    QCOMPARE(window.cards()[5].note, QStringLiteral("네트워크 정보 없음"));
    window.resize(760, 680);
    window.show();
    // Painting is a second way to reach the monitor, so the window is also drawn once after the
    // monitor has gone.
    QVERIFY(!grab(window).isNull());
}

// ---- network window

void StreamWindowsTest::networkCardOrderAndHeights()
{
    auto network = fakeNetwork();
    {
        ui::netui::NetworkWindow window(*network);
        QCOMPARE(window.windowTitle(), QStringLiteral("네트워크 상태"));
        QCOMPARE(window.cardCount(), 0);
        QCOMPARE(window.size(), QSize(760, 324));
        QVERIFY(window.note()->text().contains(QStringLiteral("127.0.0.1:1")));
    }
    net::Link virt = link(QStringLiteral("tun0"), net::Kind::Other);
    virt.isVirtual = true;
    net::Link lan2 = link(QStringLiteral("eth1"), net::Kind::Wired);
    net::Link wifi = link(QStringLiteral("wlan0"), net::Kind::WiFi);
    net::Link lan1 = link(QStringLiteral("eth0"), net::Kind::Wired);
    net::Link spare = link(QStringLiteral("eth9"), net::Kind::Wired);
    network->tracker.links = {lan1, lan2, wifi};
    // Slots are given out while just these three links exist, which ties eth0 and eth1 to the
    // first two wired places. The list is then replaced in a mixed order with two more links, so
    // the order of the cards cannot come from the order of the list.
    network->slotMap.assign(network->tracker.links);
    network->tracker.links = {virt, spare, wifi, lan2, lan1};
    network->setShowVirtual(true);
    // The late wired link may have no slot yet or one after the two taken, but it must not push
    // out an earlier link. The expected order below depends on which of the two holds.
    QVERIFY(network->slotMap.slotOf(QStringLiteral("eth9")) < 0 || network->slotMap.slotOf(QStringLiteral("eth9")) > 1);
    ui::netui::NetworkWindow window(*network);
    QCOMPARE(window.cardCount(), 5);
    QCOMPARE(window.size(), QSize(760, 720));
    QStringList order;
    for (const net::Link& l : window.cards()->links())
        order << l.id;
    const int spareSlot = network->slotMap.slotOf(QStringLiteral("eth9"));
    if (spareSlot < 0)
        QCOMPARE(order, (QStringList{"eth0", "eth1", "wlan0", "eth9", "tun0"}));
    else
        QCOMPARE(order.mid(0, 3), (QStringList{"eth0", "eth1", "eth9"}));
    QCOMPARE(order.last(), QStringLiteral("tun0"));
    // Each link card takes 100 px and the card with the totals 82, here 582 together.
    QCOMPARE(window.cards()->minimumHeight(), 5 * 100 + 82);
    window.show();
    // The window asks for probes while it is shown and withdraws the request when hidden, so
    // nothing is probed for a window that nobody sees.
    QVERIFY(network->demanded(net::NetworkMonitor::Demand::Probes));
    const QImage image = grab(window);
    QVERIFY(!image.isNull());
    window.hide();
    QVERIFY(!network->demanded(net::NetworkMonitor::Demand::Probes));
}

void StreamWindowsTest::latencyTexts()
{
    auto network = fakeNetwork();
    net::Link up = link(QStringLiteral("eth0"), net::Kind::Wired);
    network->tracker.links = {up};
    QColor colour;
    // Nobody has asked for probes yet, so there is no measurement to wait for and the text is a
    // plain dash.
    QCOMPARE(ui::netui::latencyText(*network, up, &colour), QStringLiteral("지연: -"));
    QCOMPARE(colour, theme::palette().textDim);
    network->setDemand(net::NetworkMonitor::Demand::Probes, true);
    // Clears whatever the request may have produced already, so that the state is certain: probes
    // wanted, no result yet.
    network->probes.clear();
    QCOMPARE(ui::netui::latencyText(*network, up, &colour), QStringLiteral("지연: 측정 중…"));
    // The result is filled by position: link, success, latency in ms, reason of a failure, time.
    // Small latencies show one decimal, 4.26 as 4.3, while 12.6 is shown whole as 13.
    network->probes[up.id] = net::ProbeResult{up.id, true, 4.26, QString(), 0};
    QCOMPARE(ui::netui::latencyText(*network, up, &colour), QStringLiteral("지연 4.3 ms"));
    // The function also has to reset the colour, since the variable still holds the dim one of the
    // earlier calls. Invalid means the normal text colour.
    QVERIFY(!colour.isValid());
    network->probes[up.id].latencyMs = 12.6;
    QCOMPARE(ui::netui::latencyText(*network, up, &colour), QStringLiteral("지연 13 ms"));
    network->probes[up.id] = net::ProbeResult{up.id, false, -1, QStringLiteral("연결 거부"), 0};
    QCOMPARE(ui::netui::latencyText(*network, up, &colour), QStringLiteral("인터넷 안 됨 (연결 거부)"));
    QCOMPARE(colour, QColor(0xff, 0x45, 0x3a));
    net::Link gone = up;
    gone.state = net::LinkState::Down;
    // The failed probe is still stored for this link, but a link that is down is reported as not
    // connected; the blame does not go to the internet.
    QCOMPARE(ui::netui::latencyText(*network, gone, &colour), QStringLiteral("지연: - (연결 안 됨)"));
    network->setDemand(net::NetworkMonitor::Demand::Probes, false);

    QCOMPARE(ui::netui::byteText(999), QStringLiteral("999 B"));
    // Units go by 1000, not 1024. Kilobytes show no decimals, so 1500 rounds to 2; megabytes show
    // one, and gigabytes and terabytes two.
    QCOMPARE(ui::netui::byteText(1500), QStringLiteral("2 kB"));
    QCOMPARE(ui::netui::byteText(2500000), QStringLiteral("2.5 MB"));
    QCOMPARE(ui::netui::byteText(1234567890), QStringLiteral("1.23 GB"));
    QCOMPARE(ui::netui::byteText(5000000000000ULL), QStringLiteral("5.00 TB"));
}

// A build without a probe target: the note says the internet is not
// checked, a link that is up reads "not checked" in the secondary colour,
// and no red "no internet" is drawn on its card.
void StreamWindowsTest::noProbeTargetJudgesNoLink()
{
    // Blanks only, which must count as no target at all. The guard on the next line restores the
    // value for later tests, also when the test leaves early by a skip or a failed check.
    qputenv("TOLV_NET_PROBE_TARGET", "  ");
    const auto restore = qScopeGuard([] { qputenv("TOLV_NET_PROBE_TARGET", "127.0.0.1:1"); });
    if (!platform::net::probeTarget().isEmpty())
        QSKIP("this build names a default probe host");
    auto network = fakeNetwork();
    net::Link up = link(QStringLiteral("eth0"), net::Kind::Wired);
    up.isDefaultRoute = true;
    network->tracker.links = {up};
    network->slotMap.assign(network->tracker.links);
    ui::netui::NetworkWindow window(*network);
    window.show();
    QVERIFY(network->demanded(net::NetworkMonitor::Demand::Probes));
    QCOMPARE(window.note()->text(),
             QStringLiteral("지연을 잴 대상이 설정되어 있지 않아 인터넷 연결은 확인하지 않습니다. "
                            "각 연결의 상태와 속도만 보입니다."));
    QColor colour;
    QCOMPARE(ui::netui::latencyText(*network, up, &colour), QStringLiteral("지연: 확인 안 함"));
    QCOMPARE(colour, theme::palette().textDim);
    // Even a failed result left from elsewhere is not shown as no internet.
    network->probes[up.id] = net::ProbeResult{up.id, false, -1, QStringLiteral("이름 확인 실패"), 0};
    QCOMPARE(ui::netui::latencyText(*network, up, &colour), QStringLiteral("지연: 확인 안 함"));
    // Lets the window take up the planted result before it is drawn; otherwise the count of red
    // pixels would say nothing about it.
    window.refresh();
    const QImage shown = grab(window);
    const QColor problem(0xff, 0x45, 0x3a);
    int red = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            red += shown.pixelColor(x, y) == problem ? 1 : 0;
    QCOMPARE(red, 0);
}

void StreamWindowsTest::downLinkAndWifiOff()
{
    auto network = fakeNetwork();
    net::Link wired = link(QStringLiteral("eth0"), net::Kind::Wired);
    wired.state = net::LinkState::Down;
    // A wired link without a cable has no address either, so the card also has to cope with an
    // empty list.
    wired.ipv4.clear();
    net::Link wifi = link(QStringLiteral("wlan0"), net::Kind::WiFi);
    wifi.hasWifi = true;
    wifi.wifiPowerOff = true;
    wifi.state = net::LinkState::Down;
    network->tracker.links = {wired, wifi};
    network->slotMap.assign(network->tracker.links);
    ui::netui::NetworkWindow window(*network);
    window.resize(760, 400);
    window.show();
    const QImage shown = grab(window);
    // The rates of a down link read "-" in the secondary colour: no rate
    // colour anywhere on the link cards (the total card's are below them).
    const QColor send = QColor(0x1d, 0x6f, 0xc4).lighter(150);
    bool rateColour = false;
    // Looks at the strip where the rates stand on the two link cards, 100 px each from y = 8. It
    // stops above the card with the totals, which may use the send colour.
    for (int y = 8; y < 8 + 200 && y < shown.height(); ++y)
        for (int x = shown.width() - 260; x < shown.width() - 140; ++x)
            rateColour = rateColour || shown.pixelColor(x, y) == send;
    QVERIFY(!rateColour);
    QColor colour;
    QCOMPARE(ui::netui::latencyText(*network, network->tracker.links[0], &colour),
             QStringLiteral("지연: - (연결 안 됨)"));
    QVERIFY(network->tracker.links[1].hasWifi);
}

void StreamWindowsTest::virtualCheckBoxStoresTheChoice()
{
    auto network = fakeNetwork();
    net::Link virt = link(QStringLiteral("tun0"), net::Kind::Other);
    virt.isVirtual = true;
    network->tracker.links = {link(QStringLiteral("eth0"), net::Kind::Wired), virt};
    // Set explicitly so that the start does not depend on a choice stored earlier; the box must
    // take its state from the monitor.
    network->setShowVirtual(true);
    ui::netui::NetworkWindow window(*network);
    window.show();
    QVERIFY(window.virtualBox()->isChecked());
    QCOMPARE(window.cardCount(), 2);
    QTest::mouseClick(window.virtualBox(), Qt::LeftButton);
    QVERIFY(!network->showVirtual);
    QCOMPARE(window.cardCount(), 1);
    // A missing key would read as false as well. The second click, which has to read back as true,
    // shows that the choice is really written.
    QCOMPARE(QSettings().value(QStringLiteral("network/showVirtual")).toBool(), false);
    QTest::mouseClick(window.virtualBox(), Qt::LeftButton);
    QCOMPARE(QSettings().value(QStringLiteral("network/showVirtual")).toBool(), true);
    QCOMPARE(window.cardCount(), 2);
}

// As in the main window: the monitor is the older child of one parent, so
// it is destroyed first.
void StreamWindowsTest::monitorGoesBeforeTheWindow()
{
    auto* parent = new QWidget;
    // Both objects belong to the parent, which deletes its children in the order in which they
    // were added. The window is still shown at that point, so its own end, which would withdraw
    // the probe request, must not reach into the destroyed monitor.
    auto* network = new net::NetworkMonitor([] { return std::unique_ptr<net::Backend>(); }, parent);
    network->tracker.links = {link(QStringLiteral("eth0"), net::Kind::Wired)};
    auto* window = new ui::netui::NetworkWindow(*network, parent);
    window->show();
    QVERIFY(network->demanded(net::NetworkMonitor::Demand::Probes));
    // Becomes null when the window is destroyed, so the last check can ask about it without
    // touching freed memory.
    QPointer<ui::netui::NetworkWindow> guard(window);
    delete parent;
    QVERIFY(!guard);
}

// Supplies a main() that creates the QApplication which widgets need. The moc output is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(StreamWindowsTest)
#include "tst_streamwindows.moc"
