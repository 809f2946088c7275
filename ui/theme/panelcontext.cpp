/*
 * Passes a window's call on to the engine as the operator's, with the remaining text arguments
 * empty.
 */
#include "ui/theme/panelcontext.h"

#include "engine/engine.h"

namespace tolv::ui {

FunctionResult PanelContext::dispatch(const QString& function, const QString& input, const QString& value) const
{
    return engine_.dispatch(function, input, value, QString(), QString(), QString(), Origin::Operator);
}

} // namespace tolv::ui
