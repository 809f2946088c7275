#include "video/cpublend.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <utility>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>
#endif

namespace tolv::cpublend {

namespace {

using u32 = std::uint32_t;

// x x a / 255 for each channel, rounded as Qt rounds it: exact for every
// byte x and a. Red and blue travel in one word, alpha and green in another.
inline u32 byteMul(u32 x, u32 a)
{
    u32 rb = (x & 0x00ff00ffu) * a;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu) + 0x00800080u) >> 8) & 0x00ff00ffu;
    u32 ag = ((x >> 8) & 0x00ff00ffu) * a;
    ag = (ag + ((ag >> 8) & 0x00ff00ffu) + 0x00800080u) & 0xff00ff00u;
    return rb | ag;
}

// Channel-wise sum that wraps within each byte, as the byte-wise vector add
// of Qt's blend does; premultiplied pixels never reach the wrap.
inline u32 addBytes(u32 a, u32 b)
{
    return (((a & 0x00ff00ffu) + (b & 0x00ff00ffu)) & 0x00ff00ffu)
        | (((a & 0xff00ff00u) + (b & 0xff00ff00u)) & 0xff00ff00u);
}

inline u32 overPixel(u32 s, u32 d)
{
    return addBytes(s, byteMul(d, 255u - (s >> 24)));
}

// Each channel of top x (256 - dy) + bottom x dy, divided by 256 and rounded
// down: the vertical half of the bilinear blend.
inline void lerpPair(u32 t, u32 b, u32 dy, u32& rb, u32& ag)
{
    const u32 idy = 256u - dy;
    rb = (((t & 0x00ff00ffu) * idy + (b & 0x00ff00ffu) * dy) >> 8) & 0x00ff00ffu;
    ag = ((((t >> 8) & 0x00ff00ffu) * idy + ((b >> 8) & 0x00ff00ffu) * dy) >> 8) & 0x00ff00ffu;
}

// The horizontal half: left x (256 - dx) + right x dx, rounded down.
inline u32 lerpColumns(u32 lrb, u32 lag, u32 rrb, u32 rag, u32 dx)
{
    const u32 idx = 256u - dx;
    const u32 rb = ((lrb * idx + rrb * dx) >> 8) & 0x00ff00ffu;
    const u32 ag = (lag * idx + rag * dx) & 0xff00ff00u;
    return rb | ag;
}

inline u32 bilinearPixel(u32 tl, u32 tr, u32 bl, u32 br, u32 dx, u32 dy)
{
    u32 lrb, lag, rrb, rag;
    lerpPair(tl, bl, dy, lrb, lag);
    lerpPair(tr, br, dy, rrb, rag);
    return lerpColumns(lrb, lag, rrb, rag, dx);
}

} // namespace

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TOLV_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TOLV_VECTOR_CLONES
#endif

// Pixels are taken in blocks: a block whose pixels are all transparent
// changes nothing and one whose pixels are all opaque is copied, the
// shortcuts of Qt's own blend.
constexpr int kBlock = 16;

inline u32 alphaOr(const u32* src)
{
    u32 any = 0;
    for (int k = 0; k < kBlock; ++k)
        any |= src[k];
    return any >> 24;
}

inline u32 alphaAnd(const u32* src)
{
    u32 all = 0xffffffffu;
    for (int k = 0; k < kBlock; ++k)
        all &= src[k];
    return all >> 24;
}

// dst = src over dst, one block of sixteen at a time.
inline void overEach(u32* __restrict dst, const u32* __restrict src, int n)
{
    int i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        if (alphaOr(src + i) == 0)
            continue;
        if (alphaAnd(src + i) == 0xffu) {
            for (int k = 0; k < kBlock; ++k)
                dst[i + k] = src[i + k];
            continue;
        }
        for (int k = 0; k < kBlock; ++k)
            dst[i + k] = overPixel(src[i + k], dst[i + k]);
    }
    for (; i < n; ++i)
        dst[i] = overPixel(src[i], dst[i]);
}

// dst = (src x alpha / 255) over dst, one block of sixteen at a time.
inline void overAlphaEach(u32* __restrict dst, const u32* __restrict src, int n, int alpha)
{
    const u32 a = u32(alpha);
    int i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        if (alphaOr(src + i) == 0)
            continue;
        for (int k = 0; k < kBlock; ++k)
            dst[i + k] = overPixel(byteMul(src[i + k], a), dst[i + k]);
    }
    for (; i < n; ++i)
        dst[i] = overPixel(byteMul(src[i], a), dst[i]);
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)

// x x a / 255 for eight pixels: byteMul's arithmetic in 16-bit lanes, with
// a per lane in both halves of `weight`.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline __m256i byteMulEight(__m256i x, __m256i weight)
{
    const __m256i mask = _mm256_set1_epi32(0x00ff00ff);
    const __m256i round = _mm256_set1_epi16(0x80);
    const auto times = [&](__m256i channels) __attribute__((target("avx2"))) {
        const __m256i t = _mm256_mullo_epi16(channels, weight);
        return _mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), round);
    };
    const __m256i rb = _mm256_srli_epi16(times(_mm256_and_si256(x, mask)), 8);
    const __m256i ag = _mm256_andnot_si256(mask, times(_mm256_and_si256(_mm256_srli_epi32(x, 8), mask)));
    return _mm256_or_si256(rb, ag);
}

// s over the eight pixels at d.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline void overEight(u32* d, __m256i s)
{
    const __m256i target = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    const __m256i inverse = _mm256_sub_epi32(_mm256_set1_epi32(255), _mm256_srli_epi32(s, 24));
    const __m256i weight = _mm256_or_si256(inverse, _mm256_slli_epi32(inverse, 16));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_add_epi8(s, byteMulEight(target, weight)));
}

