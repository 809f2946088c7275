// The programme and preview scenes: what the compositors draw this frame.
#include "engine/engine.h"

#include "engine/area.h"

#include <algorithm>

namespace tolv {

SceneLayer Engine::layerFor(int channel, const QUuid& key, double progress, const QString& effect) const
{
    SceneLayer layer;
    layer.channel = channel + 1;
    layer.input = key;
    layer.progress = progress;
    layer.effect = effect;
    if (channel < 0 || channel >= kOverlayChannels)
        return layer;
    const OverlaySettings& s = state_.overlaySettings[std::size_t(channel)];
    // A full-screen or zoomed channel keeps the full frame, the whole source and no border.
    if (s.type != 1 || state_.overlays[std::size_t(channel)].zoomed)
        return layer;
    const double w = std::clamp(s.zoomX, 0.0, 4.0);
    const double h = std::clamp(s.zoomY, 0.0, 4.0);
    layer.rect = QRectF(0.5 + 0.5 * s.panX - w / 2.0, 0.5 - 0.5 * s.panY - h / 2.0, w, h);
    layer.crop = QRectF(s.cropLeft, s.cropTop, std::max(1.0 - s.cropLeft - s.cropRight, 0.0),
                        std::max(1.0 - s.cropTop - s.cropBottom, 0.0));
    if (s.borderThickness > 0.0) {
        layer.borderColour = s.borderColour;
        layer.borderWidth = s.borderThickness;
    }
    return layer;
}

namespace {

QList<QUuid> mirroredInputs(const SwitcherState& state)
{
    QList<QUuid> keys;
    for (const InputItem& item : state.inputs) {
        if (item.mirror)
            keys.append(item.key);
    }
    return keys;
}

} // namespace

Scene Engine::switcherScene(bool programme) const
{
    Scene scene;
    const RunningTransition& t = state_.transition;
    if (!programme) {
        scene.base = state_.preview;
        for (int i = 0; i < kOverlayChannels; ++i) {
            const OverlayChannel& ch = state_.overlays[std::size_t(i)];
            if (ch.state == OverlayChannel::Preview && !ch.key.isNull())
                scene.layers.append(layerFor(i, ch.key, 1.0, QStringLiteral("Cut")));
        }
        return scene;
    }
    if (t.running) {
        scene.base = t.from;
        scene.target = t.to;
        scene.progress = t.progress;
        scene.effect = t.effect;
    } else {
        scene.base = state_.program;
    }
    for (int i = 0; i < kOverlayChannels; ++i) {
        const OverlayChannel& ch = state_.overlays[std::size_t(i)];
        if (ch.key.isNull())
            continue;
        // A channel loaded on preview fades in with the transition, whatever its own effect.
        if (ch.state == OverlayChannel::Preview) {
            if (t.running && t.progress > 0.0)
                scene.layers.append(layerFor(i, ch.key, t.progress, QStringLiteral("Fade")));
        } else if (ch.state == OverlayChannel::On && ch.progress > 0.0) {
            scene.layers.append(layerFor(i, ch.key, ch.progress, state_.overlaySettings[std::size_t(i)].effect));
        }
    }
    return scene;
}

Scene Engine::programScene() const
{
    Scene scene = switcherScene(true);
    scene.fadeToBlack = state_.fadeLevel;
    scene.mirrored = mirroredInputs(state_);
    addAreasToScene(scene, true);
    return scene;
}

void Engine::addAreasToScene(Scene& scene, bool programme) const
{
    // The video steps (looks, feature layers, the Merge morph), the YouTube
    // player rules over all of them, then the news graphics, each over every
    // area in area order.
    for (SceneStep step : {SceneStep::Looks, SceneStep::Layers, SceneStep::Morph, SceneStep::PlayerRules,
                           SceneStep::Graphics}) {
        for (const Area* area : areaList_)
            area->addToScene(step, scene, programme);
    }
}

Scene Engine::previewScene() const
{
    Scene scene = switcherScene(false);
    scene.mirrored = mirroredInputs(state_);
    addAreasToScene(scene, false);
    return scene;
}

} // namespace tolv
