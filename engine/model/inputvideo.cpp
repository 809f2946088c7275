/*
 * Derives values from the picture settings and decides whether they alter the picture at all. An
 * InputLook is first built from an InputVideo, then its remaining fields are set, and
 * changesPicture() combines the neutrality tests of the records with the look's own fields. A
 * setting missing from these tests would have no effect on that answer.
 */
#include "engine/model/inputvideo.h"

#include <algorithm>
#include <cmath>

namespace tolv {

namespace {

bool anyLayerShown(const VideoLayers& layers)
{
    // A visible layer without an input counts as empty, as does a hidden one with an input.
    return std::any_of(layers.begin(), layers.end(),
                       [](const VideoLayer& l) { return l.visible && !l.input.isNull(); });
}

} // namespace

bool ColourAdjust::isIdentity() const
{
    return red == 0 && green == 0 && blue == 0 && saturation == 0 && blackStretch == 0
        && whiteStretch == 255 && alpha == 255 && !premultiplied && !rec601to709;
}

double ColourCorrection::barOf(const Channels& a)
{
    // Only the extremes count: 0.2, -0.4 and 0.6 give (-0.4 + 0.6) / 2 = 0.1, whatever the middle
    // value is.
    const auto [lo, hi] = std::minmax({a[0], a[1], a[2]});
    return (lo + hi) / 2.0;
}

void ColourCorrection::setValue(Channels& a, int index, double value)
{
    if (index >= 0 && index <= 2) {
        a[index] = value;
    } else if (index == 3) {
        a[0] = a[1] = a[2] = value;
    } else {
        // An equal shift keeps the differences between channels. With 0, 0.2 and 0.4 the bar is
        // 0.2; a value of 0.5 shifts by 0.3 to 0.3, 0.5 and 0.7.
        const double shift = value - barOf(a);
        for (int i = 0; i < 3; ++i)
            a[i] += shift;
    }
    // Must come last, because Y depends on the three channels just written.
    a[3] = barOf(a);
}

void ColourCorrection::updateBars()
{
    lift[3] = barOf(lift);
    gamma[3] = barOf(gamma);
    gain[3] = barOf(gain);
}

bool ColourCorrection::isNeutral() const
{
    // Compares exactly and includes Y, so after channels are written directly, updateBars() has to
    // run before this test.
    const auto all = [](const Channels& a, double v) {
        return std::all_of(a.begin(), a.end(), [v](double x) { return x == v; });
    };
    return all(lift, 0.0) && all(gamma, 0.0) && all(gain, 1.0) && hue == 0.0 && saturation == 0.0;
}

QRectF VideoPosition::box() const
{
    // Zoom 0.5 on both axes with panX and panY 0.5 gives left 0.5 and top 0: the top right
    // quarter.
    return QRectF(0.5 + 0.5 * panX - zoomX / 2.0, 0.5 - 0.5 * panY - zoomY / 2.0, zoomX, zoomY);
}

QRectF VideoPosition::cropRect() const
{
    if (!crop || !(cropX1 > 0.0 || cropY1 > 0.0 || cropX2 < 1.0 || cropY2 < 1.0))
        return QRectF(0.0, 0.0, 1.0, 1.0);
    const double x = std::clamp(cropX1, 0.0, 1.0);
    const double y = std::clamp(cropY1, 0.0, 1.0);
    // Crossed edges give an empty width, not a negative one: cropX1 0.7 with cropX2 0.4 yields 0.
    const double w = std::max(std::clamp(cropX2, 0.0, 1.0) - x, 0.0);
    const double h = std::max(std::clamp(cropY2, 0.0, 1.0) - y, 0.0);
    return QRectF(x, y, w, h);
}

bool VideoPosition::isIdentity() const
{
    // The same test as in cropRect(); the two must change together.
    const bool cropCuts = crop && (cropX1 > 0.0 || cropY1 > 0.0 || cropX2 < 1.0 || cropY2 < 1.0);
    const bool borderShows = border && (borderThickness > 0.0 || borderRadius > 0.0);
    // The rotate angles must be exactly 0, so 360 does not count as identity there, while a
    // sourceRotation of 360 does.
    return zoomX == 1.0 && zoomY == 1.0 && panX == 0.0 && panY == 0.0 && rotateX == 0.0
        && rotateY == 0.0 && rotateZ == 0.0 && !cropCuts && sourceRotation % 360 == 0
        && !borderShows;
}

InputEffect::InputEffect(InputEffectType t)
    : type(t), name(typeName(t)), strength(t == InputEffectType::GaussianBlur ? 0.1 : 1.0)
{
}

QString InputEffect::typeName(int type)
{
    switch (type) {
    case 1:
        return QStringLiteral("LUT");
    case 2:
        return QStringLiteral("AlphaMask");
    default:
        return QStringLiteral("GaussianBlur");
    }
}

bool InputEffect::parseType(const QString& text, InputEffectType* type)
{
    QString word = text.trimmed();
    // Inner spaces go too, so "alpha mask" matches AlphaMask.
    word.remove(QLatin1Char(' '));
    const auto is = [&word](const char* name) {
        return word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    InputEffectType parsed;
    if (is("GaussianBlur") || is("Blur"))
        parsed = InputEffectType::GaussianBlur;
    else if (is("LUT"))
        parsed = InputEffectType::LUT;
    else if (is("AlphaMask") || is("Mask"))
        parsed = InputEffectType::AlphaMask;
    else
        return false;
    // A null pointer is allowed, for callers that only check the text.
    if (type)
        *type = parsed;
    return true;
}

bool InputVideo::hasLayers() const
{
    return anyLayerShown(layers);
}

AspectMode aspectModeFromText(const QString& text)
{
    if (text == QLatin1String("Normal"))
        return AspectMode::Normal;
    if (text == QLatin1String("Widescreen"))
        return AspectMode::Widescreen;
    if (text == QLatin1String("Anamorphic"))
        return AspectMode::Anamorphic;
    return AspectMode::Source;
}

// Fields after mixDuration keep their defaults here and are left to the caller. A field added to
// InputVideo must also be copied here.
InputLook::InputLook(const InputVideo& video)
    : adjust(video.adjust),
      colourCorrection(video.colourCorrection),
      key(video.key),
      position(video.position),
      layers(video.layers),
      effects(video.effects),
      virtualSource(video.virtualSource),
      mixPreview(video.mixPreview),
      mixActive(video.mixActive),
      mixEffect(video.mixEffect),
      mixDuration(video.mixDuration)
{
}

bool InputLook::hasLayers() const
{
    return anyLayerShown(layers);
}

bool InputLook::changesPicture() const
{
    // virtualSource alone does not count; only liveVirtualSource does.
    return hasPixelOps() || aspectMode != AspectMode::Source || !position.isIdentity() || hasLayers()
           || !quoteUnderlay.isNull() || !liveVirtualSource.isNull();
}

bool InputLook::hasPixelOps() const
{
    if (sharpen || deinterlaceBlend)
        return true;
    if (!adjust.isIdentity())
        return true;
    // Correction is enabled by default, so the switch alone says nothing about a change.
    if (colourCorrection.enabled && !colourCorrection.isNeutral())
        return true;
    // A lumaKey above 0 or a fill input counts even with the key switched off.
    if (key.enabled || key.lumaKey > 0 || !key.keyFillInput.isNull())
        return true;
    if (!newsMasks.isEmpty())
        return true;
    return std::any_of(effects.begin(), effects.end(), [](const InputEffect& e) { return e.enabled; });
}

} // namespace tolv
