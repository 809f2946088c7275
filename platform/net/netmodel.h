#pragma once
// Value types of the network link monitor and the stateless functions that
// classify an interface by its names.
// Threads: the types are plain values, copied across threads; every function
// here is reentrant and may be called from any thread.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

namespace tolv::platform::net {

enum class Kind : int {
    Wired = 0,
    WiFi = 1,
    Mobile = 2,
    Other = 3,
};

enum class LinkState : int {
    Up = 0,       // up, running, carrier present
    Down = 1,     // up but not running or without carrier
    Disabled = 2, // switched off; also a Wi-Fi radio that is off
};

// One interface as a backend reports it.
struct Adapter {
    QString id;          // stable identity across snapshots (the interface name)
    QString name;        // shown to the user
    QString description; // a second name, shown when it differs from name
    Kind kind = Kind::Other;
    LinkState state = LinkState::Down;
    bool isVirtual = false;
    bool isLoopback = false;
    int ifIndex = 0;          // 0: not reported
    quint64 rxLinkSpeed = 0;  // bits per second, 0: not reported
    quint64 txLinkSpeed = 0;
    QStringList ipv4;
    QStringList ipv6;
    QString mac;
    bool isDefaultRoute = false;
    bool isPrimary = false;
    quint64 rxBytes = 0;
    quint64 txBytes = 0;
    int counterBits = 64;     // width of the six counters, for wrap-around
    quint64 rxErrors = 0;
    quint64 txErrors = 0;
    quint64 rxPackets = 0;
    quint64 txPackets = 0;
    bool hasWifi = false;     // the Wi-Fi fields below are valid
    bool wifiPowerOff = false;
    QString ssid;
    bool ssidHidden = false;
    int rssi = 0;             // dBm, 0: not reported
    int signalPercent = -1;   // 0..100, -1: not reported
    int channel = 0;          // 0: not reported
    QString band;             // "2.4 GHz", "5 GHz", "6 GHz" or empty
};

// An adapter tracked over time by the rate tracker.
struct Link : Adapter {
    bool present = true;
    int order = 0;
    double rxRate = -1; // bits per second over the last interval, -1: none
    double txRate = -1;
    QList<double> rxHistory;
    QList<double> txHistory;
    qint64 lastErrorAt = -1;
    qint64 lastSeen = 0;
};

// One reading of all interfaces.
struct Snapshot {
    qint64 takenAt = 0; // monotonicMsecs(); below 1 lets the tracker use its own clock
    QList<Adapter> adapters;
    QString message;
    QString source;
    QString notice;
};

struct ProbeSource {
    QString id;
    int ifIndex = 0; // interface to bind the socket to, 0: none
    QString ipv4;
    QString ipv6;
};

struct ProbeResult {
    QString id;
    bool ok = false;
    double latencyMs = -1;
    QString error;
    qint64 measuredAt = 0;
};

// Reads the machine's interfaces. Created, used and destroyed on one thread
// (the monitor's status thread); never called from two threads.
class Backend {
public:
    virtual ~Backend() = default;
    virtual Snapshot snapshot() = 0;
    virtual QString name() const = 0;
};

// The backend of this platform.
std::unique_ptr<Backend> createBackend();

// Milliseconds of a process-wide monotonic clock plus 1, never 0.
qint64 monotonicMsecs();

bool isPseudoInterface(const QString& name, const QString& description);
bool looksVirtual(const QString& name, const QString& description);
bool looksCellular(const QString& name, const QString& description);
// ifType is the IANA interface type number.
Kind kindFor(int ifType, const QString& name, const QString& description);
QString bandForChannel(int channel, int mhz);
int signalPercentFromRssi(int rssi);
bool hasUsableAddress(const Adapter& adapter);
QList<Adapter> visibleAdapters(const QList<Adapter>& adapters, bool showVirtual);

} // namespace tolv::platform::net
