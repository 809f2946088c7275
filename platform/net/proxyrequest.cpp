/*
 * Turns the bytes of a request head into a ProxyRequest and writes the heads that travel on in
 * both directions. parseProxyRequest cuts the head into lines with nextLine, and readTarget and
 * readAuthority split the first line's target into host, port and path. originHead builds the new
 * request line from those fields, while closingAnswerHead works on raw answer bytes and needs no
 * parsed request. Both writers drop what isHopHeader names and end with their own "Connection:
 * close". Nothing is kept between calls.
 */
#include "platform/net/proxyrequest.h"

#include <QtCore/QUrl>

namespace tolv::platform::net {

namespace {

// Folds ASCII letters of text only, so lower must already be in lower case: a capital there
// matches nothing.
bool equalsLower(QByteArrayView text, QByteArrayView lower)
{
    if (text.size() != lower.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char c = text.at(i);
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != lower.at(i))
            return false;
    }
    return true;
}

bool hasControl(QByteArrayView line)
{
    for (const char c : line) {
        // The cast keeps bytes from 0x80 up out of the first test; as a signed char they would be
        // negative and count as below 0x20.
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7f)
            return true;
    }
    return false;
}

bool isTokenChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

// A port of 1 to 65535 in plain decimal digits.
bool readPort(QByteArrayView text, quint16* port)
{
    // At most five digits keep value within 99999, so it cannot overflow. Leading zeros pass:
    // "00080" reads as 80.
    if (text.isEmpty() || text.size() > 5)
        return false;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535)
        return false;
    *port = quint16(value);
    return true;
}

// Reads "host" or "host:port" (an IPv6 address in brackets) into a host in
// its usual form and a port; the port is `defaultPort` when absent and may
// be absent only then.
bool readAuthority(QByteArrayView authority, int defaultPort, QString* host, quint16* port)
{
    QByteArrayView name;
    QByteArrayView portText;
    bool bracketed = false;
    if (authority.startsWith('[')) {
        const qsizetype close = authority.indexOf(']');
        if (close < 0)
            return false;
        name = authority.sliced(1, close - 1);
        const QByteArrayView rest = authority.sliced(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(':'))
                return false;
            portText = rest.sliced(1);
        }
        bracketed = true;
    } else {
        const qsizetype colon = authority.lastIndexOf(':');
        if (colon >= 0) {
            name = authority.first(colon);
            portText = authority.sliced(colon + 1);
            // More than one colon without brackets leaves the port ambiguous: "::1" splits into
            // ":" and "1" and is refused.
            if (name.contains(':'))
                return false;
        } else {
            name = authority;
        }
    }
    if (name.isEmpty())
        return false;
    if (portText.isEmpty()) {
        // CONNECT passes 0, which makes the port mandatory. The second test refuses "host:" even
        // where a default exists.
        if (defaultPort <= 0 || authority.endsWith(':'))
            return false;
        *port = quint16(defaultPort);
    } else if (!readPort(portText, port)) {
        return false;
    }
    // The toolkit writes the host in its usual form: lower case, an IPv4
    // address in any of its spellings as four decimal numbers.
    QUrl url;
    url.setHost(bracketed ? QStringLiteral("[%1]").arg(QString::fromLatin1(name)) : QString::fromLatin1(name),
                QUrl::StrictMode);
    const QString normal = url.host(QUrl::FullyEncoded);
    if (!url.isValid() || normal.isEmpty())
        return false;
    *host = normal.toLower();
    return true;
}

// Leaves path empty for a tunnel. Fields of out may already be written when this returns false, so
// the caller must then drop the whole object.
bool readTarget(QByteArrayView target, bool tunnel, ProxyRequest* out)
{
    if (tunnel)
        return readAuthority(target, 0, &out->host, &out->port);
    const QByteArrayView scheme("http://");
    if (target.size() < scheme.size() || !equalsLower(target.first(scheme.size()), scheme))
        return false;
    const QByteArrayView rest = target.sliced(scheme.size());
    qsizetype end = rest.size();
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest.at(i) == '/' || rest.at(i) == '?' || rest.at(i) == '#') {
            end = i;
            break;
        }
    }
    const QByteArrayView authority = rest.first(end);
    if (authority.contains('@'))
        return false;
    if (!readAuthority(authority, 80, &out->host, &out->port))
        return false;
    QByteArrayView path = rest.sliced(end);
    const qsizetype fragment = path.indexOf('#');
    if (fragment >= 0)
        path = path.first(fragment);
    out->path = path.isEmpty() ? QByteArray("/") : path.startsWith('?') ? "/" + path.toByteArray() : path.toByteArray();
    return true;
}

