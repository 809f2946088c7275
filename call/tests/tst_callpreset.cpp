// Call inputs in preset files: the "call" element's attributes in their
// order, the reader's fallbacks, the password in the file (and the secret
// store's for files written while it was kept there), the automatic title
// kept as the base title, and call and remote inputs saved and opened
// through the engine.
#include "call/area/callchoices.h"
#include "call/area/callinputs.h"
#include "call/area/callpreset.h"
#include "call/tests/callrig.h"
#include "engine/model/callsettings.h"
#include "engine/preset/presetsecrets.h"
#include "engine/preset/presetxml.h"
#include "platform/secrets.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace tolv;
using namespace tolv::test;

namespace {

// The cases' secret store, in a folder of their own.
const QTemporaryDir kSecrets;
const call::PresetSection kSection(kSecrets.path());

// The attributes of the first element with this name, as (name, value) pairs in document order.
QList<std::pair<QString, QString>> attributesOf(const QByteArray& bytes, const char* element)
{
    QXmlStreamReader r(bytes);
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement || r.name() != QLatin1String(element))
            continue;
        QList<std::pair<QString, QString>> out;
        for (const QXmlStreamAttribute& a : r.attributes())
            out.append({a.name().toString(), a.value().toString()});
        return out;
    }
    return {};
}

QStringList namesOf(const QList<std::pair<QString, QString>>& attributes)
{
    QStringList names;
    for (const auto& a : attributes)
        names << a.first;
    return names;
}

QString valueOf(const QList<std::pair<QString, QString>>& attributes, const QString& name)
{
    for (const auto& a : attributes) {
        if (a.first == name)
            return a.second;
    }
    return QStringLiteral("<absent>");
}

InputItem readOne(const QString& type, const QString& title, const QString& callAttributes)
{
    const QByteArray bytes = QStringLiteral("<zevoPreset version=\"1\"><input key=\"%1\" type=\"%2\" title=\"%3\">"
                                            "<call %4/></input></zevoPreset>")
                                 .arg(QUuid::createUuid().toString(QUuid::WithoutBraces), type, title, callAttributes)
                                 .toUtf8();
    PresetData data;
    QString error;
    if (!preset::read(bytes, &data, &error, {&kSection}) || data.inputs.size() != 1) {
        qWarning("read failed: %s", qPrintable(error));
        return InputItem();
    }
    return data.inputs.first();
}

const QStringList kCallNames{"password",        "passwordInFile",    "mode",           "videoSource", "audioSource",
                             "bandwidth",       "p2pOnly",           "lowLatency",     "debugLogging",
                             "remoteBandwidth", "blankOnDisconnect", "connectAddress", "connectName", "autoTitle"};

} // namespace

class CallPresetTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { tolv::test::installCallsArea(); }

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("ZEVO")); }
    void writtenInOrder();
    void readFallbacks_data();
    void readFallbacks();
    void missingAndMisplacedElements();
    void passwordTravelsWithTheShow_data();
    void passwordTravelsWithTheShow();
    void automaticTitle();
    void throughTheEngine();
    void passwordChangeIsAnUnsavedChange();
};

