#pragma once
// tolv::livepen::LivePenArea: the engine side of the live pen; so far it
// only owns the engine's live pen runtime (runtime.h), which the live pen
// inputs' sources and pages share.
//
// Threads: GUI thread only, like its engine.

#include "engine/area.h"
#include "livepen/runtime.h"

namespace tolv {

class Engine;

namespace livepen {

class LivePenArea final : public Area {
public:
    explicit LivePenArea(AreaContext&) { }

    QString name() const override { return QStringLiteral("livepen"); }
    Runtime& runtime() { return runtime_; }

private:
    Runtime runtime_;
};

// The live pen input kind's name as the operator reads it: "라이브 펜",
// translated in the context "LivePen".
QString displayName();

// The live pen runtime of the engine; null when its live pen area is not built.
Runtime* runtimeOf(const Engine& engine);

} // namespace livepen
} // namespace tolv
