/*
 * Turns an input's picture settings into empty XML elements and back. On saving,
 * PresetSection::writeInput hands the settings to write, which leaves out groups that still hold
 * their defaults; on loading, readElement hands element names and attributes to read, which fills
 * the item's InputVideo in place. A left-out element changes nothing on loading, so the item must
 * start from default settings, and a default changed in one direction needs the same change in the
 * other. Limits are applied on reading, while writing puts out the values as they stand. No state
 * is kept between calls.
 */
#include "video/videopreset.h"

#include "engine/model/aicamera.h"
#include "engine/model/inputitem.h"
#include "engine/preset/presetvalues.h"

#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace tolv::videopreset {
namespace {

using preset::colourText;
using preset::keyText;
using preset::readColour;
using preset::readInt;
using preset::readKey;
using preset::readReal;
using preset::readTruth;
using preset::realText;
using preset::truthText;
using preset::attr;
using preset::real;
using preset::truth;

// Whose position is being read. The attribute names are the same for both, but the fallback of
// crop differs, and so does whether sourceRotation and border are taken from the file.
enum class Flavour { Input, Layer };

// An out-of-range value becomes the nearest limit instead of failing the read: a zoomX of 9 gives
// 5. The fallback passes through the clamp too, so it has to lie between lo and hi.
double clampedReal(const QXmlStreamAttributes& a, const char* name, double fallback, double lo, double hi)
{
    return std::clamp(readReal(a, name, fallback), lo, hi);
}

// Whole-number counterpart of clampedReal: a toleranceR of 300 is read as 255.
int clampedInt(const QXmlStreamAttributes& a, const char* name, int fallback, int lo, int hi)
{
    return std::clamp(readInt(a, name, fallback), lo, hi);
}

// Adds attributes to the element started last, so the caller must have just written the start of
// videoPosition, videoLayer or videoLayerTemplate.
void writePosition(QXmlStreamWriter& w, const VideoPosition& p)
{
    real(w, "zoomX", p.zoomX);
    real(w, "zoomY", p.zoomY);
    real(w, "panX", p.panX);
    real(w, "panY", p.panY);
    real(w, "rotateX", p.rotateX);
    real(w, "rotateY", p.rotateY);
    real(w, "rotateZ", p.rotateZ);
    // Both origin values go out as soon as one of them is set. When left out they read back as 0,
    // which gives the same position.
    if (p.rotateOriginX != 0 || p.rotateOriginY != 0) {
        real(w, "rotateOriginX", p.rotateOriginX);
        real(w, "rotateOriginY", p.rotateOriginY);
    }
    real(w, "cropX1", p.cropX1);
    real(w, "cropY1", p.cropY1);
    real(w, "cropX2", p.cropX2);
    real(w, "cropY2", p.cropY2);
    truth(w, "crop", p.crop);
    if (p.sourceRotation != 0)
        attr(w, "sourceRotation", p.sourceRotation);
    truth(w, "border", p.border);
    attr(w, "borderColour", colourText(p.borderColour, true));
    real(w, "borderThickness", p.borderThickness);
    real(w, "borderRadius", p.borderRadius);
}

// Builds a fresh position from the attributes alone: a missing attribute gives the fallback here,
// not the value the setting held before.
VideoPosition readPosition(const QXmlStreamAttributes& a, Flavour flavour)
{
    VideoPosition p;
    p.zoomX = clampedReal(a, "zoomX", 1.0, 0.0, 5.0);
    p.zoomY = clampedReal(a, "zoomY", 1.0, 0.0, 5.0);
    p.panX = clampedReal(a, "panX", 0.0, -2.0, 2.0);
    p.panY = clampedReal(a, "panY", 0.0, -2.0, 2.0);
    p.rotateX = clampedReal(a, "rotateX", 0.0, -360.0, 360.0);
    p.rotateY = clampedReal(a, "rotateY", 0.0, -360.0, 360.0);
    p.rotateZ = clampedReal(a, "rotateZ", 0.0, -360.0, 360.0);
    p.rotateOriginX = clampedReal(a, "rotateOriginX", 0.0, -2.0, 2.0);
    p.rotateOriginY = clampedReal(a, "rotateOriginY", 0.0, -2.0, 2.0);
    p.cropX1 = clampedReal(a, "cropX1", 0.0, 0.0, 1.0);
    p.cropY1 = clampedReal(a, "cropY1", 0.0, 0.0, 1.0);
    p.cropX2 = clampedReal(a, "cropX2", 1.0, 0.0, 1.0);
    p.cropY2 = clampedReal(a, "cropY2", 1.0, 0.0, 1.0);
    const bool input = flavour == Flavour::Input;
    // Without the attribute an input has crop on and a layer has it off. With the fallback edges
    // 0, 0, 1, 1 both still cover the whole picture.
    p.crop = readTruth(a, "crop", input);
    p.sourceRotation = 0;
    if (input) {
        const int turn = readInt(a, "sourceRotation", 0);
        // Only quarter turns are accepted; 45 leaves the rotation at 0. The remainder of a
        // negative number is negative in C++, hence the added 360: -90 becomes 270, and 450
        // becomes 90.
        if (turn % 90 == 0)
            p.sourceRotation = ((turn % 360) + 360) % 360;
    }
    // An input gets no border from a preset, whatever the attribute says; a layer takes it from
    // the file.
    p.border = input ? false : readTruth(a, "border", false);
    p.borderColour = readColour(a, "borderColour", QColor(255, 255, 255, 255));
    // Thickness and radius are only kept from going negative; there is no upper limit.
    p.borderThickness = std::max(0.0, readReal(a, "borderThickness", 0.0));
    p.borderRadius = std::max(0.0, readReal(a, "borderRadius", 0.0));
    return p;
}

// Decides whether videoCC is written. Enabled is the default, so a correction that is merely
// switched off must be written too, or it would come back switched on. Neutral is 0 for lift and
// gamma but 1 for gain, which multiplies.
bool ccNeedsWriting(const ColourCorrection& cc)
{
    if (!cc.enabled || cc.hue != 0 || cc.saturation != 0)
        return true;
    for (int c = 0; c < 4; ++c) {
        if (cc.lift[std::size_t(c)] != 0 || cc.gamma[std::size_t(c)] != 0 || cc.gain[std::size_t(c)] != 1)
            return true;
    }
    return false;
}

// One row per channel, in the index order of the lift, gamma and gain arrays, with Y at index 3.
// Writing and reading share the table, so a changed name no longer matches presets already saved.
constexpr const char* kChannelNames[4][3] = {
    {"liftR", "gammaR", "gainR"},
    {"liftG", "gammaG", "gainG"},
    {"liftB", "gammaB", "gainB"},
    {"liftY", "gammaY", "gainY"},
};

// Overwrites the whole correction. Missing attributes give neutral values, so a preset with only
// the R, G and B attributes keeps these unchanged: folding in a Y lift of 0 or a Y gain of 1 has
// no effect.
void readColourCorrection(const QXmlStreamAttributes& a, ColourCorrection& cc)
{
    cc.enabled = readTruth(a, "enabled", true);
    for (std::size_t c = 0; c < 4; ++c) {
        cc.lift[c] = clampedReal(a, kChannelNames[c][0], 0.0, -3.0, 3.0);
        cc.gamma[c] = clampedReal(a, kChannelNames[c][1], 0.0, -3.0, 3.0);
        cc.gain[c] = clampedReal(a, kChannelNames[c][2], 1.0, -2.0, 4.0);
    }
    cc.hue = clampedReal(a, "hue", 0.0, -1.0, 1.0);
    cc.saturation = clampedReal(a, "saturation", 0.0, -1.0, 1.0);

    // A Y value that is not the bar of its channels was set on its own: fold
    // it into the three channels.
    constexpr double kTolerance = 1e-9;
    // Compared with a tolerance because a bar that went through text or was calculated again may
    // differ in its last digits, and such a difference must not count as a separate Y value.
    const bool separateY = std::abs(cc.lift[3] - ColourCorrection::barOf(cc.lift)) > kTolerance
                           || std::abs(cc.gamma[3] - ColourCorrection::barOf(cc.gamma)) > kTolerance
                           || std::abs(cc.gain[3] - ColourCorrection::barOf(cc.gain)) > kTolerance;
    // Lift and gamma add up while gain multiplies. With channel lifts of 0, a liftY of 0.5 and all
    // gains at 1, the three lifts become 0.5 and the gains stay 1.
    if (separateY) {
        for (std::size_t c = 0; c < 3; ++c) {
            cc.lift[c] += cc.lift[3];
            cc.gamma[c] += cc.gamma[3];
            cc.gain[c] *= cc.gain[3];
        }
    }
    // Has to come after the folding, since the channels have changed. A Y value left as read would
    // be saved and folded in a second time on the next load.
    cc.updateBars();
}

// Sets every field of the key listed here, using the fallback where an attribute is missing, so
// nothing of an earlier key remains.
void readKeySettings(const QXmlStreamAttributes& a, ColourKey& k)
{
    k.enabled = readTruth(a, "enabled", false);
    k.colour = readColour(a, "colour", QColor(Qt::black));
    k.toleranceR = clampedInt(a, "toleranceR", 0, 0, 255);
    k.toleranceG = clampedInt(a, "toleranceG", 0, 0, 255);
    k.toleranceB = clampedInt(a, "toleranceB", 0, 0, 255);
    k.chroma = clampedInt(a, "chroma", 0, 0, 100);
    k.chromaFilter = readTruth(a, "chromaFilter", false);
    k.chromaFilterAmount = clampedInt(a, "chromaFilterAmount", 0, 0, 100);
    k.antiAliasing = readTruth(a, "antiAliasing", false);
    k.antiAliasingLevel = clampedInt(a, "antiAliasingLevel", 0, 0, 2);
    k.lumaKey = clampedInt(a, "lumaKey", 0, 0, 255);
    k.keyFillInput = readKey(a, "keyFillInput");
}

// The layer index 0 to 9 of a "number" attribute 1 to 10, or -1.
int layerIndex(const QXmlStreamAttributes& a)
{
    // A missing number reads as 0 and gives -1, as does 11, while 1 gives index 0. Callers must
    // test for -1 before they index the layers.
    const int number = readInt(a, "number", 0);
    return number >= 1 && number <= kVideoLayers ? number - 1 : -1;
}

} // namespace

