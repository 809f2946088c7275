#pragma once
// What the vision tests share: the stand-in models make_models.py writes
// into the build tree, and comparisons of coordinates within a tolerance.

#include <QFile>
#include <QRectF>
#include <QString>
#include <cmath>

namespace tolv::vision::test {

#ifdef ZEVO_VISION_TEST_MODELS
inline QByteArray readModel(const char* name)
{
    QFile file(QStringLiteral(ZEVO_VISION_TEST_MODELS "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
#endif

inline bool near(double a, double b, double tolerance = 1e-6)
{
    return std::abs(a - b) <= tolerance;
}

inline bool nearRect(const QRectF& a, const QRectF& b, double tolerance = 1e-6)
{
    return near(a.x(), b.x(), tolerance) && near(a.y(), b.y(), tolerance) && near(a.width(), b.width(), tolerance)
           && near(a.height(), b.height(), tolerance);
}

} // namespace tolv::vision::test
