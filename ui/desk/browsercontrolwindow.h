#pragma once
// tolv::ui::BrowserControlWindow ("웹 브라우저 조작"): a free-floating window
// that shows the latest frame of a browser (or YouTube player) input's page
// and lets the operator work the page by hand: mouse moves, clicks, drags,
// the wheel and keys typed into the window are turned into page
// coordinates and handed to the page's web host. The input's mouse and
// keyboard switches decide what is forwarded; the window only reads them
// (at every event and paint) and shows them in a status strip.
//
// The page is drawn letterboxed into the area above the strip; points on
// the bars are not forwarded, except the release of a press the page got,
// which lands on the nearest edge of the page so a drag that ends outside
// still lets go. Keys go with
// the desktop key codes the web host takes (platform/web/webhost.h
// nativeKeyOfQt), 0 for a key without one, whose text the host types.
//
// The window polls every 500 ms for the input's web host, so it follows a
// page that starts later or is replaced. It starts from the page's newest
// frame (WebHost::latestFrame), so a page that no longer changes shows
// too. At most one window per input: openFor raises the open one. It
// closes when its input is removed.
//
// Threads: GUI thread only; frames arrive through a queued connection.

#include <QImage>
#include <QPointer>
#include <QUuid>
#include <QWidget>

namespace tolv {

class Engine;

namespace platform {
class WebHost;
}

namespace ui {

class BrowserControls;

class BrowserControlWindow : public QWidget {
    Q_OBJECT

public:
    // Shows, raises and activates the input's window, built on first use.
    static BrowserControlWindow* openFor(Engine& engine, const QUuid& key, QWidget* parent);
    // openFor, and the window made a plain child view, as the kit's
    // BrowserControls for the other window folders.
    static BrowserControls& controls();

    BrowserControlWindow(Engine& engine, const QUuid& key, QWidget* parent);
    ~BrowserControlWindow() override;

    // The last frame's size; else the input's page size; else 1920 x 1080.
    QSize pageSize() const;
    // Connects to the input's current web host (nothing when it has none).
    void attach();
    void setFrame(const QImage& frame);
    // Where the page is drawn: letterboxed above the 24-pixel status strip.
    QRect pictureRect() const;
    // The page point under a window point; (-1, -1) outside the picture.
    QPoint pagePoint(const QPoint& point) const;
    bool mouseOn() const;
    bool keyboardOn() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The page when the mouse may be forwarded to it, else null.
    platform::WebHost* mousePage() const;
    // Sends to the page when the mouse may go there and the point is on it.
    bool sendMouse(int kind, const QPoint& point, const QMouseEvent* event);

    Engine& engine_;
    QUuid key_;
    QPointer<platform::WebHost> page_;
    QImage frame_;
    // The buttons whose press reached the page: only their release is
    // moved onto the page from outside the picture.
    Qt::MouseButtons pressedOnPage_;
};

} // namespace ui
} // namespace tolv
