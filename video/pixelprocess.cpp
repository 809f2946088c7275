/*
 * Turns a source picture and a set of look settings into a processed premultiplied 8-bit picture
 * on the CPU. The settings are first reduced to plain numbers, then rows are split into bands that
 * several threads work through, with an optional blur-or-sharpen pass over neighbouring rows
 * before the per-pixel steps. When effects or masks are set, the result stays in floats until
 * those have run one after another, and is then written back as bytes. Float pictures come from a
 * scratch that can outlive one call, mask pictures from a cache behind a mutex, and the band pool
 * from a per-thread pointer.
 */
#include "video/pixelprocess.h"

#include "platform/files.h"
#include "platform/lowpriority.h"
#include "video/lut.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <numbers>
#include <utility>
#include <vector>

namespace tolv::video {

namespace {

constexpr int kMinRows = 32;  // rows of one band at least

// Rows are worked through in chunks of this many pixels, so that the five
// channel arrays of a chunk (5 KiB) stay in the first-level cache from one
// step to the next.
constexpr int kChunk = 256;

inline long nearest(double v) { return std::lround(v); }

// ---------------------------------------------------------------------------
// Fast power for the gamma step: x^e for x in [0, 1], e > 0, accurate to far
// below one 8-bit step and written so that the row loops vectorise.

[[gnu::always_inline]] inline float fastLog2(float x)  // x in (0, 1]
{
    // x = 2^exponent * m with m in [sqrt(1/2), sqrt(2)), chosen on the bits.
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
    const std::uint32_t mantissa = bits & 0x007FFFFFu;
    // 0x3504F3 is the mantissa of sqrt(2). A larger mantissa moves the exponent up by one and
    // halves m, which keeps m close to 1 where the series is accurate. For x = 0.75 the exponent
    // becomes 0 and m = 0.75; for x = 0.5 it is -1 and m = 1, which gives exactly -1.
    const std::uint32_t upper = mantissa > 0x003504F3u ? 1u : 0u;
    const int exponent = int(bits >> 23) - 127 + int(upper);
    const float m = std::bit_cast<float>(mantissa | (0x3F800000u - (upper << 23)));
    // ln m = 2 * atanh((m - 1) / (m + 1)), whose series has only odd powers of t. The last factor
    // of the return value, 1 / ln 2, turns it into a base-2 logarithm.
    const float t = (m - 1.0f) / (m + 1.0f);
    const float t2 = t * t;
    // |t| <= 0.1716: the series' next term is below 2e-8.
    const float ln = 2.0f * t * (1.0f + t2 * (1.0f / 3.0f + t2 * (1.0f / 5.0f + t2 * (1.0f / 7.0f))));
    return float(exponent) + ln * 1.44269504f;
}

[[gnu::always_inline]] inline float fastExp2(float y)  // y <= 0
{
    // With y at least -126, shifted is at least 2 and the exponent field built below at least 1,
    // the smallest normal float. A lower y would give a field of zero or below and a meaningless
    // bit pattern.
    y = std::max(y, -126.0f);
    const int shifted = int(y + 128.0f);  // floor(y) + 128, as y + 128 > 0
    const float n = float(shifted - 128);
    // The fraction goes through the e^z series and the whole part into the exponent bits. For y =
    // -1.5, shifted is 126, n is -2 and z is 0.5 * ln 2, so p is about 1.4142 and the result
    // 1.4142 * 0.25 = 0.3536.
    const float z = (y - n) * 0.693147181f;
    // z < ln 2: the series' next term is below 2e-5 of the result.
    const float p = 1.0f
        + z * (1.0f + z * (1.0f / 2.0f + z * (1.0f / 6.0f + z * (1.0f / 24.0f + z * (1.0f / 120.0f
        + z * (1.0f / 720.0f))))));
    return p * std::bit_cast<float>(std::uint32_t(shifted - 1) << 23);  // p * 2^n
}

// clamp(max(x, 0) ^ e, 0, 1) for e from 0.0001 to 10000, without branches:
// x at or below 0 becomes 1e-30, whose power is below half an 8-bit step for
// every exponent from 0.25 up; 1 and above give exactly 1.
[[gnu::always_inline]] inline float powClamped(float x, float e)
{
    // fastLog2 takes the number apart by its bits and has no case for zero or negative input, so
    // the range must be forced before the call.
    const float safe = std::min(std::max(x, 1e-30f), 1.0f);
    const float v = fastExp2(e * fastLog2(safe));
    return std::min(v, 1.0f);
}

// ---------------------------------------------------------------------------
// One row in separate channel arrays, so that every step is a plain loop.

struct Row {
    // r, g, b and a hold the pixel's channels; k holds the factor that the keys build up and that
    // is multiplied into alpha at the end. The load and store helpers do not check w against the
    // array size, so a row must be created at least as wide as the widest run put through it.
    explicit Row(int w = kChunk) : r(w), g(w), b(w), a(w), k(w) {}
    std::vector<float> r, g, b, a, k;
};

[[gnu::always_inline]] inline void loadBytes(const QRgb* src, Row& row, int w)
{
    // __restrict promises the compiler that the arrays do not overlap, which holds because each is
    // a vector of its own. Without that promise it would have to allow for a write to one channel
    // changing another.
    float* __restrict r = row.r.data();
    float* __restrict g = row.g.data();
    float* __restrict b = row.b.data();
    float* __restrict a = row.a.data();
    constexpr float s = 1.0f / 255.0f;
    for (int x = 0; x < w; ++x) {
        const QRgb p = src[x];
        r[x] = float((p >> 16) & 0xff) * s;
        g[x] = float((p >> 8) & 0xff) * s;
        b[x] = float(p & 0xff) * s;
        a[x] = float(p >> 24) * s;
    }
}

[[gnu::always_inline]] inline void loadFloats(const float* src, Row& row, int w)
{
    for (int x = 0; x < w; ++x) {
        row.r[x] = src[4 * x];
        row.g[x] = src[4 * x + 1];
        row.b[x] = src[4 * x + 2];
        row.a[x] = src[4 * x + 3];
    }
}

[[gnu::always_inline]] inline void storeFloats(const Row& row, float* dst, int w)
{
    for (int x = 0; x < w; ++x) {
        dst[4 * x] = row.r[x];
        dst[4 * x + 1] = row.g[x];
        dst[4 * x + 2] = row.b[x];
        dst[4 * x + 3] = row.a[x];
    }
}

// Adding 0.5 before the cast cuts off the fraction rounds to the nearest step: 0.5 gives 127.5 +
// 0.5 = 128.
inline std::uint32_t toByte(float v) { return std::uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

[[gnu::always_inline]] inline void storeBytes(const Row& row, QRgb* dst, int w)
{
    const float* __restrict r = row.r.data();
    const float* __restrict g = row.g.data();
    const float* __restrict b = row.b.data();
    const float* __restrict a = row.a.data();
    for (int x = 0; x < w; ++x) {
        const std::uint32_t av = toByte(a[x]);
        // Premultiplied colour may not exceed its alpha, and channels are rounded separately, so
        // each colour byte is capped at the alpha byte. With alpha 0.5 (128) and red 0.6 (153),
        // red is stored as 128.
        dst[x] = (av << 24) | (std::min(toByte(r[x]), av) << 16) | (std::min(toByte(g[x]), av) << 8)
            | std::min(toByte(b[x]), av);
    }
}

// The interleaved counterpart for the float buffer. The cap at alpha matters here too, because a
// colour table may hold values above 1 and so leave a colour above its alpha.
void storeBytes(const float* src, QRgb* dst, int w)
{
    for (int x = 0; x < w; ++x) {
        const float* p = src + 4 * x;
        const std::uint32_t av = toByte(p[3]);
        dst[x] = (av << 24) | (std::min(toByte(p[0]), av) << 16) | (std::min(toByte(p[1]), av) << 8)
            | std::min(toByte(p[2]), av);
    }
}

// Steps 2 to 9 on one row: premultiplied source in, premultiplied result out.
[[gnu::always_inline]] inline void pixelSteps(Row& row, const QRgb* fill, const PixelParams& p, int w)
{
    float* __restrict r = row.r.data();
    float* __restrict g = row.g.data();
    float* __restrict b = row.b.data();
    float* __restrict a = row.a.data();
    float* __restrict k = row.k.data();

    // Straight colour.
    for (int x = 0; x < w; ++x) {
        const float alpha = a[x];
        // The division runs for every pixel so that the loop needs no branch; the floor of 1e-30
        // keeps it finite at alpha 0. The next line then picks 0 for such pixels, so fully
        // transparent ones become black rather than huge values.
        const float reciprocal = 1.0f / std::max(alpha, 1e-30f);
        const float inv = alpha > 0.0f ? reciprocal : 0.0f;
        float cr = std::min(r[x] * inv, 1.0f);
        float cg = std::min(g[x] * inv, 1.0f);
        float cb = std::min(b[x] * inv, 1.0f);
        // With this setting the colour is divided by alpha a second time, which undoes a
        // multiplication already present in the incoming colour. At alpha 0.5 a stored 0.2 becomes
        // 0.4 above and 0.8 here.
        if (p.premultiplied) {
            cr = std::min(cr * inv, 1.0f);
            cg = std::min(cg * inv, 1.0f);
            cb = std::min(cb * inv, 1.0f);
        }
        r[x] = cr;
        g[x] = cg;
        b[x] = cb;
        k[x] = 1.0f;
    }

    if (p.key) {
        const float kr = p.keyColour[0], kg = p.keyColour[1], kb = p.keyColour[2];
        const float tr = p.tolerance[0], tg = p.tolerance[1], tb = p.tolerance[2];
        // m is the largest amount by which a channel lies outside its tolerance, so one channel
        // outside is enough to keep the pixel. Softness spreads the change over a ramp: with
        // tolerance 0.1, softness 0.06 and a largest difference of 0.13, m is 0.03 and k is 0.5.
        if (p.softness > 0.0f) {
            const float inv = 1.0f / p.softness;
            for (int x = 0; x < w; ++x) {
                const float m = std::max({std::abs(r[x] - kr) - tr, std::abs(g[x] - kg) - tg,
                                          std::abs(b[x] - kb) - tb});
                k[x] = std::clamp(m * inv, 0.0f, 1.0f);
            }
        } else {
            for (int x = 0; x < w; ++x) {
                const float m = std::max({std::abs(r[x] - kr) - tr, std::abs(g[x] - kg) - tg,
                                          std::abs(b[x] - kb) - tb});
                // The small margin absorbs float rounding, so a pixel lying exactly on the
                // tolerance still counts as inside and is keyed out.
                k[x] = m > 0.0001f ? 1.0f : 0.0f;
            }
        }
        // A second test that ignores brightness: it measures the distance from the key colour in
        // the two colour-difference axes. The lower of both factors wins, so either test can
        // remove a pixel. The ramp is at least 0.04 wide even with softness 0, which also keeps
        // the division finite.
        if (p.chromaThreshold > 0.0f) {
            const float inv = 1.0f / std::max(p.softness, 0.04f);
            const float keyCb = p.keyCb, keyCr = p.keyCr, threshold = p.chromaThreshold;
            for (int x = 0; x < w; ++x) {
                const float y = 0.2126f * r[x] + 0.7152f * g[x] + 0.0722f * b[x];
                const float dcb = (b[x] - y) / 1.8556f - keyCb;
                const float dcr = (r[x] - y) / 1.5748f - keyCr;
                const float dist = std::sqrt(dcb * dcb + dcr * dcr);
                const float t = (dist - threshold) * inv;
                const float chromaAlpha = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
                const float before = k[x];
                k[x] = chromaAlpha < before ? chromaAlpha : before;
            }
        }
        if (p.spill > 0.0f) {
            // v becomes the key colour's strongest channel and o1 and o2 the other two. The clamp
            // keeps the index within the three channels.
            const int dominant = std::clamp(p.dominant, 0, 2);
            float* __restrict v = dominant == 0 ? row.r.data() : (dominant == 1 ? row.g.data() : row.b.data());
            const float* __restrict o1 = dominant == 0 ? row.g.data() : row.r.data();
            const float* __restrict o2 = dominant == 2 ? row.g.data() : row.b.data();
            const float spill = p.spill;
            for (int x = 0; x < w; ++x) {
                const float value = v[x];
                const float a1 = o1[x], a2 = o2[x];
                // Only the part by which the dominant channel exceeds the larger of the others
                // counts as spill; it lowers both that channel and the opacity, the latter in full
                // from an excess of 0.25. With spill 0.5 and green 0.8 over red 0.3 and blue 0.6,
                // the excess is 0.2, green becomes 0.7 and k is multiplied by 0.6.
                const float d = value - (a1 > a2 ? a1 : a2);
                const float e = d > 0.0f ? d : 0.0f;
                const float e4 = 4.0f * e;
                v[x] = value - e * spill;
                k[x] *= 1.0f - spill * (e4 < 1.0f ? e4 : 1.0f);
            }
        }
    }

    // Pixels up to half the threshold vanish and those from the full threshold up stay, with a
    // linear ramp between. With lumaKey 0.2, a brightness of 0.15 gives (0.15 - 0.1) * 10 = 0.5.
    // The factor is multiplied in, so it adds to what the colour key removed.
    if (p.lumaKey > 0.0f) {
        const float half = p.lumaKey / 2.0f;
        const float inv = 1.0f / half;
        for (int x = 0; x < w; ++x) {
            const float y = 0.299f * r[x] + 0.587f * g[x] + 0.114f * b[x];
            k[x] *= std::clamp((y - half) * inv, 0.0f, 1.0f);
        }
    }

    // The brightness of the fill picture acts as a matte. Its pixels arrive premultiplied, so
    // transparent parts of the fill count as black and hide the picture there.
    if (p.keyFill && fill) {
        constexpr float s = 1.0f / 255.0f;
        for (int x = 0; x < w; ++x) {
            const QRgb f = fill[x];
            const float y = (0.2126f * float((f >> 16) & 0xff) + 0.7152f * float((f >> 8) & 0xff)
                             + 0.0722f * float(f & 0xff)) * s;
            k[x] *= std::clamp(y, 0.0f, 1.0f);
        }
    }

    if (p.rec601to709) {
        const auto& m = p.matrix;
        for (int x = 0; x < w; ++x) {
            // All three inputs are copied first, since each output needs the old value of every
            // channel. The matrix comes after the keys, which therefore compare against the
            // unconverted colours.
            const float cr = r[x], cg = g[x], cb = b[x];
            r[x] = m[0] * cr + m[1] * cg + m[2] * cb;
            g[x] = m[3] * cr + m[4] * cg + m[5] * cb;
            b[x] = m[6] * cr + m[7] * cg + m[8] * cb;
        }
    }

    // The exact comparisons work because neutral settings lead to exactly 0 and 1 in pixelParams,
    // for instance 255.0 / 255. The whole loop is then skipped.
    const bool adjustIdentity = p.black == 0.0f && p.stretch == 1.0f && p.offset[0] == 0.0f
        && p.offset[1] == 0.0f && p.offset[2] == 0.0f && p.saturation == 1.0f;
    if (!adjustIdentity) {
        const float black = p.black, stretch = p.stretch, sat = p.saturation;
        const float orr = p.offset[0], og = p.offset[1], ob = p.offset[2];
        for (int x = 0; x < w; ++x) {
            const float cr = (r[x] - black) * stretch + orr;
            const float cg = (g[x] - black) * stretch + og;
            const float cb = (b[x] - black) * stretch + ob;
            // Saturation scales each channel's distance from the luma: 0 gives grey, 1 leaves the
            // colour, more strengthens it. Results may leave 0 to 1 here; later steps clamp them.
            const float y = 0.2126f * cr + 0.7152f * cg + 0.0722f * cb;
            r[x] = y + (cr - y) * sat;
            g[x] = y + (cg - y) * sat;
            b[x] = y + (cb - y) * sat;
        }
    }

    if (p.correction) {
        float* channels[3] = {r, g, b};
        for (int c = 0; c < 3; ++c) {
            float* __restrict v = channels[c];
            const float gain = p.gain[c], lift = p.lift[c], e = p.gammaExponent[c];
            // Lift raises dark values and fades out towards white: with gain 1 and lift 0.1, 0
            // becomes 0.1, 0.5 becomes 0.55 and 1 stays 1. An exponent of exactly 1 avoids the
            // power function, and testing it outside the loops keeps them free of branches.
            if (e == 1.0f) {
                for (int x = 0; x < w; ++x)
                    v[x] = std::clamp(gain * (v[x] + lift * (1.0f - v[x])), 0.0f, 1.0f);
            } else {
                for (int x = 0; x < w; ++x)
                    v[x] = powClamped(gain * (v[x] + lift * (1.0f - v[x])), e);
            }
        }
        // The hue rotation mixes channels, so it has to wait until lift, gamma and gain are done
        // for all three. Saturation then works on the rotated colour.
        const auto& m = p.hueMatrix;
        const float sat = p.correctionSaturation;
        for (int x = 0; x < w; ++x) {
            const float cr = m[0] * r[x] + m[1] * g[x] + m[2] * b[x];
            const float cg = m[3] * r[x] + m[4] * g[x] + m[5] * b[x];
            const float cb = m[6] * r[x] + m[7] * g[x] + m[8] * b[x];
            const float y = 0.2126f * cr + 0.7152f * cg + 0.0722f * cb;
            r[x] = y + (cr - y) * sat;
            g[x] = y + (cg - y) * sat;
            b[x] = y + (cb - y) * sat;
        }
    }

    const float gainAlpha = p.alpha;
    for (int x = 0; x < w; ++x) {
        // The keys, the source alpha and the overall alpha meet here. Colour is clamped before it
        // is multiplied by the new alpha, so no channel can end above it: alpha 1, k 0.5 and gain
        // 0.8 give 0.4, and a colour of 1.3 is stored as 0.4.
        const float out = std::clamp(a[x] * k[x] * gainAlpha, 0.0f, 1.0f);
        r[x] = std::clamp(r[x], 0.0f, 1.0f) * out;
        g[x] = std::clamp(g[x], 0.0f, 1.0f) * out;
        b[x] = std::clamp(b[x], 0.0f, 1.0f) * out;
        a[x] = out;
    }
}

// One chunk of a row from its source to its destination: the source is the
// neighbourhood pass's floats when `floats` is set, else the 8-bit picture;
// the result goes to the float buffer when `floatOut` is set, else to the
// 8-bit picture. On x86-64 a second copy for AVX2 processors is chosen at
// load time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void processChunk(Row& row, const QRgb* bytes, const float* floats, const QRgb* fill, const PixelParams& p, int n,
                  float* floatOut, QRgb* bytesOut)
{
    if (floats)
        loadFloats(floats, row, n);
    else
        loadBytes(bytes, row, n);
    // The helpers called here are forced inline so that their loops become part of each copy of
    // this function. As ordinary calls they would be compiled once for the baseline processor and
    // gain nothing from the AVX2 copy.
    pixelSteps(row, fill, p, n);
    if (floatOut)
        storeFloats(row, floatOut, n);
    else
        storeBytes(row, bytesOut, n);
}

// ---------------------------------------------------------------------------
// Neighbourhood pass

// P of row y (any y; the source rows are clamped), four floats per pixel.
void neighbourRow(const std::vector<float>& s, int w, int h, int y, bool blend, float* out)
{
    // Clamping the row lets the caller ask for -1 or h at the picture's edges and get the nearest
    // real row. The cast to size_t comes first so that the offset is not computed in int.
    const float* r0 = s.data() + size_t(std::clamp(y, 0, h - 1)) * w * 4;
    if (!blend) {
        std::copy(r0, r0 + size_t(w) * 4, out);
        return;
    }
    // Averaging each row with the one below mixes the two fields of interlaced material. The last
    // row meets itself and stays unchanged.
    const float* r1 = s.data() + size_t(std::clamp(y + 1, 0, h - 1)) * w * 4;
    for (int i = 0; i < w * 4; ++i)
        out[i] = (r0[i] + r1[i]) * 0.5f;
}

void neighbourhood(const std::vector<float>& s, int w, int h, int y, const PixelParams& p,
                   std::vector<float>& above, std::vector<float>& here, std::vector<float>& below,
                   float* out)
{
    neighbourRow(s, w, h, y, p.deinterlaceBlend, here.data());
    if (p.sharpen <= 0.0f) {
        std::copy(here.begin(), here.end(), out);
        return;
    }
    // The neighbours go through the same blend as the row itself, so sharpening works on the
    // deinterlaced picture and does not bring the field difference back.
    neighbourRow(s, w, h, y - 1, p.deinterlaceBlend, above.data());
    neighbourRow(s, w, h, y + 1, p.deinterlaceBlend, below.data());
    const float sh = p.sharpen;
    for (int x = 0; x < w; ++x) {
        const int left = std::max(x - 1, 0), right = std::min(x + 1, w - 1);
        float v[4];
        for (int c = 0; c < 4; ++c) {
            const float centre = here[4 * x + c];
            const float around = (above[4 * x + c] + below[4 * x + c] + here[4 * right + c] + here[4 * left + c]) / 4.0f;
            // Moves the pixel away from the mean of its four neighbours: centre 0.6, mean 0.5 and
            // strength 0.6 give 0.66. A flat area has no difference and stays as it is.
            v[c] = centre + sh * (centre - around);
        }
        // Alpha is sharpened and clamped first because it is the upper limit for the colours,
        // which keeps the row premultiplied. It is at least 0, so the clamps below get a valid
        // range.
        const float alpha = std::clamp(v[3], 0.0f, 1.0f);
        out[4 * x] = std::clamp(v[0], 0.0f, alpha);
        out[4 * x + 1] = std::clamp(v[1], 0.0f, alpha);
        out[4 * x + 2] = std::clamp(v[2], 0.0f, alpha);
        out[4 * x + 3] = alpha;
    }
}

// ---------------------------------------------------------------------------
// Three-box gaussian approximation

void boxRow(const float* in, float* out, int n, int r)
{
    // A running sum over 2r + 1 pixels makes the cost per pixel independent of the radius; beyond
    // the ends the edge pixel is repeated. For the values 0, 3, 6, 9 and r = 1 the sum starts at 0
    // + 0 + 3 and the output is 1, 3, 6, 8. in and out must be different arrays, because pixels
    // already passed are read again when they leave the window.
    const float inv = 1.0f / float(2 * r + 1);
    float sum[4] = {0, 0, 0, 0};
    for (int j = -r; j <= r; ++j) {
        const float* px = in + 4 * std::clamp(j, 0, n - 1);
        for (int c = 0; c < 4; ++c)
            sum[c] += px[c];
    }
    for (int i = 0; i < n; ++i) {
        const float* add = in + 4 * std::min(i + r + 1, n - 1);
        const float* sub = in + 4 * std::max(i - r, 0);
        for (int c = 0; c < 4; ++c) {
            out[4 * i + c] = sum[c] * inv;
            sum[c] += add[c] - sub[c];
        }
    }
}

// One box pass down the columns [x0, x1) of a w x h buffer.
void boxColumns(const float* in, float* out, int w, int h, int x0, int x1, int r, std::vector<float>& sum)
{
    const float inv = 1.0f / float(2 * r + 1);
    const int n = (x1 - x0) * 4;
    const size_t stride = size_t(w) * 4;
    // One running sum is kept for every float of the strip, so the pass moves through memory row
    // by row instead of jumping down each column. The vector belongs to the caller, and its memory
    // serves the following passes again.
    sum.assign(n, 0.0f);
    float* __restrict s = sum.data();
    for (int j = -r; j <= r; ++j) {
        const float* row = in + size_t(std::clamp(j, 0, h - 1)) * stride + x0 * 4;
        for (int i = 0; i < n; ++i)
            s[i] += row[i];
    }
    for (int y = 0; y < h; ++y) {
        float* dst = out + size_t(y) * stride + x0 * 4;
        const float* add = in + size_t(std::min(y + r + 1, h - 1)) * stride + x0 * 4;
        const float* sub = in + size_t(std::max(y - r, 0)) * stride + x0 * 4;
        for (int i = 0; i < n; ++i) {
            dst[i] = s[i] * inv;
            s[i] += add[i] - sub[i];
        }
    }
}

// The buffer blurred with sigma into `b` (of the buffer's size), `a` the
// blur's other picture; the input stays as it is.
void triBoxBlur(const std::vector<float>& buffer, int w, int h, double sigma, std::vector<float>& a,
                std::vector<float>& b)
{
    // Three boxes of width 2r + 1 have a joint variance of ((2r + 1)^2 - 1) / 4; setting that to
    // sigma^2 and solving for r gives this formula. Sigma 10 gives 9.51 and so r = 10. The minimum
    // of 1 keeps a very small sigma from becoming no blur at all.
    const int r = std::max(int(nearest((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0)), 1);
    std::copy(buffer.begin(), buffer.end(), a.begin());
    forBands(h, kMinRows, [&](int y0, int y1) {
        std::vector<float> tmp(size_t(w) * 4);
        for (int y = y0; y < y1; ++y) {
            float* row = a.data() + size_t(y) * w * 4;
            // Three passes go from row to tmp to b and back to row, so the horizontal result ends
            // in a. Each row uses its own part of b as an intermediate, which the column passes
            // overwrite later.
            boxRow(row, tmp.data(), w, r);
            boxRow(tmp.data(), b.data() + size_t(y) * w * 4, w, r);
            boxRow(b.data() + size_t(y) * w * 4, row, w, r);
        }
    });
    // The column passes read rows from the whole height, so they may start only when every row is
    // done; forBands returning guarantees that. Strips do not share columns, so each can run its
    // three passes on its own, and the odd number of passes ends in b.
    forBands(w, 16, [&](int x0, int x1) {
        std::vector<float> sum;
        boxColumns(a.data(), b.data(), w, h, x0, x1, r, sum);
        boxColumns(b.data(), a.data(), w, h, x0, x1, r, sum);
        boxColumns(a.data(), b.data(), w, h, x0, x1, r, sum);
    });
}

// ---------------------------------------------------------------------------
// Alpha-mask pictures, read once per file version and kept by path.

struct MaskEntry {
    // Tells a file that was read and found unreadable from one that was never tried, so a broken
    // file is not read again on each call.
    bool read = false;
    QDateTime modified;
    qint64 bytes = -1;
    QImage picture;  // as read; null when unreadable
    QImage scaled;   // straight ARGB at the size last asked for
};

constexpr qint64 kMaxMaskBytes = qint64(256) * 1024 * 1024;

// Held during the file read and the scaling as well, so threads asking at the same time wait
// instead of doing the same work twice.
QMutex maskMutex;
QHash<QString, MaskEntry>& maskCache()
{
    static QHash<QString, MaskEntry> cache;
    return cache;
}

// The cache's entry of the mask file at path, read again when the file's
// modification time or size changed. Called with maskMutex held.
MaskEntry& maskEntry(const QString& path)
{
    const QFileInfo info(path);
    const QDateTime modified = info.lastModified();
    // A missing file counts as -1 bytes, which differs from an empty file, so its appearing or
    // disappearing triggers a new read.
    const qint64 bytes = info.exists() ? info.size() : -1;
    // The reference points into the hash and may become invalid when another path is inserted, so
    // it must not be used after the mutex is released.
    MaskEntry& entry = maskCache()[path];
    if (!entry.read || entry.modified != modified || entry.bytes != bytes) {
        // Replacing the whole entry also drops the scaled copy, which would otherwise still show
        // the old file.
        entry = MaskEntry{true, modified, bytes, QImage(), QImage()};
        entry.picture = platform::files::readPicture(path, kMaxMaskBytes);
    }
    return entry;
}

// The mask picture scaled to w x h, straight ARGB; null when unreadable.
QImage maskPicture(const QString& path, int w, int h)
{
    const QMutexLocker lock(&maskMutex);
    MaskEntry& entry = maskEntry(path);
    if (entry.picture.isNull())
        return QImage();
    // One scaled size is kept per path, so callers that alternate between two sizes scale again
    // each time. The returned QImage shares its pixels by reference count and stays valid after
    // the entry is replaced.
    if (entry.scaled.size() != QSize(w, h))
        entry.scaled = entry.picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_ARGB32);
    return entry.scaled;
}

// ---------------------------------------------------------------------------
// Effects and news masks on the float buffer

QRect effectRegion(const InputEffect& effect, int w, int h)
{
    const auto edge = [](double v, int size) { return int(nearest(std::clamp(v, 0.0, 1.0) * size)); };
    const int left = edge(effect.cropX1, w), top = edge(effect.cropY1, h);
    // QRect corners are inclusive, hence the -1. For a width of 1920, edges at 0.25 and 0.5 give
    // pixels 480 to 959. Edges that round to the same pixel give right < left and so an empty
    // region.
    const int right = edge(effect.cropX2, w) - 1, bottom = edge(effect.cropY2, h) - 1;
    if (right < left || bottom < top)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom)).intersected(QRect(0, 0, w, h));
}

