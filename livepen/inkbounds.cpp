/*
 * Paces what callers outside the program send with filling buckets, and bounds the length of a
 * freehand stroke. An address is reduced to its network, whose buckets, one for each kind of work,
 * are found or started full. A request is held against the caller's bucket and the shared one, and
 * what is granted is taken from both; loopback callers use their own alone. Times come in as
 * milliseconds from the caller, and a time that runs backwards fills nothing.
 */
#include "livepen/inkbounds.h"

#include "platform/net/clientnetwork.h"

#include <QtNetwork/QHostAddress>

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
    // The cast prints plain digits, whatever form arg() would choose for a double.
    return QStringLiteral("The stroke is full: at most %1 pixels long.").arg(qint64(kMaxStrokeLength));
}

QString InkBounds::tooManyCallsText()
{
    return QStringLiteral("Too many calls: at most %1 a second.").arg(kCallsPerSecond);
}

// Of each kind: the pace of one peer, and that of all together.
const InkBounds::Rate InkBounds::kRates[Kinds][2] = {
    {{kPointsPerSecond, kPointBurst}, {kPointsPerSecondInAll, kPointBurst}},
    {{kBytesPerSecond, kByteBurst}, {kBytesPerSecondInAll, kByteBurst}},
    {{kCallsPerSecond, kCallBurst}, {kCallsPerSecondInAll, kCallBurst}},
    {{kEraserTestsPerSecond, kEraserTestBurst}, {kEraserTestsPerSecondInAll, kEraserTestBurst}},
};

// Adds what the time since the last filling earned, up to the burst: at 2,000 a second, 500 ms add
// 1,000.
void InkBounds::Pace::fill(qint64 now, Rate rate)
{
    if (now > at)
        left = std::min(double(rate.burst), left + double(now - at) * rate.perSecond / 1000.0);
    // Never moves back, so the same milliseconds cannot be earned twice.
    at = std::max(at, now);
}

bool InkBounds::Pace::full(qint64 now, Rate rate) const
{
    return left + double(now - at) * rate.perSecond / 1000.0 >= double(rate.burst);
}

// The reference points into the hash: use it at once, for a call for another peer may remove or
// move entries.
InkBounds::PeerPaces& InkBounds::pacesOf(const QString& address, qint64 now)
{
    const QHostAddress parsed(address.trimmed());
    // Text that is no address serves as its own key.
    const QString peer = parsed.isNull() ? address : clientNetwork(parsed).toString();
    auto it = peers_.find(peer);
    if (it != peers_.end())
        return it.value();
    // Paces that have filled up again are as good as new ones.
    peers_.removeIf([now](const std::pair<const QString&, PeerPaces&>& entry) {
        for (int kind = 0; kind < Kinds; ++kind) {
            if (!entry.second.paces[kind].full(now, kRates[kind][0]))
                return false;
        }
        return true;
    });
    PeerPaces fresh;
    for (int kind = 0; kind < Kinds; ++kind)
        fresh.paces[kind] = Pace{double(kRates[kind][0].burst), now};
    fresh.thisComputer = plainAddress(parsed).isLoopback();
    return peers_.insert(peer, fresh).value();
}

// Fills the paces but takes nothing. The casts round down, so 2.9 left allows 2, and a pace below
// zero allows 0.
qsizetype InkBounds::available(PeerPaces& peer, Kind kind, qsizetype wanted, qint64 now)
{
    Pace& own = peer.paces[kind];
    own.fill(now, kRates[kind][0]);
    if (peer.thisComputer)
        return std::max<qsizetype>(0, std::min(wanted, qsizetype(own.left)));
    Pace& all = all_[kind];
    all.fill(now, kRates[kind][1]);
    return std::max<qsizetype>(0, std::min({wanted, qsizetype(own.left), qsizetype(all.left)}));
}

void InkBounds::spend(PeerPaces& peer, Kind kind, qsizetype count)
{
    peer.paces[kind].left -= double(count);
    if (!peer.thisComputer)
        all_[kind].left -= double(count);
}

// A count above the burst never passes, however long the pause: 4,001 points are more than the
// pace can hold.
bool InkBounds::takeAll(const QString& peer, Kind kind, qsizetype count, qint64 now)
{
    PeerPaces& paces = pacesOf(peer, now);
    if (available(paces, kind, count, now) < count)
        return false;
    spend(paces, kind, count);
    return true;
}

qsizetype InkBounds::allow(const QString& peer, qsizetype wanted, qint64 now)
{
    PeerPaces& paces = pacesOf(peer, now);
    const qsizetype allowed = available(paces, Points, wanted, now);
    spend(paces, Points, allowed);
    return allowed;
}

bool InkBounds::take(const QString& peer, qsizetype count, qint64 now)
{
    return takeAll(peer, Points, count, now);
}

bool InkBounds::takeBytes(const QString& peer, qsizetype bytes, qint64 now)
{
    return takeAll(peer, Bytes, bytes, now);
}

bool InkBounds::takeCall(const QString& peer, qint64 now)
{
    return takeAll(peer, Calls, 1, now);
}

qsizetype InkBounds::eraserTests(const QString& peer, qint64 now)
{
    return available(pacesOf(peer, now), Tests, kEraserTestBurst, now);
}

void InkBounds::spendEraserTests(const QString& peer, qsizetype count, qint64 now)
{
    // Not checked against what is left, so the pace may fall below zero and must fill up from
    // there.
    spend(pacesOf(peer, now), Tests, count);
}

QPointF InkBounds::kept(QPointF point)
{
    return QPointF(std::clamp(point.x(), -0.5, 1.5), std::clamp(point.y(), -0.5, 1.5));
}

bool InkBounds::Ink::extend(QPointF to, double aspect)
{
    const QPointF point = kept(to);
    // Both steps become pixels before they are combined: at 16:9, 0.1 across is 192 pixels and 0.1
    // down is 108.
    const double grown = length
        + std::hypot((point.x() - last.x()) * kReferenceHeight * aspect, (point.y() - last.y()) * kReferenceHeight);
    if (grown > kMaxStrokeLength)
        return false;
    last = point;
    length = grown;
    return true;
}

} // namespace tolv::livepen
