/*
 * Bakes pieces of a frame into images, composes them with a painter and blends whole frames. bake
 * and drawLayer share one convention: an image knows the device pixel of its top-left corner, so
 * the baking painter is shifted back by that origin and the drawing adds it again. crossFade
 * checks formats and sizes, then hands rows to crossFadeRow, which passes the pixels through three
 * kernels of falling width, or falls back to paintCrossFade. The kernels share one rounding and
 * must change together, or pixels would depend on their column. Shadows go through an 8-bit mask
 * blurred by sliding sums.
 */
#include "news/backdrops/gfx.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace tolv::news::gfx {

namespace {

// One sliding-sum pass over n values at data, step apart: the mean of the
// 2r + 1 values around each position, the positions clamped to the ends.
void boxPass(uchar* data, int n, qsizetype step, int r, std::vector<int>& buffer)
{
    // The values are copied first because the results go back into the same places, and the window
    // still needs the unblurred values behind it.
    for (int i = 0; i < n; ++i)
        buffer[std::size_t(i)] = data[i * step];
    // The window starts around position 0, with the first value repeated for what lies before it:
    // r = 2 on five values sums indices 0, 0, 0, 1, 2. n must be at least 1, or the clamp has no
    // valid range.
    int sum = 0;
    for (int k = -r; k <= r; ++k)
        sum += buffer[std::size_t(std::clamp(k, 0, n - 1))];
    const int width = 2 * r + 1;
    for (int i = 0; i < n; ++i) {
        // The division rounds down. After the write the window moves one on: the value r + 1 ahead
        // enters and the one r behind leaves, so the cost per value does not depend on r.
        data[i * step] = uchar(sum / width);
        sum += buffer[std::size_t(std::min(i + r + 1, n - 1))];
        sum -= buffer[std::size_t(std::max(i - r, 0))];
    }
}

// Three passes of rows then columns over an 8-bit mask.
void blurMask(QImage& mask, int r)
{
    // Three box passes in a row come close to a Gaussian blur, with a standard deviation of about
    // the square root of r(r + 1).
    const int w = mask.width();
    const int h = mask.height();
    // The lines of an image are padded to whole 32-bit words, so a step down a column is the
    // stride and not the width.
    const qsizetype stride = mask.bytesPerLine();
    // One buffer serves both directions, so it has to hold the longer side.
    std::vector<int> buffer(std::size_t(std::max(w, h)));
    uchar* bits = mask.bits();
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            boxPass(bits + y * stride, w, 1, r, buffer);
        for (int x = 0; x < w; ++x)
            boxPass(bits + x, h, stride, r, buffer);
    }
}

} // namespace

