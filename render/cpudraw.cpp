#include "render/cpudraw.h"

#include "video/cpublend.h"
#include "video/pixelprocess.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace tolv {

namespace {

using u32 = std::uint32_t;

// Rows of a fetch: QPainter's raster engine samples at most this many pixels
// of a row at once, starting each run afresh from its own pixel centre.
constexpr int kRun = 2048;
constexpr int kFixedOne = 1 << 16;
constexpr int kMinBandRows = 16;
// Largest coordinate QPainter's rasterizer takes without clipping a path.
constexpr int kCoordLimit = (1 << 23) - 1;

// One run of a row covered by a polygon: columns [left, right).
struct Span {
    int left;
    int right;
};

// The rows and spans a polygon covers when QPainter fills it without
// antialiasing: its rasterizer's scan conversion of straight edges, with
// the same fixed-point rounding (pixel centres, 26.6 input, 16.16 edges).
class ScanConverter {
public:
    // `clip`: the rows and columns that may be covered.
    ScanConverter(const QRect& clip, int top, int bottom)
        : clip_(clip)
        , top_(top)
        , bottom_(bottom)
    {
        leftFP_ = qint64(clip.left()) << 16;
        rightFP_ = qint64(clip.right() + 1) << 16;
    }

    // An edge from a to b in 26.6 fixed point.
    void addEdge(qint64 ax, qint64 ay, qint64 bx, qint64 by)
    {
        int winding = 1;
        if (ay > by) {
            std::swap(ax, bx);
            std::swap(ay, by);
            winding = -1;
        }
        int iTop = std::max(top_, int((ay + 32) >> 6));
        int iBottom = std::min(bottom_, int((by - 32) >> 6));
        if (iTop > iBottom)
            return;
        const qint64 aFP = kFixedOne / 2 + ax * (1 << 10);
        if (bx == ax) {
            edges_.push_back({std::clamp(aFP, leftFP_, rightFP_), 0, iTop, iBottom, winding});
            return;
        }
        const double slope = double(bx - ax) / double(by - ay);
        const qint64 slopeFP = qint64(slope * 65536.0);
        qint64 xFP = aFP + ((slopeFP * ((qint64(iTop) << 16) + kFixedOne / 2 - ay * (1 << 10))) >> 16);
        if (clipEdge(xFP, iTop, iBottom, slopeFP, leftFP_, winding))
            return;
        if (clipEdge(xFP, iTop, iBottom, slopeFP, rightFP_, winding))
            return;
        edges_.push_back({xFP, slopeFP, iTop, iBottom, winding});
    }

    // Calls span(y, left, right) for every run covered under the odd-even
    // rule, row by row from the top.
    template <typename F> void convert(F&& span)
    {
        if (edges_.empty())
            return;
        std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.top < b.top; });
        std::vector<Edge*> active;
        std::size_t next = 0;
        for (int y = edges_.front().top; y <= bottom_; ++y) {
            for (; next < edges_.size() && edges_[next].top == y; ++next)
                active.push_back(&edges_[next]);
            // Insertion sort keeps the order of equal positions, as the
            // rasterizer's does.
            for (std::size_t i = 1; i < active.size(); ++i) {
                Edge* e = active[i];
                std::size_t j = i;
                for (; j > 0 && e->x < active[j - 1]->x; --j)
                    active[j] = active[j - 1];
                active[j] = e;
            }
            int x = 0;
            int winding = 0;
            for (std::size_t i = 0; i < active.size(); ++i) {
                Edge* e = active[i];
                const int current = int(e->x >> 16);
                if ((winding & 1) && current > x)
                    span(y, x, current);
                x = current;
                winding += e->winding;
                if (e->bottom == y) {
                    active.erase(active.begin() + qsizetype(i));
                    --i;
                } else {
                    e->x += e->delta;
                }
            }
            if (active.empty() && next == edges_.size())
                break;
        }
    }

    std::size_t edgeCount() const { return edges_.size(); }

private:
    struct Edge {
        qint64 x;
        qint64 delta;
        int top;
        int bottom;
        int winding;
    };

    // Cuts an edge at the left or right side of the clip, replacing the part
    // outside by a vertical edge on the side; true when nothing is left.
    bool clipEdge(qint64& xFP, int& iTop, int& iBottom, qint64 slopeFP, qint64 edgeFP, int winding)
    {
        const bool right = edgeFP == rightFP_;
        if (xFP == edgeFP) {
            if ((slopeFP > 0) ^ right)
                return false;
            edges_.push_back({edgeFP, 0, iTop, iBottom, winding});
            return true;
        }
        const qint64 lastFP = xFP + slopeFP * (iBottom - iTop);
        if (lastFP == edgeFP) {
            if ((slopeFP < 0) ^ right)
                return false;
            edges_.push_back({edgeFP, 0, iTop, iBottom, winding});
            return true;
        }
        if ((lastFP < edgeFP) ^ (xFP < edgeFP)) {
            const qint64 deltaY = qint64(double(edgeFP - xFP) / (double(slopeFP) * (1.0 / 65536.0)));
            if ((xFP < edgeFP) ^ right) {
                const int iHeight = int((deltaY + 1) >> 16);
                const int iMiddle = iTop + iHeight;
                edges_.push_back({edgeFP, 0, iTop, iMiddle, winding});
                if (iMiddle == iBottom)
                    return true;
                xFP += slopeFP * (iHeight + 1);
                iTop = iMiddle + 1;
            } else {
                const int iHeight = int(deltaY >> 16);
                const int iMiddle = iTop + iHeight;
                if (iMiddle != iBottom) {
                    edges_.push_back({edgeFP, 0, iMiddle + 1, iBottom, winding});
                    iBottom = iMiddle;
                }
            }
            return false;
        }
        if ((xFP < edgeFP) ^ right) {
            edges_.push_back({edgeFP, 0, iTop, iBottom, winding});
            return true;
        }
        return false;
    }

    QRect clip_;
    int top_;
    int bottom_;
    qint64 leftFP_;
    qint64 rightFP_;
    std::vector<Edge> edges_;
};

