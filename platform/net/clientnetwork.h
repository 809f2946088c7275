#pragma once
// What one caller on the network is counted as: a client's address as the
// system gives it, and the network one device may pick addresses of at
// will. An IPv4 address (also one written in IPv6 form, ::ffff:a.b.c.d) is
// its own network; an IPv6 address lies in its /64, whose addresses one
// device chooses freely. Every place that is shared per network (listener
// places, wrong-login turns, heavy-call turns, snapshot turns, tablet
// places) counts callers so.
//
// Threads: plain functions; any thread.

#include <QtNetwork/QHostAddress>

namespace tolv {

// An IPv4 address written in IPv6 form (::ffff:a.b.c.d) as the IPv4 address
// it is; every other address unchanged.
QHostAddress plainAddress(const QHostAddress& address);

// The network of an address's first prefixBits bits: an IPv4 address itself
// (also one mapped into IPv6), an IPv6 address with the other bits cleared.
QHostAddress clientNetwork(const QHostAddress& address, int prefixBits = 64);

} // namespace tolv
