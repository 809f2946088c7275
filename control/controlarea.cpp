#include "control/controlarea.h"

#include "control/playlists.h"
#include "control/presetcontrol.h"
#include "engine/areacontext.h"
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
    for (T& entry : fromPreset)
        entry.fromPreset = true;
    for (const T& entry : current) {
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

QString ControlArea::name() const
{
    return controlPartKey();
}

void ControlArea::registerFunctions(FunctionTable& table)
{
    registerPlayListFunctions(table, context_);
}

void ControlArea::tick(TickStep step, qint64 nowMs, bool&)
{
    if (step == TickStep::AfterFade)
        tickPlayList(context_, nowMs);
}

void ControlArea::savePreset(PresetData& data) const
{
    ControlPart part;
    part.scripts = presetOnly(scripts_);
    part.activators = presetOnly(activators_);
    part.playLists = context_.state().playLists;
    setControlPart(data, part);
}

void ControlArea::loadPreset(const PresetData& data)
{
    const ControlPart part = controlPart(data);
    setScripts(presetThenOwn(part.scripts, scripts_));
    setActivators(presetThenOwn(part.activators, activators_));

    // A running list stops; an overlay it had on air is not taken off.
    SwitcherState& s = context_.mutableState();
    const SwitcherState fresh;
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
    scripts_ = scripts;
    emit scriptsChanged();
}

void ControlArea::setActivators(const QList<ActivatorDef>& activators)
{
    activators_ = activators;
    emit activatorsChanged();
}

} // namespace tolv::control

#include "moc_controlarea.cpp"
