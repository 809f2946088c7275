#pragma once
// The receive status of every NDI input, published by the inputs' sources
// (at start and every 500 ms) for the NDI pages of the user interface.
//
// Threads: any thread; one process-wide mutex guards the table.

#include "ndi/ndireceiver.h"

#include <QUuid>

namespace tolv::ndi {

struct InputStatus {
    ReceiverState state = ReceiverState::Stopped;
    Problem problem;
    Source source;
    ReceiverStats stats;
    bool operator==(const InputStatus&) const = default;
};

// Stores (replaces) the status of the input.
void publishInputStatus(const QUuid& key, const InputStatus& status);
// Removes the input's entry, if any.
void removeInputStatus(const QUuid& key);
// Whether the input has a published status; copies it into *status when given.
bool inputStatus(const QUuid& key, InputStatus* status);

} // namespace tolv::ndi
