#pragma once
// The receive status of every NDI input, published by the inputs' sources
// for the NDI pages of the user interface.
//
// Threads: any thread; one mutex guards the table.

#include "ndi/ndireceiver.h"

#include <QUuid>

#include <optional>

namespace tolv::ndi {

struct InputStatus {
    ReceiverState state = ReceiverState::Stopped;
    Problem problem;
    SourceInfo source;
    ReceiveStats stats;
    bool operator==(const InputStatus&) const = default;
};

// Stores (replaces) the status of the input.
void publishInputStatus(const QUuid& key, const InputStatus& status);
// Removes the input's entry, if any.
void removeInputStatus(const QUuid& key);
// The input's published status, if any.
std::optional<InputStatus> inputStatus(const QUuid& key);

} // namespace tolv::ndi
