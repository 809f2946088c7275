#include "engine/model/switcherstate.h"

namespace tolv {

bool inputOnAir(const SwitcherState& state, const QUuid& key)
{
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

QString tooManyInputsMessage()
{
    return QStringLiteral("A production holds at most %1 inputs.").arg(kMaxInputs);
}

} // namespace tolv
