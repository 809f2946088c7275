// The PTZ simulator: its optics and motors, where it sees its person now and
// through its delayed video, its picture, the VISCA messages it applies and
// answers, VISCA over IP on loopback, and the ptzsim tool.
#include "ai/vision/ptzsimulator.h"

#include <QImage>
#include <QNetworkDatagram>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>
#include <QtEndian>

#include <cmath>

using namespace tolv::vision;

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

QByteArray datagram(quint16 type, const QByteArray& message, quint32 sequence)
{
    QByteArray out(8, '\0');
    qToBigEndian<quint16>(type, out.data());
    qToBigEndian<quint16>(quint16(message.size()), out.data() + 2);
    qToBigEndian<quint32>(sequence, out.data() + 4);
    return out + message;
}

// A client socket on loopback that sends to a port and collects replies.
struct Client {
    QUdpSocket socket;
    quint16 to = 0;

    explicit Client(quint16 port) : to(port) { socket.bind(QHostAddress(QHostAddress::LocalHost), 0); }
    void send(const QByteArray& bytes) { socket.writeDatagram(bytes, QHostAddress(QHostAddress::LocalHost), to); }
    // The replies come so far, once there are at least count of them (or
    // after 5 s, so that a missing one fails the comparison). The camera
    // answers its datagrams in order, so a reply that should not have come
    // shows up in this or the next comparison.
    QList<QByteArray> replies(int count)
    {
        QList<QByteArray> out;
        // A missing reply shows in the caller's comparison.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                while (socket.hasPendingDatagrams())
                    out.append(socket.receiveDatagram().data());
                return out.size() >= count;
            },
            5000));
        return out;
    }
};

bool near(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

} // namespace

class TestPtzSimulator : public QObject {
    Q_OBJECT

private slots:
    void optics();
    void motors();
    void viscaCommands_data();
    void viscaCommands();
    void absolutePositionAndQueries();
    void projection();
    void observeLags();
    void picture();
    void overIp();
    void listenFailure();
    void tool();
};

void TestPtzSimulator::optics()
{
    PtzSimulator sim;
    QCOMPARE(sim.hfov(), 60.0);
    QVERIFY(near(sim.vfov(), 35.98, 0.005));
    QCOMPARE(sim.pictureRate(), 1.0);
    sim.zoom = 1;
    QVERIFY(near(sim.hfov(), 5.0, 1e-9));
    QVERIFY(near(sim.pictureRate(), 12.0, 1e-9));
    sim.zoom = 0.5;
    QVERIFY(near(sim.hfov(), 17.32, 0.005));
    sim.zoom = 3; // read as 1
    QVERIFY(near(sim.hfov(), 5.0, 1e-9));
}

void TestPtzSimulator::motors()
{
    PtzSimulator sim;
    sim.step(0);
    sim.step(-1);
    QCOMPARE(sim.time, 0.0);
    QVERIFY(sim.history.empty());

    // Full pan: the speed follows with the motors' 0.12 s lag.
    sim.handleVisca(hex("8101060130140203ff"));
    QCOMPARE(sim.commandPan, 1.0);
    QCOMPARE(sim.commandTilt, 0.0);
    sim.step(0.12);
    QVERIFY(near(sim.panVelocity, 60.0 * (1 - std::exp(-1.0)), 1e-9));
    for (int i = 0; i < 100; ++i)
        sim.step(0.01);
    QVERIFY(near(sim.panVelocity, 60.0, 0.01));
    // Stop (PP 03): it slows with the same lag, never at once.
    sim.handleVisca(hex("8101060118140303ff"));
    QCOMPARE(sim.commandPan, 0.0);
    const double v = sim.panVelocity;
    sim.step(0.12);
    QVERIFY(near(sim.panVelocity, v * std::exp(-1.0), 1e-9));

    // Travel limits; the speed is kept at the limit.
    sim.setCommand(-5, 2, 1);
    QCOMPARE(sim.commandPan, -1.0);
    QCOMPARE(sim.commandTilt, 1.0);
    for (int i = 0; i < 200; ++i)
        sim.step(0.25);
    QCOMPARE(sim.pan, -170.0);
    QCOMPARE(sim.tilt, 90.0);
    QCOMPARE(sim.zoom, 1.0);
    QVERIFY(sim.panVelocity < -59.0);
    // One step is at most 0.25 s; two seconds of samples are kept.
    const double before = sim.time;
    sim.step(10);
    QCOMPARE(sim.time, before + 0.25);
    QVERIFY(sim.history.front().time >= sim.time - 2.0);
    QVERIFY(sim.history.size() <= 9);
}

