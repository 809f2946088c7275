// The camera source: the capture format it picks, its watchdog as a plain
// value on hand-set times (restarts after errors, a stopped or missing
// picture, recovery, restarts withheld while another program holds the
// device, restarts asked for from outside the plan), the operator's texts,
// and the source itself on test cameras and a manual clock: frames into the
// media cache, problems shown and withdrawn, restarts after errors and after
// the device list changed.
#include "engine/tests/enginefixture.h"
#include "media/devices.h"
#include "media/tests/fakecameras.h"
#include "render/mediacache.h"
#include "sources/camerasource.h"

#include <QRegularExpression>
#include <QTest>
#include <QThreadPool>

#include <atomic>

using namespace tolv;
using namespace tolv::media;
using tolv::test::FakeCameraCapture;
using tolv::test::FakeCameraDevices;

namespace {

const QString kStopped = QStringLiteral("영상이 멈췄습니다");
const QString kNoPicture = QStringLiteral("영상이 들어오지 않습니다");
const QString kReconnecting = QStringLiteral("다시 연결하는 중…");

CameraFormat format(int w, int h, float fps)
{
    return {QSize(w, h), fps, fps};
}

// Runs the watch every 250 ms from `from` up to and including `to`; answers
// the times at which it restarted (or, with withheld, skipped a restart).
QList<qint64> tickThrough(CameraWatch& watch, qint64 from, qint64 to, bool inUse = false,
                          const std::function<void(qint64)>& at = {})
{
    QList<qint64> restarts;
    for (qint64 t = from; t <= to; t += 250) {
        if (at)
            at(t);
        const CameraWatch::TickResult r = watch.tick(t, -1, 0, inUse);
        if (r.restart || r.restartWithheld)
            restarts.append(t);
    }
    return restarts;
}

// A Camera input on a test camera, its source on a manual clock, and a
// media cache that takes its frames.
struct CameraDesk {
    std::shared_ptr<FakeCameraDevices> devices = std::make_shared<FakeCameraDevices>();
    test::Rig rig;
    MediaCache cache{rig.engine, QSize(1920, 1080)};
    std::atomic<qint64> ms{0};
    QUuid key;
    std::unique_ptr<CameraSource> source;

    explicit CameraDesk(const QByteArray& deviceId = "cam1")
    {
        devices->add("cam1", QStringLiteral("Studio Cam"), {format(1280, 720, 30), format(1920, 1080, 30)});
        setCameraDevices(devices);
        key = rig.add(QStringLiteral("Cam"), InputType::Camera);
        rig.item(key).deviceId = QString::fromUtf8(deviceId);
        cache.sync();
        source = std::make_unique<CameraSource>(
            rig.item(key), MediaContext{&rig.engine, &cache, nullptr, QSize(1920, 1080)}, [this] { return ms.load(); });
    }
    ~CameraDesk()
    {
        source.reset();
        setCameraDevices(nullptr);
    }

    FakeCameraCapture& capture() { return *static_cast<FakeCameraCapture*>(source->capture()); }
    QString message() { return rig.item(key).mediaError; }
    // Moves the clock to t and runs the watch.
    void watchAt(qint64 t)
    {
        ms = t;
        QMetaObject::invokeMethod(source.get(), "watch");
    }
    // Frames every 40 ms over [from, to], watched every 250 ms.
    void frames(qint64 from, qint64 to)
    {
        for (qint64 t = from; t <= to; t += 10) {
            ms = t;
            if ((t - from) % 40 == 0)
                capture().deliver();
            if (t % 250 == 0)
                watchAt(t);
        }
    }
    // The watch every 250 ms over [from, to] without frames.
    void silence(qint64 from, qint64 to)
    {
        for (qint64 t = from; t <= to; t += 250)
            watchAt(t);
    }
};

} // namespace

class CameraSourceTest : public QObject {
    Q_OBJECT

private slots:
    void formatChoice_data();
    void formatChoice();

    void anErrorRestartsTwiceThenNoMore();
    void aRestartFollowedBySilenceIsNoPicture();
    void aStoppedOrMissingPictureIsNotRestartedOnAPlan_data();
    void aStoppedOrMissingPictureIsNotRestartedOnAPlan();
    void recovery_data();
    void recovery();
    void restartsAreWithheldWhileAnotherProgramHoldsTheDevice();
    void restartsAskedForFromOutsideThePlan();

    void problemTexts_data();
    void problemTexts();
    void failureTexts();