void CallPresetTest::writtenInOrder()
{
    InputItem call;
    call.key = QUuid::createUuid();
    call.type = InputType::VideoCall;
    call.title = QStringLiteral("Desk");
    call.call.password = QStringLiteral("Host12345");
    call.call.remoteBandwidth = 1500;
    call.call.lowLatency = true;
    call.call.autoTitle = QStringLiteral("ZEVO Call");
    call.call.remoteReturn = QStringLiteral("Program"); // a plain call writes no remote part
    PresetData data;
    data.inputs.append(call);
    QByteArray bytes = preset::write(data, {&kSection});
    auto written = attributesOf(bytes, "call");
    QCOMPARE(namesOf(written), kCallNames);
    QCOMPARE(valueOf(written, "password"), QStringLiteral("Host12345"));
    QCOMPARE(valueOf(written, "mode"), QStringLiteral("Host"));
    QCOMPARE(valueOf(written, "lowLatency"), QStringLiteral("True"));
    QCOMPARE(valueOf(written, "p2pOnly"), QStringLiteral("False"));
    QCOMPARE(valueOf(written, "remoteBandwidth"), QStringLiteral("1500"));
    QCOMPARE(valueOf(written, "autoTitle"), QStringLiteral("ZEVO Call"));

    // A remote input with an input to return and a paired device.
    InputItem camera = call;
    camera.call.remote = QStringLiteral("Camera");
    camera.call.network = QStringLiteral("Lan");
    camera.call.quality = QStringLiteral("720p");
    camera.call.remoteReturn = QStringLiteral("Input");
    camera.call.remoteReturnInput = call.key;
    camera.call.remoteDevice = QStringLiteral("pd_abcdefgh");
    camera.call.remoteDeviceName = QStringLiteral("Mina");
    data.inputs = {camera};
    written = attributesOf(preset::write(data, {&kSection}), "call");
    const QStringList remoteNames{"remote",       "network",           "quality",      "remoteAudio",
                                  "remoteReturn", "remoteReturnInput", "remoteDevice", "remoteDeviceName"};
    QCOMPARE(namesOf(written), kCallNames + remoteNames);
    QCOMPARE(valueOf(written, "remoteReturnInput"), call.key.toString(QUuid::WithoutBraces));
    QCOMPARE(valueOf(written, "remoteReturn"), QStringLiteral("Input"));

    // The return in force is written: the kind's default for none, None for
    // Input without an input.
    camera.call.remoteDevice.clear();
    camera.call.remoteReturn.clear();
    data.inputs = {camera};
    written = attributesOf(preset::write(data, {&kSection}), "call");
    QCOMPARE(valueOf(written, "remoteReturn"), QStringLiteral("Program"));
    QVERIFY(!namesOf(written).contains(QStringLiteral("remoteDevice")));
    camera.call.remoteReturn = QStringLiteral("Input");
    camera.call.remoteReturnInput = QUuid();
    data.inputs = {camera};
    written = attributesOf(preset::write(data, {&kSection}), "call");
    QCOMPARE(valueOf(written, "remoteReturn"), QStringLiteral("None"));
    QVERIFY(!namesOf(written).contains(QStringLiteral("remoteReturnInput")));
}

