#pragma once
// The output controls of the main window, in their least forms until the
// output windows are built:
// - tolv::ui::OutputUi keeps the footer's output buttons current: refresh
//   reads the engine's stream slots, multi-recorder and external output
//   and reports the footer's lights through footerStatus (the shell
//   passes them to its footer bar); stopStream stops a stream unless the
//   operator's lock is on; the streaming settings do not open yet, and it
//   connects no footer button.
// - tolv::ui::StreamHealthWindow, tolv::ui::StreamingStatusDialog and
//   tolv::ui::netui::NetworkWindow: empty windows; the health window keeps
//   the slot it was asked to select.
// - tolv::ui::grabOutputWindows saves no picture yet.
//
// Threads: GUI thread only.

#include <QColor>
#include <QDialog>
#include <QObject>

#include <functional>

namespace tolv {

class Engine;
class OutputFrames;

namespace media {
class OutputManager;
}
namespace platform::net {
class NetworkMonitor;
}

namespace ui {

class PanelContext;

class StreamMonitor;

class OutputUi : public QObject {
    Q_OBJECT

public:
    OutputUi(Engine& engine, media::OutputManager* outputs, OutputFrames* frames, QObject* parent = nullptr);

    // footerStatus from the engine's outputs: the stream button's colour
    // (#e08a1a while a slot connects or reconnects, else #ff2d3d while one
    // is live, else invalid) and live count, the multi-recorder and the
    // external output running.
    void refresh();
    void openStreamingSettings(int slot);
    void stopStream(int slot);
    // How the stream health window opens at a slot (the main window's).
    void setStatusWindowOpener(std::function<void(int)> opener) { statusWindowOpener_ = std::move(opener); }

signals:
    void footerStatus(const QColor& streamColour, int liveCount, bool razuzOvurov, bool external);
    void statusMessage(const QString& text);
    void openSettingsTab(int tab);

private:
    Engine& engine_;
    std::function<void(int)> statusWindowOpener_;
};

class StreamHealthWindow : public QDialog {
    Q_OBJECT

public:
    StreamHealthWindow(StreamMonitor& monitor, platform::net::NetworkMonitor* network, QWidget* parent = nullptr);
    void selectSlot(int slot) { slot_ = slot; }
    int selectedSlot() const { return slot_; }

signals:
    void settingsRequested(int slot);
    void logRequested(int slot);

private:
    int slot_ = -1;
};

class StreamingStatusDialog : public QDialog {
    Q_OBJECT

public:
    StreamingStatusDialog(Engine& engine, media::OutputManager& outputs, int slot, QWidget* parent = nullptr);
};

namespace netui {
class NetworkWindow : public QDialog {
    Q_OBJECT

public:
    NetworkWindow(platform::net::NetworkMonitor& monitor, QWidget* parent = nullptr);
};
} // namespace netui

// Saves pictures of the output windows into folder.
void grabOutputWindows(PanelContext& context, const QString& folder, QWidget* parent);

} // namespace ui
} // namespace tolv
