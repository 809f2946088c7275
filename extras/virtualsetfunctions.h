#pragma once
// The functions of virtual set inputs and their camera: the VirtualSet kind
// of AddInput, the camera shots of SelectIndex (both completions of the
// functions registered before them) and SetVirtualSetProperty (speed, shot,
// the inputs and visibility of the set's layers). A shot change either
// applies the shot at once or starts an eased camera move, which the extras
// tick advances; a move only rewrites positions, it never repaints the set.
//
// The k-th dynamic layer of a set (table order) is the input's video layer
// k; the shot decides the input's own video position and those layers'.
//
// Threads: GUI thread only, inside the engine's dispatch and frame tick.

#include "engine/functiontable.h"
#include "render/virtualsetbackground.h"

#include <QList>
#include <QUuid>

namespace tolv {

class AreaContext;
struct InputItem;

namespace extras {

// Writes the positions a shot gives: the input's own and its dynamic layers' (at most 10).
void applyShot(InputItem& item, const VirtualSetDef& set, const VirtualSetShot& shot);

class VirtualSetMoves {
public:
    struct Move {
        QUuid input;
        VirtualSetShot from;
        VirtualSetShot to;
        qint64 startMs = 0;
        int durationMs = 1;
    };

    explicit VirtualSetMoves(AreaContext& context) : context_(context) {}

    // Makes shot n (1 to the set's shots) the input's shot: at once when its
    // speed is a cut (or not a speed word), else as a move from the view on
    // show now (where a running move has got to).
    void moveToShot(InputItem& item, const VirtualSetDef& set, int n);
    // Advances every move (last first) and drops those that arrived or whose
    // input is gone; sets moved when there was any.
    void tick(qint64 nowMs, bool& moved);

    const QList<Move>& moves() const { return moves_; }

private:
    AreaContext& context_;
    QList<Move> moves_;  // at most one per input
};

// Registers the AddInput and SelectIndex completions and SetVirtualSetProperty.
void registerVirtualSetFunctions(FunctionTable& table, AreaContext& context, VirtualSetMoves& moves);

} // namespace extras
} // namespace tolv
