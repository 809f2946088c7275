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
//   in time, and, where a fetch asks, ended once no bytes move for a while;
// - a body that comes compressed (Content-Encoding gzip or deflate, which
//   a fetch asks for unless its request names its own Accept-Encoding) is
//   inflated as it arrives, on threads of its own, never on the thread of
//   the fetch, and its inflated bytes count against the cap; a damaged
//   stream fails ("damaged compressed body").
//
// Every fetcher that follows outside addresses goes through fetchOutside.
// Resolving goes through the toolkit's host cache (hostlookup.h), which the
// network access manager reads too, so the address checked is the one
// connected to. A fetch a caller on the network asked for is held to the
// stricter rule (OutsideLimits::elsewhereOnly, thiscomputer.h): none of
// this computer's own addresses or names either.
//
// Threads: fetchOutside, OutsideFetch and the caller's functions (done,
// mayHold) on the thread of `context`, which has an event loop (the GUI
// thread, for every fetcher of the program). The fetch itself runs on the
// outside-fetch thread, one for the process with its own network access
// manager and host look-ups: the answer's bytes are taken there, never on
// the caller's thread. Its inflating runs on a pool of two low-priority
// threads, and a fetch with a read step (fetchOutsideRead) reads its body
// on a second such pool. What crosses to the caller's thread is the result
// (with its body, or, after a read step, without it and with the read's
// value) and what a body will hold (mayHold).

#include "platform/net/calleraddresses.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>

class QThread;

namespace tolv::platform::net {

// The outside-fetch thread: where every fetch runs, and where the sockets
// whose far end a caller can name are read (a PTZ camera's replies), so
// that what such a peer sends is taken and judged off the GUI thread. Made
// on first use and kept to the end of the process; any thread may ask.
QThread* outsideThread();

// An address outside content may make us connect to: not loopback, not
// link-local, not unspecified (IPv4 inside IPv6 judged as IPv4).
bool isOutsideAddress(const QHostAddress& address);
// An http or https address with a host.
bool isOutsideUrl(const QUrl& url);

struct OutsideLimits {
    qint64 maxBytes = 32 * 1024 * 1024;
    // The whole fetch, resolving and every redirect included, ends by then
    // ("timed out").
    int timeoutMs = 15000;
    // When above 0, the fetch also ends ("timed out") once no bytes have
    // moved for this long: from its start, and from each piece of an
    // answer's head or body that arrives. A body that keeps coming, however
    // slowly, runs on up to timeoutMs.
    int idleMs = 0;
    int maxRedirects = 10;
    // Refuses a redirect from https to http ("redirect from https to http").
    bool noLessSafeRedirects = false;
    // A longer body of a success is cut to its first maxBytes, and the
    // fetch succeeds with them, instead of failing.
    bool cutAtMax = false;
    // Follows a redirect only to the origin (scheme, host, port) of the
    // address asked for ("redirect to another origin"): a request carrying
    // a credential never hands it to another host.
    bool sameOriginRedirects = false;
    // When not empty, reading stops at the first arrival after which the
    // body holds these bytes (a case-sensitive search), and the fetch
    // succeeds with what came so far (as for the head of a web page).
    QByteArray stopAfter;
    // Every host, redirects' too, is held to the rule for what callers on
    // the network may reach (platform::net::isElsewhereAddress,
    // mayBeElsewhere): no address or name of this computer either.
    bool elsewhereOnly = false;
    // When set, asked as a successful answer's body comes, with the bytes
    // it will hold: its announced length (0 or more) once the head has
    // come, then what came so far (inflated, for a compressed body), and
    // the whole body's size before done; never below zero, never less than
    // it was asked with before. Once it answers false the fetch ends
    // (OutsideFailure::TooLarge, "over the memory allowed"), whatever came
    // meanwhile. Called on the thread of the fetch's context, never after
    // the fetch has ended; the fetch reads on while the question crosses
    // (within maxBytes): the first size is asked as it is, and of the
    // later ones that came while a question crossed, the newest.
    std::function<bool(qint64 bytes)> mayHold;
};

// Why a fetch failed.
enum class OutsideFailure {
    None,
    Refused, // not http(s), a host not allowed, a redirect refused, too many redirects
    HostNotFound,
    Status, // the server answered with a status outside 200-299 (OutsideResult::status)
    TooLarge, // over maxBytes, or refused by mayHold
    TimedOut,
    Network, // the connection failed or broke
};

using OutsideHeaders = QList<std::pair<QByteArray, QByteArray>>;

// What a fetch gives: the body (empty on failure, but for a status failure
// the server's answer, at most its first maxBytes), the response's
// Content-Type header as sent, an error text (empty on success), why it
// failed, the HTTP status of the last answer (0 when none arrived; a
// redirect the rules refuse leaves its 3xx status, a redirect to an address
// refused leaves 0) and the headers of that answer.
struct OutsideResult {
    QByteArray body;
    QByteArray contentType;
    QString error;
    OutsideFailure failure = OutsideFailure::None;
    int status = 0;
    OutsideHeaders headers;

