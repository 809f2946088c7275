#pragma once
// The texts of audio device ids that name sound captures rather than
// devices: "loopback:system" is the system's sound, "loopback:app:<pid>" or
// "loopback:app:<pid>:<name>" the sound of one application.
//
// Threads: pure functions; any thread.

#include <QString>

namespace tolv::extras {

// "loopback:system": the id of the system's sound.
QString systemAudioDeviceId();

// "loopback:app:%1:%2": the id of one application's sound, with the process
// id in decimal (0 when the process is named only by its executable) and
// the process or executable name.
QString applicationAudioDeviceId(qint64 processId, const QString& name);

// True when the id begins with "loopback:" (case-sensitive): a system or
// application sound capture.
bool isLoopbackDevice(const QString& deviceId);

// True when the id is exactly "loopback:system".
bool isSystemAudioDevice(const QString& deviceId);

// For "loopback:app:" followed by a decimal process id and, optionally, ":"
// and an application name: true, with *pid and *name filled (name empty
// when absent; either pointer may be null). False, leaving both untouched,
// for any other id and for a number that is negative or cannot be read.
bool parseApplicationDevice(const QString& deviceId, qint64* pid, QString* name);

} // namespace tolv::extras
