/*
 * Joins services by passing calls on and reshaping their results, and builds the status and
 * address texts shown around them. The functions keep no state between calls and do not depend on
 * each other's order. Failures come back as a false or empty result with a message, or as a status
 * text, never as an exception thrown here.
 */
#include "app/adapters.h"

#include "api/apiserver.h"
#include "control/ptzmanager.h"
#include "engine/settings/settings.h"
#include "titles/titlelibrary.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace tolv::app {

bool PtzVelocity::velocity(const QUuid& key, QString* error, double pan, double tilt, double zoom)
{
    // The manager takes the three speeds without the error pointer between them. All are doubles,
    // so the compiler would not notice a swapped pair.
    const FunctionResult result = ptz_->velocity(key, pan, tilt, zoom);
    if (!result.ok && error)
        *error = result.message;
    return result.ok;
}

// The returned function captures nothing, so it can be kept and called at any later time. The
// finders themselves fill in the error when they return null.
extras::TemplateLookup titleTemplateLookup()
{
    return [](const QString& reference, bool held, QString* error) -> std::optional<extras::TitleTemplateInfo> {
        const TitleTemplate* found
            = held ? titles::findBuiltInTemplate(reference, error) : titles::findTemplate(reference, error);
        if (!found)
            return std::nullopt;
        return extras::TitleTemplateInfo{found->id,         found->inputTitle(),  found->sourcePath,
                                         found->defaultFields(), found->inDurationMs(), found->outDurationMs()};
    };
}

QString handOverText(const QStringList& files)
{
    return files.isEmpty() ? QStringLiteral("come to the front") : files.join(QStringLiteral(", "));
}

QString httpApiStatus(bool enabled, bool started, quint16 listeningPort, int configuredPort, const QString& error)
{
    if (!enabled)
        return QString();
    if (started)
        return QStringLiteral("API: http://127.0.0.1:%1/api").arg(listeningPort);
    // The error goes in last: put in first, a "%1" within its text would be replaced by the port.
    return QCoreApplication::translate("main", "API 포트 %1을 열 수 없습니다: %2").arg(configuredPort).arg(error);
}

QString tcpApiStatus(bool started, quint16 listeningPort, int configuredPort, const QString& error)
{
    if (started)
        return QStringLiteral("  TCP API: %1").arg(listeningPort);
    return QStringLiteral("  ")
        + QCoreApplication::translate("main", "TCP API 포트 %1을 열 수 없습니다: %2").arg(configuredPort).arg(error);
}

void reconfigureHttpApi(bool noApi, ApiServer& server, const Settings& settings)
{
    if (noApi)
        return;
    server.setAccess(apiAccessFromSettings(settings));
}

QString testGuestAddress(const QString& link, const QString& guestVariable, const QString& relayVariable)
{
    QString address = link;
    // A link that already has "?" or "#" is continued with "&", so parameters after a "#" stay in
    // the fragment: "x#p=1" becomes "x#p=1&name=...".
    address += (link.contains(QLatin1Char('#')) || link.contains(QLatin1Char('?'))) ? QLatin1Char('&')
                                                                                      : QLatin1Char('?');
    address += QStringLiteral("name=Test%20Guest&autojoin=1&autostart=1");
    if (guestVariable == QLatin1String("stamp"))
        address += QStringLiteral("&stamp=1");
    // Text that is no number converts to 0 and adds nothing.
    if (relayVariable.toInt() == 1)
        address += QStringLiteral("&relay=1");
    return address;
}

QString maskedGuestAddress(const QString& address)
{
    // The match runs to the next "&" or the end: "p=abc&name=x" becomes "p=***&name=x".
    static const QRegularExpression password(QStringLiteral("p=[^&]*"));
    return QString(address).replace(password, QStringLiteral("p=***"));
}

} // namespace tolv::app
