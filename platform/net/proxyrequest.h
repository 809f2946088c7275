#pragma once
// What the program's proxy (guardproxy.h) reads of a request and writes on:
// plain functions over the bytes, without sockets.
//
// A proxy request asks for one target: "CONNECT host:port HTTP/1.1" (a
// tunnel: https, wss, and ws through the web engine) or a request whose
// target is an absolute http address ("GET http://host:port/path HTTP/1.1").
//
// Threads: plain functions; any thread.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>

#include <utility>

namespace tolv::platform::net {

struct ProxyRequest {
    QByteArray method;
    QByteArray version;  // "HTTP/1.1" or "HTTP/1.0"
    bool tunnel = false; // CONNECT
    QString host;        // the target's host in its usual form (lower case, an address without brackets)
    quint16 port = 0;
    QByteArray path;     // a request in absolute form: its target in origin form ("/path?query")
    QList<std::pair<QByteArray, QByteArray>> headers; // every header line (name, value trimmed), in order

    // Whether some User-Agent header holds mark.
    bool userAgentHolds(QByteArrayView mark) const;
};

// The most a request head may hold.
inline constexpr qsizetype kMaxProxyHead = 16 * 1024;

// Reads a request head (the bytes before the blank line, without it). False
// for what is no proxy request: a head over kMaxProxyHead; a version other
// than HTTP/1.0 or HTTP/1.1; a CONNECT whose target is not "host:port" (an
// IPv6 address in brackets, a port from 1 to 65535); any other method whose
// target is not an absolute http address without user information
// ("http://host[:port]" and an optional path and query, a port from 1 to
// 65535, 80 when absent); a host the toolkit does not read as one; a line
// holding a control character other than a tab; a header line without a
// name before its colon, or one that continues the line before it.
bool parseProxyRequest(QByteArrayView head, ProxyRequest* request);

// The head sent on to the target of a request in absolute form: its
// request line in origin form, its headers without the proxy's
// (Proxy-Authorization, Proxy-Connection) and without Connection and
// Keep-Alive, then "Connection: close", and the blank line.
QByteArray originHead(const ProxyRequest& request);

// An answer's head (the bytes before the blank line, without it) as the
// proxy hands it back: its lines without Connection, Keep-Alive and
// Proxy-Connection, then "Connection: close" and the blank line, so that
// the client never sends another request on the same connection. Empty
// when the first line is not an HTTP status line.
QByteArray closingAnswerHead(QByteArrayView head);

} // namespace tolv::platform::net
