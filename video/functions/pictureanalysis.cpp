// The measurements behind the automatic colour functions.
#include "video/functions/pictureanalysis.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace tolv::video {

namespace {

// One channel of a float pixel as an 8-bit level, as Qt's conversion gives
// it: clamped to 0..1 (not-a-number counts as 0), scaled by 255 and rounded
// with halves up, without the library call of std::lround.
int floatLevel(float v)
{
    if (!(v > 0.0f))
        return 0;
    if (v >= 1.0f)
        return 255;
    const float scaled = v * 255.0f;
    const int whole = int(scaled);
    return scaled - float(whole) >= 0.5f ? whole + 1 : whole;
}

// Pixel x of a scan line of four 32-bit floats (red, green, blue, alpha) as
// premultiplied ARGB32; straight pixels are premultiplied in float first, as
// Qt does.
template <bool Straight> struct FloatPixel {
    QRgb operator()(const uchar* line, std::size_t x) const
    {
        const float* pixel = reinterpret_cast<const float*>(line) + 4 * x;
        float r = pixel[0];
        float g = pixel[1];
        float b = pixel[2];
        const float a = pixel[3];
        if constexpr (Straight) {
            r *= a;
            g *= a;
            b *= a;
        }
        return qRgba(floatLevel(r), floatLevel(g), floatLevel(b), floatLevel(a));
    }
};

// Hands every step-th row, reduced to every step-th pixel, to take(row
// number, pixels, count); read(scan line, column) gives one pixel in
// premultiplied ARGB32. Only the sampled pixels are read.
template <typename Read, typename Take>
void forEachReadRow(const QImage& picture, int step, int columns, int rows, Read read, Take take)
{
    const std::size_t bytes = std::size_t(picture.depth() / 8);
    std::vector<QRgb> line(static_cast<std::size_t>(columns));
    for (int j = 0; j < rows; ++j) {
        const uchar* in = picture.constScanLine(j * step);
        const uchar* next = j + 1 < rows ? picture.constScanLine((j + 1) * step) : in;
        for (int i = 0; i < columns; ++i) {
            const std::size_t x = std::size_t(i) * std::size_t(step);
            __builtin_prefetch(next + x * bytes);
            line[std::size_t(i)] = read(in, x);
        }
        take(j, line.data(), columns);
    }
}

// Hands every step-th row of the picture, reduced to every step-th pixel and
// in premultiplied ARGB32, to take(row number, pixels, count).
// Premultiplied ARGB32 and the 32-bit float formats are read pixel by pixel,
// the float ones rounded exactly as Qt's conversion rounds them. Other
// formats have only the sampled pixels copied and converted by Qt, a few rows
// at a time: converting the gathered pixels gives what converting the whole
// picture and then sampling it would, since the conversion works pixel by
// pixel. The buffers stay small, so they come from the heap again and again
// rather than as fresh pages from the system. Either way the same pixel of
// the next sampled row is fetched into the cache ahead of its turn: in a
// large picture each sample lies on its own cache line.
template <typename Take> void forEachSampledRow(const QImage& picture, int step, Take take)
{
    const int columns = (picture.width() + step - 1) / step;
    const int rows = (picture.height() + step - 1) / step;
    switch (picture.format()) {
    case QImage::Format_ARGB32_Premultiplied:
        forEachReadRow(
            picture, step, columns, rows,
            [](const uchar* in, std::size_t x) { return reinterpret_cast<const QRgb*>(in)[x]; }, take);
        return;
    case QImage::Format_RGBA32FPx4:
        forEachReadRow(picture, step, columns, rows, FloatPixel<true>(), take);
        return;
    // Qt keeps the stored alpha of RGBX pixels as it is: read them as
    // premultiplied ones.
    case QImage::Format_RGBA32FPx4_Premultiplied:
    case QImage::Format_RGBX32FPx4:
        forEachReadRow(picture, step, columns, rows, FloatPixel<false>(), take);
        return;
    default:
        break;
    }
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
            const int row = first + k;
            const uchar* in = picture.constScanLine(row * step);
            const uchar* next = row + 1 < rows ? picture.constScanLine((row + 1) * step) : in;
            uchar* out = data + k * lineBytes;
            const std::size_t stride = std::size_t(step) * std::size_t(bytes);
            if (bytes == 4) {
                const auto* from = reinterpret_cast<const quint32*>(in);
                auto* to = reinterpret_cast<quint32*>(out);
                for (int i = 0; i < columns; ++i) {
                    __builtin_prefetch(next + std::size_t(i) * stride);
                    to[i] = from[std::size_t(i) * std::size_t(step)];
                }
            } else {
                for (int i = 0; i < columns; ++i) {
                    __builtin_prefetch(next + std::size_t(i) * stride);
                    std::memcpy(out + std::size_t(i) * std::size_t(bytes), in + std::size_t(i) * stride,
                                std::size_t(bytes));
                }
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

// 2^24 / a rounded up, for every alpha a: level * 255 * kReciprocal[a] >> 24
// is level * 255 / a, without a division per channel.
constexpr std::array<quint32, 256> kReciprocal = [] {
    std::array<quint32, 256> table{};
    for (quint32 a = 1; a < 256; ++a)
        table[a] = ((quint32(1) << 24) + a - 1) / a;
    return table;
}();

// The straight level of a premultiplied channel: level * 255 / alpha.
int straightLevel(int level, int alpha)
{
    return int((quint64(quint32(level) * 255u) * kReciprocal[std::size_t(alpha)]) >> 24);
}

// Checked here for every level and alpha: the product and shift give the quotient.
constexpr bool straightLevelsExact()
{
    for (quint32 a = 1; a < 256; ++a) {
        for (quint32 level = 0; level < 256; ++level) {
            if (((quint64(level * 255u) * kReciprocal[a]) >> 24) != level * 255u / a)
                return false;
        }
    }
    return true;
}
static_assert(straightLevelsExact());

// std::lround for 0 <= v < 2^52 without the library call: halves round up.
// The fraction v - floor(v) is exact in that range.
long roundHalfUp(double v)
{
    const long whole = long(v);
    return v - double(whole) >= 0.5 ? whole + 1 : whole;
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
            const int r = std::min(255, straightLevel(qRed(p), a));
            const int g = std::min(255, straightLevel(qGreen(p), a));
            const int b = std::min(255, straightLevel(qBlue(p), a));
            ++stats.histR[std::size_t(r)];
            ++stats.histG[std::size_t(g)];
            ++stats.histB[std::size_t(b)];
            const long y = roundHalfUp(0.2126 * r + 0.7152 * g + 0.0722 * b);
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
            reds.append(straightLevel(qRed(p), a));
            greens.append(straightLevel(qGreen(p), a));
            blues.append(straightLevel(qBlue(p), a));
        }
    });
    if (reds.isEmpty())
        return QColor(0, 255, 0);
    return QColor(medianOf(reds), medianOf(greens), medianOf(blues));
}

} // namespace tolv::video
