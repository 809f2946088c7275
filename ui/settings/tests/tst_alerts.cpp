// The on-monitor alerts on a manual engine clock: the low-volume timing
// (strict threshold, silence, restarts, the five seconds), the choice among
// the three alerts and its stickiness, alerts switched off, the painted box,
// and the "경고" settings page driven with clicks and keys.
#include "engine/engine.h"
#include "engine/model/audio/audiotypes.h"
#include "i18n/fonts.h"
#include "ui/settings/alertsmonitor.h"
#include "ui/kit/tests/carrycheck.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <cmath>

using namespace tolv;
using ui::AlertsMonitor;

namespace {

const QString kLow = QStringLiteral("볼륨 낮음");
const QString kFade = QStringLiteral("페이드 투 블랙");
const QString kNoRec = QStringLiteral("녹화 안 함");

// The meters hold floats: the threshold is the level of the float nearest
// -50 dB, so that a master at "-50" is exactly at it.
float amplitudeOf(double db)
{
    return db <= -1000 ? 0.0f : float(std::pow(10.0, db / 20.0));
}
const double kThreshold = 20.0 * std::log10(double(amplitudeOf(-50.0)));

// An engine on a manual clock with its alerts switched as given.
struct Rig {
    explicit Rig(bool volume = true, bool fade = false, bool noRecording = false, double volumeDb = kThreshold)
        : clock(std::make_shared<ManualClock>(1000))
        , engine(clock)
        , monitor(engine)
    {
        Settings s = engine.settings();
        s.alerts.volume = volume;
        s.alerts.fadeToBlack = fade;
        s.alerts.noRecording = noRecording;
        s.alerts.volumeDb = volumeDb;
        engine.setSettings(s);
        engine.setRecordingStatus(true, QString());
    }
    // The master at a level in dB on both channels (-1000: silence).
    void level(double db)
    {
        AudioMeterSnapshot snapshot;
        const float amplitude = amplitudeOf(db);
        snapshot.master = MeterValues{amplitude, amplitude * 0.5f};
        engine.updateAudioMeters(snapshot);
    }
    // Checks at now, then moves the clock by ms.
    QString checkThenWait(qint64 ms)
    {
        monitor.check();
        clock->advance(ms);
        return monitor.text();
    }

    std::shared_ptr<ManualClock> clock;
    Engine engine;
    AlertsMonitor monitor;
};

// The horizontal extent of the pixels in the outline colour.
std::pair<int, int> outlineSpan(const QImage& image)
{
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 230 && c.green() > 180 && c.green() < 230 && c.blue() < 110) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

} // namespace

class AlertsTest : public QObject {
    Q_OBJECT

private slots:
    // Before the settings window builds it, the tab gives what it writes built.
    void tabCarry()
    {
        Settings off;
        off.alerts.volume = true;
        off.alerts.volumeDb = -62;
        off.alerts.fadeToBlack = true;
        off.alerts.noRecording = true;
        ui::AlertsTab tab;
        const char* mismatch = test::carryMismatch(
            off, [&tab](const Settings& s) { tab.load(s); }, [&tab](Settings& s) { tab.store(s); },
            &ui::AlertsTab::carry);
        QVERIFY2(!mismatch, mismatch);
    }
    void initTestCase()
    {
        QVERIFY(fonts::ensureBundled());
        theme::apply(*qApp);
    }

    // The master level in dB at each 250 ms check against the -50 dB
    // threshold, and the first check that shows "볼륨 낮음".
    void lowVolumeTiming_data()
    {
        QTest::addColumn<QList<double>>("levels");
        QTest::addColumn<int>("firstAlertCheck"); // -1: none
        const QList<double> quiet(44, -60.0);
        QTest::newRow("quiet from the start: shows at 5000 ms") << quiet << 20;
        QTest::newRow("exactly at the threshold is not below") << QList<double>(44, -50.0) << -1;
        QTest::newRow("silence counts as -200 dB") << QList<double>(44, -1000.0) << 20;
        QList<double> restarted = quiet;
        restarted[10] = -50.0;
        QTest::newRow("one check at the threshold restarts") << restarted << 31;
        QList<double> loud = quiet;
        loud[19] = -10.0;
        QTest::newRow("one loud check just before") << loud << 40;
    }
    void lowVolumeTiming()
    {
        QFETCH(QList<double>, levels);
        QFETCH(int, firstAlertCheck);
        Rig rig;
        QSignalSpy changed(&rig.monitor, &AlertsMonitor::alertChanged);
        int first = -1;
        for (int i = 0; i < levels.size(); ++i) {
            rig.level(levels.at(i));
            const QString text = rig.checkThenWait(250);
            if (first < 0 && text == kLow)
                first = i;
            if (first >= 0 && i > first)
                QVERIFY2(text == kLow || levels.at(i) >= -50.0, qPrintable(QString::number(i)));
        }
        QCOMPARE(first, firstAlertCheck);
        // One change signal for the whole stretch, none without an alert.
        QCOMPARE(changed.size(), first < 0 ? 0 : 1);
        if (first >= 0)
            QCOMPARE(changed.at(0).at(0).toString(), kLow);
    }