void CallPresetTest::readFallbacks_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("checks");
    const QString key = QUuid::createUuid().toString();
    QTest::newRow("nothing given")
        << ""
        << "mode=Host;passwordLength=10;videoSource=Output1;audioSource=Master;bandwidth=Default;"
           "remoteBandwidth=0;autoTitle=Guest desk;remote=;hasAudio=True";
    QTest::newRow("lower-case mode, bad password") << "mode=\"connect\" password=\"abc\""
                                                   << "mode=Host;passwordLength=10";
    QTest::newRow("password kept as written") << "password=\"Studio1234\""
                                              << "password=Studio1234";
    QTest::newRow("connect keeps any password")
        << "mode=\"Connect\" password=\" a b\" connectAddress=\"x.example\" connectName=\"Booth\""
        << "mode=Connect;password= a b;connectAddress=x.example;connectName=Booth";
    QTest::newRow("bad choices fall back") << "videoSource=\"Output9\" audioSource=\"BusZ\" bandwidth=\"Ultra\""
                                           << "videoSource=Output1;audioSource=Master;bandwidth=Default";
    QTest::newRow("choices read leniently")
        << "videoSource=\"none\" audioSource=\"bus c\" bandwidth=\"high 720p 2000 kbps\""
        << "videoSource=None;audioSource=BusC;bandwidth=High";
    QTest::newRow("flags") << "p2pOnly=\"TRUE\" lowLatency=\"1\" debugLogging=\"true\" blankOnDisconnect=\"False\""
                           << "p2pOnly=True;lowLatency=False;debugLogging=True;blankOnDisconnect=False";
    QTest::newRow("remoteBandwidth -5") << "remoteBandwidth=\"-5\""
                                        << "remoteBandwidth=0";
    QTest::newRow("remoteBandwidth 50000") << "remoteBandwidth=\"50000\""
                                           << "remoteBandwidth=50000";
    QTest::newRow("remoteBandwidth text") << "remoteBandwidth=\"fast\""
                                          << "remoteBandwidth=0";
    QTest::newRow("autoTitle given") << "autoTitle=\"ZEVO Call\""
                                     << "autoTitle=ZEVO Call;title=Guest desk";
    QTest::newRow("remote forced to a host without return feed")
        << "remote=\"camera\" mode=\"Connect\" videoSource=\"Output2\" password=\"short\""
        << "remote=Camera;mode=Host;videoSource=None;passwordLength=26;network=Auto;quality=1080p;"
           "remoteAudio=True;remoteReturn=Program";
    QTest::newRow("remote screen defaults")
        << "remote=\"PCScreen\" network=\"wifi\" quality=\"720p\" remoteReturn=\"sideways\""
        << "remote=Screen;network=Auto;quality=1080p30;remoteAudio=False;remoteReturn=None";
    QTest::newRow("remote values read")
        << "remote=\"PhoneScreen\" network=\"relay\" quality=\"60\" remoteAudio=\"1\" remoteReturn=\"pvw\""
        << "remote=PhoneScreen;network=External;quality=1080p60;remoteAudio=False;remoteReturn=Preview";
    QTest::newRow("return input without key") << "remote=\"Camera\" remoteReturn=\"Input\""
                                              << "remoteReturn=None";
    QTest::newRow("return input with key")
        << QStringLiteral("remote=\"Camera\" remoteReturn=\"Input\" remoteReturnInput=\"%1\"").arg(key)
        << "remoteReturn=Input";
    QTest::newRow("device and name")
        << "remote=\"Camera\" remoteDevice=\"pd_abcdefgh\" "
           "remoteDeviceName=\"  My   phone  with a very long name indeed yes \""
        << "remoteDevice=pd_abcdefgh;remoteDeviceName=My phone with a very long name indeed ye";
    QTest::newRow("bad device") << "remote=\"Camera\" remoteDevice=\"pd_ABC\" remoteDeviceName=\"Phone\""
                                << "remoteDevice=;remoteDeviceName=";
    QTest::newRow("device on a plain call") << "remoteDevice=\"pd_abcdefgh\""
                                            << "remote=;remoteDevice=";
    QTest::newRow("unknown kind is a plain call") << "remote=\"Tablet\" videoSource=\"Output2\""
                                                  << "remote=;videoSource=Output2;passwordLength=10";
}

void CallPresetTest::readFallbacks()
{
    QFETCH(QString, attributes);
    QFETCH(QString, checks);
    const InputItem item = readOne(QStringLiteral("VideoCall"), QStringLiteral("Guest desk"), attributes);
    QCOMPARE(item.type, InputType::VideoCall);
    Engine engine;
    const QString wrong = mismatch(engine, item, checks);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QVERIFY(item.call.runtime == CallRuntime());
    if (!item.call.mode)
        QVERIFY(call::validPassword(item.call.password));
}

void CallPresetTest::missingAndMisplacedElements()
{
    // A video call input without a call element is a host call all the
    // same, with a valid password, and it writes out stable.
    const QByteArray bare = QByteArrayLiteral("<zevoPreset version=\"1\"><input type=\"VideoCall\" title=\"Desk\">"
                                              "</input></zevoPreset>");
    PresetData data;
    QVERIFY(preset::read(bare, &data, nullptr, {&kSection}));
    const InputItem& call = data.inputs.first();
    QVERIFY(call.call.password.size() == 10 && call::validPassword(call.call.password));
    QCOMPARE(call.call.autoTitle, QStringLiteral("Desk"));
    QVERIFY(call.hasAudio);
    const QByteArray written = preset::write(data, {&kSection});
    PresetData again;
    QVERIFY(preset::read(written, &again, nullptr, {&kSection}));
    QCOMPARE(preset::write(again, {&kSection}), written);

    const InputItem colour = readOne(QStringLiteral("Colour"), QStringLiteral("Red"),
                                     QStringLiteral("password=\"Studio1234\" remote=\"Camera\""));
    QCOMPARE(colour.type, InputType::Colour);
    QVERIFY(colour.call == CallSettings());
    QVERIFY(!colour.hasAudio);

    // Writing a Colour input writes no call element.
    data.inputs = {colour};
    QVERIFY(attributesOf(preset::write(data, {&kSection}), "call").isEmpty());
}

