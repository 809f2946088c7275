#pragma once
// The readers of replay value texts: a call's Value, a setting of the
// AddInput value of a replay session, a SetReplayProperty value. Each trims
// the text and writes its target only on success; the readers with an error
// text set it on failure.
//
// Threads: GUI thread (the camera reader resolves inputs of the engine); the
// others are pure and may run on any thread.

#include <QtCore/QString>

namespace tolv {

class Engine;
struct ReplayCameraSource;
struct ReplayTransition;

// A finite decimal number ("1e3" reads 1000).
bool parseReplayNumber(const QString& text, double& value);
// A base-10 whole number that fits a signed 32-bit integer.
bool parseReplayInt(const QString& text, int& value);
// "True" or "1" (true), "False" or "0" (false), the words in any case; else
// "%1 must be True or False." with the property name.
bool parseReplayTruth(const QString& text, const QString& property, bool& value, QString& error);
// Empty or "None": no camera. "Output1" to "Output4" and "Clips" as read;
// anything else an input reference (number, -1, 0, key or title) that must
// name a Camera input, else the resolver's message or "Input %1 cannot be a
// replay camera (live inputs and Output 1-4 only).".
bool parseReplayCameraSource(const QString& text, const Engine& engine, ReplayCameraSource& source,
                             QString& error);
// "<effect>" keeps the duration; "<effect>,<ms>" sets both, 0 to 60000 ms;
// pieces after the second are ignored. "Unknown transition effect: %1" or
// "Transition duration must be 0-60000 ms.".
bool parseReplayTransition(const QString& text, ReplayTransition& transition, QString& error);

} // namespace tolv
