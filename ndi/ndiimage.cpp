/*
 * Turns raw video frames into QImages and answers questions about the size, alpha and name of
 * their formats. toImage checks the frame, settles the line stride and passes both to convert,
 * which picks a routine by format code. The YUV routines share one fixed-point formula, and UYVY
 * has an SSE2 path with the same results. The pixel loops don't check the buffer's size: they rely
 * on toImage's limits and on a buffer as large as frameBytes computes. A new format therefore
 * concerns known, defaultStride, convert, frameBytes and hasAlpha together.
 */
#include "ndi/ndiimage.h"

#include <algorithm>
#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tolv::ndi {

namespace {

constexpr quint32 kUyvy = fourcc('U', 'Y', 'V', 'Y');
constexpr quint32 kUyva = fourcc('U', 'Y', 'V', 'A');
constexpr quint32 kI420 = fourcc('I', '4', '2', '0');
constexpr quint32 kYv12 = fourcc('Y', 'V', '1', '2');
constexpr quint32 kNv12 = fourcc('N', 'V', '1', '2');
constexpr quint32 kRgba = fourcc('R', 'G', 'B', 'A');
constexpr quint32 kBgra = fourcc('B', 'G', 'R', 'A');
constexpr quint32 kRgbx = fourcc('R', 'G', 'B', 'X');
constexpr quint32 kBgrx = fourcc('B', 'G', 'R', 'X');

// Chroma's share of each channel, with 10 fractional bits.
struct Matrix {
    int rv;
    int gu;
    int gv;
    int bu;
};
// Factors times 1024: 1634 is 1.596 x 1024, the share of V in red for limited range BT.601. Both
// green factors are stored positive and subtracted in chroma.
constexpr Matrix kBt601{1634, 401, 832, 2066};
constexpr Matrix kBt709{1836, 218, 546, 2163};

const Matrix& matrixFor(int height)
{
    return height < 720 ? kBt601 : kBt709;
}

inline quint32 channel(int sum)
{
    // Negative sums are settled before the shift; sums of 256 x 1024 and more end at 255.
    if (sum < 0)
        return 0;
    sum >>= 10;
    return quint32(sum > 255 ? 255 : sum);
}

// One chroma sample's shares.
struct Chroma {
    int r;
    int g;
    int b;
};

inline Chroma chroma(const Matrix& m, int u, int v)
{
    // 128 is the neutral value: U and V of 128 give zero shares, so the pixel is a grey set by Y
    // alone.
    u -= 128;
    v -= 128;
    return Chroma{m.rv * v, -m.gu * u - m.gv * v, m.bu * u};
}

inline quint32 pixel(int y, const Chroma& c)
{
    // 1192 / 1024 is about 255 / 219, which stretches Y 16..235 to the full range. 18560 is 16 x
    // 1192 less 512, the half that makes the later shift round. Y 16 gives 512 >> 10 = 0, and Y
    // 235 gives 261560 >> 10 = 255.
    const int luma = 1192 * y - 18560;
    return 0xFF000000u | channel(luma + c.r) << 16 | channel(luma + c.g) << 8 | channel(luma + c.b);
}

// For the planar formats this is the stride of the luma plane; the chroma strides are derived from
// it.
int defaultStride(quint32 code, int width)
{
    switch (code) {
    case kUyvy:
    case kUyva:
        return 2 * width;
    case kI420:
    case kYv12:
    case kNv12:
        return width;
    default:
        return 4 * width;
    }
}

// Bytes one line needs at the least.
int lineBytes(quint32 code, int width)
{
    return defaultStride(code, width);
}

#ifdef __SSE2__
// Eight UYVY pixels (four pairs, 16 bytes) at once with the same integer
// arithmetic: 16-bit lanes multiplied into 32-bit sums, shifted by 10 and
// saturated to 0..255 by the packing.
inline void uyvyEight(const uchar* in, quint32* out, const Matrix& m)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    // Each 16-bit lane holds a chroma byte low and its Y high, so a shift isolates Y and a mask
    // the alternating U and V.
    const __m128i luma = _mm_srli_epi16(bytes, 8);
    const __m128i uv = _mm_sub_epi16(_mm_and_si128(bytes, _mm_set1_epi16(0xFF)), _mm_set1_epi16(128));
    const __m128i scale = _mm_set1_epi16(1192);
    const __m128i offset = _mm_set1_epi32(-18560);
    // 1192 x 255 is 303960, too large for 16 bits, so the low and high halves of the products are
    // computed apart and interleaved into 32-bit lanes.
    const __m128i lumaLow = _mm_mullo_epi16(luma, scale);
    const __m128i lumaHigh = _mm_mulhi_epi16(luma, scale);
    const __m128i l0 = _mm_add_epi32(_mm_unpacklo_epi16(lumaLow, lumaHigh), offset); // pixels 0..3
    const __m128i l1 = _mm_add_epi32(_mm_unpackhi_epi16(lumaLow, lumaHigh), offset); // pixels 4..7
    // Per pair, U' and V' times their coefficients (lanes U, V).
    const __m128i cr = _mm_madd_epi16(uv, _mm_set1_epi32(int(quint32(quint16(m.rv)) << 16)));
    const __m128i cg = _mm_madd_epi16(uv, _mm_set1_epi32(int(quint32(quint16(-m.gv)) << 16 | quint16(-m.gu))));
    const __m128i cb = _mm_madd_epi16(uv, _mm_set1_epi32(m.bu));
    const auto channel = [&](__m128i c) {
        // Unpacking c with itself gives each pair's share to both of its pixels: c0 c0 c1 c1
        // beside Y0 to Y3.
        const __m128i low = _mm_srai_epi32(_mm_add_epi32(l0, _mm_unpacklo_epi32(c, c)), 10);
        const __m128i high = _mm_srai_epi32(_mm_add_epi32(l1, _mm_unpackhi_epi32(c, c)), 10);
        // After the shift the sums are a few hundred at most either way, so this packing loses
        // nothing; the next one clamps to 0..255 as the scalar channel does.
        const __m128i words = _mm_packs_epi32(low, high);
        return _mm_packus_epi16(words, words); // the low 8 bytes hold the 8 pixels
    };
    const __m128i r = channel(cr);
    const __m128i g = channel(cg);
    const __m128i b = channel(cb);
    // The interleaving ends in the bytes B, G, R, FF for each pixel, which read as a little-endian
    // quint32 is the 0xFFRRGGBB that pixel builds.
    const __m128i bg = _mm_unpacklo_epi8(b, g);
    const __m128i ra = _mm_unpacklo_epi8(r, _mm_set1_epi8(char(0xFF)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(bg, ra));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(bg, ra));
}
#endif

