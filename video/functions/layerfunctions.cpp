// The layer and position functions: which input each of an input's ten
// layers shows, whether it shows, where it sits and how it is cropped; a
// position copied from any input or layer; two layers exchanged with an
// animated move; the layer properties by the number in the first dynamic
// value; and a layer positions JSON text applied to all layers. The
// "MultiViewOverlay" names are the same functions under a second name.
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/settings/settings.h"
#include "video/layerpositions.h"
#include "video/positionmath.h"
#include "video/functions/videofunctions.h"

#include <climits>

namespace tolv::video {

namespace {

void add(FunctionTable& table, const QString& name, FunctionHandler handler)
{
    table.add(FunctionGroup::Video, name, std::move(handler));
}

// An integer from lower to upper, both included.
std::optional<int> intIn(const QString& text, int lower, int upper)
{
    const std::optional<int> v = parseIntText(text);
    if (!v || *v < lower || *v > upper)
        return std::nullopt;
    return v;
}

std::optional<int> layerNumber(const QString& text)
{
    return intIn(text, 1, kVideoLayers);
}

VideoLayer& layerOf(InputItem& item, int number)
{
    return item.video.layers[std::size_t(number - 1)];
}

// The first dynamic value as a layer number 1 to 10, read when the function runs.
FunctionResult layerFromDynamicValue(AreaContext& context, int& layer)
{
    const std::optional<int> n = layerNumber(context.engine().dynamicValue(0));
    if (!n)
        return FunctionResult::failure(QStringLiteral("DynamicValue1 must hold a layer number 1-10."));
    layer = *n;
    return FunctionResult::success();
}

// Exchanges what layers t and s (indices 0 to 9) show, and when ms is above
// 0 moves each picture from the place it was shown to its new layer's
// position. The positions stay with their layers.
void swapLayersAnimated(AreaContext& context, QList<LayerAnimation>& animations, InputItem& item, int t, int s, int ms)
{
    VideoLayer& a = item.video.layers[std::size_t(t)];
    VideoLayer& b = item.video.layers[std::size_t(s)];
    std::swap(a.input, b.input);
    std::swap(a.visible, b.visible);
    animations.removeIf([&item, t, s](const LayerAnimation& anim) {
        return anim.input == item.key && (anim.layer == t || anim.layer == s);
    });
    if (ms <= 0)
        return;
    LayerAnimation anim;
    anim.input = item.key;
    anim.start = context.now();
    anim.duration = ms;
    anim.curve = LayerCurve::Linear;
    anim.delay = 0;
    anim.morphPoint = QPointF(-1.0, -1.0);
    anim.fromOpacity = 1.0;
    anim.layer = t;
    anim.from = b.position;
    animations.append(anim);
    anim.layer = s;
    anim.from = a.position;
    animations.append(anim);
}

// A layer input text: empty, None (any case) or, where allowed, "0" clear
// the layer (null key); any other text names an input. False with the
// resolver's message when it names none.
bool layerInput(AreaContext& context, const QString& text, bool zeroClears, QUuid& key, QString& error)
{
    if (text.isEmpty() || isWord(text, "None") || (zeroClears && text == QLatin1String("0"))) {
        key = QUuid();
        return true;
    }
    key = context.resolveInput(text, &error);
    return !key.isNull();
}

} // namespace

void registerLayerFunctions(FunctionTable& table, AreaContext& context, QList<LayerAnimation>& animations)
{
    AreaContext* ctx = &context;
    QList<LayerAnimation>* anims = &animations;

    // The number and the property are read before the input is found; the
    // property's own value once it is.
    add(table, QStringLiteral("SetInputPosition"), [ctx](const FunctionCall& call) {
        const QString message = QStringLiteral("Value must be \"<0-10>,<Property>,<value>\" (0 = Main).");
        const std::optional<PropertyValue> first = splitPropertyValue(call.value);
        if (!first)
            return FunctionResult::failure(message);
        const std::optional<int> n = intIn(first->property, 0, kVideoLayers);
        if (!n)
            return FunctionResult::failure(message);
        PropertyValue pv{first->value, QString()};
        if (const std::optional<PropertyValue> second = splitPropertyValue(first->value))
            pv = *second;
        return withVideoInput(*ctx, call, [ctx, n = *n, &pv](InputItem& item) {
            return setPositionProperty(*ctx, item, n, pv.property, pv.value);
        });
    });

    add(table, QStringLiteral("PasteInputPosition"), [ctx](const FunctionCall& call) {
        const QStringList parts = call.value.split(QLatin1Char(','));
        const std::optional<int> target = parts.size() == 3 ? intIn(parts.at(0), 0, kVideoLayers) : std::nullopt;
        const std::optional<int> sourceNumber = parts.size() == 3 ? intIn(parts.at(2), 0, kVideoLayers) : std::nullopt;
        if (!target || !sourceNumber) {
            return FunctionResult::failure(
                QStringLiteral("Value must be \"<target 0-10>,<source input>,<source 0-10>\"."));
        }
        QString error;
        const QUuid sourceKey = ctx->resolveInput(parts.at(1), &error);
        InputItem* source = sourceKey.isNull() ? nullptr : ctx->mutableInput(sourceKey);
        if (!source)
            return FunctionResult::failure(error);
        // Copied now, so an input may paste onto itself.
        const VideoPosition copy = positionOf(*source, *sourceNumber);
        return withVideoInput(*ctx, call, [&copy, target = *target, from = *sourceNumber](InputItem& item) {
            VideoPosition& p = positionOf(item, target);
            const int ownRotation = p.sourceRotation;
            p = copy;
            if (target != 0) {
                p.sourceRotation = 0;
            } else {
                p.border = false;
                p.sourceRotation = from == 0 ? copy.sourceRotation : ownRotation;
            }
            return FunctionResult::success();
        });
    });

    // The layer's input only; visibility and position stay.
    const FunctionHandler setLayer = [ctx](const FunctionCall& call) {
        QString numberText = call.value.trimmed();
        QString inputText;
        if (const std::optional<PropertyValue> pv = splitPropertyValue(call.value)) {
            numberText = pv->property;
            inputText = pv->value;
        }
        const std::optional<int> layer = layerNumber(numberText);
        if (!layer)
            return FunctionResult::failure(QStringLiteral("Value must be \"<layer 1-10>,<input>\"."));
        QUuid key;
        QString error;
        if (!layerInput(*ctx, inputText, true, key, error))
            return FunctionResult::failure(error);
        return withVideoInput(*ctx, call, [layer = *layer, key](InputItem& item) {
            layerOf(item, layer).input = key;
            return FunctionResult::success();
        });
    };
    add(table, QStringLiteral("SetLayer"), setLayer);
    add(table, QStringLiteral("SetMultiViewOverlay"), setLayer);

    // Shown, hidden, toggled; an empty layer may be switched too.
    const auto visibility = [ctx](int mode) {
        return FunctionHandler([ctx, mode](const FunctionCall& call) {
            const std::optional<int> layer = layerNumber(call.value);
            if (!layer)
                return FunctionResult::failure(QStringLiteral("Value must be a layer number 1-10."));
            return withVideoInput(*ctx, call, [mode, layer = *layer](InputItem& item) {
                bool& visible = layerOf(item, layer).visible;
                visible = mode == 0 ? true : mode == 1 ? false : !visible;
                return FunctionResult::success();
            });
        });
    };
    const FunctionHandler layerOn = visibility(0);
    const FunctionHandler layerOff = visibility(1);
    const FunctionHandler layerOnOff = visibility(2);
    add(table, QStringLiteral("LayerOn"), layerOn);
    add(table, QStringLiteral("LayerOff"), layerOff);
    add(table, QStringLiteral("LayerOnOff"), layerOnOff);
    add(table, QStringLiteral("MultiViewOverlayOn"), layerOn);
    add(table, QStringLiteral("MultiViewOverlayOff"), layerOff);
    add(table, QStringLiteral("MultiViewOverlay"), layerOnOff);

    // Two layer records exchanged whole; running animations stay as they are.
    const FunctionHandler moveLayer = [ctx](const FunctionCall& call) {
        const std::optional<PropertyValue> pv = splitPropertyValue(call.value);
        const std::optional<int> from = pv ? layerNumber(pv->property) : std::nullopt;
        const std::optional<int> to = pv ? layerNumber(pv->value) : std::nullopt;
        if (!from || !to)
            return FunctionResult::failure(QStringLiteral("Value must be \"<from 1-10>,<to 1-10>\"."));
        return withVideoInput(*ctx, call, [from = *from, to = *to](InputItem& item) {
            std::swap(layerOf(item, from), layerOf(item, to));
            return FunctionResult::success();
        });
    };
    add(table, QStringLiteral("MoveLayer"), moveLayer);
    add(table, QStringLiteral("MoveMultiViewOverlay"), moveLayer);

    // The input moves over from the layer that shows it already (the highest
    // such layer); shown nowhere else, it simply goes into the layer.
    add(table, QStringLiteral("SetLayerAnimated"), [ctx, anims](const FunctionCall& call) {
        const QStringList parts = call.value.split(QLatin1Char(','));
        const std::optional<int> layer = parts.size() == 3 ? layerNumber(parts.at(0)) : std::nullopt;
        const std::optional<int> ms = parts.size() == 3 ? intIn(parts.at(2), 0, INT_MAX) : std::nullopt;
        if (!layer || !ms)
            return FunctionResult::failure(QStringLiteral("Value must be \"<layer 1-10>,<input>,<ms>\"."));
        QString error;
        const QUuid key = ctx->resolveInput(parts.at(1), &error);
        if (key.isNull())
            return FunctionResult::failure(error);
        return withVideoInput(*ctx, call, [ctx, anims, key, t = *layer - 1, ms = *ms](InputItem& item) {
            int s = -1;
            for (int i = 0; i < kVideoLayers; ++i) {
                if (i != t && item.video.layers[std::size_t(i)].input == key)
                    s = i;
            }
            if (s < 0)
                item.video.layers[std::size_t(t)].input = key;
            else
                swapLayersAnimated(*ctx, *anims, item, t, s, ms);
            return FunctionResult::success();
        });
    });

    add(table, QStringLiteral("SwapLayerAnimated"), [ctx, anims](const FunctionCall& call) {
        const QStringList parts = call.value.split(QLatin1Char(','));
        const std::optional<int> a = parts.size() == 3 ? layerNumber(parts.at(0)) : std::nullopt;
        const std::optional<int> b = parts.size() == 3 ? layerNumber(parts.at(1)) : std::nullopt;
        const std::optional<int> ms = parts.size() == 3 ? intIn(parts.at(2), 0, INT_MAX) : std::nullopt;
        if (!a || !b || !ms)
            return FunctionResult::failure(QStringLiteral("Value must be \"<layer 1-10>,<layer 1-10>,<ms>\"."));
        return withVideoInput(*ctx, call, [ctx, anims, a = *a, b = *b, ms = *ms](InputItem& item) {
            if (a != b)
                swapLayersAnimated(*ctx, *anims, item, a - 1, b - 1, ms);
            return FunctionResult::success();
        });
    });

    // The per-layer property block: a prefix naming the layer (by number, or
    // by the first dynamic value) and a suffix naming the property.
    const QStringList suffixes{"X",    "Y",      "Width",  "Height", "Zoom",  "PanX",
                               "PanY", "CropX1", "CropX2", "CropY1", "CropY2"};
    for (int prefix = 0; prefix <= kVideoLayers; ++prefix) {
        const QString base = prefix == 0 ? QStringLiteral("SetLayerDynamic") : QStringLiteral("SetLayer%1").arg(prefix);
        // The layer of the prefix, or the failure of the dynamic value.
        const auto layerFor = [ctx, prefix](int& layer) {
            if (prefix != 0) {
                layer = prefix;
                return FunctionResult::success();
            }
            return layerFromDynamicValue(*ctx, layer);
        };
        for (const QString& suffix : suffixes) {
            add(table, base + suffix, [ctx, layerFor, suffix](const FunctionCall& call) {
                int layer = 0;
                if (const FunctionResult r = layerFor(layer); !r.ok)
                    return r;
                return withVideoInput(*ctx, call, [ctx, layer, &suffix, &call](InputItem& item) {
                    return setPositionProperty(*ctx, item, layer, suffix, call.value);
                });
            });
        }
        // The crop value is read once the input is found.
        add(table, base + QStringLiteral("Crop"), [ctx, layerFor](const FunctionCall& call) {
            int layer = 0;
            if (const FunctionResult r = layerFor(layer); !r.ok)
                return r;
            return withVideoInput(*ctx, call, [layer, &call](InputItem& item) {
                return setCropRectangle(layerOf(item, layer).position, call.value, true);
            });
        });
        // The rectangle is read before the input is found.
        add(table, base + QStringLiteral("Rectangle"), [ctx, layerFor](const FunctionCall& call) {
            int layer = 0;
            if (const FunctionResult r = layerFor(layer); !r.ok)
                return r;
            const std::optional<std::array<double, 4>> r = parseFourReals(call.value);
            if (!r)
                return FunctionResult::failure(QStringLiteral("Value must be X,Y,Width,Height in pixels."));
            const QRectF rect((*r)[0], (*r)[1], (*r)[2], (*r)[3]);
            const QSize frame = ctx->settings().display.outputSize;
            return withVideoInput(*ctx, call, [layer, rect, frame](InputItem& item) {
                setPixelRect(layerOf(item, layer).position, rect, frame.width(), frame.height());
                return FunctionResult::success();
            });
        });
    }

    // Unlike SetLayer, "0" names the preview input here.
    add(table, QStringLiteral("SetLayerDynamic"), [ctx](const FunctionCall& call) {
        int layer = 0;
        if (const FunctionResult r = layerFromDynamicValue(*ctx, layer); !r.ok)
            return r;
        QUuid key;
        QString error;
        if (!layerInput(*ctx, call.value.trimmed(), false, key, error))
            return FunctionResult::failure(error);
        return withVideoInput(*ctx, call, [layer, key](InputItem& item) {
            layerOf(item, layer).input = key;
            return FunctionResult::success();
        });
    });

    // Every layer back to the default position, shown and without template;
    // then the listed positions, each also the layer's template (a layer
    // listed twice takes the later one). The layers' inputs stay.
    add(table, QStringLiteral("SetLayerPositions"), [ctx](const FunctionCall& call) {
        NumberedPositions list;
        QString error;
        if (!positionsFromJson(call.value, &list, &error))
            return FunctionResult::failure(error);
        return withVideoInput(*ctx, call, [&list](InputItem& item) {
            for (VideoLayer& layer : item.video.layers) {
                layer.position = defaultLayerPosition();
                layer.visible = true;
                layer.templatePosition.reset();
            }
            for (const auto& [number, position] : std::as_const(list)) {
                VideoLayer& layer = layerOf(item, number);
                layer.position = position;
                layer.templatePosition = position;
            }
            return FunctionResult::success();
        });
    });
}

} // namespace tolv::video