void copyRegion(const std::vector<float>& from, std::vector<float>& to, int w, const QRect& region)
{
    for (int y = region.top(); y <= region.bottom(); ++y) {
        const size_t first = (size_t(y) * w + region.left()) * 4;
        std::copy(from.begin() + first, from.begin() + first + size_t(region.width()) * 4, to.begin() + first);
    }
}

void applyLut(std::vector<float>& buf, int w, const QRect& region, const Lut3D& t, double strength)
{
    const int n = t.size;
    const float s = float(std::clamp(strength, 0.0, 1.0));
    const float* d = t.data.constData();
    forBands(region.height(), kMinRows, [&](int first, int last) {
        for (int y = region.top() + first; y < region.top() + last; ++y) {
            for (int x = region.left(); x <= region.right(); ++x) {
                float* px = buf.data() + (size_t(y) * w + x) * 4;
                const float alpha = px[3];
                // Fully transparent pixels have no colour to recover and would divide by zero. The
                // negated test also skips an alpha that is not a number.
                if (!(alpha > 0.0f))
                    continue;
                float c[3], idx[3], f[3];
                int i0[3], i1[3];
                for (int ch = 0; ch < 3; ++ch) {
                    c[ch] = px[ch] / alpha;
                    // Scales the colour to table coordinates and finds the two grid points around
                    // it. With 33 points, 0.51 gives 16.32: points 16 and 17 with a fraction of
                    // 0.32. At 1.0 both points are 32, so nothing past the table's end is read.
                    idx[ch] = std::clamp(c[ch], 0.0f, 1.0f) * float(n - 1);
                    i0[ch] = std::min(int(idx[ch]), n - 1);
                    i1[ch] = std::min(i0[ch] + 1, n - 1);
                    f[ch] = idx[ch] - float(i0[ch]);
                }
                // Blends the eight surrounding grid points along red, then green, then blue. The
                // indices and fractions come from the copies in idx and c, so overwriting px[0]
                // does not disturb the lookups for the other two channels.
                for (int ch = 0; ch < 3; ++ch) {
                    const auto at = [&](int r, int g, int b) { return d[Lut3D::index(r, g, b, n) + ch]; };
                    const float c00 = at(i0[0], i0[1], i0[2]) + (at(i1[0], i0[1], i0[2]) - at(i0[0], i0[1], i0[2])) * f[0];
                    const float c10 = at(i0[0], i1[1], i0[2]) + (at(i1[0], i1[1], i0[2]) - at(i0[0], i1[1], i0[2])) * f[0];
                    const float c01 = at(i0[0], i0[1], i1[2]) + (at(i1[0], i0[1], i1[2]) - at(i0[0], i0[1], i1[2])) * f[0];
                    const float c11 = at(i0[0], i1[1], i1[2]) + (at(i1[0], i1[1], i1[2]) - at(i0[0], i1[1], i1[2])) * f[0];
                    const float c0 = c00 + (c10 - c00) * f[1];
                    const float c1 = c01 + (c11 - c01) * f[1];
                    const float v = c0 + (c1 - c0) * f[2];
                    // Strength 0 keeps the colour and 1 takes the table's; the result is
                    // premultiplied again with the unchanged alpha.
                    px[ch] = (c[ch] + (v - c[ch]) * s) * alpha;
                }
            }
        }
    });
}

