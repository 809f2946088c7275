#pragma once
// The scene looks of live pen inputs with a live background: the input's look
// gets an empty base, the background input as layer 1 and the drawing (the
// input's own frame, the canvas) as layer 2, its own first eight layers above
// them; the drawing is a plain look of its own under drawingKey. A frozen
// input whose drawing holds its frozen picture needs none of this: the canvas
// already carries that picture.
//
// Picture keys are name-based (version 5) UUIDs in one fixed namespace, so an
// input's drawing key is the same in every frame and every run; no input
// ever has one.
//
// Threads: the keys are pure (any thread); addLivePenToScene runs on the GUI
// thread with the engine.

#include <QUuid>

namespace tolv {

struct Scene;
struct SwitcherState;

namespace livepen {

class Runtime;

// The key of an input's drawing: "drawing/" and the braced lower-case input key.
QUuid drawingKey(const QUuid& input);
// A key that no picture is stored under: a look based on it has an empty base.
QUuid noneKey();

// Adds or replaces the looks of every live pen input whose background input
// exists, in input-list order.
void addLivePenToScene(const SwitcherState& state, const Runtime& runtime, Scene& scene);

} // namespace livepen
} // namespace tolv
