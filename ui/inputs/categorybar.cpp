/*
 * Draws and runs a strip of category chips with a search button and an optional replay tab; the
 * empty part of the strip is a handle for resizing. Positions are worked out afresh from the chip
 * order, the names and the width, and painting, hit tests, tooltips and drops share those
 * rectangles. The widget keeps view state, while names live in Categories and results leave as
 * signals. The keyboard focus is a position in the chip order, whereas the selected, hovered,
 * renamed and drop target chips are category numbers, with -1 for none in the last three.
 */
#include "ui/inputs/categorybar.h"

#include "ui/inputs/inputtile.h"
#include "ui/kit/categories.h"
#include "ui/kit/panels.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QToolTip>
#include <QValidator>

#include <algorithm>

namespace tolv::ui {

namespace {

// A category name as the editor may hold it: at most 8 name units once its
// white space is simplified. Longer text cannot be typed at all.
class NameValidator : public QValidator {
public:
    using QValidator::QValidator;

    // Measures a simplified copy and leaves the typed text as it is. There is no Intermediate
    // answer, so the line edit refuses the excess key and does not hold back returnPressed or
    // editingFinished over half-valid text.
    State validate(QString& input, int&) const override
    {
        return Categories::nameUnits(input.simplified()) < 9 ? Acceptable : Invalid;
    }
};

QString replayTabText()
{
    // A free function has no tr() of its own, so the context is spelled out. It has to match the
    // class name for the text to be found among the translations of the bar.
    return QCoreApplication::translate("tolv::ui::CategoryBar", "인스턴트 리플레이");
}

QString keyFormat()
{
    return QLatin1String(InputTile::kKeyMime);
}

// Chips this wide or narrower show a centred name and no colour mark.
constexpr int kWideChip = 43;

} // namespace

CategoryBar::CategoryBar(QWidget* parent)
    : QWidget(parent)
{
    // Qt does not clear the background with this attribute, so paintEvent() must fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(24);
    // Without tracking, move events arrive only while a button is held, and neither the hover
    // colour nor the cursor would follow the mouse.
    setMouseTracking(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::TabFocus);
}

// The x position where the space for chips, search button and search text ends: the left edge of
// the replay tab, or 4 pixels short of the right border.
int CategoryBar::room() const
{
    return replayShown_ ? replayTabRect().left() : width() - 4;
}

int CategoryBar::chipWidth() const
{
    const QList<int> order = Categories::chipOrder();
    // Names are measured in the font of the selected chip, for all chips alike, so that a new
    // selection does not shift the row. The chip order must not be empty, since its size is a
    // divisor below.
    const QFontMetrics metrics(theme::uiFont(12, true));
    int widest = 0;
    for (int category : order)
        widest = std::max(widest, metrics.horizontalAdvance(Categories::name(category)));
    // The steps join without a jump: a widest name of 31 gives 56, 60 gives 85, and from 85 on it
    // stays at 110.
    const int preferred = widest < 31 ? 56 : widest < 85 ? widest + 25 : 110;
    const int n = int(order.size());
    // Takes off 3 pixels per chip and 36 for the search button and margins. Six chips in a room of
    // 450 get (450 - 18 - 36) / 6 = 66 each, and the search button then ends at 439. The lower
    // limit of 34 wins on a narrow bar, where the row can run past room().
    const int share = (room() - 3 * n - 36) / n;
    return std::max(34, std::min(preferred, share));
}

QRect CategoryBar::chipRect(int category) const
{
    // Chips are placed by their position in the order, not by category number. An unknown category
    // gets a null rectangle, which contains no point. With chips 56 wide, position 2 starts at 2 +
    // 2 * 59 = 120.
    const int position = int(Categories::chipOrder().indexOf(category));
    if (position < 0)
        return QRect();
    const int w = chipWidth();
    return QRect(2 + position * (w + 3), 1, w, 20);
}

QRect CategoryBar::searchRect() const
{
    const QRect last = chipRect(Categories::chipOrder().last());
    return QRect(last.x() + last.width() + 4, 1, 22, 20);
}

QRect CategoryBar::replayTabRect() const
{
    const int t = std::max(96, QFontMetrics(theme::uiFont(12)).horizontalAdvance(replayTabText()));
    // The tab ends 4 pixels before the right border whatever its text: with a width of 800 and t
    // at 96 it starts at 668 and is 128 wide.
    return QRect(width() - 36 - t, 1, 32 + t, 20);
}

QString CategoryBar::chipText(int category) const
{
    const int w = chipWidth();
    // Wide chips give 23 pixels to the colour mark and margins, narrow ones 10, so a chip of 56
    // leaves 33 for the name. The font below must be the one paintChip() uses, or the text would
    // be cut at the wrong place.
    const int room = std::max(0, w - (w > kWideChip ? 23 : 10));
    return QFontMetrics(theme::uiFont(12, category == selected_))
        .elidedText(Categories::name(category), Qt::ElideRight, room);
}

// Returns -1 in the 3 pixel gaps between chips as well as outside the row.
int CategoryBar::categoryAt(const QPoint& point) const
{
    for (int category : Categories::chipOrder()) {
        if (chipRect(category).contains(point))
            return category;
    }
    return -1;
}

bool CategoryBar::onControl(const QPoint& point) const
{
    return (replayShown_ && replayTabRect().contains(point)) || categoryAt(point) >= 0 || searchRect().contains(point);
}

// Ignores a category that is not in the order, and announces one that is already selected again.
// The new selection is stored before the signal, so a slot that asks the bar sees it.
void CategoryBar::selectCategory(int category)
{
    if (!Categories::chipOrder().contains(category))
        return;
    selected_ = category;
    update();
    emit categorySelected(category);
}

// Showing or hiding the tab changes room() and with it the chip widths at the next paint.
void CategoryBar::setReplayTab(bool shown, bool lit)
{
    replayShown_ = shown;
    replayLit_ = lit;
    update();
}

void CategoryBar::setSearchText(const QString& text)
{
    search_ = text;
    update();
}

void CategoryBar::showChipMenu(int category, const QPoint& globalPoint)
{
    QMenu menu(this);
    if (Categories::renamable(category)) {
        connect(menu.addAction(tr("이름 바꾸기")), &QAction::triggered, this, [this, category] { startRename(category); });
        QAction* reset = menu.addAction(tr("기본 이름으로 (%1)").arg(Categories::defaultName(category)));
        reset->setEnabled(Categories::isCustom(category));
        connect(reset, &QAction::triggered, this, [this, category] { resetName(category); });
        menu.addSeparator();
        QAction* all = menu.addAction(tr("모든 카테고리 이름을 기본값으로"));
        all->setEnabled(Categories::anyCustom());
        connect(all, &QAction::triggered, this, &CategoryBar::resetAllNames);
    } else {
        menu.addAction(tr("고정 카테고리라 이름을 바꿀 수 없습니다"))->setEnabled(false);
    }
    // exec() returns only after the menu is closed, so the menu can live on the stack while its
    // actions run.
    menu.exec(globalPoint);
}

void CategoryBar::startRename(int category)
{
    if (!Categories::renamable(category))
        return;
    // A rename still open on another chip is saved first, before the shared editor gets a new
    // place and text.
    finishRename(true);
    if (!editor_) {
        editor_ = new QLineEdit(this);
        editor_->setObjectName(QStringLiteral("categoryNameEditor"));
        editor_->setValidator(new NameValidator(editor_));
        editor_->setMaxLength(8);
        editor_->setFont(theme::uiFont(12));
        editor_->setFrame(false);
        connect(editor_, &QLineEdit::returnPressed, this, &CategoryBar::commitRename);
        // This signal comes on Return as well as on loss of focus. The test on renaming_ makes it
        // do nothing once the rename is over.
        connect(editor_, &QLineEdit::editingFinished, this, [this] {
            if (renaming_ >= 0)
                commitRename();
        });
        editor_->installEventFilter(this);
    }
    const QRect chip = chipRect(category);
    // On a wide chip the editor starts after the colour mark, which ends at 14; on a narrow one it
    // takes nearly the full width. A chip at x 2 with width 56 gives left 19 and an editor width
    // of 36.
    const int left = chip.left() + (chip.width() > kWideChip ? 17 : 2);
    editor_->setGeometry(left, chip.top() + 1, chip.x() + chip.width() - 3 - left, chip.height() - 2);
    const theme::Palette& colours = theme::palette();
    // Set anew for each rename, because the border takes the colour of the category and the editor
    // is reused.
    editor_->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; padding: 0 2px; }")
                               .arg(colours.base.name(), colours.text.name(), Categories::colour(category).name()));
    renaming_ = category;
    editor_->setText(Categories::name(category));
    editor_->selectAll();
    editor_->show();
    editor_->setFocus();
    update();
}

