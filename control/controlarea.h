#pragma once
// tolv::control::ControlArea: the engine side of control and automation. It
// fires the inputs' triggers (triggerruntime.h: transitions, overlays, media
// ends, countdowns, playback times and audio levels queue calls that run with
// the automatic origin), runs the play lists (playlists.h), registers the
// control, play list and PTZ functions (controlfunctions.h, in that order),
// keeps the production's scripts and activators, and keeps triggers, tally
// and PTZ settings of the inputs and the production's scripts, activators and
// play lists in presets (presetcontrol.h). Its frame step after fade to black
// runs due calls, the play list's timing, the PTZ virtual input's move on
// preview and the timed and level triggers.
//
// Opening a preset stops a running play list (an overlay it put on air stays)
// and takes the preset's lists, drops the queued trigger calls; the scripts
// and activators become the preset's (marked fromPreset) followed by the
// earlier ones that are not. The settings' scripts and activators join the
// same way at start-up (takeSettingsLists).
//
// Threads: GUI thread only, like its engine; the signals (its own and the
// engine's scriptsChanged and activatorsChanged) are emitted there.

#include "control/triggerruntime.h"
#include "engine/area.h"
#include "engine/model/activatordef.h"
#include "engine/model/scriptdef.h"
#include "engine/preset/presetsection.h"

#include <QtCore/QObject>

namespace tolv {
struct Settings;
}

namespace tolv::control {

// The control elements' section of preset files (presetcontrol.h).
class PresetSection final : public preset::Section {
public:
    void writeInput(QXmlStreamWriter& writer, const InputItem& item) const override;
    void writeProduction(QXmlStreamWriter& writer, const PresetData& data) const override;
    bool readElement(QXmlStreamReader& reader, InputItem* item, PresetData& data) const override;
};

class ControlArea final : public QObject, public Area {
    Q_OBJECT

public:
    explicit ControlArea(AreaContext& context);

    QString name() const override;
    void registerFunctions(FunctionTable& table) override;
    void runDue() override;
    // After fade to black: due calls, the play list, PTZ virtual inputs, timed and level triggers.
    void tick(TickStep step, qint64 nowMs, bool& moved) override;
    void inputEvent(const QUuid& key, const QString& event) override;
    void queueTrigger(const QUuid& key, const QString& event, const InputTrigger& trigger, qint64 nowMs) override;
    void transitionStarted(const QUuid& from, const QUuid& to) override;
    void overlaysChanged() override;
    const preset::Section* presetSection() const override { return &presetSection_; }
    void savePreset(PresetData& data) const override;
    void loadPreset(const PresetData& data) override;

    const QList<ScriptDef>& scripts() const { return scripts_; }
    const QList<ActivatorDef>& activators() const { return activators_; }
    // Replace the whole list and emit the engine's signal, also when nothing changed.
    void setScripts(const QList<ScriptDef>& scripts);
    void setActivators(const QList<ActivatorDef>& activators);
    // The scripts and activators of the settings' JSON texts ("scripting/list",
    // "activators/list") after the open production's own.
    void takeSettingsLists(const Settings& settings);

    const TriggerRuntime& runtime() const { return runtime_; }

signals:
    // A queued trigger call ran or was refused; input is the input whose trigger fired.
    void triggerExecuted(const QUuid& input, const QString& event, const tolv::FunctionCall& call,
                         const tolv::FunctionResult& result);

private:
    AreaContext& context_;
    TriggerRuntime runtime_;
    PresetSection presetSection_;
    QList<ScriptDef> scripts_;
    QList<ActivatorDef> activators_;
};

} // namespace tolv::control
