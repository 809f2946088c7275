// The drawing text of a live pen document: what a stroke looks like (tool,
// colour, width, flags, points with pressures), without times, fades, ids,
// laser trails, unfinished strokes, history, frozen picture or aspect.
#include "livepen/document.h"

#include <algorithm>
#include <cmath>

namespace tolv::livepen {

namespace {

constexpr QLatin1StringView kHeader("ZEVOPEN 1");

// Appends value in fixed notation with the given decimals, trailing zeros and
// then a bare point removed (0.50000 → 0.5, 1.00000 → 1). The values are
// floats, so value × 10^decimals is exact in a double and rounding it half
// away from zero is the correct rounding of the decimal form; a value that
// rounds to zero is written "0".
void appendNumber(QString& out, float value, int decimals)
{
    static constexpr double kScales[] = {1, 10, 100, 1000, 10000, 100000};
    const double scaled = double(value) * kScales[decimals];
    if (!std::isfinite(scaled) || std::abs(scaled) >= 1e15) {
        QString text = QString::number(double(value), 'f', decimals);
        if (text.contains(u'.')) {
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
        out += text;
        return;
    }
    qint64 units = std::llround(scaled);
    if (units == 0) {
        out += u'0';
        return;
    }
    if (units < 0) {
        out += u'-';
        units = -units;
    }
    const qint64 scale = qint64(kScales[decimals]);
    out += QString::number(units / scale);
    qint64 fraction = units % scale;
    if (fraction == 0)
        return;
    int digits = decimals;
    while (fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    char buffer[8];
    for (int i = digits - 1; i >= 0; --i) {
        buffer[i] = char('0' + fraction % 10);
        fraction /= 10;
    }
    out += u'.';
    out += QLatin1StringView(buffer, digits);
}

// A number of the drawing text as a 32-bit float; ok false when it is none.
// The plain forms the writer makes (an optional minus, digits, an optional
// point and digits, at most 15 digits) are read here: the digits as a whole
// number divided by a power of ten are the correctly rounded double, as the
// framework's reader gives it, then narrowed to a float as that reader does.
// Every other form goes to the framework's reader.
float readFloat(QStringView text, bool* ok)
{
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text.front() == u'-';
    if (negative)
        ++i;
    qint64 digits = 0;
    int count = 0;
    int decimals = -1;
    bool plain = i < text.size();
    for (; plain && i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= u'0' && c <= u'9') {
            digits = digits * 10 + (c - u'0');
            if (decimals >= 0)
                ++decimals;
            plain = ++count <= 15;
        } else if (c == u'.' && decimals < 0 && count > 0) {
            decimals = 0;
        } else {
            plain = false;
        }
    }
    if (!plain || decimals == 0)
        return text.toFloat(ok);
    *ok = true;
    const double value = double(digits) / kPowers[std::max(decimals, 0)];
    return float(negative ? -value : value);
}

// One stroke line; false when it is refused.
bool readStroke(QStringView line, quint32 id, Stroke* out)
{
    const QList<QStringView> fields = line.split(u';');
    if (fields.size() != 6)
        return false;

    Stroke stroke;
    if (!parseTool(fields.at(0).toString(), &stroke.tool) || stroke.tool == Tool::Eraser
        || stroke.tool == Tool::Laser)
        return false;

    stroke.colour = QColor::fromString(fields.at(1));
    if (!stroke.colour.isValid())
        return false;

    bool ok = false;
    double width = fields.at(2).toDouble(&ok);
    if (!ok)
        return false;
    if (!std::isfinite(width))
        width = 6;
    stroke.width = float(std::clamp(width, 1.0, 64.0));

    stroke.pressure = fields.at(3) == u"p";
    stroke.smoothing = fields.at(4) == u"s";

    const QList<QStringView> parts = fields.at(5).split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > Document::kMaxPoints)
        return false;
    stroke.points.reserve(parts.size());
    for (QStringView part : parts) {
        const qsizetype firstComma = part.indexOf(u',');
        if (firstComma < 0)
            return false;
        const qsizetype secondComma = part.indexOf(u',', firstComma + 1);
        if (secondComma >= 0 && part.indexOf(u',', secondComma + 1) >= 0)
            return false;
        const QStringView xText = part.left(firstComma);
        const QStringView yText = secondComma < 0 ? part.mid(firstComma + 1)
                                                  : part.mid(firstComma + 1, secondComma - firstComma - 1);
        bool xOk = false, yOk = false;
        const float x = readFloat(xText, &xOk);
        const float y = readFloat(yText, &yOk);
        if (!xOk || !yOk || !std::isfinite(x) || !std::isfinite(y))
            return false;
        Point point;
        // Kept inside the frame's margin like every point the document is given.
        point.x = std::clamp(x, -0.5f, 1.5f);
        point.y = std::clamp(y, -0.5f, 1.5f);
        if (secondComma >= 0) {
            bool pOk = false;
            point.pressure = readFloat(part.mid(secondComma + 1), &pOk);
            if (!pOk)
                return false;
        }
        stroke.points.append(point);
    }
    if (isShape(stroke.tool) && stroke.points.size() != 2)
        return false;

    stroke.id = id;
    stroke.finished = true;
    stroke.start = 0;
    stroke.end = -1;
    stroke.fade = 0;
    stroke.revision = 1;
    *out = std::move(stroke);
    return true;
}

} // namespace

QString Document::serialise() const
{
    QString out = kHeader;
    for (const Stroke& stroke : strokes) {
        if (stroke.tool == Tool::Laser || !stroke.finished || stroke.points.isEmpty())
            continue;
        out.reserve(out.size() + 40 + stroke.points.size() * (stroke.pressure ? 22 : 16));
        out += u'\n';
        out += toolName(stroke.tool);
        out += u';';
        out += stroke.colour.name(QColor::HexArgb);
        out += u';';
        appendNumber(out, stroke.width, 2);
        out += stroke.pressure ? QLatin1StringView(";p;") : QLatin1StringView(";-;");
        out += stroke.smoothing ? u's' : u'-';
        out += u';';
        bool first = true;
        for (const Point& point : stroke.points) {
            if (!first)
                out += u' ';
            first = false;
            appendNumber(out, point.x, 5);
            out += u',';
            appendNumber(out, point.y, 5);
            if (stroke.pressure) {
                out += u',';
                appendNumber(out, point.pressure, 3);
            }
        }
    }
    return out;
}

bool Document::deserialise(const QString& text)
{
    const QList<QStringView> lines = QStringView(text).split(u'\n', Qt::SkipEmptyParts);
    QList<Stroke> read;
    quint32 id = nextId;
    if (!lines.isEmpty()) {
        if (lines.constFirst().trimmed() != kHeader)
            return false;
        if (lines.size() - 1 > kMaxStrokes)
            return false;
        read.reserve(lines.size() - 1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            Stroke stroke;
            if (!readStroke(lines.at(i).trimmed(), id, &stroke))
                return false;
            read.append(std::move(stroke));
            if (++id == 0)
                id = 1;
        }
    }
    strokes = std::move(read);
    erasers.clear();
    undoStack.clear();
    redoStack.clear();
    nextId = id;
    ++revision;
    return true;
}

} // namespace tolv::livepen
