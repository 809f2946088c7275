#pragma once
// tolv::replay::ReplayPanel: the instant replay control surface the main
// window's side panel shows in place of the audio mixer while an Instant
// Replay input exists. It marks events (In, Out, the last 5, 10 or 20
// seconds), selects and swaps the channels and their camera angles, plays,
// records, sets speeds, follows time, speed, the recording clock and the
// remaining disk time, seeks on the scrub bar, and lists the events of the
// selected channel's current event list (one of 20 list tabs) in a table
// that filters, selects, ticks angles, edits texts, tags and speeds, cuts,
// copies, pastes and moves events. Every action is a named replay function
// through the context's dispatch; the panel reads the replay state, the
// recorded range and the replay manager only to draw itself, and reports a
// refused call through message ("인스턴트 리플레이: %1").
//
// Refresh: replayChanged rebuilds the camera buttons and the table and runs
// updateControls; stateChanged runs updateControls (which rebuilds the table
// too when the selected channel or its current list changed since the table
// was built); a 100 ms timer runs updateTime while the panel is visible.
// While the panel writes its own widgets (refreshing) no handler sends.
//
// Layout: seven rows top to bottom (filter, list tabs, event table, marks,
// transport, time read-outs, scrub bar), each built by its own function.
// The rows are FlowRows: one line each where the panel is wide enough (as
// in the main window's full width), carried onto further lines group by
// group in a narrow side panel, so that the panel scrolls sideways only
// below its widest group. Buttons are the kit's PanelButtons, lit in red
// or green while their state is on; word buttons keep their given width
// and widen where the word (a translation) needs more.
//
// The main window makes it through the kit's panel registry
// (replayPanelKind, id "replayPanel"). grabReplayWindows (replaygrabs.cpp)
// saves the pictures of the panel and its dialogs.
//
// Threads: GUI thread only.

#include <QDateTime>
#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QSlider;
class QTableWidget;
class QTimer;

namespace tolv {

class Engine;
struct ReplayState;

namespace ui {
class PanelButton;
class PanelContext;
struct PanelKind;
} // namespace ui

namespace replay {

class FlowRow;
class ReplayManager;
class ReplayScrubBar;

class ReplayPanel : public QWidget {
    Q_OBJECT

public:
    explicit ReplayPanel(ui::PanelContext& context, QWidget* parent = nullptr);

    // Set by the main window's setReplay; null before.
    ReplayManager* manager = nullptr;

    // The angles shown: 2 plus the last of cameras 3 to 8 in use, else 2.
    int cameraCount() const;
    // The event ids of the selected table rows, ascending.
    QList<int> selectedIds() const;
    // Runs a replay function with an empty input; a refusal goes to message.
    void call(const QString& function, const QString& value = QString());

    // The export dialog (a new one each time, not modal) and the configure
    // dialog (modal).
    void openExport();
    void openConfigure();

public slots:
    void rebuildCameraButtons();
    void rebuildTable();
    void updateControls();
    void updateTime();

signals:
    void message(const QString& text);

protected:
    void wheelEvent(QWheelEvent* event) override;
    // Clicks and double clicks on the table's cells: the selection a press
    // hands over rebuilds the table, which ends the view's own click.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The rows, top to bottom, and the engine's and timer's connections.
    FlowRow* filterRow();
    FlowRow* listTabRow();
    QTableWidget* eventTable();
    FlowRow* markRow();
    FlowRow* transportRow();
    FlowRow* timeRow();
    ReplayScrubBar* scrubBar();
    void connectRefresh();

    // The record label's text while recording: the time now and the
    // recording time left ("%1  %2", "%1 남음"). Its width is the label's
    // from the start, so nothing after it moves when the recorder runs.
    static QString recordText(const QDateTime& now, qint64 leftSeconds);
    // A button of a glyph, number or name: 24 high and width wide.
    ui::PanelButton* button(const QString& text, const QString& tooltip, int width);
    // A button of a translated word: at least width wide, wider where the
    // word needs more.
    ui::PanelButton* wordButton(const QString& word, const QString& tooltip, int width);
    // Makes button's every click run function with value; returns button.
    ui::PanelButton* sends(ui::PanelButton* button, const QString& function, const QString& value = QString());
    // Lights button in lit while on; unlit it shows the theme's button face.
    void setButtonFace(ui::PanelButton* button, bool on, const QColor& lit);
    const ReplayState& state() const;
    bool sessionOpen() const;
    void openPlayMenu();
    void selectionChanged();
    void tableMenu(const QPoint& pos);
    void cellClicked();
    void cellDoubleClicked();
    void itemChanged(int row, int column);
    int rowEventId(int row) const;

    ui::PanelContext& context_;
    Engine& engine_;
    QComboBox* filter_ = nullptr;
    QList<ui::PanelButton*> listTabs_;
    QTableWidget* table_ = nullptr;
    ui::PanelButton* live_ = nullptr;
    QList<ui::PanelButton*> cameraButtons_;
    QList<ui::PanelButton*> channelButtons_;
    // One group a channel: its letter, the P button, its angles.
    FlowRow* cameraRow_ = nullptr;
    ui::PanelButton* quad_ = nullptr;
    ui::PanelButton* record_ = nullptr;
    ui::PanelButton* playPause_ = nullptr;
    ui::PanelButton* playMenu_ = nullptr;
    ui::PanelButton* loop_ = nullptr;
    ui::PanelButton* music_ = nullptr;
    ui::PanelButton* zoom_ = nullptr;
    QLabel* recordLabel_ = nullptr;
    QList<ui::PanelButton*> speedButtons_;
    QSlider* speedSlider_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    QLabel* speedLabel_ = nullptr;
    ReplayScrubBar* scrubBar_ = nullptr;
    QTimer* refreshTimer_ = nullptr;
    QList<int> clipboardIds_;
    bool clipboardCut_ = false;
    bool refreshing_ = false;
    int builtCameraCount_ = -1;
    bool builtQuad_ = false;
    // The channel and its current list the table was built for.
    int tableChannel_ = -1;
    int tableList_ = -1;
};

// The panel as the registry's kind "replayPanel".
ui::PanelKind replayPanelKind();

// Saves pictures of the replay windows into folder, first adding a replay
// input (a session in folder's "replay_session") when none is open.
void grabReplayWindows(ui::PanelContext& context, ReplayManager* manager, const QString& folder, QWidget* parent);

} // namespace replay
} // namespace tolv