void CallPresetTest::passwordTravelsWithTheShow_data()
{
    QTest::addColumn<QString>("fields"); // remote kind, then mode
    QTest::addColumn<QString>("password");
    QTest::newRow("host password") << "|Host" << "Host12345";
    QTest::newRow("remote token") << "Camera|Host" << "k3QmZp8vT2rXa9bLw4yNc6dHf0";
    QTest::newRow("far host's password") << "|Connect" << "Far&Host \"1\"";
}

// The password is written as stored and read back as written, on another
// computer too (another secret store); a file written while it was kept in
// the secret store (an empty attribute, no "passwordInFile") still takes
// the stored one, a Connect input's only for the operator's read of an
// input no caller on the network gave; an empty password in a file of
// today means none and never takes a stale stored one.
void CallPresetTest::passwordTravelsWithTheShow()
{
    QFETCH(QString, fields);
    QFETCH(QString, password);
    QTemporaryDir folder;
    const call::PresetSection section(folder.filePath(QStringLiteral("secrets")));
    platform::secrets::SecretStore store(folder.filePath(QStringLiteral("secrets")));
    QTemporaryDir elsewhere;
    const call::PresetSection otherComputer(elsewhere.path());

    InputItem item;
    item.key = QUuid::createUuid();
    item.type = InputType::VideoCall;
    item.title = QStringLiteral("Desk");
    item.call.remote = fields.section(u'|', 0, 0);
    item.call.mode = fields.section(u'|', 1) == QLatin1String("Connect");
    item.call.password = password;
    item.call.autoTitle = QStringLiteral("ZEVO Call");
    if (!item.call.remote.isEmpty()) {
        item.call.network = QStringLiteral("Auto");
        item.call.quality = call::defaultRemoteQuality(item.call.remote);
        item.call.remoteAudio = true;
        item.call.videoSource = QStringLiteral("None");
    }
    const QString name = preset::callPasswordSecretName(item);
    const auto readBack = [](const QByteArray& bytes, const call::PresetSection& from) {
        PresetData back;
        return preset::read(bytes, &back, nullptr, {&from}) ? back.inputs.first().call.password
                                                             : QStringLiteral("<unread>");
    };
    // The input as a preset file gives it back (its sound and defaults).
    PresetData data;
    data.inputs.append(item);
    QVERIFY(preset::read(preset::write(data, {&section}), &data, nullptr, {&section}));
    QCOMPARE(data.inputs.first().call.password, password);

    // Written: the file holds it as stored; the store is left alone.
    QVERIFY(store.write(name, "Stale12345"));
    const QByteArray bytes = preset::write(data, {&section});
    const auto written = attributesOf(bytes, "call");
    QCOMPARE(valueOf(written, "password"), password);
    QCOMPARE(valueOf(written, "passwordInFile"), QStringLiteral("True"));
    QCOMPARE(store.read(name), QByteArray("Stale12345"));
    // Read back here and on another computer: the same password.
    QCOMPARE(readBack(bytes, section), password);
    QCOMPARE(readBack(bytes, otherComputer), password);
    PresetData back;
    QVERIFY(preset::read(bytes, &back, nullptr, {&section}));
    QCOMPARE(preset::write(back, {&section}), bytes);

    // Today's file with an empty password: none, never the stored one (a
    // host input makes a new one).
    QByteArray none = bytes;
    none.replace(QStringLiteral("password=\"%1\"").arg(password.toHtmlEscaped()).toUtf8(), "password=\"\"");
    QVERIFY(none != bytes);
    const QString fresh = readBack(none, section);
    if (item.call.mode) {
        QCOMPARE(fresh, QString());
    } else {
        QVERIFY(call::validPassword(fresh));
        QVERIFY(fresh != password && fresh != QLatin1String("Stale12345"));
        QCOMPARE(fresh.size(), item.call.remote.isEmpty() ? 10 : 26);
    }

    // A file of the version that kept it in the secret store: the store's.
    QByteArray older = none;
    older.replace(" passwordInFile=\"True\"", "");
    QVERIFY(store.write(name, password.toUtf8()));
    QCOMPARE(readBack(older, section), password);
    // ... but a Connect input's not for a caller on the network's read, nor
    // into an input such a caller gave; a host's is the room's own code.
    {
        const preset::NetworkCallerRead forCaller;
        QCOMPARE(readBack(older, section), item.call.mode ? QString() : password);
    }
    QByteArray held = older;
    held.replace("<input ", "<input elsewhereOnly=\"True\" ");
    QCOMPARE(readBack(held, section), item.call.mode ? QString() : password);
    // Such a file's password gone from the store: a host input gets a new
    // valid password (a remote one a new token), a Connect input none.
    QVERIFY(store.remove(name));
    const QString renewed = readBack(older, section);
    QCOMPARE(renewed.isEmpty(), item.call.mode);
    QVERIFY(renewed != password);

    // A file older still, with the password in the clear, is read as it stands.
    QByteArray clear = older;
    clear.replace("password=\"\"", "password=\"Older98765\"");
    QCOMPARE(readBack(clear, section), QStringLiteral("Older98765"));
}

