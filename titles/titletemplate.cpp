/*
 * Reads title templates from JSON and works out what a new input takes from one: its animation
 * lengths, starting fields and title. parseTemplate fills a local template, handing each element
 * entry to readElement, which uses small typed readers for the members. A missing or mistyped
 * member falls back to a default, an unusable element is dropped, and the whole template fails
 * only for bad JSON, a missing id or no usable element. The size limits are applied while reading,
 * so later users get values already cut or clamped. No state is shared between calls.
 */
#include "titles/titletemplate.h"

#include "platform/textcut.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolv {

using titles::kMaxCoordinate;

namespace {

// A JSON number that is a whole 32-bit value.
bool wholeNumber(const QJsonValue& value, qint32* out)
{
    // JSON has one number type, so 3.0 passes as 3 while 3.5 and the string "3" do not. On false,
    // *out is left as it was.
    if (!value.isDouble())
        return false;
    const double x = value.toDouble();
    // The range must be tested before the cast below: converting a double that does not fit into
    // an integer is undefined in C++.
    if (!std::isfinite(x) || x != std::floor(x) || x < std::numeric_limits<qint32>::min()
        || x > std::numeric_limits<qint32>::max())
        return false;
    *out = qint32(x);
    return true;
}

qint32 wholeOr(const QJsonObject& object, const char* key, qint32 fallback)
{
    qint32 value = fallback;
    // A fraction is not rounded but replaced: "size": 40.7 gives the fallback.
    return wholeNumber(object.value(QLatin1String(key)), &value) ? value : fallback;
}

// Sets no bounds of its own; callers clamp the result where the value has a limit.
double numberOr(const QJsonObject& object, const char* key, double fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() && std::isfinite(value.toDouble()) ? value.toDouble() : fallback;
}

// A number or 0: the entries of rectangles, points and offsets, held within
// +-kMaxCoordinate.
double numberOrZero(const QJsonValue& value)
{
    // Bad entries do not spoil their neighbours: ["x", 200000] used as an offset reads as 0 and
    // 100000.
    return value.isDouble() && std::isfinite(value.toDouble())
               ? std::clamp(value.toDouble(), -kMaxCoordinate, kMaxCoordinate)
               : 0;
}

bool boolOr(const QJsonObject& object, const char* key, bool fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isBool() ? value.toBool() : fallback;
}

// A text cut at kMaxText characters.
QString stringOr(const QJsonObject& object, const char* key, const QString& fallback = QString())
{
    const QJsonValue value = object.value(QLatin1String(key));
    // A string that is present wins even when it is empty; the fallback is for a missing member or
    // one of another type.
    return value.isString() ? platform::cutShownText(value.toString(), titles::kMaxText) : fallback;
}

// Takes what QColor reads, such as "#RRGGBB", "#AARRGGBB" or a colour name. The fallback may
// itself be an invalid colour, which is how fill2 and barColor stay unset.
QColor colourOr(const QJsonObject& object, const char* key, const QColor& fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return fallback;
    const QColor colour = QColor::fromString(value.toString());
    return colour.isValid() ? colour : fallback;
}

// An array of exactly `count` entries, or an empty one.
QJsonArray arrayOf(const QJsonObject& object, const char* key, qsizetype count)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // All or nothing: a "rect" with three numbers is ignored as a whole and the default stays.
    // Callers tell this case by the empty array.
    if (!value.isArray() || value.toArray().size() != count)
        return QJsonArray();
    return value.toArray();
}

// Accepts two forms. The string "fade" means that motion for 300 ms without delay; an object gives
// the parts, so {"delay": 200} is a fade of 300 ms after 200 ms. Anything else leaves the default,
// no motion.
TitleElementAnim readAnim(const QJsonValue& value)
{
    TitleElementAnim anim;
    if (value.isString()) {
        anim.anim = platform::cutShownText(value.toString(), titles::kMaxText);
        anim.ms = 300;
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        anim.anim = stringOr(object, "anim", QStringLiteral("fade"));
        anim.delay = wholeOr(object, "delay", 0);
        anim.ms = wholeOr(object, "ms", 300);
        anim.distance = std::clamp(numberOr(object, "distance", 0), 0.0, kMaxCoordinate);
    }
    // Sets the length to 0 even if the file gave one, because longest goes by the length and not
    // by the name.
    if (anim.anim == QLatin1String("none"))
        anim.ms = 0;
    return anim;
}

