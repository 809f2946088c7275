#pragma once
// The one object through which the user interface watches the network links.
// While somebody asks (setDemand), a low-priority status thread takes a
// snapshot every second and the GUI thread feeds it into the rate tracker and
// the slot map; while probes are asked for, a second low-priority thread
// measures each link's connect time to the probe target every five seconds
// (without a target, probeTarget() empty, nothing is measured and the
// results stay empty). Both threads run only while their work is wanted and
// stop when it no longer is.
//
// Threads: every public member function, the public fields and both signals
// belong to the thread that created the monitor (the GUI thread). The backend
// lives on the status thread, probe sockets on the probe thread; results come
// back to the GUI thread as queued calls carrying values. The destructor
// blocks until both threads have ended.

#include "platform/net/netmodel.h"
#include "platform/net/ratetracker.h"
#include "platform/net/slotmap.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>

namespace tolv::platform::net {

class NetworkMonitor : public QObject {
    Q_OBJECT

public:
    enum class Demand : int {
        Links = 1,  // snapshots every 1000 ms
        Probes = 2, // snapshots, plus a probe round every 5000 ms
    };

    // Makes the backend; called on the status thread.
    using BackendFactory = std::function<std::unique_ptr<Backend>()>;

    explicit NetworkMonitor(QObject* parent = nullptr);
    // With another backend than the platform's (tests, other readers).
    explicit NetworkMonitor(BackendFactory backendFactory, QObject* parent = nullptr);
    ~NetworkMonitor() override;

    void setDemand(Demand flag, bool on);
    bool demanded(Demand flag) const { return demand & int(flag); }
    void applyDemand();
    void setShowVirtual(bool on);
    // Settings key of the stored slot numbers; empty: slots are not stored.
    void setSlotStorage(const QString& key);
    void saveSlots();
    void resetSlots();
    // The GUI-thread half of a poll.
    void feed(const Snapshot& snapshot);
    void feedProbe(const ProbeResult& result);
    void startProbeRound();

signals:
    void updated();       // links, slots or showVirtual changed
    void probesUpdated(); // probe results changed or were cleared

private:
    struct Private;
    std::unique_ptr<Private> d;

    void finishProbeRound(const QList<ProbeResult>& results, bool stopped, quint64 round);
    void syncThreads();

public:
    RateTracker tracker;
    QHash<QString, ProbeResult> probes; // latest result per link id

private:
    int demand = 0;

public:
    bool showVirtual = false;
    QString source;
    QString message;
    QString notice;

private:
    bool probePending = false;

public:
    // The chip slot numbers. (Named slotMap: "slots" is a keyword of the framework.)
    SlotMap slotMap;

private:
    QString slotKey;
};

} // namespace tolv::platform::net
