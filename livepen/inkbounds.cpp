#include "livepen/inkbounds.h"

#include <algorithm>
#include <cmath>

namespace tolv::livepen {

QString InkBounds::tooFastText()
{
    return QStringLiteral("Too many points: at most %1 a second.").arg(kPointsPerSecond);
}

QString InkBounds::strokeFullText()
{
    return QStringLiteral("The stroke is full: at most %1 points a stroke.").arg(kMaxPointsPerStroke);
}

QString InkBounds::strokeLongText()
{
    return QStringLiteral("The stroke is full: at most %1 pixels long.").arg(qint64(kMaxStrokeLength));
}

void InkBounds::Pace::fill(qint64 now, int perSecond, int burst)
{
    if (now > at)
        points = std::min(double(burst), points + double(now - at) * perSecond / 1000.0);
    at = std::max(at, now);
}

InkBounds::Pace& InkBounds::paceOf(const QString& peer, qint64 now)
{
    auto it = paces_.find(peer);
    if (it != paces_.end())
        return it.value();
    // A pace that has filled up again is as good as a new one.
    paces_.removeIf([now](const std::pair<const QString&, Pace&>& entry) {
        return now - entry.second.at >= qint64(kPointBurst) * 1000 / kPointsPerSecond;
    });
    return paces_.insert(peer, Pace{double(kPointBurst), now}).value();
}

qsizetype InkBounds::available(Pace& pace, qsizetype wanted, qint64 now)
{
    pace.fill(now, kPointsPerSecond, kPointBurst);
    all_.fill(now, kPointsPerSecondInAll, kPointBurst);
    return std::max<qsizetype>(0, std::min({wanted, qsizetype(pace.points), qsizetype(all_.points)}));
}

qsizetype InkBounds::allow(const QString& peer, qsizetype wanted, qint64 now)
{
    Pace& pace = paceOf(peer, now);
    const qsizetype allowed = available(pace, wanted, now);
    pace.points -= double(allowed);
    all_.points -= double(allowed);
    return allowed;
}

bool InkBounds::take(const QString& peer, qsizetype count, qint64 now)
{
    Pace& pace = paceOf(peer, now);
    if (available(pace, count, now) < count)
        return false;
    pace.points -= double(count);
    all_.points -= double(count);
    return true;
}

QPointF InkBounds::kept(QPointF point)
{
    return QPointF(std::clamp(point.x(), -0.5, 1.5), std::clamp(point.y(), -0.5, 1.5));
}

bool InkBounds::Ink::extend(QPointF to, double aspect)
{
    const QPointF point = kept(to);
    const double grown = length
        + std::hypot((point.x() - last.x()) * kReferenceHeight * aspect, (point.y() - last.y()) * kReferenceHeight);
    if (grown > kMaxStrokeLength)
        return false;
    last = point;
    length = grown;
    return true;
}

} // namespace tolv::livepen
