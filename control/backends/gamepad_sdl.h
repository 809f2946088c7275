#pragma once
// The game pad reader over SDL2's game controller API: `gamepad::poll`
// (control/backends/devicebackends.h) reads the index-th controller that SDL knows a
// game controller mapping for, in SDL's device order. SDL starts on the
// first poll with its game controller part only (no video), keeps
// delivering input while another application has the focus, and installs
// no signal handlers. The controller list sits behind `PadSource`, so tests
// give a fake one.
//
// Threads: GUI thread only.

#include "control/devices/gamepad.h"

namespace tolv::control::gamepad {

// The controllers the platform lists.
class PadSource {
public:
    virtual ~PadSource() = default;
    // Brings the list and the controllers' values up to date.
    virtual void update() = 0;
    virtual int count() = 0;
    // Whether controller i offers the standard game pad layout.
    virtual bool isGamePad(int i) = 0;
    // Controller i's buttons and values (sticks up and right positive).
    virtual StandardPad read(int i) = 0;
};

// poll over a source: the state of the index-th game pad of the source.
bool pollFrom(PadSource& source, int index, PadState& state);

} // namespace tolv::control::gamepad
