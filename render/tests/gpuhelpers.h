#pragma once
// What the GPU tests under a display share: rows per back end, a gradient
// picture, a green-screen picture, LUT files, and the comparison of a GPU picture with the CPU compositor's
// picture of the same scene. The two differ by a few levels where the GPU
// blends in floating point and QPainter in 8 bits, and by a fraction of a
// pixel where each samples a picture that changes fast (trilinear from
// mipmaps against bilinear), so edges are left out.

#include "render/gpudevice.h"
#include "video/tests/fakeframesource.h"

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QString>
#include <QTest>

#include <functional>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace tolv::test {

inline QString backendName(RhiBackend backend)
{
    return backend == RhiBackend::Vulkan ? "Vulkan" : "OpenGL";
}

// One row per back end, tagged with its name and `name`, the back end in the
// first column; `more` adds the other columns.
inline void addBackendRows(const QString& name, const std::function<void(QTestData&)>& more = {})
{
    for (const RhiBackend backend : {RhiBackend::Vulkan, RhiBackend::OpenGL}) {
        const QString tag = name.isEmpty() ? backendName(backend) : backendName(backend) + " " + name;
        QTestData& row = QTest::newRow(qPrintable(tag)) << int(backend);
        if (more)
            more(row);
    }
}

// An opaque gradient, by default from dark red at the top left to teal.
inline QImage gradientPicture(QSize size, const QColor& from = QColor(120, 20, 30),
                              const QColor& to = QColor(20, 160, 150))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height() / 3.0);
    gradient.setColorAt(0.0, from);
    gradient.setColorAt(1.0, to);
    painter.fillRect(image.rect(), gradient);
    return image;
}

// A figure (a shaded disc with a greenish patch of spill) before a green
// screen of (20, 190, 40).
inline QImage screenPicture(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(20, 190, 40));
    QPainter painter(&image);
    const QPointF centre(size.width() * 0.5, size.height() * 0.5);
    const double radius = size.height() * 0.4;
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0.0, QColor(230, 180, 150));
    gradient.setColorAt(1.0, QColor(120, 60, 40));
    painter.setBrush(gradient);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(centre, radius, radius);
    painter.fillRect(QRectF(size.width() * 0.5, size.height() * 0.3, size.width() * 0.1, size.height() * 0.4),
                     QColor(110, 170, 90));
    return image;
}

// A colour transform that no channel leaves alone, within 0 to 1 (the GPU's
// LUT atlas holds clamped bytes, the CPU's table the values as read).
inline void lutCurve(double r, double g, double b, double out[3])
{
    out[0] = std::pow(r, 0.7) * 0.9 + 0.05 * b;
    out[1] = 0.2 + 0.6 * g * g + 0.1 * r;
    out[2] = 0.9 - 0.8 * b + 0.1 * g;
}

// lutCurve as a .cube text of n steps.
inline QByteArray lutCubeText(int n)
{
    QByteArray text = "TITLE \"test\"\nLUT_3D_SIZE " + QByteArray::number(n) + '\n';
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                double out[3];
                lutCurve(double(r) / (n - 1), double(g) / (n - 1), double(b) / (n - 1), out);
                text += QByteArray::number(out[0], 'f', 6) + ' ' + QByteArray::number(out[1], 'f', 6) + ' '
                    + QByteArray::number(out[2], 'f', 6) + '\n';
            }
    return text;
}

// lutCurve as a grid picture of n steps (n a perfect square).
inline QImage lutGridPicture(int n)
{
    const int s = int(std::lround(std::sqrt(double(n))));
    QImage grid(n * s, n * s, QImage::Format_RGB32);
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g) {
            auto* line = reinterpret_cast<QRgb*>(grid.scanLine((b / s) * n + g)) + (b % s) * n;
            for (int r = 0; r < n; ++r) {
                double out[3];
                lutCurve(double(r) / (n - 1), double(g) / (n - 1), double(b) / (n - 1), out);
                const auto byte = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
                line[r] = qRgb(byte(out[0]), byte(out[1]), byte(out[2]));
            }
        }
    return grid;
}

constexpr int kEdgeStep = 2;
constexpr int kEdgeRadius = 4;

// Empty when the GPU picture matches the CPU picture within `tolerance` per
// channel away from edges, else what differs. A pixel counts as near an edge
// when either picture changes by more than kEdgeStep in a channel between
// two neighbours within kEdgeRadius pixels of it. A comparison that leaves
// out more than two thirds of the picture fails: it compares nothing.
inline QString difference(const QImage& cpuPicture, const QImage& gpuPicture, int tolerance)
{
    const QImage cpu = cpuPicture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage gpu = gpuPicture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (cpu.size() != gpu.size())
        return QStringLiteral("size %1x%2 against %3x%4")
            .arg(gpu.width())
            .arg(gpu.height())
            .arg(cpu.width())
            .arg(cpu.height());
    const int w = cpu.width(), h = cpu.height();
    const auto at = [w](int x, int y) { return size_t(y) * size_t(w) + size_t(x); };
    const auto pixel = [&cpu](int x, int y) { return reinterpret_cast<const QRgb*>(cpu.constScanLine(y))[x]; };

    std::vector<char> edge(size_t(w) * size_t(h), 0);
    for (const QImage* picture : {&cpu, &gpu}) {
        for (int y = 0; y < h; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(picture->constScanLine(y));
            const QRgb* next = y + 1 < h ? reinterpret_cast<const QRgb*>(picture->constScanLine(y + 1)) : nullptr;
            for (int x = 0; x < w; ++x) {
                if (x + 1 < w && !near(line[x], line[x + 1], kEdgeStep))
                    edge[at(x, y)] = edge[at(x + 1, y)] = 1;
                if (next && !near(line[x], next[x], kEdgeStep))
                    edge[at(x, y)] = edge[at(x, y + 1)] = 1;
            }
        }
    }
    // Widen the edges by the radius, along rows and then along columns.
    std::vector<char> wide(edge.size(), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!edge[at(x, y)])
                continue;
            for (int dx = std::max(0, x - kEdgeRadius); dx <= std::min(w - 1, x + kEdgeRadius); ++dx)
                wide[at(dx, y)] = 1;
        }
    }
    edge.assign(edge.size(), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!wide[at(x, y)])
                continue;
            for (int dy = std::max(0, y - kEdgeRadius); dy <= std::min(h - 1, y + kEdgeRadius); ++dy)
                edge[at(x, dy)] = 1;
        }
    }

    int compared = 0, wrong = 0;
    QString first;
    for (int y = 0; y < h; ++y) {
        const QRgb* g = reinterpret_cast<const QRgb*>(gpu.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (edge[at(x, y)])
                continue;
            ++compared;
            if (near(g[x], pixel(x, y), tolerance))
                continue;
            if (wrong++ == 0)
                first = QStringLiteral("at (%1, %2) %3 against %4")
                            .arg(x)
                            .arg(y)
                            .arg(QColor::fromRgba(g[x]).name(QColor::HexArgb),
                                 QColor::fromRgba(pixel(x, y)).name(QColor::HexArgb));
        }
    }
    if (wrong > 0)
        return QStringLiteral("%1 of %2 pixels away from edges differ, first %3").arg(wrong).arg(compared).arg(first);
    // A comparison that passes over most of the picture compares nothing.
    if (compared < w * h / 3)
        return QStringLiteral("only %1 of %2 pixels are away from edges").arg(compared).arg(w * h);
    return QString();
}

} // namespace tolv::test
