#pragma once
// Every link and relay address form of the calls, in one place: the guest
// and remote device links on the local network and through the relay, the
// relay room id, the relay's WebSocket for the host side, when a relay may
// use a self-signed certificate, a list of ICE servers without its TURN
// servers, and what a call's host page is given of the other side's ICE
// candidates. The relay's base address, reading a relay link back and the
// WebSocket a Connect to Call input opens are in area/connectaddress.h,
// which the calls area judges addresses by.
//
// Links on the local network carry a guest's password in the query
// ("/?p=..."); every other link carries the password or token after "#p=",
// percent-encoded (only ASCII letters, digits and "-._~" stay as they are),
// so that it never reaches a server.
//
// Threads: pure functions without shared state; any thread.

#include "call/area/connectaddress.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QHostAddress;

namespace tolv::call {

// "http(s)://host[:port]/" and "?p=" with the password when there is one;
// the port only when it is not the scheme's default (443, 80).
QString guestLink(const QString& host, int port, bool https, const QString& password);

// Ten characters of "a"-"z" and "2"-"7": the first 50 bits of the
// HMAC-SHA256 of "zevo-room:" + name under key (both UTF-8).
QString relayRoomId(const QString& key, const QString& name);

// The relay's WebSocket for the host side: the base with "wss" (for https)
// or "ws" and the path "/host"; empty when the address is unusable.
QUrl relayHostSocketUrl(const QString& address);

// base + "/j/" + room, then "#p=" and the encoded password when there is
// one; empty when base or room is empty.
QString relayGuestLink(const QString& base, const QString& room, const QString& password);

// Whether a relay at this URL may present a self-signed certificate: its
// host is a loopback address or a private-use IPv4 address. False for a
// name and for every other IPv6 address.
bool relayAllowsSelfSigned(const QUrl& url);

// The ICE servers without TURN: every URL beginning "turn" (any case, so
// turns: too) removed, a server left without URLs dropped, and the servers
// kept lose "username" and "credential"; "urls" always becomes an array.
QJsonArray withoutTurn(const QJsonArray& iceServers);

// A candidate of the other side's signalling given by an mDNS name (a
// ".local" name): it reaches the page only once the name has been looked
// up, as an "ice" message at the address found (candidatefilter.h).
struct NamedCandidate {
    QString name;        // lower case, ending ".local"
    QStringList fields;  // the candidate's fields ("candidate:<foundation>" first), the name the fifth
    QJsonValue sid;      // the call number of the message it came in (undefined when it had none)
    QString mid;         // its media section's "mid" (sdpMid); empty when unknown
    int mLineIndex = -1; // its media section's index (sdpMLineIndex); -1 when unknown
    QString usernameFragment;

    bool operator==(const NamedCandidate&) const = default;
};

// What a call's host page is given of the other side's signalling (its
// "sdp" and "ice" messages): a guest's on every guest connection, and the
// other system's for a held Connect to Call input (its operator's own
// takes them as they are). So that the page's WebRTC sends no connectivity
// check and opens no connection to this computer, only the ICE candidates
// at literal addresses elsewhere pass (candidateAddressElsewhere), written
// as the browser reads them (an IPv4 address in dotted decimal, an IPv6
// address in its usual forms; an address the browser would look up as a
// name, 127.1 or 0x7f000001, does not pass), and only candidates of the
// form the browser reads (fields split by single spaces, "typ" the
// seventh). A candidate of this computer's, a loopback, link-local,
// unspecified, multicast or broadcast address, or of a name, or one that
// does not read as a candidate, is left out: from an "sdp" its
// "a=candidate" line, and an "ice" message of one becomes an empty object
// (nothing to pass on). A candidate given by an mDNS name is left out too,
// and comes back in `named` to be looked up. An "ice" message passes with
// its "t", "sid" and the candidate's "candidate", "sdpMid",
// "sdpMLineIndex" and "usernameFragment" of the types the page reads, and
// nothing else; an end of candidates (no or an empty candidate) passes.
// Other messages come back as they are.
struct ElsewhereSignal {
    QJsonObject message; // what passes at once; empty when nothing does
    QList<NamedCandidate> named;
};
ElsewhereSignal signalElsewhereOnly(const QJsonObject& message);

// Whether the page may be given an ICE candidate at this address: an
// address elsewhere (platform::net::isElsewhereAddress) that one sends to
// alone (not multicast, not 255.255.255.255 or 0.0.0.0/8), and, for an
// IPv6 address that carries an IPv4 one (IPv4-compatible, the NAT64 prefix
// 64:ff9b::/96, 6to4's 2002::/16), an IPv4 address that passes too.
bool candidateAddressElsewhere(const QHostAddress& address);

// The "ice" message of a named candidate at the address its name was found
// at (in place of the name).
QJsonObject namedCandidateAt(const NamedCandidate& candidate, const QHostAddress& address);

// The remote device link on the local network:
// "http(s)://host[:port]/<page>#p=<encoded token>" (the fragment also for an
// empty token); empty when port is 0 or less or host is empty.
QString remoteLanLink(const QString& host, int port, bool https, const QString& page, const QString& token);

// base + "/" + page + "/" + room + "#p=" + the encoded token; empty when base
// or room is empty.
QString remoteRelayLink(const QString& base, const QString& page, const QString& room, const QString& token);

// An IPv4 address in a private-use range: 10.0.0.0/8, 172.16.0.0/12,
// 192.168.0.0/16.
bool isPrivateUseIPv4(const QHostAddress& address);

} // namespace tolv::call
