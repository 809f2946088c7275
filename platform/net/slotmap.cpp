#include "platform/net/slotmap.h"

#include <QSet>

#include <algorithm>

namespace tolv::platform::net {

int SlotMap::slotOf(const QString& id) const
{
    if (id.isEmpty())
        return -1;
    for (int i = 0; i < kSlotCount; ++i) {
        if (ids_[i] == id)
            return i;
    }
    return -1;
}

QString SlotMap::idAt(int slot) const
{
    if (slot < 0 || slot >= kSlotCount)
        return QString();
    return ids_[slot];
}

void SlotMap::clear()
{
    for (QString& id : ids_)
        id.clear();
}

bool SlotMap::isEmpty() const
{
    return std::all_of(ids_.begin(), ids_.end(), [](const QString& id) { return id.isEmpty(); });
}

bool SlotMap::operator==(const SlotMap& other) const
{
    return ids_ == other.ids_;
}

QStringList SlotMap::toStrings() const
{
    QStringList out;
    for (int i = 0; i < kSlotCount; ++i) {
        if (!ids_[i].isEmpty())
            out.append(QStringLiteral("%1=%2").arg(i + 1).arg(ids_[i]));
    }
    return out;
}

SlotMap SlotMap::fromStrings(const QStringList& list)
{
    SlotMap map;
    for (const QString& entry : list) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        bool ok = false;
        const int number = entry.left(eq).toInt(&ok, 10);
        const QString id = entry.mid(eq + 1);
        if (!ok || number < 1 || number > kSlotCount || id.isEmpty() || map.slotOf(id) >= 0)
            continue;
        map.ids_[number - 1] = id;
    }
    return map;
}

bool SlotMap::assign(const QList<Link>& links)
{
    QSet<QString> presentIds;
    for (const Link& link : links) {
        if (link.present)
            presentIds.insert(link.id);
    }
    QList<const Link*> ordered;
    ordered.reserve(links.size());
    for (const Link& link : links)
        ordered.append(&link);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Link* a, const Link* b) { return a->order < b->order; });

    bool changed = false;
    for (const Link* link : ordered) {
        if (!link->present || !slotCandidate(*link) || slotOf(link->id) >= 0)
            continue;
        const int first = link->kind == Kind::WiFi ? kWifiSlot : 0;
        const int last = link->kind == Kind::WiFi ? kWifiSlot : kWifiSlot - 1;
        int chosen = -1;
        for (int i = first; i <= last && chosen < 0; ++i) {
            if (ids_[i].isEmpty())
                chosen = i;
        }
        for (int i = first; i <= last && chosen < 0; ++i) {
            if (!presentIds.contains(ids_[i]))
                chosen = i;
        }
        if (chosen < 0)
            continue;
        ids_[chosen] = link->id;
        changed = true;
    }
    return changed;
}

bool slotCandidate(const Adapter& adapter)
{
    return !adapter.isVirtual && !adapter.isLoopback
        && !isPseudoInterface(adapter.name, adapter.description) && !adapter.id.isEmpty();
}

QString slotLabel(int slot, bool shortLabel)
{
    if (slot >= 0 && slot < SlotMap::kWifiSlot)
        return (shortLabel ? QStringLiteral("L%1") : QStringLiteral("LAN %1")).arg(slot + 1);
    if (slot == SlotMap::kWifiSlot)
        return shortLabel ? QStringLiteral("W") : QStringLiteral("Wi-Fi");
    return QString();
}

} // namespace tolv::platform::net
