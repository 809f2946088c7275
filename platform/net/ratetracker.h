#pragma once
// The rate tracker keeps one Link per interface across snapshots: rates from
// the cumulative counters, a one-minute history, error bursts and appearance
// order. The text functions format links for the status bar and the network
// window.
// Threads: a RateTracker is used on one thread only (the GUI thread); the free
// functions are reentrant.

#include "platform/net/netmodel.h"

namespace tolv::platform::net {

enum class Health : int {
    Ok = 0,
    Down = 1,
    Off = 2,
    Warning = 3,
};

// Difference of two readings of a counter `bits` wide; a wrap is accepted only
// below half the counter range. 0 and *valid false when there is no delta.
quint64 counterDelta(quint64 prev, quint64 cur, int bits, bool* valid = nullptr);

class RateTracker {
public:
    void update(const Snapshot& snapshot);
    void clear();
    Link* find(const QString& id);
    const Link* find(const QString& id) const;

    QList<Link> links;    // appearance order
    qint64 lastUpdate = 0;
    int nextOrder = 0;
};

Health healthOf(const Link& link, qint64 now);
QString stateText(const Link& link, qint64 now);
QString kindText(Kind kind);
QString speedText(quint64 bps);
QString rateText(double rx, double tx);
QString singleRateText(double bps);
QString rateField(double bps);
QList<Link> visibleLinks(const RateTracker& tracker, bool showVirtual);

} // namespace tolv::platform::net
