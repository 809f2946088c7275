#pragma once
// tolv::ui::livepenui::DrawingWindow: one live pen input large, over the
// picture it is drawn over, drawn on with mouse or pen tablet; meant for a
// second display such as a pen display, where it goes full screen. At most
// one window per input: toggle opens it, or closes the open one. The window
// closes when its input is removed, and ends the strokes still open when it
// closes.
//
// backgroundFor is the rule for the picture under a live pen drawing: the
// frozen picture in freeze mode, else the input's background input, else
// what the bus shows beneath it (nothing when the pen input itself is the
// bus input). The live pen web pages use it too. The picture it answers is
// the media cache's (or the drawing's) own, shared and not copied: taking
// it costs no copy of the frame, and another thread may read it (a writer
// gets its own copy, as a QImage does).
//
// The window reaches the engine, the media cache and the render engine
// through its window context; without a render engine its canvas ticks on a
// timer of its own.
//
// Threads: GUI thread only; the media cache is read through its own locking.

#include <QImage>
#include <QPointer>
#include <QUuid>
#include <QWidget>

namespace tolv {

class Engine;
class MediaCache;

namespace ui {

class PanelContext;

namespace livepenui {

class Toolbar;

// The picture under the input's drawing, or null; *revision (when given)
// changes whenever the picture may have changed (0 without one).
QImage backgroundFor(const Engine& engine, const MediaCache& cache, const QUuid& key, quint64* revision);

class DrawingWindow : public QWidget {
    Q_OBJECT

public:
    DrawingWindow(PanelContext& context, const QUuid& key, QWidget* parent);
    ~DrawingWindow() override;

    // The open window of the input, or null.
    static DrawingWindow* find(const QUuid& key);
    // Closes the input's open window, or opens, raises and activates a new
    // one under parent when the input exists.
    static void toggle(PanelContext& context, const QUuid& key, QWidget* parent);

    QUuid key() const { return key_; }
    Toolbar* toolbar() const { return toolbar_; }
    // The drawing surface (object name "canvas").
    QWidget* canvas() const { return canvas_; }

    // Pops up the display menu at the cursor.
    void showDisplayMenu();
    // Full screen on display index of the system's list; any other index
    // shows the window normally.
    void showOnDisplay(int index);
    // One frame tick of the canvas; true when it asked for a repaint.
    bool tick();
    // The canvas's cached picture of the drawing is being rebuilt; until
    // it arrives the canvas shows the previous one.
    bool drawingPending() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void leaveTable();

    PanelContext& context_;
    QUuid key_;
    Toolbar* toolbar_ = nullptr;
    QWidget* canvas_ = nullptr;
};

} // namespace livepenui
} // namespace ui
} // namespace tolv
