#pragma once
// The one call of the news editors: a named engine function for one input,
// run as the operator's call (origin 0, which the news bar staging keys on),
// with the selected name and index the kit's callFunction does not carry;
// and the compact JSON text of the values they send.
//
// Threads: GUI thread only, like the engine.

#include "engine/model/functioncall.h"

#include <QString>

class QJsonObject;
class QUuid;

namespace tolv {

class Engine;

namespace ui {

// Runs function for the input (its key as text without braces) with the
// value, selected name and selected index; the engine's answer unchanged.
FunctionResult callForInput(Engine& engine, const QString& function, const QUuid& input,
                            const QString& value = QString(), const QString& selectedName = QString(),
                            const QString& selectedIndex = QString());
// The object as compact JSON text, no blanks.
QString compactJson(const QJsonObject& object);

} // namespace ui
} // namespace tolv
