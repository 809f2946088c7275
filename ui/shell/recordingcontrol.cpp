// Recording and output control of the main window: the record button and
// its menu, the recording figures, the recording set-up and the outputs
// started on launch.
#include "ui/shell/mainwindow.h"

#include "engine/engine.h"
#include "media/libavoutput.h"
#include "outputs/outputmanager.h"
#include "outputs/recorder.h"
#include "ui/desk/playbackbar.h"
#include "ui/outputs/recordingdialogs.h"
#include "ui/shell/footerbar.h"
#include "ui/shell/statusbarview.h"
#include "ui/theme/callfunction.h"
#include "ui/theme/display.h"
#include "ui/theme/padlock.h"
#include "ui/theme/panelcontext.h"

#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <cmath>

namespace tolv::ui {

namespace {

// The second recording and the first recording's block of the set-up.
void takeRecordings(OutputConfig& into, const OutputConfig& from)
{
    into.recorder2 = from.recorder2;
    into.recordingFormat = from.recordingFormat;
    into.recordingCodec = from.recordingCodec;
    into.recordingSource = from.recordingSource;
    into.recordingAudioOn = from.recordingAudioOn;
    into.recordingAudio = from.recordingAudio;
    into.recordingAudioDelayMs = from.recordingAudioDelayMs;
    into.recordingWav = from.recordingWav;
    into.recordingMp3Kbps = from.recordingMp3Kbps;
}

// The recording fields the set-up hands on, and "recording/configured".
void takeSetup(Settings& into, const Settings& from)
{
    MainWindow::takeRecordingFields(into, from);
    into.recording.newFileEvery = from.recording.newFileEvery;
    into.recording.faultTolerant = from.recording.faultTolerant;
    into.recording.configured = true;
}

} // namespace

void MainWindow::connectRecording()
{
    dialogs.recordingSetup = [](RecordingSetupDialog& dialog) {
        return hasDisplay() ? dialog.exec() : int(QDialog::Rejected);
    };
    // Headless nobody answers: the recording goes on.
    dialogs.stopRecording = [](QWidget* parent) {
        if (!hasDisplay())
            return false;
        QMessageBox box(QMessageBox::Question, tr("녹화"), tr("녹화를 중지할까요?"), QMessageBox::Yes | QMessageBox::No,
                        parent);
        box.button(QMessageBox::Yes)->setText(tr("예"));
        box.button(QMessageBox::No)->setText(tr("아니요"));
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes;
    };
    connect(footerBar_->recordButton, &QAbstractButton::clicked, this, &MainWindow::toggleRecording);
    connect(footerBar_->recordButton, &PanelButton::arrowClicked, this, &MainWindow::showRecordingMenu);
    connect(&context_.engine(), &Engine::recordingChanged, this, &MainWindow::updateRecordingUi);
    recordingTimer_.setInterval(500);
    connect(&recordingTimer_, &QTimer::timeout, this, &MainWindow::updateRecordingUi);
}

void MainWindow::toggleRecording()
{
    Engine& engine = context_.engine();
    if (engine.state().recording) {
        if (padlock()) {
            showStatusMessage(tr("잠금 상태에서는 녹화를 멈출 수 없습니다"), 4000);
            return;
        }
        if (!settings_.options.confirmRecording || dialogs.stopRecording(this))
            callFunction(engine, QStringLiteral("StopRecording"));
        return;
    }
    if (!settings_.recording.configured)
        openRecordingSetup(true);
    else
        callFunction(engine, QStringLiteral("StartRecording"));
}

void MainWindow::showRecordingMenu()
{
    media::Recorder* recorder = context_.service<media::Recorder>();
    QMenu menu(this);
    connect(menu.addAction(tr("녹화 설정...")), &QAction::triggered, this, [this] { openRecordingSetup(false); });
    QAction* info = menu.addAction(tr("녹화 정보..."));
    info->setEnabled(recorder && context_.engine().state().recording);
    connect(info, &QAction::triggered, this, [this, recorder] {
        if (!recordingInfo_) {
            auto* dialog = new RecordingInfoDialog(*recorder, context_.service<media::OutputManager>(), this);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            recordingInfo_ = dialog;
        }
        recordingInfo_->show();
        recordingInfo_->raise();
    });
    // It opens upwards from the left edge of the button's arrow area.
    OutputButton* button = footerBar_->recordButton;
    const QPoint corner = button->mapToGlobal(QPoint(button->width() - 14, 0));
    menu.exec(corner - QPoint(0, menu.sizeHint().height()));
}

void MainWindow::updateRecordingUi()
{
    Engine& engine = context_.engine();
    const bool recording = engine.state().recording;
    QString footer;
    QString detail;
    QString status;
    if (recording) {
        const QString time = PlaybackBar::timeText(engine.recordingSeconds() * 1000);
        const media::OutputManager* outputs = context_.service<media::OutputManager>();
        const media::OutputManager::Mp3Status mp3 = outputs ? outputs->mp3Status(1) : media::OutputManager::Mp3Status{};
        if (mp3.running) {
            footer = time;
            detail = tr("MP3 녹음 중 %1 · %2 kb/s").arg(time).arg(mp3.kbps);
            status = tr("녹화 %1 · MP3").arg(time);
        } else {
            qint64 fps = 0;
            qint64 missed = 0;
            if (const media::Recorder* recorder = context_.service<media::Recorder>()) {
                const media::Recorder::Stats stats = recorder->stats();
                fps = std::llround(stats.fps);
                missed = stats.droppedRenderReadback + stats.droppedRenderTiming + stats.droppedEncoderQueue;
            }
            footer = tr("%1 %2 %3").arg(time).arg(fps).arg(missed);
            status = tr("녹화 %1").arg(time);
        }
    }
    footerBar_->setRecordingStatus(recording, footer, detail);
    if (statusBar_)
        statusBar_->setRecordingText(status);
}

void MainWindow::openRecordingSetup(bool startAfter)
{
    Engine& engine = context_.engine();
    if (engine.state().recording) {
        showStatusMessage(tr("녹화 중에는 녹화 설정을 바꿀 수 없습니다"), 4000);
        return;
    }
    media::Recorder* recorder = context_.service<media::Recorder>();
    RecordingSetupDialog dialog(recorder ? recorder->settings : settings_, recorder ? recorder->stats().encoder : QString(),
                                this);
    if (dialogs.recordingSetup(dialog) != QDialog::Accepted)
        return;
    const Settings result = dialog.result();
    takeSetup(settings_, result);
    settings_.saveRecording();
    Settings engineCopy = engine.settings();
    takeSetup(engineCopy, result);
    engine.setSettings(engineCopy);
    if (recorder)
        takeSetup(recorder->settings, result);
    OutputConfig engineConfig = engine.settings().outputs.config;
    takeRecordings(engineConfig, result.outputs.config);
    engine.setOutputConfig(engineConfig);
    OutputConfig stored = Settings::load().outputs.config;
    takeRecordings(stored, result.outputs.config);
    saveOutputConfig(stored);
    if (startAfter)
        callFunction(engine, QStringLiteral("StartRecording"));
}

void MainWindow::startOutputsOnLaunch()
{
    Engine& engine = context_.engine();
    if (settings_.options.startExternal) {
        const FunctionResult result = callFunction(engine, QStringLiteral("StartExternal"));
        if (!result.ok)
            showStatusMessage(tr("외부 출력을 시작하지 못했습니다: %1").arg(result.message), 8000);
    }
    if (!settings_.options.startSrt)
        return;
    auto* timer = new QTimer(this);
    timer->setInterval(500);
    auto ticks = std::make_shared<int>(0);
    connect(timer, &QTimer::timeout, this, [this, timer, ticks] {
        // The encoder libraries load in the background: wait for them, at
        // most 30 s.
        if (media::LibavOutput::loadPending() && *ticks < 59) {
            ++*ticks;
            return;
        }
        timer->stop();
        timer->deleteLater();
        const auto& outputs = context_.engine().settings().outputs.config.net;
        for (int i = 0; i < int(outputs.size()); ++i) {
            if (!outputs[i].srt)
                continue;
            const FunctionResult result
                = callFunction(context_.engine(), QStringLiteral("StartSRTOutput"), QString(), QString::number(i));
            if (!result.ok)
                showStatusMessage(tr("SRT 출력 %1을 시작하지 못했습니다: %2").arg(i + 1).arg(result.message), 8000);
        }
    });
    timer->start();
}

} // namespace tolv::ui
