#include "call/calllinks.h"

#include "platform/net/thiscomputer.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QUrlQuery>

#include <utility>

namespace tolv::call {

namespace {

const char kBase32[] = "abcdefghijklmnopqrstuvwxyz234567";

// Every byte of the UTF-8 text but ASCII letters, digits and "-._~" as "%XX".
QString encoded(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toPercentEncoding());
}

// scheme://host[:port] and the path, as display text; the port left out
// when it is the scheme's default.
QString lanAddressText(const QString& host, int port, bool https, const QString& path)
{
    QUrl url;
    url.setScheme(https ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(host, QUrl::DecodedMode);
    if (port != (https ? 443 : 80))
        url.setPort(port);
    url.setPath(path);
    return url.toDisplayString();
}

// Whether an ICE candidate ("candidate:<foundation> <component> <transport>
// <priority> <address> <port> typ <type> ...", with or without the SDP's
// "a=") connects to a literal address elsewhere.
bool candidateElsewhere(QStringView candidate)
{
    if (candidate.startsWith(u"a="))
        candidate = candidate.mid(2);
    if (!candidate.startsWith(u"candidate:"))
        return false;
    const QList<QStringView> fields = candidate.split(u' ', Qt::SkipEmptyParts);
    if (fields.size() < 6)
        return false;
    QHostAddress address;
    return address.setAddress(fields.at(4).toString()) && platform::net::isElsewhereAddress(address);
}

} // namespace

QString guestLink(const QString& host, int port, bool https, const QString& password)
{
    QString link = lanAddressText(host, port, https, QStringLiteral("/"));
    if (!password.isEmpty())
        link += QStringLiteral("?p=") + encoded(password);
    return link;
}

QString relayRoomId(const QString& key, const QString& name)
{
    const QByteArray mac = QMessageAuthenticationCode::hash(QByteArrayLiteral("zevo-room:") + name.toUtf8(),
                                                            key.toUtf8(), QCryptographicHash::Sha256);
    // The first 50 bits, most significant first, five to a character.
    quint64 bits = 0;
    for (int i = 0; i < 7; ++i)
        bits = (bits << 8) | quint8(mac.at(i));
    bits >>= 6; // 56 bits read, 50 kept
    QString id(10, QChar());
    for (int i = 9; i >= 0; --i) {
        id[i] = QLatin1Char(kBase32[bits & 31]);
        bits >>= 5;
    }
    return id;
}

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
    if (port > 0 && port != (scheme == QLatin1String("https") ? 443 : 80))
        base.setPort(port);
    return base.toString();
}

QUrl relayHostSocketUrl(const QString& address)
{
    const QString base = relayBaseUrl(address);
    if (base.isEmpty())
        return QUrl();
    QUrl url(base);
    url.setScheme(url.scheme() == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setPath(QStringLiteral("/host"));
    return url;
}

QString relayGuestLink(const QString& base, const QString& room, const QString& password)
{
    if (base.isEmpty() || room.isEmpty())
        return QString();
    QString link = base + QStringLiteral("/j/") + room;
    if (!password.isEmpty())
        link += QStringLiteral("#p=") + encoded(password);
    return link;
}

bool isPrivateUseIPv4(const QHostAddress& address)
{
    if (address.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    const quint32 v4 = address.toIPv4Address();
    return (v4 >> 24) == 10                  // 10.0.0.0/8
        || (v4 & 0xfff00000u) == 0xac100000u // 172.16.0.0/12
        || (v4 & 0xffff0000u) == 0xc0a80000u; // 192.168.0.0/16
}

bool relayAllowsSelfSigned(const QUrl& url)
{
    const QHostAddress host(url.host());
    if (host.isNull())
        return false;
    if (host.isLoopback())
        return true;
    return isPrivateUseIPv4(host);
}

RelayLink parseRelayLink(const QString& link)
{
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
            const QString host = QUrl(QStringLiteral("http://") + text).host();
            const bool plain = host == QLatin1String("127.0.0.1")
                               || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
            text.prepend(plain ? QStringLiteral("http://") : QStringLiteral("https://"));
        }
        url = QUrl(text);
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

QJsonArray withoutTurn(const QJsonArray& iceServers)
{
    QJsonArray kept;
    for (const QJsonValue& entry : iceServers) {
        QJsonObject server = entry.toObject();
        const QJsonValue urls = server.value(QLatin1String("urls"));
        // A single URL counts as a list of one; a server without URLs has none.
        QJsonArray listed;
        if (urls.isArray())
            listed = urls.toArray();
        else if (!urls.isUndefined() && !urls.isNull())
            listed.append(urls);
        QJsonArray remaining;
        for (const QJsonValue& url : listed) {
            if (!url.toString().startsWith(QLatin1String("turn"), Qt::CaseInsensitive))
                remaining.append(url);
        }
        if (remaining.isEmpty())
            continue;
        server.insert(QLatin1String("urls"), remaining);
        server.remove(QLatin1String("username"));
        server.remove(QLatin1String("credential"));
        kept.append(server);
    }
    return kept;
}

QString remoteLanLink(const QString& host, int port, bool https, const QString& page, const QString& token)
{
    if (port <= 0 || host.isEmpty())
        return QString();
    return lanAddressText(host, port, https, QLatin1Char('/') + page) + QStringLiteral("#p=") + encoded(token);
}

QString remoteRelayLink(const QString& base, const QString& page, const QString& room, const QString& token)
{
    if (base.isEmpty() || room.isEmpty())
        return QString();
    return base + QLatin1Char('/') + page + QLatin1Char('/') + room + QStringLiteral("#p=") + encoded(token);
}

QJsonObject signalElsewhereOnly(const QJsonObject& message)
{
    const QString type = message.value(QLatin1String("t")).toString();
    if (type == QLatin1String("ice")) {
        const QJsonValue candidate = message.value(QLatin1String("candidate"));
        const QString line = candidate.isObject() ? candidate.toObject().value(QLatin1String("candidate")).toString()
                                                  : candidate.toString();
        if (line.isEmpty() || candidateElsewhere(line))
            return message;
        return QJsonObject();
    }
    if (type != QLatin1String("sdp"))
        return message;
    QJsonObject description = message.value(QLatin1String("sdp")).toObject();
    const QString sdp = description.value(QLatin1String("sdp")).toString();
    QString kept;
    kept.reserve(sdp.size());
    bool first = true;
    for (QStringView line : QStringView(sdp).split(u'\n')) {
        const QStringView bare = line.endsWith(u'\r') ? line.chopped(1) : line;
        if (bare.startsWith(u"a=candidate:") && !candidateElsewhere(bare))
            continue;
        if (!std::exchange(first, false))
            kept += u'\n';
        kept += line;
    }
    QJsonObject out = message;
    description.insert(QLatin1String("sdp"), kept);
    out.insert(QLatin1String("sdp"), description);
    return out;
}

} // namespace tolv::call
