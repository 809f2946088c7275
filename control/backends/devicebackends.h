#pragma once
// The platform's control devices as the control hub and the PTZ manager use
// them:
// - tolv::control::midi::Backend: the MIDI sources and destinations
//   (createBackend makes the system's);
// - tolv::control::gamepad::poll: one game pad's snapshot;
// - tolv::control::UvcDevice and UvcPtzDriver: pan, tilt, zoom and focus of
//   a USB camera (control/devices/uvc.h; createUvcDevice makes the system's).
// The system's are the ALSA sequencer (control/backends/midibackend_alsa.h), SDL2
// (control/backends/gamepad_sdl.h) and V4L2 (control/backends/uvc_v4l2.h).
//
// Threads: GUI thread only; a backend delivers MIDI input on the GUI thread.

#include "control/devices/gamepad.h"
#include "control/devices/midi.h"
#include "control/devices/uvc.h"

#include <QtCore/QStringList>

#include <functional>
#include <memory>

namespace tolv::control {

namespace midi {

class Backend {
public:
    using Receiver = std::function<void(const QString& device, const Message& message)>;

    virtual ~Backend() = default;
    // The display names of all sources and of all destinations.
    virtual QStringList inputNames() const = 0;
    virtual QStringList outputNames() const = 0;
    // Listens to exactly the sources named (compared exactly), every
    // message of theirs reaching the receiver on the GUI thread.
    virtual void openInputs(const QStringList& names, Receiver receiver) = 0;
    // The only destinations send may use.
    virtual void setOutputs(const QStringList& names) = 0;
    // Sends the message to every allowed destination of that name (all
    // allowed ones for an empty name).
    virtual void send(const QString& device, const Message& message) = 0;
};

// The MIDI backend over the system's MIDI service; owned by the receiver.
std::unique_ptr<Backend> createBackend();

} // namespace midi

namespace gamepad {

// Fills *state with pad `index` (from 0); false and a cleared state when
// no such pad is connected.
bool poll(int index, PadState& state);

} // namespace gamepad

} // namespace tolv::control
