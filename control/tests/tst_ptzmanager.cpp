// The PTZ manager against cameras on loopback: a UDP socket stands in for a
// VISCA camera and a small HTTP listener for a Panasonic one; the Sony and
// test devices are checked through what the manager sent. The manager's
// VISCA sockets and HTTP commands run on the outside-fetch thread, the
// stand-in cameras and the positions read on the test's thread.
#include "control/devices/ptzprotocols.h"
#include "control/ptzmanager.h"
#include "engine/tests/enginefixture.h"
#include "platform/net/hostlookup.h"
#include "platform/net/tests/httppeer.h"
#include "platform/net/thiscomputer.h"

#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

using namespace tolv;
using namespace tolv::control;

namespace {

// Takes packets written as spaced byte pairs, the way the expected values below are laid out.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A VISCA camera on a free loopback port that notes every datagram.
struct FakeCamera {
    // Bound to port 0, so the system picks a free port and several cameras can run side by side.
    // The lambda below keeps a pointer to this struct, which is sound because a socket member
    // makes the struct impossible to copy.
    QUdpSocket socket;
    QList<QNetworkDatagram> received;

    explicit FakeCamera(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost))
    {
        socket.bind(address, 0);
        QObject::connect(&socket, &QUdpSocket::readyRead, &socket, [this] {
            // Empties the queue on each signal. QUdpSocket gives no further readyRead while a
            // datagram is left unread, so reading just one could stall the camera.
            while (socket.hasPendingDatagrams())
                received.append(socket.receiveDatagram());
        });
    }
    // Names IPv4 loopback whatever address the camera was bound to. A test that binds elsewhere
    // has to build the address itself, as heldCamerasReachElsewhere does.
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(socket.localPort()); }
    // The payloads received, waiting until there are `count`.
    QList<QByteArray> payloads(int count)
    {
        (void)QTest::qWaitFor([&] { return received.size() >= count; }, 3000);
        // Returns everything that arrived, which may be more than the count or, after three
        // seconds, fewer. The wait does not fail by itself; the caller's comparison reports the
        // difference.
        QList<QByteArray> out;
        for (const QNetworkDatagram& d : received)
            out.append(d.data());
        return out;
    }
    // Answers to the address and port a datagram came from, which is the manager's own socket.
    // That is why a test must have received something before it can reply.
    void reply(const QNetworkDatagram& to, const QByteArray& bytes)
    {
        socket.writeDatagram(bytes, to.senderAddress(), quint16(to.senderPort()));
    }
};

// The manager is a member and the engine belongs to the base, so the engine exists before the
// manager takes its reference and outlives it on the way down.
struct PtzDesk : test::Desk {
    PtzManager manager{engine};

    // Changes the input's fields directly and does not tell the engine. The manager sees the new
    // values at its next command, or when a test calls inputsDirty.
    void setCamera(const QUuid& key, const QString& device, const QString& address)
    {
        item(key).ptzDevice = device;
        item(key).ptzAddress = address;
    }
    // On an empty log the index is -1, for which value() gives an empty array, so the result is an
    // empty string and not a crash.
    QString lastSent() const { return QString::fromUtf8(manager.sentLog().value(manager.sentLog().size() - 1)); }
};

} // namespace

class PtzManagerTest : public QObject {
    Q_OBJECT

private slots:
    void cameraErrors_data();
    void cameraErrors();
    void uvcCameraNotFound();
    void defaultSpeedsAndInquiry();
    void unknownNames_data();
    void unknownNames();
    void sonyCgi();
    void viscaOverIpSequence();
    void moveToAndReplies();
    void testDevice();
    void addressChangeDropsCamera();
    void panasonicOverHttp();
    void heldCamerasReachNothingHere_data();
    void heldCamerasReachNothingHere();
    void heldCamerasReachElsewhere();
};

