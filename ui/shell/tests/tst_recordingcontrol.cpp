// Recording control of the main window, offscreen, with the stop question
// and the set-up answered through the window's seams: the lock and the
// question before a stop, the set-up before the first start and what it
// hands on, the recording figures, the menu and the SRT outputs started on
// launch; the question before a close while outputs are live, and a real
// programme recorder whose encoder falls behind, loses pictures and goes
// on writing its file after the stop, which the close waits for, as it
// waits for the output manager's file recordings.
#include "audio/audioengine.h"
#include "audio/tests/fakeoutputs.h"
#include "engine/area.h"
#include "engine/engine.h"
#include "media/encode/encodesession.h"
#include "media/encode/tests/outputfiles.h"
#include "outputs/outputmanager.h"
#include "outputs/outputsarea.h"
#include "outputs/recorder.h"
#include "outputs/recordingrouter.h"
#include "render/outputframes.h"
#include "render/tests/fakecompositor.h"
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
#include <QRegularExpression>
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

// The recordings under the window as the start-up wires them: the
// programme recorder and the output manager behind the recording router,
// their own render engine on a time source the test moves, over a
// compositor whose programme pictures the test hands over, and the audio
// engine on test devices and a block clock the test moves; 320 x 180
// files in a folder of their own, software encoders only.
struct RecorderRig {
    static constexpr double kRate = 60000.0 / 1001.0;
    static constexpr int kBlock = 480;

    static Settings settings(const QString& folder)
    {
        Settings s;
        s.display.outputSize = QSize(320, 180);
        s.recording.folder = folder;
        s.recording.hardwareEncoder = false;
        return s;
    }

    QTemporaryDir folder;
    test::DeskRig rig;
    test::RecordingCompositor compositor;
    RenderEngine render{rig.engine, rig.cache, compositor, kRate};
    test::ManualBlockClock audioClock;
    media::AudioEngine audio{std::make_shared<test::FakeOutputs>(), audioClock.function()};
    std::shared_ptr<audio::AudioRing> ring;
    media::Recorder recorder{rig.engine, render, audio, settings(folder.path())};
    OutputFrames outputFrames{rig.engine, rig.cache, render};
    media::OutputManager outputs{rig.engine, render, audio, outputFrames};
    media::RecordingRouter router{rig.engine, recorder, outputs};
    std::unique_ptr<ui::MainWindow> main;
    qint64 nowNs = 0;
    qint64 frames = 0;
    qint64 late = 0;
    qint64 blocks = 0;

    RecorderRig()
    {
        render.setTimeSource([this] { return nowNs; });
        compositor.picture = QImage(QSize(320, 180), QImage::Format_RGBA8888_Premultiplied);
        compositor.picture.fill(Qt::darkGreen);
        audio.outputsDisabled = true;
        const QUuid tone = QUuid::createUuid();
        ring = audio.mixer().addSource(tone, QStringLiteral("tone"), kBlock, 96000, false);
        audio::MixParams p;
        p.gainLeft = p.gainRight = p.audible = p.masterSend = 1.0f;
        audio.mixer().setParams({{tone, p}}, audio::MasterParams());
        Settings engineSettings = rig.engine.settings();
        const Settings files = settings(folder.path());
        engineSettings.display.outputSize = files.display.outputSize;
        engineSettings.recording.folder = files.recording.folder;
        engineSettings.recording.hardwareEncoder = false;
        engineSettings.outputs.config.recorder2.hardwareEncoder = false;
        rig.engine.setSettings(engineSettings);
        rig.engine.setRecordingControl(&router);
        rig.context.provide(&recorder);
        main = std::make_unique<ui::MainWindow>(rig.context);
        main->setOutputs(&outputs, &outputFrames);
        main->settings().options.confirmRecording = false;
    }
    ~RecorderRig()
    {
        main.reset();
        rig.engine.setRecordingControl(nullptr);
    }
    // count programme pictures at the frame rate, each with its sound.
    void run(int count)
    {
        for (int i = 0; i < count; ++i, ++frames) {
            nowNs = std::llround(double(frames) * 1e9 / kRate);
            for (; blocks < nowNs * 48 / 1000000 / kBlock + 1; ++blocks) {
                const std::vector<float> block(kBlock * 2, 0.25f);
                ring->write(block.data(), kBlock);
                audioClock.setFrames((blocks + 1) * kBlock);
                audio.process();
            }
            if (compositor.callback)
                compositor.callback(CpuFrame{compositor.picture, quint64(frames + 1 - late), nowNs});
            QCoreApplication::sendPostedEvents();
        }
    }
    // count frame slots whose ticks came too late: no picture for them.
    void miss(int count)
    {
        frames += count;
        late += count;
    }
};

