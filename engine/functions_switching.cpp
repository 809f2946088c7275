// Preview and programme selection (PreviewInput, stepping the preview,
// ActiveInput, CutDirect, Cut) and the transition functions (RovodAvur, the
// four transition buttons, one function per effect, the T-bar).
#include "engine/model/effects.h"
#include "engine/engine.h"
#include "engine/valuetext.h"

namespace tolv {

void Engine::registerSelectionFunctions()
{
    reg(QStringLiteral("PreviewInput"), [this](const FunctionCall& call) {
        QString error;
        const QUuid key = resolveInput(call.input, &error);
        if (key.isNull())
            return FunctionResult::failure(error);
        state_.preview = key;
        changed(true);
        return FunctionResult::success();
    });

    // Steps the preview through the list, wrapping at both ends.
    auto step = [this](int by) {
        return [this, by](const FunctionCall&) {
            const int n = int(state_.inputs.size());
            if (n == 0)
                return FunctionResult::failure(QStringLiteral("No inputs."));
            const int b = numberOf(state_.preview);
            const int position = b != 0 ? (b - 1 + by + n) % n : (by > 0 ? 0 : n - 1);
            state_.preview = state_.inputs[position].key;
            changed(true);
            return FunctionResult::success();
        };
    };
    reg(QStringLiteral("PreviewInputNext"), step(+1));
    reg(QStringLiteral("PreviewInputPrevious"), step(-1));

    // Puts the input on programme at once and leaves the preview alone.
    const FunctionHandler active = [this](const FunctionCall& call) {
        QString error;
        const QUuid key = resolveInput(call.input, &error);
        if (key.isNull())
            return FunctionResult::failure(error);
        finishTransitionNow();
        const QUuid before = state_.program;
        goingOnAir(key);
        transitionStarted(before, key);
        state_.program = key;
        onAirSettled({before, key});
        changed(true);
        processQueue();
        return FunctionResult::success();
    };
    reg(QStringLiteral("ActiveInput"), active, true);
    reg(QStringLiteral("CutDirect"), active, true);

    reg(QStringLiteral("Cut"), [this](const FunctionCall& call) {
        const QString text = call.input.trimmed();
        if (state_.transition.running) {
            finishTransitionNow();
            // The completed transition is the cut.
            if (text.isEmpty()) {
                processQueue();
                return FunctionResult::success();
            }
        }
        QUuid target;
        if (text.isEmpty()) {
            target = state_.preview;
            if (target.isNull() || !input(target))
                return FunctionResult::failure(QStringLiteral("No input in Preview."));
        } else {
            QString error;
            target = resolveInput(text, &error);
            if (target.isNull())
                return FunctionResult::failure(error);
        }
        const FunctionResult result = cutTo(target);
        processQueue();
        return result;
    }, true);
}

void Engine::registerTransitionFunctions()
{
    reg(QStringLiteral("RovodAvur"), [this](const FunctionCall& call) {
        return requestTransition(call, settings_.options.rovodAvurEffect, settings_.options.rovodAvurDuration,
                                 QStringLiteral("RovodAvur"), 0);
    }, true);

    for (int n = 1; n <= kTransitionButtons; ++n) {
        const QString name = QStringLiteral("Transition%1").arg(n);
        reg(name, [this, name, n](const FunctionCall& call) {
            const TransitionButton& button = state_.transitionButtons[std::size_t(n - 1)];
            return requestTransition(call, button.effect, button.durationMs, name, n);
        }, true);
    }

    for (const QString& effect : effects::menuEffects()) {
        reg(effect, [this, effect](const FunctionCall& call) {
            int duration = settings_.defaultTransitionMs;
            if (!call.duration.trimmed().isEmpty()) {
                const std::optional<int> ms = parseMilliseconds(call.duration);
                if (!ms)
                    return FunctionResult::failure(QStringLiteral("Duration must be a number of milliseconds."));
                duration = *ms;
            }
            return requestTransition(call, effect, duration, effect, 0);
        }, true);
    }

    reg(QStringLiteral("SetFader"), [this](const FunctionCall& call) { return setFader(call); });
}

} // namespace tolv
