#pragma once
// The source signature of an input: one text that changes exactly when the
// object feeding the input must be built again. The source managers keep it
// on every source they make and rebuild a source when the input's text no
// longer matches; anything the signature leaves out (play state, loop,
// rate, channel pick, volume) reaches the running source instead.
//
// Threads: a pure function; any thread.

#include <QString>

namespace tolv {

struct InputItem;

namespace extras {

// The parts joined with "|": the type number, the file path, the device id,
// the camera's audio device id and "<width>x<height>@<frame rate>" of the
// requested capture; then per kind: a title's template; the folder of
// photos and image sequences; a desktop capture's target; a presentation's
// file; "loopback" or "page" for a browser's sound; a virtual set's id and
// its hidden layers joined with ","; an OMT input's source, "audio" or "av",
// "buffer+" or "buffer" and its device; an NDI input's source and address,
// "lowest" or "highest", "audio" or "av", "sound" or "mute" and "low" or
// "normal".
QString sourceSignature(const InputItem& item);

} // namespace extras
} // namespace tolv
