#pragma once
// The engine function SetOutputAudioProperty, which sets the audio choice,
// audio switch, audio delay and WAV file switch of the recordings, stream
// slots, external and network outputs and the multi-recorder by name, and
// the engines list: every engine that registered these functions, held
// weakly, so that windows given no engine (the recording set-up) can reach
// the live one.
//
// Threads: the engines list is the GUI thread's: an engine made on the GUI
// thread enters it when it registers its functions, and audio2Engine reads
// it, on the GUI thread. An engine made on another thread registers the
// function in its own table and stays out of the list.

namespace tolv {

class Engine;
class FunctionTable;

// The newest engine that registered SetOutputAudioProperty and is still
// alive; null when none is.
Engine* audio2Engine();

namespace audio {

// Drops the engines that are gone from the engines list, appends this one
// (when it was made on the GUI thread), and registers SetOutputAudioProperty
// (not a transition function) in the table's second audio group. The call's
// Input is ignored; the Value is "<target>,<property>,<value>"
// (tolv::editOutputAudio). The edited copy of the engine's output
// configuration is handed to Engine::setOutputConfig only when the whole
// call succeeded.
void registerAudio2Functions(FunctionTable& table, Engine& engine);

} // namespace audio
} // namespace tolv