    void aCameraThatIsNotThereIsReported();
    void framesReachTheCacheInTheChosenFormat();
    void aStoppedPictureIsShownAndWithdrawn();
    void aMessagePutThereByAnotherIsLeftAlone();
    void anErrorIsShownAndTheCameraRestarted();
    void anUnreadableErrorIsLookedUp();
    void aDeviceListChangeRestartsACameraWithAProblem();
};

void CameraSourceTest::formatChoice_data()
{
    QTest::addColumn<QList<CameraFormat>>("formats");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("fps");
    QTest::addColumn<int>("chosen");

    const QList<CameraFormat> threeSizes{format(1280, 720, 30), format(1920, 1080, 30), format(3840, 2160, 30)};
    QTest::newRow("nothing asked: 1920x1080") << threeSizes << 0 << 0 << 0.0 << 1;
    QTest::newRow("1280x720 asked") << threeSizes << 1280 << 720 << 0.0 << 0;
    QTest::newRow("a size not offered: the nearest width") << threeSizes << 3000 << 1700 << 0.0 << 2;
    QTest::newRow("only a width asked counts as nothing") << threeSizes << 1280 << 0 << 0.0 << 1;
    QTest::newRow("60 beats 120 with no rate asked")
        << QList<CameraFormat>{format(1920, 1080, 120), format(1920, 1080, 60)} << 0 << 0 << 0.0 << 1;
    QTest::newRow("the rate asked for") << QList<CameraFormat>{format(1920, 1080, 60), format(1920, 1080, 30)} << 0 << 0
                                        << 29.97 << 1;
    QTest::newRow("without 1920x1080 the widest")
        << QList<CameraFormat>{format(640, 480, 30), format(1280, 720, 30)} << 0 << 0 << 30.0 << 1;
    QTest::newRow("the first of equals") << QList<CameraFormat>{format(1920, 1080, 30), format(1920, 1080, 30)} << 0
                                         << 0 << 30.0 << 0;
    QTest::newRow("no formats") << QList<CameraFormat>{} << 0 << 0 << 0.0 << -1;
}

void CameraSourceTest::formatChoice()
{
    QFETCH(QList<CameraFormat>, formats);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, fps);
    QFETCH(int, chosen);
    QCOMPARE(chooseCameraFormat(formats, width, height, fps), chosen);
}

void CameraSourceTest::anErrorRestartsTwiceThenNoMore()
{
    CameraWatch watch;
    watch.started(0);
    watch.error(100, 0);
    QCOMPARE(watch.problem, CameraWatch::CameraError);
    QCOMPARE(watch.nextRetryAt, qint64(2100));
    // It errs again after each restart.
    const QList<qint64> restarts = tickThrough(watch, 250, 20000, false, [&](qint64 t) {
        if (t == 2500 || t == 6500)
            watch.error(t, 0);
    });
    QCOMPARE(restarts, (QList<qint64>{2250, 6250}));
    QCOMPARE(watch.retries, 2);
    QCOMPARE(watch.restarts, 2);
    QCOMPARE(watch.nextRetryAt, qint64(-1));
    QCOMPARE(watch.problem, CameraWatch::CameraError);
}

void CameraSourceTest::aRestartFollowedBySilenceIsNoPicture()
{
    CameraWatch watch;
    watch.started(0);
    watch.error(0, 0);
    QCOMPARE(tickThrough(watch, 250, 4000), QList<qint64>{2000});
    QCOMPARE(watch.problem, CameraWatch::CameraError);
    QCOMPARE(watch.nextRetryAt, qint64(6000));
    // More than 2000 ms after the restart without an error or a frame.
    const CameraWatch::TickResult r = watch.tick(4250, -1, 0, false);
    QVERIFY(r.changed);
    QCOMPARE(watch.problem, CameraWatch::NoPicture);
    QCOMPARE(watch.nextRetryAt, qint64(-1));
    QCOMPARE(tickThrough(watch, 4500, 20000), QList<qint64>{});
}

void CameraSourceTest::aStoppedOrMissingPictureIsNotRestartedOnAPlan_data()
{
    QTest::addColumn<qint64>("lastFrameAt");
    QTest::addColumn<qint64>("noticedAt"); // the first tick more than 2000 ms after the last picture
    QTest::addColumn<int>("problem");
    QTest::newRow("none since the start") << qint64(-1) << qint64(2250) << int(CameraWatch::NoPicture);
    QTest::newRow("frames, then none") << qint64(1000) << qint64(3250) << int(CameraWatch::PictureStopped);
}

