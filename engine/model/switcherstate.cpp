/*
 * Answers from the switcher state which inputs are on air and words the messages about the input
 * limit. inputOnAir and inputsOnAir apply the same conditions and must be changed together, or a
 * key could be on air for one and not for the other.
 */
#include "engine/model/switcherstate.h"

namespace tolv {

bool inputOnAir(const SwitcherState& state, const QUuid& key)
{
    // Without this the null key would match an empty programme.
    if (key.isNull())
        return false;
    if (state.program == key)
        return true;
    if (state.transition.running && state.transition.to == key)
        return true;
    for (const OverlayChannel& channel : state.overlays) {
        if (channel.state == OverlayChannel::On && channel.key == key)
            return true;
    }
    return false;
}

QList<QUuid> inputsOnAir(const SwitcherState& state)
{
    QList<QUuid> keys;
    const auto add = [&keys](const QUuid& key) {
        // An input shown twice, say as programme and in an overlay, keeps its first place.
        if (!key.isNull() && !keys.contains(key))
            keys.append(key);
    };
    add(state.program);
    if (state.transition.running)
        add(state.transition.to);
    for (const OverlayChannel& channel : state.overlays) {
        if (channel.state == OverlayChannel::On)
            add(channel.key);
    }
    return keys;
}

QString tooManyInputsMessage()
{
    return QStringLiteral("A production holds at most %1 inputs.").arg(kMaxInputs);
}

QString inputsKeptForThisComputerMessage()
{
    // The first number is 1000 - 50 = 950; the arguments fill %1 to %3 in order.
    return QStringLiteral("Callers on the network add inputs while a production holds fewer than %1: the last %2 of "
                          "the %3 it may hold are kept for this computer.")
        .arg(kMaxInputs - kInputsKeptForThisComputer)
        .arg(kInputsKeptForThisComputer)
        .arg(kMaxInputs);
}

} // namespace tolv