// The 26.6 fixed-point form of a point, truncated as the rasterizer does.
inline qint64 to26Dot6(double v)
{
    return qint64(v * 64);
}

// The rows of an item's picture that a destination row samples, as the
// raster engine bounds them: inside [first, last].
inline void rowBounds(int y, int first, int last, int& r0, int& r1)
{
    if (y < first) {
        r0 = r1 = first;
    } else if (y >= last) {
        r0 = r1 = last;
    } else {
        r0 = y;
        r1 = y + 1;
    }
}

} // namespace

namespace {

// An ARGB picture's rows written into its RGBA copy (red and blue swapped,
// little-endian), from any thread: the pointers are taken once.
class RowCopy {
public:
    RowCopy(const QImage& image, QImage& copy)
        : from_(image.constBits())
        , to_(copy.bits())
        , fromStride_(image.bytesPerLine())
        , toStride_(copy.bytesPerLine())
        , width_(image.width())
    {
    }
    void copy(int y0, int y1) const
    {
        for (int y = y0; y < y1; ++y)
            cpublend::swapRedBlue(reinterpret_cast<u32*>(to_ + toStride_ * y),
                                  reinterpret_cast<const u32*>(from_ + fromStride_ * y), width_);
    }

private:
    const uchar* from_;
    uchar* to_;
    qsizetype fromStride_;
    qsizetype toStride_;
    int width_;
};

} // namespace

struct CpuDraw::Op {
    enum Kind { Untransformed, Scaled, Projective, Painter };
    Kind kind = Painter;
    const fx::DrawItem* item = nullptr;
    QImage picture; // keeps the pixels alive while the bands run

    bool plus = false; // additive, else premultiplied source-over
    int alpha = 255; // constant alpha of the source
    int fade = -1; // additive below full opacity: the picture x fade / 255 is added
    int fadeRows = -1; // Scaled, added below full opacity: the rows sampled are the picture's x fadeRows / 255

    // The sampled picture (the faded copy for a faded transformed item).
    const u32* bits = nullptr;
    long stride = 0;
    int width = 0, height = 0;

    QRect area; // Untransformed and Scaled: the pixels written
    int xoff = 0, yoff = 0; // Untransformed: the source pixel of (x, y) is (x + xoff, y + yoff)

    // Scaled and Projective: the destination-to-picture transform and the
    // part of the picture sampled.
    double m11 = 1, m12 = 0, m13 = 0, m21 = 0, m22 = 1, m23 = 0, m33 = 1, dx = 0, dy = 0;
    bool fixedPoint = false; // fixed-point fetch allowed
    bool coarse = false; // reduced more than 2x: the middle of a row in 4-bit groups of 8
    int tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;

    // Projective: the spans of rows firstRow.. (rowStart has one entry more).
    int firstRow = 0;
    std::vector<int> rowStart;
    std::vector<Span> spans;

    // Scaled: where the sampled rows are kept for later calls (area-sized,
    // row after row), or null.
    u32* keep = nullptr;
    // Untransformed source-over: the picture's transparent and opaque runs,
    // or null.
    const Coverage* coverage = nullptr;
};

// The runs of a picture's rows that are wholly transparent or wholly opaque,
// found in blocks of 16 pixels from the left edge; between them the mixed
// runs.
struct CpuDraw::Coverage {
    enum Kind : std::uint8_t { Transparent, Opaque, Mixed };
    struct Run {
        int left;
        int right;
        Kind kind;
    };
    qint64 picture = 0; // the picture's cache key
    QSize size;
    std::vector<int> rowStart; // one entry more than rows, once mapped
    std::vector<Run> runs;
    int shownTop = 0; // rows [shownTop, shownBottom) hold every pixel not transparent
    int shownBottom = 0;
    quint64 used = 0;

    bool ready() const { return !rowStart.empty(); }

    void map(const u32* bits, long stride, const CpuDraw& draw)
    {
        constexpr int kBlock = 16;
        const int w = size.width(), h = size.height();
        std::vector<std::vector<Run>> rows(static_cast<std::size_t>(h));
        draw.bands(h, 32, [&](int first, int last) {
            for (int y = first; y < last; ++y) {
                const u32* row = bits + y * stride;
                std::vector<Run>& out = rows[std::size_t(y)];
                for (int x = 0; x < w; x += kBlock) {
                    const int end = std::min(x + kBlock, w);
                    u32 any = 0, all = 0xffffffffu;
                    for (int i = x; i < end; ++i) {
                        any |= row[i];
                        all &= row[i];
                    }
                    const Kind kind = (any >> 24) == 0 ? Transparent : (all >> 24) == 0xffu ? Opaque : Mixed;
                    if (!out.empty() && out.back().kind == kind)
                        out.back().right = end;
                    else
                        out.push_back({x, end, kind});
                }
            }
        });
        rowStart.assign(std::size_t(h) + 1, 0);
        runs.clear();
        shownTop = h;
        shownBottom = 0;
        for (int y = 0; y < h; ++y) {
            const std::vector<Run>& row = rows[std::size_t(y)];
            runs.insert(runs.end(), row.begin(), row.end());
            rowStart[std::size_t(y) + 1] = int(runs.size());
            if (row.size() != 1 || row.front().kind != Transparent) {
                shownTop = std::min(shownTop, y);
                shownBottom = y + 1;
            }
        }
        if (shownBottom == 0)
            shownTop = 0;
    }
};