// An element from its JSON object; false when it is dropped.
bool readElement(const QJsonObject& object, TitleElement* out)
{
    // The member initialisers of TitleElement serve as the format's defaults, since most reads
    // below pass the member's present value as fallback. Changing an initialiser therefore changes
    // how existing template files look.
    TitleElement e;
    const QString type = stringOr(object, "type");
    bool polygon = false;
    if (type == QLatin1String("rect")) {
        e.type = TitleElementType::Shape;
    } else if (type == QLatin1String("ellipse")) {
        e.type = TitleElementType::Shape;
        e.ellipse = true;
    } else if (type == QLatin1String("polygon")) {
        e.type = TitleElementType::Shape;
        polygon = true;
    } else if (type == QLatin1String("text")) {
        e.type = TitleElementType::Text;
    } else if (type == QLatin1String("image")) {
        e.type = TitleElementType::Image;
    } else if (type == QLatin1String("ticker")) {
        e.type = TitleElementType::Ticker;
    } else if (type == QLatin1String("qr")) {
        e.type = TitleElementType::Qr;
        // Must be set before "color" is read below, where it becomes the fallback in place of
        // white.
        e.color = Qt::black;
    } else {
        // An unknown type costs only this element; parseTemplate goes on with the next.
        return false;
    }

    e.field = stringOr(object, "field");
    if (const QJsonArray rect = arrayOf(object, "rect", 4); !rect.isEmpty())
        e.rect = QRectF(numberOrZero(rect[0]), numberOrZero(rect[1]), numberOrZero(rect[2]), numberOrZero(rect[3]));
    if (polygon) {
        for (const QJsonValue& point : object.value(QLatin1String("points")).toArray()) {
            // Counts the corners taken so far, so malformed points, which are skipped, do not use
            // up the limit.
            if (e.points.size() >= titles::kMaxPolygonPoints)
                break;
            const QJsonArray xy = point.toArray();
            if (!point.isArray() || xy.size() != 2)
                continue;
            e.points.append(QPointF(numberOrZero(xy[0]), numberOrZero(xy[1])));
        }
    }
    e.fill = colourOr(object, "fill", e.fill);
    e.fill2 = colourOr(object, "fill2", e.fill2);
    e.radius = std::clamp(numberOr(object, "radius", e.radius), -kMaxCoordinate, kMaxCoordinate);
    e.opacity = numberOr(object, "opacity", e.opacity);
    e.text = stringOr(object, "text");
    e.font = stringOr(object, "font");
    e.size = std::min(wholeOr(object, "size", e.size), titles::kMaxTextSize);
    e.weight = wholeOr(object, "weight", e.weight);
    e.italic = boolOr(object, "italic", e.italic);
    e.upper = boolOr(object, "upper", e.upper);
    e.color = colourOr(object, "color", e.color);
    const QString align = stringOr(object, "align");
    const QString valign = stringOr(object, "valign");
    // An unknown or missing word gives left here and the vertical centre below.
    const Qt::Alignment horizontal = align == QLatin1String("right")    ? Qt::AlignRight
                                     : align == QLatin1String("center") ? Qt::AlignHCenter
                                                                        : Qt::AlignLeft;
    const Qt::Alignment vertical = valign == QLatin1String("bottom") ? Qt::AlignBottom
                                   : valign == QLatin1String("top")  ? Qt::AlignTop
                                                                     : Qt::AlignVCenter;
    e.align = horizontal | vertical;
    e.shrink = boolOr(object, "shrink", e.shrink);
    e.shadow = boolOr(object, "shadow", e.shadow);
    e.wrap = boolOr(object, "wrap", e.wrap);
    e.outline = std::clamp(numberOr(object, "outline", e.outline), 0.0, titles::kMaxOutline);
    e.outlineColor = colourOr(object, "outlineColor", e.outlineColor);
    e.outlineField = stringOr(object, "outlineField");
    e.strike = boolOr(object, "strike", e.strike);
    e.countdown = stringOr(object, "countdown");
    e.countdownFormat = stringOr(object, "countdownFormat", e.countdownFormat);
    e.countdownReverse = boolOr(object, "countdownReverse", e.countdownReverse);
    e.softShadow = std::clamp(numberOr(object, "softShadow", e.softShadow), 0.0, titles::kMaxSoftShadow);
    if (const QJsonArray offset = arrayOf(object, "shadowOffset", 2); !offset.isEmpty())
        e.shadowOffset = QPointF(numberOrZero(offset[0]), numberOrZero(offset[1]));
    e.shadowColor = colourOr(object, "shadowColor", e.shadowColor);
    e.shadowField = stringOr(object, "shadowField");
    e.bar = stringOr(object, "bar");
    // Another word is cleared, so that users of the element meet just "start", "end" or empty.
    if (e.bar != QLatin1String("start") && e.bar != QLatin1String("end"))
        e.bar.clear();
    // The width has a floor of 0.5, so "barWidth": 0 does not remove the bar; an empty "bar" is
    // the way to have none.
    e.barWidth = std::clamp(numberOr(object, "barWidth", e.barWidth), 0.5, kMaxCoordinate);
    e.barGap = std::clamp(numberOr(object, "barGap", e.barGap), 0.0, kMaxCoordinate);
    if (const QJsonArray span = arrayOf(object, "barSpan", 2); !span.isEmpty()) {
        e.barSpan[0] = numberOrZero(span[0]);
        e.barSpan[1] = numberOrZero(span[1]);
    }
    e.barColor = colourOr(object, "barColor", e.barColor);
    e.barField = stringOr(object, "barField");
    e.circle = boolOr(object, "circle", e.circle);
    e.cover = boolOr(object, "cover", e.cover);
    e.placeholder = stringOr(object, "placeholder");
    e.in = readAnim(object.value(QLatin1String("in")));
    e.out = readAnim(object.value(QLatin1String("out")));

    if (polygon) {
        // Tested on the corners actually kept, so four points of which two are malformed drop the
        // polygon.
        if (e.points.size() < 3)
            return false;
        // Without a usable "rect" the polygon gets the bounding box of its corners: (10,20),
        // (110,20) and (60,80) give x 10, y 20, width 100, height 60. A rectangle with at least
        // one side other than 0 is kept as given.
        if (e.rect.width() == 0 && e.rect.height() == 0) {
            qreal left = e.points.first().x(), right = left, top = e.points.first().y(), bottom = top;
            for (const QPointF& p : std::as_const(e.points)) {
                left = std::min(left, p.x());
                right = std::max(right, p.x());
                top = std::min(top, p.y());
                bottom = std::max(bottom, p.y());
            }
            e.rect = QRectF(left, top, right - left, bottom - top);
        }
    }
    *out = std::move(e);
    return true;
}

