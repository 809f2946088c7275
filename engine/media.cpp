// Media playback and audio state that the engine owns for every input: what
// happens when inputs go on and off air, volume fades, the reports of the
// media sources, meters and the recording status.
#include "engine/engine.h"

#include "engine/area.h"

#include <algorithm>

namespace tolv {

InputItem* Engine::mutableInput(const QUuid& key)
{
    const int n = numberOf(key);
    return n > 0 ? &state_.inputs[n - 1] : nullptr;
}

void Engine::seek(InputItem& item, qint64 ms)
{
    qint64 clamped = std::max<qint64>(ms, 0);
    if (item.duration > 0)
        clamped = std::min(clamped, item.duration);
    item.position = clamped;
    item.completed = false;
    emit mediaSeekRequested(item.key, clamped);
}

// Signals go out after the item is written: a listener may copy the state.
void Engine::play(InputItem& item)
{
    const bool rewind = item.completed;
    if (rewind) {
        item.position = 0;
        item.completed = false;
    }
    item.playing = true;
    if (rewind)
        emit mediaSeekRequested(item.key, 0);
}

void Engine::prepareForAir(InputItem& item)
{
    bool rewind = false;
    if (item.autoRestart) {
        item.position = 0;
        item.completed = false;
        rewind = true;
    }
    if (item.autoPlay) {
        if (item.completed) {
            item.position = 0;
            item.completed = false;
            rewind = true;
        }
        item.playing = true;
    }
    if (rewind)
        emit mediaSeekRequested(item.key, 0);
}

QList<QUuid> Engine::shownInputs(const QUuid& key) const
{
    // Breadth first from the input, each input once: a layer may hold an
    // input that shows others in turn, and a loop of layers ends where it
    // meets an input already taken.
    QList<QUuid> shown;
    QList<QUuid> level{key};
    for (int depth = 0; depth < kVideoLayers && !level.isEmpty(); ++depth) {
        QList<QUuid> next;
        for (const QUuid& at : std::as_const(level)) {
            const InputItem* item = input(at);
            if (!item)
                continue;
            QList<QUuid> inside;
            // A news layout shows as many layer slots as it has boxes; any
            // other input its visible layers.
            const bool hasLayout = !item->news.layout.preset.isEmpty();
            const int layerCount = hasLayout ? std::min<int>(int(item->news.layout.boxes.size()), kVideoLayers)
                                        : kVideoLayers;
            for (int i = 0; i < layerCount; ++i) {
                const VideoLayer& layer = item->video.layers[std::size_t(i)];
                if (!layer.input.isNull() && (hasLayout || layer.visible))
                    inside.append(layer.input);
            }
            if (item->type == InputType::Quote) {
                const QUuid underlay = underlayOf(*item);
                if (!underlay.isNull())
                    inside.append(underlay);
            }
            for (const QUuid& other : std::as_const(inside)) {
                if (other != key && !shown.contains(other)) {
                    shown.append(other);
                    next.append(other);
                }
            }
        }
        level = next;
    }
    return shown;
}

void Engine::goingOnAir(const QUuid& key)
{
    const InputItem* item = input(key);
    if (!item)
        return;
    const InputType type = item->type;
    for (const QUuid& other : shownInputs(key)) {
        InputItem* shownItem = mutableInput(other);
        if (shownItem && isPlayableType(shownItem->type))
            prepareForAir(*shownItem);
    }
    if (isFileMediaType(type) || (type == InputType::YouTube && !shownElsewhere(key))) {
        if (InputItem* self = mutableInput(key))
            prepareForAir(*self);
    }
}

void Engine::onAirSettled(const QList<QUuid>& keys)
{
    // What the inputs that went on or off air show inside their pictures
    // went with them.
    QList<QUuid> settled;
    for (const QUuid& key : keys) {
        if (!settled.contains(key))
            settled.append(key);
        for (const QUuid& other : shownInputs(key)) {
            if (!settled.contains(other))
                settled.append(other);
        }
    }
    // The inputs on air through the layers of what is on air itself.
    const QList<QUuid> roots = inputsOnAir(state_);
    QList<QUuid> throughLayers;
    for (const QUuid& root : roots)
        throughLayers.append(shownInputs(root));

    for (const QUuid& key : std::as_const(settled)) {
        InputItem* item = mutableInput(key);
        if (!item)
            continue;
        const bool onAir = inputOnAir(state_, key) || throughLayers.contains(key)
                           || (item->type == InputType::YouTube && shownElsewhere(key));
        if (!onAir && isPlayableType(item->type) && item->autoPause)
            item->playing = false;
        if (item->hasAudio && item->audioAuto)
            item->muted = !onAir;
    }
}

void Engine::tickMedia(qint64 nowMs, bool& moved)
{
    for (qsizetype i = 0; i < state_.inputs.size(); ++i) {
        if (!state_.inputs.at(i).volumeFade.active)
            continue;
        InputItem& item = state_.inputs[i];
        if (advanceVolumeFade(item.volumeFade, item.volume, nowMs))
            moved = true;
    }
    if (advanceVolumeFade(state_.masterFade, state_.masterVolume, nowMs))
        moved = true;
}

void Engine::reportPlayback(const QUuid& key, qint64 positionMs, qint64 durationMs)
{
    InputItem* item = mutableInput(key);
    if (!item)
        return;
    bool durationChanged = false;
    if (durationMs >= 0) {
        durationChanged = item->duration != durationMs;
        item->duration = durationMs;
    }
    if (positionMs >= 0) {
        // A looping source that goes on counting past the end is that far
        // into its next round: the remaining time follows every loop.
        if (item->loop && item->duration > 0 && positionMs > item->duration)
            positionMs %= item->duration;
        item->position = positionMs;
    }
    if (durationChanged)
        changed(true);
    emit playbackProgress();
}

void Engine::reportMediaEnded(const QUuid& key)
{
    InputItem* item = mutableInput(key);
    if (!item)
        return;
    for (Area* area : std::as_const(areaList_)) {
        if (area->mediaEnded(*item))
            return;
    }
    item = mutableInput(key);
    if (!item || item->loop)
        return;
    item->playing = false;
    item->completed = true;
    if (item->duration > 0)
        item->position = item->duration;
    changed(true);
    inputEvent(key, QStringLiteral("OnCompletion"));
}

void Engine::reportMediaError(const QUuid& key, const QString& text)
{
    InputItem* item = mutableInput(key);
    if (!item || item->mediaError == text)
        return;
    item->mediaError = text;
    changed(true);
}

void Engine::updateAudioMeters(const AudioMeterSnapshot& snapshot)
{
    for (InputItem& item : state_.inputs) {
        const std::array<float, 4> m = snapshot.inputs.value(item.key, std::array<float, 4>{});
        item.meterF1 = m[0];
        item.meterF2 = m[1];
        item.audio.meters = MeterValues{m[2], m[3]};
        item.aiLive = snapshot.ai.value(item.key);
    }
    state_.masterMeters = snapshot.master;
    state_.audioMix.master.meters = snapshot.masterInput;
    state_.headphonesMeters = snapshot.headphones;
    for (int bus = 0; bus < kAudioBuses; ++bus) {
        state_.audioMix.buses[std::size_t(bus)].meters
            = MeterValues{snapshot.busLeft[std::size_t(bus)], snapshot.busRight[std::size_t(bus)]};
    }
    emit metersChanged();
}

void Engine::setRecordingStatus(bool recording, const QString& text)
{
    if (recording && !state_.recording)
        state_.recordingStartMs = clock_->now();
    state_.recording = recording;
    if (!text.isEmpty())
        state_.recordingStatusText = text;
    changed(true);
    emit recordingChanged();
}

qint64 Engine::recordingSeconds() const
{
    if (!state_.recording)
        return 0;
    return std::max<qint64>(clock_->now() - state_.recordingStartMs, 0) / 1000;
}

} // namespace tolv
