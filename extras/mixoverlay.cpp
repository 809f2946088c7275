/*
 * Overlay and stinger calls run here through their registered handlers with the mix list taken
 * out, while masks_ and mirrorInputs_ note which mixes show a channel. take fills these notes,
 * addToScene reads them while a scene is built, and tick clears them once the channel is off. A
 * stinger also leaves times and Mix cuts behind, which tick works off when they fall due, so
 * nothing ends or cuts between two ticks.
 */
#include "extras/mixoverlay.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/scene.h"
#include "extras/extrashelpers.h"

#include <QRegularExpression>

#include <algorithm>

namespace tolv::extras {

namespace {

// Shortest time a stinger stays on air when nothing else sets its end.
constexpr qint64 kMinStingerMs = 1000;

// The Mix inputs in input-list order (Mix n is at n - 1).
QList<QUuid> mixInputs(const SwitcherState& state)
{
    QList<QUuid> keys;
    for (const InputItem& item : state.inputs) {
        if (item.type == InputType::Mix)
            keys.append(item.key);
    }
    return keys;
}

} // namespace

bool MixOverlays::take(const FunctionCall& call, FunctionResult& result)
{
    static const QRegularExpression overlay(QStringLiteral("^OverlayInput([1-8])(In|Out|Off|Zoom|Last)?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression stinger(QStringLiteral("^Stinger([1-8])$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString function = call.function.trimmed();
    const QRegularExpressionMatch overlayMatch = overlay.match(function);
    const QRegularExpressionMatch stingerMatch = stinger.match(function);
    const bool allOff = function.compare(QLatin1String("OverlayInputAllOff"), Qt::CaseInsensitive) == 0;
    if (!overlayMatch.hasMatch() && !stingerMatch.hasMatch() && !allOff)
        return false;

    // From here on the call is claimed: a failure goes into result and the answer is still true,
    // so the Mix input's own switching does not run it a second time.
    quint32 mask = 0;
    QString error;
    if (!parseMixList(call.mix, &mask, &error)) {
        result = FunctionResult::failure(error);
        return true;
    }
    const qsizetype mixCount = mixInputs(context_.state()).size();
    for (int n = 1; n <= 15; ++n) {
        // Checked before the handler runs, so a bad mix changes nothing. With two Mix inputs, a
        // mask of 10 (bits 1 and 3) passes Mix 1 and fails with "Mix 3 not found.".
        if ((mask & (1u << n)) && n > mixCount) {
            result = FunctionResult::failure(QStringLiteral("Mix %1 not found.").arg(n));
            return true;
        }
    }

    // The handler gets the call without its mixes and so works the main overlay channel; the mixes
    // live on only in mask.
    FunctionCall copy = call;
    copy.mix.clear();
    const FunctionEntry* entry = context_.engine().findRegistryEntry(function.toLower());
    if (!entry || !entry->handler) {
        result = FunctionResult::failure(QStringLiteral("No suitable Function could be found."));
        return true;
    }
    const FunctionHandler handler = entry->handler;

    if (stingerMatch.hasMatch()) {
        result = runStinger(stingerMatch.captured(1).toInt(), mask, copy, handler);
        return true;
    }

    result = handler(copy);
    if (result.ok && overlayMatch.hasMatch()) {
        const std::size_t c = std::size_t(overlayMatch.captured(1).toInt() - 1);
        const OverlayChannel& channel = context_.state().overlays[c];
        // No mirror is needed when only the programme shows the channel, or when the handler left
        // it off. OverlayInput2In for the programme and Mix 2 stores mask 5 at index 1.
        // "OverlayInputAllOff" does not come through here; tick drops its mirrors.
        if (mask == 1u || channel.state == OverlayChannel::Off) {
            masks_[c] = 0;
            mirrorInputs_[c] = QUuid();
        } else {
            masks_[c] = mask;
            mirrorInputs_[c] = channel.key;
        }
        context_.changed(true);
    }
    return true;
}

FunctionResult MixOverlays::runStinger(int n, quint32 mask, const FunctionCall& copy, const FunctionHandler& handler)
{
    const int k = kSwitchedOverlays + n - 1; // index of overlay channel n + 8
    const OverlaySettings& settings = context_.state().overlaySettings[std::size_t(k)];
    const QUuid stingerKey = settings.stingerInput;
    const InputItem* stingerItem = context_.input(stingerKey);
    const std::optional<TitleTemplateInfo> title = titleTemplateOf(lookup_, stingerItem);
    qint64 cutDelay = 0;
    // The cut waits for the effect without a stinger input, for the in-animation of a title that
    // has one, and otherwise for the cut point. A negative cut point counts as 0, which makes the
    // cuts due at the next tick.
    if (!stingerItem)
        cutDelay = settings.effectDuration;
    else if (title && title->inDurationMs >= 1)
        cutDelay = title->inDurationMs;
    else
        cutDelay = std::max(settings.stingerCutPoint, 0);

    const qint64 now = context_.now();
    FunctionResult result = FunctionResult::success();
    // With the programme among the mixes the handler plays the stinger itself. When it fails or
    // only queues the call, no cut and no mirror is noted.
    if (mask & 1u) {
        result = handler(copy);
        if (!result.ok || result.queued)
            return result;
    } else if (stingerItem) {
        InputItem* item = context_.mutableInput(stingerKey);
        qint64 offTime = playStinger(k, *item, now);
        // A title leaves by its own out-animation, begun at the cut. With 500 ms in and 400 ms out
        // it starts at 500, and the channel is cleared at 500 + 400 + 100 = 1000 ms.
        if (title) {
            startTitleAnimation(*item, TitleAnim::In, title->inDurationMs, now);
            stingerOutAt_[std::size_t(n - 1)] = now + cutDelay;
            offTime = cutDelay + std::max<qint64>(title->outDurationMs, 1) + 100;
        }
        // An input without a length of its own, such as a still picture, stays twice the cut delay
        // but at least a second: 300 ms gives 1000, 800 ms gives 1600.
        stingerOffAt_[std::size_t(n - 1)] = offTime >= 1 ? now + offTime : now + std::max(2 * cutDelay, kMinStingerMs);
    }
    // Without a stinger input the Mix inputs still cut after the effect's length.

    for (int mix = 1; mix <= 15; ++mix) {
        // Bit 0 is left out, because the handler has already dealt with the programme.
        if (mask & (1u << mix))
            cuts_.append({mix, now + cutDelay});
    }
    if (stingerItem) {
        masks_[std::size_t(k)] = mask;
        mirrorInputs_[std::size_t(k)] = stingerKey;
    }
    context_.changed(true);
    return result;
}

qint64 MixOverlays::playStinger(int k, InputItem& stinger, qint64 nowMs)
{
    // The channel is written as fully shown, with no animation and progress 1.0, so the stinger
    // covers the picture from its first frame.
    OverlayChannel& channel = context_.mutableState().overlays[std::size_t(k)];
    channel.key = stinger.key;
    channel.state = OverlayChannel::On;
    channel.anim = OverlayAnim::None;
    channel.progress = 1.0;
    channel.lastKey = stinger.key;
    channel.onAirSinceMs = nowMs;

    // The automatic off time wins over the media's length. The answer can be below 1 when neither
    // is known; runStinger then picks a time itself.
    qint64 shown = context_.state().overlaySettings[std::size_t(k)].autoOff;
    if (isPlayableType(stinger.type)) {
        context_.engine().seek(stinger, 0);
        context_.engine().play(stinger);
        if (shown < 1)
            shown = stinger.duration;
    }
    return shown;
}

void MixOverlays::addToScene(Scene& scene) const
{
    const SwitcherState& state = context_.state();
    QList<QUuid> mixes;
    // Walked from the end so that removeAt does not shift layers still to be visited, and so that
    // prepend keeps their order: of A, B first B and then A is put in front, giving A, B.
    for (qsizetype i = scene.layers.size() - 1; i >= 0; --i) {
        const SceneLayer& layer = scene.layers.at(i);
        if (layer.channel < 1 || layer.channel > kOverlayChannels)
            continue;
        const std::size_t c = std::size_t(layer.channel - 1);
        const quint32 mask = masks_[c];
        // A mirror counts only for the input it was noted with; once the channel holds another
        // input, that layer stays in the main scene alone.
        if (mask == 0 || mirrorInputs_[c] != state.overlays[c].key)
            continue;
        if (mixes.isEmpty())
            mixes = mixInputs(state);
        // Mix inputs may have been removed since the call, so mask bits past the present list are
        // passed over.
        const int last = std::min(int(mixes.size()), 15);
        for (int n = 1; n <= last; ++n) {
            if (mask & (1u << n))
                scene.mixLayers[mixes.at(n - 1)].prepend(layer);
        }
        // Done last, because layer refers into scene.layers and is gone after the removal.
        if (!(mask & 1u))
            scene.layers.removeAt(i);
    }
}

void MixOverlays::tick(qint64 nowMs, bool& moved)
{
    const SwitcherState& state = context_.state();
    // Mirrors of channels gone off.
    for (std::size_t c = 0; c < masks_.size(); ++c) {
        if (masks_[c] != 0 && state.overlays[c].state == OverlayChannel::Off) {
            masks_[c] = 0;
            mirrorInputs_[c] = QUuid();
        }
    }

    for (int n = 1; n <= kStingers; ++n) {
        const int k = kSwitchedOverlays + n - 1;
        qint64& outAt = stingerOutAt_[std::size_t(n - 1)];
        // -1 means nothing is pending. A time that has come is used up even when the channel no
        // longer holds a title.
        if (outAt >= 0 && nowMs >= outAt) {
            outAt = -1;
            InputItem* title = context_.mutableInput(state.overlays[std::size_t(k)].key);
            if (title && title->type == InputType::Title) {
                const std::optional<TitleTemplateInfo> found = titleTemplateOf(lookup_, title);
                startTitleAnimation(*title, TitleAnim::Out, found ? found->outDurationMs : 0, nowMs, k);
                moved = true;
            }
        }
    }

    for (int n = 1; n <= kStingers; ++n) {
        const int k = kSwitchedOverlays + n - 1;
        qint64& offAt = stingerOffAt_[std::size_t(n - 1)];
        if (offAt < 0 || nowMs < offAt)
            continue;
        // Reset before the channel is cleared, so one time ends the stinger once. A channel that
        // someone has already switched off is not cleared again.
        offAt = -1;
        if (state.overlays[std::size_t(k)].state != OverlayChannel::Off)
            context_.engine().overlayClear(k);
        context_.changed(true);
    }

    // execute may change cuts_, so the index is checked against the size in each round and the cut
    // is taken out before it runs. Cuts due together run from the last one added to the first.
    for (qsizetype i = cuts_.size() - 1; i >= 0; --i) {
        if (i >= cuts_.size() || nowMs < cuts_.at(i).dueMs)
            continue;
        const int mix = cuts_.takeAt(i).mix;
        FunctionCall cut;
        cut.function = QStringLiteral("Cut");
        cut.mix = QString::number(mix);
        cut.origin = Origin::Automatic;
        context_.engine().execute(cut);
    }
}

} // namespace tolv::extras
