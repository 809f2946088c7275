#pragma once
// tolv::video::VideoArea: the video area of the engine. It adds what the
// inputs' video settings contribute to the programme and preview scenes (the
// look of every input that needs one, the Mix inputs, synthetic looks of
// rotated or rounded overlays, the stinger order and the Merge transition's
// morph), keeps the timed video state that the frame tick advances (layer
// animations, Mix input transitions, stinger ends), answers the calls aimed at
// a Mix input and keeps the video elements of presets.
//
// Threads: GUI thread only, like its engine.

#include "engine/area.h"
#include "engine/model/inputvideo.h"
#include "video/scenevideo.h"
#include "video/videopreset.h"

#include <QtCore/QList>

#include <array>

namespace tolv::video {

class VideoArea final : public Area {
public:
    explicit VideoArea(AreaContext& context) : context_(context) {}

    QString name() const override { return QStringLiteral("video"); }

    // A call whose Mix is neither empty nor "0" is the Mix input's.
    std::optional<FunctionResult> routeCall(const FunctionCall& call) override;
    // Layer animations, Mix transitions, then stinger ends (before the fade to black).
    void tick(TickStep step, qint64 nowMs, bool& moved) override;
    void addToScene(SceneStep step, Scene& scene, bool programme) const override;
    const preset::Section* presetSection() const override { return &presetSection_; }

    // The running layer animations, in the order they were started.
    QList<LayerAnimation>& layerAnimations() { return layerAnimations_; }
    // The running Mix input transitions, in the order they were started.
    QList<MixTransition>& mixTransitions() { return mixTransitions_; }
    // End time of stinger 1 to 8 on the engine clock; -1 = none.
    std::array<qint64, 8>& stingerEndTimes() { return stingerEndTimes_; }

private:
    // The looks, Mix inputs, overlay looks and stinger order of a scene.
    void addLooks(Scene& scene) const;
    // The morph of shared layers during a Merge transition.
    void addMergeMorph(Scene& scene) const;

    AreaContext& context_;
    PresetSection presetSection_;
    QList<LayerAnimation> layerAnimations_;
    QList<MixTransition> mixTransitions_;
    std::array<qint64, 8> stingerEndTimes_{-1, -1, -1, -1, -1, -1, -1, -1};
};

} // namespace tolv::video
