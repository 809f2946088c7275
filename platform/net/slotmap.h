#pragma once
// Stable numbers for the status bar's network chips: four LAN slots and one
// Wi-Fi slot, remembered across unplugging and across runs.
// Threads: a SlotMap is a plain value; the monitor uses its own on the GUI
// thread.

#include "platform/net/netmodel.h"

#include <array>

namespace tolv::platform::net {

class SlotMap {
public:
    static constexpr int kSlotCount = 5;
    static constexpr int kWifiSlot = 4;

    int slotOf(const QString& id) const;
    QString idAt(int slot) const;
    void clear();
    bool isEmpty() const;
    bool operator==(const SlotMap& other) const;

    // Stored form: "N=id" per occupied slot, N = slot index + 1, in slot order.
    QStringList toStrings() const;
    static SlotMap fromStrings(const QStringList& list);

    // Gives free (or orphaned) slots to present links that have none.
    // Returns whether any slot was filled.
    bool assign(const QList<Link>& links);

private:
    std::array<QString, kSlotCount> ids_;
};

// Whether the adapter may ever hold a slot.
bool slotCandidate(const Adapter& adapter);
// "LAN n" / "Ln" for slots 0..3, "Wi-Fi" / "W" for slot 4, else empty.
QString slotLabel(int slot, bool shortLabel);

} // namespace tolv::platform::net
