// The driver of the Linux DNS-SD backend over Avahi's client library: one
// client of avahi-daemon on a threaded poll, whose lock makes the serial
// queue; browsers, resolvers and entry groups of that client.
#include "platform/dnssd_linux.h"

#include <QMutex>
#include <QMutexLocker>
#include <QtEndian>

#include <algorithm>

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/thread-watch.h>

namespace tolv::platform::dnssd {

namespace {

constexpr char kDescription[] = "Avahi DNS-SD (avahi-daemon)";
// How often a name taken locally is replaced before publishing gives up.
constexpr int kRenames = 16;

// Guards lastCreateError, which createBackend() writes and status() reads, possibly on different
// threads.
QMutex statusMutex;
// The outcome of the latest creation attempt: 0 before the first one and again after a success, so
// status() shows no stale reason.
int lastCreateError = 0;

// Owns the poll, the client and what is made from it. Avahi calls the static functions below on
// the poll thread with its lock held, and run() takes the same lock, so the members need no mutex
// of their own. The context pointers given to Avahi are this object and heap entries kept in the
// maps; they must stay at their addresses while their Avahi objects live.
class AvahiDriver final : public Driver {
public:
    // A driver connected to the daemon, or null with *error.
    static std::unique_ptr<AvahiDriver> create(int* error)
    {
        // The constructor is private, so make_unique cannot reach it. Each early return below
        // destroys this half-built driver, and the destructor frees just what was made.
        std::unique_ptr<AvahiDriver> driver(new AvahiDriver);
        driver->poll_ = avahi_threaded_poll_new();
        if (!driver->poll_) {
            *error = AVAHI_ERR_NO_MEMORY;
            return nullptr;
        }
        // Avahi may call clientChanged before this returns; backend_ is still null then, so a
        // failure comes back through error alone. With no flags set, the call fails when no daemon
        // is running.
        driver->client_ = avahi_client_new(avahi_threaded_poll_get(driver->poll_), AvahiClientFlags(0),
                                           &AvahiDriver::clientChanged, driver.get(), error);
        if (!driver->client_)
            return nullptr;
        if (avahi_threaded_poll_start(driver->poll_) < 0) {
            *error = AVAHI_ERR_FAILURE;
            return nullptr;
        }
        // Set only once the thread runs: it tells run() whether there is a lock to take, and the
        // destructor whether there is a thread to stop.
        driver->running_ = true;
        return driver;
    }

    ~AvahiDriver() override
    {
        // The thread stops first, so no callback runs on it while the rest is taken apart. Avahi
        // forbids this call on the poll thread, so the driver must not be destroyed from inside a
        // callback.
        if (running_)
            avahi_threaded_poll_stop(poll_);
        backend_ = nullptr;
        // The client frees what is left of its browsers, resolvers and groups.
        if (client_)
            avahi_client_free(client_);
        // Freed after the client, whose watches and timeouts belong to this poll.
        if (poll_)
            avahi_threaded_poll_free(poll_);
    }

    void attach(LinuxBackend* backend) override
    {
        // Taken under the lock because the poll thread is already running and its callbacks read
        // backend_.
        run([&] { backend_ = backend; });
    }

    void run(const std::function<void()>& body) override
    {
        // Avahi forbids taking this lock on the poll thread, which already holds it during
        // callbacks. This is why a callback must not call a backend operation: it would end up
        // here.
        if (running_)
            avahi_threaded_poll_lock(poll_);
        body();
        if (running_)
            avahi_threaded_poll_unlock(poll_);
    }

    int browse(const QByteArray& type) override
    {
        stopBrowse();
        browser_ = avahi_service_browser_new(client_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, type.constData(), "local",
                                             AvahiLookupFlags(0), &AvahiDriver::browsed, this);
        return browser_ ? 0 : avahi_client_errno(client_);
    }

    void stopBrowse() override
    {
        if (browser_)
            avahi_service_browser_free(browser_);
        // Cleared so that a second stop frees nothing, and so that browsed() matches no event to a
        // freed browser.
        browser_ = nullptr;
    }

    bool resolve(RequestKey key, int interface, int protocol, Family family, const QByteArray& name,
                 const QByteArray& type, const QByteArray& domain) override
    {
        auto lookup = std::make_unique<Lookup>(Lookup{this, key, nullptr});
        // The interface and protocol say where to ask, the family which kind of address to ask
        // for, so an IPv6 address can be looked up over IPv4. The value -1 for either of the first
        // two means any.
        lookup->resolver = avahi_service_resolver_new(client_, AvahiIfIndex(interface), AvahiProtocol(protocol),
                                                      name.constData(), type.constData(), domain.constData(),
                                                      family == Family::IPv4 ? AVAHI_PROTO_INET : AVAHI_PROTO_INET6,
                                                      AvahiLookupFlags(0), &AvahiDriver::resolved, lookup.get());
        if (!lookup->resolver)
            return false;
        // Moving the pointer leaves the Lookup at the address Avahi holds as context.
        lookups_[key] = std::move(lookup);
        return true;
    }

