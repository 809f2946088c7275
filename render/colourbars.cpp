#include "render/colourbars.h"

#include <cmath>

namespace tolv {

namespace {

// Fills columns [x0, x1) of rows [y0, y1); empty and outside parts are skipped.
void fillArea(QImage& image, int x0, int x1, int y0, int y1, QRgb colour)
{
    const QRect area = QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)).intersected(image.rect());
    if (x1 <= x0 || y1 <= y0 || area.isEmpty())
        return;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            line[x] = colour;
    }
}

int roundHalfAway(double v) { return int(std::lround(v)); }

} // namespace

QImage colourBarsImage(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(qRgb(0, 0, 0));
    const int w = size.width();
    const int h = size.height();

    // Side panels are an eighth of the width; seven equal bars between them.
    const double c = w / 8.0;
    const double d = (w - 2.0 * c) / 7.0;
    const auto X = [c, d](double t) { return int(std::ceil(c + t * d - 1e-9)); };
    const int y1 = roundHalfAway(7.0 * h / 12.0);
    const int y2 = roundHalfAway(8.0 * h / 12.0);
    const int y3 = roundHalfAway(9.0 * h / 12.0);
    const int left = X(0);
    const int right = X(7);

    // Row 1: side panels and the seven 75 % bars.
    fillArea(image, 0, left, 0, y1, qRgb(102, 102, 102));
    static const QRgb bars[7] = {qRgb(191, 191, 191), qRgb(191, 191, 0), qRgb(0, 191, 191), qRgb(0, 191, 0),
                                 qRgb(191, 0, 191),   qRgb(191, 0, 0),   qRgb(0, 0, 191)};
    for (int i = 0; i < 7; ++i)
        fillArea(image, X(i), X(i + 1), 0, y1, bars[i]);
    fillArea(image, right, w, 0, y1, qRgb(102, 102, 102));

    // Row 2.
    fillArea(image, 0, left, y1, y2, qRgb(0, 255, 255));
    fillArea(image, X(0), X(1), y1, y2, qRgb(0, 33, 77));
    fillArea(image, X(1), X(7), y1, y2, qRgb(191, 191, 191));
    fillArea(image, right, w, y1, y2, qRgb(0, 0, 255));

    // Row 3 with the grey ramp, one column at a time.
    fillArea(image, 0, left, y2, y3, qRgb(255, 255, 0));
    fillArea(image, X(0), X(1), y2, y3, qRgb(50, 0, 106));
    const int rampWidth = X(7) - X(1);
    for (int k = 0; k < rampWidth; ++k) {
        const int v = roundHalfAway(double(k) * 255.0 / rampWidth);
        fillArea(image, X(1) + k, X(1) + k + 1, y2, y3, qRgb(v, v, v));
    }
    fillArea(image, right, w, y2, y3, qRgb(255, 0, 0));

    // Row 4: panels, white, and the two near-black steps; the rest stays black.
    fillArea(image, 0, left, y3, h, qRgb(38, 38, 38));
    fillArea(image, X(1.5), X(3.5), y3, h, qRgb(255, 255, 255));
    fillArea(image, X(5), X(16.0 / 3.0), y3, h, qRgb(5, 5, 5));
    fillArea(image, X(17.0 / 3.0), X(6), y3, h, qRgb(10, 10, 10));
    fillArea(image, right, w, y3, h, qRgb(38, 38, 38));
    return image;
}

} // namespace tolv
