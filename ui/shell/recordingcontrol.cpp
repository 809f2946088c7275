// Recording and output control of the main window: the record button and
// its menu, the recording figures, the recording set-up and the outputs
// started on launch.
#include "ui/shell/mainwindow.h"

#include "engine/engine.h"
#include "media/libav.h"
#include "outputs/outputmanager.h"
#include "outputs/recorder.h"
#include "ui/desk/playbackbar.h"
#include "ui/desk/transitioncolumn.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/display.h"
#include "ui/kit/liveoutputs.h"
#include "ui/kit/padlock.h"
#include "ui/kit/panelcontext.h"
#include "ui/outputs/networkwindow.h"
#include "ui/outputs/outputconfigstore.h"
#include "ui/outputs/outputui.h"
#include "ui/outputs/recordingdialogs.h"
#include "ui/outputs/streamalerts.h"
#include "ui/outputs/streamhealthwindow.h"
#include "ui/outputs/streamingstatusdialog.h"
#include "ui/outputs/streammonitor.h"
#include "ui/outputs/streamstatuspanel.h"
#include "ui/shell/footerbar.h"
#include "ui/shell/statusbarview.h"

#include <QMenu>

#include <algorithm>
#include <cmath>

namespace tolv::ui {

namespace {

// The second recording and the first recording's block of the set-up.
void takeRecordings(OutputConfig& into, const OutputConfig& from)
{
    // Copied field by field, so the outputs' other settings in the config handed in stay as they
    // were. openRecordingSetup relies on this when it changes only the recording part of the
    // stored config.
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
    // takeRecordingFields brings the folder, stem, bit rates, profile and hardware encoder switch.
    // The lines after it add what only the set-up dialog hands on, so applyEngineSettings, which
    // calls takeRecordingFields alone, leaves these fields untouched.
    MainWindow::takeRecordingFields(into, from);
    into.recording.newFileEvery = from.recording.newFileEvery;
    into.recording.faultTolerant = from.recording.faultTolerant;
    // Set whatever the source says: once a set-up has been accepted, toggleRecording starts
    // straight away instead of opening the dialog.
    into.recording.configured = true;
}

} // namespace

// Fills the dialog hooks and ties the signals to their handlers. The footer bar must exist by now,
// while the recorder service and the status bar may be absent and are then skipped.
void MainWindow::connectRecording()
{
    dialogs.recordingSetup = [](RecordingSetupDialog& dialog) {
        // Without a display the set-up counts as rejected, so openRecordingSetup returns before it
        // stores or starts anything.
        return hasDisplay() ? dialog.exec() : int(QDialog::Rejected);
    };
    // Headless nobody answers: the recording goes on, and so does the run.
    dialogs.stopRecording = [](QWidget* parent) {
        return hasDisplay() && OutputUi::questionBox(parent, tr("녹화"), tr("녹화를 중지할까요?"));
    };
    // The question comes from the caller. Headless the answer is no, without a box being shown.
    dialogs.quitWhileLive = [](QWidget* parent, const QString& question) {
        return hasDisplay() && OutputUi::questionBox(parent, tr("종료"), question);
    };
    connect(footerBar_->recordButton, &QAbstractButton::clicked, this, &MainWindow::toggleRecording);
    connect(footerBar_->recordButton, &PanelButton::arrowClicked, this, &MainWindow::showRecordingMenu);
    connect(&context_.engine(), &Engine::recordingChanged, this, &MainWindow::updateRecordingUi);
    // Only the interval is set here. Each timeout refreshes the times and figures twice a second,
    // between the refreshes that the engine's and recorder's signals bring.
    recordingTimer_.setInterval(500);
    connect(&recordingTimer_, &QTimer::timeout, this, &MainWindow::updateRecordingUi);
    // A file can finish after the recording itself has stopped. This signal lets updateRecordingUi
    // clear the countdown then, and carry on with a close that waits for the file.
    if (media::Recorder* recorder = context_.service<media::Recorder>())
        connect(recorder, &media::Recorder::finishingChanged, this, &MainWindow::updateRecordingUi);
    if (statusBar_) {
        connect(statusBar_, &StatusBarView::networkClicked, this, &MainWindow::openNetworkWindow);
        connect(statusBar_, &StatusBarView::streamClicked, this, &MainWindow::openStreamWindow);
    }
}

// The engine's state decides whether a click starts or stops. The padlock blocks stopping only; a
// start goes through while locked.
void MainWindow::toggleRecording()
{
    Engine& engine = context_.engine();
    if (engine.state().recording) {
        if (padlock()) {
            showStatusMessage(tr("잠금 상태에서는 녹화를 멈출 수 없습니다"), 4000);
            return;
        }
        // With confirmRecording off the hook is not called and the stop is immediate. With it on,
        // a no keeps the recording running, and so does a missing display.
        if (!settings_.options.confirmRecording || dialogs.stopRecording(this))
            callFunction(engine, QStringLiteral("StopRecording"));
        return;
    }
    // Before the first accepted set-up the dialog comes first, and openRecordingSetup sends
    // StartRecording itself after acceptance. Cancelling it therefore starts no recording.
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
    // The information entry needs both a recorder service and a running recording; otherwise it is
    // shown greyed out.
    info->setEnabled(recorder && context_.engine().state().recording);
    connect(info, &QAction::triggered, this, &MainWindow::openRecordingInfo);
    OutputUi::execAbove(menu, footerBar_->recordButton);
}

// The keys of what a quit would interrupt. The full-screen output is taken out, so it alone leaves
// the list empty.
QStringList MainWindow::liveOutputKeys() const
{
    QStringList keys = runningOutputKeys(context_.engine().state());
    keys.removeAll(QStringLiteral("fullscreen"));
    // "finishing" stands in only when no recording runs. If a new recording has started while an
    // older file is still being written, the list holds "recording" and not both.
    if (!keys.contains(QStringLiteral("recording")) && finishingFiles().any())
        keys.append(QStringLiteral("finishing"));
    return keys;
}

// Gathers unfinished files from the recorder and the output manager. A service that is absent adds
// nothing.
MainWindow::FinishingFiles MainWindow::finishingFiles() const
{
    FinishingFiles finishing;
    if (const media::Recorder* recorder = context_.service<media::Recorder>()) {
        const media::Recorder::Health health = recorder->health();
        if (health.finishing) {
            // The seconds are added up, not compared: 3 s left in the recorder and 4.5 s in the
            // output manager give 7.5 s.
            finishing.seconds += health.finishingSeconds;
            finishing.files.append(health.file);
        }
    }
    if (const media::OutputManager* outputs = context_.service<media::OutputManager>()) {
        const media::OutputManager::Finishing files = outputs->recordingsFinishing();
        finishing.seconds += files.seconds;
        finishing.files += files.files;
    }
    return finishing;
}

QString MainWindow::quitQuestion(const QStringList& keys)
{
    // Matches only when "finishing" is the sole entry. Together with a running output, as in
    // "streaming-like" lists of two keys, the general question below is used, whose plural form
    // asks whether to stop them all.
    if (keys == QStringList{QStringLiteral("finishing")})
        return tr("녹화 파일을 아직 쓰고 있습니다. 다 쓴 뒤에 종료할까요?");
    const QString names = runningOutputPhrase(keys);
    return keys.size() == 1 ? tr("%1이(가) 켜져 있습니다. 종료하고 멈출까요?").arg(names)
                            : tr("%1이(가) 켜져 있습니다. 종료하고 모두 멈출까요?").arg(names);
}

// Sends a stop only for what the engine reports as on. It asks no question and does not look at
// the padlock, unlike toggleRecording, so any confirmation has to come before this call.
void MainWindow::stopLiveOutputs()
{
    Engine& engine = context_.engine();
    // The streams first: a recording's file that takes minutes to write
    // must not keep the programme going out.
    const auto& streams = engine.state().outputs.streams;
    // Any status but Off counts, so a stream that is not live yet is stopped as well. One call
    // without a slot covers the streams.
    if (std::any_of(streams.cbegin(), streams.cend(),
                    [](const StreamState& stream) { return stream.status != StreamStatus::Off; }))
        callFunction(engine, QStringLiteral("StopStreaming"));
    for (int i = 0; i < kSrtOutputs; ++i) {
        // SRT outputs are stopped one by one, with the zero-based index passed as text: the first
        // one is "0".
        if (engine.state().outputs.srtOutputs[std::size_t(i)].on)
            callFunction(engine, QStringLiteral("StopSRTOutput"), QString(), QString::number(i));
    }
    if (engine.state().outputs.externalOn)
        callFunction(engine, QStringLiteral("StopExternal"));
    if (engine.state().outputs.razuzOvurovOn)
        callFunction(engine, QStringLiteral("StopRazuzOvurov"));
    // A replay that is active but not recording is left alone.
    if (engine.state().replay.active && engine.state().replay.recording)
        callFunction(engine, QStringLiteral("ReplayStopRecording"));
    if (engine.state().recording)
        callFunction(engine, QStringLiteral("StopRecording"));
}

// Returns true while the window must stay open for its files. The outputs are stopped first, so a
// recording that was running is already closing its file when the check is made.
bool MainWindow::holdCloseForRecording()
{
    stopLiveOutputs();
    const media::Recorder* recorder = context_.service<media::Recorder>();
    // Both tests are needed: the recorder may still report recording, or have stopped and still be
    // writing. updateRecordingUi uses the same pair to decide when the wait is over.
    const bool busy = (recorder && recorder->isRecording()) || finishingFiles().any();
    // The flag keeps a repeated close attempt from showing the message again, and tells
    // updateRecordingUi to close the window later.
    if (busy && !closeWaiting_) {
        closeWaiting_ = true;
        showStatusMessage(tr("녹화 파일을 다 쓰면 종료합니다"), 8000);
    }
    if (!busy)
        closeWaiting_ = false;
    return busy;
}

// Rebuilds the footer, the status bar text and the alerts from current state on every call, so it
// can be called at any time and from several signals. It also resumes a close that
// holdCloseForRecording put off.
void MainWindow::updateRecordingUi()
{
    Engine& engine = context_.engine();
    const bool recording = engine.state().recording;
    QString footer;
    QString detail;
    QString status;
    if (recording) {
        // The engine counts in seconds and timeText takes milliseconds.
        const QString time = PlaybackBar::timeText(engine.recordingSeconds() * 1000);
        const media::OutputManager* outputs = context_.service<media::OutputManager>();
        const media::OutputManager::Mp3Status mp3 = outputs ? outputs->mp3Status(1) : media::OutputManager::Mp3Status{};
        if (mp3.running) {
            footer = time;
            detail = tr("MP3 녹음 중 %1 · %2 kb/s").arg(time).arg(mp3.kbps);
            status = tr("녹화 %1 · MP3").arg(time);
        } else {
            // Both figures stay 0 when there is no recorder service. The rate is rounded to a
            // whole number, so 59.94 shows as 60.
            qint64 fps = 0;
            qint64 missed = 0;
            if (const media::Recorder* recorder = context_.service<media::Recorder>()) {
                const media::Recorder::Stats stats = recorder->stats();
                fps = std::llround(stats.fps);
                missed = stats.dropped();
            }
            footer = tr("%1 %2 %3").arg(time).arg(fps).arg(missed);
            status = tr("녹화 %1").arg(time);
        }
    }
    // The programme recorder's losses, and the files stopped recordings
    // still write.
    const media::Recorder* recorder = context_.service<media::Recorder>();
    const media::Recorder::Health health = recorder ? recorder->health() : media::Recorder::Health();
    // Counts only while the engine and the recorder both report a recording, so figures left from
    // a stopped one raise no warning. 3 lost pictures and 2 sound gaps give 5; the longer text
    // names them separately.
    const qint64 losses = recording && health.recording ? health.lostPictures + health.soundGaps : 0;
    const FinishingFiles finishing = finishingFiles();
    // -1 means nothing to show. Otherwise the time is rounded up, so 2.1 s reads 3. A running
    // recording hides the countdown even if an older file is still being written.
    const int left = !recording && finishing.any() ? int(std::ceil(finishing.seconds)) : -1;
    footerBar_->setRecordingStatus(recording, footer, detail);
    footerBar_->setRecordingLosses(
        losses, losses > 0 ? tr("최근 10초 동안 잃은 것: 프레임 %1, 소리 끊김 %2번")
                                 .arg(health.lostPictures)
                                 .arg(health.soundGaps)
                           : QString());
    footerBar_->setRecordingFinishing(left,
                                      left >= 0 ? tr("녹화를 멈췄습니다. 파일에 아직 쓰는 중: 남은 그림 %1초 분량\n%2")
                                                      .arg(left)
                                                      .arg(finishing.files.join(QLatin1Char('\n')))
                                                : QString());
    if (left >= 0)
        status = closeWaiting_ ? tr("녹화 마무리 중 %1초 · 끝나면 종료합니다").arg(left) : tr("녹화 마무리 중 %1초").arg(left);
    if (statusBar_)
        statusBar_->setRecordingText(status);
    if (streamAlerts_) {
        // Sent on each refresh, also when nothing records, so the alerts learn that a recording
        // has ended.
        streamAlerts_->setRecording({recording && health.recording, health.file, health.lostPictures, health.soundGaps,
                                     health.queuedSeconds});
        // Each connected call's losses of the last 10 s, as its runtime
        // record counts them.
        QList<CallAlert> calls;
        const QList<InputItem>& inputs = engine.state().inputs;
        for (int i = 0; i < inputs.size(); ++i) {
            const InputItem& input = inputs.at(i);
            if (input.type != InputType::VideoCall || input.call.runtime.state != CallState::Connected)
                continue;
            // The label starts with the input's position counted from 1: the input at index 0
            // reads "1" and its title. The list is built anew each time, so a call that is no
            // longer connected drops out.
            calls << CallAlert{QStringLiteral("%1 %2").arg(i + 1).arg(input.title), input.call.runtime.recentLost,
                               input.call.runtime.recentFreezes};
        }
        streamAlerts_->setCalls(calls);
    }
    // A close that waited for the files goes on once they are written.
    if (closeWaiting_ && !(recorder && recorder->isRecording()) && !finishing.any()) {
        // Cleared before the close is queued, so another refresh in between does not queue a
        // second one. The zero timer lets this function, and the signal that may have called it,
        // return before the window closes.
        closeWaiting_ = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

// Shows the set-up and, once accepted, brings each copy of the recording settings in step: the
// window's, the saved one, the engine's, the recorder's and the output config.
void MainWindow::openRecordingSetup(bool startAfter)
{
    Engine& engine = context_.engine();
    if (engine.state().recording) {
        showStatusMessage(tr("녹화 중에는 녹화 설정을 바꿀 수 없습니다"), 4000);
        return;
    }
    media::Recorder* recorder = context_.service<media::Recorder>();
    // The dialog opens with the recorder's own settings where there is a recorder, and with the
    // window's otherwise.
    RecordingSetupDialog dialog(recorder ? recorder->settings : settings_, recorder ? recorder->stats().encoder : QString(),
                                this);
    if (dialogs.recordingSetup(dialog) != QDialog::Accepted)
        return;
    const Settings result = dialog.result();
    takeSetup(settings_, result);
    settings_.saveRecording();
    // The engine takes settings as a whole. Changing a fresh copy of its own keeps the values that
    // takeSetup does not touch.
    Settings engineCopy = engine.settings();
    takeSetup(engineCopy, result);
    engine.setSettings(engineCopy);
    if (recorder)
        takeSetup(recorder->settings, result);
    storeOutputPart(engine, [&result](OutputConfig& config) { takeRecordings(config, result.outputs.config); });
    // Must stay last, so that the recording starts with the settings just accepted.
    if (startAfter)
        callFunction(engine, QStringLiteral("StartRecording"));
}

// May be called more than once, and with a null manager. The output UI and its connections are
// made on the first call only; the refresh and the monitor's source are renewed on each.
void MainWindow::connectOutputs(media::OutputManager* outputs)
{
    if (!outputUi_) {
        outputUi_ = new OutputUi(context_.engine(), outputs, context_.service<OutputFrames>(),
                                 {footerBar_->streamButton, footerBar_->razuzOvurovButton, footerBar_->externalButton},
                                 this);
        connect(outputUi_, &OutputUi::footerStatus, this,
                [this](const QColor& colour, int live, bool razuzOvurov, bool external) {
                    footerBar_->setStreamingStatus(colour, live);
                    footerBar_->setRazuzOvurovStatus(razuzOvurov);
                    footerBar_->setExternalStatus(external);
                });
        connect(outputUi_, &OutputUi::statusMessage, this, [this](const QString& text) { showStatusMessage(text, 8000); });
        connect(outputUi_, &OutputUi::openSettingsTab, this, &MainWindow::openSettings);
        if (auto* panel = qobject_cast<StreamStatusPanel*>(transitionColumn_->streamStatusPanel()))
            connect(panel, &StreamStatusPanel::streamClicked, outputUi_, &OutputUi::openStreamingSettings);
        outputUi_->setStatusWindowOpener([this](int slot) { openStreamWindow(slot); });
    }
    outputUi_->refresh();
    // The unique connection keeps a repeated call with the same manager from running the refresh
    // twice per signal.
    if (outputs)
        connect(outputs, &media::OutputManager::finishingChanged, this, &MainWindow::updateRecordingUi,
                Qt::UniqueConnection);
    // What the stream monitor knows of a slot, while the manager lives.
    streamMonitor_->setInfoSource([manager = QPointer<media::OutputManager>(outputs)](int slot) {
        StreamMonitor::Info info;
        // The guarded pointer reads null once the manager is destroyed, or if none was given; the
        // monitor then gets a default record.
        if (!manager)
            return info;
        const media::OutputManager::StreamInfo stream = manager->streamInfo(slot);
        info.status = stream.status;
        // A rate is given only for a live stream; -1 marks that there is none, which a plain 0
        // could not tell from a stalled stream.
        info.kbps = stream.status == StreamStatus::Live ? stream.kbps : -1.0;
        info.droppedFrames = stream.dropped;
        info.droppedRun = stream.droppedRun;
        info.queuedFrames = stream.queued;
        info.writingMs = stream.writingMs;
        info.elapsedMs = stream.liveMs;
        info.reconnects = stream.attempts;
        info.retryInMs = stream.retryInMs;
        info.encoder = stream.encoder;
        info.url = stream.url;
        info.lastError = stream.statusText;
        return info;
    });
}

// Keeps a single window and brings it to the front if it is already open. Closing deletes it, so
// streamWindow_ must read null afterwards for the next call to build a new one.
void MainWindow::openStreamWindow(int slot)
{
    if (!streamWindow_) {
        auto* window = new StreamHealthWindow(*streamMonitor_, networkMonitor_, this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        connect(window, &StreamHealthWindow::settingsRequested, this, [this](int at) {
            if (outputUi_)
                outputUi_->openStreamingSettings(at);
        });
        connect(window, &StreamHealthWindow::logRequested, this, [this](int at) {
            // Looked up at each click, not captured, because the dialog needs a manager that
            // exists at that moment.
            media::OutputManager* outputs = context_.service<media::OutputManager>();
            if (!outputs)
                return;
            // As a child of the stream window, the log is deleted along with it.
            QWidget* parent = streamWindow_ ? streamWindow_.data() : static_cast<QWidget*>(this);
            auto* log = new StreamingStatusDialog(context_.engine(), *outputs, at, parent);
            log->setAttribute(Qt::WA_DeleteOnClose);
            log->show();
        });
        streamWindow_ = window;
    }
    // A negative slot leaves the window's own selection as it is.
    if (slot >= 0)
        static_cast<StreamHealthWindow*>(streamWindow_.data())->selectSlot(slot);
    streamWindow_->show();
    streamWindow_->raise();
    streamWindow_->activateWindow();
}

void MainWindow::openNetworkWindow()
{
    // The same single-window rule as in openStreamWindow.
    if (!networkWindow_) {
        auto* window = new netui::NetworkWindow(*networkMonitor_, this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        networkWindow_ = window;
    }
    networkWindow_->show();
    networkWindow_->raise();
    networkWindow_->activateWindow();
}

// The external output starts at once, while the SRT outputs wait on a timer so that launch is not
// held up. A failure is only reported in the status bar.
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
    // Shared, because the count must outlive this function and last from one timeout to the next.
    auto ticks = std::make_shared<int>(0);
    connect(timer, &QTimer::timeout, this, [this, timer, ticks] {
        // The encoder libraries load in the background: wait for them, at
        // most 30 s.
        if (media::libav::loadPending() && *ticks < 59) {
            // Timeouts 1 to 59 can end here. The 60th comes after 60 × 500 ms = 30 s and goes on
            // even if the libraries are still loading.
            ++*ticks;
            return;
        }
        // Stopped first, so the outputs are started once only. The timer is still emitting its
        // signal here, hence the deferred deletion.
        timer->stop();
        timer->deleteLater();
        // Read when the wait ends, so changes made to the outputs in the meantime count.
        const auto& outputs = context_.engine().settings().outputs.config.net;
        for (int i = 0; i < int(outputs.size()); ++i) {
            if (!outputs[i].srt)
                continue;
            const FunctionResult result
                = callFunction(context_.engine(), QStringLiteral("StartSRTOutput"), QString(), QString::number(i));
            // A failure does not end the loop. The message counts from 1, the function from 0:
            // index 0 is reported as output 1.
            if (!result.ok)
                showStatusMessage(tr("SRT 출력 %1을 시작하지 못했습니다: %2").arg(i + 1).arg(result.message), 8000);
        }
    });
    timer->start();
}

} // namespace tolv::ui
