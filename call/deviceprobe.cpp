/*
 * Runs at most one reachability probe per device id, with its sockets and deadline timer filed
 * together in one hash. A correct greeting, the last socket failing and the deadline all lead to
 * finish(), which removes the entry before it reports, so a probe reports its end no more than
 * once.
 */
#include "call/deviceprobe.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <atomic>

namespace tolv::call {

namespace {

std::atomic_bool g_loopback{false};

// The greeting check looks at no more than this many bytes.
constexpr qint64 kGreetingLookBytes = 256;

// A subnet as address text and the number of leading bits that must match.
struct Range {
    const char* network;
    int prefix;
};

} // namespace

QString reachName(DeviceReach reach)
{
    switch (reach) {
    case DeviceReach::Unknown:
        return QStringLiteral("unknown");
    case DeviceReach::Probing:
        return QStringLiteral("probing");
    case DeviceReach::Local:
        return QStringLiteral("local");
    case DeviceReach::External:
        return QStringLiteral("external");
    }
    return QString();
}

DeviceProbe::DeviceProbe(QObject* parent)
    : QObject(parent)
{
}

DeviceProbe::~DeviceProbe()
{
    // Iterates over a copy of the keys, as cancel() erases from the hash.
    const QStringList ids = pending_.keys();
    for (const QString& id : ids)
        cancel(id);
}

bool DeviceProbe::privateIPv4(const QString& address)
{
    QHostAddress host;
    // A host name does not parse as an address and is refused here, so no name lookup takes place.
    if (!host.setAddress(address) || host.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    static const Range ranges[] = {{"10.0.0.0", 8}, {"172.16.0.0", 12}, {"192.168.0.0", 16}, {"169.254.0.0", 16}};
    for (const Range& range : ranges) {
        if (host.isInSubnet(QHostAddress(QLatin1String(range.network)), range.prefix))
            return true;
    }
    return g_loopback.load() && host.isInSubnet(QHostAddress(QStringLiteral("127.0.0.0")), 8);
}

void DeviceProbe::allowLoopbackForTests(bool allow)
{
    g_loopback.store(allow);
}

void DeviceProbe::probe(const QString& id, const QStringList& addresses, int port, const QString& probeId,
                        int timeoutMs)
{
    cancel(id);
    QStringList candidates;
    for (const QString& address : addresses) {
        // Counts accepted addresses, not listed ones: with two public and five private addresses,
        // the first four private ones are used.
        if (candidates.size() == 4)
            break;
        if (privateIPv4(address))
            candidates.append(address);
    }
    if (port < 1024 || port > 65535 || candidates.isEmpty() || probeId.size() < 8) {
        QMetaObject::invokeMethod(this, [this, id] { emit finished(id, false); }, Qt::QueuedConnection);
        return;
    }

    Pending probe;
    probe.probeId = probeId;
    probe.timer = new QTimer(this);
    probe.timer->setSingleShot(true);
    connect(probe.timer, &QTimer::timeout, this, [this, id] { finish(id, false); });
    // With the id "abcd1234" this is 11 + 8 + 1 = 20 bytes. The line feed at the end keeps a
    // longer id that merely begins the same from matching.
    const QByteArray expected = QByteArrayLiteral("ZEVOPROBE1 ") + probeId.toLatin1() + '\n';
    for (const QString& address : std::as_const(candidates)) {
        auto* socket = new QTcpSocket(this);
        probe.sockets.append(socket);
        connect(socket, &QTcpSocket::readyRead, this,
                [this, id, socket, expected, address] { check(id, socket, expected, address); });
        connect(socket, &QTcpSocket::disconnected, this, [this, id, socket] { socketDone(id, socket); });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, id, socket] { socketDone(id, socket); });
    }
    probe.timer->start(timeoutMs);
    const QList<QTcpSocket*> sockets = probe.sockets;
    // Filed before connecting, so a socket that fails straight away is found by socketDone.
    pending_.insert(id, probe);
    for (qsizetype i = 0; i < sockets.size(); ++i)
        sockets.at(i)->connectToHost(QHostAddress(candidates.at(i)), quint16(port), QIODevice::ReadWrite);
}

void DeviceProbe::check(const QString& id, QTcpSocket* socket, const QByteArray& expected, const QString& address)
{
    // Peeking leaves the bytes in the socket, so a greeting that arrives in pieces is compared
    // from its start each time.
    const QByteArray received = socket->peek(kGreetingLookBytes);
    if (received.size() >= expected.size() && received.startsWith(expected)) {
        emit reached(id, address);
        finish(id, true);
    } else if (!received.isEmpty() && (received.contains('\n') || received.size() >= kGreetingLookBytes)) {
        socketDone(id, socket);
    }
}

void DeviceProbe::release(QTcpSocket* socket)
{
    // Disconnected first, or abort() could call back into socketDone. Deletion is deferred because
    // this can run inside one of the socket's own signals.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void DeviceProbe::socketDone(const QString& id, QTcpSocket* socket)
{
    const auto found = pending_.find(id);
    // A socket can report both an error and a disconnection; the second report finds it gone.
    if (found == pending_.end() || !found->sockets.removeOne(socket))
        return;
    release(socket);
    if (found->sockets.isEmpty())
        finish(id, false);
}

void DeviceProbe::cancel(const QString& id)
{
    const auto found = pending_.constFind(id);
    if (found == pending_.cend())
        return;
    const Pending probe = found.value();
    pending_.erase(found);
    for (QTcpSocket* socket : probe.sockets)
        release(socket);
    probe.timer->stop();
    probe.timer->deleteLater();
}

void DeviceProbe::finish(const QString& id, bool ok)
{
    if (!pending_.contains(id))
        return;
    // The entry is gone before the signal, so a handler may start a new probe under the same id.
    cancel(id);
    emit finished(id, ok);
}

} // namespace tolv::call

#include "moc_deviceprobe.cpp"