    int publish(RequestKey key, const QByteArray& name, const QByteArray& type, quint16 port,
                const QList<QByteArray>& txt) override
    {
        auto publication = std::make_unique<Publication>();
        publication->driver = this;
        publication->key = key;
        publication->name = name;
        publication->type = type;
        publication->port = port;
        publication->txt = txt;
        // The fields are filled in before this call because the callback receives the publication
        // and may read it as soon as the group exists.
        publication->group = avahi_entry_group_new(client_, &AvahiDriver::groupChanged, publication.get());
        if (!publication->group)
            return avahi_client_errno(client_);
        // Covers only errors known at once. Whether the name holds on the network arrives later in
        // groupChanged().
        const int error = addAndCommit(*publication);
        if (error != 0) {
            // The group goes before its publication, which is destroyed on return and is the
            // callback's context.
            avahi_entry_group_free(publication->group);
            return error;
        }
        publications_[key] = std::move(publication);
        return 0;
    }

    void cancel(RequestKey key) override
    {
        // Backend keys are unique across both kinds of request, so a key is in one map at most; an
        // unknown key does nothing. In both cases the Avahi object is freed before the entry it
        // points to.
        if (const auto found = lookups_.find(key); found != lookups_.end()) {
            avahi_service_resolver_free(found->second->resolver);
            lookups_.erase(found);
        }
        if (const auto found = publications_.find(key); found != publications_.end()) {
            avahi_entry_group_free(found->second->group);
            publications_.erase(found);
        }
    }

private:
    struct Lookup {
        AvahiDriver* driver;
        RequestKey key;
        AvahiServiceResolver* resolver;
    };
    // Keeps everything that was published, so that a collision long after publish() can add the
    // service again under another name.
    struct Publication {
        AvahiDriver* driver = nullptr;
        RequestKey key = 0;
        AvahiEntryGroup* group = nullptr;
        QByteArray name;
        QByteArray type;
        quint16 port = 0;
        QList<QByteArray> txt;
    };

    AvahiDriver() = default;

    static void rename(Publication& publication)
    {
        // Avahi counts up: "Cam" becomes "Cam #2", then "Cam #3". The string is ours to free; when
        // none comes back, the name stays as it was.
        char* other = avahi_alternative_service_name(publication.name.constData());
        if (other) {
            publication.name = QByteArray(other);
            avahi_free(other);
        }
    }

    static int addAndCommit(Publication& publication)
    {
        // Handles names this host already uses, which Avahi refuses at once. With kRenames at 16
        // there are up to 17 adds: the first name and 16 replacements, after which the collision
        // is returned.
        for (int tries = 0;; ++tries) {
            AvahiStringList* list = nullptr;
            for (const QByteArray& item : std::as_const(publication.txt))
                list = avahi_string_list_add_arbitrary(list, reinterpret_cast<const uint8_t*>(item.constData()),
                                                       size_t(item.size()));
            int error = avahi_entry_group_add_service_strlst(
                publication.group, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AvahiPublishFlags(0),
                publication.name.constData(), publication.type.constData(), nullptr, nullptr, publication.port, list);
            avahi_string_list_free(list);
            if (error == AVAHI_ERR_COLLISION && tries < kRenames) {
                rename(publication);
                continue;
            }
            // Nothing is announced before the commit, and a commit that returns 0 has only started
            // the work.
            if (error == 0)
                error = avahi_entry_group_commit(publication.group);
            return error;
        }
    }

    static void clientChanged(AvahiClient* client, AvahiClientState state, void* context)
    {
        auto* driver = static_cast<AvahiDriver*>(context);
        // Only the loss of the client matters here; it is reported as a browse error because that
        // callback has no request key.
        if (state == AVAHI_CLIENT_FAILURE && driver->backend_)
            driver->backend_->browseFailed(avahi_client_errno(client));
    }

