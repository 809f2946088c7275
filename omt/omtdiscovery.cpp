/*
 * Keeps three maps under one mutex: browsed instances, this process's own senders and device
 * endpoints. The first acquire starts the browse, whose callbacks travel through the relay as
 * queued calls to onBrowsed and onResolved; the last release stops it. registerSource and
 * unregisterSource change the registry and the advertisement together, and sources and lookup
 * combine both views. Methods copy what they need under the mutex, then call the backend or emit
 * signals after letting it go, because the mutex is not recursive and a directly connected slot
 * may call back in.
 */
#include "omt/omtdiscovery.h"

#include "omt/omtcontrol.h"
#include "platform/dnssd.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>

namespace tolv::omt {

namespace {

const char kLoopback[] = "127.0.0.1";

std::atomic<bool> osBackendEnabled{true};

QMutex instanceMutex;
// Turns null when the object is destroyed, for instance with the application that owns it, so
// instance() never hands out a dangling pointer.
QPointer<OmtDiscovery> instancePointer;

// Name, machine and source of an announced name.
void nameInto(SourceInfo& info, const QString& name)
{
    info.name = name;
    if (!splitFullName(name, &info.machine, &info.source)) {
        info.machine = name;
        info.source.clear();
    }
}

} // namespace

// The backend's callbacks hold this, not the object: the destructor clears
// the target under the lock, so no callback posts to an object that is gone.
struct OmtDiscovery::Relay {
    QMutex mutex;
    OmtDiscovery* target = nullptr;