    // At 4999 ms not yet; at 5000 ms at once; then it goes when the level
    // comes back.
    void fiveSecondsExactly()
    {
        Rig rig;
        rig.level(-70);
        rig.checkThenWait(4999);
        QCOMPARE(rig.checkThenWait(1), QString());
        QCOMPARE(rig.checkThenWait(0), kLow);
        rig.level(-40);
        QCOMPARE(rig.checkThenWait(0), QString());
    }

    // Switching the alert on during a long quiet stretch shows it at the
    // next check; switching it off removes it at the next check, and
    // another alert that holds shows instead.
    void switchingAlerts()
    {
        Rig rig(false, true, false);
        rig.level(-80);
        for (int i = 0; i < 30; ++i)
            QCOMPARE(rig.checkThenWait(250), QString());
        Settings s = rig.engine.settings();
        s.alerts.volume = true;
        rig.engine.setSettings(s);
        QCOMPARE(rig.checkThenWait(250), kLow);
        rig.engine.toggleFadeToBlack();
        QCOMPARE(rig.checkThenWait(250), kLow);
        s.alerts.volume = false;
        rig.engine.setSettings(s);
        QCOMPARE(rig.checkThenWait(250), kFade);
        s.alerts.fadeToBlack = false;
        rig.engine.setSettings(s);
        QCOMPARE(rig.checkThenWait(250), QString());
    }

    // Fade to black and not recording, both enabled: fade to black shows;
    // when it ends "녹화 안 함" follows at the next check. With "녹화 안 함"
    // shown, fade to black coming on changes nothing until recording starts.
    void fadeThenNotRecording()
    {
        Rig rig(false, true, true);
        rig.level(-10);
        rig.engine.setRecordingStatus(false, QString());
        rig.engine.toggleFadeToBlack();
        QCOMPARE(rig.checkThenWait(250), kFade);
        rig.engine.toggleFadeToBlack();
        QCOMPARE(rig.checkThenWait(250), kNoRec);
        rig.engine.toggleFadeToBlack();
        QCOMPARE(rig.checkThenWait(250), kNoRec);
        rig.engine.setRecordingStatus(true, QString());
        QCOMPARE(rig.checkThenWait(250), kFade);
    }

    void pick_data()
    {
        QTest::addColumn<int>("enabled"); // bits: 1 volume, 2 fade, 4 no recording
        QTest::addColumn<bool>("low");
        QTest::addColumn<bool>("fade");
        QTest::addColumn<bool>("recording");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing holds") << 7 << false << false << true << QString() << QString();
        QTest::newRow("all hold: low first") << 7 << true << true << false << QString() << kLow;
        QTest::newRow("fade before not recording") << 7 << false << true << false << QString() << kFade;
        QTest::newRow("not recording alone") << 7 << false << false << false << QString() << kNoRec;
        QTest::newRow("fade stays over low") << 7 << true << true << false << kFade << kFade;
        QTest::newRow("not recording stays over low") << 7 << true << true << false << kNoRec << kNoRec;
        QTest::newRow("low stays") << 7 << true << true << false << kLow << kLow;
        QTest::newRow("ended alert gives way") << 7 << true << false << true << kFade << kLow;
        QTest::newRow("switched-off current gives way") << 6 << true << true << false << kLow << kFade;
        QTest::newRow("switched off: no alert") << 0 << true << true << false << QString() << QString();
        QTest::newRow("low volume off") << 6 << true << false << true << QString() << QString();
        QTest::newRow("recording off") << 3 << false << false << false << QString() << QString();
        QTest::newRow("unknown current text") << 7 << false << true << true << QStringLiteral("x") << kFade;
    }
    void pick()
    {
        QFETCH(int, enabled);
        QFETCH(bool, low);
        QFETCH(bool, fade);
        QFETCH(bool, recording);
        QFETCH(QString, current);
        QFETCH(QString, expected);
        Settings s;
        s.alerts.volume = enabled & 1;
        s.alerts.fadeToBlack = enabled & 2;
        s.alerts.noRecording = enabled & 4;
        QCOMPARE(AlertsMonitor::pick(s, low, fade, recording, current), expected);
    }

