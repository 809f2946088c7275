// The measurements behind the automatic colour functions.
#include "video/pictureanalysis.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tolv::video {

namespace {

// The pixels at every step-th column of every step-th row, as a premultiplied
// ARGB32 picture of their own. Only those pixels are copied and converted:
// converting a copy of the gathered pixels gives what converting the whole
// picture and then sampling it would, since the conversion works pixel by
// pixel.
QImage sampleGrid(const QImage& picture, int step)
{
    const int columns = (picture.width() + step - 1) / step;
    const int rows = (picture.height() + step - 1) / step;
    const int depth = picture.depth();
    if (depth % 8 != 0) {
        // One-bit pictures have no whole bytes per pixel: read them one by one.
        QImage grid(columns, rows, QImage::Format_ARGB32_Premultiplied);
        for (int j = 0; j < rows; ++j) {
            auto* out = reinterpret_cast<QRgb*>(grid.scanLine(j));
            for (int i = 0; i < columns; ++i)
                out[i] = qPremultiply(picture.pixel(i * step, j * step));
        }
        return grid;
    }
    const int bytes = depth / 8;
    QImage grid(columns, rows, picture.format());
    if (picture.format() == QImage::Format_Indexed8)
        grid.setColorTable(picture.colorTable());
    for (int j = 0; j < rows; ++j) {
        const uchar* in = picture.constScanLine(j * step);
        uchar* out = grid.scanLine(j);
        if (bytes == 4) {
            const auto* from = reinterpret_cast<const quint32*>(in);
            auto* to = reinterpret_cast<quint32*>(out);
            for (int i = 0; i < columns; ++i)
                to[i] = from[std::size_t(i) * std::size_t(step)];
        } else {
            for (int i = 0; i < columns; ++i)
                std::memcpy(out + std::size_t(i) * std::size_t(bytes),
                            in + std::size_t(i) * std::size_t(step) * std::size_t(bytes), std::size_t(bytes));
        }
    }
    return grid.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

double round3(double v)
{
    return std::round(v * 1000.0) / 1000.0;
}

} // namespace

PictureStats measurePicture(const QImage& picture)
{
    PictureStats stats;
    if (picture.isNull())
        return stats;
    const int step = std::max(1, std::min(picture.width(), picture.height()) / 270);
    const QImage grid = sampleGrid(picture, step);
    for (int j = 0; j < grid.height(); ++j) {
        const auto* row = reinterpret_cast<const QRgb*>(grid.constScanLine(j));
        for (int i = 0; i < grid.width(); ++i) {
            const QRgb p = row[i];
            const int a = qAlpha(p);
            if (a < 128)
                continue;
            const int r = std::min(255, qRed(p) * 255 / a);
            const int g = std::min(255, qGreen(p) * 255 / a);
            const int b = std::min(255, qBlue(p) * 255 / a);
            ++stats.histR[std::size_t(r)];
            ++stats.histG[std::size_t(g)];
            ++stats.histB[std::size_t(b)];
            // std::lround rounds halves away from zero.
            const long y = std::lround(0.2126 * r + 0.7152 * g + 0.0722 * b);
            ++stats.histY[std::size_t(std::clamp(y, 0L, 255L))];
            stats.sumR += r;
            stats.sumG += g;
            stats.sumB += b;
            ++stats.count;
        }
    }
    return stats;
}

int medianOf(QList<int> values)
{
    if (values.isEmpty())
        return 0;
    const auto middle = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

int percentileLevel(const std::array<int, 256>& histogram, int count, double fraction)
{
    const double wanted = double(count) * fraction;
    qint64 running = 0;
    for (int level = 0; level < 256; ++level) {
        running += histogram[std::size_t(level)];
        if (double(running) >= wanted)
            return level;
    }
    return 255;
}

LiftGain autoLiftGain(const PictureStats& stats)
{
    LiftGain result;
    const std::array<const std::array<int, 256>*, 3> histograms{&stats.histR, &stats.histG, &stats.histB};
    for (std::size_t c = 0; c < 3; ++c) {
        const double lo = percentileLevel(*histograms[c], stats.count, kLowFraction) / 255.0;
        double hi = percentileLevel(*histograms[c], stats.count, kHighFraction) / 255.0;
        hi = std::max(hi, lo + 1.0 / 255.0);
        const double lift = std::clamp(-lo / std::max(1.0 - lo, 0.001), -1.0, 1.0);
        const double gain = std::min(1.0 / std::max(lift * (1.0 - hi) + hi, 0.001), 2.0);
        result.lift[c] = round3(lift);
        result.gain[c] = round3(gain);
    }
    return result;
}

Stretch autoStretch(const PictureStats& stats)
{
    const int lo = percentileLevel(stats.histY, stats.count, kLowFraction);
    const int hi = percentileLevel(stats.histY, stats.count, kHighFraction);
    return Stretch{std::min(lo, 254), lo < hi ? hi : std::min(lo + 1, 255)};
}

std::array<int, 3> autoWhiteBalance(const PictureStats& stats)
{
    const double n = std::max(stats.count, 1);
    const double means[3] = {stats.sumR / n, stats.sumG / n, stats.sumB / n};
    const double grey = (means[0] + means[1] + means[2]) / 3.0;
    std::array<int, 3> offsets{};
    for (std::size_t c = 0; c < 3; ++c)
        offsets[c] = int(std::clamp(std::lround(grey - means[c]), -255L, 255L));
    return offsets;
}

QColor borderKeyColour(const QImage& picture)
{
    const int width = picture.width();
    const int height = picture.height();
    if (picture.isNull())
        return QColor(0, 255, 0);
    const int step = std::max(1, height / 135);
    // The band is as wide on the left and right as on the top and bottom.
    const int band = std::max(1, height / 20);
    const QImage grid = sampleGrid(picture, step);
    QList<int> reds, greens, blues;
    for (int j = 0; j < grid.height(); ++j) {
        const int y = j * step;
        const bool edgeRow = y < band || y >= height - band;
        const auto* row = reinterpret_cast<const QRgb*>(grid.constScanLine(j));
        for (int i = 0; i < grid.width(); ++i) {
            const int x = i * step;
            if (!edgeRow && x >= band && x < width - band)
                continue;
            const QRgb p = row[i];
            const int a = qAlpha(p);
            if (a < 200)
                continue;
            reds.append(qRed(p) * 255 / a);
            greens.append(qGreen(p) * 255 / a);
            blues.append(qBlue(p) * 255 / a);
        }
    }
    if (reds.isEmpty())
        return QColor(0, 255, 0);
    return QColor(medianOf(reds), medianOf(greens), medianOf(blues));
}

} // namespace tolv::video
