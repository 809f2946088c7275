#pragma once
// tolv::news::LayoutArea: the layout area of the engine. A layout input (an
// input whose news layout names a preset) shows the inputs of its boxes
// through its ten video layer slots, fitted and framed; placeLayout is the
// one operation that puts a layout on the frame and animates every change
// (moves of continuing pictures, entries, exits and the background
// cross-fade). The area owns the layout runtime (layoutruntime.h), made
// fresh whenever its functions are registered, registers the layout
// functions in the layout group (AddInput wraps the earlier handler for the
// type word "Layout", SetLayerPositions wraps the earlier handler to drop
// the layout of a layout input, layoutfunctions.cpp; the box, list, name
// tag, look and option functions, layoutboxfunctions.cpp and
// layoutlookfunctions.cpp) and writes an input's "layout"
// child of the state document after the news element.
//
// The running layer animations are the video area's list; without a video
// area a placement jumps to its end.
//
// Threads: GUI thread only, like its engine.

#include "engine/area.h"
#include "engine/model/inputvideo.h"
#include "news/layouts/layoutruntime.h"

#include <array>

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
    // After the fade to black (after the news area): tickLayout.
    void tick(TickStep step, qint64 nowMs, bool& moved) override;
    // At the layers step: addLayoutToScene on both scenes; at the graphics
    // step: addLayoutGuides on the preview.
    void addToScene(SceneStep step, Scene& scene, bool programme) const override;

    // The layout's share of the frame tick (layouttick.cpp): forgets the
    // records of inputs without a layout, keeps box borders in step with the
    // news theme, ends finished exits and cross-fades, switches and times the
    // name tags, publishes the boxes' claims (boxStates) and re-runs the news
    // tick when they changed, asks the AI camera of every camera in a person
    // box to frame it for its box, and rebuilds each layout's drawing state
    // with the tags in the regions the coordinator grants. Sets *moving
    // while anything of a layout is still in motion; never clears it.
    void tickLayout(qint64 nowMs, bool* moving);

    // Rewrites the look of every layout input in the scene (layoutscene.cpp):
    // background, previous background, boxes, leaving pictures and name tags
    // in its ten slots; faded and blurred pictures as looks under derived
    // keys. Nothing without a runtime.
    void addLayoutToScene(Scene& scene) const;
    // With the size guides on and a layout input as the scene's base: the
    // guides picture as one full-frame overlay layer.
    void addLayoutGuides(Scene& scene) const;
    // The name-based key of a layout picture; null for another part.
    static QUuid layoutPictureKey(const QUuid& layout, LayoutPart part);
    // The source of the blurred-background look: names no input and no
    // picture, so only its layers show.
    static QUuid emptySourceKey();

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

    // Announces a successful layout change: the news revision rises, the
    // inputs are marked changed and newsChanged is emitted (only the inputs
    // without a news area).
    void announceChange() const;

    // The "layout" element of an input; empty without a layout.
    QString layoutInputXml(const InputItem& item) const;

    // The engine's running layer animations (the video area's); null without
    // a video area.
    QList<LayerAnimation>* layerAnimations() const;
    // Where a layer of the input is on screen at now: its stored position,
    // or the latest running animation of that layer at now.
    VideoPosition shownPosition(const InputItem& input, int layer, qint64 now) const;

private:
    // AddInput of the type word "Layout"; every other call goes to earlier.
    FunctionResult addInput(const FunctionCall& call, const FunctionHandler& earlier);
    // Gives the input a layout of a preset, or moves its layout to another
    // preset and style.
    FunctionResult layoutSet(const FunctionCall& call);
    // Takes the layout away; the layers stay as last placed.
    FunctionResult layoutClear(const FunctionCall& call);
    // LayoutStyle to LayoutMaterialShow: the box style and gap, what each box
    // shows, swaps, and each box's prepared list with stepping through it
    // (layoutboxfunctions.cpp).
    void registerBoxFunctions(FunctionTable& table);
    // LayoutNameTagsOn to LayoutSizeGuides: name tags and the person of a
    // box, background, framing and focus, the options as JSON and the size
    // guides (layoutlookfunctions.cpp).
    void registerLookFunctions(FunctionTable& table);
    // Shows the input (null: nothing) in the 0-based box by a cross-fade over
    // durationMs; a box that showed it takes the box's old content. Prepares
    // the new content when the layout is on air, lets the old one settle, and
    // announces the change (also when the box showed the input already).
    void showInBox(InputItem& item, int box, const QUuid& key, int durationMs);
    // The earlier SetLayerPositions; on a layout input a success also drops
    // the layout and glides every moved layer from where it was on screen.
    FunctionResult setLayerPositions(const FunctionCall& call, const FunctionHandler& earlier);

    // The granted name-tag regions of a layout's claims (layouttick.cpp).
    struct Grant;
    QList<Grant> grantsFor(const QUuid& key, const QList<Claim>& claims, const OnAirState& programme,
                           const OnAirState& preview, bool* motion);
    // The regions of an on-air state, remembered for an equal state.
    const RegionMap& coordinated(int bus, const OnAirState& state);

    AreaContext& context_;
    std::shared_ptr<LayoutRuntime> runtime_;
    // The last on-air state coordinated for the programme (0), the preview
    // (1) and a layout alone (2), and what came of it.
    std::array<std::pair<OnAirState, RegionMap>, 3> coordinated_;
    std::array<bool, 3> hasCoordinated_{};
};

// The engine's layout area; null when it is not built.
LayoutArea* layoutAreaOf(const Engine& engine);

} // namespace news
} // namespace tolv
