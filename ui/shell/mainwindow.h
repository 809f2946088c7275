#pragma once
// tolv::ui::MainWindow: the operator's one main window, titled with the
// application name and version, 1600 × 900 at first and never smaller than
// 1000 × 620, over a central widget in the theme's window colour. It holds
// the whole desk: the top bar (following the engine's preset from
// construction on), the preview and programme monitors with the transition
// column between them, the category bar, the input strip, the side panel at
// the right (the audio mixer, or the instant replay panel) with its width
// handle, the footer bar and the status bar, plus the stream alert band and
// the stream toast that appear on demand; the band's row below the top bar
// is kept from the start, so no control of the desk moves when it shows or
// hides. No layout manager: relayout
// computes every rectangle from the central widget's size, the strip's tile
// height, the two remembered sizes ("window/monitorVideoHeight",
// "window/mixerWidth"), the side panel's state and basic mode, and runs on
// every resize of the central widget and whenever one of those changes.
//
// The footer's overlay button runs the overlay channels dialog modally over
// it, the play list button's arrow opens the play list window (ui/desk).
//
// It reaches the engine and the services only through its PanelContext.
// The panels of the other window folders (the strip, the category bar, the
// mixer, the replay panel, the alert band and the toast) are made through
// the kit's panel registry for that context; one the registry does not
// list is left out, and the layout does without it.
//
// The mixer can live in a window of its own (setMixerDetached, the mixer
// panel's pin; closing or minimising that window docks it back), and the
// engine's InputPreviewShowHide opens or closes an input's floating preview
// (ui/desk/inputpreviewwindow.h).
//
// Start-up builds it once and destroys it at shutdown. On a display it is
// shown; on the "offscreen" and "minimal" platforms (tolv::ui::hasDisplay
// false: headless runs and the tests) it is built but never shown, asks
// nothing and installs no engine hook that asks, so a headless run behaves
// as one without a window (grabs still render it). There the operator's
// own opens of presets take missing files offline; on a display the engine's
// missing-file handler asks first with the missing files dialog
// (ui/shell/missingfiles.h), whose cancel cancels the open.
//
// The program ends when the window's close is accepted (or on SIGTERM or
// at --quit-after), never because a last window closed: a tool window
// closed in a headless run does not end it.
//
// Its status bar (ui/shell/statusbarview.h) is made when the window's
// context has a render engine. It owns the two full-screen outputs
// (ui/desk/fullscreenoutput.h; the second from setOutputs on), whose
// messages it shows for 8000 ms and which it tells when it is minimised,
// and the overlay hints (ui/desk/overlayhints.h), which it shows for their
// time. Every status text goes to it and to the log as "Status: %1", and
// the context's status function (PanelContext::showStatus, through which
// the windows of the other folders give their feedback) points here.
//
// Threads: GUI thread only.

#include "engine/settings/settings.h"
#include "platform/applog.h"
#include "ui/shell/autosavewriter.h"

#include <QByteArray>
#include <QColor>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class QKeyEvent;
class QShortcut;
class QMenu;

namespace tolv {

class OutputFrames;

namespace media {
class OutputManager;
}
namespace platform::net {
class NetworkMonitor;
}
namespace replay {
class ReplayManager;
class ReplayPanel;
} // namespace replay

namespace ui {

class AudioMixerPanel;
class CategoryBar;
class FooterBar;
class FullscreenOutput;
class InputBar;
class MixerWindow;
class MonitorView;
class OutputUi;
class OverlayHints;
class PanelContext;
class RecordingSetupDialog;
class SettingsDialog;
class StatusBarView;
class StreamAlertBand;
class StreamAlerts;
class StreamMonitor;
class StreamToast;
class TopBar;
class TransitionColumn;

namespace fileopen {
struct ShellRequest;
}

class MainWindow : public QMainWindow {
    Q_OBJECT
    // Read by windows that close this one (the update box): a close that waits goes on by itself.
    Q_PROPERTY(bool closeWaiting READ closeWaiting)

public:
    explicit MainWindow(PanelContext& context, QWidget* parent = nullptr);
    ~MainWindow() override;

