#pragma once
// What this computer is, for the rules that keep what callers on the
// network name, and the pages the program loads for them, from reaching the
// program's own services here:
//
// - isThisComputer: a host (a name or a literal address, without port or
//   brackets) that names this computer: a loopback address, the unspecified
//   address (0.0.0.0, ::, which a connection reaches here), "localhost" and
//   its sub-names, the computer's host name (also with its domain or
//   ".local") or one of its own addresses (IPv4 inside IPv6 judged as
//   IPv4). Names and addresses are read again at most every ten seconds, as
//   networks come and go.
// - The listening ports of the program's own servers: each API listener
//   holds its port while it listens (holdListeningPort, releaseListeningPort).
// - reachesOwnServer: an http, https, ws or wss address of this computer
//   at one of those ports.
// - isOutsidePageAddress: an address a page may be loaded from for a caller
//   on the network without the API password: an about: or data: address, or
//   an http or https address that the rule for outside content does not
//   refuse as written (platform/net/outsidefetch.h) and that names neither
//   this computer nor a port of the program's servers (a name that resolves
//   to this computer reaches it at such a port too).
// - The rule for where a caller on the network without the API password
//   may make the program connect (its streams, pages, data sources and
//   pictures): only elsewhere. isElsewhereAddress: an address the rule for
//   outside content allows (not loopback, link-local or unspecified) that
//   is none of this computer's own, so none of the program's ports either.
//   mayBeElsewhere: a host as written that may lead elsewhere (a literal
//   address elsewhere, or a name that is none of this computer's); its
//   addresses are judged once it is looked up (hostlookup.h).
//
// Threads: any thread; what is kept is shared under a lock.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtNetwork/QHostAddress>

namespace tolv::platform::net {

bool isThisComputer(const QString& host);

void holdListeningPort(quint16 port);
void releaseListeningPort(quint16 port);
bool isListeningPort(quint16 port);

bool reachesOwnServer(const QUrl& url);
bool isOutsidePageAddress(const QUrl& url);

bool isElsewhereAddress(const QHostAddress& address);
bool mayBeElsewhere(const QString& host);
// Whether the addresses a host was looked up to lead only elsewhere: one at
// least, and every one isElsewhereAddress. What a held connection is made
// to when they do is the first of them, never a second look-up.
bool allElsewhere(const QList<QHostAddress>& addresses);

// Tests: while one lives, this computer's own addresses are the given ones
// instead of those of its interfaces (loopback and the unspecified
// addresses stay this computer's), so that a test server on one of the
// machine's addresses can stand for another computer.
class OwnAddressesForTests {
public:
    explicit OwnAddressesForTests(QList<QHostAddress> own);
    ~OwnAddressesForTests();
    OwnAddressesForTests(const OwnAddressesForTests&) = delete;
    OwnAddressesForTests& operator=(const OwnAddressesForTests&) = delete;
};

} // namespace tolv::platform::net
