// The filter of what a call's host page is given of the other side's
// candidates: what passes at once, and the candidates of mDNS names, each
// name looked up once a connection and passed on at the address it was
// found at when every address of it lies elsewhere.
#include "call/candidatefilter.h"
#include "platform/net/hostlookup.h"
#include "platform/net/thiscomputer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <memory>

using namespace tolv;
using namespace tolv::call;

namespace {

// This computer's own address in these tests.
const QHostAddress kOwn(QStringLiteral("192.0.2.77"));

QJsonObject ice(const QString& address, const QString& transport = QStringLiteral("udp"))
{
    return QJsonObject{{QStringLiteral("t"), QStringLiteral("ice")},
                       {QStringLiteral("sid"), 2},
                       {QStringLiteral("candidate"),
                        QJsonObject{{QStringLiteral("candidate"),
                                     QStringLiteral("candidate:1 1 %1 2122260223 %2 50000 typ host").arg(transport, address)},
                                    {QStringLiteral("sdpMid"), QStringLiteral("0")},
                                    {QStringLiteral("sdpMLineIndex"), 0}}}};
}

// The addresses of the candidates posted, in order ("sdp" for a description).
struct Posted {
    QStringList seen;
    CandidateFilter::Post post()
    {
        return [this](const QJsonObject& m) {
            if (m.value(QLatin1String("t")).toString() == QLatin1String("sdp")) {
                seen << QStringLiteral("sdp");
                return;
            }
            const QString line = m.value(QLatin1String("candidate")).toObject().value(QLatin1String("candidate")).toString();
            seen << line.split(QLatin1Char(' ')).value(2) + QLatin1Char(' ') + line.split(QLatin1Char(' ')).value(4);
        };
    }
};

} // namespace

class CandidateFilterTest : public QObject {
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void eachNameOnce();
    void boundedNames();
    void newConnectionDropsWhatIsUnderWay();
};

void CandidateFilterTest::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("addresses"); // what the name is found at, comma separated
    QTest::addColumn<QString>("posted");    // the address it is posted at; empty for none
    QTest::newRow("elsewhere") << "a1.local" << "198.51.100.4" << "198.51.100.4";
    QTest::newRow("elsewhere, IPv6") << "a1.local" << "2001:db8::4" << "2001:db8::4";
    QTest::newRow("two addresses elsewhere: the first") << "a1.local" << "198.51.100.4,198.51.100.5" << "198.51.100.4";
    QTest::newRow("loopback") << "a1.local" << "127.0.0.1" << "";
    QTest::newRow("this computer") << "a1.local" << "192.0.2.77" << "";
    QTest::newRow("this computer, mapped") << "a1.local" << "::ffff:192.0.2.77" << "";
    QTest::newRow("link-local") << "a1.local" << "169.254.3.3" << "";
    QTest::newRow("multicast") << "a1.local" << "224.0.0.251" << "";
    QTest::newRow("one elsewhere, one here") << "a1.local" << "198.51.100.4,127.0.0.1" << "";
    QTest::newRow("one here, one elsewhere") << "a1.local" << "::1,198.51.100.4" << "";
    QTest::newRow("not found") << "a1.local" << "" << "";
}

// A name's candidate passes at its address only when every address of the
// name lies elsewhere; what passes at once is not held back for it.
void CandidateFilterTest::names()
{
    QFETCH(QString, name);
    QFETCH(QString, addresses);
    QFETCH(QString, posted);
    const platform::net::OwnAddressesForTests own({kOwn});
    QList<QHostAddress> found;
    for (const QString& a : addresses.split(QLatin1Char(','), Qt::SkipEmptyParts))
        found << QHostAddress(a);
    const platform::net::HostTableForTests table({{name, found}});
    Posted out;
    CandidateFilter filter(out.post());
    filter.pass(ice(name));
    filter.pass(ice(QStringLiteral("198.51.100.9")));
    filter.pass(ice(QStringLiteral("127.0.0.1")));
    QCOMPARE(out.seen, QStringList{QStringLiteral("udp 198.51.100.9")});
    const QStringList want = posted.isEmpty() ? QStringList{QStringLiteral("udp 198.51.100.9")}
                                              : QStringList{QStringLiteral("udp 198.51.100.9"), QStringLiteral("udp ") + posted};
    QTRY_COMPARE(CandidateFilter::lookUpsUnderWay(), 0);
    QTRY_COMPARE(out.seen, want);
    QTest::qWait(20);
    QCOMPARE(out.seen, want);
}