void CallPresetTest::automaticTitle()
{
    InputItem item;
    item.key = QUuid::createUuid();
    item.type = InputType::VideoCall;
    item.title = QStringLiteral("ZEVO Call - Kim");
    item.call.autoTitle = item.title; // the title follows the guest
    item.call.password = QStringLiteral("Host12345");
    QCOMPARE(preset::presetInputTitle(item), QStringLiteral("ZEVO Call"));
    PresetData data;
    data.inputs.append(item);
    QByteArray bytes = preset::write(data, {&kSection});
    QCOMPARE(valueOf(attributesOf(bytes, "input"), "title"), QStringLiteral("ZEVO Call"));
    QCOMPARE(valueOf(attributesOf(bytes, "call"), "autoTitle"), QStringLiteral("ZEVO Call"));
    PresetData back;
    QVERIFY(preset::read(bytes, &back, nullptr, {&kSection}));
    QCOMPARE(back.inputs.first().title, QStringLiteral("ZEVO Call"));
    QCOMPARE(back.inputs.first().call.autoTitle, QStringLiteral("ZEVO Call"));

    // A title of the operator's own is written as it is, with the stored
    // automatic title, and stays apart from it when read.
    item.title = QStringLiteral("Seoul desk");
    item.call.remote = QStringLiteral("PhoneScreen");
    item.call.autoTitle = QStringLiteral("휴대폰 화면 - Park");
    QCOMPARE(preset::presetInputTitle(item), QStringLiteral("Seoul desk"));
    data.inputs = {item};
    bytes = preset::write(data, {&kSection});
    QCOMPARE(valueOf(attributesOf(bytes, "input"), "title"), QStringLiteral("Seoul desk"));
    QCOMPARE(valueOf(attributesOf(bytes, "call"), "autoTitle"), QStringLiteral("휴대폰 화면 - Park"));
    QVERIFY(preset::read(bytes, &back, nullptr, {&kSection}));
    QCOMPARE(back.inputs.first().title, QStringLiteral("Seoul desk"));

    // Every other input's title is its own.
    InputItem colour;
    colour.type = InputType::Colour;
    colour.title = QStringLiteral("ZEVO Call");
    QCOMPARE(preset::presetInputTitle(colour), QStringLiteral("ZEVO Call"));
}

