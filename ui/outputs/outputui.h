#pragma once
// tolv::ui::OutputUi: the controller behind the footer's three output
// buttons (streaming "송출", multi-recorder "멀티코더", external output
// "외부 출력") and the display menu of the full-screen outputs.
//
// A body click starts or stops that output; an arrow click opens the
// streaming or external output menu (built anew at each click, run
// modally above the button) or the multi-recorder dialog. Every start,
// stop and route goes through callFunction; every stop first passes
// confirmStop: refused while the operator's lock is on (with a status
// text), else asked with askStop unless "options/confirmRecording" is off.
// refresh reports the buttons' lights through footerStatus (the main
// window hands them to its footer bar) on every outputsChanged and
// stateChanged of the engine. The streaming settings dialog and the
// multi-recorder dialog exist at most once each, made on first use and
// deleted when closed. The output manager's messages come out as
// statusMessage.
//
// Threads: GUI thread only.

#include <QColor>
#include <QObject>
#include <QPointer>

#include <functional>

class QMenu;
class QWidget;

namespace tolv {

class Engine;
class OutputFrames;

namespace media {
class OutputManager;
}

namespace ui {

class PanelButton;
class RazuzOvurovDialog;
class StreamingSettingsDialog;

// The footer's output buttons the controller answers; any may be null
// (then nothing is connected for it and its menu opens at the cursor).
struct OutputButtons {
    PanelButton* streaming = nullptr;
    PanelButton* razuzOvurov = nullptr;
    PanelButton* external = nullptr;
};

class OutputUi : public QObject {
    Q_OBJECT

public:
    // Connects the buttons' clicks and arrows, the engine's change signals
    // and the manager's messages, then refreshes once. Menus and dialogs
    // are parented to parent.
    OutputUi(Engine& engine, media::OutputManager* outputs, OutputFrames* frames, const OutputButtons& buttons = {},
             QWidget* parent = nullptr);

    // The stop question: (parent, title, text) to whether Yes was pressed.
    // By default questionBox, or No without a display; tests answer here.
    std::function<bool(QWidget*, const QString&, const QString&)> askStop;
    // A modal question box with "예" (the default) and "아니요"; true on Yes.
    static bool questionBox(QWidget* parent, const QString& title, const QString& text);
    // Runs a footer button's menu modally, opening upwards from the left
    // edge of the button's arrow area: its bottom left corner 14 px left of
    // the button's right edge, on its top edge (at the cursor without one).
    static void execAbove(QMenu& menu, QWidget* button);

    // footerStatus from the engine's outputs: the stream button's colour
    // (#e08a1a while a slot connects or reconnects, else #ff2d3d while one
    // is live, else invalid) and live count, the multi-recorder and the
    // external output running.
    void refresh();
    // Body click of the streaming button: starts every slot while none is
    // active (the streaming settings at stream 1 instead while stream 1 has
    // no address), else stops them all after confirmStop.
    void toggleStreaming();
    // Arrow click of the streaming button: settings, start or stop of all
    // slots and, while one is active, a start or stop per used slot.
    void showStreamMenu();
    // Body click of the multi-recorder button: stops it after confirmStop,
    // starts it, or opens its dialog while no source is chosen.
    void toggleRazuzOvurov();
    // Shows, raises and activates the multi-recorder dialog, made on first
    // use (with the output manager while it lives) and deleted when closed.
    void openRazuzOvurov();
    RazuzOvurovDialog* razuzOvurov() const;
    // Body click of the external output button: stops it after
    // confirmStop, else starts it.
    void toggleExternal();
    // Arrow click of the external output button: its settings page, the
    // routes of outputs 2 to 4, the SRT outputs' states and the output page.
    void showExternalMenu();
    // False with the lock on (statusMessage says so); true without asking
    // when "options/confirmRecording" is off; else askStop's answer.
    bool confirmStop(const QString& title, const QString& text);
    // Shows the streaming settings dialog at the slot clamped to 0..4, the
    // edits of the slot it showed kept.
    void openStreamingSettings(int slot);
    // The streaming settings dialog while it is open, else null.
    StreamingSettingsDialog* streamingSettings() const;
    // Stops one slot: nothing when it is Off or outside 0..4, at once in
    // Error, after confirmStop while it is active.
    void stopStream(int slot);
    // How the stream health window opens at a slot (the main window's); an
    // open streaming settings dialog takes it at once.
    void setStatusWindowOpener(std::function<void(int)> opener);
    // The display menu under anchor (at the cursor without one): the routes
    // of full-screen output 1 on display, those of the second full-screen
    // output while its display number is 0 (automatic) or more, and the
    // display settings.
    void showFullscreenMenu(QWidget* anchor, int display, const std::function<void()>& openDisplaySettings);

signals:
    void footerStatus(const QColor& streamColour, int liveCount, bool razuzOvurov, bool external);
    void statusMessage(const QString& text);
    void openSettingsTab(int tab);

private:
    bool anyActive() const;
    void send(const QString& function, const QString& input = QString(), const QString& value = QString());
    // The route entries of one output into menu; choosing one sends function.
    void fillRouteMenu(QMenu* menu, const QString& function, int route);
    Engine& engine_;
    QPointer<media::OutputManager> outputs_;
    OutputButtons buttons_;
    QWidget* parentWidget_;
    QPointer<StreamingSettingsDialog> streamingSettings_;
    QPointer<QWidget> razuzOvurov_;
    std::function<void(int)> statusWindowOpener_;
};

} // namespace ui
} // namespace tolv
