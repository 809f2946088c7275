/*
 * Maps mouse positions over the preview to mask rectangles and paints the masks where they lie.
 * Rectangles travel as fractions of the picture, so pictureRect is the base of both directions:
 * widgetRect goes to overlay pixels, fractionsOf comes back. A press chooses between drawing_ and
 * moving_, the moves act on what the press stored in pressPos_ and startRect_, and the release
 * ends the gesture. A move or resize reaches the tab on each mouse move, while a new rectangle
 * goes out only at the release.
 */
#include "ui/news/maskdesigner.h"

#include "engine/engine.h"
#include "ui/news/newssourcetab.h"
#include "ui/theme/theme.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace tolv::ui {

using news::SourceMask;

namespace {

const QColor kSelected(0xF0, 0x8A, 0x24);
// Smallest side of a mask as a fraction of the picture: 0.01 is about 19 pixels of a 1920 wide
// output. Resizing stops there, and a drawn rectangle must exceed it on both sides.
constexpr double kSmallest = 0.01;

QRectF maskRect(const SourceMask& mask)
{
    return QRectF(mask.x, mask.y, mask.w, mask.h);
}

} // namespace

MaskDesigner::MaskDesigner(NewsSourceTab& tab, QWidget* preview)
    : QWidget(preview)
    , tab_(tab)
    , preview_(preview)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // Qt does not resize a plain child with its parent, so the overlay watches the preview's
    // resize events to keep covering it.
    preview->installEventFilter(this);
    setGeometry(preview->rect());
    hide();
}

MaskDesigner::~MaskDesigner() = default;

bool MaskDesigner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == preview_ && event->type() == QEvent::Resize)
        setGeometry(preview_->rect());
    // False lets the preview handle its own event as well.
    return false;
}

// Example: a 648 x 368 overlay with a 1920 x 1080 master leaves 640 x 360 for the picture, which
// starts at (4, 4).
QRectF MaskDesigner::pictureRect() const
{
    const QSize master = tab_.engine().settings().display.outputSize;
    const QSize fitted = master.scaled(size() - QSize(8, 8), Qt::KeepAspectRatio);
    return QRectF((width() - fitted.width()) / 2.0, (height() - fitted.height()) / 2.0, fitted.width(),
                  fitted.height());
}

QRectF MaskDesigner::widgetRect(const QRectF& fractions) const
{
    const QRectF picture = pictureRect();
    return QRectF(picture.left() + fractions.x() * picture.width(), picture.top() + fractions.y() * picture.height(),
                  fractions.width() * picture.width(), fractions.height() * picture.height());
}

QPointF MaskDesigner::fractionsOf(QPointF point) const
{
    const QRectF picture = pictureRect();
    // The floor of 1.0 avoids a division by zero when the overlay is too small to hold a picture.
    // The result is not clamped: a point left of the picture gives a negative x.
    return QPointF((point.x() - picture.left()) / std::max(picture.width(), 1.0),
                   (point.y() - picture.top()) / std::max(picture.height(), 1.0));
}

// The index belongs to the tab and the list is read anew for each event, so check this before
// using selectedMask() as an index.
bool MaskDesigner::selectionValid(int count) const
{
    return tab_.selectedMask() >= 0 && tab_.selectedMask() < count;
}

void MaskDesigner::mousePressEvent(QMouseEvent* event)
{
    const QList<SourceMask> masks = tab_.masks();
    const QPointF point = event->position();
    int hit = -1;
    // The selected mask wins where masks overlap, else the one drawn last.
    if (selectionValid(int(masks.size())) && widgetRect(maskRect(masks.at(tab_.selectedMask()))).contains(point))
        hit = tab_.selectedMask();
    for (int i = int(masks.size()) - 1; hit < 0 && i >= 0; --i) {
        if (widgetRect(maskRect(masks.at(i))).contains(point))
            hit = i;
    }
    // Both points start at the press, so a paint before the first move does not stretch the dashed
    // rectangle to an old position.
    pressPos_ = currentPos_ = point;
    if (hit < 0) {
        if (pictureRect().contains(point))
            drawing_ = true;
        return;
    }
    tab_.selectMask(hit);
    update();
    moving_ = true;
    resizing_ = event->modifiers().testFlag(Qt::ShiftModifier);
    // Moves add the whole distance since the press to this rectangle, so clamping at an edge does
    // not build up an error during the drag.
    startRect_ = maskRect(masks.at(hit));
}

