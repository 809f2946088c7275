/*
 * Turns text into tools and colours, a stroke's age into opacity, and its points into pixel paths,
 * samples and boxes. Points are mapped through the Geometry passed to each call, so no pixel
 * result is kept from one output size to another. widthAt gives the width at a point and maxWidth
 * an upper limit for it, on which the boxes rely, so a change to one usually needs a change to the
 * other. In the same way strokeOpacity and expired share their time limits.
 */
#include "livepen/model.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tolv::livepen {

namespace {

// Must equal the number of Tool values: a tool's integer value indexes the label table below, so
// the labels have to stay in enum order.
constexpr int kToolCount = 8;
constexpr double kLaserLifeMs = 900.0;
constexpr double kFadeOutMs = 500.0;
constexpr double kMinPixelWidth = 0.6;
constexpr int kMaxSegmentSteps = 256;

const char* const kToolLabels[kToolCount] = {
    QT_TRANSLATE_NOOP("LivePen", "펜"),
    QT_TRANSLATE_NOOP("LivePen", "형광펜"),
    QT_TRANSLATE_NOOP("LivePen", "화살표"),
    QT_TRANSLATE_NOOP("LivePen", "직선"),
    QT_TRANSLATE_NOOP("LivePen", "타원"),
    QT_TRANSLATE_NOOP("LivePen", "사각형"),
    QT_TRANSLATE_NOOP("LivePen", "지우개 (획 단위)"),
    QT_TRANSLATE_NOOP("LivePen", "레이저 포인터"),
};

struct PaletteEntry {
    const char* name;
    QRgb rgb;
    const char* label;
};

const PaletteEntry kPalette[] = {
    {"Red", 0xFF3B47, QT_TRANSLATE_NOOP("LivePen", "빨강")},
    {"Orange", 0xFF9F1A, QT_TRANSLATE_NOOP("LivePen", "주황")},
    {"Yellow", 0xFFE62E, QT_TRANSLATE_NOOP("LivePen", "노랑")},
    {"Green", 0x39FF6A, QT_TRANSLATE_NOOP("LivePen", "초록")},
    {"Cyan", 0x20E6FF, QT_TRANSLATE_NOOP("LivePen", "하늘색")},
    {"Blue", 0x4D7DFF, QT_TRANSLATE_NOOP("LivePen", "파랑")},
    {"Magenta", 0xFF3DE0, QT_TRANSLATE_NOOP("LivePen", "분홍")},
    {"White", 0xFFFFFF, QT_TRANSLATE_NOOP("LivePen", "흰색")},
    {"Black", 0x000000, QT_TRANSLATE_NOOP("LivePen", "검정")},
};
constexpr int kPaletteSize = int(std::size(kPalette));

bool validTool(Tool tool)
{
    const int value = int(tool);
    return value >= 0 && value < kToolCount;
}

double baseWidth(const Stroke& stroke, const Geometry& geometry)
{
    // The width is scaled to pixels first; a highlighter is then three times as wide as a pen of
    // the same setting.
    const double width = stroke.width * geometry.scale();
    return stroke.tool == Tool::Highlighter ? width * 3 : width;
}

// The pressure-scaled width of one point, before the floor.
double pointWidth(const Stroke& stroke, int index, double base)
{
    // An index outside the points falls back to the unscaled width instead of reading past the
    // list.
    if (stroke.pressure && index >= 0 && index < stroke.points.size())
        return base * pressureFactor(stroke.points.at(index).pressure);
    return base;
}

double headLength(const Stroke& stroke, const Geometry& geometry)
{
    const double s = geometry.scale();
    // The 14 pixel minimum, at scale 1, holds up to a width of 3.5; above that the head grows with
    // the line, so a width of 5 gives 20.
    return std::max(14.0 * s, 4.0 * stroke.width * s);
}

double length(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

// The Bézier control points of the Catmull-Rom segment from p[k] to p[k + 1],
// a missing neighbour replaced by the nearest end point.
void controls(const QList<QPointF>& p, qsizetype k, QPointF* c1, QPointF* c2)
{
    // Needs k + 1 to be a valid index. At the ends the clamping repeats a point: for k = 0 the
    // point before is p[0] itself.
    const qsizetype n = p.size();
    const QPointF& before = p.at(std::max<qsizetype>(k - 1, 0));
    const QPointF& after = p.at(std::min<qsizetype>(k + 2, n - 1));
    *c1 = p.at(k) + (p.at(k + 1) - before) / 6.0;
    *c2 = p.at(k + 1) - (after - p.at(k)) / 6.0;
}

QPointF bezier(QPointF a, QPointF c1, QPointF c2, QPointF b, double u)
{
    const double v = 1 - u;
    return a * (v * v * v) + c1 * (3 * v * v * u) + c2 * (3 * v * u * u) + b * (u * u * u);
}

} // namespace

QString displayName()
{
    return QCoreApplication::translate("LivePen", "라이브 펜");
}

QSize frameSize(QSize outputSize)
{
    return outputSize.width() < 1 || outputSize.height() < 1 ? QSize(1920, 1080) : outputSize;
}

bool isApiType(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.compare(kApiType, Qt::CaseInsensitive) == 0
        || trimmed.compare(kAltApiType, Qt::CaseInsensitive) == 0;
}

bool parseTool(const QString& text, Tool* out)
{
    // Several names may lead to one tool, as Circle and Ellipse do. The output is written just on
    // a match and may be null.
    static const struct {
        const char* name;
        Tool tool;
    } kNames[] = {
        {"Pen", Tool::Pen},         {"Highlighter", Tool::Highlighter}, {"Arrow", Tool::Arrow},
        {"Line", Tool::Line},       {"Ellipse", Tool::Ellipse},         {"Circle", Tool::Ellipse},
        {"Rectangle", Tool::Rectangle}, {"Square", Tool::Rectangle},    {"Rect", Tool::Rectangle},
        {"Eraser", Tool::Eraser},   {"Laser", Tool::Laser},
    };
    const QString trimmed = text.trimmed();
    for (const auto& entry : kNames) {
        if (trimmed.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) {
            if (out)
                *out = entry.tool;
            return true;
        }
    }
    return false;
}

QString toolLabel(Tool tool)
{
    if (!validTool(tool))
        return QString();
    return QCoreApplication::translate("LivePen", kToolLabels[int(tool)]);
}

bool isShape(Tool tool)
{
    return tool == Tool::Arrow || tool == Tool::Line || tool == Tool::Ellipse || tool == Tool::Rectangle;
}

const QList<QColor>& palette()
{
    // Built on the first call and shared afterwards. The table's values carry no alpha, and
    // fromRgb ignores it, so the colours are opaque.
    static const QList<QColor> colours = [] {
        QList<QColor> list;
        for (const PaletteEntry& entry : kPalette)
            list.append(QColor::fromRgb(entry.rgb));
        return list;
    }();
    return colours;
}

QString colourLabel(int index)
{
    if (index < 0 || index >= kPaletteSize)
        return QString();
    return QCoreApplication::translate("LivePen", kPalette[index].label);
}

bool parseColour(const QString& text, QColor* out)
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;

