#include "media/encode/yuvconvert.h"

#include "video/pixelprocess.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// The row loops are plain loops the compiler vectorises; on x86 they are
// built twice, for AVX2 and for the baseline, and picked at load time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TOLV_YUV_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TOLV_YUV_CLONES
#endif

namespace tolv::media {

namespace {

// Rows a band takes at least, so that a small picture stays on one thread.
constexpr int kMinBand = 16;

struct Weights {
    double kr;
    double kb;
    double kg() const { return 1.0 - kr - kb; }
};

Weights weightsOf(bool bt709)
{
    return bt709 ? Weights{0.2126, 0.0722} : Weights{0.299, 0.114};
}

int32_t fixed(double value, double one)
{
    return int32_t(std::lround(value * one));
}

// Q16 factors of R, G and B.
struct FromRgb {
    int32_t y[3];
    int32_t yBase; // the luma offset and the rounding
    int32_t u[3];
    int32_t v[3];
};

FromRgb fromRgbOf(YuvColours colours, PixelOrder order)
{
    const Weights w = weightsOf(colours.bt709);
    const double ys = colours.fullRange ? 1.0 : 219.0 / 255.0;
    const double cs = colours.fullRange ? 1.0 : 224.0 / 255.0;
    const int yOffset = colours.fullRange ? 0 : 16;
    const double one = 65536.0;
    FromRgb f{};
    f.y[0] = fixed(w.kr * ys, one);
    f.y[1] = fixed(w.kg() * ys, one);
    f.y[2] = fixed(w.kb * ys, one);
    f.yBase = (yOffset << 16) + 32768;
    const double ub = 2.0 * (1.0 - w.kb);
    const double vr = 2.0 * (1.0 - w.kr);
    f.u[0] = fixed(-w.kr / ub * cs, one);
    f.u[1] = fixed(-w.kg() / ub * cs, one);
    f.u[2] = fixed(0.5 * cs, one);
    f.v[0] = fixed(0.5 * cs, one);
    f.v[1] = fixed(-w.kg() / vr * cs, one);
    f.v[2] = fixed(-w.kb / vr * cs, one);
    // The row loops weigh bytes 0, 1 and 2: for B, G, R the factors of red
    // and blue trade places.
    if (order == PixelOrder::Bgra) {
        std::swap(f.y[0], f.y[2]);
        std::swap(f.u[0], f.u[2]);
        std::swap(f.v[0], f.v[2]);
    }
    return f;
}

// One row's luma.
TOLV_YUV_CLONES void lumaRow(const uint32_t* __restrict px, int n, FromRgb f, uint8_t* __restrict luma)
{
    for (int x = 0; x < n; ++x) {
        const int32_t r = int32_t(px[x] & 0xff);
        const int32_t g = int32_t((px[x] >> 8) & 0xff);
        const int32_t b = int32_t((px[x] >> 16) & 0xff);
        luma[x] = uint8_t(std::clamp((f.y[0] * r + f.y[1] * g + f.y[2] * b + f.yBase) >> 16, 0, 255));
    }
}

// R, G and B of one row filtered 1-3-3-1 across the columns around each
// chroma sample: for sample i, pixels at[2i] to at[2i + 3] (at is the row
// from one pixel before the sample's first column). R and B are added in the
// two halves of one word (eight weights of 255 and then eight rows of those
// stay below 65536).
TOLV_YUV_CLONES void filterColumns(const uint32_t* __restrict at, int n, uint32_t* __restrict rb,
                                   uint32_t* __restrict g)
{
    constexpr uint32_t kRb = 0x00ff00ffu;
    for (int i = 0; i < n; ++i) {
        const uint32_t p0 = at[2 * i];
        const uint32_t p1 = at[2 * i + 1];
        const uint32_t p2 = at[2 * i + 2];
        const uint32_t p3 = at[2 * i + 3];
        rb[i] = (p0 & kRb) + 3 * ((p1 & kRb) + (p2 & kRb)) + (p3 & kRb);
        g[i] = ((p0 >> 8) & 0xff) + 3 * (((p1 >> 8) & 0xff) + ((p2 >> 8) & 0xff)) + ((p3 >> 8) & 0xff);
    }
}

// 1-3-3-1 of four column-filtered rows (64 times the colour), then the
// chroma factors, into U and V bytes a step apart.
TOLV_YUV_CLONES void chromaRow(const uint32_t* const* __restrict rows, int n, FromRgb f, uint8_t* __restrict u,
                               uint8_t* __restrict v, int step)
{
    constexpr int32_t bias = (128 << 22) + (1 << 21);
    const uint32_t* rb0 = rows[0];
    const uint32_t* g0 = rows[1];
    const uint32_t* rb1 = rows[2];
    const uint32_t* g1 = rows[3];
    const uint32_t* rb2 = rows[4];
    const uint32_t* g2 = rows[5];
    const uint32_t* rb3 = rows[6];
    const uint32_t* g3 = rows[7];
    for (int i = 0; i < n; ++i) {
        const uint32_t rb = rb0[i] + 3 * (rb1[i] + rb2[i]) + rb3[i];
        const auto r = int32_t(rb & 0xffff);
        const auto b = int32_t(rb >> 16);
        const auto g = int32_t(g0[i] + 3 * (g1[i] + g2[i]) + g3[i]);
        u[i * step] = uint8_t(std::clamp((f.u[0] * r + f.u[1] * g + f.u[2] * b + bias) >> 22, 0, 255));
        v[i * step] = uint8_t(std::clamp((f.v[0] * r + f.v[1] * g + f.v[2] * b + bias) >> 22, 0, 255));
    }
}

void fromRgbBand(const uint8_t* pixels, int stride, const FromRgb& f, const YuvPlanes& to, int k0, int k1)
{
    const int w = to.width; // even, at least 8
    const int h = to.height;
    const int cw = w / 2;
    const bool pairs = to.v == nullptr;
    // A ring of the column-filtered colour of four luma rows.
    std::vector<uint32_t> ring(size_t(8 * cw));
    const auto slot = [&](int row) { return ring.data() + ((row + 4) & 3) * 2 * cw; };
    // Filters luma row `row` (edges repeated) into its ring slot; writes its
    // luma when the row belongs to this band.
    const auto takeRow = [&](int row) {
        const int source = std::clamp(row, 0, h - 1);
        const auto* px = reinterpret_cast<const uint32_t*>(pixels + std::ptrdiff_t(source) * stride);
        if (row == source && row >= 2 * k0 && row < 2 * k1)
            lumaRow(px, w, f, to.y + std::ptrdiff_t(row) * to.yStride);
        uint32_t* rb = slot(row);
        uint32_t* g = rb + cw;
        // The first and the last sample reach past the row's edges, which
        // repeat; the ones between read the row where it is.
        const uint32_t first[4] = {px[0], px[0], px[1], px[2]};
        const uint32_t last[4] = {px[w - 3], px[w - 2], px[w - 1], px[w - 1]};
        filterColumns(first, 1, rb, g);
        filterColumns(px + 1, cw - 2, rb + 1, g + 1);
        filterColumns(last, 1, rb + cw - 1, g + cw - 1);
    };
    takeRow(2 * k0 - 1);
    takeRow(2 * k0);
    for (int k = k0; k < k1; ++k) {
        takeRow(2 * k + 1);
        takeRow(2 * k + 2);
        const uint32_t* rows[8];
        for (int j = 0; j < 4; ++j) {
            rows[2 * j] = slot(2 * k - 1 + j);
            rows[2 * j + 1] = rows[2 * j] + cw;
        }
        uint8_t* u = to.u + std::ptrdiff_t(k) * to.uStride;
        uint8_t* v = pairs ? u + 1 : to.v + std::ptrdiff_t(k) * to.vStride;
        chromaRow(rows, cw, f, u, v, pairs ? 2 : 1);
    }
}

TOLV_YUV_CLONES void interleave(const uint8_t* __restrict u, const uint8_t* __restrict v, int n,
                                uint8_t* __restrict uv)
{
    for (int i = 0; i < n; ++i) {
        uv[2 * i] = u[i];
        uv[2 * i + 1] = v[i];
    }
}

} // namespace

void copyYuv420(const YuvPlanes& from, const YuvPlanes& to, YuvRows rows)
{
    const int w = from.width;
    const int h = from.height;
    const int cw = (w + 1) / 2;
    const int ch = (h + 1) / 2;
    const int top = std::clamp(rows.top, 0, h);
    const int bottom = std::clamp(rows.bottom, top, h);
    for (int y = top; y < bottom; ++y)
        std::copy_n(from.y + std::ptrdiff_t(y) * from.yStride, w, to.y + std::ptrdiff_t(y) * to.yStride);
    const int chromaBottom = bottom == h ? ch : bottom / 2;
    for (int y = top / 2; y < chromaBottom; ++y) {
        const uint8_t* u = from.u + std::ptrdiff_t(y) * from.uStride;
        const uint8_t* v = from.v + std::ptrdiff_t(y) * from.vStride;
        if (to.v) {
            std::copy_n(u, cw, to.u + std::ptrdiff_t(y) * to.uStride);
            std::copy_n(v, cw, to.v + std::ptrdiff_t(y) * to.vStride);
        } else {
            interleave(u, v, cw, to.u + std::ptrdiff_t(y) * to.uStride);
        }
    }
}

bool rgbaToYuvCovers(int width, int height)
{
    return width >= 8 && height >= 6 && width % 2 == 0 && height % 2 == 0;
}

YuvRows yuvRowsWritten(YuvRows changed, int height)
{
    const int top = std::clamp(changed.top, 0, height);
    const int bottom = std::clamp(changed.bottom, top, height);
    if (top == bottom)
        return {top, top};
    // Chroma row k filters luma rows 2k - 1 to 2k + 2.
    const int k0 = top <= 1 ? 0 : (top - 1) / 2;
    const int k1 = std::min((height + 1) / 2, bottom / 2 + 1);
    return {2 * k0, std::min(height, 2 * k1)};
}

void rgbaToYuv(const uint8_t* pixels, int stride, YuvColours colours, const YuvPlanes& to, PixelOrder order,
               YuvRows rows)
{
    if (!rgbaToYuvCovers(to.width, to.height))
        return;
    const FromRgb f = fromRgbOf(colours, order);
    const YuvRows written = yuvRowsWritten(rows, to.height);
    const int k0 = written.top / 2;
    const int k1 = (written.bottom + 1) / 2;
    if (k1 <= k0)
        return;
    tolv::video::forBands(k1 - k0, kMinBand / 2,
                          [&](int b0, int b1) { fromRgbBand(pixels, stride, f, to, k0 + b0, k0 + b1); });
}

} // namespace tolv::media
