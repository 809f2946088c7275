/*
 * Runs the switcher's functions by name against one shared state. A call enters through dispatch,
 * which wraps execute in the areas' hooks and reports the result; execute asks the areas first and
 * the function table second. Queued calls take a shorter path through processQueue, straight to
 * execute. Changes to the state are announced by raising revision counters and then emitting
 * signals. The lookup methods turn numbers, keys and titles into inputs of that state.
 */
#include "engine/engine.h"

#include "engine/area.h"
#include "engine/areacontext.h"
#include "callers/callerinputs.h"
#include "callers/heldcalls.h"
#include "engine/preset/presetfiles.h"
#include "platform/lowpriority.h"

#include <QDebug>
#include <QThreadPool>

namespace tolv {

Engine::Engine(std::shared_ptr<Clock> clock, const Settings& settings, QObject* parent)
    : QObject(parent)
    , clock_(clock ? std::move(clock) : std::make_shared<SteadyClock>())
    , settings_(settings)
{
    // Registered so that calls and results can travel through queued signal connections; the
    // statics do it once per process.
    static const int callType = qRegisterMetaType<FunctionCall>();
    static const int resultType = qRegisterMetaType<FunctionResult>();
    Q_UNUSED(callType);
    Q_UNUSED(resultType);

    auto& buttons = state_.transitionButtons;
    buttons[0] = {QStringLiteral("Fade"), 500};
    buttons[1] = {QStringLiteral("Merge"), 1000};
    buttons[2] = {QStringLiteral("Wipe"), 1000};
    buttons[3] = {QStringLiteral("CubeZoom"), 1000};
    // Channels from kSwitchedOverlays up start with Cut; the lower ones keep the default of their
    // settings.
    for (int i = kSwitchedOverlays; i < kOverlayChannels; ++i)
        state_.overlaySettings[i].effect = QStringLiteral("Cut");

    if (settings_.switcher.overlayModel == OverlayModel::PerScene) {
        qWarning("ZEVO: overlayModel=perScene is not implemented, using output");
        settings_.switcher.overlayModel = OverlayModel::Output;
    }

    // Runs once state_ and settings_ are filled, because it also makes the areas, whose factories
    // can read both through the context.
    registerFunctions();
    // The first baseline, of a production with nothing in it, is written here.
    presetBaseline_ = std::async(std::launch::deferred, [bytes = presetContent()] { return bytes; }).share();
}

Engine::~Engine() = default;

void Engine::setSettings(const Settings& settings)
{
    settings_ = settings;
    // Any other model is replaced here as in the constructor, but without the warning.
    settings_.switcher.overlayModel = OverlayModel::Output;
    // Both counters rise before the signals, so a directly connected slot reads the new revisions.
    ++renderRevision_;
    ++stateRevision_;
    emit stateChanged();
    emit settingsChanged();
}

void Engine::changed(bool stateToo)
{
    ++renderRevision_;
    if (stateToo) {
        ++stateRevision_;
        emit stateChanged();
    }
}

void Engine::inputsDirty()
{
    ++renderRevision_;
    ++stateRevision_;
    emit inputsChanged();
    emit stateChanged();
}

// --- function table ---------------------------------------------------------

FunctionTable::Declaration Engine::reg(const QString& name, FunctionHandler handler, bool transition,
                                       FunctionTable::Registration registration)
{
    return functions_.add(registering_, name, std::move(handler), transition, registration);
}

void Engine::registerFunctions()
{
    // reg files each function under the group registering_ holds at that moment, so it is set
    // ahead of each block.
    registering_ = FunctionGroup::Core;
    registerCoreFunctions();
    registering_ = FunctionGroup::Media;
    registerMediaFunctions();
    registering_ = FunctionGroup::Presets;
    registerPresetFunctions();
    registering_ = FunctionGroup::Shell;
    registerShellFunctions();
    registering_ = FunctionGroup::DynamicSlots;
    registerDynamicSlotFunctions();
    // The areas' groups take their places between the engine's own.
    makeAreas();
}

// --- dispatch ---------------------------------------------------------------

FunctionResult Engine::execute(const FunctionCall& call)
{
    const QString name = call.function.trimmed();
    if (name.isEmpty())
        return FunctionResult::failure(QStringLiteral("Function parameter is required."));

    // The table is searched by the lower-cased name, so FADE and Fade reach the same entry.
    const QString key = name.toLower();
    // What a caller on the network without the password gives is judged by
    // what the function says its parameters carry, before anything runs;
    // the addresses it names are its own for a call carried out, and what
    // the call keeps counts for the caller's network.
    HeldAddresses held(call.untrustedPeer ? findRegistryEntry(key) : nullptr, call);
    // A refused call ends here: neither the areas nor the table see it, and carriedOut is not run.
    if (held.refusal())
        return *held.refusal();
    // Keys noted beforehand reveal new inputs whichever way they were added, by an area or a
    // handler, one or several. For other callers the set stays empty.
    QSet<QUuid> inputsBefore;
    if (call.untrustedPeer) {
        for (const InputItem& item : std::as_const(state_.inputs))
            inputsBefore.insert(item.key);
    }
    const auto carriedOut = [&](FunctionResult result) {
        held.carriedOut(result);
        // The inputs such a caller added are its network's.
        if (call.untrustedPeer) {
            // With A and B before and A, B, C and D after, C and D are noted. The result is not
            // looked at, so inputs left behind by a failed call count too.
            QList<QUuid> added;
            for (const InputItem& item : std::as_const(state_.inputs)) {
                if (!inputsBefore.contains(item.key))
                    added.append(item.key);
            }
            noteCallersInputs(added);
        }
        return result;
    };

    // A call aimed at a Mix input, or one an area's rule refuses, is
    // answered by that area.
    if (std::optional<FunctionResult> answer = routeToAreas(call))
        return carriedOut(*answer);

    if (const FunctionEntry* entry = findRegistryEntry(key)) {
        // Copy the handler: a handler may re-register functions while it runs.
        const FunctionHandler handler = entry->handler;
        return carriedOut(handler(call));
    }
    return carriedOut(FunctionResult::failure(QStringLiteral("No suitable Function could be found.")));
}

// The order matters: areas hear beforeCall, the call runs, areas hear afterCall with the keys from
// the start, placeholders are settled, the signal goes out, and only then do the areas run what
// became due.
FunctionResult Engine::dispatch(const FunctionCall& call)
{
    // Decided before the call runs, since the call itself may change whether there are
    // placeholders.
    const bool adoptionCase = hasPlaceholders() && call.origin == Origin::Operator
        && call.mix.trimmed().isEmpty()
        && call.function.trimmed().compare(QLatin1String("AddInput"), Qt::CaseInsensitive) == 0;
    const qsizetype countBefore = state_.inputs.size();
    const QUuid previewBefore = state_.preview;
    const QUuid programBefore = state_.program;

    for (Area* area : std::as_const(areaList_))
        area->beforeCall(call);
    const FunctionResult result = execute(call);
    for (Area* area : std::as_const(areaList_))
        area->afterCall(call, result, previewBefore, programBefore);

    if (result.ok) {
        if (hasPlaceholders()) {
            if (adoptionCase) {
                // Exactly one input must have been added: from 3 inputs, 4 leads to adoption,
                // while 3 or 5 leave the placeholders alone.
                if (state_.inputs.size() == countBefore + 1)
                    adoptPlaceholder(lastAddedKey_);
            } else {
                notePlaceholderTouched(call);
            }
        }
    }
    emit functionExecuted(call, result);
    for (Area* area : std::as_const(areaList_))
        area->runDue();
    return result;
}

FunctionResult Engine::dispatch(const QString& function, const QString& input, const QString& value,
                                const QString& duration, const QString& selectedName, const QString& mix,
                                Origin origin)
{
    // Fields not set below, untrustedPeer among them, keep the defaults of FunctionCall.
    FunctionCall call;
    call.function = function;
    call.input = input;
    call.value = value;
    call.duration = duration;
    call.selectedName = selectedName;
    call.mix = mix;
    call.origin = origin;
    return dispatch(call);
}

void Engine::processQueue()
{
    // A handler or slot reached from the loop may call this again; the inner call returns and the
    // outer loop takes up whatever was queued meanwhile.
    if (processingQueue_)
        return;
    processingQueue_ = true;
    // Tested again before each call: one that starts a transition holds back the rest until a
    // later processQueue.
    while (!queue_.isEmpty() && !state_.transition.running) {
        const FunctionCall call = queue_.takeFirst();
        // Uses execute rather than dispatch, so queued calls skip beforeCall, afterCall, the
        // placeholder steps and runDue.
        const FunctionResult result = execute(call);
        emit functionExecuted(call, result);
    }
    processingQueue_ = false;
}

// --- input lookup -----------------------------------------------------------

int Engine::numberOf(const QUuid& key) const
{
    // Numbers start at 1, which leaves 0 to mean not found.
    if (key.isNull())
        return 0;
    for (qsizetype i = 0; i < state_.inputs.size(); ++i) {
        if (state_.inputs[i].key == key)
            return int(i + 1);
    }
    return 0;
}

const InputItem* Engine::input(const QUuid& key) const
{
    const int n = numberOf(key);
    // Points into the input list, so adding or removing inputs can make it invalid; keep the key
    // instead.
    return n > 0 ? &state_.inputs[n - 1] : nullptr;
}

const InputItem* Engine::inputAt(int number) const
{
    if (number < 1 || number > state_.inputs.size())
        return nullptr;
    return &state_.inputs[number - 1];
}

// Tried in turn as a number, a key and a title. An input titled 12 cannot be found by that title,
// since the text is read as a number first. error is written only on failure.
QUuid Engine::resolveInput(const QString& text, QString* error) const
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return QUuid();
    };
    const QString t = text.trimmed();
    if (t.isEmpty())
        return fail(QStringLiteral("Input parameter is required."));

    bool isNumber = false;
    const int n = t.toInt(&isNumber, 10);
    if (isNumber) {
        if (n == -1) {
            // The stored key may name an input that is no longer in the list, so it is looked up
            // as well.
            if (state_.program.isNull() || !input(state_.program))
                return fail(QStringLiteral("No input in Output."));
            return state_.program;
        }
        if (n == 0) {
            if (state_.preview.isNull() || !input(state_.preview))
                return fail(QStringLiteral("No input in Preview."));
            return state_.preview;
        }
        if (const InputItem* item = inputAt(n))
            return item->key;
        return fail(QStringLiteral("Input not found: %1").arg(t));
    }

    const QUuid asKey = QUuid::fromString(t);
    // A text that reads as a key but matches no input still goes on to the titles.
    if (!asKey.isNull() && input(asKey))
        return asKey;

    for (const InputItem& item : state_.inputs) {
        // Compared exactly, case included; among equal titles the first in the list wins.
        if (item.title == t)
            return item.key;
    }
    return fail(QStringLiteral("Input not found: %1").arg(t));
}

QUuid Engine::resolveOrPreview(const QString& text, QString* error) const
{
    // Blank text, which resolveInput refuses, stands for the preview here.
    if (text.trimmed().isEmpty())
        return resolveInput(QStringLiteral("0"), error);
    return resolveInput(text, error);
}

FunctionResult Engine::addAiInput(const QString& value, Origin origin)
{
    const qsizetype before = state_.inputs.size();
    const FunctionResult added = dispatch(QStringLiteral("AddInput"), QString(), value, QString(), QString(),
                                          QString(), origin);
    // A call can succeed without adding an input; lastAddedKey_ would then still name an older
    // one, and that input would get the category.
    if (added.ok && state_.inputs.size() > before) {
        return dispatch(QStringLiteral("SetInputProperty"), lastAddedKey_.toString(QUuid::WithoutBraces),
                        QStringLiteral("Category,%1").arg(7), QString(), QString(), QString(), origin);
    }
    return added;
}

} // namespace tolv

#include "moc_engine.cpp"
