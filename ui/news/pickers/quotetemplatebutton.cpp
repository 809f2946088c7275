/*
 * Shows the current quote template on a tool button and opens a popup of thumbnails to change it.
 * The popup is built on first request and kept; until then the choice lives in current alone, and
 * the new picker takes it from there. A pick passes through setTemplate(), which updates button
 * and picker, before picked() is emitted.
 */
#include "ui/news/pickers/quotetemplatebutton.h"

#include "news/quotes/quotemodel.h"
#include "ui/news/pickers/quotetemplatepicker.h"

#include <QFrame>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

const QSize kButtonIconSize(64, 36);
const QSize kPopupThumbSize(160, 90);

} // namespace

QuoteTemplateButton::QuoteTemplateButton(QWidget* parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("quoteTemplate"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(kButtonIconSize);
    setPopupMode(QToolButton::InstantPopup);
    setArrowType(Qt::NoArrow);
    setToolTip(tr("모양 고르기: 발언 · 기사 · SNS·메신저 · 데이터 · 기타"));
    connect(this, &QToolButton::clicked, this, &QuoteTemplateButton::showPopup);
    setTemplate(news::QuoteTemplate::Sns);
}

void QuoteTemplateButton::setTemplate(news::QuoteTemplate t)
{
    current = t;
    // A fixed label keeps the button's face as it is; only current and the picker follow the
    // template.
    if (label.isEmpty()) {
        setQuoteTemplateIconLater(this, t, kButtonIconSize);
        setText(news::quoteTemplateDisplayName(t) + QStringLiteral("  ▾"));
    }
    if (popupPicker)
        popupPicker->setCurrent(t);
}

void QuoteTemplateButton::setLabel(const QString& text)
{
    label = text;
    setIcon(QIcon());
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setText(text);
}

QFrame* QuoteTemplateButton::popup()
{
    if (popupFrame)
        return popupFrame;
    // As a child of the button the frame is deleted with it, while Qt::Popup makes it a window of
    // its own that closes on a click outside.
    popupFrame = new QFrame(this, Qt::Popup);
    popupFrame->setObjectName(QStringLiteral("quoteTemplatePopup"));
    popupFrame->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(popupFrame);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* scroll = new QScrollArea(popupFrame);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    popupPicker = new QuoteTemplatePicker(scroll, kPopupThumbSize);
    scroll->setWidget(popupPicker);
    layout->addWidget(scroll);
    popupPicker->setCurrent(current);
    connect(popupPicker, &QuoteTemplatePicker::picked, this, [this](news::QuoteTemplate t) {
        // Hidden and updated before the signal, so a listener finds the popup closed and the new
        // template current.
        popupFrame->hide();
        setTemplate(t);
        emit picked(t);
    });
    return popupFrame;
}

QuoteTemplatePicker* QuoteTemplateButton::picker()
{
    // Called for its side effect: it builds popupPicker if needed.
    popup();
    return popupPicker;
}

void QuoteTemplateButton::showPopup()
{
    QFrame* frame = popup();
    const QScreen* screen = this->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    const QSize hint = popupPicker->sizeHint();
    // Horizontal scrolling is off, so the width must include the vertical scroll bar: a hint of
    // 700 and a bar of 16 give 748.
    const int width =
        std::min(area.width() - 40, style()->pixelMetric(QStyle::PM_ScrollBarExtent) + hint.width() + 32);
    // At most 85 % of the screen, 884 of 1040 px; the rest is reached by scrolling.
    const int height = std::min(hint.height() + 24, int(area.height() * 0.85));
    frame->resize(width, height);
    const QPoint corner = mapToGlobal(QPoint(0, this->height() - 1));
    // On an area from 0 to 1919, a popup 748 wide starts at 1171 at most, so a button at 1500 has
    // it shifted left. The inner max lets the left edge win if the popup does not fit.
    const int x = std::min(std::max(corner.x(), area.left()), std::max(area.left(), area.right() - width));
    const int y = std::min(std::max(corner.y(), area.top()), std::max(area.top(), area.bottom() - height));
    frame->move(x, y);
    frame->show();
}

} // namespace tolv::ui

#include "moc_quotetemplatebutton.cpp"
