/*
 * Builds XML text by appending to strings: one function describes the layers, position, crop and
 * colour correction of an input, the other the Mix inputs of the engine. The element helpers
 * return an empty string for a neutral setting, so callers can join their results without testing
 * them. Numbers are cut to seven significant digits, and some pass through single precision first.
 * The engine is only read.
 */
#include "video/videoxml.h"

#include "engine/engine.h"
#include "engine/xmltext.h"

#include <cmath>

namespace tolv {

namespace {

// The 'g' format drops trailing zeros, so 1.50 prints as 1.5, and it turns to exponent form for
// very large or small values.
QString plainNumber(double value)
{
    return QString::number(value, 'g', 7);
}

// Rounds to single precision first. As a float 0.1 is about 0.1000000015, and seven digits print
// it as 0.1 again.
QString singleNumber(double value)
{
    return QString::number(double(float(value)), 'g', 7);
}

QString pixelNumber(double value)
{
    const double rounded = std::round(value * 1000.0) / 1000.0;
    return plainNumber(rounded == 0.0 ? 0.0 : rounded); // no "-0"
}

} // namespace

// Zoom and pan alone decide whether there is an element: with both neutral the result is empty,
// even if pixels are given or the position is rotated.
QString positionElement(const VideoPosition& position, const std::optional<QRectF>& pixels)
{
    if (position.zoomX == 1.0 && position.zoomY == 1.0 && position.panX == 0.0 && position.panY == 0.0)
        return QString();
    QString out = QStringLiteral("<position");
    if (position.panX != 0.0)
        appendAttribute(out, QLatin1StringView("panX"), plainNumber(position.panX));
    if (position.panY != 0.0)
        appendAttribute(out, QLatin1StringView("panY"), plainNumber(position.panY));
    if (position.zoomX != 1.0)
        appendAttribute(out, QLatin1StringView("zoomX"), plainNumber(position.zoomX));
    if (position.zoomY != 1.0)
        appendAttribute(out, QLatin1StringView("zoomY"), plainNumber(position.zoomY));
    if (pixels) {
        appendAttribute(out, QLatin1StringView("x"), pixelNumber(pixels->x()));
        appendAttribute(out, QLatin1StringView("y"), pixelNumber(pixels->y()));
        appendAttribute(out, QLatin1StringView("width"), pixelNumber(pixels->width()));
        appendAttribute(out, QLatin1StringView("height"), pixelNumber(pixels->height()));
    }
    out += QLatin1String(" />");
    return out;
}

// Needs crop switched on and at least one edge moved inwards. Then all four edges are written,
// including those still at 0 or 1.
QString cropElement(const VideoPosition& position)
{
    if (!position.crop
        || !(position.cropX1 > 0.0 || position.cropY1 > 0.0 || position.cropX2 < 1.0 || position.cropY2 < 1.0))
        return QString();
    QString out = QStringLiteral("<crop");
    appendAttribute(out, QLatin1StringView("X1"), singleNumber(position.cropX1));
    appendAttribute(out, QLatin1StringView("Y1"), singleNumber(position.cropY1));
    appendAttribute(out, QLatin1StringView("X2"), singleNumber(position.cropX2));
    appendAttribute(out, QLatin1StringView("Y2"), singleNumber(position.cropY2));
    out += QLatin1String(" />");
    return out;
}

void colourCorrectionAttributes(QString& out, QLatin1StringView group, const std::array<double, 4>& values,
                                double neutral)
{
    // Only R, G and B are tested; Y alone does not cause output. Once one of the three differs,
    // all four are written, for example liftR to liftY.
    if (values[0] == neutral && values[1] == neutral && values[2] == neutral)
        return;
    static const char channels[4] = {'R', 'G', 'B', 'Y'};
    for (int i = 0; i < 4; ++i) {
        out += u' ';
        out += group;
        out += QLatin1Char(channels[i]);
        out += QLatin1String("=\"");
        out += singleNumber(values[size_t(i)]);
        out += u'"';
    }
}

QString videoInputXml(const Engine& engine, const InputItem& item)
{
    const InputVideo& video = item.video;
    const QSize frame = engine.settings().display.outputSize;
    const QRectF own = video.position.box();

    QString out;
    for (int slot = 0; slot < kVideoLayers; ++slot) {
        // Skips empty layers and those whose input the engine no longer finds. Visibility plays no
        // part, so a hidden layer is listed too.
        const VideoLayer& layer = video.layers[size_t(slot)];
        if (layer.input.isNull() || !engine.input(layer.input))
            continue;
        const QRectF box = layer.position.box();
        // The layer box is relative to the input's own box, so it is scaled and shifted by that
        // before the frame size applies. Own x 0.25 and width 0.5, layer x 0.5 and width 0.5,
        // frame width 1920: x is (0.5 * 0.5 + 0.25) * 1920 = 960, width 480.
        const QRectF pixels((box.x() * own.width() + own.x()) * frame.width(),
                            (box.y() * own.height() + own.y()) * frame.height(),
                            box.width() * own.width() * frame.width(), box.height() * own.height() * frame.height());
        const QString inner = positionElement(layer.position, pixels) + cropElement(layer.position);
        out += QLatin1String("<overlay index=\"");
        // Counts from 0, unlike the layer numbers in presets, which start at 1.
        out += QString::number(slot);
        out += QLatin1String("\" key=\"");
        out += layer.input.toString(QUuid::WithoutBraces);
        out += u'"';
        if (inner.isEmpty()) {
            out += QLatin1String(" />");
        } else {
            out += u'>';
            out += inner;
            out += QLatin1String("</overlay>");
        }
    }
    out += positionElement(video.position);
    out += cropElement(video.position);

    // Attributes are collected first, so a neutral correction leaves no empty cc element. The
    // enabled switch is not consulted.
    const ColourCorrection& cc = video.colourCorrection;
    QString attributes;
    if (cc.hue != 0.0)
        appendAttribute(attributes, QLatin1StringView("hue"), singleNumber(cc.hue));
    if (cc.saturation != 0.0)
        appendAttribute(attributes, QLatin1StringView("saturation"), singleNumber(cc.saturation));
    colourCorrectionAttributes(attributes, QLatin1StringView("lift"), cc.lift, 0.0);
    colourCorrectionAttributes(attributes, QLatin1StringView("gamma"), cc.gamma, 0.0);
    colourCorrectionAttributes(attributes, QLatin1StringView("gain"), cc.gain, 1.0);
    if (!attributes.isEmpty())
        out += QLatin1String("<cc") + attributes + QLatin1String(" />");
    return out;
}

QString videoMixXml(const Engine& engine)
{
    QString out;
    // Counts Mix inputs in list order, not input numbers: Mix inputs at places 3 and 7 get 2 and
    // 3. Removing the first one renumbers those after it.
    int number = 2;
    for (const InputItem& item : engine.state().inputs) {
        if (item.type != InputType::Mix)
            continue;
        out += QLatin1String("<mix number=\"");
        out += QString::number(number++);
        out += QLatin1String("\"><preview>");
        out += QString::number(engine.numberOf(item.video.mixPreview));
        out += QLatin1String("</preview><active>");
        out += QString::number(engine.numberOf(item.video.mixActive));
        out += QLatin1String("</active></mix>");
    }
    return out;
}

} // namespace tolv
