// The measurements behind the automatic colour functions.
#include "video/pictureanalysis.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace tolv::video {

namespace {

// Hands every step-th row of the picture, reduced to every step-th pixel and
// in premultiplied ARGB32, to take(row number, pixels, count). Only those
// pixels are copied and converted, a few rows at a time: converting the
// gathered pixels gives what converting the whole picture and then sampling
// it would, since the conversion works pixel by pixel. The buffers stay
// small, so they come from the heap again and again rather than as fresh
// pages from the system.
template <typename Take> void forEachSampledRow(const QImage& picture, int step, Take take)
{
    const int columns = (picture.width() + step - 1) / step;
    const int rows = (picture.height() + step - 1) / step;
    const int depth = picture.depth();
    if (depth % 8 != 0) {
        // One-bit pictures have no whole bytes per pixel: read them one by one.
        std::vector<QRgb> line(static_cast<std::size_t>(columns));
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < columns; ++i)
                line[std::size_t(i)] = qPremultiply(picture.pixel(i * step, j * step));
            take(j, line.data(), columns);
        }
        return;
    }
    const int bytes = depth / 8;
    // Scan lines of a picture on outside memory must start 32-bit aligned.
    const qsizetype lineBytes = (qsizetype(columns) * bytes + 3) & ~qsizetype(3);
    constexpr qsizetype kChunkBytes = 32 * 1024;
    const int chunkRows = int(std::clamp<qsizetype>(kChunkBytes / (qsizetype(columns) * std::max(bytes, 4)), 1, rows));
    std::vector<quint32> buffer(std::size_t((lineBytes * chunkRows + 3) / 4));
    auto* data = reinterpret_cast<uchar*>(buffer.data());
    const QList<QRgb> colours = picture.colorTable();
    for (int first = 0; first < rows; first += chunkRows) {
        const int count = std::min(chunkRows, rows - first);
        for (int k = 0; k < count; ++k) {
            const uchar* in = picture.constScanLine((first + k) * step);
            uchar* out = data + k * lineBytes;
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
        QImage chunk(data, columns, count, lineBytes, picture.format());
        if (!colours.isEmpty())
            chunk.setColorTable(colours);
        const QImage converted = chunk.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int k = 0; k < count; ++k)
            take(first + k, reinterpret_cast<const QRgb*>(converted.constScanLine(k)), columns);
    }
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
    forEachSampledRow(picture, step, [&stats](int, const QRgb* row, int columns) {
        for (int i = 0; i < columns; ++i) {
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
    });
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
    QList<int> reds, greens, blues;
    forEachSampledRow(picture, step, [&](int j, const QRgb* row, int columns) {
        const int y = j * step;
        const bool edgeRow = y < band || y >= height - band;
        for (int i = 0; i < columns; ++i) {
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
    });
    if (reds.isEmpty())
        return QColor(0, 255, 0);
    return QColor(medianOf(reds), medianOf(greens), medianOf(blues));
}

} // namespace tolv::video
