#pragma once
// What the style tests share: a look from its spec text, and the ways they
// compare pictures.

#include "graphics/catalogue.h"

#include <QImage>

#include <cmath>

namespace tolv::graphics::styletest {

// The look of a spec text over the defaults (a bad text gives the defaults).
inline GraphicSettings lookOf(const QString& spec)
{
    GraphicSettings look;
    parseSpec(spec, look, nullptr, nullptr, defaults());
    return look;
}

// Red, green and blue added up.
inline int luma(QRgb p)
{
    return qRed(p) + qGreen(p) + qBlue(p);
}

// The mean difference of the channels of two pictures of one size.
inline double difference(const QImage& a, const QImage& b)
{
    double sum = 0.0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qRed(p[x]) - qRed(q[x])) + std::abs(qGreen(p[x]) - qGreen(q[x]))
                + std::abs(qBlue(p[x]) - qBlue(q[x]));
    }
    return sum / (3.0 * a.width() * a.height());
}

} // namespace tolv::graphics::styletest
