/*
 * Joins the live pen runtime to the engine's input list, presets, scenes and state document. An
 * input's settings travel in its item, while its strokes live in a runtime document under the same
 * key. Saving writes the strokes into the preset copy as text, and loading turns that text back
 * into strokes. A removed input keeps its document for as long as the undo list holds it.
 */
#include "livepen/livepenarea.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"
#include "engine/preset/presetdata.h"
#include "livepen/elements.h"
#include "livepen/livepenscene.h"

#include <QSet>
#include <QXmlStreamReader>

namespace tolv::livepen {

void PresetSection::writeInputTail(QXmlStreamWriter& writer, const InputItem& item) const
{
    writePreset(writer, item);
}

bool PresetSection::readElement(QXmlStreamReader& reader, InputItem* item, PresetData&) const
{
    // False leaves the reader where it was, so the element can still be read by others.
    if (!item || reader.name() != QLatin1String("livePen"))
        return false;
    readPreset(reader, *item);
    return true;
}

void LivePenArea::registerFunctions(FunctionTable& table)
{
    // Ends with the runtime, so no call reaches a runtime that is gone.
    QObject::connect(&context_.engine(), &Engine::inputsChanged, &runtime_, [this] { forgetRemoved(); });
    registerLivePenFunctions(table, context_, runtime_, pictures_);
}

void LivePenArea::forgetRemoved()
{
    QSet<QUuid> kept;
    for (const InputItem& item : context_.state().inputs) {
        if (item.type == InputType::LivePen)
            kept.insert(item.key);
    }
    for (const InputItem* item : context_.engine().undoListItems()) {
        if (item->type == InputType::LivePen)
            kept.insert(item->key);
    }
    // The keys are listed first, so that forget() can drop documents while the loop runs.
    const QList<QUuid> drawn = runtime_.documents().keys();
    for (const QUuid& key : drawn) {
        if (!kept.contains(key))
            runtime_.forget(key);
    }
}

void LivePenArea::addToScene(SceneStep step, Scene& scene, bool) const
{
    if (step == SceneStep::Layers)
        addLivePenToScene(context_.state(), runtime_, scene);
}

void LivePenArea::savePreset(PresetData& data) const
{
    // The list is shared with the production: only live pen inputs are
    // written to, so that a production without one is not copied.
    for (qsizetype i = 0; i < data.inputs.size(); ++i) {
        if (data.inputs.at(i).type != InputType::LivePen)
            continue;
        // The non-const access detaches the shared list; the at() above only reads.
        InputItem& item = data.inputs[i];
        const std::shared_ptr<Document> drawing = runtime_.find(item.key);
        item.livePen.drawing = item.livePen.saveDrawing && drawing && drawing->strokeCount() > 0
                                   ? drawing->serialise()
                                   : QString();
        item.livePen.frozen = false;
    }
}

void LivePenArea::loadPreset(const PresetData&)
{
    // Works on the engine's state, not on the argument: the preset's inputs must already be in the
    // state when this runs.
    QList<InputItem>& inputs = context_.mutableState().inputs;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        if (inputs.at(i).type != InputType::LivePen)
            continue;
        InputItem& item = inputs[i];
        const std::shared_ptr<Document> drawing = runtime_.document(item.key);
        drawing->setFrozen(QImage());
        // Refused text is replaced by an empty drawing, so the input still opens.
        if (!drawing->deserialise(item.livePen.drawing))
            drawing->deserialise(QString());
        // The document holds the strokes from here on; the item keeps no second copy that would
        // grow stale.
        item.livePen.drawing.clear();
        item.livePen.frozen = false;
        emit runtime_.changed(item.key);
    }
}

void LivePenArea::writeState(StatePlace place, const InputItem* item, QString& out) const
{
    if (place == StatePlace::InputChildren && item)
        out += stateXml(context_.engine(), *item);
}

Runtime* runtimeOf(const Engine& engine)
{
    LivePenArea* area = engine.area<LivePenArea>();
    return area ? &area->runtime() : nullptr;
}

} // namespace tolv::livepen