// A blur's two pictures, of the buffer's size, taken when a blur needs them.
using BlurPictures = std::function<std::pair<std::vector<float>*, std::vector<float>*>()>;

void applyEffect(std::vector<float>& buf, int w, int h, const InputEffect& effect, const BlurPictures& blur)
{
    const QRect region = effectRegion(effect, w, h);
    if (region.isEmpty())
        return;
    switch (effect.type) {
    case InputEffectType::GaussianBlur: {
        const double sigma = blurSigma(effect.strength, h);
        // The test comes before blur() so that a blur too small to matter does not claim the two
        // scratch pictures.
        if (sigma < 0.3)
            return;
        const auto [a, b] = blur();
        // The whole picture is blurred although just the region is copied back, so pixels at the
        // region's edge mix in what lies outside it instead of showing a seam.
        triBoxBlur(buf, w, h, sigma, *a, *b);
        copyRegion(*b, buf, w, region);
        return;
    }
    case InputEffectType::LUT: {
        if (effect.file.isEmpty())
            return;
        const Lut3D table = lutFromCache(effect.file).table;
        if (table.isValid())
            applyLut(buf, w, region, table, effect.strength);
        return;
    }
    case InputEffectType::AlphaMask: {
        if (effect.file.isEmpty())
            return;
        const QImage mask = maskPicture(effect.file, w, h);
        if (mask.isNull())
            return;
        for (int y = region.top(); y <= region.bottom(); ++y) {
            const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
            float* row = buf.data() + size_t(y) * w * 4;
            for (int x = region.left(); x <= region.right(); ++x) {
                const float f = float(qAlpha(m[x])) / 255.0f;
                // Scaling all four floats by the same factor fades the pixel and keeps it
                // premultiplied.
                for (int c = 0; c < 4; ++c)
                    row[4 * x + c] *= f;
            }
        }
        return;
    }
    }
}

