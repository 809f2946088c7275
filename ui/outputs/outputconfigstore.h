#pragma once
// Where the windows store the output configuration: saveOutputConfig is the
// one writer of "outputs/config" in the settings store (its text is
// OutputConfig::toJson, whose secrets go to the secret store), and
// storeOutputPart is the one way a window hands its part of the
// configuration on: first into a fresh copy of the engine's configuration
// (Engine::setOutputConfig signals only a real change), then into a fresh
// load of the stored one. So each window stores only its own part, and a
// part another window or a function changed is never written back from a
// stale copy.
//
// Threads: GUI thread only.

#include "engine/settings/outputconfig.h"

#include <functional>

namespace tolv {

class Engine;

namespace ui {

// The secret store under the naming's names, as OutputConfig::storeKeeper
// keeps it, but a secret a caller on the network without the API password
// gave (kept for the run only, preset::isCallersOutputSecret) leaves what
// the store holds under its name as it is: the windows store only the
// operator's secrets.
OutputConfig::SecretKeeper operatorsKeeper(const OutputConfig::SecretNaming& naming);

// Writes config's JSON text under "outputs/config" of the application's
// settings store, its secrets by operatorsKeeper. Changes nothing in the
// engine. A store that cannot be written keeps what it held.
void saveOutputConfig(const OutputConfig& config);

// replacePart puts the caller's part into the configuration it is given;
// it runs twice: on the engine's configuration and on the stored one.
void storeOutputPart(Engine& engine, const std::function<void(OutputConfig&)>& replacePart);

} // namespace ui
} // namespace tolv
