// The media transport, input audio, master audio and recording functions, and
// the two guards through which functions reach one input's media or sound.
#include "engine/engine.h"

#include "engine/area.h"
#include "engine/valuetext.h"

#include <cmath>

namespace tolv {

namespace {

struct FadeValue {
    double volume = 0.0;
    int durationMs = 0;
};

// "<volume 0-100>,<milliseconds>": exactly two parts.
std::optional<FadeValue> readFade(const QString& value)
{
    const QStringList parts = value.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return std::nullopt;
    const std::optional<int> ms = parseMilliseconds(parts.at(1));
    const std::optional<double> volume = parseDecimalIn(parts.at(0), 0.0, 100.0);
    if (!ms || !volume)
        return std::nullopt;
    return FadeValue{*volume, *ms};
}

QString fadeMessage()
{
    return QStringLiteral("Value must be \"<volume 0-100>,<milliseconds>\".");
}

VolumeFade startFade(qint64 nowMs, double from, const FadeValue& fade)
{
    VolumeFade f;
    f.active = true;
    f.startMs = nowMs;
    f.durationMs = fade.durationMs;
    f.from = from;
    f.to = fade.volume;
    return f;
}

// -1 flips the flag, 1 sets it, 0 clears it.
void applyMode(bool& flag, int mode)
{
    flag = mode < 0 ? !flag : mode == 1;
}

} // namespace

FunctionResult Engine::withPlayable(const FunctionCall& call, const std::function<void(InputItem&)>& change)
{
    QString error;
    const QUuid key = resolveOrPreview(call.input, &error);
    if (key.isNull())
        return FunctionResult::failure(error);
    InputItem& item = *mutableInput(key);
    // Some inputs' transport is driven by their area (replay channels).
    for (Area* area : std::as_const(areaList_)) {
        if (std::optional<FunctionResult> answer = area->playback(call, item))
            return *answer;
    }
    if (!isPlayableType(item.type))
        return FunctionResult::failure(QStringLiteral("Input %1 is not a media file input.").arg(numberOf(key)));
    change(item);
    changed(true);
    return FunctionResult::success();
}

FunctionResult Engine::withAudio(const FunctionCall& call, const std::function<FunctionResult(InputItem&)>& handler)
{
    QString error;
    const QUuid key = resolveOrPreview(call.input, &error);
    if (key.isNull())
        return FunctionResult::failure(error);
    InputItem& item = *mutableInput(key);
    if (!item.hasAudio)
        return FunctionResult::failure(QStringLiteral("Input %1 has no audio.").arg(numberOf(key)));
    const FunctionResult result = handler(item);
    if (result.ok)
        changed(true);
    return result;
}

void Engine::registerMediaFunctions()
{
    registerPlaybackFunctions();
    registerInputAudioFunctions();
    registerMasterAudioFunctions();
}

void Engine::registerPlaybackFunctions()
{
    auto playable = [this](const char* name, std::function<void(Engine&, InputItem&)> change) {
        reg(QLatin1String(name), [this, change](const FunctionCall& call) {
            return withPlayable(call, [this, &change](InputItem& item) { change(*this, item); });
        });
    };
    playable("Play", [](Engine& e, InputItem& item) { e.play(item); });
    playable("Pause", [](Engine&, InputItem& item) { item.playing = false; });
    playable("PlayPause", [](Engine& e, InputItem& item) {
        if (item.playing)
            item.playing = false;
        else
            e.play(item);
    });
    playable("Restart", [](Engine& e, InputItem& item) {
        item.position = 0;
        item.completed = false;
        emit e.mediaSeekRequested(item.key, 0);
    });
    playable("Loop", [](Engine&, InputItem& item) { item.loop = !item.loop; });
    playable("LoopOn", [](Engine&, InputItem& item) { item.loop = true; });
    playable("LoopOff", [](Engine&, InputItem& item) { item.loop = false; });

    reg(QStringLiteral("SetPosition"), [this](const FunctionCall& call) {
        const std::optional<double> ms = parseDecimal(call.value);
        if (!ms || *ms < 0)
            return FunctionResult::failure(QStringLiteral("Value must be a position in milliseconds."));
        const qint64 position = std::llround(*ms);
        return withPlayable(call, [this, position](InputItem& item) { seek(item, position); });
    });
    reg(QStringLiteral("SetRate"), [this](const FunctionCall& call) {
        const std::optional<double> rate = parseDecimalIn(call.value, 0.1, 4.0);
        if (!rate)
            return FunctionResult::failure(QStringLiteral("Value must be a playback rate 0.1-4."));
        return withPlayable(call, [r = *rate](InputItem& item) { item.rate = r; });
    });

    struct FlagRow {
        const char* name;
        bool InputItem::*field;
        bool value;
    };
    static constexpr FlagRow kFlags[] = {
        {"AutoPlayOn", &InputItem::autoPlay, true},       {"AutoPlayOff", &InputItem::autoPlay, false},
        {"AutoPauseOn", &InputItem::autoPause, true},     {"AutoPauseOff", &InputItem::autoPause, false},
        {"AutoRestartOn", &InputItem::autoRestart, true}, {"AutoRestartOff", &InputItem::autoRestart, false},
    };
    for (const FlagRow& row : kFlags) {
        reg(QLatin1String(row.name), [this, row](const FunctionCall& call) {
            return withPlayable(call, [row](InputItem& item) { item.*(row.field) = row.value; });
        });
    }
}

void Engine::registerInputAudioFunctions()
{
    auto toggles = [this](const char* base, bool InputItem::*field, bool invert) {
        const std::pair<const char*, int> modes[] = {{"", -1}, {"On", 1}, {"Off", 0}};
        for (const auto& [suffix, mode] : modes) {
            // For Audio the flag is `muted`, so "On" clears it.
            const int applied = mode < 0 || !invert ? mode : 1 - mode;
            reg(QLatin1String(base) + QLatin1String(suffix), [this, field, applied](const FunctionCall& call) {
                return withAudio(call, [field, applied](InputItem& item) {
                    applyMode(item.*field, applied);
                    return FunctionResult::success();
                });
            });
        }
    };
    toggles("Audio", &InputItem::muted, true);
    toggles("AudioAuto", &InputItem::audioAuto, false);

    reg(QStringLiteral("SetVolume"), [this](const FunctionCall& call) {
        const std::optional<double> volume = parseDecimalIn(call.value, 0.0, 100.0);
        if (!volume)
            return FunctionResult::failure(QStringLiteral("Value must be 0-100."));
        return withAudio(call, [v = *volume](InputItem& item) {
            item.volumeFade.active = false;
            item.volume = v;
            return FunctionResult::success();
        });
    });
    reg(QStringLiteral("SetVolumeFade"), [this](const FunctionCall& call) {
        const std::optional<FadeValue> fade = readFade(call.value);
        if (!fade)
            return FunctionResult::failure(fadeMessage());
        const qint64 now = clock_->now();
        return withAudio(call, [now, f = *fade](InputItem& item) {
            item.volumeFade = startFade(now, item.volume, f);
            return FunctionResult::success();
        });
    });
    reg(QStringLiteral("SetBalance"), [this](const FunctionCall& call) {
        const std::optional<double> balance = parseDecimalIn(call.value, -1.0, 1.0);
        if (!balance)
            return FunctionResult::failure(QStringLiteral("Value must be -1 to 1."));
        return withAudio(call, [b = *balance](InputItem& item) {
            item.balance = b;
            return FunctionResult::success();
        });
    });
    toggles("Solo", &InputItem::solo, false);
}

void Engine::registerMasterAudioFunctions()
{
    reg(QStringLiteral("SetMasterVolume"), [this](const FunctionCall& call) {
        const std::optional<double> volume = parseDecimalIn(call.value, 0.0, 100.0);
        if (!volume)
            return FunctionResult::failure(QStringLiteral("Value must be 0-100."));
        state_.masterFade.active = false;
        state_.masterVolume = *volume;
        changed(true);
        return FunctionResult::success();
    });
    reg(QStringLiteral("SetMasterVolumeFade"), [this](const FunctionCall& call) {
        const std::optional<FadeValue> fade = readFade(call.value);
        if (!fade)
            return FunctionResult::failure(fadeMessage());
        state_.masterFade = startFade(clock_->now(), state_.masterVolume, *fade);
        changed(true);
        return FunctionResult::success();
    });
    reg(QStringLiteral("SetMasterGain"), [this](const FunctionCall& call) {
        const std::optional<double> gain = parseDecimalIn(call.value, 0.0, 24.0);
        if (!gain)
            return FunctionResult::failure(QStringLiteral("Value must be 0-24 (dB)."));
        state_.masterGainDb = *gain;
        changed(true);
        return FunctionResult::success();
    });
    const std::pair<const char*, int> modes[] = {{"MasterAudio", -1}, {"MasterAudioOn", 0}, {"MasterAudioOff", 1}};
    for (const auto& [name, mode] : modes) {
        // The flag is `masterMuted`: "On" clears it, "Off" sets it. (Copied by
        // an init-capture: clang before 16 cannot capture a structured binding.)
        reg(QLatin1String(name), [this, mode = mode](const FunctionCall&) {
            applyMode(state_.masterMuted, mode);
            changed(true);
            return FunctionResult::success();
        });
    }
    reg(QStringLiteral("AudioMixerShowHide"), [this](const FunctionCall&) {
        emit audioMixerToggleRequested();
        return FunctionResult::success();
    });
    reg(QStringLiteral("StartRecording"), [this](const FunctionCall&) { return startRecording(); });
    reg(QStringLiteral("StopRecording"), [this](const FunctionCall&) { return stopRecording(); });
    reg(QStringLiteral("StartStopRecording"), [this](const FunctionCall&) {
        return state_.recording ? stopRecording() : startRecording();
    });
}

FunctionResult Engine::startRecording()
{
    if (state_.recording)
        return FunctionResult::success(QStringLiteral("Already recording."));
    if (!recordingControl_)
        return FunctionResult::failure(QStringLiteral("Recording is not available."));
    QString error;
    if (recordingControl_->start(error))
        return FunctionResult::success();
    return FunctionResult::failure(error.isEmpty() ? QStringLiteral("Recording could not be started.") : error);
}

FunctionResult Engine::stopRecording()
{
    if (!state_.recording)
        return FunctionResult::success(QStringLiteral("Not recording."));
    if (recordingControl_) {
        recordingControl_->stop();
    } else {
        state_.recording = false;
        changed(true);
        emit recordingChanged();
    }
    return FunctionResult::success();
}

} // namespace tolv
