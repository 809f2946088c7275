#pragma once
// The control elements of preset files.
//
// Inside each input element, after the video and extras elements: one empty
// "trigger" per trigger of the input, then "tally" (only when a port is set
// or the number is not 1), then "ptz" (only when a PTZ setting differs from
// its default). At the production's level, after the shortcuts: "scripts"
// (one "script" each, its code as Base64 of UTF-8), "activators" and
// "playLists" (one "playList" with its "playListItem" children per list),
// each written also when empty.
//
// Reading never fails a preset: missing or malformed attributes take their
// defaults and clamps, a trigger whose event is no trigger event and a
// script without a name are dropped, an unknown PTZ device type reads as
// "None", and trigger, tally and ptz elements outside an input are ignored.
// Scripts and activators read are marked fromPreset. A "playLists" section
// replaces the one empty "Default" list the production part starts with.
//
// The production part (ControlPart) rides in PresetData::areaParts under the
// control area's name.
//
// Threads: pure functions over values; any thread.

#include "engine/model/activatordef.h"
#include "engine/model/playlist.h"
#include "engine/model/scriptdef.h"

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QStringView>

class QXmlStreamAttributes;
class QXmlStreamWriter;

namespace tolv {

struct InputItem;
struct PresetData;

namespace control {

// The production's scripts and activators (the preset's own) and play lists.
struct ControlPart {
    QList<ScriptDef> scripts;
    QList<ActivatorDef> activators;
    QList<PlayList> playLists{PlayList()};

    bool operator==(const ControlPart&) const = default;
};

// The key of the part in PresetData::areaParts: the control area's name.
QString controlPartKey();
// The part of the data; a fresh one (one empty "Default" list) when absent.
ControlPart controlPart(const PresetData& data);
void setControlPart(PresetData& data, const ControlPart& part);

} // namespace control

namespace preset {

// The input's trigger, tally and ptz elements at the writer's position.
void writeInputControl(QXmlStreamWriter& writer, const InputItem& input);
// The scripts, activators and playLists sections of the data's control part.
void writePresetControl(QXmlStreamWriter& writer, const PresetData& data);
// Reads one start element into the input being read (null outside an input)
// or the data's control part. True when the name (exact) is one of trigger,
// tally, ptz, scripts, script, activators, activator, playLists, playList
// and playListItem; false for any other, which is left to other readers.
bool readControlElement(QStringView name, const QXmlStreamAttributes& attributes, InputItem* input,
                        PresetData& data);

} // namespace preset
} // namespace tolv

Q_DECLARE_METATYPE(tolv::control::ControlPart)