void applyMask(std::vector<float>& buf, int w, int h, const LookMask& mask, const BlurPictures& blur)
{
    const QRectF rect = mask.rect.intersected(QRectF(0.0, 0.0, 1.0, 1.0));
    if (rect.isEmpty())
        return;
    // The area is rounded outwards, so every pixel the mask touches is covered: a left edge at
    // 192.6 starts at pixel 192 and a right edge at 383.2 ends with pixel 383. The effect regions
    // above round to the nearest pixel instead.
    const QRect area = QRect(QPoint(int(std::floor(rect.x() * w)), int(std::floor(rect.y() * h))),
                             QPoint(int(std::ceil((rect.x() + rect.width()) * w)) - 1,
                                    int(std::ceil((rect.y() + rect.height()) * h)) - 1))
                           .intersected(QRect(0, 0, w, h));
    if (area.isEmpty())
        return;
    const double cx = rect.center().x(), cy = rect.center().y();
    const double rx = std::max(rect.width() / 2.0, 0.000001), ry = std::max(rect.height() / 2.0, 0.000001);
    const auto inside = [&](int px, int py) {
        if (!mask.ellipse)
            return true;
        // Pixels are tested at their centre, in units of the ellipse's radii, so the ellipse stays
        // fitted to the rectangle whatever the picture's proportions.
        const double dx = ((px + 0.5) / w - cx) / rx, dy = ((py + 0.5) / h - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    };
    const auto forMaskPixels = [&](auto&& fn) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (inside(x, y))
                    fn(x, y, buf.data() + (size_t(y) * w + x) * 4);
    };

    switch (mask.style) {
    case 0: {
        // The amount is meant for 1080 lines and scales with the height, so the look is the same
        // at each size: amount 20 gives sigma 10 at 540 lines.
        const double sigma = double(h) / 1080.0 * mask.amount;
        if (sigma < 0.3)
            return;
        const auto [a, b] = blur();
        triBoxBlur(buf, w, h, sigma, *a, *b);
        const std::vector<float>& blurred = *b;
        forMaskPixels([&](int x, int y, float* px) {
            std::copy_n(blurred.data() + (size_t(y) * w + x) * 4, 4, px);
        });
        return;
    }
    case 1: {
        const int m = std::max(int(nearest(double(h) / 1080.0 * mask.amount)), 2);
        // Blocks are aligned to the picture's origin, not to the mask, so the pattern does not
        // crawl when the mask moves. With m = 20 and a left edge at 50 the first block starts at
        // 40.
        for (int by = (area.top() / m) * m; by <= area.bottom(); by += m) {
            for (int bx = (area.left() / m) * m; bx <= area.right(); bx += m) {
                const int x1 = std::min(bx + m, w), y1 = std::min(by + m, h);
                // The mean covers the whole block, including pixels outside the mask, but it is
                // written just to those inside. Blocks do not overlap, so a written block cannot
                // affect a later mean. At the right and bottom edges blocks are cut off, and count
                // follows.
                double sum[4] = {0, 0, 0, 0};
                for (int y = by; y < y1; ++y)
                    for (int x = bx; x < x1; ++x)
                        for (int c = 0; c < 4; ++c)
                            sum[c] += buf[(size_t(y) * w + x) * 4 + c];
                const double count = double(x1 - bx) * (y1 - by);
                for (int y = std::max(by, area.top()); y < std::min(y1, area.bottom() + 1); ++y)
                    for (int x = std::max(bx, area.left()); x < std::min(x1, area.right() + 1); ++x)
                        if (inside(x, y))
                            for (int c = 0; c < 4; ++c)
                                buf[(size_t(y) * w + x) * 4 + c] = float(sum[c] / count);
            }
        }
        return;
    }
    case 2: {
        // The colour is premultiplied to match the buffer and replaces the pixel, alpha included,
        // so a half-transparent colour leaves a half-transparent hole rather than a tint.
        const float alpha = float(mask.colour.alphaF());
        const float colour[4] = {alpha * float(mask.colour.redF()), alpha * float(mask.colour.greenF()),
                                 alpha * float(mask.colour.blueF()), alpha};
        forMaskPixels([&](int, int, float* px) { std::copy_n(colour, 4, px); });
        return;
    }
    default:
        return;
    }
}

} // namespace

