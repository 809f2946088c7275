/*
 * Draws grab handles over the picture of a host widget and turns mouse drags into position fields
 * written through PositionTab. All geometry is kept as fractions of the output frame; frameRect()
 * and toPixels() bring it to widget pixels, toFrame() brings the pointer back. A press stores the
 * geometry it started from in start_, and each move computes a new position from that start, sends
 * the changed fields through apply() and asks refreshView() for a repaint. paintEvent() records
 * what it drew in shown_, which refreshView() compares with the present state to repaint only the
 * parts that differ.
 */
#include "ui/inputtabs/positiondesigner.h"

#include "engine/engine.h"
#include "ui/inputtabs/positiontab.h"
#include "ui/theme/theme.h"
#include "video/positionmath.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QStaticText>

#include <algorithm>
#include <cmath>

namespace tolv::ui {

namespace {

// Floor for divisors in dragTo(), so a box or a corner distance of zero width gives a large number
// that is clamped later, not a division by zero.
constexpr double kTiny = 0.000001;
// The positive lower bound matters when a corner is dragged past its anchor: the scale turns
// negative there and the clamp holds the zoom at 0.02, so the picture neither mirrors nor
// vanishes.
constexpr double kMinZoom = 0.02;
constexpr double kMaxZoom = 5.0;
// Least distance between opposite crop edges, as a fraction of the uncropped box: with cropX2 at
// 0.5 the left edge stops at 0.48.
constexpr double kCropGap = 0.02;

// Translation context for the texts drawn here. They are looked up under the tab's name, so their
// catalogue entries have to stand in that context.
const char* const kContext = "tolv::ui::PositionTab";

// A w by h rectangle around a centre, not necessarily square: the edge handles are drawn 6 by 18.
QRectF square(const QPointF& centre, double w, double h)
{
    return QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h);
}

// Only for the four corner handles: any other value falls into the default and gives the bottom
// left corner.
QPointF corner(const QRectF& r, PositionDesigner::Handle handle)
{
    switch (handle) {
    case PositionDesigner::TopLeft:
        return r.topLeft();
    case PositionDesigner::TopRight:
        return r.topRight();
    case PositionDesigner::BottomRight:
        return r.bottomRight();
    default:
        return r.bottomLeft();
    }
}

// The corner that stays fixed while the given one is dragged. As in corner(), only corner handles
// are meaningful.
PositionDesigner::Handle opposite(PositionDesigner::Handle handle)
{
    switch (handle) {
    case PositionDesigner::TopLeft:
        return PositionDesigner::BottomRight;
    case PositionDesigner::TopRight:
        return PositionDesigner::BottomLeft;
    case PositionDesigner::BottomRight:
        return PositionDesigner::TopLeft;
    default:
        return PositionDesigner::TopRight;
    }
}

} // namespace

PositionDesigner::PositionDesigner(PositionTab& tab, QWidget* host)
    : QWidget(host)
    , tab_(tab)
    , host_(host)
{
    setObjectName(QStringLiteral("positionDesigner"));
    setGeometry(0, 0, host->width(), host->height());
    // The widget paints no background of its own, so the host's picture shows between the
    // outlines.
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, Qt sends moves only while a button is down and the cursor could not change
    // on hovering over a handle.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // The designer sits in no layout, so it follows the host's size through this filter.
    host->installEventFilter(this);
    connect(&tab.engine(), &Engine::stateChanged, this, &PositionDesigner::refreshView);
    connect(&tab.engine(), &Engine::inputsChanged, this, qOverload<>(&QWidget::update));
    // An explicit hide() also keeps the widget hidden when the host is shown later; it appears
    // only once it is shown itself.
    hide();
}

bool PositionDesigner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == host_ && event->type() == QEvent::Resize)
        setGeometry(0, 0, host_->width(), host_->height());
    // The host still has to handle its own resize, so the event is never consumed.
    return false;
}

// The output's shape fitted into the widget with at least 4 pixels free on each side, centred. A
// 1920x1080 output in a 648x400 widget gives 640x360 at (4, 20). A widget too small for the margin
// gives an empty rectangle at its centre, which toFrame() checks for before dividing.
QRectF PositionDesigner::frameRect() const
{
    const QSize output = tab_.engine().settings().display.outputSize;
    const QSize fitted = output.scaled(QSize(width() - 8, height() - 8), Qt::KeepAspectRatio);
    if (fitted.width() <= 0 || fitted.height() <= 0)
        return QRectF((width() - 0) / 2.0, (height() - 0) / 2.0, 0, 0);
    return QRectF((width() - fitted.width()) / 2.0, (height() - fitted.height()) / 2.0, fitted.width(),
                  fitted.height());
}