// The sampled pixels of a scaled picture: what decides them (the picture's
// pixels, the transform, the part sampled and the area) and, once a call
// drew the picture a second time, the pixels themselves.
struct CpuDraw::Sampled {
    qint64 picture = 0; // the picture's cache key
    std::array<double, 9> matrix{};
    QRect area;
    QRect texture;
    bool coarse = false;
    bool fixedPoint = false;
    std::vector<u32> pixels; // empty until kept
    bool ready = false; // the pixels were drawn by an earlier call
    quint64 used = 0; // the last call that drew it

    bool matches(const Op& op) const
    {
        return picture == op.picture.cacheKey() && area == op.area && coarse == op.coarse && fixedPoint == op.fixedPoint
            && texture == QRect(QPoint(op.tx1, op.ty1), QPoint(op.tx2 - 1, op.ty2 - 1))
            && matrix == std::array<double, 9>{op.m11, op.m12, op.m13, op.m21, op.m22, op.m23, op.m33, op.dx, op.dy};
    }
};

CpuDraw::CpuDraw(Threads threads) : threads_(threads) {}

void CpuDraw::bands(int count, int minBand, const std::function<void(int, int)>& fn) const
{
    if (threads_ == Threads::Pool)
        video::forBands(count, minBand, fn);
    else if (count > 0)
        fn(0, count);
}
CpuDraw::~CpuDraw() = default;

void CpuDraw::paintItem(QPainter& painter, const fx::DrawItem& item, const QImage& picture, QSize size)
{
    const int w = size.width(), h = size.height();
    QPolygonF polygon;
    for (const QVector3D& corner : item.corners)
        polygon << fx::project(corner, QSizeF(w, h));

    painter.resetTransform();
    painter.setClipping(false);
    if (item.hasClip())
        painter.setClipRect(QRectF(item.clip.x() * w, item.clip.y() * h, item.clip.width() * w, item.clip.height() * h),
                            Qt::ReplaceClip);
    painter.setOpacity(item.opacity);
    painter.setCompositionMode(item.blend == fx::DrawItem::Additive ? QPainter::CompositionMode_Plus
                                                                    : QPainter::CompositionMode_SourceOver);
    if (item.input.isNull()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(item.colour.isValid() ? item.colour : QColor(Qt::black));
        painter.drawPolygon(polygon, Qt::OddEvenFill);
        return;
    }
    if (picture.isNull())
        return;
    QImage faded;
    const QImage* drawn = &picture;
    if (item.blend == fx::DrawItem::Additive && item.opacity < 1.0f) {
        faded = QImage(picture.size(), QImage::Format_ARGB32_Premultiplied);
        faded.fill(Qt::transparent);
        QPainter fade(&faded);
        fade.setOpacity(item.opacity);
        fade.drawImage(0, 0, picture);
        fade.end();
        drawn = &faded;
        painter.setOpacity(1.0);
    }
    const QRectF source(item.source.x() * drawn->width(), item.source.y() * drawn->height(),
                        item.source.width() * drawn->width(), item.source.height() * drawn->height());
    const QPolygonF from = QPolygonF() << source.topLeft() << source.topRight() << source.bottomRight()
                                       << source.bottomLeft();
    QTransform transform;
    if (!QTransform::quadToQuad(from, polygon, transform))
        return;
    painter.setTransform(transform);
    painter.drawImage(source, *drawn, source);
}