// UYVY rows; an odd last pixel reads U, Y0 and V of its own pair, and a
// neutral V where the stride ends before that byte.
void convertUyvy(const uchar* data, int stride, int width, int height, const Matrix& m, QImage& out)
{
    const int pairs = width / 2;
    const bool odd = width % 2 != 0;
    // Width 5 has two whole pairs, and the V of the odd pixel would be byte 10 of the line. The
    // default stride of 10 ends before it, a stride of 12 includes it.
    const bool oddHasV = 4 * pairs + 2 < stride;
    for (int y = 0; y < height; ++y) {
        const uchar* in = data + qsizetype(y) * stride;
        auto* line = reinterpret_cast<quint32*>(out.scanLine(y));
        int p = 0;
#ifdef __SSE2__
        // Only whole groups of four pairs go through here, so the 16-byte load stays inside the
        // line. Width 14 has 7 pairs: one group here and three pairs in the loop below.
        for (; p + 4 <= pairs; p += 4)
            uyvyEight(in + 4 * p, line + 2 * p, m);
#endif
        for (; p < pairs; ++p) {
            const uchar* q = in + 4 * p;
            const Chroma c = chroma(m, q[0], q[2]);
            line[2 * p] = pixel(q[1], c);
            line[2 * p + 1] = pixel(q[3], c);
        }
        if (odd) {
            const uchar* q = in + 4 * pairs;
            line[width - 1] = pixel(q[1], chroma(m, q[0], oddHasV ? q[2] : 128));
        }
    }
}

