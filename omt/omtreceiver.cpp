#include "omt/omtreceiver.h"

namespace tolv::omt {

Quality qualityFromName(const QString& name, Quality fallback)
{
    const QString word = name.trimmed();
    if (word.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0)
        return Quality::Default;
    if (word.compare(QLatin1String("Low"), Qt::CaseInsensitive) == 0)
        return Quality::Low;
    if (word.compare(QLatin1String("Medium"), Qt::CaseInsensitive) == 0)
        return Quality::Medium;
    if (word.compare(QLatin1String("High"), Qt::CaseInsensitive) == 0)
        return Quality::High;
    return fallback;
}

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