void CameraSourceTest::aStoppedOrMissingPictureIsNotRestartedOnAPlan()
{
    QFETCH(qint64, lastFrameAt);
    QFETCH(qint64, noticedAt);
    QFETCH(int, problem);
    CameraWatch watch;
    QVERIFY(!watch.tick(5000, -1, 0, false).changed); // not started: nothing
    watch.started(0);
    for (qint64 t = 250; t < noticedAt; t += 250)
        QVERIFY(!watch.tick(t, lastFrameAt, 0, false).changed);
    QVERIFY(watch.tick(noticedAt, lastFrameAt, 10, false).changed);
    QCOMPARE(int(watch.problem), problem);
    QCOMPARE(watch.problemAt, noticedAt);
    QCOMPARE(watch.framesAtProblem, 10);
    for (qint64 t = noticedAt + 250; t <= 30000; t += 250) {
        const CameraWatch::TickResult r = watch.tick(t, lastFrameAt, 10, false);
        QVERIFY(!r.restart && !r.changed);
    }
}

void CameraSourceTest::recovery_data()
{
    QTest::addColumn<int>("framesSince");
    QTest::addColumn<qint64>("lastFrameAt");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<bool>("recovered");
    // The problem was noted at 1000.
    QTest::newRow("two frames, 1000 ms on, fresh") << 2 << qint64(1900) << qint64(2000) << true;
    QTest::newRow("one frame") << 1 << qint64(1900) << qint64(2000) << false;
    QTest::newRow("the problem is younger than 1000 ms") << 5 << qint64(1900) << qint64(1999) << false;
    QTest::newRow("the newest frame is 501 ms old") << 5 << qint64(1499) << qint64(2000) << false;
    QTest::newRow("the newest frame is 500 ms old") << 5 << qint64(1500) << qint64(2000) << true;
    QTest::newRow("no frame after the problem") << 5 << qint64(1000) << qint64(1400) << false;
}

void CameraSourceTest::recovery()
{
    QFETCH(int, framesSince);
    QFETCH(qint64, lastFrameAt);
    QFETCH(qint64, now);
    QFETCH(bool, recovered);
    QCOMPARE(cameraErrorRecovered(1000, framesSince, lastFrameAt, now), recovered);
    QVERIFY(!cameraErrorRecovered(-1, framesSince, lastFrameAt, now));

    // The watch clears its problem and its plan by the same rule.
    CameraWatch watch;
    watch.started(0);
    watch.error(1000, 7);
    const CameraWatch::TickResult r = watch.tick(now, lastFrameAt, 7 + framesSince, false);
    QCOMPARE(r.changed, recovered);
    QCOMPARE(watch.problem == CameraWatch::NoProblem, recovered);
    if (recovered) {
        QCOMPARE(watch.nextRetryAt, qint64(-1));
        QCOMPARE(watch.retries, 0);
    }
}

void CameraSourceTest::restartsAreWithheldWhileAnotherProgramHoldsTheDevice()
{
    CameraWatch watch;
    watch.started(0);
    watch.error(0, 0);
    // Both planned restarts fall due while the device is held: both are spent.
    QCOMPARE(tickThrough(watch, 250, 20000, true), (QList<qint64>{2000, 6000}));
    QCOMPARE(watch.restarts, 0);
    QCOMPARE(watch.retries, 2);
    QCOMPARE(watch.nextRetryAt, qint64(-1));
    // When the device is free, a restart from outside the plan is made.
    QVERIFY(watch.restartNow(20250));
    QCOMPARE(watch.restarts, 1);
}

void CameraSourceTest::restartsAskedForFromOutsideThePlan()
{
    CameraWatch watch;
    QVERIFY(!watch.restartNow(100)); // no problem, not started
    watch.started(0);
    QVERIFY(!watch.restartNow(100)); // no problem
    watch.tick(2250, -1, 0, false);
    QCOMPARE(watch.problem, CameraWatch::NoPicture);
    QVERIFY(watch.restartNow(2500));
    QCOMPARE(watch.restartedAt, qint64(2500));
    QCOMPARE(watch.startedAt, qint64(2500));
    QVERIFY(!watch.restartNow(4499)); // within 2000 ms of the last
    QVERIFY(watch.restartNow(4500));
    QCOMPARE(watch.restarts, 2);
}

void CameraSourceTest::problemTexts_data()
{
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QStringList>("users");
    QTest::addColumn<bool>("reconnecting");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << int(CameraWatch::NoProblem) << "x" << QStringList{"App"} << true << QString();
    QTest::newRow("error, reconnecting") << int(CameraWatch::CameraError) << "Device lost" << QStringList{} << true
                                         << QStringLiteral("Device lost\n") + kReconnecting;
    QTest::newRow("error") << int(CameraWatch::CameraError) << "Device lost" << QStringList{} << false << "Device lost";
    QTest::newRow("stopped") << int(CameraWatch::PictureStopped) << "" << QStringList{} << false << kStopped;
    QTest::newRow("no picture") << int(CameraWatch::NoPicture) << "" << QStringList{} << false << kNoPicture;
    QTest::newRow("held by others")
        << int(CameraWatch::CameraError) << "Device lost" << QStringList{"Zoom", "Teams"} << true
        << QStringLiteral(
               "다른 프로그램이 이 캡처 장치를 쓰고 있습니다: Zoom, Teams\n그 프로그램을 닫으면 다시 연결합니다");
}