// The member pointer chooses between the in and the out motion, so both durations follow the same
// rule.
int longest(const QList<TitleElement>& elements, TitleElementAnim TitleElement::*which)
{
    int result = 0;
    for (const TitleElement& element : elements) {
        const TitleElementAnim& anim = element.*which;
        // Elements without a length are left out, whatever their delay. A delay of -200 with 300
        // ms ends at 100. The sum is made in 64 bits, since two large 32-bit values could
        // overflow, and is then held between 0 and the largest int.
        if (anim.ms > 0)
            result = std::max<int>(result, int(std::clamp<qint64>(qint64(anim.delay) + anim.ms, 0, std::numeric_limits<int>::max())));
    }
    return result;
}

// The whole number of a countdown part; 0 when it is none.
qint64 countdownPart(const QString& part)
{
    bool ok = false;
    const qint64 value = part.toLongLong(&ok);
    return ok ? value : 0;
}

} // namespace

int TitleTemplate::inDurationMs() const
{
    return longest(elements, &TitleElement::in);
}

int TitleTemplate::outDurationMs() const
{
    return longest(elements, &TitleElement::out);
}

QList<TitleField> TitleTemplate::defaultFields() const
{
    // Collected in three lists and joined at the end, which gives the order by kind while each
    // list keeps the order of the elements.
    QList<TitleField> texts, pictures, colours;
    // Searches all three lists, so a name belongs to the kind that used it first: after a text
    // field "Name", a shape fed by "name" adds no colour field.
    const auto known = [&](const QString& name) {
        for (const QList<TitleField>* list : {&texts, &pictures, &colours}) {
            for (const TitleField& field : *list) {
                if (field.name.compare(name, Qt::CaseInsensitive) == 0)
                    return true;
            }
        }
        return false;
    };
    // Gives null for an empty or taken name, so the first element to use a name sets the field's
    // starting value. The pointer is into the list and holds only until the next append; use it at
    // once, as the callers below do.
    const auto add = [&](QList<TitleField>& list, const QString& name, TitleFieldKind kind) -> TitleField* {
        if (name.isEmpty() || known(name))
            return nullptr;
        TitleField field;
        field.name = name;
        field.kind = kind;
        list.append(field);
        return &list.last();
    };

    for (const TitleElement& e : elements) {
        // The outline, bar and shadow colours are added before the element's own field. If an
        // element uses one name for both, it becomes a colour field and the text field is not
        // made.
        if (TitleField* f = add(colours, e.outlineField, TitleFieldKind::Colour))
            f->colour = e.outlineColor;
        // A bar without a colour of its own starts in the element's text colour.
        if (TitleField* f = add(colours, e.barField, TitleFieldKind::Colour))
            f->colour = e.barColor.isValid() ? e.barColor : e.color;
        if (TitleField* f = add(colours, e.shadowField, TitleFieldKind::Colour))
            f->colour = e.shadowColor;
        switch (e.type) {
        case TitleElementType::Shape:
            if (TitleField* f = add(colours, e.field, TitleFieldKind::Colour))
                f->colour = e.fill;
            break;
        case TitleElementType::Text:
        case TitleElementType::Ticker:
            if (TitleField* f = add(texts, e.field, TitleFieldKind::Text)) {
                f->text = e.text;
                f->strikeout = e.strike;
                const QStringList parts = e.countdown.split(u':');
                // Needs exactly three parts: "00:05:30" gives 5 * 60000 + 30 * 1000 = 330000 ms,
                // while "05:30" leaves an ordinary text field. The parts are not held below 60, so
                // "0:90:0" is 5400000 ms.
                if (!e.countdown.isEmpty() && parts.size() == 3) {
                    f->countdown.enabled = true;
                    f->countdown.duration =
                        countdownPart(parts[0]) * 3600000 + countdownPart(parts[1]) * 60000 + countdownPart(parts[2]) * 1000;
                    f->countdown.format = e.countdownFormat;
                    f->countdown.reverse = e.countdownReverse;
                    f->countdown.showWhenStopped = true;
                }
            }
            break;
        case TitleElementType::Qr:
            // A QR code's content is an ordinary text field, but strikeout and countdown are not
            // taken over for it.
            if (TitleField* f = add(texts, e.field, TitleFieldKind::Text))
                f->text = e.text;
            break;
        case TitleElementType::Image:
            if (TitleField* f = add(pictures, e.field, TitleFieldKind::Image))
                f->text = e.text;
            break;
        }
    }
    return texts + pictures + colours;
}

