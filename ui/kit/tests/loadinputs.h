#pragma once
// The input window tests' production: the engine's inputs replaced by new
// ones of the given types and titles, with nothing in preview or on air.
#include "engine/engine.h"
#include "engine/preset/presetdata.h"

#include <QList>
#include <QUuid>

#include <utility>

inline QList<QUuid> loadInputs(tolv::Engine& engine, const QList<std::pair<tolv::InputType, QString>>& inputs)
{
    tolv::PresetData data = engine.presetData();
    data.inputs.clear();
    QList<QUuid> keys;
    for (const auto& [type, title] : inputs) {
        tolv::InputItem item;
        item.key = QUuid::createUuid();
        item.type = type;
        item.title = title;
        data.inputs.append(item);
        keys.append(item.key);
    }
    data.preview = QUuid();
    data.active = QUuid();
    engine.loadPresetData(data, QString());
    return keys;
}
