// The addresses callers on the network gave, kept per network: each device
// its own part, the whole bounding many, a note that goes once the
// production names it no more and no fetch of it may still wait, and a
// call not carried out leaving no note.
#include "platform/net/calleraddresses.h"
#include "platform/net/networkparts.h"

#include <QTest>

using namespace tolv::platform::net;

namespace {

std::chrono::steady_clock::duration g_now{};
std::chrono::steady_clock::duration manualNow()
{
    return g_now;
}

QList<QString> addresses(const QString& stem, int count)
{
    QList<QString> made;
    for (int i = 0; i < count; ++i)
        made.append(QStringLiteral("http://%1.example/%2.png").arg(stem).arg(i));
    return made;
}

} // namespace

class CallerAddressesTest : public QObject {
    Q_OBJECT

private slots:
    void init() { setCallerNotesClockForTests(&manualNow); }
    void cleanup()
    {
        setCallerNotesClockForTests(nullptr);
        setProductionText({});
    }

    // A full part refuses that device, not another one nor the operator,
    // whose addresses are never taken for a caller's.
    void partsPerNetwork()
    {
        const FreshCallerAddressesForTests fresh;
        const QList<QString> many = addresses(QStringLiteral("a"), kCallerAddressesPerNetwork);
        {
            const CallerOnThisThread deviceA(QStringLiteral("10.77.0.2"));
            QVERIFY(mayNoteCallerAddresses(many));
            for (const QString& address : many)
                QVERIFY(noteCallerAddress(address));
            QVERIFY(!mayNoteCallerAddresses({QStringLiteral("http://a.example/late.png")}));
            // What it named already is no more than it holds.
            QVERIFY(mayNoteCallerAddresses({many.first()}));
        }
        QCOMPARE(callerAddressesNotedFor(callerNetwork(QStringLiteral("10.77.0.2"))), kCallerAddressesPerNetwork);
        {
            const CallerOnThisThread deviceB(QStringLiteral("10.77.0.30"));
            QVERIFY(mayNoteCallerAddresses({QStringLiteral("http://b.example/1.png")}));
        }
        {
            // Every address of one /64 is one device.
            const CallerOnThisThread other(QStringLiteral("fd77::9"));
            QVERIFY(noteCallerAddress(QStringLiteral("http://c.example/1.png")));
        }
        QCOMPARE(callerAddressesNotedFor(callerNetwork(QStringLiteral("fd77::1:2"))), 1);
        QVERIFY(isCallerAddress(QStringLiteral(" http://a.example/0.png ")));
        QVERIFY(!isCallerAddress(QStringLiteral("http://10.77.0.1:8081/logo2.png")));
    }

    // The notes of a call that was not carried out go; one named before it
    // stays.
    void callNotCarriedOut()
    {
        const FreshCallerAddressesForTests fresh;
        const CallerOnThisThread device(QStringLiteral("10.77.0.2"));
        QVERIFY(noteCallerAddress(QStringLiteral("http://kept.example/a.png")));
        QVERIFY(!noteCallerAddress(QStringLiteral("http://kept.example/a.png")));
        QVERIFY(noteCallerAddress(QStringLiteral("http://failed.example/a.png")));
        forgetCallerAddresses({QStringLiteral("http://failed.example/a.png")});
        QVERIFY(!isCallerAddress(QStringLiteral("http://failed.example/a.png")));
        QVERIFY(isCallerAddress(QStringLiteral("http://kept.example/a.png")));
        QCOMPARE(callerAddressesNotedFor(callerNetwork(QStringLiteral("10.77.0.2"))), 1);
    }

    // Once the part is full, the addresses the production names no more go,
    // but only those older than a fetch may wait; those still named stay.
    void goneWhenNothingNamesThem()
    {
        const FreshCallerAddressesForTests fresh;
        const QList<QString> many = addresses(QStringLiteral("d"), kCallerAddressesPerNetwork);
        QByteArray production;
        setProductionText([&production] { return production; });
        const CallerOnThisThread device(QStringLiteral("10.77.0.2"));
        for (const QString& address : many)
            noteCallerAddress(address);
        // None named, but too young: none goes.
        g_now += std::chrono::seconds(2);
        QVERIFY(!mayNoteCallerAddresses({QStringLiteral("http://d.example/new.png")}));
        // Old enough, but every one still named: none goes.
        for (const QString& address : many)
            production += "<field text=\"" + address.toUtf8() + "\"/>";
        g_now += kCallerAddressYouth;
        QVERIFY(!mayNoteCallerAddresses({QStringLiteral("http://d.example/new.png")}));
        QVERIFY(isCallerAddress(many.first()));
        // Named no more: the old ones go, one noted since stays.
        production.clear();
        QVERIFY(noteCallerAddress(QStringLiteral("http://d.example/young.png")));
        g_now += std::chrono::seconds(2);
        QVERIFY(mayNoteCallerAddresses({QStringLiteral("http://d.example/new.png")}));
        QVERIFY(!isCallerAddress(many.first()));
        QVERIFY(isCallerAddress(QStringLiteral("http://d.example/young.png")));
        QCOMPARE(callerAddressesNotedFor(callerNetwork(QStringLiteral("10.77.0.2"))), 1);
    }

    // Many networks fill the whole; a newcomer is refused, and the notes of
    // those networks stay the callers'.
    void wholeFull()
    {
        const FreshCallerAddressesForTests fresh;
        const int networks = kMostCallerAddresses / kCallerAddressesPerNetwork;
        for (int n = 0; n < networks; ++n) {
            const CallerOnThisThread device(QStringLiteral("10.78.%1.1").arg(n));
            for (const QString& address : addresses(QStringLiteral("n%1").arg(n), kCallerAddressesPerNetwork))
                noteCallerAddress(address);
        }
        const CallerOnThisThread newcomer(QStringLiteral("10.79.0.1"));
        QVERIFY(!mayNoteCallerAddresses({QStringLiteral("http://newcomer.example/a.png")}));
        QVERIFY(isCallerAddress(QStringLiteral("http://n0.example/0.png")));
    }
};

QTEST_GUILESS_MAIN(CallerAddressesTest)
#include "tst_calleraddresses.moc"
