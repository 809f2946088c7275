#include "platform/net/hostlookup.h"

#include <QtCore/QMutex>
#include <QtCore/QUrl>
#include <QtNetwork/QHostInfo>

#include <optional>

namespace tolv::platform::net {

namespace {

struct Tables {
    QMutex mutex;
    QList<const QHash<QString, QList<QHostAddress>>*> stack; // newest last
};

Tables& tables()
{
    static Tables held;
    return held;
}

// The test tables' answer for a name, when one holds it.
std::optional<QList<QHostAddress>> fromTables(const QString& host)
{
    Tables& t = tables();
    QMutexLocker lock(&t.mutex);
    const QString name = host.toLower();
    for (auto it = t.stack.crbegin(); it != t.stack.crend(); ++it) {
        const auto found = (*it)->constFind(name);
        if (found != (*it)->constEnd())
            return *found;
    }
    return std::nullopt;
}

} // namespace

QHostAddress literalAddress(const QString& host)
{
    const QHostAddress direct(host);
    if (!direct.isNull())
        return direct;
    if (host.contains(u':'))
        return QHostAddress();
    // A URL's host is written out in its usual form when it is an IPv4
    // address in one of the short, octal or hexadecimal spellings.
    QUrl url;
    url.setHost(host);
    return QHostAddress(url.host());
}

QList<QHostAddress> lookUpHostNow(const QString& host)
{
    if (host.isEmpty())
        return {};
    const QHostAddress address = literalAddress(host);
    if (!address.isNull())
        return {address};
    if (std::optional<QList<QHostAddress>> table = fromTables(host))
        return *table;
    const QHostInfo info = QHostInfo::fromName(host);
    return info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>();
}

int lookUpHost(const QString& host, QObject* context, HostFound done)
{
    std::optional<QList<QHostAddress>> known;
    if (host.isEmpty())
        known = QList<QHostAddress>();
    else if (const QHostAddress address = literalAddress(host); !address.isNull())
        known = QList<QHostAddress>{address};
    else
        known = fromTables(host);
    if (known) {
        QMetaObject::invokeMethod(
            context, [done = std::move(done), addresses = *known] { done(addresses); }, Qt::QueuedConnection);
        return -1;
    }
    return QHostInfo::lookupHost(host, context, [done = std::move(done)](const QHostInfo& info) {
        done(info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>());
    });
}

void abortHostLookUp(int id)
{
    if (id >= 0)
        QHostInfo::abortHostLookup(id);
}

HostTableForTests::HostTableForTests(QHash<QString, QList<QHostAddress>> names)
{
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        names_.insert(it.key().toLower(), it.value());
    Tables& t = tables();
    QMutexLocker lock(&t.mutex);
    t.stack.append(&names_);
}

HostTableForTests::~HostTableForTests()
{
    Tables& t = tables();
    QMutexLocker lock(&t.mutex);
    t.stack.removeOne(&names_);
}

} // namespace tolv::platform::net