// Each row is a device that can't be created, with the exact message. A known type without a
// driver, an address that can't be read and an empty address are told apart.
void PtzManagerTest::cameraErrors_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("message");
    QTest::newRow("none") << "None" << "" << "No PTZ device.";
    QTest::newRow("zcam") << "PTZ Optics ZCAM" << "10.0.0.1" << "PTZ device type \"PTZ Optics ZCAM\" is not supported yet.";
    QTest::newRow("virtual") << "Virtual PTZ" << "" << "PTZ device type \"Virtual PTZ\" is not supported yet.";
    // The spaces around the name stay in the message, which quotes the address as it was entered.
    QTest::newRow("host name") << "PTZ Optics VISCA UDP" << " camera.local " << "PTZ address is not an IP address:  camera.local ";
    // The address itself is valid; port 0 is what makes it fail.
    QTest::newRow("bad port") << "Sony VISCA over IP" << "10.0.0.1:0" << "PTZ address is not an IP address: 10.0.0.1:0";
    // Two spaces count as empty, so the HTTP devices trim before they check.
    QTest::newRow("empty http") << "Panasonic CGI PTZ" << "  " << "PTZ address is empty.";
    QTest::newRow("empty sony") << "Sony CGI PTZ" << "" << "PTZ address is empty.";
    QTest::newRow("uvc") << "UVC PTZ" << "" << "UVC PTZ needs a camera input.";
}

void PtzManagerTest::cameraErrors()
{
    QFETCH(QString, device);
    QFETCH(QString, address);
    QFETCH(QString, message);
    PtzDesk desk;
    desk.setCamera(desk.a, device, address);
    QSignalSpy connections(&desk.manager, &PtzManager::connectionChanged);
    // All four entry points create the camera when it is first needed, so each must give the same
    // message. The calls run in this order, before the first result is checked.
    for (const FunctionResult& r : {desk.manager.command(desk.a, QStringLiteral("PTZHome"), -1),
                                    desk.manager.velocity(desk.a, 1, 0, 0), desk.manager.connectInput(desk.a),
                                    desk.manager.moveTo(desk.a, PtzPosition{true, 1, 2, 3})}) {
        QVERIFY(!r.ok);
        QCOMPARE(r.message, message);
    }
    // A failed creation keeps no entry.
    QVERIFY(!desk.manager.isConnected(desk.a));
    // No signal for a camera that never came to be, and nothing logged either.
    QCOMPARE(connections.size(), 0);
    QVERIFY(desk.manager.sentLog().isEmpty());

    // A key that belongs to no input gives its own message, so the input is looked up before its
    // device.
    const FunctionResult missing = desk.manager.command(QUuid::createUuid(), QStringLiteral("PTZHome"), 1);
    QCOMPARE(missing.message, QStringLiteral("Input not found."));
    // An invalid position fails before any camera is looked for.
    QCOMPARE(desk.manager.moveTo(QUuid::createUuid(), PtzPosition{}).message,
             QStringLiteral("The PTZ virtual input has no stored position."));
}

void PtzManagerTest::uvcCameraNotFound()
{
    // A camera input whose capture device is absent: no driver is kept.
    PtzDesk desk;
    // The address is empty on purpose: this device is found through the input's capture device and
    // not through an address.
    desk.setCamera(desk.a, QStringLiteral("UVC PTZ"), QString());
    // Needed to get past the check for a camera input, which would otherwise answer with the
    // message from the uvc row above.
    desk.item(desk.a).type = InputType::Camera;
    desk.item(desk.a).deviceId = QStringLiteral("/dev/video-absent-camera");
    desk.item(desk.a).deviceName = QStringLiteral("No Camera By This Name 7f3a");
    const FunctionResult r = desk.manager.command(desk.a, QStringLiteral("PTZMoveLeft"), 1);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("UVC 카메라를 찾을 수 없습니다 (USB 카메라가 아니거나 연결되어 있지 않음)"));
    QVERIFY(!desk.manager.isConnected(desk.a));
}

