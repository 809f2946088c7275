/*
 * Builds the links and relay addresses of calls, and filters the ICE candidates that the other
 * side signals. The link functions share encoded for the password or token, and lanAddressText for
 * addresses on the local network. On the signalling side, signalElsewhereOnly passes each
 * candidate line to judgeCandidate, which leaves literal addresses to candidateAddressElsewhere
 * and reports mDNS names as Named. Such a candidate leaves as a NamedCandidate, and
 * namedCandidateAt turns it into an "ice" message once an address for its name is known.
 */
#include "call/calllinks.h"

#include "platform/net/thiscomputer.h"

#include <QHostAddress>
#include <QtEndian>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <utility>

#include <arpa/inet.h>

namespace tolv::call {

namespace {

// Exactly 32 characters, so every five-bit value is a valid index. Their order is part of the room
// id: changing it would change the id of every room.
const char kBase32[] = "abcdefghijklmnopqrstuvwxyz234567";

// Every byte of the UTF-8 text but ASCII letters, digits and "-._~" as "%XX".
QString encoded(const QString& text)
{
    // Characters such as "&", "#" and "=" are encoded too, so a password cannot end its own
    // parameter early: "a&b" becomes "a%26b".
    return QString::fromLatin1(text.toUtf8().toPercentEncoding());
}

// scheme://host[:port] and the path, as display text; the port left out
// when it is the scheme's default.
QString lanAddressText(const QString& host, int port, bool https, const QString& path)
{
    QUrl url;
    url.setScheme(https ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(host, QUrl::DecodedMode);
    // The default depends on the scheme: port 443 is left out for https but written for http, and
    // port 80 the other way round.
    if (port != (https ? 443 : 80))
        url.setPort(port);
    url.setPath(path);
    return url.toDisplayString();
}

// An address as the browser reads a candidate's address (inet_pton:
// dotted decimal IPv4, the IPv6 forms); null for anything else, which the
// browser would look up as a name.
QHostAddress browserAddress(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    // inet_pton stops at the first NUL, so without this check a text with an address before a NUL
    // would be read as that address alone.
    if (bytes.isEmpty() || bytes.size() != text.size() || bytes.contains('\0'))
        return QHostAddress();
    in_addr v4{};
    // inet_pton writes network byte order while QHostAddress takes a quint32 in host order;
    // without the conversion the four octets would come out reversed on a little-endian machine.
    // The IPv6 form below is taken as 16 bytes in order and needs none.
    if (inet_pton(AF_INET, bytes.constData(), &v4) == 1)
        return QHostAddress(qFromBigEndian<quint32>(&v4.s_addr));
    in6_addr v6{};
    if (inet_pton(AF_INET6, bytes.constData(), &v6) == 1)
        return QHostAddress(reinterpret_cast<const quint8*>(&v6));
    return QHostAddress();
}

// An mDNS name as the browser gives it for a local address: labels of
// letters, digits and hyphens ending in ".local".
bool mdnsName(const QString& text)
{
    static const QRegularExpression kName(QStringLiteral("^([a-z0-9-]{1,63}\\.){1,4}local$"),
                                          QRegularExpression::CaseInsensitiveOption);
    // "$" also matches before a final line break; judgeCandidate has already refused control
    // characters when it calls this.
    return text.size() <= 253 && kName.match(text).hasMatch();
}

// How a candidate fares: passes as it is, left out, or left out until its
// name has been looked up.
enum class Fate { Pass, Drop, Named };

// An ICE candidate ("candidate:<foundation> <component> <transport>
// <priority> <address> <port> typ <type> ...", with or without the SDP's
// "a="), judged; *fields gets its fields when it is named.
Fate judgeCandidate(QStringView candidate, QStringList* fields)
{
    if (candidate.startsWith(u"a="))
        candidate = candidate.mid(2);
    if (!candidate.startsWith(u"candidate:"))
        return Fate::Drop;
    // With only printable ASCII left, a single space is the one separator, and no line break can
    // travel inside a candidate into a line that is put together again later.
    for (const QChar c : candidate) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return Fate::Drop;
    }
    // The browser splits at every single space, so an empty field would put
    // another one in the address's place.
    const QList<QStringView> split = candidate.split(u' ');
    // The size is tested first because at(6) needs the field to exist. Counting from 0, the
    // address is field 4, "typ" is field 6 and the type is field 7.
    if (split.size() < 8 || split.at(6) != u"typ"
        || std::any_of(split.begin(), split.end(), [](QStringView field) { return field.isEmpty(); }))
        return Fate::Drop;
    const QString address = split.at(4).toString();
    const QHostAddress literal = browserAddress(address);
    // A literal address is decided here for good; only text that is no literal is tried as an mDNS
    // name.
    if (!literal.isNull())
        return candidateAddressElsewhere(literal) ? Fate::Pass : Fate::Drop;
    if (!mdnsName(address))
        return Fate::Drop;
    // The fields are copied to strings because the split views point into the caller's text. The
    // name is lowered so that spellings differing only in case compare equal.
    if (fields) {
        fields->clear();
        for (QStringView field : split)
            fields->append(field.toString());
        (*fields)[4] = address.toLower();
    }
    return Fate::Named;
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
    // hash takes the message first and the key second; swapping them would give every room another
    // id.
    const QByteArray mac = QMessageAuthenticationCode::hash(QByteArrayLiteral("zevo-room:") + name.toUtf8(),
                                                            key.toUtf8(), QCryptographicHash::Sha256);
    // The first 50 bits, most significant first, five to a character.
    quint64 bits = 0;
    for (int i = 0; i < 7; ++i)
        bits = (bits << 8) | quint8(mac.at(i));
    bits >>= 6; // 56 bits read, 50 kept
    QString id(10, QChar());
    // Filled from the right, because the lowest five bits belong to the last character. If the 50
    // bits held the value 33, 33 & 31 = 1 gives "b" last, 33 >> 5 = 1 gives "b" before it, and the
    // other eight are "a".
    for (int i = 9; i >= 0; --i) {
        id[i] = QLatin1Char(kBase32[bits & 31]);
        bits >>= 5;
    }
    return id;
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
    // An IPv6 address that maps an IPv4 one is refused here as well; toIPv4Address would otherwise
    // convert it and let it match a range.
    if (address.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    const quint32 v4 = address.toIPv4Address();
    // The middle mask keeps 12 bits, so second octets 16 to 31 match: 172.31 is 0xac1f and masks
    // to 0xac10, while 172.32 is 0xac20 and does not.
    return (v4 >> 24) == 10                  // 10.0.0.0/8
        || (v4 & 0xfff00000u) == 0xac100000u // 172.16.0.0/12
        || (v4 & 0xffff0000u) == 0xc0a80000u; // 192.168.0.0/16
}

bool relayAllowsSelfSigned(const QUrl& url)
{
    // The text is only parsed, not looked up, so even "localhost" gives a null address and ends in
    // false.
    const QHostAddress host(url.host());
    if (host.isNull())
        return false;
    if (host.isLoopback())
        return true;
    return isPrivateUseIPv4(host);
}

QJsonArray withoutTurn(const QJsonArray& iceServers)
{
    QJsonArray kept;
    for (const QJsonValue& entry : iceServers) {
        // An entry that is no object becomes an empty one, has no URLs and is dropped below.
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
            // For example ["stun:a", "TURN:b", "turns:c"] leaves ["stun:a"], and a server listing
            // just the last two disappears.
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

bool candidateAddressElsewhere(const QHostAddress& address)
{
    if (!platform::net::isElsewhereAddress(address) || address.isMulticast() || address.isBroadcast())
        return false;
    bool isV4 = false;
    // isV4 is also set for an IPv4-mapped IPv6 address, so that form is judged here by its first
    // octet and does not reach the prefixes below.
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4)
        return (v4 >> 24) != 0;
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return false;
    // IPv6 addresses that lead to an IPv4 one through a tunnel or a
    // translator are judged by it.
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    const quint8* b = bytes.c;
    const auto embedded = [b](int at) { return QHostAddress(qFromBigEndian<quint32>(b + at)); };
    static constexpr quint8 kCompatible[12] = {};
    static constexpr quint8 kNat64[12] = {0x00, 0x64, 0xff, 0x9b};
    // The recursion goes one level deep, since an embedded address is IPv4 and returns before this
    // point.
    if (std::equal(b, b + 12, kCompatible) || std::equal(b, b + 12, kNat64))
        return candidateAddressElsewhere(embedded(12));
    if (b[0] == 0x20 && b[1] == 0x02)
        return candidateAddressElsewhere(embedded(2));
    return true;
}

ElsewhereSignal signalElsewhereOnly(const QJsonObject& message)
{
    ElsewhereSignal out;
    const QString type = message.value(QLatin1String("t")).toString();
    const QJsonValue sid = message.value(QLatin1String("sid"));
    // A "sid" of another type is treated as missing in "ice" messages and named candidates.
    const bool sidKept = sid.isDouble() || sid.isString();
    if (type == QLatin1String("ice")) {
        QJsonObject ice{{QStringLiteral("t"), type}};
        if (sidKept)
            ice.insert(QStringLiteral("sid"), sid);
        const QJsonValue candidate = message.value(QLatin1String("candidate"));
        // Both forms mark the end of candidates, and the difference is kept: a null stays a null,
        // a missing key stays missing.
        if (candidate.isUndefined() || candidate.isNull()) {
            if (!candidate.isUndefined())
                ice.insert(QStringLiteral("candidate"), candidate);
            out.message = ice;
            return out;
        }
        // The candidate's line, and the fields of it the page reads; a
        // field of another type, which the page would turn into text, is
        // left out, a line of another type leaves it all out.
        const QJsonObject object = candidate.toObject();
        const QJsonValue lineValue = candidate.isObject() ? object.value(QLatin1String("candidate")) : candidate;
        // An object without a "candidate" key goes on as an empty line, which passes as an end of
        // candidates; a line that is present but no string returns the empty message.
        if (!lineValue.isString() && !(candidate.isObject() && lineValue.isUndefined()))
            return out;
        const QString line = lineValue.toString();
        QStringList fields;
        const Fate fate = line.isEmpty() ? Fate::Pass : judgeCandidate(line, &fields);
        if (fate == Fate::Drop)
            return out;
        QJsonObject kept;
        if (candidate.isObject()) {
            if (!lineValue.isUndefined())
                kept.insert(QStringLiteral("candidate"), line);
            const QJsonValue mid = object.value(QLatin1String("sdpMid"));
            if (mid.isString() || mid.isNull())
                kept.insert(QStringLiteral("sdpMid"), mid);
            const QJsonValue index = object.value(QLatin1String("sdpMLineIndex"));
            // Only whole numbers from 0 to 65535 are kept. A value such as 1.5 or -1 costs the
            // candidate this field, not its passage.
            if ((index.isDouble() && index.toDouble() >= 0 && index.toDouble() <= 65535
                 && index.toDouble() == std::floor(index.toDouble()))
                || index.isNull())
                kept.insert(QStringLiteral("sdpMLineIndex"), index);
            const QJsonValue fragment = object.value(QLatin1String("usernameFragment"));
            if (fragment.isString() || fragment.isNull())
                kept.insert(QStringLiteral("usernameFragment"), fragment);
        }
        if (fate == Fate::Named) {
            NamedCandidate named;
            named.name = fields.at(4);
            named.fields = fields;
            named.sid = sidKept ? sid : QJsonValue(QJsonValue::Undefined);
            named.mid = kept.value(QLatin1String("sdpMid")).toString();
            // A missing or null index becomes -1, and a missing or null mid becomes empty, the
            // values namedCandidateAt reads as unknown.
            named.mLineIndex = kept.value(QLatin1String("sdpMLineIndex")).toInt(-1);
            named.usernameFragment = kept.value(QLatin1String("usernameFragment")).toString();
            out.named.append(named);
            return out;
        }
        ice.insert(QStringLiteral("candidate"), candidate.isObject() ? QJsonValue(kept) : QJsonValue(line));
        out.message = ice;
        return out;
    }
    if (type != QLatin1String("sdp")) {
        out.message = message;
        return out;
    }
    QJsonObject description = message.value(QLatin1String("sdp")).toObject();
    const QString sdp = description.value(QLatin1String("sdp")).toString();
    // Splitting at the line feed leaves any carriage return on its line. bare() removes it for the
    // tests only, and the untouched line is what gets copied, so the original line endings
    // survive.
    const QList<QStringView> lines = QStringView(sdp).split(u'\n');
    const auto bare = [](QStringView line) { return line.endsWith(u'\r') ? line.chopped(1) : line; };
    // The "mid" of each media section, for the candidates of a name.
    QStringList mids;
    // The mids need a pass of their own because an "a=mid:" line may come after the candidates of
    // its section. Only the first non-empty one in each section counts.
    for (QStringView line : lines) {
        line = bare(line);
        if (line.startsWith(u"m="))
            mids.append(QString());
        else if (line.startsWith(u"a=mid:") && !mids.isEmpty() && mids.last().isEmpty())
            mids.last() = line.mid(6).toString();
    }
    QString kept;
    kept.reserve(sdp.size());
    bool first = true;
    // -1 stands for the lines before the first "m=". A named candidate there has no section to
    // belong to, so it is removed without being put in the list.
    int section = -1;
    for (QStringView line : lines) {
        if (bare(line).startsWith(u"m="))
            ++section;
        if (bare(line).startsWith(u"a=candidate:")) {
            QStringList fields;
            const Fate fate = judgeCandidate(bare(line), &fields);
            if (fate == Fate::Named && section >= 0) {
                NamedCandidate named;
                named.name = fields.at(4);
                named.fields = fields;
                named.sid = sidKept ? sid : QJsonValue(QJsonValue::Undefined);
                named.mid = mids.value(section);
                named.mLineIndex = section;
                out.named.append(named);
            }
            if (fate != Fate::Pass)
                continue;
        }
        // The line feed goes before each kept line but the first, so a removed line takes its own
        // break with it. "x\r\ny\r\n" without y splits into "x\r", "y\r" and "", and comes out as
        // "x\r\n".
        if (!std::exchange(first, false))
            kept += u'\n';
        kept += line;
    }
    // Starting from copies keeps the other keys of the message and of its description; only the
    // SDP text is replaced.
    out.message = message;
    description.insert(QLatin1String("sdp"), kept);
    out.message.insert(QLatin1String("sdp"), description);
    return out;
}

QJsonObject namedCandidateAt(const NamedCandidate& candidate, const QHostAddress& address)
{
    QStringList fields = candidate.fields;
    // The address is written in without being judged, so a caller has to apply
    // candidateAddressElsewhere to what the lookup found.
    if (fields.size() > 4)
        fields[4] = address.toString();
    QJsonObject line{{QStringLiteral("candidate"), fields.join(QLatin1Char(' '))}};
    if (!candidate.mid.isEmpty())
        line.insert(QStringLiteral("sdpMid"), candidate.mid);
    // Index 0 is a real first section, hence the test against 0 inclusive; unknown values are left
    // out instead of being sent as -1 or an empty text.
    if (candidate.mLineIndex >= 0)
        line.insert(QStringLiteral("sdpMLineIndex"), candidate.mLineIndex);
    if (!candidate.usernameFragment.isEmpty())
        line.insert(QStringLiteral("usernameFragment"), candidate.usernameFragment);
    QJsonObject message{{QStringLiteral("t"), QStringLiteral("ice")}, {QStringLiteral("candidate"), line}};
    if (!candidate.sid.isUndefined())
        message.insert(QStringLiteral("sid"), candidate.sid);
    return message;
}

} // namespace tolv::call
