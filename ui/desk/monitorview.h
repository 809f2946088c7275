#pragma once
// tolv::ui::MonitorView: the preview or the programme monitor of the desk.
// One widget class told apart by its role: a 24-pixel header, a 2-pixel
// frame in the role's tally colour, the compositor's picture of its bus, a
// 28-pixel strip along the bottom of the picture where the playback bar of
// the bus's input lives, and over the picture, in this order: the
// fade-to-black marks (programme), the on-monitor alert (programme), the
// picture mark, the overlay cover band and whatever a tool draws through the
// painter hook (the position tool, the live pen, the news layout tools).
//
// The picture comes one of two ways, fixed at construction. When the
// render engine's compositor hands out a monitor window for the bus (the
// GPU compositor), that native window is embedded over the picture area and
// the monitor hands the compositor one transparent overlay picture, rebuilt
// only when one of the eight things drawn on it changed (its text
// signature), and a null picture when nothing is to be drawn. Otherwise (the
// CPU compositor, headless runs, the tests) the monitor paints the
// compositor's last picture of its bus itself, letterboxed, with the
// overlays over the picture's own rectangle, on every framesReady.
//
// Geometry, w and h the widget's size (clamped to at least 4 × 28 for the
// picture): header y 0-23; picture area (2, 26, w-4, h-28); strip the
// bottom 28 rows of the picture area (the whole area below h 56); frame
// rectangle the 16:9 rectangle centred in the picture area.
//
// The monitor reaches the engine and the render engine through its window
// context; without a render engine it shows a black picture. The programme
// monitor follows the on-monitor alerts through the kit's MonitorAlerts when
// the context has one.
//
// Threads: GUI thread only.

#include "render/compositor.h"
#include "ui/desk/playbackbar.h"

#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QWindow;

namespace tolv {

class CpuDraw;
class Engine;
class RenderEngine;
struct OverlayStatus;

namespace ui {

class PanelContext;

class MonitorView : public QWidget {
    Q_OBJECT

public:
    enum Role { Preview = 0, Program = 1 };
    // Draws over the frame rectangle it is given; see setToolPainter.
    using ToolPainter = std::function<void(QPainter& painter, const QRect& frame)>;

    MonitorView(Role role, PanelContext& context, QWidget* parent = nullptr);
    ~MonitorView() override;

    Role role() const { return role_; }
    // Bus::Programme for the programme monitor, Bus::Preview for the preview.
    Bus bus() const;
    // The compositor's window of the bus while it lives; null on the CPU path.
    QWindow* pictureWindow() const { return pictureWindow_.data(); }
    PlaybackBar& playbackBar() { return bar_; }
    const PlaybackBar& playbackBar() const { return bar_; }

    QRect pictureArea() const;
    QRect stripRect() const;
    QRect frameRect() const;
    // Everything below the header: y 24 to the bottom.
    QRect frameBand() const;
    QColor tallyColour() const;
    // The engine's overlay status of the monitor's bus.
    const OverlayStatus& overlayStatus() const;

    // Installs the painter hook (an empty function removes it and clears the
    // key). The painter draws over the frame rectangle each time the
    // overlays are drawn, after everything but the playback bar; the key
    // names what it draws, so a tool gives a new key whenever its drawing
    // changes (the GPU overlay is rebuilt only then).
    void setToolPainter(ToolPainter painter, const QString& key);
    QString toolKey() const { return toolKey_; }
    // Rebuilds and hands over the GPU overlay picture when one of its inputs
    // changed; nothing without a live picture window.
    void updateOverlay();

    // The fade-to-black marks over a frame: a red outline, a dark band
    // across the middle and its text.
    void paintFtbMarks(QPainter& painter, const QRect& frame) const;

signals:
    void headerIconClicked(const QString& name);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What the GPU overlay was last built from.
    struct OverlayInputs {
        bool fadeToBlack = false;
        QSize pixelSize{-1, -1};
        QString safeArea = QStringLiteral("None");
        QString alert;
        QString bar;
        QString mark;
        QString cover;
        QString tool;
        bool operator==(const OverlayInputs&) const = default;
    };

    Compositor* compositor() const;
    bool fadeToBlackShown() const;
    // The strip in picture-area coordinates (the GPU overlay's).
    QRect overlayStrip() const;
    OverlayInputs overlayInputs() const;
    // Everything drawn over the picture, in order, over frame; the
    // playback bar is the caller's.
    void paintOverlays(QPainter& painter, const QRect& frame) const;
    // The CPU path's picture: the area black with the bus picture scaled
    // into imageRect, smooth, as QPainter would draw it but with the
    // compositor's vectorised drawing.
    void paintPicture(QPainter& painter, const QImage& picture, const QRect& area, const QRect& imageRect);
    void paintHeader(QPainter& painter);
    void paintFrame(QPainter& painter) const;
    void repaintHeader();
    void repaintStrip();

    Role role_;
    PanelContext& context_;
    Engine& engine_;
    RenderEngine* renderEngine_ = nullptr;
    PlaybackBar bar_;
    QPointer<QWindow> pictureWindow_;
    QWidget* container_ = nullptr;
    OverlayInputs cached_;
    QString alertText_;
    ToolPainter toolPainter_;
    QString toolKey_;
    std::unique_ptr<CpuDraw> draw_;
    QImage scaled_;
};

} // namespace ui
} // namespace tolv
