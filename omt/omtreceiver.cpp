#include "omt/omtreceiver.h"

namespace tolv::omt {

OmtReceiver::OmtReceiver(QObject* parent) : QObject(parent) { }

OmtReceiver::~OmtReceiver() = default;

void OmtReceiver::start(const ReceiverOptions&)
{
    if (reported_)
        return;
    reported_ = true;
    emit statusChanged(tr("OMT receiving is not available in this build"));
}

void OmtReceiver::stop() { }

void OmtReceiver::setTally(const Tally&) { }

void OmtReceiver::setSuggestedQuality(Quality) { }

void OmtReceiver::setPreview(bool) { }

QString OmtReceiver::peer() const
{
    QMutexLocker lock(&peerLock_);
    return peer_;
}

void OmtReceiver::setPeer(const QString& peer)
{
    QMutexLocker lock(&peerLock_);
    peer_ = peer;
}

} // namespace tolv::omt

#include "moc_omtreceiver.cpp"