void CallPresetTest::throughTheEngine()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("calls.zevo"));
    QList<InputItem> saved;
    {
        CallDesk d;
        d.append(InputType::Colour, QStringLiteral("Studio"));
        QVERIFY(!d.add(QStringLiteral("VideoCall|Password=Host12345|AudioSource=C|Bandwidth=High1080|LowLatency=1"))
                     .isNull());
        QVERIFY(!d.add(QStringLiteral("VideoCall|Connect|Address=far.example|Name=Booth|Guest1234")).isNull());
        QVERIFY(!d.add(QStringLiteral("RemoteCamera|Return=Input:1|Quality=720|Device=pd_abcdefgh|DeviceName=Mina"))
                     .isNull());
        QVERIFY(!d.add(QStringLiteral("RemoteScreen|Network=Lan|Audio=True")).isNull());
        QVERIFY(
            d.run(QStringLiteral("SetCallProperty"), QStringLiteral("2"), QStringLiteral("RemoteBandwidth,800")).ok);
        // A call that is up when the production is saved.
        CallRuntime runtime;
        runtime.state = CallState::Connected;
        runtime.guest = QStringLiteral("Kim");
        runtime.joinCode = QStringLiteral("abc123");
        call::reportCallStatus(d.engine, d.at(2).key, runtime);
        QCOMPARE(d.at(2).title, QStringLiteral("ZEVO Call - Kim"));
        QVERIFY(d.run(QStringLiteral("SavePreset"), QString(), file).ok);
        saved = d.engine.state().inputs;
    }
    CallDesk d;
    const FunctionResult opened = d.run(QStringLiteral("OpenPreset"), QString(), file);
    QVERIFY2(opened.ok, qPrintable(opened.message));
    QCOMPARE(d.engine.state().inputs.size(), saved.size());
    for (int n = 2; n <= 5; ++n) {
        const InputItem& item = d.at(n);
        QCOMPARE(item.type, InputType::VideoCall);
        QVERIFY(item.hasAudio);
        CallSettings expected = saved.at(n - 1).call;
        expected.runtime = CallRuntime(); // never stored
        if (n == 2)
            expected.autoTitle = QStringLiteral("ZEVO Call");
        QVERIFY2(item.call == expected, qPrintable(QString::number(n)));
    }
    QCOMPARE(d.at(2).title, QStringLiteral("ZEVO Call"));
    QCOMPARE(d.at(2).call.audioSource, QStringLiteral("BusC"));
    QCOMPARE(d.at(2).call.remoteBandwidth, 800);
    QCOMPARE(d.at(4).call.remoteReturnInput, d.at(1).key);
    QCOMPARE(d.at(4).call.remoteDeviceName, QStringLiteral("Mina"));
    QVERIFY(d.at(5).call.remoteAudio);
    // The call keeps following its guest after the open.
    CallRuntime runtime;
    runtime.state = CallState::Connected;
    runtime.guest = QStringLiteral("Lee");
    call::reportCallStatus(d.engine, d.at(2).key, runtime);
    QCOMPARE(d.at(2).title, QStringLiteral("ZEVO Call - Lee"));
}

void CallPresetTest::passwordChangeIsAnUnsavedChange()
{
    // The unsaved-changes check sees a new password, and only a save puts
    // it in the file: not saving keeps the saved one there.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("calls.zevo"));
    const auto fileHolds = [&file](const char* text) {
        QFile saved(file);
        return saved.open(QIODevice::ReadOnly) && saved.readAll().contains(text);
    };
    CallDesk d;
    QVERIFY(!d.add(QStringLiteral("VideoCall|Password=Host12345")).isNull());
    QVERIFY(d.run(QStringLiteral("SavePreset"), QString(), file).ok);
    QVERIFY(!d.engine.presetDirty());
    QVERIFY(fileHolds("password=\"Host12345\""));

    QVERIFY(d.run(QStringLiteral("VideoCallResetPassword"), QStringLiteral("1"), QStringLiteral("Other12345")).ok);
    QVERIFY(d.engine.presetDirty());
    QVERIFY(fileHolds("password=\"Host12345\""));
    QVERIFY(!fileHolds("Other12345"));

    QVERIFY(d.run(QStringLiteral("SavePreset"), QString(), file).ok);
    QVERIFY(!d.engine.presetDirty());
    QVERIFY(fileHolds("password=\"Other12345\""));
    // Nothing of it in the secret store.
    QVERIFY(!platform::secrets::SecretStore().contains(preset::callPasswordSecretName(d.at(1))));
}

QTEST_GUILESS_MAIN(CallPresetTest)
#include "tst_callpreset.moc"
