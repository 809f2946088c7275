#pragma once
// tolv::replay::ReplayArea: the replay feature's part of the engine. So far
// it writes the "replay" element of the state document inside the element
// of the replay input of an open session (api/replayxml.h); the replay
// engine's functions, inputs and presets come with the replay engine.
//
// Threads: GUI thread only, with its engine.

#include "engine/area.h"

namespace tolv::replay {

class ReplayArea final : public Area {
public:
    explicit ReplayArea(AreaContext& context) : context_(context) {}

    QString name() const override { return QStringLiteral("replay"); }
    void writeState(StatePlace place, const InputItem* item, QString& out) const override;

private:
    AreaContext& context_;
};

} // namespace tolv::replay
