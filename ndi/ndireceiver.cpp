#include "ndi/ndireceiver.h"

namespace tolv::ndi {

QString stateName(ReceiverState state)
{
    switch (state) {
    case ReceiverState::Stopped:
        return QStringLiteral("Stopped");
    case ReceiverState::Unavailable:
        return QStringLiteral("Unavailable");
    case ReceiverState::Connecting:
        return QStringLiteral("Connecting");
    case ReceiverState::NoSource:
        return QStringLiteral("NoSource");
    case ReceiverState::Receiving:
        return QStringLiteral("Receiving");
    }
    return QString();
}

NdiReceiver::NdiReceiver(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<tolv::ndi::ReceiverState>();
}

NdiReceiver::~NdiReceiver() = default;

void NdiReceiver::start(const ReceiverOptions& options)
{
    setSource(SourceInfo{options.sourceName, options.url});
    setProblem(runtime::status());
    setState(ReceiverState::Unavailable);
}

void NdiReceiver::stop()
{
    setState(ReceiverState::Stopped);
}

void NdiReceiver::setTally(bool, bool) { }

Problem NdiReceiver::problem() const
{
    QMutexLocker lock(&lock_);
    return problem_;
}

SourceInfo NdiReceiver::source() const
{
    QMutexLocker lock(&lock_);
    return source_;
}

ReceiveStats NdiReceiver::stats() const
{
    QMutexLocker lock(&lock_);
    return stats_;
}

void NdiReceiver::setState(ReceiverState state)
{
    if (state_.exchange(int(state)) != int(state))
        emit stateChanged(state);
}

void NdiReceiver::setProblem(const Problem& problem)
{
    QMutexLocker lock(&lock_);
    problem_ = problem;
}

void NdiReceiver::setSource(const SourceInfo& source)
{
    QMutexLocker lock(&lock_);
    source_ = source;
}

void NdiReceiver::setStats(const ReceiveStats& stats)
{
    QMutexLocker lock(&lock_);
    stats_ = stats;
}

} // namespace tolv::ndi

#include "moc_ndireceiver.cpp"
