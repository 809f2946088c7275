#pragma once
// The Linux DNS-SD backend. LinuxBackend keeps the rules (add counts,
// resolutions, the order of addresses, TXT values, registration handles,
// error texts) and asks a Driver for the daemon's work; the program's
// driver speaks to avahi-daemon through Avahi's client library
// (dnssd_avahi.cpp), whose threaded poll is the serial queue. Avahi's
// service resolver reports one address, so a resolution is two resolvers,
// one for IPv4 and one for IPv6, merged into one list.
//
// Threads: the Backend operations may be called from any thread; each runs
// its body through Driver::run. The driver delivers every event on the
// queue (the poll thread), where the callbacks to the user run.

#include "platform/dnssd.h"

#include <QByteArray>
#include <QHash>

#include <map>

namespace tolv::platform::dnssd {

inline constexpr int kAnyInterface = -1;
inline constexpr int kAnyProtocol = -1;

enum class Family { IPv4, IPv6 };

// One resolver's answer.
struct Found {
    QByteArray host; // the host target as the daemon gave it
    quint16 port = 0;
    QHostAddress address;
    QList<QByteArray> txt; // the TXT items ("key=value", or "key") in record order
};

// Names a request (a resolver or a registration) in the driver's events.
using RequestKey = quint64;

class LinuxBackend;

// What the backend asks of the daemon. Every call but run is made on the
// queue.
class Driver {
public:
    virtual ~Driver() = default;
    // Where the driver delivers its events; given once, before any request.
    virtual void attach(LinuxBackend* backend) = 0;
    // Runs body on the serial queue and returns after it.
    virtual void run(const std::function<void()>& body) = 0;
    // Browses type in "local." on every interface, replacing the earlier
    // browse: 0 or an error code.
    virtual int browse(const QByteArray& type) = 0;
    virtual void stopBrowse() = 0;
    // Starts a resolver for one address family; false when it cannot start.
    virtual bool resolve(RequestKey key, int interface, int protocol, Family family, const QByteArray& name,
                         const QByteArray& type, const QByteArray& domain)
        = 0;
    // Publishes a service on every interface with the TXT items: 0 or an
    // error code. A name taken on the network is replaced by the daemon's
    // alternative and published again.
    virtual int publish(RequestKey key, const QByteArray& name, const QByteArray& type, quint16 port,
                        const QList<QByteArray>& txt)
        = 0;
    // Ends a resolver or a registration; its events stop.
    virtual void cancel(RequestKey key) = 0;
};

class LinuxBackend final : public Backend {
public:
    explicit LinuxBackend(std::unique_ptr<Driver> driver);
    ~LinuxBackend() override;

    bool startBrowse(const QString& type, const Callbacks& callbacks, QString* error) override;
    void stopBrowse() override;
    bool refresh() override;
    void resolve(const QString& name) override;
    int registerService(const QString& name, const QString& type, quint16 port, const QMap<QString, QString>& txt,
                        std::function<void(bool ok, const QString& error)> done) override;
    void unregisterService(int handle) override;

    // The driver's events, on the queue.
    void browseEvent(int interface, int protocol, const QByteArray& name, const QByteArray& domain, bool added);
    void browseFailed(int code);
    // found is null when the resolver failed or timed out.
    void resolverEvent(RequestKey key, const Found* found);
    // 0 once the service is established, else the error code.
    void publishEvent(RequestKey key, int code);

    // The TXT items registered for a map (values cut to at most 255 bytes of
    // whole characters), and the map of received items (a later equal key
    // wins; items without a key are skipped).
    static QList<QByteArray> txtItems(const QMap<QString, QString>& txt);
    static QMap<QString, QString> txtMap(const QList<QByteArray>& items);

private:
    struct Resolution {
        QString name;
        QString host;
        quint16 port = 0;
        QMap<QString, QString> txt;
        QList<QHostAddress> addresses;
        RequestKey keys[2] = {0, 0};
        int pending = 0;
        bool found = false;
    };
    struct Registration {
        RequestKey key = 0;
        std::function<void(bool, const QString&)> done;
    };

    void startResolve(const QString& name, int interface, int protocol, const QByteArray& domain);

    std::unique_ptr<Driver> driver_;
    QByteArray type_ = "_omt._tcp";
    Callbacks callbacks_;
    RequestKey lastKey_ = 0;
    std::map<RequestKey, std::shared_ptr<Resolution>> resolving_;
    QHash<QString, int> added_;
    std::map<int, Registration> registrations_;
    std::map<RequestKey, int> handleOfKey_;
    int lastHandle_ = 0;
};

} // namespace tolv::platform::dnssd
