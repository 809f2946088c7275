/*
 * Turns mouse, tablet and key events on a monitor into strokes and live pen function calls. sync()
 * is the hub: engine and drawing mode signals run it, and it works out the pen input and the
 * drawing flag that the event paths read. eventFilter() sorts the events and gives pointer events
 * to pointer(), which drives the one open PenStroke; strokes go straight to the runtime's
 * document, while keys go through callFunction. Positions are mapped in two steps, from the
 * monitor to the letterboxed bus picture and from there to the pen's rectangle on the bus. The
 * free functions hold that geometry and the shortcut table and keep no state.
 */
#include "ui/livepen/monitortool.h"

#include "engine/engine.h"
#include "livepen/livepenarea.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/windowservices.h"
#include "ui/livepen/toolbar.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace tolv::ui::livepenui {

namespace {

QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

// The function and value of a shortcut; false when the key is none.
bool shortcutOf(int qtKey, Qt::KeyboardModifiers modifiers, QString* function, QString* value)
{
    // Qt reports the Command key of macOS as ControlModifier and its Control key as MetaModifier,
    // so either one counts here.
    const bool command = modifiers & (Qt::ControlModifier | Qt::MetaModifier);
    const bool shift = modifiers & Qt::ShiftModifier;
    value->clear();
    if (command) {
        // Tested before the plain Z below, which does not look at shift: Ctrl+Shift+Z would
        // otherwise undo instead of redo.
        if (qtKey == Qt::Key_Y || (qtKey == Qt::Key_Z && shift)) {
            *function = QStringLiteral("LivePenRedo");
            return true;
        }
        if (qtKey == Qt::Key_Z) {
            *function = QStringLiteral("LivePenUndo");
            return true;
        }
        // Other command combinations end here, so Ctrl+C is not taken for the table's C, which
        // clears the drawing.
        return false;
    }
    if (modifiers & Qt::AltModifier)
        return false;
    // The digit key codes are consecutive, so Key_3 minus Key_0 gives "3", the third colour. Key_0
    // lies outside the range and is no shortcut.
    if (qtKey >= Qt::Key_1 && qtKey <= Qt::Key_9) {
        *function = QStringLiteral("LivePenColour");
        *value = QString::number(qtKey - Qt::Key_0);
        return true;
    }
    struct Entry {
        int key;
        const char* function;
        const char* value;
    };
    // Shift is not looked at from here on, so Shift+P picks the pen just as P does. The signs in
    // "-2" and "+2" matter: they change the width by a step, where a bare number sets it.
    static const Entry table[] = {
        {Qt::Key_A, "LivePenTool", "Arrow"},       {Qt::Key_C, "LivePenClear", ""},
        {Qt::Key_E, "LivePenTool", "Eraser"},      {Qt::Key_F, "LivePenFreezeToggle", ""},
        {Qt::Key_H, "LivePenTool", "Highlighter"}, {Qt::Key_L, "LivePenLaser", ""},
        {Qt::Key_N, "LivePenTool", "Line"},        {Qt::Key_O, "LivePenTool", "Ellipse"},
        {Qt::Key_P, "LivePenTool", "Pen"},         {Qt::Key_R, "LivePenTool", "Rectangle"},
        {Qt::Key_Y, "LivePenRedo", ""},            {Qt::Key_Z, "LivePenUndo", ""},
        {Qt::Key_BracketLeft, "LivePenWidth", "-2"}, {Qt::Key_BracketRight, "LivePenWidth", "+2"},
    };
    for (const Entry& entry : table) {
        if (entry.key == qtKey) {
            *function = QString::fromLatin1(entry.function);
            *value = QString::fromLatin1(entry.value);
            return true;
        }
    }
    return false;
}

// Null for a null key, for a key of no input and for an input of another type, so callers need a
// single check.
const InputItem* penInput(const Engine& engine, const QUuid& key)
{
    const InputItem* input = key.isNull() ? nullptr : engine.input(key);
    return input && input->type == InputType::LivePen ? input : nullptr;
}

bool isMouse(QEvent::Type type)
{
    // Qt delivers the second press of a quick pair as MouseButtonDblClick, so it has to count as a
    // press too.
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
}

bool isTablet(QEvent::Type type)
{
    return type == QEvent::TabletPress || type == QEvent::TabletMove || type == QEvent::TabletRelease;
}

bool isEraser(const QTabletEvent& event)
{
    // The eraser end of a pen reports a pointer type of its own; no button or setting has to be
    // read.
    return event.pointingDevice() && event.pointingDevice()->pointerType() == QPointingDevice::PointerType::Eraser;
}

} // namespace

