#include "ui/news/newsgfxui.h"

#include "ui/theme/inputform.h"

#include <QCoreApplication>

#include <QPainter>

namespace tolv::ui::newsgfxui {

QImage typeIcon(bool, const QColor& colour)
{
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(4, 4, 16, 16), 3, 3);
    return image;
}

InputForm* createQuoteForm(QWidget* parent)
{
    return makeNoteForm(QCoreApplication::translate("tolv::ui::newsgfxui", "인용: 준비 중"), parent);
}

InputForm* createNewsBarForm(QWidget* parent)
{
    return makeNoteForm(QCoreApplication::translate("tolv::ui::newsgfxui", "뉴스 바: 준비 중"), parent);
}

} // namespace tolv::ui::newsgfxui
