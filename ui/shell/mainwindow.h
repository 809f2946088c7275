#pragma once
// tolv::ui::MainWindow: the operator's one main window, titled with the
// application name and version, 1600 × 900 at first and never smaller than
// 1000 × 620, over a central widget in the theme's window colour. It holds
// the top bar (following the engine's preset from construction on) and the
// footer bar, placed by relayout whenever the central widget's size
// changes; the other panels of the desk come later. The footer's overlay
// button runs the overlay channels dialog modally over it, the play list
// button's arrow opens the play list window (ui/desk). It reaches the engine
// and the services only through its PanelContext.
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
// Its status bar (ui/shell/statusbarview.h) spans the bottom 22 pixels of
// the central widget; it is made when the window's context has a render
// engine. It owns the two full-screen outputs (ui/desk/fullscreenoutput.h;
// the second from setOutputs on), whose messages it shows for 8000 ms and
// which it tells when it is minimised, and the overlay hints
// (ui/desk/overlayhints.h), which it shows for their time. Every status text goes to it and to the log as "Status: %1", and
// the context's status function (PanelContext::showStatus, through which
// the windows of the other folders give their feedback) points here.
//
// Threads: GUI thread only.

#include <QMainWindow>
#include <QString>

namespace tolv {

class OutputFrames;
struct Settings;

namespace media {
class OutputManager;
}
namespace replay {
class ReplayManager;
}

namespace ui {

class FooterBar;
class FullscreenOutput;
class OverlayHints;
class PanelContext;
class TopBar;
class StatusBarView;

namespace fileopen {
struct ShellRequest;
}

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(PanelContext& context, QWidget* parent = nullptr);
    ~MainWindow() override;

    PanelContext& context() const { return context_; }
    TopBar* topBar() const { return topBar_; }
    FooterBar* footerBar() const { return footerBar_; }

    // Places the panels from the central widget's size: the top bar across
    // the top, the footer above the status bar's 22 pixels.
    void relayout();

    // The settings start-up reads once the window is built; the display
    // options, window geometry and basic mode come with the panels.
    void applyStartupSettings() {}
    // The output manager with the output frames, and the replay manager:
    // start-up hands them over once built; the window's parts reach them
    // through its context from then on (null takes them back).
    void setOutputs(media::OutputManager* outputs, OutputFrames* frames);
    void setReplay(replay::ReplayManager* replay);
    // The outputs marked to start on launch come with the output controls.
    void startOutputsOnLaunch() {}
    // Opens the request's preset file as the operator's own open when its
    // check allows it without a question; anything else is only logged.
    void openFromShell(const fileopen::ShellRequest& request);
    // The screen grabs of the settings and network windows come with them.
    void grabSettings(const QString&) {}
    void grabNetwork(const QString&) {}
    // Shows the text on the status bar for ms milliseconds and logs it as
    // "Status: %1".
    void showStatusMessage(const QString& text, int ms);
    QString lastStatusMessage() const { return lastStatus_; }
    // Null when the context has no render engine.
    StatusBarView* statusBar() const { return statusBar_; }
    FullscreenOutput* fullscreenOutput() const { return fullscreenOutput_; }
    // Null before setOutputs.
    FullscreenOutput* secondFullscreenOutput() const { return secondFullscreenOutput_; }
    OverlayHints* overlayHints() const { return overlayHints_; }
    // The full-screen menu under anchor (the top bar's display button; at
    // the cursor without one): the display full-screen output 1 uses, with
    // "Output" and "Preview" as its source.
    void showFullscreenMenu(QWidget* anchor);

    // False when start-up runs without an operator (quit-after, bench,
    // grab-settings).
    bool interactive = true;

signals:
    void apiSettingsChanged(const tolv::Settings& settings);

protected:
    // On the application object: Escape switches full screen off while
    // output 1 covers this window and no dialog is open. On the central
    // widget: lays the panels out again when it is resized.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tells the full-screen outputs when the window is minimised or restored.
    void changeEvent(QEvent* event) override;
    // An accepted close ends the event loop.
    void closeEvent(QCloseEvent* event) override;

private:

    PanelContext& context_;
    QWidget* central_ = nullptr;
    TopBar* topBar_ = nullptr;
    FooterBar* footerBar_ = nullptr;
    StatusBarView* statusBar_ = nullptr;
    OverlayHints* overlayHints_ = nullptr;
    FullscreenOutput* fullscreenOutput_ = nullptr;
    FullscreenOutput* secondFullscreenOutput_ = nullptr;
    QString lastStatus_;
    bool installsHandler_ = false;
};

} // namespace ui
} // namespace tolv