// (c x a + 127) / 255 for each colour, exact without a division for bytes;
// alpha 255 keeps the colour as it is.
inline quint32 scaled(quint32 c, quint32 a)
{
    // For c 200 and a 128, t is 25727 and (25727 + 1 + 100) >> 8 is 100, the same as 25727 / 255
    // rounded down.
    const quint32 t = c * a + 127;
    return (t + 1 + (t >> 8)) >> 8;
}

void applyAlpha(const uchar* alpha, int width, int height, QImage& out)
{
    for (int y = 0; y < height; ++y) {
        // Alpha lines are packed at width bytes each, whatever stride the UYVY part has. The
        // colours are multiplied in place, as the picture's premultiplied format requires.
        const uchar* a = alpha + qsizetype(y) * width;
        auto* line = reinterpret_cast<quint32*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const quint32 value = a[x];
            const quint32 p = line[x];
            line[x] = value << 24 | scaled((p >> 16) & 0xFF, value) << 16 | scaled((p >> 8) & 0xFF, value) << 8
                | scaled(p & 0xFF, value);
        }
    }
}

// Planar 4:2:0: a chroma column beyond what a chroma line holds takes the
// line's last sample; without any chroma bytes the chroma is neutral.
void convertPlanar(const uchar* luma, int stride, const uchar* uPlane, const uchar* vPlane, int chromaStride,
                   int width, int height, const Matrix& m, QImage& out)
{
    for (int y = 0; y < height; ++y) {
        const uchar* in = luma + qsizetype(y) * stride;
        const uchar* u = uPlane + qsizetype(y / 2) * chromaStride;
        const uchar* v = vPlane + qsizetype(y / 2) * chromaStride;
        auto* line = reinterpret_cast<quint32*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Width and stride 5 give a chroma stride of 2, so the pixel at x 4 asks for column 2
            // and gets column 1. A stride of 1 leaves no chroma column, and cx becomes -1.
            const int cx = std::min(x / 2, chromaStride - 1);
            const Chroma c = cx < 0 ? Chroma{0, 0, 0} : chroma(m, u[cx], v[cx]);
            line[x] = pixel(in[x], c);
        }
    }
}

// NV12: one plane of U, V pairs; a pair beyond the stride takes the line's
// last whole pair, none at all gives neutral chroma.
void convertNv12(const uchar* luma, int stride, int width, int height, const Matrix& m, QImage& out)
{
    const uchar* uv = luma + qsizetype(stride) * height;
    // Stride 5 holds two whole pairs, so lastPair is 1 and x 4 takes pair 1 instead of 2. Stride 1
    // gives -1, the neutral case.
    const int lastPair = stride / 2 - 1;
    for (int y = 0; y < height; ++y) {
        const uchar* in = luma + qsizetype(y) * stride;
        const uchar* c = uv + qsizetype(y / 2) * stride;
        auto* line = reinterpret_cast<quint32*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int pair = std::min(x / 2, lastPair);
            const Chroma share = pair < 0 ? Chroma{0, 0, 0} : chroma(m, c[2 * pair], c[2 * pair + 1]);
            line[x] = pixel(in[x], share);
        }
    }
}