    // Queues call(target) on the target's thread while the target lives.
    void post(std::function<void(OmtDiscovery*)> call)
    {
        // The lock is held over the posting, so the destructor cannot clear the target between the
        // test and the call. Calls already queued are dropped by Qt when their receiver is
        // destroyed.
        QMutexLocker lock(&mutex);
        if (target)
            QMetaObject::invokeMethod(
                target, [to = target, call = std::move(call)] { call(to); }, Qt::QueuedConnection);
    }
};

bool SourceInfo::resolved() const
{
    return port != 0 && (!addresses.isEmpty() || !host.isEmpty());
}

QString SourceInfo::displayName() const
{
    // The sender's spelling may differ from the announced name in case alone: for "STUDIO (CAM)"
    // the value "Studio (Cam)" is shown, but "Other (Cam)" is ignored.
    const auto it = txt.constFind(QStringLiteral("n"));
    if (it != txt.constEnd() && !it->isEmpty() && it->compare(name, Qt::CaseInsensitive) == 0)
        return *it;
    return name;
}

OmtDiscovery* OmtDiscovery::instance()
{
    // Held while the object is made, so two threads calling first at the same time get the same
    // one.
    QMutexLocker lock(&instanceMutex);
    if (!instancePointer) {
        auto* made = new OmtDiscovery();
        if (QCoreApplication* app = QCoreApplication::instance()) {
            // A parent must live in the same thread as its child, so an object made on another
            // thread is moved to the application's thread and gets no parent.
            if (app->thread() == QThread::currentThread())
                made->setParent(app);
            else
                made->moveToThread(app->thread());
        }
        instancePointer = made;
    }
    return instancePointer.data();
}

void OmtDiscovery::setOsBackendEnabled(bool enabled)
{
    osBackendEnabled.store(enabled);
}

OmtDiscovery::OmtDiscovery(QObject* parent)
    : QObject(parent)
    , relay_(std::make_shared<Relay>())
{
    // The relay is shared with the callbacks and may outlive this object, which is why they reach
    // it through this pointer alone.
    relay_->target = this;
}

OmtDiscovery::~OmtDiscovery()
{
    {
        // Comes first, so callbacks that arrive while the backend is being shut down find no
        // target.
        QMutexLocker lock(&relay_->mutex);
        relay_->target = nullptr;
    }
    if (!backend_)
        return;
    backend_->stopBrowse();
    // Senders still registered are withdrawn here. Their handles are collected under the mutex and
    // used after it; 0 marks a sender that has no advertisement to withdraw.
    QList<int> handles;
    {
        QMutexLocker lock(&mutex_);
        for (const auto& [id, registration] : registry_) {
            if (registration.handle != 0)
                handles.append(registration.handle);
        }
    }
    for (int handle : std::as_const(handles))
        backend_->unregisterService(handle);
    backend_.reset();
}

void OmtDiscovery::setBackend(std::unique_ptr<platform::dnssd::Backend> backend)
{
    QMutexLocker lock(&mutex_);
    backend_ = std::move(backend);
    // Even a null backend counts as the choice made, so the OS one is not created afterwards.
    backendTried_ = true;
}

void OmtDiscovery::ensureBackendLocked()
{
    if (backendTried_)
        return;
    // Set before the attempt, so a failure is final and later calls do not try again. The caller
    // holds the mutex, which is why status_ is written directly: changeStatus would lock it a
    // second time and hang.
    backendTried_ = true;
    if (osBackendEnabled.load()) {
        backend_ = platform::dnssd::createBackend();
        if (!backend_)
            status_ = platform::dnssd::status();
    } else {
        status_ = QStringLiteral("DNS-SD off (process registry only)");
    }
}

// Reports the change instead of emitting, since the signal has to wait until the mutex is free.
bool OmtDiscovery::changeStatus(const QString& status)
{
    QMutexLocker lock(&mutex_);
    if (status_ == status)
        return false;
    status_ = status;
    return true;
}

void OmtDiscovery::acquire()
{
    if (thread() != QThread::currentThread()) {
        QMetaObject::invokeMethod(this, &OmtDiscovery::acquire, Qt::QueuedConnection);
        return;
    }
    // users_ is touched on the object's thread alone and needs no lock. The use counts even if no
    // backend exists, so each acquire still needs its release.
    if (users_++ > 0)
        return;
    platform::dnssd::Backend* backend = nullptr;
    {
        QMutexLocker lock(&mutex_);
        ensureBackendLocked();
        // The plain pointer stays usable after the unlock because backend_ is replaced only by
        // setBackend, which belongs before first use, and by the destructor.
        backend = backend_.get();
    }
    if (!backend)
        return;

    platform::dnssd::Callbacks callbacks;
    const std::shared_ptr<Relay> relay = relay_;
    callbacks.browsed = [relay](const QString& name, bool removed) {
        relay->post([name, removed](OmtDiscovery* to) { to->onBrowsed(name, removed); });
    };
    callbacks.resolved = [relay](const QString& name, const QString& host, quint16 port,
                                 const QList<QHostAddress>& addresses, const QMap<QString, QString>& txt) {
        relay->post([name, host, port, addresses, txt](OmtDiscovery* to) {
            to->onResolved(name, host, port, addresses, txt);
        });
    };
    callbacks.failed = [relay](const QString& error) {
        relay->post([error](OmtDiscovery* to) { to->onFailed(error); });
    };
    QString error;
    // Results that arrive during this call are queued, so they are handled after acquire has
    // returned to the event loop. A successful start clears an earlier error from the status.
    const bool started = backend->startBrowse(QLatin1String(kServiceType), callbacks, &error);
    {
        QMutexLocker lock(&mutex_);
        browsing_ = started;
    }
    if (changeStatus(started ? QString() : error))
        emit statusChanged();
    // The timer is made once and restarted by later first uses. It runs even when the browse
    // failed to start; resolveAgain then returns early.
    if (!timer_) {
        timer_ = new QTimer(this);
        timer_->setInterval(kReresolveMs);
        connect(timer_, &QTimer::timeout, this, &OmtDiscovery::resolveAgain);
    }
    timer_->start();
}

void OmtDiscovery::release()
{
    if (thread() != QThread::currentThread()) {
        QMetaObject::invokeMethod(this, &OmtDiscovery::release, Qt::QueuedConnection);
        return;
    }
    // A surplus release is ignored, so the count cannot fall below zero and swallow a later
    // acquire.
    if (users_ <= 0)
        return;
    if (--users_ > 0)
        return;
    if (timer_)
        timer_->stop();
    platform::dnssd::Backend* backend = nullptr;
    {
        QMutexLocker lock(&mutex_);
        backend = backend_.get();
    }
    if (backend)
        backend->stopBrowse();
    // browsed_ is left as it is, so sources() goes on listing what was last known.
    QMutexLocker lock(&mutex_);
    browsing_ = false;
}

QString OmtDiscovery::status() const
{
    QMutexLocker lock(&mutex_);
    return status_;
}

bool OmtDiscovery::browsing() const
{
    QMutexLocker lock(&mutex_);
    return browsing_;
}

void OmtDiscovery::setStatus(const QString& status)
{
    if (changeStatus(status))
        emit statusChanged();
}

void OmtDiscovery::onBrowsed(const QString& name, bool removed)
{
    const QString key = name.toLower();
    bool changed = false;
    {
        QMutexLocker lock(&mutex_);
        if (removed) {
            // Removing a name that is not in the map changes nothing and emits nothing.
            changed = browsed_.erase(key) > 0;
        } else {
            SourceInfo& entry = browsed_[key];
            // The lookup above creates a missing entry, and an empty name gives it away as new. A
            // repeated announcement keeps the resolved data and raises no signal.
            changed = entry.name.isEmpty();
            nameInto(entry, name);
        }
    }
    if (changed)
        emit sourcesChanged();
}

void OmtDiscovery::onResolved(const QString& name, const QString& host, quint16 port,
                              const QList<QHostAddress>& addresses, const QMap<QString, QString>& txt)
{
    bool changed = false;
    {
        QMutexLocker lock(&mutex_);
        // A resolution for a name without an entry creates one, which then counts as changed.
        SourceInfo& entry = browsed_[name.toLower()];
        const SourceInfo old = entry;
        nameInto(entry, name);
        entry.host = host;
        entry.port = port;
        // An answer without addresses keeps those known before, while host, port and TXT values
        // are replaced by the new ones.
        if (!addresses.isEmpty())
            entry.addresses = addresses;
        entry.txt = txt;
        // The regular resolving mostly brings the same data again; comparing with the old entry
        // keeps that from emitting a signal on every pass.
        changed = old.name.isEmpty() || old.port != entry.port || old.addresses != entry.addresses
            || old.host != entry.host || old.txt != entry.txt;
    }
    if (changed)
        emit sourcesChanged();
}

void OmtDiscovery::onFailed(const QString& error)
{
    setStatus(error);
}

void OmtDiscovery::resolveAgain()
{
    platform::dnssd::Backend* backend = nullptr;
    QStringList names;
    {
        QMutexLocker lock(&mutex_);
        if (!backend_ || !browsing_)
            return;
        backend = backend_.get();
        // Takes the announced spelling, not the lower-case key, and copies the names because the
        // backend is called after the unlock.
        for (const auto& [key, entry] : browsed_)
            names.append(entry.name);
    }
    backend->refresh();
    for (const QString& name : std::as_const(names))
        backend->resolve(name);
}

QList<SourceInfo> OmtDiscovery::sources() const
{
    QMutexLocker lock(&mutex_);
    std::map<QString, SourceInfo> merged = browsed_;
    for (auto& [key, entry] : merged)
        entry.local = false;
    for (const auto& [id, registration] : registry_) {
        const QString key = registration.info.name.toLower();
        const auto found = merged.find(key);
        // A sender of this process may also turn up in its own browse. Once resolved there, that
        // entry stays with its network addresses and is marked local; until then the registry's
        // loopback entry stands in, so the name is listed once either way.
        if (found != merged.end() && found->second.resolved())
            found->second.local = true;
        else
            merged[key] = registration.info;
    }
    QList<SourceInfo> list;
    list.reserve(qsizetype(merged.size()));
    for (const auto& [key, entry] : merged)
        list.append(entry);
    return list;
}

bool OmtDiscovery::lookup(const QString& name, SourceInfo* out) const
{
    QMutexLocker lock(&mutex_);
    // The registry goes first, so a sender of this process is reached over loopback even where
    // sources() shows its network addresses.
    for (const auto& [id, registration] : registry_) {
        if (registration.info.name.compare(name, Qt::CaseInsensitive) == 0) {
            if (out)
                *out = registration.info;
            return true;
        }
    }
    for (const auto& [key, entry] : browsed_) {
        // An instance that is announced but not resolved counts as not found, since there is
        // nowhere to connect to yet.
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0 && entry.resolved()) {
            if (out)
                *out = entry;
            return true;
        }
    }
    return false;
}