    PanelContext& context() const { return context_; }
    TopBar* topBar() const { return topBar_; }
    FooterBar* footerBar() const { return footerBar_; }

    MonitorView* previewMonitor() const { return previewMonitor_; }
    MonitorView* programMonitor() const { return programMonitor_; }
    TransitionColumn* transitionColumn() const { return transitionColumn_; }
    // The other window folders' panels; null when the registry has none.
    CategoryBar* categoryBar() const { return categoryBar_; }
    InputBar* inputBar() const { return inputBar_; }
    AudioMixerPanel* mixerPanel() const { return mixerPanel_; }
    replay::ReplayPanel* replayPanel() const { return replayPanel_; }
    StreamAlertBand* alertBand() const { return alertBand_; }
    StreamToast* streamToast() const { return streamToast_; }
    StreamAlerts* streamAlerts() const { return streamAlerts_; }
    StreamMonitor* streamMonitor() const { return streamMonitor_; }
    platform::net::NetworkMonitor* networkMonitor() const { return networkMonitor_; }
    // The side panel's width handle between the strip and the side panel.
    QWidget* dragHandle() const { return dragHandle_; }
    // Null before the first detach.
    MixerWindow* mixerWindow() const { return mixerWindow_; }

    // The window's own copy of the settings, taken at construction; the
    // display options read it. The settings flow updates it and then calls
    // applyDisplayOptions.
    Settings& settings() { return settings_; }

    // Places every panel from the central widget's size (see the file
    // comment); nothing before the drag handle exists.
    void relayout();
    // The monitors' picture height after the last relayout, the automatic
    // (largest) one it found, and the remembered one (-1: automatic).
    int monitorHeight() const { return monitorHeight_; }
    int maxMonitorHeight() const { return maxMonitorHeight_; }
    int savedMonitorHeight() const { return savedMonitorHeight_; }
    // The remembered side panel width, and the one in effect.
    int mixerWidth() const { return mixerWidth_; }
    int sideWidth() const { return sideWidth_; }
    // The monitor-height drag (the category bar is its grip): moved by dy,
    // then ended, storing the height ("window/monitorVideoHeight"; -1 when
    // it ended at or beyond the automatic height).
    void monitorDragged(int dy);
    void monitorDragFinished();

    // The basic layout: the bars, the column, the strip and the footer in
    // their basic forms, and no status bar. Its file menu has no New, and
    // Ctrl+N says so beside the menu (basicNewKey_) rather than nothing.
    void setBasicMode(bool on);
    bool basicMode() const { return basicMode_; }
    // Applies the display options of settings(): the theme (only when it
    // changed), the tile size, the status bar's alerts and network group,
    // the NDI finder, the process priority (tried again until it applies),
    // the tally colours and the column's display options; then repaints.
    void applyDisplayOptions();
    // At start: the display options, the saved window geometry (when it is
    // to be remembered and the window does not start maximised) and basic
    // mode unless the settings start advanced.
    void applyStartupSettings();

