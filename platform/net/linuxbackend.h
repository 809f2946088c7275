#pragma once
// The Linux snapshot backend: interface names, flags and addresses from the
// interface address list (getifaddrs); kinds, states, counters, link speeds
// and hardware addresses from sysfs (/sys/class/net, /sys/devices/virtual/net);
// Wi-Fi signal from /proc/net/wireless; the primary link from the default
// route in /proc/net/route (then /proc/net/ipv6_route).
// Both the file-system root and the address list source can be replaced, so
// tests run it over fixture trees.
// Threads: created, used and destroyed on one thread (the monitor's status
// thread); it keeps no state between snapshots.

#include "platform/net/netmodel.h"

#include <functional>
#include <optional>

namespace tolv::platform::net {

// One interface of the address list.
struct InterfaceAddresses {
    QString name;
    unsigned flags = 0; // IFF_* flags of the interface
    QStringList ipv4;
    QStringList ipv6;
};

// Returns the address list in the system's order, or nothing when it cannot
// be read.
using AddressReader = std::function<std::optional<QList<InterfaceAddresses>>()>;

// The system's interface address list (getifaddrs).
std::optional<QList<InterfaceAddresses>> readSystemAddresses();

class LinuxBackend final : public Backend {
public:
    // root: the folder that holds sys/ and proc/ ("/" on a live system).
    explicit LinuxBackend(QString root = QStringLiteral("/"),
                          AddressReader readAddresses = readSystemAddresses);

    Snapshot snapshot() override;
    QString name() const override;

private:
    QString root_;
    AddressReader readAddresses_;
};

} // namespace tolv::platform::net