bool CpuDraw::plan(Op& op, const fx::DrawItem& item, const QImage& picture, int w, int h)
{
    op.item = &item;
    op.kind = Op::Painter;
    op.picture = picture;
    if (item.input.isNull())
        return true;
    if (picture.isNull())
        return false;
    if (picture.format() != QImage::Format_ARGB32_Premultiplied)
        return true;

    // The painter's state for this item: clip, opacity and composition.
    const QRect device(0, 0, w, h);
    QRect clip = device;
    if (item.hasClip()) {
        const QRectF r(item.clip.x() * w, item.clip.y() * h, item.clip.width() * w, item.clip.height() * h);
        clip = QRect::span(r.topLeft().toPoint(), r.bottomRight().toPoint()).adjusted(0, 0, -1, -1) & device;
    }
    if (clip.isEmpty())
        return false;
    op.plus = item.blend == fx::DrawItem::Additive;
    int opacity256 = int(std::clamp(double(item.opacity), 0.0, 1.0) * 256);
    op.fade = -1;
    if (op.plus && item.opacity < 1.0f) {
        // The picture is first drawn at this opacity into a transparent
        // picture, which is then added at full opacity.
        op.fade = (opacity256 * 255) >> 8;
        if (op.fade == 0)
            return false;
        opacity256 = 256;
    }
    op.alpha = (255 * opacity256) >> 8;
    if (op.alpha == 0)
        return false;
    if (op.plus && op.alpha < 255)
        return true;

    // The source rectangle and the transform that maps it onto the polygon.
    const int pw = picture.width(), ph = picture.height();
    const QRectF r(item.source.x() * pw, item.source.y() * ph, item.source.width() * pw, item.source.height() * ph);
    if (r.x() < 0.0 || r.y() < 0.0 || r.x() + r.width() > pw || r.y() + r.height() > ph)
        return true; // QPainter trims the rectangle first
    QPolygonF polygon;
    for (const QVector3D& corner : item.corners)
        polygon << fx::project(corner, QSizeF(w, h));
    QTransform t;
    if (!QTransform::quadToQuad(QPolygonF() << r.topLeft() << r.topRight() << r.bottomRight() << r.bottomLeft(),
                                polygon, t))
        return false;
    if (r.isEmpty())
        return true; // QPainter widens an empty source rectangle first
    const QTransform::TransformationType type = t.type();
    if (type <= QTransform::TxScale && qFloor(r.left()) == qCeil(r.right()) - 1
        && qFloor(r.top()) == qCeil(r.bottom()) - 1)
        return true; // a single source pixel: drawn as a solid rectangle

    op.bits = reinterpret_cast<const u32*>(picture.constBits());
    op.stride = long(picture.bytesPerLine() / 4);
    op.width = pw;
    op.height = ph;

    // The pixels of a picture drawn 1:1, moved or scaled: its target
    // rectangle with each edge rounded to the nearest pixel edge, clipped.
    const auto fillArea = [&clip](const QRectF& target) {
        const int x1 = qRound(target.x()), y1 = qRound(target.y());
        const int x2 = qRound(target.right()), y2 = qRound(target.bottom());
        return QRect(QPoint(std::max(x1, clip.left()), std::max(y1, clip.top())),
                     QPoint(std::min(x2, clip.right() + 1) - 1, std::min(y2, clip.bottom() + 1) - 1));
    };
    if (type <= QTransform::TxTranslate) {
        op.area = fillArea(r.translated(t.dx(), t.dy()));
        if (op.area.isEmpty())
            return false;
        op.xoff = -qRound(-(-(r.x() + t.dx()) + r.x()));
        op.yoff = -qRound(-(-(r.y() + t.dy()) + r.y()));
        op.kind = Op::Untransformed;
        return true;
    }
    if (type != QTransform::TxScale && (type != QTransform::TxProject || t.isAffine()))
        return true; // rotations and shears

    // The picture's transform and the part of the picture sampled.
    QTransform copy = t;
    copy.translate(r.x(), r.y());
    copy.translate(-r.x(), -r.y());
    QTransform delta;
    delta.translate(1.0 / 65536, 1.0 / 65536);
    const QTransform inverse = (delta * copy).inverted();
    if (inverse.type() <= QTransform::TxTranslate)
        return true;
    op.m11 = inverse.m11();
    op.m12 = inverse.m12();
    op.m13 = inverse.m13();
    op.m21 = inverse.m21();
    op.m22 = inverse.m22();
    op.m23 = inverse.m23();
    op.m33 = inverse.m33();
    op.dx = inverse.dx();
    op.dy = inverse.dy();
    const double f1 = op.m11 * op.m11 + op.m21 * op.m21;
    const double f2 = op.m12 * op.m12 + op.m22 * op.m22;
    op.fixedPoint = inverse.isAffine() && f1 < 1e4 && f2 < 1e4 && f1 > 1.0 / 65536 && f2 > 1.0 / 65536
        && std::abs(op.dx) < 1e4 && std::abs(op.dy) < 1e4;
    const int xmin = int(r.x()), ymin = int(r.y());
    const int xmax = int(std::ceil(r.right())), ymax = int(std::ceil(r.bottom()));
    op.tx1 = xmin;
    op.ty1 = ymin;
    op.tx2 = std::min(xmax, pw);
    op.ty2 = std::min(ymax, ph);
    if (op.tx2 <= op.tx1 || op.ty2 <= op.ty1)
        return true;

    if (type == QTransform::TxScale) {
        if (op.fixedPoint && int(op.m12 * kFixedOne) != 0)
            return true;
        op.area = fillArea(t.mapRect(r));
        if (op.area.isEmpty())
            return false;
        op.coarse
            = op.fixedPoint && std::abs(int(op.m11 * kFixedOne)) > 2 * kFixedOne && !(std::abs(op.m22) < 1.0 / 8.0);
        op.kind = Op::Scaled;
        return true;
    }

    // Perspective: the rectangle's outline mapped through the transform,
    // filled by the scan conversion QPainter's rasterizer would do.
    if (op.fixedPoint)
        return true;
    QPainterPath outline;
    outline.addRect(r);
    const QTransform m(t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33());
    const QRect bounds = m.mapRect(outline.controlPointRect()).toRect();
    if (bounds.left() < -kCoordLimit || bounds.right() > kCoordLimit || bounds.top() < -kCoordLimit
        || bounds.bottom() > kCoordLimit)
        return true;
    const QPainterPath mapped = outline * m;
    if (mapped.isEmpty())
        return false;
    const QRectF control = mapped.controlPointRect();
    const int top = std::max(clip.top(), int(control.top() + 0.5));
    const int bottom = std::min(clip.bottom(), int(control.bottom() - 0.5));
    if (top > bottom)
        return false;
    ScanConverter scan(clip, top, bottom);
    qint64 firstX = 0, firstY = 0, lastX = 0, lastY = 0;
    for (int i = 0; i < mapped.elementCount(); ++i) {
        const QPainterPath::Element e = mapped.elementAt(i);
        const qint64 x = to26Dot6(e.x), y = to26Dot6(e.y);
        if (e.type == QPainterPath::MoveToElement) {
            if (i != 0 && (firstX != lastX || firstY != lastY))
                scan.addEdge(lastX, lastY, firstX, firstY);
            firstX = x;
            firstY = y;
        } else if (e.type == QPainterPath::LineToElement) {
            scan.addEdge(lastX, lastY, x, y);
        } else {
            return true; // curves are left to QPainter
        }
        lastX = x;
        lastY = y;
    }
    if (firstX != lastX || firstY != lastY)
        scan.addEdge(lastX, lastY, firstX, firstY);
    if (scan.edgeCount() > 32)
        return true; // QPainter converts long outlines by another method
    op.firstRow = top;
    op.rowStart.assign(std::size_t(bottom - top + 2), 0);
    op.spans.clear();
    int row = top;
    scan.convert([&](int y, int left, int right) {
        for (; row < y; ++row)
            op.rowStart[std::size_t(row - top + 1)] = int(op.spans.size());
        op.spans.push_back({left, right});
        op.rowStart[std::size_t(y - top + 1)] = int(op.spans.size());
    });
    for (; row <= bottom; ++row)
        op.rowStart[std::size_t(row - top + 1)] = int(op.spans.size());
    if (op.spans.empty())
        return false;
    op.kind = Op::Projective;
    return true;
}

