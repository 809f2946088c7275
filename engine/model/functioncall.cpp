#include "engine/model/functioncall.h"

namespace tolv {

QString successMessage()
{
    return QStringLiteral("Function completed successfully.");
}

FunctionResult FunctionResult::success(const QString& message)
{
    return {true, false, message.isEmpty() ? successMessage() : message};
}

FunctionResult FunctionResult::queuedForLater()
{
    return {true, true, QStringLiteral("Function queued (transition in progress).")};
}

FunctionResult FunctionResult::failure(const QString& message)
{
    return {false, false, message};
}

} // namespace tolv