void PtzManagerTest::defaultSpeedsAndInquiry()
{
    FakeCamera camera;
    PtzDesk desk;
    desk.setCamera(desk.a, QStringLiteral("PTZ Optics VISCA UDP"), camera.address());
    // Pan and zoom speed differ, so the packets below show which of the two a command took.
    desk.item(desk.a).ptzSpeed = 0.25;
    desk.item(desk.a).ptzZoomSpeed = 1.0;
    QSignalSpy connections(&desk.manager, &PtzManager::connectionChanged);
    // Asking for the position makes no connection: the spy is already running and counts one
    // signal after the first command.
    QVERIFY(!desk.manager.position(desk.a).valid);

    // A speed of -1 means that the caller gave none, and the input's own speed is used.
    QVERIFY(desk.manager.command(desk.a, QStringLiteral("PTZMoveLeft"), -1).ok);
    QCOMPARE(connections.size(), 1);
    QVERIFY(desk.manager.isConnected(desk.a));
    // Function names are matched without regard to case.
    QVERIFY(desk.manager.command(desk.a, QStringLiteral("ptzzoomin"), -1).ok);
    QVERIFY(desk.manager.command(desk.a, QStringLiteral("PTZFocusNear"), 0.5).ok);
    // The pan speed 0.25 and the zoom speed 1; a move starts no inquiry,
    // the zoom and the focus command are each followed by the two position
    // inquiries.
    const QList<QByteArray> sent = camera.payloads(7);
    const QList<QByteArray> inquiries{ptz::visca::panTiltInquiry(), ptz::visca::zoomInquiry()};
    // The last digit before FF's neighbour carries the speed: zoom 1.0 gives 7 in 27, focus 0.5
    // gives 4 in 34. Both pairs of inquiries stand after all three commands, so an inquiry is not
    // sent within the command call that asks for it but later.
    QCOMPARE(sent, (QList<QByteArray>{ptz::visca::panTilt(ptz::Move::Left, 0.25), hex("81 01 04 07 27 FF"),
                                      hex("81 01 04 08 34 FF")} + inquiries + inquiries));
    // Inquiries are logged like commands: three commands and two pairs make seven.
    QCOMPARE(desk.manager.sentLog().size(), 7);
    // Still one: the later commands used the connection that the first one made.
    QCOMPARE(connections.size(), 1);
}

void PtzManagerTest::unknownNames_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    QTest::newRow("visca udp") << "iSmart VISCA UDP" << false << "Unknown PTZ function: PTZSpin";
    QTest::newRow("visca ip") << "Sony VISCA over IP" << false << "Unknown PTZ function: PTZSpin";
    QTest::newRow("panasonic") << "Panasonic CGI PTZ" << false << "Unknown PTZ function: PTZSpin";
    QTest::newRow("sony cgi") << "Sony CGI PTZ" << false << "PTZSpin is not available for Sony CGI cameras yet.";
    // The test device takes any name as a success, which testDevice uses to fill the log with
    // made-up steps.
    QTest::newRow("test") << "Test PTZ" << true << "Function completed successfully.";
}

void PtzManagerTest::unknownNames()
{
    QFETCH(QString, device);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    // Gives the devices that need an address a valid one, so a failure here can come from the
    // function name alone.
    FakeCamera camera;
    PtzDesk desk;
    desk.setCamera(desk.a, device, camera.address());
    const FunctionResult r = desk.manager.command(desk.a, QStringLiteral("PTZSpin"), 1);
    QCOMPARE(r.ok, ok);
    QCOMPARE(r.message, message);
}