QImage convert(const VideoFrame& frame, int stride)
{
    const int w = frame.width;
    const int h = frame.height;
    const uchar* data = frame.data;
    switch (frame.fourcc) {
    case kUyvy:
    case kUyva: {
        QImage out(w, h, frame.fourcc == kUyva ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        // A QImage is null when its memory cannot be had, and its lines must not be written then.
        if (out.isNull())
            return QImage();
        convertUyvy(data, stride, w, h, matrixFor(h), out);
        if (frame.fourcc == kUyva)
            applyAlpha(data + qsizetype(stride) * h, w, h, out);
        return out;
    }
    case kI420:
    case kYv12: {
        QImage out(w, h, QImage::Format_RGB32);
        if (out.isNull())
            return QImage();
        const int chromaStride = stride / 2;
        const uchar* first = data + qsizetype(stride) * h;
        // Rounding up keeps the chroma row of an odd last line: height 5 has 3 chroma rows. YV12
        // stores V before U, hence the swapped planes in its call.
        const uchar* second = first + qsizetype(chromaStride) * ((h + 1) / 2);
        if (frame.fourcc == kI420)
            convertPlanar(data, stride, first, second, chromaStride, w, h, matrixFor(h), out);
        else
            convertPlanar(data, stride, second, first, chromaStride, w, h, matrixFor(h), out);
        return out;
    }
    case kNv12: {
        QImage out(w, h, QImage::Format_RGB32);
        if (out.isNull())
            return QImage();
        convertNv12(data, stride, w, h, matrixFor(h), out);
        return out;
    }
    case kRgba:
        // The inner QImage only refers to the frame's buffer. The conversion produces pixels of
        // its own, which must outlive the frame.
        return QImage(data, w, h, stride, QImage::Format_RGBA8888).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    case kBgra:
        return QImage(data, w, h, stride, QImage::Format_ARGB32).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    case kRgbx:
        return QImage(data, w, h, stride, QImage::Format_RGBX8888).convertToFormat(QImage::Format_RGB32);
    case kBgrx:
        // Already in the target format, so a conversion would keep referring to the frame's
        // buffer; the copy detaches it.
        return QImage(data, w, h, stride, QImage::Format_RGB32).copy();
    default:
        return QImage();
    }
}

bool known(quint32 code)
{
    switch (code) {
    case kUyvy:
    case kUyva:
    case kI420:
    case kYv12:
    case kNv12:
    case kRgba:
    case kBgra:
    case kRgbx:
    case kBgrx:
        return true;
    default:
        return false;
    }
}

} // namespace

QImage toImage(const VideoFrame& frame)
{
    // Comes before the stride arithmetic: with sides of at most 16384, 4 x width is at most 65536
    // and fits an int.
    if (!frame.data || frame.width < 1 || frame.width > kMaxFrameSide || frame.height < 1
        || frame.height > kMaxFrameSide || !known(frame.fourcc))
        return QImage();
    const int stride = frame.stride > 0 ? frame.stride : defaultStride(frame.fourcc, frame.width);
    // A shorter line would make the last rows read past the frame.
    if (stride < lineBytes(frame.fourcc, frame.width))
        return QImage();
    QImage picture = convert(frame, stride);
    if (picture.isNull())
        return picture;
    const double shape = double(frame.width) / frame.height;
    // A 720 x 576 frame has the shape 1.25. With an aspect of 1.7778 it becomes lround(1.7778 x
    // 576) = 1024 wide at the same height. An aspect of 0 or less leaves the picture as it is, and
    // so does a difference up to 0.01.
    if (frame.aspect > 0 && std::abs(double(frame.aspect) - shape) > 0.01) {
        const int width = std::clamp(int(std::lround(double(frame.aspect) * frame.height)), 1, kMaxFrameSide);
        picture = picture.scaled(width, frame.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return picture;
}

qint64 frameBytes(quint32 code, int width, int height, int stride)
{
    if (width <= 0 || height <= 0 || !known(code))
        return 0;
    const qint64 s = stride > 0 ? stride : defaultStride(code, width);
    const qint64 h = height;
    switch (code) {
    case kUyva:
        return h * (s + width);
    case kI420:
    case kYv12:
        // Two chroma planes of stride / 2 each, so an odd stride loses a byte per chroma row: 5 x
        // 5 at stride 5 takes 25 + 4 x 3 = 37 bytes. This must match the plane offsets in convert.
        return s * h + (s & ~qint64(1)) * ((h + 1) / 2);
    case kNv12:
        // The U, V plane has the luma stride: 1920 x 1080 takes 1920 x (1080 + 540) = 3110400
        // bytes.
        return s * (h + (h + 1) / 2);
    default:
        return s * h;
    }
}

bool hasAlpha(quint32 code)
{
    return code == kRgba || code == kBgra || code == kUyva;
}

QString fourccName(quint32 code)
{
    QString name;
    for (int i = 0; i < 4; ++i) {
        const quint32 c = (code >> (8 * i)) & 0xFF;
        // One unprintable byte discards the letters gathered so far: code 1 gives 0x00000001.
        if (c < 32 || c > 126)
            return QStringLiteral("0x%1").arg(code, 8, 16, QLatin1Char('0'));
        name.append(QLatin1Char(char(c)));
    }
    return name;
}

} // namespace tolv::ndi