void TestPtzSimulator::viscaCommands_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<double>("pan");
    QTest::addColumn<double>("tilt");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("stored");
    // The simulator starts each row with commands (0.5, 0.5, 0.5).
    QTest::newRow("drive right, up") << hex("8101060118140201ff") << 1.0 << 1.0 << 0.5 << true;
    QTest::newRow("drive left, down, slow") << hex("810106010c0a0102ff") << -0.5 << -0.5 << 0.5 << true;
    QTest::newRow("speed 30 is 24") << hex("8101060130140201ff") << 1.0 << 1.0 << 0.5 << true;
    QTest::newRow("speed 0 is 1") << hex("8101060100000201ff") << 1.0 / 24 << 1.0 / 20 << 0.5 << true;
    QTest::newRow("stop") << hex("8101060118140303ff") << 0.0 << 0.0 << 0.5 << true;
    QTest::newRow("zoom tele 7") << hex("8101040727ff") << 0.5 << 0.5 << 1.0 << true;
    QTest::newRow("zoom tele 3") << hex("8101040723ff") << 0.5 << 0.5 << 0.5 << true;
    QTest::newRow("zoom wide 0") << hex("8101040730ff") << 0.5 << 0.5 << -0.125 << true;
    QTest::newRow("zoom stop") << hex("8101040700ff") << 0.5 << 0.5 << 0.0 << true;
    QTest::newRow("zoom standard tele") << hex("8101040702ff") << 0.5 << 0.5 << 0.0 << true;
    QTest::newRow("short drive") << hex("8101060118140201") << 0.5 << 0.5 << 0.5 << false;
    QTest::newRow("camera 2") << hex("8201060118140201ff") << 0.5 << 0.5 << 0.5 << false;
    QTest::newRow("unknown") << hex("81010438ff") << 0.5 << 0.5 << 0.5 << false;
    QTest::newRow("one byte") << hex("81") << 0.5 << 0.5 << 0.5 << false;
}

void TestPtzSimulator::viscaCommands()
{
    QFETCH(QByteArray, message);
    QFETCH(double, pan);
    QFETCH(double, tilt);
    QFETCH(double, zoom);
    QFETCH(bool, stored);
    PtzSimulator sim;
    sim.setCommand(0.5, 0.5, 0.5);
    QVERIFY(sim.handleVisca(message).isEmpty());
    QCOMPARE(sim.commandPan, pan);
    QCOMPARE(sim.commandTilt, tilt);
    QCOMPARE(sim.commandZoom, zoom);
    QCOMPARE(sim.lastCommand, stored ? message : QByteArray());
}

void TestPtzSimulator::absolutePositionAndQueries()
{
    PtzSimulator sim;
    sim.setCommand(0.3, 0, 0);
    // Y nibbles 0 F 0 0 (3840): pan 266.67, beyond the travel limit.
    QVERIFY(sim.handleVisca(hex("810106021814000f000000000000ff")).isEmpty());
    QVERIFY(near(sim.pan, 266.67, 0.005));
    QCOMPARE(sim.tilt, 0.0);
    QCOMPARE(sim.commandPan, 0.3);
    sim.step(0.01);
    QCOMPARE(sim.pan, 170.0);
    // Negative tilt: FF70 is -144, -10 degrees.
    QVERIFY(sim.handleVisca(hex("810106021814000000000f0f0700ff")).isEmpty());
    QCOMPARE(sim.pan, 0.0);
    QVERIFY(near(sim.tilt, -10.0, 1e-9));

    // Pan -10 degrees is -144 (0xFF70), tilt 1 degree 14.4, to 14.
    sim.pan = -10;
    sim.tilt = 1;
    QCOMPARE(sim.handleVisca(hex("81090612ff")), hex("90500f0f07000000000eff"));
    QCOMPARE(sim.lastCommand, hex("810106021814000000000f0f0700ff")); // queries are no commands

    // Zoom direct: 0x2000 is half way; more than 0x4000 is the end.
    QVERIFY(sim.handleVisca(hex("8101044702000000ff")).isEmpty());
    QCOMPARE(sim.zoom, 0.5);
    QCOMPARE(sim.handleVisca(hex("81090447ff")), hex("905002000000ff"));
    sim.handleVisca(hex("810104470f0f0f0fff"));
    QCOMPARE(sim.zoom, 1.0);
    QCOMPARE(sim.handleVisca(hex("81090447ff")), hex("905004000000ff"));

    // Home: pan and tilt at once, commands kept.
    sim.setCommand(0.2, -0.2, 0.1);
    sim.pan = 40;
    sim.tilt = 12;
    QVERIFY(sim.handleVisca(hex("81010604ff")).isEmpty());
    QCOMPARE(sim.pan, 0.0);
    QCOMPARE(sim.tilt, 0.0);
    QCOMPARE(sim.commandPan, 0.2);
    QCOMPARE(sim.commandZoom, 0.1);
    QVERIFY(sim.handleVisca(hex("81090612")).size() > 0); // four bytes suffice
    QVERIFY(sim.handleVisca(hex("810906")).isEmpty());
}