void PtzManagerTest::sonyCgi()
{
    PtzDesk desk;
    // The checks below read the manager's log, so nothing has to answer at this address.
    desk.setCamera(desk.a, QStringLiteral("Sony CGI PTZ"), QStringLiteral("127.0.0.1:9"));
    const FunctionResult focus = desk.manager.command(desk.a, QStringLiteral("PTZFocusAuto"), 1);
    QCOMPARE(focus.message, QStringLiteral("PTZFocusAuto is not available for Sony CGI cameras yet."));
    QCOMPARE(desk.manager.moveTo(desk.a, PtzPosition{true, 1, 2, 3}).message,
             QStringLiteral("Stored positions are not available for Sony CGI PTZ yet."));
    // Refused commands leave no entry, and neither does creating the camera.
    QVERIFY(desk.manager.sentLog().isEmpty());

    const QString base = QStringLiteral("http://127.0.0.1:9/command/ptzf.cgi?");
    QVERIFY(desk.manager.command(desk.a, QStringLiteral("PTZMoveDownLeft"), 0.5).ok);
    // A speed of 0.5 becomes step 4 and, further down, 1 becomes step 7.
    QCOMPARE(desk.lastSent(), base + "Move=down-left,4");
    QVERIFY(desk.manager.command(desk.a, QStringLiteral("PTZZoomStop"), -1).ok);
    // A stop names what it stops and carries no speed, so the -1 has no effect on the request.
    QCOMPARE(desk.lastSent(), base + "Move=stop,zoom");

    // Only pan or tilt past 40 % of the larger one counts.
    QVERIFY(desk.manager.velocity(desk.a, 1, 0.3, 0).ok);
    // Each velocity call logs two requests, first the movement and then the zoom, so the last two
    // entries belong to it. A tilt of 0.3 beside a pan of 1 is dropped, which leaves plain right.
    QCOMPARE(desk.manager.sentLog().mid(desk.manager.sentLog().size() - 2),
             (QList<QByteArray>{(base + "Move=right,7").toUtf8(), (base + "Move=stop,zoom").toUtf8()}));
    QVERIFY(desk.manager.velocity(desk.a, 1, 0.4, -0.5).ok);
    // A tilt of 0.4 beside a pan of 1 already counts and turns right into up-right. For zoom the
    // sign picks the direction and the size the step, so -0.5 gives wide at 4.
    QCOMPARE(desk.manager.sentLog().mid(desk.manager.sentLog().size() - 2),
             (QList<QByteArray>{(base + "Move=up-right,7").toUtf8(), (base + "Move=wide,4").toUtf8()}));
    QVERIFY(desk.manager.velocity(desk.a, 0, 0, 0).ok);
    // Velocity zero is how movement ends, so it must send real stops for both the motor and the
    // zoom and not be skipped as nothing to do.
    QCOMPARE(desk.manager.sentLog().mid(desk.manager.sentLog().size() - 2),
             (QList<QByteArray>{(base + "Move=stop,motor").toUtf8(), (base + "Move=stop,zoom").toUtf8()}));
}

void PtzManagerTest::viscaOverIpSequence()
{
    FakeCamera camera;
    PtzDesk desk;
    desk.setCamera(desk.a, QStringLiteral("Sony VISCA over IP"), camera.address());
    // A stop is followed by the position inquiries, unlike a starting move, so four datagrams are
    // expected: reset, command and two inquiries.
    QVERIFY(desk.manager.command(desk.a, QStringLiteral("PTZMoveStop"), 1).ok);
    const QList<QByteArray> sent = camera.payloads(4);
    QCOMPARE(sent.size(), 4);
    // The reset has number 0 and the messages after it count on from 1. Commands and inquiries
    // share the one counter, so the inquiries get 2 and 3.
    QCOMPARE(sent[0], ptz::viscaOverIpResetSequence(0));
    QCOMPARE(sent[1], ptz::viscaOverIp(ptz::visca::panTilt(ptz::Move::Stop, 1), 1, ptz::kViscaCommand));
    QCOMPARE(sent[2], ptz::viscaOverIp(ptz::visca::panTiltInquiry(), 2, ptz::kViscaInquiry));
    QCOMPARE(sent[3], ptz::viscaOverIp(ptz::visca::zoomInquiry(), 3, ptz::kViscaInquiry));

    // The camera's framed replies set the position.
    camera.reply(camera.received[2], ptz::viscaOverIp(hex("90 50 00 00 01 00 0F 0F 0F 0E FF"), 2, 0x0111));
    // Each data byte carries four bits, highest first: 01 02 03 04 is 0x1234. In the reply above,
    // 00 00 01 00 is 16, and 0F 0F 0F 0E is 0xFFFE, which is -2 as a signed 16-bit number.
    camera.reply(camera.received[3], ptz::viscaOverIp(hex("90 50 01 02 03 04 FF"), 3, 0x0111));
    // Has to wait, because the replies reach the manager through the sockets and the event loop.
    QTRY_COMPARE(desk.manager.position(desk.a), (PtzPosition{true, 16, -2, 0x1234}));
}

