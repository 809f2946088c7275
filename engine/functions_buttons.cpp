// The transition button setters, the snapshot requests and the dynamic slots.
#include "engine/model/effects.h"
#include "engine/engine.h"

#include "platform/files.h"
#include "engine/valuetext.h"

namespace tolv {

void Engine::registerTransitionButtonFunctions()
{
    for (int n = 1; n <= kTransitionButtons; ++n) {
        const std::size_t index = std::size_t(n - 1);
        reg(QStringLiteral("SetTransitionEffect%1").arg(n), [this, index](const FunctionCall& call) {
            const QString effect = effects::canonical(call.value);
            if (effect.isEmpty())
                return FunctionResult::failure(QStringLiteral("Unknown transition effect: %1").arg(call.value));
            state_.transitionButtons[index].effect = effect;
            changed(true);
            return FunctionResult::success();
        });
        reg(QStringLiteral("SetTransitionDuration%1").arg(n), [this, index](const FunctionCall& call) {
            const std::optional<int> ms = parseMilliseconds(call.value);
            if (!ms)
                return FunctionResult::failure(QStringLiteral("Value must be a duration in milliseconds."));
            state_.transitionButtons[index].durationMs = *ms;
            changed(true);
            return FunctionResult::success();
        });
    }
}

// The render side writes the files; the engine only announces the requests,
// and the call is answered once the file is written or cannot be (a full
// queue of snapshots is refused at once). A Value that cannot name a file
// (a folder, a control character) is refused before anything is announced;
// an empty one asks for the default name.
void Engine::registerSnapshotFunctions()
{
    const auto badName = [](const QString& value) {
        const QString name = value.trimmed();
        return !name.isEmpty() && platform::files::userFilePath(name, QStringLiteral("/")).isEmpty();
    };
    const auto refusal = [](const QString& value) {
        return FunctionResult::failure(
            QStringLiteral("Snapshot file cannot be written: %1 (%2)").arg(value.trimmed(), QStringLiteral("not a file name")));
    };
    // A caller on the network without the password names a file, never a
    // path: it goes where a plain name goes.
    const auto pathFromNetwork = [](const FunctionCall& call) {
        return call.untrustedPeer && !call.value.trimmed().isEmpty() && !platform::files::isPlainFileName(call.value);
    };
    // The answer the receiver gave at once (a refusal), else the one to come.
    const auto answerOf = [](const std::shared_ptr<PendingResult>& answer) {
        return answer->finished() ? answer->result()
                                  : FunctionResult::pendingOn(answer, QStringLiteral("Snapshot queued."));
    };
    reg(QStringLiteral("Snapshot"), [badName, refusal, pathFromNetwork, answerOf, this](const FunctionCall& call) {
        if (pathFromNetwork(call))
            return FunctionResult::failure(localFilesMessage());
        if (badName(call.value))
            return refusal(call.value);
        const auto answer = std::make_shared<PendingResult>();
        emit snapshotRequested(call.value.trimmed(), call.untrustedPeer, answer, call.peer);
        return answerOf(answer);
    }).carries(Parameter::Value, CarriesPath, {}, localFilesMessage());
    reg(QStringLiteral("SnapshotInput"), [badName, refusal, pathFromNetwork, answerOf, this](const FunctionCall& call) {
        QString error;
        const QUuid key = resolveOrPreview(call.input, &error);
        if (key.isNull())
            return FunctionResult::failure(error);
        if (pathFromNetwork(call))
            return FunctionResult::failure(localFilesMessage());
        if (badName(call.value))
            return refusal(call.value);
        const auto answer = std::make_shared<PendingResult>();
        emit inputSnapshotRequested(key, call.value.trimmed(), call.untrustedPeer, answer, call.peer);
        return answerOf(answer);
    }).carries(Parameter::Value, CarriesPath, {}, localFilesMessage());
}

// Registered after every other group; the texts are stored as sent, up to
// kMaxFreeTextLength characters.
void Engine::registerDynamicSlotFunctions()
{
    for (int n = 1; n <= kDynamicSlots; ++n) {
        const std::size_t index = std::size_t(n - 1);
        reg(QStringLiteral("SetDynamicInput%1").arg(n), [this, index](const FunctionCall& call) {
            dynamicInputs_[index] = cutFreeText(call.value);
            changed(true);
            return FunctionResult::success();
        }).carries(Parameter::Value, CarriesText);
        reg(QStringLiteral("SetDynamicValue%1").arg(n), [this, index](const FunctionCall& call) {
            dynamicValues_[index] = cutFreeText(call.value);
            changed(true);
            return FunctionResult::success();
        }).carries(Parameter::Value, CarriesText);
    }
}

QString Engine::dynamicInput(int index) const
{
    return index >= 0 && index < kDynamicSlots ? dynamicInputs_[std::size_t(index)] : QString();
}

QString Engine::dynamicValue(int index) const
{
    return index >= 0 && index < kDynamicSlots ? dynamicValues_[std::size_t(index)] : QString();
}

} // namespace tolv
