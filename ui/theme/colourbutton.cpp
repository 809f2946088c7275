#include "ui/theme/colourbutton.h"

#include "ui/theme/theme.h"

#include <QColorDialog>
#include <QPainter>

namespace tolv::ui {

ColourButton::ColourButton(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(46, 20);
    setCursor(Qt::PointingHandCursor);
}

void ColourButton::setColour(const QColor& colour)
{
    colour_ = colour;
    update();
}

void ColourButton::mousePressEvent(QMouseEvent*)
{
    if (!isEnabled())
        return;
    const QColor picked = QColorDialog::getColor(colour_, this, QString());
    if (picked.isValid())
        setColour(picked);
}

void ColourButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect rect(0, 0, width() - 1, height() - 1);
    painter.fillRect(rect, colour_);
    painter.setPen(QPen(theme::palette().border, 1));
    painter.drawRect(rect);
}

} // namespace tolv::ui

#include "moc_colourbutton.cpp"
