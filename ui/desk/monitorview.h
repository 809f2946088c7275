#pragma once
// tolv::ui::MonitorView: the preview or the programme monitor of the desk.
// One widget class told apart by its role: a 24-pixel header (the role's
// badge, the bus input's number and title, the programme's remaining time,
// the plate of the overlay channels on the bus, the YouTube chip, the
// fade-to-black chip and the header icons), a 2-pixel frame in the role's
// tally colour, the compositor's picture of its bus, a 28-pixel strip along
// the bottom of the picture where the playback bar of the bus's input
// lives, and over the picture, in this order: the fade-to-black marks
// (programme), the safe-area guides (preview), the on-monitor alert
// (programme), the picture mark, the overlay cover band (when an opaque
// full-frame overlay hides the picture, with buttons that switch overlays
// off) and whatever a tool draws through the painter hook (the position
// tool, the live pen, the news layout tools).
//
// The picture comes one of two ways, fixed at construction. When the
// render engine's compositor hands out a monitor window for the bus (the
// GPU compositor), that native window is embedded over the picture area and
// the monitor hands the compositor one transparent overlay picture, rebuilt
// only when one of the eight things drawn on it changed (its text
// signature), and a null picture when nothing is to be drawn. Otherwise (the
// CPU compositor, headless runs, the tests) the monitor paints the
// compositor's last picture of its bus itself, letterboxed, with the
// overlays over the picture's own rectangle (the safe-area guides too), on
// every framesReady but while the frame clock runs late (its last tick more
// than half an interval behind), when it skips up to two frames in a row:
// the clock shares the GUI thread and may not skip a tick, a monitor may
// skip a frame. A frame repaints the picture area only, and the header is
// drawn from a picture of it kept until what it shows (its signature)
// changes; a burst of state changes checks the signature once
// (ui::followState).
//
// The GUI thread does not scale the picture of a frame: a framesReady hands
// the compositor's new picture (a shallow copy) to the monitors' scaling
// thread, which draws it at the area's size and hands the finished picture
// back; only then is the area repainted, with a plain copy of it. One
// scaling per monitor is in hand at a time: frames that come meanwhile are
// folded into one more, of the newest picture. While frames come, a paint
// between them shows the last picture handed back (a frame behind at most)
// and asks for the current one if nothing is in hand. The GUI thread scales
// a picture itself only when none handed back fits the area (the first
// paint, a resize) or when no frame has announced pictures yet (a picture
// set outside the frame clock, as the tests do).
//
// Geometry, w and h the widget's size (clamped to at least 4 × 28 for the
// picture): header y 0-23; picture area (2, 26, w-4, h-28); strip the
// bottom 28 rows of the picture area (the whole area below h 56); frame
// rectangle the 16:9 rectangle centred in the picture area.
//
// The monitor reaches the engine and the render engine through its window
// context; without a render engine it shows a black picture. The programme
// monitor follows the on-monitor alerts through the kit's MonitorAlerts, and
// both tell the YouTube rule through the kit's YouTubeNotices, when the
// context has them. User-visible texts are translated in the context
// "tolv::ui::MonitorView".
//
// Threads: GUI thread only. A scaling runs on the monitors' scaling thread
// with copies of its own (the source picture, the target, its drawing) and
// is handed back to the GUI thread; a monitor gone by then drops it.

#include "youtube/youtubewindows.h"
#include "render/compositor.h"
#include "ui/desk/playbackbar.h"
#include "ui/kit/windowservices.h"

#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>

namespace tolv {

class CpuDraw;
class Engine;
class RenderEngine;
struct InputItem;
struct OverlayStatus;

namespace ui {

class PanelContext;

class MonitorView : public QWidget, public MonitorSurface {
    Q_OBJECT

public:
    enum Role { Preview = 0, Program = 1 };
    MonitorView(Role role, PanelContext& context, QWidget* parent = nullptr);
    ~MonitorView() override;

    Role role() const { return role_; }
    // Bus::Programme for the programme monitor, Bus::Preview for the preview.
    Bus bus() const;
    // The compositor's window of the bus while it lives; null on the CPU path.
    QWindow* pictureWindow() const override { return pictureWindow_.data(); }
    PlaybackBar& playbackBar() { return bar_; }
    const PlaybackBar& playbackBar() const { return bar_; }

    QRect pictureArea() const override;
    QRect stripRect() const override;
    // The kit's view of the monitor for the tools drawn on it.
    QWidget* monitorWidget() override { return this; }
    bool playbackBarShown() const override { return bar_.shown(); }
    bool showsProgramme() const override { return role_ == Program; }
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
    void setToolPainter(ToolPainter painter, const QString& key) override;
    QString toolKey() const { return toolKey_; }
    // Rebuilds and hands over the GPU overlay picture when one of its inputs
    // changed; nothing without a live picture window.
    void updateOverlay();

