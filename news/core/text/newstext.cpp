/*
 * Paints text and source labels on a QPainter, with each line of text going through drawText.
 * drawFitted turns a box and an alignment into one anchor per line and hands on the size, weight,
 * tracking and scale of the fit, so lines are drawn in the font they were broken for.
 * drawSourceLabel paints a plate with up to two words on one baseline; renderSourceLabel prepares
 * a transparent, scaled image and lets drawSourceLabel fill it.
 */
#include "news/core/text/newstext.h"

#include "news/core/newsgrid.h"
#include "news/core/newslook.h"
#include "news/core/sourcelabel.h"
#include "news/core/text/textfit.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace tolv::news {

namespace {

// The x a line starts from in a box for the alignment.
double anchorX(const QRectF& box, Qt::Alignment align)
{
    if (align & Qt::AlignHCenter)
        return box.center().x();
    if (align & Qt::AlignRight)
        return box.right();
    return box.left();
}

} // namespace

void drawText(QPainter& painter, const QString& text, QPointF anchor, int pixelSize, int weight,
              const QColor& colour, double tracking, double scale, Qt::Alignment align)
{
    if (text.isEmpty())
        return;
    const QFont font = newsFont(pixelSize, weight, tracking);
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    double left = anchor.x();
    if (align & Qt::AlignHCenter)
        left -= scale * width / 2.0;
    else if (align & Qt::AlignRight)
        left -= scale * width;
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    // Moving the origin before scaling keeps the line's left end in place; the other way round the
    // squeeze would shift the position too.
    painter.translate(left, anchor.y());
    if (scale != 1.0)
        painter.scale(scale, 1.0);
    painter.drawText(QPointF(0.0, 0.0), text);
    painter.restore();
}

void drawFitted(QPainter& painter, const FitResult& fit, const QRectF& box, const QColor& colour,
                Qt::Alignment align, bool centreVertically)
{
    if (fit.lines.isEmpty() || fit.size < 1)
        return;
    const double height = fit.lineHeight > 0 ? double(fit.lineHeight) : 1.35 * fit.size;
    // Lines taller than the box stick out evenly at both ends: two lines of 64 in a box of 100
    // start 14 above it.
    const double top = centreVertically ? box.top() + (box.height() - height * fit.lines.size()) / 2.0 : box.top();
    const double x = anchorX(box, align);
    const QFontMetricsF metrics(newsFont(fit.size, fit.weight, fit.tracking));
    // Centres ascent plus descent in the line: height 60, ascent 40 and descent 10 put the
    // baseline at 45, with 5 free above and below.
    const double inLine = (height + metrics.ascent() - metrics.descent()) / 2.0;
    for (qsizetype i = 0; i < fit.lines.size(); ++i)
        drawText(painter, fit.lines.at(i), QPointF(x, top + double(i) * height + inLine), fit.size, fit.weight,
                 colour, fit.tracking, fit.scale, align);
}

void drawSourceLabel(QPainter& painter, const SourceLabelLayout& label, const Theme& theme, const QRectF& box)
{
    if (label.kind.isEmpty() && label.text.isEmpty())
        return;
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    QColor plate = theme.surface;
    plate.setAlphaF(0.88f);
    painter.setBrush(plate);
    painter.drawRoundedRect(box, 3.0, 3.0, Qt::AbsoluteSize);

    const QFontMetricsF metrics(newsFont(label.pixelSize, 500, 0.0));
    const double baseline = box.top() + (box.height() + metrics.ascent() - metrics.descent()) / 2.0;
    double x = box.left() + label.padLeft;
    if (!label.kind.isEmpty()) {
        drawText(painter, label.kind, QPointF(x, baseline), label.pixelSize, typeStyle(TextRole::SourceName).weight,
                 theme.accentText, 0.0, label.scale, Qt::AlignLeft);
        // kindWidth and gap are taken as widths before the squeeze, so both shrink with the word
        // just drawn.
        x += (label.kindWidth + label.gap) * label.scale;
    }
    if (!label.text.isEmpty())
        drawText(painter, label.text, QPointF(x, baseline), label.pixelSize, typeStyle(TextRole::SourceDetail).weight,
                 theme.ink, 0.0, label.scale, Qt::AlignLeft);
    painter.restore();
}

QImage renderSourceLabel(const SourceLabelLayout& label, const Theme& theme, QSize outputSize)
{
    // A label without a size has nothing to scale to (and would scale the
    // painter by infinity).
    if (outputSize.width() < 1 || outputSize.height() < 1 || (label.kind.isEmpty() && label.text.isEmpty())
        || !(label.width > 0.0) || !(label.height > 0.0))
        return QImage();
    const int width = std::max(1, int(std::ceil(outputSize.width() / kReferenceWidth * label.width)));
    const int height = std::max(1, int(std::ceil(outputSize.height() / kReferenceHeight * label.height)));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The factors come from the rounded-up sizes, so the label fills the image to its edges; x and
    // y may differ slightly.
    painter.scale(width / label.width, height / label.height);
    drawSourceLabel(painter, label, theme, QRectF(0.0, 0.0, label.width, label.height));
    return image;
}

} // namespace tolv::news