QRectF letterbox(const QRectF& area, const QSizeF& frame)
{
    // Empty sizes end here, so mapToFrame() can test the returned box and never divides by a zero
    // width or height.
    if (area.width() <= 0 || area.height() <= 0 || frame.width() <= 0 || frame.height() <= 0)
        return QRectF(0, 0, 0, 0);
    // A 1280x720 frame in a 400x400 area scales to 400x225; half of the remaining 175 pixels puts
    // its top at 87.5.
    const QSizeF box = frame.scaled(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.topLeft() + QPointF((area.width() - box.width()) * 0.5, (area.height() - box.height()) * 0.5),
                  box);
}

bool mapToFrame(const QPointF& point, const QRectF& area, const QSizeF& frame, QPointF* out)
{
    const QRectF box = letterbox(area, frame);
    if (box.width() <= 0 || box.height() <= 0)
        return false;
    // Not clamped: a point 7.5 pixels above a picture 225 high gives y = -7.5 / 225. pointer()
    // hands such values on when an open stroke leaves the picture.
    const QPointF mapped((point.x() - box.left()) / box.width(), (point.y() - box.top()) / box.height());
    if (out)
        *out = mapped;
    return mapped.x() >= 0 && mapped.x() <= 1 && mapped.y() >= 0 && mapped.y() <= 1;
}

QSizeF frameSizeOf(const Engine& engine)
{
    return QSizeF(livepen::frameSize(engine.settings().display.outputSize));
}

QRectF penRectOnBus(const Engine& engine, const QUuid& key, bool programme)
{
    const InputItem* input = key.isNull() ? nullptr : engine.input(key);
    if (!input)
        return QRectF(0, 0, 0, 0);
    const SwitcherState& state = engine.state();
    QRectF base(0, 0, 1, 1);
    // An input that is itself on the bus fills the picture, even when an overlay shows it as well;
    // otherwise the channels are searched.
    if (key != (programme ? state.program : state.preview)) {
        const int wanted = programme ? OverlayChannel::On : OverlayChannel::Preview;
        // From the highest channel down, the order penOnBus() uses, so the topmost showing of the
        // input decides. With no match the base stays the whole picture.
        for (int i = kOverlayChannels - 1; i >= 0; --i) {
            const OverlayChannel& channel = state.overlays[std::size_t(i)];
            if (channel.key != key || channel.state != wanted)
                continue;
            const OverlaySettings& s = state.overlaySettings[std::size_t(i)];
            if (s.type == 1 && !channel.zoomed) {
                const double zx = std::clamp(s.zoomX, 0.0, 4.0);
                const double zy = std::clamp(s.zoomY, 0.0, 4.0);
                // The part of the picture that cropping leaves. The floor keeps the divisions
                // below finite when the crops add up to the whole side.
                const double vw = std::max(1.0 - s.cropLeft - s.cropRight, 0.001);
                const double vh = std::max(1.0 - s.cropTop - s.cropBottom, 0.001);
                // A pan of 1 moves the centre by half a picture. Bus y runs downwards, so a
                // positive panY subtracts: pan (0.5, 0.5) gives the centre (0.75, 0.25).
                const QPointF centre(0.5 + 0.5 * s.panX, 0.5 - 0.5 * s.panY);
                // The cropped part fills the zoom box, so the whole drawing is larger than the
                // box. Zoom 0.5 with 0.1 cropped left and right leaves 0.8: the width is 0.5 / 0.8
                // = 0.625 and the left edge 0.75 - 0.25 - 0.0625 = 0.4375. The rectangle can
                // therefore reach outside 0 to 1.
                base = QRectF(centre.x() - zx / 2 - s.cropLeft * zx / vw, centre.y() - zy / 2 - s.cropTop * zy / vh,
                              zx / vw, zy / vh);
            }
            break;
        }
    }
    const VideoPosition& position = input->video.position;
    if (position.isIdentity())
        return base;
    const QRectF b = position.box();
    // The input's own box is taken inside the base. A box (0.5, 0.25, 0.5, 0.5) in a base (0.25,
    // 0.25, 0.5, 0.5) gives (0.5, 0.375, 0.25, 0.25).
    return QRectF(base.x() + b.x() * base.width(), base.y() + b.y() * base.height(), base.width() * b.width(),
                  base.height() * b.height());
}