    // A short whole number is a palette number, 1 to 9, and nothing else.
    bool isNumber = false;
    const int number = trimmed.toInt(&isNumber);
    // The length limit leaves digit-only hex colours to the later test: "5" is Cyan and "10" is
    // refused, while "123456" goes on and is read as hex.
    if (isNumber && trimmed.size() <= 2) {
        if (number < 1 || number > kPaletteSize)
            return false;
        if (out)
            *out = palette().at(number - 1);
        return true;
    }

    for (int i = 0; i < kPaletteSize; ++i) {
        if (trimmed.compare(QLatin1String(kPalette[i].name), Qt::CaseInsensitive) == 0) {
            if (out)
                *out = palette().at(i);
            return true;
        }
    }

    static const QRegularExpression bareHex(QStringLiteral("^([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"));
    if (bareHex.match(trimmed).hasMatch())
        trimmed.prepend(u'#');
    // Without this test QColor would also accept its own colour names, which are not in the
    // palette.
    if (!trimmed.startsWith(u'#'))
        return false;
    // With eight hex digits Qt reads the first two as alpha.
    const QColor colour = QColor::fromString(trimmed);
    if (!colour.isValid())
        return false;
    if (out)
        *out = colour;
    return true;
}

const QList<int>& fadeChoices()
{
    static const QList<int> choices{0, 3, 5, 10};
    return choices;
}

double pressureFactor(double pressure)
{
    // A negative or NaN pressure leaves the width unchanged. A real zero does not: it gives 0.25,
    // and full pressure gives 1.5.
    if (std::isnan(pressure) || pressure < 0)
        return 1.0;
    return std::pow(std::min(pressure, 1.0), 0.9) * 1.25 + 0.25;
}

double laserAlpha(qint64 pointTime, qint64 now)
{
    // Falls linearly with the age of a single point: 450 ms gives 0.5. The clamp keeps a point
    // dated after now at full strength.
    return std::clamp(1.0 - double(now - pointTime) / kLaserLifeMs, 0.0, 1.0);
}

