// Secrets that follow an address: when a new address leads to the same
// destination as the old one, which secrets are the operator's, and the
// rule for a caller on the network without the API password that moves an
// address keeping them.
#include "platform/net/secretdestination.h"

#include <QTest>
#include <QUuid>

using namespace tolv::platform::net;

namespace {

// A name no other test notes a secret under.
QString freshName()
{
    return QStringLiteral("test-%1-key").arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
}

} // namespace

class SecretDestinationTest : public QObject {
    Q_OBJECT

private slots:
    void destinations_data();
    void destinations();
    void callersOwnSecrets();
    void movingSecrets_data();
    void movingSecrets();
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
    noteCallerSecret(name, QStringLiteral("k-1"));
    QVERIFY(!isOperatorSecret(name, QStringLiteral("k-1")));
    QVERIFY(isOperatorSecret(name, QStringLiteral("k-2")));
    QVERIFY(isOperatorSecret(other, QStringLiteral("k-1")));
    // The caller's next secret under the name replaces its first; an empty
    // one leaves it none.
    noteCallerSecret(name, QStringLiteral("k-2"));
    QVERIFY(isOperatorSecret(name, QStringLiteral("k-1")));
    QVERIFY(!isOperatorSecret(name, QStringLiteral("k-2")));
    noteCallerSecret(name, QString());
    QVERIFY(isOperatorSecret(name, QStringLiteral("k-2")));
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
        noteCallerSecret(name, callers);
    const QUrl before(QStringLiteral("rtmp://live.example/live"));
    QCOMPARE(mayMoveSecrets(before, QUrl(after, QUrl::TolerantMode), {{name, secret}}), may);
    // One secret of the operator's among the caller's is enough to hold it.
    const QString password = freshName();
    QCOMPARE(mayMoveSecrets(before, QUrl(after, QUrl::TolerantMode), {{name, secret}, {password, QStringLiteral("pw")}}),
             may && (after.isEmpty() || after.contains(QLatin1String("live.example"))));
}

QTEST_GUILESS_MAIN(SecretDestinationTest)
#include "tst_secretdestination.moc"
