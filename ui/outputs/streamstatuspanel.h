#pragma once
// tolv::ui::StreamStatusPanel: the panel below the transition column's
// T-bar that shows the streams' health and opens a stream's settings when
// one is clicked. In its least form until stream health is built: an empty
// panel that paints nothing and never emits streamClicked. The column makes
// it through the kit's panel registry (streamStatusPanelKind, id
// "streamStatus") and gives it its geometry.
//
// Threads: GUI thread only.

#include <QPointer>
#include <QWidget>

namespace tolv {

class Engine;

namespace ui {

struct PanelKind;
class StreamMonitor;

class StreamStatusPanel : public QWidget {
    Q_OBJECT

public:
    StreamStatusPanel(Engine& engine, QWidget* parent = nullptr);

    // Follows that stream monitor (the main window sets it after construction).
    void setMonitor(StreamMonitor* monitor);
    StreamMonitor* monitor() const;

signals:
    void streamClicked(int slot);

private:
    Engine& engine_;
    QPointer<StreamMonitor> monitor_;
};

// The panel as the registry's kind "streamStatus".
PanelKind streamStatusPanelKind();

} // namespace ui
} // namespace tolv
