/*
 * Reduces a client's address to the network it is counted under, after turning an IPv4 address in
 * IPv6 form into plain IPv4.
 */
#include "platform/net/clientnetwork.h"

#include <algorithm>

namespace tolv {

QHostAddress plainAddress(const QHostAddress& address)
{
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return address;
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4) : address;
}

QHostAddress clientNetwork(const QHostAddress& address, int prefixBits)
{
    const QHostAddress plain = plainAddress(address);
    if (plain.protocol() != QAbstractSocket::IPv6Protocol)
        return plain;
    Q_IPV6ADDR bytes = plain.toIPv6Address();
    const int bits = std::clamp(prefixBits, 0, 128);
    for (int i = 0; i < 16; ++i) {
        const int kept = std::clamp(bits - 8 * i, 0, 8);
        // With 60 bits, byte 7 keeps 60 - 56 = 4: 0xff00 >> 4 is 0xff0, whose low byte 0xf0 is the
        // mask.
        bytes[i] = quint8(bytes[i] & (0xff00 >> kept));
    }
    return QHostAddress(bytes);
}

} // namespace tolv
