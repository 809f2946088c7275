#pragma once
// tolv::platform::dnssd: DNS service discovery behind a small interface of
// our own: browse one service type, resolve an instance to its host, port,
// addresses and TXT values, register a service and withdraw it. OMT
// discovery is its user. The Linux implementation speaks to avahi-daemon
// (dnssd_linux.h); without a daemon no backend can be made.
//
// Threads: any thread may call a backend's operations; each runs on the
// backend's own serial queue and returns after it ran there. Callbacks and
// completion functions run on that queue, one at a time: they must return
// quickly and must not call the backend.

#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>

namespace tolv::platform::dnssd {

struct Callbacks {
    // An instance was announced (removed false) or its last announcement withdrawn.
    std::function<void(const QString& name, bool removed)> browsed;
    // An instance's resolution finished.
    std::function<void(const QString& name, const QString& host, quint16 port, const QList<QHostAddress>& addresses,
                       const QMap<QString, QString>& txt)>
        resolved;
    // Browsing reported an error.
    std::function<void(const QString& error)> failed;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Browses type in "local." with these callbacks, replacing an earlier
    // browse and its callbacks. False with *error when it cannot start.
    virtual bool startBrowse(const QString& type, const Callbacks& callbacks, QString* error) = 0;
    // Stops browsing; resolutions under way still report.
    virtual void stopBrowse() = 0;
    // Called before each periodic re-resolve pass.
    virtual bool refresh() = 0;
    // Resolves an instance of the browsed type; the result comes through `resolved`.
    virtual void resolve(const QString& name) = 0;
    // Registers a service; done is called once with the outcome. The handle
    // (1, 2, ...) withdraws it; 0 when it could not start (done is then
    // never called).
    virtual int registerService(const QString& name, const QString& type, quint16 port,
                                const QMap<QString, QString>& txt,
                                std::function<void(bool ok, const QString& error)> done)
        = 0;
    // Withdraws a registration; 0 and unknown handles do nothing.
    virtual void unregisterService(int handle) = 0;
};

// A new backend, or null when none can be made (status() then says why).
std::unique_ptr<Backend> createBackend();
// The backend's description; after a backend could not be made, with the
// reason ("DNS-SD error %1").
QString status();
// The text of a nonzero error code.
QString errorText(int code);

} // namespace tolv::platform::dnssd
