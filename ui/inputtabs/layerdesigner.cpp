/*
 * Draws the numbered layer outlines over a host widget and turns mouse drags into rectangle calls
 * made through the page. frameRect() fits the output into the widget, layerQuad() maps a layer's
 * stored position into that frame, and painting and hit testing both use layerQuad(), so what is
 * outlined is what can be picked. A press stores the start in output pixels; each move adds the
 * pointer's travel and sends the result, and the outline follows once the engine's input has
 * changed. The selection itself lives in the page.
 */
#include "ui/inputtabs/layerdesigner.h"

#include "engine/engine.h"
#include "ui/inputtabs/layerstab.h"
#include "ui/theme/theme.h"
#include "video/placement.h"
#include "video/positionmath.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStaticText>

#include <algorithm>
#include <array>
#include <cmath>

namespace tolv::ui {

LayerDesigner::LayerDesigner(LayersTab* tab, QWidget* host)
    : QWidget(host)
    , tab_(tab)
    , host_(host)
{
    setObjectName(QStringLiteral("layerDesigner"));
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    // Moves with no button held arrive too; mouseMoveEvent() drops them.
    setAttribute(Qt::WA_MouseTracking);
    setGeometry(host->rect());
    // The overlay sits in no layout, so it follows the host's size through eventFilter().
    host->installEventFilter(this);
    // Hidden until the page's showEvent() shows it; otherwise it would appear together with its
    // host.
    hide();
}

LayerDesigner::~LayerDesigner() = default;

bool LayerDesigner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == host_ && event->type() == QEvent::Resize)
        setGeometry(host_->rect());
    return false;
}

QRectF LayerDesigner::frameRect() const
{
    const QSize output = tab_->engine().settings().display.outputSize;
    // At least 4 pixels stay free on each side. A 1920 x 1080 output in a 648 x 400 widget has 640
    // x 392 to fit in, becomes 640 x 360 and starts at (4, 20).
    const QSize fitted = output.scaled(QSize(std::max(width() - 8, 0), std::max(height() - 8, 0)), Qt::KeepAspectRatio);
    return QRectF((width() - fitted.width()) / 2.0, (height() - fitted.height()) / 2.0, fitted.width(),
                  fitted.height());
}

bool LayerDesigner::takesPart(int n) const
{
    const InputItem* input = tab_->engine().input(tab_->key());
    // The range test guards the index below and answers false for 0, the page's value for no
    // selection.
    if (!input || n < 1 || n > 10)
        return false;
    const VideoLayer& layer = input->video.layers.at(n - 1);
    return !layer.input.isNull() && layer.visible;
}

QPolygonF LayerDesigner::layerQuad(int n) const
{
    QPolygonF quad;
    if (!takesPart(n))
        return quad;
    // takesPart() has just found the input, so the pointer needs no second check.
    const VideoPosition& position = tab_->engine().input(tab_->key())->video.layers.at(n - 1).position;
    const QRectF frame = frameRect();
    const QRectF whole(0, 0, 1, 1);
    const video::PlacedQuad placed
        = video::place(position, frame.width() / std::max(frame.height(), 1.0), false, whole, whole);
    for (const QVector3D& c : placed.corners) {
        // The corners are homogeneous, in fractions of the frame. With z = 1, the corner (0.5,
        // 0.25) in a 640 x 360 frame at (4, 20) lands at (324, 110). A z next to 0 is replaced to
        // keep the division finite.
        const double w = std::abs(c.z()) < 1e-9 ? 1e-9 : c.z();
        quad << QPointF(c.x() / w * frame.width() + frame.x(), c.y() / w * frame.height() + frame.y());
    }
    return quad;
}

int LayerDesigner::layerAt(const QPointF& point) const
{
    // Looked at first so that a selected layer can still be dragged where a higher number covers
    // it.
    const int selected = tab_->selectedLayer();
    if (takesPart(selected) && layerQuad(selected).containsPoint(point, Qt::OddEvenFill))
        return selected;
    // paintEvent() draws higher numbers later, so searching down from 10 finds the topmost outline
    // first.
    for (int n = 10; n >= 1; --n) {
        if (takesPart(n) && layerQuad(n).containsPoint(point, Qt::OddEvenFill))
            return n;
    }
    return 0;
}

void LayerDesigner::mousePressEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    const int found = layerAt(p);
    tab_->selectLayer(found);
    update();
    // Cleared before the early return, so a press beside the layers cannot carry on an earlier
    // drag.
    dragging_ = false;
    if (found == 0)
        return;
    dragging_ = true;
    resizing_ = event->modifiers() & Qt::ShiftModifier;
    press_ = p;
    const QSize output = tab_->engine().settings().display.outputSize;
    const InputItem* input = tab_->engine().input(tab_->key());
    // Kept in output pixels, the unit the rectangle call is sent in.
    start_ = input ? video::pixelRect(input->video.layers.at(found - 1).position, output.width(), output.height())
                   : QRectF();
}