// ---------------------------------------------------------------------------

QImage maskFilePicture(const QString& path)
{
    if (path.isEmpty())
        return QImage();
    // Goes through the same entries as the scaled masks, so showing and applying a file reads it
    // once. The picture is returned at its own size.
    const QMutexLocker lock(&maskMutex);
    return maskEntry(path).picture;
}

namespace {

// Belongs to the thread that calls forBands; jobs running on pool threads do not inherit the
// choice.
thread_local platform::LowPriorityPool* t_bandPool = nullptr;

// The bands on a pool: the calling thread and the pool's jobs
// take the next band in turn; a job that starts when every band is taken
// does nothing, so the caller waits only for bands under way.
template <typename Pool>
void bandsOnPool(Pool& pool, std::vector<std::pair<int, int>> bands, const std::function<void(int, int)>& fn)
{
    struct Shared {
        std::vector<std::pair<int, int>> bands;
        const std::function<void(int, int)>* fn = nullptr;
        std::atomic<int> next{0};
        int done = 0; // under mutex
        std::mutex mutex;
        std::condition_variable finished;
    };
    // A helper may start after the call has returned, so the state is owned jointly by the caller
    // and the jobs. A late one finds next at or beyond the count and leaves.
    auto shared = std::make_shared<Shared>();
    shared->bands = std::move(bands);
    shared->fn = &fn;
    const int total = int(shared->bands.size());
    // fn is read only for a band taken, and the caller waits for every band
    // taken: a late job never touches it.
    const auto work = [](Shared& s) {
        const int count = int(s.bands.size());
        for (int i = s.next.fetch_add(1); i < count; i = s.next.fetch_add(1)) {
            (*s.fn)(s.bands[size_t(i)].first, s.bands[size_t(i)].second);
            // The count goes up under the mutex that the caller holds while testing it, so the
            // last notification cannot slip in between its test and its wait.
            std::lock_guard lock(s.mutex);
            if (++s.done == count)
                s.finished.notify_all();
        }
    };
    // The caller works on bands too, so one helper fewer than there are bands is enough. If the
    // pool is busy and starts none, the caller does every band itself and the wait below ends at
    // once.
    const int helpers = std::min(pool.maxThreadCount(), total - 1);
    for (int i = 0; i < helpers; ++i)
        pool.start([shared, work] { work(*shared); });
    work(*shared);
    std::unique_lock lock(shared->mutex);
    shared->finished.wait(lock, [&] { return shared->done == total; });
}

// The pool the bands run on where no BandPool chose one (the programme's
// frames, the outputs' pictures). Not Qt's global pool: Qt's raster engine
// spreads a window's large fills over that one and waits for them, so a
// paint of the desk would queue behind the bands of a frame.
QThreadPool& bandThreads()
{
    // Created on first use and not deleted, so no pool destructor waits for its threads when the
    // program ends.
    static QThreadPool* const pool = [] {
        auto* threads = new QThreadPool;
        threads->setObjectName(QStringLiteral("ZEVO bands"));
        threads->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        return threads;
    }();
    return *pool;
}

} // namespace

