#pragma once
// The platform backends of control/devicebackends.h are stand-ins until
// their devices land (startup_control.cpp): the MIDI backend lists no
// source or destination and sends nothing, no game pad is ever found, and
// there is no UVC control device, so a "UVC PTZ" camera answers "UVC PTZ is
// not available on this system.".
//
// Threads: GUI thread only.