// AVX2: the block tests as two vector tests each, and the blend of a mixed
// block eight pixels at a time; alpha 255 is src over dst, anything below
// (src x alpha / 255) over dst.
__attribute__((target("avx2"))) void overBlocks(u32* __restrict dst, const u32* __restrict src, int n, int alpha)
{
    const bool full = alpha == 255;
    const __m256i alphas = _mm256_set1_epi32(int(0xff000000u));
    const __m256i weight = _mm256_set1_epi16(short(alpha));
    int i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 8));
        if (_mm256_testz_si256(_mm256_or_si256(a, b), alphas))
            continue; // all transparent
        if (!full) {
            overEight(dst + i, byteMulEight(a, weight));
            overEight(dst + i + 8, byteMulEight(b, weight));
        } else if (_mm256_testc_si256(_mm256_and_si256(a, b), alphas)) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), a); // all opaque
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 8), b);
        } else {
            overEight(dst + i, a);
            overEight(dst + i + 8, b);
        }
    }
    for (; i < n; ++i)
        dst[i] = overPixel(full ? src[i] : byteMul(src[i], u32(alpha)), dst[i]);
}

__attribute__((target("default"))) void overBlocks(u32* __restrict dst, const u32* __restrict src, int n, int alpha)
{
    if (alpha == 255)
        overEach(dst, src, n);
    else
        overAlphaEach(dst, src, n, alpha);
}

void over(u32* dst, const u32* src, int n)
{
    overBlocks(dst, src, n, 255);
}

void overAlpha(u32* dst, const u32* src, int n, int alpha)
{
    overBlocks(dst, src, n, alpha);
}

#else

void over(u32* __restrict dst, const u32* __restrict src, int n)
{
    overEach(dst, src, n);
}

void overAlpha(u32* __restrict dst, const u32* __restrict src, int n, int alpha)
{
    overAlphaEach(dst, src, n, alpha);
}

#endif


TOLV_VECTOR_CLONES
void plus(u32* __restrict dst, const u32* __restrict src, int n)
{
    auto* d = reinterpret_cast<std::uint8_t*>(dst);
    const auto* s = reinterpret_cast<const std::uint8_t*>(src);
    for (int i = 0; i < 4 * n; ++i) {
        const unsigned sum = unsigned(d[i]) + unsigned(s[i]);
        d[i] = std::uint8_t(sum > 255u ? 255u : sum);
    }
}

TOLV_VECTOR_CLONES
void plusFaded(u32* __restrict dst, const u32* __restrict src, int n, int alpha)
{
    const u32 a = u32(alpha);
    for (int i = 0; i < n; ++i) {
        const u32 s = byteMul(src[i], a);
        const u32 d = dst[i];
        // Per channel min(d + s, 255): the sums of two channels share a word.
        u32 rb = (d & 0x00ff00ffu) + (s & 0x00ff00ffu);
        rb |= ((rb & 0x01000100u) >> 8) * 0xffu;
        u32 ag = ((d >> 8) & 0x00ff00ffu) + ((s >> 8) & 0x00ff00ffu);
        ag |= ((ag & 0x01000100u) >> 8) * 0xffu;
        dst[i] = (rb & 0x00ff00ffu) | ((ag & 0x00ff00ffu) << 8);
    }
}

TOLV_VECTOR_CLONES
void fade(u32* __restrict dst, const u32* __restrict src, int n, int alpha)
{
    const u32 a = u32(alpha);
    for (int i = 0; i < n; ++i)
        dst[i] = byteMul(src[i], a);
}

TOLV_VECTOR_CLONES
void swapRedBlue(u32* __restrict dst, const u32* __restrict src, int n)
{
    for (int i = 0; i < n; ++i) {
        const u32 p = src[i];
        dst[i] = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
    }
}

TOLV_VECTOR_CLONES
u32 swapRedBlueAnd(u32* __restrict dst, const u32* __restrict src, int n)
{
    u32 all = 0xffffffffu;
    for (int i = 0; i < n; ++i) {
        const u32 p = src[i];
        all &= p;
        dst[i] = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
    }
    return all;
}

TOLV_VECTOR_CLONES
u32 andOf(const u32* src, int n)
{
    u32 all = 0xffffffffu;
    for (int i = 0; i < n; ++i)
        all &= src[i];
    return all;
}

TOLV_VECTOR_CLONES
void ontoBlack(u32* __restrict dst, const u32* __restrict src, int n, int alpha)
{
    if (alpha == 255) {
        for (int i = 0; i < n; ++i)
            dst[i] = src[i] | 0xff000000u;
        return;
    }
    const u32 a = u32(alpha);
    for (int i = 0; i < n; ++i)
        dst[i] = byteMul(src[i], a) | 0xff000000u;
}