    // The side panel is wanted; the mixer lives in its own window.
    bool sidePanelShown() const { return sidePanelShown_; }
    bool mixerDetached() const { return mixerDetached_; }
    // Moves the mixer panel into its own window or back into the side
    // panel. A window not on screen yet gets detachedMixerPlace's size; the
    // first one of the run also its place.
    void setMixerDetached(bool on);
    // The detached mixer's size and place, on the window's screen: at
    // least 300 × 400 and as tall as the column, tall enough for every
    // strip the mixer shows now (as far as the screen allows); right of
    // the window where the screen has room, else at the mixer column's
    // place, level with the column's top.
    QRect detachedMixerPlace() const;
    // The same from the screen's available area, the window's frame, the
    // mixer column (global, as wide and tall as the docked mixer) and the
    // height of the mixer's strips.
    static QRect mixerPlace(const QRect& area, const QRect& frame, const QRect& column, int contentHeight);
    // The output manager with the output frames, and the replay manager:
    // start-up hands them over once built; the window's parts reach them
    // through its context from then on (null takes them back).
    void setOutputs(media::OutputManager* outputs, OutputFrames* frames);
    void setReplay(replay::ReplayManager* replay);
    // Recording control (recordingcontrol.cpp). The record button: stops a
    // recording (refused while locked, asked first when the settings say
    // so) or starts one (through the set-up the first time). The record
    // button's menu: the set-up and the recording information. The
    // recording figures of the footer and the status bar, on every
    // recordingChanged and every 500 ms. The set-up (refused while
    // recording) hands its recording fields to the window, the store, the
    // engine, the recorder and both output configurations.
    void toggleRecording();
    void showRecordingMenu();
    void updateRecordingUi();
    void openRecordingSetup(bool startAfter);
    QTimer& recordingTimer() { return recordingTimer_; }
    // Opens or raises the stream health window (at a slot when 0 or more)
    // and the network window; the stream health window while it exists.
    void openStreamWindow(int slot);
    void openNetworkWindow();
    QWidget* streamWindow() const { return streamWindow_; }
    // Made by setOutputs; null before.
    OutputUi* outputUi() const { return outputUi_; }
    // The external output and the SRT outputs marked to start on launch;
    // the SRT outputs wait for the encoder libraries, at most 60 ticks of
    // 500 ms.
    void startOutputsOnLaunch();
    // The preset file flows (presetflows.cpp). New, open, the last
    // autosave, save and save as, as the top bar's file menu runs them:
    // with the lock and recording guards, the save question before a
    // changed production is replaced, the file dialogs and a status text.
    void newPreset();
    void openPresetDialog();
    void openLastPreset();
    // Opens the file ("OpenPreset"); no lock check or question of its own.
    bool openPresetFile(const QString& path);
    // The handler of the file-open queue. On a display: to the front, the
    // check, a box that says why not or asks on air, the save question,
    // then the open. Headless it opens what needs no question and only
    // logs the rest (fileopen::openFromShell).
    bool openFromShell(const fileopen::ShellRequest& request);
    // True when the production may be replaced or closed: unchanged, or
    // saved or let go after the save question.
    bool confirmDiscardChanges();
    bool savePreset();
    bool savePresetAs();
    // The recent presets ("presets/recent", at most 10, newest first) as
    // the menu's entries; a missing file's entry, and every entry while
    // locked, is disabled.
    void fillRecentMenu(QMenu* menu);
    static void addRecent(const QString& path);
    // Writes the production to the last-preset file unless it is what the
    // last autosave wrote; a failed write is shown and tried again. Only
    // the production as preset data is taken here: the digest and the
    // bytes are made on the engine's baselines' thread and written on the
    // autosave writer's; an autosave due while the one before still runs
    // is skipped.
    void autosaveLast();
    QTimer& autosaveTimer() { return autosaveTimer_; }
    AutosaveWriter& autosaveWriter() { return autosaveWriter_; }
    // Un-minimises, shows, raises and activates the window (and a modal
    // dialog of another window above it).
    void bringToFront();

    // The side panel (windowwiring.cpp). toggleMixer shows or hides it (a
    // detached mixer is raised instead; from the replay panel it returns
    // to the mixer); toggleReplay switches it between the replay panel and
    // the mixer while the production has an Instant Replay input;
    // updateReplayTab follows that input's coming and going.
    void toggleMixer();
    void toggleReplay();
    void updateReplayTab();
    bool replayShown() const { return replayShown_; }
    // A key as a shortcut: false for an auto-repeat, while another window
    // is active, without shortcuts, while a text field, text editor or spin
    // box has the focus, and for a bare modifier. Otherwise, with run, the
    // engine's shortcuts of the key run (true when any ran); without, true
    // when one is bound to it.
    bool handleShortcutKey(QKeyEvent* event, bool run);

