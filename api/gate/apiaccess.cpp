#include "api/gate/apiaccess.h"

#include "api/gate/apiquery.h"
#include "engine/settings/settings.h"

#include "platform/net/thiscomputer.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QStringView>
#include <QtCore/QUrl>

#include <algorithm>

namespace tolv {

ApiAccess apiAccessFromSettings(const Settings& settings)
{
    ApiAccess access;
    access.lanOnly = settings.api.lanOnly;
    access.username = settings.api.username;
    access.password = settings.api.password;
    access.localWithoutLogin = settings.api.localWithoutLogin;
    access.noLoginPages = settings.api.noLoginPages.split(u'|', Qt::SkipEmptyParts);
    return access;
}

namespace {

bool isLoopback(const QHostAddress& address)
{
    return plainAddress(address).isLoopback();
}

// Host (lower case) and port of an "http://host[:port]" text; the port is
// the scheme's default when absent. Empty host when the text does not parse.
struct HostPort {
    QString host;
    int port = -1;
};

HostPort hostPortOf(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https") || scheme == QLatin1String("wss") ? 443 : 80;
    return {url.host().toLower(), url.port(defaultPort)};
}

} // namespace

bool namesThisComputer(const QByteArray& hostHeader)
{
    // Each request of a loopback client carries the same Host text, and a
    // text that names a loopback address or "localhost" names this computer
    // for good: the last such text answers at once, without parsing.
    thread_local QByteArray lastLoopbackHost;
    if (hostHeader == lastLoopbackHost)
        return true;
    const QString text = QString::fromLatin1(hostHeader.trimmed());
    if (text.isEmpty())
        return true;
    QString host;
    QString port;
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close < 0)
            return false;
        host = text.mid(1, close - 1);
        const QString after = text.mid(close + 1);
        if (!after.isEmpty()) {
            if (!after.startsWith(u':'))
                return false;
            port = after.mid(1);
        }
    } else if (text.count(u':') == 1) {
        host = text.section(u':', 0, 0);
        port = text.section(u':', 1);
    } else {
        host = text;
    }
    if (!port.isEmpty() || text.endsWith(u':')) {
        bool ok = false;
        const int number = port.toInt(&ok);
        if (!ok || number < 0 || number > 65535 || port.startsWith(u'+') || port.startsWith(u'-'))
            return false;
    }
    host = host.toLower();
    if (host.endsWith(u'.'))
        host.chop(1);
    if (host.isEmpty())
        return false;
    if (!platform::net::isThisComputer(host))
        return false;
    const QHostAddress address(host);
    if (address.isNull() ? host == QLatin1String("localhost") : plainAddress(address).isLoopback())
        lastLoopbackHost = hostHeader;
    return true;
}

bool isCrossSiteRequest(const QByteArray& host, const QByteArray& origin, const QByteArray& secFetchSite)
{
    const QByteArray site = secFetchSite.trimmed();
    if (site.compare("cross-site", Qt::CaseInsensitive) == 0)
        return true;
    if (origin.isEmpty()) {
        // "same-site" names another origin of the same site (another port or
        // sub-domain); without an Origin there is nothing to compare, so it
        // counts as another site.
        return site.compare("same-site", Qt::CaseInsensitive) == 0;
    }
    // The Origin names the page's site; the Host header names this server as
    // the browser reached it. Both must name the same host and port. An opaque
    // origin ("null") names no host and so never matches.
    const HostPort from = hostPortOf(QUrl(QString::fromLatin1(origin.trimmed()), QUrl::StrictMode));
    const QUrl self(QStringLiteral("http://") + QString::fromLatin1(host.trimmed()), QUrl::StrictMode);
    const HostPort to = hostPortOf(self);
    if (from.host.isEmpty() || to.host.isEmpty())
        return true;
    // The Host header carries no scheme: its port is 80 when absent, and an
    // Origin without a port means its scheme's default.
    return from.host != to.host || from.port != to.port;
}

bool constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    // Comparing digests hides the length as well as the contents.
    const QByteArray da = QCryptographicHash::hash(a, QCryptographicHash::Sha256);
    const QByteArray db = QCryptographicHash::hash(b, QCryptographicHash::Sha256);
    unsigned char diff = 0;
    for (qsizetype i = 0; i < da.size(); ++i)
        diff |= static_cast<unsigned char>(da[i] ^ db[i]);
    return diff == 0;
}

QByteArray basicCredentials(const QString& username, const QString& password)
{
    return QByteArrayLiteral("Basic ") + (username + u':' + password).toUtf8().toBase64();
}

bool areaListed(const QStringList& noLoginPages, const QString& area)
{
    const QList<QStringView> areas = QStringView(area).split(u'|', Qt::SkipEmptyParts);
    return std::any_of(areas.cbegin(), areas.cend(),
                       [&](QStringView name) { return noLoginPages.contains(name, Qt::CaseInsensitive); });
}

AccessVerdict checkAccess(const ApiAccess& access, const AccessRequest& request, const QString& area,
                          AreaRule rule)
{
    if (access.lanOnly && !isLanAddress(request.peer))
        return AccessVerdict::NotLocal;
    if (isCrossSiteRequest(request.host, request.origin, request.secFetchSite))
        return AccessVerdict::CrossSite;
    const bool open = access.password.isEmpty();
    if (!open && !request.authorization.isEmpty()
        && constantTimeEquals(request.authorization, basicCredentials(access.username, access.password)))
        return AccessVerdict::Allowed;
    // Without the login a request must call this computer by one of its own
    // names: a page of another site whose name a hostile name server pointed
    // at one of this computer's addresses (DNS rebinding) sends its own name,
    // and a same-origin request of such a page carries no Origin to give it
    // away.
    if (!namesThisComputer(request.host))
        return AccessVerdict::CrossSite;
    const bool exempt = rule == AreaRule::UseNoLoginList && areaListed(access.noLoginPages, area);
    if (exempt || open || (access.localWithoutLogin && isLoopback(request.peer) && !request.thisProgram))
        return AccessVerdict::Allowed;
    return AccessVerdict::LoginRequired;
}

AccessRefusal refusalOf(AccessVerdict verdict)
{
    switch (verdict) {
    case AccessVerdict::Allowed:
        return {};
    case AccessVerdict::NotLocal:
        return {403, notLocalMessage(), false};
    case AccessVerdict::CrossSite:
        return {403, crossSiteMessage(), false};
    case AccessVerdict::LoginRequired:
        return {401, loginMessage(), true};
    }
    return {};
}

QString notLocalMessage()
{
    return QStringLiteral("Access is restricted to the local network.");
}

QString crossSiteMessage()
{
    return QStringLiteral("Cross-site requests are not allowed.");
}

QString loginMessage()
{
    return QStringLiteral("Login required.");
}

QByteArray authenticateChallenge()
{
    return QByteArrayLiteral("Basic realm=\"ZEVO\"");
}

} // namespace tolv