namespace {

// The bilinear samples of columns fx, fx + fdx, ... one by one: the whole
// row where no faster way applies, and the pixels near the picture's edges.
inline void bilinearEach(u32* __restrict out, const u32* __restrict top, const u32* __restrict bottom, int n, int fx,
                         int fdx, u32 dy, int left, int right)
{
    const int last = right - 1;
    int f = fx;
    for (int i = 0; i < n; ++i) {
        const int c = f >> 16;
        const int c0 = std::clamp(c, left, last);
        const int c1 = c < left || c >= last ? c0 : c + 1;
        const u32 dx = u32(f & 0xffff) >> 8;
        out[i] = bilinearPixel(top[c0], top[c1], bottom[c0], bottom[c1], dx, dy);
        f += fdx;
    }
}

// The perspective samples of a row of one depth and one picture row, one by
// one.
inline void projectiveEach(u32* __restrict out, const u32* __restrict top, const u32* __restrict bottom, int from,
                           int n, double fx, double fdx, double iw, u32 dy, int left, int right)
{
    const int last = right - 1;
    for (int i = from; i < n; ++i) {
        const double px = (fx + i * fdx) * iw - 0.5;
        const int x1 = int(px) - (px < 0.0);
        const u32 dx = u32(int((px - x1) * 256.0));
        const int c0 = std::clamp(x1, left, last);
        const int c1 = x1 < left || x1 >= last ? c0 : x1 + 1;
        out[i - from] = bilinearPixel(top[c0], top[c1], bottom[c0], bottom[c1], dx, dy);
    }
}

} // namespace

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)

namespace {

// AVX2: eight samples whose columns lie within 15 of the leftmost one are
// taken from the sixteen pixels of each row from that column on, loaded once
// and permuted into place, instead of being fetched one by one. The
// arithmetic is that of bilinearPixel, lane by lane.
struct Window {
    __m256i index; // column - leftmost, per lane
    __m256i upper; // lanes whose column lies in the second eight
};

[[gnu::always_inline]] __attribute__((target("avx2"))) inline __m256i pick(const u32* p, const Window& w)
{
    const __m256i a = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), w.index);
    const __m256i b = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 8)),
                                                  _mm256_sub_epi32(w.index, _mm256_set1_epi32(8)));
    return _mm256_blendv_epi8(a, b, w.upper);
}

// Each 16-bit lane of t x it + b x wt, divided by 256 and rounded down: the
// two channels of a word at once.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline __m256i lerp16(__m256i t, __m256i b, __m256i wt,
                                                                             __m256i wb)
{
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(t, wt), _mm256_mullo_epi16(b, wb)), 8);
}

// Eight bilinear samples from their four neighbours per lane, with 8-bit
// horizontal weights dx and vertical weights dy (0..256, per lane): the
// arithmetic of bilinearPixel, lane by lane.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline void blendEight(u32* out, __m256i tl, __m256i tr,
                                                                             __m256i bl, __m256i br, __m256i dx,
                                                                             __m256i dy)
{
    const __m256i mask = _mm256_set1_epi32(0x00ff00ff);
    // The weights in both 16-bit halves of each lane.
    const __m256i wy = _mm256_or_si256(dy, _mm256_slli_epi32(dy, 16));
    const __m256i iwy = _mm256_sub_epi16(_mm256_set1_epi16(256), wy);
    const __m256i lrb = lerp16(_mm256_and_si256(tl, mask), _mm256_and_si256(bl, mask), iwy, wy);
    const __m256i lag = lerp16(_mm256_and_si256(_mm256_srli_epi32(tl, 8), mask),
                               _mm256_and_si256(_mm256_srli_epi32(bl, 8), mask), iwy, wy);
    const __m256i rrb = lerp16(_mm256_and_si256(tr, mask), _mm256_and_si256(br, mask), iwy, wy);
    const __m256i rag = lerp16(_mm256_and_si256(_mm256_srli_epi32(tr, 8), mask),
                               _mm256_and_si256(_mm256_srli_epi32(br, 8), mask), iwy, wy);
    const __m256i wx = _mm256_or_si256(dx, _mm256_slli_epi32(dx, 16));
    const __m256i idx = _mm256_sub_epi16(_mm256_set1_epi16(256), wx);
    const __m256i rb = lerp16(lrb, rrb, idx, wx);
    const __m256i ag = _mm256_add_epi16(_mm256_mullo_epi16(lag, idx), _mm256_mullo_epi16(rag, wx));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_or_si256(rb, _mm256_andnot_si256(mask, ag)));
}

// Eight bilinear samples at the lane columns leftmost + index of two rows,
// with 8-bit horizontal weights dx and vertical weights dy (per lane).
[[gnu::always_inline]] __attribute__((target("avx2"))) inline void
windowSamples(u32* out, const u32* top, const u32* bottom, int leftmost, __m256i index, __m256i dx, __m256i dy)
{
    const Window w{index, _mm256_cmpgt_epi32(index, _mm256_set1_epi32(7))};
    blendEight(out, pick(top + leftmost, w), pick(top + leftmost + 1, w), pick(bottom + leftmost, w),
               pick(bottom + leftmost + 1, w), dx, dy);
}

// Eight bilinear samples anywhere in a picture: lane k blends the pixel at
// offset[k] with its right neighbour and the two pixels a row below, which
// all lie inside the picture. Each pair of neighbours is one 64-bit load.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline void
scatteredSamples(u32* out, const u32* bits, long stride, const int* offset, __m256i dx, __m256i dy)
{
    const auto pairs = [&](long below) __attribute__((target("avx2"))) {
        const auto two = [&](int k) __attribute__((target("avx2"))) {
            const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bits + offset[k] + below));
            return _mm_castpd_si128(
                _mm_loadh_pd(_mm_castsi128_pd(first), reinterpret_cast<const double*>(bits + offset[k + 1] + below)));
        };
        // Lanes 0..3 and 4..7 as (left, right) pairs; the lefts and the
        // rights gathered, then put back in lane order.
        const __m256i low = _mm256_setr_m128i(two(0), two(2));
        const __m256i high = _mm256_setr_m128i(two(4), two(6));
        const __m256 l = _mm256_castsi256_ps(low), h = _mm256_castsi256_ps(high);
        const __m256i left = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(l, h, 0x88)), 0xD8);
        const __m256i right = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(l, h, 0xDD)), 0xD8);
        return std::pair{left, right};
    };
    const auto [tl, tr] = pairs(0);
    const auto [bl, br] = pairs(stride);
    blendEight(out, tl, tr, bl, br, dx, dy);
}