void TestPtzSimulator::projection()
{
    PtzSimulator sim;
    Subject s;
    QVERIFY(sim.project(&s));
    QCOMPARE(s.id, 1);
    QVERIFY(s.hasFace);
    QCOMPARE(s.score, 0.9f);
    QCOMPARE(s.faceScore, 0.95f);
    const double h = 3.0 / sim.vfov();
    QVERIFY(near(s.face.height(), h, 1e-12));
    QVERIFY(near(s.face.width(), h * 0.8 * 9 / 16, 1e-12));
    QVERIFY(near(s.face.center().x(), 0.5, 1e-12));
    QVERIFY(near(s.headHeight, h * 1.4, 1e-12));
    QVERIFY(near(s.eyeLine, 0.5, 1e-12));
    QVERIFY(near(s.centreX, 0.5, 1e-12));
    QCOMPARE(s.yaw, 0.0);
    // The body reaches below the picture: cut at its bottom.
    QVERIFY(near(s.person.top(), 0.5 - 0.75 * h, 1e-12));
    QVERIFY(near(s.person.width(), 2.8 * s.face.width(), 1e-12));
    QCOMPARE(s.person.bottom(), 1.0);

    sim.subjectYaw = 0.5;
    QVERIFY(sim.project(&s));
    QVERIFY(near(s.yaw, 0.5, 1e-9));

    sim.pan = 20;
    QVERIFY(sim.project(&s));
    QVERIFY(near(s.centreX, 0.18, 0.005));
    sim.pan = 40;
    QVERIFY(!sim.project(&s));
    sim.pan = 0;
    sim.subjectPresent = false;
    QVERIFY(!sim.project(&s));
}

void TestPtzSimulator::observeLags()
{
    PtzSimulator sim;
    Subject now;
    Subject seen;
    // No history: what it sees now.
    QVERIFY(sim.project(&now));
    QVERIFY(sim.observe(&seen));
    QCOMPARE(seen.face, now.face);

    sim.setCommand(0.5, 0, 0);
    QList<Subject> projected;
    for (int i = 0; i < 40; ++i) {
        sim.step(0.025);
        Subject s;
        QVERIFY(sim.project(&s));
        projected.append(s);
    }
    // 0.12 s back is between the fifth and the fourth sample before the newest.
    QVERIFY(sim.observe(&seen));
    QCOMPARE(seen.face, projected.at(projected.size() - 1 - 5).face);
    QVERIFY(seen.face != projected.last().face);
    QVERIFY(seen.centreX > projected.last().centreX); // the head turns right, the person moves left

    // Turned away: the video still shows the person for 0.12 s.
    sim.pan = 60;
    sim.step(0.025);
    QVERIFY(!sim.project(&now));
    QVERIFY(sim.observe(&seen));
    for (int i = 0; i < 5; ++i)
        sim.step(0.025);
    QVERIFY(!sim.observe(&seen));
}

void TestPtzSimulator::picture()
{
    PtzSimulator sim;
    const QImage image = sim.render(QSize(1280, 720));
    QCOMPARE(image.size(), QSize(1280, 720));
    QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(QColor(image.pixel(4, 2)), QColor(29, 42, 58));
    QCOMPARE(QColor(image.pixel(50, 719)), QColor(34, 38, 44)); // the floor
    Subject s;
    QVERIFY(sim.project(&s));
    const QPoint skin(int(s.centreX * 1280), int((s.eyeLine + 0.1 * s.face.height()) * 720));
    QCOMPARE(QColor(image.pixel(skin)), QColor(224, 184, 150));
    const QPoint body(int(s.centreX * 1280), int((s.face.bottom() + s.face.height()) * 720));
    QCOMPARE(QColor(image.pixel(body)), QColor(47, 93, 156));

    // Turned away from the person: no skin there.
    sim.pan = 50;
    const QImage away = sim.render(QSize(1280, 720));
    QVERIFY(QColor(away.pixel(skin)) != QColor(224, 184, 150));
    QVERIFY(sim.render(QSize(0, 0)).isNull());
}