void CategoryBar::finishRename(bool commit)
{
    if (renaming_ < 0)
        return;
    const int category = renaming_;
    // Cleared before hide(), because hiding takes the focus from the editor and fires
    // editingFinished. With the old value still in place that would commit a second time, or save
    // a name that Escape had just dropped.
    renaming_ = -1;
    const QString text = editor_->text();
    editor_->hide();
    if (commit) {
        const QList<QString> names = Categories::withName(category, text);
        // An unchanged name is neither stored nor announced, so leaving the editor without typing
        // has no effect outside the bar.
        if (names != Categories::customNames()) {
            Categories::setCustomNames(names);
            emit categoryNamesChanged(names);
        }
    }
    update();
}

void CategoryBar::resetName(int category)
{
    if (!Categories::isCustom(category))
        return;
    // An empty name stands for the default one.
    const QList<QString> names = Categories::withName(category, QString());
    Categories::setCustomNames(names);
    emit categoryNamesChanged(names);
    update();
}

void CategoryBar::resetAllNames()
{
    if (!Categories::anyCustom())
        return;
    Categories::setCustomNames({});
    update();
    // Sends the list as Categories now holds it, not the empty list that was passed in.
    emit categoryNamesChanged(Categories::customNames());
}

bool CategoryBar::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const int category = categoryAt(help->pos());
    if (category >= 0) {
        const QString name = Categories::name(category);
        const QString tip = Categories::renamable(category) ? tr("%1 — 오른쪽 클릭: 이름 바꾸기").arg(name)
                                                            : tr("%1 (고정 카테고리)").arg(name);
        // The rectangle ties the tip to its chip: Qt hides it when the mouse leaves that area, so
        // the next chip can show its own.
        QToolTip::showText(help->globalPos(), tip, this, chipRect(category));
    } else if (searchRect().contains(help->pos())) {
        QToolTip::showText(help->globalPos(), tr("입력 검색"), this, searchRect());
    } else {
        QToolTip::hideText();
    }
    return true;
}