void CameraSourceTest::problemTexts()
{
    QFETCH(int, problem);
    QFETCH(QString, detail);
    QFETCH(QStringList, users);
    QFETCH(bool, reconnecting);
    QFETCH(QString, text);
    QCOMPARE(cameraProblemText(CameraWatch::Problem(problem), detail, users, reconnecting), text);
}

void CameraSourceTest::failureTexts()
{
    const QString held = QStringLiteral("다른 프로그램이 이 캡처 장치를 쓰고 있습니다");
    const QString gone = QStringLiteral("캡처 장치 연결이 끊겼습니다");
    QCOMPARE(cameraErrorCodes().size(), size_t(9));
    QCOMPARE(cameraErrorCodes().front(), quint32(0xC00D3EA3));
    QCOMPARE(cameraErrorCodes().back(), quint32(0x80070015));
    for (quint32 code : cameraErrorCodes())
        QVERIFY2(!cameraFailureText(code).isEmpty(), qPrintable(QString::number(code, 16)));
    QCOMPARE(cameraFailureText(0x80070964), held);
    QCOMPARE(cameraFailureText(0x8007048F), gone);
    QCOMPARE(cameraFailureText(0x80070015), QStringLiteral("캡처 장치가 준비되지 않았습니다"));
    QCOMPARE(cameraFailureText(0xC00D3704), QStringLiteral("캡처 장치를 시작할 수 없습니다"));
    QCOMPARE(cameraFailureText(0x80004005), QString());
    QCOMPARE(cameraFailureText(0), QString());

    QCOMPARE(readableDeviceMessage(QStringLiteral("  busy  "), QStringLiteral("fb")), QStringLiteral("busy"));
    QCOMPARE(readableDeviceMessage(QStringLiteral("   "), QStringLiteral("fb")), QStringLiteral("fb"));
    QCOMPARE(readableDeviceMessage(QStringLiteral("bu\uFFFDsy"), QStringLiteral("fb")), QStringLiteral("fb"));
}

void CameraSourceTest::aCameraThatIsNotThereIsReported()
{
    CameraDesk desk("gone");
    QCOMPARE(desk.source->capture(), nullptr);
    QCOMPARE(desk.devices->opened, 0);
    QCOMPARE(desk.message(), QStringLiteral("카메라를 찾을 수 없습니다"));
}

void CameraSourceTest::framesReachTheCacheInTheChosenFormat()
{
    CameraDesk desk;
    FakeCameraCapture& capture = desk.capture();
    QCOMPARE(capture.format, 1); // 1920x1080 with nothing asked
    QCOMPARE(capture.starts, 1); // the permission is granted with an application object
    QVERIFY(desk.message().isEmpty());

    // A 4:3 frame is padded to 16:9 with transparent sides.
    desk.ms = 40;
    capture.deliver(QSize(48, 36), Qt::green);
    QCOMPARE(desk.source->frames(), 1);
    desk.cache.pollLiveFrames();
    const QImage picture = desk.cache.frame(desk.key);
    QCOMPARE(picture.size(), QSize(64, 36));
    QCOMPARE(qAlpha(picture.pixel(2, 18)), 0);
    QCOMPARE(picture.pixelColor(32, 18), QColor(Qt::green));
    // An invalid frame counts for nothing.
    capture.deliver(QSize(0, 0));
    QCOMPARE(desk.source->frames(), 1);
}

void CameraSourceTest::aStoppedPictureIsShownAndWithdrawn()
{
    CameraDesk desk;
    desk.frames(0, 1000);
    QVERIFY(desk.message().isEmpty());
    QTest::ignoreMessage(QtWarningMsg, "Camera Cam: the picture stopped");
    desk.silence(1250, 3000);
    QVERIFY(desk.message().isEmpty());
    desk.watchAt(3250); // more than 2000 ms after the last frame at 1000
    QCOMPARE(desk.message(), kStopped);
    // No restart on a plan.
    desk.silence(3500, 15000);
    QCOMPARE(desk.capture().starts, 1);

    QTest::ignoreMessage(QtInfoMsg, "Camera Cam: the picture is back");
    desk.frames(15010, 16500);
    QVERIFY(desk.message().isEmpty());
    QCOMPARE(desk.source->cameraWatch().problem, CameraWatch::NoProblem);
}

