#include "ui/kit/panelcontext.h"

#include "ui/kit/callfunction.h"

namespace tolv::ui {

FunctionResult PanelContext::dispatch(const QString& function, const QString& input, const QString& value) const
{
    return callFunction(engine_, function, input, value);
}

} // namespace tolv::ui
