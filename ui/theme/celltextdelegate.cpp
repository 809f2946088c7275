#include "ui/theme/celltextdelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QWidget>

namespace tolv::ui {

size_t qHash(const CellTextDelegate::Key& key, size_t seed)
{
    return qHashMulti(seed, key.text, key.font, key.size.width(), key.size.height(), key.alignment, key.direction,
                      key.features, key.elide, key.decorationSelected);
}

CellTextDelegate::CellTextDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

CellTextDelegate::~CellTextDelegate() = default;

namespace {

// A cell the style draws as a background and text: no check box, no icon,
// not being edited, no alternatives (U+009C) for the eliding to pick from.
bool plainTextCell(const QStyleOptionViewItem& option)
{
    const auto features = option.features
        & ~QStyleOptionViewItem::ViewItemFeatures(QStyleOptionViewItem::Alternate | QStyleOptionViewItem::WrapText);
    return features == QStyleOptionViewItem::HasDisplay && !(option.state & QStyle::State_Editing)
        && !option.text.isEmpty() && !option.text.contains(QChar(0x9c));
}

// Lines of that width from the top; past maxHeight (when positive) it stops
// after the line whose next one would not fit and gives that line's number,
// else -1.
int layLines(QTextLayout& layout, int width, int maxHeight)
{
    int cut = -1;
    qreal height = 0;
    layout.beginLayout();
    for (int i = 0;; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
        if (maxHeight > 0 && height + line.height() > maxHeight) {
            cut = layout.createLine().isValid() ? i : -1;
            break;
        }
    }
    layout.endLayout();
    return cut;
}

} // namespace

// The style's own steps for such a cell: the text's rectangle less the focus
// frame margins; the text laid out in lines of that width (a vertically
// centred text only as far as the rectangle's height); the block aligned in
// the rectangle, lines above the rectangle skipped, and the text cut after
// the last line shown, which is elided when it is too wide, when lines
// follow it that do not fit or when less than half of the next line would
// show. That text is what is drawn, laid out again when it is not the
// whole text.
CellTextDelegate::Laid CellTextDelegate::layOut(const QStyleOptionViewItem& option, const QStyle* style) const
{
    const QWidget* widget = option.widget;
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect area
        = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget).adjusted(margin, 0, -margin, 0);
    QTextOption textOption;
    textOption.setWrapMode(option.features & QStyleOptionViewItem::WrapText ? QTextOption::WordWrap
                                                                            : QTextOption::ManualWrap);
    textOption.setTextDirection(option.direction);
    textOption.setAlignment(QStyle::visualAlignment(option.direction, option.displayAlignment));

    auto whole = std::make_shared<QTextLayout>(option.text, option.font);
    whole->setTextOption(textOption);
    // The layouts keep their glyphs (by default one drops them once laid
    // out and shapes its text again at every drawing).
    whole->setCacheEnabled(true);
    const bool centred = option.displayAlignment & Qt::AlignVCenter;
    const int cut = layLines(*whole, area.width(), centred ? area.height() : -1);
    const QRect box = QStyle::alignedRect(Qt::LayoutDirectionAuto, option.displayAlignment,
                                          whole->boundingRect().size().toSize(), area);
    QPointF at(area.x(), box.top());
    QString shown;
    const QFontMetrics metrics(option.font);
    qreal height = 0;
    const int lines = whole->lineCount();
    for (int i = 0; i < lines; ++i) {
        const QTextLine line = whole->lineAt(i);
        height += line.height();
        if (height + box.top() <= area.top()) {
            at.ry() += line.height();
            continue;
        }
        const bool wide = line.naturalTextWidth() > area.width();
        bool last = cut == i;
        if (!wide && i + 1 < lines) {
            const int halfNext = int(height + whole->lineAt(i + 1).height() / 2);
            if (halfNext + box.top() > area.height() + area.top())
                last = true;
        }
        QString part = option.text.mid(line.textStart(), line.textLength());
        if (wide || last) {
            if (last) {
                if (part.endsWith(QChar::LineSeparator))
                    part.chop(1);
                part += QChar(0x2026);
            }
            shown += metrics.elidedText(part, option.textElideMode, area.width());
            if (i < lines - 1 && !shown.endsWith(QChar::LineSeparator))
                shown += QChar::LineSeparator;
        } else {
            shown += part;
        }
        if (height + box.top() >= area.bottom() || (cut >= 0 && cut == i))
            break;
    }

    const QPointF offset = at - QPointF(option.rect.topLeft());
    // A text shown whole is drawn as laid out; an elided or cut one again.
    if (cut < 0 && shown == option.text)
        return {std::move(whole), offset};
    auto drawn = std::make_shared<QTextLayout>(shown, option.font);
    drawn->setTextOption(textOption);
    drawn->setCacheEnabled(true);
    layLines(*drawn, area.width(), -1);
    return {std::move(drawn), offset};
}

void CellTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    if (!plainTextCell(cell)) {
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        return;
    }
    const Key key{cell.text,
                  cell.font,
                  cell.rect.size(),
                  int(cell.displayAlignment),
                  int(cell.direction),
                  int(cell.features),
                  int(cell.textElideMode),
                  cell.showDecorationSelected};
    auto found = kept_.constFind(key);
    if (found == kept_.constEnd()) {
        if (kept_.size() >= kMaxKept)
            kept_.clear();
        found = kept_.insert(key, layOut(cell, style));
    }

    // The style draws the cell without its text, then the text goes on with
    // the pen and clip the style would have used.
    QStyleOptionViewItem bare = cell;
    bare.text.clear();
    bare.features &= ~QStyleOptionViewItem::ViewItemFeatures(QStyleOptionViewItem::HasDisplay);
    style->drawControl(QStyle::CE_ItemViewItem, &bare, painter, widget);
    QPalette::ColorGroup group = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(cell.state & QStyle::State_Active))
        group = QPalette::Inactive;
    painter->save();
    painter->setClipRect(cell.rect);
    painter->setPen(
        cell.palette.color(group, cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    found->layout->draw(painter, QPointF(cell.rect.topLeft()) + found->at);
    painter->restore();
}

} // namespace tolv::ui
