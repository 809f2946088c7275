// Capture devices by name: AddInput of a device the system does not have
// fails with the device kind's message, through the media manager's lookup
// that start-up installs into the engine.
#include "engine/tests/enginefixture.h"
#include "media/devices.h"
#include "media/mediamanager.h"

#include <QTest>

using namespace tolv;

class DevicesTest : public QObject {
    Q_OBJECT

private slots:
    void unknownDevicesAreNotFound();
    void addInputOfAnUnknownDeviceFails_data();
    void addInputOfAnUnknownDeviceFails();
};

void DevicesTest::unknownDevicesAreNotFound()
{
    const QString name = QStringLiteral("No Such Device 7f3a");
    QVERIFY(media::findCamera(name).isNull());
    QVERIFY(media::findAudioInput(name).isNull());
    QString id = QStringLiteral("kept");
    QString error;
    QVERIFY(!media::MediaManager::resolveDevice(int(InputType::Camera), name, &id, nullptr, &error));
    QCOMPARE(error, QStringLiteral("Camera not found: ") + name);
    QCOMPARE(id, QStringLiteral("kept"));
    QVERIFY(!media::MediaManager::resolveDevice(int(InputType::AudioInput), name, nullptr, nullptr, &error));
    QCOMPARE(error, QStringLiteral("Audio device not found: ") + name);
}

void DevicesTest::addInputOfAnUnknownDeviceFails_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("camera") << "Camera|Made Up Cam" << "Camera not found: Made Up Cam";
    QTest::newRow("audio device") << "AudioInput|Made Up Mic" << "Audio device not found: Made Up Mic";
}

void DevicesTest::addInputOfAnUnknownDeviceFails()
{
    QFETCH(QString, value);
    QFETCH(QString, message);
    test::Rig rig;
    rig.engine.setDeviceResolver([](int kind, const QString& text, QString& id, QString& name, QString& error) {
        return media::MediaManager::resolveDevice(kind, text, &id, &name, &error);
    });
    const FunctionResult r = rig.engine.dispatch(QStringLiteral("AddInput"), QString(), value);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, message);
    QVERIFY(rig.state().inputs.isEmpty());
}

QTEST_GUILESS_MAIN(DevicesTest)
#include "tst_devices.moc"