    static void browsed(AvahiServiceBrowser* browser, AvahiIfIndex interface, AvahiProtocol protocol,
                        AvahiBrowserEvent event, const char* name, const char*, const char* domain,
                        AvahiLookupResultFlags, void* context)
    {
        auto* driver = static_cast<AvahiDriver*>(context);
        // Drops events of a browser that has been replaced, which would upset the backend's add
        // counts.
        if (!driver->backend_ || browser != driver->browser_)
            return;
        switch (event) {
        case AVAHI_BROWSER_NEW:
        case AVAHI_BROWSER_REMOVE:
            driver->backend_->browseEvent(int(interface), int(protocol), QByteArray(name), QByteArray(domain),
                                          event == AVAHI_BROWSER_NEW);
            break;
        case AVAHI_BROWSER_FAILURE:
            driver->backend_->browseFailed(avahi_client_errno(avahi_service_browser_get_client(browser)));
            break;
        // The remaining events mark progress of the browse and name no instance.
        default:
            break;
        }
    }

    static void resolved(AvahiServiceResolver* resolver, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event,
                         const char*, const char*, const char*, const char* host, const AvahiAddress* address,
                         uint16_t port, AvahiStringList* txt, AvahiLookupResultFlags, void* context)
    {
        auto* lookup = static_cast<Lookup*>(context);
        LinuxBackend* backend = lookup->driver->backend_;
        if (!backend || lookup->resolver != resolver)
            return;
        const RequestKey key = lookup->key;
        // Anything but a found service, a timeout included, ends this family's lookup without an
        // answer.
        if (event != AVAHI_RESOLVER_FOUND) {
            backend->resolverEvent(key, nullptr); // frees the lookup
            return;
        }
        Found found;
        found.host = QByteArray(host ? host : "");
        found.port = port;
        if (address && address->proto == AVAHI_PROTO_INET)
            found.address = QHostAddress(qFromBigEndian<quint32>(address->data.ipv4.address));
        else if (address && address->proto == AVAHI_PROTO_INET6)
            found.address = QHostAddress(address->data.ipv6.address);
        for (AvahiStringList* item = txt; item; item = avahi_string_list_get_next(item))
            found.txt.append(QByteArray(reinterpret_cast<const char*>(avahi_string_list_get_text(item)),
                                        qsizetype(avahi_string_list_get_size(item))));
        // Avahi keeps its lists last item first.
        std::reverse(found.txt.begin(), found.txt.end());
        // The backend cancels the key in this call, which destroys the lookup; nothing may use it
        // afterwards.
        backend->resolverEvent(key, &found);
    }

    static void groupChanged(AvahiEntryGroup* group, AvahiEntryGroupState state, void* context)
    {
        auto* publication = static_cast<Publication*>(context);
        LinuxBackend* backend = publication->driver->backend_;
        switch (state) {
        // Can come again after a later rename; the backend passes only the first answer on.
        case AVAHI_ENTRY_GROUP_ESTABLISHED:
            if (backend)
                backend->publishEvent(publication->key, 0);
            break;
        case AVAHI_ENTRY_GROUP_COLLISION: {
            // Another host has the name: publish under the daemon's alternative.
            rename(*publication);
            // Empties the group of the entries under the old name; they would otherwise be
            // committed along with the new ones.
            avahi_entry_group_reset(group);
            const int error = addAndCommit(*publication);
            // Success is not reported here, since the established state follows once the new name
            // holds.
            if (error != 0 && backend)
                backend->publishEvent(publication->key, error);
            break;
        }
        case AVAHI_ENTRY_GROUP_FAILURE:
            if (backend)
                backend->publishEvent(publication->key, avahi_client_errno(avahi_entry_group_get_client(group)));
            break;
        default:
            break;
        }
    }

    AvahiThreadedPoll* poll_ = nullptr;
    AvahiClient* client_ = nullptr;
    bool running_ = false;
    // Not owned. Null until attach(), and callbacks then report nothing.
    LinuxBackend* backend_ = nullptr;
    AvahiServiceBrowser* browser_ = nullptr;
    // Both maps outlive the destructor's body, so the contexts still exist while
    // avahi_client_free() runs.
    std::map<RequestKey, std::unique_ptr<Lookup>> lookups_;
    std::map<RequestKey, std::unique_ptr<Publication>> publications_;
};

} // namespace

std::unique_ptr<Backend> createBackend()
{
    int error = 0;
    std::unique_ptr<AvahiDriver> driver = AvahiDriver::create(&error);
    // Makes sure a failed creation leaves a nonzero code, as status() reads 0 as success.
    if (!driver && error == 0)
        error = AVAHI_ERR_FAILURE;
    {
        QMutexLocker lock(&statusMutex);
        lastCreateError = driver ? 0 : error;
    }
    if (!driver)
        return nullptr;
    return std::make_unique<LinuxBackend>(std::move(driver));
}

QString status()
{
    QMutexLocker lock(&statusMutex);
    if (lastCreateError == 0)
        return QLatin1String(kDescription);
    return QStringLiteral("%1: %2").arg(QLatin1String(kDescription), errorText(lastCreateError));
}

} // namespace tolv::platform::dnssd