// QXmlStreamWriter adds attributes to the empty element started last, so each block has to finish
// its attributes before the next writeEmptyElement.
void write(QXmlStreamWriter& w, const InputVideo& v)
{
    // The element is left out when no input is set, the effect is Fade and the duration is 500.
    // One differing value is enough to write all four.
    if (!v.mixPreview.isNull() || !v.mixActive.isNull() || v.mixEffect != QLatin1String("Fade")
        || v.mixDuration != 500) {
        w.writeEmptyElement(QStringLiteral("videoMix"));
        attr(w, "preview", keyText(v.mixPreview));
        attr(w, "active", keyText(v.mixActive));
        attr(w, "effect", v.mixEffect);
        attr(w, "duration", v.mixDuration);
    }
    if (!v.virtualSource.isNull()) {
        w.writeEmptyElement(QStringLiteral("videoVirtual"));
        attr(w, "source", keyText(v.virtualSource));
    }
    if (!v.adjust.isIdentity()) {
        const ColourAdjust& c = v.adjust;
        w.writeEmptyElement(QStringLiteral("videoAdjust"));
        attr(w, "red", c.red);
        attr(w, "green", c.green);
        attr(w, "blue", c.blue);
        attr(w, "saturation", c.saturation);
        attr(w, "blackStretch", c.blackStretch);
        attr(w, "whiteStretch", c.whiteStretch);
        attr(w, "alpha", c.alpha);
        truth(w, "premultiplied", c.premultiplied);
        truth(w, "rec601to709", c.rec601to709);
    }
    if (ccNeedsWriting(v.colourCorrection)) {
        const ColourCorrection& cc = v.colourCorrection;
        w.writeEmptyElement(QStringLiteral("videoCC"));
        truth(w, "enabled", cc.enabled);
        for (std::size_t c = 0; c < 4; ++c) {
            real(w, kChannelNames[c][0], cc.lift[c]);
            real(w, kChannelNames[c][1], cc.gamma[c]);
            real(w, kChannelNames[c][2], cc.gain[c]);
        }
        real(w, "hue", cc.hue);
        real(w, "saturation", cc.saturation);
    }
    if (!(v.key == ColourKey{})) {
        const ColourKey& k = v.key;
        w.writeEmptyElement(QStringLiteral("videoKey"));
        truth(w, "enabled", k.enabled);
        attr(w, "colour", colourText(k.colour, false));
        attr(w, "toleranceR", k.toleranceR);
        attr(w, "toleranceG", k.toleranceG);
        attr(w, "toleranceB", k.toleranceB);
        attr(w, "chroma", k.chroma);
        truth(w, "chromaFilter", k.chromaFilter);
        attr(w, "chromaFilterAmount", k.chromaFilterAmount);
        truth(w, "antiAliasing", k.antiAliasing);
        attr(w, "antiAliasingLevel", k.antiAliasingLevel);
        attr(w, "lumaKey", k.lumaKey);
        if (!k.keyFillInput.isNull())
            attr(w, "keyFillInput", keyText(k.keyFillInput));
    }
    if (!(v.position == VideoPosition{})) {
        w.writeEmptyElement(QStringLiteral("videoPosition"));
        writePosition(w, v.position);
    }
    for (int i = 0; i < kVideoLayers; ++i) {
        const VideoLayer& layer = v.layers[std::size_t(i)];
        // Default layers are skipped, so the place in the file does not tell the layer. If only
        // layers 1 and 4 are set, two elements are written, numbered 1 and 4.
        if (layer == VideoLayer{})
            continue;
        w.writeEmptyElement(QStringLiteral("videoLayer"));
        attr(w, "number", i + 1);
        if (!layer.input.isNull())
            attr(w, "input", keyText(layer.input));
        truth(w, "visible", layer.visible);
        writePosition(w, layer.position);
        // The template position uses the same attribute names as the layer's own position, so it
        // needs a separate element; the repeated number ties it to its layer.
        if (layer.templatePosition) {
            w.writeEmptyElement(QStringLiteral("videoLayerTemplate"));
            attr(w, "number", i + 1);
            writePosition(w, *layer.templatePosition);
        }
    }
    // Effects have no default to compare with, so each one is written, in list order. Reading
    // appends them in file order, which keeps the order of the list.
    for (const InputEffect& e : v.effects) {
        w.writeEmptyElement(QStringLiteral("videoEffect"));
        attr(w, "type", InputEffect::typeName(e.type));
        attr(w, "name", e.name);
        truth(w, "enabled", e.enabled);
        real(w, "strength", e.strength);
        if (!e.file.isEmpty())
            attr(w, "file", preset::pathText(e.file));
        real(w, "cropX1", e.cropX1);
        real(w, "cropY1", e.cropY1);
        real(w, "cropX2", e.cropX2);
        real(w, "cropY2", e.cropY2);
    }
}

