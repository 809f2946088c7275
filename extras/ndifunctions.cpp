/*
 * Each NDI function is registered as a step that edits one input, and onNdiInput wraps the step:
 * it finds the input, runs the step, then brings the sound in line and marks the inputs changed.
 * Both source functions end in selectSource, one with the typed text and the other with a name
 * picked from the network's list. A failed step leaves the input unmarked.
 */
#include "extras/ndifunctions.h"

#include "engine/areacontext.h"
#include "engine/functiontable.h"
#include "callers/heldinputs.h"
#include "extras/extrashelpers.h"
#include "extras/inputfunctions.h"
#include "extras/ndiinputs.h"

namespace tolv::extras {

namespace {

const char* const kNotNdi = "Input %1 is not an NDI input.";

using Step = std::function<FunctionResult(InputItem&)>;

// Runs the step on the NDI input the call aims at; after a change the sound
// follows the switches and the inputs are marked changed.
FunctionResult onNdiInput(AreaContext& context, const FunctionCall& call, const Step& step)
{
    // inputOfKind has put the failure into result when it gives no item, so result is returned as
    // it stands.
    FunctionResult result;
    InputItem* item = inputOfKind(context, call, InputType::NDI, kNotNdi, &result);
    if (!item)
        return result;
    result = step(*item);
    if (!result.ok)
        return result;
    // Set after every successful step rather than in the steps, so hasAudio cannot drift from
    // ndiAudio.
    item->hasAudio = item->ndiAudio;
    context.inputsDirty();
    return result;
}

// The source rule; a title that named the old source names the new one.
// The new source is the caller's: held when it came from the network.
FunctionResult selectSource(const FunctionCall& call, InputItem& item, const QString& text)
{
    // The work is done on a copy, so a refusal further down leaves the input's source and title
    // untouched.
    InputItem chosen = item;
    const QString oldName = !chosen.ndiSource.isEmpty() ? chosen.ndiSource : chosen.ndiUrl;
    // Compared before setSource overwrites the names. A title that differs from the old source was
    // given separately and is kept.
    const bool titledAfterSource = chosen.title == oldName;
    if (!ndiinputs::setSource(text, chosen))
        return FunctionResult::failure(QStringLiteral("NDI source must be \"MACHINE (Source)\" or host:port."));
    // Asked only after setSource, because the check needs the parsed source.
    if (call.untrustedPeer && namesThisComputer(chosen))
        return FunctionResult::failure(thisComputerMessage());
    if (titledAfterSource)
        chosen.title = cutName(!chosen.ndiSource.isEmpty() ? chosen.ndiSource : chosen.ndiUrl);
    // Set both ways: a later choice by a local caller lifts the mark that a network caller's
    // choice left.
    chosen.elsewhereOnly = call.untrustedPeer;
    item = std::move(chosen);
    return FunctionResult::success();
}

} // namespace

void registerNdiFunctions(FunctionTable& table, AreaContext& context, const NdiSourceNames* names)
{
    // The handlers outlive this function, so they hold a pointer to the context and not its local
    // reference.
    AreaContext* const ctx = &context;
    auto add = [&table, ctx](const char* name, std::function<FunctionResult(const FunctionCall&, InputItem&)> step) {
        return table.add(FunctionGroup::Ndi, QLatin1String(name),
                         [ctx, step = std::move(step)](const FunctionCall& call) {
                             return onNdiInput(*ctx, call, [&](InputItem& item) { return step(call, item); });
                         });
    };

    add("NDISelectSourceByName", [](const FunctionCall& call, InputItem& item) {
        return selectSource(call, item, call.value);
    }).carries(Parameter::Value, CarriesAddress);
    table.add(FunctionGroup::Ndi, QStringLiteral("NDISelectSourceByIndex"), [ctx, names](const FunctionCall& call) {
        // The number and the list are checked before the Input is looked at.
        int index = -1;
        if (!readInteger(call.value, &index) || index < 0)
            return FunctionResult::failure(QStringLiteral("Value must be the source number (0 = the first NDI source)."));
        // An empty function counts as an empty list, so even index 0 is then answered with "0
        // found on the network".
        const QStringList found = *names ? (*names)() : QStringList();
        if (index >= found.size())
            return FunctionResult::failure(
                QStringLiteral("There is no NDI source %1 (%2 found on the network).").arg(index).arg(found.size()));
        const QString source = found.at(index);
        return onNdiInput(*ctx, call, [&call, &source](InputItem& item) { return selectSource(call, item, source); });
    });
    add("SetNDILowBandwidth", [](const FunctionCall& call, InputItem& item) { return switchField(call, item.ndiLowBandwidth); });
    // This and SetNDIAudio keep one rule from both sides: audio only needs sound. Switching audio
    // only on turns the sound on, and switching the sound off turns audio only off.
    add("SetNDIAudioOnly", [](const FunctionCall& call, InputItem& item) {
        const FunctionResult result = switchField(call, item.ndiAudioOnly);
        if (result.ok && item.ndiAudioOnly)
            item.ndiAudio = true;
        return result;
    });
    add("SetNDIAudio", [](const FunctionCall& call, InputItem& item) {
        const FunctionResult result = switchField(call, item.ndiAudio);
        if (result.ok && !item.ndiAudio)
            item.ndiAudioOnly = false;
        return result;
    });
    add("SetNDILowLatency", [](const FunctionCall& call, InputItem& item) { return switchField(call, item.ndiLowLatency); });
}

} // namespace tolv::extras
