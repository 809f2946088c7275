#pragma once
// What the GPU tests under a display share: rows per back end, a gradient
// picture, and the comparison of a GPU picture with the CPU compositor's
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
#include <QString>
#include <QTest>

#include <functional>

#include <algorithm>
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

// An opaque gradient from dark red at the top left to teal.
inline QImage gradientPicture(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height() / 3.0);
    gradient.setColorAt(0.0, QColor(120, 20, 30));
    gradient.setColorAt(1.0, QColor(20, 160, 150));
    painter.fillRect(image.rect(), gradient);
    return image;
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