// The vertical half of bilinearPixel for columns lo..hi of two rows: each
// column's two pixels blended with weight dy, the channels left in their
// places, stored from row[0] on.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline void blendRowPair(u32* row, const u32* top,
                                                                               const u32* bottom, int lo, int hi,
                                                                               u32 dy)
{
    const __m256i mask = _mm256_set1_epi32(0x00ff00ff);
    const __m256i wy = _mm256_set1_epi16(short(dy));
    const __m256i iwy = _mm256_set1_epi16(short(256 - dy));
    int c = lo;
    for (; c + 8 <= hi + 1; c += 8) {
        const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + c));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + c));
        const __m256i rb = lerp16(_mm256_and_si256(t, mask), _mm256_and_si256(b, mask), iwy, wy);
        const __m256i ag = lerp16(_mm256_and_si256(_mm256_srli_epi32(t, 8), mask),
                                  _mm256_and_si256(_mm256_srli_epi32(b, 8), mask), iwy, wy);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + (c - lo)), _mm256_or_si256(rb, _mm256_slli_epi32(ag, 8)));
    }
    for (; c <= hi; ++c) {
        u32 rb, ag;
        lerpPair(top[c], bottom[c], dy, rb, ag);
        row[c - lo] = rb | (ag << 8);
    }
}

// A thread's buffer for a blended row of `columns` columns, with room for a
// window read past its end.
inline u32* blendedRowBuffer(int columns)
{
    thread_local std::vector<u32> blended;
    // Only ever grown: a shorter run after a longer one clears nothing.
    if (blended.size() < std::size_t(columns) + 16)
        blended.resize(std::size_t(columns) + 16);
    return blended.data();
}

// A row blended by blendRowPair: its columns lo.. of a picture whose
// columns left..last may be sampled.
struct BlendedRow {
    const u32* row;
    int lo, left, last;
};

// Where eight samples of a blended row come from: the first column of a
// window of sixteen (counted from the blended row's first), each lane's two
// columns in that window and its weight in both 16-bit halves. Plain arrays,
// so that a std::vector of them needs no more than the usual alignment.
struct EightSamples {
    std::int32_t left[8], right[8], weight[8];
    int window;
};

// The sources of eight samples: lane k blends column[k] with its right
// neighbour with weight dx[k] (0..255); a column outside the picture takes
// its edge column twice, as bilinearEach does. The lanes' columns rise or
// fall together, at most two apart, and lie within the blended columns once
// clamped.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline void planEight(const BlendedRow& from, __m256i column,
                                                                            __m256i dx, EightSamples& plan)
{
    const __m256i first = _mm256_set1_epi32(from.left), lastColumn = _mm256_set1_epi32(from.last);
    const __m256i c0 = _mm256_min_epi32(_mm256_max_epi32(column, first), lastColumn);
    const __m256i inside = _mm256_andnot_si256(_mm256_cmpgt_epi32(first, column), _mm256_cmpgt_epi32(lastColumn, column));
    const __m256i c1 = _mm256_sub_epi32(c0, inside); // + 1 where inside (all ones is -1)
    alignas(32) int picked[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(picked), c0);
    const int base = std::min(picked[0], picked[7]);
    const __m256i base8 = _mm256_set1_epi32(base);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(plan.left), _mm256_sub_epi32(c0, base8));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(plan.right), _mm256_sub_epi32(c1, base8));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(plan.weight), _mm256_or_si256(dx, _mm256_slli_epi32(dx, 16)));
    plan.window = base - from.lo;
}

// Eight samples of a blended row from their sources.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline void takeEight(u32* out, const u32* row,
                                                                            const EightSamples& from)
{
    const __m256i mask = _mm256_set1_epi32(0x00ff00ff);
    const u32* window = row + from.window;
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(window));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(window + 8));
    const __m256i seven = _mm256_set1_epi32(7), eight = _mm256_set1_epi32(8);
    const auto pickAt = [&](__m256i index) __attribute__((target("avx2"))) {
        return _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(a, index),
                                  _mm256_permutevar8x32_epi32(b, _mm256_sub_epi32(index, eight)),
                                  _mm256_cmpgt_epi32(index, seven));
    };
    const __m256i l = pickAt(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from.left)));
    const __m256i r = pickAt(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from.right)));
    const __m256i wx = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from.weight));
    const __m256i idx = _mm256_sub_epi16(_mm256_set1_epi16(256), wx);
    const __m256i rb = lerp16(_mm256_and_si256(l, mask), _mm256_and_si256(r, mask), idx, wx);
    const __m256i ag = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(l, 8), mask), idx),
                                        _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(r, 8), mask), wx));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_or_si256(rb, _mm256_andnot_si256(mask, ag)));
}

// Eight samples of a blended row, as planEight and takeEight give them.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline void blendedSamples(u32* out, const BlendedRow& from,
                                                                                 __m256i column, __m256i dx)
{
    EightSamples plan;
    planEight(from, column, dx, plan);
    takeEight(out, from.row, plan);
}

// The sources of the samples of a scaled run, kept for the next run of the
// same columns (the next row of the same picture in a band) on this thread.
struct RunPlan {
    int fx = 0, fdx = 0, n = -1, left = 0, right = 0;
    std::vector<EightSamples> blocks;
};

} // namespace