BandPool::BandPool(platform::LowPriorityPool& pool) : previous_(t_bandPool)
{
    // The previous choice is remembered and put back by the destructor, so these objects can be
    // nested. They must be destroyed on the thread that created them, in reverse order, as local
    // variables are.
    t_bandPool = &pool;
}

BandPool::~BandPool()
{
    t_bandPool = previous_;
}

void forBands(int count, int minBand, const std::function<void(int, int)>& fn)
{
    platform::LowPriorityPool* const lowered = t_bandPool;
    // The calling thread works alongside a lowered pool, hence the extra one.
    const int threads = std::max(1, lowered ? lowered->maxThreadCount() + 1 : bandThreads().maxThreadCount());
    if (count <= 0)
        return;
    // Up to two bands per thread let a quick thread take over work from a slow one, while dividing
    // by minBand keeps bands from getting too small. With 1080 rows, minBand 32 and 8 threads, 33
    // is capped to 16 bands of 67 or 68 rows.
    const int bandCount = std::clamp(count / std::max(minBand, 1), 1, threads * 2);
    if (bandCount == 1) {
        fn(0, count);
        return;
    }
    std::vector<std::pair<int, int>> bands;
    bands.reserve(bandCount);
    // Each band ends where the next begins, since both come from the same formula, so no row is
    // lost or done twice. The product is taken in 64 bits so that it cannot overflow int.
    for (int i = 0; i < bandCount; ++i)
        bands.emplace_back(int(qint64(count) * i / bandCount), int(qint64(count) * (i + 1) / bandCount));
    if (lowered) {
        bandsOnPool(*lowered, std::move(bands), fn);
        return;
    }
    bandsOnPool(bandThreads(), std::move(bands), fn);
}

