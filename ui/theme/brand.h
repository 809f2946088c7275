#pragma once
// The product's mark, painted at any size: a purple rounded square with a
// white dot and two white rings; and the two-colour word mark (the product
// name, then a feature's own word in the mark's purple).
//
// Threads: GUI thread only.

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QLabel;
class QPainter;
class QWidget;

namespace tolv::ui::brand {

// Paints the mark filling rect; the painter's state is kept.
void drawMark(QPainter& painter, const QRectF& rect);
// A transparent pixmap of size logical pixels square with the mark; a ratio
// below 1 counts as 1.
QPixmap markPixmap(int size, double devicePixelRatio);
// The product name in colour (an invalid colour: in the label's own text
// colour), a blank and the word in #855bfb, both escaped.
QString wordmarkHtml(const QString& word, const QColor& colour);
// A new rich-text label under parent showing wordmarkHtml in the bold UI font.
QLabel* wordmarkLabel(const QString& word, int pixelSize, const QColor& colour, QWidget* parent);

} // namespace tolv::ui::brand
