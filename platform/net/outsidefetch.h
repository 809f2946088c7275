#pragma once
// Fetching what outside content names: an address taken from title data,
// a preset, a data cell, a feed or an article (never a service of our own).
// The API trusts callers on loopback, so such an address must not reach
// this machine's own services, nor the link-local ones around it:
//
// - only http and https, with a host;
// - the host resolved first, and refused when any address it has is
//   loopback, link-local or unspecified; the same at every redirect;
// - the body capped (or cut at the cap where the start is enough, as for
//   the head of a web page), the whole fetch (resolving included) bounded
//   in time.
//
// Every fetcher that follows outside addresses goes through fetchOutside.
// Resolving goes through the toolkit's host cache, which the network access
// manager reads too, so the address checked is the one connected to.
//
// Threads: GUI thread (or the thread of `network` and `context`).

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

namespace tolv::platform::net {

// An address outside content may make us connect to: not loopback, not
// link-local, not unspecified (IPv4 inside IPv6 judged as IPv4).
bool isOutsideAddress(const QHostAddress& address);
// An http or https address with a host.
bool isOutsideUrl(const QUrl& url);

struct OutsideLimits {
    qint64 maxBytes = 32 * 1024 * 1024;
    int timeoutMs = 15000;
    int maxRedirects = 10;
    // Refuses a redirect from https to http ("redirect from https to http").
    bool noLessSafeRedirects = false;
    // A longer body is cut to its first maxBytes, and the fetch succeeds
    // with them, instead of failing.
    bool cutAtMax = false;
};

// What a fetch gives: the body (empty on failure), the response's
// Content-Type header as sent, and an error text (empty on success).
struct OutsideResult {
    QByteArray body;
    QByteArray contentType;
    QString error;
};

// The body of a GET of `url` under the rule above, or an error text ("not
// an http or https address", "address not allowed: %1", "host not found: %1",
// "too many redirects", "no answer (HTTP status %1)", "larger than %1
// bytes", "timed out" or the network's own). `done` is
// called once, on the thread of `context`, unless `context` is destroyed
// first, which abandons the fetch.
void fetchOutside(QNetworkAccessManager& network, const QUrl& url, const OutsideLimits& limits, QObject* context,
                  std::function<void(const QByteArray& body, const QString& error)> done);
// The same with an Accept header (none when empty) and the whole result.
void fetchOutside(QNetworkAccessManager& network, const QUrl& url, const QByteArray& accept,
                  const OutsideLimits& limits, QObject* context, std::function<void(const OutsideResult&)> done);

} // namespace tolv::platform::net