double strokeOpacity(const Stroke& stroke, qint64 now)
{
    if (stroke.tool == Tool::Laser) {
        if (!stroke.finished)
            return 1;
        if (stroke.points.isEmpty())
            return 0;
        // Point times are offsets from the stroke's start. The stroke stays at 1 until both its
        // end and its last point are 900 ms old; the gradual fade of a laser is per point, in
        // laserAlpha.
        const qint64 last = stroke.start + stroke.points.constLast().t;
        return now - stroke.end >= kLaserLifeMs && now - last >= kLaserLifeMs ? 0 : 1;
    }
    // With end 10000 and fade 3000 the stroke is solid until 13000, at half strength at 13250 and
    // gone at 13500. A fade of 0 keeps it for good.
    if (stroke.fade > 0 && stroke.finished && stroke.end >= 0 && now >= stroke.end + stroke.fade)
        return std::clamp(1.0 - double(now - stroke.end - stroke.fade) / kFadeOutMs, 0.0, 1.0);
    return 1;
}

bool expired(const Stroke& stroke, qint64 now)
{
    if (stroke.tool == Tool::Laser) {
        if (!stroke.finished)
            return false;
        if (stroke.points.isEmpty())
            return true;
        const qint64 last = stroke.start + stroke.points.constLast().t;
        return now - last >= kLaserLifeMs && now - stroke.end >= kLaserLifeMs;
    }
    // Becomes true at the moment strokeOpacity reaches 0, so dropping an expired stroke makes no
    // visible jump.
    return stroke.fade > 0 && stroke.finished && stroke.end >= 0 && now >= stroke.end + stroke.fade + kFadeOutMs;
}

double widthAt(const Stroke& stroke, int index, const Geometry& geometry)
{
    // The floor is applied after the pressure, so a light touch on a thin line still leaves 0.6
    // pixels.
    return std::max(pointWidth(stroke, index, baseWidth(stroke, geometry)), kMinPixelWidth);
}

double maxWidth(const Stroke& stroke, const Geometry& geometry)
{
    double width = baseWidth(stroke, geometry);
    // 1.5 is the largest value pressureFactor returns; raising that without this would make the
    // boxes too small.
    if (stroke.pressure)
        width *= 1.5;
    if (stroke.tool == Tool::Laser)
        width *= 3;
    return std::max(width, kMinPixelWidth);
}

QPainterPath smoothPath(const QList<QPointF>& points)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.constFirst());
    if (points.size() == 1) {
        path.lineTo(points.constFirst());
        return path;
    }
    // The curve passes through every point. With just two points the control points fall on the
    // line between them, so the result is straight.
    for (qsizetype k = 0; k + 1 < points.size(); ++k) {
        QPointF c1, c2;
        controls(points, k, &c1, &c2);
        path.cubicTo(c1, c2, points.at(k + 1));
    }
    return path;
}

QList<Sample> samples(const Stroke& stroke, const Geometry& geometry, double spacing, int first, int last)
{
    QList<Sample> out;
    const int n = int(stroke.points.size());
    if (n == 0)
        return out;
    QList<QPointF> pixels;
    pixels.reserve(n);
    // All points are mapped even for a partial range, because the curve at its edges depends on
    // neighbours outside it. A part therefore follows the same curve as the whole stroke.
    for (const Point& point : stroke.points)
        pixels.append(geometry.map(point));

    first = std::clamp(first, 0, n - 1);
    // A negative last means the final point; one below first is raised to it, which yields a
    // single sample.
    last = last < 0 ? n - 1 : std::clamp(last, first, n - 1);
    const double step = std::isnan(spacing) ? 0.25 : std::max(spacing, 0.25);
    const bool curved = stroke.smoothing && n > 2;

    out.reserve(last - first + 1);
    double startWidth = widthAt(stroke, first, geometry);
    out.append({pixels.at(first), startWidth});
    for (int i = first; i < last; ++i) {
        const QPointF a = pixels.at(i);
        const QPointF b = pixels.at(i + 1);
        const double endWidth = widthAt(stroke, i + 1, geometry);
        // A distance of 10 with a step of 4 gives 3 steps. Coinciding points still give one, and
        // the upper limit is applied before the conversion to int, so a very long segment can't
        // overflow it.
        const double steps = std::clamp(std::ceil(length(b - a) / step), 1.0, double(kMaxSegmentSteps));
        const int count = int(steps);
        QPointF c1, c2;
        if (curved)
            controls(pixels, i, &c1, &c2);
        // Starts at 1 because the segment's first point was already added, either before the loop
        // or as the end of the previous segment.
        for (int k = 1; k <= count; ++k) {
            const double u = double(k) / count;
            const QPointF at = curved ? bezier(a, c1, c2, b, u) : a + (b - a) * u;
            out.append({at, startWidth + (endWidth - startWidth) * u});
        }
        startWidth = endWidth;
    }
    return out;
}