QUuid penOnBus(const Engine& engine, bool programme)
{
    const SwitcherState& state = engine.state();
    const int wanted = programme ? OverlayChannel::On : OverlayChannel::Preview;
    for (int i = kOverlayChannels - 1; i >= 0; --i) {
        const OverlayChannel& channel = state.overlays[std::size_t(i)];
        // Channels holding other kinds of input are passed over, so a title on a higher channel
        // does not stop drawing on the pen below it.
        if (channel.state == wanted && penInput(engine, channel.key))
            return channel.key;
    }
    const QUuid bus = programme ? state.program : state.preview;
    return penInput(engine, bus) ? bus : QUuid();
}

bool isShortcut(int qtKey, Qt::KeyboardModifiers modifiers)
{
    QString function;
    QString value;
    return shortcutOf(qtKey, modifiers, &function, &value);
}

bool handleKey(Engine& engine, const QUuid& key, int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (key.isNull() || !engine.input(key))
        return false;
    QString function;
    QString value;
    if (!shortcutOf(qtKey, modifiers, &function, &value))
        return false;
    callFunction(engine, function, keyText(key), value);
    return true;
}

// --- the open stroke ---------------------------------------------------------

void PenStroke::press(Engine& engine, const QUuid& input, QPointF point, double pressure, bool eraser)
{
    // A second press, such as the right button while the left is down, first ends the open stroke,
    // so the document keeps no stroke that nobody will finish.
    if (isOpen())
        release(engine);
    const InputItem* item = penInput(engine, input);
    livepen::Runtime* runtime = livepen::runtimeOf(engine);
    if (!item || !runtime)
        return;
    // A copy: the eraser set below holds for this stroke alone, and the input keeps its chosen
    // tool.
    livepen::Settings pen = item->livePen;
    if (eraser)
        pen.tool = livepen::Tool::Eraser;
    key = input;
    // begin() answers the stroke's id, and 0 leaves isOpen() false. The key is stored with it
    // because move() and release() work on this input even when the bus has changed since.
    id = runtime->document(input)->begin(pen, point, pressure, engine.clock()->now(), QString());
}

void PenStroke::move(Engine& engine, QPointF point, double pressure)
{
    livepen::Runtime* runtime = livepen::runtimeOf(engine);
    // The input may be removed while the button is down; further points are then dropped.
    if (!isOpen() || !runtime || !engine.input(key))
        return;
    runtime->document(key)->extend(id, point, pressure, engine.clock()->now());
}

void PenStroke::release(Engine& engine)
{
    livepen::Runtime* runtime = livepen::runtimeOf(engine);
    if (isOpen() && runtime && engine.input(key)) {
        runtime->document(key)->end(id, engine.clock()->now());
        // Cleared before the signal: a slot that runs at once and comes back here finds no open
        // stroke, so the stroke is not ended twice.
        id = 0;
        emit runtime->changed(key);
    }
    // Also reached when the runtime or the input is gone; the stroke is then just forgotten.
    id = 0;
}

