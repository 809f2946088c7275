#pragma once
// tolv::replay::ReplayPanel: the instant replay panel the main window's
// side panel shows in place of the audio mixer. In its least form until
// the replay windows are built: an empty panel in the theme's window
// colour, hidden at first, that keeps the replay manager the main window
// hands it and never emits message. The main window makes it through the
// kit's panel registry (replayPanelKind, id "replayPanel").
// grabReplayWindows saves no picture until the replay windows are built.
//
// Threads: GUI thread only.

#include <QWidget>

namespace tolv {

namespace ui {
class PanelContext;
struct PanelKind;
} // namespace ui

namespace replay {

class ReplayManager;

class ReplayPanel : public QWidget {
    Q_OBJECT

public:
    explicit ReplayPanel(ui::PanelContext& context, QWidget* parent = nullptr);

    // Set by the main window's setReplay; null before.
    ReplayManager* manager = nullptr;

signals:
    void message(const QString& text);
};

// The panel as the registry's kind "replayPanel".
ui::PanelKind replayPanelKind();

// Saves pictures of the replay windows into folder.
void grabReplayWindows(ui::PanelContext& context, ReplayManager* manager, const QString& folder, QWidget* parent);

} // namespace replay
} // namespace tolv
