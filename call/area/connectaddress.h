#pragma once
// Where a Connect to Call input connects: its address read as a relay link
// or as another system's guest server, and the WebSocket the input opens
// for it. The calls area judges a change of the address by it (a caller on
// the network moves no stored password to another destination) and the
// call session connects by it; the relay's base address is shared with the
// relay's own links (call/calllinks.h).
//
// Threads: pure functions without shared state; any thread.

#include <QString>
#include <QUrl>

namespace tolv::call {

// A relay link read back.
struct RelayLink {
    QString base;     // the relay's base address; empty when the link is no relay link
    QString room;     // lower case
    QString password; // decoded; empty when the link carries none
    bool valid = false; // base is not empty

    bool operator==(const RelayLink&) const = default;
};

// "https://host" or "http://host" with a port that is not the scheme's
// default, from an address with or without a scheme (https when it has
// none); path, query, fragment and user information dropped. Empty for an
// address that is no http(s) URL with a host.
QString relayBaseUrl(const QString& address);

// A relay guest link ("<base>/j/<room>" with a room of 6 to 40 ASCII letters
// or digits, an optional final "/"); "p" of the fragment, else "p" of the
// query, is the password. Everything empty and invalid for a link of
// another form.
RelayLink parseRelayLink(const QString& link);

// The WebSocket a Connect to Call input opens for the address of another
// system's call: a relay link's base, else the address (with "http://" for
// a bare 127.0.0.1 or localhost, "https://" for every other bare address)
// on port 8098 unless it names one; then "wss" for https and "ws"
// otherwise, the path "/ws", no query and no fragment.
QUrl connectSocketUrl(const QString& address);

// Whether a join sent to `after` goes where one sent to `before` went: the
// same WebSocket origin (platform::net::sameDestination) and, for a relay
// link, the same room, since another room of the relay is another system.
bool sameCallDestination(const QString& before, const QString& after);

} // namespace tolv::call
