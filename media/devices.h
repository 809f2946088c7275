#pragma once
// The capture devices by name: cameras and audio inputs as the multimedia
// framework lists them, looked up by the text an input or a call names them
// with.
//
// Threads: GUI thread (the framework's device lists live there).

#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QCameraDevice>

namespace tolv::media {

// The device a text names: empty or "default" (any case) give the system's
// default device; otherwise the first device, in list order, whose id as UTF-8
// text equals the trimmed text or whose description equals it without regard
// to case. A null device when none does.
QCameraDevice findCamera(const QString& text);
QAudioDevice findAudioInput(const QString& text);

} // namespace tolv::media
