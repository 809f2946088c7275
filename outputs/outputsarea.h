#pragma once
// tolv::media::OutputsArea: the output functions of the engine. Starting,
// stopping and toggling the stream slots, the multi-recorder, the external
// output and the SRT outputs; the stream destination setters; what Outputs 2
// to 4 and the full-screen outputs show; the overlay mask of an output; and
// the recording log note.
//
// The functions act through the engine's OutputControl (the output manager).
// Starting asks the manager; the manager reports what its outputs do through
// the engine's output setters (tolv::Engine::setStreamStatus and the others),
// and those reports change the status the state keeps. Without an output
// manager a start answers that the output is not available and a stop resets
// the state itself. Starting what runs, or stopping what does not run, is a
// success.
//
// Threads: GUI thread only, like its engine.

#include "engine/area.h"
#include "engine/model/outputstate.h"

namespace tolv::media {

class OutputsArea final : public Area {
public:
    explicit OutputsArea(AreaContext& context) : context_(context) {}

    QString name() const override { return QStringLiteral("outputs"); }
    void registerFunctions(FunctionTable& table) override;

    // Reads the route of an output setter from the call's Value (and Input,
    // Mix) into *route; on failure *route is untouched.
    FunctionResult parseRoute(const FunctionCall& call, OutputRoute* route) const;

private:
    AreaContext& context_;
};

} // namespace tolv::media