    // The box is 40 px high, 12 px below the picture top, centred, and a
    // text wider than the picture is clamped to its width minus 20.
    void paint_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pictureWidth");
        QTest::addColumn<bool>("clamped");
        QTest::newRow("short text") << kFade << 600 << false;
        QTest::newRow("wide text") << QString(60, QChar(u'W')) << 300 << true;
    }
    void paint()
    {
        QFETCH(QString, text);
        QFETCH(int, pictureWidth);
        QFETCH(bool, clamped);
        QImage image(pictureWidth + 100, 200, QImage::Format_ARGB32);
        image.fill(Qt::black);
        const QRect picture(50, 30, pictureWidth, 120);
        {
            QPainter painter(&image);
            AlertsMonitor::paint(painter, picture, text);
        }
        const auto [left, right] = outlineSpan(image);
        QVERIFY(right > left);
        const int width = right - left + 1;
        const int advance = QFontMetrics(theme::uiFont(20, true)).horizontalAdvance(text);
        const int expected = clamped ? pictureWidth - 20 : advance + 48;
        QVERIFY(clamped == (advance + 48 > pictureWidth - 20));
        QVERIFY2(std::abs(width - (expected + 1)) <= 2, qPrintable(QString::number(width)));
        QVERIFY(std::abs((left + right) / 2 - picture.center().x()) <= 1);
        // The fill under the box's top edge, and nothing above it.
        const QColor fill = image.pixelColor(picture.center().x(), picture.top() + 14);
        QVERIFY(fill.red() > 140 && fill.green() < 60);
        QCOMPARE(image.pixelColor(picture.center().x(), picture.top() + 8), QColor(Qt::black));
        QCOMPARE(image.pixelColor(picture.center().x(), picture.top() + 56), QColor(Qt::black));
    }
    void paintNothingForNoText()
    {
        QImage image(300, 100, QImage::Format_ARGB32);
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            AlertsMonitor::paint(painter, image.rect(), QString());
        }
        QImage black(300, 100, QImage::Format_ARGB32);
        black.fill(Qt::black);
        QCOMPARE(image, black);
    }

    // The page shows the four fields and writes back what was clicked and
    // typed; the threshold stays editable with the volume alert off.
    void theTab()
    {
        ui::AlertsTab tab;
        Settings in;
        in.alerts.volume = false;
        in.alerts.volumeDb = -62;
        in.alerts.fadeToBlack = true;
        in.alerts.noRecording = false;
        tab.load(in);
        tab.show();
        QList<QCheckBox*> boxes = tab.findChildren<QCheckBox*>();
        QCOMPARE(boxes.size(), 3);
        auto* threshold = tab.findChild<QSpinBox*>();
        QVERIFY(threshold);
        QCOMPARE(threshold->value(), -62);
        QCOMPARE(threshold->minimum(), -90);
        QCOMPARE(threshold->maximum(), 0);
        QCOMPARE(threshold->suffix(), QStringLiteral(" dB"));
        QVERIFY(threshold->isEnabled());
        QCOMPARE(boxes.at(0)->text(), QStringLiteral("볼륨 경고: 마스터가"));
        QCOMPARE(boxes.at(0)->isChecked(), false);
        QCOMPARE(boxes.at(1)->isChecked(), true);
        QCOMPARE(boxes.at(2)->isChecked(), false);

        for (QCheckBox* box : boxes)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        threshold->setFocus();
        threshold->selectAll();
        QTest::keyClicks(threshold, QStringLiteral("-35"));
        QTest::keyClick(threshold, Qt::Key_Tab);
        Settings out;
        tab.store(out);
        QCOMPARE(out.alerts.volume, true);
        QCOMPARE(out.alerts.volumeDb, -35.0);
        QCOMPARE(out.alerts.fadeToBlack, false);
        QCOMPARE(out.alerts.noRecording, true);
    }
};

QTEST_MAIN(AlertsTest)
#include "tst_alerts.moc"