PixelParams pixelParams(const InputLook& look, QSize size, bool keyFillAvailable)
{
    PixelParams p;
    p.texel = {1.0f / float(std::max(size.width(), 1)), 1.0f / float(std::max(size.height(), 1))};
    p.sharpen = look.sharpen ? 0.6f : 0.0f;
    p.deinterlaceBlend = look.deinterlaceBlend;

    const ColourAdjust& adjust = look.adjust;
    p.premultiplied = adjust.premultiplied;
    p.rec601to709 = adjust.rec601to709;
    // Each row of the matrix adds up to 1, so greys pass through unchanged.
    if (p.rec601to709)
        p.matrix = {1.0864f, -0.0723492f, -0.0140508f, 0.0965462f, 0.8450516f, 0.0584022f,
                    -0.0141063f, -0.0276937f, 1.0418f};
    p.black = float(adjust.blackStretch / 255.0);
    // Black and white points of 16 and 235 give a range of 219 and a stretch of 1.164, which maps
    // 16 to 0 and 235 to 255. Crossed or equal points fall back to a range of 1 and do not divide
    // by zero.
    const int range = adjust.whiteStretch - adjust.blackStretch;
    p.stretch = float(255.0 / (range > 1 ? range : 1));
    p.offset = {float(adjust.red / 255.0), float(adjust.green / 255.0), float(adjust.blue / 255.0)};
    p.saturation = float(std::max(adjust.saturation / 100.0 + 1.0, 0.0));
    p.alpha = float(adjust.alpha / 255.0);

    const ColourCorrection& cc = look.colourCorrection;
    p.correction = cc.enabled && !cc.isNeutral();
    if (p.correction) {
        for (int c = 0; c < 3; ++c) {
            p.lift[c] = float(cc.lift[c]);
            // Gamma 0 gives an exponent of exactly 1, which pixelSteps handles without the power
            // function; gamma 1 gives 0.5 and brightens. The floor limits the exponent to 10000,
            // the upper end powClamped is written for.
            p.gammaExponent[c] = float(1.0 / std::max(cc.gamma[c] + 1.0, 0.0001));
            p.gain[c] = float(cc.gain[c]);
        }
        // A hue of 1 is half a turn. At 0 the matrix below becomes the identity, and its rows add
        // up to 1 at every angle, so greys keep their value.
        const double t = cc.hue * std::numbers::pi;
        const double c = std::cos(t), s = std::sin(t);
        p.hueMatrix = {float(0.213 + 0.787 * c - 0.213 * s), float(0.715 - 0.715 * c - 0.715 * s),
                       float(0.072 - 0.072 * c + 0.928 * s),  float(0.213 - 0.213 * c + 0.143 * s),
                       float(0.715 + 0.285 * c + 0.140 * s),  float(0.072 - 0.072 * c - 0.283 * s),
                       float(0.213 - 0.213 * c - 0.787 * s),  float(0.715 - 0.715 * c + 0.715 * s),
                       float(0.072 + 0.928 * c + 0.072 * s)};
        p.correctionSaturation = float(std::max(cc.saturation + 1.0, 0.0));
    }

    const ColourKey& key = look.key;
    p.key = key.enabled;
    if (p.key) {
        const double kr = key.colour.redF(), kg = key.colour.greenF(), kb = key.colour.blueF();
        p.keyColour = {float(kr), float(kg), float(kb)};
        p.tolerance = {float(key.toleranceR / 255.0), float(key.toleranceG / 255.0), float(key.toleranceB / 255.0)};
        static constexpr float kSoftness[3] = {0.03f, 0.06f, 0.12f};
        p.softness = key.antiAliasing ? kSoftness[std::clamp(key.antiAliasingLevel, 0, 2)] : 0.0f;
        p.chromaThreshold = key.chroma >= 1 ? float(key.chroma / 100.0 * 0.25) : 0.0f;
        // The luma weights and divisors must be the same as in pixelSteps, since the distance
        // there is measured against this point.
        const double yk = 0.2126 * kr + 0.7152 * kg + 0.0722 * kb;
        p.keyCb = float((kb - yk) / 1.8556);
        p.keyCr = float((kr - yk) / 1.5748);
        p.spill = key.chromaFilter ? float(key.chromaFilterAmount / 100.0) : 0.0f;
        // The index follows the channel order 0 red, 1 green, 2 blue. Ties go to green first and
        // then to blue, so a grey key colour counts as green.
        p.dominant = (kg >= kb && kg >= kr) ? 1 : (kb >= kr ? 2 : 0);
    }
    p.lumaKey = float(key.lumaKey / 255.0);
    // Needs both a chosen input and a picture at hand; without the picture the key is left out
    // instead of hiding everything.
    p.keyFill = !key.keyFillInput.isNull() && keyFillAvailable;
    return p;
}

std::array<std::array<float, 4>, 16> pixelParamVectors(const PixelParams& p)
{
    const auto flag = [](bool on) { return on ? 1.0f : 0.0f; };
    // The layout is a contract with whoever unpacks it: flags become 1 or 0, and single values
    // fill the fourth places beside three-part ones. The last vector is not assigned and stays
    // zero.
    std::array<std::array<float, 4>, 16> v{};
    v[0] = {p.texel[0], p.texel[1], p.sharpen, flag(p.deinterlaceBlend)};
    v[1] = {flag(p.premultiplied), flag(p.rec601to709), flag(p.correction), p.alpha};
    v[2] = {p.offset[0], p.offset[1], p.offset[2], p.saturation};
    v[3] = {p.black, p.stretch, p.lumaKey, flag(p.keyFill)};
    for (int row = 0; row < 3; ++row)
        v[4 + row] = {p.matrix[3 * row], p.matrix[3 * row + 1], p.matrix[3 * row + 2], 0.0f};
    v[7] = {p.lift[0], p.lift[1], p.lift[2], p.correctionSaturation};
    v[8] = {p.gammaExponent[0], p.gammaExponent[1], p.gammaExponent[2], flag(p.key)};
    v[9] = {p.gain[0], p.gain[1], p.gain[2], p.chromaThreshold};
    const float tail[3] = {p.spill, p.softness, float(p.dominant)};
    for (int row = 0; row < 3; ++row)
        v[10 + row] = {p.hueMatrix[3 * row], p.hueMatrix[3 * row + 1], p.hueMatrix[3 * row + 2], tail[row]};
    v[13] = {p.keyColour[0], p.keyColour[1], p.keyColour[2], p.keyCb};
    v[14] = {p.tolerance[0], p.tolerance[1], p.tolerance[2], p.keyCr};
    return v;
}

