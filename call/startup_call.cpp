#include "call/startup_call.h"

#include <QHostAddress>

namespace tolv::call {

bool relayAllowsSelfSigned(const QUrl& address)
{
    const QHostAddress host(address.host());
    if (host.isNull())
        return false;
    if (host.isLoopback())
        return true;
    if (host.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    return host.isInSubnet(QHostAddress(QStringLiteral("10.0.0.0")), 8)
        || host.isInSubnet(QHostAddress(QStringLiteral("172.16.0.0")), 12)
        || host.isInSubnet(QHostAddress(QStringLiteral("192.168.0.0")), 16);
}

CallService::CallService(Engine&, MediaCache&, media::AudioEngine&, OutputFrames&, QObject* parent)
    : QObject(parent)
{
}

CallService::~CallService() = default;

bool CallService::start(QString* error)
{
    // No guest server exists in this build: nothing was started.
    if (error)
        *error = QStringLiteral("Video calls are not available in this build.");
    return false;
}

QString CallService::guestLink(const QUuid&) const
{
    return QString();
}

CallTestGuest::CallTestGuest(QObject* parent)
    : QObject(parent)
{
}

CallTestGuest::~CallTestGuest() = default;

void CallTestGuest::start(const QString&, QSize, bool) { }

} // namespace tolv::call

#include "moc_startup_call.cpp"
