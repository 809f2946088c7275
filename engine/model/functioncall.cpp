#include "engine/model/functioncall.h"

#include <QUrl>

namespace tolv {

QString successMessage()
{
    return QStringLiteral("Function completed successfully.");
}

QString localFilesMessage()
{
    return QStringLiteral("Local files can be opened over the network only with an API password.");
}

QString refusedPageMessage(const QString& address)
{
    const QString scheme = QUrl(address.trimmed()).scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return QStringLiteral("Pages of this computer can be opened over the network only with an API password.");
    return localFilesMessage();
}

QString thisComputerMessage()
{
    return QStringLiteral("Addresses of this computer can be used over the network only with an API password.");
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