// Counts the close events a widget gets.
class CloseCounter : public QObject {
public:
    int closes = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        closes += event->type() == QEvent::Close;
        return false;
    }
};

// Closing while a stopped recording's file is still being written: the
// close asks once, waits (closing again asks nothing), and the window
// closes itself once `gate` lets the encoders on and the files are written;
// then a close goes through at once.
void closeWaitsForTheFiles(ui::MainWindow& main, test::EncodeGate& gate)
{
    QStringList asked;
    const auto restore
        = qScopeGuard([&main, before = main.dialogs.quitWhileLive] { main.dialogs.quitWhileLive = before; });
    main.dialogs.quitWhileLive = [&asked](QWidget*, const QString& text) {
        asked << text;
        return true;
    };
    CloseCounter counter;
    QVERIFY(!main.close());
    QCOMPARE(asked, QStringList{QStringLiteral("녹화 파일을 아직 쓰고 있습니다. 다 쓴 뒤에 종료할까요?")});
    QVERIFY(main.closeWaiting());
    QVERIFY(main.property("closeWaiting").toBool()); // as windows that close this one read it
    QCOMPARE(main.lastStatusMessage(), QStringLiteral("녹화 파일을 다 쓰면 종료합니다"));
    QVERIFY(!main.close());
    QCOMPARE(asked.size(), 1);
    main.installEventFilter(&counter);
    gate.release();
    QTRY_COMPARE_WITH_TIMEOUT(counter.closes, 1, 30000);
    main.removeEventFilter(&counter);
    QVERIFY(!main.closeWaiting());
    QVERIFY(!main.property("closeWaiting").toBool());
    QVERIFY(main.close());
    QCOMPARE(asked.size(), 1);
}

} // namespace

class RecordingControlTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(test::prepareShell(dir_.path()));
        // The output functions (StopStreaming, StopExternal ...) that a
        // close runs.
        QList<AreaFactory> areas = installedAreas();
        areas.append([](AreaContext& context) -> std::unique_ptr<Area> {
            return std::make_unique<media::OutputsArea>(context);
        });
        installAreas(areas);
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

    // Closing while outputs are live asks once, naming them; "아니요"
    // keeps the window and every output as it was. The full-screen outputs
    // are not asked about; the lock and unattended runs keep their rules.
    void theCloseAsksAboutWhatIsLive_data()
    {
        QTest::addColumn<QStringList>("live");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("closes");
        const QString one = QStringLiteral("%1이(가) 켜져 있습니다. 종료하고 멈출까요?");
        const QString several = QStringLiteral("%1이(가) 켜져 있습니다. 종료하고 모두 멈출까요?");
        QTest::newRow("recording, no") << QStringList{"recording"} << false << one.arg(QStringLiteral("녹화")) << false;
        QTest::newRow("recording and stream 1, yes")
            << QStringList{"recording", "stream1"} << true << several.arg(QStringLiteral("녹화 및 송출 1")) << true;
        QTest::newRow("streams and the external output, no")
            << QStringList{"stream1", "stream3", "external"} << false
            << several.arg(QStringLiteral("송출 1, 송출 3 및 외부 출력")) << false;
        QTest::newRow("everything live, yes")
            << QStringList{"recording", "stream1", "stream3", "external", "srt2", "multicorder"} << true
            << several.arg(QStringLiteral("녹화, 송출 1, 송출 3, 멀티코더, 외부 출력 및 SRT 출력")) << true;
        QTest::newRow("full screen only") << QStringList{"fullscreen"} << false << QString() << true;
        QTest::newRow("nothing live") << QStringList() << false << QString() << true;
        QTest::newRow("locked") << QStringList{"recording", "lock"} << true << QString() << false;
        QTest::newRow("unattended") << QStringList{"recording", "unattended"} << false << QString() << true;
    }
    void theCloseAsksAboutWhatIsLive()
    {
        QFETCH(QStringList, live);
        QFETCH(bool, answer);
        QFETCH(QString, question);
        QFETCH(bool, closes);
        RecordingRig r;
        QStringList asked;
        r.main.dialogs.quitWhileLive = [&](QWidget*, const QString& text) {
            asked << text;
            return answer;
        };
        Engine& engine = r.rig.engine;
        if (live.contains(QStringLiteral("recording")))
            engine.setRecordingStatus(true, QStringLiteral("/rec/show.mp4"));
        if (live.contains(QStringLiteral("stream1")))
            engine.setStreamStatus(0, StreamStatus::Live, QString());
        if (live.contains(QStringLiteral("stream3")))
            engine.setStreamStatus(2, StreamStatus::Reconnecting, QString());
        if (live.contains(QStringLiteral("external")))
            engine.setExternalStatus(true);
        if (live.contains(QStringLiteral("srt2")))
            engine.setSrtOutputStatus(1, true, QString());
        if (live.contains(QStringLiteral("multicorder")))
            engine.setRazuzOvurovStatus(true);
        if (live.contains(QStringLiteral("fullscreen")))
            QVERIFY(engine.dispatch(QStringLiteral("FullscreenOn")).ok);
        ui::padlock() = live.contains(QStringLiteral("lock"));
        r.main.interactive = !live.contains(QStringLiteral("unattended"));

        QCOMPARE(r.main.close(), closes);
        QCOMPARE(asked, question.isEmpty() ? QStringList() : QStringList{question});
        const bool recording = live.contains(QStringLiteral("recording"));
        // A yes stops the recording before the end; a no or the lock stops
        // nothing; an unattended run leaves it to the shutdown.
        QCOMPARE(r.count(QStringLiteral("StopRecording")), recording && closes && r.main.interactive ? 1 : 0);
        const OutputState& outputs = engine.state().outputs;
        if (!closes) {
            QVERIFY(engine.state().recording == recording);
            QCOMPARE(outputs.externalOn, live.contains(QStringLiteral("external")));
            QCOMPARE(outputs.streams[0].status == StreamStatus::Live, live.contains(QStringLiteral("stream1")));
        } else if (r.main.interactive) {
            // "Stop all": every stream and output, each once.
            QVERIFY(!engine.state().recording);
            for (const StreamState& stream : outputs.streams)
                QCOMPARE(stream.status, StreamStatus::Off);
            QVERIFY(!outputs.externalOn);
            QVERIFY(!outputs.razuzOvurovOn);
            for (const SrtOutputState& srt : outputs.srtOutputs)
                QVERIFY(!srt.on);
            const bool streaming = live.contains(QStringLiteral("stream1"));
            QCOMPARE(r.count(QStringLiteral("StopStreaming")), streaming ? 1 : 0);
            QCOMPARE(test::callValues(r.calls, QStringLiteral("StopSRTOutput")),
                     live.contains(QStringLiteral("srt2")) ? QStringList{QStringLiteral("1")} : QStringList());
            QCOMPARE(r.count(QStringLiteral("StopExternal")), live.contains(QStringLiteral("external")) ? 1 : 0);
            QCOMPARE(r.count(QStringLiteral("StopRazuzOvurov")), live.contains(QStringLiteral("multicorder")) ? 1 : 0);
        }
        ui::padlock() = false;
    }

    // Ctrl+Q, from the main window or another of the program's windows,
    // closes the main window through its close: while recording it asks
    // the live question, "아니요" keeps the window and the recording, "예"
    // stops the recording and closes.
    void ctrlQClosesThroughTheClose_data()
    {
        QTest::addColumn<bool>("fromOtherWindow");
        QTest::addColumn<bool>("answer");
        QTest::newRow("main window, no") << false << false;
        QTest::newRow("main window, yes") << false << true;
        QTest::newRow("other window, no") << true << false;
        QTest::newRow("other window, yes") << true << true;
    }
    void ctrlQClosesThroughTheClose()
    {
        QFETCH(bool, fromOtherWindow);
        QFETCH(bool, answer);
        RecordingRig r;
        QStringList asked;
        r.main.dialogs.quitWhileLive = [&](QWidget*, const QString& text) {
            asked << text;
            return answer;
        };
        r.rig.engine.setRecordingStatus(true, QStringLiteral("/rec/show.mp4"));
        r.main.show();
        QWidget other;
        other.resize(200, 100);
        QWidget* target = &r.main;
        if (fromOtherWindow) {
            other.show();
            target = &other;
        }
        target->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(target));
        QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(asked, QStringList{QStringLiteral("녹화이(가) 켜져 있습니다. 종료하고 멈출까요?")});
        QCOMPARE(r.main.isVisible(), !answer);
        QCOMPARE(r.count(QStringLiteral("StopRecording")), answer ? 1 : 0);
        QCOMPARE(r.rig.engine.state().recording, !answer);
    }

    // A real recording: an encoder that cannot keep up raises the band
    // that names the recording; lost pictures turn the record button to
    // its warning colour with their count; stopped, the button shows the
    // file finishing with the seconds left, and a close asks, waits for the
    // file and then ends.
    void aStoppedFileFinishesAndTheCloseWaitsForIt()
    {
        const QList<ui::PanelKind> kinds = ui::installedPanels();
        QVERIFY(ui::installPanels({ui::streamAlertBandPanelKind()}).isEmpty());
        auto restore = qScopeGuard([&kinds] { ui::installPanels(kinds); });
        RecorderRig t;
        QVERIFY(t.main->alertBand());
        QVERIFY(t.folder.isValid());
        test::EncodeGate gate; // let go before the rig goes
        ui::OutputButton* record = t.main->footerBar()->recordButton;
        QSignalSpy began(&t.recorder, &media::Recorder::statsChanged);
        QString error;
        QVERIFY2(t.recorder.startRecording(&error), qPrintable(error));
        QVERIFY(began.wait(20000));
        t.run(1);
        QVERIFY(gate.waitHeld());
        t.run(419);
        t.main->updateRecordingUi();
        QCOMPARE(record->litColor, QColor("#ff2d3d"));
        const ui::AlertBand& band = t.main->streamAlerts()->band();
        QCOMPARE(band.kind, ui::AlertBand::Kind::Recording);
        QCOMPARE(band.title, QStringLiteral("녹화가 밀리고 있습니다: 인코더가 따라가지 못합니다"));
        QVERIFY(!t.main->alertBand()->isHidden());

        t.miss(4);
        t.run(1);
        t.main->updateRecordingUi();
        QCOMPARE(record->litColor, QColor("#ee880e"));
        QVERIFY2(record->statusText.endsWith(QStringLiteral(" 손실 4")), qPrintable(record->statusText));
        QVERIFY(record->statusDetail.contains(QStringLiteral("프레임 4")));
        QVERIFY(band.detail.contains(QStringLiteral("최근 10초 끊긴 프레임 4")));

        // Stopped from the record button: the engine's recording ends, the
        // file goes on being written.
        QTest::mouseClick(record, Qt::LeftButton);
        QVERIFY(!t.rig.engine.state().recording);
        QVERIFY(t.recorder.health().finishing);
        QCOMPARE(record->litColor, QColor("#8c1f28"));
        const QRegularExpression left(QStringLiteral("^마무리 (\\d+)초$"));
        const QRegularExpressionMatch match = left.match(record->statusText);
        QVERIFY2(match.hasMatch(), qPrintable(record->statusText));
        QVERIFY(match.captured(1).toInt() > 5);
        QVERIFY(record->statusDetail.contains(t.recorder.health().file));
        QVERIFY(t.main->statusBar()->recordingText().startsWith(QStringLiteral("녹화 마무리 중 ")));
        QCOMPARE(band.kind, ui::AlertBand::Kind::None);

        closeWaitsForTheFiles(*t.main, gate);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!t.recorder.health().finishing);
        QVERIFY(!record->litColor.isValid());
    }

    // Quitting while a recording whose encoder fell behind and a stream
    // run, answered yes: the stream is off at once, while the recording's
    // file is still being written and the close waits for it.
    void quittingStopsTheStreamAtOnceWhileTheFileIsWritten()
    {
        RecorderRig t;
        QVERIFY(t.folder.isValid());
        test::EncodeGate gate; // let go before the rig goes
        QSignalSpy began(&t.recorder, &media::Recorder::statsChanged);
        QString error;
        QVERIFY2(t.recorder.startRecording(&error), qPrintable(error));
        QVERIFY(began.wait(20000));
        t.run(1);
        QVERIFY(gate.waitHeld());
        t.run(419);
        QVERIFY(t.rig.engine.state().recording);
        t.rig.engine.setStreamStatus(0, StreamStatus::Live, QString());
        QStringList asked;
        t.main->dialogs.quitWhileLive = [&asked](QWidget*, const QString& text) {
            asked << text;
            return true;
        };
        QVERIFY(!t.main->close());
        QCOMPARE(asked, QStringList{QStringLiteral("녹화 및 송출 1이(가) 켜져 있습니다. 종료하고 모두 멈출까요?")});
        QCOMPARE(t.rig.engine.state().outputs.streams[0].status, StreamStatus::Off);
        QVERIFY(!t.rig.engine.state().recording);
        QVERIFY(t.recorder.health().finishing);
        QVERIFY(t.main->closeWaiting());
        CloseCounter counter;
        t.main->installEventFilter(&counter);
        gate.release();
        QTRY_COMPARE_WITH_TIMEOUT(counter.closes, 1, 30000);
        t.main->removeEventFilter(&counter);
        QVERIFY(!t.recorder.health().finishing);
        QCOMPARE(asked.size(), 1);
    }

    // The output manager's recordings (recording 1 in another format than
    // an MP4 of output 1, recording 2 beside the programme recorder's) go
    // on writing their files after the stop as the programme recorder's
    // does: the record button shows them finishing with the seconds left
    // and their files, the close counts them as live and waits for them.
    void stoppedFileRecordingsFinishAndTheCloseWaitsForThem_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("second");
        QTest::newRow("recording 1 in MKV") << QStringLiteral("MKV") << false;
        QTest::newRow("recording 2 beside an MP4") << QStringLiteral("MP4") << true;
    }
    void stoppedFileRecordingsFinishAndTheCloseWaitsForThem()
    {
        QFETCH(QString, format);
        QFETCH(bool, second);
        RecorderRig t;
        QVERIFY(t.folder.isValid());
        OutputConfig config = t.rig.engine.settings().outputs.config;
        config.recordingFormat = format;
        config.recorder2.enabled = second;
        config.recorder2.format = QStringLiteral("MKV");
        t.rig.engine.setOutputConfig(config);
        test::EncodeGate gate; // let go before the rig goes
        ui::OutputButton* record = t.main->footerBar()->recordButton;
        QSignalSpy messages(&t.outputs, &media::OutputManager::message);
        QVERIFY(t.rig.engine.dispatch(QStringLiteral("StartRecording")).ok);
        QVERIFY(t.rig.engine.state().recording);
        QStringList files{t.rig.engine.state().recordingStatusText};
        if (second)
            files << t.rig.engine.state().outputs.recording2File;
        QVERIFY(!files.contains(QString()));
        // Until the output manager's one recording has its file open, and
        // the programme recorder's writer too beside recording 2.
        const auto open = [&] {
            const QList<media::EncodeSession*> sessions = t.outputs.findChildren<media::EncodeSession*>();
            return sessions.size() == 1 && sessions.first()->output.stats().framesIn > 0
                && (!second || t.recorder.writerQueue() > 0);
        };
        QVERIFY(QTest::qWaitFor(
            [&] {
                t.run(1);
                return open();
            },
            20000));
        QVERIFY(gate.waitHeld());
        t.run(419);
        t.main->updateRecordingUi();
        QCOMPARE(record->litColor, QColor("#ff2d3d"));

        QTest::mouseClick(record, Qt::LeftButton);
        QVERIFY(!t.rig.engine.state().recording);
        QVERIFY(!t.rig.engine.state().outputs.recording2On);
        QVERIFY(t.outputs.recordingsFinishing().any());
        QCOMPARE(record->litColor, QColor("#8c1f28"));
        const QRegularExpression left(QStringLiteral("^마무리 (\\d+)초$"));
        const QRegularExpressionMatch match = left.match(record->statusText);
        QVERIFY2(match.hasMatch(), qPrintable(record->statusText));
        QVERIFY(match.captured(1).toInt() > (second ? 10 : 5));
        for (const QString& file : std::as_const(files))
            QVERIFY2(record->statusDetail.contains(file), qPrintable(record->statusDetail));
        QVERIFY(t.main->statusBar()->recordingText().startsWith(QStringLiteral("녹화 마무리 중 ")));
        QCOMPARE(t.main->liveOutputKeys(), QStringList{QStringLiteral("finishing")});

        closeWaitsForTheFiles(*t.main, gate);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!t.outputs.recordingsFinishing().any());
        QVERIFY(!t.recorder.health().finishing);
        QVERIFY(!record->litColor.isValid());
        // Saved when its file was closed.
        QStringList saved;
        for (const QList<QVariant>& message : std::as_const(messages)) {
            if (message.at(0).toString().startsWith(QStringLiteral("녹화 파일을 저장했습니다: ")))
                saved << message.at(0).toString();
        }
        QCOMPARE(saved, QStringList{QStringLiteral("녹화 파일을 저장했습니다: ") + files.last()});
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