    // Adding inputs (addinputs.cpp): the add-input button's quick menu, the
    // picker (a type and a colour mode, -1 for none), the quick adds of a
    // camera, an image, an audio device, a colour and a video or audio
    // file, and the drops of files and links on the window (each
    // supported file and YouTube link one "AddInput", with one status text
    // of what was added and skipped). The category bar's search prompt and
    // the notice of a feature not built yet live here too.
    void showAddInputMenu();
    void openInputSelect(int type, int colourMode);
    void addCameraInput();
    void addImageInput();
    void addAudioDeviceInput();
    void addColourInput();
    void addMediaFile(bool audio);
    void askSearch();
    void notImplemented(const QString& feature);

    // The settings hand-over (settingsflow.cpp). openSettings runs the
    // settings window at a page (-1: its first) on the stored settings and,
    // when accepted, stores what it returns and hands the changes to the
    // window's copy, the engine (with the shortcuts and the control
    // pages), the full-screen outputs and a recorder that is not recording;
    // it tells the APIs of their changes (apiSettingsChanged), says when a
    // change needs a restart and offers one for a new language.
    void openSettings(int page);
    // The recording fields of the engine's settings into the window's copy
    // and into a recorder that is not recording (on settingsChanged).
    void applyEngineSettings();
    // Asks whether to restart now in the new language; a yes closes the
    // window (lock and save question apply) and starts the program again
    // at exit. With TOLV_TEST_LANGUAGE_PROMPT set the question shows
    // without blocking and counts as "나중에".
    void offerRestartForLanguage(const QString& language);
    // The command line of the restarted program: the arguments without the
    // program and without "-language"/"--language" and its value or
    // "--language=...".
    static QStringList restartArguments(const QStringList& arguments);
    // The six recording fields the engine's settings and the recording
    // set-up hand on (folder, stem, bit rates, profile, hardware encoder).
    static void takeRecordingFields(Settings& into, const Settings& from);

    // The buttons of the bars and the monitor headers and the tool windows
    // (toolwindows.cpp). The lock flips the operator's lock (lit #ee880e,
    // tool tip "잠금 해제" while on; the first tool tip again when off).
    // Pause all sends "Pause" for each input that plays. The play list
    // button starts or stops the engine's play list. The snapshot says
    // where it saved only when "Snapshot" succeeded. The statistics, the
    // shortcut pad, the recording information (with a recorder only) and
    // the audio engine window (with an audio engine only) exist once each;
    // every diagnostics request opens a new window. The settings page
    // menu, the safe-area menu (on the preview monitor) and the Tools
    // menu run at their buttons.
    void toggleLock();
    void pauseAll();
    void togglePlayList();
    void takeSnapshot();
    void openStatistics();
    void openShortcutPad();
    void openRecordingInfo();
    void openAudioEngine();
    void openDiagnostics();
    void showSettingsMenu();
    void showSafeAreaMenu();
    void showToolsMenu();
    void headerIconClicked(MonitorView* monitor, const QString& id);
    QWidget* statisticsWindow() const { return statistics_; }
    QWidget* shortcutPadWindow() const { return shortcutPad_; }
    QWidget* recordingInfoWindow() const { return recordingInfo_; }
    QWidget* audioEngineWindow() const { return audioEngine_; }

