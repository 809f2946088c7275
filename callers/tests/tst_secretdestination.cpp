// Secrets that follow an address: when a new address leads to the same
// destination as the old one, which secrets are the operator's, and the
// rule for a caller on the network without the API password that moves an
// address keeping them.
#include "callers/secretdestination.h"
#include "platform/net/networkparts.h"

#include <QRegularExpression>
#include <QTest>
#include <QUuid>

using namespace tolv::platform::net;

namespace {

// A name no other test notes a secret under.
QString freshName()
{
    return QStringLiteral("test-%1-key").arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
}

// The notes' clock, moved by hand.
std::chrono::steady_clock::duration g_now{};
std::chrono::steady_clock::duration manualNow()
{
    return g_now;
}

} // namespace

class SecretDestinationTest : public QObject {
    Q_OBJECT

private slots:
    void destinations_data();
    void destinations();
    void callersOwnSecrets();
    void credentialsKept_data();
    void credentialsKept();
    void movingSecrets_data();
    void movingSecrets();
    void partsPerNetwork();
    void wholeFull();
};

void SecretDestinationTest::destinations_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("same");
    QTest::newRow("another path") << "rtmp://live.example/app" << "rtmp://live.example/other/x" << true;
    QTest::newRow("a query and a user") << "srt://live.example:9000" << "srt://me@live.example:9000?latency=500"
                                        << true;
    QTest::newRow("the scheme's own port written") << "rtmp://live.example/app" << "rtmp://live.example:1935/app"
                                                   << true;
    QTest::newRow("a name in capitals") << "wss://studio.example:8098/ws" << "WSS://Studio.EXAMPLE:8098/ws" << true;
    QTest::newRow("an address in another spelling") << "rtmp://10.0.0.5/live" << "rtmp://[::ffff:10.0.0.5]/live"
                                                    << true;
    QTest::newRow("another host") << "rtmp://live.example/app" << "rtmp://caller.example/app" << false;
    QTest::newRow("another port") << "rtmp://live.example/app" << "rtmp://live.example:1936/app" << false;
    QTest::newRow("another port of SRT") << "srt://live.example:9000" << "srt://live.example:9001" << false;
    QTest::newRow("another scheme") << "rtmps://live.example:443/app" << "rtmp://live.example:443/app" << false;
    QTest::newRow("the name for its address") << "rtmp://live.example/app" << "rtmp://192.0.2.5/app" << false;
    QTest::newRow("another address") << "rtmp://10.0.0.5/live" << "rtmp://10.0.0.6/live" << false;
    QTest::newRow("a name with a final dot") << "rtmp://live.example/app" << "rtmp://live.example./app" << false;
    QTest::newRow("no host before") << "" << "rtmp://live.example/app" << false;
    QTest::newRow("no host after") << "rtmp://live.example/app" << "" << false;
    QTest::newRow("a port that cannot be") << "rtmp://live.example/app" << "rtmp://live.example:99999/app" << false;
}

void SecretDestinationTest::destinations()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, same);
    QCOMPARE(sameDestination(QUrl(before, QUrl::TolerantMode), QUrl(after, QUrl::TolerantMode)), same);
    QCOMPARE(sameDestination(QUrl(after, QUrl::TolerantMode), QUrl(before, QUrl::TolerantMode)), same);
}

// A secret is the operator's unless it is the one a caller on the network
// gave under the same name: the same text under another name, or another
// text under that name, is the operator's still.
void SecretDestinationTest::callersOwnSecrets()
{
    const QString name = freshName();
    const QString other = freshName();
    QVERIFY(!isOperatorSecret(name, QString()));
    QVERIFY(isOperatorSecret(name, QStringLiteral("k-1")));
    QVERIFY(noteCallerSecret(name, QStringLiteral("k-1")));
    QVERIFY(!isOperatorSecret(name, QStringLiteral("k-1")));
    QVERIFY(isOperatorSecret(name, QStringLiteral("k-2")));
    QVERIFY(isOperatorSecret(other, QStringLiteral("k-1")));
    // The caller's next secret under the name replaces its first; an empty
    // one leaves it none, and is that caller's too: kept for the run only.
    QVERIFY(noteCallerSecret(name, QStringLiteral("k-2")));
    QVERIFY(isOperatorSecret(name, QStringLiteral("k-1")));
    QVERIFY(!isOperatorSecret(name, QStringLiteral("k-2")));
    QVERIFY(isCallerSecret(name, QStringLiteral("k-2")));
    QVERIFY(!isCallerSecret(name, QStringLiteral("k-1")));
    QVERIFY(noteCallerSecret(name, QString()));
    QVERIFY(isOperatorSecret(name, QStringLiteral("k-2")));
    QVERIFY(isCallerSecret(name, QString()));
    QVERIFY(!isCallerSecret(name, QStringLiteral("k-2")));
    QVERIFY(!isCallerSecret(other, QString()));
    // A trusted caller's secret under the name is the operator's again,
    // even the text that caller gave.
    QVERIFY(noteCallerSecret(name, QStringLiteral("k-3")));
    forgetCallerSecret(name);
    QVERIFY(!isCallerSecret(name, QStringLiteral("k-3")));
    QVERIFY(isOperatorSecret(name, QStringLiteral("k-3")));
}

