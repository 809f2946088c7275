#include "graphics/blur.h"

#include <bit>
#include <cmath>
#include <vector>

namespace tolv::news {

namespace {

// A window wider than this changes nothing more that a picture could show,
// and keeps every channel's running sum inside 32 bits.
constexpr int kMaxRadius = 1 << 20;

// Integer division of a window sum by the window length d = 2r + 1, exact
// for every sum of d 8-bit values (at most 255 d).
//
// A quotient q = (sum * m) >> k with m = floor(2^k / d) + 1 is exact when
// the reciprocal's error, at most sum / 2^k < 255 d / 2^k, stays below 1 / d,
// that is when 255 d^2 < 2^k. Windows below 128 keep their sums in 16 bits
// and take k = 16 + floor(log2 d) (then m is below 2^16, as d is odd, and
// 255 d^2 < 2^15 d < 2^k); windows below 4096 take k = 32; wider ones divide.
struct Divide16 {
    using Sum = quint16;
    quint32 reciprocal;
    int shift;
    quint32 operator()(Sum sum) const { return ((quint32(sum) * reciprocal) >> 16) >> shift; }
};
struct Divide32 {
    using Sum = quint32;
    quint32 reciprocal;
    quint32 operator()(Sum sum) const { return quint32((quint64(sum) * reciprocal) >> 32); }
};
struct PlainDivide {
    using Sum = quint32;
    quint32 length;
    quint32 operator()(Sum sum) const { return sum / length; }
};

// The box filter on every channel byte at once: n positions along the
// filter's direction, each holding `lanes` bytes (the channels of a run of
// pixels), `from` and `to` bytes between successive positions. Lane by lane
// the output at i is the sum over the clamped window i - r .. i + r divided
// by its length; the window sum runs along, gaining the byte that enters
// and losing the one that leaves. Reads src only and writes dst only, so
// the loops over the lanes are vectorised.
template <class Divide>
void filterLanes(const quint8* src, qsizetype from, quint8* dst, qsizetype to, int n, int lanes, int r,
                 typename Divide::Sum* __restrict sums, Divide divide)
{
    using Sum = typename Divide::Sum;
    const auto add = [sums, lanes](const quint8* __restrict line, quint32 times) {
        for (int j = 0; j < lanes; ++j)
            sums[j] = Sum(sums[j] + line[j] * times);
    };
    std::fill(sums, sums + lanes, Sum(0));
    // The window of position 0: r + 1 copies of the first, then the next r.
    add(src, quint32(r) + 1);
    const int inside = std::min(r, n - 1);
    for (int k = 1; k <= inside; ++k)
        add(src + from * k, 1);
    if (r > inside)
        add(src + from * (n - 1), quint32(r - inside));

    for (int i = 0; i < n; ++i) {
        quint8* __restrict out = dst + to * i;
        for (int j = 0; j < lanes; ++j)
            out[j] = quint8(divide(sums[j]));
        const quint8* __restrict in = src + from * std::min(i + r + 1, n - 1);
        const quint8* __restrict gone = src + from * std::max(i - r, 0);
        // Modular: the sum stays exact though the step may wrap.
        for (int j = 0; j < lanes; ++j)
            sums[j] = Sum(sums[j] + in[j] - gone[j]);
    }
}

// Pixels of `count` rows (a band) turned over the diagonal into positions of
// `count` pixels each, and back.
void turnBand(const quint32* pixels, qsizetype stride, int w, int count, quint32* band)
{
    constexpr int kTile = 16;
    for (int x0 = 0; x0 < w; x0 += kTile) {
        const int x1 = std::min(x0 + kTile, w);
        for (int k = 0; k < count; ++k) {
            const quint32* row = pixels + stride * k;
            for (int x = x0; x < x1; ++x)
                band[qsizetype(x) * count + k] = row[x];
        }
    }
}

void unturnBand(const quint32* band, int w, int count, quint32* pixels, qsizetype stride)
{
    constexpr int kTile = 16;
    for (int x0 = 0; x0 < w; x0 += kTile) {
        const int x1 = std::min(x0 + kTile, w);
        for (int k = 0; k < count; ++k) {
            quint32* row = pixels + stride * k;
            for (int x = x0; x < x1; ++x)
                row[x] = band[qsizetype(x) * count + k];
        }
    }
}

// Rows are filtered in bands of this many rows, turned so that the band's
// pixels at one column lie side by side; columns in strips of this many
// pixels. Both keep their work inside the processor's caches.
constexpr int kBandRows = 16;
constexpr int kStripPixels = 64;

template <class Divide>
void blurPasses(quint32* pixels, int w, int h, qsizetype stride, int r, Divide divide)
{
    // One scratch area for the whole call: a band turned and filtered, or a
    // strip filtered, and the window sums.
    const qsizetype bandSize = qsizetype(w) * kBandRows;
    const qsizetype stripSize = qsizetype(h) * kStripPixels;
    std::vector<quint32> scratch(size_t(std::max(2 * bandSize, stripSize)));
    quint32* first = scratch.data();
    quint32* second = first + bandSize;
    std::vector<typename Divide::Sum> sums(size_t(4 * std::max(kBandRows, kStripPixels)));
    const qsizetype rowBytes = stride * qsizetype(sizeof(quint32));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; y += kBandRows) {
            const int count = std::min(kBandRows, h - y);
            quint32* rows = pixels + stride * y;
            const qsizetype position = qsizetype(count) * 4;
            turnBand(rows, stride, w, count, first);
            filterLanes(reinterpret_cast<const quint8*>(first), position, reinterpret_cast<quint8*>(second), position,
                        w, int(position), r, sums.data(), divide);
            unturnBand(second, w, count, rows, stride);
        }
        for (int x = 0; x < w; x += kStripPixels) {
            const int count = std::min(kStripPixels, w - x);
            const qsizetype lanes = qsizetype(count) * 4;
            quint8* strip = reinterpret_cast<quint8*>(pixels + x);
            filterLanes(strip, rowBytes, reinterpret_cast<quint8*>(first), lanes, h, int(lanes), r, sums.data(), divide);
            for (int y = 0; y < h; ++y)
                std::copy_n(reinterpret_cast<const quint8*>(first) + lanes * y, lanes, strip + rowBytes * y);
        }
    }
}

} // namespace

void blurImage(QImage& image, double radius)
{
    const double scaled = std::round(radius / 1.7);
    if (image.isNull() || !(scaled >= 1.0))
        return;
    const int r = scaled > kMaxRadius ? kMaxRadius : int(scaled);
    if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_RGB32)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);

    quint32* pixels = reinterpret_cast<quint32*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(quint32));
    const quint32 length = quint32(2 * r + 1);
    const int w = image.width();
    const int h = image.height();
    if (length < 128) {
        const int shift = std::bit_width(length) - 1;
        blurPasses(pixels, w, h, stride, r, Divide16{quint32((quint64(1) << (16 + shift)) / length + 1), shift});
    } else if (length < 4096) {
        blurPasses(pixels, w, h, stride, r, Divide32{quint32((quint64(1) << 32) / length + 1)});
    } else {
        blurPasses(pixels, w, h, stride, r, PlainDivide{length});
    }
}

} // namespace tolv::news