// Collects the geometry of what the tab edits: target 0 is the input's own position, target n is
// layer n, stored at index n - 1. A missing input, or a layer whose input isn't found, returns
// early with the default geometry.
PositionDesigner::TargetGeometry PositionDesigner::targetGeometry() const
{
    TargetGeometry geometry;
    const Engine& engine = tab_.engine();
    const InputItem* input = engine.input(tab_.key());
    if (!input)
        return geometry;
    const int n = tab_.target();
    if (n == 0) {
        geometry.position = input->video.position;
        geometry.content = positiontool::contentRect(*input);
    } else {
        const VideoLayer& layer = input->video.layers.at(n - 1);
        const InputItem* shown = engine.input(layer.input);
        if (!shown)
            return geometry;
        geometry.position = layer.position;
        // A layer shows an input that has a position of its own, so the content goes through that
        // position first and through the layer's position below.
        geometry.content = positiontool::through(shown->video.position, positiontool::contentRect(*shown));
    }
    // The crop is applied before placing, so the corner handles sit on the picture that remains,
    // not on empty or cropped margins.
    geometry.content = geometry.content.intersected(geometry.position.cropRect());
    geometry.placed = positiontool::through(geometry.position, geometry.content);
    geometry.visible = video::visibleBox(geometry.position);
    // handleAt() offers no handle unless this holds, so a drag never starts from an area without
    // width or height.
    geometry.valid = geometry.visible.width() > 0 && geometry.visible.height() > 0
        && std::min(geometry.placed.width(), geometry.placed.height()) > 0;
    return geometry;
}

namespace {

// From frame fractions to widget pixels, the inverse of toFrame(): 0.5 across a frame at x 4 and
// 640 wide is pixel 324.
QRectF toPixels(const QRectF& frame, const QRectF& r)
{
    return QRectF(frame.x() + r.x() * frame.width(), frame.y() + r.y() * frame.height(), r.width() * frame.width(),
                  r.height() * frame.height());
}

} // namespace

// A snapshot of everything whose change calls for a repaint. Something newly painted that depends
// on state has to be added here and compared in refreshView(), or it will go stale on the screen.
PositionDesigner::Drawn PositionDesigner::drawn() const
{
    Drawn d;
    d.frame = frameRect();
    const TargetGeometry geometry = targetGeometry();
    if (geometry.valid) {
        d.placed = toPixels(d.frame, geometry.placed);
        d.visible = toPixels(d.frame, geometry.visible);
    }
    d.guides = handle_ != None;
    if (d.guides) {
        d.lineX = snap_.lineX;
        d.lineY = snap_.lineY;
    }
    d.banner = positiontool::seenOnProgram(tab_.engine(), tab_.key());
    return d;
}

namespace {

// What the outline and its handles cover: the rectangles grown by the
// handles' reach, their pens and antialiasing.
QRect outlineArea(const QRectF& placed, const QRectF& visible)
{
    // Both are null while there is no valid target; the grown rectangle would otherwise mark a
    // patch at the widget's origin.
    if (placed.isNull() && visible.isNull())
        return QRect();
    return placed.united(visible).adjusted(-12, -12, 12, 12).toAlignedRect();
}

// A snap line (two pixels wide, not antialiased) across the frame.
QRect snapLineArea(const QRectF& frame, double line, bool across)
{
    // A negative line stands for no snap on that axis and covers nothing.
    if (line < 0)
        return QRect();
    if (across) {
        const double x = frame.x() + line * frame.width();
        return QRectF(x - 3, frame.top() - 3, 6, frame.height() + 6).toAlignedRect();
    }
    const double y = frame.y() + line * frame.height();
    return QRectF(frame.left() - 3, y - 3, frame.width() + 6, 6).toAlignedRect();
}

} // namespace

