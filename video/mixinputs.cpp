// Mix inputs: small switchers inside the production, each with its own
// preview and active input, effect and duration. Calls sent with a Mix number
// switch them; AddInput's Mix kind makes them.
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/effects.h"
#include "engine/model/inputitem.h"
#include "engine/settings/settings.h"
#include "engine/valuetext.h"
#include "video/videoarea.h"

#include <algorithm>

namespace tolv::video {

namespace {

// Serves both the limit and the title number in buildInput.
int mixCount(const SwitcherState& state)
{
    return int(std::count_if(state.inputs.cbegin(), state.inputs.cend(),
                             [](const InputItem& item) { return item.type == InputType::Mix; }));
}

} // namespace

// No value means the call is not for a Mix input and goes on to the usual handling. Once the Mix
// number is neither empty nor "0" and the later areas decline, the answer is final: even an
// unreadable number yields a failure result instead of being passed on.
std::optional<FunctionResult> VideoArea::routeCall(const FunctionCall& call)
{
    const QString mix = call.mix.trimmed();
    if (mix.isEmpty() || mix == QLatin1String("0"))
        return std::nullopt;
    // The areas before this one have declined the call already; those after
    // it see it before the Mix input does.
    const QList<Area*>& areas = context_.areas();
    for (qsizetype i = areas.indexOf(this) + 1; i < areas.size(); ++i) {
        if (std::optional<FunctionResult> answer = areas.at(i)->routeCall(call))
            return answer;
    }
    return executeMix(call);
}

// The return value says whether the kind was recognised, not whether it worked: a refusal for too
// many Mix inputs also returns true, with error set.
bool VideoArea::buildInput(const QString& kind, const QString&, InputItem& item, QString& error)
{
    if (!isWord(kind, "Mix"))
        return false;
    const int count = mixCount(context_.state());
    if (count >= kMaxMixInputs) {
        error = QStringLiteral("At most %1 Mix inputs.").arg(kMaxMixInputs);
        return true;
    }
    item.type = InputType::Mix;
    // Titles start at 2 while call numbers start at 1: the first Mix input is titled "Mix2" but is
    // reached as Mix 1 through mixInput.
    item.title = QStringLiteral("Mix%1").arg(count + 2);
    return true;
}

// AddInput must already be in the table when this runs; otherwise there is nothing to wrap and the
// table stays as it is. The new handler keeps a pointer to this area's context, so the area must
// outlive the table's use of it.
void VideoArea::wrapAddInput(FunctionTable& table)
{
    const FunctionEntry* entry = table.find(QStringLiteral("addinput"));
    if (!entry)
        return;
    AreaContext* context = &context_;
    table.add(
        FunctionGroup::Video, QStringLiteral("AddInput"),
        [context, earlier = entry->handler](const FunctionCall& call) {
            const QString kind = call.value.section(QLatin1Char('|'), 0, 0).trimmed();
            if (!isWord(kind, "Mix"))
                return earlier(call);
            // The engine appends it (buildInput above) with the switches
            // of new inputs; a Mix input plays nothing of its own and
            // follows no automatic audio.
            Engine& engine = context->engine();
            const FunctionResult result = engine.addInput(call);
            if (result.ok) {
                // The flags can be cleared only after the engine has added the input, and only on
                // success, when lastAddedKey() names the new one.
                if (InputItem* item = context->mutableInput(engine.lastAddedKey()))
                    item->autoPlay = item->autoRestart = item->autoPause = item->audioAuto = false;
            }
            return result;
        },
        false, FunctionTable::Replaces);
}

// Numbers count Mix inputs in list order, from 1: among camera, Mix, image, Mix, number 2 is the
// fourth input. The number is therefore a position, not an identity, and shifts when an earlier
// Mix input goes away; transitions store the key instead.
InputItem* VideoArea::mixInput(int n) const
{
    int seen = 0;
    for (const InputItem& item : context_.state().inputs) {
        // The type test has to come first, so that seen advances for Mix inputs alone.
        if (item.type == InputType::Mix && ++seen == n)
            return context_.mutableInput(item.key);
    }
    return nullptr;
}

bool VideoArea::finishMixTransitions(InputItem& mix)
{
    bool finished = false;
    // Walking backwards keeps the indexes still to be visited valid after removeAt.
    for (qsizetype i = mixTransitions_.size() - 1; i >= 0; --i) {
        const MixTransition& t = mixTransitions_.at(i);
        if (t.input != mix.key)
            continue;
        // Both fields are copied out of t before removeAt, which ends the reference. A transition
        // from A to B leaves B active and A in the preview.
        mix.video.mixActive = t.target;
        mix.video.mixPreview = t.base;
        mixTransitions_.removeAt(i);
        finished = true;
    }
    return finished;
}

// A null key means failure, with the reason in error. previewFallback decides whether a call
// without an input may use the Mix preview: switches allow it, while calls that set the preview or
// the active input must name one.
QUuid VideoArea::mixTarget(const InputItem& mix, const FunctionCall& call, bool previewFallback, QString& error) const
{
    const QString text = call.input.trimmed();
    if (!text.isEmpty()) {
        const QUuid key = context_.resolveInput(text, &error);
        if (key == mix.key) {
            error = QStringLiteral("A Mix cannot show itself.");
            return QUuid();
        }
        return key;
    }
    if (!previewFallback) {
        error = QStringLiteral("Input parameter is required.");
        return QUuid();
    }
    // The stored preview key may no longer belong to an existing input, so it is looked up before
    // use.
    if (!context_.input(mix.video.mixPreview)) {
        error = QStringLiteral("No input in the Mix Preview.");
        return QUuid();
    }
    return mix.video.mixPreview;
}

FunctionResult VideoArea::switchMix(InputItem& mix, const FunctionCall& call, const QString& effect, int durationMs)
{
    // A running transition ends first, also when the switch then fails.
    const bool finished = finishMixTransitions(mix);
    QString error;
    // Has to follow finishMixTransitions, which swaps the preview. If a transition from A to B is
    // running and the call names no input, B is now active and A in the preview, so this switch
    // goes back to A.
    const QUuid target = mixTarget(mix, call, true, error);
    if (target.isNull()) {
        // Ending the running transition has already altered the Mix, so the change is announced
        // even though the switch itself fails.
        if (finished)
            context_.changed(true);
        return FunctionResult::failure(error);
    }
    if (effect == QLatin1String("Cut") || durationMs <= 0) {
        // The preview must take the old active input before that is overwritten. The target is a
        // copy of the key, so it survives even when it came from the preview.
        mix.video.mixPreview = mix.video.mixActive;
        mix.video.mixActive = target;
    } else {
        // Active and preview keep their values here; finishMixTransitions writes them from base
        // and target. Because that ran above, a Mix input has no other transition in the list at
        // this point.
        MixTransition t;
        t.input = mix.key;
        t.base = mix.video.mixActive;
        t.target = target;
        t.effect = effect;
        t.start = context_.now();
        t.duration = durationMs;
        mixTransitions_.append(t);
    }
    context_.changed(true);
    return FunctionResult::success();
}

FunctionResult VideoArea::executeMix(const FunctionCall& call)
{
    bool ok = false;
    const int n = call.mix.trimmed().toInt(&ok, 10);
    // Besides text that is no number, this catches forms such as "00", which routeCall does not
    // treat as 0.
    if (!ok || n < 1) {
        return FunctionResult::failure(
            QStringLiteral("Mix must be 0 (main) or the number of a Mix input (1-%1).").arg(kMaxMixInputs));
    }
    InputItem* mix = mixInput(n);
    if (!mix)
        return FunctionResult::failure(QStringLiteral("Mix %1 not found.").arg(n));

    const QString name = call.function.trimmed();
    QString error;
    if (isWord(name, "PreviewInput")) {
        const QUuid target = mixTarget(*mix, call, false, error);
        if (target.isNull())
            return FunctionResult::failure(error);
        mix->video.mixPreview = target;
    } else if (isWord(name, "ActiveInput") || isWord(name, "CutDirect")) {
        // The target is resolved before the running transition is ended, so a bad input leaves
        // that transition going, unlike in switchMix.
        const QUuid target = mixTarget(*mix, call, false, error);
        if (target.isNull())
            return FunctionResult::failure(error);
        finishMixTransitions(*mix);
        mix->video.mixActive = target;
    } else if (isWord(name, "SetTransitionEffect1")) {
        const QString effect = effects::canonical(call.value);
        // An unknown name comes back empty. Stingers are refused here and in the last branch, so
        // neither way starts one on a Mix input.
        if (effect.isEmpty() || effects::isStinger(effect))
            return FunctionResult::failure(QStringLiteral("Unknown transition effect: %1").arg(call.value));
        mix->video.mixEffect = effect;
    } else if (isWord(name, "SetTransitionDuration1")) {
        const std::optional<int> ms = parseMilliseconds(call.value);
        if (!ms)
            return FunctionResult::failure(QStringLiteral("Value must be a duration in milliseconds."));
        mix->video.mixDuration = *ms;
    } else if (isWord(name, "Cut")) {
        // The switching branches return directly, since switchMix announces the change itself.
        return switchMix(*mix, call, QStringLiteral("Cut"), 0);
    } else if (isWord(name, "Transition1")) {
        return switchMix(*mix, call, mix->video.mixEffect, mix->video.mixDuration);
    } else {
        // Any other function name is tried as the name of an effect, which then runs once without
        // altering the effect stored in the Mix.
        const QString effect = effects::canonical(name);
        if (effect.isEmpty() || effects::isStinger(effect))
            return FunctionResult::failure(QStringLiteral("Function %1 is not available for Mix inputs.").arg(name));
        // Without a duration in the call, the general setting applies, not the Mix's own
        // mixDuration, which Transition1 uses. A result of 0 makes switchMix cut.
        int duration = context_.settings().defaultTransitionMs;
        if (!call.duration.trimmed().isEmpty()) {
            const std::optional<int> ms = parseMilliseconds(call.duration);
            if (!ms)
                return FunctionResult::failure(QStringLiteral("Duration must be a number of milliseconds."));
            duration = *ms;
        }
        return switchMix(*mix, call, effect, duration);
    }
    // Reached by the branches that only set a value; their failures have returned earlier, without
    // announcing a change.
    context_.changed(true);
    return FunctionResult::success();
}

} // namespace tolv::video
