#pragma once
// Drawing on a live pen input from the desk's monitors, and the pieces the
// drawing window shares with them.
//
// tolv::ui::livepenui::MonitorTool sits on one monitor (through the kit's
// MonitorSurface) as an event filter: it finds the live pen input the
// monitor's bus draws on (penOnBus), floats the live pen toolbar over the
// top-left corner of the picture while there is one, and while that input's
// drawing mode is on turns mouse and pen-tablet input over the picture into
// strokes of the input's drawing and the keys into live pen functions. It
// installs itself on the application object only while drawing, so the
// keys of the whole window reach it then; a key typed into a text field
// stays typing.
//
// Drawing coordinates run 0 to 1 across the live pen input's own picture,
// which has the output format's size; a bus picture shows the live pen
// picture in its pen rectangle (penRectOnBus), the whole picture unless the
// input is a picture-in-picture overlay or has a position of its own.
//
// Threads: GUI thread only; no locks.

#include <QCursor>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QUuid>

class QWidget;
class QWindow;

namespace tolv {

class Engine;

namespace ui {

class MonitorSurface;

namespace livepenui {

class Toolbar;

// The rectangle of a picture of size frame shown as large as possible in
// area, its aspect kept, centred; (0, 0, 0, 0) when either is empty.
QRectF letterbox(const QRectF& area, const QSizeF& frame);
// The point as 0..1 coordinates of the letterboxed picture, written to out
// (also when outside); true when it lies inside, both edges included. False
// without writing out when the letterbox is empty.
bool mapToFrame(const QPointF& point, const QRectF& area, const QSizeF& frame, QPointF* out);
// The size of the live pen picture: the output size, 1920x1080 when either
// side is below 1.
QSizeF frameSizeOf(const Engine& engine);
// Where the live pen input's drawing lies in the programme (true) or
// preview picture, in 0..1 bus coordinates; (0, 0, 0, 0) for no input.
QRectF penRectOnBus(const Engine& engine, const QUuid& key, bool programme);
// The live pen input that drawing on the bus goes to: the topmost overlay
// channel on the bus holding one, else the bus input when it is one; null
// otherwise.
QUuid penOnBus(const Engine& engine, bool programme);
// Whether the key with those modifiers is a live pen shortcut.
bool isShortcut(int qtKey, Qt::KeyboardModifiers modifiers);
// Runs the live pen shortcut of the key for the input; true when it is one
// (whatever the call answers), false for a null key or a key of no input.
bool handleKey(Engine& engine, const QUuid& key, int qtKey, Qt::KeyboardModifiers modifiers);

// The stroke a drawing surface has open (id 0: none).
struct PenStroke {
    QUuid key;
    quint32 id = 0;

    bool isOpen() const { return id != 0; }
    // Begins a stroke with the input's pen (the Eraser tool when eraser is
    // set); pressure 0..1, or -1 for a mouse. A refused stroke leaves none
    // open.
    void press(Engine& engine, const QUuid& key, QPointF point, double pressure, bool eraser);
    void move(Engine& engine, QPointF point, double pressure);
    // Ends the open stroke and tells the runtime the drawing changed.
    void release(Engine& engine);
};

class MonitorTool : public QObject {
    Q_OBJECT

public:
    MonitorTool(MonitorSurface* monitor, bool programme, Engine& engine, QObject* parent);
    ~MonitorTool() override;

    // Follows the bus: which input the monitor draws on and whether its
    // drawing mode is on.
    void sync();
    // Puts the toolbar over the picture's top-left corner, compact below a
    // 560-pixel wide picture or where the full one does not fit.
    void place();
    // The drawing cursor (the pen's size and colour) over the picture, the
    // normal one over the playback strip and while not drawing.
    void updateCursor();
    void updateCursor(const QPoint& monitorPos);
    // The cursor's circle in monitor pixels, 4 to 72.
    double cursorDiameter() const;
    // The playback strip, in monitor or (relative) picture coordinates;
    // empty while the bar does not show.
    QRect stripIn(bool relativeToPicture) const;
    // A monitor position in pictureRect as drawing coordinates; true inside
    // the drawing.
    bool toPen(const QPointF& pos, const QRectF& pictureRect, QPointF* out) const;
    // One mouse or tablet event; true when consumed.
    bool pointer(QEvent* event, const QRectF& pictureRect, const QRect& strip, const QPoint& offset);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QUuid penKey() const { return penKey_; }
    bool drawing() const { return drawing_; }
    bool programme() const { return programme_; }
    Toolbar* toolbar() const { return toolbar_; }
    const PenStroke& stroke() const { return stroke_; }

signals:
    // The toolbar's window button, with the input it works on.
    void windowRequested(const QUuid& key);

private:
    // The monitor while its widget lives; null afterwards.
    MonitorSurface* monitor() const;
    void setCursors(const QCursor* cursor);
    bool handlesKeys() const;

    QPointer<QWidget> widget_;
    MonitorSurface* surface_ = nullptr;
    QPointer<QWindow> pictureWindow_;
    bool programme_ = false;
    Engine& engine_;
    Toolbar* toolbar_ = nullptr;
    QUuid penKey_;
    bool drawing_ = false;
    bool appFilter_ = false;
    bool savedTracking_ = false;
    bool overStrip_ = false;
    QCursor cursor_;
    QString cursorKey_;
    // The width of the full toolbar, once built (0 before).
    int fullWidth_ = 0;
    PenStroke stroke_;
    bool tabletActive_ = false;
};

} // namespace livepenui
} // namespace ui
} // namespace tolv
