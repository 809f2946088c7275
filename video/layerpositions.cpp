/*
 * Converts lists of numbered layer positions to JSON text and back, and builds the fixed list of
 * layout templates. Writing passes each pair through writePosition; reading passes each array
 * element through readPosition, which starts from the default position and bounds most of the
 * numbers it takes. The two helpers must agree on the key names, since a key that differs on one
 * side would silently read as its default. The templates are put together by small helpers that
 * also start from the default position, and are then kept in one static list.
 */
#include "video/layerpositions.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>

namespace tolv::video {

namespace {

double number(const QJsonObject& o, const char* key, double fallback)
{
    return o.value(QLatin1String(key)).toDouble(fallback);
}

// The bounds apply after the fallback: with the zoom limits a value of 9 becomes 5, and a missing
// one becomes 1. lo must not exceed hi, as std::clamp requires.
double clamped(const QJsonObject& o, const char* key, double fallback, double lo, double hi)
{
    return std::clamp(number(o, key, fallback), lo, hi);
}

VideoPosition readPosition(const QJsonObject& o)
{
    // Fields that are not read below keep the values of the default position.
    VideoPosition p = defaultLayerPosition();
    p.zoomX = clamped(o, "zoomX", 1.0, 0.0, 5.0);
    p.zoomY = clamped(o, "zoomY", 1.0, 0.0, 5.0);
    p.panX = clamped(o, "panX", 0.0, -2.0, 2.0);
    p.panY = clamped(o, "panY", 0.0, -2.0, 2.0);
    // The three angles are taken as they are, without bounds.
    p.rotateX = number(o, "rotateX", 0.0);
    p.rotateY = number(o, "rotateY", 0.0);
    p.rotateZ = number(o, "rotateZ", 0.0);
    p.rotateOriginX = clamped(o, "rotateOriginX", 0.0, -2.0, 2.0);
    p.rotateOriginY = clamped(o, "rotateOriginY", 0.0, -2.0, 2.0);
    p.cropX1 = clamped(o, "cropX1", 0.0, 0.0, 1.0);
    p.cropY1 = clamped(o, "cropY1", 0.0, 0.0, 1.0);
    p.cropX2 = clamped(o, "cropX2", 1.0, 0.0, 1.0);
    p.cropY2 = clamped(o, "cropY2", 1.0, 0.0, 1.0);
    p.crop = o.value(QLatin1String("crop")).toBool(false);
    p.border = o.value(QLatin1String("border")).toBool(false);
    // A missing or non-string value becomes white through the fallback text. A string that QColor
    // cannot parse gives an invalid colour, which the next line replaces with white.
    const QColor colour(o.value(QLatin1String("borderColour")).toString(QStringLiteral("#ffffff")));
    p.borderColour = colour.isValid() ? colour : QColor(Qt::white);
    p.borderThickness = std::max(number(o, "borderThickness", 0.0), 0.0);
    p.borderRadius = std::max(number(o, "borderRadius", 0.0), 0.0);
    return p;
}

QJsonObject writePosition(int layer, const VideoPosition& p)
{
    QJsonObject o;
    o.insert(QLatin1String("layer"), layer);
    o.insert(QLatin1String("zoomX"), p.zoomX);
    o.insert(QLatin1String("zoomY"), p.zoomY);
    o.insert(QLatin1String("panX"), p.panX);
    o.insert(QLatin1String("panY"), p.panY);
    o.insert(QLatin1String("rotateX"), p.rotateX);
    o.insert(QLatin1String("rotateY"), p.rotateY);
    o.insert(QLatin1String("rotateZ"), p.rotateZ);
    // Both origin keys are written as soon as one of them is not zero, so (0.5, 0) keeps its pair.
    // Leaving them out at (0, 0) loses nothing, because readPosition falls back to 0 for both.
    if (p.rotateOriginX != 0.0 || p.rotateOriginY != 0.0) {
        o.insert(QLatin1String("rotateOriginX"), p.rotateOriginX);
        o.insert(QLatin1String("rotateOriginY"), p.rotateOriginY);
    }
    o.insert(QLatin1String("cropX1"), p.cropX1);
    o.insert(QLatin1String("cropY1"), p.cropY1);
    o.insert(QLatin1String("cropX2"), p.cropX2);
    o.insert(QLatin1String("cropY2"), p.cropY2);
    o.insert(QLatin1String("crop"), p.crop);
    o.insert(QLatin1String("border"), p.border);
    // HexRgb carries no alpha, so a translucent border colour is opaque after a round trip.
    o.insert(QLatin1String("borderColour"), p.borderColour.name(QColor::HexRgb));
    o.insert(QLatin1String("borderThickness"), p.borderThickness);
    o.insert(QLatin1String("borderRadius"), p.borderRadius);
    return o;
}

// A default layer position with both zooms and the pan set.
VideoPosition boxAt(double zoom, double panX, double panY)
{
    VideoPosition p = defaultLayerPosition();
    p.zoomX = p.zoomY = zoom;
    p.panX = panX;
    p.panY = panY;
    return p;
}

VideoPosition angled(double rotateX, double rotateY, double originX, double originY)
{
    VideoPosition p = defaultLayerPosition();
    p.rotateX = rotateX;
    p.rotateY = rotateY;
    p.rotateOriginX = originX;
    p.rotateOriginY = originY;
    return p;
}

// QT_TRANSLATE_NOOP has to stay around the literals in the table, where lupdate collects them. At
// run time it yields the literal unchanged, so the name is the untranslated text.
QString templateName(const char* source)
{
    return QString::fromUtf8(source);
}

QList<LayerTemplate> makeBuiltins()
{
    const VideoPosition full = boxAt(1.0, 0.0, 0.0);
    const auto grid2 = [](double zoom) {
        // Layers run left to right, first the row with positive panY, then the negative one. At
        // zoom 0.5 the centres at -0.5 and 0.5 make the boxes meet; at 0.4 gaps remain between
        // them.
        return NumberedPositions{{1, boxAt(zoom, -0.5, 0.5)}, {2, boxAt(zoom, 0.5, 0.5)},
                                 {3, boxAt(zoom, -0.5, -0.5)}, {4, boxAt(zoom, 0.5, -0.5)}};
    };
    NumberedPositions grid3;
    const double third = 1.0 / 3.0;
    const double steps[3] = {-2.0 / 3.0, 0.0, 2.0 / 3.0};
    // Numbers the cells row by row from 1 to 9. Row 0, column 0 is layer 1 at (-2/3, 2/3); row 2,
    // column 1 is layer 8 at (0, -2/3). The row step is negated so that the first row gets the
    // positive panY.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            grid3.append({row * 3 + col + 1, boxAt(third, steps[col], -steps[row])});

    return {
        {templateName(QT_TRANSLATE_NOOP("LayerTemplates", "전체 화면")), {{1, full}}},
        {templateName(QT_TRANSLATE_NOOP("LayerTemplates", "2분할")),
         {{1, boxAt(0.5, -0.5, 0.0)}, {2, boxAt(0.5, 0.5, 0.0)}}},
        {templateName(QT_TRANSLATE_NOOP("LayerTemplates", "상자 2개")),
         {{1, boxAt(0.4, -0.5, 0.0)}, {2, boxAt(0.4, 0.5, 0.0)}}},
        {templateName(QT_TRANSLATE_NOOP("LayerTemplates", "위아래 2개")),
         {{1, boxAt(0.5, 0.0, 0.5)}, {2, boxAt(0.5, 0.0, -0.5)}}},
        {templateName(QT_TRANSLATE_NOOP("LayerTemplates", "기울인 2개 (좌우)")),
         {{1, angled(0.0, -60.0, 1.0, 0.0)}, {2, angled(0.0, 60.0, -1.0, 0.0)}}},
        {templateName(QT_TRANSLATE_NOOP("LayerTemplates", "기울인 2개 (위아래)")),
         {{1, angled(-60.0, 0.0, 0.0, -1.0)}, {2, angled(60.0, 0.0, 0.0, 1.0)}}},
        {templateName(QT_TRANSLATE_NOOP("LayerTemplates", "PiP 왼쪽 위")),
         {{1, full}, {2, boxAt(0.4, -0.55, 0.55)}}},
        {templateName(QT_TRANSLATE_NOOP("LayerTemplates", "PiP 오른쪽 위")),
         {{1, full}, {2, boxAt(0.4, 0.55, 0.55)}}},
        {templateName(QT_TRANSLATE_NOOP("LayerTemplates", "PiP 왼쪽 아래")),
         {{1, full}, {2, boxAt(0.4, -0.55, -0.55)}}},
        {templateName(QT_TRANSLATE_NOOP("LayerTemplates", "PiP 오른쪽 아래")),
         {{1, full}, {2, boxAt(0.4, 0.55, -0.55)}}},
        {templateName(QT_TRANSLATE_NOOP("LayerTemplates", "2x2")), grid2(0.5)},
        {templateName(QT_TRANSLATE_NOOP("LayerTemplates", "2x2 상자")), grid2(0.4)},
        {templateName(QT_TRANSLATE_NOOP("LayerTemplates", "3x3")), grid3},
    };
}

} // namespace

QString positionsToJson(const NumberedPositions& list)
{
    QJsonArray array;
    for (const auto& [layer, position] : list)
        array.append(writePosition(layer, position));
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

bool positionsFromJson(const QString& text, NumberedPositions* list, QString* error)
{
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parse);
    // A parse error leaves a null document, and valid text may hold an object instead of an array;
    // both end here.
    if (!doc.isArray()) {
        if (error)
            *error = QStringLiteral("Layer positions must be a JSON array (%1).").arg(parse.errorString());
        return false;
    }
    // Pairs are gathered apart from *list, so that a bad element late in the array cannot leave
    // the caller with half a result.
    NumberedPositions read;
    const QJsonArray array = doc.array();
    for (const QJsonValue& element : array) {
        // An element that is no object reads as an empty one. Its layer is then 0, as it is for a
        // missing or fractional number, and the range check refuses it. Repeated layer numbers are
        // accepted and kept in order.
        const QJsonObject o = element.toObject();
        const int layer = o.value(QLatin1String("layer")).toInt(0);
        if (layer < 1 || layer > kVideoLayers) {
            if (error)
                *error = QStringLiteral("Layer numbers must be 1-%1.").arg(kVideoLayers);
            return false;
        }
        read.append({layer, readPosition(o)});
    }
    // A null list makes the call a pure check of the text. An empty array succeeds and empties the
    // list.
    if (list)
        *list = std::move(read);
    return true;
}

const QList<LayerTemplate>& builtinLayerTemplates()
{
    static const QList<LayerTemplate> templates = makeBuiltins();
    return templates;
}

} // namespace tolv::video
