/*
 * Keeps the counts as a tree: one table per level, joined by each entry's `within` set, with
 * widest_ as the roots. Adding and removing walk the same path of four keys, so a network's count
 * is the sum of those directly within it, and a key stays in its parent's set just while it holds
 * a place. Choosing who gives up a place only reads the tree, from the top down, one sibling per
 * level.
 */
#include "api/gate/networkshares.h"

#include "api/gate/apiquery.h"

#include <algorithm>

namespace tolv {

std::array<QHostAddress, NetworkShares::kLevels> NetworkShares::networksOf(const QHostAddress& address)
{
    std::array<QHostAddress, kLevels> networks;
    for (int level = 0; level < kLevels; ++level)
        networks[size_t(level)] = clientNetwork(address, kPrefixBits[size_t(level)]);
    return networks;
}

void NetworkShares::add(const QHostAddress& address)
{
    const auto networks = networksOf(address);
    for (int level = 0; level < kLevels; ++level) {
        Network& network = levels_[size_t(level)][networks[size_t(level)]];
        // An order number, not a time: a network that empties and comes back gets a new, higher
        // one and so counts as the youngest in a tie.
        if (network.count++ == 0)
            network.since = next_++;
        if (level + 1 < kLevels)
            network.within.insert(networks[size_t(level) + 1]);
    }
    widest_.insert(networks[0]);
    ++total_;
}

void NetworkShares::remove(const QHostAddress& address)
{
    const auto networks = networksOf(address);
    // Must come before the walk, which uses its find results unchecked: an address that holds a
    // place has an entry at each level.
    if (heldBy(address) == 0)
        return;
    // From the address up: a network left empty leaves the one it lies in.
    for (int level = kLevels - 1; level >= 0; --level) {
        auto& table = levels_[size_t(level)];
        const auto it = table.find(networks[size_t(level)]);
        if (--it->count > 0)
            continue;
        table.erase(it);
        // The parent's entry is still there, as its own count falls only in the next round. Going
        // widest first, [] would make an erased parent anew with a count of 0.
        if (level > 0)
            levels_[size_t(level) - 1][networks[size_t(level) - 1]].within.remove(networks[size_t(level)]);
        else
            widest_.remove(networks[0]);
    }
    --total_;
}

void NetworkShares::clear()
{
    for (auto& table : levels_)
        table.clear();
    widest_.clear();
    // next_ runs on, since its numbers are only compared with each other.
    total_ = 0;
}

int NetworkShares::heldBy(const QHostAddress& address) const
{
    return heldIn(clientNetwork(address, kPrefixBits[kLevels - 1]), kLevels - 1);
}

int NetworkShares::heldIn(const QHostAddress& network, int level) const
{
    if (level < 0 || level >= kLevels)
        return 0;
    const auto it = levels_[size_t(level)].constFind(network);
    return it == levels_[size_t(level)].cend() ? 0 : it->count;
}

QHostAddress NetworkShares::most(const QSet<QHostAddress>& networks, int level, const QHostAddress& except,
                                 const Sooner& sooner) const
{
    const auto& table = levels_[size_t(level)];
    QHostAddress best;
    const Network* bestNetwork = nullptr;
    for (const QHostAddress& key : networks) {
        if (key == except)
            continue;
        const Network& network = table.find(key).value();
        bool better = !bestNetwork || network.count > bestNetwork->count;
        // On equal counts sooner is asked both ways round; only when it prefers neither does the
        // lower since decide.
        if (!better && network.count == bestNetwork->count) {
            if (sooner && sooner(key, best, level))
                better = true;
            else if (!sooner || !sooner(best, key, level))
                better = network.since < bestNetwork->since;
        }
        if (better) {
            best = key;
            bestNetwork = &network;
        }
    }
    return best;
}

QHostAddress NetworkShares::descend(QHostAddress network, int level, const Sooner& sooner) const
{
    for (; level + 1 < kLevels; ++level)
        network = most(levels_[size_t(level)].find(network)->within, level + 1, QHostAddress(), sooner);
    return network;
}

QHostAddress NetworkShares::giverFor(const QHostAddress& newcomer, int margin, const Sooner& sooner) const
{
    const auto networks = networksOf(newcomer);
    const QSet<QHostAddress>* siblings = &widest_;
    for (int level = 0; level < kLevels; ++level) {
        const QHostAddress own = networks[size_t(level)];
        const QHostAddress other = most(*siblings, level, own, sooner);
        // Strictly more: with margin 2 and 3 places of its own, a sibling holding 5 keeps them and
        // one holding 6 gives. A network without an entry counts as 0.
        if (!other.isNull() && heldIn(other, level) > heldIn(own, level) + margin)
            return descend(other, level, sooner);
        // The newcomer's network holds its share here: the others within it
        // are compared next.
        const auto it = levels_[size_t(level)].constFind(own);
        // The newcomer's network holds nothing here, so it has no networks inside to compare and
        // no one gives.
        if (it == levels_[size_t(level)].cend())
            break;
        siblings = &it->within;
    }
    return QHostAddress();
}

QHostAddress NetworkShares::busiest(const Sooner& sooner) const
{
    const QHostAddress widest = most(widest_, 0, QHostAddress(), sooner);
    return widest.isNull() ? QHostAddress() : descend(widest, 0, sooner);
}

} // namespace tolv
