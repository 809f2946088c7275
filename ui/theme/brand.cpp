#include "ui/theme/brand.h"

#include "ui/theme/theme.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace tolv::ui::brand {

void drawMark(QPainter& painter, const QRectF& rect)
{
    // Designed on a square of 256 units.
    const double d = rect.width() / 256.0;
    const QPointF c = rect.center();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    QLinearGradient face(rect.topLeft(), rect.bottomRight());
    face.setColorAt(0, QColor(0x85, 0x5b, 0xfb));
    face.setColorAt(1, QColor(0x5b, 0x1e, 0xcf));
    painter.setBrush(face);
    painter.drawRoundedRect(rect, 57.6 * d, 57.6 * d);

    painter.setBrush(Qt::white);
    painter.drawEllipse(c, 26 * d, 26 * d);

    painter.setBrush(Qt::NoBrush);
    QColor ring(Qt::white);
    ring.setAlphaF(0.85f);
    painter.setPen(QPen(ring, 20 * d, Qt::SolidLine, Qt::SquareCap));
    painter.drawEllipse(c, 62 * d, 62 * d);
    ring.setAlphaF(0.5f);
    painter.setPen(QPen(ring, 14 * d, Qt::SolidLine, Qt::SquareCap));
    painter.drawEllipse(c, 98 * d, 98 * d);
    painter.restore();
}

QPixmap markPixmap(int size, double devicePixelRatio)
{
    const double ratio = std::max(devicePixelRatio, 1.0);
    const int side = int(size * ratio + 0.5);
    QPixmap pixmap(side, side);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    drawMark(painter, QRectF(0, 0, size, size));
    return pixmap;
}

QString wordmarkHtml(const QString& word, const QColor& colour)
{
    const QString name = QCoreApplication::applicationName().toHtmlEscaped();
    const QString wordSpan = QStringLiteral("<span style=\"color:%1\">%2</span>")
                                 .arg(QStringLiteral("#855bfb"), word.toHtmlEscaped());
    // Without a colour the name takes the label's own text colour, the one
    // its page gives its labels (dark on a light pane, light on a dark one).
    if (!colour.isValid())
        return QStringLiteral("<span>%1</span> %2").arg(name, wordSpan);
    return QStringLiteral("<span style=\"color:%1\">%2</span> %3").arg(colour.name(), name, wordSpan);
}

QLabel* wordmarkLabel(const QString& word, int pixelSize, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setText(wordmarkHtml(word, colour));
    label->setFont(theme::uiFont(pixelSize, true));
    label->setAccessibleName(QCoreApplication::applicationName() + QLatin1Char(' ') + word);
    return label;
}

} // namespace tolv::ui::brand