int OmtDiscovery::registerSource(const QString& fullName, quint16 port, const QMap<QString, QString>& txt)
{
    SourceInfo info;
    nameInto(info, fullName);
    info.host = QLatin1String(kLoopback);
    info.port = port;
    info.addresses = {QHostAddress(QHostAddress::LocalHost)};
    info.txt = txt;
    info.local = true;

    int id = 0;
    platform::dnssd::Backend* backend = nullptr;
    {
        QMutexLocker lock(&mutex_);
        ensureBackendLocked();
        backend = backend_.get();
        id = ++lastId_;
        // Entered with handle 0 before the backend is called, so the sender can be found in this
        // process at once, with or without DNS-SD.
        registry_[id] = Registration{info, 0};
    }
    if (backend) {
        const std::shared_ptr<Relay> relay = relay_;
        const int handle = backend->registerService(
            fullName, QLatin1String(kServiceType), port, txt, [relay, fullName](bool ok, const QString& error) {
                // A failed advertisement only sets the status; the registry entry stays and lookup
                // still finds it.
                if (!ok) {
                    relay->post([fullName, error](OmtDiscovery* to) {
                        to->setStatus(QStringLiteral("%1: %2").arg(fullName, error));
                    });
                }
            });
        QMutexLocker lock(&mutex_);
        const auto it = registry_.find(id);
        if (it != registry_.end())
            it->second.handle = handle;
    }
    postSourcesChanged();
    return id;
}

