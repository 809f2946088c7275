/*
 * Wraps an editor's request into an engine FunctionCall marked as the operator's, and turns JSON
 * objects into the one-line text that such a call carries as its value.
 */
#include "ui/news/editors/editorcalls.h"

#include "engine/engine.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace tolv::ui {

FunctionResult callForInput(Engine& engine, const QString& function, const QUuid& input, const QString& value,
                            const QString& selectedName, const QString& selectedIndex)
{
    // Fields not set here keep the defaults that FunctionCall gives them.
    FunctionCall call;
    call.function = function;
    call.input = input.toString(QUuid::WithoutBraces);
    call.value = value;
    call.selectedName = selectedName;
    call.selectedIndex = selectedIndex;
    call.origin = Origin::Operator;
    return engine.dispatch(call);
}

QString compactJson(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace tolv::ui