void TestPtzSimulator::overIp()
{
    PtzSimulator sim;
    QVERIFY(sim.listen(0));
    QVERIFY(sim.port() != 0);
    Client client(sim.port());

    // A command: acknowledged and completed, each with its own header.
    client.send(datagram(0x0100, hex("81010604ff"), 0x01020304));
    QList<QByteArray> replies = client.replies(2);
    QCOMPARE(replies, (QList<QByteArray>{hex("01110003010203049041ff"), hex("01110003010203049051ff")}));
    // A query: its answer.
    sim.pan = -10;
    client.send(datagram(0x0110, hex("81090612ff"), 7));
    replies = client.replies(1);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies.at(0).left(8), hex("0111000b00000007"));
    QCOMPARE(replies.at(0).mid(8, 6), hex("90500f0f0700"));
    // An unknown query: nothing. A control command, a short datagram:
    // nothing. The query after them is the only one answered.
    client.send(datagram(0x0110, hex("81090400ff"), 8));
    client.send(datagram(0x0200, hex("01"), 9));
    client.send(hex("0100000100000009"));
    client.send(datagram(0x0110, hex("81090612ff"), 12));
    replies = client.replies(1);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies.at(0).left(8), hex("0111000b0000000c"));
    // A command for another camera is still acknowledged and completed.
    client.send(datagram(0x0100, hex("8201060118140201ff"), 10));
    replies = client.replies(2);
    QCOMPARE(replies.size(), 2);
    QCOMPARE(replies.at(0).left(8), hex("011100030000000a"));
    QCOMPARE(sim.commandPan, 0.0);
    QCOMPARE(sim.datagrams, 7);
    // A drive moves the head as the clock goes.
    client.send(datagram(0x0100, hex("8101060118140203ff"), 11));
    QTRY_VERIFY(sim.pan > -9.0);
    QVERIFY(sim.time > 0.0);
}

void TestPtzSimulator::listenFailure()
{
    QUdpSocket taken;
    QVERIFY(taken.bind(QHostAddress(QHostAddress::LocalHost), 0, QAbstractSocket::DontShareAddress));
    PtzSimulator second;
    QVERIFY(!second.listen(taken.localPort()));
    QCOMPARE(second.port(), 0);
    QTest::qWait(50);
    QCOMPARE(second.time, 0.0); // nothing runs
    QVERIFY(second.listen(0));
    QVERIFY(second.port() != 0);
    QVERIFY(!second.listen(0)); // bound already
}

void TestPtzSimulator::tool()
{
    QProcess tool;
    tool.start(QStringLiteral(ZEVO_PTZSIM), {QStringLiteral("0")});
    QVERIFY(tool.waitForStarted(5000));
    QVERIFY(tool.waitForReadyRead(5000));
    const QByteArray line = tool.readLine().trimmed();
    QVERIFY2(line.startsWith("ptzsim: listening on 127.0.0.1:"), line.constData());
    const quint16 port = quint16(line.mid(line.lastIndexOf(':') + 1).toUInt());
    QVERIFY(port != 0);
    Client client(port);
    client.send(datagram(0x0100, hex("81010604ff"), 5));
    QCOMPARE(client.replies(2).size(), 2);
    client.send(datagram(0x0110, hex("81090447ff"), 6));
    const QList<QByteArray> replies = client.replies(1);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies.at(0), hex("0111000700000006") + hex("905000000000ff"));
    tool.kill();
    QVERIFY(tool.waitForFinished(5000));

    QProcess wrong;
    wrong.start(QStringLiteral(ZEVO_PTZSIM), {QStringLiteral("port")});
    QVERIFY(wrong.waitForFinished(5000));
    QCOMPARE(wrong.exitCode(), 2);
}

QTEST_MAIN(TestPtzSimulator)
#include "tst_ptzsimulator.moc"