// One body per processor kind, chosen at load time like the clones above;
// callers elsewhere reach them through bilinear below.
//
// AVX2, for steps of at most two columns: the two rows are blended first,
// once per column the run reads (the vertical half of bilinearPixel, which
// leaves a pixel's channels in their places), then each sample blends two
// neighbours of that row, picked eight at a time from a loaded window.
__attribute__((target("avx2"))) void bilinearRow(u32* __restrict out, const u32* __restrict top,
                                                 const u32* __restrict bottom, int n, int fx, int fdx, int disty,
                                                 int left, int right)
{
    const u32 dy = u32(disty);
    if (n < 8 || fdx < -2 * 65536 || fdx > 2 * 65536 || right - left < 2) {
        bilinearEach(out, top, bottom, n, fx, fdx, dy, left, right);
        return;
    }
    const int last = right - 1;
    const std::int64_t end = std::int64_t(fx) + std::int64_t(n - 1) * fdx;
    const int lo = int(std::clamp<std::int64_t>(std::min<std::int64_t>(fx, end) >> 16, left, last));
    const int hi = int(std::clamp<std::int64_t>((std::max<std::int64_t>(fx, end) >> 16) + 1, left, last));
    u32* const row = blendedRowBuffer(hi - lo + 1);

    blendRowPair(row, top, bottom, lo, hi, dy);

    // The columns and weights of the samples depend on the run alone: the
    // rows of one picture in a band reuse them.
    thread_local RunPlan plan;
    const int blocks = n / 8;
    if (plan.fx != fx || plan.fdx != fdx || plan.n != n || plan.left != left || plan.right != right) {
        plan.fx = fx;
        plan.fdx = fdx;
        plan.n = n;
        plan.left = left;
        plan.right = right;
        plan.blocks.resize(std::size_t(blocks));
        const __m256i steps = _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(fdx));
        const BlendedRow blendedRow{row, lo, left, last};
        int f = fx;
        for (int b = 0; b < blocks; ++b, f += 8 * fdx) {
            const __m256i lanes = _mm256_add_epi32(_mm256_set1_epi32(f), steps);
            planEight(blendedRow, _mm256_srai_epi32(lanes, 16),
                      _mm256_srli_epi32(_mm256_and_si256(lanes, _mm256_set1_epi32(0xffff)), 8), plan.blocks[std::size_t(b)]);
        }
    }
    const EightSamples* sources = plan.blocks.data();
    for (int b = 0; b < blocks; ++b)
        takeEight(out + 8 * b, row, sources[b]);
    const int done = blocks * 8;
    bilinearEach(out + done, top, bottom, n - done, fx + done * fdx, fdx, dy, left, right);
}

__attribute__((target("default"))) void bilinearRow(u32* __restrict out, const u32* __restrict top,
                                                    const u32* __restrict bottom, int n, int fx, int fdx, int disty,
                                                    int left, int right)
{
    bilinearEach(out, top, bottom, n, fx, fdx, u32(disty), left, right);
}

void bilinear(u32* out, const u32* top, const u32* bottom, int n, int fx, int fdx, int disty, int left, int right)
{
    bilinearRow(out, top, bottom, n, fx, fdx, disty, left, right);
}

#else

void bilinear(u32* __restrict out, const u32* __restrict top, const u32* __restrict bottom, int n, int fx, int fdx,
              int disty, int left, int right)
{
    bilinearEach(out, top, bottom, n, fx, fdx, u32(disty), left, right);
}

#endif

TOLV_VECTOR_CLONES
void bilinearCoarse(u32* __restrict out, const u32* __restrict top, const u32* __restrict bottom, int n, int fx,
                    int fdx, int disty)
{
    const u32 dy = (u32(disty) + 8u) >> 4;
    int f = fx;
    for (int i = 0; i < n; ++i) {
        const int c = f >> 16;
        const u32 dx = ((u32(f & 0xffff) >> 8) + 8u) >> 4;
        const u32 dxdy = dx * dy;
        const u32 wtl = dxdy + 256u - 16u * (dx + dy);
        const u32 wtr = 16u * dx - dxdy;
        const u32 wbl = 16u * dy - dxdy;
        const u32 wbr = dxdy;
        const u32 tl = top[c], tr = top[c + 1], bl = bottom[c], br = bottom[c + 1];
        const u32 rb = (((tl & 0x00ff00ffu) * wtl + (tr & 0x00ff00ffu) * wtr + (bl & 0x00ff00ffu) * wbl
                         + (br & 0x00ff00ffu) * wbr)
                        >> 8)
            & 0x00ff00ffu;
        const u32 ag = (((tl >> 8) & 0x00ff00ffu) * wtl + ((tr >> 8) & 0x00ff00ffu) * wtr
                        + ((bl >> 8) & 0x00ff00ffu) * wbl + ((br >> 8) & 0x00ff00ffu) * wbr)
            & 0xff00ff00u;
        out[i] = rb | ag;
        f += fdx;
    }
}