bool CategoryBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        finishRename(false);
        // Gives the keyboard back to the bar. The focus reason is not a Tab one, so focusInEvent()
        // leaves the focused chip where it was.
        setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CategoryBar::mousePressEvent(QMouseEvent* event)
{
    // The right button belongs to contextMenuEvent(); handled here as well, it would also select
    // the chip or start a search.
    if (event->button() == Qt::RightButton)
        return;
    const QPoint point = event->position().toPoint();
    // The tab is tested before the chips because it is painted over them when a narrow bar makes
    // the row run underneath.
    if (replayShown_ && replayTabRect().contains(point)) {
        emit replayTabClicked();
        return;
    }
    if (searchRect().contains(point)) {
        emit searchRequested();
        return;
    }
    const int category = categoryAt(point);
    if (category >= 0) {
        focus_ = int(Categories::chipOrder().indexOf(category));
        selectCategory(category);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        // Global coordinates are used because the bar itself may move while it is dragged, which
        // would distort positions relative to it.
        dragY_ = qRound(event->globalPosition().y());
    }
}

void CategoryBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && dragging_) {
        dragging_ = false;
        emit resizeDragFinished();
    }
}

void CategoryBar::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_) {
        const int y = qRound(event->globalPosition().y());
        if (y != dragY_) {
            // Sends the step since the last signal, not the total: going from 500 to 503 and then
            // 510 gives 3 and 7. A positive step means downwards.
            emit resizeDragged(y - dragY_);
            dragY_ = y;
        }
        return;
    }
    const QPoint point = event->position().toPoint();
    const int category = categoryAt(point);
    if (category != hover_) {
        hover_ = category;
        update();
    }
    setCursor(onControl(point) ? Qt::ArrowCursor : Qt::SizeVerCursor);
}