// --- the monitor tool --------------------------------------------------------

MonitorTool::MonitorTool(MonitorSurface* monitor, bool programme, Engine& engine, QObject* parent)
    : QObject(parent)
    , widget_(monitor ? monitor->monitorWidget() : nullptr)
    , surface_(monitor)
    , pictureWindow_(monitor ? monitor->pictureWindow() : nullptr)
    , programme_(programme)
    , engine_(engine)
{
    QWidget* widget = widget_.data();
    if (widget) {
        savedTracking_ = widget->hasMouseTracking();
        toolbar_ = new Toolbar(engine, widget, true, true);
        if (pictureWindow_) {
            // Over a native picture window the toolbar needs a native window
            // of its own to stay above it.
            toolbar_->setAttribute(Qt::WA_DontCreateNativeAncestors);
            // Comes second, so the toolbar's ancestors are already exempt when it turns native.
            toolbar_->setAttribute(Qt::WA_NativeWindow);
        }
        toolbar_->hide();
        // The lambda reads penKey_ at the click, so the signal carries the input the monitor draws
        // on at that moment.
        connect(toolbar_, &Toolbar::windowRequested, this, [this] { emit windowRequested(penKey_); });
        widget->installEventFilter(this);
    }
    // A native picture window receives its pointer events itself and they do not pass through the
    // widget, so it needs the filter too.
    if (pictureWindow_)
        pictureWindow_->installEventFilter(this);
    connect(&engine_, &Engine::stateChanged, this, &MonitorTool::sync);
    connect(&engine_, &Engine::inputsChanged, this, &MonitorTool::sync);
    if (livepen::Runtime* runtime = livepen::runtimeOf(engine_))
        connect(runtime, &livepen::Runtime::drawingModeChanged, this, &MonitorTool::sync);
    // The signals report later changes; this call takes in the state the engine already has.
    sync();
}

MonitorTool::~MonitorTool()
{
    if (appFilter_)
        qApp->removeEventFilter(this);
    if (QWidget* widget = widget_.data())
        widget->setMouseTracking(savedTracking_);
}

MonitorSurface* MonitorTool::monitor() const
{
    // surface_ is a plain pointer, so the guarded pointer to its widget tells whether it may still
    // be used.
    return widget_ ? surface_ : nullptr;
}

void MonitorTool::sync()
{
    const QUuid key = penOnBus(engine_, programme_);
    // Ends the stroke on the input it began on, whose key the stroke holds itself, before the tool
    // turns to another input.
    if (key != penKey_ && stroke_.isOpen())
        stroke_.release(engine_);
    penKey_ = key;
    if (toolbar_)
        toolbar_->setPen(key);
    const livepen::Runtime* runtime = livepen::runtimeOf(engine_);
    const bool drawing = !key.isNull() && runtime && runtime->inDrawingMode(key);
    // State changes arrive often; the filter and the mouse tracking are touched when the mode
    // really turns.
    if (drawing != drawing_) {
        drawing_ = drawing;
        if (!drawing) {
            stroke_.release(engine_);
            // Once drawing is off, eventFilter() no longer passes on the pen's release. Left set,
            // this flag would swallow mouse events when drawing starts again.
            tabletActive_ = false;
            if (appFilter_) {
                qApp->removeEventFilter(this);
                appFilter_ = false;
            }
        } else if (!appFilter_) {
            // The monitor's own events now reach eventFilter() through the application first and
            // through the widget's filter after that. A consumed event stops at the first, one let
            // through is looked at twice.
            qApp->installEventFilter(this);
            appFilter_ = true;
        }
        // Without tracking no moves arrive while no button is down, and the cursor could not
        // change at the edge of the playback strip.
        if (widget_)
            widget_->setMouseTracking(drawing || savedTracking_);
    }
    if (QWidget* widget = widget_.data()) {
        updateCursor(widget->mapFromGlobal(QCursor::pos()));
        if (toolbar_)
            toolbar_->setVisible(!key.isNull());
        // After setVisible(), because place() does nothing for a hidden toolbar.
        place();
    }
}