void prepare(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

Layer bake(const QTransform& transform, const QRectF& rect, const std::function<void(QPainter&)>& paint,
           int margin)
{
    // mapRect gives the bounding box even under a rotation, and toAlignedRect widens it outwards
    // to whole pixels, so the layer can later be placed without resampling.
    const QRect aligned = transform.mapRect(rect).toAlignedRect();
    const QPoint origin(aligned.left() - margin, aligned.top() - margin);
    const QSize size(aligned.width() + 2 * margin, aligned.height() + 2 * margin);
    // A negative margin can shrink the rectangle to nothing, and a painter cannot begin on an
    // image without pixels.
    if (size.width() <= 0 || size.height() <= 0)
        return Layer();
    Layer layer{QImage(size, QImage::Format_ARGB32_Premultiplied), origin};
    layer.image.fill(Qt::transparent);
    QPainter painter(&layer.image);
    prepare(painter);
    // In Qt's order the left transform applies first, so the shift is in device pixels. At scale
    // 0.5 with margin 4, a rectangle at x = 100 maps to 50, the origin is 46, and its left edge
    // lands on column 4 of the layer.
    painter.setTransform(transform * QTransform::fromTranslate(-origin.x(), -origin.y()));
    paint(painter);
    // The painter lets go of the image before the layer is handed out.
    painter.end();
    return layer;
}

void drawLayer(QPainter& painter, const Layer& layer, QPointF offset, double opacity, double scale)
{
    if (opacity <= 0.001 || layer.image.isNull())
        return;
    painter.setOpacity(std::min(opacity, 1.0));
    // Offset and origin are device pixels, so they mean what they say when the painter carries no
    // scale of its own.
    const QPointF at = offset + QPointF(layer.origin);
    if (std::abs(scale - 1.0) < 0.0001) {
        painter.drawImage(at, layer.image);
    } else {
        const double w = layer.image.width();
        const double h = layer.image.height();
        // Half the growth goes to each side to keep the centre in place: 200 pixels at scale 1.1
        // become 220 and start 10 further left.
        const QRectF target(at.x() + w / 2 - scale * w / 2, at.y() + h / 2 - scale * h / 2, scale * w, scale * h);
        painter.drawImage(target, layer.image);
    }
    painter.setOpacity(1.0);
}

void drawLayerPart(QPainter& painter, const Layer& layer, const QRect& clip, QPointF offset, double opacity)
{
    if (opacity <= 0.001 || layer.image.isNull())
        return;
    // The clip picks pixels by where the layer was baked, before the offset moves them. With
    // origin (100, 50), size 300 x 40 and clip (200, 0, 100, 1000) the part is (200, 50, 100, 40),
    // read from (100, 0) in the image.
    const QRect part = clip.intersected(QRect(layer.origin, layer.image.size()));
    if (part.isEmpty())
        return;
    painter.setOpacity(std::min(opacity, 1.0));
    painter.drawImage(offset + QPointF(part.topLeft()), layer.image,
                      QRect(part.topLeft() - layer.origin, part.size()));
    painter.setOpacity(1.0);
}

namespace {

// What of each image a cross-fade at t keeps, as QPainter's raster engine
// takes them: it keeps an opacity in 256ths, truncated, and a whole image
// drawn at opacity o (of 256) weighs its pixels (o x 255) >> 8 (of 255).
struct FadeWeights {
    quint16 from;
    quint16 to;
    quint16 rest; // 255 - to
};

// At t = 0.25 the opacities are 192 and 64, the weights 191 and 63, and rest is 192. The ends are
// exact: t = 0 gives 255, 0, 255 and returns from unchanged, t = 1 gives 0, 255, 0 and returns to.
FadeWeights fadeWeights(double t)
{
    const double e = std::clamp(t, 0.0, 1.0);
    const int from = int((1.0 - e) * 256);
    const int to = int(e * 256);
    const auto weight = [](int o) { return quint16((o * 255) >> 8); };
    return {weight(from), weight(to), quint16(255 - weight(to))};
}

// x / 255 rounded, for x up to 255 x 255, as the engine divides.
inline quint32 div255(quint32 x)
{
    // The largest input, 65025, reaches 65025 + 254 + 128 = 65407 before the last shift. That fits
    // 16 bits, which the vector versions rely on.
    return (x + (x >> 8) + 0x80) >> 8;
}

// One channel: from weighted onto nothing, to added with saturation, and
// the sum weighed against what was there.
inline quint32 fadeChannel(quint32 from, quint32 to, FadeWeights w)
{
    // With from 200, to 100 and t = 0.25, a is 150, the sum 250, and (250 x 63 + 150 x 192) / 255
    // rounds to 175. The cap comes before the weighing, and as to and rest add up to 255 the total
    // stays within div255's range.
    const quint32 a = div255(from * w.from);
    return div255(std::min<quint32>(a + to, 255) * w.to + a * w.rest);
}

// The reference arithmetic, used for the pixels left over by the vector loops. Alpha is treated
// like the colours, which premultiplied pixels allow, so the byte order does not matter.
void fadeTail(quint32* into, const quint32* from, const quint32* to, int count, FadeWeights w)
{
    for (int i = 0; i < count; ++i) {
        quint32 pixel = 0;
        for (int shift = 0; shift < 32; shift += 8)
            pixel |= fadeChannel((from[i] >> shift) & 0xff, (to[i] >> shift) & 0xff, w) << shift;
        into[i] = pixel;
    }
}

// Four pixels at a time in the compiler's portable vectors (SSE2, NEON).
using Bytes16 = quint8 __attribute__((vector_size(16)));
using Bytes8 = quint8 __attribute__((vector_size(8)));
using Words8 = quint16 __attribute__((vector_size(16)));

inline Words8 div255(Words8 x)
{
    return (x + (x >> 8) + 0x80) >> 8;
}

// Returns how many pixels it did, a multiple of four, and leaves the remainder to the caller. Each
// group is read before its place is written, so into may be the same row as from or to.
int fadePortable(quint32* into, const quint32* from, const quint32* to, int count, FadeWeights w)
{
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        Bytes16 f;
        Bytes16 t;
        // memcpy loads without asking for 16-byte alignment, which a row entered part way through
        // need not have.
        std::memcpy(&f, from + i, 16);
        std::memcpy(&t, to + i, 16);
        const Words8 halves[2][2] = {
            {__builtin_convertvector(__builtin_shufflevector(f, f, 0, 1, 2, 3, 4, 5, 6, 7), Words8),
             __builtin_convertvector(__builtin_shufflevector(t, t, 0, 1, 2, 3, 4, 5, 6, 7), Words8)},
            {__builtin_convertvector(__builtin_shufflevector(f, f, 8, 9, 10, 11, 12, 13, 14, 15), Words8),
             __builtin_convertvector(__builtin_shufflevector(t, t, 8, 9, 10, 11, 12, 13, 14, 15), Words8)}};
        Bytes8 out[2];
        for (int h = 0; h < 2; ++h) {
            const Words8 a = div255(halves[h][0] * w.from);
            Words8 sum = a + halves[h][1];
            // The comparison yields a mask per lane, so each channel is capped on its own. The sum
            // is at most 510 and cannot wrap before that.
            sum = sum > 255 ? Words8{} + 255 : sum;
            out[h] = __builtin_convertvector(div255(sum * w.to + a * w.rest), Bytes8);
        }
        const Bytes16 pixels = __builtin_shufflevector(out[0], out[1], 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                                                       14, 15);
        std::memcpy(into + i, &pixels, 16);
    }
    return i;
}

#if defined(__x86_64__) || defined(__i386__)
// The shift is a logical one because sums above 32767 would count as negative in a signed shift.
__attribute__((target("avx2"))) inline __m256i div255Avx2(__m256i x)
{
    const __m256i half = _mm256_set1_epi16(0x80);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), half), 8);
}