// Most elements overwrite the fields they cover, so the last of two equal elements wins. Only
// videoEffect appends, so reading the same elements into an item twice doubles its effects.
bool read(const QString& name, const QXmlStreamAttributes& a, InputItem& item)
{
    InputVideo& v = item.video;
    if (name == QLatin1String("videoMix")) {
        v.mixPreview = readKey(a, "preview");
        v.mixActive = readKey(a, "active");
        v.mixEffect = preset::readText(a, "effect", QStringLiteral("Fade"));
        v.mixDuration = std::max(0, readInt(a, "duration", 500));
    } else if (name == QLatin1String("videoVirtual")) {
        v.virtualSource = readKey(a, "source");
    } else if (name == QLatin1String("videoAdjust")) {
        ColourAdjust& c = v.adjust;
        c.red = clampedInt(a, "red", 0, -255, 255);
        c.green = clampedInt(a, "green", 0, -255, 255);
        c.blue = clampedInt(a, "blue", 0, -255, 255);
        c.saturation = clampedInt(a, "saturation", 0, -100, 400);
        c.blackStretch = clampedInt(a, "blackStretch", 0, 0, 255);
        c.whiteStretch = clampedInt(a, "whiteStretch", 255, 0, 255);
        c.alpha = clampedInt(a, "alpha", 255, 0, 255);
        c.premultiplied = readTruth(a, "premultiplied", false);
        c.rec601to709 = readTruth(a, "rec601to709", false);
    } else if (name == QLatin1String("videoCC")) {
        readColourCorrection(a, v.colourCorrection);
    } else if (name == QLatin1String("videoKey")) {
        readKeySettings(a, v.key);
    } else if (name == QLatin1String("videoPosition")) {
        v.position = readPosition(a, Flavour::Input);
    } else if (name == QLatin1String("videoLayer")) {
        const int i = layerIndex(a);
        // A bad number drops just this layer, and the element still counts as taken.
        // templatePosition is not touched here, so the layer and its template may come in either
        // order.
        if (i >= 0) {
            VideoLayer& layer = v.layers[std::size_t(i)];
            layer.input = readKey(a, "input");
            layer.visible = readTruth(a, "visible", true);
            layer.position = readPosition(a, Flavour::Layer);
        }
    } else if (name == QLatin1String("videoLayerTemplate")) {
        const int i = layerIndex(a);
        if (i >= 0)
            v.layers[std::size_t(i)].templatePosition = readPosition(a, Flavour::Layer);
    } else if (name == QLatin1String("videoEffect")) {
        InputEffectType type = InputEffectType::GaussianBlur;
        // An effect of unknown type is skipped, and the effects after it are still read.
        if (InputEffect::parseType(a.value(QLatin1String("type")).toString(), &type)) {
            InputEffect e(type);
            e.name = preset::readText(a, "name", InputEffect::typeName(type));
            e.enabled = readTruth(a, "enabled", true);
            // The fallback is the strength the constructor gave the effect, so e must be built
            // from its type before this line.
            e.strength = clampedReal(a, "strength", e.strength, 0.0, 1.0);
            e.file = preset::readPath(a, "file");
            e.cropX1 = clampedReal(a, "cropX1", 0.0, 0.0, 1.0);
            e.cropY1 = clampedReal(a, "cropY1", 0.0, 0.0, 1.0);
            e.cropX2 = clampedReal(a, "cropX2", 1.0, 0.0, 1.0);
            e.cropY2 = clampedReal(a, "cropY2", 1.0, 0.0, 1.0);
            v.effects.append(e);
        }
    } else {
        return false;
    }
    return true;
}

} // namespace tolv::videopreset

namespace tolv::video {

void PresetSection::writeInput(QXmlStreamWriter& writer, const InputItem& item) const
{
    // The input's own position while the AI camera frames it.
    videopreset::write(writer, preset::videoForPreset(item));
}

// Declines elements that come without an input. The null test must stay first, because item is
// dereferenced after it.
bool PresetSection::readElement(QXmlStreamReader& reader, InputItem* item, PresetData&) const
{
    // Every video element is empty: taking one leaves the reader on its start.
    return item && videopreset::read(reader.name().toString(), reader.attributes(), *item);
}

} // namespace tolv::video