void PositionDesigner::refreshView()
{
    if (!isVisible())
        return;
    const Drawn next = drawn();
    const Drawn& last = shown_;
    // Before the first paint there is nothing to compare with. A new frame moves everything, and
    // guides or banner coming or going touch areas the regions below don't cover, so these repaint
    // the whole widget.
    if (!painted_ || next.frame != last.frame || next.guides != last.guides || next.banner != last.banner) {
        update();
        return;
    }
    QRegion changed;
    if (next.placed != last.placed || next.visible != last.visible) {
        // The old place has to be repainted as well as the new one, or the previous outline would
        // remain there.
        changed += outlineArea(last.placed, last.visible);
        changed += outlineArea(next.placed, next.visible);
    }
    if (next.lineX != last.lineX) {
        changed += snapLineArea(last.frame, last.lineX, true);
        changed += snapLineArea(next.frame, next.lineX, true);
    }
    if (next.lineY != last.lineY) {
        changed += snapLineArea(last.frame, last.lineY, false);
        changed += snapLineArea(next.frame, next.lineY, false);
    }
    if (!changed.isEmpty())
        update(changed);
}

// Tests in order of priority: corners, then edges, then the body. On a small picture the areas
// overlap and the corner wins. Corners belong to the placed picture, edges to the visible crop
// box, and the hit areas are larger than the drawn corners (14 pixels against 10) to make them
// easier to catch. Points over 12 pixels outside the frame hit nothing.
PositionDesigner::Handle PositionDesigner::handleAt(const QPointF& point) const
{
    const TargetGeometry geometry = targetGeometry();
    const QRectF frame = frameRect();
    if (!geometry.valid || !frame.adjusted(-12, -12, 12, 12).contains(point))
        return None;
    const QRectF placed = toPixels(frame, geometry.placed);
    for (Handle handle : {TopLeft, TopRight, BottomRight, BottomLeft}) {
        if (square(corner(placed, handle), 14, 14).contains(point))
            return handle;
    }
    const QRectF visible = toPixels(frame, geometry.visible);
    const QPointF centre = visible.center();
    const std::pair<Handle, QPointF> edges[] = {
        {Left, QPointF(visible.left(), centre.y())},
        {Top, QPointF(centre.x(), visible.top())},
        {Right, QPointF(visible.right(), centre.y())},
        {Bottom, QPointF(centre.x(), visible.bottom())},
    };
    for (const auto& [handle, middle] : edges) {
        if (square(middle, 16, 16).contains(point))
            return handle;
    }
    if (visible.contains(point) || placed.adjusted(-4, -4, 4, 4).contains(point))
        return Move;
    return None;
}

void PositionDesigner::setHandleCursor(Handle handle)
{
    switch (handle) {
    case None:
        unsetCursor();
        break;
    case Move:
        setCursor(Qt::SizeAllCursor);
        break;
    case TopLeft:
    case BottomRight:
        setCursor(Qt::SizeFDiagCursor);
        break;
    case TopRight:
    case BottomLeft:
        setCursor(Qt::SizeBDiagCursor);
        break;
    case Left:
    case Right:
        setCursor(Qt::SizeHorCursor);
        break;
    case Top:
    case Bottom:
        setCursor(Qt::SizeVerCursor);
        break;
    }
}

QPointF PositionDesigner::toFrame(const QPointF& point) const
{
    const QRectF frame = frameRect();
    if (frame.width() <= 0 || frame.height() <= 0)
        return QPointF(0, 0);
    return QPointF((point.x() - frame.x()) / frame.width(), (point.y() - frame.y()) / frame.height());
}

void PositionDesigner::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Handle handle = handleAt(event->position());
    if (handle == None)
        return;
    handle_ = handle;
    // Escape reaches keyPressEvent() only while this widget has the focus.
    setFocus(Qt::MouseFocusReason);
    // The drag's fixed reference: dragTo() measures from here, so rounding in the written values
    // can't add up from move to move, and Escape can write the position back.
    start_ = targetGeometry();
    pressPoint_ = toFrame(event->position());
    snap_ = positiontool::Snap();
    update();
}

void PositionDesigner::mouseMoveEvent(QMouseEvent* event)
{
    if (handle_ == None) {
        setHandleCursor(handleAt(event->position()));
        return;
    }
    if (event->buttons() & Qt::LeftButton)
        dragTo(toFrame(event->position()), event->modifiers());
}

void PositionDesigner::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && handle_ != None)
        endDrag();
}

