#pragma once
// The live pen tests' production: an engine on a manual clock with only the
// live pen area, and a camera (1), a colour (2) and a live pen input "Board"
// (3) appended directly. Include it in one source file per test executable.

#include "engine/tests/enginefixture.h"
#include "livepen/livepenarea.h"

namespace tolv::livepen::test {

// Installs the areas the rig needs; its tests call it in their initMain.
inline void installStudioAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<LivePenArea>(context); }});
}

struct Studio : tolv::test::Rig {
    QUuid camera = add(QStringLiteral("Camera"), InputType::Camera);
    QUuid colour = add(QStringLiteral("Colour"), InputType::Colour);
    QUuid board = add(QStringLiteral("Board"), InputType::LivePen);

    explicit Studio(const tolv::Settings& settings = tolv::Settings()) : Rig(settings) {}

    LivePenArea& area() { return *engine.area<LivePenArea>(); }
    Runtime& runtime() { return area().runtime(); }
    livepen::Settings& pen(const QUuid& key) { return item(key).livePen; }
    livepen::Settings& pen() { return pen(board); }
};

} // namespace tolv::livepen::test
