#pragma once
// tolv::omt::OmtDiscovery: the one process-wide list of OMT sources and how
// to reach them. It merges three kinds of knowledge:
// - DNS-SD: while at least one user holds a use (acquire/release), it
//   browses "_omt._tcp" through the DNS-SD backend (platform/dnssd.h) and
//   keeps every announced instance with what its resolution told; a timer
//   resolves them all again every 20 s;
// - the process registry: the OMT senders of this process enter with
//   registerSource (which also advertises them) and leave with
//   unregisterSource; they are always found at 127.0.0.1;
// - device endpoints: the addresses and port a paired screen device sends
//   on, published by the call service under the device's id.
// Without a backend (no daemon, or the OS backend switched off) the
// registry and the device endpoints still work; status says why nothing is
// browsed.
//
// Threads: the object lives on the main thread (instance() sees to it),
// where acquire and release change the user count (called elsewhere they
// are posted there), the backend's results arrive (onBrowsed, onResolved,
// onFailed, posted from the backend's queue) and the signals are emitted.
// status, browsing, sources, lookup and deviceEndpoint take the lists' mutex
// and may be called from any thread (receivers call them on their network
// threads); so may registerSource, unregisterSource and the device endpoint
// setters. The backend is never called with the mutex held.

#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class QTimer;

namespace tolv::platform::dnssd {
class Backend;
}

namespace tolv::omt {

struct SourceInfo {
    QString name; // the full name as announced, "MACHINE (Source)"
    QString machine; // the parts of the name; the whole name and empty when it has no such form
    QString source;
    QString host; // "127.0.0.1" for a sender of this process
    quint16 port = 0; // 0 while unresolved
    QList<QHostAddress> addresses;
    QMap<QString, QString> txt;
    bool local = false; // a sender of this process

    // A port and at least one address or a host name.
    bool resolved() const;
    // The TXT value "n" when it equals the name but for case (the sender's
    // own spelling), else the name.
    QString displayName() const;
};

class OmtDiscovery : public QObject {
    Q_OBJECT

public:
    // The re-resolve timer's interval.
    static constexpr int kReresolveMs = 20000;

    // The process-wide object, made on the first call.
    static OmtDiscovery* instance();
    // Whether the OS backend is made; only a value given before the object
    // first makes its backend counts. On by default.
    static void setOsBackendEnabled(bool enabled);

    explicit OmtDiscovery(QObject* parent = nullptr);
    ~OmtDiscovery() override;

    // Gives the object this backend in place of the OS one (tests); before
    // the first acquire or registerSource.
    void setBackend(std::unique_ptr<platform::dnssd::Backend> backend);

    void acquire();
    void release();
    // The user count (object's thread).
    int users() const { return users_; }

    QString status() const;
    bool browsing() const;
    // Sets the status; statusChanged when it changed.
    void setStatus(const QString& status);

    // Browsed instances and this process's senders, one entry per name
    // (ignoring case), ordered by the lower-case name.
    QList<SourceInfo> sources() const;
    // A sender of this process first, then a resolved browsed instance, by
    // name ignoring case.
    bool lookup(const QString& name, SourceInfo* out) const;

    int registerSource(const QString& fullName, quint16 port, const QMap<QString, QString>& txt);
    void unregisterSource(int id);

    void setDeviceEndpoint(const QString& deviceId, const QStringList& hosts, quint16 port);
    void clearDeviceEndpoint(const QString& deviceId);
    bool deviceEndpoint(const QString& deviceId, QStringList* hosts, quint16* port) const;

    // The backend's results (object's thread).
    void onBrowsed(const QString& name, bool removed);
    void onResolved(const QString& name, const QString& host, quint16 port, const QList<QHostAddress>& addresses,
                    const QMap<QString, QString>& txt);
    void onFailed(const QString& error);
    // One pass of the re-resolve timer: the backend's refresh, then a
    // resolve of every browsed instance.
    void resolveAgain();

signals:
    void sourcesChanged();
    void statusChanged();

private:
    struct Registration {
        SourceInfo info;
        int handle = 0;
    };
    struct Endpoint {
        QStringList hosts;
        quint16 port = 0;
    };
    struct Relay; // hands the backend's callbacks to this object while it lives

    // Makes the backend once (under the mutex).
    void ensureBackendLocked();
    // Sets the status under the mutex; true when it changed.
    bool changeStatus(const QString& status);
    void postSourcesChanged();

    mutable QMutex mutex_;
    std::map<QString, SourceInfo> browsed_; // by lower-case name
    std::map<int, Registration> registry_;
    std::map<QString, Endpoint> endpoints_;
    std::unique_ptr<platform::dnssd::Backend> backend_;
    bool backendTried_ = false;
    int users_ = 0;
    bool browsing_ = false;
    QString status_;
    QTimer* timer_ = nullptr;
    int lastId_ = 0;
    std::shared_ptr<Relay> relay_;
};

} // namespace tolv::omt
