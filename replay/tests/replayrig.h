#pragma once
// An engine on a manual clock with a replay session open in a temporary
// folder and a recorded range that does not grow, for the playback and
// transport tests.

#include "engine/tests/enginefixture.h"
#include "replay/replayarea.h"

#include <QTemporaryDir>

namespace tolv::test {

struct ReplayRig : Rig {
    QTemporaryDir dir;

    ReplayRig(qint64 firstMs, qint64 lastMs)
    {
        const FunctionResult r = engine.dispatch(QStringLiteral("AddInput"), QString(),
                                                 QStringLiteral("Replay|") + dir.path() + QStringLiteral("/s"));
        if (!r.ok)
            qFatal("no replay session: %s", qPrintable(r.message));
        replay().firstMs = firstMs;
        replay().lastMs = lastMs;
    }
    replay::ReplayArea& area() { return *engine.area<replay::ReplayArea>(); }
    ReplayState& replay() { return state().replay; }
    ReplayChannel& channel(int c) { return replay().channels[size_t(c)]; }
};

} // namespace tolv::test