void PtzManagerTest::moveToAndReplies()
{
    FakeCamera camera;
    PtzDesk desk;
    desk.setCamera(desk.a, QStringLiteral("PTZ Optics VISCA UDP"), camera.address());
    desk.item(desk.a).ptzSpeed = 1.0;
    QVERIFY(desk.manager.moveTo(desk.a, PtzPosition{true, -1, 256, 20000}).ok);
    // The requested position is stored at once, before the camera has answered, and keeps the zoom
    // of 20000 that the packet can't carry.
    QCOMPARE(desk.manager.position(desk.a), (PtzPosition{true, -1, 256, 20000}));
    // Pan -1 goes out as 0F 0F 0F 0F and tilt 256 as 00 01 00 00. The zoom is limited to 0x4000,
    // which is 16384, and an input speed of 1.0 gives the speed bytes 18 and 14.
    QCOMPARE(camera.payloads(2), (QList<QByteArray>{hex("81 01 06 02 18 14 0F 0F 0F 0F 00 01 00 00 FF"),
                                                   hex("81 01 04 47 04 00 00 00 FF")}));

    // The camera's own acknowledgement is ignored, its position reply taken.
    const QNetworkDatagram& fromManager = camera.received[0];
    camera.reply(fromManager, hex("90 41 FF"));
    camera.reply(fromManager, hex("90 50 00 00 00 07 00 00 00 08 FF"));
    // A pan and tilt reply leaves the zoom alone, so the 20000 from the request is still there.
    QTRY_COMPARE(desk.manager.position(desk.a), (PtzPosition{true, 7, 8, 20000}));

    // A stranger's reply to the manager's socket changes nothing; the
    // camera's zoom reply after it shows that it was read.
    QUdpSocket stranger;
    // Shares the camera's IP address and differs in its port alone, so the manager has to compare
    // the port too in order to tell them apart.
    stranger.bind(QHostAddress::LocalHost, 0);
    stranger.writeDatagram(hex("90 50 00 00 00 01 00 00 00 02 FF"), fromManager.senderAddress(),
                           quint16(fromManager.senderPort()));
    // Lets the stranger's datagram arrive before the camera's next one; the order is what makes
    // the check below mean something.
    QTest::qWait(20);
    camera.reply(fromManager, hex("90 50 00 00 00 09 FF"));
    QTRY_COMPARE(desk.manager.position(desk.a).zoom, 9);
    QCOMPARE(desk.manager.position(desk.a), (PtzPosition{true, 7, 8, 9}));

    // connectInput asks for the position at once.
    QVERIFY(desk.manager.connectInput(desk.a).ok);
    // Two packets came from moveTo and two from connectInput. No others are in between, so moveTo
    // was not followed by an inquiry.
    QCOMPARE(camera.payloads(4).mid(2), (QList<QByteArray>{ptz::visca::panTiltInquiry(), ptz::visca::zoomInquiry()}));
}

void PtzManagerTest::testDevice()
{
    PtzDesk desk;
    desk.setCamera(desk.a, QStringLiteral("Test PTZ"), QString());
    desk.item(desk.a).ptzSpeed = 0.3;
    // The test device moves by 100 times the pan or tilt speed on each call: twice 0.5 gives 100,
    // and a tilt of -0.25 gives -25. The zoom speed of 9 is limited to 1, which is worth 1000.
    QVERIFY(desk.manager.velocity(desk.a, 0.5, 0, 0).ok);
    QVERIFY(desk.manager.velocity(desk.a, 0.5, -0.25, 9).ok);
    QCOMPARE(desk.manager.position(desk.a), (PtzPosition{true, 100, -25, 1000}));
    // Uses the input's speed of 0.3, so pan and tilt each gain 30: 100 becomes 130 and -25 becomes
    // 5.
    QVERIFY(desk.manager.command(desk.a, QStringLiteral("PTZMoveUpRight"), -1).ok);
    QCOMPARE(desk.manager.position(desk.a), (PtzPosition{true, 130, 5, 1000}));
    QVERIFY(desk.manager.command(desk.a, QStringLiteral("PTZZoomOut"), 1).ok);
    QVERIFY(desk.manager.command(desk.a, QStringLiteral("PTZZoomOut"), 1).ok);
    QVERIFY(desk.manager.command(desk.a, QStringLiteral("PTZZoomOut"), 1).ok);
    // The first step out already reaches 0 from 1000; the two after it must not take the zoom
    // below that.
    QCOMPARE(desk.manager.position(desk.a).zoom, 0);
    for (int i = 0; i < 20; ++i)
        desk.manager.velocity(desk.a, 0, 0, 1);
    // Twenty steps of 1000 would make 20000, so this is the upper limit at work.
    QCOMPARE(desk.manager.position(desk.a).zoom, 16384);
    QVERIFY(desk.manager.command(desk.a, QStringLiteral("PTZHome"), 1).ok);
    // Home resets pan and tilt and leaves the zoom where it was.
    QCOMPARE(desk.manager.position(desk.a), (PtzPosition{true, 0, 0, 16384}));
    QVERIFY(desk.manager.moveTo(desk.a, PtzPosition{true, 5, 6, 7}).ok);
    QCOMPARE(desk.manager.position(desk.a), (PtzPosition{true, 5, 6, 7}));
    QCOMPARE(desk.manager.sentLog().last(), QByteArray("MoveTo"));
    QCOMPARE(desk.manager.sentLog().first(), QByteArray("Velocity"));
    // The log keeps the newest 64.
    for (int i = 0; i < 70; ++i)
        desk.manager.command(desk.a, QStringLiteral("Step%1").arg(i), 1);
    QCOMPARE(desk.manager.sentLog().size(), PtzManager::kLogCap);
    QCOMPARE(desk.manager.sentLog().last(), QByteArray("Step69"));
    // Seventy steps with 64 places leave Step6 to Step69, so the oldest entries are the ones that
    // go.
    QCOMPARE(desk.manager.sentLog().first(), QByteArray("Step6"));
}

