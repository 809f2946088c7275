#pragma once
// tolv::news::LayoutArea: the layout area of the engine. A layout input (an
// input whose news layout names a preset) shows the inputs of its boxes
// through its ten video layer slots, fitted and framed; placeLayout is the
// one operation that puts a layout on the frame and animates every change
// (moves of continuing pictures, entries, exits and the background
// cross-fade). The area owns the layout runtime (layoutruntime.h), made
// fresh whenever its functions are registered, registers the layout
// functions in the layout group (AddInput wraps the earlier handler for the
// type word "Layout", layoutfunctions.cpp) and writes an input's "layout"
// child of the state document after the news element.
//
// The running layer animations are the video area's list; without a video
// area a placement jumps to its end.
//
// Threads: GUI thread only, like its engine.

#include "engine/area.h"
#include "engine/model/inputvideo.h"
#include "news/layoutruntime.h"

#include <functional>
#include <memory>

namespace tolv {

class Engine;

namespace news {

class LayoutArea final : public Area {
public:
    explicit LayoutArea(AreaContext& context) : context_(context) {}

    QString name() const override { return QStringLiteral("layout"); }
    // A fresh runtime, then the layout functions in their fixed order.
    void registerFunctions(FunctionTable& table) override;
    // The input's "layout" child, when it has a layout.
    void writeState(StatePlace place, const InputItem* item, QString& out) const override;

    AreaContext& context() const { return context_; }
    LayoutRuntime& runtime() const { return *runtime_; }

    bool layoutSizeGuides() const { return runtime_ && runtime_->sizeGuides; }
    // A copy of the input's drawing state; the initial one without a record.
    LayoutDraw layoutDraw(const QUuid& input) const;

    // Completes the settings from what the input shows now, fits every box's
    // picture, rewrites the ten layer slots, stores the settings and, for a
    // duration of 1 ms or more, starts the moves, entries, exits and the
    // background cross-fade. changedBox is the 0-based box whose source a
    // material step changes (it cross-fades in place), or -1. Never fails:
    // sources naming missing inputs leave their boxes empty.
    void placeLayout(InputItem& input, const LayoutSettings& settings, int durationMs, int changedBox);

    // Takes the layout from the input: default settings, no runtime record,
    // none of its layer animations. The layers stay as last placed.
    void dropLayout(InputItem& input);

    // The common frame of the functions that edit a layout: the call's Input
    // (empty: the preview input) must name an input with a layout; then the
    // handler runs on it and its result is the answer.
    FunctionResult editLayout(const FunctionCall& call, const std::function<FunctionResult(InputItem&)>& handler);

    // The "layout" element of an input; empty without a layout.
    QString layoutInputXml(const InputItem& item) const;

    // The engine's running layer animations (the video area's); null without
    // a video area.
    QList<LayerAnimation>* layerAnimations() const;

private:
    // AddInput of the type word "Layout"; every other call goes to earlier.
    FunctionResult addInput(const FunctionCall& call, const FunctionHandler& earlier);

    AreaContext& context_;
    std::shared_ptr<LayoutRuntime> runtime_;
};

// The engine's layout area; null when it is not built.
LayoutArea* layoutAreaOf(const Engine& engine);

} // namespace news
} // namespace tolv