namespace {

// Perspective samples of pixels from .. n - 1 of a run, one by one.
inline void perspectiveEach(u32* __restrict out, const Texture& texture, int from, int n, double fx, double fy,
                            double fw, double fdx, double fdy, double fdw)
{
    const u32* __restrict bits = texture.bits;
    const int stride = int(texture.stride);
    const int left = texture.left, top = texture.top;
    const int lastX = texture.right - 1, lastY = texture.bottom - 1;
    for (int i = from; i < n; ++i) {
        const double x = fx + i * fdx, y = fy + i * fdy, w = fw + i * fdw;
        const double iw = w == 0.0 ? 1.0 : 1.0 / w;
        const double px = x * iw - 0.5, py = y * iw - 0.5;
        const int x1 = int(px) - (px < 0.0), y1 = int(py) - (py < 0.0);
        const u32 dx = u32(int((px - x1) * 256.0)), dy = u32(int((py - y1) * 256.0));
        const int c0 = std::clamp(x1, left, lastX);
        const int c1 = x1 < left || x1 >= lastX ? c0 : x1 + 1;
        const int r0 = std::clamp(y1, top, lastY);
        const int r1 = y1 < top || y1 >= lastY ? r0 : y1 + 1;
        const int i0 = r0 * stride, i1 = r1 * stride;
        out[i - from] = bilinearPixel(bits[i0 + c0], bits[i0 + c1], bits[i1 + c0], bits[i1 + c1], dx, dy);
    }
}

} // namespace

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)

__attribute__((target("avx2"))) void perspectiveRow(u32* __restrict out, const Texture& texture, int n, double fx,
                                                    double fy, double fw, double fdx, double fdy, double fdw)
{
    const __m256d half = _mm256_set1_pd(0.5), scale = _mm256_set1_pd(256.0), one = _mm256_set1_pd(1.0);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d low4 = _mm256_setr_pd(0.0, 1.0, 2.0, 3.0), high4 = _mm256_setr_pd(4.0, 5.0, 6.0, 7.0);
    const long stride = texture.stride;
    // Any eight samples can be taken from their 2 x 2 blocks when the
    // picture has two rows and columns at least and its offsets fit in 32
    // bits.
    const bool scattered = texture.right - texture.left >= 2 && texture.bottom - texture.top >= 2
        && long(texture.bottom) * stride < 0x7fffffffL;
    const __m256i firstColumn = _mm256_set1_epi32(texture.left), lastColumn = _mm256_set1_epi32(texture.right - 1);
    const __m256i firstRow = _mm256_set1_epi32(texture.top), lastRow = _mm256_set1_epi32(texture.bottom - 1);
    int i = 0, pending = -1;
    const auto flush = [&](int end) {
        if (pending >= 0)
            perspectiveEach(out + pending, texture, pending, end, fx, fy, fw, fdx, fdy, fdw);
        pending = -1;
    };
    for (; i + 8 <= n; i += 8) {
        // Each lane's position as the one-by-one loop computes it.
        const auto position = [&](__m256d lanes, __m256d & px, __m256d & py) __attribute__((target("avx2")))
        {
            const __m256d k = _mm256_add_pd(_mm256_set1_pd(double(i)), lanes);
            const __m256d x = _mm256_add_pd(_mm256_set1_pd(fx), _mm256_mul_pd(k, _mm256_set1_pd(fdx)));
            const __m256d y = _mm256_add_pd(_mm256_set1_pd(fy), _mm256_mul_pd(k, _mm256_set1_pd(fdy)));
            const __m256d w = _mm256_add_pd(_mm256_set1_pd(fw), _mm256_mul_pd(k, _mm256_set1_pd(fdw)));
            const __m256d iw = _mm256_blendv_pd(_mm256_div_pd(one, w), one, _mm256_cmp_pd(w, zero, _CMP_EQ_OQ));
            px = _mm256_sub_pd(_mm256_mul_pd(x, iw), half);
            py = _mm256_sub_pd(_mm256_mul_pd(y, iw), half);
        };
        __m256d px0, py0, px1, py1;
        position(low4, px0, py0);
        position(high4, px1, py1);
        const __m256d fx0 = _mm256_floor_pd(px0), fx1 = _mm256_floor_pd(px1);
        const __m256d fy0 = _mm256_floor_pd(py0), fy1 = _mm256_floor_pd(py1);
        const __m256i columns = _mm256_setr_m128i(_mm256_cvttpd_epi32(fx0), _mm256_cvttpd_epi32(fx1));
        const __m256i rows = _mm256_setr_m128i(_mm256_cvttpd_epi32(fy0), _mm256_cvttpd_epi32(fy1));
        alignas(32) int c[8], r[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(c), columns);
        _mm256_store_si256(reinterpret_cast<__m256i*>(r), rows);
        // The window needs one pair of picture rows for all eight.
        const int row = r[0];
        const bool oneRow = _mm256_movemask_epi8(_mm256_cmpeq_epi32(rows, _mm256_set1_epi32(row))) == -1;
        const int leftmost = std::min(c[0], c[7]), rightmost = std::max(c[0], c[7]);
        const bool window = oneRow && row >= texture.top && row + 1 <= texture.bottom - 1 && rightmost - leftmost <= 15
            && leftmost >= texture.left && leftmost + 17 <= texture.right;
        if (!window && !scattered) {
            if (pending < 0)
                pending = i;
            continue;
        }
        flush(i);
        __m256i dx = _mm256_setr_m128i(_mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_sub_pd(px0, fx0), scale)),
                                       _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_sub_pd(px1, fx1), scale)));
        __m256i dy = _mm256_setr_m128i(_mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_sub_pd(py0, fy0), scale)),
                                       _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_sub_pd(py1, fy1), scale)));
        if (window) {
            const u32* top = texture.bits + row * stride;
            windowSamples(out + i, top, top + stride, leftmost, _mm256_sub_epi32(columns, _mm256_set1_epi32(leftmost)),
                          dx, dy);
            continue;
        }
        // Lanes past an edge take the edge's pixels, as the one-by-one loop
        // does: a column left of the picture blends its first column with
        // weight 0 into the second, one past its last blends the last but one
        // with weight 256 into the last; the same for rows. Every lane then
        // reads a 2 x 2 block inside the picture.
        __m256i col = columns, line = rows;
        const auto edge = [](__m256i& at, __m256i& weight, __m256i first, __m256i last) __attribute__((target("avx2"))) {
            const __m256i before = _mm256_cmpgt_epi32(first, at);
            const __m256i after = _mm256_cmpgt_epi32(at, _mm256_sub_epi32(last, _mm256_set1_epi32(1)));
            at = _mm256_blendv_epi8(at, first, before);
            weight = _mm256_andnot_si256(before, weight);
            at = _mm256_blendv_epi8(at, _mm256_sub_epi32(last, _mm256_set1_epi32(1)), after);
            weight = _mm256_blendv_epi8(weight, _mm256_set1_epi32(256), after);
        };
        edge(col, dx, firstColumn, lastColumn);
        edge(line, dy, firstRow, lastRow);
        alignas(32) int offset[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(offset),
                           _mm256_add_epi32(_mm256_mullo_epi32(line, _mm256_set1_epi32(int(stride))), col));
        scatteredSamples(out + i, texture.bits, stride, offset, dx, dy);
    }
    if (pending < 0)
        pending = i;
    flush(n);
}