    // The questions the window asks; tests answer them here. openFile and
    // saveFile: (parent, title, folder or file, filter) to a chosen path,
    // empty when cancelled; saveQuestion: 0 save, 1 don't save, 2 cancel;
    // colour: (parent, initial, title) to a colour, invalid when cancelled;
    // text: (parent, title, label, initial text, ok) to the text;
    // settings and recordingSetup: run that window, answering QDialog's
    // result; stopRecording: whether to stop the recording (the outputs'
    // stop questions are the output controls' askStop); quitWhileLive:
    // (parent, question) whether to quit while outputs are live.
    // Headless each answers as cancelled ("don't save" for the question).
    struct Dialogs {
        std::function<QString(QWidget*, const QString&, const QString&, const QString&)> openFile;
        std::function<QString(QWidget*, const QString&, const QString&, const QString&)> saveFile;
        std::function<int(QWidget*, const QString&)> saveQuestion;
        std::function<QColor(QWidget*, const QColor&, const QString&)> colour;
        std::function<QString(QWidget*, const QString&, const QString&, const QString&, bool*)> text;
        std::function<int(SettingsDialog&)> settings;
        std::function<int(RecordingSetupDialog&)> recordingSetup;
        std::function<bool(QWidget*)> stopRecording;
        std::function<bool(QWidget*, const QString&)> quitWhileLive;
    };
    Dialogs dialogs;
    // The screen grabs (grabs.cpp), PNG files in folder of what the
    // operator sees: grabSettings the settings pages, the dialogs, the
    // safe areas, the add-input picker, the tiles' menus and what the
    // window folders contribute (with TOLV_GRAB_ONLY "call" or "titles"
    // only theirs); grabNetwork the status bar and the whole window, then
    // the network window 12 s later.
    void grabSettings(const QString& folder);
    void grabNetwork(const QString& folder);
    // The 12-second wait of grabNetwork before its second pictures.
    QTimer& networkGrabTimer() { return networkGrabTimer_; }
    // Shows the text on the status bar for ms milliseconds and logs it as
    // "Status: %1"; with log false it is only shown.
    void showStatusMessage(const QString& text, int ms, bool log = true);
    QString lastStatusMessage() const { return lastStatus_; }
    // Null when the context has no render engine.
    StatusBarView* statusBar() const { return statusBar_; }
    FullscreenOutput* fullscreenOutput() const { return fullscreenOutput_; }
    // Null before setOutputs.
    FullscreenOutput* secondFullscreenOutput() const { return secondFullscreenOutput_; }
    OverlayHints* overlayHints() const { return overlayHints_; }
    // The output controls' display menu under anchor (the top bar's display
    // button; at the cursor without one) for the display full-screen output
    // 1 uses, its settings entry opening the settings window at page 0;
    // nothing before setOutputs.
    void showFullscreenMenu(QWidget* anchor);

    // False when start-up runs without an operator (quit-after, bench,
    // grab-settings).
    bool interactive = true;
    // What is live as the close question names it: runningOutputKeys
    // without the full-screen outputs, and "finishing" while a stopped
    // recording's file is still being written (finishingFiles).
    QStringList liveOutputKeys() const;
    // The question closing asks while keys are live.
    static QString quitQuestion(const QStringList& keys);
    // A close was accepted and waits for the recording's file.
    bool closeWaiting() const { return closeWaiting_; }

signals:
    void apiSettingsChanged(const tolv::Settings& settings);

protected:
    // On the application object: Escape switches full screen off while
    // output 1 covers this window and no dialog is open; a shortcut key
    // (handleShortcutKey) wins over an action's shortcut and runs the
    // engine's; a pasted YouTube link becomes an input. On the central
    // widget: lays the panels out again when it is resized.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tells the full-screen outputs when the window is minimised or restored.
    void changeEvent(QEvent* event) override;
    // A drag is taken when it holds something that becomes an input.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Unattended runs close at once. Otherwise refused while locked, when
    // the question about what is live (liveOutputKeys) is answered no or
    // the save question is cancelled; then the last preset is always
    // written and the geometry stored (unless maximised). Every stream and
    // every other live output stops at once (stopLiveOutputs), a recording
    // still running too, and while a stopped recording's file is still
    // being written the close waits for it (the record button shows it
    // finishing); then the event loop ends. Off macOS, whose application
    // menu has Quit, Ctrl+Q from any of the program's windows closes this
    // window.
    void closeEvent(QCloseEvent* event) override;

private:
    template <class T> T* makePanel(const QString& id);
    // The file menu, the recent menu, presetChanged and the autosave timer.
    void connectPresetFlows();
    // An autosave's result: a failed write is shown.
    void autosaveWritten(bool ok, const QString& error);
    // The add-input button, the search prompt and the notices.
    void connectAddInputs();
    // The panels' signals, the side panel, the engine's replay signals and
    // the failure message (windowwiring.cpp).
    void connectPanels();
    // The bars' and monitors' buttons and the lit colours (toolwindows.cpp).
    void connectButtons();
    // The record button, its menu, recordingChanged and the 500 ms timer.
    void connectRecording();
    // setOutputs' output controls: the footer's lights, the stream
    // monitor's information source, the stream status panel's clicks.
    void connectOutputs(media::OutputManager* outputs);
    // Stops what is live (stopLiveOutputs); true while the programme
    // recorder still records or a stopped recording's file is still being
    // written, so the close must wait.
    bool holdCloseForRecording();
    // Stops every output that runs, as the close question's "stop all"
    // promises: the streams, the SRT outputs, the external output, the
    // multicorder, the replay recorder and the recordings. Only the
    // recordings' files go on being written; nothing waits for them here.
    void stopLiveOutputs();
    // The stopped recordings whose files are still being written, the
    // programme recorder's (Recorder::Health) and the output manager's
    // (OutputManager::recordingsFinishing): the seconds of pictures left in
    // all and their files.
    struct FinishingFiles {
        double seconds = 0;
        QStringList files;
        bool any() const { return !files.isEmpty(); }
    };
    FinishingFiles finishingFiles() const;
    // An input of type Replay exists.
    bool hasReplaySetUp() const;
    int tileHeight() const;
    void placeToast();

