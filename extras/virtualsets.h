#pragma once
// The built-in virtual sets (a studio, a news desk and a round stage) and the
// geometry of their camera shots: where the input's own picture and each
// dynamic layer go on the output for a shot, and the eased view between two
// shots. Set, layer and shot names are translated in the context
// "VirtualSets".
//
// Threads: the table is built once, on first use from any thread, and read
// only afterwards; the other functions are pure.

#include "engine/model/inputvideo.h"
#include "render/virtualsetbackground.h"

#include <QString>

namespace tolv::virtualsets {

// At most this many dynamic layers of a set are placed: one per video layer.
constexpr int kMaxDynamicLayers = 10;

// The built-in sets in their fixed order.
const QList<VirtualSetDef>& builtIn();

// The built-in set whose id equals the trimmed text without regard to case;
// null when there is none.
const VirtualSetDef* find(const QString& id);

// The move time of a speed word (trimmed, any case, one letter): "F" 1000,
// "M" 2000, "S" 4000, "C" 0 (a cut); -1 for any other word.
int speedMs(const QString& word);

// A layer seen through a shot, in fractions of the output frame: the view
// (zoom clamped to 1 to 5, its centre kept inside the set) scales the
// layer's rectangle about the centre; the crop switch is on only for a layer
// that crops its picture.
VideoPosition layerPosition(const VirtualSetLayer& layer, const VirtualSetShot& shot);

// The input's own position for a shot: the whole set seen through it, with
// the crop switch on.
VideoPosition basePosition(const VirtualSetShot& shot);

// The view at t (0 to 1, eased smoothly) between shots a and b: the centre
// moves linearly, the zoom geometrically; a's name below the half, b's from it.
VirtualSetShot blend(const VirtualSetShot& a, const VirtualSetShot& b, double t);

// The shot to show a set with when it has none: the whole set.
VirtualSetShot wholeSet();

} // namespace tolv::virtualsets