void MaskDesigner::mouseMoveEvent(QMouseEvent* event)
{
    currentPos_ = event->position();
    if (drawing_) {
        update();
        return;
    }
    if (!moving_ || !event->buttons().testFlag(Qt::LeftButton))
        return;
    const QRectF picture = pictureRect();
    const QPointF d((currentPos_.x() - pressPos_.x()) / std::max(picture.width(), 1.0),
                    (currentPos_.y() - pressPos_.y()) / std::max(picture.height(), 1.0));
    const QList<SourceMask> masks = tab_.masks();
    if (!selectionValid(int(masks.size())))
        return;
    double x = startRect_.x();
    double y = startRect_.y();
    double w = startRect_.width();
    double h = startRect_.height();
    if (resizing_) {
        w = std::max(startRect_.width() + d.x(), kSmallest);
        h = std::max(startRect_.height() + d.y(), kSmallest);
    } else {
        x += d.x();
        y += d.y();
    }
    // Keeps the mask inside the picture: with w 0.3 an x of 0.8 becomes 0.7. The inner min keeps
    // the upper bound at 0 or more, as std::clamp requires.
    x = std::clamp(x, 0.0, 1.0 - std::min(w, 1.0));
    y = std::clamp(y, 0.0, 1.0 - std::min(h, 1.0));
    QList<QRectF> rects;
    rects.reserve(masks.size());
    for (const SourceMask& mask : masks)
        rects.append(maskRect(mask));
    // applyMasks gets a rectangle for every mask in list order, so the others go along unchanged.
    rects[tab_.selectedMask()] = QRectF(x, y, w, h);
    tab_.applyMasks(rects);
}

void MaskDesigner::mouseReleaseEvent(QMouseEvent* event)
{
    if (drawing_) {
        drawing_ = false;
        currentPos_ = event->position();
        // Clamping each corner lets a drag end outside the picture: the mask then reaches to its
        // edge.
        const auto clamped = [this](QPointF point) {
            const QPointF f = fractionsOf(point);
            return QPointF(std::clamp(f.x(), 0.0, 1.0), std::clamp(f.y(), 0.0, 1.0));
        };
        const QRectF rect = QRectF(clamped(pressPos_), clamped(currentPos_)).normalized();
        if (rect.width() > kSmallest && rect.height() > kSmallest)
            tab_.addMask(false, rect);
        update();
    }
    moving_ = false;
}

void MaskDesigner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<SourceMask> masks = tab_.masks();
    painter.setFont(theme::uiFont(11, true));
    for (int i = 0; i < masks.size(); ++i) {
        const SourceMask& mask = masks.at(i);
        const bool selected = i == tab_.selectedMask();
        const QRectF rect = widgetRect(maskRect(mask));
        QPen pen(selected ? kSelected : QColor(255, 255, 255, 190), selected ? 2.0 : 1.0,
                 mask.enabled ? Qt::SolidLine : Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        if (mask.shape == news::MaskShape::Ellipse)
            painter.drawEllipse(rect);
        else
            painter.drawRect(rect);
        const QRectF badge(rect.topLeft(), QSizeF(18, 16));
        painter.fillRect(badge, selected ? kSelected : QColor(0, 0, 0, 160));
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, QString::number(i + 1));
    }
    if (drawing_) {
        QPen pen(kSelected, 1.5, Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(pressPos_, currentPos_).normalized());
    }
}

} // namespace tolv::ui
