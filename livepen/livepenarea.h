#pragma once
// tolv::livepen::LivePenArea: the engine side of the live pen. It owns the
// engine's live pen runtime (runtime.h) with the drawings of all live pen
// inputs, keeps a live pen input's "livePen" element in presets (its
// drawing text only when the input saves its drawing, elements.h) and
// writes that element into the input's element of the state document.
// Saving puts each drawing's text into the preset copy; opening a preset
// gives every live pen input exactly the strokes its preset saved, or none,
// and never opens frozen. It registers the live pen functions and AddInput's
// live pen inputs (livepenfunctions.h), forgets the drawing of an input that
// is neither in the input list nor kept for Undo, and puts the drawing over
// its background input in every scene (livepenscene.h).
//
// Threads: GUI thread only, like its engine.

#include "engine/area.h"
#include "engine/preset/presetsection.h"
#include "livepen/livepenfunctions.h"
#include "livepen/runtime.h"

namespace tolv {

class Engine;

namespace livepen {

// The "livePen" element of an input in preset files, after the comment element.
class PresetSection final : public preset::Section {
public:
    void writeInputTail(QXmlStreamWriter& writer, const InputItem& item) const override;
    bool readElement(QXmlStreamReader& reader, InputItem* item, PresetData& data) const override;
};

class LivePenArea final : public Area {
public:
    explicit LivePenArea(AreaContext& context) : context_(context) {}

    QString name() const override { return QStringLiteral("livepen"); }
    Runtime& runtime() { return runtime_; }
    const Runtime& runtime() const { return runtime_; }

    // Where the freeze functions take a picture when the runtime's frame
    // grabber gives none (the media cache's frames; set by start-up).
    void setPictureProvider(PictureProvider pictures) { pictures_ = std::move(pictures); }

    void registerFunctions(FunctionTable& table) override;
    // The live pen looks, with the other areas' layers.
    void addToScene(SceneStep step, Scene& scene, bool programme) const override;

    const preset::Section* presetSection() const override { return &presetSection_; }
    // The drawing text of every live pen input that saves its drawing and
    // has strokes; no input of the copy is frozen.
    void savePreset(PresetData& data) const override;
    // Every live pen input's drawing becomes the one its preset carried (an
    // empty one when the text is refused), unfrozen.
    void loadPreset(const PresetData& data) override;
    void writeState(StatePlace place, const InputItem* item, QString& out) const override;

private:
    // Drops the drawings of inputs that are gone for good.
    void forgetRemoved();

    AreaContext& context_;
    PresetSection presetSection_;
    Runtime runtime_;
    PictureProvider pictures_;
};

// The live pen runtime of the engine; null when its live pen area is not built.
Runtime* runtimeOf(const Engine& engine);

} // namespace livepen
} // namespace tolv
