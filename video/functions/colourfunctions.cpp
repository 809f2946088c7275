// The colour functions: colour correction (lift, gamma and gain per channel,
// hue, saturation, the on switch), colour adjustment and the colour key. The
// functions take narrower ranges than the look's records hold (presets may
// store more).
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/valuetext.h"
#include "video/functions/videofunctions.h"

namespace tolv::video {

namespace {

using Channels = ColourCorrection::Channels;

// An integer from lower to upper, both included.
std::optional<int> intIn(const QString& text, int lower, int upper)
{
    const std::optional<int> v = parseIntText(text);
    if (!v || *v < lower || *v > upper)
        return std::nullopt;
    return v;
}

void add(FunctionTable& table, const QString& name, FunctionHandler handler)
{
    table.add(FunctionGroup::Video, name, std::move(handler));
}

// --- colour adjustment properties ---------------------------------------------

struct IntField {
    const char* name;
    int ColourAdjust::*field;
    int lower;
    int upper;
};

const IntField kAdjustInts[] = {
    {"Red", &ColourAdjust::red, -255, 255},
    {"Green", &ColourAdjust::green, -255, 255},
    {"Blue", &ColourAdjust::blue, -255, 255},
    {"Saturation", &ColourAdjust::saturation, -100, 400},
    {"BlackStretch", &ColourAdjust::blackStretch, 0, 255},
    {"WhiteStretch", &ColourAdjust::whiteStretch, 0, 255},
    {"Alpha", &ColourAdjust::alpha, 0, 255},
};

FunctionResult setAdjustProperty(ColourAdjust& adjust, const PropertyValue& pv)
{
    const QString& property = pv.property;
    for (const IntField& f : kAdjustInts) {
        if (!isWord(property, f.name))
            continue;
        const std::optional<int> v = intIn(pv.value, f.lower, f.upper);
        if (!v) {
            // Saturation names itself; the others name the property as written.
            const QString name = f.field == &ColourAdjust::saturation ? QStringLiteral("Saturation") : property;
            return FunctionResult::failure(QStringLiteral("%1 must be %2 to %3.").arg(name).arg(f.lower).arg(f.upper));
        }
        adjust.*f.field = *v;
        return FunctionResult::success();
    }
    for (const auto& [word, field] : {std::pair{"Premultiplied", &ColourAdjust::premultiplied},
                                      std::pair{"Rec601To709", &ColourAdjust::rec601to709}}) {
        if (!isWord(property, word))
            continue;
        bool on = false;
        if (!parseBoolText(pv.value, on))
            return FunctionResult::failure(QStringLiteral("%1 must be True or False.").arg(property));
        adjust.*field = on;
        return FunctionResult::success();
    }
    if (isWord(property, "Range")) {
        if (pv.value == QLatin1String("0-255")) {
            adjust.blackStretch = 0;
            adjust.whiteStretch = 255;
        } else if (pv.value == QLatin1String("16-235")) {
            adjust.blackStretch = 16;
            adjust.whiteStretch = 235;
        } else {
            return FunctionResult::failure(QStringLiteral("Range must be 0-255 or 16-235."));
        }
        return FunctionResult::success();
    }
    return FunctionResult::failure(QStringLiteral("Unknown colour adjust property: %1").arg(property));
}

// --- colour key properties ---------------------------------------------------

FunctionResult setKeyProperty(AreaContext& context, const QUuid& self, ColourKey& key, const PropertyValue& pv)
{
    const QString& property = pv.property;
    const QString& value = pv.value;
    const auto truth = [&](bool& field, const QString& message) {
        bool on = false;
        if (!parseBoolText(value, on))
            return FunctionResult::failure(message);
        field = on;
        return FunctionResult::success();
    };
    const auto integer = [&](std::initializer_list<int*> fields, int upper, const QString& name) {
        const std::optional<int> v = intIn(value, 0, upper);
        if (!v)
            return FunctionResult::failure(QStringLiteral("%1 must be 0 to %2.").arg(name).arg(upper));
        for (int* field : fields)
            *field = *v;
        return FunctionResult::success();
    };

    if (isWord(property, "Enabled"))
        return truth(key.enabled, QStringLiteral("Enabled must be True or False."));
    if (isWord(property, "Colour") || isWord(property, "Color")) {
        const QColor c = parseColourText(value);
        if (!c.isValid())
            return FunctionResult::failure(QStringLiteral("Invalid colour: %1").arg(value));
        key.colour = QColor(c.red(), c.green(), c.blue());
        return FunctionResult::success();
    }
    if (isWord(property, "ToleranceR"))
        return integer({&key.toleranceR}, 255, property);
    if (isWord(property, "ToleranceG"))
        return integer({&key.toleranceG}, 255, property);
    if (isWord(property, "ToleranceB"))
        return integer({&key.toleranceB}, 255, property);
    if (isWord(property, "Tolerance"))
        return integer({&key.toleranceR, &key.toleranceG, &key.toleranceB}, 255, property);
    if (isWord(property, "Chroma"))
        return integer({&key.chroma}, 100, property);
    if (isWord(property, "ChromaFilterAmount"))
        return integer({&key.chromaFilterAmount}, 100, property);
    if (isWord(property, "ChromaFilter"))
        return truth(key.chromaFilter, QStringLiteral("%1 must be True or False.").arg(property));
    if (isWord(property, "AntiAliasing"))
        return truth(key.antiAliasing, QStringLiteral("%1 must be True or False.").arg(property));
    if (isWord(property, "AntiAliasingLevel")) {
        int level = -1;
        const char* const names[3] = {"Low", "Medium", "High"};
        for (int i = 0; i < 3; ++i) {
            if (isWord(value, names[i]) || value == QString::number(i))
                level = i;
        }
        if (level < 0)
            return FunctionResult::failure(QStringLiteral("AntiAliasingLevel must be Low, Medium or High."));
        key.antiAliasingLevel = level;
        return FunctionResult::success();
    }
    if (isWord(property, "LumaKey"))
        return integer({&key.lumaKey}, 255, QStringLiteral("LumaKey"));
    if (isWord(property, "KeyFillInput")) {
        if (value.isEmpty() || isWord(value, "None")) {
            key.keyFillInput = QUuid();
            return FunctionResult::success();
        }
        QString error;
        const QUuid fill = context.resolveInput(value, &error);
        if (fill.isNull())
            return FunctionResult::failure(error);
        if (fill == self)
            return FunctionResult::failure(QStringLiteral("An input cannot be its own key."));
        key.keyFillInput = fill;
        return FunctionResult::success();
    }
    return FunctionResult::failure(QStringLiteral("Unknown colour key property: %1").arg(property));
}

} // namespace

void registerCorrectionFunctions(FunctionTable& table, AreaContext& context)
{
    AreaContext* ctx = &context;
    struct Array {
        const char* name;
        Channels ColourCorrection::*member;
        double lower;
        double upper;
    };
    const Array arrays[] = {
        {"Lift", &ColourCorrection::lift, -1.0, 1.0},
        {"Gamma", &ColourCorrection::gamma, -1.0, 1.0},
        {"Gain", &ColourCorrection::gain, 0.0, 2.0},
    };
    // The channel index of ColourCorrection::setValue: R, G, B, all three, the bar.
    const std::pair<const char*, int> channels[] = {{"R", 0}, {"G", 1}, {"B", 2}, {"RGB", 3}, {"Y", 4}};
    for (const Array& a : arrays) {
        for (const auto& [channel, index] : channels) {
            const QString name = QStringLiteral("SetCC%1%2").arg(QLatin1String(a.name), QLatin1String(channel));
            add(table, name,
                [ctx, name, member = a.member, index = index, lower = a.lower,
                 upper = a.upper](const FunctionCall& call) {
                    double v = 0.0;
                    if (const FunctionResult read = parseRangedValue(call.value, name, lower, upper, v); !read.ok)
                        return read;
                    return withVideoInput(*ctx, call, [&](InputItem& item) {
                        ColourCorrection::setValue(item.video.colourCorrection.*member, index, v);
                        return FunctionResult::success();
                    });
                });
        }
    }

    for (const auto& [word, member] :
         {std::pair{"SetCCHue", &ColourCorrection::hue}, std::pair{"SetCCSaturation", &ColourCorrection::saturation}}) {
        const QString name = QLatin1String(word);
        add(table, name, [ctx, name, member = member](const FunctionCall& call) {
            double v = 0.0;
            if (const FunctionResult read = parseRangedValue(call.value, name, -1.0, 1.0, v); !read.ok)
                return read;
            return withVideoInput(*ctx, call, [&](InputItem& item) {
                item.video.colourCorrection.*member = v;
                return FunctionResult::success();
            });
        });
    }

    // Everything neutral again; the on switch stays as it is.
    const FunctionHandler reset = [ctx](const FunctionCall& call) {
        return withVideoInput(*ctx, call, [](InputItem& item) {
            ColourCorrection& cc = item.video.colourCorrection;
            cc.lift.fill(0.0);
            cc.gamma.fill(0.0);
            cc.gain.fill(1.0);
            cc.hue = 0.0;
            cc.saturation = 0.0;
            return FunctionResult::success();
        });
    };
    add(table, QStringLiteral("ColourCorrectionReset"), reset);
    add(table, QStringLiteral("ColorCorrectionReset"), reset);
}

void registerAdjustFunctions(FunctionTable& table, AreaContext& context)
{
    AreaContext* ctx = &context;
    add(table, QStringLiteral("SetColourCorrection"), [ctx](const FunctionCall& call) {
        const std::optional<PropertyValue> pv = splitPropertyValue(call.value);
        if (!pv)
            return FunctionResult::failure(QStringLiteral("Value must be \"Enabled,True|False\"."));
        if (!isWord(pv->property, "Enabled"))
            return FunctionResult::failure(QStringLiteral("Unknown colour correction property: %1").arg(pv->property));
        bool on = false;
        if (!parseBoolText(pv->value, on))
            return FunctionResult::failure(QStringLiteral("Enabled must be True or False."));
        return withVideoInput(*ctx, call, [on](InputItem& item) {
            item.video.colourCorrection.enabled = on;
            return FunctionResult::success();
        });
    });

    add(table, QStringLiteral("SetAlpha"), [ctx](const FunctionCall& call) {
        const std::optional<int> alpha = intIn(call.value, 0, 255);
        if (!alpha)
            return FunctionResult::failure(QStringLiteral("SetAlpha Value must be 0-255."));
        return withVideoInput(*ctx, call, [alpha = *alpha](InputItem& item) {
            item.video.adjust.alpha = alpha;
            return FunctionResult::success();
        });
    });

    // The value is split first, the property checked once the input is found.
    add(table, QStringLiteral("SetColourAdjust"), [ctx](const FunctionCall& call) {
        const std::optional<PropertyValue> pv = splitPropertyValue(call.value);
        if (!pv)
            return FunctionResult::failure(propertyValueMessage());
        return withVideoInput(*ctx, call, [&pv](InputItem& item) {
            ColourAdjust adjust = item.video.adjust;
            const FunctionResult result = setAdjustProperty(adjust, *pv);
            if (result.ok)
                item.video.adjust = adjust;
            return result;
        });
    });

    add(table, QStringLiteral("ColourAdjustReset"), [ctx](const FunctionCall& call) {
        return withVideoInput(*ctx, call, [](InputItem& item) {
            item.video.adjust = ColourAdjust();
            return FunctionResult::success();
        });
    });
}

void registerKeyFunctions(FunctionTable& table, AreaContext& context)
{
    AreaContext* ctx = &context;
    add(table, QStringLiteral("SetColourKey"), [ctx](const FunctionCall& call) {
        const std::optional<PropertyValue> pv = splitPropertyValue(call.value);
        if (!pv)
            return FunctionResult::failure(propertyValueMessage());
        return withVideoInput(*ctx, call, [ctx, &pv](InputItem& item) {
            ColourKey key = item.video.key;
            const FunctionResult result = setKeyProperty(*ctx, item.key, key, *pv);
            if (result.ok)
                item.video.key = key;
            return result;
        });
    });

    // Tolerances and filters back to zero; the on switch, the colour, the
    // luma key and the fill input stay.
    add(table, QStringLiteral("ColourKeyReset"), [ctx](const FunctionCall& call) {
        return withVideoInput(*ctx, call, [](InputItem& item) {
            ColourKey& key = item.video.key;
            key.toleranceR = key.toleranceG = key.toleranceB = 0;
            key.chroma = 0;
            key.chromaFilterAmount = 0;
            key.chromaFilter = false;
            key.antiAliasing = false;
            key.antiAliasingLevel = 0;
            return FunctionResult::success();
        });
    });
}

} // namespace tolv::video
