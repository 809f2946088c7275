#pragma once
// tolv::audio::AudioArea: the audio area of the engine. So far it holds the
// per-input settings of automatic AI mixing: it sets an input's audio role
// (a microphone or a type of background music), its AI switch and the pick
// of capture channels by function name, and lets AddInput take the channel
// pick of a new audio device input as a last field "Channels=...". The
// role, switch and channels live in the input items; presets and the state
// document already carry them.
//
// Threads: GUI thread only, like its engine.

#include "engine/area.h"

namespace tolv::audio {

class AudioArea final : public Area {
public:
    explicit AudioArea(AreaContext& context)
        : context_(context)
    {
    }

    QString name() const override { return QStringLiteral("audio"); }
    // SetAudioRole, AudioAI, AudioAIOn, AudioAIOff, SetAudioInputChannels,
    // and AddInput wrapped for the channel field; SetOutputAudioProperty.
    void registerFunctions(FunctionTable& table) override;

private:
    FunctionResult setAudioRole(const FunctionCall& call);
    FunctionResult setAudioInputChannels(const FunctionCall& call);
    // AddInput with an optional last field "Channels=..." for audio device
    // inputs; every other call goes to the handler held.
    FunctionResult addInput(const FunctionCall& call, const FunctionHandler& held);

    AreaContext& context_;
};

} // namespace tolv::audio
