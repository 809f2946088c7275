/*
 * Connects the engine's area callbacks to the trigger runtime and keeps the production's scripts
 * and activators. Engine events and the frame step are passed on to runtime_, which reports
 * executed calls back through the triggerExecuted signal. The fromPreset mark on each script and
 * activator decides its fate: marked entries are saved with a preset and replaced by the next one,
 * unmarked ones survive loading. Play lists live in the shared switcher state rather than here, so
 * loading a preset also has to reset their running position there.
 */
#include "control/controlarea.h"

#include "control/controlfunctions.h"
#include "control/controldefs.h"
#include "control/playlists.h"
#include "control/presetcontrol.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/switcherstate.h"
#include "engine/preset/presetdata.h"

#include <QtCore/QXmlStreamReader>

namespace tolv::control {

void PresetSection::writeInput(QXmlStreamWriter& writer, const InputItem& item) const
{
    preset::writeInputControl(writer, item);
}

void PresetSection::writeProduction(QXmlStreamWriter& writer, const PresetData& data) const
{
    preset::writePresetControl(writer, data);
}

bool PresetSection::readElement(QXmlStreamReader& reader, InputItem* item, PresetData& data) const
{
    return preset::readControlElement(reader.name(), reader.attributes(), item, data);
}

namespace {

// The preset's entries (marked), then the earlier ones that are not marked.
template <class T>
QList<T> presetThenOwn(QList<T> fromPreset, const QList<T>& current)
{
    // The list was taken by value, so marking changes this copy and not the preset it came from.
    for (T& entry : fromPreset)
        entry.fromPreset = true;
    for (const T& entry : current) {
        // Marked entries of the former preset fall away here. With a current list of A (marked)
        // and B (unmarked), a preset holding C gives C, B.
        if (!entry.fromPreset)
            fromPreset.append(entry);
    }
    return fromPreset;
}

template <class T>
QList<T> presetOnly(const QList<T>& entries)
{
    QList<T> out;
    for (const T& entry : entries) {
        if (entry.fromPreset)
            out.append(entry);
    }
    return out;
}

} // namespace

ControlArea::ControlArea(AreaContext& context) : context_(context), runtime_(context)
{
    // The runtime is a member of this object, so the captured pointer stays valid for as long as
    // the runtime can call back.
    runtime_.setExecuted([this](const QUuid& input, const QString& event, const FunctionCall& call,
                                const FunctionResult& result) { emit triggerExecuted(input, event, call, result); });
}

QString ControlArea::name() const
{
    return controlPartKey();
}

void ControlArea::registerFunctions(FunctionTable& table)
{
    registerControlFunctions(table, context_, *this);
    registerPlayListFunctions(table, context_);
    registerPtzFunctions(table, context_);
}

void ControlArea::runDue()
{
    runtime_.runDueTriggers();
}

void ControlArea::tick(TickStep step, qint64 nowMs, bool&)
{
    // The engine calls this for several steps of a frame; reacting to a single one makes the timed
    // work run once per frame. The unnamed flag is left untouched.
    if (step == TickStep::AfterFade)
        runtime_.tickControl(nowMs);
}

void ControlArea::inputEvent(const QUuid& key, const QString& event)
{
    runtime_.fireTrigger(key, event);
}

void ControlArea::queueTrigger(const QUuid& key, const QString& event, const InputTrigger& trigger, qint64 nowMs)
{
    runtime_.queue(key, event, trigger, nowMs);
}

void ControlArea::transitionStarted(const QUuid& from, const QUuid& to)
{
    runtime_.controlTransition(from, to);
}

void ControlArea::overlaysChanged()
{
    runtime_.controlOverlays();
}

void ControlArea::savePreset(PresetData& data) const
{
    ControlPart part;
    // Unmarked scripts and activators stay out of the file, or opening it elsewhere would bring
    // them in as the preset's own. The play lists carry no such mark here and are saved whole.
    part.scripts = presetOnly(scripts_);
    part.activators = presetOnly(activators_);
    part.playLists = context_.state().playLists;
    setControlPart(data, part);
}

void ControlArea::loadPreset(const PresetData& data)
{
    ControlPart part = controlPart(data);
    // A preset a caller on the network opened brings no code that would
    // run in the operator's name.
    if (data.elsewhereOnly) {
        // The merges below still run with these empty lists, so the former preset's entries go and
        // the unmarked ones stay. The play lists are taken even in this case.
        part.scripts.clear();
        part.activators.clear();
    }
    // Reset before the new lists arrive, so calls queued under the former production cannot run in
    // the new one.
    runtime_.reset();
    setScripts(presetThenOwn(part.scripts, scripts_));
    setActivators(presetThenOwn(part.activators, activators_));

    // A running list stops; an overlay it had on air is not taken off.
    SwitcherState& s = context_.mutableState();
    // A default-constructed state supplies the resting values, which keeps this reset in step with
    // the defaults of SwitcherState.
    const SwitcherState fresh;
    // A preset without play lists gets the default ones instead of an empty list.
    s.playLists = part.playLists.isEmpty() ? fresh.playLists : part.playLists;
    s.currentPlayList = fresh.currentPlayList;
    s.selectedItem = fresh.selectedItem;
    s.playListRunning = fresh.playListRunning;
    s.onAirItem = fresh.onAirItem;
    s.nextSwitchAt = fresh.nextSwitchAt;
    s.playListOverlay = fresh.playListOverlay;
    context_.changed(true);
}

void ControlArea::setScripts(const QList<ScriptDef>& scripts)
{
    // Stored before the signal, so a slot that reads scripts() already gets the new list.
    scripts_ = scripts;
    emit context_.engine().scriptsChanged();
}

void ControlArea::setActivators(const QList<ActivatorDef>& activators)
{
    activators_ = activators;
    emit context_.engine().activatorsChanged();
}

void ControlArea::takeSettingsLists(const Settings& settings)
{
    // Unmarked scripts held so far are dropped and replaced by those of the settings, so a second
    // call does not double them.
    QList<ScriptDef> scripts = presetOnly(scripts_);
    scripts += scriptsFromJson(settings.scripting.list);
    setScripts(scripts);
    QList<ActivatorDef> activators = presetOnly(activators_);
    activators += activatorsFromJson(settings.activators.list);
    setActivators(activators);
}

} // namespace tolv::control

#include "moc_controlarea.cpp"
