#include "api/apiaccess.h"

#include "api/apiquery.h"
#include "engine/settings/settings.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QUrl>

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
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        bool mapped = false;
        const quint32 v4 = address.toIPv4Address(&mapped);
        if (mapped)
            return QHostAddress(v4).isLoopback();
    }
    return address.isLoopback();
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

bool isCrossSiteRequest(const QByteArray& host, const QByteArray& origin, const QByteArray& secFetchSite)
{
    if (secFetchSite.trimmed().compare("cross-site", Qt::CaseInsensitive) == 0)
        return true;
    if (origin.isEmpty())
        return false;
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

AccessVerdict checkAccess(const ApiAccess& access, const AccessRequest& request, const QString& area,
                          AreaRule rule)
{
    if (access.lanOnly && !isLanAddress(request.peer))
        return AccessVerdict::NotLocal;
    if (isCrossSiteRequest(request.host, request.origin, request.secFetchSite))
        return AccessVerdict::CrossSite;
    if (rule == AreaRule::UseNoLoginList && access.noLoginPages.contains(area, Qt::CaseInsensitive))
        return AccessVerdict::Allowed;
    if (access.password.isEmpty())
        return AccessVerdict::Allowed;
    if (access.localWithoutLogin && isLoopback(request.peer))
        return AccessVerdict::Allowed;
    if (constantTimeEquals(request.authorization, basicCredentials(access.username, access.password)))
        return AccessVerdict::Allowed;
    return AccessVerdict::LoginRequired;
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