void MonitorTool::place()
{
    MonitorSurface* surface = monitor();
    if (!surface || !toolbar_ || toolbar_->isHidden())
        return;
    const QRect area = surface->pictureArea();
    // Compact below 560 pixels, and also where the full row would not fit
    // (its buttons have fixed sizes and would overlap).
    auto fits = [&] { return fullWidth_ <= std::max(area.width(), 12) - 12; };
    // fullWidth_ is 0 until the full row has been built once, so fits() first says yes, the row is
    // built and measured below, and it goes back to compact if too wide. Later calls use the
    // remembered width.
    bool compact = area.width() < 560 || !fits();
    if (compact != toolbar_->compact()) {
        toolbar_->setCompact(compact);
        if (!compact) {
            fullWidth_ = toolbar_->sizeHint().width();
            if (!fits())
                toolbar_->setCompact(true);
        }
    }
    const QSize hint = toolbar_->sizeHint();
    // Six pixels of margin on each side: a picture 500 wide leaves at most 488. The inner maximum
    // keeps the width from going negative in a tiny picture.
    toolbar_->setGeometry(area.left() + 6, area.top() + 6, std::min(std::max(area.width(), 12) - 12, hint.width()),
                          hint.height());
    toolbar_->raise();
}

void MonitorTool::setCursors(const QCursor* cursor)
{
    if (QWidget* widget = widget_.data()) {
        if (cursor)
            widget->setCursor(*cursor);
        else
            widget->unsetCursor();
    }
    // The native picture window keeps a cursor of its own, so both have to be set.
    if (QWindow* window = pictureWindow_.data()) {
        if (cursor)
            window->setCursor(*cursor);
        else
            window->unsetCursor();
    }
}

void MonitorTool::updateCursor()
{
    if (QWidget* widget = widget_.data())
        updateCursor(widget->mapFromGlobal(QCursor::pos()));
}

double MonitorTool::cursorDiameter() const
{
    const MonitorSurface* surface = monitor();
    const QRect area = surface ? surface->pictureArea() : QRect();
    const QSizeF frame = frameSizeOf(engine_);
    const double ph = area.isEmpty() ? 0.0 : frame.scaled(QSizeF(area.size()), Qt::KeepAspectRatio).height();
    double w = 6.0;
    if (const InputItem* input = engine_.input(penKey_)) {
        w = input->livePen.width;
        if (input->livePen.tool == livepen::Tool::Highlighter)
            w *= 3;
        else if (input->livePen.tool == livepen::Tool::Eraser)
            w *= 2.5;
    }
    const QRectF r = penRectOnBus(engine_, penKey_, programme_);
    // Pen widths count at a picture height of 1080. Width 20 in a picture 540 high gives 10
    // pixels, and 30 as a highlighter; width 64 as a highlighter would give 96 and is held at 72.
    return std::clamp(ph * w * std::max(r.height(), 0.05) / 1080.0, 4.0, 72.0);
}