void PositionDesigner::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && handle_ != None) {
        // The moves have already been written, so undoing means writing the starting position
        // again. With handle_ reset afterwards, further moves only change the cursor even if the
        // button is still down.
        apply(start_.position);
        endDrag();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PositionDesigner::endDrag()
{
    handle_ = None;
    snap_ = positiontool::Snap();
    update();
}

// Pulls each axis separately onto a snap line within tolerance and notes the line in snap_ for the
// guides. The caller clears snap_ first, otherwise a line from an earlier move would stay lit.
QPointF PositionDesigner::snapPoint(double x, double y, bool snapping, const QPointF& tolerance)
{
    if (!snapping)
        return QPointF(x, y);
    for (double line : positiontool::snapLines()) {
        if (std::abs(x - line) <= tolerance.x()) {
            x = line;
            snap_.lineX = line;
        }
        if (std::abs(y - line) <= tolerance.y()) {
            y = line;
            snap_.lineY = line;
        }
    }
    return QPointF(x, y);
}

// Computes the position for the pointer's present place, always from start_ and never from the
// last move. Move shifts the pan, an edge changes one crop value, a corner changes zoom and pan
// together.
void PositionDesigner::dragTo(const QPointF& point, Qt::KeyboardModifiers modifiers)
{
    if (!start_.valid)
        return;
    const QRectF frame = frameRect();
    const double fw = frame.width();
    const double fh = frame.height();
    // Eight pixels on either axis, as frame fractions: 0.01 for a frame 800 wide. Snapping thus
    // feels the same at every widget size.
    const QPointF tolerance(8 / std::max(fw, 1.0), 8 / std::max(fh, 1.0));
    const bool snapping = !(modifiers & Qt::ControlModifier);
    const VideoPosition& from = start_.position;
    VideoPosition next = from;
    snap_ = positiontool::Snap();

    if (handle_ == Move) {
        QPointF delta = point - pressPoint_;
        if (modifiers & Qt::ShiftModifier)
            delta = positiontool::lockAxis(delta);
        if (snapping) {
            snap_ = positiontool::snapMove(start_.placed, delta, tolerance);
            delta = snap_.delta;
        }
        next = positiontool::moved(from, delta, QRectF(0, 0, 1, 1));
    } else if (handle_ >= Left) {
        const QPointF q = snapPoint(point.x(), point.y(), snapping, tolerance);
        const QRectF box = from.box();
        // The pointer as a fraction of the position's box, the unit of the crop values: with a box
        // from 0.2 and 0.5 wide, a pointer at 0.3 gives u = 0.2.
        const double u = (q.x() - box.x()) / std::max(box.width(), kTiny);
        const double v = (q.y() - box.y()) / std::max(box.height(), kTiny);
        switch (handle_) {
        case Left:
            next.cropX1 = u < 0 ? 0.0 : std::min(u, from.cropX2 - kCropGap);
            break;
        case Top:
            next.cropY1 = v < 0 ? 0.0 : std::min(v, from.cropY2 - kCropGap);
            break;
        case Right:
            next.cropX2 = u < from.cropX1 + kCropGap ? from.cropX1 + kCropGap : u > 1 ? 1.0 : u;
            break;
        default:
            next.cropY2 = v < from.cropY1 + kCropGap ? from.cropY1 + kCropGap : v > 1 ? 1.0 : v;
            break;
        }
    } else {
        const Handle anchor = opposite(handle_);
        // p is the fixed corner in the frame, s the same corner within the content, d the dragged
        // corner at the start. The scale compares the pointer's distance from p with that of d.
        const QPointF p = corner(start_.placed, anchor);
        const QPointF s = corner(start_.content, anchor);
        const QPointF d = corner(start_.placed, handle_);
        const QPointF q = snapPoint(point.x(), point.y(), snapping, tolerance);
        const QPointF a = q - p;
        const QPointF b = d - p;
        double scaleX = 1.0;
        double scaleY = 1.0;
        if (modifiers & Qt::AltModifier) {
            // Dividing by the absolute value and restoring the sign is a.x / b.x with a guard
            // against zero: a.x = -0.6 and b.x = -0.4 give -1.5, then 1.5.
            scaleX = a.x() / std::max(std::abs(b.x()), kTiny);
            if (b.x() < 0)
                scaleX = -scaleX;
            scaleY = a.y() / std::max(std::abs(b.y()), kTiny);
            if (b.y() < 0)
                scaleY = -scaleY;
        } else {
            // The projection of the pointer's way on the corner's diagonal,
            // measured in frame pixels so both axes weigh alike.
            const double k = fw / std::max(fh, 1.0);
            // With k = 2, b = (0.5, 0.5) and a = (0.75, 0.5), dd is 1.25 and the scale 1.75 / 1.25
            // = 1.4. Pointer movement at right angles to the diagonal leaves the scale as it was.
            const double dd = (k * b.x()) * (k * b.x()) + b.y() * b.y();
            scaleX = scaleY = dd > 0 ? (k * a.x() * k * b.x() + a.y() * b.y()) / dd : 1.0;
        }
        next.zoomX = std::clamp(scaleX * from.zoomX, kMinZoom, kMaxZoom);
        next.zoomY = std::clamp(scaleY * from.zoomY, kMinZoom, kMaxZoom);
        // Solves for the pan that keeps the anchor in place at the clamped zoom: the box starts at
        // p - s * zoom and its centre is half a zoom further. With p.x = 0.2, s.x = 0 and zoom 0.5
        // the centre is 0.45 and panX -0.1. PanY counts upwards, so its sign is reversed.
        const double centreX = p.x() - s.x() * next.zoomX + next.zoomX / 2;
        const double centreY = p.y() - s.y() * next.zoomY + next.zoomY / 2;
        next.panX = std::clamp(2 * (centreX - 0.5), -2.0, 2.0);
        next.panY = std::clamp(2 * (0.5 - centreY), -2.0, 2.0);
    }
    apply(next);
    // The guide lines can change while no field does, so the repaint is asked for here as well.
    refreshView();
}

// Sends only the fields that differ from the engine's present values, each as a separate set()
// with up to 12 significant digits. A layer without valid geometry is left alone, for example when
// its input has gone during the drag.
void PositionDesigner::apply(const VideoPosition& position)
{
    const TargetGeometry now = targetGeometry();
    if (!now.valid && tab_.target() > 0)
        return;
    const VideoPosition& current = now.position;
    const std::pair<const char*, double VideoPosition::*> fields[] = {
        {"ZoomX", &VideoPosition::zoomX},   {"ZoomY", &VideoPosition::zoomY},   {"PanX", &VideoPosition::panX},
        {"PanY", &VideoPosition::panY},     {"CropX1", &VideoPosition::cropX1}, {"CropY1", &VideoPosition::cropY1},
        {"CropX2", &VideoPosition::cropX2}, {"CropY2", &VideoPosition::cropY2},
    };
    for (const auto& [name, field] : fields) {
        if (position.*field != current.*field)
            tab_.set(QLatin1String(name), QString::number(position.*field, 'g', 12));
    }
}

// The platform's own name of a modifier. A sequence without a key reads like "Ctrl+", so the plus
// sign is removed.
QString PositionDesigner::modifierKeyText(Qt::KeyboardModifier modifier)
{
    return QKeySequence(QKeyCombination::fromCombined(int(modifier)))
        .toString(QKeySequence::NativeText)
        .remove(QLatin1Char('+'));
}

QString PositionDesigner::hintText()
{
    // The two-argument arg() fills the markers by number, so a translation may place them in any
    // order: %1 is the Control key, %2 the Alt key.
    return QCoreApplication::translate(kContext, "끌기: 팬 · 모서리: 줌 (%2: 가로·세로 따로) · 변: 자르기 · Shift: 한 "
                                                 "방향 · %1: 자석 끄기 · Esc: 되돌리기")
        .arg(modifierKeyText(Qt::ControlModifier), modifierKeyText(Qt::AltModifier));
}

void PositionDesigner::paintEvent(QPaintEvent*)
{
    shown_ = drawn();
    painted_ = true;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF frame = frameRect();
    if (handle_ != None)
        positiontool::paintGuides(painter, frame, snap_);

    const TargetGeometry geometry = targetGeometry();
    if (geometry.valid) {
        painter.save();
        const QRectF placed = toPixels(frame, geometry.placed);
        const QRectF visible = toPixels(frame, geometry.visible);
        // Outlines and handles stay within the frame grown by 12 pixels; a
        // clip costs a region change, so it is set only when one reaches out.
        const QRectF clip = frame.adjusted(-12, -12, 12, 12);
        if (!clip.contains(placed.united(visible).adjusted(-10, -10, 10, 10)))
            painter.setClipRect(clip);
        painter.setBrush(Qt::NoBrush);
        // The dashed crop box is drawn only if it differs from the picture's outline in whole
        // pixels; otherwise the two lines would lie on each other.
        if (visible.toAlignedRect() != placed.toAlignedRect()) {
            painter.setPen(QPen(QColor(255, 255, 255, 150), 1, Qt::DashLine));
            painter.drawRect(visible);
        }
        // The dark line is 4 wide and the orange one over it 2, which leaves a dark pixel on both
        // sides and keeps the outline readable on bright pictures.
        painter.setPen(QPen(QColor(0, 0, 0, 140), 4));
        painter.drawRect(placed);
        const QColor orange(0xf0, 0x8a, 0x24);
        painter.setPen(QPen(orange, 2));
        painter.drawRect(placed);
        const QPen outline(QColor(0x1d, 0x21, 0x26), 1);
        painter.setPen(outline);
        painter.setBrush(Qt::white);
        for (Handle handle : {TopLeft, TopRight, BottomRight, BottomLeft})
            painter.drawRect(square(corner(placed, handle), 10, 10));
        painter.setBrush(orange);
        const QPointF centre = visible.center();
        painter.drawRect(square(QPointF(visible.left(), centre.y()), 6, 18));
        painter.drawRect(square(QPointF(visible.right(), centre.y()), 6, 18));
        painter.drawRect(square(QPointF(centre.x(), visible.top()), 18, 6));
        painter.drawRect(square(QPointF(centre.x(), visible.bottom()), 18, 6));
        // Also drops the clip, which would otherwise cut off the hint at the widget's bottom edge.
        painter.restore();
    }

    painter.setPen(Qt::NoPen);
    if (positiontool::seenOnProgram(tab_.engine(), tab_.key())) {
        // shaped() has to run before boxWidth and font are read, since it sets both.
        const QStaticText& text = banner_.shaped(
            QCoreApplication::translate(kContext, "송출 중: 끌어서 옮기면 송출 화면도 바로 바뀝니다"), theme::uiFont(13, true),
            24, int(frame.width()) - 12, 12);
        const QRectF banner(frame.x() + 6, frame.y() + 6, banner_.boxWidth, 26);
        painter.setBrush(QColor(0xff, 0x2d, 0x3d));
        painter.drawRoundedRect(banner, 4, 4);
        painter.setFont(banner_.font);
        painter.setPen(Qt::white);
        // Static text is drawn from its top left corner, so half its size is taken off to centre
        // it.
        painter.drawStaticText(banner.center() - QPointF(text.size().width(), text.size().height()) / 2, text);
        painter.setPen(Qt::NoPen);
    }

    const QStaticText& hint = hint_.shaped(hintText(), theme::uiFont(11, false), 16, width() - 12, 10);
    const QRectF box(6, height() - 26, hint_.boxWidth, 20);
    painter.setBrush(QColor(10, 12, 15, 170));
    painter.drawRoundedRect(box, 3, 3);
    painter.setFont(hint_.font);
    painter.setPen(QColor(0xdd, 0xe2, 0xe8));
    painter.drawStaticText(box.center() - QPointF(hint.size().width(), hint.size().height()) / 2, hint);
}

// Lays the text out again only when text, font or room changes. Padding and inset are not
// compared, so one Label has to be used with the same two values each time. A text 300 wide with
// padding 24, room 200 and inset 12 gives a box of 200 and is elided to 188. The reference points
// into the Label and changes with the next reshaping.
const QStaticText& PositionDesigner::Label::shaped(const QString& text, const QFont& textFont, int padding, int room,
                                                   int inset)
{
    if (text != source || textFont != font || room != roomShaped) {
        source = text;
        font = textFont;
        roomShaped = room;
        const QFontMetrics metrics(font);
        boxWidth = std::max(std::min(metrics.horizontalAdvance(text) + padding, room), 0);
        shown.setText(metrics.elidedText(text, Qt::ElideRight, std::max(boxWidth - inset, 0)));
        // Keeps Qt from reading characters of a translated text as markup.
        shown.setTextFormat(Qt::PlainText);
        shown.prepare(QTransform(), font);
    }
    return shown;
}

} // namespace tolv::ui
