// Placeholder inputs of a new production: the two Blank inputs that the
// operator's first added inputs replace in place. dispatch calls these after
// a successful call while placeholders exist.
#include "engine/engine.h"

#include <QSet>

namespace tolv {

// Ends the placeholder status of the input that a call names, so that a later added input no
// longer replaces it. A call with an empty Input changes nothing here, even if it acted on the
// preview.
void Engine::notePlaceholderTouched(const FunctionCall& call)
{
    const QString name = call.function.trimmed().toLower();
    const QString text = call.input.trimmed();
    if (text.isEmpty())
        return;

    // Switching an input to preview or programme keeps it a placeholder.
    static const QSet<QString> switching{
        QStringLiteral("previewinput"), QStringLiteral("activeinput"), QStringLiteral("cut"),
        QStringLiteral("cutdirect"), QStringLiteral("rovodavur"), QStringLiteral("fade"), QStringLiteral("zoom"),
        QStringLiteral("wipe"), QStringLiteral("slide"), QStringLiteral("fly"), QStringLiteral("crosszoom"),
        QStringLiteral("flyrotate"), QStringLiteral("cube"), QStringLiteral("cubezoom"),
        QStringLiteral("verticalwipe"), QStringLiteral("verticalslide"), QStringLiteral("merge"),
        QStringLiteral("wipereverse"), QStringLiteral("slidereverse"), QStringLiteral("verticalwipereverse"),
        QStringLiteral("verticalslidereverse"), QStringLiteral("barndoor"), QStringLiteral("rollerdoor"),
        QStringLiteral("alphafade"), QStringLiteral("snapshotinput"), QStringLiteral("setinputcollapsed")};
    // The prefixes cover whole families of names, so "stinger1" counts as switching without an
    // entry in the set.
    if (switching.contains(name) || name.startsWith(QLatin1String("stinger"))
        || name.startsWith(QLatin1String("transition")))
        return;

    // Text that resolves to no input gives a null key and leaves the list alone; the key of an
    // ordinary input is simply not found in it.
    const QUuid key = resolveInput(text);
    if (!key.isNull())
        placeholders_.removeAll(key);
}

void Engine::adoptPlaceholder(const QUuid& added)
{
    const InputItem* addedItem = input(added);
    if (!addedItem || addedItem->type == InputType::Replay || addedItem->type == InputType::ReplayPreview)
        return;

    // While the programme goes out, the programme placeholder stays where it is.
    const OutputState& outputs = state_.outputs;
    // Any one running output, or full screen, is enough to protect the programme placeholder.
    const bool onAir = state_.recording || outputs.recording2On || outputs.razuzOvurovOn || outputs.externalOn
        || anyStreamingActive(outputs.streams) || state_.fullscreen;

    auto inOverlay = [this](const QUuid& key) {
        for (const OverlayChannel& channel : state_.overlays) {
            if (channel.key == key)
                return true;
        }
        return false;
    };
    // forgetInput drops preview, programme and overlay references but not layers, so replacing a
    // layer's source would leave that layer with the key of a removed input.
    auto isLayerSource = [this](const QUuid& key) {
        for (const InputItem& item : std::as_const(state_.inputs)) {
            for (const VideoLayer& layer : item.video.layers) {
                if (layer.input == key)
                    return true;
            }
        }
        return false;
    };

    QUuid chosen;
    // The loop runs over a copy because it removes stale keys from placeholders_ on the way.
    const QList<QUuid> candidates = placeholders_;
    for (const QUuid& key : candidates) {
        const InputItem* item = input(key);
        if (!item || item->type != InputType::Blank) {
            placeholders_.removeAll(key);
            continue;
        }
        // These are passed over for now but stay placeholders, so a later added input can still
        // take their place.
        if (key == added || (onAir && key == state_.program) || inOverlay(key) || isLayerSource(key))
            continue;
        chosen = key;
        break;
    }
    if (chosen.isNull())
        return;

    const RunningTransition& t = state_.transition;
    // Finishing the transition hands over preview and programme, so it must come before the two
    // flags below are read.
    if (t.running && (t.from == chosen || t.to == chosen))
        finishTransitionNow();
    const bool wasProgram = state_.program == chosen;
    const bool wasPreview = state_.preview == chosen;
    const int number = numberOf(chosen);
    // With placeholders at 1 and 2 and the added input at 3, choosing 1 shifts the added input to
    // 2; numberOf is therefore asked again after the removal, and the move goes from index 1 to 0.
    state_.inputs.removeAt(number - 1);
    forgetInput(chosen);
    state_.inputs.move(numberOf(added) - 1, number - 1);
    if (wasProgram)
        state_.program = added;
    if (wasPreview)
        state_.preview = added;
    // Looked up afresh, since addedItem may not survive the changes to the list. The on-air test
    // needs the programme assigned above.
    InputItem* moved = mutableInput(added);
    if (moved->hasAudio && moved->audioAuto)
        moved->muted = !inputOnAir(state_, added);
    placeholders_.removeAll(chosen);
    inputsDirty();
}

} // namespace tolv
