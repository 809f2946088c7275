#pragma once
// Paired device ids: the phone and screen devices that a pairing gave an id.
//
// Threads: a pure function; any thread.

#include <QString>

namespace tolv::call {

// True for a paired device id: "pd_" (exact case) followed by 8 to 40
// characters, each a lower-case ASCII letter, a digit, "_" or "-".
bool validDeviceId(const QString& id);

} // namespace tolv::call
