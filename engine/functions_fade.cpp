// Fade to black and the full-screen output switch.
#include "engine/engine.h"

namespace tolv {

void Engine::registerFadeFunctions()
{
    reg(QStringLiteral("FadeToBlack"), [this](const FunctionCall&) {
        toggleFadeToBlack();
        return FunctionResult::success();
    });

    // Bare name flips the switch; "On" and "Off" set it and change nothing
    // when it already holds that value.
    auto fullscreen = [this](int mode) {
        return [this, mode](const FunctionCall&) {
            const bool wanted = mode == 0 ? !state_.fullscreen : mode > 0;
            if (state_.fullscreen != wanted) {
                state_.fullscreen = wanted;
                changed(true);
            }
            return FunctionResult::success();
        };
    };
    reg(QStringLiteral("Fullscreen"), fullscreen(0));
    reg(QStringLiteral("FullscreenOn"), fullscreen(1));
    reg(QStringLiteral("FullscreenOff"), fullscreen(-1));
}

} // namespace tolv
