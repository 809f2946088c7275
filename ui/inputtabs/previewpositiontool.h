#pragma once
// tolv::ui::positiontool::Tool: dragging pictures into place on the preview
// monitor. The monitor's header icon "position" switches it on and off.
// While on, the picture under the pointer (an overlay on preview, a layer
// of the preview input or the preview input itself) is outlined and
// labelled, a banner names the tool and its keys, and a left drag moves the
// picture by sending SetInputPosition pan values (never zoom, crop or
// rotation), measured from the press. Guides show the centre and the 5 %
// margins; the dragged picture's edges and middle snap to them (not with
// Control held); Shift keeps the move on one axis. A picture also seen on
// the programme output is locked, with a note saying why. Escape puts a
// dragged picture back, or switches the tool off. While the live pen draws
// on the preview the tool leaves the mouse alone.
//
// The tool sits on the monitor (the kit's MonitorSurface) and on its native
// picture window, when there is one, as an event filter; Escape comes
// through a filter on the whole application while the tool is on. Points
// are in monitor coordinates, frame fractions as in positiontool.h.
//
// Texts are translated in the context "tolv::ui::positiontool::Tool".
//
// Threads: GUI thread only.

#include "livepen/livepenwindows.h"
#include "ui/inputtabs/positiontool.h"

#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QRectF>
#include <QString>

class QWidget;
class QWindow;

namespace tolv {

class Engine;

namespace ui {

class LivePenDrawing;
class MonitorSurface;
class PanelContext;

namespace positiontool {

// Attaches a new tool to a preview monitor (a widget that is the kit's
// MonitorSurface); nothing for a null widget or a programme monitor. The
// tool lives as long as the monitor.
void attach(QWidget* previewMonitor, PanelContext& context);

class Tool : public QObject {
    Q_OBJECT

public:
    // livePen may be null (the tool then never gives way).
    Tool(MonitorSurface* monitor, Engine& engine, const LivePenDrawing* livePen, QObject* parent);
    ~Tool() override;

    bool isOn() const { return on_; }
    void setOn(bool on);
    bool dragging() const { return dragging_; }
    const Target& hover() const { return hover_; }
    const Target& dragged() const { return dragged_; }
    const Snap& snap() const { return snap_; }
    QString note() const { return note_; }
    QString painterKey() const { return painterKey_; }
    QString title() const;
    // The label of the picture under the pointer (or the dragged one).
    QString label() const { return label_; }

    // The output frame inside the picture area; empty without one.
    QRectF frameRect() const;
    QPointF toFrame(const QPointF& point) const;
    bool insidePicture(const QPointF& point) const;
    bool penDrawing() const;

    // Ends a drag; with restore the start position's pan goes back first.
    void finish(bool restore);
    // Shows the note for 4 seconds.
    void setNote(const QString& text);
    void hoverAt(const QPointF& point);

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void refresh();

signals:
    void toggled(bool on);

private slots:
    void headerIconClicked(const QString& name);

private:
    QWidget* view() const;
    bool press(const QPointF& point);
    void dragTo(const QPointF& point, Qt::KeyboardModifiers modifiers);
    void apply(const VideoPosition& position);
    bool pointer(QEvent* event, const QPointF& point);
    void updateCursor();
    void endDrag();
    bool escape();
    void clearPainter();

    QPointer<QWidget> view_;
    MonitorSurface* surface_ = nullptr;
    QPointer<QWindow> pictureWindow_;
    Engine& engine_;
    const LivePenDrawing* livePen_ = nullptr;
    bool on_ = false;
    bool savedMouseTracking_ = false;
    QObject* escFilter_ = nullptr;
    bool cursorSet_ = false;
    Target hover_;
    QPointF hoverPoint_{-1, -1};
    bool dragging_ = false;
    Target dragged_;
    VideoPosition startPosition_;
    QPointF pressPoint_;
    Snap snap_;
    QString note_;
    qint64 noteUntil_ = 0;
    QString painterKey_;
    QString label_;
};

} // namespace positiontool
} // namespace ui
} // namespace tolv
