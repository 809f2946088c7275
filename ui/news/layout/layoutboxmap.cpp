/*
 * Draws the boxes of the editor's layout input and turns presses and drops on them into calls on
 * the editor or materialui. It keeps no copy of the layout: each geometry question reads the
 * editor's settings again, so a changed preset shows at the next paint. Painting and hit testing
 * share the same chain, canvas to boxRect to boxAt, so what is drawn is what is hit. The one state
 * of its own is the box hovered by a drag, set while the drag moves and reset by a drop.
 */
#include "ui/news/layout/layoutboxmap.h"

#include "engine/engine.h"
#include "news/core/newsarea.h"
#include "news/layouts/layoutpictures.h"
#include "ui/kit/inputkeydrag.h"
#include "ui/news/layout/layouteditor.h"
#include "ui/news/layout/layoutui.h"
#include "ui/news/layout/materialui.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace tolv::ui {

LayoutBoxMap::LayoutBoxMap(LayoutEditor* editor) : QWidget(editor), editor_(editor)
{
    setAcceptDrops(true);
    setMinimumSize(320, 180);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize LayoutBoxMap::sizeHint() const
{
    return QSize(512, 288);
}

QRectF LayoutBoxMap::canvas() const
{
    // Leaves 2 pixels free on each side, and the clamp keeps a tiny widget from giving a negative
    // size. At 512 x 288, w is 508 and h is 284; the height allows a width of about 504.9, which
    // is the smaller, so the canvas is about 504.9 x 284.
    const double w = std::max(width() - 4, 0);
    const double h = std::max(height() - 4, 0);
    const double cw = std::min(w, h * 16.0 / 9.0);
    const double ch = cw * 9.0 / 16.0;
    return QRectF((width() - cw) / 2.0, (height() - ch) / 2.0, cw, ch);
}

QRectF LayoutBoxMap::boxRect(int box) const
{
    const news::LayoutSettings layout = editor_->settings();
    if (box < 0 || box >= layout.boxes.size())
        return QRectF();
    const QRectF area = canvas();
    // Box rectangles are in units of a 1920-wide screen. One scale serves both directions because
    // the canvas is 16:9: on a canvas 960 wide s is 0.5, and a box at x 960 starts 480 pixels into
    // it.
    const double s = area.width() / 1920.0;
    const QRectF& r = layout.boxes.at(box).rect;
    return QRectF(area.x() + r.x() * s, area.y() + r.y() * s, r.width() * s, r.height() * s);
}

int LayoutBoxMap::boxAt(QPointF point) const
{
    const int count = int(editor_->settings().boxes.size());
    for (int i = count - 1; i >= 0; --i) {
        if (boxRect(i).contains(point))
            return i;
    }
    return -1;
}

void LayoutBoxMap::mousePressEvent(QMouseEvent* event)
{
    const int box = boxAt(event->position());
    // A press beside the boxes leaves the selection as it was.
    if (box >= 0)
        editor_->selectBox(box);
}

void LayoutBoxMap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = canvas();
    const news::LayoutSettings layout = editor_->settings();
    if (layout.preset.isEmpty()) {
        painter.fillRect(area, QColor(16, 18, 22));
        painter.setPen(QColor(0xA0, 0xA6, 0xAD));
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap,
                         QCoreApplication::translate("tolv::ui::LayoutEditor", "위에서 프리셋을 고르면 이 입력의 레이어가 뉴스 화면 구성이 됩니다."));
        return;
    }

    const QSize pictureSize(int(area.width()), int(area.height()));
    LayoutEditor* editor = editor_;
    const news::BoxPictureProvider pictures = [editor, pictureSize](int box) {
        return layoutui::thumbnail(box < 10 ? editor->boxInput(box) : QUuid(), pictureSize);
    };
    const news::LayoutBackground background = layout.background;
    news::drawLayoutThumbnail(painter, area, layout.preset, layout.style, layout.gap,
                              news::newsTheme(editor_->engine()), pictures, &background, layout.marginsProfile);

    QFont bold = font();
    bold.setWeight(QFont::Bold);
    for (int i = 0; i < layout.boxes.size(); ++i) {
        const QRectF r = boxRect(i);
        const bool selected = i == editor_->selectedBox();
        if (selected || i == hover_) {
            // The hover colour wins over the white of the selection, while the selection sets the
            // width. The rectangle is drawn 1.5 pixels inside the box, half of the widest pen, so
            // the stroke does not spill onto its neighbours.
            QPen pen(i == hover_ ? QColor(0xFF, 0xB0, 0x20) : QColor(Qt::white));
            pen.setWidthF(selected ? 3.0 : 2.0);
            pen.setCapStyle(Qt::SquareCap);
            pen.setJoinStyle(Qt::BevelJoin);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(r.x() + 1.5, r.y() + 1.5, r.width() - 3, r.height() - 3));
        }

        const QRectF badge(r.x() + 6, r.y() + 6, 22, 20);
        QColor shade(Qt::black);
        shade.setAlpha(0xAA);
        painter.fillRect(badge, shade);
        painter.setPen(Qt::white);
        painter.setFont(bold);
        painter.drawText(badge, Qt::AlignCenter, QString::number(i + 1));
        // Back to the plain font before the label is drawn: label() measures and elides with
        // font(), and bold text would not fit its plate.
        painter.setFont(font());

        const Label text = label(i);
        QColor plate(Qt::black);
        plate.setAlpha(0x96);
        painter.fillRect(text.plate, plate);
        painter.drawText(text.textRect, Qt::AlignLeft | Qt::AlignVCenter, text.text);
    }
}

