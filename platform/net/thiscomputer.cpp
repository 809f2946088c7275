/*
 * Judges whether a host, address or URL leads back to this computer. Text that reads as a literal
 * is compared as an address, with IPv4-mapped forms folded to IPv4, and other text is compared as
 * a name without being resolved. Two process-wide tables stand behind the answers, each under its
 * own mutex: the computer's names and addresses, read again once they are ten seconds old, and a
 * count of holders for each listening port. Servers have to report their ports through the hold
 * and release calls, because the URL checks know of no others.
 */
#include "platform/net/thiscomputer.h"

#include "platform/net/hostlookup.h"
#include "platform/net/outsidefetch.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QStringList>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QHostInfo>
#include <QtNetwork/QNetworkInterface>

#include <algorithm>
#include <optional>

namespace tolv::platform::net {

namespace {

// An IPv4 address written in IPv6 form as the IPv4 address it is.
QHostAddress plain(const QHostAddress& address)
{
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4) : address;
}

// The computer's own names (lower case) and addresses.
class ComputerNames {
public:
    bool hasName(const QString& name)
    {
        QMutexLocker lock(&mutex_);
        refreshIfOld();
        return names_.contains(name);
    }
    bool hasAddress(const QHostAddress& address)
    {
        QMutexLocker lock(&mutex_);
        // A test's list answers alone, without a refresh. Names are still the machine's own.
        if (testAddresses_)
            return testAddresses_->contains(address);
        refreshIfOld();
        return addresses_.contains(address);
    }
    void setTestAddresses(QList<QHostAddress> addresses)
    {
        for (QHostAddress& address : addresses)
            address = plain(address);
        QMutexLocker lock(&mutex_);
        testAddresses_.emplace(std::move(addresses));
    }
    // Reset, not assigned an empty optional: at -O3 GCC 12 warns, wrongly,
    // that such an assignment reads an uninitialised list.
    void clearTestAddresses()
    {
        QMutexLocker lock(&mutex_);
        testAddresses_.reset();
    }

private:
    static constexpr qint64 kRefreshMs = 10000;

    // The caller must hold mutex_, since the lists are emptied and refilled in place. The timer is
    // invalid until the first call, which therefore always reads.
    void refreshIfOld()
    {
        if (age_.isValid() && !age_.hasExpired(kRefreshMs))
            return;
        names_.clear();
        const QString host = QHostInfo::localHostName().toLower();
        if (!host.isEmpty()) {
            names_ << host << host + QLatin1String(".local");
            const QString domain = QHostInfo::localDomainName().toLower();
            if (!domain.isEmpty())
                names_ << host + u'.' + domain;
        }
        addresses_.clear();
        // Cuts the scope off, so fe80::1%eth0 is kept as fe80::1.
        for (const QHostAddress& address : QNetworkInterface::allAddresses())
            addresses_.append(plain(QHostAddress(address.toString().section(u'%', 0, 0))));
        age_.start();
    }

    QMutex mutex_;
    QElapsedTimer age_;
    QStringList names_;
    QList<QHostAddress> addresses_;
    std::optional<QList<QHostAddress>> testAddresses_;
};

ComputerNames& computerNames()
{
    static ComputerNames names;
    return names;
}

// How many listeners hold each port.
struct ListeningPorts {
    QMutex mutex;
    QHash<quint16, int> held;
};

ListeningPorts& listeningPorts()
{
    static ListeningPorts ports;
    return ports;
}

int portOf(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // The scheme's default applies only when the URL writes no port: 443 for https and wss, 80 for
    // any other scheme.
    return url.port(scheme == QLatin1String("https") || scheme == QLatin1String("wss") ? 443 : 80);
}

} // namespace

bool isThisComputer(const QString& text)
{
    QString host = text.trimmed().toLower();
    if (host.endsWith(u'.'))
        host.chop(1);
    if (host.isEmpty())
        return false;
    const QHostAddress address = literalAddress(host);
    if (address.isNull()) {
        return host == QLatin1String("localhost") || host.endsWith(QLatin1String(".localhost"))
            || computerNames().hasName(host);
    }
    const QHostAddress judged = plain(address);
    // A connection to the unspecified address (0.0.0.0, ::) reaches this
    // computer's own servers.
    return judged.isLoopback() || judged == QHostAddress(QHostAddress::AnyIPv4)
        || judged == QHostAddress(QHostAddress::AnyIPv6) || computerNames().hasAddress(judged);
}

void holdListeningPort(quint16 port)
{
    ListeningPorts& ports = listeningPorts();
    QMutexLocker lock(&ports.mutex);
    // A port not yet in the hash starts at 0, so its first hold makes 1.
    ++ports.held[port];
}

void releaseListeningPort(quint16 port)
{
    ListeningPorts& ports = listeningPorts();
    QMutexLocker lock(&ports.mutex);
    const auto it = ports.held.find(port);
    // Erasing at zero keeps the rule isListeningPort() relies on: a port is in the hash exactly
    // while somebody holds it.
    if (it != ports.held.end() && --it.value() <= 0)
        ports.held.erase(it);
}

bool isListeningPort(quint16 port)
{
    ListeningPorts& ports = listeningPorts();
    QMutexLocker lock(&ports.mutex);
    return ports.held.contains(port);
}

bool reachesOwnServer(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("ws")
        && scheme != QLatin1String("wss"))
        return false;
    const int port = portOf(url);
    // The range is checked before the cast, which would otherwise wrap 65616 to 80.
    return port > 0 && port <= 65535 && isListeningPort(quint16(port)) && isThisComputer(url.host());
}

bool isOutsidePageAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // These schemes name no host or port, so they are accepted before either is judged.
    if (scheme == QLatin1String("about") || scheme == QLatin1String("data"))
        return true;
    if (refusedAsWritten(url) || isThisComputer(url.host()))
        return false;
    const int port = portOf(url);
    return port <= 0 || port > 65535 || !isListeningPort(quint16(port));
}

bool isElsewhereAddress(const QHostAddress& address)
{
    return isOutsideAddress(address) && !computerNames().hasAddress(plain(address));
}

bool mayBeElsewhere(const QString& text)
{
    QString host = text.trimmed();
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    if (host.isEmpty())
        return false;
    const QHostAddress literal = literalAddress(host);
    // A name passes here merely for not being this computer's. It may still resolve to loopback,
    // so its addresses need allElsewhere() after the look-up.
    return literal.isNull() ? !isThisComputer(host) : isElsewhereAddress(literal);
}

bool allElsewhere(const QList<QHostAddress>& addresses)
{
    return !addresses.isEmpty() && std::all_of(addresses.begin(), addresses.end(), isElsewhereAddress);
}

OwnAddressesForTests::OwnAddressesForTests(QList<QHostAddress> own)
{
    // There is one list for the whole process: a second object replaces the first one's, and the
    // end of either brings back the machine's addresses.
    computerNames().setTestAddresses(std::move(own));
}

OwnAddressesForTests::~OwnAddressesForTests()
{
    computerNames().clearTestAddresses();
}

} // namespace tolv::platform::net
