#pragma once
// tolv::ui::MixerWindow: the detached audio mixer, a top-level window
// titled "오디오 믹서" that holds the mixer panel the main window hands it
// (take) and lets it go again (giveBack). While it holds a panel, closing or
// minimising it asks the main window to dock the panel back
// (dockRequested) instead: the close is refused, the minimised state
// cleared on the next turn of the event loop, so the window ends hidden,
// never destroyed or minimised. It does not own the panel; the panel is its
// child while held and the main window re-parents it when docking. Its
// place and size are remembered under "MixerWindow" through the kit's
// WindowMemory. The main window makes it on the first detach and keeps it.
//
// Threads: GUI thread only.

#include <QPointer>
#include <QSize>
#include <QWidget>

namespace tolv::ui {

class PanelContext;

class MixerWindow : public QWidget {
    Q_OBJECT

public:
    explicit MixerWindow(PanelContext& context, QWidget* parent = nullptr);

    // Holds the panel over the whole window; resizes a window not yet on
    // screen to size when it is valid; shows, raises and activates it.
    void take(QWidget* panel, const QSize& size);
    // Forgets the panel (without touching it) and hides the window.
    void giveBack();
    QWidget* panel() const { return panel_; }

signals:
    void dockRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPointer<QWidget> panel_;
    // A dock for a minimise is on its way (one per minimise).
    bool dockPending_ = false;
};

} // namespace tolv::ui