LayoutBoxMap::Label LayoutBoxMap::label(int box) const
{
    const QRectF r = boxRect(box);
    QString text = editor_->inputName(editor_->boxInput(box));
    if (text.isEmpty())
        text = QCoreApplication::translate("tolv::ui::LayoutEditor", "비어 있음");
    const QFontMetrics metrics(font());
    // The 38 pixels are 32 on the left for the number badge and 6 on the right. A box 200 wide
    // leaves 162, so the text is elided to 154 and the plate is at most 162 wide. The floor of 10
    // keeps the elide width positive in a very narrow box.
    const double available = std::max(r.width() - 38, 10.0);
    Label label;
    label.text = metrics.elidedText(text, Qt::ElideRight, int(available - 8));
    label.plate = QRectF(r.x() + 32, r.y() + 6, std::min(double(metrics.horizontalAdvance(label.text) + 8), available), 20);
    label.textRect = QRectF(r.x() + 36, r.y() + 6, available - 4, 20);
    return label;
}

void LayoutBoxMap::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the kind of data is judged here; dragMoveEvent decides by position whether a box is
    // under it.
    if (materialui::canDropOnBox(event->mimeData()))
        event->acceptProposedAction();
}

void LayoutBoxMap::dragMoveEvent(QDragMoveEvent* event)
{
    const int box = boxAt(event->position());
    // Repaints only when the drag crosses into another box, not at each mouse move.
    if (box != hover_) {
        hover_ = box;
        update();
    }
    if (box >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void LayoutBoxMap::dropEvent(QDropEvent* event)
{
    if (dropAt(event->position(), event->mimeData()))
        event->acceptProposedAction();
}

bool LayoutBoxMap::dropAt(QPointF point, const QMimeData* data)
{
    const int box = boxAt(point);
    // The hover ends before any return, so a refused drop also clears the highlight.
    hover_ = -1;
    const QUuid key = inputKeyOf(data);
    update();
    if (box < 0)
        return false;
    if (!key.isNull()) {
        // Selecting first means the refresh that assign() causes already fills the controls for
        // this box.
        editor_->selectBox(box);
        editor_->assign(box, key);
        return true;
    }
    QList<QUuid> created;
    const bool done = materialui::dropOnBox(editor_->engine(), editor_->input(), box, data, &created, nullptr);
    if (done) {
        editor_->selectBox(box);
        // The source label is offered only when the drop created something and the map is on
        // screen; the position is turned into global coordinates for it.
        if (!created.isEmpty() && isVisible())
            materialui::offerSource(editor_->engine(), created, this, mapToGlobal(point.toPoint()));
    }
    return done;
}

} // namespace tolv::ui

#include "moc_layoutboxmap.cpp"
