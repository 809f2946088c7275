// The video area: its functions, scene contributions and timed video state.
// The Mix inputs' own calls are in mixinputs.cpp.
#include "video/videoarea.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "video/positionmath.h"
#include "video/functions/videofunctions.h"
#include "video/videoxml.h"

#include <algorithm>

namespace tolv::video {

void VideoArea::registerFunctions(FunctionTable& table)
{
    // In the order of the video function table.
    registerCorrectionFunctions(table, context_);
    registerCorrectionAuto(table, context_, inputPicture_);
    registerAdjustFunctions(table, context_);
    registerAdjustAuto(table, context_, inputPicture_);
    registerKeyFunctions(table, context_);
    registerKeyAuto(table, context_, inputPicture_);
    registerPositionFunctions(table, context_);
    registerLayerFunctions(table, context_, layerAnimations_);
    registerEffectFunctions(table, context_);
    registerCopyFunctions(table, context_);
    registerStingerFunctions(table, context_, stingerEndTimes_);
    wrapAddInput(table);
    wrapTransitionButtons(table, context_);
}

void VideoArea::tick(TickStep step, qint64 nowMs, bool& changed)
{
    if (step != TickStep::BeforeFade)
        return;
    for (qsizetype i = layerAnimations_.size() - 1; i >= 0; --i) {
        if (animationDone(layerAnimations_.at(i), nowMs)) {
            layerAnimations_.removeAt(i);
            changed = true;
        }
    }
    // Every frame of a running animation is composed.
    if (!layerAnimations_.isEmpty())
        changed = true;

    for (qsizetype i = mixTransitions_.size() - 1; i >= 0; --i) {
        MixTransition& t = mixTransitions_[i];
        if (t.duration <= 0) {
            t.progress = 1.0;
        } else {
            // A start in the future holds the transition at 0.
            const double p = double(nowMs - t.start) / double(t.duration);
            t.progress = p < 0.0 ? 0.0 : std::min(p, 1.0);
        }
        changed = true;
        if (t.progress < 1.0)
            continue;
        const MixTransition done = t;
        mixTransitions_.removeAt(i);
        if (InputItem* mix = context_.mutableInput(done.input)) {
            mix->video.mixActive = done.target;
            mix->video.mixPreview = done.base;
        }
        context_.inputsDirty();
    }

    for (int m = 0; m < int(stingerEndTimes_.size()); ++m) {
        qint64& end = stingerEndTimes_[std::size_t(m)];
        if (end < 0 || nowMs < end)
            continue;
        end = -1;
        const int channel = m + kSwitchedOverlays;
        if (context_.state().overlays[std::size_t(channel)].state != OverlayChannel::Off)
            context_.engine().overlayClear(channel);
    }
}

namespace {

const QRectF kUnit(0.0, 0.0, 1.0, 1.0);

// The full frame as a position: the default position, crop on.
VideoPosition fullFrame()
{
    VideoPosition p;
    p.crop = true;
    return p;
}

// The look of an overlay channel whose picture is rotated or rounded: one
// layer showing the layer's input where the channel places it. False when the
// crop leaves nothing to show.
bool overlayLook(const SceneLayer& layer, const OverlaySettings& s, InputLook& look)
{
    const QRectF v = layer.crop.intersected(kUnit);
    if (v.width() <= 0.0 || v.height() <= 0.0)
        return false;
    const QRectF& rect = layer.rect;
    const double zoomX = rect.width() / v.width();
    const double zoomY = rect.height() / v.height();
    const double originX = rect.x() - v.x() * zoomX;
    const double originY = rect.y() - v.y() * zoomY;

    VideoPosition p;
    p.zoomX = zoomX;
    p.zoomY = zoomY;
    p.panX = 2.0 * (originX + zoomX / 2.0 - 0.5);
    p.panY = 2.0 * (0.5 - originY - zoomY / 2.0);
    p.rotateX = s.rotateX;
    p.rotateY = s.rotateY;
    p.rotateZ = s.rotateZ;
    p.crop = true;
    p.cropX1 = v.left();
    p.cropY1 = v.top();
    p.cropX2 = v.right();
    p.cropY2 = v.bottom();
    // The border is drawn inside the layer's own frame, which the zoom scales.
    if (s.borderThickness > 0.0 || s.borderRadius > 0.0) {
        const double scale = std::max(zoomX, 0.001);
        p.border = true;
        p.borderColour = s.borderColour;
        p.borderThickness = s.borderThickness / scale;
        p.borderRadius = s.borderRadius / scale;
    } else {
        p.border = false;
    }

    look = InputLook();
    VideoLayer& first = look.layers[0];
    first.input = layer.input;
    first.visible = true;
    first.position = p;
    return true;
}

} // namespace

void VideoArea::addToScene(SceneStep step, Scene& scene, bool programme) const
{
    if (step == SceneStep::Looks)
        addLooks(scene);
    else if (step == SceneStep::Morph)
        addMergeMorph(scene);
}

void VideoArea::addLooks(Scene& scene) const
{
    const qint64 now = context_.now();
    const SwitcherState& state = context_.state();
    const Engine& engine = context_.engine();

    // 1. The look of every input that needs one.
    for (const InputItem& item : state.inputs) {
        InputLook look(item.video);
        look.sharpen = item.sharpen;
        look.deinterlaceBlend = item.deinterlaceBlend;
        look.aspectMode = aspectModeFromText(item.aspectRatio);
        // A layer or key fill whose input was removed draws nothing; the
        // stored settings keep the key.
        for (VideoLayer& layer : look.layers) {
            if (!engine.input(layer.input))
                layer.input = QUuid();
        }
        if (!engine.input(look.key.keyFillInput))
            look.key.keyFillInput = QUuid();
        if (engine.input(look.virtualSource))
            look.liveVirtualSource = look.virtualSource;
        for (const LayerAnimation& anim : layerAnimations_) {
            if (anim.input != item.key || anim.layer < 0 || anim.layer >= kVideoLayers)
                continue;
            VideoPosition& position = look.layers[std::size_t(anim.layer)].position;
            position = animatedPosition(anim, position, now);
        }
        // What other areas put into the look (news source masks).
        engine.adjustLook(item, look);
        if (item.type == InputType::Quote)
            look.quoteUnderlay = engine.underlayOf(item);
        if (look.changesPicture())
            scene.looks.insert(item.key, look);
    }

    // 2. Every Mix input, showing its active input or its running transition.
    for (const InputItem& item : state.inputs) {
        if (item.type != InputType::Mix)
            continue;
        SceneMix mix;
        mix.input = item.key;
        if (engine.input(item.video.mixActive))
            mix.base = item.video.mixActive;
        for (const MixTransition& t : mixTransitions_) {
            if (t.input != item.key)
                continue;
            mix.base = t.base;
            mix.target = t.target;
            mix.progress = t.progress;
            mix.effect = t.effect;
        }
        scene.mixes.append(mix);
    }

    // 3. Overlays that rotate or round their picture are drawn through a
    // synthetic look: the compositors place a layer with a rectangle, a crop
    // and a square border only.
    for (SceneLayer& layer : scene.layers) {
        if (layer.channel < 1 || layer.channel > kOverlayChannels || layer.rect == kUnit)
            continue;
        const OverlaySettings& s = state.overlaySettings[std::size_t(layer.channel - 1)];
        if (s.rotateX == 0.0 && s.rotateY == 0.0 && s.rotateZ == 0.0 && s.borderRadius <= 0.0)
            continue;
        InputLook look;
        if (!overlayLook(layer, s, look))
            continue;
        const QUuid key = overlayLookKey(layer.channel, layer.input);
        scene.looks.insert(key, look);
        layer.input = key;
        layer.rect = kUnit;
        layer.crop = kUnit;
        layer.borderWidth = 0.0;
    }

    // 4. Stingers set to play under the overlays go to the bottom of the layers.
    const auto underOverlays = [&state](const SceneLayer& layer) {
        return layer.channel > kSwitchedOverlays && layer.channel <= kOverlayChannels
               && state.overlaySettings[std::size_t(layer.channel - 1)].stingerUnderOverlays;
    };
    if (std::any_of(scene.layers.cbegin(), scene.layers.cend(), underOverlays))
        std::stable_partition(scene.layers.begin(), scene.layers.end(), underOverlays);
    // The other areas' layers follow (SceneStep::Layers), then the Merge morph.
}

void VideoArea::addMergeMorph(Scene& scene) const
{
    if (scene.effect != QLatin1String("Merge") || scene.base.isNull() || scene.target.isNull()
        || scene.progress <= 0.0 || scene.progress >= 1.0)
        return;
    const InputLook a = scene.lookOf(scene.base);
    const InputLook b = scene.lookOf(scene.target);

    // Where each input shows in a look: its first visible layer.
    using PositionMap = QHash<QUuid, VideoPosition>;
    const auto positions = [](const InputLook& look) {
        PositionMap map;
        for (const VideoLayer& layer : look.layers) {
            if (layer.visible && !layer.input.isNull() && !map.contains(layer.input))
                map.insert(layer.input, layer.position);
        }
        return map;
    };
    const PositionMap mapA = positions(a);
    const PositionMap mapB = positions(b);
    const QUuid b0 = scene.base;
    const QUuid t0 = scene.target;
    const bool toInA = mapA.contains(t0);
    const bool fromInB = mapB.contains(b0);

    QList<QUuid> moving;
    for (const VideoLayer& layer : b.layers) {
        const QUuid& k = layer.input;
        if (layer.visible && !k.isNull() && mapA.contains(k) && k != b0 && k != t0 && !moving.contains(k))
            moving.append(k);
    }
    if (moving.isEmpty() && !toInA && !fromInB)
        return;

    const double p = scene.progress;
    const VideoPosition full = fullFrame();
    InputLook morph;
    int filled = 0;
    const auto addLayer = [&](const QUuid& key, const VideoPosition& position) {
        if (filled >= kVideoLayers)
            return;
        VideoLayer& layer = morph.layers[std::size_t(filled++)];
        layer.input = key;
        layer.visible = true;
        layer.position = position;
    };
    for (const QUuid& k : moving)
        addLayer(k, lerp(mapA.value(k, full), mapB.value(k, full), p));
    if (toInA)
        addLayer(t0, lerp(mapA.value(t0), full, p));
    else if (fromInB)
        addLayer(b0, lerp(full, mapB.value(b0), p));

    // A key that draws nothing: its look shows its own (absent) picture.
    const QUuid nothing = mergeKey(QStringLiteral("nothing"));
    InputLook empty;
    empty.liveVirtualSource = nothing;
    scene.looks.insert(nothing, empty);

    // A copy of a look that draws its input's pictures without the layers
    // that the morph now draws.
    const auto derive = [&](const QUuid& key, InputLook look, const QString& name) {
        if (look.liveVirtualSource.isNull())
            look.liveVirtualSource = key;
        for (VideoLayer& layer : look.layers) {
            if (moving.contains(layer.input) || layer.input == scene.base || layer.input == scene.target)
                layer.input = QUuid();
        }
        const QUuid derived = mergeKey(QStringLiteral("%1/%2").arg(key.toString(), name));
        scene.looks.insert(derived, look);
        if (scene.mirrored.contains(key))
            scene.mirrored.append(derived);
        return derived;
    };
    scene.base = fromInB ? nothing : derive(b0, a, QStringLiteral("merge-a"));
    scene.target = toInA ? nothing : derive(t0, b, QStringLiteral("merge-b"));

    const QUuid morphKey = mergeKey(QStringLiteral("morph/%1/%2").arg(b0.toString(), t0.toString()));
    scene.looks.insert(morphKey, morph);
    SceneLayer layer;
    layer.channel = 0;
    layer.input = morphKey;
    layer.progress = 1.0;
    layer.effect = QStringLiteral("Cut");
    scene.layers.prepend(layer);
}

void VideoArea::writeState(StatePlace place, const InputItem* item, QString& out) const
{
    if (place == StatePlace::InputChildren && item)
        out += videoInputXml(context_.engine(), *item);
    else if (place == StatePlace::AfterTransitions)
        out += videoMixXml(context_.engine());
}

} // namespace tolv::video
