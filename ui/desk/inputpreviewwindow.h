#pragma once
// tolv::ui::InputPreviewWindow: the live picture of one input in a floating
// window, 640 × 360 at first (at least 160 × 90), titled "입력 미리보기:
// <number> <title>". At most one window per input: toggle opens it, or
// closes the one already open (a process-wide table of input keys to their
// windows; a closed window counts as absent). A left click or Escape closes
// it, and so does the removal of its input; it deletes itself when closed.
// It polls the media cache every 66 ms and repaints only when the input's
// picture changed: the picture whole, fitted and centred on black. Its place
// and size are remembered under "InputPreviewWindow" through the kit's
// WindowMemory.
//
// It takes the media cache from its context; without one it stays black.
// Headless (no display) it is built and counted as open but not shown.
//
// Threads: GUI thread only.

#include <QTimer>
#include <QUuid>
#include <QWidget>

namespace tolv {

class MediaCache;

namespace ui {

class PanelContext;

class InputPreviewWindow : public QWidget {
    Q_OBJECT

public:
    InputPreviewWindow(PanelContext& context, const QUuid& input, QWidget* parent = nullptr);
    ~InputPreviewWindow() override;

    // Closes the input's open window and answers null; else opens, shows
    // and raises a new one and answers it.
    static InputPreviewWindow* toggle(PanelContext& context, const QUuid& input, QWidget* parent);
    // The input's open window, or null.
    static InputPreviewWindow* find(const QUuid& input);

    QUuid input() const { return input_; }
    void refreshTitle();
    // The frame revision last painted.
    quint64 paintedRevision() const { return painted_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Takes the window out of the table of open windows.
    void forget();

    PanelContext& context_;
    MediaCache* cache_ = nullptr;
    QUuid input_;
    quint64 painted_ = 0;
    QTimer poll_;
};

} // namespace ui
} // namespace tolv