// A name is looked up once a connection: its later candidates (in a
// description or trickled) go to the address found first, even when the
// name would now lead elsewhere; a new connection looks it up again.
void CandidateFilterTest::eachNameOnce()
{
    const platform::net::OwnAddressesForTests own({kOwn});
    auto table = std::make_unique<platform::net::HostTableForTests>(
        QHash<QString, QList<QHostAddress>>{{QStringLiteral("b2.local"), {QHostAddress(QStringLiteral("198.51.100.4"))}}});
    Posted out;
    CandidateFilter filter(out.post());
    const QJsonObject description{
        {QStringLiteral("t"), QStringLiteral("sdp")},
        {QStringLiteral("sid"), 2},
        {QStringLiteral("sdp"),
         QJsonObject{{QStringLiteral("type"), QStringLiteral("answer")},
                     {QStringLiteral("sdp"), QStringLiteral("v=0\r\nm=audio 9 X 111\r\na=mid:0\r\n"
                                                            "a=candidate:1 1 udp 1 b2.local 9 typ host\r\n")}}}};
    filter.pass(description);
    filter.pass(ice(QStringLiteral("b2.local"), QStringLiteral("tcp")));
    QCOMPARE(out.seen, QStringList{QStringLiteral("sdp")});
    QTRY_COMPARE(out.seen.size(), 3);
    QCOMPARE(out.seen, (QStringList{QStringLiteral("sdp"), QStringLiteral("udp 198.51.100.4"),
                                    QStringLiteral("tcp 198.51.100.4")}));
    // The name now leads here; this connection keeps what it found.
    table = std::make_unique<platform::net::HostTableForTests>(
        QHash<QString, QList<QHostAddress>>{{QStringLiteral("b2.local"), {QHostAddress(QHostAddress::LocalHost)}}});
    filter.pass(ice(QStringLiteral("B2.local")));
    QCOMPARE(out.seen.last(), QStringLiteral("udp 198.51.100.4"));
    QCOMPARE(out.seen.size(), 4);
    // A new connection asks again, and is told this computer.
    filter.reset();
    filter.pass(ice(QStringLiteral("b2.local")));
    QTRY_COMPARE(CandidateFilter::lookUpsUnderWay(), 0);
    QTest::qWait(50);
    QCOMPARE(out.seen.size(), 4);
}

// At most kMaxNames names a connection; the candidates of the others are
// left out.
void CandidateFilterTest::boundedNames()
{
    const platform::net::OwnAddressesForTests own({kOwn});
    QHash<QString, QList<QHostAddress>> names;
    for (int i = 0; i < CandidateFilter::kMaxNames + 4; ++i)
        names.insert(QStringLiteral("n%1.local").arg(i), {QHostAddress(QStringLiteral("198.51.100.%1").arg(10 + i))});
    const platform::net::HostTableForTests table(names);
    Posted out;
    CandidateFilter filter(out.post());
    for (int i = 0; i < CandidateFilter::kMaxNames + 4; ++i)
        filter.pass(ice(QStringLiteral("n%1.local").arg(i)));
    QVERIFY(CandidateFilter::lookUpsUnderWay() <= CandidateFilter::kMaxLookUps);
    QTRY_COMPARE(out.seen.size(), CandidateFilter::kMaxNames);
    QTRY_COMPARE(CandidateFilter::lookUpsUnderWay(), 0);
    QTest::qWait(50);
    QCOMPARE(out.seen.size(), CandidateFilter::kMaxNames);
    out.seen.sort();
    for (int i = 0; i < CandidateFilter::kMaxNames; ++i)
        QVERIFY(out.seen.contains(QStringLiteral("udp 198.51.100.%1").arg(10 + i)));
}

// What is looked up for a guest who has gone never reaches the next one.
void CandidateFilterTest::newConnectionDropsWhatIsUnderWay()
{
    const platform::net::OwnAddressesForTests own({kOwn});
    const platform::net::HostTableForTests table(
        {{QStringLiteral("c3.local"), {QHostAddress(QStringLiteral("198.51.100.4"))}}});
    Posted out;
    CandidateFilter filter(out.post());
    filter.pass(ice(QStringLiteral("c3.local")));
    filter.reset();
    QTRY_COMPARE(CandidateFilter::lookUpsUnderWay(), 0);
    QTest::qWait(50);
    QVERIFY(out.seen.isEmpty());
    // A filter gone before its answer is not reached either.
    auto gone = std::make_unique<CandidateFilter>(out.post());
    gone->pass(ice(QStringLiteral("c3.local")));
    gone.reset();
    QTRY_COMPARE(CandidateFilter::lookUpsUnderWay(), 0);
    QTest::qWait(50);
    QVERIFY(out.seen.isEmpty());
}

QTEST_GUILESS_MAIN(CandidateFilterTest)
#include "tst_candidatefilter.moc"