double blurSigma(double strength, int height)
{
    // Full strength is a sigma of 60 at 1080 lines and scales with the height: 0.5 at 540 lines
    // gives 15.
    return std::clamp(strength, 0.0, 1.0) * 60.0 * height / 1080.0;
}

// ---------------------------------------------------------------------------
// The kept float pictures

// What the pass takes of a scratch.
struct PixelPass {
    static std::vector<float>& source(PixelScratch& s, std::size_t n) { return s.take(s.source_, n); }
    static std::vector<float>& picture(PixelScratch& s, std::size_t n) { return s.take(s.picture_, n); }
    static std::pair<std::vector<float>*, std::vector<float>*> blur(PixelScratch& s, std::size_t n)
    {
        return {&s.take(s.blurA_, n), &s.take(s.blurB_, n)};
    }
};

std::vector<float>& PixelScratch::take(Floats& floats, std::size_t n)
{
    // Marks the picture as used so that the next settle() renews its time stamp. A request that
    // fits keeps the existing memory, old contents included.
    floats.taken = true;
    if (floats.data.capacity() < n) {
        // Exactly n floats (a resize would grow by more), each written by
        // the pass before it is read.
        floats.data = std::vector<float>();
        ++allocations_;
    }
    floats.data.resize(n);
    return floats.data;
}

void PixelScratch::settle(qint64 nowMs)
{
    for (Floats* floats : {&source_, &picture_, &blurA_, &blurB_}) {
        // The flag is read and reset in one step, so it says whether the picture was used since
        // the last settle(). Memory is released by a later settle() that finds it unused for
        // kIdleMs; without further calls it stays.
        if (std::exchange(floats->taken, false))
            floats->usedMs = nowMs;
        else if (floats->data.capacity() > 0 && nowMs - floats->usedMs >= kIdleMs)
            floats->data = std::vector<float>();
    }
}

void PixelScratch::clear()
{
    for (Floats* floats : {&source_, &picture_, &blurA_, &blurB_})
        *floats = Floats();
}

qint64 PixelScratch::bytes() const
{
    qint64 total = 0;
    // Counts capacity rather than size, as a smaller request leaves the larger memory in place.
    for (const Floats* floats : {&source_, &picture_, &blurA_, &blurB_})
        total += qint64(floats->data.capacity() * sizeof(float));
    return total;
}

QImage processPixels(const QImage& source, const InputLook& look, const QImage& keyFill)
{
    QImage out;
    processPixelsInto(out, source, look, keyFill);
    return out;
}

void processPixelsInto(QImage& out, const QImage& source, const InputLook& look, const QImage& keyFill,
                       PixelScratch* scratch)
{
    if (source.isNull()) {
        out = QImage();
        return;
    }
    // src is a handle of its own: if the caller passes the same image as out and source, the
    // pixels survive when out is replaced further down.
    const QImage src = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = src.width(), h = src.height();

    QImage fill;
    if (!look.key.keyFillInput.isNull() && !keyFill.isNull()) {
        fill = keyFill.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // scaled() may return a different format, hence the second conversion; later code reads
        // the rows as premultiplied QRgb with the source's size.
        if (fill.size() != src.size())
            fill = fill.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    const PixelParams p = pixelParams(look, src.size(), !fill.isNull());

    const bool neighbour = p.deinterlaceBlend || p.sharpen > 0.0f;
    const bool anyEffect = std::any_of(look.effects.begin(), look.effects.end(),
                                       [](const InputEffect& e) { return e.enabled; });
    const bool floatStage = anyEffect || !look.newsMasks.isEmpty();
    const size_t rowFloats = size_t(w) * 4;

    PixelScratch own;
    PixelScratch& kept = scratch ? *scratch : own;
    const std::size_t pictureFloats = rowFloats * std::size_t(h);

    // Stands in for the pictures not needed, so the references below bind to something without
    // claiming scratch memory.
    std::vector<float> none;

    // The source as floats, read by the neighbourhood pass.
    std::vector<float>& sourceFloats = neighbour ? PixelPass::source(kept, pictureFloats) : none;
    // The pass reads the rows above and below its own, which may belong to another band, so the
    // whole source must be in floats before the main bands start.
    if (neighbour) {
        forBands(h, kMinRows, [&](int y0, int y1) {
            Row row(w);
            for (int y = y0; y < y1; ++y) {
                loadBytes(reinterpret_cast<const QRgb*>(src.constScanLine(y)), row, w);
                storeFloats(row, sourceFloats.data() + rowFloats * y, w);
            }
        });
    }

    // Every pixel of `out` is written below: its memory is kept when it has
    // the size and nothing else holds it (the source included).
    if (out.size() != src.size() || out.format() != QImage::Format_ARGB32_Premultiplied || !out.isDetached())
        out = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    std::vector<float>& buffer = floatStage ? PixelPass::picture(kept, pictureFloats) : none;
    forBands(h, kMinRows, [&](int y0, int y1) {
        // Working memory is created per band, so threads share just the inputs and write to
        // separate rows.
        Row row;
        std::vector<float> above, here, below, pass;
        if (neighbour) {
            above.resize(rowFloats);
            here.resize(rowFloats);
            below.resize(rowFloats);
            pass.resize(rowFloats);
        }
        for (int y = y0; y < y1; ++y) {
            if (neighbour)
                neighbourhood(sourceFloats, w, h, y, p, above, here, below, pass.data());
            const auto* srcRow = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            const QRgb* fillRow = fill.isNull() ? nullptr : reinterpret_cast<const QRgb*>(fill.constScanLine(y));
            // scanLine() on a shared image would make a private copy first, which parallel bands
            // must not trigger. The check above has made sure that out is held by nobody else.
            auto* outRow = reinterpret_cast<QRgb*>(out.scanLine(y));
            float* floatRow = floatStage ? buffer.data() + rowFloats * y : nullptr;
            // The last chunk takes the rest: 1920 pixels are seven chunks of 256 and one of 128.
            for (int x = 0; x < w; x += kChunk) {
                const int n = std::min(kChunk, w - x);
                processChunk(row, srcRow + x, neighbour ? pass.data() + 4 * x : nullptr, fillRow ? fillRow + x : nullptr,
                             p, n, floatRow ? floatRow + 4 * x : nullptr, outRow + x);
            }
        }
    });
    if (!floatStage)
        return;

    const BlurPictures blur = [&kept, pictureFloats] { return PixelPass::blur(kept, pictureFloats); };
    // Effects run in list order, each on the result of the one before, and the masks come last so
    // that no effect alters what they cover.
    for (const InputEffect& effect : look.effects) {
        if (effect.enabled)
            applyEffect(buffer, w, h, effect, blur);
    }
    for (const LookMask& mask : look.newsMasks)
        applyMask(buffer, w, h, mask, blur);

    // With a float stage the chunks went to the buffer alone, so these rows of out get their first
    // pixels here.
    forBands(h, kMinRows, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            storeBytes(buffer.data() + rowFloats * y, reinterpret_cast<QRgb*>(out.scanLine(y)), w);
    });
}

} // namespace tolv::video
