#include "call/startup_call.h"

namespace tolv::call {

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