QString TitleTemplate::inputTitle() const
{
    return sourcePath.isEmpty() ? name : QFileInfo(sourcePath).fileName();
}

namespace titles {

bool parseTemplate(const QByteArray& bytes, TitleTemplate* tpl, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // Valid JSON with an array at the top is refused too. It has no parser message, so it gets a
    // reason of its own below.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        if (error) {
            const QString reason = parseError.error != QJsonParseError::NoError
                                       ? parseError.errorString()
                                       : QStringLiteral("the document is not an object");
            *error = QStringLiteral("Title template is not valid JSON: %1").arg(reason);
        }
        return false;
    }
    const QJsonObject root = document.object();
    // Everything is read into this local and moved out only after the last check, so a failure
    // cannot leave a half-filled template with the caller.
    TitleTemplate read;
    read.id = stringOr(root, "id");
    // The id has to be read first, as it stands in for a missing name.
    read.name = stringOr(root, "name", read.id);
    read.category = stringOr(root, "category", read.category);
    read.family = stringOr(root, "family");
    if (const QJsonArray canvas = arrayOf(root, "canvas", 2); !canvas.isEmpty()) {
        qint32 width = 0, height = 0;
        const auto side = [](qint32 n) { return n >= 16 && n <= titles::kMaxCanvasSide; };
        // Each side is judged by itself: [1280, 5] becomes 1280 x 1080, keeping the good width.
        read.canvas = QSize(wholeNumber(canvas[0], &width) && side(width) ? width : 1920,
                            wholeNumber(canvas[1], &height) && side(height) ? height : 1080);
    }
    // If "elements" is missing or no array, toArray gives an empty one, the loop does nothing and
    // the check after it reports the failure.
    for (const QJsonValue& entry : root.value(QLatin1String("elements")).toArray()) {
        // Counts accepted elements, so dropped entries do not use up the limit.
        if (read.elements.size() >= titles::kMaxElements)
            break;
        TitleElement element;
        if (entry.isObject() && readElement(entry.toObject(), &element))
            read.elements.append(std::move(element));
    }
    // Comes after the loop because a file whose entries were all dropped counts as having no
    // elements.
    if (read.id.isEmpty() || read.elements.isEmpty()) {
        if (error)
            *error = QStringLiteral("Title template needs an id and at least one element.");
        return false;
    }
    read.sourcePath.clear();
    *tpl = std::move(read);
    return true;
}

} // namespace titles
} // namespace tolv
