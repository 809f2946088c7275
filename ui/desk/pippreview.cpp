/*
 * Keeps a local copy of the box, draws it over the frame and turns drags into proposed new values.
 * A press stores the starting pair and the drag mode, and each move computes from that pair, so
 * the stored box changes only when setBox is called. Painting and dragging share frameRect(),
 * which keeps pixels and fractions on one scale.
 */
#include "ui/desk/pippreview.h"

#include "ui/theme/theme.h"

#include <QMouseEvent>
#include <QPainter>

namespace tolv::ui {

namespace {

const QColor kFrame(0x3a, 0x7b, 0xe0);
const QColor kBox(0xe0, 0x30, 0x30);

} // namespace

PipPreview::PipPreview(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(320, 180);
    setCursor(Qt::OpenHandCursor);
    setToolTip(tr("드래그 = 이동, Shift+드래그 = 크기"));
}

void PipPreview::setBox(double zoomX, double zoomY, double panX, double panY, bool active)
{
    zoomX_ = zoomX;
    zoomY_ = zoomY;
    panX_ = panX;
    panY_ = panY;
    active_ = active;
    update();
}

QRectF PipPreview::frameRect() const
{
    const double roomW = width() * 7 / 10.0;
    const double roomH = height() * 7 / 10.0;
    // The smaller scale wins so both sides fit: a 320 x 180 widget leaves 224 x 126, giving scale
    // 14 and a frame at (48, 27). The margin shows boxes that reach outside the frame.
    const double scale = std::min(roomW / 16.0, roomH / 9.0);
    const double w = 16.0 * scale;
    const double h = 9.0 * scale;
    return QRectF((width() - w) / 2.0, (height() - h) / 2.0, w, h);
}

void PipPreview::mousePressEvent(QMouseEvent* event)
{
    pressPos_ = event->position();
    sizing_ = event->modifiers().testFlag(Qt::ShiftModifier);
    start_ = sizing_ ? QPointF(zoomX_, zoomY_) : QPointF(panX_, panY_);
    event->accept();
}

void PipPreview::mouseMoveEvent(QMouseEvent* event)
{
    if (!active_ || !event->buttons().testFlag(Qt::LeftButton))
        return;
    const QRectF frame = frameRect();
    if (frame.width() <= 0 || frame.height() <= 0)
        return;
    const QPointF d = event->position() - pressPos_;
    // Pan 1 is half a frame width, hence the factor 2: on a 224 px frame, 56 px right adds 0.5.
    // When sizing, the same factor moves each edge by the pointer's distance, as the centre stays
    // put.
    const double x = start_.x() + 2.0 * d.x() / frame.width();
    if (sizing_) {
        const double y = start_.y() + 2.0 * d.y() / frame.height();
        emit resized(std::clamp(x, 0.01, 4.0), std::clamp(y, 0.01, 4.0));
    } else {
        // Minus, because widget y grows downwards while pan Y grows upwards.
        const double y = start_.y() - 2.0 * d.y() / frame.height();
        emit moved(std::clamp(x, -2.0, 2.0), std::clamp(y, -2.0, 2.0));
    }
}

void PipPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), theme::palette().bar);
    const QRectF frame = frameRect();
    painter.setPen(QPen(kFrame, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
    if (!active_)
        return;
    const double w = frame.width() * zoomX_;
    const double h = frame.height() * zoomY_;
    const QPointF centre(frame.left() + frame.width() * (0.5 + 0.5 * panX_),
                         frame.top() + frame.height() * (0.5 - 0.5 * panY_));
    const QRectF box(centre.x() - w / 2.0, centre.y() - h / 2.0, w, h);
    QColor fill = kBox;
    fill.setAlpha(60);
    painter.fillRect(box, fill);
    painter.setPen(QPen(kBox, 2));
    painter.drawRect(box);
}

} // namespace tolv::ui

#include "moc_pippreview.cpp"
