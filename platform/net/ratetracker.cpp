/*
 * Turns successive snapshots of interface counters into a lasting list of links with rates,
 * histories and error times, and words these for display. RateTracker::update matches adapters to
 * links by id, takes differences through counterDelta, and then adds new links and marks or
 * removes those not seen. healthOf and stateText judge a link at a given time, which must come
 * from the same clock as the snapshots. A rate of -1 means unknown all through, and the text
 * functions show it as "-" when there is nothing else to show. visibleLinks hands out a filtered,
 * sorted copy.
 */
#include "platform/net/ratetracker.h"

#include <QCollator>
#include <QCoreApplication>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace tolv::platform::net {

namespace {

constexpr int kHistoryLength = 60;
// A longer gap between two readings gives no rate, rather than an average over a long pause.
constexpr qint64 kMaxIntervalMs = 10000;
constexpr qint64 kBurstWindowMs = 5001; // a burst counts while less than this has passed

// Looks the text up in the "QObject" translation context; without a translation the source text
// itself comes back.
QString trQ(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

// One entry is added per update, so the history covers the last 60 updates, oldest first.
void appendSample(QList<double>& history, double value)
{
    history.append(value);
    while (history.size() > kHistoryLength)
        history.removeFirst();
}

bool recentBurst(const Link& link, qint64 now)
{
    return link.lastErrorAt > 0 && now - link.lastErrorAt < kBurstWindowMs;
}

// Fixed-point text with trailing zeros and then a trailing point removed.
QString trimmedFixed(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    // The test for a point protects whole numbers: without it "100" would lose its zeros and
    // become "1".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

QString wholeNumber(double value)
{
    return QString::number(static_cast<qint64>(std::round(value)));
}

// The unit and per-value precision that rateText and singleRateText share.
struct RateUnit {
    double divisor;
    const char* unit;
    int kind; // 0: kb/s whole numbers, 1: Mb/s, 2: Gb/s
};

// The unit is chosen before rounding, so 999600 b/s stays in kb/s and reads "1000 kb/s".
RateUnit rateUnitFor(double largest)
{
    if (largest >= 1e9)
        return {1e9, "Gb/s", 2};
    if (largest >= 1e6)
        return {1e6, "Mb/s", 1};
    return {1e3, "kb/s", 0};
}

QString rateValue(double bps, const RateUnit& unit)
{
    // An unknown rate (-1) counts as 0 here; callers that want "-" must test for it first.
    const double v = std::max(bps, 0.0) / unit.divisor;
    switch (unit.kind) {
    case 2:
        return QString::number(v, 'f', 2);
    case 1:
        return QString::number(v, 'f', v < 100 ? 1 : 0);
    default:
        return wholeNumber(v);
    }
}

} // namespace

quint64 counterDelta(quint64 prev, quint64 cur, int bits, bool* valid)
{
    if (valid)
        *valid = false;
    if (cur >= prev) {
        if (valid)
            *valid = true;
        return cur - prev;
    }
    // A 64-bit counter gets no wrap handling, as its range does not fit the shift. With 32 bits,
    // 4294967290 to 10 is a wrap and gives 16. From 5000 to 100 would give 4294962396, above half
    // the range, so it is taken as a reset and no delta is given.
    if (bits >= 1 && bits <= 63) {
        const quint64 range = quint64(1) << bits;
        if (prev < range) {
            const quint64 d = cur + range - prev;
            if (d < (range >> 1)) {
                if (valid)
                    *valid = true;
                return d;
            }
        }
    }
    return 0;
}

void RateTracker::update(const Snapshot& snapshot)
{
    const qint64 now = snapshot.takenAt >= 1 ? snapshot.takenAt : monotonicMsecs();
    QSet<QString> seen;
    QList<Adapter> fresh;

    for (const Adapter& adapter : snapshot.adapters) {
        // The first adapter with an id wins; later ones with the same id are ignored.
        if (adapter.id.isEmpty() || seen.contains(adapter.id))
            continue;
        seen.insert(adapter.id);
        Link* link = find(adapter.id);
        if (!link) {
            // New adapters wait until the whole snapshot is read, so that they can be sorted
            // before they get their order numbers.
            fresh.append(adapter);
            continue;
        }
        double rxRate = -1;
        double txRate = -1;
        // present still holds the result of the previous update. A link that comes back gets no
        // rate at first, because its stored counters date from before the absence.
        if (link->present) {
            const qint64 dt = now - link->lastSeen;
            if (dt >= 1 && dt <= kMaxIntervalMs) {
                const int bits = adapter.counterBits;
                bool rxOk = false, txOk = false, rxeOk = false, txeOk = false, rxpOk = false,
                     txpOk = false;
                // link still holds the previous reading here. 125000 bytes in 1000 ms give 1000000
                // b/s.
                const quint64 rx = counterDelta(link->rxBytes, adapter.rxBytes, bits, &rxOk);
                const quint64 tx = counterDelta(link->txBytes, adapter.txBytes, bits, &txOk);
                const quint64 rxe = counterDelta(link->rxErrors, adapter.rxErrors, bits, &rxeOk);
                const quint64 txe = counterDelta(link->txErrors, adapter.txErrors, bits, &txeOk);
                const quint64 rxp = counterDelta(link->rxPackets, adapter.rxPackets, bits, &rxpOk);
                const quint64 txp = counterDelta(link->txPackets, adapter.txPackets, bits, &txpOk);
                if (rxOk)
                    rxRate = double(rx) * 8.0 * 1000.0 / double(dt);
                if (txOk)
                    txRate = double(tx) * 8.0 * 1000.0 / double(dt);
                if (rxeOk && txeOk) {
                    const double errors = double(rxe) + double(txe);
                    // A burst needs at least 5 errors making up at least 0.5% of errors and
                    // packets together: 5 errors with 995 packets qualify (5000 >= 5000), with 996
                    // they do not. When a packet delta is missing, the count alone decides.
                    if (errors >= 5
                        && (!rxpOk || !txpOk
                            || errors * 1000.0 >= (errors + double(rxp) + double(txp)) * 5.0))
                        link->lastErrorAt = now;
                }
            }
        }
        // The history takes 0 for an unknown rate, while rxRate and txRate keep the -1.
        appendSample(link->rxHistory, std::max(rxRate, 0.0));
        appendSample(link->txHistory, std::max(txRate, 0.0));
        // Replaces only the Adapter part, so history, order and lastErrorAt survive. It must
        // follow the deltas, which need the old counters.
        static_cast<Adapter&>(*link) = adapter;
        link->rxRate = rxRate;
        link->txRate = txRate;
        link->present = true;
        link->lastSeen = now;
    }

    if (fresh.size() > 1) {
        // The C locale collates by code points and ignores the numeric mode, so
        // it falls back to a real language's rules.
        QLocale locale;
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::English, QLocale::UnitedStates);
        QCollator collator(locale);
        // Numeric mode puts "Ethernet 2" before "Ethernet 10"; names that compare equal keep their
        // snapshot order.
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(fresh.begin(), fresh.end(), [&](const Adapter& a, const Adapter& b) {
            return collator.compare(a.name, b.name) < 0;
        });
    }
    for (const Adapter& adapter : fresh) {
        Link link;
        static_cast<Adapter&>(link) = adapter;
        link.present = true;
        // Numbers are not reused until clear(), so links added later sort after earlier ones of
        // the same kind.
        link.order = nextOrder++;
        link.rxRate = -1;
        link.txRate = -1;
        link.rxHistory = {0.0};
        link.txHistory = {0.0};
        link.lastErrorAt = -1;
        link.lastSeen = now;
        links.append(link);
    }

    // Runs backwards so that removeAt does not shift entries still to be visited. Links just added
    // are in seen and pass untouched.
    for (qsizetype i = links.size() - 1; i >= 0; --i) {
        Link& link = links[i];
        if (seen.contains(link.id))
            continue;
        // These leave the list at once and get a new order number if they return. Other links
        // stay, marked absent, with their history running on at 0.
        if (link.isVirtual || link.isLoopback || isPseudoInterface(link.name, link.description)) {
            links.removeAt(i);
            continue;
        }
        link.present = false;
        link.rxRate = -1;
        link.txRate = -1;
        appendSample(link.rxHistory, 0);
        appendSample(link.txHistory, 0);
    }

    lastUpdate = now;
}

void RateTracker::clear()
{
    links.clear();
    lastUpdate = 0;
    nextOrder = 0;
}

// The pointer points into links and holds only until the list is changed, for instance by update
// or clear.
Link* RateTracker::find(const QString& id)
{
    for (Link& link : links) {
        if (link.id == id)
            return &link;
    }
    return nullptr;
}

const Link* RateTracker::find(const QString& id) const
{
    return const_cast<RateTracker*>(this)->find(id);
}

// The first match decides. present comes first because state is only what the last snapshot with
// this link said.
Health healthOf(const Link& link, qint64 now)
{
    if (!link.present)
        return Health::Down;
    if (link.state == LinkState::Down)
        return Health::Down;
    if (link.state == LinkState::Disabled)
        return Health::Off;
    if (!hasUsableAddress(link))
        return Health::Warning;
    if (recentBurst(link, now))
        return Health::Warning;
    return Health::Ok;
}

QString stateText(const Link& link, qint64 now)
{
    if (!link.present)
        return trQ("장치 분리됨");
    if (link.state == LinkState::Down)
        return link.kind == Kind::Wired ? trQ("케이블 빠짐") : trQ("연결 안 됨");
    if (link.state == LinkState::Disabled)
        return link.wifiPowerOff ? trQ("Wi-Fi 꺼짐") : trQ("사용 안 함");
    const bool usable = hasUsableAddress(link);
    // The same window as recentBurst: an error 5000 ms old still counts, one 5001 ms old does not.
    const bool burst = link.lastErrorAt >= 1 && now - link.lastErrorAt < kBurstWindowMs;
    if (usable && !burst)
        return trQ("연결됨");
    if (usable)
        return trQ("오류");
    // A missing address is named even during an error burst.
    return trQ("주소 없음");
}

QString kindText(Kind kind)
{
    switch (kind) {
    case Kind::Wired:
        return trQ("유선 LAN");
    case Kind::WiFi:
        return QStringLiteral("Wi-Fi");
    case Kind::Mobile:
        return trQ("모바일 (셀룰러·USB 테더링)");
    default:
        return trQ("기타");
    }
}

// 0 stands for an unknown speed. 2500000000 reads "2.5 Gb/s", 1000000000 "1 Gb/s" and 433300000
// "433 Mb/s", as decimals are dropped from 100 Mb/s up.
QString speedText(quint64 bps)
{
    if (bps == 0)
        return QStringLiteral("-");
    if (bps >= 1000000000ULL)
        return QStringLiteral("%1 Gb/s").arg(trimmedFixed(double(bps) / 1e9, 1));
    if (bps >= 1000000ULL)
        return QStringLiteral("%1 Mb/s")
            .arg(trimmedFixed(double(bps) / 1e6, bps < 100000000ULL ? 1 : 0));
    if (bps >= 1000ULL)
        return QStringLiteral("%1 kb/s").arg(QString::number(double(bps) / 1e3, 'f', 0));
    return QStringLiteral("%1 b/s").arg(bps);
}

QString rateText(double rx, double tx)
{
    if (rx < 0 && tx < 0)
        return QStringLiteral("↑- ↓-");
    // Both directions share the larger one's unit: rx 25000000 and tx 300000 give "↑0.3 ↓25.0
    // Mb/s". If only one is unknown, it shows as zero.
    const RateUnit unit = rateUnitFor(std::max({rx, tx, 0.0}));
    return QStringLiteral("↑%1 ↓%2 %3")
        .arg(rateValue(tx, unit), rateValue(rx, unit), QLatin1String(unit.unit));
}

QString singleRateText(double bps)
{
    if (bps < 0)
        return QStringLiteral("-");
    const RateUnit unit = rateUnitFor(bps);
    return QStringLiteral("%1 %2").arg(rateValue(bps, unit), QLatin1String(unit.unit));
}

// Keeps the text to five characters below 10000 Gb/s. Plain digits are kb/s: 9999000 gives "9999"
// and 10000000 gives "10.0M".
QString rateField(double bps)
{
    if (bps < 0)
        return QStringLiteral("-");
    const qint64 k = static_cast<qint64>(std::round(bps / 1e3));
    if (k <= 9999)
        return QString::number(k);
    const double m = bps / 1e6;
    // From 99.95 on, one decimal would round to "100.0", so whole numbers take over: 99940000
    // gives "99.9M", 99950000 "100M".
    if (m < 99.95)
        return QStringLiteral("%1M").arg(QString::number(m, 'f', 1));
    const qint64 mRounded = static_cast<qint64>(std::round(m));
    if (mRounded <= 9999)
        return QStringLiteral("%1M").arg(mRounded);
    const double g = bps / 1e9;
    if (g < 99.95)
        return QStringLiteral("%1G").arg(QString::number(g, 'f', 1));
    return QStringLiteral("%1G").arg(static_cast<qint64>(std::round(g)));
}

QList<Link> visibleLinks(const RateTracker& tracker, bool showVirtual)
{
    QList<Link> out;
    for (const Link& link : tracker.links) {
        // Pseudo interfaces stay out even when showVirtual is set.
        if (isPseudoInterface(link.name, link.description))
            continue;
        if (!showVirtual && (link.isVirtual || link.isLoopback))
            continue;
        out.append(link);
    }
    // Virtual and loopback links come last, then the numeric value of Kind decides, then the order
    // of appearance.
    std::stable_sort(out.begin(), out.end(), [](const Link& a, const Link& b) {
        const bool aHidden = a.isVirtual || a.isLoopback;
        const bool bHidden = b.isVirtual || b.isLoopback;
        if (aHidden != bHidden)
            return !aHidden;
        if (a.kind != b.kind)
            return int(a.kind) < int(b.kind);
        return a.order < b.order;
    });
    return out;
}

} // namespace tolv::platform::net