void CameraSourceTest::aMessagePutThereByAnotherIsLeftAlone()
{
    CameraDesk desk;
    desk.silence(0, 2250);
    QCOMPARE(desk.message(), kNoPicture);
    desk.rig.engine.reportMediaError(desk.key, QStringLiteral("another message"));
    desk.frames(2260, 4000);
    QCOMPARE(desk.source->cameraWatch().problem, CameraWatch::NoProblem);
    QCOMPARE(desk.message(), QStringLiteral("another message"));
}

void CameraSourceTest::anErrorIsShownAndTheCameraRestarted()
{
    CameraDesk desk;
    desk.frames(0, 1000);
    QTest::ignoreMessage(QtWarningMsg, "Camera Cam: Device lost");
    desk.ms = 1100;
    desk.capture().fail(QStringLiteral(" Device lost "));
    QCOMPARE(desk.message(), QStringLiteral("Device lost\n") + kReconnecting);

    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Camera Cam: restart 1 \\(planned\\) took")));
    desk.silence(1250, 3000);
    QCOMPARE(desk.capture().starts, 1);
    desk.watchAt(3250); // 2000 ms after the error, rounded up to the watch
    QCOMPARE(desk.capture().stops, 1);
    QCOMPARE(desk.capture().starts, 2);

    // Nothing after the restart: the text no longer says it reconnects.
    desk.silence(3500, 5250);
    QCOMPARE(desk.message(), QStringLiteral("Device lost\n") + kReconnecting);
    desk.watchAt(5500);
    QCOMPARE(desk.message(), kNoPicture);
    desk.silence(5750, 20000);
    QCOMPARE(desk.capture().starts, 2);
}

void CameraSourceTest::anUnreadableErrorIsLookedUp()
{
    // The look-up's answer is posted to the GUI thread from the pool.
    auto answers = [] {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    };
    CameraDesk desk;
    // No system here has a table for the text: the look-up finds no code.
    QTest::ignoreMessage(QtWarningMsg, "Camera Cam: an error in unreadable text, looking up its code");
    QTest::ignoreMessage(QtWarningMsg, "Camera Cam: no Windows code has that text");
    desk.capture().fail(QStringLiteral("\uFFFD\uFFFD"));
    QCOMPARE(desk.message(), QStringLiteral("카메라 오류\n") + kReconnecting);
    answers();
    QCOMPARE(desk.message(), QStringLiteral("카메라 오류\n") + kReconnecting);

    // An answer that comes after the source is gone is dropped.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("no Windows code")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unreadable text")));
    desk.capture().fail(QStringLiteral("other \uFFFD"));
    desk.source.reset();
    answers();
}

void CameraSourceTest::aDeviceListChangeRestartsACameraWithAProblem()
{
    CameraDesk desk;
    desk.frames(0, 1000);
    // Without a problem a change of the list restarts nothing.
    desk.devices->plugIn("cam2", QStringLiteral("Other Cam"));
    desk.frames(1010, 2000);
    QCOMPARE(desk.capture().starts, 1);

    QTest::ignoreMessage(QtWarningMsg, "Camera Cam: the picture stopped");
    desk.silence(2250, 4250);
    QCOMPARE(desk.message(), kStopped);
    // The camera unplugged: nothing to restart.
    desk.devices->remove("cam1");
    desk.silence(4500, 5000);
    QCOMPARE(desk.capture().starts, 1);
    // Plugged in again: restarted on the next watch.
    QTest::ignoreMessage(QtInfoMsg, "Camera Cam: the device list changed");
    QTest::ignoreMessage(QtInfoMsg,
                         QRegularExpression(QStringLiteral("^Camera Cam: restart 1 \\(the device is free again\\)")));
    desk.devices->plugIn("cam1", QStringLiteral("Studio Cam"));
    desk.watchAt(5250);
    QCOMPARE(desk.capture().starts, 2);
    // A second change within 2000 ms of the restart waits for the gap.
    QTest::ignoreMessage(QtInfoMsg, "Camera Cam: the device list changed");
    desk.devices->plugIn("cam3", QStringLiteral("Third Cam"));
    desk.silence(5500, 7000);
    QCOMPARE(desk.capture().starts, 2);
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Camera Cam: restart 2 ")));
    desk.watchAt(7250);
    QCOMPARE(desk.capture().starts, 3);
}

QTEST_MAIN(CameraSourceTest)
#include "tst_camerasource.moc"
