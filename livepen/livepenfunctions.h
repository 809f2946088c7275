#pragma once
// The live pen functions: AddInput of live pen inputs ("Telestrator" or
// "LivePen" with options, wrapping the AddInput registered before) and the 21
// functions from LivePenClear to LivePenWindowShowHide that draw, erase,
// clear, undo, restyle, freeze and switch drawing mode on a live pen input.
// Each finds its input by one rule (the call's Input; when that is empty the
// first live pen input among preview, programme, the overlay channels on air
// from 16 down to 1 and the input list), works on the input item itself or
// on its drawing, and announces a change to the engine and then to the
// runtime's changed signal. None is a transition function.
//
// Threads: GUI thread only, inside the engine's dispatch.

#include <QImage>
#include <QUuid>

#include <functional>

namespace tolv {

class AreaContext;
class FunctionTable;

namespace livepen {

class Runtime;

// An input's current picture as the media cache holds it; null for none.
using PictureProvider = std::function<QImage(const QUuid& input)>;

// pictures is read at each freeze; it and the runtime outlive the table.
void registerLivePenFunctions(FunctionTable& table, AreaContext& context, Runtime& runtime,
                              const PictureProvider& pictures);

} // namespace livepen
} // namespace tolv