    PanelContext& context_;
    Settings settings_;
    QWidget* central_ = nullptr;
    TopBar* topBar_ = nullptr;
    MonitorView* previewMonitor_ = nullptr;
    MonitorView* programMonitor_ = nullptr;
    TransitionColumn* transitionColumn_ = nullptr;
    CategoryBar* categoryBar_ = nullptr;
    QWidget* dragHandle_ = nullptr;
    int savedMonitorHeight_ = -1;
    int monitorHeight_ = 0;
    int maxMonitorHeight_ = 0;
    int mixerWidth_ = 300;
    int sideWidth_ = 300;
    InputBar* inputBar_ = nullptr;
    AudioMixerPanel* mixerPanel_ = nullptr;
    FooterBar* footerBar_ = nullptr;
    StatusBarView* statusBar_ = nullptr;
    bool sidePanelShown_ = true;
    bool mixerDetached_ = false;
    MixerWindow* mixerWindow_ = nullptr;
    bool basicMode_ = false;
    // Ctrl+N in basic mode, which has no New: on only then.
    QShortcut* basicNewKey_ = nullptr;
    replay::ReplayPanel* replayPanel_ = nullptr;
    bool replayShown_ = false;
    platform::net::NetworkMonitor* networkMonitor_ = nullptr;
    StreamMonitor* streamMonitor_ = nullptr;
    StreamAlerts* streamAlerts_ = nullptr;
    StreamAlertBand* alertBand_ = nullptr;
    bool bandShown_ = false;   // the band asked to be shown (shownChanged)
    StreamToast* streamToast_ = nullptr;
    QTimer autosaveTimer_;
    AutosaveWriter autosaveWriter_{this};
    QTimer recordingTimer_;
    QTimer networkGrabTimer_;
    QPointer<QWidget> recordingInfo_;
    QPointer<QWidget> statistics_;
    QPointer<QWidget> shortcutPad_;
    QPointer<QWidget> audioEngine_;
    QString unlockedToolTip_;
    OutputUi* outputUi_ = nullptr;
    QPointer<QWidget> streamWindow_;
    QPointer<QWidget> networkWindow_;
    OverlayHints* overlayHints_ = nullptr;
    FullscreenOutput* fullscreenOutput_ = nullptr;
    FullscreenOutput* secondFullscreenOutput_ = nullptr;
    QString lastStatus_;
    // The failed calls of callers on the network, logged without their
    // floods (a caller may repeat a call that fails without end), and when
    // what a window of them left unwritten is written.
    platform::applog::Repeats networkFailures_;
    QTimer networkFailuresDue_;
    void logNetworkFailures(const QStringList& lines);
    bool installsHandler_ = false;
    bool closeAccepted_ = false; // the close's questions were answered yes
    bool closeWaiting_ = false;  // and it waits for the recording's file
};

} // namespace ui
} // namespace tolv