// Eight pixels at a time: the bytes widened to words within each 128-bit
// lane and packed back the same way, so they keep their places.
__attribute__((target("avx2"))) int fadeAvx2(quint32* into, const quint32* from, const quint32* to, int count,
                                             FadeWeights w)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i wFrom = _mm256_set1_epi16(short(w.from));
    const __m256i wTo = _mm256_set1_epi16(short(w.to));
    const __m256i wRest = _mm256_set1_epi16(short(w.rest));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
        // mullo keeps the low 16 bits of a product, which is all of it here, as 255 x 255 fits.
        const __m256i aLow = div255Avx2(_mm256_mullo_epi16(_mm256_unpacklo_epi8(f, zero), wFrom));
        const __m256i aHigh = div255Avx2(_mm256_mullo_epi16(_mm256_unpackhi_epi8(f, zero), wFrom));
        // The saturating byte addition does the cap at 255 that the other kernels do with a
        // comparison.
        const __m256i sum = _mm256_adds_epu8(_mm256_packus_epi16(aLow, aHigh), t);
        const __m256i low = div255Avx2(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sum, zero), wTo),
                                                        _mm256_mullo_epi16(aLow, wRest)));
        const __m256i high = div255Avx2(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sum, zero), wTo),
                                                         _mm256_mullo_epi16(aHigh, wRest)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(into + i), _mm256_packus_epi16(low, high));
    }
    return i;
}

// fadeAvx2 is compiled for AVX2 whatever the rest of the file targets, so calling it without this
// check would stop older processors on an illegal instruction. The answer is kept after the first
// call.
bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

} // namespace

void crossFadeRow(quint32* into, const quint32* from, const quint32* to, int count, double t, bool wide)
{
    const FadeWeights w = fadeWeights(t);
    int done = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (wide && hasAvx2())
        done = fadeAvx2(into, from, to, count, w);
#else
    Q_UNUSED(wide);
#endif
    // Each kernel goes on where the last one stopped: 15 pixels split into 8, 4 and 3 with AVX2,
    // and into 12 and 3 without.
    done += fadePortable(into + done, from + done, to + done, count - done, w);
    fadeTail(into + done, from + done, to + done, count - done, w);
}

