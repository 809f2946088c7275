#pragma once
// tolv::audio::AudioArea: the audio area of the engine.
//
// Its functions set, by name, the routing of inputs to the master and the
// buses, the buses' switches, sends, solo, levels, gains and volume fades,
// the headphones level, and each input's gains, channel and bus mixes and
// processing properties, as well as the master's processing (the audio
// functions, audiofunctions.cpp). Its frame tick advances the bus volume
// fades right after the engine has moved the input and master fades. It also
// holds the per-input settings of automatic AI mixing: it sets an input's
// audio role (a microphone or a type of background music), its AI switch and
// the pick of capture channels by function name, and lets AddInput take the
// channel pick of a new audio device input as a last field "Channels=...".
// Everything lives in the switcher state and the input items; the mixer sees
// it through the parameters computed at the next frame tick.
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
    // The audio functions, then SetAudioRole, AudioAI, AudioAIOn, AudioAIOff,
    // SetAudioInputChannels, AddInput wrapped for the channel field, and
    // SetOutputAudioProperty.
    void registerFunctions(FunctionTable& table) override;
    // BeforeFade: the bus volume fades (tickAudio).
    void tick(TickStep step, qint64 nowMs, bool& moved) override;

    // Advances the volume fade of every bus A to G that has one running; sets
    // moved when a bus volume changed.
    void tickAudio(qint64 nowMs, bool& moved);

private:
    // The audio functions, in their order (audiofunctions.cpp).
    void registerAudioFunctions(FunctionTable& table);

    FunctionResult setAudioRole(const FunctionCall& call);
    FunctionResult setAudioInputChannels(const FunctionCall& call);
    // AddInput with an optional last field "Channels=..." for audio device
    // inputs; every other call goes to the handler held.
    FunctionResult addInput(const FunctionCall& call, const FunctionHandler& held);

    AreaContext& context_;
};

} // namespace tolv::audio