QPainterPath shapePath(const Stroke& stroke, const Geometry& geometry)
{
    QPainterPath path;
    if (stroke.points.isEmpty())
        return path;
    const QPointF a = geometry.map(stroke.points.constFirst());
    const QPointF b = geometry.map(stroke.points.constLast());
    switch (stroke.tool) {
    case Tool::Arrow: {
        path.moveTo(a);
        const double distance = length(b - a);
        if (a != b && distance > 0) {
            const QPointF unit = (b - a) / distance;
            // Stops the shaft inside the head so that its end doesn't show past the tip. For a 100
            // pixel arrow with a 20 pixel head it ends 12 before the tip, overlapping the head by
            // 8.
            path.lineTo(b - unit * (0.6 * std::min(distance, headLength(stroke, geometry))));
        } else {
            path.lineTo(a);
        }
        break;
    }
    case Tool::Ellipse:
        // Normalizing allows a drag up or to the left, which would otherwise give a negative size.
        path.addEllipse(QRectF(a, b).normalized());
        break;
    case Tool::Rectangle:
        path.addRect(QRectF(a, b).normalized());
        break;
    default:
        path.moveTo(a);
        path.lineTo(b);
        break;
    }
    return path;
}

QPainterPath arrowHead(const Stroke& stroke, const Geometry& geometry)
{
    QPainterPath path;
    if (stroke.tool != Tool::Arrow || stroke.points.size() < 2)
        return path;
    const QPointF a = geometry.map(stroke.points.constFirst());
    const QPointF b = geometry.map(stroke.points.constLast());
    const double distance = length(b - a);
    // Written as a negation so that a NaN distance is refused too. Arrows shorter than a pixel get
    // no head.
    if (!(distance >= 1.0))
        return path;
    const double head = std::min(distance, headLength(stroke, geometry));
    const QPointF unit = (b - a) / distance;
    const QPointF base = b - unit * head;
    // The direction turned by a right angle; a head 20 long reaches 9 to each side, so its base is
    // 18 wide.
    const QPointF side = QPointF(-unit.y(), unit.x()) * (0.45 * head);
    path.moveTo(b);
    path.lineTo(base + side);
    path.lineTo(base - side);
    path.closeSubpath();
    return path;
}

QRectF bounds(const Stroke& stroke, const Geometry& geometry, int from)
{
    const int n = int(stroke.points.size());
    if (n == 0)
        return QRectF();
    const double margin = maxWidth(stroke, geometry) / 2 + 2;
    // A shape depends on its first and last points alone, and moving the last one changes all of
    // it, so from is ignored here.
    if (isShape(stroke.tool)) {
        double grow = margin;
        if (stroke.tool == Tool::Arrow)
            grow += headLength(stroke, geometry);
        const QRectF box(geometry.map(stroke.points.constFirst()), geometry.map(stroke.points.constLast()));
        return box.normalized().adjusted(-grow, -grow, grow, grow);
    }
    // Starts one point before from, so the segment joining the new points to the old ones is
    // included: from 5 of 8 points covers 4 to 7. Below 1 it covers the whole stroke.
    return runBounds(stroke, geometry, from < 1 ? 0 : std::min(from, n) - 1, n - 1);
}

QRectF runBounds(const Stroke& stroke, const Geometry& geometry, int first, int last)
{
    // Needs 0 <= first <= last < the number of points; nothing is clamped here.
    QPointF previous = geometry.map(stroke.points.at(first));
    double minX = previous.x(), maxX = previous.x(), minY = previous.y(), maxY = previous.y();
    double longest = 0;
    for (int i = first + 1; i <= last; ++i) {
        const QPointF p = geometry.map(stroke.points.at(i));
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
        longest = std::max(longest, length(p - previous));
        previous = p;
    }
    // A control point is moved by a sixth of the distance between two points two segments apart,
    // so by at most a third of the longest segment. A Bézier curve stays within its control
    // points, so a longest segment of 30 needs 10 more pixels.
    const double grow = maxWidth(stroke, geometry) / 2 + 2 + (stroke.smoothing ? longest / 3 : 0);
    return QRectF(QPointF(minX, minY), QPointF(maxX, maxY)).adjusted(-grow, -grow, grow, grow);
}

} // namespace tolv::livepen