void PtzManagerTest::addressChangeDropsCamera()
{
    FakeCamera first;
    FakeCamera second;
    PtzDesk desk;
    desk.setCamera(desk.a, QStringLiteral("Sony VISCA over IP"), first.address());
    QVERIFY(desk.manager.command(desk.a, QStringLiteral("PTZMoveUp"), 1).ok);
    // Two datagrams, the reset and the move, since a starting move is followed by no inquiry.
    // Waiting for them here makes the later count of this camera exact.
    QCOMPARE(first.payloads(2).size(), 2);

    // Created after the first connection, so that one is not in the counts below.
    QSignalSpy connections(&desk.manager, &PtzManager::connectionChanged);
    desk.item(desk.a).ptzSpeed = 0.1;  // a speed change keeps the connection
    desk.engine.inputsDirty();
    QCOMPARE(connections.size(), 0);
    desk.item(desk.a).ptzAddress = second.address();
    // This is the moment the manager compares the inputs with the cameras it holds; changing the
    // field alone has not dropped the old one yet.
    desk.engine.inputsDirty();
    QCOMPARE(connections.size(), 1);
    QCOMPARE(connections[0][0].toUuid(), desk.a);
    QVERIFY(!desk.manager.isConnected(desk.a));
    // The stored position belonged to the old camera and must go with the connection.
    QVERIFY(!desk.manager.position(desk.a).valid);

    // The next command makes a new connection, starting with a new reset.
    QVERIFY(desk.manager.command(desk.a, QStringLiteral("PTZMoveUp"), 1).ok);
    const QList<QByteArray> sent = second.payloads(2);
    QCOMPARE(sent.value(0), ptz::viscaOverIpResetSequence(0));
    QCOMPARE(sent.value(1), ptz::viscaOverIp(ptz::visca::panTilt(ptz::Move::Up, 1), 1, ptz::kViscaCommand));
    // The first camera got nothing after the change, neither the new command nor a farewell.
    QCOMPARE(first.received.size(), 2);

    // A removed input drops its camera too.
    desk.state().inputs.removeFirst();
    // The removal works on the first input in the list, which is the one this test gave its
    // camera.
    desk.engine.inputsDirty();
    // Three signals since the spy began: the drop on the new address, the new connection and the
    // drop on removal.
    QCOMPARE(connections.size(), 3);
    QVERIFY(!desk.manager.isConnected(desk.a));
}