    // The first value of a response header, any case of its name; empty when absent.
    QByteArray header(const QByteArray& name) const;
};

// A GET with its request headers (Accept, User-Agent, Authorization ...).
struct OutsideGet {
    QUrl url;
    OutsideHeaders headers;
};

// A running fetch. abandon() ends it without calling done; running() is
// false once the fetch has ended (its result is on its way, or done was
// called) or it was abandoned. A default handle runs nothing. On the
// thread of the fetch's context.
class OutsideFetch {
public:
    OutsideFetch() = default;
    explicit OutsideFetch(QObject* ticket) : ticket_(ticket) {}
    bool running() const;
    void abandon();

private:
    QPointer<QObject> ticket_;
};

namespace detail {
// What the caller's thread runs once a read step has read a result.
using ReadDone = std::function<void(const OutsideResult& result)>;
// A read step: on a reading thread with the whole result; answers what the
// caller's thread then runs with the result, its body left out.
using ReadStep = std::function<ReadDone(const OutsideResult& result)>;
// The start of every fetch: under the outside-address rule, or (anyAddress)
// under none but elsewhereOnly when it is set.
OutsideFetch startFetch(const OutsideGet& get, const OutsideLimits& limits, bool anyAddress, QObject* context,
                        ReadStep read, std::function<void(const OutsideResult&)> done);
} // namespace detail

// The body of a GET of `url` under the rule above, or an error text ("not
// an http or https address", "address not allowed: %1", "host not found: %1",
// "too many redirects", "no answer (HTTP status %1)", "larger than %1
// bytes", "over the memory allowed", "timed out" or the network's own). `done` is
// called once, on the thread of `context`, unless `context` is destroyed
// first, which abandons the fetch. Fetches end in the order their answers
// come, each told on its context's thread.
void fetchOutside(const QUrl& url, const OutsideLimits& limits, QObject* context,
                  std::function<void(const QByteArray& body, const QString& error)> done);
// The same with an Accept header (none when empty) and the whole result.
void fetchOutside(const QUrl& url, const QByteArray& accept, const OutsideLimits& limits, QObject* context,
                  std::function<void(const OutsideResult&)> done);
// The same with the request's own headers, answering a handle. `done` is
// called once unless the handle abandons the fetch or `context` goes first.
OutsideFetch fetchOutside(const OutsideGet& get, const OutsideLimits& limits, QObject* context,
                          std::function<void(const OutsideResult&)> done);

namespace detail {
template <typename Value>
OutsideFetch startRead(const OutsideGet& get, const OutsideLimits& limits, bool anyAddress, QObject* context,
                       std::function<Value(const OutsideResult&)> read,
                       std::function<void(const OutsideResult&, Value&)> done)
{
    auto finish = std::make_shared<std::function<void(const OutsideResult&, Value&)>>(std::move(done));
    return startFetch(
        get, limits, anyAddress, context,
        [read = std::move(read), finish](const OutsideResult& result) -> ReadDone {
            auto value = std::make_shared<Value>(read(result));
            return [finish, value](const OutsideResult& bare) { (*finish)(bare, *value); };
        },
        [finish](const OutsideResult& result) {
            Value none{};
            (*finish)(result, none);
        });
}
} // namespace detail

// The same, with the body read off the caller's thread: `read` runs on a
// reading thread with the whole result (a failure's too), and `done` on the
// thread of `context` with the result, its body left out, and what `read`
// answered (a Value made with no arguments when the fetch was refused by
// mayHold before it was read). So a large answer is taken, inflated and
// parsed away from the caller's thread, and only the parsed value crosses.
// `read` must use nothing of the caller's but what it holds by value.
template <typename Value>
OutsideFetch fetchOutsideRead(const OutsideGet& get, const OutsideLimits& limits, QObject* context,
                              std::function<Value(const OutsideResult&)> read,
                              std::function<void(const OutsideResult&, Value&)> done)
{
    return detail::startRead<Value>(get, limits, false, context, std::move(read), std::move(done));
}

// A GET of an address the operator or the program itself set, never one
// outside content or a caller on the network named (the operator's own
// camera on this network, the video platform's service): the same fetch on
// the same thread, with every limit, but no address rule beyond
// elsewhereOnly when it is set. http and https only.
OutsideFetch fetchOwnAddress(const OutsideGet& get, const OutsideLimits& limits, QObject* context,
                             std::function<void(const OutsideResult&)> done);
// The same with a read step, as fetchOutsideRead.
template <typename Value>
OutsideFetch fetchOwnAddressRead(const OutsideGet& get, const OutsideLimits& limits, QObject* context,
                                 std::function<Value(const OutsideResult&)> read,
                                 std::function<void(const OutsideResult&, Value&)> done)
{
    return detail::startRead<Value>(get, limits, true, context, std::move(read), std::move(done));
}
// The addresses callers on the network gave for fetching later: calleraddresses.h.

// Whether the address can be refused as written, before any resolving: not
// an http or https address with a host, a literal address that
// isOutsideAddress refuses, or the name "localhost" (and its sub-names).
bool refusedAsWritten(const QUrl& url);

} // namespace tolv::platform::net
