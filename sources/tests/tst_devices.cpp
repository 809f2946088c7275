// Capture devices by name: the look-up rules over a list of devices, and
// AddInput of a device the system does not have, which fails with the device
// kind's message through the media manager's lookup that start-up installs
// into the engine.
#include "engine/tests/enginefixture.h"
#include "media/devices.h"
#include "media/tests/fakecameras.h"
#include "sources/mediamanager.h"
#include "sources/sourcekinds.h"

#include <QTest>

// The input kinds of sources/, as the application installs them.
static void installTestSourceKinds()
{
    tolv::media::installSourceKinds(tolv::media::standardSourceKinds());
}

using namespace tolv;

namespace {

// A device as the look-up sees one: an id and a description.
struct FakeDevice {
    // The struct is local to this test, so findDevice has to work on it as a template, through
    // id() and description(). A default-constructed one has an empty id, the value the table uses
    // for a miss.
    QByteArray deviceId;
    QString name;

    QByteArray id() const { return deviceId; }
    QString description() const { return name; }
};

// The first and third descriptions differ only in case, so "usb MIC" fits both and list order must
// decide: alsa_input.usb-1, not alsa_input.usb-3.
const QList<FakeDevice> kDevices = {
    {"alsa_input.usb-1", QStringLiteral("USB Mic")},
    {"alsa_input.pci-2", QStringLiteral("Built-in Audio")},
    {"alsa_input.usb-3", QStringLiteral("usb mic")},
};
// The default is the second entry on purpose: a look-up that just took the head of the list would
// give alsa_input.usb-1 and fail the default rows.
const FakeDevice kDefault{"alsa_input.pci-2", QStringLiteral("Built-in Audio")};

} // namespace

class DevicesTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { installTestSourceKinds(); }

private slots:
    void devicesAreFoundByIdOrDescription_data();
    void devicesAreFoundByIdOrDescription();
    void unknownDevicesAreNotFound();
    void addInputOfAnUnknownDeviceFails_data();
    void addInputOfAnUnknownDeviceFails();
    void camerasResolveOnTheDeviceLayer_data();
    void camerasResolveOnTheDeviceLayer();
};

void DevicesTest::devicesAreFoundByIdOrDescription_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("id"); // empty: no device
    QTest::newRow("default") << "default" << QByteArray("alsa_input.pci-2");
    QTest::newRow("DEFAULT, trimmed") << "  DeFault " << QByteArray("alsa_input.pci-2");
    // Empty text asks for the default device; it is not a miss.
    QTest::newRow("empty") << "" << QByteArray("alsa_input.pci-2");
    QTest::newRow("description in another case: the first in list order")
        << "usb MIC" << QByteArray("alsa_input.usb-1");
    QTest::newRow("id") << "alsa_input.usb-3" << QByteArray("alsa_input.usb-3");
    // Ids match by exact case, unlike descriptions, so this text fits neither an id nor a
    // description.
    QTest::newRow("id in another case") << "ALSA_INPUT.USB-3" << QByteArray();
    QTest::newRow("unknown") << "Studio Mic" << QByteArray();
}

void DevicesTest::devicesAreFoundByIdOrDescription()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, id);
    QCOMPARE(media::findDevice(kDevices, kDefault, text).id(), id);
}

void DevicesTest::unknownDevicesAreNotFound()
{
    const QString name = QStringLiteral("No Such Device 7f3a");
    QVERIFY(media::findCamera(name).isNull());
    QVERIFY(media::findAudioInput(name).isNull());
    // A preset value shows that a failed look-up leaves the caller's id untouched.
    QString id = QStringLiteral("kept");
    QString error;
    QVERIFY(!media::MediaManager::resolveDevice(int(InputType::Camera), name, &id, nullptr, &error));
    QCOMPARE(error, QStringLiteral("Camera not found: ") + name);
    QCOMPARE(id, QStringLiteral("kept"));
    // The id and name pointers may both be null. The same error string is passed again, so its old
    // camera message must be replaced, not appended to.
    QVERIFY(!media::MediaManager::resolveDevice(int(InputType::AudioInput), name, nullptr, nullptr, &error));
    QCOMPARE(error, QStringLiteral("Audio device not found: ") + name);
}

void DevicesTest::addInputOfAnUnknownDeviceFails_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // The value is the input kind and the device text, split at the bar; only the text after it
    // appears in the message.
    QTest::newRow("camera") << "Camera|Made Up Cam" << "Camera not found: Made Up Cam";
    QTest::newRow("audio device") << "AudioInput|Made Up Mic" << "Audio device not found: Made Up Mic";
}

void DevicesTest::addInputOfAnUnknownDeviceFails()
{
    QFETCH(QString, value);
    QFETCH(QString, message);
    test::Rig rig;
    // The engine's resolver passes references while resolveDevice takes pointers, so this adapts
    // one to the other. It must be set before AddInput is dispatched.
    rig.engine.setDeviceResolver([](int kind, const QString& text, QString& id, QString& name, QString& error) {
        return media::MediaManager::resolveDevice(kind, text, &id, &name, &error);
    });
    const FunctionResult r = rig.engine.dispatch(QStringLiteral("AddInput"), QString(), value);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, message);
    // A refused device must leave no half-added input behind.
    QVERIFY(rig.state().inputs.isEmpty());
}

void DevicesTest::camerasResolveOnTheDeviceLayer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("id"); // empty: not found
    QTest::addColumn<QString>("name");
    QTest::newRow("default") << "Default" << "cam-1" << "FaceTime HD";
    QTest::newRow("a description in another case") << "desk CAM" << "cam-2" << "Desk Cam";
    QTest::newRow("an id") << "cam-2" << "cam-2" << "Desk Cam";
    // The empty id also makes the test expect resolveDevice to return false.
    QTest::newRow("unknown") << "Crane Cam" << QString() << QString();
}

void DevicesTest::camerasResolveOnTheDeviceLayer()
{
    QFETCH(QString, text);
    QFETCH(QString, id);
    QFETCH(QString, name);
    auto cameras = std::make_shared<test::FakeCameraDevices>();
    cameras->add("cam-1", QStringLiteral("FaceTime HD"));
    cameras->add("cam-2", QStringLiteral("Desk Cam"));
    media::setCameraDevices(cameras);
    QString foundId;
    QString foundName;
    QString error;
    const bool found =
        media::MediaManager::resolveDevice(int(InputType::Camera), text, &foundId, &foundName, &error);
    // Taken out before the comparisons, because a failing QCOMPARE returns from the function at
    // once and would leave the fake cameras installed for later tests.
    media::setCameraDevices(nullptr);
    QCOMPARE(found, !id.isEmpty());
    QCOMPARE(foundId, id);
    QCOMPARE(foundName, name);
    // Success leaves the error empty; a miss quotes the text as given, such as "Camera not found:
    // Crane Cam".
    QCOMPARE(error, found ? QString() : QStringLiteral("Camera not found: ") + text);
}

QTEST_GUILESS_MAIN(DevicesTest)
#include "tst_devices.moc"