void LayerDesigner::mouseReleaseEvent(QMouseEvent*)
{
    // Nothing is sent here; the last move has already sent the final rectangle.
    dragging_ = false;
}

void LayerDesigner::mouseMoveEvent(QMouseEvent* event)
{
    const int n = tab_->selectedLayer();
    if (!dragging_ || !(event->buttons() & Qt::LeftButton) || n == 0)
        return;
    const QSize output = tab_->engine().settings().display.outputSize;
    // The frame keeps the output's aspect, so one factor serves both axes: 1920 shown 640 wide
    // gives 3, and 10 pixels of travel move the layer by 30.
    const double scale = output.width() / std::max(frameRect().width(), 1.0);
    const double dx = (event->position().x() - press_.x()) * scale;
    const double dy = (event->position().y() - press_.y()) * scale;
    double x = start_.x();
    double y = start_.y();
    double w = start_.width();
    double h = start_.height();
    if (resizing_) {
        // The top left corner stays put. A layer 300 wide pulled 120 pixels to the left at scale 3
        // would be -60 wide and is held at 8.
        w = std::max(w + dx, 8.0);
        h = std::max(h + dy, 8.0);
    } else {
        x += dx;
        y += dy;
    }
    tab_->call(QStringLiteral("SetLayer%1Rectangle").arg(n), QStringLiteral("%1,%2,%3,%4")
                                                                 .arg(std::round(x))
                                                                 .arg(std::round(y))
                                                                 .arg(std::round(w))
                                                                 .arg(std::round(h)));
}

void LayerDesigner::paintEvent(QPaintEvent* event)
{
    if (!tab_->engine().input(tab_->key()))
        return;
    QPainter painter(this);
    // Under a rectangular clip the raster engine writes the dashed hairlines
    // straight into the picture; with none it blends them in batches of
    // spans, handing each batch to Qt's painting thread pool and waiting for
    // it, several times the cost for the same pixels.
    painter.setClipRect(event->rect());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(theme::uiFont(11, true));
    const QColor orange(0xF0, 0x8A, 0x24);
    const int selected = tab_->selectedLayer();
    for (int n = 1; n <= 10; ++n) {
        const QPolygonF quad = layerQuad(n);
        if (quad.isEmpty())
            continue;
        const bool chosen = n == selected;
        if (chosen) {
            painter.setPen(QPen(orange, 2));
        } else {
            QPen pen(QColor(255, 255, 255, 170), 1);
            pen.setStyle(Qt::DashLine);
            // One device pixel wide at the overlay's scale; the cosmetic
            // stroker dashes it without building a stroke path.
            pen.setCosmetic(true);
            painter.setPen(pen);
        }
        painter.setBrush(Qt::NoBrush);
        // An upright outline needs no antialiasing, and without it the
        // dashes of ten full-frame outlines cost a fraction of the time.
        const QRectF bound = quad.boundingRect();
        // Upright means that each corner lies within 0.01 pixel of the bounding box's edges on
        // both axes; a tilted quad fails this.
        bool upright = true;
        for (const QPointF& corner : quad) {
            upright = upright
                && (std::abs(corner.x() - bound.left()) < 0.01 || std::abs(corner.x() - bound.right()) < 0.01)
                && (std::abs(corner.y() - bound.top()) < 0.01 || std::abs(corner.y() - bound.bottom()) < 0.01);
        }
        painter.setRenderHint(QPainter::Antialiasing, !upright);
        painter.drawPolygon(quad);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The box hangs on the bounding rectangle, so for a tilted layer it can lie outside the
        // outline.
        const QRectF box(quad.boundingRect().topLeft(), QSizeF(18, 16));
        painter.fillRect(box, chosen ? orange : QColor(0, 0, 0, 160));
        painter.setPen(Qt::white);
        // The numbers' laid-out texts are kept; laying one out costs more
        // than drawing every outline.
        static std::array<QStaticText, 10> numbers;
        QStaticText& number = numbers.at(n - 1);
        // Filled on first use; the array is static, so the overlays of all windows share it.
        if (number.text().isEmpty()) {
            number.setText(QString::number(n));
            number.setTextFormat(Qt::PlainText);
            number.prepare(QTransform(), painter.font());
        }
        const QSizeF size = number.size();
        // drawStaticText() takes the text's top left corner, hence half its size off the box's
        // centre.
        painter.drawStaticText(QPointF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2),
                               number);
    }
}

} // namespace tolv::ui