__attribute__((target("default"))) void perspectiveRow(u32* __restrict out, const Texture& texture, int n, double fx,
                                                       double fy, double fw, double fdx, double fdy, double fdw)
{
    perspectiveEach(out, texture, 0, n, fx, fy, fw, fdx, fdy, fdw);
}

void projective(u32* out, const Texture& texture, int n, double fx, double fy, double fw, double fdx, double fdy,
                double fdw)
{
    perspectiveRow(out, texture, n, fx, fy, fw, fdx, fdy, fdw);
}

__attribute__((target("avx2"))) void projectiveRow(u32* __restrict out, const u32* __restrict top,
                                                   const u32* __restrict bottom, int n, double fx, double fdx,
                                                   double iw, int disty, int left, int right)
{
    const u32 dy = u32(disty);
    const __m256d half = _mm256_set1_pd(0.5), scale = _mm256_set1_pd(256.0), inverse = _mm256_set1_pd(iw);
    const __m256d low4 = _mm256_setr_pd(0.0, 1.0, 2.0, 3.0), high4 = _mm256_setr_pd(4.0, 5.0, 6.0, 7.0);
    const __m256d step = _mm256_set1_pd(fdx);
    // The positions as the one-by-one loop computes them: (fx + i fdx) x iw
    // - 0.5, the column rounded down and the weight of its neighbour.
    const auto positions = [&](int i, __m256i& columns, __m256i& dx) __attribute__((target("avx2"))) {
        const __m256d base = _mm256_set1_pd(double(i));
        const __m256d fx4 = _mm256_set1_pd(fx);
        const __m256d p0 = _mm256_sub_pd(
            _mm256_mul_pd(_mm256_add_pd(fx4, _mm256_mul_pd(_mm256_add_pd(base, low4), step)), inverse), half);
        const __m256d p1 = _mm256_sub_pd(
            _mm256_mul_pd(_mm256_add_pd(fx4, _mm256_mul_pd(_mm256_add_pd(base, high4), step)), inverse), half);
        const __m256d f0 = _mm256_floor_pd(p0), f1 = _mm256_floor_pd(p1);
        columns = _mm256_setr_m128i(_mm256_cvttpd_epi32(f0), _mm256_cvttpd_epi32(f1));
        dx = _mm256_setr_m128i(_mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_sub_pd(p0, f0), scale)),
                               _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_sub_pd(p1, f1), scale)));
    };
    // Steps below two columns: the two rows blended once per column read,
    // then eight samples at a time from the blended row, as for a scaled
    // row (eight lanes then span at most 15 columns, whatever the rounding).
    // The run's first and last positions bound its columns.
    const double first = std::floor(fx * iw - 0.5), last = std::floor((fx + double(n - 1) * fdx) * iw - 0.5);
    // Positions far outside the picture (beyond what a 32-bit column holds)
    // stay with the loops below, which clamp them as the one-by-one loop does.
    if (n >= 8 && right - left >= 2 && std::abs(fdx * iw) <= 1.99 && std::abs(first) < 1e9 && std::abs(last) < 1e9) {
        const int lastColumn = right - 1;
        const int lo = int(std::clamp(std::min(first, last), double(left), double(lastColumn)));
        const int hi = int(std::clamp(std::max(first, last) + 1.0, double(left), double(lastColumn)));
        u32* const row = blendedRowBuffer(hi - lo + 1);
        blendRowPair(row, top, bottom, lo, hi, dy);
        const BlendedRow blendedRow{row, lo, left, lastColumn};
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            __m256i columns, dx;
            positions(i, columns, dx);
            blendedSamples(out + i, blendedRow, columns, dx);
        }
        projectiveEach(out + i, top, bottom, i, n, fx, fdx, iw, dy, left, right);
        return;
    }
    int i = 0, pending = -1;
    const auto flush = [&](int end) {
        if (pending >= 0)
            projectiveEach(out + pending, top, bottom, pending, end, fx, fdx, iw, dy, left, right);
        pending = -1;
    };
    for (; i + 8 <= n; i += 8) {
        __m256i columns, dx;
        positions(i, columns, dx);
        alignas(32) int c[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(c), columns);
        const int leftmost = std::min(c[0], c[7]), rightmost = std::max(c[0], c[7]);
        if (rightmost - leftmost > 15 || leftmost < left || leftmost + 17 > right) {
            if (pending < 0)
                pending = i;
            continue;
        }
        flush(i);
        windowSamples(out + i, top, bottom, leftmost, _mm256_sub_epi32(columns, _mm256_set1_epi32(leftmost)), dx,
                      _mm256_set1_epi32(int(dy)));
    }
    if (pending < 0)
        pending = i;
    flush(n);
}