void CpuDraw::useSampled(Op& op)
{
    // The first call that draws a scaled picture notes how; the second keeps
    // what it samples; later ones blend the kept pixels.
    for (const auto& entry : sampled_) {
        if (!entry->matches(op))
            continue;
        entry->used = calls_;
        if (entry->ready) {
            op.kind = Op::Untransformed;
            op.bits = entry->pixels.data();
            op.stride = op.area.width();
            op.width = op.area.width();
            op.height = op.area.height();
            op.xoff = -op.area.left();
            op.yoff = -op.area.top();
        } else {
            const std::size_t count = std::size_t(op.area.width()) * std::size_t(op.area.height());
            // The memory of pixels kept for a picture no longer drawn, when
            // it is large enough: a new block of that size at every picture
            // of a playing video would be new memory, a page fault a page.
            if (entry->pixels.capacity() < count && !sparePixels_.empty()
                && sparePixels_.back().capacity() >= count) {
                entry->pixels = std::move(sparePixels_.back());
                sparePixels_.pop_back();
                entry->pixels.clear();
            }
            if (entry->pixels.capacity() < count)
                ++sampleBlocks_;
            entry->pixels.resize(count);
            op.keep = entry->pixels.data();
        }
        return;
    }
    auto entry = std::make_unique<Sampled>();
    entry->picture = op.picture.cacheKey();
    entry->matrix = {op.m11, op.m12, op.m13, op.m21, op.m22, op.m23, op.m33, op.dx, op.dy};
    entry->area = op.area;
    entry->texture = QRect(QPoint(op.tx1, op.ty1), QPoint(op.tx2 - 1, op.ty2 - 1));
    entry->coarse = op.coarse;
    entry->fixedPoint = op.fixedPoint;
    entry->used = calls_;
    sampled_.push_back(std::move(entry));
}

void CpuDraw::useCoverage(Op& op)
{
    // The first call that draws a picture 1:1 notes it; the second maps its
    // runs; later ones use the map while the picture's pixels stay the same.
    const qint64 key = op.picture.cacheKey();
    for (const auto& entry : coverage_) {
        if (entry->picture != key)
            continue;
        entry->used = calls_;
        if (!entry->ready())
            entry->map(op.bits, op.stride, *this);
        op.coverage = entry.get();
        return;
    }
    auto entry = std::make_unique<Coverage>();
    entry->picture = key;
    entry->size = op.picture.size();
    entry->used = calls_;
    coverage_.push_back(std::move(entry));
}

bool CpuDraw::copyIfOpaque(const QImage& picture, QImage& copy) const
{
    const uchar* from = picture.constBits();
    uchar* to = copy.bits();
    const qsizetype fromStride = picture.bytesPerLine();
    const qsizetype toStride = copy.bytesPerLine();
    const int width = picture.width();
    std::atomic<bool> opaque{true};
    bands(picture.height(), kMinBandRows, [&](int y0, int y1) {
        u32 all = 0xffffffffu;
        for (int y = y0; y < y1; ++y)
            all &= cpublend::swapRedBlueAnd(reinterpret_cast<u32*>(to + toStride * y),
                                            reinterpret_cast<const u32*>(from + fromStride * y), width);
        if ((all >> 24) != 0xffu)
            opaque.store(false, std::memory_order_relaxed);
    });
    return opaque.load(std::memory_order_relaxed);
}

bool CpuDraw::isOpaque(const QImage& picture) const
{
    const uchar* from = picture.constBits();
    const qsizetype stride = picture.bytesPerLine();
    const int width = picture.width();
    std::atomic<bool> opaque{true};
    bands(picture.height(), kMinBandRows, [&](int y0, int y1) {
        u32 all = 0xffffffffu;
        for (int y = y0; y < y1 && (all >> 24) == 0xffu; ++y)
            all &= cpublend::andOf(reinterpret_cast<const u32*>(from + stride * y), width);
        if ((all >> 24) != 0xffu)
            opaque.store(false, std::memory_order_relaxed);
    });
    return opaque.load(std::memory_order_relaxed);
}

