#pragma once
// tolv::video::VideoArea: the video area of the engine. It adds what the
// inputs' video settings contribute to the programme and preview scenes (the
// look of every input that needs one, the Mix inputs, synthetic looks of
// rotated or rounded overlays, the stinger order and the Merge transition's
// morph), keeps the timed video state that the frame tick advances (layer
// animations, Mix input transitions, stinger ends), answers the calls aimed at
// a Mix input and keeps the video elements of presets. Its functions are the
// video functions of the look and its effects, virtual inputs, settings
// copies and stingers (videofunctions.h), AddInput's Mix kind and the
// transition buttons that run a stinger.
//
// The automatic colour functions read an input's source picture through the
// input picture callback, which the application sets from the media cache
// (the engine knows no pictures); without one they fail for want of a picture.
//
// Threads: GUI thread only, like its engine; the input picture callback is
// called there too.

#include "engine/area.h"
#include "engine/model/inputvideo.h"
#include "video/scenevideo.h"
#include "video/functions/videofunctions.h"
#include "video/videopreset.h"

#include <QtCore/QList>

#include <array>

namespace tolv::video {

class VideoArea final : public Area {
public:
    explicit VideoArea(AreaContext& context) : context_(context) {}

    QString name() const override { return QStringLiteral("video"); }

    // The video functions in table order; AddInput wrapped for the Mix kind
    // and Transition1 to Transition4 for the stingers.
    void registerFunctions(FunctionTable& table) override;
    // A call whose Mix is neither empty nor "0" is the Mix input's, unless an
    // area after this one takes it (the extras take calls aimed at a Mix
    // input's overlays).
    std::optional<FunctionResult> routeCall(const FunctionCall& call) override;
    // "Mix" (any case): a new Mix input titled "Mix%1", numbered from 2; at
    // most 15 of them.
    bool buildInput(const QString& kind, const QString& fields, InputItem& item, QString& error) override;
    // Layer animations, Mix transitions, then stinger ends (before the fade to black).
    void tick(TickStep step, qint64 nowMs, bool& moved) override;
    void addToScene(SceneStep step, Scene& scene, bool programme) const override;
    const preset::Section* presetSection() const override { return &presetSection_; }
    // Each input's layer overlays, position, crop and colour correction, and
    // the Mix inputs after the transitions (video/videoxml.h).
    void writeState(StatePlace place, const InputItem* item, QString& out) const override;

    // The running layer animations, in the order they were started.
    QList<LayerAnimation>& layerAnimations() { return layerAnimations_; }
    // The running Mix input transitions, in the order they were started.
    QList<MixTransition>& mixTransitions() { return mixTransitions_; }
    // End time of stinger 1 to 8 on the engine clock; -1 = none.
    StingerEndTimes& stingerEndTimes() { return stingerEndTimes_; }

    // The input picture callback of the automatic colour functions; an empty
    // one takes it away again (before the pictures' owner goes).
    void setInputPicture(InputPicture pictures) { inputPicture_ = std::move(pictures); }

    static constexpr int kMaxMixInputs = 15;

    // Runs a call aimed at Mix input n (the call's Mix): the switching
    // functions on the Mix input's own preview and active input.
    FunctionResult executeMix(const FunctionCall& call);

private:
    // AddInput gains the Mix kind; every other kind goes to the earlier handler.
    void wrapAddInput(FunctionTable& table);
    // The n-th input of type Mix in list order (from 1); null when there is none.
    InputItem* mixInput(int n) const;
    // Ends the running transitions of a Mix input at once, the last first;
    // true when there was one.
    bool finishMixTransitions(InputItem& mix);
    // The input a Mix function names: the call's Input, or with the fallback
    // the Mix input's own preview when the Input is empty.
    QUuid mixTarget(const InputItem& mix, const FunctionCall& call, bool previewFallback, QString& error) const;
    // A switch of the Mix input to the target with that effect and duration.
    FunctionResult switchMix(InputItem& mix, const FunctionCall& call, const QString& effect, int durationMs);

    // The looks, Mix inputs, overlay looks and stinger order of a scene.
    void addLooks(Scene& scene) const;
    // The morph of shared layers during a Merge transition.
    void addMergeMorph(Scene& scene) const;

    AreaContext& context_;
    PresetSection presetSection_;
    QList<LayerAnimation> layerAnimations_;
    QList<MixTransition> mixTransitions_;
    StingerEndTimes stingerEndTimes_{-1, -1, -1, -1, -1, -1, -1, -1};
    // Registered handlers refer to it, so it is set in place, never replaced.
    InputPicture inputPicture_;
};

} // namespace tolv::video
