#pragma once
// tolv::NetworkShares: the places a server's clients hold (connections,
// sockets waiting to join), counted per client address and per network the
// address lies in, and whose place is taken when a newcomer must get one.
//
// The networks of an address, widest first (networksOf): an IPv6 address
// lies in its /48, its /56 and its /64 (one device picks any address of its
// /64 at will, and one site is given a /56 or a /48 with 256 or 65,536 of
// them); an IPv4 address (also one mapped into IPv6) is its own network at
// every level. So one site's many /64s, or one /64's many addresses, share
// what one IPv4 device has.
//
// Fair shares: the newcomer's networks are compared, level by level, with
// their siblings (the networks within the same wider one): first the widest
// networks (IPv4 addresses and IPv6 /48s) with each other, then the /56s of
// the newcomer's own /48, its /64s, the addresses of its /64. At the first
// level where a sibling holds more than margin above what the newcomer's own
// network holds, the place is taken from that sibling (the one holding
// most), and within it from the network holding most at each narrower level,
// down to an address (giverFor). When someone must give up a place whatever
// the shares (busiest), it is found the same way from the widest networks.
// Of networks holding as many, the one that gives is the one `sooner` names,
// else the one holding places the longest (since it last held none).
//
// Costs: add and remove touch four networks; giverFor and busiest look at
// the siblings on the way (the widest networks, then those within one).
//
// Threads: a plain value; one thread at a time.

#include "platform/net/clientnetwork.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtNetwork/QHostAddress>

#include <array>
#include <functional>

namespace tolv {

class NetworkShares {
public:
    static constexpr int kLevels = 4;
    // The prefix lengths of the IPv6 levels; the last is the address.
    static constexpr std::array<int, kLevels> kPrefixBits{48, 56, 64, 128};

    // Whether, of two networks at one level holding as many places, a gives
    // up a place before b.
    using Sooner = std::function<bool(const QHostAddress& a, const QHostAddress& b, int level)>;

    // The networks an address lies in, widest first, the address (plain)
    // last.
    static std::array<QHostAddress, kLevels> networksOf(const QHostAddress& address);

    void add(const QHostAddress& address);
    // Gives back one place of the address; nothing when it holds none.
    void remove(const QHostAddress& address);
    void clear();

    int total() const { return total_; }
    // What the address holds itself.
    int heldBy(const QHostAddress& address) const;
    // What the network at level (one of networksOf's) holds.
    int heldIn(const QHostAddress& network, int level) const;

    // The address whose place a newcomer from `newcomer` takes (see above),
    // null when every network holds at most margin more than the
    // newcomer's own.
    QHostAddress giverFor(const QHostAddress& newcomer, int margin, const Sooner& sooner = {}) const;
    // The address holding most within the networks holding most, from the
    // widest; null when nothing is held.
    QHostAddress busiest(const Sooner& sooner = {}) const;

private:
    struct Network {
        int count = 0;
        quint64 since = 0; // when it last began to hold places
        QSet<QHostAddress> within; // its networks at the next level
    };

    // Of the networks at level, the one holding most (sooner or age for
    // ties), leaving out `except`; null when there is none.
    QHostAddress most(const QSet<QHostAddress>& networks, int level, const QHostAddress& except,
                      const Sooner& sooner) const;
    // From the network at level down to the address holding most in it.
    QHostAddress descend(QHostAddress network, int level, const Sooner& sooner) const;

    std::array<QHash<QHostAddress, Network>, kLevels> levels_;
    QSet<QHostAddress> widest_; // the networks at level 0
    int total_ = 0;
    quint64 next_ = 0;
};

} // namespace tolv
