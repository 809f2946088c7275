#include "media/yuvconvert.h"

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

FromRgb fromRgbOf(YuvColours colours)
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
    return f;
}

// One row's luma, into luma when it is set.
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
// chroma sample, edge columns repeated: padded holds the row's pixels from
// index 1, its first pixel again at 0 and its last twice past the end.
TOLV_YUV_CLONES void filterColumns(const uint32_t* __restrict padded, int n, int16_t* __restrict r,
                                   int16_t* __restrict g, int16_t* __restrict b)
{
    for (int i = 0; i < n; ++i) {
        const uint32_t p0 = padded[2 * i];
        const uint32_t p1 = padded[2 * i + 1];
        const uint32_t p2 = padded[2 * i + 2];
        const uint32_t p3 = padded[2 * i + 3];
        const auto sum = [&](int shift) {
            return int16_t(int((p0 >> shift) & 0xff) + 3 * (int((p1 >> shift) & 0xff) + int((p2 >> shift) & 0xff))
                           + int((p3 >> shift) & 0xff));
        };
        r[i] = sum(0);
        g[i] = sum(8);
        b[i] = sum(16);
    }
}

// 1-3-3-1 of four column-filtered rows (64 times the colour), then the
// chroma factors, into U and V bytes a step apart.
TOLV_YUV_CLONES void chromaRow(const int16_t* const* __restrict rows, int n, FromRgb f, uint8_t* __restrict u,
                               uint8_t* __restrict v, int step)
{
    constexpr int32_t bias = (128 << 22) + (1 << 21);
    const int16_t* r0 = rows[0];
    const int16_t* g0 = rows[1];
    const int16_t* b0 = rows[2];
    const int16_t* r1 = rows[3];
    const int16_t* g1 = rows[4];
    const int16_t* b1 = rows[5];
    const int16_t* r2 = rows[6];
    const int16_t* g2 = rows[7];
    const int16_t* b2 = rows[8];
    const int16_t* r3 = rows[9];
    const int16_t* g3 = rows[10];
    const int16_t* b3 = rows[11];
    for (int i = 0; i < n; ++i) {
        const int32_t r = int32_t(r0[i]) + 3 * (int32_t(r1[i]) + int32_t(r2[i])) + int32_t(r3[i]);
        const int32_t g = int32_t(g0[i]) + 3 * (int32_t(g1[i]) + int32_t(g2[i])) + int32_t(g3[i]);
        const int32_t b = int32_t(b0[i]) + 3 * (int32_t(b1[i]) + int32_t(b2[i])) + int32_t(b3[i]);
        u[i * step] = uint8_t(std::clamp((f.u[0] * r + f.u[1] * g + f.u[2] * b + bias) >> 22, 0, 255));
        v[i * step] = uint8_t(std::clamp((f.v[0] * r + f.v[1] * g + f.v[2] * b + bias) >> 22, 0, 255));
    }
}

void fromRgbBand(const uint8_t* rgba, int stride, const FromRgb& f, const YuvPlanes& to, int k0, int k1)
{
    const int w = to.width;
    const int h = to.height;
    const int cw = (w + 1) / 2;
    const bool pairs = to.v == nullptr;
    // One row with its edges repeated (w + 3), and a ring of the
    // column-filtered R, G and B of four luma rows.
    std::vector<uint32_t> padded(size_t(w + 3));
    std::vector<int16_t> ring(size_t(12 * cw));
    const auto slot = [&](int row) { return ring.data() + ((row + 4) & 3) * 3 * cw; };
    // Filters luma row `row` (edges repeated) into its ring slot; writes its
    // luma when the row belongs to this band.
    const auto takeRow = [&](int row) {
        const int source = std::clamp(row, 0, h - 1);
        const auto* px = reinterpret_cast<const uint32_t*>(rgba + std::ptrdiff_t(source) * stride);
        if (row == source && row >= 2 * k0 && row < 2 * k1)
            lumaRow(px, w, f, to.y + std::ptrdiff_t(row) * to.yStride);
        std::copy_n(px, w, padded.data() + 1);
        padded[0] = px[0];
        padded[w + 1] = px[w - 1];
        padded[w + 2] = px[w - 1];
        int16_t* out = slot(row);
        filterColumns(padded.data(), cw, out, out + cw, out + 2 * cw);
    };
    takeRow(2 * k0 - 1);
    takeRow(2 * k0);
    for (int k = k0; k < k1; ++k) {
        takeRow(2 * k + 1);
        takeRow(2 * k + 2);
        const int16_t* rows[12];
        for (int j = 0; j < 4; ++j) {
            const int16_t* s = slot(2 * k - 1 + j);
            rows[3 * j] = s;
            rows[3 * j + 1] = s + cw;
            rows[3 * j + 2] = s + 2 * cw;
        }
        uint8_t* u = to.u + std::ptrdiff_t(k) * to.uStride;
        uint8_t* v = pairs ? u + 1 : to.v + std::ptrdiff_t(k) * to.vStride;
        chromaRow(rows, cw, f, u, v, pairs ? 2 : 1);
    }
}

} // namespace

bool rgbaToYuvCovers(int width, int height)
{
    return width >= 8 && height >= 6 && width % 2 == 0 && height % 2 == 0;
}

void rgbaToYuv(const uint8_t* rgba, int stride, YuvColours colours, const YuvPlanes& to)
{
    if (!rgbaToYuvCovers(to.width, to.height))
        return;
    const FromRgb f = fromRgbOf(colours);
    tolv::video::forBands((to.height + 1) / 2, kMinBand / 2,
                          [&](int k0, int k1) { fromRgbBand(rgba, stride, f, to, k0, k1); });
}

} // namespace tolv::media