__attribute__((target("default"))) void projectiveRow(u32* __restrict out, const u32* __restrict top,
                                                      const u32* __restrict bottom, int n, double fx, double fdx,
                                                      double iw, int disty, int left, int right)
{
    projectiveEach(out, top, bottom, 0, n, fx, fdx, iw, u32(disty), left, right);
}

void projectiveColumns(u32* out, const u32* top, const u32* bottom, int n, double fx, double fdx, double iw, int disty,
                       int left, int right)
{
    projectiveRow(out, top, bottom, n, fx, fdx, iw, disty, left, right);
}

#else

void projectiveColumns(u32* __restrict out, const u32* __restrict top, const u32* __restrict bottom, int n, double fx,
                       double fdx, double iw, int disty, int left, int right)
{
    projectiveEach(out, top, bottom, 0, n, fx, fdx, iw, u32(disty), left, right);
}

void projective(u32* out, const Texture& texture, int n, double fx, double fy, double fw, double fdx, double fdy,
                double fdw)
{
    perspectiveEach(out, texture, 0, n, fx, fy, fw, fdx, fdy, fdw);
}

#endif

namespace {

// Each channel of four pixels averaged, rounded to the nearest.
inline u32 average4(u32 p0, u32 p1, u32 p2, u32 p3)
{
    const u32 rb = (p0 & 0x00ff00ffu) + (p1 & 0x00ff00ffu) + (p2 & 0x00ff00ffu) + (p3 & 0x00ff00ffu) + 0x00020002u;
    const u32 ag = ((p0 >> 8) & 0x00ff00ffu) + ((p1 >> 8) & 0x00ff00ffu) + ((p2 >> 8) & 0x00ff00ffu)
        + ((p3 >> 8) & 0x00ff00ffu) + 0x00020002u;
    return ((rb >> 2) & 0x00ff00ffu) | (((ag >> 2) & 0x00ff00ffu) << 8);
}

// One row of n pixels from rows a and b: with `across` pixel i averages
// columns 2i and 2i + 1 of both rows, else column i of both.
TOLV_VECTOR_CLONES void halveRow(const u32* __restrict a, const u32* __restrict b, int n, bool across,
                                 u32* __restrict out)
{
    if (across) {
        for (int x = 0; x < n; ++x)
            out[x] = average4(a[2 * x], a[2 * x + 1], b[2 * x], b[2 * x + 1]);
    } else {
        for (int x = 0; x < n; ++x)
            out[x] = average4(a[x], a[x], b[x], b[x]);
    }
}

const u32* rowOf(const u32* bits, std::ptrdiff_t stride, int y)
{
    return reinterpret_cast<const u32*>(reinterpret_cast<const unsigned char*>(bits) + y * stride);
}

u32* rowOf(u32* bits, std::ptrdiff_t stride, int y)
{
    return reinterpret_cast<u32*>(reinterpret_cast<unsigned char*>(bits) + y * stride);
}

} // namespace

void scalePicture(const u32* from, std::ptrdiff_t fromStride, int w, int h, u32* to, std::ptrdiff_t toStride, int ow,
                  int oh, ScaleScratch& scratch)
{
    if (w < 1 || h < 1 || ow < 1 || oh < 1)
        return;
    // Halvings first while a side shrinks to half or less, so that the
    // bilinear samples meet every pixel; a halved side loses its odd last
    // column or row.
    int next = 0;
    while (w >= 2 * ow || h >= 2 * oh) {
        const bool across = w >= 2 * ow;
        const bool down = h >= 2 * oh;
        const int hw = across ? w / 2 : w;
        const int hh = down ? h / 2 : h;
        std::vector<u32>& halved = scratch.halved[next];
        if (halved.size() < std::size_t(hw) * std::size_t(hh))
            halved.resize(std::size_t(hw) * std::size_t(hh));
        for (int y = 0; y < hh; ++y) {
            const u32* a = rowOf(from, fromStride, down ? 2 * y : y);
            halveRow(a, down ? rowOf(from, fromStride, 2 * y + 1) : a, hw, across, halved.data() + std::size_t(y) * hw);
        }
        from = halved.data();
        fromStride = std::ptrdiff_t(hw) * 4;
        w = hw;
        h = hh;
        next ^= 1;
    }
    if (w == ow && h == oh) {
        for (int y = 0; y < oh; ++y)
            std::copy_n(rowOf(from, fromStride, y), ow, rowOf(to, toStride, y));
        return;
    }
    // At most two source columns a step from here.
    const std::int64_t fdx = (std::int64_t(w) << 16) / ow;
    const std::int64_t fdy = (std::int64_t(h) << 16) / oh;
    const int fx = int(fdx / 2 - 32768);
    for (int y = 0; y < oh; ++y) {
        const std::int64_t fy = fdy / 2 - 32768 + y * fdy;
        const int row = int(fy >> 16); // may be -1 at the top
        const int top = std::clamp(row, 0, h - 1);
        const int bottom = std::clamp(row + 1, 0, h - 1);
        const int disty = int((fy & 0xffff) >> 8);
        bilinear(rowOf(to, toStride, y), rowOf(from, fromStride, top), rowOf(from, fromStride, bottom), ow, fx, int(fdx),
                 disty, 0, w);
    }
}

} // namespace tolv::cpublend