void PtzManagerTest::panasonicOverHttp()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    // Collects the bytes of all connections in one string, which is why the check below looks at
    // its start, where the first request stands.
    QByteArray request;
    connect(&server, &QTcpServer::newConnection, &server, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        // The socket pointer is captured by value because it is a local of the outer lambda, which
        // has ended by the time data arrives.
        connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
            request += socket->readAll();
            if (request.contains("\r\n\r\n"))
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        });
    });
    PtzDesk desk;
    desk.setCamera(desk.a, QStringLiteral("Panasonic CGI PTZ"), QStringLiteral("127.0.0.1:%1").arg(server.serverPort()));
    QVERIFY(desk.manager.velocity(desk.a, -1, 0.001, 0).ok);
    QTRY_VERIFY(request.contains("\r\n\r\n"));
    // The hash sign of the command is sent as %23, since a raw one would begin the URL's fragment
    // and never reach the camera. Pan -1 gives 01; a tilt of 0.001 gives 51, one step off the
    // resting 50, so a tiny speed is not rounded away to a stop.
    QVERIFY2(request.startsWith("GET /cgi-bin/aw_ptz?cmd=%23PTS0151&res=1 HTTP/1.1"), request.constData());
    const QString base = QStringLiteral("http://127.0.0.1:%1/cgi-bin/aw_ptz?cmd=").arg(server.serverPort());
    QCOMPARE(desk.manager.sentLog(),
             (QList<QByteArray>{(base + "%23PTS0151&res=1").toUtf8(), (base + "%23Z50&res=1").toUtf8()}));
    QVERIFY(desk.manager.command(desk.a, QStringLiteral("PTZFocusAuto"), -1).ok);
    QCOMPARE(desk.lastSent(), base + "%23D11&res=1");
    QVERIFY(desk.manager.moveTo(desk.a, PtzPosition{true, -1, 43690, 9}).ok);
    // Pan and tilt go out as four hex digits each: -1 wraps to FFFF and 43690 is AAAA.
    QCOMPARE(desk.lastSent(), base + "%23APCFFFFAAAA&res=1");
    QVERIFY(desk.manager.command(desk.a, QStringLiteral("PTZHome"), -1).ok);
    // Home is a move to the centre value 8000 on both axes, not a command of its own.
    QCOMPARE(desk.lastSent(), base + "%23APC80008000&res=1");
}

void PtzManagerTest::heldCamerasReachNothingHere_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("address");  // %1: the port of a listener here on every address
    for (const char* device : {"Sony VISCA over IP", "PTZ Optics VISCA UDP", "Panasonic CGI PTZ", "Sony CGI PTZ"}) {
        // Three ways to name this computer: loopback, the unspecified address, and an address that
        // the test declares to be its own. With four devices this makes twelve rows.
        for (const char* address : {"127.0.0.1:%1", "0.0.0.0:%1", "192.0.2.77:%1"})
            QTest::addRow("%s at %s", device, qPrintable(QString::fromLatin1(address).replace(QStringLiteral("%1"), QStringLiteral("its port")))) << device << address;
    }
    // A VISCA address is one address and an optional port, no brackets.
    QTest::newRow("Panasonic CGI PTZ at IPv6 loopback") << "Panasonic CGI PTZ" << "[::1]:%1";
    // A name is only a web camera's.
    QTest::newRow("Panasonic CGI PTZ at a name of loopback") << "Panasonic CGI PTZ" << "cam.test:%1";
    // The name looks harmless as text; it has to be resolved before it shows itself as loopback.
    QTest::newRow("Sony CGI PTZ at a name of loopback") << "Sony CGI PTZ" << "cam.test:%1";
}