void OmtDiscovery::unregisterSource(int id)
{
    int handle = 0;
    platform::dnssd::Backend* backend = nullptr;
    {
        QMutexLocker lock(&mutex_);
        // An unknown id, or one already removed, is ignored and emits nothing.
        const auto it = registry_.find(id);
        if (it == registry_.end())
            return;
        handle = it->second.handle;
        registry_.erase(it);
        backend = backend_.get();
    }
    if (backend && handle != 0)
        backend->unregisterService(handle);
    postSourcesChanged();
}

void OmtDiscovery::postSourcesChanged()
{
    // Queued, so the signal comes on the object's thread whichever thread changed the registry,
    // and not in the middle of the caller's work.
    QMetaObject::invokeMethod(this, &OmtDiscovery::sourcesChanged, Qt::QueuedConnection);
}

void OmtDiscovery::setDeviceEndpoint(const QString& deviceId, const QStringList& hosts, quint16 port)
{
    QMutexLocker lock(&mutex_);
    // Replaces an earlier endpoint of the same device. The id is compared exactly, case included,
    // and no signal tells of the change.
    endpoints_[deviceId] = Endpoint{hosts, port};
}

void OmtDiscovery::clearDeviceEndpoint(const QString& deviceId)
{
    QMutexLocker lock(&mutex_);
    endpoints_.erase(deviceId);
}

bool OmtDiscovery::deviceEndpoint(const QString& deviceId, QStringList* hosts, quint16* port) const
{
    QMutexLocker lock(&mutex_);
    const auto it = endpoints_.find(deviceId);
    if (it == endpoints_.end())
        return false;
    if (hosts)
        *hosts = it->second.hosts;
    if (port)
        *port = it->second.port;
    return true;
}

} // namespace tolv::omt

#include "moc_omtdiscovery.cpp"
