// Recording control of the main window, offscreen, with the stop question
// and the set-up answered through the window's seams: the lock and the
// question before a stop, the set-up before the first start and what it
// hands on, the recording figures, the menu and the SRT outputs started on
// launch.
#include "engine/engine.h"
#include "ui/desk/tests/deskrig.h"
#include "ui/kit/padlock.h"
#include "ui/kit/panels.h"
#include "ui/outputs/networkwindow.h"
#include "ui/outputs/outputui.h"
#include "ui/outputs/recordingdialogs.h"
#include "ui/outputs/streamalerts.h"
#include "ui/outputs/streamhealthwindow.h"
#include "ui/outputs/streamingsettingsdialog.h"
#include "ui/shell/footerbar.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/statusbarview.h"
#include "ui/shell/tests/shellrig.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tolv;

namespace {

struct RecordingRig {
    test::DeskRig rig;
    ui::MainWindow main{rig.context};
    QSignalSpy calls{&rig.engine, &Engine::functionExecuted};
    bool stop = false;
    int questions = 0;
    int setupAnswer = QDialog::Rejected;
    int setups = 0;
    RecordingRig()
    {
        main.dialogs.stopRecording = [this](QWidget*) {
            ++questions;
            return stop;
        };
        main.dialogs.recordingSetup = [this](ui::RecordingSetupDialog&) {
            ++setups;
            return setupAnswer;
        };
    }
    int count(const QString& function) const { return int(test::callValues(calls, function).size()); }
};

} // namespace

class RecordingControlTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(test::prepareShell(dir_.path()));
    }
    void init()
    {
        Settings().save();
        ui::padlock() = false;
    }

    // Locked, a running recording is never stopped, asked or not.
    void theLockKeepsTheRecording()
    {
        RecordingRig r;
        r.rig.engine.setRecordingStatus(true, QString());
        r.main.settings().options.confirmRecording = false;
        ui::padlock() = true;
        QTest::mouseClick(r.main.footerBar()->recordButton, Qt::LeftButton);
        QCOMPARE(r.main.lastStatusMessage(), QStringLiteral("잠금 상태에서는 녹화를 멈출 수 없습니다"));
        QCOMPARE(r.count(QStringLiteral("StopRecording")), 0);
        QCOMPARE(r.questions, 0);
    }

    void theStopQuestion()
    {
        RecordingRig r;
        r.rig.engine.setRecordingStatus(true, QString());
        r.main.toggleRecording(); // "아니요"
        QCOMPARE(r.questions, 1);
        QCOMPARE(r.count(QStringLiteral("StopRecording")), 0);
        r.stop = true;
        r.main.toggleRecording();
        QCOMPARE(r.count(QStringLiteral("StopRecording")), 1);
        // Without the confirmation setting it stops at once.
        r.rig.engine.setRecordingStatus(true, QString());
        r.main.settings().options.confirmRecording = false;
        r.main.toggleRecording();
        QCOMPARE(r.questions, 2);
        QCOMPARE(r.count(QStringLiteral("StopRecording")), 2);
    }

    // The first start goes through the set-up: cancelled it starts
    // nothing; accepted it is stored, handed to the engine and starts.
    void theSetUpBeforeTheFirstStart()
    {
        RecordingRig r;
        QVERIFY(!r.main.settings().recording.configured);
        r.main.toggleRecording();
        QCOMPARE(r.setups, 1);
        QCOMPARE(r.count(QStringLiteral("StartRecording")), 0);
        QVERIFY(!Settings::load().recording.configured);

        r.setupAnswer = QDialog::Accepted;
        r.main.toggleRecording();
        QCOMPARE(r.setups, 2);
        QCOMPARE(r.count(QStringLiteral("StartRecording")), 1);
        QVERIFY(Settings::load().recording.configured);
        QVERIFY(r.main.settings().recording.configured);
        QVERIFY(r.rig.engine.settings().recording.configured);
        // Configured: the next press starts at once.
        r.main.toggleRecording();
        QCOMPARE(r.setups, 2);
        QCOMPARE(r.count(QStringLiteral("StartRecording")), 2);

        // Not while recording.
        r.rig.engine.setRecordingStatus(true, QString());
        r.main.openRecordingSetup(false);
        QCOMPARE(r.setups, 2);
        QCOMPARE(r.main.lastStatusMessage(), QStringLiteral("녹화 중에는 녹화 설정을 바꿀 수 없습니다"));
    }

    void theRecordingFigures()
    {
        RecordingRig r;
        QCOMPARE(r.main.recordingTimer().interval(), 500);
        QVERIFY(r.main.recordingTimer().isActive());
        r.rig.engine.setRecordingStatus(true, QString());
        r.rig.clock->advance(3725 * 1000);
        QVERIFY(QMetaObject::invokeMethod(&r.main.recordingTimer(), "timeout"));
        QCOMPARE(r.main.statusBar()->recordingText(), QStringLiteral("녹화 01:02:05"));
        QCOMPARE(r.main.footerBar()->recordButton->statusText, QStringLiteral("01:02:05"));
        QCOMPARE(r.main.footerBar()->recordButton->statusDetail, QStringLiteral("녹화 중 01:02:05 · 0 fps · 드롭 프레임 0"));
        r.rig.engine.setRecordingStatus(false, QString());
        QCOMPARE(r.main.statusBar()->recordingText(), QString());
        QCOMPARE(r.main.footerBar()->recordButton->statusText, QString());
    }

    // Without a recorder the information entry cannot be chosen.
    void theRecordingMenu()
    {
        RecordingRig r;
        r.rig.engine.setRecordingStatus(true, QString());
        QStringList entries;
        QTimer::singleShot(0, this, [&entries] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                entries << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
            menu->close();
        });
        r.main.showRecordingMenu();
        QCOMPARE(entries, (QStringList{"녹화 설정...", "녹화 정보... (off)"}));
    }

    // The SRT outputs marked on start on the first tick once the encoder
    // libraries are loaded; a failure names the output from 1.
    void theSrtOutputsOnLaunch()
    {
        RecordingRig r;
        Settings settings = r.rig.engine.settings();
        settings.outputs.config.net[1].srt = true;
        settings.outputs.config.net[3].srt = true;
        r.rig.engine.setSettings(settings);
        r.main.settings().options.startSrt = true;
        const QList<QTimer*> before = r.main.findChildren<QTimer*>();
        r.main.startOutputsOnLaunch();
        QTimer* launch = nullptr;
        for (QTimer* timer : r.main.findChildren<QTimer*>()) {
            if (!before.contains(timer))
                launch = timer;
        }
        QVERIFY(launch);
        QCOMPARE(launch->interval(), 500);
        for (int tick = 0; tick < 60 && r.count(QStringLiteral("StartSRTOutput")) == 0; ++tick)
            QVERIFY(QMetaObject::invokeMethod(launch, "timeout"));
        QCOMPARE(test::callValues(r.calls, QStringLiteral("StartSRTOutput")), (QStringList{"1", "3"}));
        QVERIFY(r.main.lastStatusMessage().startsWith(QStringLiteral("SRT 출력 4을 시작하지 못했습니다: ")));
    }

    // From setOutputs on the footer's output buttons follow the engine's
    // outputs; the stream and network windows exist once each.
    void theOutputControls()
    {
        RecordingRig r;
        QVERIFY(!r.main.outputUi());
        r.main.setOutputs(nullptr, nullptr);
        QVERIFY(r.main.outputUi());
        ui::FooterBar* footer = r.main.footerBar();
        QVERIFY(!footer->streamButton->litColor.isValid());
        r.rig.engine.setStreamStatus(0, StreamStatus::Live, QString());
        QCOMPARE(footer->streamButton->litColor, QColor(0xff, 0x2d, 0x3d));
        r.rig.engine.setStreamStatus(2, StreamStatus::Reconnecting, QString());
        QCOMPARE(footer->streamButton->litColor, QColor(0xe0, 0x8a, 0x1a));
        r.rig.engine.setExternalStatus(true);
        QVERIFY(footer->externalButton->litColor.isValid());

        r.main.openStreamWindow(2);
        QPointer<QWidget> window = r.main.streamWindow();
        QVERIFY(window);
        r.main.openStreamWindow(-1);
        QCOMPARE(r.main.streamWindow(), window.data());
        QCOMPARE(static_cast<ui::StreamHealthWindow*>(window.data())->selectedSlot(), 2);
        window->close();
        QTRY_VERIFY(!window);
        emit r.main.statusBar()->networkClicked();
        QVERIFY(r.main.findChild<ui::netui::NetworkWindow*>());

        // The streaming button's arrow opens its menu; "송출 설정..." opens
        // the streaming settings at stream 1.
        QStringList entries;
        QTimer::singleShot(0, this, [&entries] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator())
                    entries << action->text();
            }
            menu->actions().first()->trigger();
            menu->close();
        });
        QTest::mouseClick(footer->streamButton, Qt::LeftButton, {}, footer->streamButton->arrowRect().center());
        QCOMPARE(entries.mid(0, 2), (QStringList{"송출 설정...", "모든 송출 정지"}));
        ui::StreamingSettingsDialog* streaming = r.main.outputUi()->streamingSettings();
        QVERIFY(streaming);
        QVERIFY(streaming->isVisible());
        QCOMPARE(streaming->shownSlot(), 0);
        QCOMPARE(streaming->parentWidget(), &r.main);
        streaming->close();

        // Locked, a stream is not stopped, not even asked.
        int asked = 0;
        r.main.outputUi()->askStop = [&asked](QWidget* parent, const QString&, const QString& text) {
            ++asked;
            return parent != nullptr && text == QStringLiteral("송출 1을(를) 중지할까요?");
        };
        ui::padlock() = true;
        r.main.outputUi()->stopStream(0);
        QCOMPARE(r.count(QStringLiteral("StopStreaming")), 0);
        QCOMPARE(asked, 0);
        QCOMPARE(r.main.lastStatusMessage(), QStringLiteral("잠금 상태에서는 송출을(를) 멈출 수 없습니다"));
        ui::padlock() = false;
        r.main.outputUi()->stopStream(0);
        QCOMPARE(asked, 1);
        QCOMPARE(test::callValues(r.calls, QStringLiteral("StopStreaming")), QStringList{"0"});
    }

    // The alert band's stop button: nothing while Off, a question while the
    // stream runs, at once in Error; then StopStreaming with the slot.
    void theBandStopsOneStream()
    {
        const QList<ui::PanelKind> kinds = ui::installedPanels();
        QVERIFY(ui::installPanels({ui::streamAlertBandPanelKind()}).isEmpty());
        auto restore = qScopeGuard([&kinds] { ui::installPanels(kinds); });
        RecordingRig r;
        r.main.setOutputs(nullptr, nullptr);
        QVERIFY(r.main.alertBand());
        int asked = -1;
        bool answer = false;
        r.main.outputUi()->askStop = [&](QWidget*, const QString&, const QString& text) {
            asked = text.mid(3, 1).toInt() - 1; // "송출 N을(를) 중지할까요?"
            return answer;
        };
        emit r.main.alertBand()->stopClicked(1);
        QCOMPARE(asked, -1);
        QCOMPARE(r.count(QStringLiteral("StopStreaming")), 0);
        for (StreamStatus status : {StreamStatus::Connecting, StreamStatus::Live, StreamStatus::Reconnecting}) {
            r.rig.engine.setStreamStatus(1, status, QString());
            asked = -1;
            answer = false;
            emit r.main.alertBand()->stopClicked(1);
            QCOMPARE(asked, 1);
            QCOMPARE(r.count(QStringLiteral("StopStreaming")), 0);
        }
        answer = true;
        emit r.main.alertBand()->stopClicked(1);
        QCOMPARE(test::callValues(r.calls, QStringLiteral("StopStreaming")), QStringList{"1"});
        r.rig.engine.setStreamStatus(3, StreamStatus::Error, QStringLiteral("refused"));
        asked = -1;
        emit r.main.alertBand()->stopClicked(3);
        QCOMPARE(asked, -1);
        QCOMPARE(test::callValues(r.calls, QStringLiteral("StopStreaming")), (QStringList{"1", "3"}));
    }

private:
    QTemporaryDir dir_;
};

QTEST_MAIN(RecordingControlTest)
#include "tst_recordingcontrol.moc"
