// The desktop capture source. Under an X display (xcb): a window the test
// opens is listed and captured by name, "Desktop|" (target "Display1")
// captures the first screen, a missing window or screen is reported with
// its message. Offscreen, without a display: capturing a screen reports
// FFmpeg's error text and no window can be found.
#include "engine/tests/enginefixture.h"
#include "render/mediacache.h"
#include "sources/desktopcapturesource.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace tolv;

namespace {

const QSize kOutput(320, 180);
const QString kWindowName = QStringLiteral("ZEVO capture probe");

// One flat colour over the whole window, so a single pixel of the capture is enough to recognise
// it.
class Probe : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(), size()), QColor(220, 30, 40));
    }
};

// Members are destroyed in reverse order, so the source goes first, while the cache and the engine
// it was given pointers to still exist. Keep it declared last.
struct Desk {
    test::Rig rig;
    QUuid key;
    MediaCache cache{rig.engine, kOutput};
    std::unique_ptr<media::DesktopCaptureSource> source;

    // The target is set on the item before the source is built from it, and the cache is synced
    // first so that it knows the input by then.
    explicit Desk(const QString& target)
    {
        key = rig.add(QStringLiteral("Desktop"), InputType::DesktopCapture);
        rig.item(key).captureTarget = target;
        cache.sync();
        source = std::make_unique<media::DesktopCaptureSource>(
            rig.item(key), media::MediaContext{&rig.engine, &cache, nullptr, kOutput});
    }
    const QString& error() { return rig.item(key).mediaError; }
    // Counts polls that found something new, not frames: several frames between two polls add one.
    int pictures = 0;
    // The pictures that reached the cache so far, polled now (rises only).
    int picturesSeen()
    {
        const quint64 before = cache.frameRevision(key);
        cache.pollLiveFrames();
        if (cache.frameRevision(key) != before)
            ++pictures;
        return pictures;
    }
};

// The platform is fixed once the application exists, so one run covers either the xcb tests or the
// offscreen one; covering both takes two runs.
bool underDisplay()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

class DesktopCaptureTest : public QObject {
    Q_OBJECT

private slots:
    void missingTargets_data();
    void missingTargets();
    void aWindowIsCapturedByName();
    void theFirstScreenIsCaptured();
    void withoutADisplayTheCaptureReportsWhy();
};

void DesktopCaptureTest::missingTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    QTest::newRow("window") << "window:No such window"
                            << "창을 찾을 수 없습니다: No such window";
    // Holds only with fewer than three screens attached.
    QTest::newRow("third display") << "Display 3"
                                   << "디스플레이를 찾을 수 없습니다: Display 3";
}

void DesktopCaptureTest::missingTargets()
{
    QFETCH(QString, target);
    Desk desk(target);
    // Checked without waiting: the message has to be there as soon as the constructor returns.
    QTEST(desk.error(), "message");
    QTest::qWait(100); // no capture runs: nothing arrives, nothing else is reported
    QCOMPARE(desk.picturesSeen(), 0);
    QTEST(desk.error(), "message");
}

void DesktopCaptureTest::aWindowIsCapturedByName()
{
    if (!underDisplay())
        QSKIP("needs an X display");
    Probe probe;
    probe.setTitle(kWindowName);
    probe.setGeometry(40, 40, 200, 120);
    probe.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe));
    auto listed = [] {
        const QList<media::CapturableWindow> windows = media::capturableWindows();
        return std::any_of(windows.cbegin(), windows.cend(),
                           [](const media::CapturableWindow& w) { return w.description == kWindowName; });
    };
    // Retried, because the window list can lag behind the window's exposure.
    QTRY_VERIFY(listed());

    // Upper case here and lower case in the missing-window row: both spellings of the prefix have
    // to work.
    Desk desk(QStringLiteral("WINDOW:") + kWindowName);
    QTRY_VERIFY_WITH_TIMEOUT(desk.picturesSeen() >= 1, 10000);
    QVERIFY2(desk.error().isEmpty(), qPrintable(desk.error()));
    const QImage picture = desk.cache.frame(desk.key);
    // Swapped colour channels would show here: red would read 40, the blue that was painted,
    // instead of 220.
    const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    QCOMPARE(centre.red(), 220);
    QCOMPARE(centre.green(), 30);
}

void DesktopCaptureTest::theFirstScreenIsCaptured()
{
    if (!underDisplay())
        QSKIP("needs an X display");
    Desk desk(QStringLiteral("Display1"));
    QTRY_VERIFY_WITH_TIMEOUT(desk.picturesSeen() >= 1, 10000);
    // The count carries over from the wait above, so up to two more rises are needed; a source
    // that delivered one still picture would time out.
    QTRY_VERIFY_WITH_TIMEOUT(desk.picturesSeen() >= 3, 10000); // it goes on capturing
    QVERIFY2(desk.error().isEmpty(), qPrintable(desk.error()));
}

void DesktopCaptureTest::withoutADisplayTheCaptureReportsWhy()
{
    if (underDisplay())
        QSKIP("runs offscreen");
    QVERIFY(media::capturableWindows().isEmpty());
    Desk desk(QStringLiteral("Display1"));
    // Unlike a missing target, this failure may arrive later, hence the wait. Only the presence of
    // a text is checked, not its wording.
    QTRY_VERIFY_WITH_TIMEOUT(!desk.error().isEmpty(), 10000);
    QCOMPARE(desk.picturesSeen(), 0);
}

QTEST_MAIN(DesktopCaptureTest)
#include "tst_desktopcapture.moc"
