// SetInputCollapsed and InputPreviewShowHide: the functions of the input
// tiles' shell. The first folds an input's tile; the second only asks the
// windows, through a signal, to open or close the input's preview window.
#include "engine/engine.h"

namespace tolv {

void Engine::registerShellFunctions()
{
    reg(QStringLiteral("SetInputCollapsed"), [this](const FunctionCall& call) {
        QString error;
        const QUuid key = resolveOrPreview(call.input, &error);
        if (key.isNull())
            return FunctionResult::failure(error);
        InputItem& item = *mutableInput(key);
        const QString value = call.value.trimmed();
        bool collapse = !item.collapsed;
        if (value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || value == QLatin1String("1"))
            collapse = true;
        else if (value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || value == QLatin1String("0"))
            collapse = false;
        else if (!value.isEmpty())
            return FunctionResult::failure(QStringLiteral("Value must be True, False or empty (toggle)."));
        if (collapse != item.collapsed) {
            item.collapsed = collapse;
            inputsDirty();
        }
        return FunctionResult::success();
    });
    reg(QStringLiteral("InputPreviewShowHide"), [this](const FunctionCall& call) {
        QString error;
        const QUuid key = resolveOrPreview(call.input, &error);
        if (key.isNull())
            return FunctionResult::failure(error);
        emit inputPreviewToggleRequested(key);
        return FunctionResult::success();
    });
}

} // namespace tolv
