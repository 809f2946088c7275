/*
 * Turns the driver's scattered events into single reports for the user's callbacks. Each request
 * gets a key from one counter; the driver's events carry it back, and the maps lead from it to the
 * resolution or registration it belongs to. An announcement raises the instance's count and starts
 * two lookups, whose answers meet in one shared Resolution that is reported when the last is in.
 * The maps and counts have no lock: operations touch them inside Driver::run, and events must
 * arrive on that same queue.
 */
#include "platform/dnssd_linux.h"

#include "platform/textcut.h"

namespace tolv::platform::dnssd {

namespace {

constexpr char kDomain[] = "local";

// One trailing dot of a host target removed.
QString hostName(const QByteArray& target)
{
    // For example "studio.local." becomes "studio.local".
    QString host = QString::fromUtf8(target);
    if (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    return host;
}

// Null, link-local and known addresses are skipped; IPv4 goes to the front,
// IPv6 to the end.
void addAddress(QList<QHostAddress>& list, const QHostAddress& address)
{
    if (address.isNull() || address.isLinkLocal() || list.contains(address))
        return;
    // Whichever family answers first, a user who takes the first address gets IPv4 when there is
    // one.
    if (address.protocol() == QAbstractSocket::IPv4Protocol)
        list.prepend(address);
    else
        list.append(address);
}

} // namespace

QString errorText(int code)
{
    if (code == -65570)
        return QStringLiteral("Local Network permission denied (kDNSServiceErr_PolicyDenied)");
    return QStringLiteral("DNS-SD error %1").arg(code);
}

LinuxBackend::LinuxBackend(std::unique_ptr<Driver> driver)
    : driver_(std::move(driver))
{
    // Must come before any request, since the driver has nowhere to deliver events until then.
    driver_->attach(this);
}

LinuxBackend::~LinuxBackend()
{
    // Runs on the queue so that no event comes between the cancels. Registrations still waiting
    // for an answer end without their done being called.
    driver_->run([this] {
        driver_->stopBrowse();
        // Cancelling changes the driver's own records, not this map, so the loop's iterator stays
        // valid.
        for (const auto& [key, resolution] : resolving_)
            driver_->cancel(key);
        resolving_.clear();
        for (const auto& [handle, registration] : registrations_)
            driver_->cancel(registration.key);
        registrations_.clear();
        handleOfKey_.clear();
    });
}

bool LinuxBackend::startBrowse(const QString& type, const Callbacks& callbacks, QString* error)
{
    int code = 0;
    driver_->run([&] {
        // Type and callbacks are in place before the browse starts, because its first event
        // reports through the callbacks and resolves with this type. They stay set even when the
        // browse fails.
        type_ = type.toUtf8();
        callbacks_ = callbacks;
        code = driver_->browse(type_);
    });
    if (code != 0 && error)
        *error = errorText(code);
    return code == 0;
}

void LinuxBackend::stopBrowse()
{
    driver_->run([this] { driver_->stopBrowse(); });
}

bool LinuxBackend::refresh()
{
    return true;
}

void LinuxBackend::resolve(const QString& name)
{
    // A name alone does not say where it was seen, so the lookup asks on any interface and
    // protocol, with the type last browsed.
    driver_->run([&] { startResolve(name, kAnyInterface, kAnyProtocol, QByteArray(kDomain)); });
}

int LinuxBackend::registerService(const QString& name, const QString& type, quint16 port,
                                  const QMap<QString, QString>& txt,
                                  std::function<void(bool ok, const QString& error)> done)
{
    int handle = 0;
    driver_->run([&] {
        // Keys are never reused, so a late event for a finished request finds no entry and is
        // ignored.
        const RequestKey key = ++lastKey_;
        // Kept before publishing, so an answer that comes at once finds it.
        const int next = lastHandle_ + 1;
        // The handle is only provisional: lastHandle_ moves on after success, so if the first
        // registration fails, the next one still gets 1.
        registrations_[next] = Registration{key, std::move(done)};
        handleOfKey_[key] = next;
        if (driver_->publish(key, name.toUtf8(), type.toUtf8(), port, txtItems(txt)) != 0) {
            registrations_.erase(next);
            handleOfKey_.erase(key);
            return;
        }
        lastHandle_ = next;
        handle = next;
    });
    return handle;
}

void LinuxBackend::unregisterService(int handle)
{
    driver_->run([&] {
        const auto found = registrations_.find(handle);
        if (found == registrations_.end())
            return;
        // The key is read through the iterator, so the registration itself is erased last.
        driver_->cancel(found->second.key);
        handleOfKey_.erase(found->second.key);
        registrations_.erase(found);
    });
}

void LinuxBackend::browseEvent(int interface, int protocol, const QByteArray& name, const QByteArray& domain,
                               bool added)
{
    const QString instance = QString::fromUtf8(name);
    // Creates a count of 0 for a new name. The reference ends with the remove below and must not
    // be used after it.
    int& count = added_[instance];
    if (added) {
        // Every announcement (one per interface and protocol) reports and
        // resolves, also of a name known already.
        ++count;
        if (callbacks_.browsed)
            callbacks_.browsed(instance, false);
        startResolve(instance, interface, protocol, domain);
        return;
    }
    // A service seen over IPv4 and IPv6 has count 2: the first withdrawal finds 2 and stays
    // silent, the second finds 1 and reports it gone. A withdrawal of an unknown name finds 0 and
    // is reported too.
    const int before = count;
    count = qMax(0, count - 1);
    if (before <= 1) {
        added_.remove(instance);
        if (callbacks_.browsed)
            callbacks_.browsed(instance, true);
    }
}

void LinuxBackend::browseFailed(int code)
{
    if (callbacks_.failed)
        callbacks_.failed(errorText(code));
}

void LinuxBackend::startResolve(const QString& name, int interface, int protocol, const QByteArray& domain)
{
    // Shared by the map entries of both lookups and freed when the last one goes.
    auto resolution = std::make_shared<Resolution>();
    resolution->name = name;
    const QByteArray instance = name.toUtf8();
    const Family families[2] = {Family::IPv4, Family::IPv6};
    for (int i = 0; i < 2; ++i) {
        const RequestKey key = ++lastKey_;
        resolving_[key] = resolution;
        // Only lookups that started are waited for: if one family cannot start, the other
        // completes the resolution alone; if neither can, nothing is reported.
        if (driver_->resolve(key, interface, protocol, families[i], instance, type_, domain)) {
            resolution->keys[i] = key;
            ++resolution->pending;
        } else {
            resolving_.erase(key);
        }
    }
}

void LinuxBackend::resolverEvent(RequestKey key, const Found* found)
{
    const auto entry = resolving_.find(key);
    if (entry == resolving_.end())
        return;
    // Holds the resolution past the erase, which may drop the last other reference.
    const std::shared_ptr<Resolution> resolution = entry->second;
    resolving_.erase(entry);
    // One answer per family is enough. Without the cancel the resolver would go on reporting
    // changes under a key no longer known.
    driver_->cancel(key);
    if (found) {
        // Host, port and TXT come from whichever family answers first; the second adds only its
        // address.
        if (!resolution->found) {
            resolution->found = true;
            resolution->host = hostName(found->host);
            resolution->port = found->port;
            resolution->txt = txtMap(found->txt);
        }
        addAddress(resolution->addresses, found->address);
    }
    // With two lookups, the first answer brings pending from 2 to 1 and returns, the second brings
    // it to 0 and goes on to the report.
    if (--resolution->pending > 0)
        return;
    // Both families answered. A resolution whose every lookup failed stays
    // unreported until the next resolve.
    if (resolution->found && callbacks_.resolved)
        callbacks_.resolved(resolution->name, resolution->host, resolution->port, resolution->addresses,
                            resolution->txt);
}

void LinuxBackend::publishEvent(RequestKey key, int code)
{
    const auto handle = handleOfKey_.find(key);
    if (handle == handleOfKey_.end())
        return;
    // An empty done means the answer was already given, so later state changes stop here.
    const auto registration = registrations_.find(handle->second);
    if (registration == registrations_.end() || !registration->second.done)
        return;
    // Only the first answer reaches the caller; the registration stays until withdrawn.
    const std::function<void(bool, const QString&)> done = std::move(registration->second.done);
    // A moved-from std::function has no defined content, so it is emptied explicitly for the test
    // above.
    registration->second.done = nullptr;
    done(code == 0, code == 0 ? QString() : errorText(code));
}

QList<QByteArray> LinuxBackend::txtItems(const QMap<QString, QString>& txt)
{
    QList<QByteArray> items;
    items.reserve(txt.size());
    // Items follow the map's key order. An empty value keeps its sign: "name" with no value
    // becomes "name=".
    for (auto it = txt.cbegin(); it != txt.cend(); ++it)
        items.append(it.key().toUtf8() + '=' + cutUtf8(it.value(), 255));
    return items;
}

QMap<QString, QString> LinuxBackend::txtMap(const QList<QByteArray>& items)
{
    QMap<QString, QString> map;
    for (const QByteArray& item : items) {
        // Only the first sign splits: "path=a=b" gives "path" and "a=b". An item without one, such
        // as "flag", is a key with an empty value, and "=x" has no key and is skipped.
        const qsizetype equals = item.indexOf('=');
        const QByteArray key = equals < 0 ? item : item.left(equals);
        if (key.isEmpty())
            continue;
        map.insert(QString::fromUtf8(key), equals < 0 ? QString() : QString::fromUtf8(item.mid(equals + 1)));
    }
    return map;
}

} // namespace tolv::platform::dnssd