    // --- header --------------------------------------------------------------
    // Icon names from the right edge inwards: "settings" on the programme;
    // "settings", "safeArea", "waveform", "position" on the preview.
    QStringList iconNames() const;
    QRect iconRect(int index) const;
    // The rectangle of the icon of that name; null when it has none.
    QRect headerIconRect(const QString& name) const override;
    // Where a press reaches icon index: 24 × 24 around it.
    QRect iconHitRect(int index) const;
    // Lights an icon while its tool is on (the position tool lights "position").
    void setHeaderIconLit(const QString& name, bool lit) override;
    void setHoverIcon(const QString& name);
    QString hoverIcon() const { return hoverIcon_; }
    QRect badgeRect() const;
    // "PGM" or "PVW", then "  <number>  <title>" for the bus input.
    QString headerText() const;
    // The header's right limit before its chips: left of the icons, and of
    // the fade-to-black chip on the programme while it shows.
    int headerLimit() const;
    QRect ftbChipRect() const;
    void paintHeader(QPainter& painter);
    // The tool tip of the header and the cover band at a position; empty
    // elsewhere.
    QString headerToolTipAt(const QPoint& position) const;
    // "OVL 1 · 3" for the channels on the bus; empty without any.
    QString overlayPlateText() const;
    // As the last header paint left them; null when not painted.
    QRect overlayPlateRect() const { return plateRect_; }
    QRect youTubeChipRect() const { return youTubeRect_; }
    // The menu of the plate: each channel off, or all of them.
    void showOverlayMenu();
    // True while the scaling thread draws a picture for this monitor
    // (CPU path); the area is repainted when it is handed back.
    bool scalingPending() const { return scaling_; }

    // --- cover band -----------------------------------------------------------
    // What covers the picture; empty when nothing does (or a staged edit
    // covers the programme).
    QString coverText() const;
    // The top 30 rows of a frame at least 90 px high while something that
    // is no YouTube player covers it; null otherwise.
    QRect coverBandIn(const QRect& frame) const;
    QRect coverBandRect() const { return coverBandIn(frameRect()); }
    // Button 0 "끄기" (the covering channel off), 1 "모두 끄기" (every
    // channel of the bus off, with two or more); null when not shown.
    QRect coverButtonIn(const QRect& frame, int button) const;
    QRect coverButtonRect(int button) const { return coverButtonIn(frameRect(), button); }
    void paintCover(QPainter& painter, const QRect& frame) const;

    // The fade-to-black marks over a frame: a red outline, a dark band
    // across the middle and its text.
    void paintFtbMarks(QPainter& painter, const QRect& frame) const;

    // --- safe areas and picture marks -------------------------------------------
    // "None", "SMPTE/EBU", "SMPTE/EBU with 4:3", "90% / 80%", "90% / 80% with
    // 4:3", "GRID 3", "GRID 4", "GRID 8 16:9", "GRID 16", "GRID 32",
    // "Square 1:1", "Vertical 9:16".
    static QStringList safeAreaKinds();
    // Any text is kept; the guides come from its pattern (shown on the
    // preview only, not stored between runs).
    void setSafeArea(const QString& kind);
    QString safeArea() const { return safeArea_; }
    void paintSafeArea(QPainter& painter, const QRect& frame) const;
    // A labelled, tinted rectangle in fractions of the frame (an invalid
    // colour: the preview colour); an empty rectangle removes it. Nothing
    // happens when all three equal the mark shown (the rectangle compared
    // fuzzily), so a drag may set it on every move.
    void setPictureMark(const QRectF& rect, const QColor& colour, const QString& label) override;
    QRectF pictureMark() const { return markRect_; }
    void paintMark(QPainter& painter, const QRect& frame) const;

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
    // Asks the scaling thread for the bus's current picture at the area's
    // size, or folds the ask into the one in hand; repaints at once what
    // needs no scaling (no picture, the picture handed back already).
    void askPicture();
    // The scaling thread's result: kept, shown, and the folded ask made.
    void takePicture(QImage scaled, qint64 key, const QRect& imageRect);
    void paintFrame(QPainter& painter) const;
    bool safeAreaShown() const;
    QString markSignature() const;
    // The bus input, and its name and number as "<title> <number>".
    const InputItem* busInput() const;
    QString inputLabel(const QUuid& key) const;
    // A left press on the chips and cover buttons; true when one took it.
    bool pressHeader(const QPoint& position);
    // Repaints the header when what it shows changed since it was drawn.
    void repaintHeader();
    void repaintStrip();
    // Everything the header's drawing reads, as text.
    QString headerSignature() const;
    // Draws the kept picture of the header, drawing it again first when its
    // signature or size changed.
    void paintCachedHeader(QPainter& painter);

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
    QString safeArea_ = QStringLiteral("None");
    QRectF markRect_;
    QColor markColour_;
    QString markLabel_;
    QRect youTubeRect_;
    QRect plateRect_;
    QStringList litIcons_;
    QString hoverIcon_;
    // The GUI thread's own drawing, for the rare scaling it does itself.
    std::unique_ptr<CpuDraw> draw_;
    // The scaling thread's drawing: used by one scaling at a time.
    std::shared_ptr<CpuDraw> workerDraw_;
    // The picture at the area's size, and what it was drawn from: the
    // bus picture's cache key and its rectangle in the widget.
    QImage scaled_;
    qint64 scaledKey_ = 0;
    QRect scaledRect_;
    // The last picture shown, whose memory the next scaling reuses.
    QImage spare_;
    // A scaling in hand (of the picture with that key), and frames that
    // came meanwhile.
    bool scaling_ = false;
    qint64 scalingKey_ = 0;
    bool askAgain_ = false;
    // A framesReady has come: pictures follow the frames.
    bool fedByFrames_ = false;
    QImage headerImage_;
    QString headerKey_;
    // Frames whose picture waited in a row while the clock ran late.
    static constexpr int kMaxSkippedFrames = 2;
    int skippedFrames_ = 0;
};

} // namespace ui
} // namespace tolv