void MonitorTool::updateCursor(const QPoint& monitorPos)
{
    MonitorSurface* surface = monitor();
    if (!surface)
        return;
    if (!drawing_) {
        setCursors(nullptr);
        return;
    }
    const QRect strip = surface->playbackBarShown() ? surface->stripRect() : QRect();
    // Remembered so that pointer() updates the cursor when a move crosses the strip's edge and not
    // at each move.
    overStrip_ = strip.contains(monitorPos);
    if (overStrip_) {
        setCursors(nullptr);
        return;
    }
    const double d = cursorDiameter();
    const InputItem* input = engine_.input(penKey_);
    const QColor colour = input ? input->livePen.colour : QColor(Qt::white);
    const qreal ratio = widget_->devicePixelRatioF();
    // Names what the cursor's picture depends on: diameter, colour with alpha, and pixel ratio.
    // While it stays the same the pixmap is not painted again.
    const QString key = QStringLiteral("%1|%2|%3")
                            .arg(d, 0, 'f', 2)
                            .arg(colour.name(QColor::HexArgb))
                            .arg(QString::number(ratio, 'g', QLocale::FloatingPointShortest));
    if (key != cursorKey_) {
        // Room for the outline around the circle: a diameter of 10 gives a side of 16 with the
        // circle from 3 to 13. At a pixel ratio of 1.5 the pixmap is 24 real pixels wide.
        const int v = int(std::ceil(d)) + 6;
        QPixmap pixmap(int(std::lround(v * ratio)), int(std::lround(v * ratio)));
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        {
            // The surrounding block ends the painter before the pixmap is made into a cursor.
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            const QRectF circle(v / 2.0 - d / 2, v / 2.0 - d / 2, d, d);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(QColor(0, 0, 0, 200), 3));
            painter.drawEllipse(circle);
            // Half as wide as the dark ring beneath, so a dark edge stays on both sides of the
            // coloured line, whatever the picture behind it.
            painter.setPen(QPen(colour, 1.5));
            painter.drawEllipse(circle);
            painter.setPen(QPen(Qt::white, 1));
            painter.drawPoint(QPointF(v / 2.0, v / 2.0));
        }
        cursor_ = QCursor(pixmap, v / 2, v / 2);
        cursorKey_ = key;
    }
    setCursors(&cursor_);
}

QRect MonitorTool::stripIn(bool relativeToPicture) const
{
    const MonitorSurface* surface = monitor();
    if (!surface || !surface->playbackBarShown())
        return QRect();
    const QRect strip = surface->stripRect();
    // A strip at (2, 370) over a picture at (2, 26) becomes (0, 344) in the picture's coordinates.
    return relativeToPicture ? strip.translated(-surface->pictureArea().topLeft()) : strip;
}

bool MonitorTool::toPen(const QPointF& pos, const QRectF& pictureRect, QPointF* out) const
{
    QPointF f;
    const bool inside = mapToFrame(pos, pictureRect, frameSizeOf(engine_), &f);
    const QRectF r = penRectOnBus(engine_, penKey_, programme_);
    if (r.width() <= 0 || r.height() <= 0)
        return false;
    // With the pen rectangle (0.25, 0.25, 0.5, 0.5), the picture's centre stays (0.5, 0.5), while
    // the point (0.1, 0.5) becomes (-0.3, 0.5) and lies outside.
    const QPointF mapped((f.x() - r.left()) / r.width(), (f.y() - r.top()) / r.height());
    if (out)
        *out = mapped;
    // Both tests are needed: the rectangle of a cropped overlay can reach past the picture, and a
    // small one leaves picture around it.
    return inside && mapped.x() >= 0 && mapped.x() <= 1 && mapped.y() >= 0 && mapped.y() <= 1;
}

