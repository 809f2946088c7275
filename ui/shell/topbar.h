#pragma once
// tolv::ui::TopBar: the 28-pixel strip across the top of the main window.
// At its left the preset menu button (the product mark and word) with the
// preset menu (new, open, recent, last autosave, save, save as, bundle), the
// preset's name with its status ("저장 안 됨", "열었음 · 쇼.zevo" after an
// open, "저장됨 · 3분 전" after a save) and
// the undo button that brings back an input just closed; in its middle the
// full-screen output button; at its right pause, layout mode, settings and
// help.
//
// It only presents: it sends no function calls and has no signals of its
// own. The main window places it, connects its public buttons and actions
// to its own operations and calls its setters. Once watchPreset is called
// it follows the engine: a saved or opened preset refreshes the name and
// status at once; any other change of the production only marks them due,
// and a one-second tick refreshes what is due, and every 15th tick in any
// case so that "저장됨 · N분 전" keeps counting. A refresh shows the name
// and the time since the save at once and whether the production changed
// when the engine's other thread answers (Engine::presetDirtyLater: the
// dirty test writes the whole production, so it never runs on this thread,
// and at most once a second); only the answer to the last question asked
// is shown, and none asked before an open or save.
//
// "Now" comes from a function the tests replace (the wall clock unless
// given another); the tick is the member timer's, and statusTick() runs
// one by hand.
//
// Threads: GUI thread only.

#include <QDateTime>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;

namespace tolv {

class Engine;

namespace ui {

class FileMenuButton;
class PanelButton;

class TopBar : public QWidget {
    Q_OBJECT

public:
    explicit TopBar(QWidget* parent = nullptr);

    FileMenuButton* fileButton = nullptr;
    QMenu* fileMenu = nullptr;
    QMenu* recentMenu = nullptr; // filled by the main window when it is about to show
    QAction* newAction = nullptr;
    QAction* openAction = nullptr;
    QAction* recentAction = nullptr;
    QAction* lastAutosaveAction = nullptr;
    QAction* saveAction = nullptr;
    QAction* saveAsAction = nullptr;
    QAction* bundleAction = nullptr; // always disabled
    PanelButton* undoButton = nullptr; // hidden at first
    PanelButton* displayButton = nullptr;
    PanelButton* pauseButton = nullptr;
    PanelButton* modeButton = nullptr;
    PanelButton* settingsButton = nullptr;
    PanelButton* helpButton = nullptr;

    // Shows the preset menu under the file button.
    void showFileMenu();
    // The name (the file's base name, or "새 프로젝트"), the status and its
    // colour, and the tool tip (the native path, or "아직 파일로 저장하지
    // 않았습니다") for that state; lays out and repaints only when one of
    // them changes. A clean preset reads as opened (with its file name)
    // until it is saved; an invalid savedAt counts as now.
    void setPresetState(const QString& path, bool dirty, const QDateTime& savedAt, bool opened = false);
    // The display button's centre; -1 centres it on the bar.
    void setCenterX(int x);
    void relayout();
    void setUndoVisible(bool visible);
    // Basic mode hides new, last autosave, display and pause; the mode
    // button names the layout it switches to.
    void setBasicMode(bool basic);
    // The save status of a clean preset saved that many seconds ago.
    static QString savedAgoText(qint64 seconds);
    // Follows the engine from now on (once; the engine outlives the bar).
    void watchPreset(Engine& engine);
    // Shows the watched engine's preset name and time since the save now,
    // and whether it changed when the engine's other thread answers.
    void refreshPresetState();
    // Shows the state of a production just opened or saved: unchanged,
    // without comparing it (Engine::presetChanged); nothing is due.
    void showUnchanged();
    // What the one-second timer runs: a due refresh, else one every 15th
    // tick.
    void statusTick();
    // Replaces the clock "now" is read from.
    void setClock(std::function<QDateTime()> now);

    int centerX() const { return centerX_; }
    bool basicMode() const { return basicMode_; }
    const QString& presetName() const { return presetName_; }
    const QString& statusText() const { return statusText_; }
    const QColor& statusColour() const { return statusColour_; }
    QRect nameRect() const { return nameRect_; }
    QRect statusRect() const { return statusRect_; }
    bool refreshDue() const { return refreshDue_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int centerX_ = -1;
    bool basicMode_ = false;
    QString presetName_;
    QString statusText_;
    QColor statusColour_;
    QRect nameRect_;
    QRect statusRect_;
    Engine* engine_ = nullptr;
    bool opened_ = false; // the watched preset was opened, not saved, last
    bool refreshDue_ = true;
    bool dirty_ = false;
    quint64 dirtyAsked_ = 0; // moves with each answer asked for or shown
    QDateTime savedAt_;
    QTimer timer_;
    int tickCount_ = 0;
    std::function<QDateTime()> now_;
};

} // namespace ui
} // namespace tolv