void CategoryBar::keyPressEvent(QKeyEvent* event)
{
    const QList<int> order = Categories::chipOrder();
    const int last = int(order.size()) - 1;
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: selectCategory(order.at(focus_)); break;
    case Qt::Key_Home: focus_ = 0; break;
    case Qt::Key_End: focus_ = last; break;
    case Qt::Key_Left: focus_ = std::max(0, focus_ - 1); break;
    case Qt::Key_Right: focus_ = std::min(last, focus_ + 1); break;
    // These two keys return early, without the update() at the end, as they open an editor or a
    // menu and leave the focused chip unchanged. Left and Right stop at the ends of the row
    // instead of wrapping round.
    case Qt::Key_F2: startRename(order.at(focus_)); return;
    case Qt::Key_Menu: {
        const int category = order.at(focus_);
        showChipMenu(category, mapToGlobal(chipRect(category).bottomLeft()));
        return;
    }
    default: QWidget::keyPressEvent(event); return;
    }
    update();
}

void CategoryBar::focusInEvent(QFocusEvent* event)
{
    // Coming in by Tab starts at the selected chip, or at the first if the selection is not in the
    // order. Other ways of getting focus keep the last position.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        focus_ = std::max(0, int(Categories::chipOrder().indexOf(selected_)));
    update();
}

void CategoryBar::focusOutEvent(QFocusEvent*)
{
    update();
}

void CategoryBar::leaveEvent(QEvent*)
{
    hover_ = -1;
    update();
}

void CategoryBar::paintChip(QPainter& painter, int category, int position) const
{
    const theme::Palette& colours = theme::palette();
    const QRect chip = chipRect(category);
    const QColor colour = Categories::colour(category);
    const bool selected = category == selected_;
    const bool focused = hasFocus() && position == focus_;
    const bool target = category == dropTarget_;
    // Selection outranks focus and hover, and a drop target is marked by its ring alone.
    const QColor face = selected ? colour : (focused || category == hover_) ? colours.buttonHover : colours.button;
    painter.setPen(Qt::NoPen);
    painter.setBrush(face);
    painter.drawRoundedRect(QRectF(chip), 3, 3);
    if (focused || target) {
        painter.setPen(QPen((target || selected) ? QColor(Qt::white) : colour, target ? 2.0 : 1.5));
        painter.setBrush(Qt::NoBrush);
        // Pulled in by half of the 1.5 pen width so that the ring stays inside the chip.
        painter.drawRoundedRect(QRectF(chip).adjusted(0.75, 0.75, -0.75, -0.75), 3, 3);
    }
    const bool wide = chip.width() > kWideChip;
    if (wide && !selected) {
        // The division is between whole numbers: rows 1 and 20 give 10, so the mark runs from 6.5
        // to 14.5.
        const qreal middle = (chip.top() + chip.bottom()) / 2;
        painter.setPen(category == 0 ? QPen(colours.border, 1.0) : QPen(Qt::NoPen));
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(chip.left() + 6, middle - 3.5, 8, 8), 2, 2);
    }
    // The editor lies over the name during a rename, so face, ring and mark are still drawn but
    // the text is left out.
    if (category == renaming_)
        return;
    const int start = chip.left() + (wide ? 19 : 6);
    const QRect textRect(start, chip.top(), chip.x() + chip.width() - 5 - start, chip.height());
    QColor ink = colours.text;
    if (selected) {
        const QColor dark(0x0b, 0x0d, 0x0f);
        // Takes white or near-black, whichever stands out more against the category colour; white
        // wins a tie.
        ink = theme::contrastRatio(Qt::white, colour) >= theme::contrastRatio(dark, colour) ? QColor(Qt::white) : dark;
    }
    painter.setPen(ink);
    painter.setFont(theme::uiFont(12, selected));
    painter.drawText(textRect, (wide ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter, chipText(category));
}

