/*
 * Turns the address typed for another room into the socket URL to connect to. An address is first
 * tried as a relay link, with a room in its path, and is otherwise taken as a direct address.
 * Comparing two destinations runs both through the same steps.
 */
#include "call/area/connectaddress.h"

#include "callers/secretdestination.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace tolv::call {

QString relayBaseUrl(const QString& address)
{
    QString text = address.trimmed();
    if (text.isEmpty())
        return QString();
    if (!text.contains(QLatin1String("://")))
        text.prepend(QStringLiteral("https://"));
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return QString();
    QUrl base;
    base.setScheme(scheme);
    base.setHost(url.host());
    const int port = url.port();
    // Dropping the scheme's usual port gives one text for one relay: https with 443 loses the
    // port, with 8443 it keeps it.
    if (port > 0 && port != (scheme == QLatin1String("https") ? 443 : 80))
        base.setPort(port);
    return base.toString();
}

RelayLink parseRelayLink(const QString& link)
{
    // Needs a link with its scheme; without one, the host counts as part of the path and the
    // pattern fails.
    static const QRegularExpression kPath(QStringLiteral("^/j/([A-Za-z0-9]{6,40})/?$"));
    const QUrl url(link.trimmed(), QUrl::TolerantMode);
    const QRegularExpressionMatch match = kPath.match(url.path(QUrl::FullyDecoded));
    if (!url.isValid() || !match.hasMatch())
        return RelayLink();
    RelayLink result;
    result.base = relayBaseUrl(url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery
                                            | QUrl::RemoveFragment)
                                   .toString());
    result.room = match.captured(1).toLower();
    // The fragment goes first, then the query. It is split while still encoded, so a password
    // written as a%26b comes out whole as a&b.
    result.password = QUrlQuery(url.fragment(QUrl::FullyEncoded)).queryItemValue(QStringLiteral("p"), QUrl::FullyDecoded);
    if (result.password.isEmpty())
        result.password = QUrlQuery(url).queryItemValue(QStringLiteral("p"), QUrl::FullyDecoded);
    result.valid = !result.base.isEmpty();
    return result;
}

QUrl connectSocketUrl(const QString& address)
{
    const QString trimmed = address.trimmed();
    const RelayLink relay = parseRelayLink(trimmed);
    QUrl url;
    if (relay.valid) {
        url = QUrl(relay.base);
    } else {
        QString text = trimmed;
        if (!text.contains(QLatin1String("://"))) {
            // The scheme here only lets QUrl separate the host from a port.
            const QString host = QUrl(QStringLiteral("http://") + text).host();
            const bool plain = host == QLatin1String("127.0.0.1")
                               || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
            text.prepend(plain ? QStringLiteral("http://") : QStringLiteral("https://"));
        }
        url = QUrl(text);
        // Applies to https too: a direct address without a port goes to 8098, not 443.
        if (url.port() < 0)
            url.setPort(8098);
    }
    url.setScheme(url.scheme() == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setUserInfo(QString());
    url.setPath(QStringLiteral("/ws"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

bool sameCallDestination(const QString& before, const QString& after)
{
    // The socket URL carries no room, so two rooms on one relay differ only in this first
    // comparison. Direct addresses both give an empty room, which leaves the URLs to decide.
    return parseRelayLink(before).room == parseRelayLink(after).room
        && platform::net::sameDestination(connectSocketUrl(before), connectSocketUrl(after));
}

} // namespace tolv::call