// A caller that gives the same destination again without the credentials
// the address carries keeps them; what it writes itself stays its own.
void SecretDestinationTest::credentialsKept_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("kept"); // empty: after as given
    QTest::newRow("user and password left out") << "rtmp://me:pa%3Ass@live.example:1935/app"
                                                << "rtmp://live.example:1935/app"
                                                << "rtmp://me:pa%3Ass@live.example:1935/app";
    QTest::newRow("the same user without the password") << "rtsp://cam:pw@10.0.0.5:554/live"
                                                        << "rtsp://cam@10.0.0.5:554/main"
                                                        << "rtsp://cam:pw@10.0.0.5:554/main";
    QTest::newRow("another user") << "rtsp://cam:pw@10.0.0.5/live" << "rtsp://other@10.0.0.5/live" << "";
    QTest::newRow("a password of its own") << "rtsp://cam:pw@10.0.0.5/live" << "rtsp://cam:mine@10.0.0.5/live" << "";
    QTest::newRow("an SRT passphrase left out") << "srt://10.0.0.5:9000?passphrase=op%20phrase&latency=1"
                                                << "srt://10.0.0.5:9000?latency=5"
                                                << "srt://10.0.0.5:9000?latency=5&passphrase=op%20phrase";
    QTest::newRow("a passphrase of its own") << "srt://10.0.0.5:9000?passphrase=op" << "srt://10.0.0.5:9000?passphrase=mine"
                                             << "";
    QTest::newRow("none to keep") << "rtmp://live.example/app" << "rtmp://live.example/other" << "";
}

void SecretDestinationTest::credentialsKept()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, kept);
    bool taken = true;
    const QString result = withCredentials(before, after, &taken);
    QCOMPARE(result, kept.isEmpty() ? after : kept);
    QCOMPARE(taken, !kept.isEmpty());
}

void SecretDestinationTest::movingSecrets_data()
{
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("secret");  // kept under the name
    QTest::addColumn<QString>("callers"); // what a caller gave under it
    QTest::addColumn<bool>("may");
    const QString other = QStringLiteral("rtmp://caller.example/live");
    QTest::newRow("the operator's key elsewhere") << other << "op-key" << "" << false;
    QTest::newRow("another key of the caller's") << other << "op-key" << "own-key" << false;
    QTest::newRow("the caller's own key elsewhere") << other << "own-key" << "own-key" << true;
    QTest::newRow("no key") << other << "" << "" << true;
    QTest::newRow("the operator's key, same destination") << "rtmp://live.example:1935/next" << "op-key" << ""
                                                          << true;
    QTest::newRow("the operator's key, no address") << "" << "op-key" << "" << true;
    QTest::newRow("the operator's key, an unreadable address") << "rtmp://caller.example:1935x/live" << "op-key"
                                                               << "" << false;
}

void SecretDestinationTest::movingSecrets()
{
    QFETCH(QString, after);
    QFETCH(QString, secret);
    QFETCH(QString, callers);
    QFETCH(bool, may);
    const QString name = freshName();
    if (!callers.isEmpty())
        QVERIFY(noteCallerSecret(name, callers));
    const QUrl before(QStringLiteral("rtmp://live.example/live"));
    QCOMPARE(mayMoveSecrets(before, QUrl(after, QUrl::TolerantMode), {{name, secret}}), may);
    // One secret of the operator's among the caller's is enough to hold it.
    const QString password = freshName();
    QCOMPARE(mayMoveSecrets(before, QUrl(after, QUrl::TolerantMode), {{name, secret}, {password, QStringLiteral("pw")}}),
             may && (after.isEmpty() || after.contains(QLatin1String("live.example"))));
}