// The line of head that starts at *at (without its line end and a CR
// before it); *at moves past its line feed.
QByteArrayView nextLine(QByteArrayView head, qsizetype* at)
{
    // Needs *at no larger than head.size(). After a last line without a line feed, *at ends one
    // past the size: for "A\r\nB" (4 bytes) it goes 0, 3, 5.
    qsizetype end = head.indexOf('\n', *at);
    if (end < 0)
        end = head.size();
    QByteArrayView line = head.sliced(*at, end - *at);
    *at = end + 1;
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// Whether a header is one that only the hop to the proxy, or the
// connection itself, concerns.
bool isHopHeader(QByteArrayView name)
{
    return equalsLower(name, "connection") || equalsLower(name, "keep-alive") || equalsLower(name, "proxy-connection")
        || equalsLower(name, "proxy-authorization");
}

} // namespace

bool ProxyRequest::userAgentHolds(QByteArrayView mark) const
{
    for (const auto& [name, value] : headers) {
        if (equalsLower(name, "user-agent") && QByteArrayView(value).contains(mark))
            return true;
    }
    return false;
}

// Everything is gathered in a local object, so *request stays untouched when the head is refused.
bool parseProxyRequest(QByteArrayView head, ProxyRequest* request)
{
    if (head.size() > kMaxProxyHead)
        return false;
    ProxyRequest out;
    qsizetype at = 0;
    bool first = true;
    while (at <= head.size()) {
        const QByteArrayView line = nextLine(head, &at);
        // nextLine strips one CR at the line's end, so a CR elsewhere is caught here. Values are
        // later written out as they came, and it would travel on inside them.
        if (hasControl(line))
            return false;
        if (first) {
            first = false;
            const qsizetype a = line.indexOf(' ');
            const qsizetype b = a < 0 ? -1 : line.indexOf(' ', a + 1);
            if (a <= 0 || b < 0 || line.indexOf(' ', b + 1) >= 0)
                return false;
            out.method = line.first(a).toByteArray();
            for (const char c : out.method) {
                if (!isTokenChar(c))
                    return false;
            }
            out.version = line.sliced(b + 1).toByteArray();
            if (out.version != "HTTP/1.1" && out.version != "HTTP/1.0")
                return false;
            out.tunnel = out.method == "CONNECT";
            if (!readTarget(line.sliced(a + 1, b - a - 1), out.tunnel, &out))
                return false;
            continue;
        }
        if (line.isEmpty()) {
            // One line end after the last header is accepted: it leaves an empty line with at
            // already past the size. A further one still has bytes or an end position to go and is
            // refused.
            if (at <= head.size())
                return false; // a blank line inside the head
            break;
        }
        if (line.front() == ' ' || line.front() == '\t')
            return false;
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return false;
        const QByteArrayView name = line.first(colon);
        // A space is no token character, so "Connection : x" is refused here; isHopHeader compares
        // whole names and would not recognise it.
        for (const char c : name) {
            if (!isTokenChar(c))
                return false;
        }
        out.headers.append({name.toByteArray(), line.sliced(colon + 1).trimmed().toByteArray()});
    }
    if (first)
        return false;
    *request = std::move(out);
    return true;
}

// Meant for requests that are no tunnel: a tunnel's path is empty, and the request line would have
// no target. The client's version and header order are kept.
QByteArray originHead(const ProxyRequest& request)
{
    QByteArray head = request.method + ' ' + request.path + ' ' + request.version + "\r\n";
    for (const auto& [name, value] : request.headers) {
        if (!isHopHeader(name))
            head += name + ": " + value + "\r\n";
    }
    head += "Connection: close\r\n\r\n";
    return head;
}

QByteArray closingAnswerHead(QByteArrayView head)
{
    qsizetype at = 0;
    const QByteArrayView status = nextLine(head, &at);
    // "HTTP/1.1 200" is exactly 12 characters with the space at index 8, so the reason text may be
    // missing.
    if (!status.startsWith("HTTP/1.") || status.size() < 12 || status.at(8) != ' ')
        return QByteArray();
    QByteArray out = status.toByteArray() + "\r\n";
    while (at < head.size()) {
        const QByteArrayView line = nextLine(head, &at);
        // An empty line written here would end the head early and push the remaining headers into
        // the body.
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && isHopHeader(line.first(colon).trimmed()))
            continue;
        out += line.toByteArray() + "\r\n";
    }
    out += "Connection: close\r\n\r\n";
    return out;
}

} // namespace tolv::platform::net