void CpuDraw::draw(QImage& image, const QList<fx::DrawItem>& items, const PictureLookup& pictureOf, QImage* copy)
{
    const int w = image.width(), h = image.height();
    ++calls_;
    count_ = 0;
    int fadedUsed = 0;
    for (const fx::DrawItem& item : items) {
        if (count_ == int(ops_.size()))
            ops_.push_back(std::make_unique<Op>());
        Op& op = *ops_[std::size_t(count_)];
        const QImage picture = item.input.isNull() ? QImage() : pictureOf(item.input);
        op.keep = nullptr;
        op.coverage = nullptr;
        op.fadeRows = -1;
        if (!plan(op, item, picture, w, h)) {
            op.picture = QImage();
            continue;
        }
        if (op.kind == Op::Scaled && op.fade < 0)
            useSampled(op);
        else if (op.kind == Op::Untransformed && !op.plus)
            useCoverage(op);
        // A transformed picture added below full opacity is sampled from a
        // faded copy, as QPainter draws it. A scaled one reads each row of
        // the picture through one row pair at a time, so only the rows it
        // samples are faded, as the bands read them.
        if (op.kind == Op::Scaled && op.m12 == 0.0 && op.m13 == 0.0 && op.fade >= 0) {
            op.fadeRows = op.fade;
            op.fade = -1;
        } else if (op.kind != Op::Painter && op.kind != Op::Untransformed && op.fade >= 0) {
            if (fadedUsed == int(faded_.size()))
                faded_.emplace_back();
            QImage& copy = faded_[std::size_t(fadedUsed++)];
            if (copy.size() != picture.size() || !copy.isDetached())
                copy = QImage(picture.size(), QImage::Format_ARGB32_Premultiplied);
            u32* bits = reinterpret_cast<u32*>(copy.bits());
            const long stride = long(copy.bytesPerLine() / 4);
            const int alpha = op.fade;
            bands(picture.height(), kMinBandRows, [&](int first, int last) {
                for (int y = first; y < last; ++y)
                    cpublend::fade(bits + y * stride, op.bits + y * op.stride, op.width, alpha);
            });
            op.bits = bits;
            op.stride = stride;
            op.fade = -1;
        }
        ++count_;
    }

#if Q_BYTE_ORDER != Q_LITTLE_ENDIAN
    QImage* const copyTo = copy;
    copy = nullptr;
#endif
    int first = 0;
    bool cleared = false;
    bool copied = false;
    while (first < count_ || !cleared) {
        int last = first;
        while (last < count_ && ops_[std::size_t(last)]->kind != Op::Painter)
            ++last;
        // The bands that draw the last items also make the copy.
        const bool final = last == count_;
        drawBands(image, first, last, !cleared, final ? copy : nullptr);
        copied = final;
        cleared = true;
        if (last < count_) {
            const Op& op = *ops_[std::size_t(last)];
            QPainter painter(&image);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            paintItem(painter, *op.item, op.picture, image.size());
        }
        first = last + 1;
    }
    base_ = baseOf(w, h);
    if (copy && !copied) {
        const RowCopy rows(image, *copy);
        bands(image.height(), kMinBandRows, [&](int y0, int y1) { rows.copy(y0, y1); });
    }
#if Q_BYTE_ORDER != Q_LITTLE_ENDIAN
    if (copyTo)
        *copyTo = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
#endif
    for (int i = 0; i < count_; ++i)
        ops_[std::size_t(i)]->picture = QImage();
    // Sampled pixels kept this call are ready for the next; what no recent
    // call drew is dropped (a programme and a preview call alternate).
    constexpr quint64 kRecentCalls = 4;
    for (auto it = sampled_.begin(); it != sampled_.end();) {
        if ((*it)->used + kRecentCalls < calls_) {
            if ((*it)->pixels.capacity() > 0 && sparePixels_.size() < kSparePixels)
                sparePixels_.push_back(std::move((*it)->pixels));
            it = sampled_.erase(it);
            continue;
        }
        if ((*it)->used == calls_ && !(*it)->pixels.empty())
            (*it)->ready = true;
        ++it;
    }
    for (auto it = coverage_.begin(); it != coverage_.end();)
        it = (*it)->used + kRecentCalls < calls_ ? coverage_.erase(it) : std::next(it);
    // Once no scaled picture is drawn any more, its memory goes back too.
    if (sampled_.empty())
        sparePixels_.clear();
}

CpuDraw::Base CpuDraw::baseOf(int w, int h) const
{
    if (count_ == 0)
        return {};
    const Op& first = *ops_[0];
    if (first.kind != Op::Untransformed || first.plus || first.alpha != 255 || first.area != QRect(0, 0, w, h)
        || first.xoff != 0 || first.yoff != 0 || first.picture.size() != QSize(w, h))
        return {};
    int top = h, bottom = 0;
    for (int i = 1; i < count_; ++i) {
        const Op& op = *ops_[std::size_t(i)];
        int from = 0, to = 0;
        switch (op.kind) {
        case Op::Untransformed:
            from = op.area.top();
            to = op.area.bottom() + 1;
            // Rows of the picture wholly transparent leave the target as it
            // is, known once the picture's runs are mapped.
            if (op.coverage && op.coverage->ready() && !op.plus) {
                from = std::max(from, op.coverage->shownTop - op.yoff);
                to = std::min(to, op.coverage->shownBottom - op.yoff);
            }
            break;
        case Op::Scaled:
            from = op.area.top();
            to = op.area.bottom() + 1;
            break;
        case Op::Projective:
            from = op.firstRow;
            to = op.firstRow + int(op.rowStart.size()) - 1;
            break;
        case Op::Painter:
            from = 0; // drawn by QPainter: anywhere
            to = h;
            break;
        }
        if (from < to) {
            top = std::min(top, std::max(from, 0));
            bottom = std::max(bottom, std::min(to, h));
        }
    }
    if (top >= bottom)
        top = bottom = 0;
    if (top == 0 && bottom == h)
        return {};
    return {first.picture, top, bottom};
}

namespace {

// Blends `n` fetched or source pixels onto a row of the target; with
// `black`, onto a row that is known to be opaque black and is not read.
inline void blendRun(const CpuDraw::Op& op, u32* dst, const u32* src, int n, bool black = false)
{
    if (black) {
        cpublend::ontoBlack(dst, src, n, op.plus ? (op.fade >= 0 ? op.fade : 255) : op.alpha);
        return;
    }
    if (op.plus) {
        if (op.fade >= 0)
            cpublend::plusFaded(dst, src, n, op.fade);
        else
            cpublend::plus(dst, src, n);
    } else if (op.alpha == 255) {
        cpublend::over(dst, src, n);
    } else {
        cpublend::overAlpha(dst, src, n, op.alpha);
    }
}

// The picture rows a fetch reads, two at a time: the picture's own, or for a
// scaled picture added below full opacity (`fadeRows`), its rows x fadeRows /
// 255, each faded when first read and kept while the band goes on reading
// it. One object per band and item, on the band's thread.
class SourceRows {
public:
    explicit SourceRows(const CpuDraw::Op& op) : op_(op)
    {
        if (op_.fadeRows < 0)
            return;
        thread_local std::vector<u32> scratch;
        if (scratch.size() < 2 * std::size_t(op_.width)) // only ever grown
            scratch.resize(2 * std::size_t(op_.width));
        slot_[0] = scratch.data();
        slot_[1] = scratch.data() + op_.width;
    }

