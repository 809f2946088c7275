// What the preset file and the extras need of the call record: the check of
// a paired-device id and the automatic titles of call and remote inputs.
#include "engine/model/callsettings.h"

#include <QCoreApplication>
#include <QTest>

using namespace tolv;
using namespace tolv::call;

class CallSettingsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before the tests, and titles() then expects brand texts that
    // begin with the name set here.
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("ZEVO")); }
    void deviceIds_data();
    void deviceIds();
    void titles();
};

void CallSettingsTest::deviceIds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // The row names count the characters after the prefix: 8 to 40 are accepted, so 7 and 41 mark
    // the two edges. Lower case letters, digits, hyphen and underscore may stand there, and the
    // prefix itself has to be in lower case.
    QTest::newRow("8") << "pd_abc-_123" << true;
    QTest::newRow("40") << "pd_" + QString(40, u'a') << true;
    QTest::newRow("41") << "pd_" + QString(41, u'a') << false;
    QTest::newRow("3 after prefix") << "pd_abc" << false;
    QTest::newRow("7 after prefix") << "pd_abcdefg" << false;
    QTest::newRow("upper case") << "pd_abcdEfgh" << false;
    QTest::newRow("prefix case") << "PD_abcdefgh" << false;
    QTest::newRow("dot") << "pd_abcd.efgh" << false;
}

void CallSettingsTest::deviceIds()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(validDeviceId(text), valid);
}

void CallSettingsTest::titles()
{
    CallSettings s;
    s.remote = QStringLiteral("Camera");
    // With the mode set, the title follows the remote word, here Camera. The default record has
    // the mode off and gets the plain call brand.
    s.mode = true;
    QCOMPARE(connectBrand(), QStringLiteral("ZEVO Call"));
    QCOMPARE(remoteBaseTitle(QStringLiteral("Camera")), cameraBrand());
    QCOMPARE(remoteBaseTitle(QStringLiteral("PhoneScreen")), QStringLiteral("휴대폰 화면"));
    QCOMPARE(remoteBaseTitle(QStringLiteral("Screen")), QStringLiteral("PC 화면"));
    QCOMPARE(baseTitle(CallSettings()), connectBrand());
    QCOMPARE(baseTitle(s), cameraBrand());
    QVERIFY(cameraBrand().startsWith(QLatin1String("ZEVO ")));
    QVERIFY(captureBrand().startsWith(QLatin1String("ZEVO ")));
}

QTEST_GUILESS_MAIN(CallSettingsTest)
#include "tst_callsettings.moc"