bool MonitorTool::pointer(QEvent* event, const QRectF& pictureRect, const QRect& strip, const QPoint& offset)
{
    auto* point = static_cast<QSinglePointEvent*>(event);
    const QPointF pos = point->position();
    QPointF f;
    const bool inside = toPen(pos, pictureRect, &f);
    const bool inStrip = strip.contains(pos.toPoint());
    const QEvent::Type type = event->type();

    if (isMouse(type)) {
        // The system may also send the pen's movement as mouse events. They are swallowed during a
        // tablet stroke, or they would add points to it or end it.
        if (tabletActive_)
            return true;
        auto* mouse = static_cast<QMouseEvent*>(event);
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // Starting needs a point inside the drawing and off the strip; a drag that begins
            // outside and moves in draws nothing. The right button erases.
            if (inside && !inStrip && (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton)) {
                stroke_.press(engine_, penKey_, f, -1.0, mouse->button() == Qt::RightButton);
                return true;
            }
            return false;
        case QEvent::MouseMove:
            // An open stroke takes its moves wherever they are, also outside the picture, until
            // the release.
            if (stroke_.isOpen()) {
                stroke_.move(engine_, f, -1.0);
                return true;
            }
            if (inStrip != overStrip_)
                updateCursor(pos.toPoint() + offset);
            return false;
        default:  // release
            if (stroke_.isOpen()) {
                stroke_.release(engine_);
                return true;
            }
            return false;
        }
    }

    auto* tablet = static_cast<QTabletEvent*>(event);
    switch (type) {
    case QEvent::TabletMove:
        // A hovering pen over the picture is consumed but not accepted; accept() comes when the
        // move belongs to a stroke.
        if (!stroke_.isOpen())
            return inside && !inStrip;
        stroke_.move(engine_, f, tablet->pressure());
        tablet->accept();
        return true;
    case QEvent::TabletPress:
        if (!inside || inStrip)
            return false;
        // Set even if the press is then refused, so the mouse events made from the same pen
        // contact do not draw in its place.
        tabletActive_ = true;
        stroke_.press(engine_, penKey_, f, tablet->pressure(), isEraser(*tablet));
        tablet->accept();
        return true;
    default:  // release
        stroke_.release(engine_);
        tabletActive_ = false;
        tablet->accept();
        return true;
    }
}

bool MonitorTool::handlesKeys() const
{
    if (!appFilter_ || !drawing_ || !widget_)
        return false;
    // The application's filter sees the keys of all its windows; those typed in another window are
    // left alone.
    if (QApplication::activeWindow() != widget_->window())
        return false;
    const QWidget* focus = QApplication::focusWidget();
    return !qobject_cast<const QLineEdit*>(focus) && !qobject_cast<const QTextEdit*>(focus) &&
           !qobject_cast<const QAbstractSpinBox*>(focus);
}

bool MonitorTool::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    QWidget* widget = widget_.data();

    if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Held keys do not repeat: one long press of Z undoes one step.
        if (key->isAutoRepeat() || !handlesKeys())
            return false;
        if (type == QEvent::ShortcutOverride) {
            // A window shortcut on the same key would take it before it
            // arrives as a key press: claim the live pen's keys.
            if (key->key() != Qt::Key_Escape && !isShortcut(key->key(), key->modifiers()))
                return false;
            key->accept();
            return true;
        }
        // Escape is not in the shortcut table. Switching drawing off runs sync() within this call,
        // which takes this filter off the application.
        if (key->key() == Qt::Key_Escape) {
            callFunction(engine_, QStringLiteral("LivePenDrawingOff"), keyText(penKey_), QString());
            return true;
        }
        return handleKey(engine_, penKey_, key->key(), key->modifiers());
    }

    if (widget && watched == widget && (type == QEvent::Show || type == QEvent::Resize)) {
        place();
        updateCursor();
        return false;
    }

    // While the filter sits on the application, events of all kinds pass here, so everything but
    // pointer events is turned away early.
    if (!drawing_ || !widget || !(isMouse(type) || isTablet(type)))
        return false;
    MonitorSurface* surface = monitor();
    if (pictureWindow_ && watched == pictureWindow_.data()) {
        // The window's events count from its own corner, so the picture starts at (0, 0) and the
        // strip is moved to match; the last argument leads back to monitor coordinates.
        const QRectF rect(0, 0, pictureWindow_->width(), pictureWindow_->height());
        return pointer(event, rect, stripIn(true), surface->pictureArea().topLeft());
    }
    if (watched == widget)
        return pointer(event, QRectF(surface->pictureArea()), stripIn(false), QPoint(0, 0));
    return false;
}

} // namespace tolv::ui::livepenui

#include "moc_monitortool.cpp"