    // Rows r0 and r1 of the picture, as sampled.
    void pair(int r0, int r1, const u32*& top, const u32*& bottom)
    {
        if (op_.fadeRows < 0) {
            top = op_.bits + r0 * op_.stride;
            bottom = op_.bits + r1 * op_.stride;
            return;
        }
        top = faded(r0, r1);
        bottom = faded(r1, r0);
    }

private:
    // Row r faded, never in the slot that holds row `keep`.
    const u32* faded(int r, int keep)
    {
        for (int k = 0; k < 2; ++k) {
            if (row_[k] == r)
                return slot_[k];
        }
        const int k = row_[0] == keep ? 1 : 0;
        row_[k] = r;
        cpublend::fade(slot_[k] + op_.tx1, op_.bits + r * op_.stride + op_.tx1, op_.tx2 - op_.tx1, op_.fadeRows);
        return slot_[k];
    }

    const CpuDraw::Op& op_;
    u32* slot_[2] = {nullptr, nullptr};
    int row_[2] = {-1, -1};
};

// One run of a transformed picture sampled with QPainter's fixed-point
// arithmetic: the pixel centres of row y from column x on.
void fetchFixed(const CpuDraw::Op& op, SourceRows& rows, u32* out, int n, int fx, int fy, int fdx)
{
    int r0, r1;
    rowBounds(fy >> 16, op.ty1, op.ty2 - 1, r0, r1);
    const u32 *top, *bottom;
    rows.pair(r0, r1, top, bottom);
    const int disty = (fy & 0xffff) >> 8;
    if (!op.coarse) {
        cpublend::bilinear(out, top, bottom, n, fx, fdx, disty, op.tx1, op.tx2);
        return;
    }
    // Reduced by more than half: first the columns that clamp at the left,
    // then groups of eight inside the picture with 4-bit weights, then the
    // rest.
    int lead = 0;
    int f = fx;
    while (lead < n) {
        const int c = f >> 16;
        if (c >= op.tx1 && c < op.tx2 - 1)
            break;
        ++lead;
        f += fdx;
    }
    cpublend::bilinear(out, top, bottom, lead, fx, fdx, disty, op.tx1, op.tx2);
    qint64 bounded = n;
    if (fdx > 0)
        bounded = std::min<qint64>(bounded, lead + (qint64(op.tx2 - 1) * kFixedOne - f) / fdx);
    else if (fdx < 0)
        bounded = std::min<qint64>(bounded, lead + (qint64(op.tx1) * kFixedOne - f) / fdx);
    const int groups = bounded > lead ? int((bounded - lead) / 8) : 0;
    cpublend::bilinearCoarse(out + lead, top, bottom, groups * 8, f, fdx, disty);
    const int done = lead + groups * 8;
    cpublend::bilinear(out + done, top, bottom, n - done, f + groups * 8 * fdx, fdx, disty, op.tx1, op.tx2);
}

// Whether a run of the fixed-point fetch stays within its integer range.
bool fixedPointFits(const CpuDraw::Op& op, double cx, double cy, int n)
{
    if (!op.fixedPoint)
        return false;
    double fx = (op.m21 * cy + op.m11 * cx + op.dx) * kFixedOne;
    double fy = (op.m22 * cy + op.m12 * cx + op.dy) * kFixedOne;
    double low = std::min(fx, fy), high = std::max(fx, fy);
    fx += std::trunc(op.m11 * kFixedOne) * n;
    fy += std::trunc(op.m12 * kFixedOne) * n;
    low = std::min(low, std::min(fx, fy));
    high = std::max(high, std::max(fx, fy));
    return low >= std::numeric_limits<int>::min() && high <= std::numeric_limits<int>::max();
}

// One run of a transformed picture: pixels x .. x + n - 1 of row y.
void fetchRun(const CpuDraw::Op& op, SourceRows& rows, u32* out, int x, int y, int n)
{
    const double cx = x + 0.5, cy = y + 0.5;
    if (fixedPointFits(op, cx, cy, n)) {
        const int fdx = int(op.m11 * kFixedOne);
        const int fx = int((op.m21 * cy + op.m11 * cx + op.dx) * kFixedOne) - kFixedOne / 2;
        const int fy = int((op.m22 * cy + op.m12 * cx + op.dy) * kFixedOne) - kFixedOne / 2;
        fetchFixed(op, rows, out, n, fx, fy, fdx);
        return;
    }
    cpublend::Texture texture;
    texture.bits = op.bits;
    texture.stride = op.stride;
    texture.left = op.tx1;
    texture.top = op.ty1;
    texture.right = op.tx2;
    texture.bottom = op.ty2;
    const double fx = op.m21 * cy + op.m11 * cx + op.dx;
    const double fy = op.m22 * cy + op.m12 * cx + op.dy;
    const double fw = op.m23 * cy + op.m13 * cx + op.m33;
    if (op.m12 == 0.0 && op.m13 == 0.0) {
        // One depth and one picture row along the run (a picture turning
        // about a horizontal axis): the row and its weight once.
        const double iw = fw == 0.0 ? 1.0 : 1.0 / fw;
        const double py = fy * iw - 0.5;
        const int y1 = int(py) - (py < 0.0);
        const int disty = int((py - y1) * 256.0);
        int r0, r1;
        rowBounds(y1, op.ty1, op.ty2 - 1, r0, r1);
        const u32 *top, *bottom;
        rows.pair(r0, r1, top, bottom);
        cpublend::projectiveColumns(out, top, bottom, n, fx, op.m11, iw, disty, op.tx1, op.tx2);
        return;
    }
    // Rows of several depths along the run: never an item with `fadeRows`.
    cpublend::projective(out, texture, n, fx, fy, fw, op.m11, op.m12, op.m13);
}

// The run an untransformed picture writes in row y: columns x .. x + n - 1
// from source pixel (sx, sy); false when it writes nothing there.
bool untransformedRun(const CpuDraw::Op& op, int y, int& x, int& n, int& sx, int& sy)
{
    if (y < op.area.top() || y > op.area.bottom())
        return false;
    sy = y + op.yoff;
    if (sy < 0 || sy >= op.height)
        return false;
    x = op.area.left();
    n = op.area.width();
    sx = x + op.xoff;
    if (sx >= op.width)
        return false;
    if (sx < 0) {
        x -= sx;
        n += sx;
        sx = 0;
    }
    n = std::min(n, op.width - sx);
    return n > 0;
}

// Whether the item writes every pixel of row y of a target `width` wide.
bool coversRow(const CpuDraw::Op& op, int y, int width)
{
    switch (op.kind) {
    case CpuDraw::Op::Untransformed: {
        int x, n, sx, sy;
        return untransformedRun(op, y, x, n, sx, sy) && x == 0 && n == width;
    }
    case CpuDraw::Op::Scaled:
        return y >= op.area.top() && y <= op.area.bottom() && op.area.left() == 0 && op.area.right() == width - 1;
    default:
        return false;
    }
}

// Rows y0 .. y1 - 1 of one item. With `width`, the rows the item covers
// wholly are still opaque black (the item is the first drawn) and are not
// read.
void drawRows(const CpuDraw::Op& op, uchar* bits, qsizetype bytesPerLine, int y0, int y1, int width = 0)
{
    alignas(32) u32 buffer[kRun];
    auto row = [&](int y) { return reinterpret_cast<u32*>(bits + bytesPerLine * y); };
    switch (op.kind) {
    case CpuDraw::Op::Untransformed: {
        const int top = std::max(y0, op.area.top()), bottom = std::min(y1, op.area.bottom() + 1);
        for (int y = top; y < bottom; ++y) {
            int x, n, sx, sy;
            if (!untransformedRun(op, y, x, n, sx, sy))
                continue;
            const bool black = width > 0 && x == 0 && n == width;
            const u32* src = op.bits + sy * op.stride;
            if (!op.coverage) {
                blendRun(op, row(y) + x, src + sx, n, black);
                continue;
            }
            // Transparent runs leave the target as it is (black where it is
            // still black); opaque runs at full opacity are copies.
            u32* dst = row(y) + x - sx;
            const int end = sx + n;
            const int* starts = op.coverage->rowStart.data() + sy;
            for (int r = starts[0]; r < starts[1]; ++r) {
                const CpuDraw::Coverage::Run run = op.coverage->runs[std::size_t(r)];
                const int left = std::max(run.left, sx), right = std::min(run.right, end);
                if (left >= right)
                    continue;
                if (run.kind == CpuDraw::Coverage::Transparent) {
                    if (black)
                        std::fill(dst + left, dst + right, 0xff000000u);
                } else if (run.kind == CpuDraw::Coverage::Opaque && op.alpha == 255) {
                    std::copy(src + left, src + right, dst + left);
                } else {
                    blendRun(op, dst + left, src + left, right - left, black);
                }
            }
        }
        break;
    }
    case CpuDraw::Op::Scaled: {
        const int top = std::max(y0, op.area.top()), bottom = std::min(y1, op.area.bottom() + 1);
        const bool black = width > 0 && op.area.left() == 0 && op.area.right() == width - 1;
        SourceRows rows(op);
        for (int y = top; y < bottom; ++y) {
            for (int x = op.area.left(); x <= op.area.right(); x += kRun) {
                const int n = std::min(kRun, op.area.right() + 1 - x);
                u32* fetched = op.keep ? op.keep + std::size_t(y - op.area.top()) * std::size_t(op.area.width())
                        + std::size_t(x - op.area.left())
                                       : buffer;
                fetchRun(op, rows, fetched, x, y, n);
                blendRun(op, row(y) + x, fetched, n, black);
            }
        }
        break;
    }
    case CpuDraw::Op::Projective: {
        const int rows = int(op.rowStart.size()) - 1;
        const int top = std::max(y0, op.firstRow), bottom = std::min(y1, op.firstRow + rows);
        SourceRows sourceRows(op);
        for (int y = top; y < bottom; ++y) {
            const int i = y - op.firstRow;
            for (int s = op.rowStart[std::size_t(i)]; s < op.rowStart[std::size_t(i + 1)]; ++s) {
                const Span span = op.spans[std::size_t(s)];
                for (int x = span.left; x < span.right; x += kRun) {
                    const int n = std::min(kRun, span.right - x);
                    fetchRun(op, sourceRows, buffer, x, y, n);
                    blendRun(op, row(y) + x, buffer, n);
                }
            }
        }
        break;
    }
    case CpuDraw::Op::Painter:
        break;
    }
}

} // namespace

