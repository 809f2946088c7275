/*
 * Hands the call straight to the engine's dispatch, leaving its three further text arguments
 * empty.
 */
#include "ui/kit/callfunction.h"

#include "engine/engine.h"

namespace tolv::ui {

FunctionResult callFunction(Engine& engine, const QString& function, const QString& input, const QString& value)
{
    return engine.dispatch(function, input, value, QString(), QString(), QString(), Origin::Operator);
}

} // namespace tolv::ui
