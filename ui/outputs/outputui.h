#pragma once
// The output controls of the main window, in their least forms until the
// output windows are built:
// - tolv::ui::OutputUi keeps the footer's output buttons current: refresh
//   reads the engine's stream slots, multi-recorder and external output
//   and reports the footer's lights through footerStatus (the shell
//   passes them to its footer bar); stopStream stops a stream unless the
//   operator's lock is on; openStreamingSettings opens the one streaming
//   settings dialog at a slot (built on first use with the status window
//   opener, kept while open); openRazuzOvurov opens or raises the one
//   multi-recorder dialog (the footer's multi-recorder arrow); it connects
//   no footer button.
//
// Threads: GUI thread only.

#include <QColor>
#include <QObject>
#include <QPointer>

#include <functional>

namespace tolv {

class Engine;
class OutputFrames;

namespace media {
class OutputManager;
}

namespace ui {

class RazuzOvurovDialog;
class StreamingSettingsDialog;

class OutputUi : public QObject {
    Q_OBJECT

public:
    OutputUi(Engine& engine, media::OutputManager* outputs, OutputFrames* frames, QObject* parent = nullptr);

    // footerStatus from the engine's outputs: the stream button's colour
    // (#e08a1a while a slot connects or reconnects, else #ff2d3d while one
    // is live, else invalid) and live count, the multi-recorder and the
    // external output running.
    void refresh();
    // Shows the streaming settings dialog at the slot clamped to 0..4, the
    // edits of the slot it showed kept; its parent is this object's parent
    // when that is a widget.
    void openStreamingSettings(int slot);
    // The streaming settings dialog while it is open, else null.
    StreamingSettingsDialog* streamingSettings() const;
    void stopStream(int slot);
    // Shows and raises the multi-recorder dialog, made on first use (with
    // the output manager while it lives) and deleted when closed.
    void openRazuzOvurov();
    RazuzOvurovDialog* razuzOvurov() const;
    // How the stream health window opens at a slot (the main window's); an
    // open streaming settings dialog takes it at once.
    void setStatusWindowOpener(std::function<void(int)> opener);

signals:
    void footerStatus(const QColor& streamColour, int liveCount, bool razuzOvurov, bool external);
    void statusMessage(const QString& text);
    void openSettingsTab(int tab);

private:
    Engine& engine_;
    QPointer<media::OutputManager> outputs_;
    std::function<void(int)> statusWindowOpener_;
    QPointer<StreamingSettingsDialog> streamingSettings_;
    QPointer<RazuzOvurovDialog> razuzOvurov_;
};


} // namespace ui
} // namespace tolv