void CpuDraw::drawBands(QImage& image, int first, int last, bool clear, QImage* copy)
{
    uchar* bits = image.bits();
    // Taken after bits(), which may give the image memory of its own.
    const std::optional<RowCopy> rows = copy ? std::optional<RowCopy>(std::in_place, image, *copy) : std::nullopt;
    const qsizetype bytesPerLine = image.bytesPerLine();
    const int w = image.width();
    bands(image.height(), kMinBandRows, [&](int y0, int y1) {
        int next = first;
        if (clear) {
            // Rows the first item covers wholly are written by it onto black
            // without being filled first.
            const Op* firstOp = first < last ? ops_[std::size_t(first)].get() : nullptr;
            for (int y = y0; y < y1; ++y) {
                if (!firstOp || !coversRow(*firstOp, y, w))
                    std::fill_n(reinterpret_cast<u32*>(bits + bytesPerLine * y), w, 0xff000000u);
            }
            if (firstOp) {
                drawRows(*firstOp, bits, bytesPerLine, y0, y1, w);
                ++next;
            }
        }
        for (int i = next; i < last; ++i)
            drawRows(*ops_[std::size_t(i)], bits, bytesPerLine, y0, y1);
        if (rows)
            rows->copy(y0, y1);
    });
}

} // namespace tolv