// A held input's camera (a caller on the network gave it) is sent nothing
// at an address of this computer, by datagram or HTTP, whatever the address
// is called; the operator's camera there is reached.
void PtzManagerTest::heldCamerasReachNothingHere()
{
    QFETCH(QString, device);
    QFETCH(QString, address);
    const platform::net::OwnAddressesForTests own({QHostAddress(QStringLiteral("192.0.2.77"))});
    // Answers the lookup of cam.test with loopback, so the test needs no name server.
    const platform::net::HostTableForTests names({{QStringLiteral("cam.test"), {QHostAddress(QHostAddress::LocalHost)}}});
    QUdpSocket udp;
    // Listens on every address, so a datagram sent to any form of this computer's address would be
    // noticed.
    QVERIFY(udp.bind(QHostAddress::Any, 0));
    QList<QByteArray> datagrams;
    connect(&udp, &QUdpSocket::readyRead, &udp, [&] {
        while (udp.hasPendingDatagrams())
            datagrams.append(udp.receiveDatagram().data());
    });
    QTcpServer http;
    // Tries the UDP socket's port number first and takes any free one if that is in use. The two
    // may differ, so the port is picked per device below.
    QVERIFY(http.listen(QHostAddress::Any, udp.localPort()) || http.listen(QHostAddress::Any, 0));
    int connections = 0;
    connect(&http, &QTcpServer::newConnection, &http, [&] {
        // One signal may stand for several waiting connections, so they are all taken; the count
        // below depends on it.
        while (QTcpSocket* socket = http.nextPendingConnection()) {
            ++connections;
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                if (socket->readAll().contains("\r\n\r\n"))
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            });
        }
    });
    const bool visca = device.contains(QLatin1String("VISCA"));
    const quint16 port = visca ? udp.localPort() : http.serverPort();

    PtzDesk desk;
    desk.setCamera(desk.a, device, address.arg(port));
    // Set on input a alone. Input b stays without it and plays the operator's camera.
    desk.item(desk.a).elsewhereOnly = true;
    const FunctionResult held = desk.manager.command(desk.a, QStringLiteral("PTZMoveUp"), 0.5);
    // A VISCA device is refused within the command itself, with a message and no camera kept. For
    // the HTTP devices the proof is the number of connections counted at the end.
    if (visca) {
        QVERIFY(!held.ok);
        QCOMPARE(held.message, thisComputerMessage());
        QVERIFY(!desk.manager.isConnected(desk.a));
    }
    // The operator's camera at the same address is reached; by then what
    // the held one sent would have arrived before it.
    if (address.startsWith(QLatin1String("192.0.2.77")) || address.startsWith(QLatin1String("cam.test")))
        desk.setCamera(desk.b, device, QStringLiteral("127.0.0.1:%1").arg(port));
    else
        desk.setCamera(desk.b, device, address.arg(port));
    // Shows that the listener works. Without a camera that gets through, silence from the held one
    // would prove nothing.
    const FunctionResult operatorCamera = desk.manager.command(desk.b, QStringLiteral("PTZMoveUp"), 0.5);
    QVERIFY2(operatorCamera.ok, qPrintable(operatorCamera.message));
    if (visca) {
        QTRY_VERIFY(!datagrams.isEmpty());
        QTRY_VERIFY(desk.manager.isConnected(desk.b));
        const QByteArray first = datagrams.first();
        QVERIFY(device.contains(QLatin1String("over IP")) ? first == ptz::viscaOverIpResetSequence(0)
                                                         : first == ptz::visca::panTilt(ptz::Move::Up, 0.5));
    } else {
        // One connection is the operator's; a second would have come from the held input.
        QTRY_COMPARE(connections, 1);
        // Lets a connection that is still waiting in the event queue be counted before the number
        // is checked again.
        QCoreApplication::processEvents();
        QCOMPARE(connections, 1);
    }
}

// A held input's camera elsewhere is reached as the operator's is.
void PtzManagerTest::heldCamerasReachElsewhere()
{
    // The camera needs an address other than loopback, and a machine without one can't run this
    // test, so it is skipped and not failed.
    const QHostAddress lan = tolv::test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    const platform::net::OwnAddressesForTests otherComputer({});
    FakeCamera camera(lan);
    PtzDesk desk;
    desk.setCamera(desk.a, QStringLiteral("PTZ Optics VISCA UDP"),
                   QStringLiteral("%1:%2").arg(lan.toString()).arg(camera.socket.localPort()));
    desk.item(desk.a).elsewhereOnly = true;
    QVERIFY(desk.manager.command(desk.a, QStringLiteral("PTZMoveUp"), 0.5).ok);
    // Also guards the next line, where first() needs a list that is not empty.
    QVERIFY(!camera.payloads(1).isEmpty());
    QCOMPARE(camera.payloads(1).first(), ptz::visca::panTilt(ptz::Move::Up, 0.5));
}

// Gives the tests an application with an event loop, which the sockets and the waiting checks
// depend on, and needs no display.
QTEST_GUILESS_MAIN(PtzManagerTest)
#include "tst_ptzmanager.moc"
