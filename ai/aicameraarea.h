#pragma once
// tolv::ai::AiCameraArea: the engine side of the AI camera. It keeps each
// input's AI camera run state (paused by manual control, framing applied),
// registers the eight AI camera functions (switch on and off, pause, resume,
// set a property, match the size target to the boxes of a layout), pauses
// the AI camera of an input the operator takes over by hand (a PTZ move or
// recall before the call runs, a change of its position or crop after it),
// resumes paused inputs after their automatic-resume time and releases
// framings that no longer apply, and keeps the "aiCamera" element of presets.
// The AI camera manager applies its digital framing through applyAiFraming
// and takes it away through releaseAiFraming.
//
// Every change of an input's AI camera settings or run state marks the state
// changed and emits Engine::aiCameraChanged with the input's key.
//
// Threads: GUI thread only, like its engine: the functions and rules run
// inside dispatch and the frame tick, the manager's calls in its frame step.

#include "ai/aipreset.h"
#include "engine/area.h"

namespace tolv {

class Engine;

namespace ai {

class AiCameraArea final : public Area {
public:
    explicit AiCameraArea(AreaContext& context) : context_(context) {}

    QString name() const override { return QStringLiteral("ai"); }
    // AICameraOn, AICameraOff, AICameraOnOff, AICameraPause, AICameraResume,
    // SetAICamera, AICameraMatchLayout, AICameraMatchBox.
    void registerFunctions(FunctionTable& table) override;
    // The manual-control rule before and after each dispatched call.
    void beforeCall(const FunctionCall& call) override;
    void afterCall(const FunctionCall& call, const FunctionResult& result, const QUuid& previewBefore,
                   const QUuid& programBefore) override;
    // The AI step after the fade to black (after the YouTube step).
    void tick(TickStep step, qint64 nowMs, bool& moved) override;
    const preset::Section* presetSection() const override { return &presetSection_; }

    // Pauses the input's AI camera; a digital framing it had becomes the
    // input's own position (nothing is restored later).
    void pauseAi(InputItem& item, const QString& reason, bool forRecall);
    void resumeAi(InputItem& item);
    // The manager's digital step: sets the input's zoom and pan (zoom 0.1 to
    // 5, pans -2 to 2; not finite: 1 and 0), saving the input's own position
    // the first time. False, with nothing changed, for an input that is
    // missing, inactive, paused or framed by its PTZ camera.
    bool applyAiFraming(const QUuid& key, double zoom, double panX, double panY);
    // Ends a digital framing; with restore the input's own position comes back.
    void releaseAiFraming(const QUuid& key, bool restore);
    // Manual control: before = true before the call runs, false after it
    // succeeded; previewBefore and programBefore are the keys before the call.
    void noteAiOverride(const FunctionCall& call, const QUuid& previewBefore, const QUuid& programBefore,
                        bool before);
    // Automatic resume, and release of framings whose input stopped being
    // active or now moves its PTZ camera.
    void tickAi(qint64 nowMs);

private:
    // Marks the state changed and tells that the input's AI camera changed.
    void notify(const QUuid& key);
    // Pauses key's input, standing for its PTZ camera, when that moves the
    // camera and is not paused yet.
    void pauseIfPtz(const QUuid& key, const QString& reason, bool forRecall);

    AreaContext& context_;
    PresetSection presetSection_;
};

// The AI camera area of the engine; null when it is not built.
AiCameraArea* aiCameraAreaOf(const Engine& engine);

} // namespace ai
} // namespace tolv