void CategoryBar::paintEvent(QPaintEvent*)
{
    const theme::Palette& colours = theme::palette();
    QPainter painter(this);
    painter.fillRect(rect(), colours.window);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QList<int> order = Categories::chipOrder();
    for (int position = 0; position < order.size(); ++position)
        paintChip(painter, order.at(position), position);
    painter.setRenderHint(QPainter::Antialiasing, false);

    const QRect search = searchRect();
    painter.fillRect(search, colours.button);
    painter.setPen(colours.border);
    painter.setBrush(Qt::NoBrush);
    // A one pixel outline reaches one pixel beyond the width and height given to drawRect(), hence
    // the smaller rectangle.
    painter.drawRect(search.adjusted(0, 0, -1, -1));
    icons::draw(painter, icons::Icon::Search, QRectF(search).adjusted(3, 2, -3, -2), colours.text);

    const int searchRight = search.x() + search.width();
    // The pixels left between the search button and the end of the room. Below 27 the search text
    // is not drawn at all; with 100 it gets a span of 85.
    const int t = room() - searchRight;
    if (!search_.isEmpty() && t >= 27) {
        const QFont font = theme::uiFont(12);
        painter.setFont(font);
        painter.setPen(colours.text);
        const QRect span(searchRight + 6, 0, t - 15, height());
        painter.drawText(span, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(font).elidedText(search_, Qt::ElideRight, t - 14));
    }

    if (replayShown_) {
        const QRect tab = replayTabRect();
        const QColor ink = replayLit_ ? QColor(0x06, 0x20, 0x1b) : QColor(Qt::white);
        painter.fillRect(tab, replayLit_ ? QColor(0x2e, 0xc4, 0xb6) : colours.button);
        icons::draw(painter, icons::Icon::Undo, QRectF(tab.left() + 4, tab.top() + 2, 16, 16), ink);
        painter.setFont(theme::uiFont(12));
        painter.setPen(ink);
        painter.drawText(tab.adjusted(22, 0, 0, 0), Qt::AlignCenter, replayTabText());
    }

    painter.fillRect(0, height() - 3, width(), 3, colours.line);
}

void CategoryBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width moves the chips away from under the editor, so an open rename is closed and its
    // text saved, not lost.
    finishRename(true);
}

void CategoryBar::contextMenuEvent(QContextMenuEvent* event)
{
    const int category = categoryAt(event->pos());
    if (category >= 0)
        showChipMenu(category, event->globalPos());
}

void CategoryBar::dragEnterEvent(QDragEnterEvent* event)
{
    // Decides by format alone, wherever the pointer enters. If this were refused over a gap, no
    // move events would follow to find a chip.
    if (event->mimeData()->hasFormat(keyFormat()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CategoryBar::dragMoveEvent(QDragMoveEvent* event)
{
    const int category = event->mimeData()->hasFormat(keyFormat()) ? categoryAt(event->position().toPoint()) : -1;
    if (category != dropTarget_) {
        dropTarget_ = category;
        update();
    }
    if (category >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void CategoryBar::dragLeaveEvent(QDragLeaveEvent*)
{
    dropTarget_ = -1;
    update();
}

void CategoryBar::dropEvent(QDropEvent* event)
{
    // A drop is not followed by a leave event, so the highlight has to be cleared here, also when
    // the drop is then refused.
    dropTarget_ = -1;
    update();
    const int category = categoryAt(event->position().toPoint());
    const QByteArray key = event->mimeData()->data(keyFormat());
    if (category < 0 || key.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The dragged data is the input's key as text. The bar does not move the input itself; it
    // reports the key and the category.
    emit inputDroppedOnCategory(QUuid::fromString(QLatin1String(key)), category);
}

PanelKind categoryBarPanelKind()
{
    // The panel context is not used, so the bar starts without a link to the engine. The parent
    // owns the new widget.
    return {QStringLiteral("categoryBar"), QCoreApplication::translate("tolv::ui::CategoryBar", "카테고리"),
            [](PanelContext&, QWidget* parent) -> QWidget* { return new CategoryBar(parent); }};
}

} // namespace tolv::ui

#include "moc_categorybar.cpp"