// Each network keeps its own part of the notes: a device that fills its
// part is refused its next secret (nothing is noted), while another device
// and the operator go on; a name never noted is never a caller's, however
// full the notes are, so the operator's secrets are stored. A note whose
// holder the production no longer names goes when a part is full, and a
// note of a holder still named stays.
void SecretDestinationTest::partsPerNetwork()
{
    forgetCallerSecretsForTests();
    setCallerNotesClockForTests(&manualNow);
    QByteArray production;
    setProductionText([&production] { return production; });
    const QString deviceA = QStringLiteral("10.77.0.2");
    {
        const CallerOnThisThread caller(deviceA);
        for (int i = 0; i < kCallerSecretsPerNetwork; ++i) {
            const QString holder = QStringLiteral("{holder-%1}").arg(i);
            production += holder.toUtf8() + ' ';
            QVERIFY(noteCallerSecret(freshName(), QStringLiteral("k"), holder));
        }
        const QString refused = freshName();
        QVERIFY(!mayNoteCallerSecrets({refused}));
        QVERIFY(!noteCallerSecret(refused, QStringLiteral("k"), QStringLiteral("late")));
        QVERIFY(!isCallerSecret(refused, QStringLiteral("k")));
        QVERIFY(isOperatorSecret(refused, QStringLiteral("k")));
        QCOMPARE(callerSecretsNotedFor(callerNetwork(deviceA)), kCallerSecretsPerNetwork);
    }
    // Another device on the same LAN, and another address of an IPv6 /64
    // counted apart from the first /64's.
    {
        const CallerOnThisThread caller(QStringLiteral("10.77.0.30"));
        const QString name = freshName();
        QVERIFY(noteCallerSecret(name, QStringLiteral("b")));
        QVERIFY(isCallerSecret(name, QStringLiteral("b")));
    }
    {
        const CallerOnThisThread first(QStringLiteral("fd77::2"));
        QVERIFY(noteCallerSecret(freshName(), QStringLiteral("c")));
    }
    {
        const CallerOnThisThread sameSlash64(QStringLiteral("fd77::9:1"));
        QCOMPARE(callerSecretsNotedFor(callerNetwork(QStringLiteral("fd77::9:1"))), 1);
    }
    // The operator's secret under any name is the operator's.
    QVERIFY(!isCallerSecret(freshName(), QStringLiteral("operator's")));
    QVERIFY(isOperatorSecret(freshName(), QStringLiteral("operator's")));
    // What the production no longer names goes once the part is full: half
    // of A's holders leave it, and A may note as many again, no more.
    production.clear();
    g_now += std::chrono::seconds(2);
    for (int i = 0; i < kCallerSecretsPerNetwork; i += 2)
        production += QStringLiteral("{holder-%1} ").arg(i).toUtf8();
    {
        const CallerOnThisThread caller(deviceA);
        for (int i = 0; i < kCallerSecretsPerNetwork / 2; ++i)
            QVERIFY2(noteCallerSecret(freshName(), QStringLiteral("again")), qPrintable(QString::number(i)));
        QVERIFY(!noteCallerSecret(freshName(), QStringLiteral("again")));
    }
    setProductionText({});
    setCallerNotesClockForTests(nullptr);
    forgetCallerSecretsForTests();
}

// The whole bounds a flood of many networks: past it a newcomer network is
// refused, and the networks that noted keep their notes.
void SecretDestinationTest::wholeFull()
{
    forgetCallerSecretsForTests();
    QString kept;
    for (int n = 0; n < kMostCallerSecrets / kCallerSecretsPerNetwork; ++n) {
        const CallerOnThisThread caller(QStringLiteral("10.78.%1.1").arg(n));
        for (int i = 0; i < kCallerSecretsPerNetwork; ++i) {
            const QString name = freshName();
            QVERIFY(noteCallerSecret(name, QStringLiteral("k")));
            if (n == 0 && i == 0)
                kept = name;
        }
    }
    QCOMPARE(callerSecretsNoted(), kMostCallerSecrets);
    {
        const CallerOnThisThread newcomer(QStringLiteral("10.79.0.1"));
        QVERIFY(!noteCallerSecret(freshName(), QStringLiteral("k")));
    }
    QVERIFY(isCallerSecret(kept, QStringLiteral("k")));
    QVERIFY(!isCallerSecret(freshName(), QStringLiteral("k")));
    forgetCallerSecretsForTests();
}

QTEST_GUILESS_MAIN(SecretDestinationTest)
#include "tst_secretdestination.moc"