void paintCrossFade(QImage& into, const QImage& from, const QImage& to, double t)
{
    into.fill(Qt::transparent);
    QPainter painter(&into);
    painter.setOpacity(1.0 - t);
    painter.drawImage(0, 0, from);
    // The mode changes after from is drawn, so from goes down with the default source-over and to
    // is added to it.
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.setOpacity(t);
    painter.drawImage(0, 0, to);
}

void crossFade(QImage& into, const QImage& from, const QImage& to, double t)
{
    const QImage::Format argb = QImage::Format_ARGB32_Premultiplied;
    // The row code takes each pixel as four premultiplied bytes and uses into's width for the
    // three images, so another format or size has to go through the painter.
    if (into.format() != argb || from.format() != argb || to.format() != argb || from.size() != into.size()
        || to.size() != into.size()) {
        paintCrossFade(into, from, to, t);
        return;
    }
    for (int y = 0; y < into.height(); ++y) {
        crossFadeRow(reinterpret_cast<quint32*>(into.scanLine(y)), reinterpret_cast<const quint32*>(from.constScanLine(y)),
                     reinterpret_cast<const quint32*>(to.constScanLine(y)), into.width(), t, true);
    }
}

void drawSoftShadow(QPainter& painter, const QRectF& rect, double radius, double offset, double blur,
                    double opacity)
{
    const double spread = 1.6 * blur;
    const QRectF area(rect.x() - spread, rect.y() + offset - spread, rect.width() + 2 * spread,
                      rect.height() + 2 * spread);
    // A quarter of the size means a sixteenth of the pixels to blur: a 400 x 200 rectangle with
    // blur 34 gives a 128 x 78 mask. At least one pixel each way keeps boxPass within its
    // precondition.
    QImage mask(std::max(1, int(std::ceil(area.width() * 0.25))), std::max(1, int(std::ceil(area.height() * 0.25))),
                QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(0.25, 0.25);
        // The shift follows the scale, so it is in the caller's units: a point 40 units right of
        // the area's edge falls on mask column 10.
        p.translate(-area.topLeft());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, int(std::clamp(opacity, 0.0, 1.0) * 255.0)));
        p.drawRoundedRect(QRectF(rect.x(), rect.y() + offset, rect.width(), rect.height()), radius, radius);
    }
    // The radius is in mask pixels, hence the quarter: blur 34 gives 5. A blur of 0 still gets a
    // radius of 1.
    blurMask(mask, std::max(1, int(std::lround(blur * 0.25 / 1.7))));

    QImage shadow(mask.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::black);
    {
        QPainter p(&shadow);
        // DestinationIn multiplies the black by the mask's alpha. The opacity is already in the
        // mask, so the shadow is drawn at full opacity below.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, mask);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(area, shadow);
    painter.restore();
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    // The channels are mixed unpremultiplied, alpha on its own: transparent black to opaque white
    // at 0.5 gives a mid grey at half alpha.
    const auto lerp = [t](float x, float y) { return x + (y - x) * float(t); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()), lerp(a.blueF(), b.blueF()),
                            lerp(a.alphaF(), b.alphaF()));
}

QColor withAlpha(const QColor& colour, double alpha)
{
    QColor out = colour;
    out.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return out;
}

void drawBackdrop(QPainter& painter, const QColor& base, const QColor& accent)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    const QRectF frame(0, 0, 1920, 1080);
    painter.fillRect(frame, base);
    painter.setBrush(withAlpha(accent, 0.28));
    painter.drawPolygon(QPolygonF({QPointF(1100, 0), QPointF(1920, 0), QPointF(1920, 1080), QPointF(700, 1080)}));
    painter.setBrush(withAlpha(accent, 0.32));
    // This plane lies wholly inside the first, so the accent builds up there: over an opaque base,
    // 0.72 x 0.68, about 49%, of the base remains.
    painter.drawPolygon(QPolygonF({QPointF(1460, 0), QPointF(1920, 0), QPointF(1920, 1080), QPointF(1100, 1080)}));
    QLinearGradient sheen(QPointF(0, 0), QPointF(1920, 1080));
    sheen.setColorAt(0.0, QColor(255, 255, 255, 31));
    // Past the last stop the gradient keeps its colour, so the lower right of the frame gets no
    // white.
    sheen.setColorAt(0.6, QColor(255, 255, 255, 0));
    painter.fillRect(frame, sheen);
    painter.restore();
}

} // namespace tolv::news::gfx
