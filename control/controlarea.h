#pragma once
// tolv::control::ControlArea: the engine side of control and automation. So
// far it runs the play lists (playlists.h: the thirteen play list functions
// and, on the frame tick after fade to black, the play list's timing), keeps
// the production's scripts and activators, and keeps triggers, tally and PTZ
// settings of the inputs and the production's scripts, activators and play
// lists in presets (presetcontrol.h). Nothing fires triggers, runs scripts or
// drives devices yet.
//
// Opening a preset stops a running play list (an overlay it put on air stays)
// and takes the preset's lists; the scripts and activators become the
// preset's (marked fromPreset) followed by the earlier ones that are not.
//
// Threads: GUI thread only, like its engine; the signals are emitted there.

#include "engine/area.h"
#include "engine/model/activatordef.h"
#include "engine/model/scriptdef.h"
#include "engine/preset/presetsection.h"

#include <QtCore/QObject>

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
    explicit ControlArea(AreaContext& context) : context_(context) {}

    QString name() const override;
    void registerFunctions(FunctionTable& table) override;
    // After fade to black: the play list's timing.
    void tick(TickStep step, qint64 nowMs, bool& moved) override;
    const preset::Section* presetSection() const override { return &presetSection_; }
    void savePreset(PresetData& data) const override;
    void loadPreset(const PresetData& data) override;

    const QList<ScriptDef>& scripts() const { return scripts_; }
    const QList<ActivatorDef>& activators() const { return activators_; }
    // Replace the whole list and emit their signal, also when nothing changed.
    void setScripts(const QList<ScriptDef>& scripts);
    void setActivators(const QList<ActivatorDef>& activators);

signals:
    void scriptsChanged();
    void activatorsChanged();

private:
    AreaContext& context_;
    PresetSection presetSection_;
    QList<ScriptDef> scripts_;
    QList<ActivatorDef> activators_;
};

} // namespace tolv::control
