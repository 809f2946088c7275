/*
 * Walks the input list and, for a live pen input with a usable background, stores two looks in the
 * scene: one for the bare drawing and one that layers the background and the drawing. A look
 * already in the scene is edited in place, so looks made by earlier steps must be there before
 * this runs. The keys are derived from the input's key, so nothing is remembered between calls.
 */
#include "livepen/livepenscene.h"

#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"
#include "engine/scene.h"
#include "livepen/runtime.h"

#include <algorithm>

namespace tolv::livepen {

namespace {

const QUuid& keyNamespace()
{
    static const QUuid space = QUuid::fromString(u"{3d7c1e52-8a44-4b0f-9f61-2c5e7a19d4b3}");
    return space;
}

bool listed(const SwitcherState& state, const QUuid& key)
{
    return std::any_of(state.inputs.cbegin(), state.inputs.cend(),
                       [&key](const InputItem& item) { return item.key == key; });
}

VideoLayer layerShowing(const QUuid& key)
{
    VideoLayer layer;
    layer.input = key;
    return layer;
}

} // namespace

QUuid drawingKey(const QUuid& input)
{
    return QUuid::createUuidV5(keyNamespace(), QByteArrayLiteral("drawing/") + input.toByteArray(QUuid::WithBraces));
}

QUuid noneKey()
{
    static const QUuid key = QUuid::createUuidV5(keyNamespace(), QByteArrayLiteral("none"));
    return key;
}

void addLivePenToScene(const SwitcherState& state, const Runtime& runtime, Scene& scene)
{
    for (const InputItem& item : state.inputs) {
        if (item.type != InputType::LivePen)
            continue;
        const QUuid& background = item.livePen.background;
        // An input set as its own background would end up as a layer of itself, so it is skipped
        // like a missing one.
        if (background.isNull() || background == item.key || !listed(state, background))
            continue;
        if (item.livePen.frozen) {
            // A frozen input without a stored picture falls through and is still composed over its
            // background.
            const std::shared_ptr<Document> drawing = runtime.find(item.key);
            if (drawing && !drawing->frozen.isNull())
                continue;
        }
        const QUuid drawing = drawingKey(item.key);
        InputLook plain;
        plain.liveVirtualSource = item.key;
        scene.looks.insert(drawing, plain);

        // The look the video step made, else the one the input's settings give
        // (which then leave the picture as it is).
        auto it = scene.looks.find(item.key);
        if (it == scene.looks.end()) {
            InputLook made(item.video);
            made.sharpen = item.sharpen;
            it = scene.looks.insert(item.key, made);
        }
        InputLook& look = it.value();
        look.liveVirtualSource = noneKey();
        // Shifts the layers up by two, so layer 0 becomes layer 2 and the last two drop out. It
        // has to run before the two assignments below, which would otherwise overwrite layers not
        // yet moved.
        std::move_backward(look.layers.begin(), look.layers.end() - 2, look.layers.end());
        look.layers[0] = layerShowing(background);
        look.layers[1] = layerShowing(drawing);
    }
}

} // namespace tolv::livepen
