#pragma once
// tolv::platform::net::GuardProxy: the program's own HTTP proxy on
// loopback, through which every request of the web engine's pages goes
// (loopback ones included: platform/web points the engine at it before it
// starts), and the web requests of the stream inputs a caller on the
// network gave (FFmpeg's http_proxy). It is where the rule for callers on
// the network holds for what is actually connected, whatever name,
// spelling, redirect, frame or script leads there.
//
// Each connection asks for one target (proxyrequest.h): a tunnel
// ("CONNECT host:port") or one request in absolute form. A connection is
// held when it came to the held port (heldProxyUrl), or some User-Agent
// header of its request holds the held mark (heldMark: the profile of a
// page a caller on the network gave carries it in every request, its
// tunnels' too, and a page cannot change it). A held target's host is
// looked up (hostlookup.h) and refused with 403 unless every address it has
// is elsewhere (isElsewhereAddress: none of loopback, link-local,
// unspecified or this computer's own); the connection then goes to the
// address that was judged, never to a second look-up. The first refusal of
// each host is logged. Other connections go where they ask.
//
// Once connected, a tunnel is answered 200 and bytes pass both ways
// unread; a request in absolute form is sent on in origin form with
// "Connection: close" (originHead), and its answer's head comes back with
// "Connection: close" (closingAnswerHead), so each connection carries one
// request and every request is judged. Either side closing closes both.
//
// An upstream proxy (setUpstream, the one the engine was given before the
// program put itself in between) takes the connections to other computers:
// those to a name that is not looked up here, and to addresses that are not
// this computer's interfaces', as the engine would have sent them there.
//
// Limits: a request head of at most kMaxProxyHead within 10 s, a target
// connected within 15 s, at most kMaxConnections connections at once, of
// them at most kMaxHeldConnections that came to the held port (the pages
// and streams callers on the network gave), so that however many
// connections those open, this computer's own pages keep the rest (more
// are closed at once), at most kWindow bytes waiting to be written on one
// side before the other side is read again.
//
// Threads: the proxy runs on a thread of its own ("zevo.guardproxy"),
// started on first use once the application object exists; every function
// here may be called on any thread.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace tolv::platform::net {

class GuardProxy {
public:
    static constexpr int kMaxConnections = 512;
    static constexpr int kMaxHeldConnections = 384;
    static constexpr qint64 kWindow = 1024 * 1024;
    static constexpr int kHeadTimeoutMs = 10000;
    static constexpr int kConnectTimeoutMs = 15000;

    // The port the web engine is pointed at: a socket on 127.0.0.1 bound
    // and listening now, before the engine starts (and before the
    // application object exists), served once the proxy runs. The same port
    // on every call; 0 when no socket can be made.
    static quint16 reserveWebPort();
    // The web port reserved, 0 before (the engine's pages then go nowhere
    // through the proxy, and no page may be held).
    static quint16 webPort();
    // Runs the proxy when it does not run yet (the application object must
    // exist); false when it cannot.
    static bool start();
    // "http://127.0.0.1:<port>" of the held port, the proxy started first;
    // empty when it cannot run.
    static QString heldProxyUrl();
    // What the User-Agent of a held page's requests holds.
    static QByteArray heldMark();
    // The upstream proxy ("host:port" of an http proxy), empty for none.
    // Set before pages load.
    static void setUpstream(const QString& hostAndPort);
    // Connections refused since the process started (tests and status).
    static int refusedCount();
};

} // namespace tolv::platform::net
